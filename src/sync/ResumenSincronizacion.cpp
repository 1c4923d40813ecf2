/*
 * Compares, catalogue by catalogue, the number of rows stored locally with the number the back
 * office reports, and downloads again the catalogues that differ. The comparison asks the service
 * for its counts, refuses an answer whose status is not a success, and turns each table name into
 * one of a fixed set of count statements. Its rows keep the table name as the service sent it, and
 * the re-download picks its refreshes by that name. The summary and the legend read the last
 * synchronisation from the same row of IdsControl.
 */
#include "sync/ResumenSincronizacion.h"

#include <QHash>
#include <stdexcept>

#include "backoffice/soap/ErrorSoap.h"
#include "backoffice/soap/Respuesta.h"
#include "backoffice/wsComercial.h"
#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/formats/Fechas.h"
#include "sync/ActualizacionCatalogo.h"

namespace zarvo::sync {

using namespace backoffice;

namespace {

const QString kErrorResumen = QStringLiteral("Ocurrio un error al consultar el resumen de sincronizacion");
const QString kFueraDeLinea = QStringLiteral(
    "No fue posible conectarse con el sevicio web ya que está temporalmente fuera de linea, favor de "
    "intentarlo mas tarde");

// A summary answer that cannot be compared.
class ErrorRespuestaResumen : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// porEmpresa must agree with the statement: true when the text holds :PIdEmpresa, which is then
// bound and run once per company; false when it runs once with nothing bound.
struct Conteo {
  const char* sql;
  bool porEmpresa;
};

// Fixed statements: the names come from the back office and only choose
// among them.
const QHash<QString, Conteo>& Conteos() {
  // The keys must be in lower case, because the lookup lowers the name it is given; a key with a
  // capital would never be found and its table would count as 0.
  static const QHash<QString, Conteo> conteos{
      {QStringLiteral("almacenes"), {"SELECT COUNT(*) FROM IdsAlmacenes", false}},
      {QStringLiteral("categoriasclientes"), {"SELECT COUNT(*) FROM idsCategoriaClientes", false}},
      {QStringLiteral("categoriasprecios"), {"SELECT COUNT(*) FROM idsCategoriaPrecios", false}},
      {QStringLiteral("clientes"), {"SELECT COUNT(*) FROM IdsClientes WHERE IdEmpresa = :PIdEmpresa", true}},
      {QStringLiteral("configuracionesempresa"), {"SELECT COUNT(*) FROM Configuraciones", false}},
      {QStringLiteral("configuracionestickets"),
       {"SELECT COUNT(*) FROM IdsConfiguracionTicket WHERE IdEmpresa = :PIdEmpresa", true}},
      {QStringLiteral("estatusclientes"), {"SELECT COUNT(*) FROM idsEstatusClientes", false}},
      {QStringLiteral("estatusdevoluciones"), {"SELECT COUNT(*) FROM IdsEstatusDevolucion", false}},
      {QStringLiteral("estatuspedidos"), {"SELECT COUNT(*) FROM idsEstatusPedido", false}},
      {QStringLiteral("formaspago"), {"SELECT COUNT(*) FROM IdsFormasPago", false}},
      {QStringLiteral("metodospago"), {"SELECT COUNT(*) FROM idsMetodosPago", false}},
      {QStringLiteral("paises"), {"SELECT COUNT(*) FROM idsPaises", false}},
      {QStringLiteral("productos"),
       {"SELECT COUNT(*) FROM IdsArticulos WHERE IdEmpresa = :PIdEmpresa", true}},
      {QStringLiteral("productosimpuestos"),
       {"SELECT COUNT(*) FROM idsProductosImpuestos WHERE IDProducto IN (SELECT CIDProducto FROM "
        "IdsArticulos "
        "WHERE IdEmpresa = :PIdEmpresa)",
        true}},
      {QStringLiteral("razonesdevoluciones"), {"SELECT COUNT(*) FROM IdsRazonDevoluciones", false}},
      {QStringLiteral("zonas"), {"SELECT COUNT(*) FROM idsZonas", false}},
  };
  return conteos;
}

// No row gives nullopt, which stays distinct from a row whose text is empty.
std::optional<QString> UltimaSincronizacion(bd::Conexion& conexion) {
  bd::Sentencia s =
      conexion.Preparar("SELECT ValorFechaSincronizacion FROM IdsControl WHERE Descripcion = :PDescripcion");
  s.Enlazar("PDescripcion", QStringLiteral("UltimaFechaHoraSincronizacion"));
  if (!s.Siguiente()) return std::nullopt;
  return s.Texto("ValorFechaSincronizacion");
}

QList<int> Empresas(bd::Conexion& conexion) {
  QList<int> empresas;
  try {
    bd::Sentencia s = conexion.Preparar("SELECT IdEmpresa FROM IdsEmpresa");
    while (s.Siguiente()) empresas << s.Entero("IdEmpresa");
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al obtener empresas LNEmpresas.ObtenerEmpresas: ") +
                           QString::fromUtf8(e.what()));
    // Companies read before the failure are dropped too. With an empty list the per-company
    // refreshes run zero times, while the refreshes without a company still run.
    return {};
  }
  return empresas;
}

}  // namespace

int ObtenerConteoRegistrosLocal(bd::Conexion& conexion, const QString& tabla, const QList<int>& empresas) {
  const auto conteo = Conteos().constFind(tabla.trimmed().toLower());
  if (conteo == Conteos().constEnd()) return 0;
  bd::Sentencia s = conexion.Preparar(conteo->sql);
  if (!conteo->porEmpresa) {
    // COUNT(*) without grouping yields exactly one row, so the step's result needs no check.
    s.Siguiente();
    return int(s.Entero64En(0));
  }
  qint64 total = 0;
  for (int idEmpresa : empresas) {
    // One prepared statement serves all the companies, so it is reset before the next id is bound.
    // The sum is kept in 64 bits and narrowed at the end: 120 customers in one company and 80 in
    // another give 200, and an empty list gives 0.
    s.Reiniciar();
    s.Enlazar("PIdEmpresa", idEmpresa);
    s.Siguiente();
    total += s.Entero64En(0);
  }
  return int(total);
}

ResumenSincronizacion ValidarRegistrosLocalVSWeb(bd::Conexion& conexion, const ParametrosDescarga& parametros,
                                                 const QList<int>& empresas, int valor) {
  const QList<clTablas> tablas =
      GetwsComercialSoap(parametros.urlServiciosWeb, parametros.transporte)
          .ObtenerCantidadRegistrosTablas(parametros.credenciales, parametros.idDispositivo);
  // Checked before the status is read, since front() on an empty list is undefined. The first
  // element carries the status and the tables come after it.
  if (tablas.isEmpty()) throw ErrorRespuestaResumen("la respuesta no trae elementos");
  const soap::EstadoRespuesta estado = soap::EstadoDe(tablas.front());
  if (!estado.Exito()) throw ErrorRespuestaResumen(estado.Mensaje.toStdString());
  // With only the status the loop below would run zero times and leave sinDiferencias true, so
  // this case has to throw.
  if (tablas.size() < 2) throw ErrorRespuestaResumen("la respuesta no trae tablas");

  ResumenSincronizacion resumen;
  for (const clTablas& t : soap::FilasTrasEstado(tablas)) {
    const int local = ObtenerConteoRegistrosLocal(conexion, t.Tabla, empresas);
    // With valor 1, a table with 118 local rows against 120 is listed and one with 45 against 45
    // is left out; with another valor both are listed. In both cases the first one clears
    // sinDiferencias.
    const bool difiere = local != t.Registros;
    if (difiere) resumen.sinDiferencias = false;
    if (difiere || valor != 1) resumen.filas.append({t.Tabla, local, t.Registros});
  }
  resumen.ultimaSincronizacion = UltimaSincronizacion(conexion);
  return resumen;
}

TextosError TextoErrorResumen(const std::exception& e) {
  const QString mensaje = QString::fromUtf8(e.what());
  // Two signs of an unreachable service are accepted: this phrase in the message, whatever the
  // exception's type, or a SOAP error for an answer that is not XML or for an HTTP status.
  bool fueraDeLinea = mensaje.contains(QStringLiteral("elemento de nivel superior"));
  if (const auto* soap = dynamic_cast<const soap::ErrorSoap*>(&e))
    fueraDeLinea = fueraDeLinea || soap->Tipo() == soap::TipoErrorSoap::NoEsXml ||
                   soap->Tipo() == soap::TipoErrorSoap::EstadoHttp;
  if (fueraDeLinea) return {kFueraDeLinea, kFueraDeLinea};
  // The shown and the logged text differ only in the separator before the message; the offline
  // case above replaces the message in both.
  return {kErrorResumen + QStringLiteral(" ") + mensaje, kErrorResumen + QStringLiteral(": ") + mensaje};
}

void SincronizarCatalogosConDiferencias(ContextoDescarga& c, const QList<FilaResumen>& filas) {
  const QList<int> empresas = Empresas(c.conexion);
  try {
    for (const FilaResumen& fila : filas) {
      // The counts are those taken when the summary was made; they are not read again here. A
      // catalogue name must match the ones below exactly, capitals included, unlike in the count's
      // lookup.
      if (fila.RegistrosLocal == fila.RegistrosWeb) continue;
      const QString& catalogo = fila.Catalogo;
      if (catalogo == u"Clientes") {
        for (int id : empresas) ActualizarClientes(c, id);
      } else if (catalogo == u"ConfiguracionesTickets") {
        // This catalogue needs two refreshes, and the first runs for all the companies before the
        // second starts.
        for (int id : empresas) ActualizarConfigruacionTickets(c, id);
        for (int id : empresas) ActualizarConfigruacionTickets2(c, id);
      } else if (catalogo == u"Productos") {
        for (int id : empresas) ActualizarProductos(c, id);
      } else if (catalogo == u"ProductosImpuestos") {
        for (int id : empresas) ActualizarProductosImpuestos(c, id);
      } else if (catalogo == u"CategoriasClientes") {
        ActualizarCategoriasClientes(c);
      } else if (catalogo == u"CategoriasPrecios") {
        ActualizarCategoriasPrecios(c);
      }
    }
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al Sincronizar Catalogos Con Diferencias. "
                                          "LNUtilerias.SincronizarCatalogosConDiferencias: ") +
                           QString::fromUtf8(e.what()));
  }
}

QString ObtenerLeyendaUltimaSincronizacion(bd::Conexion& conexion, const QLocale& locale) {
  const std::optional<QString> texto = UltimaSincronizacion(conexion);
  if (!texto) return {};
  const QDateTime fecha = StrToDateTimeSqlLite(*texto);
  // The remainder turns both 0 and 12 into 12: 00:05:09 reads 12:05:09 with the morning text, and
  // 13:07:00 reads 01:07:00 with the afternoon text.
  const int hora = fecha.time().hour();
  // A 12-hour clock followed by the locale's own morning or afternoon text.
  const QString hora12 = QStringLiteral("%1:%2 %3")
                             .arg(hora % 12 == 0 ? 12 : hora % 12, 2, 10, QLatin1Char('0'))
                             .arg(QLocale::c().toString(fecha.time(), QStringLiteral("mm:ss")))
                             .arg(hora < 12 ? locale.amText() : locale.pmText());
  // The C locale fixes the digits and the day/month/year order, so the given locale affects only
  // the morning or afternoon text.
  return QStringLiteral("Última sincronización: ") +
         QLocale::c().toString(fecha.date(), QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" ") + hora12;
}

std::optional<QString> LeyendaParaEtiquetas(bd::Conexion& conexion, const QLocale& locale) {
  try {
    const QString leyenda = ObtenerLeyendaUltimaSincronizacion(conexion, locale);
    // Empty can only mean that the row is missing, since a legend that was built starts with fixed
    // text.
    if (leyenda.isEmpty()) return std::nullopt;
    return leyenda;
  } catch (const std::exception& e) {
    EscribirLogExcepciones(
        TextoExcepcion(e, QStringLiteral(" Error al obtener la fecha de última sincronización: ")));
    return std::nullopt;
  }
}

}  // namespace zarvo::sync

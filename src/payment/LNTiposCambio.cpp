/*
 * Answers what an exchange rate is today, stores and corrects rates, and converts amounts with
 * them. The public reads settle the base currency first, without touching the store, and send a
 * foreign key to Vigente, which takes the newest row, compares its day with the clock and passes
 * its value through TipoCambioAdmitido. The writes apply that same check before they run any
 * statement. The connection and the register context are held by reference, so both must outlive
 * the object.
 */
#include "payment/LNTiposCambio.h"

#include <stdexcept>

#include "core/LecturaFallida.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/formats/Fechas.h"
#include "core/formats/Mascaras.h"
#include "core/store/BaseDatos.h"

namespace zarvo {

namespace {

QString Mensaje(const std::exception& e) { return QString::fromUtf8(e.what()); }

// The factor 1 leaves an amount unchanged whether a caller multiplies or divides by it, so base
// currencies need no special case in the arithmetic.
TResultadoTipoCambio Base() { return {0, true, 1}; }

}  // namespace

// The comparison is by local calendar day, not by elapsed hours. On a register six hours behind
// UTC, a rate stored at 03:00 on the 2nd applied at 21:00 on the 1st, so it is valid on the 1st
// and no longer on the 2nd.
bool FechaAplicaVigente(const QString& fechaAplica, const QDateTime& ahora) {
  QDateTime leida;
  try {
    leida = StrToDateTimeSqlLite(fechaAplica);
  } catch (const ErrorConversion&) {
    return false;
  }
  // Only the date and time digits are taken from the parsed value and read as UTC, whatever zone
  // it carries. Converting it instead could move the moment by the local offset and so to another
  // day.
  const QDateTime utc(leida.date(), leida.time(), Qt::UTC);
  return utc.isValid() && utc.toLocalTime().date() == ahora.toLocalTime().date();
}

QString TextoFechaAplica(const QDateTime& momento) { return DateTimeToTexto(momento.toUTC()); }

LNTiposCambio::LNTiposCambio(bd::Conexion& conexion, const ContextoCaja& contexto, Reloj reloj)
    : conexion_(conexion), contexto_(contexto), reloj_(std::move(reloj)) {}

// The key is compared only when it is not empty: otherwise a foreign currency lacking its key
// would pass for the base one on a register whose own key is empty.
bool LNTiposCambio::EsMonedaBase(const TMoneda& moneda) const {
  return moneda.IdMoneda <= 0 || moneda.IdMoneda == contexto_.IdMonedaEmpresa ||
         (!moneda.Clave.isEmpty() && moneda.Clave == contexto_.ClaveMonedaEmpresa);
}

bool LNTiposCambio::EsClaveBase(const QString& clave) const {
  return clave.isEmpty() || clave == contexto_.ClaveMonedaEmpresa;
}

// The highest id decides, not the latest date. If row 8 applies today and row 9 to yesterday, row
// 9 is returned and row 8 is never tried. With no row, the default Ultimo comes back with id 0.
LNTiposCambio::Ultimo LNTiposCambio::UltimoTipoCambio(const QString& clave) {
  bd::Sentencia consulta = conexion_.Preparar(
      "SELECT IdTipoCambio, Valor, FechaAplica FROM IdsTiposCambio WHERE IdEmpresa = :PIdEmpresa "
      "AND ClaveMoneda = :PClaveMoneda ORDER BY IdTipoCambio DESC LIMIT 1");
  consulta.Enlazar("PIdEmpresa", contexto_.IdEmpresaActual).Enlazar("PClaveMoneda", clave);
  if (!consulta.Siguiente()) return {};
  return {consulta.Entero("IdTipoCambio"), consulta.Real("Valor"), consulta.Texto("FechaAplica")};
}

// A missing, outdated or refused rate falls through to the invalid result at the end, while a
// failed read leaves through LecturaNoHecha. The name in rutina serves only the log text.
TResultadoTipoCambio LNTiposCambio::Vigente(const QString& clave, const QString& rutina) {
  try {
    const Ultimo ultimo = UltimoTipoCambio(clave);
    // Id 0 means no row was found, so the date is examined only for a stored rate.
    if (ultimo.IdTipoCambio > 0 && FechaAplicaVigente(ultimo.FechaAplica, reloj_())) {
      if (const std::optional<double> admitido = TipoCambioAdmitido(ultimo.Valor))
        return {ultimo.IdTipoCambio, true, *admitido};
      // One stored before rates were checked where they enter: the cashier
      // is asked for a sound one rather than selling at it.
      EscribirLogExcepciones(QStringLiteral("Tipo de cambio no admitido (Id %1): ").arg(ultimo.IdTipoCambio) +
                             kTipoCambioNoAdmitido);
    }
  } catch (const std::exception& e) {
    // Taken for "no rate today", the cashier would be asked to type one.
    LecturaNoHecha(
        QStringLiteral("Error al obtener el tipo cambio. LNTiposCambio.") + rutina + QStringLiteral(": "),
        QStringLiteral("No se pudo leer el tipo de cambio"), e);
  }
  return InicializarTipoCambio();
}

TResultadoTipoCambio LNTiposCambio::ObtenerTipoCambioVigente(const QString& clave) {
  if (EsClaveBase(clave)) return Base();
  return Vigente(clave, QStringLiteral("ObtenerTipoCambioVigente"));
}

TResultadoTipoCambio LNTiposCambio::ObtenerTipoCambioMonedaHoy(const TMoneda& moneda) {
  if (EsMonedaBase(moneda)) return Base();
  TResultadoTipoCambio resultado = Vigente(moneda.Clave, QStringLiteral("ObtenerTipoCambioMonedaHoy"));
  // The id is cleared on a valid rate only; doing it unconditionally would also wipe the -1 that
  // marks a missing one.
  if (resultado.Vigente) resultado.IdTipoCambio = 0;
  return resultado;
}

TResultadoTipoCambio LNTiposCambio::ObtenreValorTipoCambioCliente(const TMoneda& moneda) {
  if (EsMonedaBase(moneda)) return Base();
  return Vigente(moneda.Clave, QStringLiteral("ObtenreValorTipoCambioCliente"));
}

// The refusals are thrown inside the try so that they share the path of a store failure: one log
// entry and the invalid result, with no exception reaching the caller.
TResultadoTipoCambio LNTiposCambio::AgregarTipoCambio(const TMoneda& moneda, double valor) {
  try {
    // Rates are found by key: one without it would never be read, and an
    // empty key reads as the base currency.
    if (moneda.Clave.trimmed().isEmpty())
      throw std::invalid_argument("no se guarda un tipo de cambio sin clave de moneda");
    const std::optional<double> admitido = TipoCambioAdmitido(valor);
    if (!admitido) throw std::invalid_argument(kTipoCambioNoAdmitido.toStdString());
    // The key is the row id: the engine numbers the row after the highest
    // one, and the connection tells which it took.
    bd::Sentencia alta = conexion_.Preparar(
        "INSERT INTO IdsTiposCambio(Valor, FechaAplica, IdEmpresa, ClaveMoneda, IdTipoCambioWeb) "
        "VALUES(:PValor, :PFechaAplica, :PIdEmpresa, :PClaveMoneda, :PIdTipoCambioWeb)");
    // The admitted value is what gets stored and returned, not the typed one, so the caller
    // reckons with the same figure a later read gives.
    alta.Enlazar("PValor", *admitido)
        .Enlazar("PFechaAplica", TextoFechaAplica(reloj_()))
        .Enlazar("PIdEmpresa", moneda.IdEmpresa)
        .Enlazar("PClaveMoneda", moneda.Clave)
        .Enlazar("PIdTipoCambioWeb", 0);
    alta.Ejecutar();
    // The id must be read right after the insert and on the same connection, since another insert
    // in between would replace it.
    return {int(conexion_.UltimoIdInsertado()), true, *admitido};
  } catch (const std::exception& e) {
    EscribirLogExcepciones(
        QStringLiteral(
            "Error al obtener el tipo cambio. LNTiposCambio.ObtenerValorTipoCambioListaPreciosAgli: ") +
        Mensaje(e));
  }
  return InicializarTipoCambio();
}

// Only Valor changes. FechaAplica stays as it was, so correcting yesterday's rate does not make it
// valid today.
TRespuesta LNTiposCambio::ModificarValorTipoCambio(int idTipoCambio, double valor) {
  TRespuesta respuesta;
  const std::optional<double> admitido = TipoCambioAdmitido(valor);
  if (!admitido) {
    respuesta.IdRespuesta = -1;
    respuesta.MensajeRespuesta = kTipoCambioNoAdmitido;
    return respuesta;
  }
  try {
    bd::Sentencia cambio = conexion_.Preparar(
        "UPDATE IdsTiposCambio SET Valor = :PValor WHERE IdTipoCambio = :PIdTipoCambio AND IdEmpresa = "
        ":PIdEmpresa");
    cambio.Enlazar("PValor", *admitido)
        .Enlazar("PIdTipoCambio", idTipoCambio)
        .Enlazar("PIdEmpresa", contexto_.IdEmpresaActual);
    cambio.Ejecutar();
    // An update that matches no row is no error to the database, so it is turned into one here to
    // give the same answer as a failed write.
    if (conexion_.FilasAfectadas() == 0)
      throw std::runtime_error("no stored rate of the company has that id");
    respuesta.IdRespuesta = 0;
    respuesta.MensajeRespuesta = QStringLiteral("Éxito!");
  } catch (const std::exception& e) {
    EscribirLogExcepciones(
        QStringLiteral("Error al modificar el valor tipo cambio LNTiposCambios.ModificarValorTipoCambio: ") +
        Mensaje(e));
    respuesta.IdRespuesta = -1;
    respuesta.MensajeRespuesta = QStringLiteral("Error al modificar el valor tipo cambio");
  }
  return respuesta;
}

double LNTiposCambio::Redondear(double valor) const {
  return RedondearConMascara(valor, contexto_.FormatoNumero);
}

// The amount passes through the base currency and is rounded once, at the end: 10 at a sale rate
// of 18 is 180 in base, and at a target rate of 20 that gives 9. Equal currencies return before
// the lookup, so they need no stored rate. A failed read still throws; it does not become 0.
double LNTiposCambio::ConvertirImporteMoneda(const QString& clave, double importe,
                                             const QString& claveMonedaVenta, double tipoCambioVenta) {
  if (EsClaveBase(clave)) return Redondear(importe * tipoCambioVenta);
  if (clave == claveMonedaVenta) return Redondear(importe);
  const TResultadoTipoCambio tipo = Vigente(clave, QStringLiteral("ConvertirImporteMoneda"));
  if (!tipo.Vigente || tipo.Valor == 0) return 0;
  return Redondear(importe * tipoCambioVenta / tipo.Valor);
}

}  // namespace zarvo

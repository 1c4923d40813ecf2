/*
 * Reads for the returns pages, from the back office and from the local database, with two text
 * formats for showing amounts and dates. Both back-office queries pass their answer through Filas,
 * which strips the status and tells a missing answer from a refusal. The warehouse lookup uses the
 * local database alone.
 */
#include "returns/ui/LecturasDevolucion.h"

#include "backoffice/soap/Respuesta.h"
#include "core/formats/Mascaras.h"
#include "core/store/BaseDatos.h"
#include "returns/LNDevoluciones.h"
#include "returns/PuertoDevoluciones.h"

namespace zarvo::ui {
namespace {

// The status comes from the first element and the rows are what follows it. A caller cannot tell a
// refusal from a query that found nothing: both give an empty list.
template <class R>
QList<R> Filas(const QList<R>& respuesta) {
  const auto estado = backoffice::soap::EstadoPrimerElemento(respuesta);
  if (!estado) throw ErrorDevolucion(QStringLiteral("El servicio no devolvió respuesta"));
  if (!estado->Exito()) return {};
  const auto filas = backoffice::soap::FilasTrasEstado(respuesta);
  return QList<R>(filas.begin(), filas.end());
}

constexpr int kEstatusTerminada = 2;

}  // namespace

// Only the plain space is removed; a no-break space in the formatted text would stay.
QString MonedaSinEspacios(double valor, const QString& formatoMoneda) {
  QString texto = FormatearNumero(valor, formatoMoneda);
  texto.remove(QLatin1Char(' '));
  return texto;
}

// Converted before it is formatted: 18:30 UTC reads 12:30:00 on a terminal at UTC-6.
QString FechaHoraDevolucion(const QDateTime& fecha) {
  return fecha.toLocalTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

int IdAlmacenHistorialDevoluciones(bd::Conexion& conexion, const QString& usuario) {
  const CajaDevoluciones caja = LeerCajaDevoluciones(conexion, usuario);
  // Only the first row is read, so the ORDER BY decides which register counts when several match.
  bd::Sentencia consulta = conexion.Preparar(
      "SELECT IdAlmacen FROM idsInformacionVendedor WHERE TipoCaja = 2 AND IdInfoVendedor = :PVendedor "
      "ORDER BY IdsInfoUsuarioVendedor");
  consulta.Enlazar("PVendedor", caja.IdVendedorAsociado);
  return consulta.Siguiente() ? consulta.Entero("IdAlmacen") : 0;
}

QList<backoffice::clDevoluciones> ConsultarDevolucionesTerminadas(PuertoDevoluciones& puerto,
                                                                  const QDate& desde, const QDate& hasta,
                                                                  int idAlmacen) {
  return Filas(puerto.ObtenerDevoluciones(QDateTime(desde, QTime(0, 0)), QDateTime(hasta, QTime(0, 0)),
                                          kEstatusTerminada, idAlmacen));
}

QList<backoffice::clDetalleDevolucion> ConsultarLineasDevolucion(PuertoDevoluciones& puerto,
                                                                 int idDevolucion) {
  return Filas(puerto.ObtenerDetalleDevolucion(idDevolucion));
}

}  // namespace zarvo::ui

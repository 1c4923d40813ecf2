/*
 * Joins series and folio into an order number, and moves a register's stored folio past the one a
 * sale used. The outcome of that update comes back in a TRespuesta: 0 with the new folio as its
 * value, -1 when the folio or the register is refused, or the store-failure response when a
 * statement throws.
 */
#include "payment/FoliosVenta.h"

#include "core/AvisosCajero.h"
#include "core/Logs.h"
#include "core/store/BaseDatos.h"

namespace zarvo {

QString GenerayGuardaFolioVenta(const QString& serie, const QString& folio) {
  return serie.trimmed() + folio.trimmed();
}

TRespuesta ActualizarFolioParaVentas(bd::Conexion& conexion, int idCaja, bool facturacionGlobal,
                                     const QString& folioUsado) {
  TRespuesta respuesta;
  // Fills respuesta by reference and returns a copy, so each refusal is a single return.
  auto fallo = [&](const QString& mensaje) {
    respuesta.IdRespuesta = -1;
    respuesta.MensajeRespuesta = mensaje;
    EscribirLogExcepciones(QStringLiteral("Error Actualizar Serie y Folio Venta : ") + mensaje);
    return respuesta;
  };
  bool entero = false;
  // Leading zeros do not survive the conversion: "0125" is read as 125 and "126" is stored.
  const qint64 folio = folioUsado.trimmed().toLongLong(&entero);
  if (!entero)
    return fallo(QStringLiteral("El folio de venta \"%1\" no es un número entero").arg(folioUsado));
  try {
    bd::Sentencia actualizacion = conexion.Preparar(
        facturacionGlobal
            ? "UPDATE IdsInformacionVendedor SET FolioVenta = :PFolio WHERE IdCaja = :PIdCaja"
            : "UPDATE IdsInformacionVendedor SET FolioFactura = :PFolio WHERE IdCaja = :PIdCaja");
    actualizacion.Enlazar("PFolio", QString::number(folio + 1)).Enlazar("PIdCaja", idCaja);
    actualizacion.Ejecutar();
    // An UPDATE that matches no row raises no error, so only the row count reveals an unknown
    // register.
    if (conexion.FilasAfectadas() < 1)
      return fallo(QStringLiteral("No se encontró la caja %1 para actualizar su folio").arg(idCaja));
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error Actualizar Serie y Folio Venta : ") +
                           QString::fromUtf8(e.what()));
    return RespuestaDeFalloAlmacen(e, kVentaNoGuardadaCajero);
  }
  respuesta.IdRespuesta = 0;
  respuesta.MensajeRespuesta = QStringLiteral("Éxito");
  respuesta.ValorRespuesta = QString::number(folio + 1);
  return respuesta;
}

}  // namespace zarvo

/*
 * Stores an order's tax totals as rows and reads them back by ascending row id; the write turns a
 * failure into its answer, while the read lets the exception through.
 */
#include "payment/LNImpuestosDetalles.h"

#include "core/AvisosCajero.h"
#include "core/Logs.h"
#include "core/store/BaseDatos.h"

namespace zarvo {

// No transaction is opened here, so undoing the rows already inserted when a later one fails is up
// to the caller.
TRespuesta GuardarImpuestosDetalle(bd::Conexion& conexion, int idPedido, const AImpuestoDetalle& impuestos) {
  TRespuesta respuesta;
  try {
    // An order without taxes prepares nothing and still answers success.
    if (!impuestos.isEmpty()) {
      bd::Sentencia insercion = conexion.Preparar(
          "INSERT INTO IdsImpuestosDetalles (IdPedido, Nombre, Impuesto) VALUES (:PIdPedido, :PNombre, "
          ":PImpuesto)");
      for (const TImpuestoDetalle& impuesto : impuestos) {
        // One prepared statement serves each row. SQLite refuses new bindings on a statement that
        // has run and was not reset, so this comes first.
        insercion.Reiniciar();
        insercion.Enlazar("PIdPedido", idPedido)
            .Enlazar("PNombre", impuesto.Nombre)
            .Enlazar("PImpuesto", impuesto.Impuesto);
        insercion.Ejecutar();
      }
    }
    respuesta.IdRespuesta = 0;
    respuesta.MensajeRespuesta = QStringLiteral("Exito!");
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al guardar los impuestos del pedido %1. "
                                          "LNImpuestosDetalles.GuardarImpuestosDetalle: ")
                               .arg(idPedido) +
                           QString::fromUtf8(e.what()));
    respuesta = RespuestaDeFalloAlmacen(e, kVentaNoGuardadaCajero);
  }
  return respuesta;
}

AImpuestoDetalle LeerImpuestosDetalle(bd::Conexion& conexion, int idPedido) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT Nombre, Impuesto FROM IdsImpuestosDetalles WHERE IdPedido = :PId ORDER BY IdImpuestoDetalle");
  s.Enlazar("PId", idPedido);
  AImpuestoDetalle impuestos;
  while (s.Siguiente()) impuestos.append({s.Texto("Nombre"), s.Real("Impuesto")});
  return impuestos;
}

}  // namespace zarvo

/*
 * Reads a product's tax rows and a customer's flag for broken-out taxes from the local store. Each
 * function prepares one query, binds its parameters by name and copies the rows out by column
 * name, so nothing is kept between calls. The two tax readers differ in what they give back: one
 * the full rows, the other only the fields a line's tax calculation needs. Failures of the store
 * leave through LecturaNoHecha, with a technical text for the log and a short one for the cashier.
 */
#include "sale/LNProductosImpuestos.h"

#include "core/LecturaFallida.h"
#include "core/Logs.h"
#include "core/formats/Textos.h"
#include "core/store/BaseDatos.h"

namespace zarvo {

namespace {
const QString kSinImpuestos = QStringLiteral("No se pudieron leer los impuestos del producto");
}  // namespace

AProductoImpuesto ObtenerProductosImpuestosPorIdProducto(bd::Conexion& conexion, int idProducto) {
  AProductoImpuesto impuestos;
  try {
    bd::Sentencia consulta = conexion.Preparar(
        "SELECT * FROM idsProductosImpuestos WHERE IdProducto = :PIdProducto ORDER BY Orden ASC");
    consulta.Enlazar("PIdProducto", idProducto);
    // A product without taxes simply ends the loop at once and gives the empty list, which is a
    // valid answer and not an error.
    while (consulta.Siguiente()) {
      TProductoImpuesto i;
      i.IdProductoImpuesto = consulta.Entero("IDProductoImpuesto");
      i.IdProducto = consulta.Entero("IDProducto");
      i.TIpo = consulta.Texto("Tipo");
      i.Impuesto = consulta.Texto("Impuesto");
      i.TipoFactor = consulta.Texto("TipoFactor");
      i.TasaoCuota = consulta.Real("TasaOCuota");
      i.Desglosar = consulta.Texto("Desglosar");
      i.AplicarEn = consulta.Texto("AplicarEn");
      i.Orden = consulta.Entero("Orden");
      impuestos.append(i);
    }
  } catch (const std::exception& e) {
    LecturaNoHecha(QStringLiteral("Error al obtener los impuestos del producto IdProducto: %1 "
                                  "LNProductosImpuestos.ObtenerProductosImpuestosPorIdProducto: ")
                       .arg(idProducto),
                   kSinImpuestos, e);
  }
  return impuestos;
}

QList<ImpuestoLinea> ObtenerImpuestosLineaPorAplicarEn(bd::Conexion& conexion, int idProducto,
                                                       const QString& aplicarEn) {
  QList<ImpuestoLinea> impuestos;
  try {
    // DISTINCT compares the five selected columns, so two rows that differ only in Orden or
    // IDProductoImpuesto come back as one tax and are not charged twice.
    bd::Sentencia consulta = conexion.Preparar(
        "SELECT DISTINCT Tipo, Impuesto, TipoFactor, TasaOCuota, Desglosar FROM idsProductosImpuestos "
        "WHERE IDProducto = :PIdProducto AND AplicarEn = :PAplicarEn "
        "ORDER BY Orden ASC, IDProductoImpuesto DESC");
    consulta.Enlazar("PIdProducto", idProducto).Enlazar("PAplicarEn", aplicarEn);
    while (consulta.Siguiente()) {
      impuestos.append({consulta.Texto("Tipo"), consulta.Texto("Impuesto"), consulta.Texto("TipoFactor"),
                        consulta.Real("TasaOCuota"), consulta.Texto("Desglosar")});
    }
  } catch (const std::exception& e) {
    LecturaNoHecha(QStringLiteral("Error al obtener los impuestos del producto IdProducto: %1 "
                                  "LNProductosImpuestos.ObtenerImpuestosLineaPorAplicarEn: ")
                       .arg(idProducto),
                   kSinImpuestos, e);
  }
  return impuestos;
}

bool ObtenerDesglosarImpuestosCliente(bd::Conexion& conexion, int idCliente) {
  try {
    bd::Sentencia consulta =
        conexion.Preparar("SELECT DesglosarImpuestos FROM IdsClientes WHERE CIDCliente = :PIdCliente");
    consulta.Enlazar("PIdCliente", idCliente);
    if (!consulta.Siguiente()) return false;
    // A blank value answers false without reaching TextoABooleano. Text it rejects with
    // std::invalid_argument is taken by the first handler, which has to stay ahead of the one for
    // std::exception.
    const QString valor = consulta.Texto("DesglosarImpuestos");
    return !valor.trimmed().isEmpty() && TextoABooleano(valor);
  } catch (const std::invalid_argument& e) {
    // A value that is no flag reads as not set; only the store's failure refuses.
    EscribirLogExcepciones(
        QStringLiteral("Error al obtener DesglosarImpuestos del cliente %1: ").arg(idCliente) +
        QString::fromUtf8(e.what()));
    return false;
  } catch (const std::exception& e) {
    // No return follows, so the function relies on LecturaNoHecha never coming back.
    LecturaNoHecha(QStringLiteral("Error al obtener DesglosarImpuestos del cliente %1: ").arg(idCliente),
                   QStringLiteral("No se pudo leer el cliente"), e);
  }
}

}  // namespace zarvo

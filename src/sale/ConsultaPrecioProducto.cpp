/*
 * Prices one unit of a product for a customer, from finding the product to the formatted amount.
 * The steps depend on their order: the list price is converted to the customer's currency,
 * discounted, passed to the tax engine, and discounted again if taxes were folded into it.
 * Rounding with formatoNumero happens between steps, so moving one can change the cents. Refusals
 * return early through Respuesta, and a LecturaFallida thrown by a read becomes an answer too.
 */
#include "sale/ConsultaPrecioProducto.h"

#include <cmath>

#include "core/LecturaFallida.h"
#include "core/formats/Mascaras.h"
#include "sale/ImpuestosVenta.h"
#include "sale/LNProductos.h"

namespace zarvo {

PrecioConsultado ConsultarPrecioProducto(CatalogoVenta& catalogo, const QString& codigo,
                                         int idProductoElegido, const ClienteConsultaPrecio& cliente,
                                         const QString& formatoNumero, const QString& formatoMoneda) try {
  PrecioConsultado consulta;
  consulta.Respuesta = InicializarRespuesta();

  TProducto producto;
  if (idProductoElegido >= 1) {
    producto = catalogo.ProductoPorIdProducto(idProductoElegido);
  } else {
    producto = catalogo.ProductoPorNumero(codigo);
    // Barcodes are stored in capitals.
    if (producto.IdProducto < 1) producto = catalogo.ProductoPorCodigo(codigo.toUpper());
  }
  // IdRespuesta stays as InicializarRespuesta left it; only the message is set here.
  if (producto.IdProducto < 1) {
    consulta.Respuesta.MensajeRespuesta = QStringLiteral("Producto no encontrado");
    return consulta;
  }
  // A missing rate must not price the product at infinity or nothing.
  for (const auto& [clave, valor] : {std::pair{cliente.ClaveMonedaLista, cliente.TipoCambioLista},
                                     std::pair{cliente.ClaveMoneda, cliente.TipoCambioMoneda}})
    if (!(valor > 0) || !std::isfinite(valor)) {
      // Reached for zero, negative, infinite and NaN rates, since the negated comparison also
      // holds for NaN. The list's currency is tested first, so it is the one named when both rates
      // fail.
      consulta.Respuesta.IdRespuesta = 1;
      consulta.Respuesta.MensajeRespuesta =
          QStringLiteral("No hay un tipo de cambio válido de hoy para la moneda ") + clave;
      return consulta;
    }

  const auto redondear = [&](double valor) { return RedondearConMascara(valor, formatoNumero); };
  const TUnidadProducto unidad = catalogo.UnidadProducto(producto);
  // Sale units per base unit, used to divide the list price: with 12, a list price of 120 gives 10
  // per sale unit. Falling back to 1 keeps a zero factor out of the division.
  const double factor = producto.UsaUnidades && unidad.FactorConversion > 0 ? unidad.FactorConversion : 1;
  // The percentage passes through a two-decimal text; a text that does not parse reads as 0, which
  // means no discount.
  const double descuentoCliente =
      FormatearNumero(cliente.DescuentoCliente, QStringLiteral("###0.00")).toDouble();
  // The discounts compound, each on the rounded rest of the one before: 100 with 10% and 5% gives
  // 90 and then 85.50, not 85. Percentages of 0 or less are skipped.
  const auto importeDescontado = [&](double precio) {
    double importe = redondear(precio);
    for (const double porcentaje : {producto.DescuentoProducto, descuentoCliente})
      if (porcentaje > 0) importe = redondear(importe - redondear(importe * porcentaje / 100));
    return importe;
  };

  // The price is rounded in the list's currency before it is converted; the converted price itself
  // stays unrounded.
  double precio = redondear(ObtenerPrecioProductoPorListaDePrecio(producto, cliente.ListaPrecios) / factor) *
                  cliente.TipoCambioLista / cliente.TipoCambioMoneda;
  double importe = importeDescontado(precio);

  LineaImpuestos linea;
  linea.IdProducto = producto.IdProducto;
  linea.Cantidad = 1;
  linea.FactorConversion = factor;
  linea.PrecioUnitario = precio;
  linea.Importe = importe;
  const bool desglosa = cliente.IdCliente > 0 && catalogo.ClienteDesglosaImpuestos(cliente.IdCliente);
  const std::optional<ImpuestosCalculados> impuestos =
      CalcularImpuestosLinea(catalogo, linea, desglosa, formatoNumero,
                             [&] { return std::optional<double>(cliente.TipoCambioMoneda); });
  if (!impuestos) {
    consulta.Respuesta.IdRespuesta = 1;
    consulta.Respuesta.MensajeRespuesta =
        QStringLiteral("No hay un tipo de cambio válido de hoy para la moneda ") + cliente.ClaveMoneda;
    return consulta;
  }
  // Compared with the rounded price because precio is still unrounded; otherwise a mere rounding
  // difference would pass for a folded tax.
  const double incluidos = impuestos->PrecioUnitarioImpuestosIncluidos;
  // The folded price is discounted again; the broken-out taxes stay.
  if (incluidos > 0 && incluidos != redondear(precio)) {
    precio = incluidos;
    importe = importeDescontado(precio);
  }

  const double total = redondear(importe + impuestos->Impuestos);
  consulta.Respuesta.IdRespuesta = 0;
  consulta.Respuesta.MensajeRespuesta = QStringLiteral("Éxito");
  consulta.Respuesta.ValorRespuesta =
      FormatearNumero(total, QString(formatoMoneda).remove(QLatin1Char(' '))) + cliente.ClaveMoneda;
  consulta.Descripcion = producto.Descripcion;
  return consulta;
} catch (const LecturaFallida& e) {
  // No price shown without what it is made of: the product, its taxes, the customer.
  PrecioConsultado fallida;
  // The handler covers the whole function body, so consulta no longer exists here and the answer
  // is built anew.
  fallida.Respuesta = InicializarRespuesta();
  fallida.Respuesta.IdRespuesta = 1;
  fallida.Respuesta.MensajeRespuesta = e.Mensaje();
  return fallida;
}

}  // namespace zarvo

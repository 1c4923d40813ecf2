// The sale's part of the product search and of the pick list of products
// that share a code.
#include "sale/RespuestasVenta.h"
#include "sale/Venta.h"

namespace zarvo {

AProducto Venta::BuscarProductos(const QString& codigo, const QString& descripcion) {
  return catalogo_.ProductosPorNumeroPorDescripcionLike(codigo, descripcion, cliente_.IdCliente);
}

ProductoManual Venta::BuscarProductoPorNumero(const QString& numero) try {
  ProductoManual manual;
  if (numero.isEmpty()) return manual;
  const TProducto producto = catalogo_.ProductoPorNumero(numero);
  if (producto.IdProducto < 1) {
    manual.resultado.estado = ResultadoVenta::Estado::Rechazado;
    manual.resultado.Mensaje = QStringLiteral("No se encontró el producto");
    return manual;
  }
  return ElegirProductoManual(producto);
} catch (const LecturaFallida& e) {
  ProductoManual fallido;
  fallido.resultado = respuestas::SinLectura(e);
  return fallido;
}

ProductoManual Venta::ElegirProductoManual(const TProducto& producto) try {
  ProductoManual manual;
  manual.Producto = producto;
  manual.Unidad = catalogo_.UnidadProducto(producto);
  if (producto.UsaUnidades) manual.Unidades = catalogo_.UnidadesVenta(producto);
  manual.ClaveUnidad = producto.UsaUnidades && !producto.ClaveUnidadVenta.isEmpty()
                           ? producto.ClaveUnidadVenta
                           : producto.Unidad;
  manual.FactorConversion =
      producto.UsaUnidades ? catalogo_.FactorConversion(manual.ClaveUnidad, producto.Unidad) : 1;
  if (manual.FactorConversion <= 0) manual.FactorConversion = 1;
  manual.Precio = PrecioManual(producto, manual.ClaveUnidad);
  manual.resultado.estado = ResultadoVenta::Estado::Modificado;
  return manual;
} catch (const LecturaFallida& e) {
  // Never a product shown with a price per a unit whose factor was not read.
  ProductoManual fallido;
  fallido.resultado = respuestas::SinLectura(e);
  return fallido;
}

}  // namespace zarvo

#include "returns/ValoracionDevolucion.h"

#include <QStringList>

#include "core/formats/Mascaras.h"
#include "core/store/BaseDatos.h"

namespace zarvo {

namespace {

const QString kCantidadInvalida = QStringLiteral("Indique una cantidad válida de productos");

struct Producto {
  int Id = 0;
  QString Codigo, Descripcion;
};

std::optional<Producto> BuscarProducto(bd::Conexion& conexion, int idEmpresa, const char* columna,
                                       const QString& codigo) {
  bd::Sentencia consulta =
      conexion.Preparar(QByteArray("SELECT ID, Codigo, Descripcion FROM IdsArticulos WHERE ") + columna +
                        " = :PCodigo COLLATE NOCASE AND IdEmpresa = :PIdEmpresa "
                        "ORDER BY ID LIMIT 1");
  consulta.Enlazar("PCodigo", codigo.trimmed().toUpper()).Enlazar("PIdEmpresa", idEmpresa);
  if (!consulta.Siguiente()) return std::nullopt;
  return Producto{consulta.Entero("ID"), consulta.Texto("Codigo"), consulta.Texto("Descripcion")};
}

// The price category's discount of the sale's customer; 0 without one.
double DescuentoCategoria(bd::Conexion& conexion, int idEmpresa, int idVenta) {
  bd::Sentencia consulta = conexion.Preparar(
      "SELECT k.PorcentajeDescuento FROM IdsPedidos p "
      "JOIN IdsClientes c ON c.CIDCliente = p.IDCliente AND c.IdEmpresa = :PIdEmpresa "
      "JOIN idsCategoriaPrecios k ON k.CategoriaPrecio = c.CategoriaPrecio "
      "WHERE p.ID = :PIdVenta LIMIT 1");
  consulta.Enlazar("PIdEmpresa", idEmpresa).Enlazar("PIdVenta", idVenta);
  return consulta.Siguiente() ? consulta.Real("PorcentajeDescuento") : 0.0;
}

// Adds the tax rows that the statement gives to the valuation.
bool SumarImpuestos(bd::Sentencia& consulta, ValoracionDevolucion& v, const QString& mascara) {
  bool hubo = false;
  while (consulta.Siguiente()) {
    hubo = true;
    const QString factor = consulta.Texto("TipoFactor").trimmed().toUpper();
    const QString impuesto = consulta.Texto("Impuesto").trimmed().toUpper();
    const double t = consulta.Real("TasaOCuota");
    if (factor == u"TASA") {
      if (impuesto == u"IVA" && t > 0)
        v.Iva += RedondearConMascara(t * v.Subtotal, mascara);
      else if (impuesto == u"IEPS")
        v.Ieps += RedondearConMascara(t * v.Subtotal, mascara);
    } else if (impuesto == u"IVA" && t > 0) {
      v.Iva += t * v.Cantidad;
    } else {
      v.Ieps += t * v.Cantidad;
    }
  }
  return hubo;
}

}  // namespace

std::variant<ValoracionDevolucion, QString> ValorarDevolucion(bd::Conexion& conexion,
                                                              const ContextoDevolucion& contexto,
                                                              const SolicitudValoracion& solicitud) {
  const QString& mascara = contexto.FormatoNumero;
  std::optional<Producto> producto;
  if (solicitud.Entrada == EntradaDevolucion::Codigo)
    producto = BuscarProducto(conexion, contexto.IdEmpresa, "Barcode", solicitud.CodigoProducto);
  if (!producto) producto = BuscarProducto(conexion, contexto.IdEmpresa, "Codigo", solicitud.CodigoProducto);
  if (!producto) return QStringLiteral("No se encontró el código del producto");

  // The line picked when it is of this product; else the product's first
  // line not removed.
  bd::Sentencia linea = conexion.Preparar(
      "SELECT ID, IDPEdidoDetalle, Cantidad, PrecioUnitario, PorcDescuento FROM IdsPedidosDetalle "
      "WHERE IDPEd = :PIdVenta AND IDPRoducto = :PIdProducto AND COALESCE(Baja, 0) = 0 "
      "AND (:PSolo = 0 OR ID = :PIdDetalle) ORDER BY ID = :PIdDetalle DESC, ID LIMIT 1");
  linea.Enlazar("PIdVenta", solicitud.IdVenta)
      .Enlazar("PIdProducto", producto->Id)
      .Enlazar("PIdDetalle", solicitud.IdDetalleVenta)
      .Enlazar("PSolo", solicitud.SoloLineaElegida ? 1 : 0);
  if (!linea.Siguiente()) return QStringLiteral("No se encontró el producto en la venta seleccionada");

  ValoracionDevolucion v;
  v.IdProducto = producto->Id;
  v.CodigoProducto = producto->Codigo;
  v.DescripcionProducto = producto->Descripcion;
  v.IdDetalleVenta = linea.Entero("ID");
  v.IdDetallePedido = linea.Entero("IDPEdidoDetalle");
  v.CantidadVendida = linea.Real("Cantidad");
  v.PrecioUnitario = linea.Real("PrecioUnitario");
  v.PorcDescuentoLinea = linea.Real("PorcDescuento");
  if (solicitud.PrecioUnitario) v.PrecioUnitario = *solicitud.PrecioUnitario;
  if (solicitud.PorcDescuentoLinea) v.PorcDescuentoLinea = *solicitud.PorcDescuentoLinea;
  v.Cantidad = solicitud.Cantidad;
  v.PorcDescuentoCategoria = DescuentoCategoria(conexion, contexto.IdEmpresa, solicitud.IdVenta);
  // Sales keep no customer discount: IdsPedidos has no column for it.
  v.PorcDescuentoCliente = 0;

  const auto r = [&mascara](double x) { return RedondearConMascara(x, mascara); };
  v.Subtotal = r(v.Cantidad * v.PrecioUnitario);
  const auto descontar = [&](double porcentaje) {
    v.Descuento = r(v.Subtotal * porcentaje / 100);
    v.Subtotal = r(v.Subtotal - v.Descuento);
  };
  descontar(v.PorcDescuentoLinea);
  if (v.PorcDescuentoCategoria > 0) descontar(v.PorcDescuentoCategoria);
  if (v.PorcDescuentoCliente > 0) descontar(v.PorcDescuentoCliente);

  bd::Sentencia deLinea = conexion.Preparar(
      "SELECT TipoFactor, Impuesto, TasaOCuota FROM idsDetallePedidoImpuesto "
      "WHERE IdDetallePedido = :PIdDetalle ORDER BY IdDetallePedidoImpuesto");
  deLinea.Enlazar("PIdDetalle", v.IdDetalleVenta);
  if (!SumarImpuestos(deLinea, v, mascara)) {
    // Nothing stores a sale line's taxes yet: the product's stand in, so
    // that a refund carries its tax.
    bd::Sentencia deProducto = conexion.Preparar(
        "SELECT TipoFactor, Impuesto, TasaOCuota FROM idsProductosImpuestos "
        "WHERE IDProducto = :PIdProducto ORDER BY Orden, IDProductoImpuesto");
    deProducto.Enlazar("PIdProducto", v.IdProducto);
    SumarImpuestos(deProducto, v, mascara);
  }
  v.Iva = r(v.Iva);
  v.Ieps = r(v.Ieps);
  return v;
}

std::optional<QString> VerificarCantidadDevolvible(double vendida, std::optional<double> devuelta,
                                                   const QString& errorDevuelta, double cantidad,
                                                   const QString& formatoNumero) {
  if (!devuelta)
    return errorDevuelta.isEmpty() ? QStringLiteral("No se pudo obtener la cantidad devuelta del producto")
                                   : errorDevuelta;
  const double restante = RedondearConMascara(vendida - *devuelta, formatoNumero);
  if (RedondearConMascara(cantidad, formatoNumero) <= restante) return std::nullopt;
  if (restante <= 0) return QStringLiteral("Se han devuelto todas las unidades del producto");
  if (RedondearConMascara(*devuelta, formatoNumero) == 0)
    return QStringLiteral("La cantidad a devolver no puede ser mayor que la cantidad registrada en sistema");
  return QStringLiteral("Solo puede devolver %1 más").arg(RedondearEntero(restante));
}

std::optional<QString> ValidarCantidadDevolucion(double cantidad) {
  if (!(cantidad > 0) || RedondearEntero(cantidad) < 1) return kCantidadInvalida;
  return std::nullopt;
}

std::variant<double, QString> LeerCantidadDevolucion(const QString& texto) {
  bool ok = false;
  const double cantidad = texto.trimmed().toDouble(&ok);
  if (!ok) return kCantidadInvalida;
  if (auto error = ValidarCantidadDevolucion(cantidad)) return *error;
  return cantidad;
}

std::variant<CodigoCantidad, QString> SepararCodigoCantidadDevolucion(const QString& texto) {
  const QStringList piezas = texto.split(u'*', Qt::SkipEmptyParts);
  if (piezas.size() < 2) return CodigoCantidad{texto, 1};
  const QString contexto = QStringLiteral("Error al separar codigo y cantidad producto : ");
  if (piezas.size() % 2 != 0) return contexto + QStringLiteral("falta la cantidad de ") + piezas.last();
  CodigoCantidad resultado;
  for (qsizetype i = 0; i < piezas.size(); i += 2) {
    bool ok = false;
    const QString cantidad = QString(piezas[i + 1]).remove(u',').trimmed();
    resultado.Codigo = piezas[i];
    resultado.Cantidad = cantidad.toDouble(&ok);
    if (!ok) return contexto + QStringLiteral("la cantidad no es un número: ") + piezas[i + 1];
  }
  return resultado;
}

}  // namespace zarvo

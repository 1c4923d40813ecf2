#include "returns/ValoracionDevolucion.h"

#include <QStringList>
#include <algorithm>

#include "core/formats/Mascaras.h"
#include "core/store/BaseDatos.h"
#include "sale/CatalogoVentaBD.h"
#include "sale/ImpuestosVenta.h"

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

// What the sale's header tells the valuation.
struct DatosVenta {
  int IdCliente = 0;
  double PorcDescuentoGlobal = 0;
  double TipoCambio = 1;  // of the sale's currency, which a quota was divided by
};

DatosVenta LeerDatosVenta(bd::Conexion& conexion, int idVenta) {
  bd::Sentencia consulta = conexion.Preparar(
      "SELECT IDCliente, PorcDescuentoGlobal, ValorTipoCambio FROM IdsPedidos WHERE ID = :PID");
  consulta.Enlazar("PID", idVenta);
  DatosVenta datos;
  if (!consulta.Siguiente()) return datos;
  datos.IdCliente = consulta.Entero("IDCliente");
  datos.PorcDescuentoGlobal = consulta.Real("PorcDescuentoGlobal");
  if (consulta.Real("ValorTipoCambio") > 0) datos.TipoCambio = consulta.Real("ValorTipoCambio");
  return datos;
}

// A tax of the returned quantity goes to IVA or to IEPS; a withheld one
// takes back what it withheld.
void Acumular(ValoracionDevolucion& v, const TImpuestoDetallePedido& i) {
  const QString factor = i.TipoFactor.trimmed().toUpper();
  const QString impuesto = i.Impuesto.trimmed().toUpper();
  const double importe = i.Tipo.trimmed() == u"Retenido" ? -i.Importe : i.Importe;
  const bool iva = impuesto == u"IVA" && i.TasaOCuota > 0;
  if (iva)
    v.Iva += importe;
  else if (factor != u"TASA" || impuesto == u"IEPS")
    v.Ieps += importe;
}

// The line's stored taxes for the returned quantity; false when the line
// stored none. A rate applies to the subtotal, a quota to the quantity,
// each scaled by the base the sale taxed against the line's own (the
// taxes a rate was cascaded on, the fiscal units of a unit sold).
bool ImpuestosDeLinea(bd::Conexion& conexion, ValoracionDevolucion& v, double subTotalVenta,
                      const QString& mascara) {
  bd::Sentencia consulta = conexion.Preparar(
      "SELECT Tipo, ImpuestoBase, Impuesto, TipoFactor, TasaOCuota FROM idsDetallePedidoImpuesto "
      "WHERE IdDetallePedido = :PIdDetalle ORDER BY IdDetallePedidoImpuesto");
  consulta.Enlazar("PIdDetalle", v.IdDetalleVenta);
  bool hubo = false;
  while (consulta.Siguiente()) {
    hubo = true;
    TImpuestoDetallePedido i{consulta.Texto("Tipo"), consulta.Texto("Impuesto"), consulta.Texto("TipoFactor"),
                             consulta.Real("TasaOCuota"), consulta.Real("ImpuestoBase")};
    const auto escala = [&i](double propia) {
      return i.ImpuestoBase > 0 && propia > 0 ? i.ImpuestoBase / propia : 1.0;
    };
    if (i.TipoFactor.trimmed().toUpper() == u"TASA")
      i.Importe = RedondearConMascara(i.TasaOCuota * v.Subtotal * escala(subTotalVenta), mascara);
    else
      i.Importe = i.TasaOCuota * v.Cantidad * escala(v.CantidadVendida);
    Acumular(v, i);
  }
  return hubo;
}

// A sale stored before its lines kept their taxes: the product's taxes of
// today, computed as the sale computes them.
void ImpuestosDeProducto(bd::Conexion& conexion, const ContextoDevolucion& contexto, ValoracionDevolucion& v,
                         const DatosVenta& venta, double factorConversion) {
  CatalogoVentaBD catalogo(conexion, contexto.IdEmpresa);
  LineaImpuestos linea;
  linea.IdProducto = v.IdProducto;
  linea.Cantidad = v.Cantidad;
  linea.FactorConversion = factorConversion;
  linea.PrecioUnitario = v.PrecioUnitario;
  linea.Importe = v.Subtotal;
  const double tipoCambio = venta.TipoCambio;
  const std::optional<ImpuestosCalculados> calculo =
      CalcularImpuestosLinea(catalogo, linea, catalogo.ClienteDesglosaImpuestos(venta.IdCliente),
                             contexto.FormatoNumero, [tipoCambio] { return tipoCambio; });
  if (!calculo) return;
  for (const TImpuestoDetallePedido& i : calculo->Aplicados) Acumular(v, i);
}

// Never more than the line charged for the quantity returned. An excess
// comes off a guess first (the taxes of today, shared by their weight);
// what is left scales the whole down, so that the taxes keep their share.
void Topar(ValoracionDevolucion& v, double tope, bool impuestosSupuestos, const QString& mascara) {
  const auto r = [&mascara](double x) { return RedondearConMascara(x, mascara); };
  tope = std::max(tope, 0.0);
  double exceso = r(v.Importe() - tope);
  if (exceso <= 0) return;
  const double iva = std::max(v.Iva, 0.0), ieps = std::max(v.Ieps, 0.0);
  if (impuestosSupuestos && iva + ieps > 0) {
    const double quitado = std::min(exceso, r(iva + ieps));
    const double deIva = r(quitado * iva / (iva + ieps));
    v.Iva = r(v.Iva - deIva);
    v.Ieps = r(v.Ieps - r(quitado - deIva));
    exceso = r(exceso - quitado);
    if (exceso <= 0) return;
  }
  const double factor = tope / v.Importe();
  v.Iva = r(v.Iva * factor);
  v.Ieps = r(v.Ieps * factor);
  v.Subtotal = r(tope - v.Iva - v.Ieps);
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
      "SELECT ID, IDPEdidoDetalle, Cantidad, PrecioUnitario, PorcDescuento, SubTotal, Total, CantidadBase, "
      "ImpuestosGuardados "
      "FROM IdsPedidosDetalle "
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
  const double subTotalVenta = linea.Real("SubTotal");
  const double cantidadBase = linea.Real("CantidadBase");
  const bool conTotal = !linea.EsNulo("Total");
  const double total = linea.Real("Total");
  // A line stored with its taxes says them all, none included.
  const bool impuestosGuardados = linea.Entero("ImpuestosGuardados") != 0;
  if (solicitud.PrecioUnitario) v.PrecioUnitario = *solicitud.PrecioUnitario;
  if (solicitud.PorcDescuentoLinea) v.PorcDescuentoLinea = *solicitud.PorcDescuentoLinea;
  v.Cantidad = solicitud.Cantidad;
  v.PorcDescuentoCategoria = DescuentoCategoria(conexion, contexto.IdEmpresa, solicitud.IdVenta);
  // The sale's global discount came off every line after the category's.
  const DatosVenta venta = LeerDatosVenta(conexion, solicitud.IdVenta);
  v.PorcDescuentoCliente = venta.PorcDescuentoGlobal;

  const auto r = [&mascara](double x) { return RedondearConMascara(x, mascara); };
  v.Subtotal = r(v.Cantidad * v.PrecioUnitario);
  const auto descontar = [&](double porcentaje) {
    v.Descuento = r(v.Subtotal * porcentaje / 100);
    v.Subtotal = r(v.Subtotal - v.Descuento);
  };
  descontar(v.PorcDescuentoLinea);
  if (v.PorcDescuentoCategoria > 0) descontar(v.PorcDescuentoCategoria);
  if (v.PorcDescuentoCliente > 0) descontar(v.PorcDescuentoCliente);

  const bool supuestos = !ImpuestosDeLinea(conexion, v, subTotalVenta, mascara) && !impuestosGuardados;
  if (supuestos)
    ImpuestosDeProducto(conexion, contexto, v, venta,
                        cantidadBase > 0 && v.CantidadVendida > 0 ? v.CantidadVendida / cantidadBase : 1);
  v.Iva = r(v.Iva);
  v.Ieps = r(v.Ieps);
  if (conTotal && v.CantidadVendida > 0)
    Topar(v, r(total * v.Cantidad / v.CantidadVendida), supuestos, mascara);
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

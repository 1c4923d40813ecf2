#include "returns/ValoracionDevolucion.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <numeric>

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

// What the sale's header tells the valuation.
struct DatosVenta {
  int IdCliente = 0;
  double PorcDescuentoGlobal = 0;
  double TipoCambio = 1;  // of the sale's currency, which a quota was divided by
  // The sale's lines are in another currency than the company's: what they
  // charged is worth TipoCambio times as much in the base currency.
  bool EnOtraMoneda = false;
  QString Clave;  // the sale's currency, as stored
};

// A sale stored here names its base currency; a downloaded one does not,
// and was made in the company's.
bool EnOtraMoneda(const bd::Sentencia& fila, const QString& claveMonedaEmpresa) {
  const QString clave = fila.Texto("ClaveMoneda").trimmed();
  QString base = fila.Texto("ClaveMonedaBase").trimmed();
  if (base.isEmpty()) base = claveMonedaEmpresa.trimmed();
  return !clave.isEmpty() && !base.isEmpty() && clave.compare(base, Qt::CaseInsensitive) != 0 &&
         fila.Real("ValorTipoCambio") > 0;
}

DatosVenta LeerDatosVenta(bd::Conexion& conexion, int idVenta, const QString& claveMonedaEmpresa) {
  bd::Sentencia consulta = conexion.Preparar(
      "SELECT IDCliente, PorcDescuentoGlobal, ValorTipoCambio, ClaveMoneda, ClaveMonedaBase FROM IdsPedidos "
      "WHERE ID = :PID");
  consulta.Enlazar("PID", idVenta);
  DatosVenta datos;
  if (!consulta.Siguiente()) return datos;
  datos.IdCliente = consulta.Entero("IDCliente");
  datos.PorcDescuentoGlobal = consulta.Real("PorcDescuentoGlobal");
  if (consulta.Real("ValorTipoCambio") > 0) datos.TipoCambio = consulta.Real("ValorTipoCambio");
  datos.Clave = consulta.Texto("ClaveMoneda").trimmed();
  datos.EnOtraMoneda = EnOtraMoneda(consulta, claveMonedaEmpresa);
  return datos;
}

struct Impuestos {
  double Iva = 0, Ieps = 0;
};

// A tax row of a sale line, as the sale wrote it.
struct FilaImpuesto {
  QString Tipo, Impuesto, TipoFactor;
  double Tasa = 0;
  std::optional<double> Base;  // in money for a rate, in units for a quota
  double Importe = 0;
};

// The line's tax rows, in their order; empty when it has none.
QList<FilaImpuesto> FilasImpuesto(bd::Conexion& conexion, int idDetalle) {
  bd::Sentencia consulta = conexion.Preparar(
      "SELECT Tipo, Impuesto, TipoFactor, TasaOCuota, ImpuestoBase, Importe FROM idsDetallePedidoImpuesto "
      "WHERE IdDetallePedido = :PIdDetalle ORDER BY IdDetallePedidoImpuesto");
  consulta.Enlazar("PIdDetalle", idDetalle);
  QList<FilaImpuesto> filas;
  while (consulta.Siguiente()) {
    FilaImpuesto f{consulta.Texto("Tipo"),
                   consulta.Texto("Impuesto"),
                   consulta.Texto("TipoFactor"),
                   consulta.Real("TasaOCuota"),
                   std::nullopt,
                   consulta.Real("Importe")};
    if (!consulta.EsNulo("ImpuestoBase")) f.Base = consulta.Real("ImpuestoBase");
    filas << f;
  }
  return filas;
}

bool EsIva(const QString& impuesto) { return impuesto.trimmed().toUpper() == u"IVA"; }
bool EsRetenido(const QString& tipo) { return tipo.trimmed() == u"Retenido"; }

// A tax goes to IVA or, any other, to IEPS; a withheld one counts against.
void Acumular(Impuestos& suma, const QString& tipo, const QString& impuesto, double importe) {
  const double signado = EsRetenido(tipo) ? -importe : importe;
  if (EsIva(impuesto))
    suma.Iva += signado;
  else
    suma.Ieps += signado;
}

// How the rows fall on a subtotal, the line's being `subTotal`. The sale
// takes the taxes that cascade first, each into the base of all after it;
// the rows' bases say how many did: the first count that every rate's base
// agrees with (none when the rows keep no base).
QList<ImpuestoSobreSubtotal> SobreSubtotal(const QList<FilaImpuesto>& filas, double subTotal,
                                           const QString& mascara) {
  QList<ImpuestoSobreSubtotal> impuestos;
  if (!(subTotal > 0)) return impuestos;
  for (const FilaImpuesto& f : filas) {
    ImpuestoSobreSubtotal i;
    i.Iva = EsIva(f.Impuesto);
    i.Retenido = EsRetenido(f.Tipo);
    i.EsTasa = f.TipoFactor.trimmed().compare(u"Tasa", Qt::CaseInsensitive) == 0 && f.Tasa > 0;
    i.Tasa = i.EsTasa ? f.Tasa : f.Importe / subTotal;
    impuestos << i;
  }
  const auto r = [&mascara](double x) { return RedondearConMascara(x, mascara); };
  for (qsizetype enCascada = 0; enCascada < filas.size(); ++enCascada) {
    bool coinciden = true;
    double sumadas = 0;  // of the rows before, those that cascade
    for (qsizetype i = 0; i < filas.size() && coinciden; ++i) {
      if (impuestos[i].EsTasa && filas[i].Base) coinciden = r(*filas[i].Base) == r(subTotal + sumadas);
      if (i < enCascada) sumadas += EsRetenido(filas[i].Tipo) ? -filas[i].Importe : filas[i].Importe;
    }
    if (!coinciden) continue;
    for (qsizetype i = 0; i < enCascada; ++i) impuestos[i].EnCascada = true;
    break;
  }
  return impuestos;
}

// How the product's taxes of today divide between IVA and IEPS, computed as
// the sale computes them; only used to name a tax a line charged without
// saying which.
Impuestos ImpuestosDeHoy(bd::Conexion& conexion, const ContextoDevolucion& contexto, const DatosVenta& venta,
                         const LineaImpuestos& linea) {
  CatalogoVentaBD catalogo(conexion, contexto.IdEmpresa);
  const double tipoCambio = venta.TipoCambio;
  const std::optional<ImpuestosCalculados> calculo =
      CalcularImpuestosLinea(catalogo, linea, catalogo.ClienteDesglosaImpuestos(venta.IdCliente),
                             contexto.FormatoNumero, [tipoCambio] { return tipoCambio; });
  Impuestos hoy;
  if (calculo)
    for (const TImpuestoDetallePedido& i : calculo->Aplicados) Acumular(hoy, i.Tipo, i.Impuesto, i.Importe);
  return hoy;
}

// A sale line as the valuation reads it; SubTotal and Total may be missing.
constexpr const char* kColumnasLinea =
    "ID, IDPRoducto, IDPEdidoDetalle, Cantidad, PrecioUnitario, PorcDescuento, SubTotal, Total, CantidadBase";

struct LineaVendida {
  int Id = 0;
  int IdProducto = 0;
  double Cantidad = 0, PrecioUnitario = 0, PorcDescuento = 0, CantidadBase = 0;
  std::optional<double> SubTotal, Total;
};

LineaVendida LeerLineaVendida(const bd::Sentencia& fila) {
  LineaVendida l;
  l.Id = fila.Entero("ID");
  l.IdProducto = fila.Entero("IDPRoducto");
  l.Cantidad = fila.Real("Cantidad");
  l.PrecioUnitario = fila.Real("PrecioUnitario");
  l.PorcDescuento = fila.Real("PorcDescuento");
  l.CantidadBase = fila.Real("CantidadBase");
  if (!fila.EsNulo("SubTotal")) l.SubTotal = fila.Real("SubTotal");
  if (!fila.EsNulo("Total")) l.Total = fila.Real("Total");
  return l;
}

// What a line charged, in the sale's currency: its Total and taxes, each
// rounded; the subtotal is the rest.
struct Cargo {
  double Total = 0, Iva = 0, Ieps = 0;
  QList<ImpuestoSobreSubtotal> Impuestos;
};

// A line with no SubTotal or Total stored says what the other and its price
// and discount give. Its taxes are its own tax rows; a line without rows was
// charged Total − SubTotal, named IVA or IEPS as the product's taxes of
// today divide (IVA when they give none), each a share of its subtotal.
Cargo CargoDeLinea(bd::Conexion& conexion, const ContextoDevolucion& contexto, const DatosVenta& venta,
                   const LineaVendida& l) {
  const auto r = [&contexto](double x) { return RedondearConMascara(x, contexto.FormatoNumero); };
  const double bruto = r(l.Cantidad * l.PrecioUnitario);
  const QList<FilaImpuesto> filas = FilasImpuesto(conexion, l.Id);
  Impuestos deFilas;
  for (const FilaImpuesto& f : filas) Acumular(deFilas, f.Tipo, f.Impuesto, f.Importe);
  const double subTotal = l.SubTotal ? *l.SubTotal
                          : l.Total  ? r(*l.Total - deFilas.Iva - deFilas.Ieps)
                                     : r(bruto - r(bruto * l.PorcDescuento / 100));
  Cargo cargo;
  cargo.Total = l.Total ? *l.Total : r(subTotal + deFilas.Iva + deFilas.Ieps);
  if (!filas.isEmpty()) {
    cargo.Iva = r(deFilas.Iva);
    cargo.Ieps = r(deFilas.Ieps);
    cargo.Impuestos = SobreSubtotal(filas, subTotal, contexto.FormatoNumero);
  } else if (const double impuestos = r(cargo.Total - subTotal); impuestos != 0) {
    LineaImpuestos hoy;
    hoy.IdProducto = l.IdProducto;
    hoy.Cantidad = l.Cantidad;
    hoy.FactorConversion = l.CantidadBase > 0 && l.Cantidad > 0 ? l.Cantidad / l.CantidadBase : 1;
    hoy.PrecioUnitario = l.PrecioUnitario;
    hoy.Importe = subTotal;
    const Impuestos reparto = ImpuestosDeHoy(conexion, contexto, venta, hoy);
    const double iva = std::max(reparto.Iva, 0.0), ieps = std::max(reparto.Ieps, 0.0);
    cargo.Ieps = iva + ieps > 0 ? r(impuestos * ieps / (iva + ieps)) : 0;
    cargo.Iva = r(impuestos - cargo.Ieps);
    cargo.Impuestos =
        SobreSubtotal({{QString(), QStringLiteral("IVA"), QString(), 0, std::nullopt, cargo.Iva},
                       {QString(), QStringLiteral("IEPS"), QString(), 0, std::nullopt, cargo.Ieps}},
                      subTotal, contexto.FormatoNumero);
  }
  return cargo;
}

// The number of units of the mask's last decimal in one.
double UnidadesPorEntero(const QString& mascara) {
  const qsizetype punto = mascara.indexOf(u'.');
  int decimales = 0;
  for (qsizetype i = punto + 1; punto >= 0 && i < mascara.size(); ++i) {
    if (mascara[i] != u'0' && mascara[i] != u'#') break;
    ++decimales;
  }
  return std::pow(10.0, decimales);
}

// Shares the sum of the figures, rounded, among them: each takes its own
// figure cut to the mask's decimals, and the units left go one each to the
// largest remainders (the first figure on a tie). The shares add up to the
// sum exactly and none is a unit away from its own figure.
QList<double> Repartir(const QList<double>& figuras, const QString& mascara) {
  const double escala = UnidadesPorEntero(mascara);
  double suma = 0;
  for (double x : figuras) suma += x;
  qint64 quedan = std::llround(RedondearConMascara(suma, mascara) * escala);
  QList<qint64> unidades;
  QList<double> restos;
  for (double x : figuras) {
    // Six decimals past the unit drop the products' binary noise (17.675 read as 17.67499…).
    const double escalado = std::round(x * escala * 1e6) / 1e6;
    unidades << static_cast<qint64>(std::floor(escalado));
    restos << escalado - std::floor(escalado);
    quedan -= unidades.last();
  }
  QList<qsizetype> orden(figuras.size());
  std::iota(orden.begin(), orden.end(), 0);
  std::stable_sort(orden.begin(), orden.end(),
                   [&restos](qsizetype a, qsizetype b) { return restos[a] > restos[b]; });
  for (qsizetype i = 0; quedan > 0 && !orden.isEmpty(); --quedan, ++i) ++unidades[orden[i % orden.size()]];
  QList<double> partes;
  for (qint64 u : unidades) partes << static_cast<double>(u) / escala;
  return partes;
}

// A sale in another currency was paid its total converted once at its rate
// and rounded: its lines share that figure, and each tax its own, so that
// the sale returned whole credits exactly what was paid. `propio` is the
// charge of line idDetalle, which is one of the sale's lines not removed.
Cargo CargoEnBase(bd::Conexion& conexion, const ContextoDevolucion& contexto, const DatosVenta& venta,
                  int idVenta, int idDetalle, const Cargo& propio) {
  bd::Sentencia consulta = conexion.Preparar(
      QByteArray("SELECT ") + kColumnasLinea +
      " FROM IdsPedidosDetalle WHERE IDPEd = :PIdVenta AND COALESCE(Baja, 0) = 0 ORDER BY ID");
  consulta.Enlazar("PIdVenta", idVenta);
  QList<LineaVendida> lineas;
  while (consulta.Siguiente()) lineas << LeerLineaVendida(consulta);
  QList<double> totales, ivas, iepss;
  const auto agregar = [&](const Cargo& c) {
    totales << c.Total * venta.TipoCambio;
    ivas << c.Iva * venta.TipoCambio;
    iepss << c.Ieps * venta.TipoCambio;
  };
  qsizetype propia = -1;
  for (const LineaVendida& l : lineas) {
    if (l.Id != idDetalle) {
      agregar(CargoDeLinea(conexion, contexto, venta, l));
      continue;
    }
    propia = totales.size();
    agregar(propio);
  }
  if (propia < 0) {
    propia = totales.size();
    agregar(propio);
  }
  const QString& mascara = contexto.FormatoNumero;
  return {Repartir(totales, mascara)[propia], Repartir(ivas, mascara)[propia],
          Repartir(iepss, mascara)[propia], propio.Impuestos};
}

// The taxes of a subtotal as the sale computes a line's: each on its base,
// rounded; `redondear` false gives them unrounded.
Impuestos ImpuestosDe(const QList<ImpuestoSobreSubtotal>& impuestos, double subtotal, const QString& mascara,
                      bool redondear = true) {
  const auto r = [&](double x) { return redondear ? RedondearConMascara(x, mascara) : x; };
  Impuestos suma;
  double base = subtotal;
  for (const ImpuestoSobreSubtotal& i : impuestos) {
    const double importe = r(i.Tasa * (i.EsTasa ? base : subtotal));
    const double signado = i.Retenido ? -importe : importe;
    (i.Iva ? suma.Iva : suma.Ieps) += signado;
    if (i.EnCascada) base += signado;
  }
  return {r(suma.Iva), r(suma.Ieps)};
}

// The subtotal and taxes of a credit `total`: the subtotal whose taxes add
// up to it, the nearest to total ÷ (1 + the rates) first. Rounding leaves
// some totals with none (at 16 %, 2.21 gives 2.56 and 2.22 gives 2.58):
// those take that nearest subtotal, and its taxes take the unit left (the
// larger of IVA and IEPS), as the exact split would round (2.57: 2.22 and
// 0.35). nullopt: no taxes fall on a subtotal.
std::optional<std::pair<double, Impuestos>> Desglosar(const QList<ImpuestoSobreSubtotal>& impuestos,
                                                      double total, const QString& mascara) {
  if (impuestos.isEmpty()) return std::nullopt;
  const auto r = [&mascara](double x) { return RedondearConMascara(x, mascara); };
  const Impuestos porUnidad = ImpuestosDe(impuestos, 1, mascara, false);
  const double factor = 1 + porUnidad.Iva + porUnidad.Ieps;
  if (!(factor > 0)) return std::nullopt;
  const double cercano = r(total / factor);
  const double unidad = 1 / UnidadesPorEntero(mascara);
  for (const double subtotal : {cercano, r(cercano - unidad), r(cercano + unidad)}) {
    const Impuestos de = ImpuestosDe(impuestos, subtotal, mascara);
    if (r(subtotal + de.Iva + de.Ieps) == total) return std::pair{subtotal, de};
  }
  Impuestos de = ImpuestosDe(impuestos, cercano, mascara);
  double& mayor = std::abs(de.Iva) >= std::abs(de.Ieps) ? de.Iva : de.Ieps;
  mayor = r(mayor + total - cercano - de.Iva - de.Ieps);
  return std::pair{cercano, de};
}

}  // namespace

std::variant<ValoracionDevolucion, QString> ValorarDevolucion(bd::Conexion& conexion,
                                                              const ContextoDevolucion& contexto,
                                                              const SolicitudValoracion& solicitud) {
  const QString& mascara = contexto.FormatoNumero;
  const auto r = [&mascara](double x) { return RedondearConMascara(x, mascara); };
  std::optional<Producto> producto;
  if (solicitud.Entrada == EntradaDevolucion::Codigo)
    producto = BuscarProducto(conexion, contexto.IdEmpresa, "Barcode", solicitud.CodigoProducto);
  if (!producto) producto = BuscarProducto(conexion, contexto.IdEmpresa, "Codigo", solicitud.CodigoProducto);
  if (!producto) return QStringLiteral("No se encontró el código del producto");

  // The line picked when it is of this product; else the product's first
  // line not removed.
  bd::Sentencia consulta =
      conexion.Preparar(QByteArray("SELECT ") + kColumnasLinea +
                        " FROM IdsPedidosDetalle "
                        "WHERE IDPEd = :PIdVenta AND IDPRoducto = :PIdProducto AND COALESCE(Baja, 0) = 0 "
                        "AND (:PSolo = 0 OR ID = :PIdDetalle) ORDER BY ID = :PIdDetalle DESC, ID LIMIT 1");
  consulta.Enlazar("PIdVenta", solicitud.IdVenta)
      .Enlazar("PIdProducto", producto->Id)
      .Enlazar("PIdDetalle", solicitud.IdDetalleVenta)
      .Enlazar("PSolo", solicitud.SoloLineaElegida ? 1 : 0);
  if (!consulta.Siguiente()) return QStringLiteral("No se encontró el producto en la venta seleccionada");
  const LineaVendida linea = LeerLineaVendida(consulta);

  ValoracionDevolucion v;
  v.IdProducto = producto->Id;
  v.CodigoProducto = producto->Codigo;
  v.DescripcionProducto = producto->Descripcion;
  v.IdDetalleVenta = linea.Id;
  v.IdDetallePedido = consulta.Entero("IDPEdidoDetalle");
  v.CantidadVendida = linea.Cantidad;
  v.Cantidad = solicitud.Cantidad;
  v.PorcDescuentoLinea = solicitud.PorcDescuentoLinea.value_or(linea.PorcDescuento);
  const DatosVenta venta = LeerDatosVenta(conexion, solicitud.IdVenta, contexto.ClaveMoneda);
  v.PorcDescuentoCliente = venta.PorcDescuentoGlobal;

  BaseCredito& base = v.Base;
  // The sale's price as the return shows it, in the base currency at the
  // sale's rate; a price typed on the row is in the same currency.
  const double precioBase =
      venta.EnOtraMoneda ? r(linea.PrecioUnitario * venta.TipoCambio) : linea.PrecioUnitario;
  base.PrecioUnitario = solicitud.PrecioUnitario.value_or(precioBase);
  // A price or discount typed on the row credits less, never more.
  const double neto = precioBase * (100 - linea.PorcDescuento);
  if (neto > 0)
    base.Proporcion = std::clamp(base.PrecioUnitario * (100 - v.PorcDescuentoLinea) / neto, 0.0, 1.0);

  Cargo cargo = CargoDeLinea(conexion, contexto, venta, linea);
  if (venta.EnOtraMoneda) cargo = CargoEnBase(conexion, contexto, venta, solicitud.IdVenta, linea.Id, cargo);
  base.Total = cargo.Total;
  base.Iva = cargo.Iva;
  base.Ieps = cargo.Ieps;
  base.Impuestos = cargo.Impuestos;
  AcreditarParte(v, {}, mascara);
  return v;
}

QString MonedaExtranjeraDeVenta(bd::Conexion& conexion, int idVenta, const QString& claveMonedaEmpresa) {
  const DatosVenta venta = LeerDatosVenta(conexion, idVenta, claveMonedaEmpresa);
  return venta.EnOtraMoneda ? venta.Clave.toUpper() : QString();
}

QString MonedaExtranjeraDeFila(const bd::Sentencia& fila, const QString& claveMonedaEmpresa) {
  return EnOtraMoneda(fila, claveMonedaEmpresa) ? fila.Texto("ClaveMoneda").trimmed().toUpper() : QString();
}

QString ImporteEnMonedaDeVenta(const QString& texto, const QString& monedaExtranjera) {
  return monedaExtranjera.isEmpty() ? texto : monedaExtranjera + u' ' + QString(texto).remove(u' ');
}

void AcreditarParte(ValoracionDevolucion& v, const PartesAnteriores& antes, const QString& formatoNumero) {
  const auto r = [&formatoNumero](double x) { return RedondearConMascara(x, formatoNumero); };
  const BaseCredito& base = v.Base;
  struct Montos {
    double Total = 0, Iva = 0, Ieps = 0;
  };
  // The share of the charge of a quantity of the line. Its taxes are the
  // line's at their rates on the share's subtotal; those of a line whose
  // taxes fall on no subtotal are shared alike.
  const auto parte = [&](double cantidad) {
    if (!(v.CantidadVendida > 0)) return Montos{};
    const double c = std::clamp(cantidad, 0.0, v.CantidadVendida);
    const auto de = [&](double importe) { return r(importe * c / v.CantidadVendida); };
    const double total = de(base.Total);
    if (const auto desglose = Desglosar(base.Impuestos, total, formatoNumero))
      return Montos{total, desglose->second.Iva, desglose->second.Ieps};
    return Montos{total, de(base.Iva), de(base.Ieps)};
  };
  const Montos hasta = parte(antes.Devuelta + v.Cantidad);
  const Montos porParte = parte(antes.Devuelta);
  const Montos otras = parte(antes.Devuelta - antes.CantidadEnDevolucion);
  const Montos acreditado{r(otras.Total + antes.Total), r(otras.Iva + antes.Iva), r(otras.Ieps + antes.Ieps)};
  // Rows credited less by a price typed lower are not made up by the next;
  // otherwise what they were credited counts, so that a row deleted or
  // edited between parts leaves the line nothing short.
  const Montos& previo = antes.Rebajadas && porParte.Total > acreditado.Total ? porParte : acreditado;
  // A tax keeps the sign the line charged it with.
  const auto impuesto = [&](double cobrado, double hastaAqui, double previa) {
    const double x = r((hastaAqui - previa) * base.Proporcion);
    return cobrado >= 0 ? std::max(x, 0.0) : std::min(x, 0.0);
  };
  const double total = std::max(r((hasta.Total - previo.Total) * base.Proporcion), 0.0);
  v.Iva = total > 0 ? impuesto(base.Iva, hasta.Iva, previo.Iva) : 0;
  v.Ieps = total > 0 ? impuesto(base.Ieps, hasta.Ieps, previo.Ieps) : 0;
  v.Subtotal = r(total - v.Iva - v.Ieps);

  // Sent so that the price times the quantity less the discount is the subtotal.
  v.PrecioUnitario = base.PrecioUnitario;
  const double bruto = r(v.Cantidad * v.PrecioUnitario);
  if (bruto >= v.Subtotal || !(v.Cantidad > 0)) {
    v.Descuento = r(bruto - v.Subtotal);
  } else {
    v.PrecioUnitario = v.Subtotal / v.Cantidad;
    v.Descuento = 0;
  }
}

PartesAnteriores PartesEnDevolucion(const QList<RenglonDevolucion>& renglones, int idDetallePedido,
                                    int idProducto, int excluido) {
  PartesAnteriores partes;
  for (qsizetype i = 0; i < renglones.size(); ++i) {
    const RenglonDevolucion& renglon = renglones[i];
    if (i == excluido || renglon.IdDetallePedido != idDetallePedido || renglon.IdProducto != idProducto)
      continue;
    partes.CantidadEnDevolucion += renglon.Cantidad;
    partes.Total += renglon.Importe();
    partes.Iva += renglon.Iva;
    partes.Ieps += renglon.Ieps;
    partes.Rebajadas = partes.Rebajadas || renglon.Rebajado;
  }
  return partes;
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

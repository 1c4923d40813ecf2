// The sale's stock, cost and package rules: the layers and characteristics
// modal's offer and accept, the back office's stock check, the cost floor
// and the package expansion.
#include <QHash>
#include <cmath>

#include "core/Logs.h"
#include "sale/LNProductos.h"
#include "sale/RespuestasVenta.h"
#include "sale/Venta.h"

namespace zarvo {
namespace {

using Estado = ResultadoVenta::Estado;
using respuestas::Consulta;
using respuestas::Rechazo;
using respuestas::SinLectura;

const QString kSinExistencia = QStringLiteral("El producto no cuenta con existencia suficiente");

// Without a stock module nothing is kept by layers or characteristics and no
// code is a package.
class SinExistencias final : public ExistenciasVenta {
 public:
  // An empty optional rather than false, so that each caller applies its own default:
  // RevisarExistencia takes it as stock not checked, AbrirSeleccion as checked.
  std::optional<bool> ValidarExistencia() override { return std::nullopt; }
  std::optional<int> TipoCategoriaProducto(int) override { return std::nullopt; }
  QList<CapaProducto> CapasProducto(int) override { return {}; }
  QList<CaracteristicaProducto> CaracteristicasProducto(int) override { return {}; }
  double Existencia(OrigenExistencia, int) override { return 0; }
  void Descontar(OrigenExistencia, int, double) override {}
  void Aumentar(OrigenExistencia, int, double) override {}
  PaqueteVenta Paquete(const QString&, int) override { return {}; }
};

}  // namespace

ExistenciasVenta& Venta::Existencias() {
  static SinExistencias ninguna;
  return existencias_ ? *existencias_ : ninguna;
}

// The same product can sit on several lines with different units, so the sum is taken in the base
// unit. ValidarExistenciaDetalle excludes the row being edited, whose old quantity would otherwise
// count beside the new one; -1 excludes none.
double Venta::CantidadBaseEnVenta(int idProducto, int filaExcluida) const {
  double total = 0;
  for (int i = 0; i < detalle_.size(); ++i)
    if (i != filaExcluida && detalle_[i].IdProducto == idProducto) total += detalle_[i].CantidadBase();
  return total;
}

// There are three outcomes. A text means the product is refused; nullopt with pendientes untouched
// means it passes; nullopt with an entry appended means the answer is not known yet. A caller must
// therefore look at pendientes before it takes nullopt as a yes.
std::optional<QString> Venta::RevisarExistencia(const TProducto& producto, double cantidadBase,
                                                QList<ConsultaExistencia>& pendientes) {
  ExistenciasVenta& existencias = Existencias();
  // A category of another type than 1 sells without the back office's stock;
  // a product whose category is not found is asked about like type 1.
  const std::optional<int> tipo = existencias.TipoCategoriaProducto(producto.IdProducto);
  if (tipo && *tipo != 1) return std::nullopt;
  if (!existencias.ValidarExistencia().value_or(false)) return std::nullopt;
  // A verdict answers for one product at one exact quantity: enough stock for 5 does not settle 6,
  // which is asked about anew. The doubles are compared as they are, so a resumed operation has to
  // reach its total by the same arithmetic to find its answer.
  for (const VeredictoExistencia& v : veredictos_)
    if (v.IdProducto == producto.IdProducto && v.Cantidad == cantidadBase) {
      if (v.Suficiente) return std::nullopt;
      return v.Mensaje.isEmpty() ? kSinExistencia : v.Mensaje;
    }
  pendientes.append({producto.IdProducto, cantidadBase});
  return std::nullopt;
}

// Compares the discounted price with the cost plus its margin, both per sale unit and in the
// list's currency. With a cost of 100, a margin of 20, a factor of 12 and a rate of 20, the floor
// is 120 / 12 / 20 = 0.5; a price of 0.6 less 10 percent is 0.54 and passes. An equal price passes
// too.
bool Venta::CostoCubierto(const TProducto& producto, double precioUnidad, double factor, double tipoCambio) {
  const ReglasCosto reglas = catalogo_.LeerReglasCosto();
  if (!reglas.ValidarCosto) return true;
  const CostoProducto costo = catalogo_.Costo(producto.IdProducto);
  double precio = precioUnidad;
  // The discounts compound, each on what the previous one left: 100 with 10 and 5 percent gives 90
  // and then 85.5, not 85.
  for (const double porcentaje : {producto.DescuentoProducto, porcDescuentoCategoria_, porcDescuentoGlobal_})
    precio -= precio * porcentaje / 100;
  double minimo = costo.PrecioCosto;
  minimo += minimo * (reglas.PorMargenUtilidad ? costo.MargenUtilidad : reglas.MasPorcentaje) / 100;
  // The cost is per base unit in the base currency; the price per sale unit
  // in the list's currency.
  minimo /= factor > 0 ? factor : 1;
  return precio >= minimo / (tipoCambio > 0 ? tipoCambio : 1);
}

// Builds a line in the product's default sale unit, without judging stock or cost; those checks
// belong to the callers. PrepararLinea may still replace the unit, and AgregarPaquete and
// AceptarSeleccion add the package or the stock row it comes from.
LineaVenta Venta::LineaDeLista(const TProducto& producto, double cantidad, double tipoCambio) {
  const TUnidadProducto unidad = catalogo_.UnidadProducto(producto);
  LineaVenta linea;
  linea.IdProducto = producto.IdProducto;
  linea.Codigo = producto.NumeroProducto;
  linea.Descripcion = producto.Descripcion;
  linea.Cantidad = cantidad;
  linea.UsaUnidades = producto.UsaUnidades;
  // The factor is the number of sale units in one base unit. It is kept above zero because prices
  // and stock quantities are divided by it.
  linea.FactorConversion = producto.UsaUnidades && unidad.FactorConversion > 0 ? unidad.FactorConversion : 1;
  if (producto.UsaUnidades) {
    linea.ClaveUnidad = producto.ClaveUnidadVenta;
    linea.ClaveUnidadBase = producto.Unidad;
  }
  // The list price is per base unit: 120 with a factor of 12 is 10 per sale unit. It is rounded in
  // the list's currency first and only then converted to the sale's, so 10 at a rate of 20 in a
  // sale whose own rate is 1 becomes 200.
  linea.PrecioUnitarioOriginal =
      Redondear(ObtenerPrecioProductoPorListaDePrecio(producto, cliente_.ListaPrecios) /
                linea.FactorConversion) *
      tipoCambio / tipoCambioVenta_;
  linea.ValorTipoCambioPrecio = tipoCambio;
  linea.PorcentajeDescuento = producto.DescuentoProducto;
  linea.Ficha = FichaDeEntrada(producto);
  return linea;
}

// Fills linea for the caller to add; nothing is added here. The line may already be filled when a
// later check refuses, so it counts only if the result is Modificado.
ResultadoVenta Venta::PrepararLinea(const TProducto& producto, double cantidad, const QString& claveUnidad,
                                    LineaVenta& linea) {
  if (!Admisible(cantidad)) return respuestas::Rechazo(kCantidadFueraDeRango, true);
  double tipoCambio = 1;
  if (const auto solicitud = TipoCambioLista(tipoCambio)) return *solicitud;
  linea = LineaDeLista(producto, cantidad, tipoCambio);
  // Another unit than the default one was chosen, so factor and price are worked out again;
  // otherwise the line would carry the new unit with the old unit's price. A factor that is not
  // positive counts as 1.
  if (producto.UsaUnidades && !claveUnidad.isEmpty() && claveUnidad != linea.ClaveUnidad) {
    const double factor = catalogo_.FactorConversion(claveUnidad, producto.Unidad);
    linea.ClaveUnidad = claveUnidad;
    linea.FactorConversion = factor > 0 ? factor : 1;
    linea.PrecioUnitarioOriginal =
        Redondear(ObtenerPrecioProductoPorListaDePrecio(producto, cliente_.ListaPrecios) /
                  linea.FactorConversion) *
        tipoCambio / tipoCambioVenta_;
  }
  // The cost check takes the price in the list's currency and converts the cost itself. Passing
  // PrecioUnitarioOriginal, already converted to the sale's currency, would apply the rate twice.
  const double precioLista = Redondear(
      ObtenerPrecioProductoPorListaDePrecio(producto, cliente_.ListaPrecios) / linea.FactorConversion);
  if (!CostoCubierto(producto, precioLista, linea.FactorConversion, tipoCambio))
    return respuestas::Rechazo(QStringLiteral("El precio unitario del producto es menor a su costo!"), true);
  // Price and quantity can each be in range while their product is not.
  if (!Admisible(linea.PrecioUnitarioOriginal * cantidad))
    return respuestas::Rechazo(kImporteFueraDeRango, true);
  ResultadoVenta resultado;
  resultado.estado = ResultadoVenta::Estado::Modificado;
  return resultado;
}

// nullopt means there is nothing to choose: the product is not kept by layers or characteristics,
// or it has no rows of that kind. Rows that exist but cannot be offered lead to a refusal instead,
// so the product is not sold around its empty layers.
std::optional<ResultadoVenta> Venta::AbrirSeleccion(const TProducto& producto) {
  const bool capas = ControlPorCapas(producto.ControlExistencias);
  if (!capas && !ControlPorCaracteristicas(producto.ControlExistencias)) return std::nullopt;
  ExistenciasVenta& existencias = Existencias();
  SeleccionExistencias seleccion;
  seleccion.Producto = producto;
  if (producto.UsaUnidades) {
    const TUnidadProducto unidad = catalogo_.UnidadProducto(producto);
    if (unidad.FactorConversion > 0) seleccion.Factor = unidad.FactorConversion;
    seleccion.DescripcionUnidad = unidad.UnidadVenta.Descripcion.isEmpty() ? unidad.UnidadVenta.ClaveUnidad
                                                                           : unidad.UnidadVenta.Descripcion;
  }
  if (capas) {
    const QList<CapaProducto> filas = existencias.CapasProducto(producto.IdProducto);
    if (filas.isEmpty()) return std::nullopt;
    seleccion.Origen = OrigenExistencia::Capa;
    // A layer is offered above half a unit of stock (rounded half to even).
    for (const CapaProducto& c : filas)
      if (c.Existencia && std::nearbyint(*c.Existencia) > 0) seleccion.Capas.append(c);
    // The kind of the last layer read decides the columns: a product's layers are of one kind.
    const CapaProducto& ultima = filas.last();
    // Judged on the rows read, not on those offered, so the columns stay the same when the last
    // layer has no stock.
    seleccion.Series =
        !ultima.NumeroSerie.isEmpty() && ultima.NumeroLote.isEmpty() && ultima.NumeroPedimento.isEmpty();
  } else {
    const QList<CaracteristicaProducto> filas = existencias.CaracteristicasProducto(producto.IdProducto);
    if (filas.isEmpty()) return std::nullopt;
    seleccion.Origen = OrigenExistencia::Caracteristica;
    // Offered without a stock row only while stock is not checked; a missing setting checks it.
    const bool validar = existencias.ValidarExistencia().value_or(true);
    for (const CaracteristicaProducto& c : filas)
      if (!validar || c.Existencia) seleccion.Caracteristicas.append(c);
  }
  if (seleccion.Filas() == 0)
    return Rechazo(QStringLiteral("El producto no se puede surtir por falta de Existencia."), true);
  ResultadoVenta resultado;
  resultado.estado = Estado::SeleccionarExistencias;
  resultado.Seleccion = seleccion;
  return resultado;
}

// Quantities are matched to the offered rows by position, and a missing tail counts as not taken.
// Stock is kept in the base unit and typed in the sale unit: 2 in stock with a factor of 12 allows
// 24, and 25 is too much. Layers are compared whatever the setting says, characteristics only
// while stock is checked.
bool Venta::SeleccionSinExistencia(const SeleccionExistencias& seleccion, const QList<double>& cantidades) {
  const bool capas = seleccion.Origen == OrigenExistencia::Capa;
  const double factor = seleccion.Factor > 0 ? seleccion.Factor : 1;
  const bool validarCaracteristicas = !capas && Existencias().ValidarExistencia().value_or(false);
  for (int i = 0; i < seleccion.Filas() && i < cantidades.size(); ++i) {
    const double cantidad = Redondear(cantidades[i]);
    if (!(cantidad > 0)) continue;
    if (capas) {
      const CapaProducto& c = seleccion.Capas[i];
      // A series row shows its stock as stored; the others in the sale unit.
      const double mostrada = c.Existencia.value_or(0) * (seleccion.Series ? 1 : factor);
      if (cantidad > mostrada) return true;
    } else {
      const CaracteristicaProducto& c = seleccion.Caracteristicas[i];
      if (validarCaracteristicas && cantidad > c.Existencia.value_or(0) * factor) return true;
    }
  }
  return false;
}

// Turns the quantities typed in the modal into sale lines, one per row taken. Input errors keep
// the modal open; then come exchange rates, cost, taking the stock and adding the lines. Stock is
// taken only when everything that can be checked beforehand has passed, and goes back if the lines
// are refused.
ResultadoVenta Venta::AceptarSeleccion(const SeleccionExistencias& seleccion,
                                       const QList<double>& cantidades) try {
  // Hands the same selection back with the message, so the modal can stay open on the rows it
  // already shows.
  const auto quedarse = [&seleccion](const QString& mensaje) {
    ResultadoVenta resultado;
    resultado.estado = Estado::SeleccionarExistencias;
    resultado.Seleccion = seleccion;
    resultado.Mensaje = mensaje;
    resultado.EnCuadroMensaje = true;
    return resultado;
  };
  const bool capas = seleccion.Origen == OrigenExistencia::Capa;
  ExistenciasVenta& existencias = Existencias();

  struct Tomada {
    int id = 0;
    double cantidad = 0;
    QString texto;
  };
  QList<Tomada> tomadas;
  // All quantities are checked for range before one is rounded or compared with stock.
  for (int i = 0; i < seleccion.Filas() && i < cantidades.size(); ++i)
    if (!Admisible(cantidades[i])) return quedarse(kCantidadFueraDeRango);
  if (SeleccionSinExistencia(seleccion, cantidades)) return quedarse(kSeleccionSinExistencia);
  for (int i = 0; i < seleccion.Filas() && i < cantidades.size(); ++i) {
    const double cantidad = Redondear(cantidades[i]);
    if (!(cantidad > 0)) continue;
    if (capas) {
      const CapaProducto& c = seleccion.Capas[i];
      tomadas.append({c.IdProductoCapa, cantidad, TextoCapa(c, seleccion.Series)});
    } else {
      const CaracteristicaProducto& c = seleccion.Caracteristicas[i];
      tomadas.append({c.IdProductoCaracteristica, cantidad, TextoCaracteristica(c)});
    }
  }
  if (tomadas.isEmpty())
    return quedarse(capas && seleccion.Series
                        ? QStringLiteral("Seleccione al menos un registro del grid.")
                        : QStringLiteral("La cantidad a registrar debe ser mayor a 0."));

  double tipoCambio = 1;
  // Asked before stock is taken, so leaving here for a missing rate has nothing to give back.
  if (const auto solicitud = TipoCambioLista(tipoCambio)) return *solicitud;
  if (const auto solicitud = ValidarTipoCambioVenta()) return *solicitud;

  DetalleVenta lineas;
  for (const Tomada& t : tomadas) {
    // Each row becomes a line of its own, tied to its layer or characteristic by the one id set
    // below. MoverDiferencia and DevolverExistencia later tell by the id that is not zero which
    // stock to move.
    LineaVenta linea = LineaDeLista(seleccion.Producto, t.cantidad, tipoCambio);
    (capas ? linea.IdProdCapa : linea.IdProdCaracteristica) = t.id;
    linea.Observaciones = t.texto;
    const double precioLista =
        Redondear(ObtenerPrecioProductoPorListaDePrecio(seleccion.Producto, cliente_.ListaPrecios) /
                  linea.FactorConversion);
    if (!CostoCubierto(seleccion.Producto, precioLista, linea.FactorConversion, tipoCambio))
      return Rechazo(QStringLiteral("El precio unitario del producto es menor a su costo!"), true);
    lineas.append(std::move(linea));
  }

  // Every row's stock first, in the base unit; what was taken goes back when
  // a take or a line fails, so a row is never sold twice nor lost.
  QList<const LineaVenta*> descontadas;
  // The pointers lead into lineas, which must not grow or be moved from while they are held. Each
  // return has its own try, so one that fails is logged and the rest still go back.
  const auto devolver = [&] {
    for (const LineaVenta* linea : descontadas) {
      try {
        DevolverExistencia(*linea, linea->Cantidad);
      } catch (const std::exception& e) {
        EscribirLogExcepciones(
            QStringLiteral("Error al devolver la existencia de una selección rechazada: ") +
            QString::fromUtf8(e.what()));
      }
    }
  };
  try {
    for (const LineaVenta& linea : lineas) {
      // Stock moves in the base unit: 24 sale units with a factor of 12 take 2.
      existencias.Descontar(seleccion.Origen, capas ? linea.IdProdCapa : linea.IdProdCaracteristica,
                            linea.Cantidad / linea.FactorConversion);
      // Noted only after the take succeeded; a take that threw is not given back.
      descontadas.append(&linea);
    }
  } catch (const std::exception& e) {
    devolver();
    return Rechazo(
        QStringLiteral("Error al descontar la existencia del producto: ") + QString::fromUtf8(e.what()),
        true);
  }

  // A copy: the stock to give back is named by the lines kept here.
  const ResultadoVenta ultimo = AgregarLineasJuntas(lineas, {});
  if (!ultimo.Aceptado()) devolver();
  return ultimo;
} catch (const LecturaFallida& e) {
  // Read before any stock is taken; the lines refuse on their own.
  return SinLectura(e);
}

// Adds all the lines or none. With an empty list it returns sinLineas, which lets AgregarPaquete
// report success for a package with nothing available; AceptarSeleccion never comes here without
// lines.
ResultadoVenta Venta::AgregarLineasJuntas(DetalleVenta lineas, ResultadoVenta sinLineas) {
  // Brought up to date before the snapshot: taking the lines back keeps it.
  if (auto negado = DetalleAlDia()) return *negado;
  const DetalleVenta detalleAntes = detalle_;
  const EstadoPromociones promocionesAntes = promociones_;
  const QString estatusAntes = estatus_;
  ResultadoVenta ultimo = std::move(sinLineas);
  bool cambiado = false;
  for (LineaVenta& linea : lineas) {
    ResultadoVenta agregado = AgregarLinea(std::move(linea));
    if (!agregado.Aceptado()) {
      // Before the first accepted line there is nothing to take back. Afterwards detail,
      // promotions and status return together, since adding lines may have changed all three, and
      // the signal tells listeners to show the restored detail.
      if (cambiado) {
        detalle_ = detalleAntes;
        promociones_ = promocionesAntes;
        estatus_ = estatusAntes;
        emit DetalleCambiado();
      }
      return agregado;
    }
    cambiado = true;
    ultimo = std::move(agregado);
  }
  return ultimo;
}

// nullopt means the code is not a package and the caller goes on with it as something else. The
// whole package is walked before anything is added, so all open stock questions go out in one
// query and a resumed call starts from an unchanged sale.
std::optional<ResultadoVenta> Venta::AgregarPaquete(const PaqueteVenta& paquete, int veces,
                                                    std::function<ResultadoVenta()> reanudar) {
  if (paquete.IdPaqueteServidor <= 0 || paquete.Detalle.isEmpty()) return std::nullopt;
  double tipoCambio = 1;
  if (const auto solicitud = TipoCambioLista(tipoCambio)) return *solicitud;

  int faltantes = 0;
  QList<ConsultaExistencia> pendientes;
  QHash<int, double> agregado;  // base quantity this package adds per product so far
  DetalleVenta lineas;
  for (int vez = 0; vez < veces; ++vez) {
    for (const DetallePaquete& d : paquete.Detalle) {
      // The detail's product id; its number only when the id is missing.
      const TProducto producto = d.IdProducto > 0 ? catalogo_.ProductoPorIdProducto(d.IdProducto)
                                                  : catalogo_.ProductoPorNumero(d.NumeroProducto);
      // Counted per repetition: one missing product in a package added 3 times gives 3 in the
      // notice.
      if (producto.IdProducto < 1 || d.Cantidad <= 0) {
        ++faltantes;
        continue;
      }
      LineaVenta linea = LineaDeLista(producto, d.Cantidad, tipoCambio);
      linea.IdPaquete = paquete.IdPaqueteServidor;
      // Lines not yet in the sale have to count too. With 2 in the sale and a package of 1 added
      // twice, the first pass asks for 3 and the second for 4; without agregado both would ask for
      // 3.
      const double total = CantidadBaseEnVenta(producto.IdProducto, -1) +
                           agregado.value(producto.IdProducto) + linea.CantidadBase();
      // A product refused for stock or cost is as unavailable as a missing one.
      if (RevisarExistencia(producto, total, pendientes) ||
          !CostoCubierto(producto,
                         Redondear(ObtenerPrecioProductoPorListaDePrecio(producto, cliente_.ListaPrecios) /
                                   linea.FactorConversion),
                         linea.FactorConversion, tipoCambio)) {
        ++faltantes;
        continue;
      }
      // Only products that go in are counted, so a refused one does not use up stock for the next
      // repetition.
      agregado[producto.IdProducto] += linea.CantidadBase();
      lineas.append(linea);
    }
  }
  if (!pendientes.isEmpty()) return Consulta(pendientes, std::move(reanudar));

  // A package whose products are all unavailable is still accepted, with the notice and no lines.
  ResultadoVenta vacio;
  vacio.estado = Estado::Modificado;
  ResultadoVenta resultado = AgregarLineasJuntas(std::move(lineas), std::move(vacio));
  if (!resultado.Aceptado()) return resultado;
  if (faltantes > 0)
    resultado.Aviso = QString::number(faltantes) + QStringLiteral(" productos no se encuentran disponibles");
  return resultado;
}

// Judges a new quantity for one row before it is applied; nullopt lets it through. Rows tied to a
// layer or characteristic have already taken their stock, so they are measured by the increase,
// other rows by the product's whole total in the sale. texto and derechos serve only to repeat the
// edit after a query.
std::optional<ResultadoVenta> Venta::ValidarExistenciaDetalle(int fila, double cantidad, const QString& texto,
                                                              const DerechosEdicion& derechos) {
  const LineaVenta& linea = detalle_[fila];
  const double factor = linea.FactorConversion > 0 ? linea.FactorConversion : 1;
  const bool capa = linea.IdProdCapa != 0;
  if (capa || linea.IdProdCaracteristica != 0) {
    // A reduction always passes; an increase needs only the difference.
    if (cantidad <= linea.Cantidad) return std::nullopt;
    ExistenciasVenta& existencias = Existencias();
    if (!capa && !existencias.ValidarExistencia().value_or(false)) return std::nullopt;
    // With a factor of 12 and 1 base unit left, 12 more can be sold: going from 12 to 20 asks for
    // 8 and passes, going to 30 asks for 18 and is refused.
    const double disponible =
        existencias.Existencia(capa ? OrigenExistencia::Capa : OrigenExistencia::Caracteristica,
                               capa ? linea.IdProdCapa : linea.IdProdCaracteristica) *
        factor;
    if (cantidad - linea.Cantidad > disponible) return Rechazo(kSinExistencia, true);
    return std::nullopt;
  }
  // RevisarExistencia reads only the id, so the product is not fetched from the catalogue.
  TProducto producto;
  producto.IdProducto = linea.IdProducto;
  QList<ConsultaExistencia> pendientes;
  // If other lines hold 3 base units and this one is set to 24 with a factor of 12, the total
  // asked about is 3 + 2 = 5.
  const double total = CantidadBaseEnVenta(linea.IdProducto, fila) + cantidad / factor;
  if (RevisarExistencia(producto, total, pendientes)) return Rechazo(kSinExistencia, true);
  if (!pendientes.isEmpty())
    return Consulta(pendientes,
                    [this, fila, texto, derechos] { return EditarCantidad(fila, texto, derechos); });
  return std::nullopt;
}

// Brings the stock in line with an edited quantity; antes must be the line as it was before the
// edit. With a factor of 12, going from 12 to 30 takes 1.5 base units and going back returns them.
// Lines without a layer or characteristic move nothing.
void Venta::MoverDiferencia(const LineaVenta& antes, double cantidad) {
  if (cantidad > antes.Cantidad) {
    const double factor = antes.FactorConversion > 0 ? antes.FactorConversion : 1;
    if (antes.IdProdCapa != 0)
      Existencias().Descontar(OrigenExistencia::Capa, antes.IdProdCapa, (cantidad - antes.Cantidad) / factor);
    else if (antes.IdProdCaracteristica != 0)
      Existencias().Descontar(OrigenExistencia::Caracteristica, antes.IdProdCaracteristica,
                              (cantidad - antes.Cantidad) / factor);
  } else if (cantidad < antes.Cantidad) {
    DevolverExistencia(antes, antes.Cantidad - cantidad);
  }
}

// cantidad is in the line's sale unit and may be the whole line or just a difference. Errors pass
// on to the caller.
void Venta::DevolverExistencia(const LineaVenta& linea, double cantidad) {
  const double factor = linea.FactorConversion > 0 ? linea.FactorConversion : 1;
  if (linea.IdProdCapa != 0)
    Existencias().Aumentar(OrigenExistencia::Capa, linea.IdProdCapa, cantidad / factor);
  else if (linea.IdProdCaracteristica != 0)
    Existencias().Aumentar(OrigenExistencia::Caracteristica, linea.IdProdCaracteristica, cantidad / factor);
}

}  // namespace zarvo

/*
 * Keeps one sale in progress: its customer, currency, rates, discounts, promotions and lines.
 * Entries by code, by hand or by editing a cell are checked first, then applied to a copy of the
 * ticket, which is priced line by line and replaces the real one once it is accepted;
 * DetalleCambiado tells the screen. What stops an entry (a refusal, a missing exchange rate, a
 * stock question) travels back in a ResultadoVenta, and the caller repeats or resumes the entry.
 * The customer and the sale's currency have to be set before lines go in, because prices, taxes
 * and promotions are worked out from them.
 */
#include "sale/Venta.h"

#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/formats/ImporteConLetra.h"
#include "core/formats/Mascaras.h"
#include "core/formats/Textos.h"
#include "core/modules/LNUtilerias.h"
#include "payment/LNMonedas.h"
#include "sale/Bascula.h"
#include "sale/ImpuestosVenta.h"
#include "sale/LNProductos.h"
#include "sale/RespuestasVenta.h"

namespace zarvo {
namespace {

// LineaIgual compares discounts through this text too, so 10.001 and 10.004 both read 10.00 and
// count as the same discount.
const QString kMascaraPorcentaje = QStringLiteral("###0.00");

using Estado = ResultadoVenta::Estado;
using respuestas::Consulta;
using respuestas::Rechazo;
using respuestas::SinLectura;

// A percentage applies when its "###0.00" text is above 0.
bool PorcentajeAplica(double porcentaje) { return RedondearConMascara(porcentaje, kMascaraPorcentaje) > 0; }

// A typed amount: "$", "," and blanks go; nullopt when what is left is no number.
std::optional<double> LeerNumero(QString texto) {
  // Commas go wherever they stand: "$1,234.50" gives 1234.5, but "1,5" gives 15. A caller that
  // can't accept that has to test the text first, as EstablecerDescuentoGlobal does.
  texto.remove(QLatin1Char('$')).remove(QLatin1Char(',')).remove(QLatin1Char(' '));
  bool ok = false;
  const double valor = texto.toDouble(&ok);
  if (!ok || !std::isfinite(valor)) return std::nullopt;
  return valor;
}

const QString kListaModificada = QStringLiteral("Se modificó la lista de precios para el cliente");

// Adds the quantities as the lines show them, with no conversion between units. Gives 0 for a
// product that is not on the ticket.
double CantidadEnTicket(const DetalleVenta& ticket, int idProducto) {
  double cantidad = 0;
  for (const LineaVenta& linea : ticket)
    if (linea.IdProducto == idProducto) cantidad += linea.Cantidad;
  return cantidad;
}

}  // namespace

// What a line's taxes were computed from: its amounts, its product's row and
// taxes (the ficha and the two fields of the row they read), the customer's
// choice to break them out and the mask. A quota's rate is never kept.
struct ImpuestosMemorizados {
  LineaImpuestos Datos;
  Ficha FichaUsada;
  // Whether the row read was a real product (id above 0); a row that appears or vanishes makes the
  // stored result useless.
  bool ExisteProducto = false;
  double CantidadFiscal = 0;
  bool DesglosarImpuestos = false;
  bool ClienteDesglosa = false;
  QString FormatoNumero;
  ImpuestosCalculados Calculo;

  // The ficha is compared by identity, so lines read again from the store miss and are computed
  // anew. The row inside a shared ficha can still be replaced by FichaDeEntrada, which is why its
  // fields are compared as well. Amounts must match exactly, since a near match could give another
  // rounding.
  bool Vale(const LineaImpuestos& datos, const Ficha& ficha, bool clienteDesglosa,
            const QString& formatoNumero) const {
    const std::optional<TProducto>& producto = ficha->Producto;
    return ficha == FichaUsada && producto && (producto->IdProducto > 0) == ExisteProducto &&
           producto->CantidadFiscal == CantidadFiscal && producto->DesglosarImpuestos == DesglosarImpuestos &&
           datos.IdProducto == Datos.IdProducto && datos.Cantidad == Datos.Cantidad &&
           datos.FactorConversion == Datos.FactorConversion && datos.PrecioUnitario == Datos.PrecioUnitario &&
           datos.Importe == Datos.Importe && clienteDesglosa == ClienteDesglosa &&
           formatoNumero == FormatoNumero;
  }
};

// NuevaVenta sets the base currency and a rate of 1 before anyone uses the sale; later divisions
// by the sale's rate count on that. The signals it emits here reach no one, as nothing can be
// connected yet.
Venta::Venta(CatalogoVenta& catalogo, TiposCambioVenta& tiposCambio, const ContextoCaja& caja,
             QObject* parent)
    : QObject(parent), catalogo_(catalogo), tiposCambio_(tiposCambio), caja_(caja), reloj_([] {
        return QDateTime::currentDateTime();
      }) {
  NuevaVenta();
}

void Venta::EstablecerReloj(std::function<QDateTime()> reloj) { reloj_ = std::move(reloj); }

// With a null pointer the sale works without promotions: EvaluarLinea answers with an empty
// evaluation. The catalogue is kept by pointer and has to stay alive while the sale may price
// lines.
void Venta::EstablecerCatalogoPromociones(CatalogoPromociones* promociones) {
  catalogoPromociones_ = promociones;
}

// Used after each step of a line's arithmetic, so that the next step starts from the figure the
// mask can show and not from hidden decimals.
double Venta::Redondear(double valor) const { return RedondearConMascara(valor, caja_.FormatoNumero); }

bool Venta::Admisible(double valor) const { return CapturableConMascara(valor, caja_.FormatoNumero); }

// The currency and its rate are reset before the lines are cleared, because LimpiarLineas copies
// the sale's rate as the rate of the now empty ticket.
void Venta::NuevaVenta() {
  cliente_ = {};
  clienteDesglosa_ = false;
  monedaListaPrecio_ = {};
  descuentoCategoria_.reset();
  porcDescuentoCategoria_ = 0;
  idMonedaVenta_ = caja_.IdMonedaEmpresa;
  claveMonedaVenta_ = caja_.ClaveMonedaEmpresa;
  descripcionMonedaVenta_ = caja_.DescripcionMonedaEmpresa;
  tipoCambioVenta_ = 1;
  idTipoCambioVenta_ = 0;
  LimpiarLineas();
}

void Venta::LimpiarLineas() {
  // Sent while the lines are still there, so a listener can read them before they go.
  emit Vaciando();
  // Lines of a stored sale are dropped without returning stock; just those of a sale in progress
  // give theirs back.
  if (!lineasGuardadas_) {
    // Each line leaves once its stock is back, so a failure halfway gives
    // nothing back twice.
    const auto aviso = qScopeGuard([this] { emit DetalleCambiado(); });
    while (!detalle_.isEmpty()) {
      DevolverExistencia(detalle_.first(), detalle_.first().Cantidad);
      detalle_.removeFirst();
    }
  }
  lineasGuardadas_ = false;
  porcDescuentoGlobal_ = 0;
  estatus_ = kEstatusNoAplica;
  detalle_.clear();
  tipoCambioDetalle_ = tipoCambioVenta_;
  // Forgotten so that the next first line records the catalogue version it was read from; an old
  // version would make the new ticket look late at once.
  versionCatalogo_.reset();
  promociones_ = {};
  emit DetalleCambiado();
}

// The earlier ticket is cleared first, which returns its stock and resets lineasGuardadas_. The
// flag has to be raised after that: raised before, LimpiarLineas would drop those lines without
// giving their stock back. The prices are shown as stored, with no recalculation.
void Venta::MostrarVentaGuardada(DetalleVenta lineas, const QString& estatus, double porcDescuentoGlobal) {
  LimpiarLineas();
  // Stored at the sale's rate the stored sale put back.
  detalle_ = std::move(lineas);
  tipoCambioDetalle_ = tipoCambioVenta_;
  porcDescuentoGlobal_ = porcDescuentoGlobal;
  lineasGuardadas_ = true;
  estatus_ = estatus;
  emit DetalleCambiado();
}

// Decides which fixed prices really came from the list, so that they can follow it again. A line
// that knows whether its price was typed is settled by that; for the others the list price is
// worked out as it would have been for the line and compared.
void Venta::SoltarPreciosDeLista(DetalleVenta& lineas, double tipoCambioLineas) const {
  for (LineaVenta& linea : lineas) {
    if (!linea.PrecioFijo) continue;
    if (linea.PrecioTecleado) {
      if (!*linea.PrecioTecleado) linea.PrecioFijo = false;
      continue;
    }
    const TProducto producto = catalogo_.ProductoPorIdProducto(linea.IdProducto);
    const double precio = ObtenerPrecioProductoPorListaDePrecio(producto, cliente_.ListaPrecios);
    // Nothing to compare with: the price stays fixed and its origin stays unknown, so a later call
    // can still decide.
    if (producto.IdProducto <= 0 || precio == 0) continue;
    const double unitario = Redondear(precio / (linea.FactorConversion > 0 ? linea.FactorConversion : 1));
    // Uses the rates the line was priced with, not today's; otherwise a moved rate would make a
    // list price look typed. A list price of 120 with factor 12 is 10; with a list rate of 20 and
    // lines priced at a rate of 10 it becomes 20, and a line at 20.00 is taken as a list price.
    const bool deLista = Redondear(unitario * linea.ValorTipoCambioPrecio / tipoCambioLineas) ==
                         Redondear(linea.PrecioUnitarioOriginal);
    linea.PrecioFijo = !deLista;
    linea.PrecioTecleado = !deLista;
  }
}

// Brings a ticket put back on screen up to date. Prices from the list are released first, since
// the later steps skip fixed ones; then rates are followed, then today's list prices are compared
// with those of the lines. The first difference re-prices the whole ticket, and if there is none
// just the taxes are rebuilt.
ResultadoVenta Venta::RetomarPreciosDeLista() try {
  // A price not typed by hand follows the list from now on.
  SoltarPreciosDeLista(detalle_, tipoCambioDetalle_);
  if (auto negado = SeguirTipoCambioHoy()) return *negado;
  // No rate moved, yet a list's price may have since the sale was held.
  ListaEnVigor lista;
  lista.Lista = cliente_.ListaPrecios;
  if (std::any_of(detalle_.cbegin(), detalle_.cend(), [](const LineaVenta& l) { return !l.PrecioFijo; }))
    if (const auto solicitud = TipoCambioLista(lista.TipoCambio)) return *solicitud;
  for (const LineaVenta& linea : std::as_const(detalle_)) {
    if (linea.PrecioFijo) continue;
    LineaVenta hoy = linea;
    // Worked out on a copy, as this is a comparison; Recalcular does the real change for all lines
    // together.
    PrecioDeLista(hoy, catalogo_.ProductoPorIdProducto(linea.IdProducto), lista);
    if (Redondear(hoy.PrecioUnitarioOriginal) != Redondear(linea.PrecioUnitarioOriginal))
      return Recalcular(detalle_);
  }
  // Nothing to price again, but the store keeps no line's tax breakdown: it
  // is worked out from the stored price and subtotal, which stay as they are.
  DetalleVenta detalle = detalle_;
  // Done on a copy so that a refusal at any line leaves the ticket as it was. The stored price is
  // passed as it is, without the step of CalcularLinea that puts included taxes into it.
  for (LineaVenta& linea : detalle) {
    std::optional<ImpuestosCalculados> impuestos;
    if (auto negado = ImpuestosDe(linea, FichaDe(linea), linea.PrecioUnitario, linea.SubTotal, impuestos))
      return *negado;
    linea.Impuestos = impuestos->Impuestos;
    linea.Importe = Redondear(linea.SubTotal + impuestos->Impuestos);
    linea.ImpuestosLinea = impuestos->Desglose;
    linea.ImpuestosAplicados = impuestos->Aplicados;
  }
  if (auto negado = RevisarTotal(detalle)) return *negado;
  detalle_ = std::move(detalle);
  emit DetalleCambiado();
  ResultadoVenta resultado;
  resultado.estado = Estado::Modificado;
  return resultado;
} catch (const LecturaFallida& e) {
  return SinLectura(e);
}

// The new rate is set before DetalleAlDia is asked, because that method finds late lines by
// comparing the rate they were priced at with the sale's. If they priced at 18 and today's rate is
// 19, they are recalculated at 19.
std::optional<ResultadoVenta> Venta::SeguirTipoCambioHoy() {
  const std::optional<double> hoy = TipoCambioHoy(claveMonedaVenta_);
  if (!hoy) return SolicitudTipoCambioVenta();
  // The rate moves only with the lines: a refused recalculation leaves both.
  const double anterior = tipoCambioVenta_;
  tipoCambioVenta_ = *hoy;
  std::optional<ResultadoVenta> negado = DetalleAlDia();
  if (negado) tipoCambioVenta_ = anterior;
  return negado;
}

// Tells through `atrasado` whether the lines need new prices: another sale rate, a newer catalogue
// or another rate of the price list. The last may need a read, so it is tried when the first two
// agree and some line follows the list. A returned result means the list has no rate today and the
// question could not be settled.
std::optional<ResultadoVenta> Venta::Atrasado(const DetalleVenta& lineas, double tipoCambioLineas,
                                              bool& atrasado) {
  const auto deLista = [](const LineaVenta& l) { return !l.PrecioFijo; };
  atrasado = tipoCambioLineas != tipoCambioVenta_ ||
             (versionCatalogo_ && catalogo_.VersionCatalogo() != *versionCatalogo_);
  if (!atrasado && std::any_of(lineas.cbegin(), lineas.cend(), deLista)) {
    double tipoLista = 1;
    if (auto solicitud = TipoCambioLista(tipoLista)) return solicitud;
    atrasado = std::any_of(lineas.cbegin(), lineas.cend(), [&](const LineaVenta& l) {
      return deLista(l) && l.ValorTipoCambioPrecio != tipoLista;
    });
  }
  return std::nullopt;
}

// An empty ticket has nothing to re-price and just takes the sale's rate. Otherwise Recalcular
// runs when the lines are late; nullopt means they can be used as they stand.
std::optional<ResultadoVenta> Venta::DetalleAlDia() {
  if (detalle_.isEmpty()) {
    tipoCambioDetalle_ = tipoCambioVenta_;
    return std::nullopt;
  }
  bool atrasado = false;
  if (auto solicitud = Atrasado(detalle_, tipoCambioDetalle_, atrasado)) return solicitud;
  if (!atrasado) return std::nullopt;
  ResultadoVenta resultado = Recalcular(detalle_);
  if (resultado.Aceptado()) return std::nullopt;
  return resultado;
}

// The same check for lines outside the ticket, changed in the caller's own list. They are taken as
// priced at the sale's current rate, so a newer catalogue or a moved list rate is what makes them
// late. On false the reason goes to `motivo`.
bool Venta::DetalleAlDia(DetalleVenta& lineas, EstadoPromociones& estado, ResultadoVenta* motivo) try {
  if (lineas.isEmpty()) return true;
  bool atrasado = false;
  if (!Calculado(Atrasado(lineas, tipoCambioVenta_, atrasado), motivo)) return false;
  return !atrasado || CalcularDetalle(lineas, estado, motivo);
} catch (const LecturaFallida& e) {
  return Calculado(SinLectura(e), motivo);
}

// A row that does not exist is ignored. The ids change no price, so no signal is sent.
void Venta::AsignarIdDetalleLocal(int fila, int idDetalleLocal, int idPedido) {
  if (fila < 0 || fila >= detalle_.size()) return;
  detalle_[fila].IdDetalleLocal = idDetalleLocal;
  detalle_[fila].IdPedido = idPedido;
}

// A list outside 1 to 10 falls back to list 1. The lines already on the ticket keep their prices
// until a recalculation such as ActualizarPreciosListaCliente.
void Venta::EstablecerCliente(const ClienteVenta& cliente) {
  cliente_ = cliente;
  if (cliente_.ListaPrecios < 1 || cliente_.ListaPrecios > 10) cliente_.ListaPrecios = 1;
  monedaListaPrecio_ = ObtenerMonedaPorListaDePrecio(caja_.EmpresaExtraActual, cliente_.ListaPrecios);
  try {
    // Without a customer the answer is no, and the catalogue is not asked.
    clienteDesglosa_ = cliente_.IdCliente > 0 && catalogo_.ClienteDesglosaImpuestos(cliente_.IdCliente);
  } catch (const LecturaFallida&) {
    // Unknown, never "no": it is read again when a line is priced, which
    // refuses while it cannot be read.
    clienteDesglosa_.reset();
  }
}

// Fills in the answer EstablecerCliente could not read. A new failure passes to the caller as
// LecturaFallida, so no line is taxed on a guess.
bool Venta::ClienteDesglosa() {
  if (!clienteDesglosa_) clienteDesglosa_ = catalogo_.ClienteDesglosaImpuestos(cliente_.IdCliente);
  return *clienteDesglosa_;
}

// Rounding through the text makes the discount applied the one shown: 33.333 is used as 33.33.
// Without a value the category gives no discount.
void Venta::EstablecerDescuentoCategoriaPrecio(std::optional<double> porcentaje) {
  descuentoCategoria_ = porcentaje;
  // The discount is what its two-decimal text says.
  porcDescuentoCategoria_ = porcentaje ? FormatearNumero(*porcentaje, kMascaraPorcentaje).toDouble() : 0;
}

QString Venta::TextoDescuentoCategoriaPrecio() const {
  return FormatearNumero(descuentoCategoria_.value_or(0), kMascaraPorcentaje);
}

// The base currency, or no currency key, is worth 1 with no read. A rate of zero or below counts
// as missing, because prices are divided by it.
std::optional<double> Venta::TipoCambioHoy(const QString& clave) {
  if (clave.isEmpty() || clave == caja_.ClaveMonedaEmpresa) return 1.0;
  const std::optional<double> valor = tiposCambio_.ValorTipoCambioHoy(clave);
  if (!valor || *valor <= 0) return std::nullopt;
  return valor;
}

// Builds the request and changes nothing in the sale. Its context tells the caller that the sale's
// currency lacks the rate; TipoCambioLista sends another one for the price list's currency.
ResultadoVenta Venta::SolicitudTipoCambioVenta() const {
  ResultadoVenta resultado;
  resultado.estado = Estado::SolicitarTipoCambio;
  resultado.ContextoTipoCambio = kContextoTipoCambioCliente;
  resultado.MonedaTipoCambio.IdMoneda = idMonedaVenta_;
  resultado.MonedaTipoCambio.Clave = claveMonedaVenta_;
  resultado.MonedaTipoCambio.DescripcionPlural = descripcionMonedaVenta_;
  return resultado;
}

// A currency without an id, or the company's own, means the base currency at a rate of 1. For
// another one the rate is read, then the currency switches, then the rate is stored. The lines are
// not re-priced here.
ResultadoVenta Venta::EstablecerMonedaVenta(const TMoneda& moneda) {
  if (moneda.IdMoneda <= 0 || moneda.IdMoneda == caja_.IdMonedaEmpresa) {
    idMonedaVenta_ = moneda.IdMoneda > 0 ? moneda.IdMoneda : caja_.IdMonedaEmpresa;
    claveMonedaVenta_ = caja_.ClaveMonedaEmpresa;
    descripcionMonedaVenta_ = caja_.DescripcionMonedaEmpresa;
    tipoCambioVenta_ = 1;
    idTipoCambioVenta_ = 0;
    ResultadoVenta resultado;
    resultado.estado = Estado::Modificado;
    return resultado;
  }
  TResultadoTipoCambio tipo;
  try {
    tipo = tiposCambio_.TipoCambioHoy(moneda);
  } catch (const LecturaFallida& e) {
    // Read before anything switches: a rate edit must never land on the
    // row of a currency the sale no longer has.
    return SinLectura(e);
  }
  idMonedaVenta_ = moneda.IdMoneda;
  claveMonedaVenta_ = moneda.Clave;
  descripcionMonedaVenta_ = moneda.DescripcionPlural;
  // The currency has already switched when the request goes out; AceptarTipoCambioVenta completes
  // the change with the rate obtained.
  if (!tipo.Vigente || tipo.Valor <= 0) return SolicitudTipoCambioVenta();
  AceptarTipoCambioVenta(tipo.IdTipoCambio, tipo.Valor);
  ResultadoVenta resultado;
  resultado.estado = Estado::Modificado;
  return resultado;
}

// Stores the rate and no more. CambiarTipoCambioVenta is the one that also re-prices the lines.
void Venta::AceptarTipoCambioVenta(int idTipoCambio, double valor) {
  idTipoCambioVenta_ = idTipoCambio;
  tipoCambioVenta_ = valor;
}

std::optional<ResultadoVenta> Venta::ValidarTipoCambioVenta() {
  // The ticket follows the rate: one sale is never priced at two.
  return SeguirTipoCambioHoy();
}

// tipoCambioDetalle_ takes the new rate when the recalculation is accepted; until then the
// difference between the two marks the lines as late for DetalleAlDia.
ResultadoVenta Venta::CambiarTipoCambioVenta(int idTipoCambio, double valor) {
  AceptarTipoCambioVenta(idTipoCambio, valor);
  return Recalcular(detalle_);
}

// Gives the rate that turns the chosen list's prices into the base currency; PrecioDeLista then
// divides by the sale's rate. nullopt means `tipoCambio` can be used; a result is the request for
// the rate that is missing.
std::optional<ResultadoVenta> Venta::TipoCambioLista(double& tipoCambio) {
  tipoCambio = 1;
  // A list without a currency is priced in the base currency.
  if (monedaListaPrecio_.IdMoneda <= 0) return std::nullopt;
  // A list in the sale's own currency is at the sale's rate: a sale that
  // keeps the rate it was stored with sells that list's prices as they are.
  if (monedaListaPrecio_.IdMoneda == idMonedaVenta_ && idMonedaVenta_ != caja_.IdMonedaEmpresa &&
      tipoCambioVenta_ > 0) {
    tipoCambio = tipoCambioVenta_;
    return std::nullopt;
  }
  const TResultadoTipoCambio tipo = tiposCambio_.TipoCambioHoy(monedaListaPrecio_);
  if (!tipo.Vigente || tipo.Valor <= 0) {
    ResultadoVenta resultado;
    resultado.estado = Estado::SolicitarTipoCambio;
    resultado.ContextoTipoCambio = kContextoTipoCambioProducto;
    resultado.MonedaTipoCambio = monedaListaPrecio_;
    return resultado;
  }
  tipoCambio = tipo.Valor;
  return std::nullopt;
}

// Blank text means 0. On success the answer carries the accepted percentage as text, so the screen
// can show it with two decimals.
ResultadoVenta Venta::EstablecerDescuentoGlobal(const QString& texto) {
  const QString limpio = texto.trimmed().isEmpty() ? QStringLiteral("0.00") : texto.trimmed();
  // Only one plain number counts ("1 2" or "1,5" are not 12 and 15); any
  // other text keeps the discount there was.
  static const QRegularExpression kUnNumero(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
  const std::optional<double> valor =
      kUnNumero.match(limpio).hasMatch() ? LeerNumero(limpio) : std::optional<double>();
  if (!valor || *valor < 0 || *valor > 100)
    return Rechazo(QStringLiteral("El porcentaje debe ser mayor o igual que 0 y menor o igual a 100"), true);
  // CalcularLinea reads the discount from the field, so it has to be in place before the
  // recalculation and go back if that is refused.
  const double anterior = porcDescuentoGlobal_;
  porcDescuentoGlobal_ = *valor;
  ResultadoVenta resultado = ActualizarPreciosListaCliente();
  if (!resultado.Aceptado()) {
    porcDescuentoGlobal_ = anterior;
    return resultado;
  }
  resultado.Mensaje = FormatearNumero(*valor, kMascaraPorcentaje);
  return resultado;
}

// Reads "3*7501" as three units of 7501 and "2*A*5*B" as five of B. In "2*A*5" the last piece has
// no partner and is ignored. A negative quantity is kept: "-1*A" later lowers a line.
CodigoSeparado Venta::SepararCodigoProducto(const QString& texto) {
  CodigoSeparado separado;
  const QStringList partes = texto.split(QLatin1Char('*'));
  if (partes.size() < 2) {
    separado.Codigo = texto;
    return separado;
  }
  // In pairs, quantity then code: the last pair counts.
  double cantidad = 0;
  QString codigo;
  for (int i = 0; i + 1 < partes.size(); i += 2) {
    QString numero = partes[i];
    numero.remove(QLatin1Char(','));
    bool ok = false;
    cantidad = numero.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(cantidad)) cantidad = 0;
    codigo = partes[i + 1];
  }
  // Without a usable pair the whole text is the code, asterisks included, with the default
  // quantity of CodigoSeparado. "0*A" is therefore looked up as it was typed.
  if (cantidad == 0 || codigo.isEmpty()) {
    separado.Codigo = texto;
    return separado;
  }
  separado.Cantidad = cantidad;
  separado.Codigo = codigo;
  return separado;
}

// Three outcomes: one product, several in `varios` with an empty product, or none. A single match
// is taken out of the list, leaving `varios` empty, which the caller reads as no choice to offer.
TProducto Venta::ResolverProducto(const QString& codigo, AProducto& varios) {
  varios = catalogo_.ProductosPorNumeroPorCodigo(codigo);
  if (varios.size() == 1) return varios.takeFirst();
  if (varios.size() > 1) return {};
  // Barcodes are stored in capitals; a number is found in any case.
  TProducto producto = catalogo_.ProductoPorCodigo(codigo.toUpper());
  if (producto.IdProducto < 1) producto = catalogo_.ProductoPorNumero(codigo);
  return producto;
}

// Finds the first line that can absorb this one, or gives -1. Prices are compared exactly, as both
// come from the same calculation. Without a probe, as when a quantity is lowered, discount and
// promotions are not compared.
int Venta::LineaIgual(const LineaVenta& linea, const EvaluacionPromocion* sonda) const {
  // The new quantity's promotion must be the line's: percentage as shown and ids.
  QString porcentaje, aplicadas;
  if (sonda) {
    // A promotion without a percentage leaves the line at its own discount, so that is the one to
    // compare.
    const double nuevo =
        sonda->Resultado.PorcDescuento > 0 ? sonda->Resultado.PorcDescuento : linea.PorcentajeDescuento;
    porcentaje = FormatearNumero(nuevo, kMascaraPorcentaje);
    aplicadas = sonda->Resultado.PromocionesAplicadas;
  }
  for (int i = 0; i < detalle_.size(); ++i) {
    const LineaVenta& otra = detalle_[i];
    if (otra.IdProducto == linea.IdProducto && otra.PrecioUnitarioOriginal == linea.PrecioUnitarioOriginal &&
        otra.IdProdCapa == linea.IdProdCapa && otra.IdProdCaracteristica == linea.IdProdCaracteristica &&
        otra.IdPaquete == linea.IdPaquete &&
        (!sonda || (FormatearNumero(otra.PorcentajeLinea(), kMascaraPorcentaje) == porcentaje &&
                    otra.PromocionesAplicadas == aplicadas)))
      return i;
  }
  return -1;
}

double Venta::CantidadProductoEnVenta(int idProducto) const { return CantidadEnTicket(detalle_, idProducto); }

// Works for any list a promotion names, not just the customer's. During a recalculation a missing
// rate is remembered too, so it is not looked up again for the next line.
std::optional<double> Venta::TipoCambioDeLista(int lista) {
  if (pase_) {
    const auto it = pase_->TiposLista.constFind(lista);
    if (it != pase_->TiposLista.cend()) return *it;
  }
  std::optional<double> valor = 1.0;
  const TMoneda moneda = ObtenerMonedaPorListaDePrecio(caja_.EmpresaExtraActual, lista);
  if (moneda.IdMoneda > 0) {
    const TResultadoTipoCambio tipo = tiposCambio_.TipoCambioHoy(moneda);
    valor = !tipo.Vigente || tipo.Valor <= 0 ? std::nullopt : std::optional<double>(tipo.Valor);
  }
  if (pase_) pase_->TiposLista.insert(lista, valor);
  return valor;
}

// The rate found is kept for the recalculation in course, so all its quotas are worked out with
// the same one; outside a recalculation the rate is read again at each call.
std::optional<double> Venta::TipoCambioCuota() {
  if (!pase_) return TipoCambioHoy(claveMonedaVenta_);
  if (!pase_->TipoCuota) pase_->TipoCuota = TipoCambioHoy(claveMonedaVenta_);
  return *pase_->TipoCuota;
}

// Gives the line its record of what was read about the product, creating it when there is none.
// During a recalculation the lines of one product share a record, so its data is read once. The
// reference is good while the line keeps that record.
FichaProducto& Venta::FichaDe(LineaVenta& linea) {
  if (!linea.Ficha) {
    // The index creates an empty entry for a new product; nothing else is added to the table
    // before the pointer is last used, so it stays valid.
    Ficha* compartida = pase_ ? &pase_->Fichas[linea.IdProducto] : nullptr;
    if (compartida && *compartida) {
      linea.Ficha = *compartida;
    } else {
      linea.Ficha = std::make_shared<FichaProducto>();
      linea.Ficha->IdProducto = linea.IdProducto;
      if (compartida) *compartida = linea.Ficha;
    }
  }
  return *linea.Ficha;
}

Ficha Venta::FichaDeEntrada(const TProducto& producto) {
  // The product's lines on the ticket share what was read for them; the
  // row just read is the one they keep from now on. Read through a const
  // view: the grid's model shares the lines, and a non-const walk would copy
  // the whole ticket.
  for (const LineaVenta& linea : std::as_const(detalle_))
    if (linea.IdProducto == producto.IdProducto && linea.Ficha &&
        linea.Ficha->IdProducto == producto.IdProducto) {
      // Seen by all lines that share this record, not just by the new one. Their stored taxes
      // notice it because ImpuestosMemorizados compares the row's fields.
      linea.Ficha->Producto = producto;
      return linea.Ficha;
    }
  // The store the ticket's first line read; a recalculation compares with it.
  if (!versionCatalogo_) versionCatalogo_ = catalogo_.VersionCatalogo();
  return NuevaFicha(producto);
}

TProducto Venta::ProductoDe(FichaProducto& ficha) {
  return CatalogoConFicha(catalogo_, ficha).ProductoPorIdProducto(ficha.IdProducto);
}

// Joins what the sale knows into the form EvaluarPromocion wants. It commits nothing: the new
// state comes back in the result, so probes can call it freely and the caller decides whether to
// keep it.
EvaluacionPromocion Venta::EvaluarLinea(const LineaVenta& linea, const TProducto& producto,
                                        FichaProducto& ficha, const EstadoPromociones& estado,
                                        const DetalleVenta& ticket, bool recalculo) {
  // A product already known to have no promotion offered needs no evaluation.
  const auto candidatas = ficha.Candidatas.constFind({producto.IdProducto, producto.IdCategoria});
  const bool sinCandidatas = candidatas != ficha.Candidatas.cend() && candidatas->isEmpty();
  if (!catalogoPromociones_ || producto.IdProducto <= 0 || sinCandidatas) {
    EvaluacionPromocion sinPromocion;
    // CalcularLinea replaces its state with the one returned. An empty one here would wipe what
    // earlier lines had added to the promotions.
    sinPromocion.Estado = estado;
    return sinPromocion;
  }
  PromocionesConFicha promociones(*catalogoPromociones_, ficha);
  CatalogoConFicha catalogo(catalogo_, ficha);
  ContextoPromociones contexto;
  contexto.promociones = &promociones;
  contexto.catalogo = &catalogo;
  contexto.reloj = reloj_;
  contexto.IdCliente = cliente_.IdCliente;
  contexto.TipoCambioVenta = tipoCambioVenta_;
  contexto.TipoCambioLista = [this](int lista) { return TipoCambioDeLista(lista); };
  LineaPromocion datos;
  datos.Producto = producto;
  datos.Precio = linea.PrecioUnitarioOriginal;
  // This quantity goes in the base unit, while CantidadEnVenta below is in sale units;
  // LineaPromocion expects them so.
  datos.Cantidad = linea.CantidadBase();
  datos.FactorConversion = linea.FactorConversion;
  // In a recalculation `ticket` already holds the line being evaluated; `recalculo` says so, to
  // keep it from being counted twice.
  datos.CantidadEnVenta = CantidadEnTicket(ticket, producto.IdProducto);
  datos.Recalculo = recalculo;
  return EvaluarPromocion(contexto, datos, estado);
}

// Prices one line from start to end: list price, discount, promotion, discounts in turn, taxes,
// total. With `lista` null it is a new entry that keeps the price it brings; with a list it is a
// recalculation. A refusal can leave the line and the state half changed, so callers pass copies.
std::optional<ResultadoVenta> Venta::CalcularLinea(LineaVenta& linea, EstadoPromociones& estado,
                                                   const DetalleVenta& ticket,
                                                   const ListaEnVigor* lista) try {
  const bool recalculo = lista != nullptr;
  // The product is read only when its price, a promotion or its own discount may need it.
  const bool leerProducto =
      catalogoPromociones_ || (recalculo && (!linea.DescuentoEditado || !linea.PrecioFijo));
  FichaProducto& ficha = FichaDe(linea);
  const TProducto producto = leerProducto ? ProductoDe(ficha) : TProducto{};
  // Done before the promotion is evaluated, because that reads the line's price.
  if (recalculo && !linea.PrecioFijo && producto.IdProducto > 0) PrecioDeLista(linea, producto, *lista);
  // The product's own discount goes only into lines the cashier left alone.
  if (recalculo && !linea.DescuentoEditado && producto.IdProducto > 0)
    linea.PorcentajeDescuento = producto.DescuentoProducto;
  EvaluacionPromocion evaluacion = EvaluarLinea(linea, producto, ficha, estado, ticket, recalculo);
  linea.PrecioPromocion = evaluacion.PrecioPromocion;
  linea.PorcentajePromocion = evaluacion.Resultado.PorcDescuento;
  linea.PromocionesAplicadas = evaluacion.Resultado.PromocionesAplicadas;
  // Without a promotions catalogue the line keeps the mark it had, since nothing was evaluated.
  if (catalogoPromociones_) linea.MarcarPromocion(evaluacion.Aplicada);
  estado = std::move(evaluacion.Estado);

  struct Pase {
    double SubTotal = 0;
    double Descuento = 0;
  };
  // Discounts apply one after the other on what remains, not as a sum. Two units at 100 make 200;
  // a line discount of 10 % takes 20 and leaves 180, and a category discount of 5 % takes 9 and
  // leaves 171. The discount shown is 29, not 30.
  const auto pase = [&](double precio) {
    Pase resultado;
    double importe = Redondear(precio * linea.Cantidad);
    for (const double porcentaje : {linea.PorcentajeLinea(), porcDescuentoCategoria_, porcDescuentoGlobal_}) {
      if (!PorcentajeAplica(porcentaje)) continue;
      const double descuento = Redondear(importe * porcentaje / 100);
      importe = Redondear(importe - descuento);
      resultado.Descuento += descuento;
    }
    resultado.SubTotal = importe;
    resultado.Descuento = Redondear(resultado.Descuento);
    return resultado;
  };

  // A volume promotion gives its price per base unit, and the line sells in its own unit: a price
  // of 60 with factor 12 is 5 per unit sold.
  const double base = linea.PrecioPromocion > 0 ? Redondear(linea.PrecioPromocion / linea.FactorConversion)
                                                : linea.PrecioUnitarioOriginal;
  // Checked before the taxes, so that amounts the mask can't hold don't enter that calculation.
  if (!Admisible(linea.Cantidad) || !Admisible(base) || !Admisible(base * linea.Cantidad))
    return Rechazo(kImporteFueraDeRango, true);
  Pase calculo = pase(base);
  std::optional<ImpuestosCalculados> impuestos;
  // Taxes are taken on the amount left after all discounts.
  if (auto negado = ImpuestosDe(linea, ficha, base, calculo.SubTotal, impuestos)) return negado;

  double precio = base;
  const double incluidos = impuestos->PrecioUnitarioImpuestosIncluidos;
  // Fold only a real change: a line at amount 0 keeps its price.
  if (incluidos > 0 && incluidos != Redondear(base)) {
    // The unit price now includes taxes, so the discounts run again over it. Two units at 100 that
    // become 116 make 232; a 10 % discount takes 23.20 and leaves a subtotal of 208.80.
    precio = incluidos;
    calculo = pase(precio);
  }
  linea.PrecioUnitario = precio;
  linea.SubTotal = calculo.SubTotal;
  linea.ImporteDescuento = calculo.Descuento;
  linea.Impuestos = impuestos->Impuestos;
  linea.Importe = Redondear(calculo.SubTotal + impuestos->Impuestos);
  linea.ImpuestosLinea = impuestos->Desglose;
  linea.ImpuestosAplicados = impuestos->Aplicados;
  // Taxes and the second pass may have pushed an amount past the range, so the final figures are
  // tested again. By now the line is already written.
  for (const double valor : {precio, linea.SubTotal, linea.Impuestos, linea.Importe, linea.ImporteDescuento})
    if (!Admisible(valor)) return Rechazo(kImporteFueraDeRango, true);
  return std::nullopt;
} catch (const LecturaFallida& e) {
  // Never a line priced without what it reads (its product, taxes, rates,
  // customer): the entry is refused, the ticket stays.
  return SinLectura(e);
}

// Gives the taxes for a price and a discounted amount, reusing the stored result when none of its
// inputs changed. The line's figures are left for the caller to fill in; just the stored result is
// updated here.
std::optional<ResultadoVenta> Venta::ImpuestosDe(LineaVenta& linea, FichaProducto& ficha, double precio,
                                                 double importe,
                                                 std::optional<ImpuestosCalculados>& impuestos) {
  LineaImpuestos datos;
  datos.IdProducto = linea.IdProducto;
  datos.Cantidad = linea.Cantidad;
  datos.FactorConversion = linea.FactorConversion;
  datos.PrecioUnitario = precio;
  datos.Importe = importe;
  const bool clienteDesglosa = ClienteDesglosa();
  if (linea.ImpuestosPrevios &&
      linea.ImpuestosPrevios->Vale(datos, linea.Ficha, clienteDesglosa, caja_.FormatoNumero)) {
    impuestos = linea.ImpuestosPrevios->Calculo;
  } else {
    // Dropped before computing, so that a failure leaves no old result behind.
    linea.ImpuestosPrevios.reset();
    bool conCuota = false;
    CatalogoConFicha catalogo(catalogo_, ficha);
    impuestos =
        CalcularImpuestosLinea(catalogo, datos, clienteDesglosa, caja_.FormatoNumero, [this, &conCuota] {
          conCuota = true;
          return TipoCambioCuota();
        });
    if (!impuestos) return SolicitudTipoCambioVenta();
    // A result that used a quota's rate is not stored, because the rate may move without any
    // compared value changing. Without the product's row there would be nothing to compare later.
    if (!conCuota && ficha.Producto) {
      auto previos = std::make_shared<ImpuestosMemorizados>();
      previos->Datos = datos;
      previos->FichaUsada = linea.Ficha;
      previos->ExisteProducto = ficha.Producto->IdProducto > 0;
      previos->CantidadFiscal = ficha.Producto->CantidadFiscal;
      previos->DesglosarImpuestos = ficha.Producto->DesglosarImpuestos;
      previos->ClienteDesglosa = clienteDesglosa;
      previos->FormatoNumero = caja_.FormatoNumero;
      previos->Calculo = *impuestos;
      linea.ImpuestosPrevios = std::move(previos);
    }
  }

  return std::nullopt;
}

// Puts today's list price into the line, in the sale's currency and per unit sold. The rate used
// is kept in the line, which is how Atrasado later sees that the list's rate moved.
void Venta::PrecioDeLista(LineaVenta& linea, const TProducto& producto, const ListaEnVigor& lista) const {
  const double precio = ObtenerPrecioProductoPorListaDePrecio(producto, lista.Lista);
  // A list without a price for the product leaves the line at the price it has.
  if (precio == 0) return;
  const double factor = linea.FactorConversion > 0 ? linea.FactorConversion : 1;
  // The price per unit is rounded before the rates are applied. A price of 120 with factor 12 is
  // 10; with a list rate of 20 and a sale rate of 10 it becomes 20.
  linea.PrecioUnitarioOriginal = Redondear(precio / factor) * lista.TipoCambio / tipoCambioVenta_;
  linea.ValorTipoCambioPrecio = lista.TipoCambio;
}

// Prices all the lines of a copy in order, carrying the promotions from one to the next. Order
// matters: a group begun by one line may be completed by another below it. The caller throws the
// copy away when a result comes back.
std::optional<ResultadoVenta> Venta::RecalcularLineas(DetalleVenta& detalle, EstadoPromociones& estado,
                                                      bool releer) try {
  LecturasDelPase lecturas;
  // Points to a local object, so the guard below has to clear it on each way out, exceptions
  // included. While it is set, the helpers share rates and product records between lines.
  pase_ = &lecturas;
  const auto fin = qScopeGuard([this] { pase_ = nullptr; });
  // A catalogue committed since the lines were read (a download while
  // selling) reaches them now.
  const qint64 version = catalogo_.VersionCatalogo();
  if (versionCatalogo_ && version != *versionCatalogo_) releer = true;
  versionCatalogo_ = version;
  if (releer)
    for (LineaVenta& linea : detalle) linea.Ficha.reset();
  // The list chosen and its rate are read once for the whole ticket, and
  // only when a line takes its price from it.
  ListaEnVigor lista;
  lista.Lista = cliente_.ListaPrecios;
  if (std::any_of(detalle.cbegin(), detalle.cend(), [](const LineaVenta& l) { return !l.PrecioFijo; }))
    if (const auto solicitud = TipoCambioLista(lista.TipoCambio)) return solicitud;
  // The promotions are rebuilt from zero in line order.
  estado = {};
  // Each line sees the whole ticket, because a promotion may depend on the product's quantity over
  // several lines. The first refusal stops the pass.
  for (LineaVenta& linea : detalle)
    if (auto negado = CalcularLinea(linea, estado, detalle, &lista)) return negado;
  return RevisarTotal(detalle);
} catch (const LecturaFallida& e) {
  return SinLectura(e);
}

// Lines that fit the mask one by one may still add up to more than it can hold.
std::optional<ResultadoVenta> Venta::RevisarTotal(const DetalleVenta& detalle) const {
  double total = 0;
  for (const LineaVenta& linea : detalle) total += linea.Importe;
  if (!Admisible(total)) return Rechazo(kImporteFueraDeRango, true);
  return std::nullopt;
}

// Takes the ticket by value, so callers can pass detalle_ itself or a changed copy. Lines, their
// rate and the promotions are replaced together after acceptance; a refusal leaves all three and
// sends no signal.
ResultadoVenta Venta::Recalcular(DetalleVenta detalle, bool releer) {
  EstadoPromociones estado;
  if (auto negado = RecalcularLineas(detalle, estado, releer)) return *negado;
  detalle_ = std::move(detalle);
  tipoCambioDetalle_ = tipoCambioVenta_;
  promociones_ = std::move(estado);
  emit DetalleCambiado();
  ResultadoVenta resultado;
  resultado.estado = Estado::Modificado;
  return resultado;
}

// Adds a line already checked for stock and cost. The ticket is brought up to date, then the line
// joins an equal one, which re-prices the whole ticket, or is priced alone and appended. The real
// ticket and promotions change once the total has been accepted.
ResultadoVenta Venta::AgregarLinea(LineaVenta linea) try {
  // The new line is priced at today's rates and catalogue: so are the others first.
  if (auto negado = DetalleAlDia()) return *negado;
  // The probe of the new quantity's promotion commits nothing.
  FichaProducto& ficha = FichaDe(linea);
  int igual = -1;
  try {
    // The new line is not on the ticket yet, hence the false: its quantity has still to be added
    // to what the ticket holds.
    const EvaluacionPromocion sonda = EvaluarLinea(
        linea, catalogoPromociones_ ? ProductoDe(ficha) : TProducto{}, ficha, promociones_, detalle_, false);
    igual = LineaIgual(linea, &sonda);
  } catch (const LecturaFallida&) {
    // Let through to the outer handler, which refuses in the reader's own words instead of the
    // grouping text.
    throw;
  } catch (const std::exception& e) {
    // The merge tells its own failure; the entry adds nothing.
    const QString texto = TextoExcepcion(e, QStringLiteral(" Ocurrio un error al agrupar el producto : "));
    EscribirLogExcepciones(texto);
    return Rechazo(texto, true);
  }
  if (igual >= 0) {
    DetalleVenta detalle = detalle_;
    LineaVenta& existente = detalle[igual];
    existente.Cantidad = Redondear(existente.Cantidad + linea.Cantidad);
    // The line changed with this entry: it keeps what the entry read.
    existente.Ficha = linea.Ficha;
    if (!linea.Observaciones.isEmpty()) existente.AgregarObservaciones(linea.Observaciones);
    RegistrarCambioLista(detalle.size());
    // Joining changes the quantity of a line in the middle, which can move the promotions of those
    // after it; pricing this line alone would not be enough.
    ResultadoVenta resultado = Recalcular(std::move(detalle));
    if (!resultado.Aceptado()) return resultado;
    resultado.estado = Estado::Agrupado;
    resultado.Fila = igual;
    return resultado;
  }
  // Appended last, the new line just continues the promotions the others left, so they need no new
  // prices.
  EstadoPromociones estado = promociones_;
  if (auto negado = CalcularLinea(linea, estado, detalle_, nullptr)) return *negado;
  DetalleVenta detalle = detalle_;
  detalle.append(std::move(linea));
  // Tested before anything is committed: the new line may fit by itself and still take the total
  // out of range.
  if (auto negado = RevisarTotal(detalle)) return *negado;
  promociones_ = std::move(estado);
  detalle_ = std::move(detalle);
  tipoCambioDetalle_ = tipoCambioVenta_;
  // The first line opens the sale; a ticket with another status keeps it.
  if (estatus_ == kEstatusNoAplica) estatus_ = kEstatusAbierto;
  emit DetalleCambiado();
  ResultadoVenta resultado;
  resultado.estado = Estado::Agregado;
  resultado.Fila = detalle_.size() - 1;
  return resultado;
} catch (const LecturaFallida& e) {
  return SinLectura(e);
}

// The entry carries a negative quantity and needs an equal line to lower. What is left is
// recalculated from the first line, since fewer units may undo a promotion.
ResultadoVenta Venta::ReducirLinea(const LineaVenta& linea) {
  const QString mensaje = QStringLiteral("La cantidad ingresada debe ser mayor a 0");
  const int igual = LineaIgual(linea);
  if (igual < 0) return Rechazo(mensaje);
  // Adding a negative number subtracts: 5 and -2 leave 3, 2 and -2 remove the line through
  // EliminarLinea, and 1 and -2 are refused.
  const double restante = Redondear(detalle_[igual].Cantidad + linea.Cantidad);
  if (restante < 0) return Rechazo(mensaje);
  if (restante == 0) return EliminarLinea(igual);
  DetalleVenta detalle = detalle_;
  detalle[igual].Cantidad = restante;
  ResultadoVenta resultado = Recalcular(std::move(detalle));
  if (!resultado.Aceptado()) return resultado;
  resultado.estado = Estado::Reducido;
  resultado.Fila = igual;
  return resultado;
}

ResultadoVenta Venta::AgregarPorCodigo(const QString& texto, bool modoGerenteActivo) {
  return AgregarPorCodigo(texto, modoGerenteActivo, TProducto{});
}

// The whole road of a typed or scanned code. It may stop to ask for a product, an exchange rate, a
// stock selection or the back office's stock; the resume function starts the entry again from the
// beginning, so nothing may be added before the last question is settled.
ResultadoVenta Venta::AgregarPorCodigo(const QString& texto, bool modoGerenteActivo,
                                       const TProducto& elegido) try {
  if (texto.isEmpty()) return {};
  if (cliente_.IdCliente <= 0) return Rechazo(QStringLiteral("Indique un Cliente"));
  // The back office's answers serve this run only.
  const auto olvidar = qScopeGuard([this] { veredictos_.clear(); });
  // About seven reads: the store's locks once, not once each.
  const std::optional<bd::GrupoLecturas> lectura = catalogo_.AgruparLecturas();

  const CodigoSeparado separado = SepararCodigoProducto(texto);
  double cantidad = Redondear(separado.Cantidad);
  AProducto varios;
  // A product chosen from the pick list skips the look-up that offered it.
  const TProducto producto = elegido.IdProducto > 0 ? elegido : ResolverProducto(separado.Codigo, varios);
  if (!varios.isEmpty()) {
    ResultadoVenta resultado;
    resultado.estado = Estado::ProductosMismoCodigo;
    resultado.Productos = varios;
    return resultado;
  }
  if (const auto solicitud = ValidarTipoCambioVenta()) return *solicitud;
  if (producto.IdProducto > 0) {
    if (const std::optional<QString> restriccion =
            catalogo_.RestriccionHorario(producto.IdCategoria, reloj_())) {
      ResultadoVenta fueraDeHorario = Rechazo(*restriccion);
      fueraDeHorario.AntesDeAgregar = true;
      return fueraDeHorario;
    }
    // A negative entry only lowers an equal line: it chooses no layer. The
    // list's rate of today comes first: the modal's accept cannot ask for it.
    if (cantidad > 0) {
      double tipoLista = 1;
      if (const auto solicitud = TipoCambioLista(tipoLista)) return *solicitud;
      if (const auto seleccion = AbrirSeleccion(producto)) return *seleccion;
    }
  }
  // Captured by value, because the answer is stored in the result and runs after this call has
  // ended and its arguments are gone.
  const auto reanudar = [this, texto, modoGerenteActivo, elegido] {
    return AgregarPorCodigo(texto, modoGerenteActivo, elegido);
  };
  // Tried before the product is refused as not found, because a package's code may match no
  // product. A negative entry does not take packages out.
  if (cantidad > 0)
    if (const auto paquete = AgregarPaquete(Existencias().Paquete(texto, cliente_.IdCliente), 1, reanudar))
      return *paquete;
  if (producto.IdProducto < 1) return Rechazo(QStringLiteral("No se encontró el producto"));
  if (cantidad > 0)
    if (const std::optional<double> pesada = CantidadDeBascula(producto)) cantidad = *pesada;

  // Lowering a line counts as removing product, so where the store asks for authorization it needs
  // manager mode.
  if (cantidad < 0 && !modoGerenteActivo && catalogo_.SolicitarAutorizacionEliminarProducto())
    return Rechazo(QStringLiteral("La cantidad ingresada debe ser mayor a 0"));
  // Catches a quantity that was typed above zero and became 0 when rounded: 0.001 with a
  // two-decimal mask, for example.
  if (cantidad == 0) return Rechazo(QStringLiteral("La cantidad ingresada debe ser mayor a 0"));
  if (!Admisible(cantidad)) return Rechazo(kCantidadFueraDeRango, true);

  double tipoCambio = 1;
  if (const auto solicitud = TipoCambioLista(tipoCambio)) return *solicitud;

  LineaVenta linea = LineaDeLista(producto, cantidad, tipoCambio);
  // Lowering takes no new units, so the stock and cost checks below do not apply to it.
  if (cantidad < 0) return ReducirLinea(linea);
  QList<ConsultaExistencia> pendientes;
  if (const auto negado = RevisarExistencia(
          producto, CantidadBaseEnVenta(producto.IdProducto, -1) + linea.CantidadBase(), pendientes))
    return Rechazo(*negado);
  const double precioLista = Redondear(
      ObtenerPrecioProductoPorListaDePrecio(producto, cliente_.ListaPrecios) / linea.FactorConversion);
  // The list price and the cost check come before the back office is consulted, so it is not asked
  // about an entry that would be refused anyway.
  if (!CostoCubierto(producto, precioLista, linea.FactorConversion, tipoCambio))
    return Rechazo(QStringLiteral("El precio unitario del producto es menor a su costo!"), true);
  if (!pendientes.isEmpty()) return Consulta(pendientes, reanudar);
  return AgregarLinea(std::move(linea));
} catch (const LecturaFallida& e) {
  return SinLectura(e);
}

// The weight on the scale replaces the typed quantity when a scale is set up and the product's
// sale unit is weighed. In other cases, a failed or unreadable weighing included, nullopt leaves
// the typed quantity in force.
std::optional<double> Venta::CantidadDeBascula(const TProducto& producto) {
  if (!lecturaBascula_ || !producto.UsaUnidades) return std::nullopt;
  const TUnidadProducto unidad = catalogo_.UnidadProducto(producto);
  if (!unidad.UnidadVenta.UsaBascula) return std::nullopt;
  const QString texto = lecturaBascula_();
  if (texto == kErrorBascula) return std::nullopt;
  bool ok = false;
  const double peso = texto.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(peso)) return std::nullopt;
  return Redondear(CantidadPesada(peso, unidad.FactorConversion));
}

// Looks up what was typed in the manual form and adds nothing. The number may match several
// products, which go back for a choice, or one; if there is none it may be a package, which counts
// when it has products in it.
ProductoManual Venta::BuscarProductoManual(const QString& texto) try {
  ProductoManual manual;
  if (texto.isEmpty()) return manual;
  if (cliente_.IdCliente <= 0) {
    manual.resultado = Rechazo(QStringLiteral("Indique un Cliente"));
    return manual;
  }
  const AProducto varios = catalogo_.ProductosPorNumeroPorCodigo(texto);
  if (varios.size() > 1) {
    manual.resultado.estado = Estado::ProductosMismoCodigo;
    manual.resultado.Productos = varios;
    return manual;
  }
  const TProducto producto = catalogo_.ProductoPorNumero(texto);
  if (producto.IdProducto < 1) {
    // A package's code is taken as it is; "&Agregar" adds its products.
    const PaqueteVenta paquete = Existencias().Paquete(texto, cliente_.IdCliente);
    if (paquete.IdPaqueteServidor > 0 && !paquete.Detalle.isEmpty()) {
      manual.EsPaquete = true;
      manual.resultado.estado = Estado::Modificado;
      return manual;
    }
    manual.resultado = Rechazo(QStringLiteral("No se encontró el producto"));
    return manual;
  }
  return ElegirProductoManual(producto);
} catch (const LecturaFallida& e) {
  ProductoManual fallido;
  fallido.resultado = SinLectura(e);
  return fallido;
}

// The list price per chosen unit, in the list's own currency: 120 with factor 12 reads as 10.
// AgregarManual reads this text back through LeerNumero to learn whether the cashier changed the
// price.
QString Venta::PrecioManual(const TProducto& producto, const QString& claveUnidad) {
  double factor = 1;
  if (producto.UsaUnidades) {
    factor =
        catalogo_.FactorConversion(claveUnidad.isEmpty() ? producto.Unidad : claveUnidad, producto.Unidad);
    if (factor <= 0) factor = 1;
  }
  return FormatearNumero(ObtenerPrecioProductoPorListaDePrecio(producto, cliente_.ListaPrecios) / factor,
                         QString(caja_.FormatoMoneda).remove(QLatin1Char(' ')));
}

// The same road as AgregarPorCodigo with the quantity, unit and price of the form. The captured
// text is checked before any read, and the product must come already resolved; without one the
// text can still name a package.
ResultadoVenta Venta::AgregarManual(const EntradaManual& entrada) try {
  if (cliente_.IdCliente <= 0) return Rechazo(QStringLiteral("Indique un Cliente"));
  const auto olvidar = qScopeGuard([this] { veredictos_.clear(); });
  const auto reanudar = [this, entrada] { return AgregarManual(entrada); };
  if (entrada.TextoProducto.trimmed().isEmpty()) return Rechazo(QStringLiteral("Indique un Producto"));
  if (entrada.Cantidad.trimmed().isEmpty()) return Rechazo(QStringLiteral("Indique una Cantidad"));
  // The line's remarks go up with it: the request would drop such a character.
  if (TieneCaracterNoTransmisible(entrada.Observaciones))
    return Rechazo(MensajeCaracterNoTransmisible(QStringLiteral("Observaciones")), true);
  const std::optional<double> cantidadLeida = LeerNumero(entrada.Cantidad);
  if (!cantidadLeida) return Rechazo(QStringLiteral("El formato de cantidad no es correcto"));
  const double cantidad = Redondear(*cantidadLeida);
  if (cantidad <= 0) return Rechazo(QStringLiteral("Indique una Cantidad"));
  if (!Admisible(cantidad)) return Rechazo(kCantidadFueraDeRango, true);
  if (const auto solicitud = ValidarTipoCambioVenta()) return *solicitud;

  const TProducto& producto = entrada.Producto;
  if (producto.IdProducto < 1) {
    const PaqueteVenta paquete = Existencias().Paquete(entrada.TextoProducto, cliente_.IdCliente);
    if (paquete.IdPaqueteServidor > 0 && !paquete.Detalle.isEmpty()) {
      // The quantity says how many times the package goes in.
      const double veces = *cantidadLeida;
      if (veces != std::floor(veces) || veces < 1 || veces > 99)
        return Rechazo(QStringLiteral("El formato de cantidad no es correcto"));
      return *AgregarPaquete(paquete, static_cast<int>(veces), reanudar);
    }
    return Rechazo(QStringLiteral("Capture codigo de producto válido"), true);
  }
  if (const std::optional<QString> restriccion = catalogo_.RestriccionHorario(producto.IdCategoria, reloj_()))
    return Rechazo(*restriccion);
  // Today's rate of the list first: the stock modal's accept cannot ask for it.
  double tipoCambio = 1;
  if (const auto solicitud = TipoCambioLista(tipoCambio)) return *solicitud;
  if (const auto seleccion = AbrirSeleccion(producto)) return *seleccion;
  const std::optional<double> precio = LeerNumero(entrada.Precio);
  if (!precio || *precio < 0) return Rechazo(QStringLiteral("Indique un precio unitario válido"), true);
  if (!Admisible(*precio)) return Rechazo(kPrecioFueraDeRango, true);

  LineaVenta linea;
  linea.IdProducto = producto.IdProducto;
  linea.Codigo = producto.NumeroProducto;
  linea.Descripcion = producto.Descripcion;
  linea.Cantidad = cantidad;
  linea.UsaUnidades = producto.UsaUnidades;
  if (producto.UsaUnidades) {
    linea.ClaveUnidad = entrada.ClaveUnidad.isEmpty() ? producto.Unidad : entrada.ClaveUnidad;
    linea.ClaveUnidadBase = producto.Unidad;
    linea.FactorConversion = catalogo_.FactorConversion(linea.ClaveUnidad, producto.Unidad);
    // Prices are divided by the factor, so a missing or negative one becomes 1.
    if (linea.FactorConversion <= 0) linea.FactorConversion = 1;
  }
  // The typed price is already per chosen unit. One that is not the list's
  // (a cashier with the right to change prices typed it) stays as typed.
  linea.PrecioUnitarioOriginal = *precio * tipoCambio / tipoCambioVenta_;
  // The price above went from the list's currency to the sale's: 50 at a list rate of 20 and a
  // sale rate of 10 is 100. Keeping the list rate lets a later check notice when it moves.
  linea.ValorTipoCambioPrecio = tipoCambio;
  const std::optional<double> precioLista = LeerNumero(PrecioManual(producto, linea.ClaveUnidad));
  // Compared after rounding, so that hidden decimals don't turn a list price into a typed one. An
  // untouched price follows the list in later recalculations; a changed one stays.
  linea.PrecioFijo = !precioLista || Redondear(*precioLista) != Redondear(*precio);
  linea.PrecioTecleado = linea.PrecioFijo;
  linea.PorcentajeDescuento = producto.DescuentoProducto;
  linea.Ficha = FichaDeEntrada(producto);
  linea.Observaciones = entrada.Observaciones.trimmed();
  QList<ConsultaExistencia> pendientes;
  if (const auto negado = RevisarExistencia(
          producto, CantidadBaseEnVenta(producto.IdProducto, -1) + linea.CantidadBase(), pendientes))
    return Rechazo(*negado, true);
  // The price typed is the one sold at, so it is the one checked.
  if (!CostoCubierto(producto, *precio, linea.FactorConversion, tipoCambio))
    return Rechazo(QStringLiteral("El precio unitario del producto es menor a su costo!"), true);
  if (!pendientes.isEmpty()) return Consulta(pendientes, reanudar);
  return AgregarLinea(std::move(linea));
} catch (const LecturaFallida& e) {
  return SinLectura(e);
}

// Moves the stock for the difference first and re-prices after, because a lack of stock has to
// stop the edit before the ticket changes. If the new prices are refused, the stock movement is
// undone.
ResultadoVenta Venta::EditarCantidad(int fila, const QString& texto, const DerechosEdicion& derechos) {
  if (fila < 0 || fila >= detalle_.size() || !derechos.ModoGerente) return Rechazo(QString());
  const auto olvidar = qScopeGuard([this] { veredictos_.clear(); });
  // The sign is looked for in the raw text, before FiltrarNumeroDecimal reduces it.
  if (texto.contains(QLatin1Char('-')))
    return Rechazo(QStringLiteral("La cantidad ingresada debe ser mayor a 0"), true);
  const QString filtrado = FiltrarNumeroDecimal(QString(texto).remove(QLatin1Char(',')));
  if (filtrado.isEmpty()) return Rechazo(QStringLiteral("Indique una Cantidad de Producto Válida"), true);
  const std::optional<double> valor = LeerNumero(filtrado);
  if (!valor) return Rechazo(QStringLiteral("Ingrese únicamente valores válidos"), true);
  const double cantidad = Redondear(*valor);
  if (cantidad <= 0) return Rechazo(QStringLiteral("La cantidad ingresada debe ser mayor a 0"), true);
  if (!Admisible(cantidad)) return Rechazo(kCantidadFueraDeRango, true);
  // A copy and not a reference: Recalcular replaces the ticket, and the old quantity is still
  // needed to undo the movement.
  const LineaVenta antes = detalle_[fila];
  try {
    if (auto negado = ValidarExistenciaDetalle(fila, cantidad, texto, derechos)) {
      negado->Fila = fila;
      return *negado;
    }
    MoverDiferencia(antes, cantidad);
  } catch (const std::exception& e) {
    // Nothing moved or changed: the edit is refused with the store's reason.
    return Rechazo(
        QStringLiteral("Error al validar la existencia del producto: ") + QString::fromUtf8(e.what()), true);
  }
  DetalleVenta detalle = detalle_;
  detalle[fila].Cantidad = cantidad;
  // The quantity stays when the recalculation refuses or fails: so does the stock.
  const auto devolver = [&] {
    // The same movement with its ends swapped. From 3 to 5 the edit took two more units; a line of
    // 5 going back to 3 returns them.
    LineaVenta despues = antes;
    despues.Cantidad = cantidad;
    try {
      MoverDiferencia(despues, antes.Cantidad);
    } catch (const std::exception& e) {
      // Written to the log and not thrown, so the first refusal or exception is still the one the
      // caller receives.
      EscribirLogExcepciones(QStringLiteral("Error al devolver la existencia de una edición rechazada: ") +
                             QString::fromUtf8(e.what()));
    }
  };
  ResultadoVenta resultado;
  try {
    resultado = Recalcular(std::move(detalle));
  } catch (...) {
    devolver();
    throw;
  }
  if (!resultado.Aceptado()) devolver();
  resultado.Fila = fila;
  return resultado;
}

// Manager mode is required. When the store validates costs, a price below the product's cost plus
// its margin is refused before anything is recalculated.
ResultadoVenta Venta::EditarPrecio(int fila, const QString& texto, const DerechosEdicion& derechos) try {
  if (fila < 0 || fila >= detalle_.size() || !derechos.ModoGerente) return Rechazo(QString());
  const QString mensaje = QStringLiteral("Indique un precio unitario válido");
  if (texto.contains(QLatin1Char('-'))) return Rechazo(mensaje, true);
  const QString filtrado = FiltrarNumeroDecimal(QString(texto).remove(QLatin1Char(',')));
  if (filtrado.isEmpty()) return Rechazo(mensaje, true);
  const std::optional<double> valor = LeerNumero(filtrado);
  if (!valor) return Rechazo(QStringLiteral("Ingrese únicamente valores válidos"), true);
  if (!Admisible(*valor)) return Rechazo(kPrecioFueraDeRango, true);
  // Points into the ticket, so it is good until Recalcular replaces the lines.
  const LineaVenta& linea = detalle_[fila];
  const ReglasCosto reglas = catalogo_.LeerReglasCosto();
  if (reglas.ValidarCosto) {
    const CostoProducto costo = catalogo_.Costo(linea.IdProducto);
    // Cost is kept per base unit and is brought to the line's unit, then raised by the margin. A
    // cost of 120 with factor 12 is 10, 25 % more is 12.50, and at a sale rate of 20 the least
    // price allowed is 0.625.
    double minimo = costo.PrecioCosto / (linea.FactorConversion > 0 ? linea.FactorConversion : 1);
    minimo += minimo * (reglas.PorMargenUtilidad ? costo.MargenUtilidad : reglas.MasPorcentaje) / 100;
    // The cost is in the base currency; the price in the sale's.
    minimo /= tipoCambioVenta_;
    if (*valor < minimo)
      return Rechazo(QStringLiteral("El precio unitario del producto  es menor a su costo!"), true);
  }
  DetalleVenta detalle = detalle_;
  // A manager's price: recalculations keep it instead of the list's.
  detalle[fila].FijarPrecio(Redondear(*valor));
  ResultadoVenta resultado = Recalcular(std::move(detalle));
  resultado.Fila = fila;
  return resultado;
} catch (const LecturaFallida& e) {
  return SinLectura(e);
}

// Manager mode or the right to give product discounts is enough. A typed 0 is valid and takes the
// line's own discount away, though promotions may still lower it.
ResultadoVenta Venta::EditarDescuento(int fila, const QString& texto, const DerechosEdicion& derechos) {
  if (fila < 0 || fila >= detalle_.size() || !(derechos.ModoGerente || derechos.AplicarDescuentoProducto))
    return Rechazo(QString());
  const QString mensaje = QStringLiteral("Indique un porcentaje válido entre 0 y 100");
  if (texto.contains(QLatin1Char('-'))) return Rechazo(mensaje, true);
  const QString filtrado = FiltrarNumeroDecimal(QString(texto).remove(QLatin1Char(',')));
  if (filtrado.isEmpty()) return Rechazo(mensaje, true);
  const std::optional<double> valor = LeerNumero(filtrado);
  if (!valor) return Rechazo(QStringLiteral("Ingrese únicamente valores válidos"), true);
  if (*valor > 100) return Rechazo(mensaje, true);
  DetalleVenta detalle = detalle_;
  detalle[fila].PorcentajeDescuento = *valor;
  // Without this mark the recalculation below would put the product's own discount back over the
  // typed one.
  detalle[fila].DescuentoEditado = true;
  ResultadoVenta resultado = Recalcular(std::move(detalle));
  resultado.Fila = fila;
  return resultado;
}

// The remaining lines are priced from scratch, as the one removed may have been part of a
// promotion's group. On success the answer gives the row the line had.
ResultadoVenta Venta::EliminarLinea(int fila) {
  EscribirLogOperaciones(QStringLiteral("Se eliminó producto de la pantalla de ventas"));
  if (detalle_.isEmpty()) return Rechazo(QStringLiteral("No hay datos en la tabla"), true);
  if (fila < 0 || fila >= detalle_.size())
    return Rechazo(QStringLiteral("Seleccione uno o más registros a eliminar"), true);
  DetalleVenta detalle = detalle_;
  const LineaVenta eliminada = detalle.takeAt(fila);
  // The rest is re-priced before any stock moves: a missing rate refuses the delete whole.
  EstadoPromociones estado;
  if (auto negado = RecalcularLineas(detalle, estado)) return *negado;
  // A layer's or characteristic's stock comes back in the base unit.
  DevolverExistencia(eliminada, eliminada.Cantidad);
  // Reached after the stock is back: if returning it throws, the ticket still holds the line.
  detalle_ = std::move(detalle);
  tipoCambioDetalle_ = tipoCambioVenta_;
  promociones_ = std::move(estado);
  emit DetalleCambiado();
  ResultadoVenta resultado;
  resultado.estado = Estado::Eliminado;
  resultado.Fila = fila;
  return resultado;
}

void Venta::RegistrarCambioLista(qsizetype lineas) const {
  EscribirLogOperaciones(kListaModificada, static_cast<int>(lineas));
}

// Re-reads the products as well as pricing them, so the ticket takes the customer's current list
// with the store's current prices.
ResultadoVenta Venta::ActualizarPreciosListaCliente() {
  RegistrarCambioLista(detalle_.size());
  return Recalcular(detalle_, true);
}

ResultadoVenta Venta::RecalcularPromocionesDetalleVenta() { return Recalcular(detalle_, true); }

PromocionesLinea Venta::PromocionesDeLinea(int fila) { return PromocionesDe(detalle_, fila, promociones_); }

// Lists the promotions in force for a line and marks those its evaluation applies. When there is
// nothing to list, or a read fails, the message explains it and the list is empty.
PromocionesLinea Venta::PromocionesDe(const DetalleVenta& lineas, int fila,
                                      const EstadoPromociones& estado) try {
  PromocionesLinea lista;
  if (fila < 0 || fila >= lineas.size()) {
    lista.Mensaje = QStringLiteral("Seleccione un detalle de la venta");
    return lista;
  }
  // The modal reads the store as it is now.
  LineaVenta linea = lineas[fila];
  // Dropped in the copy; the ticket's line keeps its own record.
  linea.Ficha.reset();
  FichaProducto& ficha = FichaDe(linea);
  const TProducto producto = ProductoDe(ficha);
  if (!catalogoPromociones_ || producto.IdProducto <= 0) {
    lista.Mensaje = QStringLiteral("El producto seleccionado no cuenta con promociones");
    return lista;
  }
  try {
    // Evaluated against a copy: the modal commits nothing.
    const EvaluacionPromocion evaluacion = EvaluarLinea(linea, producto, ficha, estado, lineas, false);
    const QList<PromocionCandidata> candidatas =
        catalogoPromociones_->Candidatas(producto.IdProducto, producto.IdCategoria);
    if (candidatas.isEmpty()) {
      lista.Mensaje = QStringLiteral("El producto seleccionado no cuenta con promociones");
      return lista;
    }
    const QDateTime ahora = reloj_();
    for (const PromocionCandidata& candidata : candidatas) {
      // A candidate is shown if it still exists, is inside its period and hours, has the right
      // status and covers both this customer and this product.
      const std::optional<Promocion> promo = catalogoPromociones_->PromocionPorId(candidata.IdPromocion);
      if (!promo || !PromocionVigente(*promo, ahora) || promo->IdEstatusPromocion != 1 ||
          !catalogoPromociones_->AplicaACliente(promo->IdPromocion, cliente_.IdCliente,
                                                promo->AplicaTodosClientes) ||
          !catalogoPromociones_->AplicaAProducto(promo->IdPromocion, producto.IdProducto,
                                                 promo->AplicaTodosProductos))
        continue;
      PromocionActiva activa;
      activa.IdPromocion = promo->IdPromocion;
      activa.Nombre = promo->Nombre;
      activa.TipoPromocion = promo->TipoPromocion;
      activa.TipoDescuento = promo->TipoDescuento == QLatin1String("A") ? QStringLiteral("Acumulativa")
                                                                        : QStringLiteral("Sustitutiva");
      activa.Descripcion = promo->Descripcion;
      activa.Aplicada = ContienePromocion(evaluacion.Resultado.PromocionesAplicadas, promo->IdPromocion);
      lista.Promociones.append(activa);
    }
  } catch (const LecturaFallida&) {
    throw;  // said in the reader's words below
  } catch (const std::exception& e) {
    // A failure halfway would leave a partial list that looks complete, so it is emptied and the
    // message takes its place.
    lista.Promociones.clear();
    lista.Mensaje = QStringLiteral("Error al consultar las promociones: ") + QString::fromUtf8(e.what());
    return lista;
  }
  if (lista.Promociones.isEmpty())
    lista.Mensaje = QStringLiteral("El producto seleccionado no cuenta con promociones activas");
  return lista;
} catch (const LecturaFallida& e) {
  PromocionesLinea fallida;
  fallida.Mensaje = e.Mensaje();
  return fallida;
}

APedidoDetalle Venta::DetallePedido() const {
  APedidoDetalle pedido;
  for (const LineaVenta& linea : detalle_) pedido.append(linea.ComoPedidoDetalle());
  return pedido;
}

TotalesVenta Venta::Totales() const { return TotalesDe(detalle_); }

// Line subtotals already have their discounts taken off, so the discount total is there to be
// shown and is not subtracted again.
TotalesVenta Venta::TotalesDe(const DetalleVenta& lineas) const {
  TotalesVenta totales;
  for (const LineaVenta& linea : lineas) {
    totales.SubTotal += linea.SubTotal;
    totales.DescuentoTotal += linea.ImporteDescuento;
    totales.Impuestos += linea.Impuestos;
  }
  totales.SubTotal = Redondear(totales.SubTotal);
  totales.DescuentoTotal = Redondear(totales.DescuentoTotal);
  totales.Impuestos = Redondear(totales.Impuestos);
  // Adds the two rounded figures, so the total matches what is on screen: 171.00 and 27.36 give
  // 198.36.
  totales.Total = Redondear(totales.SubTotal + totales.Impuestos);
  totales.Desglose = SumarDesglose(lineas, caja_.FormatoNumero);
  // A ticket at zero has no amount in words.
  if (totales.Total > 0) totales.ImporteConLetra = ImporteConLetra(totales.Total);
  return totales;
}

QString Venta::ImporteConLetra(double importe) const {
  return ObtenerImporteConLetra(importe, descripcionMonedaVenta_, claveMonedaVenta_);
}

// Adds up quantities of all units for the short text and splits them by unit for the hint. Lines
// of 2 PZA, 1 KG and 3 PZA give a total of 6, with 5 for PZA and 1 for KG.
CantidadUnidades Venta::CalcularCantidadTotalUnidades() const {
  const QString mascara = QString(caja_.FormatoNumero).remove(QLatin1Char(','));
  double total = 0;
  QList<QPair<QString, double>> porUnidad;
  for (const LineaVenta& linea : detalle_) {
    total += linea.Cantidad;
    // A plain list searched in order keeps the units as they first appear on the ticket; a sorted
    // map would reorder them.
    auto it = std::find_if(porUnidad.begin(), porUnidad.end(),
                           [&](const QPair<QString, double>& par) { return par.first == linea.ClaveUnidad; });
    if (it == porUnidad.end())
      porUnidad.append({linea.ClaveUnidad, linea.Cantidad});
    else
      it->second += linea.Cantidad;
  }
  CantidadUnidades cantidades;
  cantidades.Texto = FormatearNumero(total, mascara);
  cantidades.Sugerencia = QStringLiteral("Cantidad Total: ") + cantidades.Texto + QStringLiteral("\r\n");
  // With lines the hint gets one row per unit; on an empty ticket the two characters of the
  // closing line break are cut off instead.
  if (!detalle_.isEmpty())
    for (const auto& [clave, cantidad] : porUnidad)
      cantidades.Sugerencia += FormatearNumero(cantidad, mascara) + clave + QStringLiteral("\r\n");
  else
    cantidades.Sugerencia.chop(2);
  return cantidades;
}

}  // namespace zarvo

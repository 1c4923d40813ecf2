/*
 * Runs the quick sale on screen, from a typed code to stored lines and from a stored sale back to
 * the screen. An entry becomes a prepared line, is grouped or priced through the calculator held
 * in Privado, and is written in one transaction with the order's header and tax totals. Edits work
 * on copies of detalle_ and pedido_, which replace the members only after the commit, so that
 * screen and store agree. The calculator's rate, discount and promotions live outside the
 * transaction and are put back by hand on failure. Cancelled lines stay in the list, marked Baja,
 * so that indexes and rows hold.
 */
#include "sale/agil/VentaAgil.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/AvisosCajero.h"
#include "core/LecturaFallida.h"
#include "core/Logs.h"
#include "core/formats/Fechas.h"
#include "core/formats/Mascaras.h"
#include "core/formats/Textos.h"
#include "core/modules/LNConversionesUnidadesMedida.h"
#include "core/modules/LNPermisosOperacion.h"
#include "core/modules/LNUnidadesMedida.h"
#include "core/store/BaseDatos.h"
#include "payment/EscrituraPedido.h"
#include "payment/LNMonedas.h"
#include "payment/LNMovtos.h"
#include "payment/LNPedidos.h"
#include "payment/LNPedidosDetalle.h"
#include "payment/LNTiposCambio.h"
#include "payment/ResumenPedido.h"
#include "sale/AvisoVentaEnEspera.h"
#include "sale/Bascula.h"
#include "sale/CatalogoVenta.h"
#include "sale/ClientesVentaBD.h"
#include "sale/ExistenciasVenta.h"
#include "sale/LNClientes.h"
#include "sale/LNProductos.h"
#include "sale/Promociones.h"
#include "sale/VentasEnEsperaInicio.h"

namespace zarvo {

namespace {

using Estado = ResultadoAgil::Estado;

// The calculator takes the global discount as text, so a percentage goes through this mask on its
// way in, both when typed and when read from a stored sale: 7.5 is passed as "7.50".
const QString kMascaraPorcentaje = QStringLiteral("###0.00");
const QString kErrorGuardarLinea =
    QStringLiteral("Ocurrio un error al registrar el producto en el detalle de la venta");

// limpiarEdit tells the page to empty the product edit. The quantity refusals leave it false, so
// the typed text stays there to be corrected; a code that was not found asks for it to be emptied.
ResultadoAgil Rechazo(const QString& mensaje, bool limpiarEdit = false) {
  ResultadoAgil r;
  r.estado = Estado::Rechazado;
  r.Mensaje = mensaje;
  r.LimpiarEdit = limpiarEdit;
  return r;
}

// What the step prices with could not be read: refused in the reader's
// words, in a message box, nothing stored.
ResultadoAgil SinLectura(const QString& mensaje) {
  ResultadoAgil r = Rechazo(mensaje);
  r.EnCuadroMensaje = true;
  return r;
}

// Why the calculator did not price the lines: a rate to ask for, or its refusal.
QString MotivoSinCalculo(const ResultadoVenta& motivo) {
  // Only a refusal that brings its own words is quoted. A rate request, or a refusal without a
  // message, reads as the missing rate of today.
  return motivo.estado == ResultadoVenta::Estado::Rechazado && !motivo.Mensaje.isEmpty()
             ? motivo.Mensaje
             : QStringLiteral("Falta el tipo de cambio de hoy");
}

TRespuesta Respuesta(int id, const QString& mensaje) {
  TRespuesta r;
  r.IdRespuesta = id;
  r.MensajeRespuesta = mensaje;
  return r;
}

// A plain non-negative number: digits with at most one point.
std::optional<double> LeerValor(const QString& texto) {
  // "12", "12." and ".5" are amounts; ".", "-1", "1,250" and "1e3" are not. The finite check is
  // for a run of digits too long for a double, which passes the pattern and converts to infinity.
  static const QRegularExpression kNumero(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
  const QString limpio = texto.trimmed();
  if (!kNumero.match(limpio).hasMatch()) return std::nullopt;
  const double valor = limpio.toDouble();
  if (!std::isfinite(valor)) return std::nullopt;
  return valor;
}

// The "*" rule's quantity: digits with an optional point, and an exponent a
// scanner's or cashier's typing may bring. nullopt: no number; past the
// double's range it reads as infinite, refused with the quantity's text.
std::optional<double> LeerCantidad(const QString& texto) {
  static const QRegularExpression kCantidad(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
  const QString limpio = texto.trimmed();
  if (!kCantidad.match(limpio).hasMatch()) return std::nullopt;
  bool ok = false;
  // A conversion that fails after the pattern matched is reported as infinity instead of nullopt,
  // so "1e999" gets the out-of-range message and not the one for a text that is no quantity.
  const double valor = limpio.toDouble(&ok);
  return ok ? valor : std::numeric_limits<double>::infinity();
}

// A refused step inside a unit of work: it rolls back, and the log reads
// what failed.
void Exigir(const TRespuesta& respuesta) {
  // The answer's log text travels in the exception to the caller's catch, which logs it and gives
  // the cashier a message of its own. It belongs inside a try that holds the transaction.
  if (respuesta.IdRespuesta != 0) throw std::runtime_error(respuesta.TextoParaLog().toStdString());
}

// An edit prices a copy of the lines, which takes the catalogue's version
// as read now. A copy dropped (refused, or not stored) leaves the shown
// lines at the prices they had: the next check reads the catalogue again
// rather than trust that version. Dismissed once the copy is kept.
auto OlvidarCatalogoSiSeDescarta(Venta& venta) {
  return qScopeGuard([&venta] { venta.OlvidarVersionCatalogo(); });
}

// What the store keeps of a line; a line whose stored values stay is not written again.
bool MismosValores(const LineaVenta& a, const LineaVenta& b) {
  // The doubles are compared exactly: one changed bit counts as a change and the line is written.
  // ValorTipoCambioPrecio is left out on purpose, because GuardarCambios compares it and stores it
  // with a statement of its own.
  return a.Cantidad == b.Cantidad && a.PrecioUnitario == b.PrecioUnitario && a.SubTotal == b.SubTotal &&
         a.Importe == b.Importe && a.ImporteDescuento == b.ImporteDescuento &&
         a.PorcentajeLinea() == b.PorcentajeLinea() && a.Observaciones == b.Observaciones &&
         a.PrecioUnitarioOriginal == b.PrecioUnitarioOriginal;
}

// The percentage stored is PorcentajeLinea(), the same figure MismosValores compares. Were the two
// to differ, a change of discount could go unnoticed or be stored with another value.
TPedidoDetalle ComoDetalle(const LineaVenta& linea) {
  TPedidoDetalle d = linea.ComoPedidoDetalle();
  d.PorcentajeDescuento = linea.PorcentajeLinea();
  return d;
}

// A sale that does not exist comes back as a default TPedido, which the caller recognises by
// IdPedido below 1. The status is kept as text in the table, and a text that is no number reads as
// 0.
TPedido LeerPedido(bd::Conexion& conexion, int idPedido) {
  TPedido p;
  bd::Sentencia s = conexion.Preparar("SELECT * FROM IdsPedidos WHERE ID = :PID");
  s.Enlazar("PID", idPedido);
  if (!s.Siguiente()) return p;
  p.IdPedido = s.Entero("ID");
  p.Fecha = s.Texto("Fecha");
  p.IdEstatus = s.Texto("IdEstatus").toInt();
  p.IdCliente = s.Entero("IDCliente");
  p.ImporteTotal = s.Real("ImporteTotal");
  p.Saldo = s.Real("Saldo");
  p.NumeroOrden = s.Texto("NumeroOrden");
  p.Serie = s.Texto("Serie");
  p.Folio = s.Texto("FolioVenta");
  p.IdCaja = s.Entero("IdCaja");
  p.ObservacionesPedido = s.Texto("ObservacionesPedido");
  p.IdAlmacen = s.Entero("IdAlmacen");
  p.PorcDescuentoGlobal = s.Real("PorcDescuentoGlobal");
  p.IdEmpresa = s.Entero("IdEmpresa");
  p.DescuentoTotal = s.Real("DescuentoTotal");
  p.IdVendedor = s.Entero("IdVendedor");
  p.ClaveMoneda = s.Texto("ClaveMoneda");
  p.ValorTipoCambio = s.Real("ValorTipoCambio");
  p.ClaveMonedaBase = s.Texto("ClaveMonedaBase");
  p.Referencia = s.Texto("Referencia");
  return p;
}

// Writes only the amounts of the header that SumarTotales works out. The rate and the reference
// have their own updates, so a change of lines does not touch them.
void ActualizarDatosVentaActualAgil(bd::Conexion& conexion, const TPedido& pedido) {
  bd::Sentencia s = conexion.Preparar(
      "UPDATE IdsPedidos SET ImporteTotal = :PImporteTotal, Saldo = :PSaldo, DescuentoTotal = "
      ":PDescuentoTotal, "
      "PorcDescuentoGlobal = :PPorcDescuentoGlobal WHERE ID = :PID");
  s.Enlazar("PImporteTotal", pedido.ImporteTotal)
      .Enlazar("PSaldo", pedido.Saldo)
      .Enlazar("PDescuentoTotal", pedido.DescuentoTotal)
      .Enlazar("PPorcDescuentoGlobal", pedido.PorcDescuentoGlobal)
      .Enlazar("PID", pedido.IdPedido);
  s.Ejecutar();
  // An UPDATE that matches no row is no error for the database. Without this check the lines would
  // be committed under a header that was never updated; throwing undoes the whole unit of work.
  if (conexion.FilasAfectadas() != 1)
    throw std::runtime_error("la venta " + std::to_string(pedido.IdPedido) + " no existe");
}

// Used only when the cashier changes the rate of an open sale: GuardarCambios writes the header's
// amounts but not its rate.
void ActualizarTipoCambioPedido(bd::Conexion& conexion, int idPedido, double valor) {
  bd::Sentencia s =
      conexion.Preparar("UPDATE IdsPedidos SET ValorTipoCambio = :PValorTipoCambio WHERE ID = :PID");
  s.Enlazar("PValorTipoCambio", valor).Enlazar("PID", idPedido);
  s.Ejecutar();
  if (conexion.FilasAfectadas() != 1)
    throw std::runtime_error("la venta " + std::to_string(idPedido) + " no existe");
}

// Stores the rate a line's list price was worked out at. IndiceIgual compares this rate when it
// looks for a line to group with, so a stale one would keep equal products apart after the sale is
// loaded again.
void ActualizarTipoCambioPrecioDetalle(bd::Conexion& conexion, int idDetalle, double valor) {
  bd::Sentencia s = conexion.Preparar(
      "UPDATE IdsPedidosDetalle SET ValorTipoCambioPrecio = :PValorTipoCambioPrecio WHERE ID = :PID");
  s.Enlazar("PValorTipoCambioPrecio", valor).Enlazar("PID", idDetalle);
  s.Ejecutar();
  if (conexion.FilasAfectadas() != 1)
    throw std::runtime_error("el detalle " + std::to_string(idDetalle) + " no existe");
}

// Agregar calls it inside the transaction that creates the order; ActualizarReferencia calls it
// alone for an order already open.
void ActualizarReferenciaPedido(bd::Conexion& conexion, int idPedido, const QString& referencia) {
  bd::Sentencia s = conexion.Preparar("UPDATE IdsPedidos SET Referencia = :PReferencia WHERE ID = :PID");
  s.Enlazar("PReferencia", referencia).Enlazar("PID", idPedido);
  s.Ejecutar();
  if (conexion.FilasAfectadas() != 1)
    throw std::runtime_error("la venta " + std::to_string(idPedido) + " no existe");
}

}  // namespace

// The state behind the public class. existencias stays null until EstablecerExistencias is called,
// and then size labels, packages and stock movements are skipped. usuario may be empty too, and
// then the order is created with seller 0.
struct LNVentaAgil::Privado {
  Privado(CatalogoVenta& catalogo, TiposCambioVenta& tiposCambio, const ContextoCaja& caja)
      : venta(catalogo, tiposCambio, caja) {}
  Venta venta;  // the calculator, with the customer, currency and discounts
  // The promotions of the lines as last priced. A method that prices and then fails to store must
  // put back the copy it took before, or the promotions shown would belong to lines that were
  // dropped.
  EstadoPromociones promociones;
  ExistenciasVenta* existencias = nullptr;
  std::function<QDateTime()> reloj = [] { return QDateTime::currentDateTime(); };
  std::function<QString()> usuario;
};

LNVentaAgil::LNVentaAgil(bd::Conexion& conexion, CatalogoVenta& catalogo, TiposCambioVenta& tiposCambio,
                         const ContextoCaja& caja)
    : p_(std::make_unique<Privado>(catalogo, tiposCambio, caja)),
      conexion_(conexion),
      catalogo_(catalogo),
      tiposCambio_(tiposCambio),
      caja_(caja) {}

// Defined here because the unique_ptr needs the complete Privado to delete it, and that type is
// complete only in this file.
LNVentaAgil::~LNVentaAgil() = default;

void LNVentaAgil::EstablecerReloj(std::function<QDateTime()> reloj) {
  // Copied first and moved afterwards: the other way round this class would keep an empty
  // function. Both take the same clock, so a schedule check and the calculator agree on the time.
  p_->reloj = reloj;
  p_->venta.EstablecerReloj(std::move(reloj));
}

void LNVentaAgil::EstablecerUsuario(std::function<QString()> usuario) { p_->usuario = std::move(usuario); }

void LNVentaAgil::EstablecerCatalogoPromociones(CatalogoPromociones* promociones) {
  p_->venta.EstablecerCatalogoPromociones(promociones);
}

// Kept as a pointer without ownership: the object passed must outlive this one. The calculator
// gets the same stock, so its offers and the movements made here refer to the same data.
void LNVentaAgil::EstablecerExistencias(ExistenciasVenta& existencias) {
  p_->existencias = &existencias;
  p_->venta.EstablecerExistencias(existencias);
}

QDateTime LNVentaAgil::Ahora() const { return p_->reloj(); }

// Rounds to the decimals of the register's number mask. Quantities, prices and totals pass through
// here before they are compared or stored; with two decimals, 2.345 kg and 2.35 kg would otherwise
// be different quantities that look alike on screen.
double LNVentaAgil::R(double valor) const { return RedondearConMascara(valor, caja_.FormatoNumero); }

const ClienteVenta& LNVentaAgil::Cliente() const { return p_->venta.Cliente(); }
double LNVentaAgil::TipoCambioCliente() const { return p_->venta.TipoCambioVenta(); }

// Starts a new sale for the customer, so the one on screen is cleared even when the currency is
// then refused; in that case the customer, the category discount and monedaCliente_ stay as they
// were. A missing rate is no refusal: the customer is already taken, and the result only asks for
// the rate window.
ResultadoAgil LNVentaAgil::EstablecerCliente(const ClienteVenta& cliente, const TMoneda& monedaCliente,
                                             double descuentoCliente) {
  LimpiarVentaAgil();
  Venta& venta = p_->venta;
  // The currency first: a customer whose rate cannot be read is not taken.
  const ResultadoVenta moneda = venta.EstablecerMonedaVenta(monedaCliente);
  if (moneda.estado == ResultadoVenta::Estado::Rechazado) return SinLectura(moneda.Mensaje);
  venta.EstablecerCliente(cliente);
  venta.EstablecerDescuentoCategoriaPrecio(descuentoCliente);
  monedaCliente_ = monedaCliente;
  tipoCambioEditable_ = true;
  ResultadoAgil r;
  if (moneda.estado == ResultadoVenta::Estado::SolicitarTipoCambio) {
    r.estado = Estado::SolicitarTipoCambio;
    r.ContextoTipoCambio = moneda.ContextoTipoCambio;
    r.MonedaTipoCambio = moneda.MonedaTipoCambio;
    return r;
  }
  r.estado = Estado::Modificado;
  return r;
}

// Asks for one rate at a time, the customer's currency before the price list's. With both missing,
// the list's is reported by the next call, once the first has been given. When nothing is missing
// the result comes back with its defaults.
ResultadoAgil LNVentaAgil::TipoCambioFaltante() try {
  ResultadoAgil r;
  const auto sinTipo = [this](const TMoneda& moneda) {
    const TResultadoTipoCambio tipo = tiposCambio_.TipoCambioHoy(moneda);
    // A rate that is not of today counts as missing, and so does one of zero or less, because
    // prices are converted with it.
    return !tipo.Vigente || tipo.Valor <= 0;
  };
  const TMoneda& lista = p_->venta.MonedaListaPrecio();
  // The company's own currency needs no rate. When tipoCambioEditable_ is false the sale was
  // loaded with its stored rate, so today's rate of the customer's currency is not asked for.
  if (tipoCambioEditable_ && monedaCliente_.IdMoneda > 0 &&
      monedaCliente_.IdMoneda != caja_.IdMonedaEmpresa && sinTipo(monedaCliente_)) {
    r.ContextoTipoCambio = kContextoTipoCambioCliente;
    r.MonedaTipoCambio = monedaCliente_;
  } else if (lista.IdMoneda > 0 && lista.IdMoneda != caja_.IdMonedaEmpresa && sinTipo(lista)) {
    r.ContextoTipoCambio = kContextoTipoCambioProducto;
    r.MonedaTipoCambio = lista;
  } else {
    return r;
  }
  r.estado = Estado::SolicitarTipoCambio;
  return r;
} catch (const LecturaFallida& e) {
  return SinLectura(e.Mensaje());
}

void LNVentaAgil::AceptarTipoCambio(const QString& contexto, int idTipoCambio, double valor) {
  // The list's rate is read again at each entry; only the sale's is kept here.
  if (contexto == kContextoTipoCambioCliente) p_->venta.AceptarTipoCambioVenta(idTipoCambio, valor);
}

// Changes the rate of the sale's currency: in its rate row, in the calculator and, when an order
// is open, in its lines and header, all in one transaction. An equal value is a success that
// writes nothing. With no open order only the rate row and the calculator change.
TRespuesta LNVentaAgil::CambiarTipoCambioCliente(const QString& texto) {
  if (!tipoCambioEditable_)
    return Respuesta(-1, QStringLiteral("El tipo de cambio de una venta cargada no se modifica"));
  bool ok = false;
  const double valor = texto.trimmed().toDouble(&ok);
  // The text "inf" or "nan" converts without an error, so the flag alone would let it through to
  // the prices.
  if (!ok || !std::isfinite(valor))
    return Respuesta(-1, QStringLiteral("Favor de ingresar un valor válido!"));
  if (valor <= 0) return Respuesta(-1, QStringLiteral("Favor de ingresar una cantidad mayr a 0!"));
  if (PagadaEnParte()) return Respuesta(-1, kVentaConPagoAgil);
  const double anterior = p_->venta.TipoCambioVenta();
  if (valor == anterior) return Respuesta(0, QStringLiteral("Éxito"));
  const int idActual = p_->venta.IdTipoCambioVenta();

  const bool abierta = pedido_.IdPedido > 0 && pedido_.IdEstatus == kIdEstatusAbierto;
  // The lines and the header are priced on copies. On any failure the members still hold what the
  // store holds, and only the calculator's own state has to be put back.
  DetalleAgil detalle = detalle_;
  TPedido pedido = pedido_;
  const EstadoPromociones promocionesAntes = p_->promociones;
  auto descarte = OlvidarCatalogoSiSeDescarta(p_->venta);
  int id = idActual;
  // The answer of the catch below. A step that knows its reason replaces it just before throwing;
  // any other exception leaves this general message for the cashier and its detail for the log.
  TRespuesta fallo = Respuesta(-1, QStringLiteral("No se pudo guardar el tipo de cambio"));
  try {
    bd::Transaccion transaccion(conexion_);
    LNTiposCambio tipos(conexion_, caja_, p_->reloj);
    // Without a row for the rate in use one is added, and its new id goes to the calculator along
    // with the value. With a row, its value is changed in place and the id stays.
    if (idActual <= 0) {
      const TResultadoTipoCambio nuevo = tipos.AgregarTipoCambio(monedaCliente_, valor);
      if (nuevo.IdTipoCambio <= 0) throw std::runtime_error("el tipo de cambio no se agregó");
      id = nuevo.IdTipoCambio;
    } else {
      const TRespuesta r = tipos.ModificarValorTipoCambio(idActual, valor);
      if (r.IdRespuesta != 0) {
        fallo = r;
        throw std::runtime_error(r.MensajeRespuesta.toStdString());
      }
    }
    // The open order follows the new rate, priced after the rate row so
    // that quota taxes and the list's rate read it too: the calculator
    // prices each line from its list at the new rate.
    p_->venta.AceptarTipoCambioVenta(id, valor);
    if (abierta) {
      ResultadoVenta motivo;
      if (!Calcular(detalle, &motivo)) {
        fallo = Respuesta(-1, MotivoSinCalculo(motivo));
        throw std::runtime_error(fallo.MensajeRespuesta.toStdString());
      }
      SumarTotales(pedido, detalle);
      pedido.ValorTipoCambio = valor;
      // detalle_ still holds the old lines here, so the comparison finds the ones the new rate
      // moved. The header's rate is written by the next call, since this one stores only its
      // amounts.
      GuardarCambios(detalle_, detalle, pedido);
      ActualizarTipoCambioPedido(conexion_, pedido.IdPedido, valor);
    }
    transaccion.Confirmar();
  } catch (const std::exception& e) {
    // The rollback covers the database alone. The calculator already works at the new rate by now
    // and the promotions may be those of the dropped copy, so both go back to their earlier
    // values.
    p_->venta.AceptarTipoCambioVenta(idActual, anterior);
    p_->promociones = promocionesAntes;
    EscribirLogExcepciones(
        QStringLiteral("Error al modificar el tipo de cambio LNVentaAgil.CambiarTipoCambioCliente: ") +
        QString::fromUtf8(e.what()));
    return fallo;
  }
  if (abierta) {
    detalle_ = std::move(detalle);
    pedido_ = pedido;
  }
  // From here on the copy is the sale, so the catalogue version the calculator took stays valid.
  // Dismissed earlier, a failed commit would leave old prices marked as up to date.
  descarte.dismiss();
  EscribirLogOperaciones(
      QStringLiteral("Se modificó el tipo de cambio %1 en pantalla Venta Ágil de %2 a %3")
          .arg(monedaCliente_.Clave, QString::number(anterior, 'g', 15), QString::number(valor, 'g', 15)));
  return Respuesta(0, QStringLiteral("Éxito"));
}

// Empties the screen and touches no stored data: an open order stays as it was saved. The customer
// remains, so the next product starts a sale for the same one. It runs before a customer change,
// before a load, after a failed load, and when a product is entered over a paid or cancelled sale.
void LNVentaAgil::LimpiarVentaAgil() {
  pedido_ = TPedido{};
  conPagos_ = false;
  detalle_.clear();
  p_->promociones = {};
  renglonSeleccionado_ = -1;
  referencia_.clear();
  observacionesDetalle_.clear();
  // A loaded sale brought its own global discount and rate.
  p_->venta.EstablecerDescuentoGlobal(QStringLiteral("0"));
  // Only after a loaded sale with a locked rate. The currency is set again so that the stored rate
  // of that sale does not carry over to the next one.
  if (!tipoCambioEditable_) {
    tipoCambioEditable_ = true;
    p_->venta.EstablecerMonedaVenta(monedaCliente_);
  }
}

// A line not yet stored has no id, hence -1 for zero or less. Cancelled lines are found as well,
// so a caller that is about to edit one has to test Baja itself.
int LNVentaAgil::IndiceLinea(int idDetalleLocal) const {
  if (idDetalleLocal <= 0) return -1;
  for (int i = detalle_.size() - 1; i >= 0; --i)
    if (detalle_[i].Linea.IdDetalleLocal == idDetalleLocal) return i;
  return -1;
}

// Looks from the newest line back for a live one the new entry can be added to, or returns -1.
// Anything that would make one row say two things keeps them apart: another price, unit, factor,
// package, stock layer, characteristic, list rate or remark.
int LNVentaAgil::IndiceIgual(const DetalleAgil& detalle, const LineaVenta& nueva) const {
  // The promotion's mark is the calculator's, not the cashier's remark:
  // each line's own mark is left out, the words typed are compared whole.
  const QString observaciones = nueva.ObservacionesCapturadas();
  for (int i = detalle.size() - 1; i >= 0; --i) {
    if (detalle[i].Baja) continue;
    const LineaVenta& l = detalle[i].Linea;
    // The price is compared as shown: with two decimals, 10.001 and 10.004 are the same price. A
    // product whose price was typed by hand therefore does not absorb a new unit that enters at
    // the list price.
    if (l.IdProducto == nueva.IdProducto && R(l.PrecioUnitarioOriginal) == R(nueva.PrecioUnitarioOriginal) &&
        l.IdPaquete == nueva.IdPaquete && l.IdProdCaracteristica == nueva.IdProdCaracteristica &&
        l.IdProdCapa == nueva.IdProdCapa && l.ClaveUnidad == nueva.ClaveUnidad &&
        l.ClaveUnidadBase == nueva.ClaveUnidadBase && l.FactorConversion == nueva.FactorConversion &&
        l.ValorTipoCambioPrecio == nueva.ValorTipoCambioPrecio &&
        l.ObservacionesCapturadas() == observaciones)
      return i;
  }
  return -1;
}

// Prices the live lines together. The promotions go into a local state that replaces the shared
// one only on success, so a refusal leaves both detalle and p_->promociones untouched and the
// caller has nothing to undo. motivo may be omitted, as the load does.
bool LNVentaAgil::Calcular(DetalleAgil& detalle, ResultadoVenta* motivo) {
  EstadoPromociones estado;
  if (!EnVivas(detalle,
               [&](DetalleVenta& vivas) { return p_->venta.CalcularDetalle(vivas, estado, motivo); }))
    return false;
  p_->promociones = std::move(estado);
  return true;
}

// Unlike Calcular, the promotions stay in the caller's state and not in the shared one:
// AgregarLineas goes on to price its new lines with that same state before it keeps it.
bool LNVentaAgil::AlDia(DetalleAgil& detalle, EstadoPromociones& estado, ResultadoVenta* motivo) {
  return EnVivas(detalle, [&](DetalleVenta& vivas) { return p_->venta.DetalleAlDia(vivas, estado, motivo); });
}

// Hands the step a list without cancelled lines and copies the result back by position. With A, B
// cancelled and C, the step sees A and C; vivas[0] returns to A and vivas[1] to C. The step must
// therefore neither add, remove nor reorder lines. When it fails nothing is copied back.
bool LNVentaAgil::EnVivas(DetalleAgil& detalle, const std::function<bool(DetalleVenta&)>& paso) {
  DetalleVenta vivas;
  for (const LineaAgil& l : detalle)
    if (!l.Baja) vivas.append(l.Linea);
  if (!paso(vivas)) return false;
  int j = 0;
  for (LineaAgil& l : detalle)
    if (!l.Baja) l.Linea = vivas[j++];
  return true;
}

// Adds up the live lines and rounds once, at the end: 10.50 and 4.25 give a total of 14.75. The
// balance is set equal to the total, which holds only while nothing has been paid; CargarVentaAgil
// puts the stored balance back for a sale that has payments.
void LNVentaAgil::SumarTotales(TPedido& pedido, const DetalleAgil& detalle) const {
  double total = 0, descuento = 0;
  for (const LineaAgil& l : detalle) {
    if (l.Baja) continue;
    total += l.Linea.Importe;
    descuento += l.Linea.ImporteDescuento;
  }
  pedido.ImporteTotal = R(total);
  pedido.DescuentoTotal = R(descuento);
  pedido.Saldo = pedido.ImporteTotal;
  pedido.PorcDescuentoGlobal = p_->venta.PorcDescuentoGlobalVenta();
}

// Stores the differences between two states of the sale; it must run inside the caller's
// transaction. Lines are matched by index, so despues may have more lines at its end than antes
// but never fewer or in another order. That is why a cancelled line is marked and not removed.
void LNVentaAgil::GuardarCambios(const DetalleAgil& antes, const DetalleAgil& despues,
                                 const TPedido& pedido) {
  APedidoDetalle cambiadas;
  // These pointers look into despues, which does not change during the call, so they stay valid
  // until the loop below.
  QList<const LineaVenta*> otraTasa;
  for (int i = 0; i < despues.size(); ++i) {
    const LineaVenta& linea = despues[i].Linea;
    if (despues[i].Baja || linea.IdDetalleLocal <= 0) continue;
    // A line just inserted was stored with these values.
    if (i >= antes.size()) continue;
    // Only changed lines are written. If a quantity of one product moves no other price, a sale of
    // thirty lines costs one line, its header and the summary.
    if (!MismosValores(antes[i].Linea, linea)) cambiadas.append(ComoDetalle(linea));
    if (linea.ValorTipoCambioPrecio != antes[i].Linea.ValorTipoCambioPrecio) otraTasa.append(&linea);
  }
  if (!cambiadas.isEmpty()) Exigir(ModificarPedidoDetalle(conexion_, cambiadas, pedido.IdPedido));
  // A price from a list is stored with the list's rate it was worked out at.
  for (const LineaVenta* linea : otraTasa)
    ActualizarTipoCambioPrecioDetalle(conexion_, linea->IdDetalleLocal, linea->ValorTipoCambioPrecio);
  ActualizarDatosVentaActualAgil(conexion_, pedido);
  // The tax totals the ticket and its reprints read follow the stored lines.
  EscribirResumenPedido(conexion_, pedido.IdPedido);
}

// A layer takes precedence over a characteristic, and a line that names neither moves nothing
// here. The quantity goes in the base unit, as CantidadBase gives it. It is called within a
// transaction, so that line and stock are stored together.
void LNVentaAgil::MoverExistencia(const LineaVenta& linea, bool devolver) {
  if (!p_->existencias || (linea.IdProdCapa <= 0 && linea.IdProdCaracteristica <= 0)) return;
  const OrigenExistencia origen =
      linea.IdProdCapa > 0 ? OrigenExistencia::Capa : OrigenExistencia::Caracteristica;
  const int id = linea.IdProdCapa > 0 ? linea.IdProdCapa : linea.IdProdCaracteristica;
  if (devolver)
    p_->existencias->Aumentar(origen, id, linea.CantidadBase());
  else
    p_->existencias->Descontar(origen, id, linea.CantidadBase());
}

// Creates the order's header, with its reference and its mark as a waiting sale, and returns it as
// the screen needs it. Errors are logged here and answered with an empty TPedido, so the caller
// must check IdPedido instead of expecting an exception.
TPedido LNVentaAgil::Agregar(const QDateTime& ahora) {
  try {
    const bool global = caja_.EmpresaActual.FacturacionGlobal;
    DatosPedido datos;
    datos.IdEstatus = kIdEstatusAbierto;
    datos.IdCliente = Cliente().IdCliente;
    // The back-office seller, as the sale page stores it: sales by seller count it.
    datos.IdVendedor = p_->usuario ? LeerIdVendedorAsociado(conexion_, p_->usuario()) : 0;
    datos.Serie = global ? caja_.CajaActual.SerieVenta : caja_.CajaActual.SerieFactura;
    // The register's folio is only what goes in. The header returned below takes the folio and
    // order number that EscribirPedido gives back, which are the ones stored.
    datos.Folio = global ? caja_.CajaActual.FolioVenta : caja_.CajaActual.FolioFactura;
    datos.ClaveMoneda = p_->venta.ClaveMonedaVenta();
    datos.ValorTipoCambio = p_->venta.TipoCambioVenta();
    datos.IdCaja = caja_.CajaActual.IdCaja;
    datos.IdAlmacen = caja_.AlmacenActual.IdAlmacen;
    datos.IdEmpresa = caja_.IdEmpresaActual;
    datos.FacturacionGlobal = global;
    datos.ClaveMonedaBase = caja_.ClaveMonedaEmpresa;
    datos.Ahora = ahora;

    bd::Transaccion transaccion(conexion_);
    const PedidoEscrito escrito = EscribirPedido(conexion_, datos);
    ActualizarReferenciaPedido(conexion_, escrito.IdPedido, referencia_);
    MarcarPaginaVentaEnEspera(conexion_, escrito.IdPedido, true);
    transaccion.Confirmar();

    TPedido pedido;
    pedido.IdPedido = escrito.IdPedido;
    pedido.Fecha = DateTimeToTextoAMD(ahora);
    pedido.IdEstatus = kIdEstatusAbierto;
    pedido.IdCliente = datos.IdCliente;
    pedido.NumeroOrden = escrito.NumeroOrden;
    pedido.Serie = datos.Serie;
    pedido.Folio = escrito.Folio;
    pedido.IdCaja = datos.IdCaja;
    pedido.IdAlmacen = datos.IdAlmacen;
    pedido.IdEmpresa = datos.IdEmpresa;
    pedido.IdVendedor = datos.IdVendedor;
    pedido.ClaveMoneda = datos.ClaveMoneda;
    pedido.ValorTipoCambio = datos.ValorTipoCambio;
    pedido.ClaveMonedaBase = datos.ClaveMonedaBase;
    pedido.Referencia = referencia_;
    return pedido;
  } catch (const ErrorPasoVenta& e) {
    EscribirLogExcepciones(QStringLiteral("Error al crear el encabezado de la venta LNVentaAgil.Agregar: ") +
                           e.Contexto() + QString::fromUtf8(e.what()));
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al crear el encabezado de la venta LNVentaAgil.Agregar: ") +
                           QString::fromUtf8(e.what()));
  }
  return TPedido{};
}

// Takes one entry from text to line: quantity and code, the currency's rate, the product, its unit
// and schedule, the weight, and last its stock. It may stop halfway with a state that asks the
// page for something: a rate, one of several products, a unit or a stock row. Nothing has been
// stored then; the page answers by repeating the entry with the choice, or through
// AgregarSeleccion for stock rows. Data that could not be read is refused in a message box.
ResultadoAgil LNVentaAgil::AgregarProducto(const EntradaAgil& entrada) try {
  const QString texto = entrada.Texto.trimmed();
  if (texto.isEmpty()) return {};
  // A finished sale may still be on screen. The first product after it opens a new one for the
  // same customer instead of being added to a closed order.
  if (pedido_.IdEstatus == kIdEstatusPagado || pedido_.IdEstatus == kIdEstatusCancelado) LimpiarVentaAgil();
  if (PagadaEnParte()) return Rechazo(kVentaConPagoAgil);
  if (Cliente().IdCliente <= 0) return Rechazo(QStringLiteral("Indique un Cliente"));

  // The "*" rule: quantity first, then the code.
  double cantidad = 1;
  QString codigo = texto;
  // "3*ABC" is three of ABC, and a plain "ABC" is one. "*ABC" is refused, because the empty first
  // part is no quantity.
  const QStringList partes = texto.split(QLatin1Char('*'));
  if (partes.size() >= 2) {
    const std::optional<double> leida = LeerCantidad(partes[0]);
    if (!leida) return Rechazo(kCantidadMayorCeroAgil);
    // The range goes first, since an infinite reading must be stopped before it is rounded. The
    // zero check comes after rounding: with two decimals, 0.001 is typed as a positive number but
    // would be sold as 0.00.
    if (!CapturableConMascara(*leida, caja_.FormatoNumero)) return Rechazo(kCantidadFueraDeRango);
    if (R(*leida) <= 0) return Rechazo(kCantidadMayorCeroAgil);
    cantidad = R(*leida);
    codigo = partes[1].trimmed();
  }
  if (codigo.isEmpty()) return Rechazo(QStringLiteral("No se encontró el producto"), true);

  // A new sale takes today's rate of its currency; a loaded one keeps its own.
  if (tipoCambioEditable_ && monedaCliente_.IdMoneda > 0 &&
      monedaCliente_.IdMoneda != caja_.IdMonedaEmpresa) {
    const TResultadoTipoCambio tipo = tiposCambio_.TipoCambioHoy(monedaCliente_);
    if (!tipo.Vigente || tipo.Valor <= 0) {
      ResultadoAgil r;
      r.estado = Estado::SolicitarTipoCambio;
      r.ContextoTipoCambio = kContextoTipoCambioCliente;
      r.MonedaTipoCambio = monedaCliente_;
      return r;
    }
    // Today's rate is taken only before the order exists. An order already open keeps the rate its
    // header and lines were stored with, even if the day's rate has moved since.
    if (pedido_.IdPedido <= 0) p_->venta.AceptarTipoCambioVenta(tipo.IdTipoCambio, tipo.Valor);
  }

  // A product picked by the cashier skips the search, otherwise a shared code would open the same
  // choice again. The search goes from the shared number and code, where more than one match asks
  // the page to choose, to the number alone and then to the code in capitals.
  TProducto producto = entrada.Elegido;
  if (producto.IdProducto <= 0) {
    AProducto varios = catalogo_.ProductosPorNumeroPorCodigo(codigo);
    if (varios.size() > 1) {
      ResultadoAgil r;
      r.estado = Estado::ProductosMismoCodigo;
      r.Productos = varios;
      return r;
    }
    if (varios.size() == 1) producto = varios.first();
    if (producto.IdProducto <= 0) producto = catalogo_.ProductoPorNumero(codigo);
    if (producto.IdProducto <= 0) producto = catalogo_.ProductoPorCodigo(codigo.toUpper());
  }
  // A size or colour label: its product, sold from that characteristic.
  std::optional<CaracteristicaProducto> caracteristica;
  if (producto.IdProducto <= 0 && p_->existencias) {
    try {
      caracteristica = p_->existencias->CaracteristicaPorNumero(codigo);
      if (caracteristica) producto = catalogo_.ProductoPorIdProducto(caracteristica->IdProducto);
    } catch (const LecturaFallida&) {
      throw;  // the product is there but could not be read: not "not found"
    } catch (const std::exception& e) {
      EscribirLogExcepciones(
          QStringLiteral("Error al obtener el Producto LNProductos.ObtenerProductoPorCodigo: ") +
          QString::fromUtf8(e.what()));
      producto = {};
    }
    if (producto.IdProducto <= 0) caracteristica.reset();
  }
  // A package's code adds its products, the quantity saying how many times.
  if (producto.IdProducto <= 0) return AgregarPaquete(codigo, cantidad);

  // The entry stops here until a unit is known. It comes back with UnidadElegida set or with a
  // ClaveUnidad, and either one lets it pass, so the picker does not open twice.
  if (producto.UsaUnidades && !entrada.UnidadElegida && entrada.ClaveUnidad.isEmpty())
    return UnidadesVenta(producto);
  if (const std::optional<QString> restriccion = catalogo_.RestriccionHorario(producto.IdCategoria, Ahora()))
    return Rechazo(*restriccion, true);

  // The weight replaces the typed quantity only if the product's sale unit is one that uses the
  // scale. The zero check is repeated because an empty scale, or a weight that rounds to nothing,
  // would otherwise make a line of zero.
  if (producto.UsaUnidades && entrada.PesoBascula) {
    const TUnidadProducto unidad = catalogo_.UnidadProducto(producto);
    if (unidad.UnidadVenta.UsaBascula)
      cantidad = R(CantidadPesada(*entrada.PesoBascula, unidad.FactorConversion));
    if (cantidad <= 0) return Rechazo(kCantidadMayorCeroAgil);
  }

  LineaVenta nueva;
  const ResultadoVenta preparada = p_->venta.PrepararLinea(producto, cantidad, entrada.ClaveUnidad, nueva);
  if (preparada.estado == ResultadoVenta::Estado::SolicitarTipoCambio) {
    ResultadoAgil r;
    r.estado = Estado::SolicitarTipoCambio;
    r.ContextoTipoCambio = preparada.ContextoTipoCambio;
    r.MonedaTipoCambio = preparada.MonedaTipoCambio;
    return r;
  }
  if (!preparada.Aceptado()) return Rechazo(preparada.Mensaje, true);

  if (caracteristica) {
    // Its stock covers the quantity when the company checks stock.
    bool suficiente = true;
    // Stock is compared only when the company's setting is known and on; an unknown setting counts
    // as off.
    try {
      suficiente = !p_->existencias->ValidarExistencia().value_or(false) ||
                   cantidad <= p_->existencias->Existencia(OrigenExistencia::Caracteristica,
                                                           caracteristica->IdProductoCaracteristica) *
                                   nueva.FactorConversion;
    } catch (const std::exception& e) {
      EscribirLogExcepciones(
          QStringLiteral("Error al obtener el Producto LNProductos.ObtenerProductoPorCodigo: ") +
          QString::fromUtf8(e.what()));
      // A stock that could not be read counts as insufficient: the entry is refused rather than
      // sold without knowing.
      suficiente = false;
    }
    if (!suficiente) {
      ResultadoAgil r = Rechazo(QStringLiteral("El producto no cuenta con existencias suficientes."), true);
      r.EnCuadroMensaje = true;
      return r;
    }
    nueva.IdProdCaracteristica = caracteristica->IdProductoCaracteristica;
    // The three descriptions become the line's remark, joined as "A/B/C". As the remark takes part
    // in IndiceIgual, two sizes of one product stay on separate lines.
    nueva.Observaciones = caracteristica->Descripcion[0] + QLatin1Char('/') + caracteristica->Descripcion[1] +
                          QLatin1Char('/') + caracteristica->Descripcion[2];
    // The label already says which stock the line is sold from, so the offer of stock rows below
    // does not apply.
    return AgregarLinea(std::move(nueva));
  }
  if (p_->existencias) {
    // No offer means the product is sold without choosing stock. An offer in any state other than
    // SeleccionarExistencias is a refusal with its message; otherwise the rows go to the page, and
    // the sale continues in AgregarSeleccion.
    if (const std::optional<ResultadoVenta> oferta = p_->venta.OfertaExistencias(producto)) {
      if (oferta->estado != ResultadoVenta::Estado::SeleccionarExistencias) {
        ResultadoAgil r = Rechazo(oferta->Mensaje, true);
        r.EnCuadroMensaje = true;
        return r;
      }
      ResultadoAgil r;
      r.estado = Estado::SeleccionarExistencias;
      r.Producto = producto;
      r.Seleccion = oferta->Seleccion;
      return r;
    }
  }
  nueva.Observaciones = observacionesDetalle_.trimmed();
  return AgregarLinea(std::move(nueva));
} catch (const LecturaFallida& e) {
  return SinLectura(e.Mensaje());
}

// Answers with the unit picker and adds nothing. The preselected key is the product's sale unit,
// or its plain unit when it has none.
ResultadoAgil LNVentaAgil::UnidadesVenta(const TProducto& producto) {
  ResultadoAgil r;
  r.estado = Estado::ElegirUnidad;
  r.Producto = producto;
  r.ClaveUnidad = producto.ClaveUnidadVenta.isEmpty() ? producto.Unidad : producto.ClaveUnidadVenta;
  try {
    const UnidadesVentaProducto unidades =
        ObtenerUnidadesVentaProducto(conexion_, caja_.IdEmpresaActual, producto);
    r.Unidades = unidades.Descripciones;
    r.ClavesUnidades = unidades.Claves;
    r.UnidadSeleccionada = unidades.Seleccionada;
    r.UnidadFija = TienePermisoCapturarUnidadVenta(conexion_, caja_.CajaActual.IdUsuarioVendedor);
  } catch (const LecturaFallida&) {
    throw;  // no picker without the units: the entry is refused
  } catch (const std::exception& e) {
    // An error other than an unreadable record is logged and the picker still opens, with the
    // product's own unit key and whatever had been filled before the error.
    EscribirLogExcepciones(QStringLiteral("Error al obtener unidades venta producto. "
                                          "LNUnidadesMedida.ObtenerUnidadesVentaProductoVentaAgil: ") +
                           QString::fromUtf8(e.what()));
  }
  return r;
}

// cantidades runs parallel to the rows of the selection, and rows without a quantity are skipped.
// Each row taken becomes its own line tied to its layer or characteristic. All are prepared before
// any is added, so one refused row leaves the sale as it was.
ResultadoAgil LNVentaAgil::AgregarSeleccion(const SeleccionExistencias& seleccion,
                                            const QList<double>& cantidades) try {
  if (PagadaEnParte()) return Rechazo(kVentaConPagoAgil);
  // As on the sale page: nothing goes in while one row asks for more than it holds.
  if (p_->existencias && p_->venta.SeleccionSinExistencia(seleccion, cantidades))
    return Rechazo(kSeleccionSinExistencia);
  QList<LineaVenta> lineas;
  for (int i = 0; i < seleccion.Filas() && i < cantidades.size(); ++i) {
    if (cantidades[i] <= 0) continue;
    LineaVenta nueva;
    const ResultadoVenta preparada = p_->venta.PrepararLinea(seleccion.Producto, R(cantidades[i]), {}, nueva);
    if (!preparada.Aceptado()) return Rechazo(preparada.Mensaje);
    // Each row's layer or characteristic says which in the line's remarks.
    if (seleccion.Origen == OrigenExistencia::Capa) {
      nueva.IdProdCapa = seleccion.Capas[i].IdProductoCapa;
      nueva.Observaciones = TextoCapa(seleccion.Capas[i], seleccion.Series);
    } else {
      nueva.IdProdCaracteristica = seleccion.Caracteristicas[i].IdProductoCaracteristica;
      nueva.Observaciones = TextoCaracteristica(seleccion.Caracteristicas[i]);
    }
    lineas.append(nueva);
  }
  // Every row taken goes in with its stock, or none does.
  if (lineas.isEmpty()) return Rechazo(kCantidadMayorCeroAgil);
  return AgregarLineas(lineas);
} catch (const LecturaFallida& e) {
  return SinLectura(e.Mensaje());
}

ResultadoAgil LNVentaAgil::AgregarLinea(LineaVenta nueva) { return AgregarLineas({std::move(nueva)}); }

// The one way into the sale for new lines. It brings the existing lines up to date, groups or
// appends each new one, prices again if something grew, checks the total, creates the order if
// there is none, and stores everything together. Until the commit it works on copies, and each way
// out before it puts the promotions back.
ResultadoAgil LNVentaAgil::AgregarLineas(QList<LineaVenta> nuevas) {
  if (nuevas.isEmpty()) return Rechazo(QStringLiteral("No se encontró el producto"), true);
  const EstadoPromociones promocionesAntes = p_->promociones;
  auto descarte = OlvidarCatalogoSiSeDescarta(p_->venta);
  // A missing rate opens its window; a refusal keeps its message box, and
  // then the typed entry too, as the sale page does.
  const auto sinCalculo = [&](const ResultadoVenta& motivo) {
    p_->promociones = promocionesAntes;
    if (motivo.estado != ResultadoVenta::Estado::SolicitarTipoCambio)
      return motivo.EnCuadroMensaje ? SinLectura(motivo.Mensaje) : Rechazo(motivo.Mensaje, true);
    ResultadoAgil r;
    r.estado = Estado::SolicitarTipoCambio;
    r.ContextoTipoCambio = motivo.ContextoTipoCambio;
    r.MonedaTipoCambio =
        motivo.ContextoTipoCambio == kContextoTipoCambioProducto ? motivo.MonedaTipoCambio : monedaCliente_;
    return r;
  };
  ResultadoVenta motivo;
  DetalleAgil detalle = detalle_;
  EstadoPromociones estado = p_->promociones;
  // The lines there are follow today's list rates and the catalogue first,
  // as on the sale page: one price per product. The sale keeps its rate.
  if (!AlDia(detalle, estado, &motivo)) return sinCalculo(motivo);
  bool agrupada = false;
  int ultima = -1;
  // A new line is looked for in the working copy, which already has those added earlier in this
  // loop. So a package entered three times, with 2 of a product in it, ends as one line of 6 and
  // not three of 2, as long as the rest matches.
  for (LineaVenta& nueva : nuevas) {
    const int igual = IndiceIgual(detalle, nueva);
    if (igual >= 0) {
      LineaVenta& existente = detalle[igual].Linea;
      existente.Cantidad = R(existente.Cantidad + nueva.Cantidad);
      agrupada = true;
      ultima = igual;
      continue;
    }
    // A new line is priced alone, as on the sale page.
    DetalleVenta vivas;
    for (const LineaAgil& l : detalle)
      if (!l.Baja) vivas.append(l.Linea);
    if (!p_->venta.CalcularLineaNueva(nueva, estado, vivas, &motivo)) return sinCalculo(motivo);
    detalle.append(LineaAgil{nueva, false});
    ultima = detalle.size() - 1;
  }
  // Kept before Calcular, which replaces it with the promotions of the full pricing when a line
  // grew. From here on a failure has to restore promocionesAntes.
  p_->promociones = std::move(estado);
  // A grown line re-prices the sale.
  if (agrupada && !Calcular(detalle, &motivo)) return sinCalculo(motivo);
  // The sale's total stays within what an amount may be, as each line's does.
  double total = 0;
  for (const LineaAgil& l : detalle)
    if (!l.Baja) total += l.Linea.Importe;
  if (!CapturableConMascara(total, caja_.FormatoNumero)) {
    p_->promociones = promocionesAntes;
    return Rechazo(kImporteFueraDeRango, true);
  }
  TPedido pedido = pedido_;
  try {
    bd::Transaccion transaccion(conexion_);
    // The order is created only once its lines are priced, with them: a
    // refused or failed entry uses no folio.
    if (pedido.IdPedido <= 0) {
      pedido = Agregar(Ahora());
      if (pedido.IdPedido <= 0) {
        p_->promociones = promocionesAntes;
        return Rechazo(kErrorRegistrarVentaAgil, true);
      }
    }
    SumarTotales(pedido, detalle);
    // Starts at the old size, so it covers just the lines appended in this call. They are inserted
    // one by one because each answer brings the id of its row, which the line needs for later
    // edits. Their values are final by now, which is why GuardarCambios skips them.
    for (int i = detalle_.size(); i < detalle.size(); ++i) {
      LineaVenta& linea = detalle[i].Linea;
      linea.IdPedido = pedido.IdPedido;
      const TRespuesta agregada = AgregarPedidoDetalle(conexion_, {ComoDetalle(linea)}, pedido.IdPedido);
      Exigir(agregada);
      linea.IdDetalleLocal = agregada.ValorRespuesta.toInt();
    }
    // Goes by the quantities entered and not by the resulting lines: a line that grows from 3 to 5
    // takes only 2 out of stock.
    for (const LineaVenta& nueva : nuevas) MoverExistencia(nueva, false);
    GuardarCambios(detalle_, detalle, pedido);
    transaccion.Confirmar();
  } catch (const std::exception& e) {
    p_->promociones = promocionesAntes;
    EscribirLogExcepciones(
        QStringLiteral("Error al registrar el producto en la venta LNVentaAgil.AgregarLineas: ") +
        QString::fromUtf8(e.what()));
    return Rechazo(kErrorGuardarLinea, true);
  }
  // Must be read before detalle_ is replaced, as the old size tells a new line from a grown one.
  // With several lines, the last one decides the state reported.
  const bool nueva = ultima >= detalle_.size();
  descarte.dismiss();
  detalle_ = std::move(detalle);
  pedido_ = pedido;
  observacionesDetalle_.clear();
  ResultadoAgil r;
  r.estado = nueva ? Estado::Agregado : Estado::Agrupado;
  r.IdDetalleLocal = detalle_[ultima].Linea.IdDetalleLocal;
  r.LimpiarEdit = true;
  // The last new or grown line's row is the selected one.
  renglonSeleccionado_ = RenglonDeLinea(ultima, false);
  return r;
}

// Adds the products of a package as ordinary lines that carry its id. Products that are missing,
// refused or without quantity are left out and counted, and the rest still goes in with a notice.
// If none remains, AgregarLineas receives an empty list and answers that the product was not
// found.
ResultadoAgil LNVentaAgil::AgregarPaquete(const QString& codigo, double veces) {
  if (!p_->existencias) return Rechazo(QStringLiteral("No se encontró el producto"), true);
  const PaqueteVenta paquete = p_->existencias->Paquete(codigo, Cliente().IdCliente);
  if (paquete.IdPaqueteServidor <= 0 || paquete.Detalle.isEmpty())
    return Rechazo(QStringLiteral("No se encontró el producto"), true);
  // A package is sold whole, from 1 to 99 times: 1.5 is refused. This comes after the lookup, so a
  // code that is no package is reported as not found whatever its quantity.
  if (veces != std::floor(veces) || veces < 1 || veces > 99) return Rechazo(kCantidadMayorCeroAgil);
  QList<LineaVenta> lineas;
  int faltantes = 0;
  for (int vez = 0; vez < static_cast<int>(veces); ++vez)
    for (const DetallePaquete& d : paquete.Detalle) {
      const TProducto producto = d.IdProducto > 0 ? catalogo_.ProductoPorIdProducto(d.IdProducto)
                                                  : catalogo_.ProductoPorNumero(d.NumeroProducto);
      LineaVenta linea;
      if (producto.IdProducto < 1 || d.Cantidad <= 0) {
        // Counted on every round: a package entered three times with one product missing reports
        // 3.
        ++faltantes;
        continue;
      }
      const ResultadoVenta preparada = p_->venta.PrepararLinea(producto, d.Cantidad, {}, linea);
      // A missing rate stops the whole package, because it is something the cashier can supply and
      // then enter the code again. Nothing has been added at this point.
      if (preparada.estado == ResultadoVenta::Estado::SolicitarTipoCambio) {
        ResultadoAgil r;
        r.estado = Estado::SolicitarTipoCambio;
        r.ContextoTipoCambio = preparada.ContextoTipoCambio;
        r.MonedaTipoCambio = preparada.MonedaTipoCambio;
        return r;
      }
      // A product refused for its cost is as unavailable as a missing one.
      if (!preparada.Aceptado()) {
        ++faltantes;
        continue;
      }
      linea.IdPaquete = paquete.IdPaqueteServidor;
      linea.Observaciones = QStringLiteral("Paquete");
      lineas.append(linea);
    }
  ResultadoAgil r = AgregarLineas(lineas);
  if (r.Aceptado() && faltantes > 0)
    r.Mensaje = QString::number(faltantes) + QStringLiteral(" productos no se encuentran disponibles");
  return r;
}

// Brings a stored sale to the screen. The screen is cleared first, so a failed load leaves no sale
// on it. Records are read before the calculator is changed; then come the currency, the customer,
// the discounts and the stored rate, and last the lines are priced. A sale with payments skips the
// pricing and keeps what it was charged.
TRespuesta LNVentaAgil::CargarVentaAgil(int idPedido) {
  LimpiarVentaAgil();
  try {
    TPedido pedido = LeerPedido(conexion_, idPedido);
    if (pedido.IdPedido < 1) return Respuesta(-1, kErrorCargarVentaAgil);
    const APedidoDetalle lineas = LeerDetallesPedido(conexion_, idPedido);
    const TCliente cliente = ObtenerClientePorIdCliente(conexion_, pedido.IdCliente);
    if (cliente.IdCliente < 1) return Respuesta(-1, kErrorCargarVentaAgil);
    const TMoneda moneda = Obte4nerMonedaPorIdMoneda(conexion_, cliente.IdMoneda, caja_.IdEmpresaActual);
    if (moneda.IdMoneda < 1) return Respuesta(-1, kErrorCargarVentaAgil);

    // Every line's product is read before the sale's customer, discount or
    // currency switch: a failed load leaves the customer there was.
    DetalleAgil cargado;
    // Cancelled lines are loaded as well, with their mark, because the list shows them with their
    // two rows.
    for (const TPedidoDetalle& d : lineas) {
      const TProducto producto = catalogo_.ProductoPorIdProducto(d.IdProducto);
      cargado.append(
          LineaAgil{LineaVenta::DePedidoDetalle(d, producto.NumeroProducto, producto.Descripcion), d.Baja});
    }

    ClienteVenta elegido;
    elegido.IdCliente = cliente.IdCliente;
    elegido.NumeroCliente = cliente.NumeroCliente;
    elegido.RazonSocial = cliente.RazonSocial;
    elegido.ListaPrecios = cliente.PrecioProducto;
    Venta& venta = p_->venta;
    const ResultadoVenta enMoneda = venta.EstablecerMonedaVenta(moneda);
    if (enMoneda.estado == ResultadoVenta::Estado::Rechazado) {
      LimpiarVentaAgil();
      return Respuesta(-1, enMoneda.Mensaje);
    }
    venta.EstablecerCliente(elegido);
    venta.EstablecerDescuentoCategoriaPrecio(cliente.DescuentoCliente);
    // The stored rate, whatever today's is.
    venta.AceptarTipoCambioVenta(-1, pedido.ValorTipoCambio > 0 ? pedido.ValorTipoCambio : 1);
    venta.EstablecerDescuentoGlobal(FormatearNumero(pedido.PorcDescuentoGlobal, kMascaraPorcentaje));
    monedaCliente_ = moneda;
    // For a sale in another currency this locks the rate: the rate edit refuses a change, and
    // neither a new product nor the check for missing rates asks for today's rate of that
    // currency.
    tipoCambioEditable_ = moneda.IdMoneda == caja_.IdMonedaEmpresa;

    // The sale keeps its stored rate; a price from a list follows the list
    // at today's rate of its currency, so that a line added now is priced
    // as the loaded ones. Prices typed by hand stay.
    DetalleVenta lineasVenta;
    for (const LineaAgil& l : cargado) lineasVenta.append(l.Linea);
    // A sale paid in part keeps what it was charged, header totals included.
    const bool enParte = pedido.IdEstatus == kIdEstatusAbierto && TienePagos(conexion_, idPedido);
    if (pedido.IdEstatus == kIdEstatusAbierto && !enParte)
      venta.SoltarPreciosDeLista(lineasVenta, venta.TipoCambioVenta());
    for (int i = 0; i < cargado.size(); ++i) cargado[i].Linea = lineasVenta[i];
    detalle_ = cargado;
    // The lines are priced again, and a list's price that moved is stored
    // with its header and tax totals. A sale paid in part is shown as it was
    // charged: nothing of today's catalogue (a price, a discount, a
    // promotion) reaches its lines.
    DetalleAgil calculado = detalle_;
    // A sale that cannot be priced now is no failed load: Calcular leaves its copy alone and the
    // lines remain as set above.
    if (!enParte && Calcular(calculado)) {
      TPedido conTotales = pedido;
      SumarTotales(conTotales, calculado);
      bool movidas = false;
      // Prices are compared rounded, so noise beyond the mask's decimals does not write to the
      // store each time a sale is opened.
      for (int i = 0; i < calculado.size(); ++i)
        movidas = movidas || (!calculado[i].Baja && R(calculado[i].Linea.PrecioUnitarioOriginal) !=
                                                        R(detalle_[i].Linea.PrecioUnitarioOriginal));
      if (movidas) {
        bd::Transaccion transaccion(conexion_);
        GuardarCambios(cargado, calculado, conTotales);
        transaccion.Confirmar();
      }
      detalle_ = std::move(calculado);
    }
    // The shown totals are the lines', whatever the header kept.
    const double saldo = pedido.Saldo;
    const double total = pedido.ImporteTotal;
    SumarTotales(pedido, detalle_);
    if (enParte) pedido.ImporteTotal = total;
    // SumarTotales has just set the balance to the total. A sale of 100 with 40 left to pay gets
    // its 40 back here, and a paid one its 0. Where the stored balance equalled the stored total,
    // nothing had been paid and the balance follows the total shown.
    if ((enParte || pedido.IdEstatus != kIdEstatusAbierto) && saldo != total) pedido.Saldo = saldo;
    pedido_ = pedido;
    conPagos_ = enParte;
    // The row count minus one is the last row, or -1 for a sale without lines. With one live line
    // and a cancelled one after it there are three rows, and row 2 is selected, the red one.
    renglonSeleccionado_ = RenglonDeLinea(detalle_.size(), false) - 1;
    if (pedido.IdEstatus == kIdEstatusAbierto) AnotarPaginaEspera(conexion_, idPedido, true);
    return Respuesta(0, QStringLiteral("Éxito!"));
  } catch (const LecturaFallida& e) {
    // Logged by its reader; the cashier learns what could not be read.
    LimpiarVentaAgil();
    return Respuesta(-1, e.Mensaje());
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al cargar la venta LNVentaAgil.CargarVentaAgil: ") +
                           QString::fromUtf8(e.what()));
    LimpiarVentaAgil();
    return Respuesta(-1, kErrorCargarVentaAgil);
  }
}

// Cancels the open order, records the cancelled movements if it had payments, and returns the
// stock, all or nothing. The lines stay on screen under the cancelled status until the next
// product or load clears them.
TRespuesta LNVentaAgil::CancelarVentaAgil() {
  if (pedido_.IdPedido <= 0 || pedido_.IdEstatus != kIdEstatusAbierto)
    return Respuesta(-1, QStringLiteral("No hay una venta abierta que cancelar"));
  QString devolver;
  try {
    bd::Transaccion transaccion(conexion_);
    Exigir(CancelarVenta(conexion_, pedido_.IdPedido, Ahora()));
    // What was paid in part goes back to the customer: the cut nets it out,
    // and the cashier is told how much to hand back.
    if (PagadaEnParte()) {
      const std::optional<QString> pagado = TextoPagado();
      // If the amounts paid could not be read, or came out empty, the cashier still gets the
      // general reminder to return the money. The cancellation does not depend on that text.
      devolver = QStringLiteral("Venta %1-%2 cancelada: ").arg(pedido_.Serie, pedido_.Folio) +
                 (pagado && !pagado->isEmpty() ? QStringLiteral("devuelva al cliente ") + *pagado
                                               : kDevolverPagadoAgil.toLower());
      Exigir(InsertarMovimientosCancelados(conexion_, pedido_.NumeroOrden, Ahora()));
    }
    // A line cancelled earlier gave its stock back at that moment; returning it again would count
    // it twice.
    for (const LineaAgil& l : detalle_)
      if (!l.Baja) MoverExistencia(l.Linea, true);
    transaccion.Confirmar();
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al cancelar la venta LNVentaAgil.CancelarVentaAgil: ") +
                           QString::fromUtf8(e.what()));
    return RespuestaDeFalloAlmacen(e, kErrorCancelarVenta);
  }
  pedido_.IdEstatus = kIdEstatusCancelado;
  TRespuesta respuesta = Respuesta(0, QStringLiteral("Éxito"));
  // The text for the cashier on what to hand back. It is empty when nothing had been paid.
  respuesta.ValorRespuesta = devolver;
  return respuesta;
}

// Cancels one line. The others are priced again, because a promotion or discount may have depended
// on it, and the sale stays as it was if they cannot be.
TRespuesta LNVentaAgil::EliminarProductoVentaAgil(int idDetalleLocal) {
  const int indice = IndiceLinea(idDetalleLocal);
  if (pedido_.IdEstatus != kIdEstatusAbierto || indice < 0 || detalle_[indice].Baja)
    return Respuesta(-1, QStringLiteral("Seleccione un producto de la venta"));
  if (PagadaEnParte()) return Respuesta(-1, kVentaConPagoAgil);
  DetalleAgil detalle = detalle_;
  detalle[indice].Baja = true;
  const EstadoPromociones promocionesAntes = p_->promociones;
  auto descarte = OlvidarCatalogoSiSeDescarta(p_->venta);
  ResultadoVenta motivo;
  if (!Calcular(detalle, &motivo)) return Respuesta(-1, MotivoSinCalculo(motivo));
  TPedido pedido = pedido_;
  SumarTotales(pedido, detalle);
  try {
    bd::Transaccion transaccion(conexion_);
    // This is what stores the cancellation: GuardarCambios passes over lines marked Baja and
    // writes only the others, the header and the summary.
    Exigir(BajaDetalle(conexion_, idDetalleLocal));
    MoverExistencia(detalle[indice].Linea, true);
    GuardarCambios(detalle_, detalle, pedido);
    transaccion.Confirmar();
  } catch (const std::exception& e) {
    p_->promociones = promocionesAntes;
    EscribirLogExcepciones(
        QStringLiteral("Error al eliminar el producto LNVentaAgil.EliminarProductoVentaAgil: ") +
        QString::fromUtf8(e.what()));
    return RespuestaDeFalloAlmacen(e, kErrorBajaDetalle);
  }
  descarte.dismiss();
  detalle_ = std::move(detalle);
  pedido_ = pedido;
  // The red row of the cancelled line is the selected one.
  renglonSeleccionado_ = RenglonDeLinea(indice, true);
  return Respuesta(0, QStringLiteral("Éxito"));
}

// Discounts and prices need manager mode or the seller's own permission, and are denied otherwise.
// Deleting a line or cancelling the sale is allowed unless the setting asks for a manager. An
// error while reading a permission or the setting is logged and denies the action.
Autorizacion LNVentaAgil::AutorizarAccion(AccionAgil accion, bool modoGerente) {
  try {
    const int usuario = caja_.CajaActual.IdUsuarioVendedor;
    switch (accion) {
      case AccionAgil::DescuentoProducto:
        return modoGerente || TienePermisoDescuentoProducto(conexion_, usuario) ? Autorizacion::Permitida
                                                                                : Autorizacion::Negada;
      case AccionAgil::DescuentoGlobal:
        return modoGerente || TienePermisoDescuentoGlobal(conexion_, usuario) ? Autorizacion::Permitida
                                                                              : Autorizacion::Negada;
      case AccionAgil::PrecioProducto:
        return modoGerente || TienePermisoCambiarPrecio(conexion_, usuario) ? Autorizacion::Permitida
                                                                            : Autorizacion::Negada;
      case AccionAgil::EliminarProducto:
        return !modoGerente && catalogo_.SolicitarAutorizacionEliminarProducto()
                   ? Autorizacion::SolicitarGerente
                   : Autorizacion::Permitida;
      case AccionAgil::CancelarVenta: {
        // Only an open sale with lines loses anything.
        const bool conLineas = pedido_.IdEstatus == kIdEstatusAbierto && Articulos().Articulos > 0;
        return conLineas && !modoGerente && catalogo_.SolicitarAutorizacionEliminarProducto()
                   ? Autorizacion::SolicitarGerente
                   : Autorizacion::Permitida;
      }
    }
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al validar el permiso LNVentaAgil.AutorizarAccion: ") +
                           QString::fromUtf8(e.what()));
  }
  return Autorizacion::Negada;
}

// What the value window shows when it opens, or nullopt when it must not open: no open sale, one
// with payments, or a line that is missing or cancelled. The line id does not matter for the
// global discount.
std::optional<ModalValorAgil> LNVentaAgil::AbrirValor(ValorAgil valor, int idDetalleLocal) const {
  if (pedido_.IdPedido <= 0 || pedido_.IdEstatus != kIdEstatusAbierto || PagadaEnParte()) return std::nullopt;
  ModalValorAgil modal;
  if (valor == ValorAgil::DescuentoGlobal) {
    modal.Encabezado = kEncabezadoDescuentoGlobal;
    modal.Valor = FormatearNumero(p_->venta.PorcDescuentoGlobalVenta(), QStringLiteral("0.00"));
    return modal;
  }
  const int indice = IndiceLinea(idDetalleLocal);
  if (indice < 0 || detalle_[indice].Baja) return std::nullopt;
  const LineaVenta& linea = detalle_[indice].Linea;
  if (valor == ValorAgil::DescuentoProducto) {
    modal.Encabezado = kEncabezadoDescuentoProducto;
    modal.Valor = FormatearNumero(linea.PorcentajeLinea(), QStringLiteral("0.00"));
  } else {
    modal.Encabezado = kEncabezadoPrecioProducto;
    // The thousands commas are taken out because AceptarValor reads this text back with LeerValor,
    // which refuses "1,250.00".
    modal.Valor =
        FormatearNumero(linea.PrecioUnitarioOriginal, QString(caja_.FormatoNumero).remove(QLatin1Char(',')));
  }
  return modal;
}

// Applies a discount or a price typed in the window opened by AbrirValor, prices the sale again
// and stores it. The state of the sale and the permission are checked again here, whatever was
// checked when the window opened. A refusal without a message means there was nothing to change.
ResultadoAgil LNVentaAgil::AceptarValor(ValorAgil valor, const QString& texto, int idDetalleLocal,
                                        bool modoGerente) {
  if (pedido_.IdPedido <= 0 || pedido_.IdEstatus != kIdEstatusAbierto) return Rechazo(QString());
  if (PagadaEnParte()) return Rechazo(kVentaConPagoAgil);
  const AccionAgil accion = valor == ValorAgil::DescuentoGlobal     ? AccionAgil::DescuentoGlobal
                            : valor == ValorAgil::DescuentoProducto ? AccionAgil::DescuentoProducto
                                                                    : AccionAgil::PrecioProducto;
  if (AutorizarAccion(accion, modoGerente) != Autorizacion::Permitida) return Rechazo(kSinPermisoAgil);
  const std::optional<double> leido = LeerValor(texto);
  if (!leido) return Rechazo(kFormatoIncorrectoAgil);
  // Rounded before the limit is tested: with two decimals, 100.004 becomes 100.00 and passes as a
  // percentage, while 100.01 does not.
  const double v = R(*leido);
  if (valor != ValorAgil::PrecioProducto && v > 100) return Rechazo(kFormatoIncorrectoAgil);
  if (!CapturableConMascara(v, caja_.FormatoNumero)) return Rechazo(kPrecioFueraDeRango);

  DetalleAgil detalle = detalle_;
  // The global discount lives in the calculator and not in the copied lines, so dropping the copy
  // does not undo it. The old value is kept for deshacer to set it again.
  const double globalAntes = p_->venta.PorcDescuentoGlobalVenta();
  if (valor == ValorAgil::DescuentoGlobal) {
    p_->venta.EstablecerDescuentoGlobal(FormatearNumero(v, kMascaraPorcentaje));
  } else {
    const int indice = IndiceLinea(idDetalleLocal);
    // A cancelled line changes nothing.
    if (indice < 0 || detalle[indice].Baja) return Rechazo(QString());
    LineaVenta& linea = detalle[indice].Linea;
    if (valor == ValorAgil::DescuentoProducto) {
      linea.PorcentajeDescuento = v;
      linea.DescuentoEditado = true;
    } else {
      // A typed price stays through every recalculation.
      linea.FijarPrecio(v);
    }
  }
  const auto deshacer = [&] {
    if (valor == ValorAgil::DescuentoGlobal)
      p_->venta.EstablecerDescuentoGlobal(FormatearNumero(globalAntes, kMascaraPorcentaje));
  };
  const EstadoPromociones promocionesAntes = p_->promociones;
  auto descarte = OlvidarCatalogoSiSeDescarta(p_->venta);
  ResultadoVenta motivo;
  if (!Calcular(detalle, &motivo)) {
    // Only the discount needs undoing here, since Calcular changes the promotions on success
    // alone. The catch further down also restores them, because by then they have been replaced.
    deshacer();
    return Rechazo(MotivoSinCalculo(motivo));
  }
  TPedido pedido = pedido_;
  SumarTotales(pedido, detalle);
  try {
    bd::Transaccion transaccion(conexion_);
    GuardarCambios(detalle_, detalle, pedido);
    transaccion.Confirmar();
  } catch (const std::exception& e) {
    deshacer();
    p_->promociones = promocionesAntes;
    EscribirLogExcepciones(
        QStringLiteral("Error al actualizar el detalle de la venta LNVentaAgil.AceptarValor: ") +
        QString::fromUtf8(e.what()));
    return Rechazo(QStringLiteral("Error al actualizar el detalle de la venta"));
  }
  descarte.dismiss();
  detalle_ = std::move(detalle);
  pedido_ = pedido;
  ResultadoAgil r;
  r.estado = Estado::Modificado;
  r.IdDetalleLocal = idDetalleLocal;
  return r;
}

// With an open order the store goes first, and memory changes only if that worked. Before the
// first product there is no order yet: the text waits in referencia_, and Agregar writes it with
// the header.
TRespuesta LNVentaAgil::ActualizarReferencia(const QString& referencia) {
  const QString texto = referencia.trimmed();
  // It goes up with the sale: the request would drop such a character.
  if (TieneCaracterNoTransmisible(texto))
    return Respuesta(-1, MensajeCaracterNoTransmisible(QStringLiteral("Referencia")));
  if (pedido_.IdPedido > 0 && pedido_.IdEstatus == kIdEstatusAbierto) {
    try {
      ActualizarReferenciaPedido(conexion_, pedido_.IdPedido, texto);
    } catch (const std::exception& e) {
      EscribirLogExcepciones(
          QStringLiteral("Error al actualizar la referencia LNVentaAgil.ActualizarReferencia: ") +
          QString::fromUtf8(e.what()));
      return Respuesta(-1, QStringLiteral("Ocurrió un error al guardar la referencia"));
    }
    pedido_.Referencia = texto;
  }
  referencia_ = texto;
  return Respuesta(0, QStringLiteral("Éxito"));
}

TRespuesta LNVentaAgil::ActualizarObservacionesVenta(const QString& observaciones) {
  if (pedido_.IdPedido <= 0 || pedido_.IdEstatus != kIdEstatusAbierto)
    return Respuesta(-1, QStringLiteral("No hay una venta abierta"));
  if (TieneCaracterNoTransmisible(observaciones))
    return Respuesta(-1, MensajeCaracterNoTransmisible(QStringLiteral("Observaciones")));
  // The namespace is spelled out because this method has the same name and would hide the free
  // function that stores the remark.
  const TRespuesta r = zarvo::ActualizarObservacionesVenta(conexion_, pedido_.IdPedido, observaciones);
  if (r.IdRespuesta == 0) pedido_.ObservacionesPedido = observaciones;
  return r;
}

// Waits for the next product: AgregarProducto puts it, trimmed, on that line, and AgregarLineas
// clears it once the line is stored. After a refused entry it is still there for the next try.
void LNVentaAgil::EstablecerObservacionesDetalle(const QString& o) { observacionesDetalle_ = o; }

// Builds the rows of the list. A cancelled line gives two, the original and the one marked Baja
// right after it. RenglonDeLinea and IdDetalleSeleccionado count rows by the same rule, so a
// change here must be made in them too.
QList<RenglonAgil> LNVentaAgil::Renglones() const {
  const QString mascaraNumero = QString(caja_.FormatoNumero).remove(QLatin1Char(','));
  const QString mascaraMoneda = QString(caja_.FormatoMoneda).remove(QLatin1Char(' '));
  QList<RenglonAgil> renglones;
  for (const LineaAgil& l : detalle_) {
    const LineaVenta& linea = l.Linea;
    RenglonAgil r;
    r.IdDetalleLocal = linea.IdDetalleLocal;
    r.NumeroProducto = QString(linea.Codigo).remove(QLatin1Char('-')).remove(QLatin1Char('\''));
    r.Descripcion = linea.Descripcion;
    r.Observaciones = linea.Observaciones.trimmed();
    // The unit price shown is the line's amount spread over its quantity and not the stored price:
    // 2 units for 18.00 read as 9.00 each. A quantity of zero shows 0 instead of dividing by it.
    const double unitario = linea.Cantidad != 0 ? linea.Importe / linea.Cantidad : 0;
    r.TextoCantidad = FormatearNumero(linea.Cantidad, mascaraNumero) +
                      (linea.ClaveUnidad.isEmpty() ? QString() : QStringLiteral(" ") + linea.ClaveUnidad) +
                      QStringLiteral(" X ") + FormatearNumero(unitario, mascaraMoneda);
    if (linea.PorcentajeLinea() > 0)
      r.TextoDescuento = QString::number(linea.PorcentajeLinea(), 'g', 15) + QStringLiteral("% de descuento");
    r.TextoTotal = FormatearNumero(linea.Importe, mascaraMoneda);
    renglones.append(r);
    // The first row is already in the list, so these changes reach only the second.
    if (l.Baja) {
      r.Baja = true;
      if (linea.ClaveUnidad.isEmpty()) r.TextoCantidad.prepend(QLatin1Char('-'));
      renglones.append(r);
    }
  }
  return renglones;
}

// Turns a line's index into its row, the Baja row if asked. With A, B cancelled and C, A is row 0,
// B rows 1 and 2, and C row 3. Passing the number of lines as the index gives the total of rows.
int LNVentaAgil::RenglonDeLinea(int indice, bool baja) const {
  // Each cancelled line before it shows two rows.
  int renglon = 0;
  for (int i = 0; i < indice; ++i) renglon += detalle_[i].Baja ? 2 : 1;
  return baja ? renglon + 1 : renglon;
}

void LNVentaAgil::SeleccionarRenglon(int renglon) {
  const int filas = RenglonDeLinea(detalle_.size(), false);
  // A row outside the list clears the selection, so what is stored is a valid row or -1.
  renglonSeleccionado_ = renglon >= 0 && renglon < filas ? renglon : -1;
}

PromocionesLinea LNVentaAgil::PromocionesDeLinea(int idDetalleLocal) {
  // Evaluated among the live lines only: a cancelled line has no promotions to show.
  DetalleVenta vivas;
  // The position is counted among the live lines, since that is the list the calculator receives.
  // It stays -1 if the line is cancelled or unknown.
  int fila = -1;
  for (const LineaAgil& l : detalle_) {
    if (l.Baja) continue;
    if (idDetalleLocal > 0 && l.Linea.IdDetalleLocal == idDetalleLocal) fila = vivas.size();
    vivas.append(l.Linea);
  }
  return p_->venta.PromocionesDe(vivas, fila, p_->promociones);
}

// The customer's terms for a price check: price list, discount and the two rates, taken from the
// sale on screen so that the check quotes what the sale would charge. A list without a currency of
// its own is taken at a rate of 1.
ClienteConsultaPrecio LNVentaAgil::ClientePrecio() const {
  const Venta& venta = p_->venta;
  ClienteConsultaPrecio cliente;
  cliente.IdCliente = venta.Cliente().IdCliente;
  cliente.ListaPrecios = venta.Cliente().ListaPrecios;
  cliente.DescuentoCliente = venta.PorcDescuentoCategoriaPrecio();
  cliente.ClaveMoneda = venta.ClaveMonedaVenta();
  cliente.TipoCambioMoneda = venta.TipoCambioVenta();
  const TMoneda& lista = venta.MonedaListaPrecio();
  cliente.ClaveMonedaLista = lista.Clave;
  if (lista.IdMoneda <= 0) {
    cliente.TipoCambioLista = 1;
  } else if (lista.Clave == cliente.ClaveMoneda) {
    // The sale's own rate, also when it was typed in the rate edit or loaded.
    cliente.TipoCambioLista = cliente.TipoCambioMoneda;
  } else {
    const TResultadoTipoCambio hoy = tiposCambio_.TipoCambioHoy(lista);
    // 0: the check reports the missing rate instead of a price.
    cliente.TipoCambioLista = hoy.Vigente && hoy.Valor > 0 ? hoy.Valor : 0;
  }
  return cliente;
}

// The reverse of RenglonDeLinea: adds up rows until it passes the selected one. Both rows of a
// cancelled line give the same id, and 0 means that no line is selected.
int LNVentaAgil::IdDetalleSeleccionado() const {
  if (renglonSeleccionado_ < 0) return 0;
  int renglon = 0;
  for (const LineaAgil& l : detalle_) {
    renglon += l.Baja ? 2 : 1;
    if (renglonSeleccionado_ < renglon) return l.Linea.IdDetalleLocal;
  }
  return 0;
}

// Articulos counts live lines, not units; PuedePagar and the permission to cancel rely on it to
// know whether the sale has anything in it. The hint lists the quantities by unit in the order
// each unit first appears: lines of 2 PZA, 1 KG and 3 PZA give 5 PZA and then 1 KG.
ArticulosAgil LNVentaAgil::Articulos() const {
  const QString mascara = QString(caja_.FormatoNumero).remove(QLatin1Char(','));
  ArticulosAgil a;
  double total = 0;
  QList<QPair<QString, double>> porUnidad;
  for (const LineaAgil& l : detalle_) {
    if (l.Baja) continue;
    ++a.Articulos;
    total += l.Linea.Cantidad;
    auto it = std::find_if(porUnidad.begin(), porUnidad.end(), [&](const QPair<QString, double>& par) {
      return par.first == l.Linea.ClaveUnidad;
    });
    if (it == porUnidad.end())
      porUnidad.append({l.Linea.ClaveUnidad, l.Linea.Cantidad});
    else
      it->second += l.Linea.Cantidad;
  }
  a.CantidadTotal = FormatearNumero(total, mascara);
  a.SugerenciaCantidad = QStringLiteral("Cantidad Total: ") + a.CantidadTotal + QStringLiteral("\r\n");
  for (const auto& par : porUnidad)
    a.SugerenciaCantidad += FormatearNumero(par.second, mascara) + par.first + QStringLiteral("\r\n");
  return a;
}

// Reads the header kept in pedido_, not the lines. Without an order it shows a plain zero, with no
// currency key.
QString LNVentaAgil::TextoTotal() const {
  const QString mascara = QString(caja_.FormatoMoneda).remove(QLatin1Char(' '));
  if (pedido_.IdPedido <= 0) return FormatearNumero(0, mascara);
  return FormatearNumero(pedido_.ImporteTotal, mascara) + QStringLiteral(" ") + p_->venta.ClaveMonedaVenta();
}

QString LNVentaAgil::TextoSaldo() const {
  if (!PagadaEnParte()) return {};
  return QStringLiteral("Resta ") +
         FormatearNumero(pedido_.Saldo, QString(caja_.FormatoMoneda).remove(QLatin1Char(' '))) +
         QStringLiteral(" ") + p_->venta.ClaveMonedaVenta();
}

// Says what the customer has paid, by form and currency. An empty text means that nothing is to be
// returned; nullopt means the payments could not be read, and callers then fall back to a general
// reminder.
std::optional<QString> LNVentaAgil::TextoPagado() const {
  if (pedido_.IdPedido <= 0) return QString();
  try {
    // A row without a currency was paid in the base one.
    QList<ImportePagado> pagado;
    for (const ImportePagado& m : PagadoPorFormaYMoneda(conexion_, pedido_.IdPedido)) {
      const QString clave = m.ClaveMoneda.isEmpty() ? pedido_.ClaveMonedaBase : m.ClaveMoneda;
      // The base currency's key is filled in before the comparison, so 30 stored without a
      // currency and 20 stored under the base key add up to 50 in one entry. Forms match whatever
      // their capitals.
      auto igual = std::find_if(pagado.begin(), pagado.end(), [&](const ImportePagado& p) {
        return p.ClaveMoneda == clave && p.TipoPago.compare(m.TipoPago, Qt::CaseInsensitive) == 0;
      });
      if (igual == pagado.end())
        pagado.append({m.TipoPago, clave, m.Importe});
      else
        igual->Importe += m.Importe;
    }
    // By form: the cut takes only the cash out of the drawer.
    const QString mascara = QString(caja_.FormatoMoneda).remove(QLatin1Char(' '));
    QStringList partes;
    for (const ImportePagado& m : pagado) {
      // A form whose sum rounds to zero or less leaves nothing to hand back, so it is not
      // mentioned.
      if (R(m.Importe) <= 0) continue;
      QString parte = FormatearNumero(m.Importe, mascara) + QStringLiteral(" ") + m.ClaveMoneda;
      if (m.TipoPago.compare(kTipoPagoEfectivo, Qt::CaseInsensitive) == 0)
        parte += QStringLiteral(" en efectivo");
      else if (!m.TipoPago.trimmed().isEmpty())
        parte += QStringLiteral(" con ") + m.TipoPago.trimmed();
      partes.append(parte);
    }
    // One entry stands alone, two are joined by "y", and with more the commas come first: "a, b y
    // c".
    if (partes.size() < 2) return partes.join(QString());
    const QString ultima = partes.takeLast();
    return partes.join(QStringLiteral(", ")) + QStringLiteral(" y ") + ultima;
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al leer lo pagado de la venta LNVentaAgil.TextoPagado: ") +
                           QString::fromUtf8(e.what()));
    return std::nullopt;
  }
}

QString LNVentaAgil::PreguntaCancelarVenta() const {
  if (!PagadaEnParte()) return kPreguntaCancelarVenta;
  // An unread or empty amount leaves the question with the reminder alone, so the cashier is told
  // about the refund in either case.
  const std::optional<QString> pagado = TextoPagado();
  return kPreguntaCancelarVenta + QStringLiteral("\n") + kDevolverPagadoAgil +
         (pagado && !pagado->isEmpty() ? QStringLiteral(": ") + *pagado : QString()) + QStringLiteral(".");
}

QString LNVentaAgil::AvisoEnEspera() const {
  return AvisoVentaEnEspera(pedido_.Serie + QLatin1Char('-') + pedido_.Folio, kRetomaEnVentaAgil);
}

// Worked out from the live lines at each call, so nothing has to be kept in step with detalle_.
TotalesVenta LNVentaAgil::Totales() const {
  DetalleVenta vivas;
  for (const LineaAgil& l : detalle_)
    if (!l.Baja) vivas.append(l.Linea);
  return p_->venta.TotalesDe(vivas);
}

// An open sale with stored payments, as found when it was loaded. The methods that change lines,
// prices or the rate refuse while this holds, since the amounts already charged were worked out
// from them.
bool LNVentaAgil::PagadaEnParte() const {
  return pedido_.IdPedido > 0 && pedido_.IdEstatus == kIdEstatusAbierto && conPagos_;
}

// An empty text means the customer may be changed. That is so without an order, with a cancelled
// one, and with a paid one that owes nothing. The remaining cases get their own reason, payments
// first, because a sale paid in part is also an open one.
QString LNVentaAgil::MotivoSinCambioCliente() const {
  if (pedido_.IdPedido <= 0 || pedido_.IdEstatus == 0 || pedido_.IdEstatus == kIdEstatusCancelado) return {};
  if (pedido_.IdEstatus == kIdEstatusPagado && pedido_.Saldo <= 0) return {};
  if (PagadaEnParte()) return kVentaConPagoAgil;
  if (pedido_.IdEstatus == kIdEstatusAbierto) return kClienteVentaAbiertaAgil;
  return kClienteVentaConSaldoAgil;
}

// A sale paid in part passes too, so that the rest can be collected.
bool LNVentaAgil::PuedePagar() const {
  return pedido_.IdPedido > 0 && pedido_.IdEstatus == kIdEstatusAbierto && Articulos().Articulos > 0;
}

// Turns the scale's reading into the quantity to show for the typed product. The factor stays 1
// when the text is empty, the product is unknown or it does not use units. Without a reading the
// text is empty and not "0.0000", so that no weight can be told from a weight of zero.
QString DamePesoVentaAgil(CatalogoVenta& catalogo, const QString& textoProducto, std::optional<double> peso) {
  if (!peso) return {};
  double factor = 1;
  const QString codigo = textoProducto.trimmed();
  if (!codigo.isEmpty()) {
    TProducto producto = catalogo.ProductoPorNumero(codigo);
    if (producto.IdProducto <= 0) producto = catalogo.ProductoPorCodigo(codigo.toUpper());
    if (producto.IdProducto > 0 && producto.UsaUnidades)
      factor = catalogo.UnidadProducto(producto).FactorConversion;
  }
  return FormatearNumero(CantidadPesada(*peso, factor), QStringLiteral("###0.0000"));
}

}  // namespace zarvo

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "core/Sesion.h"
#include "core/records/EMoneda.h"
#include "core/records/EPedido.h"
#include "core/records/EProducto.h"
#include "core/records/ERespuesta.h"
#include "payment/TiposCambio.h"
#include "payment/ValidacionPago.h"
#include "sale/ConsultaPrecioProducto.h"
#include "sale/DetalleVenta.h"
#include "sale/Venta.h"

namespace zarvo {

namespace bd {
class Conexion;
}
class CatalogoVenta;
class CatalogoPromociones;
class ExistenciasVenta;

inline const QString kErrorRegistrarVentaAgil =
    QStringLiteral("Error al registrar la venta, vuelva a intentar.");
inline const QString kCantidadMayorCeroAgil = QStringLiteral("Ingrese valores mayores a cero");
inline const QString kSinPermisoAgil = QStringLiteral("No cuenta con permiso para realizar esta operación");
inline const QString kErrorCargarVentaAgil = QStringLiteral("Ocurrió un erro al cargar la venta");
inline const QString kEncabezadoDescuentoGlobal = QStringLiteral("% Descuento Global");
inline const QString kEncabezadoDescuentoProducto = QStringLiteral("% Descuento Producto");
inline const QString kEncabezadoPrecioProducto = QStringLiteral("Precio Producto");
inline const QString kPreguntaCancelarVenta = QStringLiteral("¿Está seguro que desea cancelar la venta?");
// A sale paid in part keeps what the customer was charged.
inline const QString kVentaConPagoAgil =
    QStringLiteral("La venta ya tiene un pago: cobre lo que resta o cancele la venta");
// A cancelled sale paid in part: the money goes back to the customer.
inline const QString kDevolverPagadoAgil = QStringLiteral("Se devuelve al cliente lo que pagó");
// Alt+Z refused: the customer is chosen for a new sale only.
inline const QString kClienteVentaAbiertaAgil = QStringLiteral(
    "No es posible cambiar el cliente de una venta abierta: cóbrela (Alt+A), póngala en espera (Alt+N) o "
    "cancélela (Alt+C)");
inline const QString kClienteVentaConSaldoAgil =
    QStringLiteral("No es posible cambiar el cliente de una venta con saldo por cobrar");
inline const QString kPreguntaEliminarProducto =
    QStringLiteral("¿Está seguro desea eliminar el producto de la venta?");

// One line of the quick sale: the sale's one line model, stored at once
// (IdDetalleLocal is its row), and whether it was cancelled. A cancelled
// line stays in the sale and in the store, out of every total.
struct LineaAgil {
  LineaVenta Linea;
  bool Baja = false;
};
using DetalleAgil = QList<LineaAgil>;

// One row the page shows, in order: every line, and right after a
// cancelled one its red cancellation row (Baja). Texts are ready to show.
struct RenglonAgil {
  int IdDetalleLocal = 0;
  bool Baja = false;  // the red cancellation row
  QString NumeroProducto;
  QString Descripcion;
  QString Observaciones;   // trimmed; empty: hidden
  QString TextoCantidad;   // "3.00 PZA X $10.00"; the red row of a line without unit starts with "-"
  QString TextoDescuento;  // "10% de descuento"; empty without a discount
  QString TextoTotal;      // money mask, no blank
};

// The count and quantity labels of the totals block.
struct ArticulosAgil {
  int Articulos = 0;           // lines not cancelled
  QString CantidadTotal;       // number mask without ","
  QString SugerenciaCantidad;  // "Cantidad Total: 4.00\r\n4.00PZA\r\n"
};

// What the product edit's Enter, and the other line entries, answer.
struct ResultadoAgil {
  enum class Estado {
    SinCambio,               // an empty entry
    Agregado,                // a new stored line: IdDetalleLocal
    Agrupado,                // the quantity went to the equal line IdDetalleLocal
    Modificado,              // an action was accepted (totals and rows changed)
    Rechazado,               // Mensaje (may be empty); nothing changed, nothing stored
    ProductosMismoCodigo,    // several products answer the code: Productos; enter again with one chosen
    ElegirUnidad,            // the product uses units: show the picker with Unidades, enter again
    SolicitarTipoCambio,     // today's rate is missing: ContextoTipoCambio, MonedaTipoCambio
    SeleccionarExistencias,  // the layers/characteristics modal: Seleccion, then AgregarSeleccion
  };
  Estado estado = Estado::SinCambio;
  QString Mensaje;               // for lblMensajeVentaAgil (or the modal's label)
  bool LimpiarEdit = false;      // the product edit is emptied (not found, refused hour, error)
  bool EnCuadroMensaje = false;  // Mensaje goes to a message box, not to the label
  int IdDetalleLocal = 0;
  AProducto Productos;
  TProducto Producto;  // the product the picker or the modal is for
  // The unit picker: the base unit's description, then those of every
  // conversion from it, each with its key; the product's sale unit
  // selected (-1: none); fixed for a user who sells in the sale unit only.
  QStringList Unidades;
  QStringList ClavesUnidades;
  int UnidadSeleccionada = -1;
  bool UnidadFija = false;
  // The key of the unit sold when none of the picker is chosen: the sale
  // unit's, else the base unit's (as the sale page shows it).
  QString ClaveUnidad;
  QString ContextoTipoCambio;  // "Cliente" or "Producto"
  TMoneda MonedaTipoCambio;
  SeleccionExistencias Seleccion;

  bool Aceptado() const {
    return estado == Estado::Agregado || estado == Estado::Agrupado || estado == Estado::Modificado;
  }
};

// The product edit's entry.
struct EntradaAgil {
  QString Texto;        // "3*code" or "code"
  TProducto Elegido;    // chosen from the same-code list; IdProducto 0: look the code up
  QString ClaveUnidad;  // the unit picker's key; empty: the product's sale unit
  // The picker was shown: an empty key then takes the sale unit rather
  // than asking again.
  bool UnidadElegida = false;
  // The scale's last raw weight while the scale panel shows; nullopt: none
  // (or the scale reads an error).
  std::optional<double> PesoBascula;
};

// The actions that ask for a right.
enum class AccionAgil { DescuentoProducto, DescuentoGlobal, PrecioProducto, EliminarProducto, CancelarVenta };
enum class Autorizacion {
  Permitida,
  Negada,            // write kSinPermisoAgil in lblMensajeVentaAgil; open nothing
  SolicitarGerente,  // ask the manager key first (delete and cancel only)
};

// The value modal's three uses.
enum class ValorAgil { DescuentoGlobal, DescuentoProducto, PrecioProducto };
struct ModalValorAgil {
  QString Encabezado;  // kEncabezado…
  QString Valor;       // the edit's starting text ("0.00")
};

// The quick sale: its order, its stored lines, customer and currencies,
// the selected row and the texts of its modals; every change stored at
// once. Lines are priced by the sale page's calculator (Venta) with this
// sale's customer, currency and discounts; main thread only.
class LNVentaAgil {
 public:
  LNVentaAgil(bd::Conexion& conexion, CatalogoVenta& catalogo, TiposCambioVenta& tiposCambio,
              const ContextoCaja& caja);
  ~LNVentaAgil();

  // Fixed clock for tests; the promotions and the stock; none: no promotions,
  // no layers or characteristics.
  void EstablecerReloj(std::function<QDateTime()> reloj);
  void EstablecerCatalogoPromociones(CatalogoPromociones* promociones);
  void EstablecerExistencias(ExistenciasVenta& existencias);
  // The user at work, as typed at the login: a new order is sold by the
  // seller the sale page preselects for that user.
  void EstablecerUsuario(std::function<QString()> usuario);

  // The quick sale's customer, its currency and that currency's rate (1 for
  // the base currency); its price list's currency follows. Starts a new
  // sale (the customer modal's quick-sale branch). The rate window is
  // asked for when today's rate is missing.
  // descuentoCliente: the customer's own discount, the cascade's second step.
  ResultadoAgil EstablecerCliente(const ClienteVenta& cliente, const TMoneda& monedaCliente,
                                  double descuentoCliente = 0);
  // The rate window (or the page's rate edit) gave a rate for the context's
  // currency ("Cliente" or "Producto").
  void AceptarTipoCambio(const QString& contexto, int idTipoCambio, double valor);
  // The page's rate edit: the text is checked ("Favor de ingresar un valor
  // válido!", "Favor de ingresar una cantidad mayr a 0!"), a new value is
  // stored and logged with the old one; an open order's lines are priced
  // again at it and its header takes it, all in one transaction (nothing
  // changes on failure). Refused on a loaded sale.
  TRespuesta CambiarTipoCambioCliente(const QString& texto);

  // A new quick sale on screen: no order, no lines, no selection, the
  // reference and remarks emptied, promotions forgotten; the customer stays.
  // An open order left behind stays stored as it is.
  void LimpiarVentaAgil();

  // The first currency of the sale without today's rate: the customer's
  // (while the sale takes today's rate), then its price list's; the
  // result asks for it (SolicitarTipoCambio, "Cliente" or "Producto"), or
  // is SinCambio when both have one.
  ResultadoAgil TipoCambioFaltante();

  // The product edit's Enter: "*" split (a quantity that is not a number
  // above 0 is refused with kCantidadMayorCeroAgil), look-up, rates, unit
  // picker, category hours; the order is created only then (Agregar), then
  // the line is added or grouped and stored with the header totals. A code
  // that is no product may be a package's: its products go in together
  // (Mensaje then tells how many were not available). A finished sale (paid
  // or cancelled) is cleared first.
  ResultadoAgil AgregarProducto(const EntradaAgil& entrada);
  // The layers/characteristics modal accepted: one quantity per offered row.
  ResultadoAgil AgregarSeleccion(const SeleccionExistencias& seleccion, const QList<double>& cantidades);

  // Creates the open order: header and the register's folio in one
  // transaction (the order's id is the row inserted). The order stays
  // empty (IdPedido 0) on any failure, logged; nothing is stored then.
  TPedido Agregar(const QDateTime& ahora);

  // Loads a stored open quick sale: its customer, its currency with the
  // stored rate (not editable), its lines priced again for the screen
  // (taxes broken out; nothing written); totals from the lines. A sale paid
  // in part keeps its lines as stored: nothing is priced again. IdRespuesta
  // -1 kErrorCargarVentaAgil with the screen cleared on failure.
  TRespuesta CargarVentaAgil(int idPedido);

  // The confirmation's two actions. Cancel the open sale (status 3, its
  // lines' stock given back) or the line of that id (Baja, stock back,
  // totals stored): each in one transaction; IdRespuesta -1 with the
  // store's message and nothing changed on failure.
  // On success ValorRespuesta names what the customer had paid (TextoPagado),
  // read before the cancellation: the money the cashier hands back.
  TRespuesta CancelarVentaAgil();
  TRespuesta EliminarProductoVentaAgil(int idDetalleLocal);

  // Who may do what right now: the register seller's rights, or manager
  // mode open; delete and cancel follow the company's authorisation setting.
  Autorizacion AutorizarAccion(AccionAgil accion, bool modoGerente);

  // The value modal. Opening needs an open order, and for the line uses a
  // live line of that id; nullopt: nothing opens (check AutorizarAccion
  // first). Accepting checks the right again (manager mode may have ended:
  // kSinPermisoAgil), then takes 0–100 for a percentage and 0 or more for a
  // price; else kFormatoIncorrectoAgil and nothing changes. A cancelled line
  // changes nothing.
  std::optional<ModalValorAgil> AbrirValor(ValorAgil valor, int idDetalleLocal) const;
  ResultadoAgil AceptarValor(ValorAgil valor, const QString& texto, int idDetalleLocal, bool modoGerente);

  // The reference modal's "Aceptar": the edit's text, stored in the open
  // order at once; the next new order takes it otherwise.
  TRespuesta ActualizarReferencia(const QString& referencia);
  // The remarks modal: the sale's ("Venta") are stored in the open order.
  TRespuesta ActualizarObservacionesVenta(const QString& observaciones);
  // The remarks the next line takes (the product remarks memo).
  void EstablecerObservacionesDetalle(const QString& observaciones);

  // The promotions modal for the live line of that id, read against the
  // quick sale's own promotion state; nothing changes.
  PromocionesLinea PromocionesDeLinea(int idDetalleLocal);
  // What the price check prices with: the customer, its list and the
  // list's currency with the rate the sale uses.
  ClienteConsultaPrecio ClientePrecio() const;

  // Rows and selection. Line actions find their line by id only.
  QList<RenglonAgil> Renglones() const;
  int RenglonSeleccionado() const { return renglonSeleccionado_; }
  void SeleccionarRenglon(int renglon);
  // The line id of the selected row; 0 when none.
  int IdDetalleSeleccionado() const;

  // Labels.
  ArticulosAgil Articulos() const;
  // "$1,234.50 MXN"; "$0.00" with no order.
  QString TextoTotal() const;
  // "Resta $8.50 MXN" while the sale is paid in part; empty otherwise.
  QString TextoSaldo() const;
  // What was paid on the sale on screen, by form and currency in the order
  // first paid: "$30.00 MXN en efectivo" or "$5.00 MXN en efectivo y $15.00
  // MXN con Tarjeta de crédito"; empty when nothing was paid; nullopt when
  // the store could not be read (logged).
  std::optional<QString> TextoPagado() const;
  // Alt+C's question; a sale paid in part names the money to hand back.
  QString PreguntaCancelarVenta() const;
  // "Venta FR-1 en espera: se retoma con Buscar Venta (Alt+V)" for the open
  // order on screen, named by the series and folio it is stored under.
  QString AvisoEnEspera() const;
  // Totals and tax breakdown of the live lines.
  TotalesVenta Totales() const;

  const TPedido& Pedido() const { return pedido_; }
  const DetalleAgil& Detalle() const { return detalle_; }
  const ClienteVenta& Cliente() const;
  const TMoneda& MonedaCliente() const { return monedaCliente_; }
  double TipoCambioCliente() const;
  bool TipoCambioEditable() const { return tipoCambioEditable_; }
  const QString& Referencia() const { return referencia_; }
  // Open (status 1) with at least one live line: hold and pay buttons show.
  bool PuedePagar() const;
  // Open with a payment stored: it owes its balance, and its lines, prices,
  // discounts and rate stay as charged (kVentaConPagoAgil) until it is paid
  // or cancelled.
  bool PagadaEnParte() const;
  // Why the customer cannot change now (Alt+Z): empty with no sale, a
  // cancelled one or one paid in full, else what the cashier does first.
  QString MotivoSinCambioCliente() const;

  // After PagarVentaAgil: the order as the store has it now (paid, or open
  // owing its balance).
  void PedidoPagado(const TPedido& pedido) {
    pedido_ = pedido;
    conPagos_ = true;
  }

 private:
  struct Privado;
  double R(double valor) const;
  int IndiceLinea(int idDetalleLocal) const;
  // The row of the line at that index (baja: its red row).
  int RenglonDeLinea(int indice, bool baja) const;
  int IndiceIgual(const DetalleAgil& detalle, const LineaVenta& nueva) const;
  bool Calcular(DetalleAgil& detalle, ResultadoVenta* motivo = nullptr);
  // The live lines brought to today's list rates and the catalogue (the
  // sale's rate stays); the promotions go to estado when they were priced.
  bool AlDia(DetalleAgil& detalle, EstadoPromociones& estado, ResultadoVenta* motivo);
  // The step on the live lines only; they go back in place when it succeeds.
  bool EnVivas(DetalleAgil& detalle, const std::function<bool(DetalleVenta&)>& paso);
  void SumarTotales(TPedido& pedido, const DetalleAgil& detalle) const;
  // Stores the lines that changed against the shown ones (with the list
  // rate each is priced at) and the header totals, inside the caller's
  // transaction.
  void GuardarCambios(const DetalleAgil& antes, const DetalleAgil& despues, const TPedido& pedido);
  void MoverExistencia(const LineaVenta& linea, bool devolver);
  ResultadoAgil AgregarLinea(LineaVenta nueva);
  // Lines of one entry (a product, or a package's products) in one transaction.
  ResultadoAgil AgregarLineas(QList<LineaVenta> nuevas);
  ResultadoAgil AgregarPaquete(const QString& codigo, double veces);
  ResultadoAgil UnidadesVenta(const TProducto& producto);
  QDateTime Ahora() const;

  std::unique_ptr<Privado> p_;
  bd::Conexion& conexion_;
  CatalogoVenta& catalogo_;
  TiposCambioVenta& tiposCambio_;
  const ContextoCaja& caja_;
  TPedido pedido_;
  DetalleAgil detalle_;
  TMoneda monedaCliente_;
  bool tipoCambioEditable_ = true;
  int renglonSeleccionado_ = -1;
  QString referencia_;
  QString observacionesDetalle_;
  // The order on screen has a payment stored.
  bool conPagos_ = false;
};

// The quick sale's scale button: the scale's raw weight divided once by the
// factor of the product in the edit (its sale unit, or its unit; 1 when it
// uses none or is not found), as "###0.0000". Empty when the scale reads
// nothing or an error.
QString DamePesoVentaAgil(CatalogoVenta& catalogo, const QString& textoProducto, std::optional<double> peso);

}  // namespace zarvo

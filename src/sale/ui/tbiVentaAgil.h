#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "core/records/ECliente.h"
#include "core/ui/Servicios.h"
#include "sale/agil/VentaAgil.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QDateEdit;

namespace zarvo::ui {

class ModalPagoVentaAgil;
class RenglonesVentaAgil;

// The quick-sale page `tbiVentaAgil`: a product edit that stores each line
// at once, the rows of the sale, its totals and customer, a key bar whose
// Alt keys open the page's modals, and the payment module beside it. It
// plugs into the shell through its registrations only.
class tbiVentaAgil : public QWidget {
  Q_OBJECT
 public:
  explicit tbiVentaAgil(Servicios<SesionTienda, Navegacion, Modales, Teclado, Registros> ventana);
  ~tbiVentaAgil() override;

  // The register's cash check after the menu entry and a finished sale;
  // empty until the cash modal hooks in.
  std::function<void()> RevisarEfectivoEnCaja;
  // The cash-withdrawal modal (Alt+M); empty: the key does nothing.
  std::function<void()> AbrirManejoEfectivo;
  // The rate window for a currency without today's rate; alAceptar gets
  // the stored rate's id and value, alCancelar runs after a cancel.
  std::function<void(const QString& contexto, const TMoneda& moneda,
                     std::function<void(int idTipoCambio, double valor)> alAceptar,
                     std::function<void()> alCancelar)>
      PedirTipoCambio;
  // Prints the ticket of a stored sale (reimpresion: the reprint mark);
  // false when it was not printed. Empty: nothing prints.
  std::function<bool(int idPedido, bool reimpresion)> ImprimirTicket;
  // The sale page's product search (Alt+B) and its same-code list; the
  // product chosen goes into the product edit.
  using AlElegirProducto = std::function<void(const TProducto&)>;
  std::function<void(AlElegirProducto alElegir, std::function<void()> alCancelar)> BuscarProducto;
  std::function<void(const QString& texto, const AProducto& productos, AlElegirProducto alElegir,
                     std::function<void()> alCancelar)>
      MostrarProductosMismoCodigo;
  // The remarks modal with a title and a text; alCerrar gets the text it
  // closed with (the starting text when cancelled).
  std::function<void(const QString& titulo, const QString& texto,
                     std::function<void(const QString&)> alCerrar)>
      EditarObservaciones;
  // The sale page's promotions modal with a list read here (Alt+S); empty:
  // the key does nothing.
  std::function<void(const PromocionesLinea& lista)> MostrarPromociones;
  // Starts a new scale reading; alTerminar runs once it is over. Empty: the
  // last reading is used as it is.
  std::function<void(std::function<void()> alTerminar)> LeerBascula;
  // The scale's last raw weight; nullopt: none, or an error.
  std::function<std::optional<double>()> PesoBascula;
  // The sale page's layers and characteristics modal: alAceptar gets the
  // quantities and answers what to run once the modal closed (empty: it
  // stays open, the entry refused).
  std::function<void(const SeleccionExistencias& seleccion,
                     std::function<std::function<void()>(const QList<double>& cantidades)> alAceptar,
                     std::function<void()> alCancelar)>
      ElegirExistencias;
  // The customer modal in its quick-sale branch; empty: Alt+Z does nothing.
  std::function<void(std::function<void(const TCliente&)> alElegir, std::function<void()> alCancelar)>
      AbrirSeleccionClientes;

  // One page holds a stored sale at a time: the name ("FR-2") of the open
  // quick sale on this page when it is that order, empty otherwise; and the
  // sale page's answer to the same, asked before one is taken up here.
  QString NombreVentaRetenida(int idPedido);
  std::function<QString(int idPedido)> RetenidaEnPaginaVenta;

  // The quick sale of this page (made once the store is open).
  LNVentaAgil& Venta();
  // The clock sales are stamped and sale hours judged by (tests fix it).
  void EstablecerReloj(std::function<QDateTime()> reloj);
  // Back from the cash modal to the capture; after a stored movement a
  // currency of the sale without today's rate is asked for first.
  void VolverDeManejoEfectivo(bool revisarTiposCambio);

 private:
  struct Estado;

  // A customer chosen for the quick sale: a new sale starts with it.
  void EstablecerCliente(const ClienteVenta& cliente, int idMoneda);
  // A chosen customer refused: the sale is left with none.
  void QuitarCliente();
  // A customer chosen in the customer modal's quick-sale branch.
  void ElegirCliente(const TCliente& cliente);
  // The page's preparation for the menu entry; false keeps the screen.
  bool PrepararEntrada();
  // Starts a new quick sale on screen (the customer stays).
  void LimpiarVentaAgil();

  // Handlers.
  void edtProductoVentaAgilEnter();
  void spdbtnCancelarVentaAgilClick();
  void spdbtnEliminarProductoVentaAgilClick();
  void spdbtnAceptarConfirmacionClick();
  void spdbtnCancelarConfirmacionClick();
  void spdbtnDescuentoVentaAgilClick();
  void spdbtnDescuentoProductoVentaAgilClick();
  void spdbtnPrecioProductoVentaAgilClick();
  void spdbtnAceptarDescuentoVentaAgilClick();
  void spdbtnCancelarDescuentoVentaAgilClick();
  void spdbtnReferenciaVentaAgilClick();
  void spdbtnAceptarReferenciaVentaAgilClick();
  void spdbtnModuloPagoVentaAgilClick();
  void spdbtnAtajosVentaAgilClick();
  void spdbtnCerrarAyudaVentaAgilClick();
  void spdbtnPonerVentaEnEsperaVentaAgilClick();
  void spdbtnReimprimirTicketVentaAgilClick();
  void spdbtnConsultarReimprimirTicketVentaAgilClick();
  void spdbtnAceptarReimprimirTicketVentaAgilClick();
  void spdbtnBuscarVentaAgilClick();
  void spdbtnVerificarPrecioProductoVentaAgilClick();
  void spdbtnConsultarPrecioProductoClick();
  void spdbtnConsultarModalVentasAgilClick();
  void spdbtnAceptarModalVentasAgilClick();
  // Enter with the payment module open pays the sale.
  void PagarVentaAgilDesdeModulo();
  // The key bar's buttons by letter ('Z', 'B', ...); null for none.
  QPushButton* BotonTecla(char letra) const;

  void ConstruirControles();
  void ConstruirModales();
  void Registrar();
  // Back to capture: pages enabled, modal hidden, key bar shown, focus on
  // the product edit.
  void RegresarACaptura(QWidget* modal);
  // A rate window closed unanswered: the keys back in the product edit.
  void VolverAProducto();
  void AbrirModal(QWidget* modal, QWidget* foco);
  void AbrirModalValor(const QString& encabezado, const QString& valor);
  void MostrarMensaje(const QString& texto);
  void OcultarAyuda();
  void SeleccionarCliente();
  // The unit picker's key: the unit chosen, else the one the product sells in.
  void MostrarClaveUnidad();
  // Up and Down on the rows while the product edit has the focus.
  bool MoverSeleccion(int paso);
  // Rows, totals, buttons and the customer's rate from the quick sale.
  void Refrescar();
  void ProductoIngresado(const ResultadoAgil& resultado);
  // A refused right writes its message and opens nothing; the manager's
  // key runs siguiente once it is right.
  bool Autorizado(AccionAgil accion, std::function<void()> siguiente);
  void AbrirConfirmacion(const QString& pregunta, const QString& accion);
  void AbrirValor(ValorAgil valor);
  // Opens the payment module on what the sale on screen still owes.
  void AbrirModuloPago();
  // Closes the payment module; ModalPagoVentaAgilHidden gives the capture back.
  void CerrarModuloPago();
  void ModalPagoVentaAgilHidden();
  void RegistrarTeclasModuloPago();
  void MostrarRespuesta(const TRespuesta& respuesta);
  void ProductoElegido(const TProducto& producto);
  // The price check's label for the code, or for the product chosen (id ≥ 1).
  void MostrarPrecioConsultado(const QString& codigo, int idProductoElegido);
  // The sale's remarks (stored at once) or the next line's.
  void AbrirObservaciones(bool deVenta);
  // The orders of one status in the dates of a lookup modal, into its grid.
  void ConsultarPedidos(QDateEdit* inicio, QDateEdit* fin, QTableWidget* rejilla, QLabel* sinDatos,
                        bool abiertos);

  QLabel* lblClienteVentaAgil = nullptr;
  QWidget* layTipoCambioClienteAgil = nullptr;
  QLabel* lblMonedaTipoCambioClienteAgil = nullptr;
  QLineEdit* edtTIpoCambioClienteAgil = nullptr;
  QFrame* recModificarTipoCambioClienteAgil = nullptr;
  QPushButton* spdbtnEditarTipoCambioClienteAgil = nullptr;
  QLineEdit* edtProductoVentaAgil = nullptr;
  QWidget* layUnidadMedidaProductoAgil = nullptr;
  QComboBox* cbUnidadMedidaProductoAgil = nullptr;
  QLabel* lblUnidadMedidaProductoAgil = nullptr;
  QWidget* layBasculaAgil = nullptr;
  QLabel* lblPesoBasculaAgil = nullptr;
  QLabel* lblVentaCancelada = nullptr;
  QWidget* layTotalesVentaAgil = nullptr;
  QLabel* lblArticulosVentaAgil = nullptr;
  QLabel* lblCantidadTotalVentaAgil = nullptr;
  QLabel* lblTotalVentaAgil = nullptr;
  QWidget* layCambioVentaAgil = nullptr;
  QLabel* lblCambioVentaAgil = nullptr;
  QLabel* lblMensajeVentaAgil = nullptr;
  QPushButton* lblAyudaVentaAgil = nullptr;
  QFrame* recModoGerenteVentaAgil = nullptr;
  QFrame* recPonerVentaEnEspera = nullptr;
  QFrame* recPagarVentaAgil = nullptr;
  QPushButton* lblPagarVentaAgil = nullptr;
  QWidget* layTeclasRapidasVentaAgil = nullptr;

  QFrame* recFondoConfirmacion = nullptr;
  QLabel* lblConfirmacionModalConfirmacion = nullptr;
  QPushButton* spdbtnAceptarConfirmacion = nullptr;
  QPushButton* spdbtnCancelarConfirmacion = nullptr;
  QFrame* recFondoDescuentoVentaAgil = nullptr;
  QLabel* lblEncabezadoDescuentoVentaAgil = nullptr;
  QLineEdit* edtDescuentoVentaAgil = nullptr;
  QLabel* lblMensajeDescuentoVentaAgil = nullptr;
  QPushButton* spdbtnAceptarDescuentoVentaAgil = nullptr;
  QPushButton* spdbtnCancelarDescuentoVentaAgil = nullptr;
  QFrame* RecFondoReferenciaVentaAgil = nullptr;
  QLineEdit* edtReferenciaVentaAgil = nullptr;
  QPushButton* spdbtnAceptarReferenciaVentaAgil = nullptr;
  QPushButton* spdbtnCancelarReferenciaVentaAgil = nullptr;
  QFrame* recFondoConsultarPrecioProducto = nullptr;
  QLineEdit* edtProductoPrecioProducto = nullptr;
  QLabel* lblPrecioProductoConsultarPrecioProducto = nullptr;
  QPushButton* spdbtnConsultarPrecioProducto = nullptr;
  QPushButton* spdbtnCerrarConsultarPrecioProducto = nullptr;
  QFrame* recFondoAyudaVentaAgil = nullptr;
  QFrame* recCerrarAyudaVentaAgil = nullptr;
  QPushButton* spdbtnCerrarAyudaVentaAgil = nullptr;
  QPushButton* spdbtnCapturaproductoVentaAgil = nullptr;
  QFrame* recFondoReimprimirTicketVentaAgil = nullptr;
  QDateEdit* deFechaIniciaReimprimirTicketVentaAgil = nullptr;
  QDateEdit* deFechaFinReimprimirTicketVentaAgil = nullptr;
  QTableWidget* strgrdReimprimirTicketVentaAgil = nullptr;
  QLabel* lblMensajeRegistrosReimprimirTicket = nullptr;
  QPushButton* spdbtnConsultarReimprimirTicketVentaAgil = nullptr;
  QPushButton* spdbtnAceptarReimprimirTicketVentaAgil = nullptr;
  QPushButton* spdbtnCancelarTicketVentaAgil = nullptr;
  QFrame* recFondoVentasAgil = nullptr;
  QDateEdit* deFechaInicialVentasAgil = nullptr;
  QDateEdit* deFechaFinalVentasAgil = nullptr;
  QTableWidget* strgrdVentasAbiertasAgil = nullptr;
  QLabel* lblMensajeRegistrosVentasAgil = nullptr;
  QPushButton* spdbtnConsultarModalVentasAgil = nullptr;
  QPushButton* spdbtnAceptarModalVentasAgil = nullptr;
  QPushButton* spdbtCancelarModalVentasAgil = nullptr;
  ModalPagoVentaAgil* ModalPagoVentaAgil_ = nullptr;

  SesionTienda& tienda_;
  Navegacion& navegacion_;
  Modales& modales_;
  Teclado& teclado_;
  Registros& registros_;
  std::unique_ptr<Estado> estado_;
  RenglonesVentaAgil* renglones_ = nullptr;
};

}  // namespace zarvo::ui

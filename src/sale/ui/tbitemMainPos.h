#pragma once

#include <QDateTime>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/ui/Servicios.h"
#include "sale/ui/PuertosPaginaVenta.h"
#include "sesion/ResultadoInicioSesion.h"

namespace zarvo {
class FlujoVenta;
class LNTiposCambio;
class Venta;
struct ProductoManual;
struct ResultadoVenta;
struct TCliente;
struct TProducto;
struct ClienteDefault;
struct ImpuestoVenta;
using AImpuestoVenta = QList<ImpuestoVenta>;
}  // namespace zarvo

class QAction;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace zarvo::ui {

class ControladorPago;
struct PasoCierreSesion;
class ObservacionesEncabezado;
class RecCapasCaracteristicas;
class RecMostrarPromociones;
class RecValorTipoCambio;
class SeleccionClientes;
class trectBusquedaArticulo;
class ControlBascula;
class FechaDelDia;
struct VentaAlmacenada;

// The sale page: the customer and currency of the sale, both entry tabs,
// the ticket grid over the sale object, its totals and tax breakdown, and
// the tool buttons with their label twins. It plugs into the shell through
// its registrations only; its helpers reach it through its ports.
class tbitemMainPos : public QWidget, private EntradaVenta, private EncabezadoVenta, private CicloVenta {
  Q_OBJECT
 public:
  // Qualified: the page has a Modales() of its own.
  using ServiciosVenta = Servicios<SesionTienda, Navegacion, ui::Modales, Teclado, Ocupacion, Registros>;
  explicit tbitemMainPos(ServiciosVenta ventana);
  ~tbitemMainPos() override;

  // What the page's helpers are built with.
  PuertosPaginaVenta Puertos();
  void CargarVendedores();
  void EnfocarEntrada() override;

  // Handlers.
  void spdbtnNuevaVentaClick();
  void spdbtnModoGerenteClick();
  void spdbtnCerrarModoGerenteClick();
  void trectmanualClick();
  void InsertaProducto();
  void spdbtnAgregarProductoClick();
  void edtDescGlobalExit();

  Venta& venta();
  // What the screen is doing and what that allows now; the helpers ask it.
  FlujoVenta& Flujo();
  // The scale's edit, polling and readings on this page.
  ControlBascula& Bascula();
  // The payment panel and its handlers.
  ControladorPago& Pago();
  // The rate window and the rates of this page.
  RecValorTipoCambio& VentanaTipoCambio();
  LNTiposCambio& TiposCambio();
  // The modals of this page that the quick sale borrows.
  struct ModalesPrestados {
    trectBusquedaArticulo& busqueda;
    ObservacionesEncabezado& observaciones;
    RecMostrarPromociones& promociones;
    SeleccionClientes& clientes;
  };
  ModalesPrestados Modales();
  // The layers modal, made with the store's parts (the store must be open).
  RecCapasCaracteristicas& ModalCapas();
  // The register's cash check, run after a new sale and the menu's
  // "Inicio" and "Nueva Venta"; empty until the cash modal hooks in.
  std::function<void()> RevisarEfectivoEnCaja;
  // The cash-cut screen's reset, run by each new sale.
  std::function<void()> LimpiarPantallaCorteCaja;
  // The clock the category sale hours are judged by (tests fix it).
  void EstablecerReloj(std::function<QDateTime()> reloj);
  // One page holds a stored sale at a time: the name ("A-121") of the held
  // sale taken up here when it is that order, empty otherwise; and the
  // quick-sale page's answer to the same, asked before one is taken up here.
  QString NombreVentaRetenida(int idPedido);
  std::function<QString(int idPedido)> RetenidaEnVentaAgil;

 signals:
  // The tool buttons that other screens answer.
  void ReimpresionPedida();
  void DepositoRetiroPedido();
  void EnvioVentasPedido();

 protected:
  // The shell blocking its pages and showing another one reach the flow.
  void changeEvent(QEvent* evento) override;
  void showEvent(QShowEvent* evento) override;
  void hideEvent(QHideEvent* evento) override;

 private:
  // Where the cashier's next step is: the customer, the entry of the tab
  // shown, or "Nueva Venta" over a stored sale shown.
  QWidget* ControlEntrada() const;
  // After a message box or a dialog the window is active again: a focus
  // left on no edit of the page goes back to the entry, so that the next
  // scan is not lost.
  void DevolverFocoTrasCaja();
  // The ticket's rows first to last as tall as their names ask, and the
  // columns of codes and figures as wide as their texts.
  void AjustarRenglones(int primera, int ultima);
  void AjustarAltos(int primera, int ultima);
  struct Estado;

  // EntradaVenta
  void MostrarInfoProducto(const QString& texto) override;
  QString ProductoCapturado() const override;
  void ElegirProducto(const QString& numero) override;
  void EnfocarCantidad() override;
  void EstablecerCantidad(const QString& cantidad) override;
  bool EnEntradaManual() const override;
  QString ClaveUnidadProducto() const override;
  // EncabezadoVenta
  bool SinCliente() const override;
  void MostrarNumeroCliente(const QString& numero) override;
  void EstablecerClienteVenta(const ClienteDefault& cliente) override;
  void ObtenerClienteDefault() override;
  void ObtenerDatosMonedaCliente(int idMoneda) override;
  int IdVendedorVenta() const override;
  void ElegirVendedor(int idVendedor) override;
  void MostrarSerieFolio(const QString& serie, const QString& folio) override;
  void MostrarDescuentoGlobal(const QString& texto) override;
  QString EstatusVenta() const override;
  void MostrarEstatusVenta() override;
  void MostrarMonedaVenta() override;
  QString ObservacionesVenta() const override;
  void MostrarObservacionesVenta(const QString& texto) override;
  // CicloVenta
  bool PrepararPantallaNuevaVenta() override;
  void PrepararParaVender() override;
  void AplicarPermisos() override;
  void HabilitarVenta(bool habilitar) override;
  bool CapturaDisponible() const override;
  void MarcarVentaPagada() override;
  void MostrarCambioVentaPagada(const QString& cambio) override;
  bool MostrarVentaConsultada(int idVenta) override;
  int IdVentaConsultada() const override;
  int IdVentaEnEspera() const override;

  // The buttons follow the flow: they give way while something is open
  // over the page.
  void HabilitarBotonesVenta(bool habilitar);
  // The same, for what the ticket now holds (its lines, its status).
  void RefrescarBotones();
  QPushButton* NuevaGemela(HerramientaVenta herramienta, const QString& nombre);
  void ObtenerSerieFolioVenta();
  // An open order taken up again (the ticket on screen is parked first):
  // the sale on screen becomes that order until a new sale starts. False
  // when nothing was loaded.
  bool ContinuarVentaAbierta(int idVenta);
  // An action inside the customer entry.
  void AgregarAccionCliente(QAction* accion);
  // The cashier is told where a parked ticket went: on the entry's line,
  // when the page shows again if another page took the window.
  void AvisarVentaEstacionada(const QString& serie, const QString& folio, int idPedido);
  void MostrarAvisoAlVolver();
  // The step before another page takes the window: a ticket only on screen
  // is parked and a new sale waits behind. False when parking failed (the
  // failure was shown): the page stays with its ticket.
  bool DejarPagina();

  // Controls that carry behaviour (object names as the screen's).
  QLineEdit* edtClienteSeleccionado = nullptr;
  QPushButton* spdbtnBuscaClientesModal = nullptr;
  QLabel* lblBuscarClienteVentas = nullptr;
  QLineEdit* edtRazonSocialCliente = nullptr;
  QComboBox* cbListaPrecios = nullptr;
  QLabel* lblTipoCambioPrecio = nullptr;
  QLabel* lblSerieVentaValor = nullptr;
  QLabel* lblFolioVenta = nullptr;
  QLabel* lblEstatusVenta = nullptr;
  QLabel* lblFechaActual = nullptr;
  FechaDelDia* fechaPagina_ = nullptr;  // keeps the label on the day
  QLabel* lblLeyendaEmpresa = nullptr;
  QComboBox* cbVendedor = nullptr;
  QLineEdit* edtDescCliente = nullptr;
  QLineEdit* edtDescGlobal = nullptr;
  QWidget* layTipoCambioVenta = nullptr;

  QPushButton* spdbtnCodigos = nullptr;
  QPushButton* spdbtnManual = nullptr;
  QStackedWidget* TabControl2 = nullptr;
  QWidget* tbitemCodigoEscaner = nullptr;
  QWidget* tbitemManual = nullptr;
  QLineEdit* edtCodigoEscaner = nullptr;
  QLabel* lblErrorCodigoCaptura = nullptr;
  QLineEdit* edtElementoABuscar = nullptr;
  QLineEdit* edtCantidadProducto = nullptr;
  QLineEdit* edtPrecioManual = nullptr;
  QWidget* layUnidadMedidaProducto = nullptr;
  QComboBox* cbUnidadProducto = nullptr;
  QLabel* lblClaveUnidadProducto = nullptr;
  QPlainTextEdit* memObservacionesDetalleVenta = nullptr;
  QPushButton* spdbtnAgregarProducto = nullptr;
  QLabel* lblInfoProductoEncontrado = nullptr;

  QTableView* strgrdDatosVenta = nullptr;
  QLabel* lblDatoSubTotal = nullptr;
  QWidget* layDescuento = nullptr;
  QLabel* lblTotalDescuento = nullptr;
  QLabel* lblDatoTotal = nullptr;
  QWidget* layImpuestosVenta = nullptr;
  QLabel* lblDatoimporteConLetra = nullptr;
  QWidget* layCambioVentaPagada = nullptr;
  QLabel* lblTituloCambioVentaPagada = nullptr;
  QLabel* lblCambioVentaPagada = nullptr;
  QLabel* lblCantidadProductos = nullptr;
  QLabel* lblCantidadProductosUnidades = nullptr;

  QPushButton* spdbtnNuevaVenta = nullptr;
  QPushButton* spdbtnModoGerente = nullptr;
  QPushButton* spdbtnCerrarModoGerente = nullptr;
  QPushButton* spdbtnEliminarRegGridVentas = nullptr;
  QPushButton* spdbtnEliminarRegVentaCodigo = nullptr;
  QPushButton* spdbtnConfirmarVenta = nullptr;
  QPushButton* spdbtnObservacionesEncabezado = nullptr;
  QPushButton* spdbtnDepositoRetiro = nullptr;
  // The reprint of the stored sale shown, in manager mode.
  QWidget* lytReimprimirModoGerentePrincipalVentas = nullptr;
  QPushButton* spdbtnReimprimirTicketPantallaPrincipal = nullptr;
  QPushButton* spdbtnSincronizarVentasPantallaVentas = nullptr;
  QFrame* trectbtnModoGerente = nullptr;
  QFrame* trectbtnCerrarModoGerente = nullptr;

  // Handlers only the page's own controls reach.
  void cbVendedorChange();
  void spdbtnEliminarRegGridVentasClick();
  void spdbtnPromocionesClick();
  void trectCodigosClick();
  void edtCodigoEscanerExit();
  void LimpiarPantallaVenta();
  void ObtenerDescuentoCategoriaPrecio(const QString& categoria);

  void ConstruirControles();
  QWidget* ConstruirEncabezado();
  QWidget* ConstruirEntrada();
  QWidget* ConstruirHerramientas();
  QWidget* ConstruirTotales();
  VentaAlmacenada& Almacenada();
  void Registrar();
  void IniciarTrabajo(const ResultadoInicioSesion& inicio);
  PasoCierreSesion PrepararCierreSesion();
  void LimpiarAlCerrarSesion();
  void ClienteElegido(const TCliente& cliente);
  bool CargarVentaConsultada(int idVenta);
  // A stored sale shown takes the customer and product searches away (the
  // customer's button gives way to its label); a new sale gives them back.
  void BloquearBusquedas(bool bloquear);
  // Manager mode on this page: opened, cancelled, left from the menu.
  void AceptarModoGerente();
  void CancelarModoGerente();
  void SalirModoGerente();
  void MostrarParGerente(bool abierto);
  bool EliminarRequiereGerente();
  void EliminarSeleccion();
  // The scanner road and "&Agregar"; reanudado: run again once after the
  // rate window accepted a rate.
  void CorrerEscaner(const QString& texto, bool reanudado);
  // The text stays, selected, so that the next scan replaces it.
  void DejarCodigoParaReemplazar();
  void AgregarManual(bool reanudado);
  void LimpiarEntradaManual();
  // A product (or none) set up on the manual tab as the chosen one.
  void MostrarProductoManual(const ProductoManual& encontrado);
  void ProductoOlvidado();
  void UnidadElegida();
  // The manual tab's price of the product in that unit; none, and the
  // reader's words, when the unit's factor cannot be read.
  void MostrarPrecioManual(const TProducto& producto, const QString& claveUnidad);
  // An answer of the sale: its message where the road shows it, the rate
  // window when a rate is missing (resumed once), the screen otherwise.
  // False when the entry did not go through.
  bool Atender(const ResultadoVenta& resultado, QLabel* etiqueta, const std::function<void()>& reanudar,
               bool reanudado);
  void PedirTipoCambio(const ResultadoVenta& resultado, std::function<void()> reanudar);
  // After the ticket changed: totals, breakdown, words, counts, buttons.
  void MostrarTotales();
  void MostrarDesglose();
  void PonerDesglose(const AImpuestoVenta& desglose);
  bool MoverSeleccion(int paso);
  void SeleccionarFila(int fila);
  bool EntradaConFoco() const;
  bool PuedeAplicarDescuentoGlobal();
  void MostrarError(const std::exception& e, const QString& contexto);

  // What the page's helpers take their share of.
  ServiciosVenta servicios_;
  SesionTienda& tienda_;
  Teclado& teclado_;
  Registros& registros_;
  std::unique_ptr<Estado> estado_;
};

}  // namespace zarvo::ui

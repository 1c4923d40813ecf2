#pragma once

#include <QDateTime>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/ui/Servicios.h"
#include "sesion/ResultadoInicioSesion.h"

namespace zarvo {
class FlujoVenta;
class LNTiposCambio;
class Venta;
struct ProductoManual;
struct ResultadoVenta;
struct TCliente;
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
class ObservacionesEncabezado;
class RecCapasCaracteristicas;
class RecMostrarPromociones;
class RecValorTipoCambio;
class SeleccionClientes;
class trectBusquedaArticulo;
class ControlBascula;
struct VentaAlmacenada;

// The sale page: the customer and currency of the sale, both entry tabs,
// the ticket grid over the sale object, its totals and tax breakdown, and
// the tool buttons with their label twins. It plugs into the shell through
// its registrations only.
class tbitemMainPos : public QWidget {
  Q_OBJECT
 public:
  // Qualified: the page has a Modales() of its own.
  using ServiciosVenta = Servicios<SesionTienda, Navegacion, ui::Modales, Teclado, Ocupacion, Registros>;
  explicit tbitemMainPos(ServiciosVenta ventana);
  ~tbitemMainPos() override;

  // The sale screen's state between sales.
  void HabilitarBotonesVenta(bool habilitar);
  void PrepararPantallaNuevaVenta();
  void ObtenerClienteDefault();
  void ObtenerDatosMonedaCliente(int idMoneda);
  void CargarVendedores();
  void ObtenerSerieFolioVenta();
  // The page ready to sell: prepared, default customer with its currency,
  // the user's price and discount rights, the focus on the entry.
  void PrepararParaVender();
  // A customer into the sale: number, price list, name and price-category
  // discount (its currency is the caller's).
  void EstablecerClienteVenta(const ClienteDefault& cliente);
  int IdVendedorVenta() const;
  void AplicarPermisos();
  void EnfocarEntrada();
  // A stored sale that is not open, shown read-only (a ticket in progress
  // is parked first); false when it was not shown. Its id stays for the
  // reprint until a new sale starts. When it is not shown, or its reading
  // fails (thrown on), the screen is left ready for a new sale.
  bool MostrarVentaConsultada(int idVenta);
  int IdVentaConsultada() const;
  // An open order taken up again (the ticket on screen is parked first):
  // the sale on screen becomes that order until a new sale starts. False
  // when nothing was loaded.
  bool ContinuarVentaAbierta(int idVenta);
  // The held sale on screen; 0 for none.
  int IdVentaEnEspera() const;
  void MostrarMonedaVenta();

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

  // Intents of the page's helpers.
  // No customer is entered for the sale.
  bool SinCliente() const;
  // The customer entry shows this number (empty: none).
  void MostrarNumeroCliente(const QString& numero);
  // An action inside the customer entry.
  void AgregarAccionCliente(QAction* accion);
  // Series and folio of the sale on screen.
  void MostrarSerieFolio(const QString& serie, const QString& folio);
  // The seller of the sale, when the list has it.
  void ElegirVendedor(int idVendedor);
  void MostrarDescuentoGlobal(const QString& texto);
  // The sale's status as the sale holds it.
  QString EstatusVenta() const;
  void MostrarEstatusVenta();
  // "&Pagar" offered or not; whether a product may be added now.
  void HabilitarVenta(bool habilitar);
  bool CapturaDisponible() const;
  // The sale on screen was paid: only a new sale or the print goes on.
  void MarcarVentaPagada();
  // The message beside the manual entry; empty clears it.
  void MostrarInfoProducto(const QString& texto);
  // The manual entry: its text, a product number chosen for it, its
  // quantity, and whether that tab is the one shown.
  QString ProductoCapturado() const;
  void ElegirProducto(const QString& numero);
  void EnfocarCantidad();
  void EstablecerCantidad(const QString& cantidad);
  bool EnEntradaManual() const;
  // The unit key shown for the manual entry's product.
  QString ClaveUnidadProducto() const;
  // A zero-sized keyboard twin beside a tool button.
  enum class Herramienta { Pagar, SincronizarVentas };
  QPushButton* NuevaGemela(Herramienta herramienta, const QString& nombre);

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
  struct Estado;

  // Controls that carry behaviour (object names as the screen's).
  QLineEdit* edtClienteSeleccionado = nullptr;
  QPushButton* spdbtnBuscaClientesModal = nullptr;
  QLineEdit* edtRazonSocialCliente = nullptr;
  QComboBox* cbListaPrecios = nullptr;
  QLabel* lblTipoCambioPrecio = nullptr;
  QLabel* lblSerieVentaValor = nullptr;
  QLabel* lblFolioVenta = nullptr;
  QLabel* lblEstatusVenta = nullptr;
  QLabel* lblFechaActual = nullptr;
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
  void LimpiarAlCerrarSesion();
  void ClienteElegido(const TCliente& cliente);
  bool CargarVentaConsultada(int idVenta);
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
  void AgregarManual(bool reanudado);
  void LimpiarEntradaManual();
  // A product (or none) set up on the manual tab as the chosen one.
  void MostrarProductoManual(const ProductoManual& encontrado);
  void ProductoOlvidado();
  void UnidadElegida();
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

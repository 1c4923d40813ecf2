#pragma once

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

#include "backoffice/wsCortesCajaDevoluciones.h"
#include "core/ui/Servicios.h"
#include "returns/EstadoDevolucion.h"
#include "returns/HistorialDevoluciones.h"
#include "returns/LNDevoluciones.h"
#include "returns/RenglonesDevolucion.h"
#include "returns/ValoracionDevolucion.h"
#include "returns/ui/TrabajoPaginaDevolucion.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace zarvo {
class PuertoDevoluciones;
struct TicketGenerado;
struct SolicitudTicketDevolucion;
}  // namespace zarvo

namespace zarvo::ui {

class ModeloRenglonesDevolucion;
class rectFondoVendasDevolucion;
class recFondoBusquedaProductosDev;
class recFondoBusquedaDeProductos;
class recfondoDevoluciones;
class recfondoReimpresionCorteCajaDev;

// The returns screen: the title band with its manager operations, the
// return's data, the sale, the reference, the two entries beside the line
// grid, and the totals; with its three dialogs (the sale, a product of the
// catalogue, a line of the sale) and manager mode. It plugs into the shell
// through its registrations only.
class tbDevoluciones : public QWidget {
  Q_OBJECT
 public:
  explicit tbDevoluciones(Servicios<SesionTienda, Navegacion, Modales, Ocupacion, Registros> ventana);
  ~tbDevoluciones() override;

  // The screen and the returns state back to an empty return.
  // leerSerieFolio: the labels take the register's series and folio again.
  void LimpiarPantallaDevolucion(bool leerSerieFolio = true);
  // The opening from the side menu (and for a returns-only user after the
  // login): the connection and register checks, the policy days from the
  // back office, then the screen with its lists, series and folio. The
  // screen is busy while the back office answers.
  void AbrirPantallaDevolucion();
  bool Ocupada() const { return ocupada_; }

  // Handlers.
  void btnBuscarVentaDevolucionClick();
  void btnConsultarVentasFiltrosClick();
  void btnAceptarRegistroVentaClick();
  void btnCancelarBusquedaVentasClick();
  void spdbtnBuscarArticulosDevolucionClick();
  void btnConsultarProductoDevolucionClick();
  void btnAceptarProductosDevolucionesClick();
  void btnCancelarModalProductosDevolucionClick();
  void spdbtnBusquedaArticulosDeVentaClick();
  void btnAceptarProductoDevProductosVentaClick();
  void spdbtnCancelarProductosDeVentaClick();
  void spdbtnNuevaDevolucionClick();
  void btnModoGerenteDevolucionClick();
  void btnCierrarModoGerenteDevolucionClick();
  void Rectangle32Click();
  void Rectangle33Click();
  void clearBtnNoVentaDevClick();
  // The lookup of stored returns and the read-only load.
  void spdbtnMuestraDevolucionesCargarClick();
  void spdbtnConsultaDevolucionesClick();
  void spdbtnFondoAceptarDevolucionClick();
  void spdbtnFondoCancelarDevolucionClick();
  // The recorded returns cuts and their reprint.
  void spdbtnMuestraModalReimprimirCorteCajaDevClick();
  void spdbtnConsultarCortesCajaDevolucionesClick();
  void spdbtnAceptarCorteCajaDevolucionesClick();
  void spdbtnCancelarCorteCajaDevolucionesClick();
  // Items, their rows, edits and deletes; confirming, cancelling, the cut
  // and the reprint of a loaded return.
  void spdbtnAgregarProductoDevolucionClick();
  void edtCodigoProductoDevolucionExit();
  void strgrddevolucionesEditingDone(int fila, int columna, const QString& texto);
  void btnEliminarDetalleDevolucionClick();
  void btnConfirmarDevolucionClick();
  void btnCancelarDevolucionClick();
  void spdbtnConfirmarCorteDevolucionClick();
  void spdbtnReimprimirTicketDevolucionPantallaPrincipalClick();

  ModeloRenglonesDevolucion& Modelo() const { return *modelo_; }
  const EstadoDevolucion& Estado() const { return estado_; }

  // The clock the returns window is judged by, the connection check and the
  // back office (tests replace them).
  std::function<QDateTime()> Reloj;
  std::function<bool()> HayConexion;
  std::function<std::unique_ptr<PuertoDevoluciones>()> CrearPuerto;
  // Prints a ticket on the user's ticket printer.
  std::function<bool(const TicketGenerado&)> ImprimirTicket;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  // Title band.
  QFrame* trectBotonesConfirmarTituloDevoluciones = nullptr;
  QPushButton* btnConfirmarDevolucion = nullptr;
  QPushButton* btnCancelarDevolucion = nullptr;
  QPushButton* spdbtnNuevaDevolucion = nullptr;
  QLabel* lblDevolucionesObligatorios = nullptr;
  QWidget* lytOperacionesEspeciales = nullptr;
  QFrame* recConfirmarCorteDevolucion = nullptr;
  QPushButton* spdbtnConfirmarCorteDevolucion = nullptr;
  QFrame* recMuestraModalReimprimirCorteCajaDev = nullptr;
  QPushButton* spdbtnMuestraModalReimprimirCorteCajaDev = nullptr;
  QPushButton* spdbtnReimprimirTicketDevolucionPantallaPrincipal = nullptr;
  // Data band.
  QLabel* lblNombreVendedorRealizaDev = nullptr;
  QLabel* lblSerieDevolucion = nullptr;
  QLabel* lblFolioDevolucion = nullptr;
  QComboBox* cmbAlmacenesDevolucion = nullptr;
  QLineEdit* edtEstatusDevolucion = nullptr;
  // Sale band.
  QLineEdit* edtVentaDevolucion = nullptr;
  QPushButton* clearBtnNoVentaDev = nullptr;
  QLabel* lblObligatorioVentaDevolucion = nullptr;
  QPushButton* btnBuscarVentaDevolucion = nullptr;
  QPushButton* spdbtnMuestraDevolucionesCargar = nullptr;
  QComboBox* cbRazonDevolucionEncabezado = nullptr;
  // Reference band.
  QLineEdit* edtReferenciaDevolucion = nullptr;
  QLineEdit* edtObservacionesDevolucion = nullptr;
  // Entries.
  QPushButton* Rectangle32 = nullptr;
  QPushButton* Rectangle33 = nullptr;
  QFrame* Line8 = nullptr;
  QFrame* Line9 = nullptr;
  QStackedWidget* tbManualCodigoDev = nullptr;
  QLineEdit* edtCodigoProductoDevolucion = nullptr;
  QLabel* lblObligatorioCodigo = nullptr;
  QLabel* lblErrorProductoDevolucion = nullptr;
  QLineEdit* edtDescProductoDevolucion = nullptr;
  QLabel* lblProductoObligatorioDevolucion = nullptr;
  QPushButton* spdbtnBuscarArticulosDevolucion = nullptr;
  QPushButton* spdbtnBusquedaArticulosDeVenta = nullptr;
  QLineEdit* edtCantidadProductoDevoluciones = nullptr;
  QLabel* lblCantidadObligatorioDevolucion = nullptr;
  QPushButton* spdbtnAgregarProductoDevolucion = nullptr;
  QComboBox* cbRazonDevolucionDetalle = nullptr;
  QLineEdit* edtObservacionesDetDevolucion = nullptr;
  QPushButton* btnEliminarDetalleDevolucion = nullptr;
  QFrame* recModoGerenteDevolucion = nullptr;
  QPushButton* btnModoGerenteDevolucion = nullptr;
  QFrame* recCierraModoGerenteDevolucion = nullptr;
  QPushButton* btnCierrarModoGerenteDevolucion = nullptr;
  // Grid and totals.
  QTableView* strgrddevoluciones = nullptr;
  QLabel* lblImporteLetraDevolucion = nullptr;
  QLabel* lblSubtotalDevolucion = nullptr;
  QLabel* lblIvaDevolucion = nullptr;
  QLabel* lblIEPSDevolucion = nullptr;
  QLabel* lblTotalDevolucion = nullptr;
  QLabel* lblCantidadProductoDevolucion = nullptr;
  // Dialogs.
  rectFondoVendasDevolucion* rectFondoVendas = nullptr;
  recFondoBusquedaProductosDev* recFondoBusquedaProductos = nullptr;
  recFondoBusquedaDeProductos* recFondoDetalleVenta = nullptr;
  recfondoDevoluciones* recConsultaDevoluciones = nullptr;
  recfondoReimpresionCorteCajaDev* recReimpresionCortes = nullptr;

  void ConstruirControles();
  QWidget* ConstruirTitulo();
  QWidget* ConstruirDatos();
  QWidget* ConstruirVenta();
  QWidget* ConstruirEntradas();
  QWidget* ConstruirTotales();
  void Registrar();
  // The page by keys: Tab round its controls, Enter in "Folio Venta" searches.
  void ConstruirTeclado();
  // A dialog of this page shown over it; the page waits until it closes.
  void MostrarDialogo(QWidget* dialogo);
  // The focus on the entry of the tab shown, ready for a product.
  void EnfocarEntrada();
  // Manager mode on this screen: opened by the key, or closed.
  void AbrirModoGerenteDevolucion();
  void CerrarModoGerenteDevolucion();
  // The grid as manager mode and a loaded return leave it.
  void AjustarRejilla();

  ContextoDevolucion Contexto() const;
  // Busy or not; busy shows what it waits for.
  void Ocupar(bool ocupada, const QString& espera = {});
  void ContinuarApertura(bool conectado);
  void TerminarApertura();
  // False when the stored folio could not be read (the failure is shown).
  bool ObtenerSerieFolioDevolucion();
  void CargarAlmacenesDevolucion(const CajaDevoluciones& caja);
  void CargarRazonesDevolucion();
  // The sales dialog for the return's customer (locked filters) or plainly.
  void MostrarBusquedaVentas();
  // Runs conectado once the connection check found the back office; else
  // says there is no connection. The screen is busy meanwhile.
  void ConConexion(std::function<void()> conectado);
  // A back-office job with the screen busy; the failure is shown with contexto.
  template <class Trabajo, class AlTerminar>
  void EnTrabajo(const QString& contexto, Trabajo trabajo, AlTerminar alTerminar);
  // The request preparar builds from local data, or nothing once its fault
  // or refusal was shown.
  template <class Preparar>
  auto Preparado(const QString& contexto, Preparar preparar)
      -> std::optional<std::variant_alternative_t<0, std::invoke_result_t<Preparar>>>;
  // Prepares a request, then sends it with trabajo(puerto, solicitud).
  template <class Preparar, class Trabajo, class AlTerminar>
  void PrepararYEjecutar(const QString& contexto, Preparar preparar, Trabajo trabajo, AlTerminar alTerminar);
  void MostrarRetornoCargado(const DevolucionCargada& cargada);
  // A required field of an entry: the field, its asterisk and what the
  // title band's list says when it is empty.
  struct CampoObligatorio {
    QLineEdit* Campo;
    QLabel* Asterisco;
    const char* Texto;
  };
  // The missing ones turn their asterisk red and are listed in the title
  // band, which grows by a row; the others go back to grey.
  bool ValidarCamposObligatorios(std::initializer_list<CampoObligatorio> campos);
  bool ValidarCamposObligatoriosManualDevolucion();
  bool ValidarCamposObligatoriosCodigoDevolucion();
  // Values and records an item, then appends its row once the line is in.
  void RegistrarArticulo(const SolicitudValoracion& valoracion);
  // The rows the back office holds, read back after a failed step.
  void ReconstruirRenglones();
  void MostrarRenglones(const QList<RenglonDevolucion>& renglones);
  void MostrarTotalesDevolucion();
  // The header data is fixed once the return has lines.
  void BloquearEncabezado();
  void ActualizarConsultaDevoluciones();
  // Composes (on a worker) and prints a receipt; despues runs whatever happened.
  void ImprimirTicketDevolucion(const SolicitudTicketDevolucion& solicitud, int idCliente,
                                std::function<void()> despues);
  void Imprimir(const TicketGenerado& ticket);
  void MostrarFallo(const QString& texto);
  // A failed operation shown as the cashier reads it, logged whole.
  void MostrarExcepcion(const std::exception& e, const QString& contexto);
  // The selected row of the line grid, -1 when none.
  int FilaRenglonElegida() const;

  SesionTienda& tienda_;
  Navegacion& navegacion_;
  Modales& modales_;
  Ocupacion& ocupacion_;
  Registros& registros_;
  ModeloRenglonesDevolucion* modelo_ = nullptr;
  EstadoDevolucion estado_;
  bool ocupada_ = false;
  FocoEnEspera focoAntesDeOcupar_;
  // The recorded cuts listed, parallel to the rows of their grid.
  QList<backoffice::clCorteCajaDevolucion> cortes_;
};

}  // namespace zarvo::ui

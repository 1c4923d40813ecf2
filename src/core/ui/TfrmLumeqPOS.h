#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/AvisoInicioSesion.h"
#include "core/Avisos.h"
#include "core/Sesion.h"
#include "core/store/AlmacenLocal.h"
#include "core/ui/SalidasPagina.h"
#include "core/ui/TeclasVentana.h"
#include "core/ui/Ventana.h"

class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace zarvo {
class Trabajos;
}

namespace zarvo::sync {
class PantallaSincronizacion;
}

namespace zarvo::ui {

class MenuLateral;
class ModoGerente;
class PaginaLogin;
class ControladorLogin;
class PanelDescarga;
class PanelProgreso;
class AvisoErrorLogin;
class AvisoUsuariosActivos;
class FechaDelDia;
class PantallaSincronizacionVentana;

// The main window: a shell that owns the page container, the toolbar, the
// floating layer for modal panels and the shared services. Pages are built
// elsewhere and added with AgregarPagina; what spans pages (keys,
// navigation, Sincronizar, hiding the modals) lives here.
class TfrmLumeqPOS : public QMainWindow, public Ventana {
  Q_OBJECT
 public:
  // avisos: message boxes; null means real Qt dialogs. The pages are added
  // next, then Iniciar runs the start-up.
  TfrmLumeqPOS(Sesion& sesion, AlmacenLocal& almacen, std::unique_ptr<Avisos> avisos = nullptr,
               QWidget* parent = nullptr);
  ~TfrmLumeqPOS() override;

  // The start-up (FormCreate), once every page is added.
  void Iniciar();
  // The login page's notice at start-up, made from what the notice file
  // says once the store opened sound; set before Iniciar. Without it, the
  // file's lines are the notice.
  std::function<AvisoInicio(const QString& guardado)> AvisoAlIniciar;
  void RegistrarArranque(std::function<void()> reaccion) override;
  void RegistrarAlmacenDanado(std::function<void()> reaccion) override;

  Sesion& sesion() override { return sesion_; }
  Avisos& avisos() override { return *avisos_; }
  AlmacenLocal& almacen() override { return almacen_; }
  Trabajos& trabajos() override { return *trabajos_; }

  void Sincronizar(const std::function<void()>& fn) override;
  // Hides every floating panel registered, then the layer's veil.
  void OcultarModales() override;
  void RegistrarModalFlotante(QWidget* panel) override;

  void AgregarPagina(Pagina pagina, QWidget* widget) override;
  bool MostrarPagina(Pagina pagina) override;
  void RegistrarSalidaPagina(Pagina pagina, std::function<bool()> paso) override;
  bool DejarPaginaActual(Pagina destino) override;
  QWidget* WidgetPagina(Pagina pagina) const override;
  std::optional<Pagina> PaginaActual() const override;
  QWidget* WidgetPaginaActual() const override;
  void RegistrarCambioPagina(std::function<void()> reaccion) override;
  void HabilitarPaginas(bool habilitadas) override;
  MenuLateral& Menu() override { return *MenuLumeqPos; }
  ModoGerente& Gerente() override { return *modoGerente; }
  void RegistrarInicioTrabajo(std::function<void(const ResultadoInicioSesion&)> reaccion) override;
  void IniciarTrabajo(const ResultadoInicioSesion& inicio) override;
  void RegistrarConfiguracionLeida(std::function<void()> reaccion) override;
  void MostrarBarraHerramientas(bool visible) override;
  void MostrarElementosBarra(const QString& usuario) override;
  void AgregarABarra(QWidget* control) override;
  PanelProgreso& Progreso() override { return *rectFondoProgressDialog; }
  PanelDescarga& PanelSincronizacion() override { return *rectFondoSincRapida; }
  void MostrarErrorLogin(const QString& texto) override;
  AvisoUsuariosActivos& UsuariosActivos() override { return *rectFondoUsuariosActivos; }
  void RegistrarListaAlmacenes(std::function<void()> limpiar,
                               std::function<void(const QString&)> agregar) override;
  // Reads the service addresses from the settings file into the session.
  void LeerConfiguracionWSDL() override;
  bool AbrirAlmacenPendiente() override;

  // The outside synchronisation lock: true (with the waiting notice shown)
  // while the outside process holds it; the guarded action then does
  // nothing. Callable from any thread.
  bool VerificarSeEstaSincronizando() override;
  // Tells the outside process that this program's synchronisation started
  // (1) or ended (0). Never throws: a failure is shown and logged.
  void CambiaEstatusControl(int valor) override;

  // The synchronisation panel: the download's row counter.
  void MostrarConteoSincEntidades(int actual, const QString& entidad, int total);
  // Reset and shown over the window while a download runs; hidden after it.
  void MostrarPanelSincronizacion();
  void OcultarPanelSincronizacion();
  // What a download on a worker reports to: this window's panel, message
  // boxes and lock, each on the main thread.
  sync::PantallaSincronizacion& PantallaSinc() override;
  void ObtenerFechaUltimaSinc() override;
  void RegistrarSincronizacionExternaTerminada(std::function<void()> reaccion) override;
  void RegistrarEtiquetaUltimaSinc(QLabel* etiqueta) override;

  // Page keys are tried before the window-wide ones; within each, the
  // latest registered handler is asked first.
  void RegistrarTeclaAbajo(int tecla, ManejadorTecla manejador,
                           std::optional<Pagina> pagina = std::nullopt) override;
  void RegistrarTeclaArriba(int tecla, ManejadorTecla manejador,
                            std::optional<Pagina> pagina = std::nullopt) override;

  // The dark layer over the window that carries the floating panels; a panel
  // is shown over it with MostrarModal.
  QWidget* CapaFlotante() const override { return trectFondoFlotante; }
  void MostrarModal(QWidget* panel) override;
  // Hides one floating panel; the layer lets the clicks through again once
  // no panel is left on it.
  void OcultarModal(QWidget* panel) override;

  void MostrarExcepcion(const std::exception& e, const QString& contexto) override;
  QString UsuarioLogin() const override;
  QString UsuarioComoSeEscribio() const override;
  QString TextoPaginaActiva() const override;
  // The login: "Ingresar" and its floating panels.
  ControladorLogin& login() { return *login_; }
  // A signal to end the program (a shutdown): the close's steps, nobody
  // asked. A job other than an upload is waited for (it may be storing a
  // sale); an open session ends as the close ends it, a write that fails
  // logged and what it held left as last stored; uploads still running are
  // left to the next run, which ends the process here. Otherwise the caller
  // ends the event loop.
  void TerminarPorSenal();

 protected:
  void closeEvent(QCloseEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void FormCreate();
  // Opens the store as start-up does, shows what it says and, on a sound
  // store, runs the start-up reactions.
  ResultadoApertura AbrirAlmacenInicio();
  // False when the close must be refused.
  bool FormClose();
  // The user's session recorded as closed normally, and the count of sales
  // waiting to go up.
  void AnotarCierreNormal();
  void ConstruirVentana();
  // The login's calls into the side menu and the permissions.
  void ConectarLoginConMenu();
  void ConstruirAvisoSincronizacion(QWidget* central);
  QWidget* ConstruirBotonMenu(QWidget* padre);
  void spdbtnVerificarSincTerminadaClick();

  Sesion& sesion_;
  std::unique_ptr<Avisos> avisos_;
  std::unique_ptr<Trabajos> trabajos_;
  AlmacenLocal& almacen_;
  QWidget* trectFondoFlotante = nullptr;
  ControladorLogin* login_ = nullptr;
  TeclasVentana teclas_;
  std::map<Pagina, QWidget*> paginas_;
  SalidasPagina salidas_;
  std::vector<QPointer<QWidget>> modales_;
  std::vector<std::function<void(const ResultadoInicioSesion&)>> inicioTrabajo_;
  std::vector<std::function<void()>> configuracionLeida_;
  std::vector<std::function<void()>> arranque_;
  std::vector<std::function<void()>> almacenDanado_;
  std::unique_ptr<PantallaSincronizacionVentana> pantallaSinc_;
  std::vector<std::function<void()>> sincExternaTerminada_;
  std::vector<QPointer<QLabel>> etiquetasUltimaSinc_;

  // The shell's own controls; pages and tests find them by object name.

  QStackedWidget* TabControl1 = nullptr;
  PaginaLogin* tbitemLoginPage = nullptr;
  QFrame* trectToolbar = nullptr;
  QWidget* lytElementosToolBar = nullptr;
  QLabel* imgEmpresaLogo = nullptr;
  QLabel* lblFechaActual = nullptr;
  FechaDelDia* fechaBarra_ = nullptr;
  QLabel* lblNombreVendedorToolBar = nullptr;
  QFrame* rectProcesoDeSincronizacionAutomaticoIniciado = nullptr;
  QPushButton* btnMuestraMenu = nullptr;
  QFrame* trectCubreMenu = nullptr;
  QWidget* lytModoGerente = nullptr;
  // The side menu (ObtenerGenerarBotonesMenu, ActivarBotonMenu) and manager mode.
  MenuLateral* MenuLumeqPos = nullptr;
  ModoGerente* modoGerente = nullptr;
  // The download panel, shared by the first login and the synchronisations.
  PanelDescarga* rectFondoSincRapida = nullptr;
  // The busy overlay, the login's error notice and the active-users notice,
  // which other pages borrow.
  PanelProgreso* rectFondoProgressDialog = nullptr;
  AvisoErrorLogin* recFondoMensajeLogin2 = nullptr;
  AvisoUsuariosActivos* rectFondoUsuariosActivos = nullptr;
};

}  // namespace zarvo::ui

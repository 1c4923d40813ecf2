#pragma once

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>

#include "core/Avisos.h"
#include "core/Sesion.h"
#include "core/store/AlmacenLocal.h"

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
class PantallaSincronizacionVentana;
class PantallaConfiguracion;
class PantallaUtilerias;

// The main window: a shell that owns the page container, the toolbar, the
// floating layer for modal panels and the shared services. Each page is its
// own class; what spans pages (keys, navigation, Sincronizar, hiding the
// modals) lives here.
class TfrmLumeqPOS : public QMainWindow {
  Q_OBJECT
 public:
  // avisos: message boxes; null means real Qt dialogs.
  explicit TfrmLumeqPOS(Sesion& sesion, std::unique_ptr<Avisos> avisos = nullptr, QWidget* parent = nullptr);
  ~TfrmLumeqPOS() override;

  Sesion& sesion() { return sesion_; }
  Avisos& avisos() { return *avisos_; }
  AlmacenLocal& almacen() { return almacen_; }
  // Work off the UI thread; the window does not close while a job runs.
  Trabajos& trabajos() { return *trabajos_; }

  // Runs fn on the main thread and waits; exceptions reach the caller.
  void Sincronizar(const std::function<void()>& fn);
  // Hides every floating modal panel that exists.
  void OcultarModales();
  // Reads the service addresses from the settings file into the session.
  void LeerConfiguracionWSDL();

  // The outside synchronisation lock: true (with the waiting notice shown)
  // while the outside process holds it; the guarded action then does
  // nothing. Callable from any thread.
  bool VerificarSeEstaSincronizando();
  // Tells the outside process that this program's synchronisation started
  // (1) or ended (0). Never throws: a failure is shown and logged.
  void CambiaEstatusControl(int valor);

  // The synchronisation panel: the download's row counter.
  void MostrarConteoSincEntidades(int actual, const QString& entidad, int total);
  // Reset and shown over the window while a download runs; hidden after it.
  void MostrarPanelSincronizacion();
  void OcultarPanelSincronizacion();
  // What a download on a worker reports to: this window's panel, message
  // boxes and lock, each on the main thread.
  sync::PantallaSincronizacion& PantallaSinc();

  // A window-wide key: the handler runs before the focused control sees the
  // key and answers whether it took it. Pages add their own keys.
  using ManejadorTecla = std::function<bool()>;
  void RegistrarTeclaAbajo(int tecla, ManejadorTecla manejador);
  void RegistrarTeclaArriba(int tecla, ManejadorTecla manejador);

  // The dark layer over the window that carries the floating panels; a panel
  // is shown over it with MostrarModal.
  QWidget* CapaFlotante() const { return trectFondoFlotante; }
  void MostrarModal(QWidget* panel);
  // Hides one floating panel; the layer lets the clicks through again once
  // no panel is left on it.
  void OcultarModal(QWidget* panel);

  // A failed operation: "<class><contexto><message>" shown and logged.
  void MostrarExcepcion(const std::exception& e, const QString& contexto);
  // The user name of the login page, lower-cased and trimmed.
  QString UsuarioLogin() const;
  // The title of the page shown (its windowTitle).
  QString TextoPaginaActiva() const;
  // The login: "Ingresar" and its floating panels.
  ControladorLogin& login() { return *login_; }

  QStackedWidget* TabControl1 = nullptr;
  PaginaLogin* tbitemLoginPage = nullptr;
  PantallaConfiguracion* tbitemConfPrincipal = nullptr;
  PantallaUtilerias* tbItemUtilerias = nullptr;
  QFrame* trectToolbar = nullptr;
  QWidget* lytElementosToolBar = nullptr;
  QLabel* imgEmpresaLogo = nullptr;
  QLabel* lblFechaActual = nullptr;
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

 protected:
  void closeEvent(QCloseEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void FormCreate();
  // False when the close must be refused.
  bool FormClose();
  bool FormKeyDown(int tecla);
  bool FormKeyUp(int tecla);
  void ConstruirVentana();
  // The login's calls into the side menu and the permissions.
  void ConectarLoginConMenu();
  void ConstruirAvisoSincronizacion(QWidget* central);
  QWidget* ConstruirBotonMenu(QWidget* padre);
  void spdbtnVerificarSincTerminadaClick();

  Sesion& sesion_;
  std::unique_ptr<Avisos> avisos_;
  std::unique_ptr<Trabajos> trabajos_;
  AlmacenLocal almacen_;
  QWidget* trectFondoFlotante = nullptr;
  ControladorLogin* login_ = nullptr;
  QHash<int, ManejadorTecla> teclasAbajo_;
  QHash<int, ManejadorTecla> teclasArriba_;
  std::unique_ptr<PantallaSincronizacionVentana> pantallaSinc_;
};

}  // namespace zarvo::ui

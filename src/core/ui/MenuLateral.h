#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "core/modules/LNPermisosAcceso.h"
#include "core/ui/Servicios.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace zarvo::ui {

class ModoGerente;
enum class Pagina;

// A filled circle (the connection indicator).
class Circulo : public QWidget {
  Q_OBJECT
 public:
  explicit Circulo(QWidget* parent = nullptr);
  void Rellenar(const QColor& color);
  QColor Relleno() const { return relleno_; }

 protected:
  void paintEvent(QPaintEvent* evento) override;

 private:
  QColor relleno_ = Qt::gray;
};

// The key that opens the side menu; no screen takes it for anything else.
inline constexpr int kTeclaMenu = Qt::Key_F10;

// What a menu entry's checks decided.
enum class ResultadoEntrada {
  Mostrar,             // the entry's page is shown
  SinCambio,           // the page stays (a message said why)
  ConservarSeleccion,  // the page stays and the entry stays selected, to be tried again
};

// What a screen's step before the session ends decided.
struct PasoCierreSesion {
  // Not empty: what the page shows could not be stored (in the cashier's
  // words); the session stays open on it, unless the window is closed all
  // the same.
  QString Error;
  QString Aviso;                 // a line for the login page (a ticket parked, say)
  bool FueraDePantalla = false;  // what Aviso names already left its page: said at once if the session stays
};

// How a session ends: the side menu's log-out, the window's close, or a
// signal to end the program (nobody is asked).
enum class FinSesion { CerrarSesion, CerrarVentana, Senal };

// How a screen answers its menu entry.
struct PantallaMenu {
  std::optional<ui::Pagina> Destino;  // the page shown; none: the entry only runs its steps
  // Checks and preparation before the page is shown; empty: show it.
  std::function<ResultadoEntrada()> Preparar;
  // Steps once the page is shown.
  std::function<void()> AlMostrar;
};

// The side menu `MenuLumeqPos`: a drawer that slides over the window from
// the left with the user's entries in `treViewMenu` and the connection
// indicator at its top. Selecting an entry leaves manager mode, runs the
// entry (a registered screen's preparation and page, or the log-out) and
// closes the drawer.
class MenuLateral : public QWidget {
  Q_OBJECT
 public:
  // padre: the widget the drawer covers; boton opens it once the login
  // hid cubierta, the cover over the button.
  MenuLateral(Servicios<SesionTienda, Navegacion, Modales, Ocupacion> ventana, ModoGerente& modo,
              QWidget* padre, QPushButton* boton, QWidget* cubierta);

  // The register guard: false while the sales register lacks its series or
  // folio for cash sales; then only "Cerrar Sesión" is obeyed. Unset: passes.
  std::function<bool()> CajaVentaValida;
  // The connectivity check (the back office's host) behind the indicator;
  // called on a worker thread, since it may wait seconds for the host.
  std::function<bool()> HayConexion;
  // After a run found the back office silent, a host that takes the
  // connection proves nothing: the indicator waits for a real answer
  // (given on the main thread, the call made on the worker).
  std::function<std::function<bool()>()> PrepararRespuestaBackoffice;
  void RegistrarEntrada(EntradaMenu entrada, PantallaMenu pantalla);
  // A step another screen runs before an entry's own checks (the sale page
  // parks its ticket before the settings open); anything but Mostrar stops
  // the entry there.
  void RegistrarAntesDeEntrada(EntradaMenu entrada, std::function<ResultadoEntrada()> paso);
  // A screen's share of the log-out: preparar runs first, while the
  // session is still open, and may keep it open; limpiar with the clean-up
  // of the screens.
  void RegistrarCierreSesion(std::function<PasoCierreSesion()> preparar, std::function<void()> limpiar);
  // The login page's notice once the session closed: what the steps before
  // its end had to say, one a line (empty: none).
  std::function<void(const QString&)> AvisoTrasCierre;
  // The window's close ends an open session with the log-out's steps: what
  // the pages show is stored first, a write that fails asked about (try
  // again, close all the same, or stay); the notice is left for the next
  // login. False when the cashier stays: the window keeps the session.
  bool TerminarSesionAlCerrarVentana();
  // The same at a signal to end: a write that fails is logged and the
  // session ends all the same, what the pages still name stored as it was.
  void TerminarSesionPorSenal();

  // Rebuilds the tree from the access permissions of the user typed on the
  // login page. Any thread: the work runs on the main thread.
  void ObtenerGenerarBotonesMenu();
  // After login: the menu cover hidden and btnMuestraMenu opens the drawer.
  void ActivarBotonMenu();
  bool BotonActivo() const { return conBoton_; }

  void btnMuestraMenuClick();
  // The menu key: opens the drawer when its button could be clicked.
  bool TeclaMenu();
  void MostrarMenu();
  void CerrarMenu();
  void MenuLumeqPosShown();
  void treViewMenuChange();
  // The open drawer keeps the keys until an entry closes it.
  void RegistrarFoco();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void mousePressEvent(QMouseEvent* evento) override;
  void paintEvent(QPaintEvent* evento) override;

 private:
  void GenerarMenu();
  void EjecutarEntrada(EntradaMenu entrada);
  void CerrarSesion();
  // The pages' steps before the session ends and what they name; nullopt
  // when the session stays open (the cashier was told or chose it).
  struct LineasCierre {
    QStringList avisos;  // for the login page
    QStringList fuera;   // already off their page
  };
  std::optional<LineasCierre> PrepararFinSesion(FinSesion fin);
  void LimpiarSeleccion();
  void MostrarConexion(bool conectado);

  SesionTienda& tienda_;
  Navegacion& navegacion_;
  Modales& modales_;
  Ocupacion& ocupacion_;
  ModoGerente& modo_;
  QTreeWidget* treViewMenu = nullptr;
  Circulo* cirEstatusConexion = nullptr;
  QLabel* lblEstatusConexion = nullptr;
  QWidget* cubierta_;
  QPushButton* boton_;
  QWidget* layMenu_ = nullptr;
  bool conBoton_ = false;
  bool verificando_ = false;
  std::map<EntradaMenu, PantallaMenu> pantallas_;
  std::map<EntradaMenu, std::vector<std::function<ResultadoEntrada()>>> pasosPrevios_;
  std::vector<std::function<PasoCierreSesion()>> prepararCierre_;
  std::vector<std::function<void()>> limpiarCierre_;
};

}  // namespace zarvo::ui

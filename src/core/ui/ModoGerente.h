#pragma once

#include <QFrame>
#include <QObject>
#include <functional>
#include <map>
#include <vector>

#include "core/modules/LNUsuariosGerente.h"
#include "core/ui/Servicios.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zarvo::ui {

// Values of AccionModoGerente: what the second manager-key modal unlocks.
// The status check of the store (5) is kAccionEstatusBD in UtileriasBaseDatos.h.
inline constexpr int kAccionHistorialVentas = 1;
inline constexpr int kAccionDevoluciones = 2;
inline constexpr int kAccionCorteCaja = 3;
inline constexpr int kAccionHistorialDevoluciones = 4;
inline constexpr int kAccionUtilerias = 6;
// The writes waiting on a lost answer; the key only.
inline constexpr int kAccionPorConfirmar = 8;

// The manager-user list of the cash withdrawals and deposits modal.
inline constexpr int kListaGerentesDeposito = 3;

// What one screen does with an action of the second modal. The screen is
// known by any of its widgets: its page is the page that holds it.
struct AccionGerente {
  QWidget* Pantalla = nullptr;
  // What the accepted key unlocks on the screen.
  std::function<void()> Abrir;
  // Cancelling the modal while the screen's page is shown.
  std::function<void()> Cancelar;
  // The screen's share of leaving manager mode from the side menu, beyond
  // the controls the menu hides and shows by name.
  std::function<void()> SalirPorMenu;
  // The key is asked once for Abrir; manager mode itself stays closed.
  bool SoloClave = false;
  // The key edit is emptied after every try, right or wrong.
  bool VaciarClaveTrasIntento = false;
};

// A page that opens the sale screen's modal (sale or quick sale).
struct PantallaClaveVenta {
  QWidget* Pantalla = nullptr;
  // The page's steps once the key is right; conUsuarioGerente: the key
  // was checked against a manager user rather than the warehouse key.
  std::function<void(bool conUsuarioGerente)> Aceptar;
  // The page's steps when the modal is cancelled.
  std::function<void()> Cancelar;
  // The page's share of leaving manager mode from the side menu.
  std::function<void()> SalirPorMenu;
};

// A screen's own manager-user list (the cash modal's), refilled with the
// modals' lists.
struct ListaGerentesPantalla {
  // No manager user: the list folds away.
  std::function<void()> Plegar;
  // Emptied at every refill that finds manager users.
  std::function<void()> Vaciar;
  // Filled when its list is the one asked for.
  std::function<void(const QStringList& usuarios)> Llenar;
};

// Control names of one manager-key modal.
struct NombresPanelClave {
  const char* panel;
  const char* cuerpo;
  const char* encabezado;
  const char* layUsuario;
  const char* cbUsuario;
  const char* edtClave;
  const char* lblError;
  const char* recAceptar;
  const char* btnAceptar;
  const char* textoAceptar;
  const char* btnCancelar;
};

// A floating manager-key modal: title "Gerente", the manager-user list
// (hidden until a refill finds manager users), the key edit and the
// message label.
class PanelClaveGerente : public QFrame {
  Q_OBJECT
 public:
  PanelClaveGerente(const NombresPanelClave& nombres, QWidget* parent);

  // Key and message emptied.
  void Limpiar();
  // The user list when it is shown, else the key edit.
  void Enfocar();
  bool ConUsuarios() const;
  // Shows or hides the user list and sets the body's height.
  void AjustarUsuarios(bool conUsuarios);
  SolicitudClaveGerente Solicitud(const QString& usuarioLogin, bool modalVenta) const;
  // Adds another accept button beside the first, in its own rectangle.
  QPushButton* AgregarBotonAceptar(const char* rectangulo, const char* boton, const QString& texto);
  // The keyboard ring: user list, key, the accept buttons shown, cancel.
  // Once the other accept buttons are added.
  void RegistrarFoco();

 private:
  // The mode builds its two panels and drives their controls.
  friend class ModoGerente;

  QFrame* Cuerpo = nullptr;
  QWidget* layUsuario = nullptr;
  QComboBox* cbUsuario = nullptr;
  QLineEdit* edtClave = nullptr;
  QLabel* lblError = nullptr;
  QFrame* recAceptar = nullptr;
  QPushButton* btnAceptar = nullptr;
  QPushButton* btnCancelar = nullptr;
  QHBoxLayout* botones_ = nullptr;
  std::vector<QPushButton*> otrosAceptar_;
};

// Manager mode: the two manager-key modals, the check of a typed key, and
// opening and closing the mode. Screens register what the mode does on
// them; the side menu leaves it on every screen at once.
class ModoGerente : public QObject {
  Q_OBJECT
 public:
  // barra: the toolbar painted while the mode is open; signo: its sign.
  ModoGerente(Servicios<SesionTienda, Navegacion, Modales> ventana, QWidget* barra, QWidget* signo);

  void RegistrarAccion(int accion, AccionGerente comportamiento);
  void RegistrarPantallaVenta(PantallaClaveVenta pantalla);
  // A screen's list, filled when LlenarUsuariosGerente asks for `lista`.
  void RegistrarListaGerentes(int lista, ListaGerentesPantalla pantalla);
  // Deleting the chosen sale lines once the key is right.
  std::function<void()> EliminarDetalleAutorizado;

  // Fills the manager-user list 1 (sale modal), 2 (second modal) or a
  // screen's registered list (3: cash withdrawals and deposits), or hides
  // them all when there is no manager user.
  void LlenarUsuariosGerente(int lista);

  // Opens the second modal for an action: nothing while an outside
  // synchronisation runs (false). lineaLog may be empty.
  bool MostrarModalClaveGerente(int accion, const QString& lineaLog, bool bloquearPaginas,
                                bool llenarUsuarios);
  // The common part of opening the sale screen's modal.
  bool MostrarModalClaveVenta(const QString& lineaLog);
  // The same modal asking the key for deleting sale lines: its accept runs
  // EliminarDetalleAutorizado instead of opening manager mode.
  bool MostrarModalClaveEliminarDetalle(const QString& lineaLog);

  void btnAceptarClaveGerenteDevClick();
  void btnCancelarClaveGerenteDevClick();
  void spdbtnAceptarClaveGerenteClick();
  void spdbtnAceptarClaveEliminarDetalleClick();
  void spdbtnCancelarClaveGerenteClick();

  // The steps every screen shares: the toolbar's sign and colour and the
  // flag; reiniciarAccion also forgets the pending action.
  void AbrirModoGerente();
  void CerrarModoGerente(bool reiniciarAccion = false);
  // Leaves manager mode on every screen (side-menu navigation).
  void SalirModoGerenteEnPantallas();
  // The log-out empties the key and the user list of the second modal.
  void LimpiarAlCerrarSesion();

  // Who gave the last key accepted: the manager user chosen, else the
  // signed-in user (the key was their register's warehouse key).
  const QString& GerenteAutorizado() const { return gerenteAutorizado_; }

  PanelClaveGerente* recfondoModoGerente = nullptr;
  PanelClaveGerente* trectModoGerente = nullptr;

 private:
  bool ClaveCorrecta(PanelClaveGerente& panel, bool modalVenta);
  bool EnPaginaActiva(const QWidget* pantalla) const;
  const PantallaClaveVenta* PantallaVentaActiva() const;

  SesionTienda& tienda_;
  Navegacion& navegacion_;
  Modales& modales_;
  QWidget* barra_;
  QWidget* signo_;
  QWidget* recAceptarClaveEliminarDetalle_ = nullptr;
  std::map<int, AccionGerente> acciones_;
  std::vector<PantallaClaveVenta> pantallasVenta_;
  std::map<int, ListaGerentesPantalla> listas_;
  QString gerenteAutorizado_;
};

}  // namespace zarvo::ui

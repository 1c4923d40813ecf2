#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QAbstractItemView;
class QWidget;

namespace zarvo::ui {

// Keyboard focus of a screen or a floating panel: a cashier works it with
// Tab, Shift+Tab and Enter alone.
//
// A panel registers its controls once, in Tab order, right after building
// them; the chain is a child of the panel and lives as long as it does:
//
//   (new CadenaFoco(trectModoGerente))
//       ->Control(cbUsuarioGerente)
//       .Control(edtClaveGerente, [this] { spdbtnAceptarClaveGerente->click(); })
//       .Boton(spdbtnAceptarClaveGerente, trectbtnAceptarClaveGerente)
//       .Boton(spdbtnCancelarClaveGerente, trectbtnCancelarClaveGerente, CadenaFoco::Color::Rosa)
//       .Inicio([this] { return layUsuarioGerente->isVisible() ? cbUsuarioGerente : edtClaveGerente; });
//
// The rules, for every panel alike:
// - Tab and Shift+Tab go round the registered controls and wrap, passing over
//   those that are hidden or disabled at that moment (hide a button, or the
//   layout that holds it, to take it out of the ring).
// - Enter (Return or keypad Enter) on a button does what its click does, with
//   the button's own guards; on another control it does what the registration
//   says, or else reaches the control as usual. Space keeps clicking buttons.
// - Tab and Shift+Tab in a combo's open list take the entry reached, as Enter
//   does, and go on round the ring from the combo.
// - A button's rectangle shows the focused look while the button has the
//   focus: dark purple for action buttons, dark pink for cancel buttons.
// - Inicio names the control that takes the focus when the panel is shown and
//   after Tab past the last control; without it, the first one available.
// - A Modal panel keeps the focus while it is shown: a click or Tab that would
//   take it out is pulled back. A control that asks for the focus in code while
//   the panel is open gets it when the panel closes; otherwise the focus goes
//   back to where it was when the panel opened. The latest panel shown is the
//   one that holds the focus.
// - A Pantalla (a page) only keeps Tab inside itself; a click may leave it.
//   A window's own control (ControlDeVentana: the menu button) joins the
//   ring of whichever page is shown, before its first control.
// - A scroll area scrolls to the control that takes the focus.
// Controls must lie inside the panel. Main thread only.
class CadenaFoco : public QObject {
  Q_OBJECT
 public:
  enum class Tipo { Modal, Pantalla };
  enum class Color { Morado, Rosa };

  explicit CadenaFoco(QWidget* panel, Tipo tipo = Tipo::Modal);
  ~CadenaFoco() override;

  // Edits, combos, check boxes, grids: Enter reaches the control.
  CadenaFoco& Control(QWidget* control);
  // Enter runs alEnter instead of reaching the control.
  CadenaFoco& Control(QWidget* control, std::function<void()> alEnter);
  // A button: Enter clicks it; rectangulo, when given, shows the focus.
  CadenaFoco& Boton(QAbstractButton* boton, QWidget* rectangulo = nullptr, Color color = Color::Morado);
  CadenaFoco& Inicio(QWidget* control);
  CadenaFoco& Inicio(std::function<QWidget*()> elegir);

  QWidget* Panel() const { return panel_; }
  Tipo TipoPanel() const { return tipo_; }
  // Moves the focus to the next (or previous) control of the ring, as Tab does.
  void Avanzar(bool adelante = true);
  // A button of the window outside its pages that every page's ring
  // reaches while disponible says so; Enter clicks it. Hidden or disabled,
  // the rings pass it over.
  static void ControlDeVentana(QAbstractButton* boton, std::function<bool()> disponible = {});

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  friend class CoordinadorFoco;

  struct Miembro {
    QPointer<QWidget> control;
    const QMetaObject* tipo = nullptr;  // to tell a control in its destructor
    std::function<void()> alEnter;
    QPointer<QWidget> rectangulo;
    const QMetaObject* tipoRectangulo = nullptr;
    Color color = Color::Morado;
  };

  CadenaFoco& Agregar(Miembro miembro);
  bool Contiene(const QWidget* w) const;
  bool Abierto() const;
  const Miembro* MiembroDe(const QWidget* w) const;
  QWidget* Primero() const;
  QWidget* Puerta() const;
  QWidget* Siguiente(QWidget* desde, bool adelante) const;
  void AlMostrarse();
  void AlOcultarse();
  static void MostrarEnfoque(const Miembro& miembro, bool enfocado);

  QPointer<QWidget> panel_;
  Tipo tipo_;
  QList<Miembro> miembros_;
  std::function<QWidget*()> inicio_;
  quint64 ordenMostrado_ = 0;        // which open panel came last
  QPointer<QWidget> focoPrevio_;     // where the focus was when the panel opened
  QPointer<QWidget> focoPendiente_;  // asked for in code while the panel was open
};

// Escape anywhere in a panel is its way out: it clicks the panel's cancel
// button while that button shows and is enabled.
void EscapeCancela(QWidget* panel, QAbstractButton* cancelar);

// Enter on a grid or a list takes the row it stands on, as aceptar does.
std::function<void()> TomarFilaActual(QAbstractItemView* vista, QAbstractButton* aceptar);

}  // namespace zarvo::ui

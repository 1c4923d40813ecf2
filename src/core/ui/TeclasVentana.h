#pragma once

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <optional>
#include <vector>

#include "core/Trabajos.h"
#include "core/ui/Ventana.h"

class QObject;
class QWidget;

namespace zarvo::ui {

// The keys a window's screens registered, pressed (abajo) and released:
// the shown page's own handlers are asked first, then the window-wide ones;
// within each, the latest registration first, so it can take over a key.
//
// One keystroke, one act. A press is offered to the handlers before its
// control sees it, and only then: a control that acts on a key and lets it
// go on (a line edit's Enter, a grid's Enter) has used it, so the parents it
// propagates to, the window among them, never hand it to the table again.
// Its repeats and its release reach the handlers only while they land on the
// control that had the press; a key whose press a handler or a shortcut took
// is the table's whole, repeats and release included, so no control acts on
// them. A held key that acts (Enter, Escape, a function key) acts once: its
// repeats reach nobody, however the window system sends them (EsRepeticion),
// and no held key's repeat reaches a shortcut.
class TeclasVentana {
 public:
  void Registrar(bool abajo, int tecla, Teclado::ManejadorTecla manejador, std::optional<Pagina> pagina);
  // An event the application's filter saw; a key of `ventana` sent to its
  // focused control (or to the window, when nothing has the focus) is handed
  // to the handlers. True when it is taken.
  bool Atender(const QWidget* ventana, QObject* objeto, QEvent* evento, std::optional<Pagina> actual);

 private:
  struct Registrado {
    std::optional<Pagina> pagina;
    Teclado::ManejadorTecla manejador;
  };
  using Tabla = QHash<int, std::vector<Registrado>>;
  static bool Despachar(const Tabla& tabla, int tecla, std::optional<Pagina> actual);
  // False when the event is one already delivered, now going on to a parent
  // of the control it was sent to.
  bool PrimeraEntrega(QWidget* widget, const QEvent* evento);

  // A key event on its way: the control it was sent first.
  struct Entrega {
    const QEvent* evento = nullptr;
    QEvent::Type tipo = QEvent::None;
    int tecla = 0;
    bool repetida = false;
    quint64 momento = 0;
    QPointer<QWidget> destino;
  };
  // One key's keystroke: where its press went and whether a handler took it.
  struct Pulsacion {
    QPointer<QWidget> control;
    bool tomada = false;
    bool soltada = false;  // a release was offered to the handlers
  };

  Tabla abajo_;
  Tabla arriba_;
  // The latest deliveries, the outer ones kept while a control's reaction
  // runs a message box of its own.
  std::vector<Entrega> entregas_;
  QHash<int, Pulsacion> pulsaciones_;
};

// A job's busy overlay (Trabajos::EstablecerEspera): the progress panel over
// the layer with what it waits for and, with ProgresoYPaginas, the pages
// blocked.
void MostrarEspera(Modales& modales, PanelProgreso& progreso, Trabajos::Espera espera, bool mostrar,
                   const QString& texto = {});

}  // namespace zarvo::ui

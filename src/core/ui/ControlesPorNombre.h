#pragma once

// Controls of screens still to come that the side menu and manager mode
// reach by name, each tagged with the page that will hold it. A screen that
// arrives registers its own reactions and its names leave these tables; until
// then a test checks that every name of a page the window has matches a
// widget, so a typo fails a test instead of doing nothing. Names of a page
// that exists but whose screen is still to come (the sale page's send
// timer and its sync and reprint panels) are marked
// pending: the check skips them until that screen arrives.

#include <QObject>
#include <QStringList>
#include <QWidget>
#include <span>

#include "core/ui/Ventana.h"

namespace zarvo::ui {

// What the log-out does to a control.
enum class Paso {
  Deshabilitar,
  Ocultar,
  Mostrar,
  Vaciar,
  VaciarElementos,
  SinSeleccion,
  PrimerElemento,
  Cero
};

struct ControlPorNombre {
  Pagina pagina;
  const char* nombre;
  // A control of a screen still to come on a page the window already has:
  // the steps reach it once it exists, and the check skips it until its
  // screen arrives and clears this mark.
  bool pendiente = false;
};

inline constexpr bool kPendiente = true;

struct PasoControl {
  ControlPorNombre control;
  Paso paso;
};

// The log-out, after the screens' own clean-up: the sale page's
// cash-handling panel.
inline constexpr PasoControl kPasosVentaAlFinal[] = {
    {{Pagina::Venta, "cbConcepto"}, Paso::SinSeleccion},
    {{Pagina::Venta, "edtImporteDeposito"}, Paso::Vaciar},
    {{Pagina::Venta, "cbGerenteDeposito"}, Paso::VaciarElementos},
    {{Pagina::Venta, "edtClaveGerenteDeposito"}, Paso::Vaciar},
};

// Leaving manager mode from the side menu.
inline constexpr ControlPorNombre kOcultarAlSalirGerente[] = {
    {Pagina::Venta, "lytReimprimirModoGerentePrincipalVentas"},
    {Pagina::HistorialVentas, "lytbtnOperacionesHistorialVentas"},
    {Pagina::CorteCaja, "recCerrarModoGerenteCorteCaja"},
    {Pagina::CorteCaja, "trectbtnMuestraModalReimpresion"},
    {Pagina::CorteCaja, "btnFocusModalReimpresionCorte"},
    {Pagina::HistorialDevoluciones, "recCerrarModoGerenteHistDev"},
    {Pagina::HistorialDevoluciones, "recReimprimirTicketHistDev"},
};
inline constexpr ControlPorNombre kMostrarAlSalirGerente[] = {
    {Pagina::Venta, "lytSincronizarVentaPantallaVentas", kPendiente},
    {Pagina::HistorialVentas, "lytModoGerenteHistorialVentas"},
    {Pagina::CorteCaja, "recModoGerenteCorteCaja"},
    {Pagina::HistorialDevoluciones, "recModoGerenteHistorialDevolucion"},
};
inline constexpr ControlPorNombre kDeshabilitarAlSalirGerente[] = {
    {Pagina::CorteCaja, "strgrdCorteCaja"},
};

// Single controls the shell's modules reach by name.
inline constexpr ControlPorNombre kConfirmarCorteCaja{Pagina::CorteCaja, "trectbtnConfirmaCorteDeCaja"};
// The sale page's timer that sends the sales (a QTimer).
inline constexpr ControlPorNombre kTemporizadorEnvio{Pagina::Venta, "TimerEnviaDatosPOS", kPendiente};
// The deposits panel's manager-user row, filled with the manager modals'.
inline constexpr ControlPorNombre kDatosDepositos{Pagina::Venta, "recDatosDepositos"};
inline constexpr ControlPorNombre kGerenteDeposito{Pagina::Venta, "layGerenteDeposito"};
inline constexpr ControlPorNombre kLayCbGerenteDeposito{Pagina::Venta, "laycbGerenteDeposito"};
inline constexpr ControlPorNombre kCbGerenteDeposito{Pagina::Venta, "cbGerenteDeposito"};

// Applies the steps to the controls that exist.
void AplicarPasos(const Ventana& ventana, std::span<const PasoControl> pasos);
// The object of that name on the window, or null while its page is not part
// of this build.
QObject* ObjetoDe(const Ventana& ventana, const ControlPorNombre& control);
template <class T = QWidget>
T* ControlDe(const Ventana& ventana, const ControlPorNombre& control) {
  return qobject_cast<T*>(ObjetoDe(ventana, control));
}
// Every name of the tables whose page the window has but that matches no
// widget of the window, pending names left out.
QStringList ControlesSinWidget(const Ventana& ventana);

}  // namespace zarvo::ui

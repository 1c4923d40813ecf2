#pragma once

// Controls of screens still to come that the side menu and manager mode
// reach by name, each tagged with the page that will hold it. A screen that
// arrives registers its own reactions and its names leave these tables; until
// then a test checks that every name of a page the window has matches a
// widget, so a typo fails a test instead of doing nothing.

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
};

struct PasoControl {
  ControlPorNombre control;
  Paso paso;
};

// The log-out: the sale screen and the customer edit back to their start.
inline constexpr PasoControl kPasosVenta[] = {
    {{Pagina::Venta, "lblInfoProductoEncontrado"}, Paso::Vaciar},
    {{Pagina::Venta, "cbListaPrecios"}, Paso::PrimerElemento},
    {{Pagina::Venta, "edtClienteSeleccionado"}, Paso::Vaciar},
    {{Pagina::Venta, "spdbtnEliminarRegGridVentas"}, Paso::Deshabilitar},
    {{Pagina::Venta, "spdbtnEliminarRegGridVentas"}, Paso::Ocultar},
    {{Pagina::Venta, "btnFocusEliminarProducto"}, Paso::Ocultar},
    {{Pagina::Venta, "lblEliminarRegGridVentas"}, Paso::Mostrar},
    {{Pagina::Venta, "spdbtnEliminarRegVentaCodigo"}, Paso::Ocultar},
    {{Pagina::Venta, "layFocusCodigo"}, Paso::Ocultar},
    {{Pagina::Venta, "lblEliminarRegVentaCodigo"}, Paso::Mostrar},
    {{Pagina::Venta, "spdbtnConfirmarVenta"}, Paso::Deshabilitar},
    {{Pagina::Venta, "lblCantidadProductos"}, Paso::Cero},
    {{Pagina::Venta, "edtRazonSocialCliente"}, Paso::Vaciar},
};

// The log-out, after the screens' own clean-up: the price list, the
// company legend and the cash-handling panel of the sale screen.
inline constexpr PasoControl kPasosVentaAlFinal[] = {
    {{Pagina::Venta, "cbListaPrecios"}, Paso::PrimerElemento},
    {{Pagina::Venta, "cbListaPrecios"}, Paso::Deshabilitar},
    {{Pagina::Venta, "lblLeyendaEmpresa"}, Paso::Vaciar},
    {{Pagina::Venta, "cbConcepto"}, Paso::SinSeleccion},
    {{Pagina::Venta, "edtImporteDeposito"}, Paso::Vaciar},
    {{Pagina::Venta, "cbGerenteDeposito"}, Paso::VaciarElementos},
    {{Pagina::Venta, "edtClaveGerenteDeposito"}, Paso::Vaciar},
};

// Leaving manager mode from the side menu.
inline constexpr ControlPorNombre kOcultarAlSalirGerente[] = {
    {Pagina::Devoluciones, "recMuestraModalReimprimirCorteCajaDev"},
    {Pagina::Devoluciones, "recConfirmarCorteDevolucion"},
    {Pagina::Venta, "trectbtnCerrarModoGerente"},
    {Pagina::Venta, "lytReimprimirModoGerentePrincipalVentas"},
    {Pagina::HistorialVentas, "lytbtnOperacionesHistorialVentas"},
    {Pagina::CorteCaja, "recCerrarModoGerenteCorteCaja"},
    {Pagina::CorteCaja, "trectbtnMuestraModalReimpresion"},
    {Pagina::CorteCaja, "btnFocusModalReimpresionCorte"},
    {Pagina::HistorialDevoluciones, "recCerrarModoGerenteHistDev"},
    {Pagina::HistorialDevoluciones, "recReimprimirTicketHistDev"},
    {Pagina::Devoluciones, "recCierraModoGerenteDevolucion"},
};
inline constexpr ControlPorNombre kMostrarAlSalirGerente[] = {
    {Pagina::Venta, "trectbtnModoGerente"},
    {Pagina::Venta, "lytSincronizarVentaPantallaVentas"},
    {Pagina::HistorialVentas, "lytModoGerenteHistorialVentas"},
    {Pagina::CorteCaja, "recModoGerenteCorteCaja"},
    {Pagina::Devoluciones, "recModoGerenteDevolucion"},
    {Pagina::HistorialDevoluciones, "recModoGerenteHistorialDevolucion"},
};
inline constexpr ControlPorNombre kDeshabilitarAlSalirGerente[] = {
    {Pagina::CorteCaja, "strgrdCorteCaja"},
};

// Single controls the shell's modules reach by name.
inline constexpr ControlPorNombre kConfirmarCorteCaja{Pagina::CorteCaja, "trectbtnConfirmaCorteDeCaja"};
// The sale screen's timer that sends the sales (a QTimer).
inline constexpr ControlPorNombre kTemporizadorEnvio{Pagina::Venta, "TimerEnviaDatosPOS"};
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
// widget of the window.
QStringList ControlesSinWidget(const Ventana& ventana);

}  // namespace zarvo::ui

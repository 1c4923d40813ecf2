#pragma once

#include <QHash>
#include <optional>
#include <vector>

#include "core/Trabajos.h"
#include "core/ui/Ventana.h"

class QEvent;
class QObject;
class QWidget;

namespace zarvo::ui {

// The keys a window's screens registered, pressed (abajo) and released:
// the shown page's own handlers are asked first, then the window-wide ones;
// within each, the latest registration first, so it can take over a key.
class TeclasVentana {
 public:
  void Registrar(bool abajo, int tecla, Teclado::ManejadorTecla manejador, std::optional<Pagina> pagina);
  // An event the application's filter saw: a key of `ventana` (its focused
  // control or the window itself, once however far it propagates), handed
  // to the handlers; true when one took it.
  bool Atender(const QWidget* ventana, QObject* objeto, QEvent* evento, std::optional<Pagina> actual) const;

 private:
  struct Registrado {
    std::optional<Pagina> pagina;
    Teclado::ManejadorTecla manejador;
  };
  using Tabla = QHash<int, std::vector<Registrado>>;
  static bool Despachar(const Tabla& tabla, int tecla, std::optional<Pagina> actual);

  Tabla abajo_;
  Tabla arriba_;
};

// A job's busy overlay (Trabajos::EstablecerEspera): the progress panel over
// the layer with what it waits for and, with ProgresoYPaginas, the pages
// blocked.
void MostrarEspera(Modales& modales, PanelProgreso& progreso, Trabajos::Espera espera, bool mostrar,
                   const QString& texto = {});

}  // namespace zarvo::ui

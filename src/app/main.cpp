#include <QApplication>

#include "app/Terminal.h"
#include "backoffice/soap/Transporte.h"
#include "core/Arranque.h"
#include "core/Sesion.h"
#include "core/store/AlmacenLocal.h"
#include "core/ui/AvisosQt.h"
#include "platform/InstanciaUnica.h"

int main(int argc, char** argv) {
  // libcurl's global set-up must come before any worker thread exists.
  zarvo::backoffice::soap::IniciarTransporte();
  QApplication app(argc, argv);
  // Before any window: a second copy on this program folder or this store
  // ends at once and silently; a lock file that cannot be opened is shown.
  zarvo::GuardiasArranque guardias;
  {
    zarvo::ui::AvisosQt avisos;
    if (const std::optional<int> salida = guardias.Tomar(avisos)) return *salida;
  }
  zarvo::Sesion sesion;
  zarvo::AlmacenLocal almacen(sesion);
  almacen.AdoptarBloqueo(guardias.EntregarBloqueoAlmacen());
  const auto ventana = zarvo::app::ArmarTerminal(sesion, almacen);
  ventana->showMaximized();
  return app.exec();
}

#include "app/Terminal.h"

#include "core/ui/ControladorLogin.h"
#include "core/ui/PantallaConfiguracion.h"
#include "core/ui/PantallaUtilerias.h"

namespace zarvo::app {

std::unique_ptr<ui::TfrmLumeqPOS> ArmarTerminal(Sesion& sesion, AlmacenLocal& almacen,
                                                std::unique_ptr<Avisos> avisos) {
  auto ventana = std::make_unique<ui::TfrmLumeqPOS>(sesion, almacen, std::move(avisos));
  auto* configuracion = new ui::PantallaConfiguracion(*ventana);
  ventana->AgregarPagina(ui::Pagina::Configuracion, configuracion);
  ventana->AgregarPagina(ui::Pagina::Utilerias, new ui::PantallaUtilerias(*ventana));
  ventana->Iniciar();
  ventana->login().Enganches().CargarConfiguracion = [configuracion] {
    configuracion->CargarConfiguracion();
  };
  return ventana;
}

}  // namespace zarvo::app

#include "app/Terminal.h"

#include "core/ui/ControladorLogin.h"
#include "core/ui/PantallaConfiguracion.h"
#include "core/ui/PantallaUtilerias.h"
#include "payment/LNMonedas.h"
#include "payment/ui/PantallaHistorialVentas.h"
#include "platform/SalidaTicket.h"
#include "sale/ui/tbitemMainPos.h"

namespace zarvo::app {

std::unique_ptr<ui::TfrmLumeqPOS> ArmarTerminal(Sesion& sesion, AlmacenLocal& almacen,
                                                std::unique_ptr<Avisos> avisos) {
  auto ventana = std::make_unique<ui::TfrmLumeqPOS>(sesion, almacen, std::move(avisos));
  auto* configuracion = new ui::PantallaConfiguracion(*ventana);
  ventana->AgregarPagina(ui::Pagina::Configuracion, configuracion);
  ventana->AgregarPagina(ui::Pagina::Utilerias, new ui::PantallaUtilerias(*ventana));
  auto* venta = new ui::tbitemMainPos(*ventana);
  ventana->AgregarPagina(ui::Pagina::Venta, venta);
  // The system's printers hold no state: one serves every window.
  static plataforma::ImpresorasSistema impresoras;
  ventana->AgregarPagina(ui::Pagina::HistorialVentas, new ui::PantallaHistorialVentas(*ventana, impresoras));
  ventana->Iniciar();
  ventana->login().Enganches().CargarConfiguracion = [configuracion] {
    configuracion->CargarConfiguracion();
  };
  // The company's base currency, which amounts in words and rates need.
  auto* tfrm = ventana.get();
  auto monedaBase = [tfrm](int idMoneda) {
    CargarMonedaBase(tfrm->almacen().DatosLumeqsysVR(), idMoneda, tfrm->sesion());
  };
  ventana->login().Enganches().CargarMonedaBase = monedaBase;
  ventana->login().Enganches().Obte4nerMonedaPorIdMoneda = [tfrm](int idMoneda) {
    return Obte4nerMonedaPorIdMoneda(tfrm->almacen().DatosLumeqsysVR(), idMoneda,
                                     tfrm->sesion().IdEmpresaActual);
  };
  configuracion->CargarMonedaBaseVenta = monedaBase;
  configuracion->ObtenerMoneda = ventana->login().Enganches().Obte4nerMonedaPorIdMoneda;
  configuracion->CargarVendedores = [venta] { venta->CargarVendedores(); };
  return ventana;
}

}  // namespace zarvo::app

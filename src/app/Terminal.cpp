#include "app/Terminal.h"

#include "core/ui/ControladorLogin.h"
#include "core/ui/PantallaConfiguracion.h"
#include "core/ui/PantallaUtilerias.h"
#include "payment/LNMonedas.h"
#include "payment/ui/PantallaHistorialVentas.h"
#include "platform/SalidaTicket.h"
#include "register/ui/efectivo/recDepositos.h"
#include "register/ui/tbItemCorteCaja.h"
#include "returns/ui/tbDevoluciones.h"
#include "returns/ui/tbHistorialDevoluciones.h"
#include "sale/ui/ControlBascula.h"
#include "sale/ui/ControladorImpresion.h"
#include "sale/ui/EnvioVentasPantalla.h"
#include "sale/ui/PantallaClientes.h"
#include "sale/ui/tbitemImprimirFormato.h"
#include "sale/ui/tbitemMainPos.h"
#include "sync/ui/ResumenSincronizacionVentana.h"
#include "sync/ui/SincronizacionManual.h"

namespace zarvo::app {

std::unique_ptr<ui::TfrmLumeqPOS> ArmarTerminal(Sesion& sesion, AlmacenLocal& almacen,
                                                std::unique_ptr<Avisos> avisos) {
  auto ventana = std::make_unique<ui::TfrmLumeqPOS>(sesion, almacen, std::move(avisos));
  auto* configuracion = new ui::PantallaConfiguracion(*ventana);
  ventana->AgregarPagina(ui::Pagina::Configuracion, configuracion);
  ventana->AgregarPagina(ui::Pagina::Utilerias, new ui::PantallaUtilerias(*ventana));
  auto* venta = new ui::tbitemMainPos(*ventana);
  ventana->AgregarPagina(ui::Pagina::Venta, venta);
  ventana->AgregarPagina(ui::Pagina::Clientes, new ui::PantallaClientes(*ventana));
  auto* formato = new ui::tbitemImprimirFormato;
  ventana->AgregarPagina(ui::Pagina::ImprimirFormato, formato);
  auto* impresion = new ui::ControladorImpresion(*venta, *ventana, *formato,
                                                 std::make_unique<plataforma::ImpresorasSistema>());
  new ui::EnvioVentasPantalla(*venta, *ventana);
  // The cash modal prints its tickets on the user's ticket printer.
  new ui::recDepositos(*venta, *ventana, [impresion](const TicketGenerado& ticket) {
    return impresion->ImprimirTicket(ticket);
  });
  auto* devoluciones = new ui::tbDevoluciones(*ventana);
  ventana->AgregarPagina(ui::Pagina::Devoluciones, devoluciones);
  auto* historialDevoluciones = new ui::tbHistorialDevoluciones(*ventana);
  ventana->AgregarPagina(ui::Pagina::HistorialDevoluciones, historialDevoluciones);
  // Receipts and returns cuts print on the user's ticket printer.
  devoluciones->ImprimirTicket = [impresion](const TicketGenerado& ticket) {
    return impresion->ImprimirTicket(ticket);
  };
  historialDevoluciones->ImprimirTicket = devoluciones->ImprimirTicket;
  // The system's printers hold no state: one serves every window.
  static plataforma::ImpresorasSistema impresoras;
  auto* historial = new ui::PantallaHistorialVentas(*ventana, impresoras);
  ventana->AgregarPagina(ui::Pagina::HistorialVentas, historial);
  ventana->AgregarPagina(ui::Pagina::CorteCaja, new ui::tbItemCorteCaja(*ventana, impresoras));
  historial->ReimprimirRemision = [impresion](int idVenta) { impresion->ReimprimirRemision(idVenta); };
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
  configuracion->Bascula = &venta->Bascula();
  auto* manual = new ui::SincronizacionManual(*ventana, *configuracion);
  new ui::ResumenSincronizacionVentana(*ventana, *manual);
  venta->Bascula().EstablecerConfiguracion(configuracion->edtPesoBasculaConfig, configuracion->spdbtnBascula);
  // The print settings at the start of the user's work and after each save.
  configuracion->ObtenerMetodosImpresion = [impresion] { impresion->ObtenerMetodosImpresion(); };
  ventana->RegistrarInicioTrabajo(
      [impresion](const ResultadoInicioSesion&) { impresion->ObtenerMetodosImpresion(); });
  return ventana;
}

}  // namespace zarvo::app

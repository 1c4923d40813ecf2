/*
 * Assembles the till's main window: it creates the pages and their helpers, registers the pages
 * with the shell and joins them through Qt signals and callback members. The sale page is the hub.
 * Printing, sales upload and the cash modal are built on its ports, and the quick sale page
 * borrows its modals, scale and exchange rate window. Tickets from either sale page, the cash
 * modal and the returns pages all go out through the one print controller. Order matters, because
 * a handler can only capture an object that already exists, some handlers are copied from others,
 * and the shell starts only after its pages are registered.
 */
#include "app/Terminal.h"

#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <stdexcept>

#include "core/ui/CadenaFoco.h"
#include "core/ui/ControladorLogin.h"
#include "core/ui/PanelEnvioVentas.h"
#include "core/ui/PantallaConfiguracion.h"
#include "core/ui/PantallaUtilerias.h"
#include "payment/CargaTicket.h"
#include "payment/LNMonedas.h"
#include "payment/ui/PantallaHistorialVentas.h"
#include "payment/ui/RecValorTipoCambio.h"
#include "platform/SalidaTicket.h"
#include "register/ui/efectivo/recDepositos.h"
#include "register/ui/tbItemCorteCaja.h"
#include "returns/ui/tbDevoluciones.h"
#include "returns/ui/tbHistorialDevoluciones.h"
#include "sale/VentasEnEsperaInicio.h"
#include "sale/ui/ControlBascula.h"
#include "sale/ui/ControladorImpresion.h"
#include "sale/ui/ControladorPago.h"
#include "sale/ui/EnvioVentasPantalla.h"
#include "sale/ui/ObservacionesEncabezado.h"
#include "sale/ui/PantallaClientes.h"
#include "sale/ui/RecCapasCaracteristicas.h"
#include "sale/ui/RecMostrarPromociones.h"
#include "sale/ui/SeleccionClientes.h"
#include "sale/ui/tbiVentaAgil.h"
#include "sale/ui/tbitemImprimirFormato.h"
#include "sale/ui/tbitemMainPos.h"
#include "sale/ui/trectBusquedaArticulo.h"
#include "sync/EnvioInmediato.h"
#include "sync/ui/PorConfirmarVentana.h"
#include "sync/ui/ResumenSincronizacionVentana.h"
#include "sync/ui/SincronizacionManual.h"
#include "sync/ui/VentaWebVentana.h"

namespace zarvo::app {

// Both references must outlive the returned window, since handlers wired here reach the store and
// session through it long after this function has ended. Throws std::logic_error when the payment
// controller still lacks a port; the unique_ptr then destroys the half-built window on the way
// out.
std::unique_ptr<ui::TfrmLumeqPOS> ArmarTerminal(Sesion& sesion, AlmacenLocal& almacen,
                                                std::unique_ptr<Avisos> avisos) {
  auto ventana = std::make_unique<ui::TfrmLumeqPOS>(sesion, almacen, std::move(avisos));
  auto* configuracion = new ui::PantallaConfiguracion(*ventana);
  ventana->AgregarPagina(ui::Pagina::Configuracion, configuracion);
  ventana->AgregarPagina(ui::Pagina::Utilerias, new ui::PantallaUtilerias(*ventana));
  // Created ahead of the helpers because the print controller, the upload and the cash modal each
  // take its ports in their constructors.
  auto* venta = new ui::tbitemMainPos(*ventana);
  ventana->AgregarPagina(ui::Pagina::Venta, venta);
  ventana->AgregarPagina(ui::Pagina::Clientes, new ui::PantallaClientes(*ventana));
  // Kept in a variable because it serves twice: as a registered page and as an argument of the
  // print controller below.
  auto* formato = new ui::tbitemImprimirFormato;
  ventana->AgregarPagina(ui::Pagina::ImprimirFormato, formato);
  // The sale page's helpers hold its ports; its tool buttons reach them here.
  auto* impresion = new ui::ControladorImpresion(venta->Puertos(), venta->Pago(), venta, *ventana, *formato,
                                                 std::make_unique<plataforma::ImpresorasSistema>());
  QObject::connect(venta, &ui::tbitemMainPos::ReimpresionPedida, impresion,
                   &ui::ControladorImpresion::ReimprimirVentaMostrada);
  auto* envio = new ui::EnvioVentasPantalla(venta->Puertos(), venta, *ventana);
  QObject::connect(venta, &ui::tbitemMainPos::EnvioVentasPedido, envio,
                   &ui::EnvioVentasPantalla::spdbtnSincronizarVentasPantallaVentasClick);
  // The cash modal prints its tickets on the user's ticket printer.
  auto* efectivo = new ui::recDepositos(
      venta->Puertos(),
      {[venta]() -> LNTiposCambio& { return venta->TiposCambio(); },
       [venta]() -> ui::RecValorTipoCambio& { return venta->VentanaTipoCambio(); }},
      *ventana, [impresion](const TicketGenerado& ticket) { return impresion->ImprimirTicket(ticket); });
  QObject::connect(venta, &ui::tbitemMainPos::DepositoRetiroPedido, efectivo,
                   &ui::recDepositos::spdbtnDepositoRetiroClick);
  // The payment worker prints, names the sale to the upload and checks the
  // cash through these; the upload starts once the payment's answer shows.
  venta->RevisarEfectivoEnCaja = [efectivo] { efectivo->RevisarEfectivoEnCaja(); };
  // The cash check is assigned just above so that this port is already filled when it is handed
  // over. An empty function passed here would count as a port without a handler.
  venta->Pago().Conectar({&impresion->PuertoImpresion(), &envio->Inmediato(), venta->RevisarEfectivoEnCaja});
  QObject::connect(&venta->Pago(), &ui::ControladorPago::CobroTerminado, &envio->Inmediato(),
                   &sync::EnvioInmediato::Iniciar);
  auto* agil = new ui::tbiVentaAgil(*ventana);
  ventana->AgregarPagina(ui::Pagina::VentaAgil, agil);
  // Both pages take up the register's open sales: neither takes the one the other holds.
  venta->RetenidaEnVentaAgil = [agil](int idPedido) { return agil->NombreVentaRetenida(idPedido); };
  // The reverse of the assignment above. The two pages ask each other by idPedido, so both
  // directions have to be wired for the exclusion to hold; each question is put to the other page
  // at the time of the call, not answered from a saved list.
  agil->RetenidaEnPaginaVenta = [venta](int idPedido) { return venta->NombreVentaRetenida(idPedido); };
  agil->RevisarEfectivoEnCaja = [efectivo] { efectivo->RevisarEfectivoEnCaja(); };
  agil->AbrirManejoEfectivo = [efectivo] { efectivo->spdbtnDepositoRetiroClick(); };
  // The modal blocks the menu: the page shown is the one it was opened from.
  efectivo->EnfocarAlCerrar = [tfrmEfectivo = ventana.get(), venta, agil](bool registrado) {
    // The cash modal is shared, so the page showing at the moment of closing decides who gets the
    // focus back. Only the quick sale page is told whether a movement was registered. Any other
    // page falls to the sale page's entry.
    if (tfrmEfectivo->PaginaActual() == ui::Pagina::VentaAgil)
      agil->VolverDeManejoEfectivo(registrado);
    else
      venta->EnfocarEntrada();
  };
  agil->ImprimirTicket = [tfrmAgil = ventana.get(), impresion](int idPedido, bool reimpresion) {
    OpcionesTicket opciones;
    opciones.Reimpresion = reimpresion;
    // The clock is read on each print, a reprint included, and not once when the window is built.
    opciones.Ahora = QDateTime::currentDateTime();
    const TicketGenerado ticket = GenerarTicket(tfrmAgil->almacen().DatosLumeqsysVR(), tfrmAgil->sesion(),
                                                tfrmAgil->avisos(), idPedido, opciones);
    // The && stops at a ticket that could not be generated, so nothing is sent to the printer and
    // the caller gets false, the same answer as for a failed print.
    return ticket.Generado && impresion->ImprimirTicket(ticket);
  };
  // The quick sale borrows the sale page's search and remarks modals.
  const ui::tbitemMainPos::ModalesPrestados modales = venta->Modales();
  // The last argument tells the shared search modal which page it is working for. A new borrower
  // of this modal has to pass its own page in the same way.
  agil->BuscarProducto = [busqueda = &modales.busqueda](auto alElegir, auto alCancelar) {
    busqueda->AbrirBusqueda(std::move(alElegir), std::move(alCancelar),
                            ui::trectBusquedaArticulo::Pantalla::VentaAgil);
  };
  agil->MostrarProductosMismoCodigo = [busqueda = &modales.busqueda](const QString& texto,
                                                                     const AProducto& productos,
                                                                     auto alElegir, auto alCancelar) {
    busqueda->MostrarProductosMismoCodigo(texto, productos, std::move(alElegir), std::move(alCancelar),
                                          ui::trectBusquedaArticulo::Pantalla::VentaAgil);
  };
  agil->EditarObservaciones = [observaciones = &modales.observaciones](
                                  const QString& titulo, const QString& texto,
                                  std::function<void(const QString&)> alCerrar) {
    observaciones->AbrirPrestada(titulo, texto, std::move(alCerrar));
  };
  agil->MostrarPromociones = [promociones = &modales.promociones](const PromocionesLinea& lista) {
    promociones->Mostrar(lista);
  };
  agil->AbrirSeleccionClientes = [clientes = &modales.clientes](auto alElegir, auto alCancelar) {
    clientes->AbrirVentaAgil(std::move(alElegir), std::move(alCancelar));
  };
  // The sale page makes its layers modal with its store's parts.
  agil->ElegirExistencias = [venta](const SeleccionExistencias& seleccion, auto alAceptar, auto alCancelar) {
    // The modal is asked for when the handler runs, not while the window is being wired, and the
    // plain pointer is what the accept handler below captures.
    ui::RecCapasCaracteristicas* capas = &venta->ModalCapas();
    capas->Mostrar(
        seleccion,
        [capas, alAceptar](const QList<double>& cantidades) {
          // Closing drops this handler: what follows runs on copies.
          const auto despues = alAceptar(cantidades);
          // An empty function from alAceptar means the quantities were not taken up: the modal
          // stays open and nothing else runs. Otherwise the modal closes first and the next step
          // runs afterwards, so that step may open a modal of its own. After Cerrar only the local
          // despues may be used, because the captures capas and alAceptar go with the handler.
          if (!despues) return;
          capas->Cerrar();
          despues();
        },
        std::move(alCancelar));
  };
  // Both pages read one scale, the sale page's. This gives the last weight at once, while
  // LeerBascula below starts a reading and reports its end through the callback.
  agil->PesoBascula = [venta] { return venta->Bascula().UltimoPeso(); };
  agil->LeerBascula = [venta](std::function<void()> alTerminar) {
    venta->Bascula().LeerPeso(std::move(alTerminar));
  };
  agil->PedirTipoCambio = [venta](const QString& contexto, const TMoneda& moneda,
                                  std::function<void(int, double)> alAceptar,
                                  std::function<void()> alCancelar) {
    // The rate window answers with a full result record; the quick sale page takes just the id and
    // the value, so the inner lambda unpacks them. Cancelling goes straight through to the page's
    // own handler.
    venta->VentanaTipoCambio().Pedir(
        contexto, moneda,
        [alAceptar](const TResultadoTipoCambio& tipo) { alAceptar(tipo.IdTipoCambio, tipo.Valor); },
        std::move(alCancelar));
  };
  auto* devoluciones = new ui::tbDevoluciones(*ventana);
  ventana->AgregarPagina(ui::Pagina::Devoluciones, devoluciones);
  auto* historialDevoluciones = new ui::tbHistorialDevoluciones(*ventana);
  ventana->AgregarPagina(ui::Pagina::HistorialDevoluciones, historialDevoluciones);
  // Receipts and returns cuts print on the user's ticket printer.
  devoluciones->ImprimirTicket = [impresion](const TicketGenerado& ticket) {
    return impresion->ImprimirTicket(ticket);
  };
  // Copies the function set just above, so it must come after that assignment. Changing the
  // handler of one page later leaves the other as it was.
  historialDevoluciones->ImprimirTicket = devoluciones->ImprimirTicket;
  // The system's printers hold no state: one serves every window.
  static plataforma::ImpresorasSistema impresoras;
  auto* historial = new ui::PantallaHistorialVentas(*ventana, impresoras);
  ventana->AgregarPagina(ui::Pagina::HistorialVentas, historial);
  auto* corte = new ui::tbItemCorteCaja(*ventana, impresoras);
  ventana->AgregarPagina(ui::Pagina::CorteCaja, corte);
  venta->LimpiarPantallaCorteCaja = [corte] { corte->LimpiarPantallaCorteCaja(); };
  historial->ReimprimirRemision = [impresion](int idVenta) { impresion->ReimprimirRemision(idVenta); };
  auto* ventaWeb = new ui::VentaWebVentana(*ventana, impresoras, historial);
  ventaWeb->MostrarModoGerenteHistorialVentas = [historial](bool mostrar) {
    historial->MostrarModoGerenteHistorialVentas(mostrar);
  };
  ventaWeb->DestinoImpresion = [historial] { return historial->DestinoImpresion(); };
  // The web sale window receives the history page in its constructor, but the history page exists
  // first and cannot receive the window that way. This callback closes the circle once both are
  // there.
  historial->ObtenerVentaWeb = [ventaWeb] { ventaWeb->spdbtnObtenerVentaWebClick(); };
  // What the store holds waiting is named at the start, whatever the last
  // session's end could write.
  ventana->AvisoAlIniciar = [tfrmAviso = ventana.get()](const QString& guardado) -> AvisoInicio {
    // Assigned before Iniciar below, so the start-up finds it in place. The waiting sales are read
    // from the store when the notice is asked for, not here.
    return AvisoVentasEnEsperaAlIniciar(tfrmAviso->almacen().DatosLumeqsysVR(), guardado);
  };
  // Comes after the last AgregarPagina. A new page has to be registered above this call to be part
  // of the start-up.
  ventana->Iniciar();
  ventana->login().Enganches().CargarConfiguracion = [configuracion] {
    configuracion->CargarConfiguracion();
  };
  ventana->login().Enganches().ValidarCamposObligatorios = [configuracion] {
    return configuracion->RevisarCamposObligatorios();
  };
  // The company's base currency, which amounts in words and rates need.
  auto* tfrm = ventana.get();
  auto monedaBase = [tfrm](int idMoneda) {
    // Store and session are looked up through the window on each call. The lambda captures the
    // plain pointer because the local unique_ptr is gone by the time a login runs it.
    CargarMonedaBase(tfrm->almacen().DatosLumeqsysVR(), idMoneda, tfrm->sesion());
  };
  ventana->login().Enganches().CargarMonedaBase = monedaBase;
  ventana->login().Enganches().Obte4nerMonedaPorIdMoneda = [tfrm](int idMoneda, int idEmpresa) {
    return Obte4nerMonedaPorIdMoneda(tfrm->almacen().DatosLumeqsysVR(), idMoneda, idEmpresa);
  };
  configuracion->CargarMonedaBaseVenta = monedaBase;
  // Takes a copy of the login's hook, which therefore has to be set first; in the opposite order
  // the configuration page would receive an empty function. Login and configuration thus look
  // currencies up in the same way.
  configuracion->ObtenerMoneda = ventana->login().Enganches().Obte4nerMonedaPorIdMoneda;
  configuracion->CargarVendedores = [venta] { venta->CargarVendedores(); };
  // Scale and configuration page need each other: the page gets the scale here, and the scale gets
  // the page through EstablecerConfiguracion further down.
  configuracion->Bascula = &venta->Bascula();
  auto* manual = new ui::SincronizacionManual(*ventana, *configuracion);
  auto* resumen = new ui::ResumenSincronizacionVentana(*ventana, *manual);
  // A sales run that named writes waiting on a lost answer offers their panel.
  auto revisar = [resumen] { resumen->PorConfirmar().Abrir(); };
  // Sales go up from two places, the sale page's run and the history page's, and both open the
  // same panel. The summary window owns that panel, so it is created before these lines.
  envio->Corrida().RevisarPorConfirmar = revisar;
  historial->Envio().RevisarPorConfirmar = revisar;
  resumen->PorConfirmar().EnfocarAlCerrar = [tfrmPanel = ventana.get(), venta] {
    // The entry takes the focus only while the sale page is showing; with another page in front,
    // the focus is left alone.
    if (tfrmPanel->PaginaActual() == ui::Pagina::Venta) venta->EnfocarEntrada();
  };
  venta->Bascula().EstablecerConfiguracion(*configuracion);
  // The print settings at the start of the user's work and after each save.
  configuracion->ObtenerMetodosImpresion = [impresion] { impresion->ObtenerMetodosImpresion(); };
  // Registers the second of the two moments at which print settings are read. The session result
  // is ignored because the controller fetches what it needs by itself.
  ventana->RegistrarInicioTrabajo(
      [impresion](const ResultadoInicioSesion&) { impresion->ObtenerMetodosImpresion(); });
  // A port left unwired would store sales that never print or go up.
  if (const QString faltan = venta->Pago().PuertosFaltantes(); !faltan.isEmpty())
    throw std::logic_error(("el cobro de la pantalla de ventas no tiene puertos de " + faltan).toStdString());
  // Returning moves the unique_ptr but not the window, so the plain pointers captured above still
  // point to it. A handler that captured the local variable by reference would be left dangling
  // here.
  return ventana;
}

}  // namespace zarvo::app

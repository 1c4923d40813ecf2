/*
 * Parks the ticket on screen as an open order before a new sale, another customer or the end of
 * the session takes its place. Parquear decides and writes, and answers with a Parqueo; Estacionar
 * turns that into a notice or a signal, while EstacionarAlCerrarSesion hands it back to the
 * caller. Parking has to come before the page is prepared for a new sale, because Parquear reads
 * lines, customer and folio from the live sale. When parking fails the callers stop there, so the
 * ticket stays. The header remarks live in observaciones_ and go into the order from there.
 */
#include "sale/ui/ControlPedidoPendiente.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "core/Avisos.h"
#include "core/AvisosCajero.h"
#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/store/AlmacenLocal.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/Ventana.h"
#include "sale/ClientesVentaBD.h"
#include "sale/FlujoVenta.h"
#include "sale/PedidoPendiente.h"
#include "sale/Venta.h"
#include "sale/ui/ControlVentaEnEspera.h"
#include "sale/ui/ObservacionesEncabezado.h"
#include "sale/ui/SeleccionClientes.h"

namespace zarvo::ui {
ControlPedidoPendiente::ControlPedidoPendiente(PuertosPaginaVenta puertos, QObject* padre,
                                               Servicios<SesionTienda, Modales, Registros> ventana)
    : QObject(padre),
      puertos_(puertos),
      tienda_(ventana),
      registros_(ventana),
      observaciones_(new ObservacionesEncabezado(static_cast<Modales&>(ventana),
                                                 static_cast<SesionTienda&>(ventana).avisos())) {
  clearbtnNoCliente = new QAction(QApplication::style()->standardIcon(QStyle::SP_LineEditClearButton),
                                  QStringLiteral("Quitar cliente"), this);
  clearbtnNoCliente->setObjectName(QStringLiteral("clearbtnNoCliente"));
  connect(clearbtnNoCliente, &QAction::triggered, this, &ControlPedidoPendiente::clearbtnNoClienteClick);
  seleccion_ = new SeleccionClientes(puertos, ventana, *this);

  // The settings open on a parked ticket and a new sale behind them.
  registros_.Menu().RegistrarAntesDeEntrada(EntradaMenu::Configuracion, [this] {
    // A failed parking stops the entry before PrepararParaVender, which would otherwise replace a
    // ticket that has been stored nowhere.
    if (!Estacionar()) return ResultadoEntrada::SinCambio;
    puertos_.ciclo.PrepararParaVender();
    return ResultadoEntrada::Mostrar;
  });
}

// estacionada is written on success alone; after a false the caller's variable keeps its old
// value.
bool ControlPedidoPendiente::Estacionar(bool* estacionada) {
  const Parqueo parqueo = Parquear();
  if (!parqueo.Correcto) {
    tienda_.avisos().Mostrar(parqueo.Error);
    return false;
  }
  // Success has three shapes: an empty folio means nothing needed parking, a folio with EnEspera
  // is a held sale that was an order already, and a folio without it is a ticket parked just now.
  // The last one alone is announced.
  const bool nueva = !parqueo.Folio.isEmpty() && !parqueo.EnEspera;
  if (estacionada) *estacionada = nueva;
  if (nueva) emit VentaEstacionada(parqueo.Serie, parqueo.Folio, parqueo.IdPedido);
  return true;
}

ControlPedidoPendiente::VentaDejada ControlPedidoPendiente::EstacionarAlCerrarSesion() {
  const Parqueo parqueo = Parquear();
  VentaDejada dejada;
  if (!parqueo.Correcto) dejada.Error = TextoParaCajero(parqueo.Error);
  // A held sale keeps its name even when its write failed, so Nombre and Error can both be filled.
  // A new ticket that could not be parked has no order to name and gives back just the error.
  // Series A with folio 15 is named "A-15".
  if (parqueo.Folio.isEmpty() || (!parqueo.Correcto && !parqueo.EnEspera)) return dejada;
  dejada.Nombre = parqueo.Serie + QLatin1Char('-') + parqueo.Folio;
  dejada.IdPedido = parqueo.IdPedido;
  return dejada;
}

// Parqueo starts out as Correcto with an empty folio, so the early return means there was nothing
// to park. A refusal by the store and an exception both run on to the last lines, which set
// Correcto to false.
ControlPedidoPendiente::Parqueo ControlPedidoPendiente::Parquear() {
  Parqueo parqueo;
  try {
    Venta& venta = puertos_.venta();
    Sesion& sesion = tienda_.sesion();
    EstadoVentaEnPantalla estado;
    estado.Lineas = int(venta.Detalle().size());
    estado.IdClienteVenta = venta.Cliente().IdCliente;
    estado.VentaConsultada = sesion.VentaHistorialCargada;
    estado.IdPedidoEnEspera = puertos_.ciclo.IdVentaEnEspera();
    // Comes before the parking rule because the order of a held sale exists already: inserting it
    // would make a second one. What is left to do is to write the changes an earlier failure kept
    // back.
    if (estado.IdPedidoEnEspera > 0 && espera_) {
      parqueo.Error = espera_->EscribirPendiente();
      parqueo.Correcto = parqueo.Error.isEmpty();
      parqueo.Serie = venta.Identidad().Serie;
      parqueo.Folio = venta.Identidad().Folio;
      parqueo.IdPedido = estado.IdPedidoEnEspera;
      parqueo.EnEspera = true;
      return parqueo;
    }
    if (!DebeEstacionarVenta(estado)) return parqueo;
    DatosPedidoPendiente datos;
    datos.Serie = venta.Identidad().Serie;
    datos.Folio = venta.Identidad().Folio;
    datos.Observaciones = observaciones_->Texto();
    datos.IdVendedor = puertos_.encabezado.IdVendedorVenta();
    datos.Ahora = QDateTime::currentDateTime();
    const PedidoEstacionado respuesta =
        InsertarPedidoVentaPendiente(tienda_.almacen().DatosLumeqsysVR(), venta, sesion, datos);
    if (respuesta.IdRespuesta == 0) {
      // The parked order holds the lines' stock from now on.
      venta.MarcarLineasGuardadas();
      parqueo.Serie = datos.Serie;
      // The folio comes from the store's answer, not from datos, since it is the one the order
      // took.
      parqueo.Folio = respuesta.Folio;
      parqueo.IdPedido = respuesta.ValorRespuesta.toInt();
      return parqueo;
    }
    parqueo.Error = respuesta.MensajeRespuesta;
  } catch (const std::exception& e) {
    parqueo.Error = TextoExcepcion(e, QStringLiteral(" Error Insertar Pedido Venta Pendiente: "));
    // As a shown failure: what has the cashier's words is logged where it is put.
    if (!MensajeParaCajero(parqueo.Error)) EscribirLogExcepciones(parqueo.Error);
  }
  parqueo.Correcto = false;
  return parqueo;
}

// The checks run from cheapest to dearest: no customer, number unchanged, synchronization running,
// and then the query. An unknown number opens the selection modal and leaves the ticket alone.
void ControlPedidoPendiente::edtClienteSeleccionadoExit() {
  if (puertos_.encabezado.SinCliente()) return;
  try {
    Venta& venta = puertos_.venta();
    const QString numero = venta.Identidad().NumeroCliente;
    // The customer of the sale, as the page wrote it, needs no look-up.
    if (venta.Cliente().IdCliente > 0 && numero == venta.Cliente().NumeroCliente) return;
    if (tienda_.VerificarSeEstaSincronizando()) return;
    EscribirLogOperaciones(QStringLiteral("Se buscó cliente por No. Cliente"));
    const std::optional<ClienteDefault> cliente =
        LeerClientePorNumero(tienda_.almacen().DatosLumeqsysVR(), numero, tienda_.sesion().IdEmpresaActual);
    if (!cliente) {
      seleccion_->AbrirClienteNoEncontrado();
      return;
    }
    // The look-up may end at the customer the sale already has; going on would park the ticket for
    // no change.
    if (cliente->Cliente.IdCliente == venta.Cliente().IdCliente) return;
    CambiarClienteVenta(*cliente);
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al buscar el cliente : "));
  }
}

bool ControlPedidoPendiente::CambiarClienteVenta(const ClienteDefault& cliente) {
  if (!Estacionar()) {
    // The entry still holds the number that was typed, so the sale's own number is put back to
    // keep screen and sale in agreement.
    puertos_.encabezado.MostrarNumeroCliente(puertos_.venta().Cliente().NumeroCliente);
    return false;
  }
  // The ticket is already parked at this point, so a false from here does not mean that nothing
  // was stored.
  if (!puertos_.ciclo.PrepararPantallaNuevaVenta()) {
    puertos_.encabezado.MostrarNumeroCliente(puertos_.venta().Cliente().NumeroCliente);
    return false;
  }
  puertos_.encabezado.EstablecerClienteVenta(cliente);
  puertos_.encabezado.ObtenerDatosMonedaCliente(cliente.Cliente.IdMoneda);
  puertos_.ciclo.AplicarPermisos();
  puertos_.entrada.EnfocarEntrada();
  return true;
}

void ControlPedidoPendiente::clearbtnNoClienteClick() {
  try {
    // Same order as a change of customer, but no customer is set after the page is prepared.
    if (!Estacionar() || !puertos_.ciclo.PrepararPantallaNuevaVenta()) return;
    puertos_.ciclo.AplicarPermisos();
    puertos_.entrada.EnfocarEntrada();
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al quitar el cliente : "));
  }
}

void ControlPedidoPendiente::spdbtnObservacionesEncabezadoClick() {
  // The flow has to accept the modal first; the closing handler pairs this with CerrarModal.
  if (!puertos_.flujo.Ocurre(FlujoVenta::Evento::AbrirModal)) return;
  EscribirLogOperaciones(QStringLiteral("Ae abrió modal observaciones encabezado venta"));
  // Copied before the window opens, so that closing it with the same text emits nothing.
  const QString antes = observaciones_->Texto();
  observaciones_->Abrir([this, antes] {
    puertos_.flujo.CerrarModal();
    puertos_.entrada.EnfocarEntrada();
    if (observaciones_->Texto() != antes) emit ObservacionesCambiadas();
  });
}

}  // namespace zarvo::ui

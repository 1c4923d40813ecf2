/*
 * Keeps a stored open order equal to the sale on screen. Cargar brings the order onto the page and
 * sets idVentaEnEspera_ last; while that is 0, the writing methods do nothing. Escribir does the
 * one write, and Guardar, AlDia and EscribirPendiente differ in when they call it and in who shows
 * the failure. idsGuardados_ remembers which stored lines were on screen after the last load or
 * write, which is how a removed line is noticed. pendiente_ stays set after a failed write so that
 * it can be tried again.
 */
#include "sale/ui/ControlVentaEnEspera.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <stdexcept>

#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/store/AlmacenLocal.h"
#include "core/store/BaseDatos.h"
#include "core/ui/Ventana.h"
#include "payment/AlmacenCobroBD.h"
#include "payment/LNMovtos.h"
#include "payment/LNPedidos.h"
#include "payment/LNPedidosDetalle.h"
#include "sale/ClientesVentaBD.h"
#include "sale/LNProductos.h"
#include "sale/Venta.h"
#include "sale/VentasEnEsperaInicio.h"
#include "sale/ui/VentaGuardadaPantalla.h"

namespace zarvo::ui {
namespace {

// A stored line with its product's code and description.
LineaVenta LineaGuardada(bd::Conexion& conexion, int idEmpresa, const TPedidoDetalle& d, int idVenta) {
  const TProducto producto = ObtenerProductoPorIdProducto(conexion, idEmpresa, d.IdProducto);
  LineaVenta l = LineaVenta::DePedidoDetalle(d, producto.NumeroProducto, producto.Descripcion);
  l.IdPedido = idVenta;
  return l;
}

}  // namespace

ControlVentaEnEspera::ControlVentaEnEspera(PuertosPaginaVenta puertos, QObject* padre,
                                           Servicios<SesionTienda> ventana)
    : QObject(padre), puertos_(puertos), tienda_(ventana) {}

// Lets go of the order without touching the database. A change still pending is dropped as well,
// so EscribirPendiente has to run first if it matters.
void ControlVentaEnEspera::Olvidar() {
  idVentaEnEspera_ = 0;
  idsGuardados_.clear();
  pendiente_ = false;
}

bool ControlVentaEnEspera::AlDia() {
  if (const QString error = EscribirPendiente(); !error.isEmpty()) tienda_.avisos().Mostrar(error);
  // Tests the flag and not the error text, because Escribir also answers empty when it is called
  // during another write, with the change still pending.
  return idVentaEnEspera_ <= 0 || !pendiente_;
}

QString ControlVentaEnEspera::EscribirPendiente() {
  if (idVentaEnEspera_ <= 0 || !pendiente_) return {};
  return Escribir();
}

bool ControlVentaEnEspera::Cargar(int idVenta) {
  // Done first so that a refused load leaves no held sale behind, and so that header changes made
  // while loading cannot be written to the previous order.
  Olvidar();
  const Sesion& sesion = tienda_.sesion();
  bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
  const std::optional<PedidoGuardado> pedido = LeerPedidoGuardado(conexion, idVenta, sesion.IdEmpresaActual);
  if (!pedido || pedido->Estatus != kEstatusAbierto) return false;
  // A quick sale paid in part owes its balance there, not its whole total here.
  if (TienePagos(conexion, idVenta)) {
    tienda_.avisos().Mostrar(kVentaAgilConPago);
    return false;
  }

  // A customer that is not found does not stop the load; the header then keeps the customer it
  // had.
  if (const auto cliente = LeerClientePorNumero(conexion, pedido->NumeroCliente, sesion.IdEmpresaActual))
    puertos_.encabezado.EstablecerClienteVenta(*cliente);

  Venta& venta = puertos_.venta();
  // Applied after the customer, so that the currency and rate stored with the order are set last.
  AplicarMonedaGuardada(puertos_.venta(), puertos_.encabezado, conexion, sesion, pedido->ClaveMoneda,
                        pedido->ValorTipoCambio);

  DetalleVenta lineas;
  QList<int> ids;
  for (const TPedidoDetalle& d : ObtenerDetallesPedidoVigentes(conexion, idVenta)) {
    lineas.append(LineaGuardada(conexion, sesion.IdEmpresaActual, d, idVenta));
    ids << d.IdDetalleLocal;
  }
  const double porcGlobal = pedido->PorcDescuentoGlobal;
  venta.MostrarVentaGuardada(std::move(lineas), kEstatusAbierto, porcGlobal);
  puertos_.encabezado.MostrarSerieFolio(pedido->Serie, pedido->FolioVenta);
  puertos_.encabezado.MostrarEstatusVenta();
  puertos_.encabezado.MostrarDescuentoGlobal(QString::number(porcGlobal, 'f', 2));
  puertos_.encabezado.ElegirVendedor(pedido->IdVendedor);
  puertos_.encabezado.MostrarObservacionesVenta(pedido->ObservacionesPedido);
  // Only from here on do the screen's changes go to the order.
  idVentaEnEspera_ = idVenta;
  idsGuardados_ = ids;
  AnotarPaginaEspera(conexion, idVenta, false);
  puertos_.ciclo.HabilitarVenta(!venta.Detalle().isEmpty());
  return true;
}

void ControlVentaEnEspera::Guardar() {
  if (const QString error = Escribir(); !error.isEmpty()) tienda_.avisos().Mostrar(error);
}

QString ControlVentaEnEspera::Escribir() {
  // guardando_ turns away a call that arrives while a write is running.
  if (idVentaEnEspera_ <= 0 || guardando_) return {};
  guardando_ = true;
  const QString folio = puertos_.venta().Identidad().Folio;
  EscribirLogOperaciones(QStringLiteral("Se inició la actualización de la venta en espera: ") + folio);
  // Runs on each way out, early return and exception included. A guardando_ left true would block
  // the later writes.
  const auto fin = qScopeGuard([this, folio] {
    guardando_ = false;
    EscribirLogOperaciones(QStringLiteral("Se terminó la actualización de la venta en espera: ") + folio);
  });
  Venta& venta = puertos_.venta();
  bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
  // Set before anything can fail and cleared after the commit, so leaving in between keeps the
  // write marked as pending.
  pendiente_ = true;
  try {
    const APedidoDetalle lineas = venta.DetallePedido();
    // Lines with a local id are in the store already; an id of 0 marks a line added on screen
    // since the last write.
    QSet<int> presentes;
    bool nuevas = false;
    for (const TPedidoDetalle& d : lineas) {
      if (d.IdDetalleLocal > 0)
        presentes.insert(d.IdDetalleLocal);
      else
        nuevas = true;
    }
    const CambiosVentaEnEspera cambios{venta.Totales().DescuentoTotal, venta.PorcDescuentoGlobalVenta(),
                                       puertos_.encabezado.IdVendedorVenta(), venta.TipoCambioVenta(),
                                       puertos_.encabezado.ObservacionesVenta()};
    bd::Transaccion transaccion(conexion);
    // With 11, 12 and 13 stored and 11 and 13 still on the ticket, 12 is the one flagged as
    // removed.
    for (int id : idsGuardados_) {
      if (presentes.contains(id)) continue;
      const TRespuesta baja = BajaDetalle(conexion, id);
      if (baja.IdRespuesta != 0) throw std::runtime_error(baja.TextoParaLog().toStdString());
    }
    // Separate copies go to the two calls: lineas must keep its zeros to show which rows are new,
    // and guardadas is read afterwards for the ids given.
    APedidoDetalle modificadas = lineas;
    TRespuesta r = ActualizarVentaEnEspera(conexion, 3, idVentaEnEspera_, cambios, modificadas);
    APedidoDetalle guardadas = lineas;
    if (r.IdRespuesta == 0 && nuevas)
      r = ActualizarVentaEnEspera(conexion, 1, idVentaEnEspera_, cambios, guardadas);
    // Returns before Confirmar with pendiente_ still set, so the whole write can be repeated.
    if (r.IdRespuesta != 0) return r.MensajeRespuesta;
    transaccion.Confirmar();
    pendiente_ = false;
    // The new lines, stored in ticket order, take the ids the store gave them.
    QList<int> idsNuevos;
    if (nuevas)
      for (const TPedidoDetalle& d : guardadas)
        if (!presentes.contains(d.IdDetalleLocal)) idsNuevos << d.IdDetalleLocal;
    // Pairs new rows and new ids by order. For ticket ids 11, 0, 13, 0 and new ids 40 and 41, row
    // 1 takes 40 and row 3 takes 41.
    for (int fila = 0, n = 0; fila < lineas.size() && n < idsNuevos.size(); ++fila)
      if (lineas.at(fila).IdDetalleLocal == 0)
        venta.AsignarIdDetalleLocal(fila, idsNuevos.at(n++), idVentaEnEspera_);
    // Rebuilt after the ids are assigned, so that a line added now can be noticed if it is removed
    // later.
    idsGuardados_.clear();
    for (const LineaVenta& l : venta.Detalle())
      if (l.IdDetalleLocal > 0) idsGuardados_ << l.IdDetalleLocal;
  } catch (const std::exception& e) {
    const QString texto = TextoExcepcion(e, QStringLiteral(" Error al actualizar la venta en espera : "));
    EscribirLogExcepciones(texto);
    return texto;
  }
  return {};
}

}  // namespace zarvo::ui

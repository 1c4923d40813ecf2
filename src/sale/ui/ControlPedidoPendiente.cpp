#include "sale/ui/ControlPedidoPendiente.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "core/Avisos.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/store/AlmacenLocal.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/Ventana.h"
#include "sale/ClientesVentaBD.h"
#include "sale/PedidoPendiente.h"
#include "sale/Venta.h"
#include "sale/ui/ObservacionesEncabezado.h"
#include "sale/ui/SeleccionClientes.h"
#include "sale/ui/tbitemMainPos.h"

namespace zarvo::ui {

ControlPedidoPendiente::ControlPedidoPendiente(tbitemMainPos& pagina,
                                               Servicios<SesionTienda, Modales, Registros> ventana)
    : QObject(&pagina),
      pagina_(pagina),
      tienda_(ventana),
      registros_(ventana),
      observaciones_(new ObservacionesEncabezado(static_cast<Modales&>(ventana),
                                                 static_cast<SesionTienda&>(ventana).avisos())) {
  clearbtnNoCliente = new QAction(QApplication::style()->standardIcon(QStyle::SP_LineEditClearButton),
                                  QStringLiteral("Quitar cliente"), &pagina);
  clearbtnNoCliente->setObjectName(QStringLiteral("clearbtnNoCliente"));
  pagina.AgregarAccionCliente(clearbtnNoCliente);
  connect(clearbtnNoCliente, &QAction::triggered, this, &ControlPedidoPendiente::clearbtnNoClienteClick);
  seleccion_ = new SeleccionClientes(pagina, ventana, *this);

  // The settings open on a parked ticket and a new sale behind them.
  registros_.Menu().RegistrarAntesDeEntrada(EntradaMenu::Configuracion, [this] {
    if (!Estacionar()) return ResultadoEntrada::SinCambio;
    pagina_.PrepararParaVender();
    return ResultadoEntrada::Mostrar;
  });
}

bool ControlPedidoPendiente::Estacionar() {
  try {
    Venta& venta = pagina_.venta();
    Sesion& sesion = tienda_.sesion();
    EstadoVentaEnPantalla estado;
    estado.Lineas = int(venta.Detalle().size());
    estado.IdClienteVenta = venta.Cliente().IdCliente;
    estado.VentaConsultada = sesion.VentaHistorialCargada;
    estado.IdPedidoEnEspera = pagina_.IdVentaEnEspera();
    if (!DebeEstacionarVenta(estado)) return true;
    DatosPedidoPendiente datos;
    datos.Serie = venta.Identidad().Serie;
    datos.Folio = venta.Identidad().Folio;
    datos.Observaciones = observaciones_->Texto();
    datos.IdVendedor = pagina_.IdVendedorVenta();
    datos.Ahora = QDateTime::currentDateTime();
    const TRespuesta respuesta =
        InsertarPedidoVentaPendiente(tienda_.almacen().DatosLumeqsysVR(), venta, sesion, datos);
    if (respuesta.IdRespuesta == 0) {
      // The parked order holds the lines' stock from now on.
      venta.MarcarLineasGuardadas();
      return true;
    }
    tienda_.avisos().Mostrar(respuesta.MensajeRespuesta);
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error Insertar Pedido Venta Pendiente: "));
  }
  return false;
}

void ControlPedidoPendiente::edtClienteSeleccionadoExit() {
  if (pagina_.SinCliente()) return;
  try {
    Venta& venta = pagina_.venta();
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
    if (cliente->Cliente.IdCliente == venta.Cliente().IdCliente) return;
    CambiarClienteVenta(*cliente);
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al buscar el cliente : "));
  }
}

bool ControlPedidoPendiente::CambiarClienteVenta(const ClienteDefault& cliente) {
  if (!Estacionar()) {
    pagina_.MostrarNumeroCliente(pagina_.venta().Cliente().NumeroCliente);
    return false;
  }
  pagina_.PrepararPantallaNuevaVenta();
  pagina_.EstablecerClienteVenta(cliente);
  pagina_.ObtenerDatosMonedaCliente(cliente.Cliente.IdMoneda);
  pagina_.AplicarPermisos();
  pagina_.EnfocarEntrada();
  return true;
}

void ControlPedidoPendiente::clearbtnNoClienteClick() {
  try {
    if (!Estacionar()) return;
    pagina_.PrepararPantallaNuevaVenta();
    pagina_.AplicarPermisos();
    pagina_.EnfocarEntrada();
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al quitar el cliente : "));
  }
}

void ControlPedidoPendiente::spdbtnObservacionesEncabezadoClick() {
  EscribirLogOperaciones(QStringLiteral("Ae abrió modal observaciones encabezado venta"));
  pagina_.HabilitarBotonesVenta(false);
  observaciones_->Abrir([this] {
    pagina_.HabilitarBotonesVenta(true);
    pagina_.EnfocarEntrada();
  });
}

}  // namespace zarvo::ui

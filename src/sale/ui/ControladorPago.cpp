/*
 * Opens the payment panel over the sale page, fills it from the amount owed and hands an accepted
 * payment to a background job. cobro_ holds what is owed, the panel shows it, and flujo_ decides
 * which step may come next, so the handlers ask flujo_ before opening, charging or leaving.
 * Accepting takes a snapshot on the main thread, the job works on that copy with its own
 * connection, and AplicarResultado brings the answer back to cobro_, the flow and the panel. A
 * fully paid sale then leaves through the same path as the exit button.
 */
#include "sale/ui/ControladorPago.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <utility>

#include "core/Avisos.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/Sincronizar.h"
#include "core/Trabajos.h"
#include "core/formats/Mascaras.h"
#include "core/modules/Conectividad.h"
#include "core/modules/LNConfiguracion.h"
#include "core/store/AlmacenLocal.h"
#include "core/store/BaseDatos.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/PanelesLogin.h"
#include "core/ui/Ventana.h"
#include "payment/AlmacenCobroBD.h"
#include "payment/CreditoCliente.h"
#include "payment/FormasPagoCaja.h"
#include "payment/LNMonedas.h"
#include "payment/LNMovtos.h"
#include "payment/LNPedidos.h"
#include "payment/LNTiposCambio.h"
#include "payment/TiposCambioBD.h"
#include "payment/ui/RecValorTipoCambio.h"
#include "payment/ui/trectCatalogoDinamico.h"
#include "sale/FlujoVenta.h"
#include "sale/FotoCobro.h"
#include "sale/Venta.h"

namespace zarvo::ui {

namespace {

const QString kVentaEjecutada = QStringLiteral("Venta ejecutada correctamente");
const QString kMasPagos = QStringLiteral("Puede continuar registrando pagos a la venta");

QString Corto(double valor) { return QString::number(valor, 'f', QLocale::FloatingPointShortest); }

using Evento = FlujoVenta::Evento;
using Accion = FlujoVenta::Accion;

}  // namespace

// flujo_ refers to the flow the page lends in puertos, so the page's flow must outlive this
// object. The panel is created on the floating layer, and nothing here deletes it.
ControladorPago::ControladorPago(PuertosPaginaVenta puertos, QObject* padre,
                                 Servicios<SesionTienda, Modales, Teclado, Ocupacion, Registros> ventana,
                                 Enganches enganches)
    : QObject(padre),
      pagina_(puertos),
      flujo_(puertos.flujo),
      tienda_(ventana),
      modales_(ventana),
      teclado_(ventana),
      ocupacion_(ventana),
      registros_(ventana),
      enganches_(std::move(enganches)),
      panel_(new trectCatalogoDinamico(modales_.CapaFlotante())),
      cobro_(tienda_.sesion()) {
  // The pay button's keyboard twin, beside it in the tool area.
  btnFocusEfectuarVenta_ =
      pagina_.nuevaGemela(HerramientaVenta::Pagar, QStringLiteral("btnFocusEfectuarVenta"));
  connect(btnFocusEfectuarVenta_, &QPushButton::clicked, this, [this] {
    if (flujo_.Permite(Accion::Pagar)) spdbtnConfirmarVentaClick();
  });
  teclado_.RegistrarTeclaAbajo(
      Qt::Key_F5,
      [this] {
        // The key asks for more than the button does: the flow must allow paying and the page must
        // be able to take input. In other cases it reports false and does nothing.
        if (!flujo_.Permite(Accion::Pagar) || !pagina_.ciclo.CapturaDisponible()) return false;
        spdbtnConfirmarVentaClick();
        // The click may have returned without opening anything, for instance on a zero-amount
        // line, so focus moves only when the stage shows the panel open and no field in it has
        // focus yet.
        if (flujo_.etapa() == FlujoVenta::Etapa::PanelPago && !panel_->focusWidget())
          panel_->EnfocarEntrada();
        return true;
      },
      Pagina::Venta);

  trectCatalogoDinamico* p = panel_;
  connect(p, &trectCatalogoDinamico::AceptarPulsado, this,
          &ControladorPago::spdbtnEejcutaVentaCatalogoDinamicoClick);
  connect(p, &trectCatalogoDinamico::SalirPulsado, this,
          &ControladorPago::spdbtnCancelaEjecutaVentaCatalogoDinamicoClick);
  connect(p, &trectCatalogoDinamico::PagoAutomaticoPulsado, this,
          &ControladorPago::spdbtnPagoAutomaticoClick);
  connect(p, &trectCatalogoDinamico::AplicarPagoCambiado, this,
          &ControladorPago::chbxAplicarPagoEjecutaVentaChange);
  connect(p, &trectCatalogoDinamico::TipoPagoCambiado, this, &ControladorPago::cmbTipoPagoEjecutaVentaChange);
  connect(p, &trectCatalogoDinamico::TipoPagoDejado, this, &ControladorPago::cmbTipoPagoEjecutaVentaExit);
  // A log-out takes the open panel with it; the ticket goes with the page's own clean-up.
  registros_.Menu().RegistrarCierreSesion({}, [this] {
    // When the flow refuses to leave the panel, for example because it is not open, the log-out
    // must not touch the charge or the rows.
    if (!flujo_.Ocurre(Evento::SalirPanel)) return;
    panelPagoCargado_ = false;
    cobro_.Terminar();
    modales_.OcultarModal(panel_);
    panel_->EliminarComponentesFormaPago();
  });
}

ControladorPago::~ControladorPago() = default;

// ------------------------------------------------------------ opening

void ControladorPago::spdbtnConfirmarVentaClick() {
  if (tienda_.VerificarSeEstaSincronizando()) return;
  try {
    const Sesion& sesion = tienda_.sesion();
    trectCatalogoDinamico& p = *panel_;
    EscribirLogOperaciones(QStringLiteral("Se abrió modal para confirmar venta en pantalla ventas"));
    bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
    // A held sale is paid as stored: its order must hold what the screen shows.
    if (enganches_.VentaEnEsperaAlDia && !enganches_.VentaEnEsperaAlDia()) return;
    // Read only after the held sale has been checked above, so the zero-amount check and the
    // charge work on the same list of lines.
    const QList<LineaCobro> lineas = LineasCobro(pagina_.venta());
    // The company's setting comes first: where it permits zero-amount lines, the lines are not
    // examined.
    if (!PermiteVentaConDetalleEnCero(conexion, sesion.IdEmpresaActual) &&
        CobroEnCurso::ExisteDetalleImporteCero(lineas, sesion)) {
      tienda_.avisos().Mostrar(QStringLiteral("No es posible realizar la venta con detalles en importe 0"));
      return;
    }
    // A new sale: no stored credit sale is being paid.
    cobro_.AbrirVenta(pagina_.venta().Totales().Total, MonedaCobroVenta(pagina_.venta(), sesion), lineas);
    // While this flag is false the two payment-type handlers return at once, so preparing the
    // panel and choosing the default type below cannot move the focus or reset the balance.
    panelPagoCargado_ = false;
    p.Preparar(TipoPagoVenta::Seleccione, true);

    if (cobro_.VentaDescuentoTotal()) p.MostrarMensaje(QStringLiteral("Venta con descuento del 100%"), true);

    // With a 100% discount there is nothing to collect, so the payment type cannot be chosen.
    p.HabilitarTipoPago(!cobro_.VentaDescuentoTotal());
    // Two currencies may appear side by side: the total is in the sale's currency, the change in
    // the company's.
    p.MostrarImporte(QStringLiteral("Total ") + cobro_.Moneda().Clave + QStringLiteral(" : $"),
                     QStringLiteral("Cambio ") + sesion.ClaveMonedaEmpresa + QStringLiteral(" :"),
                     FormatearNumero(cobro_.Total(), sesion.FormatoNumero));

    p.HabilitarImpresion(false);
    p.ElegirTipoPago(AsignarTipoPagoPredeterminado(conexion, tienda_.UsuarioLogin()));
    panelPagoCargado_ = true;

    // Asked only once the panel is filled; if the flow refuses, the prepared panel stays hidden.
    // The rows come after it because a missing rate opens a further window over the open panel.
    if (!flujo_.Ocurre(Evento::AbrirPanelPago)) return;
    MostrarPanel();
    p.BotonesDisponibles(true);
    GenerarComponentesFormaPago();
    if (p.TipoPago() == TipoPagoVenta::Contado)
      EnfocarImporte();
    else
      p.EnfocarTipoPago();
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al mostrar la ventana de pago : "));
  }
}

void ControladorPago::MostrarPanel() { modales_.MostrarModal(panel_); }

void ControladorPago::EnfocarImporte() {
  if (QLineEdit* importe = panel_->EdicionImportePreferida()) importe->setFocus();
}

// Rebuilds the rows from what cobro_ holds at this moment, so callers must update cobro_ first.
// Amounts typed in the old rows are not carried over.
void ControladorPago::GenerarComponentesFormaPago() {
  try {
    const VentaCatalogo venta = cobro_.ParaCatalogo();
    const CatalogoFormasPago catalogo = GenerarCatalogoFormasPago(
        tienda_.almacen().DatosLumeqsysVR(), enganches_.TiposCambio(), tienda_.UsuarioLogin(), venta);
    panel_->GenerarComponentes(catalogo, cobro_.VentaDescuentoTotal());
    // A disabled panel is waiting for an exchange rate, and its automatic-payment button is left
    // as it is until the rate arrives.
    if (panel_->isEnabled()) panel_->MostrarPagoAutomatico(catalogo.IndiceFormaPagoDefault >= 0);
    panel_->HabilitarFormasSegunPago();
    // Comes last because it disables the panel. Once a rate is accepted this method runs again, so
    // if two currencies lack a rate they are asked for one after the other until none is reported.
    if (!catalogo.ClaveSinTipoCambio.isEmpty()) PedirTipoCambioPago(catalogo.ClaveSinTipoCambio);
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error generar componentes forma pago : "));
  }
}

// A form's currency has no rate of today: the panel waits while the
// cashier types one, then shows its rows again; a cancel leaves the panel.
void ControladorPago::PedirTipoCambioPago(const QString& clave) {
  // The rate window is one more modal over the page; closed, the panel
  // still covers it.
  if (!flujo_.Ocurre(Evento::AbrirModal)) return;
  trectCatalogoDinamico& p = *panel_;
  p.setEnabled(false);
  p.BotonesDisponibles(false);
  enganches_.VentanaTipoCambio().Pedir(
      QStringLiteral("Pago"), clave,
      [this](const TResultadoTipoCambio&) {
        // The flow must leave the rate window's step before the rows are rebuilt, since the
        // rebuild may ask to open that window again for another currency.
        flujo_.CerrarModal();
        trectCatalogoDinamico& p = *panel_;
        // Must come before the rebuild, which skips the automatic-payment button while the panel
        // is disabled.
        p.setEnabled(true);
        p.BotonesDisponibles(true);
        GenerarComponentesFormaPago();
        const QString tipo = p.TextoTipoPago();
        if (tipo == kTipoPagoCredito || tipo.contains(QStringLiteral("Seleccione")))
          p.EnfocarTipoPago();
        else
          EnfocarImporte();
      },
      [this] {
        // The flow closes the rate window first, because the exit handler called below asks it for
        // permission to leave the panel.
        flujo_.CerrarModal();
        panel_->setEnabled(true);
        panel_->BotonesDisponibles(true);
        spdbtnCancelaEjecutaVentaCatalogoDinamicoClick();
      });
}

// ------------------------------------------------------------ panel handlers

void ControladorPago::chbxAplicarPagoEjecutaVentaChange() {
  trectCatalogoDinamico& p = *panel_;
  const bool aplica = p.AplicaPago();
  // cobro_ learns the choice before the rows are rebuilt from it.
  cobro_.AplicarPago(aplica);
  p.MostrarAplicarPago(aplica);
  // No payment now: nothing typed stays.
  if (!aplica && p.isVisible()) GenerarComponentesFormaPago();
}

// Runs while the type is being chosen and leaves the balance alone; resetting the balance waits
// until the field is left.
void ControladorPago::cmbTipoPagoEjecutaVentaChange() {
  if (!panelPagoCargado_) return;
  panel_->AjustarTipoPago(true);
  if (panel_->TipoPago() != TipoPagoVenta::Credito) EnfocarImporte();
}

void ControladorPago::cmbTipoPagoEjecutaVentaExit() {
  if (!panelPagoCargado_ || !panel_->isVisible()) return;
  EscribirLogOperaciones(QStringLiteral("Se cambió tipo pago en pantalla de ventas para venta : ") +
                         pagina_.venta().Identidad().Folio);
  // Leaving the field starts the balance afresh, so nothing counted under the earlier type carries
  // over to the new one.
  cobro_.ReiniciarSaldo();
  panel_->AjustarTipoPago(false);
}

// Fills the default form with the amount that covers the total, converted to that form's currency,
// and accepts the payment straight away.
void ControladorPago::spdbtnPagoAutomaticoClick() {
  const Sesion& sesion = tienda_.sesion();
  trectCatalogoDinamico& p = *panel_;
  const int indice = p.Catalogo().IndiceFormaPagoDefault;
  QLineEdit* importe = p.EdicionImporte(indice);
  // Without an amount field for the default form there is nothing to fill; the read of
  // Formas[indice] further down relies on this exit.
  if (!importe || flujo_.etapa() == FlujoVenta::Etapa::Cobrando) return;
  importe->setFocus();
  double monto = cobro_.Cortar(cobro_.Total());
  const QString clave = p.Catalogo().Formas[indice].ClaveMoneda;
  const MonedaCobro& moneda = cobro_.Moneda();
  try {
    LNTiposCambio& tipos = enganches_.TiposCambio();
    if (clave != sesion.ClaveMonedaEmpresa && clave != moneda.Clave) {
      // Another currency: what covers the total in its cents, never less.
      const TResultadoTipoCambio tipo = tipos.ObtenerTipoCambioVigente(clave);
      // Rounded up rather than to the nearest: with two decimals, a total of 100 at a rate of 18
      // is 5.555…, which gives 5.56, since 5.55 would cover only 99.90. Without a current rate
      // above zero the amount is 0.
      monto = tipo.Vigente && tipo.Valor > 0
                  ? ImporteQueCubre(cobro_.TotalMonedaBase(), tipo.Valor, MascaraLeida(sesion.FormatoNumero))
                  : 0;
    } else if (!(clave == sesion.ClaveMonedaEmpresa && clave == moneda.Clave)) {
      // Reached when the form uses the company's currency or the sale's. If all three are the same
      // the total stands as it is; if the sale is in another currency than the company's, the
      // amount goes through the conversion with the sale's own rate.
      monto = tipos.ConvertirImporteMoneda(clave, monto, moneda.Clave, moneda.TipoCambio);
    }
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al calcular el pago automático : "));
    // Stops before the amount is written, so a failed conversion never reaches the accept handler.
    return;
  }
  importe->setText(Corto(cobro_.Cortar(monto)));
  spdbtnEejcutaVentaCatalogoDinamicoClick();
}

// ------------------------------------------------------------ leaving

void ControladorPago::spdbtnCancelaEjecutaVentaCatalogoDinamicoClick() {
  // A payment under way is never left.
  if (tienda_.VerificarSeEstaSincronizando() || !flujo_.Ocurre(Evento::SalirPanel)) return;
  panelPagoCargado_ = false;
  EscribirLogOperaciones(QStringLiteral("Se cerró modal efectuar ventas en pantalla de ventas"));
  modales_.OcultarModal(panel_);
  panel_->EliminarComponentesFormaPago();
  // Nothing was stored, so the ticket stays on the page and the cashier returns to the entry
  // field.
  if (!cobro_.Ejecutada()) {
    pagina_.entrada.EnfocarEntrada();
    return;
  }
  // The paid sale leaves the screen for the next one; its change stays in
  // sight until that one starts.
  cobro_.Terminar();
  pagina_.ciclo.PrepararParaVender();
  // Shown after the page is made ready, so that the preparation cannot wipe it. The exchange
  // empties the field, which keeps this change from appearing again after a later sale.
  pagina_.ciclo.MostrarCambioVentaPagada(std::exchange(cambioVentaPagada_, {}));
  RevisarEfectivoEnCaja();
}

void ControladorPago::Conectar(Puertos puertos) { puertos_ = std::move(puertos); }

QString ControladorPago::PuertosFaltantes() const {
  QStringList faltan;
  if (!puertos_.Impresion) faltan << QStringLiteral("impresión");
  if (!puertos_.Subida) faltan << QStringLiteral("envío");
  if (!puertos_.RevisarEfectivoEnCaja) faltan << QStringLiteral("revisión de efectivo");
  return faltan.join(QStringLiteral(", "));
}

void ControladorPago::RevisarEfectivoEnCaja() const {
  if (puertos_.RevisarEfectivoEnCaja) puertos_.RevisarEfectivoEnCaja();
}

// ------------------------------------------------------------ a stored credit sale

void ControladorPago::CargarDatosPagoCredito(int idVenta) {
  // A running job will answer into cobro_ and the panel, so neither may be switched to another
  // sale meanwhile.
  if (flujo_.etapa() == FlujoVenta::Etapa::Cobrando) return;
  try {
    const Sesion& sesion = tienda_.sesion();
    bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
    trectCatalogoDinamico& p = *panel_;
    const double saldo = AlmacenCobroBD(conexion, sesion.FormatoNumero).ObtenerSaldoVentaCredito(idVenta);
    std::optional<MonedaCobro> moneda;
    if (const std::optional<PedidoGuardado> pedido =
            LeerPedidoGuardado(conexion, idVenta, sesion.IdEmpresaActual)) {
      // The balance is owed in the sale's own currency.
      const QString clave =
          pedido->ClaveMoneda.trimmed().isEmpty() ? sesion.ClaveMonedaEmpresa : pedido->ClaveMoneda.trimmed();
      // Uses the rate stored with the order, not today's. An order with a blank currency is taken
      // to be in the company's.
      moneda =
          CobroEnCurso::MonedaDeVenta(clave, ObtenerIdMonedaPorClave(conexion, clave, sesion.IdEmpresaActual),
                                      pedido->ValorTipoCambio, sesion);
    }
    cobro_.AbrirCredito(idVenta, saldo, moneda);
    if (moneda) {
      // Stays false for the whole payment of a stored credit sale, so the payment-type handlers do
      // nothing and the type remains credit.
      panelPagoCargado_ = false;
      p.Preparar(TipoPagoVenta::Credito, false);
      p.HabilitarImpresion(false);
      GenerarComponentesFormaPago();
      p.BorrarMensaje();
      p.MostrarImporte(QStringLiteral("Saldo ") + cobro_.Moneda().Clave + QStringLiteral(" : $"),
                       QStringLiteral("Cambio ") + sesion.ClaveMonedaEmpresa + QStringLiteral(" :"),
                       FormatearNumero(cobro_.Total(), sesion.FormatoNumero));
    }
    if (!flujo_.Ocurre(Evento::AbrirPanelPago)) return;
    MostrarPanel();
    // A missing rate leaves the panel disabled with its buttons off; they come back when the rate
    // window is answered.
    if (p.isEnabled()) p.BotonesDisponibles(true);
    EnfocarImporte();
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al cargar el pago de la venta a crédito : "));
  }
}

// ------------------------------------------------------------ the snapshot

VentaPorCobrar ControladorPago::FotoVenta() const {
  const Sesion& sesion = tienda_.sesion();
  const trectCatalogoDinamico& p = *panel_;
  // The zarvo:: prefix is needed: inside the class the plain name finds this method instead of the
  // free function.
  VentaPorCobrar v = zarvo::FotoVenta(pagina_.venta(), cobro_);
  v.Observaciones = enganches_.Observaciones ? enganches_.Observaciones() : QString();
  v.IdVentaEnEspera = enganches_.IdVentaEnEspera ? enganches_.IdVentaEnEspera() : 0;
  v.Tipo = p.TipoPago();
  v.AplicarPago = p.AplicaPago();
  v.Catalogo = p.Capturado();
  v.Usuario = tienda_.UsuarioLogin();
  // Copies just the ContextoCaja part of the session, so the job holds its own values and not a
  // reference to the live session.
  v.Caja = static_cast<const ContextoCaja&>(sesion);
  v.ModoCreditoEmpresa = sesion.ModoCreditoEmpresa;
  v.InicioSesionSinConexion = sesion.InicioSesionSinConexion;
  v.SincronizarVentaAuto =
      ObtenerConfigSincVentaAuto(tienda_.almacen().DatosLumeqsysVR(), v.Usuario, sesion.IdEmpresaActual);
  v.Ahora = QDateTime::currentDateTime();
  return v;
}

// ------------------------------------------------------------ accepting

namespace {

// The worker's store, rates and credit service on a connection opened on
// the worker itself.
class PuertosBD {
 public:
  PuertosBD(const AlmacenLocal& almacen, const ContextoCaja& caja, ServicioCreditoComercial credito,
            std::function<bool()> sincronizando, std::function<void()> antesDeGuardar)
      : conexion_(almacen.AbrirConexionTrabajo()),
        caja_(caja),
        tipos_(conexion_, caja_),
        almacen_(conexion_, caja_.FormatoNumero),
        credito_(std::move(credito)) {
    // These pointers lead to members of this same object, so it must not be copied or moved; the
    // factory below therefore hands it out in a unique_ptr.
    puertos_.Almacen = &almacen_;
    puertos_.Credito = &credito_;
    puertos_.TiposCambio = &tipos_;
    puertos_.HayConexion = [] { return CheckInternet(); };
    puertos_.AvisoSinConexion = [](const QString& sinConexion) { return AvisoSinConexion(sinConexion); };
    puertos_.SincronizandoFuera = std::move(sincronizando);
    puertos_.AntesDeGuardar = std::move(antesDeGuardar);
  }
  PuertosCobro& Puertos() { return puertos_; }

 private:
  // Members are built in the order declared here: the connection and the context must precede the
  // rates and the store constructed from them.
  bd::Conexion conexion_;
  ContextoCaja caja_;
  TiposCambioBD tipos_;
  AlmacenCobroBD almacen_;
  ServicioCreditoComercial credito_;
  PuertosCobro puertos_;
};

}  // namespace

void ControladorPago::spdbtnEejcutaVentaCatalogoDinamicoClick() {
  if (!flujo_.Permite(Accion::Cobrar)) return;
  const Sesion& sesion = tienda_.sesion();
  VentaPorCobrar venta;
  try {
    // Never a sale stored without its ticket or its upload.
    if (const QString faltan = PuertosFaltantes(); !faltan.isEmpty())
      throw std::logic_error(("el cobro no tiene puertos de " + faltan).toStdString());
    // Taken before the flow enters charging, so a failure here only shows a message and leaves the
    // panel usable.
    venta = FotoVenta();
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al efectuar el pago : "));
    return;
  }
  // The job receives bare pointers to the store and the session, so both must outlive it.
  const AlmacenLocal* almacen = &tienda_.almacen();
  SesionTienda* tienda = &tienda_;
  // The panel may be gone by the time the job asks to hide its message. The QPointer then reads
  // null, and the check runs inside Sincronizar, right before use.
  QPointer<trectCatalogoDinamico> panel = panel_;
  const backoffice::soap::Credenciales credenciales{sesion.CuentaServicioWeb, sesion.UsuarioServicioWeb,
                                                    sesion.ClaveServicioWeb};
  // Made on the worker, which opens its own connection.
  auto puertos = [almacen, tienda, panel, credenciales, caja = venta.Caja, url = sesion.UrlServiciosWeb,
                  dispositivo = sesion.IdDispositivo, impresion = puertos_.Impresion,
                  subida = puertos_.Subida] {
    auto p = std::make_unique<PuertosBD>(
        *almacen, caja, ServicioCreditoComercial(url, credenciales, dispositivo),
        [tienda] { return tienda->VerificarSeEstaSincronizando(); },
        [panel] {
          Sincronizar([panel] {
            if (panel) panel->OcultarMensaje();
          });
        });
    p->Puertos().Impresion = impresion;
    p->Puertos().Subida = subida;
    return p;
  };
  // Busy: nothing in the panel can start a second payment.
  if (!flujo_.Ocurre(Evento::Cobrar)) return;
  panel_->BotonesDisponibles(false);
  PanelProgreso& progreso = ocupacion_.Progreso();
  progreso.ActivarIndicador(true);
  // A new credit sale asks the back office for the customer's days first.
  progreso.MostrarTexto(QStringLiteral("Registrando el pago…"));
  modales_.MostrarModal(&progreso);
  // The ports are created inside the job, and the temporary that owns them lives until
  // EjecutarCobro returns, so the connection stays open for the whole payment.
  ocupacion_.trabajos().Iniciar(
      this, [venta, puertos] { return EjecutarCobro(venta, puertos()->Puertos()); },
      [this](const ResultadoCobro& resultado) { AplicarResultado(resultado); },
      [this](const std::exception_ptr& error) {
        const QString texto = TextoFallo(error, QStringLiteral(" Error al efectuar el pago : "));
        EscribirLogExcepciones(texto);
        tienda_.avisos().Mostrar(texto);
        // A failed job also goes through AplicarResultado, which takes the flow out of charging
        // and closes the progress window. It carries the current balance, so the amount owed does
        // not change.
        ResultadoCobro resultado;
        resultado.SaldoPorPagar = cobro_.SaldoPorPagar();
        AplicarResultado(resultado);
      });
  EscribirLogOperaciones(QStringLiteral("Se terminó de efectuar el pago de la venta: ") +
                         pagina_.venta().Identidad().Folio);
}

void ControladorPago::AplicarResultado(const ResultadoCobro& r) {
  using Aspecto = ResultadoCobro::Aspecto;
  // The flow moves first because AspectoFinal reads its stage to decide whether to leave the
  // panel. Only Exito counts as paid; a credit sale with a balance left does not.
  flujo_.CobroTerminado(r.aspecto == Aspecto::Exito);
  trectCatalogoDinamico& p = *panel_;
  // The stored lines keep the stock they took when the screen is cleared.
  if (r.VentaEjecutada) {
    // A stored credit sale paid from the history is not the ticket on screen.
    if (cobro_.IdVentaConsultada() == 0) pagina_.venta().MarcarLineasGuardadas();
    // Remembered apart from the result's aspect: a sale can be stored and still owe money, and
    // leaving the panel must then clear the ticket instead of offering it again.
    cobro_.MarcarEjecutada();
  }
  if (!r.CuadroMensaje.isEmpty()) tienda_.avisos().Mostrar(r.CuadroMensaje);
  if (!r.LineaCredito.isEmpty())
    p.MostrarLineaCredito(r.LineaCredito);
  else
    p.OcultarLineaCredito();
  if (!r.Cambio.isEmpty()) p.MostrarCambio(r.Cambio);
  switch (r.aspecto) {
    case Aspecto::SinCambio:
      p.BotonesDisponibles(true);
      break;
    case Aspecto::BotonesDeVuelta:
      cobro_.EstablecerSaldo(r.SaldoPorPagar);
      if (!r.Mensaje.isEmpty()) p.MostrarMensaje(r.Mensaje, false);
      p.BotonesDisponibles(true);
      break;
    case Aspecto::Exito:
      cobro_.EstablecerSaldo(r.SaldoPorPagar);
      // Kept outside the panel, whose contents go when it is left moments later.
      cambioVentaPagada_ = r.Cambio;
      AspectoExito();
      break;
    case Aspecto::MasPagos:
      AspectoMasPagos(r);
      break;
  }
  AspectoFinal();
  // Sent last: for a paid sale the panel may already be closed and the page ready for the next
  // one, so receivers cannot count on finding the sale on screen.
  emit CobroTerminado();
}

void ControladorPago::AspectoExito() {
  trectCatalogoDinamico& p = *panel_;
  p.MostrarMensaje(kVentaEjecutada, true);
  // The sale on screen is done: only a new sale or the print goes on.
  pagina_.ciclo.MarcarVentaPagada();
  p.MostrarPagada();
  p.HabilitarImpresion(true);
  cobro_.MarcarPagada();
}

// A credit sale with a balance left: the balance is the amount to pay now.
void ControladorPago::AspectoMasPagos(const ResultadoCobro& r) {
  const Sesion& sesion = tienda_.sesion();
  trectCatalogoDinamico& p = *panel_;
  // Must precede the lines below, which read the new amount from cobro_. For a sale of 1000 with
  // 600 still owed, the panel goes on to ask for the 600.
  cobro_.ContinuarCredito(r.TotalVenta, r.SaldoPorPagar, r.IdVentaCredito);
  p.MostrarImporteTotal(FormatearNumero(cobro_.Total(), sesion.FormatoNumero));
  GenerarComponentesFormaPago();
  p.BotonesDisponibles(true);
  // The sale is now stored as credit, so the type is fixed and its handlers are silenced;
  // otherwise leaving the field would reset the balance.
  panelPagoCargado_ = false;
  p.FijarTipoPago();
  p.MostrarMensaje(r.Mensaje.isEmpty() ? kMasPagos : r.Mensaje, false);
  EnfocarImporte();
}

// Runs after every result, whatever its aspect, so the progress window closes after a failure as
// well.
void ControladorPago::AspectoFinal() {
  trectCatalogoDinamico& p = *panel_;
  p.SalirDisponible();
  p.MostrarPagoAutomatico(p.Catalogo().IndiceFormaPagoDefault >= 0);
  PanelProgreso& progreso = ocupacion_.Progreso();
  progreso.ActivarIndicador(false);
  modales_.OcultarModal(&progreso);
  // A paid sale leaves without another click. If a synchronization is running, the exit handler
  // returns early and the panel stays open showing the sale as paid.
  if (flujo_.etapa() == FlujoVenta::Etapa::Pagada) spdbtnCancelaEjecutaVentaCatalogoDinamicoClick();
}

}  // namespace zarvo::ui

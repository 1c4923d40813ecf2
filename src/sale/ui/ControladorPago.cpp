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
#include "payment/LNPedidos.h"
#include "payment/LNTiposCambio.h"
#include "payment/TiposCambioBD.h"
#include "payment/ui/RecValorTipoCambio.h"
#include "payment/ui/trectCatalogoDinamico.h"
#include "sale/Venta.h"
#include "sale/ui/tbitemMainPos.h"

namespace zarvo::ui {

namespace {

const QString kVentaEjecutada = QStringLiteral("Venta ejecutada correctamente");
const QString kMasPagos = QStringLiteral("Puede continuar registrando pagos a la venta");

QString Corto(double valor) { return QString::number(valor, 'f', QLocale::FloatingPointShortest); }

}  // namespace

ControladorPago::ControladorPago(tbitemMainPos& pagina, Ventana& ventana, Enganches enganches)
    : QObject(&pagina),
      pagina_(pagina),
      ventana_(ventana),
      enganches_(std::move(enganches)),
      panel_(new trectCatalogoDinamico(ventana.CapaFlotante())) {
  // The pay button's keyboard twin, beside it in the tool area.
  btnFocusEfectuarVenta_ = new QPushButton(pagina.spdbtnConfirmarVenta->parentWidget());
  btnFocusEfectuarVenta_->setObjectName(QStringLiteral("btnFocusEfectuarVenta"));
  btnFocusEfectuarVenta_->setFixedSize(0, 0);
  connect(pagina.spdbtnConfirmarVenta, &QPushButton::clicked, this,
          &ControladorPago::spdbtnConfirmarVentaClick);
  connect(btnFocusEfectuarVenta_, &QPushButton::clicked, this, [this] {
    if (pagina_.spdbtnConfirmarVenta->isEnabled()) spdbtnConfirmarVentaClick();
  });
  ventana.RegistrarTeclaAbajo(
      Qt::Key_F5,
      [this] {
        if (panel_->isVisible() || !pagina_.spdbtnAgregarProducto->isEnabled() ||
            !pagina_.spdbtnConfirmarVenta->isEnabled())
          return false;
        spdbtnConfirmarVentaClick();
        if (panel_->isVisible() && !panel_->focusWidget()) panel_->EnfocarEntrada();
        return true;
      },
      Pagina::Venta);

  trectCatalogoDinamico& p = *panel_;
  connect(p.spdbtnEejcutaVentaCatalogoDinamico, &QPushButton::clicked, this,
          &ControladorPago::spdbtnEejcutaVentaCatalogoDinamicoClick);
  connect(p.spdbtnCancelaEjecutaVentaCatalogoDinamico, &QPushButton::clicked, this,
          &ControladorPago::spdbtnCancelaEjecutaVentaCatalogoDinamicoClick);
  connect(p.spdbtnPagoAutomatico, &QPushButton::clicked, this, &ControladorPago::spdbtnPagoAutomaticoClick);
  connect(p.chbxAplicarPagoEjecutaVenta, &QCheckBox::toggled, this,
          &ControladorPago::chbxAplicarPagoEjecutaVentaChange);
  connect(p.cmbTipoPagoEjecutaVenta, &QComboBox::currentIndexChanged, this,
          &ControladorPago::cmbTipoPagoEjecutaVentaChange);
  p.cmbTipoPagoEjecutaVenta->installEventFilter(this);
  // A log-out takes the open panel with it; the ticket goes with the page's own clean-up.
  ventana.Menu().RegistrarCierreSesion({}, [this] {
    if (panel_->isHidden()) return;
    panelPagoCargado_ = false;
    ventaEjecutada_ = false;
    ventana_.OcultarModal(panel_);
    panel_->EliminarComponentesFormaPago();
  });
}

ControladorPago::~ControladorPago() = default;

bool ControladorPago::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == panel_->cmbTipoPagoEjecutaVenta && evento->type() == QEvent::FocusOut)
    cmbTipoPagoEjecutaVentaExit();
  return QObject::eventFilter(objeto, evento);
}

double ControladorPago::Cortar(double valor) const {
  return RedondearConMascara(valor, ventana_.sesion().FormatoNumero);
}

// The amounts as the grid shows them, read from the lines' numbers.
bool ControladorPago::ExisteDetalleImporteCero() const {
  for (const LineaVenta& linea : pagina_.venta().Detalle())
    if (Cortar(linea.Importe) == 0) return true;
  return false;
}

bool ControladorPago::EsVentaDescuentoTotal() const {
  const DetalleVenta& detalle = pagina_.venta().Detalle();
  if (detalle.isEmpty()) return false;
  for (const LineaVenta& linea : detalle)
    if (RedondearConMascara(linea.PorcentajeLinea(), QStringLiteral("0.00")) != 100) return false;
  return true;
}

void ControladorPago::MonedaDeLaVenta() {
  const Sesion& sesion = ventana_.sesion();
  const Venta& venta = pagina_.venta();
  // A sale without its own currency is in the company's.
  claveMonedaVenta_ =
      venta.ClaveMonedaVenta().isEmpty() ? sesion.ClaveMonedaEmpresa : venta.ClaveMonedaVenta();
  idMonedaVenta_ = venta.IdMonedaVenta() > 0 ? venta.IdMonedaVenta() : sesion.IdMonedaEmpresa;
  tipoCambioVenta_ = venta.TipoCambioVenta() > 0 ? venta.TipoCambioVenta() : 1;
}

// ------------------------------------------------------------ opening

void ControladorPago::spdbtnConfirmarVentaClick() {
  if (ventana_.VerificarSeEstaSincronizando()) return;
  try {
    const Sesion& sesion = ventana_.sesion();
    trectCatalogoDinamico& p = *panel_;
    EscribirLogOperaciones(QStringLiteral("Se abrió modal para confirmar venta en pantalla ventas"));
    bd::Conexion& conexion = ventana_.almacen().DatosLumeqsysVR();
    // A held sale is paid as stored: its order must hold what the screen shows.
    if (enganches_.VentaEnEsperaAlDia && !enganches_.VentaEnEsperaAlDia()) return;
    if (!PermiteVentaConDetalleEnCero(conexion, sesion.IdEmpresaActual) && ExisteDetalleImporteCero()) {
      ventana_.avisos().Mostrar(QStringLiteral("No es posible realizar la venta con detalles en importe 0"));
      return;
    }
    // A new sale: no stored credit sale is being paid.
    idVentaCredito_ = 0;
    idVentaConsultada_ = 0;
    ventaEjecutada_ = false;
    p.OcultarMensaje();
    p.OcultarLineaCredito();
    p.lblTotalCambioVenta->clear();
    p.deFechaPagoEfectuaVenta->setDate(QDate::currentDate());
    panelPagoCargado_ = false;
    p.cmbTipoPagoEjecutaVenta->setCurrentIndex(int(TipoPagoVenta::Seleccione));
    p.cmbTipoPagoEjecutaVenta->setEnabled(true);
    p.deFechaPagoEfectuaVenta->setEnabled(false);
    p.chbxAplicarPagoEjecutaVenta->setChecked(true);
    p.chbxAplicarPagoEjecutaVenta->setText(QStringLiteral("Si"));
    p.chbxAplicarPagoEjecutaVenta->setEnabled(false);

    ventaDescuentoTotal_ = EsVentaDescuentoTotal();
    if (ventaDescuentoTotal_) p.MostrarMensaje(QStringLiteral("Venta con descuento del 100%"), true);

    MonedaDeLaVenta();
    totalVenta_ = pagina_.venta().Totales().Total;
    totalVentaMonedaBase_ = enganches_.TiposCambio().ConvertirImporteMoneda(
        sesion.ClaveMonedaEmpresa, totalVenta_, claveMonedaVenta_, tipoCambioVenta_);
    p.cmbTipoPagoEjecutaVenta->setEnabled(!ventaDescuentoTotal_);
    p.Label24->setText(QStringLiteral("Total ") + claveMonedaVenta_ + QStringLiteral(" : $"));
    p.Label26->setText(QStringLiteral("Cambio ") + sesion.ClaveMonedaEmpresa + QStringLiteral(" :"));
    p.lblDatoImporteTotalFinalizaCompra->setText(FormatearNumero(totalVenta_, sesion.FormatoNumero));
    saldoPorPagar_ = Cortar(totalVenta_);

    p.spdbtnIrAImprimirRecibo->setEnabled(false);
    p.cmbTipoPagoEjecutaVenta->setCurrentIndex(
        int(AsignarTipoPagoPredeterminado(conexion, ventana_.UsuarioLogin())));
    panelPagoCargado_ = true;

    MostrarPanel();
    p.BotonesDisponibles(true);
    GenerarComponentesFormaPago();
    const auto tipo = TipoPagoVenta(p.cmbTipoPagoEjecutaVenta->currentIndex());
    if (tipo == TipoPagoVenta::Contado)
      EnfocarImporte();
    else
      p.cmbTipoPagoEjecutaVenta->setFocus();
    // Only the panel can be used now.
    pagina_.HabilitarBotonesVenta(false);
    ventana_.HabilitarPaginas(false);
  } catch (const std::exception& e) {
    ventana_.MostrarExcepcion(e, QStringLiteral(" Error al mostrar la ventana de pago : "));
  }
}

void ControladorPago::MostrarPanel() { ventana_.MostrarModal(panel_); }

void ControladorPago::EnfocarImporte() {
  if (QLineEdit* importe = panel_->EdicionImportePreferida()) importe->setFocus();
}

void ControladorPago::GenerarComponentesFormaPago() {
  try {
    VentaCatalogo venta;
    venta.ClaveMonedaVenta = claveMonedaVenta_;
    venta.IdMonedaVenta = idMonedaVenta_;
    venta.TipoCambioVenta = tipoCambioVenta_;
    venta.TotalVenta = totalVenta_;
    venta.TotalVentaMonedaBase = totalVentaMonedaBase_;
    const CatalogoFormasPago catalogo = GenerarCatalogoFormasPago(
        ventana_.almacen().DatosLumeqsysVR(), enganches_.TiposCambio(), ventana_.UsuarioLogin(), venta);
    panel_->GenerarComponentes(catalogo, ventaDescuentoTotal_);
    if (panel_->isEnabled()) panel_->MostrarPagoAutomatico(catalogo.IndiceFormaPagoDefault >= 0);
    panel_->VertCatalogoDinamico->setEnabled(panel_->chbxAplicarPagoEjecutaVenta->isChecked());
    if (!catalogo.ClaveSinTipoCambio.isEmpty()) PedirTipoCambioPago(catalogo.ClaveSinTipoCambio);
  } catch (const std::exception& e) {
    ventana_.MostrarExcepcion(e, QStringLiteral(" Error generar componentes forma pago : "));
  }
}

// A form's currency has no rate of today: the panel waits while the
// cashier types one, then shows its rows again; a cancel leaves the panel.
void ControladorPago::PedirTipoCambioPago(const QString& clave) {
  trectCatalogoDinamico& p = *panel_;
  p.setEnabled(false);
  p.BotonesDisponibles(false);
  enganches_.VentanaTipoCambio().Pedir(
      QStringLiteral("Pago"), clave,
      [this](const TResultadoTipoCambio&) {
        trectCatalogoDinamico& p = *panel_;
        p.setEnabled(true);
        p.BotonesDisponibles(true);
        ventana_.HabilitarPaginas(false);
        GenerarComponentesFormaPago();
        const QString tipo = p.cmbTipoPagoEjecutaVenta->currentText();
        if (tipo == kTipoPagoCredito || tipo.contains(QStringLiteral("Seleccione")))
          p.cmbTipoPagoEjecutaVenta->setFocus();
        else
          EnfocarImporte();
      },
      [this] {
        panel_->setEnabled(true);
        panel_->BotonesDisponibles(true);
        spdbtnCancelaEjecutaVentaCatalogoDinamicoClick();
      });
}

// ------------------------------------------------------------ panel handlers

void ControladorPago::chbxAplicarPagoEjecutaVentaChange() {
  trectCatalogoDinamico& p = *panel_;
  if (p.chbxAplicarPagoEjecutaVenta->isChecked()) {
    saldoPorPagar_ = Cortar(totalVenta_);
    p.chbxAplicarPagoEjecutaVenta->setText(QStringLiteral("Si"));
    p.VertCatalogoDinamico->setEnabled(true);
  } else {
    // No payment now: nothing typed stays.
    p.chbxAplicarPagoEjecutaVenta->setText(QStringLiteral("No"));
    if (p.isVisible()) GenerarComponentesFormaPago();
    saldoPorPagar_ = 0;
    p.VertCatalogoDinamico->setEnabled(false);
  }
}

void ControladorPago::cmbTipoPagoEjecutaVentaChange() {
  if (!panelPagoCargado_) return;
  trectCatalogoDinamico& p = *panel_;
  if (p.cmbTipoPagoEjecutaVenta->currentIndex() != int(TipoPagoVenta::Credito)) {
    p.chbxAplicarPagoEjecutaVenta->setChecked(true);
    p.chbxAplicarPagoEjecutaVenta->setEnabled(false);
    p.deFechaPagoEfectuaVenta->setEnabled(false);
    p.VertCatalogoDinamico->setEnabled(true);
    EnfocarImporte();
  } else {
    p.chbxAplicarPagoEjecutaVenta->setEnabled(true);
    p.deFechaPagoEfectuaVenta->setEnabled(true);
    if (!p.chbxAplicarPagoEjecutaVenta->isChecked()) p.VertCatalogoDinamico->setEnabled(false);
  }
}

void ControladorPago::cmbTipoPagoEjecutaVentaExit() {
  if (!panelPagoCargado_ || !panel_->isVisible()) return;
  trectCatalogoDinamico& p = *panel_;
  EscribirLogOperaciones(QStringLiteral("Se cambió tipo pago en pantalla de ventas para venta : ") +
                         pagina_.lblFolioVenta->text());
  saldoPorPagar_ = Cortar(totalVenta_);
  if (p.cmbTipoPagoEjecutaVenta->currentIndex() != int(TipoPagoVenta::Credito)) {
    p.chbxAplicarPagoEjecutaVenta->setChecked(true);
    p.chbxAplicarPagoEjecutaVenta->setEnabled(false);
    p.deFechaPagoEfectuaVenta->setEnabled(false);
  } else {
    p.chbxAplicarPagoEjecutaVenta->setEnabled(true);
    p.deFechaPagoEfectuaVenta->setEnabled(true);
    if (!p.chbxAplicarPagoEjecutaVenta->isChecked()) p.VertCatalogoDinamico->setEnabled(false);
  }
}

void ControladorPago::spdbtnPagoAutomaticoClick() {
  const Sesion& sesion = ventana_.sesion();
  trectCatalogoDinamico& p = *panel_;
  const int indice = p.Catalogo().IndiceFormaPagoDefault;
  QLineEdit* importe = p.EdicionImporte(indice);
  if (!importe || cobrando_) return;
  importe->setFocus();
  double monto = Cortar(totalVenta_);
  const QString clave = p.Catalogo().Formas[indice].ClaveMoneda;
  if (!(clave == sesion.ClaveMonedaEmpresa && clave == claveMonedaVenta_))
    monto =
        enganches_.TiposCambio().ConvertirImporteMoneda(clave, monto, claveMonedaVenta_, tipoCambioVenta_);
  importe->setText(Corto(Cortar(monto)));
  spdbtnEejcutaVentaCatalogoDinamicoClick();
}

// ------------------------------------------------------------ leaving

void ControladorPago::spdbtnCancelaEjecutaVentaCatalogoDinamicoClick() {
  if (ventana_.VerificarSeEstaSincronizando()) return;
  panelPagoCargado_ = false;
  EscribirLogOperaciones(QStringLiteral("Se cerró modal efectuar ventas en pantalla de ventas"));
  ventana_.HabilitarPaginas(!AvisoPendientesAbierto || !AvisoPendientesAbierto());
  pagina_.HabilitarBotonesVenta(true);
  ventana_.OcultarModal(panel_);
  panel_->EliminarComponentesFormaPago();
  if (!ventaEjecutada_) {
    pagina_.EnfocarEntrada();
    return;
  }
  // The paid sale leaves the screen for the next one.
  ventaEjecutada_ = false;
  pagina_.PrepararParaVender();
  if (RevisarEfectivoEnCaja) RevisarEfectivoEnCaja();
}

// ------------------------------------------------------------ a stored credit sale

void ControladorPago::CargarDatosPagoCredito(int idVenta) {
  if (cobrando_) return;
  try {
    const Sesion& sesion = ventana_.sesion();
    bd::Conexion& conexion = ventana_.almacen().DatosLumeqsysVR();
    trectCatalogoDinamico& p = *panel_;
    idVentaConsultada_ = idVentaCredito_ = idVenta;
    ventaEjecutada_ = false;
    ventaDescuentoTotal_ = false;
    totalVenta_ = AlmacenCobroBD(conexion, sesion.FormatoNumero).ObtenerSaldoVentaCredito(idVenta);
    if (const std::optional<PedidoGuardado> pedido =
            LeerPedidoGuardado(conexion, idVenta, sesion.IdEmpresaActual)) {
      // The balance is owed in the sale's own currency.
      const QString clave = pedido->ClaveMoneda.trimmed();
      claveMonedaVenta_ = clave.isEmpty() ? sesion.ClaveMonedaEmpresa : clave;
      const int id = ObtenerIdMonedaPorClave(conexion, claveMonedaVenta_, sesion.IdEmpresaActual);
      idMonedaVenta_ = id > 0 ? id : sesion.IdMonedaEmpresa;
      const double tipoCambio = pedido->ValorTipoCambio;
      tipoCambioVenta_ = tipoCambio > 0 ? tipoCambio : 1;

      p.OcultarMensaje();
      p.OcultarLineaCredito();
      p.lblTotalCambioVenta->clear();
      p.deFechaPagoEfectuaVenta->setDate(QDate::currentDate());
      panelPagoCargado_ = false;
      p.cmbTipoPagoEjecutaVenta->setCurrentIndex(int(TipoPagoVenta::Credito));
      p.cmbTipoPagoEjecutaVenta->setEnabled(false);
      p.deFechaPagoEfectuaVenta->setEnabled(false);
      p.chbxAplicarPagoEjecutaVenta->setChecked(true);
      p.chbxAplicarPagoEjecutaVenta->setText(QStringLiteral("Si"));
      p.chbxAplicarPagoEjecutaVenta->setEnabled(false);
      totalVentaMonedaBase_ = enganches_.TiposCambio().ConvertirImporteMoneda(
          sesion.ClaveMonedaEmpresa, totalVenta_, claveMonedaVenta_, tipoCambioVenta_);
      p.spdbtnIrAImprimirRecibo->setEnabled(false);
      GenerarComponentesFormaPago();
      p.lblInformacionVentanaEjecutaVenta->clear();
      p.Label24->setText(QStringLiteral("Saldo ") + claveMonedaVenta_ + QStringLiteral(" : $"));
      p.Label26->setText(QStringLiteral("Cambio ") + sesion.ClaveMonedaEmpresa + QStringLiteral(" :"));
      p.lblDatoImporteTotalFinalizaCompra->setText(FormatearNumero(totalVenta_, sesion.FormatoNumero));
      saldoPorPagar_ = Cortar(totalVenta_);
    }
    MostrarPanel();
    if (p.isEnabled()) p.BotonesDisponibles(true);
    pagina_.HabilitarBotonesVenta(false);
    ventana_.HabilitarPaginas(false);
    EnfocarImporte();
  } catch (const std::exception& e) {
    ventana_.MostrarExcepcion(e, QStringLiteral(" Error al cargar el pago de la venta a crédito : "));
  }
}

// ------------------------------------------------------------ the snapshot

VentaPorCobrar ControladorPago::FotoVenta() const {
  const Sesion& sesion = ventana_.sesion();
  const Venta& venta = pagina_.venta();
  const trectCatalogoDinamico& p = *panel_;
  VentaPorCobrar v;
  v.Lineas = venta.DetallePedido();
  const TotalesVenta totales = venta.Totales();
  for (const ImpuestoVenta& impuesto : totales.Desglose)
    v.Impuestos << TImpuestoDetalle{impuesto.Etiqueta, Cortar(impuesto.Importe)};
  v.TotalVenta = totalVenta_;
  v.DescuentoTotal = totales.DescuentoTotal;
  v.PorcDescuentoGlobal = venta.PorcDescuentoGlobalVenta();
  v.VentaDescuentoTotal = ventaDescuentoTotal_;
  v.IdCliente = venta.Cliente().IdCliente;
  v.Cliente = pagina_.edtClienteSeleccionado->text();
  v.IdVendedor = pagina_.IdVendedorVenta();
  v.ClaveMonedaVenta = claveMonedaVenta_;
  v.TipoCambioVenta = tipoCambioVenta_;
  v.Serie = pagina_.lblSerieVentaValor->text();
  v.Folio = pagina_.lblFolioVenta->text();
  v.Observaciones = enganches_.Observaciones ? enganches_.Observaciones() : QString();
  v.IdVentaCredito = idVentaCredito_;
  v.IdVentaEnEspera = enganches_.IdVentaEnEspera ? enganches_.IdVentaEnEspera() : 0;
  v.IdVentaConsultada = idVentaConsultada_;
  v.Tipo = TipoPagoVenta(p.cmbTipoPagoEjecutaVenta->currentIndex());
  v.AplicarPago = p.chbxAplicarPagoEjecutaVenta->isChecked();
  v.Catalogo = p.Capturado();
  v.SaldoPorPagar = saldoPorPagar_;
  v.Usuario = ventana_.UsuarioLogin();
  v.Caja = static_cast<const ContextoCaja&>(sesion);
  v.ModoCreditoEmpresa = sesion.ModoCreditoEmpresa;
  v.InicioSesionSinConexion = sesion.InicioSesionSinConexion;
  v.SincronizarVentaAuto =
      ObtenerConfigSincVentaAuto(ventana_.almacen().DatosLumeqsysVR(), v.Usuario, sesion.IdEmpresaActual);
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
    puertos_.Almacen = &almacen_;
    puertos_.Credito = &credito_;
    puertos_.TiposCambio = &tipos_;
    puertos_.HayConexion = [] { return CheckInternet(); };
    puertos_.SincronizandoFuera = std::move(sincronizando);
    puertos_.AntesDeGuardar = std::move(antesDeGuardar);
  }
  PuertosCobro& Puertos() { return puertos_; }

 private:
  bd::Conexion conexion_;
  ContextoCaja caja_;
  TiposCambioBD tipos_;
  AlmacenCobroBD almacen_;
  ServicioCreditoComercial credito_;
  PuertosCobro puertos_;
};

}  // namespace

void ControladorPago::spdbtnEejcutaVentaCatalogoDinamicoClick() {
  if (cobrando_ || !panel_->isVisible()) return;
  const Sesion& sesion = ventana_.sesion();
  VentaPorCobrar venta;
  try {
    venta = FotoVenta();
  } catch (const std::exception& e) {
    ventana_.MostrarExcepcion(e, QStringLiteral(" Error al efectuar el pago : "));
    return;
  }
  const AlmacenLocal* almacen = &ventana_.almacen();
  Ventana* ventana = &ventana_;
  QPointer<trectCatalogoDinamico> panel = panel_;
  const backoffice::soap::Credenciales credenciales{sesion.CuentaServicioWeb, sesion.UsuarioServicioWeb,
                                                    sesion.ClaveServicioWeb};
  // Made on the worker, which opens its own connection.
  auto puertos = [almacen, ventana, panel, credenciales, caja = venta.Caja, url = sesion.UrlServiciosWeb,
                  dispositivo = sesion.IdDispositivo, impresion = Impresion, subida = Subida] {
    auto p = std::make_unique<PuertosBD>(
        *almacen, caja, ServicioCreditoComercial(url, credenciales, dispositivo),
        [ventana] { return ventana->VerificarSeEstaSincronizando(); },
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
  cobrando_ = true;
  panel_->BotonesDisponibles(false);
  PanelProgreso& progreso = ventana_.Progreso();
  progreso.ActivarIndicador(true);
  ventana_.MostrarModal(&progreso);
  ventana_.trabajos().Iniciar(
      this, [venta, puertos] { return EjecutarCobro(venta, puertos()->Puertos()); },
      [this](const ResultadoCobro& resultado) { AplicarResultado(resultado); },
      [this](const std::exception_ptr& error) {
        const QString texto = TextoFallo(error, QStringLiteral(" Error al efectuar el pago : "));
        EscribirLogExcepciones(texto);
        ventana_.avisos().Mostrar(texto);
        ResultadoCobro resultado;
        resultado.SaldoPorPagar = saldoPorPagar_;
        AplicarResultado(resultado);
      });
  EscribirLogOperaciones(QStringLiteral("Se terminó de efectuar el pago de la venta: ") +
                         pagina_.lblFolioVenta->text());
}

void ControladorPago::AplicarResultado(const ResultadoCobro& r) {
  using Aspecto = ResultadoCobro::Aspecto;
  cobrando_ = false;
  trectCatalogoDinamico& p = *panel_;
  // The stored lines keep the stock they took when the screen is cleared.
  if (r.VentaEjecutada) {
    // A stored credit sale paid from the history is not the ticket on screen.
    if (idVentaConsultada_ == 0) pagina_.venta().MarcarLineasGuardadas();
    ventaEjecutada_ = true;
  }
  if (!r.CuadroMensaje.isEmpty()) ventana_.avisos().Mostrar(r.CuadroMensaje);
  if (!r.LineaCredito.isEmpty())
    p.MostrarLineaCredito(r.LineaCredito);
  else
    p.OcultarLineaCredito();
  if (!r.Cambio.isEmpty()) p.lblTotalCambioVenta->setText(r.Cambio);
  switch (r.aspecto) {
    case Aspecto::SinCambio:
      p.BotonesDisponibles(true);
      break;
    case Aspecto::BotonesDeVuelta:
      saldoPorPagar_ = r.SaldoPorPagar;
      if (!r.Mensaje.isEmpty()) p.MostrarMensaje(r.Mensaje, false);
      p.BotonesDisponibles(true);
      break;
    case Aspecto::Exito:
      saldoPorPagar_ = r.SaldoPorPagar;
      AspectoExito();
      break;
    case Aspecto::MasPagos:
      AspectoMasPagos(r);
      break;
  }
  AspectoFinal();
  emit CobroTerminado();
}

void ControladorPago::AspectoExito() {
  trectCatalogoDinamico& p = *panel_;
  p.MostrarMensaje(kVentaEjecutada, true);
  // The sale on screen is done: only a new sale or the print goes on.
  pagina_.spdbtnNuevaVenta->setEnabled(true);
  p.spdbtnEejcutaVentaCatalogoDinamico->setEnabled(false);
  p.spdbtnEejcutaVentaCatalogoDinamico->parentWidget()->hide();
  p.lblEjecutaVentaCatalogoDinamico->show();
  pagina_.spdbtnEliminarRegGridVentas->setEnabled(false);
  pagina_.spdbtnAgregarProducto->setEnabled(false);
  pagina_.spdbtnConfirmarVenta->setEnabled(false);
  pagina_.spdbtnModoGerente->setEnabled(false);
  pagina_.edtCodigoEscaner->setEnabled(false);
  p.spdbtnIrAImprimirRecibo->setEnabled(true);
  ventaEjecutada_ = true;
  idVentaCredito_ = 0;
}

// A credit sale with a balance left: the balance is the amount to pay now.
void ControladorPago::AspectoMasPagos(const ResultadoCobro& r) {
  const Sesion& sesion = ventana_.sesion();
  trectCatalogoDinamico& p = *panel_;
  totalVenta_ = r.TotalVenta;
  saldoPorPagar_ = r.SaldoPorPagar;
  idVentaCredito_ = r.IdVentaCredito;
  totalVentaMonedaBase_ = enganches_.TiposCambio().ConvertirImporteMoneda(
      sesion.ClaveMonedaEmpresa, totalVenta_, claveMonedaVenta_, tipoCambioVenta_);
  p.lblDatoImporteTotalFinalizaCompra->setText(FormatearNumero(totalVenta_, sesion.FormatoNumero));
  GenerarComponentesFormaPago();
  p.BotonesDisponibles(true);
  panelPagoCargado_ = false;
  p.cmbTipoPagoEjecutaVenta->setEnabled(false);
  p.chbxAplicarPagoEjecutaVenta->setEnabled(false);
  p.deFechaPagoEfectuaVenta->setEnabled(false);
  p.MostrarMensaje(r.Mensaje.isEmpty() ? kMasPagos : r.Mensaje, false);
  EnfocarImporte();
}

void ControladorPago::AspectoFinal() {
  trectCatalogoDinamico& p = *panel_;
  p.spdbtnCancelaEjecutaVentaCatalogoDinamico->parentWidget()->show();
  p.lblCancelaEjecutaVentaCatalogoDinamico->hide();
  p.MostrarPagoAutomatico(p.Catalogo().IndiceFormaPagoDefault >= 0);
  PanelProgreso& progreso = ventana_.Progreso();
  progreso.ActivarIndicador(false);
  ventana_.OcultarModal(&progreso);
  if (!p.lytMensajeGeneralEjecutaVenta->isHidden() &&
      p.lblInformacionVentanaEjecutaVenta->text().contains(kVentaEjecutada))
    spdbtnCancelaEjecutaVentaCatalogoDinamicoClick();
}

}  // namespace zarvo::ui

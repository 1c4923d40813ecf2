/*
 * Runs the modal that puts cash into the register or takes it out, and that opens the register
 * with a first deposit when there is no shift. LeerEfectivoEnCaja refreshes the session and
 * efectivo_, and AbrirManejoEfectivo lays out the form from them, so the reading has to come
 * first. Accept validates the form and, if required, the manager's key; Registrar then stores the
 * movement, makes its ticket and closes. cubre_ records that the sale flow was told of the modal,
 * and Soltar gives that back once, however the modal goes away.
 */
#include "register/ui/efectivo/recDepositos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <optional>
#include <utility>

#include "core/Avisos.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/modules/LNUsuariosGerente.h"
#include "core/store/AlmacenLocal.h"
#include "core/store/BaseDatos.h"
#include "core/ui/CadenaFoco.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/Nombrado.h"
#include "core/ui/UnidadEstilos.h"
#include "core/ui/Ventana.h"
#include "payment/LNMonedas.h"
#include "payment/LNTiposCambio.h"
#include "payment/ui/RecValorTipoCambio.h"
#include "register/LNSkims.h"
#include "register/LNTurnos.h"
#include "register/MovimientoEfectivo.h"
#include "register/TicketDepositoRetiro.h"
#include "sale/FlujoVenta.h"
#include "sale/ui/ControladorPago.h"

namespace zarvo::ui {
namespace {

const QString kTituloAbrirCaja = QStringLiteral("Abrir Caja");
const QString kTituloManejoEfectivo = QStringLiteral("Manejo de Efectivo");
const QString kSinTipoCambio = QStringLiteral("No se encontró un tipo cambio para la moneda seleccionada.");
const QString kSinConceptosDeposito = QStringLiteral(
    "No hay conceptos de depósito para la empresa; sincronice el catálogo o avise al administrador.");

}  // namespace

recDepositos::recDepositos(PuertosPaginaVenta puertos, TiposCambioPagina tiposCambio,
                           Servicios<SesionTienda, Modales, Registros> ventana, Imprimir imprimir)
    : QFrame(ventana.De<Modales>().CapaFlotante()),
      puertos_(puertos),
      tiposCambio_(std::move(tiposCambio)),
      tienda_(ventana),
      modales_(ventana),
      registros_(ventana),
      imprimir_(std::move(imprimir)) {
  setObjectName(QStringLiteral("recDepositos"));
  // Comes before the registrations below, because their callbacks use the widgets created here.
  Construir();
  hide();
  modales_.RegistrarModalFlotante(this);
  registros_.RegistrarInicioTrabajo([this](const ResultadoInicioSesion& inicio) {
    if (inicio.Pantalla == PantallaInicial::Venta) RevisarEfectivoEnCaja();
  });
  // The callbacks set the form without a manager list, empty the list, or show it filled. The list
  // row adds 60 to both heights: 360 to 420 for the form, 60 to 120 for the section. Whether that
  // row is hidden also decides later if a manager must be chosen, as accept and ClaveCorrecta read
  // it.
  registros_.Gerente().RegistrarListaGerentes(kListaGerentesDeposito,
                                              {[this] {
                                                 recDatosDepositos_->setFixedHeight(360);
                                                 layGerenteDeposito->setFixedHeight(60);
                                                 laycbGerenteDeposito->hide();
                                               },
                                               [this] {
                                                 cbGerenteDeposito->clear();
                                                 cbGerenteDeposito->setCurrentIndex(-1);
                                               },
                                               [this](const QStringList& usuarios) {
                                                 cbGerenteDeposito->addItems(usuarios);
                                                 cbGerenteDeposito->setCurrentIndex(-1);
                                                 recDatosDepositos_->setFixedHeight(420);
                                                 layGerenteDeposito->setFixedHeight(120);
                                                 laycbGerenteDeposito->show();
                                               }});
  // The log-out leaves nothing typed in the modal for the next user.
  registros_.Menu().RegistrarCierreSesion({}, [this] {
    cbConcepto->setCurrentIndex(-1);
    edtImporteDeposito->clear();
    cbGerenteDeposito->clear();
    edtClaveGerenteDeposito->clear();
  });
}

void recDepositos::Construir() {
  EstiloRellenoNegro(this);
  auto* fondo = new QVBoxLayout(this);
  recDatosDepositos_ = Nombrado(new QFrame(this), "recDatosDepositos");
  EstiloRectanguloBlanco(recDatosDepositos_);
  recDatosDepositos_->setFixedWidth(460);
  fondo->addWidget(recDatosDepositos_, 0, Qt::AlignCenter);
  auto* columna = new QVBoxLayout(recDatosDepositos_);

  lblTituloDeposito = Nombrado(new QLabel(recDatosDepositos_), "lblTituloDeposito");
  lblTituloDeposito->setAlignment(Qt::AlignCenter);
  lblTituloDeposito->setFixedHeight(40);
  columna->addWidget(lblTituloDeposito);

  auto* tipos = new QHBoxLayout;
  chbxRetiro = Nombrado(new QCheckBox(QStringLiteral("Retiro"), recDatosDepositos_), "chbxRetiro");
  chbxDeposito = Nombrado(new QCheckBox(QStringLiteral("Depósito"), recDatosDepositos_), "chbxDeposito");
  tipos->addWidget(chbxRetiro);
  tipos->addWidget(chbxDeposito);
  columna->addLayout(tipos);
  lblMensajeMaximoCaja = Nombrado(new QLabel(recDatosDepositos_), "lblMensajeMaximoCaja");
  lblMensajeMaximoCaja->setWordWrap(true);
  lblMensajeMaximoCaja->hide();
  columna->addWidget(lblMensajeMaximoCaja);

  auto* formulario = new QFormLayout;
  cbConcepto = Nombrado(new QComboBox(recDatosDepositos_), "cbConcepto");
  formulario->addRow(QStringLiteral("Concepto:*"), cbConcepto);
  auto* importe = new QHBoxLayout;
  edtImporteDeposito = Nombrado(new QLineEdit(recDatosDepositos_), "edtImporteDeposito");
  edtImporteDeposito->setAlignment(Qt::AlignRight);
  // Digits and points only; a text with two points is refused at accept.
  edtImporteDeposito->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edtImporteDeposito));
  EstiloFondoControl(edtImporteDeposito);
  cbMonedaDepositos = Nombrado(new QComboBox(recDatosDepositos_), "cbMonedaDepositos");
  // A currency's key whole, beside an amount that takes the rest of the row.
  cbMonedaDepositos->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  cbMonedaDepositos->setMinimumContentsLength(6);
  importe->addWidget(edtImporteDeposito);
  importe->addWidget(cbMonedaDepositos);
  formulario->addRow(QStringLiteral("Importe:*"), importe);
  columna->addLayout(formulario);

  layGerenteDeposito = Nombrado(new QWidget(recDatosDepositos_), "layGerenteDeposito");
  auto* gerente = new QFormLayout(layGerenteDeposito);
  laycbGerenteDeposito = Nombrado(new QWidget(layGerenteDeposito), "laycbGerenteDeposito");
  auto* filaGerente = new QHBoxLayout(laycbGerenteDeposito);
  filaGerente->setContentsMargins(0, 0, 0, 0);
  filaGerente->addWidget(new QLabel(QStringLiteral("Gerente:*"), laycbGerenteDeposito));
  cbGerenteDeposito = Nombrado(new QComboBox(laycbGerenteDeposito), "cbGerenteDeposito");
  filaGerente->addWidget(cbGerenteDeposito);
  gerente->addRow(laycbGerenteDeposito);
  edtClaveGerenteDeposito = Nombrado(new QLineEdit(layGerenteDeposito), "edtClaveGerenteDeposito");
  edtClaveGerenteDeposito->setEchoMode(QLineEdit::Password);
  EstiloFondoControl(edtClaveGerenteDeposito);
  gerente->addRow(QStringLiteral("Clave:*"), edtClaveGerenteDeposito);
  laycbGerenteDeposito->hide();
  layGerenteDeposito->hide();
  columna->addWidget(layGerenteDeposito);

  lblErrorDeposito = Nombrado(new QLabel(recDatosDepositos_), "lblErrorDeposito");
  lblErrorDeposito->setAlignment(Qt::AlignCenter);
  EstiloTextoRojo(lblErrorDeposito);
  lblErrorDeposito->hide();
  columna->addWidget(lblErrorDeposito);

  auto* botones = new QHBoxLayout;
  // Button and wrapper are shown or hidden together through the wrapper, which is what
  // AbrirManejoEfectivo does with Cancel and Menu.
  layAceptarDeposito = Nombrado(new QWidget(recDatosDepositos_), "layAceptarDeposito");
  (new QHBoxLayout(layAceptarDeposito))->setContentsMargins(0, 0, 0, 0);
  spdbtnAceptarDeposito =
      Nombrado(new QPushButton(QStringLiteral("&Aceptar"), layAceptarDeposito), "spdbtnAceptarDeposito");
  layAceptarDeposito->layout()->addWidget(spdbtnAceptarDeposito);
  layCancelarDeposito = Nombrado(new QWidget(recDatosDepositos_), "layCancelarDeposito");
  (new QHBoxLayout(layCancelarDeposito))->setContentsMargins(0, 0, 0, 0);
  spdbtnCancelarDeposito =
      Nombrado(new QPushButton(QStringLiteral("&Cancelar"), layCancelarDeposito), "spdbtnCancelarDeposito");
  layCancelarDeposito->layout()->addWidget(spdbtnCancelarDeposito);
  // "Abrir Caja" without deposit concepts: the side menu is the way out.
  layMenuDeposito = Nombrado(new QWidget(recDatosDepositos_), "layMenuDeposito");
  (new QHBoxLayout(layMenuDeposito))->setContentsMargins(0, 0, 0, 0);
  spdbtnMenuDeposito =
      Nombrado(new QPushButton(QStringLiteral("&Menú"), layMenuDeposito), "spdbtnMenuDeposito");
  layMenuDeposito->layout()->addWidget(spdbtnMenuDeposito);
  layMenuDeposito->hide();
  EstiloBotonAzul(spdbtnAceptarDeposito);
  EstiloBotonRojo(spdbtnCancelarDeposito);
  EstiloBotonAzul(spdbtnMenuDeposito);
  botones->addWidget(layMenuDeposito);
  botones->addWidget(layAceptarDeposito);
  botones->addWidget(layCancelarDeposito);
  columna->addLayout(botones);
  // The last stop of the tab chain sends the focus back to the form, so Tab
  // never reaches the blocked page behind. Hidden controls take no focus,
  // so it has no size instead.
  edtFocusModalDepositos = Nombrado(new QLineEdit(recDatosDepositos_), "edtFocusModalDepositos");
  edtFocusModalDepositos->setFixedSize(0, 0);
  edtFocusModalDepositos->installEventFilter(this);
  columna->addWidget(edtFocusModalDepositos);

  // Reacts to ticking alone. Unticking is done by TipoElegido on the other box, and loading
  // concepts for it would replace the list of the type just chosen.
  connect(chbxRetiro, &QCheckBox::toggled, this, [this](bool marcado) {
    if (marcado) TipoElegido(chbxRetiro, chbxDeposito, kSkimRetiro);
  });
  connect(chbxDeposito, &QCheckBox::toggled, this, [this](bool marcado) {
    if (marcado) TipoElegido(chbxDeposito, chbxRetiro, kSkimDeposito);
  });
  // activated comes from a choice by the user, not from setCurrentIndex. Filling the list in
  // AbrirManejoEfectivo thus never asks for an exchange rate.
  connect(cbMonedaDepositos, &QComboBox::activated, this, &recDepositos::cbMonedaDepositosChange);
  connect(spdbtnAceptarDeposito, &QPushButton::clicked, this, &recDepositos::spdbtnAceptarDepositoClick);
  connect(edtImporteDeposito, &QLineEdit::returnPressed, this, &recDepositos::spdbtnAceptarDepositoClick);
  connect(spdbtnCancelarDeposito, &QPushButton::clicked, this, &recDepositos::spdbtnCancelarDepositoClick);
  connect(spdbtnMenuDeposito, &QPushButton::clicked, this, &recDepositos::spdbtnMenuDepositoClick);

  // Tab and Shift+Tab stay inside the modal; Enter on a type box ticks it,
  // Enter on a button clicks it.
  (new CadenaFoco(this))
      ->Control(chbxRetiro, [this] { chbxRetiro->setChecked(true); })
      .Control(chbxDeposito, [this] { chbxDeposito->setChecked(true); })
      .Control(cbConcepto)
      .Control(edtImporteDeposito)
      .Control(cbMonedaDepositos)
      .Control(cbGerenteDeposito)
      .Control(edtClaveGerenteDeposito)
      .Boton(spdbtnMenuDeposito)
      .Boton(spdbtnAceptarDeposito)
      .Boton(spdbtnCancelarDeposito, nullptr, CadenaFoco::Color::Rosa)
      .Inicio([this] { return DestinoFocoInicial(); });
}

// The title text doubles as the mode of the form, so both must keep using the same constant. With
// a shift open, focus starts at the concept; without one, at a type box if one can take it, and
// otherwise at the concept too.
QWidget* recDepositos::DestinoFocoInicial() const {
  if (lblTituloDeposito->text() != kTituloAbrirCaja) return cbConcepto;
  if (chbxRetiro->isEnabled()) return chbxRetiro;
  // A disabled box takes no focus.
  if (!chbxDeposito->isHidden() && chbxDeposito->isEnabled()) return chbxDeposito;
  return cbConcepto;
}

// ------------------------------------------------------------ the check

void recDepositos::LeerEfectivoEnCaja() {
  Sesion& s = tienda_.sesion();
  bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
  // A shift that cannot be read throws: never taken for "no shift".
  ExisteTurnoAbierto(conexion, s);
  // The cash is read for the shift held in the session, hence after the shift check. The result
  // stays in efectivo_: its limit flag shapes the form in AbrirManejoEfectivo, and its Cajon is
  // what accept validates the amount against.
  efectivo_ = ValidarImporteMaximoEnCaja(conexion, s.IdEmpresaActual, s.CajaActual.IdCaja,
                                         s.CajaActual.IdAlmacen, s.TurnoActual.IdTurno, QDate::currentDate());
  s.EfectivoEnCaja = efectivo_.EfectivoEnCaja;
}

// The automatic check, run on entering the sale screen after log-in and after each stored
// movement. It opens the modal just when the cash is over the limit or there is no shift;
// otherwise the seller is not interrupted.
void recDepositos::RevisarEfectivoEnCaja() {
  const Sesion& s = tienda_.sesion();
  // Without a register there is no shift to open.
  if (s.CajaActual.IdCaja <= 0) return;
  try {
    LeerEfectivoEnCaja();
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al validar el efectivo en caja : "));
    return;
  }
  if (efectivo_.ExcedeImporteMaximoEnCaja || s.TurnoActual.IdTurno <= 0) AbrirManejoEfectivo();
}

// The manual way in: unlike RevisarEfectivoEnCaja, it opens the form whatever the cash reading
// says. The flow is asked first, so nothing is read from the database when a modal may not open;
// AbrirManejoEfectivo later reports the actual event.
void recDepositos::spdbtnDepositoRetiroClick() {
  const Sesion& s = tienda_.sesion();
  if (s.CajaActual.IdCaja <= 0 || !puertos_.flujo.Permite(FlujoVenta::Accion::AbrirModal)) return;
  try {
    LeerEfectivoEnCaja();
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al validar el efectivo en caja : "));
    return;
  }
  AbrirManejoEfectivo();
}

// ------------------------------------------------------------ the form

void recDepositos::AbrirManejoEfectivo() {
  // Over the upload's prompt or a payment under way nothing opens; open
  // already, it is only filled again.
  if (!cubre_) {
    // Marked first: the flow blocks the pages as it answers.
    cubre_ = true;
    // On refusal the mark is taken back. Left set, a later Soltar would close a modal that the
    // flow never accepted.
    if (!puertos_.flujo.Ocurre(FlujoVenta::Evento::AbrirModal)) {
      cubre_ = false;
      return;
    }
  }
  registrando_ = false;
  spdbtnAceptarDeposito->setEnabled(true);
  const Sesion& s = tienda_.sesion();
  bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
  const bool sinTurno = s.TurnoActual.IdTurno <= 0;
  // Three forms follow from these two flags. Without a shift: deposit only, and no Cancel. Over
  // the limit: withdrawal only, with the deposit box hidden. Otherwise: withdrawal ticked, and
  // deposit free to be chosen. The limit is ignored without a shift, because the opening deposit
  // must come first.
  const bool excede = !sinTurno && efectivo_.ExcedeImporteMaximoEnCaja;
  QString mensaje;
  try {
    const AMoneda monedas = ObtenerMonedasPorIdEmpresa(conexion, s.IdEmpresaActual);
    if (!monedas.isEmpty()) {
      cbMonedaDepositos->clear();
      int elegida = 0;
      for (const TMoneda& m : monedas) {
        // The count before adding is the index the item is about to get. If the company's currency
        // is third, count() is 2 and index 2 is selected; if it is not in the list, the first
        // entry stays selected.
        if (m.IdMoneda == s.IdMonedaEmpresa) elegida = cbMonedaDepositos->count();
        cbMonedaDepositos->addItem(m.Clave);
      }
      cbMonedaDepositos->setCurrentIndex(elegida);
    }
    // Read inside the try, so a failure here abandons the opening as one in the currencies does.
    if (excede) mensaje = ObtenerMensajeRetirosMaximoEnCaja(conexion, s.IdEmpresaActual);
  } catch (const std::exception& e) {
    // Not opened: nothing holds the sale screen.
    Soltar();
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al abrir el manejo de efectivo : "));
    return;
  }
  requiereAutorizacion_ = RequiereAutorizacionRetirosDepositos(conexion, s.IdEmpresaActual);

  lblTituloDeposito->setText(sinTurno ? kTituloAbrirCaja : kTituloManejoEfectivo);
  // "Abrir Caja" has no way out but the opening deposit.
  layCancelarDeposito->setVisible(!sinTurno);
  {
    // Signals are blocked because setChecked would otherwise run TipoElegido, which loads
    // concepts, enables the other box and moves the focus. The boxes get their state here, and the
    // concepts are loaded once below.
    const QSignalBlocker r(chbxRetiro), d(chbxDeposito);
    chbxRetiro->setChecked(!sinTurno);
    chbxRetiro->setEnabled(false);
    chbxRetiro->setVisible(!sinTurno);
    chbxDeposito->setChecked(sinTurno);
    chbxDeposito->setEnabled(!sinTurno && !excede);
    chbxDeposito->setVisible(!excede);
  }
  lblMensajeMaximoCaja->setText(mensaje);
  CargarConceptosSkim(sinTurno ? kSkimDeposito : kSkimRetiro);

  lblErrorDeposito->clear();
  lblErrorDeposito->hide();
  // Nothing to open the register with: say why, and offer the side menu.
  const bool sinConceptos = sinTurno && cbConcepto->count() == 0;
  layMenuDeposito->setVisible(sinConceptos);
  if (sinConceptos) MostrarError(kSinConceptosDeposito);
  edtClaveGerenteDeposito->clear();
  edtImporteDeposito->clear();
  lblMensajeMaximoCaja->hide();
  // Base height is 300, or 360 with the key field, and the manager list callbacks may raise it to
  // 420. The limit message adds 40 to whatever height is current, so that step has to follow this
  // one: 360 + 40 = 400 with key and message.
  if (requiereAutorizacion_) {
    layGerenteDeposito->show();
    recDatosDepositos_->setFixedHeight(360);
    registros_.Gerente().LlenarUsuariosGerente(kListaGerentesDeposito);
  } else {
    layGerenteDeposito->hide();
    recDatosDepositos_->setFixedHeight(300);
  }
  if (!mensaje.isEmpty()) {
    lblMensajeMaximoCaja->show();
    recDatosDepositos_->setFixedHeight(recDatosDepositos_->height() + 40);
  }

  // Takes the whole floating layer, so the page behind is covered and not just the area under the
  // white box.
  setGeometry(modales_.CapaFlotante()->rect());
  modales_.MostrarModal(this);
  raise();
  // A deposit box that can be chosen gets the focus. When the type is fixed, both boxes are
  // disabled or hidden, and the focus falls to the concept.
  if (!chbxDeposito->isHidden() && chbxDeposito->isEnabled())
    chbxDeposito->setFocus();
  else if (!chbxRetiro->isHidden() && chbxRetiro->isEnabled())
    chbxRetiro->setFocus();
  else
    cbConcepto->setFocus();
}

// Watches just the zero-size field at the end of the tab chain. Returning true swallows the event
// after the focus has been sent back to the form.
bool recDepositos::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == edtFocusModalDepositos && evento->type() == QEvent::FocusIn) {
    DestinoFocoInicial()->setFocus();
    return true;
  }
  return QFrame::eventFilter(objeto, evento);
}

// Makes the two boxes behave as one choice: the other is unticked and becomes clickable, and the
// concept list is replaced by that of the new type. A concept picked before is lost, since its id
// belongs to the former type.
void recDepositos::TipoElegido(QCheckBox* elegido, QCheckBox* otro, int idTipoSkim) {
  {
    const QSignalBlocker bloqueo(otro);
    otro->setChecked(false);
  }
  otro->setEnabled(true);
  CargarConceptosSkim(idTipoSkim);
  // The ticked box is disabled: a click can only move the choice.
  elegido->setEnabled(false);
  cbConcepto->setFocus();
}

// A failed reading is reported here and not passed on, leaving the list empty. The callers go on:
// without a shift, AbrirManejoEfectivo then shows the same notice and menu button as when no
// concepts exist.
void recDepositos::CargarConceptosSkim(int idTipoSkim) {
  cbConcepto->clear();
  try {
    const QList<ConceptoSkim> conceptos =
        ObtenerConceptosSkimPorTipo(tienda_.almacen().DatosLumeqsysVR(), idTipoSkim);
    // The id rides with the item: two types may share a text.
    for (const ConceptoSkim& c : conceptos) cbConcepto->addItem(c.Concepto, c.IdConceptoSkim);
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al cargar los conceptos : "));
  }
  // QComboBox selects the first item by itself when an empty list is filled. Going back to -1
  // forces a deliberate choice, which accept checks through currentIndex() >= 0.
  cbConcepto->setCurrentIndex(-1);
}

void recDepositos::MostrarError(const QString& texto) {
  lblErrorDeposito->setText(texto);
  lblErrorDeposito->show();
}

// The value is dropped on purpose: picking a currency just brings up the rate window early if a
// rate is missing. Accept looks the rate up again for the movement itself.
void recDepositos::cbMonedaDepositosChange() {
  double valor = 1;
  try {
    PedirTipoCambioSiFalta(cbMonedaDepositos->currentText(), valor);
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al obtener el tipo de cambio : "));
  }
}

// True means that no usable rate exists and the caller must not register; valor is then still 1.
// False leaves 1 for the base currency or an empty key, and the current rate for others, so a
// valid rate of 17.5 comes back as 17.5. A current rate of zero or less counts as missing.
bool recDepositos::PedirTipoCambioSiFalta(const QString& clave, double& valor) {
  valor = 1;
  LNTiposCambio& tipos = tiposCambio_.Tipos();
  if (clave.isEmpty() || tipos.EsClaveBase(clave)) return false;
  const TResultadoTipoCambio tipo = tipos.ObtenerTipoCambioVigente(clave);
  if (tipo.Vigente && tipo.Valor > 0) {
    valor = tipo.Valor;
    return false;
  }
  lblErrorDeposito->setText(kSinTipoCambio);
  // The modal stays open under the rate window and takes the rate on the
  // next accept; the window is one more modal over the page.
  if (!puertos_.flujo.Ocurre(FlujoVenta::Evento::AbrirModal)) return true;
  // Handed to both outcomes of the rate window, so the AbrirModal reported above is matched by a
  // CerrarModal whether a rate is captured or the window is cancelled.
  const auto volver = [this] { puertos_.flujo.CerrarModal(); };
  tiposCambio_.Ventana().Pedir(
      kTituloManejoEfectivo, clave,
      [this, volver](const TResultadoTipoCambio&) {
        lblErrorDeposito->clear();
        volver();
      },
      volver);
  return true;
}

// ------------------------------------------------------------ accept and cancel

void recDepositos::spdbtnAceptarDepositoClick() {
  // Enter in the amount field arrives here without the button, so disabling the button alone would
  // not stop a second run while one is under way.
  if (registrando_) return;
  registrando_ = true;
  spdbtnAceptarDeposito->setEnabled(false);
  bool registrado = false;
  {
    // Releases the form on every way out of this block, early returns included. The block ends
    // before the cash is checked again, so the release cannot undo the state of a form that the
    // check opens anew.
    const auto liberar = qScopeGuard([this] {
      registrando_ = false;
      spdbtnAceptarDeposito->setEnabled(true);
    });
    const int tipo = chbxRetiro->isChecked() ? kSkimRetiro : chbxDeposito->isChecked() ? kSkimDeposito : 0;
    const QString clave = cbMonedaDepositos->currentText();
    try {
      double tipoCambio = 1;
      // The rate is looked up first, but a missing one stops the run only after validation, so
      // errors in the form are still shown. Until that stop tipoCambio is 1, which must not reach
      // Registrar for a foreign currency.
      const bool faltaTipoCambio = PedirTipoCambioSiFalta(clave, tipoCambio);
      CapturaMovimientoEfectivo captura;
      captura.ConceptoSeleccionado = cbConcepto->currentIndex() >= 0;
      captura.Importe = edtImporteDeposito->text();
      captura.SeccionGerenteVisible = requiereAutorizacion_;
      captura.FilaGerenteVisible = requiereAutorizacion_ && !laycbGerenteDeposito->isHidden();
      captura.GerenteSeleccionado = cbGerenteDeposito->currentIndex() >= 0;
      captura.Clave = edtClaveGerenteDeposito->text();
      captura.IdTipoSkim = tipo;
      captura.ClaveMoneda = clave;
      captura.ValorTipoCambio = tipoCambio;
      // An empty text means that the form is valid. The key is compared later, so a wrong key is
      // reported just for a form that is otherwise complete.
      const QString error = ValidarCapturaMovimientoEfectivo(captura, efectivo_.Cajon);
      if (!error.isEmpty()) {
        const bool sinConceptos =
            !captura.ConceptoSeleccionado && tipo == kSkimDeposito && cbConcepto->count() == 0;
        MostrarError(sinConceptos ? kSinConceptosDeposito : error);
        return;
      }
      if (faltaTipoCambio) return;
      if (requiereAutorizacion_ && !ClaveCorrecta()) {
        tienda_.avisos().Mostrar(QStringLiteral("La clave es incorrecta"));
        return;
      }
      registrado = Registrar(tipo, captura.Importe.trimmed().toDouble(), clave, tipoCambio);
    } catch (const std::exception& e) {
      tienda_.MostrarExcepcion(e, QStringLiteral(" Error al registrar el movimiento de efectivo : "));
    }
  }
  // On failure the modal stays open with what was typed, so the user can correct it and accept
  // again.
  if (!registrado) return;
  // A register still above its limit gets the withdrawal form back at once,
  // over a rate capture the return to the page may have opened.
  RevisarEfectivoEnCaja();
  // Both visible means that the check reopened this form while a rate capture was on screen. The
  // capture is cancelled, and the form is filled and raised again; as cubre_ is already set, the
  // flow is not told of a second opening.
  RecValorTipoCambio& tipoCambio = tiposCambio_.Ventana();
  if (isVisible() && tipoCambio.isVisible()) {
    tipoCambio.spdbtnCancelarTipoCambioClick();
    AbrirManejoEfectivo();
  }
}

void recDepositos::spdbtnMenuDepositoClick() {
  // The modal stays under the menu: an entry closes it, and the screens that
  // lead to selling open it again.
  registros_.Menu().MostrarMenu();
}

// ValidarClaveGerente answers with an error text, so empty means correct. The user name is sent
// empty when no manager is selected, and ConUsuarios tells whether the list was on offer.
bool recDepositos::ClaveCorrecta() {
  SolicitudClaveGerente solicitud;
  solicitud.ConUsuarios = !laycbGerenteDeposito->isHidden();
  solicitud.UsuarioGerente =
      cbGerenteDeposito->currentIndex() >= 0 ? cbGerenteDeposito->currentText() : QString();
  solicitud.Clave = edtClaveGerenteDeposito->text();
  solicitud.UsuarioLogin = tienda_.UsuarioLogin();
  return ValidarClaveGerente(tienda_.almacen().DatosLumeqsysVR(), solicitud).isEmpty();
}

// True means stored and closed. False means a known refusal, shown inside the form, which stays
// open. Other exceptions go on to the catch in accept, which shows them through the shop window.
bool recDepositos::Registrar(int idTipoSkim, double importe, const QString& clave, double tipoCambio) {
  const Sesion& s = tienda_.sesion();
  bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
  SolicitudMovimientoEfectivo solicitud;
  solicitud.IdCaja = s.CajaActual.IdCaja;
  solicitud.IdEmpresa = s.IdEmpresaActual;
  solicitud.IdTipoSkim = idTipoSkim;
  // The id stored with the item by CargarConceptosSkim. Validation has already required a
  // selection; without one, currentData() is empty and this would be 0.
  solicitud.IdConceptoSkim = cbConcepto->currentData().toInt();
  solicitud.Importe = importe;
  solicitud.ClaveMoneda = clave;
  solicitud.ValorTipoCambio = tipoCambio;
  solicitud.FormatoNumero = s.FormatoNumero;
  // Taken once and used again for the ticket, so that the stored movement and its paper carry the
  // same time.
  solicitud.Ahora = QDateTime::currentDateTime();
  MovimientoRegistrado registrado;
  try {
    registrado = RegistrarMovimientoEfectivo(conexion, solicitud);
  } catch (const std::exception& e) {
    const QString texto = QString::fromUtf8(e.what());
    // The two refusals are recognised by their exact wording. Changing either text where it is
    // thrown, without changing it here, turns the message in the form into a general exception
    // notice.
    if (texto != QLatin1String("No se pudo obtener un Turno") &&
        texto != QLatin1String("No se pudo Agregar el Retiro/Deposito"))
      throw;
    MostrarError(texto);
    return false;
  }
  // The session takes the shift returned with the movement before the ticket is made. s refers to
  // the same session, so the ticket call below already sees the new shift after an opening
  // deposit.
  tienda_.sesion().TurnoActual = registrado.Turno;
  // Printed only once the movement is stored; a failed ticket keeps it.
  DatosTicketDepositoRetiro datos;
  datos.IdTurno = registrado.Turno.IdTurno;
  datos.Numero = registrado.Numero;
  datos.Importe = importe;
  datos.IdTipoSkim = idTipoSkim;
  datos.Concepto = cbConcepto->currentText();
  datos.ClaveMoneda = clave;
  const TicketGenerado ticket = GenerarTicketDepositoRetiro(conexion, s, tienda_.avisos(),
                                                            s.UsuarioServicioWeb, datos, solicitud.Ahora);
  // Printing needs both a generated ticket and a print function; without either, the movement
  // stays stored and the modal closes as usual.
  if (ticket.Generado && imprimir_) imprimir_(ticket);
  Cerrar(true);
  return true;
}

void recDepositos::spdbtnCancelarDepositoClick() {
  registrando_ = false;
  spdbtnAceptarDeposito->setEnabled(true);
  Cerrar(false);
}

// Hiding comes first: hideEvent then releases the sale flow before the focus goes back to the
// page. EnfocarAlCerrar, when set, replaces the usual return to the entry field and learns whether
// a movement was stored.
void recDepositos::Cerrar(bool registrado) {
  modales_.OcultarModal(this);
  if (EnfocarAlCerrar)
    EnfocarAlCerrar(registrado);
  else
    puertos_.entrada.EnfocarEntrada();
}

void recDepositos::hideEvent(QHideEvent* evento) {
  // Also when the shell hides it (log-out): the page and buttons come back.
  registrando_ = false;
  spdbtnAceptarDeposito->setEnabled(true);
  Soltar();
  QFrame::hideEvent(evento);
}

// exchange clears the mark before calling the flow, so a second call does nothing. That matters
// when an opening fails after the mark was set and the modal is hidden later: the flow is still
// told just once.
void recDepositos::Soltar() {
  if (std::exchange(cubre_, false)) puertos_.flujo.CerrarModal();
}

}  // namespace zarvo::ui

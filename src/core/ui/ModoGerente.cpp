/*
 * Builds the two manager-key modals and runs manager mode on top of them. Opening a modal refuses
 * during a synchronisation, then logs, refills the user list where needed, and shows and focuses
 * the panel. An accept handler passes the typed key through ClaveCorrecta, runs the callbacks that
 * screens registered, and then hides the modal and enables the pages again. The session holds the
 * state shared between these steps: AccionModoGerente, written at opening and read at accept, and
 * ModoGerenteActivo, set and cleared together with the toolbar's sign and colour. Screens have to
 * register before their callbacks can take part.
 */
#include "core/ui/ModoGerente.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/ui/BotonRectangulo.h"
#include "core/ui/CadenaFoco.h"
#include "core/ui/UnidadEstilos.h"
#include "core/ui/UtileriasBaseDatos.h"
#include "core/ui/Ventana.h"

namespace zarvo::ui {
namespace {

// Body heights without and with the user row. AjustarUsuarios switches between them, so the row
// has 60 pixels to appear in; a taller row needs a larger second value.
constexpr int kAltoSinUsuarios = 200;
constexpr int kAltoConUsuarios = 260;

const NombresPanelClave kPanelPantallas = {"recfondoModoGerente",
                                           "Rectangle21",
                                           "recEncabezadoModoGerente",
                                           "layUsuarioGerente2",
                                           "cbUsuarioGerente2",
                                           "edtClaveGerenteDevolucion",
                                           "lblErrorClaveGerenteDevolucion",
                                           "recAceptarClaveGerenteDev",
                                           "btnAceptarClaveGerenteDev",
                                           "&Aceptar",
                                           "btnCancelarClaveGerenteDev"};

// The first two names are equal on purpose of the constructor's test: the panel then serves as its
// own body and no inner frame is made.
const NombresPanelClave kPanelVenta = {"trectModoGerente",
                                       "trectModoGerente",
                                       "recEncabezadoModoGerenteVenta",
                                       "layUsuarioGerente",
                                       "cbUsuarioGerente",
                                       "edtClaveGerente",
                                       "lblError",
                                       "trectbtnAceptarClaveGerente",
                                       "spdbtnAceptarClaveGerente",
                                       "Aceptar",
                                       "spdbtnCancelarClaveGerente"};

// The fixed width makes the "Usuario" and "Clave" fields start at the same column.
QLabel* Etiqueta(const QString& texto, QWidget* padre) {
  auto* etiqueta = new QLabel(texto, padre);
  etiqueta->setFixedWidth(70);
  return etiqueta;
}

}  // namespace

// ------------------------------------------------------- PanelClaveGerente

PanelClaveGerente::PanelClaveGerente(const NombresPanelClave& n, QWidget* parent) : QFrame(parent) {
  setObjectName(QLatin1String(n.panel));
  Cuerpo = this;
  // The names are compared by content, not by pointer. Different names give an outer frame with a
  // separate body inside it; equal names leave Cuerpo pointing at the panel itself, so the code
  // below can build on Cuerpo in both cases.
  if (qstrcmp(n.cuerpo, n.panel) != 0) {
    Cuerpo = new QFrame(this);
    Cuerpo->setObjectName(QLatin1String(n.cuerpo));
    auto* externo = new QVBoxLayout(this);
    externo->setContentsMargins(0, 0, 0, 0);
    externo->addWidget(Cuerpo);
  }
  Cuerpo->setFixedSize(420, kAltoSinUsuarios);
  // The named frame draws the purple border; the white body sits inside it.
  auto* fondo = new QFrame(Cuerpo);
  EstiloRectanguloBlanco(fondo);
  auto* marco = new QVBoxLayout(Cuerpo);
  marco->setContentsMargins(2, 2, 2, 2);
  marco->addWidget(fondo);

  auto* encabezado = new QFrame(fondo);
  encabezado->setObjectName(QLatin1String(n.encabezado));
  encabezado->setFixedHeight(36);
  auto* titulo = new QLabel(QStringLiteral("Gerente"), encabezado);
  EstiloEtiquetaBlanca(titulo);
  (new QHBoxLayout(encabezado))->addWidget(titulo, 0, Qt::AlignCenter);

  layUsuario = new QWidget(fondo);
  layUsuario->setObjectName(QLatin1String(n.layUsuario));
  cbUsuario = new QComboBox(layUsuario);
  cbUsuario->setObjectName(QLatin1String(n.cbUsuario));
  auto* filaUsuario = new QHBoxLayout(layUsuario);
  filaUsuario->setContentsMargins(0, 0, 0, 0);
  filaUsuario->addWidget(Etiqueta(QStringLiteral("Usuario"), layUsuario));
  filaUsuario->addWidget(cbUsuario, 1);
  // Hidden explicitly, because ConUsuarios reads this very state: a new panel counts as having no
  // manager users until AjustarUsuarios(true) is called.
  layUsuario->hide();

  edtClave = new QLineEdit(fondo);
  edtClave->setObjectName(QLatin1String(n.edtClave));
  edtClave->setEchoMode(QLineEdit::Password);
  edtClave->setMinimumHeight(30);
  EstiloFondoControl(edtClave);
  auto* filaClave = new QHBoxLayout;
  filaClave->addWidget(Etiqueta(QStringLiteral("Clave"), fondo));
  filaClave->addWidget(edtClave, 1);

  lblError = new QLabel(fondo);
  lblError->setObjectName(QLatin1String(n.lblError));
  lblError->setAlignment(Qt::AlignCenter);
  EstiloTextoRojo(lblError);

  // Kept as a member so that AgregarBotonAceptar can still insert into the row after construction.
  // It has no parent here and gets its owner when it is added to the fields' layout below.
  botones_ = new QHBoxLayout;
  btnAceptar =
      BotonEnRectangulo(n.recAceptar, n.btnAceptar, QString::fromUtf8(n.textoAceptar), fondo, &recAceptar);
  botones_->addWidget(recAceptar);
  QFrame* recCancelar = nullptr;
  btnCancelar = BotonEnRectangulo(nullptr, n.btnCancelar, QStringLiteral("Cancelar"), fondo, &recCancelar);
  EstiloGradienteRosaRedondeado(recCancelar);
  botones_->addWidget(recCancelar);

  auto* contenido = new QVBoxLayout(fondo);
  contenido->setContentsMargins(0, 0, 0, 10);
  contenido->addWidget(encabezado);
  auto* campos = new QVBoxLayout;
  campos->setContentsMargins(16, 0, 16, 0);
  campos->addWidget(layUsuario);
  campos->addLayout(filaClave);
  campos->addWidget(lblError);
  campos->addStretch();
  campos->addLayout(botones_);
  contenido->addLayout(campos, 1);
  // A child that isn't hidden explicitly would appear together with its parent, so the panel
  // starts hidden and waits for its modal to be opened.
  hide();
}

// Index 1 is the place right after the first accept button, which pushes "Cancelar" to the end.
// Each further call would also insert at 1, ahead of the button added before it. The returned
// button's parent is its rectangle, and that is what callers hide or show.
QPushButton* PanelClaveGerente::AgregarBotonAceptar(const char* rectangulo, const char* boton,
                                                    const QString& texto) {
  QFrame* rect = nullptr;
  QPushButton* nuevo = BotonEnRectangulo(rectangulo, boton, texto, recAceptar->parentWidget(), &rect);
  botones_->insertWidget(1, rect);
  otrosAceptar_.push_back(nuevo);
  return nuevo;
}

// Enter in the key edit reaches it: the modal accepts on its own Enter.
// Of the accept buttons (the sale modal's second one deletes lines), the one
// shown takes part.
void PanelClaveGerente::RegistrarFoco() {
  // The chain takes the accept buttons found in otrosAceptar_ at this moment; one added later
  // would not join the ring. The start control is a lambda because the user list may be shown or
  // folded between one opening and the next.
  auto* cadena = new CadenaFoco(this);
  cadena->Control(cbUsuario).Control(edtClave).Boton(btnAceptar, recAceptar);
  for (QPushButton* aceptar : otrosAceptar_) cadena->Boton(aceptar, aceptar->parentWidget());
  cadena->Boton(btnCancelar, btnCancelar->parentWidget(), CadenaFoco::Color::Rosa)
      .Inicio([this]() -> QWidget* {
        if (ConUsuarios()) return cbUsuario;
        return edtClave;
      });
  EscapeCancela(this, btnCancelar);
}

void PanelClaveGerente::Limpiar() {
  edtClave->clear();
  lblError->clear();
}

void PanelClaveGerente::Enfocar() {
  if (ConUsuarios())
    cbUsuario->setFocus();
  else
    edtClave->setFocus();
}

// Asks whether the row was hidden explicitly, not whether it is on screen. isVisible would be
// false for as long as the panel itself is closed, and Enfocar and Solicitud would then take the
// wrong branch for a row that is merely waiting to be shown.
bool PanelClaveGerente::ConUsuarios() const { return !layUsuario->isHidden(); }

// The body has a fixed height, so it must be changed by hand along with the row; adjustSize then
// fits the outer panel to the new body.
void PanelClaveGerente::AjustarUsuarios(bool conUsuarios) {
  Cuerpo->setFixedHeight(conUsuarios ? kAltoConUsuarios : kAltoSinUsuarios);
  layUsuario->setVisible(conUsuarios);
  adjustSize();
}

SolicitudClaveGerente PanelClaveGerente::Solicitud(const QString& usuarioLogin, bool modalVenta) const {
  SolicitudClaveGerente s;
  s.ConUsuarios = ConUsuarios();
  // With nothing selected the index is -1 and UsuarioGerente is left as the structure initialises
  // it. ConUsuarios still tells the check that a list was on display, so "no user chosen" and "no
  // users exist" remain distinct.
  if (cbUsuario->currentIndex() >= 0) s.UsuarioGerente = cbUsuario->currentText();
  s.Clave = edtClave->text();
  s.UsuarioLogin = usuarioLogin;
  s.ModalVenta = modalVenta;
  return s;
}

// ------------------------------------------------------------- ModoGerente

ModoGerente::ModoGerente(Servicios<SesionTienda, Navegacion, Modales> ventana, QWidget* barra, QWidget* signo)
    : QObject(barra),
      tienda_(ventana),
      navegacion_(ventana),
      modales_(ventana),
      barra_(barra),
      signo_(signo) {
  setObjectName(QStringLiteral("ModoGerente"));
  recfondoModoGerente = new PanelClaveGerente(kPanelPantallas, ventana.De<Modales>().CapaFlotante());
  trectModoGerente = new PanelClaveGerente(kPanelVenta, ventana.De<Modales>().CapaFlotante());
  // The sale modal carries two accept buttons with the same text, and just one of them is meant to
  // be shown at a time. The rectangle is hidden rather than the button, since the frame around it
  // would otherwise stay visible.
  QPushButton* eliminar = trectModoGerente->AgregarBotonAceptar(
      "recAceptarClaveEliminarDetalle", "spdbtnAceptarClaveEliminarDetalle", QStringLiteral("Aceptar"));
  recAceptarClaveEliminarDetalle_ = eliminar->parentWidget();
  recAceptarClaveEliminarDetalle_->hide();
  ventana.De<Modales>().RegistrarModalFlotante(trectModoGerente);

  connect(recfondoModoGerente->btnAceptar, &QPushButton::clicked, this,
          &ModoGerente::btnAceptarClaveGerenteDevClick);
  connect(recfondoModoGerente->edtClave, &QLineEdit::returnPressed, this,
          &ModoGerente::btnAceptarClaveGerenteDevClick);
  connect(recfondoModoGerente->btnCancelar, &QPushButton::clicked, this,
          &ModoGerente::btnCancelarClaveGerenteDevClick);
  connect(trectModoGerente->btnAceptar, &QPushButton::clicked, this,
          &ModoGerente::spdbtnAceptarClaveGerenteClick);
  // Enter accepts as the accept button shown does.
  connect(trectModoGerente->edtClave, &QLineEdit::returnPressed, this, [this] {
    if (recAceptarClaveEliminarDetalle_->isHidden())
      spdbtnAceptarClaveGerenteClick();
    else
      spdbtnAceptarClaveEliminarDetalleClick();
  });
  connect(eliminar, &QPushButton::clicked, this, &ModoGerente::spdbtnAceptarClaveEliminarDetalleClick);
  connect(trectModoGerente->btnCancelar, &QPushButton::clicked, this,
          &ModoGerente::spdbtnCancelarClaveGerenteClick);
}

// Registering the same number again replaces the earlier behaviour. Actions without an entry are
// still accepted by the key check; they just have no callbacks.
void ModoGerente::RegistrarAccion(int accion, AccionGerente comportamiento) {
  acciones_[accion] = std::move(comportamiento);
}

void ModoGerente::RegistrarPantallaVenta(PantallaClaveVenta pantalla) {
  pantallasVenta_.push_back(std::move(pantalla));
}

void ModoGerente::RegistrarListaGerentes(int lista, ListaGerentesPantalla pantalla) {
  listas_[lista] = std::move(pantalla);
}

// A refill touches every list, not only the requested one: both combo boxes and all registered
// lists are emptied first, then one is filled. With lista = 3 the two modals end up empty and the
// entry registered under 3 receives the users. The registered callbacks are called without a test,
// so Plegar, Vaciar and Llenar must all be set.
void ModoGerente::LlenarUsuariosGerente(int lista) {
  try {
    const QStringList usuarios = ObtenerUsuariosGerente(tienda_.almacen().DatosLumeqsysVR());
    if (usuarios.isEmpty()) {
      // Without manager users both modals shrink to the key alone, and ClaveCorrecta then credits
      // the signed-in user.
      trectModoGerente->AjustarUsuarios(false);
      recfondoModoGerente->AjustarUsuarios(false);
      for (const auto& [numero, pantalla] : listas_) pantalla.Plegar();
      return;
    }
    for (QComboBox* cb : {trectModoGerente->cbUsuario, recfondoModoGerente->cbUsuario}) {
      cb->clear();
      cb->setCurrentIndex(-1);
    }
    for (const auto& [numero, pantalla] : listas_) pantalla.Vaciar();
    if (lista == 1 || lista == 2) {
      PanelClaveGerente* panel = lista == 1 ? trectModoGerente : recfondoModoGerente;
      panel->cbUsuario->addItems(usuarios);
      panel->cbUsuario->setCurrentIndex(-1);  // the manager picks a user; none is chosen for them
      panel->AjustarUsuarios(true);
      panel->cbUsuario->setFocus();
    } else if (const auto it = listas_.find(lista); it != listas_.end()) {
      it->second.Llenar(usuarios);
    }
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al llenar usuarios gerente : "));
  }
}

bool ModoGerente::MostrarModalClaveGerente(int accion, const QString& lineaLog, bool bloquearPaginas,
                                           bool llenarUsuarios) {
  if (tienda_.VerificarSeEstaSincronizando()) return false;
  if (!lineaLog.isEmpty()) EscribirLogOperaciones(lineaLog);
  // The accept handler learns from this value which action was asked for, so it has to be stored
  // before the modal can be answered.
  tienda_.sesion().AccionModoGerente = accion;
  if (bloquearPaginas) modales_.HabilitarPaginas(false);
  // Done before the modal is shown because it sets the panel's height, and before Enfocar because
  // that depends on whether the user row is there.
  if (llenarUsuarios) LlenarUsuariosGerente(2);
  recfondoModoGerente->Limpiar();
  modales_.MostrarModal(recfondoModoGerente);
  recfondoModoGerente->Enfocar();
  return true;
}

bool ModoGerente::MostrarModalClaveVenta(const QString& lineaLog) {
  if (tienda_.VerificarSeEstaSincronizando()) return false;
  if (!lineaLog.isEmpty()) EscribirLogOperaciones(lineaLog);
  LlenarUsuariosGerente(1);
  modales_.MostrarModal(trectModoGerente);
  modales_.HabilitarPaginas(false);
  trectModoGerente->Enfocar();
  trectModoGerente->Limpiar();
  return true;
}

bool ModoGerente::MostrarModalClaveEliminarDetalle(const QString& lineaLog) {
  // When opening is refused, the buttons must stay as they are: swapping them without a modal
  // would leave the next ordinary opening with the delete action.
  if (!MostrarModalClaveVenta(lineaLog)) return false;
  trectModoGerente->recAceptar->hide();
  recAceptarClaveEliminarDetalle_->show();
  return true;
}

// An empty message from the check means the key is right. The message goes to the label in either
// case, so a success also wipes the previous error. A wrong key leaves gerenteAutorizado_ at the
// last accepted person; a right one updates it before any callback runs, so callbacks can read
// GerenteAutorizado().
bool ModoGerente::ClaveCorrecta(PanelClaveGerente& panel, bool modalVenta) {
  const SolicitudClaveGerente solicitud = panel.Solicitud(tienda_.UsuarioLogin(), modalVenta);
  const QString mensaje = ValidarClaveGerente(tienda_.almacen().DatosLumeqsysVR(), solicitud);
  panel.lblError->setText(mensaje);
  if (!mensaje.isEmpty()) return false;
  gerenteAutorizado_ = solicitud.ConUsuarios ? solicitud.UsuarioGerente : solicitud.UsuarioLogin;
  return true;
}

void ModoGerente::btnAceptarClaveGerenteDevClick() {
  if (tienda_.VerificarSeEstaSincronizando()) return;
  try {
    const int accion = tienda_.sesion().AccionModoGerente;
    const auto it = acciones_.find(accion);
    const bool correcta = ClaveCorrecta(*recfondoModoGerente, false);
    // Emptied only after ClaveCorrecta has read the edit, and before the return below, so that a
    // wrong key is cleared too. The error label is left alone.
    if (it != acciones_.end() && it->second.VaciarClaveTrasIntento) recfondoModoGerente->edtClave->clear();
    if (!correcta) return;
    EscribirLogOperaciones(QStringLiteral("Se Abrió el modo gerente por el usuario: ") +
                           tienda_.UsuarioLogin() + QStringLiteral(" en ") + navegacion_.TextoPaginaActiva());
    // The status check only needs the key once; the mode stays closed.
    if (accion != kAccionEstatusBD && !(it != acciones_.end() && it->second.SoloClave)) AbrirModoGerente();
    // Runs after the mode is opened and before the modal is hidden, so Abrir finds
    // ModoGerenteActivo already set unless the action needs the key only. If it throws, the modal
    // stays up with the pages as they were.
    if (it != acciones_.end() && it->second.Abrir) it->second.Abrir();
    modales_.OcultarModal(recfondoModoGerente);
    modales_.HabilitarPaginas(true);
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al validar clave gerente : "));
  }
}

void ModoGerente::btnCancelarClaveGerenteDevClick() {
  modales_.OcultarModal(recfondoModoGerente);
  modales_.HabilitarPaginas(true);
  // The screen is picked by the page now shown, not by the stored action. The map is walked in
  // ascending number, and only the first match runs: with actions 2 and 4 both on the active page
  // and both with a Cancelar, 2 is the one called.
  for (const auto& [accion, comportamiento] : acciones_)
    if (comportamiento.Cancelar && EnPaginaActiva(comportamiento.Pantalla)) {
      comportamiento.Cancelar();
      return;
    }
}

void ModoGerente::spdbtnAceptarClaveGerenteClick() {
  if (tienda_.VerificarSeEstaSincronizando()) return;
  try {
    const bool conUsuario = trectModoGerente->ConUsuarios();
    if (!ClaveCorrecta(*trectModoGerente, true)) return;
    QString linea = QStringLiteral("Se Abrió el modo gerente por el usuario: ") + tienda_.UsuarioLogin();
    if (!tienda_.sesion().VentaHistorialCargada)
      linea += QStringLiteral(" en ") + navegacion_.TextoPaginaActiva();
    EscribirLogOperaciones(linea);
    // The page's steps come before AbrirModoGerente, so they run before this handler sets the
    // mode's flag and paints the toolbar. A page without an entry simply skips them.
    if (const PantallaClaveVenta* pantalla = PantallaVentaActiva(); pantalla && pantalla->Aceptar)
      pantalla->Aceptar(conUsuario);
    AbrirModoGerente();
    modales_.OcultarModal(trectModoGerente);
    modales_.HabilitarPaginas(true);
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al validar clave gerente : "));
  }
}

void ModoGerente::spdbtnAceptarClaveEliminarDetalleClick() {
  if (tienda_.VerificarSeEstaSincronizando()) return;
  try {
    if (!ClaveCorrecta(*trectModoGerente, true)) return;
    // The key authorises this one deletion; manager mode is not opened.
    if (EliminarDetalleAutorizado) EliminarDetalleAutorizado();
    modales_.OcultarModal(trectModoGerente);
    modales_.HabilitarPaginas(true);
    // Puts the ordinary accept button back, since the same panel serves the next sale opening and
    // MostrarModalClaveVenta does not reset the buttons itself.
    trectModoGerente->recAceptar->show();
    recAceptarClaveEliminarDetalle_->hide();
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al validar clave gerente : "));
  }
}

void ModoGerente::spdbtnCancelarClaveGerenteClick() {
  // Serves both uses of the sale modal: the page's Cancelar runs while the modal is still shown,
  // and restoring the buttons changes nothing if they were never swapped.
  if (const PantallaClaveVenta* pantalla = PantallaVentaActiva(); pantalla && pantalla->Cancelar)
    pantalla->Cancelar();
  trectModoGerente->recAceptar->show();
  recAceptarClaveEliminarDetalle_->hide();
  modales_.OcultarModal(trectModoGerente);
  modales_.HabilitarPaginas(true);
}

void ModoGerente::AbrirModoGerente() {
  tienda_.sesion().ModoGerenteActivo = true;
  signo_->show();
  EstiloRellenoModoGerente(barra_);
}

void ModoGerente::CerrarModoGerente(bool reiniciarAccion) {
  signo_->hide();
  EstiloRectanguloBlanco(barra_);
  tienda_.sesion().ModoGerenteActivo = false;
  if (reiniciarAccion) tienda_.sesion().AccionModoGerente = 0;
}

// Goes through all registered screens, whichever page is active. The mode is closed last, so the
// callbacks run before the flag and the pending action are reset.
void ModoGerente::SalirModoGerenteEnPantallas() {
  for (const auto& [accion, comportamiento] : acciones_)
    if (comportamiento.SalirPorMenu) comportamiento.SalirPorMenu();
  for (const PantallaClaveVenta& pantalla : pantallasVenta_)
    if (pantalla.SalirPorMenu) pantalla.SalirPorMenu();
  CerrarModoGerente(true);
}

void ModoGerente::LimpiarAlCerrarSesion() {
  recfondoModoGerente->edtClave->clear();
  recfondoModoGerente->cbUsuario->clear();
}

// isAncestorOf does not count a widget as its own ancestor, hence the separate equality test. An
// entry registered without a Pantalla never matches.
bool ModoGerente::EnPaginaActiva(const QWidget* pantalla) const {
  const QWidget* pagina = navegacion_.WidgetPaginaActual();
  return pantalla && pagina && (pagina == pantalla || pagina->isAncestorOf(pantalla));
}

// The first registered match wins. The pointer refers into pantallasVenta_, and a later
// RegistrarPantallaVenta may move the elements, so use it at once and don't store it.
const PantallaClaveVenta* ModoGerente::PantallaVentaActiva() const {
  for (const PantallaClaveVenta& pantalla : pantallasVenta_)
    if (EnPaginaActiva(pantalla.Pantalla)) return &pantalla;
  return nullptr;
}

}  // namespace zarvo::ui

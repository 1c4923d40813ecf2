/*
 * Shows where the local store lives, lets its folder be changed, and checks its health, handing an
 * unstable store over to the restore tool. The check runs in a fixed order: synchronisation guard,
 * action code in the session, manager key, status check, verdict in the modal. A check that throws
 * becomes an unstable verdict, so the modal appears either way. The modal only signals which
 * button was clicked; the page hides it and does the work.
 */
#include "core/ui/UtileriasBaseDatos.h"

#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include "core/Avisos.h"
#include "core/Logs.h"
#include "core/SelectorArchivo.h"
#include "core/Sesion.h"
#include "core/modules/LNUtilerias.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/store/AlmacenLocal.h"
#include "core/ui/CadenaFoco.h"

namespace zarvo::ui {
namespace {

// The icon comes from the parent's own style, so padre must not be null. 64 by 64 is the size
// asked for; a style with smaller icons gives a smaller pixmap, which the label centres.
QLabel* Imagen(QStyle::StandardPixmap cual, const char* nombre, QWidget* padre) {
  auto* imagen = new QLabel(padre);
  imagen->setObjectName(QLatin1String(nombre));
  imagen->setPixmap(padre->style()->standardIcon(cual).pixmap(64, 64));
  imagen->setAlignment(Qt::AlignCenter);
  return imagen;
}

QPushButton* Boton(const QString& texto, const char* nombre, QWidget* padre) {
  auto* boton = new QPushButton(texto, padre);
  boton->setObjectName(QLatin1String(nombre));
  return boton;
}

}  // namespace

// ---------------------------------------------------------- ModalEstatusBD

ModalEstatusBD::ModalEstatusBD(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("recFondoEstatusBD"));
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("recPanelEstatusBD"));
  // The id selector limits the rule to the panel; a bare declaration would pass the white ground
  // and rounded corners on to the labels and buttons inside it.
  panel->setStyleSheet(QStringLiteral("#recPanelEstatusBD { background: white; border-radius: 4px; }"));
  panel->setFixedWidth(480);

  imgOkEstatusBD = Imagen(QStyle::SP_DialogApplyButton, "imgOkEstatusBD", panel);
  imgWaringEstatusBD = Imagen(QStyle::SP_MessageBoxWarning, "imgWaringEstatusBD", panel);
  lblMensajeEstatusBD = new QLabel(panel);
  lblMensajeEstatusBD->setObjectName(QStringLiteral("lblMensajeEstatusBD"));
  lblMensajeEstatusBD->setAlignment(Qt::AlignCenter);
  lblMensajeEstatusBD->setWordWrap(true);

  // The button sits inside its own rectangle so that hiding the frame takes both away;
  // MostrarResultado therefore toggles the frame and never the button itself.
  recAceptarEstatusBD = new QFrame(panel);
  recAceptarEstatusBD->setObjectName(QStringLiteral("recAceptarEstatusBD"));
  auto* filaAceptar = new QHBoxLayout(recAceptarEstatusBD);
  filaAceptar->setContentsMargins(0, 0, 0, 0);
  spdbtnAceptarEstatusBD = Boton(QStringLiteral("Aceptar"), "spdbtnAceptarEstatusBD", recAceptarEstatusBD);
  filaAceptar->addWidget(spdbtnAceptarEstatusBD);
  spdbtnCerrarEstatusBD = Boton(QStringLiteral("Cerrar"), "spdbtnCerrarEstatusBD", panel);

  auto* botones = new QHBoxLayout;
  botones->addWidget(recAceptarEstatusBD);
  botones->addWidget(spdbtnCerrarEstatusBD);
  auto* contenido = new QVBoxLayout(panel);
  contenido->addWidget(imgOkEstatusBD);
  contenido->addWidget(imgWaringEstatusBD);
  contenido->addWidget(lblMensajeEstatusBD);
  contenido->addLayout(botones);

  // A centred cell keeps the panel at its own size instead of stretching it, and centres it again
  // whenever the layer is resized.
  auto* centro = new QGridLayout(this);
  centro->addWidget(panel, 0, 0, Qt::AlignCenter);

  connect(spdbtnAceptarEstatusBD, &QPushButton::clicked, this, &ModalEstatusBD::Aceptado);
  connect(spdbtnCerrarEstatusBD, &QPushButton::clicked, this, &ModalEstatusBD::Cerrado);
  // Hidden explicitly, because a child left alone would appear together with its parent.
  hide();
}

// Only IdRespuesta 0 counts as stable; any other code shows the warning and offers the hand-over.
// A stable store leaves just the close button.
void ModalEstatusBD::MostrarResultado(const TRespuesta& respuesta) {
  const bool estable = respuesta.IdRespuesta == 0;
  imgOkEstatusBD->setVisible(estable);
  imgWaringEstatusBD->setVisible(!estable);
  recAceptarEstatusBD->setVisible(!estable);
  lblMensajeEstatusBD->setText(
      estable ? QStringLiteral("La base de datos se encuentra estable")
              : QStringLiteral("La base de datos se encuentra en un estado inestable.\n"
                               "Al presionar aceptar iniciara el programa de restauracion."));
  show();
  raise();
}

// The modal is born as a child of the page, which would limit it to the page's area, so it moves
// to the window the first time. Later calls with the same window only refresh the geometry.
void ModalEstatusBD::CubrirVentana(QWidget* ventana) {
  if (parentWidget() != ventana) {
    if (parentWidget()) parentWidget()->removeEventFilter(this);
    // Reparenting hides a widget and passes its ownership to the new parent, so this has to happen
    // before MostrarResultado shows the layer.
    setParent(ventana);
    ventana->installEventFilter(this);
  }
  setGeometry(ventana->rect());
}

bool ModalEstatusBD::eventFilter(QObject* objeto, QEvent* evento) {
  // The window already has its new size when the resize event arrives, so rect() is current. The
  // event is only observed and still reaches the window.
  if (objeto == parentWidget() && evento->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(objeto, evento);
}

void ModalEstatusBD::paintEvent(QPaintEvent*) {
  QPainter pintor(this);
  pintor.fillRect(rect(), QColor(0, 0, 0, 128));
}

// ------------------------------------------------------ UtileriasBaseDatos

UtileriasBaseDatos::UtileriasBaseDatos(AlmacenLocal& almacen, Sesion& sesion, Avisos& avisos,
                                       SelectorArchivo& selector, QWidget* parent)
    : QWidget(parent), almacen_(almacen), sesion_(sesion), avisos_(avisos), selector_(selector) {
  edtUbicacionBDLocal = new QLineEdit(this);
  edtUbicacionBDLocal->setObjectName(QStringLiteral("edtUbicacionBDLocal"));
  edtUbicacionBDLocal->setReadOnly(true);
  spdbtnBuscarDirBD = Boton(QStringLiteral("Buscar"), "spdbtnBuscarDirBD", this);
  spdbtnBuscarDirBD->setEnabled(false);  // the page's manager mode enables it
  spdbtnValidarEstatusBD = Boton(QStringLiteral("Validar Estatus BD"), "spdbtnValidarEstatusBD", this);

  auto* rejilla = new QGridLayout(this);
  rejilla->addWidget(edtUbicacionBDLocal, 0, 0);
  rejilla->addWidget(spdbtnBuscarDirBD, 0, 1);
  rejilla->addWidget(spdbtnValidarEstatusBD, 1, 0, 1, 2);

  recFondoEstatusBD_ = new ModalEstatusBD(this);
  connect(spdbtnBuscarDirBD, &QPushButton::clicked, this, &UtileriasBaseDatos::spdbtnBuscarDirBDClick);
  connect(spdbtnValidarEstatusBD, &QPushButton::clicked, this,
          &UtileriasBaseDatos::spdbtnValidarEstatusBDClick);
  connect(recFondoEstatusBD_, &ModalEstatusBD::Aceptado, this,
          &UtileriasBaseDatos::spdbtnAceptarEstatusBDClick);
  connect(recFondoEstatusBD_, &ModalEstatusBD::Cerrado, this,
          &UtileriasBaseDatos::spdbtnCerrarEstatusBDClick);
}

void UtileriasBaseDatos::MostrarUbicacion() { edtUbicacionBDLocal->setText(configuracion::LeerRutaBD()); }

void UtileriasBaseDatos::spdbtnBuscarDirBDClick() {
  const std::optional<QString> elegido =
      selector_.ElegirArchivo(QDir::currentPath(), QStringLiteral("SQLite (*.s3db)"));
  // A cancelled dialog gives no value or an empty path, and the store is then left as it is.
  if (!elegido || elegido->isEmpty()) return;
  const ResultadoApertura resultado = almacen_.CambiarCarpetaBD(*elegido);
  // The path is read back from the session and not taken from elegido, so the edit shows what the
  // session holds after the attempt, whatever its outcome.
  edtUbicacionBDLocal->setText(sesion_.RutaBaseDatos);
  if (!resultado.Mensaje.isEmpty()) avisos_.Mostrar(resultado.Mensaje);
}

void UtileriasBaseDatos::spdbtnValidarEstatusBDClick() {
  if (VerificarSeEstaSincronizando ? VerificarSeEstaSincronizando() : configuracion::TimerBloqueoActivo())
    return;
  EscribirLogOperaciones(QStringLiteral("Se abrió modal modo gerente en pantalla utilerías"));
  // Stored before the key is asked for, so that a handler accepting it later can tell which action
  // it unlocks.
  sesion_.AccionModoGerente = kAccionEstatusBD;
  if (ClaveGerenteAceptada && ClaveGerenteAceptada()) MostrarEstatusBD();
}

void UtileriasBaseDatos::MostrarEstatusBD() {
  TRespuesta respuesta;
  try {
    respuesta = VAlidarEstutsBD(almacen_.DatosLumeqsysVR());
  } catch (const std::exception& error) {
    // A store that did not open is as unstable as a damaged one.
    respuesta = RespuestaFallida(kBaseInestable, error);
    respuesta.ValorRespuesta = QStringLiteral("False");
  }
  // The layer must cover the window before the verdict is shown: the other order would hide it
  // again on the first use.
  recFondoEstatusBD_->CubrirVentana(window());
  recFondoEstatusBD_->MostrarResultado(respuesta);
}

// An empty text means the hand-over worked, and the window then closes. On failure the window
// stays open, and the modal is hidden first so the message does not compete with the dark layer.
void UtileriasBaseDatos::spdbtnAceptarEstatusBDClick() {
  const QString error = almacen_.EntregarARestaurador();
  recFondoEstatusBD_->hide();
  if (error.isEmpty()) {
    window()->close();
    return;
  }
  avisos_.Mostrar(error);
}

void UtileriasBaseDatos::spdbtnCerrarEstatusBDClick() { recFondoEstatusBD_->hide(); }

// The modal gets a focus chain of its own, separate from the page's, with the accept button
// registered together with its rectangle.
void ModalEstatusBD::EncadenarFoco() {
  (new CadenaFoco(this))->Boton(spdbtnAceptarEstatusBD, recAceptarEstatusBD).Boton(spdbtnCerrarEstatusBD);
}

void UtileriasBaseDatos::HabilitarBuscarDirBD(bool habilitar) { spdbtnBuscarDirBD->setEnabled(habilitar); }

void UtileriasBaseDatos::EncadenarFoco(CadenaFoco& cadena) {
  cadena.Control(edtUbicacionBDLocal).Boton(spdbtnBuscarDirBD).Boton(spdbtnValidarEstatusBD);
}

}  // namespace zarvo::ui

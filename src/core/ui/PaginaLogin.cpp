/*
 * Lays out the login page and passes login requests on: the button and Enter in an edit both lead
 * to IngresarSolicitado, while the caller reads the fields through the getters. The rest deals
 * with the notice under the fields, whose text is cut to a limited number of wrapped lines before
 * MostrarTexto puts it in the label and sizes it. Measuring relies on the label's fixed width and
 * on its style being applied first. Hiding the page clears the notice.
 */
#include "core/ui/PaginaLogin.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/CadenaFoco.h"
#include "core/ui/UnidadEstilos.h"

namespace zarvo::ui {
namespace {

QLabel* Etiqueta(const QString& nombre, const QString& texto, QWidget* padre) {
  auto* etiqueta = new QLabel(texto, padre);
  etiqueta->setObjectName(nombre);
  etiqueta->setAlignment(Qt::AlignCenter);
  etiqueta->setFixedHeight(30);
  QFont fuente = etiqueta->font();
  fuente.setPixelSize(20);
  etiqueta->setFont(fuente);
  return etiqueta;
}

// The notice's lines that fit in kLineasAviso wrapped lines under the
// fields; past them "…" says there is more.
constexpr int kLineasAviso = 8;

// Measures the text wrapped at the given width and rounds its height up to whole lines. With a
// line spacing of 20, a height of 45 gives (45 + 19) / 20 = 3 lines.
int LineasOcupadas(const QString& texto, const QFontMetrics& medidas, int ancho) {
  const int alto = medidas
                       .boundingRect(QRect(0, 0, ancho, kLineasAviso * 100 * medidas.lineSpacing()),
                                     Qt::AlignCenter | Qt::TextWordWrap, texto)
                       .height();
  return (alto + medidas.lineSpacing() - 1) / medidas.lineSpacing();
}

// Text that fits is returned untouched. Otherwise whole source lines are kept for as long as they
// fit together with a closing "…": of ten short lines with a limit of 8, the first seven stay and
// "…" takes the eighth.
QString AvisoQueCabe(const QString& aviso, const QFontMetrics& medidas, int ancho,
                     int lineas = kLineasAviso) {
  const auto cabe = [&](const QString& texto) { return LineasOcupadas(texto, medidas, ancho) <= lineas; };
  if (cabe(aviso)) return aviso;
  const QString mas = QStringLiteral("…");
  QStringList mostradas;
  for (const QString& linea : aviso.split(u'\n')) {
    // The "…" is part of the trial, so there is still room for it when the loop stops.
    if (!cabe((QStringList(mostradas) << linea << mas).join(u'\n'))) break;
    mostradas << linea;
  }
  // Not even the first source line fits, so it is cut by pixel width instead. The budget is two
  // lines short of the limit, as word wrap rarely fills a line to its edge: with 8 lines of 820
  // pixels it is 820 * 6 = 4920. With a limit of 1 or 2 nothing would be left, and "…" stands
  // alone.
  if (mostradas.isEmpty())
    mostradas << (lineas > 2
                      ? medidas.elidedText(aviso.section(u'\n', 0, 0), Qt::ElideRight, ancho * (lineas - 2))
                      : mas);
  else
    mostradas << mas;
  return mostradas.join(u'\n');
}

QLineEdit* Edicion(const QString& nombre, QWidget* padre) {
  auto* edicion = new QLineEdit(padre);
  edicion->setObjectName(nombre);
  edicion->setFixedSize(300, 32);
  return edicion;
}

}  // namespace

PaginaLogin::PaginaLogin(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("tbitemLoginPage"));
  auto* fondo = new QFrame(this);
  fondo->setObjectName(QStringLiteral("trectLoginPage"));
  EstiloRectanguloBlanco(fondo);
  auto* externo = new QVBoxLayout(this);
  externo->setContentsMargins(0, 0, 0, 0);
  externo->addWidget(fondo);

  auto* bloque = new QWidget(fondo);
  bloque->setFixedSize(497, 300);
  lblAvisoLogin = new QLabel(fondo);
  lblAvisoLogin->setObjectName(QStringLiteral("lblAvisoLogin"));
  lblAvisoLogin->setAlignment(Qt::AlignCenter);
  // Read from a file anyone may have written: never markup.
  lblAvisoLogin->setTextFormat(Qt::PlainText);
  lblAvisoLogin->setWordWrap(true);
  // The notice is measured against this width before it is shown, so it must be fixed rather than
  // left to the layout.
  lblAvisoLogin->setFixedWidth(820);
  lblAvisoLogin->setStyleSheet(QStringLiteral("#lblAvisoLogin{color:#0D47A1; font-size:18px;}"));
  lblAvisoLogin->hide();
  auto* centro = new QVBoxLayout(fondo);
  centro->addStretch();
  centro->addWidget(bloque, 0, Qt::AlignHCenter);
  centro->addSpacing(12);
  centro->addWidget(lblAvisoLogin, 0, Qt::AlignHCenter);
  centro->addStretch();

  EditUsuario = Edicion(QStringLiteral("EditUsuario"), bloque);
  EditPass = Edicion(QStringLiteral("EditPass"), bloque);
  EditPass->setEchoMode(QLineEdit::Password);
  EditLicencia = Edicion(QStringLiteral("EditLicencia"), bloque);

  auto* boton = new QFrame(bloque);
  boton->setObjectName(QStringLiteral("trectBtnIngresarApp"));
  boton->setFixedHeight(50);
  boton->setStyleSheet(QStringLiteral(
      "#trectBtnIngresarApp{background:#1976D2; border-radius:4px;}"
      "#spdbtnIngresarSistema{color:white; font-size:20px; background:transparent; border:none;}"));
  spdbtnIngresarSistema = new QPushButton(QStringLiteral("Ingresar"), boton);
  spdbtnIngresarSistema->setObjectName(QStringLiteral("spdbtnIngresarSistema"));
  spdbtnIngresarSistema->setFlat(true);
  spdbtnIngresarSistema->setMinimumHeight(50);
  auto* capaBoton = new QVBoxLayout(boton);
  capaBoton->setContentsMargins(0, 0, 0, 0);
  capaBoton->addWidget(spdbtnIngresarSistema);

  auto* filas = new QVBoxLayout(bloque);
  filas->setSpacing(0);
  filas->setContentsMargins(0, 0, 0, 0);
  filas->addWidget(Etiqueta(QStringLiteral("Label6"), QStringLiteral("Usuario"), bloque));
  filas->addWidget(EditUsuario, 0, Qt::AlignCenter);
  filas->addSpacing(18);
  filas->addWidget(Etiqueta(QStringLiteral("Label7"), QStringLiteral("Contraseña"), bloque));
  filas->addWidget(EditPass, 0, Qt::AlignCenter);
  filas->addSpacing(18);
  filas->addWidget(Etiqueta(QStringLiteral("Label43"), QStringLiteral("Licencia"), bloque));
  filas->addWidget(EditLicencia, 0, Qt::AlignCenter);
  filas->addSpacing(18);
  auto* margenBoton = new QHBoxLayout;
  margenBoton->setContentsMargins(100, 0, 100, 0);
  margenBoton->addWidget(boton);
  filas->addLayout(margenBoton);

  setTabOrder(EditUsuario, EditPass);
  setTabOrder(EditPass, EditLicencia);
  setTabOrder(EditLicencia, spdbtnIngresarSistema);
  // Enter in an edit still reaches it, and starts the login below.
  (new CadenaFoco(this, CadenaFoco::Tipo::Pantalla))
      ->Control(EditUsuario)
      .Control(EditPass)
      .Control(EditLicencia)
      .Boton(spdbtnIngresarSistema);

  // A click and Enter in any of the three edits end in the same place; no field is checked here,
  // not even for being empty.
  connect(spdbtnIngresarSistema, &QPushButton::clicked, this, &PaginaLogin::IngresarSolicitado);
  for (QLineEdit* edicion : {EditUsuario, EditPass, EditLicencia})
    connect(edicion, &QLineEdit::returnPressed, this, &PaginaLogin::IngresarSolicitado);
}

QString PaginaLogin::Usuario() const { return EditUsuario->text(); }

QString PaginaLogin::Clave() const { return EditPass->text(); }

QString PaginaLogin::Licencia() const { return EditLicencia->text(); }

void PaginaLogin::MostrarLicencia(const QString& licencia) { EditLicencia->setText(licencia); }

// Disabling the edits as well as the button matters, because Enter in an enabled edit would still
// ask for a login. The list type is spelled out since the line edits and the button share only a
// base class and the type could not be deduced.
void PaginaLogin::HabilitarIngreso(bool habilitado) {
  for (QWidget* control :
       std::initializer_list<QWidget*>{EditUsuario, EditPass, EditLicencia, spdbtnIngresarSistema})
    control->setEnabled(habilitado);
}

// Makes the page usable for another try. Only the password is emptied; user and licence stay as
// typed.
void PaginaLogin::Reiniciar() {
  HabilitarIngreso(true);
  EditPass->clear();
}

void PaginaLogin::EnfocarUsuario() { EditUsuario->setFocus(); }

// The first text is shown in full and only the second is shortened. If propio takes 3 of the 8
// lines, archivo gets 5; if it takes 8 or more, archivo still gets 1, which may hold no more than
// "…". With propio empty, archivo has the whole limit to itself.
void PaginaLogin::MostrarAviso(const QString& propio, const QString& archivo) {
  if (propio.isEmpty()) return MostrarAviso(archivo);
  // The font size comes from the label's style sheet, which Qt may not apply until the widget is
  // first shown. Without this call the metrics could belong to the default font and the line count
  // would be off.
  lblAvisoLogin->ensurePolished();
  if (archivo.isEmpty()) return MostrarTexto(propio);
  const QFontMetrics medidas = lblAvisoLogin->fontMetrics();
  const int ancho = lblAvisoLogin->width();
  // What is left of the lines under the store's own, however many those take.
  const int lineas = qMax(1, kLineasAviso - LineasOcupadas(propio, medidas, ancho));
  MostrarTexto(propio + u'\n' + AvisoQueCabe(archivo, medidas, ancho, lineas));
}

void PaginaLogin::MostrarAviso(const QString& aviso) {
  lblAvisoLogin->ensurePolished();
  MostrarTexto(AvisoQueCabe(aviso, lblAvisoLogin->fontMetrics(), lblAvisoLogin->width()));
}

// Last step of both MostrarAviso forms. It does no cutting of its own, so the text must already
// have the length wanted. An empty text takes the height back to 0 and hides the label.
void PaginaLogin::MostrarTexto(const QString& aviso) {
  lblAvisoLogin->setText(aviso);
  // Centred in the layout the label is given its hint's height, not the
  // one its wrapped lines need: it asks for that height itself (the last
  // notice's height off first, or it would never shrink).
  lblAvisoLogin->setMinimumHeight(0);
  lblAvisoLogin->setMinimumHeight(aviso.isEmpty() ? 0
                                                  : lblAvisoLogin->heightForWidth(lblAvisoLogin->width()));
  lblAvisoLogin->setVisible(!aviso.isEmpty());
}

void PaginaLogin::hideEvent(QHideEvent* evento) {
  // Said to whoever found the page; a minimised window leaves it as it is.
  if (!evento->spontaneous()) MostrarAviso({});
  QWidget::hideEvent(evento);
}

}  // namespace zarvo::ui

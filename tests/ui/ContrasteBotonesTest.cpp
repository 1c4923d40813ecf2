// Every text a person must read can be read: each page of the window and
// each floating panel rendered offscreen at 1366x768, and the text of every
// visible, enabled button and of every visible label found on the pixels
// against what is drawn behind it. A button that no style rule reaches, or a
// label styled white for a purple band that stands on the grey page, fails
// here whatever its name.

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <map>

#include "ControlesPantallas.h"
#include "VentaPrueba.h"
#include "core/ui/MenuLateral.h"

using namespace zarvo;

namespace {

// The relative luminance of a colour, as the usual contrast ratio takes it.
double Luminancia(QRgb c) {
  const auto canal = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * canal(qRed(c)) + 0.7152 * canal(qGreen(c)) + 0.0722 * canal(qBlue(c));
}

double Contraste(QRgb a, QRgb b) {
  const double la = Luminancia(a), lb = Luminancia(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// White text on the pink cancel gradient is about 2.5:1 at its lightest;
// white on white, or a pale grey, stays well under 1.5.
constexpr double kContrasteMinimo = 2.0;
// Glyph stems of the 12 px font reach the text colour: a short word has
// dozens of such pixels, white on white none. A "…" of a font without
// stems may have a handful, so the floor is low.
constexpr int kPixelesMinimos = 4;

struct Lectura {
  int pixeles = 0;      // in the text's band that stand out from their row
  double maximo = 1.0;  // the best contrast found
};

// The text's band of a control as rendered: each row's background is the
// colour most of that row has inside the control's frame (a gradient changes
// from row to row), and a text pixel is one that stands out from it. The
// margin keeps the frame's own border out.
Lectura LeerTexto(const QImage& imagen, const QRect& control, const QRect& texto, int margen) {
  Lectura l;
  const QRect dentro = control.adjusted(margen, margen, -margen, -margen);
  const QRect banda = texto.intersected(dentro);
  for (int y = banda.top(); y <= banda.bottom(); ++y) {
    std::map<QRgb, int> cuenta;
    for (int x = dentro.left(); x <= dentro.right(); ++x) ++cuenta[imagen.pixel(x, y)];
    const QRgb fondo = std::max_element(cuenta.begin(), cuenta.end(), [](auto& a, auto& b) {
                         return a.second < b.second;
                       })->first;
    for (int x = banda.left(); x <= banda.right(); ++x) {
      const double c = Contraste(imagen.pixel(x, y), fondo);
      l.maximo = std::max(l.maximo, c);
      if (c >= kContrasteMinimo) ++l.pixeles;
    }
  }
  return l;
}

QString Falta(const QWidget* w, const QString& texto, const Lectura& l) {
  return QStringLiteral("%1 \"%2\" (%3x%4): %5 text pixels, best contrast %6")
      .arg(w->objectName(), texto)
      .arg(w->width())
      .arg(w->height())
      .arg(l.pixeles)
      .arg(l.maximo, 0, 'f', 2);
}

// Where w is seen in the window's coordinates; empty when nothing of it is.
QRect DondeSeVe(QWidget* ventana, QWidget* w) {
  const QRect visible = w->visibleRegion().boundingRect();
  return visible.isEmpty() ? QRect() : QRect(w->mapTo(ventana, visible.topLeft()), visible.size());
}

// The labels under raiz a person sees whose text cannot be read against
// what is drawn behind them (their own fill or whatever band they stand on).
// A disabled label (the dimmed twin of an action not offered now) recedes
// but is read as well. A label's text may touch its edges (a lone "*" is 6
// pixels wide), and no label here has a border that could pass for text.
QStringList EtiquetasIlegibles(QWidget* ventana, QWidget* raiz, const QImage& imagen) {
  QStringList faltas;
  for (QLabel* e : raiz->findChildren<QLabel*>()) {
    const QString texto = e->text().remove(QLatin1Char('&'));
    if (!e->isVisible() || texto.trimmed().isEmpty()) continue;
    const QRect dondeSeVe = DondeSeVe(ventana, e);
    if (dondeSeVe.height() < 6) continue;
    const Lectura l = LeerTexto(imagen, dondeSeVe, dondeSeVe, 0);
    if (l.pixeles < kPixelesMinimos) faltas << Falta(e, texto, l);
  }
  return faltas;
}

// The buttons under raiz a person sees and may press now, and whose text
// cannot be read, then the labels. A focus stop of a few pixels is no button
// to look at.
QStringList IlegiblesBajo(QWidget* ventana, QWidget* raiz) {
  QStringList faltas;
  const QImage imagen = ventana->grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (QAbstractButton* b : raiz->findChildren<QAbstractButton*>()) {
    if (!qobject_cast<QPushButton*>(b) && !qobject_cast<QToolButton*>(b)) continue;
    const QString texto = b->text().remove(QLatin1Char('&'));
    if (!b->isVisible() || !b->isEnabled() || texto.trimmed().isEmpty()) continue;
    if (b->width() < 16 || b->height() < 12) continue;
    const QRect dondeSeVe = DondeSeVe(ventana, b);
    if (dondeSeVe.isEmpty()) continue;
    const QRect boton(b->mapTo(ventana, QPoint(0, 0)), b->size());
    const QFontMetrics fm = b->fontMetrics();
    const int ancho = std::min(fm.horizontalAdvance(texto) + 8, b->width());
    QRect banda(0, 0, ancho, fm.height() + 4);
    banda.moveCenter(boton.center());
    banda = banda.intersected(dondeSeVe);
    if (banda.isEmpty()) continue;
    const Lectura l = LeerTexto(imagen, boton.intersected(dondeSeVe), banda, 3);
    if (l.pixeles < kPixelesMinimos) faltas << Falta(b, texto, l);
  }
  return faltas + EtiquetasIlegibles(ventana, raiz, imagen);
}

class ContrasteBotones : public pruebas::VentaPrueba {};

TEST_F(ContrasteBotones, EveryVisibleButtonAndLabelOfEveryPageAndPanelShowsItsText) {
  ventana->resize(1366, 768);
  // The customer form is built on its first use.
  pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Nuevo Cliente"));
  QCoreApplication::processEvents();
  auto* paginas = ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"));
  ASSERT_NE(paginas, nullptr);
  for (int i = 0; i < paginas->count(); ++i) {
    QWidget* pagina = paginas->widget(i);
    SCOPED_TRACE(pagina->objectName().toStdString());
    paginas->setCurrentIndex(i);
    QCoreApplication::processEvents();
    const QStringList faltas = IlegiblesBajo(ventana.get(), pagina);
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
  }
  paginas->setCurrentWidget(ventana->WidgetPagina(ui::Pagina::Venta));
  QCoreApplication::processEvents();
  {
    // The window's own frame around the page: toolbar and side menu.
    SCOPED_TRACE("ventana");
    const QStringList faltas = IlegiblesBajo(ventana.get(), ventana.get());
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
  }
  // A copy: showing a panel raises it, which reorders the layer's children.
  const QObjectList hijos = ventana->CapaFlotante()->children();
  int panelesVistos = 0;
  for (QObject* hijo : hijos) {
    auto* panel = qobject_cast<QWidget*>(hijo);
    if (!panel) continue;
    SCOPED_TRACE(panel->objectName().toStdString());
    ventana->MostrarModal(panel);
    QCoreApplication::processEvents();
    if (!panel->isVisible()) continue;
    ++panelesVistos;
    const QStringList faltas = IlegiblesBajo(ventana.get(), panel);
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
    ventana->OcultarModal(panel);
  }
  EXPECT_GT(panelesVistos, 20);
}

}  // namespace

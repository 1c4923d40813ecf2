// Every button a person must press can be read: each page of the window and
// each floating panel rendered offscreen at 1366x768, and the text of every
// visible, enabled button found on the pixels against the button's own
// background. A button that no style rule reaches (white text on the white
// panel) fails here whatever its name.

#include <QAbstractButton>
#include <QImage>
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
// dozens of such pixels, a blank button none.
constexpr int kPixelesMinimos = 8;

struct Lectura {
  int pixeles = 0;      // in the text's band that stand out from their row
  double maximo = 1.0;  // the best contrast found
};

// The text's band of the button as rendered: each row's background is the
// colour most of that row has (a gradient changes from row to row), and a
// text pixel is one that stands out from it.
Lectura LeerTexto(const QImage& imagen, const QRect& boton, const QRect& texto) {
  Lectura l;
  const QRect banda = texto.intersected(boton.adjusted(3, 3, -3, -3));
  for (int y = banda.top(); y <= banda.bottom(); ++y) {
    std::map<QRgb, int> cuenta;
    for (int x = boton.left() + 3; x <= boton.right() - 3; ++x) ++cuenta[imagen.pixel(x, y)];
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

// The buttons under raiz a person sees and may press now, and whose text
// cannot be read. A focus stop of a few pixels is no button to look at.
QStringList IlegiblesBajo(QWidget* ventana, QWidget* raiz) {
  QStringList faltas;
  const QImage imagen = ventana->grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (QAbstractButton* b : raiz->findChildren<QAbstractButton*>()) {
    if (!qobject_cast<QPushButton*>(b) && !qobject_cast<QToolButton*>(b)) continue;
    const QString texto = b->text().remove(QLatin1Char('&'));
    if (!b->isVisible() || !b->isEnabled() || texto.trimmed().isEmpty()) continue;
    if (b->width() < 16 || b->height() < 12) continue;
    const QRect visible = b->visibleRegion().boundingRect();
    if (visible.isEmpty()) continue;
    const QRect boton(b->mapTo(ventana, QPoint(0, 0)), b->size());
    const QFontMetrics fm = b->fontMetrics();
    const int ancho = std::min(fm.horizontalAdvance(texto) + 8, b->width());
    QRect banda(0, 0, ancho, fm.height() + 4);
    banda.moveCenter(boton.center());
    const QRect dondeSeVe(b->mapTo(ventana, visible.topLeft()), visible.size());
    banda = banda.intersected(dondeSeVe);
    if (banda.isEmpty()) continue;
    const Lectura l = LeerTexto(imagen, boton.intersected(dondeSeVe), banda);
    if (l.pixeles < kPixelesMinimos)
      faltas << QStringLiteral("%1 \"%2\": %3 text pixels, best contrast %4")
                    .arg(b->objectName(), texto)
                    .arg(l.pixeles)
                    .arg(l.maximo, 0, 'f', 2);
  }
  return faltas;
}

class ContrasteBotones : public pruebas::VentaPrueba {};

TEST_F(ContrasteBotones, EveryVisibleButtonOfEveryPageAndPanelShowsItsText) {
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

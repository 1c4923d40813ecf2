// Every text a person must read can be read: each page of the window and
// each floating panel rendered offscreen at 1366x768, and the text of every
// visible, enabled button and of every visible label, edit, combo, spin box
// and memo found on the pixels against what is drawn behind it. A button that no style rule reaches, or a
// label styled white for a purple band that stands on the grey page, fails
// here whatever its name.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "Contraste.h"
#include "ControlesCaja.h"
#include "ControlesPantallas.h"
#include "ControlesVentaAgil.h"
#include "RecorridoFoco.h"
#include "VentaPrueba.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/ModoGerente.h"
#include "register/ui/tbItemCorteCaja.h"

using namespace zarvo;

namespace {

using pruebas::Contraste;

// White text on the pink cancel gradient is about 2.5:1 at its lightest;
// white on white, or a pale grey, stays well under 1.5.
constexpr double kContrasteMinimo = 2.0;
// What a cashier must read on the quick sale, and in an open list: at least
// 4.5:1 against what is drawn behind it; a disabled text recedes to 3:1.
constexpr double kContrasteLectura = 4.5;
constexpr double kContrasteApagado = 3.0;
// Glyph stems of the 12 px font reach the text colour: a short word has
// dozens of such pixels, white on white or grey none. A lone "*" draws 4
// and a "…" of a font without stems a handful, so the floor is low.
constexpr int kPixelesMinimos = 2;

struct Lectura {
  int pixeles = 0;      // in the text's band that stand out from their row
  double maximo = 1.0;  // the best contrast found
};

// The text's band of a control as rendered: each row's background is the
// colour most of that row has inside the control's frame (a gradient changes
// from row to row), and a text pixel is one that stands out from it. The
// margin keeps the frame's own border out; pixels in `fuera` (an edit's
// cursor) are not read.
Lectura LeerTexto(const QImage& imagen, const QRect& control, const QRect& texto, int margen,
                  const QRect& fuera = {}, double minimo = kContrasteMinimo) {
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
      if (fuera.contains(x, y)) continue;
      const double c = Contraste(imagen.pixel(x, y), fondo);
      l.maximo = std::max(l.maximo, c);
      if (c >= minimo) ++l.pixeles;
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
// estricto: the bounds a cashier's reading needs, not the floor that tells
// text from none.
QStringList EtiquetasIlegibles(QWidget* ventana, QWidget* raiz, const QImage& imagen, bool estricto = false) {
  QStringList faltas;
  for (QLabel* e : raiz->findChildren<QLabel*>()) {
    const QString texto = e->text().remove(QLatin1Char('&'));
    if (!e->isVisible() || texto.trimmed().isEmpty()) continue;
    const QRect dondeSeVe = DondeSeVe(ventana, e);
    if (dondeSeVe.height() < 6) continue;
    const double minimo = !estricto        ? kContrasteMinimo
                          : e->isEnabled() ? kContrasteLectura
                                           : kContrasteApagado;
    const Lectura l = LeerTexto(imagen, dondeSeVe, dondeSeVe, 0, {}, minimo);
    if (l.pixeles < kPixelesMinimos) faltas << Falta(e, texto, l);
  }
  return faltas;
}

QStringList EtiquetasIlegiblesAlLeer(QWidget* ventana, QWidget* raiz) {
  const QImage imagen = ventana->grab().toImage().convertToFormat(QImage::Format_RGB32);
  return EtiquetasIlegibles(ventana, raiz, imagen, true);
}

// The choices of a drop-down list, opened, that cannot be read against their
// row: the current one on its highlight, the others on the list.
QStringList ListaIlegible(QComboBox* combo) {
  combo->showPopup();
  QCoreApplication::processEvents();
  QAbstractItemView* vista = combo->view();
  QWidget* lista = vista->window();
  QStringList faltas;
  if (!lista->isVisible()) faltas << combo->objectName() + QStringLiteral(" did not open");
  const QImage imagen = lista->grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (int i = 0; i < combo->count(); ++i) {
    // A row may reach past the list's edge: only what shows is read.
    const QRect fila =
        vista->visualRect(combo->model()->index(i, combo->modelColumn(), combo->rootModelIndex()))
            .intersected(vista->viewport()->rect());
    if (fila.isEmpty()) continue;
    const QRect donde(vista->viewport()->mapTo(lista, fila.topLeft()), fila.size());
    // The margin keeps the highlight's frame out.
    const Lectura l = LeerTexto(imagen, donde, donde, 3, {}, kContrasteLectura);
    if (l.pixeles < kPixelesMinimos)
      faltas << QStringLiteral("%1 open, %2 \"%3\": %4 text pixels, best contrast %5")
                    .arg(combo->objectName(),
                         i == combo->currentIndex() ? QStringLiteral("current") : QStringLiteral("choice"),
                         combo->itemText(i))
                    .arg(l.pixeles)
                    .arg(l.maximo, 0, 'f', 2);
  }
  combo->hidePopup();
  QCoreApplication::processEvents();
  return faltas;
}

// The fields under raiz a person sees whose text cannot be read: every
// visible edit, combo and spin box showing a value, and every memo. A
// disabled one recedes but is read as well. Only the part that holds the text
// is read (a combo's arrow or a spin box's buttons would pass for text), and
// a focused edit's cursor is left out. A combo's or a spin box's own edit is
// read as the field it belongs to.
QStringList CamposIlegibles(QWidget* ventana, QWidget* raiz, const QImage& imagen) {
  QStringList faltas;
  for (QWidget* w : raiz->findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    QString texto;
    QWidget* parte = w;  // the widget that draws the text
    QRect zona = w->rect();
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
      texto = combo->currentText();
      if (combo->isEditable()) {
        parte = combo->lineEdit();
        zona = parte->rect();
      } else {
        QStyleOptionComboBox opcion;
        opcion.initFrom(combo);
        opcion.editable = false;
        opcion.frame = combo->hasFrame();
        zona =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, combo);
      }
    } else if (auto* giro = qobject_cast<QAbstractSpinBox*>(w)) {
      texto = giro->text();
      parte = giro->findChild<QLineEdit*>();
      zona = parte->rect();
    } else if (auto* edicion = qobject_cast<QLineEdit*>(w)) {
      if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
        continue;
      texto = edicion->displayText();
      // An action's icon at either end is no text.
      for (const QWidget* icono : edicion->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!icono->isVisible()) continue;
        if (icono->geometry().center().x() > zona.center().x())
          zona.setRight(std::min(zona.right(), icono->x() - 1));
        else
          zona.setLeft(std::max(zona.left(), icono->geometry().right() + 1));
      }
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
      texto = memo->toPlainText();
      parte = memo->viewport();
      zona = parte->rect();
    } else {
      continue;
    }
    if (texto.trimmed().isEmpty() || zona.height() < 6 || zona.width() < 6) continue;
    const QRect dondeSeVe = DondeSeVe(ventana, parte);
    if (dondeSeVe.isEmpty()) continue;
    // A field scrolled almost out of sight shows no whole line of text.
    const QRect campo = QRect(parte->mapTo(ventana, zona.topLeft()), zona.size()).intersected(dondeSeVe);
    if (campo.height() < 6) continue;
    QRect cursor;
    if (auto* edicion = qobject_cast<QLineEdit*>(parte); edicion && edicion->hasFocus()) {
      const QRect r = edicion->inputMethodQuery(Qt::ImCursorRectangle).toRect().adjusted(-2, 0, 2, 0);
      cursor = QRect(edicion->mapTo(ventana, r.topLeft()), r.size());
    }
    const Lectura l = LeerTexto(imagen, campo, campo, 2, cursor);
    if (l.pixeles < kPixelesMinimos) faltas << Falta(w, texto.left(30), l);
  }
  return faltas;
}

// The buttons under raiz a person sees and may press now, and whose text
// cannot be read, then the labels and the fields. A focus stop of a few pixels is no button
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
  return faltas + EtiquetasIlegibles(ventana, raiz, imagen) + CamposIlegibles(ventana, raiz, imagen);
}

class ContrasteBotones : public pruebas::VentaPrueba {};

TEST_F(ContrasteBotones, EveryVisibleButtonLabelAndFieldOfEveryPageAndPanelShowsItsText) {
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

// A paid sale shown read-only from the lookup: its customer, seller, price
// list and global discount are disabled fields, read like any other.
TEST_F(ContrasteBotones, EveryFieldOfAStoredSaleShownCanBeRead) {
  ventana->resize(1366, 768);
  Escanear(QStringLiteral("2*7501055300075"));
  ASSERT_EQ(Filas(), 1) << avisos->mensajes.join(u'\n').toStdString();
  ASSERT_NO_FATAL_FAILURE(PagarEnEfectivo());
  ASSERT_NO_FATAL_FAILURE(MostrarVentaGuardada());
  QCoreApplication::processEvents();
  const auto c = Controles(p);
  for (QWidget* campo : std::initializer_list<QWidget*>{c.edtClienteSeleccionado, c.cbVendedor,
                                                        c.edtDescGlobal, c.cbListaPrecios}) {
    SCOPED_TRACE(campo->objectName().toStdString());
    EXPECT_TRUE(campo->isVisible());
    EXPECT_FALSE(campo->isEnabled());
  }
  EXPECT_FALSE(c.edtClienteSeleccionado->text().isEmpty());
  EXPECT_FALSE(c.cbVendedor->currentText().isEmpty());
  const QStringList faltas = IlegiblesBajo(ventana.get(), p);
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
}

// Every list a page offers, opened: each choice, the current one on its
// highlight, can be read (the seller's list showed its current name white on
// beige).
TEST_F(ContrasteBotones, EveryChoiceOfEveryOpenListCanBeRead) {
  ventana->resize(1366, 768);
  auto* paginas = ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"));
  ASSERT_NE(paginas, nullptr);
  int listas = 0;
  for (int i = 0; i < paginas->count(); ++i) {
    QWidget* pagina = paginas->widget(i);
    SCOPED_TRACE(pagina->objectName().toStdString());
    paginas->setCurrentIndex(i);
    QCoreApplication::processEvents();
    for (QComboBox* combo : pagina->findChildren<QComboBox*>()) {
      if (!combo->isVisible() || !combo->isEnabled() || combo->count() == 0) continue;
      ++listas;
      const QStringList faltas = ListaIlegible(combo);
      EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
    }
  }
  // The sale page's seller among them.
  EXPECT_GT(listas, 3);
}

// Where a text of w is read: a button's text band against the button's
// fill, a label's place against the band it stands on (its parent's width).
struct Zona {
  QString que;
  QRect fondo, texto;
};

Zona ZonaDe(QWidget* ventana, QWidget* w) {
  const QRect dondeSeVe = DondeSeVe(ventana, w);
  auto* boton = qobject_cast<QAbstractButton*>(w);
  if (!boton) {
    const QRect padre = DondeSeVe(ventana, w->parentWidget());
    return {w->objectName(), QRect(padre.left(), dondeSeVe.top(), padre.width(), dondeSeVe.height()),
            dondeSeVe};
  }
  const QString texto = boton->text().remove(QLatin1Char('&'));
  const QFontMetrics fm = boton->fontMetrics();
  QRect banda(0, 0, std::min(fm.horizontalAdvance(texto) + 8, boton->width()), fm.height() + 4);
  banda.moveCenter(QRect(boton->mapTo(ventana, QPoint(0, 0)), boton->size()).center());
  return {w->objectName(), dondeSeVe.adjusted(3, 3, -3, -3), banda};
}

// The cells of a grid that show a text.
std::vector<Zona> CeldasDe(QWidget* ventana, QAbstractItemView* rejilla) {
  std::vector<Zona> zonas;
  const QAbstractItemModel* m = rejilla->model();
  for (int f = 0; f < m->rowCount(); ++f)
    for (int c = 0; c < m->columnCount(); ++c) {
      const QModelIndex i = m->index(f, c);
      const QRect celda = rejilla->visualRect(i).intersected(rejilla->viewport()->rect());
      if (m->data(i).toString().trimmed().isEmpty() || celda.width() < 8) continue;
      const QRect donde(rejilla->viewport()->mapTo(ventana, celda.topLeft()), celda.size());
      zonas.push_back({m->data(i).toString(), donde.adjusted(2, 1, -2, -1), donde.adjusted(2, 1, -2, -1)});
    }
  return zonas;
}

class ContrasteLectura : public pruebas::VentaPrueba {
 protected:
  // A button pressed from the keyboard: focused, then Space.
  static void Pulsar(QAbstractButton* boton) {
    boton->setFocus();
    QTest::keyClick(boton, Qt::Key_Space);
  }
};

// Texts a cashier must read, each at 4.5:1 at its weakest row: the buttons'
// white on their gradient's top, the sale's totals band, the red answers on
// white, the login and the cut's figures in their disabled grid. Each is
// reached as a cashier reaches it.
TEST_F(ContrasteLectura, EachTextReadsAtFourAndAHalfWhereItIsDrawn) {
  ventana->resize(1366, 768);
  auto* paginas = ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"));
  const struct Caso {
    const char* caso;
    std::function<std::vector<Zona>()> llegar;
    std::function<void()> salir;  // once read
  } casos[] = {
      {"the sale's status before its first line",
       [this] {
         EXPECT_EQ(Controles(p).lblEstatusVenta->text(), QStringLiteral("No Aplica"));
         return std::vector<Zona>{ZonaDe(ventana.get(), Controles(p).lblEstatusVenta)};
       }},
      {"the red \"Cancelar\" of \"Manejo de Efectivo\"",
       [this] {
         Pulsar(Controles(p).spdbtnDepositoRetiro);
         auto* efectivo = ventana->findChild<ui::recDepositos*>();
         EXPECT_NE(efectivo, nullptr);
         if (!efectivo) return std::vector<Zona>{};
         EXPECT_TRUE(efectivo->isVisible());
         return std::vector<Zona>{ZonaDe(ventana.get(), Controles(efectivo).spdbtnCancelarDeposito)};
       },
       [this] {
         auto* efectivo = ventana->findChild<ui::recDepositos*>();
         Pulsar(Controles(efectivo).spdbtnCancelarDeposito);
         EXPECT_FALSE(efectivo->isVisible());
       }},
      {"the sale page's purple and pink buttons and its totals band",
       [this] {
         Escanear(QStringLiteral("7501026005947"));
         EXPECT_EQ(Filas(), 1) << avisos->mensajes.join(u'\n').toStdString();
         QWidget* v = ventana.get();
         std::vector<Zona> zonas{ZonaDe(v, Controles(p).spdbtnConfirmarVenta),
                                 ZonaDe(v, Controles(p).spdbtnCodigos),
                                 ZonaDe(v, Controles(p).spdbtnSincronizarVentasPantallaVentas),
                                 ZonaDe(v, Controles(p).spdbtnEliminarRegVentaCodigo)};
         for (QLabel* l : Controles(p).lblDatoSubTotal->parentWidget()->findChildren<QLabel*>())
           if (l->isVisible() && !l->text().isEmpty()) zonas.push_back(ZonaDe(v, l));
         return zonas;
       }},
      {"a manager key refused",
       [this] {
         Pulsar(Controles(p).spdbtnModoGerente);
         ui::PanelClaveGerente* modal = ventana->Gerente().trectModoGerente;
         EXPECT_TRUE(modal->isVisible());
         if (modal->ConUsuarios()) {
           QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // the first manager
           pruebas::Tab();
         }
         QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0000"));
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         EXPECT_EQ(Controles(modal).lblError->text(), QStringLiteral("La clave gerente no es correcta"));
         return std::vector<Zona>{ZonaDe(ventana.get(), Controles(modal).lblError)};
       },
       [this] {
         Pulsar(Controles(ventana->Gerente().trectModoGerente).btnCancelar);
         EXPECT_FALSE(ventana->Gerente().trectModoGerente->isVisible());
       }},
      {"the cut's figures",
       [this] {
         pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Inicio"));
         Escanear(QStringLiteral("7501026005947"));
         PagarEnEfectivo();
         pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Corte de Caja"));
         auto* c = ventana->findChild<ui::tbItemCorteCaja*>(QStringLiteral("tbItemCorteCaja"));
         Pulsar(Controles(c).spdbtnConsultaCortesPendientesPorFecha);
         QTableView* rejilla = Controles(c).strgrdCorteCaja;
         EXPECT_FALSE(rejilla->isEnabled());
         EXPECT_GT(rejilla->model()->rowCount(), 0) << avisos->mensajes.join(u'\n').toStdString();
         return CeldasDe(ventana.get(), rejilla);
       }},
      {"the login",
       [this] {
         auto* login = ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage"));
         ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->setCurrentWidget(login);
         return std::vector<Zona>{ZonaDe(ventana.get(), Controles(login).spdbtnIngresarSistema)};
       }},
  };
  ASSERT_NE(paginas, nullptr);
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.caso);
    const std::vector<Zona> zonas = caso.llegar();
    QCoreApplication::processEvents();
    const QImage imagen = ventana->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(zonas.empty());
    for (const Zona& z : zonas) {
      const double peor = pruebas::PeorContrasteTexto(imagen, z.fondo, z.texto);
      EXPECT_GE(peor, kContrasteLectura) << z.que.toStdString();
    }
    if (caso.salir) caso.salir();
  }
}

class ContrasteVentaAgil : public pruebas::VentaPrueba {
 protected:
  ContrasteVentaAgil() {
    usuario = QStringLiteral("cajero4");
    clave = QStringLiteral("secreto4");
    nombreCaja = QStringLiteral("Caja Ágil");
  }
};

// The quick sale's answers to the cashier stand on its purple totals band,
// and a line cancelled stays selected on the purple highlight: each reads at
// 4.5:1, as does its payment's currency list opened.
TEST_F(ContrasteVentaAgil, TheMessagesTheCancelledLineAndTheCurrencyListCanBeRead) {
  ventana->resize(1366, 768);
  pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Venta Ágil"));
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::VentaAgil) << avisos->mensajes.join(u'\n').toStdString();
  auto* a = ventana->findChild<ui::tbiVentaAgil*>(QStringLiteral("tbiVentaAgil"));
  const pruebas::ControlesVentaAgil ctl(a);
  ctl.Ingresar(QStringLiteral("7501026005947"));
  ctl.Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(ctl.LayContProductos->Cantidad(), 2) << ctl.lblMensajeVentaAgil->text().toStdString();
  {
    // The customer's name on the page's purple band.
    QCoreApplication::processEvents();
    ASSERT_FALSE(ctl.lblClienteVentaAgil->text().isEmpty());
    const QImage imagen = ventana->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const Zona z = ZonaDe(ventana.get(), ctl.lblClienteVentaAgil);
    EXPECT_GE(pruebas::PeorContrasteTexto(imagen, z.fondo, z.texto), kContrasteLectura);
  }

  const auto leerMensaje = [&](const QString& esperado) {
    SCOPED_TRACE(esperado.toStdString());
    QCoreApplication::processEvents();
    ASSERT_EQ(ctl.lblMensajeVentaAgil->text(), esperado);
    ASSERT_TRUE(ctl.lblMensajeVentaAgil->isVisible());
    const QStringList faltas =
        EtiquetasIlegiblesAlLeer(ventana.get(), ctl.lblMensajeVentaAgil->parentWidget());
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
  };
  ctl.Ingresar(QStringLiteral("NO-EXISTE-9"));
  leerMensaje(QStringLiteral("No se encontró el producto"));
  ctl.Alt('D');
  leerMensaje(QStringLiteral("No cuenta con permiso para realizar esta operación"));
  // A value refused in its panel.
  sesion.ModoGerenteActivo = true;
  ctl.Alt('L');
  ASSERT_TRUE(ctl.recFondoDescuentoVentaAgil->isVisible());
  ctl.edtDescuentoVentaAgil->clear();
  QTest::keyClick(ctl.edtDescuentoVentaAgil, Qt::Key_Return);
  ASSERT_FALSE(ctl.lblMensajeDescuentoVentaAgil->text().isEmpty());
  QCoreApplication::processEvents();
  {
    const QStringList faltas = EtiquetasIlegiblesAlLeer(ventana.get(), ctl.recFondoDescuentoVentaAgil);
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
  }
  QTest::keyClick(ctl.edtDescuentoVentaAgil, Qt::Key_Escape);
  ASSERT_FALSE(ctl.recFondoDescuentoVentaAgil->isVisible());

  // The soap at a discount (manager mode), its green line under its price.
  QTest::keyClick(ctl.edtProductoVentaAgil, Qt::Key_Up);
  ctl.Alt('D');
  ASSERT_TRUE(ctl.recFondoDescuentoVentaAgil->isVisible());
  ctl.edtDescuentoVentaAgil->setText(QStringLiteral("10"));
  QTest::keyClick(ctl.edtDescuentoVentaAgil, Qt::Key_Return);
  ASSERT_FALSE(ctl.recFondoDescuentoVentaAgil->isVisible());
  ASSERT_EQ(ctl.LayContProductos->TextoDescuento(0), QStringLiteral("10% de descuento"));
  QTest::keyClick(ctl.edtProductoVentaAgil, Qt::Key_Down);

  // The bun cancelled: its red row comes last, selected; then its own row,
  // then the soap's.
  ctl.Alt('E');
  ASSERT_TRUE(ctl.recFondoConfirmacion->isVisible());
  QTest::mouseClick(ctl.spdbtnAceptarConfirmacion, Qt::LeftButton);
  ASSERT_EQ(ctl.LayContProductos->Cantidad(), 3);
  for (int seleccionado : {2, 1, 0}) {
    SCOPED_TRACE(seleccionado);
    while (ctl.LayContProductos->RenglonSeleccionadoVentaAgil() > seleccionado)
      QTest::keyClick(ctl.edtProductoVentaAgil, Qt::Key_Up);
    ASSERT_EQ(ctl.LayContProductos->RenglonSeleccionadoVentaAgil(), seleccionado);
    QCoreApplication::processEvents();
    const QStringList faltas = EtiquetasIlegiblesAlLeer(ventana.get(), ctl.LayContProductos);
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
  }

  // The sale held, then found again: its row chosen on the grid.
  ctl.Alt('N');
  ctl.Alt('V');
  ASSERT_TRUE(ctl.recFondoVentasAgil->isVisible());
  // Stamped by the page's own clock: today.
  ctl.deFechaInicialVentasAgil->setDate(QDate::currentDate().addDays(-1));
  ctl.deFechaFinalVentasAgil->setDate(QDate::currentDate().addDays(1));
  ctl.spdbtnConsultarModalVentasAgil->click();
  QTableWidget* rejilla = ctl.strgrdVentasAbiertasAgil;
  ASSERT_EQ(rejilla->rowCount(), 1);
  ASSERT_EQ(rejilla->currentRow(), 0);
  QCoreApplication::processEvents();
  {
    const QImage imagen = ventana->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int c = 0; c < rejilla->columnCount(); ++c) {
      if (rejilla->isColumnHidden(c) || rejilla->item(0, c)->text().isEmpty()) continue;
      const QRect celda = rejilla->visualItemRect(rejilla->item(0, c));
      const QRect donde(rejilla->viewport()->mapTo(ventana.get(), celda.topLeft()), celda.size());
      const Lectura l = LeerTexto(imagen, donde, donde, 2, {}, kContrasteLectura);
      EXPECT_GE(l.pixeles, kPixelesMinimos)
          << rejilla->item(0, c)->text().toStdString() << ": best contrast " << l.maximo;
    }
  }
  QTest::keyClick(rejilla, Qt::Key_Return);
  ASSERT_FALSE(ctl.recFondoVentasAgil->isVisible());

  ctl.Alt('A');
  ASSERT_TRUE(ctl.ModalPagoVentaAgil->isVisible());
  auto* monedas = ctl.ModalPagoVentaAgil->findChild<QComboBox*>(QStringLiteral("cbMonedasModuloPago"));
  ASSERT_NE(monedas, nullptr);
  ASSERT_GE(monedas->count(), 2);
  for (int actual = 0; actual < monedas->count(); ++actual) {
    monedas->setCurrentIndex(actual);
    const QStringList faltas = ListaIlegible(monedas);
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
  }
}

}  // namespace

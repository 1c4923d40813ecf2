#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <cstdlib>
#include <map>
#include <optional>

#include "Contraste.h"
#include "ControlesPantallas.h"
#include "VentaPrueba.h"
#include "core/ui/BotonRectangulo.h"
#include "core/ui/UnidadEstilos.h"

using namespace zarvo::ui;

namespace {

// A gradient row or an antialiased edge is never exact; a few units apart is the same colour.
::testing::AssertionResult Parecido(const QImage& imagen, QPoint punto, QRgb esperado, int tolerancia = 10) {
  const QColor real = imagen.pixelColor(punto);
  const QColor quiero = QColor::fromRgba(esperado);
  if (std::abs(real.red() - quiero.red()) <= tolerancia &&
      std::abs(real.green() - quiero.green()) <= tolerancia &&
      std::abs(real.blue() - quiero.blue()) <= tolerancia &&
      std::abs(real.alpha() - quiero.alpha()) <= tolerancia)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "at (" << punto.x() << "," << punto.y() << ") " << real.name(QColor::HexArgb).toStdString()
         << " instead of " << quiero.name(QColor::HexArgb).toStdString();
}

enum class Tipo { Marco, Boton, Edit, Combo, Memo, Giro };

QWidget* Crear(Tipo tipo, QWidget* padre) {
  switch (tipo) {
    case Tipo::Marco:
      return new QFrame(padre);
    case Tipo::Boton:
      return new QPushButton(padre);
    case Tipo::Edit:
      return new QLineEdit(padre);
    case Tipo::Combo:
      return new QComboBox(padre);
    case Tipo::Memo:
      return new QPlainTextEdit(padre);
    case Tipo::Giro:
      return new QDoubleSpinBox(padre);
  }
  return nullptr;
}

class UnidadEstilosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    raiz_.resize(400, 3000);
    AplicarEstilosBotones(&raiz_);
  }

  // Each control gets its own strip of the window, so that a picture of it
  // shows the window behind it where it draws nothing.
  QWidget* Colocar(QWidget* w, QSize tam = {120, 40}) {
    w->setGeometry(QRect({0, siguienteY_}, tam));
    siguienteY_ += tam.height() + 10;
    return w;
  }

  QWidget* Control(Tipo tipo, const char* nombre = "") {
    QWidget* w = Crear(tipo, &raiz_);
    w->setObjectName(QString::fromLatin1(nombre));
    return Colocar(w);
  }

  // What the screen shows: the window painted over the control's place.
  QImage Imagen(QWidget* w) { return raiz_.grab(QRect(w->mapTo(&raiz_, QPoint(0, 0)), w->size())).toImage(); }

  QRgb FondoVentana() const { return raiz_.palette().color(QPalette::Window).rgba(); }

  QWidget raiz_;
  int siguienteY_ = 0;
};

// A screen gets the look only by naming its controls as the terminal names them.
TEST_F(UnidadEstilosTest, LosControlesNombradosTomanSuAspecto) {
  struct Caso {
    const char* nombre;
    Tipo tipo;
    QRgb arriba, abajo;         // just inside the top and the bottom edge, mid-width
    std::optional<QRgb> borde;  // the stroke, mid-width on the top edge
  };
  const Caso casos[] = {
      {"recEnviarLogs", Tipo::Boton, 0xFF8662C1, 0xFF6C42B2, 0xFF9F75E5},
      {"trectbtnCancelarPedido", Tipo::Boton, 0xFFB5557B, 0xFFC94479, 0xFFFF5B57},
      {"recEncabezadoEnvioCorreos", Tipo::Marco, 0xFF8662C1, 0xFF6C42B2, 0xFF9F75E5},
      {"rectGuardarConfigObligatorios", Tipo::Marco, 0xFFD9E0E7, 0xFFD9E0E7, 0xFFD9E0E7},
      {"Rectangle6", Tipo::Marco, FondoVentana(), FondoVentana(), 0xFF9F75E5},
      {"recCerrarAyudaVentaAgil", Tipo::Boton, 0xFF6C757D, 0xFF6C757D, 0xFF545B62},
      {"recModificarTipoCambioClienteAgil", Tipo::Marco, 0xFF000000, 0xFF000000, 0xFF000000},
      {"btnRegresarDeImpresionDoble", Tipo::Boton, 0xFF0000FF, 0xFF0000FF, std::nullopt},
      // The stroke is the null colour: the beige reaches the edge.
      {"edtDestinatario", Tipo::Edit, 0xFFF5F5DC, 0xFFF5F5DC, 0xFFF5F5DC},
      {"EditLicencia", Tipo::Edit, 0xFFF5F5DC, 0xFFF5F5DC, 0xFFF5F5DC},
      {"cbVendedor", Tipo::Combo, 0xFFF5F5DC, 0xFFF5F5DC, 0xFFF5F5DC},
      {"memObservacionesVentaEncabezado", Tipo::Memo, 0xFFF5F5DC, 0xFFF5F5DC, std::nullopt},
      {"cbMonedasModuloPago", Tipo::Combo, 0xFF8662C1, 0xFF6C42B2, 0xFF9F75E5},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const QImage img = Imagen(Control(c.tipo, c.nombre));
    // A combo's arrow sits on the right; the left third is plain background.
    const int x = c.tipo == Tipo::Combo ? 30 : 60;
    EXPECT_TRUE(Parecido(img, {x, 3}, c.arriba));
    EXPECT_TRUE(Parecido(img, {x, img.height() - 4}, c.abajo));
    if (c.borde) {
      EXPECT_TRUE(Parecido(img, {x, 0}, *c.borde));
    }
  }
}

// Looks no named control takes any more, given by their routines.
TEST_F(UnidadEstilosTest, LineaMoradaYBotonRojoPorSuRutina) {
  QWidget* linea = Control(Tipo::Marco);
  EstiloLineaMorada(linea);
  QImage img = Imagen(linea);
  EXPECT_TRUE(Parecido(img, {60, 3}, 0xFF9F75E5));
  EXPECT_TRUE(Parecido(img, {60, img.height() - 4}, 0xFF9F75E5));
  QWidget* rojo = Control(Tipo::Boton);
  EstiloBotonRojo(rojo);
  img = Imagen(rojo);
  EXPECT_TRUE(Parecido(img, {60, 3}, 0xFFDC0000));
  EXPECT_TRUE(Parecido(img, {60, img.height() - 4}, 0xFFDC0000));
  // Its white text reads at 4.5:1.
  EXPECT_GE(zarvo::pruebas::Contraste(0xFFFFFFFF, img.pixel(60, 3)), 4.5);
}

TEST_F(UnidadEstilosTest, UnControlSinNombreConocidoQuedaComoLoDibujaQt) {
  QWidget* sinNombre = Control(Tipo::Edit, "edtCualquiera");
  QWidget* conNombre = Control(Tipo::Edit, "edtDestinatario");
  EXPECT_FALSE(Parecido(Imagen(sinNombre), {60, 20}, 0xFFF5F5DC));
  EXPECT_TRUE(Parecido(Imagen(conNombre), {60, 20}, 0xFFF5F5DC));

  // A label has no background to treat: the edit routines leave it alone.
  auto* etiqueta = new QLabel(QStringLiteral("Total"), &raiz_);
  Colocar(etiqueta);
  const QImage antes = Imagen(etiqueta);
  EstiloFondoControl(etiqueta);
  EstiloFondoComboBoxGradiente(etiqueta);
  EXPECT_EQ(Imagen(etiqueta), antes);
}

// The focus traps and the hover switch looks on controls already shown; each
// switch changes only what its style names.
TEST_F(UnidadEstilosTest, CambiarDeAspectoConservaLoQueElEstiloNoToca) {
  QWidget* enviar = Control(Tipo::Boton, "RecEnviarCorreo");
  ASSERT_TRUE(Parecido(Imagen(enviar), {60, 3}, 0xFF8662C1));

  EstiloGradienteMoradoOscuro(enviar);
  QImage img = Imagen(enviar);
  EXPECT_TRUE(Parecido(img, {60, 3}, 0xFF7C58B9));
  EXPECT_TRUE(Parecido(img, {60, 36}, 0xFF482681));
  EXPECT_TRUE(Parecido(img, {60, 0}, 0xFF563D7C));
  EXPECT_TRUE(Parecido(img, {0, 0}, FondoVentana(), 40)) << "the rounded corners stay rounded";

  EstiloGradienteMoradoRedondeado(enviar);
  EXPECT_TRUE(Parecido(Imagen(enviar), {60, 3}, 0xFF8662C1));

  // Never rounded: the focused pink keeps square corners.
  QWidget* cuadrado = Control(Tipo::Boton);
  EstiloGradienteRosa(cuadrado);
  img = Imagen(cuadrado);
  EXPECT_TRUE(Parecido(img, {0, 0}, 0xFFBD2130));
  EXPECT_TRUE(Parecido(img, {60, 3}, 0xFFC52D6A));

  // Hover of the help's close button: black fill, the grey stroke stays.
  QWidget* cerrar = Control(Tipo::Boton, "recCerrarAyudaVentaAgil");
  Imagen(cerrar);
  EstiloRellenoNegro(cerrar);
  img = Imagen(cerrar);
  EXPECT_TRUE(Parecido(img, {60, 20}, 0xFF000000));
  EXPECT_TRUE(Parecido(img, {60, 0}, 0xFF545B62));
  EstiloRectanguloGrisRedondeado(cerrar);
  EXPECT_TRUE(Parecido(Imagen(cerrar), {60, 20}, 0xFF6C757D));

  // A quick-sale row: selected, then cleared so that what lies behind shows.
  QWidget* fila = Control(Tipo::Marco);
  EstiloGradienteMorado(fila);
  EXPECT_TRUE(Parecido(Imagen(fila), {60, 3}, 0xFF8662C1));
  EstiloRectanguloNegro(fila);
  img = Imagen(fila);
  EXPECT_TRUE(Parecido(img, {60, 20}, FondoVentana(), 0));
  EXPECT_TRUE(Parecido(img, {60, 0}, FondoVentana(), 0));
}

TEST_F(UnidadEstilosTest, TextosBlancosVerdesYRojos) {
  auto* total = new QLabel(QStringLiteral("$0.00"), &raiz_);
  total->setObjectName(QStringLiteral("lblDatoTotal"));
  auto* normal = new QLabel(QStringLiteral("Total"), &raiz_);
  total->ensurePolished();
  normal->ensurePolished();
  EXPECT_EQ(total->palette().color(QPalette::WindowText), QColor(0xFFFFFFFF));
  EXPECT_EQ(normal->font().pixelSize(), 12);
  const QString familia = QFontInfo(normal->font()).family();
  EXPECT_TRUE(familia == QLatin1String("Segoe UI") || familia == QLatin1String("DejaVu Sans"))
      << familia.toStdString();

  // The payment checks recolour amounts back and forth, named or not.
  for (QWidget* w : {static_cast<QWidget*>(total), static_cast<QWidget*>(normal)}) {
    EstiloEtiquetaVerde(w);
    EXPECT_EQ(w->palette().color(QPalette::WindowText), QColor(0xFF008000));
    EXPECT_EQ(w->font().pixelSize(), 19);
    EstiloTextoRojo(w);
    EXPECT_EQ(w->palette().color(QPalette::WindowText), QColor(0xFFC00000));
    EXPECT_EQ(w->font().pixelSize(), 19);
  }

  auto* importe = static_cast<QLineEdit*>(Control(Tipo::Edit, "edtEfectivoEntregado"));
  importe->ensurePolished();
  EstiloTextoRojo(importe);
  EXPECT_EQ(importe->palette().color(QPalette::Text), QColor(0xFFC00000));
  EXPECT_TRUE(Parecido(Imagen(importe), {60, 3}, 0xFFF5F5DC)) << "the edit keeps its background";
}

TEST_F(UnidadEstilosTest, EncabezadoMoradoDeLasRejillas) {
  auto* nombrada = new QTableWidget(0, 2, &raiz_);
  nombrada->setObjectName(QStringLiteral("strgrdDatosVenta"));
  auto* otra = new QTableWidget(0, 2, &raiz_);
  for (QTableWidget* t : {nombrada, otra}) {
    Colocar(t, {300, 120});
    t->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Precio")});
    t->horizontalHeader()->resizeSection(0, 80);
    t->horizontalHeader()->resizeSection(1, 80);
    Imagen(t);
  }
  EstiloEncabezadoGrid(otra);  // after the first polish, as a style hook would

  for (QTableWidget* t : {nombrada, otra}) {
    SCOPED_TRACE(t->objectName().toStdString());
    const QImage img = Imagen(t->horizontalHeader());
    const int abajo = img.height() - 3;
    EXPECT_TRUE(Parecido(img, {4, 2}, 0xFF8662C1, 16));
    EXPECT_TRUE(Parecido(img, {4, abajo}, 0xFF6C42B2, 16));
    EXPECT_TRUE(Parecido(img, {250, 2}, 0xFF8662C1, 16)) << "past the last column";
    bool tituloBlanco = false;
    for (int x = 0; x < 160 && !tituloBlanco; ++x)
      for (int y = 0; y < img.height() && !tituloBlanco; ++y)
        tituloBlanco = img.pixelColor(x, y).lightness() > 240;
    EXPECT_TRUE(tituloBlanco);
  }
}

// A button the screen disables is drawn pale with grey text, whatever look
// it had, and gets its look back when enabled; a page disabled under a modal
// keeps its buttons' look (the modal's shade covers them).
TEST_F(UnidadEstilosTest, UnBotonDeshabilitadoSeVeDeshabilitado) {
  QWidget* pagina = Colocar(new QWidget(&raiz_), {200, 60});
  QFrame* rect = nullptr;
  QPushButton* boton = BotonEnRectangulo("recLlego", "btnLlego", QStringLiteral("&Llegó"), pagina, &rect);
  rect->setGeometry(0, 0, 160, 40);
  pagina->show();
  const QRgb palido = 0xFFDCD6E6;
  // Apagado: the pale fill and grey text, no white one.
  const auto apagado = [&](const char* caso) -> ::testing::AssertionResult {
    const QImage img = Imagen(rect);
    if (!Parecido(img, {80, 3}, palido)) return Parecido(img, {80, 3}, palido) << " " << caso;
    bool gris = false;
    for (int x = 0; x < img.width(); ++x)
      for (int y = 0; y < img.height(); ++y) {
        if (img.pixelColor(x, y).lightness() > 240)
          return ::testing::AssertionFailure() << "white text when " << caso;
        gris = gris || img.pixelColor(x, y).lightness() < 180;
      }
    return gris ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "no text when " << caso;
  };
  const auto morado = [&] { return Parecido(Imagen(rect), {80, 3}, 0xFF8662C1); };
  ASSERT_TRUE(morado());

  boton->setEnabled(false);
  EXPECT_TRUE(apagado("the button is disabled"));
  boton->setEnabled(true);
  EXPECT_TRUE(morado());
  rect->setEnabled(false);
  EXPECT_TRUE(apagado("its rectangle is disabled"));
  rect->setEnabled(true);
  pagina->setEnabled(false);
  EXPECT_TRUE(morado()) << "a disabled page";
  pagina->setEnabled(true);
  // A look set while disabled (the focus trap's) does not show through.
  boton->setEnabled(false);
  EstiloGradienteMoradoOscuro(rect);
  EXPECT_TRUE(apagado("a look was set meanwhile"));
}

// A field that cannot be changed now (a sale shown read-only, the price
// list in force) recedes but can be read: its text is lighter than an
// enabled field's and stands at least 3:1 from its background, on the beige
// fields and on those Qt draws as they come. The whole application takes
// the look, as the main window gives it.
TEST(UnidadEstilos, UnCampoDeshabilitadoSeApagaPeroSeLee) {
  const QFont fuente = QApplication::font();
  const QPalette paleta = QApplication::palette();
  AplicarEstilosBotones();
  const struct {
    Tipo tipo;
    const char* nombre;
  } casos[] = {
      {Tipo::Edit, "edtDescGlobal"},
      {Tipo::Combo, "cbListaPrecios"},
      {Tipo::Memo, "memObservacionesVentaEncabezado"},
      {Tipo::Giro, ""},
      {Tipo::Edit, ""},
      {Tipo::Combo, ""},
  };
  // The darkest pixel of the field's left half, inside its frame, and the
  // colour most of that half has.
  const auto leer = [](QWidget* w) {
    const QImage img = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> cuenta;
    QRgb oscuro = 0xFFFFFFFF;
    for (int y = 4; y < img.height() - 4; ++y)
      for (int x = 4; x < img.width() / 2; ++x) {
        const QRgb c = img.pixel(x, y);
        ++cuenta[c];
        if (zarvo::pruebas::Luminancia(c) < zarvo::pruebas::Luminancia(oscuro)) oscuro = c;
      }
    const QRgb fondo = std::max_element(cuenta.begin(), cuenta.end(), [](auto& a, auto& b) {
                         return a.second < b.second;
                       })->first;
    return std::pair{oscuro, fondo};
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.nombre) + " kind " + std::to_string(int(c.tipo)));
    QWidget ventana;
    QWidget* w = Crear(c.tipo, &ventana);
    w->setObjectName(QString::fromLatin1(c.nombre));
    w->setGeometry(0, 0, 120, 40);
    ventana.resize(120, 40);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(QStringLiteral("0.00"));
    if (auto* combo = qobject_cast<QComboBox*>(w)) combo->addItem(QStringLiteral("10"));
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) memo->setPlainText(QStringLiteral("Recoge"));
    if (auto* giro = qobject_cast<QDoubleSpinBox*>(w)) giro->setValue(10);
    const auto [habilitado, fondoHabilitado] = leer(w);
    w->setEnabled(false);
    const auto [apagado, fondo] = leer(w);
    EXPECT_GE(zarvo::pruebas::Contraste(apagado, fondo), 3.0)
        << QColor(apagado).name().toStdString() << " on " << QColor(fondo).name().toStdString();
    EXPECT_GT(zarvo::pruebas::Luminancia(apagado), zarvo::pruebas::Luminancia(habilitado))
        << QColor(apagado).name().toStdString() << " does not recede from "
        << QColor(habilitado).name().toStdString();
  }
  qApp->setStyleSheet(QString());
  QApplication::setPalette(paleta);
  QApplication::setFont(fuente);
}

// The main window styles the whole application, so dialogs and late screens get it too.
TEST(UnidadEstilos, LaAplicacionEnteraTomaLaHoja) {
  const QFont fuente = QApplication::font();
  AplicarEstilosBotones();
  {
    QPushButton boton;
    boton.setObjectName(QStringLiteral("trectbtnAceptarClaveGerente"));
    boton.resize(120, 40);
    EXPECT_TRUE(Parecido(boton.grab().toImage(), {60, 3}, 0xFF8662C1));
    EXPECT_EQ(QApplication::font().pixelSize(), 12);
  }
  qApp->setStyleSheet(QString());
  QApplication::setFont(fuente);
}

// A control renamed on its screen would lose its look without a word: every
// name the sheet styles is a control of the terminal at work (signed in, with
// the panels it builds on first use: the sale's modals, the customer form).
class EstilosTerminal : public zarvo::pruebas::VentaPrueba {};

TEST_F(EstilosTerminal, CadaNombreConEstiloEsUnControlDeLaTerminal) {
  zarvo::pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Nuevo Cliente"));
  QSet<QString> nombres;
  for (const QWidget* w : ventana->findChildren<QWidget*>()) nombres.insert(w->objectName());
  QStringList sinControl;
  for (const QString& nombre : NombresConEstilo())
    if (!nombres.contains(nombre)) sinControl << nombre;
  EXPECT_TRUE(sinControl.isEmpty()) << sinControl.join(u' ').toStdString();
}

}  // namespace

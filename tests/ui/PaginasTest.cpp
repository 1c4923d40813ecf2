#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ControlesPantallas.h"
#include "TecladoX.h"
#include "VentanaPrueba.h"
#include "app/Terminal.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/PaginaLogin.h"
#include "support/TiendaPermisos.h"
#include "ui/ControlesPantallas.h"

using namespace zarvo;
using namespace zarvo::pruebas;

namespace {

// A page as a later subsystem writes one: its own class, knowing only the
// shell, declaring every reaction through the shell's registrations.
class PaginaPrueba : public QWidget {
 public:
  explicit PaginaPrueba(ui::Ventana& ventana) {
    setObjectName(QStringLiteral("tbPaginaPrueba"));
    setWindowTitle(QStringLiteral("Clientes"));
    auto* columna = new QVBoxLayout(this);
    edicion = new QLineEdit(this);
    edicion->setObjectName(QStringLiteral("edtPrueba"));
    cerrarGerente = new QPushButton(QStringLiteral("Cerrar"), this);
    columna->addWidget(edicion);
    columna->addWidget(cerrarGerente);
    panel = new QWidget(ventana.CapaFlotante());
    panel->setObjectName(QStringLiteral("trectPanelPrueba"));
    panel->hide();

    ventana.Menu().RegistrarEntrada(
        EntradaMenu::CatalogoClientes,
        {ui::Pagina::Clientes, {}, [this] { edicion->setText(QStringLiteral("lista")); }});
    ventana.Menu().RegistrarCierreSesion({}, [this] { edicion->clear(); });
    ventana.Gerente().RegistrarAccion(
        ui::kAccionHistorialVentas,
        {this, [this] { cerrarGerente->show(); }, {}, [this] { cerrarGerente->hide(); }});
    ventana.RegistrarModalFlotante(panel);
    ventana.RegistrarInicioTrabajo([this](const ResultadoInicioSesion& inicio) { serie = inicio.Serie; });
  }
  QLineEdit* edicion = nullptr;
  QPushButton* cerrarGerente = nullptr;
  QWidget* panel = nullptr;
  QString serie;
};

constexpr PermisoAcceso kPermisos[] = {
    {4, "Sistema", "Sistema", 0, 1, 1},
    {44, "Salir", "Cerrar Sesión", 4, 1, 4},
    {31, "Catalogo", "Catálogo de Clientes", 4, 1, 2},
    {41, "Config", "Configuración", 4, 1, 1},
};

// The program's pages plus the test page, composed the way main() does.
struct TerminalConPagina {
  TerminalConPagina() {
    carpeta.EscribirConfiguracion(ConRutaBD(carpeta, {}));
    auto grabador = std::make_unique<AvisosGrabador>();
    avisos = grabador.get();
    ventana = app::ArmarTerminal(sesion, almacen, std::move(grabador));
    pagina = new PaginaPrueba(*ventana);
    ventana->AgregarPagina(ui::Pagina::Clientes, pagina);
    ventana->resize(1024, 700);
    ventana->show();
  }
  bd::Conexion& Bd() { return ventana->almacen().DatosLumeqsysVR(); }
  void IniciarSesion() {
    AgregarUsuarioTerminal(Bd(), QStringLiteral("cajero"), QStringLiteral("CAJA 1"), {}, 1);
    AgregarCaja(Bd(), 1, QStringLiteral("CAJA 1"), 70, 1, 1);
    for (const PermisoAcceso& p : kPermisos) AgregarPermisoAcceso(Bd(), 70, p);
    Controles(ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage")))
        .EditUsuario->setText(QStringLiteral("cajero"));
    ventana->Menu().ObtenerGenerarBotonesMenu();
    ventana->Menu().ActivarBotonMenu();
    ventana->Menu().CajaVentaValida = [] { return true; };
  }
  void Elegir(const QString& texto) {
    QTreeWidget* arbol = Controles(ventana->Menu()).treViewMenu;
    const auto encontrados = arbol->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(encontrados.size(), 1) << texto.toStdString();
    arbol->setCurrentItem(encontrados.first());
  }

  CarpetaProgramaTemporal carpeta;
  Sesion sesion;
  AlmacenLocal almacen{sesion};
  AvisosGrabador* avisos = nullptr;
  std::unique_ptr<ui::TfrmLumeqPOS> ventana;
  PaginaPrueba* pagina = nullptr;
};

TEST(Paginas, APageAddedByTheCompositionIsReachedByItsMenuEntryAndReactsThroughItsRegistrations) {
  TerminalConPagina t;
  t.IniciarSesion();

  t.Elegir(QStringLiteral("Catálogo de Clientes"));
  EXPECT_EQ(t.ventana->PaginaActual(), ui::Pagina::Clientes);
  EXPECT_EQ(t.pagina->edicion->text(), QStringLiteral("lista"));

  // Manager mode opened on the page; the side menu leaves it through the
  // page's own reaction, and hides the page's floating panel.
  t.sesion.AccionModoGerente = ui::kAccionHistorialVentas;
  t.ventana->Gerente().AbrirModoGerente();
  t.pagina->cerrarGerente->show();
  t.ventana->MostrarModal(t.pagina->panel);
  t.Elegir(QStringLiteral("Configuración"));
  EXPECT_TRUE(t.pagina->cerrarGerente->isHidden());
  EXPECT_FALSE(t.pagina->panel->isVisible());
  EXPECT_FALSE(t.sesion.ModoGerenteActivo);

  ResultadoInicioSesion inicio;
  inicio.Serie = QStringLiteral("A");
  t.ventana->IniciarTrabajo(inicio);
  EXPECT_EQ(t.pagina->serie, QStringLiteral("A"));

  t.Elegir(QStringLiteral("Cerrar Sesión"));
  EXPECT_EQ(t.ventana->PaginaActual(), ui::Pagina::Login);
  EXPECT_TRUE(t.pagina->edicion->text().isEmpty());
  EXPECT_TRUE(t.avisos->mensajes.isEmpty()) << t.avisos->mensajes.join(u'\n').toStdString();
}

TEST(Paginas, KeysScopedToAPageFireOnlyWhileThatPageIsShown) {
  TerminalConPagina t;
  ASSERT_TRUE(QTest::qWaitForWindowActive(t.ventana.get()));
  auto* venta = new QLineEdit;
  t.ventana->AgregarPagina(ui::Pagina::VentaAgil, venta);
  QStringList recibidas;
  auto registrar = [&](int tecla, std::optional<ui::Pagina> pagina, const char* nombre, bool toma = true) {
    t.ventana->RegistrarTeclaAbajo(
        tecla, [&recibidas, nombre, toma] { return recibidas << QLatin1String(nombre), toma; }, pagina);
  };
  registrar(Qt::Key_Up, ui::Pagina::VentaAgil, "agil-arriba");
  registrar(Qt::Key_Down, ui::Pagina::VentaAgil, "agil-abajo");
  registrar(Qt::Key_Up, ui::Pagina::Clientes, "clientes-arriba");
  registrar(Qt::Key_Down, ui::Pagina::Clientes, "clientes-abajo");
  registrar(Qt::Key_F5, std::nullopt, "ventana-f5");
  registrar(Qt::Key_F5, ui::Pagina::VentaAgil, "agil-f5-no-la-toma", false);

  const struct {
    ui::Pagina pagina;
    int tecla;
    const char* esperado;  // the handlers asked, in order
  } casos[] = {
      {ui::Pagina::VentaAgil, Qt::Key_Up, "agil-arriba"},
      {ui::Pagina::VentaAgil, Qt::Key_Down, "agil-abajo"},
      {ui::Pagina::Clientes, Qt::Key_Up, "clientes-arriba"},
      {ui::Pagina::Clientes, Qt::Key_Down, "clientes-abajo"},
      {ui::Pagina::Login, Qt::Key_Up, ""},
      // A page's handler is asked first; one that does not take the key
      // leaves it to the window-wide one.
      {ui::Pagina::VentaAgil, Qt::Key_F5, "agil-f5-no-la-toma,ventana-f5"},
      {ui::Pagina::Clientes, Qt::Key_F5, "ventana-f5"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.esperado);
    ASSERT_TRUE(t.ventana->MostrarPagina(caso.pagina));
    QWidget* foco = caso.pagina == ui::Pagina::Clientes ? static_cast<QWidget*>(t.pagina->edicion)
                    : caso.pagina == ui::Pagina::VentaAgil
                        ? static_cast<QWidget*>(venta)
                        : Controles(t.ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage")))
                              .EditUsuario;
    foco->setFocus();
    recibidas.clear();
    ASSERT_EQ(QApplication::focusWidget(), foco);
    QTest::keyClick(foco, static_cast<Qt::Key>(caso.tecla));
    EXPECT_EQ(recibidas.join(u','), QLatin1String(caso.esperado));
  }
}

// A page whose Enter pays while its module has the focus, as the quick
// sale's does, beside controls that act on Enter themselves by opening the
// module: the key they used is not the page's too.
TEST(Paginas, AKeyAControlActedOnIsNotThePagesToo) {
  TerminalConPagina t;
  ASSERT_TRUE(QTest::qWaitForWindowActive(t.ventana.get()));
  auto* pagina = new QWidget;
  auto* columna = new QVBoxLayout(pagina);
  auto* campo = new QLineEdit(pagina);             // Enter opens the module
  auto* rejilla = new QTableWidget(1, 1, pagina);  // Enter on a row opens it too
  rejilla->setItem(0, 0, new QTableWidgetItem(QStringLiteral("fila")));
  auto* modulo = new QLineEdit(pagina);  // the module's amount
  auto* libre = new QLineEdit(pagina);   // does nothing with Enter
  for (QWidget* w : {static_cast<QWidget*>(campo), static_cast<QWidget*>(rejilla),
                     static_cast<QWidget*>(modulo), static_cast<QWidget*>(libre)})
    columna->addWidget(w);
  t.ventana->AgregarPagina(ui::Pagina::VentaAgil, pagina);
  ASSERT_TRUE(t.ventana->MostrarPagina(ui::Pagina::VentaAgil));

  bool abierto = false;
  int abiertos = 0, pagos = 0, preguntas = 0, soltadas = 0, enModulo = 0;
  const auto abrir = [&] {
    ++abiertos;
    abierto = true;
    modulo->setFocus();
  };
  QObject::connect(campo, &QLineEdit::returnPressed, abrir);
  QObject::connect(rejilla, &QTableWidget::activated, abrir);
  QObject::connect(modulo, &QLineEdit::returnPressed, [&] { ++enModulo; });
  t.ventana->RegistrarTeclaAbajo(
      Qt::Key_Return,
      [&] {
        ++preguntas;
        if (!abierto || QApplication::focusWidget() != modulo) return false;
        ++pagos;
        return true;
      },
      ui::Pagina::VentaAgil);
  // The same key answered on its release where the module has the focus.
  t.ventana->RegistrarTeclaArriba(
      Qt::Key_Return,
      [&] {
        if (QApplication::focusWidget() != modulo) return false;
        ++soltadas;
        return true;
      },
      ui::Pagina::VentaAgil);

  // As the X server sends them: the repeats of a held key and its release
  // land wherever the focus is by then, however their flag arrives.
  pruebas::TecladoX teclado;
  const struct {
    const char* caso;
    QWidget* foco;
    bool abiertoAntes;
    int repeticiones;
    int pulsaciones;  // released in between, later
    int abiertos, pagos, preguntas, soltadas, enModulo;
  } casos[] = {
      // The control's act alone: the module opens, nothing is paid.
      {"Enter in the field", campo, false, 0, 1, 1, 0, 1, 0, 0},
      {"Enter on the grid's row", rejilla, false, 0, 1, 1, 0, 1, 0, 0},
      {"Enter held in the field", campo, false, 3, 1, 1, 0, 1, 0, 0},
      {"Enter held on the grid's row", rejilla, false, 3, 1, 1, 0, 1, 0, 0},
      // The page's act alone: one payment; the module's field never sees the key.
      {"Enter in the open module", modulo, true, 0, 1, 0, 1, 1, 0, 0},
      {"Enter held in the open module", modulo, true, 3, 1, 0, 1, 1, 0, 0},
      // Pressed again after its release, the key acts again.
      {"Enter twice in the open module", modulo, true, 0, 2, 0, 2, 2, 0, 0},
      // Nobody acts on the press: it is asked once, however far it goes; its
      // release where it was pressed is the release handler's.
      {"Enter in a field without a use for it", libre, false, 0, 1, 0, 0, 1, 0, 0},
      {"Enter in the closed module", modulo, false, 0, 1, 0, 0, 1, 1, 1},
      // Held where nobody took it, it acts once there too.
      {"Enter held in the closed module", modulo, false, 3, 1, 0, 0, 1, 1, 1},
      {"Enter twice in the closed module", modulo, false, 0, 2, 0, 0, 2, 2, 2},
  };
  for (const auto& c : casos)
    for (const auto como : {pruebas::Repeticiones::Marcadas, pruebas::Repeticiones::ParesMismoMomento,
                            pruebas::Repeticiones::SinSoltar}) {
      if (c.repeticiones == 0 && como != pruebas::Repeticiones::Marcadas) continue;
      SCOPED_TRACE(std::string(c.caso) + (c.repeticiones ? std::string(", ") + pruebas::Nombre(como) : ""));
      abierto = c.abiertoAntes;
      abiertos = pagos = preguntas = soltadas = enModulo = 0;
      if (c.foco == rejilla) rejilla->setCurrentCell(0, 0);
      c.foco->setFocus();
      ASSERT_EQ(QApplication::focusWidget(), c.foco);
      for (int i = 0; i < c.pulsaciones; ++i) teclado.Sostener(Qt::Key_Return, c.repeticiones, como);
      EXPECT_EQ(abiertos, c.abiertos);
      EXPECT_EQ(pagos, c.pagos);
      EXPECT_EQ(preguntas, c.preguntas);
      EXPECT_EQ(soltadas, c.soltadas);
      EXPECT_EQ(enModulo, c.enModulo);
    }
}

// A held key that only types repeats in its edit, as in any editor, and the
// same letter typed twice is there twice.
TEST(Paginas, AHeldLetterRepeatsInItsEditHoweverItsRepeatsArrive) {
  TerminalConPagina t;
  ASSERT_TRUE(QTest::qWaitForWindowActive(t.ventana.get()));
  auto* edicion = new QLineEdit;
  t.ventana->AgregarPagina(ui::Pagina::VentaAgil, edicion);
  ASSERT_TRUE(t.ventana->MostrarPagina(ui::Pagina::VentaAgil));
  pruebas::TecladoX teclado;
  for (const auto como : {pruebas::Repeticiones::Marcadas, pruebas::Repeticiones::ParesMismoMomento,
                          pruebas::Repeticiones::SinSoltar}) {
    SCOPED_TRACE(pruebas::Nombre(como));
    edicion->clear();
    edicion->setFocus();
    teclado.Sostener(Qt::Key_A, 2, como);
    teclado.Escribir(QStringLiteral("11"));
    EXPECT_EQ(edicion->text(), QStringLiteral("aaa11"));
  }
}

TEST(Paginas, TheLogOutLeavesNothingTypedInTheCashModalForTheNextUser) {
  // The program's own cash modal clears itself through its log-out step.
  TerminalConPagina t;
  t.IniciarSesion();
  auto* concepto = t.ventana->findChild<QComboBox*>(QStringLiteral("cbConcepto"));
  auto* importe = t.ventana->findChild<QLineEdit*>(QStringLiteral("edtImporteDeposito"));
  auto* gerente = t.ventana->findChild<QComboBox*>(QStringLiteral("cbGerenteDeposito"));
  auto* clave = t.ventana->findChild<QLineEdit*>(QStringLiteral("edtClaveGerenteDeposito"));
  ASSERT_TRUE(concepto && importe && gerente && clave);
  concepto->addItem(QStringLiteral("Fondo"));
  concepto->setCurrentIndex(0);
  importe->setText(QStringLiteral("150.00"));
  gerente->addItem(QStringLiteral("Marta"));
  clave->setText(QStringLiteral("4321"));

  t.Elegir(QStringLiteral("Cerrar Sesión"));
  EXPECT_EQ(t.ventana->PaginaActual(), ui::Pagina::Login);
  EXPECT_EQ(concepto->currentIndex(), -1);
  EXPECT_EQ(concepto->count(), 1);  // the concepts stay; only the choice goes
  EXPECT_TRUE(importe->text().isEmpty());
  EXPECT_EQ(gerente->count(), 0);
  EXPECT_TRUE(clave->text().isEmpty());
}

}  // namespace

// The login page's line shows whole however many lines it wraps to, on the
// smallest screen the terminal runs on.
TEST(Paginas, TheLoginPagesLineShowsWholeWhenItWraps) {
  ui::PaginaLogin pagina;
  pagina.resize(1366, 768);
  pagina.show();
  const QString linea = QStringLiteral(
      "Venta A-121 en espera en Caja de mostrador junto a la escalera del segundo piso: se retoma en esa "
      "caja, "
      "en Ventas (Alt+V)");
  pagina.MostrarAviso(linea + u'\n' + linea);
  QCoreApplication::processEvents();
  QLabel* aviso = Controles(&pagina).lblAvisoLogin;
  const int necesario = aviso->heightForWidth(aviso->width());
  ASSERT_GE(necesario, 4 * aviso->fontMetrics().lineSpacing());
  EXPECT_GE(aviso->height(), necesario);
  EXPECT_LE(aviso->geometry().bottom(), pagina.height());
}

// The notice comes from a file anyone may write: markup in it is text, and
// however long it is, it stays under the fields, the login in sight.
TEST(Paginas, TheLoginPagesLineIsPlainTextAndNeverFillsThePage) {
  ui::PaginaLogin pagina;
  pagina.resize(1366, 768);
  pagina.show();
  QLabel* aviso = Controles(&pagina).lblAvisoLogin;
  const QString marcado = QStringLiteral("<h1>Aviso</h1><a href=\"http://x\">aquí</a>");
  pagina.MostrarAviso(marcado);
  EXPECT_EQ(aviso->textFormat(), Qt::PlainText);
  EXPECT_EQ(aviso->text(), marcado);

  const QString linea =
      QStringLiteral("Venta FA-%1 en espera en Caja 1: se retoma en esa caja, en Ventas (Alt+V)");
  QStringList lineas;
  for (int i = 1; i <= 60; ++i) lineas << linea.arg(i);
  const QString palabra(3000, u'x');
  for (const QString& largo : {lineas.join(u'\n'), palabra, linea.arg(1) + u'\n' + palabra}) {
    pagina.MostrarAviso(largo);
    QCoreApplication::processEvents();
    EXPECT_TRUE(aviso->text().startsWith(largo.left(20)));
    EXPECT_LE(aviso->heightForWidth(aviso->width()), 8 * aviso->fontMetrics().lineSpacing());
    EXPECT_LE(aviso->geometry().bottom(), pagina.height());
    EXPECT_TRUE(Controles(&pagina).spdbtnIngresarSistema->isVisible());
    EXPECT_GE(Controles(&pagina).EditUsuario->mapTo(&pagina, QPoint(0, 0)).y(), 0);
  }
  // Whole lines while they fit, then "…" for the rest.
  pagina.MostrarAviso(lineas.join(u'\n'));
  const QStringList mostradas = aviso->text().split(u'\n');
  ASSERT_GE(mostradas.size(), 3);
  EXPECT_EQ(mostradas.last(), QStringLiteral("…"));
  EXPECT_EQ(mostradas.mid(0, mostradas.size() - 1), lineas.mid(0, mostradas.size() - 1));
}

// At a start the store's own lines on held sales come first and whole;
// only the notice file's lines under them are cut to what is left.
TEST(Paginas, TheLoginPagesCutNeverHidesTheStoresHeldSales) {
  ui::PaginaLogin pagina;
  pagina.resize(1366, 768);
  pagina.show();
  QLabel* aviso = Controles(&pagina).lblAvisoLogin;
  const QString venta =
      QStringLiteral("Venta FA-%1 en espera en Caja 1: se retoma en esa caja, en Ventas (Alt+V)");
  const QString otra = QStringLiteral("Aviso del archivo %1");
  const auto lineas = [](const QString& texto, int cuantas) {
    QStringList l;
    for (int i = 1; i <= cuantas; ++i) l << texto.arg(i);
    return l;
  };
  const struct {
    int ventas, otras;
    bool corte;  // the file's lines end in "…"
  } casos[] = {{2, 0, false}, {2, 2, false}, {3, 30, true}, {10, 5, true}, {0, 30, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.ventas) + " sales, " + std::to_string(c.otras) + " other lines");
    const QStringList propias = lineas(venta, c.ventas), archivo = lineas(otra, c.otras);
    pagina.MostrarAviso(propias.join(u'\n'), archivo.join(u'\n'));
    QCoreApplication::processEvents();
    const QStringList mostradas = aviso->text().split(u'\n');
    EXPECT_EQ(mostradas.mid(0, c.ventas), propias);
    const QStringList resto = mostradas.mid(c.ventas);
    EXPECT_EQ(!resto.isEmpty() && resto.last() == QStringLiteral("…"), c.corte);
    if (c.corte) {
      EXPECT_EQ(resto.mid(0, resto.size() - 1), archivo.mid(0, resto.size() - 1));
    } else {
      EXPECT_EQ(resto, archivo);
    }
    // The file's lines fill at most what the store's leave of the eight.
    if (c.ventas < 8 && c.otras > 0) {
      EXPECT_LE(aviso->heightForWidth(aviso->width()), 8 * aviso->fontMetrics().lineSpacing());
    }
  }
}

/*
 * Drives keyboard events into edits and checks what they leave behind. The first part is a
 * comparison: one case prepares an edit and plays its keys, a helper does this for the scanner's
 * edit and for a plain QLineEdit, and the two resulting states must be equal, so the plain edit is
 * the only source of expected values. The later tests stand alone and count shortcut activations
 * beside the text, first with the scanner's edit in a bare window, then with ordinary controls in
 * the application's window. The windows must be active and the target focused before keys are
 * sent.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <ostream>

#include "core/ui/EdicionEscaner.h"
#include "support/VentanaFalsa.h"

using zarvo::ui::EdicionEscaner;
namespace pruebas = zarvo::pruebas;

namespace {

// What a cashier's keys leave in an edit.
struct Estado {
  QString texto;
  int cursor = 0;
  QString seleccion;
  // Number of textEdited signals. setText does not emit that signal, so text put in beforehand is
  // not counted.
  int ediciones = 0;
  QString deshecho;  // the text after Ctrl+Z
  Qt::LayoutDirection sentido = Qt::LeftToRight;
  // Defaulted, so a field added here joins the comparison by itself; PrintTo has to be extended by
  // hand.
  bool operator==(const Estado&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Estado.
// A failed comparison then shows both states field by field.
void PrintTo(const Estado& e, std::ostream* os) {
  *os << "texto '" << e.texto.toStdString() << "' cursor " << e.cursor << " seleccion '"
      << e.seleccion.toStdString() << "' ediciones " << e.ediciones << " deshecho '"
      << e.deshecho.toStdString() << "' sentido " << e.sentido;
}

// One scenario. Both functions run once for each of the two edits, so they must not carry state
// from one run to the next.
struct Caso {
  const char* caso;
  std::function<void(QLineEdit&)> preparar;
  std::function<void(QWidget*)> teclas;
};

// Names the case in the test output; without it GoogleTest would print the raw bytes of the
// struct.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.caso; }

// The scanner's edit must leave exactly what a plain line edit leaves.
Estado Teclear(QLineEdit& edicion, const Caso& c) {
  QWidget ventana;
  auto* capa = new QVBoxLayout(&ventana);
  edicion.setParent(&ventana);
  capa->addWidget(&edicion);
  ventana.show();
  ventana.activateWindow();
  // EXPECT rather than ASSERT, because the ASSERT macros need a function that returns void.
  EXPECT_TRUE(QTest::qWaitForWindowActive(&ventana));
  edicion.setFocus();
  c.preparar(edicion);
  QSignalSpy editada(&edicion, &QLineEdit::textEdited);
  c.teclas(&edicion);
  // Taken before Ctrl+Z, which changes text, cursor and selection; deshecho stays empty here and
  // is filled after the undo. For "codigo" this holds 15 characters, cursor 15 and 15 edits.
  Estado e{
      edicion.text(),           edicion.cursorPosition(), edicion.selectedText(), int(editada.count()), {},
      edicion.layoutDirection()};
  QTest::keyClick(&edicion, Qt::Key_Z, Qt::ControlModifier);
  e.deshecho = edicion.text();
  // The edit is a local of the test, while a QWidget deletes its children when destroyed.
  // Detaching it before ventana goes out of scope prevents a delete on a stack object.
  edicion.setParent(nullptr);
  return e;
}

class EdicionEscanerTest : public ::testing::TestWithParam<Caso> {};

TEST_P(EdicionEscanerTest, DejaLoQueDejaUnaEdicionComun) {
  QLineEdit comun;
  EdicionEscaner escaner;
  // The order in which the two arguments are evaluated is not fixed. It does not matter, since
  // each call opens its own window around its own edit.
  EXPECT_EQ(Teclear(escaner, GetParam()), Teclear(comun, GetParam()));
}

const auto kNada = [](QLineEdit&) {};
// Each character as its own key, accented ones too (which keyClicks cannot type).
const auto kTexto = [](const char* t) {
  // Captures the pointer, not the characters, so the argument must outlive the case; string
  // literals do. The upper-cased code doubles as the Qt::Key: 'ñ' becomes U+00D1, which is
  // Key_Ntilde.
  return [t](QWidget* w) {
    for (const QChar c : QString::fromUtf8(t))
      QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
  };
};

INSTANTIATE_TEST_SUITE_P(Teclas, EdicionEscanerTest,
                         ::testing::Values(Caso{"codigo", kNada, kTexto("3*7501234567890")},
                                           Caso{"espacios y acentos", kNada, kTexto("Pan dulce ñandú")},
                                           Caso{"de derecha a izquierda", kNada, kTexto("שלום")},
                                           Caso{"en medio del texto",
                                                [](QLineEdit& e) {
                                                  e.setText(QStringLiteral("12345"));
                                                  // Typing "ab" here gives "12ab345" with the cursor
                                                  // at 4.
                                                  e.setCursorPosition(2);
                                                },
                                                kTexto("ab")},
                                           Caso{"sobre la seleccion",
                                                [](QLineEdit& e) {
                                                  e.setText(QStringLiteral("viejo"));
                                                  // The first key replaces the whole selection,
                                                  // leaving "n".
                                                  e.selectAll();
                                                },
                                                kTexto("n")},
                                           Caso{"validador",
                                                [](QLineEdit& e) {
                                                  // setValidator takes no ownership; the edit as
                                                  // parent frees it. The 'a' of "1a2" is refused,
                                                  // which leaves "12".
                                                  e.setValidator(new QRegularExpressionValidator(
                                                      QRegularExpression(QStringLiteral("[0-9]*")), &e));
                                                },
                                                kTexto("1a2")},
                                           Caso{"limite de largo", [](QLineEdit& e) { e.setMaxLength(4); },
                                                kTexto("123456")},
                                           Caso{"solo lectura",
                                                [](QLineEdit& e) {
                                                  e.setText(QStringLiteral("fijo"));
                                                  e.setReadOnly(true);
                                                },
                                                kTexto("xyz")},
                                           Caso{"teclado numerico", kNada,
                                                [](QWidget* w) {
                                                  // Keypad keys arrive with a modifier set, yet must
                                                  // type "7*" as the main keys would.
                                                  QTest::keyClick(w, Qt::Key_7, Qt::KeypadModifier);
                                                  QTest::keyClick(w, Qt::Key_Asterisk, Qt::KeypadModifier);
                                                }},
                                           Caso{"borrar y moverse", kNada,
                                                [](QWidget* w) {
                                                  // "abcd" loses its 'd' to Backspace and its 'a' to
                                                  // Delete after Home, then Shift+End selects the
                                                  // remaining "bc": six edits, cursor at 2.
                                                  QTest::keyClicks(w, QStringLiteral("abcd"));
                                                  QTest::keyClick(w, Qt::Key_Backspace);
                                                  QTest::keyClick(w, Qt::Key_Home);
                                                  QTest::keyClick(w, Qt::Key_Delete);
                                                  QTest::keyClick(w, Qt::Key_End, Qt::ShiftModifier);
                                                }},
                                           Caso{"seleccionar todo y escribir", kNada, [](QWidget* w) {
                                                  QTest::keyClicks(w, QStringLiteral("abc"));
                                                  QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
                                                  QTest::keyClicks(w, QStringLiteral("Z"));
                                                }}));

// A plain character typed into the edit is text, not a window's shortcut;
// a function key still reaches its shortcut.
TEST(EdicionEscaner, UnCaracterNoDisparaAtajosYUnaTeclaDeFuncionSi) {
  QWidget ventana;
  auto* capa = new QVBoxLayout(&ventana);
  auto* edicion = new EdicionEscaner(&ventana);
  capa->addWidget(edicion);
  int letra = 0, funcion = 0;
  // A QShortcut covers its whole window by default, so it competes for the key even while the edit
  // has the focus.
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_A), &ventana), &QShortcut::activated, [&] { ++letra; });
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_F5), &ventana), &QShortcut::activated,
                   [&] { ++funcion; });
  ventana.show();
  ventana.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
  edicion->setFocus();
  QTest::keyClicks(edicion, QStringLiteral("aA"));
  QTest::keyClick(edicion, Qt::Key_F5);
  EXPECT_EQ(edicion->text(), QStringLiteral("aA"));
  EXPECT_EQ(letra, 0);
  EXPECT_EQ(funcion, 1);
}

// An Alt+letter is a button's key: the one a shortcut owns presses it, a
// stray one ("zxq") types nothing. AltGr (Ctrl+Alt on Windows) still types.
TEST(EdicionEscaner, UnAltConLetraNoEscribeNadaYElDeUnAtajoLoDispara) {
  QWidget ventana;
  auto* capa = new QVBoxLayout(&ventana);
  auto* edicion = new EdicionEscaner(&ventana);
  capa->addWidget(edicion);
  int atajo = 0;
  QObject::connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_N), &ventana), &QShortcut::activated,
                   [&] { ++atajo; });
  ventana.show();
  ventana.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
  edicion->setFocus();
  QTest::keyClicks(edicion, QStringLiteral("75"));
  // These events carry both a printable text and the Alt modifier, so an edit that looked at the
  // text alone would insert the letters.
  for (const char c : {'z', 'x', 'q'})
    QTest::sendKeyEvent(QTest::Click, edicion, Qt::Key(QChar(c).toUpper().unicode()), c, Qt::AltModifier);
  QTest::keyClick(edicion, Qt::Key_N, Qt::AltModifier);
  QTest::sendKeyEvent(QTest::Click, edicion, Qt::Key_At, QStringLiteral("@"),
                      Qt::ControlModifier | Qt::AltModifier);
  // "75" typed, three stray letters and Alt+N dropped, then "@" from AltGr.
  EXPECT_EQ(edicion->text(), QStringLiteral("75@"));
  EXPECT_EQ(atajo, 1);
}

// The window drops an Alt+letter that no button took, whatever control has
// the focus: the panels' plain edits (the product search's number, the rate,
// the manager's key), a memo and a list's keyboard search. A shortcut still
// fires, and AltGr still types.
TEST(EdicionEscaner, LaVentanaNoDejaQueUnAltConLetraEscribaEnNingunControl) {
  pruebas::PaginaSola v;
  QWidget* capa = v.ventana.CapaFlotante();
  auto* panel = new QWidget(capa);
  auto* columna = new QVBoxLayout(panel);
  // Stock Qt controls, not EdicionEscaner, so the dropping checked below cannot come from the
  // scanner's edit.
  auto* edicion = new QLineEdit(panel);
  auto* memo = new QPlainTextEdit(panel);
  auto* lista = new QComboBox(panel);
  lista->addItems({QStringLiteral("Efectivo"), QStringLiteral("Tarjeta"), QStringLiteral("Vales")});
  for (QWidget* w :
       {static_cast<QWidget*>(edicion), static_cast<QWidget*>(memo), static_cast<QWidget*>(lista)})
    columna->addWidget(w);
  v.ventana.MostrarModal(panel);
  int atajo = 0;
  QObject::connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_N), panel), &QShortcut::activated,
                   [&] { ++atajo; });
  const auto altGr = [](QWidget* w) {
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key_At, QStringLiteral("@"),
                        Qt::ControlModifier | Qt::AltModifier);
  };
  for (QWidget* w : {static_cast<QWidget*>(edicion), static_cast<QWidget*>(memo)}) {
    SCOPED_TRACE(w->metaObject()->className());
    w->setFocus();
    // The keys below are sent straight to w, so this check is what ties the result to a focused
    // control.
    ASSERT_EQ(QApplication::focusWidget(), w);
    QTest::keyClicks(w, QStringLiteral("75"));
    for (const char c : {'z', 'v', 't'})
      QTest::sendKeyEvent(QTest::Click, w, Qt::Key(QChar(c).toUpper().unicode()), c, Qt::AltModifier);
    altGr(w);
  }
  EXPECT_EQ(edicion->text(), QStringLiteral("75@"));
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("75@"));
  lista->setFocus();
  // A combo box searches its entries by typed letter: a 'v' that got through would select "Vales",
  // index 2, instead of staying on "Efectivo", index 0.
  QTest::sendKeyEvent(QTest::Click, lista, Qt::Key_V, 'v', Qt::AltModifier);
  EXPECT_EQ(lista->currentIndex(), 0);
  QTest::keyClick(lista, Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(atajo, 1);
}

}  // namespace

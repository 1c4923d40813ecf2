// The terminal's boxes: a text shown as written (markup from the back office is
// not rendered), and their buttons named in Spanish.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/ui/AvisosQt.h"
#include "core/ui/SelectorArchivoQt.h"

using namespace zarvo;

TEST(AvisosQt, BoxesShowTheirTextAsPlainText) {
  const QString texto = QStringLiteral("<b>Licencia vencida</b> & <i>R&amp;D</i>");
  const struct {
    const char* caso;
    std::function<void(ui::AvisosQt&)> abrir;
  } casos[] = {
      {"Mostrar", [&](ui::AvisosQt& a) { a.Mostrar(texto); }},
      {"Preguntar", [&](ui::AvisosQt& a) { a.Preguntar(texto); }},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    ui::AvisosQt avisos;
    Qt::TextFormat formato = Qt::RichText;
    QString mostrado;
    // Read once the box is open, then close it.
    QTimer::singleShot(0, [&] {
      auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(caja, nullptr);
      formato = caja->textFormat();
      mostrado = caja->text();
      caja->reject();
    });
    caso.abrir(avisos);
    EXPECT_EQ(formato, Qt::PlainText);
    EXPECT_EQ(mostrado, texto);
  }
}

// The buttons of every kind of box read in Spanish, whether or not Qt's own
// translations are installed, and the one pressed gives its answer.
TEST(AvisosQt, EveryBoxNamesItsButtonsInSpanish) {
  const struct {
    const char* caso;
    std::function<QString(ui::AvisosQt&)> abrir;  // the box's answer as text
    QStringList botones;
    const char* pulsar;
    const char* respuesta;
  } casos[] = {
      {"Mostrar",
       [](ui::AvisosQt& a) {
         a.Mostrar(QStringLiteral("Configuración guardada con éxito"));
         return QStringLiteral("visto");
       },
       {"Aceptar"},
       "Aceptar",
       "visto"},
      {"Preguntar, no",
       [](ui::AvisosQt& a) { return QString(a.Preguntar(QStringLiteral("¿Desea cerrar?")) ? "sí" : "no"); },
       {"No", "Sí"},
       "No",
       "no"},
      {"Preguntar, sí",
       [](ui::AvisosQt& a) { return QString(a.Preguntar(QStringLiteral("¿Desea cerrar?")) ? "sí" : "no"); },
       {"No", "Sí"},
       "Sí",
       "sí"},
      {"Pedir, cancelado",
       [](ui::AvisosQt& a) {
         return a.Pedir(QStringLiteral("Id"), QStringLiteral("Id"), {}).value_or("nada");
       },
       {"Aceptar", "Cancelar"},
       "Cancelar",
       "nada"},
      {"Pedir, aceptado",
       [](ui::AvisosQt& a) {
         return a.Pedir(QStringLiteral("Id"), QStringLiteral("Id"), QStringLiteral("801")).value_or("nada");
       },
       {"Aceptar", "Cancelar"},
       "Aceptar",
       "801"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    ui::AvisosQt avisos;
    QStringList vistos;
    // Read once the box is open, then answered by its button; never left open.
    QTimer::singleShot(0, [&] {
      QWidget* caja = QApplication::activeModalWidget();
      ASSERT_NE(caja, nullptr);
      QAbstractButton* pulsado = nullptr;
      for (QAbstractButton* b : caja->findChildren<QAbstractButton*>()) {
        if (!b->isVisible()) continue;
        vistos << b->text().remove(QLatin1Char('&'));
        if (vistos.last() == QString::fromUtf8(caso.pulsar)) pulsado = b;
      }
      if (pulsado)
        pulsado->click();
      else
        caja->close();
    });
    const QString respuesta = caso.abrir(avisos);
    vistos.sort();
    EXPECT_EQ(vistos, caso.botones);
    EXPECT_EQ(respuesta, QString::fromUtf8(caso.respuesta));
  }
}

// Return gives a question's default answer: yes, but no where a yes is hard
// to take back.
TEST(AvisosQt, ReturnGivesTheQuestionsDefaultAnswer) {
  const struct {
    const char* caso;
    std::function<bool(ui::AvisosQt&)> preguntar;
    bool respuesta;
  } casos[] = {
      {"Preguntar", [](ui::AvisosQt& a) { return a.Preguntar(QStringLiteral("¿Desea cerrar?")); }, true},
      {"PreguntarNoPorOmision",
       [](ui::AvisosQt& a) { return a.PreguntarNoPorOmision(QStringLiteral("¿No llegó?")); }, false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    ui::AvisosQt avisos;
    // A box that Return leaves open is closed here, so that the test fails
    // at once instead of waiting for the runner's time-out.
    QTimer::singleShot(0, [] {
      QWidget* abierta = QApplication::activeModalWidget();
      auto* caja = qobject_cast<QMessageBox*>(abierta);
      if (caja) QTest::keyClick(caja, Qt::Key_Return);
      if (!abierta || !abierta->isVisible()) return;
      ADD_FAILURE() << (caja ? "Return left the box open" : "the open window is no message box");
      if (auto* dialogo = qobject_cast<QDialog*>(abierta))
        dialogo->done(QDialog::Rejected);  // a box without an escape button ignores close()
      else
        abierta->close();
    });
    EXPECT_EQ(caso.preguntar(avisos), caso.respuesta);
  }
}

// A question with answers of its own, by keys: Return takes the first,
// Escape the one given for it, Alt and an answer's letter that answer; the
// text is plain and every answer shows.
TEST(AvisosQt, AChoiceIsAnsweredByKeys) {
  const QStringList respuestas{QStringLiteral("&Reintentar"), QStringLiteral("Cerrar &sin guardar"),
                               QStringLiteral("&No cerrar")};
  const struct {
    const char* caso;
    Qt::Key tecla;
    Qt::KeyboardModifiers modificadores;
    int respuesta;
  } casos[] = {
      {"Return", Qt::Key_Return, Qt::NoModifier, 0}, {"Escape", Qt::Key_Escape, Qt::NoModifier, 2},
      {"Alt+S", Qt::Key_S, Qt::AltModifier, 1},      {"Alt+N", Qt::Key_N, Qt::AltModifier, 2},
      {"Alt+R", Qt::Key_R, Qt::AltModifier, 0},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    ui::AvisosQt avisos;
    QStringList vistos;
    Qt::TextFormat formato = Qt::RichText;
    QTimer::singleShot(0, [&] {
      QWidget* abierta = QApplication::activeModalWidget();
      auto* caja = qobject_cast<QMessageBox*>(abierta);
      ASSERT_NE(caja, nullptr);
      formato = caja->textFormat();
      for (QAbstractButton* b : caja->buttons()) vistos << b->text();
      // A letter reaches its answer in the active window, as on screen.
      caja->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(caja));
      QTest::keyClick(caja, caso.tecla, caso.modificadores);
      // A letter clicks its button as the mouse does, a moment later.
      if (QTest::qWaitFor([caja] { return !caja->isVisible(); }, 2000)) return;
      ADD_FAILURE() << "the key left the box open";
      caja->done(QDialog::Rejected);
    });
    EXPECT_EQ(avisos.Elegir(QStringLiteral("<b>disco lleno</b>"), respuestas, 2), caso.respuesta);
    EXPECT_EQ(formato, Qt::PlainText);
    vistos.sort();
    QStringList esperadas = respuestas;
    esperadas.sort();
    EXPECT_EQ(vistos, esperadas);
  }
}

// The open-file dialog is the one other box: its buttons too.
TEST(AvisosQt, TheFileDialogNamesItsButtonsInSpanish) {
  QStringList vistos;
  QTimer::singleShot(0, [&] {
    QWidget* caja = QApplication::activeModalWidget();
    ASSERT_NE(caja, nullptr);
    auto* botones = caja->findChild<QDialogButtonBox*>();
    ASSERT_NE(botones, nullptr);
    for (QAbstractButton* b : botones->buttons()) vistos << b->text().remove(QLatin1Char('&'));
    botones->button(QDialogButtonBox::Cancel)->click();
  });
  EXPECT_EQ(ui::ElegirArchivoQt(nullptr, QStringLiteral("Indique una imagen"), QDir::tempPath(),
                                QStringLiteral("(*.png)")),
            std::nullopt);
  vistos.sort();
  EXPECT_EQ(vistos, (QStringList{"Abrir", "Cancelar"}));
}

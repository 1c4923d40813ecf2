// Message boxes show a text as written: markup from the back office is not rendered.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include "core/ui/AvisosQt.h"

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

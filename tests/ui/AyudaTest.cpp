/*
 * Drives the real window from the login page with F12 and a toolbar click, recording the addresses
 * it asks to open in a list.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolButton>

#include "VentanaPrueba.h"
#include "core/ui/PantallaConfiguracion.h"
#include "core/ui/PantallaUtilerias.h"

using namespace zarvo;

TEST(Ayuda, F12OnAnyPageAndTheHelpButtonOpenTheManualsAddress) {
  pruebas::VentanaPrueba v;
  // The spaces around the address are deliberate: the list expected below holds it trimmed.
  v.Configurar({{QStringLiteral("URLManual"), QStringLiteral(" https://ayuda.example/manual.pdf ")}});
  QList<QUrl> abiertas;
  // Replaces the page's opener, so addresses land in the list instead of a browser.
  v.ventana->findChild<ui::PantallaUtilerias*>(QStringLiteral("tbItemUtilerias"))->AbrirUrl =
      [&](const QUrl& url) { abiertas << url; };

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);  // the login page
  // No login happens here, so the toolbar's containers are shown by hand before the click.
  v.ventana->findChild<QWidget*>(QStringLiteral("lytElementosToolBar"))->show();
  v.ventana->findChild<QFrame*>(QStringLiteral("trectToolbar"))->show();
  QTest::mouseClick(v.Control<QToolButton>("imgAyuda"), Qt::LeftButton);
  EXPECT_EQ(abiertas, (QList<QUrl>{QUrl(QStringLiteral("https://ayuda.example/manual.pdf")),
                                   QUrl(QStringLiteral("https://ayuda.example/manual.pdf"))}));

  // Without an address in the settings file nothing opens.
  v.Configurar({});
  QTest::mouseClick(v.Control<QToolButton>("imgAyuda"), Qt::LeftButton);
  // Still the two from before: the last click added none.
  EXPECT_EQ(abiertas.size(), 2);
}

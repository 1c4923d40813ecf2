/*
 * Covers the window that asks for a missing exchange rate while the pages behind it are blocked.
 * Pedir takes one callback for an accepted rate and one for a cancelled request, and the fixture
 * counts both. A refused text or a failed write leaves the request pending; accepting, cancelling
 * or being hidden by the main window ends it, clears the field and enables the pages again.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "payment/AlmacenMonedas.h"
#include "payment/ui/RecValorTipoCambio.h"
#include "ui/VentanaPrueba.h"

using namespace zarvo;
using zarvo::pruebas::AlmacenMonedas;

namespace {

// The rate window in a real main window, over a store of its own. The
// store's folder comes first so that the window's is the program folder.
struct Prueba {
  // Each fixture starts with the request already open for USD and an empty rate table, so tests go
  // straight to typing.
  Prueba() {
    rec = new ui::RecValorTipoCambio(*v.ventana, a.tipos);
    rec->Pedir(
        QStringLiteral("Producto"), QStringLiteral("USD"),
        [this](const TResultadoTipoCambio& r) {
          ++aceptados;
          // Copied, so the result can be examined after the callback has returned.
          aceptado = r;
        },
        [this] { ++cancelados; });
  }
  QLineEdit* Campo() { return v.Control<QLineEdit>("edtTipoCambio"); }
  void Escribir(const QString& texto) {
    Campo()->setText(texto);
    QTest::keyClick(Campo(), Qt::Key_Return);
  }
  // Counts the rows of every currency, so 0 means that nothing at all was written.
  int Tipos() {
    bd::Sentencia s = a.conexion.Preparar("SELECT COUNT(*) AS n FROM IdsTiposCambio");
    s.Siguiente();
    return s.Entero("n");
  }
  bool PaginasHabilitadas() { return v.Control<QStackedWidget>("TabControl1")->isEnabled(); }

  AlmacenMonedas a;
  pruebas::VentanaPrueba v;
  ui::RecValorTipoCambio* rec = nullptr;
  int aceptados = 0, cancelados = 0;
  TResultadoTipoCambio aceptado;
};

}  // namespace

TEST(RecValorTipoCambio, ShowsTheContextAndTheKeyOverBlockedPages) {
  Prueba p;
  EXPECT_TRUE(p.rec->isVisible());
  EXPECT_EQ(p.v.Control<QLabel>("lblTituloTipoCambio")->text(), QStringLiteral("Producto"));
  EXPECT_EQ(p.v.Control<QLabel>("lblClaveMonedaTipoCambio")->text(), QStringLiteral("USD"));
  EXPECT_NE(p.rec->findChild<QLabel*>(QStringLiteral("lblMensajeTipoCambio")), nullptr);
  EXPECT_EQ(p.rec->findChild<QLabel*>(QStringLiteral("lblMensajeTipoCambio"))->text(),
            QStringLiteral("No se encontró un tipo cambio para la moneda seleccionada."));
  EXPECT_FALSE(p.PaginasHabilitadas());
  EXPECT_TRUE(p.Campo()->hasFocus());
  // Tab past the buttons comes back to the rate.
  p.v.Control<QLineEdit>("edtFocusModalTipoCambio")->setFocus();
  EXPECT_TRUE(p.Campo()->hasFocus());
}

// Blank text is ignored silently, and the rest is refused with a reason. A comma is not taken as
// the decimal sign, and "inf" and "nan" count as invalid although they can be read as
// floating-point values.
TEST(RecValorTipoCambio, RefusesWhatIsNotARateAndKeepsAsking) {
  struct Caso {
    const char* texto;
    QString mensaje;  // empty: no message
  };
  const QString invalida = QStringLiteral("Favor de ingresar cantidades válidas");
  const Caso casos[] = {
      {"", {}},
      {"   ", {}},
      {"abc", invalida},
      {"17,5", invalida},
      {"inf", invalida},
      {"nan", invalida},
      {"0", QStringLiteral("Favor de ingresar una cantidad mayor a 0")},
      {"-3", QStringLiteral("Favor de ingresar una cantidad mayor a 0")},
      // Nothing at six decimals, or beyond any currency.
      {"0.0000004", kTipoCambioNoAdmitido},
      {"1e300", kTipoCambioNoAdmitido},
      {"1000000.01", kTipoCambioNoAdmitido},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    Prueba p;
    p.Escribir(QString::fromUtf8(c.texto));
    EXPECT_EQ(p.v.avisos->mensajes, c.mensaje.isEmpty() ? QStringList{} : QStringList{c.mensaje});
    EXPECT_TRUE(p.rec->isVisible());
    EXPECT_EQ(p.Tipos(), 0);
    // Neither counter can go below zero, so a zero sum shows that neither callback ran and the
    // caller is still waiting.
    EXPECT_EQ(p.aceptados + p.cancelados, 0);
    EXPECT_FALSE(p.PaginasHabilitadas());
  }
}

TEST(RecValorTipoCambio, AnAcceptedRateIsStoredAndResumesTheCallerOnce) {
  Prueba p;
  // The stored EUR rate fixes the numbering: the new rate has to get id 42. It also gives the
  // lookup for USD below a wrong currency to pick.
  p.a.Tipo(41, 20, QStringLiteral("05/03/2024 10:00:00"), 2, QStringLiteral("EUR"));
  p.Escribir(QStringLiteral("17.25"));
  // A second accept, by Enter or click, finds the window closed.
  QTest::keyClick(p.Campo(), Qt::Key_Return);
  // The handler is called directly, so it is reached even though the window is already hidden.
  p.rec->spdbtnAceptarTipoCambioClick();

  EXPECT_EQ(p.aceptados, 1);
  EXPECT_EQ(p.cancelados, 0);
  EXPECT_EQ(p.aceptado.IdTipoCambio, 42);
  EXPECT_TRUE(p.aceptado.Vigente);
  EXPECT_EQ(p.aceptado.Valor, 17.25);
  EXPECT_FALSE(p.rec->isVisible());
  EXPECT_TRUE(p.Campo()->text().isEmpty());
  EXPECT_TRUE(p.PaginasHabilitadas());
  EXPECT_TRUE(p.v.avisos->mensajes.isEmpty());
  // Asks the store again by currency, to show that the new rate is now the one in force and the
  // window would not be needed for USD.
  const TResultadoTipoCambio hoy = p.a.tipos.ObtenerTipoCambioVigente(QStringLiteral("USD"));
  EXPECT_EQ(hoy.IdTipoCambio, 42);
  EXPECT_EQ(hoy.Valor, 17.25);
}

// A rate enters as it is kept: to six decimals, up to the bound.
TEST(RecValorTipoCambio, ARateIsStoredRoundedToSixDecimals) {
  // 17.2534129 becomes 17.253413, and 0.0000005 rounds up to 0.000001 instead of vanishing.
  // 1000000 is the bound itself and is accepted, while 1000000.01 is refused.
  const struct {
    const char* texto;
    double guardado;
  } casos[] = {
      {"17.2534", 17.2534}, {"17.2534129", 17.253413}, {"0.0000005", 0.000001}, {"1000000", 1000000}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    Prueba p;
    p.Escribir(QString::fromUtf8(c.texto));
    EXPECT_TRUE(p.v.avisos->mensajes.isEmpty());
    EXPECT_EQ(p.aceptado.Valor, c.guardado);
    bd::Sentencia s = p.a.conexion.Preparar("SELECT Valor FROM IdsTiposCambio");
    ASSERT_TRUE(s.Siguiente());
    // Compared exactly, so the value handed to the caller and the one read back from the table
    // cannot drift apart.
    EXPECT_EQ(s.Real("Valor"), c.guardado);
  }
}

// A valid rate is in the field when the button is clicked, so the test shows that cancelling drops
// it rather than storing it.
TEST(RecValorTipoCambio, CancelStoresNothingAndTellsTheCaller) {
  Prueba p;
  p.Campo()->setText(QStringLiteral("17.25"));
  QTest::mouseClick(p.v.Control<QPushButton>("spdbtnCancelarTipoCambio"), Qt::LeftButton);
  EXPECT_EQ(p.cancelados, 1);
  EXPECT_EQ(p.aceptados, 0);
  EXPECT_EQ(p.Tipos(), 0);
  EXPECT_FALSE(p.rec->isVisible());
  EXPECT_TRUE(p.Campo()->text().isEmpty());
  EXPECT_TRUE(p.PaginasHabilitadas());
}

TEST(RecValorTipoCambio, HiddenByTheShellItCancelsAndGivesThePagesBack) {
  Prueba p;
  p.Campo()->setText(QStringLiteral("17.25"));
  // Closes the window without either of its buttons. The request must still end as cancelled,
  // once, or the caller would be left waiting.
  p.v.ventana->OcultarModales();
  EXPECT_EQ(p.cancelados, 1);
  EXPECT_EQ(p.Tipos(), 0);
  EXPECT_TRUE(p.PaginasHabilitadas());
  EXPECT_TRUE(p.Campo()->text().isEmpty());
}

TEST(RecValorTipoCambio, ARateThatCannotBeStoredKeepsTheWindowOpen) {
  Prueba p;
  // Without the table the text passes every check and only the write fails. The typed rate stays
  // in the field, ready for another try.
  p.a.conexion.Ejecutar("DROP TABLE IdsTiposCambio");
  p.Escribir(QStringLiteral("17.25"));
  EXPECT_EQ(p.v.avisos->mensajes, QStringList{QStringLiteral("Error al agregar el tipo cambio")});
  EXPECT_EQ(p.aceptados, 0);
  EXPECT_TRUE(p.rec->isVisible());
  EXPECT_EQ(p.Campo()->text(), QStringLiteral("17.25"));
}

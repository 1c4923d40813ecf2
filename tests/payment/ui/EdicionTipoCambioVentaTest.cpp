/*
 * Drives the sale's rate editor over a store of its own. The first press of the button opens the
 * field; a second press, or Enter, tries to accept what was typed. The tests then compare the
 * messages, the callbacks, the field, the stored row and the operations log, which must agree on
 * whether the rate changed. The fixture shares its name with the one of another test, and the
 * unnamed namespace keeps them apart.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "core/Logs.h"
#include "payment/AlmacenMonedas.h"
#include "payment/ui/EdicionTipoCambioVenta.h"
#include "support/AvisosGrabador.h"

using namespace zarvo;
using zarvo::pruebas::AlmacenMonedas;

namespace {

// A sale in dollars at the stored rate 4 (17.50).
struct Prueba {
  // The callbacks capture this, so a fixture has to stay where it was built. The window is shown
  // and exposed before any test sends it clicks or keys.
  Prueba() {
    a.Tipo(4, 17.5, QStringLiteral("05/03/2024 16:00:00"));
    edicion.AlCambiarTipoCambio = [this](int id, double valor) { cambios.append({id, valor}); };
    edicion.AlTerminarEdicion = [this] { ++terminadas; };
    edicion.MostrarTipoCambio(QStringLiteral("USD"), 4, 17.5);
    edicion.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&edicion));
  }
  QLineEdit* Campo() { return edicion.findChild<QLineEdit*>(QStringLiteral("edtTipoCambioVenta")); }
  void Boton() {
    QTest::mouseClick(edicion.findChild<QToolButton*>(QStringLiteral("spdbtnEditarTipoCambioVenta")),
                      Qt::LeftButton);
  }
  // Reads the row itself rather than the editor, so a change that only reached the screen is
  // noticed.
  double Guardado() {
    bd::Sentencia s = a.conexion.Preparar("SELECT Valor FROM IdsTiposCambio WHERE IdTipoCambio = 4");
    s.Siguiente();
    return s.Real("Valor");
  }

  AlmacenMonedas a;
  pruebas::AvisosGrabador avisos;
  // Built from avisos and a.tipos, so it has to be declared after both.
  ui::EdicionTipoCambioVenta edicion{avisos, a.tipos};
  QList<QPair<int, double>> cambios;
  int terminadas = 0;
};

}  // namespace

TEST(EdicionTipoCambioVenta, ShowsTheSaleRateReadOnlyUntilTheButtonIsPressed) {
  Prueba p;
  EXPECT_EQ(p.edicion.objectName(), QStringLiteral("layTipoCambioVenta"));
  EXPECT_EQ(p.edicion.findChild<QLabel*>(QStringLiteral("lblClaveTipoCambioVenta"))->text(),
            QStringLiteral("USD"));
  EXPECT_EQ(p.Campo()->text(), QStringLiteral("17.50"));
  EXPECT_FALSE(p.Campo()->isEnabled());
  p.Boton();
  EXPECT_TRUE(p.edicion.EnEdicion());
  EXPECT_TRUE(p.Campo()->isEnabled());
}

// Three outcomes are told apart. Empty text keeps the field open and empty without a message; a
// refused text brings a message and puts 17.50 back; an accepted one closes the field. Accepting
// 17.5 closes it too but counts as no change, while 17.504 does count, though both are 17.50 at
// two decimals. 0.0000004 is refused because it is zero at six decimals.
TEST(EdicionTipoCambioVenta, TheSecondPressStoresOrRefusesTheTypedRate) {
  struct Caso {
    const char* texto;
    QString mensaje;  // empty: none
    bool sigueEditando;
    double tipoCambio;          // the sale's rate afterwards
    const char* mostrado;       // the field afterwards
    bool cambia;                // the page is told of a new rate
    const char* registro = "";  // in the operations log
  };
  // A rate is kept as typed, not cut to the company's decimals.
  const Caso casos[] = {
      {"", {}, true, 17.5, "", false},
      {"abc", QStringLiteral("Favor de ingresar un valor válido!"), true, 17.5, "17.50", false},
      {"inf", QStringLiteral("Favor de ingresar un valor válido!"), true, 17.5, "17.50", false},
      {"0", QStringLiteral("Favor de ingresar una cantidad mayor a 0"), true, 17.5, "17.50", false},
      {"0.0000004", kTipoCambioNoAdmitido, true, 17.5, "17.50", false},
      {"1e300", kTipoCambioNoAdmitido, true, 17.5, "17.50", false},
      {"1000000.01", kTipoCambioNoAdmitido, true, 17.5, "17.50", false},
      {"17.5", {}, false, 17.5, "17.5", false},
      {"17.504", {}, false, 17.504, "17.504", true, "17.50 a 17.504"},
      {"18.2534", {}, false, 18.2534, "18.2534", true, "17.50 a 18.2534"},
      {"18.12345678", {}, false, 18.123457, "18.123457", true, "17.50 a 18.123457"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    // A new fixture per case, so counters, messages and the stored rate start afresh.
    Prueba p;
    p.Boton();
    p.Campo()->setText(QString::fromUtf8(c.texto));
    QTest::keyClick(p.Campo(), Qt::Key_Return);
    EXPECT_EQ(p.avisos.mensajes, c.mensaje.isEmpty() ? QStringList{} : QStringList{c.mensaje});
    EXPECT_EQ(p.edicion.EnEdicion(), c.sigueEditando);
    EXPECT_EQ(p.Campo()->isEnabled(), c.sigueEditando);
    EXPECT_EQ(p.terminadas, c.sigueEditando ? 0 : 1);
    EXPECT_DOUBLE_EQ(p.edicion.TipoCambio(), c.tipoCambio);
    EXPECT_DOUBLE_EQ(p.Guardado(), c.tipoCambio);
    EXPECT_EQ(p.Campo()->text(), QString::fromUtf8(c.mostrado));
    using Cambios = QList<QPair<int, double>>;
    // A change is reported exactly once, with the id of the rate it belongs to and the value
    // already rounded: 18.12345678 arrives as 18.123457.
    const Cambios esperados = c.cambia ? Cambios{{4, c.tipoCambio}} : Cambios{};
    EXPECT_EQ(p.cambios, esperados);
    const QString log = p.a.carpeta.Leer(QLatin1String(kLogOperaciones));
    EXPECT_EQ(log.contains(QStringLiteral("Se modificó el tipo cambio")), c.cambia) << log.toStdString();
    if (c.cambia) {
      EXPECT_TRUE(log.contains(QString::fromUtf8(c.registro))) << log.toStdString();
    }
  }
}

// Unlike a refused text, which leaves the field open for another try, a failed write ends the
// edit. The page must not hear of a rate that was never stored.
TEST(EdicionTipoCambioVenta, AFailedWritePutsTheOldRateBack) {
  Prueba p;
  p.edicion.MostrarTipoCambio(QStringLiteral("USD"), 99, 17.5);  // no such stored rate
  p.Boton();
  p.Campo()->setText(QStringLiteral("19"));
  p.Boton();
  EXPECT_EQ(p.avisos.mensajes, QStringList{QStringLiteral("Error al modificar el valor tipo cambio")});
  EXPECT_EQ(p.Campo()->text(), QStringLiteral("17.50"));
  EXPECT_EQ(p.edicion.TipoCambio(), 17.5);
  EXPECT_TRUE(p.cambios.isEmpty());
  EXPECT_FALSE(p.edicion.EnEdicion());
}

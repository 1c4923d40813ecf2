/*
 * Drives the manager key dialogs of a whole window with clicks and keystrokes, then reads the
 * outcome from the widgets, the session flags and the log. The fixture puts the terminal's rows in
 * the database and stands on the utilities page; a test adds manager users, pages or registered
 * steps as it needs them. Two panels ask for the key: the one the fixture's helpers work, and the
 * sale page's own, which the last test opens. Accepting a key runs what the pending action or page
 * asks for, so it opens the manager mode in some cases and authorises a single step in others.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ControlesPantallas.h"
#include "VentanaPrueba.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/PaginaLogin.h"
#include "core/ui/PantallaConfiguracion.h"
#include "core/ui/PantallaUtilerias.h"
#include "core/ui/UtileriasBaseDatos.h"
#include "support/TiendaPermisos.h"
#include "ui/ControlesPantallas.h"

using namespace zarvo;
using namespace zarvo::pruebas;

namespace {

// The utilities page with its store controls and manager buttons; the user
// "ana" is logged in, her register in a warehouse whose manager key is "clave".
class ModoGerenteUtilerias : public ::testing::Test {
 protected:
  ModoGerenteUtilerias() {
    pagina = v.ventana->findChild<ui::PantallaUtilerias*>(QStringLiteral("tbItemUtilerias"));
    utilerias = v.ventana->findChild<ui::PantallaUtilerias*>(QStringLiteral("tbItemUtilerias"))->BaseDatos();
    // The page has to be the current one: isVisible() is false for a widget on a hidden page, and
    // cancelling depends on the page shown.
    v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->setCurrentWidget(pagina);
    v.ventana->findChild<QFrame*>(QStringLiteral("trectToolbar"))->show();  // as after a login
    v.ventana->findChild<QWidget*>(QStringLiteral("lytElementosToolBar"))->show();
    // No login runs, so the user's name is only typed, with spaces and a capital; the log lines
    // checked below still say "ana".
    Controles(v.ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage")))
        .EditUsuario->setText(QStringLiteral(" Ana "));
    // The rows are tied by value: "CAJA 1" joins the user to the register, and the 3 at the end of
    // the register's row is the warehouse holding the key's digest.
    AgregarUsuarioTerminal(v.Bd(), QStringLiteral("ana"), QStringLiteral("CAJA 1"), {}, 1);
    AgregarCaja(v.Bd(), 1, QStringLiteral("CAJA 1"), 70, 1, 3);
    AgregarAlmacen(v.Bd(), 3, kDigestoClave);
  }
  void Clic(const char* nombre) { QTest::mouseClick(v.Control<QPushButton>(nombre), Qt::LeftButton); }
  // Clears first because keyClicks adds to what the field holds: after a refused "Clave", typing
  // "clave" could give "Claveclave". An empty key just leaves the field empty.
  void Teclear(const QString& clave) {
    auto* edicion = v.Control<QLineEdit>("edtClaveGerenteDevolucion");
    edicion->clear();
    QTest::keyClicks(edicion, clave);
  }
  QWidget* Modal() { return v.ventana->Gerente().recfondoModoGerente; }
  QString Mensaje() { return v.Control<QLabel>("lblErrorClaveGerenteDevolucion")->text(); }

  VentanaPrueba v;
  // Both point at widgets inside the window of v; the constructor finds them and the fixture does
  // not delete them.
  QWidget* pagina = nullptr;
  ui::UtileriasBaseDatos* utilerias = nullptr;
};

TEST_F(ModoGerenteUtilerias, AWrongKeyIsRefusedAndTheRightOneOpensTheMode) {
  Clic("spdbtnModoGerenteUtilerias");
  ASSERT_TRUE(Modal()->isVisible());
  EXPECT_TRUE(
      v.LogOperaciones().contains(QStringLiteral("-Se abrió modal modo gerente en pantalla utilerías\r\n")));
  // No manager users are in the database here, so the user row stays hidden and the key alone
  // decides.
  EXPECT_FALSE(v.Control("layUsuarioGerente2")->isVisible());
  EXPECT_EQ(v.Control<QLineEdit>("edtClaveGerenteDevolucion")->echoMode(), QLineEdit::Password);

  // "Clave" differs from the right key only in its capital, so the comparison must respect case.
  // For "" the test *clave reads the terminating zero and expects the message for a missing key.
  for (const char* clave : {"", "Clave"}) {
    Teclear(QString::fromUtf8(clave));
    Clic("btnAceptarClaveGerenteDev");
    EXPECT_EQ(Mensaje(), *clave ? QStringLiteral("La clave gerente no es correcta")
                                : QStringLiteral("Ingrese una clave válida"));
    EXPECT_TRUE(Modal()->isVisible());
    EXPECT_FALSE(v.sesion.ModoGerenteActivo);
  }
  // A refused key is an ordinary answer, so neither attempt may leave anything in the exception
  // log.
  EXPECT_TRUE(v.LogExcepciones().isEmpty());

  Teclear(QStringLiteral("clave"));
  QTest::keyClick(v.Control<QLineEdit>("edtClaveGerenteDevolucion"), Qt::Key_Return);
  EXPECT_FALSE(Modal()->isVisible());
  EXPECT_TRUE(v.sesion.ModoGerenteActivo);
  EXPECT_TRUE(v.ventana->findChild<QWidget*>(QStringLiteral("lytModoGerente"))->isVisible());
  EXPECT_EQ(v.ventana->findChild<QFrame*>(QStringLiteral("trectToolbar"))->property("relleno").toString(),
            QStringLiteral("gerente"));
  EXPECT_TRUE(v.Control("spdbtnBuscarDirBD")->isEnabled());
  EXPECT_FALSE(v.Control("recModoGerenteUtilerias")->isVisible());
  EXPECT_TRUE(v.Control("recCerrarGerenteUtilerias")->isVisible());
  EXPECT_TRUE(v.LogOperaciones().contains(
      QStringLiteral("-Se Abrió el modo gerente por el usuario: ana en Utilerías\r\n")));
  // Clic sends its event straight to the button, so a floating layer that still blocked the mouse
  // would show up only in this check.
  EXPECT_TRUE(v.ventana->CapaFlotante()->testAttribute(Qt::WA_TransparentForMouseEvents));

  Clic("spdbtnCerrarGerenteUtilerias");
  EXPECT_FALSE(v.sesion.ModoGerenteActivo);
  // Closing also resets the pending action, not just the active flag.
  EXPECT_EQ(v.sesion.AccionModoGerente, 0);
  EXPECT_FALSE(v.ventana->findChild<QWidget*>(QStringLiteral("lytModoGerente"))->isVisible());
  EXPECT_EQ(v.ventana->findChild<QFrame*>(QStringLiteral("trectToolbar"))->property("relleno").toString(),
            QStringLiteral("blanco"));
  EXPECT_FALSE(v.Control("spdbtnBuscarDirBD")->isEnabled());
  EXPECT_TRUE(v.Control("recModoGerenteUtilerias")->isVisible());
  EXPECT_FALSE(v.Control("recCerrarGerenteUtilerias")->isVisible());
}

TEST_F(ModoGerenteUtilerias, WithManagerUsersTheStatusCheckNeedsAChosenUserAndLeavesTheModeClosed) {
  AgregarUsuarioGerente(v.Bd(), QStringLiteral("Marta"), kDigestoGerente1);
  // Beto shares the digest of the warehouse key while Marta has her own, so which key is right
  // depends on the user chosen.
  AgregarUsuarioGerente(v.Bd(), QStringLiteral("Beto"), kDigestoClave);
  Clic("spdbtnValidarEstatusBD");
  ASSERT_TRUE(Modal()->isVisible());
  EXPECT_FALSE(v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->isEnabled());
  auto* usuarios = v.Control<QComboBox>("cbUsuarioGerente2");
  EXPECT_TRUE(usuarios->isVisible());
  EXPECT_EQ(usuarios->count(), 2);
  // Marta was added first, yet Beto comes first: the list is in name order, which makes index 1
  // Marta.
  EXPECT_EQ(usuarios->itemText(0), QStringLiteral("Beto"));
  EXPECT_EQ(usuarios->currentIndex(), -1);
  EXPECT_EQ(QApplication::focusWidget(), usuarios);
  EXPECT_EQ(v.Control("Rectangle21")->height(), 260);

  // This is Marta's key, but with nobody chosen it is refused with a request for the user.
  Teclear(QStringLiteral("Gerente1"));
  Clic("btnAceptarClaveGerenteDev");
  EXPECT_EQ(Mensaje(), QStringLiteral("Seleccione un Usuario"));

  // The key is not typed again: the refusal must leave it in the field, where it now matches
  // Marta.
  usuarios->setCurrentIndex(1);
  Clic("btnAceptarClaveGerenteDev");
  EXPECT_FALSE(Modal()->isVisible());
  EXPECT_TRUE(utilerias->recFondoEstatusBD()->isVisible());
  EXPECT_TRUE(v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->isEnabled());
  // Here the key authorises the status check alone: its panel opens, while the mode and the store
  // controls stay closed.
  EXPECT_FALSE(v.sesion.ModoGerenteActivo);
  EXPECT_FALSE(v.ventana->findChild<QWidget*>(QStringLiteral("lytModoGerente"))->isVisible());
  EXPECT_FALSE(v.Control("spdbtnBuscarDirBD")->isEnabled());
}

TEST_F(ModoGerenteUtilerias, TheListsFollowTheManagerUsersAtEachRefill) {
  // The program's own cash-handling modal, whose list registers with the mode.
  QWidget* depositos = v.Control("recDatosDepositos");
  QWidget* gerenteDeposito = v.Control("layGerenteDeposito");
  QWidget* cbDeposito = v.Control("laycbGerenteDeposito");
  auto* listaDeposito = v.Control<QComboBox>("cbGerenteDeposito");
  ASSERT_TRUE(depositos && gerenteDeposito && cbDeposito && listaDeposito);
  // Starts from the opposite state, a hidden row and a stale item, so the refill has to show the
  // one and drop the other.
  cbDeposito->hide();
  listaDeposito->addItem(QStringLiteral("viejo"));

  ui::ModoGerente& modo = v.ventana->Gerente();
  AgregarUsuarioGerente(v.Bd(), QStringLiteral("Marta"), kDigestoGerente1);
  modo.LlenarUsuariosGerente(ui::kListaGerentesDeposito);
  EXPECT_EQ(listaDeposito->count(), 1);
  EXPECT_EQ(listaDeposito->itemText(0), QStringLiteral("Marta"));
  EXPECT_EQ(listaDeposito->currentIndex(), -1);
  // The user row accounts for 60 pixels: 420 and 120 with manager users, 360 and 60 once there are
  // none.
  EXPECT_EQ(depositos->height(), 420);
  EXPECT_EQ(gerenteDeposito->height(), 120);
  // isHidden() reads the row's own flag; isVisible() would be false anyway while the modal around
  // it is closed.
  EXPECT_FALSE(cbDeposito->isHidden());
  EXPECT_TRUE(Controles(modo.recfondoModoGerente).layUsuario->isHidden());

  modo.LlenarUsuariosGerente(2);
  EXPECT_EQ(listaDeposito->count(), 0);  // every list is emptied, the chosen one filled
  EXPECT_FALSE(Controles(modo.recfondoModoGerente).layUsuario->isHidden());

  v.Bd().Ejecutar("DELETE FROM IdsUsuariosGerente");
  // With the table empty, asking for one list folds the user row in both key panels and in the
  // cash modal.
  modo.LlenarUsuariosGerente(1);
  for (ui::PanelClaveGerente* panel : {modo.recfondoModoGerente, modo.trectModoGerente}) {
    EXPECT_TRUE(Controles(panel).layUsuario->isHidden());
    EXPECT_EQ(Controles(panel).Cuerpo->height(), 200);
  }
  EXPECT_EQ(depositos->height(), 360);
  EXPECT_EQ(gerenteDeposito->height(), 60);
  EXPECT_TRUE(cbDeposito->isHidden());
}

TEST_F(ModoGerenteUtilerias, CancellingRunsTheShownScreensStepsOnly) {
  int cancelados = 0;
  auto* corte = v.AgregarPagina(QStringLiteral("Corte de Caja"));
  // The action belongs to the cash cut page, and only its cancel step is given, to be counted.
  v.ventana->Gerente().RegistrarAccion(ui::kAccionCorteCaja, {corte, {}, [&] { ++cancelados; }, {}});
  ui::ModoGerente& modo = v.ventana->Gerente();

  // The same action is cancelled twice, first over its own page and then over utilities. Both
  // times the pages are enabled again, but the step runs only for the first, so the count ends at
  // 1.
  for (QWidget* mostrada : {corte, pagina}) {
    v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->setCurrentWidget(mostrada);
    ASSERT_TRUE(modo.MostrarModalClaveGerente(ui::kAccionCorteCaja, QStringLiteral("abrir"), true, true));
    EXPECT_FALSE(v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->isEnabled());
    Clic("btnCancelarClaveGerenteDev");
    EXPECT_FALSE(Modal()->isVisible());
    EXPECT_TRUE(v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->isEnabled());
    EXPECT_TRUE(v.ventana->CapaFlotante()->testAttribute(Qt::WA_TransparentForMouseEvents));
  }
  EXPECT_EQ(cancelados, 1);
  EXPECT_FALSE(v.sesion.ModoGerenteActivo);
}

TEST_F(ModoGerenteUtilerias, NothingOpensOrIsAcceptedWhileAnOutsideSynchronisationRuns) {
  v.ventana->Gerente().MostrarModalClaveGerente(ui::kAccionUtilerias, {}, false, false);
  Teclear(QStringLiteral("clave"));
  // Set after the modal is open, because with this setting on it would not open at all, as the
  // second half shows. The key typed is the right one, so only the synchronisation can hold it
  // back.
  v.Configurar({{QStringLiteral("TimerBloqueo"), QStringLiteral("1")}});
  Clic("btnAceptarClaveGerenteDev");
  EXPECT_TRUE(Modal()->isVisible());
  EXPECT_FALSE(v.sesion.ModoGerenteActivo);
  v.ventana->Gerente().btnCancelarClaveGerenteDevClick();

  // Removes the lines logged so far, so the empty log at the end speaks for the blocked attempt
  // alone.
  QFile::remove(v.carpeta.Archivo(QLatin1String(kLogOperaciones)));
  Clic("spdbtnModoGerenteUtilerias");
  EXPECT_FALSE(Modal()->isVisible());
  EXPECT_TRUE(v.ventana->findChild<QFrame*>(QStringLiteral("rectProcesoDeSincronizacionAutomaticoIniciado"))
                  ->isVisible());
  EXPECT_TRUE(v.LogOperaciones().isEmpty());
}

TEST_F(ModoGerenteUtilerias, TheSaleModalRunsThePagesStepsThenOpensTheMode) {
  auto* venta = v.AgregarPagina(QStringLiteral("Ventas"));
  std::vector<bool> aceptados;
  int cancelados = 0, eliminados = 0;
  ui::ModoGerente& modo = v.ventana->Gerente();
  modo.RegistrarPantallaVenta(
      {venta, [&](bool conUsuario) { aceptados.push_back(conUsuario); }, [&] { ++cancelados; }});
  modo.EliminarDetalleAutorizado = [&] { ++eliminados; };
  v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->setCurrentWidget(venta);
  auto* clave = v.Control<QLineEdit>("edtClaveGerente");

  ASSERT_TRUE(
      modo.MostrarModalClaveVenta(QStringLiteral("Se abrió modal de modo gerente en pantalla ventas")));
  EXPECT_EQ(QApplication::focusWidget(), clave);
  Clic("spdbtnAceptarClaveGerente");
  EXPECT_EQ(v.Control<QLabel>("lblError")->text(), QStringLiteral("Ingrese una clave"));
  QTest::keyClicks(clave, QStringLiteral("clave"));
  QTest::keyClick(clave, Qt::Key_Return);
  // One call, with false: no manager users exist, so the key was accepted without one.
  EXPECT_EQ(aceptados, std::vector<bool>{false});
  EXPECT_TRUE(v.sesion.ModoGerenteActivo);
  EXPECT_FALSE(modo.trectModoGerente->isVisible());
  EXPECT_TRUE(v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->isEnabled());
  EXPECT_TRUE(v.LogOperaciones().contains(
      QStringLiteral("-Se Abrió el modo gerente por el usuario: ana en Ventas\r\n")));

  // A stored sale from the history: the line names no page.
  modo.CerrarModoGerente();
  v.sesion.VentaHistorialCargada = true;
  modo.MostrarModalClaveVenta({});
  // The field is not cleared between openings, so the modal has to come up empty or this would be
  // added to the earlier key.
  QTest::keyClicks(clave, QStringLiteral("clave"));
  Clic("spdbtnAceptarClaveGerente");
  // The earlier line cannot satisfy this, since there "ana" is followed by " en Ventas" and not by
  // the line end.
  EXPECT_TRUE(
      v.LogOperaciones().contains(QStringLiteral("-Se Abrió el modo gerente por el usuario: ana\r\n")));

  // Deleting lines: the key authorises the deletion and the mode stays as it was.
  modo.CerrarModoGerente();
  // Swaps the accept buttons by hand to put the modal in its deletion form; accepting must swap
  // them back, as checked below.
  Controles(modo.trectModoGerente).recAceptar->hide();
  v.Control("recAceptarClaveEliminarDetalle")->show();
  modo.MostrarModalClaveVenta({});
  QTest::keyClicks(clave, QStringLiteral("clave"));
  Clic("spdbtnAceptarClaveEliminarDetalle");
  EXPECT_EQ(eliminados, 1);
  EXPECT_FALSE(v.sesion.ModoGerenteActivo);
  EXPECT_FALSE(modo.trectModoGerente->isVisible());
  EXPECT_FALSE(Controles(modo.trectModoGerente).recAceptar->isHidden());
  EXPECT_TRUE(v.Control("recAceptarClaveEliminarDetalle")->isHidden());

  modo.MostrarModalClaveVenta({});
  Clic("spdbtnCancelarClaveGerente");
  EXPECT_EQ(cancelados, 1);
  // Still the two ordinary accepts: neither the authorised deletion nor the cancel ran the page's
  // accept step.
  EXPECT_EQ(aceptados.size(), 2u);
  EXPECT_FALSE(modo.trectModoGerente->isVisible());
  EXPECT_TRUE(v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->isEnabled());
}

}  // namespace

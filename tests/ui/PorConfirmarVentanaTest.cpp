// "Pendientes por confirmar" through the real window: reached from the
// synchronisation summary behind the manager key, each answer recorded in
// the store and the operation log with the manager's name.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>

#include "ControlesPantallas.h"
#include "VentanaPrueba.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/PaginaLogin.h"
#include "fakes/backoffice/BackofficeFalso.h"
#include "support/Espera.h"
#include "support/TiendaPermisos.h"
#include "sync/BloqueoSincronizacion.h"
#include "sync/ui/PorConfirmarVentana.h"
#include "ui/ControlesPantallas.h"

using namespace zarvo;
using namespace zarvo::pruebas;

namespace {

class PorConfirmarVentana : public ::testing::Test {
 protected:
  PorConfirmarVentana() {
    Controles(v.ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage")))
        .EditUsuario->setText(QStringLiteral("ana"));
    AgregarUsuarioTerminal(v.Bd(), QStringLiteral("ana"), QStringLiteral("CAJA 1"), {}, 1);
    AgregarCaja(v.Bd(), 1, QStringLiteral("CAJA 1"), 70, 1, 3);
    v.Bd().Ejecutar("UPDATE idsInformacionVendedor SET IdCaja = '1'");
    AgregarAlmacen(v.Bd(), 3, kDigestoClave);
    AgregarUsuarioGerente(v.Bd(), QStringLiteral("Marta"), kDigestoGerente1);
    // A sale's posting, a cut header and a withdrawal, each sent without an
    // answer. The sale was paid: its header's total empty, its amount in its charge.
    v.Bd().Ejecutar(
        "INSERT INTO IdsPedidos (ID, NumeroOrden, Fecha, ImporteTotal, IdCaja, IdEstatus, Enviado, IDPedido, "
        "IdEmpresa) VALUES (5, 'A-5', '2026-12-14 10:00:00', NULL, 1, '2', 1, 300, 1)");
    v.Bd().Ejecutar(
        "INSERT INTO idsMovtosVentas (TipoMovimiento, ImporteMovimiento, IdVenta, Referencia, "
        "NumeroOrdenPedido, TipoPagoCreCon) VALUES ('C', 99.5, 5, 'Monto Total Pedido Nuevo', 'A-5', 2)");
    v.Bd().Ejecutar("UPDATE IdsPedidos SET EstadoPosteo = 2");
    v.Bd().Ejecutar(
        "INSERT INTO IdsCortesEncabezado (ID, MontoTotalCorte, FechaCorteRealizadoFormato, IdCaja, "
        "IdEmpresa) VALUES (1, 250, '14/12/2026 20:00:00', 1, 1)");
    v.Bd().Ejecutar("UPDATE IdsCortesEncabezado SET EnvioEnCurso = 1");
    v.Bd().Ejecutar(
        "INSERT INTO IdsSkims (IdSkim, IdSkimServidor, IdTurno, IdTipoSkim, IdCaja, Fecha, Importe) VALUES "
        "(2, 0, 4, 2, 1, '14/12/2026 12:00:00', 40)");
    v.Bd().Ejecutar("UPDATE IdsSkims SET EnvioEnCurso = 1");
  }

  QTableWidget* Grid() { return v.Control<QTableWidget>("strgrdPorConfirmar"); }
  // The question before a cut's, shift's or skim's id is taken, with the
  // figures shown and what is not to be compared.
  static QString Comparar(const QString& pieza, int id, const QStringList& cifras, const QString& nota = {}) {
    return QStringLiteral(
               "¿Llegó al back office %1 con el id %2? La terminal no puede leer ese registro del back "
               "office: tómelo sólo si muestra esto:\n\n%3\n\n%4Si algo no coincide, responda No.")
        .arg(pieza)
        .arg(id)
        .arg(cifras.join(u'\n'), nota.isEmpty() ? QString() : nota + QStringLiteral("\n\n"));
  }
  // The same of the fixture's cut, sent before the terminal kept what it sent.
  static QString SinCifras(const QString& pieza, int id) {
    return QStringLiteral(
               "¿Llegó al back office %1 con el id %2? La terminal no guardó lo que envió de este corte (se "
               "envió con una versión anterior): no hay cifras con qué compararlo. La terminal no puede leer "
               "ese registro del back office: tómelo sólo si sabe por otro medio que es este; si no, "
               "responda No.")
        .arg(pieza)
        .arg(id);
  }
  // Each row's name: its first line (what went, when kept, follows).
  QStringList Pendientes() {
    QStringList filas;
    for (int i = 0; i < Grid()->rowCount(); ++i) filas << Grid()->item(i, 0)->text().section(u'\n', 0, 0);
    return filas;
  }
  void Elegir(const QString& pendiente) { Grid()->setCurrentCell(int(Pendientes().indexOf(pendiente)), 0); }
  QString Valor(const char* sql) {
    bd::Sentencia s = v.Bd().Preparar(sql);
    return s.Siguiente() ? s.TextoEn(0) : QString();
  }

  // The summary's button, the manager key of Marta, and the panel shown.
  void Abrir() {
    v.Control<QPushButton>("spdbtnPorConfirmar")->click();
    ASSERT_TRUE(v.ventana->Gerente().recfondoModoGerente->isVisible());
    v.Control<QComboBox>("cbUsuarioGerente2")->setCurrentText(QStringLiteral("Marta"));
    v.Control<QLineEdit>("edtClaveGerenteDevolucion")->setText(QStringLiteral("Gerente1"));
    v.Control<QPushButton>("btnAceptarClaveGerenteDev")->click();
    ASSERT_TRUE(Esperar([this] { return v.Control("recFondoPorConfirmar")->isVisible(); }));
  }
  // Keys go to the window, as a keyboard's do: to the focus, through the shortcuts.
  void Tecla(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier) {
    QTest::keyClick(v.ventana->windowHandle(), tecla, modificadores);
  }
  QString Foco() const {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "";
  }
  QString Relleno(const char* rectangulo) { return v.Control(rectangulo)->property("relleno").toString(); }

  VentanaPrueba v;
};

TEST_F(PorConfirmarVentana, ManagerKeyOpensTheListWithWhatEachPieceIs) {
  v.Control<QPushButton>("spdbtnPorConfirmar")->click();
  v.Control<QComboBox>("cbUsuarioGerente2")->setCurrentText(QStringLiteral("Marta"));
  v.Control<QLineEdit>("edtClaveGerenteDevolucion")->setText(QStringLiteral("clave"));
  v.Control<QPushButton>("btnAceptarClaveGerenteDev")->click();
  QTest::qWait(0);
  EXPECT_FALSE(v.Control("recFondoPorConfirmar")->isVisible());  // a wrong key opens nothing

  Abrir();
  EXPECT_FALSE(v.sesion.ModoGerenteActivo);  // only the key was asked
  EXPECT_FALSE(v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->isEnabled());
  EXPECT_EQ(Pendientes(),
            (QStringList{"posteo contable de la venta A-5", "corte de caja 1", "depósito 2 del turno 4"}));
  EXPECT_EQ(Grid()->item(0, 1)->text(), QStringLiteral("CAJA 1"));
  EXPECT_EQ(Grid()->item(0, 2)->text(), QStringLiteral("14/12/2026 10:00:00"));
  EXPECT_EQ(Grid()->item(0, 3)->text(), QStringLiteral("$ 99.50"));
  EXPECT_FALSE(Grid()->item(0, 4)->text().isEmpty());  // since its mark was set
  EXPECT_FALSE(v.Control("lblSinPendientes")->isVisible());

  v.Control<QPushButton>("btnCerrarPorConfirmar")->click();
  EXPECT_FALSE(v.Control("recFondoPorConfirmar")->isVisible());
  EXPECT_TRUE(v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->isEnabled());
}

TEST_F(PorConfirmarVentana, EachAnswerChangesTheStoreOnlyOnceConfirmed) {
  Abrir();
  const QString corte = QStringLiteral("corte de caja 1");

  // "Llegó" on the cut: its back-office id is asked and must be a number.
  Elegir(corte);
  v.avisos->ResponderEntrada(QStringLiteral("abc"));
  v.Control<QPushButton>("btnLlego")->click();
  EXPECT_EQ(v.avisos->mensajes.value(0), QStringLiteral("El id debe ser un número entero mayor que cero."));
  v.avisos->ResponderEntrada(std::nullopt);  // cancelled
  v.Control<QPushButton>("btnLlego")->click();
  v.avisos->ResponderEntrada(QStringLiteral(" 4512 "));
  v.avisos->ResponderPregunta(false);  // not confirmed
  v.Control<QPushButton>("btnLlego")->click();
  EXPECT_EQ(Valor("SELECT COALESCE(IdCorteServidor, 0) || '/' || EnvioEnCurso FROM IdsCortesEncabezado"),
            QStringLiteral("0/1"));

  v.avisos->ResponderEntrada(QStringLiteral(" 4512 "));
  v.avisos->ResponderPregunta(true);
  v.Control<QPushButton>("btnLlego")->click();
  EXPECT_EQ(v.avisos->peticiones.size(), 4);
  EXPECT_EQ(Valor("SELECT IdCorteServidor || '/' || EnvioEnCurso FROM IdsCortesEncabezado"),
            QStringLiteral("4512/0"));
  EXPECT_TRUE(
      v.LogOperaciones().contains(QStringLiteral("El gerente Marta confirmó que llegó al back office: ") +
                                  corte + QStringLiteral(", id 4512")));
  EXPECT_FALSE(Pendientes().contains(corte));

  // "No llegó" on the posting: it goes again next run; nothing is asked but the confirmation.
  Elegir(QStringLiteral("posteo contable de la venta A-5"));
  v.avisos->ResponderPregunta(true);
  v.Control<QPushButton>("btnNoLlego")->click();
  EXPECT_EQ(v.avisos->peticiones.size(), 4);
  EXPECT_EQ(Valor("SELECT EstadoPosteo FROM IdsPedidos"), QStringLiteral("1"));
  EXPECT_TRUE(
      v.LogOperaciones().contains(QStringLiteral("El gerente Marta indicó que no llegó al back office: "
                                                 "posteo contable de la venta A-5; se enviará en la "
                                                 "siguiente sincronización")));

  v.avisos->ResponderPregunta(true);
  v.Control<QPushButton>("btnNoLlego")->click();
  EXPECT_EQ(Valor("SELECT EnvioEnCurso FROM IdsSkims"), QStringLiteral("0"));
  EXPECT_EQ(Pendientes(), QStringList());
  EXPECT_TRUE(v.Control("lblSinPendientes")->isVisible());
  EXPECT_FALSE(v.Control<QPushButton>("btnLlego")->isEnabled());
  EXPECT_TRUE(v.LogExcepciones().isEmpty()) << v.LogExcepciones().toStdString();
}

// A manager works the panel by keys alone: Tab leaves the grid for the
// answers, each showing its focus; the accelerators answer the piece chosen
// in the grid; Esc and Alt+C close it.
TEST_F(PorConfirmarVentana, TheAnswersAreReachedAndSeenByKeys) {
  ASSERT_NO_FATAL_FAILURE(Abrir());
  EXPECT_EQ(Foco(), QStringLiteral("strgrdPorConfirmar"));
  const struct {
    const char* foco;
    const char* rectangulo;
    const char* enfocado;
  } anillo[] = {{"btnLlego", "recLlego", "moradoOscuro"},
                {"btnNoLlego", "recNoLlego", "moradoOscuro"},
                {"btnCerrarPorConfirmar", "recCerrarPorConfirmar", "rosaOscuro"}};
  for (const auto& paso : anillo) {
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(Foco(), QString::fromLatin1(paso.foco));
    EXPECT_EQ(Relleno(paso.rectangulo), QString::fromLatin1(paso.enfocado)) << paso.foco;
  }
  EXPECT_EQ(Relleno("recLlego"), QStringLiteral("morado"));  // the focus has moved on
  Tecla(Qt::Key_Tab);
  EXPECT_EQ(Foco(), QStringLiteral("strgrdPorConfirmar"));

  // The second row chosen with the arrow: each accelerator asks about it.
  Tecla(Qt::Key_Down);
  ASSERT_EQ(Grid()->currentRow(), 1);
  // A mnemonic clicks a moment later, as the button shows it pressed.
  Tecla(Qt::Key_N, Qt::AltModifier);
  ASSERT_TRUE(Esperar([this] { return v.avisos->preguntas.size() == 1; }));
  EXPECT_TRUE(v.avisos->preguntas.value(0).contains(QStringLiteral("corte de caja 1")));
  Tecla(Qt::Key_L, Qt::AltModifier);  // its id is asked, then cancelled
  ASSERT_TRUE(Esperar([this] { return v.avisos->peticiones.size() == 1; }));
  EXPECT_TRUE(v.avisos->peticiones.value(0).contains(QStringLiteral("corte de caja 1")));
  EXPECT_EQ(v.avisos->preguntas.size(), 1);
  EXPECT_EQ(Pendientes().size(), 3);  // nothing confirmed

  for (const auto& [cerrar, modificador] :
       {std::pair{Qt::Key_Escape, Qt::NoModifier}, std::pair{Qt::Key_C, Qt::AltModifier}}) {
    if (!v.Control("recFondoPorConfirmar")->isVisible()) {
      ASSERT_NO_FATAL_FAILURE(Abrir());
    }
    Tecla(cerrar, modificador);
    EXPECT_TRUE(Esperar([this] { return !v.Control("recFondoPorConfirmar")->isVisible(); }))
        << QKeySequence(QKeyCombination(modificador, cerrar)).toString().toStdString();
    EXPECT_TRUE(v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->isEnabled());
  }
}

// With nothing listed the answers cannot be given, and look it: pale with
// grey text beside the pink "Cerrar"; a listed piece gives them their purple back.
TEST_F(PorConfirmarVentana, WithNothingListedTheAnswersLookDisabled) {
  v.Bd().Ejecutar("UPDATE IdsPedidos SET EstadoPosteo = 0");
  v.Bd().Ejecutar("UPDATE IdsCortesEncabezado SET EnvioEnCurso = 0");
  v.Bd().Ejecutar("UPDATE IdsSkims SET EnvioEnCurso = 0");
  ASSERT_NO_FATAL_FAILURE(Abrir());
  ASSERT_TRUE(v.Control("lblSinPendientes")->isVisible());
  // The middle of the rectangle's top band, past its rounded corner.
  const auto color = [this](const char* rectangulo) {
    QWidget* r = v.Control(rectangulo);
    return r->grab().toImage().pixelColor(r->width() / 2, 3);
  };
  for (const char* rectangulo : {"recLlego", "recNoLlego"}) {
    EXPECT_FALSE(v.Control<QPushButton>(rectangulo == QLatin1String("recLlego") ? "btnLlego" : "btnNoLlego")
                     ->isEnabled());
    EXPECT_EQ(color(rectangulo), QColor(0xDC, 0xD6, 0xE6)) << rectangulo;
  }
  EXPECT_NE(color("recCerrarPorConfirmar"), QColor(0xDC, 0xD6, 0xE6));

  v.Control<QPushButton>("btnCerrarPorConfirmar")->click();
  v.Bd().Ejecutar("UPDATE IdsSkims SET EnvioEnCurso = 1");
  ASSERT_NO_FATAL_FAILURE(Abrir());
  for (const char* rectangulo : {"recLlego", "recNoLlego"}) {
    const QColor c = color(rectangulo);
    EXPECT_TRUE(std::abs(c.red() - 0x86) < 10 && std::abs(c.green() - 0x62) < 10 &&
                std::abs(c.blue() - 0xC1) < 10)
        << rectangulo << " " << c.name().toStdString();
  }
}

// A cut or shift the back office refused under the id a manager gave came
// back: the module says so (its refused id), whatever the refusal's words,
// or none. "No llegó" on it asks twice, the second time naming the risk,
// both defaulting to no; the refused id typed again is asked about, default
// no, and "Sí" settles it as arrived under that id. Every other question
// keeps yes as its default.
TEST_F(PorConfirmarVentana, APieceThatCameBackAsksBeforeItGoesAgain) {
  for (const char* rechazo : {"", "Intente\nmás\ttarde \u202Eya"}) {
    SCOPED_TRACE(rechazo);
    bd::Sentencia s = v.Bd().Preparar(
        "UPDATE IdsCortesEncabezado SET EnvioEnCurso = 1, IdCorteServidor = 0, IdTecleado = NULL, "
        "RechazoServidor "
        "= :PRechazo, IdRechazado = 4512");
    s.Enlazar("PRechazo", QString::fromUtf8(rechazo)).Ejecutar();
    ASSERT_NO_FATAL_FAILURE(Abrir());
    const bool sinMotivo = QByteArray(rechazo).isEmpty();
    const QString devuelto =
        sinMotivo ? QStringLiteral("corte de caja 1 (el back office rechazó el id 4512 sin dar motivo)")
                  : QStringLiteral("corte de caja 1 (el back office respondió: Intente más tarde ya)");
    ASSERT_TRUE(Pendientes().contains(devuelto)) << Pendientes().join(u'|').toStdString();
    const QString otraVez =
        (sinMotivo ? QStringLiteral("El back office rechazó el id 4512 sin dar motivo.")
                   : QStringLiteral("El back office respondió «Intente más tarde ya» con el id 4512.")) +
        QStringLiteral(
            " ¿Es 4512 el id de corte de caja 1 en el back office? Se enviará de nuevo con ese id.");
    const QString noLlego =
        QStringLiteral("¿No llegó al back office %1? Se enviará en la siguiente sincronización.")
            .arg(devuelto);
    const QString riesgo = QStringLiteral(
        "Si corte de caja 1 ya está en el back office, enviarlo de nuevo creará un segundo corte. ¿Enviarlo "
        "de "
        "nuevo?");
    const struct {
      QString pendiente;
      const char* boton;
      const char* id;
      QList<bool> respuestas;
      QStringList preguntas, noPorOmision;
    } casos[] = {
        {devuelto, "btnLlego", "4513", {false}, {SinCifras(devuelto, 4513)}, {SinCifras(devuelto, 4513)}},
        {devuelto, "btnLlego", "4512", {false}, {otraVez}, {otraVez}},
        {QStringLiteral("depósito 2 del turno 4"),
         "btnNoLlego",
         nullptr,
         {false},
         {QStringLiteral("¿No llegó al back office depósito 2 del turno 4? Se enviará en la siguiente "
                         "sincronización.")},
         // Sending a piece again doubles it if it did arrive: the answer defaults to no.
         {QStringLiteral("¿No llegó al back office depósito 2 del turno 4? Se enviará en la siguiente "
                         "sincronización.")}},
        {devuelto, "btnNoLlego", nullptr, {false}, {noLlego}, {noLlego}},
        {devuelto, "btnNoLlego", nullptr, {true, false}, {noLlego, riesgo}, {noLlego, riesgo}},
    };
    for (const auto& caso : casos) {
      SCOPED_TRACE(caso.pendiente.toStdString() + " / " + caso.boton);
      v.avisos->preguntas.clear();
      v.avisos->preguntasNoPorOmision.clear();
      Elegir(caso.pendiente);
      if (caso.id) v.avisos->ResponderEntrada(QString::fromLatin1(caso.id));
      for (const bool si : caso.respuestas) v.avisos->ResponderPregunta(si);
      v.Control<QPushButton>(caso.boton)->click();
      EXPECT_EQ(v.avisos->preguntas, caso.preguntas);
      EXPECT_EQ(v.avisos->preguntasNoPorOmision, caso.noPorOmision);
      EXPECT_EQ(Valor("SELECT COALESCE(IdCorteServidor, 0) || '/' || EnvioEnCurso FROM IdsCortesEncabezado"),
                QStringLiteral("0/1"));  // nothing changed
    }
    // "Sí": it arrived under the refused id, typed again, its figures compared.
    Elegir(devuelto);
    v.avisos->preguntasNoPorOmision.clear();
    v.avisos->ResponderEntrada(QStringLiteral("4512"));
    v.avisos->ResponderPregunta(true);
    v.avisos->ResponderPregunta(true);
    v.Control<QPushButton>("btnLlego")->click();
    EXPECT_EQ(v.avisos->preguntasNoPorOmision, (QStringList{otraVez, SinCifras(devuelto, 4512)}));
    EXPECT_EQ(Valor("SELECT IdCorteServidor || '/' || IdTecleado || '/' || EnvioEnCurso || '/' || "
                    "COALESCE(IdRechazado, 0) FROM IdsCortesEncabezado"),
              QStringLiteral("4512/4512/0/0"));
    EXPECT_FALSE(Pendientes().contains(devuelto));
    v.Control<QPushButton>("btnCerrarPorConfirmar")->click();
  }
}

// A cut's sale gone from the store cannot be sent again: "No llegó" says so
// and asks nothing; "Llegó" asks no id.
TEST_F(PorConfirmarVentana, LostSaleOfACutCanOnlyBeSaidToHaveArrived) {
  v.Bd().Ejecutar(
      "INSERT INTO IdsCortePagosCompras (TotalPago, IdPedido, FechaCorte, Enviado, NumeroOrdenPedido, "
      "IdEncabezadoCorte) VALUES (30, 77, '14/12/2026', 0, 'A-77', 1)");
  Abrir();
  const QString perdida = QStringLiteral(
      "corte de caja 1 (la venta A-77 ya no está en la terminal; no se enviarán sus formas de pago ni su "
      "detalle de 30.00)");
  ASSERT_TRUE(Pendientes().contains(perdida));
  Elegir(perdida);
  v.avisos->ResponderPregunta(true);
  v.Control<QPushButton>("btnNoLlego")->click();
  EXPECT_EQ(v.avisos->mensajes.value(0),
            QStringLiteral("La venta A-77 ya no está en la terminal: no se puede enviar de nuevo."));
  EXPECT_EQ(v.avisos->preguntas, QStringList());
  EXPECT_EQ(Valor("SELECT Enviado FROM IdsCortePagosCompras"), QStringLiteral("0"));
  EXPECT_TRUE(Pendientes().contains(perdida));

  v.Control<QPushButton>("btnLlego")->click();  // the confirmation answered above
  EXPECT_EQ(v.avisos->peticiones, QStringList());
  EXPECT_EQ(v.avisos->preguntas.size(), 1);
  EXPECT_NE(Valor("SELECT Enviado FROM IdsCortePagosCompras"), QStringLiteral("0"));
  EXPECT_FALSE(Pendientes().contains(perdida));
  EXPECT_TRUE(v.LogExcepciones().isEmpty()) << v.LogExcepciones().toStdString();
}

// A shift the back office holds under a cut id it refused: "No llegó"
// would make a second shift and is refused in words; "Llegó", once
// confirmed, only notes it put right there.
TEST_F(PorConfirmarVentana, AShiftUnderARefusedCutIdIsOnlyNotedPutRight) {
  v.Bd().Ejecutar(
      "INSERT INTO IdsTurnos (IdTurno, IdTurnoServidor, IdCorteCaja, IdCaja, IdCorteCajaServidor, "
      "FechaCierre, "
      "IdCorteAjeno) VALUES (4, 77, 1, 1, 0, '14/12/2026 20:00:00', 999)");
  Abrir();
  const QString turno = QStringLiteral(
      "turno 4 (corte de caja 1): está en el back office con el id 77 bajo el id de corte 999, que el back "
      "office rechazó después para el corte de caja 1; corríjalo en el back office (enviarlo de nuevo "
      "crearía un segundo turno)");
  ASSERT_TRUE(Pendientes().contains(turno));
  Elegir(turno);
  v.Control<QPushButton>("btnNoLlego")->click();
  EXPECT_EQ(
      v.avisos->mensajes.value(0),
      QStringLiteral("El turno 4 (corte de caja 1) ya está en el back office: enviarlo de nuevo crearía un "
                     "segundo turno. Corríjalo en el back office y responda «Llegó»."));
  EXPECT_EQ(v.avisos->preguntas, QStringList());

  v.avisos->ResponderPregunta(false);
  v.Control<QPushButton>("btnLlego")->click();
  EXPECT_EQ(v.avisos->peticiones, QStringList());  // no id asked
  EXPECT_EQ(Valor("SELECT IdCorteAjeno FROM IdsTurnos"), QStringLiteral("999"));
  v.avisos->ResponderPregunta(true);
  v.Control<QPushButton>("btnLlego")->click();
  ASSERT_EQ(v.avisos->preguntas.size(), 2);
  EXPECT_EQ(v.avisos->preguntas[1], QStringLiteral("¿Ya corrigió en el back office el %1? Se anota y deja de "
                                                   "listarse; no se envía de nuevo.")
                                        .arg(turno));
  EXPECT_EQ(Valor("SELECT COALESCE(IdCorteAjeno, 0) || '/' || IdTurnoServidor FROM IdsTurnos"),
            QStringLiteral("0/77"));
  EXPECT_FALSE(Pendientes().contains(turno));
}

// Whatever a manager mistypes as the cut's id is answered in words and
// changes nothing; the piece stays listed.
TEST_F(PorConfirmarVentana, EachMistypedIdIsAnsweredAndChangesNothing) {
  v.Bd().Ejecutar(
      "INSERT INTO IdsCortesEncabezado (ID, MontoTotalCorte, FechaCorteRealizadoFormato, IdCaja, IdEmpresa, "
      "IdCorteServidor) VALUES (2, 90, '13/12/2026 20:00:00', 1, 1, 801)");
  ASSERT_NO_FATAL_FAILURE(Abrir());
  const QString numero = QStringLiteral("El id debe ser un número entero mayor que cero.");
  const struct {
    const char* tecleado;
    QString mensaje;
  } casos[] = {
      {"abc", numero},
      {"", numero},
      {"-5", numero},
      {"0", numero},
      {"12.5", numero},
      {"99999999999", QStringLiteral("El id 99999999999 es demasiado grande.")},
      {"12345678901234567890", QStringLiteral("El id 12345678901234567890 es demasiado grande.")},
      {"1234567890123456789012345", QStringLiteral("El id 1234567890123456789012345 es demasiado grande.")},
      {"00000000000000000000000", numero},
      {"801", QStringLiteral("El id 801 ya es del corte de caja 2 en esta terminal.")},
  };
  for (const auto& caso : casos) {
    Elegir(QStringLiteral("corte de caja 1"));
    v.avisos->mensajes.clear();
    v.avisos->ResponderEntrada(QString::fromUtf8(caso.tecleado));
    v.Control<QPushButton>("btnLlego")->click();
    EXPECT_EQ(v.avisos->mensajes, QStringList{caso.mensaje}) << caso.tecleado;
  }
  EXPECT_EQ(v.avisos->preguntas, QStringList());
  EXPECT_EQ(Valor("SELECT COALESCE(IdCorteServidor, 0) || '/' || EnvioEnCurso FROM IdsCortesEncabezado "
                  "WHERE ID = 1"),
            QStringLiteral("0/1"));
  EXPECT_TRUE(Pendientes().contains(QStringLiteral("corte de caja 1")));
}

// The id of another cut this terminal holds is refused before anything is
// asked; the confirmation of a good one repeats it.
TEST_F(PorConfirmarVentana, AnotherCutsIdIsRefusedAndTheConfirmationRepeatsTheId) {
  v.Bd().Ejecutar(
      "INSERT INTO IdsCortesEncabezado (ID, MontoTotalCorte, FechaCorteRealizadoFormato, IdCaja, IdEmpresa, "
      "IdCorteServidor) VALUES (2, 90, '13/12/2026 20:00:00', 1, 1, 801)");
  Abrir();
  Elegir(QStringLiteral("corte de caja 1"));
  v.avisos->ResponderEntrada(QStringLiteral("801"));
  v.Control<QPushButton>("btnLlego")->click();
  EXPECT_EQ(v.avisos->mensajes, QStringList{"El id 801 ya es del corte de caja 2 en esta terminal."});
  EXPECT_EQ(v.avisos->preguntas, QStringList());
  EXPECT_EQ(Valor("SELECT COALESCE(IdCorteServidor, 0) FROM IdsCortesEncabezado WHERE ID = 1"),
            QStringLiteral("0"));

  v.avisos->ResponderEntrada(QStringLiteral("4512"));
  v.avisos->ResponderPregunta(true);
  v.Control<QPushButton>("btnLlego")->click();
  EXPECT_EQ(v.avisos->preguntas, QStringList{SinCifras(QStringLiteral("corte de caja 1"), 4512)});
  EXPECT_EQ(Valor("SELECT IdCorteServidor FROM IdsCortesEncabezado WHERE ID = 1"), QStringLiteral("4512"));
}

// A cut's, a shift's or a skim's id, which the back office gives no read
// of: one this store holds for another piece, or that a manager gave
// another piece (taken or refused since), is refused in words, nothing
// asked; a free one is taken only once the manager confirms against what
// the back office's record must show, and a manager who does not leaves
// the piece listed, nothing linked.
TEST_F(PorConfirmarVentana, ACutsShiftsOrSkimsIdIsTakenOnlyAgainstItsFigures) {
  v.Bd().Ejecutar(
      "UPDATE IdsCortesEncabezado SET EncabezadoEnviado = '{\"IdCaja\":\"1\",\"ImporteTotalVentas\":\"100\","
      "\"CantidadVentas\":\"2\",\"ImporteTotalCancelado\":\"0\",\"CantidadVentasCanceladas\":\"0\","
      "\"FechaCorte\":\"2026-12-14T20:00:00\",\"FechaHoraAlta\":\"2026-12-14T20:01:00\","
      "\"IdUsuarioRealizaCorte\":\"8\",\"Usuario\":\"ana\",\"Formas\":[{\"Clave\":\"1\",\"Forma\":"
      "\"Efectivo\",\"Importe\":\"60\"},{\"Clave\":\"2\",\"Forma\":\"Tarjeta de "
      "crédito\",\"Importe\":\"40\"}]}'");
  v.Bd().Ejecutar(
      "INSERT INTO IdsTurnos (IdTurno, IdTurnoServidor, IdCaja, FechaHoraAperturaCaja, FechaHoraCierreCaja, "
      "IdCorteCaja, IdCorteCajaServidor) VALUES (4, 0, 1, '14/12/2026 08:00:00', '14/12/2026 20:00:00', 1, "
      "0), "
      "(8, 401, 1, '13/12/2026 08:00:00', '13/12/2026 20:00:00', 9, 803), (5, 0, 1, '12/12/2026 08:00:00', "
      "'12/12/2026 20:00:00', 0, 0)");
  v.Bd().Ejecutar(
      "UPDATE IdsTurnos SET EnvioEnCurso = 1, TurnoEnviado = "
      "'{\"FechaHoraAperturaCaja\":\"2026-12-14T08:00:00\","
      "\"FechaHoraCierreCaja\":\"2026-12-14T20:00:00\",\"IdCorteCaja\":\"4512\",\"IdCaja\":\"1\"}' WHERE "
      "IdTurno = 4");
  v.Bd().Ejecutar("UPDATE IdsTurnos SET IdRechazado = 402, EnvioEnCurso = 1 WHERE IdTurno = 5");
  v.Bd().Ejecutar(
      "INSERT INTO IdsCortesEncabezado (ID, FechaCorteRealizadoFormato, IdCaja, IdEmpresa, IdCorteServidor, "
      "IdTecleado, IdRechazado) VALUES (9, '13/12/2026 20:00:00', 1, 1, 801, 801, NULL), (7, '12/12/2026 "
      "20:00:00', 1, 1, 0, NULL, 802)");
  v.Bd().Ejecutar("UPDATE IdsCortesEncabezado SET EnvioEnCurso = 1 WHERE ID = 7");
  v.Bd().Ejecutar(
      "INSERT INTO IdsSkims (IdSkim, IdSkimServidor, IdTurno, IdTurnoServidor, IdTipoSkim, IdCaja, Fecha, "
      "Importe) VALUES (6, 601, 9, 403, 1, 1, '13/12/2026 12:00:00', 20)");
  v.Bd().Ejecutar(
      "UPDATE IdsSkims SET IdConceptoSkim = 5, ClaveMoneda = 'MXN', SkimEnviado = '{\"idTurno\":\"4400\","
      "\"IdTipoSkim\":\"2\",\"Fecha\":\"2026-12-14T12:00:00\",\"IdConceptoSkim\":\"5\",\"IdCaja\":\"1\","
      "\"Importe\":\"40\",\"ClaveMoneda\":\"MXN\",\"ValorTipoCambio\":\"1\"}' WHERE IdSkim = 2");
  v.Bd().Ejecutar(
      "INSERT INTO IdsConceptosSkims (IdConceptoSkim, ConceptoSkim, IdTipoSkim) VALUES (5, 'Fondo', 2)");
  ASSERT_NO_FATAL_FAILURE(Abrir());

  const struct {
    QString pendiente;
    const char* id;  // the piece's back-office id as stored
    QList<std::pair<int, QString>> ajenos;
    int correcto;
    QStringList cifras;
    QString nota;
  } casos[] = {
      {QStringLiteral("corte de caja 1"),
       "SELECT COALESCE(IdCorteServidor, 0) FROM IdsCortesEncabezado WHERE ID = 1",
       {{801, QStringLiteral("El id 801 ya es del corte de caja 9 en esta terminal.")},
        {803, QStringLiteral("El id 803 ya es del corte de caja 9 en esta terminal.")},
        {802, QStringLiteral("El id 802 se dio al corte de caja 7 de esta terminal y el back office no lo "
                             "aceptó: no es de este.")}},
       4512,
       {QStringLiteral("Caja: CAJA 1 (id 1)"),
        QStringLiteral("Fecha del corte: 14/12/2026 20:00:00; alta: 14/12/2026 20:01:00"),
        QStringLiteral("Usuario: ana (id 8)"), QStringLiteral("Total de ventas: 100 en 2 ventas"),
        QStringLiteral("Cancelado: 0 en 0 ventas")},
       QStringLiteral(
           "Las formas de pago se envían después del encabezado, así que ese registro aún no tiene "
           "ninguna; no las compare. Se enviarán: Efectivo 60.00, Tarjeta de crédito 40.00.")},
      {QStringLiteral("turno 4 (corte de caja 1)"),
       "SELECT COALESCE(IdTurnoServidor, 0) FROM IdsTurnos WHERE IdTurno = 4",
       {{401, QStringLiteral("El id 401 ya es del turno 8 en esta terminal.")},
        {403, QStringLiteral("El id 403 ya es del turno 9 en esta terminal.")},
        {402, QStringLiteral("El id 402 se dio al turno 5 de esta terminal y el back office no lo aceptó: no "
                             "es de este.")}},
       4400,
       {QStringLiteral("Caja: CAJA 1 (id 1)"),
        QStringLiteral("Apertura: 14/12/2026 08:00:00; cierre: 14/12/2026 20:00:00"),
        QStringLiteral("Corte de caja: id 4512 del back office (corte de caja 1 de esta terminal)")}},
      {QStringLiteral("depósito 2 del turno 4"),
       "SELECT COALESCE(IdSkimServidor, 0) FROM IdsSkims WHERE IdSkim = 2",
       {{601, QStringLiteral("El id 601 ya es del retiro 6 en esta terminal.")}},
       4600,
       {QStringLiteral("Depósito: 40 MXN (tipo de cambio 1)"), QStringLiteral("Concepto: Fondo (id 5)"),
        QStringLiteral("Fecha: 14/12/2026 12:00:00"), QStringLiteral("Caja: CAJA 1 (id 1)"),
        QStringLiteral("Turno: id 4400 del back office (turno 4 de esta terminal)")}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.pendiente.toStdString());
    ASSERT_TRUE(Pendientes().contains(caso.pendiente)) << Pendientes().join(u'|').toStdString();
    for (const auto& [id, texto] : caso.ajenos) {
      v.avisos->mensajes.clear();
      v.avisos->preguntas.clear();
      Elegir(caso.pendiente);
      v.avisos->ResponderEntrada(QString::number(id));
      v.Control<QPushButton>("btnLlego")->click();
      EXPECT_EQ(v.avisos->mensajes, QStringList{texto});
      EXPECT_EQ(v.avisos->preguntas, QStringList());
      EXPECT_EQ(Valor(caso.id), QStringLiteral("0"));
    }
    // Not confirmed: the default answer.
    const QString pregunta = Comparar(caso.pendiente, caso.correcto, caso.cifras, caso.nota);
    v.avisos->preguntasNoPorOmision.clear();
    Elegir(caso.pendiente);
    v.avisos->ResponderEntrada(QString::number(caso.correcto));
    v.Control<QPushButton>("btnLlego")->click();
    EXPECT_EQ(v.avisos->preguntasNoPorOmision, QStringList{pregunta});
    EXPECT_EQ(Valor(caso.id), QStringLiteral("0"));
    EXPECT_TRUE(Pendientes().contains(caso.pendiente));

    Elegir(caso.pendiente);
    v.avisos->ResponderEntrada(QString::number(caso.correcto));
    v.avisos->ResponderPregunta(true);
    v.Control<QPushButton>("btnLlego")->click();
    EXPECT_EQ(v.avisos->preguntasNoPorOmision.size(), 2);
    EXPECT_EQ(Valor(caso.id), QString::number(caso.correcto));
    EXPECT_FALSE(Pendientes().contains(caso.pendiente));
  }
  EXPECT_TRUE(v.LogExcepciones().isEmpty()) << v.LogExcepciones().toStdString();
}

// A run holds the marks: a decision taken meanwhile is refused and changes
// nothing; once the run ended it goes through.
TEST_F(PorConfirmarVentana, ADecisionWhileARunHoldsTheMarksIsRefused) {
  Abrir();
  const QString posteo = QStringLiteral("posteo contable de la venta A-5");
  {
    sync::BloqueoSincronizacion corrida(v.sesion, std::try_to_lock);
    ASSERT_TRUE(corrida.Tomado());
    Elegir(posteo);
    v.avisos->ResponderPregunta(true);
    v.Control<QPushButton>("btnNoLlego")->click();
    EXPECT_EQ(v.avisos->mensajes, QStringList{"Hay una sincronización en curso, intente más tarde."});
    EXPECT_EQ(Valor("SELECT EstadoPosteo FROM IdsPedidos"), QStringLiteral("2"));
    EXPECT_TRUE(Pendientes().contains(posteo));
  }
  Elegir(posteo);
  v.avisos->ResponderPregunta(true);
  v.Control<QPushButton>("btnNoLlego")->click();
  EXPECT_EQ(Valor("SELECT EstadoPosteo FROM IdsPedidos"), QStringLiteral("1"));
  EXPECT_FALSE(Pendientes().contains(posteo));
}

// The list was shown, then a run settled a piece (the sale's read-back
// answered): the manager's answer on it is refused, nothing is recorded,
// and the list no longer shows it.
TEST_F(PorConfirmarVentana, APieceARunSettledAfterTheListIsShownIsRefused) {
  v.Bd().Ejecutar("UPDATE IdsPedidos SET EnvioEnCurso = 2");  // its read-back could not tell
  Abrir();
  const QString venta = QStringLiteral("venta A-5");
  ASSERT_TRUE(Pendientes().contains(venta));
  v.Bd().Ejecutar("UPDATE IdsPedidos SET EnvioEnCurso = 0");  // the run's last commit on the sale
  Elegir(venta);
  v.avisos->ResponderPregunta(true);
  v.Control<QPushButton>("btnLlego")->click();
  EXPECT_EQ(v.avisos->mensajes, QStringList{"Ese pendiente ya no espera confirmación."});
  EXPECT_FALSE(Pendientes().contains(venta));
  EXPECT_FALSE(v.LogOperaciones().contains(QStringLiteral("venta A-5")));
}

// A sale cancelled here that the back office holds: either answer is only
// noted, asked with no as its default, and nothing is sent on its strength;
// several writes of one sale in doubt are answered one row each.
TEST_F(PorConfirmarVentana, ACancelledSaleIsNotedAndAPairInDoubtIsAnsweredRowByRow) {
  v.Bd().Ejecutar(
      "INSERT INTO IdsPedidos (ID, NumeroOrden, Fecha, IdCaja, IdEstatus, Enviado, IDPedido, IdEmpresa, "
      "EnvioEnCurso, Pendiente, MotivoPorConfirmar) VALUES (6, 'A-6', '2026-12-14 11:00:00', 1, '3', 1, "
      "5001, "
      "1, 2, '1', 'cancelada en la terminal; el back office la tiene (id 5001)'), (7, 'A-7', '2026-12-14 "
      "12:00:00', 1, '2', 1, 5002, 1, 2, '1', 'el back office no permite saber cuál de los pagos llegó'), "
      "(8, 'A-8', '2026-12-14 13:00:00', 1, '3', 1, 5003, 1, 2, '1', 'cancelada en el back office (id "
      "5003)')");
  v.Bd().Ejecutar("INSERT INTO idsPedidosCancelados (IdPedido, NumeroOrden) VALUES (6, 'A-6')");
  v.Bd().Ejecutar(
      "INSERT INTO idsMovtosVentas (IdMovtoVenta, TipoMovimiento, ImporteMovimiento, IdVenta, Referencia, "
      "NumeroOrdenPedido, TipoPago, EnvioEnCurso) VALUES (71, 'A', 65, 7, 'PAGO', 'A-7', 'Efectivo', 1), "
      "(72, 'A', 65, 7, 'PAGO', 'A-7', 'Tarjeta', 1)");
  Abrir();
  const QString cancelada =
      QStringLiteral("venta A-6 (cancelada en la terminal; el back office la tiene (id 5001))");
  const QString efectivo = QStringLiteral(
      "venta A-7 (sin saber si llegó: pago Efectivo; el back office no permite saber cuál de los pagos "
      "llegó)");
  const QString tarjeta = QStringLiteral(
      "venta A-7 (sin saber si llegó: pago Tarjeta; el back office no permite saber cuál de los pagos "
      "llegó)");
  const QString enBackoffice = QStringLiteral("venta A-8 (cancelada en el back office (id 5003))");
  ASSERT_TRUE(Pendientes().contains(cancelada));
  ASSERT_TRUE(Pendientes().contains(enBackoffice));
  ASSERT_TRUE(Pendientes().contains(efectivo));
  ASSERT_TRUE(Pendientes().contains(tarjeta));

  Elegir(cancelada);
  v.avisos->ResponderPregunta(false);
  v.Control<QPushButton>("btnLlego")->click();
  EXPECT_EQ(v.avisos->preguntasNoPorOmision,
            QStringList{QStringLiteral("¿Llegó al back office %1? Se anota y no se envía nada más de ella; "
                                       "cancélela también en el back office.")
                            .arg(cancelada)});
  EXPECT_EQ(Valor("SELECT EnvioEnCurso FROM IdsPedidos WHERE ID = 6"), QStringLiteral("2"));
  v.avisos->ResponderPregunta(true);
  v.Control<QPushButton>("btnLlego")->click();
  EXPECT_EQ(Valor("SELECT EnvioEnCurso || Pendiente FROM IdsPedidos WHERE ID = 6"), QStringLiteral("30"));
  EXPECT_TRUE(
      v.LogOperaciones().contains(QStringLiteral("El gerente Marta indicó que llegó al back office: ") +
                                  cancelada + QStringLiteral("; no se envía nada más de ella")));
  EXPECT_FALSE(Pendientes().contains(cancelada));

  // The back office did the cancelling: it is named, and not asked to.
  v.avisos->preguntasNoPorOmision.clear();
  Elegir(enBackoffice);
  v.avisos->ResponderPregunta(true);
  v.Control<QPushButton>("btnNoLlego")->click();
  EXPECT_EQ(
      v.avisos->preguntasNoPorOmision,
      QStringList{QStringLiteral("¿No llegó al back office %1? La canceló el back office: se anota y no "
                                 "se envía nada más de ella.")
                      .arg(enBackoffice)});
  EXPECT_EQ(Valor("SELECT EnvioEnCurso || Pendiente FROM IdsPedidos WHERE ID = 8"), QStringLiteral("30"));

  Elegir(tarjeta);
  v.avisos->ResponderPregunta(true);
  v.Control<QPushButton>("btnLlego")->click();
  EXPECT_EQ(
      Valor("SELECT group_concat(IdMovtoVenta || ':' || EnvioEnCurso || ':' || COALESCE(EnviadoWeb, 0)) "
            "FROM idsMovtosVentas WHERE IdVenta = 7"),
      QStringLiteral("71:1:0,72:0:1"));
  EXPECT_EQ(Pendientes().count(efectivo), 1);
  EXPECT_FALSE(Pendientes().contains(tarjeta));
  Elegir(efectivo);
  v.avisos->ResponderPregunta(true);
  v.Control<QPushButton>("btnNoLlego")->click();
  EXPECT_EQ(
      Valor("SELECT group_concat(IdMovtoVenta || ':' || EnvioEnCurso || ':' || COALESCE(EnviadoWeb, 0)) "
            "FROM idsMovtosVentas WHERE IdVenta = 7"),
      QStringLiteral("71:0:0,72:0:1"));
  EXPECT_EQ(Valor("SELECT EnvioEnCurso || Pendiente FROM IdsPedidos WHERE ID = 7"), QStringLiteral("01"));
  EXPECT_TRUE(v.LogExcepciones().isEmpty()) << v.LogExcepciones().toStdString();
}

}  // namespace

// A sale answered a duplicate of another sale the back office holds is
// listed by name with that reason. "Llegó", by button, only says what
// happens to it; "No llegó", by key, asks (default "No") and, confirmed,
// leaves it here noted, no longer listed or waiting. Where nothing told the
// two apart, "Llegó" takes the back-office id, read back first on a
// worker: an id the back office does not hold is refused in words and
// nothing changes; the record where it keeps the sale links it.
TEST_F(PorConfirmarVentana, ASaleAnotherSaleStandsForIsNotedOrTakenByItsId) {
  BackofficeFalso backoffice;
  backoffice.Iniciar();
  v.sesion.UrlServiciosWeb = backoffice.UrlBase();
  v.sesion.CuentaServicioWeb = QStringLiteral("LIC-1");
  v.sesion.UsuarioServicioWeb = QStringLiteral("cajero");
  v.sesion.ClaveServicioWeb = QStringLiteral("123");
  // The back office keeps A-122 (seller 3, register 1) as its header alone.
  backoffice.AgregarFilaFixture(
      QStringLiteral("reimpresiones"),
      {{QStringLiteral("@IdVendedor"), QStringLiteral("3")},
       {QStringLiteral("@IdCaja"), QStringLiteral("1")},
       {QStringLiteral("@Serie"), QStringLiteral("A")},
       {QStringLiteral("@Folio"), QStringLiteral("122")},
       {QStringLiteral("Respuesta"), QStringLiteral("0")},
       {QStringLiteral("Mensaje"), QStringLiteral("Exito!")},
       {QStringLiteral("Pedido"),
        QStringLiteral("<IdPedido>5002</IdPedido><ImportePagado>0</ImportePagado><Serie>"
                       "A</Serie><Folio>122</Folio><IdCaja>1</IdCaja>")}});
  v.Bd().Ejecutar(
      "INSERT INTO IdsPedidos (ID, NumeroOrden, Fecha, IdCaja, IdEstatus, Enviado, IDPedido, IdEmpresa, "
      "EnvioEnCurso, Pendiente, MotivoPorConfirmar, OtraVentaBackoffice, Serie, FolioVenta, IdVendedor, "
      "FechaTermino) VALUES (9, 'A-121', '2026-12-14 14:00:00', 1, '2', 0, 0, 1, 2, '1', 'el back office "
      "tiene otra venta con la serie A y el folio 121 (id 5001)', 1, 'A', 121, 3, '14/12/2026 14:00:00'), "
      "(11, 'A-122', '2026-12-14 14:05:00', 1, '2', 0, 0, 1, 2, '1', 'el back office tiene una venta con la "
      "serie A y el folio 122 (id 5002) que no se distingue de esta', 2, 'A', 122, 3, '14/12/2026 "
      "14:05:00')");
  const char* marcas =
      "SELECT group_concat(COALESCE(IDPedido, 0) || '/' || Enviado || '/' || Pendiente || '/' || "
      "EnvioEnCurso, "
      "' ') FROM (SELECT * FROM IdsPedidos WHERE ID IN (9, 11) ORDER BY ID)";
  const QString antes = Valor(marcas);
  Abrir();
  const QString otra =
      QStringLiteral("venta A-121 (el back office tiene otra venta con la serie A y el folio 121 (id 5001))");
  const QString indistinta = QStringLiteral(
      "venta A-122 (el back office tiene una venta con la serie A y el folio 122 (id 5002) que no se "
      "distingue de esta)");
  ASSERT_TRUE(Pendientes().contains(otra));
  ASSERT_TRUE(Pendientes().contains(indistinta));
  Elegir(otra);
  v.Control<QPushButton>("btnLlego")->click();
  EXPECT_EQ(
      v.avisos->mensajes,
      QStringList{QStringLiteral("Nada de la %1 se envía a esa otra venta. Con «No llegó» queda en la "
                                 "terminal, anotada, sin enviarse, y su corte de caja va al back office "
                                 "como se imprimió.")
                      .arg(otra)});
  EXPECT_EQ(v.avisos->peticiones, QStringList());
  const QString pregunta = QStringLiteral(
                               "¿No llegó al back office la %1? Queda en la terminal, anotada, sin enviarse "
                               "nunca a esa otra venta; su corte de caja, su turno y sus retiros van al back "
                               "office como se imprimieron.")
                               .arg(otra);
  v.avisos->ResponderPregunta(false);
  Tecla(Qt::Key_N, Qt::AltModifier);
  ASSERT_TRUE(Esperar([this] { return v.avisos->preguntasNoPorOmision.size() == 1; }));
  EXPECT_EQ(v.avisos->preguntasNoPorOmision, QStringList{pregunta});
  EXPECT_EQ(Valor(marcas), antes);
  v.avisos->ResponderPregunta(true);
  Tecla(Qt::Key_N, Qt::AltModifier);
  ASSERT_TRUE(Esperar([this, otra] { return !Pendientes().contains(otra); }));
  EXPECT_TRUE(v.LogOperaciones().contains(
      QStringLiteral(
          "El gerente Marta indicó que no llegó al back office: %1; queda en la terminal, anotada, "
          "y no se envía")
          .arg(otra)))
      << v.LogOperaciones().toStdString();

  auto* ventana = v.ventana->findChild<ui::PorConfirmarVentana*>();
  ASSERT_NE(ventana, nullptr);
  const auto llego = [&](const char* id) {
    Elegir(indistinta);
    QSignalSpy comprobado(ventana, &ui::PorConfirmarVentana::IdComprobado);
    v.avisos->ResponderEntrada(QString::fromLatin1(id));
    v.avisos->ResponderPregunta(true);
    v.Control<QPushButton>("btnLlego")->click();
    ASSERT_TRUE(comprobado.count() > 0 || comprobado.wait(60000));
    ASSERT_FALSE(v.avisos->preguntas.isEmpty());
    EXPECT_EQ(
        v.avisos->preguntas.last(),
        QStringLiteral("¿Llegó al back office %1 con el id %2? Se comprueba en el back office que ese id es "
                       "esta venta antes de tomarlo.")
            .arg(indistinta, QString::fromLatin1(id)));
  };
  v.avisos->mensajes.clear();
  ASSERT_NO_FATAL_FAILURE(llego("987654"));
  EXPECT_EQ(
      v.avisos->mensajes,
      QStringList{QStringLiteral("El back office no tiene una venta con el id 987654 (ni con la serie y el "
                                 "folio de esta venta, ni entre las ventas de sus fechas).")});
  EXPECT_TRUE(Pendientes().contains(indistinta));
  EXPECT_EQ(Valor(marcas), QStringLiteral("0/0/0/4 0/0/1/2"));

  ASSERT_NO_FATAL_FAILURE(llego("5002"));
  EXPECT_EQ(v.avisos->mensajes.size(), 1);
  EXPECT_FALSE(Pendientes().contains(indistinta));
  EXPECT_EQ(Valor(marcas), QStringLiteral("0/0/0/4 5002/1/1/0"));
}

// A sale cancelled after its cut is listed by name; either answer only notes
// it as reviewed, once confirmed (default "No"), and nothing is sent.
TEST_F(PorConfirmarVentana, ASaleCancelledAfterItsCutIsOnlyNotedAsReviewed) {
  v.Bd().Ejecutar(
      "INSERT INTO IdsPedidos (ID, NumeroOrden, Fecha, IdCaja, IdEstatus, Enviado, IDPedido, IdEmpresa, "
      "FechaHoraCancelacion) VALUES (10, 'A-10', '2026-12-14 15:00:00', 1, '3', 1, 5010, 1, '14/12/2026 "
      "21:00:00')");
  v.Bd().Ejecutar(
      "INSERT INTO IdsDetallesCorteCaja (IdDetalleCorteCaja, IdEncabezadoCorte, IdPedido, IdEstatusPedido) "
      "VALUES (3, 1, 10, 2)");
  const char* revisada = "SELECT COALESCE(AvisoRevisado, 0) FROM IdsDetallesCorteCaja";
  Abrir();
  const QString cancelada =
      QStringLiteral("venta A-10 del corte de caja 1 (cancelada en el back office, id 5010)");
  ASSERT_TRUE(Pendientes().contains(cancelada));
  Elegir(cancelada);
  v.avisos->ResponderPregunta(false);
  v.Control<QPushButton>("btnNoLlego")->click();
  EXPECT_EQ(v.avisos->preguntasNoPorOmision,
            QStringList{QStringLiteral("¿Revisó la %1? Su corte de caja la cuenta como pagada, como se "
                                       "imprimió, y así va al back office: se anota como revisada y deja de "
                                       "listarse.")
                            .arg(cancelada)});
  EXPECT_EQ(Valor(revisada), QStringLiteral("0"));

  v.avisos->ResponderPregunta(true);
  v.Control<QPushButton>("btnLlego")->click();
  EXPECT_EQ(Valor(revisada), QStringLiteral("1"));
  EXPECT_FALSE(Pendientes().contains(cancelada));
  EXPECT_TRUE(v.LogOperaciones().contains(QStringLiteral("El gerente Marta revisó la ") + cancelada));
  EXPECT_EQ(v.avisos->peticiones, QStringList());  // no id asked for
}

namespace {

// A sale an earlier version linked on trust to an id that is not its record,
// none of its writes sent, listed for that record: by keys, either answer
// asks what it does and, confirmed, ends the listing; the sale drops the id
// and waits with its header in doubt, to be judged again from it.
TEST_F(PorConfirmarVentana, ASaleListedForARecordThatIsNotItsOwnEndsEitherWayByKeys) {
  for (const Qt::Key respuesta : {Qt::Key_L, Qt::Key_N}) {
    SCOPED_TRACE(respuesta == Qt::Key_L ? "Llegó" : "No llegó");
    v.Bd().Ejecutar("DELETE FROM IdsPedidos WHERE ID = 9");
    v.Bd().Ejecutar(
        "INSERT INTO IdsPedidos (ID, NumeroOrden, Fecha, IdCaja, IdEstatus, Enviado, IDPedido, IdEmpresa, "
        "EnvioEnCurso, Pendiente, MotivoPorConfirmar, Serie, FolioVenta, IdVendedor, FechaTermino) VALUES "
        "(9, "
        "'A-121', '2026-12-14 14:00:00', 1, '2', 1, 987654, 1, 2, '1', 'el back office no tiene el id 987654 "
        "con la serie A y el folio 121 de esta venta', 'A', 121, 3, '14/12/2026 14:00:00')");
    ASSERT_NO_FATAL_FAILURE(Abrir());
    const QString venta = QStringLiteral(
        "venta A-121 (el back office no tiene el id 987654 con la serie A y el folio 121 de esta venta)");
    ASSERT_TRUE(Pendientes().contains(venta));
    Grid()->setFocus();
    while (Grid()->currentRow() != Pendientes().indexOf(venta)) Tecla(Qt::Key_Down);
    v.avisos->preguntas.clear();
    v.avisos->ResponderPregunta(false);  // not confirmed: nothing changes
    Tecla(respuesta, Qt::AltModifier);
    ASSERT_TRUE(Esperar([this] { return v.avisos->preguntas.size() == 1; }));
    EXPECT_EQ(
        v.avisos->preguntas[0],
        QStringLiteral("¿%1 al back office %2? Deja de tomarse como de ese id: la siguiente "
                       "sincronización envía de nuevo su encabezado y lee lo que el back office ya tiene "
                       "de ella, que no se envía otra vez.")
            .arg(respuesta == Qt::Key_L ? QStringLiteral("Llegó") : QStringLiteral("No llegó"), venta));
    EXPECT_EQ(v.avisos->peticiones, QStringList());  // no id asked
    EXPECT_TRUE(Pendientes().contains(venta));
    v.avisos->ResponderPregunta(true);
    Tecla(respuesta, Qt::AltModifier);
    ASSERT_TRUE(Esperar([&] { return !Pendientes().contains(venta); }));
    EXPECT_EQ(
        Valor("SELECT COALESCE(IDPedido, 0) || '/' || Enviado || '/' || Pendiente || '/' || EnvioEnCurso "
              "|| '/' || COALESCE(MotivoPorConfirmar, '') || '/' || (RespuestaPerdidaDesde IS NOT NULL) "
              "FROM IdsPedidos WHERE ID = 9"),
        QStringLiteral("0/0/1/1//1"));
    Tecla(Qt::Key_Escape);
    ASSERT_TRUE(Esperar([this] { return !v.Control("recFondoPorConfirmar")->isVisible(); }));
  }
}

}  // namespace

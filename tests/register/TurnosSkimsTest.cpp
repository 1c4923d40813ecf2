/*
 * Checks the life of a shift and its skims, from the first deposit to the upload.
 * RegistrarMovimientoEfectivo opens a shift when the register has none and joins the open one
 * otherwise; CerrarTurno ends it under a cut. The first fixture tests this on the local store,
 * failures included, and looks at the tables to see that nothing was left half done. The second
 * closes a shift in SetUp and sends it and its skims to a BackofficeFalso, checking both the
 * parameters sent and the ids written back.
 */
#include <gtest/gtest.h>

#include "backoffice/soap/ValoresSoap.h"
#include "core/Sesion.h"
#include "fakes/backoffice/BackofficeFalso.h"
#include "register/AlmacenRegistro.h"
#include "register/LNSkims.h"
#include "register/LNTurnos.h"
#include "register/MovimientoEfectivo.h"

namespace zarvo {
namespace {

using pruebas::AlmacenRegistro;
using pruebas::BackofficeFalso;

const QDateTime kAhora(QDate(2026, 3, 10), QTime(8, 5, 30));

// A request that is accepted as it stands; tests change the type, currency or rate on their copy.
// The rate is not set here, so the default of the type applies.
SolicitudMovimientoEfectivo Deposito(double importe) {
  SolicitudMovimientoEfectivo s;
  s.IdCaja = AlmacenRegistro::kCaja;
  s.IdEmpresa = AlmacenRegistro::kEmpresa;
  s.IdTipoSkim = kSkimDeposito;
  s.IdConceptoSkim = 4;
  s.Importe = importe;
  s.ClaveMoneda = QStringLiteral("MXN");
  s.FormatoNumero = QStringLiteral("#,##0.00");
  s.Ahora = kAhora;
  return s;
}

// gtest builds a new fixture for each test, so every test starts with its own store and the counts
// below can be exact.
class MovimientosEfectivo : public ::testing::Test {
 protected:
  AlmacenRegistro almacen;
};

TEST_F(MovimientosEfectivo, FirstDepositOpensTheShiftAndLaterOnesJoinIt) {
  // An amount of 0 is valid: a register may open its shift with no float.
  const auto primero = RegistrarMovimientoEfectivo(almacen.conexion, Deposito(0));
  EXPECT_TRUE(primero.TurnoNuevo);
  ASSERT_GT(primero.Turno.IdTurno, 0);
  EXPECT_EQ(primero.Numero, 1);
  EXPECT_EQ(primero.Turno.FechaHoraAperturaCaja, kAhora);

  // A different type and currency on purpose, to show that neither starts a shift of its own.
  auto retiro = Deposito(100);
  retiro.IdTipoSkim = kSkimRetiro;
  retiro.ClaveMoneda = QStringLiteral("USD");
  retiro.ValorTipoCambio = 1250.456;
  const auto segundo = RegistrarMovimientoEfectivo(almacen.conexion, retiro);
  EXPECT_FALSE(segundo.TurnoNuevo);
  EXPECT_EQ(segundo.Turno.IdTurno, primero.Turno.IdTurno);
  // The number runs through the shift, deposits and withdrawals together.
  EXPECT_EQ(segundo.Numero, 2);

  const ASkim skims = ObtenerSkimsPorIdTurno(almacen.conexion, primero.Turno.IdTurno);
  // Guards the indexing below. The skims come back in the order they were stored, so index 1 is
  // the withdrawal.
  ASSERT_EQ(skims.size(), 2);
  EXPECT_EQ(skims[1].IdTipoSkim, kSkimRetiro);
  EXPECT_EQ(skims[1].IdCaja, AlmacenRegistro::kCaja);
  EXPECT_EQ(skims[1].IdConceptoSkim, 4);
  EXPECT_EQ(skims[1].ClaveMoneda, QStringLiteral("USD"));
  EXPECT_DOUBLE_EQ(skims[1].ValorTipoCambio, 1250.456);  // as given, not cut to the company's decimals
  EXPECT_EQ(skims[1].Fecha, kAhora);
  EXPECT_EQ(almacen.Contar("SELECT COUNT(*) FROM IdsTurnos"), 1);
}

TEST_F(MovimientosEfectivo, AFailingSkimLeavesNoShiftEither) {
  // SQLite refuses the skim while the shift it needs is new. Shift and skim have to be undone
  // together; otherwise the register would be left with an open shift that has no movement.
  almacen.conexion.Ejecutar(
      "CREATE TRIGGER falla BEFORE INSERT ON IdsSkims BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
  EXPECT_ANY_THROW(RegistrarMovimientoEfectivo(almacen.conexion, Deposito(500)));
  EXPECT_EQ(almacen.Contar("SELECT COUNT(*) FROM IdsTurnos"), 0);
  EXPECT_EQ(almacen.Contar("SELECT COUNT(*) FROM IdsSkims"), 0);
}

TEST_F(MovimientosEfectivo, BadTypeOrNegativeAmountStoresNothing) {
  auto sinTipo = Deposito(5);
  sinTipo.IdTipoSkim = 0;
  // The two bad requests must fail with the same text.
  for (const auto& s : {sinTipo, Deposito(-1)}) {
    // Caught by hand because the text matters too; ADD_FAILURE covers the case where nothing is
    // thrown.
    try {
      RegistrarMovimientoEfectivo(almacen.conexion, s);
      ADD_FAILURE() << "stored";
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "No se pudo Agregar el Retiro/Deposito");
    }
  }
  // The refusal must leave no new shift behind, even though the register had none open.
  EXPECT_EQ(almacen.Contar("SELECT COUNT(*) FROM IdsTurnos"), 0);
}

TEST_F(MovimientosEfectivo, AShiftThatCannotBeReadIsAnErrorNotASecondShift) {
  // Taking the unreadable row for no shift would open another, and the register would then have
  // two. The count of 1 after the failure rules that out.
  almacen.conexion.Ejecutar(
      "INSERT INTO IdsTurnos (IdCaja, FechaHoraAperturaCaja) VALUES (7, 'no es una fecha')");
  EXPECT_ANY_THROW(RegistrarMovimientoEfectivo(almacen.conexion, Deposito(5)));
  EXPECT_EQ(almacen.Contar("SELECT COUNT(*) FROM IdsTurnos"), 1);
}

TEST_F(MovimientosEfectivo, ShiftsAreFoundPerRegisterAndClosedOnce) {
  // A shift on another register, opened first and left open, so that a lookup ignoring the
  // register would find it.
  const TTurno otro = InsertarTurnoLocal(almacen.conexion, 8, 8, kAhora);
  EXPECT_EQ(ObtenerTurnoAbiertoPorIdCaja(almacen.conexion, AlmacenRegistro::kCaja).IdTurno, 0);
  TTurno turno = InsertarTurnoLocal(almacen.conexion, AlmacenRegistro::kCaja, 7, kAhora);
  ASSERT_GT(turno.IdTurno, otro.IdTurno);
  // Midnight of 1 January 1900 is the closing time of a shift that is still open; code reading
  // this field must not take it for a real date.
  EXPECT_EQ(turno.FechaHoraCierreCaja, QDateTime(QDate(1900, 1, 1), QTime(0, 0)));

  // Set only in memory. The lookup by cut finds nothing until CerrarTurno writes it together with
  // the closing time.
  turno.IdCorteCaja = 12;
  EXPECT_EQ(ObtenerTurnoPorIdCorteCaja(almacen.conexion, 12).IdTurno, 0);  // not closed yet
  CerrarTurno(almacen.conexion, turno, kAhora.addSecs(3600));
  // The turno in memory has not changed, but its row is already closed. The second call must throw
  // and not move the closing time, which is checked below to be still one hour after opening.
  EXPECT_ANY_THROW(CerrarTurno(almacen.conexion, turno, kAhora.addSecs(7200)));  // a stale shift
  EXPECT_EQ(ObtenerTurnoAbiertoPorIdCaja(almacen.conexion, AlmacenRegistro::kCaja).IdTurno, 0);
  EXPECT_EQ(ObtenerTurnoAbiertoPorIdCaja(almacen.conexion, 8).IdTurno, otro.IdTurno);

  const TTurno cerrado = ObtenerTurnoPorIdCorteCaja(almacen.conexion, 12);
  EXPECT_EQ(cerrado.IdTurno, turno.IdTurno);
  EXPECT_EQ(cerrado.FechaHoraCierreCaja, kAhora.addSecs(3600));
  EXPECT_EQ(cerrado.IdCaja, AlmacenRegistro::kCaja);
}

// The session's shift follows the store: loaded when open, emptied when
// there is none, and kept as it was when the store cannot say.
TEST_F(MovimientosEfectivo, TheSessionsShiftIsReplacedByEachCheckButNotByAReadError) {
  ContextoCaja contexto;
  contexto.CajaActual.IdCaja = AlmacenRegistro::kCaja;
  contexto.TurnoActual.IdTurno = 99;  // left by an earlier check
  // Finding no shift also has to clear the 99, or the session would go on with a shift the
  // register does not have.
  EXPECT_FALSE(ExisteTurnoAbierto(almacen.conexion, contexto));
  EXPECT_EQ(contexto.TurnoActual.IdTurno, 0);

  const TTurno turno = InsertarTurnoLocal(almacen.conexion, AlmacenRegistro::kCaja, 7, kAhora);
  EXPECT_TRUE(ExisteTurnoAbierto(almacen.conexion, contexto));
  EXPECT_EQ(contexto.TurnoActual.IdTurno, turno.IdTurno);
  EXPECT_EQ(contexto.TurnoActual.IdCaja, AlmacenRegistro::kCaja);

  // The shift is still open, but its date can no longer be read. The check throws before touching
  // the session, which keeps the shift loaded above.
  almacen.conexion.Ejecutar("UPDATE IdsTurnos SET FechaHoraAperturaCaja = 'no es una fecha'");
  EXPECT_ANY_THROW(ExisteTurnoAbierto(almacen.conexion, contexto));
  EXPECT_EQ(contexto.TurnoActual.IdTurno, turno.IdTurno);
}

TEST_F(MovimientosEfectivo, ConceptsOfATypeCarryTheirOwnIds) {
  // Two concepts with the same text, one for each type. Looking up the id by text could return 6,
  // the deposit's, for a withdrawal.
  almacen.conexion.Ejecutar(
      "INSERT INTO IdsConceptosSkims (IdConceptoSkim, ConceptoSkim, Baja, IdTipoSkim) VALUES "
      "(6, 'Ajuste', '0', 2), (7, 'Ajuste', '0', 1)");
  const auto retiros = ObtenerConceptosSkimPorTipo(almacen.conexion, kSkimRetiro);
  ASSERT_EQ(retiros.size(), 2);
  EXPECT_EQ(retiros[0].Concepto, QStringLiteral("Depósito/Banco"));
  EXPECT_EQ(retiros[1].IdConceptoSkim, 7);  // not the deposit's 6 of the same text
  EXPECT_EQ(ObtenerConceptoSkimPorIdConcepto(almacen.conexion, 5), QStringLiteral("Depósito/Banco"));
  // An unknown id gives an empty text and no exception.
  EXPECT_EQ(ObtenerConceptoSkimPorIdConcepto(almacen.conexion, 99), QString());
}

// The upload of a closed shift and its skims to the back office.
class EnvioTurno : public ::testing::Test {
 protected:
  // Leaves a closed shift ready to send. The fake server is started before its address is asked
  // for, and the shift is read back after closing so that the tests hold the stored values.
  void SetUp() override {
    servidor.Iniciar();
    destino.Url = servidor.UrlBase();
    // The account has blanks around it on purpose; the requests are expected to carry "cuenta1"
    // without them.
    destino.Credenciales = {QStringLiteral(" cuenta1 "), QStringLiteral("cajero"), QStringLiteral("secreto")};
    turno = InsertarTurnoLocal(almacen.conexion, AlmacenRegistro::kCaja, 7, kAhora);
    turno.IdCorteCaja = 3;
    CerrarTurno(almacen.conexion, turno, kAhora.addSecs(3600));
    turno = ObtenerTurnoPorIdCorteCaja(almacen.conexion, 3);
    // Set in memory only. The column fills when an upload succeeds, which is why the refusal test
    // can expect it to be still empty.
    turno.IdCorteCajaServidor = 77;
  }
  // Searches backwards, so it returns the parameters of the latest request for the operation, or
  // an empty list if there was none.
  QList<std::pair<QString, QString>> Ultima(const QString& operacion) const {
    // Kept in a local so that both iterators belong to the same list.
    const auto peticiones = servidor.Peticiones();
    for (auto p = peticiones.rbegin(); p != peticiones.rend(); ++p)
      if (p->operacion == operacion) return p->parametros;
    return {};
  }
  int Entero(const char* sql) { return almacen.Contar(sql); }

  AlmacenRegistro almacen;
  BackofficeFalso servidor;
  DestinoBackoffice destino;
  TTurno turno;
};

using P = std::pair<QString, QString>;

TEST_F(EnvioTurno, ShiftGoesWithTheCutsBackOfficeIdAndBothIdsAreStored) {
  const int id = SincronizarTurno(almacen.conexion, destino, turno);
  ASSERT_GT(id, 0);
  // The id is also written into the shift passed in, not only into its row.
  EXPECT_EQ(turno.IdTurnoServidor, id);
  // The lists compare in order, so the order of the parameters is fixed here too. IdCorteCaja
  // carries 77, the back office's id of the cut, and not the local 3.
  const QList<P> esperados{{"licencia", "cuenta1"},
                           {"usuario", "cajero"},
                           {"clave", "secreto"},
                           {"idDispositivo", "WINDOWS"},
                           {"FechaHoraAperturaCaja", backoffice::soap::TextoFechaHora(kAhora)},
                           {"FechaHoraCierreCaja", backoffice::soap::TextoFechaHora(kAhora.addSecs(3600))},
                           {"IdCorteCaja", "77"},
                           {"IdCaja", "7"}};
  EXPECT_EQ(Ultima(QStringLiteral("AgregarTurno")), esperados);
  // No WHERE is needed because the store holds a single shift.
  auto s = almacen.conexion.Preparar("SELECT IdTurnoServidor, IdCorteCajaServidor FROM IdsTurnos");
  ASSERT_TRUE(s.Siguiente());
  EXPECT_EQ(s.Entero("IdTurnoServidor"), id);
  EXPECT_EQ(s.Entero("IdCorteCajaServidor"), 77);
  EXPECT_TRUE(servidor.Repetidas().isEmpty());
}

TEST_F(EnvioTurno, SkimGoesWithItsValuesInOrderAndIdsAreStored) {
  // The shift id is written as 1, the first id in a fresh store.
  almacen.conexion.Ejecutar(
      "INSERT INTO IdsSkims (IdSkimServidor, IdTurno, IdTipoSkim, IdCaja, Fecha, Importe, Baja, "
      "IdConceptoSkim, "
      "IdEmpresa, ClaveMoneda, ValorTipoCambio) VALUES (0, 1, 1, 7, '10/03/2026 08:30:00', 100, '0', 5, 1, "
      "'USD', 17.5)");
  // value(0) on an empty list gives a default skim and does not crash; the checks on the request
  // would then fail.
  TSkim skim = ObtenerSkimsPorIdTurno(almacen.conexion, turno.IdTurno).value(0);
  // The skim goes out under the back office's id of its shift, here 900, and that id is stored in
  // the skim's row once the upload succeeds.
  skim.IdTurnoServidor = 900;
  const int id = SincronizarSkim(almacen.conexion, destino, skim);
  ASSERT_GT(id, 0);
  // The date is the skim's own: 08:05:30 plus 1470 seconds is 08:30:00. Amount and rate travel as
  // plain numbers, 100 and 17.5, without the format used on screen.
  const QList<P> esperados{{"licencia", "cuenta1"},
                           {"usuario", "cajero"},
                           {"clave", "secreto"},
                           {"idDispositivo", "WINDOWS"},
                           {"idTurno", "900"},
                           {"IdTipoSkim", "1"},
                           {"Fecha", backoffice::soap::TextoFechaHora(kAhora.addSecs(1470))},
                           {"IdConceptoSkim", "5"},
                           {"IdCaja", "7"},
                           {"Importe", "100"},
                           {"ClaveMoneda", "USD"},
                           {"ValorTipoCambio", "17.5"}};
  EXPECT_EQ(Ultima(QStringLiteral("AgregarSkimConMultimoneda")), esperados);
  auto s = almacen.conexion.Preparar("SELECT IdSkimServidor, IdTurnoServidor FROM IdsSkims");
  ASSERT_TRUE(s.Siguiente());
  EXPECT_EQ(s.Entero("IdSkimServidor"), id);
  EXPECT_EQ(s.Entero("IdTurnoServidor"), 900);

  // Nothing in the call holds back a skim that was already sent, so the decision what to send lies
  // with the caller.
  SincronizarSkim(almacen.conexion, destino, skim);
  EXPECT_EQ(servidor.Repetidas().size(), 1);  // the fake flags a skim sent twice
}

// A reply that reports success in every other field, so that only the value inside can be the
// reason for a rejection. Starting from a QByteArray is what lets + join the plain strings.
QByteArray SobreConValor(const char* operacion, const char* valor) {
  return QByteArray(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
             "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><") +
         operacion + "Response xmlns=\"http://tempuri.org/\"><" + operacion +
         "Result><idRespuesta>0</idRespuesta><mensajeRespuesta>Exito!</mensajeRespuesta><valorRespuesta>" +
         valor + "</valorRespuesta></" + operacion + "Result></" + operacion +
         "Response></soap:Body></soap:Envelope>";
}

TEST_F(EnvioTurno, RefusalOrNonNumericIdGivesZeroAndStoresNothing) {
  almacen.conexion.Ejecutar(
      "INSERT INTO IdsSkims (IdSkimServidor, IdTurno, IdTipoSkim, IdCaja, Fecha, Importe) VALUES "
      "(0, 1, 2, 7, '10/03/2026 08:30:00', 50)");
  TSkim skim = ObtenerSkimsPorIdTurno(almacen.conexion, turno.IdTurno).value(0);
  EXPECT_EQ(skim.ValorTipoCambio, 1);  // stored without a rate
  // First the server refuses, then it accepts but returns an id that is not a number. Both have to
  // end the same way, with 0 and nothing stored.
  for (int caso = 0; caso < 2; ++caso) {
    SCOPED_TRACE(caso == 0 ? "refused" : "non-numeric id");
    if (caso == 0) {
      BackofficeFalso::Guion rechazo;
      rechazo.modo = BackofficeFalso::Guion::Modo::EstadoDistinto;
      rechazo.mensaje = QStringLiteral("Caja inexistente");
      // The star applies the refusal to every operation, so shift and skim are both covered.
      servidor.Programar(QStringLiteral("*"), rechazo);
    } else {
      // Replaces the refusal of the first round with an empty script; otherwise it could still be
      // in force in the second.
      servidor.Programar(QStringLiteral("*"), {});
      for (const char* op : {"AgregarTurno", "AgregarSkimConMultimoneda"}) {
        const QByteArray cuerpo = SobreConValor(op, "12a");
        // Gives the whole body at index 0 and nothing after it. The body is captured by value
        // because the local ends with each turn of the loop.
        servidor.ProgramarCuerpo(QString::fromLatin1(op),
                                 {[cuerpo](qint64 i) { return i == 0 ? cuerpo : QByteArray(); }, 0});
      }
    }
    // Copies, so the second round starts from the same values whatever the first one did to them.
    TTurno t = turno;
    TSkim k = skim;
    EXPECT_EQ(SincronizarTurno(almacen.conexion, destino, t), 0);
    EXPECT_EQ(SincronizarSkim(almacen.conexion, destino, k), 0);
    // Also looks at the cut's id: the 77 set in SetUp must not reach the row when the upload
    // fails.
    EXPECT_EQ(Entero("SELECT COUNT(*) FROM IdsTurnos WHERE IFNULL(IdTurnoServidor, 0) <> 0 "
                     "OR IFNULL(IdCorteCajaServidor, 0) <> 0"),
              0);
    EXPECT_EQ(Entero("SELECT COUNT(*) FROM IdsSkims WHERE IFNULL(IdSkimServidor, 0) <> 0"), 0);
  }
  // Read once after both rounds. A failed upload reaches the caller only as 0, so the log is where
  // the local id and the server's reason can be found.
  const QString log = almacen.carpeta.Leer(QStringLiteral("LogExcepcionesPosDesconectado.txt"));
  EXPECT_TRUE(
      log.contains(QStringLiteral("Error al sincronizar turno LNTurnos.SincronizarTurno: IdTurno:1 1 "
                                  "Caja inexistente")))
      << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("Error al sincronizar skim LNSkims.SincronizarSkim: IdSkim:1")));
}

}  // namespace
}  // namespace zarvo

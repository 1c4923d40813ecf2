// What the login keeps in the store: the password verifier, the users' rows
// and the readers of registers and companies.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <tuple>

#include "core/LecturaFallida.h"
#include "core/formats/Textos.h"
#include "core/modules/LNAlmacenes.h"
#include "core/modules/LNCajas.h"
#include "core/modules/LNConfiguracion.h"
#include "core/modules/LNEmpresas.h"
#include "core/modules/VerificadorClave.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;

namespace {

// Gives each test its own new store with the tables already created, so no row passes from one
// test to the next. The helpers insert users and read back rows directly, which lets a test check
// what the functions under test left in the tables.
class AlmacenPrueba : public ::testing::Test {
 protected:
  AlmacenPrueba() : conexion(bd::Conexion::Abrir(dir.filePath(QStringLiteral("prueba.s3db")), "clave")) {
    CrearTablasBD(conexion);
  }
  // Stores the verifier, not the password, because the login functions compare against a verifier.
  // An ultimoLogin of 1 makes the row usable for the offline login and 0 does not. Every user gets
  // the account key 'demo', which later tests expect back or contradict.
  void AgregarUsuario(const QString& usuario, const QString& clave, int ultimoLogin,
                      const QString& numeroCaja = {}) {
    conexion
        .Preparar(
            "INSERT INTO IdsConfiguracion (Usuario, Password, Licencia, UltimoLogin, NumeroCaja) "
            "VALUES (:U, :P, 'demo', :L, :C)")
        .Enlazar("U", usuario)
        .Enlazar("P", GenerarVerificadorClave(clave))
        .Enlazar("L", ultimoLogin)
        .Enlazar("C", numeroCaja)
        .Ejecutar();
  }
  // Reads only the column called v, so the SQL passed in must give its single result that alias.
  // The order is the query's own; add ORDER BY when comparing several rows.
  QStringList Filas(QByteArrayView sql) {
    bd::Sentencia consulta = conexion.Preparar(sql);
    QStringList filas;
    while (consulta.Siguiente()) filas << consulta.Texto("v");
    return filas;
  }

  pruebas::CarpetaProgramaTemporal carpeta;  // the logs go here
  // Must stay declared before conexion: members are built in this order and the constructor opens
  // the store inside this folder. Destruction runs the other way, so the connection goes before
  // the folder is removed.
  QTemporaryDir dir;
  bd::Conexion conexion;
};

TEST(VerificadorClave, VerifiesOnlyThePasswordItWasMadeFrom) {
  const QString verificador = GenerarVerificadorClave(QStringLiteral("Secreto ñ1"));
  EXPECT_FALSE(verificador.contains(QStringLiteral("Secreto")));
  EXPECT_TRUE(VerificarClave(QStringLiteral("Secreto ñ1"), verificador));
  // Case and a trailing blank both count: the password is compared exactly as typed, with no
  // trimming.
  EXPECT_FALSE(VerificarClave(QStringLiteral("secreto ñ1"), verificador));
  EXPECT_FALSE(VerificarClave(QStringLiteral("Secreto ñ1 "), verificador));
  // A random salt: the same password never gives the same text twice.
  EXPECT_NE(GenerarVerificadorClave(QStringLiteral("Secreto ñ1")), verificador);
}

TEST(VerificadorClave, AnyOtherStoredTextNeverMatches) {
  // Splits a valid verifier at its '$' signs so that one part at a time can be replaced. The other
  // parts stay genuine, so a refusal can only come from the changed one.
  const QStringList partes = GenerarVerificadorClave(QStringLiteral("x")).split(u'$');
  const auto con = [&](int i, const QString& valor) {
    QStringList copia = partes;
    copia[i] = valor;
    return copia.join(u'$');
  };
  // Besides empty and plain text, the cases are an unknown first part, a zero and a non-number in
  // the second, undecodable text in the third, a shortened last part and a missing one. All must
  // return false rather than throw.
  for (const QString& guardado :
       {QString(), QStringLiteral("x"),  // kept in the clear by an older version
        con(0, QStringLiteral("sha1")), con(1, QStringLiteral("0")), con(1, QStringLiteral("abc")),
        con(2, QStringLiteral("%%%")), con(3, partes[3].left(20)), partes.mid(0, 3).join(u'$')})
    EXPECT_FALSE(VerificarClave(QStringLiteral("x"), guardado)) << guardado.toStdString();
}

TEST(Textos, TheLoginValuesLoseOnlyControlCharactersAndBlanksAtTheEnds) {
  EXPECT_EQ(Recortar(QStringLiteral("\t  Juan Pérez \r\n")), QStringLiteral("Juan Pérez"));
  // The leading control character goes, but the no-break space at the end stays: it does not count
  // as a blank here.
  EXPECT_EQ(Recortar(QString(QChar(0x01)) + QStringLiteral("a") + QChar(0xA0)),
            QStringLiteral("a") + QChar(0xA0));
  EXPECT_EQ(Recortar(QStringLiteral("   ")), QString());
}

TEST(Textos, BooleansAreTrueFalseOrWholeNumbers) {
  // Any whole number other than zero is true, so both -1 and 2 are, and blanks around the word are
  // ignored.
  const std::pair<const char*, bool> casos[] = {{"True", true}, {"FALSE", false}, {" true ", true},
                                                {"-1", true},   {"0", false},     {"2", true}};
  for (const auto& [texto, valor] : casos)
    EXPECT_EQ(TextoABooleano(QString::fromLatin1(texto)), valor) << texto;
  // Text that is no Boolean throws instead of counting as false; "1.0" is refused because it is
  // not written as a whole number.
  for (const char* texto : {"", "si", "1.0", "verdadero"})
    EXPECT_THROW(TextoABooleano(QString::fromLatin1(texto)), std::invalid_argument) << texto;
}

TEST_F(AlmacenPrueba, TheOfflineCheckNeedsAConfirmedRowAndItsPassword) {
  AgregarUsuario(QStringLiteral("cajero2"), QStringLiteral("secreto2"), 1);
  AgregarUsuario(QStringLiteral("gerente"), QStringLiteral("gerente1"), 0);

  // The name is given in capitals on purpose: users match without regard to case, whereas
  // passwords do not.
  const TRespuesta bien =
      ValidarUltimoLogueado(conexion, QStringLiteral("CAJERO2"), QStringLiteral("secreto2"));
  EXPECT_EQ(bien.IdRespuesta, 0);
  EXPECT_EQ(bien.MensajeRespuesta, QStringLiteral("Éxito!"));
  // On success the value handed back is the account key stored in the user's row.
  EXPECT_EQ(bien.ValorRespuesta, QStringLiteral("demo"));
  // Only a user the terminal knows is told that the password is not the one it holds.
  const QString otraClave = QStringLiteral(
      "La contraseña no coincide con la que esta terminal conoce de su último inicio de sesión en línea.");
  // Only the first case has a usable row and a wrong password, so it alone gets a message. The
  // leading blank in " cajero2" is not trimmed and makes it an unknown user. The password of
  // gerente is right, but its row has UltimoLogin 0, so it is refused with an empty message, just
  // like a user that does not exist.
  for (const auto& [usuario, clave, mensaje] :
       {std::tuple{"cajero2", "secreto3", otraClave}, std::tuple{" cajero2", "secreto2", QString()},
        std::tuple{"gerente", "gerente1", QString()}, std::tuple{"nadie", "", QString()}}) {
    const TRespuesta r =
        ValidarUltimoLogueado(conexion, QString::fromLatin1(usuario), QString::fromLatin1(clave));
    EXPECT_EQ(r.IdRespuesta, -1) << usuario;
    EXPECT_TRUE(r.ValorRespuesta.isEmpty());
    EXPECT_EQ(r.MensajeRespuesta, mensaje) << usuario;
  }
}

// A password the back office has just accepted is not compared with an older
// verifier, but only for the account key it was accepted with, and never for
// a row the offline login may not use.
TEST_F(AlmacenPrueba, AnAcceptedPasswordNeedsOnlyAConfirmedRowOfItsAccountKey) {
  AgregarUsuario(QStringLiteral("cajero2"), QStringLiteral("anterior"), 1);
  AgregarUsuario(QStringLiteral("gerente"), QStringLiteral("anterior"), 0);
  // Passes the account key as the extra argument, which takes the place of the password check:
  // "nueva" never matches the stored "anterior". The result therefore depends on the key and on
  // UltimoLogin alone: 0 for the right key, -1 for another key or an unconfirmed row.
  const auto id = [&](const char* usuario, const char* licencia) {
    return ValidarUltimoLogueado(conexion, QString::fromLatin1(usuario), QStringLiteral("nueva"),
                                 QString::fromLatin1(licencia))
        .IdRespuesta;
  };
  EXPECT_EQ(id("cajero2", "demo"), 0);
  EXPECT_EQ(id("cajero2", "otra"), -1);
  EXPECT_EQ(id("gerente", "demo"), -1);
}

// A refusal withdraws the offline login only when the refused password is
// the stored one; the next online login gives it back.
TEST_F(AlmacenPrueba, ARefusedStoredPasswordWithdrawsTheOfflineLoginUntilTheNextOnlineOne) {
  AgregarUsuario(QStringLiteral("cajero2"), QStringLiteral("secreto2"), 1);
  // Shares the password of cajero2, to show that a withdrawal touches the named user only and not
  // everyone with that password.
  AgregarUsuario(QStringLiteral("cajero1"), QStringLiteral("secreto2"), 1);
  const auto sinConexion = [&](const char* usuario) {
    return ValidarUltimoLogueado(conexion, QString::fromLatin1(usuario), QStringLiteral("secreto2"))
        .IdRespuesta;
  };

  // A password other than the stored one returns false and changes nothing, so a mistyped password
  // does not cost the user the offline login.
  EXPECT_FALSE(RetirarInicioSinConexion(conexion, QStringLiteral("cajero2"), QStringLiteral("secreto9")));
  EXPECT_EQ(sinConexion("cajero2"), 0);

  EXPECT_TRUE(RetirarInicioSinConexion(conexion, QStringLiteral("Cajero2"), QStringLiteral("secreto2")));
  EXPECT_EQ(sinConexion("cajero2"), -1);
  EXPECT_EQ(sinConexion("cajero1"), 0);
  // The row itself stays; only its UltimoLogin drops to 0, and the online login registered below
  // makes it usable again.
  EXPECT_EQ(Filas("SELECT UltimoLogin AS v FROM IdsConfiguracion WHERE Usuario = 'cajero2'"),
            QStringList{QStringLiteral("0")});

  RegistrarInicioSesion(conexion, QStringLiteral("cajero2"), QStringLiteral("secreto2"),
                        QStringLiteral("demo"));
  EXPECT_EQ(sinConexion("cajero2"), 0);
}

TEST_F(AlmacenPrueba, AUserNamedLikeAColumnTouchesNoOtherRow) {
  // Text put into the statement would read "usuario" as the column and
  // match every row.
  AgregarUsuario(QStringLiteral("cajero1"), QStringLiteral("x"), 1, QStringLiteral("Caja 1"));
  AgregarUsuario(QStringLiteral("cajero2"), QStringLiteral("y"), 1);
  // The register of cajero1 is set to number without series, so CajaUsaSerieFolio would return
  // false if one of the odd names matched that user's row. The true expected below means that no
  // row was found.
  conexion.Ejecutar("INSERT INTO idsInformacionVendedor (Caja, UsaSerieFolio) VALUES ('Caja 1', '0')");
  // IFNULL is needed because joining NULL with || makes the whole text NULL, which would hide a
  // change in any of the other columns.
  const QStringList antes = Filas(
      "SELECT Usuario || Password || Licencia || IFNULL(Activo, '-') || IFNULL(CierreNormal, '-') AS v "
      "FROM IdsConfiguracion ORDER BY ID");

  // A bare column name, the same name in double quotes, and text that closes a quote and adds a
  // condition that always holds. Each must be taken as a plain user name that nobody has.
  for (const QString& nombre :
       {QStringLiteral("usuario"), QStringLiteral("\"usuario\""), QStringLiteral("x\" OR \"1\"=\"1")}) {
    RegistrarInicioSesion(conexion, nombre, QStringLiteral("z"), QStringLiteral("otra"));
    EliminarUsuarioTerminal(conexion, nombre);
    MarcarCierreNormal(conexion, nombre);
    EXPECT_EQ(ValidarUltimoLogueado(conexion, nombre, QStringLiteral("x")).IdRespuesta, -1);
    EXPECT_FALSE(ObtenerConfiguracionUsuario(conexion, nombre).has_value());
    EXPECT_FALSE(ObtenerIdUsuarioVendedor(conexion, nombre).has_value());
    EXPECT_TRUE(CajaUsaSerieFolio(conexion, nombre, 1));
  }
  EXPECT_EQ(
      Filas("SELECT Usuario || Password || Licencia || IFNULL(Activo, '-') || IFNULL(CierreNormal, '-') AS v "
            "FROM IdsConfiguracion ORDER BY ID"),
      antes);
}

TEST_F(AlmacenPrueba, ASellerAlreadyTakenIsNotGivenToTheNewestUser) {
  AgregarUsuario(QStringLiteral("gerente"), QStringLiteral("x"), 1);
  AsociarVendedorUsuarioNuevo(conexion, 2);
  AgregarUsuarioTerminal(conexion, QStringLiteral("cajero2"), QStringLiteral("y"), QStringLiteral("demo"));
  // Seller 2 already belongs to gerente, so cajero2, now the newest user, must not get it. Seller
  // 3 is free and is assigned next, then replaced by 4.
  AsociarVendedorUsuarioNuevo(conexion, 2);
  AsociarVendedorUsuarioNuevo(conexion, 3);
  AsociarVendedorUsuarioNuevo(conexion, 4);  // a later register of another seller wins
  EXPECT_EQ(
      Filas("SELECT Usuario || ':' || IFNULL(IdVendedorAsociado, '') AS v FROM IdsConfiguracion ORDER BY ID"),
      (QStringList{QStringLiteral("gerente:2"), QStringLiteral("cajero2:4")}));
}

// Adds five registers in three companies to the store. The rows differ on purpose: UsaSerieFolio
// is written as a word, as -1, as 0 and as text that is no Boolean, and the user Cajero2 appears
// in three spellings. Changing a row can alter the result of several tests.
class Cajas : public AlmacenPrueba {
 protected:
  Cajas() {
    conexion.Ejecutar(
        "INSERT INTO idsInformacionVendedor (IdInfoVendedor, IdCaja, Caja, IdAlmacen, TipoCaja, "
        "UsaSerieFolio, "
        "IdUsuarioVendedor, PermisoCorte, PagoDefault, IdEmpresa, Usuario, ParaVentaAgil, SerieVenta, "
        "FolioVenta) "
        "VALUES (3, 4, 'Caja 1', 2, 1, 'True', '3', '0', '1', 1, 'Cajero2', 1, 'A', '8'),"
        " (3, 5, 'Caja dev', 2, 2, '-1', '3', '0', '0', 1, 'cajero2', 0, 'D', '1'),"
        " (3, 6, 'Caja 2', 2, 1, '0', '3', '-1', '0', 2, 'CAJERO2', 0, 'B', '1'),"
        " (9, 7, 'Caja 9', 2, 1, '0', '9', '0', '0', 3, 'otro', 0, 'C', '1'),"
        " (9, 8, 'Caja rota', 2, 1, 'quizá', '9', '0', '0', 3, 'otro', 0, 'C', '1')");
  }
};

TEST_F(Cajas, RegistersAreReadWithTheirBooleans) {
  const TCaja caja = ObtenerCajaPorIdCaja(conexion, 4, 1);
  EXPECT_EQ(caja.IdCaja, 4);
  EXPECT_EQ(caja.Caja, QStringLiteral("Caja 1"));
  EXPECT_TRUE(caja.UsaSerieFolio);
  EXPECT_TRUE(caja.PagoDefault);
  EXPECT_FALSE(caja.PermisoCorte);
  EXPECT_TRUE(caja.ParaVentaAgil);
  EXPECT_EQ(caja.IdUsuarioVendedor, 3);
  EXPECT_TRUE(ObtenerCajaPorIdCaja(conexion, 6, 2).PermisoCorte);
  // Register 4 exists but in company 1, so asking for it under company 2 gives an empty register,
  // with id 0, and no exception.
  EXPECT_EQ(ObtenerCajaPorIdCaja(conexion, 4, 2).IdCaja, 0);
  // A Boolean that is none gives the empty register.
  EXPECT_EQ(ObtenerCajaPorIdCaja(conexion, 8, 3).IdCaja, 0);

  TAlmacen almacen;
  almacen.IdAlmacen = 2;
  almacen.IdEmpresa = 1;
  // Three registers in warehouse 2 belong to this user in some spelling. Caja dev has TipoCaja 2
  // and Caja 2 is of company 2, which leaves register 4 alone.
  const ACaja deVenta = ObtenerCajasPorAlmacen(conexion, almacen, QStringLiteral("cajero2"));
  ASSERT_EQ(deVenta.size(), 1);
  EXPECT_EQ(deVenta[0].IdCaja, 4);
}

TEST_F(Cajas, TheUsersCompaniesByNameWithoutCaseOrByTheRegistersUser) {
  // Sorts the ids so that the check does not depend on the order of the rows. Repeats are kept, so
  // a company listed twice would fail: cajero2 has two registers in company 1, which must appear
  // once.
  const auto ids = [](const AEmpresa& empresas) {
    QList<int> lista;
    for (const TEmpresa& e : empresas) lista << e.IdEmpresa;
    std::sort(lista.begin(), lista.end());
    return lista;
  };
  TCaja sinCaja;
  // With no register chosen, the companies come from the user name, found in all three spellings.
  EXPECT_EQ(ids(ObtenerIdEmpresasPorCajasUsuario(conexion, sinCaja, QStringLiteral("cajero2"))),
            (QList<int>{1, 2}));
  TCaja caja;
  // With a register, its IdUsuarioVendedor decides and the name is ignored: seller 9 leads to
  // company 3, where cajero2 has no register.
  caja.IdCaja = 7;
  caja.IdUsuarioVendedor = 9;
  EXPECT_EQ(ids(ObtenerIdEmpresasPorCajasUsuario(conexion, caja, QStringLiteral("cajero2"))),
            (QList<int>{3}));
}

TEST_F(Cajas, SeriesAndFoliosAreCheckedByKindAndInvoicing) {
  // Only two series and folio pairs are filled. Kind 1 passes on the sale pair when the flag is
  // false, and kind 2 on the FacturaCredito pair when it is true. The other two combinations must
  // fail, although both pairs are present.
  TCaja caja;
  caja.SerieVenta = QStringLiteral("A");
  caja.FolioVenta = QStringLiteral("1");
  caja.SerieFacturaCredito = QStringLiteral("FC");
  caja.FolioFacturaCredito = QStringLiteral("3");
  EXPECT_TRUE(ValidarSerieyFolio(caja, 2, true));
  EXPECT_FALSE(ValidarSerieyFolio(caja, 2, false));
  EXPECT_FALSE(ValidarSerieyFolio(caja, 1, true));
  EXPECT_TRUE(ValidarSerieyFolio(caja, 1, false));
}

TEST_F(Cajas, ARegisterNumbersWithSeriesUnlessItsRowSaysZero) {
  AgregarUsuario(QStringLiteral("cajero2"), QStringLiteral("x"), 1, QStringLiteral("Caja 2"));
  AgregarUsuario(QStringLiteral("cajero3"), QStringLiteral("x"), 1, QStringLiteral("Caja 1"));
  AgregarUsuario(QStringLiteral("cajero4"), QStringLiteral("x"), 1, QStringLiteral("Caja sin fila"));
  // The user's NumeroCaja leads to the register row of that name. Caja 2 holds '0' and gives
  // false, Caja 1 holds 'True', and the third name has no row, which also counts as true.
  EXPECT_FALSE(CajaUsaSerieFolio(conexion, QStringLiteral("cajero2"), 1));
  EXPECT_TRUE(CajaUsaSerieFolio(conexion, QStringLiteral("cajero3"), 1));
  EXPECT_TRUE(CajaUsaSerieFolio(conexion, QStringLiteral("cajero4"), 1));
  // No returns register named: no row, so true.
  EXPECT_TRUE(CajaUsaSerieFolio(conexion, QStringLiteral("cajero2"), 2));
}

TEST_F(AlmacenPrueba, CompaniesAndWarehousesOfTheUser) {
  conexion.Ejecutar(
      "INSERT INTO IdsEmpresa (IdEmpresa, Nombre, FacturacionGlobal, NumeroDecimales) VALUES (1, "
      "'Abarrotes', -1, 2)");
  conexion.Ejecutar(
      "INSERT INTO IdsAlmacenes (IdAlmacen, Nombre, IdEmpresa) VALUES (2, 'Matriz', 1), (3, 'Otra', 1)");
  // Warehouse 3 is linked to the user only through a register of TipoCaja 2, so the list read at
  // the end must hold warehouse 2 alone. The user is spelled in two ways here as well.
  conexion.Ejecutar(
      "INSERT INTO idsInformacionVendedor (IdAlmacen, TipoCaja, Usuario) VALUES (2, 1, 'Cajero2'), (3, 2, "
      "'cajero2')");
  conexion.Ejecutar(
      "INSERT INTO IdsEmpresasExtras (IdEmpresaExtra, IdEmpresa, IdMonedaPrecioProducto1, "
      "IdMonedaPrecioProducto10) VALUES (5, 1, 2, 7)");

  const TEmpresa empresa = ObtenerEmpresaPorIdEmpresa(conexion, 1);
  EXPECT_EQ(empresa.Nombre, QStringLiteral("Abarrotes"));
  EXPECT_TRUE(empresa.FacturacionGlobal);
  EXPECT_EQ(ObtenerEmpresaPorIdEmpresa(conexion, 9).IdEmpresa, 0);

  // The currency reader is passed in, so the test needs no currency rows. Building the key from
  // the id shows that each list got its own currency: id 2 gives M2 for list 1, and id 7 gives M7
  // for list 10.
  const TEmpresaExtra extra = ObtenerEmpresaExtra(conexion, 1, [](int id, int) {
    TMoneda moneda;
    moneda.IdMoneda = id;
    moneda.Clave = QStringLiteral("M%1").arg(id);
    return moneda;
  });
  EXPECT_EQ(extra.IdEmpresaExtra, 5);
  EXPECT_EQ(extra.MonedaPrecioProducto1.Clave, QStringLiteral("M2"));
  EXPECT_EQ(extra.MonedaPrecioProducto10.Clave, QStringLiteral("M7"));
  // An empty reader is enough here: company 9 has no row, so there is no currency to look up.
  EXPECT_EQ(ObtenerEmpresaExtra(conexion, 9, {}).IdEmpresa, 0);

  // A list whose currency cannot be read is not a list in the company's
  // currency: the failure goes on in the cashier's words.
  const auto sinLeer = [](int, int) -> TMoneda {
    throw LecturaFallida(QStringLiteral("No se pudo leer la moneda"),
                         std::runtime_error("database is locked"));
  };
  EXPECT_THROW(ObtenerEmpresaExtra(conexion, 1, sinLeer), LecturaFallida);
  // Without the table the query itself fails, which tests the other source of failure. The store's
  // error must arrive as a LecturaFallida whose message joins the cashier's text and the
  // database's own.
  conexion.Ejecutar("DROP TABLE IdsEmpresasExtras");
  try {
    ObtenerEmpresaExtra(conexion, 1, {});
    // Reached only if nothing was thrown; without it the test would pass in silence.
    ADD_FAILURE() << "no failure";
  } catch (const LecturaFallida& e) {
    EXPECT_EQ(e.Mensaje(),
              QStringLiteral(
                  "No se pudo leer la moneda de las listas de precios: no such table: IdsEmpresasExtras"));
  }

  const AAlmacen almacenes = ObtenerAlmacenesPorUsuarioLogueado(conexion, QStringLiteral("cajero2"));
  ASSERT_EQ(almacenes.size(), 1);
  EXPECT_EQ(almacenes[0].Nombre, QStringLiteral("Matriz"));
  EXPECT_EQ(almacenes[0].NombreEmpresa, QStringLiteral("Abarrotes"));
}

}  // namespace

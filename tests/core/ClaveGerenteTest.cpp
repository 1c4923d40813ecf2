/*
 * Checks how a typed manager key is accepted or refused, against a store built anew for each test.
 * The fixture fills registers, warehouses and terminal users, and Validar passes one attempt to
 * ValidarClaveGerente, whose answer is a message for the cashier; an empty message means the key
 * was accepted. Without manager users the key is that of the warehouse reached through the user's
 * register; with them it is the key of the chosen manager.
 */
#include <gtest/gtest.h>

#include "core/modules/LNUsuariosGerente.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "support/CarpetaProgramaTemporal.h"
#include "support/TiendaPermisos.h"

using namespace zarvo;
using namespace zarvo::pruebas;

namespace {

class ClaveGerente : public ::testing::Test {
 protected:
  // Uses carpeta to build the path, so carpeta has to be constructed first.
  ClaveGerente() : conexion(bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("g.s3db")), "clave")) {
    CrearTablasBD(conexion);
    // ana's register is in warehouse 3, which has a manager key; luis's
    // warehouse has none; eva's register has no seller row.
    AgregarUsuarioTerminal(conexion, QStringLiteral("ana"), QStringLiteral("CAJA 1"), {}, 1);
    // Warehouse 4 is stored with an empty key, so no typed key may match for luis.
    AgregarUsuarioTerminal(conexion, QStringLiteral("luis"), QStringLiteral("CAJA 2"), {}, 2);
    AgregarUsuarioTerminal(conexion, QStringLiteral("eva"), QStringLiteral("CAJA 9"), {}, 9);
    // The register number matches the last argument of the user's row; the last two numbers are
    // the kind (1 sales, 2 returns) and the warehouse. For ana: CAJA 1, warehouse 3,
    // kDigestoClave, so "clave" opens.
    AgregarCaja(conexion, 1, QStringLiteral("CAJA 1"), 70, 1, 3);
    AgregarCaja(conexion, 2, QStringLiteral("CAJA 2"), 80, 1, 4);
    AgregarAlmacen(conexion, 3, kDigestoClave);
    AgregarAlmacen(conexion, 4, QString());
    // rita works only returns, in warehouse 3; raul's returns register
    // shares its name with a sales register of warehouse 3 but is itself
    // in warehouse 4.
    AgregarUsuarioTerminal(conexion, QStringLiteral("rita"), QString(), QStringLiteral("DEV 1"), 5);
    AgregarCaja(conexion, 5, QStringLiteral("DEV 1"), 90, 2, 3);
    AgregarUsuarioTerminal(conexion, QStringLiteral("raul"), QString(), QStringLiteral("MIXTA"), 6);
    AgregarCaja(conexion, 6, QStringLiteral("MIXTA"), 91, 1, 3);
    // Same number and name as the row above; only kind and warehouse differ. Taking the sales row
    // would lead to warehouse 3 and accept "clave", which the test expects to be refused.
    AgregarCaja(conexion, 6, QStringLiteral("MIXTA"), 91, 2, 4);
  }
  QString Validar(bool conUsuarios, const char* gerente, const char* clave, const char* usuario, bool venta) {
    return ValidarClaveGerente(conexion, {conUsuarios, QString::fromUtf8(gerente), QString::fromUtf8(clave),
                                          QString::fromUtf8(usuario), venta});
  }
  CarpetaProgramaTemporal carpeta;
  // Declared after carpeta, so it is built later and destroyed earlier: the store's connection
  // goes before its folder.
  bd::Conexion conexion;
};

// The empty key is answered before the warehouse matters: luis gets the same request for a key as
// ana. The venta flag changes the wording of that request, not the outcome for a right key.
TEST_F(ClaveGerente, WarehouseKeyOfTheUsersSalesRegister) {
  const struct {
    const char* clave;
    const char* usuario;
    bool venta;
    const char* mensaje;
  } casos[] = {
      {"clave", "ana", false, ""},
      {"clave", "ana", true, ""},
      {"Clave", "ana", false, "La clave gerente no es correcta"},  // letter case counts
      {"clave ", "ana", false, "La clave gerente no es correcta"},
      {"", "ana", false, "Ingrese una clave válida"},
      {"", "ana", true, "Ingrese una clave"},
      {"clave", "luis", false, "La clave gerente no es correcta"},  // no warehouse key: never opens
      {"", "luis", false, "Ingrese una clave válida"},
      {"clave", "eva", false, "La clave gerente no es correcta"},
      {"clave", "nadie", false, "La clave gerente no es correcta"},
      {"clave", "rita", false, ""},  // only a returns register: its warehouse's key
      {"clave", "raul", false, "La clave gerente no es correcta"},  // the returns row, not the sales one
  };
  for (const auto& c : casos)
    EXPECT_EQ(Validar(false, "", c.clave, c.usuario, c.venta), QString::fromUtf8(c.mensaje))
        << c.clave << " / " << c.usuario << " / " << c.venta;
}

TEST_F(ClaveGerente, ManagerUserKeys) {
  AgregarUsuarioGerente(conexion, QStringLiteral("Marta"), kDigestoGerente1);
  AgregarUsuarioGerente(conexion, QStringLiteral("Beto"), QString());
  const struct {
    const char* gerente;
    const char* clave;
    const char* mensaje;
  } casos[] = {
      {"Marta", "Gerente1", ""},
      {"Marta", "gerente1", "La clave gerente no es correcta"},
      {"Marta", "clave", "La clave gerente no es correcta"},  // the warehouse key does not count here
      {"", "Gerente1", "Seleccione un Usuario"},              // a user must be chosen even for a right key
      {"", "", "Seleccione un usuario e ingrese su clave"},
      {"Marta", "", "Ingrese una clave"},
      {"Beto", "Gerente1", "La clave gerente no es correcta"},
      {"Rosa", "Gerente1", "Error al validar los datos"},
  };
  // Here the wording does not depend on venta, unlike with warehouse keys, so both values run
  // through the same table.
  for (bool venta : {false, true})
    for (const auto& c : casos)
      EXPECT_EQ(Validar(true, c.gerente, c.clave, "ana", venta), QString::fromUtf8(c.mensaje))
          << c.gerente << " / " << c.clave << " / " << venta;
}

TEST_F(ClaveGerente, ManagerUsersOfEveryCompanyByName) {
  EXPECT_TRUE(ObtenerUsuariosGerente(conexion).isEmpty());
  AgregarUsuarioGerente(conexion, QStringLiteral("Marta"), kDigestoGerente1);
  AgregarUsuarioGerente(conexion, QStringLiteral("Beto"), kDigestoClave);
  // Moves Beto to another company, to show that the list is not limited to one. Marta was added
  // first, so the expected order also proves the sorting.
  conexion.Ejecutar("UPDATE IdsUsuariosGerente SET IdEmpresa = 2 WHERE Usuario = 'Beto'");
  EXPECT_EQ(ObtenerUsuariosGerente(conexion), (QStringList{QStringLiteral("Beto"), QStringLiteral("Marta")}));
}

}  // namespace

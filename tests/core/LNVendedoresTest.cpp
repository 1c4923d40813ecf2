// The sellers' readers over a small store.

#include <gtest/gtest.h>

#include "core/Logs.h"
#include "core/modules/LNVendedores.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;

namespace {

// Gives the readers four sellers in two companies, in a store built anew for each test.
class Vendedores : public ::testing::Test {
 protected:
  Vendedores() {
    conexion = bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("v.s3db")), "clave");
    CrearTablasBD(conexion);
    // The ids go in as 3, 1, 2, 4, so a list that starts with Ana cannot come from insertion
    // order. Both Betos belong to company 1 and differ in their ids, and Otra is the one seller of
    // company 2.
    conexion.Ejecutar(
        "INSERT INTO IdsVendedores (IdVendedor, IdVendedorServidor, IdEmpresa, IdAlmacen, NombreUsuario) "
        "VALUES (3, 70, 1, 5, 'Beto'), (1, 60, 1, 4, 'Ana'), (2, 90, 2, 4, 'Otra'), (4, 71, 1, 5, 'Beto')");
  }

  pruebas::CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion;
};

// Company 1 owns rows 1, 3 and 4, which must come back with web ids 60, 70 and 71. Company 3 has
// no rows and gives an empty list.
TEST_F(Vendedores, TheCompanysSellersInTheTablesOrderWithTheirIds) {
  const AVendedor v = ObtenerVendedoresPorIdEmpresa(conexion, 1);
  ASSERT_EQ(v.size(), 3);
  EXPECT_EQ(v[0].NombreUsuario, QStringLiteral("Ana"));
  EXPECT_EQ(v[0].IdVendedorLocal, 1);
  EXPECT_EQ(v[0].IdVendedorWeb, 60);
  EXPECT_EQ(v[0].IdAlmacen, 4);
  EXPECT_EQ(v[0].IdEmpresa, 1);
  // Two sellers sharing a name keep their own ids.
  EXPECT_EQ(v[1].IdVendedorWeb, 70);
  EXPECT_EQ(v[2].IdVendedorWeb, 71);
  EXPECT_TRUE(ObtenerVendedoresPorIdEmpresa(conexion, 3).isEmpty());
}

struct Nombre {
  // Becomes the suffix of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* nombre;
  // Matched against IdVendedorServidor: 60 finds Ana, while 1, her local id, finds nobody.
  int idVendedor;
  const char* esperado;
};

class NombreVendedor : public Vendedores, public ::testing::WithParamInterface<Nombre> {};

// The search takes no company, so 90 finds Otra although she belongs to company 2.
TEST_P(NombreVendedor, ByTheBackOfficeId) {
  EXPECT_EQ(ObtenerNombreVendedorePorIdVendedor(conexion, GetParam().idVendedor),
            QString::fromUtf8(GetParam().esperado));
}

INSTANTIATE_TEST_SUITE_P(Casos, NombreVendedor,
                         ::testing::Values(Nombre{"conocido", 60, "Ana"}, Nombre{"otra_empresa", 90, "Otra"},
                                           Nombre{"desconocido", 61, ""}, Nombre{"id_local_no_cuenta", 1, ""},
                                           Nombre{"cero", 0, ""}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Vendedores, AStoreFailureGivesNothingAndIsLogged) {
  conexion.Ejecutar("DROP TABLE IdsVendedores");
  EXPECT_TRUE(ObtenerVendedoresPorIdEmpresa(conexion, 1).isEmpty());
  // Qt counts a null and an empty QString as equal, so this accepts either.
  EXPECT_EQ(ObtenerNombreVendedorePorIdVendedor(conexion, 60), QString());
  const QString log = carpeta.Leer(QLatin1String(kLogExcepciones));
  EXPECT_TRUE(log.contains(
      QStringLiteral("Error al obtener Vendedores. LNVendedores.ObtenerVendedoresPorIdEmpresa: ")));
  EXPECT_TRUE(log.contains(QStringLiteral(
      "Error al obtener nombre vendedor. LNVendedores.ObtenerNombreVendedorePorIdVendedor: ")));
}

}  // namespace

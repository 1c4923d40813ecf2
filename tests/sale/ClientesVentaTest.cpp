// The sale's customer by number and its sellers, over a small store.

#include <gtest/gtest.h>

#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "sale/ClientesVentaBD.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;

namespace {

// Fills a fresh store for each test with customers, users and sellers of two companies, so that a
// query that forgot the company would show.
class ClientesVenta : public ::testing::Test {
 protected:
  ClientesVenta() {
    conexion = bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("c.s3db")), "clave");
    CrearTablasBD(conexion);
    // The numbers are chosen for pattern matching: with "_" as a wildcard, C_10 would also hit
    // C-10, and A_1 would hit AB1.
    conexion.Ejecutar(
        "INSERT INTO IdsClientes (CIDCliente, NumeroCliente, RazonSocial, CategoriaPrecio, PrecioProducto, "
        "IdMoneda, IdEmpresa) VALUES (10, 'C-10', 'Diez', 'Mayoreo', 3, 2, 1), "
        "(11, 'C_10', 'Once', '', 1, 1, 1), (12, 'AB1', 'Doce', '', 1, 1, 1), (20, 'C-20', 'Otra', '', 1, 1, "
        "2)");
    // Users are stored in lower case, one of them with an accent, and each points to a seller by
    // server id.
    conexion.Ejecutar(
        "INSERT INTO IdsConfiguracion (ID, Usuario, IdVendedorAsociado) VALUES (1, 'cajero1', 7), "
        "(2, 'ángel', 8)");
    // Seller 7 exists in both companies under different names; company 1 must get Beto, not Beto
    // B.
    conexion.Ejecutar(
        "INSERT INTO IdsVendedores (IdVendedorServidor, NombreUsuario, IdEmpresa) VALUES (6, 'Ana', 1), "
        "(7, 'Beto', 1), (8, 'Ángel', 1), (7, 'Beto B', 2)");
  }

  // Declared before the connection, so it is destroyed after it: the folder outlives the
  // connection to the file inside it.
  pruebas::CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion;
};

struct Numero {
  const char* nombre;
  const char* tecleado;
  int empresa;
  int idCliente;  // 0: not found
};

class ClientePorNumero : public ClientesVenta, public ::testing::WithParamInterface<Numero> {};

TEST_P(ClientePorNumero, FindsTheTypedNumberLiterally) {
  const Numero& n = GetParam();
  const auto cliente = LeerClientePorNumero(conexion, QString::fromUtf8(n.tecleado), n.empresa);
  // No stored customer has id 0, so it can stand for "not found".
  EXPECT_EQ(cliente ? cliente->Cliente.IdCliente : 0, n.idCliente);
}

// Case is ignored, but "_", "%" and the quote are plain characters. C-20 exists, though only in
// company 2, so company 1 does not find it.
INSTANTIATE_TEST_SUITE_P(
    Casos, ClientePorNumero,
    ::testing::Values(Numero{"exacto", "C-10", 1, 10}, Numero{"sin_mayusculas", "c-10", 1, 10},
                      Numero{"guion_bajo_literal", "C_10", 1, 11},
                      Numero{"guion_bajo_no_comodin", "A_1", 1, 0},
                      Numero{"porcentaje_no_comodin", "C%", 1, 0}, Numero{"solo_porcentaje", "%", 1, 0},
                      Numero{"comilla", "C-10\" OR \"1\"=\"1", 1, 0}, Numero{"otra_empresa", "C-20", 1, 0}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(ClientesVenta, TheCustomerFoundCarriesWhatTheSaleTakes) {
  const auto cliente = LeerClientePorNumero(conexion, QStringLiteral("C-10"), 1);
  // Stops before the pointer-like result is read while empty.
  ASSERT_TRUE(cliente);
  EXPECT_EQ(cliente->Cliente.NumeroCliente, QStringLiteral("C-10"));
  EXPECT_EQ(cliente->Cliente.RazonSocial, QStringLiteral("Diez"));
  EXPECT_EQ(cliente->Cliente.PrecioProducto, 3);
  EXPECT_EQ(cliente->Cliente.IdMoneda, 2);
  EXPECT_EQ(cliente->CategoriaPrecio, QStringLiteral("Mayoreo"));
}

struct Usuario {
  const char* nombre;
  const char* tecleado;
  int idVendedor;
  const char* seleccionado;
};

class VendedoresDelUsuario : public ClientesVenta, public ::testing::WithParamInterface<Usuario> {};

TEST_P(VendedoresDelUsuario, TheUserIsTrimmedAndLowerCased) {
  const Usuario& u = GetParam();
  const VendedoresVenta v = LeerVendedoresVenta(conexion, QString::fromUtf8(u.tecleado), 1);
  // The list is the same for each user, even an unknown one. Ángel comes last, which fits both the
  // order of the ids and an order by character code.
  EXPECT_EQ(v.Nombres, (QStringList{QStringLiteral("Ana"), QStringLiteral("Beto"), QStringLiteral("Ángel")}));
  EXPECT_EQ(v.IdVendedorVenta, u.idVendedor);
  EXPECT_EQ(v.Seleccionado, QString::fromUtf8(u.seleccionado));
}

// "cajero1" leads to seller 7 and so to Beto. "ÁNGEL" is found only if lower-casing reaches beyond
// ASCII. A user without a row gets seller 0 and an empty name, not an error.
INSTANTIATE_TEST_SUITE_P(Casos, VendedoresDelUsuario,
                         ::testing::Values(Usuario{"como_se_guardo", "cajero1", 7, "Beto"},
                                           Usuario{"con_blancos_y_mayusculas", "  Cajero1 ", 7, "Beto"},
                                           Usuario{"acento_en_mayuscula", "ÁNGEL", 8, "Ángel"},
                                           Usuario{"sin_fila", "otro", 0, ""}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace

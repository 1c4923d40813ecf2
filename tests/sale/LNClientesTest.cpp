// The local customers: the selection search, the ticket text, the look-ups
// and the form's rows, over a small store; and the form's check.

#include <gtest/gtest.h>

#include <functional>

#include "core/LecturaFallida.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "sale/LNClientes.h"
#include "sale/ValidacionCliente.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;

namespace {

// Gives each test its own store, since gtest builds the fixture again every time: a test may drop
// tables or change rows without touching the next. Customer 4 is the one the ticket and look-up
// tests lean on, and customer 7 the one of another company.
class ClientesLocales : public ::testing::Test {
 protected:
  ClientesLocales() {
    conexion = bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("c.s3db")), "clave");
    CrearTablasBD(conexion);
    struct Fila {
      int id;
      const char* numero;
      const char* razon;
      int idEstatus;
      const char* estatus;
      int empresa;
    };
    // Company 1's active customers, one inactive and one of company 2; names
    // that hold the characters a LIKE pattern or a quoted text would misread.
    const Fila filas[] = {
        {1, "A-01", "Zapatería Luna", 1, "Activo", 1},      {2, "a_02", "abarrotes 100% Sur", 1, "Activo", 1},
        {3, "B-03", "Cocina \"La Güera\"", 1, "Activo", 1}, {4, "B-04", "O'Brien y Cía", 1, "Activo", 1},
        {5, "C\\05", "Bodega Centro", 1, "Activo", 1},      {6, "A-06", "Antigua Luna", 2, "Bloqueado", 1},
        {7, "A-07", "Luna Norte", 1, "Activo", 2},
    };
    // PId fills both ID and CIDCliente, so the two are equal in these rows. All of them share one
    // tax id, so a look-up by it needs the legal name to tell them apart, and the empty CP gives
    // the ticket test a value to leave out.
    for (const Fila& f : filas)
      conexion
          .Preparar(
              "INSERT INTO IdsClientes (ID, CIDCliente, NumeroCliente, RazonSocial, IdEstatusCliente, "
              "Estatus, "
              "IdEmpresa, RFCCliente, Ciudad, CP, Zona, PrecioProducto, IdCatPrecio) VALUES (:PId, :PId, "
              ":PNumero, :PRazon, :PIdEstatus, :PEstatus, :PEmpresa, 'XAXX010101000', 'Puebla', '', "
              "'Centro', "
              "3, 2)")
          .Enlazar("PId", f.id)
          .Enlazar("PNumero", QString::fromUtf8(f.numero))
          .Enlazar("PRazon", QString::fromUtf8(f.razon))
          .Enlazar("PIdEstatus", f.idEstatus)
          .Enlazar("PEstatus", QString::fromUtf8(f.estatus))
          .Enlazar("PEmpresa", f.empresa)
          .Ejecutar();
    // The category that every row's IdCatPrecio points to. The 5.5 expected as the customer's
    // discount is read from here, not from the customer's row.
    conexion.Ejecutar(
        "INSERT INTO idsCategoriaPrecios (IdCategoriaPrecios, CategoriaPrecio, PorcentajeDescuento) VALUES "
        "(2, 'Mayoreo', 5.5)");
  }

  // Must stay above conexion: members are destroyed in reverse order, so the connection goes first
  // and the folder that holds its file after it.
  pruebas::CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion;
};

// Keeps the order of the search, so comparing the result with a list checks the sorting too.
QStringList Numeros(const QList<ClienteEncontrado>& encontrados) {
  QStringList numeros;
  for (const ClienteEncontrado& c : encontrados) numeros << c.NumeroCliente;
  return numeros;
}

struct Busqueda {
  const char* caso;
  const char* nombre;
  const char* numero;
  QStringList esperados;
};

// ClientesLocales is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class BusquedaClientes : public ClientesLocales, public ::testing::WithParamInterface<Busqueda> {};

TEST_P(BusquedaClientes, FindsTheCompanysActiveCustomersWithTheFilterTakenLiterally) {
  const Busqueda& b = GetParam();
  EXPECT_EQ(Numeros(BuscarClientes(conexion, QString::fromUtf8(b.nombre), QString::fromUtf8(b.numero), 1)),
            b.esperados);
}

// With no filter the names run abarrotes, Bodega, Cocina, O'Brien, Zapatería, so the sort ignores
// case: by plain bytes the lower-case name would come last. With only a number filter A-01
// precedes a_02, the reverse of their names. As wildcards, % and _ would bring back all five
// customers and not just a_02. Cases are named by index because gtest takes only letters, digits
// and underscores there.
INSTANTIATE_TEST_SUITE_P(
    Filtros, BusquedaClientes,
    ::testing::Values(Busqueda{"no filter: by name, inactive and other company left out",
                               "",
                               "",
                               {"a_02", "C\\05", "B-03", "B-04", "A-01"}},
                      Busqueda{"name beats number", "luna", "B-", {"A-01"}},
                      Busqueda{"number ignores case, ordered by number", "", "a", {"A-01", "a_02"}},
                      Busqueda{"percent is a character", "%", "", {"a_02"}},
                      Busqueda{"underscore is a character", "", "_", {"a_02"}},
                      Busqueda{"backslash is a character", "", "\\", {"C\\05"}},
                      Busqueda{"double quote", "\"La", "", {"B-03"}},
                      Busqueda{"apostrophe", "O'Brien", "", {"B-04"}},
                      Busqueda{"nothing matches", "zzz", "", {}}),
    [](const auto& info) { return "caso" + std::to_string(info.index); });

struct Datos {
  const char* campos;
  const char* descuento;
  int empresa;
  const char* esperado;
};

class DatosTicket : public ClientesLocales, public ::testing::WithParamInterface<Datos> {};

TEST_P(DatosTicket, JoinsTheNamedValuesWithoutATrailingSeparator) {
  const Datos& d = GetParam();
  EXPECT_EQ(ObtenerDatosCliente(conexion, QString::fromUtf8(d.campos), 4, d.empresa,
                                QString::fromUtf8(d.descuento)),
            QString::fromUtf8(d.esperado));
}

// An empty value takes its separator with it: in the first case the stored CP is empty and the
// text ends at Puebla. An unknown name such as Desconocido is skipped too. PorcDescuento prints
// the text passed in, 5.50, and not the stored 5.5; 0.00 and abc print nothing.
INSTANTIATE_TEST_SUITE_P(Tokens, DatosTicket,
                         ::testing::Values(Datos{"RFC, NombreCiudad, CP", "", 1, "XAXX010101000, Puebla"},
                                           Datos{"", "", 1, ""},
                                           Datos{"RazonSocial,NumeroCliente", "", 1, "O'Brien y Cía, B-04"},
                                           Datos{"NombreZona, Desconocido", "", 1, "Centro"},
                                           Datos{"PrecioProducto,PorcDescuento", "5.50", 1, "3, 5.50"},
                                           Datos{"PrecioProducto,PorcDescuento", "0.00", 1, "3"},
                                           Datos{"PorcDescuento", "abc", 1, ""},
                                           // The sale's customer belongs to another company: nothing.
                                           Datos{"RFC", "", 2, ""}),
                         [](const auto& info) { return "caso" + std::to_string(info.index); });

// Goes from found, to not found, to not readable. Not found is an ordinary answer, an id of 0 or
// an empty text, while a failed read of the customer must throw LecturaFallida. The table drops
// come last because they spoil the store for the look-ups after them.
TEST_F(ClientesLocales, LookUpsBindTheirValuesAndAFailureIsNeverTakenForNoCustomer) {
  const TCliente porNumero = ObtenerClientePorNumeroCliente(conexion, QStringLiteral("B-04"), 1);
  EXPECT_EQ(porNumero.IdCliente, 4);
  EXPECT_EQ(porNumero.RazonSocial, QStringLiteral("O'Brien y Cía"));
  EXPECT_EQ(porNumero.PrecioProducto, 3);
  EXPECT_DOUBLE_EQ(porNumero.DescuentoCliente, 5.5);
  EXPECT_EQ(ObtenerClientePorNumeroCliente(conexion, QStringLiteral("B-04"), 2).IdCliente, 0);
  // The tax id comes first, the legal name second.
  EXPECT_EQ(ObtenerClientePorRazonSocialRFC(conexion, QStringLiteral("XAXX010101000"),
                                            QStringLiteral("Cocina \"La Güera\""), 1)
                .IdCliente,
            3);
  // This look-up takes no company, so it reaches customer 7 of company 2. The one for the number
  // does take it, and gives an empty text for the same customer under company 1.
  EXPECT_EQ(ObtenerClientePorIdCliente(conexion, 7).IdEmpresa, 2);
  EXPECT_EQ(ObtenerNumeroClientePorIdCliente(conexion, 5, 1), QStringLiteral("C\\05"));
  EXPECT_EQ(ObtenerNumeroClientePorIdCliente(conexion, 7, 1), QString());
  EXPECT_EQ(ObtenerRazonSocialClientePorIdCliente(conexion, 7, 2), QStringLiteral("Luna Norte"));

  // What a sale takes of its customer (its discount) is not 0 when it
  // cannot be read; the ticket's text is only left out.
  const auto falla = [](const std::function<void()>& leer, const char* tecnico) {
    // Returning at all is the failure here, so ADD_FAILURE follows the call. Only LecturaFallida
    // is caught: another exception would escape and fail the test. SQLite's own text must follow
    // the fixed prefix unchanged.
    try {
      leer();
      ADD_FAILURE() << "no failure for " << tecnico;
    } catch (const LecturaFallida& e) {
      EXPECT_EQ(e.Mensaje(), QStringLiteral("No se pudo leer el cliente: ") + QLatin1String(tecnico));
    }
  };
  // The customers are still in place and only the discount is out of reach. The look-up by id must
  // fail as a whole, not return the customer with a discount of 0.
  conexion.Ejecutar("DROP TABLE idsCategoriaPrecios");
  falla([&] { ObtenerPorcentajeDescuentoCliente(conexion, 4); }, "no such table: idsCategoriaPrecios");
  falla([&] { ObtenerClientePorIdCliente(conexion, 4); }, "no such table: idsCategoriaPrecios");
  conexion.Ejecutar("DROP TABLE IdsClientes");
  falla([&] { ObtenerClientePorNumeroCliente(conexion, QStringLiteral("B-04"), 1); },
        "no such table: IdsClientes");
  falla([&] { ObtenerClientePorRazonSocialRFC(conexion, {}, {}, 1); }, "no such table: IdsClientes");
  EXPECT_EQ(ObtenerDatosCliente(conexion, QStringLiteral("RFC"), 4, 1, {}), QString());
}

TEST_F(ClientesLocales, TheFormsRowStoresAndLoadsTextsAsTyped) {
  FichaCliente ficha;
  // Zona is also a column of IdsClientes. SQLite reads a double-quoted word that matches a column
  // as that column, so this number would go wrong if it were pasted into a statement in double
  // quotes instead of bound.
  ficha.NumeroCliente = QStringLiteral("Zona");
  ficha.RazonSocial = QStringLiteral("O'Brien");
  ficha.AliasCliente = QStringLiteral("a\"b");
  ficha.Estatus = QStringLiteral("Activo");
  ficha.Ciudad = QStringLiteral("San Pedro Cholula");
  ficha.Municipio = QStringLiteral("Cholula; DROP TABLE IdsClientes");
  ficha.PrecioProducto = 4;
  ficha.FrecVisita = 0;
  const IdsFichaCliente ids{6, 2, 1, 1, 2};
  // The 900 ends up in both Id and CIDCliente, as the checks below show. The last argument is the
  // company, which the reads must repeat to find the row.
  InsertarClienteLocal(conexion, 900, ficha, ids, 1);
  std::optional<ClienteGuardado> guardado = LeerClienteGuardado(conexion, QStringLiteral("Zona"), 1);
  ASSERT_TRUE(guardado.has_value());
  EXPECT_EQ(guardado->Id, 900);
  EXPECT_EQ(guardado->CIDCliente, 900);
  EXPECT_EQ(guardado->Ficha.RazonSocial, ficha.RazonSocial);
  EXPECT_EQ(guardado->Ficha.AliasCliente, ficha.AliasCliente);
  EXPECT_EQ(guardado->Ficha.Municipio, ficha.Municipio);
  EXPECT_EQ(guardado->Ficha.PrecioProducto, 4);
  EXPECT_EQ(ObtenerClientePorNumeroCliente(conexion, QStringLiteral("Zona"), 1).IdCliente, 900);

  // The same id twice leaves the first row alone.
  EXPECT_THROW(InsertarClienteLocal(conexion, 900, ficha, ids, 1), bd::ErrorBD);

  ficha.NumeroCliente = QStringLiteral("Z-2");
  // The row is found by its id, so the number itself can change: afterwards Zona finds nothing and
  // Z-2 finds the same CIDCliente, 900.
  ModificarClienteLocal(conexion, 900, ficha, ids, 1);
  EXPECT_FALSE(LeerClienteGuardado(conexion, QStringLiteral("Zona"), 1).has_value());
  EXPECT_EQ(LeerClienteGuardado(conexion, QStringLiteral("Z-2"), 1)->CIDCliente, 900);

  // A status change takes the customer out of the catalogue's list.
  const auto enLista = [this] {
    for (const ClienteActivo& c : ClientesActivos(conexion, 1))
      if (c.NumeroCliente == u"Z-2") return true;
    return false;
  };
  // Checked before the status change as well; otherwise the later false could also mean that the
  // customer was never listed.
  EXPECT_TRUE(enLista());
  CambiarEstatusClienteLocal(conexion, 900, 3, QStringLiteral("Baja"));
  EXPECT_FALSE(enLista());
  EXPECT_TRUE(Numeros(BuscarClientes(conexion, {}, QStringLiteral("Z-2"), 1)).isEmpty());
}

TEST_F(ClientesLocales, CatalogueIdsByNameTakeTheLastRowAndZeroWhenMissing) {
  // Two zones called Centro tell the last row from the first: 7 is expected, not 1. The doubled
  // quote is SQL's way of writing one apostrophe, so the stored name is O'Hara.
  conexion.Ejecutar(
      "INSERT INTO idsZonas (idZona, Nombre) VALUES (1, 'Centro'), (7, 'Centro'), (2, 'O''Hara')");
  EXPECT_EQ(IdPorNombre(conexion, CatalogoCliente::Zona, QStringLiteral("Centro")), 7);
  EXPECT_EQ(IdPorNombre(conexion, CatalogoCliente::Zona, QStringLiteral("O'Hara")), 2);
  // Case counts here, unlike in the customer search, where luna finds Zapatería Luna.
  EXPECT_EQ(IdPorNombre(conexion, CatalogoCliente::Zona, QStringLiteral("centro")), 0);
  EXPECT_EQ(IdPorNombre(conexion, CatalogoCliente::CategoriaPrecio, QStringLiteral("Mayoreo")), 2);
  // Repeated names are kept, side by side. Sorted by idZona, O'Hara with its 2 would fall between
  // the 1 and the 7.
  EXPECT_EQ(NombresCatalogo(conexion, CatalogoCliente::Zona),
            (QStringList{QStringLiteral("Centro"), QStringLiteral("Centro"), QStringLiteral("O'Hara")}));
}

// ------------------------------------------------------------ the form's check

FichaCliente FichaCompleta() {
  // A form that passes the check, so each case changes only what it is about and a message can
  // only come from that change. Fields not filled here, such as Calle and Referencia, may be
  // empty.
  FichaCliente f;
  f.NumeroCliente = QStringLiteral("C-1");
  f.AliasCliente = QStringLiteral("Ana");
  f.RazonSocial = QStringLiteral("Ana Pérez");
  f.RFC = QStringLiteral("PEAA800101AB1");
  f.Estatus = QStringLiteral("Activo");
  f.Pais = QStringLiteral("México");
  f.Estado = QStringLiteral("Puebla");
  f.Ciudad = QStringLiteral("Puebla");
  f.Municipio = QStringLiteral("Centro");
  f.Zona = QStringLiteral("Centro");
  f.CorreoContacto = QStringLiteral("ana@tienda.mx");
  f.CategoriaCliente = QStringLiteral("Mostrador");
  f.CategoriaPrecio = QStringLiteral("Lista 1");
  return f;
}

struct Validacion {
  const char* caso;
  std::function<void(FichaCliente&)> cambiar;
  // Passed apart from the form's data. When false the form is invalid, yet there is no message and
  // no red mark to say so.
  bool precioElegido;
  // In these cases it is 50, plus 50 for each message reported; all the missing fields share one
  // message.
  int altura;
  bool valido;
  const char* mensaje;
  // The marks of missing fields only, in order; a malformed or overlong field adds none.
  QStringList rojos;
};

class ValidacionFicha : public ::testing::TestWithParam<Validacion> {};

TEST_P(ValidacionFicha, ReportsOnThePanel) {
  const Validacion& c = GetParam();
  FichaCliente ficha = FichaCompleta();
  // Calling an empty std::function throws, and the cases that use the form as it is have one.
  if (c.cambiar) c.cambiar(ficha);
  const ValidacionCliente v = ValidarCamposCliente(ficha, c.precioElegido);
  EXPECT_EQ(v.Altura, c.altura);
  EXPECT_EQ(v.Valido, c.valido);
  EXPECT_EQ(v.Mensaje, QString::fromUtf8(c.mensaje));
  EXPECT_EQ(v.Obligatorios, c.rojos);
}

const char* const kRfc = "El RFC debe tener el siguiente formato: XAXX010101000\n";
const char* const kCorreo = "El Correo Contacto debe tener el siguiente formato: cliente@dominio.com\n";

// The message for missing fields ends in a comma when it stands alone, and in a full stop and a
// line break when another follows it. A field of blanks counts as missing. The RFC must be in
// capitals, but hyphens and blanks within it are accepted.
INSTANTIATE_TEST_SUITE_P(
    Casos, ValidacionFicha,
    ::testing::Values(Validacion{"all filled", {}, true, 50, true, "", {}},
                      Validacion{"only the price list unchosen", {}, false, 50, false, "", {}},
                      Validacion{"RFC of three letters and two digits",
                                 [](FichaCliente& f) { f.RFC = QStringLiteral("ABC12"); },
                                 true,
                                 100,
                                 false,
                                 kRfc,
                                 {}},
                      Validacion{"RFC in lower case",
                                 [](FichaCliente& f) { f.RFC = QStringLiteral("peaa800101ab1"); },
                                 true,
                                 100,
                                 false,
                                 kRfc,
                                 {}},
                      Validacion{"RFC with a hyphen and a blank",
                                 [](FichaCliente& f) { f.RFC = QStringLiteral("PEAA- 800101-AB1"); },
                                 true,
                                 50,
                                 true,
                                 "",
                                 {}},
                      Validacion{"a blank number",
                                 [](FichaCliente& f) { f.NumeroCliente = QStringLiteral("  "); },
                                 true,
                                 100,
                                 false,
                                 "Los siguientes campos son obligatorios: Numero Cliente,",
                                 {QStringLiteral("lblNumeroClienteObligatorio")}},
                      Validacion{
                          "two missing and a bad e-mail",
                          [](FichaCliente& f) {
                            // Two missing fields and a bad address: 50 to start with, 50 for the
                            // one line naming both fields and 50 for the e-mail's line make 150.
                            f.Zona.clear();
                            f.CategoriaPrecio.clear();
                            f.CorreoContacto = QStringLiteral("sin-arroba");
                          },
                          true,
                          150,
                          false,
                          "Los siguientes campos son obligatorios: Zona, Categoría Precio.\n"
                          "El Correo Contacto debe tener el siguiente formato: cliente@dominio.com\n",
                          {QStringLiteral("lblZonaObligatorio"), QStringLiteral("lblCatPrecioObligatorio")}},
                      Validacion{"bad RFC and bad e-mail",
                                 [](FichaCliente& f) {
                                   f.RFC = QStringLiteral("X");
                                   f.CorreoContacto = QStringLiteral("a@b");
                                 },
                                 true,
                                 150,
                                 false,
                                 "El RFC debe tener el siguiente formato: XAXX010101000\n"
                                 "El Correo Contacto debe tener el siguiente formato: cliente@dominio.com\n",
                                 {}},
                      Validacion{"missing e-mail is not also malformed",
                                 [](FichaCliente& f) { f.CorreoContacto.clear(); },
                                 true,
                                 100,
                                 false,
                                 "Los siguientes campos son obligatorios: Correo Contacto,",
                                 {QStringLiteral("lblCorreoObligatorio")}},
                      Validacion{"a street of exactly the back office's limit",
                                 [](FichaCliente& f) { f.Calle = QString(4000, u'x'); },
                                 true,
                                 50,
                                 true,
                                 "",
                                 {}},
                      Validacion{"a street and a legal name one character beyond it",
                                 [](FichaCliente& f) {
                                   // 4001 is the first length refused, as the case above passes
                                   // with 4000. Calle is set first here, yet Razón Social is
                                   // reported first: the order is the check's own.
                                   f.Calle = QString(4001, u'x');
                                   f.RazonSocial = QString(4001, u'y');
                                 },
                                 true,
                                 150,
                                 false,
                                 "El campo Razón Social excede el máximo de 4000 caracteres\n"
                                 "El campo Calle excede el máximo de 4000 caracteres\n",
                                 {}},
                      Validacion{"control characters the request cannot carry",
                                 [](FichaCliente& f) {
                                   // A bell and an escape character give one message for each
                                   // field. The tab adds none, so the height is 50 + 2 * 50 = 150.
                                   f.RazonSocial = QStringLiteral("Abarrotes\u0007 Lupita");
                                   f.Calle = QStringLiteral("Juárez\u001B");
                                   f.NombreContacto = QStringLiteral("Ana\tLópez");  // a tab travels
                                 },
                                 true,
                                 150,
                                 false,
                                 "El campo Razón Social contiene un carácter de control que no se puede "
                                 "enviar; bórrelo e intente de nuevo\n"
                                 "El campo Calle contiene un carácter de control que no se puede enviar; "
                                 "bórrelo e intente de nuevo\n",
                                 {}},
                      Validacion{"a long reference stays local",
                                 [](FichaCliente& f) { f.Referencia = QString(5000, u'r'); },
                                 true,
                                 50,
                                 true,
                                 "",
                                 {}}),
    [](const auto& info) { return "caso" + std::to_string(info.index); });

TEST(LimiteCamposCliente, TheLimitIsTheOneTheTerminalReadsBack) {
  FichaCliente ficha = FichaCompleta();
  ficha.Telefono2 = QStringLiteral("222123456789012");  // 15 characters; the others 13 at most
  // The third argument replaces the limit of 4000 met above. With 14 only Telefono2 is too long,
  // since the RFC and the e-mail have 13 characters. The limit itself is allowed, so the same form
  // passes with 15.
  const ValidacionCliente v = ValidarCamposCliente(ficha, true, 14);
  EXPECT_FALSE(v.Valido);
  EXPECT_EQ(v.Mensaje, QStringLiteral("El campo Teléfono 2 excede el máximo de 14 caracteres\n"));
  EXPECT_TRUE(ValidarCamposCliente(ficha, true, 15).Valido);
}

TEST(PatronesCliente, EMailsAndTaxIds) {
  const struct {
    const char* correo;
    bool valido;
  } correos[] = {
      {"a@b.com;c@d.mx", true},
      {"ana.perez@tienda.com.mx", true},
      {"ana+ventas@tienda.mx", true},
      {"a,b@c.mx", true},
      {"a@b", false},
      {"sin-arroba", false},
      {"ana@tienda.c", false},
      {"añá@tienda.mx", false},
      {"a@b.com c@d.mx", false},
  };
  for (const auto& c : correos) EXPECT_EQ(CorreoValido(QString::fromUtf8(c.correo)), c.valido) << c.correo;
  // Three or four capital letters and then six digits; the rest may be absent. ABC010101 passes
  // with 3 + 6, while ABCD01010 has only five digits. An accented capital is not accepted as one
  // of the letters.
  const struct {
    const char* rfc;
    bool valido;
  } rfcs[] = {{"XAXX010101000", true}, {"ABC010101", true},  {"ABCD-010101-XY1", true},
              {"ABC 010101", true},    {"ABCD01010", false}, {"abcd010101000", false},
              {"ÁBC010101", false},    {"", false}};
  for (const auto& c : rfcs) EXPECT_EQ(RfcValido(QString::fromUtf8(c.rfc)), c.valido) << c.rfc;
}

}  // namespace

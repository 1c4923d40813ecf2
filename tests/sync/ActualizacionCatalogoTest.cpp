/*
 * Runs seven catalogue refreshes against scripted server answers and checks the store, the log and
 * the progress screen afterwards. Miembros describes each refresh as data, and the parameterised
 * tests run once for each entry. A test seeds the store, queues an answer, runs the refresh and
 * then counts rows inside and outside its scope. The answer must be queued before the run, since
 * the refresh asks for it at once. The two plain tests at the end cover rules that belong to
 * single catalogues.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AlmacenDescarga.h"
#include "TiendaPrueba.h"
#include "backoffice/TransporteFalso.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "support/CarpetaProgramaTemporal.h"
#include "sync/ActualizacionCatalogo.h"

using namespace zarvo;
using zarvo::pruebas::PantallaGrabadora;
using zarvo::pruebas::SobreRespuesta;
using zarvo::pruebas::TransporteFalso;

namespace {

using Almacen = pruebas::AlmacenDescarga;

// Builds the status element that opens an answer. Products have no status fields of their own
// here: code and message travel in CIDProducto and Codigo, so code 7 with "sin permiso" gives a
// product with id 7 and that text as its code.
QString Estado(const QString& elemento, int codigo, const QString& mensaje) {
  if (elemento == u"clProductoComercial")
    return QStringLiteral(
               "<clProductoComercial><CIDProducto>%1</CIDProducto><Codigo>%2</Codigo>"
               "</clProductoComercial>")
        .arg(codigo)
        .arg(mensaje);
  // %1 stands in both the opening and the closing tag, and a single arg call fills the two.
  return QStringLiteral("<%1><IdRespuesta>%2</IdRespuesta><MensajeRespuesta>%3</MensajeRespuesta></%1>")
      .arg(elemento)
      .arg(codigo)
      .arg(mensaje);
}

// One refresh: its call, a store holding one row in its scope and one
// outside it, and a row of its answer.
struct Miembro {
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* nombre;
  std::function<void(sync::ContextoDescarga&)> ejecutar;
  // The operation whose reply is imitated; SobreRespuesta builds the envelope from it.
  QString operacion;
  QString elemento;
  std::function<QString(int id)> fila;  // a row of the answer, in the scope
  // SQL statements parted by semicolons. SetUp splits on that character, so no literal in them may
  // contain one.
  const char* sembrar;
  QString enAlcance;  // SELECT COUNT of the scope
  QString fuera;      // SELECT COUNT of what it must not touch; empty: the whole table is the scope
  // The name under which the recording screen keeps the last count reported.
  QString entidad;
  // How the log text starts when the call raises, when the status is not zero and when one row
  // can't be inserted. The texts are matched letter for letter, and the first two can differ, as
  // they do for CategoriasPrecios.
  QString falloLlamada, falloEstado, falloFila;
  bool claveUnica;  // a repeated id fails its row
};

// The order matters: the ticket footer test takes entry 5, counted from 0, so a new entry belongs
// at the end.
std::vector<Miembro> Miembros() {
  return {
      {"Clientes", [](auto& c) { sync::ActualizarClientes(c, 1); }, "ObtenerClientesPorEmpresa", "clCliente",
       [](int id) {
         // The apostrophe in the name would break an insert that pasted the value into its SQL.
         return QStringLiteral(
                    "<clCliente><IdRespuesta>0</IdRespuesta><IdCliente>%1</IdCliente>"
                    "<RazonSocial>O'Hara</RazonSocial><IdEstatusCliente>1</IdEstatusCliente>"
                    "<IdEmpresa>1</IdEmpresa><DesglosarImpuestos>true</DesglosarImpuestos>"
                    "</clCliente>")
             .arg(id);
       },
       "INSERT INTO IdsClientes (ID, CIDCliente, IdEmpresa) VALUES (900, 900, 1), (901, 901, 2)",
       "SELECT COUNT(*) FROM IdsClientes WHERE IdEmpresa = 1",
       "SELECT COUNT(*) FROM IdsClientes WHERE ID = 901", "Clientes",
       "Error al obtener Ckientes: ", "Error al obtener Ckientes: ", "Error al insertar el cliente: ", true},
      {"CategoriasClientes",
       [](auto& c) { sync::ActualizarCategoriasClientes(c); },
       "ObtenerCategoriasCliente",
       "clCategoriaCliente",
       [](int id) {
         // This table has no company to narrow by, so the whole of it is the scope and the query
         // for outside rows stays empty.
         return QStringLiteral(
                    "<clCategoriaCliente><IdRespuesta>0</IdRespuesta><IdCategoriaCliente>%1"
                    "</IdCategoriaCliente><CategoriaCliente>Mayoreo</CategoriaCliente>"
                    "</clCategoriaCliente>")
             .arg(id);
       },
       "INSERT INTO idsCategoriaClientes (IdsCategoriaCliente, CategoriaCliente) VALUES (900, 'Vieja')",
       "SELECT COUNT(*) FROM idsCategoriaClientes",
       {},
       "Categorías Clientes",
       "Error al obtener Categorias clientes: ",
       "Error al obtener Categorias clientes: ",
       "Error al insertar la categoria cliente: ",
       true},
      {"CategoriasPrecios",
       [](auto& c) { sync::ActualizarCategoriasPrecios(c); },
       "ObtenerCategoriasPrecios",
       "clCategoriaPrecio",
       [](int id) {
         return QStringLiteral(
                    "<clCategoriaPrecio><IdRespuesta>0</IdRespuesta><IdCategoriaPrecio>%1"
                    "</IdCategoriaPrecio><CategoriaPrecio>Lista</CategoriaPrecio>"
                    "<PorcDescuento>12.50</PorcDescuento></clCategoriaPrecio>")
             .arg(id);
       },
       "INSERT INTO idsCategoriaPrecios (IdCategoriaPrecios, CategoriaPrecio) VALUES (900, 'Vieja')",
       "SELECT COUNT(*) FROM idsCategoriaPrecios",
       {},
       "Categorías Precios",
       "Error al obtener Categorias precios: ",
       "Error al obtener categorias precios: ",
       "Error al insertar la categoria precio: ",
       true},
      {"Productos", [](auto& c) { sync::ActualizarProductos(c, 1); }, "ObtenerProductosPorVendedorPorEmpresa",
       "clProductoComercial",
       [](int id) {
         // EstatusProducto has to be Activo, or the refresh would skip the row and the counts
         // would fall short. The apostrophe in the code tests quoting.
         return QStringLiteral(
                    "<clProductoComercial><CIDProducto>%1</CIDProducto><Codigo>a'b</Codigo>"
                    "<EstatusProducto>Activo</EstatusProducto><IdEmpresa>1</IdEmpresa>"
                    "<Precio1>10.5</Precio1></clProductoComercial>")
             .arg(id);
       },
       "INSERT INTO IdsArticulos (ID, CIDProducto, IdEmpresa) VALUES (900, 900, 1), (901, 901, 2)",
       "SELECT COUNT(*) FROM IdsArticulos WHERE IdEmpresa = 1",
       "SELECT COUNT(*) FROM IdsArticulos WHERE ID = 901", "Productos", "Error al obtener Productos: ",
       "Error al obtener Productos: ", "Error al insertar el producto: ", true},
      {"ProductosImpuestos", [](auto& c) { sync::ActualizarProductosImpuestos(c, 1); },
       "ObtenerProductosImpuestosPorEmpresa", "clProductoImpuestoComercial",
       [](int id) {
         // The seeded tax rows carry no company; it comes from their product. Each answer row
         // therefore points at product 900, of company 1, while the tax of product 901, of company
         // 2, must stay. Baja is true, and the row is still expected in the store.
         return QStringLiteral(
                    "<clProductoImpuestoComercial><IdRespuesta>0</IdRespuesta>"
                    "<IdProductoImpuesto>%1</IdProductoImpuesto><IdProducto>900</IdProducto>"
                    "<Tipo>Traslado</Tipo><Impuesto>IVA</Impuesto><TipoFactor>Tasa</TipoFactor>"
                    "<TasaOCuota>0.16</TasaOCuota><Baja>true</Baja></clProductoImpuestoComercial>")
             .arg(id);
       },
       "INSERT INTO IdsArticulos (ID, CIDProducto, IdEmpresa) VALUES (900, 900, 1), (901, 901, 2);"
       "INSERT INTO idsProductosImpuestos (IDProductoImpuesto, IDProducto) VALUES (900, 900), (901, 901)",
       "SELECT COUNT(*) FROM idsProductosImpuestos WHERE IDProducto = 900",
       "SELECT COUNT(*) FROM idsProductosImpuestos WHERE IDProducto = 901", "Productos Impuestos",
       "Error al obtener impuestos productos: ", "Error al obtener impuestos productos: ",
       "Error al insertar el impuesto: ", true},
      {"ConfigruacionTickets", [](auto& c) { sync::ActualizarConfigruacionTickets(c, 1); },
       "ObtenerConfiguracionTicketPorTipoPorEmpresa", "clConfiguracionTicket",
       [](int id) {
         // The scope is one ticket type within one company, so the seed holds a neighbour of each
         // kind: type 2 of the same company and type 1 of another. The footer mixes double quotes
         // and an apostrophe for the footer test below.
         return QStringLiteral(
                    "<clConfiguracionTicket><IdRespuesta>0</IdRespuesta>"
                    "<IdConfiguracionTicket>%1</IdConfiguracionTicket>"
                    "<TipoConfiguracionTicket>1</TipoConfiguracionTicket><IdEmpresa>1</IdEmpresa>"
                    "<MensajePie>Gracias por su \"compra\", vuelva pronto'</MensajePie>"
                    "</clConfiguracionTicket>")
             .arg(id);
       },
       "INSERT INTO IdsConfiguracionTicket (TipoConfiguracionTicket, IdEmpresa, IdTicketServidor) VALUES "
       "(1, 1, 900), (2, 1, 901), (1, 2, 902)",
       "SELECT COUNT(*) FROM IdsConfiguracionTicket WHERE TipoConfiguracionTicket = 1 AND IdEmpresa = 1",
       "SELECT COUNT(*) FROM IdsConfiguracionTicket WHERE IdTicketServidor IN (901, 902)",
       "Configuración Ticket", "Error al obtener Configuración Ticket: ",
       "Error al obtener Configuración Ticket: ", "Error al insertar IdsConfiguracionTicket: ", false},
      {"ConfigruacionTickets2", [](auto& c) { sync::ActualizarConfigruacionTickets2(c, 1); },
       "ObtenerConfiguracionTicketPorTipoPorEmpresa", "clConfiguracionTicket",
       [](int id) {
         // Uses the same operation as the entry above, but for type 2. The seed is swapped to
         // match, so type 1 is now the neighbour that must survive.
         return QStringLiteral(
                    "<clConfiguracionTicket><IdRespuesta>0</IdRespuesta>"
                    "<IdConfiguracionTicket>%1</IdConfiguracionTicket>"
                    "<TipoConfiguracionTicket>2</TipoConfiguracionTicket><IdEmpresa>1</IdEmpresa>"
                    "</clConfiguracionTicket>")
             .arg(id);
       },
       "INSERT INTO IdsConfiguracionTicket (TipoConfiguracionTicket, IdEmpresa, IdTicketServidor) VALUES "
       "(2, 1, 900), (1, 1, 901), (2, 2, 902)",
       "SELECT COUNT(*) FROM IdsConfiguracionTicket WHERE TipoConfiguracionTicket = 2 AND IdEmpresa = 1",
       "SELECT COUNT(*) FROM IdsConfiguracionTicket WHERE IdTicketServidor IN (901, 902)",
       "Configuración Ticket", "Error al obtener Configuración Ticket: ",
       "Error al obtener Configuración Ticket: ", "Error al insertar IdsConfiguracionTicket: ", false},
  };
}

// Each test gets its own store, seeded with one row in the scope of the refresh under test.
class Refresco : public ::testing::TestWithParam<Miembro> {
 protected:
  void SetUp() override {
    for (const QByteArray& sql : QByteArray(GetParam().sembrar).split(';')) a.conexion.Ejecutar(sql);
  }
  // Makes a new context for each run over the same store, so one test can run the refresh several
  // times.
  void Ejecutar() {
    sync::ContextoDescarga c(a.conexion, a.parametros, a.pantalla);
    GetParam().ejecutar(c);
  }
  void Responder(const QString& filas) {
    a.transporte->Responder(SobreRespuesta(GetParam().operacion, filas));
  }
  // Hides the free function of the same name; the leading :: is needed to reach that one instead
  // of calling this again.
  QString Estado(int codigo, const QString& mensaje = {}) {
    return ::Estado(GetParam().elemento, codigo, mensaje);
  }
  // What lies outside the scope is never touched.
  void FueraIntacto() {
    // The queries with IN look for both ticket neighbours, 901 and 902, so they expect 2; the
    // others look for one row. An empty query means there is nothing outside the scope to check.
    if (!GetParam().fuera.isEmpty()) {
      EXPECT_EQ(a.Contar(GetParam().fuera), GetParam().fuera.contains(u" IN (") ? 2 : 1);
    }
  }
  Almacen a;
};

// A zero status with no rows is a valid empty catalogue: the seeded row must go, and nothing is
// logged.
TEST_P(Refresco, AStatusAloneEmptiesTheScope) {
  Responder(Estado(0));
  Ejecutar();
  EXPECT_EQ(a.Contar(GetParam().enAlcance), 0);
  FueraIntacto();
  // The default of -1 tells a count that was never reported from a reported 0.
  EXPECT_EQ(a.pantalla.ultimaCuenta.value(GetParam().entidad, -1), 0);
  EXPECT_EQ(a.Log(), QString());
}

// The old rows may be deleted only once a good answer is in. The three cases share one store,
// which works because each must leave the seeded row where it was.
TEST_P(Refresco, AFailedAnswerLeavesTheScopeAndIsLogged) {
  struct Caso {
    const char* nombre;
    QByteArray respuesta;
    long estadoHttp;
    QString log;
  };
  const Miembro& m = GetParam();
  // The second case sends a good row after the status, to show that a non-zero status stops it
  // from being stored. The last case has no fixed text: it only has to log something.
  const std::vector<Caso> casos = {
      {"raising call", "<html>caído</html>", 500, m.falloLlamada},
      {"non-zero status", SobreRespuesta(m.operacion, Estado(7, QStringLiteral("sin permiso")) + m.fila(5)),
       200, m.falloEstado + QStringLiteral("sin permiso")},
      {"no element", SobreRespuesta(m.operacion, QString()), 200, QString()},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    a.transporte->Responder(caso.respuesta, caso.estadoHttp);
    // The log grows from case to case, so only the part added after this point is checked;
    // otherwise an earlier case's message could satisfy a later one.
    const QString antes = a.Log();
    Ejecutar();
    // Exactly the seeded row: neither deleted nor joined by row 5 of the refused answer.
    EXPECT_EQ(a.Contar(m.enAlcance), 1);
    FueraIntacto();
    const QString nuevo = a.Log().mid(antes.size());
    EXPECT_FALSE(nuevo.isEmpty());
    if (!caso.log.isEmpty()) {
      EXPECT_TRUE(nuevo.contains(caso.log)) << nuevo.toStdString();
    }
  }
}

// Sends ids 5, 5 and 6. With a unique key the second 5 fails alone and two rows remain; the two
// ticket refreshes accept it and keep three. The seeded row is gone in both cases.
TEST_P(Refresco, ARepeatedIdLosesOnlyItsOwnRow) {
  const Miembro& m = GetParam();
  Responder(Estado(0) + m.fila(5) + m.fila(5) + m.fila(6));
  Ejecutar();
  EXPECT_EQ(a.Contar(m.enAlcance), m.claveUnica ? 2 : 3);
  FueraIntacto();
  // The screen counts the rows of the answer, the failed one included.
  EXPECT_EQ(a.pantalla.ultimaCuenta.value(m.entidad), 3);
  // The log must name the failing id as well as the error, so that the lost row can be found.
  if (m.claveUnica) {
    EXPECT_TRUE(a.Log().contains(m.falloFila)) << a.Log().toStdString();
    EXPECT_TRUE(a.Log().contains(QStringLiteral("Id: 5")));
  }
}

// The last argument names each run after its entry, giving names such as
// Catalogos/Refresco.ARepeatedIdLosesOnlyItsOwnRow/Clientes.
INSTANTIATE_TEST_SUITE_P(Catalogos, Refresco, ::testing::ValuesIn(Miembros()),
                         [](const auto& info) { return std::string(info.param.nombre); });

// A plain test without the fixture: nothing is seeded and it makes its own store. The footer
// arrives with compra in double quotes and an apostrophe at the end; only the quotes are dropped.
TEST(Refresco, TicketFooterKeepsItsApostropheAndLosesDoubleQuotes) {
  Almacen a;
  const Miembro m = Miembros()[5];
  a.transporte->Responder(SobreRespuesta(m.operacion, Estado(m.elemento, 0, {}) + m.fila(5)));
  sync::ContextoDescarga c(a.conexion, a.parametros, a.pantalla);
  sync::ActualizarConfigruacionTickets(c, 1);
  EXPECT_EQ(a.Valor("SELECT MensajePie FROM IdsConfiguracionTicket WHERE IdTicketServidor = 5"),
            QStringLiteral("Gracias por su compra, vuelva pronto'"));
}

// Rows that fail a status check are skipped without stopping the rest, and the screen still counts
// them.
TEST(Refresco, ProductsAndCustomersKeepTheRowsThatMayBeSold) {
  Almacen a;
  const auto producto = [](int id, const char* estatus) {
    return QStringLiteral(
               "<clProductoComercial><CIDProducto>%1</CIDProducto><Codigo>o'k</Codigo>"
               "<EstatusProducto>%2</EstatusProducto><IdEmpresa>1</IdEmpresa></clProductoComercial>")
        .arg(id)
        .arg(QLatin1String(estatus));
  };
  // Product 1 is skipped for its status Baja. Product 2 passes because the status is compared
  // without regard to case, and its code o'k is stored as OK.
  a.transporte->Responder(SobreRespuesta(
      QStringLiteral("ObtenerProductosPorVendedorPorEmpresa"),
      Estado(QStringLiteral("clProductoComercial"), 0, {}) + producto(1, "Baja") + producto(2, "aCtIvO")));
  sync::ContextoDescarga c(a.conexion, a.parametros, a.pantalla);
  sync::ActualizarProductos(c, 1);
  // The unit number is the row's place in the answer, skipped rows counted;
  // the code is stored as the complete download stores it.
  EXPECT_EQ(a.Valor("SELECT ID || ' ' || IDUNIDAD || ' ' || Codigo FROM IdsArticulos"),
            QStringLiteral("2 2 OK"));
  // The whole list is compared, so the refresh must show its title exactly once.
  EXPECT_EQ(a.pantalla.titulos, QStringList{QStringLiteral("Sincronizando Productos")});

  const auto cliente = [](int id, int estatus) {
    return QStringLiteral(
               "<clCliente><IdRespuesta>0</IdRespuesta><IdCliente>%1</IdCliente>"
               "<IdEstatusCliente>%2</IdEstatusCliente><IdEmpresa>2</IdEmpresa></clCliente>")
        .arg(id)
        .arg(estatus);
  };
  // Statuses 1 and 2 are kept and 3 is dropped, so two of the three customers are stored.
  a.transporte->Responder(SobreRespuesta(
      QStringLiteral("ObtenerClientesPorEmpresa"),
      Estado(QStringLiteral("clCliente"), 0, {}) + cliente(1, 1) + cliente(2, 2) + cliente(3, 3)));
  // Asks for company 1 while the rows say company 2, and reuses the context of the product
  // refresh.
  sync::ActualizarClientes(c, 1);
  // The row's own company is stored, even when it is not the one asked for.
  EXPECT_EQ(a.Valor("SELECT group_concat(ID || ':' || IdEmpresa) FROM IdsClientes"),
            QStringLiteral("1:2,2:2"));
  // Three, not two: the dropped customer counts as a row gone through.
  EXPECT_EQ(a.pantalla.ultimaCuenta.value(QStringLiteral("Clientes")), 3);
}

}  // namespace

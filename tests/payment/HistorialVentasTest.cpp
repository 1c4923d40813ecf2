// The stored sales the history and the sale screen's lookup list: which
// orders a filter takes (register, warehouse, company, customer, the range
// up to the next midnight included), what each row carries and shows.

#include <gtest/gtest.h>

#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "payment/HistorialVentas.h"
#include "support/CarpetaProgramaTemporal.h"
#include "support/VentasGuardadas.h"

using namespace zarvo;
using pruebas::LineaGuardada;
using pruebas::VentaGuardada;

namespace {

const QString kNumero = QStringLiteral("#,##0.00");
const QString kMoneda = QStringLiteral("$ #,##0.00");

class HistorialVentas : public ::testing::Test {
 protected:
  void SetUp() override {
    conexion = bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("h.s3db")), "clave");
    CrearTablasBD(conexion);
  }
  // A sale of one line of 10 on that register, warehouse, company and time.
  int Venta(const QString& folio, int caja, int almacen, int empresa, const QDateTime& fecha,
            int cliente = 0) {
    VentaGuardada v;
    v.Folio = folio;
    v.NumeroOrden = QStringLiteral("ORD-") + folio;
    v.IdCaja = caja;
    v.IdAlmacen = almacen;
    v.IdEmpresa = empresa;
    v.FechaTermino = fecha;
    v.IdCliente = cliente;
    v.Lineas = {
        LineaGuardada{.IdProducto = 1, .Cantidad = 1, .PrecioUnitario = 10, .SubTotal = 10, .Total = 10}};
    return guardadas.Guardar(v);
  }
  // A customer of company 1; its local ID, which the orders carry.
  int Cliente(const QString& numero, const QString& razonSocial) {
    guardadas.Cliente(0, numero, razonSocial, {}, {});
    return int(conexion.UltimoIdInsertado());
  }
  QStringList Folios(const FiltroVentas& f) {
    QStringList folios;
    for (const VentaListada& v : ConsultarVentas(conexion, f)) folios << v.FolioVenta;
    return folios;
  }

  pruebas::CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion;
  pruebas::VentasGuardadas guardadas{conexion};
};

QDateTime En(int dia, int h, int m, int s) { return {QDate(2024, 3, dia), QTime(h, m, s)}; }

TEST_F(HistorialVentas, UnFiltroTomaSoloSuCajaAlmacenEmpresaClienteYRango) {
  const int siete = Cliente(QStringLiteral("C7"), QStringLiteral("Siete"));
  Venta("1", 1, 1, 1, En(5, 9, 30, 15));
  Venta("2", 2, 1, 1, En(5, 10, 0, 0));         // another register
  Venta("3", 1, 2, 1, En(5, 11, 0, 0));         // another warehouse
  Venta("4", 1, 1, 2, En(5, 12, 0, 0));         // another company
  Venta("5", 1, 1, 1, En(6, 0, 0, 0));          // the next midnight, still in
  Venta("6", 1, 1, 1, En(6, 0, 0, 1));          // one second later
  Venta("7", 1, 1, 1, En(4, 23, 59, 59));       // the day before
  Venta("8", 1, 2, 1, En(5, 13, 0, 0), siete);  // the customer's, at another warehouse
  Venta("9", 2, 1, 1, En(5, 14, 0, 0), siete);  // the customer's, at another register

  const QDate dia5(2024, 3, 5);
  struct Caso {
    const char* nombre;
    FiltroVentas filtro;
    QStringList folios;
  };
  const Caso casos[] = {
      {"history, no customer", {dia5, dia5, 1, 1, {}, {}}, {"1", "4", "5"}},
      {"lookup, own company", {dia5, dia5, 1, 1, 1, {}}, {"1", "5"}},
      {"customer: its sales of the register, any warehouse", {dia5, dia5, 1, {}, {}, siete}, {"8"}},
      {"two days, in ID order", {dia5.addDays(-1), dia5, 1, 1, 1, {}}, {"1", "5", "7"}},
      {"another register", {dia5, dia5, 2, 1, 1, {}}, {"2", "9"}},
      {"a day without sales", {dia5.addDays(5), dia5.addDays(5), 1, 1, 1, {}}, {}},
  };
  for (const Caso& c : casos) EXPECT_EQ(Folios(c.filtro), c.folios) << c.nombre;
}

TEST_F(HistorialVentas, LaFilaSumaLasLineasVigentesYMuestraSusCeldas) {
  const int cliente = Cliente(QStringLiteral("C3"), QStringLiteral("Ferretería Ñandú"));
  VentaGuardada v;
  v.Serie = QStringLiteral("B");
  v.Folio = QStringLiteral("77");
  v.NumeroOrden = QStringLiteral("B77");
  v.IdCliente = cliente;
  v.Estatus = QStringLiteral("ABIERTO");
  v.ClaveMoneda = QStringLiteral("USD");
  v.Lineas = {LineaGuardada{.IdProducto = 1, .Cantidad = 1, .Total = 1000},
              LineaGuardada{.IdProducto = 2, .Cantidad = 2, .Total = 234.5, .Baja = true},
              LineaGuardada{.IdProducto = 3, .Cantidad = 0.5, .Total = 234.5}};
  const int id = guardadas.Guardar(v);
  // As the payment leaves it: no ImporteTotal and no completion date; sent
  // and pending flags set, the cash cut done.
  bd::Sentencia u = conexion.Preparar(
      "UPDATE IdsPedidos SET ImporteTotal = NULL, FechaTermino = ' ', Fecha = '2024-03-07 18:05:00', "
      "Enviado = 1, Pendiente = '1', CorteCajaRealizado = ' 1 ', Numero = 555 WHERE ID = :PId");
  u.Enlazar("PId", id).Ejecutar();

  const auto filas = ConsultarVentas(conexion, {QDate(2024, 3, 7), QDate(2024, 3, 7), 1, 1, 1, {}});
  ASSERT_EQ(filas.size(), 1u);
  const VentaListada& f = filas[0];
  EXPECT_TRUE(f.Enviado);
  EXPECT_TRUE(f.Pendiente);
  EXPECT_FALSE(f.ConImporteTotal);
  EXPECT_EQ(CeldasHistorial(f, kNumero, kMoneda),
            (QStringList{"555", "07/03/2024", "1.50", "USD $1,234.50", "B-77", "ABIERTO", QString::number(id),
                         "B77", "1"}));
  EXPECT_EQ(CeldasConsulta(f, -3, kNumero, kMoneda),
            (QStringList{"07/03/2024", "1.50", "USD $1,234.50", "USD $0.00", "B-77", "Ferretería Ñandú",
                         "ABIERTO", QString::number(id), "B77"}));
}

// The stored total, the lines' sum and the balance share one form: a
// column written two ways reads as two different things.
TEST_F(HistorialVentas, CadaImporteDeLaConsultaLlevaUnBlancoTrasLaClave) {
  const int id = Venta("1", 1, 1, 1, En(5, 9, 30, 15));
  const auto filas = ConsultarVentas(conexion, {QDate(2024, 3, 5), QDate(2024, 3, 5), 1, 1, 1, {}});
  ASSERT_EQ(filas.size(), 1u);
  EXPECT_TRUE(filas[0].ConImporteTotal);
  EXPECT_FALSE(filas[0].Enviado);
  const QStringList c = CeldasConsulta(filas[0], 700, kNumero, kMoneda);
  EXPECT_EQ(c.mid(0, 4), (QStringList{"05/03/2024", "1.00", "MXN $10.00", "MXN $700.00"})) << id;
}

TEST_F(HistorialVentas, ElClienteDelFiltroLlevaSuIdAunqueSuNumeroTengaDiagonalYComillas) {
  const int uno = Cliente(QStringLiteral("A/1\"x"), QStringLiteral("Uno"));
  const int otro = Cliente(QStringLiteral("A"), QStringLiteral("Otro"));
  const int ajeno = Cliente(QStringLiteral("Z"), QStringLiteral("Ajeno"));
  Venta("1", 1, 1, 1, En(5, 9, 0, 0), uno);
  Venta("2", 1, 1, 1, En(5, 9, 0, 0), otro);
  Venta("3", 1, 1, 1, En(5, 10, 0, 0), otro);  // listed once
  Venta("4", 1, 1, 2, En(5, 9, 0, 0), ajeno);  // another company's sale

  const auto clientes = ClientesConVentas(conexion, 1);
  ASSERT_EQ(clientes.size(), 2u);
  EXPECT_EQ(clientes[0].Texto, QStringLiteral("A/1\"x/Uno"));
  EXPECT_EQ(clientes[0].IdCliente, uno);
  EXPECT_EQ(clientes[1].IdCliente, otro);
  EXPECT_EQ(Folios({QDate(2024, 3, 5), QDate(2024, 3, 5), 1, {}, {}, clientes[0].IdCliente}),
            QStringList{"1"});
}

}  // namespace

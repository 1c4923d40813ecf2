// What an order keeps beside its lines, written again from its stored
// lines: the tax totals the ticket prints and the total and balance the
// lookups list.

#include <gtest/gtest.h>

#include <optional>

#include "AlmacenVenta.h"
#include "payment/LNPedidosDetalle.h"
#include "payment/ResumenPedido.h"

using namespace zarvo;

namespace {

TImpuestoDetallePedido Iva(double importe) {
  return {QStringLiteral("Trasladado"),
          QStringLiteral("IVA"),
          QStringLiteral("Tasa"),
          0.16,
          importe / 0.16,
          importe};
}
TImpuestoDetallePedido Ieps(double cuota, double importe) {
  return {QStringLiteral("Trasladado"),
          QStringLiteral("IEPS"),
          QStringLiteral("Cuota"),
          cuota,
          importe / cuota,
          importe};
}
TImpuestoDetallePedido IsrRetenido(double importe) {
  return {QStringLiteral("Retenido"),
          QStringLiteral("ISR"),
          QStringLiteral("Tasa"),
          0.10,
          importe / 0.10,
          importe};
}
TImpuestoDetallePedido IvaExento() {
  return {QStringLiteral("Trasladado"), QStringLiteral("IVA"), QStringLiteral("Exento"), 0, 100, 0};
}

using Impuestos = std::optional<AImpuestoDetallePedido>;
Impuestos Con(std::initializer_list<TImpuestoDetallePedido> impuestos) {
  return AImpuestoDetallePedido(impuestos);
}

struct LineaCaso {
  double Total;
  Impuestos DeLinea;  // nullopt: never stored with the line
  bool Baja = false;
};

struct Caso {
  const char* nombre;
  const char* estatus;                 // the order's IdEstatus
  std::optional<double> importeTotal;  // as stored before, with the balance
  bool conPago;                        // a payment was already taken
  QList<LineaCaso> lineas;
  QStringList resumen;      // "caption=amount" in order
  const char* totalYSaldo;  // ImporteTotal|Saldo after
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

class ResumenPedido : public ::testing::TestWithParam<Caso>, public pruebas::AlmacenVenta {};

TEST_P(ResumenPedido, IsWrittenFromTheLinesNotRemoved) {
  const Caso& c = GetParam();
  bd::Sentencia pedido = conexion.Preparar(
      "INSERT INTO IdsPedidos (ID, IdEstatus, IdEmpresa, ImporteTotal, Saldo) VALUES (40, :PEstatus, 1, "
      ":PTotal, "
      ":PTotal)");
  pedido.Enlazar("PEstatus", QString::fromLatin1(c.estatus));
  if (c.importeTotal)
    pedido.Enlazar("PTotal", *c.importeTotal);
  else
    pedido.EnlazarNulo("PTotal");
  pedido.Ejecutar();
  // What the order was stored with before its lines changed.
  conexion.Ejecutar(
      "INSERT INTO IdsImpuestosDetalles (IdPedido, Nombre, Impuesto) VALUES (40, 'IVA 16% $', 5.2)");
  if (c.conPago)
    conexion.Ejecutar(
        "INSERT INTO idsMovtosVentas (IdVenta, TipoMovimiento, Referencia, ImporteMovimiento) VALUES (40, "
        "'A', "
        "'PAGO', 50)");
  for (const LineaCaso& l : c.lineas) {
    TPedidoDetalle d = Linea(1, l.Total);
    d.Impuestos = l.DeLinea;
    const TRespuesta agregada = AgregarPedidoDetalle(conexion, {d}, 40);
    ASSERT_EQ(agregada.IdRespuesta, 0);
    if (l.Baja) {
      ASSERT_EQ(BajaDetalle(conexion, agregada.ValorRespuesta.toInt()).IdRespuesta, 0);
    }
  }

  EscribirResumenPedido(conexion, 40);

  QStringList resumen;
  bd::Sentencia s = conexion.Preparar(
      "SELECT Nombre, Impuesto FROM IdsImpuestosDetalles WHERE IdPedido = 40 ORDER BY IdImpuestoDetalle");
  while (s.Siguiente()) resumen << s.Texto("Nombre") + QLatin1Char('=') + QString::number(s.Real("Impuesto"));
  EXPECT_EQ(resumen, c.resumen);
  EXPECT_EQ(Texto("SELECT COALESCE(ImporteTotal, 'NULL') || '|' || COALESCE(Saldo, 'NULL') FROM IdsPedidos"),
            QString::fromLatin1(c.totalYSaldo));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ResumenPedido,
    ::testing::Values(
        // A held ticket taken up and added to: one tax row of both lines.
        Caso{"LineaAgregada",
             "1",
             std::nullopt,
             false,
             {{37.70, Con({Iva(5.20)})}, {142.68, Con({Iva(19.68)})}},
             {"IVA 16% $=24.88"},
             "180.38|180.38"},
        Caso{"LineaQuitada",
             "1",
             37.7,
             false,
             {{37.70, Con({Iva(5.20)})}, {142.68, Con({Iva(19.68)}), true}},
             {"IVA 16% $=5.2"},
             "37.7|37.7"},
        // Each tax its own row by its key, in the order the keys appear; two
        // quotas of one transferred tax share its row.
        Caso{"VariosImpuestos",
             "1",
             std::nullopt,
             false,
             {{100, Con({Ieps(2.5, 5), IsrRetenido(10), IvaExento()})}, {50, Con({Ieps(3, 6), Iva(8)})}},
             {"IEPS $=11", "ISR Ret. 10% $=10", "IVA $=0", "IVA 16% $=8"},
             "150.0|150.0"},
        Caso{"SinImpuestos", "1", std::nullopt, false, {{9.5, Con({})}}, {}, "9.5|9.5"},
        // A line whose taxes were never stored: the stored totals stay.
        Caso{"ImpuestosDesconocidos",
             "1",
             std::nullopt,
             false,
             {{37.70, std::nullopt}, {142.68, Con({Iva(19.68)})}},
             {"IVA 16% $=5.2"},
             "180.38|180.38"},
        // A paid sale that never kept a total keeps none; one that did, its
        // lines' total, and its balance is its payment's.
        Caso{"PagadaSinTotal",
             "2",
             std::nullopt,
             true,
             {{142.68, Con({Iva(19.68)})}},
             {"IVA 16% $=19.68"},
             "NULL|NULL"},
        Caso{
            "PagadaConTotal", "2", 1, true, {{142.68, Con({Iva(19.68)})}}, {"IVA 16% $=19.68"}, "142.68|1.0"},
        // Open and paid in part: what it still owes stays.
        Caso{"AbiertaConPago",
             "1",
             1,
             true,
             {{142.68, Con({Iva(19.68)})}},
             {"IVA 16% $=19.68"},
             "142.68|1.0"}),
    [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nombre); });

}  // namespace

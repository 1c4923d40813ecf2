/*
 * Checks the promotion rules at three levels: free functions for validity, id lists and package
 * percentages, then EvaluarPromocion on a single line, then a whole sale that scans, edits,
 * deletes and recalculates. One in-memory list of promotions and a fixed clock feed both the
 * direct evaluation and the sale. The direct path returns a new state that the test must pass back
 * in, while the sale holds its own. After the list changes, a test recalculates the sale before it
 * expects existing lines to follow.
 */
#include <gtest/gtest.h>

#include "AyudaVenta.h"
#include "PromocionesMemoria.h"
#include "core/Logs.h"
#include "sale/Promociones.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;
using namespace zarvo::prueba;

namespace {

QDateTime Momento(int dia, const char* hora) {
  return QDateTime(QDate(2026, 3, dia),
                   QTime::fromString(QString::fromLatin1(hora), QStringLiteral("HH:mm:ss")));
}

Promocion Periodo(const char* periodo, const char* inicial, const char* final_) {
  Promocion p;
  p.PeriodoPromocion = QString::fromLatin1(periodo);
  p.FechaInicial = QString::fromLatin1(inicial);
  p.FechaFinal = QString::fromLatin1(final_);
  // Each window starts switched off, so the period alone decides until a test turns a window on.
  for (HorarioPromocion& h : p.Horarios) h.Activo = QStringLiteral("0");
  return p;
}

TEST(PromocionVigencia, PeriodBoundsByDateAndWindowEndsToTheSecond) {
  // The times in these bounds must be ignored: the range starts at 10:00 on the 1st, yet midnight
  // that day already counts, and it ends at 08:00 on the 10th, yet 23:59:59 still does.
  const Promocion rango = Periodo("RANGO FECHAS", "2026-03-01T10:00:00", "2026-03-10T08:00:00");
  // For this period the day of FechaInicial alone decides, so the 6th is out although the final
  // date is the 20th.
  const Promocion especial = Periodo("FECHA ESPECIAL", "2026-03-05T12:00:00", "2026-03-20T00:00:00");
  Promocion ventanas = Periodo("ABIERTO", "", "");
  // The two windows spell the active flag differently, "-1" and "true", and both must switch a
  // window on.
  ventanas.Horarios[0] = {QStringLiteral("-1"), QStringLiteral("08:00:00"), QStringLiteral("10:00:00")};
  ventanas.Horarios[1] = {QStringLiteral("true"), QStringLiteral("16:00:00"), QStringLiteral("18:00:00")};
  const Promocion otra = Periodo("ANUAL", "2026-01-01", "2026-12-31");

  const struct {
    const char* nombre;
    const Promocion& promocion;
    QDateTime ahora;
    bool vigente;
  } casos[] = {
      {"range, first day before its hour", rango, Momento(1, "00:00:00"), true},
      {"range, last day after its hour", rango, Momento(10, "23:59:59"), true},
      {"range, the day after", rango, Momento(11, "00:00:00"), false},
      {"range, the day before", rango, QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59)), false},
      {"special date, its day", especial, Momento(5, "23:59:59"), true},
      {"special date, its final date is ignored", especial, Momento(6, "12:00:00"), false},
      {"window 1 inside", ventanas, Momento(2, "09:30:00"), true},
      {"window 1 start", ventanas, Momento(2, "08:00:00"), true},
      {"before window 1", ventanas, Momento(2, "07:59:59"), false},
      {"between the windows", ventanas, Momento(2, "12:00:00"), false},
      {"window 2 end", ventanas, Momento(2, "18:00:00"), true},
      {"a second after window 2", ventanas, Momento(2, "18:00:01"), false},
      {"no window flag: any time", rango, Momento(3, "03:00:00"), true},
      {"an unknown period", otra, Momento(3, "12:00:00"), false},
  };
  for (const auto& caso : casos)
    EXPECT_EQ(PromocionVigente(caso.promocion, caso.ahora), caso.vigente) << caso.nombre;
}

TEST(PromocionVigencia, AnUnreadableWindowRaises) {
  Promocion p = Periodo("ABIERTO", "", "");
  // The third slot is used while the first two are off, so reading must go on past the earlier
  // ones. The failure reaches the caller as an exception.
  p.Horarios[2] = {QStringLiteral("-1"), QStringLiteral("mañana"), QStringLiteral("18:00")};
  EXPECT_THROW(PromocionVigente(p, Momento(2, "09:00:00")), std::exception);
}

// "12" contains the text "1" and "21" the text "2", so a substring search would wrongly report
// both. An empty list contains nothing, and the space after a comma does not matter.
TEST(PromocionIds, ComparedAsNumbersNotAsText) {
  const struct {
    const char* texto;
    int id;
    bool contiene;
  } casos[] = {{"12", 1, false}, {"12, 1", 1, true}, {"3, 12", 12, true}, {"", 1, false}, {"21", 2, false}};
  for (const auto& caso : casos)
    EXPECT_EQ(ContienePromocion(QString::fromLatin1(caso.texto), caso.id), caso.contiene) << caso.texto;
}

TEST(PromocionPaquete, TheDecidedVectorAndItsLimits) {
  const QList<ImpuestoLinea> ninguno;
  const QList<ImpuestoLinea> noAfecta{Tasa(QStringLiteral("IVA"), 0.16), Cuota(QStringLiteral("IEPS"), 1.0)};
  // 3 for 30.00 at 10.00 with IVA 16 % and a quota of 1.00.
  const std::optional<double> decidido =
      CalcularPorcentajePromocionPrecio(ninguno, noAfecta, 3, 30, 0, 10, 0, 1);
  ASSERT_TRUE(decidido.has_value());
  // The quota takes 3 × 1.00 from the 30.00, leaving 27.00; dividing by 1.16 gives 23.28 before
  // tax. Against the list amount of 30.00 that is 1 − 23.2759 / 30, or 22.41 %.
  EXPECT_NEAR(*decidido, 22.41, 0.005);
  // Without taxes: 3 of 10.00 for 24.00 is 20 %; a base of 50 % halves the amount.
  EXPECT_NEAR(*CalcularPorcentajePromocionPrecio(ninguno, ninguno, 3, 24, 0, 10, 1, 1), 20, 1e-9);
  EXPECT_NEAR(*CalcularPorcentajePromocionPrecio(ninguno, ninguno, 3, 24, 50, 10, 1, 1), 60, 1e-9);
  // No base: 0; a zero rate: no number at all.
  EXPECT_EQ(*CalcularPorcentajePromocionPrecio(ninguno, ninguno, 3, 24, 0, 0, 1, 1), 0);
  // No value is not the same as 0: a caller has to test the optional before it uses the
  // percentage.
  EXPECT_FALSE(CalcularPorcentajePromocionPrecio(ninguno, ninguno, 3, 24, 0, 10, 1, 0).has_value());
}

// A sale in pesos whose promotions are read from memory at a fixed moment.
class PromocionesVenta : public VentaPrueba {
 protected:
  PromocionesMemoria promos;
  PromocionesVenta() {
    venta->EstablecerCatalogoPromociones(&promos);
    // Noon on 2 March 2026 is also the clock in Evaluar. Keep the two equal, or the sale and the
    // direct evaluation will disagree about dates and windows.
    venta->EstablecerReloj([] { return Momento(2, "12:00:00"); });
    catalogo.Agregar(1, QStringLiteral("P1"), QStringLiteral("7501"), 10);
  }
  // Evaluates a line of product 1 alone, against a state.
  EvaluacionPromocion Evaluar(double cantidad, const EstadoPromociones& estado, double enVenta = 0) {
    // This path does not go through venta, so neither its lines nor its state change. The next
    // state comes back in the result, and the caller passes it in again to go on counting.
    ContextoPromociones contexto;
    contexto.promociones = &promos;
    contexto.catalogo = &catalogo;
    contexto.reloj = [] { return Momento(2, "12:00:00"); };
    contexto.IdCliente = 5;
    LineaPromocion linea;
    linea.Producto = catalogo.ProductoPorIdProducto(1);
    linea.Precio = 10;
    linea.Cantidad = cantidad;
    linea.CantidadEnVenta = enVenta;
    return EvaluarPromocion(contexto, linea, estado);
  }
  // Groups of Cantidad1 = 3 in which Cantidad2 = 2 are paid, so each complete group gives one unit
  // free.
  void TresPorDos() {
    Promocion& p = promos.Agregar(7, 2, QStringLiteral("A"));
    p.Cantidad1 = 3;
    p.Cantidad2 = 2;
  }
};

TEST_F(PromocionesVenta, BuyThreePayTwoCountsOverTheSale) {
  TresPorDos();
  EstadoPromociones estado;
  const double esperados[] = {0, 0, 100};
  // Units waiting for a complete group: 1, then 2, and 0 once the third unit closes the group and
  // is itself free, hence the 100 %.
  const double pendientes[] = {1, 2, 0};
  for (int i = 0; i < 3; ++i) {
    const EvaluacionPromocion e = Evaluar(1, estado);
    EXPECT_DOUBLE_EQ(e.Resultado.PorcDescuento, esperados[i]) << i;
    EXPECT_DOUBLE_EQ(e.Estado.CantidadesPromocion.value(QStringLiteral("1")), pendientes[i]) << i;
    // Without carrying the state over, each unit would be the first of its group and the discount
    // would never come.
    estado = e.Estado;
  }
  EXPECT_EQ(estado.IdsPromocionesAplicadas, QList<int>{7});

  const EvaluacionPromocion seis = Evaluar(6, {});
  // Six units make two groups, so 2 of 6 are free. That is 33.333 %, and the expected value is
  // rounded up to 33.34.
  EXPECT_DOUBLE_EQ(seis.Resultado.PorcDescuento, 33.34);
  EXPECT_EQ(seis.Resultado.PromocionesAplicadas, QStringLiteral("7"));
  EXPECT_DOUBLE_EQ(seis.Estado.CantidadesPromocion.value(QStringLiteral("1")), 0);
}

TEST_F(PromocionesVenta, AnAmountPerGroupIsThatAmountOffTheLine) {
  Promocion& p = promos.Agregar(8, 4, QStringLiteral("A"));
  p.Cantidad2 = 2;
  p.MontoPrecio = 1;
  const struct {
    double cantidad;
    double porcentaje;  // 1.00 off per complete pair of 10.00 units
    double pendiente;
  } casos[] = {{1, 0, 1}, {3, 100.0 / 30, 1}, {4, 5, 0}};
  // Quantity 3 has one pair, so 1.00 off 30.00 is 3.33 % with one unit pending; quantity 4 has two
  // pairs, so 2.00 off 40.00 is 5 % with none. This percentage is not rounded to two decimals.
  for (const auto& caso : casos) {
    const EvaluacionPromocion e = Evaluar(caso.cantidad, {});
    EXPECT_NEAR(e.Resultado.PorcDescuento, caso.porcentaje, 1e-9) << caso.cantidad;
    EXPECT_DOUBLE_EQ(e.Estado.CantidadesPromocion.value(QStringLiteral("1")), caso.pendiente)
        << caso.cantidad;
  }
}

TEST_F(PromocionesVenta, IdOneJoinsTwelveAsANumber) {
  // Type 1 sorts before type 5, so 12 is already listed when 1 arrives. A text search for "1"
  // would find it inside "12" and leave the second id out.
  promos.Agregar(12, 1, QStringLiteral("A")).MontoPorcentaje = 5;
  promos.Agregar(1, 5, QStringLiteral("A")).Cantidad1 = 1;
  const EvaluacionPromocion e = Evaluar(1, {});
  EXPECT_EQ(e.Resultado.PromocionesAplicadas, QStringLiteral("12, 1"));
  EXPECT_EQ(e.Estado.IdsPromocionesAplicadas, (QList<int>{12, 1}));
}

TEST_F(PromocionesVenta, TheRulesOfTheCombination) {
  // Accumulative 60 % and 50 %: capped at 100.
  promos.Agregar(1, 1, QStringLiteral("A")).MontoPorcentaje = 60;
  promos.Agregar(2, 1, QStringLiteral("A")).MontoPorcentaje = 50;
  // The percentages are added, 60 + 50 = 110, and then cut; applying one after the other would
  // give 80.
  EXPECT_DOUBLE_EQ(Evaluar(1, {}).Resultado.PorcDescuento, 100);

  // A substitutive quantity promotion below its threshold ends the evaluation.
  Promocion& s = promos.Agregar(3, 2, QStringLiteral("S"));
  // The two accumulative promotions are still stored, but "S" sorts first. One unit is under the
  // threshold of 5, so they are not reached and the result is 0 instead of 100.
  s.Cantidad1 = 5;
  s.Cantidad2 = 4;
  const EvaluacionPromocion e = Evaluar(1, {});
  EXPECT_DOUBLE_EQ(e.Resultado.PorcDescuento, 0);
  EXPECT_TRUE(e.Resultado.PromocionesAplicadas.isEmpty());

  // Out of its window, a promotion is not there at all.
  promos.promociones.clear();
  Promocion& tarde = promos.Agregar(4, 1, QStringLiteral("A"));
  tarde.MontoPorcentaje = 10;
  tarde.Horarios[0] = {QStringLiteral("-1"), QStringLiteral("16:00"), QStringLiteral("18:00")};
  EXPECT_DOUBLE_EQ(Evaluar(1, {}).Resultado.PorcDescuento, 0);
}

TEST_F(PromocionesVenta, TypesWithNoRuleNeitherApplyNorStopOthers) {
  // Type 3 has no rule here, and a type the terminal does not know has none either.
  const struct {
    int tipo;
    const char* descuento;
  } casos[] = {{3, "S"}, {3, "A"}, {7, "S"}, {7, "A"}};
  for (const auto& c : casos) {
    promos.promociones.clear();
    Promocion& p = promos.Agregar(5, c.tipo, QString::fromUtf8(c.descuento));
    // The amounts and quantities are filled in so that a rule reading one by mistake would move
    // the result away from 10. Set them before promotion 9 is added, because that Agregar may move
    // the list and break p.
    p.MontoPrecio = 5;
    p.MontoPorcentaje = 50;
    p.Cantidad1 = 1;
    p.Cantidad2 = 1;
    promos.Agregar(9, 1, QStringLiteral("A")).MontoPorcentaje = 10;
    // With "S" the type without a rule is evaluated first and could end the loop before promotion
    // 9. With "A" the order is reversed, as type 1 sorts lower.
    const EvaluacionPromocion e = Evaluar(1, {});
    EXPECT_DOUBLE_EQ(e.Resultado.PorcDescuento, 10) << c.tipo << c.descuento;
    EXPECT_EQ(e.Resultado.PromocionesAplicadas, QStringLiteral("9")) << c.tipo << c.descuento;
    EXPECT_EQ(e.Estado.IdsPromocionesAplicadas, QList<int>{9}) << c.tipo << c.descuento;
    EXPECT_DOUBLE_EQ(e.PrecioPromocion, 0) << c.tipo << c.descuento;
  }
}

TEST_F(PromocionesVenta, AZeroDivisorEndsTheLoopWithWhatWasComputed) {
  promos.Agregar(1, 1, QStringLiteral("A")).MontoPorcentaje = 10;
  promos.Agregar(2, 2, QStringLiteral("A")).Cantidad1 = 0;  // groups of nothing
  // Sorted last by type, so it is reached only if the loop gets past the group size of 0.
  promos.Agregar(3, 5, QStringLiteral("A")).MontoPorcentaje = 40;
  const EvaluacionPromocion e = Evaluar(1, {});
  EXPECT_DOUBLE_EQ(e.Resultado.PorcDescuento, 10);
  EXPECT_EQ(e.Resultado.PromocionesAplicadas, QStringLiteral("1"));
}

TEST_F(PromocionesVenta, TheSaleGroupsOnlyLinesWithTheSamePromotion) {
  TresPorDos();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Escanear(QStringLiteral("7501")).Aceptado());
  // The second unit joined the first; the third completed the group apart.
  ASSERT_EQ(venta->Detalle().size(), 2);
  EXPECT_DOUBLE_EQ(Linea(0).Cantidad, 2);
  EXPECT_DOUBLE_EQ(Linea(0).PorcentajeLinea(), 0);
  EXPECT_DOUBLE_EQ(Linea(1).PorcentajeLinea(), 100);
  EXPECT_DOUBLE_EQ(Linea(1).Importe, 0);
  EXPECT_EQ(Linea(1).Observaciones, QStringLiteral("Promoción"));
  EXPECT_DOUBLE_EQ(venta->Totales().Total, 20);
  EXPECT_DOUBLE_EQ(venta->CantidadProductoEnVenta(1), 3);
}

TEST_F(PromocionesVenta, ModalOpeningsAndAMergeProbeCommitNothing) {
  TresPorDos();
  ASSERT_TRUE(Escanear(QStringLiteral("7501")).Aceptado());
  const EstadoPromociones antes = venta->Promociones();
  // Each opening evaluates the line again with one unit pending. If an opening kept its result,
  // that count would move and the third unit would no longer be the free one.
  for (int i = 0; i < 2; ++i) {
    const PromocionesLinea lista = venta->PromocionesDeLinea(0);
    ASSERT_EQ(lista.Promociones.size(), 1);
    EXPECT_EQ(lista.Promociones[0].TipoDescuento, QStringLiteral("Acumulativa"));
  }
  EXPECT_EQ(venta->Promociones(), antes);
  EXPECT_TRUE(Linea(0).Observaciones.isEmpty());
  // The merge probe of the second unit, then the third unit on a line of its own.
  ASSERT_EQ(Escanear(QStringLiteral("7501")).estado, ResultadoVenta::Estado::Agrupado);
  // Trying the second unit against the first line must not count it twice, or the group would
  // close at the wrong unit. The third is free, so it cannot share a line with paid units.
  ASSERT_EQ(Escanear(QStringLiteral("7501")).estado, ResultadoVenta::Estado::Agregado);
  EXPECT_DOUBLE_EQ(Linea(0).PorcentajeLinea(), 0);
  EXPECT_DOUBLE_EQ(Linea(1).PorcentajeLinea(), 100);
}

TEST_F(PromocionesVenta, TheModalsMessages) {
  EXPECT_EQ(venta->PromocionesDeLinea(-1).Mensaje, QStringLiteral("Seleccione un detalle de la venta"));
  ASSERT_TRUE(Escanear(QStringLiteral("7501")).Aceptado());
  EXPECT_EQ(venta->PromocionesDeLinea(0).Mensaje,
            QStringLiteral("El producto seleccionado no cuenta con promociones"));
  Promocion& p = promos.Agregar(3, 1, QStringLiteral("S"));
  p.PeriodoPromocion = QStringLiteral("FECHA ESPECIAL");
  p.FechaInicial = QStringLiteral("2026-03-03");
  EXPECT_EQ(venta->PromocionesDeLinea(0).Mensaje,
            QStringLiteral("El producto seleccionado no cuenta con promociones activas"));
  p.FechaInicial = QStringLiteral("2026-03-02");
  p.MontoPorcentaje = 10;
  const PromocionesLinea lista = venta->PromocionesDeLinea(0);
  ASSERT_EQ(lista.Promociones.size(), 1);
  EXPECT_EQ(lista.Promociones[0].TipoDescuento, QStringLiteral("Sustitutiva"));
  // The line was scanned before this promotion existed and has not been recalculated, so the list
  // is evaluated when opened, not read from the line.
  EXPECT_TRUE(lista.Promociones[0].Aplicada);
}

TEST_F(PromocionesVenta, VolumePriceFollowsTheTicketAndRevertsAfterADelete) {
  TProducto& p = catalogo.productos.first();
  p.Precio2 = 8;
  p.Precio3 = 0.5;
  Promocion& volumen = promos.Agregar(5, 5, QStringLiteral("A"));
  // For type 5, Cantidad1 is the quantity from which the price applies and Cantidad2 the number of
  // the price list, so this gives Precio2 = 8 from the third unit on.
  volumen.Cantidad1 = 3;
  volumen.Cantidad2 = 2;
  ASSERT_TRUE(Escanear(QStringLiteral("2*7501")).Aceptado());
  // The ticket now holds 2 + 1 = 3 units, but only the new line gets the lower price, so the two
  // prices need two lines.
  ASSERT_EQ(Escanear(QStringLiteral("7501")).estado, ResultadoVenta::Estado::Agregado);
  EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitario, 10);
  EXPECT_DOUBLE_EQ(Linea(1).PrecioUnitario, 8);
  EXPECT_EQ(Linea(1).PromocionesAplicadas, QStringLiteral("5"));
  EXPECT_EQ(venta->Promociones().IdsPromocionesAplicadas, QList<int>{5});

  // One unit is left, below the threshold of 3, so deleting must evaluate the remaining line again
  // and also drop id 5 from the state.
  ASSERT_EQ(venta->EliminarLinea(0).estado, ResultadoVenta::Estado::Eliminado);
  ASSERT_EQ(venta->Detalle().size(), 1);
  EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitario, 10);
  EXPECT_TRUE(Linea(0).PromocionesAplicadas.isEmpty());
  EXPECT_TRUE(venta->Promociones().IdsPromocionesAplicadas.isEmpty());
}

TEST_F(PromocionesVenta, AVolumeListWithoutTodaysRateIsSkipped) {
  catalogo.productos.first().Precio3 = 0.5;
  Promocion& volumen = promos.Agregar(5, 5, QStringLiteral("A"));
  volumen.Cantidad1 = 1;
  volumen.Cantidad2 = 3;  // list 3 is in dollars
  ASSERT_TRUE(Escanear(QStringLiteral("7501")).Aceptado());
  EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitario, 10);
  EXPECT_TRUE(Linea(0).PromocionesAplicadas.isEmpty());

  // 0.5 dollars at 17.5 is 8.75 pesos. The line takes that price through the recalculation that
  // follows.
  tipos.hoy.insert(QStringLiteral("USD"), 17.5);
  ASSERT_TRUE(venta->RecalcularPromocionesDetalleVenta().Aceptado());
  EXPECT_DOUBLE_EQ(Linea(0).PrecioUnitario, 8.75);
  EXPECT_EQ(Linea(0).PromocionesAplicadas, QStringLiteral("5"));
}

TEST_F(PromocionesVenta, ASkippedVolumePriceNeitherStopsOthersNorStaysInItsListsCurrency) {
  // Substitutive, from a dollar list without today's rate: left out, so the
  // accumulative 10 % after it still applies.
  Promocion& volumen = promos.Agregar(5, 5, QStringLiteral("S"));
  volumen.Cantidad1 = 1;
  volumen.Cantidad2 = 3;
  promos.Agregar(8, 1, QStringLiteral("A")).MontoPorcentaje = 10;
  ContextoPromociones contexto;
  contexto.promociones = &promos;
  contexto.catalogo = &catalogo;
  contexto.reloj = [] { return Momento(2, "12:00:00"); };
  contexto.IdCliente = 5;
  // An empty result means that the list has no rate today; 1.0 is the rate of a list in pesos.
  contexto.TipoCambioLista = [](int lista) -> std::optional<double> {
    if (lista == 3) return std::nullopt;
    return 1.0;
  };
  LineaPromocion linea;
  linea.Producto = catalogo.ProductoPorIdProducto(1);
  linea.Precio = 10;
  linea.Cantidad = 1;
  const EvaluacionPromocion sinTipo = EvaluarPromocion(contexto, linea, {});
  EXPECT_DOUBLE_EQ(sinTipo.Resultado.PorcDescuento, 10);
  EXPECT_EQ(sinTipo.Resultado.PromocionesAplicadas, QStringLiteral("8"));

  // List 1 (pesos) on a sale in dollars at 20: its price in dollars.
  promos.promociones.clear();
  Promocion& lista1 = promos.Agregar(6, 5, QStringLiteral("A"));
  lista1.Cantidad1 = 1;
  lista1.Cantidad2 = 1;
  // The list price of 10 pesos, at a list rate of 1.0 and divided by 20, gives 0.5. Without the
  // division the sale would charge 10 dollars.
  contexto.TipoCambioVenta = 20;
  EXPECT_DOUBLE_EQ(EvaluarPromocion(contexto, linea, {}).PrecioPromocion, 0.5);
}

TEST_F(PromocionesVenta, ThreeForAnAmountWithTaxesCostTheAmount) {
  TProducto& p = catalogo.Agregar(6, QStringLiteral("P6"), QStringLiteral("7506"), 10);
  p.CantidadFiscal = 1;
  catalogo.Impuesto(6, kNoAfectaSubTotal, Tasa(QStringLiteral("IVA"), 0.16));
  catalogo.Impuesto(6, kNoAfectaSubTotal, Cuota(QStringLiteral("IEPS"), 1.0));
  Promocion& paquete = promos.Agregar(9, 6, QStringLiteral("A"));
  paquete.Cantidad1 = 3;
  paquete.MontoPrecio = 30;
  ASSERT_TRUE(Escanear(QStringLiteral("3*7506")).Aceptado());
  EXPECT_NEAR(Linea(0).PorcentajeLinea(), 22.41, 0.005);
  // With 22.41 % off, 30.00 becomes 23.28 before tax; the 16 % brings it to 27.00 and the quota of
  // 3 × 1.00 back to 30.
  EXPECT_DOUBLE_EQ(Linea(0).Importe, 30);
  EXPECT_EQ(Linea(0).PromocionesAplicadas, QStringLiteral("9"));
  // Four units get a discount, yet the promotion is not listed.
  ASSERT_TRUE(Escanear(QStringLiteral("4*7506")).Aceptado());
  // An empty PromocionesAplicadas is therefore no proof that a line has no discount from a
  // promotion.
  EXPECT_GT(Linea(1).PorcentajeLinea(), 0);
  EXPECT_TRUE(Linea(1).PromocionesAplicadas.isEmpty());
}

TEST_F(PromocionesVenta, TheCashiersRemarkKeepsItsWordsAndTheTerminalsMarkComesAndGoes) {
  const QString escrito = QStringLiteral("Promoción de temporada, sin bolsa");
  const struct {
    const char* nombre;
    QString observaciones;
  } casos[] = {{"typed", escrito}, {"none", QString()}, {"the mark's own word", QStringLiteral("Promoción")}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    promos.promociones.clear();
    venta->NuevaVenta();
    venta->EstablecerCliente({5, QStringLiteral("C5"), QStringLiteral("Cliente"), 1});
    promos.Agregar(4, 1, QStringLiteral("A")).MontoPorcentaje = 10;
    EntradaManual entrada;
    entrada.TextoProducto = QStringLiteral("P1");
    entrada.Producto = catalogo.ProductoPorIdProducto(1);
    entrada.Cantidad = QStringLiteral("1");
    entrada.Precio = QStringLiteral("10");
    entrada.Observaciones = caso.observaciones;
    ASSERT_TRUE(venta->AgregarManual(entrada).Aceptado());
    // The mark stands alone on an empty remark and otherwise follows a comma. In the third case
    // the result is "Promoción, Promoción", because the typed word does not count as the mark.
    const QString marcada = caso.observaciones.isEmpty() ? QStringLiteral("Promoción")
                                                         : caso.observaciones + QStringLiteral(", Promoción");
    EXPECT_EQ(Linea(0).Observaciones, marcada);
    // Recalculated while the promotion holds: one mark, the words as typed.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(venta->RecalcularPromocionesDetalleVenta().Aceptado());
    EXPECT_EQ(Linea(0).Observaciones, marcada);
    EXPECT_EQ(Linea(0).ComoPedidoDetalle().Observaciones, marcada);
    // Its promotion gone, the line loses the mark and nothing else.
    promos.promociones.clear();
    ASSERT_TRUE(venta->RecalcularPromocionesDetalleVenta().Aceptado());
    // In the third case one "Promoción" remains, the cashier's, so a single mark is removed and
    // not every match.
    EXPECT_EQ(Linea(0).Observaciones, caso.observaciones);
  }
}

// A row that says whose the trailing mark is is believed; one that does not
// (stored before, or sent by the back office) takes it for the terminal's.
TEST_F(PromocionesVenta, AStoredRemarkReadsAsShownAndOnlyItsTrailingMarkIsTheTerminals) {
  const struct {
    const char* guardado;
    std::optional<bool> dice;
    const char* capturado;
    bool marca;
  } casos[] = {
      {"sin bolsa, Promoción", std::nullopt, "sin bolsa", true},
      {"Promoción", std::nullopt, "", true},
      {"Promoción de temporada", std::nullopt, "Promoción de temporada", false},
      {"", std::nullopt, "", false},
      {"sin bolsa, Promoción", false, "sin bolsa, Promoción", false},
      {"Promoción", false, "Promoción", false},
      {"sin bolsa, Promoción, Promoción", true, "sin bolsa, Promoción", true},
      {"Promoción de temporada", true, "Promoción de temporada", false},
  };
  for (const auto& caso : casos) {
    TPedidoDetalle d;
    d.MarcaPromocion = caso.dice;
    d.Observaciones = QString::fromUtf8(caso.guardado);
    const LineaVenta l = LineaVenta::DePedidoDetalle(d, QString(), QString());
    EXPECT_EQ(l.Observaciones, d.Observaciones) << caso.guardado;
    // A mark needs a text that ends with it and a row that does not deny it. The last case says
    // true, but its text ends in "temporada", so no mark is found.
    EXPECT_EQ(l.MarcaPromocion, caso.marca) << caso.guardado;
    EXPECT_EQ(l.ObservacionesCapturadas(), QString::fromUtf8(caso.capturado)) << caso.guardado;
  }
}

// The cashier's own ", Promoción" is not the terminal's mark: held and taken
// up, the words stay, and only the mark comes and goes after them.
TEST_F(PromocionesVenta, ARemarkTypedWithThePromotionWordSurvivesHoldAndTakeUp) {
  const QString escrito = QStringLiteral("sin bolsa, Promoción");
  for (const bool conPromocion : {false, true}) {
    SCOPED_TRACE(conPromocion ? "with a promotion" : "without a promotion");
    promos.promociones.clear();
    venta->NuevaVenta();
    venta->EstablecerCliente({5, QStringLiteral("C5"), QStringLiteral("Cliente"), 1});
    if (conPromocion) promos.Agregar(4, 1, QStringLiteral("A")).MontoPorcentaje = 10;
    EntradaManual entrada;
    entrada.TextoProducto = QStringLiteral("P1");
    entrada.Producto = catalogo.ProductoPorIdProducto(1);
    entrada.Cantidad = QStringLiteral("1");
    entrada.Precio = QStringLiteral("10");
    entrada.Observaciones = escrito;
    ASSERT_TRUE(venta->AgregarManual(entrada).Aceptado());
    const QString mostrada = conPromocion ? escrito + QStringLiteral(", Promoción") : escrito;
    EXPECT_EQ(Linea(0).Observaciones, mostrada);

    TPedidoDetalle guardada = venta->DetallePedido().at(0);
    EXPECT_EQ(guardada.Observaciones, mostrada) << "stored and sent as shown";
    guardada.IdDetalleLocal = 1;
    // Rebuilding the line from its row is the take-up. The row has to say whose the ending is: a
    // silent one would be read as marked, and the next recalculation would strip the cashier's own
    // word.
    venta->MostrarVentaGuardada({LineaVenta::DePedidoDetalle(guardada, QStringLiteral("P1"), QString())},
                                kEstatusAbierto);
    ASSERT_TRUE(venta->RetomarPreciosDeLista().Aceptado());
    ASSERT_TRUE(venta->RecalcularPromocionesDetalleVenta().Aceptado());
    EXPECT_EQ(Linea(0).Observaciones, mostrada);
    promos.promociones.clear();
    ASSERT_TRUE(venta->RecalcularPromocionesDetalleVenta().Aceptado());
    EXPECT_EQ(Linea(0).Observaciones, escrito);
  }
}

TEST_F(PromocionesVenta, APromotionThatCannotBeReadIsLoggedAndAppliesNothing) {
  // It has to exist before the evaluation, so that the error is logged in this folder, where it is
  // read below.
  pruebas::CarpetaProgramaTemporal carpeta;
  Promocion& mala = promos.Agregar(3, 1, QStringLiteral("A"));
  mala.MontoPorcentaje = 10;
  mala.Horarios[0] = {QStringLiteral("-1"), QStringLiteral("mañana"), QStringLiteral("18:00")};
  // PromocionVigente throws on such a window, but the evaluation does not: it logs the error and
  // gives no discount.
  EXPECT_DOUBLE_EQ(Evaluar(1, {}).Resultado.PorcDescuento, 0);
  EXPECT_TRUE(carpeta.Leer(QLatin1String(kLogExcepciones))
                  .contains(QStringLiteral("Error al evaluar la promoción 3 del producto 1: ")))
      << carpeta.Leer(QLatin1String(kLogExcepciones)).toStdString();
}

TEST_F(PromocionesVenta, ACashiersDiscountSurvivesRecalculationsAndAPromotionWinsWhileItApplies) {
  catalogo.productos.first().DescuentoProducto = 10;
  catalogo.Agregar(2, QStringLiteral("P2"), QStringLiteral("7502"), 20).DescuentoProducto = 10;
  ASSERT_TRUE(Escanear(QStringLiteral("7501")).Aceptado());
  ASSERT_TRUE(Escanear(QStringLiteral("7502")).Aceptado());
  ASSERT_TRUE(venta->EditarDescuento(0, QStringLiteral("5"), Gerente()).Aceptado());
  catalogo.productos[0].DescuentoProducto = 12;
  catalogo.productos[1].DescuentoProducto = 12;
  ASSERT_TRUE(venta->RecalcularPromocionesDetalleVenta().Aceptado());
  EXPECT_DOUBLE_EQ(Linea(0).PorcentajeLinea(), 5);   // typed by the cashier
  EXPECT_DOUBLE_EQ(Linea(1).PorcentajeLinea(), 12);  // the product's, rewritten

  Promocion& quince = promos.Agregar(4, 1, QStringLiteral("A"));
  quince.MontoPorcentaje = 15;
  promos.productos[4] = {1};
  // Both steps are needed: with "-1" left in place the promotion would reach product 2 as well,
  // whatever the set in productos says.
  quince.AplicaTodosProductos = QStringLiteral("0");
  ASSERT_TRUE(venta->RecalcularPromocionesDetalleVenta().Aceptado());
  EXPECT_DOUBLE_EQ(Linea(0).PorcentajeLinea(), 15);
  EXPECT_DOUBLE_EQ(Linea(0).ImporteDescuento, 1.5);
  promos.promociones.clear();
  ASSERT_TRUE(venta->RecalcularPromocionesDetalleVenta().Aceptado());
  // The typed 5 % has to be remembered while the promotion hides it, or the line would fall back
  // to the product's 12.
  EXPECT_DOUBLE_EQ(Linea(0).PorcentajeLinea(), 5);
}

}  // namespace

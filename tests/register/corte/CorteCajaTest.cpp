#include <gtest/gtest.h>

#include <QStringList>

#include "register/corte/LNCortesCaja.h"
#include "register/corte/TiendaCorte.h"

namespace zarvo::pruebas {
namespace {

using Estado = ResultadoCorte::Estado;

TEST(CifrasCorte, LaTiendaDelDiaDaLasCifrasDelCorte) {
  TiendaCorte t;
  const VentanaCorte v = TomarVentanaCorte(t.conexion, TiendaCorte::Caja(), TiendaCorte::Hora(12));
  EXPECT_EQ(v.Desde, TiendaCorte::Hora(8));
  EXPECT_EQ(v.IdTurno, 3);
  QStringList ventas;
  for (const VentaCorte& x : v.Ventas)
    ventas << x.NumeroOrden + QLatin1Char(':') + QString::number(x.IdEstatus);
  // The held sale F is in although dated before the previous cut; E (open)
  // and G (another register) are not.
  EXPECT_EQ(ventas.join(QLatin1Char(' ')).toStdString(), "A:2 B:2 C:2 D:3 F:2");

  const CifrasCorte c = CalcularCifrasCorte(t.conexion, TiendaCorte::Caja(), v, 1000);
  EXPECT_EQ(c.NumeroVentas, 4);
  EXPECT_EQ(c.VentasCanceladas, 1);
  EXPECT_DOUBLE_EQ(c.ImporteVentas, 1065);
  EXPECT_DOUBLE_EQ(c.ImporteCancelado, 80);
  EXPECT_DOUBLE_EQ(c.Cambio, 50);
  EXPECT_DOUBLE_EQ(c.CreditoPendiente, 0);
  // 550 (600 less 50 change) + 175 (10 USD paying the whole charge) + 40.
  EXPECT_DOUBLE_EQ(c.EfectivoVentas, 765);
  EXPECT_DOUBLE_EQ(c.Depositos, 2000);
  EXPECT_DOUBLE_EQ(c.Retiros, 1750);
  EXPECT_EQ(c.CantidadSkims, 2);
  EXPECT_DOUBLE_EQ(c.EfectivoFinal, 1015);
  EXPECT_DOUBLE_EQ(c.Faltante(), 15);
}

TEST(CifrasCorte, ElPagoDeCreditoEnParteDejaLoPendiente) {
  struct Caso {
    const char* nombre;
    QString contiene;
    double pago;
    double tipo;
    double pendiente;
  };
  const Caso casos[] = {
      {"sin pago al momento", QString(), 100, 1, 400},
      {"parte en pesos", QStringLiteral("SI"), 100, 1, 300},
      {"parte en dolares", QStringLiteral("SI"), 10, 17.5, 225},
      {"el cargo entero en dolares", QStringLiteral("SI"), 400 / 17.5, 17.5, 0},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    TiendaCorte t;
    VentasGuardadas g(t.conexion);
    PagoGuardado pago = TiendaCorte::Efectivo(RedondearConMascara(caso.pago, QStringLiteral("0.00")));
    pago.ValorTipoCambio = caso.tipo;
    VentaGuardada credito = TiendaCorte::Venta("K", 11, 400, {pago}, 4);
    credito.TipoPagoCreCon = 1;
    credito.ContienePagoVentaCredito = caso.contiene;
    g.Guardar(credito);
    const VentanaCorte v = TomarVentanaCorte(t.conexion, TiendaCorte::Caja(), TiendaCorte::Hora(12));
    EXPECT_NEAR(CalcularCifrasCorte(t.conexion, TiendaCorte::Caja(), v, 0).CreditoPendiente, caso.pendiente,
                0.005);
  }
}

TEST(PantallaCorte, FiguraConYSinFiltroDePagadas) {
  TiendaCorte t;
  for (bool filtro : {false, true}) {
    SCOPED_TRACE(filtro);
    const PantallaCorte p =
        CargarPantallaCorte(t.conexion, TiendaCorte::Caja(), TiendaCorte::Hora(12), filtro);
    EXPECT_EQ(p.CantidadVentas, 4);
    EXPECT_DOUBLE_EQ(p.VentasTotales, 600 + 10 + 300 + 40 - 50);
    EXPECT_DOUBLE_EQ(p.TotalCambio, 50);
    EXPECT_DOUBLE_EQ(p.TotalVentasCredito, 0);
    // Every payment of the uncut sales (the open sale's and the cancelled
    // one's too) less the reversal.
    EXPECT_DOUBLE_EQ(p.ImportePagado, 750 - 80 + 300);
    EXPECT_DOUBLE_EQ(p.TotalDepositos, 2000);
    EXPECT_DOUBLE_EQ(p.TotalRetiros, 100);
    QStringList filas;
    for (const FilaCorte& f : p.Filas)
      filas << f.Descripcion + QLatin1Char('=') + f.Importe +
                   (f.CantidadBauchers ? QLatin1Char('#') + QString::number(*f.CantidadBauchers) : QString());
    // With the filter the open sale's payment drops while the reversal of the
    // cancelled sale is still subtracted; the vouchers count the warehouse's
    // card payments of every register.
    const char* esperado = filtro ? "Depósito/Banco=$2,000.00|Retiro a banco=$100.00|Efectivo=$570.00|"
                                    "Tarjeta de crédito=$300.00#2"
                                  : "Depósito/Banco=$2,000.00|Retiro a banco=$100.00|Efectivo=$670.00|"
                                    "Tarjeta de crédito=$300.00#2";
    EXPECT_EQ(filas.join(QLatin1Char('|')).toStdString(), esperado);
  }
}

}  // namespace
}  // namespace zarvo::pruebas

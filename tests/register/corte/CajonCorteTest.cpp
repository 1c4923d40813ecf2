#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "payment/LNMovtos.h"
#include "register/corte/LNCortesCaja.h"
#include "register/corte/TiendaCorte.h"

namespace zarvo::pruebas {
namespace {

// A quick sale of pesos paid in dollars at the day's rate, with its change
// in pesos as the payment panel gives it; dolares 0: paid in pesos exactly.
struct Cobro {
  double total;
  double dolares;
};

// A day on register 7: a float of 500 pesos, then the sales. The cashier
// counts the pesos and the dollars in the drawer and types pesos + dollars
// × rate to the cent, as the cut's currency lines show them.
struct Dia {
  explicit Dia(double tipo) : tipo(tipo), t(TiendaCorte::Dia::Vacio) {
    t.conexion.Ejecutar(
        "INSERT INTO IdsTurnos (IdTurno, IdTurnoServidor, IdVendedor, FechaHoraAperturaCaja, IdCorteCaja, "
        "IdCaja, IdCorteCajaServidor) VALUES (3, 0, 4, '14/12/2026 08:05:00', 0, 7, 0)");
    t.conexion.Ejecutar(
        "INSERT INTO IdsSkims (IdTurno, IdTipoSkim, IdCaja, Fecha, Importe, IdConceptoSkim, IdEmpresa, "
        "ClaveMoneda, ValorTipoCambio) VALUES (3, 2, 7, '14/12/2026 08:05:00', 500, 1, 1, 'MXN', 1)");
  }

  void Vender(const Cobro& c) {
    const MascaraLeida numero(TiendaCorte::Caja().Formatos.FormatoNumero);
    PagoGuardado pago = TiendaCorte::Efectivo(c.total);
    if (c.dolares > 0) {
      pago.Importe = c.dolares;
      pago.ClaveMoneda = QStringLiteral("USD");
      pago.ValorTipoCambio = tipo;
      pago.MonedaExtranjera = QStringLiteral("Dolar");
      pago.Cambio = CambioEfectivo(ValorEnMonedaBase(c.dolares, tipo, numero) - c.total, numero);
      dolares += c.dolares;
    } else {
      pesos += c.total;
    }
    pesos -= pago.Cambio;
    VentasGuardadas(t.conexion)
        .Guardar(TiendaCorte::Venta(QStringLiteral("V%1").arg(++ventas).toLatin1().constData(), 10, c.total,
                                    {pago}, 4));
  }

  QString Conteo() const {
    const double contado = std::round((pesos + dolares * tipo) * 100) / 100;
    return QString::number(contado, 'f', 2);
  }

  double tipo;
  TiendaCorte t;
  double pesos = 500, dolares = 0;
  int ventas = 0;
};

QString Linea(const QStringList& ticket, const QString& inicio) {
  for (const QString& l : ticket)
    if (l.startsWith(inicio)) return l.trimmed();
  return QStringLiteral("(sin línea «%1»)").arg(inicio);
}

// The drawer of the example: 37.70 paid with 2.19 USD, 75.40 with 4.38 USD.
TEST(CajonCorte, ElConteoExactoDelCajonNoFaltaNiSobra) {
  const struct {
    const char* nombre;
    double tipo;
    std::vector<Cobro> cobros;
    const char* pesos;
    const char* dolares;
    const char* entregar;
    const char* redondeo;  // nullptr: no line
  } casos[] = {
      {"a 17.25", 17.25, {{37.70, 2.19}, {75.40, 4.38}}, "$499.76MXN", "$6.57USD", "$ 613.09", "-$ 0.01"},
      {"a 17.2534", 17.2534, {{37.70, 2.19}, {75.40, 4.37}}, "$499.92MXN", "$6.56USD", "$ 613.10", nullptr},
      {"a 17.2534 con redondeo",
       17.2534,
       {{37.71, 2.19}, {37.71, 2.19}, {37.71, 2.19}},
       "$499.79MXN",
       "$6.57USD",
       "$ 613.14",
       "$ 0.01"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Dia dia(c.tipo);
    for (const Cobro& cobro : c.cobros) dia.Vender(cobro);
    // The screen names the same rounding before the cut is taken.
    const double redondeo =
        c.redondeo ? QString::fromLatin1(c.redondeo).remove(QStringLiteral("$ ")).toDouble() : 0;
    EXPECT_DOUBLE_EQ(CargarPantallaCorte(dia.t.conexion, TiendaCorte::Caja(), TiendaCorte::Hora(12), false)
                         .RedondeoTipoCambio,
                     redondeo);
    const ResultadoCorte r =
        AceptarCorte(dia.t.conexion, TiendaCorte::Caja(), dia.Conteo(), TiendaCorte::Hora(12));
    ASSERT_EQ(r.Resultado, ResultadoCorte::Estado::Realizado) << r.Mensaje.toStdString();
    const QString texto = r.Ticket.join(u'\n');
    // What the cashier counted is what the cut lists per currency.
    EXPECT_TRUE(texto.contains(QString::fromLatin1(c.pesos))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromLatin1(c.dolares))) << texto.toStdString();
    EXPECT_EQ(Linea(r.Ticket, QStringLiteral("Total a Entregar: ")),
              QStringLiteral("Total a Entregar: ") + QString::fromLatin1(c.entregar));
    EXPECT_EQ(Linea(r.Ticket, QStringLiteral("Faltante: ")), QStringLiteral("Faltante: $ 0.00"));
    EXPECT_EQ(Linea(r.Ticket, QStringLiteral("Redondeo tipo de cambio: ")),
              c.redondeo ? QStringLiteral("Redondeo tipo de cambio: ") + QString::fromLatin1(c.redondeo)
                         : QStringLiteral("(sin línea «Redondeo tipo de cambio: »)"));
    EXPECT_EQ(dia.t.Texto("SELECT printf('%.2f|%.2f|%.2f', EfectivoFinal, EfectivoEntregado, Faltante) FROM "
                          "IdsCortesEncabezado"),
              QStringLiteral("%1|%1|0.00").arg(dia.Conteo()));
  }
}

// Days of 5, 10 and 20 dollar payments at rates of two, four and six
// decimals, each paid with the dollars proposed or whole dollars: an exact
// count is never short nor over.
TEST(CajonCorte, NingunDiaContadoExactoFaltaNiSobra) {
  std::uint32_t semilla = 95;
  const auto azar = [&semilla](std::uint32_t n) {
    semilla = semilla * 1664525u + 1013904223u;
    return (semilla >> 8) % n;
  };
  const MascaraLeida numero(TiendaCorte::Caja().Formatos.FormatoNumero);
  for (double tipo : {17.25, 17.2534, 17.253412})
    for (int pagos : {5, 10, 20})
      for (int d = 0; d < 3; ++d) {
        SCOPED_TRACE(
            QStringLiteral("%1, %2 pagos, día %3").arg(tipo, 0, 'g', 10).arg(pagos).arg(d).toStdString());
        Dia dia(tipo);
        for (int i = 0; i < pagos; ++i) {
          const double total = (1000 + azar(40000)) / 100.0;
          const double propuestos = ImporteQueCubre(total, tipo, numero);
          const std::uint32_t forma = azar(4);
          dia.Vender({total, forma == 0 ? 0 : forma == 1 ? std::ceil(propuestos) : propuestos});
        }
        const ResultadoCorte r =
            AceptarCorte(dia.t.conexion, TiendaCorte::Caja(), dia.Conteo(), TiendaCorte::Hora(12));
        ASSERT_EQ(r.Resultado, ResultadoCorte::Estado::Realizado) << r.Mensaje.toStdString();
        EXPECT_EQ(Linea(r.Ticket, QStringLiteral("Faltante: ")), QStringLiteral("Faltante: $ 0.00"));
        EXPECT_EQ(dia.t.Texto("SELECT printf('%.2f', Faltante) FROM IdsCortesEncabezado"),
                  QStringLiteral("0.00"));
      }
}

// A withdrawal of 100 USD and two deposits of 1.01 USD at 17.2534: the
// screen's totals and rows are the ticket's "Depósitos" and "Retiros", each
// concept, currency and rate valued once, not the skims' amounts in their
// currencies.
TEST(CajonCorte, LaPantallaSumaDepositosYRetirosComoElTicket) {
  Dia dia(17.2534);
  dia.t.conexion.Ejecutar(
      "INSERT INTO IdsSkims (IdTurno, IdTipoSkim, IdCaja, Fecha, Importe, IdConceptoSkim, IdEmpresa, "
      "ClaveMoneda, ValorTipoCambio) VALUES (3, 2, 7, '14/12/2026 09:00:00', 1.01, 1, 1, 'USD', 17.2534), "
      "(3, 2, 7, '14/12/2026 09:30:00', 1.01, 1, 1, 'USD', 17.2534), "
      "(3, 1, 7, '14/12/2026 10:00:00', 100, 2, 1, 'USD', 17.2534)");
  const CajaCorte caja = TiendaCorte::Caja();
  const FormatosCorte f(caja.Formatos);
  const PantallaCorte p = CargarPantallaCorte(dia.t.conexion, caja, TiendaCorte::Hora(12), false);
  const ResultadoCorte r = AceptarCorte(dia.t.conexion, caja, QStringLiteral("0"), TiendaCorte::Hora(12));
  ASSERT_EQ(r.Resultado, ResultadoCorte::Estado::Realizado) << r.Mensaje.toStdString();
  EXPECT_EQ(Linea(r.Ticket, QStringLiteral("Depósitos: ")), QStringLiteral("Depósitos: $ 534.85"));
  EXPECT_EQ(Linea(r.Ticket, QStringLiteral("Retiros: ")), QStringLiteral("Retiros: $ 1,725.34"));
  EXPECT_EQ(QStringLiteral("Depósitos: ") + f.Moneda(p.TotalDepositos),
            Linea(r.Ticket, QStringLiteral("Depósitos: ")));
  // The grid's rows by concept, by the same rule.
  ASSERT_GE(p.Filas.size(), 2);
  EXPECT_EQ(p.Filas[0].Descripcion + p.Filas[0].Importe, QStringLiteral("Depósito/Banco$534.85"));
  EXPECT_EQ(p.Filas[1].Descripcion + p.Filas[1].Importe, QStringLiteral("Retiro a banco$1,725.34"));
  EXPECT_EQ(QStringLiteral("Retiros: ") + f.Moneda(p.TotalRetiros),
            Linea(r.Ticket, QStringLiteral("Retiros: ")));
}

// What a cashier types from "== TOTAL A ENTREGAR ==": each line's amount,
// times the rate printed under it (none: the base currency). A foreign line
// without its rate cannot be counted.
double ConteoDeLineas(const QStringList& ticket, const QString& monedaBase) {
  const QRegularExpression monto(QStringLiteral("(-?)\\$([0-9,]+\\.[0-9]{2})([A-Z]{3})$"));
  const qsizetype inicio = ticket.indexOf(QRegularExpression(QStringLiteral(".*== TOTAL A ENTREGAR ==.*")));
  if (inicio < 0) {
    ADD_FAILURE() << "sin bloque TOTAL A ENTREGAR";
    return 0;
  }
  double conteo = 0;
  for (qsizetype i = inicio + 1; i < ticket.size() && !ticket[i].startsWith(u'-'); ++i) {
    const QRegularExpressionMatch m = monto.match(ticket[i].trimmed());
    if (!m.hasMatch()) continue;
    double importe = QString(m.captured(2)).remove(u',').toDouble();
    if (!m.captured(1).isEmpty()) importe = -importe;
    double tasa = 1;
    const QString siguiente = i + 1 < ticket.size() ? ticket[i + 1].trimmed() : QString();
    if (siguiente.startsWith(QStringLiteral("Valor Tipo Cambio: ")))
      tasa = siguiente.mid(19).toDouble();
    else if (m.captured(3) != monedaBase)
      ADD_FAILURE() << "línea sin su tipo de cambio: " << ticket[i].toStdString();
    conteo += std::round(importe * tasa * 100) / 100;
  }
  return conteo;
}

// Dollars taken at 17.25 in the morning and at 17.2534 after: the block
// lists them per rate, and the count typed from it leaves no "Faltante".
TEST(CajonCorte, DosTiposDeCambioSeCuentanPorLinea) {
  const auto dia = [] {
    auto d = std::make_unique<Dia>(17.25);
    d->Vender({37.70, 2.19});
    d->Vender({18.85, 1.10});
    d->tipo = 17.2534;
    d->Vender({75.40, 4.37});
    return d;
  };
  const CajaCorte caja = TiendaCorte::Caja();
  const auto leido = dia();
  const ResultadoCorte vista =
      AceptarCorte(leido->t.conexion, caja, QStringLiteral("0"), TiendaCorte::Hora(12));
  ASSERT_EQ(vista.Resultado, ResultadoCorte::Estado::Realizado) << vista.Mensaje.toStdString();
  // 2.19 + 1.10 USD at 17.25, worth 56.75; 4.37 USD at 17.2534, worth 75.40.
  const QString texto = vista.Ticket.join(u'\n');
  for (const char* lineas : {"\\$3\\.29USD *\\nValor Tipo Cambio: 17\\.25 *\\n",
                             "\\$4\\.37USD *\\nValor Tipo Cambio: 17\\.2534 *\\n"})
    EXPECT_TRUE(texto.contains(QRegularExpression(QString::fromLatin1(lineas))))
        << lineas << texto.toStdString();
  const double conteo = ConteoDeLineas(vista.Ticket, caja.ClaveMonedaBase);
  EXPECT_DOUBLE_EQ(conteo, 631.94);

  const auto contado = dia();
  const ResultadoCorte r =
      AceptarCorte(contado->t.conexion, caja, QString::number(conteo, 'f', 2), TiendaCorte::Hora(12));
  ASSERT_EQ(r.Resultado, ResultadoCorte::Estado::Realizado) << r.Mensaje.toStdString();
  EXPECT_EQ(Linea(r.Ticket, QStringLiteral("Total a Entregar: ")),
            QStringLiteral("Total a Entregar: $ 631.94"));
  EXPECT_EQ(Linea(r.Ticket, QStringLiteral("Faltante: ")), QStringLiteral("Faltante: $ 0.00"));
  EXPECT_EQ(contado->t.Texto("SELECT printf('%.2f', Faltante) FROM IdsCortesEncabezado"),
            QStringLiteral("0.00"));
}

}  // namespace
}  // namespace zarvo::pruebas

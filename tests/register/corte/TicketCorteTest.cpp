/*
 * Checks the text of a cash-cut ticket line by line by running ComponerTicketCorte over a table of
 * cases. Each case gets its own fixture with the same baseline cut, changes it through a lambda,
 * and states a run of consecutive lines that must appear plus fragments that must not. The fixture
 * holds the till, the header data, the movements and the day of printing, and its helpers keep
 * sale rows and deposits in the form the composer takes. Expected lines are compared whole,
 * padding included, so a change in column width or rounding shows up here. The loop at the end
 * also holds the lines to 40 characters, bar the reprint date.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "register/corte/CifrasCorte.h"
#include "register/corte/TicketCorte.h"

namespace zarvo::pruebas {
namespace {

// One paid sale "A" of seller 4 "Ana": a line of 550, its charge and 600 in
// cash with 50 of change; 500 delivered of the 550 due.
struct Corte {
  // The header figures are set by hand and contenido.Ventas starts empty, so a case that expects
  // sale amounts must add the sale's rows itself.
  Corte() {
    caja.IdEmpresa = 1;
    caja.Usuario = QStringLiteral("cajero");
    caja.ClaveMonedaBase = QStringLiteral("MXN");
    caja.Formatos = MascarasPorDecimales(2);
    datos.FechaCorte = QDateTime(QDate(2026, 12, 14), QTime(12, 0));
    datos.Caja = QStringLiteral("Caja 7");
    datos.Almacen = QStringLiteral("Centro");
    // The values are the sale's id, its folio, its state, its seller and its exchange rate. State
    // 2 goes with the paid sales here and 3 with the cancelled ones; the 4 must match the seller
    // entry below or the sale has no name to print under.
    datos.Ventas = {{1, QStringLiteral("A"), 2, 4, 1}};
    CifrasCorte& c = datos.Cifras;
    c.ImporteVentas = 550;
    c.NumeroVentas = 1;
    c.Cambio = 50;
    // 600 received less 50 of change leaves 550 due in cash. With 500 delivered, the ticket has to
    // show 50 missing.
    c.EfectivoVentas = c.EfectivoFinal = 550;
    c.EfectivoEntregado = 500;
    contenido.Vendedores = {{0, 4, 1, 9, QStringLiteral("Ana")}};
    // The ticket prints these descriptions in place of the codes in its currency rows, so the
    // expected blocks say Peso and Dolar.
    contenido.DescripcionesMoneda = {{QStringLiteral("MXN"), QStringLiteral("Peso")},
                                     {QStringLiteral("USD"), QStringLiteral("Dolar")}};
  }
  static MovimientoCorte Cargo(int venta, double importe) {
    MovimientoCorte m;
    m.IdVenta = venta;
    m.TipoMovimiento = MovimientoCorte::Clase::Cargo;
    m.CargoPedidoNuevo = true;
    m.Importe = importe;
    return m;
  }
  // importe is in the payment's own currency, while cambio is in the base currency: 10 USD at 17.5
  // against a sale of 150 gives 175 - 150 = 25 pesos of change.
  static MovimientoCorte Pago(int venta, const char* tipoPago, double importe, double cambio,
                              const char* moneda = "MXN", double tipo = 1) {
    MovimientoCorte m;
    m.IdVenta = venta;
    m.TipoMovimiento = MovimientoCorte::Clase::Pago;
    // Payment types can carry accents, as in "Tarjeta de crédito", so they are read as UTF-8; the
    // currency codes are plain ASCII.
    m.TipoPago = QString::fromUtf8(tipoPago);
    m.Importe = importe;
    m.Cambio = cambio;
    m.ClaveMoneda = QString::fromLatin1(moneda);
    m.Tipo = tipo;
    return m;
  }
  // Deposits of the shift, the header's figures counted from them.
  void Depositos(const char* concepto, const char* moneda, double tipo, const QList<double>& importes) {
    // Each amount becomes a separate deposit, which lets a case tell rounding per deposit from
    // rounding per group.
    for (double importe : importes) {
      SkimCorte k;
      k.IdTipoSkim = 2;
      k.Importe = importe;
      k.Tipo = tipo;
      k.ClaveMoneda = QString::fromLatin1(moneda);
      k.Concepto = QString::fromUtf8(concepto);
      contenido.Skims.append(k);
    }
    // This replaces the whole set of figures from the constructor, 550 of sales and 500 delivered
    // included. It runs after the appends and over all the skims, so a second call with another
    // concept yields figures that cover both.
    datos.Cifras = CalcularCifras(caja, datos.Ventas, contenido.Ventas, contenido.Skims, 0);
  }
  // A sale priced in dollars at tipo, paid in dollars, with one line.
  void VentaEnDolares(double dolares, double tipo) {
    // Replaces the baseline sale but leaves datos.Cifras alone, so the header still carries 550.
    // Blocks expecting 17,253.41 therefore depend on the sale's own rows and rate, not on the
    // header figures.
    datos.Ventas = {{1, QStringLiteral("FA5"), 2, 4, tipo}};
    Venta(1, dolares, {Cargo(1, dolares), Pago(1, "Efectivo", dolares, 0, "USD", tipo)});
    caja.IncluirDetalleVentas = true;
    // Sold lines are keyed by sale id, and their price is in the sale's currency: 1000 at
    // 17.253412 is expected to print as $17,253.41.
    contenido.LineasVendidas[1] = {
        {QStringLiteral("AGUA-1"), QStringLiteral("Agua natural 1 l"), QStringLiteral("1.0"), dolares}};
  }
  // Cancelled sale FR2 alone in the cut, giving back one payment of 37.70
  // that an earlier cut counted.
  void Devuelto(const char* tipoPago, double importe) {
    datos.Ventas = {{2, QStringLiteral("FR2"), 3, 4, 1}};
    MovimientoCorte pago = Pago(2, tipoPago, importe, 0);
    // A non-zero cut id marks the payment as already counted by an earlier cut. That is why
    // cancelling the sale now shows it as money going out, -$5.00 or -$10.00, instead of leaving
    // nothing to print.
    pago.IdCorteCaja = 1;
    Venta(2, 37.70, {Cargo(2, 37.70), pago});
  }
  // The sale's rows, added together as the reads add them.
  void Venta(int id, double linea, const QList<MovimientoCorte>& movimientos) {
    contenido.Ventas.AgregarLinea(id, linea);
    for (const MovimientoCorte& m : movimientos) contenido.Ventas.AgregarMovimiento(m);
  }

  CajaCorte caja;
  DatosTicketCorte datos;
  ContenidoTicketCorte contenido;
  // A fixed day keeps the printed date independent of the clock. It matches the day of FechaCorte,
  // and the reprint case moves it one day on to tell the two dates apart.
  QDate hoy{2026, 12, 14};
};

// The ticket's layout, case by case: each case changes the cut above and
// names a run of lines the ticket holds, in that order, and texts it lacks.
TEST(ComponerTicketCorte, CadaCasoImprimeSuBloque) {
  const struct {
    const char* nombre;
    std::function<void(Corte&)> cambio;
    std::vector<const char*> bloque;
    std::vector<const char*> ausentes;
  } casos[] = {
      {"corte nuevo",
       [](Corte& c) {
         c.Venta(1, 550, {Corte::Cargo(1, 550), Corte::Pago(1, "Efectivo", 600, 50)});
       },
       {"    == CORTE CAJA ==    ", "", "Fecha: 14/12/2026                       ",
        "Fecha Corte: 14/12/2026 12:00:00        ", "Usuario: cajero                         ",
        "Caja: Caja 7                            ", "Almacén: Centro                         ",
        "Total Ventas: $ 550.00                  "},
       {"REIMPRESIÓN", "== DEPOSITOS ==", "== RETIROS ==", "== DETALLE VENTAS =="}},
      {"reimpresión con la fecha de hoy",
       [](Corte& c) {
         // Printing one day after the cut separates the dates: the reprint line shows the 15th
         // while the cut's own line stays on the 14th. The absent "Fecha: " matches neither of
         // those labels, only the plain date line of a new cut.
         c.Venta(1, 550, {Corte::Cargo(1, 550), Corte::Pago(1, "Efectivo", 600, 50)});
         c.datos.Reimpresion = true;
         c.hoy = QDate(2026, 12, 15);
       },
       {"  *** REIMPRESIÓN ***  ", "", "", "    == CORTE CAJA ==    ", "",
        "Fecha Reimp.: 15/12/2026                  ", "Fecha Corte: 14/12/2026 12:00:00        "},
       {"Fecha: "}},
      {"faltante",
       [](Corte& c) {
         c.Venta(1, 550, {Corte::Cargo(1, 550), Corte::Pago(1, "Efectivo", 600, 50)});
       },
       {"Efectivo Entregado: $ 500.00            ", "Faltante: $ 50.00                       "},
       {}},
      {"mas entregado que debido no deja faltante negativo",
       [](Corte& c) {
         // 600 delivered against 550 due would give -50, so the shortage must stop at zero.
         // Looking for "-$" in the whole ticket catches a negative amount in any other block too.
         c.Venta(1, 550, {Corte::Cargo(1, 550), Corte::Pago(1, "Efectivo", 600, 50)});
         c.datos.Cifras.EfectivoEntregado = 600;
       },
       {"Faltante: $ 0.00                        "},
       {"-$"}},
      {"el cambio en pesos de un pago en dolares sale de la linea de los pesos",
       [](Corte& c) {
         // The till took in 10 dollars but gave 25 pesos back, so the peso row goes negative even
         // though no peso payment came in.
         c.Venta(1, 150, {Corte::Cargo(1, 150), Corte::Pago(1, "Efectivo", 10, 25, "USD", 17.5)});
       },
       {" == TOTAL A ENTREGAR == ", "", "Dolar                         $10.00USD ",
        "Peso                         -$25.00MXN ", "(Moneda Base)                           ", ""},
       {}},
      {"efectivo en dolares",
       [](Corte& c) {
         // 10 USD at 17.5 pays the 175 exactly. With no change there is no peso movement, so
         // neither the peso row nor the base currency mark may appear.
         c.Venta(1, 175, {Corte::Cargo(1, 175), Corte::Pago(1, "Efectivo", 10, 0, "USD", 17.5)});
       },
       {" == TOTAL A ENTREGAR == ", "", "Dolar                         $10.00USD ", "", "",
        "----------------------------------------"},
       {"(Moneda Base)", "Peso"}},
      {"efectivo en dolares por vendedor",
       [](Corte& c) {
         // The seller's block values the cash in pesos, 10 x 17.5 = 175, and puts the original
         // dollars and the rate beneath.
         c.Venta(1, 175, {Corte::Cargo(1, 175), Corte::Pago(1, "Efectivo", 10, 0, "USD", 17.5)});
       },
       {"           == POR VENDEDOR ==           ", "", "Vendedor: Ana                           ",
        "Dolar                           $175.00 ", "              ($10.00USD)              ",
        "Valor Tipo de Cambio: 17.50             "},
       {}},
      {"sin efectivo ni movimientos de caja",
       [](Corte& c) {
         // A card payment alone moves no cash, so the block of cash to hand over disappears as a
         // whole instead of printing zeros, while the seller's block still shows the card and a
         // change of 0.00.
         c.Venta(1, 550, {Corte::Cargo(1, 550), Corte::Pago(1, "Tarjeta de crédito", 550, 0)});
       },
       {"Vendedor: Ana                           ", "Tarjeta de crédito              $550.00 ",
        "Cambio (solo informativo): $0.00        ", ""},
       {"== TOTAL A ENTREGAR ==", "(Moneda Base)"}},
      {"un deposito entra en su bloque y en lo que se entrega",
       [](Corte& c) {
         // The deposit is added straight to the skims, without recomputing the header figures. Its
         // Tipo is left unset, so the 1.00 expected in the rate line rests on the value SkimCorte
         // starts with.
         c.Venta(1, 550, {Corte::Cargo(1, 550), Corte::Pago(1, "Efectivo", 600, 50)});
         SkimCorte k;
         k.IdTipoSkim = 2;
         k.Importe = 2000;
         k.ClaveMoneda = QStringLiteral("MXN");
         k.Concepto = QStringLiteral("Depósito/Banco");
         c.contenido.Skims = {k};
       },
       {"    == DEPOSITOS ==    ", "", "Depósito/Banco                $2,000.00 ",
        "Valor Tipo Cambio: 1.00  ($2,000.00 MXN)", ""},
       {"== RETIROS =="}},
      {"la venta cancelada no se lista entre las ventas",
       [](Corte& c) {
         // The cancelled sale D is appended beside A, with a charge and no payment. The block runs
         // from the title through A to the dots, so an extra row between them would break the
         // match.
         c.Venta(1, 550, {Corte::Cargo(1, 550), Corte::Pago(1, "Efectivo", 600, 50)});
         c.datos.Ventas.append({2, QStringLiteral("D"), 3, 4, 1});
         c.Venta(2, 80, {Corte::Cargo(2, 80)});
       },
       {"              == VENTAS ==              ", "", "A                               $550.00 ", "", ".",
        ".", ".", ".", "."},
       {"D    "}},
      {"lo devuelto al cancelar una venta que un corte anterior conto sale de su moneda y de su forma",
       [](Corte& c) {
         // Cash and card are both given back, but only the cash touches the currency row: 100
         // deposited less 5 returned leaves 95. The 10 returned by card must not lower it further.
         c.datos.Ventas = {{2, QStringLiteral("FR2"), 3, 4, 1}};
         MovimientoCorte efectivo = Corte::Pago(2, "Efectivo", 5, 0),
                         tarjeta = Corte::Pago(2, "Tarjeta de crédito", 10, 0);
         efectivo.IdCorteCaja = tarjeta.IdCorteCaja = 1;
         c.Venta(2, 37.70, {Corte::Cargo(2, 37.70), efectivo, tarjeta});
         SkimCorte fondo;
         fondo.IdTipoSkim = 2;
         fondo.Importe = 100;
         fondo.ClaveMoneda = QStringLiteral("MXN");
         fondo.Concepto = QStringLiteral("Fondo");
         c.contenido.Skims = {fondo};
       },
       {" == TOTAL A ENTREGAR == ", "", "Peso                          $95.00MXN ",
        "(Moneda Base)                           "},
       {"$100.00MXN"}},
      {"lo devuelto al cancelar es efectivo que sale, no que entra",
       [](Corte& c) { c.Devuelto("Efectivo", 5); },
       {"     == TOTAL VENTAS EN EFECTIVO ==     ", "", "Peso                             -$5.00 ",
        "(Moneda Base)                           ", "              (-$5.00MXN)              ",
        "Valor Tipo de Cambio: 1                 "},
       {}},
      {"la tarjeta devuelta al cancelar sale de su forma",
       [](Corte& c) { c.Devuelto("Tarjeta de crédito", 10); },
       {"Vendedor: Ana                           ", "Tarjeta de crédito              -$10.00 "},
       {}},
      {"una venta en dolares se lista en pesos",
       [](Corte& c) {
         // 4 x 17.25 = 69 pesos. The trailing space in the absent "$4.00 " keeps it from matching
         // the dollar amount, which is printed with USD right after it.
         c.datos.Ventas = {{1, QStringLiteral("FA4"), 2, 4, 17.25}};
         c.Venta(1, 4, {Corte::Cargo(1, 4), Corte::Pago(1, "Efectivo", 4, 0, "USD", 17.25)});
       },
       {"              == VENTAS ==              ", "", "FA4                              $69.00 "},
       {"$4.00 "}},
      {"dos depositos en dolares: el bloque y los depositos del encabezado valen lo mismo",
       [](Corte& c) {
         // One deposit is worth 17.425934, or 17.43 rounded. Rounding each would add up to 34.86,
         // while rounding the group of 2.02 dollars gives 34.85, the value expected. The absent
         // texts cover both money styles, with and without a space after the sign.
         c.Depositos("Fondo", "USD", 17.2534, {1.01, 1.01});
       },
       {"    == DEPOSITOS ==    ", "", "Fondo                            $34.85 ",
        "Valor Tipo Cambio: 17.2534   ($2.02 USD)", ""},
       {"$34.86", "$ 34.86"}},
      {"el deposito de dos conceptos suma lo que sus lineas",
       [](Corte& c) {
         // Different concepts print as separate lines of 17.43, so here the header must be 34.86,
         // the sum of the rounded lines, and not the 34.85 of the single-concept case.
         c.Depositos("Fondo", "USD", 17.2534, {1.01});
         c.Depositos("Cambio", "USD", 17.2534, {1.01});
       },
       {"Depósitos: $ 34.86                      "},
       {}},
      {"el tipo de cambio de un deposito se imprime entero",
       [](Corte& c) { c.Depositos("Fondo", "USD", 17.2534, {5}); },
       {"Depósitos: $ 86.27                      ", "Retiros: $ 0.00                         "},
       {"Valor Tipo Cambio: 17.25 "}},
      {"el tipo de cambio entero junto a su importe",
       [](Corte& c) { c.Depositos("Fondo", "USD", 17.2534, {5}); },
       {"Fondo                            $86.27 ", "Valor Tipo Cambio: 17.2534   ($5.00 USD)"},
       {}},
      {"un tipo de seis decimales con un importe largo pasa a la linea siguiente",
       [](Corte& c) { c.Depositos("Fondo", "USD", 17.253412, {1000000}); },
       {"Fondo                    $17,253,412.00 ", "Valor Tipo Cambio: 17.253412            ",
        "                     ($1,000,000.00 USD)", ""},
       {}},
      {"una venta en dolares a cuatro decimales se lista a su tipo entero",
       [](Corte& c) { c.VentaEnDolares(1000, 17.2534); },
       {"              == VENTAS ==              ", "", "FA5                          $17,253.40 "},
       {"$17,250.00"}},
      {"una venta en dolares a seis decimales se lista a su tipo entero",
       [](Corte& c) { c.VentaEnDolares(1000, 17.253412); },
       {"              == VENTAS ==              ", "", "FA5                          $17,253.41 "},
       {"$17,250.00", "$17,253.40"}},
      {"el detalle de una venta en dolares a seis decimales",
       [](Corte& c) { c.VentaEnDolares(1000, 17.253412); },
       {"AGUA-1                  1.0   $17,253.41", "Agua natural 1 l                        ", "",
        "Total Ventas:                $ 17,253.41"},
       {}},
      {"el efectivo en dolares a seis decimales con su tipo entero",
       [](Corte& c) { c.VentaEnDolares(1000, 17.253412); },
       {"Dolar                        $17,253.41 ", "             ($1,000.00USD)             ",
        "Valor Tipo de Cambio: 17.253412         "},
       {}},
      {"detalle de ventas",
       [](Corte& c) {
         // The flag turns the detail block on; the first case leaves it unset and requires the
         // block's title to be absent.
         c.Venta(1, 550, {Corte::Cargo(1, 550), Corte::Pago(1, "Efectivo", 600, 50)});
         c.caja.IncluirDetalleVentas = true;
         c.contenido.LineasVendidas[1] = {
             {QStringLiteral("AGUA-1"), QStringLiteral("Agua natural 1 l"), QStringLiteral("1.0"), 550}};
       },
       {"== DETALLE VENTAS ==", "", "ARTÍCULO           CANTIDAD       PRECIO",
        "DESCRIPCIÓN                             ", "", "AGUA-1                  1.0      $550.00",
        "Agua natural 1 l                        ", "", "Total Ventas:                   $ 550.00"},
       {}},
  };
  for (const auto& caso : casos) {
    // Adds the case's name to the failures below, since all cases share the same assertion lines.
    SCOPED_TRACE(caso.nombre);
    // A new fixture per case keeps one case's changes from reaching the next.
    Corte corte;
    caso.cambio(corte);
    const QStringList ticket = ComponerTicketCorte(corte.caja, corte.datos, corte.contenido, corte.hoy);
    QStringList bloque;
    for (const char* linea : caso.bloque) bloque << QString::fromUtf8(linea);
    bool esta = false;
    // Slides the block over the ticket and stops at the first match. A block of 8 lines in a
    // ticket of 30 is tried at positions 0 to 22; if the ticket is shorter than the block, the
    // loop never runs and the case fails.
    for (qsizetype i = 0; !esta && i + bloque.size() <= ticket.size(); ++i)
      esta = ticket.mid(i, bloque.size()) == bloque;
    // A non-fatal check, so the remaining cases still run; the message shows the wanted block and
    // the full ticket for comparing the spacing.
    EXPECT_TRUE(esta) << "falta:\n"
                      << bloque.join(u'\n').toStdString() << "\nen:\n"
                      << ticket.join(u'\n').toStdString();
    // Absent texts are searched as fragments in the joined ticket, so they match anywhere inside a
    // line, unlike the block, whose lines must be equal in full.
    const QString texto = ticket.join(u'\n');
    for (const char* ausente : caso.ausentes)
      EXPECT_FALSE(texto.contains(QString::fromUtf8(ausente))) << ausente;
    // The reprint's date line is the one wider line, as it always printed.
    for (const QString& linea : ticket) {
      if (!linea.startsWith(QLatin1String("Fecha Reimp.: "))) {
        // The bound is a maximum because titles and the "." lines are shorter than 40. QString
        // counts UTF-16 units, so an accented letter such as the one in "Almacén" takes one column
        // here, not its two UTF-8 bytes.
        EXPECT_LE(linea.size(), 40) << linea.toStdString();
      }
    }
  }
}

}  // namespace
}  // namespace zarvo::pruebas

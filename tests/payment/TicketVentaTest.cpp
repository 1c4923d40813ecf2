// The sale ticket of a stored sale: golden texts over fixture sales and
// layouts, the payment block, reprints that must agree with the first print,
// and the failures that must print nothing.

#include <gtest/gtest.h>

#include <functional>

#include "core/Sesion.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "payment/CargaTicket.h"
#include "support/AvisosGrabador.h"
#include "support/CarpetaProgramaTemporal.h"
#include "support/LineasTicket.h"
#include "support/VentasGuardadas.h"

using namespace zarvo;
using pruebas::B;
using pruebas::Contiene;
using pruebas::D;
using pruebas::F;
using pruebas::LineaGuardada;
using pruebas::PagoGuardado;
using pruebas::SinNada;
using pruebas::Todo;
using pruebas::VentaGuardada;

namespace {

// Only the payment block.
TConfiguracionTicket SoloPagos() {
  // Starts from a layout with nothing switched on, so a block case shows the payment lines plus
  // just the flags its own preparation adds.
  TConfiguracionTicket k = SinNada();
  k.LogoTipo = true;
  k.ImporteFormaPago = true;
  return k;
}

// Two lines of 30.00 (IVA included), a customer, an observation, paid with
// 100.00 in cash.
VentaGuardada VentaBase() {
  // The figures agree with each other: two nets of 25.86 make 51.72, plus 8.28 of tax makes 60.00,
  // and 100 paid less 60 leaves the stored change of 40. Change one and the golden texts that
  // print the others must change too.
  VentaGuardada v;
  v.IdCliente = 42;
  // Differs from the cashier's id 7 in the fixture, so a ticket that mixed up the Vendedor and
  // Cajero lines would show the wrong name.
  v.IdVendedor = 5;
  // The outer blanks are there on purpose: the ticket is expected to print the observation
  // trimmed.
  v.Observaciones = QStringLiteral("  Entregar en mostrador ");
  // Each line's amount is quantity by price: 2 × 15 = 30 and 1.5 × 20 = 30. The 10 on the second
  // line comes out as 10.00 under "% DESC" while its amount stays 30.00, so the stored amount is
  // expected as it is, with no discount taken off again.
  v.Lineas = {
      LineaGuardada{1, 2, 15, 25.86, 30, 0, QString(), QStringLiteral("H87")},
      LineaGuardada{2, 1.5, 20, 25.86, 30, 10, QStringLiteral(" sin azúcar "), QStringLiteral("KGM")}};
  // The stored tax name ends in " $", and the ticket is expected to print "IVA:" without it.
  v.Impuestos = {{QStringLiteral("IVA $"), 8.28}};
  // The second number is the amount handed over and the third the change stored with it; the
  // ticket prints both.
  v.Pagos = {PagoGuardado{QStringLiteral("Efectivo"), 100, 40}};
  return v;
}

// Gives each test its own store in a temporary folder, filled with the catalogue, people and
// currencies a sale refers to, and a till context for company 1 and warehouse 1. Layouts and sales
// are not stored here; each test saves its own, because the layout is what most cases vary.
class TicketVenta : public ::testing::Test {
 protected:
  TicketVenta() {
    // The connection is opened in the body, after the members are built, and the tables must exist
    // before ventas writes its first row.
    conexion = bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("t.s3db")), "clave");
    CrearTablasBD(conexion);
    ventas.Producto(1, QStringLiteral("P-001"), QStringLiteral("Refresco cola 600ml"));
    ventas.Producto(2, QStringLiteral("P-002"), QStringLiteral("Galletas de avena"));
    ventas.Producto(3, QStringLiteral("P-003"), QStringLiteral("Jabón de barra"));
    // The same product id under company 2. The golden texts expect "P-001" and "Refresco cola", so
    // a product lookup that forgot the company could pick up this name instead.
    ventas.Producto(1, QStringLiteral("OTRA-1"), QStringLiteral("De otra empresa"), 2);
    ventas.Vendedor(5, QStringLiteral("Ana López"));
    // This is the cashier: CajaActual.IdInfoVendedor below points to id 7, while the sale names
    // seller 5.
    ventas.Vendedor(7, QStringLiteral("Caja Uno"));
    ventas.Cliente(42, QStringLiteral("C-0042"), QStringLiteral("Ferretería El Clavo"),
                   QStringLiteral("FEC010101XX1"), QStringLiteral("Puebla"));
    // The last text is the plural used for the amount in words, as in "SESENTA Pesos"; the
    // singular labels a payment made in a foreign currency, as in "Dólar".
    ventas.Moneda(1, QStringLiteral("MXN"), QStringLiteral("Peso"), QStringLiteral("Pesos"));
    ventas.Moneda(2, QStringLiteral("USD"), QStringLiteral("Dólar"), QStringLiteral("Dólares"));

    caja.IdEmpresaActual = 1;
    // The company's own currency. Payments in it print "TC: MXN 1.00", and sales in another
    // currency are converted to it to work out what was paid.
    caja.ClaveMonedaEmpresa = QStringLiteral("MXN");
    caja.CajaActual.IdInfoVendedor = 7;
    // A reference, so the assignments below fill the context itself and not a copy. Pais is left
    // unset here, yet the company address case expects México at its end.
    TEmpresa& e = caja.EmpresaActual;
    e.IdEmpresa = 1;
    e.RazonSocial = QStringLiteral("Abarrotes Núñez SA de CV");
    e.Nombre = QStringLiteral("Abarrotes Núñez");
    // Stored with blanks around the ampersand; the ticket is expected to print "A&B010101AB1".
    e.RFC = QStringLiteral("A & B010101AB1");
    e.RegimenFiscal = QStringLiteral("601 General de Ley Personas Morales");
    e.Telefono = QStringLiteral("5551234567");
    e.CorreoContacto = QStringLiteral("ventas@nunez.mx");
    e.Calle = QStringLiteral("Av. Juárez");
    e.NoExt = QStringLiteral("12");
    e.Colonia = QStringLiteral("Centro");
    e.CP = QStringLiteral("06000");
    e.Ciudad = QStringLiteral("CDMX");
    e.Municipio = QStringLiteral("Cuauhtémoc");
    e.Estado = QStringLiteral("CDMX");
    // Every address part differs from the company's, so a block that read the wrong one of the two
    // would not match.
    TAlmacen& a = caja.AlmacenActual;
    a.IdAlmacen = 1;
    a.Nombre = QStringLiteral("Sucursal Norte");
    a.Calle = QStringLiteral("Calle 5");
    a.NoExt = QStringLiteral("34");
    a.NoInt = QStringLiteral("B");
    a.Colonia = QStringLiteral("Industrial");
    a.Ciudad = QStringLiteral("Monterrey");
    a.Municipio = QStringLiteral("Apodaca");
    a.Estado = QStringLiteral("NL");
    a.Pais = QStringLiteral("México");
    a.Telefono = QStringLiteral("8187654321");
    // The clock handed to the generator. It shares the sale's day but not its time: the ticket
    // prints 09:30:15 for the sale, while the reprint banner prints 10:00:00.
    opciones.Ahora = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
  }

  // Saves the layout, then the sale, and prints it, for tests that expect success. Both must be
  // stored before GenerarTicket runs, since it is given just the sale's id and reads the rest from
  // the store. The checks are EXPECT and not ASSERT because ASSERT returns without a value and
  // cannot be used in a function that returns one.
  QStringList Ticket(const VentaGuardada& venta, const TConfiguracionTicket& k) {
    ventas.ConfiguracionTicket(k);
    const int id = ventas.Guardar(venta);
    const TicketGenerado t = GenerarTicket(conexion, caja, avisos, id, opciones);
    EXPECT_TRUE(t.Generado);
    // A ticket that prints must do so without telling the user anything, so one stray message
    // fails the test even when the lines are right.
    EXPECT_EQ(avisos.mensajes, QStringList());
    return t.Lineas;
  }

  // Declared before the connection, so it is destroyed after it: the store is closed before its
  // folder goes.
  pruebas::CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion;
  // Takes conexion in its initialiser and so must stay declared after it; it is first used once
  // the constructor body has opened the store.
  pruebas::VentasGuardadas ventas{conexion};
  ContextoCaja caja;
  pruebas::AvisosGrabador avisos;
  OpcionesTicket opciones;
};

// Checks that the lines meant to fill the paper are exactly 40 characters wide. The exempt ones
// have other widths in the golden texts: the amount in words is 9 + 26 + 9 = 44, a product
// description with unit and discount runs to 49, and "Gracias por su compra" centred is 9 + 21 + 9
// = 39. A new line of free width needs its own exemption here.
void LineasFijas(const QStringList& ticket) {
  for (const QString& l : ticket) {
    if (l.isEmpty() || l == QLatin1String(".") || l.trimmed().startsWith(QLatin1Char('(')) ||
        l.startsWith(QLatin1String("Refresco")) || l.startsWith(QLatin1String("Galletas")) ||
        l.trimmed() == QLatin1String("Gracias por su compra") ||
        l.trimmed() == QLatin1String("Vuelva pronto"))
      continue;
    // QString counts UTF-16 units, so an accented letter such as the one in "Almacén" counts as
    // one column; counting UTF-8 bytes would give two.
    EXPECT_EQ(l.size(), 40) << "[" << l.toStdString() << "]";
  }
}

// The full golden text with the whole layout on. It fixes the order of the blocks as well as their
// wording, so moving a block shows up here even if its own case still passes.
TEST_F(TicketVenta, EveryItemOfTheLayoutInItsPlace) {
  const QStringList ticket = Ticket(VentaBase(), Todo());
  // Some texts come from limits of the paper. The customer line is cut at 40 characters, in the
  // middle of the tax id, and goes on in the next line. "Refresco cola 600ml" has 19 characters
  // and keeps 18. "Cantidad de P." is 2 because it counts lines, not units, which would be 2 + 1.5
  // = 3.5.
  const QStringList esperado = {
      F(QStringLiteral("Abarrotes Núñez SA de CV")),
      F(QStringLiteral("EMPRESA: Abarrotes Núñez")),
      F(QStringLiteral("RFC: A&B010101AB1")),
      F(QStringLiteral("601 General de Ley Personas Morales")),
      F(QStringLiteral("Tel: 5551234567")),
      F(QStringLiteral("Correo Empresa: ventas@nunez.mx")),
      D,
      F(QStringLiteral("Sucursal: Sucursal Norte")),
      F(QStringLiteral("Calle 5")),
      F(QStringLiteral("No. 34 Int. B Industrial ")),
      F(QStringLiteral("Monterrey Apodaca NL México")),
      F(QStringLiteral("Tel Almacén: 8187654321")),
      D,
      QStringLiteral("Serie: A") + B(10) + B(1) + B(10) + QStringLiteral("Folio: 101 "),
      QStringLiteral("Fecha: 05/03/2024") + B(1) + B(1) + B(6) + QStringLiteral("Hora: 09:30:15 "),
      F(QStringLiteral("Vendedor: Ana López")),
      F(QStringLiteral("Cajero: Caja Uno")),
      QStringLiteral("Cliente: C-0042, Ferretería El Clavo, FE"),
      F(QStringLiteral("C010101XX1")),
      QString(),
      F(QStringLiteral("Entregar en mostrador")),
      QString(),
      D,
      QStringLiteral("ARTÍCULO") + B(10) + QStringLiteral(" CANTIDAD ") + B(6) + QStringLiteral("PRECIO"),
      F(QStringLiteral("DESCRIPCIÓN") + B(7) + B(1) + B(2) + QStringLiteral("UNIDAD") + B(6) +
        QStringLiteral("% DESC")),
      D,
      D,
      F(QStringLiteral("P-001") + B(13) + B(1) + B(7) + QStringLiteral("2") + B(1) + B(5) +
        QStringLiteral("$30.00")),
      QStringLiteral("Refresco cola 600m/ ") + B(17) + QStringLiteral("H87 ") + B(4) + QStringLiteral("0.00"),
      F(QStringLiteral("P-002") + B(13) + B(1) + B(5) + QStringLiteral("1.5") + B(1) + B(5) +
        QStringLiteral("$30.00")),
      QStringLiteral("Galletas de avena/ ") + B(17) + QStringLiteral("KGM ") + B(3) + QStringLiteral("10.00"),
      QString(),
      F(QStringLiteral("sin azúcar")),
      QString(),
      D,
      QStringLiteral("     Cantidad de P. ") + B(19) + QStringLiteral("2"),
      QString(),
      QStringLiteral("     Sub-Total ") + B(18) + QStringLiteral("$ 51.72"),
      QString(),
      QStringLiteral("     Descuento: ") + B(18) + QStringLiteral("$ 0.00"),
      QString(),
      QStringLiteral("     IVA: ") + B(24) + QStringLiteral("$ 8.28"),
      QString(),
      QStringLiteral("     Total:") + B(22) + QStringLiteral("$ 60.00"),
      QString(),
      QString(),
      B(9) + QStringLiteral("(SESENTA Pesos 00/100 MXN)") + B(9),
      QString(),
      QStringLiteral("Efectivo") + B(10) + B(1) + B(12) + QStringLiteral("$ 100.00 "),
      F(QStringLiteral("TC: MXN 1.00")),
      QString(),
      QString(),
      QStringLiteral("Total Cambio") + B(6) + B(1) + B(13) + QStringLiteral("$ 40.00 "),
      QString(),
      B(9) + QStringLiteral("Gracias por su compra") + B(9),
      QString(),
      B(13) + QStringLiteral("Vuelva pronto") + B(13),
      QString(),
      QStringLiteral("."),
      QStringLiteral("."),
      QStringLiteral("."),
  };
  // The joined text puts each line between brackets in the failure message, which makes trailing
  // blanks visible.
  EXPECT_EQ(ticket, esperado) << ticket.join(QStringLiteral("]\n[")).toStdString();
  LineasFijas(ticket);
}

// The lines no flag removes: series and folio, date, seller, cashier, column headings, and each
// product's code, quantity and name. The sale still has a customer, an observation, taxes and a
// payment, so their absence comes from the layout and not from missing data.
TEST_F(TicketVenta, WithEveryFlagOffOnlyTheBonesRemain) {
  const QStringList ticket = Ticket(VentaBase(), SinNada());
  // The headings still name PRECIO, UNIDAD and % DESC although those columns are empty below.
  // Names are padded here instead of ending in a slash: "Galletas de avena" has 17 characters and
  // gets two blanks to line up with the cut 18-character name and its one.
  const QStringList esperado = {
      QString(),
      QString(),
      D,
      QStringLiteral("Serie: A") + B(10) + B(1) + B(10) + QStringLiteral("Folio: 101 "),
      QStringLiteral("Fecha: 05/03/2024") + B(1) + B(1) + B(6) + QStringLiteral("Hora: 09:30:15 "),
      F(QStringLiteral("Vendedor: Ana López")),
      F(QStringLiteral("Cajero: Caja Uno")),
      D,
      QStringLiteral("ARTÍCULO") + B(10) + QStringLiteral(" CANTIDAD ") + B(6) + QStringLiteral("PRECIO"),
      F(QStringLiteral("DESCRIPCIÓN") + B(7) + B(1) + B(2) + QStringLiteral("UNIDAD") + B(6) +
        QStringLiteral("% DESC")),
      D,
      D,
      F(QStringLiteral("P-001") + B(13) + B(1) + B(7) + QStringLiteral("2 ")),
      F(QStringLiteral("Refresco cola 600m ")),
      F(QStringLiteral("P-002") + B(13) + B(1) + B(5) + QStringLiteral("1.5 ")),
      F(QStringLiteral("Galletas de avena  ")),
      D,
      QStringLiteral("."),
      QStringLiteral("."),
      QStringLiteral("."),
  };
  EXPECT_EQ(ticket, esperado) << ticket.join(QStringLiteral("]\n[")).toStdString();
  LineasFijas(ticket);
}

// One block of the ticket for one shape of sale.
struct CasoBloque {
  // Becomes the test's name, so it must be unique and made of letters, digits or underscores, as
  // GoogleTest requires of parameter names.
  const char* nombre;
  // Changes the base sale, the payments-only layout and the options in place, before anything is
  // stored. A case therefore states just what differs from VentaBase and SoloPagos.
  std::function<void(VentaGuardada&, TConfiguracionTicket&, OpcionesTicket&)> preparar;
  // The lines Contiene must find in the ticket; the rest of the ticket is not compared, so cases
  // do not break when another block changes.
  QStringList bloque;
  QStringList ausentes;  // texts no line may contain
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasoBloque. Without it a failing case would be shown as raw bytes.
void PrintTo(const CasoBloque& c, std::ostream* os) { *os << c.nombre; }

// Inherits the fixture, so each case runs on a fresh store and leaves no layout or sale behind for
// the next.
class BloquesTicket : public TicketVenta, public ::testing::WithParamInterface<CasoBloque> {};

TEST_P(BloquesTicket, PrintsTheBlock) {
  const CasoBloque& c = GetParam();
  VentaGuardada v = VentaBase();
  TConfiguracionTicket k = SoloPagos();
  // Must come before Ticket, which stores the sale and layout and reads the options; a change made
  // later would not reach the printed text.
  c.preparar(v, k, opciones);
  const QStringList ticket = Ticket(v, k);
  EXPECT_TRUE(Contiene(ticket, c.bloque));
  // A substring search over all lines, so a short text such as "Cambio" is enough to rule out the
  // whole change line.
  for (const QString& ausente : c.ausentes)
    for (const QString& l : ticket) EXPECT_FALSE(l.contains(ausente)) << l.toStdString();
  LineasFijas(ticket);
}

// The amount is aligned to the right: "$ 0.00 " is one character shorter than "$ 30.00 " and takes
// 14 blanks where that one takes 13, which keeps the line at 40.
const QString kSinCambio = QStringLiteral("Total Cambio") + B(6) + B(1) + B(14) + QStringLiteral("$ 0.00 ");

// In the first case the two cash payments, 50 and 30, are added into one line of 80.00, while the
// card keeps its own. 80 + 10 = 90 against a total of 60 leaves 30, the change stored with the
// second cash payment.
INSTANTIATE_TEST_SUITE_P(
    Casos, BloquesTicket,
    ::testing::
        Values(CasoBloque{"TwoCashPaymentsAreOneLineBesideTheCard",
                          [](VentaGuardada& v, TConfiguracionTicket&, OpcionesTicket&) {
                            // The change is the one stored with the payment, as paid.
                            v.Pagos = {PagoGuardado{QStringLiteral("Efectivo"), 50},
                                       PagoGuardado{QStringLiteral("Tarjeta de crédito"), 10},
                                       PagoGuardado{QStringLiteral("Efectivo"), 30, 30}};
                          },
                          {QStringLiteral("Efectivo") + B(10) + B(1) + B(13) + QStringLiteral("$ 80.00 "),
                           QStringLiteral("Tarjeta de crédito") + B(1) + B(13) + QStringLiteral("$ 10.00 "),
                           QString(),
                           QStringLiteral("Total Cambio") + B(6) + B(1) + B(13) + QStringLiteral("$ 30.00 "),
                           QString()},
                          {}},
               CasoBloque{"CardOnlyGivesNoChangeLine",
                          [](VentaGuardada& v, TConfiguracionTicket&, OpcionesTicket&) {
                            // Exactly the total and no cash: the change line is left out
                            // altogether, not printed as 0.00, so the closing dots follow after
                            // one blank.
                            v.Pagos = {PagoGuardado{QStringLiteral("Tarjeta de crédito"), 60}};
                          },
                          {QStringLiteral("Tarjeta de crédito") + B(1) + B(13) + QStringLiteral("$ 60.00 "),
                           QString(), QStringLiteral(".")},
                          {QStringLiteral("Cambio")}},
               // 60 / 17.50 = 3.4286 → 3.43; 3.43 × 17.50 would read as 60.03 and
               // give 0.03 of change that nobody is owed.
               CasoBloque{"DollarsCoveringTheTotalExactlyGiveNoChange",
                          [](VentaGuardada& v, TConfiguracionTicket& k, OpcionesTicket&) {
                            // Adds the "TC: USD 17.50" line under the payment, followed by two
                            // blanks before the change. The next case leaves the flag off and has
                            // a single blank.
                            k.TipoCambio = true;
                            // A cash payment in foreign currency is labelled with the currency's
                            // name, "Dólar", not "Efectivo", and its amount stays in dollars.
                            v.Pagos = {PagoGuardado{QStringLiteral("Efectivo"), 3.43, 0,
                                                    QStringLiteral("USD"), 17.5, QStringLiteral("Dólar")}};
                          },
                          {QStringLiteral("Dólar") + B(13) + B(1) + B(14) + QStringLiteral("$ 3.43 "),
                           F(QStringLiteral("TC: USD 17.50")), QString(), QString(), kSinCambio, QString()},
                          {}},
               CasoBloque{
                   "DollarsShortOfTheTotalCountAtTheirRate",
                   [](VentaGuardada& v, TConfiguracionTicket&, OpcionesTicket&) {
                     // 4 looks short of 60, but 4 × 17.5 = 70, so the sale is covered and 10 of
                     // change is due in the company's currency.
                     v.Pagos = {PagoGuardado{QStringLiteral("Efectivo"), 4, 10, QStringLiteral("USD"), 17.5,
                                             QStringLiteral("Dólar")}};
                   },
                   {QStringLiteral("Dólar") + B(13) + B(1) + B(14) + QStringLiteral("$ 4.00 "), QString(),
                    QStringLiteral("Total Cambio") + B(6) + B(1) + B(13) + QStringLiteral("$ 10.00 ")},
                   {}},
               CasoBloque{"CreditPartlyPaidShowsWhatRemainsAndItsDueDate",
                          [](VentaGuardada& v, TConfiguracionTicket& k, OpcionesTicket& o) {
                            // The due date needs this flag, a credit sale and a first print
                            // together; the cases further down remove one of the last two and
                            // expect no date.
                            k.DiasCredito = true;
                            // 5 March plus 15 days gives the 20/03/2024 of the block.
                            o.DiasCreditoCliente = 15;
                            // Marks the sale as on credit; VentaBase leaves the field at its
                            // default, which prints as a cash sale.
                            v.TipoPagoCreCon = 1;
                            // Kept as the text "SI", not as a boolean: it says that the credit
                            // sale came with a payment.
                            v.ContienePagoVentaCredito = QStringLiteral("SI");
                            v.Pagos = {PagoGuardado{QStringLiteral("Efectivo"), 20}};
                          },
                          {F(QStringLiteral("Fecha Vencimiento: 20/03/2024")), D},
                          {}},
               CasoBloque{
                   "CreditPartlyPaidPaymentBlock",
                   [](VentaGuardada& v, TConfiguracionTicket&, OpcionesTicket&) {
                     // The same sale without the due date flag, to look at the payments: 60 less
                     // the 20 paid leaves 40.00 under "Monto restante". The change line still
                     // appears, at 0.00, because there is cash among the payments.
                     v.TipoPagoCreCon = 1;
                     v.ContienePagoVentaCredito = QStringLiteral("SI");
                     v.Pagos = {PagoGuardado{QStringLiteral("Efectivo"), 20}};
                   },
                   {F(QStringLiteral("Crédito:")),
                    QStringLiteral("Efectivo") + B(10) + B(1) + B(13) + QStringLiteral("$ 20.00 "),
                    QStringLiteral("Monto restante:") + B(3) + B(1) + B(13) + QStringLiteral("$ 40.00 "),
                    QString(), kSinCambio, QString()},
                   {}},
               CasoBloque{"CashSaleHasNoDueDateWhateverTheDays",
                          [](VentaGuardada&, TConfiguracionTicket& k, OpcionesTicket& o) {
                            // Flag and days are both set, so the missing due date can be put down
                            // to the kind of sale alone.
                            k.DiasCredito = true;
                            o.DiasCreditoCliente = 15;
                          },
                          {D, QStringLiteral("ARTÍCULO") + B(10) + QStringLiteral(" CANTIDAD ") + B(6) +
                                  QStringLiteral("PRECIO")},
                          {QStringLiteral("Vencimiento")}},
               CasoBloque{"ReprintOfACreditSaleHasNoDueDate",
                          [](VentaGuardada& v, TConfiguracionTicket& k, OpcionesTicket& o) {
                            k.DiasCredito = true;
                            o.DiasCreditoCliente = 15;
                            // Turns on the four-line banner at the top, whose date is
                            // opciones.Ahora, and takes away the due date although the sale is on
                            // credit and the days are given.
                            o.Reimpresion = true;
                            v.TipoPagoCreCon = 1;
                          },
                          {F(B(2) + QStringLiteral("*** REIMPRESIÓN ***") + B(2)), QString(), QString(),
                           QStringLiteral("Fecha Reimpresión: 05/03/2024 10:00:00  ")},
                          {QStringLiteral("Vencimiento")}},
               CasoBloque{"NoPaymentsAtAll",
                          [](VentaGuardada& v, TConfiguracionTicket&, OpcionesTicket&) { v.Pagos.clear(); },
                          {D, B(7) + QStringLiteral("Crédito/Sin Pagos: $0.000 ") + B(7), QString(),
                           QString(), QStringLiteral(".")},
                          {QStringLiteral("Cambio")}},
               // A payment row of another warehouse is not this sale's.
               CasoBloque{"PaymentsOfAnotherWarehouseAreLeftOut",
                          [](VentaGuardada& v, TConfiguracionTicket&, OpcionesTicket&) {
                            // Stored under the same sale but in warehouse 2. Were it read, a card
                            // line of 5.00 would appear, so the query has to filter by warehouse
                            // as well as by sale.
                            PagoGuardado otro{QStringLiteral("Tarjeta de crédito"), 5};
                            otro.IdAlmacen = 2;
                            v.Pagos.append(otro);
                          },
                          {QStringLiteral("Efectivo") + B(10) + B(1) + B(12) + QStringLiteral("$ 100.00 "),
                           QString()},
                          {QStringLiteral("Tarjeta")}},
               CasoBloque{"ARemovedLineIsNeitherPrintedNorCountedNorSummed",
                          [](VentaGuardada& v, TConfiguracionTicket& k, OpcionesTicket&) {
                            // These three lines are where a removed product could leak in: the
                            // count, the subtotal and the total.
                            k.NumeroArticulos = k.SubTotal = k.ImporteTotal = true;
                            // Amounts far from the others make a leak plain: the subtotal would
                            // become 51.72 + 85.34 = 137.06 and the count 3.
                            LineaGuardada baja{3, 1, 99, 85.34, 99};
                            baja.Baja = true;
                            // Placed between the two good lines, so the test also shows that the
                            // generator goes on after skipping it.
                            v.Lineas.insert(1, baja);
                          },
                          {D, QStringLiteral("     Cantidad de P. ") + B(19) + QStringLiteral("2"), QString(),
                           QStringLiteral("     Sub-Total ") + B(18) + QStringLiteral("$ 51.72"), QString(),
                           QStringLiteral("     Total:") + B(22) + QStringLiteral("$ 60.00")},
                          {QStringLiteral("P-003"), QStringLiteral("Jabón")}},
               CasoBloque{"AProductGoneFromTheCatalogueStillPrintsAndCounts",
                          [](VentaGuardada& v, TConfiguracionTicket& k, OpcionesTicket&) {
                            k.NumeroArticulos = true;
                            // Id 77 is in no catalogue. The line prints with code and name blank
                            // but with its quantity, and the count goes to 3: what was sold is not
                            // dropped because its product is gone.
                            v.Lineas.append(LineaGuardada{77, 1, 5, 4.31, 5});
                          },
                          {F(B(18) + B(1) + B(7) + QStringLiteral("1 ")), F(B(18) + B(1)),
                           D, QStringLiteral("     Cantidad de P. ") + B(19) + QStringLiteral("3")},
                          {}},
               CasoBloque{"CompanyAddressAsThePlaceOfIssue",
                          [](VentaGuardada&, TConfiguracionTicket& k, OpcionesTicket&) {
                            k.LugarExpedicion = true;
                            // "E" takes the address from the company; the next case uses "A" for
                            // the warehouse.
                            k.FuenteLugarExpedicion = QStringLiteral("E");
                            // The names choose the parts to print. The house number gets its "No."
                            // prefix, and the parts are joined by commas, unlike the warehouse
                            // address, which uses blanks.
                            k.CamposLugarExpedicion =
                                QStringLiteral("Calle,NoExt,Colonia,CP,Ciudad,Municipio,Estado,Pais");
                          },
                          {D, F(QStringLiteral("Dirección: Av. Juárez, No. 12, Centro, ")),
                           F(QStringLiteral("06000, CDMX, Cuauhtémoc, CDMX, México")), D},
                          {}},
               CasoBloque{"WarehouseAddressLeavesOutEmptyParts",
                          [](VentaGuardada&, TConfiguracionTicket& k, OpcionesTicket&) {
                            k.LugarExpedicion = true;
                            k.FuenteLugarExpedicion = QStringLiteral("A");
                            // NoInt and Colonia have values in the fixture but are not named here,
                            // so "No. 34 " stands without "Int. B Industrial". City and country
                            // are left out of the last line in the same way, and the telephone
                            // line does not appear.
                            k.CamposLugarExpedicion = QStringLiteral("Almacen,NoExt,Estado");
                          },
                          {D, F(QStringLiteral("Sucursal: Sucursal Norte")), F(QStringLiteral("No. 34 ")),
                           F(QStringLiteral("NL ")), D},
                          {QStringLiteral("Tel Almac")}},
               // A stored breakdown is what the sale was charged: it wins over the
               // taxes handed in, so first print and reprint agree.
               CasoBloque{"StoredTaxBreakdownWins",
                          [](VentaGuardada&, TConfiguracionTicket& k, OpcionesTicket& o) {
                            k.ImporteImpuestos = k.DesglosarImpuestos = true;
                            // Deliberately different from the 8.28 stored with the sale, so the
                            // printed figure tells which source was used.
                            o.ImpuestosVenta = {{QStringLiteral("IVA"), 9.99}};
                          },
                          {D, QStringLiteral("     IVA: ") + B(24) + QStringLiteral("$ 8.28"), QString()},
                          {QStringLiteral("9.99")}},
               CasoBloque{"WithoutAStoredBreakdownTheSalesTaxesPrint",
                          [](VentaGuardada& v, TConfiguracionTicket& k, OpcionesTicket& o) {
                            k.ImporteImpuestos = k.DesglosarImpuestos = true;
                            // With no stored taxes the generator falls back on those in the
                            // options; leaving the base sale's 8.28 in place would hide that path.
                            v.Impuestos.clear();
                            // Just the trailing " $" is dropped from a name: "IVA 16% $" prints as
                            // "IVA 16%:", rate included.
                            o.ImpuestosVenta = {{QStringLiteral("IVA 16% $"), 8.28},
                                                {QStringLiteral("IEPS $"), 0.5}};
                          },
                          {D, QStringLiteral("     IVA 16%: ") + B(20) + QStringLiteral("$ 8.28"), QString(),
                           QStringLiteral("     IEPS: ") + B(23) + QStringLiteral("$ 0.50"), QString()},
                          {}},
               // Empty fields add nothing, and no separator is left at the end.
               CasoBloque{"CustomerFieldsSkipTheEmptyOnes",
                          [](VentaGuardada&, TConfiguracionTicket& k, OpcionesTicket&) {
                            k.DatosCliente = true;
                            // The blank before NombreCiudad is intended: names are expected to be
                            // recognised with blanks around them. The customer was stored without
                            // a postal code, so CP adds nothing and the line ends at "Puebla" with
                            // no comma.
                            k.CamposDatosCliente = QStringLiteral("RFC, NombreCiudad,CP");
                          },
                          {F(QStringLiteral("Cajero: Caja Uno")),
                           F(QStringLiteral("Cliente: FEC010101XX1, Puebla")), D},
                          {}},
               CasoBloque{"GlobalDiscountShown",
                          [](VentaGuardada& v, TConfiguracionTicket& k, OpcionesTicket&) {
                            k.DesglosarDescuentos = true;
                            // Over a thousand, to fix the grouping comma and the two decimals:
                            // 1234.5 prints as 1,234.50.
                            v.DescuentoTotal = 1234.5;
                          },
                          {D, QStringLiteral("     Descuento: ") + B(14) + QStringLiteral("$ 1,234.50"),
                           QString(), QString()},
                          {}}),
    [](const ::testing::TestParamInfo<CasoBloque>& i) { return std::string(i.param.nombre); });

// A sale in dollars reprinted a week later, on a day with no dollar rate:
// every amount is the one of the first print, converted at the rate stored
// with the sale, and the amount in words keeps the sale's currency.
TEST_F(TicketVenta, AReprintDaysLaterGivesTheSameAmounts) {
  VentaGuardada v = VentaBase();
  // The sale is in dollars but the payment below is in pesos, so the two have to be brought to one
  // currency before they are compared.
  v.ClaveMoneda = QStringLiteral("USD");
  v.ValorTipoCambio = 17.5;
  // 10 dollars at the stored 17.5 are 175 pesos; 200 paid leaves the 25 of change in the next
  // line.
  v.Lineas = {LineaGuardada{1, 1, 10, 8.62, 10}};
  v.Pagos = {PagoGuardado{QStringLiteral("Efectivo"), 200, 25}};
  TConfiguracionTicket k = Todo();
  k.MensajePie.clear();
  ventas.ConfiguracionTicket(k);
  // Saved once: both prints read the same rows, so a difference between them can come just from
  // the options.
  const int id = ventas.Guardar(v);

  // Taken before opciones is changed, since the same object serves both prints.
  const TicketGenerado primera = GenerarTicket(conexion, caja, avisos, id, opciones);
  opciones.Reimpresion = true;
  // A week later gives 12/03/2024 in the banner, while the sale's own date line must stay as first
  // printed.
  opciones.Ahora = opciones.Ahora.addDays(7);
  const TicketGenerado reimpresion = GenerarTicket(conexion, caja, avisos, id, opciones);
  // ASSERT, because the lines are indexed and cut below and would mean nothing without a ticket.
  ASSERT_TRUE(primera.Generado);
  ASSERT_TRUE(reimpresion.Generado);

  // The words say dollars while payment, rate and change are in pesos, just as on the first print.
  const QStringList pie = {
      B(10) + QStringLiteral("(DIEZ Dólares 00/100 USD)") + B(10),
      QString(),
      QStringLiteral("Efectivo") + B(10) + B(1) + B(12) + QStringLiteral("$ 200.00 "),
      F(QStringLiteral("TC: MXN 1.00")),
      QString(),
      QString(),
      QStringLiteral("Total Cambio") + B(6) + B(1) + B(13) + QStringLiteral("$ 25.00 "),
  };
  EXPECT_TRUE(Contiene(primera.Lineas, pie));
  EXPECT_TRUE(Contiene(reimpresion.Lineas, pie));
  // Apart from the banner and the blank after the total, the same lines.
  QStringList sinBanner = reimpresion.Lineas.mid(4);
  // Removes the blank that follows the total in the reprint. If the total were not found, indexOf
  // would give -1 and the first line would be removed instead, so the comparison below would still
  // fail.
  sinBanner.removeAt(sinBanner.indexOf(QStringLiteral("     Total:") + B(22) + QStringLiteral("$ 10.00")) +
                     1);
  EXPECT_EQ(sinBanner, primera.Lineas);
  // Index 3 is the last of the four banner lines that were cut off above.
  EXPECT_EQ(reimpresion.Lineas[3], QStringLiteral("Fecha Reimpresión: 12/03/2024 10:00:00  "));
}

// Cutting and the drawer are answered as flags beside the lines, not as text. One is switched on
// and the other left off, so swapping them would fail.
TEST_F(TicketVenta, CutAndDrawerFollowTheLayout) {
  TConfiguracionTicket k = SoloPagos();
  k.AbrirCajon = true;
  ventas.ConfiguracionTicket(k);
  const TicketGenerado t = GenerarTicket(conexion, caja, avisos, ventas.Guardar(VentaBase()), opciones);
  EXPECT_TRUE(t.AbrirCajon);
  EXPECT_FALSE(t.CortarPapel);
}

TEST_F(TicketVenta, WithoutALayoutNothingIsGenerated) {
  // Each entry stores a layout that must not be picked for a sale of company 1, or none at all.
  // All of them have to end in the same message, so the user is not told which reason applied.
  struct {
    const char* nombre;
    std::function<void(pruebas::VentasGuardadas&)> preparar;
  } casos[] = {
      {"no layout", [](pruebas::VentasGuardadas&) {}},
      {"another company's layout",
       [](pruebas::VentasGuardadas& v) {
         TConfiguracionTicket k = Todo();
         k.IdEmpresa = 2;
         v.ConfiguracionTicket(k);
       }},
      {"a returns layout",
       [](pruebas::VentasGuardadas& v) {
         TConfiguracionTicket k = Todo();
         // Sale tickets look for type 1, so a complete layout of type 2 is no substitute.
         k.TipoConfiguracionTicket = 2;
         v.ConfiguracionTicket(k);
       }},
      {"a layout never downloaded",
       [](pruebas::VentasGuardadas& v) {
         TConfiguracionTicket k = Todo();
         // A server id of 0 means the same as no layout: it is also what
         // ObtenerConfiguracionPorTipo answers when it finds none.
         k.IdTicketServidor = 0;
         v.ConfiguracionTicket(k);
       }},
  };
  // One sale serves all the cases, as they differ in the stored layout alone.
  const int id = ventas.Guardar(VentaBase());
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Clears the previous case's layout, so that each case is judged on the one it stores itself.
    conexion.Ejecutar("DELETE FROM IdsConfiguracionTicket");
    // The recorder keeps adding messages; without this the second case would compare against two.
    avisos.mensajes.clear();
    c.preparar(ventas);
    const TicketGenerado t = GenerarTicket(conexion, caja, avisos, id, opciones);
    EXPECT_FALSE(t.Generado);
    EXPECT_TRUE(t.Lineas.isEmpty());
    // Compares the whole list, so the message must be shown exactly once.
    EXPECT_EQ(avisos.mensajes,
              QStringList{QStringLiteral(
                  "No es posible imprimir el ticket. La empresa seleccionada no cuenta con una "
                  "configuración de ticket para ventas.")});
  }
}

// A flag stored empty is not read as "no": the layout counts as missing.
TEST_F(TicketVenta, AnEmptyFlagMakesTheLayoutMissing) {
  ventas.ConfiguracionTicket(Todo());
  // Written by direct SQL to put an empty text in a single flag and leave the rest of the layout
  // valid.
  conexion.Ejecutar("UPDATE IdsConfiguracionTicket SET CortarPapel = ''");
  EXPECT_EQ(ObtenerConfiguracionPorTipo(conexion, 1, 1).IdTicketServidor, 0);
  // Repairing that same flag brings the layout back, which shows that the empty text alone was the
  // cause. Flags are kept as text, and 'True' reads as true.
  conexion.Ejecutar("UPDATE IdsConfiguracionTicket SET CortarPapel = 'True'");
  const TConfiguracionTicket k = ObtenerConfiguracionPorTipo(conexion, 1, 1);
  EXPECT_EQ(k.IdTicketServidor, 9);
  EXPECT_TRUE(k.CortarPapel);
  // The list of fields must come back from the store unchanged, since the address block depends on
  // its names.
  EXPECT_EQ(k.CamposLugarExpedicion, Todo().CamposLugarExpedicion);
}

TEST_F(TicketVenta, AStoreFailureIsShownAndGivesNoTicket) {
  ventas.ConfiguracionTicket(SoloPagos());
  const int id = ventas.Guardar(VentaBase());
  // Done after the sale and layout are saved, so the generator gets past the layout check and
  // fails while reading the sale.
  conexion.Ejecutar("DROP TABLE idsMovtosVentas");
  const TicketGenerado t = GenerarTicket(conexion, caja, avisos, id, opciones);
  EXPECT_FALSE(t.Generado);
  // Two messages in a fixed order: first the detail of the failure, then the general sentence. The
  // size is asserted because both are indexed below.
  ASSERT_EQ(avisos.mensajes.size(), 2);
  EXPECT_TRUE(avisos.mensajes[0].contains(QStringLiteral(" Error Generar Ticket: ")))
      << avisos.mensajes[0].toStdString();
  EXPECT_EQ(avisos.mensajes[1], QStringLiteral("Ocurrió un error al generar el ticket"));
}

}  // namespace

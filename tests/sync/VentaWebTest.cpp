// A sale the back office holds: the query's checks, its grid cells, the
// seller the user is tied to, the reprint ticket built from the answer alone,
// and the call to the back office with what it answers or how it fails.

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <optional>

#include "backoffice/soap/ErrorSoap.h"
#include "backoffice/soap/ValoresSoap.h"
#include "core/Sesion.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "fakes/backoffice/BackofficeFalso.h"
#include "support/AvisosGrabador.h"
#include "support/CarpetaProgramaTemporal.h"
#include "support/LineasTicket.h"
#include "support/VentasGuardadas.h"
#include "sync/VentaWeb.h"

namespace zarvo::pruebas {
namespace {

using backoffice::clDetallePedidoComercial;
using backoffice::clPedidoReimpresion;
using backoffice::soap::Decimal;
using backoffice::soap::ErrorSoap;
using backoffice::soap::TipoErrorSoap;
using Guion = BackofficeFalso::Guion;

Decimal Dec(double valor) { return Decimal::DesdeDouble(valor); }

QString Lineas(const QStringList& ticket) {
  return QStringLiteral("[") + ticket.join(QStringLiteral("]\n[")) + QStringLiteral("]");
}

// The process's time zone for one test.
class ZonaHoraria {
 public:
  explicit ZonaHoraria(const char* zona) : habia_(qEnvironmentVariableIsSet("TZ")), anterior_(qgetenv("TZ")) {
    qputenv("TZ", zona);
    tzset();
  }
  ~ZonaHoraria() {
    if (habia_)
      qputenv("TZ", anterior_);
    else
      qunsetenv("TZ");
    tzset();
  }

 private:
  bool habia_;
  QByteArray anterior_;
};

TEST(ValidarConsultaVentaWeb, ChecksSeriesThenFolioThenSeller) {
  const QString serie = QStringLiteral("Favor de ingresar una serie");
  const QString folio = QStringLiteral("Favor de ingresar un folio");
  const QString vendedor = QStringLiteral("Favor de seleccionar un vendedor");
  const struct {
    const char* serie;
    const char* folio;
    int indice;
    QString mensaje;
  } casos[] = {
      {"", "", 0, serie},    {"", "101", 1, serie},     {"A", "", 0, folio},
      {"A", "", 1, folio},   {"A", "101", 0, vendedor}, {"A", "101", -1, vendedor},
      {"   ", "101", 1, {}}, {"A", "101", 1, {}},       {"A", "7", 3, {}},
  };
  for (const auto& c : casos)
    EXPECT_EQ(sync::ValidarConsultaVentaWeb(QString::fromUtf8(c.serie), QString::fromUtf8(c.folio), c.indice),
              c.mensaje)
        << "[" << c.serie << "] [" << c.folio << "] " << c.indice;
}

// Two lines, the second with observations; the totals deliberately differ
// from the lines' sums, so a ticket that adds the lines up shows it.
clPedidoReimpresion VentaWebBase() {
  clPedidoReimpresion r;
  backoffice::clPedidoComercial& p = r.Pedido;
  p.IdPedido = 4411;
  p.Serie = QStringLiteral("B");
  p.Folio = 2057;
  p.FechaHoraTermino = QDateTime(QDate(2026, 3, 1), QTime(11, 6, 0));
  p.IdVendedor = 5;
  p.IdCliente = 42;
  p.ClaveMoneda = QStringLiteral("MXN");
  p.ValorTipoCambio = Dec(1);
  p.SubTotal = Dec(103.45);
  p.ImporteTotal = Dec(120);
  p.ImporteDescuento = Dec(5.5);
  p.ImportePagado = Dec(200);
  p.observaciones = QStringLiteral("  Entregar en mostrador ");
  clDetallePedidoComercial a;
  a.NumeroProducto = QStringLiteral("P-001");
  a.DescripProducto = QStringLiteral("Refresco cola 600ml");
  a.ClaveUnidad = QStringLiteral("H87");
  a.Cantidad = Dec(2);
  a.Importe = Dec(30);
  clDetallePedidoComercial b;
  b.NumeroProducto = QStringLiteral("P-002");
  b.DescripProducto = QStringLiteral("Galletas de avena");
  b.ClaveUnidad = QStringLiteral("KGM");
  b.Cantidad = Dec(1234.5);
  b.Importe = Dec(95.5);
  b.PorcDescuento = Dec(10);
  b.Observaciones = QStringLiteral(" sin azúcar ");
  r.lstDetalles = {a, b};
  return r;
}

// Every item on, with a shorter place of issue and footer.
TConfiguracionTicket Completa() {
  TConfiguracionTicket k = Todo();
  k.CamposLugarExpedicion = QStringLiteral("Almacen,Calle,NoExt,Colonia,Ciudad,Estado");
  k.MensajePie = QStringLiteral("Gracias por su compra");
  return k;
}

// A terminal's store with the catalogue rows a reprint reads; nothing of
// the sale itself is stored.
class VentaWeb : public ::testing::Test {
 protected:
  VentaWeb() {
    conexion = bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("t.s3db")), "clave");
    CrearTablasBD(conexion);
    ventas.Vendedor(5, QStringLiteral("Ana López"));
    ventas.Vendedor(7, QStringLiteral("Caja Uno"));
    ventas.Cliente(42, QStringLiteral("C-0042"), QStringLiteral("Ferretería El Clavo"),
                   QStringLiteral("FEC010101XX1"), QStringLiteral("Puebla"));
    ventas.Cliente(43, QStringLiteral("C-0043"), QStringLiteral("Papelería de otra empresa"),
                   QStringLiteral("POE010101XX2"), QStringLiteral("León"), 2);
    ventas.Moneda(1, QStringLiteral("MXN"), QStringLiteral("Peso"), QStringLiteral("Pesos"));
    ventas.Moneda(2, QStringLiteral("USD"), QStringLiteral("Dólar"), QStringLiteral("Dólares"));

    caja.IdEmpresaActual = 1;
    caja.ClaveMonedaEmpresa = QStringLiteral("MXN");
    caja.CajaActual.IdInfoVendedor = 7;
    TEmpresa& e = caja.EmpresaActual;
    e.IdEmpresa = 1;
    e.RazonSocial = QStringLiteral("Abarrotes Núñez SA de CV");
    e.Nombre = QStringLiteral("Abarrotes Núñez");
    e.RFC = QStringLiteral("ANU010101AB1");
    e.RegimenFiscal = QStringLiteral("601 General de Ley");
    e.Telefono = QStringLiteral("5551234567");
    e.CorreoContacto = QStringLiteral("ventas@nunez.mx");
    TAlmacen& a = caja.AlmacenActual;
    a.IdAlmacen = 1;
    a.Nombre = QStringLiteral("Sucursal Norte");
    a.Calle = QStringLiteral("Calle 5");
    a.NoExt = QStringLiteral("34");
    a.Colonia = QStringLiteral("Industrial");
    a.Ciudad = QStringLiteral("Monterrey");
    a.Estado = QStringLiteral("NL");
    a.Telefono = QStringLiteral("8187654321");
  }

  TicketGenerado Generar(const clPedidoReimpresion& venta) {
    return sync::GenerarTicketVentaWeb(conexion, caja, avisos, venta, ahora);
  }

  QStringList Ticket(const clPedidoReimpresion& venta, const TConfiguracionTicket& k) {
    ventas.ConfiguracionTicket(k);
    const TicketGenerado t = Generar(venta);
    EXPECT_TRUE(t.Generado);
    EXPECT_EQ(avisos.mensajes, QStringList());
    return t.Lineas;
  }

  CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion;
  VentasGuardadas ventas{conexion};
  ContextoCaja caja;
  AvisosGrabador avisos;
  QDateTime ahora = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
};

TEST_F(VentaWeb, GridCellsReadTheCustomerLocallyAndPutTheCurrencyFirst) {
  const QString pesos = QStringLiteral("$ #,##0.00");
  const struct {
    const char* nombre;
    std::function<void(backoffice::clPedidoComercial&)> preparar;
    QString formatoMoneda;
    sync::CeldasVentaWeb celdas;
  } casos[] = {
      {"a customer stored here",
       [](backoffice::clPedidoComercial&) {},
       pesos,
       {QStringLiteral("B2057"), QStringLiteral("Ferretería El Clavo"), QStringLiteral("MXN$103.45"),
        QStringLiteral("MXN$120.00")}},
      {"a customer not stored here",
       [](backoffice::clPedidoComercial& p) { p.IdCliente = 99; },
       pesos,
       {QStringLiteral("B2057"), QString(), QStringLiteral("MXN$103.45"), QStringLiteral("MXN$120.00")}},
      {"a customer stored under another company",
       [](backoffice::clPedidoComercial& p) { p.IdCliente = 43; },
       pesos,
       {QStringLiteral("B2057"), QString(), QStringLiteral("MXN$103.45"), QStringLiteral("MXN$120.00")}},
      {"a sale in dollars with thousands",
       [](backoffice::clPedidoComercial& p) {
         p.ClaveMoneda = QStringLiteral("USD");
         p.SubTotal = Dec(1064.22);
         p.ImporteTotal = Dec(1234.5);
       },
       pesos,
       {QStringLiteral("B2057"), QStringLiteral("Ferretería El Clavo"), QStringLiteral("USD$1,064.22"),
        QStringLiteral("USD$1,234.50")}},
      {"a company of three decimals",
       [](backoffice::clPedidoComercial& p) { p.SubTotal = Dec(37); },
       QStringLiteral("$ #,##0.000"),
       {QStringLiteral("B2057"), QStringLiteral("Ferretería El Clavo"), QStringLiteral("MXN$37.000"),
        QStringLiteral("MXN$120.000")}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    clPedidoReimpresion venta = VentaWebBase();
    c.preparar(venta.Pedido);
    const sync::CeldasVentaWeb celdas = sync::CeldasDeVentaWeb(conexion, venta, 1, c.formatoMoneda);
    EXPECT_EQ(celdas.SerieFolio, c.celdas.SerieFolio);
    EXPECT_EQ(celdas.Cliente, c.celdas.Cliente);
    EXPECT_EQ(celdas.SubTotal, c.celdas.SubTotal);
    EXPECT_EQ(celdas.Total, c.celdas.Total);
  }
}

TEST_F(VentaWeb, TheUsersSellerIsTheLastWithItsBackOfficeId) {
  conexion.Ejecutar(
      "INSERT INTO IdsConfiguracion (ID, Usuario, IdVendedorAsociado) VALUES (1, 'cajero', 12), "
      "(2, 'otro', 14)");
  const auto vendedores = [](std::initializer_list<int> ids) {
    AVendedor lista;
    int local = 0;
    for (int id : ids) lista.append(TVendedor{++local, id, 1, 1, QStringLiteral("V%1").arg(id)});
    return lista;
  };
  const struct {
    const char* usuario;
    AVendedor vendedores;
    int indice;
  } casos[] = {
      {"cajero", vendedores({10, 12, 14}), 1},
      {"cajero", vendedores({12, 10, 12, 11}), 2},
      {"CaJeRo", vendedores({10, 12}), 1},
      {"cajero", vendedores({10, 11}), -1},
      {"cajero", {}, -1},
      {"otro", vendedores({14, 12}), 0},
      {"nadie", vendedores({10, 12, 14}), -1},
  };
  for (const auto& c : casos)
    EXPECT_EQ(sync::IndiceVendedorAsociado(conexion, QString::fromUtf8(c.usuario), c.vendedores), c.indice)
        << c.usuario << " among " << c.vendedores.size();
}

TEST_F(VentaWeb, ReprintShowsTheBackOfficeFiguresAsGiven) {
  const QStringList ticket = Ticket(VentaWebBase(), Completa());
  const QStringList esperado = {
      F(B(2) + QStringLiteral("*** REIMPRESIÓN ***") + B(2)),
      QString(),
      QString(),
      QStringLiteral("Fecha Reimpresión: 05/03/2026 10:00:00  "),
      F(QStringLiteral("Abarrotes Núñez SA de CV")),
      F(QStringLiteral("EMPRESA: Abarrotes Núñez")),
      F(QStringLiteral("RFC: ANU010101AB1")),
      F(QStringLiteral("601 General de Ley")),
      F(QStringLiteral("Tel: 5551234567")),
      F(QStringLiteral("Correo Empresa: ventas@nunez.mx")),
      D,
      F(QStringLiteral("Sucursal: Sucursal Norte")),
      F(QStringLiteral("Calle 5")),
      F(QStringLiteral("No. 34 Industrial ")),
      F(QStringLiteral("Monterrey NL ")),
      F(QStringLiteral("Tel Almacén: 8187654321")),
      D,
      QStringLiteral("Serie: B") + B(10) + B(1) + B(9) + QStringLiteral("Folio: 2057 "),
      QStringLiteral("Fecha: 01/03/2026") + B(1) + B(1) + B(6) + QStringLiteral("Hora: 11:06:00 "),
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
      // Quantities with the company's decimals and no thousands separator.
      F(QStringLiteral("P-001") + B(13) + B(1) + B(4) + QStringLiteral("2.00") + B(1) + B(5) +
        QStringLiteral("$30.00")),
      QStringLiteral("Refresco cola 600m/ ") + B(17) + QStringLiteral("H87 ") + B(4) + QStringLiteral("0.00"),
      F(QStringLiteral("P-002") + B(13) + B(1) + B(1) + QStringLiteral("1234.50") + B(1) + B(5) +
        QStringLiteral("$95.50")),
      QStringLiteral("Galletas de avena/ ") + B(17) + QStringLiteral("KGM ") + B(3) + QStringLiteral("10.00"),
      QString(),
      F(QStringLiteral("sin azúcar")),
      QString(),
      D,
      QStringLiteral("     Cantidad de P. ") + B(19) + QStringLiteral("2"),
      QString(),
      QStringLiteral("     Sub-Total ") + B(17) + QStringLiteral("$ 103.45"),
      QString(),
      QStringLiteral("     Descuento: ") + B(18) + QStringLiteral("$ 5.50"),
      QString(),
      QString(),
      // No taxes, and no blank between the total and the amount in words.
      QStringLiteral("     Total:") + B(21) + QStringLiteral("$ 120.00"),
      QString(),
      QString(),
      B(6) + QStringLiteral("(CIENTO VEINTE Pesos 00/100 MXN)") + B(6),
      QString(),
      // No payments: only the change from what was paid.
      QStringLiteral("Total Cambio") + B(6) + B(1) + B(13) + QStringLiteral("$ 80.00 "),
      QString(),
      B(9) + QStringLiteral("Gracias por su compra") + B(9),
      QString(),
      QStringLiteral("."),
      QStringLiteral("."),
      QStringLiteral("."),
      QStringLiteral("."),
      QStringLiteral("."),
  };
  EXPECT_EQ(ticket, esperado) << Lineas(ticket).toStdString();
}

// One block of the reprint for one shape of the back office's sale.
struct CasoBloque {
  const char* nombre;
  std::function<void(clPedidoReimpresion&, TConfiguracionTicket&, ContextoCaja&)> preparar;
  QStringList bloque;
  QStringList ausentes;  // texts no line may contain
};

void PrintTo(const CasoBloque& c, std::ostream* os) { *os << c.nombre; }

class BloquesVentaWeb : public VentaWeb, public ::testing::WithParamInterface<CasoBloque> {};

TEST_P(BloquesVentaWeb, PrintsTheBlock) {
  const CasoBloque& c = GetParam();
  clPedidoReimpresion venta = VentaWebBase();
  TConfiguracionTicket k = Completa();
  c.preparar(venta, k, caja);
  const QStringList ticket = Ticket(venta, k);
  EXPECT_TRUE(Contiene(ticket, c.bloque));
  for (const QString& ausente : c.ausentes)
    for (const QString& l : ticket) EXPECT_FALSE(l.contains(ausente)) << l.toStdString();
}

QString Cambio(const QString& importe) {
  return QStringLiteral("Total Cambio") + B(6) + B(1) + B(20 - int(importe.size())) + importe +
         QStringLiteral(" ");
}
const QString kSinCambio = Cambio(QStringLiteral("$ 0.00"));

INSTANTIATE_TEST_SUITE_P(
    Casos, BloquesVentaWeb,
    ::testing::Values(
        CasoBloque{
            "ACustomerNotStoredHereLeavesTheCustomerLineBare",
            [](clPedidoReimpresion& v, TConfiguracionTicket&, ContextoCaja&) { v.Pedido.IdCliente = 99; },
            {F(QStringLiteral("Cajero: Caja Uno")), F(QStringLiteral("Cliente: ")), QString()},
            {QStringLiteral("Ferretería")}},
        CasoBloque{
            "ACustomerOfAnotherCompanyIsNotThisOnes",
            [](clPedidoReimpresion& v, TConfiguracionTicket&, ContextoCaja&) { v.Pedido.IdCliente = 43; },
            {F(QStringLiteral("Cajero: Caja Uno")), F(QStringLiteral("Cliente: ")), QString()},
            {QStringLiteral("Papelería")}},
        CasoBloque{
            "WithoutCustomerDataThereIsNoCustomerLine",
            [](clPedidoReimpresion&, TConfiguracionTicket& k, ContextoCaja&) { k.DatosCliente = false; },
            {F(QStringLiteral("Cajero: Caja Uno")), QString(), F(QStringLiteral("Entregar en mostrador"))},
            {QStringLiteral("Cliente")}},
        // The rate is read at the company's decimals (17.4567 → 17.46):
        // 200 − 10 × 17.46 = 25.40, where the rate as sent would give 25.43.
        CasoBloque{"ADollarSaleSpeaksDollarsAndChangesAtItsRate",
                   [](clPedidoReimpresion& v, TConfiguracionTicket&, ContextoCaja&) {
                     v.Pedido.ClaveMoneda = QStringLiteral("USD");
                     v.Pedido.ValorTipoCambio = Dec(17.4567);
                     v.Pedido.SubTotal = Dec(8.62);
                     v.Pedido.ImporteTotal = Dec(10);
                     v.Pedido.ImportePagado = Dec(200);
                   },
                   {QStringLiteral("     Total:") + B(22) + QStringLiteral("$ 10.00"), QString(), QString(),
                    B(10) + QStringLiteral("(DIEZ Dólares 00/100 USD)") + B(10), QString(),
                    // At the rate as given: 10 dollars are 174.57.
                    Cambio(QStringLiteral("$ 25.43")), QString()},
                   {QStringLiteral("Pesos")}},
        CasoBloque{
            "PaidExactlyTheTotalAtTheRateGivesZeroChange",
            [](clPedidoReimpresion& v, TConfiguracionTicket&, ContextoCaja&) {
              v.Pedido.ClaveMoneda = QStringLiteral("USD");
              v.Pedido.ValorTipoCambio = Dec(17.5);
              v.Pedido.ImporteTotal = Dec(10);
              v.Pedido.ImportePagado = Dec(175);
            },
            {B(10) + QStringLiteral("(DIEZ Dólares 00/100 USD)") + B(10), QString(), kSinCambio, QString()},
            {}},
        CasoBloque{"PaidBelowTheTotalPrintsZeroNotANegative",
                   [](clPedidoReimpresion& v, TConfiguracionTicket&, ContextoCaja&) {
                     v.Pedido.ImportePagado = Dec(50);
                   },
                   {QString(), kSinCambio, QString()},
                   {QStringLiteral("-$")}},
        // Change is printed even when the layout lists no payments.
        CasoBloque{"TheChangeLinePrintsWithoutThePaymentsFlag",
                   [](clPedidoReimpresion&, TConfiguracionTicket& k, ContextoCaja&) {
                     k.ImporteFormaPago = false;
                     k.ImporteConLetra = false;
                   },
                   {QStringLiteral("     Total:") + B(21) + QStringLiteral("$ 120.00"),
                    Cambio(QStringLiteral("$ 80.00")), QString()},
                   {QStringLiteral("Sin Pagos")}},
        CasoBloque{"AThreeDecimalCompanyPrintsItsDecimals",
                   [](clPedidoReimpresion&, TConfiguracionTicket&, ContextoCaja& c) {
                     c.AplicarMascaras(MascarasPorDecimales(3));
                   },
                   {F(QStringLiteral("P-001") + B(13) + B(1) + B(3) + QStringLiteral("2.000") + B(1) + B(4) +
                      QStringLiteral("$30.000")),
                    QStringLiteral("Refresco cola 600m/ ") + B(17) + QStringLiteral("H87 ") + B(3) +
                        QStringLiteral("0.000"),
                    F(QStringLiteral("P-002") + B(13) + B(1) + QStringLiteral("1234.500") + B(1) + B(4) +
                      QStringLiteral("$95.500"))},
                   {}},
        // Every line the back office sends prints and counts, even three of
        // one product.
        CasoBloque{"EveryLineSentPrintsAndCounts",
                   [](clPedidoReimpresion& v, TConfiguracionTicket&, ContextoCaja&) {
                     v.lstDetalles.append(v.lstDetalles.first());
                     v.lstDetalles.append(v.lstDetalles.first());
                   },
                   {D, QStringLiteral("     Cantidad de P. ") + B(19) + QStringLiteral("4"), QString(),
                    QStringLiteral("     Sub-Total ") + B(17) + QStringLiteral("$ 103.45")},
                   {}}),
    [](const ::testing::TestParamInfo<CasoBloque>& i) { return std::string(i.param.nombre); });

// The back office writes its date-times with a zone or without one; the
// ticket prints the moment in this terminal's time. In a zone six hours
// behind UTC none of these reads the same as the text sent or as UTC.
TEST_F(VentaWeb, TheSalesDateAndTimePrintInLocalTime) {
  const ZonaHoraria zona("<-06>6");
  ventas.ConfiguracionTicket(Completa());
  const struct {
    const char* enviado;
    const char* fecha;
    const char* hora;
  } casos[] = {
      {"2026-03-02T03:30:00Z", "01/03/2026", "21:30:00"},
      {"2026-03-02T01:30:00+02:00", "01/03/2026", "17:30:00"},
      {"2026-03-01T23:15:00-08:00", "02/03/2026", "01:15:00"},
      {"2026-03-01T11:06:00", "01/03/2026", "11:06:00"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.enviado);
    clPedidoReimpresion venta = VentaWebBase();
    ASSERT_TRUE(
        backoffice::soap::LeerFechaHora(QString::fromLatin1(c.enviado), venta.Pedido.FechaHoraTermino));
    const TicketGenerado t = Generar(venta);
    ASSERT_TRUE(t.Generado);
    EXPECT_TRUE(Contiene(t.Lineas, {QStringLiteral("Fecha: ") + QLatin1String(c.fecha) + B(2) + B(6) +
                                    QStringLiteral("Hora: ") + QLatin1String(c.hora) + QStringLiteral(" ")}));
  }
}

TEST_F(VentaWeb, WithoutASaleLayoutNothingIsGenerated) {
  TConfiguracionTicket k = Completa();
  k.IdEmpresa = 2;
  ventas.ConfiguracionTicket(k);
  const TicketGenerado t = Generar(VentaWebBase());
  EXPECT_FALSE(t.Generado);
  EXPECT_TRUE(t.Lineas.isEmpty());
  EXPECT_EQ(avisos.mensajes,
            QStringList{
                QStringLiteral("No es posible imprimir el ticket. La empresa seleccionada no cuenta con una "
                               "configuración de ticket para ventas.")});
}

TEST_F(VentaWeb, AStoreFailureIsShownAndGivesNoTicket) {
  ventas.ConfiguracionTicket(Completa());
  conexion.Ejecutar("DROP TABLE IdsClientes");
  const TicketGenerado t = Generar(VentaWebBase());
  EXPECT_FALSE(t.Generado);
  EXPECT_TRUE(t.Lineas.isEmpty());
  ASSERT_EQ(avisos.mensajes.size(), 2) << avisos.mensajes.join(u'|').toStdString();
  EXPECT_TRUE(avisos.mensajes[0].contains(QStringLiteral(" Error Generar Ticket: ")))
      << avisos.mensajes[0].toStdString();
  EXPECT_EQ(avisos.mensajes[1], QStringLiteral("Ocurrió un error al generar el ticket"));
}

// The query of the fake back office's fixture sale: register 1, series
// "A", folio 101, seller 1.
sync::ConsultaVentaWeb ConsultaFixture(const BackofficeFalso& backoffice) {
  sync::ConsultaVentaWeb c;
  c.parametros.credenciales = {QStringLiteral("demo"), QStringLiteral("cajero1"), QStringLiteral("secreto1")};
  c.parametros.urlServiciosWeb = backoffice.UrlBase();
  c.idVendedorWeb = 1;
  c.idCaja = 1;
  c.serie = QStringLiteral("A");
  c.folio = 101;
  return c;
}

// The query against the fake back office and its fixture sale.
class ConsultaVentaWeb : public ::testing::Test {
 protected:
  ConsultaVentaWeb() { backoffice.Iniciar(); }

  sync::ConsultaVentaWeb Consulta() const { return ConsultaFixture(backoffice); }

  BackofficeFalso backoffice;
};

TEST_F(ConsultaVentaWeb, TheHeldSaleComesBackWithItsLinesAndWithoutTheStatus) {
  const QList<clPedidoReimpresion> ventas = sync::ConsultarVentasWeb(Consulta());
  ASSERT_EQ(ventas.size(), 1);
  const backoffice::clPedidoComercial& p = ventas[0].Pedido;
  EXPECT_EQ(p.IdPedido, 4411);
  EXPECT_EQ(p.Serie, QStringLiteral("A"));
  EXPECT_EQ(p.Folio, 101);
  EXPECT_EQ(p.IdVendedor, 1);
  EXPECT_EQ(p.ImporteTotal.Texto(), QStringLiteral("37"));
  EXPECT_EQ(p.SubTotal.Texto(), QStringLiteral("31.90"));
  EXPECT_EQ(p.FechaHoraTermino, QDateTime(QDate(2026, 3, 1), QTime(11, 6, 0)));
  ASSERT_EQ(ventas[0].lstDetalles.size(), 1);
  EXPECT_EQ(ventas[0].lstDetalles[0].NumeroProducto, QStringLiteral("7501055300075"));
  EXPECT_EQ(ventas[0].lstDetalles[0].Cantidad.Texto(), QStringLiteral("2"));

  const QList<BackofficeFalso::PeticionRecibida> peticiones = backoffice.Peticiones();
  ASSERT_EQ(peticiones.size(), 1);
  const BackofficeFalso::PeticionRecibida& r = peticiones[0];
  EXPECT_EQ(r.operacion, QStringLiteral("ObtenerPedidosParaReimpresion"));
  EXPECT_EQ(r.Parametro(QStringLiteral("idVendedor")), QStringLiteral("1"));
  EXPECT_EQ(r.Parametro(QStringLiteral("idCaja")), QStringLiteral("1"));
  EXPECT_EQ(r.Parametro(QStringLiteral("serie")), QStringLiteral("A"));
  EXPECT_EQ(r.Parametro(QStringLiteral("folio")), QStringLiteral("101"));
  EXPECT_EQ(r.Parametro(QStringLiteral("idDispositivo")), QStringLiteral("Windows"));
}

TEST_F(ConsultaVentaWeb, AnAnswerWithOnlyItsStatusGivesNoSales) {
  Guion soloEstado;
  soloEstado.modo = Guion::Modo::SoloEstado;
  Guion rechazo;
  rechazo.modo = Guion::Modo::EstadoDistinto;
  rechazo.estado = 3;
  rechazo.mensaje = QStringLiteral("No permitido");
  const struct {
    const char* nombre;
    std::optional<Guion> guion;
    std::function<void(sync::ConsultaVentaWeb&)> preparar;
  } casos[] = {
      {"status only", soloEstado, [](sync::ConsultaVentaWeb&) {}},
      {"a refusal", rechazo, [](sync::ConsultaVentaWeb&) {}},
      {"a folio it does not hold", std::nullopt, [](sync::ConsultaVentaWeb& c) { c.folio = 102; }},
      {"another series", std::nullopt, [](sync::ConsultaVentaWeb& c) { c.serie = QStringLiteral("B"); }},
      {"another register", std::nullopt, [](sync::ConsultaVentaWeb& c) { c.idCaja = 2; }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    backoffice.Limpiar();
    if (c.guion) backoffice.Programar(QStringLiteral("ObtenerPedidosParaReimpresion"), *c.guion);
    sync::ConsultaVentaWeb consulta = Consulta();
    c.preparar(consulta);
    EXPECT_TRUE(sync::ConsultarVentasWeb(consulta).isEmpty());
    EXPECT_EQ(backoffice.Peticiones().size(), 1);
  }
}

TEST_F(ConsultaVentaWeb, ATransportFailureReachesTheCaller) {
  const struct {
    const char* nombre;
    Guion::Modo modo;
    TipoErrorSoap tipo;
  } casos[] = {
      {"a SOAP fault", Guion::Modo::Falla, TipoErrorSoap::FallaSoap},
      {"an HTML error page", Guion::Modo::Error500, TipoErrorSoap::EstadoHttp},
      {"not XML", Guion::Modo::NoXml, TipoErrorSoap::NoEsXml},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    backoffice.Limpiar();
    Guion g;
    g.modo = c.modo;
    backoffice.Programar(QStringLiteral("ObtenerPedidosParaReimpresion"), g);
    try {
      sync::ConsultarVentasWeb(Consulta());
      ADD_FAILURE() << "no exception";
    } catch (const ErrorSoap& e) {
      EXPECT_EQ(e.Tipo(), c.tipo) << e.what();
    }
  }
  backoffice.Limpiar();
  const sync::ConsultaVentaWeb consulta = Consulta();
  backoffice.Detener();
  try {
    sync::ConsultarVentasWeb(consulta);
    ADD_FAILURE() << "no exception with the back office stopped";
  } catch (const ErrorSoap& e) {
    EXPECT_EQ(e.Tipo(), TipoErrorSoap::Conexion) << e.what();
  }
}

// The fixture sale as it arrives, reprinted from the answer alone: its
// decimals come as text and are printed at the company's.
TEST_F(VentaWeb, TheAnsweredSaleReprints) {
  BackofficeFalso backoffice;
  backoffice.Iniciar();
  const QList<clPedidoReimpresion> respuesta = sync::ConsultarVentasWeb(ConsultaFixture(backoffice));
  ASSERT_EQ(respuesta.size(), 1);
  const QStringList ticket = Ticket(respuesta[0], Completa());
  EXPECT_TRUE(Contiene(
      ticket,
      {QStringLiteral("Serie: A") + B(10) + B(1) + B(10) + QStringLiteral("Folio: 101 "),
       QStringLiteral("Fecha: 01/03/2026") + B(1) + B(1) + B(6) + QStringLiteral("Hora: 11:06:00 ")}));
  EXPECT_TRUE(Contiene(ticket, {F(QStringLiteral("7501055300075") + B(5) + B(1) + B(4) +
                                  QStringLiteral("2.00") + B(1) + B(5) + QStringLiteral("$37.00")),
                                QStringLiteral("Refresco de cola 6/ ") + B(17) + QStringLiteral("H87 ") +
                                    B(4) + QStringLiteral("0.00")}));
  EXPECT_TRUE(Contiene(ticket, {QStringLiteral("     Sub-Total ") + B(18) + QStringLiteral("$ 31.90")}));
  EXPECT_TRUE(Contiene(
      ticket, {QStringLiteral("     Total:") + B(22) + QStringLiteral("$ 37.00"), QString(), QString()}));
  EXPECT_TRUE(Contiene(ticket, {kSinCambio, QString()}));
}

}  // namespace
}  // namespace zarvo::pruebas

// A reader that cannot read what a sale or a payment is priced with makes
// the step refuse in the cashier's words; it never hands back an empty
// answer that prices a line without its taxes, at cost 0, in the wrong
// currency or unit, without its promotions or without the customer's
// choices.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "AyudaCatalogo.h"
#include "core/Logs.h"
#include "payment/LNTiposCambio.h"
#include "payment/ProcesoPago.h"
#include "payment/TiposCambioBD.h"
#include "payment/VentaCobroPrueba.h"
#include "sale/CatalogoPromocionesBD.h"
#include "sale/CatalogoVentaBD.h"
#include "sale/ConsultaPrecioProducto.h"
#include "sale/Venta.h"
#include "sale/agil/VentaAgil.h"
#include "support/TablaRecortada.h"

using namespace zarvo;

namespace {

const QString kSinImpuestos = QStringLiteral("No se pudieron leer los impuestos del producto: ");
const char* const kSinProducto = "No se pudo leer el producto: ";
const char* const kSinCosto = "No se pudo leer el costo del producto: ";
const char* const kSinCliente = "No se pudo leer el cliente: ";
const char* const kSinTipoCambio = "No se pudo leer el tipo de cambio: ";
const char* const kSinUnidad = "No se pudo leer la unidad de medida: ";
const char* const kSinConversion = "No se pudo leer la conversión de unidades: ";
const char* const kSinPromociones = "No se pudieron leer las promociones del producto: ";
const QDateTime kHoy(QDate(2026, 3, 10), QTime(12, 0));

// A peso sale over a small store whose product 1 pays IVA and product 2 is
// priced by the kilo and sold by the gram; every product has 10 % off for
// every customer, and the company checks prices against cost. The readers
// fail as a store does when a table lost a column or the table itself.
struct LectoresFallidos {
  pruebas::TiendaCatalogo t;
  CatalogoVentaBD catalogo{t.conexion, 1};
  CatalogoPromocionesBD promociones{t.conexion, 1};
  ContextoCaja caja;
  TiposCambioBD tipos{t.conexion, caja, [] { return kHoy; }};
  std::unique_ptr<Venta> venta;
  const ClienteVenta cliente{5, QStringLiteral("C5"), QStringLiteral("Cliente"), 1};
  TMoneda dolar;

  LectoresFallidos() {
    t.AgregarProducto({.id = 1, .codigo = QStringLiteral("P1"), .barcode = QStringLiteral("7501")});
    t.AgregarImpuesto(1, 1, QStringLiteral("IVA"), 0.16, kNoAfectaSubTotal, 1);
    t.AgregarProducto({.id = 2,
                       .codigo = QStringLiteral("P2"),
                       .barcode = QStringLiteral("7502"),
                       .precio1 = 200,
                       .unidad = QStringLiteral("KGM"),
                       .usaUnidades = 1,
                       .claveVenta = QStringLiteral("GRM")});
    t.AgregarUnidad(1, QStringLiteral("KGM"), QStringLiteral("Kilogramo"));
    t.AgregarUnidad(2, QStringLiteral("GRM"), QStringLiteral("Gramo"));
    t.AgregarConversion(1, 1, 2, 1000);
    t.conexion.Ejecutar(
        "INSERT INTO IdsPromociones (IdPromocionServidor, Nombre, IdTipoPromocion, MontoPorcentaje, "
        "IdEstatusPromocion, AplicaTodosProductos, AplicaTodosClientes, TipoDescuento, PeriodoPromocion, "
        "IdEmpresa, Horario1, Horario2, Horario3) "
        "VALUES (4, 'Diez', 1, 10, '1', '-1', '-1', 'A', 'ABIERTO', 1, '0', '0', '0')");
    t.AgregarConfiguracion(QStringLiteral("ValidacionCostoProductoParaVenta"), QStringLiteral("1"));
    caja.IdEmpresaActual = 1;
    caja.IdMonedaEmpresa = 1;
    caja.ClaveMonedaEmpresa = QStringLiteral("MXN");
    dolar.IdMoneda = 2;
    dolar.IdEmpresa = 1;
    dolar.Clave = QStringLiteral("USD");
    venta = std::make_unique<Venta>(catalogo, tipos, caja);
    venta->EstablecerCatalogoPromociones(&promociones);
    venta->EstablecerCliente(cliente);
  }

  TProducto Producto() { return catalogo.ProductoPorCodigo(QStringLiteral("7501")); }
  // Register 3 with its folios: a quick sale's entry would be stored.
  void CajaConFolios() {
    t.conexion.Ejecutar(
        "INSERT INTO idsInformacionVendedor (IdCaja, Caja, SerieVenta, FolioVenta, TipoCaja, IdEmpresa, "
        "IdUsuarioVendedor) VALUES (3, 'Caja 1', 'A', '125', 1, 1, '44')");
    caja.CajaActual.IdCaja = 3;
    caja.CajaActual.SerieVenta = QStringLiteral("A");
    caja.CajaActual.FolioVenta = QStringLiteral("125");
    caja.EmpresaActual.FacturacionGlobal = true;
  }
  void TipoCambioDolarHoy(double valor) {
    t.conexion
        .Preparar(
            "INSERT INTO IdsTiposCambio (Valor, FechaAplica, IdEmpresa, ClaveMoneda) VALUES (:PV, :PF, 1, "
            "'USD')")
        .Enlazar("PV", valor)
        .Enlazar("PF", TextoFechaAplica(kHoy))
        .Ejecutar();
  }
  int Contar(const char* sql) {
    bd::Sentencia s = t.conexion.Preparar(sql);
    return s.Siguiente() ? int(s.Entero64En(0)) : -1;
  }
};

// What the ticket holds, to tell that a refused step changed nothing.
struct Ticket {
  QList<QPair<double, double>> lineas;  // quantity, amount
  double total = 0;
  bool operator==(const Ticket&) const = default;
};
Ticket Foto(const Venta& venta) {
  Ticket foto;
  for (const LineaVenta& l : venta.Detalle()) foto.lineas.append({l.Cantidad, l.Importe});
  foto.total = venta.Totales().Total;
  return foto;
}

TEST(LectoresFallidos, ATaxReaderThatFailsRefusesTheLineAndThePriceCheck) {
  const struct {
    const char* caso;
    const char* nueva;  // the table that replaces it, if any
    const char* tecnico;
  } casos[] = {
      {"a renamed column",
       "CREATE TABLE idsProductosImpuestos (IDProductoImpuesto INTEGER PRIMARY KEY, IDProducto INTEGER, Tipo "
       "TEXT, Impuesto TEXT, TipoFactor TEXT, Tasa REAL, Desglosar TEXT, AplicarEn TEXT, Orden INTEGER)",
       "no such column: TasaOCuota"},
      {"a missing table", nullptr, "no such table: idsProductosImpuestos"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    LectoresFallidos f;
    f.t.conexion.Ejecutar("DROP TABLE idsProductosImpuestos");
    if (c.nueva) f.t.conexion.Ejecutar(c.nueva);
    const ResultadoVenta resultado = f.venta->AgregarPorCodigo(QStringLiteral("7501"), false);
    EXPECT_EQ(resultado.estado, ResultadoVenta::Estado::Rechazado);
    EXPECT_TRUE(resultado.EnCuadroMensaje);
    EXPECT_TRUE(resultado.Mensaje.startsWith(kSinImpuestos)) << resultado.Mensaje.toStdString();
    EXPECT_TRUE(resultado.Mensaje.contains(QLatin1String(c.tecnico))) << resultado.Mensaje.toStdString();
    // Never a line priced without its taxes.
    EXPECT_TRUE(f.venta->Detalle().isEmpty());
    EXPECT_DOUBLE_EQ(f.venta->Totales().Total, 0);
    EXPECT_TRUE(f.t.carpeta.Leer(kLogExcepciones).contains(QLatin1String(c.tecnico)));

    const PrecioConsultado precio = ConsultarPrecioProducto(
        f.catalogo, QStringLiteral("P1"), 0, {}, QStringLiteral("#,##0.00"), QStringLiteral("$ #,##0.00"));
    EXPECT_EQ(precio.Respuesta.IdRespuesta, 1);
    EXPECT_TRUE(precio.Respuesta.MensajeRespuesta.startsWith(kSinImpuestos));
  }
}

// The ticket holds one line of product 1 when the store starts failing; the
// cashier then takes a step that needs what the failing reader reads.
TEST(LectoresFallidos, EachReaderThatFailsRefusesTheStepAndLeavesTheTicketAsItWas) {
  using Accion = std::function<void(LectoresFallidos&)>;
  using Paso = std::function<ResultadoVenta(LectoresFallidos&)>;
  const Accion sinArticulos = [](LectoresFallidos& f) { f.t.conexion.Ejecutar("DROP TABLE IdsArticulos"); };
  const Accion sinTiposCambio = [](LectoresFallidos& f) {
    f.t.conexion.Ejecutar("DROP TABLE IdsTiposCambio");
  };
  const Accion sinUnidades = [](LectoresFallidos& f) {
    f.t.conexion.Ejecutar("DROP TABLE IdsUnidadesMedida");
  };
  const Accion sinConversiones = [](LectoresFallidos& f) {
    f.t.conexion.Ejecutar("DROP TABLE IdsConversionesUnidadesMedida");
  };
  const Accion sinPromociones = [](LectoresFallidos& f) {
    f.t.conexion.Ejecutar("DROP TABLE IdsPromociones");
  };
  const Paso escanear = [](LectoresFallidos& f) {
    return f.venta->AgregarPorCodigo(QStringLiteral("7501"), false);
  };
  const Paso gramos = [](LectoresFallidos& f) {
    return f.venta->AgregarPorCodigo(QStringLiteral("250*7502"), false);
  };
  const struct {
    const char* caso;
    Accion romper;  // the failing store, and what the cashier did meanwhile
    Paso paso;      // a step given a product read before breaks the store itself
    const char* mensaje;
    const char* tecnico;
    const char* consultaPrecio;         // the price check's refusal, when it reads the same
    const char* codigoConsulta = "P1";  // the product it asks for
  } casos[] = {
      {"the product, scanned", sinArticulos, escanear, kSinProducto, "no such table: IdsArticulos",
       kSinProducto},
      {"the product, looked up on the manual tab", sinArticulos,
       [](LectoresFallidos& f) { return f.venta->BuscarProductoManual(QStringLiteral("P1")).resultado; },
       kSinProducto, "no such table: IdsArticulos", nullptr},
      {"the cost of a product chosen from the pick list", [](LectoresFallidos&) {},
       [](LectoresFallidos& f) {
         const TProducto elegido = f.Producto();
         f.t.conexion.Ejecutar("DROP TABLE IdsArticulos");
         return f.venta->AgregarPorCodigo(QStringLiteral("7501"), false, elegido);
       },
       kSinCosto, "no such table: IdsArticulos", nullptr},
      {"the cost of the manual tab's product", [](LectoresFallidos&) {},
       [](LectoresFallidos& f) {
         EntradaManual entrada;
         entrada.TextoProducto = QStringLiteral("P1");
         entrada.Producto = f.Producto();
         entrada.Cantidad = QStringLiteral("1");
         entrada.Precio = QStringLiteral("10");
         f.t.conexion.Ejecutar("DROP TABLE IdsArticulos");
         return f.venta->AgregarManual(entrada);
       },
       kSinCosto, "no such table: IdsArticulos", nullptr},
      {"the cost of a price typed in the grid", sinArticulos,
       [](LectoresFallidos& f) {
         return f.venta->EditarPrecio(0, QStringLiteral("9"), {.ModoGerente = true});
       },
       kSinCosto, "no such table: IdsArticulos", nullptr},
      {"the company's cost check",
       [](LectoresFallidos& f) { f.t.conexion.Ejecutar("DROP TABLE Configuraciones"); }, escanear,
       "No se pudo leer la validación del costo del producto: ", "no such table: Configuraciones", nullptr},
      {"the customer's broken-out taxes, chosen while the store fails",
       [](LectoresFallidos& f) {
         f.t.conexion.Ejecutar("DROP TABLE IdsClientes");
         f.t.conexion.Ejecutar(
             "CREATE TABLE IdsClientes (ID INTEGER PRIMARY KEY, CIDCliente INTEGER, Desglosar TEXT)");
         f.venta->EstablecerCliente(f.cliente);
       },
       escanear, kSinCliente, "no such column: DesglosarImpuestos", kSinCliente},
      {"the rate of a price list in dollars",
       [](LectoresFallidos& f) {
         f.t.conexion.Ejecutar("DROP TABLE IdsTiposCambio");
         f.caja.EmpresaExtraActual.MonedaPrecioProducto1 = f.dolar;
         f.venta->EstablecerCliente(f.cliente);
       },
       escanear, kSinTipoCambio, "no such table: IdsTiposCambio", nullptr},
      {"the rate of a customer who buys in dollars", sinTiposCambio,
       [](LectoresFallidos& f) { return f.venta->EstablecerMonedaVenta(f.dolar); }, kSinTipoCambio,
       "no such table: IdsTiposCambio", nullptr},
      {"the rate of an entry in dollars",
       [](LectoresFallidos& f) {
         f.TipoCambioDolarHoy(17.5);
         f.venta->EstablecerMonedaVenta(f.dolar);
         f.t.conexion.Ejecutar("DROP TABLE IdsTiposCambio");
       },
       escanear, kSinTipoCambio, "no such table: IdsTiposCambio", nullptr},
      {"the conversion of a product sold by the gram", sinConversiones, gramos, kSinConversion,
       "no such table: IdsConversionesUnidadesMedida", kSinConversion, "P2"},
      {"the units of a product sold by the gram", sinUnidades, gramos, kSinUnidad,
       "no such table: IdsUnidadesMedida", kSinUnidad, "P2"},
      {"a unit whose factor the store lacks",
       [](LectoresFallidos& f) {
         f.t.conexion.Ejecutar("DROP TABLE IdsUnidadesMedida");
         f.t.conexion.Ejecutar(
             "CREATE TABLE IdsUnidadesMedida (IdUnidadMedida INTEGER, IdEmpresa INTEGER, ClaveUnidad TEXT, "
             "ClaveSAT TEXT, Descripcion TEXT, UsaBascula INTEGER, IdUnidadTORVANE INTEGER, "
             "NumeroDecimales INTEGER)");
         f.t.conexion.Ejecutar(
             "INSERT INTO IdsUnidadesMedida (IdUnidadMedida, IdEmpresa, ClaveUnidad) VALUES (1, 1, 'KGM')");
       },
       gramos, kSinUnidad, "Columna desconocida: FactorConversion", kSinUnidad, "P2"},
      {"the units of the manual tab's product", sinConversiones,
       [](LectoresFallidos& f) { return f.venta->BuscarProductoManual(QStringLiteral("P2")).resultado; },
       kSinConversion, "no such table: IdsConversionesUnidadesMedida", nullptr},
      {"the unit chosen on the manual tab", [](LectoresFallidos&) {},
       [](LectoresFallidos& f) {
         EntradaManual entrada;
         entrada.TextoProducto = QStringLiteral("P2");
         entrada.Producto = f.catalogo.ProductoPorCodigo(QStringLiteral("7502"));
         entrada.Cantidad = QStringLiteral("250");
         // The kilo's price, as the tab shows it for a gram read at factor 1.
         entrada.Precio = QStringLiteral("200.00");
         entrada.ClaveUnidad = QStringLiteral("GRM");
         f.t.conexion.Ejecutar("DROP TABLE IdsConversionesUnidadesMedida");
         return f.venta->AgregarManual(entrada);
       },
       kSinConversion, "no such table: IdsConversionesUnidadesMedida", nullptr},
      {"the promotions of a product new to the ticket", sinPromociones, gramos, kSinPromociones,
       "no such table: IdsPromociones", nullptr},
      {"a promotion whose row lacks its hours",
       [](LectoresFallidos& f) {
         pruebas::DejarSoloColumnas(
             f.t.conexion, "IdsPromociones",
             "IdPromocionServidor, Nombre, Descripcion, IdTipoPromocion, TipoPromocion, MontoPrecio, "
             "MontoPorcentaje, Cantidad1, Cantidad2, IdEstatusPromocion, AplicaTodosProductos, "
             "AplicaTodosClientes, TipoDescuento, PeriodoPromocion, FechaInicial, FechaFinal, IdEmpresa");
       },
       gramos, kSinPromociones, "Columna desconocida: Horario1", nullptr},
      {"the promotions of the ticket priced again in another list", sinPromociones,
       [](LectoresFallidos& f) { return f.venta->ActualizarPreciosListaCliente(); }, kSinPromociones,
       "no such table: IdsPromociones", nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    LectoresFallidos f;
    ASSERT_EQ(escanear(f).estado, ResultadoVenta::Estado::Agregado);
    const Ticket antes = Foto(*f.venta);
    c.romper(f);

    const ResultadoVenta resultado = c.paso(f);
    EXPECT_EQ(resultado.estado, ResultadoVenta::Estado::Rechazado);
    EXPECT_TRUE(resultado.EnCuadroMensaje);
    EXPECT_EQ(resultado.Mensaje, QString::fromUtf8(c.mensaje) + QLatin1String(c.tecnico));
    EXPECT_TRUE(Foto(*f.venta) == antes) << "the ticket changed";
    EXPECT_TRUE(f.t.carpeta.Leer(kLogExcepciones).contains(QLatin1String(c.tecnico)));

    if (!c.consultaPrecio) continue;
    ClienteConsultaPrecio cliente;
    cliente.IdCliente = f.cliente.IdCliente;
    const PrecioConsultado precio =
        ConsultarPrecioProducto(f.catalogo, QString::fromUtf8(c.codigoConsulta), 0, cliente,
                                f.caja.FormatoNumero, f.caja.FormatoMoneda);
    EXPECT_EQ(precio.Respuesta.IdRespuesta, 1);
    EXPECT_EQ(precio.Respuesta.MensajeRespuesta,
              QString::fromUtf8(c.consultaPrecio) + QLatin1String(c.tecnico));
  }
}

// The promotions modal says what it could not read, not that there is none.
TEST(LectoresFallidos, TheLinesPromotionsThatCannotBeReadAreNotShownAsNone) {
  LectoresFallidos f;
  ASSERT_EQ(f.venta->AgregarPorCodigo(QStringLiteral("7501"), false).estado,
            ResultadoVenta::Estado::Agregado);
  f.t.conexion.Ejecutar("DROP TABLE IdsPromociones");
  const PromocionesLinea lista = f.venta->PromocionesDeLinea(0);
  EXPECT_EQ(lista.Mensaje, QLatin1String(kSinPromociones) + QStringLiteral("no such table: IdsPromociones"));
  EXPECT_TRUE(lista.Promociones.isEmpty());
}

TEST(LectoresFallidos, TheQuickSaleRefusesAnEntryWhoseReaderFailedAndStoresNothing) {
  const EntradaAgil producto1{.Texto = QStringLiteral("7501")};
  const struct {
    const char* caso;
    std::vector<const char*> romper;
    bool enDolares;  // the customer buys in dollars (today's rate not yet given)
    EntradaAgil entrada;
    const char* mensaje;
  } casos[] = {
      {"the product",
       {"DROP TABLE IdsArticulos"},
       false,
       producto1,
       "No se pudo leer el producto: no such table: IdsArticulos"},
      {"the cost",
       {"DROP TABLE Configuraciones"},
       false,
       producto1,
       "No se pudo leer la validación del costo del producto: no such table: Configuraciones"},
      {"the customer's rate",
       {"DROP TABLE IdsTiposCambio"},
       true,
       producto1,
       "No se pudo leer el tipo de cambio: no such table: IdsTiposCambio"},
      {"the customer's broken-out taxes",
       {"CREATE TABLE SinDesglose AS SELECT ID, CIDCliente, NumeroCliente, RazonSocial, IdCatCliente, "
        "IdCatPrecio, "
        "IdEmpresa, IdMoneda FROM IdsClientes",
        "DROP TABLE IdsClientes", "ALTER TABLE SinDesglose RENAME TO IdsClientes"},
       false,
       producto1,
       "No se pudo leer el cliente: no such column: DesglosarImpuestos"},
      {"the product's taxes",
       {"DROP TABLE idsProductosImpuestos"},
       false,
       producto1,
       "No se pudieron leer los impuestos del producto: no such table: idsProductosImpuestos"},
      {"the units the picker offers",
       {"DROP TABLE IdsUnidadesMedida"},
       false,
       {.Texto = QStringLiteral("7502")},
       "No se pudo leer la unidad de medida: no such table: IdsUnidadesMedida"},
      {"the conversion of the unit chosen",
       {"DROP TABLE IdsConversionesUnidadesMedida"},
       false,
       {.Texto = QStringLiteral("250*7502"), .ClaveUnidad = QStringLiteral("GRM"), .UnidadElegida = true},
       "No se pudo leer la conversión de unidades: no such table: IdsConversionesUnidadesMedida"},
      {"the promotions",
       {"DROP TABLE IdsPromociones"},
       false,
       producto1,
       "No se pudieron leer las promociones del producto: no such table: IdsPromociones"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    LectoresFallidos f;
    f.CajaConFolios();
    LNVentaAgil agil(f.t.conexion, f.catalogo, f.tipos, f.caja);
    agil.EstablecerCatalogoPromociones(&f.promociones);
    // A customer whose rate cannot be read is not taken: that one is chosen first.
    if (c.enDolares) agil.EstablecerCliente(f.cliente, f.dolar, 0);
    for (const char* sql : c.romper) f.t.conexion.Ejecutar(sql);
    if (!c.enDolares) agil.EstablecerCliente(f.cliente, TMoneda{.IdMoneda = 1}, 0);
    ASSERT_EQ(agil.Cliente().IdCliente, f.cliente.IdCliente);

    const ResultadoAgil r = agil.AgregarProducto(c.entrada);
    EXPECT_EQ(r.estado, ResultadoAgil::Estado::Rechazado);
    EXPECT_TRUE(r.EnCuadroMensaje);
    EXPECT_FALSE(r.LimpiarEdit) << "the typed code was erased";
    EXPECT_EQ(r.Mensaje, QString::fromUtf8(c.mensaje));
    EXPECT_TRUE(agil.Detalle().isEmpty());
    EXPECT_EQ(f.Contar("SELECT COUNT(*) FROM IdsPedidos"), 0);
  }
}

// A dollar customer's sale with today's rate; then another customer, in
// euros, is chosen while the rates cannot be read.
TEST(LectoresFallidos, ARefusedRateLeavesTheSalesCurrencyRateAndRateIdAsTheyWere) {
  LectoresFallidos f;
  f.TipoCambioDolarHoy(17.5);
  const TMoneda euro{.IdMoneda = 3, .IdEmpresa = 1, .Clave = QStringLiteral("EUR")};
  const ClienteVenta otro{6, QStringLiteral("C6"), QStringLiteral("Otro"), 1};
  const QString mensaje = QLatin1String(kSinTipoCambio) + QStringLiteral("no such table: IdsTiposCambio");
  ASSERT_EQ(f.venta->EstablecerMonedaVenta(f.dolar).estado, ResultadoVenta::Estado::Modificado);
  const int idDolar = f.venta->IdTipoCambioVenta();
  ASSERT_GT(idDolar, 0);
  LNVentaAgil agil(f.t.conexion, f.catalogo, f.tipos, f.caja);
  ASSERT_EQ(agil.EstablecerCliente(f.cliente, f.dolar, 0).estado, ResultadoAgil::Estado::Modificado);
  f.t.conexion.Ejecutar("ALTER TABLE IdsTiposCambio RENAME TO TiposCambioFuera");

  const ResultadoVenta venta = f.venta->EstablecerMonedaVenta(euro);
  EXPECT_EQ(venta.estado, ResultadoVenta::Estado::Rechazado);
  EXPECT_EQ(venta.Mensaje, mensaje);
  EXPECT_EQ(f.venta->IdMonedaVenta(), 2);
  EXPECT_EQ(f.venta->ClaveMonedaVenta(), QStringLiteral("USD"));
  EXPECT_DOUBLE_EQ(f.venta->TipoCambioVenta(), 17.5);
  EXPECT_EQ(f.venta->IdTipoCambioVenta(), idDolar);

  const ResultadoAgil agilRechazo = agil.EstablecerCliente(otro, euro, 0);
  EXPECT_EQ(agilRechazo.estado, ResultadoAgil::Estado::Rechazado);
  EXPECT_TRUE(agilRechazo.EnCuadroMensaje);
  EXPECT_EQ(agilRechazo.Mensaje, mensaje);
  EXPECT_EQ(agil.Cliente().IdCliente, f.cliente.IdCliente) << "the customer was taken";
  EXPECT_EQ(agil.MonedaCliente().Clave, QStringLiteral("USD"));
  EXPECT_EQ(agil.ClientePrecio().ClaveMoneda, QStringLiteral("USD"));
  EXPECT_DOUBLE_EQ(agil.TipoCambioCliente(), 17.5);
}

// Nothing to the store when a rate of the payment's forms cannot be read.
class AlmacenQueCuenta : public AlmacenCobro {
 public:
  int guardados = 0;
  ResultadoGuardado GeneraVenta(const VentaPorCobrar&, const ValidacionPago&) override { return Guardar(); }
  ResultadoGuardado ActualizarVentaEnEspera(const VentaPorCobrar&, const ValidacionPago&) override {
    return Guardar();
  }
  ResultadoGuardado AgregarPagoCredito(const VentaPorCobrar&, const ValidacionPago&) override {
    return Guardar();
  }
  double ObtenerSaldoVentaCredito(int) override { return 0; }

 private:
  ResultadoGuardado Guardar() {
    ++guardados;
    return {true, {}, 11, 21, 0};
  }
};

TEST(LectoresFallidos, APaymentWhoseRatesCannotBeReadIsRefusedAndNothingIsStored) {
  const struct {
    const char* caso;
    std::function<void(VentaPorCobrar&)> venta;
  } casos[] = {
      {"cash in pesos", [](VentaPorCobrar& v) { pruebas::Capturar(v, {"150"}); }},
      {"a sale discounted whole", [](VentaPorCobrar& v) { v.VentaDescuentoTotal = true; }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    pruebas::TiendaCatalogo t;
    t.conexion.Ejecutar("DROP TABLE IdsTiposCambio");
    VentaPorCobrar venta = pruebas::VentaDeCien();
    c.venta(venta);
    TiposCambioBD tipos(t.conexion, venta.Caja, [] { return kHoy; });
    AlmacenQueCuenta almacen;
    PuertosCobro puertos;
    puertos.Almacen = &almacen;
    puertos.TiposCambio = &tipos;

    const ResultadoCobro r = EjecutarCobro(venta, puertos);
    EXPECT_EQ(r.aspecto, ResultadoCobro::Aspecto::BotonesDeVuelta);
    EXPECT_EQ(r.CuadroMensaje,
              QLatin1String(kSinTipoCambio) + QStringLiteral("no such table: IdsTiposCambio"));
    EXPECT_FALSE(r.VentaEjecutada);
    EXPECT_DOUBLE_EQ(r.SaldoPorPagar, 100);
    EXPECT_EQ(almacen.guardados, 0);
  }
}

}  // namespace

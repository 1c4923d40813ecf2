// Parking the sale as an open order: one transaction over header, folio,
// lines, tax totals and completion, and the one rule of when to park.

#include <gtest/gtest.h>

#include "AyudaVenta.h"
#include "core/AvisosCajero.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "payment/AlmacenCobroBD.h"
#include "payment/LNPedidos.h"
#include "sale/PedidoPendiente.h"
#include "sale/PedidosPorFecha.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;

namespace {

// Two lines (a soap with IVA 16 % broken out, a plain biscuit) for
// customer 5, parked into a store whose register 3 is at series "A",
// folio 125 for sales and "F" 40 for invoices.
class PedidoPendiente : public prueba::VentaPrueba {
 protected:
  PedidoPendiente() {
    conexion = bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("p.s3db")), "clave");
    CrearTablasBD(conexion);
    conexion.Ejecutar(
        "INSERT INTO idsEstatusPedido (IdEstatusPedido, Estatus) VALUES ('1', 'ABIERTO'), ('2', 'PAGADO')");
    conexion.Ejecutar(
        "INSERT INTO idsInformacionVendedor (IdCaja, Caja, SerieVenta, FolioVenta, SerieFactura, "
        "FolioFactura, "
        "TipoCaja, IdEmpresa) VALUES (3, 'Caja 1', 'A', '125', 'F', '40', 1, 1)");
    caja.IdEmpresaActual = 1;
    caja.CajaActual.IdCaja = 3;
    caja.AlmacenActual.IdAlmacen = 9;
    caja.EmpresaActual.FacturacionGlobal = true;
    catalogo.Agregar(1, QStringLiteral("JAB"), QStringLiteral("7501"), 21);
    catalogo.Impuesto(1, kAfectaSubTotal, prueba::Tasa(QStringLiteral("IVA"), 0.16));
    catalogo.Agregar(2, QStringLiteral("GAL"), QStringLiteral("7502"), 50);
    EXPECT_TRUE(venta->AgregarPorCodigo(QStringLiteral("3*7501"), false).Aceptado());
    EXPECT_TRUE(venta->AgregarPorCodigo(QStringLiteral("7502"), false).Aceptado());
    datos.Serie = QStringLiteral("A");
    datos.Folio = QStringLiteral("125");
    datos.Observaciones = QStringLiteral("Entregar el lunes");
    datos.IdVendedor = 4;
    datos.Ahora = QDateTime(QDate(2026, 12, 14), QTime(12, 30, 5));
  }

  TRespuesta Estacionar() { return InsertarPedidoVentaPendiente(conexion, *venta, caja, datos); }
  int Contar(const char* sql) {
    bd::Sentencia s = conexion.Preparar(sql);
    s.Siguiente();
    return int(s.Entero64En(0));
  }
  QString Folio(const char* sql = "SELECT FolioVenta FROM idsInformacionVendedor WHERE IdCaja = 3") {
    bd::Sentencia s = conexion.Preparar(sql);
    return s.Siguiente() ? s.TextoEn(0) : QStringLiteral("(sin caja)");
  }

  pruebas::CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion;
  DatosPedidoPendiente datos;
};

TEST_F(PedidoPendiente, TwoLinesBecomeOneOpenOrderWithItsLinesTaxesAndTheNextFolio) {
  const TRespuesta r = Estacionar();
  ASSERT_EQ(r.IdRespuesta, 0) << r.MensajeRespuesta.toStdString();

  bd::Sentencia p = conexion.Preparar("SELECT * FROM IdsPedidos");
  ASSERT_TRUE(p.Siguiente());
  EXPECT_EQ(QString::number(p.Entero("ID")), r.ValorRespuesta);
  EXPECT_EQ(p.Texto("IdEstatus"), QStringLiteral("1"));
  EXPECT_EQ(p.Texto("Fecha"), QStringLiteral("2026-12-14 12:30:05"));
  EXPECT_EQ(p.Texto("FechaTermino"), QStringLiteral("14/12/2026 12:30:05"));
  EXPECT_EQ(p.Entero("IDCliente"), 5);
  EXPECT_EQ(p.Entero("Enviado"), 0);
  EXPECT_EQ(p.Texto("Pendiente"), QStringLiteral("0"));
  EXPECT_EQ(p.Entero("CorteCajaRealizado"), 0);
  EXPECT_EQ(p.Texto("NumeroOrden"), QStringLiteral("A125"));
  EXPECT_EQ(p.Texto("Serie"), QStringLiteral("A"));
  EXPECT_EQ(p.Entero("FolioVenta"), 125);
  EXPECT_EQ(p.Entero("IdCaja"), 3);
  EXPECT_EQ(p.Entero("IdAlmacen"), 9);
  EXPECT_EQ(p.Entero("IdEmpresa"), 1);
  EXPECT_EQ(p.Entero("IdVendedor"), 4);
  EXPECT_EQ(p.Texto("ObservacionesPedido"), QStringLiteral("Entregar el lunes"));
  EXPECT_EQ(p.Texto("ClaveMoneda"), QStringLiteral("MXN"));
  EXPECT_EQ(p.Real("ValorTipoCambio"), 1.0);
  EXPECT_EQ(p.Texto("ClaveMonedaBase"), QStringLiteral("MXN"));
  EXPECT_EQ(p.Datos("FotoAntes"), FotoPedido());
  EXPECT_EQ(p.Datos("FotoDespues"), FotoPedido());
  EXPECT_TRUE(FotoPedido().startsWith("\x89PNG\r\n\x1a\n"));
  EXPECT_FALSE(p.Siguiente());

  bd::Sentencia d = conexion.Preparar(
      "SELECT IDPEd, IDPRoducto, Cantidad, PrecioUnitario, SubTotal, Total, Baja FROM IdsPedidosDetalle "
      "ORDER BY ID");
  ASSERT_TRUE(d.Siguiente());
  EXPECT_EQ(QString::number(d.Entero("IDPEd")), r.ValorRespuesta);
  EXPECT_EQ(d.Entero("IDPRoducto"), 1);
  EXPECT_EQ(d.Real("Cantidad"), 3.0);
  EXPECT_DOUBLE_EQ(d.Real("SubTotal"), 63.0);
  EXPECT_DOUBLE_EQ(d.Real("Total"), 73.08);
  EXPECT_EQ(d.Entero("Baja"), 0);
  ASSERT_TRUE(d.Siguiente());
  EXPECT_EQ(d.Entero("IDPRoducto"), 2);
  EXPECT_DOUBLE_EQ(d.Real("Total"), 50.0);
  EXPECT_FALSE(d.Siguiente());

  bd::Sentencia i = conexion.Preparar("SELECT IdPedido, Nombre, Impuesto FROM IdsImpuestosDetalles");
  ASSERT_TRUE(i.Siguiente());
  EXPECT_EQ(QString::number(i.Entero("IdPedido")), r.ValorRespuesta);
  EXPECT_EQ(i.Texto("Nombre"), QStringLiteral("IVA 16% $"));
  EXPECT_DOUBLE_EQ(i.Real("Impuesto"), 10.08);
  EXPECT_FALSE(i.Siguiente());

  EXPECT_EQ(Folio(), QStringLiteral("126"));
  EXPECT_EQ(Folio("SELECT FolioFactura FROM idsInformacionVendedor"), QStringLiteral("40"));
}

// The quick sale's list of open sales shows the parked ticket at its
// lines' total, all of it still owed.
TEST_F(PedidoPendiente, AParkedTicketIsListedAmongTheOpenSalesAtItsTotal) {
  ASSERT_EQ(Estacionar().IdRespuesta, 0);
  const QDate dia(2026, 12, 14);
  const APedido abiertas = ObtenePedidosPorFechaHoraEstatus(conexion, 1, 1, 3, dia, dia);
  ASSERT_EQ(abiertas.size(), 1);
  EXPECT_DOUBLE_EQ(abiertas[0].ImporteTotal, 123.08);
  EXPECT_DOUBLE_EQ(abiertas[0].Saldo, 123.08);
}

// The sales lookups open on today, or back on the day of the register's
// oldest held sale so that it is listed after midnight.
TEST_F(PedidoPendiente, TheLookupsOpenOnTheDayOfTheOldestHeldSale) {
  ASSERT_EQ(Estacionar().IdRespuesta, 0);
  const QDate dia(2026, 12, 14);
  struct Caso {
    const char* nombre;
    QDate hoy;
    int idCaja;
    QDate desde;
  };
  for (const Caso& c :
       {Caso{"el mismo día", dia, 3, dia}, Caso{"pasada la medianoche", dia.addDays(1), 3, dia},
        Caso{"días después", dia.addDays(5), 3, dia}, Caso{"otra caja", dia.addDays(1), 4, dia.addDays(1)}}) {
    const DiasConsulta dias = DiasConsultaVentas(conexion, 1, c.idCaja, c.hoy);
    EXPECT_EQ(dias.Desde, c.desde) << c.nombre;
    EXPECT_EQ(dias.Hasta, c.hoy) << c.nombre;
  }
  // Paid, it no longer holds the lookup back.
  conexion.Ejecutar("UPDATE IdsPedidos SET IdEstatus = '2'");
  EXPECT_EQ(DiasConsultaVentas(conexion, 1, 3, dia.addDays(1)).Desde, dia.addDays(1));
}

TEST_F(PedidoPendiente, WithoutGlobalInvoicingTheInvoiceFolioAdvances) {
  caja.EmpresaActual.FacturacionGlobal = false;
  datos.Serie = QStringLiteral(" F ");
  datos.Folio = QStringLiteral(" 40 ");
  ASSERT_EQ(Estacionar().IdRespuesta, 0);
  EXPECT_EQ(Folio("SELECT FolioFactura FROM idsInformacionVendedor"), QStringLiteral("41"));
  EXPECT_EQ(Folio(), QStringLiteral("125"));
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos WHERE NumeroOrden = 'F40'"), 1);
}

TEST_F(PedidoPendiente, TwoParkingsTakeTwoFoliosAndTwoIds) {
  const TRespuesta primero = Estacionar();
  datos.Folio = QStringLiteral("126");
  const TRespuesta segundo = Estacionar();
  ASSERT_EQ(primero.IdRespuesta, 0);
  ASSERT_EQ(segundo.IdRespuesta, 0);
  EXPECT_NE(primero.ValorRespuesta, segundo.ValorRespuesta);
  EXPECT_EQ(Folio(), QStringLiteral("127"));
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidosDetalle"), 4);
  EXPECT_EQ(Contar("SELECT COUNT(DISTINCT UUIDPedido) FROM IdsPedidos WHERE UUIDPedido <> ''"), 2);
}

// Parking and paying share the order writer: a paid sale whose labels were
// read before the parking still gets the next folio.
TEST_F(PedidoPendiente, AParkedAndAPaidSaleNeverShareAFolio) {
  ASSERT_EQ(Estacionar().IdRespuesta, 0);
  VentaPorCobrar pagada;
  pagada.Lineas = venta->DetallePedido();
  pagada.TotalVenta = 123.08;
  pagada.ClaveMonedaVenta = QStringLiteral("MXN");
  pagada.Serie = QStringLiteral("A");
  pagada.Folio = QStringLiteral("125");
  pagada.Tipo = TipoPagoVenta::Contado;
  pagada.Caja = caja;
  pagada.Ahora = datos.Ahora;
  AlmacenCobroBD almacen(conexion, caja.FormatoNumero);
  const ResultadoGuardado r = almacen.GeneraVenta(pagada, {});
  ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos WHERE NumeroOrden = 'A126' AND IdEstatus = '2'"), 1);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos WHERE NumeroOrden = 'A125' AND IdEstatus = '1'"), 1);
  EXPECT_EQ(Folio(), QStringLiteral("127"));
}

// A failure at any statement leaves the store, the folio and the sale as
// they were. The cashier reads a refusal's own words, never the engine's.
struct Falla {
  const char* nombre;
  const char* preparar;  // SQL run on the fixture first; empty: none
  const char* folio;     // the folio label
  const char* mensaje;   // a part of the logged text
  bool delMotor;         // the engine failed: the cashier reads the general sentence
};

class FallaAlEstacionar : public PedidoPendiente, public ::testing::WithParamInterface<Falla> {};

TEST_P(FallaAlEstacionar, StoresNothingAndKeepsFolioAndTicket) {
  const Falla& f = GetParam();
  if (*f.preparar) conexion.Ejecutar(f.preparar);
  datos.Folio = QString::fromLatin1(f.folio);
  const TRespuesta r = Estacionar();
  EXPECT_EQ(r.IdRespuesta, -1);
  EXPECT_TRUE(r.DetalleTecnico.contains(QString::fromUtf8(f.mensaje))) << r.DetalleTecnico.toStdString();
  EXPECT_TRUE(r.DetalleTecnico.contains(QStringLiteral("Error Insertar Pedido Venta Pendiente")));
  if (f.delMotor)
    EXPECT_EQ(r.MensajeRespuesta, kVentaNoGuardadaCajero);
  else
    EXPECT_TRUE(r.MensajeRespuesta.contains(QString::fromUtf8(f.mensaje)))
        << r.MensajeRespuesta.toStdString();
  EXPECT_FALSE(r.MensajeRespuesta.contains(QStringLiteral("Error Insertar")))
      << r.MensajeRespuesta.toStdString();
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 0);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidosDetalle"), 0);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsImpuestosDetalles"), 0);
  if (std::string_view(f.nombre) != "caja_sin_fila") {
    EXPECT_EQ(Folio(), QStringLiteral("125"));
  }
  ASSERT_EQ(venta->Detalle().size(), 2);
  EXPECT_EQ(venta->Detalle().at(0).Cantidad, 3.0);
  EXPECT_EQ(venta->Cliente().IdCliente, 5);
  EXPECT_FALSE(conexion.EnTransaccion());
}

INSTANTIATE_TEST_SUITE_P(
    CadaSentencia, FallaAlEstacionar,
    ::testing::Values(
        Falla{"sin_estatus_abierto", "DELETE FROM idsEstatusPedido WHERE Estatus = 'ABIERTO'", "125",
              "No se encontró el estatus de pedido \"ABIERTO\"", false},
        Falla{"encabezado",
              "CREATE TRIGGER f BEFORE INSERT ON IdsPedidos BEGIN SELECT RAISE(ABORT, 'falla'); END", "125",
              "falla", true},
        Falla{"folio_no_entero", "", "12a", "no es un número entero", false},
        Falla{"folio",
              "CREATE TRIGGER f BEFORE UPDATE ON idsInformacionVendedor BEGIN SELECT RAISE(ABORT, 'falla'); "
              "END",
              "125", "falla", true},
        Falla{"caja_sin_fila", "DELETE FROM idsInformacionVendedor", "125", "No se encontró la caja 3",
              false},
        // The second line fails after the first was written.
        Falla{"segunda_linea",
              "CREATE TRIGGER f BEFORE INSERT ON IdsPedidosDetalle WHEN NEW.IDPRoducto = 2 BEGIN SELECT "
              "RAISE(ABORT, 'falla'); END",
              "125", "Ocurrio un error al guardar uno o varios productos de la venta", false},
        Falla{
            "impuestos",
            "CREATE TRIGGER f BEFORE INSERT ON IdsImpuestosDetalles BEGIN SELECT RAISE(ABORT, 'falla'); END",
            "125", "falla", true},
        Falla{"finalizacion",
              "CREATE TRIGGER f BEFORE UPDATE ON IdsPedidos BEGIN SELECT RAISE(ABORT, 'falla'); END", "125",
              "falla", true}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The one parking rule every road asks.
struct Caso {
  const char* nombre;
  EstadoVentaEnPantalla estado;
  bool estaciona;
};

class ReglaEstacionar : public ::testing::TestWithParam<Caso> {};

TEST_P(ReglaEstacionar, ParksOnlyANewTicketWithLinesAndACustomer) {
  EXPECT_EQ(DebeEstacionarVenta(GetParam().estado), GetParam().estaciona);
}

INSTANTIATE_TEST_SUITE_P(Casos, ReglaEstacionar,
                         ::testing::Values(Caso{"lineas_y_cliente", {2, 5, 0, 0, 0, false}, true},
                                           Caso{"sin_lineas", {0, 5, 0, 0, 0, false}, false},
                                           Caso{"sin_cliente", {2, 0, 0, 0, 0, false}, false},
                                           Caso{"venta_en_espera", {2, 5, 7, 0, 0, false}, false},
                                           Caso{"pedido_abierto_cargado", {2, 5, 0, 7, 0, false}, false},
                                           Caso{"pago_a_credito", {2, 5, 0, 0, 7, false}, false},
                                           Caso{"venta_consultada", {2, 5, 0, 0, 0, true}, false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace

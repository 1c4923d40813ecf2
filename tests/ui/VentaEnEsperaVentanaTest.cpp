// An open order taken up again from the sale page's lookup, through the real
// window: its lines not removed come back with their local ids, changes are
// written to the order at once, and paying it completes that order.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTreeWidget>
#include <functional>
#include <ostream>

#include "ControlesVenta.h"
#include "LineasVenta.h"
#include "VentaPrueba.h"
#include "core/AvisoInicioSesion.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/PaginaLogin.h"
#include "payment/LNPedidosDetalle.h"
#include "payment/LNTiposCambio.h"
#include "payment/ui/trectCatalogoDinamico.h"
#include "sale/Venta.h"
#include "sale/ui/ConsultaVentasPantalla.h"
#include "sale/ui/ControladorPago.h"
#include "sale/ui/ObservacionesEncabezado.h"
#include "support/Espera.h"
#include "support/TiendaPermisos.h"
#include "ui/ControlesPantallas.h"

using namespace zarvo;

namespace {

const QString kConcha = QStringLiteral("PAN-CONCHA");     // 9.50, no taxes
const QString kJabon = QStringLiteral("7501026005947");   // 24.36 with IVA
const QString kChicle = QStringLiteral("7501000111109");  // 5.80 with IVA

// Three lines parked as an open order with its middle line removed since,
// then taken up again through the lookup's "&Aceptar".
class VentaEnEsperaVentana : public pruebas::VentaPrueba {
 protected:
  void SetUp() override {
    pruebas::VentaPrueba::SetUp();
    if (HasFatalFailure()) return;
    for (const QString& codigo : {kConcha, kJabon, kChicle}) Escanear(codigo);
    ASSERT_EQ(Filas(), 3) << Mensajes();
    folio = Controles(p).lblFolioVenta->text();
    impuestosChicle = p->venta().Detalle()[2].ImpuestosLinea;
    QTest::mouseClick(Controles(p).spdbtnNuevaVenta, Qt::LeftButton);
    ASSERT_EQ(Filas(), 0) << Mensajes();
    idPedido = Numero("SELECT MAX(ID) FROM IdsPedidos");
    const APedidoDetalle lineas = ObtenerDetallesPedido(Bd(), idPedido);
    ASSERT_EQ(lineas.size(), 3);
    for (const TPedidoDetalle& d : lineas) ids << d.IdDetalleLocal;
    ASSERT_EQ(BajaDetalle(Bd(), ids.at(1)).IdRespuesta, 0);
    ASSERT_NE(Controles(p).lblFolioVenta->text(), folio);
    // Held under the other seller and with a global discount its lines already carry.
    ASSERT_GE(Controles(p).cbVendedor->count(), 2);
    vendedorCaja = Controles(p).cbVendedor->currentData().toInt();
    vendedorPedido =
        Controles(p).cbVendedor->itemData(Controles(p).cbVendedor->currentIndex() == 0 ? 1 : 0).toInt();
    Bd().Preparar("UPDATE IdsPedidos SET IdVendedor = :PV, PorcDescuentoGlobal = 5 WHERE ID = :PId")
        .Enlazar("PV", vendedorPedido)
        .Enlazar("PId", idPedido)
        .Ejecutar();
    Retomar();
  }

  // The order taken up through the lookup's "&Aceptar" (its row found by
  // the hidden id column).
  void Retomar(int id = 0) {
    if (id == 0) id = idPedido;
    auto* c = ventana->findChild<ui::ConsultaVentasPantalla*>(
        QStringLiteral("rectFondoVentasHistorialPantallaVentas"));
    ASSERT_NE(c, nullptr);
    QTest::mouseClick(Controles(p).spdbtnConsultarHistorialVentas, Qt::LeftButton);
    QTest::mouseClick(Controles(c).btnConsultarHistorialVentasPantalla, Qt::LeftButton);
    QTableView* rejilla = Controles(c).strgrdVentasHistorialPantalla;
    const QAbstractItemModel* m = rejilla->model();
    int fila = -1;
    for (int i = 0; i < m->rowCount(); ++i)
      if (m->data(m->index(i, 7)).toInt() == id) fila = i;
    ASSERT_GE(fila, 0) << Mensajes();
    rejilla->selectRow(fila);
    ASSERT_TRUE(Controles(c).recAceptarSelHistorialVentasPantalla->isVisible());
    QTest::mouseClick(Controles(c).btnAceptarSelHistorialVentasPantalla, Qt::LeftButton);
    ASSERT_FALSE(c->isVisible());
    ASSERT_EQ(p->Puertos().ciclo.IdVentaEnEspera(), id) << Mensajes();
  }

  // F5 and a cash payment of the whole amount, through the panel.
  void Pagar() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    ui::trectCatalogoDinamico& panel = p->Pago().Panel();
    ASSERT_TRUE(panel.isVisible()) << Mensajes();
    Controles(&panel).cmbTipoPagoEjecutaVenta->setCurrentIndex(int(TipoPagoVenta::Contado));
    QSignalSpy fin(&p->Pago(), &ui::ControladorPago::CobroTerminado);
    Controles(&panel).spdbtnPagoAutomatico->click();
    ASSERT_TRUE(fin.count() > 0 || fin.wait(60000));
    ventana->trabajos().Esperar();
    ASSERT_EQ(Controles(&panel).lblInformacionVentanaEjecutaVenta->text(),
              QStringLiteral("Venta ejecutada correctamente"))
        << Mensajes();
  }

  ui::ObservacionesEncabezado* Observaciones() {
    return ventana->findChild<ui::ObservacionesEncabezado*>(
        QStringLiteral("trectFondoObservacionesEncabezado"));
  }
  // The remarks window as the cashier opens it: what it shows, then the
  // text typed over it and "&Aceptar".
  QString ReemplazarObservaciones(const QString& texto) {
    Controles(p).spdbtnObservacionesEncabezado->click();
    ui::ObservacionesEncabezado* modal = Observaciones();
    EXPECT_TRUE(modal && modal->isVisible());
    if (!modal) return {};
    QPlainTextEdit* memo = Controles(modal).memObservacionesVentaEncabezado;
    const QString mostrado = memo->toPlainText();
    memo->selectAll();
    QTest::keyClicks(memo, texto);
    Controles(modal).tspeedbuttonGuardarModificarObservaciones->click();
    EXPECT_FALSE(modal->isVisible());
    return mostrado;
  }
  QString ObservacionesGuardadas(int id) {
    bd::Sentencia s = Bd().Preparar("SELECT ObservacionesPedido FROM IdsPedidos WHERE ID = :PId");
    s.Enlazar("PId", id);
    return s.Siguiente() ? s.Texto("ObservacionesPedido") : QStringLiteral("(sin pedido)");
  }

  std::string Mensajes() const { return avisos->mensajes.join(u'\n').toStdString(); }
  int Numero(const QByteArray& sql, int id = 0) {
    bd::Sentencia s = Bd().Preparar(sql);
    if (id) s.Enlazar("PId", id);
    return s.Siguiente() ? int(s.Entero64En(0)) : -1;
  }
  int LineasGuardadas() {
    return Numero("SELECT COUNT(*) FROM IdsPedidosDetalle WHERE IDPEd = :PId", idPedido);
  }

  QString folio;
  int idPedido = 0;
  int vendedorCaja = 0, vendedorPedido = 0;
  QList<int> ids;                  // the stored lines' local ids, in table order
  AImpuestoVenta impuestosChicle;  // the last line's taxes before it was held
};

// The store keeps no line's tax breakdown: the line left with taxes shows
// the same rows it had before the sale was held.
TEST_F(VentaEnEsperaVentana, TheTakenUpLinesShowTheTaxesTheyHadBeforeBeingHeld) {
  ASSERT_EQ(impuestosChicle.size(), 1);
  const TotalesVenta totales = p->venta().Totales();
  ASSERT_EQ(totales.Desglose.size(), 1);
  EXPECT_EQ(totales.Desglose[0].Etiqueta, impuestosChicle[0].Etiqueta);
  EXPECT_DOUBLE_EQ(totales.Desglose[0].Importe, impuestosChicle[0].Importe);
  EXPECT_DOUBLE_EQ(totales.Impuestos, impuestosChicle[0].Importe);
  EXPECT_DOUBLE_EQ(totales.Total, 15.3);
}

TEST_F(VentaEnEsperaVentana, TheLinesNotRemovedComeBackWithTheirIdsAndPayingCompletesThatOrder) {
  ASSERT_EQ(Filas(), 2);
  const DetalleVenta& detalle = p->venta().Detalle();
  EXPECT_EQ(detalle[0].IdDetalleLocal, ids.at(0));
  EXPECT_EQ(detalle[1].IdDetalleLocal, ids.at(2));
  EXPECT_DOUBLE_EQ(p->venta().Totales().Total, 15.3);
  EXPECT_EQ(Controles(p).lblFolioVenta->text(), folio);
  EXPECT_EQ(Controles(p).lblEstatusVenta->text(), QStringLiteral("ABIERTO"));
  EXPECT_EQ(Controles(p).edtClienteSeleccionado->text(), QStringLiteral("0001"));
  EXPECT_TRUE(Controles(p).spdbtnConfirmarVenta->isEnabled());
  EXPECT_EQ(p->Puertos().encabezado.IdVendedorVenta(), vendedorPedido);
  EXPECT_EQ(Controles(p).edtDescGlobal->text(), QStringLiteral("5.00"));
  EXPECT_DOUBLE_EQ(p->venta().PorcDescuentoGlobalVenta(), 5);
  const int pedidos = Numero("SELECT COUNT(*) FROM IdsPedidos");

  Pagar();

  EXPECT_EQ(Numero("SELECT COUNT(*) FROM IdsPedidos"), pedidos);
  bd::Sentencia pedido =
      Bd().Preparar("SELECT IdEstatus, FolioVenta, NumeroOrden, Serie FROM IdsPedidos WHERE ID = :PId");
  pedido.Enlazar("PId", idPedido);
  ASSERT_TRUE(pedido.Siguiente());
  EXPECT_EQ(pedido.Texto("IdEstatus"), QStringLiteral("2"));
  EXPECT_EQ(pedido.Texto("FolioVenta"), folio);
  bd::Sentencia pago =
      Bd().Preparar("SELECT TotalPago, NumeroOrdenPedido FROM IdsPagosCompras WHERE IdPedido = :PId");
  pago.Enlazar("PId", idPedido);
  ASSERT_TRUE(pago.Siguiente());
  EXPECT_DOUBLE_EQ(pago.Real("TotalPago"), 15.3);
  EXPECT_EQ(pago.Texto("NumeroOrdenPedido"), pedido.Texto("NumeroOrden"));
  EXPECT_EQ(LineasGuardadas(), 3);
  // A new sale is no longer the held one.
  EXPECT_EQ(p->Puertos().ciclo.IdVentaEnEspera(), 0);
}

TEST_F(VentaEnEsperaVentana, ChangesOnScreenAreWrittenToTheOrderAtOnce) {
  Escanear(kJabon);
  ASSERT_EQ(Filas(), 3) << Mensajes();
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << Mensajes();
  ASSERT_EQ(LineasGuardadas(), 4);
  const APedidoDetalle vigentes = ObtenerDetallesPedidoVigentes(Bd(), idPedido);
  ASSERT_EQ(vigentes.size(), 3);
  EXPECT_EQ(p->venta().Detalle()[2].IdDetalleLocal, vigentes.at(2).IdDetalleLocal);
  EXPECT_GT(vigentes.at(2).IdDetalleLocal, ids.at(2));

  // The same product again groups onto that line: its stored quantity follows.
  Escanear(kJabon);
  ASSERT_EQ(Filas(), 3) << Mensajes();
  EXPECT_EQ(LineasGuardadas(), 4);
  EXPECT_DOUBLE_EQ(ObtenerDetallesPedidoVigentes(Bd(), idPedido).at(2).Cantidad, 2);

  // A line taken off the ticket is flagged removed, not deleted.
  ASSERT_TRUE(p->venta().EliminarLinea(0).Aceptado());
  EXPECT_EQ(LineasGuardadas(), 4);
  EXPECT_EQ(ObtenerDetallesPedidoVigentes(Bd(), idPedido).size(), 2);

  // Seller and global discount go to the order's header.
  Controles(p).cbVendedor->setCurrentIndex(Controles(p).cbVendedor->findData(vendedorCaja));
  EXPECT_EQ(Numero("SELECT IdVendedor FROM IdsPedidos WHERE ID = :PId", idPedido), vendedorCaja);
  ASSERT_TRUE(p->venta().EstablecerDescuentoGlobal(QStringLiteral("10")).Aceptado());
  EXPECT_EQ(Numero("SELECT PorcDescuentoGlobal FROM IdsPedidos WHERE ID = :PId", idPedido), 10);
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << Mensajes();

  // Parking does not store the held sale a second time.
  const int pedidos = Numero("SELECT COUNT(*) FROM IdsPedidos");
  QTest::mouseClick(Controles(p).spdbtnNuevaVenta, Qt::LeftButton);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM IdsPedidos"), pedidos);
  EXPECT_EQ(p->Puertos().ciclo.IdVentaEnEspera(), 0);
}

// The order's stored total and balance are what the lookups list it at (the
// quick sale's "Ventas Abiertas" reads them as they are): they follow each
// change on screen, all of it still owed, long before it is paid.
TEST_F(VentaEnEsperaVentana, ItsStoredTotalAndBalanceFollowEachChangeOnScreen) {
  const struct {
    const char* cambio;
    std::function<void()> hacer;
  } cambios[] = {
      {"a new line", [this] { Escanear(kJabon); }},
      {"the same product again", [this] { Escanear(kJabon); }},
      {"a quantity typed",
       [this] {
         ASSERT_TRUE(p->venta().EditarCantidad(0, QStringLiteral("3"), DerechosEdicion{true}).Aceptado())
             << Mensajes();
       }},
      {"a line taken off", [this] { ASSERT_TRUE(p->venta().EliminarLinea(1).Aceptado()) << Mensajes(); }},
      {"a global discount",
       [this] { ASSERT_TRUE(p->venta().EstablecerDescuentoGlobal(QStringLiteral("10")).Aceptado()); }},
  };
  const auto guardado = [this](const char* columna) {
    bd::Sentencia s = Bd().Preparar(QByteArray("SELECT ") + columna + " FROM IdsPedidos WHERE ID = :PId");
    s.Enlazar("PId", idPedido);
    return s.Siguiente() ? QString::number(s.RealEn(0), 'f', 2) : QStringLiteral("(sin pedido)");
  };
  double antes = p->venta().Totales().Total;
  for (const auto& c : cambios) {
    SCOPED_TRACE(c.cambio);
    c.hacer();
    const double total = p->venta().Totales().Total;
    EXPECT_NE(total, antes);
    antes = total;
    EXPECT_EQ(guardado("ImporteTotal"), QString::number(total, 'f', 2));
    EXPECT_EQ(guardado("Saldo"), QString::number(total, 'f', 2));
  }
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << Mensajes();
  EXPECT_EQ(Numero("SELECT IdEstatus FROM IdsPedidos WHERE ID = :PId", idPedido), 1);
}

// Held in dollars at 19 with the concha at USD 0.50 (9.50 pesos), taken up
// when today's rate is 25: the line is at today's rate before anything is
// scanned, the order's header follows it, and the concha scanned again
// joins that line.
TEST_F(VentaEnEsperaVentana, AHeldDollarSaleIsTakenUpAtTodaysRate) {
  QTest::mouseClick(Controles(p).spdbtnNuevaVenta, Qt::LeftButton);
  ASSERT_EQ(p->Puertos().ciclo.IdVentaEnEspera(), 0);
  ASSERT_EQ(BajaDetalle(Bd(), ids.at(2)).IdRespuesta, 0);
  if (Numero("SELECT COUNT(*) FROM IdsMonedas WHERE Clave = 'USD'") == 0)
    Bd().Ejecutar(
        "INSERT INTO IdsMonedas (IdMoneda, IdEmpresa, Clave, Descripcion, ParaCobro, ParaCambio, "
        "DescripcionPlural) VALUES (2, 1, 'USD', 'Dólar', 'True', '-1', 'DÓLARES')");
  Bd().Ejecutar("DELETE FROM IdsTiposCambio WHERE ClaveMoneda = 'USD'");
  Bd().Preparar(
          "INSERT INTO IdsTiposCambio (Valor, FechaAplica, IdEmpresa, ClaveMoneda, IdTipoCambioWeb) "
          "VALUES (25, :PFecha, 1, 'USD', 1)")
      .Enlazar("PFecha", TextoFechaAplica(QDateTime::currentDateTime()))
      .Ejecutar();
  Bd().Preparar(
          "UPDATE IdsPedidos SET ClaveMoneda = 'USD', ValorTipoCambio = 19, PorcDescuentoGlobal = 0 "
          "WHERE ID = :PId")
      .Enlazar("PId", idPedido)
      .Ejecutar();
  Bd().Preparar(
          "UPDATE IdsPedidosDetalle SET PrecioUnitario = 0.5, PrecioUnitarioOriginal = 0.5, SubTotal = 0.5, "
          "Total = 0.5, PorcDescuento = 0, ImporteDescuento = 0, PrecioTecleado = NULL WHERE ID = :PId")
      .Enlazar("PId", ids.at(0))
      .Ejecutar();

  Retomar();
  ASSERT_EQ(Filas(), 1) << Mensajes();
  EXPECT_EQ(p->venta().ClaveMonedaVenta(), QStringLiteral("USD"));
  EXPECT_DOUBLE_EQ(p->venta().TipoCambioVenta(), 25);
  EXPECT_DOUBLE_EQ(p->venta().Detalle()[0].PrecioUnitario, 0.38);
  EXPECT_DOUBLE_EQ(p->venta().Totales().Total, 0.38);
  bd::Sentencia tipo = Bd().Preparar("SELECT ValorTipoCambio FROM IdsPedidos WHERE ID = :PId");
  tipo.Enlazar("PId", idPedido);
  ASSERT_TRUE(tipo.Siguiente());
  EXPECT_DOUBLE_EQ(tipo.Real("ValorTipoCambio"), 25);

  Escanear(kConcha);
  ASSERT_EQ(Filas(), 1) << Mensajes();
  EXPECT_DOUBLE_EQ(p->venta().Detalle()[0].Cantidad, 2);
  EXPECT_DOUBLE_EQ(p->venta().Totales().Total, 0.76);
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << Mensajes();
}

// Held with a remark, taken up: the memo shows it; an edit there is what
// the order holds when it is held again and when it is paid, and the next
// sale starts with an empty memo.
TEST_F(VentaEnEsperaVentana, TheRemarkComesBackWithTheHeldSaleAndTheMemoIsWhatIsStored) {
  QTest::mouseClick(Controles(p).spdbtnNuevaVenta, Qt::LeftButton);
  Escanear(kConcha);
  ASSERT_EQ(Filas(), 1) << Mensajes();
  EXPECT_EQ(ReemplazarObservaciones(QStringLiteral("Entregar en bodega")), QString());
  QTest::mouseClick(Controles(p).spdbtnNuevaVenta, Qt::LeftButton);
  const int id = Numero("SELECT MAX(ID) FROM IdsPedidos");
  ASSERT_NE(id, idPedido);
  ASSERT_EQ(ObservacionesGuardadas(id), QStringLiteral("Entregar en bodega"));
  EXPECT_EQ(Controles(Observaciones()).memObservacionesVentaEncabezado->toPlainText(), QString());

  Retomar(id);
  EXPECT_EQ(ReemplazarObservaciones(QStringLiteral("Entregar en bodega 2")),
            QStringLiteral("Entregar en bodega"));
  EXPECT_EQ(ObservacionesGuardadas(id), QStringLiteral("Entregar en bodega 2"));
  // Held again: the order keeps the edit, the new sale's memo is empty.
  QTest::mouseClick(Controles(p).spdbtnNuevaVenta, Qt::LeftButton);
  ASSERT_EQ(p->Puertos().ciclo.IdVentaEnEspera(), 0);
  EXPECT_EQ(ObservacionesGuardadas(id), QStringLiteral("Entregar en bodega 2"));
  EXPECT_EQ(Controles(Observaciones()).memObservacionesVentaEncabezado->toPlainText(), QString());

  Retomar(id);
  EXPECT_EQ(ReemplazarObservaciones(QStringLiteral("Pagado en caja")),
            QStringLiteral("Entregar en bodega 2"));
  // Cancelled, the window takes nothing back from what is stored.
  Controles(p).spdbtnObservacionesEncabezado->click();
  QTest::keyClicks(Controles(Observaciones()).memObservacionesVentaEncabezado, QStringLiteral(" no"));
  Controles(Observaciones()).spdbtnCancelarObservaciones->click();
  EXPECT_EQ(Controles(Observaciones()).memObservacionesVentaEncabezado->toPlainText(),
            QStringLiteral("Pagado en caja"));
  Pagar();
  EXPECT_EQ(Numero("SELECT IdEstatus FROM IdsPedidos WHERE ID = :PId", id), 2);
  EXPECT_EQ(ObservacionesGuardadas(id), QStringLiteral("Pagado en caja"));
  EXPECT_EQ(ObservacionesGuardadas(idPedido), QString()) << "the other held sale keeps its own";

  Controles(&p->Pago().Panel()).spdbtnCancelaEjecutaVentaCatalogoDinamico->click();
  EXPECT_FALSE(p->Pago().Panel().isVisible());
  EXPECT_EQ(Controles(Observaciones()).memObservacionesVentaEncabezado->toPlainText(), QString());
}

TEST_F(VentaEnEsperaVentana, AFailedWriteOfANewLineShowsTheErrorAndKeepsTheScreen) {
  Bd().Ejecutar(
      "CREATE TEMP TRIGGER sin_lineas BEFORE INSERT ON IdsPedidosDetalle "
      "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
  avisos->mensajes.clear();
  Escanear(kJabon);
  ASSERT_EQ(avisos->mensajes.size(), 1) << Mensajes();
  EXPECT_EQ(Filas(), 3);
  EXPECT_EQ(p->Puertos().ciclo.IdVentaEnEspera(), idPedido);
  EXPECT_EQ(p->venta().Detalle()[2].IdDetalleLocal, 0);
  EXPECT_EQ(LineasGuardadas(), 3);

  // Paying first tries the write again: refused while it fails, then the
  // panel opens once the line is stored.
  avisos->mensajes.clear();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
  EXPECT_EQ(avisos->mensajes.size(), 1) << Mensajes();
  EXPECT_FALSE(p->Pago().Panel().isVisible());
  Bd().Ejecutar("DROP TRIGGER sin_lineas");
  avisos->mensajes.clear();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
  EXPECT_TRUE(p->Pago().Panel().isVisible()) << Mensajes();
  EXPECT_EQ(LineasGuardadas(), 4);
  EXPECT_GT(p->venta().Detalle()[2].IdDetalleLocal, 0);
}

// The log-out too: while the write fails the session stays open on the
// held sale; once it is written the log-out goes on, and nothing more is
// parked (the held sale is the ticket).
TEST_F(VentaEnEsperaVentana, ALogOutWritesWhatAFailedWriteLeftAndStaysWhileItFails) {
  Bd().Ejecutar(
      "CREATE TEMP TRIGGER sin_lineas BEFORE INSERT ON IdsPedidosDetalle "
      "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
  Escanear(kJabon);
  ASSERT_EQ(LineasGuardadas(), 3);
  avisos->mensajes.clear();
  pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Cerrar Sesión"));
  EXPECT_EQ(ventana->PaginaActual(), ui::Pagina::Venta);
  ASSERT_EQ(avisos->mensajes.size(), 1) << Mensajes();
  EXPECT_TRUE(
      avisos->mensajes[0].endsWith(QStringLiteral("\nNo se cerró la sesión: la venta sigue en pantalla.")))
      << Mensajes();
  EXPECT_EQ(Filas(), 3);
  EXPECT_EQ(p->Puertos().ciclo.IdVentaEnEspera(), idPedido);

  Bd().Ejecutar("DROP TRIGGER sin_lineas");
  avisos->mensajes.clear();
  pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Cerrar Sesión"));
  EXPECT_EQ(ventana->PaginaActual(), ui::Pagina::Login) << Mensajes();
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << Mensajes();
  EXPECT_EQ(LineasGuardadas(), 4);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM IdsPedidos"), 1);
}

using pruebas::LineasEnPantalla;
using pruebas::LineasVigentes;

// Every road off the page, and the log-out from the menu or by keys, leaves
// the held sale taken up stored as the screen had it, changed since or not:
// emptying the page writes nothing over it, and nothing is parked again.
// The log-out names it on the login page with its register.
enum class Cambio { Ninguno, LineaAgregada, LineaEliminada, CantidadCambiada };
enum class Salida {
  CerrarSesionMenu,
  CerrarSesionTeclas,
  Inicio,
  NuevaVentaMenu,
  AltN,
  OtroCliente,
  Configuracion,
  OtraVentaDeLaConsulta,
  ModoGerente,  // on and off: the held sale stays on the page, still written to
  CorteDeCaja,  // the cut page, then "Inicio"
  CerrarVentana,
};
struct CasoSalida {
  const char* nombre;
  Cambio cambio;
  Salida salida;
};
void PrintTo(const CasoSalida& c, std::ostream* os) { *os << c.nombre; }

class SalidaVentaEnEspera : public VentaEnEsperaVentana, public ::testing::WithParamInterface<CasoSalida> {
 protected:
  void Salir(Salida salida, int otra) {
    switch (salida) {
      case Salida::CerrarSesionMenu:
        pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Cerrar Sesión"));
        break;
      case Salida::CerrarSesionTeclas: {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
        QTreeWidget* arbol = Controles(ventana->Menu()).treViewMenu;
        ASSERT_TRUE(ventana->Menu().isVisible());
        QTest::keyClick(arbol, Qt::Key_End);
        ASSERT_EQ(arbol->currentItem()->text(0), QStringLiteral("Cerrar Sesión"));
        QTest::keyClick(arbol, Qt::Key_Return);
        break;
      }
      case Salida::Inicio:
        pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Inicio"));
        break;
      case Salida::NuevaVentaMenu:
        pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Nueva Venta"));
        break;
      case Salida::AltN:
        QTest::keyClick(ventana.get(), Qt::Key_N, Qt::AltModifier);
        ASSERT_TRUE(pruebas::Esperar([&] { return Filas() == 0; })) << Mensajes();
        break;
      case Salida::OtroCliente: {
        QLineEdit* cliente = Controles(p).edtClienteSeleccionado;
        cliente->setFocus();
        cliente->selectAll();
        QTest::keyClicks(cliente, QStringLiteral("0002"));
        QTest::keyClick(cliente, Qt::Key_Return);
        ASSERT_EQ(p->venta().Cliente().NumeroCliente, QStringLiteral("0002")) << Mensajes();
        break;
      }
      case Salida::Configuracion:
        pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Configuración"));
        ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Configuracion) << Mensajes();
        break;
      case Salida::OtraVentaDeLaConsulta:
        Retomar(otra);
        break;
      case Salida::ModoGerente: {
        Controles(p).spdbtnModoGerente->click();
        ui::PanelClaveGerente* gerente = ventana->Gerente().trectModoGerente;
        if (gerente->ConUsuarios())
          Controles(gerente).cbUsuario->setCurrentIndex(
              Controles(gerente).cbUsuario->findText(QStringLiteral("gerente")));
        QTest::keyClicks(Controles(gerente).edtClave, QStringLiteral("1234"));
        QTest::keyClick(Controles(gerente).edtClave, Qt::Key_Return);
        ASSERT_TRUE(sesion.ModoGerenteActivo) << Mensajes();
        Controles(p).spdbtnCerrarModoGerente->click();
        ASSERT_FALSE(sesion.ModoGerenteActivo);
        break;
      }
      case Salida::CorteDeCaja:
        pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Corte de Caja"));
        ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::CorteCaja) << Mensajes();
        pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Inicio"));
        ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Venta) << Mensajes();
        break;
      case Salida::CerrarVentana:
        ASSERT_TRUE(ventana->close());
        break;
    }
  }
};

TEST_P(SalidaVentaEnEspera, TheHeldSaleKeepsWhatTheScreenHad) {
  const CasoSalida& c = GetParam();
  const QString nombre = Controles(p).lblSerieVentaValor->text().trimmed() + QLatin1Char('-') + folio;
  int otra = 0;
  if (c.salida == Salida::Configuracion) {
    pruebas::AgregarPermisoAcceso(Bd(), sesion.CajaActual.IdUsuarioVendedor,
                                  {931, "Configuración", "Configuración", 10, 1, 3});
    ventana->Menu().ObtenerGenerarBotonesMenu();
  }
  if (c.salida == Salida::OtraVentaDeLaConsulta) {
    // Another held sale to take up in its place.
    QTest::mouseClick(Controles(p).spdbtnNuevaVenta, Qt::LeftButton);
    Escanear(kChicle);
    QTest::mouseClick(Controles(p).spdbtnNuevaVenta, Qt::LeftButton);
    otra = Numero("SELECT MAX(ID) FROM IdsPedidos");
    ASSERT_NE(otra, idPedido);
    Retomar();
  }
  ASSERT_EQ(Filas(), 2);
  if (c.cambio == Cambio::LineaAgregada) Escanear(kJabon);
  if (c.cambio == Cambio::LineaEliminada) {
    ASSERT_TRUE(p->venta().EliminarLinea(0).Aceptado());
  }
  if (c.cambio == Cambio::CantidadCambiada) {
    ASSERT_TRUE(p->venta().EditarCantidad(1, QStringLiteral("3"), DerechosEdicion{true}).Aceptado())
        << Mensajes();
    ASSERT_EQ(p->venta().Detalle()[1].Cantidad, 3);
  }
  ASSERT_EQ(Filas(), c.cambio == Cambio::LineaAgregada ? 3 : c.cambio == Cambio::LineaEliminada ? 1 : 2);
  const QStringList antes = LineasEnPantalla(p->venta());
  ASSERT_EQ(LineasVigentes(Bd(), idPedido), antes);
  const int pedidos = Numero("SELECT COUNT(*) FROM IdsPedidos");
  avisos->mensajes.clear();

  Salir(c.salida, otra);
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << Mensajes();
  EXPECT_EQ(LineasVigentes(Bd(), idPedido), antes);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM IdsPedidos"), pedidos);
  EXPECT_EQ(Numero("SELECT IdEstatus FROM IdsPedidos WHERE ID = :PId", idPedido), 1);
  const bool sigue = c.salida == Salida::ModoGerente || c.salida == Salida::CerrarVentana;
  EXPECT_EQ(p->Puertos().ciclo.IdVentaEnEspera(), sigue ? idPedido : otra);
  if (c.salida == Salida::ModoGerente) {
    // Still the held sale: what is rung next is written to it.
    Escanear(kChicle);
    EXPECT_EQ(LineasVigentes(Bd(), idPedido), LineasEnPantalla(p->venta()));
    EXPECT_NE(LineasEnPantalla(p->venta()), antes);
  }
  if (c.salida != Salida::CerrarSesionMenu && c.salida != Salida::CerrarSesionTeclas) return;

  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Login) << Mensajes();
  auto* login = ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage"));
  EXPECT_EQ(
      Controles(login).lblAvisoLogin->text(),
      QStringLiteral("Venta %1 en espera en Caja 1: se retoma en esa caja, en Ventas (Alt+V)").arg(nombre));
  // Taken up at the next login as it was left.
  ASSERT_TRUE(Ingresar()) << Mensajes();
  Retomar();
  EXPECT_EQ(LineasEnPantalla(p->venta()), antes);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SalidaVentaEnEspera,
    ::testing::Values(
        CasoSalida{"CerrarSesionSinCambio", Cambio::Ninguno, Salida::CerrarSesionMenu},
        CasoSalida{"CerrarSesionConLineaAgregada", Cambio::LineaAgregada, Salida::CerrarSesionMenu},
        CasoSalida{"CerrarSesionConLineaEliminada", Cambio::LineaEliminada, Salida::CerrarSesionMenu},
        CasoSalida{"CerrarSesionPorTeclas", Cambio::LineaAgregada, Salida::CerrarSesionTeclas},
        CasoSalida{"Inicio", Cambio::LineaAgregada, Salida::Inicio},
        CasoSalida{"NuevaVentaDelMenu", Cambio::LineaEliminada, Salida::NuevaVentaMenu},
        CasoSalida{"AltN", Cambio::Ninguno, Salida::AltN},
        CasoSalida{"OtroCliente", Cambio::LineaAgregada, Salida::OtroCliente},
        CasoSalida{"Configuracion", Cambio::LineaEliminada, Salida::Configuracion},
        CasoSalida{"OtraVentaDeLaConsulta", Cambio::LineaAgregada, Salida::OtraVentaDeLaConsulta},
        CasoSalida{"CerrarSesionConCantidadCambiada", Cambio::CantidadCambiada, Salida::CerrarSesionTeclas},
        CasoSalida{"InicioConCantidadCambiada", Cambio::CantidadCambiada, Salida::Inicio},
        CasoSalida{"ModoGerente", Cambio::CantidadCambiada, Salida::ModoGerente},
        CasoSalida{"CorteDeCaja", Cambio::LineaAgregada, Salida::CorteDeCaja},
        CasoSalida{"CerrarVentana", Cambio::LineaAgregada, Salida::CerrarVentana}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Emptied by any hand while it is bound (here the sale's own new sale), the
// ticket lets go of the held sale first: the order keeps its lines.
TEST_F(VentaEnEsperaVentana, EmptyingTheTicketWritesNothingOverTheHeldSale) {
  const QStringList antes = LineasEnPantalla(p->venta());
  ASSERT_EQ(antes.size(), 2);
  p->venta().NuevaVenta();
  EXPECT_EQ(Filas(), 0);
  EXPECT_EQ(p->Puertos().ciclo.IdVentaEnEspera(), 0);
  EXPECT_EQ(LineasVigentes(Bd(), idPedido), antes);
  Escanear(kJabon);
  EXPECT_EQ(LineasVigentes(Bd(), idPedido), antes) << "a new sale's line went to the held order";
}

// A store locked at the log-out's last write keeps the session open on the
// held sale, still taken up with every line; the next log-out closes it.
TEST_F(VentaEnEsperaVentana, ALogOutStoppedAtItsLastWriteLeavesTheHeldSaleOnThePage) {
  Escanear(kJabon);
  const QStringList antes = LineasEnPantalla(p->venta());
  ASSERT_EQ(antes.size(), 3);
  Bd().Ejecutar(
      "CREATE TEMP TRIGGER ocupada BEFORE UPDATE ON IdsConfiguracion BEGIN SELECT RAISE(ABORT, 'database is "
      "locked'); END");
  avisos->mensajes.clear();
  pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Cerrar Sesión"));
  EXPECT_EQ(ventana->PaginaActual(), ui::Pagina::Venta);
  EXPECT_EQ(avisos->mensajes, QStringList{QStringLiteral("La base de datos está ocupada por otra operación. "
                                                         "Espere unos segundos e intente de nuevo.\nNo se "
                                                         "cerró la sesión.")});
  EXPECT_EQ(p->Puertos().ciclo.IdVentaEnEspera(), idPedido);
  EXPECT_EQ(LineasEnPantalla(p->venta()), antes);
  EXPECT_EQ(LineasVigentes(Bd(), idPedido), antes);

  Bd().Ejecutar("DROP TRIGGER ocupada");
  pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Cerrar Sesión"));
  EXPECT_EQ(ventana->PaginaActual(), ui::Pagina::Login) << Mensajes();
  EXPECT_EQ(LineasVigentes(Bd(), idPedido), antes);
}

// A new line whose write failed is written before the held sale leaves the
// screen by any road; while it fails the ticket stays, the failure shown.
TEST_F(VentaEnEsperaVentana, ALineWhoseWriteFailedIsWrittenBeforeTheHeldSaleLeaves) {
  Bd().Ejecutar(
      "CREATE TEMP TRIGGER sin_lineas BEFORE INSERT ON IdsPedidosDetalle "
      "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
  Escanear(kJabon);
  ASSERT_EQ(Filas(), 3);
  ASSERT_EQ(ObtenerDetallesPedidoVigentes(Bd(), idPedido).size(), 2);
  avisos->mensajes.clear();
  QTest::keyClick(ventana.get(), Qt::Key_N, Qt::AltModifier);
  EXPECT_TRUE(pruebas::Esperar([&] { return avisos->mensajes.size() == 1; })) << Mensajes();
  EXPECT_EQ(Filas(), 3);
  EXPECT_EQ(p->Puertos().ciclo.IdVentaEnEspera(), idPedido);

  Bd().Ejecutar("DROP TRIGGER sin_lineas");
  const QStringList antes = LineasEnPantalla(p->venta());
  avisos->mensajes.clear();
  QTest::keyClick(ventana.get(), Qt::Key_N, Qt::AltModifier);
  EXPECT_TRUE(pruebas::Esperar([&] { return Filas() == 0; })) << Mensajes();
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << Mensajes();
  EXPECT_EQ(LineasVigentes(Bd(), idPedido), antes);
}

// The program killed with a held sale on screen leaves no notice: the next
// start names the sale from the store, once, as a log-out would; a notice
// left by an earlier end that names it too adds nothing.
TEST_F(VentaEnEsperaVentana, AHeldSaleLeftOnScreenByACrashIsNamedAtTheNextStart) {
  bd::Sentencia venta = Bd().Preparar("SELECT Serie || '-' || FolioVenta FROM IdsPedidos WHERE ID = :PId");
  venta.Enlazar("PId", idPedido);
  ASSERT_TRUE(venta.Siguiente());
  const QString aviso =
      QStringLiteral("Venta %1 en espera en Caja 1: se retoma en esa caja, en Ventas (Alt+V)")
          .arg(venta.TextoEn(0));
  ASSERT_EQ(Numero("SELECT COUNT(*) FROM IdsPedidos WHERE IdEstatus = '1'"), 1);
  for (const bool conArchivo : {false, true}) {
    if (conArchivo) GuardarAvisoInicioSesion(aviso);
    ASSERT_EQ(LeerAvisoInicioSesion().isEmpty(), !conArchivo);
    // Nothing of the close runs: the window is gone as the process would be.
    p = nullptr;
    ventana.reset();
    almacen.Cerrar();
    auto grabador = std::make_unique<pruebas::AvisosGrabador>();
    avisos = grabador.get();
    ventana = app::ArmarTerminal(sesion, almacen, std::move(grabador));
    ventana->resize(1200, 800);
    ventana->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    auto* login = ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage"));
    EXPECT_EQ(Controles(login).lblAvisoLogin->text(), aviso) << conArchivo;
    EXPECT_TRUE(Controles(login).lblAvisoLogin->isVisible());
  }
}

// A refusal under the scanner was about the sale on screen: it leaves with
// that sale, whichever road takes it away, and the next sale starts clean.
TEST_F(VentaEnEsperaVentana, ARefusalUnderTheScannerLeavesWithTheSaleItWasAbout) {
  QLabel* rechazo = Controles(p).lblErrorCodigoCaptura;
  const struct {
    const char* camino;
    std::function<void()> hacer;
  } caminos[] = {
      // The held sale taken up in SetUp is on screen: parked again.
      {"Nueva Venta", [&] { QTest::mouseClick(Controles(p).spdbtnNuevaVenta, Qt::LeftButton); }},
      // A new ticket parked for the held sale taken up again.
      {"a held sale taken up", [&] { Retomar(); }},
      {"paid", [&] { Pagar(); }},
  };
  for (const auto& c : caminos) {
    SCOPED_TRACE(c.camino);
    if (Filas() == 0) Escanear(kConcha);
    ASSERT_GT(Filas(), 0) << Mensajes();
    Escanear(QStringLiteral("0000000000001"));
    ASSERT_EQ(rechazo->text(), QStringLiteral("No se encontró el producto"));
    c.hacer();
    if (HasFatalFailure()) return;
    EXPECT_EQ(rechazo->text(), QString());
  }
}

}  // namespace

// The quick-sale page alone on the fake shell, without a back office: its
// own modals, keys and rows over a small shop written into its store.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "ControlesVentaAgil.h"
#include "core/Logs.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/UnidadEstilos.h"
#include "payment/LNTiposCambio.h"
#include "sale/LNClientes.h"
#include "sale/agil/VentaAgil.h"
#include "sale/ui/tbiVentaAgil.h"
#include "support/TablaRecortada.h"
#include "support/TiendaPermisos.h"
#include "support/VentanaFalsa.h"
#include "ui/ControlesPantallas.h"

using namespace zarvo;
using namespace zarvo::pruebas;

namespace {

// "cajero4" (seller 70) on register 6 "CAJA AGIL" of a company that invoices
// each sale (series FR from folio 1), selling in pesos to the public
// (customer 0001) and in dollars at today's 17.50 to customer 0004: a bun at 9.50 with no tax, a soap at
// 21.00 plus 16 % IVA, and milk stocked by the bale of 12 boxes and sold by
// the box. The branch's manager key is "clave".
void SembrarTiendaAgil(bd::Conexion& c, Sesion& s) {
  const char* const sentencias[] = {
      "INSERT INTO idsEstatusPedido (IdEstatusPedido, Estatus) VALUES ('1', 'ABIERTO'), ('2', 'PAGADO'), "
      "('3', 'CANCELADO')",
      "INSERT INTO idsInformacionVendedor (IdInfoVendedor, IdCaja, Caja, IdAlmacen, SerieVenta, FolioVenta, "
      "SerieFactura, FolioFactura, TipoCaja, IdEmpresa, IdUsuarioVendedor, ParaVentaAgil) VALUES "
      "(1, 6, 'CAJA AGIL', '1', 'R', '1', 'FR', '1', 1, 1, '70', 1)",
      "INSERT INTO IdsMonedas (IdMoneda, IdEmpresa, Clave, Descripcion, ParaCobro, ParaCambio, "
      "DescripcionPlural) VALUES (1, 1, 'MXN', 'Peso', '-1', '0', 'PESOS'), "
      "(2, 1, 'USD', 'Dólar', 'True', '-1', 'DÓLARES')",
      "INSERT INTO IdsClientes (ID, CIDCliente, NumeroCliente, RazonSocial, PrecioProducto, IdMoneda, "
      "IdEmpresa) VALUES (1, 1, '0001', 'PÚBLICO EN GENERAL', 1, 1, 1), "
      "(2, 4, '0004', 'Importadora del Norte', 1, 2, 1)",
      "INSERT INTO IdsArticulos (ID, CIDProducto, Codigo, Descripcion, Barcode, UnidadMedida, Precio1, "
      "IDUNIDAD, IdEmpresa, DesglosarImpuestos, UsaUnidades, ClaveUnidadVenta, ClaveUnidadCompra) VALUES "
      "(1, 103, '7501026005947', 'Jabón de tocador 150 g', '7501026005947', 'H87', 21, 1, 1, '-1', 0, "
      "'H87', 'H87'),"
      "(2, 104, 'PAN-CONCHA', 'Concha de vainilla', '', 'H87', 9.5, 1, 1, '-1', 0, 'H87', 'H87'),"
      "(3, 108, 'LECHE-1L', 'Leche entera 1 L', '', 'FARDO', 288, 1, 1, '-1', 1, 'CAJA', 'FARDO')",
      "INSERT INTO idsProductosImpuestos (IDProductoImpuesto, IDProducto, Tipo, Impuesto, TipoFactor, "
      "TasaOCuota, Desglosar, AplicarEn, Orden) VALUES "
      "(1, 103, 'Trasladado', 'IVA', 'Tasa', 0.16, 'Desglosar', 'No Afecta SubTotal', 2)",
      "INSERT INTO IdsUnidadesMedida (IdUnidadMedida, IdEmpresa, ClaveUnidad, ClaveSAT, Descripcion, "
      "UsaBascula, FactorConversion, IdUnidadTORVANE, NumeroDecimales) VALUES "
      "(1, 1, 'FARDO', 'XBE', 'FARDO DE 12 CAJAS', 0, 1, 0, 0), "
      "(2, 1, 'CAJA', 'XBX', 'CAJA SUELTA', 0, 1, 0, 0)",
      "INSERT INTO IdsConversionesUnidadesMedida (IdConversionUnidadMedida, IdEmpresa, IdUnidadMedida1, "
      "IdUnidadMedida2, FactorConversion, IdConversionTORVANE) VALUES (1, 1, 1, 2, 12, 0)",
  };
  for (const char* sql : sentencias) c.Ejecutar(sql);
  c.Preparar(
       "INSERT INTO IdsTiposCambio (Valor, FechaAplica, IdEmpresa, ClaveMoneda, IdTipoCambioWeb) "
       "VALUES (17.5, :PFecha, 1, 'USD', 1)")
      .Enlazar("PFecha", TextoFechaAplica(QDateTime::currentDateTime()))
      .Ejecutar();
  AgregarUsuarioTerminal(c, QStringLiteral("cajero4"), QStringLiteral("CAJA AGIL"), {}, 1);
  AgregarPermisoAcceso(c, 70, {1, "Ventas", "Ventas", 0, 1, 1});
  AgregarPermisoAcceso(c, 70, {15, "VentaAgil", "Venta Ágil", 1, 1, 1});
  AgregarAlmacen(c, 1, kDigestoClave);

  const TMoneda peso{1,    1,    QStringLiteral("MXN"),  QStringLiteral("Peso"),
                     true, true, QStringLiteral("PESOS")};
  s.IdEmpresaActual = 1;
  s.EmpresaActual.IdEmpresa = 1;
  s.EmpresaExtraActual.MonedaPrecioProducto1 = peso;
  s.IdMonedaEmpresa = 1;
  s.ClaveMonedaEmpresa = QStringLiteral("MXN");
  s.DescripcionMonedaEmpresa = QStringLiteral("PESOS");
  s.AlmacenActual.IdAlmacen = 1;
  s.CajaActual.IdCaja = 6;
  s.CajaActual.Caja = QStringLiteral("CAJA AGIL");
  s.CajaActual.TipoCaja = 1;
  s.CajaActual.SerieVenta = QStringLiteral("R");
  s.CajaActual.FolioVenta = QStringLiteral("1");
  s.CajaActual.SerieFactura = QStringLiteral("FR");
  s.CajaActual.FolioFactura = QStringLiteral("1");
  s.CajaActual.IdUsuarioVendedor = 70;
  s.CajaActual.IdClienteDefault = 1;
  s.CajaActual.ParaVentaAgil = true;
}

// The shop's cashier on a stand-in sale page, the quick sale in the menu.
class PantallaVentaAgil : public ::testing::Test {
 protected:
  PantallaVentaAgil() {
    SembrarTiendaAgil(v.Bd(), v.sesion);
    v.ventana.AgregarPagina(ui::Pagina::Venta, new QWidget);
    a = new ui::tbiVentaAgil(v.ventana);
    v.ventana.AgregarPagina(ui::Pagina::VentaAgil, a);
    a->EstablecerReloj([] { return QDateTime(QDate(2026, 12, 14), QTime(12, 0)); });
    ctl.emplace(a);
    v.ventana.usuario = QStringLiteral("cajero4");
    v.ventana.Menu().ObtenerGenerarBotonesMenu();
    v.ventana.MostrarPagina(ui::Pagina::Venta);
  }
  void ElegirDelMenu(const QString& texto) { pruebas::ElegirEnMenu(v.ventana.Menu(), texto); }
  void ElegirVentaAgil() {
    ElegirDelMenu(QStringLiteral("Venta Ágil"));
    ASSERT_EQ(v.ventana.PaginaActual(), ui::Pagina::VentaAgil) << Mensajes();
  }
  void Ingresar(const QString& texto) { ctl->Ingresar(texto); }
  void Alt(char letra) { ctl->Alt(letra); }
  // The customer modal is the sale page's: a stand-in hands over the
  // customer of that number, as its quick-sale branch does.
  void ElegirClienteNumero(const QString& numero) {
    bool pedido = false;
    a->AbrirSeleccionClientes = [&](auto alElegir, auto) {
      pedido = true;
      alElegir(ObtenerClientePorNumeroCliente(v.Bd(), numero, 1));
    };
    Alt('Z');
    a->AbrirSeleccionClientes = {};
    ASSERT_TRUE(pedido) << Mensajes();
  }
  void Consultar(QDate inicio, QDate fin) {
    ctl->deFechaInicialVentasAgil->setDate(inicio);
    ctl->deFechaFinalVentasAgil->setDate(fin);
    QTest::mouseClick(ctl->spdbtnConsultarModalVentasAgil, Qt::LeftButton);
  }
  // One value of the store; :PId is bound to the order given.
  QString Valor(const char* sql, int idPedido = 0) {
    bd::Sentencia s = v.Bd().Preparar(sql);
    if (idPedido > 0) s.Enlazar(":PId", idPedido);
    return s.Siguiente() ? s.Texto("v") : QStringLiteral("(sin fila)");
  }
  std::string Mensajes() const {
    return (v.avisos.mensajes.join(u'\n') + u'|' + ctl->lblMensajeVentaAgil->text() + u'|' +
            v.carpeta.Leer(QLatin1String(kLogExcepciones)))
        .toStdString();
  }
  ui::RenglonesVentaAgil& Renglones() { return *ctl->LayContProductos; }

  PaginaSola v;
  ui::tbiVentaAgil* a = nullptr;
  std::optional<ControlesVentaAgil> ctl;
};

TEST_F(PantallaVentaAgil, ARegisterNotMeantForTheQuickSaleKeepsTheScreen) {
  v.sesion.CajaActual.ParaVentaAgil = false;
  ElegirDelMenu(QStringLiteral("Venta Ágil"));
  EXPECT_EQ(v.ventana.PaginaActual(), ui::Pagina::Venta);
  EXPECT_TRUE(
      v.avisos.mensajes.contains(QStringLiteral("La caja seleccionada no está configurada para venta ágil.")))
      << Mensajes();
}

TEST_F(PantallaVentaAgil, ALineDiscountNeedsTheRightOrManagerModeAndTakesOnlyAPercentage) {
  ElegirVentaAgil();
  Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(Renglones().Cantidad(), 1) << Mensajes();

  // The quick-sale cashier has no discount right: nothing opens.
  Alt('D');
  EXPECT_FALSE(ctl->recFondoDescuentoVentaAgil->isVisible());
  EXPECT_EQ(ctl->lblMensajeVentaAgil->text(),
            QStringLiteral("No cuenta con permiso para realizar esta operación"));

  // Manager mode opens it.
  Alt('G');
  ui::PanelClaveGerente* gerente = v.ventana.Gerente().trectModoGerente;
  ASSERT_TRUE(gerente->isVisible());
  QTest::keyClicks(Controles(gerente).edtClave, QStringLiteral("clave"));
  QTest::keyClick(Controles(gerente).edtClave, Qt::Key_Return);
  ASSERT_TRUE(v.sesion.ModoGerenteActivo) << Controles(gerente).lblError->text().toStdString();
  EXPECT_TRUE(ctl->recModoGerenteVentaAgil->isVisible());
  EXPECT_TRUE(ctl->layTeclasRapidasVentaAgil->isVisible());

  Alt('D');
  ASSERT_TRUE(ctl->recFondoDescuentoVentaAgil->isVisible()) << Mensajes();
  EXPECT_EQ(ctl->lblEncabezadoDescuentoVentaAgil->text(), QStringLiteral("% Descuento Producto"));
  EXPECT_EQ(ctl->edtDescuentoVentaAgil->text(), QStringLiteral("0.00"));
  // What is no percentage keeps the modal open and the sale as it was.
  for (const char* texto : {"", "abc", "150", "-5"}) {
    ctl->edtDescuentoVentaAgil->setText(QString::fromUtf8(texto));
    QTest::mouseClick(ctl->spdbtnAceptarDescuentoVentaAgil, Qt::LeftButton);
    EXPECT_TRUE(ctl->recFondoDescuentoVentaAgil->isVisible()) << texto;
    EXPECT_EQ(ctl->lblMensajeDescuentoVentaAgil->text(),
              QStringLiteral("La cadena de entrada no tiene el formato correcto."))
        << texto;
    EXPECT_EQ(ctl->lblTotalVentaAgil->text(), QStringLiteral("$9.50 MXN")) << texto;
  }
  ctl->edtDescuentoVentaAgil->setText(QStringLiteral("10"));
  QTest::mouseClick(ctl->spdbtnAceptarDescuentoVentaAgil, Qt::LeftButton);
  EXPECT_FALSE(ctl->recFondoDescuentoVentaAgil->isVisible());
  EXPECT_EQ(Renglones().TextoDescuento(0), QStringLiteral("10% de descuento"));
  EXPECT_EQ(ctl->lblTotalVentaAgil->text(), QStringLiteral("$8.55 MXN"));
  EXPECT_TRUE(ctl->edtProductoVentaAgil->hasFocus());

  // Leaving manager mode takes the right away again.
  Alt('H');
  EXPECT_FALSE(v.sesion.ModoGerenteActivo);
  EXPECT_FALSE(ctl->recModoGerenteVentaAgil->isVisible());
  ctl->lblMensajeVentaAgil->clear();
  Alt('D');
  EXPECT_FALSE(ctl->recFondoDescuentoVentaAgil->isVisible());
  EXPECT_EQ(ctl->lblMensajeVentaAgil->text(),
            QStringLiteral("No cuenta con permiso para realizar esta operación"));
}

TEST_F(PantallaVentaAgil, UpAndDownMoveTheSelectionThatTheLineActionsUse) {
  ElegirVentaAgil();
  Ingresar(QStringLiteral("PAN-CONCHA"));
  Ingresar(QStringLiteral("7501026005947"));
  ASSERT_EQ(Renglones().Cantidad(), 2) << Mensajes();
  EXPECT_EQ(Renglones().RenglonSeleccionadoVentaAgil(), 1);
  QTest::keyClick(ctl->edtProductoVentaAgil, Qt::Key_Up);
  EXPECT_EQ(Renglones().RenglonSeleccionadoVentaAgil(), 0);
  QTest::keyClick(ctl->edtProductoVentaAgil, Qt::Key_Up);  // already the first
  EXPECT_EQ(Renglones().RenglonSeleccionadoVentaAgil(), 0);

  // The bun, selected, is the line cancelled.
  Alt('E');
  ASSERT_TRUE(ctl->recFondoConfirmacion->isVisible()) << Mensajes();
  QTest::mouseClick(ctl->spdbtnAceptarConfirmacion, Qt::LeftButton);
  ASSERT_EQ(Renglones().Cantidad(), 3);
  EXPECT_TRUE(Renglones().EsBaja(1));
  EXPECT_EQ(Renglones().NombreRectangulo(1),
            Renglones().NombreRectangulo(0).replace(QStringLiteral("recContainer"),
                                                    QStringLiteral("recContainerBaja")));
  EXPECT_EQ(ctl->lblTotalVentaAgil->text(), QStringLiteral("$24.36 MXN"));
  QTest::keyClick(ctl->edtProductoVentaAgil, Qt::Key_Down);
  EXPECT_EQ(Renglones().RenglonSeleccionadoVentaAgil(), 2);
  QTest::keyClick(ctl->edtProductoVentaAgil, Qt::Key_Down);  // already the last
  EXPECT_EQ(Renglones().RenglonSeleccionadoVentaAgil(), 2);
}

// Milk is stocked by the bale of 12 boxes and sold by the box.
TEST_F(PantallaVentaAgil, TheUnitPickerOffersTheBaseUnitAndItsConversionsAndFollowsTheRight) {
  ElegirVentaAgil();
  Ingresar(QStringLiteral("LECHE-1L"));
  ASSERT_TRUE(ctl->layUnidadMedidaProductoAgil->isVisible()) << Mensajes();
  QStringList unidades;
  for (int i = 0; i < ctl->cbUnidadMedidaProductoAgil->count(); ++i)
    unidades.append(ctl->cbUnidadMedidaProductoAgil->itemText(i));
  EXPECT_EQ(unidades, (QStringList{QStringLiteral("FARDO DE 12 CAJAS"), QStringLiteral("CAJA SUELTA")}));
  EXPECT_EQ(ctl->cbUnidadMedidaProductoAgil->currentIndex(), 1);
  EXPECT_EQ(ctl->lblUnidadMedidaProductoAgil->text(), QStringLiteral("CAJA"));
  EXPECT_TRUE(ctl->cbUnidadMedidaProductoAgil->isEnabled());
  EXPECT_EQ(Renglones().Cantidad(), 0);

  // The second Enter sells in the unit chosen.
  QTest::keyClick(ctl->edtProductoVentaAgil, Qt::Key_Return);
  ASSERT_EQ(Renglones().Cantidad(), 1) << Mensajes();
  EXPECT_EQ(a->Venta().Detalle().at(0).Linea.ClaveUnidad, QStringLiteral("CAJA"));
  EXPECT_FALSE(ctl->layUnidadMedidaProductoAgil->isVisible());

  // A seller who captures in the sale unit cannot choose another.
  v.Bd()
      .Preparar(
          "INSERT INTO IdsPermisosOperacion (IdUsuario, Nombre, TienePermiso) VALUES (:PId, :PNombre, 1)")
      .Enlazar("PId", v.sesion.CajaActual.IdUsuarioVendedor)
      .Enlazar("PNombre", QStringLiteral("Capturar productos con Unidad de Venta"))
      .Ejecutar();
  Ingresar(QStringLiteral("LECHE-1L"));
  ASSERT_TRUE(ctl->layUnidadMedidaProductoAgil->isVisible()) << Mensajes();
  EXPECT_FALSE(ctl->cbUnidadMedidaProductoAgil->isEnabled());
  EXPECT_EQ(ctl->cbUnidadMedidaProductoAgil->currentText(), QStringLiteral("CAJA SUELTA"));
}

// Sugar weighed by the kilogram, its base unit stored by its name: the store
// lists none of its units, and the picker shows the key it sells in rather
// than an empty box.
TEST_F(PantallaVentaAgil, AWeighedProductWhoseUnitsAreNotListedShowsTheUnitItSellsIn) {
  v.Bd().Ejecutar(
      "INSERT INTO IdsArticulos (ID, CIDProducto, Codigo, Descripcion, Barcode, UnidadMedida, Precio1, "
      "IDUNIDAD, IdEmpresa, DesglosarImpuestos, UsaUnidades, ClaveUnidadVenta, ClaveUnidadCompra) VALUES "
      "(4, 102, 'AZ-GRANEL', 'Azúcar estándar a granel', '', 'KILOGRAMO', 32.9, 1, 1, '-1', 1, 'KGM', "
      "'KGM')");
  v.Bd().Ejecutar(
      "INSERT INTO IdsUnidadesMedida (IdUnidadMedida, IdEmpresa, ClaveUnidad, ClaveSAT, Descripcion, "
      "UsaBascula, FactorConversion, IdUnidadTORVANE, NumeroDecimales) VALUES "
      "(3, 1, 'KGM', 'KGM', 'KILOGRAMO', 1, 1, 0, 3), (4, 1, 'GRM', 'GRM', 'GRAMO', 1, 0.001, 0, 0)");
  v.Bd().Ejecutar(
      "INSERT INTO IdsConversionesUnidadesMedida (IdConversionUnidadMedida, IdEmpresa, IdUnidadMedida1, "
      "IdUnidadMedida2, FactorConversion, IdConversionTORVANE) VALUES (2, 1, 3, 4, 1000, 0)");
  ElegirVentaAgil();
  Ingresar(QStringLiteral("AZ-GRANEL"));
  ASSERT_TRUE(ctl->layUnidadMedidaProductoAgil->isVisible()) << Mensajes();
  EXPECT_EQ(ctl->lblUnidadMedidaProductoAgil->text(), QStringLiteral("KGM"));
  EXPECT_TRUE(ctl->lblUnidadMedidaProductoAgil->isVisible());
  EXPECT_FALSE(ctl->cbUnidadMedidaProductoAgil->isVisible());  // no empty box
  QTest::keyClick(ctl->edtProductoVentaAgil, Qt::Key_Return);
  ASSERT_EQ(Renglones().Cantidad(), 1) << Mensajes();
  EXPECT_FALSE(ctl->layUnidadMedidaProductoAgil->isVisible());

  // A unit the store lists shows its key too, the base one included.
  Ingresar(QStringLiteral("LECHE-1L"));
  ASSERT_TRUE(ctl->cbUnidadMedidaProductoAgil->isVisible()) << Mensajes();
  ctl->cbUnidadMedidaProductoAgil->setCurrentIndex(0);
  EXPECT_EQ(ctl->lblUnidadMedidaProductoAgil->text(), QStringLiteral("FARDO"));
}

TEST_F(PantallaVentaAgil, AHeldSaleOfAnotherCustomerComesBackWithItsStoredRateAndItsLinesTotals) {
  ElegirVentaAgil();
  // A dollar customer's sale, held; the screen goes back to the public.
  ElegirClienteNumero(QStringLiteral("0004"));
  Ingresar(QStringLiteral("2*PAN-CONCHA"));
  ASSERT_EQ(Renglones().Cantidad(), 1) << Mensajes();
  const QString totalDolares = ctl->lblTotalVentaAgil->text();
  const int idPedido = Valor("SELECT MAX(ID) AS v FROM IdsPedidos").toInt();
  Alt('N');
  ASSERT_EQ(Renglones().Cantidad(), 0);
  ElegirClienteNumero(QStringLiteral("0001"));
  ASSERT_EQ(ctl->lblClienteVentaAgil->text(), QStringLiteral("PÚBLICO EN GENERAL"));
  // The order keeps the rate it was stored with; a stale header total is
  // not what the screen shows.
  v.Bd()
      .Preparar("UPDATE IdsPedidos SET ValorTipoCambio = :PValor, ImporteTotal = :PTotal WHERE ID = :PId")
      .Enlazar(":PValor", 18.25)
      .Enlazar(":PTotal", 999.0)
      .Enlazar(":PId", idPedido)
      .Ejecutar();

  Alt('V');
  ASSERT_TRUE(ctl->recFondoVentasAgil->isVisible());
  EXPECT_FALSE(ctl->layTeclasRapidasVentaAgil->isVisible());
  // Dates the wrong way round list nothing.
  Consultar(QDate(2026, 12, 15), QDate(2026, 12, 14));
  EXPECT_TRUE(
      v.avisos.mensajes.contains(QStringLiteral("La fecha inicial no puede ser mayour a la fecha final")));
  EXPECT_EQ(ctl->strgrdVentasAbiertasAgil->rowCount(), 0);
  Consultar(QDate(2026, 12, 13), QDate(2026, 12, 13));
  EXPECT_EQ(ctl->strgrdVentasAbiertasAgil->rowCount(), 0);
  EXPECT_TRUE(ctl->lblMensajeRegistrosVentasAgil->isVisible());
  // Accepting with no row chosen keeps the modal.
  QTest::mouseClick(ctl->spdbtnAceptarModalVentasAgil, Qt::LeftButton);
  EXPECT_TRUE(v.avisos.mensajes.contains(QStringLiteral("Seleccione un registro del grid")));
  EXPECT_TRUE(ctl->recFondoVentasAgil->isVisible());

  Consultar(QDate(2026, 12, 14), QDate(2026, 12, 14));
  ASSERT_EQ(ctl->strgrdVentasAbiertasAgil->rowCount(), 1) << Mensajes();
  EXPECT_FALSE(ctl->lblMensajeRegistrosVentasAgil->isVisible());
  EXPECT_EQ(ctl->strgrdVentasAbiertasAgil->item(0, 3)->text(), QStringLiteral("ABIERTO"));
  EXPECT_EQ(ctl->strgrdVentasAbiertasAgil->item(0, 6)->text(), QStringLiteral("14/12/2026"));
  EXPECT_EQ(ctl->strgrdVentasAbiertasAgil->item(0, 7)->text(), QString::number(idPedido));
  ctl->strgrdVentasAbiertasAgil->selectRow(0);
  QTest::mouseClick(ctl->spdbtnAceptarModalVentasAgil, Qt::LeftButton);
  ASSERT_FALSE(ctl->recFondoVentasAgil->isVisible()) << Mensajes();
  EXPECT_TRUE(ctl->layTeclasRapidasVentaAgil->isVisible());
  EXPECT_TRUE(ctl->edtProductoVentaAgil->hasFocus());

  EXPECT_EQ(ctl->lblClienteVentaAgil->text(), QStringLiteral("Importadora del Norte"));
  ASSERT_TRUE(ctl->layTipoCambioClienteAgil->isVisible());
  EXPECT_EQ(ctl->edtTIpoCambioClienteAgil->text(), QStringLiteral("18.25"));
  EXPECT_FALSE(ctl->recModificarTipoCambioClienteAgil->isVisible());
  ASSERT_EQ(Renglones().Cantidad(), 1);
  EXPECT_EQ(ctl->lblCantidadTotalVentaAgil->text(), QStringLiteral("2.00"));
  EXPECT_EQ(a->Venta().Pedido().IdPedido, idPedido);
  EXPECT_NE(a->Venta().Pedido().ImporteTotal, 999);
  EXPECT_TRUE(ctl->recPagarVentaAgil->isVisible());
  // The list's lines are at the sale's stored rate: 2 x 9.50 MXN at 18.25.
  EXPECT_EQ(totalDolares, QStringLiteral("$1.09 USD"));
  EXPECT_EQ(ctl->lblTotalVentaAgil->text(), QStringLiteral("$1.04 USD"));
}

TEST_F(PantallaVentaAgil, TheRateEditRefusesWhatIsNoRateAndLogsTheOldAndNewValue) {
  ElegirVentaAgil();
  ElegirClienteNumero(QStringLiteral("0004"));
  ASSERT_TRUE(ctl->recModificarTipoCambioClienteAgil->isVisible());
  ASSERT_EQ(ctl->edtTIpoCambioClienteAgil->text(), QStringLiteral("17.50"));
  EXPECT_TRUE(ctl->edtTIpoCambioClienteAgil->isReadOnly());

  QTest::mouseClick(ctl->spdbtnEditarTipoCambioClienteAgil, Qt::LeftButton);
  EXPECT_FALSE(ctl->edtTIpoCambioClienteAgil->isReadOnly());
  struct Rechazo {
    const char* texto;
    const char* mensaje;
  };
  for (const Rechazo& r : {Rechazo{"abc", "Favor de ingresar un valor válido!"},
                           Rechazo{"0", "Favor de ingresar una cantidad mayr a 0!"},
                           Rechazo{"-2", "Favor de ingresar una cantidad mayr a 0!"}}) {
    ctl->edtTIpoCambioClienteAgil->setText(QString::fromUtf8(r.texto));
    QTest::mouseClick(ctl->spdbtnEditarTipoCambioClienteAgil, Qt::LeftButton);
    EXPECT_EQ(ctl->lblMensajeVentaAgil->text(), QString::fromUtf8(r.mensaje)) << r.texto;
    EXPECT_EQ(ctl->edtTIpoCambioClienteAgil->text(), QStringLiteral("17.50")) << r.texto;
    EXPECT_FALSE(ctl->edtTIpoCambioClienteAgil->isReadOnly()) << r.texto;
  }

  ctl->edtTIpoCambioClienteAgil->setText(QStringLiteral("18.1"));
  QTest::mouseClick(ctl->spdbtnEditarTipoCambioClienteAgil, Qt::LeftButton);
  EXPECT_TRUE(ctl->edtTIpoCambioClienteAgil->isReadOnly());
  EXPECT_EQ(ctl->edtTIpoCambioClienteAgil->text(), QStringLiteral("18.10"));
  EXPECT_TRUE(ctl->edtProductoVentaAgil->hasFocus());
  EXPECT_TRUE(v.carpeta.Leer(QLatin1String(kLogOperaciones))
                  .contains(QStringLiteral(
                      "Se modificó el tipo de cambio USD en pantalla Venta Ágil de 17.5 a 18.1")));
  // The next order is stored with the new rate.
  Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(Renglones().Cantidad(), 1) << Mensajes();
  EXPECT_EQ(Valor("SELECT ValorTipoCambio AS v FROM IdsPedidos ORDER BY ID DESC LIMIT 1"),
            QStringLiteral("18.1"));
}

TEST_F(PantallaVentaAgil, AltXChecksAPriceAndLeavesTheSaleAsItWas) {
  ElegirVentaAgil();
  Ingresar(QStringLiteral("7501026005947"));
  Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(Renglones().Cantidad(), 2) << Mensajes();
  const QString total = ctl->lblTotalVentaAgil->text();

  // The price check: a known code, then one that is no product; the sale stays as it was.
  ctl->edtProductoVentaAgil->setFocus();
  Alt('X');
  ASSERT_TRUE(ctl->recFondoConsultarPrecioProducto->isVisible());
  EXPECT_TRUE(ctl->edtProductoPrecioProducto->hasFocus());
  QTest::keyClicks(ctl->edtProductoPrecioProducto, QStringLiteral("PAN-CONCHA"));
  QTest::keyClick(ctl->edtProductoPrecioProducto, Qt::Key_Return);
  EXPECT_EQ(ctl->lblPrecioProductoConsultarPrecioProducto->text(), QStringLiteral("$9.50MXN"));
  ctl->edtProductoPrecioProducto->clear();
  QTest::keyClicks(ctl->edtProductoPrecioProducto, QStringLiteral("NO-EXISTE"));
  QTest::mouseClick(ctl->spdbtnConsultarPrecioProducto, Qt::LeftButton);
  EXPECT_EQ(ctl->lblPrecioProductoConsultarPrecioProducto->text(), QStringLiteral("Producto no encontrado"));
  QTest::mouseClick(ctl->spdbtnCerrarConsultarPrecioProducto, Qt::LeftButton);
  EXPECT_FALSE(ctl->recFondoConsultarPrecioProducto->isVisible());
  EXPECT_TRUE(ctl->edtProductoVentaAgil->hasFocus());
  EXPECT_EQ(Renglones().Cantidad(), 2);
  EXPECT_EQ(ctl->lblTotalVentaAgil->text(), total);
}

// The price check's label gets the cashier's sentence; the store's own
// text goes to the exception log.
TEST_F(PantallaVentaAgil, APriceCheckWhoseReaderFailsSaysSoInTheCashiersWords) {
  const struct {
    const char* romper;
    const char* tecnico;
    const char* reparar;
  } casos[] = {
      {"ALTER TABLE IdsArticulos RENAME TO ArticulosFuera", "no such table: IdsArticulos",
       "ALTER TABLE ArticulosFuera RENAME TO IdsArticulos"},
      {"ALTER TABLE idsProductosImpuestos RENAME TO ImpuestosFuera", "no such table: idsProductosImpuestos",
       "ALTER TABLE ImpuestosFuera RENAME TO idsProductosImpuestos"},
  };
  ElegirVentaAgil();
  Alt('X');
  ASSERT_TRUE(ctl->recFondoConsultarPrecioProducto->isVisible());
  for (const auto& c : casos) {
    SCOPED_TRACE(c.romper);
    v.Bd().Ejecutar(c.romper);
    ctl->edtProductoPrecioProducto->setText(QStringLiteral("7501026005947"));
    QTest::mouseClick(ctl->spdbtnConsultarPrecioProducto, Qt::LeftButton);
    EXPECT_EQ(
        ctl->lblPrecioProductoConsultarPrecioProducto->text(),
        QStringLiteral("La base de datos no tiene la forma que el programa espera. Reinicie el programa; "
                       "si se repite, avise a soporte."));
    EXPECT_TRUE(v.carpeta.Leer(QLatin1String(kLogExcepciones)).contains(QLatin1String(c.tecnico)));
    v.Bd().Ejecutar(c.reparar);
  }
}

// A customer refused for its currency or rate leaves the sale with no
// customer at all: the one before is not sold to either.
TEST_F(PantallaVentaAgil, ACustomerWhoseCurrencyOrRateCannotBeReadLeavesNoCustomer) {
  ElegirVentaAgil();
  for (const auto& c : pruebas::kMonedasIlegibles) {
    SCOPED_TRACE(c.romper);
    ElegirClienteNumero(QStringLiteral("0001"));
    ASSERT_EQ(ctl->lblClienteVentaAgil->text(), QStringLiteral("PÚBLICO EN GENERAL"));
    v.avisos.mensajes.clear();
    v.Bd().Ejecutar(c.romper);
    ElegirClienteNumero(QStringLiteral("0004"));
    EXPECT_EQ(v.avisos.mensajes, QStringList{QString::fromUtf8(c.mensaje)});
    EXPECT_TRUE(ctl->lblClienteVentaAgil->text().isEmpty());

    Ingresar(QStringLiteral("PAN-CONCHA"));
    EXPECT_EQ(Renglones().Cantidad(), 0);
    EXPECT_EQ(ctl->lblMensajeVentaAgil->text(), QStringLiteral("Indique un Cliente"));
    v.Bd().Ejecutar(c.reparar);
  }
}

// A line cancel, a price edit and a rate edit whose store step fails with
// the engine's own text, on a dollar sale of a bun (9.50 pesos) and a soap,
// the soap selected, on the terminal's look at 1366x768. The cashier reads
// a sentence, whole, the exception log the engine's text, and the ticket
// stays as it was. The bun's price moves to 12.00 pesos (written by
// another connection, as a download does) before or after the failure; the
// next bun scanned joins its one line, both at the new price.
enum class EdicionPagina { BajaLinea, PrecioLinea, TipoCambio };
// A panel of the page opened by its key, with the button that leaves it.
struct CasoPanelTeclas {
  const char* nombre;
  char tecla;
  QFrame* ControlesVentaAgil::*panel;
  const char* salida;
};

void PrintTo(const CasoPanelTeclas& c, std::ostream* os) { *os << c.nombre; }

class PanelTeclas : public PantallaVentaAgil, public ::testing::WithParamInterface<CasoPanelTeclas> {};

QWidget* Foco() { return QApplication::focusWidget(); }
void Tecla(Qt::Key tecla) { QTest::keyClick(Foco(), tecla); }

// Every panel answers the keys alone: Escape leaves it, Tab shows which
// button has the focus, Enter takes that button, and each button has its
// letter. The sale is left as it was.
TEST_P(PanelTeclas, EscapeLeavesTabShowsTheFocusedButtonAndEnterTakesIt) {
  const CasoPanelTeclas& caso = GetParam();
  ElegirVentaAgil();
  Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(Renglones().Cantidad(), 1) << Mensajes();
  v.sesion.ModoGerenteActivo = true;  // the line's and the sale's values open
  QFrame* panel = (*ctl).*caso.panel;

  Alt(caso.tecla);
  ASSERT_TRUE(panel->isVisible()) << Mensajes();
  EXPECT_TRUE(panel->isAncestorOf(Foco()));
  Tecla(Qt::Key_Escape);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(ctl->layTeclasRapidasVentaAgil->isVisible());
  EXPECT_EQ(Foco(), ctl->edtProductoVentaAgil);

  Alt(caso.tecla);
  ASSERT_TRUE(panel->isVisible());
  for (QPushButton* boton : panel->findChildren<QPushButton*>()) {
    if (!boton->isVisible()) continue;
    EXPECT_FALSE(QKeySequence::mnemonic(boton->text()).isEmpty()) << boton->objectName().toStdString();
  }
  auto* salida = panel->findChild<QPushButton*>(QLatin1String(caso.salida));
  ASSERT_NE(salida, nullptr);
  for (int i = 0; i < 10 && Foco() != salida; ++i) Tecla(Qt::Key_Tab);
  ASSERT_EQ(Foco(), salida);
  EXPECT_EQ(salida->parentWidget()->property("relleno").toString(), QStringLiteral("rosaOscuro"));
  Tecla(Qt::Key_Return);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(Foco(), ctl->edtProductoVentaAgil);
  EXPECT_EQ(Renglones().Cantidad(), 1);
  EXPECT_EQ(a->Venta().Pedido().IdEstatus, 1);
  EXPECT_EQ(ctl->lblTotalVentaAgil->text(), QStringLiteral("$9.50 MXN"));
}

INSTANTIATE_TEST_SUITE_P(
    Paneles, PanelTeclas,
    ::testing::Values(
        CasoPanelTeclas{"CancelarVenta", 'C', &ControlesVentaAgil::recFondoConfirmacion,
                        "spdbtnCancelarConfirmacion"},
        CasoPanelTeclas{"EliminarProducto", 'E', &ControlesVentaAgil::recFondoConfirmacion,
                        "spdbtnCancelarConfirmacion"},
        CasoPanelTeclas{"DescuentoVenta", 'L', &ControlesVentaAgil::recFondoDescuentoVentaAgil,
                        "spdbtnCancelarDescuentoVentaAgil"},
        CasoPanelTeclas{"DescuentoProducto", 'D', &ControlesVentaAgil::recFondoDescuentoVentaAgil,
                        "spdbtnCancelarDescuentoVentaAgil"},
        CasoPanelTeclas{"PrecioProducto", 'P', &ControlesVentaAgil::recFondoDescuentoVentaAgil,
                        "spdbtnCancelarDescuentoVentaAgil"},
        CasoPanelTeclas{"Referencia", 'R', &ControlesVentaAgil::RecFondoReferenciaVentaAgil,
                        "spdbtnCancelarReferenciaVentaAgil"},
        CasoPanelTeclas{"VerificarPrecio", 'X', &ControlesVentaAgil::recFondoConsultarPrecioProducto,
                        "spdbtnCerrarConsultarPrecioProducto"},
        CasoPanelTeclas{"VentasAbiertas", 'V', &ControlesVentaAgil::recFondoVentasAgil,
                        "spdbtCancelarModalVentasAgil"},
        CasoPanelTeclas{"ReimprimirTicket", 'T', &ControlesVentaAgil::recFondoReimprimirTicketVentaAgil,
                        "spdbtnCancelarTicketVentaAgil"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The actions themselves by keys: the confirmation opens on its Aceptar,
// shown focused, and Enter cancels the line; a value's letter accepts it.
TEST_F(PantallaVentaAgil, EnterAndTheLettersTakeThePanelsActions) {
  ElegirVentaAgil();
  Ingresar(QStringLiteral("7501026005947"));
  Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(Renglones().Cantidad(), 2) << Mensajes();

  Alt('E');
  ASSERT_TRUE(ctl->recFondoConfirmacion->isVisible());
  ASSERT_EQ(Foco(), ctl->spdbtnAceptarConfirmacion);
  EXPECT_EQ(ctl->spdbtnAceptarConfirmacion->parentWidget()->property("relleno").toString(),
            QStringLiteral("moradoOscuro"));
  Tecla(Qt::Key_Return);
  EXPECT_FALSE(ctl->recFondoConfirmacion->isVisible());
  ASSERT_EQ(Renglones().Cantidad(), 3);
  EXPECT_TRUE(Renglones().EsBaja(2));
  EXPECT_EQ(ctl->lblTotalVentaAgil->text(), QStringLiteral("$24.36 MXN"));

  v.sesion.ModoGerenteActivo = true;
  QTest::keyClick(ctl->edtProductoVentaAgil, Qt::Key_Up);
  QTest::keyClick(ctl->edtProductoVentaAgil, Qt::Key_Up);
  ASSERT_EQ(Renglones().RenglonSeleccionadoVentaAgil(), 0);
  Alt('D');
  ASSERT_TRUE(ctl->recFondoDescuentoVentaAgil->isVisible());
  ASSERT_EQ(Foco(), ctl->edtDescuentoVentaAgil);
  ctl->edtDescuentoVentaAgil->selectAll();
  QTest::keyClicks(Foco(), QStringLiteral("10"));
  QTest::keyClick(Foco(), Qt::Key_A, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !ctl->recFondoDescuentoVentaAgil->isVisible(); }, 5000));
  EXPECT_EQ(Renglones().TextoDescuento(0), QStringLiteral("10% de descuento"));
  EXPECT_EQ(Foco(), ctl->edtProductoVentaAgil);
}

// A held sale is taken up without the mouse: the page names it as stored
// (another hand advanced the register's folio meanwhile), "C&onsultar" runs
// by its letter or by Enter in either date, the first sale found is chosen,
// and Enter takes it; Escape leaves the list.
TEST_F(PantallaVentaAgil, AHeldSaleIsTakenUpByKeysAlone) {
  ElegirVentaAgil();
  v.Bd().Ejecutar("UPDATE idsInformacionVendedor SET FolioFactura = '5' WHERE IdCaja = 6");
  Ingresar(QStringLiteral("2*PAN-CONCHA"));
  ASSERT_EQ(Renglones().Cantidad(), 1) << Mensajes();
  const int idPedido = a->Venta().Pedido().IdPedido;
  ASSERT_EQ(Valor("SELECT NumeroOrden AS v FROM IdsPedidos WHERE ID = :PId", idPedido),
            QStringLiteral("FR5"));
  const struct {
    const char* como;
    std::function<void()> consultar;
  } vias[] = {
      {"Alt+O", [] { QTest::keyClick(Foco(), Qt::Key_O, Qt::AltModifier); }},
      {"Enter en la fecha inicial", [] { Tecla(Qt::Key_Return); }},
      {"Enter en la fecha final",
       [] {
         Tecla(Qt::Key_Tab);
         Tecla(Qt::Key_Enter);
       }},
  };
  for (const auto& via : vias) {
    SCOPED_TRACE(via.como);
    Alt('N');
    ASSERT_EQ(Renglones().Cantidad(), 0);
    EXPECT_EQ(ctl->lblMensajeVentaAgil->text(),
              QStringLiteral("Venta FR-5 en espera: se retoma con Buscar Venta (Alt+V)"));
    EXPECT_TRUE(ctl->lblMensajeVentaAgil->isVisible());

    Alt('V');
    ASSERT_TRUE(ctl->recFondoVentasAgil->isVisible());
    ASSERT_EQ(Foco(), ctl->deFechaInicialVentasAgil);
    // The sale was stored on the page's day.
    ctl->deFechaInicialVentasAgil->setDate(QDate(2026, 12, 14));
    ctl->deFechaFinalVentasAgil->setDate(QDate(2026, 12, 14));
    QSignalSpy consultado(ctl->spdbtnConsultarModalVentasAgil, &QPushButton::clicked);
    via.consultar();
    ASSERT_TRUE(consultado.count() > 0 || consultado.wait(5000));
    ASSERT_EQ(ctl->strgrdVentasAbiertasAgil->rowCount(), 1) << Mensajes();
    EXPECT_EQ(ctl->strgrdVentasAbiertasAgil->item(0, 0)->text(), QStringLiteral("FR5"));
    EXPECT_EQ(Foco(), ctl->strgrdVentasAbiertasAgil);
    EXPECT_EQ(ctl->strgrdVentasAbiertasAgil->currentRow(), 0);
    Tecla(Qt::Key_Return);
    ASSERT_FALSE(ctl->recFondoVentasAgil->isVisible()) << Mensajes();
    EXPECT_EQ(a->Venta().Pedido().IdPedido, idPedido);
    EXPECT_EQ(Renglones().Cantidad(), 1);
    EXPECT_EQ(ctl->lblCantidadTotalVentaAgil->text(), QStringLiteral("2.00"));
    EXPECT_TRUE(ctl->layTeclasRapidasVentaAgil->isVisible());
    EXPECT_EQ(Foco(), ctl->edtProductoVentaAgil);
  }

  Alt('V');
  ASSERT_TRUE(ctl->recFondoVentasAgil->isVisible());
  Tecla(Qt::Key_Escape);
  EXPECT_FALSE(ctl->recFondoVentasAgil->isVisible());
  EXPECT_EQ(a->Venta().Pedido().IdPedido, idPedido);
  EXPECT_TRUE(ctl->layTeclasRapidasVentaAgil->isVisible());
  EXPECT_EQ(Foco(), ctl->edtProductoVentaAgil);
}

// "Ventas Abiertas" opens from the day of this register's oldest open sale
// (held before midnight, it is listed the morning after) up to today, and
// lists this company's register alone: an older open sale of another
// register, or of company 6 at register 1 (this register's and company's
// ids the other way round), neither moves the first date nor is listed.
TEST_F(PantallaVentaAgil, OpenSalesOpenOnTheRegistersOldestDayAndListOnlyItsSales) {
  ElegirVentaAgil();
  const auto retener = [this](const QString& codigo) {
    Ingresar(codigo);
    EXPECT_EQ(Renglones().Cantidad(), 1) << Mensajes();
    const int id = a->Venta().Pedido().IdPedido;
    Alt('N');
    EXPECT_EQ(Renglones().Cantidad(), 0) << Mensajes();
    return id;
  };
  const int deAyer = retener(QStringLiteral("PAN-CONCHA"));
  const int deHoy = retener(QStringLiteral("7501026005947"));
  ASSERT_NE(deAyer, deHoy);
  v.Bd()
      .Preparar("UPDATE IdsPedidos SET Fecha = '2026-12-13 23:50:00' WHERE ID = :PId")
      .Enlazar(":PId", deAyer)
      .Ejecutar();
  const struct {
    int idEmpresa, idCaja;
    const char* fecha;
  } ajenas[] = {{1, 7, "2026-12-10 09:00:00"}, {6, 1, "2026-12-11 09:00:00"}};
  for (const auto& ajena : ajenas)
    v.Bd()
        .Preparar(
            "INSERT INTO IdsPedidos (Serie, FolioVenta, NumeroOrden, IdEstatus, IdEmpresa, IdCaja, Fecha, "
            "ImporteTotal, Saldo) SELECT Serie, FolioVenta || 'X', NumeroOrden || 'X', IdEstatus, :PEmpresa, "
            ":PCaja, :PFecha, ImporteTotal, Saldo FROM IdsPedidos WHERE ID = :PId")
        .Enlazar(":PEmpresa", ajena.idEmpresa)
        .Enlazar(":PCaja", ajena.idCaja)
        .Enlazar(":PFecha", QString::fromLatin1(ajena.fecha))
        .Enlazar(":PId", deAyer)
        .Ejecutar();

  Alt('V');
  ASSERT_TRUE(ctl->recFondoVentasAgil->isVisible());
  EXPECT_EQ(ctl->deFechaInicialVentasAgil->date(), QDate(2026, 12, 13));
  EXPECT_EQ(ctl->deFechaFinalVentasAgil->date(), QDate(2026, 12, 14));
  ASSERT_EQ(Foco(), ctl->deFechaInicialVentasAgil);
  Tecla(Qt::Key_Return);
  QStringList listadas;
  for (int fila = 0; fila < ctl->strgrdVentasAbiertasAgil->rowCount(); ++fila)
    listadas << ctl->strgrdVentasAbiertasAgil->item(fila, 7)->text() + u' ' +
                    ctl->strgrdVentasAbiertasAgil->item(fila, 6)->text();
  EXPECT_EQ(listadas, (QStringList{QStringLiteral("%1 13/12/2026").arg(deAyer),
                                   QStringLiteral("%1 14/12/2026").arg(deHoy)}))
      << Mensajes();
  // Enter takes the first, yesterday's.
  ASSERT_EQ(Foco(), ctl->strgrdVentasAbiertasAgil);
  Tecla(Qt::Key_Return);
  ASSERT_FALSE(ctl->recFondoVentasAgil->isVisible()) << Mensajes();
  EXPECT_EQ(a->Venta().Pedido().IdPedido, deAyer);
  EXPECT_EQ(Renglones().Cantidad(), 1);
}

// The payment module shows only the sale on screen: a hold, a cancel, a
// line's cancel and the side menu close it before they go on, and the
// capture is back (a held sale no longer answers Enter as paid).
TEST_F(PantallaVentaAgil, WhatChangesTheSaleOnScreenClosesThePaymentModuleFirst) {
  ElegirVentaAgil();
  const struct {
    const char* como;
    std::function<void()> hacer;
    std::function<bool()> despues;
  } casos[] = {
      {"Espera",
       [&] {
         QTest::mouseClick(a->findChild<QPushButton*>(QStringLiteral("lblPonerVentaEnEspera")),
                           Qt::LeftButton);
       },
       [&] { return Renglones().Cantidad() == 0; }},
      {"Alt+N", [&] { Alt('N'); }, [&] { return Renglones().Cantidad() == 0; }},
      {"Alt+C", [&] { Alt('C'); },
       [&] {
         return ctl->recFondoConfirmacion->isVisible() &&
                ctl->lblConfirmacionModalConfirmacion->text() ==
                    QStringLiteral("¿Está seguro que desea cancelar la venta?");
       }},
      {"Alt+E", [&] { Alt('E'); },
       [&] {
         return ctl->recFondoConfirmacion->isVisible() &&
                ctl->lblConfirmacionModalConfirmacion->text() ==
                    QStringLiteral("¿Está seguro desea eliminar el producto de la venta?");
       }},
      {"menu", [&] { ElegirVentaAgil(); }, [&] { return Renglones().Cantidad() == 1; }},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.como);
    if (Renglones().Cantidad() == 0) Ingresar(QStringLiteral("PAN-CONCHA"));
    ASSERT_EQ(Renglones().Cantidad(), 1) << Mensajes();
    Alt('A');
    ASSERT_TRUE(ctl->ModalPagoVentaAgil->isVisible()) << Mensajes();
    caso.hacer();
    EXPECT_FALSE(ctl->ModalPagoVentaAgil->isVisible());
    EXPECT_TRUE(caso.despues()) << Mensajes();
    EXPECT_TRUE(ctl->edtProductoVentaAgil->isEnabledTo(a));
    if (ctl->recFondoConfirmacion->isVisible())
      QTest::mouseClick(
          ctl->recFondoConfirmacion->findChild<QPushButton*>(QStringLiteral("spdbtnCancelarConfirmacion")),
          Qt::LeftButton);
    EXPECT_TRUE(ctl->layTeclasRapidasVentaAgil->isVisible());
    EXPECT_EQ(Foco(), ctl->edtProductoVentaAgil);
    // Enter pays nothing with the module closed.
    Tecla(Qt::Key_Return);
    EXPECT_NE(a->Venta().Pedido().IdEstatus, 2);
  }
  EXPECT_FALSE(v.avisos.mensajes.contains(QStringLiteral("La venta ya está pagada."))) << Mensajes();
}

struct CasoFalloPagina {
  const char* nombre;
  EdicionPagina edicion;
  bool cambioAntes;   // the price changed before the failed edit
  const char* aviso;  // the sentence the cashier is shown
};

void PrintTo(const CasoFalloPagina& c, std::ostream* os) { *os << c.nombre; }

class FalloEdicionPagina : public PantallaVentaAgil, public ::testing::WithParamInterface<CasoFalloPagina> {
 protected:
  // What the screen shows of the sale: its rows, totals and rate.
  QStringList Ticket() {
    QStringList t;
    for (int i = 0; i < Renglones().Cantidad(); ++i)
      t << Renglones().TextoCantidad(i) + u'|' + Renglones().TextoTotal(i) + u'|' +
               Renglones().TextoDescuento(i) + (Renglones().EsBaja(i) ? QStringLiteral("|baja") : QString());
    t << ctl->lblArticulosVentaAgil->text() << ctl->lblCantidadTotalVentaAgil->text()
      << ctl->lblTotalVentaAgil->text() << ctl->edtTIpoCambioClienteAgil->text();
    return t;
  }
  // The edit as the cashier makes it; the page's label that answers it
  // (none: a message box answers).
  QLabel* Editar(EdicionPagina edicion) {
    switch (edicion) {
      case EdicionPagina::BajaLinea:
        Alt('E');
        EXPECT_TRUE(ctl->recFondoConfirmacion->isVisible());
        QTest::mouseClick(ctl->spdbtnAceptarConfirmacion, Qt::LeftButton);
        return nullptr;
      case EdicionPagina::PrecioLinea:
        Alt('P');
        EXPECT_TRUE(ctl->recFondoDescuentoVentaAgil->isVisible());
        ctl->edtDescuentoVentaAgil->setText(QStringLiteral("3"));
        QTest::mouseClick(ctl->spdbtnAceptarDescuentoVentaAgil, Qt::LeftButton);
        EXPECT_TRUE(ctl->recFondoDescuentoVentaAgil->isVisible()) << "the modal keeps the typed price";
        return ctl->lblMensajeDescuentoVentaAgil;
      case EdicionPagina::TipoCambio:
        QTest::mouseClick(ctl->spdbtnEditarTipoCambioClienteAgil, Qt::LeftButton);
        ctl->edtTIpoCambioClienteAgil->setText(QStringLiteral("20"));
        QTest::mouseClick(ctl->spdbtnEditarTipoCambioClienteAgil, Qt::LeftButton);
        return ctl->lblMensajeVentaAgil;
    }
    return nullptr;
  }
  // The label's whole text in sight: as many lines of the font's height as
  // it wraps to fit the label (one, not wrapped, as wide as its text), and
  // each of its parents holds the label.
  static bool SeLeeEntera(const QLabel* etiqueta) {
    const QFontMetrics m = etiqueta->fontMetrics();
    const QRect sitio = etiqueta->contentsRect();
    const int modo = etiqueta->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
    const QRect texto = m.boundingRect(QRect(0, 0, sitio.width(), 10000), modo, etiqueta->text());
    const int lineas = std::max(1, int(std::lround(double(texto.height()) / m.lineSpacing())));
    if (!etiqueta->isVisible() || texto.width() > sitio.width() || lineas * m.height() > sitio.height())
      return false;
    for (const QWidget* w = etiqueta; w->parentWidget(); w = w->parentWidget())
      if (!w->parentWidget()->rect().contains(
              QRect(etiqueta->mapTo(w->parentWidget(), QPoint(0, 0)), etiqueta->size())))
        return false;
    return true;
  }
  void CambiarPrecioPan() {
    bd::Conexion descarga = v.almacen.AbrirConexionTrabajo();
    descarga.Ejecutar("UPDATE IdsArticulos SET Precio1 = 12 WHERE Codigo = 'PAN-CONCHA'");
  }
};

TEST_P(FalloEdicionPagina, TheCashierReadsASentenceTheTicketStaysAndTheNextScanTakesTheNewPrice) {
  const CasoFalloPagina& c = GetParam();
  const QString motor = QStringLiteral("UNIQUE constraint failed: IdsPedidos.IdCaja");
  v.Bd()
      .Preparar("INSERT INTO IdsPermisosOperacion (IdUsuario, Nombre, TienePermiso) VALUES (70, :PNombre, 1)")
      .Enlazar("PNombre", QStringLiteral("Cambiar Precio Producto"))
      .Ejecutar();
  // The terminal's look and screen: the sizes a cashier reads.
  ui::AplicarEstilosBotones(&v.ventana);
  v.ventana.resize(1366, 768);
  ElegirVentaAgil();
  ElegirClienteNumero(QStringLiteral("0004"));
  Ingresar(QStringLiteral("PAN-CONCHA"));
  Ingresar(QStringLiteral("7501026005947"));
  ASSERT_EQ(Renglones().Cantidad(), 2) << Mensajes();
  ASSERT_EQ(Renglones().RenglonSeleccionadoVentaAgil(), 1);
  const QStringList antes = Ticket();

  if (c.cambioAntes) CambiarPrecioPan();
  v.Bd().Ejecutar(QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE OF ImporteTotal ON IdsPedidos BEGIN "
                                 "SELECT RAISE(ABORT, '%1'); END")
                      .arg(motor)
                      .toUtf8()
                      .constData());
  v.avisos.mensajes.clear();
  const QLabel* etiqueta = Editar(c.edicion);
  EXPECT_EQ(etiqueta ? etiqueta->text() : v.avisos.mensajes.join(u'\n'), QString::fromUtf8(c.aviso))
      << Mensajes();
  if (etiqueta) {
    QCoreApplication::processEvents();  // the layout places the label
    EXPECT_TRUE(SeLeeEntera(etiqueta)) << "cut: " << etiqueta->text().toStdString();
  }
  // Nothing on the screen carries the engine's words.
  for (const QString& visto : {v.avisos.mensajes.join(u'\n'), ctl->lblMensajeVentaAgil->text(),
                               ctl->lblMensajeDescuentoVentaAgil->text()})
    for (const char* tecnico : {"constraint", "IdsPedidos", "UNIQUE"})
      EXPECT_FALSE(visto.contains(QLatin1String(tecnico))) << visto.toStdString();
  EXPECT_TRUE(v.carpeta.Leer(QLatin1String(kLogExcepciones)).contains(motor));
  EXPECT_EQ(Ticket(), antes);
  v.Bd().Ejecutar("DROP TRIGGER falla");
  if (c.edicion == EdicionPagina::PrecioLinea)
    QTest::mouseClick(v.ventana.findChild<QPushButton*>(QStringLiteral("spdbtnCancelarDescuentoVentaAgil")),
                      Qt::LeftButton);

  if (!c.cambioAntes) CambiarPrecioPan();
  Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(Renglones().Cantidad(), 2) << "the bun joins its line: " << Ticket().join(u'\n').toStdString();
  EXPECT_EQ(Renglones().TextoCantidad(0), QStringLiteral("2.00 X $0.69"));
  EXPECT_EQ(Renglones().TextoTotal(0), QStringLiteral("$1.37"));  // 2 x 12.00 pesos at 17.50
  EXPECT_EQ(
      Valor("SELECT COUNT(*) || '|' || SUM(Cantidad) AS v FROM IdsPedidosDetalle WHERE IDPRoducto = 104"),
      QStringLiteral("1|2.0"));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FalloEdicionPagina,
    ::testing::Values(CasoFalloPagina{"BajaCambioAntes", EdicionPagina::BajaLinea, true,
                                      "Oucrrio un error al dar de baja el detalle."},
                      CasoFalloPagina{"BajaCambioDespues", EdicionPagina::BajaLinea, false,
                                      "Oucrrio un error al dar de baja el detalle."},
                      CasoFalloPagina{"PrecioCambioAntes", EdicionPagina::PrecioLinea, true,
                                      "Error al actualizar el detalle de la venta"},
                      CasoFalloPagina{"PrecioCambioDespues", EdicionPagina::PrecioLinea, false,
                                      "Error al actualizar el detalle de la venta"},
                      CasoFalloPagina{"TipoCambioCambioAntes", EdicionPagina::TipoCambio, true,
                                      "No se pudo guardar el tipo de cambio"},
                      CasoFalloPagina{"TipoCambioCambioDespues", EdicionPagina::TipoCambio, false,
                                      "No se pudo guardar el tipo de cambio"}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace

namespace {

// Alt+Z takes a customer for a new sale only. On a sale with a line, or one
// paid in part, it says why in the page's message line and opens nothing;
// once the sale is paid the customer chosen starts an empty sale, without
// the paid one's change.
TEST_F(PantallaVentaAgil, AltZSaysWhyItWaitsAndANewCustomersSaleShowsNoChange) {
  ElegirVentaAgil();
  bool abierta = false;
  a->AbrirSeleccionClientes = [&](auto, auto) { abierta = true; };
  // Cash typed over the amount the module proposes, and Enter.
  const auto pagar = [&](const QString& efectivo) {
    Alt('A');
    ASSERT_TRUE(ctl->ModalPagoVentaAgil->isVisible()) << Mensajes();
    QCoreApplication::processEvents();
    ASSERT_EQ(Foco()->objectName(), QStringLiteral("edtPagoEfectivoAgil"));
    QTest::keyClicks(Foco(), efectivo);
    Tecla(Qt::Key_Return);
  };
  Ingresar(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(Renglones().Cantidad(), 1) << Mensajes();
  Alt('Z');
  EXPECT_FALSE(abierta);
  EXPECT_EQ(ctl->lblMensajeVentaAgil->text(), kClienteVentaAbiertaAgil);

  pagar(QStringLiteral("1"));
  ASSERT_TRUE(ctl->ModalPagoVentaAgil->isVisible()) << "paid in part: it asks for the rest";
  Tecla(Qt::Key_Escape);
  ASSERT_FALSE(ctl->ModalPagoVentaAgil->isVisible());
  Alt('Z');
  EXPECT_FALSE(abierta);
  EXPECT_EQ(ctl->lblMensajeVentaAgil->text(), kVentaConPagoAgil);

  pagar(QStringLiteral("10"));
  ASSERT_FALSE(ctl->ModalPagoVentaAgil->isVisible()) << Mensajes();
  ASSERT_TRUE(ctl->layCambioVentaAgil->isVisible());
  a->AbrirSeleccionClientes = {};
  ElegirClienteNumero(QStringLiteral("0004"));
  EXPECT_EQ(ctl->lblClienteVentaAgil->text(), QStringLiteral("Importadora del Norte"));
  EXPECT_EQ(Renglones().Cantidad(), 0);
  EXPECT_EQ(ctl->lblTotalVentaAgil->text(), QStringLiteral("$0.00"));
  EXPECT_FALSE(ctl->layCambioVentaAgil->isVisible());
  EXPECT_EQ(ctl->lblMensajeVentaAgil->text(), QString());
}

}  // namespace

// Leaving a ticket: every road parks it once as an "ABIERTO" order with its
// lines, tax totals and the register's next folio, and a failure keeps
// ticket, customer and folio. The sale page alone on the fake shell; the
// side menu's roads to the settings and the log-out, and the manager's key,
// through the real window.

#include <signal.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeWidget>

#include "ControlesVenta.h"
#include "VentaPrueba.h"
#include "VentaSola.h"
#include "core/AvisoInicioSesion.h"
#include "core/Logs.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/PaginaLogin.h"
#include "payment/ui/trectCatalogoDinamico.h"
#include "platform/SenalesTerminacion.h"
#include "sale/VentasEnEsperaInicio.h"
#include "sale/ui/ConsultaVentasPantalla.h"
#include "sale/ui/ObservacionesEncabezado.h"
#include "sale/ui/SeleccionClientes.h"
#include "sale/ui/tbiVentaAgil.h"
#include "support/Espera.h"
#include "support/TablaRecortada.h"
#include "support/TiendaPermisos.h"
#include "ui/ControlesPantallas.h"

using namespace zarvo;

namespace {

const QString kJabon = QStringLiteral("7501026005947");  // 21.00, IVA 16 % 3.36
const QString kCola = QStringLiteral("7501055300075");   // 18.50, IEPS 8 % 1.48, IVA 16 % 3.20

// The helpers over either fixture: the real window logged in, or the sale
// page alone on the fake shell over its small shop.
template <class Base>
class PedidoPendiente : public Base {
 protected:
  int Contar(const QByteArray& sql) {
    bd::Sentencia s = this->Bd().Preparar(sql);
    s.Siguiente();
    return int(s.Entero64En(0));
  }
  // The register's stored folio of the sale series.
  int FolioCaja() {
    const Sesion& sesion = this->sesion;
    bd::Sentencia s =
        this->Bd().Preparar(sesion.EmpresaActual.FacturacionGlobal
                                ? "SELECT FolioVenta FROM idsInformacionVendedor WHERE IdCaja = :PIdCaja"
                                : "SELECT FolioFactura FROM idsInformacionVendedor WHERE IdCaja = :PIdCaja");
    s.Enlazar("PIdCaja", sesion.CajaActual.IdCaja);
    return s.Siguiente() ? s.TextoEn(0).toInt() : -1;
  }
  // Another page of the register (the quick sale) sold under the folio
  // this page still shows.
  void MoverFolioCaja(int folio) {
    const Sesion& sesion = this->sesion;
    this->Bd()
        .Preparar(sesion.EmpresaActual.FacturacionGlobal
                      ? "UPDATE idsInformacionVendedor SET FolioVenta = :PFolio WHERE IdCaja = :PIdCaja"
                      : "UPDATE idsInformacionVendedor SET FolioFactura = :PFolio WHERE IdCaja = :PIdCaja")
        .Enlazar("PFolio", QString::number(folio))
        .Enlazar("PIdCaja", sesion.CajaActual.IdCaja)
        .Ejecutar();
  }
  void DosLineas() {
    this->Escanear(kJabon);
    this->Escanear(kCola);
    ASSERT_EQ(this->Filas(), 2) << Mensajes().toStdString()
                                << Controles(this->p).lblErrorCodigoCaptura->text().toStdString();
  }
  void ElegirEnMenu(const QString& texto) {
    QTreeWidget* arbol = Controles(this->ventana->Menu()).treViewMenu;
    const auto encontrados = arbol->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(encontrados.size(), 1) << texto.toStdString();
    arbol->setCurrentItem(encontrados.first());
  }
  // Typed into the customer edit and left with Enter.
  void TeclearCliente(const QString& numero) {
    QLineEdit* cliente = Controles(this->p).edtClienteSeleccionado;
    cliente->setFocus();
    cliente->selectAll();
    QTest::keyClicks(cliente, numero);
    QTest::keyClick(cliente, Qt::Key_Return);
  }
  ui::ObservacionesEncabezado* Observaciones() {
    return this->ventana->template findChild<ui::ObservacionesEncabezado*>(
        QStringLiteral("trectFondoObservacionesEncabezado"));
  }
  QString Mensajes() const { return this->avisos->mensajes.join(u'\n'); }
  // Alt+V, Enter in the lookup's date, the one sale listed (nombre, open,
  // owing its total) taken up with Enter.
  void RetomarPorTeclas(const QString& nombre, const QString& total) {
    auto* consulta = this->ventana->template findChild<ui::ConsultaVentasPantalla*>(
        QStringLiteral("rectFondoVentasHistorialPantallaVentas"));
    ASSERT_NE(consulta, nullptr);
    QTest::keyClick(this->ventana.get(), Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(pruebas::Esperar([&] { return consulta->isVisible(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTableView* rejilla = Controles(consulta).strgrdVentasHistorialPantalla;
    ASSERT_EQ(QApplication::focusWidget(), rejilla);
    const QAbstractItemModel* m = rejilla->model();
    ASSERT_EQ(m->rowCount(), 1) << Mensajes().toStdString();
    EXPECT_EQ(m->data(m->index(0, 3)).toString(), total);
    EXPECT_EQ(m->data(m->index(0, 4)).toString(), nombre);
    QTest::keyClick(rejilla, Qt::Key_Return);
    EXPECT_FALSE(consulta->isVisible());
  }
};

using PedidoPendienteVentana = PedidoPendiente<pruebas::VentaPrueba>;
using PedidoPendienteSolo = PedidoPendiente<pruebas::VentaSola>;

TEST_F(PedidoPendienteSolo, NuevaVentaParksTwoLinesOnceAndLeavesAnEmptyPageForTheDefaultCustomer) {
  const QString serie = Controles(p).lblSerieVentaValor->text().trimmed();
  const int folio = Controles(p).lblFolioVenta->text().trimmed().toInt();
  ASSERT_EQ(FolioCaja(), folio);
  DosLineas();

  // The header remarks, through their window.
  Controles(p).spdbtnObservacionesEncabezado->click();
  ui::ObservacionesEncabezado* modal = Observaciones();
  ASSERT_NE(modal, nullptr);
  ASSERT_TRUE(modal->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), Controles(modal).memObservacionesVentaEncabezado);
  QTest::keyClicks(Controles(modal).memObservacionesVentaEncabezado, QStringLiteral("Recoge a las 5"));
  // The hidden end of the tab chain sends the focus back to the memo.
  Controles(modal).edtFocusObservacionesEncabezado->setFocus();
  EXPECT_EQ(QApplication::focusWidget(), Controles(modal).memObservacionesVentaEncabezado);
  Controles(modal).tspeedbuttonGuardarModificarObservaciones->click();
  EXPECT_FALSE(modal->isVisible());
  EXPECT_FALSE(Controles(p).spdbtnObservacionesEncabezado->parentWidget()->isHidden());

  QTest::mouseClick(Controles(p).spdbtnNuevaVenta, Qt::LeftButton);
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << Mensajes().toStdString();

  ASSERT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 1);
  bd::Sentencia pedido = Bd().Preparar(
      "SELECT p.ID, p.IDCliente, p.Enviado, p.Pendiente, p.NumeroOrden, p.FolioVenta, p.ObservacionesPedido, "
      "e.Estatus FROM IdsPedidos p JOIN idsEstatusPedido e ON e.IdEstatusPedido = p.IdEstatus");
  ASSERT_TRUE(pedido.Siguiente());
  const int id = pedido.Entero("ID");
  EXPECT_EQ(pedido.Texto("Estatus"), QStringLiteral("ABIERTO"));
  EXPECT_EQ(pedido.Entero("IDCliente"), 1);
  EXPECT_EQ(pedido.Entero("Enviado"), 0);
  EXPECT_EQ(pedido.Texto("Pendiente"), QStringLiteral("0"));
  EXPECT_EQ(pedido.Texto("NumeroOrden"), serie + QString::number(folio));
  EXPECT_EQ(pedido.Entero("FolioVenta"), folio);
  EXPECT_EQ(pedido.Texto("ObservacionesPedido"), QStringLiteral("Recoge a las 5"));

  bd::Sentencia lineas =
      Bd().Preparar("SELECT IDPRoducto, Total FROM IdsPedidosDetalle WHERE IDPEd = :PId ORDER BY ID");
  lineas.Enlazar("PId", id);
  ASSERT_TRUE(lineas.Siguiente());
  EXPECT_EQ(lineas.Entero("IDPRoducto"), 103);
  EXPECT_DOUBLE_EQ(lineas.Real("Total"), 24.36);
  ASSERT_TRUE(lineas.Siguiente());
  EXPECT_EQ(lineas.Entero("IDPRoducto"), 101);
  EXPECT_DOUBLE_EQ(lineas.Real("Total"), 23.18);
  EXPECT_FALSE(lineas.Siguiente());

  bd::Sentencia impuestos = Bd().Preparar(
      "SELECT Nombre, Impuesto FROM IdsImpuestosDetalles WHERE IdPedido = :PId ORDER BY Nombre");
  impuestos.Enlazar("PId", id);
  ASSERT_TRUE(impuestos.Siguiente());
  EXPECT_EQ(impuestos.Texto("Nombre"), QStringLiteral("IEPS 8% $"));
  EXPECT_DOUBLE_EQ(impuestos.Real("Impuesto"), 1.48);
  ASSERT_TRUE(impuestos.Siguiente());
  EXPECT_EQ(impuestos.Texto("Nombre"), QStringLiteral("IVA 16% $"));
  EXPECT_DOUBLE_EQ(impuestos.Real("Impuesto"), 6.56);
  EXPECT_FALSE(impuestos.Siguiente());

  // The folio advanced once, and the page shows it.
  EXPECT_EQ(FolioCaja(), folio + 1);
  EXPECT_EQ(Controles(p).lblFolioVenta->text().trimmed().toInt(), folio + 1);
  // An empty page for the default customer; the remarks went with the order.
  EXPECT_EQ(Filas(), 0);
  EXPECT_EQ(Controles(p).lblDatoTotal->text(), QStringLiteral("$0"));
  EXPECT_EQ(Controles(p).lblEstatusVenta->text(), QStringLiteral("No Aplica"));
  EXPECT_EQ(Controles(p).edtClienteSeleccionado->text(), QStringLiteral("0001"));
  EXPECT_EQ(Controles(p).edtRazonSocialCliente->text(), QStringLiteral("PÚBLICO EN GENERAL"));
  EXPECT_TRUE(Controles(modal).memObservacionesVentaEncabezado->toPlainText().isEmpty());

  // An empty ticket parks nothing.
  QTest::mouseClick(Controles(p).spdbtnNuevaVenta, Qt::LeftButton);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 1);
  EXPECT_EQ(FolioCaja(), folio + 1);
}

TEST_F(PedidoPendienteSolo, TheRemarksWindowCancelledOrHiddenKeepsItsTextAndFreesThePage) {
  ui::ObservacionesEncabezado* modal = Observaciones();
  ASSERT_NE(modal, nullptr);
  Controles(p).spdbtnObservacionesEncabezado->click();
  ASSERT_TRUE(modal->isVisible());
  EXPECT_FALSE(p->isEnabled());
  EXPECT_TRUE(Controles(p).spdbtnObservacionesEncabezado->parentWidget()->isHidden());
  QTest::keyClicks(Controles(modal).memObservacionesVentaEncabezado, QStringLiteral("Primera"));
  Controles(modal).tspeedbuttonGuardarModificarObservaciones->click();

  Controles(p).spdbtnObservacionesEncabezado->click();
  QTest::keyClicks(Controles(modal).memObservacionesVentaEncabezado, QStringLiteral(" y segunda"));
  Controles(modal).spdbtnCancelarObservaciones->click();
  EXPECT_EQ(modal->Texto(), QStringLiteral("Primera"));
  EXPECT_TRUE(p->isEnabled());

  // The shell hides its floating windows on navigation: as a cancel.
  Controles(p).spdbtnObservacionesEncabezado->click();
  QTest::keyClicks(Controles(modal).memObservacionesVentaEncabezado, QStringLiteral(" y tercera"));
  ventana->OcultarModales();
  EXPECT_FALSE(modal->isVisible());
  EXPECT_EQ(modal->Texto(), QStringLiteral("Primera"));
  EXPECT_TRUE(p->isEnabled());
  EXPECT_FALSE(Controles(p).spdbtnObservacionesEncabezado->parentWidget()->isHidden());
}

// Behind the remarks window the page's Alt+letters are dead, and one that no
// button of the window owns types nothing into the memo; AltGr (Ctrl+Alt)
// still types its character, and the window's own Alt+A accepts.
TEST_F(PedidoPendienteVentana, AnAltLetterNoButtonOfTheRemarksOwnsTypesNothing) {
  ui::ObservacionesEncabezado* modal = Observaciones();
  ASSERT_NE(modal, nullptr);
  // Keys go to the window, as a keyboard's do: to the focus, through the shortcuts.
  QWindow* teclado = ventana->windowHandle();
  QTest::keyClick(teclado, Qt::Key_O, Qt::AltModifier);
  ASSERT_TRUE(pruebas::Esperar([&] { return modal->isVisible(); }));
  QPlainTextEdit* memo = Controles(modal).memObservacionesVentaEncabezado;
  ASSERT_EQ(QApplication::focusWidget(), memo);
  for (const char letra : {'R', 'e', 'c', 'o', 'g', 'e'}) QTest::keyClick(teclado, letra);
  // The page's "&Observaciones" and "&Nueva Venta", and a letter nobody owns.
  for (const Qt::Key letra : {Qt::Key_O, Qt::Key_N, Qt::Key_Z})
    QTest::keyClick(teclado, letra, Qt::AltModifier);
  QTest::keyClick(teclado, Qt::Key_At, Qt::ControlModifier | Qt::AltModifier);
  // Keys arrive in order: once "@" is in, the keys before it were taken or dropped.
  EXPECT_TRUE(pruebas::EsperarValor([&] { return memo->toPlainText(); }, QStringLiteral("Recoge@"), 5000));
  QTest::keyClick(teclado, Qt::Key_A, Qt::AltModifier);
  EXPECT_TRUE(pruebas::Esperar([&] { return modal->isHidden(); }));
  EXPECT_EQ(modal->Texto(), QStringLiteral("Recoge@"));
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << Mensajes().toStdString();
}

// A pasted control character would be dropped from the upload without a
// word: "&Aceptar" refuses it and the window stays open to mend the text.
TEST_F(PedidoPendienteSolo, RemarksWithAControlCharacterAreRefusedAtAccept) {
  ui::ObservacionesEncabezado* modal = Observaciones();
  ASSERT_NE(modal, nullptr);
  Controles(p).spdbtnObservacionesEncabezado->click();
  Controles(modal).memObservacionesVentaEncabezado->insertPlainText(QStringLiteral("Recoge\u001B a las 5"));
  Controles(modal).tspeedbuttonGuardarModificarObservaciones->click();
  EXPECT_TRUE(modal->isVisible());
  EXPECT_TRUE(
      Mensajes().endsWith(QStringLiteral("El campo Observaciones contiene un carácter de control que no "
                                         "se puede enviar; bórrelo e intente de nuevo")))
      << Mensajes().toStdString();

  Controles(modal).memObservacionesVentaEncabezado->setPlainText(QStringLiteral("Recoge a las 5"));
  Controles(modal).tspeedbuttonGuardarModificarObservaciones->click();
  EXPECT_FALSE(modal->isVisible());
  EXPECT_EQ(modal->Texto(), QStringLiteral("Recoge a las 5"));
}

TEST_F(PedidoPendienteSolo, AFailedParkingShowsTheErrorAndKeepsTicketCustomerAndFolio) {
  const int folio = Controles(p).lblFolioVenta->text().trimmed().toInt();
  DosLineas();
  Bd().Ejecutar("DELETE FROM idsEstatusPedido WHERE Estatus = 'ABIERTO'");

  QTest::mouseClick(Controles(p).spdbtnNuevaVenta, Qt::LeftButton);
  ASSERT_EQ(avisos->mensajes.size(), 1);
  EXPECT_TRUE(
      avisos->mensajes.first().contains(QStringLiteral("No se encontró el estatus de pedido \"ABIERTO\"")))
      << Mensajes().toStdString();
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 0);
  EXPECT_EQ(Filas(), 2);
  EXPECT_EQ(Controles(p).edtClienteSeleccionado->text(), QStringLiteral("0001"));
  EXPECT_EQ(FolioCaja(), folio);
  EXPECT_EQ(Controles(p).lblFolioVenta->text().trimmed().toInt(), folio);

  // Nor does another customer's number take the ticket away.
  avisos->mensajes.clear();
  TeclearCliente(QStringLiteral("0002"));
  EXPECT_EQ(avisos->mensajes.size(), 1) << Mensajes().toStdString();
  EXPECT_EQ(Filas(), 2);
  EXPECT_EQ(Controles(p).edtClienteSeleccionado->text(), QStringLiteral("0001"));
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 0);
}

TEST_F(PedidoPendienteSolo, AnotherCustomerNumberParksAndStartsTheirSaleTheSameOneChangesNothing) {
  DosLineas();
  TeclearCliente(QStringLiteral("0001"));
  EXPECT_EQ(Filas(), 2);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 0);

  // Wildcards are searched as typed: no customer has the number "000_" or "%".
  // A number nobody has opens the customer modal saying so; the ticket stays.
  auto* modal = ventana->findChild<ui::SeleccionClientes*>();
  ASSERT_NE(modal, nullptr);
  for (const QString& numero : {QStringLiteral("000_"), QStringLiteral("%")}) {
    avisos->mensajes.clear();
    TeclearCliente(numero);
    EXPECT_TRUE(avisos->mensajes.isEmpty()) << Mensajes().toStdString();
    EXPECT_TRUE(modal->Abierta()) << numero.toStdString();
    EXPECT_EQ(Controles(modal).lblMensajeErrorModalCliente->text(),
              QStringLiteral("No se encontró el cliente"));
    EXPECT_TRUE(Controles(p).edtClienteSeleccionado->text().isEmpty());
    EXPECT_EQ(Filas(), 2);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 0);
    modal->spdbtnCancelarClienteListaClick();
    EXPECT_FALSE(modal->Abierta());
  }

  avisos->mensajes.clear();
  TeclearCliente(QStringLiteral("0002"));
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << Mensajes().toStdString();
  bd::Sentencia pedido = Bd().Preparar("SELECT IDCliente FROM IdsPedidos");
  ASSERT_TRUE(pedido.Siguiente());
  EXPECT_EQ(pedido.Entero("IDCliente"), 1);
  EXPECT_FALSE(pedido.Siguiente());
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidosDetalle"), 2);
  EXPECT_EQ(Filas(), 0);
  EXPECT_EQ(Controles(p).edtClienteSeleccionado->text(), QStringLiteral("0002"));
  EXPECT_EQ(Controles(p).edtRazonSocialCliente->text(), QStringLiteral("Tienda Doña Ana"));
  EXPECT_EQ(Controles(p).cbListaPrecios->currentIndex(), 1);

  // The new customer's sale goes on.
  Escanear(kJabon);
  EXPECT_EQ(Filas(), 1);
}

// Not taken at all rather than sold to in pesos: the page is left without
// a customer, so nothing is priced until the currency and its rate can be read.
TEST_F(PedidoPendienteSolo, ACustomerWhoseCurrencyOrRateCannotBeReadIsNotTaken) {
  Bd().Ejecutar(
      "INSERT INTO IdsClientes (ID, CIDCliente, NumeroCliente, RazonSocial, PrecioProducto, IdMoneda, "
      "IdEmpresa) VALUES (3, 3, '0003', 'Importadora', 1, 2, 1)");
  for (const auto& c : pruebas::kMonedasIlegibles) {
    SCOPED_TRACE(c.romper);
    avisos->mensajes.clear();
    Bd().Ejecutar(c.romper);
    TeclearCliente(QStringLiteral("0003"));
    EXPECT_EQ(avisos->mensajes, QStringList{QString::fromUtf8(c.mensaje)});
    EXPECT_TRUE(Controles(p).edtClienteSeleccionado->text().isEmpty());
    EXPECT_TRUE(Controles(p).edtRazonSocialCliente->text().isEmpty());

    Escanear(kJabon);
    EXPECT_EQ(Filas(), 0);
    EXPECT_EQ(Controles(p).lblErrorCodigoCaptura->text(), QStringLiteral("Indique un Cliente"));
    Bd().Ejecutar(c.reparar);
  }
}

TEST_F(PedidoPendienteSolo, TheClearButtonParksAndLeavesAPageWithoutCustomer) {
  DosLineas();
  QAction* quitar = p->findChild<QAction*>(QStringLiteral("clearbtnNoCliente"));
  ASSERT_NE(quitar, nullptr);
  quitar->trigger();
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << Mensajes().toStdString();
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 1);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidosDetalle"), 2);
  EXPECT_EQ(Filas(), 0);
  EXPECT_TRUE(Controles(p).edtClienteSeleccionado->text().isEmpty());
  EXPECT_TRUE(Controles(p).edtRazonSocialCliente->text().isEmpty());
  EXPECT_EQ(QApplication::focusWidget(), Controles(p).edtClienteSeleccionado);

  // Without a customer nothing is parked.
  quitar->trigger();
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 1);
}

TEST_F(PedidoPendienteVentana, TheSideMenuParksBeforeNuevaVentaAndConfiguracion) {
  const int usuario = sesion.CajaActual.IdUsuarioVendedor;
  pruebas::AgregarPermisoAcceso(Bd(), usuario, {931, "Configuración", "Configuración", 10, 1, 3});
  ventana->Menu().ObtenerGenerarBotonesMenu();
  const int folio = FolioCaja();

  DosLineas();
  ElegirEnMenu(QStringLiteral("Nueva Venta"));
  EXPECT_EQ(ventana->PaginaActual(), ui::Pagina::Venta);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 1);
  EXPECT_EQ(Filas(), 0);

  DosLineas();
  ElegirEnMenu(QStringLiteral("Configuración"));
  EXPECT_EQ(ventana->PaginaActual(), ui::Pagina::Configuracion) << Mensajes().toStdString();
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 2);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidosDetalle"), 4);
  EXPECT_EQ(FolioCaja(), folio + 2);
  EXPECT_EQ(Filas(), 0);
  EXPECT_EQ(Controles(p).edtClienteSeleccionado->text(), QStringLiteral("0001"));
}

// A held sale by keys: Alt+N parks the ticket and names it under the
// entry; Alt+V, Enter (the lookup's dates list today's sales), Enter on the
// open sale takes it up with its lines, and what it owes is its whole total.
TEST_F(PedidoPendienteVentana, ParkedByKeysItIsNamedAndEnterInTheLookupTakesItUp) {
  const QString nombre = Controles(p).lblSerieVentaValor->text().trimmed() + QLatin1Char('-') +
                         Controles(p).lblFolioVenta->text().trimmed();
  DosLineas();
  QTest::keyClick(ventana.get(), Qt::Key_N, Qt::AltModifier);
  ASSERT_TRUE(pruebas::Esperar([&] { return Filas() == 0; }));
  EXPECT_TRUE(pruebas::Esperar([&] {
    return Controles(p).lblInfoProductoEncontrado->text() ==
           QStringLiteral("Venta %1 en espera: se retoma en Ventas (Alt+V)").arg(nombre);
  })) << Controles(p).lblInfoProductoEncontrado->text().toStdString();
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << Mensajes().toStdString();
  EXPECT_EQ(QApplication::focusWidget(), Controles(p).edtCodigoEscaner);
  const int id = Contar("SELECT MAX(ID) FROM IdsPedidos");

  RetomarPorTeclas(nombre, QStringLiteral("MXN $47.54"));
  EXPECT_EQ(p->Puertos().ciclo.IdVentaEnEspera(), id);
  EXPECT_EQ(Filas(), 2);
  EXPECT_EQ(QApplication::focusWidget(), Controles(p).edtCodigoEscaner);
}

// The notice names the folio the order took: the register's, which the
// quick sale may have taken past the one the page shows.
TEST_F(PedidoPendienteVentana, TheNoticeNamesTheFolioTheParkedOrderTook) {
  const QString serie = Controles(p).lblSerieVentaValor->text().trimmed();
  const int folio = Controles(p).lblFolioVenta->text().trimmed().toInt();
  DosLineas();
  MoverFolioCaja(folio + 1);
  QTest::keyClick(ventana.get(), Qt::Key_N, Qt::AltModifier);
  ASSERT_TRUE(pruebas::Esperar([&] { return Filas() == 0; }));
  EXPECT_EQ(Contar("SELECT FolioVenta FROM IdsPedidos"), folio + 1);
  const QString aviso =
      QStringLiteral("Venta %1-%2 en espera: se retoma en Ventas (Alt+V)").arg(serie).arg(folio + 1);
  EXPECT_TRUE(pruebas::Esperar([&] { return Controles(p).lblInfoProductoEncontrado->text() == aviso; }))
      << Controles(p).lblInfoProductoEncontrado->text().toStdString();
}

// "Cerrar Sesión" parks the ticket under this user's register before the
// session closes, and the login page names it (the folio it took, the
// register) for whoever logs in next; they take it up with Alt+V.
TEST_F(PedidoPendienteVentana, LoggingOutParksTheTicketAndTheLoginPageNamesIt) {
  const QString serie = Controles(p).lblSerieVentaValor->text().trimmed();
  const int folio = Controles(p).lblFolioVenta->text().trimmed().toInt();
  const int caja = sesion.CajaActual.IdCaja;
  DosLineas();
  MoverFolioCaja(folio + 1);
  pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Cerrar Sesión"));
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Login) << Mensajes().toStdString();
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << Mensajes().toStdString();

  const QString nombre = serie + QLatin1Char('-') + QString::number(folio + 1);
  auto* login = ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage"));
  QLabel* aviso = Controles(login).lblAvisoLogin;
  const QString linea =
      QStringLiteral("Venta %1 en espera en Caja 1: se retoma en esa caja, en Ventas (Alt+V)").arg(nombre);
  EXPECT_EQ(aviso->text(), linea);
  EXPECT_TRUE(aviso->isVisible());
  bd::Sentencia pedido = Bd().Preparar(
      "SELECT p.ID, p.IdCaja, p.FolioVenta, e.Estatus, (SELECT COUNT(*) FROM IdsPedidosDetalle d WHERE "
      "d.IDPEd = p.ID) AS Lineas FROM IdsPedidos p JOIN idsEstatusPedido e ON e.IdEstatusPedido = "
      "p.IdEstatus");
  ASSERT_TRUE(pedido.Siguiente());
  const int id = pedido.Entero("ID");
  EXPECT_EQ(pedido.Texto("Estatus"), QStringLiteral("ABIERTO"));
  EXPECT_EQ(pedido.Entero("IdCaja"), caja);
  EXPECT_EQ(pedido.Entero("FolioVenta"), folio + 1);
  EXPECT_EQ(pedido.Entero("Lineas"), 2);
  EXPECT_FALSE(pedido.Siguiente());

  // The next login: the notice went with the page, the sale waits in Ventas.
  ASSERT_TRUE(Ingresar()) << Mensajes().toStdString();
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Venta) << Mensajes().toStdString();
  EXPECT_TRUE(aviso->text().isEmpty());
  EXPECT_EQ(Filas(), 0);
  RetomarPorTeclas(nombre, QStringLiteral("MXN $47.54"));
  EXPECT_EQ(p->Puertos().ciclo.IdVentaEnEspera(), id);
  EXPECT_EQ(Filas(), 2);

  // The held sale taken up needs no parking (it is stored as it changes):
  // it keeps its lines, is named again, and nothing more is stored.
  pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Cerrar Sesión"));
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Login);
  EXPECT_EQ(aviso->text(), linea);
  EXPECT_TRUE(aviso->isVisible());
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 1);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidosDetalle WHERE Baja = 0 OR Baja IS NULL"), 2);
}

// A store locked at the log-out's last write keeps the session open and
// says so, with the ticket it parked meanwhile; the session is recorded as
// closed only once it is, and "Cerrar Sesión" by keys works again at once.
TEST_F(PedidoPendienteVentana, ALogOutStoppedAtItsLastWriteKeepsTheSessionAndWorksAgainByKeys) {
  const QString nombre = Controles(p).lblSerieVentaValor->text().trimmed() + QLatin1Char('-') +
                         Controles(p).lblFolioVenta->text().trimmed();
  DosLineas();
  Bd().Ejecutar(
      "CREATE TEMP TRIGGER ocupada BEFORE UPDATE ON IdsConfiguracion BEGIN SELECT RAISE(ABORT, 'database is "
      "locked'); END");
  QTreeWidget* arbol = Controles(ventana->Menu()).treViewMenu;
  const auto cerrarPorTeclas = [&] {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    ASSERT_TRUE(ventana->Menu().isVisible());
    QTest::keyClick(arbol, Qt::Key_End);
    ASSERT_EQ(arbol->currentItem()->text(0), QStringLiteral("Cerrar Sesión"));
    QTest::keyClick(arbol, Qt::Key_Return);
  };
  cerrarPorTeclas();
  EXPECT_EQ(ventana->PaginaActual(), ui::Pagina::Venta);
  EXPECT_EQ(
      avisos->mensajes,
      QStringList{QStringLiteral("La base de datos está ocupada por otra operación. Espere unos segundos e "
                                 "intente de nuevo.\nNo se cerró la sesión.\nVenta %1 en espera en Caja "
                                 "1: se retoma en esa caja, en Ventas (Alt+V)")
                      .arg(nombre)});
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 1);
  EXPECT_EQ(Contar("SELECT Activo FROM IdsConfiguracion WHERE Usuario = 'cajero1'"), 1);
  EXPECT_FALSE(carpeta.Leer(QLatin1String(kLogOperaciones))
                   .contains(QStringLiteral("Se cerró la sesión del usuario")));
  // Logged as any failure of a menu entry is.
  EXPECT_TRUE(carpeta.Leer(QLatin1String(kLogExcepciones))
                  .contains(QStringLiteral(" Error al generar el menú : database is locked")));
  EXPECT_TRUE(arbol->selectedItems().isEmpty());
  EXPECT_FALSE(ventana->Menu().isVisible());

  Bd().Ejecutar("DROP TRIGGER ocupada");
  avisos->mensajes.clear();
  cerrarPorTeclas();
  EXPECT_EQ(ventana->PaginaActual(), ui::Pagina::Login) << Mensajes().toStdString();
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << Mensajes().toStdString();
  EXPECT_EQ(Contar("SELECT Activo FROM IdsConfiguracion WHERE Usuario = 'cajero1'"), 0);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 1);
  EXPECT_TRUE(carpeta.Leer(QLatin1String(kLogOperaciones))
                  .contains(QStringLiteral("Se cerró la sesión del usuario")));
}

// A ticket a log-out parked before its last write failed is named by the
// next log-out that closes the session, with what was left since: once
// while it still waits, never once it no longer does.
enum class Despues { Nada, OtroTicket, Retomada, Pagada };
struct CasoCierreTardio {
  const char* nombre;
  Despues despues;
  int lineas;  // the login page's lines: the first ticket's, then the second's
};
class CierreTardio : public PedidoPendienteVentana, public ::testing::WithParamInterface<CasoCierreTardio> {};

TEST_P(CierreTardio, TheLoginPageNamesEveryTicketLeftWaiting) {
  const CasoCierreTardio& c = GetParam();
  const auto linea = [](const QString& venta) {
    return QStringLiteral("Venta %1 en espera en Caja 1: se retoma en esa caja, en Ventas (Alt+V)")
        .arg(venta);
  };
  const QString serie = Controles(p).lblSerieVentaValor->text().trimmed() + QLatin1Char('-');
  const QString primera = serie + Controles(p).lblFolioVenta->text().trimmed();
  DosLineas();
  Bd().Ejecutar(
      "CREATE TEMP TRIGGER ocupada BEFORE UPDATE ON IdsConfiguracion BEGIN SELECT RAISE(ABORT, 'database is "
      "locked'); END");
  pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Cerrar Sesión"));
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Venta);
  ASSERT_EQ(Filas(), 0);
  Bd().Ejecutar("DROP TRIGGER ocupada");

  QString segunda;
  switch (c.despues) {
    case Despues::Nada:
      break;
    case Despues::OtroTicket:
      segunda = serie + Controles(p).lblFolioVenta->text().trimmed();
      Escanear(kJabon);
      // The page sells on at once, for its default customer.
      ASSERT_EQ(Filas(), 1) << Controles(p).lblErrorCodigoCaptura->text().toStdString();
      break;
    case Despues::Retomada:
      RetomarPorTeclas(primera, QStringLiteral("MXN $47.54"));
      ASSERT_EQ(Filas(), 2);
      break;
    case Despues::Pagada:
      Bd().Ejecutar("UPDATE IdsPedidos SET IdEstatus = 2");
      break;
  }
  avisos->mensajes.clear();
  pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Cerrar Sesión"));
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Login) << Mensajes().toStdString();
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << Mensajes().toStdString();
  QStringList esperadas;
  if (c.lineas > 0) esperadas << linea(primera);
  if (c.lineas > 1) esperadas << linea(segunda);
  auto* login = ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage"));
  EXPECT_EQ(Controles(login).lblAvisoLogin->text(), esperadas.join(u'\n'));
  EXPECT_EQ(Controles(login).lblAvisoLogin->isVisible(), c.lineas > 0);

  // The next session's log-out names only what it left.
  ASSERT_TRUE(Ingresar()) << Mensajes().toStdString();
  pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Cerrar Sesión"));
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Login) << Mensajes().toStdString();
  EXPECT_FALSE(Controles(login).lblAvisoLogin->isVisible())
      << Controles(login).lblAvisoLogin->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, CierreTardio,
                         ::testing::Values(CasoCierreTardio{"SinMas", Despues::Nada, 1},
                                           CasoCierreTardio{"OtroTicket", Despues::OtroTicket, 2},
                                           CasoCierreTardio{"RetomadaEnPantalla", Despues::Retomada, 1},
                                           CasoCierreTardio{"PagadaDesde", Despues::Pagada, 0}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// A store that takes no order keeps the session open on the ticket and
// says so; once it takes orders again the log-out parks it.
TEST_F(PedidoPendienteVentana, ALogOutThatCannotParkSaysSoAndKeepsTheSessionOnTheTicket) {
  DosLineas();
  Bd().Ejecutar(
      "CREATE TEMP TRIGGER ocupada BEFORE INSERT ON IdsPedidos BEGIN SELECT RAISE(ABORT, 'database is "
      "locked'); END");
  pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Cerrar Sesión"));
  EXPECT_EQ(ventana->PaginaActual(), ui::Pagina::Venta);
  EXPECT_EQ(avisos->mensajes, QStringList{QStringLiteral(
                                  "La base de datos está ocupada por otra operación. Espere unos segundos e "
                                  "intente de nuevo.\nNo se cerró la sesión: la venta sigue en pantalla.")});
  EXPECT_EQ(Filas(), 2);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 0);
  EXPECT_EQ(Contar("SELECT Activo FROM IdsConfiguracion WHERE Usuario = 'cajero1'"), 1);
  EXPECT_FALSE(carpeta.Leer(QLatin1String(kLogOperaciones))
                   .contains(QStringLiteral("Se cerró la sesión del usuario")));
  EXPECT_FALSE(ventana->Menu().isVisible());

  Bd().Ejecutar("DROP TRIGGER ocupada");
  avisos->mensajes.clear();
  pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Cerrar Sesión"));
  EXPECT_EQ(ventana->PaginaActual(), ui::Pagina::Login) << Mensajes().toStdString();
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidosDetalle"), 2);
  EXPECT_EQ(Contar("SELECT Activo FROM IdsConfiguracion WHERE Usuario = 'cajero1'"), 0);
}

TEST_F(PedidoPendienteVentana, TheGlobalDiscountNeedsTheRightWhenItApplies) {
  Escanear(kJabon);
  const QString total = Controles(p).lblDatoTotal->text();
  // Enabled by mistake: the right is still asked when the discount applies.
  Controles(p).edtDescGlobal->setEnabled(true);
  Controles(p).edtDescGlobal->setText(QStringLiteral("10"));
  p->edtDescGlobalExit();
  EXPECT_EQ(Controles(p).edtDescGlobal->text(), QStringLiteral("0.00"));
  EXPECT_EQ(Controles(p).lblDatoTotal->text(), total);

  Controles(p).spdbtnModoGerente->click();
  ui::PanelClaveGerente* gerente = ventana->Gerente().trectModoGerente;
  if (gerente->ConUsuarios())
    Controles(gerente).cbUsuario->setCurrentIndex(
        Controles(gerente).cbUsuario->findText(QStringLiteral("gerente")));
  QTest::keyClicks(Controles(gerente).edtClave, QStringLiteral("1234"));
  QTest::keyClick(Controles(gerente).edtClave, Qt::Key_Return);
  ASSERT_TRUE(sesion.ModoGerenteActivo);
  Controles(p).edtDescGlobal->setText(QStringLiteral("10"));
  p->edtDescGlobalExit();
  EXPECT_EQ(Controles(p).edtDescGlobal->text(), QStringLiteral("10.00"));
  EXPECT_EQ(Controles(p).lblDatoSubTotal->text(), QStringLiteral("18.90"));  // 21.00 − 10 %
}

// Every road off the sale page, as a cashier of a quick-sale register takes
// them: the ticket is parked before the other page shows, under the folio
// it showed, so that a kill then loses nothing and the next start names it
// from the store alone; back on the page, its line names it and Alt+V takes
// it up. The sale page is built with the register's quick-sale entry.
class FueraDeVenta : public PedidoPendienteVentana {
 protected:
  FueraDeVenta() {
    usuario = QStringLiteral("cajero4");
    clave = QStringLiteral("secreto4");
    nombreCaja = QStringLiteral("Caja Ágil");
  }
  void SetUp() override {
    PedidoPendienteVentana::SetUp();
    if (HasFatalFailure()) return;
    const int usuario = sesion.CajaActual.IdUsuarioVendedor;
    const pruebas::PermisoAcceso otras[] = {
        {933, "Historial de Ventas", "Historial de Ventas", 10, 1, 5},
        {934, "Nuevo Cliente", "Nuevo Cliente", 10, 1, 6},
        {935, "Catálogo de Clientes", "Catálogo de Clientes", 10, 1, 7},
        {936, "Nueva Devolución", "Nueva Devolución", 10, 1, 8},
        {937, "Historial de Devoluciones", "Historial de Devoluciones", 10, 1, 9}};
    for (const pruebas::PermisoAcceso& permiso : otras) pruebas::AgregarPermisoAcceso(Bd(), usuario, permiso);
    ventana->Menu().ObtenerGenerarBotonesMenu();
    serie = Controles(p).lblSerieVentaValor->text().trimmed();
    folio = Controles(p).lblFolioVenta->text().trimmed().toInt();
    nombre = serie + QLatin1Char('-') + QString::number(folio);
  }
  // The ticket of the road: three lines, the middle one of three pieces.
  void TresLineas() {
    Escanear(kJabon);
    Escanear(QStringLiteral("3*") + kCola);
    Escanear(QStringLiteral("PAN-CONCHA"));
    ASSERT_EQ(Filas(), 3) << Mensajes().toStdString()
                          << Controles(p).lblErrorCodigoCaptura->text().toStdString();
    cliente = p->venta().Cliente().IdCliente;
    ASSERT_GT(cliente, 0);
    total = QStringLiteral("MXN $%1").arg(p->venta().Totales().Total, 0, 'f', 2);
  }
  // The open orders as the next start reads them: a connection of its own
  // sees only what was committed.
  struct Guardado {
    int abiertos = 0;
    QString folio, serie;
    int cliente = 0;
    QString cantidades;
  };
  Guardado LeerGuardado() {
    bd::Conexion otra = almacen.AbrirConexionTrabajo();
    Guardado g;
    bd::Sentencia s = otra.Preparar(
        "SELECT p.ID, p.Serie, p.FolioVenta, p.IdCliente FROM IdsPedidos p JOIN idsEstatusPedido e ON "
        "e.IdEstatusPedido = p.IdEstatus WHERE e.Estatus = 'ABIERTO' ORDER BY p.ID");
    while (s.Siguiente()) {
      ++g.abiertos;
      g.serie = s.Texto("Serie");
      g.folio = s.Texto("FolioVenta");
      g.cliente = s.Entero("IdCliente");
      bd::Sentencia d =
          otra.Preparar("SELECT Cantidad FROM IdsPedidosDetalle WHERE IDPEd = :PId ORDER BY ID");
      d.Enlazar("PId", s.Entero("ID"));
      QStringList cantidades;
      while (d.Siguiente()) cantidades << QString::number(d.Real("Cantidad"));
      g.cantidades = cantidades.join(u' ');
    }
    return g;
  }
  QString AvisoSiguienteInicio() {
    bd::Conexion otra = almacen.AbrirConexionTrabajo();
    return AvisoVentasEnEsperaAlIniciar(otra, {}).Propio;
  }
  QString LineaEnEspera() const {
    return QStringLiteral("Venta %1 en espera: se retoma en Ventas (Alt+V)").arg(nombre);
  }

  QString serie, nombre, total;
  int folio = 0;
  int cliente = 0;
};

struct CaminoFuera {
  const char* nombre;
  const char* entrada;  // the side menu's entry
  // None: the screen opens once a job answers, if this register may open it.
  std::optional<ui::Pagina> destino;
};
void PrintTo(const CaminoFuera& c, std::ostream* os) { *os << c.nombre; }

class SalidaPaginaVenta : public FueraDeVenta, public ::testing::WithParamInterface<CaminoFuera> {};

TEST_P(SalidaPaginaVenta, TheTicketIsParkedBeforeTheOtherPageShowsAndTheNextStartNamesIt) {
  const CaminoFuera& c = GetParam();
  TresLineas();
  // What the store holds when another page takes the window.
  std::optional<Guardado> alCambiar;
  QObject testigo;
  QObject::connect(qobject_cast<QStackedWidget*>(p->parentWidget()), &QStackedWidget::currentChanged,
                   &testigo, [&] {
                     if (!alCambiar) alCambiar = LeerGuardado();
                   });

  ElegirEnMenu(QString::fromUtf8(c.entrada));
  if (c.destino) {
    ASSERT_EQ(ventana->PaginaActual(), *c.destino) << Mensajes().toStdString();
    ASSERT_TRUE(alCambiar.has_value());
    EXPECT_EQ(alCambiar->abiertos, 1);
  }
  ventana->trabajos().Esperar();
  EXPECT_FALSE(avisos->mensajes.join(u'\n').contains(QStringLiteral("en espera")))
      << Mensajes().toStdString();

  // A kill -9 here leaves the store as it is: the ticket whole under the
  // folio it showed, the next sale on the next one, and the start names it.
  const Guardado guardado = LeerGuardado();
  EXPECT_EQ(guardado.abiertos, 1);
  EXPECT_EQ(guardado.serie, serie);
  EXPECT_EQ(guardado.folio, QString::number(folio));
  EXPECT_EQ(guardado.cliente, cliente);
  EXPECT_EQ(guardado.cantidades, QStringLiteral("1 3 1"));
  EXPECT_EQ(FolioCaja(), folio + 1);
  EXPECT_TRUE(AvisoSiguienteInicio().contains(QStringLiteral("Venta %1 en espera").arg(nombre)))
      << AvisoSiguienteInicio().toStdString();

  // Back on the page (still on it when the screen refused this register):
  // an empty ticket under the next folio, the line names the held sale and
  // Alt+V takes it up whole.
  if (ventana->PaginaActual() != ui::Pagina::Venta) ElegirEnMenu(QStringLiteral("Inicio"));
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Venta) << Mensajes().toStdString();
  EXPECT_EQ(Filas(), 0);
  EXPECT_EQ(Controles(p).lblFolioVenta->text().trimmed().toInt(), folio + 1);
  EXPECT_TRUE(
      pruebas::EsperarValor([&] { return Controles(p).lblInfoProductoEncontrado->text(); }, LineaEnEspera()));
  RetomarPorTeclas(nombre, total);
  EXPECT_EQ(Filas(), 3);
  EXPECT_EQ(LeerGuardado().abiertos, 1);
}

INSTANTIATE_TEST_SUITE_P(
    CadaCamino, SalidaPaginaVenta,
    ::testing::Values(CaminoFuera{"VentaAgil", "Venta Ágil", ui::Pagina::VentaAgil},
                      CaminoFuera{"HistorialVentas", "Historial de Ventas", ui::Pagina::HistorialVentas},
                      CaminoFuera{"CorteCaja", "Corte de Caja", ui::Pagina::CorteCaja},
                      CaminoFuera{"NuevoCliente", "Nuevo Cliente", ui::Pagina::Clientes},
                      CaminoFuera{"CatalogoClientes", "Catálogo de Clientes", ui::Pagina::Clientes},
                      CaminoFuera{"HistorialDevoluciones", "Historial de Devoluciones", std::nullopt},
                      CaminoFuera{"NuevaDevolucion", "Nueva Devolución", std::nullopt}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The payment panel opened and left first changes nothing: the road off the
// page still parks the ticket before the quick sale shows.
TEST_F(FueraDeVenta, ThePaymentPanelOpenedAndLeftFirstStillParksTheTicket) {
  TresLineas();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
  ui::trectCatalogoDinamico& panel = p->Pago().Panel();
  ASSERT_TRUE(panel.isVisible()) << Mensajes().toStdString();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  ASSERT_TRUE(pruebas::Esperar([&] { return !panel.isVisible(); }));
  ElegirEnMenu(QStringLiteral("Venta Ágil"));
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::VentaAgil) << Mensajes().toStdString();
  EXPECT_EQ(LeerGuardado().cantidades, QStringLiteral("1 3 1"));
  EXPECT_EQ(LeerGuardado().folio, QString::number(folio));
}

// A store that refuses the order keeps the cashier on the sale page with
// the failure, the ticket, its customer and folio, and nothing of the quick
// sale prepared; once the store takes orders the same road parks it.
TEST_F(FueraDeVenta, AStoreThatRefusesTheOrderKeepsTheTicketOnTheSalePage) {
  TresLineas();
  Bd().Ejecutar(
      "CREATE TEMP TRIGGER ocupada BEFORE INSERT ON IdsPedidos BEGIN SELECT RAISE(ABORT, 'database is "
      "locked'); END");
  ElegirEnMenu(QStringLiteral("Venta Ágil"));
  EXPECT_EQ(ventana->PaginaActual(), ui::Pagina::Venta);
  EXPECT_EQ(avisos->mensajes, QStringList{QStringLiteral("La base de datos está ocupada por otra operación. "
                                                         "Espere unos segundos e intente de nuevo.")});
  EXPECT_EQ(Filas(), 3);
  EXPECT_EQ(p->venta().Cliente().IdCliente, cliente);
  EXPECT_EQ(Controles(p).lblFolioVenta->text().trimmed().toInt(), folio);
  EXPECT_EQ(FolioCaja(), folio);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 0);
  EXPECT_FALSE(ventana->Menu().isVisible());

  Bd().Ejecutar("DROP TRIGGER ocupada");
  ElegirEnMenu(QStringLiteral("Venta Ágil"));
  EXPECT_EQ(ventana->PaginaActual(), ui::Pagina::VentaAgil) << Mensajes().toStdString();
  EXPECT_EQ(LeerGuardado().cantidades, QStringLiteral("1 3 1"));
}

// A signal to end the program (a shutdown's SIGTERM) runs the window
// close's steps with nobody asked: the ticket on the sale page parked, the
// quick sale left as stored, both named for the next start, the session
// recorded as closed.
TEST_F(FueraDeVenta, ASignalToEndParksTheTicketAsTheWindowsCloseDoes) {
  // A quick sale with a line, stored as it was captured.
  ElegirEnMenu(QStringLiteral("Venta Ágil"));
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::VentaAgil) << Mensajes().toStdString();
  auto* agil = ventana->findChild<ui::tbiVentaAgil*>(QStringLiteral("tbiVentaAgil"));
  ASSERT_NE(agil, nullptr);
  QLineEdit* producto = agil->findChild<QLineEdit*>(QStringLiteral("edtProductoVentaAgil"));
  ASSERT_NE(producto, nullptr);
  producto->setFocus();
  QTest::keyClicks(producto, QStringLiteral("PAN-CONCHA"));
  QTest::keyClick(producto, Qt::Key_Return);
  ASSERT_TRUE(pruebas::Esperar([&] { return LeerGuardado().abiertos == 1; })) << Mensajes().toStdString();
  const Guardado agilGuardada = LeerGuardado();
  ElegirEnMenu(QStringLiteral("Inicio"));
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Venta) << Mensajes().toStdString();
  serie = Controles(p).lblSerieVentaValor->text().trimmed();
  folio = Controles(p).lblFolioVenta->text().trimmed().toInt();
  nombre = serie + QLatin1Char('-') + QString::number(folio);
  TresLineas();
  avisos->mensajes.clear();

  int terminadas = 0;
  const plataforma::SenalesTerminacion senales([&] {
    ventana->TerminarPorSenal();
    ++terminadas;
  });
  ASSERT_TRUE(senales.Activas());
  raise(SIGTERM);
  ASSERT_TRUE(pruebas::Esperar([&] { return terminadas == 1; }));

  EXPECT_TRUE(avisos->elecciones.isEmpty()) << avisos->elecciones.join(u'\n').toStdString();
  EXPECT_TRUE(avisos->preguntas.isEmpty()) << avisos->preguntas.join(u'\n').toStdString();
  const Guardado guardado = LeerGuardado();
  EXPECT_EQ(guardado.abiertos, 2);
  EXPECT_EQ(guardado.folio, QString::number(folio));
  EXPECT_EQ(guardado.cantidades, QStringLiteral("1 3 1"));
  EXPECT_EQ(Contar(("SELECT COUNT(*) FROM IdsPedidosDetalle WHERE IDPEd = (SELECT MIN(ID) FROM IdsPedidos)")),
            1);
  const QString aviso = LeerAvisoInicioSesion();
  EXPECT_TRUE(aviso.contains(QStringLiteral("Venta %1 en espera en Caja Ágil").arg(nombre)))
      << aviso.toStdString();
  EXPECT_TRUE(aviso.contains(
      QStringLiteral("Venta %1-%2 en espera en Caja Ágil").arg(agilGuardada.serie, agilGuardada.folio)))
      << aviso.toStdString();
  EXPECT_EQ(Contar("SELECT Activo FROM IdsConfiguracion WHERE Usuario = 'cajero4'"), 0);
}

// At a signal nobody answers a failure: the close goes on with the ticket
// left unstored, the failure logged, the session recorded as closed.
TEST_F(FueraDeVenta, ASignalToEndAsksNothingWhenTheStoreRefusesTheTicket) {
  TresLineas();
  Bd().Ejecutar(
      "CREATE TEMP TRIGGER ocupada BEFORE INSERT ON IdsPedidos BEGIN SELECT RAISE(ABORT, 'database is "
      "locked'); END");
  ventana->TerminarPorSenal();
  EXPECT_TRUE(avisos->elecciones.isEmpty()) << avisos->elecciones.join(u'\n').toStdString();
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << Mensajes().toStdString();
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 0);
  EXPECT_TRUE(carpeta.Leer(QLatin1String(kLogExcepciones)).contains(QStringLiteral("ocupada")))
      << carpeta.Leer(QLatin1String(kLogExcepciones)).toStdString();
  EXPECT_EQ(Contar("SELECT Activo FROM IdsConfiguracion WHERE Usuario = 'cajero4'"), 0);
  Bd().Ejecutar("DROP TRIGGER ocupada");
}

}  // namespace

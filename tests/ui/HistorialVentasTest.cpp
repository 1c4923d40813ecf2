// The sales-history page alone on the fake shell: reached from the toolbar,
// its query and guards, and in manager mode the ticket reprint (a PDF ticket
// in the no-printer mode) and the cancellation with its cash-cut warning.
// Then the sale screen's lookup of the same sales, in the whole terminal.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

#include "ControlesHistorialVentas.h"
#include "ControlesPantallas.h"
#include "ControlesVenta.h"
#include "RecorridoFoco.h"
#include "VentanaPrueba.h"
#include "core/Logs.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/PaginaLogin.h"
#include "payment/AlmacenCobroBD.h"
#include "payment/ui/PantallaHistorialVentas.h"
#include "platform/SalidaTicket.h"
#include "register/LNTurnos.h"
#include "sale/Venta.h"
#include "sale/ui/ConsultaVentasPantalla.h"
#include "sale/ui/ControlVentaEnEspera.h"
#include "sale/ui/ControladorImpresion.h"
#include "sale/ui/ControladorPago.h"
#include "sale/ui/tbitemMainPos.h"
#include "support/Espera.h"
#include "support/TextoPdf.h"
#include "support/TiendaPermisos.h"
#include "support/VentanaFalsa.h"
#include "support/VentasGuardadas.h"

using namespace zarvo;
using pruebas::LineaGuardada;
using pruebas::PagoGuardado;
using pruebas::TextoPdf;
using pruebas::VentaGuardada;

namespace {

// The user "ana" at register 1 of warehouse 3 (manager key "clave"), her
// tickets as PDF files, in the store and the session.
void PrepararTiendaAna(bd::Conexion& bd, Sesion& s, pruebas::VentasGuardadas& ventas) {
  // The stored name is lower case, while both fixtures give the user as " Ana ", so the tests also
  // run with a name that differs in case and outer spaces. The register and warehouse rows carry
  // the same ids, 1 and 3, that the session gets below; a mismatch would make queries by register
  // or warehouse miss the stored sales.
  pruebas::AgregarUsuarioTerminal(bd, QStringLiteral("ana"), QStringLiteral("CAJA 1"), {}, 1);
  pruebas::AgregarCaja(bd, 1, QStringLiteral("CAJA 1"), 70, 1, 3);
  pruebas::AgregarAlmacen(bd, 3, pruebas::kDigestoClave);
  // An UPDATE changes only rows that exist, and with no WHERE it changes them all, so it has to
  // come after the calls above that fill the store.
  bd.Ejecutar(
      "UPDATE IdsConfiguracion SET ImpresoraTicket = '#PDF', Fuente = 'DejaVu Sans Mono', Puntos = 9");
  s.IdEmpresaActual = 1;
  s.EmpresaActual.IdEmpresa = 1;
  s.EmpresaActual.Nombre = QStringLiteral("Abarrotes Núñez");
  s.ClaveMonedaEmpresa = QStringLiteral("MXN");
  s.InfoVendedorActual.IdCaja = 1;
  s.InfoVendedorActual.IdAlmacen = 3;
  s.ImprimeTicket = true;
  // Product 1 and currency 1 are the rows that the stored sales refer to: each line below is built
  // with IdProducto 1, so both are in the store before a test saves its first sale.
  ventas.Producto(1, QStringLiteral("P-001"), QStringLiteral("Refresco cola 600ml"));
  ventas.Moneda(1, QStringLiteral("MXN"), QStringLiteral("Peso"), QStringLiteral("Pesos"));
  TConfiguracionTicket k;
  k.TipoConfiguracionTicket = 1;
  k.IdEmpresa = 1;
  k.IdTicketServidor = 1;
  k.ImporteTotal = true;
  ventas.ConfiguracionTicket(k);
}

// One stored sale of today of 30 at ana's warehouse.
int VentaDeHoy(pruebas::VentasGuardadas& ventas, const QString& folio, const QString& estatus) {
  // Fields not set here keep the defaults of VentaGuardada. The warehouse must be 3, the one
  // PrepararTiendaAna gives the session.
  VentaGuardada g;
  g.Folio = folio;
  g.NumeroOrden = QStringLiteral("A") + folio;
  g.Estatus = estatus;
  g.IdAlmacen = 3;
  // The date is today because most tests run the query without touching the date fields; a sale
  // from another day would not be in the list they expect.
  g.FechaTermino = QDateTime(QDate::currentDate(), QTime(9, 0));
  // Two units at 15 give 30, with no tax, so SubTotal and Total agree. A single payment of 30 then
  // leaves a balance of zero, which the lookup shows as "MXN $0.00".
  g.Lineas = {
      LineaGuardada{.IdProducto = 1, .Cantidad = 2, .PrecioUnitario = 15, .SubTotal = 30, .Total = 30}};
  // A held sale was set aside unpaid; an open one with a payment is a quick
  // sale paid in part.
  if (estatus != QLatin1String("ABIERTO")) g.Pagos = {PagoGuardado{.Importe = 30}};
  return ventas.Guardar(g);
}

// Reads the status name through the catalogue with an inner join. An empty string therefore means
// either that the id is unknown or that its IdEstatus has no row in idsEstatusPedido, and a
// comparison with a real status fails in both cases.
QString EstatusPedido(bd::Conexion& bd, int id) {
  bd::Sentencia s = bd.Preparar(
      "SELECT e.Estatus FROM IdsPedidos p JOIN idsEstatusPedido e ON e.IdEstatusPedido = p.IdEstatus WHERE "
      "p.ID = :PId");
  s.Enlazar("PId", id);
  return s.Siguiente() ? s.Texto("Estatus") : QString();
}

// The history page alone on the fake shell, another page shown first; one
// stored sale of today per call to Venta.
class HistorialVentasVentana : public ::testing::Test {
 protected:
  // The history page is added second so that the click on the toolbar has a real change of page to
  // make. The store is filled after the page is built, so what the tests see on it was read later,
  // on entering the page or on a query.
  HistorialVentasVentana() {
    v.ventana.AgregarPagina(ui::Pagina::Venta, new QWidget);
    h = new ui::PantallaHistorialVentas(v.ventana, impresoras);
    v.ventana.AgregarPagina(ui::Pagina::HistorialVentas, h);
    v.ventana.usuario = QStringLiteral(" Ana ");
    PrepararTiendaAna(v.Bd(), v.sesion, ventas);
  }

  int Venta(const QString& folio, const QString& estatus = QStringLiteral("PAGADO")) {
    return VentaDeHoy(ventas, folio, estatus);
  }
  // Looks the widget up by object name from the shell's window down, so the same call finds the
  // page's controls and the toolbar's buttons.
  template <typename T = QWidget>
  T* Control(const char* nombre) {
    return pruebas::Buscado<T>(&v.ventana, nombre);
  }
  // Sends a real press and release, so a disabled button ignores it; emitting the button's signal
  // directly would hide that difference.
  void Clic(QPushButton* boton) { QTest::mouseClick(boton, Qt::LeftButton); }
  void Clic(const char* nombre) { Clic(Control<QPushButton>(nombre)); }
  void Consultar() { Clic("btnConsultarHisorialVentas"); }
  // The model is asked for on each call, so no test keeps a pointer to it across a query.
  QAbstractItemModel* Grid() { return Controles(h).strgrdDetalleVentaHistorial->model(); }
  void Seleccionar(int fila) { Controles(h).strgrdDetalleVentaHistorial->selectRow(fila); }
  QString Celda(int fila, int columna) { return Grid()->data(Grid()->index(fila, columna)).toString(); }
  QStringList Pdfs() { return v.carpeta.TicketsPdf(); }
  // Manager mode through the page's button and the key.
  void AbrirModoGerente() {
    // The typed key has to match the digest stored for warehouse 3. The field is cleared first so
    // that text from an earlier opening can't be joined to it. Nothing is checked here: each test
    // asserts afterwards that the mode did open, or checks what follows from it.
    Clic("spdbtnModoGerenteHistorialVentas");
    auto* clave = Control<QLineEdit>("edtClaveGerenteDevolucion");
    clave->clear();
    QTest::keyClicks(clave, QStringLiteral("clave"));
    Clic("btnAceptarClaveGerenteDev");
  }
  QString Estatus(int id) { return EstatusPedido(v.Bd(), id); }
  QString LogOperaciones() const { return v.carpeta.Leer(QLatin1String(kLogOperaciones)); }

  // The printers outlive the page, which the shell owns.
  plataforma::ImpresorasSistema impresoras;
  pruebas::PaginaSola v;
  // Built from the connection of v, so it must stay declared after it: members are constructed in
  // this order and destroyed in reverse.
  pruebas::VentasGuardadas ventas{v.Bd()};
  // Only points at the page; the shell deletes it. It is null until the constructor's body runs.
  ui::PantallaHistorialVentas* h = nullptr;
};

// Follows one paid sale from the toolbar to the reprinted ticket: open the page, query, select the
// row, enter manager mode, print, leave the mode. The row is selected before the mode opens, so
// the print also shows that the selection outlives the change of mode.
TEST_F(HistorialVentasVentana, ElBotonDeLaBarraAbreLaPaginaYElModoGerenteReimprimeElTicketEnPdf) {
  const int id = Venta(QStringLiteral("101"));
  Clic("spdbtnHistorialVentas");
  ASSERT_EQ(v.ventana.PaginaActual(), ui::Pagina::HistorialVentas);
  Consultar();
  // An assertion that stops the test, since Celda would return an empty string for a missing row
  // and blur the real failure.
  ASSERT_EQ(Grid()->rowCount(), 1);
  // The stored order number is "A101", without a dash, so this column does not show NumeroOrden
  // letter for letter. Column 6 holds the sale's id in the store.
  EXPECT_EQ(Celda(0, 4), QStringLiteral("A-101"));
  EXPECT_EQ(Celda(0, 6), QString::number(id));
  Seleccionar(0);

  EXPECT_FALSE(Controles(h).lytbtnOperacionesHistorialVentas->isVisible());
  AbrirModoGerente();
  ASSERT_TRUE(Controles(h).lytbtnOperacionesHistorialVentas->isVisible())
      << v.avisos.mensajes.join(u'\n').toStdString();
  EXPECT_FALSE(Controles(h).lytModoGerenteHistorialVentas->isVisible());
  EXPECT_TRUE(Control<QPushButton>("spdbtnImprimirTicketHistorial")->isVisible());
  // The session has ImprimeTicket set, and of the two print buttons only the one for the ticket is
  // offered.
  EXPECT_FALSE(Control<QPushButton>("spdbtnImprimirRemisionHistorial")->isVisible());
  EXPECT_TRUE(Control<QPushButton>("spdbtnSincronizarVentas")->isVisible());
  EXPECT_FALSE(Control<QWidget>("lblSincronizarVentasHistorialVentas")->isVisible());
  // The page has two buttons for this action, one for each mode; exactly one of them is visible at
  // a time.
  EXPECT_TRUE(Control<QPushButton>("spdbtnObtenerVentaWebGerente")->isVisible());
  EXPECT_FALSE(Control<QPushButton>("spdbtnObtenerVentaWeb")->isVisible());

  // With the folder empty beforehand, the single PDF counted below can only come from this click.
  ASSERT_TRUE(Pdfs().isEmpty());
  Clic("spdbtnImprimirTicketHistorial");
  // This check does not stop the test when no PDF was made, so the next line takes the name with
  // value(0), which gives an empty string where [0] would be out of range.
  EXPECT_EQ(Pdfs().size(), 1) << v.avisos.mensajes.join(u'\n').toStdString();
  EXPECT_TRUE(TextoPdf(v.carpeta.Ruta() + QStringLiteral("/Tickets/") + Pdfs().value(0))
                  .contains(QStringLiteral("***REIMPRESIÓN***")));
  // The text searched for includes the line ending, so nothing may follow the message on its line
  // of the log.
  EXPECT_TRUE(LogOperaciones().contains(
      QStringLiteral("-Se reimprimió ticket de venta en pantalla historial de ventas\r\n")));
  // The buttons are back after the print.
  EXPECT_TRUE(Control<QPushButton>("spdbtnImprimirTicketHistorial")->isVisible());
  EXPECT_TRUE(Control<QPushButton>("spdbtnCancelarPedido")->isVisible());

  // Leaving the mode must both swap the button groups back and clear the session's flag; checking
  // only the buttons would miss a session still in manager mode.
  Clic("spdbtnCerrarModoGerenteHistorialVentas");
  EXPECT_FALSE(Controles(h).lytbtnOperacionesHistorialVentas->isVisible());
  EXPECT_TRUE(Controles(h).lytModoGerenteHistorialVentas->isVisible());
  EXPECT_FALSE(v.sesion.ModoGerenteActivo);
}

// The keyboard goes round the buttons the page offers now, each rectangle
// showing the focus, and Enter does what a click does.
TEST_F(HistorialVentasVentana, ElTabuladorRecorreLosBotonesQueLaPaginaOfreceYEnterLosPulsa) {
  Clic("spdbtnHistorialVentas");
  // Reads the fill name that a rectangle holds in its "relleno" property. The focus mark is
  // checked by that name, not by pixels or by a colour value.
  const auto relleno = [this](const char* rect) {
    return Control<QFrame>(rect)->property("relleno").toString();
  };
  // Each walk of the ring starts with the focus put by hand on the first name of its list.
  Controles(h).deFechaInicialHistorialVentas->setFocus();
  pruebas::RecorrerAnillo({"deFechaInicialHistorialVentas", "deFechaFinalHistorialVentas",
                           "cbcomboclientesHistorial", "btnConsultarHisorialVentas",
                           "spdbtnModoGerenteHistorialVentas", "spdbtnObtenerVentaWeb",
                           "strgrdDetalleVentaHistorial"});
  // The focus is given with the tab reason, as if the keyboard had brought it, because the mark
  // under test belongs to keyboard use.
  Control<QWidget>("btnConsultarHisorialVentas")->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(relleno("recConsultarHisorialVentas"), QStringLiteral("moradoOscuro"));
  pruebas::Tab();
  // One Tab has to do two things, and both are checked: the button left behind returns to "morado"
  // and the next one takes "moradoOscuro".
  EXPECT_EQ(relleno("recConsultarHisorialVentas"), QStringLiteral("morado"));
  EXPECT_EQ(relleno("recModoGerenteHistorialVentas"), QStringLiteral("moradoOscuro"));

  // Enter on "&Consultar" runs the query with its guard.
  Controles(h).deFechaInicialHistorialVentas->setDate(QDate::currentDate().addDays(1));
  // The Tab above left the focus on the manager mode button. The end date is still today and the
  // start is now tomorrow, so the query must stop at its guard.
  Control<QWidget>("btnConsultarHisorialVentas")->setFocus(Qt::TabFocusReason);
  v.avisos.mensajes.clear();
  // The key goes to whatever holds the focus, not to a named button, so this fails too if the
  // focus was not where the ring says.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(v.avisos.mensajes, QStringList{"La fecha final no puede ser menor a la fecha inicial"});

  // In manager mode the operations take part, "Cancelar &Venta" in pink.
  AbrirModoGerente();
  ASSERT_TRUE(v.sesion.ModoGerenteActivo);
  Controles(h).deFechaInicialHistorialVentas->setFocus();
  // From 7 stops the ring grows to 10: the manager mode button and the plain web button drop out,
  // and five operation buttons come in. A stop left over from the other mode would be a hidden
  // button in the tab order.
  pruebas::RecorrerAnillo({"deFechaInicialHistorialVentas", "deFechaFinalHistorialVentas",
                           "cbcomboclientesHistorial", "btnConsultarHisorialVentas",
                           "spdbtnImprimirTicketHistorial", "spdbtnCancelarPedido",
                           "spdbtnCerrarModoGerenteHistorialVentas", "spdbtnSincronizarVentas",
                           "spdbtnObtenerVentaWebGerente", "strgrdDetalleVentaHistorial"});
  Control<QWidget>("spdbtnCancelarPedido")->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(relleno("trectbtnCancelarPedido"), QStringLiteral("rosaOscuro"));
  pruebas::Tab();
  EXPECT_EQ(relleno("trectbtnCancelarPedido"), QStringLiteral("rosa"));
  // Return is sent to the focused widget, so the test must stop here if that is not the close
  // button; otherwise the key could press another operation.
  ASSERT_EQ(pruebas::NombreFoco().toStdString(), "spdbtnCerrarModoGerenteHistorialVentas");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_FALSE(v.sesion.ModoGerenteActivo);
}

// The print guards come in three kinds: an empty grid, no row selected, and a row whose status
// does not allow it. Each must give exactly one message and no PDF.
TEST_F(HistorialVentasVentana, LaReimpresionPideUnaVentaImprimible) {
  Clic("spdbtnHistorialVentas");
  AbrirModoGerente();
  ASSERT_TRUE(Controles(h).lytbtnOperacionesHistorialVentas->isVisible());

  // No rows at all.
  v.avisos.mensajes.clear();
  Clic("spdbtnImprimirTicketHistorial");
  EXPECT_EQ(v.avisos.mensajes, QStringList{"No hay registros de ventas cargados"});

  // The sales are expected in the order they are stored, so row 0 is the paid one, row 1 the open
  // one and row 2 the cancelled one; the table of cases below relies on that.
  Venta(QStringLiteral("1"));
  Venta(QStringLiteral("2"), QStringLiteral("ABIERTO"));
  Venta(QStringLiteral("3"), QStringLiteral("CANCELADO"));
  Consultar();
  ASSERT_EQ(Grid()->rowCount(), 3);
  const struct {
    // The value -1 stands for no selection and skips the call to Seleccionar.
    int fila;
    const char* mensaje;
  } casos[] = {
      {-1, "Indique un número de venta"},
      {1, "No se puede imprimir el ticket de ventas en estatus abierto o cancelado"},
      {2, "No se puede imprimir el ticket de ventas en estatus abierto o cancelado"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.fila);
    // The selection is cleared in each round because the query or the previous case may have left
    // a row selected, which would spoil the -1 case.
    Controles(h).strgrdDetalleVentaHistorial->clearSelection();
    if (c.fila >= 0) Seleccionar(c.fila);
    v.avisos.mensajes.clear();
    Clic("spdbtnImprimirTicketHistorial");
    EXPECT_EQ(v.avisos.mensajes, QStringList{QString::fromUtf8(c.mensaje)});
  }
  // Checked once after all the cases: a PDF from any refused print would still be in the folder.
  EXPECT_TRUE(Pdfs().isEmpty());
}

// The same sale is tried three times: answer no, answer yes, then once more when it is already
// cancelled. The messages and the status in the store are checked separately, since a message
// alone does not prove that the row changed.
TEST_F(HistorialVentasVentana, CancelarUnaVentaConCortePreguntaYSoloSiguePorElSi) {
  // Estatus joins the catalogue, so a cancelled sale can read back as CANCELADO only if the
  // catalogue has a row with that name.
  v.Bd().Ejecutar("INSERT INTO idsEstatusPedido (IdEstatusPedido, Estatus) VALUES (9, 'CANCELADO')");
  const int id = Venta(QStringLiteral("7"));
  // The cut mark is written straight into the stored sale, so no cash cut has to be run to reach
  // the warning.
  bd::Sentencia corte = v.Bd().Preparar("UPDATE IdsPedidos SET CorteCajaRealizado = 1 WHERE ID = :PId");
  corte.Enlazar("PId", id).Ejecutar();
  Clic("spdbtnHistorialVentas");
  Consultar();
  Seleccionar(0);
  AbrirModoGerente();

  // The answer is set before the click because the question is asked and answered while the click
  // is being handled.
  v.avisos.ResponderPregunta(false);
  Clic("spdbtnCancelarPedido");
  ASSERT_EQ(v.avisos.preguntas.size(), 1);
  EXPECT_EQ(v.avisos.preguntas[0],
            QStringLiteral("La venta ya tiene corte de caja aplicado, la cancelación no cambia ese corte (la "
                           "sigue contando como pagada, como se imprimió), ¿Desea continuar?"));
  EXPECT_EQ(Estatus(id), QStringLiteral("PAGADO"));

  // The row is selected again so that this try does not depend on what the first one left
  // selected.
  Seleccionar(0);
  v.avisos.ResponderPregunta(true);
  v.avisos.mensajes.clear();
  Clic("spdbtnCancelarPedido");
  EXPECT_EQ(Estatus(id), QStringLiteral("CANCELADO"));
  EXPECT_EQ(v.avisos.mensajes, QStringList{"Se ha cancelado la venta."});
  // The query ran again: the row shows its new status.
  ASSERT_EQ(Grid()->rowCount(), 1);
  EXPECT_EQ(Celda(0, 5), QStringLiteral("CANCELADO"));

  // Without a cut nothing is asked; a cancelled sale is refused.
  Seleccionar(0);
  v.avisos.mensajes.clear();
  Clic("spdbtnCancelarPedido");
  // The two tries above asked one question each, so a count still at 2 means that the refusal came
  // without a third.
  EXPECT_EQ(v.avisos.preguntas.size(), 2);
  EXPECT_EQ(v.avisos.mensajes, QStringList{"La venta ya se encuentra cancelada"});
}

// A sale whose header went to the back office without its answer coming
// back is refused at once, before the cut's question, and nothing is
// written; once the answer is known the usual checks decide.
TEST_F(HistorialVentasVentana, UnaVentaCuyoEncabezadoEstaEnDudaNoSeCancela) {
  v.Bd().Ejecutar("INSERT INTO idsEstatusPedido (IdEstatusPedido, Estatus) VALUES (9, 'CANCELADO')");
  const int id = Venta(QStringLiteral("7"));
  // Both marks are set on purpose. Without the cut mark there would be no question to skip, and
  // the empty list below would say nothing about which check comes first.
  bd::Sentencia duda =
      v.Bd().Preparar("UPDATE IdsPedidos SET CorteCajaRealizado = 1, EnvioEnCurso = 1 WHERE ID = :PId");
  duda.Enlazar("PId", id).Ejecutar();
  Clic("spdbtnHistorialVentas");
  Consultar();
  Seleccionar(0);
  AbrirModoGerente();

  Clic("spdbtnCancelarPedido");
  EXPECT_TRUE(v.avisos.preguntas.isEmpty());
  EXPECT_EQ(v.avisos.mensajes, QStringList{kCancelacionEncabezadoEnDuda});
  EXPECT_EQ(Estatus(id), QStringLiteral("PAGADO"));
  {
    // The block destroys the reading statement before the next update on the same connection. A
    // count of 0 shows that the refusal left no half-made cancellation record.
    bd::Sentencia filas = v.Bd().Preparar("SELECT COUNT(*) AS N FROM idsPedidosCancelados");
    ASSERT_TRUE(filas.Siguiente());
    EXPECT_EQ(filas.Entero("N"), 0);
  }

  // The header settled as sent: refused as any sent sale.
  bd::Sentencia enviada =
      v.Bd().Preparar("UPDATE IdsPedidos SET EnvioEnCurso = 0, Enviado = 1, IDPedido = 5001 WHERE ID = :PId");
  enviada.Enlazar("PId", id).Ejecutar();
  // The cut mark is still 1 at this point, so the empty list of questions shows that a sent sale
  // is also refused before the cut is asked about.
  Seleccionar(0);
  v.avisos.mensajes.clear();
  Clic("spdbtnCancelarPedido");
  EXPECT_TRUE(v.avisos.preguntas.isEmpty());
  EXPECT_EQ(
      v.avisos.mensajes,
      QStringList{QStringLiteral("Sólo se pueden cancelar las ventas que no se han sincronizado a web")});
}

// Covers the customer filter and the date guard. Two sales are stored and one is moved to the
// customer, so a filter that did nothing would list two rows.
TEST_F(HistorialVentasVentana, ElFiltroDeClienteUsaSuIdYLasFechasAlReves) {
  // The key contains a slash and a quote because the list shows key and name joined by a slash. In
  // "A/1\"x/Uno" the text cannot be split back reliably, and a quote could break a query built
  // from it, so the filter has to work by id.
  ventas.Cliente(0, QStringLiteral("A/1\"x"), QStringLiteral("Uno"), {}, {});
  // Read right after the customer is inserted; once Venta has run, the last inserted id would
  // belong to another row.
  const int uno = int(v.Bd().UltimoIdInsertado());
  Venta(QStringLiteral("1"));
  const int suya = Venta(QStringLiteral("2"));
  bd::Sentencia s = v.Bd().Preparar("UPDATE IdsPedidos SET IDCliente = :PCliente WHERE ID = :PId");
  s.Enlazar("PCliente", uno).Enlazar("PId", suya).Ejecutar();

  Clic("spdbtnHistorialVentas");
  QComboBox* clientes = Controles(h).cbcomboclientesHistorial;
  // Two entries: the "Seleccione..." text and the stored customer. The customer was added after
  // the page was built, so a list filled only in the page's constructor would lack it.
  ASSERT_EQ(clientes->count(), 2);
  EXPECT_EQ(clientes->itemText(0), QStringLiteral("Seleccione..."));
  EXPECT_EQ(clientes->itemText(1), QStringLiteral("A/1\"x/Uno"));
  clientes->setCurrentIndex(1);
  Consultar();
  ASSERT_EQ(Grid()->rowCount(), 1);
  EXPECT_EQ(Celda(0, 4), QStringLiteral("A-2"));

  // Only the start date moves, to tomorrow, while the end stays at today, which puts the range
  // back to front.
  Controles(h).deFechaInicialHistorialVentas->setDate(QDate::currentDate().addDays(1));
  v.avisos.mensajes.clear();
  Consultar();
  EXPECT_EQ(v.avisos.mensajes, QStringList{"La fecha final no puede ser menor a la fecha inicial"});
  // The row of the last good query stays, so a refused query does not empty the grid.
  EXPECT_EQ(Grid()->rowCount(), 1);
}

}  // namespace

namespace {

// The sale screen's lookup over the same store and user, in the whole
// terminal; one stored sale of today per call to Venta.
class ConsultaVentasVentana : public ::testing::Test {
 protected:
  ConsultaVentasVentana() {
    // No login runs in this fixture. A Qt widget counts as visible only when its parents are, so
    // these two containers must be shown for the checks on what is inside them.
    v.ventana->findChild<QFrame*>(QStringLiteral("trectToolbar"))->show();  // as after a login
    v.ventana->findChild<QWidget*>(QStringLiteral("lytElementosToolBar"))->show();
    // The whole terminal has no name to set directly as the fake shell has, so the user is typed
    // into the login page's field.
    Controles(v.ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage")))
        .EditUsuario->setText(QStringLiteral(" Ana "));
    PrepararTiendaAna(v.Bd(), v.ventana->sesion(), ventas);
    // A search by name gives null if the widget is missing, which is why the first test checks the
    // pointer before using it.
    c = v.ventana->findChild<ui::ConsultaVentasPantalla*>(
        QStringLiteral("rectFondoVentasHistorialPantallaVentas"));
    pagina = v.ventana->findChild<ui::tbitemMainPos*>();
    v.ventana->MostrarPagina(ui::Pagina::Venta);
  }
  int Venta(const QString& folio, const QString& estatus = QStringLiteral("PAGADO")) {
    return VentaDeHoy(ventas, folio, estatus);
  }
  void Clic(QPushButton* boton) { QTest::mouseClick(boton, Qt::LeftButton); }
  void Clic(const char* nombre) { Clic(v.Control<QPushButton>(nombre)); }
  QStringList Pdfs() { return v.carpeta.TicketsPdf(); }
  QString Estatus(int id) { return EstatusPedido(v.Bd(), id); }
  // A credit sale of 1000 with 300 paid.
  int Credito(const QString& folio, const QString& estatus = QStringLiteral("PAGADO")) {
    VentaGuardada g;
    g.Folio = folio;
    g.NumeroOrden = QStringLiteral("A") + folio;
    g.Estatus = estatus;
    g.IdAlmacen = 3;
    // This value, together with a payment below the total, makes the sale one that the lookup
    // offers to pay: 1000 - 300 leaves 700.
    g.TipoPagoCreCon = 1;
    g.FechaTermino = QDateTime(QDate::currentDate(), QTime(10, 0));
    g.Lineas = {LineaGuardada{
        .IdProducto = 1, .Cantidad = 1, .PrecioUnitario = 1000, .SubTotal = 1000, .Total = 1000}};
    g.Pagos = {PagoGuardado{.Importe = 300}};
    return ventas.Guardar(g);
  }
  // A held sale of one line: nothing charged, nothing paid.
  int Abierta(const QString& folio, double total) {
    VentaGuardada g;
    g.Folio = folio;
    g.NumeroOrden = QStringLiteral("A") + folio;
    g.Estatus = QStringLiteral("ABIERTO");
    g.IdAlmacen = 3;
    // The sale is stored with no charge and no payments, so its whole total is still owed. The
    // unit price is half the total because the line has two units: 48.72 gives 2 at 24.36.
    g.ConCargo = false;
    g.FechaTermino = QDateTime(QDate::currentDate(), QTime(11, 30));
    g.Lineas = {LineaGuardada{
        .IdProducto = 1, .Cantidad = 2, .PrecioUnitario = total / 2, .SubTotal = total, .Total = total}};
    return ventas.Guardar(g);
  }
  // Reads the text the grid shows. Column 3 is the balance, column 4 the order number, and column
  // 7 the sale's id, which other tests use to find a row.
  QString CeldaConsulta(int fila, int columna) {
    QAbstractItemModel* m = Controles(c).strgrdVentasHistorialPantalla->model();
    return m->data(m->index(fila, columna)).toString();
  }
  pruebas::VentanaPrueba v;
  pruebas::VentasGuardadas ventas{v.Bd()};
  ui::ConsultaVentasPantalla* c = nullptr;
  ui::tbitemMainPos* pagina = nullptr;
};

// Six sales are stored and five must be listed. The rows cover a paid sale, a credit sale with a
// balance, a cancelled credit sale, a held sale and a quick sale paid in part; only the second may
// offer a payment.
TEST_F(ConsultaVentasVentana, ListaLasVentasDeLaCajaYOfrecePagarSoloElCreditoConSaldo) {
  ASSERT_NE(c, nullptr);
  Venta(QStringLiteral("1"));
  Credito(QStringLiteral("2"));
  Credito(QStringLiteral("3"), QStringLiteral("CANCELADO"));
  VentaGuardada otra;  // another register
  // The warehouse and the day match those of the other sales, so the register alone must keep this
  // one out of the list.
  otra.IdCaja = 2;
  otra.IdAlmacen = 3;
  otra.FechaTermino = QDateTime(QDate::currentDate(), QTime(11, 0));
  ventas.Guardar(otra);
  Abierta(QStringLiteral("4"), 48.72);
  // A quick sale paid 10 of its 48.72 owes the rest its header keeps.
  const int enParte = Abierta(QStringLiteral("5"), 48.72);
  // 48.72 less the 10 paid is 38.72. The balance in the header and the payment movement are both
  // written by hand, since Abierta stores neither a charge nor a payment.
  v.Bd().Preparar("UPDATE IdsPedidos SET Saldo = 38.72 WHERE ID = :PId").Enlazar("PId", enParte).Ejecutar();
  v.Bd()
      .Preparar(
          "INSERT INTO idsMovtosVentas (TipoMovimiento, ImporteMovimiento, IdVenta, TipoPago, Referencia) "
          "VALUES ('A', 10, :PId, 'Efectivo', 'PAGO')")
      .Enlazar("PId", enParte)
      .Ejecutar();

  Clic(Controles(pagina).spdbtnConsultarHistorialVentas);
  ASSERT_TRUE(c->isVisible());
  EXPECT_FALSE(Controles(c).recAplicarPagoCredito->isVisible());
  Clic(Controles(c).btnConsultarHistorialVentasPantalla);
  ASSERT_EQ(Controles(c).strgrdVentasHistorialPantalla->model()->rowCount(), 5);
  // The paid sale owes nothing, and the credit sale in row 1 owes 1000 - 300 = 700.
  EXPECT_EQ(CeldaConsulta(0, 3), QStringLiteral("MXN $0.00"));
  EXPECT_EQ(CeldaConsulta(1, 3), QStringLiteral("MXN $700.00"));
  EXPECT_EQ(CeldaConsulta(1, 4), QStringLiteral("A-2"));
  // A held sale owes all of it: nothing is paid on it until it is paid.
  EXPECT_EQ(CeldaConsulta(3, 3), QStringLiteral("MXN $48.72"));
  EXPECT_EQ(CeldaConsulta(4, 3), QStringLiteral("MXN $38.72"));

  const struct {
    int fila;
    // Row 2 is refused for being cancelled, although 700 of it was never paid. Rows 3 and 4 do owe
    // money but are not credit sales, so a balance alone is not enough to show the button.
    bool pagar;
  } casos[] = {{0, false}, {1, true}, {2, false}, {3, false}, {4, false}};
  for (const auto& caso : casos) {
    Controles(c).strgrdVentasHistorialPantalla->selectRow(caso.fila);
    EXPECT_EQ(Controles(c).recAplicarPagoCredito->isVisible(), caso.pagar) << caso.fila;
  }

  // The loop ended on row 4, so the credit sale has to be selected again before its button can be
  // clicked.
  Controles(c).strgrdVentasHistorialPantalla->selectRow(1);
  Clic(Controles(c).spdbtnAplicarPagoCredito);
  EXPECT_FALSE(c->isVisible());
  EXPECT_TRUE(v.Control<QWidget>("trectCatalogoDinamico")->isVisible());
  // The payment starts from the balance of 700, not from the sale's total of 1000.
  EXPECT_DOUBLE_EQ(
      v.ventana->findChild<ui::tbitemMainPos*>(QStringLiteral("tbitemMainPos"))->Pago().SaldoPorPagar(), 700);
}

// By keys: Alt+V opens the lookup on today's dates, Enter in a date lists
// the sales with the keys on the first, Down reaches the next and Enter
// takes it: a paid sale is shown, an open one taken up. Escape closes it.
TEST_F(ConsultaVentasVentana, EnterTakesTheRowReachedAndEscapeCloses) {
  Venta(QStringLiteral("1"));
  const int pagada = Venta(QStringLiteral("2"));
  const int abierta = Abierta(QStringLiteral("3"), 30);
  QTableView* rejilla = Controles(c).strgrdVentasHistorialPantalla;
  // Each case expects exactly one of the two ids and 0 in the other. One Down from the first row
  // reaches the paid sale, two reach the open one.
  const struct {
    const char* caso;
    int abajo;  // Down presses from the first row
    int idConsultada, idEnEspera;
  } casos[] = {{"paid", 1, pagada, 0}, {"open", 2, 0, abierta}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    // The key combination is sent to the window, so it is the shortcut that has to open the
    // lookup, and not a click on the button.
    QTest::keyClick(v.ventana.get(), Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(pruebas::Esperar([&] { return c->isVisible(); }));
    // A stopping check: the keys that follow go to the focused widget and would mean something
    // else anywhere but in a date field.
    ASSERT_EQ(QApplication::focusWidget(), Controles(c).edtFechaInicialHistorialVentaPantalla);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(rejilla->model()->rowCount(), 3);
    ASSERT_EQ(QApplication::focusWidget(), rejilla);
    for (int i = 0; i < caso.abajo; ++i) QTest::keyClick(rejilla, Qt::Key_Down);
    QTest::keyClick(rejilla, Qt::Key_Return);
    EXPECT_FALSE(c->isVisible());
    // In the second round this also checks that taking up the open sale drops the paid one shown
    // in the first.
    EXPECT_EQ(pagina->Puertos().ciclo.IdVentaConsultada(), caso.idConsultada);
    EXPECT_EQ(pagina->Puertos().ciclo.IdVentaEnEspera(), caso.idEnEspera);
  }

  QTest::keyClick(v.ventana.get(), Qt::Key_V, Qt::AltModifier);
  ASSERT_TRUE(pruebas::Esperar([&] { return c->isVisible(); }));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(c->isVisible());
  // The focus must come back inside the sale page when the lookup closes, or the cashier's next
  // key would not reach it.
  EXPECT_TRUE(pagina->isAncestorOf(QApplication::focusWidget()));
}

// While the lookup covers the page its tool button gives way to a dimmed
// twin, as every button of the row does; closing it brings them back.
TEST_F(ConsultaVentasVentana, BajoLaConsultaElBotonVentasSeAtenuaComoSusVecinos) {
  // Pairs the frame of each button with the label that stands in for it. The first pair is a
  // neighbour, to check that both buttons behave alike.
  const struct {
    const char* rectangulo;
    const char* gemela;
  } herramientas[] = {{"trectbtnEjecutaNuevaVenta", "lblNuevaVentaVenta"},
                      {"trectbtnConsultarHistorialVentas", "lblConsultarHistorialVentas"}};
  Clic(Controles(pagina).spdbtnConsultarHistorialVentas);
  ASSERT_TRUE(c->isVisible());
  for (const auto& h : herramientas) {
    SCOPED_TRACE(h.rectangulo);
    EXPECT_FALSE(v.Control<QWidget>(h.rectangulo)->isVisible());
    auto* gemela = v.Control<QLabel>(h.gemela);
    EXPECT_TRUE(gemela->isVisible());
    // The twin is visible but disabled, which is what makes it look dimmed.
    EXPECT_FALSE(gemela->isEnabled());
  }
  EXPECT_EQ(v.Control<QLabel>("lblConsultarHistorialVentas")->text(), QStringLiteral("Ventas"));
  Clic(Controles(c).btnCancelarHistorialVentasPantalla);
  for (const auto& h : herramientas) {
    SCOPED_TRACE(h.rectangulo);
    EXPECT_TRUE(v.Control<QWidget>(h.rectangulo)->isVisible());
    EXPECT_FALSE(v.Control<QLabel>(h.gemela)->isVisible());
  }
}

// The first query fills the grid with one row so that the refused one has something to lose: the
// row must still be there after the message.
TEST_F(ConsultaVentasVentana, LasFechasAlRevesNoLeenNada) {
  Venta(QStringLiteral("1"));
  Clic(Controles(pagina).spdbtnConsultarHistorialVentas);
  Clic(Controles(c).btnConsultarHistorialVentasPantalla);
  ASSERT_EQ(Controles(c).strgrdVentasHistorialPantalla->model()->rowCount(), 1);
  Controles(c).edtFechaInicialHistorialVentaPantalla->setDate(QDate::currentDate().addDays(1));
  v.avisos->mensajes.clear();
  Clic(Controles(c).btnConsultarHistorialVentasPantalla);
  EXPECT_EQ(v.avisos->mensajes, QStringList{"La fecha final no puede ser menor a la fecha inicial"});
  EXPECT_EQ(Controles(c).strgrdVentasHistorialPantalla->model()->rowCount(), 1);

  Clic(Controles(c).btnCancelarHistorialVentasPantalla);
  EXPECT_FALSE(c->isVisible());
  EXPECT_TRUE(v.LogOperaciones().contains(
      QStringLiteral("-Se cerró modal consulta de ventas en pantalla ventas\r\n")));
}

// Follows a paid sale from the lookup to the sale page and then to a new sale. It checks what is
// loaded, what is locked, and that both are undone.
TEST_F(ConsultaVentasVentana, UnaVentaPagadaSeMuestraSoloParaLeerSinSuLineaBorrada) {
  VentaGuardada g;
  g.Folio = QStringLiteral("5");
  g.IdAlmacen = 3;
  g.FechaTermino = QDateTime(QDate::currentDate(), QTime(9, 0));
  // The three lines have the same product and price and differ in quantity, so the quantities tell
  // which were loaded. The middle one is marked Baja and must not appear.
  g.Lineas = {
      LineaGuardada{.IdProducto = 1, .Cantidad = 1, .PrecioUnitario = 10, .SubTotal = 10, .Total = 11.6},
      LineaGuardada{
          .IdProducto = 1, .Cantidad = 2, .PrecioUnitario = 10, .SubTotal = 20, .Total = 23.2, .Baja = true},
      LineaGuardada{.IdProducto = 1, .Cantidad = 3, .PrecioUnitario = 10, .SubTotal = 30, .Total = 34.8}};
  const int id = ventas.Guardar(g);
  Venta(QStringLiteral("6"), QStringLiteral("ABIERTO"));
  ui::tbitemMainPos* p = v.ventana->findChild<ui::tbitemMainPos*>(QStringLiteral("tbitemMainPos"));

  Clic(Controles(pagina).spdbtnConsultarHistorialVentas);
  Clic(Controles(c).btnConsultarHistorialVentasPantalla);
  ASSERT_EQ(Controles(c).strgrdVentasHistorialPantalla->model()->rowCount(), 2);
  // Accepting with nothing selected must only warn. The selection is cleared by hand because the
  // query may have made one.
  Controles(c).strgrdVentasHistorialPantalla->clearSelection();
  v.avisos->mensajes.clear();
  Clic(Controles(c).btnAceptarSelHistorialVentasPantalla);
  EXPECT_EQ(v.avisos->mensajes, QStringList{"Favor de seleccionar una venta"});
  // Going on with an open sale is offered too.
  Controles(c).strgrdVentasHistorialPantalla->selectRow(1);
  EXPECT_TRUE(Controles(c).recAceptarSelHistorialVentasPantalla->isVisible());

  Controles(c).strgrdVentasHistorialPantalla->selectRow(0);
  ASSERT_TRUE(Controles(c).recAceptarSelHistorialVentasPantalla->isVisible());
  Clic(Controles(c).btnAceptarSelHistorialVentasPantalla);
  EXPECT_FALSE(c->isVisible());
  const QAbstractItemModel* m = Controles(p).strgrdDatosVenta->model();
  ASSERT_EQ(m->rowCount(), 2);
  EXPECT_EQ(p->venta().Detalle()[0].Cantidad, 1);
  EXPECT_EQ(p->venta().Detalle()[1].Cantidad, 3);
  // 11.6 + 34.8 = 46.4. With the deleted line counted, the total would be 69.6.
  EXPECT_DOUBLE_EQ(p->venta().Totales().Total, 46.4);
  EXPECT_EQ(Controles(p).lblEstatusVenta->text(), QStringLiteral("PAGADO"));
  EXPECT_EQ(Controles(p).lblFolioVenta->text(), QStringLiteral("5"));
  EXPECT_EQ(p->Puertos().ciclo.IdVentaConsultada(), id);
  EXPECT_TRUE(v.ventana->sesion().VentaHistorialCargada);
  // These are the ways to add a product or confirm the sale, so each one must be closed while a
  // stored sale is on the screen.
  for (QWidget* w :
       std::initializer_list<QWidget*>{Controles(p).spdbtnConfirmarVenta, Controles(p).edtCodigoEscaner,
                                       Controles(p).edtElementoABuscar, Controles(p).spdbtnAgregarProducto})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

  // A new sale forgets it, and leaves the stored one as it was.
  p->Puertos().ciclo.PrepararPantallaNuevaVenta();
  // An id of 0 means that no stored sale is shown. The session's flag is checked next to it
  // because the two are kept in different places and must change together.
  EXPECT_EQ(p->Puertos().ciclo.IdVentaConsultada(), 0);
  EXPECT_FALSE(v.ventana->sesion().VentaHistorialCargada);
  EXPECT_EQ(Controles(p).strgrdDatosVenta->model()->rowCount(), 0);
  EXPECT_EQ(Estatus(id), QStringLiteral("PAGADO"));
}

// The sale page's manager mode over a sale shown from the lookup offers the
// reprint: two PDF tickets with the banner, the screen left as it was.
TEST_F(ConsultaVentasVentana, ElModoGerenteDeUnaVentaMostradaLaReimprimeDosVecesSinCambiarLaPantalla) {
  const int id = Venta(QStringLiteral("5"));
  ui::tbitemMainPos* p = v.ventana->findChild<ui::tbitemMainPos*>(QStringLiteral("tbitemMainPos"));
  // The user's printer, as the start of work reads it.
  p->findChild<ui::ControladorImpresion*>()->ObtenerMetodosImpresion();
  Clic(Controles(pagina).spdbtnConsultarHistorialVentas);
  Clic(Controles(c).btnConsultarHistorialVentasPantalla);
  Controles(c).strgrdVentasHistorialPantalla->selectRow(0);
  Clic(Controles(c).btnAceptarSelHistorialVentasPantalla);
  // The rest of the test needs the sale on screen, so it stops here if the lookup did not hand it
  // over. Showing it is not enough to offer the reprint, which waits for manager mode.
  ASSERT_EQ(p->Puertos().ciclo.IdVentaConsultada(), id);
  EXPECT_FALSE(Controles(p).lytReimprimirModoGerentePrincipalVentas->isVisible());

  Clic(Controles(p).spdbtnModoGerente);
  QTest::keyClicks(v.Control<QLineEdit>("edtClaveGerente"), QStringLiteral("clave"));
  Clic("spdbtnAceptarClaveGerente");
  ASSERT_TRUE(v.ventana->sesion().ModoGerenteActivo) << v.avisos->mensajes.join(u'\n').toStdString();
  ASSERT_TRUE(Controles(p).lytReimprimirModoGerentePrincipalVentas->isVisible());
  // The shown sale stays locked in manager mode.
  for (QWidget* w : std::initializer_list<QWidget*>{Controles(p).spdbtnConfirmarVenta,
                                                    Controles(p).edtDescGlobal, Controles(p).cbListaPrecios})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

  ASSERT_TRUE(Pdfs().isEmpty());
  Clic(Controles(p).spdbtnReimprimirTicketPantallaPrincipal);
  // One click gives two files here, while the history page's reprint gives one. The test stops on
  // a wrong count before it opens the files.
  ASSERT_EQ(Pdfs().size(), 2) << v.avisos->mensajes.join(u'\n').toStdString();
  for (const QString& pdf : Pdfs())
    EXPECT_TRUE(TextoPdf(v.carpeta.Ruta() + QStringLiteral("/Tickets/") + pdf)
                    .contains(QStringLiteral("***REIMPRESIÓN***")));
  EXPECT_TRUE(v.LogOperaciones().contains(
      QStringLiteral("-Se reimprimió ticket de venta en pantalla de ventas\r\n")));
  // Printing must not replace or clear the sale on the screen: the same id, flag, line count and
  // status are expected as before the click.
  EXPECT_EQ(p->Puertos().ciclo.IdVentaConsultada(), id);
  EXPECT_TRUE(v.ventana->sesion().VentaHistorialCargada);
  EXPECT_EQ(Controles(p).strgrdDatosVenta->model()->rowCount(), 1);
  EXPECT_EQ(Controles(p).lblEstatusVenta->text(), QStringLiteral("PAGADO"));

  Clic(Controles(p).spdbtnCerrarModoGerente);
  EXPECT_FALSE(Controles(p).lytReimprimirModoGerentePrincipalVentas->isVisible());
  EXPECT_EQ(Pdfs().size(), 2);
}

// Read-only, a sale shows what was stored with it: its tax lines, its
// currency at its own rate (today has none) and its remarks.
TEST_F(ConsultaVentasVentana, UnaVentaMostradaTraeSusImpuestosSuMonedaYSusObservaciones) {
  Sesion& s = v.ventana->sesion();
  // Makes currency 1, the peso, the company's own, so that the dollar added next is a foreign one
  // with an exchange rate to show.
  s.IdMonedaEmpresa = 1;
  ventas.Moneda(2, QStringLiteral("USD"), QStringLiteral("Dólar"), QStringLiteral("Dólares"));
  VentaGuardada g;
  g.Folio = QStringLiteral("7");
  g.IdAlmacen = 3;
  g.FechaTermino = QDateTime(QDate::currentDate(), QTime(11, 0));
  g.ClaveMoneda = QStringLiteral("USD");
  // The rate is stored with the sale, and no rate for today is set up, so 17.5 on the screen can
  // only have come from the sale.
  g.ValorTipoCambio = 17.5;
  g.Observaciones = QStringLiteral("Entregar en bodega");
  g.Lineas = {
      LineaGuardada{.IdProducto = 1, .Cantidad = 3, .PrecioUnitario = 10, .SubTotal = 30, .Total = 34.8}};
  // 16% of 30 is 4.8, which added to the subtotal gives the line's total of 34.8.
  g.Impuestos = {{QStringLiteral("IVA 16% $"), 4.8}};
  ventas.Guardar(g);
  ui::tbitemMainPos* p = v.ventana->findChild<ui::tbitemMainPos*>(QStringLiteral("tbitemMainPos"));
  // Collects the labels again on each call, because the tax lines come and go with the sale. The
  // texts come out as one flat list: the name of the tax first, then its amount.
  auto impuestos = [p] {
    QStringList textos;
    for (const QLabel* l : Controles(p).layImpuestosVenta->findChildren<QLabel*>()) textos << l->text();
    return textos;
  };
  auto* memo = v.Control<QPlainTextEdit>("memObservacionesVentaEncabezado");

  Clic(Controles(pagina).spdbtnConsultarHistorialVentas);
  Clic(Controles(c).btnConsultarHistorialVentasPantalla);
  Controles(c).strgrdVentasHistorialPantalla->selectRow(0);
  Clic(Controles(c).btnAceptarSelHistorialVentasPantalla);
  ASSERT_GT(p->Puertos().ciclo.IdVentaConsultada(), 0) << v.avisos->mensajes.join(u'\n').toStdString();

  EXPECT_EQ(impuestos().value(0), QStringLiteral("IVA 16% $"));
  EXPECT_TRUE(impuestos().value(1).contains(QStringLiteral("4.80"))) << impuestos().join(u'|').toStdString();
  EXPECT_EQ(p->venta().ClaveMonedaVenta(), QStringLiteral("USD"));
  EXPECT_DOUBLE_EQ(p->venta().TipoCambioVenta(), 17.5);
  EXPECT_TRUE(Controles(p).layTipoCambioVenta->isVisible());
  // The rate is visible but disabled: it belongs to the stored sale and can't be edited while that
  // sale is shown.
  EXPECT_FALSE(Controles(p).layTipoCambioVenta->isEnabled());
  EXPECT_TRUE(Controles(p).lblDatoimporteConLetra->text().contains(QStringLiteral("USD")))
      << Controles(p).lblDatoimporteConLetra->text().toStdString();
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("Entregar en bodega"));

  // A new sale starts from none of it.
  p->Puertos().ciclo.PrepararPantallaNuevaVenta();
  // The list counts child labels whether they are visible or not, so hiding the old tax lines
  // would not be enough to make it empty.
  EXPECT_TRUE(impuestos().isEmpty());
  EXPECT_TRUE(memo->toPlainText().isEmpty());
  EXPECT_TRUE(Controles(p).layTipoCambioVenta->isEnabled());
}

// A shown sale whose reading fails partway leaves none of it behind: the
// error shows, and the screen is a new sale's, with no stored currency,
// rate lock, remarks, tax lines or lines of the failed one.
TEST_F(ConsultaVentasVentana, UnaVentaQueFallaAlMostrarseNoDejaNadaParaLaSiguiente) {
  Sesion& s = v.ventana->sesion();
  s.IdMonedaEmpresa = 1;
  ventas.Moneda(2, QStringLiteral("USD"), QStringLiteral("Dólar"), QStringLiteral("Dólares"));
  VentaGuardada g;
  // Folio and NumeroOrden are left out here because the loop fills them in; the rest of the sale
  // is the same in both rounds.
  g.IdAlmacen = 3;
  g.FechaTermino = QDateTime(QDate::currentDate(), QTime(11, 0));
  g.ClaveMoneda = QStringLiteral("USD");
  g.ValorTipoCambio = 17.5;
  g.Observaciones = QStringLiteral("Entregar en bodega");
  g.Lineas = {
      LineaGuardada{.IdProducto = 1, .Cantidad = 3, .PrecioUnitario = 10, .SubTotal = 30, .Total = 34.8}};
  g.Impuestos = {{QStringLiteral("IVA 16% $"), 4.8}};
  ui::tbitemMainPos* p = v.ventana->findChild<ui::tbitemMainPos*>(QStringLiteral("tbitemMainPos"));
  auto* memo = v.Control<QPlainTextEdit>("memObservacionesVentaEncabezado");

  // The store fails at the tax breakdown (currency already set) and at the
  // customer (lines, remarks and breakdown already set).
  // A view in the table's place lacks every column read.
  const struct {
    const char* tabla;
    // SQLite looks up an unqualified name among temporary objects first, so the view hides the
    // real table for this connection without touching its rows, and dropping it brings the table
    // back.
    const char* falla;
    const char* quitar;
  } casos[] = {
      {"IdsImpuestosDetalles", "CREATE TEMP VIEW IdsImpuestosDetalles AS SELECT 1 AS Otra",
       "DROP VIEW temp.IdsImpuestosDetalles"},
      {"IdsClientes", "CREATE TEMP VIEW IdsClientes AS SELECT 1 AS Otra", "DROP VIEW temp.IdsClientes"}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.tabla);
    // The folio is the table's name, so the two rounds store sales that can be told apart.
    g.Folio = QString::fromLatin1(caso.tabla);
    g.NumeroOrden = QStringLiteral("A-") + g.Folio;
    const int id = ventas.Guardar(g);
    Clic(Controles(pagina).spdbtnConsultarHistorialVentas);
    Clic(Controles(c).btnConsultarHistorialVentasPantalla);
    QAbstractItemModel* m = Controles(c).strgrdVentasHistorialPantalla->model();
    // The second round also lists the sale of the first, so the row is found by the id in column 7
    // and not by its position.
    for (int fila = 0; fila < m->rowCount(); ++fila)
      if (m->data(m->index(fila, 7)).toInt() == id)
        Controles(c).strgrdVentasHistorialPantalla->selectRow(fila);
    ASSERT_GE(Controles(c).strgrdVentasHistorialPantalla->currentIndex().row(), 0);
    // The view goes in only now, after the sale has been stored and listed, so that the failure
    // happens while the sale is being shown and not earlier.
    v.Bd().Ejecutar(caso.falla);
    v.avisos->mensajes.clear();
    Clic(Controles(c).btnAceptarSelHistorialVentasPantalla);
    // Dropped before any check, because the checks read the store again and the next round has to
    // save and list a sale.
    v.Bd().Ejecutar(caso.quitar);

    // The cashier reads what to do; the store's own words go to the log.
    EXPECT_EQ(
        v.avisos->mensajes,
        QStringList{QStringLiteral("La base de datos no tiene la forma que el programa espera. Reinicie el "
                                   "programa; si se repite, avise a soporte.")});
    EXPECT_TRUE(v.LogExcepciones().contains(QStringLiteral("Error al obtener la venta seleccionada")));
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(p->Puertos().ciclo.IdVentaConsultada(), 0);
    EXPECT_FALSE(s.VentaHistorialCargada);
    EXPECT_EQ(Controles(p).strgrdDatosVenta->model()->rowCount(), 0);
    EXPECT_NE(p->venta().ClaveMonedaVenta().toStdString(), "USD");
    // A rate of 1 is what a sale in the company's own currency has; the 17.5 read before the
    // failure must not stay behind.
    EXPECT_DOUBLE_EQ(p->venta().TipoCambioVenta(), 1);
    EXPECT_TRUE(Controles(p).layTipoCambioVenta->isEnabled());
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    EXPECT_TRUE(Controles(p).layImpuestosVenta->findChildren<QLabel*>().isEmpty());
    EXPECT_TRUE(Controles(p).edtCodigoEscaner->isEnabled());
    // The failed reading must not have changed the stored sale either.
    EXPECT_EQ(Estatus(id), QStringLiteral("PAGADO"));
  }
}

// Taking up a held sale leads back to selling: without an open shift the
// cash modal opens as "Abrir Caja" once the lookup is gone; with one it
// stays closed.
TEST_F(ConsultaVentasVentana, ContinuarUnaVentaAbiertaRevisaElTurnoDeLaCaja) {
  Sesion& s = v.ventana->sesion();
  // PrepararTiendaAna does not fill CajaActual, and this test is about the shift of that register,
  // so it is set here to the same register and warehouse.
  s.CajaActual.IdCaja = 1;
  s.CajaActual.IdAlmacen = 3;
  ui::tbitemMainPos* p = v.ventana->findChild<ui::tbitemMainPos*>(QStringLiteral("tbitemMainPos"));
  auto* modal = v.Control<QWidget>("recDepositos");
  InsertarTurnoLocal(v.Bd(), 1, 1, QDateTime::currentDateTime());
  // The order matters: the shift opened above serves the first round and is closed in the second.
  // The other way round, both rounds would run without a shift.
  for (const bool conTurno : {true, false}) {
    SCOPED_TRACE(conTurno ? "con turno" : "sin turno");
    // Filling FechaCierre closes the shift. There is no WHERE, so no open one can remain in the
    // table.
    if (!conTurno) v.Bd().Ejecutar("UPDATE IdsTurnos SET FechaCierre = '14/12/2026 08:00:00'");
    const int id = Venta(conTurno ? QStringLiteral("9") : QStringLiteral("8"), QStringLiteral("ABIERTO"));
    Clic(Controles(pagina).spdbtnConsultarHistorialVentas);
    Clic(Controles(c).btnConsultarHistorialVentasPantalla);
    QAbstractItemModel* m = Controles(c).strgrdVentasHistorialPantalla->model();
    // The sale from the first round may still be listed in the second, so the row is searched for
    // by id.
    for (int fila = 0; fila < m->rowCount(); ++fila)
      if (m->data(m->index(fila, 7)).toInt() == id)
        Controles(c).strgrdVentasHistorialPantalla->selectRow(fila);
    Clic(Controles(c).btnAceptarSelHistorialVentasPantalla);
    EXPECT_FALSE(c->isVisible());
    // The sale is taken up in both rounds; the lack of a shift adds the cash modal but does not
    // turn the sale away.
    EXPECT_EQ(p->Puertos().ciclo.IdVentaEnEspera(), id);
    EXPECT_EQ(modal->isVisible(), !conTurno);
    if (!conTurno) {
      EXPECT_EQ(v.Control<QLabel>("lblTituloDeposito")->text(), QStringLiteral("Abrir Caja"));
    }
  }
}

// A quick sale paid in part owes its balance on the quick-sale page: the
// sale page does not take it up to charge its whole total again.
TEST_F(ConsultaVentasVentana, UnaVentaAgilPagadaEnParteNoSeRetomaEnLaPaginaDeVenta) {
  Sesion& s = v.ventana->sesion();
  s.CajaActual.IdCaja = 1;
  s.CajaActual.IdAlmacen = 3;
  ui::tbitemMainPos* p = v.ventana->findChild<ui::tbitemMainPos*>(QStringLiteral("tbitemMainPos"));
  const int id = Venta(QStringLiteral("9"), QStringLiteral("ABIERTO"));
  // This payment is what separates the sale from the ones taken up in the test above. It is 1 out
  // of 30, to show that any amount paid is enough for the refusal.
  bd::Sentencia pago = v.Bd().Preparar(
      "INSERT INTO idsMovtosVentas (TipoMovimiento, ImporteMovimiento, IdVenta, TipoPago, Referencia) "
      "VALUES ('A', 1, :PId, 'Efectivo', 'PAGO')");
  pago.Enlazar("PId", id).Ejecutar();
  Clic(Controles(pagina).spdbtnConsultarHistorialVentas);
  Clic(Controles(c).btnConsultarHistorialVentasPantalla);
  QAbstractItemModel* m = Controles(c).strgrdVentasHistorialPantalla->model();
  for (int fila = 0; fila < m->rowCount(); ++fila)
    if (m->data(m->index(fila, 7)).toInt() == id) Controles(c).strgrdVentasHistorialPantalla->selectRow(fila);
  v.avisos->mensajes.clear();
  Clic(Controles(c).btnAceptarSelHistorialVentasPantalla);
  EXPECT_EQ(v.avisos->mensajes, QStringList{ui::kVentaAgilConPago});
  // The message must come with no effect: no held sale is set, no lines are loaded, and the stored
  // status stays ABIERTO.
  EXPECT_EQ(p->Puertos().ciclo.IdVentaEnEspera(), 0);
  EXPECT_EQ(Controles(p).strgrdDatosVenta->model()->rowCount(), 0);
  EXPECT_EQ(Estatus(id), QStringLiteral("ABIERTO"));
}

}  // namespace

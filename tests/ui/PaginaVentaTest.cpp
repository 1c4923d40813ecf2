// The sale page, alone on the fake shell over a small shop or through the
// real window logged in to the fake back office: what the sale object's own
// tests cannot see (focus, buttons, the shell's manager mode and keys, the
// rate window).

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QPlainTextEdit>
#include <QSet>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

#include "ControlesVenta.h"
#include "TecladoX.h"
#include "VentaPrueba.h"
#include "VentaSola.h"
#include "core/Logs.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/ModoGerente.h"
#include "payment/LNTiposCambio.h"
#include "sale/Venta.h"
#include "support/TablaRecortada.h"
#include "support/TiendaPermisos.h"
#include "ui/ControlesPantallas.h"

using namespace zarvo;
using zarvo::pruebas::Esperar;
using zarvo::pruebas::VentaPrueba;

namespace {

using PaginaVenta = VentaPrueba;
// The page alone on the fake shell over a shop the test writes.
using PaginaVentaSola = pruebas::VentaSola;

// The fake shop's cola: its barcode, and the sale register's default customer.
const QString kCola = QStringLiteral("7501055300075");
const QString kJabon = QStringLiteral("7501026005947");

TEST_F(PaginaVenta, TheSettingsSaveLandsOnAPageReadyToSell) {
  EXPECT_EQ(Controles(p).edtClienteSeleccionado->text(), QStringLiteral("0001"));
  EXPECT_EQ(Controles(p).edtRazonSocialCliente->text(), QStringLiteral("PÚBLICO EN GENERAL"));
  EXPECT_EQ(Controles(p).lblEstatusVenta->text(), QStringLiteral("No Aplica"));
  EXPECT_EQ(Controles(p).lblSerieVentaValor->text(), QStringLiteral("FA"));  // the company invoices each sale
  EXPECT_FALSE(Controles(p).lblFolioVenta->text().isEmpty());
  EXPECT_FALSE(Controles(p).cbListaPrecios->isEnabled());
  EXPECT_EQ(Controles(p).cbListaPrecios->count(), 10);
  EXPECT_EQ(QApplication::focusWidget(), Controles(p).edtCodigoEscaner);
  // Nothing to pay yet: the button stays behind its disabled twin.
  EXPECT_FALSE(Controles(p).spdbtnConfirmarVenta->isEnabled());
  EXPECT_TRUE(p->findChild<QLabel*>(QStringLiteral("lblConfirmarVenta"))->isVisibleTo(p));
  EXPECT_FALSE(p->findChild<QLabel*>(QStringLiteral("lblConfirmarVenta"))->isEnabled());
  // Today, day first, in the page and in the toolbar, whatever the machine's language.
  const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
  EXPECT_EQ(Controles(p).lblFechaActual->text(), hoy);
  auto* barra = ventana->findChild<QWidget*>(QStringLiteral("trectToolbar"));
  ASSERT_NE(barra, nullptr);
  EXPECT_EQ(barra->findChild<QLabel*>(QStringLiteral("lblFechaActual"))->text(), hoy);
}

TEST_F(PaginaVentaSola, EnterInTheScannerEditRunsTheRoadOnceAndKeepsTheFocus) {
  Escanear(kCola);
  ASSERT_EQ(Filas(), 1) << avisos->mensajes.join(u'\n').toStdString()
                        << Controles(p).lblErrorCodigoCaptura->text().toStdString()
                        << carpeta.Leer(QLatin1String(kLogExcepciones)).toStdString();
  EXPECT_EQ(Celda(0, 2).toDouble(), 1.0);
  EXPECT_TRUE(Controles(p).edtCodigoEscaner->text().isEmpty());
  EXPECT_EQ(QApplication::focusWidget(), Controles(p).edtCodigoEscaner);
  EXPECT_EQ(Controles(p).lblEstatusVenta->text(), QStringLiteral("ABIERTO"));
  const int lineas = carpeta.Leer(QLatin1String(kLogOperaciones))
                         .count(QStringLiteral("Se agregó producto por código a la venta"));
  EXPECT_EQ(lineas, 1);

  // Leaving the edit afterwards adds nothing more.
  Controles(p).edtElementoABuscar->setFocus();
  Controles(p).edtCodigoEscaner->setFocus();
  EXPECT_EQ(Filas(), 1);

  // An unknown code is refused in the tab's label; the entry waits for the next scan.
  Escanear(QStringLiteral("NO-EXISTE"));
  EXPECT_EQ(Filas(), 1);
  EXPECT_FALSE(Controles(p).lblErrorCodigoCaptura->text().isEmpty());
  EXPECT_EQ(QApplication::focusWidget(), Controles(p).edtCodigoEscaner);
}

// A refused code never prefixes the next scan: with lines on the ticket the
// entry empties as after an add; refused before the add was tried (the sale
// hours, no customer, the rate of a dollar customer not given), or with no
// line, its text stays selected and the next scan replaces it.
TEST_F(PaginaVentaSola, AfterARefusedCodeTheNextScanGoesIn) {
  Bd().Ejecutar("UPDATE IdsArticulos SET IdCategoria = 7 WHERE CIDProducto = 103");
  Bd().Ejecutar(
      "INSERT INTO IdsCategoriasHorarios (IdCategoria, Lun, Horario1, Horario1HoraInicio, Horario1HoraFin, "
      "Horario2, Horario3, Mensaje, Baja) VALUES (7, '-1', '-1', '06:00:00', '08:00:00', '0', '0', "
      "'Venta fuera de horario', '0')");
  // Customer 0004 buys in dollars, which have no rate today.
  Bd().Ejecutar(
      "INSERT INTO IdsMonedas (IdMoneda, IdEmpresa, Clave, Descripcion, ParaCobro, ParaCambio, "
      "DescripcionPlural) VALUES (2, 1, 'USD', 'Dólar', '-1', '0', 'Dólares')");
  Bd().Ejecutar(
      "INSERT INTO IdsClientes (ID, CIDCliente, NumeroCliente, RazonSocial, PrecioProducto, IdMoneda, "
      "IdEmpresa) VALUES (4, 4, '0004', 'Importadora del Norte', 1, 2, 1)");
  QLineEdit* codigo = Controles(p).edtCodigoEscaner;
  QLineEdit* cliente = Controles(p).edtClienteSeleccionado;
  auto* ventanaTipo = ventana->findChild<QWidget*>(QStringLiteral("RecValorTipoCambio"));
  ASSERT_NE(ventanaTipo, nullptr);
  auto* cancelarTipo = ventanaTipo->findChild<QPushButton*>(QStringLiteral("spdbtnCancelarTipoCambio"));
  const auto sinCliente = [cliente] { cliente->clear(); };
  const auto conCliente = [cliente] { cliente->setText(QStringLiteral("0001")); };
  // The dollar customer typed in, its rate window cancelled: the sale stays in dollars.
  const auto clienteEnDolares = [&] {
    cliente->setFocus();
    cliente->setText(QStringLiteral("0004"));
    QTest::keyClick(cliente, Qt::Key_Tab);
    ASSERT_TRUE(ventanaTipo->isVisible());
    cancelarTipo->click();
  };
  const auto cancelarElTipo = [&] {
    ASSERT_TRUE(ventanaTipo->isVisible());
    cancelarTipo->click();
  };
  const auto tipoDeHoy = [this] {
    Bd().Preparar(
            "INSERT INTO IdsTiposCambio (Valor, FechaAplica, IdEmpresa, ClaveMoneda, IdTipoCambioWeb) "
            "VALUES (17.5, :PFecha, 1, 'USD', 1)")
        .Enlazar("PFecha", TextoFechaAplica(QDateTime::currentDateTime()))
        .Ejecutar();
  };
  const std::function<void()> nada = [] {};
  const struct {
    const char* caso;
    QString codigo;
    QString mensaje;  // in the tab's label; empty: not looked at
    bool conLineas;
    bool vacia;                       // the entry emptied rather than selected
    bool registrada;                  // the refused scan has its line in the operation log
    std::function<void()> antes;      // what will refuse the code
    std::function<void()> respuesta;  // the cashier's answer to the scan
    std::function<void()> despues;    // the cause put right, the keys left where they are
  } casos[] = {
      {"not found, no line", QStringLiteral("NO-EXISTE"), QStringLiteral("No se encontró el producto"), false,
       false, true, nada, nada, nada},
      {"not found, a line", QStringLiteral("NO-EXISTE"), QStringLiteral("No se encontró el producto"), true,
       true, true, nada, nada, nada},
      {"sale hours, no line", kJabon, QStringLiteral("Venta fuera de horario"), false, false, true, nada,
       nada, nada},
      {"sale hours, a line", kJabon, QStringLiteral("Venta fuera de horario"), true, false, true, nada, nada,
       nada},
      {"no customer, no line", kJabon, QStringLiteral("Indique un Cliente"), false, false, false, sinCliente,
       nada, conCliente},
      {"no customer, a line", kJabon, QStringLiteral("Indique un Cliente"), true, false, false, sinCliente,
       nada, conCliente},
      {"dollar rate not given",
       QStringLiteral("ABA001"),
       {},
       false,
       false,
       true,
       clienteEnDolares,
       cancelarElTipo,
       tipoDeHoy},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Controles(p).spdbtnNuevaVenta->click();
    ASSERT_EQ(Filas(), 0);
    if (c.conLineas) Escanear(QStringLiteral("PAN-CONCHA"));
    const int antes = Filas();
    c.antes();
    if (HasFatalFailure()) return;
    const int lineasLog = carpeta.Leer(QLatin1String(kLogOperaciones))
                              .count(QStringLiteral("Se agregó producto por código a la venta"));
    Escanear(c.codigo);
    c.respuesta();
    if (HasFatalFailure()) return;
    ASSERT_EQ(Filas(), antes);
    if (!c.mensaje.isEmpty()) {
      EXPECT_EQ(Controles(p).lblErrorCodigoCaptura->text(), c.mensaje);
    }
    ASSERT_EQ(QApplication::focusWidget(), codigo);
    if (c.vacia) {
      EXPECT_TRUE(codigo->text().isEmpty()) << codigo->text().toStdString();
    } else {
      EXPECT_EQ(codigo->text(), c.codigo);
      EXPECT_EQ(codigo->selectedText(), c.codigo);
    }
    c.despues();
    // The scanner types into whatever holds the focus.
    QTest::keyClicks(QApplication::focusWidget(), kCola);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Filas(), antes + 1) << codigo->text().toStdString() << " | "
                                  << avisos->mensajes.join(u'\n').toStdString();
    EXPECT_EQ(carpeta.Leer(QLatin1String(kLogOperaciones))
                  .count(QStringLiteral("Se agregó producto por código a la venta")),
              lineasLog + (c.registrada ? 2 : 1));
  }
}

// Both delete buttons say "E&liminar" while the code tab shows: Alt+L
// deletes the selected line, from either tab, rather than only moving the
// focus between the two.
TEST_F(PaginaVentaSola, AltLDeletesTheSelectedLineFromEitherTab) {
  for (const QString& codigo : {kCola, kJabon, QStringLiteral("PAN-CONCHA")}) Escanear(codigo);
  ASSERT_EQ(Filas(), 3);
  const struct {
    const char* pestana;
    std::function<void()> preparar;
    QWidget* foco;
    QStringList quedan;  // the codes left, in order
  } casos[] = {
      {"Código", [] {}, Controles(p).edtCodigoEscaner, {QStringLiteral("COLA-600"), QStringLiteral("JABON")}},
      {"Manual",
       [this] {
         Controles(p).spdbtnManual->click();
         Controles(p).strgrdDatosVenta->selectRow(0);
       },
       Controles(p).edtElementoABuscar,
       {QStringLiteral("JABON")}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.pestana);
    c.preparar();
    c.foco->setFocus();
    QTest::keyClick(c.foco, Qt::Key_L, Qt::AltModifier);
    // A mnemonic clicks a moment later, as the button shows it pressed.
    ASSERT_TRUE(Esperar([&] { return Filas() == c.quedan.size(); })) << Filas();
    for (int fila = 0; fila < Filas(); ++fila) EXPECT_EQ(Celda(fila, 0), c.quedan.at(fila));
  }
}

// Which tool buttons show, and which label twins, as the sale moves on.
TEST_F(PaginaVentaSola, ButtonsFollowTheStatusAndTheLines) {
  auto visible = [this](const char* nombre) {
    QWidget* w = p->findChild<QWidget*>(QLatin1String(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    return w && !w->isHidden();
  };
  const struct {
    const char* momento;
    std::function<void()> paso;
    bool eliminar;  // the delete buttons (both tabs) rather than their twins
    bool agregar;
    bool pagar;  // "&Pagar" rather than its twin
  } casos[] = {
      {"a new sale", [] {}, false, true, false},
      {"a line", [this] { Escanear(kCola); }, true, true, true},
      {"manager-key modal open", [this] { p->spdbtnModoGerenteClick(); }, false, false, false},
      {"modal cancelled", [this] { ventana->Gerente().spdbtnCancelarClaveGerenteClick(); }, true, true, true},
      {"Nueva Venta", [this] { Controles(p).spdbtnNuevaVenta->click(); }, false, true, false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.momento);
    caso.paso();
    EXPECT_EQ(visible("trectbtnEliminarRegGridVentas"), caso.eliminar);
    EXPECT_EQ(visible("lblEliminarRegGridVentas"), !caso.eliminar);
    EXPECT_EQ(visible("recEliminarRegVentaCodigo"), caso.eliminar);
    EXPECT_EQ(visible("lblEliminarRegVentaCodigo"), !caso.eliminar);
    EXPECT_EQ(visible("trectBtnAgregarProducto"), caso.agregar);
    EXPECT_EQ(visible("lblAgregarProducto"), !caso.agregar);
    EXPECT_EQ(visible("trectBtnConfirmarVenta"), caso.pagar);
    EXPECT_EQ(visible("lblConfirmarVenta"), !caso.pagar);
  }
}

// The page's controls shown or hidden while it is being watched.
class VisibilidadesCambiadas : public QObject {
 public:
  explicit VisibilidadesCambiadas(QWidget& pagina) : pagina_(pagina) { qApp->installEventFilter(this); }
  ~VisibilidadesCambiadas() override { qApp->removeEventFilter(this); }
  QStringList cambios;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    auto* control = qobject_cast<QWidget*>(objeto);
    if ((evento->type() == QEvent::Show || evento->type() == QEvent::Hide) && control &&
        pagina_.isAncestorOf(control))
      cambios << (evento->type() == QEvent::Show ? QStringLiteral("shown ") : QStringLiteral("hidden ")) +
                     control->objectName();
    return false;
  }

 private:
  QWidget& pagina_;
};

// Another entry on an open ticket only changes texts: no control comes or
// goes (a tax breakdown built again or a twin label shown and hidden lays
// the page out again on every scan).
TEST_F(PaginaVentaSola, AnotherEntryWithTheSameTaxesShowsAndHidesNoControl) {
  Escanear(kCola);
  ASSERT_EQ(Filas(), 1);
  // Each tax's caption and amount, by name.
  QMap<QString, QString> impuestos;
  for (const QLabel* l : Controles(p).layImpuestosVenta->findChildren<QLabel*>())
    impuestos.insert(l->objectName(), l->text());
  ASSERT_FALSE(impuestos.isEmpty());
  // New labels show once the event loop runs.
  ASSERT_TRUE(Esperar([this] {
    const auto etiquetas = Controles(p).layImpuestosVenta->findChildren<QLabel*>();
    return std::all_of(etiquetas.begin(), etiquetas.end(), [](const QLabel* l) { return l->isVisible(); });
  }));
  const QString total = Controles(p).lblDatoTotal->text();

  VisibilidadesCambiadas vigilancia(*p);
  Escanear(kCola);
  EXPECT_EQ(vigilancia.cambios, QStringList());
  ASSERT_EQ(Filas(), 1);
  EXPECT_EQ(Celda(0, 2).toDouble(), 2.0);
  EXPECT_NE(Controles(p).lblDatoTotal->text(), total);
  // The same labels, still shown; the amounts follow the quantity.
  for (auto it = impuestos.cbegin(); it != impuestos.cend(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    const QLabel* etiqueta = Controles(p).layImpuestosVenta->findChild<QLabel*>(it.key());
    ASSERT_NE(etiqueta, nullptr);
    EXPECT_TRUE(etiqueta->isVisible());
    if (it.key().startsWith(QStringLiteral("lblImporte")))
      EXPECT_NE(etiqueta->text(), it.value());
    else
      EXPECT_EQ(etiqueta->text(), it.value());
  }
}

TEST_F(PaginaVentaSola, NuevaVentaClearsTheTicketAndKeepsTheDefaultCustomer) {
  Escanear(kCola);
  Escanear(kJabon);
  ASSERT_EQ(Filas(), 2);
  ASSERT_NE(Controles(p).lblDatoTotal->text(), QStringLiteral("$0"));

  Controles(p).spdbtnNuevaVenta->click();
  EXPECT_EQ(Filas(), 0);
  EXPECT_EQ(Controles(p).lblDatoSubTotal->text(), QStringLiteral("$0"));
  EXPECT_EQ(Controles(p).lblDatoTotal->text(), QStringLiteral("$0"));
  EXPECT_TRUE(Controles(p).lblDatoimporteConLetra->text().isEmpty());
  EXPECT_TRUE(Controles(p).layImpuestosVenta->findChildren<QLabel*>().isEmpty());
  EXPECT_EQ(Controles(p).lblCantidadProductos->text(), QStringLiteral("0.00"));
  EXPECT_EQ(Controles(p).lblEstatusVenta->text(), QStringLiteral("No Aplica"));
  EXPECT_EQ(Controles(p).edtClienteSeleccionado->text(), QStringLiteral("0001"));
  EXPECT_EQ(QApplication::focusWidget(), Controles(p).edtCodigoEscaner);
  EXPECT_TRUE(carpeta.Leer(QLatin1String(kLogOperaciones))
                  .contains(QStringLiteral("Se limpió pantalla para nueva venta")));
}

// List 2 is in dollars, and the dollar has no rate today.
TEST_F(PaginaVentaSola, AListWithoutTodaysRateAsksForItAndThenPricesTheTicket) {
  sesion.EmpresaExtraActual.MonedaPrecioProducto2 = {
      2, 1, QStringLiteral("USD"), QStringLiteral("Dólar"), true, true, QStringLiteral("DÓLARES")};
  Bd().Ejecutar("UPDATE IdsArticulos SET Precio2 = 1 WHERE CIDProducto = 104");
  Escanear(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(Filas(), 1) << avisos->mensajes.join(u'\n').toStdString();

  Controles(p).cbListaPrecios->setCurrentIndex(1);
  emit Controles(p).cbListaPrecios->activated(1);
  QWidget* ventanaTipo = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == QStringLiteral("RecValorTipoCambio")) ventanaTipo = w;
  ASSERT_TRUE(ventanaTipo && ventanaTipo->isVisible());
  EXPECT_DOUBLE_EQ(p->venta().Detalle()[0].PrecioUnitarioOriginal, 9.5);

  auto* tipo = ventanaTipo->findChild<QLineEdit*>(QStringLiteral("edtTipoCambio"));
  tipo->setFocus();
  QTest::keyClicks(tipo, QStringLiteral("18"));
  ventanaTipo->findChild<QPushButton*>(QStringLiteral("spdbtnAceptarTipoCambio"))->click();
  EXPECT_FALSE(ventanaTipo->isVisible());
  EXPECT_DOUBLE_EQ(p->venta().Detalle()[0].PrecioUnitarioOriginal, 18);
  EXPECT_EQ(Celda(0, 3), QStringLiteral("$18.00"));
}

TEST_F(PaginaVentaSola, UpAndDownMoveTheTicketSelectionFromTheEntryEdits) {
  for (const QString& codigo : {kCola, kJabon, QStringLiteral("PAN-CONCHA")}) Escanear(codigo);
  ASSERT_EQ(Filas(), 3);
  const int ultima = Filas() - 1;
  Controles(p).strgrdDatosVenta->setCurrentIndex(Controles(p).strgrdDatosVenta->model()->index(ultima, 0));
  Controles(p).edtCodigoEscaner->setFocus();
  auto fila = [this] { return Controles(p).strgrdDatosVenta->currentIndex().row(); };

  QTest::keyClick(Controles(p).edtCodigoEscaner, Qt::Key_Up);
  EXPECT_EQ(fila(), ultima - 1);
  QTest::keyClick(Controles(p).edtCodigoEscaner, Qt::Key_Down);
  EXPECT_EQ(fila(), ultima);
  QTest::keyClick(Controles(p).edtCodigoEscaner, Qt::Key_Down);  // stays on the last row
  EXPECT_EQ(fila(), ultima);
  EXPECT_EQ(QApplication::focusWidget(), Controles(p).edtCodigoEscaner);

  // From a control that is not an entry edit the keys do not move it.
  Controles(p).edtClienteSeleccionado->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), Controles(p).edtClienteSeleccionado);
  QTest::keyClick(Controles(p).edtClienteSeleccionado, Qt::Key_Up);
  EXPECT_EQ(fila(), ultima);
}

TEST_F(PaginaVentaSola, EnterInTheQuantityAddsTheManualTabsProduct) {
  Controles(p).spdbtnManual->click();
  EXPECT_EQ(QApplication::focusWidget(), Controles(p).edtElementoABuscar);
  QTest::keyClicks(Controles(p).edtElementoABuscar, QStringLiteral("PAN-CONCHA"));
  QTest::keyClick(Controles(p).edtElementoABuscar, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), Controles(p).edtCantidadProducto);
  EXPECT_FALSE(Controles(p).edtPrecioManual->text().isEmpty());
  QTest::keyClicks(Controles(p).edtCantidadProducto, QStringLiteral("3"));
  QTest::keyClick(Controles(p).edtCantidadProducto, Qt::Key_Return);
  ASSERT_EQ(Filas(), 1) << avisos->mensajes.join(u'\n').toStdString();
  EXPECT_EQ(Celda(0, 2).toDouble(), 3.0);
  EXPECT_TRUE(Controles(p).edtElementoABuscar->text().isEmpty());
  EXPECT_TRUE(Controles(p).edtCantidadProducto->text().isEmpty());
  EXPECT_EQ(QApplication::focusWidget(), Controles(p).edtElementoABuscar);

  // Without a quantity the add is refused with its message.
  QTest::keyClicks(Controles(p).edtElementoABuscar, QStringLiteral("PAN-CONCHA"));
  QTest::keyClick(Controles(p).edtElementoABuscar, Qt::Key_Return);
  QTest::keyClick(Controles(p).edtCantidadProducto, Qt::Key_Return);
  EXPECT_EQ(Filas(), 1);
  EXPECT_EQ(avisos->mensajes, QStringList{QStringLiteral("Indique una Cantidad")});
}

// "Cliente:" takes a customer in dollars, which have no rate today: the
// rate typed and Enter held, however the X server sends its repeats, stores
// the rate and does nothing more (no side menu, no "Inicio" undoing the
// customer); the keys go back to "Código", and the next scan goes in.
TEST_F(PaginaVenta, EnterHeldOnACustomersRateStoresItAndLeavesTheKeysInTheCode) {
  QLineEdit* cliente = Controles(p).edtClienteSeleccionado;
  QLineEdit* codigo = Controles(p).edtCodigoEscaner;
  auto* ventanaTipo = ventana->findChild<QWidget*>(QStringLiteral("RecValorTipoCambio"));
  ASSERT_NE(ventanaTipo, nullptr);
  const auto tipos = [this] {
    bd::Sentencia s = Bd().Preparar("SELECT COUNT(*) AS n FROM IdsTiposCambio WHERE ClaveMoneda = 'USD'");
    return s.Siguiente() ? s.Entero("n") : -1;
  };
  pruebas::TecladoX teclado;
  const auto elegirCliente = [&](const QString& numero) {
    cliente->setFocus();
    cliente->selectAll();
    teclado.Escribir(numero);
    teclado.Pulsar(Qt::Key_Return);
  };
  for (const auto como : {pruebas::Repeticiones::Marcadas, pruebas::Repeticiones::ParesMismoMomento,
                          pruebas::Repeticiones::SinSoltar}) {
    SCOPED_TRACE(pruebas::Nombre(como));
    Bd().Ejecutar("DELETE FROM IdsTiposCambio");
    elegirCliente(QStringLiteral("0004"));
    ASSERT_TRUE(ventanaTipo->isVisible()) << avisos->mensajes.join(u'\n').toStdString();
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("edtTipoCambio"));
    teclado.Escribir(QStringLiteral("17.50"));
    teclado.Sostener(Qt::Key_Return, 40, como);
    EXPECT_FALSE(ventanaTipo->isVisible());
    EXPECT_EQ(tipos(), 1);
    EXPECT_FALSE(ventana->Menu().isVisible());
    EXPECT_EQ(ventana->PaginaActual(), ui::Pagina::Venta);
    EXPECT_EQ(cliente->text(), QStringLiteral("0004"));
    EXPECT_DOUBLE_EQ(p->venta().TipoCambioVenta(), 17.5);
    EXPECT_EQ(QApplication::focusWidget(), codigo);
    teclado.Escribir(kJabon);
    teclado.Pulsar(Qt::Key_Return);
    EXPECT_EQ(Filas(), 1) << avisos->mensajes.join(u'\n').toStdString();
    // Back to the shop's customer, the ticket parked, for the next round.
    elegirCliente(QStringLiteral("0001"));
    ASSERT_EQ(Filas(), 0);
  }
}

TEST_F(PaginaVenta, TheRateEditBetweenTwoScansOfADollarSalePricesTheWholeTicketAtIt) {
  // The dollar has no rate today: the rate window takes 20.
  Bd().Ejecutar("DELETE FROM IdsTiposCambio");
  p->Puertos().encabezado.ObtenerDatosMonedaCliente(2);
  auto* ventanaTipo = ventana->findChild<QWidget*>(QStringLiteral("RecValorTipoCambio"));
  ASSERT_TRUE(ventanaTipo && ventanaTipo->isVisible());
  auto* tipo = ventana->findChild<QLineEdit*>(QStringLiteral("edtTipoCambio"));
  tipo->setFocus();
  QTest::keyClicks(tipo, QStringLiteral("20"));
  ventana->findChild<QPushButton*>(QStringLiteral("spdbtnAceptarTipoCambio"))->click();
  ASSERT_DOUBLE_EQ(p->venta().TipoCambioVenta(), 20);

  Escanear(kCola);
  ASSERT_EQ(Filas(), 1) << avisos->mensajes.join(u'\n').toStdString();
  const double enPesos = p->venta().Detalle()[0].PrecioUnitarioOriginal * 20;

  auto* editar = p->findChild<QToolButton*>(QStringLiteral("spdbtnEditarTipoCambioVenta"));
  auto* edicion = p->findChild<QLineEdit*>(QStringLiteral("edtTipoCambioVenta"));
  ASSERT_TRUE(editar && edicion);
  editar->click();
  edicion->selectAll();
  QTest::keyClicks(edicion, QStringLiteral("25"));
  editar->click();
  ASSERT_DOUBLE_EQ(p->venta().TipoCambioVenta(), 25) << avisos->mensajes.join(u'\n').toStdString();

  Escanear(kJabon);
  ASSERT_EQ(Filas(), 2) << avisos->mensajes.join(u'\n').toStdString();
  EXPECT_NEAR(p->venta().Detalle()[0].PrecioUnitarioOriginal, enPesos / 25, 0.005);
}

TEST_F(PaginaVenta, AnotherPriceListShowsTheManualProductsPriceOfThatList) {
  Controles(p).spdbtnModoGerente->click();
  ui::PanelClaveGerente* modal = ventana->Gerente().trectModoGerente;
  if (modal->ConUsuarios())
    Controles(modal).cbUsuario->setCurrentIndex(
        Controles(modal).cbUsuario->findText(QStringLiteral("gerente")));
  QTest::keyClicks(Controles(modal).edtClave, QStringLiteral("1234"));
  QTest::keyClick(Controles(modal).edtClave, Qt::Key_Return);
  ASSERT_TRUE(Controles(p).cbListaPrecios->isEnabled());
  Controles(p).spdbtnManual->click();
  QTest::keyClicks(Controles(p).edtElementoABuscar, QStringLiteral("PAN-CONCHA"));
  QTest::keyClick(Controles(p).edtElementoABuscar, Qt::Key_Return);
  EXPECT_TRUE(Controles(p).edtPrecioManual->text().endsWith(QStringLiteral("9.50")))
      << Controles(p).edtPrecioManual->text().toStdString();
  // List 3 holds no price for it: "&Agregar" must not take list 1's 9.50 as a list-3 price.
  Controles(p).cbListaPrecios->setCurrentIndex(2);
  emit Controles(p).cbListaPrecios->activated(2);
  EXPECT_TRUE(Controles(p).edtPrecioManual->text().endsWith(QStringLiteral("0.00")))
      << Controles(p).edtPrecioManual->text().toStdString();
}

}  // namespace

namespace {

// A login into a store that has the user's settings is not a first login:
// the scanner's code and Enter go where the keyboard is, with no click.
TEST_F(PaginaVenta, AfterALoginWithSettingsTheScannerAddsItsCodeWithNoClick) {
  pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Cerrar Sesión"));
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Login);
  // Another window took the activation meanwhile (a box closed over none).
  QWidget otra;
  otra.show();
  otra.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
  ASSERT_TRUE(Ingresar()) << avisos->mensajes.join(u'\n').toStdString();
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Venta) << avisos->mensajes.join(u'\n').toStdString();
  ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));

  QWidget* foco = QApplication::focusWidget();
  ASSERT_EQ(foco, Controles(p).edtCodigoEscaner) << (foco ? foco->objectName().toStdString() : "(none)");
  QTest::keyClicks(foco, kCola);
  QTest::keyClick(foco, Qt::Key_Return);
  EXPECT_EQ(Filas(), 1) << avisos->mensajes.join(u'\n').toStdString();
}

// A refusal under the scanner was told to the user who scanned: the next
// session starts without it.
TEST_F(PaginaVenta, ARefusalUnderTheScannerIsGoneAtTheNextSession) {
  Escanear(QStringLiteral("0000000000001"));
  ASSERT_EQ(Controles(p).lblErrorCodigoCaptura->text(), QStringLiteral("No se encontró el producto"));
  pruebas::ElegirEnMenu(ventana->Menu(), QStringLiteral("Cerrar Sesión"));
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Login);
  ASSERT_TRUE(Ingresar()) << avisos->mensajes.join(u'\n').toStdString();
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Venta) << avisos->mensajes.join(u'\n').toStdString();
  EXPECT_EQ(Controles(p).lblErrorCodigoCaptura->text(), QString());
}

TEST_F(PaginaVenta, TheMenusInicioLeavesManagerModeAndStartsASaleAndTheLogOutEmptiesThePage) {
  // "Inicio" and the log-out come with the shop's permissions.
  auto elegir = [this](const QString& texto) {
    QTreeWidget* arbol = Controles(ventana->Menu()).treViewMenu;
    const auto encontrados = arbol->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(encontrados.size(), 1) << texto.toStdString();
    arbol->setCurrentItem(encontrados.first());
  };
  ASSERT_FALSE(Controles(p).lblLeyendaEmpresa->text().isEmpty());
  Escanear(kCola);
  Controles(p).spdbtnModoGerente->click();
  ui::PanelClaveGerente* modal = ventana->Gerente().trectModoGerente;
  if (modal->ConUsuarios())
    Controles(modal).cbUsuario->setCurrentIndex(
        Controles(modal).cbUsuario->findText(QStringLiteral("gerente")));
  QTest::keyClicks(Controles(modal).edtClave, QStringLiteral("1234"));
  QTest::keyClick(Controles(modal).edtClave, Qt::Key_Return);
  ASSERT_TRUE(sesion.ModoGerenteActivo);

  elegir(QStringLiteral("Inicio"));
  EXPECT_EQ(ventana->PaginaActual(), ui::Pagina::Venta);
  EXPECT_FALSE(sesion.ModoGerenteActivo);
  EXPECT_FALSE(Controles(p).trectbtnModoGerente->isHidden());
  EXPECT_TRUE(Controles(p).trectbtnCerrarModoGerente->isHidden());
  EXPECT_FALSE(Controles(p).cbListaPrecios->isEnabled());
  EXPECT_EQ(Filas(), 0);
  EXPECT_EQ(Controles(p).edtClienteSeleccionado->text(), QStringLiteral("0001"));
  EXPECT_EQ(QApplication::focusWidget(), Controles(p).edtCodigoEscaner);

  Escanear(kCola);
  elegir(QStringLiteral("Cerrar Sesión"));
  EXPECT_EQ(ventana->PaginaActual(), ui::Pagina::Login);
  EXPECT_TRUE(Controles(p).edtClienteSeleccionado->text().isEmpty());
  EXPECT_TRUE(Controles(p).edtRazonSocialCliente->text().isEmpty());
  EXPECT_TRUE(Controles(p).lblLeyendaEmpresa->text().isEmpty());
  EXPECT_EQ(Controles(p).cbListaPrecios->currentIndex(), 0);
  EXPECT_TRUE(p->findChild<QWidget*>(QStringLiteral("trectbtnEliminarRegGridVentas"))->isHidden());
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << avisos->mensajes.join(u'\n').toStdString();
}

}  // namespace

namespace {

// Milk is stocked by the bale of 12 boxes (144 pieces) and sold by the box.
TEST_F(PaginaVenta, TheUnitPanelOffersTheBaseUnitAndItsConversionsAndFollowsTheRight) {
  Bd().Ejecutar(
      "INSERT INTO IdsConversionesUnidadesMedida (IdConversionUnidadMedida, IdEmpresa, IdUnidadMedida1, "
      "IdUnidadMedida2, FactorConversion, IdConversionTORVANE) VALUES (90, 1, 5, 1, 144, 0)");
  const auto buscarLeche = [this] {
    Controles(p).spdbtnManual->click();
    QTest::keyClicks(Controles(p).edtElementoABuscar, QStringLiteral("LECHE-1L"));
    QTest::keyClick(Controles(p).edtElementoABuscar, Qt::Key_Return);
  };
  buscarLeche();
  ASSERT_FALSE(Controles(p).layUnidadMedidaProducto->isHidden());
  QComboBox* unidades = Controles(p).cbUnidadProducto;
  QStringList textos, claves;
  for (int i = 0; i < unidades->count(); ++i) {
    textos << unidades->itemText(i);
    claves << unidades->itemData(i).toString();
  }
  EXPECT_EQ(textos, (QStringList{QStringLiteral("FARDO DE 12 CAJAS"), QStringLiteral("CAJA SUELTA"),
                                 QStringLiteral("PIEZA")}));
  EXPECT_EQ(claves, (QStringList{QStringLiteral("FARDO"), QStringLiteral("CAJA"), QStringLiteral("H87")}));
  EXPECT_EQ(unidades->currentIndex(), 1);
  EXPECT_TRUE(unidades->isEnabled());
  EXPECT_EQ(Controles(p).lblClaveUnidadProducto->text(), QStringLiteral("CAJA"));
  EXPECT_EQ(Controles(p).edtPrecioManual->text(), QStringLiteral("$24.00"));

  unidades->setCurrentIndex(2);
  emit unidades->activated(2);
  EXPECT_EQ(Controles(p).lblClaveUnidadProducto->text(), QStringLiteral("H87"));
  EXPECT_EQ(Controles(p).edtPrecioManual->text(), QStringLiteral("$2.00"));

  Controles(p).edtCantidadProducto->setFocus();
  QTest::keyClicks(Controles(p).edtCantidadProducto, QStringLiteral("1"));
  QTest::keyClick(Controles(p).edtCantidadProducto, Qt::Key_Return);
  ASSERT_EQ(Filas(), 1) << avisos->mensajes.join(u'\n').toStdString();
  EXPECT_TRUE(Celda(0, 2).endsWith(QStringLiteral("H87"))) << Celda(0, 2).toStdString();
  EXPECT_TRUE(Controles(p).layUnidadMedidaProducto->isHidden());

  // A cashier who captures in the sale unit cannot choose another.
  Bd().Preparar(
          "INSERT INTO IdsPermisosOperacion (IdUsuario, Nombre, TienePermiso) VALUES (:PId, :PNombre, 1)")
      .Enlazar("PId", sesion.CajaActual.IdUsuarioVendedor)
      .Enlazar("PNombre", QStringLiteral("Capturar productos con Unidad de Venta"))
      .Ejecutar();
  buscarLeche();
  ASSERT_FALSE(Controles(p).layUnidadMedidaProducto->isHidden());
  EXPECT_FALSE(unidades->isEnabled());
  EXPECT_EQ(unidades->currentText(), QStringLiteral("CAJA SUELTA"));
}

// The conversions lose their factor while milk is on the manual tab: a
// price shown for the unit before would be taken as one typed for the new
// unit or list, so there is none, and the cashier learns why.
TEST_F(PaginaVenta, AUnitWhoseFactorCannotBeReadLeavesTheManualTabWithoutAPrice) {
  Controles(p).spdbtnManual->click();
  QTest::keyClicks(Controles(p).edtElementoABuscar, QStringLiteral("LECHE-1L"));
  QTest::keyClick(Controles(p).edtElementoABuscar, Qt::Key_Return);
  ASSERT_EQ(Controles(p).edtPrecioManual->text(), QStringLiteral("$24.00"));
  pruebas::DejarSoloColumnas(Bd(), "IdsConversionesUnidadesMedida",
                             "IdConversionUnidadMedida, IdEmpresa, IdUnidadMedida1, IdUnidadMedida2, "
                             "IdConversionTORVANE");
  const struct {
    const char* caso;
    QComboBox* lista;
    int indice;
  } casos[] = {
      {"another unit", Controles(p).cbUnidadProducto, 0},
      {"another price list", Controles(p).cbListaPrecios, 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Controles(p).edtPrecioManual->setText(QStringLiteral("$24.00"));
    avisos->mensajes.clear();
    c.lista->setCurrentIndex(c.indice);
    emit c.lista->activated(c.indice);
    EXPECT_TRUE(Controles(p).edtPrecioManual->text().isEmpty())
        << Controles(p).edtPrecioManual->text().toStdString();
    EXPECT_EQ(avisos->mensajes,
              QStringList{QStringLiteral("No se pudo leer la conversión de unidades: Columna desconocida: "
                                         "FactorConversion")});
  }
}

// The legend takes the larger font for a name of up to 25 characters.
TEST_F(PaginaVentaSola, TheCompanyLegendsFontFollowsTheLengthOfTheName) {
  const struct {
    int caracteres;
    int pixeles;
  } casos[] = {{25, 22}, {26, 18}, {5, 22}};
  for (const auto& c : casos) {
    ResultadoInicioSesion inicio;
    inicio.Pantalla = PantallaInicial::Configuracion;
    inicio.LeyendaEmpresa = QString(c.caracteres, QLatin1Char('N'));
    ventana->IniciarTrabajo(inicio);
    EXPECT_EQ(Controles(p).lblLeyendaEmpresa->text(), inicio.LeyendaEmpresa);
    EXPECT_EQ(Controles(p).lblLeyendaEmpresa->font().pixelSize(), c.pixeles) << c.caracteres;
  }
}

// A message box or a dialog over the page closes and the window is active
// again: a focus left on a button (or nowhere) goes back to "Código", so the
// next scan rings up; a focus left in an edit of the page stays there.
TEST_F(PaginaVentaSola, AfterADialogTheFocusLeftOnNoEditGoesBackToTheScanner) {
  const struct {
    const char* caso;
    QWidget* antes;
    QWidget* despues;
  } casos[] = {
      {"a button", Controles(p).spdbtnNuevaVenta, Controles(p).edtCodigoEscaner},
      {"nowhere", nullptr, Controles(p).edtCodigoEscaner},
      {"the customer edit", Controles(p).edtClienteSeleccionado, Controles(p).edtClienteSeleccionado},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    if (caso.antes)
      caso.antes->setFocus();
    else if (QApplication::focusWidget())
      QApplication::focusWidget()->clearFocus();
    {
      QDialog caja(&v.ventana);
      caja.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&caja));
      caja.activateWindow();
      ASSERT_TRUE(Esperar([&] { return QGuiApplication::focusWindow() == caja.windowHandle(); }));
    }
    v.ventana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v.ventana));
    const auto nombreFoco = [] {
      return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none";
    };
    ASSERT_TRUE(Esperar([&] { return QApplication::focusWidget() == caso.despues; })) << nombreFoco();
    // The refocus is queued: a focus that was already right must still be
    // once the page is at rest.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), caso.despues) << nombreFoco();
  }
  const int antes = Filas();
  Controles(p).edtCodigoEscaner->setFocus();
  QTest::keyClicks(QApplication::focusWidget(), kCola);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Filas(), antes + 1);
}

// Each Alt+letter of the page presses one action: its buttons (the
// manager's reprint too) and their focus twins share a letter only when
// they are the same action.
TEST_F(PaginaVentaSola, EachAltLetterOfThePageBelongsToOneAction) {
  QMap<QString, QSet<QString>> acciones;
  for (const QAbstractButton* b : p->findChildren<QAbstractButton*>()) {
    const QKeySequence letra = QKeySequence::mnemonic(b->text());
    if (!letra.isEmpty()) acciones[letra.toString()].insert(QString(b->text()).remove(u'&'));
  }
  ASSERT_TRUE(acciones.contains(QStringLiteral("Alt+R")));
  for (auto a = acciones.cbegin(); a != acciones.cend(); ++a)
    EXPECT_EQ(a.value().size(), 1)
        << a.key().toStdString() << ": "
        << QStringList(a.value().cbegin(), a.value().cend()).join(u',').toStdString();
}

// A long product name reads whole in the ticket: its cell wraps it over as
// many lines as it needs.
TEST_F(PaginaVentaSola, ALongProductNameReadsWholeInTheTicket) {
  Bd().Ejecutar(
      "UPDATE IdsArticulos SET Descripcion = 'Concha de vainilla rellena de nata con chispas de chocolate "
      "amargo y azúcar glas, pieza individual de 120 gramos' WHERE Codigo = 'PAN-CONCHA'");
  v.ventana.resize(1366, 768);
  Escanear(QStringLiteral("PAN-CONCHA"));
  Escanear(kCola);
  ASSERT_EQ(Filas(), 2);
  QCoreApplication::processEvents();
  QTableView* rejilla = Controles(p).strgrdDatosVenta;
  // The name (column 1) wraps; the code beside it keeps one whole line.
  for (int fila = 0; fila < Filas(); ++fila)
    for (const int columna : {0, 1}) {
      const QModelIndex celda = rejilla->model()->index(fila, columna);
      const QRect lugar = rejilla->visualRect(celda).adjusted(3, 0, -3, 0);
      const QString texto = celda.data().toString();
      const QRect necesita =
          rejilla->fontMetrics().boundingRect(lugar, columna == 1 ? Qt::TextWordWrap : 0, texto);
      EXPECT_LE(necesita.height(), lugar.height()) << texto.toStdString();
      EXPECT_LE(necesita.width(), lugar.width()) << texto.toStdString();
    }
}

}  // namespace

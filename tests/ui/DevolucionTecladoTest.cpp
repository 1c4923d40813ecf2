// The returns screen by keys alone, in the real window logged in to the fake
// back office: a sold soap is found through the sales lookup, added and
// confirmed; scans follow one another in "Código"; every dialog of the
// screen keeps the keys while it is open and closes on Escape; the returns
// cut and the returns history go by their letters.

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QThread>
#include <QTreeWidget>
#include <functional>
#include <optional>
#include <set>

#include "Contraste.h"
#include "PaginaDevolucionPrueba.h"
#include "core/Logs.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/ModoGerente.h"
#include "returns/ui/ModeloRenglonesDevolucion.h"

using namespace zarvo;

namespace {

const QDateTime kAhora = pruebas::kAhoraDevolucion;

class DevolucionTeclado : public pruebas::PaginaDevolucionPrueba {
 protected:
  // Two soaps sold on the sale page, sent as an upload leaves them, finished
  // at kAhora: the sale the sales lookup lists for today.
  void VenderJabones() {
    Escanear(QStringLiteral("2*7501026005947"));
    ASSERT_EQ(Filas(), 1) << Mensajes().toStdString();
    PagarEnEfectivo();
    bd::Sentencia ultima = Bd().Preparar("SELECT MAX(ID) AS v FROM IdsPedidos");
    ASSERT_TRUE(ultima.Siguiente());
    venta = ultima.Texto("v").toInt();
    ASSERT_GT(venta, 0);
    Bd().Preparar(
            "UPDATE IdsPedidos SET Enviado = 1, Numero = 9101, Fecha = :PFecha, FechaTermino = :PTermino "
            "WHERE ID = :PID")
        .Enlazar("PFecha", kAhora.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
        .Enlazar("PTermino", kAhora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")))
        .Enlazar("PID", venta)
        .Ejecutar();
    Bd().Preparar("UPDATE IdsPedidosDetalle SET IDPEdidoDetalle = 9201, EnviadoWeb = 1 WHERE IDPEd = :PID")
        .Enlazar("PID", venta)
        .Ejecutar();
    backoffice.Vendido(9201, 2);
  }

  // Keys go to the window, as a keyboard's do: through the shortcuts to
  // whatever holds the focus.
  // A millisecond between keys, as a hand takes: a release and a press of
  // one key at the same moment are a held key's repeat.
  void Tecla(int tecla, Qt::KeyboardModifiers teclas = Qt::NoModifier) {
    ASSERT_NE(QApplication::focusWidget(), nullptr) << "no control takes the keys";
    QThread::msleep(1);
    QTest::keyClick(ventana->windowHandle(), Qt::Key(tecla), teclas);
  }
  void Escribir(const QString& texto) {
    ASSERT_NE(QApplication::focusWidget(), nullptr) << "no control takes the keys";
    for (const QChar c : texto) {
      QThread::msleep(1);
      QTest::keyClick(ventana->windowHandle(), c.toLatin1());
    }
  }
  // Tab until the focus reaches `destino`, within the ring's length.
  void TabHasta(const QWidget* destino) {
    for (int i = 0; i < 30 && QApplication::focusWidget() != destino; ++i) Tecla(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), destino) << destino->objectName().toStdString();
  }

  // Alt+M, then the fixture shop's manager and key, Enter.
  void ModoGerentePorTeclas() {
    Tecla(Qt::Key_M, Qt::AltModifier);
    ui::PanelClaveGerente* modal = ventana->Gerente().recfondoModoGerente;
    ASSERT_TRUE(pruebas::Esperar([modal] { return modal->isVisible(); }));
    QComboBox* usuarios = Controles(modal).cbUsuario;
    usuarios->setCurrentIndex(usuarios->findText(QStringLiteral("gerente")));
    Controles(modal).edtClave->setFocus();
    Escribir(QStringLiteral("1234"));
    Tecla(Qt::Key_Return);
    ASSERT_TRUE(sesion.ModoGerenteActivo) << Controles(modal).lblError->text().toStdString();
  }

  int venta = 0;
};

TEST_F(DevolucionTeclado, AReturnIsFoundAddedAndConfirmedByKeysAlone) {
  VenderJabones();
  AbrirDesdeMenu();
  ASSERT_EQ(QApplication::focusWidget(), ctl->edtVentaDevolucion);

  // Enter in the empty "Folio Venta" opens the lookup, empty as it opens;
  // Enter in a date lists today's sale and puts the keys on it.
  Tecla(Qt::Key_Return);
  pruebas::ControlesVentasDevolucion& ventas = ctl->ventas;
  ASSERT_TRUE(ventas.panel->isVisible());
  EXPECT_EQ(ventas.strgrdFiltrosVentasBusqueda->rowCount(), 0);
  TabHasta(ventas.deFechaInicialVentas);
  Tecla(Qt::Key_Return);
  ASSERT_EQ(ventas.strgrdFiltrosVentasBusqueda->rowCount(), 1) << Mensajes().toStdString();
  ASSERT_EQ(QApplication::focusWidget(), ventas.strgrdFiltrosVentasBusqueda);
  Tecla(Qt::Key_Return);
  EXPECT_FALSE(ventas.panel->isVisible());
  ASSERT_EQ(d->Estado().IdVentaDevolucion, venta) << Mensajes().toStdString();

  // "Manual": the keys wait in the product; the sale's lines by their
  // button, the first line taken with Enter.
  ASSERT_EQ(QApplication::focusWidget(), ctl->edtDescProductoDevolucion);
  TabHasta(ctl->spdbtnBusquedaArticulosDeVenta);
  Tecla(Qt::Key_Return);
  ASSERT_TRUE(ctl->detalleVenta.panel->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), ctl->detalleVenta.strgrdArticulosDeVenta);
  Tecla(Qt::Key_Return);
  EXPECT_FALSE(ctl->detalleVenta.panel->isVisible());
  EXPECT_EQ(ctl->edtDescProductoDevolucion->text(),
            ctl->detalleVenta.strgrdArticulosDeVenta->item(0, 0)->text());
  EXPECT_EQ(ctl->edtCantidadProductoDevoluciones->text(), QStringLiteral("2"));

  // One soap back: Alt+A adds it, Alt+O confirms the return.
  TabHasta(ctl->edtCantidadProductoDevoluciones);
  Escribir(QStringLiteral("1"));
  avisos->mensajes.clear();
  // A button's letter clicks it a moment later, as a click shows.
  Tecla(Qt::Key_A, Qt::AltModifier);
  ASSERT_TRUE(pruebas::EsperarValor([this] { return d->Modelo().rowCount(); }, 1))
      << Mensajes().toStdString();
  Esperar();
  Tecla(Qt::Key_O, Qt::AltModifier);
  ASSERT_TRUE(pruebas::Esperar([this] { return !avisos->mensajes.isEmpty(); }));
  Esperar();
  EXPECT_EQ(Mensajes(), QStringLiteral("Se ha confirmado la devolución"));
  EXPECT_EQ(d->Modelo().rowCount(), 0);
  EXPECT_EQ(QApplication::focusWidget(), ctl->edtVentaDevolucion);
}

TEST_F(DevolucionTeclado, EachScanInCodigoLeavesTheKeysInTheCodeField) {
  VenderJabones();
  AbrirDesdeMenu();
  Escribir(QStringLiteral("9101"));
  Tecla(Qt::Key_Return);
  ASSERT_EQ(d->Estado().IdVentaDevolucion, venta) << Mensajes().toStdString();
  avisos->mensajes.clear();
  TabHasta(ctl->Rectangle32);
  Tecla(Qt::Key_Return);
  for (int escaneo = 1; escaneo <= 2; ++escaneo) {
    SCOPED_TRACE(escaneo);
    ASSERT_EQ(QApplication::focusWidget(), ctl->edtCodigoProductoDevolucion);
    Escribir(QStringLiteral("7501026005947*1"));
    Tecla(Qt::Key_Return);
    Esperar();
    ASSERT_EQ(d->Modelo().rowCount(), escaneo) << Mensajes().toStdString();
  }
  EXPECT_EQ(QApplication::focusWidget(), ctl->edtCodigoProductoDevolucion);
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << Mensajes().toStdString();
}

// Every dialog of the screen: Tab goes round its own controls only (its
// buttons among them), the page behind takes nothing, and Escape closes it
// with the keys back on the page.
TEST_F(DevolucionTeclado, EveryDialogKeepsTheKeysAndClosesOnEscape) {
  VenderJabones();
  AbrirDesdeMenu();
  Escribir(QStringLiteral("9101"));
  Tecla(Qt::Key_Return);
  ASSERT_EQ(d->Estado().IdVentaDevolucion, venta) << Mensajes().toStdString();
  const struct {
    const char* nombre;
    std::function<void()> abrir;
    QWidget* panel;
    std::vector<QWidget*> botones;
  } dialogos[] = {
      {"sales lookup",
       [this] {
         ctl->edtVentaDevolucion->clear();
         d->btnBuscarVentaDevolucionClick();
       },
       ctl->ventas.panel,
       {ctl->ventas.btnConsultarVentasFiltros, ctl->ventas.btnAceptarRegistroVenta,
        ctl->ventas.btnCancelarBusquedaVentas}},
      {"product search",
       [this] { d->spdbtnBuscarArticulosDevolucionClick(); },
       ctl->productos.panel,
       {ctl->productos.btnConsultarProductoDevolucion, ctl->productos.btnAceptarProductosDevoluciones,
        ctl->productos.btnCancelarModalProductosDevolucion}},
      {"sale lines",
       [this] { d->spdbtnBusquedaArticulosDeVentaClick(); },
       ctl->detalleVenta.panel,
       {ctl->detalleVenta.btnAceptarProductoDevProductosVenta,
        ctl->detalleVenta.spdbtnCancelarProductosDeVenta}},
      {"stored returns",
       [this] { d->spdbtnMuestraDevolucionesCargarClick(); },
       ctl->consulta.panel,
       {ctl->consulta.consultar, ctl->consulta.aceptar, ctl->consulta.cancelar}},
      {"returns cuts",
       [this] { d->spdbtnMuestraModalReimprimirCorteCajaDevClick(); },
       ctl->cortes.panel,
       {ctl->cortes.consultar, ctl->cortes.aceptar, ctl->cortes.cancelar}},
  };
  for (const auto& c : dialogos) {
    SCOPED_TRACE(c.nombre);
    ctl->edtVentaDevolucion->setFocus();
    c.abrir();
    ASSERT_TRUE(c.panel->isVisible()) << Mensajes().toStdString();
    EXPECT_FALSE(d->isEnabled());
    std::set<QWidget*> visitados;
    for (int i = 0; i < 12; ++i) {
      QWidget* foco = QApplication::focusWidget();
      ASSERT_TRUE(foco && c.panel->isAncestorOf(foco))
          << i << " " << (foco ? foco->objectName().toStdString() : "");
      visitados.insert(foco);
      Tecla(Qt::Key_Tab);
    }
    for (QWidget* boton : c.botones) EXPECT_TRUE(visitados.count(boton)) << boton->objectName().toStdString();
    // An Alt+letter of the page does nothing behind the dialog.
    QSignalSpy agregar(ctl->spdbtnAgregarProductoDevolucion, &QPushButton::clicked);
    Tecla(Qt::Key_A, Qt::AltModifier);
    EXPECT_FALSE(agregar.wait(300));
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(c.panel->isVisible());
    EXPECT_TRUE(d->isEnabled());
    ASSERT_TRUE(pruebas::Esperar([this] { return d->isAncestorOf(QApplication::focusWidget()); }));
  }
  EXPECT_EQ(d->Modelo().rowCount(), 0);
}

// The lookup's date captions read at 4.5:1 on what they are drawn on.
TEST_F(DevolucionTeclado, TheSalesLookupDatesReadAtFourAndAHalf) {
  ventana->resize(1366, 768);
  AbrirDesdeMenu();
  Tecla(Qt::Key_Return);
  ASSERT_TRUE(ctl->ventas.panel->isVisible());
  QCoreApplication::processEvents();
  const QImage imagen = ventana->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int medidas = 0;
  for (QLabel* etiqueta : ctl->ventas.panel->findChildren<QLabel*>()) {
    if (!etiqueta->text().startsWith(QStringLiteral("Fecha"))) continue;
    SCOPED_TRACE(etiqueta->text().toStdString());
    // The ground is what most of the caption's rows show across its panel.
    const QWidget* panel = etiqueta->parentWidget();
    const QRect donde(etiqueta->mapTo(ventana.get(), QPoint(0, 0)), etiqueta->size());
    const QRect fila(panel->mapTo(ventana.get(), QPoint(0, 0)).x(), donde.top(), panel->width(),
                     donde.height());
    EXPECT_GE(pruebas::PeorContrasteTexto(imagen, fila, donde), 4.5);
    ++medidas;
  }
  EXPECT_EQ(medidas, 2);
}

// The ticket's folio typed for the sale's number finds nothing: the cashier
// is told so, where the number is read, and the keys stay in "Folio Venta"
// with the text selected, so the right number replaces it.
TEST_F(DevolucionTeclado, ANumberThatFindsNoSaleIsSaidAndTheKeysStayInFolioVenta) {
  VenderJabones();
  AbrirDesdeMenu();
  Escribir(QStringLiteral("2"));
  Tecla(Qt::Key_Return);
  EXPECT_TRUE(
      Mensajes().startsWith(QStringLiteral("No se encontró una venta pagada y enviada con el número 2.")))
      << Mensajes().toStdString();
  EXPECT_TRUE(Mensajes().contains(QStringLiteral("\"IdWeb\"")));
  EXPECT_FALSE(ctl->ventas.panel->isVisible());
  EXPECT_EQ(d->Estado().IdVentaDevolucion, 0);
  ASSERT_EQ(QApplication::focusWidget(), ctl->edtVentaDevolucion);
  EXPECT_EQ(ctl->edtVentaDevolucion->selectedText(), QStringLiteral("2"));

  avisos->mensajes.clear();
  Escribir(QStringLiteral("9101"));
  Tecla(Qt::Key_Return);
  EXPECT_EQ(Mensajes(), QStringLiteral("Venta recuperada"));
  EXPECT_EQ(d->Estado().IdVentaDevolucion, venta);
}

// Manager mode on the returns page by its letters: Alt+M asks for the key,
// Alt+C takes the returns cut, Tab and Enter reach the recorded cuts, whose
// dates list them on Enter, and Alt+G closes the mode.
TEST_F(DevolucionTeclado, TheReturnsCutAndItsRecordedCutsGoByKeys) {
  AbrirDesdeMenu();
  ASSERT_NO_FATAL_FAILURE(ModoGerentePorTeclas());
  ASSERT_TRUE(ctl->recConfirmarCorteDevolucion->isVisible());

  Tecla(Qt::Key_C, Qt::AltModifier);
  ASSERT_TRUE(pruebas::Esperar([this] {
    return carpeta.Leer(QLatin1String(kLogOperaciones))
        .contains(QStringLiteral("-Se confirmo el corte devolución en pantalla devoluciones"));
  })) << Mensajes().toStdString();
  Esperar();
  EXPECT_FALSE(avisos->mensajes.isEmpty());

  TabHasta(ctl->spdbtnMuestraModalReimprimirCorteCajaDev);
  Tecla(Qt::Key_Return);
  ASSERT_TRUE(ctl->cortes.panel->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), ctl->cortes.desde);
  Tecla(Qt::Key_Return);
  Esperar();
  EXPECT_TRUE(carpeta.Leer(QLatin1String(kLogOperaciones))
                  .contains(QStringLiteral("-Se consultaron cortes caja dev. en pantalla devoluciones")));
  Tecla(Qt::Key_Escape);
  EXPECT_FALSE(ctl->cortes.panel->isVisible());

  ASSERT_TRUE(pruebas::Esperar([this] { return d->isAncestorOf(QApplication::focusWidget()); }));
  Tecla(Qt::Key_G, Qt::AltModifier);
  EXPECT_TRUE(pruebas::Esperar([this] { return !sesion.ModoGerenteActivo; }));
  EXPECT_TRUE(ctl->lytOperacionesEspeciales->isHidden());
  EXPECT_FALSE(ctl->recModoGerenteDevolucion->isHidden());
}

// The returns history by keys: the keys wait in the first date, Enter lists
// the returns and puts the keys on the first, and manager mode's Alt+T
// reprints the one the keys stand on.
TEST_F(DevolucionTeclado, TheReturnsHistoryGoesByKeys) {
  Bd().Ejecutar(
      "UPDATE IdsConfiguracion SET ImpresoraTicket = '#PDF', Fuente = 'DejaVu Sans Mono', Puntos = 9");
  auto* h = ventana->findChild<ui::tbHistorialDevoluciones*>(QStringLiteral("tbHistorialDevoluciones"));
  ASSERT_NE(h, nullptr);
  const pruebas::ControlesHistorialDevoluciones hc(h);
  const auto esperar = [this, h] {
    ASSERT_TRUE(
        QTest::qWaitFor([this, h] { return !h->Ocupada() && ventana->trabajos().EnCurso() == 0; }, 60000));
  };
  ASSERT_NO_FATAL_FAILURE(ElegirEntrada(QStringLiteral("Historial de Devoluciones")));
  esperar();
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::HistorialDevoluciones) << Mensajes().toStdString();
  ASSERT_EQ(QApplication::focusWidget(), hc.deFechaInicialDevoluciones);

  // The shop's finished returns were made on 27 February and 1 March 2026.
  hc.deFechaInicialDevoluciones->setDate(QDate(2026, 2, 27));
  hc.deFechaFinalDevoluciones->setDate(QDate(2026, 3, 1));
  Tecla(Qt::Key_Return);
  esperar();
  ASSERT_EQ(hc.strgrdHistorialDevoluciones->rowCount(), 2) << Mensajes().toStdString();
  EXPECT_EQ(QApplication::focusWidget(), hc.strgrdHistorialDevoluciones);

  ASSERT_NO_FATAL_FAILURE(ModoGerentePorTeclas());
  ASSERT_TRUE(hc.recReimprimirTicketHistDev->isVisible());
  hc.strgrdHistorialDevoluciones->setFocus();

  avisos->mensajes.clear();
  Tecla(Qt::Key_T, Qt::AltModifier);
  ASSERT_TRUE(pruebas::Esperar([this] {
    return QDir(carpeta.Ruta() + QStringLiteral("/Tickets")).entryList({QStringLiteral("*.pdf")}).size() == 1;
  })) << Mensajes().toStdString();
  esperar();
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << Mensajes().toStdString();
  // The keys are back on the rows after the reprint's wait.
  EXPECT_EQ(QApplication::focusWidget(), hc.strgrdHistorialDevoluciones);
  Tecla(Qt::Key_G, Qt::AltModifier);
  EXPECT_TRUE(pruebas::Esperar([this] { return !sesion.ModoGerenteActivo; }));
}

// "Buscar" with a text that is no sale number: the cashier reads what went
// wrong without the class name; the log keeps it.
TEST_F(DevolucionTeclado, ARefusedLookupReadsWithoutTheClassName) {
  AbrirDesdeMenu();
  Escribir(QStringLiteral("abc"));
  Tecla(Qt::Key_Return);
  EXPECT_EQ(Mensajes(),
            QStringLiteral("Error al buscar la venta : El número de venta debe ser un número entero"));
  EXPECT_TRUE(
      carpeta.Leer(QLatin1String(kLogExcepciones))
          .contains(QStringLiteral(
              "-ErrorDevolucion Error al buscar la venta : El número de venta debe ser un número entero")));
}

}  // namespace

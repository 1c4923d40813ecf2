// Sales reaching the fake back office through the real window: the upload
// right after a payment, "&Sincronizar Ventas" on the sale screen and the
// history, the pending-sales prompt, and a run refused while another holds
// the synchronisation.

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTimer>
#include <atomic>
#include <functional>
#include <future>
#include <ostream>

#include "ControlesHistorialVentas.h"
#include "ControlesVenta.h"
#include "VentaPrueba.h"
#include "core/Logs.h"
#include "core/modules/LNControl.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/PanelEnvioVentas.h"
#include "core/ui/PanelesLogin.h"
#include "payment/AlmacenCobroBD.h"
#include "payment/Cobro.h"
#include "payment/ui/PantallaHistorialVentas.h"
#include "payment/ui/trectCatalogoDinamico.h"
#include "sale/FlujoVenta.h"
#include "sale/ui/ControladorPago.h"
#include "sale/ui/EnvioVentasPantalla.h"
#include "support/Espera.h"
#include "support/EsperaPasada.h"
#include "support/TiendaPermisos.h"
#include "sync/BloqueoSincronizacion.h"
#include "sync/CorridaEnvioVentas.h"
#include "sync/EnvioInmediato.h"

using namespace zarvo;

namespace {

const QString kConErrores = QStringLiteral("Sincronización terminada con errores"),
              kPorLeer = QStringLiteral("\nSe revisará con el servidor en la siguiente sincronización: ");

class EnvioVentasVentana : public pruebas::VentaPrueba {
 protected:
  ui::EnvioVentasPantalla& Envio() { return *p->findChild<ui::EnvioVentasPantalla*>(); }
  QWidget* Paginas() const { return ventana->findChild<QWidget*>(QStringLiteral("TabControl1")); }
  pruebas::ControlesEnvioImpresion Aviso() const { return pruebas::ControlesEnvioImpresion(ventana.get()); }
  ui::PantallaHistorialVentas& Historial() {
    return *ventana->findChild<ui::PantallaHistorialVentas*>(QStringLiteral("tbitemBusquedaArticulos"));
  }

  void EnvioAutomatico(bool activo) {
    Bd().Preparar("UPDATE IdsConfiguracion SET SincVentaAuto = :PValor WHERE Usuario = :PUsuario")
        .Enlazar("PValor", activo ? 1 : 0)
        .Enlazar("PUsuario", QStringLiteral("cajero1"))
        .Ejecutar();
  }

  // Rings up a cash sale of 250.50 and accepts it paid with 300; returns
  // its folio without waiting for the payment's answer.
  QString Cobrar() {
    Escanear(QStringLiteral("5*PAN-CONCHA"));
    Escanear(QStringLiteral("35*7501000111109"));
    EXPECT_EQ(Filas(), 2) << avisos->mensajes.join(u'\n').toStdString();
    const QString folio = Controles(p).lblFolioVenta->text();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    EXPECT_TRUE(p->Pago().Panel().isVisible());
    PagarEnEfectivo(QStringLiteral("300"));
    return folio;
  }

  // Cash typed into the open payment panel and its "&Aceptar", without
  // waiting for the worker's answer.
  void PagarEnEfectivo(const QString& importe) {
    ui::trectCatalogoDinamico& panel = p->Pago().Panel();
    Controles(&panel).cmbTipoPagoEjecutaVenta->setCurrentIndex(int(TipoPagoVenta::Contado));
    auto* efectivo = panel.findChild<QLineEdit*>(QStringLiteral("edtCat0MXN"));
    ASSERT_NE(efectivo, nullptr);
    efectivo->setFocus();
    QTest::keyClicks(efectivo, importe);
    Controles(&panel).spdbtnEejcutaVentaCatalogoDinamico->click();
  }

  // The same, waiting for the payment and every job it started; returns the
  // sale's local id.
  int VenderYPagar() {
    QSignalSpy fin(&p->Pago(), &ui::ControladorPago::CobroTerminado);
    const QString folio = Cobrar();
    EXPECT_TRUE(fin.count() > 0 || fin.wait(60000));
    ventana->trabajos().Esperar();
    return IdDe(folio);
  }

  int IdDe(const QString& folio) {
    bd::Sentencia s = Bd().Preparar("SELECT ID FROM IdsPedidos WHERE FolioVenta = :PFolio");
    s.Enlazar("PFolio", folio);
    return s.Siguiente() ? s.Entero("ID") : 0;
  }

  int Tickets() const {
    return static_cast<int>(QDir(carpeta.Ruta() + QStringLiteral("/Tickets")).entryList(QDir::Files).size());
  }

  // The payment panel and the busy overlay gone, a new empty sale whose
  // scanner edit takes codes.
  bool ListaParaVender() const {
    return !p->Pago().Panel().isVisible() && !ventana->Progreso().isVisible() && Filas() == 0 &&
           Controles(p).edtCodigoEscaner->isEnabled();
  }

  int Enviado(int idVenta) {
    bd::Sentencia s = Bd().Preparar("SELECT Enviado FROM IdsPedidos WHERE ID = :PId");
    s.Enlazar("PId", idVenta);
    return s.Siguiente() ? s.Entero("Enviado") : -1;
  }

  QStringList FoliosRecibidos() const {
    QStringList folios;
    for (const auto& v : backoffice.VentasRecibidas()) folios << v.encabezado.value(QStringLiteral("Folio"));
    return folios;
  }
  QString NumeroOrden(int idVenta) {
    bd::Sentencia s = Bd().Preparar("SELECT NumeroOrden FROM IdsPedidos WHERE ID = :PId");
    s.Enlazar("PId", idVenta);
    return s.Siguiente() ? s.Texto("NumeroOrden") : QString();
  }
  QString Folio(int idVenta) {
    bd::Sentencia s = Bd().Preparar("SELECT FolioVenta FROM IdsPedidos WHERE ID = :PId");
    s.Enlazar("PId", idVenta);
    return s.Siguiente() ? s.Texto("FolioVenta") : QString();
  }

  // Clicks a run's button and waits for the run to end.
  bool Correr(QPushButton* boton, ui::PanelEnvioVentas& corrida) {
    QSignalSpy fin(&corrida, &ui::PanelEnvioVentas::Terminada);
    boton->click();
    const bool termino = fin.count() > 0 || fin.wait(60000);
    ventana->trabajos().Esperar();
    return termino;
  }

  void SinRepetidos() {
    EXPECT_EQ(backoffice.Duplicados(), QStringList());
    EXPECT_EQ(backoffice.AnomaliasVentas(), QStringList());
  }

  int Llamadas(const QString& operacion) const {
    int n = 0;
    for (const auto& peticion : backoffice.Peticiones()) n += peticion.operacion == operacion;
    return n;
  }
  // Every later call of `operacion` answered in `modo`, or only the `llamada`-th.
  // The manager cancels the sale from the history: refused while its
  // header's answer is unknown, and nothing is written.
  void CancelacionRehusada(int id) {
    sesion.ModoGerenteActivo = true;
    Historial().btnConsultarHisorialVentasClick();
    ui::PantallaHistorialVentas& historial = Historial();
    QAbstractItemModel* grid = Controles(&historial).strgrdDetalleVentaHistorial->model();
    int fila = -1;
    for (int i = 0; i < grid->rowCount(); ++i)
      if (grid->data(grid->index(i, 6)).toInt() == id) fila = i;
    ASSERT_GE(fila, 0);
    Controles(&historial).strgrdDetalleVentaHistorial->selectRow(fila);
    avisos->mensajes.clear();
    historial.spdbtnCancelarPedidoClick();
    EXPECT_EQ(avisos->mensajes, QStringList{kCancelacionEncabezadoEnDuda});
    EXPECT_EQ(avisos->preguntas, QStringList());
    bd::Sentencia s = Bd().Preparar("SELECT COUNT(*) AS N FROM idsPedidosCancelados");
    ASSERT_TRUE(s.Siguiente());
    EXPECT_EQ(s.Entero("N"), 0);
    sesion.ModoGerenteActivo = false;
  }

  // The wait after every lost answer is over.
  void PasaLaEspera() {
    Bd().Ejecutar(
        "UPDATE IdsPedidos SET RespuestaPerdidaDesde = strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-1 day') "
        "WHERE RespuestaPerdidaDesde IS NOT NULL");
    pruebas::AnotarEsperaPasada(Bd());
  }

  void Programar(const QString& operacion, pruebas::BackofficeFalso::Guion::Modo modo, int llamada = 0) {
    pruebas::BackofficeFalso::Guion guion;
    guion.modo = modo;
    guion.llamada = llamada;
    backoffice.Programar(operacion, guion);
  }

  // The three roads a sale goes up by; the upload after the payment needs no click.
  enum class Camino { Inmediato, PantallaVenta, Historial };
  QPushButton* BotonDe(Camino camino) {
    return camino == Camino::Historial ? Controles(&Historial()).spdbtnSincronizarVentas
                                       : Controles(p).spdbtnSincronizarVentasPantallaVentas;
  }
  ui::PanelEnvioVentas& CorridaDe(Camino camino) {
    return camino == Camino::Historial ? Historial().Envio() : Envio().Corrida();
  }

  // The sale as a run's end message names it while the back office is read
  // (`pieza` may hold %1, its first line's product).
  QString NombreEnLectura(int idVenta, const QString& pieza) {
    bd::Sentencia s = Bd().Preparar(
        "SELECT p.NumeroOrden, (SELECT d.IdProducto FROM IdsPedidosDetalle d WHERE d.IDPEd = p.ID ORDER BY "
        "d.ID LIMIT 1) AS Producto FROM IdsPedidos p WHERE p.ID = :PId");
    s.Enlazar("PId", idVenta);
    if (!s.Siguiente()) return {};
    return QStringLiteral("venta %1 (sin saber si llegó: %2)")
        .arg(s.Texto("NumeroOrden"), pieza.contains(u'%') ? pieza.arg(s.Entero("Producto")) : pieza);
  }

  // The sale paid by VenderYPagar reached the back office once, with its two
  // lines and its payment, and the terminal holds nothing of it to send.
  void EnteraUnaVez(int idVenta) {
    EXPECT_FALSE(VentaEsperaEnvio(Bd(), idVenta));
    int recibida = 0;
    for (const auto& v : backoffice.VentasRecibidas())
      if (v.encabezado.value(QStringLiteral("Folio")) == Folio(idVenta)) {
        ++recibida;
        EXPECT_EQ(v.lineas.size(), 2);
        EXPECT_EQ(v.pagos.size(), 1);
      }
    EXPECT_EQ(recibida, 1);
    SinRepetidos();
  }

  // The warehouse key, with no manager user to choose; typed into the key
  // modal the window shows, true once the pending list is open.
  void ClaveDeAlmacen() {
    Bd().Ejecutar("DELETE FROM IdsUsuariosGerente");
    Bd().Preparar("UPDATE IdsAlmacenes SET ClaveGerente = :PClave")
        .Enlazar("PClave", pruebas::kDigestoClave)
        .Ejecutar();
  }
  bool ClaveGerentePorConfirmar() {
    if (!ventana->Gerente().recfondoModoGerente->isVisible()) return false;
    QTest::keyClicks(ventana->findChild<QLineEdit*>(QStringLiteral("edtClaveGerenteDevolucion")),
                     QStringLiteral("clave"));
    ventana->findChild<QPushButton*>(QStringLiteral("btnAceptarClaveGerenteDev"))->click();
    return pruebas::Esperar([this] { return PanelPorConfirmar()->isVisible(); });
  }
  QWidget* PanelPorConfirmar() const {
    return ventana->findChild<QWidget*>(QStringLiteral("recFondoPorConfirmar"));
  }

  // A history run whose end message names a piece the pending list holds
  // (`nombrado` is in that message) offers to settle it at once: yes asks
  // for the manager key.
  void OfreceElPanel(const QString& nombrado) {
    for (const bool revisar : {false, true}) {
      SCOPED_TRACE(revisar);
      avisos->mensajes.clear();
      avisos->preguntas.clear();
      avisos->ResponderPregunta(revisar);
      ASSERT_TRUE(Correr(Controles(&Historial()).spdbtnSincronizarVentas, Historial().Envio()));
      EXPECT_TRUE(avisos->mensajes.value(0).contains(nombrado)) << avisos->mensajes.join(u'\n').toStdString();
      EXPECT_EQ(avisos->preguntas,
                QStringList{QStringLiteral("¿Revisar ahora los pendientes por confirmar?")});
      EXPECT_EQ(ventana->Gerente().recfondoModoGerente->isVisible(), revisar);
    }
    Controles(ventana->Gerente().recfondoModoGerente).btnCancelar->click();
  }
};

TEST_F(EnvioVentasVentana, ASalePaidWithAutomaticSendingReachesTheBackOfficeAtOnce) {
  EnvioAutomatico(true);
  const int id = VenderYPagar();
  ASSERT_GT(id, 0);
  EXPECT_EQ(FoliosRecibidos(), QStringList{Folio(id)});
  EXPECT_EQ(Enviado(id), 1);
  SinRepetidos();
  // Nothing else waits: no prompt.
  EXPECT_FALSE(Aviso().recVentasPendientes->isVisible());
}

// The sale is stored and printed: the cashier gets the screen back at once
// while the slow back office takes the sale on a job of its own, which then
// downloads the period's sales and asks only while another sale waits.
TEST_F(EnvioVentasVentana, TheCashierSellsOnWhileTheSaleGoesUpOnAJobOfItsOwn) {
  EnvioAutomatico(false);
  const int esperando = VenderYPagar();
  ASSERT_GT(esperando, 0);
  EnvioAutomatico(true);
  pruebas::BackofficeFalso::Guion lento;
  lento.demoraMs = 3000;
  ui::EnvioVentasPantalla& e = Envio();
  const struct {
    const char* caso;
    bool aviso;  // the earlier sale still waits
  } casos[] = {{"an earlier sale waits", true}, {"nothing else waits", false}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    backoffice.Limpiar();
    backoffice.Programar(QStringLiteral("AgregarPedidoIntegrado2"), lento);
    const int tickets = Tickets();
    const QString folio = Cobrar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Tickets() > tickets; }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ListaParaVender(); }, 1000));
    // The upload still runs, under the run hold: the window does not close.
    EXPECT_GT(ventana->trabajos().EnCurso(), 0);
    EXPECT_TRUE(sesion.SincronizacionEnCurso);
    EXPECT_FALSE(ventana->close());
    EXPECT_TRUE(ventana->isVisible());
    if (!caso.aviso) {
      // The next sale starts while the back office still holds the answer.
      Escanear(QStringLiteral("5*PAN-CONCHA"));
      EXPECT_EQ(Filas(), 1);
    }
    ventana->trabajos().Esperar();
    EXPECT_FALSE(sesion.SincronizacionEnCurso);

    const int id = IdDe(folio);
    ASSERT_GT(id, 0);
    EXPECT_EQ(FoliosRecibidos().count(Folio(id)), 1);
    EXPECT_EQ(Enviado(id), 1);
    SinRepetidos();
    // The period's sales came down after the sale went up.
    QStringList operaciones;
    for (const auto& peticion : backoffice.Peticiones()) operaciones << peticion.operacion;
    EXPECT_GT(operaciones.lastIndexOf(QStringLiteral("ObtenerPedidosPorFechas")),
              operaciones.lastIndexOf(QStringLiteral("AgregarPedidoIntegrado2")))
        << operaciones.join(u',').toStdString();
    EXPECT_EQ(Aviso().recVentasPendientes->isVisible(), caso.aviso);
    if (caso.aviso) {
      backoffice.Programar(QStringLiteral("AgregarPedidoIntegrado2"), {});
      ASSERT_TRUE(Correr(Aviso().spdbtnAceptarModalVentasPendientes, e.Corrida()));
      EXPECT_EQ(Enviado(esperando), 1);
    }
  }
}

TEST_F(EnvioVentasVentana, WithoutAutomaticSendingOnlyTheSaleScreensButtonSendsTheSale) {
  EnvioAutomatico(false);
  const int id = VenderYPagar();
  ASSERT_GT(id, 0);
  EXPECT_TRUE(backoffice.VentasRecibidas().isEmpty());
  EXPECT_EQ(Enviado(id), 0);

  // The sale buttons give way to their labels from the click to the run's
  // end, seen by sampling the screen while the back office takes its time.
  pruebas::BackofficeFalso::Guion lento;
  lento.demoraMs = 300;
  backoffice.Programar(QStringLiteral("AgregarPedidoIntegrado2"), lento);
  QPushButton* boton = Controles(p).spdbtnSincronizarVentasPantallaVentas;
  ASSERT_TRUE(boton->isVisible());
  bool botonesVistos = false;
  int muestras = 0;
  QTimer muestreo;
  QObject::connect(&muestreo, &QTimer::timeout, [&] {
    ++muestras;
    botonesVistos = botonesVistos || Controles(p).spdbtnNuevaVenta->isVisible() || boton->isVisible();
  });
  // Stopped before the wait returns: the buttons come back with the end.
  QObject::connect(&Envio().Corrida(), &ui::PanelEnvioVentas::Terminada, &muestreo, &QTimer::stop);
  muestreo.start(20);
  ASSERT_TRUE(Correr(boton, Envio().Corrida()));
  EXPECT_GT(muestras, 0);
  EXPECT_FALSE(botonesVistos);
  EXPECT_TRUE(Controles(p).spdbtnNuevaVenta->isVisible());
  EXPECT_TRUE(boton->isVisible());

  EXPECT_EQ(avisos->mensajes, QStringList{QStringLiteral("Sincronización Terminada")});
  EXPECT_EQ(FoliosRecibidos(), QStringList{Folio(id)});
  EXPECT_EQ(Enviado(id), 1);
  EXPECT_FALSE(ventana->PanelSincronizacion().isVisible());
  EXPECT_FALSE(ventana->Progreso().isVisible());
  EXPECT_FALSE(sesion.SincronizacionEnCurso);
  const QString log = carpeta.Leer(QLatin1String(kLogOperaciones));
  EXPECT_TRUE(log.contains(QStringLiteral("Inicia Proceso Sincronización Manual Pantalla Ventas")));
  EXPECT_TRUE(log.contains(QStringLiteral("Termina Proceso Sincronización Manual Pantalla Ventas")));

  // The focus twin runs the same run; nothing is left to send twice.
  avisos->mensajes.clear();
  ASSERT_TRUE(Correr(Aviso().btnFocusSincronizarVentas, Envio().Corrida()));
  EXPECT_EQ(avisos->mensajes, QStringList{QStringLiteral("Sincronización Terminada")});
  EXPECT_EQ(backoffice.VentasRecibidas().size(), 1);
  SinRepetidos();
}

TEST_F(EnvioVentasVentana, ThePromptsAceptarSendsTheSalesStillWaiting) {
  EnvioAutomatico(false);
  const int esperando = VenderYPagar();
  EnvioAutomatico(true);
  const int pagada = VenderYPagar();
  ASSERT_GT(esperando, 0);
  ASSERT_GT(pagada, 0);
  // The sale just paid went up; the earlier one waits, so the prompt asks.
  EXPECT_EQ(FoliosRecibidos(), QStringList{Folio(pagada)});
  ui::EnvioVentasPantalla& e = Envio();
  ASSERT_TRUE(Aviso().recVentasPendientes->isVisible());
  EXPECT_EQ(Aviso().spdbtnAceptarModalVentasPendientes->text(), QStringLiteral("&Aceptar"));
  EXPECT_EQ(Aviso().spdbtnCancelarModalVentasPendientes->text(), QStringLiteral("&Cancelar"));
  EXPECT_TRUE(Aviso()
                  .recVentasPendientes->findChild<QLabel*>(QStringLiteral("lblMensajeVentasPendientes"))
                  ->text()
                  .startsWith(QStringLiteral("Existen ventas pendientes por sincronizar")));

  avisos->mensajes.clear();
  ASSERT_TRUE(Correr(Aviso().spdbtnAceptarModalVentasPendientes, e.Corrida()));
  EXPECT_FALSE(Aviso().recVentasPendientes->isVisible());
  EXPECT_EQ(avisos->mensajes, QStringList{QStringLiteral("Sincronización Terminada")});
  EXPECT_EQ(FoliosRecibidos(), (QStringList{Folio(pagada), Folio(esperando)}));
  EXPECT_EQ(Enviado(esperando), 1);
  EXPECT_EQ(Enviado(pagada), 1);
  SinRepetidos();
}

// The prompt comes up over a live sale page: it takes the focus, and a
// scanner typing into whatever has the focus rings up nothing behind it;
// its Enter answers the prompt.
TEST_F(EnvioVentasVentana, ThePromptTakesTheFocusAndAScanBehindItRingsUpNothing) {
  EnvioAutomatico(false);
  const int esperando = VenderYPagar();
  EnvioAutomatico(true);
  ASSERT_GT(VenderYPagar(), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Aviso().recVentasPendientes->isVisible(); }, 5000));
  QWidget* foco = QApplication::focusWidget();
  ASSERT_NE(foco, nullptr);
  EXPECT_TRUE(Aviso().recVentasPendientes->isAncestorOf(foco)) << foco->objectName().toStdString();
  EXPECT_FALSE(Paginas()->isEnabled());

  QSignalSpy fin(&Envio().Corrida(), &ui::PanelEnvioVentas::Terminada);
  QTest::keyClicks(foco, QStringLiteral("7501000111109"));
  QTest::keyClick(foco, Qt::Key_Return);
  EXPECT_EQ(Filas(), 0);
  ASSERT_TRUE(fin.count() > 0 || fin.wait(60000)) << "Enter did not answer the prompt";
  ventana->trabajos().Esperar();
  EXPECT_EQ(Enviado(esperando), 1);
  EXPECT_FALSE(Aviso().recVentasPendientes->isVisible());
}

// An earlier sale waits and the back office is slow: the cashier pays, rings
// up the next customer and opens the payment panel before the first upload
// ends. Its prompt waits for the panel; the panel's total, the payment and
// the stored lines stay one amount.
TEST_F(EnvioVentasVentana, ThePromptOfAnUploadEndingWhileThePanelIsOpenWaitsForThePanel) {
  EnvioAutomatico(false);
  ASSERT_GT(VenderYPagar(), 0);
  EnvioAutomatico(true);
  // The upload is held until the next customer's panel is open.
  std::promise<void> soltar;
  std::shared_future<void> suelta = soltar.get_future().share();
  Envio().Inmediato().HayConexion = [suelta] {
    suelta.wait();
    return true;
  };
  QSignalSpy cobros(&p->Pago(), &ui::ControladorPago::CobroTerminado);
  Cobrar();
  ASSERT_TRUE(cobros.count() > 0 || cobros.wait(60000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ListaParaVender(); }, 5000));
  ASSERT_GT(ventana->trabajos().EnCurso(), 0);

  Escanear(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(Filas(), 1);
  const QString folio = Controles(p).lblFolioVenta->text();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
  ui::trectCatalogoDinamico& panel = p->Pago().Panel();
  ASSERT_TRUE(panel.isVisible());
  soltar.set_value();
  ventana->trabajos().Esperar();
  QApplication::processEvents();
  EXPECT_FALSE(Aviso().recVentasPendientes->isVisible()) << "the prompt came up over the payment panel";
  EXPECT_TRUE(panel.isVisible());
  EXPECT_FALSE(Paginas()->isEnabled());
  Escanear(QStringLiteral("7501000111109"));
  EXPECT_EQ(Filas(), 1) << "a scan went in behind the payment panel";

  cobros.clear();
  PagarEnEfectivo(QStringLiteral("9.50"));
  ASSERT_TRUE(cobros.count() > 0 || cobros.wait(60000));
  // The panel gone, the prompt's turn comes.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Aviso().recVentasPendientes->isVisible(); }, 5000));
  EXPECT_FALSE(panel.isVisible());
  // This sale's own upload asks again while the prompt shows: one prompt.
  ventana->trabajos().Esperar();
  QApplication::processEvents();
  Aviso().spdbtnCancelarModalVentasPendientes->click();
  QApplication::processEvents();
  EXPECT_FALSE(Aviso().recVentasPendientes->isVisible());
  EXPECT_TRUE(Paginas()->isEnabled());

  const int id = IdDe(folio);
  ASSERT_GT(id, 0);
  bd::Sentencia lineas =
      Bd().Preparar("SELECT COUNT(*) AS N, SUM(Total) AS S FROM IdsPedidosDetalle WHERE IDPEd = :PId");
  lineas.Enlazar("PId", id);
  ASSERT_TRUE(lineas.Siguiente());
  EXPECT_EQ(lineas.Entero("N"), 1);
  EXPECT_DOUBLE_EQ(lineas.Real("S"), 9.50);
  bd::Sentencia cargo = Bd().Preparar(
      "SELECT ImporteMovimiento AS I FROM IdsMovtosVentas WHERE IdVenta = :PId AND Referencia = 'Monto Total "
      "Pedido Nuevo'");
  cargo.Enlazar("PId", id);
  ASSERT_TRUE(cargo.Siguiente());
  EXPECT_DOUBLE_EQ(cargo.Real("I"), 9.50);
}

// The upload's prompt arriving while the screen is busy waits for the busy
// thing to end; at rest it shows at once. Each time it blocks the page and
// takes the focus, and its answer gives back the screen it found.
TEST_F(EnvioVentasVentana, ThePromptArrivingWhileTheScreenIsBusyWaitsForItsTurn) {
  EnvioAutomatico(false);
  ui::trectCatalogoDinamico& panel = p->Pago().Panel();
  auto* observaciones = ventana->findChild<QWidget*>(QStringLiteral("trectFondoObservacionesEncabezado"));
  ASSERT_NE(observaciones, nullptr);
  ui::PanelClaveGerente* gerente = ventana->Gerente().trectModoGerente;
  const auto f5 = [this] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5); };
  const struct {
    const char* caso;
    std::function<void()> ocupar;
    std::function<void()> liberar;  // null: at rest, the prompt shows at once
  } casos[] = {
      {"ringing up", [&] { Escanear(QStringLiteral("PAN-CONCHA")); }, nullptr},
      {"payment panel open",
       [&] {
         f5();
         ASSERT_TRUE(panel.isVisible());
       },
       [&] { Controles(&panel).spdbtnCancelaEjecutaVentaCatalogoDinamico->click(); }},
      {"paying",
       [&] {
         f5();
         ASSERT_TRUE(panel.isVisible());
         // The worker runs; its answer has not come back yet.
         PagarEnEfectivo(QStringLiteral("500"));
       },
       [&] { ASSERT_TRUE(QTest::qWaitFor([&] { return ListaParaVender(); }, 60000)); }},
      {"modal open",
       [&] {
         Escanear(QStringLiteral("PAN-CONCHA"));
         Controles(p).spdbtnObservacionesEncabezado->click();
         ASSERT_TRUE(observaciones->isVisible());
       },
       [&] {
         observaciones->findChild<QPushButton*>(QStringLiteral("spdbtnCancelarObservaciones"))->click();
       }},
      {"manager mode",
       [&] {
         Controles(p).spdbtnModoGerente->click();
         ASSERT_TRUE(gerente->isVisible());
       },
       [&] {
         if (gerente->ConUsuarios())
           Controles(gerente).cbUsuario->setCurrentIndex(
               Controles(gerente).cbUsuario->findText(QStringLiteral("gerente")));
         QTest::keyClicks(Controles(gerente).edtClave, QStringLiteral("1234"));
         QTest::keyClick(Controles(gerente).edtClave, Qt::Key_Return);
         ASSERT_TRUE(sesion.ModoGerenteActivo);
       }},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    caso.ocupar();
    emit Envio().Inmediato().Terminado(true);
    if (caso.liberar) {
      EXPECT_TRUE(p->Flujo().AvisoPedido());
      // While paying, the worker's answer may come with the next events.
      if (p->Flujo().etapa() != FlujoVenta::Etapa::Cobrando) QApplication::processEvents();
      EXPECT_FALSE(Aviso().recVentasPendientes->isVisible()) << "it came up over the busy screen";
      caso.liberar();
    }
    QApplication::processEvents();
    ASSERT_TRUE(Aviso().recVentasPendientes->isVisible());
    EXPECT_FALSE(Paginas()->isEnabled());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(Aviso().recVentasPendientes->isAncestorOf(QApplication::focusWidget()));
    const int filas = Filas();
    const bool modoGerente = sesion.ModoGerenteActivo;
    Aviso().spdbtnCancelarModalVentasPendientes->click();
    QApplication::processEvents();
    EXPECT_FALSE(Aviso().recVentasPendientes->isVisible());
    EXPECT_TRUE(Paginas()->isEnabled());
    EXPECT_EQ(Filas(), filas);
    EXPECT_EQ(sesion.ModoGerenteActivo, modoGerente);
    EXPECT_TRUE(Controles(p).edtCodigoEscaner->isEnabled());
  }
  EXPECT_FALSE(Controles(p).trectbtnCerrarModoGerente->isHidden()) << "manager mode stays after the answer";
}

TEST_F(EnvioVentasVentana, ThePromptsCancelarSendsNothingAndGivesTheFocusBackToTheEntry) {
  struct Caso {
    const char* caso;
    bool conCliente;
    bool manual;
    const char* foco;
  };
  const Caso casos[] = {
      {"customer, scanner tab", true, false, "edtCodigoEscaner"},
      {"customer, manual tab", true, true, "edtElementoABuscar"},
      {"no customer", false, false, "edtClienteSeleccionado"},
  };
  const QString cliente = Controles(p).edtClienteSeleccionado->text();
  ASSERT_FALSE(cliente.isEmpty());
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.caso);
    Controles(p).edtClienteSeleccionado->setText(caso.conCliente ? cliente : QString());
    Controles(p).TabControl2->setCurrentWidget(caso.manual ? Controles(p).tbitemManual
                                                           : Controles(p).tbitemCodigoEscaner);
    // Asked by the upload, as the flow shows it.
    emit Envio().Inmediato().Terminado(true);
    ASSERT_TRUE(Aviso().recVentasPendientes->isVisible());
    Aviso().spdbtnCancelarModalVentasPendientes->click();
    QApplication::processEvents();
    EXPECT_FALSE(Aviso().recVentasPendientes->isVisible());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(caso.foco));
  }
  // No run started.
  EXPECT_EQ(ventana->trabajos().EnCurso(), 0);
  EXPECT_TRUE(backoffice.VentasRecibidas().isEmpty());
}

// The run's end box is a real one, closed with Enter; the page's Alt+S then
// works with no click. Keys go to the window, as a keyboard's do.
class EnvioVentasConCajas : public EnvioVentasVentana {
 protected:
  EnvioVentasConCajas() { cajasReales = true; }
};

TEST_F(EnvioVentasConCajas, AfterTheEndBoxIsClosedWithEnterAltSStartsTheNextRun) {
  EnvioAutomatico(false);
  ASSERT_GT(VenderYPagar(), 0);
  ui::PanelEnvioVentas& corrida = Envio().Corrida();
  for (int corridas = 1; corridas <= 2; ++corridas) {
    SCOPED_TRACE(corridas);
    avisos->mensajes.clear();
    QSignalSpy fin(&corrida, &ui::PanelEnvioVentas::Terminada);
    QTest::keyClick(ventana->windowHandle(), Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(fin.count() > 0 || fin.wait(60000)) << "no run started";
    ventana->trabajos().Esperar();
    ASSERT_TRUE(pruebas::Esperar([this] { return QApplication::activeWindow() == ventana.get(); }))
        << "the closed box left no window taking the keys";
    EXPECT_EQ(avisos->mensajes, QStringList{QStringLiteral("Sincronización Terminada")});
  }
}

// A scan is keys to whatever has the focus: after the run, whether its end
// box was a real one closed with Enter or the recorder's, and whether the
// run was clicked or keyed, the next scan rings its product up.
struct CasoSiguienteEscaneo {
  const char* caso;
  bool conTecla;     // Alt+S rather than a click on the page's button
  bool cajasReales;  // the end box a real one, closed with Enter
};

void PrintTo(const CasoSiguienteEscaneo& c, std::ostream* os) { *os << c.caso; }

class EnvioVentasSiguienteEscaneo : public EnvioVentasVentana,
                                    public ::testing::WithParamInterface<CasoSiguienteEscaneo> {
 protected:
  EnvioVentasSiguienteEscaneo() { cajasReales = GetParam().cajasReales; }
};

TEST_P(EnvioVentasSiguienteEscaneo, AfterARunAndItsBoxTheNextScanAddsItsProduct) {
  EnvioAutomatico(false);
  ASSERT_GT(VenderYPagar(), 0);
  ui::PanelEnvioVentas& corrida = Envio().Corrida();
  QSignalSpy fin(&corrida, &ui::PanelEnvioVentas::Terminada);
  if (GetParam().conTecla)
    QTest::keyClick(ventana->windowHandle(), Qt::Key_S, Qt::AltModifier);
  else
    Controles(p).spdbtnSincronizarVentasPantallaVentas->click();
  ASSERT_TRUE(fin.count() > 0 || fin.wait(60000)) << "no run started";
  ventana->trabajos().Esperar();
  const auto enCodigo = [this] { return QApplication::focusWidget() == Controles(p).edtCodigoEscaner; };
  const auto foco = [] {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none";
  };
  // A real box gives the window back asynchronously; the recorder's at once.
  if (GetParam().cajasReales)
    ASSERT_TRUE(pruebas::Esperar(enCodigo)) << foco();
  else
    ASSERT_TRUE(enCodigo()) << foco();
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("PAN-CONCHA"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Filas(), 1) << avisos->mensajes.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(DisparoYCaja, EnvioVentasSiguienteEscaneo,
                         ::testing::Values(CasoSiguienteEscaneo{"clicked, recorded box", false, false},
                                           CasoSiguienteEscaneo{"clicked, real box", false, true},
                                           CasoSiguienteEscaneo{"keyed, recorded box", true, false},
                                           CasoSiguienteEscaneo{"keyed, real box", true, true}));

TEST_F(EnvioVentasVentana, WhileARunHoldsTheSynchronisationTheButtonsAndTheUploadWait) {
  EnvioAutomatico(true);
  int id = 0;
  {
    sync::BloqueoSincronizacion otraCorrida(sesion, std::try_to_lock);
    ASSERT_TRUE(otraCorrida.Tomado());
    // The immediate upload leaves the sale for the next run.
    id = VenderYPagar();
    ASSERT_GT(id, 0);
    EXPECT_TRUE(backoffice.VentasRecibidas().isEmpty());
    EXPECT_EQ(Enviado(id), 0);
    avisos->mensajes.clear();
    for (QPushButton* boton :
         {Controles(p).spdbtnSincronizarVentasPantallaVentas, Aviso().btnFocusSincronizarVentas,
          Controles(&Historial()).spdbtnSincronizarVentas}) {
      boton->click();
      QApplication::processEvents();
    }
    EXPECT_EQ(avisos->mensajes,
              QStringList(3, QStringLiteral("Hay una sincronización en curso, intente más tarde.")));
    EXPECT_EQ(ventana->trabajos().EnCurso(), 0);
    // Refused at the click: the sale screen was left as it was.
    EXPECT_TRUE(Controles(p).spdbtnNuevaVenta->isVisible());
    EXPECT_TRUE(sesion.SincronizacionEnCurso);
  }
  EXPECT_FALSE(sesion.SincronizacionEnCurso);
  avisos->mensajes.clear();
  ASSERT_TRUE(Correr(Controles(p).spdbtnSincronizarVentasPantallaVentas, Envio().Corrida()));
  EXPECT_EQ(FoliosRecibidos(), QStringList{Folio(id)});
  EXPECT_EQ(Enviado(id), 1);
}

TEST_F(EnvioVentasVentana, TheHistoryRunSendsWaitingSalesAndEmptiesItsGrid) {
  EnvioAutomatico(false);
  const int id = VenderYPagar();
  ASSERT_GT(id, 0);
  auto& corrida = *Historial().findChild<ui::PanelEnvioVentas*>();

  // A refused header: the run ends with errors, names the sale and why,
  // and the sale stays to send.
  pruebas::BackofficeFalso::Guion rechazo;
  rechazo.modo = pruebas::BackofficeFalso::Guion::Modo::EstadoDistinto;
  rechazo.mensaje = QStringLiteral("Venta rechazada");
  backoffice.Programar(QStringLiteral("AgregarPedidoIntegrado2"), rechazo);
  ASSERT_TRUE(Correr(Controles(&Historial()).spdbtnSincronizarVentas, corrida));
  EXPECT_EQ(avisos->mensajes,
            QStringList{
                QStringLiteral("Sincronización terminada con errores\nSin enviar: venta %1 (Venta rechazada)")
                    .arg(NumeroOrden(id))});
  EXPECT_EQ(Enviado(id), 0);

  backoffice.Programar(QStringLiteral("AgregarPedidoIntegrado2"), {});
  avisos->mensajes.clear();
  ASSERT_TRUE(Correr(Controles(&Historial()).spdbtnSincronizarVentas, corrida));
  EXPECT_EQ(avisos->mensajes, QStringList{QStringLiteral("Sincronización Terminada")});
  EXPECT_EQ(FoliosRecibidos(), QStringList{Folio(id)});
  EXPECT_EQ(Enviado(id), 1);
  EXPECT_EQ(Controles(&Historial()).strgrdDetalleVentaHistorial->model()->rowCount(), 0);
  SinRepetidos();
  const QString log = carpeta.Leer(QLatin1String(kLogOperaciones));
  for (const char* linea :
       {"Inicia Proceso Sincronización Manual", "Enviando ventas pendientes historial de ventas",
        "Enviando ventas historial de ventas", "Enviando corte caja historial de ventas",
        "Termina Proceso Sincronización Manual"})
    EXPECT_TRUE(log.contains(QString::fromUtf8(linea))) << linea;
}

TEST_F(EnvioVentasVentana, AHistoryRunThatNamesWhatWaitsOffersTheManagerPanel) {
  pruebas::SembrarPosteoPorConfirmar(Bd());
  OfreceElPanel(QStringLiteral("Por confirmar con el servidor: posteo contable de la venta A-77"));
}

// So does one that names only a cut whose sale is gone ("En espera").
TEST_F(EnvioVentasVentana, AHistoryRunThatNamesACutWhoseSaleIsGoneOffersTheManagerPanel) {
  Bd().Ejecutar(
      "INSERT INTO IdsCortesEncabezado (ID, MontoTotalCorte, FechaCorteRealizadoFormato, "
      "FechaHoraAplicaCorte, "
      "IdCaja, IdEmpresa) VALUES (9, 30, '14/12/2026 20:00:00', '14/12/2026 20:01:00', 1, 1)");
  Bd().Ejecutar(
      "INSERT INTO IdsCortePagosCompras (TotalPago, IdPedido, FechaCorte, Enviado, NumeroOrdenPedido, "
      "IdEncabezadoCorte) VALUES (30, 777, '14/12/2026', 0, 'A-777', 9)");
  OfreceElPanel(QStringLiteral("En espera: corte de caja 9 (la venta A-777 ya no está en la terminal"));
}

// A payment's or a line's answer lost while a sale goes up (right after the
// payment, or in a run of either screen) is read back before that upload
// ends: no manager is asked, and the run names the sale it left unfinished. A read that cannot be made then
// is left to the next run, as the end message says, and no one is asked either. The next run finishes the
// sale once.
TEST_F(EnvioVentasVentana, ALostAnswerTheUploadCanReadBackAsksNoManager) {
  using Guion = pruebas::BackofficeFalso::Guion;
  const QString pago = QStringLiteral("AgregarPagoPorPedidoRetId"),
                linea = QStringLiteral("AgregarDetallePedidoConDescuento"),
                lectura = QStringLiteral("ObtenerPedidosParaReimpresion");
  const struct {
    const char* caso;
    Camino camino;
    QString operacion;
    Guion::Modo lectura;
    QString porLeer;  // what the end message leaves to the next run's read
  } casos[] = {
      {"payment, the upload after the payment", Camino::Inmediato, pago, Guion::Modo::Normal, {}},
      {"payment, the sale screen's run", Camino::PantallaVenta, pago, Guion::Modo::Normal, {}},
      {"line, the history's run", Camino::Historial, linea, Guion::Modo::Normal, {}},
      {"payment, the read cannot be made", Camino::PantallaVenta, pago, Guion::Modo::CierraConexion,
       QStringLiteral("pago Efectivo")},
      {"line, the read cannot be made", Camino::Historial, linea, Guion::Modo::CierraConexion,
       QStringLiteral("línea del producto %1")},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    backoffice.Limpiar();
    Programar(caso.operacion, Guion::Modo::PierdeRespuesta, 1);
    Programar(lectura, caso.lectura);
    avisos->mensajes.clear();
    avisos->preguntas.clear();
    avisos->ResponderPregunta(true);
    EnvioAutomatico(caso.camino == Camino::Inmediato);
    const int id = VenderYPagar();
    ASSERT_GT(id, 0);
    QPushButton* boton = BotonDe(caso.camino);
    ui::PanelEnvioVentas& corrida = CorridaDe(caso.camino);
    if (caso.camino != Camino::Inmediato) {
      ASSERT_TRUE(Correr(boton, corrida));
    }

    // A read may be tried again on a fresh connection when a reused one closes.
    EXPECT_GE(Llamadas(lectura), 1);
    EXPECT_EQ(avisos->preguntas, QStringList());
    EXPECT_FALSE(ventana->Gerente().recfondoModoGerente->isVisible());
    if (caso.camino != Camino::Inmediato) {
      // Settled by the read, the sale still names what it left for the next run.
      QString esperado = kConErrores;
      if (caso.porLeer.isEmpty())
        esperado += QStringLiteral("\nSin enviar: venta %1").arg(NumeroOrden(id));
      else  // the read got no answer: the run stopped there, and says so
        esperado += kPorLeer + NombreEnLectura(id, caso.porLeer) +
                    QStringLiteral(
                        "\nEl back office dejó de responder durante la sincronización. 1 venta espera y se "
                        "enviará en la siguiente sincronización.");
      EXPECT_EQ(avisos->mensajes, QStringList{esperado});
    }

    backoffice.Programar(caso.operacion, {});
    backoffice.Programar(lectura, {});
    avisos->mensajes.clear();
    ASSERT_TRUE(Correr(boton, corrida));
    EXPECT_EQ(avisos->mensajes, QStringList{QStringLiteral("Sincronización Terminada")});
    EXPECT_EQ(avisos->preguntas, QStringList());
    EnteraUnaVez(id);
  }
}

// A back office that applies a payment or a line seconds after the
// terminal's call limit: the read made at once does not show it, so the
// write stays in flight, the run names it for the next run's read and no
// one is asked. Once applied, the next run finds it and finishes the sale
// whole and once. A write lost unapplied goes again once the wait after its
// loss is over, once.
TEST_F(EnvioVentasVentana, AWriteTheBackOfficeAppliesLateIsNeverSentAgain) {
  using Guion = pruebas::BackofficeFalso::Guion;
  const QString pago = QStringLiteral("AgregarPagoPorPedidoRetId"),
                linea = QStringLiteral("AgregarDetallePedidoConDescuento");
  const struct {
    const char* caso;
    Camino camino;
    QString operacion;
    QString pieza;
    bool aplicada;  // else lost on the way, never applied
  } casos[] = {
      {"payment applied late, the upload after the payment", Camino::Inmediato, pago,
       QStringLiteral("pago Efectivo"), true},
      {"line applied late, the sale screen's run", Camino::PantallaVenta, linea,
       QStringLiteral("línea del producto %1"), true},
      {"payment applied late, the history's run", Camino::Historial, pago, QStringLiteral("pago Efectivo"),
       true},
      {"line applied late, the upload after the payment", Camino::Inmediato, linea,
       QStringLiteral("línea del producto %1"), true},
      {"payment lost unapplied, the sale screen's run", Camino::PantallaVenta, pago,
       QStringLiteral("pago Efectivo"), false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    backoffice.Limpiar();
    Programar(caso.operacion, Guion::Modo::AplicaTarde, 1);
    avisos->mensajes.clear();
    avisos->preguntas.clear();
    EnvioAutomatico(caso.camino == Camino::Inmediato);
    const int id = VenderYPagar();
    ASSERT_GT(id, 0);
    if (caso.camino != Camino::Inmediato) {
      ASSERT_TRUE(Correr(BotonDe(caso.camino), CorridaDe(caso.camino)));
      EXPECT_EQ(avisos->mensajes, QStringList{kConErrores + kPorLeer + NombreEnLectura(id, caso.pieza)});
    }
    EXPECT_EQ(avisos->preguntas, QStringList());
    EXPECT_FALSE(ventana->Gerente().recfondoModoGerente->isVisible());
    EXPECT_FALSE(PanelPorConfirmar()->isVisible());
    // Sent once, and no line or payment after it.
    EXPECT_EQ(Llamadas(caso.operacion), 1);
    QStringList tras;
    bool retenida = false;
    for (const auto& peticion : backoffice.Peticiones()) {
      if (retenida && (peticion.operacion == pago || peticion.operacion == linea)) tras << peticion.operacion;
      retenida = retenida || peticion.operacion == caso.operacion;
    }
    EXPECT_EQ(tras, QStringList());

    if (caso.aplicada) {
      backoffice.AplicarDemoradas();
    } else {
      PasaLaEspera();
    }
    avisos->mensajes.clear();
    ASSERT_TRUE(Correr(BotonDe(caso.camino), CorridaDe(caso.camino)));
    EXPECT_EQ(avisos->mensajes, QStringList{QStringLiteral("Sincronización Terminada")});
    EXPECT_EQ(avisos->preguntas, QStringList());
    // Found, it is never sent again; lost, it goes once more (beside the sale's second line).
    EXPECT_EQ(Llamadas(caso.operacion), (caso.aplicada ? 1 : 2) + (caso.operacion == linea ? 1 : 0));
    EnteraUnaVez(id);
  }
}

// A read-back the back office never answers while writes go through: the
// sale waits for the next run's read twice, then the third run lists it for
// a manager with the reason and offers the pending list; "Llegó" there lets
// the next run finish the sale whole and once.
TEST_F(EnvioVentasVentana, AReadBackNeverMadeIsSettledByAManagerAfterThreeRuns) {
  using Modo = pruebas::BackofficeFalso::Guion::Modo;
  Programar(QStringLiteral("AgregarPagoPorPedidoRetId"), Modo::PierdeRespuesta, 1);
  Programar(QStringLiteral("ObtenerPedidosParaReimpresion"), Modo::NoXml);
  ClaveDeAlmacen();
  // The first read is the upload's own, right after the payment.
  EnvioAutomatico(true);
  const int id = VenderYPagar();
  ASSERT_GT(id, 0);
  avisos->mensajes.clear();
  ASSERT_TRUE(Correr(BotonDe(Camino::PantallaVenta), CorridaDe(Camino::PantallaVenta)));
  EXPECT_EQ(avisos->mensajes,
            QStringList{kConErrores + kPorLeer + NombreEnLectura(id, QStringLiteral("pago Efectivo"))});
  EXPECT_EQ(avisos->preguntas, QStringList());

  avisos->mensajes.clear();
  avisos->ResponderPregunta(true);
  ASSERT_TRUE(Correr(BotonDe(Camino::Historial), CorridaDe(Camino::Historial)));
  const QString listada =
      NombreEnLectura(id, QStringLiteral("pago Efectivo; el back office no responde la consulta"));
  EXPECT_EQ(avisos->mensajes,
            QStringList{kConErrores + QStringLiteral("\nPor confirmar con el servidor: ") + listada});
  EXPECT_EQ(avisos->preguntas, QStringList{QStringLiteral("¿Revisar ahora los pendientes por confirmar?")});
  ASSERT_TRUE(ClaveGerentePorConfirmar());
  auto* grid = PanelPorConfirmar()->findChild<QTableWidget*>(QStringLiteral("strgrdPorConfirmar"));
  ASSERT_EQ(grid->rowCount(), 1);
  // Its name, then the payment as its call carried it.
  EXPECT_EQ(grid->item(0, 0)->text(),
            listada + QStringLiteral("\nse envió importe 300, cambio 49.5, tipo de cambio 1, moneda MXN"));
  EXPECT_FALSE(grid->item(0, 4)->text().isEmpty());  // waiting since its answer was lost

  grid->setCurrentCell(0, 0);
  avisos->preguntas.clear();
  avisos->ResponderPregunta(true);
  PanelPorConfirmar()->findChild<QPushButton*>(QStringLiteral("btnLlego"))->click();
  EXPECT_EQ(avisos->preguntas,
            QStringList{QStringLiteral("¿Llegó al back office %1? Cuenta como enviado.").arg(listada)});
  EXPECT_EQ(grid->rowCount(), 0);
  PanelPorConfirmar()->findChild<QPushButton*>(QStringLiteral("btnCerrarPorConfirmar"))->click();

  avisos->mensajes.clear();
  ASSERT_TRUE(Correr(BotonDe(Camino::PantallaVenta), CorridaDe(Camino::PantallaVenta)));
  EXPECT_EQ(avisos->mensajes, QStringList{QStringLiteral("Sincronización Terminada")});
  EnteraUnaVez(id);
}

// The sale page's run offers the pending list; once the manager closes it,
// by Esc or "Cerrar", the cashier scans on: the scanner's entry has the focus.
TEST_F(EnvioVentasVentana, ClosingThePendingListGivesTheScannerItsFocusBack) {
  pruebas::SembrarPosteoPorConfirmar(Bd());
  ClaveDeAlmacen();
  QWidget* panel = PanelPorConfirmar();
  ASSERT_NE(panel, nullptr);
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Esc" : "Cerrar");
    avisos->ResponderPregunta(true);
    ASSERT_TRUE(Correr(Controles(p).spdbtnSincronizarVentasPantallaVentas, Envio().Corrida()));
    ASSERT_TRUE(ClaveGerentePorConfirmar());
    if (escape)
      QTest::keyClick(ventana->windowHandle(), Qt::Key_Escape);
    else
      ventana->findChild<QPushButton*>(QStringLiteral("btnCerrarPorConfirmar"))->click();
    ASSERT_TRUE(pruebas::Esperar([panel] { return !panel->isVisible(); }));
    EXPECT_EQ(QApplication::focusWidget(), Controles(p).edtCodigoEscaner)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
  }
}

// A close while sales go up, the sale's own upload or "Sincronizar Ventas",
// asks in that road's words to leave the rest for the next run: no leaves
// the window open, yes ends the process. The back office holds the sale's
// answer until the test lets it go.
TEST_F(EnvioVentasVentana, ACloseWhileSalesGoUpAsksToLeaveTheRestForTheNextRun) {
  const struct {
    const char* caso;
    bool inmediato;  // the upload right after the payment; else the sale screen's button
    QString pregunta;
  } casos[] = {{"the sale's upload", true, sync::kCerrarConEnvioEnCurso},
               {"Sincronizar Ventas", false, sync::kCerrarConEnvioVentasEnCurso}};
  int terminaciones = 0;
  ventana->trabajos().EstablecerTerminacion([&] { ++terminaciones; });
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    terminaciones = 0;
    std::promise<void> soltar;
    std::shared_future<void> senal = soltar.get_future().share();
    // Let go however the case ends, or the fake's thread waits for good.
    bool soltada = false;
    const auto soltarSiempre = qScopeGuard([&] {
      if (!soltada) soltar.set_value();
    });
    auto retenida = std::make_shared<std::atomic<bool>>(false);
    pruebas::BackofficeFalso::Guion retener;
    retener.trasAplicar = [senal, retenida] {
      *retenida = true;
      senal.wait();
    };
    backoffice.Programar(QStringLiteral("AgregarPedidoIntegrado2"), retener);
    EnvioAutomatico(caso.inmediato);
    if (caso.inmediato) {
      Cobrar();
    } else {
      VenderYPagar();
      Controles(p).spdbtnSincronizarVentasPantallaVentas->click();
    }
    EXPECT_TRUE(pruebas::Esperar([&] { return retenida->load(); }))
        << avisos->mensajes.join(u'\n').toStdString();
    avisos->preguntas.clear();
    avisos->ResponderPregunta(false);
    EXPECT_FALSE(ventana->close());
    EXPECT_TRUE(ventana->isVisible());
    avisos->ResponderPregunta(true);
    EXPECT_TRUE(ventana->close());
    EXPECT_EQ(avisos->preguntas, QStringList(2, caso.pregunta));
    EXPECT_EQ(terminaciones, 1);
    backoffice.Programar(QStringLiteral("AgregarPedidoIntegrado2"), {});
    soltada = true;
    soltar.set_value();
    ventana->trabajos().Esperar();
    ventana->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
  }
}

}  // namespace

namespace {

// A sale paid in cash and by card, and a back office that answers both
// payments with a fault, applying only the second: after the cash's fault
// nothing more of the sale goes until its read-back settles it, so the card
// never goes in doubt beside it. Every run asks no one, and the sale ends
// whole and once.
TEST_F(EnvioVentasVentana, TwoPaymentsThatFaultGoOneDoubtAtATime) {
  using Modo = pruebas::BackofficeFalso::Guion::Modo;
  const QString pago = QStringLiteral("AgregarPagoPorPedidoRetId");
  pruebas::BackofficeFalso::Guion guion;
  guion.serie = {Modo::Falla, Modo::Normal, Modo::FallaTrasAplicar};
  backoffice.Programar(pago, guion);
  EnvioAutomatico(true);
  Escanear(QStringLiteral("5*PAN-CONCHA"));
  Escanear(QStringLiteral("35*7501000111109"));
  const QString folio = Controles(p).lblFolioVenta->text();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
  ui::trectCatalogoDinamico& panel = p->Pago().Panel();
  Controles(&panel).cmbTipoPagoEjecutaVenta->setCurrentIndex(int(TipoPagoVenta::Contado));
  QTest::keyClicks(panel.findChild<QLineEdit*>(QStringLiteral("edtCat0MXN")), QStringLiteral("150.50"));
  QTest::keyClicks(panel.findChild<QLineEdit*>(QStringLiteral("edtCat1MXN")), QStringLiteral("100"));
  QTest::keyClicks(panel.findChild<QLineEdit*>(QStringLiteral("edtCatRef0")), QStringLiteral("T-1"));
  QSignalSpy fin(&p->Pago(), &ui::ControladorPago::CobroTerminado);
  Controles(&panel).spdbtnEejcutaVentaCatalogoDinamico->click();
  ASSERT_TRUE(fin.count() > 0 || fin.wait(60000));
  ventana->trabajos().Esperar();
  const int id = IdDe(folio);
  ASSERT_GT(id, 0);
  // The cash faulted: the card did not follow it.
  EXPECT_EQ(Llamadas(pago), 1);

  for (int corrida = 0; corrida < 6 && VentaEsperaEnvio(Bd(), id); ++corrida) {
    SCOPED_TRACE(corrida);
    PasaLaEspera();
    avisos->mensajes.clear();
    ASSERT_TRUE(Correr(BotonDe(Camino::PantallaVenta), CorridaDe(Camino::PantallaVenta)));
    EXPECT_EQ(avisos->preguntas, QStringList());
    EXPECT_FALSE(PanelPorConfirmar()->isVisible());
  }
  EXPECT_EQ(avisos->mensajes, QStringList{QStringLiteral("Sincronización Terminada")});
  EXPECT_FALSE(VentaEsperaEnvio(Bd(), id));
  const auto recibidas = backoffice.VentasRecibidas();
  ASSERT_EQ(recibidas.size(), 1);
  ASSERT_EQ(recibidas[0].pagos.size(), 2);
  EXPECT_NE(recibidas[0].pagos[0].value(QStringLiteral("idFormaPago")),
            recibidas[0].pagos[1].value(QStringLiteral("idFormaPago")));
  SinRepetidos();
}

// A sale whose header the back office applied but whose answer was lost:
// the history refuses to cancel it, in its own words, and writes nothing;
// the next runs send it whole, once, and it is never cancelled behind the
// back office's back.
TEST_F(EnvioVentasVentana, ASaleWhoseHeaderAnswerWasLostIsNotCancelledFromTheHistory) {
  using Modo = pruebas::BackofficeFalso::Guion::Modo;
  Programar(QStringLiteral("AgregarPedidoIntegrado2"), Modo::PierdeRespuesta, 1);
  EnvioAutomatico(true);
  const int id = VenderYPagar();
  ASSERT_GT(id, 0);
  EXPECT_EQ(Enviado(id), 0);

  CancelacionRehusada(id);
  PasaLaEspera();
  avisos->mensajes.clear();
  ASSERT_TRUE(Correr(BotonDe(Camino::PantallaVenta), CorridaDe(Camino::PantallaVenta)));
  EXPECT_EQ(avisos->mensajes, QStringList{QStringLiteral("Sincronización Terminada")});
  EXPECT_EQ(Enviado(id), 1);
  EnteraUnaVez(id);
}

// The header's answer lost, the header sent again after the wait and
// refused, and its read-back failing too: nothing told whether the first
// one arrived, so the history still refuses the cancel, and the next run
// settles it. The sale ends whole and once.
TEST_F(EnvioVentasVentana, ARefusedResendLeavesTheHeadersDoubtAndTheCancelRefused) {
  using Modo = pruebas::BackofficeFalso::Guion::Modo;
  Programar(QStringLiteral("AgregarPedidoIntegrado2"), Modo::PierdeRespuesta, 1);
  EnvioAutomatico(true);
  const int id = VenderYPagar();
  ASSERT_GT(id, 0);
  PasaLaEspera();
  Programar(QStringLiteral("AgregarPedidoIntegrado2"), Modo::EstadoDistinto, 1);
  Programar(QStringLiteral("ObtenerPedidosParaReimpresion"), Modo::Falla, 1);
  // The sales download's period does not reach the sale's day: it does not
  // link it either.
  Programar(QStringLiteral("ObtenerPedidosPorFechas"), Modo::SoloEstado, 1);
  ASSERT_TRUE(Correr(BotonDe(Camino::PantallaVenta), CorridaDe(Camino::PantallaVenta)));
  EXPECT_EQ(Enviado(id), 0);
  CancelacionRehusada(id);
  PasaLaEspera();
  avisos->mensajes.clear();
  ASSERT_TRUE(Correr(BotonDe(Camino::PantallaVenta), CorridaDe(Camino::PantallaVenta)));
  EXPECT_EQ(avisos->mensajes, QStringList{QStringLiteral("Sincronización Terminada")});
  EXPECT_EQ(Enviado(id), 1);
  EnteraUnaVez(id);
}

}  // namespace

// Sales reaching the fake back office through the real window: the upload
// right after a payment, "&Sincronizar Ventas" on the sale screen and the
// history, the pending-sales prompt, and a run refused while another holds
// the synchronisation.

#include <QApplication>
#include <QDir>
#include <QTimer>

#include "ControlesHistorialVentas.h"
#include "ControlesVenta.h"
#include "VentaPrueba.h"
#include "core/Logs.h"
#include "core/ui/PanelEnvioVentas.h"
#include "core/ui/PanelesLogin.h"
#include "payment/Cobro.h"
#include "payment/ui/PantallaHistorialVentas.h"
#include "payment/ui/trectCatalogoDinamico.h"
#include "sale/ui/ControladorPago.h"
#include "sale/ui/EnvioVentasPantalla.h"
#include "support/Espera.h"
#include "sync/BloqueoSincronizacion.h"

using namespace zarvo;

namespace {

class EnvioVentasVentana : public pruebas::VentaPrueba {
 protected:
  ui::EnvioVentasPantalla& Envio() { return *p->findChild<ui::EnvioVentasPantalla*>(); }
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
    ui::trectCatalogoDinamico& panel = p->Pago().Panel();
    EXPECT_TRUE(panel.isVisible());
    Controles(&panel).cmbTipoPagoEjecutaVenta->setCurrentIndex(int(TipoPagoVenta::Contado));
    auto* efectivo = panel.findChild<QLineEdit*>(QStringLiteral("edtCat0MXN"));
    efectivo->setFocus();
    QTest::keyClicks(efectivo, QStringLiteral("300"));
    Controles(&panel).spdbtnEejcutaVentaCatalogoDinamico->click();
    return folio;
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

// Leaving the payment panel while the pending-sales prompt shows must not
// let a scanner ring up the next customer behind it.
TEST_F(EnvioVentasVentana, LeavingThePaymentPanelBehindThePromptKeepsThePagesUntilItIsAnswered) {
  Escanear(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(Filas(), 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
  ui::trectCatalogoDinamico& panel = p->Pago().Panel();
  ASSERT_TRUE(panel.isVisible());
  // The prompt comes up while the panel is still open (an upload ending).
  ventana->MostrarModal(Aviso().recVentasPendientes);
  QWidget* paginas = ventana->findChild<QWidget*>(QStringLiteral("TabControl1"));
  Controles(&panel).spdbtnCancelaEjecutaVentaCatalogoDinamico->click();
  EXPECT_FALSE(panel.isVisible());
  EXPECT_FALSE(paginas->isEnabled()) << "the pages wait for the prompt";

  Aviso().spdbtnCancelarModalVentasPendientes->click();
  EXPECT_FALSE(Aviso().recVentasPendientes->isVisible());
  EXPECT_TRUE(paginas->isEnabled());
  Escanear(QStringLiteral("7501000111109"));
  EXPECT_EQ(Filas(), 2);

  // With no prompt, leaving the panel gives the pages back at once.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
  ASSERT_TRUE(panel.isVisible());
  Controles(&panel).spdbtnCancelaEjecutaVentaCatalogoDinamico->click();
  EXPECT_TRUE(paginas->isEnabled());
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
    ventana->MostrarModal(Aviso().recVentasPendientes);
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

  // A refused header: the run ends with errors and the sale stays to send.
  pruebas::BackofficeFalso::Guion rechazo;
  rechazo.modo = pruebas::BackofficeFalso::Guion::Modo::EstadoDistinto;
  rechazo.mensaje = QStringLiteral("Venta rechazada");
  backoffice.Programar(QStringLiteral("AgregarPedidoIntegrado2"), rechazo);
  ASSERT_TRUE(Correr(Controles(&Historial()).spdbtnSincronizarVentas, corrida));
  EXPECT_EQ(avisos->mensajes, QStringList{QStringLiteral("Sincronización terminada con errores")});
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

}  // namespace

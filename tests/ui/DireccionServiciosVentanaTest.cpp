// A terminal whose settings name a back-office address that cannot be used,
// signed in offline by a cashier confirmed online before, in the real
// window: the sign-in and every road to the back office name the address,
// not the connection and not a sign-in that would fail the same way again.

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <functional>

#include "ControlesVenta.h"
#include "PaginaDevolucionPrueba.h"
#include "core/ui/PanelEnvioVentas.h"
#include "core/ui/PanelesLogin.h"
#include "payment/ui/trectCatalogoDinamico.h"
#include "returns/ui/tbHistorialDevoluciones.h"
#include "sale/ui/EnvioVentasPantalla.h"
#include "sync/ui/ResumenSincronizacionVentana.h"
#include "sync/ui/SincronizacionManual.h"

using namespace zarvo;

namespace {

const QString kDireccion = QStringLiteral("http//127.0.0.1/ZarvoServicios/");
const QString kAviso = QStringLiteral(
    "La dirección del servicio web en Configuracion.ini (clave WSDL) no es válida: "
    "\"http//127.0.0.1/ZarvoServicios/\". Debe empezar con http:// o https:// seguido del nombre o la "
    "dirección del servidor.");

class DireccionInutilizable : public pruebas::PaginaDevolucionPrueba {
 protected:
  void SetUp() override {
    PaginaDevolucionPrueba::SetUp();
    if (HasFatalFailure()) return;
    // A second online sign-in lets the cashier sign in offline.
    CerrarSesion();
    ASSERT_TRUE(Ingresar()) << Mensajes().toStdString();
    CerrarSesion();
    carpeta.EscribirConfiguracion({{QStringLiteral("RUTABD"), carpeta.Ruta() + QLatin1Char('/')},
                                   {QStringLiteral("WSDL"), kDireccion}});
    avisos->mensajes.clear();
    IngresarConTeclas();
  }

  void CerrarSesion() {
    ElegirEntrada(QStringLiteral("Cerrar Sesión"));
    ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Login);
  }

  // The three values typed, Tab between them, and Enter.
  void IngresarConTeclas() {
    ui::PaginaLogin& pagina = *ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage"));
    for (QLineEdit* e :
         {Controles(pagina).EditUsuario, Controles(pagina).EditPass, Controles(pagina).EditLicencia})
      e->clear();
    Controles(pagina).EditUsuario->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), usuario);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), clave);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("demo"));
    QSignalSpy fin(&ventana->login(), &ui::ControladorLogin::InicioSesionTerminado);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(fin.count() > 0 || fin.wait(60000));
  }

  // What the road said: its message boxes, or the notice it raised.
  QString Dicho() {
    ui::AvisoErrorLogin* aviso = ventana->login().recFondoMensajeLogin2();
    QStringList dicho = avisos->mensajes;
    if (aviso->isVisible()) dicho << Controles(aviso).lblMsgLogin2->text();
    return dicho.join(u'\n');
  }
};

TEST_F(DireccionInutilizable, TheOfflineSignInNamesTheAddress) {
  ASSERT_TRUE(ventana->login().UltimoResultado().Exitoso) << Mensajes().toStdString();
  EXPECT_TRUE(sesion.InicioSesionSinConexion);
  EXPECT_EQ(Mensajes(), kAviso);
  EXPECT_EQ(ventana->PaginaActual(), ui::Pagina::Venta);
}

// Each road to the back office, reached by the cashier signed in offline.
TEST_F(DireccionInutilizable, EveryRoadToTheBackOfficeNamesTheAddress) {
  ASSERT_TRUE(sesion.InicioSesionSinConexion);
  const struct {
    const char* camino;
    std::function<void()> tomar;
  } caminos[] = {
      {"Sincronizar Ventas",
       [this] {
         ui::PanelEnvioVentas& corrida = p->findChild<ui::EnvioVentasPantalla*>()->Corrida();
         QSignalSpy fin(&corrida, &ui::PanelEnvioVentas::Terminada);
         Controles(p).spdbtnSincronizarVentasPantallaVentas->click();
         ASSERT_TRUE(fin.count() > 0 || fin.wait(60000));
       }},
      {"Obtener Venta Web",
       [this] { ventana->findChild<QPushButton*>(QStringLiteral("spdbtnObtenerVentaWeb"))->click(); }},
      {"utilities: sending the logs",
       [this] { ventana->findChild<QPushButton*>(QStringLiteral("spdbtnEnviarLogs"))->click(); }},
      {"Nueva Devolución", [this] { AbrirDesdeMenu(); }},
      {"the returns history",
       [this] { ventana->findChild<ui::tbHistorialDevoluciones*>()->AbrirHistorialDevoluciones(); }},
      {"the full synchronisation",
       [this] { ventana->findChild<ui::SincronizacionManual*>()->spdbtnSincronizarConfigClick(); }},
      {"the synchronisation summary",
       [this] { ventana->findChild<ui::ResumenSincronizacionVentana*>()->ValidarRegistrosLocalVSWeb(2); }},
      // Last: its refusal leaves the payment panel over the pages.
      {"a credit sale",
       [this] {
         Escanear(QStringLiteral("5*PAN-CONCHA"));
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
         ui::trectCatalogoDinamico& panel = p->Pago().Panel();
         ASSERT_TRUE(panel.isVisible()) << Mensajes().toStdString();
         Controles(&panel).cmbTipoPagoEjecutaVenta->setCurrentIndex(int(TipoPagoVenta::Credito));
         Controles(&panel).chbxAplicarPagoEjecutaVenta->setChecked(false);
         QSignalSpy fin(&p->Pago(), &ui::ControladorPago::CobroTerminado);
         Controles(&panel).spdbtnEejcutaVentaCatalogoDinamico->click();
         ASSERT_TRUE(fin.count() > 0 || fin.wait(60000));
       }},
  };
  for (const auto& c : caminos) {
    SCOPED_TRACE(c.camino);
    avisos->mensajes.clear();
    c.tomar();
    ventana->trabajos().Esperar();
    EXPECT_EQ(Dicho(), kAviso);
    if (ventana->login().recFondoMensajeLogin2()->isVisible())
      Controles(ventana->login().recFondoMensajeLogin2()).spdbtAcptarMensajeLogin2->click();
  }
}

}  // namespace

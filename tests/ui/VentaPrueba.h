#pragma once

// The real window logged in to the fake back office as its cashier, the
// register and the no-printer choice saved in the settings: the sale page
// as a cashier first finds it.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <optional>

#include "AvisosConCajas.h"
#include "ControlesPantallas.h"
#include "ControlesVenta.h"
#include "TurnosAbiertos.h"
#include "app/Terminal.h"
#include "core/Sesion.h"
#include "core/store/AlmacenLocal.h"
#include "core/ui/ControladorLogin.h"
#include "core/ui/PaginaLogin.h"
#include "core/ui/PantallaConfiguracion.h"
#include "core/ui/TfrmLumeqPOS.h"
#include "fakes/backoffice/BackofficeFalso.h"
#include "sale/ui/ControladorPago.h"
#include "sale/ui/tbitemMainPos.h"
#include "support/AvisosGrabador.h"
#include "support/CarpetaProgramaTemporal.h"
#include "support/Espera.h"

namespace zarvo::pruebas {

inline const QString kSinImpresora = QStringLiteral("Sin impresora (tickets en PDF)");

// Sale A-77, sent whole, whose accounting posting lost its answer: every
// sales run names it "por confirmar" until a manager settles it.
inline void SembrarPosteoPorConfirmar(bd::Conexion& bd) {
  bd.Ejecutar(
      "INSERT INTO IdsPedidos (NumeroOrden, Serie, FolioVenta, Fecha, FechaTermino, IdEstatus, Enviado, "
      "IDPedido, IdCaja, IdEmpresa, Pendiente, EstadoPosteo) VALUES ('A-77', 'A', '77', '2026-12-14 "
      "10:00:00', '14/12/2026 10:00:00', '2', 1, 300, 1, 1, '0', 2)");
}

class VentaPrueba : public ::testing::Test {
 protected:
  void SetUp() override {
    backoffice.Iniciar();
    carpeta.EscribirConfiguracion({{QStringLiteral("RUTABD"), carpeta.Ruta() + QLatin1Char('/')},
                                   {QStringLiteral("WSDL"), backoffice.UrlBase()}});
    std::unique_ptr<AvisosGrabador> grabador;
    AvisosConCajas* conCajas = nullptr;
    if (cajasReales) {
      grabador.reset(conCajas = new AvisosConCajas);
      cerrador.emplace();
    } else {
      grabador = std::make_unique<AvisosGrabador>();
    }
    avisos = grabador.get();
    ventana = app::ArmarTerminal(sesion, almacen, std::move(grabador));
    if (conCajas) conCajas->padre = ventana.get();
    ventana->resize(1200, 800);
    ventana->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    ASSERT_TRUE(Ingresar()) << avisos->mensajes.join(u'\n').toStdString();
    PrepararTienda();
    ElegirCajaYGuardar();
    p = ventana->findChild<ui::tbitemMainPos*>(QStringLiteral("tbitemMainPos"));
    ASSERT_NE(p, nullptr);
    // A Monday at noon: inside every category's sale hours.
    p->EstablecerReloj([] { return QDateTime(QDate(2026, 12, 14), QTime(12, 0)); });
    ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::Venta) << avisos->mensajes.join(u'\n').toStdString();
    avisos->mensajes.clear();
    // The settings' box was closed with Enter: the window takes the keys again.
    if (cajasReales) {
      ASSERT_TRUE(Esperar([this] { return QApplication::activeWindow() == ventana.get(); }));
    }
  }

  bool Ingresar() {
    ui::PaginaLogin& pagina = *ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage"));
    Controles(pagina).EditUsuario->setText(usuario);
    Controles(pagina).EditPass->setText(clave);
    Controles(pagina).EditLicencia->setText(QStringLiteral("demo"));
    QSignalSpy fin(&ventana->login(), &ui::ControladorLogin::InicioSesionTerminado);
    Controles(pagina).spdbtnIngresarSistema->click();
    EXPECT_TRUE(fin.wait(120000));
    return ventana->login().UltimoResultado().Exitoso;
  }

  // Before the register is chosen: every register already has its shift
  // open, so the cash modal stays closed at the start of work.
  virtual void PrepararTienda() { AbrirTurnosDeLasCajas(Bd()); }

  // A first user lands on the settings: the register and no printer.
  void ElegirCajaYGuardar() {
    auto* configuracion =
        ventana->findChild<ui::PantallaConfiguracion*>(QStringLiteral("tbitemConfPrincipal"));
    ASSERT_NE(configuracion, nullptr);
    configuracion->ListarImpresoras = [] { return QStringList(); };
    configuracion->CargarConfiguracion();
    ASSERT_GT(Controles(configuracion).cbAlmacenSucursal->count(), 0);
    if (Controles(configuracion).cbAlmacenSucursal->currentIndex() < 0)
      Controles(configuracion).cbAlmacenSucursal->setCurrentIndex(0);
    const int caja = Controles(configuracion).cbNumeroCaja->findText(nombreCaja);
    ASSERT_GE(caja, 0);
    Controles(configuracion).cbNumeroCaja->setCurrentIndex(caja);
    const int impresora = Controles(configuracion).cbTicketImpresora->findText(kSinImpresora);
    ASSERT_GE(impresora, 0);
    Controles(configuracion).cbTicketImpresora->setCurrentIndex(impresora);
    Controles(configuracion).chbxTicketConf->setChecked(true);
    if (Controles(configuracion).cbTipoFuenteTicket->currentIndex() < 0)
      Controles(configuracion).cbTipoFuenteTicket->setCurrentIndex(0);
    Controles(configuracion).edtTamanoFuenteTicket->setText(QStringLiteral("10"));
    avisos->mensajes.clear();
    QTest::mouseClick(Controles(configuracion).spdbtnGuardarConfiguracionDentro, Qt::LeftButton);
    ASSERT_TRUE(avisos->mensajes.contains(QStringLiteral("Configuración guardada con éxito")))
        << avisos->mensajes.join(u'\n').toStdString()
        << Controles(configuracion).lblMensajeObligatoriosConfig->text().toStdString();
  }

  // Typed into the scanner edit and Enter, as a scanner does.
  void Escanear(const QString& codigo) {
    Controles(p).edtCodigoEscaner->setFocus();
    QTest::keyClicks(Controles(p).edtCodigoEscaner, codigo);
    QTest::keyClick(Controles(p).edtCodigoEscaner, Qt::Key_Return);
  }
  int Filas() const { return Controles(p).strgrdDatosVenta->model()->rowCount(); }
  // The ticket on screen paid in cash through the payment panel.
  void PagarEnEfectivo() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    ui::trectCatalogoDinamico& panel = p->Pago().Panel();
    ASSERT_TRUE(panel.isVisible());
    Controles(&panel).cmbTipoPagoEjecutaVenta->setCurrentIndex(int(TipoPagoVenta::Contado));
    QSignalSpy cobrado(&p->Pago(), &ui::ControladorPago::CobroTerminado);
    Controles(&panel).spdbtnPagoAutomatico->click();
    ASSERT_TRUE(cobrado.count() > 0 || cobrado.wait(60000));
  }
  // Today's only stored sale shown read-only from the page's lookup.
  void MostrarVentaGuardada() {
    auto* c = ventana->findChild<ui::ConsultaVentasPantalla*>(
        QStringLiteral("rectFondoVentasHistorialPantallaVentas"));
    Controles(p).spdbtnConsultarHistorialVentas->click();
    Controles(c).btnConsultarHistorialVentasPantalla->click();
    ASSERT_EQ(Controles(c).strgrdVentasHistorialPantalla->model()->rowCount(), 1)
        << avisos->mensajes.join(u'\n').toStdString();
    Controles(c).strgrdVentasHistorialPantalla->selectRow(0);
    Controles(c).btnAceptarSelHistorialVentasPantalla->click();
    ASSERT_GT(p->Puertos().ciclo.IdVentaConsultada(), 0) << avisos->mensajes.join(u'\n').toStdString();
  }
  QString Celda(int fila, int columna) const {
    const QAbstractItemModel* m = Controles(p).strgrdDatosVenta->model();
    return m->data(m->index(fila, columna)).toString();
  }
  bd::Conexion& Bd() { return ventana->almacen().DatosLumeqsysVR(); }

  // Messages also shown as real boxes (set before SetUp).
  bool cajasReales = false;
  std::optional<CerrarCajasConEnter> cerrador;
  // The cashier and register a fixture sells with.
  QString usuario = QStringLiteral("cajero1");
  QString clave = QStringLiteral("secreto1");
  QString nombreCaja = QStringLiteral("Caja 1");
  BackofficeFalso backoffice;
  CarpetaProgramaTemporal carpeta;
  Sesion sesion;
  AlmacenLocal almacen{sesion};
  AvisosGrabador* avisos = nullptr;
  std::unique_ptr<ui::TfrmLumeqPOS> ventana;
  ui::tbitemMainPos* p = nullptr;
};

}  // namespace zarvo::pruebas

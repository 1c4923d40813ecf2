// The cash-handling modal through the real window: a register without a
// shift is opened with a deposit that stores the shift and the skim and
// prints one ticket; a withdrawal above the cash held is refused.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "ControlesCaja.h"
#include "ControlesVenta.h"
#include "RecorridoFoco.h"
#include "VentaPrueba.h"
#include "core/Cifrado.h"
#include "core/modules/LNConfiguracion.h"
#include "core/ui/MenuLateral.h"
#include "register/MovimientoEfectivo.h"
#include "register/ui/efectivo/recDepositos.h"
#include "sale/FlujoVenta.h"
#include "support/TiendaPermisos.h"
#include "ui/ControlesPantallas.h"

using namespace zarvo;

namespace {

class ManejoEfectivoVentana : public pruebas::VentaPrueba {
 protected:
  // The register starts without a shift.
  void PrepararTienda() override {}

  ui::recDepositos& Modal() { return *ventana->findChild<ui::recDepositos*>(QStringLiteral("recDepositos")); }
  QStringList Pdfs() const {
    return QDir(carpeta.Ruta() + QStringLiteral("/Tickets"))
        .entryList({QStringLiteral("*.pdf")}, QDir::Files);
  }
  int Contar(const char* sql) {
    bd::Sentencia s = Bd().Preparar(sql);
    return s.Siguiente() ? s.Entero("N") : -1;
  }
  void Capturar(const QString& concepto, const QString& importe) {
    ui::recDepositos& m = Modal();
    const auto k = Controles(&m);
    k.cbConcepto->setCurrentIndex(k.cbConcepto->findText(concepto));
    k.edtImporteDeposito->setText(importe);
  }
  // The guard and the button are given back on every way out.
  void EsperarLiberado() {
    EXPECT_FALSE(Modal().RegistrandoMovimientoEfectivo());
    EXPECT_TRUE(Controles(&Modal()).spdbtnAceptarDeposito->isEnabled());
  }
};

TEST_F(ManejoEfectivoVentana, TheOpeningDepositStoresShiftAndSkimAndPrintsOneTicket) {
  ui::recDepositos& m = Modal();
  const auto k = Controles(&m);
  ASSERT_TRUE(m.isVisible());
  EXPECT_EQ(k.lblTituloDeposito->text(), QStringLiteral("Abrir Caja"));
  EXPECT_TRUE(k.chbxDeposito->isChecked());
  EXPECT_TRUE(k.chbxRetiro->isHidden());
  EXPECT_TRUE(k.layCancelarDeposito->isHidden());
  // Only the deposit concepts, the id riding with each item.
  ASSERT_EQ(k.cbConcepto->count(), 1);
  EXPECT_EQ(k.cbConcepto->itemData(0).toInt(), 2);

  // A failed check keeps the modal open and stores nothing.
  k.spdbtnAceptarDeposito->click();
  EXPECT_EQ(k.lblErrorDeposito->text(), QStringLiteral("Debe seleccionar un Concepto"));
  EsperarLiberado();
  Capturar(QStringLiteral("Fondo de caja"), QStringLiteral("1.2.3"));
  k.spdbtnAceptarDeposito->click();
  EXPECT_FALSE(k.lblErrorDeposito->text().isEmpty());
  EsperarLiberado();
  EXPECT_EQ(Contar("SELECT COUNT(*) AS N FROM IdsTurnos"), 0);
  EXPECT_TRUE(Pdfs().isEmpty());

  Capturar(QStringLiteral("Fondo de caja"), QStringLiteral("500"));
  k.spdbtnAceptarDeposito->click();
  EXPECT_FALSE(m.isVisible()) << avisos->mensajes.join(u'\n').toStdString();
  EsperarLiberado();
  const int idCaja = sesion.CajaActual.IdCaja;
  bd::Sentencia turno =
      Bd().Preparar("SELECT IdTurno FROM IdsTurnos WHERE IdCaja = :PIdCaja AND FechaCierre IS NULL");
  turno.Enlazar("PIdCaja", idCaja);
  ASSERT_TRUE(turno.Siguiente());
  const int idTurno = turno.Entero("IdTurno");
  bd::Sentencia skim = Bd().Preparar(
      "SELECT IdTurno, IdTipoSkim, IdCaja, Importe, IdConceptoSkim, ValorTipoCambio FROM IdsSkims");
  ASSERT_TRUE(skim.Siguiente());
  EXPECT_EQ(skim.Entero("IdTurno"), idTurno);
  EXPECT_EQ(skim.Entero("IdTipoSkim"), 2);
  EXPECT_EQ(skim.Entero("IdCaja"), idCaja);
  EXPECT_DOUBLE_EQ(skim.Real("Importe"), 500);
  EXPECT_EQ(skim.Entero("IdConceptoSkim"), 2);
  EXPECT_DOUBLE_EQ(skim.Real("ValorTipoCambio"), 1);
  EXPECT_FALSE(skim.Siguiente());
  EXPECT_EQ(Pdfs().size(), 1) << avisos->mensajes.join(u'\n').toStdString();
  // The register is open and under any limit: nothing reopens the modal.
  Controles(p).spdbtnNuevaVenta->click();
  EXPECT_FALSE(m.isVisible());
}

// As a new cashier works: the settings saved and their box closed with
// Enter, the register opened with Enter in the float field, then the
// scanner, with no click anywhere. Keys go to the window, as a keyboard's do.
class AbrirCajaConCajas : public ManejoEfectivoVentana {
 protected:
  AbrirCajaConCajas() { cajasReales = true; }
  void Teclear(const char* texto) {
    for (const char* c = texto; *c; ++c) QTest::keyClick(ventana->windowHandle(), *c);
  }
};

TEST_F(AbrirCajaConCajas, TheScannersEnterAddsTheLineRightAfterTheRegisterIsOpened) {
  ui::recDepositos& m = Modal();
  const auto k = Controles(&m);
  ASSERT_TRUE(m.isVisible());
  QTest::keyClick(ventana->windowHandle(), Qt::Key_Down);  // the one deposit concept
  for (int i = 0; i < 10 && QApplication::focusWidget() != k.edtImporteDeposito; ++i)
    QTest::keyClick(ventana->windowHandle(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), k.edtImporteDeposito);
  Teclear("500");
  QTest::keyClick(ventana->windowHandle(), Qt::Key_Return);
  ASSERT_FALSE(m.isVisible()) << avisos->mensajes.join(u'\n').toStdString();

  Teclear("7501000111109");
  QTest::keyClick(ventana->windowHandle(), Qt::Key_Return);
  EXPECT_EQ(Filas(), 1) << avisos->mensajes.join(u'\n').toStdString();
}

TEST_F(ManejoEfectivoVentana, AWithdrawalAboveTheCashHeldIsRefusedAndCancelFreesThePage) {
  ui::recDepositos& m = Modal();
  const auto k = Controles(&m);
  Capturar(QStringLiteral("Fondo de caja"), QStringLiteral("500"));
  k.spdbtnAceptarDeposito->click();
  ASSERT_FALSE(m.isVisible());

  Controles(p).spdbtnDepositoRetiro->click();
  ASSERT_TRUE(m.isVisible());
  EXPECT_EQ(k.lblTituloDeposito->text(), QStringLiteral("Manejo de Efectivo"));
  EXPECT_TRUE(k.chbxRetiro->isChecked());
  EXPECT_TRUE(k.chbxDeposito->isEnabled());
  EXPECT_FALSE(k.layCancelarDeposito->isHidden());
  Capturar(QStringLiteral("Pago a proveedor"), QStringLiteral("500.01"));
  k.spdbtnAceptarDeposito->click();
  EXPECT_EQ(k.lblErrorDeposito->text(),
            QStringLiteral("El importe a retirar debe ser menor a la cantidad en Caja"));
  EsperarLiberado();
  EXPECT_EQ(Contar("SELECT COUNT(*) AS N FROM IdsSkims"), 1);
  EXPECT_EQ(Pdfs().size(), 1);

  k.spdbtnCancelarDeposito->click();
  EXPECT_FALSE(m.isVisible());
  EXPECT_TRUE(Controles(p).spdbtnNuevaVenta->isVisible());
}

// The shift check after a sale and the quick sale's button open the modal
// without the page's button: over the upload's prompt or a payment under
// way the flow refuses it and nothing opens; at rest it opens again.
TEST_F(ManejoEfectivoVentana, OverThePromptOrAPaymentTheModalOpensNothing) {
  using Evento = FlujoVenta::Evento;
  ui::recDepositos& m = Modal();
  FlujoVenta& flujo = p->Flujo();
  ASSERT_TRUE(m.isVisible());  // no shift yet
  ASSERT_EQ(flujo.ModalesAbiertos(), 1);
  ventana->OcultarModal(&m);
  ASSERT_TRUE(flujo.EnReposo());
  const struct {
    const char* estado;
    std::function<void()> ocupar, liberar;
  } estados[] = {
      {"prompt showing",
       [&] {
         flujo.PedirAviso();
         ASSERT_TRUE(flujo.Ocurre(Evento::MostrarAviso));
       },
       [&] { ASSERT_TRUE(flujo.Ocurre(Evento::ResponderAviso)); }},
      {"payment under way",
       [&] {
         ASSERT_TRUE(flujo.Ocurre(Evento::AbrirPanelPago));
         ASSERT_TRUE(flujo.Ocurre(Evento::Cobrar));
       },
       [&] {
         flujo.CobroTerminado(false);
         ASSERT_TRUE(flujo.Ocurre(Evento::SalirPanel));
       }},
  };
  const struct {
    const char* via;
    std::function<void()> abrir;
  } vias[] = {
      {"the shift check", [&] { m.RevisarEfectivoEnCaja(); }},
      {"the quick sale's button", [&] { m.spdbtnDepositoRetiroClick(); }},
  };
  for (const auto& estado : estados)
    for (const auto& via : vias) {
      SCOPED_TRACE(std::string(estado.estado) + " / " + via.via);
      estado.ocupar();
      const bool cubierta = flujo.PaginaCubierta();
      via.abrir();
      EXPECT_FALSE(m.isVisible());
      EXPECT_EQ(flujo.ModalesAbiertos(), 0);
      EXPECT_EQ(flujo.PaginaCubierta(), cubierta);
      estado.liberar();
      ASSERT_TRUE(flujo.EnReposo());
    }
  m.RevisarEfectivoEnCaja();
  EXPECT_TRUE(m.isVisible());
  EXPECT_EQ(flujo.ModalesAbiertos(), 1);
  EXPECT_FALSE(ventana->findChild<QWidget*>(QStringLiteral("TabControl1"))->isEnabled());
}

TEST_F(ManejoEfectivoVentana, TheManagersKeyIsAskedWhenTheSettingIsOnOrUnreadableAndAWrongOneOpensNothing) {
  const int idEmpresa = sesion.IdEmpresaActual;
  const auto ajuste = [&](const char* valor) {
    bd::Sentencia borrar = Bd().Preparar(
        "DELETE FROM Configuraciones WHERE Configuracion = 'SolicitarAutorizacionRetirosDepositos'");
    borrar.Ejecutar();
    if (!valor) return;
    bd::Sentencia insertar = Bd().Preparar(
        "INSERT INTO Configuraciones (Configuracion, Valor, IdEmpresa) "
        "VALUES ('SolicitarAutorizacionRetirosDepositos', :PValor, :PIdEmpresa)");
    insertar.Enlazar("PValor", QString::fromUtf8(valor)).Enlazar("PIdEmpresa", idEmpresa).Ejecutar();
  };
  struct Caso {
    const char* valor;  // null: no row
    bool requiere;
  };
  // A value that does not read as a Boolean asks for the key.
  for (const Caso& caso : {Caso{nullptr, false}, Caso{"False", false}, Caso{"0", false}, Caso{"True", true},
                           Caso{"-1", true}, Caso{"quizá", true}}) {
    ajuste(caso.valor);
    EXPECT_EQ(RequiereAutorizacionRetirosDepositos(Bd(), idEmpresa), caso.requiere)
        << (caso.valor ? caso.valor : "(no row)");
  }

  ajuste("True");
  Bd().Preparar("UPDATE IdsUsuariosGerente SET Clave = :PClave")
      .Enlazar("PClave", CifrarTexto(QStringLiteral("1234")))
      .Ejecutar();
  ui::recDepositos& m = Modal();
  const auto k = Controles(&m);
  const auto aceptar = [&](const QString& clave) {
    Capturar(QStringLiteral("Fondo de caja"), QStringLiteral("0"));
    k.edtClaveGerenteDeposito->setText(clave);
    avisos->mensajes.clear();
    k.spdbtnAceptarDeposito->click();
    EsperarLiberado();
  };
  // With manager users: the chosen user's digest decides.
  m.RevisarEfectivoEnCaja();
  ASSERT_FALSE(k.layGerenteDeposito->isHidden());
  ASSERT_FALSE(k.laycbGerenteDeposito->isHidden());
  k.cbGerenteDeposito->setCurrentIndex(k.cbGerenteDeposito->findText(QStringLiteral("gerente")));
  aceptar(QStringLiteral("999"));
  EXPECT_TRUE(avisos->mensajes.contains(QStringLiteral("La clave es incorrecta")));
  EXPECT_EQ(Contar("SELECT COUNT(*) AS N FROM IdsTurnos"), 0);

  // Without them the warehouse key decides; an empty stored digest never matches.
  Bd().Preparar("DELETE FROM IdsUsuariosGerente").Ejecutar();
  Bd().Preparar("UPDATE IdsAlmacenes SET ClaveGerente = ''").Ejecutar();
  m.RevisarEfectivoEnCaja();
  ASSERT_TRUE(k.laycbGerenteDeposito->isHidden());
  aceptar(QString());
  EXPECT_EQ(k.lblErrorDeposito->text(), QStringLiteral("El campo Clave es obligatorio"));
  aceptar(QStringLiteral("1234"));
  EXPECT_TRUE(avisos->mensajes.contains(QStringLiteral("La clave es incorrecta")));
  EXPECT_EQ(Contar("SELECT COUNT(*) AS N FROM IdsTurnos"), 0);

  Bd().Preparar("UPDATE IdsAlmacenes SET ClaveGerente = :PClave")
      .Enlazar("PClave", CifrarTexto(QStringLiteral("1234")))
      .Ejecutar();
  aceptar(QStringLiteral("1234"));
  EXPECT_FALSE(m.isVisible()) << avisos->mensajes.join(u'\n').toStdString();
  EXPECT_EQ(Contar("SELECT COUNT(*) AS N FROM IdsTurnos WHERE FechaCierre IS NULL"), 1);
  EXPECT_EQ(Contar("SELECT COUNT(*) AS N FROM IdsSkims"), 1);
}

// A register above the company's limit gets the withdrawal-only form with
// the company's warning; a withdrawal that brings it back under closes it.
TEST_F(ManejoEfectivoVentana, AboveTheLimitOnlyAWithdrawalIsOfferedUntilTheCashIsBackUnder) {
  ui::recDepositos& m = Modal();
  const auto k = Controles(&m);
  Capturar(QStringLiteral("Fondo de caja"), QStringLiteral("500"));
  k.spdbtnAceptarDeposito->click();
  ASSERT_FALSE(m.isVisible());
  for (const auto& [clave, valor] : {std::pair{"ImporteMaximoATenerEnCaja", "400"},
                                     std::pair{"MensajeRetirosMaximoEnCaja", "Retire el excedente"}}) {
    bd::Sentencia s = Bd().Preparar(
        "INSERT INTO Configuraciones (Configuracion, Valor, IdEmpresa) VALUES (:PClave, :PValor, "
        ":PIdEmpresa)");
    s.Enlazar("PClave", QString::fromUtf8(clave)).Enlazar("PValor", QString::fromUtf8(valor));
    s.Enlazar("PIdEmpresa", sesion.IdEmpresaActual).Ejecutar();
  }

  Controles(p).spdbtnNuevaVenta->click();
  ASSERT_TRUE(m.isVisible());
  EXPECT_EQ(k.lblTituloDeposito->text(), QStringLiteral("Manejo de Efectivo"));
  EXPECT_TRUE(k.chbxRetiro->isChecked());
  EXPECT_TRUE(k.chbxDeposito->isHidden());
  EXPECT_TRUE(k.lblMensajeMaximoCaja->isVisible());
  EXPECT_EQ(k.lblMensajeMaximoCaja->text(), QStringLiteral("Retire el excedente"));
  EXPECT_DOUBLE_EQ(sesion.EfectivoEnCaja, 500);
  // Only the withdrawal concepts.
  ASSERT_EQ(k.cbConcepto->count(), 2);
  EXPECT_EQ(k.cbConcepto->itemData(0).toInt(), 1);
  EXPECT_EQ(k.cbConcepto->itemData(1).toInt(), 3);

  Capturar(QStringLiteral("Pago a proveedor"), QStringLiteral("150"));
  k.spdbtnAceptarDeposito->click();
  EsperarLiberado();
  EXPECT_FALSE(m.isVisible()) << k.lblErrorDeposito->text().toStdString();
  EXPECT_EQ(Contar("SELECT COUNT(*) AS N FROM IdsSkims WHERE IdTipoSkim = 1 AND Importe = 150"), 1);
  EXPECT_DOUBLE_EQ(sesion.EfectivoEnCaja, 350);
  EXPECT_EQ(Pdfs().size(), 2);
}

// A currency without today's rate asks for it over the modal, in the
// modal's context; the movement then stores that rate.
TEST_F(ManejoEfectivoVentana, AForeignCurrencyWithoutTodaysRateAsksForItAndTheDepositKeepsIt) {
  ui::recDepositos& m = Modal();
  const auto k = Controles(&m);
  Capturar(QStringLiteral("Fondo de caja"), QStringLiteral("500"));
  k.spdbtnAceptarDeposito->click();
  ASSERT_FALSE(m.isVisible());
  Bd().Ejecutar("DELETE FROM IdsTiposCambio");

  Controles(p).spdbtnDepositoRetiro->click();
  ASSERT_TRUE(m.isVisible());
  k.chbxDeposito->click();
  const int usd = k.cbMonedaDepositos->findText(QStringLiteral("USD"));
  ASSERT_GE(usd, 0);
  k.cbMonedaDepositos->setCurrentIndex(usd);
  emit k.cbMonedaDepositos->activated(usd);
  auto* ventanaTipo = ventana->findChild<QWidget*>(QStringLiteral("RecValorTipoCambio"));
  ASSERT_TRUE(ventanaTipo->isVisible());
  EXPECT_EQ(ventana->findChild<QLabel*>(QStringLiteral("lblTituloTipoCambio"))->text(),
            QStringLiteral("Manejo de Efectivo"));
  EXPECT_EQ(k.lblErrorDeposito->text(),
            QStringLiteral("No se encontró un tipo cambio para la moneda seleccionada."));
  auto* tipo = ventana->findChild<QLineEdit*>(QStringLiteral("edtTipoCambio"));
  tipo->setFocus();
  QTest::keyClicks(tipo, QStringLiteral("17.50"));
  ventana->findChild<QPushButton*>(QStringLiteral("spdbtnAceptarTipoCambio"))->click();
  EXPECT_FALSE(ventanaTipo->isVisible());
  ASSERT_TRUE(m.isVisible());
  EXPECT_TRUE(k.lblErrorDeposito->text().isEmpty());

  Capturar(QStringLiteral("Fondo de caja"), QStringLiteral("10"));
  k.spdbtnAceptarDeposito->click();
  EsperarLiberado();
  EXPECT_FALSE(m.isVisible()) << k.lblErrorDeposito->text().toStdString();
  bd::Sentencia skim = Bd().Preparar(
      "SELECT Importe, ClaveMoneda, ValorTipoCambio FROM IdsSkims ORDER BY IdSkim DESC LIMIT 1");
  ASSERT_TRUE(skim.Siguiente());
  EXPECT_DOUBLE_EQ(skim.Real("Importe"), 10);
  EXPECT_EQ(skim.Texto("ClaveMoneda"), QStringLiteral("USD"));
  EXPECT_DOUBLE_EQ(skim.Real("ValorTipoCambio"), 17.5);
}

// Tab past the last button comes back to the form, never to the blocked
// page behind, in either form of the modal.
TEST_F(ManejoEfectivoVentana, TabPastTheLastButtonComesBackToTheConcept) {
  ui::recDepositos& m = Modal();
  const auto k = Controles(&m);
  ASSERT_TRUE(m.isVisible());
  k.spdbtnAceptarDeposito->setFocus();
  QTest::keyClick(k.spdbtnAceptarDeposito, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), k.cbConcepto);

  Capturar(QStringLiteral("Fondo de caja"), QStringLiteral("500"));
  k.spdbtnAceptarDeposito->click();
  ASSERT_FALSE(m.isVisible());
  Controles(p).spdbtnDepositoRetiro->click();
  ASSERT_TRUE(m.isVisible());
  k.spdbtnCancelarDeposito->setFocus();
  QTest::keyClick(k.spdbtnCancelarDeposito, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), k.cbConcepto);
}

// The modal by keyboard alone: Enter ticks a type box and the concepts
// follow it, Tab goes round the form and its buttons and never leaves the
// modal, Enter on a button clicks it; the sale page's "&Depósito/Retiro" is
// reached with Tab and opened with Enter.
TEST_F(ManejoEfectivoVentana, TheModalIsWorkedByKeyboardAndKeepsTheFocus) {
  using pruebas::NombreFoco;
  using pruebas::Tab;
  ui::recDepositos& m = Modal();
  const auto k = Controles(&m);
  ASSERT_TRUE(m.isVisible());
  EXPECT_EQ(NombreFoco(), QStringLiteral("cbConcepto"));
  QTest::keyClick(k.cbConcepto, Qt::Key_Down);
  Tab();
  ASSERT_EQ(NombreFoco(), QStringLiteral("edtImporteDeposito"));
  QTest::keyClicks(k.edtImporteDeposito, QStringLiteral("500"));
  QTest::keyClick(k.edtImporteDeposito, Qt::Key_Return);
  ASSERT_FALSE(m.isVisible()) << k.lblErrorDeposito->text().toStdString();

  // From the page's entry, Tab reaches "&Depósito/Retiro"; Enter opens the modal.
  for (int i = 0; i < 40 && NombreFoco() != QStringLiteral("spdbtnDepositoRetiro"); ++i) Tab();
  ASSERT_EQ(NombreFoco(), QStringLiteral("spdbtnDepositoRetiro"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_TRUE(m.isVisible());
  ASSERT_EQ(NombreFoco(), QStringLiteral("chbxDeposito"));
  EXPECT_TRUE(k.chbxRetiro->isChecked());

  // Enter ticks "Depósito": its concepts, the focus on the concept.
  QTest::keyClick(k.chbxDeposito, Qt::Key_Return);
  EXPECT_TRUE(k.chbxDeposito->isChecked());
  EXPECT_FALSE(k.chbxRetiro->isChecked());
  EXPECT_NE(k.cbConcepto->findText(QStringLiteral("Fondo de caja")), -1);
  ASSERT_EQ(NombreFoco(), QStringLiteral("cbConcepto"));
  for (const char* siguiente : {"edtImporteDeposito", "cbMonedaDepositos", "spdbtnAceptarDeposito",
                                "spdbtnCancelarDeposito", "cbConcepto"}) {
    Tab();
    EXPECT_EQ(NombreFoco().toStdString(), siguiente);
  }
  // Back past the concept to "Retiro", which Enter ticks.
  Tab(false);
  ASSERT_EQ(NombreFoco(), QStringLiteral("chbxRetiro"));
  QTest::keyClick(k.chbxRetiro, Qt::Key_Return);
  EXPECT_TRUE(k.chbxRetiro->isChecked());
  EXPECT_NE(k.cbConcepto->findText(QStringLiteral("Pago a proveedor")), -1);
  EXPECT_EQ(NombreFoco(), QStringLiteral("cbConcepto"));

  // Enter on "&Cancelar" closes the modal.
  for (int i = 0; i < 10 && NombreFoco() != QStringLiteral("spdbtnCancelarDeposito"); ++i) Tab();
  ASSERT_EQ(NombreFoco(), QStringLiteral("spdbtnCancelarDeposito"));
  QTest::keyClick(k.spdbtnCancelarDeposito, Qt::Key_Return);
  EXPECT_FALSE(m.isVisible());
  EXPECT_EQ(Contar("SELECT COUNT(*) AS N FROM IdsSkims"), 1);
}

// Whether a shown modal's title is white text on a purple band: its area
// in the modal's own rendering holds more purple than white.
::testing::AssertionResult TituloLegible(QWidget* modal, QLabel* titulo) {
  const QImage imagen = modal->grab().toImage();
  const QRect area(titulo->mapTo(modal, QPoint(0, 0)), titulo->size());
  int blancos = 0, morados = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = imagen.pixelColor(x, y);
      if (c.red() > 235 && c.green() > 235 && c.blue() > 235) ++blancos;
      if (c.blue() > c.green() + 60 && c.red() > c.green() + 20) ++morados;
    }
  if (blancos > 0 && morados > blancos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << titulo->objectName().toStdString() << ": " << blancos
                                       << " white and " << morados << " purple pixels";
}

// The titles of the cash modal, of the rate capture it opens and of the
// sale's remarks are white on their own purple band.
TEST_F(ManejoEfectivoVentana, TheModalTitlesCanBeRead) {
  ui::recDepositos& m = Modal();
  const auto k = Controles(&m);
  ASSERT_TRUE(m.isVisible());
  EXPECT_TRUE(TituloLegible(m.findChild<QWidget*>(QStringLiteral("recDatosDepositos")), k.lblTituloDeposito));
  Capturar(QStringLiteral("Fondo de caja"), QStringLiteral("500"));
  k.spdbtnAceptarDeposito->click();
  ASSERT_FALSE(m.isVisible());

  Bd().Ejecutar("DELETE FROM IdsTiposCambio");
  Controles(p).spdbtnDepositoRetiro->click();
  const int usd = k.cbMonedaDepositos->findText(QStringLiteral("USD"));
  ASSERT_GE(usd, 0);
  k.cbMonedaDepositos->setCurrentIndex(usd);
  emit k.cbMonedaDepositos->activated(usd);
  auto* captura = ventana->findChild<QWidget*>(QStringLiteral("RecValorTipoCambio"));
  ASSERT_TRUE(captura->isVisible());
  EXPECT_TRUE(TituloLegible(captura, captura->findChild<QLabel*>(QStringLiteral("lblTituloTipoCambio"))));
  ventana->findChild<QPushButton*>(QStringLiteral("spdbtnCancelarTipoCambio"))->click();
  k.spdbtnCancelarDeposito->click();
  ASSERT_FALSE(m.isVisible());

  Controles(p).spdbtnObservacionesEncabezado->click();
  auto* observaciones = ventana->findChild<QWidget*>(QStringLiteral("trectFondoObservacionesEncabezado"));
  ASSERT_TRUE(observaciones->isVisible());
  EXPECT_TRUE(TituloLegible(observaciones, observaciones->findChild<QLabel*>(QStringLiteral("Label10"))));
}

// "Abrir Caja" for a company without deposit concepts says why it cannot
// open the register, keeps the check, and lets the cashier reach the side
// menu (here to log out).
class ManejoEfectivoSinConceptos : public ManejoEfectivoVentana {
 protected:
  void PrepararTienda() override { Bd().Ejecutar("DELETE FROM IdsConceptosSkims WHERE IdTipoSkim = 2"); }
};

TEST_F(ManejoEfectivoSinConceptos, TheModalSaysWhyAndTheSideMenuIsTheWayOut) {
  using pruebas::NombreFoco;
  using pruebas::Tab;
  const QString porQue = QStringLiteral(
      "No hay conceptos de depósito para la empresa; sincronice el catálogo o avise al administrador.");
  ui::recDepositos& m = Modal();
  const auto k = Controles(&m);
  ASSERT_TRUE(m.isVisible());
  EXPECT_EQ(k.lblTituloDeposito->text(), QStringLiteral("Abrir Caja"));
  EXPECT_EQ(k.cbConcepto->count(), 0);
  EXPECT_FALSE(k.lblErrorDeposito->isHidden());
  EXPECT_EQ(k.lblErrorDeposito->text(), porQue);

  // The check still refuses the deposit, with the reason.
  ASSERT_EQ(NombreFoco(), QStringLiteral("cbConcepto"));
  Tab();
  QTest::keyClicks(k.edtImporteDeposito, QStringLiteral("100"));
  QTest::keyClick(k.edtImporteDeposito, Qt::Key_Return);
  EXPECT_TRUE(m.isVisible());
  EXPECT_EQ(k.lblErrorDeposito->text(), porQue);
  EXPECT_EQ(Contar("SELECT COUNT(*) AS N FROM IdsTurnos"), 0);

  // "&Menú" opens the side menu over the modal; an entry leaves.
  for (int i = 0; i < 10 && NombreFoco() != QStringLiteral("spdbtnMenuDeposito"); ++i) Tab();
  ASSERT_EQ(NombreFoco(), QStringLiteral("spdbtnMenuDeposito"));
  QTest::keyClick(k.spdbtnMenuDeposito, Qt::Key_Return);
  ui::MenuLateral& menu = ventana->Menu();
  ASSERT_TRUE(menu.isVisible());
  const auto salir = Controles(menu).treViewMenu->findItems(QStringLiteral("Cerrar Sesión"),
                                                            Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(salir.size(), 1);
  Controles(menu).treViewMenu->setCurrentItem(salir.first());
  EXPECT_EQ(ventana->PaginaActual(), ui::Pagina::Login);
  EXPECT_FALSE(m.isVisible());
}

}  // namespace

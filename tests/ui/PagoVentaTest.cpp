// Paying the sale on screen: the payment panel opened by F5, its handlers,
// the payment worker with its own connection to the store, and what the
// store holds afterwards. What needs the back office (a credit sale's
// connection check and validation) or the whole window (the 1366x768 fit
// beside the settings page) runs through the real window; the rest on the
// sale page alone.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QScrollArea>
#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>

#include "Contraste.h"
#include "ControlesPantallas.h"
#include "ControlesVenta.h"
#include "RecorridoFoco.h"
#include "TecladoX.h"
#include "VentaPrueba.h"
#include "VentaSola.h"
#include "core/Logs.h"
#include "core/ui/PanelesLogin.h"
#include "core/ui/PantallaConfiguracion.h"
#include "payment/LNTiposCambio.h"
#include "payment/ProcesoPago.h"
#include "payment/ui/RecValorTipoCambio.h"
#include "payment/ui/trectCatalogoDinamico.h"
#include "sale/Venta.h"
#include "sale/ui/ControladorPago.h"

using namespace zarvo;

namespace {

// The helpers over either fixture: the real window logged in, or the sale
// page alone on the fake shell over its small shop.
template <class Base>
class Pago : public Base {
 protected:
  ui::trectCatalogoDinamico& Panel() { return this->p->Pago().Panel(); }
  QLineEdit* Edicion(const char* nombre) {
    return Panel().template findChild<QLineEdit*>(QLatin1String(nombre));
  }

  // 250.50 without any promotion: five conchas at 9.50 and 35 chewing gums
  // at 5.00 + 16 % IVA (28.00 broken out).
  void Timbrar() {
    this->Escanear(QStringLiteral("5*PAN-CONCHA"));
    this->Escanear(QStringLiteral("35*7501000111109"));
    ASSERT_EQ(this->Filas(), 2) << this->avisos->mensajes.join(u'\n').toStdString();
    ASSERT_EQ(Controles(this->p).lblDatoTotal->text(), QStringLiteral("250.50"));
  }
  void F5() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5); }
  void Teclear(const char* edicion, const QString& texto) {
    QLineEdit* e = Edicion(edicion);
    ASSERT_NE(e, nullptr) << edicion;
    e->setFocus();
    QTest::keyClicks(e, texto);
  }
  // Presses a button that starts the payment and waits for its answer.
  bool Cobrar(QPushButton* boton) {
    QSignalSpy fin(&this->p->Pago(), &ui::ControladorPago::CobroTerminado);
    boton->click();
    return fin.count() > 0 || fin.wait(60000);
  }
  void Ejecutar(const char* sql, const QVariantList& valores = {}) {
    bd::Sentencia s = this->Bd().Preparar(sql);
    for (int i = 0; i < valores.size(); ++i) {
      // Appended, not "P" + …: GCC 12 at -O3 warns on that form's inlined
      // insert at the front (-Wrestrict), wrongly.
      std::string nombre = "P";
      nombre += std::to_string(i);
      if (valores[i].typeId() == QMetaType::QString)
        s.Enlazar(nombre, valores[i].toString());
      else
        s.Enlazar(nombre, valores[i].toDouble());
    }
    s.Ejecutar();
  }
  // "Dólares" (form 9, in USD) among the register's forms.
  void AgregarFormaDolares() {
    Ejecutar(
        "INSERT INTO idsFormasPagoPorCaja (IdCajaFormaPago, IdCaja, IdFormaPago, NombreCaja, FormaPago, "
        "ClaveSAT) VALUES (9, 1, 9, 'Caja 1', 'Dólares', 'USD')");
    Ejecutar(
        "INSERT INTO IdsFormasPago (ID, Descripcion, ContabilizaDocumento, UsaReferencia) "
        "VALUES (9, 'DÓLARES', 0, 0)");
  }
  double Numero(const char* sql, int id) {
    bd::Sentencia s = this->Bd().Preparar(sql);
    s.Enlazar("PId", id);
    return s.Siguiente() ? s.Real("N") : -1;
  }
  int IdPedidoPorFolio(const QString& folio) {
    bd::Sentencia s = this->Bd().Preparar("SELECT ID FROM IdsPedidos WHERE FolioVenta = :PFolio");
    s.Enlazar("PFolio", folio);
    return s.Siguiente() ? s.Entero("ID") : 0;
  }
};

using PagoVenta = Pago<pruebas::VentaPrueba>;

// The sale page alone over its shop and what a payment reads.
class PagoSola : public Pago<pruebas::VentaSola> {
 protected:
  PagoSola() { SembrarCobro(); }
};

// Ports that record what a payment hands on to printing and to the upload,
// in place of the window's printer and back office: without any wired the
// page refuses to start.
class PagoSolaConPuertos : public PagoSola {
 protected:
  PagoSolaConPuertos() {
    p->Pago().Conectar({&impresion, &subida, [] {}});
  }
  QList<int> Impresos() { return impresion.Ids(); }
  QList<int> Subidos() { return subida.Ids(); }

 private:
  struct Registro {
    QList<int> Ids() {
      std::lock_guard<std::mutex> candado(m);
      return ids;
    }
    void Agregar(int id) {
      std::lock_guard<std::mutex> candado(m);
      ids << id;
    }
    std::mutex m;
    QList<int> ids;
  };
  struct : ImpresionCobro, Registro {
    void ImprimirComprobanteVenta(int idVenta) override { Agregar(idVenta); }
  } impresion;
  struct : SubidaCobro, Registro {
    void EnviarVentaGenerada(const VentaPorCobrar&, int idVenta) override { Agregar(idVenta); }
  } subida;
};

TEST_F(PagoSolaConPuertos, CashAndACardWithItsReferencePayTheSaleWhichIsStoredWholeAndTheNextFolioShows) {
  Timbrar();
  ASSERT_TRUE(Controles(p).spdbtnConfirmarVenta->isEnabled());
  // The user sends each sale as it is paid.
  Ejecutar("UPDATE IdsConfiguracion SET SincVentaAuto = '1'");
  double impuestos = 0;
  for (const ImpuestoVenta& i : p->venta().Totales().Desglose) impuestos += i.Importe;
  const QString folio = Controles(p).lblFolioVenta->text();

  F5();
  ui::trectCatalogoDinamico& panel = Panel();
  ASSERT_TRUE(panel.isVisible()) << avisos->mensajes.join(u'\n').toStdString();
  EXPECT_EQ(Controles(&panel).Label24->text(), QStringLiteral("Total MXN : $"));
  EXPECT_EQ(Controles(&panel).Label26->text(), QStringLiteral("Cambio MXN :"));
  EXPECT_EQ(Controles(&panel).lblDatoImporteTotalFinalizaCompra->text(), QStringLiteral("250.50"));
  Controles(&panel).cmbTipoPagoEjecutaVenta->setCurrentIndex(int(TipoPagoVenta::Contado));
  Teclear("edtCat0MXN", QStringLiteral("200"));
  Teclear("edtCat1MXN", QStringLiteral("100"));
  Teclear("edtCatRef0", QStringLiteral("T-4321"));
  QSignalSpy fin(&p->Pago(), &ui::ControladorPago::CobroTerminado);
  Controles(&panel).spdbtnEejcutaVentaCatalogoDinamico->click();
  // Busy until the worker answers: the buttons give way to their labels and
  // a second press starts nothing.
  EXPECT_TRUE(Controles(&panel).spdbtnEejcutaVentaCatalogoDinamico->parentWidget()->isHidden());
  EXPECT_FALSE(Controles(&panel).lblEjecutaVentaCatalogoDinamico->isHidden());
  EXPECT_TRUE(Controles(&panel).spdbtnCancelaEjecutaVentaCatalogoDinamico->parentWidget()->isHidden());
  EXPECT_FALSE(Controles(&panel).lblCancelaEjecutaVentaCatalogoDinamico->isHidden());
  EXPECT_TRUE(ventana->Progreso().isVisible());
  p->Pago().spdbtnEejcutaVentaCatalogoDinamicoClick();
  ASSERT_TRUE(fin.wait(60000));
  ventana->trabajos().Esperar();
  EXPECT_EQ(fin.count(), 1);
  EXPECT_FALSE(ventana->Progreso().isVisible());

  EXPECT_TRUE(avisos->mensajes.isEmpty()) << avisos->mensajes.join(u'\n').toStdString();
  EXPECT_EQ(Controles(&panel).lblInformacionVentanaEjecutaVenta->text(),
            QStringLiteral("Venta ejecutada correctamente"));
  EXPECT_EQ(Controles(&panel).lblTotalCambioVenta->text(), QStringLiteral("$ 49.50"));
  // The paid sale left the panel and the screen for the next sale.
  EXPECT_FALSE(panel.isVisible());
  EXPECT_EQ(Filas(), 0);
  EXPECT_EQ(Controles(p).lblFolioVenta->text(), QString::number(folio.toInt() + 1));
  EXPECT_TRUE(Controles(p).TabControl2->isEnabled());

  const int id = IdPedidoPorFolio(folio);
  ASSERT_GT(id, 0);
  EXPECT_EQ(Numero("SELECT COUNT(*) AS N FROM IdsPedidosDetalle WHERE IDPEd = :PId", id), 2);
  EXPECT_NEAR(Numero("SELECT SUM(Total) AS N FROM IdsPedidosDetalle WHERE IDPEd = :PId", id), 250.5, 0.005);
  EXPECT_NEAR(Numero("SELECT SUM(Impuesto) AS N FROM IdsImpuestosDetalles WHERE IdPedido = :PId", id),
              impuestos, 0.005);
  EXPECT_GT(impuestos, 0);
  // Each form its own payment row, with its method and card receipt.
  bd::Sentencia pagos = Bd().Preparar(
      "SELECT d.Detalle, d.Importe, d.IdMetodoPago FROM IdsDetallePagosCompras d JOIN IdsPagosCompras p "
      "ON p.IdPago = d.IdPago WHERE p.IdPedido = :PId ORDER BY d.IdDetallePagoCompra");
  pagos.Enlazar("PId", id);
  QStringList filas;
  while (pagos.Siguiente())
    filas << QStringLiteral("%1 %2 %3")
                 .arg(pagos.Texto("Detalle"))
                 .arg(pagos.Real("Importe"))
                 .arg(pagos.Entero("IdMetodoPago"));
  EXPECT_EQ(filas, (QStringList{"Efectivo 200 1", "Tarjeta de crédito 100 2"}));
  // The charge equals what was paid less the change, which the cash row gives.
  const double cargo = Numero(
      "SELECT SUM(ImporteMovimiento) AS N FROM idsMovtosVentas WHERE IdVenta = :PId AND TipoMovimiento = 'C'",
      id);
  const double pagado = Numero(
      "SELECT SUM(ImporteMovimiento) AS N FROM idsMovtosVentas WHERE IdVenta = :PId AND Referencia = 'PAGO'",
      id);
  const double cambio = Numero(
      "SELECT SUM(CambioVenta) AS N FROM idsMovtosVentas WHERE IdVenta = :PId AND Referencia = 'PAGO'", id);
  EXPECT_DOUBLE_EQ(cargo, 250.5);
  EXPECT_DOUBLE_EQ(pagado, 300);
  EXPECT_DOUBLE_EQ(cambio, 49.5);
  bd::Sentencia referencia = Bd().Preparar(
      "SELECT ReferenciaFormaPago FROM idsMovtosVentas WHERE IdVenta = :PId AND ImporteMovimiento = 100");
  referencia.Enlazar("PId", id);
  ASSERT_TRUE(referencia.Siguiente());
  EXPECT_EQ(referencia.Texto("ReferenciaFormaPago"), QStringLiteral("T-4321"));
  // The stored sale goes on to its print and its upload once.
  EXPECT_EQ(Impresos(), QList<int>{id});
  EXPECT_EQ(Subidos(), QList<int>{id});
}

// The change of the sale just paid stays beside the totals, in the panel's
// words, until the next sale begins: its first line or "Nueva Venta". An
// exact payment shows none.
TEST_F(PagoSolaConPuertos, TheChangeOfTheSaleJustPaidShowsUntilTheNextSaleBegins) {
  QWidget* cambio = p->findChild<QWidget*>(QStringLiteral("layCambioVentaPagada"));
  ASSERT_NE(cambio, nullptr);
  const auto texto = [this](const char* nombre) {
    return p->findChild<QLabel*>(QLatin1String(nombre))->text();
  };
  const struct {
    const char* caso;
    QString efectivo;
    QString cambio;  // empty: none shown
    std::function<void()> siguiente;
  } casos[] = {
      {"change, then the next line", QStringLiteral("300"), QStringLiteral("$ 49.50"),
       [this] { Escanear(QStringLiteral("PAN-CONCHA")); }},
      {"change, then Nueva Venta", QStringLiteral("260"), QStringLiteral("$ 9.50"),
       [this] { Controles(p).spdbtnNuevaVenta->click(); }},
      {"exact", QStringLiteral("250.50"), QString(), [] {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Controles(p).spdbtnNuevaVenta->click();
    EXPECT_FALSE(cambio->isVisibleTo(p));
    Timbrar();
    F5();
    Controles(&Panel()).cmbTipoPagoEjecutaVenta->setCurrentIndex(int(TipoPagoVenta::Contado));
    Teclear("edtCat0MXN", c.efectivo);
    ASSERT_TRUE(Cobrar(Controles(&Panel()).spdbtnEejcutaVentaCatalogoDinamico));
    ASSERT_FALSE(Panel().isVisible()) << avisos->mensajes.join(u'\n').toStdString();
    ASSERT_EQ(Filas(), 0);
    EXPECT_EQ(cambio->isVisibleTo(p), !c.cambio.isEmpty());
    if (!c.cambio.isEmpty()) {
      EXPECT_EQ(texto("lblTituloCambioVentaPagada"), QStringLiteral("Cambio MXN :"));
      EXPECT_EQ(texto("lblCambioVentaPagada"), c.cambio);
    }
    c.siguiente();
    EXPECT_FALSE(cambio->isVisibleTo(p));
  }
}

TEST_F(PagoSolaConPuertos, AutomaticPaymentPutsTheTotalIntoTheDefaultFormAndPaysAtOnce) {
  Timbrar();
  const QString folio = Controles(p).lblFolioVenta->text();
  F5();
  ui::trectCatalogoDinamico& panel = Panel();
  ASSERT_TRUE(panel.isVisible());
  ASSERT_FALSE(Controles(&panel).recbtnPagoAutomatico->isHidden());
  Controles(&panel).cmbTipoPagoEjecutaVenta->setCurrentIndex(int(TipoPagoVenta::Contado));
  QLineEdit* efectivo = Edicion("edtCat0MXN");
  ASSERT_NE(efectivo, nullptr);
  QSignalSpy escrito(efectivo, &QLineEdit::textChanged);
  ASSERT_TRUE(Cobrar(Controles(&panel).spdbtnPagoAutomatico));
  ASSERT_FALSE(escrito.isEmpty());
  EXPECT_EQ(escrito.last().first().toString(), QStringLiteral("250.5"));
  EXPECT_EQ(Controles(&panel).lblInformacionVentanaEjecutaVenta->text(),
            QStringLiteral("Venta ejecutada correctamente"))
      << avisos->mensajes.join(u'\n').toStdString();
  const int id = IdPedidoPorFolio(folio);
  ASSERT_GT(id, 0);
  EXPECT_DOUBLE_EQ(Numero("SELECT SUM(d.Importe) AS N FROM IdsDetallePagosCompras d JOIN IdsPagosCompras p "
                          "ON p.IdPago = d.IdPago WHERE p.IdPedido = :PId",
                          id),
                   250.5);
  // Printed; not sent, as the user does not send each sale as it is paid.
  EXPECT_EQ(Impresos(), QList<int>{id});
  EXPECT_TRUE(Subidos().isEmpty());
}

TEST_F(PagoSola, ALineOfAmountZeroIsRefusedUnlessTheCompanyAllowsItAndAFullyDiscountedSaleTakesNoAmounts) {
  Escanear(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(Filas(), 1);
  ASSERT_TRUE(p->venta().EditarDescuento(0, QStringLiteral("100"), {true, true}).Aceptado());

  Controles(p).spdbtnConfirmarVenta->click();
  EXPECT_EQ(avisos->mensajes, QStringList{"No es posible realizar la venta con detalles en importe 0"});
  EXPECT_FALSE(Panel().isVisible());

  avisos->mensajes.clear();
  Ejecutar(
      "INSERT INTO Configuraciones (Configuracion, Valor, IdEmpresa) "
      "VALUES ('PermitirPagarVentaConDetalleEn0', '1', 1)");
  Controles(p).spdbtnConfirmarVenta->click();
  ui::trectCatalogoDinamico& panel = Panel();
  ASSERT_TRUE(panel.isVisible()) << avisos->mensajes.join(u'\n').toStdString();
  EXPECT_EQ(Controles(&panel).lblInformacionVentanaEjecutaVenta->text(),
            QStringLiteral("Venta con descuento del 100%"));
  EXPECT_FALSE(Controles(&panel).cmbTipoPagoEjecutaVenta->isEnabled());
  for (const char* edicion : {"edtCat0MXN", "edtCat1MXN", "edtCatRef0"}) {
    ASSERT_NE(Edicion(edicion), nullptr) << edicion;
    EXPECT_FALSE(Edicion(edicion)->isEnabled()) << edicion;
  }
}

TEST_F(PagoSola, TheRegistersDefaultTypeFocusAndTheApplyPaymentBox) {
  Timbrar();
  F5();
  ui::trectCatalogoDinamico& panel = Panel();
  ASSERT_TRUE(panel.isVisible());
  // The demo register sells on credit by default; the cashier chooses.
  EXPECT_EQ(Controles(&panel).cmbTipoPagoEjecutaVenta->currentText(), QStringLiteral("Crédito"));
  EXPECT_TRUE(Controles(&panel).chbxAplicarPagoEjecutaVenta->isChecked());
  EXPECT_FALSE(Controles(&panel).chbxAplicarPagoEjecutaVenta->isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), Controles(&panel).cmbTipoPagoEjecutaVenta);
  // Only the panel can be used meanwhile.
  EXPECT_FALSE(p->isEnabled());
  // The amount edits take digits and one point; the reference at most 30.
  Teclear("edtCat0MXN", QStringLiteral("1a2.5.0-"));
  EXPECT_EQ(Edicion("edtCat0MXN")->text(), QStringLiteral("12.50"));
  Teclear("edtCatRef0", QString(40, u'7'));
  EXPECT_EQ(Edicion("edtCatRef0")->text().size(), 30);

  Controles(&panel).cmbTipoPagoEjecutaVenta->setCurrentIndex(int(TipoPagoVenta::Contado));
  EXPECT_FALSE(Controles(&panel).chbxAplicarPagoEjecutaVenta->isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), Edicion("edtCat0MXN"));
  Controles(&panel).cmbTipoPagoEjecutaVenta->setCurrentIndex(int(TipoPagoVenta::Credito));
  EXPECT_TRUE(Controles(&panel).chbxAplicarPagoEjecutaVenta->isEnabled());
  EXPECT_TRUE(Controles(&panel).deFechaPagoEfectuaVenta->isEnabled());

  // No payment now: what was typed goes and nothing is to be paid.
  Controles(&panel).chbxAplicarPagoEjecutaVenta->setChecked(false);
  EXPECT_EQ(Controles(&panel).chbxAplicarPagoEjecutaVenta->text(), QStringLiteral("No"));
  ASSERT_NE(Edicion("edtCat0MXN"), nullptr);
  EXPECT_TRUE(Edicion("edtCat0MXN")->text().isEmpty());
  EXPECT_FALSE(Controles(&panel).VertCatalogoDinamico->isEnabled());
  EXPECT_EQ(p->Pago().SaldoPorPagar(), 0);
  Controles(&panel).chbxAplicarPagoEjecutaVenta->setChecked(true);
  EXPECT_DOUBLE_EQ(p->Pago().SaldoPorPagar(), 250.5);

  // Escape is "&Salir": leaving keeps the ticket and gives the page back.
  Edicion("edtCat0MXN")->setFocus();
  QTest::keyClick(Edicion("edtCat0MXN"), Qt::Key_Escape);
  EXPECT_FALSE(panel.isVisible());
  EXPECT_TRUE(p->isEnabled());
  EXPECT_EQ(Filas(), 2);
  EXPECT_FALSE(p->findChild<QWidget*>(QStringLiteral("trectBtnConfirmarVenta"))->isHidden());

  // A cash register without a default form shown: no automatic payment,
  // the focus on the first amount.
  Ejecutar("UPDATE idsInformacionVendedor SET IdTipoPagoDef = 2, PagoDefault = '9'");
  Controles(p).edtCodigoEscaner->setFocus();
  F5();
  ASSERT_TRUE(panel.isVisible());
  EXPECT_EQ(Controles(&panel).cmbTipoPagoEjecutaVenta->currentText(), QStringLiteral("Contado"));
  EXPECT_TRUE(Controles(&panel).recbtnPagoAutomatico->isHidden());
  EXPECT_EQ(QApplication::focusWidget(), Edicion("edtCat0MXN"));
}

TEST_F(PagoVenta, ACreditSalePaidInPartStaysOpenAndItsBalanceIsPaidLaterFromTheStore) {
  Timbrar();
  const QString folio = Controles(p).lblFolioVenta->text();
  F5();
  ui::trectCatalogoDinamico& panel = Panel();
  ASSERT_EQ(Controles(&panel).cmbTipoPagoEjecutaVenta->currentText(), QStringLiteral("Crédito"));
  Teclear("edtCat0MXN", QStringLiteral("100"));
  ASSERT_TRUE(Cobrar(Controles(&panel).spdbtnEejcutaVentaCatalogoDinamico));
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << avisos->mensajes.join(u'\n').toStdString();
  EXPECT_EQ(Controles(&panel).lblInformacionVentanaEjecutaVenta->text(),
            QStringLiteral("Puede continuar registrando pagos a la venta"));
  {
    // Read at 4.5:1 at its weakest row, where it is drawn.
    QLabel* mensaje = Controles(&panel).lblInformacionVentanaEjecutaVenta;
    const QRect donde(mensaje->mapTo(ventana.get(), QPoint(0, 0)), mensaje->size());
    const QImage imagen = ventana->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GE(pruebas::PeorContrasteTexto(imagen, donde, donde), 4.5);
  }
  EXPECT_EQ(Controles(&panel).lblMensajesRestantesCredito->text(), QStringLiteral("Resta: MXN$150.50"));
  EXPECT_TRUE(panel.isVisible());
  EXPECT_FALSE(Controles(&panel).cmbTipoPagoEjecutaVenta->isEnabled());
  ASSERT_NE(Edicion("edtCat0MXN"), nullptr);
  EXPECT_TRUE(Edicion("edtCat0MXN")->text().isEmpty());
  const int id = IdPedidoPorFolio(folio);
  ASSERT_GT(id, 0);

  // Leaving: the stored sale makes way for the next one.
  Controles(&panel).spdbtnCancelaEjecutaVentaCatalogoDinamico->click();
  EXPECT_EQ(Filas(), 0);
  EXPECT_EQ(Controles(p).lblFolioVenta->text(), QString::number(folio.toInt() + 1));

  p->Pago().CargarDatosPagoCredito(id);
  ASSERT_TRUE(panel.isVisible());
  EXPECT_EQ(Controles(&panel).Label24->text(), QStringLiteral("Saldo MXN : $"));
  EXPECT_EQ(Controles(&panel).lblDatoImporteTotalFinalizaCompra->text(), QStringLiteral("150.50"));
  EXPECT_EQ(Controles(&panel).cmbTipoPagoEjecutaVenta->currentText(), QStringLiteral("Crédito"));
  EXPECT_FALSE(Controles(&panel).cmbTipoPagoEjecutaVenta->isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), Edicion("edtCat0MXN"));
  Teclear("edtCat0MXN", QStringLiteral("150.50"));
  ASSERT_TRUE(Cobrar(Controles(&panel).spdbtnEejcutaVentaCatalogoDinamico));
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << avisos->mensajes.join(u'\n').toStdString();
  EXPECT_EQ(Controles(&panel).lblInformacionVentanaEjecutaVenta->text(),
            QStringLiteral("Venta ejecutada correctamente"));
  EXPECT_FALSE(panel.isVisible());
  EXPECT_DOUBLE_EQ(Numero("SELECT SUM(ImporteMovimiento) AS N FROM idsMovtosVentas WHERE IdVenta = :PId AND "
                          "Referencia = 'PAGO'",
                          id),
                   250.5);
  EXPECT_EQ(
      Numero("SELECT COUNT(*) AS N FROM idsMovtosVentas WHERE IdVenta = :PId AND TipoMovimiento = 'C'", id),
      1);
}

TEST_F(PagoVenta, AfterAPartialCreditPaymentTheAutomaticPaymentProposesTheBalance) {
  Timbrar();
  const QString folio = Controles(p).lblFolioVenta->text();
  F5();
  ui::trectCatalogoDinamico& panel = Panel();
  Teclear("edtCat0MXN", QStringLiteral("100"));
  ASSERT_TRUE(Cobrar(Controles(&panel).spdbtnEejcutaVentaCatalogoDinamico));
  ASSERT_TRUE(panel.isVisible()) << avisos->mensajes.join(u'\n').toStdString();
  EXPECT_EQ(Controles(&panel).lblDatoImporteTotalFinalizaCompra->text(), QStringLiteral("150.50"));

  QSignalSpy escrito(Edicion("edtCat0MXN"), &QLineEdit::textChanged);
  ASSERT_TRUE(Cobrar(Controles(&panel).spdbtnPagoAutomatico));
  ASSERT_FALSE(escrito.isEmpty());
  EXPECT_EQ(escrito.last().first().toString(), QStringLiteral("150.5"));
  EXPECT_EQ(Controles(&panel).lblInformacionVentanaEjecutaVenta->text(),
            QStringLiteral("Venta ejecutada correctamente"))
      << avisos->mensajes.join(u'\n').toStdString();
  const int id = IdPedidoPorFolio(folio);
  ASSERT_GT(id, 0);
  EXPECT_DOUBLE_EQ(Numero("SELECT SUM(ImporteMovimiento) AS N FROM idsMovtosVentas WHERE IdVenta = :PId AND "
                          "Referencia = 'PAGO'",
                          id),
                   250.5);
  EXPECT_EQ(
      Numero("SELECT COUNT(*) AS N FROM idsMovtosVentas WHERE IdVenta = :PId AND TipoMovimiento = 'C'", id),
      1);
}

// The red label says what the failure means to the cashier; the store's own
// text, with the step that failed, is in the exception log. Each failure
// in turn, on the same open panel. No engine text reaches the label, at any
// step, whatever the engine says.
TEST_F(PagoSolaConPuertos, AFailedStoreSaysSoInTheCashiersWordsAndKeepsThePanelTheAmountsAndTheTicket) {
  const auto falla = [](const char* tabla, const char* motivo, const char* momento = "INSERT") {
    return QStringLiteral("CREATE TRIGGER falla BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, '%3'); END")
        .arg(QLatin1String(momento), QLatin1String(tabla), QLatin1String(motivo));
  };
  const QString quitarFalla = QStringLiteral("DROP TRIGGER falla");
  const QString sinGuardar =
      QStringLiteral("No se pudo guardar la venta. Intente de nuevo; si se repite, avise a soporte.");
  struct Caso {
    const char* nombre;
    QStringList preparar, deshacer;
    QString etiqueta;
    QString log;
  } casos[] = {
      {"ocupada",
       {falla("IdsPedidos", "database is locked")},
       {quitarFalla},
       QStringLiteral(
           "La base de datos está ocupada por otra operación. Espere unos segundos e intente de nuevo."),
       QStringLiteral("ErrorPasoVenta Error Insertar Pedido : database is locked")},
      // The store's own sentence reaches the cashier without its class or step.
      {"linea",
       {falla("IdsPedidosDetalle", "disco lleno")},
       {quitarFalla},
       QStringLiteral("Ocurrio un error al guardar uno o varios productos de la venta"),
       QStringLiteral("ErrorPasoVenta Error Insertar Pedido : Ocurrio un error al guardar uno o varios "
                      "productos de la venta")},
      // An engine text nobody translated stays in the log.
      {"registro de pago",
       {falla("IdsPagosCompras", "falla sin traducir")},
       {quitarFalla},
       sinGuardar,
       QStringLiteral("ErrorPasoVenta Error Insertar Encabezado Movimiento Venta : falla sin traducir")},
      // A real constraint of the engine on the order's own row.
      {"indice unico",
       {QStringLiteral("INSERT INTO IdsPedidos (IdCaja, Serie) SELECT DISTINCT IdCaja, 'X' "
                       "FROM idsInformacionVendedor"),
        QStringLiteral("CREATE UNIQUE INDEX unico ON IdsPedidos (IdCaja)")},
       {QStringLiteral("DROP INDEX unico"), QStringLiteral("DELETE FROM IdsPedidos WHERE Serie = 'X'")},
       sinGuardar,
       QStringLiteral("ErrorPasoVenta Error Insertar Pedido : UNIQUE constraint failed: IdsPedidos.IdCaja")},
      {"folio",
       {falla("idsInformacionVendedor", "el folio no se movio", "UPDATE")},
       {quitarFalla},
       sinGuardar,
       QStringLiteral("ErrorPasoVenta Error Actualizar Serie y Folio Venta : el folio no se movio")},
      {"impuestos",
       {falla("IdsImpuestosDetalles", "sin impuestos")},
       {quitarFalla},
       sinGuardar,
       QStringLiteral("ErrorPasoVenta Error Insertar Pedido : sin impuestos")},
      {"cierre del pedido",
       {falla("IdsPedidos", "sin cierre", "UPDATE")},
       {quitarFalla},
       sinGuardar,
       QStringLiteral("ErrorPasoVenta Error Insertar Pedido : sin cierre")},
  };
  Timbrar();
  const QString folio = Controles(p).lblFolioVenta->text();
  F5();
  ui::trectCatalogoDinamico& panel = Panel();
  Controles(&panel).cmbTipoPagoEjecutaVenta->setCurrentIndex(int(TipoPagoVenta::Contado));
  Teclear("edtCat0MXN", QStringLiteral("300"));
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    for (const QString& sql : caso.preparar) Ejecutar(sql.toUtf8().constData());
    ASSERT_TRUE(Cobrar(Controles(&panel).spdbtnEejcutaVentaCatalogoDinamico));
    for (const QString& sql : caso.deshacer) Ejecutar(sql.toUtf8().constData());
    EXPECT_TRUE(panel.isVisible());
    EXPECT_FALSE(Controles(&panel).lytMensajeGeneralEjecutaVenta->isHidden());
    EXPECT_EQ(Controles(&panel).lblInformacionVentanaEjecutaVenta->text(), caso.etiqueta);
    EXPECT_TRUE(carpeta.Leer(QLatin1String(kLogExcepciones)).contains(caso.log));
  }
  EXPECT_EQ(Edicion("edtCat0MXN")->text(), QStringLiteral("300"));
  EXPECT_TRUE(Controles(&panel).spdbtnEejcutaVentaCatalogoDinamico->isEnabled());
  EXPECT_FALSE(Controles(&panel).spdbtnEejcutaVentaCatalogoDinamico->parentWidget()->isHidden());
  EXPECT_EQ(IdPedidoPorFolio(folio), 0);

  // Leaving keeps the unpaid ticket with its folio.
  Controles(&panel).spdbtnCancelaEjecutaVentaCatalogoDinamico->click();
  EXPECT_EQ(Filas(), 2);
  EXPECT_EQ(Controles(p).lblFolioVenta->text(), folio);
}

}  // namespace

namespace {

// A dollar form on the register while the dollar has no rate of today.
// A keyboard cashier tabs from the first amount (cash) down the rows as
// shown, from each amount to its own reference (typed right after its
// amount, never into the next one), then the buttons, and round again.
TEST_F(PagoSola, TabGoesFromEachAmountToItsOwnReferenceThenTheButtons) {
  struct Caso {
    const char* caso;
    bool vales;  // a third form, with its reference
    std::vector<const char*> anillo;
  };
  const Caso casos[] = {
      {"two forms",
       false,
       {"edtCat0MXN", "edtCat1MXN", "edtCatRef0", "spdbtnPagoAutomatico",
        "spdbtnEejcutaVentaCatalogoDinamico", "spdbtnCancelaEjecutaVentaCatalogoDinamico",
        "cmbTipoPagoEjecutaVenta"}},
      {"three forms",
       true,
       {"edtCat0MXN", "edtCat1MXN", "edtCatRef0", "edtCat2MXN", "edtCatRef1", "spdbtnPagoAutomatico",
        "spdbtnEejcutaVentaCatalogoDinamico", "spdbtnCancelaEjecutaVentaCatalogoDinamico",
        "cmbTipoPagoEjecutaVenta"}},
  };
  Timbrar();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    if (c.vales) {
      Ejecutar(
          "INSERT INTO idsFormasPagoPorCaja (IdCajaFormaPago, IdCaja, IdFormaPago, NombreCaja, FormaPago, "
          "ClaveSAT) VALUES (9, 1, 9, 'Caja 1', 'Vales', '08')");
      Ejecutar(
          "INSERT INTO IdsFormasPago (ID, Descripcion, ContabilizaDocumento, UsaReferencia) "
          "VALUES (9, 'VALES', 0, 1)");
    }
    F5();
    ui::trectCatalogoDinamico& panel = Panel();
    ASSERT_TRUE(panel.isVisible());
    ASSERT_EQ(pruebas::NombreFoco(), QStringLiteral("cmbTipoPagoEjecutaVenta"));
    // Contado takes the focus on to the first amount.
    Controles(&panel).cmbTipoPagoEjecutaVenta->setCurrentIndex(int(TipoPagoVenta::Contado));
    ASSERT_EQ(pruebas::NombreFoco(), QStringLiteral("edtCat0MXN"));
    // Round once: past the last button the type takes it again.
    for (size_t i = 1; i <= c.anillo.size(); ++i) {
      pruebas::Tab();
      EXPECT_EQ(pruebas::NombreFoco().toStdString(), c.anillo[i % c.anillo.size()]) << "Tab " << i;
    }
    Controles(&panel).spdbtnCancelaEjecutaVentaCatalogoDinamico->click();
    ASSERT_FALSE(panel.isVisible());
  }
}

// A 1366x768 screen: the payment panel over the sale and the settings page
// keep the window at the screen's size, their controls inside it.
TEST_F(PagoVenta, ThePaymentPanelAndTheSettingsFitA1366By768Screen) {
  struct Caso {
    const char* caso;
    std::function<void()> abrir;
    std::function<QList<QWidget*>()> controles;
  };
  auto* configuracion = ventana->findChild<ui::PantallaConfiguracion*>(QStringLiteral("tbitemConfPrincipal"));
  ASSERT_NE(configuracion, nullptr);
  const Caso casos[] = {
      {"payment panel",
       [this] {
         Timbrar();
         F5();
       },
       [this] {
         QList<QWidget*> c = {Controles(&Panel()).cmbTipoPagoEjecutaVenta,
                              Controles(&Panel()).spdbtnEejcutaVentaCatalogoDinamico,
                              Controles(&Panel()).spdbtnCancelaEjecutaVentaCatalogoDinamico};
         for (const char* nombre : {"edtCat0MXN", "edtCat1MXN", "edtCatRef0"}) c.append(Edicion(nombre));
         return c;
       }},
      {"settings page",
       [this] {
         Controles(&Panel()).spdbtnCancelaEjecutaVentaCatalogoDinamico->click();
         ASSERT_TRUE(ventana->MostrarPagina(ui::Pagina::Configuracion));
       },
       [configuracion] {
         return QList<QWidget*>{configuracion, Controles(configuracion).cbAlmacenSucursal,
                                Controles(configuracion).cbNumeroCaja};
       }},
  };
  ventana->resize(1366, 768);
  const QRect pantalla(0, 0, 1366, 768);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    c.abrir();
    QCoreApplication::processEvents();
    EXPECT_EQ(ventana->width(), 1366);
    EXPECT_EQ(ventana->height(), 768);
    EXPECT_LE(ventana->minimumSizeHint().width(), 1366);
    EXPECT_LE(ventana->minimumSizeHint().height(), 768);
    EXPECT_LE(ventana->minimumWidth(), 1366);
    EXPECT_LE(ventana->minimumHeight(), 768);
    for (QWidget* w : c.controles()) {
      ASSERT_NE(w, nullptr);
      const QRect donde(w->mapTo(ventana.get(), QPoint(0, 0)), w->size());
      EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
      EXPECT_TRUE(pantalla.contains(donde)) << w->objectName().toStdString() << " at " << donde.x() << ","
                                            << donde.y() << " " << donde.width() << "x" << donde.height();
    }
  }
}

// At 1366x768, with one, two or more lines of missing fields, the save
// leaves the settings page showing its whole message and both buttons.
TEST_F(PagoVenta, TheSettingsShowTheMissingFieldsAndTheirButtonsWholeAt1366By768) {
  ventana->resize(1366, 768);
  ASSERT_TRUE(ventana->MostrarPagina(ui::Pagina::Configuracion));
  auto* configuracion = ventana->findChild<ui::PantallaConfiguracion*>(QStringLiteral("tbitemConfPrincipal"));
  ASSERT_NE(configuracion, nullptr);
  const auto c = Controles(configuracion);
  // Each case takes more away.
  const std::pair<const char*, std::function<void()>> casos[] = {
      {"the register and the ticket's print settings",
       [&] {
         c.cbNumeroCaja->setCurrentIndex(-1);
         c.chbxTicketConf->setChecked(false);
         c.cbTipoFuenteTicket->setCurrentIndex(-1);
         c.edtTamanoFuenteTicket->clear();
       }},
      {"and the branch and the services' address",
       [&] {
         c.cbAlmacenSucursal->setCurrentIndex(-1);
         c.edtURLServicioWeb->clear();
       }},
      {"and the printer and the forms of payment",
       [&] {
         c.cbTicketImpresora->setCurrentIndex(-1);
         c.lstbxMetodosPago->clear();
       }},
  };
  for (const auto& [caso, quitar] : casos) {
    SCOPED_TRACE(caso);
    quitar();
    QTest::mouseClick(c.spdbtnGuardarConfiguracionDentro, Qt::LeftButton);
    // The layouts settle over several passes of the event loop.
    QTest::qWait(100);
    QLabel* mensaje = c.lblMensajeObligatoriosConfig;
    ASSERT_FALSE(mensaje->text().isEmpty());
    EXPECT_GE(mensaje->height(), mensaje->heightForWidth(mensaje->width()));
    // Seen whole without scrolling, as the save left them (each button with its rectangle).
    for (QWidget* w : {static_cast<QWidget*>(mensaje), c.spdbtnSincronizarConfig->parentWidget(),
                       c.spdbtnGuardarConfiguracionDentro->parentWidget()})
      EXPECT_EQ(w->visibleRegion().boundingRect().size(), w->size()) << w->objectName().toStdString();
  }
}

class PagoSolaSinTipoCambio : public PagoSola {
 protected:
  void SetUp() override {
    PagoSola::SetUp();
    if (HasFatalFailure()) return;
    AgregarFormaDolares();
    Ejecutar("DELETE FROM IdsTiposCambio WHERE ClaveMoneda = 'USD'");
  }
  ui::RecValorTipoCambio* VentanaTipoCambio() {
    return ventana->findChild<ui::RecValorTipoCambio*>(QStringLiteral("RecValorTipoCambio"));
  }
};

TEST_F(PagoSolaSinTipoCambio, ThePanelWaitsForTheRateAndShowsTheDollarRowOnceItIsTyped) {
  Timbrar();
  F5();
  ui::trectCatalogoDinamico& panel = Panel();
  ui::RecValorTipoCambio* tipo = VentanaTipoCambio();
  ASSERT_NE(tipo, nullptr);
  ASSERT_TRUE(tipo->isVisible());
  EXPECT_EQ(tipo->Contexto(), QStringLiteral("Pago"));
  EXPECT_EQ(tipo->ClaveMoneda(), QStringLiteral("USD"));
  EXPECT_TRUE(panel.isVisible());
  EXPECT_FALSE(panel.isEnabled());
  EXPECT_EQ(Edicion("edtCat2USD"), nullptr);

  auto* valor = tipo->findChild<QLineEdit*>(QStringLiteral("edtTipoCambio"));
  QTest::keyClicks(valor, QStringLiteral("17.5"));
  tipo->findChild<QPushButton*>(QStringLiteral("spdbtnAceptarTipoCambio"))->click();
  EXPECT_FALSE(tipo->isVisible());
  EXPECT_TRUE(panel.isEnabled());
  ASSERT_NE(Edicion("edtCat2USD"), nullptr);
  // 250.50 at 17.50 take 14.32 dollars (250.60): 14.31 would be 250.43.
  auto* fila = panel.findChild<QWidget*>(QStringLiteral("lytCatalogo2"));
  ASSERT_NE(fila, nullptr);
  EXPECT_EQ(fila->findChild<QLabel*>()->text(), QStringLiteral("Dólares USD $14.32"));
  // Still only the panel can be used.
  EXPECT_FALSE(p->isEnabled());
  EXPECT_FALSE(Controles(&panel).spdbtnEejcutaVentaCatalogoDinamico->parentWidget()->isHidden());
}

TEST_F(PagoSolaSinTipoCambio, CancellingTheRateLeavesThePanel) {
  Timbrar();
  F5();
  ui::RecValorTipoCambio* tipo = VentanaTipoCambio();
  ASSERT_NE(tipo, nullptr);
  ASSERT_TRUE(tipo->isVisible());
  tipo->findChild<QPushButton*>(QStringLiteral("spdbtnCancelarTipoCambio"))->click();
  EXPECT_FALSE(Panel().isVisible());
  EXPECT_TRUE(Panel().isEnabled());
  EXPECT_TRUE(p->isEnabled());
  EXPECT_EQ(Filas(), 2);
}

}  // namespace

namespace {

// The company has the back office validate every new credit sale.
class PagoCreditoValidado : public PagoVenta {
 protected:
  void SetUp() override {
    PagoVenta::SetUp();
    if (HasFatalFailure()) return;
    sesion.ModoCreditoEmpresa = 2;
  }
  int LlamadasDiasCredito(QString* cliente = nullptr, QString* importe = nullptr) {
    int n = 0;
    for (const pruebas::BackofficeFalso::PeticionRecibida& r : backoffice.Peticiones())
      if (r.operacion == QStringLiteral("ObtenerDiasDeCreditoClienteDesdeComercial")) {
        ++n;
        if (cliente) *cliente = r.Parametro(QStringLiteral("IdCliente"));
        if (importe) *importe = r.Parametro(QStringLiteral("importe"));
      }
    return n;
  }
};

TEST_F(PagoCreditoValidado, TheBackOfficeGrantsTheCustomersDaysAndTheSaleIsStoredWithoutPayment) {
  Timbrar();
  const QString folio = Controles(p).lblFolioVenta->text();
  F5();
  ui::trectCatalogoDinamico& panel = Panel();
  ASSERT_EQ(Controles(&panel).cmbTipoPagoEjecutaVenta->currentText(), QStringLiteral("Crédito"));
  Controles(&panel).chbxAplicarPagoEjecutaVenta->setChecked(false);
  ASSERT_TRUE(Cobrar(Controles(&panel).spdbtnEejcutaVentaCatalogoDinamico));
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << avisos->mensajes.join(u'\n').toStdString();
  QString cliente, importe;
  EXPECT_EQ(LlamadasDiasCredito(&cliente, &importe), 1);
  EXPECT_EQ(cliente, QStringLiteral("1"));
  EXPECT_EQ(importe.toDouble(), 250.5);
  EXPECT_EQ(Controles(&panel).lblInformacionVentanaEjecutaVenta->text(),
            QStringLiteral("Venta ejecutada correctamente"));
  const int id = IdPedidoPorFolio(folio);
  ASSERT_GT(id, 0);
  EXPECT_EQ(
      Numero("SELECT COUNT(*) AS N FROM idsMovtosVentas WHERE IdVenta = :PId AND Referencia = 'PAGO'", id),
      0);
}

TEST_F(PagoCreditoValidado, AFailedCallRefusesTheSaleAndStoresNothing) {
  pruebas::BackofficeFalso::Guion falla;
  falla.modo = pruebas::BackofficeFalso::Guion::Modo::Falla;
  backoffice.Programar(QStringLiteral("ObtenerDiasDeCreditoClienteDesdeComercial"), falla);
  Timbrar();
  const QString folio = Controles(p).lblFolioVenta->text();
  F5();
  ui::trectCatalogoDinamico& panel = Panel();
  Teclear("edtCat0MXN", QStringLiteral("100"));
  ASSERT_TRUE(Cobrar(Controles(&panel).spdbtnEejcutaVentaCatalogoDinamico));
  ASSERT_EQ(avisos->mensajes.size(), 1);
  EXPECT_TRUE(avisos->mensajes[0].contains(QStringLiteral(
      "Para realizar una venta a crédito es necesario tener conexión con comercial para validar el crédito")))
      << avisos->mensajes[0].toStdString();
  // The panel is idle again with the amount as typed.
  EXPECT_TRUE(panel.isVisible());
  EXPECT_FALSE(Controles(&panel).spdbtnEejcutaVentaCatalogoDinamico->parentWidget()->isHidden());
  EXPECT_TRUE(Controles(&panel).spdbtnEejcutaVentaCatalogoDinamico->isEnabled());
  EXPECT_EQ(Edicion("edtCat0MXN")->text(), QStringLiteral("100"));
  EXPECT_EQ(IdPedidoPorFolio(folio), 0);
  EXPECT_EQ(Controles(p).lblFolioVenta->text(), folio);
}

}  // namespace

namespace {

// A print port that throws after the sale is stored, as a broken printer
// driver would.
class PagoImpresionFallida : public PagoSola {
 protected:
  PagoImpresionFallida() {
    p->Pago().Conectar({&impresion, &subida, [] {}});
  }

  struct : ImpresionCobro {
    void ImprimirComprobanteVenta(int) override {
      ++llamadas;
      throw std::runtime_error("printer driver: out of paper");
    }
    std::atomic<int> llamadas{0};
  } impresion;
  struct : SubidaCobro {
    void EnviarVentaGenerada(const VentaPorCobrar&, int) override { ++llamadas; }
    std::atomic<int> llamadas{0};
  } subida;
};

}  // namespace

// The sale is stored before the print fails: the answer is "executed", the
// cashier reads a sentence, the log keeps the printer's text, and no
// "&Aceptar" is left armed to store it a second time.
TEST_F(PagoImpresionFallida, AThrowingPrintLeavesOneOrderOneChargeAndThePageReadyForTheNextSale) {
  Timbrar();
  const QString folio = Controles(p).lblFolioVenta->text();
  F5();
  ui::trectCatalogoDinamico& panel = Panel();
  ASSERT_TRUE(panel.isVisible()) << avisos->mensajes.join(u'\n').toStdString();
  Controles(&panel).cmbTipoPagoEjecutaVenta->setCurrentIndex(int(TipoPagoVenta::Contado));
  Teclear("edtCat0MXN", QStringLiteral("300"));
  ASSERT_TRUE(Cobrar(Controles(&panel).spdbtnEejcutaVentaCatalogoDinamico));
  ventana->trabajos().Esperar();
  EXPECT_EQ(impresion.llamadas, 1);

  EXPECT_EQ(avisos->mensajes, QStringList{kImpresionFallidaCajero});
  EXPECT_EQ(Controles(&panel).lblInformacionVentanaEjecutaVenta->text(),
            QStringLiteral("Venta ejecutada correctamente"));
  const QString log = carpeta.Leer(QLatin1String(kLogExcepciones));
  EXPECT_TRUE(
      log.contains(QStringLiteral("runtime_error Error Impresión Ticket : printer driver: out of paper")))
      << log.toStdString();
  // The page is ready for the next sale: nothing is left to press again.
  EXPECT_FALSE(panel.isVisible());
  EXPECT_EQ(Filas(), 0);
  EXPECT_EQ(Controles(p).lblFolioVenta->text(), QString::number(folio.toInt() + 1));
  p->Pago().spdbtnEejcutaVentaCatalogoDinamicoClick();
  ventana->trabajos().Esperar();

  const int id = IdPedidoPorFolio(folio);
  ASSERT_GT(id, 0);
  EXPECT_EQ(Numero("SELECT COUNT(*) AS N FROM IdsPedidos WHERE ID >= :PId", id), 1);
  EXPECT_EQ(
      Numero("SELECT COUNT(*) AS N FROM idsMovtosVentas WHERE IdVenta = :PId AND TipoMovimiento = 'C'", id),
      1);
  EXPECT_EQ(Numero("SELECT COUNT(*) AS N FROM IdsPagosCompras WHERE IdPedido >= :PId", id), 1);
}

namespace {

// The rate asked over the payment panel takes its key once: Enter stores it
// and shows the panel's dollar row, Escape leaves the panel; neither pays.
TEST_F(PagoSolaSinTipoCambio, TheRateWindowsKeyOverThePanelPaysNothing) {
  Timbrar();
  const auto tecla = [](Qt::Key k) {
    QTest::keyPress(QApplication::focusWidget(), k);
    QTest::keyRelease(QApplication::focusWidget(), k);
  };
  const auto contar = [this](const char* sql) {
    bd::Sentencia s = Bd().Preparar(sql);
    return s.Siguiente() ? s.Entero("n") : -1;
  };
  const struct {
    const char* nombre;
    QList<Qt::Key> teclas;
    bool panelAbierto;
    int tipos;
  } casos[] = {
      {"Enter in the rate", {Qt::Key_Return}, true, 1},
      {"Enter on Aceptar", {Qt::Key_Tab, Qt::Key_Return}, true, 1},
      {"Escape", {Qt::Key_Escape}, false, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    if (Panel().isVisible()) tecla(Qt::Key_Escape);
    Ejecutar("DELETE FROM IdsTiposCambio WHERE ClaveMoneda = 'USD'");
    F5();
    ui::RecValorTipoCambio* tipo = VentanaTipoCambio();
    ASSERT_TRUE(tipo->isVisible());
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("edtTipoCambio"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("17.5"));
    QSignalSpy cobro(&p->Pago(), &ui::ControladorPago::CobroTerminado);
    for (Qt::Key k : c.teclas) tecla(k);
    QCoreApplication::processEvents();
    EXPECT_FALSE(tipo->isVisible());
    EXPECT_EQ(Panel().isVisible(), c.panelAbierto);
    if (c.panelAbierto) {
      EXPECT_TRUE(Panel().isEnabled());
    }
    EXPECT_EQ(contar("SELECT COUNT(*) AS n FROM IdsTiposCambio WHERE ClaveMoneda = 'USD'"), c.tipos);
    EXPECT_EQ(cobro.count(), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) AS n FROM idsMovtosVentas"), 0);
    EXPECT_EQ(Filas(), 2);
  }
}

}  // namespace

namespace {

// A button of the panel that Tab reached shows it (its rectangle darkens),
// and Enter on it does what its click does, once: Return or keypad Enter,
// pressed or held however the X server sends its repeats. "Pago automático" and "Aceptar" pay the sale (one
// payment, one ticket), "Salir" leaves the panel with the ticket on screen.
TEST_F(PagoSolaConPuertos, EnterOnAButtonThatTabReachedDoesWhatItsClickDoesOnce) {
  using R = pruebas::Repeticiones;
  const struct {
    const char* nombre;
    Qt::Key tecla;
    Qt::KeyboardModifiers modificadores;
    int repeticiones;
    R como;
  } teclas[] = {
      {"Return", Qt::Key_Return, Qt::NoModifier, 0, R::Marcadas},
      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 0, R::Marcadas},
      {"Return held", Qt::Key_Return, Qt::NoModifier, 30, R::Marcadas},
      {"Return held, release and press at one moment", Qt::Key_Return, Qt::NoModifier, 30,
       R::ParesMismoMomento},
      {"keypad Enter held, presses with no release", Qt::Key_Enter, Qt::KeypadModifier, 30, R::SinSoltar},
  };
  using Senal = void (ui::trectCatalogoDinamico::*)();
  const struct {
    const char* boton;
    const char* efectivo;  // typed into the cash amount first
    const char* enfocado;  // the look of its rectangle while it has the focus
    Senal pulsado;
    bool paga;
  } botones[] = {
      {"spdbtnPagoAutomatico", "", "moradoOscuro", &ui::trectCatalogoDinamico::PagoAutomaticoPulsado, true},
      {"spdbtnEejcutaVentaCatalogoDinamico", "300", "moradoOscuro",
       &ui::trectCatalogoDinamico::AceptarPulsado, true},
      {"spdbtnCancelaEjecutaVentaCatalogoDinamico", "", "rosaOscuro",
       &ui::trectCatalogoDinamico::SalirPulsado, false},
  };
  pruebas::TecladoX teclado;
  for (const auto& b : botones) {
    for (const auto& t : teclas) {
      SCOPED_TRACE(std::string(b.boton) + ", " + t.nombre);
      if (Filas() == 0) Timbrar();
      ASSERT_EQ(Filas(), 2);
      F5();
      ui::trectCatalogoDinamico& panel = Panel();
      ASSERT_TRUE(panel.isVisible());
      Controles(&panel).cmbTipoPagoEjecutaVenta->setCurrentIndex(int(TipoPagoVenta::Contado));
      ASSERT_EQ(pruebas::NombreFoco(), QStringLiteral("edtCat0MXN"));
      teclado.Escribir(QString::fromLatin1(b.efectivo));
      for (int i = 0; i < 8 && pruebas::NombreFoco() != QLatin1String(b.boton); ++i)
        teclado.Pulsar(Qt::Key_Tab);
      ASSERT_EQ(pruebas::NombreFoco(), QLatin1String(b.boton));
      EXPECT_EQ(QApplication::focusWidget()->parentWidget()->property("relleno").toString(),
                QLatin1String(b.enfocado));
      int oscuros = 0;  // the ones Tab passed keep their own look again
      for (const auto& otro : botones)
        oscuros += panel.findChild<QPushButton*>(QLatin1String(otro.boton))
                       ->parentWidget()
                       ->property("relleno")
                       .toString()
                       .endsWith(QLatin1String("Oscuro"));
      EXPECT_EQ(oscuros, 1);
      const qsizetype impresos = Impresos().size();
      QSignalSpy pulsado(&panel, b.pulsado);
      QSignalSpy cobro(&p->Pago(), &ui::ControladorPago::CobroTerminado);
      teclado.Sostener(t.tecla, t.repeticiones, t.como, t.modificadores);
      ASSERT_EQ(pulsado.count(), 1);
      if (b.paga) {
        ASSERT_TRUE(cobro.count() > 0 || cobro.wait(60000));
      }
      QCoreApplication::processEvents();
      EXPECT_EQ(pulsado.count(), 1);
      EXPECT_FALSE(panel.isVisible()) << avisos->mensajes.join(u'\n').toStdString();
      EXPECT_EQ(Impresos().size(), impresos + (b.paga ? 1 : 0));
      EXPECT_EQ(Filas(), b.paga ? 0 : 2);
    }
  }
}

// A register whose default form is the dollar: "Pago automático" puts in
// what covers the total in dollar cents and the sale is paid. At 17.25 the
// nearest cent falls short (250.50 / 17.25 = 14.5217; 14.52 are worth
// 250.47), at 17.2534 it covers (14.52 are worth 250.52).
class PagoSolaDolarPredeterminado : public PagoSolaConPuertos {
 protected:
  void SetUp() override {
    PagoSolaConPuertos::SetUp();
    if (HasFatalFailure()) return;
    AgregarFormaDolares();
    Ejecutar("UPDATE idsInformacionVendedor SET PagoDefault = '9'");
  }
  void TipoDeHoy(double valor) {
    Ejecutar("DELETE FROM IdsTiposCambio WHERE ClaveMoneda = 'USD'");
    Bd().Preparar(
            "INSERT INTO IdsTiposCambio (Valor, FechaAplica, IdEmpresa, ClaveMoneda, IdTipoCambioWeb) "
            "VALUES (:PValor, :PFecha, 1, 'USD', 1)")
        .Enlazar("PValor", valor)
        .Enlazar("PFecha", TextoFechaAplica(QDateTime::currentDateTime()))
        .Ejecutar();
  }
};

TEST_F(PagoSolaDolarPredeterminado, AutomaticPaymentPutsInWhatCoversTheTotalInDollarCents) {
  const struct {
    double tipo;
    const char* dolares;
    const char* cambio;
  } casos[] = {
      {17.25, "14.53", "$ 0.14"},
      {17.2534, "14.52", "$ 0.02"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipo);
    TipoDeHoy(c.tipo);
    Timbrar();
    const QString folio = Controles(p).lblFolioVenta->text();
    F5();
    ui::trectCatalogoDinamico& panel = Panel();
    ASSERT_TRUE(panel.isVisible());
    Controles(&panel).cmbTipoPagoEjecutaVenta->setCurrentIndex(int(TipoPagoVenta::Contado));
    QLineEdit* dolares = Edicion("edtCat0USD");
    ASSERT_NE(dolares, nullptr) << "the dollar heads the rows";
    QSignalSpy escrito(dolares, &QLineEdit::textChanged);
    ASSERT_TRUE(Cobrar(Controles(&panel).spdbtnPagoAutomatico));
    ASSERT_FALSE(escrito.isEmpty());
    EXPECT_EQ(escrito.last().first().toString(), QLatin1String(c.dolares));
    EXPECT_EQ(Controles(&panel).lblInformacionVentanaEjecutaVenta->text(),
              QStringLiteral("Venta ejecutada correctamente"))
        << avisos->mensajes.join(u'\n').toStdString();
    EXPECT_EQ(p->findChild<QLabel*>(QStringLiteral("lblCambioVentaPagada"))->text(), QLatin1String(c.cambio));
    const int id = IdPedidoPorFolio(folio);
    ASSERT_GT(id, 0);
    EXPECT_DOUBLE_EQ(Numero("SELECT ImporteMovimiento AS N FROM idsMovtosVentas WHERE IdVenta = :PId AND "
                            "ClaveMoneda = 'USD'",
                            id),
                     QString::fromLatin1(c.dolares).toDouble());
  }
}

}  // namespace

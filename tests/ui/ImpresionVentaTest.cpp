// Printing through the real window with tickets written as PDF files: the
// print after a payment, an older version's pair of methods, reprints and
// "Regresar".

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QPixmap>

#include "ControlesVenta.h"
#include "VentaPrueba.h"
#include "payment/ui/trectCatalogoDinamico.h"
#include "sale/ui/ControladorImpresion.h"
#include "sale/ui/ControladorPago.h"
#include "sale/ui/tbitemImprimirFormato.h"

using namespace zarvo;

namespace {

// Adds to the sale fixture what the printing tests need: the print controller, the ticket files as
// proof of a print, a whole paid sale and a change of print method. Counting the PDF files tells
// one ticket from two, which a look at the preview alone would not.
class ImpresionVenta : public pruebas::VentaPrueba {
 protected:
  // The controller has to be among the children of p already, since the result of the lookup is
  // dereferenced as it comes.
  ui::ControladorImpresion& Impresion() { return *p->findChild<ui::ControladorImpresion*>(); }
  QStringList Pdfs() const {
    // A folder that does not exist yet lists as empty, so this can be asked before the first
    // ticket is written.
    return QDir(carpeta.Ruta() + QStringLiteral("/Tickets"))
        .entryList({QStringLiteral("*.pdf")}, QDir::Files);
  }
  // Two lines, paid at once in the register's default form.
  int PagarVenta() {
    Escanear(QStringLiteral("5*PAN-CONCHA"));
    Escanear(QStringLiteral("35*7501000111109"));
    EXPECT_EQ(Filas(), 2) << avisos->mensajes.join(u'\n').toStdString();
    // The key goes to the widget that has the focus after the scans, as at a real register, so the
    // panel opens only if F5 is handled from there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    ui::trectCatalogoDinamico& panel = p->Pago().Panel();
    EXPECT_TRUE(panel.isVisible());
    Controles(&panel).cmbTipoPagoEjecutaVenta->setCurrentIndex(int(TipoPagoVenta::Contado));
    QSignalSpy fin(&p->Pago(), &ui::ControladorPago::CobroTerminado);
    Controles(&panel).spdbtnPagoAutomatico->click();
    // The payment may end inside click() or later. wait() sees only signals emitted after it is
    // called, so the count is looked at first; waiting alone would time out on a signal already
    // received.
    EXPECT_TRUE(fin.count() > 0 || fin.wait(60000));
    // The highest ID is the sale just paid, as it is the newest row. Callers assert that it is
    // above 0 before they go on.
    bd::Sentencia s = Bd().Preparar("SELECT MAX(ID) AS N FROM IdsPedidos");
    return s.Siguiente() ? s.Entero("N") : 0;
  }
  void Metodo(const QString& tipo) {
    // Changes every row of the settings; the controller must then read them again for the
    // session's flags to follow.
    bd::Sentencia s = Bd().Preparar("UPDATE IdsConfiguracion SET TipoImpresion = :PT");
    s.Enlazar("PT", tipo).Ejecutar();
    Impresion().ObtenerMetodosImpresion();
  }
};

TEST_F(ImpresionVenta, APaidSaleGivesExactlyOnePdfTicketAndItsPreview) {
  ASSERT_TRUE(Pdfs().isEmpty());
  const int id = PagarVenta();
  ASSERT_GT(id, 0);
  EXPECT_EQ(Pdfs().size(), 1) << avisos->mensajes.join(u'\n').toStdString();
  EXPECT_TRUE(avisos->mensajes.isEmpty()) << avisos->mensajes.join(u'\n').toStdString();
  EXPECT_EQ(Impresion().IdVentaActual(), id);
  auto* formato = ventana->findChild<ui::tbitemImprimirFormato*>(QStringLiteral("tbitemImprimirFormato"));
  ASSERT_NE(formato, nullptr);
  EXPECT_FALSE(Controles(formato).imgFormatoTicket->pixmap().isNull());
  EXPECT_FALSE(p->Pago().Panel().isVisible());
}

// Both methods, as an older version stored them, read as the ticket: it
// prints by itself after the payment, with no choice to make.
TEST_F(ImpresionVenta, AnOlderVersionsPairOfMethodsPrintsTheTicketAfterThePayment) {
  Metodo(QStringLiteral("Ticket, Remisión"));
  EXPECT_TRUE(sesion.ImprimeTicket);
  EXPECT_FALSE(sesion.ImprimeRemision);
  const int id = PagarVenta();
  ASSERT_GT(id, 0);
  EXPECT_EQ(Pdfs().size(), 1) << avisos->mensajes.join(u'\n').toStdString();
  EXPECT_FALSE(pruebas::ControlesEnvioImpresion(ventana.get()).trectImprimeRemisionTicket->isVisible());
}

TEST_F(ImpresionVenta, AReprintWithoutASaleOrOfAnOpenSaleIsRefusedAndAMissingRemissionSaysSo) {
  ui::ControladorImpresion& c = Impresion();
  c.ReimprimirTicketPantallaPrincipal(0, QString());
  c.ReimprimirTicketPantallaPrincipal(3, QStringLiteral("ABIERTO"));
  // Comparing the whole list checks the order too: number 0 is refused for lacking a sale, number
  // 3 for its status.
  EXPECT_EQ(avisos->mensajes,
            QStringList({"Indique un número de venta",
                         "No se puede imprimir el ticket de ventas en estatus abierto o cancelado"}));
  EXPECT_TRUE(Pdfs().isEmpty());

  // A remission of a sale that is not there says so and shows no preview.
  avisos->mensajes.clear();
  bool vista = false;
  // Takes the place of the preview's callback, so the flag tells whether a preview was asked for.
  c.MostrarVistaPreviaRemision = [&vista](const QString&, const QByteArray&) { vista = true; };
  c.ReimprimirRemision(9999);
  EXPECT_FALSE(vista);
  ASSERT_EQ(avisos->mensajes.size(), 2);
  EXPECT_TRUE(avisos->mensajes[0].contains(QStringLiteral(" Error : ")));
  EXPECT_EQ(avisos->mensajes[1], QStringLiteral("Ocurrió un error a generar el formato de remisión"));
}

}  // namespace

namespace {

TEST_F(ImpresionVenta, RegresarLeavesThePrintFormatPageForTheSaleWithTheDefaultCustomer) {
  const QString cliente = Controles(p).edtClienteSeleccionado->text();
  ASSERT_FALSE(cliente.isEmpty());
  // Emptied on purpose: finding the name again at the end proves that the button restored it.
  Controles(p).edtClienteSeleccionado->clear();
  ASSERT_TRUE(ventana->MostrarPagina(ui::Pagina::ImprimirFormato));
  auto* formato = ventana->findChild<ui::tbitemImprimirFormato*>(QStringLiteral("tbitemImprimirFormato"));
  ASSERT_NE(formato, nullptr);
  Controles(formato).btnRegresarDeImpresionDoble->click();
  EXPECT_EQ(ventana->PaginaActual(), ui::Pagina::Venta);
  EXPECT_EQ(Controles(p).edtClienteSeleccionado->text(), cliente);
}

}  // namespace

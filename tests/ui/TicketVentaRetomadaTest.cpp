// A held ticket taken up from the sale page's lookup and changed, then paid:
// whatever the change, the printed ticket's tax and total are its lines',
// and so is what the order keeps beside them.

#include <QApplication>
#include <QDir>
#include <functional>

#include "ControlesVenta.h"
#include "VentaPrueba.h"
#include "core/formats/Mascaras.h"
#include "sale/Venta.h"
#include "sale/ui/ConsultaVentasPantalla.h"
#include "support/TextoPdf.h"

using namespace zarvo;

namespace {

// Both prices carry 16 % IVA: 24.36 is 21.00 plus 3.36, and 5.80 is 5.00 plus 0.80, the tax that
// every change must move.
const QString kJabon = QStringLiteral("7501026005947");   // 24.36 with IVA
const QString kChicle = QStringLiteral("7501000111109");  // 5.80 with IVA

// One way of changing the held ticket. The scan function is handed in because these lambdas are
// written outside the fixture and cannot call its Escanear themselves.
struct Camino {
  const char* nombre;
  std::function<void(Venta&, const std::function<void(const QString&)>& escanear)> cambiar;
};
// GoogleTest finds this by argument-dependent lookup and prints the name; otherwise it would dump
// the struct's raw bytes.
void PrintTo(const Camino& c, std::ostream* os) { *os << c.nombre; }

const DerechosEdicion kGerente{true, true};

// One chewing gum parked with "&Nueva Venta", then taken up through the
// lookup's "&Aceptar".
class TicketVentaRetomada : public pruebas::VentaPrueba, public ::testing::WithParamInterface<Camino> {
 protected:
  void SetUp() override {
    pruebas::VentaPrueba::SetUp();
    // A fatal assertion in the base only leaves the base's SetUp, so it has to be checked before
    // the page is used.
    if (HasFatalFailure()) return;
    Escanear(kChicle);
    ASSERT_EQ(Filas(), 1) << Mensajes();
    QTest::mouseClick(Controles(p).spdbtnNuevaVenta, Qt::LeftButton);
    ASSERT_EQ(Filas(), 0) << Mensajes();
    // Read right after parking, while the highest ID is still the parked order's.
    idPedido = Numero("SELECT MAX(ID) FROM IdsPedidos");

    auto* c = ventana->findChild<ui::ConsultaVentasPantalla*>(
        QStringLiteral("rectFondoVentasHistorialPantallaVentas"));
    ASSERT_NE(c, nullptr);
    QTest::mouseClick(Controles(p).spdbtnConsultarHistorialVentas, Qt::LeftButton);
    QTest::mouseClick(Controles(c).btnConsultarHistorialVentasPantalla, Qt::LeftButton);
    // The row is found by the order ID in column 7, not by position, so the sorting of the lookup
    // does not matter; -1 remains when no row matches.
    const QAbstractItemModel* m = Controles(c).strgrdVentasHistorialPantalla->model();
    int fila = -1;
    for (int i = 0; i < m->rowCount(); ++i)
      if (m->data(m->index(i, 7)).toInt() == idPedido) fila = i;
    ASSERT_GE(fila, 0) << Mensajes();
    Controles(c).strgrdVentasHistorialPantalla->selectRow(fila);
    QTest::mouseClick(Controles(c).btnAceptarSelHistorialVentasPantalla, Qt::LeftButton);
    // Proves that the page goes on with the held order and not with a new sale of the same goods.
    ASSERT_EQ(p->Puertos().ciclo.IdVentaEnEspera(), idPedido) << Mensajes();
  }

  // QDir::Time sorts newest first, so the first entry is the ticket printed last. With no PDF the
  // text is empty, and the checks on it fail with a readable message.
  QString Ticket() const {
    const QDir tickets(carpeta.Ruta() + QStringLiteral("/Tickets"));
    const QStringList pdfs = tickets.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
    return pdfs.isEmpty() ? QString() : pruebas::TextoPdf(tickets.filePath(pdfs.first()));
  }

  std::string Mensajes() const { return avisos->mensajes.join(u'\n').toStdString(); }
  // COUNT and MAX without GROUP BY return a row even over an empty table; -1 is for queries that
  // find none.
  int Numero(const QByteArray& sql) {
    bd::Sentencia s = Bd().Preparar(sql);
    return s.Siguiente() ? int(s.Entero64En(0)) : -1;
  }
  // Each query passed here names :PId. Rounding to two decimals removes the binary residue of
  // adding amounts, which lets the test compare results with EXPECT_DOUBLE_EQ. TOTAL gives 0.0
  // over no rows, so -1 can only come from the plain SELECT of ImporteTotal.
  double Suma(const QByteArray& sql) {
    bd::Sentencia s = Bd().Preparar(sql);
    s.Enlazar("PId", idPedido);
    return s.Siguiente() ? RedondearConMascara(s.RealEn(0), QStringLiteral("0.00")) : -1;
  }

  int idPedido = 0;
};

// The expected amounts are summed from the order's own lines after payment instead of being
// written as constants, so one body serves all the changes.
TEST_P(TicketVentaRetomada, PrintsTheTaxAndTotalOfItsLines) {
  const std::function<void(const QString&)> escanear = [this](const QString& codigo) { Escanear(codigo); };
  GetParam().cambiar(p->venta(), escanear);
  // An ASSERT that fails inside a change only leaves its lambda; the failure is recorded and the
  // test goes on from here.
  ASSERT_TRUE(avisos->mensajes.isEmpty()) << Mensajes();
  PagarEnEfectivo();
  // The window's jobs must end before the database and the ticket folder are read.
  ventana->trabajos().Esperar();
  // Counts over the whole table: a second order in this state beside the held one would fail here.
  ASSERT_EQ(Numero("SELECT COUNT(*) FROM IdsPedidos WHERE IdEstatus = '2'"), 1) << Mensajes();

  // Tax rows know only their line, so the join is what ties them to the order and leaves out lines
  // whose Baja is not 0.
  const double impuestos = Suma(
      "SELECT TOTAL(i.Importe) FROM idsDetallePedidoImpuesto i JOIN IdsPedidosDetalle d ON d.ID = "
      "i.IdDetallePedido WHERE d.IDPEd = :PId AND d.Baja = 0");
  const double total = Suma("SELECT TOTAL(Total) FROM IdsPedidosDetalle WHERE IDPEd = :PId AND Baja = 0");
  // Held, the ticket had the gum's 0.80: each road moves it.
  ASSERT_NE(impuestos, 0.80);
  const QString moneda = QStringLiteral("$#,##0.00");
  const QString ticket = Ticket();
  // A tax row left over from the held ticket beside the new one would make the count 2.
  EXPECT_EQ(ticket.count(QStringLiteral("IVA16%:")), 1) << ticket.toStdString();
  // Label and amount are sought as one string, such as "IVA16%:$3.20", so a correct amount
  // elsewhere on the ticket does not count.
  EXPECT_TRUE(ticket.contains(QStringLiteral("IVA16%:") + FormatearNumero(impuestos, moneda)))
      << FormatearNumero(impuestos, moneda).toStdString() << "\n"
      << ticket.toStdString();
  EXPECT_TRUE(ticket.contains(QStringLiteral("Total:") + FormatearNumero(total, moneda)))
      << FormatearNumero(total, moneda).toStdString() << "\n"
      << ticket.toStdString();
  // What a reprint and the lookups read.
  EXPECT_DOUBLE_EQ(Suma("SELECT TOTAL(Impuesto) FROM IdsImpuestosDetalles WHERE IdPedido = :PId"), impuestos);
  EXPECT_DOUBLE_EQ(Suma("SELECT ImporteTotal FROM IdsPedidos WHERE ID = :PId"), total);
}

// The last argument turns each nombre into the test's suffix, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Caminos, TicketVentaRetomada,
    ::testing::Values(Camino{"LineaAgregada",
                             [](Venta&, const auto& escanear) { escanear(QStringLiteral("3*") + kJabon); }},
                      Camino{"LineaEliminada",
                             [](Venta& v, const auto& escanear) {
                               escanear(kJabon);
                               ASSERT_TRUE(v.EliminarLinea(0).Aceptado());
                             }},
                      Camino{"Cantidad",
                             [](Venta& v, const auto&) {
                               // Four gums make 23.20, of which 3.20 is tax.
                               ASSERT_TRUE(v.EditarCantidad(0, QStringLiteral("4"), kGerente).Aceptado());
                             }},
                      Camino{"Precio",
                             [](Venta& v, const auto&) {
                               ASSERT_TRUE(v.EditarPrecio(0, QStringLiteral("12"), kGerente).Aceptado());
                             }},
                      Camino{"Descuento",
                             [](Venta& v, const auto& escanear) {
                               escanear(QStringLiteral("2*") + kJabon);
                               ASSERT_TRUE(v.EditarDescuento(1, QStringLiteral("10"), kGerente).Aceptado());
                             }},
                      Camino{"DescuentoGlobal",
                             [](Venta& v, const auto& escanear) {
                               // With a second line the global discount has more than one line to
                               // reach.
                               escanear(kJabon);
                               ASSERT_TRUE(v.EstablecerDescuentoGlobal(QStringLiteral("10")).Aceptado());
                             }}),
    [](const ::testing::TestParamInfo<Camino>& info) { return std::string(info.param.nombre); });

}  // namespace

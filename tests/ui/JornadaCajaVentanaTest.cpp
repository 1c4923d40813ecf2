// A register's day through the real window, in one run: log in to a
// register without a shift, open it with a deposit, sell and pay, then take
// the cash cut; the cut counts the sale's payment and the deposit, closes
// the shift, and the next sale asks to open the register again.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include "ControlesCaja.h"
#include "ControlesVenta.h"
#include "VentaPrueba.h"
#include "core/store/BaseDatos.h"
#include "core/ui/MenuLateral.h"
#include "payment/ui/trectCatalogoDinamico.h"
#include "register/ui/efectivo/recDepositos.h"
#include "register/ui/tbItemCorteCaja.h"
#include "sale/ui/ControladorPago.h"
#include "ui/ControlesPantallas.h"

namespace zarvo {
namespace {

class JornadaCajaVentana : public pruebas::VentaPrueba {
 protected:
  // The register starts without a shift.
  void PrepararTienda() override {}

  QStringList Pdfs() const {
    return QDir(carpeta.Ruta() + QStringLiteral("/Tickets"))
        .entryList({QStringLiteral("*.pdf")}, QDir::Files);
  }
  int Contar(const char* sql) {
    bd::Sentencia s = Bd().Preparar(sql);
    return s.Siguiente() ? s.Entero("n") : -1;
  }
};

TEST_F(JornadaCajaVentana, OpenSellPayAndCutCountsTheSalesPaymentAndClosesTheShift) {
  auto* modal = ventana->findChild<ui::recDepositos*>(QStringLiteral("recDepositos"));
  ASSERT_TRUE(modal->isVisible());
  ASSERT_EQ(Controles(modal).lblTituloDeposito->text(), QStringLiteral("Abrir Caja"));
  Controles(modal).cbConcepto->setCurrentIndex(
      Controles(modal).cbConcepto->findText(QStringLiteral("Fondo de caja")));
  Controles(modal).edtImporteDeposito->setText(QStringLiteral("500"));
  Controles(modal).spdbtnAceptarDeposito->click();
  ASSERT_FALSE(modal->isVisible()) << avisos->mensajes.join(u'\n').toStdString();
  const int idTurno = sesion.TurnoActual.IdTurno;
  ASSERT_GT(idTurno, 0);
  EXPECT_EQ(Pdfs().size(), 1);

  Escanear(QStringLiteral("5*PAN-CONCHA"));
  ASSERT_EQ(Filas(), 1) << avisos->mensajes.join(u'\n').toStdString();
  ASSERT_NO_FATAL_FAILURE(PagarEnEfectivo());
  bd::Sentencia venta = Bd().Preparar(
      "SELECT p.ID, g.TotalPago FROM IdsPedidos p JOIN IdsPagosCompras g ON g.NumeroOrdenPedido = "
      "p.NumeroOrden WHERE p.IdEstatus = '2'");
  ASSERT_TRUE(venta.Siguiente()) << avisos->mensajes.join(u'\n').toStdString();
  const int idVenta = venta.Entero("ID");
  const double total = venta.Real("TotalPago");
  // Done with it: a statement left on a row keeps the window's connection
  // on that snapshot, and the cut commits on a connection of its own.
  venta.Reiniciar();
  ASSERT_GT(total, 0);
  EXPECT_EQ(Pdfs().size(), 2) << avisos->mensajes.join(u'\n').toStdString();

  // The shop grants the register's first user, the cashier, the cut.
  QTreeWidget* arbol = Controles(ventana->Menu()).treViewMenu;
  const auto items = arbol->findItems(QStringLiteral("Corte de Caja"), Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(items.size(), 1);
  arbol->setCurrentItem(items.first());
  ASSERT_EQ(ventana->PaginaActual(), ui::Pagina::CorteCaja) << avisos->mensajes.join(u'\n').toStdString();
  auto* corte = ventana->findChild<ui::tbItemCorteCaja*>(QStringLiteral("tbItemCorteCaja"));
  QTest::mouseClick(Controles(corte).spdbtnConfirmaCorteDeCaja, Qt::LeftButton);
  ASSERT_TRUE(Controles(corte).recEfectivoEntregado->isVisible())
      << avisos->mensajes.join(u'\n').toStdString();
  QTest::keyClicks(Controles(corte).edtEfectivoEntregado, QString::number(500 + total, 'f', 2));
  avisos->mensajes.clear();
  QTest::keyClick(Controles(corte).edtEfectivoEntregado, Qt::Key_Return);
  // The cut runs as a job of the window.
  ASSERT_TRUE(QTest::qWaitFor([this] { return ventana->trabajos().EnCurso() == 0; }, 60000));
  EXPECT_EQ(avisos->mensajes, QStringList{QStringLiteral("Corte realizado correctamente!")});
  EXPECT_EQ(Pdfs().size(), 3);

  bd::Sentencia h = Bd().Preparar(
      "SELECT ID, MontoTotalCorte, TotalVentas, Depositos, EfectivoFinal, Faltante, IdTurno FROM "
      "IdsCortesEncabezado");
  ASSERT_TRUE(h.Siguiente());
  EXPECT_DOUBLE_EQ(h.Real("MontoTotalCorte"), total);
  EXPECT_EQ(h.Entero("TotalVentas"), 1);
  EXPECT_DOUBLE_EQ(h.Real("Depositos"), 500);
  EXPECT_DOUBLE_EQ(h.Real("EfectivoFinal"), 500 + total);
  EXPECT_DOUBLE_EQ(h.Real("Faltante"), 0);
  EXPECT_EQ(h.Entero("IdTurno"), idTurno);
  const int idCorte = h.Entero("ID");
  EXPECT_FALSE(h.Siguiente());
  bd::Sentencia pago =
      Bd().Preparar("SELECT TotalPago, IdPedido, IdEncabezadoCorte FROM IdsCortePagosCompras");
  ASSERT_TRUE(pago.Siguiente());
  EXPECT_DOUBLE_EQ(pago.Real("TotalPago"), total);
  EXPECT_EQ(pago.Entero("IdPedido"), idVenta);
  EXPECT_EQ(pago.Entero("IdEncabezadoCorte"), idCorte);
  EXPECT_FALSE(pago.Siguiente());
  bd::Sentencia turno = Bd().Preparar("SELECT IdCorteCaja, FechaCierre FROM IdsTurnos WHERE IdTurno = :PId");
  turno.Enlazar("PId", idTurno);
  ASSERT_TRUE(turno.Siguiente());
  EXPECT_EQ(turno.Entero("IdCorteCaja"), idCorte);
  EXPECT_FALSE(turno.Texto("FechaCierre").isEmpty());
  EXPECT_EQ(sesion.TurnoActual.IdTurno, 0);

  // Selling again needs the register opened again.
  ventana->MostrarPagina(ui::Pagina::Venta);
  Controles(p).spdbtnNuevaVenta->click();
  EXPECT_TRUE(modal->isVisible());
  EXPECT_EQ(Controles(modal).lblTituloDeposito->text(), QStringLiteral("Abrir Caja"));
}

}  // namespace
}  // namespace zarvo

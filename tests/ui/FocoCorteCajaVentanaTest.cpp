// The cash cut's two modals by keyboard: Tab goes round each and wraps,
// never reaching the page behind, and Enter on "&Cancelar" or Escape closes it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include "ControlesCaja.h"
#include "CorteCajaSola.h"
#include "RecorridoFoco.h"
#include "register/ui/tbItemCorteCaja.h"
#include "support/TextoPdf.h"

namespace zarvo {
namespace {

// The cut's page alone on the fake shell, entered from the side menu.
class FocoCorteCaja : public pruebas::CorteCajaPagina {
 protected:
  void SetUp() override { ElegirCorteDeCaja(); }
};

TEST_F(FocoCorteCaja, TheCashDeliveredModalKeepsTheFocusAndEnterOrEscapeCancels) {
  QTest::mouseClick(Controles(c).spdbtnConfirmaCorteDeCaja, Qt::LeftButton);
  ASSERT_TRUE(Controles(c).recEfectivoEntregado->isVisible()) << v.avisos.mensajes.join(u'\n').toStdString();
  ASSERT_EQ(pruebas::NombreFoco().toStdString(), "edtEfectivoEntregado");
  pruebas::RecorrerAnillo(
      {"edtEfectivoEntregado", "spdbtnAceptarCorteCaja", "spdbtnCancelarEfectivoEntregado"});
  pruebas::Tab(false);
  ASSERT_EQ(pruebas::NombreFoco().toStdString(), "spdbtnCancelarEfectivoEntregado");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_FALSE(Controles(c).recEfectivoEntregado->isVisible());

  // Escape, from the amount being typed, is "&Cancelar" too: no cut.
  QTest::mouseClick(Controles(c).spdbtnConfirmaCorteDeCaja, Qt::LeftButton);
  ASSERT_TRUE(Controles(c).recEfectivoEntregado->isVisible());
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("500"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(Controles(c).recEfectivoEntregado->isVisible());
  bd::Sentencia cortes = v.Bd().Preparar("SELECT COUNT(*) FROM IdsCortesEncabezado");
  ASSERT_TRUE(cortes.Siguiente());
  EXPECT_EQ(cortes.Entero64En(0), 0);
}

TEST_F(FocoCorteCaja, TheReprintModalKeepsTheFocusAndEnterCancels) {
  QTest::mouseClick(Controles(c).spdbtnModoGerenteCorteCaja, Qt::LeftButton);
  auto* clave = pruebas::Buscado<QLineEdit>(&v.ventana, "edtClaveGerenteDevolucion");
  QTest::keyClicks(clave, QStringLiteral("clave"));
  QTest::keyClick(clave, Qt::Key_Return);
  ASSERT_TRUE(v.sesion.ModoGerenteActivo);
  QTest::mouseClick(Controles(c).spdbtnMuestraModalReimpresion, Qt::LeftButton);
  ASSERT_TRUE(Controles(c).trectSeleccionReimpresionCorteCaja->isVisible());
  ASSERT_EQ(pruebas::NombreFoco().toStdString(), "deFinicial");
  pruebas::RecorrerAnillo({"deFinicial", "deFFinal", "spdbtnConsultarRegistrosCortesCaja",
                           "strgrdHistorialCortesCaja", "spdbtnAceptarReimpresionCorte",
                           "spdbtnCancelarReimpresionCorte"});
  pruebas::Tab(false);
  ASSERT_EQ(pruebas::NombreFoco().toStdString(), "spdbtnCancelarReimpresionCorte");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_FALSE(Controles(c).trectSeleccionReimpresionCorteCaja->isVisible());
}

// "Registros de Cortes" by keys alone: Enter in a date lists the cuts with
// the keys on the newest, Enter on a row reprints it, Down and Space choose
// another, "C&onsultar" (Alt+O) lists again, Escape closes the list.
TEST_F(FocoCorteCaja, TheReprintListIsWorkedByKeysAlone) {
  // Two cuts of the day, the cash handed over telling their tickets apart.
  for (const auto& [hora, efectivo] :
       {std::pair{QStringLiteral("09:00:00"), 111.0}, std::pair{QStringLiteral("17:00:00"), 222.0}}) {
    bd::Sentencia corte = v.Bd().Preparar(
        "INSERT INTO IdsCortesEncabezado (FechaCorteRealizado, FechaCorteRealizadoFormato, "
        "FechaHoraAplicaCorte, RealizaCorte, Almacen, Caja, MontoTotalCorte, PagosCancelados, "
        "EfectivoEntregado, IdCaja) VALUES (:PFecha, :PFormato, :PFormato, 'ana', 'Matriz', 'CAJA 1', 0, 0, "
        ":PEfectivo, :PIdCaja)");
    corte.Enlazar("PFecha", QStringLiteral("2026-12-14 ") + hora)
        .Enlazar("PFormato", QStringLiteral("14/12/2026 ") + hora)
        .Enlazar("PEfectivo", efectivo)
        .Enlazar("PIdCaja", kIdCaja);
    corte.Ejecutar();
  }
  // Typed into the window, as the keyboard does: mnemonics and all, a
  // millisecond apart as a hand is (one key released and pressed at the same
  // moment is a held key's repeat).
  const auto tecla = [this](int codigo, Qt::KeyboardModifiers modificadores = Qt::NoModifier) {
    QThread::msleep(1);
    QTest::keyClick(v.ventana.windowHandle(), Qt::Key(codigo), modificadores);
  };
  // The text of the one ticket printed since the list of tickets antes.
  const auto ticketNuevo = [this](const QStringList& antes) {
    QStringList nuevos = Pdfs();
    for (const QString& pdf : antes) nuevos.removeOne(pdf);
    return nuevos.size() == 1 ? pruebas::TextoPdf(v.carpeta.Archivo(QStringLiteral("Tickets/") + nuevos[0]))
                              : QStringLiteral("(%1 tickets nuevos)").arg(nuevos.size());
  };
  QTest::mouseClick(Controles(c).spdbtnModoGerenteCorteCaja, Qt::LeftButton);
  auto* clave = pruebas::Buscado<QLineEdit>(&v.ventana, "edtClaveGerenteDevolucion");
  QTest::keyClicks(clave, QStringLiteral("clave"));
  QTest::keyClick(clave, Qt::Key_Return);
  ASSERT_TRUE(v.sesion.ModoGerenteActivo);
  QWidget* modal = Controles(c).trectSeleccionReimpresionCorteCaja;
  tecla(Qt::Key_R, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([modal] { return modal->isVisible(); }));
  ASSERT_EQ(pruebas::NombreFoco().toStdString(), "deFinicial");
  Controles(c).deFinicial->setDate(pruebas::kAhora.date());
  Controles(c).deFFinal->setDate(pruebas::kAhora.date());
  QTableView* lista = Controles(c).strgrdHistorialCortesCaja;
  const auto elegida = [lista] {
    const QModelIndexList filas = lista->selectionModel()->selectedRows();
    return filas.size() == 1 ? filas.first().row() : -1;
  };

  tecla(Qt::Key_Return);
  ASSERT_EQ(lista->model()->rowCount(), 2) << v.avisos.mensajes.join(u'\n').toStdString();
  EXPECT_EQ(QApplication::focusWidget(), lista);
  EXPECT_EQ(elegida(), 0);
  tecla(Qt::Key_Return);
  EXPECT_TRUE(ticketNuevo({}).contains(QStringLiteral("222.00"))) << ticketNuevo({}).toStdString();
  const QStringList primero = Pdfs();
  tecla(Qt::Key_Down);
  EXPECT_EQ(elegida(), 1);
  tecla(Qt::Key_Space);
  EXPECT_EQ(elegida(), 1);
  tecla(Qt::Key_Return);
  EXPECT_TRUE(ticketNuevo(primero).contains(QStringLiteral("111.00"))) << ticketNuevo(primero).toStdString();
  EXPECT_TRUE(v.avisos.mensajes.isEmpty()) << v.avisos.mensajes.join(u'\n').toStdString();

  // Tab from "C&onsultar" back into the list: the row the keys reach is chosen.
  pruebas::Tab(false);
  ASSERT_EQ(pruebas::NombreFoco().toStdString(), "spdbtnConsultarRegistrosCortesCaja");
  lista->clearSelection();
  pruebas::Tab();
  tecla(Qt::Key_Up);
  EXPECT_EQ(elegida(), 0);

  // Alt+O lists again (the list emptied first); Alt+C and Escape close it.
  Controles(c).deFinicial->setFocus();
  QSignalSpy consultado(Controles(c).spdbtnConsultarRegistrosCortesCaja, &QPushButton::clicked);
  tecla(Qt::Key_O, Qt::AltModifier);
  ASSERT_TRUE(consultado.wait(5000));
  EXPECT_EQ(lista->model()->rowCount(), 2);
  EXPECT_EQ(elegida(), 0);
  EXPECT_EQ(QApplication::focusWidget(), lista);
  tecla(Qt::Key_C, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([modal] { return !modal->isVisible(); }));
  tecla(Qt::Key_R, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([modal] { return modal->isVisible(); }));
  tecla(Qt::Key_Escape);
  EXPECT_FALSE(modal->isVisible());
  EXPECT_EQ(Pdfs().size(), 2);
}

}  // namespace
}  // namespace zarvo

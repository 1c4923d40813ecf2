// The payment panel's rows: named after their row and key, each reference
// edit handed back on its own row, and nothing typable for a fully
// discounted sale.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "payment/ui/trectCatalogoDinamico.h"

using namespace zarvo;

namespace {

// The label and the name share one text, so a row reads the same whichever of them the panel
// shows.
FormaPagoMostrada Forma(int id, const char* nombre, const char* clave, bool referencia) {
  FormaPagoMostrada f;
  f.IdFormaPago = id;
  f.FormaPago = f.Etiqueta = QString::fromUtf8(nombre);
  f.ClaveMoneda = QString::fromLatin1(clave);
  f.UsaReferencia = referencia;
  return f;
}

// Only rows 1 and 3 take a reference, so the reference numbers (0 and 1) differ from the row
// numbers and a mix-up of the two shows. The default index counts from zero: 2 is "Vales".
CatalogoFormasPago Catalogo() {
  CatalogoFormasPago c;
  c.Formas = {Forma(1, "Efectivo", "MXN", false), Forma(2, "Tarjeta", "MXN", true),
              Forma(3, "Vales", "MXN", false), Forma(4, "Transferencia", "USD", true)};
  c.IndiceFormaPagoDefault = 2;
  return c;
}

// Amount fields are named by row and currency, reference fields by their position among the rows
// that take one: edtCatRef1 belongs to row 3, not row 1.
TEST(CatalogoDinamico, EachReferenceComesBackOnItsOwnRowAndEachAmountOnItsRow) {
  ui::trectCatalogoDinamico panel;
  panel.GenerarComponentes(Catalogo(), false);
  for (const char* nombre :
       {"edtCat0MXN", "edtCat1MXN", "edtCat2MXN", "edtCat3USD", "edtCatRef0", "edtCatRef1"})
    ASSERT_NE(panel.findChild<QLineEdit*>(QLatin1String(nombre)), nullptr) << nombre;
  EXPECT_EQ(panel.findChild<QLineEdit*>(QStringLiteral("edtCatRef2")), nullptr);
  EXPECT_EQ(panel.EdicionImportePreferida(), panel.findChild<QLineEdit*>(QStringLiteral("edtCat2MXN")));

  panel.findChild<QLineEdit*>(QStringLiteral("edtCat1MXN"))->setText(QStringLiteral("60"));
  panel.findChild<QLineEdit*>(QStringLiteral("edtCat3USD"))->setText(QStringLiteral("2.5"));
  panel.findChild<QLineEdit*>(QStringLiteral("edtCatRef0"))->setText(QStringLiteral("TARJ-1"));
  panel.findChild<QLineEdit*>(QStringLiteral("edtCatRef1"))->setText(QStringLiteral("SPEI-2"));
  const CatalogoFormasPago capturado = panel.Capturado();
  ASSERT_EQ(capturado.Formas.size(), 4);
  const QStringList importes{capturado.Formas[0].Importe, capturado.Formas[1].Importe,
                             capturado.Formas[2].Importe, capturado.Formas[3].Importe};
  const QStringList referencias{capturado.Formas[0].Referencia, capturado.Formas[1].Referencia,
                                capturado.Formas[2].Referencia, capturado.Formas[3].Referencia};
  // Rows left untouched have to come back as empty text, not as a zero.
  EXPECT_EQ(importes, (QStringList{"", "60", "", "2.5"}));
  EXPECT_EQ(referencias, (QStringList{"", "TARJ-1", "", "SPEI-2"}));
  EXPECT_EQ(capturado.Formas[3].ClaveMoneda, QStringLiteral("USD"));
}

TEST(CatalogoDinamico, ARebuildStartsEmptyAndAFullyDiscountedSaleTakesNothing) {
  ui::trectCatalogoDinamico panel;
  panel.GenerarComponentes(Catalogo(), false);
  panel.findChild<QLineEdit*>(QStringLiteral("edtCat0MXN"))->setText(QStringLiteral("100"));
  // The second build runs on the same panel with text still in it, and no events are processed in
  // between, so the old fields must be out of the panel when the call returns.
  panel.GenerarComponentes(Catalogo(), true);
  const QList<QLineEdit*> ediciones =
      panel.findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^edtCat")));
  // The pattern matches amounts and references alike: 4 + 2 = 6. Leftovers of the first build
  // would raise the count.
  ASSERT_EQ(ediciones.size(), 6);
  for (QLineEdit* e : ediciones) {
    EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_FALSE(e->isEnabled()) << e->objectName().toStdString();
  }
  panel.EliminarComponentesFormaPago();
  EXPECT_TRUE(panel.findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^edtCat"))).isEmpty());
  // With the rows gone the preferred field has to be null, since a pointer kept from the last
  // build would dangle.
  EXPECT_EQ(panel.EdicionImportePreferida(), nullptr);
}

}  // namespace

// The remission page as drawn: a long sale runs over pages with its header
// row on each, and the picture written for the preview.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "core/formats/Mascaras.h"
#include "payment/Remision.h"
#include "platform/DocumentoRemision.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;

namespace {

// Builds the page of a sale with the given number of lines, each one piece at 10 and coded P-0,
// P-1 and so on. The amount in words is a fixed text that does not follow the total, so tests on
// this page should look at layout only.
QString PaginaDe(int lineas) {
  DatosRemision d;
  d.Encontrada = true;
  for (int i = 0; i < lineas; ++i) {
    LineaRemision l;
    l.Cantidad = 1;
    l.Codigo = QStringLiteral("P-%1").arg(i);
    l.Descripcion = QStringLiteral("Artículo %1").arg(i);
    l.PrecioUnitario = l.Total = 10;
    d.Lineas << l;
  }
  const QString numero = MascarasPorDecimales(2).FormatoNumero;
  return HtmlRemision(d, CalcularTotalesRemision(d, numero), {}, numero, QStringLiteral("DIEZ PESOS"));
}

// The table of the lines: the one whose first row holds "CANTIDAD".
QTextTable* TablaLineas(QTextDocument& documento) {
  // Walks the blocks of text in document order and asks each for the table around it. Blocks
  // outside a table give null, and other tables are passed over because their first cell holds
  // another text.
  for (QTextBlock b = documento.begin(); b.isValid(); b = b.next()) {
    QTextTable* tabla = QTextCursor(b).currentTable();
    if (tabla && tabla->cellAt(0, 0).firstCursorPosition().block().text() == QLatin1String("CANTIDAD"))
      return tabla;
  }
  return nullptr;
}

TEST(DocumentoRemision, EightyLinesRunOverPagesWithTheHeaderRowOnEach) {
  QTextDocument documento;
  plataforma::PrepararDocumentoRemision(documento, PaginaDe(80), QByteArray());
  EXPECT_GE(documento.pageCount(), 2);
  QTextTable* tabla = TablaLineas(documento);
  ASSERT_NE(tabla, nullptr);
  // The 80 lines plus the header row, all in one table. Qt repeats the rows counted by
  // headerRowCount at the top of each page the table reaches.
  EXPECT_EQ(tabla->rows(), 81);
  EXPECT_EQ(tabla->format().headerRowCount(), 1);
}

TEST(DocumentoRemision, ThePictureIsWrittenOwnerOnly) {
  pruebas::CarpetaProgramaTemporal carpeta;
  const QString archivo = carpeta.Archivo(QStringLiteral("Remision.png"));
  // An empty string means the picture was written, any other text is the reason it was not.
  ASSERT_EQ(plataforma::GuardarImagenRemision(PaginaDe(3), QByteArray(), archivo), QString());
  const QImage imagen(archivo);
  EXPECT_EQ(imagen.size(), QSize(1275, 1650));
  // Only the group and other bits are masked out and compared; the owner's own bits are not
  // checked.
  EXPECT_EQ(QFileInfo(archivo).permissions() &
                (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFile::Permissions());
}

}  // namespace

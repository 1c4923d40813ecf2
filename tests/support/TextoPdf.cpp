/*
 * TextoPdf collects the PDF's streams, builds a table from glyph number to character out of the
 * character maps, and then translates the glyphs the other streams draw. An unopened file gives an
 * empty text.
 */
#include "support/TextoPdf.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <QRegularExpression>

namespace zarvo::pruebas {

QString TextoPdf(const QString& archivo) {
  QFile f(archivo);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray pdf = f.readAll();
  QList<QByteArray> flujos;
  for (qsizetype i = pdf.indexOf("stream"); i >= 0; i = pdf.indexOf("stream", i + 1)) {
    // The word also ends each "endstream", which starts no data.
    if (i >= 3 && pdf.mid(i - 3, 3) == "end") continue;
    qsizetype inicio = i + 6;
    if (pdf.at(inicio) == '\r') ++inicio;
    if (pdf.at(inicio) == '\n') ++inicio;
    const qsizetype fin = pdf.indexOf("endstream", inicio);
    if (fin < 0) break;
    QByteArray z = pdf.mid(inicio, fin - inicio);
    // The hint is four big-endian bytes, here 1048576; qUncompress enlarges its buffer if the data
    // needs more.
    z.prepend(QByteArray::fromHex("00100000"));  // qUncompress wants a size hint first
    const QByteArray plano = qUncompress(z);
    // A stream that does not decompress is kept as it stands.
    flujos << (plano.isEmpty() ? pdf.mid(inicio, fin - inicio) : plano);
  }
  // Maps are read in a pass of their own, since one may come after the text that needs it.
  QHash<uint, QChar> glifos;
  static const QRegularExpression kRango(QStringLiteral("<([0-9A-Fa-f]+)> <([0-9A-Fa-f]+)> \\[([^\\]]*)\\]"));
  static const QRegularExpression kHex(QStringLiteral("<([0-9A-Fa-f]+)>"));
  for (const QByteArray& flujo : flujos) {
    if (!flujo.contains("begincmap")) continue;
    for (auto r = kRango.globalMatch(QString::fromLatin1(flujo)); r.hasNext();) {
      const auto m = r.next();
      uint g = m.captured(1).toUInt(nullptr, 16);
      // The range's start goes up by one for each listed value: <0003> <0005> [<0041> <0042>
      // <0043>] gives 3 A, 4 B, 5 C.
      for (auto u = kHex.globalMatch(m.captured(3)); u.hasNext(); ++g)
        glifos[g] = QChar(u.next().captured(1).toUShort(nullptr, 16));
    }
  }
  QString texto;
  static const QRegularExpression kTj(QStringLiteral("<([0-9A-Fa-f]+)> Tj"));
  for (const QByteArray& flujo : flujos) {
    if (flujo.contains("begincmap")) continue;
    for (auto t = kTj.globalMatch(QString::fromLatin1(flujo)); t.hasNext();) {
      const QString hex = t.next().captured(1);
      // Four hex digits make one glyph; a shorter remainder is dropped.
      for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) {
        const QChar c = glifos.value(hex.mid(i, 4).toUInt(nullptr, 16));
        if (!c.isSpace() && !c.isNull()) texto += c;
      }
    }
  }
  return texto;
}

}  // namespace zarvo::pruebas

/*
 * Turns the raw text of a message into what a test wants to compare: headers, decoded subject and
 * MIME parts. LeerCorreo cuts at the first blank line, reads the headers and looks for a boundary.
 * With one, it walks the body line by line and gives the text between delimiters to LeerParte;
 * without one, the whole message is the only part. Encoded words that are not valid UTF-8 fail the
 * running test through EXPECT macros, while reading goes on.
 */
#include "CorreoLeido.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace zarvo::pruebas {
namespace {

// A repeated header overwrites its earlier value in valores, but nombres keeps each occurrence, so
// a duplicate can still be noticed.
struct Encabezados {
  QMap<QByteArray, QByteArray> valores;
  QList<QByteArray> nombres;
};

Encabezados LeerEncabezados(const QByteArray& bloque) {
  Encabezados salida;
  QByteArray desplegado = bloque;
  // Folded lines are joined before splitting, so "Subject: a\r\n b" is read as the one line
  // "Subject: a b".
  desplegado.replace("\r\n ", " ").replace("\r\n\t", " ");
  for (const QByteArray& linea : desplegado.split('\n')) {
    const QByteArray limpia = linea.endsWith('\r') ? linea.chopped(1) : linea;
    const qsizetype dos = limpia.indexOf(':');
    if (dos <= 0) continue;
    const QByteArray nombre = limpia.left(dos).trimmed().toLower();
    salida.nombres << nombre;
    salida.valores.insert(nombre, limpia.mid(dos + 1).trimmed());
  }
  return salida;
}

// RFC 2047 words (B and Q); blanks between two adjacent words are dropped.
// Each word must hold whole characters, so each is decoded on its own.
QString DecodificarPalabras(const QByteArray& valor) {
  static const QRegularExpression palabra(
      QStringLiteral("=\\?([^?]+)\\?([BbQq])\\?([^?]*)\\?=(\\s+(?==\\?))?"));
  QString salida;
  qsizetype desde = 0;
  // Latin-1 gives one character per byte, so match positions in texto are also byte offsets into
  // valor.
  const QString texto = QString::fromLatin1(valor);
  for (auto it = palabra.globalMatch(texto); it.hasNext();) {
    const auto m = it.next();
    salida += QString::fromUtf8(valor.mid(desde, m.capturedStart() - desde));
    EXPECT_EQ(m.captured(1).toUpper(), QStringLiteral("UTF-8"));
    QByteArray datos = m.captured(3).toLatin1();
    // In Q words "_" stands for a blank and is replaced before the escapes are decoded, so an
    // escaped "=5F" stays an underscore; "a=C3=B1o_1" gives "año 1".
    datos = m.captured(2).toUpper() == QLatin1String("B")
                ? QByteArray::fromBase64(datos)
                : QByteArray::fromPercentEncoding(datos.replace('_', ' '), '=');
    EXPECT_TRUE(QUtf8StringView(datos).isValidUtf8())
        << "a word splits a character: " << datos.toHex().data();
    salida += QString::fromUtf8(datos);
    desde = m.capturedEnd();
  }
  return salida + QString::fromUtf8(valor.mid(desde));
}

// The name is compared with a lower-cased key, so callers must pass it in lower case.
QByteArray Parametro(const QByteArray& valor, const QByteArray& nombre) {
  for (const QByteArray& trozo : valor.split(';')) {
    const qsizetype igual = trozo.indexOf('=');
    if (igual < 0 || trozo.left(igual).trimmed().toLower() != nombre) continue;
    QByteArray v = trozo.mid(igual + 1).trimmed();
    if (v.startsWith('"') && v.endsWith('"')) v = v.mid(1, v.size() - 2);
    return v;
  }
  return {};
}

QString NombreAdjunto(const QByteArray& disposicion) {
  // RFC 2231: filename*=charset'lang'percent-encoded
  if (const QByteArray extendido = Parametro(disposicion, "filename*"); !extendido.isEmpty()) {
    const QList<QByteArray> partes = extendido.split('\'');
    EXPECT_EQ(partes.size(), 3);
    // value(2) gives an empty array when the quotes are missing, so a malformed name fails the
    // check above without an out-of-range read.
    return QString::fromUtf8(QByteArray::fromPercentEncoding(partes.value(2)));
  }
  return DecodificarPalabras(Parametro(disposicion, "filename"));
}

ParteLeida LeerParte(const QByteArray& parte) {
  const qsizetype corte = parte.indexOf("\r\n\r\n");
  const Encabezados enc = LeerEncabezados(parte.left(corte));
  ParteLeida salida{enc.valores, parte.mid(corte + 4), {}};
  if (enc.valores.value("content-transfer-encoding").toLower() == "base64")
    salida.contenido = QByteArray::fromBase64(salida.contenido);
  salida.nombreAdjunto = NombreAdjunto(enc.valores.value("content-disposition"));
  return salida;
}

}  // namespace

CorreoLeido LeerCorreo(const std::string& crudo) {
  const QByteArray texto = QByteArray::fromStdString(crudo);
  const qsizetype corte = texto.indexOf("\r\n\r\n");
  const Encabezados enc = LeerEncabezados(texto.left(corte));
  CorreoLeido correo{enc.valores, enc.nombres, DecodificarPalabras(enc.valores.value("subject")), {}};
  const QByteArray limite = Parametro(enc.valores.value("content-type"), "boundary");
  if (limite.isEmpty()) {
    correo.partes << LeerParte(texto);
    return correo;
  }
  const QList<QByteArray> trozos = texto.mid(corte + 4).split('\n');
  QByteArray actual;
  bool dentro = false;
  for (const QByteArray& linea : trozos) {
    const QByteArray limpia = linea.endsWith('\r') ? linea.chopped(1) : linea;
    if (limpia == "--" + limite || limpia == "--" + limite + "--") {
      // The CRLF before a delimiter belongs to the delimiter, not to the part, so its two bytes
      // are dropped.
      if (dentro) correo.partes << LeerParte(actual.chopped(2));
      actual.clear();
      // The closing delimiter leaves dentro false, so text after it is ignored, as is text before
      // the first one.
      dentro = limpia == "--" + limite;
      continue;
    }
    if (dentro) actual += limpia + "\r\n";
  }
  return correo;
}

}  // namespace zarvo::pruebas

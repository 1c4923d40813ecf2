/*
 * Hashes the text twice, SHA-1 then SHA-256, so equal texts give equal 44-character Base64
 * strings.
 */
#include "core/Cifrado.h"

#include <QCryptographicHash>

namespace zarvo {

QString CifrarTexto(const QString& texto) {
  const QByteArray sha1 = QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Sha1);
  return QString::fromLatin1(QCryptographicHash::hash(sha1, QCryptographicHash::Sha256).toBase64());
}

}  // namespace zarvo

/*
 * Turns a password into a text verifier and later checks a typed password against it. Both paths
 * share one derivation: creating draws a fresh salt and stores it with the iteration count, and
 * checking reads both back from the text, derives again and compares digests. Malformed text gives
 * false, while a failing OpenSSL call throws.
 */
#include "core/modules/VerificadorClave.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QStringList>
#include <stdexcept>

namespace zarvo {
namespace {

constexpr const char* kEsquema = "pbkdf2-sha256";
// Applies to new verifiers only: checking uses the count stored in the text, so changing this
// leaves existing ones valid.
constexpr int kIteraciones = 310000;
constexpr int kBytesSal = 16;
// Unlike the count, this length is not stored: changing it makes VerificarClave refuse the digests
// already kept.
constexpr int kBytesDigesto = 32;
// A stored count beyond this is damage, not a stronger verifier.
constexpr int kIteracionesMaximas = 10000000;

QByteArray Derivar(const QString& clave, const QByteArray& sal, int iteraciones) {
  const QByteArray bytes = clave.toUtf8();
  QByteArray digesto(kBytesDigesto, Qt::Uninitialized);
  if (PKCS5_PBKDF2_HMAC(bytes.constData(), static_cast<int>(bytes.size()),
                        reinterpret_cast<const unsigned char*>(sal.constData()), static_cast<int>(sal.size()),
                        iteraciones, EVP_sha256(), kBytesDigesto,
                        reinterpret_cast<unsigned char*>(digesto.data())) != 1)
    throw std::runtime_error("PBKDF2 no disponible");
  return digesto;
}

}  // namespace

QString GenerarVerificadorClave(const QString& clave) {
  // The random salt gives the same password a different text each time, so two verifiers can't be
  // compared as strings.
  QByteArray sal(kBytesSal, Qt::Uninitialized);
  if (RAND_bytes(reinterpret_cast<unsigned char*>(sal.data()), kBytesSal) != 1)
    throw std::runtime_error("No hay bytes aleatorios disponibles");
  return QStringLiteral("%1$%2$%3$%4")
      .arg(QLatin1String(kEsquema))
      .arg(kIteraciones)
      .arg(QString::fromLatin1(sal.toBase64()),
           QString::fromLatin1(Derivar(clave, sal, kIteraciones).toBase64()));
}

bool VerificarClave(const QString& clave, const QString& verificador) {
  // Base64 contains no "$", so a well-formed verifier splits into exactly four parts.
  const QStringList partes = verificador.split(QLatin1Char('$'));
  if (partes.size() != 4 || partes[0] != QLatin1String(kEsquema)) return false;
  bool numero = false;
  const int iteraciones = partes[1].toInt(&numero);
  // Checked before deriving, because the work grows with the count: 0 and 10000001 are both
  // refused here.
  if (!numero || iteraciones < 1 || iteraciones > kIteracionesMaximas) return false;
  const auto sal =
      QByteArray::fromBase64Encoding(partes[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  const auto esperado =
      QByteArray::fromBase64Encoding(partes[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  // The digest's size must be settled here, since the comparison below reads kBytesDigesto bytes
  // from both buffers.
  if (!sal || !esperado || sal.decoded.isEmpty() || esperado.decoded.size() != kBytesDigesto) return false;
  const QByteArray calculado = Derivar(clave, sal.decoded, iteraciones);
  return CRYPTO_memcmp(calculado.constData(), esperado.decoded.constData(), kBytesDigesto) == 0;
}

}  // namespace zarvo

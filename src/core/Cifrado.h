#pragma once

#include <QString>

namespace zarvo {

// The stored digest of a manager key: SHA-256 of the SHA-1 digest of the
// text's UTF-8 bytes, in Base64. Keys are compared by their digests only.
QString CifrarTexto(const QString& texto);

}  // namespace zarvo

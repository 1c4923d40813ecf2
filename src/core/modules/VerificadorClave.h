#pragma once

#include <QString>

namespace zarvo {

// The form in which a user's password is kept for the offline login: a
// salted, slow PBKDF2-HMAC-SHA256 verifier, never the password itself.
// "pbkdf2-sha256$<iterations>$<salt>$<digest>" with salt and digest in Base64.
QString GenerarVerificadorClave(const QString& clave);

// True when clave is the password the verifier was made from. Any other
// stored text (empty, a password kept in the clear by an older version, a
// damaged verifier) never matches.
bool VerificarClave(const QString& clave, const QString& verificador);

}  // namespace zarvo

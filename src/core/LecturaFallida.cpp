/*
 * Turns a reader's failure into one exception, logged once however many readers it passes through.
 */
#include "core/LecturaFallida.h"

#include "core/Logs.h"

namespace zarvo {

// toStdString encodes as UTF-8, which Mensaje() decodes again.
LecturaFallida::LecturaFallida(const QString& queNoSeLeyo, const std::exception& causa)
    : std::runtime_error(
          (queNoSeLeyo + QStringLiteral(": ") + QString::fromUtf8(causa.what())).toStdString()) {}

void LecturaNoHecha(const QString& contexto, const QString& queNoSeLeyo, const std::exception& causa) {
  // Logged where it first failed, and said once.
  if (const auto* hecha = dynamic_cast<const LecturaFallida*>(&causa)) throw *hecha;
  // Log before throwing: outer readers pass a LecturaFallida on unlogged.
  EscribirLogExcepciones(contexto + QString::fromUtf8(causa.what()));
  throw LecturaFallida(queNoSeLeyo, causa);
}

}  // namespace zarvo

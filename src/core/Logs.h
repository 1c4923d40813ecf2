#pragma once

#include <QString>

namespace zarvo {

inline constexpr const char* kLogExcepciones = "LogExcepcionesPosDesconectado.txt";
inline constexpr const char* kLogOperaciones = "LogOperacionPosDesconectado.txt";

// Append one time-stamped line ("dd/mm/yyyy hh:nn:ss-" + text, CRLF) to the
// log beside the program. Safe from any thread: whole lines never
// interleave, and the call returns once the line is on disk. Never throws.
// Callers must never pass a password or key.
void EscribirLogExcepciones(const QString& texto);
void EscribirLogOperaciones(const QString& texto);
// The same line that many times, in one write (nothing for 0).
void EscribirLogOperaciones(const QString& texto, int veces);

}  // namespace zarvo

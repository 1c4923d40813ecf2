#pragma once

#include <QString>
#include <stdexcept>

namespace zarvo {

// A reader could not read what a sale or a payment prices or decides with (a
// store error, a column the store lacks). An empty answer would be taken for
// "nothing there", so the reader throws this instead: its text is the
// cashier's sentence followed by the store's own, and its caller refuses the
// step with it.
class LecturaFallida : public std::runtime_error {
 public:
  LecturaFallida(const QString& queNoSeLeyo, const std::exception& causa);
  QString Mensaje() const { return QString::fromUtf8(what()); }
};

// What a reader does with a failure: the technical text to the exception log
// (contexto names the reader), then a LecturaFallida in the cashier's words
// ("No se pudo leer el producto"). A failure already in the cashier's words,
// from a reader this one used, goes on as it is.
[[noreturn]] void LecturaNoHecha(const QString& contexto, const QString& queNoSeLeyo,
                                 const std::exception& causa);

}  // namespace zarvo

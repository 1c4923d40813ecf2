#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <string_view>

namespace zarvo::bd {

// A table or column name (or a comma-separated list of them) that a
// statement's text is built from. Only a string literal written in the code
// can become one, and its characters are checked while compiling, so no text
// from outside can reach a statement through it: values always go in as
// bound parameters.
class Identificador {
 public:
  // No name (an optional column of a fixed table).
  constexpr Identificador() = default;
  template <std::size_t N>
  consteval Identificador(const char (&texto)[N]) : texto_(texto) {
    for (std::size_t i = 0; i + 1 < N; ++i)
      if (!Permitido(texto[i])) throw "an identifier holds letters, digits, '_' and ', ' only";
  }

  constexpr const char* Texto() const { return texto_ ? texto_ : ""; }
  constexpr bool Vacio() const { return texto_ == nullptr; }
  constexpr std::string_view Vista() const { return Texto(); }
  QString Cadena() const { return QString::fromLatin1(Texto()); }
  friend constexpr bool operator==(Identificador a, Identificador b) { return a.Vista() == b.Vista(); }

 private:
  static consteval bool Permitido(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == ',' || c == ' ';
  }

  const char* texto_ = nullptr;
};

inline QByteArray operator+(const QByteArray& texto, Identificador nombre) { return texto + nombre.Texto(); }

}  // namespace zarvo::bd

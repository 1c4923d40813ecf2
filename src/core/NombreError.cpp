/*
 * Gets an exception's unqualified class name from its run-time type.
 */
#include "core/NombreError.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace zarvo {

QString NombreClaseError(const std::exception& error) {
  // std::exception is polymorphic, so typeid on the reference gives the thrown class, not the
  // base.
  const char* bruto = typeid(error).name();
  int estado = 0;
  std::unique_ptr<char, void (*)(void*)> legible(abi::__cxa_demangle(bruto, nullptr, nullptr, &estado),
                                                 std::free);
  const QString nombre = QString::fromLatin1(estado == 0 && legible ? legible.get() : bruto);
  const int separador = nombre.lastIndexOf(QLatin1String("::"));
  // In "std::runtime_error" the separator is at 3, so mid(5) gives "runtime_error".
  return separador < 0 ? nombre : nombre.mid(separador + 2);
}

}  // namespace zarvo

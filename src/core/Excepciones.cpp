/*
 * Builds an exception's user-facing text from its class name, the caller's context and what(),
 * joined with nothing in between.
 */
#include "core/Excepciones.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "backoffice/soap/ErrorSoap.h"

namespace zarvo {

QString NombreExcepcion(const std::exception& e) {
  // A failed back-office call names its kind of failure.
  if (const auto* soap = dynamic_cast<const backoffice::soap::ErrorSoap*>(&e))
    return QString::fromLatin1(soap->NombreClase());
  const char* crudo = typeid(e).name();
  int estado = 0;
  // __cxa_demangle allocates its result with malloc, so std::free releases it; when it fails, the
  // raw name serves instead.
  std::unique_ptr<char, void (*)(void*)> legible(abi::__cxa_demangle(crudo, nullptr, nullptr, &estado),
                                                 std::free);
  QString nombre = QString::fromLatin1(estado == 0 && legible ? legible.get() : crudo);
  const qsizetype separador = nombre.lastIndexOf(QLatin1String("::"));
  // In "zarvo::ErrorConversion" the last "::" is at 5, so mid(7) gives "ErrorConversion".
  return separador < 0 ? nombre : nombre.mid(separador + 2);
}

QString TextoExcepcion(const std::exception& e, const QString& contexto) {
  return NombreExcepcion(e) + contexto + QString::fromUtf8(e.what());
}

}  // namespace zarvo

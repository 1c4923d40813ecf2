#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTest>
#include <string>

namespace zarvo::pruebas {

// Long enough for a loaded machine; a wait that reaches it is a fault.
inline constexpr int kPlazoEsperaMs = 30000;

namespace detalle {
inline std::string Mostrar(const QString& v) { return '"' + v.toStdString() + '"'; }
template <typename T>
std::string Mostrar(const T& v) {
  return ::testing::PrintToString(v);
}
}  // namespace detalle

// Runs the event loop until `condicion` holds. Unlike QTRY_*, a miss is a
// GoogleTest failure: use it as ASSERT_TRUE(Esperar(...)).
template <typename Condicion>
::testing::AssertionResult Esperar(Condicion&& condicion, int plazoMs = kPlazoEsperaMs) {
  if (QTest::qWaitFor(condicion, plazoMs)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "not reached within " << plazoMs << " ms";
}

// As Esperar, until `valor()` equals `esperado`; a miss names the last value.
template <typename Valor, typename T>
::testing::AssertionResult EsperarValor(Valor&& valor, const T& esperado, int plazoMs = kPlazoEsperaMs) {
  if (QTest::qWaitFor([&] { return valor() == esperado; }, plazoMs)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "still " << detalle::Mostrar(valor()) << " instead of "
                                       << detalle::Mostrar(esperado) << " after " << plazoMs << " ms";
}

}  // namespace zarvo::pruebas

/*
 * Sets up a sale that runs on an in-memory catalogue and in-memory exchange rates, with short
 * helpers to build taxes, scan codes and read lines. The fixture fills the till's context, builds
 * the sale over the three objects and then sets a customer. Tests go on changing the catalogue and
 * the rates after that, and the sale works with the changed values.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "CatalogoMemoria.h"
#include "core/Sesion.h"
#include "sale/Venta.h"

namespace zarvo::prueba {

// The rate is a fraction: 0.16 stands for 16%.
inline ImpuestoLinea Tasa(const QString& impuesto, double tasa,
                          const QString& desglosar = QStringLiteral("Desglosar"),
                          const QString& tipo = QStringLiteral("Trasladado")) {
  return {tipo, impuesto, QStringLiteral("Tasa"), tasa, desglosar};
}
inline ImpuestoLinea Cuota(const QString& impuesto, double cuota,
                           const QString& desglosar = QStringLiteral("Desglosar")) {
  return {QStringLiteral("Trasladado"), impuesto, QStringLiteral("Cuota"), cuota, desglosar};
}

// A sale in pesos with two decimals; price list 3 is in dollars.
class VentaPrueba : public ::testing::Test {
 protected:
  CatalogoMemoria catalogo;
  TiposCambioMemoria tipos;
  ContextoCaja caja;
  // Declared last, so the sale is destroyed before the catalogue and rates it works on.
  std::unique_ptr<Venta> venta;

  VentaPrueba() {
    caja.IdMonedaEmpresa = 1;
    caja.ClaveMonedaEmpresa = QStringLiteral("MXN");
    caja.DescripcionMonedaEmpresa = QStringLiteral("PESOS");
    caja.EmpresaExtraActual.MonedaPrecioProducto1 = Peso();
    caja.EmpresaExtraActual.MonedaPrecioProducto3 = Dolar();
    venta = std::make_unique<Venta>(catalogo, tipos, caja);
    // The last value is the customer's price list.
    venta->EstablecerCliente({5, QStringLiteral("C5"), QStringLiteral("Cliente"), 1});
  }

  static TMoneda Peso() {
    return {1, 1, QStringLiteral("MXN"), QStringLiteral("Peso"), true, true, QStringLiteral("PESOS")};
  }
  static TMoneda Dolar() {
    return {2, 1, QStringLiteral("USD"), QStringLiteral("Dólar"), true, true, QStringLiteral("DÓLARES")};
  }

  const LineaVenta& Linea(int fila) const { return venta->Detalle().at(fila); }
  // The text may carry a quantity before the code, as in "3*750100".
  ResultadoVenta Escanear(const QString& texto, bool gerente = false) {
    return venta->AgregarPorCodigo(texto, gerente);
  }
};

inline DerechosEdicion Gerente() { return {true, false}; }

}  // namespace zarvo::prueba

#pragma once

// A sale of 100 pesos on register 1 of the fixture shop, ready for
// "&Aceptar": forms "Efectivo" and "Tarjeta de crédito" in pesos and
// "Dólares" in USD (17.50 today), company with two decimals.

#include <QMap>
#include <initializer_list>

#include "payment/Cobro.h"
#include "payment/TiposCambio.h"

namespace zarvo::pruebas {

// Today's rates by key; a key left out has none.
class TiposCambioFijos : public TiposCambioVenta {
 public:
  explicit TiposCambioFijos(QMap<QString, double> valores = {{QStringLiteral("USD"), 17.50}})
      : valores_(std::move(valores)) {}
  TResultadoTipoCambio TipoCambioHoy(const TMoneda& moneda) override {
    if (const auto v = ValorTipoCambioHoy(moneda.Clave)) return {1, true, *v};
    return {};
  }
  std::optional<double> ValorTipoCambioHoy(const QString& clave) override {
    if (!valores_.contains(clave)) return std::nullopt;
    return valores_.value(clave);
  }

 private:
  QMap<QString, double> valores_;
};

enum Forma { kEfectivo = 0, kTarjeta = 1, kDolares = 2 };

inline VentaPorCobrar VentaDeCien() {
  VentaPorCobrar v;
  v.TotalVenta = 100;
  v.SaldoPorPagar = 100;
  v.IdCliente = 1;
  v.Cliente = QStringLiteral("PUBLICO EN GENERAL");
  v.ClaveMonedaVenta = QStringLiteral("MXN");
  v.TipoCambioVenta = 1;
  v.Serie = QStringLiteral("A");
  v.Folio = QStringLiteral("125");
  v.Tipo = TipoPagoVenta::Contado;
  v.Caja.IdEmpresaActual = 1;
  v.Caja.IdMonedaEmpresa = 1;
  v.Caja.ClaveMonedaEmpresa = QStringLiteral("MXN");
  v.Caja.AplicarMascaras(MascarasPorDecimales(2));

  FormaPagoMostrada efectivo;
  efectivo.IdFormaPago = 1;
  efectivo.FormaPago = efectivo.Etiqueta = QStringLiteral("Efectivo");
  efectivo.ClaveMoneda = QStringLiteral("MXN");
  efectivo.EsEfectivo = true;
  FormaPagoMostrada tarjeta;
  tarjeta.IdFormaPago = 2;
  tarjeta.FormaPago = tarjeta.Etiqueta = QStringLiteral("Tarjeta de crédito");
  tarjeta.ClaveMoneda = QStringLiteral("MXN");
  tarjeta.UsaReferencia = true;
  FormaPagoMostrada dolares;
  dolares.IdFormaPago = 3;
  dolares.FormaPago = QStringLiteral("Dólares");
  dolares.ClaveMoneda = QStringLiteral("USD");
  dolares.EsMonedaExtranjera = true;
  // What covers 100 pesos at 17.50 in dollar cents: 5.71 are 99.93, 5.72 are 100.10.
  dolares.Etiqueta = QStringLiteral("Dólares USD $5.72");
  v.Catalogo.Formas = {efectivo, tarjeta, dolares};
  v.Catalogo.IndiceFormaPagoDefault = 0;
  return v;
}

// The amounts typed, in the order of the forms (empty: nothing typed).
inline void Capturar(VentaPorCobrar& v, std::initializer_list<const char*> importes) {
  int i = 0;
  for (const char* importe : importes) v.Catalogo.Formas[i++].Importe = QString::fromUtf8(importe);
}

}  // namespace zarvo::pruebas

#include "payment/TiposCambioBD.h"

namespace zarvo {

TResultadoTipoCambio TiposCambioBD::TipoCambioHoy(const TMoneda& moneda) {
  return tipos_.ObtenreValorTipoCambioCliente(moneda);
}

std::optional<double> TiposCambioBD::ValorTipoCambioHoy(const QString& claveMoneda) {
  const TResultadoTipoCambio tipo = tipos_.ObtenerTipoCambioVigente(claveMoneda);
  // A rate of 0 would turn amounts into 0 or divide by it: no usable rate.
  if (!tipo.Vigente || tipo.Valor <= 0) return std::nullopt;
  return tipo.Valor;
}

}  // namespace zarvo

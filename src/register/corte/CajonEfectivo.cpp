/*
 * Sums a drawer's cash by rate and currency, and converts each sum to base currency only when
 * Montos or Valor is asked.
 */
#include "register/corte/CajonEfectivo.h"

#include "payment/LNMovtos.h"

namespace zarvo {

void CajonEfectivo::Agregar(const QString& claveMoneda, double tipo, double importe) {
  tipo = tipo == 0 ? 1 : RedondearTipoCambio(tipo);
  // At rate 1 every key is worth the same: one sum.
  const QString clave = tipo == 1 ? QString() : claveMoneda.trimmed().toUpper();
  double& suma = importes_[{tipo, clave}];
  suma = numero_.Redondear(suma + numero_.Redondear(importe));
}

void CajonEfectivo::QuitarCambio(double cambio) { cambio_ = numero_.Redondear(cambio_ + cambio); }

std::vector<CajonEfectivo::Monto> CajonEfectivo::Montos() const {
  std::vector<Monto> montos;
  for (const auto& [clave, importe] : importes_)
    montos.push_back({clave.second, clave.first, importe, ValorEnMonedaBase(importe, clave.first, numero_)});
  return montos;
}

double CajonEfectivo::Valor() const {
  double valor = -cambio_;
  // At two decimals, 0.33 twice at rate 1.1 is worth 0.73, not 0.36 + 0.36.
  for (const Monto& m : Montos()) valor += m.Valor;
  return numero_.Redondear(valor);
}

}  // namespace zarvo

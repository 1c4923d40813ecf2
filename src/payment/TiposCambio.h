#pragma once

#include <QString>
#include <cmath>
#include <optional>

#include "core/formats/Mascaras.h"
#include "core/records/EMoneda.h"

namespace zarvo {

// The answer of the exchange-rate look-ups. IdTipoCambio -1: none.
struct TResultadoTipoCambio {
  int IdTipoCambio = -1;
  bool Vigente = false;  // a rate of today was found, or the currency is the base currency
  double Valor = 0;
};

inline TResultadoTipoCambio InicializarTipoCambio() { return {}; }

// The largest rate taken. No currency a shop takes is worth a million units
// of its base one, and below it a rate's six decimals and an amount's worth
// keep every cent in a double and in the fifteen digits of the store and the
// wire.
inline constexpr double kTipoCambioMaximo = 1'000'000;
inline const QString kTipoCambioNoAdmitido = QStringLiteral(
    "El tipo de cambio debe ser un número mayor que cero (al menos 0.000001, se guarda con seis decimales) "
    "y no mayor que 1,000,000.");
// A rate as it is kept (RedondearTipoCambio) when that is a finite number
// above zero and no more than kTipoCambioMaximo; nullopt otherwise. Checked
// where a rate enters: typed, edited or downloaded.
inline std::optional<double> TipoCambioAdmitido(double tipo) {
  if (!std::isfinite(tipo)) return std::nullopt;
  const double redondeado = RedondearTipoCambio(tipo);
  if (!(redondeado > 0) || redondeado > kTipoCambioMaximo) return std::nullopt;
  return redondeado;
}

// What a sale asks of the stored rates. A rate is valid only on the local
// day it applies to; the base currency (or no currency) always has rate 1.
// Nothing here opens a window: a caller that gets no valid rate asks the
// cashier for one and resumes. A rate that cannot be read throws a
// LecturaFallida: it is not "no rate", and the caller refuses.
class TiposCambioVenta {
 public:
  virtual ~TiposCambioVenta() = default;

  // The newest rate of the currency, when it is valid today.
  virtual TResultadoTipoCambio TipoCambioHoy(const TMoneda& moneda) = 0;
  // The same by currency key; nullopt when a foreign key has no valid rate.
  virtual std::optional<double> ValorTipoCambioHoy(const QString& claveMoneda) = 0;
};

}  // namespace zarvo

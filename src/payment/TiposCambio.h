#pragma once

#include <QString>
#include <optional>

#include "core/records/EMoneda.h"

namespace zarvo {

// The answer of the exchange-rate look-ups. IdTipoCambio -1: none.
struct TResultadoTipoCambio {
  int IdTipoCambio = -1;
  bool Vigente = false;  // a rate of today was found, or the currency is the base currency
  double Valor = 0;
};

inline TResultadoTipoCambio InicializarTipoCambio() { return {}; }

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

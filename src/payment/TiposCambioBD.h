#pragma once

#include "payment/LNTiposCambio.h"
#include "payment/TiposCambio.h"

namespace zarvo {

// The sale's view of the stored rates: the company, its base currency and
// the clock come from the register context and the clock given.
class TiposCambioBD : public TiposCambioVenta {
 public:
  TiposCambioBD(bd::Conexion& conexion, const ContextoCaja& contexto, Reloj reloj = RelojSistema)
      : tipos_(conexion, contexto, std::move(reloj)) {}

  TResultadoTipoCambio TipoCambioHoy(const TMoneda& moneda) override;
  std::optional<double> ValorTipoCambioHoy(const QString& claveMoneda) override;

 private:
  LNTiposCambio tipos_;
};

}  // namespace zarvo

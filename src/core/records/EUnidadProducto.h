#pragma once

#include "core/records/EUnidadMedida.h"

namespace zarvo {

// The sale and base units of one product.
struct TUnidadProducto {
  bool UsaUnidades = false;
  TUnidadMedida UnidadVenta;
  TUnidadMedida UnidadBase;
  double FactorConversion = 0;  // 1 when the product does not use units
};

}  // namespace zarvo

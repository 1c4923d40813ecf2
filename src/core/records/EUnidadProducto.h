#pragma once

#include <QStringList>

#include "core/records/EUnidadMedida.h"

namespace zarvo {

// The sale and base units of one product.
struct TUnidadProducto {
  bool UsaUnidades = false;
  TUnidadMedida UnidadVenta;
  TUnidadMedida UnidadBase;
  double FactorConversion = 0;  // 1 when the product does not use units
};

// The units a product may be sold in, as the unit pickers offer them: its
// base unit, then each unit it converts to.
struct UnidadesVentaProducto {
  QStringList Descripciones;
  QStringList Claves;
  int Seleccionada = -1;  // the sale unit's; -1 when it is not listed
};

}  // namespace zarvo

#pragma once

#include <QString>

#include "core/records/EConversionUnidadMedida.h"
#include "core/records/EProducto.h"
#include "core/records/EUnidadProducto.h"

namespace zarvo {

namespace bd {
class Conexion;
}

// Conversions between units (IdsConversionesUnidadesMedida): one unit 1
// equals FactorConversion units 2. A product's base unit is unit 1 and its
// sale unit unit 2, so the factor is sale units per base unit. A unit or a
// conversion that cannot be read (a store failure, an unknown column) is
// logged and thrown as a LecturaFallida by every reader here: "not found"
// answers factor 1, which would price a line sold in another unit wrongly.

// Every conversion from the unit (any company), with both units' keys and
// names filled from the company's units.
AConversionUnidadMedida ObtenerPorUnidad1(bd::Conexion& conexion, int idEmpresa, int idUnidad1);

// The factor of the first conversion from the base unit to the sale unit; 1
// when the base unit is unknown, no conversion matches or its factor is 0.
// A conversion to a unit not found matches no sale unit.
double ObtenerFactorConversion(bd::Conexion& conexion, int idEmpresa, const QString& claveUnidadVenta,
                               const QString& claveUnidadBase);

// A product without IdLocal gives the empty record (factor 0); one that does
// not use units gives factor 1 and empty units.
TUnidadProducto ObtenerUnidadProducto(bd::Conexion& conexion, int idEmpresa, const TProducto& producto);

// The base unit's description and those of its conversions, with the
// product's sale unit chosen; empty when the base unit is unknown.
UnidadesVentaProducto ObtenerUnidadesVentaProducto(bd::Conexion& conexion, int idEmpresa,
                                                   const TProducto& producto);

}  // namespace zarvo

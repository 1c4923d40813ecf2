/*
 * Finds how many sale units make up a product's base unit and which units the product can be sold
 * in. The base unit's key is first resolved to a unit id, and ObtenerPorUnidad1 then reads the
 * conversions that start from that id and fills in both units' keys and names. The factor look-up
 * and the list of sale units are both built on that routine, and ObtenerUnidadProducto joins units
 * and factor into one record.
 */
#include "core/modules/LNConversionesUnidadesMedida.h"

#include "core/LecturaFallida.h"
#include "core/modules/LNUnidadesMedida.h"
#include "core/store/BaseDatos.h"

namespace zarvo {

// The conversions are not filtered by company, but their units are looked up in idEmpresa. A unit
// that company lacks leaves its key empty, which the callers have to allow for.
AConversionUnidadMedida ObtenerPorUnidad1(bd::Conexion& conexion, int idEmpresa, int idUnidad1) {
  AConversionUnidadMedida conversiones;
  try {
    bd::Sentencia consulta =
        conexion.Preparar("SELECT * FROM IdsConversionesUnidadesMedida WHERE IdUnidadMedida1 = :PIdUnidad1");
    consulta.Enlazar("PIdUnidad1", idUnidad1);
    while (consulta.Siguiente()) {
      TConversionUnidadMedida c;
      c.IdConversionUnidadMedida = consulta.Entero("IdConversionUnidadMedida");
      c.IdEmpresa = consulta.Entero("IdEmpresa");
      c.IdUnidad1 = consulta.Entero("IdUnidadMedida1");
      c.IdUnidad2 = consulta.Entero("IdUnidadMedida2");
      c.FactorConversion = consulta.Real("FactorConversion");
      c.IdConversionTORVANE = consulta.Entero("IdConversionTORVANE");
      conversiones.append(c);
    }
  } catch (const std::exception& e) {
    // No conversion read is factor 1: the line would be mispriced.
    LecturaNoHecha(QStringLiteral("Error al obtener Conversiones Unidades de Medida "
                                  "LNConversionesUnidadesMedida.ObtenerPorUnidad1: "),
                   QStringLiteral("No se pudo leer la conversión de unidades"), e);
  }
  // After the walk: the unit look-ups run their own statements.
  for (TConversionUnidadMedida& c : conversiones) {
    const TUnidadMedida u1 = ObtenerUnidadMedidaPorIdUnidadMedida(conexion, idEmpresa, c.IdUnidad1);
    const TUnidadMedida u2 = ObtenerUnidadMedidaPorIdUnidadMedida(conexion, idEmpresa, c.IdUnidad2);
    c.ClaveUnidad1 = u1.ClaveUnidad;
    c.DescripcionUnidad1 = u1.Descripcion;
    c.ClaveUnidad2 = u2.ClaveUnidad;
    c.DescripcionUnidad2 = u2.Descripcion;
  }
  return conversiones;
}

// Keys are compared exactly, including case. Example: with a conversion from the base unit to the
// sale unit of factor 12, the result is 12; when both keys are the same and no such conversion is
// stored, it is 1.
double ObtenerFactorConversion(bd::Conexion& conexion, int idEmpresa, const QString& claveUnidadVenta,
                               const QString& claveUnidadBase) {
  const TUnidadMedida base = ObtenerUnidadMedidaConClave(conexion, idEmpresa, claveUnidadBase);
  if (base.IdUnidadMedida <= 0) return 1;
  // The first match ends the search, even when its factor is 0 and is answered as 1; later rows
  // for the same unit are not tried.
  for (const TConversionUnidadMedida& c : ObtenerPorUnidad1(conexion, idEmpresa, base.IdUnidadMedida)) {
    // A conversion to a unit the company lacks has no key: it matches no sale unit, not even an empty one.
    if (c.IdUnidad2 > 0 && !c.ClaveUnidad2.isEmpty() && c.ClaveUnidad2 == claveUnidadVenta)
      return c.FactorConversion != 0 ? c.FactorConversion : 1;
  }
  return 1;
}

TUnidadProducto ObtenerUnidadProducto(bd::Conexion& conexion, int idEmpresa, const TProducto& producto) {
  TUnidadProducto unidad;
  if (producto.IdLocal == 0) return unidad;
  unidad.UsaUnidades = producto.UsaUnidades;
  // Factor 1 leaves quantities as they are, and the two unit records stay empty because nothing is
  // looked up.
  if (!producto.UsaUnidades) {
    unidad.FactorConversion = 1;
    return unidad;
  }
  unidad.UnidadVenta = ObtenerUnidadMedidaConClave(conexion, idEmpresa, producto.ClaveUnidadVenta);
  unidad.UnidadBase = ObtenerUnidadMedidaConClave(conexion, idEmpresa, producto.Unidad);
  unidad.FactorConversion =
      ObtenerFactorConversion(conexion, idEmpresa, producto.ClaveUnidadVenta, producto.Unidad);
  return unidad;
}

// Descripciones and Claves run in parallel: index 0 is the base unit, and the conversions follow
// in the order read. With the sale unit in the first conversion, Seleccionada is 1; a key that is
// not in the list gives -1.
UnidadesVentaProducto ObtenerUnidadesVentaProducto(bd::Conexion& conexion, int idEmpresa,
                                                   const TProducto& producto) {
  UnidadesVentaProducto unidades;
  const TUnidadMedida base = ObtenerUnidadMedidaConClave(conexion, idEmpresa, producto.Unidad);
  if (base.IdUnidadMedida <= 0) return unidades;
  unidades.Descripciones.append(base.Descripcion);
  unidades.Claves.append(base.ClaveUnidad);
  for (const TConversionUnidadMedida& c : ObtenerPorUnidad1(conexion, idEmpresa, base.IdUnidadMedida)) {
    unidades.Descripciones.append(c.DescripcionUnidad2);
    unidades.Claves.append(c.ClaveUnidad2);
  }
  // An empty sale key is not searched for, because it would match a conversion whose unit was not
  // found and whose key is therefore empty.
  if (!producto.ClaveUnidadVenta.isEmpty())
    unidades.Seleccionada = unidades.Claves.indexOf(producto.ClaveUnidadVenta);
  return unidades;
}

}  // namespace zarvo

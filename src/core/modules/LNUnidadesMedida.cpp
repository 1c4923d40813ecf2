/*
 * Finds one unit of measure of a company by its key, its id or its description. The three public
 * functions differ only in the statement and the type of the value; PrimeraUnidad runs the query,
 * and LeerUnidad turns the row found into a record. A missing unit and a failed read end
 * differently: the first returns an empty record, the second throws.
 */
#include "core/modules/LNUnidadesMedida.h"

#include "core/LecturaFallida.h"
#include "core/store/BaseDatos.h"

namespace zarvo {

namespace {

// Needs a statement already standing on a row, so it is called only after Siguiente has returned
// true.
TUnidadMedida LeerUnidad(const bd::Sentencia& f) {
  TUnidadMedida u;
  u.IdUnidadMedida = f.Entero("IdUnidadMedida");
  u.IdEmpresa = f.Entero("IdEmpresa");
  u.ClaveUnidad = f.Texto("ClaveUnidad");
  u.ClaveSat = f.Texto("ClaveSAT");
  u.Descripcion = f.Texto("Descripcion");
  u.UsaBascula = f.Entero("UsaBascula") != 0;
  u.FactorConversion = f.Real("FactorConversion");
  u.IdUnidadTORVANE = f.Entero("IdUnidadTORVANE");
  u.NumeroDecimales = f.Entero("NumeroDecimales");
  return u;
}

// Valor is a QString or an int, whichever the column needs. The statement passed in must name both
// :PValor and :PEmpresa, as both are bound here; rutina only completes the log text.
template <class Valor>
TUnidadMedida PrimeraUnidad(bd::Conexion& conexion, int idEmpresa, QByteArrayView sql, const Valor& valor,
                            const char* rutina) {
  try {
    bd::Sentencia consulta = conexion.Preparar(sql);
    consulta.Enlazar("PValor", valor).Enlazar("PEmpresa", idEmpresa);
    if (consulta.Siguiente()) return LeerUnidad(consulta);
  } catch (const std::exception& e) {
    // An empty unit would be taken for "no unit" and sell at factor 1.
    LecturaNoHecha(QStringLiteral("Error al obtener Conversiones Unidades de Medida LNUnidadesMedida.") +
                       QString::fromLatin1(rutina) + QStringLiteral(": "),
                   QStringLiteral("No se pudo leer la unidad de medida"), e);
  }
  // Reached when the query ran and matched nothing; a failure has already left through the
  // exception.
  return {};
}

}  // namespace

TUnidadMedida ObtenerUnidadMedidaConClave(bd::Conexion& conexion, int idEmpresa, const QString& clave) {
  return PrimeraUnidad(
      conexion, idEmpresa,
      "SELECT * FROM IdsUnidadesMedida WHERE ClaveUnidad = :PValor AND IdEmpresa = :PEmpresa", clave,
      "ObtenerUnidadMedidaConClave");
}

TUnidadMedida ObtenerUnidadMedidaPorIdUnidadMedida(bd::Conexion& conexion, int idEmpresa, int idUnidad) {
  return PrimeraUnidad(
      conexion, idEmpresa,
      "SELECT * FROM IdsUnidadesMedida WHERE IdUnidadMedida = :PValor AND IdEmpresa = :PEmpresa", idUnidad,
      "ObtenerUnidadMedidaPorIdUnidadMedida");
}

TUnidadMedida ObtenerUnidadMedidaPorDescripcion(bd::Conexion& conexion, int idEmpresa,
                                                const QString& descripcion) {
  return PrimeraUnidad(
      conexion, idEmpresa,
      "SELECT * FROM IdsUnidadesMedida WHERE Descripcion = :PValor AND IdEmpresa = :PEmpresa", descripcion,
      "ObtenerUnidadMedidaPorDescripcion");
}

}  // namespace zarvo

/*
 * Reads the warehouses linked to a user's sales registers into records, logging any failure
 * instead of passing it on.
 */
#include "core/modules/LNAlmacenes.h"

#include "core/Logs.h"
#include "core/store/BaseDatos.h"

namespace zarvo {

AAlmacen ObtenerAlmacenesPorUsuarioLogueado(bd::Conexion& conexion, const QString& usuario) {
  AAlmacen almacenes;
  try {
    // The IN subquery yields a warehouse once even when the user has several registers in it,
    // while the inner join leaves out warehouses whose company has no row in IdsEmpresa.
    bd::Sentencia c = conexion.Preparar(
        "select A.*, E.Nombre NombreEmpresa from IdsAlmacenes A join IdsEmpresa E on E.IdEmpresa = "
        "A.IdEmpresa  "
        "where A.IdAlmacen in(select IdAlmacen from idsInformacionVendedor where TipoCaja = 1 AND Usuario = "
        ":PUsuario COLLATE NOCASE)");
    c.Enlazar("PUsuario", usuario);
    while (c.Siguiente()) {
      TAlmacen a;
      a.IdAlmacen = c.Entero("IdAlmacen");
      a.Nombre = c.Texto("Nombre");
      a.IdEmpresa = c.Entero("IdEmpresa");
      a.NombreEmpresa = c.Texto("NombreEmpresa");
      a.Ciudad = c.Texto("Ciudad");
      a.Estado = c.Texto("Estado");
      a.Pais = c.Texto("Pais");
      a.Calle = c.Texto("Calle");
      a.NoExt = c.Texto("NoExt");
      a.NoInt = c.Texto("NoInt");
      a.Colonia = c.Texto("Colonia");
      a.Municipio = c.Texto("Municipio");
      a.CP = c.Texto("CP");
      a.Telefono = c.Texto("Telefono");
      a.ClaveGerente = c.Texto("ClaveGerente");
      almacenes.append(a);
    }
  } catch (const std::exception& e) {
    EscribirLogExcepciones(
        QStringLiteral("Error al obtener Almacenes. LNAlmacenes.ObtenerAlmacenesPorUsuarioLogueado: ") +
        QString::fromUtf8(e.what()));
    // Rows read before the failure are dropped too, so callers get the full list or an empty one,
    // and only the log tells failure from no matches.
    return {};
  }
  return almacenes;
}

}  // namespace zarvo

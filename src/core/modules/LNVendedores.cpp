/*
 * Reads sellers from IdsVendedores, either a company's whole list or a single name. Both functions
 * turn a std::exception into a log entry and an empty result, so a caller can't tell a failure
 * from no match without the log.
 */
#include "core/modules/LNVendedores.h"

#include "core/Logs.h"
#include "core/store/BaseDatos.h"

namespace zarvo {

AVendedor ObtenerVendedoresPorIdEmpresa(bd::Conexion& conexion, int idEmpresa) {
  AVendedor vendedores;
  try {
    bd::Sentencia consulta =
        conexion.Preparar("Select * from IdsVendedores Where IdEmpresa = :PIdEmpresa ORDER BY IdVendedor");
    consulta.Enlazar("PIdEmpresa", idEmpresa);
    while (consulta.Siguiente()) {
      TVendedor v;
      v.IdVendedorLocal = consulta.Entero("IdVendedor");
      // The server's id, not the local one, is what ObtenerNombreVendedorePorIdVendedor searches
      // by.
      v.IdVendedorWeb = consulta.Entero("IdVendedorServidor");
      v.IdEmpresa = consulta.Entero("IdEmpresa");
      v.IdAlmacen = consulta.Entero("IdAlmacen");
      v.NombreUsuario = consulta.Texto("NombreUsuario");
      vendedores << v;
    }
  } catch (const std::exception& e) {
    EscribirLogExcepciones(
        QStringLiteral("Error al obtener Vendedores. LNVendedores.ObtenerVendedoresPorIdEmpresa: ") +
        QString::fromUtf8(e.what()));
    // Rows read before the failure are dropped, so the caller gets the full list or nothing.
    return {};
  }
  return vendedores;
}

QString ObtenerNombreVendedorePorIdVendedor(bd::Conexion& conexion, int idVendedor) {
  try {
    bd::Sentencia consulta =
        conexion.Preparar("Select NombreUsuario from IdsVendedores Where IdVendedorServidor = :PIdVendedor");
    consulta.Enlazar("PIdVendedor", idVendedor);
    // Only the first row is read; the query neither orders nor filters by company.
    if (consulta.Siguiente()) return consulta.Texto("NombreUsuario");
  } catch (const std::exception& e) {
    EscribirLogExcepciones(
        QStringLiteral(
            "Error al obtener nombre vendedor. LNVendedores.ObtenerNombreVendedorePorIdVendedor: ") +
        QString::fromUtf8(e.what()));
  }
  return {};
}

}  // namespace zarvo

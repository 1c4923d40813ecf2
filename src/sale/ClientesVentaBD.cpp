/*
 * Reads from the local store the customer, price category discount and sellers that a sale works
 * with. The functions share no state and take the connection from the caller; the results separate
 * a row that was not found from a value that is merely empty or zero.
 */
#include "sale/ClientesVentaBD.h"

#include "core/store/BaseDatos.h"

namespace zarvo {

// Follows a chain: the user gives the register number, the register gives the default customer's
// id, and the id gives the customer of this company. The result is nullopt when a row of the chain
// is missing, and an unfilled ClienteDefault when the register has no default customer.
std::optional<ClienteDefault> LeerClienteDefault(bd::Conexion& conexion, const QString& usuario,
                                                 int idEmpresa) {
  bd::Sentencia caja = conexion.Preparar("SELECT NumeroCaja FROM IdsConfiguracion WHERE Usuario = :PUsuario");
  caja.Enlazar("PUsuario", usuario);
  if (!caja.Siguiente()) return std::nullopt;
  bd::Sentencia informacion =
      conexion.Preparar("SELECT IdClienteDefault FROM IdsInformacionVendedor WHERE Caja = :PCaja");
  informacion.Enlazar("PCaja", caja.Texto("NumeroCaja"));
  if (!informacion.Siguiente()) return std::nullopt;
  ClienteDefault venta;
  const int idCliente = informacion.Entero("IdClienteDefault");
  // An id of 0 or below means none is configured, which is a valid answer and so not nullopt.
  if (idCliente <= 0) return venta;
  bd::Sentencia cliente = conexion.Preparar(
      "SELECT PrecioProducto, RazonSocial, NumeroCliente, CategoriaPrecio, IdMoneda FROM IdsClientes "
      "WHERE CIDCliente = :PIdCliente AND IdEmpresa = :PIdEmpresa");
  cliente.Enlazar("PIdCliente", idCliente).Enlazar("PIdEmpresa", idEmpresa);
  // An id is configured but the company has no such customer, so this counts as not found, unlike
  // the case above.
  if (!cliente.Siguiente()) return std::nullopt;
  venta.Cliente.IdCliente = idCliente;
  venta.Cliente.IdEmpresa = idEmpresa;
  venta.Cliente.PrecioProducto = cliente.Entero("PrecioProducto");
  venta.Cliente.RazonSocial = cliente.Texto("RazonSocial");
  venta.Cliente.NumeroCliente = cliente.Texto("NumeroCliente");
  venta.Cliente.IdMoneda = cliente.Entero("IdMoneda");
  venta.CategoriaPrecio = cliente.Texto("CategoriaPrecio");
  return venta;
}

// An unknown category gives nullopt, so the caller can tell it from a category whose discount is
// 0.
std::optional<double> LeerDescuentoCategoriaPrecio(bd::Conexion& conexion, const QString& categoria) {
  bd::Sentencia consulta = conexion.Preparar(
      "SELECT PorcentajeDescuento FROM idsCategoriaPrecios WHERE CategoriaPrecio = :PCategoria");
  consulta.Enlazar("PCategoria", categoria);
  if (!consulta.Siguiente()) return std::nullopt;
  return consulta.Real("PorcentajeDescuento");
}

// Gives 0 both when the user has no row and when the stored value is 0. The name is trimmed first,
// since NOCASE ignores letter case but not spaces.
int LeerIdVendedorAsociado(bd::Conexion& conexion, const QString& usuario) {
  bd::Sentencia asociado = conexion.Preparar(
      "SELECT IdVendedorAsociado FROM IdsConfiguracion WHERE Usuario = :PUsuario COLLATE NOCASE");
  asociado.Enlazar("PUsuario", usuario.trimmed().toLower());
  return asociado.Siguiente() ? asociado.Entero("IdVendedorAsociado") : 0;
}

VendedoresVenta LeerVendedoresVenta(bd::Conexion& conexion, const QString& usuario, int idEmpresa) {
  VendedoresVenta vendedores;
  // Must come before the loop, which compares every row with this id to find the selected name.
  vendedores.IdVendedorVenta = LeerIdVendedorAsociado(conexion, usuario);
  bd::Sentencia lista = conexion.Preparar(
      "SELECT IdVendedorServidor, NombreUsuario FROM IdsVendedores WHERE IdEmpresa = :PIdEmpresa "
      "ORDER BY IdVendedor");
  lista.Enlazar("PIdEmpresa", idEmpresa);
  while (lista.Siguiente()) {
    // Both lists grow together, so the same position in Nombres and Ids is the same seller. Adding
    // to one without the other would pair names with wrong ids.
    vendedores.Nombres << lista.Texto("NombreUsuario");
    vendedores.Ids << lista.Entero("IdVendedorServidor");
    // With sellers 3 and 8 and an associated id of 8, the name of 8 is selected. If no row
    // matches, Seleccionado keeps its initial value while IdVendedorVenta still holds the id.
    if (lista.Entero("IdVendedorServidor") == vendedores.IdVendedorVenta)
      vendedores.Seleccionado = lista.Texto("NombreUsuario");
  }
  return vendedores;
}

// Finds the customer by number, in any letter case, within one company. The number is not trimmed
// here, and the first matching row is used.
std::optional<ClienteDefault> LeerClientePorNumero(bd::Conexion& conexion, const QString& numero,
                                                   int idEmpresa) {
  bd::Sentencia cliente = conexion.Preparar(
      "SELECT CIDCliente, PrecioProducto, NumeroCliente, RazonSocial, CategoriaPrecio, IdMoneda FROM "
      "IdsClientes "
      "WHERE NumeroCliente = :PNumeroCliente COLLATE NOCASE AND IdEmpresa = :PIdEmpresa");
  cliente.Enlazar("PNumeroCliente", numero).Enlazar("PIdEmpresa", idEmpresa);
  if (!cliente.Siguiente()) return std::nullopt;
  ClienteDefault venta;
  venta.Cliente.IdCliente = cliente.Entero("CIDCliente");
  venta.Cliente.IdEmpresa = idEmpresa;
  venta.Cliente.PrecioProducto = cliente.Entero("PrecioProducto");
  venta.Cliente.RazonSocial = cliente.Texto("RazonSocial");
  // Takes the number as stored rather than as typed, since the two may differ in case.
  venta.Cliente.NumeroCliente = cliente.Texto("NumeroCliente");
  venta.Cliente.IdMoneda = cliente.Entero("IdMoneda");
  venta.CategoriaPrecio = cliente.Texto("CategoriaPrecio");
  return venta;
}

}  // namespace zarvo

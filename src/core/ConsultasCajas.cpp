/*
 * Turns rows of the local store into the branch, register and company structs. Each query binds
 * its values as parameters, and both register queries share LeerCajas, which maps columns through
 * LeerCaja. TipoCaja separates sales registers (1) from returns registers (2). User names match
 * with NOCASE, which in SQLite folds only the letters A to Z, so "ANA" equals "ana" but "É"
 * differs from "é".
 */
#include "core/ConsultasCajas.h"

#include "core/BaseDatos.h"

namespace zarvo {
namespace {

// Stored Booleans are texts: a number other than 0 is true ("-1" from the
// downloads), otherwise "True" in any letter case.
bool Booleano(const QString& texto) {
  // The number is tried first: " -1 " gives true and "0" gives false. "TRUE" is not a number and
  // matches by text, while an empty text fails both tests and gives false.
  bool numero = false;
  const qlonglong valor = texto.trimmed().toLongLong(&numero);
  return numero ? valor != 0 : texto.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// Needs a statement whose last Siguiente returned true. A new column has to be added here once to
// reach both the sales and the returns lists.
TCaja LeerCaja(const bd::Sentencia& fila) {
  TCaja c;
  c.IdInfoUsuarioVendedor = fila.Entero("IdsInfoUsuarioVendedor");
  c.IdInfoVendedor = fila.Entero("IdInfoVendedor");
  c.IdCaja = fila.Entero("IdCaja");
  c.Caja = fila.Texto("Caja");
  c.IdAlmacen = fila.Entero("IdAlmacen");
  c.Almacen = fila.Texto("Almacen");
  c.SerieVenta = fila.Texto("SerieVenta");
  c.FolioVenta = fila.Texto("FolioVenta");
  c.TipoCaja = fila.Entero("TipoCaja");
  // Text flags pass through Booleano, because reading "True" as an integer would not tell it from
  // other words.
  c.UsaSerieFolio = Booleano(fila.Texto("UsaSerieFolio"));
  c.IdUsuarioVendedor = fila.Entero("IdUsuarioVendedor");
  c.IdRol = fila.Entero("IdRol");
  c.PermisoCorte = Booleano(fila.Texto("PermisoCorte"));
  c.IdTipoPagoDef = fila.Entero("IdTipoPagoDef");
  c.IdClienteDefault = fila.Entero("IdClienteDefault");
  c.PagoDefault = Booleano(fila.Texto("PagoDefault"));
  c.IdConceptoDoctoTORVANE = fila.Entero("IdConceptoDoctoTORVANE");
  c.IdEmpresa = fila.Entero("IdEmpresa");
  c.Usuario = fila.Texto("Usuario");
  c.UrlBascula = fila.Texto("UrlBascula");
  c.SerieVentaCredito = fila.Texto("SerieVentaCredito");
  c.FolioVentaCredito = fila.Texto("FolioVentaCredito");
  c.SerieFactura = fila.Texto("SerieFactura");
  c.FolioFactura = fila.Texto("FolioFactura");
  c.SerieFacturaCredito = fila.Texto("SerieFacturaCredito");
  c.FolioFacturaCredito = fila.Texto("FolioFacturaCredito");
  // These last three flags are read as integers, where any value other than 0 is true.
  c.ParaVentaAgil = fila.Entero("ParaVentaAgil") != 0;
  c.EditableTipoPago = fila.Entero("EditableTipoPago") != 0;
  c.AsociarModalidadPago = fila.Entero("AsociarModalidadPago") != 0;
  return c;
}

ACaja LeerCajas(bd::Sentencia& consulta) {
  // No rows give an empty list; the queries set no ORDER BY, so callers can't count on an order.
  ACaja cajas;
  while (consulta.Siguiente()) cajas << LeerCaja(consulta);
  return cajas;
}

}  // namespace

AAlmacen AlmacenesDelUsuario(bd::Conexion& conexion, const QString& usuario) {
  // IN lists a branch once even when the user has two sales registers in it, where a join to the
  // registers would repeat it. The join to IdsEmpresa drops a branch whose company is not stored,
  // and the alias keeps the company's Nombre apart from the branch's.
  bd::Sentencia consulta = conexion.Preparar(
      "SELECT A.*, E.Nombre NombreEmpresa FROM IdsAlmacenes A JOIN IdsEmpresa E ON E.IdEmpresa = A.IdEmpresa "
      "WHERE A.IdAlmacen IN (SELECT IdAlmacen FROM idsInformacionVendedor WHERE TipoCaja = 1 AND "
      "Usuario = :PUsuario COLLATE NOCASE)");
  consulta.Enlazar("PUsuario", usuario);
  AAlmacen almacenes;
  while (consulta.Siguiente()) {
    TAlmacen a;
    a.IdAlmacen = consulta.Entero("IdAlmacen");
    a.Nombre = consulta.Texto("Nombre");
    a.IdEmpresa = consulta.Entero("IdEmpresa");
    a.NombreEmpresa = consulta.Texto("NombreEmpresa");
    a.Ciudad = consulta.Texto("Ciudad");
    a.Estado = consulta.Texto("Estado");
    a.Pais = consulta.Texto("Pais");
    a.Calle = consulta.Texto("Calle");
    a.NoExt = consulta.Texto("NoExt");
    a.NoInt = consulta.Texto("NoInt");
    a.Colonia = consulta.Texto("Colonia");
    a.Municipio = consulta.Texto("Municipio");
    a.CP = consulta.Texto("CP");
    a.Telefono = consulta.Texto("Telefono");
    a.ClaveGerente = consulta.Texto("ClaveGerente");
    almacenes << a;
  }
  return almacenes;
}

ACaja CajasVentaPorAlmacen(bd::Conexion& conexion, const TAlmacen& almacen, const QString& usuario) {
  bd::Sentencia consulta = conexion.Preparar(
      "SELECT * FROM idsInformacionVendedor WHERE IdAlmacen = :PIdAlmacen AND IdEmpresa = :PIdEmpresa AND "
      "TipoCaja = 1 AND Usuario = :PUsuario COLLATE NOCASE");
  // Branch and company must both match, so a TAlmacen without its IdEmpresa filled would find the
  // wrong registers or none.
  consulta.Enlazar("PIdAlmacen", almacen.IdAlmacen)
      .Enlazar("PIdEmpresa", almacen.IdEmpresa)
      .Enlazar("PUsuario", usuario);
  return LeerCajas(consulta);
}

ACaja CajasDevolucionDelUsuario(bd::Conexion& conexion, const QString& usuario) {
  // Filters by type and user only, so registers of several branches or companies can come back
  // together.
  bd::Sentencia consulta = conexion.Preparar(
      "SELECT * FROM idsInformacionVendedor WHERE TipoCaja = 2 AND Usuario = :PUsuario COLLATE NOCASE");
  consulta.Enlazar("PUsuario", usuario);
  return LeerCajas(consulta);
}

TEmpresa EmpresaPorId(bd::Conexion& conexion, int idEmpresa) {
  bd::Sentencia fila = conexion.Preparar("SELECT * FROM IdsEmpresa WHERE IdEmpresa = :PIdEmpresa");
  fila.Enlazar("PIdEmpresa", idEmpresa);
  TEmpresa e;
  // Returns the default-built struct, so callers must check IdEmpresa before using the other
  // fields.
  if (!fila.Siguiente()) return e;
  e.IdEmpresa = fila.Entero("IdEmpresa");
  e.RazonSocial = fila.Texto("RazonSocial");
  e.RFC = fila.Texto("RFC");
  e.Calle = fila.Texto("Calle");
  e.NoExt = fila.Texto("NoExt");
  e.Colonia = fila.Texto("Colonia");
  e.Ciudad = fila.Texto("Ciudad");
  e.Municipio = fila.Texto("Municipio");
  e.Telefono = fila.Texto("Telefono");
  e.RegimenFiscal = fila.Texto("RegimenFiscal");
  e.CP = fila.Texto("CP");
  e.CorreoContacto = fila.Texto("CorreoContacto");
  e.Estado = fila.Texto("Estado");
  e.Nombre = fila.Texto("Nombre");
  e.IdMoneda = fila.Entero("IdMoneda");
  e.NumeroDecimales = fila.Entero("NumeroDecimales");
  // Any value other than 0 means true; this flag decides elsewhere whether the sale or the invoice
  // series is shown.
  e.FacturacionGlobal = fila.Entero("FacturacionGlobal") != 0;
  return e;
}

}  // namespace zarvo

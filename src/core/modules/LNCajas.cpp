/*
 * Reads cash registers from idsInformacionVendedor and answers questions about their series and
 * folios. The lookups by warehouse and by register id share one row reader, and they log failures
 * and return an empty result. The check of whether a register uses series and folio first finds
 * the register's name in the user's settings, and lets its errors reach the caller. The validation
 * works only on a record already loaded.
 */
#include "core/modules/LNCajas.h"

#include "core/Logs.h"
#include "core/formats/Textos.h"
#include "core/modules/LNConfiguracion.h"
#include "core/store/BaseDatos.h"

namespace zarvo {

// Expects a statement already standing on a row, with all these columns in its result; both
// callers select * for that reason. A column added here must exist in the table.
TCaja LeerCaja(const bd::Sentencia& f) {
  TCaja caja;
  caja.IdInfoUsuarioVendedor = f.Entero("IdsInfoUsuarioVendedor");
  caja.IdInfoVendedor = f.Entero("IdInfoVendedor");
  caja.IdCaja = f.Entero("IdCaja");
  caja.Caja = f.Texto("Caja");
  caja.IdAlmacen = f.Entero("IdAlmacen");
  caja.Almacen = f.Texto("Almacen");
  caja.SerieVenta = f.Texto("SerieVenta");
  caja.FolioVenta = f.Texto("FolioVenta");
  caja.TipoCaja = f.Entero("TipoCaja");
  caja.UsaSerieFolio = TextoABooleano(f.Texto("UsaSerieFolio"));
  caja.IdUsuarioVendedor = f.Entero("IdUsuarioVendedor");
  caja.IdRol = f.Entero("IdRol");
  caja.PermisoCorte = TextoABooleano(f.Texto("PermisoCorte"));
  caja.IdTipoPagoDef = f.Entero("IdTipoPagoDef");
  caja.IdClienteDefault = f.Entero("IdClienteDefault");
  caja.PagoDefault = TextoABooleano(f.Texto("PagoDefault"));
  caja.IdConceptoDoctoTORVANE = f.Entero("IdConceptoDoctoTORVANE");
  caja.IdEmpresa = f.Entero("IdEmpresa");
  caja.Usuario = f.Texto("Usuario");
  caja.UrlBascula = f.Texto("UrlBascula");
  caja.SerieVentaCredito = f.Texto("SerieVentaCredito");
  caja.FolioVentaCredito = f.Texto("FolioVentaCredito");
  caja.SerieFactura = f.Texto("SerieFactura");
  caja.FolioFactura = f.Texto("FolioFactura");
  caja.SerieFacturaCredito = f.Texto("SerieFacturaCredito");
  caja.FolioFacturaCredito = f.Texto("FolioFacturaCredito");
  caja.ParaVentaAgil = f.Entero("ParaVentaAgil") != 0;
  caja.EditableTipoPago = f.Entero("EditableTipoPago") != 0;
  caja.AsociarModalidadPago = f.Entero("AsociarModalidadPago") != 0;
  return caja;
}

ACaja ObtenerCajasPorAlmacen(bd::Conexion& conexion, const TAlmacen& almacen, const QString& usuario) {
  ACaja cajas;
  try {
    bd::Sentencia consulta = conexion.Preparar(
        "SELECT * FROM idsInformacionVendedor WHERE IdAlmacen = :PIdAlmacen AND IdEmpresa = :PIdEmpresa "
        "AND TipoCaja = 1 AND Usuario = :PUsuario COLLATE NOCASE");
    // IdAlmacen is a text column: compared as the text of the id.
    consulta.Enlazar("PIdAlmacen", QString::number(almacen.IdAlmacen))
        .Enlazar("PIdEmpresa", almacen.IdEmpresa)
        .Enlazar("PUsuario", usuario);
    while (consulta.Siguiente()) cajas.append(LeerCaja(consulta));
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al obtener Cajas. LNCajas.ObtenerCajasPorAlmacen: ") +
                           QString::fromUtf8(e.what()));
    return {};
  }
  return cajas;
}

// TipoCaja is not filtered, so the first row with this id and company is used, whatever its type.
// Both no match and a logged failure return a default TCaja, so callers have to test the record
// itself.
TCaja ObtenerCajaPorIdCaja(bd::Conexion& conexion, int idCaja, int idEmpresa) {
  try {
    bd::Sentencia consulta = conexion.Preparar(
        "SELECT * FROM idsInformacionVendedor WHERE IdCaja = :PIdCaja AND IdEmpresa = :PIdEmpresa");
    consulta.Enlazar("PIdCaja", QString::number(idCaja)).Enlazar("PIdEmpresa", idEmpresa);
    if (consulta.Siguiente()) return LeerCaja(consulta);
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al obtener Caja. LNCajas.ObtenerCajaPorIdCaja: ") +
                           QString::fromUtf8(e.what()));
  }
  return {};
}

// Type 1 looks up the user's sales register, any other value the returns register. Only a stored
// text of exactly "0" gives false: "1", an empty text or a register that is not found all give
// true.
bool CajaUsaSerieFolio(bd::Conexion& conexion, const QString& usuario, int tipo) {
  // A user without settings falls back to a default record, whose register name is then searched
  // like any other.
  const ConfiguracionUsuario fila =
      ObtenerConfiguracionUsuario(conexion, usuario).value_or(ConfiguracionUsuario{});
  bd::Sentencia consulta =
      conexion.Preparar("SELECT UsaSerieFolio FROM IdsInformacionVendedor WHERE Caja = :PCaja");
  consulta.Enlazar("PCaja", tipo == 1 ? fila.NumeroCaja : fila.NumeroCajaDevolucion);
  return !(consulta.Siguiente() && consulta.Texto("UsaSerieFolio") == QLatin1String("0"));
}

// Picks one of four series and folio pairs and requires both texts to be non-empty. For example,
// type 2 with global invoicing checks SerieVenta and FolioVenta, while type 2 without it checks
// SerieFactura and FolioFactura; other types use the matching Credito pair.
bool ValidarSerieyFolio(const TCaja& caja, int tipoDocumento, bool facturacionGlobal) {
  const bool contado = tipoDocumento == 2;
  const QString& serie = facturacionGlobal ? (contado ? caja.SerieVenta : caja.SerieVentaCredito)
                                           : (contado ? caja.SerieFactura : caja.SerieFacturaCredito);
  const QString& folio = facturacionGlobal ? (contado ? caja.FolioVenta : caja.FolioVentaCredito)
                                           : (contado ? caja.FolioFactura : caja.FolioFacturaCredito);
  return !serie.isEmpty() && !folio.isEmpty();
}

}  // namespace zarvo

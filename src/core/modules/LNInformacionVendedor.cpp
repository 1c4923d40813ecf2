/*
 * Reads and writes the rows that tie a seller to a register. The insert cleans and converts what
 * the back office sends, the lookup turns one stored row into a TInfoVendedor, and the update
 * finds its row by the IdsInfoUsuarioVendedor that the lookup returned. The lookup and the update
 * catch store errors, log them and answer with a neutral or failed result, while the insert lets
 * them reach its caller.
 */
#include "core/modules/LNInformacionVendedor.h"

#include "backoffice/wsComercial.h"
#include "core/Logs.h"
#include "core/modules/LNCajas.h"
#include "core/store/BaseDatos.h"

namespace zarvo {
namespace {

// Drops each apostrophe instead of doubling it: "Caja d'Oro" is stored as "Caja dOro".
QString SinApostrofos(QString texto) { return texto.remove(QLatin1Char('\'')); }
// The last folio used becomes the next to use, as text: 41 gives "42", and a document with no
// folio yet, sent as 0, starts at "1".
QString Siguiente(int folio) { return QString::number(folio + 1); }
// The caller chooses the text for true because the columns differ: UsaSerieFolio stores "-1" where
// the newer-style flags store "1". False is "0" for both.
QString Bandera(bool valor, const char* verdadero) {
  return valor ? QString::fromLatin1(verdadero) : QStringLiteral("0");
}

}  // namespace

// The name is compared with the stored one, which AgregarInformacionVendedor wrote without
// apostrophes, so a name that still has one does not find the row it wrote. TipoCaja = 1 keeps out
// registers of another type that share the name.
TInfoVendedor ObtenerPorCajaVenta(bd::Conexion& conexion, const QString& caja, int idEmpresa) {
  TInfoVendedor info;
  try {
    bd::Sentencia consulta = conexion.Preparar(
        "SELECT * FROM idsInformacionVendedor WHERE Caja = :PCaja and TipoCaja = 1 and IdEmpresa = "
        ":PIdEmpresa");
    consulta.Enlazar("PCaja", caja).Enlazar("PIdEmpresa", idEmpresa);
    // No row is not an error: the default record goes back and nothing is logged.
    if (!consulta.Siguiente()) return info;
    // LeerCaja reads the row into a TCaja, which is why the query selects every column. Only part
    // of it is copied below: the credit and invoice series and folios are left out of the result.
    const TCaja fila = LeerCaja(consulta);
    info.IdsInfoUsuarioVendedor = fila.IdInfoUsuarioVendedor;
    info.IdInfoVendedor = fila.IdInfoVendedor;
    info.IdCaja = fila.IdCaja;
    info.Caja = fila.Caja;
    info.IdAlmacen = fila.IdAlmacen;
    info.Almacen = fila.Almacen;
    info.SerieVenta = fila.SerieVenta;
    info.FolioVenta = fila.FolioVenta;
    info.TipoCaja = fila.TipoCaja;
    info.UsaSerieFolio = fila.UsaSerieFolio;
    info.IdUsuarioVendedor = fila.IdUsuarioVendedor;
    info.IdRol = fila.IdRol;
    info.PermisoCorte = fila.PermisoCorte;
    info.IdTipoPagoDef = fila.IdTipoPagoDef;
    info.IdClienteDefault = fila.IdClienteDefault;
    info.PagoDefault = fila.PagoDefault;
    info.IdConceptoDoctoTORVANE = fila.IdConceptoDoctoTORVANE;
    info.IdEmpresa = fila.IdEmpresa;
    info.Usuario = fila.Usuario;
    info.UrlBascula = fila.UrlBascula;
  } catch (const std::exception& e) {
    EscribirLogExcepciones(
        QStringLiteral("Error al obtener la Caja LNInformacionVendedor.ObtenerPorCajaVenta: ") +
        QString::fromUtf8(e.what()));
    // Gives back a fresh record and not info, so that a failure cannot hand over a register filled
    // only in part.
    return TInfoVendedor{};
  }
  return info;
}

// The row is found by IdsInfoUsuarioVendedor alone, so infoVendedor must come from a lookup that
// found its register; apart from that id only UrlBascula is used.
TRespuesta ModificarUlrBascula(bd::Conexion& conexion, const TInfoVendedor& infoVendedor) {
  try {
    conexion
        .Preparar(
            "Update idsInformacionVendedor SET UrlBascula = :PUrlBascula Where IdsInfoUsuarioVendedor = :PId")
        .Enlazar("PUrlBascula", infoVendedor.UrlBascula)
        .Enlazar("PId", infoVendedor.IdsInfoUsuarioVendedor)
        .Ejecutar();
    // Code 0 says that the statement ran; the number of rows it changed is not looked at.
    return {0, QStringLiteral("Exito!"), {}, {}};
  } catch (const std::exception& e) {
    EscribirLogExcepciones(
        QStringLiteral(
            "Error al modificar la url de la báscula: LNInformacionVendedor.ModificarUlrBascula: ") +
        QString::fromUtf8(e.what()));
    // The caller gets a fixed message, and the detail of the exception goes only to the log.
    return {-1, QStringLiteral("Ocurrio un error al modificar la url de la báscula"), {}, {}};
  }
}

// A plain insert, with no search for an earlier row of the same register: a caller that wants to
// replace one must remove it first. The four folios go through Siguiente, so a value that has
// already been advanced must not be passed in, or a number is skipped. PermisoCorte does not come
// from the back office here and starts as "0".
void AgregarInformacionVendedor(bd::Conexion& conexion, const backoffice::clCajaComercial& c) {
  conexion
      .Preparar(
          "INSERT INTO idsInformacionVendedor (IdInfoVendedor ,IdCaja, Caja, IdAlmacen, Almacen,SerieVenta, "
          "FolioVenta, TipoCaja, UsaSerieFolio, IdUsuarioVendedor, IdRol, PermisoCorte, IdTipoPagoDef, "
          "IdClienteDefault, PagoDefault, IdConceptoDoctoTORVANE, IdEmpresa, Usuario, UrlBascula, "
          "SerieVentaCredito, FolioVentaCredito, SerieFactura, FolioFactura, SerieFacturaCredito, "
          "FolioFacturaCredito, ParaVentaAgil, EditableTipoPago, AsociarModalidadPago) "
          "VALUES(:PIdInfoVendedor, "
          ":PIdCaja, :PCaja, :PIdAlmacen, :PAlmacen, :PSerieVenta, :PFolioVenta, :PTipoCaja, "
          ":PUsaSerieFolio, "
          ":PIdUsuarioVendedor, :PIdRol, :PPermisoCorte, :PIdTipoPagoDef, :PIdClienteDefault, :PPagoDefault, "
          ":PIdConceptoDoctoTORVANE, :PIdEmpresa, :PUsuario, :PUrlBascula, :PSerieVentaCredito, "
          ":PFolioVentaCredito, :PSerieFactura, :PFolioFactura, :PSerieFacturaCredito, "
          ":PFolioFacturaCredito, "
          ":PParaVentaAgil, :PEditableTipoPago, :PAsociarModalidadPago)")
      .Enlazar("PIdInfoVendedor", c.IdVendedor)
      .Enlazar("PIdCaja", c.IdCaja)
      .Enlazar("PCaja", SinApostrofos(c.NombreCaja))
      .Enlazar("PIdAlmacen", c.IdAlmacen)
      .Enlazar("PAlmacen", SinApostrofos(c.Almacen))
      .Enlazar("PSerieVenta", c.Serie)
      .Enlazar("PFolioVenta", Siguiente(c.folio))
      .Enlazar("PTipoCaja", c.TipoCaja)
      .Enlazar("PUsaSerieFolio", Bandera(c.UsaSerieFolio, "-1"))
      .Enlazar("PIdUsuarioVendedor", QString::number(c.IdUsuarioVendedor))
      .Enlazar("PIdRol", c.IdRolUsuarioVendedor)
      .Enlazar("PPermisoCorte", QStringLiteral("0"))
      .Enlazar("PIdTipoPagoDef", c.IdTipoPagoDefault)
      .Enlazar("PIdClienteDefault", c.IdClienteDefault)
      .Enlazar("PPagoDefault", c.IdFormaPagoDefault)
      .Enlazar("PIdConceptoDoctoTORVANE", c.IdConceptoDoctoTORVANE)
      .Enlazar("PIdEmpresa", c.IdEmpresa)
      .Enlazar("PUsuario", c.UsuarioVendedor)
      .Enlazar("PUrlBascula", c.UrlBascula)
      .Enlazar("PSerieVentaCredito", c.SerieCredito)
      .Enlazar("PFolioVentaCredito", Siguiente(c.FolioCredito))
      .Enlazar("PSerieFactura", c.SerieFactura)
      .Enlazar("PFolioFactura", Siguiente(c.FolioFactura))
      .Enlazar("PSerieFacturaCredito", c.SerieFacturaCredito)
      .Enlazar("PFolioFacturaCredito", Siguiente(c.FolioFacturaCredito))
      .Enlazar("PParaVentaAgil", Bandera(c.ParaVentaAgil, "1"))
      .Enlazar("PEditableTipoPago", Bandera(c.EditableTipoPago, "1"))
      .Enlazar("PAsociarModalidadPago", Bandera(c.AsociarModalidadPago, "1"))
      .Ejecutar();
}

}  // namespace zarvo

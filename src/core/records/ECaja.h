/*
 * Carries a register as assigned to one user, with its series, folios, defaults and permissions,
 * as a plain value.
 */
#pragma once

#include <QList>
#include <QString>

namespace zarvo {

// A register assigned to the user (a row of idsInformacionVendedor).
struct TCaja {
  int IdInfoUsuarioVendedor = 0;
  int IdInfoVendedor = 0;
  int IdCaja = 0;
  QString Caja;
  int IdAlmacen = 0;
  QString Almacen;
  QString SerieVenta;
  QString FolioVenta;
  // The default 0 is neither kind, so an unfilled record matches no register type.
  int TipoCaja = 0;  // 1 sales register, 2 returns register
  bool UsaSerieFolio = false;
  int IdUsuarioVendedor = 0;
  int IdRol = 0;
  bool PermisoCorte = false;
  int IdTipoPagoDef = 0;
  int IdClienteDefault = 0;
  bool PagoDefault = false;
  int IdConceptoDoctoTORVANE = 0;
  int IdEmpresa = 0;
  QString Usuario;
  QString UrlBascula;
  // The fields from here on have no counterpart in TInfoVendedor, which ends at UrlBascula.
  QString SerieVentaCredito;
  QString FolioVentaCredito;
  QString SerieFactura;
  QString FolioFactura;
  QString SerieFacturaCredito;
  QString FolioFacturaCredito;
  bool ParaVentaAgil = false;
  bool EditableTipoPago = false;
  bool AsociarModalidadPago = false;
};

using ACaja = QList<TCaja>;

}  // namespace zarvo

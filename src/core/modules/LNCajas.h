#pragma once

#include <QString>

#include "core/records/EAlmacen.h"
#include "core/records/ECaja.h"

namespace zarvo {

namespace bd {
class Conexion;
class Sentencia;
}  // namespace bd

// The registers of the user, as the downloads store them in
// idsInformacionVendedor. Readers never throw: a failure is logged and gives
// the neutral result named on each.

// The current row of a query over idsInformacionVendedor. Throws when a
// Boolean column holds no Boolean.
TCaja LeerCaja(const bd::Sentencia& fila);

// The user's sales registers of a warehouse (usuario lower-cased, trimmed;
// compared without case); empty when none.
ACaja ObtenerCajasPorAlmacen(bd::Conexion& conexion, const TAlmacen& almacen, const QString& usuario);

// IdCaja 0 when the register is not stored.
TCaja ObtenerCajaPorIdCaja(bd::Conexion& conexion, int idCaja, int idEmpresa);

// Whether the user's sales register (tipo 1) or returns register (any other
// tipo) numbers its documents with series and folio: false only when the
// register's row says "0"; true also for a user or register without a row.
bool CajaUsaSerieFolio(bd::Conexion& conexion, const QString& usuario, int tipo);

// True when both texts of the series-and-folio pair chosen by the document
// kind (2 cash sale, otherwise credit) and the company's global invoicing
// (true: sale series, false: invoice series) are not empty.
bool ValidarSerieyFolio(const TCaja& caja, int tipoDocumento, bool facturacionGlobal);

}  // namespace zarvo

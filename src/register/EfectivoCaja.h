#pragma once

#include <QDate>
#include <QString>

#include "register/corte/CajonEfectivo.h"

namespace zarvo {

namespace bd {
class Conexion;
}

// The cash a register holds against the company's limit
// ("ImporteMaximoATenerEnCaja").
struct EstadoEfectivoCaja {
  CajonEfectivo Cajon{QString()};  // what it holds, by currency and rate
  double EfectivoEnCaja = 0;       // its worth, base currency
  double ImporteMaximoEnCaja = 0;  // 0: no limit
  bool ExcedeImporteMaximoEnCaja = false;
};

// Recomputes the cash of register `idCaja` in warehouse `idAlmacen`: the
// cash the next cut would count for the sales of `hoy`, paid or still
// owing, that no cut has counted (whatever currency the sale is priced in),
// less what a cancel handed back of cash an earlier cut counted, plus the
// deposits less the withdrawals of shift `idTurno`; worth what the drawer
// counted holds (CajonEfectivo), as the cut's "Total a Entregar". A limit that is
// missing or does not read as a number is no limit (the latter logged). A
// store failure reading the sales throws.
EstadoEfectivoCaja ValidarImporteMaximoEnCaja(bd::Conexion& conexion, int idEmpresa, int idCaja,
                                              int idAlmacen, int idTurno, const QDate& hoy);

// The company's warning shown when the cash exceeds the limit
// ("MensajeRetirosMaximoEnCaja"); empty when none or on a logged failure.
QString ObtenerMensajeRetirosMaximoEnCaja(bd::Conexion& conexion, int idEmpresa);

}  // namespace zarvo

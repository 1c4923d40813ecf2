#pragma once

#include <QDate>
#include <QString>

namespace zarvo {

namespace bd {
class Conexion;
}

// The cash a register holds against the company's limit
// ("ImporteMaximoATenerEnCaja").
struct EstadoEfectivoCaja {
  double EfectivoEnCaja = 0;       // base currency
  double ImporteMaximoEnCaja = 0;  // 0: no limit
  bool ExcedeImporteMaximoEnCaja = false;
};

// Recomputes the cash of register `idCaja` in warehouse `idAlmacen`: the
// cash the next cut would count for the sales of `hoy`, paid or still
// owing, that no cut has counted (each cash payment in base currency by the
// cut's own rule, whatever currency the sale is priced in), less what a
// cancel handed back of cash an earlier cut counted, plus the deposits less
// the withdrawals of shift `idTurno`, each at its rate. A limit that is
// missing or does not read as a number is no limit (the latter logged). A
// store failure reading the sales throws.
EstadoEfectivoCaja ValidarImporteMaximoEnCaja(bd::Conexion& conexion, int idEmpresa, int idCaja,
                                              int idAlmacen, int idTurno, const QDate& hoy);

// The company's warning shown when the cash exceeds the limit
// ("MensajeRetirosMaximoEnCaja"); empty when none or on a logged failure.
QString ObtenerMensajeRetirosMaximoEnCaja(bd::Conexion& conexion, int idEmpresa);

}  // namespace zarvo

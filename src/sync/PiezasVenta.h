#pragma once

// A stored sale's payments and lines as its upload and its read-back see
// them.

#include <QList>
#include <QString>
#include <utility>

#include "core/records/EPedido.h"
#include "sync/RelecturaVenta.h"

namespace zarvo::bd {
class Conexion;
}

namespace zarvo::sync {

// A payment movement of the sale, sent or not.
struct PagoVenta {
  int IdMovtoVenta = 0;
  QString TipoPago;
  double Importe = 0;
  double Cambio = 0;
  QString Referencia;
  QString ClaveMoneda;
  double ValorTipoCambio = 0;
  bool Enviado = false;
  // What the back office counts as paid by it.
  double Neto() const { return Importe * (ValorTipoCambio == 0 ? 1 : ValorTipoCambio) - Cambio; }
};

// The sale's payments (by its order number), in the order sent; each
// row's change as the cut counts it (LeerEfectivo), and what payments of an
// older version brought over the sale's charge without change as change of
// its last foreign cash row. Throws when the store fails.
QList<PagoVenta> LeerPagos(bd::Conexion& conexion, const TPedido& venta);

// The sale's charge: amount and payment mode ("1" credit, "2" cash, "0" none).
std::pair<double, QString> Cargo(bd::Conexion& conexion, const TPedido& v, bool porOrden);

// The company passes its sales on to its accounting system.
bool PosteoActivo(bd::Conexion& conexion, int idEmpresa);

// `leida` with the sale's payments and lines as pieces none of which went
// from here (a record this store did not fill itself, linked under
// `idPedidoWeb`): what that record holds of them is judged one to one.
Relectura ConPiezasNuncaEnviadas(bd::Conexion& conexion, const TPedido& venta, const Relectura& leida,
                                 int idPedidoWeb);

}  // namespace zarvo::sync

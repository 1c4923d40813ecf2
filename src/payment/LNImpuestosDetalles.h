#pragma once

#include <QList>
#include <QString>

#include "core/records/ERespuesta.h"

namespace zarvo {

namespace bd {
class Conexion;
}

// One tax total of an order as the sale's breakdown shows it.
struct TImpuestoDetalle {
  QString Nombre;  // the caption, "IVA 16% $"
  double Impuesto = 0;
};
using AImpuestoDetalle = QList<TImpuestoDetalle>;

// Stores the tax totals of an order in IdsImpuestosDetalles, one row per
// total, in order. A failure is logged and said in the answer.
TRespuesta GuardarImpuestosDetalle(bd::Conexion& conexion, int idPedido, const AImpuestoDetalle& impuestos);

// The tax totals stored with an order, in the order they were stored.
// Throws when the store fails.
AImpuestoDetalle LeerImpuestosDetalle(bd::Conexion& conexion, int idPedido);

}  // namespace zarvo

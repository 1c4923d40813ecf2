#pragma once

#include <QList>

#include "payment/Cobro.h"
#include "payment/CobroEnCurso.h"

namespace zarvo {

class Venta;

// The ticket's lines as the payment judges them.
QList<LineaCobro> LineasCobro(const Venta& venta);

// The payment's currency of a sale: its own, or the company's.
MonedaCobro MonedaCobroVenta(const Venta& venta, const ContextoCaja& caja);

// The sale and its payment as they stand, for the payment worker: the
// ticket with its taxes, the sale's identity, currency and what is owed
// now. The panel's choices, remarks and who sells from where are the
// caller's to add.
VentaPorCobrar FotoVenta(const Venta& venta, const CobroEnCurso& cobro);

}  // namespace zarvo

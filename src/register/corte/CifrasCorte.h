#pragma once
// The figures of a cash cut from the rows read for it: no store, no widgets.

#include "register/corte/DatosCorte.h"

namespace zarvo {

// Lines of a sale in base currency: each total to the cent at the sale's
// rate as given, their sum rounded once.
double ImporteLineas(const FormatosCorte& f, const VentasCorteLeidas& datos, const VentaCorte& venta);

// The figures of the set's sales (paid 2, cancelled 3, owing 1: only the
// cash taken on it) and the shift's skims, with the cash typed as delivered.
CifrasCorte CalcularCifras(const CajaCorte& caja, const QList<VentaCorte>& ventas,
                           const VentasCorteLeidas& leidas, const QList<SkimCorte>& skims,
                           double efectivoEntregado);

}  // namespace zarvo

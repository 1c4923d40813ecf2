#pragma once
// The figures of a cash cut from the rows read for it: no store, no widgets.

#include <map>
#include <tuple>
#include <vector>

#include "register/corte/CajonEfectivo.h"
#include "register/corte/DatosCorte.h"

namespace zarvo {

// Lines of a sale in base currency: each total to the cent at the sale's
// rate as given, their sum rounded once.
double ImporteLineas(const FormatosCorte& f, const VentasCorteLeidas& datos, const VentaCorte& venta);

// The deposits (IdTipoSkim 2) or withdrawals (1) of a shift as the ticket
// lists them, by concept, currency and rate: each key's amounts summed, in
// its currency. Each is worth ValorEnMonedaBase of its sum, rounded once,
// and "Depósitos" and "Retiros" are those worths added.
using ClaveSkims = std::tuple<QString, QString, double>;  // concept, currency, rate
std::map<ClaveSkims, double> SkimsPorConcepto(const QList<SkimCorte>& skims, int idTipoSkim);
double ValorSkims(const FormatosCorte& f, const std::map<ClaveSkims, double>& skims);

// The cash of the sales: what their cash payments left, each worth its own
// rounded figure, as each sale's record adds up.
double EfectivoDeVentas(const std::vector<PagoContado>& pagos);

// The drawer at the cut: the cash payments as handed over and the change
// handed back, plus the deposits less the withdrawals.
CajonEfectivo CajonDelCorte(const FormatosCorte& f, const std::vector<PagoContado>& pagos,
                            const QList<SkimCorte>& skims);

// The figures of the set's sales (paid 2, cancelled 3, owing 1: only the
// cash taken on it) and the shift's skims, with the cash typed as delivered.
CifrasCorte CalcularCifras(const CajaCorte& caja, const QList<VentaCorte>& ventas,
                           const VentasCorteLeidas& leidas, const QList<SkimCorte>& skims,
                           double efectivoEntregado);

}  // namespace zarvo

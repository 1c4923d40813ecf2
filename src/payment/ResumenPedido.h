#pragma once

#include <QString>

namespace zarvo {

namespace bd {
class Conexion;
}

// The key of a tax row of a sale's breakdown: a transferred quota by its
// name alone, any other tax by its kind, name and rate.
QString ClaveImpuestoVenta(const QString& tipo, const QString& impuesto, const QString& tipoFactor,
                           double tasaOCuota);
// Its caption, as the sale page shows it and the ticket prints it ("IVA 16% $").
QString EtiquetaImpuestoVenta(const QString& tipo, const QString& impuesto, const QString& tipoFactor,
                              double tasaOCuota);

// What an order keeps beside its lines, written again from its stored lines
// not removed: its tax totals (summed by key from the lines' own tax rows,
// in the order the keys first appear, each sum at the company's decimals)
// and its total. While it is open and nothing of it was paid, its balance
// is that total. Every road that changes a stored sale's lines calls this in
// the same transaction, so the ticket, its reprints and the lookups read the
// lines' own figures. A line whose taxes were never stored leaves the tax
// totals as they are; an order whose total was never kept (a sale paid at
// once on the sale page) keeps none. Throws when the store fails.
void EscribirResumenPedido(bd::Conexion& conexion, int idPedido);

}  // namespace zarvo

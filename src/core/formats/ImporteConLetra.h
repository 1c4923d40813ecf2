#pragma once

#include <QString>
#include <cstdint>

namespace zarvo {

// Spanish words of a whole number, in capitals ("VEINTIUNO", "CIENTO QUINCE",
// "DOS MILLONES MIL QUINIENTOS "). Hundreds keep their trailing blank.
// One thousand million or more gives the empty text.
QString NumeroALetras(std::uint32_t n);

// The amount in words for tickets: the words of the whole part, a blank, the
// currency's plural description, a blank, the cents as two digits, "/100 "
// and the currency key. The amount is first rounded to cents, so 12.996 reads
// as 13 with "00/100". "-1" below 0 or above 4294967295.
QString ObtenerImporteConLetra(double importe, const QString& descripcionMoneda, const QString& claveMoneda);

}  // namespace zarvo

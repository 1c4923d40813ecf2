#pragma once

#include <QString>

namespace zarvo {

// Keeps, in order, the digits and points of a typed number ("$ 1,234.50"
// gives "1234.50"); more than one point gives the empty text.
QString FiltrarNumeroDecimal(const QString& texto);

}  // namespace zarvo

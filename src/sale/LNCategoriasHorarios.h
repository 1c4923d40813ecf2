#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace zarvo {

namespace bd {
class Conexion;
}

// The sale hours of a product category (IdsCategoriasHorarios, rows in
// force). nullopt when the category may be sold at that moment: a category
// of 0 or less, no row, or a weekday not marked; a marked weekday allows
// only inside a window in use, bounds included to the second, and refuses
// the whole day when no window is in use. Otherwise the row's message.
// Throws on a store failure or an unreadable flag or time, so that an
// unreadable row never lets a product through unnoticed.
std::optional<QString> ValidarHorarioCategoria(bd::Conexion& conexion, int idCategoria,
                                               const QDateTime& ahora);

}  // namespace zarvo

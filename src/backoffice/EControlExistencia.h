#pragma once

#include <QString>

namespace zarvo::backoffice {

// How a product's stock is controlled, as the layer and characteristic
// services send it: a text type whose values the back office defines.
using EControlExistencia = QString;

}  // namespace zarvo::backoffice

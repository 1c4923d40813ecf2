#pragma once

#include <QStringList>

namespace zarvo::plataforma {

// Names of the printers the system offers, in the system's order; empty
// when it has none.
QStringList ListarImpresoras();

}  // namespace zarvo::plataforma

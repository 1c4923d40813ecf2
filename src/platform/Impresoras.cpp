/*
 * Asks Qt for the names afresh on each call.
 */
#include "platform/Impresoras.h"

#include <QPrinterInfo>

namespace zarvo::plataforma {

QStringList ListarImpresoras() { return QPrinterInfo::availablePrinterNames(); }

}  // namespace zarvo::plataforma

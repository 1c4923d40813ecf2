#pragma once

#include <QString>

namespace zarvo {

// How this terminal names itself to the back office in every call.
inline const QString kIdDispositivo = QStringLiteral("WINDOWS");

}  // namespace zarvo

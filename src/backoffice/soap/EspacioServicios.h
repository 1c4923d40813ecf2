#pragma once

#include <QString>

namespace zarvo::backoffice::soap {

// Target namespace of every back-office service: request and answer elements,
// record types and the prefix of every SOAP action. The one place it is set.
inline constexpr char kEspacioServicios[] = "http://tempuri.org/";

inline QString EspacioServicios() { return QString::fromLatin1(kEspacioServicios); }

}  // namespace zarvo::backoffice::soap

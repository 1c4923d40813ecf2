#pragma once

#include <QString>
#include <exception>

namespace zarvo {

// The class name of an exception without its namespaces ("ErrorBD",
// "runtime_error"), for the messages that begin with it.
QString NombreClaseError(const std::exception& error);

}  // namespace zarvo

#pragma once

#include <QString>
#include <exception>

namespace zarvo {

// The class name of an exception, without its namespace, as the messages
// shown to the user start with it ("ErrorConfiguracion Error al ...").
QString NombreExcepcion(const std::exception& e);

// "<class> <contexto><message>": the text a failed operation shows and logs.
QString TextoExcepcion(const std::exception& e, const QString& contexto);

}  // namespace zarvo

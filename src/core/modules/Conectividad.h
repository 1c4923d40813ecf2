#pragma once

#include <QString>

namespace zarvo {

// True when a TCP connection to the back office's host and port (from the
// "WSDL" base address; 80 for http, 443 for https when the address names no
// port) opens within 2000 ms. No base address gives false. Logs its start
// and end to the operation log and a failure to the exception log. Each call
// uses its own socket, so any thread may call it at any time.
bool CheckInternet();

// Empty when the "WSDL" base address of the settings can be used: an http
// or https address with a host. Otherwise why not, naming the key and the
// value as it stands: a notice for a failed connection check that blames
// the address instead of the connection.
QString MotivoDireccionServicios();

// What a failed connection check, or a road an offline sign-in keeps shut,
// says: the address's fault when it has one, else sinConexion.
QString AvisoSinConexion(const QString& sinConexion);

}  // namespace zarvo

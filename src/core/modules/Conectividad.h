#pragma once

namespace zarvo {

// True when a TCP connection to the back office's host and port (from the
// "WSDL" base address; 80 for http, 443 for https when the address names no
// port) opens within 2000 ms. No base address gives false. Logs its start
// and end to the operation log and a failure to the exception log. Each call
// uses its own socket, so any thread may call it at any time.
bool CheckInternet();

}  // namespace zarvo

#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace zarvo::backoffice::soap {

struct PeticionHttp {
  QString direccion;   // the service's endpoint
  QString accionSoap;  // sent as the SOAPAction header
  QByteArray cuerpo;   // the envelope; holds the password, never logged
};

struct RespuestaHttp {
  long estado = 0;
  QByteArray cuerpo;
};

// Posts one envelope and returns the server's answer whatever its HTTP
// status. Throws ErrorSoap (Conexion or TiempoAgotado) when no answer
// arrives. One call at a time; each thread uses its own transport.
class Transporte {
 public:
  virtual ~Transporte() = default;
  virtual RespuestaHttp Enviar(const PeticionHttp& peticion) = 0;
};

// Inactivity limits of each phase of a call, in milliseconds: a phase fails
// when nothing moves for that long, however long the whole call takes.
struct LimitesTransporte {
  int conectarMs = 180000;
  int enviarMs = 180000;
  int recibirMs = 180000;
};

// Prepares libcurl for the whole program. Call once from main before any
// thread starts; further calls do nothing.
void IniciarTransporte();

// The HTTP transport over libcurl. An https address is always checked
// against the system's certificates and host name.
std::shared_ptr<Transporte> NuevoTransporteHttp(const LimitesTransporte& limites = {});

}  // namespace zarvo::backoffice::soap

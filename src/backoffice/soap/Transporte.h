#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <chrono>
#include <memory>

namespace zarvo::backoffice::soap {

struct PeticionHttp {
  QString direccion;      // the service's endpoint
  QString accionSoap;     // sent as the SOAPAction header
  QByteArray cuerpo;      // the envelope; holds the password, never logged
  bool catalogo = false;  // a list answer: it gets the catalogue deadline
  // A call that changes the back office: it goes out once, never repeated
  // on a second connection below the caller.
  bool escritura = false;
  // Above 0: this call ends within it, whatever the transport's own limits
  // (the part left of a deadline that spans several calls).
  int plazoMs = 0;
};

// The operations that change the back office, by name: every one but those
// named as reads (Obtener..., Existe..., Valida...).
bool EsEscritura(const QString& operacion);

struct RespuestaHttp {
  long estado = 0;
  QByteArray cuerpo;
};

// How much one answer may hold. Going past one is a malformed answer.
struct LimitesRespuesta {
  qint64 bytes = 512LL * 1024 * 1024;
  int profundidad = 64;              // elements inside elements, the envelope counted
  qint64 registros = 2'000'000;      // array items, nested ones included
  qsizetype caracteresTexto = 4000;  // one text or number of a record
};

// An answer being received, read in pieces as they arrive.
class CuerpoEntrante {
 public:
  virtual ~CuerpoEntrante() = default;
  // The HTTP status; waits for the headers.
  virtual long Estado() = 0;
  // The next piece of the body; false once it has all arrived.
  virtual bool Leer(QByteArray& pieza) = 0;
};

// Limits of each call, in milliseconds. A phase fails when nothing moves for
// its inactivity limit; the whole call fails at its deadline, or when it
// moves fewer than `bytesPorSegundo` over `ventanaVelocidadS` seconds.
struct LimitesTransporte {
  int conectarMs = 180000;
  int enviarMs = 180000;
  int recibirMs = 180000;
  int plazoCatalogosMs = 600000;  // list answers
  int plazoLlamadasMs = 60000;    // every other call
  int bytesPorSegundo = 10;
  int ventanaVelocidadS = 180;
  LimitesRespuesta respuesta;
};

// Posts one envelope and returns the server's answer whatever its HTTP
// status. Throws ErrorSoap (Conexion or TiempoAgotado) when no answer
// arrives, Malformada when it passes the size limit; when the request never
// left (no connection was made) the error says so (SinEnviar). One call at a
// time; each thread uses its own transport.
class Transporte {
 public:
  virtual ~Transporte() = default;
  virtual RespuestaHttp Enviar(const PeticionHttp& peticion) = 0;
  // The same call, its answer read while it arrives. By default the whole
  // answer of Enviar in one piece.
  virtual std::unique_ptr<CuerpoEntrante> Abrir(const PeticionHttp& peticion);
  // What the reader of this transport's answers allows.
  virtual LimitesRespuesta Limites() const { return {}; }
};

// Prepares libcurl for the whole program. Call once from main before any
// thread starts; further calls do nothing.
void IniciarTransporte();

// The HTTP transport over libcurl. An https address is always checked
// against the system's certificates and host name. Its calls share one
// connection while the server keeps it open: use one transport for the calls
// of one run. Nothing of a call (cookies, authentication) reaches the next,
// and after a failed call the next one starts on a new connection. A write
// whose kept connection closes without an answer is not sent again on a new
// one: the call fails as a lost answer.
std::shared_ptr<Transporte> NuevoTransporteHttp(const LimitesTransporte& limites = {});

// The calls of base, all of them ended by `hasta`: each call is given what is
// left of that time, and one made after it fails at once (TiempoAgotado,
// never sent). For a step that waits on several calls no longer than one
// deadline in all.
std::shared_ptr<Transporte> TransporteConPlazo(std::shared_ptr<Transporte> base,
                                               std::chrono::steady_clock::time_point hasta);

}  // namespace zarvo::backoffice::soap

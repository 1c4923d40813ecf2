#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

namespace zarvo {

// The scale's weight method over HTTPS: GET on this path of
// https://host:port, answered by {"result":[<weight>]}.
inline constexpr const char* kRutaDamePeso = "/datasnap/rest/TServerMethods1/DamePeso/";

// Texts the scale readings show.
inline const QString kErrorBascula = QStringLiteral("Error...");
inline const QString kHintUrlBasculaInvalida = QStringLiteral("Error: La Url de la báscula no es válida");
inline const QString kClickParaProbar = QStringLiteral("Click para probar");
inline const QString kPesoEnBascula = QStringLiteral("Peso en báscula: ");

struct DireccionBascula {
  QString Host;
  int Puerto = 0;
};

// Why an address is not "https://" + host + ":" + port (1 to 65535) with
// nothing before or after.
enum class MotivoUrlBascula { Valida, Vacia, SinProtocolo, Malformada };

struct UrlBascula {
  MotivoUrlBascula Motivo = MotivoUrlBascula::Vacia;
  DireccionBascula Direccion;  // only when Valida
  bool Valida() const { return Motivo == MotivoUrlBascula::Valida; }
};
UrlBascula RevisarUrlBascula(const QString& url);

// A failed reading, by what the screens tell apart.
class ErrorBascula : public std::runtime_error {
 public:
  enum class Tipo {
    Conexion,     // refused, unreachable or unknown host
    Tiempo,       // no answer in time
    Certificado,  // the scale's certificate or host name was not accepted
    Respuesta,    // an answer that is not a weight
  };
  ErrorBascula(Tipo tipo, const QString& causa);
  Tipo tipo() const { return tipo_; }

 private:
  Tipo tipo_;
};

// The scale service's client: one per reading, used by one thread.
class TServerMethods1Client {
 public:
  virtual ~TServerMethods1Client() = default;
  // The weight on the scale (a finite number); throws ErrorBascula.
  virtual double DamePeso() = 0;
};

struct OpcionesBascula {
  // PEM file of an authority to trust besides the system's; empty: the
  // system's only. Certificate and host are always verified.
  QString RutaCA;
  long ConectarMs = 1500;
  long LeerMs = 1500;
};

// Over libcurl. curl_global_init must have run.
std::unique_ptr<TServerMethods1Client> NuevoClienteBascula(const DireccionBascula& direccion,
                                                           const OpcionesBascula& opciones);

// The general float format: up to 15 significant digits, no trailing zeros,
// "." as separator; scientific below 0.00001 or from 15 integer digits.
QString TextoPeso(double peso);

// The weighed quantity for a sale unit of `factor` (0 or below counts as 1).
double CantidadPesada(double peso, double factor);

}  // namespace zarvo

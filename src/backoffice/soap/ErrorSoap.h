#pragma once

#include <QString>
#include <stdexcept>

namespace zarvo::backoffice::soap {

// What ended a call. Callers choose their own words by kind; the message is
// for the logs and never holds a request or answer body.
enum class TipoErrorSoap {
  Conexion,       // host not found, connection refused or broken, certificate refused
  TiempoAgotado,  // a connect, send or receive phase passed its limit
  EstadoHttp,     // the server answered an HTTP error status without a SOAP fault
  FallaSoap,      // the server answered a SOAP fault
  NoEsXml,        // the answer is not a SOAP envelope (an HTML page, plain text, nothing)
  Malformada,     // a SOAP envelope that does not hold the expected answer
};

class ErrorSoap : public std::runtime_error {
 public:
  ErrorSoap(TipoErrorSoap tipo, const QString& mensaje, long estadoHttp = 0, QString codigoFalla = {})
      : std::runtime_error(mensaje.toStdString()),
        tipo_(tipo),
        estadoHttp_(estadoHttp),
        codigoFalla_(std::move(codigoFalla)) {}

  TipoErrorSoap Tipo() const { return tipo_; }
  // The HTTP status of the answer, 0 when none arrived.
  long EstadoHttp() const { return estadoHttp_; }
  // faultcode of a SOAP fault (such as "soap:Server"); its faultstring is the message.
  const QString& CodigoFalla() const { return codigoFalla_; }
  QString Mensaje() const { return QString::fromStdString(what()); }
  // The request never reached the server (no connection was made): nothing
  // of it can have been applied. False whenever that is not known: a SOAP
  // fault or an error page may come after the back office applied a write.
  bool SinEnviar() const { return sinEnviar_; }
  ErrorSoap& MarcarSinEnviar() {
    sinEnviar_ = true;
    return *this;
  }
  // The name that messages show as the error's class.
  const char* NombreClase() const;

 private:
  TipoErrorSoap tipo_;
  long estadoHttp_;
  QString codigoFalla_;
  bool sinEnviar_ = false;
};

inline const char* ErrorSoap::NombreClase() const {
  switch (tipo_) {
    case TipoErrorSoap::Conexion:
      return "ESoapConexion";
    case TipoErrorSoap::TiempoAgotado:
      return "ESoapTiempoAgotado";
    case TipoErrorSoap::EstadoHttp:
      return "ESoapEstadoHttp";
    case TipoErrorSoap::FallaSoap:
      return "ESoapFalla";
    case TipoErrorSoap::NoEsXml:
      return "ESoapNoEsXml";
    case TipoErrorSoap::Malformada:
      return "ESoapMalformada";
  }
  return "ESoap";
}

}  // namespace zarvo::backoffice::soap

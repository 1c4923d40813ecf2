#pragma once

#include <QList>
#include <QString>

#include "backoffice/soap/Transporte.h"

namespace zarvo::pruebas {

// In-process transport: records every request and answers with the text
// it was given, as the back office would have sent it.
class TransporteFalso : public backoffice::soap::Transporte {
 public:
  explicit TransporteFalso(QByteArray respuesta = {}, long estado = 200)
      : respuesta_(std::move(respuesta)), estado_(estado) {}

  backoffice::soap::RespuestaHttp Enviar(const backoffice::soap::PeticionHttp& peticion) override {
    peticiones.append(peticion);
    return {estado_, respuesta_};
  }
  void Responder(QByteArray respuesta, long estado = 200) {
    respuesta_ = std::move(respuesta);
    estado_ = estado;
  }

  QList<backoffice::soap::PeticionHttp> peticiones;

 private:
  QByteArray respuesta_;
  long estado_;
};

// The answer envelope of an asmx service around `resultado`, the text that
// goes inside <operacion + "Result">; pass a null text for no result element.
inline QByteArray SobreRespuesta(const QString& operacion, const QString& resultado) {
  QString cuerpo = QStringLiteral(
                       "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                       "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                       "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body><%1Response "
                       "xmlns=\"http://tempuri.org/\">")
                       .arg(operacion);
  if (!resultado.isNull()) cuerpo += QStringLiteral("<%1Result>%2</%1Result>").arg(operacion, resultado);
  cuerpo += QStringLiteral("</%1Response></soap:Body></soap:Envelope>").arg(operacion);
  return cuerpo.toUtf8();
}

}  // namespace zarvo::pruebas

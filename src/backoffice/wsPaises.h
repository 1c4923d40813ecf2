#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// A country.
struct clPais {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdPais = 0;
  QString Nombre;
  bool Nombre_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClPais = QList<clPais>;

// Countries.
class wsPaisesSoap {
 public:
  explicit wsPaisesSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  QList<clPais> ObtenerPaises(const soap::Credenciales& credenciales, const QString& idDispositivo) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsPaises.asmx"; a null transport gives a new HTTP transport.
wsPaisesSoap GetwsPaisesSoap(const QString& urlServiciosWeb,
                             std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

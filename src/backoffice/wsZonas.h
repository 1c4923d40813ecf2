#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// A sales zone.
struct clZona {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdZona = 0;
  QString Nombre;
  bool Nombre_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClZona = QList<clZona>;

// Sales zones.
class wsZonasSoap {
 public:
  explicit wsZonasSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  QList<clZona> ObtenerZonas(const soap::Credenciales& credenciales, const QString& idDispositivo) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsZonas.asmx"; a null transport gives a new HTTP transport.
wsZonasSoap GetwsZonasSoap(const QString& urlServiciosWeb, std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// One company setting: its name `Configuracion` and its value `Valor` as text.
struct clConfiguracion {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdEmpresa = 0;
  QString NombreEmpresa;
  bool NombreEmpresa_Specified = false;
  int IdConfiguracion = 0;
  QString Configuracion;
  bool Configuracion_Specified = false;
  QString Valor;
  bool Valor_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClConfiguracion = QList<clConfiguracion>;

// Company settings.
class wsConfiguracionSoap {
 public:
  explicit wsConfiguracionSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  QList<clConfiguracion> ObtenerConfiguraciones(const soap::Credenciales& credenciales,
                                                const QString& idDispositivo) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsConfiguracion.asmx"; a null transport gives a new HTTP transport.
wsConfiguracionSoap GetwsConfiguracionSoap(const QString& urlServiciosWeb,
                                           std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

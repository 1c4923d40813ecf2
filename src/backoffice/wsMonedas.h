#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// A currency; on the wire it comes as EWMoneda.
struct EMoneda {
  int IdMoneda = 0;
  int IdMonedaTORVANEi = 0;
  int IdEmpresa = 0;
  QString NombreEmpresa;
  bool NombreEmpresa_Specified = false;
  QString Clave;
  bool Clave_Specified = false;
  QString Descripcion;
  bool Descripcion_Specified = false;
  QString DescripcionPlural;
  bool DescripcionPlural_Specified = false;
  bool ParaCobro = false;
  bool ParaCambio = false;
  int IdUsuarioAlta = 0;
  QDateTime FechaHoraAlta;
  int IdUsuarioCambio = 0;
  QDateTime FechaHoraCambio;
};

// A currency with the status part after its fields.
struct EWMoneda : EMoneda {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfEWMoneda = QList<EWMoneda>;

class wsMonedasSoap {
 public:
  explicit wsMonedasSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  QList<EWMoneda> ObtenerMonedas(const soap::Credenciales& credenciales, const QString& idDispositivo) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsMonedas.asmx"; a null transport gives a new HTTP transport.
wsMonedasSoap GetwsMonedasSoap(const QString& urlServiciosWeb,
                               std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// A state with its country and tax-authority key.
struct clEstado {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdEstado = 0;
  int IdPais = 0;
  QString Nombre;
  bool Nombre_Specified = false;
  QString NombrePais;
  bool NombrePais_Specified = false;
  QString ClaveSAT;
  bool ClaveSAT_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClEstado = QList<clEstado>;

// States.
class wsEstadosSoap {
 public:
  explicit wsEstadosSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  QList<clEstado> ObtenerEstadosPorPais(const soap::Credenciales& credenciales, const QString& idDispositivo,
                                        int IdPais) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsEstados.asmx"; a null transport gives a new HTTP transport.
wsEstadosSoap GetwsEstadosSoap(const QString& urlServiciosWeb,
                               std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

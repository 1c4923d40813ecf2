/*
 * Declares the return status record and a proxy with one query that lists them. The ids it yields
 * match the IdEstatusDevolucion values used by return headers, so a caller can load this list to
 * label or choose a status.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// A return status.
struct clEstatusDevolucion {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  // The key of the record, as opposed to IdRespuesta, which belongs to the reply.
  int IdEstatusDevolucion = 0;
  QString EstatusDevolucion;
  bool EstatusDevolucion_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClEstatusDevolucion = QList<clEstatusDevolucion>;

// Return statuses.
class wsEstatusDevolucionesSoap {
 public:
  explicit wsEstatusDevolucionesSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  // Takes no filter. The result is a new list on each call, as the proxy stores none.
  QList<clEstatusDevolucion> ObtenerEstatusDevoluciones(const soap::Credenciales& credenciales,
                                                        const QString& idDispositivo) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsEstatusDevoluciones.asmx"; a null transport gives a new HTTP
// transport.
wsEstatusDevolucionesSoap GetwsEstatusDevolucionesSoap(const QString& urlServiciosWeb,
                                                       std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

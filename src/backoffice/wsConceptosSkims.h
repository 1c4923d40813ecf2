/*
 * Declares the record for a withdrawal or deposit concept and the proxy that reads the list of
 * them. A caller gets a proxy from the factory function and passes credentials and device id with
 * each call.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// A concept of withdrawals or deposits.
struct clConceptosSkims {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  // Identifies the concept itself, while IdTipoSkim refers to its type, whose text is in TipoSkim.
  int IdConceptoSkim = 0;
  QString ConceptoSkim;
  bool ConceptoSkim_Specified = false;
  int IdTipoSkim = 0;
  int IdUsuarioAlta = 0;
  QDateTime FechaHoraAlta;
  int IdUsuarioCambio = 0;
  QDateTime FechaHoraCambio;
  // Rows can arrive with this set, so code that offers concepts for selection has to look at it.
  bool Baja = false;
  QString UsuarioAlta;
  bool UsuarioAlta_Specified = false;
  QString UsuarioCambio;
  bool UsuarioCambio_Specified = false;
  QString TipoSkim;
  bool TipoSkim_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClConceptosSkims = QList<clConceptosSkims>;

// Concepts of cash withdrawals and deposits.
class wsConceptosSkimsSoap {
 public:
  explicit wsConceptosSkimsSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  QList<clConceptosSkims> ObtenerConceptosSkims(const soap::Credenciales& credenciales,
                                                const QString& idDispositivo) const;

 private:
  // Owned by the proxy; credentials are not kept beside it.
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsConceptosSkims.asmx"; a null transport gives a new HTTP transport.
wsConceptosSkimsSoap GetwsConceptosSkimsSoap(const QString& urlServiciosWeb,
                                             std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

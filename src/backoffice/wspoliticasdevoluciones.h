/*
 * Declares the return policy record and the client that asks the back office for a list of them.
 * GetwsPoliticasDevolucionesSoap binds the client to an address and a transport, and the
 * credentials and device id come with each call instead of being kept.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// A return policy; `Valor` is its value as text.
struct clPoliticaDevolucion {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdPoliticaDevolucion = 0;
  QString PoliticaDevolucion;
  bool PoliticaDevolucion_Specified = false;
  QString Valor;
  // False until set, which can tell an empty value from an absent one.
  bool Valor_Specified = false;
  int IdUsuarioCambio = 0;
  // Has no flag of its own; a default QDateTime is null, so isValid() is false until a date is
  // set.
  QDateTime FechaHoraCambio;
  QString UsuarioCambio;
  bool UsuarioCambio_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClPoliticaDevolucion = QList<clPoliticaDevolucion>;

// Return policies.
class wsPoliticasDevolucionesSoap {
 public:
  explicit wsPoliticasDevolucionesSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  QList<clPoliticaDevolucion> ObtenerPoliticasDevoluciones(const soap::Credenciales& credenciales,
                                                           const QString& idDispositivo) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsPoliticasDevoluciones.asmx"; a null transport gives a new HTTP
// transport.
wsPoliticasDevolucionesSoap GetwsPoliticasDevolucionesSoap(const QString& urlServiciosWeb,
                                                           std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

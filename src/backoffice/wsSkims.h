/*
 * Declares the row of a cash movement, the input for adding one, and the proxy that sends that
 * input. A caller fills DatosAgregarSkimConMultimoneda, passes it with credentials and a device
 * id, and reads the new id from the optional answer. Input and row are separate types: the input
 * has a currency key and an exchange rate, while clSkims has neither but adds status, user and
 * till data.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// A withdrawal or deposit.
struct clSkims {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdSkim = 0;
  int IdTurno = 0;
  int IdTipoSkim = 0;
  int IdConceptoSkim = 0;
  int IdCaja = 0;
  QDateTime Fecha;
  soap::Decimal Importe;
  int IdUsuarioAlta = 0;
  QDateTime FechaHoraAlta;
  int IdUsuarioCambio = 0;
  QDateTime FechaHoraCambio;
  bool Baja = false;
  int IdVendedor = 0;
  QString UsuarioVendedor;
  bool UsuarioVendedor_Specified = false;
  int IdUsuarioAperturaCaja = 0;
  QString UsuarioAperturaCaja;
  bool UsuarioAperturaCaja_Specified = false;
  QDateTime FechaHoraAperturaCaja;
  int IdUsuarioCierreCaja = 0;
  QString UsuarioCierreCaja;
  bool UsuarioCierreCaja_Specified = false;
  QDateTime FechaHoraCierreCaja;
  QString TipoSkim;
  bool TipoSkim_Specified = false;
  QString NombreCaja;
  bool NombreCaja_Specified = false;
  QString UsuarioAlta;
  bool UsuarioAlta_Specified = false;
  QString UsuarioCambio;
  bool UsuarioCambio_Specified = false;
  QString ConceptoSkim;
  bool ConceptoSkim_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClSkims = QList<clSkims>;

// Parameters of AgregarSkimConMultimoneda but idDispositivo, in their order.
struct DatosAgregarSkimConMultimoneda {
  // A member the caller forgets goes out as its default, here 0, with no error from the compiler.
  int idTurno = 0;
  int IdTipoSkim = 0;
  // Has to be set by the caller: left alone it is a null QDateTime, and the call passes it on
  // without a check.
  QDateTime Fecha;
  int IdConceptoSkim = 0;
  int IdCaja = 0;
  soap::Decimal Importe;
  // No default currency is filled in here, so this stays empty unless set, whatever Importe and
  // ValorTipoCambio hold.
  QString ClaveMoneda;
  soap::Decimal ValorTipoCambio;
};

// Cash withdrawals and deposits.
class wsSkimsSoap {
 public:
  explicit wsSkimsSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  // valorRespuesta carries the new withdrawal's or deposit's id.
  std::optional<respuesta> AgregarSkimConMultimoneda(const soap::Credenciales& credenciales,
                                                     const QString& idDispositivo,
                                                     const DatosAgregarSkimConMultimoneda& datos) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsSkims.asmx"; a null transport gives a new HTTP transport.
wsSkimsSoap GetwsSkimsSoap(const QString& urlServiciosWeb, std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

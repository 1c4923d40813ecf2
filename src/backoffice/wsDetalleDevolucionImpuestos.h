/*
 * Declares the record for one tax of a return line and the proxy that lists and deletes such
 * taxes. A record carries its own id and that of its line, which together are the arguments of the
 * deletion. Figures are decimals and the classifying texts come with presence flags.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// One tax of a return line.
struct clDetalleDevolucionImpuesto {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  // The tax entry's own id; the next member is the line's id, and both are needed to delete the
  // entry.
  int IdDetalleDevolucionImpuesto = 0;
  int IdDetalleDevolucion = 0;
  QString Tipo;
  bool Tipo_Specified = false;
  soap::Decimal Base;
  QString Impuesto;
  bool Impuesto_Specified = false;
  QString TipoFactor;
  bool TipoFactor_Specified = false;
  // May be a rate or a fixed amount, as the name of the member says, so look at TipoFactor before
  // multiplying it by Base.
  soap::Decimal TasaOCuota;
  soap::Decimal Importe;
  int IdUsuarioAlta = 0;
  QDateTime FechaHoraAlta;
  int IdUsuarioCambio = 0;
  QDateTime FechaHoraCambio;
  QString ClaveImpuesto;
  bool ClaveImpuesto_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClDetalleDevolucionImpuesto = QList<clDetalleDevolucionImpuesto>;

// The taxes of a return line.
class wsDetalleDevolucionImpuestosSoap {
 public:
  explicit wsDetalleDevolucionImpuestosSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  // The tax id comes first and the line id second, the reverse of the parent-first order in the
  // deletion of a return line.
  std::optional<respuesta> EliminarDetalleDevolucionImpuesto(const soap::Credenciales& credenciales,
                                                             const QString& idDispositivo,
                                                             int idDetalleDevolucionImpuesto,
                                                             int idDetalleDevolucion) const;
  // An empty list holds no error detail, so by itself it does not explain why there are no taxes.
  QList<clDetalleDevolucionImpuesto> ObtenerDetalleDevolucionImpuestos(const soap::Credenciales& credenciales,
                                                                       const QString& idDispositivo,
                                                                       int idDetalleDevolucion) const;

 private:
  // Held by value, so each proxy owns its client object.
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsDetalleDevolucionImpuestos.asmx"; a null transport gives a new HTTP
// transport.
wsDetalleDevolucionImpuestosSoap GetwsDetalleDevolucionImpuestosSoap(
    const QString& urlServiciosWeb, std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

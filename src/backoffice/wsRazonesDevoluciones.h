/*
 * Declares a return reason and the proxy that lists them. The query takes only credentials and a
 * device id, so a caller who wants a subset has to filter the returned list.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// A return reason.
struct clRazonDevolucion {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdRazonDevolucion = 0;
  QString Clave;
  // Text and flag are separate members: code that fills Clave by hand has to set this too, or the
  // two disagree.
  bool Clave_Specified = false;
  QString Descripcion;
  bool Descripcion_Specified = false;
  int IdUsuarioAlta = 0;
  QDateTime FechaHoraAlta;
  int IdUsuarioCambio = 0;
  QDateTime FechaHoraCambio;
  // The query sends no condition on this member, so a caller to whom it matters has to test it row
  // by row.
  bool Baja = false;
  QString UsuarioAlta;
  bool UsuarioAlta_Specified = false;
  QString UsuarioCambio;
  bool UsuarioCambio_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClRazonDevolucion = QList<clRazonDevolucion>;

// Return reasons.
class wsRazonesDevolucionesSoap {
 public:
  explicit wsRazonesDevolucionesSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  QList<clRazonDevolucion> ObtenerRazonesDevoluciones(const soap::Credenciales& credenciales,
                                                      const QString& idDispositivo) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsRazonesDevoluciones.asmx"; a null transport gives a new HTTP
// transport.
wsRazonesDevolucionesSoap GetwsRazonesDevolucionesSoap(const QString& urlServiciosWeb,
                                                       std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

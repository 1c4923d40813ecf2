#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// One product of a package with its quantities and unit keys.
struct clDetallePaquete {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdDetallePaquete = 0;
  int IdPaquete = 0;
  int IdProducto = 0;
  QString NumeroProducto;
  bool NumeroProducto_Specified = false;
  QString CodigoProducto;
  bool CodigoProducto_Specified = false;
  soap::Decimal Cantidad;
  soap::Decimal CantidadBase;
  QString ClaveUnidad;
  bool ClaveUnidad_Specified = false;
  QString ClaveUnidadBase;
  bool ClaveUnidadBase_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClDetallePaquete = QList<clDetallePaquete>;

// Package contents.
class wsDetallePaqueteSoap {
 public:
  explicit wsDetallePaqueteSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  QList<clDetallePaquete> ObtenerDetallesPaquete(const soap::Credenciales& credenciales,
                                                 const QString& idDispositivo, int idPaquete) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsDetallePaquete.asmx"; a null transport gives a new HTTP transport.
wsDetallePaqueteSoap GetwsDetallePaqueteSoap(const QString& urlServiciosWeb,
                                             std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

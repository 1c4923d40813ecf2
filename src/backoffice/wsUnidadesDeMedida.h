/*
 * Declares a unit of measure and the proxy that lists the units of one company. The company id is
 * an argument of the query and not part of the proxy, so one proxy can serve several companies;
 * each row has an IdEmpresa of its own.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// A unit of measure.
struct clUnidadMedida {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdUnidadMedida = 0;
  int IdEmpresa = 0;
  QString ClaveUnidad;
  bool ClaveUnidad_Specified = false;
  QString ClaveSAT;
  bool ClaveSAT_Specified = false;
  QString Descripcion;
  bool Descripcion_Specified = false;
  bool UsaBascula = false;
  // Held as soap::Decimal, while NumeroDecimales is a plain int; neither is applied to the other
  // here, so rounding is left to the code that uses the row.
  soap::Decimal FactorConversion;
  int NumeroDecimales = 0;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClUnidadMedida = QList<clUnidadMedida>;

// Units of measure.
class wsUnidadesDeMedidaSoap {
 public:
  explicit wsUnidadesDeMedidaSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  QList<clUnidadMedida> ObtenerUnidadesDeMedidaPorEmpresa(const soap::Credenciales& credenciales,
                                                          const QString& idDispositivo, int idEmpresa) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsUnidadesDeMedida.asmx"; a null transport gives a new HTTP transport.
wsUnidadesDeMedidaSoap GetwsUnidadesDeMedidaSoap(const QString& urlServiciosWeb,
                                                 std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

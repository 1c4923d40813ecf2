#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// The factor between two units of measure.
struct clConversionUnidadMedida {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdConversionUnidadMedida = 0;
  int IdEmpresa = 0;
  int IdUnidadMedida1 = 0;
  int IdUnidadMedida2 = 0;
  soap::Decimal FactorConversion;
  int IdConversionTORVANE = 0;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClConversionUnidadMedida = QList<clConversionUnidadMedida>;

// Conversions between units of measure.
class wsConversionesUnidadesMedidaSoap {
 public:
  explicit wsConversionesUnidadesMedidaSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  QList<clConversionUnidadMedida> ObtenerConversionesUnidadesDeMedidaPorEmpresa(
      const soap::Credenciales& credenciales, const QString& idDispositivo, int idEmpresa) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsConversionesUnidadesMedida.asmx"; a null transport gives a new HTTP
// transport.
wsConversionesUnidadesMedidaSoap GetwsConversionesUnidadesMedidaSoap(
    const QString& urlServiciosWeb, std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

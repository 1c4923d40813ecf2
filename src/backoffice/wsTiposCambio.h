#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <span>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// Origin of an exchange rate, written on the wire by its value's name.
enum class EOrigenTipoCambio { POS, DOF, BANXICO, GOOGLE };
std::span<const char* const> NombresEnumeracion(EOrigenTipoCambio);

// An exchange rate; on the wire it comes as EWTipoCambio.
struct ETipoCambio {
  int IdTipoCambio = 0;
  soap::Decimal Valor;
  QDateTime FechaAplica;
  QString ClaveMoneda;
  bool ClaveMoneda_Specified = false;
  QString Descripcion;
  bool Descripcion_Specified = false;
  int IdEmpresa = 0;
  QString NombreEmpresa;
  bool NombreEmpresa_Specified = false;
  int IdUsuarioAlta = 0;
  QDateTime FechaHoraAlta;
  int IdUsuarioCambio = 0;
  QDateTime FechaHoraCambio;
  EOrigenTipoCambio Origen = EOrigenTipoCambio::POS;
};

// An exchange rate with the status part after its fields.
struct EWTipoCambio : ETipoCambio {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfEWTipoCambio = QList<EWTipoCambio>;

class wsTiposCambioSoap {
 public:
  explicit wsTiposCambioSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  QList<EWTipoCambio> ObtenerTiposCambio(const soap::Credenciales& credenciales, const QString& idDispositivo,
                                         const QDateTime& FechaInicial, const QDateTime& FechaFinal) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsTiposCambio.asmx"; a null transport gives a new HTTP transport.
wsTiposCambioSoap GetwsTiposCambioSoap(const QString& urlServiciosWeb,
                                       std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

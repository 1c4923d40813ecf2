#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// A city with its state, country and the tax-authority key of the state.
struct clCiudad {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdCiudad = 0;
  int IdEstado = 0;
  QString Nombre;
  bool Nombre_Specified = false;
  QString NombreEstado;
  bool NombreEstado_Specified = false;
  int IdPais = 0;
  QString NombrePais;
  bool NombrePais_Specified = false;
  QString ClaveSATEstado;
  bool ClaveSATEstado_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClCiudad = QList<clCiudad>;

// Cities.
class wsCiudadesSoap {
 public:
  explicit wsCiudadesSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  QList<clCiudad> ObtenerCiudadesPorEstado(const soap::Credenciales& credenciales,
                                           const QString& idDispositivo, int IdEstado) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsCiudades.asmx"; a null transport gives a new HTTP transport.
wsCiudadesSoap GetwsCiudadesSoap(const QString& urlServiciosWeb,
                                 std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

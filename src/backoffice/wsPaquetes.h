#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// A package: code, customer, company, description and whether it applies to all customers.
struct clPaquetes {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdPaquete = 0;
  QString Codigo;
  bool Codigo_Specified = false;
  int IdCliente = 0;
  int IdEmpresa = 0;
  QString Descripcion;
  bool Descripcion_Specified = false;
  bool AplicaTodosClientes = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClPaquetes = QList<clPaquetes>;

// Product packages.
class wsPaquetesSoap {
 public:
  explicit wsPaquetesSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  QList<clPaquetes> ObtenerPaquetesPorEmpresa(const soap::Credenciales& credenciales,
                                              const QString& idDispositivo, int idEmpresa) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsPaquetes.asmx"; a null transport gives a new HTTP transport.
wsPaquetesSoap GetwsPaquetesSoap(const QString& urlServiciosWeb,
                                 std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

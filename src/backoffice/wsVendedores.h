/*
 * Declares the seller record and the client that asks the back office for a list of them.
 * GetwsVendedoresSoap builds the client from a base address and a transport; ObtenerVendedores
 * then takes the credentials and device id with each call, so the client itself keeps only its
 * ClienteSoap.
 */
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// A seller.
struct clVendedor {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  // Each text field has a `_Specified` flag, false by default, which can tell an empty text from
  // one never set. The numbers have none and stay 0.
  bool MensajeRespuesta_Specified = false;
  int IdVendedor = 0;
  QString Usuario;
  bool Usuario_Specified = false;
  int IdEmpresa = 0;
  QString NombreEmpresa;
  bool NombreEmpresa_Specified = false;
  QString NombreUsuario;
  bool NombreUsuario_Specified = false;
  QString Zona;
  bool Zona_Specified = false;
  QString Rol;
  bool Rol_Specified = false;
  int IdUsuario = 0;
  int IdZona = 0;
  bool AsociarProductos = false;
  int IdAlmacen = 0;
  QString Almacen;
  bool Almacen_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClVendedor = QList<clVendedor>;

class wsVendedoresSoap {
 public:
  explicit wsVendedoresSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  QList<clVendedor> ObtenerVendedores(const soap::Credenciales& credenciales,
                                      const QString& idDispositivo) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsVendedores.asmx"; a null transport gives a new HTTP transport.
wsVendedoresSoap GetwsVendedoresSoap(const QString& urlServiciosWeb,
                                     std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

/*
 * Declares the customer category record and its proxy, which holds one SOAP client and returns the
 * categories as a plain list.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// A customer category.
struct clCategoriaCliente {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  // Tells whether the text beside it was given; a default-built record starts with the flag false
  // and the string null.
  bool MensajeRespuesta_Specified = false;
  int IdCategoriaCliente = 0;
  QString CategoriaCliente;
  bool CategoriaCliente_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClCategoriaCliente = QList<clCategoriaCliente>;

// Customer categories.
class wsCategoriasClientesSoap {
 public:
  // Takes the client by value and moves it in, so a temporary, such as the one the factory passes,
  // is not copied.
  explicit wsCategoriasClientesSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  QList<clCategoriaCliente> ObtenerCategoriasCliente(const soap::Credenciales& credenciales,
                                                     const QString& idDispositivo) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsCategoriasClientes.asmx"; a null transport gives a new HTTP
// transport.
wsCategoriasClientesSoap GetwsCategoriasClientesSoap(const QString& urlServiciosWeb,
                                                     std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

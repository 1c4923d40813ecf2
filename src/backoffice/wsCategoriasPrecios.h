#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// A price category with its discount percentage.
struct clCategoriaPrecio {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdCategoriaPrecio = 0;
  QString CategoriaPrecio;
  bool CategoriaPrecio_Specified = false;
  soap::Decimal PorcDescuento;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClCategoriaPrecio = QList<clCategoriaPrecio>;

// Price categories.
class wsCategoriasPreciosSoap {
 public:
  explicit wsCategoriasPreciosSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  QList<clCategoriaPrecio> ObtenerCategoriasPrecios(const soap::Credenciales& credenciales,
                                                    const QString& idDispositivo) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsCategoriasPrecios.asmx"; a null transport gives a new HTTP transport.
wsCategoriasPreciosSoap GetwsCategoriasPreciosSoap(const QString& urlServiciosWeb,
                                                   std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

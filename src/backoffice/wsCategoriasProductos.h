/*
 * Declares the product category record and its proxy, which holds one SOAP client and returns the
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

// A product category.
struct clCategoriaProducto {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdCategoria = 0;
  QString Categoria;
  // False until the text is given, so an absent Categoria can be told from one that is present but
  // empty.
  bool Categoria_Specified = false;
  QString Descripcion;
  bool Descripcion_Specified = false;
  // Only the number of the category type comes with the row; there is no text for it.
  int IdTipoCategoriaProducto = 0;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClCategoriaProducto = QList<clCategoriaProducto>;

// Product categories.
class wsCategoriasProductosSoap {
 public:
  explicit wsCategoriasProductosSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  QList<clCategoriaProducto> ObtenerCategoriasProducto(const soap::Credenciales& credenciales,
                                                       const QString& idDispositivo) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsCategoriasProductos.asmx"; a null transport gives a new HTTP
// transport.
wsCategoriasProductosSoap GetwsCategoriasProductosSoap(const QString& urlServiciosWeb,
                                                       std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

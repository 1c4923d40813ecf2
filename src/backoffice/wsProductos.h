#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// The stock of a product in a warehouse.
struct clExistencia {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdAlmacen = 0;
  QString Almacen;
  bool Almacen_Specified = false;
  int IdProducto = 0;
  QString Descripcion;
  bool Descripcion_Specified = false;
  int IdCategoria = 0;
  QString NumeroProducto;
  bool NumeroProducto_Specified = false;
  QString Producto;
  bool Producto_Specified = false;
  QString Categoria;
  bool Categoria_Specified = false;
  soap::Decimal Existencia;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClExistencia = QList<clExistencia>;

// The price of a product for a customer.
struct clPrecioProductoCliente {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  soap::Decimal Precio;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClPrecioProductoCliente = QList<clPrecioProductoCliente>;

// Stock and customer price of a product.
class wsProductosSoap {
 public:
  explicit wsProductosSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  // valorRespuesta carries the available stock as a decimal number.
  std::optional<respuesta> ObtenerExistencia(const soap::Credenciales& credenciales,
                                             const QString& idDispositivo, int IdProducto,
                                             int IdAlmacen) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsProductos.asmx"; a null transport gives a new HTTP transport.
wsProductosSoap GetwsProductosSoap(const QString& urlServiciosWeb,
                                   std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

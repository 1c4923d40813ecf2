/*
 * Declares the row that says what a promotion applies to and the proxy that fetches such rows for
 * one company. A caller gets a proxy from the factory, then runs the query with credentials, a
 * device id and a company id. The proxy holds a SOAP client and no credentials, so these are
 * passed anew with each call.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// One target of a promotion.
struct clPromocionesAplica {
  // Status travels inside the row rather than beside the list. The default is 0, so a 0 alone does
  // not prove that the row was filled.
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  // Starts false, so text that was never set can be told from text set to an empty string; the
  // other _Specified flags belong to the member above them in the same way.
  bool MensajeRespuesta_Specified = false;
  int IdPromocionAplica = 0;
  int IdPromocion = 0;
  int IdProducto = 0;
  int IdCategoria = 0;
  int IdCliente = 0;
  int IdCategoriaCliente = 0;
  int IdUsuarioAlta = 0;
  // Invalid until filled, as a default QDateTime is null; check isValid() before formatting or
  // comparing it.
  QDateTime FechaHoraAlta;
  int IdUsuarioCambio = 0;
  QDateTime FechaHoraCambio;
  int IdTipoPromocionAplica = 0;
  int IdTipoPromocion = 0;
  QString NombrePromocion;
  bool NombrePromocion_Specified = false;
  QString TipoPromocion;
  bool TipoPromocion_Specified = false;
  QString EstatusPromocion;
  bool EstatusPromocion_Specified = false;
  QString PeriodoPromocion;
  bool PeriodoPromocion_Specified = false;
  QString TipoDescuento;
  bool TipoDescuento_Specified = false;
  soap::Decimal Cantidad1;
  QString NumeroProducto;
  bool NumeroProducto_Specified = false;
  QString Producto;
  bool Producto_Specified = false;
  QString Categoria;
  bool Categoria_Specified = false;
  QString DescripcionCategoria;
  bool DescripcionCategoria_Specified = false;
  QString NumeroCliente;
  bool NumeroCliente_Specified = false;
  QString RazonSocialCliente;
  bool RazonSocialCliente_Specified = false;
  QString RFCCliente;
  bool RFCCliente_Specified = false;
  QString CategoriaCliente;
  bool CategoriaCliente_Specified = false;
  QString UsuarioAlta;
  bool UsuarioAlta_Specified = false;
  QString UsuarioCambio;
  bool UsuarioCambio_Specified = false;
  bool Baja = false;
  int IdCategoriaPrecio = 0;
  QString CategoriaPrecio;
  bool CategoriaPrecio_Specified = false;
  soap::Decimal PorcDescuento;
  QString TipoPromocionAplica;
  bool TipoPromocionAplica_Specified = false;
  // Static, so the layout can be asked for from the type alone, without a row at hand.
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClPromocionesAplica = QList<clPromocionesAplica>;

// What each promotion applies to.
class wsPromocionesAplicaSoap {
 public:
  // The client comes by value and is moved into the member; explicit keeps a bare ClienteSoap from
  // turning silently into this proxy.
  explicit wsPromocionesAplicaSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  QList<clPromocionesAplica> ObtenerPromocionesAplicaPorEmpresa(const soap::Credenciales& credenciales,
                                                                const QString& idDispositivo,
                                                                int idEmpresa) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsPromocionesAplica.asmx"; a null transport gives a new HTTP transport.
wsPromocionesAplicaSoap GetwsPromocionesAplicaSoap(const QString& urlServiciosWeb,
                                                   std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/EControlExistencia.h"
#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// One characteristic: type, key, description and company.
struct clCaracteristicas {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdCaracteristica = 0;
  int IdTipoCaracteristica = 0;
  QString ClaveCaracteristica;
  bool ClaveCaracteristica_Specified = false;
  QString DescripcionCaracteristica;
  bool DescripcionCaracteristica_Specified = false;
  int IdUsuarioAlta = 0;
  QDateTime FechaHoraAlta;
  int IdUsuarioCambio = 0;
  QDateTime FechaHoraCambio;
  bool Baja = false;
  bool EnviadoATORVANE = false;
  int IdCaracteristicaTORVANE = 0;
  int IdUsuarioEnviaTORVANE = 0;
  QDateTime FechaHoraEnviadoATORVANE;
  QString TipoCaracteristica;
  bool TipoCaracteristica_Specified = false;
  int IdEmpresa = 0;
  QString NombreEmpresa;
  bool NombreEmpresa_Specified = false;
  QString RazonSocialEmpresa;
  bool RazonSocialEmpresa_Specified = false;
  QString RfcEmpresa;
  bool RfcEmpresa_Specified = false;
  QString UsuarioAlta;
  bool UsuarioAlta_Specified = false;
  QString UsuarioCambio;
  bool UsuarioCambio_Specified = false;
  QString UsuarioEnviaTORVANE;
  bool UsuarioEnviaTORVANE_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClCaracteristicas = QList<clCaracteristicas>;

// A product with up to three characteristics (the back office spells them `Cararteristica`), its
// unit price and number, and its stock-control mode.
struct clProductoCaracteristica {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdProductoCaracteristica = 0;
  int IdProducto = 0;
  QString CodigoProducto;
  bool CodigoProducto_Specified = false;
  QString NumeroProducto;
  bool NumeroProducto_Specified = false;
  EControlExistencia ControlExistencia;
  QString DescripcionProducto;
  bool DescripcionProducto_Specified = false;
  clCaracteristicas Cararteristica1;
  bool Cararteristica1_Specified = false;
  clCaracteristicas Cararteristica2;
  bool Cararteristica2_Specified = false;
  clCaracteristicas Cararteristica3;
  bool Cararteristica3_Specified = false;
  soap::Decimal PrecioUnitarioCaracteristica;
  QString NumeroProductoCaracteristica;
  bool NumeroProductoCaracteristica_Specified = false;
  bool EnviadoATORVANE = false;
  std::optional<int> IdProductoCaracteristicaCapaTORVANE;  // nillable
  int IdUsuarioEnviaTORVANE = 0;
  QDateTime FechaHoraEnviadoATORVANE;
  int IdUsuarioAlta = 0;
  QDateTime FechaHoraAlta;
  int IdUsuarioCambio = 0;
  QDateTime FechaHoraCambio;
  QString UsuarioAlta;
  bool UsuarioAlta_Specified = false;
  QString UsuarioCambio;
  bool UsuarioCambio_Specified = false;
  QString UsuarioEnviaTORVANE;
  bool UsuarioEnviaTORVANE_Specified = false;
  bool Baja = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClProductoCaracteristica = QList<clProductoCaracteristica>;

// The stock of one product characteristic in one warehouse; no status part.
struct EExistenciasProductoCaracteristica {
  int IdAlmacen = 0;
  QString CodigoAlmacen;
  bool CodigoAlmacen_Specified = false;
  QString Almacen;
  bool Almacen_Specified = false;
  int IdProducto = 0;
  int IdProductoCaracteristica = 0;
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
using ArrayOfEExistenciasProductoCaracteristica = QList<EExistenciasProductoCaracteristica>;

// The characteristic stock answer: a number, a text and the stock rows.
struct ValueTupleOfInt32StringListOfEExistenciasProductoCaracteristica {
  int Item1 = 0;
  QString Item2;
  bool Item2_Specified = false;
  QList<EExistenciasProductoCaracteristica> Item3;
  bool Item3_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};

// Product characteristics and their stock.
class wsProductosCaracteristicasSoap {
 public:
  explicit wsProductosCaracteristicasSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  QList<clProductoCaracteristica> ObtenerCaracteristicasProductosPorEmpresa(
      const soap::Credenciales& credenciales, const QString& idDispositivo, int idEmpresa) const;
  // The same answer in batches while it arrives.
  void ObtenerCaracteristicasProductosPorEmpresa(
      const soap::Credenciales& credenciales, const QString& idDispositivo, int idEmpresa,
      const soap::RecibirLote<clProductoCaracteristica>& recibir) const;
  // No status element: every item of Item3 is a row. An empty Item3 alone is not "no stock": Item1 and
  // Item2 say whether the back office answered at all.
  ValueTupleOfInt32StringListOfEExistenciasProductoCaracteristica ObtenerExistenciasPorEmpresa(
      const soap::Credenciales& credenciales, const QString& idDispositivo, int idEmpresa) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsProductosCaracteristicas.asmx"; a null transport gives a new HTTP
// transport.
wsProductosCaracteristicasSoap GetwsProductosCaracteristicasSoap(
    const QString& urlServiciosWeb, std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/EControlExistencia.h"
#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// A layer of a product (series, batch, customs document and dates) with its stock-control mode.
struct clProductoCapa {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdProductoCapa = 0;
  int IdProducto = 0;
  QString CodigoProducto;
  bool CodigoProducto_Specified = false;
  QString NumeroProducto;
  bool NumeroProducto_Specified = false;
  EControlExistencia ControlExistencia;
  QString DescripcionProducto;
  bool DescripcionProducto_Specified = false;
  QString NumeroSerie;
  bool NumeroSerie_Specified = false;
  QString NumeroLote;
  bool NumeroLote_Specified = false;
  QString NumeroPedimento;
  bool NumeroPedimento_Specified = false;
  QDateTime FechaHoraPedimento;
  QDateTime FechaHoraFabricacion;
  QDateTime FechaHoraCaducidad;
  int NumeroAduana = 0;
  QString Aduana;
  bool Aduana_Specified = false;
  QString ClaveSAT;
  bool ClaveSAT_Specified = false;
  bool EnviadoATORVANE = false;
  std::optional<int> IdCapaTORVANE;  // nillable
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
  int IdEmpresa = 0;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClProductoCapa = QList<clProductoCapa>;

// The stock of one product layer in one warehouse; no status part.
struct EExistenciasProductoCapa {
  int IdAlmacen = 0;
  QString CodigoAlmacen;
  bool CodigoAlmacen_Specified = false;
  QString Almacen;
  bool Almacen_Specified = false;
  int IdProducto = 0;
  int IdProductoCapa = 0;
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
using ArrayOfEExistenciasProductoCapa = QList<EExistenciasProductoCapa>;

// The layer stock answer: a number, a text and the stock rows.
struct ValueTupleOfInt32StringListOfEExistenciasProductoCapa {
  int Item1 = 0;
  QString Item2;
  bool Item2_Specified = false;
  QList<EExistenciasProductoCapa> Item3;
  bool Item3_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};

// Product layers and their stock.
class wsProductosCapasSoap {
 public:
  explicit wsProductosCapasSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  QList<clProductoCapa> ObtenerCapasProductosPorEmpresa(const soap::Credenciales& credenciales,
                                                        const QString& idDispositivo, int idEmpresa) const;
  // The same answer in batches while it arrives.
  void ObtenerCapasProductosPorEmpresa(const soap::Credenciales& credenciales, const QString& idDispositivo,
                                       int idEmpresa, const soap::RecibirLote<clProductoCapa>& recibir) const;
  // No status element: every item of Item3 is a row. An empty Item3 alone is not "no stock": Item1 and
  // Item2 say whether the back office answered at all.
  ValueTupleOfInt32StringListOfEExistenciasProductoCapa ObtenerExistenciasPorEmpresa(
      const soap::Credenciales& credenciales, const QString& idDispositivo, int idEmpresa) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsProductosCapas.asmx"; a null transport gives a new HTTP transport.
wsProductosCapasSoap GetwsProductosCapasSoap(const QString& urlServiciosWeb,
                                             std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

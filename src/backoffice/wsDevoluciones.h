/*
 * Declares the client side of a SOAP service for return headers: the record read back, the bundle
 * of values for creating a return, and the proxy that makes the calls. A caller gets a proxy from
 * GetwsDevolucionesSoap and passes credentials and a device id to each method. Methods that change
 * a return answer with an optional respuesta, while the queries answer with a list of
 * clDevoluciones. The proxy's one member is its SOAP client and its methods are const, so it keeps
 * no return data from one call to the next.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// A return header.
struct clDevoluciones {
  // The reply status travels inside the data record, because the queries return a bare list with
  // no separate place for it.
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  // Starts false beside a null QString, so a text that was not supplied can be told from one
  // supplied empty. The int fields have no such flag, so a 0 in them may be just the default.
  bool MensajeRespuesta_Specified = false;
  int IdDevolucion = 0;
  int IdAlmacen = 0;
  QString NombreAlmacen;
  bool NombreAlmacen_Specified = false;
  int IdCliente = 0;
  QString RazonSocialCliente;
  bool RazonSocialCliente_Specified = false;
  int IdVendedor = 0;
  QString NombreVendedor;
  bool NombreVendedor_Specified = false;
  QString UsuarioVendedor;
  bool UsuarioVendedor_Specified = false;
  int IdEstatusDevolucion = 0;
  QString EstatusDevolucion;
  bool EstatusDevolucion_Specified = false;
  soap::Decimal SubTotal;
  soap::Decimal ImporteTotal;
  soap::Decimal ImporteImpuestos;
  soap::Decimal ImporteImpuestoEspeciales;
  soap::Decimal CantidadProductos;
  soap::Decimal PorcDescuento;
  soap::Decimal ImporteDescuento;
  QString Referencia;
  bool Referencia_Specified = false;
  bool EnUso = false;
  int IdUsuarioEnUso = 0;
  QString UsuarioEnUso;
  bool UsuarioEnUso_Specified = false;
  int IdDocumentoTORVANE = 0;
  bool EnviadoATORVANE = false;
  // A default QDateTime is null, so test isValid() before formatting or comparing it.
  QDateTime FechaHoraEnviadoTORVANE;
  int IdUsuarioEnviaTORVANE = 0;
  QString UsuarioEnviaTORVANE;
  bool UsuarioEnviaTORVANE_Specified = false;
  QString Observaciones;
  bool Observaciones_Specified = false;
  QString ClaveMonedaExtranjera;
  bool ClaveMonedaExtranjera_Specified = false;
  soap::Decimal ValorTipoCambio;
  QDateTime FechaHoraAlta;
  int IdUsuarioCambio = 0;
  QString UsuarioCambio;
  bool UsuarioCambio_Specified = false;
  QDateTime FechaHoraCambio;
  int IdRazonDevolucion = 0;
  QString ClaveRazonDevolucion;
  bool ClaveRazonDevolucion_Specified = false;
  QString DescripcionRazonDevolucion;
  bool DescripcionRazonDevolucion_Specified = false;
  QString Serie;
  bool Serie_Specified = false;
  int Folio = 0;
  int IdCaja = 0;
  bool CorteCaja = false;
  // Static, so the field table can be had without an instance, before a record has been read.
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClDevoluciones = QList<clDevoluciones>;

// Parameters of AgregarDevolucionRetornaIdIntegrada but idDispositivo, in their order.
struct DatosAgregarDevolucionRetornaIdIntegrada {
  // The order differs from clDevoluciones: PorcDescuento and ImporteDescuento follow
  // IdUsuarioEnviaTORVANE here but precede Referencia there. Copy between the two by member name,
  // not by position.
  int IdAlmacen = 0;
  int IdCliente = 0;
  int IdVendedor = 0;
  int IdEstatusDevolucion = 0;
  // Unset and zero are different inputs: an empty optional carries no amount, while one holding 0
  // carries an amount of zero.
  std::optional<soap::Decimal> SubTotal;                   // nillable
  std::optional<soap::Decimal> ImporteTotal;               // nillable
  std::optional<soap::Decimal> ImporteImpuestos;           // nillable
  std::optional<soap::Decimal> ImporteImpuestoEspeciales;  // nillable
  std::optional<soap::Decimal> CantidadProductos;          // nillable
  QString Referencia;
  bool EnUso = false;
  int IdUsuarioEnUso = 0;
  int IdDocumentoTORVANE = 0;
  bool EnviadoATORVANE = false;
  std::optional<QDateTime> FechaHoraEnviadoTORVANE;  // nillable
  // Copying this from clDevoluciones, where it is a plain int, turns a default 0 into a supplied
  // id. Leave the optional empty when there is no user to send.
  std::optional<int> IdUsuarioEnviaTORVANE;          // nillable
  soap::Decimal PorcDescuento;
  soap::Decimal ImporteDescuento;
  QString Observaciones;
  QString ClaveMonedaExtranjera;
  soap::Decimal ValorTipoCambio;
  std::optional<int> IdRazonDevolucion;  // nillable
  QString Serie;
  int Folio = 0;
  int IdCaja = 0;
  bool CorteCaja = false;
};

// Return headers: create, status, cash-cut mark, cancel, queries.
class wsDevolucionesSoap {
 public:
  explicit wsDevolucionesSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  // Credentials go as licencia, clave, usuario.
  // valorRespuesta carries the new return's id.
  std::optional<respuesta> AgregarDevolucionRetornaIdIntegrada(
      const soap::Credenciales& credenciales, const QString& idDispositivo,
      const DatosAgregarDevolucionRetornaIdIntegrada& datos) const;
  // Credentials go as licencia, clave, usuario.
  std::optional<respuesta> ActualizarEstatusDevolucion(const soap::Credenciales& credenciales,
                                                       const QString& idDispositivo, int IdDevolucion,
                                                       int IdEstatusDevolucion) const;
  // Credentials go as licencia, clave, usuario.
  std::optional<respuesta> ActualizarCorteCajaDevolucion(const soap::Credenciales& credenciales,
                                                         const QString& idDispositivo, int IdDevolucion,
                                                         bool CorteCaja) const;
  // Takes no target status, unlike ActualizarEstatusDevolucion. Test the optional before reading
  // the respuesta.
  std::optional<respuesta> CancelarDevolucion(const soap::Credenciales& credenciales,
                                              const QString& idDispositivo, int IdDevolucion) const;
  // Returns a list even though one id is asked for, so check that it is not empty before taking
  // the first element.
  QList<clDevoluciones> ObtenerDevolucion(const soap::Credenciales& credenciales,
                                          const QString& idDispositivo, int idDevolucion) const;
  // The status comes before the warehouse here. Both are int, so swapped arguments still compile:
  // a final 3, 7 means status 3 in warehouse 7.
  QList<clDevoluciones> ObtenerDevolucionesPorFechasPorIdAlmacen(
      const soap::Credenciales& credenciales, const QString& idDispositivo, const QDateTime& FechaInicial,
      const QDateTime& FechaFinal, int IdEstatusDevolucion, int IdAlmacen) const;
  // The warehouse comes first and the status last, the reverse of the query above, so arguments
  // can't be carried over from it by position.
  QList<clDevoluciones> ObtenerDevolucionesPorFechasPorAlmacenPorVendedorSinCorteCaja(
      const soap::Credenciales& credenciales, const QString& idDispositivo, const QDateTime& FechaInicial,
      const QDateTime& FechaFinal, int IdAlmacen, int IdVendedor, int IdEstatusDevolucion) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsDevoluciones.asmx"; a null transport gives a new HTTP transport.
wsDevolucionesSoap GetwsDevolucionesSoap(const QString& urlServiciosWeb,
                                         std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

/*
 * Declares the customer records and the proxy that reads and changes them. Data comes in as
 * clCliente, where each text has a _Specified flag, and goes out as DatosCliente, which has none
 * because all its fields are sent except, when adding, the id. The two structs differ in names and
 * in some types, so a caller that edits a customer has to copy field by field. The proxy keeps
 * nothing between calls except its SOAP client.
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

// A customer.
struct clCliente {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  // A null or empty string alone does not tell whether the text was absent; this flag does. It
  // starts false, like the other _Specified flags.
  bool MensajeRespuesta_Specified = false;
  // id and IdCliente are separate elements with separate values. The calls that take a customer's
  // id send it under the name IdCliente.
  int id = 0;
  QString nombre;
  bool nombre_Specified = false;
  // A decimal, while PrecioProducto_ further down is an int; the element names of the two differ
  // only in the case of the first letter.
  soap::Decimal precioProducto;
  int IdCliente = 0;
  QString NumeroCliente;
  bool NumeroCliente_Specified = false;
  int IdZona = 0;
  QString RazonSocial;
  bool RazonSocial_Specified = false;
  QString RFC;
  bool RFC_Specified = false;
  int IdEstatusCliente = 0;
  QString NombreZona;
  bool NombreZona_Specified = false;
  QString EstatusCliente;
  bool EstatusCliente_Specified = false;
  int IdCiudad = 0;
  QString NombreCiudad;
  bool NombreCiudad_Specified = false;
  QString Calle;
  bool Calle_Specified = false;
  QString NoExt;
  bool NoExt_Specified = false;
  QString NoInt;
  bool NoInt_Specified = false;
  QString Colonia;
  bool Colonia_Specified = false;
  QString Municipio;
  bool Municipio_Specified = false;
  QString CP;
  bool CP_Specified = false;
  QString Telefono1;
  bool Telefono1_Specified = false;
  QString Telefono2;
  bool Telefono2_Specified = false;
  QString Telefono3;
  bool Telefono3_Specified = false;
  QString NombreContacto;
  bool NombreContacto_Specified = false;
  QString CorreoContacto;
  bool CorreoContacto_Specified = false;
  int IdCategoriaCliente = 0;
  int IdCategoriaPrecio = 0;
  QString ReferenciaGeografica;
  bool ReferenciaGeografica_Specified = false;
  QString CategoriaPrecio;
  bool CategoriaPrecio_Specified = false;
  QString CategoriaCliente;
  bool CategoriaCliente_Specified = false;
  QString NombreEstado;
  bool NombreEstado_Specified = false;
  QString NombrePais;
  bool NombrePais_Specified = false;
  QString AliasCliente;
  bool AliasCliente_Specified = false;
  QString ReferenciaDomicilio;
  bool ReferenciaDomicilio_Specified = false;
  QString MetodoPago;
  bool MetodoPago_Specified = false;
  QString ReferenciaPago;
  bool ReferenciaPago_Specified = false;
  // Read from the element PrecioProducto, without the underscore. Renaming the member means
  // changing its SOAP_CAMPO_COMO entry too, but not the quoted name in it.
  int PrecioProducto_ = 0;
  int FrecuenciaVisita = 0;
  // A float keeps about 7 significant digits: near longitude 100 its steps are about 0.000008
  // degrees, under a metre. There is no _Specified flag, so Lon 0 and Lat 0 may be just the
  // defaults and not a position.
  float Lon = 0;
  float Lat = 0;
  int IdClienteTORVANEi = 0;
  bool ClienteAgrupadoTORVANEi = false;
  QString CodigoClienteTORVANEi;
  bool CodigoClienteTORVANEi_Specified = false;
  QString RazonSocialTORVANEi;
  bool RazonSocialTORVANEi_Specified = false;
  QString RFCTORVANEi;
  bool RFCTORVANEi_Specified = false;
  QString ClaveFormaPago;
  bool ClaveFormaPago_Specified = false;
  QString DescripcionFormaPago;
  bool DescripcionFormaPago_Specified = false;
  QString ClaveMetodoPago;
  bool ClaveMetodoPago_Specified = false;
  QString DescripcionMetodoPago;
  bool DescripcionMetodoPago_Specified = false;
  QString ClaveUsoCFDI;
  bool ClaveUsoCFDI_Specified = false;
  QString DescripcionUsoCFDI;
  bool DescripcionUsoCFDI_Specified = false;
  int IdEmpresa = 0;
  int IdMoneda = 0;
  bool DesglosarImpuestos = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClCliente = QList<clCliente>;

// A customer status.
struct clEstatusCliente {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdEstatusCliente = 0;
  QString EstatusCliente;
  bool EstatusCliente_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClEstatusCliente = QList<clEstatusCliente>;

// The credit days of a customer.
struct clDiasCreditoCliente {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int DiasCredito = 0;
  // Separate from MensajeRespuesta, which belongs with IdRespuesta; each has its own flag, so one
  // can be present without the other.
  QString Mensaje;
  bool Mensaje_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClDiasCreditoCliente = QList<clDiasCreditoCliente>;

// A customer as AgregarClienteRetornaIdCliente and ModificarCliente send it, but idDispositivo.
struct DatosCliente {
  // Used by ModificarCliente only, which sends it even when it is 0.
  int IdCliente = 0;
  // From here on the member names match the parameter names in ParametrosCliente. A new member is
  // not sent until it is also added there.
  QString numeroCliente;
  int idZona = 0;
  QString razonSocial;
  QString rfc;
  // Sent as estatus, whereas ModificarEstatusCliente names its parameter IdEstatusCliente.
  int estatus = 0;
  int idCiudad = 0;
  QString calle;
  QString noExt;
  QString noInt;
  QString colonia;
  QString municipio;
  QString cp;
  QString telefono1;
  QString telefono2;
  QString telefono3;
  QString nombreContacto;
  QString correoContacto;
  int idCategoriaCliente = 0;
  int idCategoriaPrecio = 0;
  QString referenciaGeografica;
  QString aliasCliente;
  QString referenciaDomicilio;
  // An int like clCliente::PrecioProducto_, not a decimal like clCliente::precioProducto, although
  // it shares its spelling with the latter.
  int precioProducto = 0;
  int frecuenciaVisita = 0;
  int idClienteTORVANEi = 0;
};

// Proxy for the customer operations. Its methods are const and share one SOAP client; those that
// return an optional may come back empty, so test the result before reading it.
class wsClientesSoap {
 public:
  explicit wsClientesSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  // valorRespuesta carries the new customer's id; datos.IdCliente is not sent.
  std::optional<respuesta> AgregarClienteRetornaIdCliente(const soap::Credenciales& credenciales,
                                                          const QString& idDispositivo,
                                                          const DatosCliente& datos) const;
  // Replaces the customer's data as a whole from datos, so fill every field, IdCliente included,
  // and not just the changed ones.
  std::optional<respuesta> ModificarCliente(const soap::Credenciales& credenciales,
                                            const QString& idDispositivo, const DatosCliente& datos) const;
  // Holds the complete answer in memory before returning; for a large company the batch overload
  // lets the caller handle rows as they come.
  QList<clCliente> ObtenerClientesPorEmpresa(const soap::Credenciales& credenciales,
                                             const QString& idDispositivo, const QString& nombreCliente,
                                             int idEmpresa) const;
  // The same answer in batches while it arrives.
  void ObtenerClientesPorEmpresa(const soap::Credenciales& credenciales, const QString& idDispositivo,
                                 const QString& nombreCliente, int idEmpresa,
                                 const soap::RecibirLote<clCliente>& recibir) const;
  // Same as the search by company, with a modification date and time added to the request. It also
  // gathers every batch before it returns.
  QList<clCliente> ObtenerClientesPorFechaHoraModificacionPorEmpresa(const soap::Credenciales& credenciales,
                                                                     const QString& idDispositivo,
                                                                     const QString& nombreCliente,
                                                                     const QDateTime& FechaHoraModificacion,
                                                                     int idEmpresa) const;
  // The same answer in batches while it arrives.
  void ObtenerClientesPorFechaHoraModificacionPorEmpresa(const soap::Credenciales& credenciales,
                                                         const QString& idDispositivo,
                                                         const QString& nombreCliente,
                                                         const QDateTime& FechaHoraModificacion,
                                                         int idEmpresa,
                                                         const soap::RecibirLote<clCliente>& recibir) const;
  QList<clEstatusCliente> ObtenerEstatusClientes(const soap::Credenciales& credenciales,
                                                 const QString& idDispositivo) const;
  // valorRespuesta reads as a boolean.
  std::optional<respuesta> ExisteClientePorNumero(const soap::Credenciales& credenciales,
                                                  const QString& idDispositivo, const QString& Numero) const;
  // Changes the status without sending the rest of the customer. Mind the order of the two ints:
  // customer first, then status.
  std::optional<respuesta> ModificarEstatusCliente(const soap::Credenciales& credenciales,
                                                   const QString& idDispositivo, int IdCliente,
                                                   int IdEstatusCliente) const;
  // One record: its own IdRespuesta is the status.
  std::optional<clDiasCreditoCliente> ObtenerDiasDeCreditoClienteDesdeComercial(
      const soap::Credenciales& credenciales, const QString& idDispositivo, int IdCliente,
      const soap::Decimal& importe) const;

 private:
  // Set once by the constructor and used by every operation, so they all go to the same service
  // and transport.
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsClientes.asmx"; a null transport gives a new HTTP transport.
wsClientesSoap GetwsClientesSoap(const QString& urlServiciosWeb,
                                 std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

/*
 * Declares the company record, its extra settings and the proxy that queries both.
 * GetwsEmpresasSoap builds the proxy, and both queries take credentials, a device id and a company
 * id and return lists. Both records open with the reply status and expose a static field table,
 * which the SOAP layer uses to read them. The proxy offers no call that changes a company.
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

// A company.
struct clEmpresa {
  // Status and company data share one record, so a caller can look at these fields before relying
  // on the rest.
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  // Tells an absent text from an empty one, which the QString alone leaves to its null state.
  bool MensajeRespuesta_Specified = false;
  int IdEmpresa = 0;
  QString Nombre;
  bool Nombre_Specified = false;
  QString RazonSocial;
  bool RazonSocial_Specified = false;
  QString Rfc;
  bool Rfc_Specified = false;
  QString Calle;
  bool Calle_Specified = false;
  QString NoExt;
  bool NoExt_Specified = false;
  QString NoInt;
  bool NoInt_Specified = false;
  QString Colonia;
  bool Colonia_Specified = false;
  int IdCiudad = 0;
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
  int IdCategoriaEmpresa = 0;
  // Held as a soap::Decimal, like the amounts in the other records, rather than as a
  // floating-point member.
  soap::Decimal ImporteAnualFacturado;
  QString ReferenciaDomicilio;
  bool ReferenciaDomicilio_Specified = false;
  QString RegimenFiscal;
  bool RegimenFiscal_Specified = false;
  QString ClaveRegimenFiscal;
  bool ClaveRegimenFiscal_Specified = false;
  QString Ciudad;
  bool Ciudad_Specified = false;
  int IdEstado = 0;
  QString Estado;
  bool Estado_Specified = false;
  int IdPais = 0;
  QString Pais;
  bool Pais_Specified = false;
  int IdMoneda = 0;
  int NumeroDecimales = 0;
  bool FacturacionGlobal = false;
  // Defined by the SOAP_REGISTRO entry in the .cpp file. A member added to the struct but not to
  // that entry is left out of the table.
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClEmpresa = QList<clEmpresa>;

// A company's extra settings.
struct clEmpresaExtra {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdEmpresaExtra = 0;
  // The company these settings belong to, and the id to match against clEmpresa::IdEmpresa.
  int IdEmpresa = 0;
  // The ten currency ids are separate members, not an array, because each is registered under its
  // own name. Numbering starts at 1, so code that loops from 0 has to add one.
  int IdMonedaPrecioProducto1 = 0;
  int IdMonedaPrecioProducto2 = 0;
  int IdMonedaPrecioProducto3 = 0;
  int IdMonedaPrecioProducto4 = 0;
  int IdMonedaPrecioProducto5 = 0;
  int IdMonedaPrecioProducto6 = 0;
  int IdMonedaPrecioProducto7 = 0;
  int IdMonedaPrecioProducto8 = 0;
  int IdMonedaPrecioProducto9 = 0;
  int IdMonedaPrecioProducto10 = 0;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClEmpresaExtra = QList<clEmpresaExtra>;

// Read-only proxy for company data. It owns its SOAP client, and both methods are const.
class wsEmpresasSoap {
 public:
  // Takes the client by value and moves it in, and explicit stops a ClienteSoap from converting
  // silently into a proxy.
  explicit wsEmpresasSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  // The single id still gives a list, so handle an empty result before using the first element.
  QList<clEmpresa> ObtenerEmpresa(const soap::Credenciales& credenciales, const QString& idDispositivo,
                                  int idEmpresa) const;
  QList<clEmpresaExtra> ObtenerEmpresasExtra(const soap::Credenciales& credenciales,
                                             const QString& idDispositivo, int idEmpresa) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsEmpresas.asmx"; a null transport gives a new HTTP transport.
wsEmpresasSoap GetwsEmpresasSoap(const QString& urlServiciosWeb,
                                 std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

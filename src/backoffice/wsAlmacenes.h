/*
 * Declares the warehouse record and the proxy that fetches it; a caller gets the proxy from the
 * factory, asks it for the list and reads the text fields together with their _Specified flags.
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

// A warehouse.
struct clAlmacen {
  // Every row has its own IdRespuesta and MensajeRespuesta beside the warehouse data. The zero is
  // just the starting value of a default-built record.
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  // Starts false, as do the other _Specified flags. A new optional text needs the string, its flag
  // and a SOAP_OPCIONAL entry in the .cpp.
  bool MensajeRespuesta_Specified = false;
  int IdAlmacen = 0;
  QString NombreAlmacen;
  bool NombreAlmacen_Specified = false;
  int IdEmpresa = 0;
  int IdZona = 0;
  QString NombreEmpresa;
  bool NombreEmpresa_Specified = false;
  QString NombreZona;
  bool NombreZona_Specified = false;
  int IdCiudad = 0;
  int IdEstado = 0;
  int IdPais = 0;
  QString Ciudad;
  bool Ciudad_Specified = false;
  QString Estado;
  bool Estado_Specified = false;
  QString Pais;
  bool Pais_Specified = false;
  // The tax percentages are soap::Decimal and have no _Specified flag, unlike the texts.
  soap::Decimal PorcentajeImpuestos;
  soap::Decimal PorcentajeImpuestosEsp;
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
  QString ReferenciaDomicilio;
  bool ReferenciaDomicilio_Specified = false;
  QString Telefono1;
  bool Telefono1_Specified = false;
  int IdAlmacenQuemtra = 0;
  QString ClaveGerente;
  bool ClaveGerente_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClAlmacen = QList<clAlmacen>;

class wsAlmacenesSoap {
 public:
  // Being explicit, it stops a bare ClienteSoap from turning into this proxy unnoticed.
  explicit wsAlmacenesSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  QList<clAlmacen> ObtenerAlmacenes(const soap::Credenciales& credenciales,
                                    const QString& idDispositivo) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsAlmacenes.asmx"; a null transport gives a new HTTP transport.
wsAlmacenesSoap GetwsAlmacenesSoap(const QString& urlServiciosWeb,
                                   std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

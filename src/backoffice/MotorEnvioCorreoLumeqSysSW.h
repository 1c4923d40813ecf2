#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"

namespace zarvo::backoffice {

// The sending account of the mail service: the first row of the document
// that its answer carries. Texts as sent; UsaSSL is a Boolean as text.
// ClaveEmail is the account's password: never log or show it.
struct DatosEnvioCorreos {
  QString ServidorSMTP;
  QString PuertoServidorSMTP;
  QString Email;
  QString ClaveEmail;
  QString UsaSSL;
};

// The mail service. It takes none of the login values.
class Service1Soap {
 public:
  explicit Service1Soap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  // The sending-account settings of the account NickName (the terminal sends
  // the account key, and IdSistema 3). Nullopt when the answer holds no row.
  std::optional<DatosEnvioCorreos> ObtenerConfiguracionCuentaEnvioParaEscritorio(const QString& NickName,
                                                                                 int IdSistema) const;

 private:
  soap::ClienteSoap cliente_;
};

// Reads the first row of the schema-less document inside a result element:
// the first element that holds any of the account's field elements, in any
// namespace and at any depth. Its absent fields stay empty. Reads the
// current element through its end.
std::optional<DatosEnvioCorreos> LeerDatosEnvioCorreos(soap::Lector& lector);

// A proxy bound to urlServicioCorreo + "MotorEnvioCorreoLumeqSysSW.asmx". The
// callers pass the transport that the main window keeps for mail.
Service1Soap GetService1Soap(const QString& urlServicioCorreo,
                             std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

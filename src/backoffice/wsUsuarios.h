/*
 * Declares the permission and user rows of the back office and the proxy that fetches them. A
 * caller takes a proxy from the factory and runs whichever query it needs; none takes the result
 * of another, and each gets the credentials as its argument. Status and data share one row type,
 * so code that walks a list has to tell the two apart.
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

// An access permission (a screen or menu entry) of the user.
struct clPermiso {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdPermiso = 0;
  QString Nombre;
  bool Nombre_Specified = false;
  QString Permiso;
  bool Permiso_Specified = false;
  QString Descripcion;
  bool Descripcion_Specified = false;
  int IdPermisoBase = 0;
  int Orden = 0;
  QString Referencia;
  bool Referencia_Specified = false;
  // An int, unlike Visible, so test it against 0: a value of 2 converts to true in a condition,
  // but 2 == true is false.
  int TienePermiso = 0;
  bool Visible = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClPermiso = QList<clPermiso>;

// An operation permission of the user.
struct clPermisoOperacion {
  // The members repeat clPermiso one for one, but the types are unrelated, so a function written
  // for one does not accept the other.
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdPermiso = 0;
  QString Nombre;
  bool Nombre_Specified = false;
  QString Permiso;
  bool Permiso_Specified = false;
  QString Descripcion;
  bool Descripcion_Specified = false;
  int IdPermisoBase = 0;
  int Orden = 0;
  QString Referencia;
  bool Referencia_Specified = false;
  int TienePermiso = 0;
  bool Visible = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClPermisoOperacion = QList<clPermisoOperacion>;

// A user of the back office.
struct clUsuario {
  // In the list from ObtenerUsuariosGerentes the closing element is there for this status and is
  // no user, so a list of 3 holds 2 users.
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdUsuario = 0;
  QString Usuario;
  bool Usuario_Specified = false;
  QString Nombre;
  bool Nombre_Specified = false;
  QString Rol;
  bool Rol_Specified = false;
  QString StatusUsuario;
  bool StatusUsuario_Specified = false;
  int IdStatusUsuario = 0;
  int IdRol = 0;
  QString Email;
  bool Email_Specified = false;
  QString Contrasena;
  bool Contrasena_Specified = false;
  QString ClaveGerente;
  bool ClaveGerente_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClUsuario = QList<clUsuario>;

// The proxy has no member for results, so a caller that needs a list twice should keep it.
class wsUsuariosSoap {
 public:
  explicit wsUsuariosSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  QList<clPermiso> ObtenerPermisosDeAccesoApp(const soap::Credenciales& credenciales) const;
  QList<clPermisoOperacion> ObtenerPermisosOperacionApp(const soap::Credenciales& credenciales) const;
  // The status is the last element; the rows come before it.
  QList<clUsuario> ObtenerUsuariosGerentes(const soap::Credenciales& credenciales) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsUsuarios.asmx"; a null transport gives a new HTTP transport.
wsUsuariosSoap GetwsUsuariosSoap(const QString& urlServiciosWeb,
                                 std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

#pragma once

#include <QString>
#include <QStringList>

namespace zarvo {

namespace bd {
class Conexion;
}

// Manager users of every company (IdsUsuariosGerente), by name.
QStringList ObtenerUsuariosGerente(bd::Conexion& conexion);

// A manager key typed into one of the two manager-key modals.
struct SolicitudClaveGerente {
  // The modal shows its manager-user list: the key is checked against the
  // chosen user's digest; otherwise against the warehouse key of the
  // login user's sales register.
  bool ConUsuarios = false;
  QString UsuarioGerente;  // the chosen user's text; empty: none chosen
  QString Clave;           // as typed
  QString UsuarioLogin;    // lower-cased, trimmed
  // The sale screen's modal words an empty key differently.
  bool ModalVenta = false;
};

// The message for the modal's label; empty when the key is right. Only
// digests are compared: the typed key is never stored or logged. Store
// errors are thrown.
QString ValidarClaveGerente(bd::Conexion& conexion, const SolicitudClaveGerente& solicitud);

}  // namespace zarvo

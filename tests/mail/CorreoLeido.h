#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <string>

namespace zarvo::pruebas {

// A received message taken apart the way a mail program would, written from
// the standards (RFC 5322, 2045, 2047, 2231) rather than from the sender.
struct ParteLeida {
  QMap<QByteArray, QByteArray> encabezados;  // lower-case names, unfolded values
  QByteArray contenido;                      // after its transfer encoding
  QString nombreAdjunto;                     // from Content-Disposition, decoded
};

struct CorreoLeido {
  QMap<QByteArray, QByteArray> encabezados;
  QList<QByteArray> nombresEncabezados;  // every header name, in order, lower-case
  QString asunto;                        // decoded
  QList<ParteLeida> partes;
};

CorreoLeido LeerCorreo(const std::string& crudo);

}  // namespace zarvo::pruebas

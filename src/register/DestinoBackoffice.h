#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "backoffice/soap/Operacion.h"
#include "backoffice/soap/Respuesta.h"
#include "backoffice/soap/Transporte.h"
#include "core/Dispositivo.h"

namespace zarvo {

// Where the uploads of shifts and skims go and with which login values;
// a null transport gives a new HTTP transport.
struct DestinoBackoffice {
  QString Url;
  backoffice::soap::Credenciales Credenciales;
  QString IdDispositivo = kIdDispositivo;
  std::shared_ptr<backoffice::soap::Transporte> Transporte;
};

// One write of a row the back office offers no read of (a shift, a skim):
// it is never sent twice. `marcar(true)` commits the row's in-flight mark
// before the call (a store failure throws and nothing is sent); `guardar(id)`
// stores the back-office id and clears the mark in one statement.
struct EscrituraSinLectura {
  QString prefijo;  // starts every log line
  // Throws when a value cannot go on the wire; runs before the mark.
  std::function<void()> comprobar;
  std::function<void(bool)> marcar;
  std::function<std::optional<backoffice::respuesta>()> llamar;
  std::function<void(int)> guardar;
  // Given the back office's text when it answers no: a refusal (the mark
  // cleared) or a SOAP fault (the mark kept: it may follow an applied write).
  std::function<void(const QString&)> rechazada;
};

// A request's values by parameter name, in wire text, kept with its
// in-flight mark: a manager asked about a lost answer compares them with the
// back office's record. Empty when the text is empty or holds none (a row
// sent before they were kept).
using ValoresEnviados = QList<std::pair<QString, QString>>;
QString TextoEnviado(const ValoresEnviados& valores);
QHash<QString, QString> LeerEnviado(const QString& texto);

// Sends it unless `enCurso` (an earlier answer never came: it waits for a
// person, logged, and gives 0). Returns the new id; 0 when a value cannot be
// sent (logged, no mark), when refused (a non-zero idRespuesta, or a failure
// before the request left: the mark is cleared) or when the answer may hide
// an applied call (a SOAP fault, an error page, an id that is not a whole
// number: the mark stays). A failure of the call other than a fault is
// logged and thrown again. `enCurso` follows the stored mark.
int EnviarUnaVez(const EscrituraSinLectura& escritura, bool& enCurso);

}  // namespace zarvo

/*
 * Sends a write to the back office at most once, by way of an in-flight mark that outlives a lost
 * answer. EnviarUnaVez runs the callbacks of an EscrituraSinLectura in a fixed order: check, mark,
 * call, then store the id or clear the mark. TextoEnviado and LeerEnviado turn the values of a
 * request into stored JSON text and back.
 */
#include "register/DestinoBackoffice.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "backoffice/soap/ErrorSoap.h"
#include "core/Logs.h"

namespace zarvo {

namespace {

// enCurso changes only after the store has cleared its mark, so a failed clear leaves both set and
// the row is not sent again. The failure is logged here, and the caller goes on to report the
// refusal.
void Desmarcar(const EscrituraSinLectura& e, bool& enCurso) {
  try {
    e.marcar(false);
    enCurso = false;
  } catch (const std::exception& error) {
    EscribirLogExcepciones(e.prefijo + QLatin1Char(' ') + QString::fromUtf8(error.what()));
  }
}

}  // namespace

// The JSON object sorts its keys and keeps the last value of a repeated name: idTurno "7" and
// IdCaja "2" give {"IdCaja":"2","idTurno":"7"}.
QString TextoEnviado(const ValoresEnviados& valores) {
  QJsonObject o;
  for (const auto& [nombre, valor] : valores) o.insert(nombre, valor);
  return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QHash<QString, QString> LeerEnviado(const QString& texto) {
  QHash<QString, QString> valores;
  if (texto.trimmed().isEmpty()) return valores;
  // Text that is not valid JSON gives a null document, whose object is empty, so the result is
  // empty too.
  const QJsonDocument d = QJsonDocument::fromJson(texto.toUtf8());
  const QJsonObject o = d.object();
  for (auto it = o.begin(); it != o.end(); ++it)
    if (it.value().isString()) valores.insert(it.key(), it.value().toString());
  return valores;
}

int EnviarUnaVez(const EscrituraSinLectura& e, bool& enCurso) {
  if (enCurso) {
    EscribirLogExcepciones(e.prefijo +
                           QStringLiteral(" su respuesta no llegó en un envío anterior; queda por confirmar "
                                          "y no se envía de nuevo"));
    return 0;
  }
  // A value the wire cannot carry fails here, before the mark: it never
  // leaves, so it must not wait for a person.
  try {
    if (e.comprobar) e.comprobar();
  } catch (const std::exception& error) {
    EscribirLogExcepciones(e.prefijo + QStringLiteral(" no se puede enviar: ") +
                           QString::fromUtf8(error.what()));
    return 0;
  }
  // Outside any try: when the mark cannot be stored, the exception leaves before the call is made.
  e.marcar(true);
  enCurso = true;
  std::optional<backoffice::respuesta> r;
  try {
    r = e.llamar();
  } catch (const backoffice::soap::ErrorSoap& error) {
    EscribirLogExcepciones(e.prefijo + QLatin1Char(' ') + error.Mensaje());
    // A fault or an error page may follow an applied write: only a
    // request that never left is surely not applied.
    if (error.SinEnviar()) Desmarcar(e, enCurso);
    if (error.Tipo() == backoffice::soap::TipoErrorSoap::FallaSoap) {
      if (e.rechazada) e.rechazada(error.Mensaje());
      return 0;
    }
    throw;
  }
  if (r && r->idRespuesta != 0) {
    EscribirLogExcepciones(e.prefijo + QLatin1Char(' ') + QString::number(r->idRespuesta) + QLatin1Char(' ') +
                           r->mensajeRespuesta);
    Desmarcar(e, enCurso);
    if (e.rechazada) e.rechazada(r->mensajeRespuesta);
    return 0;
  }
  bool numero = false;
  // " 57 " gives 57, while "5.0", "0", "-3" or no response at all end in 0 with the mark kept.
  const int id = r ? r->valorRespuesta.trimmed().toInt(&numero) : 0;
  if (!numero || id <= 0) {
    EscribirLogExcepciones(
        e.prefijo + QStringLiteral(" '%1' no es un número entero").arg(r ? r->valorRespuesta : QString()));
    return 0;
  }
  // The back office has already accepted the write, so a failure to store the id does not hide it:
  // the id is still returned, and enCurso stays true to block another send.
  try {
    e.guardar(id);
    enCurso = false;
  } catch (const std::exception& error) {
    EscribirLogExcepciones(e.prefijo + QLatin1Char(' ') + QString::fromUtf8(error.what()));
  }
  return id;
}

}  // namespace zarvo

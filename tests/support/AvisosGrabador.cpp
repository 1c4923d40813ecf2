/*
 * Each question is logged before its answer is taken from the front of a queue, and an answer
 * serves one call. Both yes/no methods draw on the same queue, so answers must be queued in the
 * order the questions will come.
 */
#include "support/AvisosGrabador.h"

namespace zarvo::pruebas {

void AvisosGrabador::Mostrar(const QString& texto) { mensajes << texto; }

bool AvisosGrabador::Preguntar(const QString& texto) {
  preguntas << texto;
  if (respuestas_.empty()) return false;
  const bool si = respuestas_.front();
  respuestas_.pop_front();
  return si;
}

bool AvisosGrabador::PreguntarNoPorOmision(const QString& texto) {
  preguntasNoPorOmision << texto;
  return Preguntar(texto);
}

int AvisosGrabador::Elegir(const QString& texto, const QStringList&, int escape) {
  elecciones << texto;
  // Runs before the queue is looked at, so the callback may itself queue the answer.
  if (alElegir) alElegir();
  if (elecciones_.empty()) return escape;
  const int indice = elecciones_.front();
  elecciones_.pop_front();
  return indice;
}

std::optional<QString> AvisosGrabador::Pedir(const QString& titulo, const QString& etiqueta, const QString&,
                                             bool) {
  peticiones << titulo + QLatin1Char('|') + etiqueta;
  if (entradas_.empty()) return std::nullopt;
  std::optional<QString> valor;
  valor.swap(entradas_.front());
  entradas_.pop_front();
  return valor;
}

}  // namespace zarvo::pruebas

#pragma once

#include <QStringList>
#include <deque>

#include "core/Avisos.h"

namespace zarvo::pruebas {

// Records every message and answers questions and prompts from queues that
// the test fills beforehand. An unanswered question says no; an unanswered
// prompt is cancelled.
class AvisosGrabador : public Avisos {
 public:
  void Mostrar(const QString& texto) override;
  bool Preguntar(const QString& texto) override;
  // Recorded in preguntas too; answered from the same queue.
  bool PreguntarNoPorOmision(const QString& texto) override;
  std::optional<QString> Pedir(const QString& titulo, const QString& etiqueta, const QString& valorInicial,
                               bool oculto) override;

  void ResponderPregunta(bool si) { respuestas_.push_back(si); }
  void ResponderEntrada(std::optional<QString> valor) { entradas_.push_back(std::move(valor)); }

  QStringList mensajes;
  QStringList preguntas;
  QStringList preguntasNoPorOmision;
  QStringList peticiones;

 private:
  std::deque<bool> respuestas_;
  std::deque<std::optional<QString>> entradas_;
};

}  // namespace zarvo::pruebas

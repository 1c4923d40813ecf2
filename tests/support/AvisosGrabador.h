#pragma once

#include <QStringList>
#include <deque>
#include <functional>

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
  // Recorded in elecciones; answered from its own queue, else Escape's answer.
  int Elegir(const QString& texto, const QStringList& respuestas, int escape) override;

  void ResponderPregunta(bool si) { respuestas_.push_back(si); }
  void ResponderEntrada(std::optional<QString> valor) { entradas_.push_back(std::move(valor)); }
  void ResponderEleccion(int indice) { elecciones_.push_back(indice); }
  // Runs when a choice is asked, before it is answered (the cause of a
  // failure mended while the box is open, say).
  std::function<void()> alElegir;

  QStringList mensajes;
  QStringList preguntas;
  QStringList preguntasNoPorOmision;
  QStringList peticiones;
  QStringList elecciones;

 private:
  std::deque<bool> respuestas_;
  std::deque<std::optional<QString>> entradas_;
  std::deque<int> elecciones_;
};

}  // namespace zarvo::pruebas

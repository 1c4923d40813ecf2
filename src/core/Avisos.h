#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zarvo {

// Message boxes, confirmations and prompts. The main window answers them
// with Qt dialogs; tests answer them with a recorder. Always called on the
// main thread (workers go through Sincronizar).
class Avisos {
 public:
  virtual ~Avisos() = default;
  // An informative box with one button.
  virtual void Mostrar(const QString& texto) = 0;
  // A yes/no question; true for yes.
  virtual bool Preguntar(const QString& texto) = 0;
  // The same, with no as the answer Return gives: for a yes that is hard to
  // take back. A teller that has no default answer asks as Preguntar does.
  virtual bool PreguntarNoPorOmision(const QString& texto) { return Preguntar(texto); }
  // A question with answers of its own, in order (an answer's "&" marks its
  // key); the index of the answer taken. Return takes the first, Escape the
  // one at escape.
  virtual int Elegir(const QString& texto, const QStringList& respuestas, int escape) = 0;
  // A one-line prompt; nullopt when cancelled. oculto hides what is typed.
  virtual std::optional<QString> Pedir(const QString& titulo, const QString& etiqueta,
                                       const QString& valorInicial, bool oculto = false) = 0;
};

}  // namespace zarvo

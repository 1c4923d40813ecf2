#pragma once

#include <QString>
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
  // A one-line prompt; nullopt when cancelled. oculto hides what is typed.
  virtual std::optional<QString> Pedir(const QString& titulo, const QString& etiqueta,
                                       const QString& valorInicial, bool oculto = false) = 0;
};

}  // namespace zarvo

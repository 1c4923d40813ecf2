#pragma once

#include <QPointer>
#include <QWidget>

#include "core/Avisos.h"

namespace zarvo::ui {

// Messages as modal Qt dialogs over the given window.
class AvisosQt : public Avisos {
 public:
  explicit AvisosQt(QWidget* padre = nullptr) : padre_(padre) {}

  void Mostrar(const QString& texto) override;
  bool Preguntar(const QString& texto) override;
  bool PreguntarNoPorOmision(const QString& texto) override;
  int Elegir(const QString& texto, const QStringList& respuestas, int escape) override;
  std::optional<QString> Pedir(const QString& titulo, const QString& etiqueta, const QString& valorInicial,
                               bool oculto = false) override;

 private:
  QPointer<QWidget> padre_;  // the window may go first; the dialogs then have no parent
};

}  // namespace zarvo::ui

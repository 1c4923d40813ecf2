#pragma once

#include "core/Avisos.h"

class QWidget;

namespace zarvo::ui {

class AvisosQt : public Avisos {
public:
  explicit AvisosQt(QWidget* padre) : padre_(padre) {}
  void Mostrar(const QString& texto) override;
  bool Preguntar(const QString& texto) override;
  std::optional<QString> Pedir(const QString& titulo, const QString& etiqueta, const QString& valorInicial,
                               bool oculto) override;

private:
  QWidget* padre_;
};

}  // namespace zarvo::ui

#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace zarvo::ui {

// The print-format page: the last ticket's and remission's pictures, and
// "Regresar" back to the sale.
class tbitemImprimirFormato : public QWidget {
  Q_OBJECT

 public:
  explicit tbitemImprimirFormato(QWidget* parent = nullptr);

  // Loads a picture file; the empty path clears it.
  void MostrarTicket(const QString& archivo);
  void MostrarRemision(const QString& archivo);

  // "Regresar": set by whoever owns the sale page.
  std::function<void()> Regresar;

 private:
  QLabel* imgFormatoTicket;
  QLabel* imgFormatoRemision;
  QPushButton* btnRegresarDeImpresionDoble;
};

}  // namespace zarvo::ui

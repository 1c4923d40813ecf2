#pragma once

#include <QFrame>

class QLabel;
class QProgressBar;

namespace zarvo::ui {

// The synchronisation panel (rectFondoSincRapida): which catalogue is being
// stored and how far it has got. Shown as a floating panel while a download
// runs; main thread only.
class PanelSincronizacion : public QFrame {
  Q_OBJECT
 public:
  explicit PanelSincronizacion(QWidget* parent = nullptr);

  // Empty title and counter, the counter shown, the bar from 0 to 100 at 0.
  void Reiniciar();
  // The bar goes to 0 when actual is 0; the counter "Sincronizando
  // actual/total entidad" is hidden while total is 0.
  void MostrarConteoSincEntidades(int actual, const QString& entidad, int total);

  QLabel* lblMensajeSinc = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QLabel* lblContadorActualizacion = nullptr;
};

}  // namespace zarvo::ui

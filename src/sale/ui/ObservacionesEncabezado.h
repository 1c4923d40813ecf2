#pragma once

#include <QFrame>
#include <QString>
#include <functional>

#include "core/Avisos.h"
#include "core/ui/Servicios.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zarvo::ui {

// The floating window of the sale's header remarks
// (`trectFondoObservacionesEncabezado`). The memo keeps its text between
// openings until a new sale empties it; the open order takes it when the
// sale is parked.
class ObservacionesEncabezado : public QFrame {
  Q_OBJECT

 public:
  // Registered with the shell as a floating panel; hidden until opened.
  // avisos shows why "&Aceptar" refuses a text.
  ObservacionesEncabezado(Modales& ventana, Avisos& avisos);

  // Shows the window with the pages blocked; alCerrar runs once it closes
  // by "&Aceptar" or "Cancelar".
  void Abrir(std::function<void()> alCerrar);
  QString Texto() const;
  // The remarks of a stored sale shown.
  void EstablecerTexto(const QString& texto);
  void Limpiar();
  // Another screen's remarks under its own title; once closed, the sale's
  // title and remarks come back and alCerrar gets what was written.
  void AbrirPrestada(const QString& titulo, const QString& texto,
                     std::function<void(const QString&)> alCerrar);

  void tspeedbuttonGuardarModificarObservacionesClick();
  void spdbtnCancelarObservacionesClick();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  // Hidden by the shell (navigation, log-out) while open: as a cancel.
  void hideEvent(QHideEvent* evento) override;

 private:
  QLabel* Label10 = nullptr;
  QPlainTextEdit* memObservacionesVentaEncabezado = nullptr;
  QPushButton* tspeedbuttonGuardarModificarObservaciones = nullptr;
  QPushButton* spdbtnCancelarObservaciones = nullptr;
  QFrame* recCancelarObservaciones = nullptr;
  QLineEdit* edtFocusObservacionesEncabezado = nullptr;
  void Cancelar();
  void Cerrar();

  Modales& modales_;
  Avisos& avisos_;
  std::function<void()> alCerrar_;
  QString textoAlAbrir_;
  bool abierta_ = false;
};

}  // namespace zarvo::ui

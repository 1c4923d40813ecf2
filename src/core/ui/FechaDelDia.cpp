/*
 * Writes the clock's day into a label at construction, at each timer tick and when the clock is
 * replaced, through one refresh that leaves an unchanged text alone.
 */
#include "core/ui/FechaDelDia.h"

#include <QLabel>

#include "core/formats/Fechas.h"

namespace zarvo::ui {

namespace {
// Often enough that a day's change shows within the minute.
constexpr int kTicMs = 20 * 1000;
}  // namespace

FechaDelDia::FechaDelDia(QLabel* etiqueta) : QObject(etiqueta), etiqueta_(etiqueta) {
  tic_.setInterval(kTicMs);
  connect(&tic_, &QTimer::timeout, this, &FechaDelDia::Refrescar);
  tic_.start();
  Refrescar();
}

void FechaDelDia::EstablecerReloj(std::function<QDateTime()> reloj, int ticMs) {
  // Must hold a function: the refresh below calls it at once, and an empty one throws.
  reloj_ = std::move(reloj);
  tic_.start(ticMs);
  Refrescar();
}

void FechaDelDia::Refrescar() {
  const QString texto = FechaCortaTexto(reloj_().date());
  if (etiqueta_->text() != texto) etiqueta_->setText(texto);
}

}  // namespace zarvo::ui

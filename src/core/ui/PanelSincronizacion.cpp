/*
 * Lays out a white progress panel of title, bar and counter, and writes the counter line. The
 * constructor ends by running the public reset, so a new panel and one prepared for another run
 * start in the same state. Setting the title and moving the bar forward are left to callers,
 * through the public child pointers.
 */
#include "core/ui/PanelSincronizacion.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace zarvo::ui {

PanelSincronizacion::PanelSincronizacion(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("rectFondoSincRapida"));
  setStyleSheet(QStringLiteral("#rectFondoSincRapida{background:white; border-radius:4px;}"));
  setMinimumWidth(520);
  auto* columna = new QVBoxLayout(this);
  columna->setContentsMargins(24, 24, 24, 24);
  lblMensajeSinc = new QLabel(this);
  lblMensajeSinc->setObjectName(QStringLiteral("lblMensajeSinc"));
  lblMensajeSinc->setAlignment(Qt::AlignCenter);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setTextVisible(false);
  lblContadorActualizacion = new QLabel(this);
  lblContadorActualizacion->setObjectName(QStringLiteral("lblContadorActualizacion"));
  lblContadorActualizacion->setAlignment(Qt::AlignCenter);
  columna->addWidget(lblMensajeSinc);
  columna->addWidget(ProgressBar1);
  columna->addWidget(lblContadorActualizacion);
  Reiniciar();
  hide();
}

void PanelSincronizacion::Reiniciar() {
  lblMensajeSinc->clear();
  lblContadorActualizacion->clear();
  lblContadorActualizacion->setHidden(false);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
}

void PanelSincronizacion::MostrarConteoSincEntidades(int actual, const QString& entidad, int total) {
  if (actual == 0) ProgressBar1->setValue(0);
  lblContadorActualizacion->setHidden(total == 0);
  // The entity goes in last, so a percent sign followed by a digit in its name is not taken for a
  // placeholder: 3, 10 and "Clientes" give "Sincronizando 3/10 Clientes".
  lblContadorActualizacion->setText(
      QStringLiteral("Sincronizando %1/%2 %3").arg(actual).arg(total).arg(entidad));
}

}  // namespace zarvo::ui

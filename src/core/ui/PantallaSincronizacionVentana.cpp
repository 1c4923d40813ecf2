#include "core/ui/PantallaSincronizacionVentana.h"

#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>

#include "core/Sincronizar.h"
#include "core/ui/PanelesLogin.h"
#include "core/ui/Ventana.h"

namespace zarvo::ui {

void PantallaSincronizacionVentana::Inicio(const QString& titulo, const QString& entidad, int total) {
  ventana_.Sincronizar([&] {
    if (!titulo.isNull()) panel_.lblMensajeSinc->setText(titulo);
    panel_.ProgressBar1->setMaximum(total);
    panel_.MostrarConteoSincEntidades(0, entidad, total);
  });
}

void PantallaSincronizacionVentana::Titulo(const QString& titulo) {
  ventana_.Sincronizar([&] { panel_.lblMensajeSinc->setText(titulo); });
}

void PantallaSincronizacionVentana::Cuenta(int actual, const QString& entidad, int total) {
  {
    std::lock_guard bloqueo(mutex_);
    actual_ = actual;
    total_ = total;
    entidad_ = entidad;
    if (cuentaPendiente_) return;
    cuentaPendiente_ = true;
  }
  if (EsHiloPrincipal())
    MostrarCuenta();
  else
    QMetaObject::invokeMethod(
        &panel_, [this] { MostrarCuenta(); }, Qt::QueuedConnection);
}

void PantallaSincronizacionVentana::MostrarCuenta() {
  int actual, total;
  QString entidad;
  {
    std::lock_guard bloqueo(mutex_);
    cuentaPendiente_ = false;
    actual = actual_;
    total = total_;
    entidad = entidad_;
  }
  // A catalogue stored while it arrives learns its total batch by batch.
  QProgressBar* barra = panel_.ProgressBar1;
  if (barra->maximum() < total) barra->setMaximum(total);
  barra->setValue(actual);
  panel_.MostrarConteoSincEntidades(actual, entidad, total);
}

void PantallaSincronizacionVentana::Mensaje(const QString& texto) {
  ventana_.Sincronizar([&] { ventana_.avisos().Mostrar(texto); });
}

void PantallaSincronizacionVentana::LimpiarAlmacenes() {
  ventana_.Sincronizar([&] {
    if (limpiarAlmacenes_) limpiarAlmacenes_();
  });
}

void PantallaSincronizacionVentana::AgregarAlmacen(const QString& almacen) {
  ventana_.Sincronizar([&] {
    if (agregarAlmacen_) agregarAlmacen_(almacen);
  });
}

void PantallaSincronizacionVentana::CambiaEstatusControl(int valor) { ventana_.CambiaEstatusControl(valor); }

}  // namespace zarvo::ui

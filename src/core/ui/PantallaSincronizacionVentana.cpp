#include "core/ui/PantallaSincronizacionVentana.h"

#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>

#include "core/Sincronizar.h"
#include "core/ui/PanelesLogin.h"
#include "core/ui/TfrmLumeqPOS.h"

namespace zarvo::ui {

void PantallaSincronizacionVentana::Inicio(const QString& titulo, const QString& entidad, int total) {
  ventana_.Sincronizar([&] {
    PanelDescarga* panel = ventana_.rectFondoSincRapida;
    if (!titulo.isNull()) panel->lblMensajeSinc->setText(titulo);
    panel->ProgressBar1->setMaximum(total);
    ventana_.MostrarConteoSincEntidades(0, entidad, total);
  });
}

void PantallaSincronizacionVentana::Titulo(const QString& titulo) {
  ventana_.Sincronizar([&] { ventana_.rectFondoSincRapida->lblMensajeSinc->setText(titulo); });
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
        &ventana_, [this] { MostrarCuenta(); }, Qt::QueuedConnection);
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
  QProgressBar* barra = ventana_.rectFondoSincRapida->ProgressBar1;
  if (barra->maximum() < total) barra->setMaximum(total);
  barra->setValue(actual);
  ventana_.MostrarConteoSincEntidades(actual, entidad, total);
}

void PantallaSincronizacionVentana::Mensaje(const QString& texto) {
  ventana_.Sincronizar([&] { ventana_.avisos().Mostrar(texto); });
}

void PantallaSincronizacionVentana::LimpiarAlmacenes() {
  ventana_.Sincronizar([&] { ventana_.LimpiarAlmacenes(); });
}

void PantallaSincronizacionVentana::AgregarAlmacen(const QString& almacen) {
  ventana_.Sincronizar([&] { ventana_.AgregarAlmacen(almacen); });
}

void PantallaSincronizacionVentana::CambiaEstatusControl(int valor) { ventana_.CambiaEstatusControl(valor); }

}  // namespace zarvo::ui

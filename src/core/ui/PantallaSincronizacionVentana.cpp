/*
 * Relays what a running download reports to the panel, the notices and the branch list. Most calls
 * run one step through Sincronizar, while Cuenta stores the count under mutex_ and leaves drawing
 * to MostrarCuenta. The flag cuentaPendiente_ links the two: set while a display is owed, it lets
 * later counts replace the stored values without queuing more calls.
 */
#include "core/ui/PantallaSincronizacionVentana.h"

#include <QMetaObject>

#include "core/Sincronizar.h"
#include "core/ui/PanelesLogin.h"
#include "core/ui/Ventana.h"

namespace zarvo::ui {

void PantallaSincronizacionVentana::Inicio(const QString& titulo, const QString& entidad, int total) {
  ocupacion_.Sincronizar([&] {
    if (!titulo.isNull()) panel_.MostrarTitulo(titulo);
    panel_.FijarTotal(total);
    panel_.MostrarConteoSincEntidades(0, entidad, total);
  });
}

void PantallaSincronizacionVentana::Titulo(const QString& titulo) {
  ocupacion_.Sincronizar([&] { panel_.MostrarTitulo(titulo); });
}

void PantallaSincronizacionVentana::Cuenta(int actual, const QString& entidad, int total) {
  {
    std::lock_guard bloqueo(mutex_);
    actual_ = actual;
    total_ = total;
    entidad_ = entidad;
    // If counts 1, 2 and 3 arrive before the main thread gets here, only the first queues a call,
    // and that call shows 3.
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
    // Lowered under the same lock that copies the values, so a count arriving afterwards queues
    // its own display and the last one is not lost.
    cuentaPendiente_ = false;
    actual = actual_;
    total = total_;
    entidad = entidad_;
  }
  // A catalogue stored while it arrives learns its total batch by batch.
  panel_.AvanzarHasta(actual, total);
  panel_.MostrarConteoSincEntidades(actual, entidad, total);
}

void PantallaSincronizacionVentana::Mensaje(const QString& texto) {
  ocupacion_.Sincronizar([&] { tienda_.avisos().Mostrar(texto); });
}

void PantallaSincronizacionVentana::LimpiarAlmacenes() {
  ocupacion_.Sincronizar([&] {
    if (limpiarAlmacenes_) limpiarAlmacenes_();
  });
}

void PantallaSincronizacionVentana::AgregarAlmacen(const QString& almacen) {
  ocupacion_.Sincronizar([&] {
    if (agregarAlmacen_) agregarAlmacen_(almacen);
  });
}

void PantallaSincronizacionVentana::CambiaEstatusControl(int valor) { partes_.CambiaEstatusControl(valor); }

}  // namespace zarvo::ui

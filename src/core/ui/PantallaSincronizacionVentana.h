#pragma once

#include <QString>
#include <functional>
#include <mutex>

#include "core/ui/Servicios.h"
#include "sync/PantallaSincronizacion.h"

namespace zarvo::ui {

class PanelDescarga;

// The window's side of a download running on a worker: titles, bars and
// message boxes go to the main thread through Sincronizar, which waits for
// them. Row counts do not wait: the latest count is handed over and the
// main thread shows it when it gets to it, so that a download of many rows
// is not held by the screen.
class PantallaSincronizacionVentana : public sync::PantallaSincronizacion {
 public:
  // panel: the download panel the titles, bar and counter go to.
  PantallaSincronizacionVentana(Servicios<SesionTienda, Ocupacion, PartesVentana> ventana,
                                PanelDescarga& panel)
      : tienda_(ventana), ocupacion_(ventana), partes_(ventana), panel_(panel) {}

  // The branch list a download refills (the settings screen's).
  void RegistrarListaAlmacenes(std::function<void()> limpiar, std::function<void(const QString&)> agregar) {
    limpiarAlmacenes_ = std::move(limpiar);
    agregarAlmacen_ = std::move(agregar);
  }

  void Inicio(const QString& titulo, const QString& entidad, int total) override;
  void Titulo(const QString& titulo) override;
  void Cuenta(int actual, const QString& entidad, int total) override;
  void Mensaje(const QString& texto) override;
  void LimpiarAlmacenes() override;
  void AgregarAlmacen(const QString& almacen) override;
  void CambiaEstatusControl(int valor) override;

 private:
  void MostrarCuenta();

  SesionTienda& tienda_;
  Ocupacion& ocupacion_;
  PartesVentana& partes_;
  PanelDescarga& panel_;
  std::function<void()> limpiarAlmacenes_;
  std::function<void(const QString&)> agregarAlmacen_;
  std::mutex mutex_;
  bool cuentaPendiente_ = false;
  int actual_ = 0;
  int total_ = 0;
  QString entidad_;
};

}  // namespace zarvo::ui

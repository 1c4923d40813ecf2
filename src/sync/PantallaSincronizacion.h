#pragma once

#include <QString>

namespace zarvo::sync {

// The screen side of a synchronisation: the panel's title, bar and counter,
// message boxes, the warehouse combo, and the lock that tells the outside
// synchronisation process that this program is synchronising. Called from
// the worker that runs the download; the window's implementation runs each
// call on the main thread. None of them touches the local store.
class PantallaSincronizacion {
 public:
  virtual ~PantallaSincronizacion() = default;

  // The title label; a null text leaves it as it is. The bar's maximum
  // becomes total and the counter shows 0 of total (hidden when total is 0).
  virtual void Inicio(const QString& titulo, const QString& entidad, int total) = 0;
  // Only the title label.
  virtual void Titulo(const QString& titulo) = 0;
  // The bar at actual and the counter "Sincronizando actual/total entidad".
  virtual void Cuenta(int actual, const QString& entidad, int total) = 0;
  // A message box; returns once it has been closed.
  virtual void Mensaje(const QString& texto) = 0;
  // The warehouse combo that the full mode refills.
  virtual void LimpiarAlmacenes() = 0;
  virtual void AgregarAlmacen(const QString& almacen) = 0;
  // ControlBloqueo ("1" or "0") for the outside process. Never throws: a
  // failure is shown and logged, and the synchronisation goes on.
  virtual void CambiaEstatusControl(int valor) = 0;
};

// A run that no screen shows reports nowhere.
class PantallaSincronizacionMuda : public PantallaSincronizacion {
 public:
  void Inicio(const QString&, const QString&, int) override {}
  void Titulo(const QString&) override {}
  void Cuenta(int, const QString&, int) override {}
  void Mensaje(const QString&) override {}
  void LimpiarAlmacenes() override {}
  void AgregarAlmacen(const QString&) override {}
  void CambiaEstatusControl(int) override {}
};

}  // namespace zarvo::sync

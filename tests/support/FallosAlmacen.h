#pragma once

#include <sqlite3.h>

#include <memory>

#include "core/store/BaseDatos.h"

namespace zarvo::pruebas {

// The store failing once at a chosen point of what runs on a connection
// while this lives: its n-th commit, or its n-th statement that changes
// the store, counted from 1 (0: none fails, the points are only counted).
// The failure is the engine's own disk error.
class FallosAlmacen {
 public:
  FallosAlmacen(bd::Conexion& conexion, bd::PuntoFallo punto, int n = 0)
      : conexion_(conexion), cuenta_(std::make_shared<Cuenta>()) {
    conexion_.FallarEn([punto, n, cuenta = cuenta_](bd::PuntoFallo visto) {
      if (visto != punto || ++cuenta->vistos != n) return;
      cuenta->fallo = true;
      throw bd::ErrorBD(QStringLiteral("disk I/O error"), SQLITE_IOERR);
    });
  }
  FallosAlmacen(const FallosAlmacen&) = delete;
  FallosAlmacen& operator=(const FallosAlmacen&) = delete;
  ~FallosAlmacen() { conexion_.FallarEn({}); }

  // The points of that kind met so far.
  int Vistos() const { return cuenta_->vistos; }
  // The chosen one was met, and failed.
  bool Fallo() const { return cuenta_->fallo; }

 private:
  struct Cuenta {
    int vistos = 0;
    bool fallo = false;
  };
  bd::Conexion& conexion_;
  std::shared_ptr<Cuenta> cuenta_;
};

}  // namespace zarvo::pruebas

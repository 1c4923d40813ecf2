#pragma once

#include <memory>

#include "core/Sesion.h"
#include "core/ui/TfrmLumeqPOS.h"
#include "support/AvisosGrabador.h"
#include "support/CarpetaProgramaTemporal.h"

namespace zarvo::pruebas {

// The main window over a temporary program folder, with its messages recorded.
struct Ventana {
  explicit Ventana(const QMap<QString, QString>& claves = {}) : carpeta(claves) {
    auto grabador = std::make_unique<AvisosGrabador>();
    avisos = grabador.get();
    ventana = std::make_unique<ui::TfrmLumeqPOS>(sesion, std::move(grabador));
  }
  CarpetaProgramaTemporal carpeta;
  Sesion sesion;
  AvisosGrabador* avisos = nullptr;
  std::unique_ptr<ui::TfrmLumeqPOS> ventana;
};

}  // namespace zarvo::pruebas

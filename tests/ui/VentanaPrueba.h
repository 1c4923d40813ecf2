#pragma once

#include <memory>

#include "core/Sesion.h"
#include "core/ui/TfrmLumeqPOS.h"
#include "support/AvisosGrabador.h"
#include "support/CarpetaProgramaTemporal.h"

namespace zarvo::pruebas {

// The settings keys plus RUTABD pointing at the test's own folder, so the
// local store is never created in the working folder.
inline QMap<QString, QString> ConRutaBD(const CarpetaProgramaTemporal& carpeta, QMap<QString, QString> claves) {
  claves.insert(QStringLiteral("RUTABD"), carpeta.Ruta() + QLatin1Char('/'));
  return claves;
}

// The main window over a temporary program folder, with its messages recorded.
struct Ventana {
  explicit Ventana(const QMap<QString, QString>& claves = {}) {
    carpeta.EscribirConfiguracion(ConRutaBD(carpeta, claves));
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

/*
 * A login writes to PantallaGrabada in place of a window, and the test reads its public fields
 * afterwards. Messages are kept in order, the other recorded calls keep just their last value, and
 * the rest do nothing. It always answers that no synchronization is running.
 */
#pragma once

// Screens for a login run without the window.

#include <QStringList>
#include <functional>
#include <optional>

#include "sesion/PantallaInicioSesion.h"
#include "sync/PantallaSincronizacion.h"

namespace zarvo::pruebas {

// Records what the start of work shows.
class PantallaGrabada : public PantallaInicioSesion {
 public:
  // The message is stored before the hook runs, so the hook already finds it last in the list.
  void MostrarMensaje(const QString& texto) override {
    mensajes << texto;
    if (alMostrarMensaje) alMostrarMensaje();
  }
  void MostrarErrorLogin(const QString&) override {}
  void OcultarProgreso() override {}
  void MostrarEspera(const QString&) override {}
  void HabilitarIngreso(bool habilitado) override { ingresoHabilitado = habilitado; }
  void MostrarLicencia(const QString&) override {}
  bool VerificarSeEstaSincronizando() override { return false; }
  void LeerConfiguracionWSDL() override {}
  void PrepararPanelDescarga() override {}
  void RestaurarPanelDescarga() override {}
  void MostrarBarraHerramientas(bool visible) override { barra = visible; }
  void MostrarPantalla(PantallaInicial p) override { pantalla = p; }
  void MostrarElementosBarra(const QString& usuario) override { usuarioBarra = usuario; }

  QStringList mensajes;
  std::function<void()> alMostrarMensaje;  // runs as each message shows
  // Empty until the first call, which tells never set from set to false.
  std::optional<bool> ingresoHabilitado, barra;
  PantallaInicial pantalla = PantallaInicial::Ninguna;
  QString usuarioBarra;
};

using SincronizacionMuda = sync::PantallaSincronizacionMuda;

}  // namespace zarvo::pruebas

#pragma once

#include <QString>

namespace zarvo {

// The screens a login can end on.
enum class PantallaInicial { Ninguna, Venta, Devoluciones, Configuracion };

// What the login changes on the screen. Every call runs on the main thread:
// the login hands each one over through Sincronizar.
class PantallaInicioSesion {
 public:
  virtual ~PantallaInicioSesion() = default;

  // A message box.
  virtual void MostrarMensaje(const QString& texto) = 0;
  // The login page's error notice (recFondoMensajeLogin2).
  virtual void MostrarErrorLogin(const QString& texto) = 0;

  // The login page.
  virtual void OcultarProgreso() = 0;
  // What the busy square says the login waits for.
  virtual void MostrarEspera(const QString& texto) = 0;
  // The three edits and "Ingresar".
  virtual void HabilitarIngreso(bool habilitado) = 0;
  virtual void MostrarLicencia(const QString& licencia) = 0;

  // The main window's guards and settings.
  virtual bool VerificarSeEstaSincronizando() = 0;
  virtual void LeerConfiguracionWSDL() = 0;

  // The download panel (rectFondoSincRapida) around the first user's full
  // download; its progress and the lock go through the shell's
  // synchronisation screen.
  virtual void PrepararPanelDescarga() = 0;
  virtual void RestaurarPanelDescarga() = 0;

  // The shell's part of the start of work; what each screen shows comes to
  // it from the login's result (ResultadoInicioSesion).
  virtual void MostrarBarraHerramientas(bool visible) = 0;
  virtual void MostrarPantalla(PantallaInicial pantalla) = 0;
  // The toolbar's content with the name it shows (NombreBarra).
  virtual void MostrarElementosBarra(const QString& nombre) = 0;
};

}  // namespace zarvo

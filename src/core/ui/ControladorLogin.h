#pragma once

#include <QObject>
#include <memory>

#include "core/ui/Servicios.h"
#include "sesion/ContextoInicioSesion.h"
#include "sesion/InicioSesion.h"
#include "sesion/PantallaInicioSesion.h"

namespace zarvo::ui {

class PaginaLogin;
class PanelProgreso;
class PanelDescarga;
class AvisoErrorLogin;
class AvisoUsuariosActivos;

// The login of the main window: "Ingresar" (or Enter in one of the login
// edits) shows the busy overlay and starts the login as a job of the
// window, handing it the three values as typed; the worker changes the
// screen only through this object, on the main thread.
class ControladorLogin : public QObject, public PantallaInicioSesion {
  Q_OBJECT
 public:
  // The login page, the download panel and the error notice are the
  // login's own; the rest it reaches through the shell.
  ControladorLogin(Servicios<SesionTienda, Navegacion, Modales, Ocupacion, Registros, PartesVentana> ventana,
                   QObject* padre, PaginaLogin& pagina, PanelDescarga& descarga, AvisoErrorLogin& error,
                   sync::PantallaSincronizacion& sincronizacion);

  // What the login calls in other parts of the program; wired by the window.
  EnganchesInicioSesion& Enganches() { return enganches_; }
  // The back office's transport (null: HTTP); for tests.
  void UsarTransporte(std::shared_ptr<backoffice::soap::Transporte> transporte) {
    transporte_ = std::move(transporte);
  }
  // The first user's complete download (empty: the real one); for tests.
  void UsarDescarga(DescargaCompleta descarga) { descargaCompleta_ = std::move(descarga); }

  // At start-up: the back-office address stored with the first user goes to
  // the settings screen. No stored password is loaded.
  void CargarDatosConexionInicio();

  void spdbtnIngresarSistemaClick();
  void spdbtAcptarMensajeLogin2Click();
  void spdbtnAceptarUsuariosActivosClick();

  bool EnCurso() const { return enCurso_; }
  const ResultadoInicioSesion& UltimoResultado() const { return resultado_; }

  PanelProgreso* rectFondoProgressDialog() const { return progreso_; }
  PanelDescarga* rectFondoSincRapida() const { return descarga_; }
  AvisoErrorLogin* recFondoMensajeLogin2() const { return error_; }
  AvisoUsuariosActivos* rectFondoUsuariosActivos() const { return usuariosActivos_; }

  // PantallaInicioSesion, main thread.
  void MostrarMensaje(const QString& texto) override;
  void MostrarErrorLogin(const QString& texto) override;
  void OcultarProgreso() override;
  void MostrarEspera(const QString& texto) override;
  void HabilitarIngreso(bool habilitado) override;
  void MostrarLicencia(const QString& licencia) override;
  bool VerificarSeEstaSincronizando() override;
  void LeerConfiguracionWSDL() override;
  void PrepararPanelDescarga() override;
  void RestaurarPanelDescarga() override;
  void MostrarBarraHerramientas(bool visible) override;
  void MostrarPantalla(PantallaInicial pantalla) override;
  void MostrarElementosBarra(const QString& usuario) override;

 signals:
  // A login ended, however it ended.
  void InicioSesionTerminado();

 private:
  void MostrarProgreso();
  void Terminar(const ResultadoInicioSesion& resultado);

  SesionTienda& tienda_;
  Navegacion& navegacion_;
  Modales& modales_;
  Ocupacion& ocupacion_;
  Registros& registros_;
  PartesVentana& partes_;
  PaginaLogin& pagina_;
  sync::PantallaSincronizacion& sincronizacion_;
  EnganchesInicioSesion enganches_;
  std::shared_ptr<backoffice::soap::Transporte> transporte_;
  DescargaCompleta descargaCompleta_;
  PanelProgreso* progreso_;
  PanelDescarga* descarga_;
  AvisoErrorLogin* error_;
  AvisoUsuariosActivos* usuariosActivos_;
  bool enCurso_ = false;
  ResultadoInicioSesion resultado_;
};

}  // namespace zarvo::ui

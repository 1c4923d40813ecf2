#pragma once

// A shell for one page's tests: the page is built alone on it, with no
// login and no other page. It offers every service of the window the
// simple way: pages in a stack, panels on a layer, keys dispatched as the
// window does (the shown page's own first, the latest registration first),
// the real side menu and manager mode, and the registrations kept for the
// test to run.

#include <gtest/gtest.h>

#include <QPointer>
#include <QString>
#include <QTest>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/Avisos.h"
#include "core/Sesion.h"
#include "core/Trabajos.h"
#include "core/store/AlmacenLocal.h"
#include "core/ui/SalidasPagina.h"
#include "core/ui/TeclasVentana.h"
#include "core/ui/Ventana.h"
#include "support/AvisosGrabador.h"
#include "support/CarpetaProgramaTemporal.h"
#include "sync/PantallaSincronizacion.h"

class QFrame;
class QStackedWidget;

namespace zarvo::pruebas {

// What a synchronisation run on the fake shell reports, kept.
class PantallaSincronizacionMuda : public sync::PantallaSincronizacion {
 public:
  void Inicio(const QString& titulo, const QString&, int) override { titulos << titulo; }
  void Titulo(const QString& titulo) override { titulos << titulo; }
  void Cuenta(int, const QString&, int) override {}
  void Mensaje(const QString& texto) override { mensajes << texto; }
  void LimpiarAlmacenes() override {}
  void AgregarAlmacen(const QString&) override {}
  void CambiaEstatusControl(int) override {}
  QStringList titulos;
  QStringList mensajes;
};

class VentanaFalsa : public QWidget, public ui::Ventana {
 public:
  VentanaFalsa(Sesion& sesion, AlmacenLocal& almacen, Avisos& avisos);
  ~VentanaFalsa() override;

  // The user name the pages read as the login page's.
  QString usuario;
  // What VerificarSeEstaSincronizando answers.
  bool sincronizandoFuera = false;
  // The start-up registrations, in order.
  void Arrancar();

  Sesion& sesion() override { return sesion_; }
  Avisos& avisos() override { return avisos_; }
  AlmacenLocal& almacen() override { return almacen_; }
  void MostrarExcepcion(const std::exception& e, const QString& contexto) override;
  QString UsuarioLogin() const override { return usuario.toLower().trimmed(); }
  QString UsuarioComoSeEscribio() const override { return usuario; }
  bool VerificarSeEstaSincronizando() override { return sincronizandoFuera; }

  void AgregarPagina(ui::Pagina pagina, QWidget* widget) override;
  bool MostrarPagina(ui::Pagina pagina) override;
  void RegistrarSalidaPagina(ui::Pagina pagina, std::function<bool()> paso) override {
    salidas_.Registrar(pagina, std::move(paso));
  }
  bool DejarPaginaActual(ui::Pagina destino) override { return salidas_.Dejar(PaginaActual(), destino); }
  QWidget* WidgetPagina(ui::Pagina pagina) const override;
  std::optional<ui::Pagina> PaginaActual() const override;
  QWidget* WidgetPaginaActual() const override;
  void RegistrarCambioPagina(std::function<void()> reaccion) override;
  QString TextoPaginaActiva() const override;

  QWidget* CapaFlotante() const override { return capa_; }
  void MostrarModal(QWidget* panel) override;
  void OcultarModal(QWidget* panel) override { panel->hide(); }
  void RegistrarModalFlotante(QWidget* panel) override { modales_.emplace_back(panel); }
  void OcultarModales() override;
  void HabilitarPaginas(bool habilitadas) override;
  // Whether the pages take input (false while a modal blocks them).
  bool PaginasHabilitadas() const;

  void RegistrarTeclaAbajo(int tecla, ManejadorTecla manejador,
                           std::optional<ui::Pagina> pagina = std::nullopt) override;
  void RegistrarTeclaArriba(int tecla, ManejadorTecla manejador,
                            std::optional<ui::Pagina> pagina = std::nullopt) override;

  Trabajos& trabajos() override { return trabajos_; }
  void Sincronizar(const std::function<void()>& fn) override;
  ui::PanelProgreso& Progreso() override { return *progreso_; }

  ui::MenuLateral& Menu() override { return *menu_; }
  ui::ModoGerente& Gerente() override { return *gerente_; }
  void RegistrarArranque(std::function<void()> reaccion) override {
    arranque_.push_back(std::move(reaccion));
  }
  void RegistrarAlmacenDanado(std::function<void()> reaccion) override {
    almacenDanado_.push_back(std::move(reaccion));
  }
  void RegistrarInicioTrabajo(std::function<void(const ResultadoInicioSesion&)> reaccion) override {
    inicioTrabajo_.push_back(std::move(reaccion));
  }
  void IniciarTrabajo(const ResultadoInicioSesion& inicio) override;
  void RegistrarConfiguracionLeida(std::function<void()> reaccion) override {
    configuracionLeida_.push_back(std::move(reaccion));
  }
  void RegistrarListaAlmacenes(std::function<void()>, std::function<void(const QString&)>) override {}
  void RegistrarSincronizacionExternaTerminada(std::function<void()> reaccion) override {
    sincExternaTerminada_.push_back(std::move(reaccion));
  }
  void RegistrarEtiquetaUltimaSinc(QLabel* etiqueta) override;
  // As the notice's button once the outside synchronisation ended.
  void TerminarSincronizacionExterna();

  void LeerConfiguracionWSDL() override;
  void ObtenerFechaUltimaSinc() override { ++fechasUltimaSinc; }
  bool AbrirAlmacenPendiente() override { return almacen_.Abierta(); }
  void CambiaEstatusControl(int valor) override { estatusControl << valor; }
  ui::PanelDescarga& PanelSincronizacion() override { return *descarga_; }
  sync::PantallaSincronizacion& PantallaSinc() override { return pantallaSinc; }
  void MostrarBarraHerramientas(bool visible) override { barraVisible = visible; }
  void MostrarElementosBarra(const QString& usuarioBarra) override { usuarioEnBarra = usuarioBarra; }
  void AgregarABarra(QWidget* control) override;
  void MostrarErrorLogin(const QString& texto) override { erroresLogin << texto; }
  ui::AvisoUsuariosActivos& UsuariosActivos() override { return *usuariosActivos_; }

  // What the shell's own parts were asked to do.
  int fechasUltimaSinc = 0;
  QList<int> estatusControl;
  bool barraVisible = false;
  QString usuarioEnBarra;
  QStringList erroresLogin;
  PantallaSincronizacionMuda pantallaSinc;
  std::vector<QPointer<QLabel>> etiquetasUltimaSinc;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;

 private:
  Sesion& sesion_;
  AlmacenLocal& almacen_;
  Avisos& avisos_;
  Trabajos trabajos_;
  QStackedWidget* paginas_ = nullptr;
  QWidget* barra_ = nullptr;
  QWidget* capa_ = nullptr;
  ui::PanelProgreso* progreso_ = nullptr;
  ui::PanelDescarga* descarga_ = nullptr;
  ui::AvisoUsuariosActivos* usuariosActivos_ = nullptr;
  ui::ModoGerente* gerente_ = nullptr;
  ui::MenuLateral* menu_ = nullptr;
  std::map<ui::Pagina, QWidget*> mapaPaginas_;
  ui::SalidasPagina salidas_;
  std::vector<QPointer<QWidget>> modales_;
  ui::TeclasVentana teclas_;
  std::vector<std::function<void()>> arranque_;
  std::vector<std::function<void()>> almacenDanado_;
  std::vector<std::function<void(const ResultadoInicioSesion&)>> inicioTrabajo_;
  std::vector<std::function<void()>> configuracionLeida_;
  std::vector<std::function<void()>> sincExternaTerminada_;
};

// The fake shell shown over its own program folder and open store, its
// messages recorded: a page is built on `ventana` and added to it.
struct PaginaSola {
  PaginaSola() {
    carpeta.EscribirConfiguracion({{QStringLiteral("RUTABD"), carpeta.Ruta() + QLatin1Char('/')}});
    almacen.AbrirBaseDatosInicio();
    ventana.show();
    ventana.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&ventana));
  }
  bd::Conexion& Bd() { return almacen.DatosLumeqsysVR(); }

  CarpetaProgramaTemporal carpeta;
  Sesion sesion;
  AlmacenLocal almacen{sesion};
  AvisosGrabador avisos;
  VentanaFalsa ventana{sesion, almacen, avisos};
};

}  // namespace zarvo::pruebas

#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <optional>

#include "core/Avisos.h"
#include "core/Sesion.h"
#include "core/Trabajos.h"
#include "core/store/AlmacenLocal.h"
#include "core/ui/Servicios.h"
#include "sesion/ResultadoInicioSesion.h"

class QLabel;
class QWidget;

namespace zarvo::sync {
class PantallaSincronizacion;
}

namespace zarvo::ui {

class AvisoUsuariosActivos;
class MenuLateral;
class ModoGerente;
class PanelDescarga;
class PanelProgreso;

// The pages of the window. A page is registered once with AgregarPagina;
// the order here is only a name list, not the order of the container.
enum class Pagina {
  Login,
  Configuracion,
  Utilerias,
  Venta,
  VentaAgil,
  HistorialVentas,
  ImprimirFormato,
  Clientes,
  CorteCaja,
  Devoluciones,
  HistorialDevoluciones,
  Sincronizacion,
};

// What the shell offers, one service per need; a screen takes only the
// services it uses (a Servicios of them). The window offers them all, and
// so does the tests' fake shell.

// The session, the store and the messages of the user at work.
class SesionTienda {
 public:
  virtual ~SesionTienda() = default;
  virtual Sesion& sesion() = 0;
  virtual Avisos& avisos() = 0;
  virtual AlmacenLocal& almacen() = 0;
  // A failed operation: "<class><contexto><message>" shown and logged.
  virtual void MostrarExcepcion(const std::exception& e, const QString& contexto) = 0;
  // The user name of the login page, lower-cased and trimmed; and as typed.
  virtual QString UsuarioLogin() const = 0;
  virtual QString UsuarioComoSeEscribio() const = 0;
  // The outside synchronisation lock: true, with its notice, while it is
  // held. Callable from any thread.
  virtual bool VerificarSeEstaSincronizando() = 0;
};

// The pages: which one is shown, and moving between them.
class Navegacion {
 public:
  virtual ~Navegacion() = default;
  virtual void AgregarPagina(Pagina pagina, QWidget* widget) = 0;
  // False when the page is not part of this build, or when the page shown
  // kept the window (its step before leaving refused and said why).
  virtual bool MostrarPagina(Pagina pagina) = 0;
  // A page's step before another page takes the window (the sale page
  // stores its ticket): false keeps the page.
  virtual void RegistrarSalidaPagina(Pagina pagina, std::function<bool()> paso) = 0;
  // The steps of the page shown when destino is another page, run before
  // anything of destino is prepared; MostrarPagina runs them too (a page
  // already left passes at once). False: the page stays.
  virtual bool DejarPaginaActual(Pagina destino) = 0;
  virtual QWidget* WidgetPagina(Pagina pagina) const = 0;
  virtual std::optional<Pagina> PaginaActual() const = 0;
  virtual QWidget* WidgetPaginaActual() const = 0;
  // After the page shown changed (whoever changed it).
  virtual void RegistrarCambioPagina(std::function<void()> reaccion) = 0;
  // The title of the page shown (its windowTitle).
  virtual QString TextoPaginaActiva() const = 0;
};

// The floating layer and its panels.
class Modales {
 public:
  virtual ~Modales() = default;
  virtual QWidget* CapaFlotante() const = 0;
  virtual void MostrarModal(QWidget* panel) = 0;
  virtual void OcultarModal(QWidget* panel) = 0;
  // A panel OcultarModales hides (navigation, log-out).
  virtual void RegistrarModalFlotante(QWidget* panel) = 0;
  virtual void OcultarModales() = 0;
  // Pages blocked while a modal asks for something, and given back.
  virtual void HabilitarPaginas(bool habilitadas) = 0;
};

// Keys, seen before the focused control; a handler answers whether it took
// the key. With a page, it fires only while that page is shown.
class Teclado {
 public:
  using ManejadorTecla = std::function<bool()>;

  virtual ~Teclado() = default;
  virtual void RegistrarTeclaAbajo(int tecla, ManejadorTecla manejador,
                                   std::optional<Pagina> pagina = std::nullopt) = 0;
  virtual void RegistrarTeclaArriba(int tecla, ManejadorTecla manejador,
                                    std::optional<Pagina> pagina = std::nullopt) = 0;
};

// Work off the UI thread and the busy overlay over the window.
class Ocupacion {
 public:
  virtual ~Ocupacion() = default;
  // The window does not close while a job runs; a job started with an
  // Espera shows the busy overlay until its answer.
  virtual Trabajos& trabajos() = 0;
  // Runs fn on the main thread and waits; exceptions reach the caller.
  virtual void Sincronizar(const std::function<void()>& fn) = 0;
  // The busy overlay, for work that is not one job.
  virtual PanelProgreso& Progreso() = 0;
};

// What a screen registers for: its side-menu entry and log-out steps, its
// manager-mode actions, start-up and start of work.
class Registros {
 public:
  virtual ~Registros() = default;
  // The side menu (entries, log-out) and manager mode (actions, leaving it).
  virtual MenuLateral& Menu() = 0;
  virtual ModoGerente& Gerente() = 0;
  // At start-up once the store opened sound, in the order registered; and
  // at its end when the store's check found damage.
  virtual void RegistrarArranque(std::function<void()> reaccion) = 0;
  virtual void RegistrarAlmacenDanado(std::function<void()> reaccion) = 0;
  // A screen's start of work once a login (or the first user's settings)
  // got through: what the login decided, the first page among it.
  virtual void RegistrarInicioTrabajo(std::function<void(const ResultadoInicioSesion&)> reaccion) = 0;
  virtual void IniciarTrabajo(const ResultadoInicioSesion& inicio) = 0;
  // Runs after the settings file's service addresses are read into the session.
  virtual void RegistrarConfiguracionLeida(std::function<void()> reaccion) = 0;
  // The branch list a download refills (the settings screen's): emptied,
  // then one call per branch.
  virtual void RegistrarListaAlmacenes(std::function<void()> limpiar,
                                       std::function<void(const QString&)> agregar) = 0;
  // After the outside synchronisation is found finished from its notice.
  virtual void RegistrarSincronizacionExternaTerminada(std::function<void()> reaccion) = 0;
  // A page's label of the last synchronisation, refreshed by
  // ObtenerFechaUltimaSinc.
  virtual void RegistrarEtiquetaUltimaSinc(QLabel* etiqueta) = 0;
};

// The shell's own parts that the login, settings, utilities and
// synchronisation screens drive.
class PartesVentana {
 public:
  virtual ~PartesVentana() = default;
  virtual void LeerConfiguracionWSDL() = 0;
  // The store, opened again through the start-up path when it did not open
  // (another writer held it, say) and what start-up runs on it then; a new
  // failure is shown. True when it is open and sound.
  virtual bool AbrirAlmacenPendiente() = 0;
  // The last-synchronisation labels from the store; any thread. Without a
  // readable date they keep what they show.
  virtual void ObtenerFechaUltimaSinc() = 0;
  // This program's own synchronisation flag. Callable from any thread.
  virtual void CambiaEstatusControl(int valor) = 0;
  // The synchronisation panel (rectFondoSincRapida) a run shows, and what a
  // run on a worker reports its progress to.
  virtual PanelDescarga& PanelSincronizacion() = 0;
  virtual sync::PantallaSincronizacion& PantallaSinc() = 0;
  // The shell's toolbar at the start of work: shown or hidden, and its
  // elements with the seller's or user's name (the side menu's button too).
  virtual void MostrarBarraHerramientas(bool visible) = 0;
  virtual void MostrarElementosBarra(const QString& usuario) = 0;
  // A page's control among the toolbar's elements.
  virtual void AgregarABarra(QWidget* control) = 0;
  // The login's error notice and the notice of other active users.
  virtual void MostrarErrorLogin(const QString& texto) = 0;
  virtual AvisoUsuariosActivos& UsuariosActivos() = 0;
};

// The whole shell, as the composition root and the tests' fake offer it.
// Screens never take it: they take the Servicios they use.
class Ventana : public SesionTienda,
                public Navegacion,
                public Modales,
                public Teclado,
                public Ocupacion,
                public Registros,
                public PartesVentana {};

}  // namespace zarvo::ui

/*
 * Compares how many rows each catalogue has in the terminal and in the back office, shows the
 * counts in a modal and downloads again the catalogues that differ. A comparison starts from the
 * menu, after a manual or external synchronisation, or after this window's own re-download. The
 * counting runs on a worker and its callback fills the grid on the window's side. The grid is also
 * the input of the re-download, so its cells must stay parseable and in column order. A finished
 * re-download starts another comparison, which brings the modal back if something still differs.
 * Terminada is emitted once the outcome has been handled.
 */
#include "sync/ui/ResumenSincronizacionVentana.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <atomic>
#include <memory>

#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/Trabajos.h"
#include "core/modules/Conectividad.h"
#include "core/modules/LNEmpresas.h"
#include "core/modules/LNPermisosAcceso.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/store/AlmacenLocal.h"
#include "core/ui/BotonRectangulo.h"
#include "core/ui/CadenaFoco.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/Nombrado.h"
#include "core/ui/PanelesLogin.h"
#include "core/ui/UnidadEstilos.h"
#include "core/ui/Ventana.h"
#include "sync/CorridaSincronizacion.h"
#include "sync/EnvioInmediato.h"
#include "sync/ResumenSincronizacion.h"
#include "sync/ui/PorConfirmarVentana.h"
#include "sync/ui/SincronizacionManual.h"

namespace zarvo::ui {

namespace {

const QString kSinInternet = QStringLiteral("El sistema no cuenta con conexión a internet en este momento");
const QString kSinServiciosWeb =
    QStringLiteral("No fue posible conectase con los servicios web en este moemnto.");

// What the comparison worker hands back.
struct Comparacion {
  // The worker cannot show messages, so it returns how it ended and the callback picks the text.
  // SesionSinConexion means that internet was found but the session had been started offline. The
  // resumen is filled in for Hecha alone; with the other two values it stays default-built.
  enum class Fin { Hecha, SinConexion, SesionSinConexion } fin = Fin::Hecha;
  sync::ResumenSincronizacion resumen;
};

// Reduces the companies found for this register and user to their ids, in the order they came;
// none found gives an empty list. It runs on the worker with the worker's connection.
QList<int> Empresas(bd::Conexion& conexion, const TCaja& caja, const QString& usuario) {
  QList<int> ids;
  for (const TEmpresa& e : ObtenerIdEmpresasPorCajasUsuario(conexion, caja, usuario)) ids << e.IdEmpresa;
  return ids;
}

}  // namespace

// The synchronisation summary `recFondoDiferenciasCatalogos`: the local
// and back-office row count of each catalogue, the last synchronisation,
// and the re-download of what differs.
class PanelResumenSincronizacion : public QFrame {
 public:
  explicit PanelResumenSincronizacion(QWidget* parent = nullptr);

  // Holds the last comparison for two uses: what the user reads, and the rows handed to the
  // re-download.
  QTableWidget* strgrdCatalogosDiferencias = nullptr;
  QLabel* Label162 = nullptr;
  // The "no differences" text. It is visible when the modal is opened with equal counts, which is
  // when recSincronizarDiferencias is hidden.
  QLabel* Label163 = nullptr;
  // The frame around spdbtnSincronizarDiferencias, kept as a field because showing or hiding the
  // button is done on the frame, which takes the button with it.
  QFrame* recSincronizarDiferencias = nullptr;
  QPushButton* spdbtnSincronizarDiferencias = nullptr;
  QPushButton* btnrecSincCompletaDifLocalvsWeb = nullptr;
  QPushButton* btnrecCancelaSincCompletaDif = nullptr;
  QPushButton* spdbtnPorConfirmar = nullptr;
  // Takes the focus when the modal opens, so that no button is focused at first and a stray Enter
  // or space does not press one.
  QLineEdit* edtFocusPrincipalModalResumenSincronizacion = nullptr;
};

// Builds the panel hidden; Mostrar brings it up. The grid's three columns are read back by
// position in spdbtnSincronizarDiferenciasClick, so a change in their order has to be made there
// and where the rows are filled too.
PanelResumenSincronizacion::PanelResumenSincronizacion(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("recFondoDiferenciasCatalogos"));
  EstiloRectanguloBlanco(this);
  setFixedWidth(560);
  hide();
  auto* titulo = Nombrado(new QLabel(QStringLiteral("Resumen de sincronización"), this), "lblTituloResumen");
  strgrdCatalogosDiferencias = Nombrado(new QTableWidget(0, 3, this), "strgrdCatalogosDiferencias");
  strgrdCatalogosDiferencias->setHorizontalHeaderLabels(
      {QStringLiteral("Catálogo"), QStringLiteral("Registros Local"), QStringLiteral("Registros Web")});
  // The three widths add up to 200 + 150 + 150 = 500, which fits inside the fixed width of 560
  // with room for margins and a scroll bar.
  strgrdCatalogosDiferencias->setColumnWidth(0, 200);
  strgrdCatalogosDiferencias->setColumnWidth(1, 150);
  strgrdCatalogosDiferencias->setColumnWidth(2, 150);
  // Read-only cells also protect the re-download, which parses its counts from this text.
  strgrdCatalogosDiferencias->setEditTriggers(QAbstractItemView::NoEditTriggers);
  strgrdCatalogosDiferencias->verticalHeader()->hide();
  Label162 = Nombrado(new QLabel(QStringLiteral("Fecha/Hora última sincronización:"), this), "Label162");
  Label163 = Nombrado(new QLabel(QStringLiteral("No se encontraron diferencias entre los catálogos de la "
                                                "terminal y los del servidor."),
                                 this),
                      "Label163");
  Label163->setWordWrap(true);
  edtFocusPrincipalModalResumenSincronizacion =
      Nombrado(new QLineEdit(this), "edtFocusPrincipalModalResumenSincronizacion");
  // One pixel rather than hidden, because Qt gives keyboard focus to visible widgets only.
  edtFocusPrincipalModalResumenSincronizacion->setFixedSize(1, 1);
  // The ampersands of the four buttons mark the letters D, S, A and C. They must stay distinct: Qt
  // does not click a button when two visible ones share a mnemonic.
  spdbtnSincronizarDiferencias =
      BotonEnRectangulo("recSincronizarDiferencias", "spdbtnSincronizarDiferencias",
                        QStringLiteral("Sincronizar &Diferencias"), this, &recSincronizarDiferencias);
  QFrame* completa = nullptr;
  btnrecSincCompletaDifLocalvsWeb =
      BotonEnRectangulo("recSincCompletaDifLocalvsWeb", "btnrecSincCompletaDifLocalvsWeb",
                        QStringLiteral("&Sincronización Completa"), this, &completa);
  QFrame* aceptar = nullptr;
  btnrecCancelaSincCompletaDif =
      BotonEnRectangulo("recCancelaSincCompletaDif", "btnrecCancelaSincCompletaDif",
                        QStringLiteral("&Aceptar"), this, &aceptar);
  QFrame* porConfirmar = nullptr;
  spdbtnPorConfirmar = BotonEnRectangulo("recPorConfirmar", "spdbtnPorConfirmar",
                                         QStringLiteral("Por &confirmar"), this, &porConfirmar);
  auto* botones = new QHBoxLayout;
  botones->addWidget(recSincronizarDiferencias);
  botones->addWidget(porConfirmar);
  botones->addWidget(completa);
  botones->addWidget(aceptar);
  auto* capa = new QVBoxLayout(this);
  capa->addWidget(titulo);
  capa->addWidget(strgrdCatalogosDiferencias);
  capa->addWidget(Label162);
  capa->addWidget(Label163);
  capa->addWidget(edtFocusPrincipalModalResumenSincronizacion);
  capa->addLayout(botones);
  // The keyboard twins of the two closing buttons, and the trap edit; the
  // pending answers last, so that the ring still starts where it did.
  (new CadenaFoco(this))
      ->Boton(btnrecSincCompletaDifLocalvsWeb, completa)
      .Boton(btnrecCancelaSincCompletaDif, aceptar)
      .Boton(spdbtnPorConfirmar, porConfirmar);
}

// Joins the panel to the triggers of a comparison. Without a padre the object belongs to manual,
// the same object that keeps the two callbacks set below, which capture this.
ResumenSincronizacionVentana::ResumenSincronizacionVentana(
    Servicios<SesionTienda, Modales, Ocupacion, Registros, PartesVentana> ventana,
    SincronizacionManual& manual, QObject* padre)
    : QObject(padre ? padre : &manual),
      tienda_(ventana),
      modales_(ventana),
      ocupacion_(ventana),
      registros_(ventana),
      partes_(ventana),
      manual_(manual),
      panel_(new PanelResumenSincronizacion(ventana.De<Modales>().CapaFlotante())),
      porConfirmar_(new PorConfirmarVentana(ventana, this)) {
  connect(panel_->spdbtnSincronizarDiferencias, &QPushButton::clicked, this,
          &ResumenSincronizacionVentana::spdbtnSincronizarDiferenciasClick);
  connect(panel_->btnrecSincCompletaDifLocalvsWeb, &QPushButton::clicked, this,
          &ResumenSincronizacionVentana::btnrecSincCompletaDifLocalvsWebClick);
  connect(panel_->btnrecCancelaSincCompletaDif, &QPushButton::clicked, this,
          &ResumenSincronizacionVentana::btnrecCancelaSincCompletaDifClick);
  // Mostrar(false) also gives the pages back, so it runs before the manager key is asked for and
  // not after.
  connect(panel_->spdbtnPorConfirmar, &QPushButton::clicked, this, [this] {
    Mostrar(false);
    porConfirmar_->Abrir();
  });
  PantallaMenu entrada;
  // The comparison is only started here: the entry returns at once and the modal appears later,
  // from the callback. The value 2 makes it appear even when nothing differs, since the user asked
  // to see it.
  entrada.Preparar = [this] {
    ValidarRegistrosLocalVSWeb(2);
    return ResultadoEntrada::SinCambio;
  };
  registros_.Menu().RegistrarEntrada(EntradaMenu::ResumenSincronizacion, std::move(entrada));
  // With the value 1 the modal appears only if some difference is left, so a synchronisation that
  // went well does not interrupt the user.
  manual_.AlTerminar = [this] { ValidarRegistrosLocalVSWeb(1); };
  manual_.RevisarPorConfirmar = [this] { porConfirmar_->Abrir(); };
  registros_.RegistrarSincronizacionExternaTerminada([this] { ValidarRegistrosLocalVSWeb(1); });
}

// Keeps the modal and the pages behind it in step: pages are disabled while the summary is up and
// enabled when it goes. Hiding the panel by itself would leave them disabled.
void ResumenSincronizacionVentana::Mostrar(bool visible) {
  if (visible) {
    modales_.MostrarModal(panel_);
    modales_.HabilitarPaginas(false);
    panel_->edtFocusPrincipalModalResumenSincronizacion->setFocus();
  } else {
    modales_.OcultarModal(panel_);
    modales_.HabilitarPaginas(true);
  }
}

// Starts a comparison and returns before it is done. A valor of 1 keeps quiet when the counts
// match; other values show the summary either way. Without a connection, or on an error, a message
// is shown and the modal is not opened. Terminada follows in each of these outcomes.
void ResumenSincronizacionVentana::ValidarRegistrosLocalVSWeb(int valor) {
  Sesion& sesion = tienda_.sesion();
  const AlmacenLocal* almacen = &tienda_.almacen();
  sync::ParametrosDescarga parametros = sync::SolicitudEnvioDe(sesion).parametros;
  // The cashier waits on the counts: the call limit, not a catalogue's.
  parametros.transporte = configuracion::NuevoTransporteEspera();
  // Session data is copied here, before the job starts, so that the worker does not read the
  // session while the window may be changing it.
  const bool sinConexion = sesion.InicioSesionSinConexion;
  const TCaja caja = sesion.CajaActual;
  const QString usuario = tienda_.UsuarioLogin();
  ocupacion_.trabajos().IniciarConEspera(
      this, Trabajos::Espera::Progreso, QStringLiteral("Comparando los registros con el back office…"),
      [almacen, parametros, sinConexion, caja, usuario, valor] {
        Comparacion c;
        // Internet is checked first, so with no network in an offline session the user is told
        // about the network and not asked to log in again.
        if (!CheckInternet()) {
          c.fin = Comparacion::Fin::SinConexion;
        } else if (sinConexion) {
          c.fin = Comparacion::Fin::SesionSinConexion;
        } else {
          // The worker opens a connection of its own instead of sharing the one the window uses.
          bd::Conexion conexion = almacen->AbrirConexionTrabajo();
          c.resumen = sync::ValidarRegistrosLocalVSWeb(conexion, parametros,
                                                       Empresas(conexion, caja, usuario), valor);
        }
        return c;
      },
      [this, valor](const Comparacion& c) {
        if (c.fin != Comparacion::Fin::Hecha) {
          tienda_.avisos().Mostrar(AvisoSinConexion(
              c.fin == Comparacion::Fin::SinConexion ? kSinInternet : sync::kVolverIniciarSesion));
          emit Terminada();
          return;
        }
        QTableWidget* grid = panel_->strgrdCatalogosDiferencias;
        grid->setRowCount(0);
        for (const sync::FilaResumen& f : c.resumen.filas) {
          const int fila = grid->rowCount();
          grid->insertRow(fila);
          grid->setItem(fila, 0, new QTableWidgetItem(f.Catalogo));
          grid->setItem(fila, 1, new QTableWidgetItem(QString::number(f.RegistrosLocal)));
          grid->setItem(fila, 2, new QTableWidgetItem(QString::number(f.RegistrosWeb)));
        }
        const bool igual = c.resumen.sinDiferencias;
        // Nothing to report after a synchronisation: the modal stays closed, but Terminada is
        // still emitted for whoever waits on it.
        if (valor == 1 && igual) {
          panel_->Label163->hide();
          panel_->recSincronizarDiferencias->show();
          emit Terminada();
          return;
        }
        if (c.resumen.ultimaSincronizacion)
          panel_->Label162->setText(QStringLiteral("Fecha/Hora última sincronización: ") +
                                    *c.resumen.ultimaSincronizacion);
        // Equal counts with valor 1 have already returned, so two cases are left. With valor 2 and
        // equal counts the text shows and the button hides; with differences, whatever the valor,
        // the text hides and the button shows.
        panel_->Label163->setVisible(valor != 1 && igual);
        panel_->recSincronizarDiferencias->setVisible(!(valor != 1 && igual));
        Mostrar(true);
        emit Terminada();
      },
      [this](const std::exception_ptr& error) {
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          const sync::TextosError textos = sync::TextoErrorResumen(e);
          EscribirLogExcepciones(textos.registrado);
          tienda_.avisos().Mostrar(textos.mostrado);
        }
        emit Terminada();
      },
      QThread::TimeCriticalPriority);
}

void ResumenSincronizacionVentana::btnrecCancelaSincCompletaDifClick() {
  EscribirLogOperaciones(QStringLiteral("Se cerró modal resumén de sincronización"));
  Mostrar(false);
}

// The offline check comes before anything is hidden, so a refusal leaves the summary on screen.
// Otherwise the manual synchronisation takes over, and its AlTerminar leads back to a comparison
// with valor 1.
void ResumenSincronizacionVentana::btnrecSincCompletaDifLocalvsWebClick() {
  if (tienda_.sesion().InicioSesionSinConexion) {
    tienda_.avisos().Mostrar(AvisoSinConexion(sync::kVolverIniciarSesion));
    return;
  }
  EscribirLogOperaciones(
      QStringLiteral("Se abrió modal sincronización completa desde modal resumén de sincronización"));
  Mostrar(false);
  manual_.spdbtnSincronizarConfigClick();
}

// Downloads again what the last comparison found different. The run is claimed here, before the
// job starts, so a synchronisation already under way is reported at once and the summary stays as
// it is. The job's closure shares ownership of corrida, which keeps it alive after this method
// returns.
void ResumenSincronizacionVentana::spdbtnSincronizarDiferenciasClick() {
  Sesion& sesion = tienda_.sesion();
  auto corrida = std::make_shared<sync::CorridaSincronizacion>(sesion, partes_.PantallaSinc());
  if (!corrida->Tomada()) {
    tienda_.avisos().Mostrar(sync::kSincronizacionEnCurso);
    return;
  }
  // The rows of the last comparison, not fresh counts: what the user saw.
  QList<sync::FilaResumen> filas;
  const QTableWidget* grid = panel_->strgrdCatalogosDiferencias;
  // Undoes the QString::number of the fill: a row shown as 120 and 118 comes back as those two
  // integers. The counts must stay plain digits, because toInt gives 0 for text such as "1,250".
  for (int i = 0; i < grid->rowCount(); ++i)
    filas.append(
        {grid->item(i, 0)->text(), grid->item(i, 1)->text().toInt(), grid->item(i, 2)->text().toInt()});
  SesionTienda* tienda = &tienda_;
  Modales* modales = &modales_;
  Ocupacion* ocupacion = &ocupacion_;
  PartesVentana* partes = &partes_;
  PanelResumenSincronizacion* panelResumen = panel_;
  const AlmacenLocal* almacen = &tienda_.almacen();
  sync::PantallaSincronizacion* pantalla = &partes_.PantallaSinc();
  const sync::ParametrosDescarga parametros = sync::SolicitudEnvioDe(sesion).parametros;

  sync::DefinicionCorrida definicion;
  definicion.Comprobaciones.InicioSesionSinConexion = sesion.InicioSesionSinConexion;
  definicion.Comprobaciones.HayConexion = [] { return CheckInternet(); };
  definicion.Comprobaciones.ServiciosWebDisponibles = [parametros] {
    return sync::VerificarConexionServiciosWeb(parametros);
  };
  definicion.Comprobaciones.SincronizandoFuera = [tienda] { return tienda->VerificarSeEstaSincronizando(); };
  // Tells the final callback whether the download panel replaced the summary. A run that ends in
  // its checks leaves it false, and then there is no panel to restore or hide. It is atomic and
  // shared because the job sets it and the callback reads it.
  auto iniciada = std::make_shared<std::atomic<bool>>(false);
  definicion.AlIniciar = [modales, ocupacion, partes, panelResumen, iniciada] {
    // Ejecutar is called from the job, while Qt allows widgets to be touched on the GUI thread
    // only, so the panel changes go inside the function given to Sincronizar. The summary is
    // hidden without enabling the pages, which stay blocked while the download panel is up.
    ocupacion->Sincronizar([modales, partes, panelResumen] {
      modales->OcultarModal(panelResumen);
      PanelDescarga& panel = partes->PanelSincronizacion();
      panel.PrepararDescarga();
      panel.MostrarPregunta();
      panel.MostrarContador(false);
      modales->MostrarModal(&panel);
    });
    *iniciada = true;
  };
  definicion.Pasos.push_back({{}, [almacen, pantalla, parametros, filas] {
                                bd::Conexion conexion = almacen->AbrirConexionTrabajo();
                                sync::ContextoDescarga contexto(conexion, parametros, *pantalla);
                                sync::SincronizarCatalogosConDiferencias(contexto, filas);
                                return true;
                              }});
  ocupacion_.trabajos().Iniciar(
      this,
      [corrida, definicion] {
        EscribirLogOperaciones(QStringLiteral("Inicia Proceso Sincronización Manual"));
        return corrida->Ejecutar(definicion);
      },
      [this, iniciada](const sync::ResultadoCorrida& r) {
        // The download panel is put back to its normal state and hidden before any message or
        // summary is shown.
        if (*iniciada) {
          PanelDescarga& panel = partes_.PanelSincronizacion();
          panel.Restaurar();
          modales_.OcultarModal(&panel);
        }
        switch (r.Fin) {
          case sync::FinCorrida::Terminada:
          case sync::FinCorrida::ConErrores:
            // Besides hiding the summary, this enables the pages that stayed blocked during the
            // run.
            Mostrar(false);
            tienda_.avisos().Mostrar(r.Mensaje);
            EscribirLogOperaciones(QStringLiteral("Termina Proceso Sicronización Manual"));
            // Counts again after the download, also when it ended with errors. The return skips
            // the emit below because this comparison emits Terminada itself when it ends; falling
            // through would announce the end too early.
            ValidarRegistrosLocalVSWeb(1);
            return;
          case sync::FinCorrida::Fallo:
            try {
              std::rethrow_exception(r.Error);
            } catch (const std::exception& e) {
              EscribirLogExcepciones(TextoExcepcion(e, QStringLiteral(" Error Sinc. Rápida: ")));
              tienda_.avisos().Mostrar(TextoExcepcion(e, QStringLiteral(" Error : ")));
            }
            // The summary comes back as it was.
            Mostrar(true);
            EscribirLogOperaciones(QStringLiteral("Termina Proceso Sicronización Manual"));
            break;
          case sync::FinCorrida::SinConexion:
            tienda_.avisos().Mostrar(AvisoSinConexion(kSinInternet));
            break;
          case sync::FinCorrida::SinServiciosWeb:
            tienda_.avisos().Mostrar(kSinServiciosWeb);
            break;
          default:
            if (!r.Mensaje.isEmpty()) tienda_.avisos().Mostrar(r.Mensaje);
            break;
        }
        emit Terminada();
      },
      [this](const std::exception_ptr&) {
        Mostrar(true);
        emit Terminada();
      },
      QThread::TimeCriticalPriority);
}

// Returned as a plain QFrame because the panel's own class is defined in this .cpp, so callers can
// place or look up the panel but cannot name its members.
QFrame& ResumenSincronizacionVentana::Panel() { return *panel_; }

}  // namespace zarvo::ui

/*
 * Shows a page that lists finished returns between two dates and, in manager mode, reprints the
 * ticket of the chosen one. The constructor builds the controls and then hooks them to the click
 * handlers, the side menu and the manager-mode service. Opening and listing first run the
 * connection check through ConConexion; listing and reprinting then start a back-office job whose
 * callbacks fill the grid, print or report the failure. The flag ocupada_ is shared by these
 * paths: Ocupar raises it before each job and lowers it in both callbacks, and the opening,
 * listing and reprint paths refuse to start while it is up.
 */
#include "returns/ui/tbHistorialDevoluciones.h"

#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/Trabajos.h"
#include "core/modules/Conectividad.h"
#include "core/store/AlmacenLocal.h"
#include "core/ui/BotonRectangulo.h"
#include "core/ui/CadenaFoco.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/PanelesLogin.h"
#include "core/ui/Ventana.h"
#include "returns/HistorialDevoluciones.h"
#include "returns/LNDevoluciones.h"
#include "returns/PuertoDevoluciones.h"
#include "returns/TicketDevolucion.h"
#include "returns/ui/PanelesDevolucion.h"
#include "returns/ui/TrabajoPaginaDevolucion.h"

namespace zarvo::ui {
namespace {

const QString kSinConexion =
    QStringLiteral("Es necesario contar con una conexión a internet para realizar esta acción");

}  // namespace

tbHistorialDevoluciones::tbHistorialDevoluciones(
    Servicios<SesionTienda, Navegacion, Ocupacion, Registros> ventana)
    : tienda_(ventana), navegacion_(ventana), ocupacion_(ventana), registros_(ventana) {
  setObjectName(QStringLiteral("tbHistorialDevoluciones"));
  setWindowTitle(QStringLiteral("Historial Devoluciones"));
  // These defaults are plain members, so they can be replaced once the page is constructed.
  // CrearPuerto reads the session at each call, so a port is made for the session in force when
  // the job starts.
  Reloj = [] { return QDateTime::currentDateTime(); };
  HayConexion = [] { return CheckInternet(); };
  CrearPuerto = [this] { return CrearPuertoDevoluciones(tienda_.sesion()); };
  // The controls must exist before Registrar, which connects to their buttons and hands out
  // callbacks that show and hide their frames.
  ConstruirControles();
  Registrar();
}

tbHistorialDevoluciones::~tbHistorialDevoluciones() = default;

void tbHistorialDevoluciones::ConstruirControles() {
  auto* columna = new QVBoxLayout(this);
  columna->setContentsMargins(8, 8, 8, 8);
  auto* titulo = new QLabel(QStringLiteral("Historial Devoluciones"), this);
  QFont letra = titulo->font();
  letra.setPointSize(18);
  titulo->setFont(letra);
  // BotonEnRectangulo returns the button and hands back its frame through the last argument. The
  // layout and the show and hide calls work on the frame, so button and frame come and go
  // together.
  spdbtnModoGerenteDevolucion =
      BotonEnRectangulo("recModoGerenteHistorialDevolucion", "spdbtnModoGerenteDevolucion",
                        QStringLiteral("&Modo Gerente"), this, &recModoGerenteHistorialDevolucion);
  spdbtnReimprimirTicketHistDev =
      BotonEnRectangulo("recReimprimirTicketHistDev", "spdbtnReimprimirTicketHistDev",
                        QStringLiteral("Reimprimir &Ticket"), this, &recReimprimirTicketHistDev);
  spdbtnCerrarModoGerenteHistDev =
      BotonEnRectangulo("recCerrarModoGerenteHistDev", "spdbtnCerrarModoGerenteHistDev",
                        QStringLiteral("Cerrar Modo &Gerente"), this, &recCerrarModoGerenteHistDev);
  // The page starts outside manager mode, the same state MostrarGerente(false) produces.
  recReimprimirTicketHistDev->hide();
  recCerrarModoGerenteHistDev->hide();
  auto* encabezado = new QHBoxLayout;
  encabezado->addWidget(titulo);
  encabezado->addStretch();
  encabezado->addWidget(recModoGerenteHistorialDevolucion);
  encabezado->addWidget(recReimprimirTicketHistDev);
  encabezado->addWidget(recCerrarModoGerenteHistDev);
  columna->addLayout(encabezado);

  deFechaInicialDevoluciones = FechaDevolucion("deFechaInicialDevoluciones", this);
  deFechaFinalDevoluciones = FechaDevolucion("deFechaFinalDevoluciones", this);
  spdbtnConsultarDevoluciones =
      BotonDevolucion("spdbtnConsultarDevoluciones", QStringLiteral("&Consultar"), this);
  auto* filtros = new QHBoxLayout;
  filtros->addWidget(new QLabel(QStringLiteral("Fecha Inicial:"), this));
  filtros->addWidget(deFechaInicialDevoluciones);
  filtros->addWidget(new QLabel(QStringLiteral("Fecha Final:"), this));
  filtros->addWidget(deFechaFinalDevoluciones);
  filtros->addWidget(spdbtnConsultarDevoluciones);
  filtros->addStretch();
  columna->addLayout(filtros);

  // The six headings follow the order of Columna from FechaHora to Referencia. Columnas -
  // IdDevolucion is 10 - 6 = 4, the number of columns left without a heading: IdDevolucion,
  // IdCliente, Serie and Folio. The reprint reads its ids from the first two of those, so a change
  // in the enum must be matched here.
  strgrdHistorialDevoluciones = RejillaDevolucion("strgrdHistorialDevoluciones",
                                                  {{"Fecha/Hora", 150},
                                                   {"Importe Total", 120},
                                                   {"Serie/Folio", 150},
                                                   {"Razón Social Cliente", 250},
                                                   {"Almacén", 120},
                                                   {"Referencia", 150}},
                                                  Columnas - IdDevolucion, this);
  // Its rows may be stale once the outside synchronisation has finished.
  registros_.RegistrarSincronizacionExternaTerminada([this] { strgrdHistorialDevoluciones->setRowCount(0); });
  columna->addWidget(strgrdHistorialDevoluciones, 1);

  // By keys: Tab round the page from the first date, Enter in a date lists.
  QPushButton* consultar = spdbtnConsultarDevoluciones;
  // Enter goes through the button's click, so it meets the same busy and synchronisation checks as
  // the mouse.
  const auto listar = [consultar] { consultar->click(); };
  (new CadenaFoco(this, CadenaFoco::Tipo::Pantalla))
      ->Control(deFechaInicialDevoluciones, listar)
      .Control(deFechaFinalDevoluciones, listar)
      .Boton(spdbtnConsultarDevoluciones)
      .Control(strgrdHistorialDevoluciones)
      .Boton(spdbtnModoGerenteDevolucion, recModoGerenteHistorialDevolucion)
      .Boton(spdbtnReimprimirTicketHistDev, recReimprimirTicketHistDev)
      .Boton(spdbtnCerrarModoGerenteHistDev, recCerrarModoGerenteHistDev)
      .Inicio(deFechaInicialDevoluciones);
}

void tbHistorialDevoluciones::Registrar() {
  connect(spdbtnConsultarDevoluciones, &QPushButton::clicked, this,
          &tbHistorialDevoluciones::spdbtnConsultarDevolucionesClick);
  connect(spdbtnModoGerenteDevolucion, &QPushButton::clicked, this,
          &tbHistorialDevoluciones::spdbtnModoGerenteDevolucionClick);
  connect(spdbtnCerrarModoGerenteHistDev, &QPushButton::clicked, this,
          &tbHistorialDevoluciones::spdbtnCerrarModoGerenteHistDevClick);
  connect(spdbtnReimprimirTicketHistDev, &QPushButton::clicked, this,
          &tbHistorialDevoluciones::spdbtnReimprimirTicketHistDevClick);

  // The entry's checks wait for the connection test, so the page shows
  // itself; the page shown is left first.
  registros_.Menu().RegistrarEntrada(EntradaMenu::HistorialDevoluciones,
                                     {std::nullopt,
                                      [this] {
                                        // When the current page refuses to be left, nothing opens.
                                        // The answer is SinCambio either way, because
                                        // AbrirHistorialDevoluciones switches the page later, from
                                        // its connection callback.
                                        if (navegacion_.DejarPaginaActual(Pagina::HistorialDevoluciones))
                                          AbrirHistorialDevoluciones();
                                        return ResultadoEntrada::SinCambio;
                                      },
                                      {}});
  // The service calls these back: Abrir brings in the manager buttons and SalirPorMenu takes them
  // away. The key is the same one spdbtnModoGerenteDevolucionClick passes, and the two must stay
  // equal for the modal to reach this page.
  AccionGerente gerente;
  gerente.Pantalla = this;
  gerente.Abrir = [this] { MostrarGerente(true); };
  gerente.SalirPorMenu = [this] { MostrarGerente(false); };
  registros_.Gerente().RegistrarAccion(kAccionHistorialDevoluciones, std::move(gerente));
}

// Each call with true needs a later call with false on the success path and on the failure path,
// or the page stays refused to the user.
void tbHistorialDevoluciones::Ocupar(bool ocupada, const QString& espera) {
  // Focus is saved only on the step from free to busy; a second busy call would otherwise
  // overwrite it with whatever holds the focus during the wait.
  if (ocupada && !ocupada_) focoAntesDeOcupar_.Guardar(this);
  ocupada_ = ocupada;
  ocupacion_.trabajos().MostrarEspera(Trabajos::Espera::ProgresoYPaginas, ocupada, espera);
  // Focus returns last, once the wait display has been told to end.
  if (!ocupada) focoAntesDeOcupar_.Devolver();
}

// A check that throws counts as no connection, so callers handle a single bool and no exception.
void tbHistorialDevoluciones::ConConexion(std::function<void(bool)> conectado) {
  Ocupar(true, kEsperaConexion);
  ocupacion_.trabajos().Iniciar(
      this, HayConexion,
      [this, conectado](bool si) {
        // The page is freed before the callback runs, because the callback may start a job of its
        // own: Consultar calls Ocupar(true) again, and the focus has to be saved afresh for that
        // second wait.
        Ocupar(false);
        conectado(si);
      },
      [this, conectado](const std::exception_ptr&) {
        Ocupar(false);
        conectado(false);
      });
}

void tbHistorialDevoluciones::LimpiarHistorialDevoluciones() {
  strgrdHistorialDevoluciones->setRowCount(0);
  // The clock is read once, so both dates agree even if midnight passes between the two calls.
  const QDate hoy = Reloj().date();
  deFechaInicialDevoluciones->setDate(hoy);
  deFechaFinalDevoluciones->setDate(hoy);
}

// The page is cleared and shown only after validation returns no rejection. A rejection or an
// exception leaves the current page, and this page's rows and dates, as they were.
void tbHistorialDevoluciones::AbrirHistorialDevoluciones() {
  if (ocupada_) return;
  ConConexion([this](bool conectado) {
    try {
      if (const std::optional<QString> rechazo = ValidarAperturaDevolucion(
              tienda_.almacen().DatosLumeqsysVR(), tienda_.UsuarioLogin(), conectado)) {
        // The rejection text is shown as it stands when connected, and goes through
        // AvisoSinConexion when the check failed.
        tienda_.avisos().Mostrar(conectado ? *rechazo : AvisoSinConexion(*rechazo));
        return;
      }
    } catch (const std::exception& e) {
      tienda_.MostrarExcepcion(e, QStringLiteral(" Error al abrir el historial de devoluciones : "));
      return;
    }
    LimpiarHistorialDevoluciones();
    navegacion_.MostrarPagina(Pagina::HistorialDevoluciones);
  });
}

// The busy test comes first, so the synchronisation check is not even asked while a job runs.
void tbHistorialDevoluciones::spdbtnConsultarDevolucionesClick() {
  if (ocupada_ || tienda_.VerificarSeEstaSincronizando()) return;
  ConConexion([this](bool conectado) {
    if (!conectado) {
      tienda_.avisos().Mostrar(AvisoSinConexion(kSinConexion));
      return;
    }
    Consultar();
  });
}

// Expects to be called with the page free, as ConConexion leaves it. Local data is read before the
// job starts, and a failure there ends the query without ever marking the page busy.
void tbHistorialDevoluciones::Consultar() {
  EscribirLogOperaciones(QStringLiteral("Se consultaron devoluciones en pantalla historial devoluciones"));
  // The old rows go before anything can fail, so an error leaves an empty grid and not results
  // from an earlier range.
  strgrdHistorialDevoluciones->setRowCount(0);
  const QString contexto = QStringLiteral(" Error al consultar devoluciones : ");
  int idAlmacen = 0;
  try {
    idAlmacen = LeerAlmacenHistorialDevoluciones(tienda_.almacen().DatosLumeqsysVR(),
                                                 ContextoDeSesion(tienda_.sesion()).Usuario);
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, contexto);
    return;
  }
  // The dates are copied out here because widgets may be touched only from the GUI thread; the job
  // receives plain values and never reads the controls.
  const QDate desde = deFechaInicialDevoluciones->date();
  const QDate hasta = deFechaFinalDevoluciones->date();
  // Held as shared_ptr because the job's lambda owns the port, and a lambda holding a unique_ptr
  // could not be copied. The port lives as long as the last copy of that lambda.
  std::shared_ptr<PuertoDevoluciones> puerto = CrearPuerto();
  Ocupar(true, QStringLiteral("Consultando las devoluciones en el back office…"));
  ocupacion_.trabajos().Iniciar(
      this,
      [puerto, desde, hasta, idAlmacen] {
        return ConsultarDevolucionesTerminadas(*puerto, desde, hasta, idAlmacen);
      },
      [this](const QList<backoffice::clDevoluciones>& devoluciones) {
        Ocupar(false);
        // This is the session's context for building the cells, unrelated to the error text of the
        // same name in the enclosing method.
        const ContextoDevolucion contexto = ContextoDeSesion(tienda_.sesion());
        for (const backoffice::clDevoluciones& d : devoluciones)
          AgregarFila(strgrdHistorialDevoluciones, CeldasHistorialDevolucion(d, contexto));
        // The keys on the rows found, for a manager's reprint.
        EnfocarPrimera(strgrdHistorialDevoluciones);
      },
      [this, contexto](const std::exception_ptr& error) {
        Ocupar(false);
        MostrarFalloTrabajo(tienda_.avisos(), error, contexto);
      });
}

// Asks for the manager's key and changes no button itself; the frames switch when the service
// calls the registered Abrir.
void tbHistorialDevoluciones::spdbtnModoGerenteDevolucionClick() {
  registros_.Gerente().MostrarModalClaveGerente(
      kAccionHistorialDevoluciones,
      QStringLiteral("Se abrió modal modo gerente en pantalla historial ventas devolucion"), true, true);
}

// The entry button and the reprint and close pair are exclusive: one side is visible exactly when
// the other is hidden.
void tbHistorialDevoluciones::MostrarGerente(bool abierto) {
  recModoGerenteHistorialDevolucion->setVisible(!abierto);
  recReimprimirTicketHistDev->setVisible(abierto);
  recCerrarModoGerenteHistDev->setVisible(abierto);
}

void tbHistorialDevoluciones::spdbtnCerrarModoGerenteHistDevClick() {
  EscribirLogOperaciones(QStringLiteral("Se cerró modo gerente en pantalla historial ventas devolución"));
  MostrarGerente(false);
  // Manager mode ends here too, not only its buttons.
  registros_.Gerente().CerrarModoGerente(true);
}

void tbHistorialDevoluciones::spdbtnReimprimirTicketHistDevClick() {
  if (tienda_.VerificarSeEstaSincronizando()) return;
  EscribirLogOperaciones(
      QStringLiteral("Se reimprimió ticket devolución en pantalla historial devoluciones"));
  const int fila = FilaElegida(strgrdHistorialDevoluciones);
  if (fila < 0) {
    tienda_.avisos().Mostrar(QStringLiteral("Indique un registro de la tabla"));
    return;
  }
  // The ids come from the cells' text. Both cells must have been filled when the row was added,
  // since item() returns null for a cell never set; text that is not a number would turn into 0.
  ReimprimirTicketDevolucion(strgrdHistorialDevoluciones->item(fila, IdDevolucion)->text().toInt(),
                             strgrdHistorialDevoluciones->item(fila, IdCliente)->text().toInt());
}

// Collects the local ticket data first, then generates the ticket in a job that works on copies.
// The busy test sits here so that it guards the job itself, whichever caller supplies the ids.
void tbHistorialDevoluciones::ReimprimirTicketDevolucion(int idDevolucion, int idCliente) {
  if (ocupada_) return;
  const QString contexto = QStringLiteral(" Error al generar reimpresión de ticket devolución : ");
  DatosLocalesTicketDevolucion datos;
  try {
    datos = LeerDatosTicketDevolucion(tienda_.almacen().DatosLumeqsysVR(), ContextoDeSesion(tienda_.sesion()),
                                      idCliente);
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, contexto);
    return;
  }
  SolicitudTicketDevolucion solicitud;
  solicitud.Reimpresion = true;
  solicitud.IdDevolucion = idDevolucion;
  solicitud.Ahora = Reloj();
  std::shared_ptr<PuertoDevoluciones> puerto = CrearPuerto();
  Ocupar(true, kEsperaRespuesta);
  ocupacion_.trabajos().Iniciar(
      this, [puerto, datos, solicitud] { return GenerarTicketDevolucion(*puerto, datos, solicitud); },
      [this](const std::variant<TicketGenerado, QString>& ticket) {
        Ocupar(false);
        // The job answers with one of two things: a QString is a message to log and show in place
        // of a ticket, and a TicketGenerado is ready to print.
        if (const QString* mensaje = std::get_if<QString>(&ticket)) {
          EscribirLogExcepciones(*mensaje);
          tienda_.avisos().Mostrar(*mensaje);
        } else if (ImprimirTicket) {
          ImprimirTicket(std::get<TicketGenerado>(ticket));
        }
      },
      [this, contexto](const std::exception_ptr& error) {
        Ocupar(false);
        MostrarFalloTrabajo(tienda_.avisos(), error, contexto);
      });
}

}  // namespace zarvo::ui

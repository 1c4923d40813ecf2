#include "sync/ui/PorConfirmarVentana.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/Trabajos.h"
#include "core/formats/Fechas.h"
#include "core/formats/Mascaras.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/store/AlmacenLocal.h"
#include "core/ui/BotonRectangulo.h"
#include "core/ui/CadenaFoco.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/Nombrado.h"
#include "core/ui/UnidadEstilos.h"
#include "core/ui/Ventana.h"
#include "sync/BloqueoSincronizacion.h"
#include "sync/ComprobacionIdCorte.h"
#include "sync/ComprobacionIdVenta.h"
#include "sync/CorridaSincronizacion.h"
#include "sync/EnvioInmediato.h"

namespace zarvo::ui {

namespace {

const QString kTitulo = QStringLiteral("Pendientes por confirmar");

QString TextoFecha(const QDateTime& fecha) { return fecha.isValid() ? DateTimeToTexto(fecha) : QString(); }

}  // namespace

PanelPorConfirmar::PanelPorConfirmar(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("recFondoPorConfirmar"));
  EstiloRectanguloBlanco(this);
  setFixedWidth(820);
  hide();
  auto* titulo = Nombrado(new QLabel(kTitulo, this), "lblTituloPorConfirmar");
  strgrdPorConfirmar = Nombrado(new QTableWidget(0, 5, this), "strgrdPorConfirmar");
  strgrdPorConfirmar->setHorizontalHeaderLabels({QStringLiteral("Pendiente"), QStringLiteral("Caja"),
                                                 QStringLiteral("Fecha"), QStringLiteral("Importe"),
                                                 QStringLiteral("Desde")});
  strgrdPorConfirmar->setColumnWidth(0, 330);
  strgrdPorConfirmar->setColumnWidth(1, 100);
  strgrdPorConfirmar->setColumnWidth(2, 130);
  strgrdPorConfirmar->setColumnWidth(3, 90);
  strgrdPorConfirmar->setColumnWidth(4, 130);
  strgrdPorConfirmar->setEditTriggers(QAbstractItemView::NoEditTriggers);
  strgrdPorConfirmar->setSelectionBehavior(QAbstractItemView::SelectRows);
  strgrdPorConfirmar->setSelectionMode(QAbstractItemView::SingleSelection);
  strgrdPorConfirmar->verticalHeader()->hide();
  lblSinPendientes =
      Nombrado(new QLabel(QStringLiteral("No hay pendientes por confirmar."), this), "lblSinPendientes");
  // The grid leaves Tab to the panel's ring: the answers are reached by keys.
  strgrdPorConfirmar->setTabKeyNavigation(false);
  QFrame* recLlego = nullptr;
  QFrame* recNoLlego = nullptr;
  QFrame* recCerrar = nullptr;
  btnLlego = BotonEnRectangulo("recLlego", "btnLlego", QStringLiteral("&Llegó"), this, &recLlego);
  btnNoLlego = BotonEnRectangulo("recNoLlego", "btnNoLlego", QStringLiteral("&No llegó"), this, &recNoLlego);
  btnCerrarPorConfirmar = BotonEnRectangulo("recCerrarPorConfirmar", "btnCerrarPorConfirmar",
                                            QStringLiteral("&Cerrar"), this, &recCerrar);
  EstiloGradienteRosaRedondeado(recCerrar);
  auto* botones = new QHBoxLayout;
  for (QFrame* rect : {recLlego, recNoLlego, recCerrar}) botones->addWidget(rect);
  (new CadenaFoco(this))
      ->Control(strgrdPorConfirmar)
      .Boton(btnLlego, recLlego)
      .Boton(btnNoLlego, recNoLlego)
      .Boton(btnCerrarPorConfirmar, recCerrar, CadenaFoco::Color::Rosa)
      .Inicio(strgrdPorConfirmar);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, btnCerrarPorConfirmar, &QPushButton::click);
  auto* capa = new QVBoxLayout(this);
  capa->addWidget(titulo);
  capa->addWidget(strgrdPorConfirmar);
  capa->addWidget(lblSinPendientes);
  capa->addLayout(botones);
}

PorConfirmarVentana::PorConfirmarVentana(Servicios<SesionTienda, Modales, Registros, Ocupacion> ventana,
                                         QObject* padre)
    : QObject(padre),
      tienda_(ventana),
      modales_(ventana),
      registros_(ventana),
      ocupacion_(ventana),
      panel_(new PanelPorConfirmar(ventana.De<Modales>().CapaFlotante())) {
  setObjectName(QStringLiteral("PorConfirmarVentana"));
  modales_.RegistrarModalFlotante(panel_);
  connect(panel_->btnLlego, &QPushButton::clicked, this, &PorConfirmarVentana::btnLlegoClick);
  connect(panel_->btnNoLlego, &QPushButton::clicked, this, &PorConfirmarVentana::btnNoLlegoClick);
  connect(panel_->btnCerrarPorConfirmar, &QPushButton::clicked, this,
          &PorConfirmarVentana::btnCerrarPorConfirmarClick);
  AccionGerente accion;
  accion.Pantalla = panel_;
  // Shown once the key modal has closed and given the pages back.
  accion.Abrir = [this] {
    gerente_ = registros_.Gerente().GerenteAutorizado();
    QTimer::singleShot(0, this, [this] { Mostrar(); });
  };
  accion.SoloClave = true;
  registros_.Gerente().RegistrarAccion(kAccionPorConfirmar, std::move(accion));
}

void PorConfirmarVentana::Abrir() {
  registros_.Gerente().MostrarModalClaveGerente(
      kAccionPorConfirmar, QStringLiteral("Se abrió modal modo gerente para pendientes por confirmar"), true,
      true);
}

void PorConfirmarVentana::Mostrar() {
  Llenar();
  modales_.MostrarModal(panel_);
  modales_.HabilitarPaginas(false);
  panel_->strgrdPorConfirmar->setFocus();
}

void PorConfirmarVentana::Llenar() {
  QTableWidget* grid = panel_->strgrdPorConfirmar;
  grid->setRowCount(0);
  piezas_.clear();
  try {
    piezas_ = sync::ObtenerPorConfirmar(tienda_.almacen().DatosLumeqsysVR());
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al obtener los pendientes por confirmar : "));
  }
  const QString mascara = tienda_.sesion().FormatoMoneda;
  for (const sync::TPorConfirmar& p : piezas_) {
    const int fila = grid->rowCount();
    grid->insertRow(fila);
    grid->setItem(
        fila, 0,
        new QTableWidgetItem(p.Enviado.isEmpty() ? p.Descripcion : p.Descripcion + u'\n' + p.Enviado));
    grid->setItem(fila, 1, new QTableWidgetItem(p.Caja));
    grid->setItem(fila, 2, new QTableWidgetItem(TextoFecha(p.Fecha)));
    grid->setItem(fila, 3,
                  new QTableWidgetItem(p.Importe ? FormatearNumero(*p.Importe, mascara) : QString()));
    grid->setItem(fila, 4, new QTableWidgetItem(TextoFecha(p.Desde)));
  }
  // A piece's name carries what is unknown or lacking: shown whole.
  grid->resizeRowsToContents();
  if (!piezas_.isEmpty()) grid->selectRow(0);
  panel_->lblSinPendientes->setVisible(piezas_.isEmpty());
  panel_->btnLlego->setEnabled(!piezas_.isEmpty());
  panel_->btnNoLlego->setEnabled(!piezas_.isEmpty());
}

void PorConfirmarVentana::btnLlegoClick() { Resolver(true); }

void PorConfirmarVentana::btnNoLlegoClick() { Resolver(false); }

void PorConfirmarVentana::btnCerrarPorConfirmarClick() {
  modales_.OcultarModal(panel_);
  modales_.HabilitarPaginas(true);
  if (EnfocarAlCerrar) EnfocarAlCerrar();
}

// "No llegó" sends the piece again, which doubles it if it did arrive: that
// question defaults to no. A piece that came back was refused under the id
// a manager gave: its questions default to no as well. The refused id typed
// again is taken only once the manager says it is the piece's; sending the
// piece again risks a second one in the back office, and is asked again in
// those words. A cut's, a shift's or a skim's id is taken only once the
// manager has compared the back office's record with the figures shown.
bool PorConfirmarVentana::Confirmado(const sync::TPorConfirmar& pieza, bool llego, int id,
                                     const sync::CifrasId& cifras) {
  Avisos& avisos = tienda_.avisos();
  // Cancelled: either answer is only noted, and nothing is sent. One the
  // back office cancelled needs nothing more there.
  if (pieza.Tipo == sync::TipoPorConfirmar::VentaCancelada && pieza.CanceladaEnBackoffice)
    return avisos.PreguntarNoPorOmision(
        (llego ? QStringLiteral("¿Llegó al back office %1? La canceló el back office: se anota y no se envía "
                                "nada más de ella.")
               : QStringLiteral("¿No llegó al back office %1? La canceló el back office: se anota y no se "
                                "envía nada más de ella."))
            .arg(pieza.Descripcion));
  if (pieza.Tipo == sync::TipoPorConfirmar::VentaCancelada)
    return avisos.PreguntarNoPorOmision(
        (llego
             ? QStringLiteral("¿Llegó al back office %1? Se anota y no se envía nada más de ella; cancélela "
                              "también en el back office.")
             : QStringLiteral("¿No llegó al back office %1? Se anota y no se envía nada más de ella."))
            .arg(pieza.Descripcion));
  // Cancelled after its cut: either answer only notes it as reviewed.
  if (pieza.Tipo == sync::TipoPorConfirmar::CanceladaTrasCorte)
    return avisos.PreguntarNoPorOmision(
        QStringLiteral("¿Revisó la %1? Su corte de caja la cuenta como pagada, como se imprimió, y así va al "
                       "back office: se anota como revisada y deja de listarse.")
            .arg(pieza.Descripcion));
  // In the back office under a wrong cut: "llegó" only notes it put right.
  if (pieza.Tipo == sync::TipoPorConfirmar::TurnoCorteAjeno)
    return avisos.PreguntarNoPorOmision(
        QStringLiteral("¿Ya corrigió en el back office el %1? Se anota y deja de listarse; no se envía de "
                       "nuevo.")
            .arg(pieza.Descripcion));
  // The back office holds another sale under its series and folio: "no
  // llegó" leaves it here, noted, and lets its cut go.
  if (!llego && (pieza.Tipo == sync::TipoPorConfirmar::OtraVenta ||
                 pieza.Tipo == sync::TipoPorConfirmar::VentaIndistinta))
    return avisos.PreguntarNoPorOmision(
        QStringLiteral(
            "¿No llegó al back office la %1? Queda en la terminal, anotada, sin enviarse nunca a esa "
            "otra venta; su corte de caja, su turno y sus retiros van al back office como se "
            "imprimieron.")
            .arg(pieza.Descripcion));
  // Listed for its record with none of its writes in doubt: either answer
  // drops that record's id, and the sale is judged again from its header.
  if (pieza.Tipo == sync::TipoPorConfirmar::Venta && pieza.PagosEnCurso.isEmpty() &&
      pieza.LineasEnCurso.isEmpty())
    return avisos.PreguntarNoPorOmision(
        QStringLiteral("¿%1 al back office %2? Deja de tomarse como de ese id: la siguiente "
                       "sincronización envía de nuevo su encabezado y lee lo que el back office ya tiene de "
                       "ella, que no se envía otra vez.")
            .arg(llego ? QStringLiteral("Llegó") : QStringLiteral("No llegó"), pieza.Descripcion));
  const bool devuelta = sync::Devuelta(pieza);
  if (llego && devuelta) {
    const QString otraVez = sync::PreguntaIdRechazado(pieza.Nombre, pieza.IdBackoffice, id);
    if (!otraVez.isEmpty() && !avisos.PreguntarNoPorOmision(otraVez)) return false;
  }
  if (llego && id > 0 && sync::ComprobarIdCorte(pieza.Tipo))
    return avisos.PreguntarNoPorOmision(sync::PreguntaIdCorte(pieza, id, cifras));
  const QString pregunta =
      !llego ? QStringLiteral("¿No llegó al back office %1? Se enviará en la siguiente sincronización.")
                   .arg(pieza.Descripcion)
      : id > 0 && sync::ComprobarIdVenta(pieza.Tipo)
          ? QStringLiteral(
                "¿Llegó al back office %1 con el id %2? Se comprueba en el back office que ese id es esta "
                "venta antes de tomarlo.")
                .arg(pieza.Descripcion, QString::number(id))
      : id > 0 ? QStringLiteral("¿Llegó al back office %1 con el id %2? Cuenta como enviado.")
                     .arg(pieza.Descripcion, QString::number(id))
               : QStringLiteral("¿Llegó al back office %1? Cuenta como enviado.").arg(pieza.Descripcion);
  if (llego) return avisos.Preguntar(pregunta);
  if (!devuelta) return avisos.PreguntarNoPorOmision(pregunta);
  return avisos.PreguntarNoPorOmision(pregunta) &&
         avisos.PreguntarNoPorOmision(sync::PreguntaReenvio(sync::PiezaDe(pieza.Tipo), pieza.Nombre));
}

void PorConfirmarVentana::Resolver(bool llego) {
  if (comprobando_) return;
  const int fila = panel_->strgrdPorConfirmar->currentRow();
  if (fila < 0 || fila >= piezas_.size()) {
    tienda_.avisos().Mostrar(QStringLiteral("Elija un pendiente de la lista."));
    return;
  }
  const sync::TPorConfirmar pieza = piezas_[fila];
  // Another sale stands in the back office for this one: "llegó" only
  // tells what happens to it.
  if (const QString aviso = sync::SinRespuesta(pieza, llego); !aviso.isEmpty()) {
    tienda_.avisos().Mostrar(aviso);
    return;
  }
  if (!llego && !sync::SinReenvio(pieza).isEmpty()) {
    tienda_.avisos().Mostrar(sync::SinReenvio(pieza));
    return;
  }
  int id = 0;
  sync::CifrasId cifras;
  if (llego && sync::PideIdBackoffice(pieza.Tipo)) {
    const std::optional<QString> texto =
        tienda_.avisos().Pedir(kTitulo, QStringLiteral("Id en el back office de ") + pieza.Descripcion, {});
    if (!texto) return;
    const std::optional<int> leido = sync::LeerIdBackoffice(*texto);
    if (!leido) {
      // A whole number past what the back office's ids reach is named so.
      tienda_.avisos().Mostrar(sync::IdDemasiadoGrande(*texto)
                                   ? QStringLiteral("El id %1 es demasiado grande.").arg(texto->trimmed())
                                   : QStringLiteral("El id debe ser un número entero mayor que cero."));
      return;
    }
    id = *leido;
    // Told before the figures are asked about; the answer checks it again.
    try {
      bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
      if (const QString ajeno = sync::IdBackofficeAjeno(conexion, pieza, id); !ajeno.isEmpty()) {
        tienda_.avisos().Mostrar(ajeno);
        return;
      }
      if (sync::ComprobarIdCorte(pieza.Tipo)) cifras = sync::CifrasParaComparar(conexion, pieza);
    } catch (const std::exception& e) {
      tienda_.MostrarExcepcion(e, QStringLiteral(" Error al confirmar el pendiente : "));
      return;
    }
  }
  if (!Confirmado(pieza, llego, id, cifras)) return;
  if (llego && sync::ComprobarIdVenta(pieza.Tipo)) return LlegoConIdVenta(pieza, id);
  // A run reads and writes these marks: no decision while one is under way.
  sync::BloqueoSincronizacion bloqueo(tienda_.sesion(), std::try_to_lock);
  if (!bloqueo.Tomado()) {
    tienda_.avisos().Mostrar(sync::kSincronizacionEnCurso);
    return;
  }
  try {
    if (!sync::ResolverPorConfirmar(tienda_.almacen().DatosLumeqsysVR(), pieza, llego, id, gerente_))
      tienda_.avisos().Mostrar(QStringLiteral("Ese pendiente ya no espera confirmación."));
  } catch (const std::invalid_argument& e) {
    // An id that became another piece's since it was asked about.
    tienda_.avisos().Mostrar(QString::fromUtf8(e.what()));
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al confirmar el pendiente : "));
  }
  Llenar();
}

// The back office is read on a worker, under the run hold: the answer
// either links the sale or tells the manager why not, the listing as it was.
void PorConfirmarVentana::LlegoConIdVenta(const sync::TPorConfirmar& pieza, int id) {
  auto bloqueo = std::make_shared<std::optional<sync::BloqueoSincronizacion>>();
  bloqueo->emplace(tienda_.sesion(), std::try_to_lock);
  if (!(*bloqueo)->Tomado()) {
    tienda_.avisos().Mostrar(sync::kSincronizacionEnCurso);
    return;
  }
  sync::ParametrosDescarga parametros = sync::SolicitudEnvioDe(tienda_.sesion()).parametros;
  // The manager waits on the read: the call limit, not a catalogue's.
  parametros.transporte = configuracion::NuevoTransporteEspera();
  comprobando_ = true;
  const auto terminar = [this, bloqueo] {
    bloqueo->reset();
    comprobando_ = false;
    Llenar();
  };
  ocupacion_.trabajos().IniciarConEspera(
      this, Trabajos::Espera::Progreso, QStringLiteral("Comprobando el id %1 en el back office…").arg(id),
      [almacen = &tienda_.almacen(), parametros, pieza, id, gerente = gerente_] {
        bd::Conexion conexion = almacen->AbrirConexionTrabajo();
        return sync::LlegoConIdVenta(conexion, parametros, pieza, id, gerente);
      },
      [this, terminar](const sync::RespuestaIdVenta& r) {
        terminar();
        if (!r.Mensaje.isEmpty()) tienda_.avisos().Mostrar(r.Mensaje);
        emit IdComprobado();
      },
      [this, terminar](const std::exception_ptr& error) {
        terminar();
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          tienda_.MostrarExcepcion(e, QStringLiteral(" Error al confirmar el pendiente : "));
        }
        emit IdComprobado();
      });
}

}  // namespace zarvo::ui

#include "sync/ui/VentaWebVentana.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/Trabajos.h"
#include "core/modules/Conectividad.h"
#include "core/modules/LNVendedores.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/store/AlmacenLocal.h"
#include "core/ui/BotonRectangulo.h"
#include "core/ui/CadenaFoco.h"
#include "core/ui/Nombrado.h"
#include "core/ui/PanelesLogin.h"
#include "core/ui/UnidadEstilos.h"
#include "core/ui/Ventana.h"
#include "sync/EnvioInmediato.h"
#include "sync/VentaWeb.h"

namespace zarvo::ui {

namespace {

const QString kSinConexion = QStringLiteral("Favor de verificar su conexión a internet");

// What the query's worker hands back.
struct RespuestaVentaWeb {
  enum class Fin { Hecha, SinConexion, Invalida } fin = Fin::Hecha;
  QList<backoffice::clPedidoReimpresion> ventas;
};

}  // namespace

// The modal `recFondoObtenerVentaWeb`: a sale the back office holds, found
// by series, folio and seller, and its ticket printed again.
class PanelVentaWeb : public QFrame {
 public:
  explicit PanelVentaWeb(QWidget* parent = nullptr);

  QLineEdit* edtSerieModalObtenerVentaWeb = nullptr;
  QLineEdit* edtFolioModalObtenerVentaWeb = nullptr;
  QComboBox* cmbVendedorModalObtenerVentaWeb = nullptr;
  QPushButton* spdbtnConsultarModalObtenerVentaWeb = nullptr;
  QTableWidget* strgrdVentasModalObtenerVentasWeb = nullptr;
  QPushButton* spdbtnCancelarModalObtenerVentaWeb = nullptr;
  QPushButton* spdbtnImprimirModalObtenerVentaWeb = nullptr;
  QPushButton* spdbtnImprimirYGuardarModalObtenerVentaWeb = nullptr;
};

PanelVentaWeb::PanelVentaWeb(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("recFondoObtenerVentaWeb"));
  EstiloRectanguloBlanco(this);
  hide();
  // The title is white: it sits on a purple band.
  auto* encabezado = new QFrame(this);
  EstiloGradienteMorado(encabezado);
  auto* titulo =
      Nombrado(new QLabel(QStringLiteral("Obtener venta de web"), encabezado), "lblTituloObtenerVentaWeb");
  titulo->setAlignment(Qt::AlignCenter);
  (new QHBoxLayout(encabezado))->addWidget(titulo);

  edtSerieModalObtenerVentaWeb = Nombrado(new QLineEdit(this), "edtSerieModalObtenerVentaWeb");
  edtFolioModalObtenerVentaWeb = Nombrado(new QLineEdit(this), "edtFolioModalObtenerVentaWeb");
  edtFolioModalObtenerVentaWeb->setMaxLength(sync::kDigitosFolioVentaWeb);
  edtFolioModalObtenerVentaWeb->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(sync::kDigitosFolioVentaWeb)),
      edtFolioModalObtenerVentaWeb));
  cmbVendedorModalObtenerVentaWeb = Nombrado(new QComboBox(this), "cmbVendedorModalObtenerVentaWeb");
  QFrame* consultar = nullptr;
  spdbtnConsultarModalObtenerVentaWeb =
      BotonEnRectangulo("recConsultarModalObtenerVentaWeb", "spdbtnConsultarModalObtenerVentaWeb",
                        QStringLiteral("C&onsultar"), this, &consultar);
  auto* filtros = new QHBoxLayout;
  const auto campo = [&](const QString& texto, QWidget* control) {
    filtros->addWidget(new QLabel(texto, this));
    filtros->addWidget(control, 1);
  };
  campo(QStringLiteral("Serie venta:*"), edtSerieModalObtenerVentaWeb);
  campo(QStringLiteral("Folio venta:*"), edtFolioModalObtenerVentaWeb);
  campo(QStringLiteral("Vendedor:*"), cmbVendedorModalObtenerVentaWeb);
  filtros->addWidget(consultar);

  strgrdVentasModalObtenerVentasWeb =
      Nombrado(new QTableWidget(0, 5, this), "strgrdVentasModalObtenerVentasWeb");
  QTableWidget* grid = strgrdVentasModalObtenerVentasWeb;
  grid->setHorizontalHeaderLabels({QStringLiteral("Serie y Folio"), QStringLiteral("Cliente"),
                                   QStringLiteral("SubTotal"), QStringLiteral("Total"), QString()});
  const int anchos[] = {150, 380, 150, 150, 1};
  for (int c = 0; c < 5; ++c) grid->setColumnWidth(c, anchos[c]);
  grid->setColumnHidden(4, true);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  grid->setMinimumWidth(860);
  EstiloEncabezadoGrid(grid);

  QFrame* cancelar = nullptr;
  spdbtnCancelarModalObtenerVentaWeb =
      BotonEnRectangulo("recCancelarModalObtenerVentaWeb", "spdbtnCancelarModalObtenerVentaWeb",
                        QStringLiteral("&Cancelar"), this, &cancelar);
  QFrame* imprimir = nullptr;
  spdbtnImprimirModalObtenerVentaWeb =
      BotonEnRectangulo("recImprimirModalObtenerVentaWeb", "spdbtnImprimirModalObtenerVentaWeb",
                        QStringLiteral("&Imprimir Ticket"), this, &imprimir);
  // Storing a back-office sale is not offered: its container stays hidden.
  QFrame* guardar = nullptr;
  spdbtnImprimirYGuardarModalObtenerVentaWeb = BotonEnRectangulo(
      "recImprimirYGuardarModalObtenerVentaWeb", "spdbtnImprimirYGuardarModalObtenerVentaWeb",
      QStringLiteral("&Guardar e Imprimir Ticket"), this, &guardar);
  guardar->hide();
  auto* botones = new QHBoxLayout;
  botones->addWidget(cancelar);
  botones->addWidget(guardar);
  botones->addWidget(imprimir);

  auto* capa = new QVBoxLayout(this);
  capa->addWidget(encabezado);
  capa->addLayout(filtros);
  capa->addWidget(grid);
  capa->addLayout(botones);
  // Enter in a filter runs "C&onsultar", as in every lookup; on a sale
  // found it prints it, as "&Imprimir Ticket" does. Escape is "&Cancelar".
  const auto consultarAlEnter = [boton = spdbtnConsultarModalObtenerVentaWeb] { boton->click(); };
  (new CadenaFoco(this))
      ->Control(edtSerieModalObtenerVentaWeb, consultarAlEnter)
      .Control(edtFolioModalObtenerVentaWeb, consultarAlEnter)
      .Control(cmbVendedorModalObtenerVentaWeb, consultarAlEnter)
      .Boton(spdbtnConsultarModalObtenerVentaWeb, consultar)
      .Control(grid, TomarFilaActual(grid, spdbtnImprimirModalObtenerVentaWeb))
      .Boton(spdbtnCancelarModalObtenerVentaWeb, cancelar, CadenaFoco::Color::Rosa)
      .Boton(spdbtnImprimirModalObtenerVentaWeb, imprimir)
      .Inicio(edtSerieModalObtenerVentaWeb);
  EscapeCancela(this, spdbtnCancelarModalObtenerVentaWeb);
}

VentaWebVentana::VentaWebVentana(Servicios<SesionTienda, Modales, Ocupacion> ventana,
                                 plataforma::Impresoras& impresoras, QObject* padre)
    : QObject(padre),
      tienda_(ventana),
      modales_(ventana),
      ocupacion_(ventana),
      impresoras_(impresoras),
      panel_(new PanelVentaWeb(ventana.De<Modales>().CapaFlotante())) {
  connect(panel_->spdbtnConsultarModalObtenerVentaWeb, &QPushButton::clicked, this,
          &VentaWebVentana::spdbtnConsultarModalObtenerVentaWebClick);
  connect(panel_->spdbtnCancelarModalObtenerVentaWeb, &QPushButton::clicked, this,
          &VentaWebVentana::spdbtnCancelarModalObtenerVentaWebClick);
  connect(panel_->spdbtnImprimirModalObtenerVentaWeb, &QPushButton::clicked, this,
          &VentaWebVentana::spdbtnImprimirModalObtenerVentaWebClick);
  connect(panel_->spdbtnImprimirYGuardarModalObtenerVentaWeb, &QPushButton::clicked, this,
          &VentaWebVentana::spdbtnImprimirYGuardarModalObtenerVentaWebClick);
}

VentaWebVentana::~VentaWebVentana() = default;

void VentaWebVentana::ModoGerente(bool mostrar) {
  if (MostrarModoGerenteHistorialVentas) MostrarModoGerenteHistorialVentas(mostrar);
}

void VentaWebVentana::spdbtnObtenerVentaWebClick() {
  if (panel_->isVisible()) return;
  if (!CheckInternet()) {
    tienda_.avisos().Mostrar(AvisoSinConexion(kSinConexion));
    return;
  }
  modales_.HabilitarPaginas(false);
  EscribirLogOperaciones(QStringLiteral("Se abrió modal obtener venta de web en pantalla historial ventas"));
  ModoGerente(false);
  bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
  VendedoresVentaWeb = ObtenerVendedoresPorIdEmpresa(conexion, tienda_.sesion().IdEmpresaActual);
  QComboBox* combo = panel_->cmbVendedorModalObtenerVentaWeb;
  if (!VendedoresVentaWeb.isEmpty()) {
    combo->clear();
    int asociado = -1;
    try {
      asociado = sync::IndiceVendedorAsociado(conexion, tienda_.UsuarioLogin(), VendedoresVentaWeb);
    } catch (const std::exception& e) {
      // The list still serves; the user picks the seller.
      EscribirLogExcepciones(TextoExcepcion(e, QStringLiteral(" Error al obtener el vendedor asociado : ")));
    }
    combo->addItem(QStringLiteral("Seleccione..."));
    for (const TVendedor& v : VendedoresVentaWeb) combo->addItem(v.NombreUsuario);
    combo->setCurrentIndex(asociado + 1);
  }
  QTableWidget* grid = panel_->strgrdVentasModalObtenerVentasWeb;
  grid->setRowCount(0);
  grid->clearSelection();
  PedidosVentaWeb.clear();
  panel_->edtSerieModalObtenerVentaWeb->clear();
  panel_->edtFolioModalObtenerVentaWeb->clear();
  modales_.MostrarModal(panel_);
  panel_->edtSerieModalObtenerVentaWeb->setFocus();
}

void VentaWebVentana::spdbtnConsultarModalObtenerVentaWebClick() {
  if (consultando_) return;
  int indice = panel_->cmbVendedorModalObtenerVentaWeb->currentIndex();
  // Names left from an earlier opening, when the company has no sellers
  // now, stand for no seller.
  if (indice > VendedoresVentaWeb.size()) indice = 0;
  const QString invalida = sync::ValidarConsultaVentaWeb(
      panel_->edtSerieModalObtenerVentaWeb->text(), panel_->edtFolioModalObtenerVentaWeb->text(), indice);
  sync::ConsultaVentaWeb consulta;
  const Sesion& sesion = tienda_.sesion();
  if (invalida.isEmpty()) {
    consulta.parametros = sync::SolicitudEnvioDe(sesion).parametros;
    // The cashier waits on the lookup: the call limit, not a catalogue's.
    consulta.parametros.transporte = configuracion::NuevoTransporteEspera();
    consulta.idVendedorWeb = VendedoresVentaWeb.value(indice - 1).IdVendedorWeb;
    consulta.idCaja = sesion.CajaActual.IdCaja;
    consulta.serie = panel_->edtSerieModalObtenerVentaWeb->text().trimmed();
    consulta.folio = panel_->edtFolioModalObtenerVentaWeb->text().trimmed().toInt();
  }
  consultando_ = true;
  const auto terminar = [this] { consultando_ = false; };
  // A refused check keeps what the grid showed; a query replaces it.
  const auto vaciar = [this] {
    panel_->strgrdVentasModalObtenerVentasWeb->setRowCount(0);
    PedidosVentaWeb.clear();
  };
  // The connection is checked first, as the modal always has: an input
  // message only once the back office can be reached.
  ocupacion_.trabajos().IniciarConEspera(
      this, Trabajos::Espera::Progreso, QStringLiteral("Buscando la venta en el back office…"),
      [consulta, invalida] {
        RespuestaVentaWeb r;
        if (!CheckInternet())
          r.fin = RespuestaVentaWeb::Fin::SinConexion;
        else if (!invalida.isEmpty())
          r.fin = RespuestaVentaWeb::Fin::Invalida;
        else
          r.ventas = sync::ConsultarVentasWeb(consulta);
        return r;
      },
      [this, terminar, vaciar, invalida](const RespuestaVentaWeb& r) {
        terminar();
        if (r.fin == RespuestaVentaWeb::Fin::Hecha) vaciar();
        if (r.fin == RespuestaVentaWeb::Fin::SinConexion) {
          tienda_.avisos().Mostrar(AvisoSinConexion(kSinConexion));
        } else if (r.fin == RespuestaVentaWeb::Fin::Invalida) {
          tienda_.avisos().Mostrar(invalida);
        } else if (r.ventas.isEmpty()) {
          tienda_.avisos().Mostrar(
              QStringLiteral("No se encontraron resultados con los datos proporcionados"));
        } else {
          PedidosVentaWeb = r.ventas;
          QTableWidget* grid = panel_->strgrdVentasModalObtenerVentasWeb;
          const Sesion& sesion = tienda_.sesion();
          bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
          for (const backoffice::clPedidoReimpresion& venta : PedidosVentaWeb) {
            const sync::CeldasVentaWeb celdas =
                sync::CeldasDeVentaWeb(conexion, venta, sesion.IdEmpresaActual, sesion.FormatoMoneda);
            const int fila = grid->rowCount();
            grid->insertRow(fila);
            int c = 0;
            for (const QString& texto : {celdas.SerieFolio, celdas.Cliente, celdas.SubTotal, celdas.Total})
              grid->setItem(fila, c++, new QTableWidgetItem(texto));
          }
          // The keys on the first sale found, ready to print it.
          grid->selectRow(0);
          grid->setFocus();
        }
        emit ConsultaTerminada();
      },
      [this, terminar, vaciar](const std::exception_ptr& error) {
        terminar();
        vaciar();
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          tienda_.MostrarExcepcion(e, QStringLiteral(" Error al consultar la venta de web : "));
        }
        emit ConsultaTerminada();
      });
}

int VentaWebVentana::FilaSeleccionada() const {
  const QList<QTableWidgetSelectionRange> rangos =
      panel_->strgrdVentasModalObtenerVentasWeb->selectedRanges();
  return rangos.isEmpty() ? -1 : rangos.first().topRow();
}

void VentaWebVentana::spdbtnImprimirModalObtenerVentaWebClick() {
  if (consultando_) return;
  const int fila = FilaSeleccionada();
  if (fila < 0 || fila >= PedidosVentaWeb.size()) {
    tienda_.avisos().Mostrar(QStringLiteral("Seleccione un registro del grid"));
    return;
  }
  GenerarTicketVentaWeb(fila);
  Cerrar();
}

void VentaWebVentana::spdbtnImprimirYGuardarModalObtenerVentaWebClick() {
  if (FilaSeleccionada() < 0) tienda_.avisos().Mostrar(QStringLiteral("Seleccione un registro del grid"));
}

void VentaWebVentana::spdbtnCancelarModalObtenerVentaWebClick() {
  if (consultando_) return;
  Cerrar();
}

void VentaWebVentana::Cerrar() {
  modales_.OcultarModal(panel_);
  ModoGerente(true);
  modales_.HabilitarPaginas(true);
}

void VentaWebVentana::GenerarTicketVentaWeb(int fila) {
  bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
  const TicketGenerado ticket = sync::GenerarTicketVentaWeb(
      conexion, tienda_.sesion(), tienda_.avisos(), PedidosVentaWeb.at(fila), QDateTime::currentDateTime());
  if (!ticket.Generado || !DestinoImpresion) return;
  try {
    if (!impresion_) impresion_ = std::make_unique<ImpresionTicket>(conexion, tienda_.avisos(), impresoras_);
    impresion_->ImprimirTicket(ticket, DestinoImpresion());
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Ocurrió un error al reimprimir el ticket "));
  }
}

QFrame& VentaWebVentana::Panel() { return *panel_; }

}  // namespace zarvo::ui

/*
 * Builds the sales-history page and runs its operations: querying by dates and customer,
 * reprinting, cancelling a sale and starting the sales synchronisation. Manager mode swaps the
 * filter row's manager buttons for a row of operations, and while a task runs the button twins
 * give way to plain labels so they cannot be pressed. The grid's model is the shared state: the
 * operations take their sale from its selected row, so it is emptied when its rows may be stale.
 * Handlers that read the database catch its failures, so the buttons come back afterwards.
 */
#include "payment/ui/PantallaHistorialVentas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Logs.h"
#include "core/store/BaseDatos.h"
#include "core/ui/BotonRectangulo.h"
#include "core/ui/CadenaFoco.h"
#include "core/ui/EtiquetaUltimaSincronizacion.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/PanelEnvioVentas.h"
#include "core/ui/Ventana.h"
#include "payment/AlmacenCobroBD.h"
#include "payment/CargaTicket.h"
#include "payment/HistorialVentas.h"
#include "payment/ui/ModeloHistorialVentas.h"

namespace zarvo::ui {
namespace {

// The cut already taken keeps the sale as it printed it.
const QString kCancelarConCorte = QStringLiteral(
    "La venta ya tiene corte de caja aplicado, la cancelación no cambia ese corte (la sigue contando como "
    "pagada, como se imprimió), ¿Desea continuar?");

// Both reprints share this test. It compares the status text held by the grid row exactly, and a
// sale in another status can be printed.
bool NoImprimible(const QString& estatus) {
  return estatus == QLatin1String("CANCELADO") || estatus == QLatin1String("ABIERTO");
}

}  // namespace

// One of the two is shown and the other hidden, so the button's place in the row stays taken while
// it cannot be pressed.
void PantallaHistorialVentas::Gemelo::Mostrar(bool conBoton) {
  rect->setVisible(conBoton);
  etiqueta->setVisible(!conBoton);
}

// Makes a button in its rectangle and the label that stands in for it, hidden at first. The parent
// must already have its layout, since both are added to it here; that is why the callers set the
// layout before the first call.
PantallaHistorialVentas::Gemelo PantallaHistorialVentas::Boton(const char* rect, const char* boton,
                                                               const char* etiqueta, const QString& texto,
                                                               QWidget* padre) {
  Gemelo g;
  g.boton = BotonEnRectangulo(rect, boton, texto, padre, &g.rect);
  // The "&" marks the button's shortcut, and a label without a buddy would print it: "&Consultar"
  // becomes "Consultar".
  g.etiqueta = new QLabel(QString(texto).remove(QLatin1Char('&')), padre);
  g.etiqueta->setObjectName(QString::fromLatin1(etiqueta));
  g.etiqueta->hide();
  padre->layout()->addWidget(g.rect);
  padre->layout()->addWidget(g.etiqueta);
  return g;
}

PantallaHistorialVentas::PantallaHistorialVentas(
    Servicios<SesionTienda, Navegacion, Modales, Ocupacion, Registros, PartesVentana> ventana,
    plataforma::Impresoras& impresoras)
    : tienda_(ventana), navegacion_(ventana), registros_(ventana), partes_(ventana), impresoras_(impresoras) {
  setObjectName(QStringLiteral("tbitemBusquedaArticulos"));
  setWindowTitle(QStringLiteral("Historial de Ventas"));
  auto* columna = new QVBoxLayout(this);

  auto* filtros = new QWidget(this);
  auto* filaFiltros = new QHBoxLayout(filtros);
  filaFiltros->setContentsMargins(0, 0, 0, 0);
  // Adds a title and its date picker at the end of the row, so the order of the calls is the order
  // on screen. The pickers start at today.
  auto fecha = [&](const char* nombre, const QString& titulo) {
    filaFiltros->addWidget(new QLabel(titulo, filtros));
    auto* edit = new QDateEdit(QDate::currentDate(), filtros);
    edit->setObjectName(QString::fromLatin1(nombre));
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setCalendarPopup(true);
    filaFiltros->addWidget(edit);
    return edit;
  };
  deFechaInicialHistorialVentas = fecha("deFechaInicialHistorialVentas", QStringLiteral("Fecha Inicial"));
  deFechaFinalHistorialVentas = fecha("deFechaFinalHistorialVentas", QStringLiteral("Fecha Final"));
  filaFiltros->addWidget(new QLabel(QStringLiteral("Cliente"), filtros));
  cbcomboclientesHistorial = new QComboBox(filtros);
  cbcomboclientesHistorial->setObjectName(QStringLiteral("cbcomboclientesHistorial"));
  filaFiltros->addWidget(cbcomboclientesHistorial, 1);
  consultar_ = Boton("recConsultarHisorialVentas", "btnConsultarHisorialVentas", "lblConsultarHisorialVentas",
                     QStringLiteral("&Consultar"), filtros);
  lytModoGerenteHistorialVentas = new QWidget(filtros);
  lytModoGerenteHistorialVentas->setObjectName(QStringLiteral("lytModoGerenteHistorialVentas"));
  // Has to be set before the Boton calls below, which add to this widget's layout.
  lytModoGerenteHistorialVentas->setLayout(new QHBoxLayout);
  lytModoGerenteHistorialVentas->layout()->setContentsMargins(0, 0, 0, 0);
  modoGerente_ =
      Boton("recModoGerenteHistorialVentas", "spdbtnModoGerenteHistorialVentas",
            "lblModoGerenteHistorialVentas", QStringLiteral("&Modo Gerente"), lytModoGerenteHistorialVentas);
  obtenerWeb_ = Boton("recbtnObtenerVentaWeb", "spdbtnObtenerVentaWeb", "lblObtenerVentaWeb",
                      QStringLiteral("&Obtener venta de web"), lytModoGerenteHistorialVentas);
  filaFiltros->addWidget(lytModoGerenteHistorialVentas);
  columna->addWidget(filtros);

  lytbtnOperacionesHistorialVentas = new QWidget(this);
  lytbtnOperacionesHistorialVentas->setObjectName(QStringLiteral("lytbtnOperacionesHistorialVentas"));
  lytbtnOperacionesHistorialVentas->setLayout(new QHBoxLayout);
  lytbtnOperacionesHistorialVentas->layout()->setContentsMargins(0, 0, 0, 0);
  QWidget* ops = lytbtnOperacionesHistorialVentas;
  ticket_ = Boton("trectbtnImprimirTicketHistorial", "spdbtnImprimirTicketHistorial",
                  "lblReimprimirTicketHistorialVentas", QStringLiteral("Reimprimir &Ticket"), ops);
  remision_ = Boton("trectbtnImprimirRemisionHistorial", "spdbtnImprimirRemisionHistorial",
                    "lblReimprimirRemisionHistorialVenta", QStringLiteral("Reimprimir &Remisión"), ops);
  cancelar_ = Boton("trectbtnCancelarPedido", "spdbtnCancelarPedido", "lblCancelarPedidoHistorialVentas",
                    QStringLiteral("Cancelar &Venta"), ops);
  cerrarGerente_ = Boton("recCerrarModoGerenteHistorialVentas", "spdbtnCerrarModoGerenteHistorialVentas",
                         "lblCerrarModoGerenteHistorialVenta", QStringLiteral("Cerrar Modo &Gerente"), ops);
  sincronizar_ = Boton("trectbtnSincronizarVentas", "spdbtnSincronizarVentas",
                       "lblSincronizarVentasHistorialVentas", QStringLiteral("&Sincronizar Ventas"), ops);
  // The manager row's web button has no label twin, so MostrarModoGerenteHistorialVentas does not
  // switch it; it comes and goes with the whole row.
  QPushButton* obtenerWebGerente =
      BotonEnRectangulo("recbtnObtenerVentaWebGerente", "spdbtnObtenerVentaWebGerente",
                        QStringLiteral("&Obtener venta de web"), ops, &obtenerWebGerente_);
  ops->layout()->addWidget(obtenerWebGerente_);
  // Neither reprint is offered until manager mode opens and picks one from the session's print
  // setting.
  OcultarReimpresiones();
  lytbtnOperacionesHistorialVentas->hide();
  columna->addWidget(lytbtnOperacionesHistorialVentas);

  modelo_ = new ModeloHistorialVentas(this);
  strgrdDetalleVentaHistorial = new QTableView(this);
  strgrdDetalleVentaHistorial->setObjectName(QStringLiteral("strgrdDetalleVentaHistorial"));
  strgrdDetalleVentaHistorial->setModel(modelo_);
  // Its rows may be stale once the outside synchronisation has finished.
  registros_.RegistrarSincronizacionExternaTerminada([this] { modelo_->Vaciar(); });
  strgrdDetalleVentaHistorial->setSelectionBehavior(QAbstractItemView::SelectRows);
  strgrdDetalleVentaHistorial->setSelectionMode(QAbstractItemView::SingleSelection);
  strgrdDetalleVentaHistorial->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Hiding comes after setModel, because before it the header has no columns to hide. The hidden
  // columns keep their data in the model.
  for (int c : {int(ModeloHistorialVentas::Id), int(ModeloHistorialVentas::NumeroOrden),
                int(ModeloHistorialVentas::Corte), int(ModeloHistorialVentas::Libre)})
    strgrdDetalleVentaHistorial->setColumnHidden(c, true);
  strgrdDetalleVentaHistorial->horizontalHeader()->setStretchLastSection(true);
  columna->addWidget(strgrdDetalleVentaHistorial, 1);
  columna->addWidget(
      EtiquetaUltimaSinc(registros_, QStringLiteral("lblFechaUltimaSincHistorialVentas"), this));

  connect(consultar_.boton, &QPushButton::clicked, this,
          &PantallaHistorialVentas::btnConsultarHisorialVentasClick);
  connect(modoGerente_.boton, &QPushButton::clicked, this,
          &PantallaHistorialVentas::spdbtnModoGerenteHistorialVentasClick);
  connect(cerrarGerente_.boton, &QPushButton::clicked, this,
          &PantallaHistorialVentas::spdbtnCerrarModoGerenteHistorialVentasClick);
  connect(ticket_.boton, &QPushButton::clicked, this,
          &PantallaHistorialVentas::spdbtnImprimirTicketHistorialClick);
  connect(remision_.boton, &QPushButton::clicked, this,
          &PantallaHistorialVentas::spdbtnImprimirRemisionHistorialClick);
  connect(cancelar_.boton, &QPushButton::clicked, this, &PantallaHistorialVentas::spdbtnCancelarPedidoClick);
  // The sending panel receives two of the page's functions: one swaps buttons and labels, the
  // other empties the grid. It can so hold the page still without knowing its widgets.
  envio_ = new PanelEnvioVentas(
      ventana, PanelEnvioVentas::Pantalla::HistorialVentas,
      {[this](bool mostrar) { MostrarModoGerenteHistorialVentas(mostrar); }, [this] { modelo_->Vaciar(); }},
      this);
  connect(sincronizar_.boton, &QPushButton::clicked, this,
          &PantallaHistorialVentas::spdbtnSincronizarVentasClick);
  // ObtenerVentaWeb is looked up at the press, so it may be assigned after the page is built;
  // while it is unset the press does nothing. isVisibleTo asks whether the rectangle is offered
  // within this page, whatever the state of the page's own window.
  const auto obtenerWeb = [this](QWidget* rect) {
    if (rect->isVisibleTo(this) && ObtenerVentaWeb) ObtenerVentaWeb();
  };
  // The helper is copied into both slots, as it is a local that ends with the constructor.
  connect(obtenerWeb_.boton, &QPushButton::clicked, this, [=, this] { obtenerWeb(obtenerWeb_.rect); });
  connect(obtenerWebGerente, &QPushButton::clicked, this, [=, this] { obtenerWeb(obtenerWebGerente_); });

  // Keyboard: Tab goes round the page's filters, the buttons offered now and
  // the grid; a button's rectangle shows the focus, Enter clicks it. A
  // button that gave way to its label is passed over.
  auto* cadena = new CadenaFoco(this, CadenaFoco::Tipo::Pantalla);
  cadena->Control(deFechaInicialHistorialVentas)
      .Control(deFechaFinalHistorialVentas)
      .Control(cbcomboclientesHistorial);
  for (Gemelo* g : {&consultar_, &modoGerente_, &obtenerWeb_, &ticket_, &remision_})
    cadena->Boton(g->boton, g->rect);
  // Linked outside the loops because it takes another focus colour, yet must keep its place
  // between the reprints and the closing button.
  cadena->Boton(cancelar_.boton, cancelar_.rect, CadenaFoco::Color::Rosa);
  for (Gemelo* g : {&cerrarGerente_, &sincronizar_}) cadena->Boton(g->boton, g->rect);
  cadena->Boton(obtenerWebGerente, obtenerWebGerente_).Control(strgrdDetalleVentaHistorial);

  // The toolbar's button to this page.
  spdbtnHistorialVentas = new QPushButton(QStringLiteral("Historial de Ventas"));
  spdbtnHistorialVentas->setObjectName(QStringLiteral("spdbtnHistorialVentas"));
  connect(spdbtnHistorialVentas, &QPushButton::clicked, this,
          &PantallaHistorialVentas::spdbtnHistorialVentasClick);
  partes_.AgregarABarra(spdbtnHistorialVentas);

  PantallaMenu entrada;
  entrada.Destino = Pagina::HistorialVentas;
  // Coming in through the menu starts afresh, with today's dates, a new customer list and no rows.
  // The toolbar's button keeps the dates and the rows.
  entrada.Preparar = [this] {
    deFechaInicialHistorialVentas->setDate(QDate::currentDate());
    deFechaFinalHistorialVentas->setDate(QDate::currentDate());
    CargarClientesConVentas();
    modelo_->Vaciar();
    return ResultadoEntrada::Mostrar;
  };
  entrada.AlMostrar = [this] { strgrdDetalleVentaHistorial->clearSelection(); };
  registros_.Menu().RegistrarEntrada(EntradaMenu::HistorialVentas, entrada);

  AccionGerente accion;
  accion.Pantalla = this;
  accion.Abrir = [this] {
    lytModoGerenteHistorialVentas->hide();
    const Sesion& sesion = tienda_.sesion();
    // The ticket wins when the session prints both kinds. With neither, reimpresion_ stays null
    // and manager mode offers no reprint. The choice has to be made before the twins are switched
    // on below, since that call is what shows the chosen one.
    if (sesion.ImprimeTicket)
      reimpresion_ = &ticket_;
    else if (sesion.ImprimeRemision)
      reimpresion_ = &remision_;
    lytbtnOperacionesHistorialVentas->show();
    MostrarModoGerenteHistorialVentas(true);
  };
  // Brings back the buttons that the manager press turned into labels.
  accion.Cancelar = [this] { MostrarModoGerenteHistorialVentas(true); };
  // Puts the two rows back as the closing button does, but writes no log entry and does not call
  // CerrarModoGerente.
  accion.SalirPorMenu = [this] {
    lytbtnOperacionesHistorialVentas->hide();
    lytModoGerenteHistorialVentas->show();
    OcultarReimpresiones();
  };
  registros_.Gerente().RegistrarAccion(kAccionHistorialVentas, std::move(accion));

  // A default that can be replaced by assigning another function. It is called at each print, so
  // the printer is looked up at that moment.
  DestinoImpresion = [this] { return DestinoUsuario(); };
}

PantallaHistorialVentas::~PantallaHistorialVentas() = default;

void PantallaHistorialVentas::OcultarReimpresiones() {
  // Only the button the print setting names shows, and only in manager mode.
  reimpresion_ = nullptr;
  // Hides both halves directly, because Mostrar would leave one of them visible.
  for (Gemelo* g : {&ticket_, &remision_}) {
    g->rect->hide();
    g->etiqueta->hide();
  }
}

// Rebuilds the customer filter. The first entry stands for no customer: the query tells it by its
// index 0, and reloading goes back to it, dropping an earlier choice.
void PantallaHistorialVentas::CargarClientesConVentas() {
  cbcomboclientesHistorial->clear();
  cbcomboclientesHistorial->addItem(QStringLiteral("Seleccione..."), 0);
  // If the read fails, the combo is left with its first entry alone, and sales can still be
  // queried without a customer.
  try {
    for (const ClienteConVentas& c :
         ClientesConVentas(tienda_.almacen().DatosLumeqsysVR(), tienda_.sesion().IdEmpresaActual))
      cbcomboclientesHistorial->addItem(c.Texto, c.IdCliente);
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al obtener clientes con ventas realizadas : "));
  }
  cbcomboclientesHistorial->setCurrentIndex(0);
}

// Also called after a cancellation to refresh the grid, so it works from the filters as they stand
// and needs no selected row.
void PantallaHistorialVentas::btnConsultarHisorialVentasClick() {
  if (tienda_.VerificarSeEstaSincronizando()) return;
  EscribirLogOperaciones(QStringLiteral("Se consultó ventas en pantalla historial de ventas"));
  // Equal dates pass, which is how a single day is asked for. A refused range leaves the rows
  // already listed untouched.
  if (deFechaInicialHistorialVentas->date() > deFechaFinalHistorialVentas->date()) {
    tienda_.avisos().Mostrar(QStringLiteral("La fecha final no puede ser menor a la fecha inicial"));
    return;
  }
  // Emptied before the read, so a query that fails leaves no rows from the earlier filter under
  // the new dates.
  modelo_->Vaciar();
  const Sesion& sesion = tienda_.sesion();
  FiltroVentas filtro;
  filtro.Inicial = deFechaInicialHistorialVentas->date();
  filtro.Final = deFechaFinalHistorialVentas->date();
  filtro.IdCaja = sesion.InfoVendedorActual.IdCaja;
  // The warehouse goes into the filter only when no customer is chosen; the register goes in
  // either way.
  if (cbcomboclientesHistorial->currentIndex() > 0)
    filtro.IdCliente = cbcomboclientesHistorial->currentData().toInt();
  else
    filtro.IdAlmacen = sesion.InfoVendedorActual.IdAlmacen;
  try {
    modelo_->Cargar(ConsultarVentas(tienda_.almacen().DatosLumeqsysVR(), filtro), sesion.FormatoNumero,
                    sesion.FormatoMoneda);
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al consultar las ventas : "));
  }
}

// Neither opens nor closes manager mode: true shows the buttons, false their labels. Twins inside
// a hidden row are switched too, and appear in that state when the row is shown.
void PantallaHistorialVentas::MostrarModoGerenteHistorialVentas(bool mostrar) {
  for (Gemelo* g : {&modoGerente_, &cerrarGerente_, &cancelar_, &consultar_, &sincronizar_, &obtenerWeb_})
    g->Mostrar(mostrar);
  // Only the reprint manager mode chose takes part.
  if (reimpresion_) reimpresion_->Mostrar(mostrar);
}

void PantallaHistorialVentas::spdbtnSincronizarVentasClick() { envio_->Iniciar(); }

void PantallaHistorialVentas::spdbtnHistorialVentasClick() {
  // Pressing the button while on the page changes nothing, so the chosen customer and the rows
  // survive.
  if (navegacion_.PaginaActual() == Pagina::HistorialVentas) return;
  CargarClientesConVentas();
  navegacion_.MostrarPagina(Pagina::HistorialVentas);
}

void PantallaHistorialVentas::spdbtnModoGerenteHistorialVentasClick() {
  // False leaves the page as it was. After true the labels stay until the action registered in the
  // constructor runs, as both its Abrir and its Cancelar end by showing the buttons.
  if (!registros_.Gerente().MostrarModalClaveGerente(
          kAccionHistorialVentas, QStringLiteral("Se abrió modal modo gerente en pantalla historial ventas"),
          true, true))
    return;
  MostrarModoGerenteHistorialVentas(false);
}

void PantallaHistorialVentas::spdbtnCerrarModoGerenteHistorialVentasClick() {
  EscribirLogOperaciones(QStringLiteral("Se cerró modo gerente en pantalla historial ventas"));
  // Clears reimpresion_ as well as hiding the twins; otherwise the next switch between buttons and
  // labels would bring the reprint back outside manager mode.
  OcultarReimpresiones();
  lytModoGerenteHistorialVentas->show();
  lytbtnOperacionesHistorialVentas->hide();
  registros_.Gerente().CerrarModoGerente(true);
}

// Gives -1 when no row is selected. Callers must test for it before calling Fila, which indexes
// the list without a check. The grid selects one row at most, so the first is the only one.
int PantallaHistorialVentas::FilaSeleccionada() const {
  const QModelIndexList filas = strgrdDetalleVentaHistorial->selectionModel()->selectedRows();
  return filas.isEmpty() ? -1 : filas.first().row();
}

// Gathers the print destination from the session as it is now. The ticket carries the user name as
// it was written, while the printer is looked up by the login name.
DestinoTicket PantallaHistorialVentas::DestinoUsuario() {
  const Sesion& sesion = tienda_.sesion();
  DestinoTicket d;
  d.Usuario = tienda_.UsuarioComoSeEscribio();
  d.IdEmpresa = sesion.IdEmpresaActual;
  d.RutaBaseDatos = sesion.RutaBaseDatos;
  d.Impresora = ImpresoraTicketUsuario(tienda_.almacen().DatosLumeqsysVR(), tienda_.UsuarioLogin());
  return d;
}

void PantallaHistorialVentas::spdbtnImprimirTicketHistorialClick() {
  if (tienda_.VerificarSeEstaSincronizando()) return;
  EscribirLogOperaciones(QStringLiteral("Se reimprimió ticket de venta en pantalla historial de ventas"));
  // The labels stand in until the last line of the handler. No branch below returns early and the
  // failures are caught, so the buttons are restored on those paths too.
  MostrarModoGerenteHistorialVentas(false);
  try {
    const int fila = FilaSeleccionada();
    // Tested before the selection, because an empty grid also gives -1 and would otherwise ask for
    // a sale that cannot be picked.
    if (modelo_->rowCount() == 0) {
      tienda_.avisos().Mostrar(QStringLiteral("No hay registros de ventas cargados"));
    } else if (fila < 0) {
      tienda_.avisos().Mostrar(QStringLiteral("Indique un número de venta"));
    } else if (NoImprimible(modelo_->Fila(fila).Estatus)) {
      tienda_.avisos().Mostrar(
          QStringLiteral("No se puede imprimir el ticket de ventas en estatus abierto o cancelado"));
    } else {
      OpcionesTicket opciones;
      opciones.Reimpresion = true;
      opciones.Ahora = QDateTime::currentDateTime();
      const TicketGenerado ticket = GenerarTicket(tienda_.almacen().DatosLumeqsysVR(), tienda_.sesion(),
                                                  tienda_.avisos(), modelo_->Fila(fila).Id, opciones);
      // Made once the store is open, and kept: a second press while it
      // prints is then ignored.
      if (!impresion_)
        impresion_ = std::make_unique<ImpresionTicket>(tienda_.almacen().DatosLumeqsysVR(), tienda_.avisos(),
                                                       impresoras_);
      // The destination is read inside the try, so a failed printer lookup ends in the same notice
      // as a failed ticket.
      impresion_->ImprimirTicket(ticket, DestinoImpresion());
    }
  } catch (const std::exception& e) {
    // The cashier gets a fixed sentence; the exception's type and text go to the log alone.
    EscribirLogExcepciones(QString::fromUtf8(typeid(e).name()) +
                           QStringLiteral(" Ocurrió un error al reimprimir el ticket ") +
                           QString::fromUtf8(e.what()));
    tienda_.avisos().Mostrar(QStringLiteral("Ocurrió un error al reimprimir el ticket"));
  }
  MostrarModoGerenteHistorialVentas(true);
}

void PantallaHistorialVentas::spdbtnImprimirRemisionHistorialClick() {
  if (tienda_.VerificarSeEstaSincronizando()) return;
  EscribirLogOperaciones(QStringLiteral("Se imprimió remisión de venta en pantalla historial de ventas"));
  MostrarModoGerenteHistorialVentas(false);
  try {
    const int fila = FilaSeleccionada();
    // An empty grid ends here as well, since it has no selection; the ticket reprint has a
    // separate notice for it.
    if (fila < 0) {
      tienda_.avisos().Mostrar(QStringLiteral("Indique un número de venta"));
    } else if (NoImprimible(modelo_->Fila(fila).Estatus)) {
      tienda_.avisos().Mostrar(
          QStringLiteral("No se puede imprimir la remisión de ventas en estatus abierto o cancelado"));
    } else if (ReimprimirRemision) {
      // The printing is done by a function assigned from outside. While none is assigned, the last
      // branch says that it is not available.
      ReimprimirRemision(modelo_->Fila(fila).Id);
    } else {
      tienda_.avisos().Mostrar(QStringLiteral("La impresión de remisiones no está disponible"));
    }
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al imprimir la remisión : "));
  }
  MostrarModoGerenteHistorialVentas(true);
}

void PantallaHistorialVentas::spdbtnCancelarPedidoClick() {
  if (tienda_.VerificarSeEstaSincronizando()) return;
  // The cancellation itself logs the order it cancels.
  const int fila = FilaSeleccionada();
  MostrarModoGerenteHistorialVentas(false);
  try {
    if (fila < 0) {
      tienda_.avisos().Mostrar(QStringLiteral("Indique un registro de venta a cancelar"));
    } else {
      bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
      // A copy rather than a reference, so the sale stays valid if the grid is emptied or reloaded
      // before the handler ends, for instance when a synchronisation finishes while the question
      // is open.
      const VentaListada venta = modelo_->Fila(fila);
      // The store's own flags decide, not the grid's text: the row may be
      // old. A refusal comes before the cut's question, which only a sale
      // that can be cancelled is asked.
      const QString motivo = MotivoNoCancelable(conexion, venta.Id);
      // The tests stop at the first that settles it. With a reason against cancelling, or with no
      // cut, CancelarPedido is called without a question; with a cut and no such reason the
      // cashier is asked, and a "no" ends the handler with nothing changed and no notice. The
      // reason itself is not shown here: the text the cashier reads is the one in the answer.
      const bool seguir = !motivo.isEmpty() || !PedidoConCorteCaja(conexion, venta.Id) ||
                          tienda_.avisos().Preguntar(kCancelarConCorte);
      if (seguir) {
        const RespuestaCancelacion r = CancelarPedido(conexion, venta.Id, tienda_.sesion().ModoGerenteActivo,
                                                      QDateTime::currentDateTime());
        // The query runs again before the notice, so the grid is already refreshed when the
        // message appears. A refusal leaves the rows and the selection alone.
        if (r.Correcto) btnConsultarHisorialVentasClick();
        tienda_.avisos().Mostrar(r.Mensaje);
      }
    }
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al cancelar la venta : "));
  }
  // Reached also when no row was selected, the question was declined or the cancellation failed.
  MostrarModoGerenteHistorialVentas(true);
}

}  // namespace zarvo::ui

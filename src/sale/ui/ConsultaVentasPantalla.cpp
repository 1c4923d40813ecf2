/*
 * Looks up stored sales between two dates in a modal over the sale page and hands the chosen one
 * on: shown through the page's cycle port, taken up again if still open, or sent to be paid if on
 * credit. Opening asks the sale flow first, and each way out tells the flow that the modal closed,
 * so the two must stay paired. A query fills ventas_ and the table model in the same order, which
 * lets a selected row number serve as the index into ventas_. Selecting a row decides which of the
 * pay and accept buttons are offered, and their handlers check again before acting.
 */
#include "sale/ui/ConsultaVentasPantalla.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Logs.h"
#include "core/ui/BotonRectangulo.h"
#include "core/ui/CadenaFoco.h"
#include "core/ui/Ventana.h"
#include "payment/LNMovtos.h"
#include "payment/LNPedidos.h"
#include "sale/FlujoVenta.h"
#include "sale/PedidosPorFecha.h"
#include "sale/ui/ControladorPago.h"

namespace zarvo::ui {
namespace {

// Positions in the model, counted from 0: the seven titled columns are 0 to 6, so the two hidden
// ones are 7 and 8. A visible column added before them shifts both numbers and the column count
// given to the model.
constexpr int kColumnaId = 7;
constexpr int kColumnaOrden = 8;

}  // namespace

// The button was made without a parent, so it gets its owner only when the layout it is put in
// belongs to a widget. Until then it would stay outside any window.
QFrame* ConsultaVentasPantalla::ColocarBoton(QBoxLayout& fila) {
  fila.addWidget(trectbtnConsultarHistorialVentas);
  return trectbtnConsultarHistorialVentas;
}

// Builds the modal once, on the window's floating layer, and leaves it hidden; later openings only
// empty it and set its dates. The widgets must exist before the focus chain and the connections
// that take their pointers.
ConsultaVentasPantalla::ConsultaVentasPantalla(PuertosPaginaVenta puertos,
                                               Servicios<SesionTienda, Modales> ventana)
    : QFrame(ventana.De<Modales>().CapaFlotante()), puertos_(puertos), tienda_(ventana), modales_(ventana) {
  setObjectName(QStringLiteral("rectFondoVentasHistorialPantallaVentas"));
  setFixedSize(850, 407);
  auto* columna = new QVBoxLayout(this);

  auto* fechas = new QHBoxLayout;
  // Captures the constructor's locals by reference, so it may only be called in here. Today is
  // just a starting value: each opening sets both dates again.
  auto fecha = [&](const char* nombre, const QString& titulo) {
    fechas->addWidget(new QLabel(titulo, this));
    auto* edit = new QDateEdit(QDate::currentDate(), this);
    edit->setObjectName(QString::fromLatin1(nombre));
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setCalendarPopup(true);
    fechas->addWidget(edit);
    return edit;
  };
  edtFechaInicialHistorialVentaPantalla =
      fecha("edtFechaInicialHistorialVentaPantalla", QStringLiteral("Fecha Inicial"));
  edtFechaFinalHistorialVentaPantalla =
      fecha("edtFechaFinalHistorialVentaPantalla", QStringLiteral("Fecha Final"));
  QFrame* recConsultar = nullptr;
  btnConsultarHistorialVentasPantalla =
      BotonEnRectangulo("recConsultarHistorialVentasPantalla", "btnConsultarHistorialVentasPantalla",
                        QStringLiteral("C&onsultar"), this, &recConsultar);
  fechas->addWidget(recConsultar);
  fechas->addStretch();
  columna->addLayout(fechas);

  modelo_ = new QStandardItemModel(0, 9, this);
  modelo_->setHorizontalHeaderLabels({QStringLiteral("Fecha"), QStringLiteral("Cantidad"),
                                      QStringLiteral("Importe"), QStringLiteral("Saldo"),
                                      QStringLiteral("Serie/Folio"), QStringLiteral("Cliente"),
                                      QStringLiteral("Estatus"), QString(), QString()});
  strgrdVentasHistorialPantalla = new QTableView(this);
  strgrdVentasHistorialPantalla->setObjectName(QStringLiteral("strgrdVentasHistorialPantalla"));
  strgrdVentasHistorialPantalla->setModel(modelo_);
  strgrdVentasHistorialPantalla->setSelectionBehavior(QAbstractItemView::SelectRows);
  // One row at most can be selected, which is why FilaSeleccionada may simply take the first.
  strgrdVentasHistorialPantalla->setSelectionMode(QAbstractItemView::SingleSelection);
  strgrdVentasHistorialPantalla->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Dragging a header changes only where a column is drawn, not its number in the model, so the
  // hidden columns stay the right ones.
  strgrdVentasHistorialPantalla->horizontalHeader()->setSectionsMovable(true);
  strgrdVentasHistorialPantalla->setColumnHidden(kColumnaId, true);
  strgrdVentasHistorialPantalla->setColumnHidden(kColumnaOrden, true);
  columna->addWidget(strgrdVentasHistorialPantalla, 1);
  lblMensajeRegistrosHistorialVentas = new QLabel(QStringLiteral("Sin datos para mostrar"), this);
  lblMensajeRegistrosHistorialVentas->setObjectName(QStringLiteral("lblMensajeRegistrosHistorialVentas"));
  lblMensajeRegistrosHistorialVentas->setAlignment(Qt::AlignCenter);
  lblMensajeRegistrosHistorialVentas->hide();
  columna->addWidget(lblMensajeRegistrosHistorialVentas);

  auto* botones = new QHBoxLayout;
  spdbtnAplicarPagoCredito = BotonEnRectangulo("recAplicarPagoCredito", "spdbtnAplicarPagoCredito",
                                               QStringLiteral("Aplicar &Pago"), this, &recAplicarPagoCredito);
  // Shown only once a selected sale is found to owe money, so it begins hidden. The rectangle is
  // what gets hidden and shown, and the button inside follows it.
  recAplicarPagoCredito->hide();
  botones->addWidget(recAplicarPagoCredito);
  botones->addStretch();
  btnAceptarSelHistorialVentasPantalla =
      BotonEnRectangulo("recAceptarSelHistorialVentasPantalla", "btnAceptarSelHistorialVentasPantalla",
                        QStringLiteral("&Aceptar"), this, &recAceptarSelHistorialVentasPantalla);
  botones->addWidget(recAceptarSelHistorialVentasPantalla);
  QFrame* recCancelar = nullptr;
  btnCancelarHistorialVentasPantalla =
      BotonEnRectangulo("recCancelarHistorialVentasPantalla", "btnCancelarHistorialVentasPantalla",
                        QStringLiteral("&Cancelar"), this, &recCancelar);
  botones->addWidget(recCancelar);
  columna->addLayout(botones);

  // Enter in a date lists the sales; on the list it takes the sale, as
  // "&Aceptar" does. Escape is "&Cancelar".
  QPushButton* consultar = btnConsultarHistorialVentasPantalla;
  (new CadenaFoco(this))
      ->Control(edtFechaInicialHistorialVentaPantalla, [consultar] { consultar->click(); })
      .Control(edtFechaFinalHistorialVentaPantalla, [consultar] { consultar->click(); })
      .Boton(btnConsultarHistorialVentasPantalla, recConsultar)
      .Control(strgrdVentasHistorialPantalla,
               TomarFilaActual(strgrdVentasHistorialPantalla, btnAceptarSelHistorialVentasPantalla))
      .Boton(spdbtnAplicarPagoCredito, recAplicarPagoCredito)
      .Boton(btnAceptarSelHistorialVentasPantalla, recAceptarSelHistorialVentasPantalla)
      .Boton(btnCancelarHistorialVentasPantalla, recCancelar, CadenaFoco::Color::Rosa)
      .Inicio(edtFechaInicialHistorialVentaPantalla);
  EscapeCancela(this, btnCancelarHistorialVentasPantalla);

  // The sale page's tool button; the page puts it in its row.
  spdbtnConsultarHistorialVentas =
      BotonEnRectangulo("trectbtnConsultarHistorialVentas", "spdbtnConsultarHistorialVentas",
                        QStringLiteral("&Ventas"), nullptr, &trectbtnConsultarHistorialVentas);

  connect(spdbtnConsultarHistorialVentas, &QPushButton::clicked, this,
          &ConsultaVentasPantalla::spdbtnConsultarHistorialVentasClick);
  connect(btnConsultarHistorialVentasPantalla, &QPushButton::clicked, this,
          &ConsultaVentasPantalla::btnConsultarHistorialVentasPantallaClick);
  // The selection model comes with setModel and is replaced by a later call to it, so this
  // connection has to follow setModel and would be lost if the model were set again.
  connect(strgrdVentasHistorialPantalla->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &ConsultaVentasPantalla::strgrdVentasHistorialPantallaSelectCell);
  connect(btnAceptarSelHistorialVentasPantalla, &QPushButton::clicked, this,
          &ConsultaVentasPantalla::btnAceptarSelHistorialVentasPantallaClick);
  connect(btnCancelarHistorialVentasPantalla, &QPushButton::clicked, this,
          &ConsultaVentasPantalla::btnCancelarHistorialVentasPantallaClick);
  connect(spdbtnAplicarPagoCredito, &QPushButton::clicked, this,
          &ConsultaVentasPantalla::spdbtnAplicarPagoCreditoClick);

  // A child that was never hidden explicitly appears together with its parent, so without this the
  // modal would show up with the window.
  hide();
  modales_.RegistrarModalFlotante(this);
}

// Empties rows and ventas_ together, since a row left without its sale would break the shared
// index. Removing rows can run the selection handler, so the pay button is hidden after that. The
// no-data label goes too: it speaks only of a finished query.
void ConsultaVentasPantalla::Vaciar() {
  modelo_->removeRows(0, modelo_->rowCount());
  ventas_.clear();
  strgrdVentasHistorialPantalla->clearSelection();
  recAplicarPagoCredito->hide();
  lblMensajeRegistrosHistorialVentas->hide();
}

void ConsultaVentasPantalla::spdbtnConsultarHistorialVentasClick() {
  // The flow may refuse a modal in its present state; then nothing has been opened and nothing
  // needs undoing.
  if (!puertos_.flujo.Ocurre(FlujoVenta::Evento::AbrirModal)) return;
  if (tienda_.VerificarSeEstaSincronizando()) {
    // The flow already counts the modal as open here, so leaving without this call would keep the
    // page covered by a modal that never appeared.
    puertos_.flujo.CerrarModal();
    return;
  }
  EscribirLogOperaciones(QStringLiteral("Se abrió modal consultar ventas existentes en pantalla ventas"));
  Vaciar();
  // The day the sales are stored with.
  const QDate hoy = QDate::currentDate();
  // Both ends start as today, so when the lookup below fails, which is only logged, the modal
  // still opens on a valid range: on the 5th, from the 5th to the 5th.
  DiasConsulta dias{hoy, hoy};
  try {
    const Sesion& sesion = tienda_.sesion();
    dias = DiasConsultaVentas(tienda_.almacen().DatosLumeqsysVR(), sesion.IdEmpresaActual,
                              sesion.InfoVendedorActual.IdCaja, hoy);
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al abrir la consulta de ventas: ") +
                           QString::fromUtf8(e.what()));
  }
  edtFechaInicialHistorialVentaPantalla->setDate(dias.Desde);
  edtFechaFinalHistorialVentaPantalla->setDate(dias.Hasta);
  // The last selection of an earlier opening may have hidden this button, and with an empty list
  // no selection comes to bring it back.
  recAceptarSelHistorialVentasPantalla->show();
  modales_.MostrarModal(this);
  edtFechaInicialHistorialVentaPantalla->setFocus();
}

void ConsultaVentasPantalla::btnConsultarHistorialVentasPantallaClick() {
  EscribirLogOperaciones(QStringLiteral("Se consultaron ventas existentes en pantalla ventas"));
  // Equal dates pass and mean one day; from the 6th to the 5th is refused. The check comes before
  // Vaciar, so a refused range leaves the previous list and its selection in place.
  if (edtFechaInicialHistorialVentaPantalla->date() > edtFechaFinalHistorialVentaPantalla->date()) {
    tienda_.avisos().Mostrar(QStringLiteral("La fecha final no puede ser menor a la fecha inicial"));
    return;
  }
  Vaciar();
  const Sesion& sesion = tienda_.sesion();
  bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
  try {
    FiltroVentas filtro;
    filtro.Inicial = edtFechaInicialHistorialVentaPantalla->date();
    filtro.Final = edtFechaFinalHistorialVentaPantalla->date();
    filtro.IdCaja = sesion.InfoVendedorActual.IdCaja;
    filtro.IdAlmacen = sesion.InfoVendedorActual.IdAlmacen;
    filtro.IdEmpresa = sesion.IdEmpresaActual;
    // Stored before any row is added, so the handler run by the selection below finds its sale. If
    // a balance fails halfway, the rows already added still match the first entries of ventas_.
    ventas_ = ConsultarVentas(conexion, filtro);
    for (const VentaListada& v : ventas_) {
      // Each sale's balance is worked out with the connection at hand, inside the same try: one
      // failure ends the listing and is shown to the user.
      const double saldo = SaldoVentaListada(conexion, v, sesion.FormatoNumero);
      QList<QStandardItem*> fila;
      for (const QString& celda : CeldasConsulta(v, saldo, sesion.FormatoNumero, sesion.FormatoMoneda))
        fila << new QStandardItem(celda);
      modelo_->appendRow(fila);
    }
    // Reached only when the query and all its rows succeeded, so a failed query is not passed off
    // as one without results.
    lblMensajeRegistrosHistorialVentas->setVisible(ventas_.empty());
    if (!ventas_.empty()) {
      strgrdVentasHistorialPantalla->setFocus();
      // Selecting the first row runs the selection handler, which sets the pay and accept buttons
      // for it without a click.
      strgrdVentasHistorialPantalla->selectRow(0);
      strgrdVentasHistorialPantalla->scrollTo(modelo_->index(0, 0));
    }
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error consultar ventas : "));
  }
}

// Gives -1 when nothing is selected, as after Vaciar, so callers must test it before indexing
// ventas_.
int ConsultaVentasPantalla::FilaSeleccionada() const {
  const QModelIndexList filas = strgrdVentasHistorialPantalla->selectionModel()->selectedRows();
  return filas.isEmpty() ? -1 : filas.first().row();
}

// Runs on each selection change, also when the selection is emptied: then the row is -1, no
// balance is asked for, the pay button hides and the accept button shows.
void ConsultaVentasPantalla::strgrdVentasHistorialPantallaSelectCell() {
  const int fila = FilaSeleccionada();
  bool conSaldo = false;
  if (fila >= 0 && fila < int(ventas_.size())) {
    // A failure here only leaves the payment button hidden.
    const VentaListada& v = ventas_[std::size_t(fila)];
    bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
    // The tests go from cheapest on: a cancelled sale costs no query, and the balance is asked for
    // only if the sale is on credit. A balance of 12.50 shows the button, 0 does not.
    conSaldo = v.Estatus != QLatin1String("CANCELADO") && ValidarVentaCredito(conexion, v.Id) &&
               ObtenerSaldoVentaCredito(conexion, v.Id, tienda_.sesion().FormatoNumero) > 0;
  }
  recAplicarPagoCredito->setVisible(conSaldo);
  // ContinuarVentaAbierta is tested as a flag, so an unset callback hides the button for open
  // sales only.
  recAceptarSelHistorialVentasPantalla->setVisible(!EsAbierta(fila) || ContinuarVentaAbierta);
}

// Takes any row number, -1 included, and answers false outside the list, so callers need no range
// check of their own.
bool ConsultaVentasPantalla::EsAbierta(int fila) const {
  return fila >= 0 && fila < int(ventas_.size()) &&
         ventas_[std::size_t(fila)].Estatus == kEstatusPedidoAbierto;
}

// Shared by accepting and cancelling. The entry gets the focus last, once the modal no longer
// covers the page, so the next code can be typed or scanned at once.
void ConsultaVentasPantalla::Cerrar() {
  modales_.OcultarModal(this);
  puertos_.flujo.CerrarModal();
  puertos_.entrada.EnfocarEntrada();
}

void ConsultaVentasPantalla::btnAceptarSelHistorialVentasPantallaClick() {
  const int fila = FilaSeleccionada();
  if (fila < 0) {
    tienda_.avisos().Mostrar(QStringLiteral("Favor de seleccionar una venta"));
    return;
  }
  // The same condition that hides the button, tested again here so that accepting does not depend
  // on the button's visibility.
  if (EsAbierta(fila) && !ContinuarVentaAbierta) return;
  EscribirLogOperaciones(QStringLiteral("Se seleccionó y cargo una venta en pantalla ventas"));
  // Kept for the cash check at the end, which must know what kind of sale was taken after the
  // modal has closed.
  const bool abierta = EsAbierta(fila);
  try {
    const int idVenta = ventas_[std::size_t(fila)].Id;
    if (abierta)
      ContinuarVentaAbierta(idVenta);
    else if (!puertos_.ciclo.MostrarVentaConsultada(idVenta))
      return;
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al obtener la venta seleccionada : "));
  }
  Cerrar();
  // Selling goes on: as on every way into a sale, no open shift or too much
  // cash opens the cash modal, once the lookup is gone.
  if (abierta && RevisarEfectivoEnCaja) RevisarEfectivoEnCaja();
}

void ConsultaVentasPantalla::btnCancelarHistorialVentasPantallaClick() {
  EscribirLogOperaciones(QStringLiteral("Se cerró modal consulta de ventas en pantalla ventas"));
  Cerrar();
}

void ConsultaVentasPantalla::spdbtnAplicarPagoCreditoClick() {
  const int fila = FilaSeleccionada();
  // Has to come before the modal is hidden: isVisible is false for a child of a hidden widget, so
  // afterwards the payment would never go through.
  if (fila < 0 || !recAplicarPagoCredito->isVisible()) return;
  const int idVenta = ventas_[std::size_t(fila)].Id;
  // Closes step by step instead of through Cerrar, which would send the focus to the entry
  // although the payment comes next. The modal and the flow are released before the callback, so
  // the payment starts on an uncovered page.
  modales_.OcultarModal(this);
  puertos_.flujo.CerrarModal();
  if (PagarCredito) PagarCredito(idVenta);
}

}  // namespace zarvo::ui

/*
 * Searches customers by number or name in a modal and hands the chosen one to a sale. Two uses
 * share it: the ordinary sale enters by spdbtnBuscaClientesModalClick and gets the change through
 * pedido_, while the quick sale enters by AbrirVentaAgil and is answered through callbacks. A set
 * alElegirAgil_ is what tells them apart, so it is emptied when the quick use ends. Openings pass
 * through Abrir, which the sale's flow can refuse; accepting and cancelling pass through Cerrar,
 * which releases the flow. The error text must be settled before Abrir, which shows its label
 * accordingly.
 */
#include "sale/ui/SeleccionClientes.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

#include "core/Avisos.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/store/AlmacenLocal.h"
#include "core/ui/BotonRectangulo.h"
#include "core/ui/CadenaFoco.h"
#include "core/ui/UnidadEstilos.h"
#include "core/ui/Ventana.h"
#include "sale/ClientesVentaBD.h"
#include "sale/FlujoVenta.h"
#include "sale/LNClientes.h"
#include "sale/Venta.h"
#include "sale/ui/ControlPedidoPendiente.h"

namespace zarvo::ui {

SeleccionClientes::SeleccionClientes(PuertosPaginaVenta puertos, Servicios<SesionTienda, Modales> ventana,
                                     ControlPedidoPendiente& pedido)
    : QFrame(ventana.De<Modales>().CapaFlotante()),
      puertos_(puertos),
      tienda_(ventana),
      modales_(ventana),
      pedido_(pedido) {
  setObjectName(QStringLiteral("trectSeleccionClientes"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  setStyleSheet(QStringLiteral("#trectSeleccionClientes { background: white; }"));

  auto* titulo = new QLabel(QStringLiteral("Clientes"), this);
  edtNumeroCliente = new QLineEdit(this);
  edtNumeroCliente->setObjectName(QStringLiteral("edtNumeroCliente"));
  edtNumeroCliente->setPlaceholderText(QStringLiteral("No. Cliente"));
  EstiloFondoControl(edtNumeroCliente);
  edtNombreClienteFiltro = new QLineEdit(this);
  edtNombreClienteFiltro->setObjectName(QStringLiteral("edtNombreClienteFiltro"));
  edtNombreClienteFiltro->setPlaceholderText(QStringLiteral("Razón Social"));
  EstiloFondoControl(edtNombreClienteFiltro);
  // BotonEnRectangulo fills these with the frames, which get the gradient and go into the layouts;
  // the pointers it returns are the buttons whose clicks are connected.
  QFrame *recConsultar = nullptr, *recAceptar = nullptr, *recCancelar = nullptr;
  spdbtnConsultaClientesFiltro =
      BotonEnRectangulo("trectbtnConsultaClientesFiltro", "spdbtnConsultaClientesFiltro",
                        QStringLiteral("C&onsultar"), this, &recConsultar);
  EstiloGradienteMoradoRedondeado(recConsultar);
  strgrdClientes = new QTableWidget(0, 2, this);
  strgrdClientes->setObjectName(QStringLiteral("strgrdClientes"));
  strgrdClientes->setHorizontalHeaderLabels({QStringLiteral("Cliente"), QStringLiteral("Número")});
  // Column 1 keeps the bare number out of sight, so accepting a row need not cut it out of the
  // "number/name" text of column 0.
  strgrdClientes->setColumnHidden(1, true);
  strgrdClientes->setSelectionBehavior(QAbstractItemView::SelectRows);
  strgrdClientes->setSelectionMode(QAbstractItemView::SingleSelection);
  strgrdClientes->setEditTriggers(QAbstractItemView::NoEditTriggers);
  strgrdClientes->horizontalHeader()->setStretchLastSection(true);
  strgrdClientes->verticalHeader()->hide();
  EstiloEncabezadoGrid(strgrdClientes);
  lblMensajeRegistrosClientes = new QLabel(QStringLiteral("Sin datos para mostrar"), this);
  lblMensajeRegistrosClientes->setObjectName(QStringLiteral("lblMensajeRegistrosClientes"));
  lblMensajeErrorModalCliente = new QLabel(this);
  lblMensajeErrorModalCliente->setObjectName(QStringLiteral("lblMensajeErrorModalCliente"));
  EstiloTextoRojo(lblMensajeErrorModalCliente);
  spdbtnAceptarClienteLista = BotonEnRectangulo("trectbtnAceptarClienteLista", "spdbtnAceptarClienteLista",
                                                QStringLiteral("&Aceptar"), this, &recAceptar);
  EstiloGradienteMoradoRedondeado(recAceptar);
  spdbtnCancelarClienteLista = BotonEnRectangulo("trectbtnCancelarClienteLista", "spdbtnCancelarClienteLista",
                                                 QStringLiteral("&Cancelar"), this, &recCancelar);
  EstiloGradienteRosaRedondeado(recCancelar);

  auto* filtros = new QHBoxLayout;
  filtros->addWidget(edtNumeroCliente);
  filtros->addWidget(edtNombreClienteFiltro, 1);
  filtros->addWidget(recConsultar);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(recAceptar);
  botones->addWidget(recCancelar);
  auto* columna = new QVBoxLayout(this);
  columna->addWidget(titulo);
  columna->addLayout(filtros);
  columna->addWidget(lblMensajeErrorModalCliente);
  columna->addWidget(strgrdClientes, 1);
  columna->addWidget(lblMensajeRegistrosClientes);
  columna->addLayout(botones);
  setFixedSize(640, 480);

  // Enter in a filter with text runs the search.
  const auto consultarSiHayTexto = [this](QLineEdit* filtro) {
    return [this, filtro] {
      if (!filtro->text().isEmpty()) spdbtnConsultaClientesFiltroClick();
    };
  };
  (new CadenaFoco(this))
      ->Control(edtNumeroCliente, consultarSiHayTexto(edtNumeroCliente))
      .Control(edtNombreClienteFiltro, consultarSiHayTexto(edtNombreClienteFiltro))
      .Boton(spdbtnConsultaClientesFiltro, recConsultar)
      .Control(strgrdClientes, [this] { spdbtnAceptarClienteListaClick(); })
      .Boton(spdbtnAceptarClienteLista, recAceptar)
      .Boton(spdbtnCancelarClienteLista, recCancelar, CadenaFoco::Color::Rosa)
      .Inicio(edtNumeroCliente);

  connect(spdbtnConsultaClientesFiltro, &QPushButton::clicked, this,
          &SeleccionClientes::spdbtnConsultaClientesFiltroClick);
  connect(spdbtnAceptarClienteLista, &QPushButton::clicked, this,
          &SeleccionClientes::spdbtnAceptarClienteListaClick);
  connect(spdbtnCancelarClienteLista, &QPushButton::clicked, this,
          &SeleccionClientes::spdbtnCancelarClienteListaClick);
  // A double click accepts like the button. The cell's row and column are not passed on, because
  // the accept step reads the grid's selection.
  connect(strgrdClientes, &QTableWidget::cellDoubleClicked, this,
          &SeleccionClientes::spdbtnAceptarClienteListaClick);

  // An explicit hide keeps the frame from appearing together with its parent layer; only Abrir
  // shows it.
  hide();
  modales_.RegistrarModalFlotante(this);
}

// Clears the name filter and the results but not the number filter: the callers that want that one
// empty clear it themselves.
void SeleccionClientes::LimpiarFiltros() {
  edtNombreClienteFiltro->clear();
  strgrdClientes->setRowCount(0);
  strgrdClientes->clearSelection();
}

// Asks the flow first and touches nothing when it refuses. The result matters to AbrirVentaAgil,
// which must answer its caller if the modal stays closed.
bool SeleccionClientes::Abrir() {
  if (!puertos_.flujo.Ocurre(FlujoVenta::Evento::AbrirModal)) return false;
  lblMensajeRegistrosClientes->hide();
  // The label shows only if a caller left a text in it, so "not found" has to be written before
  // this call and an old message cleared.
  lblMensajeErrorModalCliente->setVisible(!lblMensajeErrorModalCliente->text().isEmpty());
  modales_.MostrarModal(this);
  abierta_ = true;
  edtNumeroCliente->setFocus();
  return true;
}

// Undoes Abrir: the error is wiped so it cannot show at the next opening, and the flow leaves the
// modal before the focus returns to the entry. The quick-sale callbacks are not touched here; the
// callers take them out.
void SeleccionClientes::Cerrar() {
  abierta_ = false;
  lblMensajeErrorModalCliente->clear();
  lblMensajeErrorModalCliente->hide();
  modales_.OcultarModal(this);
  puertos_.entrada.MostrarInfoProducto({});
  puertos_.flujo.CerrarModal();
  puertos_.entrada.EnfocarEntrada();
}

// Resolves the customer number held by the sale. Without a customer in the header it opens an
// empty search; an unknown number opens the modal with an error; a known one changes the sale's
// customer with no modal at all.
void SeleccionClientes::spdbtnBuscaClientesModalClick() {
  // A stored sale shown is never traded for a new one with another customer.
  if (!puertos_.flujo.Permite(FlujoVenta::Accion::Buscar)) return;
  // A true answer ends the action before anything is logged or read from the store.
  if (tienda_.VerificarSeEstaSincronizando()) return;
  EscribirLogOperaciones(QStringLiteral("Se abrió modal consulta clientes en pantalla de venta"));
  lblMensajeErrorModalCliente->clear();
  if (puertos_.encabezado.SinCliente()) {
    edtNumeroCliente->clear();
    LimpiarFiltros();
    Abrir();
    return;
  }
  try {
    const std::optional<ClienteDefault> cliente =
        LeerClientePorNumero(tienda_.almacen().DatosLumeqsysVR(), puertos_.venta().Identidad().NumeroCliente,
                             tienda_.sesion().IdEmpresaActual);
    if (!cliente) {
      AbrirClienteNoEncontrado();
      return;
    }
    // The same customer again changes nothing: if the sale has id 5 and the number resolves to id
    // 5, it stops here; id 9 would go on to the change.
    if (cliente->Cliente.IdCliente == puertos_.venta().Cliente().IdCliente) return;
    pedido_.CambiarClienteVenta(*cliente);
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al buscar el cliente : "));
  }
}

void SeleccionClientes::AbrirClienteNoEncontrado() {
  // Kept closed: the entry shows the sale's own customer again.
  if (!puertos_.flujo.Permite(FlujoVenta::Accion::AbrirModal)) {
    puertos_.encabezado.MostrarNumeroCliente(puertos_.venta().Cliente().NumeroCliente);
    return;
  }
  // Written before Abrir, which decides from this text whether to show the label.
  lblMensajeErrorModalCliente->setText(QStringLiteral("No se encontró el cliente"));
  LimpiarFiltros();
  // The header's number is blanked while the user searches; cancelling puts the sale's own number
  // back if the header still has no customer.
  puertos_.encabezado.MostrarNumeroCliente({});
  Abrir();
}

void SeleccionClientes::spdbtnConsultaClientesFiltroClick() {
  if (tienda_.VerificarSeEstaSincronizando()) return;
  EscribirLogOperaciones(QStringLiteral("Se consultaron clientes en modal clientes de pantalla ventas"));
  ConsultarClientesFiltro();
}

// The search comes before any change to the grid, so if it throws, the former rows stay and only
// the error is reported.
void SeleccionClientes::ConsultarClientesFiltro() {
  try {
    const QList<ClienteEncontrado> clientes =
        BuscarClientes(tienda_.almacen().DatosLumeqsysVR(), edtNombreClienteFiltro->text(),
                       edtNumeroCliente->text(), tienda_.sesion().IdEmpresaActual);
    lblMensajeRegistrosClientes->hide();
    strgrdClientes->clearSelection();
    // Going through zero rows discards the old items before the grid is sized for the new ones.
    strgrdClientes->setRowCount(0);
    strgrdClientes->setRowCount(int(clientes.size()));
    for (int i = 0; i < clientes.size(); ++i) {
      const ClienteEncontrado& c = clientes[i];
      strgrdClientes->setItem(i, 0, new QTableWidgetItem(c.NumeroCliente + u'/' + c.RazonSocial));
      strgrdClientes->setItem(i, 1, new QTableWidgetItem(c.NumeroCliente));
    }
    // With no matches the notice shows and the focus stays where it was, ready for another filter.
    if (clientes.isEmpty()) {
      lblMensajeRegistrosClientes->show();
      return;
    }
    strgrdClientes->selectRow(0);
    strgrdClientes->scrollToTop();
    // With the first row selected and the focus on the grid, the result can be accepted from the
    // keyboard.
    strgrdClientes->setFocus();
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al obtener el cliente  : "));
  }
}

// Refusals for a missing selection or missing data return before Cerrar, so the modal stays open
// for another choice.
void SeleccionClientes::spdbtnAceptarClienteListaClick() {
  try {
    if (tienda_.VerificarSeEstaSincronizando()) return;
    // The log text depends on alElegirAgil_, so it is chosen before that callback is taken out
    // below.
    EscribirLogOperaciones(
        alElegirAgil_ ? QStringLiteral("Se seleccionó un cliente desde modal clientes en pantalla venta ágil")
                      : QStringLiteral("Se seleccionó un cliente desde modal clientes en pantalla ventas"));
    const QList<QTableWidgetItem*> elegidos = strgrdClientes->selectedItems();
    if (elegidos.isEmpty()) {
      tienda_.avisos().Mostrar(QStringLiteral("Favor de seleccionar un cliente"));
      return;
    }
    const int fila = elegidos.first()->row();
    const QString visible = strgrdClientes->item(fila, 0)->text();
    // A legal name may itself hold "/": only the first one separates.
    const qsizetype barra = visible.indexOf(u'/');
    QString numero = barra < 0 ? visible.trimmed() : visible.left(barra).trimmed();
    // "15/Sur S/A" gives the name "Sur S/A". A text without a slash gives an empty name, which the
    // check below refuses.
    const QString razonSocial = barra < 0 ? QString() : visible.mid(barra + 1).trimmed();
    numero = strgrdClientes->item(fila, 1)->text();
    if (numero.isEmpty() || razonSocial.isEmpty()) {
      tienda_.avisos().Mostrar(
          QStringLiteral("El Cliente seleccionado no cuenta con el dato Número Cliente"));
      return;
    }
    // Read while the modal is still open: if it throws, the modal and the quick-sale callbacks
    // remain, and the user can try again.
    const std::optional<ClienteDefault> cliente =
        LeerClientePorNumero(tienda_.almacen().DatosLumeqsysVR(), numero, tienda_.sesion().IdEmpresaActual);
    // Closed before the customer is handed over, so the flow has already left the modal when the
    // sale reacts.
    Cerrar();
    // Both callbacks are taken out before either runs, so one that opens the modal again can store
    // new ones. From here exactly one outcome applies: chosen, or cancelled if the customer cannot
    // be read.
    if (auto alElegir = std::exchange(alElegirAgil_, {})) {
      const auto alCancelar = std::exchange(alCancelarAgil_, {});
      // The quick sale starts a new sale with the customer.
      if (cliente && cliente->Cliente.IdCliente > 0) {
        alElegir(cliente->Cliente);
        return;
      }
      tienda_.avisos().Mostrar(
          QStringLiteral("Ocurrio un errro al obtener los datos del cliente seleccionado"));
      if (alCancelar) alCancelar();
      return;
    }
    // Choosing the customer the sale already has only closes the modal.
    if (cliente && cliente->Cliente.IdCliente != puertos_.venta().Cliente().IdCliente)
      pedido_.CambiarClienteVenta(*cliente);
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al seleccionar el cliente : "));
  }
}

// Opens the search for the quick sale. Both callbacks are stored before Abrir because accept and
// cancel look for them there.
void SeleccionClientes::AbrirVentaAgil(std::function<void(const TCliente&)> alElegir,
                                       std::function<void()> alCancelar) {
  alElegirAgil_ = std::move(alElegir);
  alCancelarAgil_ = std::move(alCancelar);
  lblMensajeErrorModalCliente->clear();
  edtNumeroCliente->clear();
  LimpiarFiltros();
  if (Abrir()) return;
  // The flow refused: the callbacks are removed, so a later ordinary opening is not taken for a
  // quick one, and the caller is told through alCancelar.
  alElegirAgil_ = {};
  if (const auto cancelar = std::exchange(alCancelarAgil_, {})) cancelar();
}

void SeleccionClientes::spdbtnCancelarClienteListaClick() {
  if (alElegirAgil_) {
    EscribirLogOperaciones(QStringLiteral("Se cerró modal búsqueda clientes en pantalla venta ágil"));
    // Emptied before closing, so the quick use is over by the time alCancelar runs; that call
    // comes last, with the modal gone.
    alElegirAgil_ = {};
    Cerrar();
    if (auto alCancelar = std::exchange(alCancelarAgil_, {})) alCancelar();
    return;
  }
  EscribirLogOperaciones(QStringLiteral("Se cerró modal búsqueda clientes en pantalla ventas"));
  const int idCliente = puertos_.venta().Cliente().IdCliente;
  // Restores the number blanked by AbrirClienteNoEncontrado, looked up by the id the sale still
  // holds. With no customer in the sale, id 0, the header stays empty.
  if (puertos_.encabezado.SinCliente() && idCliente > 0)
    puertos_.encabezado.MostrarNumeroCliente(ObtenerNumeroClientePorIdCliente(
        tienda_.almacen().DatosLumeqsysVR(), idCliente, tienda_.sesion().IdEmpresaActual));
  Cerrar();
}

}  // namespace zarvo::ui

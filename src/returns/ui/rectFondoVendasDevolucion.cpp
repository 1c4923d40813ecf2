/*
 * Builds the dialog that searches sales by customer and date range, and converts between its
 * controls and plain data. The page prepares it by showing and locking a customer or leaving the
 * filters free, then calls Preparar; on Consultar it takes Filtros and hands the result to
 * MostrarVentas, and on Aceptar it reads Elegida. The grid cells are the only place where the
 * listed sales are kept, so the column order of the enum ties writing and reading together. Clicks
 * leave the panel as signals, and no query runs here.
 */
#include "returns/ui/rectFondoVendasDevolucion.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ui/CadenaFoco.h"
#include "core/ui/UnidadEstilos.h"

namespace zarvo::ui {
namespace {

QDateEdit* EdicionFecha(const char* nombre, QWidget* padre) {
  auto* fecha = new QDateEdit(padre);
  fecha->setObjectName(QLatin1String(nombre));
  fecha->setCalendarPopup(true);
  fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  return fecha;
}

}  // namespace

rectFondoVendasDevolucion::rectFondoVendasDevolucion(QWidget* parent)
    : PanelDevolucion("rectFondoVendasDevolucion", {}, 900, 407, parent) {
  QWidget* cuerpo = Contenido()->parentWidget();
  edtNoClienteFiltroBusqueda = EdicionDevolucion("edtNoClienteFiltroBusqueda", cuerpo);
  edtNoClienteFiltroBusqueda->setPlaceholderText(QStringLiteral("No. Cliente"));
  edtRazonSocialClienteFiltroBusqueda = EdicionDevolucion("edtRazonSocialClienteFiltroBusqueda", cuerpo);
  edtRazonSocialClienteFiltroBusqueda->setPlaceholderText(QStringLiteral("R. Social Cliente"));
  deFechaInicialVentas = EdicionFecha("deFechaInicialVentas", cuerpo);
  deFechaFinalVentas = EdicionFecha("deFechaFinalVentas", cuerpo);
  btnConsultarVentasFiltros =
      BotonDevolucion("btnConsultarVentasFiltros", QStringLiteral("Consultar"), cuerpo);

  auto* filtros = new QHBoxLayout;
  // EdicionConBorrar hands back the widget to place in the row and leaves the clear button in the
  // member passed by address; BloquearCliente needs that pointer to lock the button together with
  // its field.
  filtros->addWidget(
      EdicionConBorrar(edtNoClienteFiltroBusqueda, "ClearEditButton21", &ClearEditButton21, cuerpo));
  filtros->addWidget(
      EdicionConBorrar(edtRazonSocialClienteFiltroBusqueda, "ClearEditButton20", &ClearEditButton20, cuerpo));
  filtros->addWidget(new QLabel(QStringLiteral("Fecha Inicial"), cuerpo));
  filtros->addWidget(deFechaInicialVentas);
  filtros->addWidget(new QLabel(QStringLiteral("Fecha Final"), cuerpo));
  filtros->addWidget(deFechaFinalVentas);
  filtros->addWidget(btnConsultarVentasFiltros);

  strgrdFiltrosVentasBusqueda = new QTableWidget(0, Columnas, cuerpo);
  strgrdFiltrosVentasBusqueda->setObjectName(QStringLiteral("strgrdFiltrosVentasBusqueda"));
  // The labels are matched to the enum by position: seven texts for Columnas = 7, the last one
  // empty because IdVenta is hidden.
  strgrdFiltrosVentasBusqueda->setHorizontalHeaderLabels(
      {QStringLiteral("Folio"), QStringLiteral("Fecha"), QStringLiteral("Cantidad"),
       QStringLiteral("Importe"), QStringLiteral("Serie/Folio"), QStringLiteral("Estatus"), QString()});
  strgrdFiltrosVentasBusqueda->setSelectionBehavior(QAbstractItemView::SelectRows);
  strgrdFiltrosVentasBusqueda->setSelectionMode(QAbstractItemView::SingleSelection);
  // With editing off, the text read back by Elegida is what MostrarVentas wrote.
  strgrdFiltrosVentasBusqueda->setEditTriggers(QAbstractItemView::NoEditTriggers);
  strgrdFiltrosVentasBusqueda->verticalHeader()->hide();
  // IdVenta is 6, so the loop sets columns 0 to 5, 780 pixels in a panel 900 wide.
  for (int c = 0; c < IdVenta; ++c) strgrdFiltrosVentasBusqueda->setColumnWidth(c, 130);
  strgrdFiltrosVentasBusqueda->setColumnHidden(IdVenta, true);
  EstiloEncabezadoGrid(strgrdFiltrosVentasBusqueda);

  btnAceptarRegistroVenta = BotonDevolucion("btnAceptarRegistroVenta", QStringLiteral("Aceptar"), cuerpo);
  btnCancelarBusquedaVentas =
      BotonDevolucion("btnCancelarBusquedaVentas", QStringLiteral("Cancelar"), cuerpo);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(btnAceptarRegistroVenta);
  botones->addWidget(btnCancelarBusquedaVentas);

  Contenido()->addLayout(filtros);
  Contenido()->addWidget(strgrdFiltrosVentasBusqueda, 1);
  Contenido()->addLayout(botones);

  connect(btnConsultarVentasFiltros, &QPushButton::clicked, this, &rectFondoVendasDevolucion::Consultar);
  connect(btnAceptarRegistroVenta, &QPushButton::clicked, this, &rectFondoVendasDevolucion::Aceptar);
  connect(btnCancelarBusquedaVentas, &QPushButton::clicked, this, &rectFondoVendasDevolucion::Cancelar);

  // Enter in a filter lists the sales; on the list it takes the sale.
  QPushButton* consultar = btnConsultarVentasFiltros;
  const auto listar = [consultar] { consultar->click(); };
  Teclado(btnCancelarBusquedaVentas)
      .Control(edtNoClienteFiltroBusqueda, listar)
      .Control(edtRazonSocialClienteFiltroBusqueda, listar)
      .Control(deFechaInicialVentas, listar)
      .Control(deFechaFinalVentas, listar)
      .Boton(btnConsultarVentasFiltros)
      .Control(strgrdFiltrosVentasBusqueda,
               TomarFilaActual(strgrdFiltrosVentasBusqueda, btnAceptarRegistroVenta))
      .Boton(btnAceptarRegistroVenta)
      .Boton(btnCancelarBusquedaVentas);
}

// The clear buttons are locked with the fields, as a click on one could otherwise empty a locked
// filter. The list type is spelled out because line edits and buttons have no common pointer type
// to deduce.
void rectFondoVendasDevolucion::BloquearCliente(bool bloquear) {
  for (QWidget* w : std::initializer_list<QWidget*>{edtNoClienteFiltroBusqueda, ClearEditButton21,
                                                    edtRazonSocialClienteFiltroBusqueda, ClearEditButton20})
    w->setEnabled(!bloquear);
}

// The customer number keeps its text here; the page empties it with VaciarNumeroCliente when it
// opens the search without a customer.
void rectFondoVendasDevolucion::SoltarCliente() {
  BloquearCliente(false);
  edtRazonSocialClienteFiltroBusqueda->clear();
}

void rectFondoVendasDevolucion::MostrarCliente(const ClienteFiltro& cliente) {
  edtNoClienteFiltroBusqueda->setText(cliente.NumeroCliente);
  edtRazonSocialClienteFiltroBusqueda->setText(cliente.RazonSocial);
}

void rectFondoVendasDevolucion::VaciarNumeroCliente() { edtNoClienteFiltroBusqueda->clear(); }

// The customer filters are left alone, so a customer put in by MostrarCliente just before is still
// there when the dialog appears.
void rectFondoVendasDevolucion::Preparar(QDate hoy) {
  VaciarRejilla();
  deFechaInicialVentas->setDate(hoy);
  deFechaFinalVentas->setDate(hoy);
}

void rectFondoVendasDevolucion::VaciarRejilla() { strgrdFiltrosVentasBusqueda->setRowCount(0); }

// The values are given by position. idCliente comes from the caller because the fields hold a
// typed number and name, not the id of the customer already tied to the return.
FiltrosVentasDevolucion rectFondoVendasDevolucion::Filtros(const QString& idCliente) const {
  return {deFechaInicialVentas->date(), deFechaFinalVentas->date(), edtNoClienteFiltroBusqueda->text(),
          edtRazonSocialClienteFiltroBusqueda->text(), idCliente};
}

// Rows are appended, so the caller empties the grid first or the sales of two queries would be
// mixed. Each cell list must follow the order of Columna.
void rectFondoVendasDevolucion::MostrarVentas(const QList<FilaVentaDevolucion>& filas) {
  for (const FilaVentaDevolucion& f : filas)
    AgregarFila(strgrdFiltrosVentasBusqueda, {f.Folio, f.Fecha, f.Cantidad, f.Importe, f.SerieFolio,
                                              f.Estatus, QString::number(f.IdVenta)});
  EnfocarPrimera(strgrdFiltrosVentasBusqueda);
}

std::optional<FilaVentaDevolucion> rectFondoVendasDevolucion::Elegida() const {
  const int fila = FilaElegida(strgrdFiltrosVentasBusqueda);
  // Leaving here keeps celda from being called with row -1, where item() would give null.
  if (fila < 0) return std::nullopt;
  auto celda = [this, fila](int columna) { return strgrdFiltrosVentasBusqueda->item(fila, columna)->text(); };
  // The id makes a round trip through text: 57 is written as "57" by QString::number in
  // MostrarVentas and comes back as 57 through toInt.
  return FilaVentaDevolucion{celda(Folio),      celda(Fecha),   celda(Cantidad),       celda(Importe),
                             celda(SerieFolio), celda(Estatus), celda(IdVenta).toInt()};
}

}  // namespace zarvo::ui

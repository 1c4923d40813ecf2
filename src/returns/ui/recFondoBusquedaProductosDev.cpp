/*
 * Dialog to look for a product by number or description and pick one from the results. It runs no
 * search itself: Consultar asks the owner to, the owner reads Numero and Descripcion, and the
 * products come back through MostrarProductos. The search box then hides items already listed,
 * without a new query. Elegido rebuilds the chosen product from the list item, which carries the
 * id and code out of sight.
 */
#include "returns/ui/recFondoBusquedaProductosDev.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/CadenaFoco.h"

namespace zarvo::ui {

recFondoBusquedaProductosDev::recFondoBusquedaProductosDev(QWidget* parent)
    : PanelDevolucion("recFondoBusquedaProductosDev", QStringLiteral("Búsqueda de producto"), 450, 460,
                      parent) {
  QWidget* cuerpo = Contenido()->parentWidget();
  edtNoProductoModalDev = EdicionDevolucion("edtNoProductoModalDev", cuerpo);
  edtNoProductoModalDev->setPlaceholderText(QStringLiteral("No. Prod."));
  btnConsultarProductoDevolucion =
      BotonDevolucion("btnConsultarProductoDevolucion", QStringLiteral("Consultar"), cuerpo);
  edtDesProductoDevolucion = EdicionDevolucion("edtDesProductoDevolucion", cuerpo);
  edtDesProductoDevolucion->setPlaceholderText(QStringLiteral("Desc. Prod."));
  auto* fila = new QHBoxLayout;
  // No name and no pointer for the clear buttons: each is wired to its own edit and nothing else
  // here needs it.
  fila->addWidget(EdicionConBorrar(edtNoProductoModalDev, nullptr, nullptr, cuerpo));
  fila->addWidget(btnConsultarProductoDevolucion);
  fila->addWidget(EdicionConBorrar(edtDesProductoDevolucion, nullptr, nullptr, cuerpo));

  SearchBox6 = EdicionDevolucion("SearchBox6", cuerpo);
  lstbxProductosDevoluciones = new QListWidget(cuerpo);
  lstbxProductosDevoluciones->setObjectName(QStringLiteral("lstbxProductosDevoluciones"));
  // Runs on changes made by code as well as by typing, so clearing the box in Preparar also
  // filters; the list is already empty by then.
  connect(SearchBox6, &QLineEdit::textChanged, this, &recFondoBusquedaProductosDev::Filtrar);

  btnAceptarProductosDevoluciones =
      BotonDevolucion("btnAceptarProductosDevoluciones", QStringLiteral("Aceptar"), cuerpo);
  btnCancelarModalProductosDevolucion =
      BotonDevolucion("btnCancelarModalProductosDevolucion", QStringLiteral("Cancelar"), cuerpo);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(btnAceptarProductosDevoluciones);
  botones->addWidget(btnCancelarModalProductosDevolucion);

  Contenido()->addLayout(fila);
  Contenido()->addWidget(SearchBox6);
  Contenido()->addWidget(lstbxProductosDevoluciones, 1);
  Contenido()->addLayout(botones);

  connect(btnConsultarProductoDevolucion, &QPushButton::clicked, this,
          &recFondoBusquedaProductosDev::Consultar);
  connect(btnAceptarProductosDevoluciones, &QPushButton::clicked, this,
          &recFondoBusquedaProductosDev::Aceptar);
  // A double click ends in the same signal as the button, without the item; the listener gets the
  // product from Elegido.
  connect(lstbxProductosDevoluciones, &QListWidget::itemDoubleClicked, this,
          &recFondoBusquedaProductosDev::Aceptar);
  connect(btnCancelarModalProductosDevolucion, &QPushButton::clicked, this,
          &recFondoBusquedaProductosDev::Cancelar);

  QPushButton* consultar = btnConsultarProductoDevolucion;
  // Both edits search by clicking the button, so keys and mouse share one path and nothing is sent
  // while the button is disabled. The lambda holds a copy of the pointer, not a reference to the
  // local variable, which is gone once the constructor returns.
  const auto buscar = [consultar] { consultar->click(); };
  Teclado(btnCancelarModalProductosDevolucion)
      .Control(edtNoProductoModalDev, buscar)
      .Boton(btnConsultarProductoDevolucion)
      .Control(edtDesProductoDevolucion, buscar)
      .Control(SearchBox6)
      .Control(lstbxProductosDevoluciones,
               TomarFilaActual(lstbxProductosDevoluciones, btnAceptarProductosDevoluciones))
      .Boton(btnAceptarProductosDevoluciones)
      .Boton(btnCancelarModalProductosDevolucion);
}

// The number typed earlier is kept; Vaciar is the one that clears it, and it leaves the
// description and the search box alone.
void recFondoBusquedaProductosDev::Preparar() {
  lstbxProductosDevoluciones->clear();
  edtDesProductoDevolucion->clear();
  SearchBox6->clear();
}

void recFondoBusquedaProductosDev::Vaciar() {
  lstbxProductosDevoluciones->clear();
  edtNoProductoModalDev->clear();
}

void recFondoBusquedaProductosDev::VaciarNumero() { edtNoProductoModalDev->clear(); }

void recFondoBusquedaProductosDev::VaciarDescripcion() { edtDesProductoDevolucion->clear(); }

QString recFondoBusquedaProductosDev::Numero() const { return edtNoProductoModalDev->text(); }

QString recFondoBusquedaProductosDev::Descripcion() const { return edtDesProductoDevolucion->text(); }

// The list is emptied first, so results never mix with those of an earlier search.
void recFondoBusquedaProductosDev::MostrarProductos(const QList<ProductoDevolucion>& productos) {
  lstbxProductosDevoluciones->clear();
  for (const ProductoDevolucion& producto : productos) {
    // Giving the list as parent already appends the item, so no addItem is needed.
    auto* item = new QListWidgetItem(producto.Descripcion, lstbxProductosDevoluciones);
    // Only the description is visible; Elegido needs the id and code back, under the same two
    // roles.
    item->setData(kRolIdProducto, producto.Id);
    item->setData(kRolCodigo, producto.Codigo);
  }
  // This also selects the first product, so Elegido answers with it before the cashier has touched
  // the list. With nothing found, the focus stays where it was.
  EnfocarPrimera(lstbxProductosDevoluciones);
}

std::optional<ProductoDevolucion> recFondoBusquedaProductosDev::Elegido() const {
  const QListWidgetItem* item = lstbxProductosDevoluciones->currentItem();
  // An item can be current without being selected, and only a selected one counts as chosen.
  if (!item || !item->isSelected()) return std::nullopt;
  return ProductoDevolucion{item->data(kRolIdProducto).toInt(), item->data(kRolCodigo).toString(),
                            item->text()};
}

// Items are hidden, not removed, so shortening the text brings them back: "azul" keeps "Camisa
// AZUL M" and hides "Camisa roja". An empty text is contained in every description and shows the
// whole list.
void recFondoBusquedaProductosDev::Filtrar(const QString& texto) {
  for (int i = 0; i < lstbxProductosDevoluciones->count(); ++i) {
    QListWidgetItem* item = lstbxProductosDevoluciones->item(i);
    item->setHidden(!item->text().contains(texto, Qt::CaseInsensitive));
  }
}

}  // namespace zarvo::ui

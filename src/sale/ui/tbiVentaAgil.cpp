/*
 * Builds the quick-sale page and ties its widgets to one sale object, LNVentaAgil, made the first
 * time something asks for it. A code typed in the product entry becomes an EntradaAgil; the sale
 * answers with a ResultadoAgil, and ProductoIngresado turns that into a picker, a window, a
 * message or a repainted page. Other actions come from the key bar, which is hidden while a modal
 * or the payment module is open and comes back with the focus on the product entry. What must
 * survive between two clicks, such as the pending action or the chosen product, waits in Estado.
 */
#include "sale/ui/tbiVentaAgil.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <utility>

#include "core/Avisos.h"
#include "core/AvisosCajero.h"
#include "core/Excepciones.h"
#include "core/LecturaFallida.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/formats/Mascaras.h"
#include "core/store/AlmacenLocal.h"
#include "core/ui/BotonRectangulo.h"
#include "core/ui/CadenaFoco.h"
#include "core/ui/EdicionEscaner.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/UnidadEstilos.h"
#include "core/ui/Ventana.h"
#include "payment/LNMonedas.h"
#include "payment/LNPedidos.h"
#include "payment/ProcesoPago.h"
#include "payment/TiposCambioBD.h"
#include "sale/AvisoVentaEnEspera.h"
#include "sale/CatalogoPromocionesBD.h"
#include "sale/CatalogoVentaBD.h"
#include "sale/ExistenciasVenta.h"
#include "sale/LNClientes.h"
#include "sale/LNExistencias.h"
#include "sale/PedidosPorFecha.h"
#include "sale/agil/PagoVentaAgil.h"
#include "sale/ui/ModalPagoVentaAgil.h"
#include "sale/ui/RenglonesVentaAgil.h"

namespace zarvo::ui {

namespace {

constexpr int kAnchoBotonRedondo = 56;
// This text and the next double as codes of the pending action: AbrirConfirmacion stores one of
// them and spdbtnAceptarConfirmacionClick compares against it to decide what to run. They are not
// shown to the cashier from here.
const QString kCancelarVenta = QStringLiteral("Cancelar Venta");
const QString kEliminarProducto = QStringLiteral("Eliminar Producto");
const QString kSinMonedaCliente = QStringLiteral("No fue posible obtener los datos de moneda del cliente.");

// The key bar, in the help panel's order: letter, button name, caption.
struct TeclaAtajo {
  // Must be an upper-case letter from A to Z: it is cast straight to Qt::Key, whose values for
  // those letters equal their character codes. It is also the button's key in Estado::teclas.
  char letra;
  const char* nombre;
  // Read as UTF-8, since captions such as "Módulo de Pago" carry accents. The name beside it is
  // read as Latin-1 and stays plain ASCII.
  const char* texto;
};
// One table feeds both the key bar and the help panel. A new row gets its two buttons from it, but
// the bar's button does nothing until Registrar connects its letter. Letters must not repeat: a
// second button would take the first one's place in the map, and both would claim the same
// shortcut.
constexpr TeclaAtajo kTeclas[] = {
    {'Z', "spdbtnCambiarClienteVentaAgil", "Cambiar Cliente"},
    {'B', "spdbtnBuscarProductoVentaAgil", "Buscar Producto"},
    {'S', "spdbtnConsultarPromocionesVentaAgil", "Consultar Promociones"},
    {'V', "spdbtnBuscarVentaAgil", "Buscar Venta"},
    {'X', "spdbtnVerificarPrecioProductoVentaAgil", "Verificar Precio  Producto"},
    {'G', "spdbtnAbrirModoGerenteVentaAgil", "Abrir Modo Gerente"},
    {'H', "spdbtnCerrarModoGenrenteVentaAgil", "Cerrar Modo Gerente"},
    {'M', "spdbtnRetiroEfectivoVentaAgil", "Retiros de Efectivo"},
    {'Y', "spdbtnAtajosVentaAgil", "Atajos"},
    {'A', "spdbtnModuloPagoVentaAgil", "Módulo de Pago"},
    {'C', "spdbtnCancelarVentaAgil", "Cancelar Venta"},
    {'E', "spdbtnEliminarProductoVentaAgil", "Eliminar Producto"},
    {'L', "spdbtnDescuentoVentaAgil", "Descuento Venta"},
    {'O', "spdbtnObservacionesVentaAgil", "Observaciones Venta"},
    {'U', "spdbtnObservacionesProductoVentaAgil", "Observaciones Producto"},
    {'D', "spdbtnDescuentoProductoVentaAgil", "Descuento Producto"},
    {'P', "spdbtnPrecioProductoVentaAgil", "Precio Producto"},
    {'R', "spdbtnReferenciaVentaAgil", "Referencia Venta"},
    {'J', "spdbtnObtenerPesoVentaAgil", "Obtener Peso"},
    {'N', "spdbtnPonerVentaEnEsperaVentaAgil", "Poner Venta En Espera"},
    {'T', "spdbtnReimprimirTicketVentaAgil", "Reimprimir Ticket"},
};

// A key of the bar that gives up width: a caption that does not fit on one
// line takes a second one, so the bar never widens the window and no
// caption is cut. Every key is two lines tall, so the bar's rows stay even.
class TeclaAjustada final : public QPushButton {
 public:
  // With an Ignored width the layout may make the key narrower than its caption; the Fixed height
  // makes it follow sizeHint exactly, which is what keeps the rows even.
  TeclaAjustada(const QString& texto, QWidget* padre) : QPushButton(texto, padre) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  }
  // The height is the larger of the usual button height and two text lines. With a line spacing of
  // 16 pixels, two lines ask for 2 * 16 + 8 = 40, so a style whose button is 28 tall still gives
  // 40.
  QSize sizeHint() const override {
    return {QPushButton::sizeHint().width(), std::max(QPushButton::sizeHint().height(), DosLineas())};
  }
  // A minimum width of 0 lets seven keys share a narrow window; without it the captions would set
  // a lower limit on the page's width.
  QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter pintor(this);
    QStyleOptionButton opcion;
    initStyleOption(&opcion);
    // The style draws the button with its text emptied, because its own drawing keeps a caption on
    // one line. The caption is then painted over it with word wrap, inside the area the style
    // reserves for contents.
    opcion.text.clear();
    pintor.drawControl(QStyle::CE_PushButton, opcion);
    const QRect contenido = style()->subElementRect(QStyle::SE_PushButtonContents, &opcion, this);
    pintor.drawItemText(contenido, Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(), text(),
                        QPalette::ButtonText);
  }

 private:
  int DosLineas() const { return 2 * fontMetrics().lineSpacing() + 8; }
};

// A null name leaves the label without an object name, as for fixed captions that nothing looks
// up. The parent given owns the label.
QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto = {}) {
  auto* etiqueta = new QLabel(texto, padre);
  if (nombre) etiqueta->setObjectName(QLatin1String(nombre));
  return etiqueta;
}

// Makes the common shell of the page's modals: a titled frame on the floating layer, with a
// vertical layout that callers add to. It starts hidden and is registered with the window;
// AbrirModal is what shows it. A caller that changes the heading later passes etiqueta to get the
// title label back.
QFrame* Modal(Modales& ventana, const char* nombre, const QString& encabezado, QLabel** etiqueta = nullptr) {
  auto* modal = new QFrame(ventana.CapaFlotante());
  modal->setObjectName(QLatin1String(nombre));
  modal->setFrameShape(QFrame::StyledPanel);
  modal->setAutoFillBackground(true);
  // The selector is the object name, so the white ground applies to this frame and not to the
  // widgets inside it. The name set above and the one used here must stay the same.
  modal->setStyleSheet(QStringLiteral("#%1 { background: white; }").arg(QLatin1String(nombre)));
  auto* cuerpo = new QVBoxLayout(modal);
  QLabel* titulo = Etiqueta(modal, nullptr, encabezado);
  EstiloGradienteMorado(titulo);
  cuerpo->addWidget(titulo);
  if (etiqueta) *etiqueta = titulo;
  modal->hide();
  ventana.RegistrarModalFlotante(modal);
  return modal;
}

// Two buttons at the modal's foot, an action and its way out, with the
// rectangles that show which one has the focus.
struct PieModal {
  QFrame* recAceptar = nullptr;
  QFrame* recCancelar = nullptr;
};

// Hands the two buttons back through the pointers and their rectangles in the result, since
// callers need both: the button to connect its click and the rectangle to show the focus in
// CadenaFoco.
PieModal Botones(QFrame* modal, const char* aceptar, const char* cancelar, QPushButton** btnAceptar,
                 QPushButton** btnCancelar) {
  PieModal pie;
  *btnAceptar = BotonEnRectangulo(nullptr, aceptar, QStringLiteral("&Aceptar"), modal, &pie.recAceptar);
  EstiloGradienteMoradoRedondeado(pie.recAceptar);
  *btnCancelar = BotonEnRectangulo(nullptr, cancelar, QStringLiteral("&Cancelar"), modal, &pie.recCancelar);
  EstiloGradienteRosaRedondeado(pie.recCancelar);
  auto* fila = new QHBoxLayout;
  fila->addStretch();
  fila->addWidget(pie.recAceptar);
  fila->addWidget(pie.recCancelar);
  // The cast holds because Modal gives its frames a QVBoxLayout. A frame with any other layout
  // must not be passed here.
  static_cast<QVBoxLayout*>(modal->layout())->addLayout(fila);
  return pie;
}

// A lookup of orders by date: two dates, "C&onsultar", the grid (the order
// id hidden in its last column), the no-data label and Aceptar/Cancelar.
struct ModalConsultaPedidos {
  QFrame* modal = nullptr;
  QDateEdit* inicio = nullptr;
  QDateEdit* fin = nullptr;
  QPushButton* consultar = nullptr;
  QTableWidget* rejilla = nullptr;
  QLabel* sinDatos = nullptr;
  QPushButton* aceptar = nullptr;
  QPushButton* cancelar = nullptr;
};

// Builds one lookup for two uses, reprinting tickets and taking up open sales, which differ only
// in title and object names. It connects the keys but not the clicks of the buttons:
// ConstruirModales does that, each use having its own handlers.
ModalConsultaPedidos ConstruirModalConsultaPedidos(Modales& ventana, const char* nombre, const char* titulo,
                                                   const char* nombreInicio, const char* nombreFin,
                                                   const char* nombreConsultar, const char* nombreRejilla,
                                                   const char* nombreSinDatos, const char* nombreAceptar,
                                                   const char* nombreCancelar) {
  ModalConsultaPedidos m;
  m.modal = Modal(ventana, nombre, QString::fromUtf8(titulo));
  auto* fechas = new QHBoxLayout;
  // Both dates start at the day the page is built. The open-sales lookup sets them again on every
  // opening, while the reprint lookup keeps whatever was last left in them.
  m.inicio = new QDateEdit(QDate::currentDate(), m.modal);
  m.inicio->setObjectName(QLatin1String(nombreInicio));
  m.fin = new QDateEdit(QDate::currentDate(), m.modal);
  m.fin->setObjectName(QLatin1String(nombreFin));
  for (QDateEdit* fecha : {m.inicio, m.fin}) {
    fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    fecha->setCalendarPopup(true);
    fechas->addWidget(fecha);
  }
  QFrame* recConsultar = nullptr;
  m.consultar =
      BotonEnRectangulo(nullptr, nombreConsultar, QStringLiteral("C&onsultar"), m.modal, &recConsultar);
  EstiloGradienteMoradoRedondeado(recConsultar);
  fechas->addWidget(recConsultar);
  static_cast<QVBoxLayout*>(m.modal->layout())->addLayout(fechas);
  // The eight columns match, in order, the eight cells ConsultarPedidos writes. A column added or
  // moved here has to change there too, and also in the two handlers that read the order id from
  // column 7.
  m.rejilla = new QTableWidget(0, 8, m.modal);
  m.rejilla->setObjectName(QLatin1String(nombreRejilla));
  m.rejilla->setHorizontalHeaderLabels({QStringLiteral("Serie/Folio"), QStringLiteral("Observaciones"),
                                        QStringLiteral("Referencia"), QStringLiteral("Estatus"),
                                        QStringLiteral("Total"), QStringLiteral("Saldo"),
                                        QStringLiteral("Fecha"), QString()});
  m.rejilla->setColumnHidden(7, true);
  // Whole rows, one at a time: the accept handlers take the current row as the cashier's choice.
  m.rejilla->setSelectionBehavior(QAbstractItemView::SelectRows);
  m.rejilla->setSelectionMode(QAbstractItemView::SingleSelection);
  m.rejilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
  EstiloEncabezadoGrid(m.rejilla);
  m.sinDatos = Etiqueta(m.modal, nombreSinDatos, QStringLiteral("Sin datos para mostrar"));
  m.modal->layout()->addWidget(m.rejilla);
  m.modal->layout()->addWidget(m.sinDatos);
  const PieModal pie = Botones(m.modal, nombreAceptar, nombreCancelar, &m.aceptar, &m.cancelar);
  m.modal->setFixedSize(760, 420);
  // Enter in a date runs "C&onsultar", which puts the keys on the first
  // order found; Enter on a row takes it, as Aceptar does.
  QPushButton* consultar = m.consultar;
  (new CadenaFoco(m.modal))
      ->Control(m.inicio, [consultar] { consultar->click(); })
      .Control(m.fin, [consultar] { consultar->click(); })
      .Boton(m.consultar, recConsultar)
      .Control(m.rejilla, TomarFilaActual(m.rejilla, m.aceptar))
      .Boton(m.aceptar, pie.recAceptar)
      .Boton(m.cancelar, pie.recCancelar, CadenaFoco::Color::Rosa)
      .Inicio(m.inicio);
  EscapeCancela(m.modal, m.cancelar);
  return m;
}

}  // namespace

// The quick sale and what it reads of the store; made once the store is open.
struct VentaAgilAlmacenada {
  VentaAgilAlmacenada(Sesion& sesion, bd::Conexion& conexion)
      : catalogo(conexion, sesion),
        tipos(conexion, sesion),
        existencias(conexion, sesion),
        promociones(conexion, sesion),
        venta(conexion, catalogo, tipos, sesion) {
    // The sale is built without stock or promotions and gets both readers here, before anyone
    // outside can use it.
    venta.EstablecerExistencias(existencias);
    venta.EstablecerCatalogoPromociones(&promociones);
  }
  CatalogoVentaBD catalogo;
  TiposCambioBD tipos;
  ExistenciasVentaBD existencias;
  CatalogoPromocionesBD promociones;
  // Must stay the last member. It is built from catalogo and tipos, and C++ builds members in the
  // order they are declared and destroys them in reverse, so here the readers exist before the
  // sale and outlive it.
  LNVentaAgil venta;
};

// What the page remembers between events. It is defined here rather than in the header, so the
// store's classes stay out of the header.
struct tbiVentaAgil::Estado {
  // Null until Venta() first runs. Code that reaches for the catalogue or the rates directly has
  // to call Venta() before, and code that must not create a sale tests this pointer instead.
  std::unique_ptr<VentaAgilAlmacenada> almacenada;
  // The system clock unless EstablecerReloj gives another. It dates payments and decides what
  // "today" is when looking for open sales.
  std::function<QDateTime()> reloj = [] { return QDateTime::currentDateTime(); };
  // Filled while the key bar is built, so it has to be complete before Registrar connects the
  // actions.
  std::map<char, QPushButton*> teclas;
  // Either kCancelarVenta or kEliminarProducto once the confirmation has been opened.
  QString accionConfirmacion;
  // Which of the three values the shared value modal is editing. AbrirValor sets it together with
  // idDetalleValor, and the accept handler reads both back.
  ValorAgil valor = ValorAgil::DescuentoGlobal;
  // The line the value is for, fixed when the modal opens; 0 when the value is the discount of the
  // whole sale.
  int idDetalleValor = 0;
  // Set when a product is picked from a list, so the next Enter adds exactly that product even if
  // others share its code. An empty product means none was picked.
  TProducto productoElegido;
  QString claveUnidad;  // the unit sold when the picker has none chosen
  // While false, the next entry to the page looks for a customer again; while true, the customer
  // stays from one visit to the next.
  bool clienteElegido = false;
  // The company the customer was chosen under. PrepararEntrada compares it with the current one.
  int empresaCliente = 0;
  // The action held back until the manager's key is accepted. It is taken out before it runs, so
  // it runs once.
  std::function<void()> trasClaveGerente;
};

tbiVentaAgil::tbiVentaAgil(Servicios<SesionTienda, Navegacion, Modales, Teclado, Registros> ventana)
    : tienda_(ventana),
      navegacion_(ventana),
      modales_(ventana),
      teclado_(ventana),
      registros_(ventana),
      estado_(std::make_unique<Estado>()) {
  setObjectName(QStringLiteral("tbiVentaAgil"));
  setWindowTitle(QStringLiteral("Venta Ágil"));
  // The order counts: the controls fill the key map and the modals create the buttons and edits,
  // and Registrar then connects to both. Run earlier, it would connect null pointers.
  ConstruirControles();
  ConstruirModales();
  Registrar();
}

// Defaulted here and not in the header because the unique_ptr to Estado needs the complete type to
// delete it.
tbiVentaAgil::~tbiVentaAgil() = default;

void tbiVentaAgil::ConstruirControles() {
  auto* raiz = new QHBoxLayout(this);
  auto* principal = new QFrame(this);
  principal->setObjectName(QStringLiteral("recVentaAgil"));
  auto* columna = new QVBoxLayout(principal);

  // Customer and its rate.
  auto* cliente = new QHBoxLayout;
  lblClienteVentaAgil = Etiqueta(principal, "lblClienteVentaAgil", QStringLiteral("Publico en general"));
  layTipoCambioClienteAgil = new QWidget(principal);
  layTipoCambioClienteAgil->setObjectName(QStringLiteral("layTipoCambioClienteAgil"));
  auto* tipoCambio = new QHBoxLayout(layTipoCambioClienteAgil);
  tipoCambio->setContentsMargins(0, 0, 0, 0);
  lblMonedaTipoCambioClienteAgil = Etiqueta(layTipoCambioClienteAgil, "lblMonedaTipoCambioClienteAgil");
  edtTIpoCambioClienteAgil = new QLineEdit(layTipoCambioClienteAgil);
  edtTIpoCambioClienteAgil->setObjectName(QStringLiteral("edtTIpoCambioClienteAgil"));
  // Read-only until "Editar" is pressed. That flag is also how the button's handler tells its
  // first press from its second.
  edtTIpoCambioClienteAgil->setReadOnly(true);
  spdbtnEditarTipoCambioClienteAgil = BotonEnRectangulo(
      "recModificarTipoCambioClienteAgil", "spdbtnEditarTipoCambioClienteAgil", QStringLiteral("Editar"),
      layTipoCambioClienteAgil, &recModificarTipoCambioClienteAgil);
  tipoCambio->addWidget(lblMonedaTipoCambioClienteAgil);
  tipoCambio->addWidget(edtTIpoCambioClienteAgil);
  tipoCambio->addWidget(recModificarTipoCambioClienteAgil);
  // Stays hidden unless Refrescar finds that the customer's currency is not the company's.
  layTipoCambioClienteAgil->hide();
  cliente->addWidget(lblClienteVentaAgil, 1);
  cliente->addWidget(layTipoCambioClienteAgil);
  columna->addLayout(cliente);

  // Product entry, unit picker and scale.
  auto* entrada = new QHBoxLayout;
  edtProductoVentaAgil = new EdicionEscaner(principal);
  edtProductoVentaAgil->setObjectName(QStringLiteral("edtProductoVentaAgil"));
  edtProductoVentaAgil->setPlaceholderText(QStringLiteral("Producto..."));
  QFont grande = edtProductoVentaAgil->font();
  grande.setPointSize(18);
  edtProductoVentaAgil->setFont(grande);
  layUnidadMedidaProductoAgil = new QWidget(principal);
  layUnidadMedidaProductoAgil->setObjectName(QStringLiteral("layUnidadMedidaProductoAgil"));
  auto* unidad = new QHBoxLayout(layUnidadMedidaProductoAgil);
  unidad->setContentsMargins(0, 0, 0, 0);
  cbUnidadMedidaProductoAgil = new QComboBox(layUnidadMedidaProductoAgil);
  cbUnidadMedidaProductoAgil->setObjectName(QStringLiteral("cbUnidadMedidaProductoAgil"));
  lblUnidadMedidaProductoAgil = Etiqueta(layUnidadMedidaProductoAgil, "lblUnidadMedidaProductoAgil");
  lblUnidadMedidaProductoAgil->setFont(grande);
  unidad->addWidget(cbUnidadMedidaProductoAgil);
  unidad->addWidget(lblUnidadMedidaProductoAgil);
  // Shown when the sale answers that a unit must be chosen. While it is visible, the next Enter in
  // the product entry carries the unit along.
  layUnidadMedidaProductoAgil->hide();
  layBasculaAgil = new QWidget(principal);
  layBasculaAgil->setObjectName(QStringLiteral("layBasculaAgil"));
  auto* bascula = new QHBoxLayout(layBasculaAgil);
  bascula->setContentsMargins(0, 0, 0, 0);
  lblPesoBasculaAgil = Etiqueta(layBasculaAgil, "lblPesoBasculaAgil");
  bascula->addWidget(lblPesoBasculaAgil);
  // PrepararEntrada shows it when the register has a scale address set; the Alt+J handler checks
  // that visibility before it reads a weight.
  layBasculaAgil->hide();
  entrada->addWidget(edtProductoVentaAgil, 1);
  entrada->addWidget(layUnidadMedidaProductoAgil);
  entrada->addWidget(layBasculaAgil);
  columna->addLayout(entrada);

  // Rows, with the cancelled mark over them.
  auto* filas = new QGridLayout;
  renglones_ = new RenglonesVentaAgil(principal);
  lblVentaCancelada = Etiqueta(principal, "lblVentaCancelada", QStringLiteral("CANCELADA"));
  EstiloTextoRojo(lblVentaCancelada);
  lblVentaCancelada->hide();
  filas->addWidget(renglones_, 0, 0);
  // The same grid cell as the rows: the layout lets both widgets occupy it, and the label, created
  // later, is drawn on top.
  filas->addWidget(lblVentaCancelada, 0, 0, Qt::AlignCenter);
  columna->addLayout(filas, 1);

  // Totals.
  layTotalesVentaAgil = new QWidget(principal);
  layTotalesVentaAgil->setObjectName(QStringLiteral("layTotalesVentaAgil"));
  auto* totales = new QGridLayout(layTotalesVentaAgil);
  // The captions are white like their values: black does not read on the
  // band's purple.
  QLabel* articulos = Etiqueta(layTotalesVentaAgil, nullptr, QStringLiteral("Artículos:"));
  QLabel* cantidadTotal = Etiqueta(layTotalesVentaAgil, nullptr, QStringLiteral("Cantidad Total:"));
  QLabel* total = Etiqueta(layTotalesVentaAgil, nullptr, QStringLiteral("Total"));
  totales->addWidget(articulos, 0, 0);
  lblArticulosVentaAgil = Etiqueta(layTotalesVentaAgil, "lblArticulosVentaAgil", QStringLiteral("0"));
  totales->addWidget(lblArticulosVentaAgil, 0, 1);
  totales->addWidget(cantidadTotal, 1, 0);
  lblCantidadTotalVentaAgil =
      Etiqueta(layTotalesVentaAgil, "lblCantidadTotalVentaAgil", QStringLiteral("0.00"));
  totales->addWidget(lblCantidadTotalVentaAgil, 1, 1);
  totales->addWidget(total, 0, 2);
  lblTotalVentaAgil = Etiqueta(layTotalesVentaAgil, "lblTotalVentaAgil");
  lblTotalVentaAgil->setFont(grande);
  totales->addWidget(lblTotalVentaAgil, 0, 3, 2, 1);
  layCambioVentaAgil = new QWidget(layTotalesVentaAgil);
  layCambioVentaAgil->setObjectName(QStringLiteral("layCambioVentaAgil"));
  auto* cambio = new QHBoxLayout(layCambioVentaAgil);
  QLabel* tituloCambio = Etiqueta(layCambioVentaAgil, nullptr, QStringLiteral("Cambio"));
  cambio->addWidget(tituloCambio);
  lblCambioVentaAgil = Etiqueta(layCambioVentaAgil, "lblCambioVentaAgil");
  for (QLabel* blanca : {articulos, cantidadTotal, total, tituloCambio, lblCambioVentaAgil})
    EstiloEtiquetaBlanca(blanca);
  cambio->addWidget(lblCambioVentaAgil);
  // Shown after a sale is paid in full, and hidden by Refrescar as soon as the order on screen is
  // not a paid one.
  layCambioVentaAgil->hide();
  totales->addWidget(layCambioVentaAgil, 2, 2, 1, 2);
  lblMensajeVentaAgil = Etiqueta(layTotalesVentaAgil, "lblMensajeVentaAgil");
  lblMensajeVentaAgil->setWordWrap(true);
  EstiloAvisoRojo(lblMensajeVentaAgil);
  lblMensajeVentaAgil->hide();
  totales->addWidget(lblMensajeVentaAgil, 2, 0, 1, 2);
  columna->addWidget(layTotalesVentaAgil);

  // Round buttons: help, leave manager mode, hold, pay.
  auto* circulares = new QHBoxLayout;
  QFrame* recAyuda = nullptr;
  lblAyudaVentaAgil =
      BotonEnRectangulo(nullptr, "lblAyudaVentaAgil", QStringLiteral("?"), principal, &recAyuda);
  QPushButton* cerrarGerente =
      BotonEnRectangulo("recModoGerenteVentaAgil", "btnCerrarModoGerenteVentaAgil", QStringLiteral("Gerente"),
                        principal, &recModoGerenteVentaAgil);
  recModoGerenteVentaAgil->hide();
  QPushButton* espera = BotonEnRectangulo("recPonerVentaEnEspera", "lblPonerVentaEnEspera",
                                          QStringLiteral("Espera"), principal, &recPonerVentaEnEspera);
  lblPagarVentaAgil = BotonEnRectangulo("recPagarVentaAgil", "lblPagarVentaAgil", QStringLiteral("$"),
                                        principal, &recPagarVentaAgil);
  // Hidden until Refrescar finds the sale payable. The hold and pay handlers read the visibility
  // of these rectangles as the condition to act, so showing them for any other reason would let
  // those actions through.
  recPonerVentaEnEspera->hide();
  recPagarVentaAgil->hide();
  // A one-sign caption ("?", "$") gives its button no width of its own.
  for (QWidget* w :
       {static_cast<QWidget*>(recAyuda), static_cast<QWidget*>(recModoGerenteVentaAgil),
        static_cast<QWidget*>(recPonerVentaEnEspera), static_cast<QWidget*>(recPagarVentaAgil)}) {
    w->setMinimumWidth(kAnchoBotonRedondo);
    circulares->addWidget(w);
  }
  circulares->addStretch();
  columna->addLayout(circulares);
  // A message belongs to the action that caused it: the next one starts
  // without it.
  for (QPushButton* boton : {lblAyudaVentaAgil, cerrarGerente, espera, lblPagarVentaAgil})
    connect(boton, &QPushButton::clicked, this, [this] { MostrarMensaje({}); });
  connect(lblAyudaVentaAgil, &QPushButton::clicked, this, [this] { recFondoAyudaVentaAgil->show(); });
  // Presses the bar's Alt+H button, so both ways out of manager mode share one handler. The button
  // is looked up at the click and not here, because the key bar is only built further down.
  connect(cerrarGerente, &QPushButton::clicked, this, [this] { BotonTecla('H')->click(); });
  connect(espera, &QPushButton::clicked, this, &tbiVentaAgil::spdbtnPonerVentaEnEsperaVentaAgilClick);
  connect(lblPagarVentaAgil, &QPushButton::clicked, this, &tbiVentaAgil::spdbtnModuloPagoVentaAgilClick);

  // The key bar: Alt + the letter presses each button while the bar shows.
  layTeclasRapidasVentaAgil = new QWidget(principal);
  layTeclasRapidasVentaAgil->setObjectName(QStringLiteral("layTeclasRapidasVentaAgil"));
  auto* barra = new QGridLayout(layTeclasRapidasVentaAgil);
  barra->setContentsMargins(0, 0, 0, 0);
  int i = 0;
  for (const TeclaAtajo& t : kTeclas) {
    auto* boton = new TeclaAjustada(
        QStringLiteral("Alt+%1 %2").arg(QString(QLatin1Char(t.letra)), QString::fromUtf8(t.texto)),
        layTeclasRapidasVentaAgil);
    boton->setObjectName(QLatin1String(t.nombre));
    boton->setShortcut(QKeySequence(Qt::ALT | static_cast<Qt::Key>(t.letra)));
    // A key clicked with the mouse must not take the focus from the product entry: scanning goes
    // on there, and MoverSeleccion only moves the row while that entry has the focus.
    boton->setFocusPolicy(Qt::NoFocus);
    // Connected before Registrar adds the action itself. Qt calls slots in the order they were
    // connected, so the old message is gone before the action can write a new one.
    connect(boton, &QPushButton::clicked, this, [this] { MostrarMensaje({}); });
    // Seven keys to a row. 'A' is at index 9, so it goes to row 9 / 7 = 1 and column 9 % 7 = 2.
    barra->addWidget(boton, i / 7, i % 7);
    estado_->teclas[t.letra] = boton;
    ++i;
  }
  columna->addWidget(layTeclasRapidasVentaAgil);

  raiz->addWidget(principal, 1);
  // Unlike the other modals, the payment module is part of the page's own row, to the right of the
  // sale, so it takes width from the page instead of floating over it.
  ModalPagoVentaAgil_ = new ModalPagoVentaAgil(this);
  ModalPagoVentaAgil_->hide();
  raiz->addWidget(ModalPagoVentaAgil_);
  // The side menu closes it before it leaves the page, as it does a modal.
  modales_.RegistrarModalFlotante(ModalPagoVentaAgil_);

  // The help panel lists the same actions; a click runs the key's button.
  recFondoAyudaVentaAgil = new QFrame(this);
  recFondoAyudaVentaAgil->setObjectName(QStringLiteral("recFondoAyudaVentaAgil"));
  recFondoAyudaVentaAgil->setAutoFillBackground(true);
  auto* ayuda = new QVBoxLayout(recFondoAyudaVentaAgil);
  QLabel* tituloAyuda = Etiqueta(recFondoAyudaVentaAgil, nullptr, QStringLiteral("Teclas Rápidas"));
  EstiloGradienteMorado(tituloAyuda);
  ayuda->addWidget(tituloAyuda);
  auto* scrollAyuda = new QScrollArea(recFondoAyudaVentaAgil);
  scrollAyuda->setWidgetResizable(true);
  auto* listaAyuda = new QWidget;
  auto* filasAyuda = new QVBoxLayout(listaAyuda);
  spdbtnCapturaproductoVentaAgil = new QPushButton(QStringLiteral("Captura Producto    Alt + I"), listaAyuda);
  spdbtnCapturaproductoVentaAgil->setObjectName(QStringLiteral("spdbtnCapturaproductoVentaAgil"));
  filasAyuda->addWidget(spdbtnCapturaproductoVentaAgil);
  for (const TeclaAtajo& t : kTeclas) {
    auto* boton = new QPushButton(
        QStringLiteral("%1    Alt + %2").arg(QString::fromUtf8(t.texto), QString(QLatin1Char(t.letra))),
        listaAyuda);
    const char letra = t.letra;
    // Clicks the bar's button instead of calling the action, so an action connected to the key
    // needs nothing more here. A click made from code works even when the bar is hidden, as long
    // as the button is enabled.
    connect(boton, &QPushButton::clicked, this, [this, letra] { BotonTecla(letra)->click(); });
    filasAyuda->addWidget(boton);
  }
  scrollAyuda->setWidget(listaAyuda);
  ayuda->addWidget(scrollAyuda, 1);
  spdbtnCerrarAyudaVentaAgil =
      BotonEnRectangulo("recCerrarAyudaVentaAgil", "spdbtnCerrarAyudaVentaAgil", QStringLiteral("Cerrar"),
                        recFondoAyudaVentaAgil, &recCerrarAyudaVentaAgil);
  EstiloRectanguloGrisRedondeado(recCerrarAyudaVentaAgil);
  ayuda->addWidget(recCerrarAyudaVentaAgil);
  recFondoAyudaVentaAgil->setFixedWidth(320);
  recFondoAyudaVentaAgil->hide();
  raiz->addWidget(recFondoAyudaVentaAgil);
  connect(spdbtnCerrarAyudaVentaAgil, &QPushButton::clicked, this,
          &tbiVentaAgil::spdbtnCerrarAyudaVentaAgilClick);
  // Leaves the panel and puts the focus on the product entry, which is all that capturing a
  // product needs.
  connect(spdbtnCapturaproductoVentaAgil, &QPushButton::clicked, this, [this] {
    recFondoAyudaVentaAgil->hide();
    edtProductoVentaAgil->setFocus();
  });
}

void tbiVentaAgil::ConstruirModales() {
  recFondoConfirmacion = Modal(modales_, "recFondoConfirmacion", QStringLiteral("Confirmación"));
  lblConfirmacionModalConfirmacion = Etiqueta(recFondoConfirmacion, "lblConfirmacionModalConfirmacion");
  lblConfirmacionModalConfirmacion->setWordWrap(true);
  recFondoConfirmacion->layout()->addWidget(lblConfirmacionModalConfirmacion);
  const PieModal pieConfirmacion =
      Botones(recFondoConfirmacion, "spdbtnAceptarConfirmacion", "spdbtnCancelarConfirmacion",
              &spdbtnAceptarConfirmacion, &spdbtnCancelarConfirmacion);
  recFondoConfirmacion->setFixedSize(420, 180);
  (new CadenaFoco(recFondoConfirmacion))
      ->Boton(spdbtnAceptarConfirmacion, pieConfirmacion.recAceptar)
      .Boton(spdbtnCancelarConfirmacion, pieConfirmacion.recCancelar, CadenaFoco::Color::Rosa);
  EscapeCancela(recFondoConfirmacion, spdbtnCancelarConfirmacion);

  // The heading is empty here because one modal serves three values; AbrirModalValor writes the
  // right one each time it opens.
  recFondoDescuentoVentaAgil =
      Modal(modales_, "recFondoDescuentoVentaAgil", QString(), &lblEncabezadoDescuentoVentaAgil);
  lblEncabezadoDescuentoVentaAgil->setObjectName(QStringLiteral("lblEncabezadoDescuentoVentaAgil"));
  edtDescuentoVentaAgil = new QLineEdit(recFondoDescuentoVentaAgil);
  edtDescuentoVentaAgil->setObjectName(QStringLiteral("edtDescuentoVentaAgil"));
  lblMensajeDescuentoVentaAgil = Etiqueta(recFondoDescuentoVentaAgil, "lblMensajeDescuentoVentaAgil");
  lblMensajeDescuentoVentaAgil->setWordWrap(true);
  EstiloAvisoRojo(lblMensajeDescuentoVentaAgil);
  recFondoDescuentoVentaAgil->layout()->addWidget(edtDescuentoVentaAgil);
  recFondoDescuentoVentaAgil->layout()->addWidget(lblMensajeDescuentoVentaAgil);
  const PieModal pieValor = Botones(recFondoDescuentoVentaAgil, "spdbtnAceptarDescuentoVentaAgil",
                                    "spdbtnCancelarDescuentoVentaAgil", &spdbtnAceptarDescuentoVentaAgil,
                                    &spdbtnCancelarDescuentoVentaAgil);
  // Enter in the value reaches the edit, which accepts it.
  (new CadenaFoco(recFondoDescuentoVentaAgil))
      ->Control(edtDescuentoVentaAgil)
      .Boton(spdbtnAceptarDescuentoVentaAgil, pieValor.recAceptar)
      .Boton(spdbtnCancelarDescuentoVentaAgil, pieValor.recCancelar, CadenaFoco::Color::Rosa);
  EscapeCancela(recFondoDescuentoVentaAgil, spdbtnCancelarDescuentoVentaAgil);
  // The width is the modal's; its height grows with a message of several lines.
  recFondoDescuentoVentaAgil->setFixedWidth(380);
  // A minimum and not a fixed height, so that adjustSize can make room for the message when a
  // value is rejected.
  recFondoDescuentoVentaAgil->setMinimumHeight(200);

  RecFondoReferenciaVentaAgil =
      Modal(modales_, "RecFondoReferenciaVentaAgil", QStringLiteral("Referencia Venta"));
  edtReferenciaVentaAgil = new QLineEdit(RecFondoReferenciaVentaAgil);
  edtReferenciaVentaAgil->setObjectName(QStringLiteral("edtReferenciaVentaAgil"));
  RecFondoReferenciaVentaAgil->layout()->addWidget(edtReferenciaVentaAgil);
  const PieModal pieReferencia = Botones(
      RecFondoReferenciaVentaAgil, "spdbtnAceptarReferenciaVentaAgil", "spdbtnCancelarReferenciaVentaAgil",
      &spdbtnAceptarReferenciaVentaAgil, &spdbtnCancelarReferenciaVentaAgil);
  RecFondoReferenciaVentaAgil->setFixedSize(380, 170);
  (new CadenaFoco(RecFondoReferenciaVentaAgil))
      ->Control(edtReferenciaVentaAgil)
      .Boton(spdbtnAceptarReferenciaVentaAgil, pieReferencia.recAceptar)
      .Boton(spdbtnCancelarReferenciaVentaAgil, pieReferencia.recCancelar, CadenaFoco::Color::Rosa);
  EscapeCancela(RecFondoReferenciaVentaAgil, spdbtnCancelarReferenciaVentaAgil);

  recFondoConsultarPrecioProducto =
      Modal(modales_, "recFondoConsultarPrecioProducto", QStringLiteral("Consultar Precio"));
  edtProductoPrecioProducto = new QLineEdit(recFondoConsultarPrecioProducto);
  edtProductoPrecioProducto->setObjectName(QStringLiteral("edtProductoPrecioProducto"));
  recFondoConsultarPrecioProducto->layout()->addWidget(edtProductoPrecioProducto);
  lblPrecioProductoConsultarPrecioProducto =
      Etiqueta(recFondoConsultarPrecioProducto, "lblPrecioProductoConsultarPrecioProducto");
  recFondoConsultarPrecioProducto->layout()->addWidget(lblPrecioProductoConsultarPrecioProducto);
  {
    QFrame* recConsultar = nullptr;
    QFrame* recCerrar = nullptr;
    // These buttons are made here instead of with Botones because their captions are "C&onsultar"
    // and "&Cerrar". Closing changes nothing in the sale.
    spdbtnConsultarPrecioProducto =
        BotonEnRectangulo(nullptr, "spdbtnConsultarPrecioProducto", QStringLiteral("C&onsultar"),
                          recFondoConsultarPrecioProducto, &recConsultar);
    EstiloGradienteMoradoRedondeado(recConsultar);
    spdbtnCerrarConsultarPrecioProducto =
        BotonEnRectangulo(nullptr, "spdbtnCerrarConsultarPrecioProducto", QStringLiteral("&Cerrar"),
                          recFondoConsultarPrecioProducto, &recCerrar);
    EstiloGradienteRosaRedondeado(recCerrar);
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    fila->addWidget(recConsultar);
    fila->addWidget(recCerrar);
    static_cast<QVBoxLayout*>(recFondoConsultarPrecioProducto->layout())->addLayout(fila);
    // Enter in the code reaches the edit, which checks the price.
    (new CadenaFoco(recFondoConsultarPrecioProducto))
        ->Control(edtProductoPrecioProducto)
        .Boton(spdbtnConsultarPrecioProducto, recConsultar)
        .Boton(spdbtnCerrarConsultarPrecioProducto, recCerrar, CadenaFoco::Color::Rosa);
    EscapeCancela(recFondoConsultarPrecioProducto, spdbtnCerrarConsultarPrecioProducto);
  }
  recFondoConsultarPrecioProducto->setFixedSize(420, 200);

  // The struct only carries pointers out of the builder. Once they are copied to the page's
  // members it can go away, since the widgets belong to the modal.
  ModalConsultaPedidos reimpresion = ConstruirModalConsultaPedidos(
      modales_, "recFondoReimprimirTicketVentaAgil", "Reimprimir Ticket",
      "deFechaIniciaReimprimirTicketVentaAgil", "deFechaFinReimprimirTicketVentaAgil",
      "spdbtnConsultarReimprimirTicketVentaAgil", "strgrdReimprimirTicketVentaAgil",
      "lblMensajeRegistrosReimprimirTicket", "spdbtnAceptarReimprimirTicketVentaAgil",
      "spdbtnCancelarTicketVentaAgil");
  recFondoReimprimirTicketVentaAgil = reimpresion.modal;
  deFechaIniciaReimprimirTicketVentaAgil = reimpresion.inicio;
  deFechaFinReimprimirTicketVentaAgil = reimpresion.fin;
  spdbtnConsultarReimprimirTicketVentaAgil = reimpresion.consultar;
  strgrdReimprimirTicketVentaAgil = reimpresion.rejilla;
  lblMensajeRegistrosReimprimirTicket = reimpresion.sinDatos;
  spdbtnAceptarReimprimirTicketVentaAgil = reimpresion.aceptar;
  spdbtnCancelarTicketVentaAgil = reimpresion.cancelar;

  ModalConsultaPedidos abiertas = ConstruirModalConsultaPedidos(
      modales_, "recFondoVentasAgil", "Ventas Abiertas", "deFechaInicialVentasAgil", "deFechaFinalVentasAgil",
      "spdbtnConsultarModalVentasAgil", "strgrdVentasAbiertasAgil", "lblMensajeRegistrosVentasAgil",
      "spdbtnAceptarModalVentasAgil", "spdbtCancelarModalVentasAgil");
  recFondoVentasAgil = abiertas.modal;
  deFechaInicialVentasAgil = abiertas.inicio;
  deFechaFinalVentasAgil = abiertas.fin;
  spdbtnConsultarModalVentasAgil = abiertas.consultar;
  strgrdVentasAbiertasAgil = abiertas.rejilla;
  lblMensajeRegistrosVentasAgil = abiertas.sinDatos;
  spdbtnAceptarModalVentasAgil = abiertas.aceptar;
  spdbtCancelarModalVentasAgil = abiertas.cancelar;
  connect(spdbtnConsultarModalVentasAgil, &QPushButton::clicked, this,
          &tbiVentaAgil::spdbtnConsultarModalVentasAgilClick);
  connect(spdbtnAceptarModalVentasAgil, &QPushButton::clicked, this,
          &tbiVentaAgil::spdbtnAceptarModalVentasAgilClick);
  // Cancelling only closes the lookup; the sale on screen stays as it was.
  connect(spdbtCancelarModalVentasAgil, &QPushButton::clicked, this,
          [this] { RegresarACaptura(recFondoVentasAgil); });

  connect(spdbtnConsultarReimprimirTicketVentaAgil, &QPushButton::clicked, this,
          &tbiVentaAgil::spdbtnConsultarReimprimirTicketVentaAgilClick);
  connect(spdbtnAceptarReimprimirTicketVentaAgil, &QPushButton::clicked, this,
          &tbiVentaAgil::spdbtnAceptarReimprimirTicketVentaAgilClick);
  connect(spdbtnCancelarTicketVentaAgil, &QPushButton::clicked, this,
          [this] { RegresarACaptura(recFondoReimprimirTicketVentaAgil); });

  connect(spdbtnAceptarConfirmacion, &QPushButton::clicked, this,
          &tbiVentaAgil::spdbtnAceptarConfirmacionClick);
  connect(spdbtnCancelarConfirmacion, &QPushButton::clicked, this,
          &tbiVentaAgil::spdbtnCancelarConfirmacionClick);
  connect(spdbtnAceptarDescuentoVentaAgil, &QPushButton::clicked, this,
          &tbiVentaAgil::spdbtnAceptarDescuentoVentaAgilClick);
  connect(spdbtnCancelarDescuentoVentaAgil, &QPushButton::clicked, this,
          &tbiVentaAgil::spdbtnCancelarDescuentoVentaAgilClick);
  // Enter in the edit and the accept button run the same handler, so both go through the same
  // check of the typed value.
  connect(edtDescuentoVentaAgil, &QLineEdit::returnPressed, this,
          &tbiVentaAgil::spdbtnAceptarDescuentoVentaAgilClick);
  connect(spdbtnAceptarReferenciaVentaAgil, &QPushButton::clicked, this,
          &tbiVentaAgil::spdbtnAceptarReferenciaVentaAgilClick);
  connect(spdbtnCancelarReferenciaVentaAgil, &QPushButton::clicked, this,
          [this] { RegresarACaptura(RecFondoReferenciaVentaAgil); });
  connect(edtReferenciaVentaAgil, &QLineEdit::returnPressed, this,
          &tbiVentaAgil::spdbtnAceptarReferenciaVentaAgilClick);
}

// Returns null for a letter that is not in kTeclas. Callers use the result without testing it, so
// any letter passed as a constant must be in the table.
QPushButton* tbiVentaAgil::BotonTecla(char letra) const {
  const auto it = estado_->teclas.find(letra);
  return it == estado_->teclas.end() ? nullptr : it->second;
}

// Connects the keys, the manager mode, the side menu and the keyboard. It runs once, at the end of
// the constructor: a second run would connect every action twice.
void tbiVentaAgil::Registrar() {
  const std::map<char, void (tbiVentaAgil::*)()> acciones = {
      {'Y', &tbiVentaAgil::spdbtnAtajosVentaAgilClick},
      {'A', &tbiVentaAgil::spdbtnModuloPagoVentaAgilClick},
      {'C', &tbiVentaAgil::spdbtnCancelarVentaAgilClick},
      {'E', &tbiVentaAgil::spdbtnEliminarProductoVentaAgilClick},
      {'L', &tbiVentaAgil::spdbtnDescuentoVentaAgilClick},
      {'D', &tbiVentaAgil::spdbtnDescuentoProductoVentaAgilClick},
      {'P', &tbiVentaAgil::spdbtnPrecioProductoVentaAgilClick},
      {'R', &tbiVentaAgil::spdbtnReferenciaVentaAgilClick},
      {'N', &tbiVentaAgil::spdbtnPonerVentaEnEsperaVentaAgilClick},
      {'T', &tbiVentaAgil::spdbtnReimprimirTicketVentaAgilClick},
      {'V', &tbiVentaAgil::spdbtnBuscarVentaAgilClick},
  };
  // These letters run a member function with no arguments. Each one must exist in kTeclas, or its
  // button is null and the action is never connected.
  for (const auto& [letra, accion] : acciones)
    connect(BotonTecla(letra), &QPushButton::clicked, this, accion);
  // Without a BuscarProducto the key does nothing. Otherwise the bar is hidden while the search is
  // open, and both answers bring it back: ProductoElegido and the cancel each end in
  // RegresarACaptura.
  connect(BotonTecla('B'), &QPushButton::clicked, this, [this] {
    if (!BuscarProducto) return;
    OcultarAyuda();
    layTeclasRapidasVentaAgil->hide();
    BuscarProducto([this](const TProducto& p) { ProductoElegido(p); }, [this] { RegresarACaptura(nullptr); });
  });
  connect(BotonTecla('S'), &QPushButton::clicked, this, [this] {
    if (!MostrarPromociones) return;
    OcultarAyuda();
    // Passes the promotions of the selected line, not those of the whole sale.
    MostrarPromociones(Venta().PromocionesDeLinea(Venta().IdDetalleSeleccionado()));
  });
  connect(BotonTecla('X'), &QPushButton::clicked, this,
          &tbiVentaAgil::spdbtnVerificarPrecioProductoVentaAgilClick);
  connect(spdbtnConsultarPrecioProducto, &QPushButton::clicked, this,
          &tbiVentaAgil::spdbtnConsultarPrecioProductoClick);
  connect(edtProductoPrecioProducto, &QLineEdit::returnPressed, this,
          &tbiVentaAgil::spdbtnConsultarPrecioProductoClick);
  connect(spdbtnCerrarConsultarPrecioProducto, &QPushButton::clicked, this,
          [this] { RegresarACaptura(recFondoConsultarPrecioProducto); });
  // Both observation keys share one method: true edits the sale's text, false the product's.
  connect(BotonTecla('O'), &QPushButton::clicked, this, [this] { AbrirObservaciones(true); });
  connect(BotonTecla('U'), &QPushButton::clicked, this, [this] { AbrirObservaciones(false); });
  connect(BotonTecla('J'), &QPushButton::clicked, this, [this] {
    OcultarAyuda();
    if (!layBasculaAgil->isVisible()) return;
    Venta();  // the store's readers exist from here on
    const auto mostrar = [yo = QPointer<tbiVentaAgil>(this)] {
      // The page may be gone by the time the scale answers.
      if (!yo) return;
      try {
        // The weight is written for the product whose code is in the entry at that moment. Without
        // a PesoBascula there is no reading, and std::nullopt is passed instead.
        yo->lblPesoBasculaAgil->setText(
            DamePesoVentaAgil(yo->estado_->almacenada->catalogo, yo->edtProductoVentaAgil->text(),
                              yo->PesoBascula ? yo->PesoBascula() : std::nullopt));
      } catch (const LecturaFallida& e) {
        // No weight shown in units of a product that could not be read.
        yo->lblPesoBasculaAgil->clear();
        yo->tienda_.avisos().Mostrar(e.Mensaje());
      }
    };
    // With a LeerBascula, the label is written when it calls back; without one, the text is
    // written at once from whatever PesoBascula returns.
    if (LeerBascula)
      LeerBascula(mostrar);
    else
      mostrar();
  });
  connect(BotonTecla('M'), &QPushButton::clicked, this, [this] {
    if (!AbrirManejoEfectivo) return;
    OcultarAyuda();
    AbrirManejoEfectivo();
  });
  connect(edtProductoVentaAgil, &QLineEdit::returnPressed, this, &tbiVentaAgil::edtProductoVentaAgilEnter);
  RegistrarTeclasModuloPago();
  connect(cbUnidadMedidaProductoAgil, &QComboBox::currentIndexChanged, this,
          &tbiVentaAgil::MostrarClaveUnidad);
  // A new code forgets the unit picker of the previous one.
  connect(edtProductoVentaAgil, &QLineEdit::textEdited, this, [this] {
    estado_->productoElegido = {};
    layUnidadMedidaProductoAgil->hide();
  });
  connect(BotonTecla('Z'), &QPushButton::clicked, this, [this] {
    OcultarAyuda();
    // A text here is the reason the customer may not change now. It is shown and the selection
    // does not open.
    if (const QString motivo = Venta().MotivoSinCambioCliente(); !motivo.isEmpty()) {
      MostrarMensaje(motivo);
      return;
    }
    SeleccionarCliente();
  });
  // One button, two presses: the first unlocks the rate and selects it for typing, the second
  // hands it to the sale. A rejected rate leaves the field unlocked, so the next press tries
  // again.
  connect(spdbtnEditarTipoCambioClienteAgil, &QPushButton::clicked, this, [this] {
    MostrarMensaje({});
    if (edtTIpoCambioClienteAgil->isReadOnly()) {
      edtTIpoCambioClienteAgil->setReadOnly(false);
      edtTIpoCambioClienteAgil->setFocus();
      edtTIpoCambioClienteAgil->selectAll();
      return;
    }
    const TRespuesta respuesta = Venta().CambiarTipoCambioCliente(edtTIpoCambioClienteAgil->text());
    if (respuesta.IdRespuesta != 0) {
      // The rate in force comes back, still open to another value.
      MostrarMensaje(respuesta.MensajeRespuesta);
      // The commas are taken out of the number format, so a rate of 1234.5 comes back without a
      // thousands separator. With no rate in force the field is left empty rather than showing 0.
      const double actual = Venta().TipoCambioCliente();
      edtTIpoCambioClienteAgil->setText(
          actual > 0 ? FormatearNumero(actual, QString(tienda_.sesion().FormatoNumero).remove(u','))
                     : QString());
      edtTIpoCambioClienteAgil->setFocus();
      return;
    }
    // Locked again only after the sale accepts the rate; Refrescar then rewrites the field and the
    // totals from the sale.
    edtTIpoCambioClienteAgil->setReadOnly(true);
    Refrescar();
    edtProductoVentaAgil->setFocus();
  });

  // Manager mode on this page.
  ModoGerente& gerente = registros_.Gerente();
  // The bar is hidden only if the key modal did open. Hiding it regardless would leave the page
  // without keys, as no answer would come to show them again.
  connect(BotonTecla('G'), &QPushButton::clicked, this, [this] {
    OcultarAyuda();
    if (registros_.Gerente().MostrarModalClaveVenta(
            QStringLiteral("Se abrió modal de modo gerente en pantalla venta ágil")))
      layTeclasRapidasVentaAgil->hide();
  });
  connect(BotonTecla('H'), &QPushButton::clicked, this, [this] {
    // Outside manager mode the key writes nothing to the log and closes nothing.
    if (!tienda_.sesion().ModoGerenteActivo) return;
    EscribirLogOperaciones(QStringLiteral("Se cerró modo gerente en pantalla venta ágil"));
    registros_.Gerente().CerrarModoGerente();
    recModoGerenteVentaAgil->hide();
    edtProductoVentaAgil->setFocus();
  });
  PantallaClaveVenta pantalla;
  pantalla.Pantalla = this;
  // Undoes what Alt+G did: the bar comes back and the focus returns to the entry, now with the
  // manager button showing. Cancelling does the same without that button.
  pantalla.Aceptar = [this](bool) {
    recModoGerenteVentaAgil->show();
    layTeclasRapidasVentaAgil->show();
    edtProductoVentaAgil->setFocus();
  };
  pantalla.Cancelar = [this] {
    EscribirLogOperaciones(QStringLiteral("Se cerró modal clave gerente en pantalla venta ágil"));
    layTeclasRapidasVentaAgil->show();
    edtProductoVentaAgil->setFocus();
  };
  // Leaving through the side menu takes the manager button away.
  pantalla.SalirPorMenu = [this] { recModoGerenteVentaAgil->hide(); };
  gerente.RegistrarPantallaVenta(std::move(pantalla));
  // The manager's key for deleting: on this page it runs the pending action.
  gerente.EliminarDetalleAutorizado = [this, previo = gerente.EliminarDetalleAutorizado] {
    if (navegacion_.PaginaActual() != Pagina::VentaAgil) {
      if (previo) previo();
      return;
    }
    layTeclasRapidasVentaAgil->show();
    // The action is moved out and the slot emptied before it runs. A later key finds nothing old
    // to repeat, and the action may leave a new one pending.
    if (auto siguiente = std::exchange(estado_->trasClaveGerente, {})) siguiente();
  };

  PantallaMenu entrada;
  entrada.Destino = Pagina::VentaAgil;
  // A refused entry reports SinCambio, so the user stays on the page they came from.
  entrada.Preparar = [this] {
    return PrepararEntrada() ? ResultadoEntrada::Mostrar : ResultadoEntrada::SinCambio;
  };
  // Runs once the page is showing, which the focus needs: a hidden entry would not take the keys.
  entrada.AlMostrar = [this] {
    edtProductoVentaAgil->setFocus();
    if (RevisarEfectivoEnCaja) RevisarEfectivoEnCaja();
  };
  registros_.Menu().RegistrarEntrada(EntradaMenu::VentaAgil, std::move(entrada));
  // A quick sale is stored as it is captured: one left open waits as it
  // is, owing or not, named for whoever logs in next.
  registros_.Menu().RegistrarCierreSesion(
      [this] {
        PasoCierreSesion paso;
        // With no sale ever made on this page there is nothing to tell, and asking Venta() would
        // create one just to close the session.
        if (!estado_->almacenada) return paso;
        const TPedido& pedido = Venta().Pedido();
        // Only an order that is stored and still open gets a notice, named by series and folio:
        // series "A" and folio "15" give "A-15".
        if (pedido.IdPedido > 0 && pedido.IdEstatus == kIdEstatusAbierto)
          paso.Aviso = AvisoVentaEnEspera(pedido.Serie + QLatin1Char('-') + pedido.Folio, kRetomaEnVentaAgil,
                                          tienda_.sesion().CajaActual.Caja);
        return paso;
      },
      [this] {
        // Tested first because LimpiarVentaAgil goes through Venta(), which would create the sale
        // at logout.
        if (estado_->almacenada) LimpiarVentaAgil();
        CerrarModuloPago();
        recModoGerenteVentaAgil->hide();
        // The next user does not inherit the customer: the next entry to the page picks the
        // default again.
        estado_->clienteElegido = false;
      });

  // Up and Down move the selected row; Enter pays with the module open.
  teclado_.RegistrarTeclaArriba(
      Qt::Key_Up, [this] { return MoverSeleccion(-1); }, Pagina::VentaAgil);
  teclado_.RegistrarTeclaArriba(
      Qt::Key_Down, [this] { return MoverSeleccion(1); }, Pagina::VentaAgil);
  // Both the main Enter and the one on the numeric keypad.
  for (int tecla : {Qt::Key_Return, Qt::Key_Enter})
    teclado_.RegistrarTeclaAbajo(
        tecla,
        [this] {
          // Pays only with the module open and its currencies valid; otherwise the handler answers
          // false and does nothing with the key.
          if (ModalPagoVentaAgil_->isHidden() || !ModalPagoVentaAgil_->ValidarMonedasModuloPago())
            return false;
          // An Enter meant for the side menu over the page pays nothing.
          const QWidget* foco = QApplication::focusWidget();
          if (foco && !isAncestorOf(foco)) return false;
          PagarVentaAgilDesdeModulo();
          return true;
        },
        Pagina::VentaAgil);
}

// Shows the key of the unit that would be sold: the picker's current one, or the product's own key
// kept in claveUnidad when the picker is empty or its item has no key.
void tbiVentaAgil::MostrarClaveUnidad() {
  const QString elegida = cbUnidadMedidaProductoAgil->currentData().toString();
  lblUnidadMedidaProductoAgil->setText(elegida.isEmpty() ? estado_->claveUnidad : elegida);
}

// Moves the selection by paso rows and says whether it did. It refuses with the payment module
// open, with the focus away from the product entry, or with no row selected. It does not wrap:
// with 3 rows and row 2 selected, a step of 1 gives 3, which is not below 3, so nothing moves.
bool tbiVentaAgil::MoverSeleccion(int paso) {
  if (!ModalPagoVentaAgil_->isHidden() || !edtProductoVentaAgil->hasFocus()) return false;
  const int destino = renglones_->RenglonSeleccionadoVentaAgil() + paso;
  if (renglones_->RenglonSeleccionadoVentaAgil() < 0 || destino < 0 || destino >= renglones_->Cantidad())
    return false;
  // The sale and the row widget each keep a selection, and both must change together. Were only
  // the mark moved, a delete or a discount would act on a line other than the one marked.
  Venta().SeleccionarRenglon(destino);
  renglones_->DesmarcarRenglonesVentaAgil();
  renglones_->MarcarRenglonVentaAgil(destino);
  return true;
}

// An empty text removes the message. The label's final text decides whether it shows, since
// TextoParaCajero may change what was passed in.
void tbiVentaAgil::MostrarMensaje(const QString& texto) {
  lblMensajeVentaAgil->setText(TextoParaCajero(texto));
  // Its white ground shows only under a message.
  lblMensajeVentaAgil->setVisible(!lblMensajeVentaAgil->text().isEmpty());
}

void tbiVentaAgil::OcultarAyuda() { recFondoAyudaVentaAgil->hide(); }

// Opens one of the page's modals. The pages are disabled and the bar hidden first, so that neither
// a click nor an Alt key reaches the sale underneath; the focus goes last, once the modal is on
// screen. RegresarACaptura is its counterpart.
void tbiVentaAgil::AbrirModal(QWidget* modal, QWidget* foco) {
  OcultarAyuda();
  modales_.HabilitarPaginas(false);
  layTeclasRapidasVentaAgil->hide();
  modales_.MostrarModal(modal);
  if (foco) foco->setFocus();
}

// Undoes AbrirModal. The pages are enabled before the focus is set, as a disabled widget cannot
// take it. A null modal is for windows the page did not open with AbrirModal, or for when only the
// bar and the focus are wanted back.
void tbiVentaAgil::RegresarACaptura(QWidget* modal) {
  modales_.HabilitarPaginas(true);
  if (modal) modales_.OcultarModal(modal);
  layTeclasRapidasVentaAgil->show();
  edtProductoVentaAgil->setFocus();
}

// The cancel answer of the rate window. The entry is disabled while the payment module is open,
// and then the focus is left where it is.
void tbiVentaAgil::VolverAProducto() {
  // Never onto the page while another one shows (the window was closed by
  // the way out of this page).
  if (edtProductoVentaAgil->isVisible() && edtProductoVentaAgil->isEnabled())
    edtProductoVentaAgil->setFocus();
}

// A rate may still be missing after the cash page. It is sent through ProductoIngresado, which
// opens the rate window, so the capture is not resumed yet. A rejected check only shows its
// message, and the page goes on as usual.
void tbiVentaAgil::VolverDeManejoEfectivo(bool revisarTiposCambio) {
  if (revisarTiposCambio && PedirTipoCambio) {
    const ResultadoAgil faltante = Venta().TipoCambioFaltante();
    if (faltante.estado == ResultadoAgil::Estado::SolicitarTipoCambio) {
      ProductoIngresado(faltante);
      return;
    }
    if (faltante.estado == ResultadoAgil::Estado::Rechazado) tienda_.avisos().Mostrar(faltante.Mensaje);
  }
  RegresarACaptura(nullptr);
}

void tbiVentaAgil::spdbtnAtajosVentaAgilClick() {
  // Goes through the round help button, so the message is cleared as with a click on it. With the
  // panel already open the key does nothing.
  if (!recFondoAyudaVentaAgil->isVisible()) lblAyudaVentaAgil->click();
}

void tbiVentaAgil::spdbtnCerrarAyudaVentaAgilClick() {
  EstiloRectanguloGrisRedondeado(recCerrarAyudaVentaAgil);
  recFondoAyudaVentaAgil->hide();
  edtProductoVentaAgil->setFocus();
}

void tbiVentaAgil::spdbtnCancelarConfirmacionClick() {
  // With another page current, the modal and the focus are left alone.
  if (navegacion_.PaginaActual() == Pagina::VentaAgil) RegresarACaptura(recFondoConfirmacion);
}

void tbiVentaAgil::spdbtnCancelarDescuentoVentaAgilClick() { RegresarACaptura(recFondoDescuentoVentaAgil); }

void tbiVentaAgil::AbrirModalValor(const QString& encabezado, const QString& valor) {
  lblEncabezadoDescuentoVentaAgil->setText(encabezado);
  edtDescuentoVentaAgil->setText(valor);
  // Clears the rejection left by an earlier use of the modal, which may have been for a different
  // value.
  lblMensajeDescuentoVentaAgil->clear();
  AbrirModal(recFondoDescuentoVentaAgil, edtDescuentoVentaAgil);
}

// Decides whether the page may be entered and leaves it with a customer. It answers false only
// when the register is not set up for quick sales. The sale on screen and its customer are kept
// between visits unless the register or the company has changed.
bool tbiVentaAgil::PrepararEntrada() {
  Sesion& sesion = tienda_.sesion();
  bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
  LNVentaAgil& venta = Venta();
  // A sale left open on another register, or a customer of another company,
  // does not follow the user here.
  if ((venta.Pedido().IdPedido > 0 && venta.Pedido().IdCaja != sesion.CajaActual.IdCaja) ||
      estado_->empresaCliente != sesion.EmpresaActual.IdEmpresa) {
    // An order with id 0 is not stored yet and is not compared by register. The cleaning comes
    // before the check on the register, so what was left over goes away even if the entry is then
    // refused.
    LimpiarVentaAgil();
    estado_->clienteElegido = false;
  }
  if (!sesion.CajaActual.ParaVentaAgil) {
    tienda_.avisos().Mostrar(QStringLiteral("La caja seleccionada no está configurada para venta ágil."));
    return false;
  }
  layBasculaAgil->setVisible(!sesion.CajaActual.UrlBascula.trimmed().isEmpty());
  if (estado_->clienteElegido) return true;
  // Three tries, in order: the register's default customer, the general public customer of the
  // current company, and, failing both, the cashier's own choice.
  TCliente cliente;
  if (sesion.CajaActual.IdClienteDefault > 0)
    cliente = ObtenerClientePorIdCliente(conexion, sesion.CajaActual.IdClienteDefault);
  if (cliente.IdCliente <= 0)
    cliente =
        ObtenerClientePorRazonSocialRFC(conexion, QStringLiteral("XAXX010101000"),
                                        QStringLiteral("PUBLICO EN GENERAL"), sesion.EmpresaActual.IdEmpresa);
  if (cliente.IdCliente <= 0) {
    lblClienteVentaAgil->clear();
    layTipoCambioClienteAgil->hide();
    // The entry still goes ahead without a customer: the page opens with the header empty and the
    // selection asked for at once.
    SeleccionarCliente();
    return true;
  }
  ElegirCliente(cliente);
  return true;
}

// Hides the bar while the cashier chooses. ElegirCliente shows it again by itself, so only the
// cancel goes through RegresarACaptura.
void tbiVentaAgil::SeleccionarCliente() {
  if (!AbrirSeleccionClientes) return;
  layTeclasRapidasVentaAgil->hide();
  AbrirSeleccionClientes([this](const TCliente& cliente) { ElegirCliente(cliente); },
                         [this] { RegresarACaptura(nullptr); });
}

// Takes the customer from any of the ways of choosing one, and carries over only what the sale
// uses: id, number, name and price list. The currency goes separately, as its record must be read
// from the store.
void tbiVentaAgil::ElegirCliente(const TCliente& cliente) {
  ClienteVenta venta;
  venta.IdCliente = cliente.IdCliente;
  venta.NumeroCliente = cliente.NumeroCliente;
  venta.RazonSocial = cliente.RazonSocial;
  venta.ListaPrecios = cliente.PrecioProducto;
  // Marked before EstablecerCliente runs, not after: when the currency or its rate cannot be read,
  // that method calls QuitarCliente, which sets this back to false. Set afterwards, the mark would
  // hide the failure.
  estado_->clienteElegido = true;
  estado_->empresaCliente = tienda_.sesion().EmpresaActual.IdEmpresa;
  EstablecerCliente(venta, cliente.IdMoneda);
  layTeclasRapidasVentaAgil->show();
  edtProductoVentaAgil->setFocus();
}

// Answers "series-folio" when this page has the given order on screen and still open, and an empty
// text otherwise. It looks at almacenada first, so that asking does not create a sale.
QString tbiVentaAgil::NombreVentaRetenida(int idPedido) {
  if (!estado_->almacenada || idPedido <= 0) return {};
  const TPedido& pedido = Venta().Pedido();
  if (pedido.IdPedido != idPedido || pedido.IdEstatus != kIdEstatusAbierto) return {};
  return pedido.Serie + QLatin1Char('-') + pedido.Folio;
}

// The one way to the sale. It is created on the first call, from the session and the store's
// connection at that moment, and the same object is returned from then on; LimpiarVentaAgil
// empties it but does not replace it.
LNVentaAgil& tbiVentaAgil::Venta() {
  if (!estado_->almacenada) {
    estado_->almacenada =
        std::make_unique<VentaAgilAlmacenada>(tienda_.sesion(), tienda_.almacen().DatosLumeqsysVR());
    estado_->almacenada->venta.EstablecerReloj(estado_->reloj);
    // Passed as a function and not as a name, so a sale that outlives a change of user can still
    // ask who is logged in.
    estado_->almacenada->venta.EstablecerUsuario([this] { return tienda_.UsuarioLogin(); });
  }
  return estado_->almacenada->venta;
}

// Works before or after the sale exists: the clock is kept for when Venta() creates it, and also
// given to one already made.
void tbiVentaAgil::EstablecerReloj(std::function<QDateTime()> reloj) {
  estado_->reloj = std::move(reloj);
  if (estado_->almacenada) estado_->almacenada->venta.EstablecerReloj(estado_->reloj);
}

// Repaints the rows, totals, buttons, rate and customer from the sale. It holds no state of its
// own, so it can be called after any change, and should be: the widgets do not follow the sale by
// themselves. It also overwrites a rate that was being typed.
void tbiVentaAgil::Refrescar() {
  LNVentaAgil& venta = Venta();
  renglones_->Mostrar(venta.Renglones(), venta.RenglonSeleccionado());
  const ArticulosAgil articulos = venta.Articulos();
  lblArticulosVentaAgil->setText(QString::number(articulos.Articulos));
  lblCantidadTotalVentaAgil->setText(articulos.CantidadTotal);
  lblCantidadTotalVentaAgil->setToolTip(articulos.SugerenciaCantidad);
  lblTotalVentaAgil->setText(venta.TextoTotal());
  // What the sale answers here opens or closes two actions at once, since the hold and pay
  // handlers go by the visibility set below.
  const bool pagable = venta.PuedePagar();
  recPonerVentaEnEspera->setVisible(pagable);
  recPagarVentaAgil->setVisible(pagable);
  lblVentaCancelada->setVisible(venta.Pedido().IdEstatus == kIdEstatusCancelado);
  // The change is the paid sale's: whatever puts another sale on screen
  // (a new customer, a sale taken up) takes it away.
  if (venta.Pedido().IdEstatus != kIdEstatusPagado) layCambioVentaAgil->hide();
  const Sesion& sesion = tienda_.sesion();
  const TMoneda& moneda = venta.MonedaCliente();
  // An id of 0 or less means no currency has been set, which is not the same as a foreign one, so
  // the rate panel stays hidden.
  const bool extranjera = moneda.IdMoneda > 0 && moneda.IdMoneda != sesion.IdMonedaEmpresa;
  layTipoCambioClienteAgil->setVisible(extranjera);
  if (extranjera) {
    lblMonedaTipoCambioClienteAgil->setText(moneda.Clave);
    edtTIpoCambioClienteAgil->setText(
        FormatearTipoCambio(venta.TipoCambioCliente(), QString(sesion.FormatoNumero).remove(u',')));
  }
  recModificarTipoCambioClienteAgil->setVisible(venta.TipoCambioEditable());
  lblClienteVentaAgil->setText(venta.Cliente().RazonSocial);
}

void tbiVentaAgil::LimpiarVentaAgil() {
  // Closed while the old sale is still loaded, because closing may write that sale's balance in
  // the message. The message is cleared further down for that reason, so nothing of the old sale
  // is left on the new one.
  CerrarModuloPago();
  Venta().LimpiarVentaAgil();
  ModalPagoVentaAgil_->EliminarFormasPagoVentaAgil();
  // The reference, the unit picker and the chosen product belong to the sale being left; any of
  // them kept would end up in the next one. The chosen customer is not unmarked here: callers that
  // want another one do that themselves.
  edtReferenciaVentaAgil->clear();
  layUnidadMedidaProductoAgil->hide();
  MostrarMensaje({});
  estado_->productoElegido = {};
  Refrescar();
}

// Puts a customer and their currency on the sale. The currency is read before anything changes, so
// a failure is known in time, and every failure ends in QuitarCliente: the page is left without a
// customer rather than with one whose amounts cannot be worked out.
void tbiVentaAgil::EstablecerCliente(const ClienteVenta& cliente, int idMoneda) {
  const Sesion& sesion = tienda_.sesion();
  TMoneda moneda;
  try {
    moneda = Obte4nerMonedaPorIdMoneda(tienda_.almacen().DatosLumeqsysVR(), idMoneda, sesion.IdEmpresaActual);
  } catch (const LecturaFallida& e) {
    // Not taken in a currency that could not be read: the next entry to the
    // page chooses the customer again.
    QuitarCliente();
    tienda_.avisos().Mostrar(e.Mensaje());
    return;
  }
  // Nor in one the store does not hold: without its key no rate can be
  // asked for or kept.
  if (moneda.IdMoneda < 1) {
    QuitarCliente();
    tienda_.avisos().Mostrar(kSinMonedaCliente);
    return;
  }
  // The payment panels and the reference were filled for the previous customer, so they go before
  // the sale changes hands.
  ModalPagoVentaAgil_->EliminarFormasPagoVentaAgil();
  edtReferenciaVentaAgil->clear();
  const ResultadoAgil r = Venta().EstablecerCliente(cliente, moneda);
  // Nor in one whose rate could not be read.
  if (r.estado == ResultadoAgil::Estado::Rechazado) QuitarCliente();
  // The answer has the same shape as that of a product, so the same method handles it: a missing
  // rate opens its window, a rejection shows its text, and a success repaints the page.
  ProductoIngresado(r);
}

void tbiVentaAgil::QuitarCliente() {
  // The previous customer, maybe of another company, is not sold to either.
  estado_->clienteElegido = false;
  Venta().EstablecerCliente({}, {});
  Refrescar();
}

void tbiVentaAgil::MostrarRespuesta(const TRespuesta& respuesta) {
  // Speaks only of failures, and only of those with a text; a response of 0 is a success and shows
  // nothing.
  if (respuesta.IdRespuesta != 0 && !respuesta.MensajeRespuesta.isEmpty())
    tienda_.avisos().Mostrar(respuesta.MensajeRespuesta);
}

// Enter in the product entry. The first Enter sends the code; if the sale asks for a unit, the
// entry keeps its text and a second Enter sends the same code with the unit picked.
void tbiVentaAgil::edtProductoVentaAgilEnter() {
  if (edtProductoVentaAgil->text().trimmed().isEmpty()) return;
  OcultarAyuda();
  EntradaAgil entrada;
  entrada.Texto = edtProductoVentaAgil->text();
  // Copied before the cleaning below, which resets productoElegido. Read after it, a product
  // picked from a list would be lost when it is the first one after a finished sale.
  entrada.Elegido = estado_->productoElegido;
  // A finished sale leaves the screen whole, its payment panels with what
  // was typed in them too, before the next customer's first product.
  const int estatus = Venta().Pedido().IdEstatus;
  if (estatus == kIdEstatusPagado || estatus == kIdEstatusCancelado) LimpiarVentaAgil();
  // A visible picker means the unit was asked for, and this Enter is the answer. The key is empty
  // when the picker has no units listed.
  if (layUnidadMedidaProductoAgil->isVisible()) {
    entrada.UnidadElegida = true;
    entrada.ClaveUnidad = cbUnidadMedidaProductoAgil->currentData().toString();
  }
  ProductoIngresado(Venta().AgregarProducto(entrada));
}

// Turns the sale's answer into what the page does next; products, customers and missing rates all
// end here. The cases in the switch need one more step from the cashier, so they return early and
// leave the typed code in place. The rest fall through to the message, the clearing and the
// repaint below.
void tbiVentaAgil::ProductoIngresado(const ResultadoAgil& r) {
  using E = ResultadoAgil::Estado;
  switch (r.estado) {
    case E::ElegirUnidad: {
      // Clearing and filling the picker would emit currentIndexChanged and run MostrarClaveUnidad
      // with the previous product's key still stored. The signals are held back and the method is
      // called once, after claveUnidad has its new value.
      const QSignalBlocker bloqueo(cbUnidadMedidaProductoAgil);
      cbUnidadMedidaProductoAgil->clear();
      // value(i) gives an empty key when there are fewer keys than units; MostrarClaveUnidad then
      // falls back on claveUnidad.
      for (int i = 0; i < r.Unidades.size(); ++i)
        cbUnidadMedidaProductoAgil->addItem(r.Unidades[i], r.ClavesUnidades.value(i));
      cbUnidadMedidaProductoAgil->setCurrentIndex(r.UnidadSeleccionada);
      estado_->claveUnidad = r.ClaveUnidad;
      MostrarClaveUnidad();
      // When the unit is fixed the picker can be read but not changed, and the next Enter sends
      // the unit shown.
      cbUnidadMedidaProductoAgil->setEnabled(!r.UnidadFija);
      // A product whose units the store does not list (a weighed one by the
      // name of its unit) shows the key it sells in, not an empty box.
      cbUnidadMedidaProductoAgil->setVisible(cbUnidadMedidaProductoAgil->count() > 0);
      layUnidadMedidaProductoAgil->show();
      MostrarMensaje(r.Mensaje);
      return;
    }
    case E::SolicitarTipoCambio:
      // The sale is already the new customer's, whether the rate is given
      // or not: the header says so before the window opens, with no rate
      // shown for it until one is given.
      Refrescar();
      // Has to come after Refrescar, which writes the sale's current rate into this field and
      // would undo the clearing.
      if (r.ContextoTipoCambio == kContextoTipoCambioCliente) edtTIpoCambioClienteAgil->clear();
      if (PedirTipoCambio) {
        // Copied because the window answers later, when r may no longer exist; the lambda needs
        // its own text to tell the sale which rate was given.
        const QString contexto = r.ContextoTipoCambio;
        PedirTipoCambio(
            contexto, r.MonedaTipoCambio,
            [this, contexto](int id, double valor) {
              // Stored in the sale first and painted afterwards, so the totals and the header
              // already use the new rate.
              Venta().AceptarTipoCambio(contexto, id, valor);
              Refrescar();
              edtProductoVentaAgil->setFocus();
            },
            [this] { VolverAProducto(); });
      }
      return;
    case E::ProductosMismoCodigo:
      // Several products share the code. The chosen one goes to ProductoElegido, which writes its
      // number in the entry but does not add it: that takes another Enter. Without a window to
      // choose in, nothing happens and the code stays typed.
      if (MostrarProductosMismoCodigo) {
        layTeclasRapidasVentaAgil->hide();
        MostrarProductosMismoCodigo(
            edtProductoVentaAgil->text(), r.Productos, [this](const TProducto& p) { ProductoElegido(p); },
            [this] { RegresarACaptura(nullptr); });
      }
      return;
    case E::SeleccionarExistencias:
      if (ElegirExistencias) {
        layTeclasRapidasVentaAgil->hide();
        // A copy for the same reason as the rate's context: the amounts come back after this
        // method has returned.
        const SeleccionExistencias seleccion = r.Seleccion;
        ElegirExistencias(
            seleccion,
            [this, seleccion](const QList<double>& cantidades) -> std::function<void()> {
              const ResultadoAgil agregado = Venta().AgregarSeleccion(seleccion, cantidades);
              // A plain rejection shows its text and answers with an empty function, so there is
              // no next step to run. Any other result, even a rejection that asks for the entry to
              // be cleared, returns the step that gives the capture back and then reports the
              // result.
              if (agregado.estado == E::Rechazado && !agregado.LimpiarEdit) {
                tienda_.avisos().Mostrar(agregado.Mensaje);
                return {};
              }
              return [this, agregado] {
                RegresarACaptura(nullptr);
                ProductoIngresado(agregado);
              };
            },
            [this] { RegresarACaptura(nullptr); });
      } else {
        // With no way to pick the stock, the cashier at least reads why the product was not added.
        MostrarMensaje(r.Mensaje);
      }
      return;
    default:
      break;
  }
  // Some answers call for a message box. The label under the rows is emptied then, so it does not
  // keep an older text beside the new one.
  if (r.EnCuadroMensaje) {
    MostrarMensaje({});
    tienda_.avisos().Mostrar(r.Mensaje);
  } else {
    MostrarMensaje(r.Mensaje);
  }
  // A rejection without LimpiarEdit keeps the code, the unit and the chosen product, so the
  // cashier can correct and try again instead of typing it all over.
  if (r.Aceptado() || r.LimpiarEdit) {
    edtProductoVentaAgil->clear();
    layUnidadMedidaProductoAgil->hide();
    estado_->productoElegido = {};
  }
  Refrescar();
}

// Answers true when the caller may go on right away. With false there are two cases: the action is
// denied and a message says so, or the manager's key is asked for and siguiente is kept until it
// is accepted. An empty siguiente means nothing is resumed after the key.
bool tbiVentaAgil::Autorizado(AccionAgil accion, std::function<void()> siguiente) {
  switch (Venta().AutorizarAccion(accion, tienda_.sesion().ModoGerenteActivo)) {
    case Autorizacion::Permitida:
      return true;
    case Autorizacion::Negada:
      MostrarMensaje(kSinPermisoAgil);
      return false;
    case Autorizacion::SolicitarGerente:
      estado_->trasClaveGerente = std::move(siguiente);
      layTeclasRapidasVentaAgil->hide();
      // If the key modal does not open, the bar hidden just above is shown again; otherwise the
      // manager's answer brings it back.
      if (!registros_.Gerente().MostrarModalClaveEliminarDetalle(
              QStringLiteral("Se abrió modal clave gerente en pantalla venta ágil")))
        layTeclasRapidasVentaAgil->show();
      return false;
  }
  // An answer outside the known ones counts as a refusal.
  return false;
}

// The question is what the cashier reads; accion is what the accept handler acts on, and must be
// one of the two constants it compares with.
void tbiVentaAgil::AbrirConfirmacion(const QString& pregunta, const QString& accion) {
  lblConfirmacionModalConfirmacion->setText(pregunta);
  estado_->accionConfirmacion = accion;
  AbrirModal(recFondoConfirmacion, spdbtnAceptarConfirmacion);
}

void tbiVentaAgil::spdbtnCancelarVentaAgilClick() {
  OcultarAyuda();
  LNVentaAgil& venta = Venta();
  // With no stored order, or one whose status is not 1, there is nothing to cancel in the store:
  // the screen is cleared without asking anything.
  if (venta.Pedido().IdPedido <= 0 || venta.Pedido().IdEstatus != 1) {
    LimpiarVentaAgil();
    edtProductoVentaAgil->setFocus();
    return;
  }
  // One lambda for both routes: run right here when the action is allowed, or kept by Autorizado
  // and run after the manager's key. The question is asked of the sale when the modal opens, not
  // earlier.
  auto abrir = [this] { AbrirConfirmacion(Venta().PreguntaCancelarVenta(), kCancelarVenta); };
  if (Autorizado(AccionAgil::CancelarVenta, abrir)) abrir();
}

void tbiVentaAgil::spdbtnEliminarProductoVentaAgilClick() {
  OcultarAyuda();
  LNVentaAgil& venta = Venta();
  // Needs an order in status 1 and a selected line that is already stored, which is what an id
  // above 0 stands for.
  if (venta.Pedido().IdEstatus != 1 || venta.IdDetalleSeleccionado() <= 0) return;
  // Checked before the authorization, so the manager's key is not asked for something that would
  // be turned down anyway.
  if (venta.PagadaEnParte()) {
    MostrarMensaje(kVentaConPagoAgil);
    return;
  }
  auto abrir = [this] { AbrirConfirmacion(kPreguntaEliminarProducto, kEliminarProducto); };
  if (Autorizado(AccionAgil::EliminarProducto, abrir)) abrir();
}

// Runs whichever action the modal was opened for. A failed cancellation returns early and leaves
// the modal open to try again; a failed deletion shows its message, but the modal closes as after
// a success.
void tbiVentaAgil::spdbtnAceptarConfirmacionClick() {
  const QString& accion = estado_->accionConfirmacion;
  if (accion == kCancelarVenta) {
    const TRespuesta respuesta = Venta().CancelarVentaAgil();
    if (respuesta.IdRespuesta != 0) {
      MostrarRespuesta(respuesta);
      return;
    }
    // Paid in part: how much goes back to the customer.
    MostrarMensaje(respuesta.ValorRespuesta);
  } else if (accion == kEliminarProducto) {
    // The line is the one selected at this moment, not one stored when the question was asked. The
    // modal keeps the page disabled in between, so the selection is not changed by a click.
    MostrarRespuesta(Venta().EliminarProductoVentaAgil(Venta().IdDetalleSeleccionado()));
  }
  Refrescar();
  RegresarACaptura(recFondoConfirmacion);
}

// Common opening of the three values. The checks go from the sale to the user: a sale paid in part
// is turned down first, then one with nothing to edit, and only then is permission looked at.
void tbiVentaAgil::AbrirValor(ValorAgil valor) {
  OcultarAyuda();
  const AccionAgil accion = valor == ValorAgil::DescuentoGlobal     ? AccionAgil::DescuentoGlobal
                            : valor == ValorAgil::DescuentoProducto ? AccionAgil::DescuentoProducto
                                                                    : AccionAgil::PrecioProducto;
  if (Venta().PagadaEnParte()) {
    MostrarMensaje(kVentaConPagoAgil);
    return;
  }
  // The discount of the whole sale belongs to no line, hence the 0.
  const int id = valor == ValorAgil::DescuentoGlobal ? 0 : Venta().IdDetalleSeleccionado();
  const std::optional<ModalValorAgil> modal = Venta().AbrirValor(valor, id);
  // Without a modal to show, for instance because there is no value to edit, the key does nothing
  // and gives no message.
  if (!modal) return;
  // No follow-up is passed: after a manager's key the modal does not open by itself, and the
  // cashier presses the value's key again.
  if (!Autorizado(accion, {})) return;
  estado_->valor = valor;
  estado_->idDetalleValor = id;
  AbrirModalValor(modal->Encabezado, modal->Valor);
}

void tbiVentaAgil::spdbtnDescuentoVentaAgilClick() { AbrirValor(ValorAgil::DescuentoGlobal); }
void tbiVentaAgil::spdbtnDescuentoProductoVentaAgilClick() { AbrirValor(ValorAgil::DescuentoProducto); }
void tbiVentaAgil::spdbtnPrecioProductoVentaAgilClick() { AbrirValor(ValorAgil::PrecioProducto); }

// Checks the typed text through the sale, with the value and line fixed by AbrirValor. Manager
// mode is read again now, at the time of accepting, and not remembered from the opening.
void tbiVentaAgil::spdbtnAceptarDescuentoVentaAgilClick() {
  const ResultadoAgil r = Venta().AceptarValor(estado_->valor, edtDescuentoVentaAgil->text(),
                                               estado_->idDetalleValor, tienda_.sesion().ModoGerenteActivo);
  if (r.estado == ResultadoAgil::Estado::Rechazado) {
    // The modal stays with the typed text, and the sale as it was.
    lblMensajeDescuentoVentaAgil->setText(TextoParaCajero(r.Mensaje));
    // The modal's width is fixed, so a long message wraps; this gives the frame the height the new
    // text needs.
    recFondoDescuentoVentaAgil->adjustSize();
    return;
  }
  Refrescar();
  RegresarACaptura(recFondoDescuentoVentaAgil);
}

void tbiVentaAgil::spdbtnVerificarPrecioProductoVentaAgilClick() {
  // A price or code from the previous lookup would read as the answer to this one.
  lblPrecioProductoConsultarPrecioProducto->clear();
  edtProductoPrecioProducto->clear();
  AbrirModal(recFondoConsultarPrecioProducto, edtProductoPrecioProducto);
}

// Looks up a price without touching the sale. One match or none goes straight to
// MostrarPrecioConsultado, which also gives the reason when there is no price. With two or more,
// the cashier first picks which product is meant.
void tbiVentaAgil::spdbtnConsultarPrecioProductoClick() {
  const QString codigo = edtProductoPrecioProducto->text().trimmed();
  if (codigo.isEmpty()) return;
  Venta();  // the store's readers exist from here on
  AProducto productos;
  try {
    productos = estado_->almacenada->catalogo.ProductosPorNumeroPorCodigo(codigo);
  } catch (const LecturaFallida& e) {
    lblPrecioProductoConsultarPrecioProducto->setText(TextoParaCajero(e.Mensaje()));
    return;
  }
  if (productos.size() < 2 || !MostrarProductosMismoCodigo) {
    MostrarPrecioConsultado(codigo, 0);
    return;
  }
  lblPrecioProductoConsultarPrecioProducto->clear();
  MostrarProductosMismoCodigo(
      codigo, productos,
      [this, codigo](const TProducto& p) {
        MostrarPrecioConsultado(codigo, p.IdProducto);
        edtProductoPrecioProducto->setFocus();
      },
      [this] { edtProductoPrecioProducto->setFocus(); });
}

// Shows the price, or the reason there is none, in the same label. An idProductoElegido of 0 means
// no particular product was picked among those with the code.
void tbiVentaAgil::MostrarPrecioConsultado(const QString& codigo, int idProductoElegido) {
  const Sesion& sesion = tienda_.sesion();
  PrecioConsultado consulta;
  try {
    // almacenada is used directly here, so Venta() must have run before;
    // spdbtnConsultarPrecioProductoClick sees to that. The price is worked out for the sale's
    // current customer.
    consulta = ConsultarPrecioProducto(estado_->almacenada->catalogo, codigo, idProductoElegido,
                                       Venta().ClientePrecio(), sesion.FormatoNumero, sesion.FormatoMoneda);
  } catch (const LecturaFallida& e) {
    // The list's rate could not be read: no price without it.
    consulta.Respuesta.IdRespuesta = 1;
    // A failed read is turned into an ordinary failed response, so the lines below have a single
    // way of showing a reason.
    consulta.Respuesta.MensajeRespuesta = e.Mensaje();
  }
  // A code that prices nothing says why rather than leaving an empty label.
  lblPrecioProductoConsultarPrecioProducto->setText(
      consulta.Respuesta.IdRespuesta == 0 ? consulta.Respuesta.ValorRespuesta
                                          : TextoParaCajero(consulta.Respuesta.MensajeRespuesta));
}

void tbiVentaAgil::spdbtnReferenciaVentaAgilClick() {
  const int estatus = Venta().Pedido().IdEstatus;
  // A reference may be written before the order is stored, while its id is still 0, or while its
  // status is 1. Otherwise the key does nothing.
  if (Venta().Pedido().IdPedido > 0 && estatus != 1) return;
  edtReferenciaVentaAgil->setText(Venta().Referencia());
  AbrirModal(RecFondoReferenciaVentaAgil, edtReferenciaVentaAgil);
}

void tbiVentaAgil::spdbtnAceptarReferenciaVentaAgilClick() {
  // The spaces at the ends are dropped before saving. If the sale rejects the text, the modal
  // stays open with it.
  const TRespuesta respuesta = Venta().ActualizarReferencia(edtReferenciaVentaAgil->text().trimmed());
  if (respuesta.IdRespuesta != 0) {
    MostrarRespuesta(respuesta);
    return;
  }
  RegresarACaptura(RecFondoReferenciaVentaAgil);
}

void tbiVentaAgil::spdbtnPonerVentaEnEsperaVentaAgilClick() {
  OcultarAyuda();
  const int estatus = Venta().Pedido().IdEstatus;
  // The open order stays stored as it is; the screen starts a new sale and
  // says where the held one is found again.
  const bool enEspera = recPonerVentaEnEspera->isVisible() && estatus == kIdEstatusAbierto;
  // Read before LimpiarVentaAgil, which empties the sale the notice names, and shown after it,
  // because the cleaning also clears the message.
  const QString aviso = enEspera ? Venta().AvisoEnEspera() : QString();
  // An open order that is not payable, such as one with no products yet, stays on screen; the key
  // then only returns the focus to the entry.
  if (recPonerVentaEnEspera->isVisible() || estatus == 2 || estatus == kIdEstatusCancelado)
    LimpiarVentaAgil();
  if (enEspera) MostrarMensaje(aviso);
  edtProductoVentaAgil->setFocus();
}

void tbiVentaAgil::RegistrarTeclasModuloPago() {
  // Closing is handled in one place, through the module's signal, so the page recovers the same
  // way whichever key or button closed it.
  connect(ModalPagoVentaAgil_, &ModalPagoVentaAgil::Cerrado, this, &tbiVentaAgil::ModalPagoVentaAgilHidden);
  // The key bar is hidden while the module is open: Alt+A is then the
  // master button's, and Escape leaves the module too.
  auto* altA = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_A), ModalPagoVentaAgil_);
  connect(altA, &QShortcut::activated, this, &tbiVentaAgil::spdbtnModuloPagoVentaAgilClick);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), ModalPagoVentaAgil_);
  // Limits Escape to when the focus is inside the module, so it does not take the key from a modal
  // or from the side menu.
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, &tbiVentaAgil::CerrarModuloPago);
  // What puts another sale (or none) on screen closes the module first: it
  // only ever shows the sale on screen.
  for (const char letra : {'C', 'E', 'N'}) {
    auto* atajo = new QShortcut(QKeySequence(Qt::ALT | static_cast<Qt::Key>(letra)), ModalPagoVentaAgil_);
    connect(atajo, &QShortcut::activated, this, [this, letra] {
      CerrarModuloPago();
      // animateClick emits the click a moment later, not at once. By then the module is closed and
      // the page is back in capture, so the action runs as if pressed from the bar.
      BotonTecla(letra)->animateClick();
    });
  }
}

void tbiVentaAgil::spdbtnModuloPagoVentaAgilClick() {
  // The master button: a second press closes what the first opened.
  if (!ModalPagoVentaAgil_->isHidden()) {
    CerrarModuloPago();
    return;
  }
  // The visible rectangle is the sign that the sale can be paid; the shortcut obeys it just as a
  // click on the button does.
  if (!recPagarVentaAgil->isVisible()) return;
  OcultarAyuda();
  AbrirModuloPago();
}

// Works out the amount in each payment currency and only then shows the module. It also runs with
// the module already open, after a payment in part, to load what remains. Any failure along the
// way closes the module instead of leaving old amounts in it.
void tbiVentaAgil::AbrirModuloPago() {
  Sesion& sesion = tienda_.sesion();
  bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
  const TPedido pedido = Venta().Pedido();
  const QString formato = QString(sesion.FormatoNumero).remove(u',');
  ADatosMonedaVenta monedas;
  // Comes back with the first thing that stops the payment, a currency lacking its rate, or empty
  // when the amounts could be worked out.
  std::optional<TMoneda> sinTipo;
  try {
    monedas = ObtenerMonedasCobroPorIdEmpresa(conexion, sesion.IdEmpresaActual);
    sinTipo = CalcularImportesMonedasVenta(pedido, monedas, estado_->almacenada->tipos, formato);
  } catch (const LecturaFallida& e) {
    // No amount to pay in a currency or at a rate that could not be read.
    CerrarModuloPago();
    tienda_.avisos().Mostrar(e.Mensaje());
    return;
  }
  if (sinTipo) {
    // A payment currency without today's rate: its rate first, then the module.
    CerrarModuloPago();
    if (PedirTipoCambio)
      PedirTipoCambio(
          QStringLiteral("Pago"), *sinTipo, [this](int, double) { spdbtnModuloPagoVentaAgilClick(); },
          [this] { VolverAProducto(); });
    return;
  }
  const QString base = pedido.ClaveMonedaBase;
  const int idCaja = sesion.CajaActual.IdCaja;
  // The module takes the key bar's place: hidden first, the two never
  // ask for the window's width together.
  layTeclasRapidasVentaAgil->hide();
  // A code scanned while paying must not add a product to the sale. ModalPagoVentaAgilHidden
  // enables the entry again, so every way of closing has to reach it.
  edtProductoVentaAgil->setEnabled(false);
  ModalPagoVentaAgil_->MostrarMensaje({});
  ModalPagoVentaAgil_->show();
  // The module gets a function that loads the payment forms instead of the list itself. The
  // currencies and the base are copied into it, since these locals end with this method; the
  // connection is the store's and is only referred to.
  ModalPagoVentaAgil_->Abrir(monedas, base, sesion, [&conexion, idCaja, monedas, base] {
    return ObtenerFormasPagoPorCajaParaVentaAgil(conexion, idCaja, monedas, base);
  });
}

// Only hides the module; bringing the page back is the work of ModalPagoVentaAgilHidden.
void tbiVentaAgil::CerrarModuloPago() { ModalPagoVentaAgil_->hide(); }

void tbiVentaAgil::ModalPagoVentaAgilHidden() {
  // Left paid in part, the page says what the sale still owes.
  const QString saldo = Venta().TextoSaldo();
  if (!saldo.isEmpty()) MostrarMensaje(saldo);
  // The reverse of AbrirModuloPago: the bar returns and the entry is enabled before it gets the
  // focus. If the page itself is no longer showing, the focus is not claimed.
  layTeclasRapidasVentaAgil->show();
  edtProductoVentaAgil->setEnabled(true);
  if (edtProductoVentaAgil->isVisible()) edtProductoVentaAgil->setFocus();
}

void tbiVentaAgil::PagarVentaAgilDesdeModulo() {
  Sesion& sesion = tienda_.sesion();
  // A copy, so that a payment turned down leaves the sale's own order untouched. Only after a
  // success is the copy, with its new balance, handed to the sale through PedidoPagado.
  TPedido pedido = Venta().Pedido();
  const TRespuesta respuesta = PagarVentaAgil(tienda_.almacen().DatosLumeqsysVR(), pedido,
                                              ModalPagoVentaAgil_->Captura(), sesion, estado_->reloj());
  if (respuesta.IdRespuesta != 0) {
    // Shown inside the module, which stays open with what was typed, so the cashier can correct
    // the amounts.
    ModalPagoVentaAgil_->MostrarMensaje(respuesta.MensajeRespuesta);
    return;
  }
  Venta().PedidoPagado(pedido);
  // A balance above 0 means the payment was stored but did not cover the sale: of a total of 100
  // with 60 paid, 40 remain and the module opens again for those 40.
  if (pedido.Saldo > 0) {
    // Paid short: nothing printed, no change; the module stays on the sale
    // and asks for what remains, in every currency, with fresh panels.
    Refrescar();
    MostrarMensaje(Venta().TextoSaldo());
    ModalPagoVentaAgil_->EliminarFormasPagoVentaAgil();
    AbrirModuloPago();
    return;
  }
  MostrarMensaje({});
  CerrarModuloPago();
  // The change may be shown before Refrescar because that method hides it only when the order is
  // not in the paid status, and PedidoPagado has already given the sale the paid order.
  lblCambioVentaAgil->setText(respuesta.ValorRespuesta);
  layCambioVentaAgil->show();
  Refrescar();
  // Printed only once the payment is stored; a failed print leaves it paid.
  if (ImprimirTicket && tienda_.sesion().ImprimeTicket) try {
      // The false marks a first printing; the reprint lookup passes true.
      ImprimirTicket(pedido.IdPedido, false);
    } catch (const std::exception& e) {
      // The failure goes to the log and to a message, and goes no further: the lines after it
      // still run, and the sale is already paid.
      EscribirLogExcepciones(TextoExcepcion(e, QStringLiteral(" Error Impresión Ticket : ")));
      tienda_.avisos().Mostrar(kImpresionFallidaCajero);
    }
  // Reached only when the sale was paid in full, as a payment in part returns earlier.
  if (RevisarEfectivoEnCaja) RevisarEfectivoEnCaja();
}

void tbiVentaAgil::spdbtnReimprimirTicketVentaAgilClick() {
  lblMensajeRegistrosReimprimirTicket->hide();
  // The rows of the last search are dropped, but its dates stay. Nothing is searched until the
  // cashier asks.
  strgrdReimprimirTicketVentaAgil->setRowCount(0);
  AbrirModal(recFondoReimprimirTicketVentaAgil, deFechaIniciaReimprimirTicketVentaAgil);
}

void tbiVentaAgil::spdbtnConsultarReimprimirTicketVentaAgilClick() {
  ConsultarPedidos(deFechaIniciaReimprimirTicketVentaAgil, deFechaFinReimprimirTicketVentaAgil,
                   strgrdReimprimirTicketVentaAgil, lblMensajeRegistrosReimprimirTicket, false);
}

// Fills either lookup with the orders of this company and register between two dates. With
// abiertos it looks for open ones, and otherwise for paid ones. The grid is emptied first, so
// after a wrong range or a failed read no rows of the previous search can be taken.
void tbiVentaAgil::ConsultarPedidos(QDateEdit* deInicio, QDateEdit* deFin, QTableWidget* rejilla,
                                    QLabel* sinDatos, bool abiertos) {
  rejilla->setRowCount(0);
  const QDate inicio = deInicio->date();
  const QDate fin = deFin->date();
  // The same day in both dates is valid and searches that single day.
  if (inicio > fin) {
    tienda_.avisos().Mostrar(QStringLiteral("La fecha inicial no puede ser mayour a la fecha final"));
    return;
  }
  const Sesion& sesion = tienda_.sesion();
  APedido pedidos;
  try {
    bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
    // The id of the open status is a constant here, while that of the paid one is read from the
    // store. That read can fail too, so it is inside the try.
    const int estatus = abiertos ? kIdEstatusAbierto : IdEstatusPagado(conexion);
    pedidos = ObtenePedidosPorFechaHoraEstatus(conexion, sesion.EmpresaActual.IdEmpresa, estatus,
                                               sesion.CajaActual.IdCaja, inicio, fin);
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al consultar las ventas : "));
    return;
  }
  sinDatos->setVisible(pedidos.isEmpty());
  // The spaces of the money format are removed for the grid's two amount columns only.
  const QString moneda = QString(sesion.FormatoMoneda).remove(u' ');
  const QString textoEstatus = abiertos ? QStringLiteral("ABIERTO") : QStringLiteral("PAGADO");
  for (const TPedido& p : pedidos) {
    const int fila = rejilla->rowCount();
    rejilla->insertRow(fila);
    // A stored date in any other form gives an invalid QDateTime, whose text is empty: the cell
    // stays blank and the order is still listed.
    const QDateTime fecha = QDateTime::fromString(p.Fecha, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The order of these cells is that of the headings in ConstruirModalConsultaPedidos, and the
    // last one, the id, lands in the hidden column. Series and folio are joined without a hyphen
    // here: "A" and "15" read "A15".
    const QStringList celdas = {p.Serie + p.Folio,
                                p.ObservacionesPedido,
                                p.Referencia,
                                textoEstatus,
                                FormatearNumero(p.ImporteTotal, moneda),
                                FormatearNumero(p.Saldo, moneda),
                                fecha.toString(QStringLiteral("dd/MM/yyyy")),
                                QString::number(p.IdPedido)};
    for (int c = 0; c < celdas.size(); ++c) rejilla->setItem(fila, c, new QTableWidgetItem(celdas[c]));
  }
  // The first sale found is chosen and the keys move on the grid: Enter
  // takes it.
  if (rejilla->rowCount() > 0) {
    rejilla->setFocus();
    rejilla->selectRow(0);
  }
}

void tbiVentaAgil::spdbtnBuscarVentaAgilClick() {
  lblMensajeRegistrosVentasAgil->hide();
  strgrdVentasAbiertasAgil->setRowCount(0);
  // Today's, or from the day of the register's oldest held sale.
  const QDate hoy = estado_->reloj().date();
  // Starts as today on both ends, so if the read below fails the modal still opens, with today's
  // range. The failure is logged but not shown.
  DiasConsulta dias{hoy, hoy};
  try {
    const Sesion& sesion = tienda_.sesion();
    dias = DiasConsultaVentas(tienda_.almacen().DatosLumeqsysVR(), sesion.EmpresaActual.IdEmpresa,
                              sesion.CajaActual.IdCaja, hoy);
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al abrir la consulta de ventas abiertas: ") +
                           QString::fromUtf8(e.what()));
  }
  deFechaInicialVentasAgil->setDate(dias.Desde);
  deFechaFinalVentasAgil->setDate(dias.Hasta);
  AbrirModal(recFondoVentasAgil, deFechaInicialVentasAgil);
}

void tbiVentaAgil::spdbtnConsultarModalVentasAgilClick() {
  ConsultarPedidos(deFechaInicialVentasAgil, deFechaFinalVentasAgil, strgrdVentasAbiertasAgil,
                   lblMensajeRegistrosVentasAgil, true);
}

// Takes a held sale up again on this page. All the checks come before anything is cleared, so a
// refusal leaves the current sale on screen as it was.
void tbiVentaAgil::spdbtnAceptarModalVentasAgilClick() {
  QTableWidget* rejilla = strgrdVentasAbiertasAgil;
  const int fila = rejilla->currentRow();
  // Both conditions are needed: a grid can have a current row without any selected cell, and that
  // row was not chosen by the cashier.
  if (fila < 0 || rejilla->selectedItems().isEmpty()) {
    tienda_.avisos().Mostrar(QStringLiteral("Seleccione un registro del grid"));
    return;
  }
  // The id comes from the hidden column, as text, since the visible series and folio do not
  // identify the order to the store.
  const int idPedido = rejilla->item(fila, 7)->text().toInt();
  // Two pages writing one order would each store what it alone shows.
  if (const QString enOtra = RetenidaEnPaginaVenta ? RetenidaEnPaginaVenta(idPedido) : QString();
      !enOtra.isEmpty()) {
    tienda_.avisos().Mostrar(QStringLiteral("La venta %1 está abierta en la pantalla de ventas: déjela con "
                                            "Nueva Venta (Alt+N) ahí para retomarla aquí")
                                 .arg(enOtra));
    return;
  }
  // The payment panels, the unit picker and the chosen product belong to the sale about to be
  // replaced, so they go before the other one is loaded.
  ModalPagoVentaAgil_->EliminarFormasPagoVentaAgil();
  layUnidadMedidaProductoAgil->hide();
  estado_->productoElegido = {};
  const TRespuesta respuesta = Venta().CargarVentaAgil(idPedido);
  // Painted before the result is looked at, because a failed load also changes the sale, and the
  // rows of the old one must not stay on screen.
  Refrescar();
  if (respuesta.IdRespuesta != 0) {
    // The screen was cleared; the modal stays for another choice.
    MostrarRespuesta(respuesta);
    return;
  }
  // Says what a sale paid in part still owes, once the page shows that sale.
  if (Venta().PagadaEnParte()) MostrarMensaje(Venta().TextoSaldo());
  RegresarACaptura(recFondoVentasAgil);
}

// Reprints the ticket of the chosen order. Unlike the open-sales handler, it closes its modal
// whatever the outcome, even with no row selected. While a synchronization is under way nothing is
// printed.
void tbiVentaAgil::spdbtnAceptarReimprimirTicketVentaAgilClick() {
  QTableWidget* rejilla = strgrdReimprimirTicketVentaAgil;
  const int fila = rejilla->currentRow();
  if (fila < 0 || rejilla->selectedItems().isEmpty()) {
    tienda_.avisos().Mostrar(QStringLiteral("Seleccione un registro del grid"));
  } else if (!tienda_.VerificarSeEstaSincronizando()) {
    try {
      EscribirLogOperaciones(QStringLiteral("Se reimprimió ticket de venta en pantalla Venta Ágil"));
      if (ImprimirTicket) ImprimirTicket(rejilla->item(fila, 7)->text().toInt(), true);
    } catch (const std::exception& e) {
      EscribirLogExcepciones(QStringLiteral("tbiVentaAgil Ocurrió un error al reimprimir el ticket ") +
                             QString::fromUtf8(e.what()));
      // The cashier gets a general message, and the detail goes to the log.
      tienda_.avisos().Mostrar(QStringLiteral("Ocurrió un error al reimprimir el ticket"));
    }
  }
  RegresarACaptura(recFondoReimprimirTicketVentaAgil);
}

// Puts a product picked from a list into the entry as if typed, and remembers which one it was.
// Nothing is added yet, so the cashier can still change the quantity before pressing Enter;
// editing the text forgets the choice, though, and the code is then searched again.
void tbiVentaAgil::ProductoElegido(const TProducto& producto) {
  // The code of the product chosen; Enter adds it as that product.
  const QString texto = edtProductoVentaAgil->text();
  const qsizetype asterisco = texto.indexOf(u'*');
  // Keeps a quantity typed before the asterisk: "3*75" with product number 7501 becomes "3*7501".
  // Without an asterisk the whole text is replaced.
  const QString cantidad = asterisco >= 0 ? texto.left(asterisco + 1) : QString();
  edtProductoVentaAgil->setText(cantidad + producto.NumeroProducto);
  estado_->productoElegido = producto;
  RegresarACaptura(nullptr);
}

// Edits the sale's observations or those of the product. It needs an editor, a stored order and
// status 1; if any is missing, the key does nothing and the bar stays in place.
void tbiVentaAgil::AbrirObservaciones(bool deVenta) {
  OcultarAyuda();
  const TPedido& pedido = Venta().Pedido();
  if (!EditarObservaciones || pedido.IdPedido <= 0 || pedido.IdEstatus != 1) return;
  layTeclasRapidasVentaAgil->hide();
  const QString titulo = deVenta ? QStringLiteral("Observaciones") : QStringLiteral("Observaciones Producto");
  // The product's observations start empty in the editor: only the sale's current text is loaded.
  const QString texto = deVenta ? pedido.ObservacionesPedido : QString();
  EditarObservaciones(titulo, texto, [this, deVenta, texto](const QString& escrito) {
    if (deVenta) {
      // An unchanged text is not written to the store again. A failed write shows its message, and
      // the page returns to capture all the same.
      if (escrito != texto) MostrarRespuesta(Venta().ActualizarObservacionesVenta(escrito));
    } else {
      // Handed to the sale without a comparison, as no earlier text was loaded to compare with.
      Venta().EstablecerObservacionesDetalle(escrito);
    }
    RegresarACaptura(nullptr);
  });
}

}  // namespace zarvo::ui

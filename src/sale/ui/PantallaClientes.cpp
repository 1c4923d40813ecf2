/*
 * Runs the customer page: a catalogue tab, a form tab to add or modify a customer, and a floating
 * pick list shared by seven form fields. The menu callbacks build the widgets on first use. A save
 * goes from the edits through validation into a FichaCliente, has its names turned into ids, is
 * sent to the back office in a job, and reaches the local database only after a good answer. The
 * mode, the ids of the loaded customer and the busy flag steer all of this, and Ocupar turns them
 * into enabled or disabled buttons.
 */
#include "sale/ui/PantallaClientes.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include "core/Avisos.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/Trabajos.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/store/AlmacenLocal.h"
#include "core/store/BaseDatos.h"
#include "core/ui/BotonRectangulo.h"
#include "core/ui/CadenaFoco.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/UnidadEstilos.h"
#include "core/ui/Ventana.h"
#include "sale/ValidacionCliente.h"

namespace zarvo::ui {

namespace {

const QString kGuardar = QStringLiteral("Guardar");
const QString kModificar = QStringLiteral("Modificar");
// The title names what the form does, as its save button does.
const QString kTituloAgregar = QStringLiteral("Agregar Cliente");
const QString kTituloModificar = QStringLiteral("Modificar Cliente");
const QString kErrorAgregar = QStringLiteral(" Error al agregar el cliente : ");
const QString kColorAsterisco = QStringLiteral("color:#2F4F4F;");
const QString kColorAsteriscoRojo = QStringLiteral("color:#FF0000;");

// The edits that carry a clear button, with the button's name.
struct Limpieza {
  const char* edicion;
  const char* boton;
};
// Matched by object name in Campo, so a name that differs from the one given there leaves that
// edit without its button and raises no error. The seven edits served by a pick list (status,
// country, state, city, zone and both categories) have no row here.
constexpr Limpieza kLimpiezas[] = {
    {"edtNumeroClienteAgregar", "ClearEditButton1"},
    {"edtAliasClienteAgregar", "ClearEditButton2"},
    {"edtRazonSocialClienteAgregar", "ClearEditButton3"},
    {"edtRFCClienteAgregar", "ClearEditButton4"},
    {"edtCalleAgregarCliente", "ClearEditButton5"},
    {"edtNoInteriorAgregarCliente", "ClearEditButton6"},
    {"edtNoExtAgregarCliente", "ClearEditButton7"},
    {"edtColoniaAgregarCliente", "ClearEditButton8"},
    {"edtReferenciaAgregarCliente", "ClearEditButton9"},
    {"edtMunicipioAgregarCliente", "ClearEditButton10"},
    {"edtCodigoPostalAgregarCliente", "ClearEditButton11"},
    {"edtTelefono1AgregarCliente", "ClearEditButton12"},
    {"edtTelefono2AgregarCliente", "ClearEditButton13"},
    {"edtTelefono3AgregarCliente", "ClearEditButton14"},
    {"edtNombreContactoAgregarCliente", "ClearEditButton15"},
    {"edtCorreoContactoAgregarCliente", "ClearEditButton16"},
    {"edtFrecVisitaAgregarCliente", "ClearEditButton17"},
};

// Nine digits at most keep the number inside a 32-bit int: 999999999 fits, while ten digits could
// pass 2147483647. That matters for the visit frequency, which LeerFicha turns into an int; the
// postal code stays text, so 01000 keeps its leading zero. An empty edit is accepted too. The edit
// owns the validator as its parent.
void SoloDigitos(QLineEdit* edicion) {
  edicion->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edicion));
}

}  // namespace

// Only the empty layout and the menu entries are made here. No other widget exists until one of
// those entries runs Construir, so code that can run earlier must test TabClientes first, as the
// session-close callback does.
PantallaClientes::PantallaClientes(Servicios<SesionTienda, Modales, Ocupacion, Registros> ventana)
    : tienda_(ventana), modales_(ventana), ocupacion_(ventana), registros_(ventana) {
  setObjectName(QStringLiteral("tbItemClientes"));
  setWindowTitle(QStringLiteral("Clientes"));
  (new QVBoxLayout(this))->setContentsMargins(0, 0, 0, 0);
  RegistrarMenu();
}

// The order matters. Both pages and the pick list must exist before Conectar attaches their
// signals, and EstablecerModo has to follow the building because it goes on into Ocupar, which
// sets buttons of the catalogue page as well as the form's.
void PantallaClientes::Construir() {
  // Built the first time the page is asked for: a window whose user never
  // opens it pays nothing for its hundred-odd controls.
  if (TabClientes) return;
  TabClientes = new QStackedWidget(this);
  TabClientes->setObjectName(QStringLiteral("TabClientes"));
  tbItemAltaClientes = ConstruirCatalogo();
  tbItemAgregarCliente = ConstruirFicha();
  TabClientes->addWidget(tbItemAltaClientes);
  TabClientes->addWidget(tbItemAgregarCliente);
  layout()->addWidget(TabClientes);
  ConstruirListaSeleccion();
  Conectar();
  LimpiarCamposAgregarCliente();
  LimpiarMensajesObligatoriosCliente();
  EstablecerModo(Modo::Agregar);
}

// ------------------------------------------------------------- the widgets

QWidget* PantallaClientes::ConstruirCatalogo() {
  auto* pagina = new QWidget(this);
  pagina->setObjectName(QStringLiteral("tbItemAltaClientes"));
  auto* titulo = new QLabel(QStringLiteral("Clientes"), pagina);
  SearchBoxListView1 = new QLineEdit(pagina);
  SearchBoxListView1->setObjectName(QStringLiteral("SearchBoxListView1"));
  SearchBoxListView1->setPlaceholderText(QStringLiteral("Buscar"));
  EstiloFondoControl(SearchBoxListView1);
  ListView1 = new QListWidget(pagina);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  QFrame* rectangulo = nullptr;
  // The call gives back the button and, through its last argument, the frame around it. The frame
  // goes into the layout and takes the style; the button is the one whose clicks are connected.
  spdbtnEnviaAgregarCliente = BotonEnRectangulo("trectbtnEnviaAgregarCliente", "spdbtnEnviaAgregarCliente",
                                                QStringLiteral("Agregar"), pagina, &rectangulo);
  EstiloGradienteMoradoRedondeado(rectangulo);
  auto* columna = new QVBoxLayout(pagina);
  columna->addWidget(titulo);
  columna->addWidget(SearchBoxListView1);
  columna->addWidget(ListView1, 1);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(rectangulo);
  columna->addLayout(botones);
  (new CadenaFoco(pagina, CadenaFoco::Tipo::Pantalla))
      ->Control(SearchBoxListView1)
      .Control(ListView1,
               [this] {
                 // The focus chain opens the current row just as a mouse click does in Conectar.
                 // An empty list has no current item, so nothing happens then.
                 if (QListWidgetItem* item = ListView1->currentItem())
                   ListView1ItemClickEx(item->data(Qt::UserRole).toString());
               })
      .Boton(spdbtnEnviaAgregarCliente, rectangulo)
      .Inicio(SearchBoxListView1);
  return pagina;
}

// Adds one row to the form grid: the label in column 0, the edit in column 1 and the required mark
// in column 3, with column 2 left for BotonLista. The row number comes in by reference and is
// moved on by one, so the order of the calls is the order on screen. Pass nullptr as asterisco for
// a field without a mark.
QLineEdit* PantallaClientes::Campo(const char* nombre, const QString& etiqueta, const char* asterisco,
                                   QWidget* padre, QGridLayout* rejilla, int& fila) {
  auto* edicion = new QLineEdit(padre);
  edicion->setObjectName(QLatin1String(nombre));
  EstiloFondoControl(edicion);
  rejilla->addWidget(new QLabel(etiqueta, padre), fila, 0);
  rejilla->addWidget(edicion, fila, 1);
  if (asterisco) {
    auto* marca = new QLabel(QStringLiteral("*"), padre);
    marca->setObjectName(QLatin1String(asterisco));
    rejilla->addWidget(marca, fila, 3);
    // ValidarCamposAgregarCliente finds the marks to turn red by their object names, so the name
    // given here must be the very text the validation reports.
    asteriscos_ << marca;
  }
  for (const Limpieza& l : kLimpiezas) {
    if (qstrcmp(l.edicion, nombre) != 0) continue;
    auto* limpiar = new QAction(QApplication::style()->standardIcon(QStyle::SP_LineEditClearButton),
                                QStringLiteral("Limpiar"), edicion);
    limpiar->setObjectName(QLatin1String(l.boton));
    edicion->addAction(limpiar, QLineEdit::TrailingPosition);
    connect(limpiar, &QAction::triggered, edicion, &QLineEdit::clear);
  }
  ++fila;
  return edicion;
}

// Puts the list button beside an edit that Campo has already placed, in column 2 of the same row.
// Status, for example, sits in row 4, so its button goes to row 4, column 2. The cast below holds
// only while the edit's parent is laid out by a QGridLayout. The number in tipo is what
// MostrarListaSeleccion and lstListaItemClickEx go by.
QPushButton* PantallaClientes::BotonLista(QLineEdit* edicion, const char* nombre, int tipo) {
  auto* boton = new QPushButton(QStringLiteral("..."), edicion->parentWidget());
  boton->setObjectName(QLatin1String(nombre));
  // Without focus the button is skipped by Tab, and a click on it does not take the focus away
  // from the edit.
  boton->setFocusPolicy(Qt::NoFocus);
  auto* rejilla = static_cast<QGridLayout*>(edicion->parentWidget()->layout());
  const int indice = rejilla->indexOf(edicion);
  int fila = 0, columna = 0, filas = 0, columnas = 0;
  rejilla->getItemPosition(indice, &fila, &columna, &filas, &columnas);
  rejilla->addWidget(boton, fila, 2);
  connect(boton, &QPushButton::clicked, this, [this, tipo] { MostrarListaSeleccion(tipo); });
  return boton;
}

QWidget* PantallaClientes::ConstruirFicha() {
  auto* pagina = new QWidget(this);
  pagina->setObjectName(QStringLiteral("tbItemAgregarCliente"));
  auto* desplazable = new QScrollArea(pagina);
  desplazable->setWidgetResizable(true);
  auto* campos = new QWidget(desplazable);
  auto* rejilla = new QGridLayout(campos);
  // Next free grid row. The first 23 fields take rows 0 to 22, the price combo row 23 and the
  // visit frequency row 24.
  int f = 0;
  edtNumeroClienteAgregar = Campo("edtNumeroClienteAgregar", QStringLiteral("Número Cliente"),
                                  "lblNumeroClienteObligatorio", campos, rejilla, f);
  edtRazonSocialClienteAgregar = Campo("edtRazonSocialClienteAgregar", QStringLiteral("Razón Social"),
                                       "lblRazonSocialObligatorio", campos, rejilla, f);
  edtAliasClienteAgregar = Campo("edtAliasClienteAgregar", QStringLiteral("Alias Cliente"),
                                 "lblAliasClienteObligatorio", campos, rejilla, f);
  edtRFCClienteAgregar =
      Campo("edtRFCClienteAgregar", QStringLiteral("RFC"), "lblRFCObligatorio", campos, rejilla, f);
  edtEstatusClienteAgregar = Campo("edtEstatusClienteAgregar", QStringLiteral("Estatus"),
                                   "lblEstatusObligatorio", campos, rejilla, f);
  edtCalleAgregarCliente =
      Campo("edtCalleAgregarCliente", QStringLiteral("Calle"), nullptr, campos, rejilla, f);
  edtNoExtAgregarCliente =
      Campo("edtNoExtAgregarCliente", QStringLiteral("No. Ext."), nullptr, campos, rejilla, f);
  edtNoInteriorAgregarCliente =
      Campo("edtNoInteriorAgregarCliente", QStringLiteral("No. Int."), nullptr, campos, rejilla, f);
  edtColoniaAgregarCliente =
      Campo("edtColoniaAgregarCliente", QStringLiteral("Colonia"), nullptr, campos, rejilla, f);
  edtReferenciaAgregarCliente =
      Campo("edtReferenciaAgregarCliente", QStringLiteral("Referencia"), nullptr, campos, rejilla, f);
  edtlstPais = Campo("edtlstPais", QStringLiteral("País"), "lblPaisObligatorio", campos, rejilla, f);
  edtlstEstado = Campo("edtlstEstado", QStringLiteral("Estado"), "lblEstadoObligatorio", campos, rejilla, f);
  // Mind the shift between names and labels: this edit is shown as Municipio and feeds Ciudad in
  // the record, while the next one is shown as Localidad and feeds Municipio.
  edtCiudadAgregarCliente = Campo("edtCiudadAgregarCliente", QStringLiteral("Municipio"),
                                  "lblMunicipioObligatorio", campos, rejilla, f);
  edtMunicipioAgregarCliente = Campo("edtMunicipioAgregarCliente", QStringLiteral("Localidad"),
                                     "lblLocalidadObligatorio", campos, rejilla, f);
  edtCodigoPostalAgregarCliente =
      Campo("edtCodigoPostalAgregarCliente", QStringLiteral("Código Postal"), nullptr, campos, rejilla, f);
  SoloDigitos(edtCodigoPostalAgregarCliente);
  edtlstZona = Campo("edtlstZona", QStringLiteral("Zona"), "lblZonaObligatorio", campos, rejilla, f);
  edtTelefono1AgregarCliente =
      Campo("edtTelefono1AgregarCliente", QStringLiteral("Teléfono 1"), nullptr, campos, rejilla, f);
  edtTelefono2AgregarCliente =
      Campo("edtTelefono2AgregarCliente", QStringLiteral("Teléfono 2"), nullptr, campos, rejilla, f);
  edtTelefono3AgregarCliente =
      Campo("edtTelefono3AgregarCliente", QStringLiteral("Teléfono 3"), nullptr, campos, rejilla, f);
  edtNombreContactoAgregarCliente = Campo("edtNombreContactoAgregarCliente",
                                          QStringLiteral("Nombre Contacto"), nullptr, campos, rejilla, f);
  edtCorreoContactoAgregarCliente =
      Campo("edtCorreoContactoAgregarCliente", QStringLiteral("Correo Contacto"), "lblCorreoObligatorio",
            campos, rejilla, f);
  edtlstCategoriaCliente = Campo("edtlstCategoriaCliente", QStringLiteral("Categoría Cliente"),
                                 "lblCatClienteObligatorio", campos, rejilla, f);
  edtlstCategoriaPrecio = Campo("edtlstCategoriaPrecio", QStringLiteral("Categoría Precio"),
                                "lblCatPrecioObligatorio", campos, rejilla, f);
  cbPrecioProductoAgregarCliente = new QComboBox(campos);
  cbPrecioProductoAgregarCliente->setObjectName(QStringLiteral("cbPrecioProductoAgregarCliente"));
  // The item texts are the list numbers 1 to 10, so index and number differ by one: index 0 is
  // list 1. LeerFicha and MostrarFicha go by the text, not by the index.
  for (int i = 1; i <= 10; ++i) cbPrecioProductoAgregarCliente->addItem(QString::number(i));
  EstiloFondoComboBox(cbPrecioProductoAgregarCliente);
  rejilla->addWidget(new QLabel(QStringLiteral("Precio Producto"), campos), f, 0);
  // The combo does not pass through Campo, so its row has to be counted here; otherwise the visit
  // frequency would land in the same row.
  rejilla->addWidget(cbPrecioProductoAgregarCliente, f++, 1);
  edtFrecVisitaAgregarCliente =
      Campo("edtFrecVisitaAgregarCliente", QStringLiteral("Frec. Visita"), nullptr, campos, rejilla, f);
  SoloDigitos(edtFrecVisitaAgregarCliente);
  desplazable->setWidget(campos);

  // These numbers tie several places together: 1 to 5 follow the order of kLocales, 6 and 7 ask
  // the back office, and all seven index the destinations in lstListaItemClickEx. Renumbering one
  // place means renumbering the others.
  BotonLista(edtEstatusClienteAgregar, "btnlstEstatus", 1);
  BotonLista(edtlstCategoriaCliente, "EditButton2", 2);
  BotonLista(edtlstCategoriaPrecio, "EditButton1", 3);
  BotonLista(edtlstZona, "EditButton3", 4);
  BotonLista(edtlstPais, "btnlstPais", 5);
  // The two lists that need the back office. Their buttons are kept so that Ocupar can disable
  // them during a call.
  botonEstado_ = BotonLista(edtlstEstado, "btnlstEstado", 6);
  botonMunicipio_ = BotonLista(edtCiudadAgregarCliente, "btnlstMunicipio", 7);

  rectBotonesAgregarClienteMensaje = new QFrame(pagina);
  rectBotonesAgregarClienteMensaje->setObjectName(QStringLiteral("rectBotonesAgregarClienteMensaje"));
  lblMensajeObligatorios = new QLabel(rectBotonesAgregarClienteMensaje);
  lblMensajeObligatorios->setObjectName(QStringLiteral("lblMensajeObligatorios"));
  // Plain text shows characters such as < as they are, where the default format could read them as
  // markup.
  lblMensajeObligatorios->setTextFormat(Qt::PlainText);
  lblMensajeObligatorios->setWordWrap(true);
  EstiloTextoRojo(lblMensajeObligatorios);
  QFrame *recAceptar = nullptr, *recCancelar = nullptr, *recBloquear = nullptr, *recBaja = nullptr;
  spdbtnAceptarAgregarCliente =
      BotonEnRectangulo("trectbtnAceptarAgregarCliente", "spdbtnAceptarAgregarCliente", kGuardar,
                        rectBotonesAgregarClienteMensaje, &recAceptar);
  EstiloGradienteMoradoRedondeado(recAceptar);
  spdbtnCancelarAgregarCliente =
      BotonEnRectangulo("trectbtnCancelarAgregarCliente", "spdbtnCancelarAgregarCliente",
                        QStringLiteral("Cancelar"), rectBotonesAgregarClienteMensaje, &recCancelar);
  EstiloGradienteRosaRedondeado(recCancelar);
  spdbtnBloquearCliente =
      BotonEnRectangulo("trectbtnBloquearCliente", "spdbtnBloquearCliente", QStringLiteral("Bloquear"),
                        rectBotonesAgregarClienteMensaje, &recBloquear);
  EstiloGradienteMoradoRedondeado(recBloquear);
  spdbtnBajaCliente = BotonEnRectangulo("trectbtnBajaCliente", "spdbtnBajaCliente", QStringLiteral("Baja"),
                                        rectBotonesAgregarClienteMensaje, &recBaja);
  EstiloGradienteRosaRedondeado(recBaja);
  auto* panel = new QVBoxLayout(rectBotonesAgregarClienteMensaje);
  panel->setContentsMargins(4, 4, 4, 4);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  for (QFrame* r : {recBloquear, recBaja, recCancelar, recAceptar}) botones->addWidget(r);
  panel->addWidget(lblMensajeObligatorios, 1);
  panel->addLayout(botones);

  auto* columna = new QVBoxLayout(pagina);
  lblTituloAgregarCliente = new QLabel(kTituloAgregar, pagina);
  lblTituloAgregarCliente->setObjectName(QStringLiteral("lblTituloAgregarCliente"));
  columna->addWidget(lblTituloAgregarCliente);
  columna->addWidget(desplazable, 1);
  columna->addWidget(rectBotonesAgregarClienteMensaje);

  CadenaFoco& cadena = (new CadenaFoco(pagina, CadenaFoco::Tipo::Pantalla))->Control(edtNumeroClienteAgregar);
  // Same order as the grid rows, so the focus moves down the form. The list type is spelled out
  // because pointers to QLineEdit and QComboBox together would not let the compiler deduce one. A
  // new field must be added here and also in EdicionesFicha, LeerFicha and MostrarFicha.
  for (QWidget* w : std::initializer_list<QWidget*>{edtRazonSocialClienteAgregar,
                                                    edtAliasClienteAgregar,
                                                    edtRFCClienteAgregar,
                                                    edtEstatusClienteAgregar,
                                                    edtCalleAgregarCliente,
                                                    edtNoExtAgregarCliente,
                                                    edtNoInteriorAgregarCliente,
                                                    edtColoniaAgregarCliente,
                                                    edtReferenciaAgregarCliente,
                                                    edtlstPais,
                                                    edtlstEstado,
                                                    edtCiudadAgregarCliente,
                                                    edtMunicipioAgregarCliente,
                                                    edtCodigoPostalAgregarCliente,
                                                    edtlstZona,
                                                    edtTelefono1AgregarCliente,
                                                    edtTelefono2AgregarCliente,
                                                    edtTelefono3AgregarCliente,
                                                    edtNombreContactoAgregarCliente,
                                                    edtCorreoContactoAgregarCliente,
                                                    edtlstCategoriaCliente,
                                                    edtlstCategoriaPrecio,
                                                    cbPrecioProductoAgregarCliente,
                                                    edtFrecVisitaAgregarCliente})
    cadena.Control(w);
  cadena.Boton(spdbtnAceptarAgregarCliente, recAceptar)
      .Boton(spdbtnCancelarAgregarCliente, recCancelar, CadenaFoco::Color::Rosa)
      .Boton(spdbtnBloquearCliente, recBloquear)
      .Boton(spdbtnBajaCliente, recBaja, CadenaFoco::Color::Rosa)
      .Inicio(edtNumeroClienteAgregar);
  return pagina;
}

// One popup serves all seven list buttons. It hangs on the window's floating layer and not on this
// page, and MostrarListaSeleccion refills it at each opening; tipoLista_ remembers which field it
// was opened for.
void PantallaClientes::ConstruirListaSeleccion() {
  trectFondoLst = new QFrame(modales_.CapaFlotante());
  trectFondoLst->setObjectName(QStringLiteral("trectFondoLst"));
  trectFondoLst->setFrameShape(QFrame::StyledPanel);
  trectFondoLst->setAutoFillBackground(true);
  SearchBoxLstLista = new QLineEdit(trectFondoLst);
  SearchBoxLstLista->setObjectName(QStringLiteral("SearchBoxLstLista"));
  SearchBoxLstLista->setPlaceholderText(QStringLiteral("Buscar"));
  EstiloFondoControl(SearchBoxLstLista);
  lstLista = new QListWidget(trectFondoLst);
  lstLista->setObjectName(QStringLiteral("lstLista"));
  btnSalir = new QPushButton(QStringLiteral("X"), trectFondoLst);
  btnSalir->setObjectName(QStringLiteral("btnSalir"));
  auto* arriba = new QHBoxLayout;
  arriba->addWidget(SearchBoxLstLista, 1);
  arriba->addWidget(btnSalir);
  auto* columna = new QVBoxLayout(trectFondoLst);
  columna->addLayout(arriba);
  columna->addWidget(lstLista, 1);
  trectFondoLst->setFixedSize(420, 420);
  (new CadenaFoco(trectFondoLst))
      ->Control(SearchBoxLstLista)
      .Control(lstLista, [this] { lstListaItemClickEx(lstLista->currentItem()); })
      .Boton(btnSalir, nullptr, CadenaFoco::Color::Rosa)
      .Inicio(SearchBoxLstLista);
  trectFondoLst->hide();
  modales_.RegistrarModalFlotante(trectFondoLst);
}

// Must run once only, as Construir ensures: a second run would connect the slots again, and one
// click would then call its slot twice.
void PantallaClientes::Conectar() {
  connect(SearchBoxListView1, &QLineEdit::textChanged, this, &PantallaClientes::FiltrarCatalogo);
  connect(SearchBoxLstLista, &QLineEdit::textChanged, this, &PantallaClientes::FiltrarLista);
  // The customer number travels in UserRole because the visible text of a row also holds the RFC
  // and the name.
  connect(ListView1, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ListView1ItemClickEx(item->data(Qt::UserRole).toString()); });
  connect(lstLista, &QListWidget::itemClicked, this, &PantallaClientes::lstListaItemClickEx);
  connect(btnSalir, &QPushButton::clicked, this, &PantallaClientes::btnSalirClick);
  connect(spdbtnEnviaAgregarCliente, &QPushButton::clicked, this,
          &PantallaClientes::spdbtnEnviaAgregarClienteClick);
  connect(spdbtnAceptarAgregarCliente, &QPushButton::clicked, this,
          &PantallaClientes::spdbtnAceptarAgregarClienteClick);
  connect(spdbtnCancelarAgregarCliente, &QPushButton::clicked, this,
          &PantallaClientes::spdbtnCancelarAgregarClienteClick);
  connect(spdbtnBajaCliente, &QPushButton::clicked, this, &PantallaClientes::spdbtnBajaClienteClick);
  connect(spdbtnBloquearCliente, &QPushButton::clicked, this, &PantallaClientes::spdbtnBloquearClienteClick);
  // A state belongs to its country and a city to its state: the lists held
  // no longer apply once either changes.
  connect(edtlstPais, &QLineEdit::textChanged, this, [this] { listas_ = {}; });
  // textChanged also fires for text set by code, so MostrarFicha and LimpiarCamposAgregarCliente
  // drop the lists too when they change the country or the state. Setting the text that is already
  // there raises no signal and keeps them.
  connect(edtlstEstado, &QLineEdit::textChanged, this, [this] { listas_.Ciudades.clear(); });
}

void PantallaClientes::RegistrarMenu() {
  // While a back-office call runs the form stays as it is: its answer
  // still belongs to the customer it was started for.
  const auto libre = [this] { return trabajando_ ? ResultadoEntrada::SinCambio : ResultadoEntrada::Mostrar; };
  PantallaMenu nuevo;
  nuevo.Destino = Pagina::Clientes;
  nuevo.Preparar = libre;
  // Opens the form to add a customer. A half-typed new customer is kept: only a form that held a
  // loaded one is emptied. The test on modo_ must come before OlvidarCliente, which sets the mode
  // back to Agregar and would make the test fail each time.
  nuevo.AlMostrar = [this] {
    Construir();
    LimpiarMensajesObligatoriosCliente();
    if (modo_ == Modo::Modificar) LimpiarCamposAgregarCliente();
    OlvidarCliente();
    edtEstatusClienteAgregar->setText(QStringLiteral("Activo"));
    TabClientes->setCurrentWidget(tbItemAgregarCliente);
    edtNumeroClienteAgregar->setFocus();
  };
  registros_.Menu().RegistrarEntrada(EntradaMenu::NuevoCliente, nuevo);
  PantallaMenu catalogo;
  catalogo.Destino = Pagina::Clientes;
  catalogo.Preparar = libre;
  // Unlike the entry above, this one empties the form in either mode, so a half-typed new customer
  // is given up when the catalogue is opened from the menu.
  catalogo.AlMostrar = [this] {
    Construir();
    LimpiarMensajesObligatoriosCliente();
    OlvidarCliente();
    LimpiarCamposAgregarCliente();
    MostrarCatalogo();
    SearchBoxListView1->setFocus();
  };
  registros_.Menu().RegistrarEntrada(EntradaMenu::CatalogoClientes, catalogo);
  registros_.Menu().RegistrarCierreSesion({}, [this] {
    // A page that was never built has nothing to empty, and the clean-up would reach for widgets
    // that do not exist yet.
    if (!TabClientes) return;
    // A call in flight finishes on its own customer; the form empties after.
    if (trabajando_)
      limpiarAlTerminar_ = true;
    else
      LimpiarAlCerrarSesion();
  });
}

// Leaves nothing of the closed session on the page: customer ids, form, catalogue rows, search
// text, state and city lists. It runs at once from the session-close callback or, when a call was
// in flight, queued by Ocupar once that call has ended.
void PantallaClientes::LimpiarAlCerrarSesion() {
  OlvidarCliente();
  LimpiarCamposAgregarCliente();
  LimpiarMensajesObligatoriosCliente();
  ListView1->clear();
  SearchBoxListView1->clear();
  // Clearing the country edit empties the lists only when it held some text, so they are dropped
  // here in any case.
  listas_ = {};
}

// ------------------------------------------------------------ the catalogue

void PantallaClientes::LlenarListaClientesActivos() {
  try {
    // Queried before the list is cleared, so a query that fails leaves the rows shown so far in
    // place.
    const QList<ClienteActivo> clientes =
        ClientesActivos(tienda_.almacen().DatosLumeqsysVR(), tienda_.sesion().IdEmpresaActual);
    ListView1->clear();
    for (const ClienteActivo& c : clientes) {
      // Two lines in one text, for example 15 on the first and XYZ, Tienda Sur on the second.
      // FiltrarCatalogo searches this whole text, so a customer can be found by number, RFC or
      // name. Passing ListView1 as the parent already adds the row.
      auto* item = new QListWidgetItem(c.NumeroCliente + u'\n' + c.RFC + QStringLiteral(", ") + c.RazonSocial,
                                       ListView1);
      item->setData(Qt::UserRole, c.NumeroCliente);
      item->setSizeHint(QSize(item->sizeHint().width(), 80));
    }
    // New rows start visible, so whatever is in the search box has to be applied to them again.
    FiltrarCatalogo();
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al obtener clientes : "));
  }
}

// Hides rows and does not remove them, so a shorter filter brings them back without asking the
// database. An empty filter is contained in any text and therefore shows every row.
void PantallaClientes::FiltrarCatalogo() {
  const QString filtro = SearchBoxListView1->text();
  for (int i = 0; i < ListView1->count(); ++i)
    ListView1->item(i)->setHidden(!ListView1->item(i)->text().contains(filtro, Qt::CaseInsensitive));
}

// The search box is emptied first so that the reloaded list comes up unfiltered; a customer just
// saved could otherwise stay hidden behind the old search.
void PantallaClientes::MostrarCatalogo() {
  SearchBoxListView1->clear();
  LlenarListaClientesActivos();
  TabClientes->setCurrentWidget(tbItemAltaClientes);
}

// Opens a stored customer in the form to be modified; both a click and the focus chain end up
// here. A number that is not found in the local database for the current company leaves the
// catalogue as it is, with no notice.
void PantallaClientes::ListView1ItemClickEx(const QString& numero) {
  if (trabajando_ || tienda_.VerificarSeEstaSincronizando()) return;
  if (numero.isEmpty()) {
    tienda_.avisos().Mostrar(QStringLiteral("El registro indicado no cuenta con Número de Cliente"));
    return;
  }
  try {
    const std::optional<ClienteGuardado> cliente =
        LeerClienteGuardado(tienda_.almacen().DatosLumeqsysVR(), numero, tienda_.sesion().IdEmpresaActual);
    if (!cliente) return;
    MostrarFicha(cliente->Ficha);
    // Three identities are kept apart from the edits: idLocal_ addresses the local row,
    // cidCliente_ is the id sent to the back office, and numeroOriginal_ is the number before the
    // user changes it. A local insert still pending from an earlier add is given up here, since
    // the next save concerns this customer.
    idLocal_ = cliente->Id;
    cidCliente_ = cliente->CIDCliente;
    numeroOriginal_ = numero;
    idCreadoSinGuardar_ = 0;
    EstablecerModo(Modo::Modificar);
    LimpiarMensajesObligatoriosCliente();
    TabClientes->setCurrentWidget(tbItemAgregarCliente);
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" : "));
  }
}

// Opens an empty form with the status already filled in. OlvidarCliente drops the ids of a
// customer loaded earlier, so the next save adds a customer and does not modify that one.
void PantallaClientes::spdbtnEnviaAgregarClienteClick() {
  if (trabajando_ || tienda_.VerificarSeEstaSincronizando()) return;
  OlvidarCliente();
  LimpiarCamposAgregarCliente();
  LimpiarMensajesObligatoriosCliente();
  edtEstatusClienteAgregar->setText(QStringLiteral("Activo"));
  TabClientes->setCurrentWidget(tbItemAgregarCliente);
  edtNumeroClienteAgregar->setFocus();
}

// ------------------------------------------------------------ the form

QList<QLineEdit*> PantallaClientes::EdicionesFicha() const {
  // The text edits that LimpiarCamposAgregarCliente empties; the price combo is no QLineEdit and
  // is reset apart. An edit left out of this list would carry one customer's text over into the
  // next form.
  return {edtNumeroClienteAgregar,
          edtAliasClienteAgregar,
          edtRazonSocialClienteAgregar,
          edtRFCClienteAgregar,
          edtEstatusClienteAgregar,
          edtCalleAgregarCliente,
          edtNoExtAgregarCliente,
          edtNoInteriorAgregarCliente,
          edtColoniaAgregarCliente,
          edtReferenciaAgregarCliente,
          edtCiudadAgregarCliente,
          edtMunicipioAgregarCliente,
          edtCodigoPostalAgregarCliente,
          edtlstZona,
          edtTelefono1AgregarCliente,
          edtTelefono2AgregarCliente,
          edtTelefono3AgregarCliente,
          edtNombreContactoAgregarCliente,
          edtCorreoContactoAgregarCliente,
          edtlstCategoriaCliente,
          edtlstCategoriaPrecio,
          edtlstPais,
          edtlstEstado,
          edtFrecVisitaAgregarCliente};
}

// Emptying the country and state edits also drops the lists in listas_, through the handlers set
// in Conectar, so whatever needs those lists must read them before this call. The combo goes back
// to index 0, which is price list 1.
void PantallaClientes::LimpiarCamposAgregarCliente() {
  for (QLineEdit* e : EdicionesFicha()) e->clear();
  cbPrecioProductoAgregarCliente->setCurrentIndex(0);
}

// Takes back what a failed validation showed: the red marks, the message and the taller panel.
void PantallaClientes::LimpiarMensajesObligatoriosCliente() {
  rectBotonesAgregarClienteMensaje->setFixedHeight(50);
  lblMensajeObligatorios->clear();
  // At rest the panel's 50 pixels are the buttons' alone.
  lblMensajeObligatorios->hide();
  for (QLabel* a : asteriscos_) a->setStyleSheet(kColorAsterisco);
}

// Reads the form, leaves the judgement to ValidarCamposCliente and shows its result: red marks for
// the names in Obligatorios, with the panel height and the message as returned. Marks of fields
// that are now filled go back to their resting colour in the same pass. The text limit is read
// from the transport settings at each call.
bool PantallaClientes::ValidarCamposAgregarCliente() {
  const ValidacionCliente v =
      ValidarCamposCliente(LeerFicha(), cbPrecioProductoAgregarCliente->currentIndex() >= 0,
                           configuracion::LeerLimitesTransporte().respuesta.caracteresTexto);
  for (QLabel* a : asteriscos_)
    a->setStyleSheet(v.Obligatorios.contains(a->objectName()) ? kColorAsteriscoRojo : kColorAsterisco);
  rectBotonesAgregarClienteMensaje->setFixedHeight(v.Altura);
  lblMensajeObligatorios->setText(v.Mensaje);
  lblMensajeObligatorios->setVisible(!v.Mensaje.isEmpty());
  return v.Valido;
}

// Takes a copy of the form as plain values. A save works on this copy until its answer has been
// handled, so later changes in the edits do not reach it. Texts are copied as typed, without
// trimming.
FichaCliente PantallaClientes::LeerFicha() const {
  FichaCliente f;
  f.NumeroCliente = edtNumeroClienteAgregar->text();
  f.AliasCliente = edtAliasClienteAgregar->text();
  f.RazonSocial = edtRazonSocialClienteAgregar->text();
  f.RFC = edtRFCClienteAgregar->text();
  f.Estatus = edtEstatusClienteAgregar->text();
  f.Calle = edtCalleAgregarCliente->text();
  f.NoExt = edtNoExtAgregarCliente->text();
  f.NoInt = edtNoInteriorAgregarCliente->text();
  f.Colonia = edtColoniaAgregarCliente->text();
  f.Referencia = edtReferenciaAgregarCliente->text();
  f.Pais = edtlstPais->text();
  f.Estado = edtlstEstado->text();
  f.Ciudad = edtCiudadAgregarCliente->text();
  f.Municipio = edtMunicipioAgregarCliente->text();
  f.CP = edtCodigoPostalAgregarCliente->text();
  f.Zona = edtlstZona->text();
  f.Telefono1 = edtTelefono1AgregarCliente->text();
  f.Telefono2 = edtTelefono2AgregarCliente->text();
  f.Telefono3 = edtTelefono3AgregarCliente->text();
  f.NombreContacto = edtNombreContactoAgregarCliente->text();
  f.CorreoContacto = edtCorreoContactoAgregarCliente->text();
  f.CategoriaCliente = edtlstCategoriaCliente->text();
  f.CategoriaPrecio = edtlstCategoriaPrecio->text();
  // Goes by the item text: index 2 shows 3 and gives 3. With nothing selected the text is empty
  // and toInt gives 0, which is why the validation is told separately whether an item is chosen.
  f.PrecioProducto = cbPrecioProductoAgregarCliente->currentText().toInt();
  // Not required: an empty visit frequency is 0.
  f.FrecVisita = edtFrecVisitaAgregarCliente->text().toInt();
  return f;
}

// Counterpart of LeerFicha, field for field. A field read there but not shown here would be saved
// with whatever its edit happened to hold.
void PantallaClientes::MostrarFicha(const FichaCliente& f) {
  edtNumeroClienteAgregar->setText(f.NumeroCliente);
  edtAliasClienteAgregar->setText(f.AliasCliente);
  edtRazonSocialClienteAgregar->setText(f.RazonSocial);
  edtRFCClienteAgregar->setText(f.RFC);
  edtEstatusClienteAgregar->setText(f.Estatus);
  edtCalleAgregarCliente->setText(f.Calle);
  edtNoExtAgregarCliente->setText(f.NoExt);
  edtNoInteriorAgregarCliente->setText(f.NoInt);
  edtColoniaAgregarCliente->setText(f.Colonia);
  edtReferenciaAgregarCliente->setText(f.Referencia);
  edtlstPais->setText(f.Pais);
  edtlstEstado->setText(f.Estado);
  edtCiudadAgregarCliente->setText(f.Ciudad);
  edtMunicipioAgregarCliente->setText(f.Municipio);
  edtCodigoPostalAgregarCliente->setText(f.CP);
  edtlstZona->setText(f.Zona);
  edtTelefono1AgregarCliente->setText(f.Telefono1);
  edtTelefono2AgregarCliente->setText(f.Telefono2);
  edtTelefono3AgregarCliente->setText(f.Telefono3);
  edtNombreContactoAgregarCliente->setText(f.NombreContacto);
  edtCorreoContactoAgregarCliente->setText(f.CorreoContacto);
  edtlstCategoriaCliente->setText(f.CategoriaCliente);
  edtlstCategoriaPrecio->setText(f.CategoriaPrecio);
  edtFrecVisitaAgregarCliente->setText(QString::number(f.FrecVisita));
  // A stored list 0 opens as list 2.
  const int lista = f.PrecioProducto == 0 ? 2 : f.PrecioProducto;
  // A stored 5 is found at index 4. A number outside 1 to 10 is not found, findText gives -1 and
  // the combo is left with nothing selected, so the validation is told that no price list is
  // chosen.
  cbPrecioProductoAgregarCliente->setCurrentIndex(
      cbPrecioProductoAgregarCliente->findText(QString::number(lista)));
}

// Puts the page back to adding: no loaded customer and no pending local insert. The edits are left
// alone, so callers that want an empty form call LimpiarCamposAgregarCliente as well.
void PantallaClientes::OlvidarCliente() {
  idLocal_ = 0;
  cidCliente_ = 0;
  numeroOriginal_.clear();
  idCreadoSinGuardar_ = 0;
  EstablecerModo(Modo::Agregar);
}

// Sets the mode and the two texts that depend on it. Ocupar gets the value the flag already has:
// the call is there to refresh the block and drop buttons, whose state depends on the mode too.
void PantallaClientes::EstablecerModo(Modo modo) {
  modo_ = modo;
  spdbtnAceptarAgregarCliente->setText(modo == Modo::Agregar ? kGuardar : kModificar);
  lblTituloAgregarCliente->setText(modo == Modo::Agregar ? kTituloAgregar : kTituloModificar);
  Ocupar(trabajando_);
}

// One switch for the busy state: the flag that the slots test, the progress notice and the
// buttons. Each Ocupar(true) needs an Ocupar(false) in both the answer and the failure callback of
// its job, or the page stays locked.
void PantallaClientes::Ocupar(bool ocupado, const QString& espera) {
  trabajando_ = ocupado;
  ocupacion_.trabajos().MostrarEspera(Trabajos::Espera::Progreso, ocupado, espera);
  if (!ocupado && limpiarAlTerminar_) {
    // Reset before the clean-up is queued: LimpiarAlCerrarSesion comes back here through
    // OlvidarCliente and EstablecerModo, and a flag still set would queue it again without end.
    limpiarAlTerminar_ = false;
    // After the answer's own steps, which run on what they captured.
    QMetaObject::invokeMethod(this, &PantallaClientes::LimpiarAlCerrarSesion, Qt::QueuedConnection);
  }
  const bool libre = !ocupado;
  spdbtnAceptarAgregarCliente->setEnabled(libre);
  spdbtnCancelarAgregarCliente->setEnabled(libre);
  spdbtnEnviaAgregarCliente->setEnabled(libre);
  // Status changes act only on the customer the catalogue loaded.
  spdbtnBloquearCliente->setEnabled(libre && modo_ == Modo::Modificar);
  spdbtnBajaCliente->setEnabled(libre && modo_ == Modo::Modificar);
  for (QPushButton* b : {botonEstado_, botonMunicipio_})
    if (b) b->setEnabled(libre);
}

// Collects the connection data before a job starts, so the job carries its own values and does not
// read the session while it runs. The login parts are trimmed because blanks around them would be
// sent as part of the credentials. A new transport is asked for at each call.
ConexionClientes PantallaClientes::DatosConexion() const {
  const Sesion& s = tienda_.sesion();
  return {s.UrlServiciosWeb,
          {s.CuentaServicioWeb.trimmed(), s.UsuarioServicioWeb.trimmed(), s.ClaveServicioWeb.trimmed()},
          s.IdDispositivo,
          configuracion::NuevoTransporteEspera()};
}

// Gives up the edit and returns to the catalogue without reading it again. Clearing the search box
// runs FiltrarCatalogo through its signal, so rows hidden by an earlier search are visible again.
void PantallaClientes::spdbtnCancelarAgregarClienteClick() {
  if (trabajando_) return;
  LimpiarMensajesObligatoriosCliente();
  LimpiarCamposAgregarCliente();
  OlvidarCliente();
  SearchBoxListView1->clear();
  TabClientes->setCurrentWidget(tbItemAltaClientes);
}

// Writes the customer to the local database once the back office has accepted it. A failure is
// reported here, so on false the callers only have to stop. When adding, the id is the one the
// back office gave; when modifying, it is that of the local row. Mode and company are arguments
// because the answer to a job must use those of the moment it was started.
bool PantallaClientes::GuardarLocal(Modo modo, int id, int idEmpresa, const FichaCliente& ficha,
                                    const IdsFichaCliente& ids) {
  const bool agregar = modo == Modo::Agregar;
  try {
    bd::Conexion& c = tienda_.almacen().DatosLumeqsysVR();
    if (agregar)
      InsertarClienteLocal(c, id, ficha, ids, idEmpresa);
    else
      ModificarClienteLocal(c, id, ficha, ids, idEmpresa);
    return true;
  } catch (const std::exception& e) {
    AvisarFalloLocal(agregar ? QStringLiteral(" Error al insertar el cliente en BD local : ")
                             : QStringLiteral(" Error al modificar el Cliente en BD local : "),
                     e);
  }
  return false;
}

// Puts the detail in the log and shows the user a fixed text without it. The context brings its
// own blanks and colon, so an engine error with code 5 during an insert is logged as: ErrorBD
// Error al insertar el cliente en BD local : código 5.
void PantallaClientes::AvisarFalloLocal(const QString& contexto, const std::exception& e) {
  // The engine's code only: its message may quote the customer's data.
  if (const auto* motor = dynamic_cast<const bd::ErrorBD*>(&e))
    EscribirLogExcepciones(QStringLiteral("ErrorBD") + contexto +
                           QStringLiteral("código %1").arg(motor->Codigo()));
  else
    EscribirLogExcepciones(contexto + QString::fromUtf8(e.what()));
  tienda_.avisos().Mostrar(QStringLiteral("Ocurrió un error al guardar el cliente en BD Local"));
}

// Saves in two steps, the back office first and the local row in the answer callback. Before that
// it validates, copies the form and turns names into ids; a pending local insert is finished
// without any request. If the back office refuses, the form and the mode stay as they are, so the
// user can correct the data and save again.
void PantallaClientes::spdbtnAceptarAgregarClienteClick() {
  if (trabajando_) return;
  LimpiarMensajesObligatoriosCliente();
  if (!ValidarCamposAgregarCliente()) return;
  const FichaCliente ficha = LeerFicha();
  IdsFichaCliente ids;
  SolicitudGuardarCliente s;
  try {
    bd::Conexion& c = tienda_.almacen().DatosLumeqsysVR();
    // The form holds names, while the request and the local row need ids, which are looked up in
    // the local catalogues. The city id is not among them: it comes with the answer of the back
    // office or, for a pending insert, from the lists held.
    ids.IdZona = IdPorNombre(c, CatalogoCliente::Zona, ficha.Zona);
    ids.IdCatCliente = IdPorNombre(c, CatalogoCliente::CategoriaCliente, ficha.CategoriaCliente);
    ids.IdCatPrecio = IdPorNombre(c, CatalogoCliente::CategoriaPrecio, ficha.CategoriaPrecio);
    ids.IdEstatusCliente = IdPorNombre(c, CatalogoCliente::Estatus, ficha.Estatus);
    s.IdPais = IdPorNombre(c, CatalogoCliente::Pais, ficha.Pais);
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, kErrorAgregar);
    return;
  }
  // The back office already holds this customer: only its row is missing.
  if (modo_ == Modo::Agregar && idCreadoSinGuardar_ > 0) {
    // No answer will bring the city id on this path, so it is looked up by name in the lists held.
    // This has to come before the fields are cleared, since that empties the lists.
    ids.IdCiudad = IdCiudadPorNombre(listas_.Ciudades, ficha.Ciudad);
    if (!GuardarLocal(modo_, idCreadoSinGuardar_, tienda_.sesion().IdEmpresaActual, ficha, ids)) return;
    // Reset only once the row is written. While the insert keeps failing, another press on save
    // tries it again and does not create the customer a second time in the back office.
    idCreadoSinGuardar_ = 0;
    LimpiarCamposAgregarCliente();
    MostrarCatalogo();
    return;
  }
  s.Conexion = DatosConexion();
  s.Modificar = modo_ == Modo::Modificar;
  // When adding, this id is 0 and the original number is empty, as OlvidarCliente left them;
  // Modificar tells the two cases apart.
  s.IdCliente = cidCliente_;
  s.NumeroOriginal = numeroOriginal_;
  s.Listas = listas_;
  s.Estado = ficha.Estado;
  s.Ciudad = ficha.Ciudad;
  backoffice::DatosCliente& d = s.Datos;
  d.numeroCliente = ficha.NumeroCliente;
  d.idZona = ids.IdZona;
  d.razonSocial = ficha.RazonSocial;
  d.rfc = ficha.RFC;
  d.estatus = ids.IdEstatusCliente;
  d.calle = ficha.Calle;
  d.noExt = ficha.NoExt;
  d.noInt = ficha.NoInt;
  d.colonia = ficha.Colonia;
  d.municipio = ficha.Municipio;
  d.cp = ficha.CP;
  d.telefono1 = ficha.Telefono1;
  d.telefono2 = ficha.Telefono2;
  d.telefono3 = ficha.Telefono3;
  d.nombreContacto = ficha.NombreContacto;
  d.correoContacto = ficha.CorreoContacto;
  d.idCategoriaCliente = ids.IdCatCliente;
  d.idCategoriaPrecio = ids.IdCatPrecio;
  d.aliasCliente = ficha.AliasCliente;
  d.precioProducto = ficha.PrecioProducto;
  d.frecuenciaVisita = ficha.FrecVisita;

  // The answer works on the customer and company of this moment.
  const Modo modo = modo_;
  const int idLocal = idLocal_;
  const int idEmpresa = tienda_.sesion().IdEmpresaActual;
  Ocupar(true, QStringLiteral("Guardando el cliente en el back office…"));
  // The job holds a copy of the request and no pointer to the page, so it touches neither widgets
  // nor members. The answer callback is mutable because the city id arrives with the answer and is
  // written into the callback's own copy of the ids.
  ocupacion_.trabajos().Iniciar(
      this, [s] { return GuardarClienteEnBackoffice(s); },
      [this, ficha, ids, modo, idLocal, idEmpresa](const ResultadoGuardarCliente& r) mutable {
        Ocupar(false);
        // Lists fetched during the save are kept even when it is refused, so a corrected second
        // try can send them along and a pending local insert can find its city id in them.
        if (r.ListasDescargadas) listas_ = r.Listas;
        switch (r.estado) {
          case ResultadoGuardarCliente::Estado::NumeroExiste:
            tienda_.avisos().Mostrar(QStringLiteral("El Número Cliente capturado ya existe"));
            return;
          case ResultadoGuardarCliente::Estado::Rechazado:
            if (!r.Mensaje.isEmpty()) tienda_.avisos().Mostrar(r.Mensaje);
            return;
          case ResultadoGuardarCliente::Estado::Hecho:
            break;
        }
        ids.IdCiudad = r.IdCiudad;
        if (modo == Modo::Agregar) {
          if (!GuardarLocal(modo, r.IdNuevo, idEmpresa, ficha, ids)) {
            // The customer already exists in the back office, so a failed insert must not lead to
            // a second request. With this id kept and the mode still Agregar, the next save takes
            // the local path above.
            idCreadoSinGuardar_ = r.IdNuevo;
            return;
          }
        } else if (!GuardarLocal(modo, idLocal, idEmpresa, ficha, ids)) {
          // The customer stays loaded with its mode and ids, so saving again repeats both steps,
          // the request and the local update.
          return;
        }
        OlvidarCliente();
        LimpiarCamposAgregarCliente();
        MostrarCatalogo();
      },
      [this](const std::exception_ptr& error) {
        // Unlocks the page first, then rethrows the stored error to get an exception object that
        // can be shown. Form, mode and ids are untouched, so the save can be tried again.
        Ocupar(false);
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          tienda_.MostrarExcepcion(e, kErrorAgregar);
        }
      });
}

// Common path for dropping and blocking a customer: looks up the status id locally, asks the back
// office for the change and then updates the local row. A customer whose cidCliente_ is 0 or less
// has no back-office id to send, so the call ends at once. The context heads the error text of
// whichever step fails.
void PantallaClientes::CambiarEstatus(const QString& estatus, const QString& contexto) {
  if (trabajando_ || modo_ != Modo::Modificar || cidCliente_ <= 0) return;
  int idEstatus = 0;
  try {
    idEstatus = IdPorNombre(tienda_.almacen().DatosLumeqsysVR(), CatalogoCliente::Estatus, estatus);
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, contexto);
    return;
  }
  const ConexionClientes conexion = DatosConexion();
  // Two ids for one customer: this one goes to the back office, the next one finds the local row
  // when the answer comes. Both are copied now, so the answer acts on the customer of this press
  // and not on what the members hold by then.
  const int idCliente = cidCliente_;
  const int idLocal = idLocal_;
  Ocupar(true, QStringLiteral("Cambiando el estatus del cliente en el back office…"));
  ocupacion_.trabajos().Iniciar(
      this,
      [conexion, idCliente, idEstatus] {
        return CambiarEstatusClienteEnBackoffice(conexion, idCliente, idEstatus);
      },
      [this, idLocal, idEstatus, estatus, contexto](const ResultadoEstatusCliente& r) {
        Ocupar(false);
        if (!r.Hecho) {
          if (!r.Mensaje.isEmpty()) tienda_.avisos().Mostrar(r.Mensaje);
          return;
        }
        // The back office has changed the status by now, so a local failure is reported but does
        // not hold the page: the form is emptied and the catalogue shown either way. Saving
        // behaves differently, as there a failed local write keeps the form open.
        try {
          // The reloaded catalogue leaves the customer out from now on.
          CambiarEstatusClienteLocal(tienda_.almacen().DatosLumeqsysVR(), idLocal, idEstatus, estatus);
        } catch (const std::exception& e) {
          AvisarFalloLocal(contexto, e);
        }
        OlvidarCliente();
        LimpiarCamposAgregarCliente();
        MostrarCatalogo();
      },
      [this, contexto](const std::exception_ptr& error) {
        Ocupar(false);
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          tienda_.MostrarExcepcion(e, contexto);
        }
      });
}

void PantallaClientes::spdbtnBajaClienteClick() {
  // The first text serves twice: as the name looked up in the local status catalogue and as the
  // status written to the local row.
  CambiarEstatus(QStringLiteral("Baja"), QStringLiteral(" Error al dar de baja el cliente : "));
}

void PantallaClientes::spdbtnBloquearClienteClick() {
  CambiarEstatus(QStringLiteral("Bloqueado"), QStringLiteral(" Error al bloquear el cliente : "));
}

// ------------------------------------------------------------ pick lists

void PantallaClientes::MostrarListaSeleccion(int tipo) {
  // Kinds 1 to 5 are answered at once from the local database; 6 and 7, states and cities, go
  // through a job. The popup opens once its names are there, so during a call only the progress
  // notice is shown.
  if (trabajando_) return;
  tipoLista_ = tipo;
  SearchBoxLstLista->clear();
  lstLista->clear();
  // This lambda and the next capture nothing but the page, because copies of them run after this
  // method has returned; a reference to a local variable would be dead by then.
  const auto mostrar = [this](const QStringList& nombres) {
    lstLista->clear();
    lstLista->addItems(nombres);
    modales_.MostrarModal(trectFondoLst);
    SearchBoxLstLista->setFocus();
  };
  const auto fallo = [this](const std::exception_ptr& error) {
    Ocupar(false);
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      tienda_.MostrarExcepcion(e, QStringLiteral(" Error al consultar la lista : "));
    }
  };
  static constexpr CatalogoCliente kLocales[] = {CatalogoCliente::Estatus, CatalogoCliente::CategoriaCliente,
                                                 CatalogoCliente::CategoriaPrecio, CatalogoCliente::Zona,
                                                 CatalogoCliente::Pais};
  if (tipo >= 1 && tipo <= 5) {
    try {
      // The kinds count from 1 and the array from 0: the zone button has number 4 and reads
      // kLocales[3].
      mostrar(NombresCatalogo(tienda_.almacen().DatosLumeqsysVR(), kLocales[tipo - 1]));
    } catch (const std::exception& e) {
      tienda_.MostrarExcepcion(e, QStringLiteral(" Error al consultar la lista : "));
    }
    return;
  }
  const QString pais = edtlstPais->text();
  const QString estado = edtlstEstado->text();
  // States hang on a country and cities on a state. With that field empty there is nothing to ask
  // for, so the popup opens with an empty list and no request is made.
  if ((tipo == 6 && pais.isEmpty()) || (tipo == 7 && estado.isEmpty())) {
    mostrar({});
    return;
  }
  int idPais = 0;
  try {
    idPais = IdPorNombre(tienda_.almacen().DatosLumeqsysVR(), CatalogoCliente::Pais, pais);
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al consultar la lista : "));
    return;
  }
  const ConexionClientes c = DatosConexion();
  // The job fills this copy and not the member, so a request that fails leaves the lists held as
  // they were.
  ListasDomicilio listas = listas_;
  Ocupar(true, QStringLiteral("Consultando los estados y ciudades en el back office…"));
  ocupacion_.trabajos().Iniciar(
      this,
      [c, tipo, idPais, estado, listas]() mutable {
        // The states are asked again for a list; the cities need the state's id.
        if (tipo == 6 || listas.Estados.size() < 2)
          listas.Estados = backoffice::GetwsEstadosSoap(c.Url, c.Transporte)
                               .ObtenerEstadosPorPais(c.Credenciales, c.IdDispositivo, idPais);
        // With the states already held, a city list takes one request. With fewer than two of them
        // held, the states are fetched first, because the state's id is found by its name in that
        // list.
        if (tipo == 7)
          listas.Ciudades = backoffice::GetwsCiudadesSoap(c.Url, c.Transporte)
                                .ObtenerCiudadesPorEstado(c.Credenciales, c.IdDispositivo,
                                                          IdEstadoPorNombre(listas.Estados, estado));
        return listas;
      },
      [this, tipo, mostrar](const ListasDomicilio& l) {
        Ocupar(false);
        listas_.Estados = l.Estados;
        // A request for states leaves the cities held alone; they go when the state edit changes.
        if (tipo == 7) listas_.Ciudades = l.Ciudades;
        mostrar(tipo == 6 ? NombresEstados(l.Estados) : NombresCiudades(l.Ciudades));
      },
      fallo);
}

// Same rule as FiltrarCatalogo, applied to the names already in the popup, so typing here never
// starts another request.
void PantallaClientes::FiltrarLista() {
  const QString filtro = SearchBoxLstLista->text();
  for (int i = 0; i < lstLista->count(); ++i)
    lstLista->item(i)->setHidden(!lstLista->item(i)->text().contains(filtro, Qt::CaseInsensitive));
}

void PantallaClientes::lstListaItemClickEx(QListWidgetItem* item) {
  // The focus chain passes the current item, which is null when the list is empty or has no
  // current row.
  if (!item) return;
  const QString texto = item->text();
  // Position 0 is a filler so that the number of the button can be used as the index directly: 1
  // is the status edit and 7 the city edit.
  QLineEdit* destinos[] = {nullptr,
                           edtEstatusClienteAgregar,
                           edtlstCategoriaCliente,
                           edtlstCategoriaPrecio,
                           edtlstZona,
                           edtlstPais,
                           edtlstEstado,
                           edtCiudadAgregarCliente};
  if (tipoLista_ >= 1 && tipoLista_ <= 7) {
    // The edit's own change empties the lists that hang on it; the list just
    // chosen from stays.
    const ListasDomicilio listas = listas_;
    // The textChanged handlers run inside this call, so after picking another country listas_ is
    // already empty at the next line. That is why the copy is taken first.
    destinos[tipoLista_]->setText(texto);
    if (tipoLista_ == 6) listas_.Estados = listas.Estados;
    if (tipoLista_ == 7) {
      listas_ = listas;
      // The chosen city is also proposed as the locality, replacing what that edit held; the user
      // can still type another one.
      edtMunicipioAgregarCliente->setText(texto);
    }
  }
  btnSalirClick();
}

// Also ends each pick. The names stay in the hidden popup until MostrarListaSeleccion clears them
// at its next opening.
void PantallaClientes::btnSalirClick() { modales_.OcultarModal(trectFondoLst); }

}  // namespace zarvo::ui

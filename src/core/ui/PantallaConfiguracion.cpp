/*
 * Builds the settings screen, fills it from the local store for the logged-in user, checks what
 * was entered and saves it. Choosing a warehouse refills the registers, and choosing a register
 * fills series, folio, scale address and forms of payment, so code that sets these combos must go
 * in that order. The chosen register, warehouse and company are held as copies in members and
 * reach the session at the end of a load or after a successful save. A save then refreshes series
 * and currency, picks the next page and starts the user's work.
 */
#include "core/ui/PantallaConfiguracion.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Avisos.h"
#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/modules/LNAlmacenes.h"
#include "core/modules/LNCajas.h"
#include "core/modules/LNConfiguracion.h"
#include "core/modules/LNEmpresas.h"
#include "core/modules/LNPermisosOperacion.h"
#include "core/modules/LNUtilerias.h"
#include "core/store/AlmacenLocal.h"
#include "core/ui/BotonRectangulo.h"
#include "core/ui/CadenaFoco.h"
#include "core/ui/ControladorLogin.h"
#include "core/ui/EtiquetaUltimaSincronizacion.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/Nombrado.h"
#include "core/ui/PaginaLogin.h"
#include "core/ui/PruebaBascula.h"
#include "core/ui/SelectorArchivoQt.h"
#include "core/ui/Ventana.h"
#include "platform/Impresoras.h"
#include "sesion/ConfiguracionInicialUsuario.h"

namespace zarvo::ui {
namespace {

constexpr const char* kFuentes[] = {"Courier New", "Anonymous", "BPmono",    "Cousine",
                                    "Inconsolata", "Noto Mono", "Space Mono"};
// Object names paired by position with kTablasAActualizar: entry i names the checkbox that shows
// table i, so the two lists must keep the same order and cover the same 12 positions.
constexpr const char* kNombresCasillas[] = {"chbxArticulos",   "chbxClientes",    "chbxFormasPago",
                                            "chbxVentas",      "chbxCatClientes", "chbxCatPrecios",
                                            "chbxEstClientes", "chbxEstVenta",    "chbxPaises",
                                            "chbxImpProducto", "chbxZonas",       "chbxMetodosPago"};
constexpr const char* kSinCajaDevolucion = "No cuenta con caja de devoluciones asignada";
constexpr const char* kFolioDevolucionNoEntero = "El folio de devoluciones debe ser un número entero.";
constexpr const char* kTamanoLetraNoEntero = "El tamaño de letra debe ser un número entero.";
constexpr qint64 kMsPorDia = 86400000;

const QString kColorMarca = QStringLiteral("#2F4F4F");
const QString kColorFalta = QStringLiteral("#FF0000");

QLineEdit* Edicion(const char* nombre, QWidget* padre) { return Nombrado(new QLineEdit(padre), nombre); }
QComboBox* Combo(const char* nombre, QWidget* padre) { return Nombrado(new QComboBox(padre), nombre); }

QCheckBox* Casilla(const char* nombre, const QString& texto, QWidget* padre) {
  return Nombrado(new QCheckBox(texto, padre), nombre);
}

QLabel* Marca(const char* nombre, QWidget* padre) {
  QLabel* marca = Nombrado(new QLabel(QStringLiteral("*"), padre), nombre);
  marca->setStyleSheet(QStringLiteral("color: %1;").arg(kColorMarca));
  return marca;
}

// A field with its required-field mark beside it.
QWidget* ConMarca(QWidget* campo, QLabel* marca) {
  // The field's parent is read before setParent below moves the field: the row has to take its
  // place under that same parent.
  auto* fila = new QWidget(campo->parentWidget());
  auto* capa = new QHBoxLayout(fila);
  capa->setContentsMargins(0, 0, 0, 0);
  campo->setParent(fila);
  marca->setParent(fila);
  capa->addWidget(campo, 1);
  capa->addWidget(marca);
  return fila;
}

// Signals are blocked because Qt selects the first item added to an empty combo, which would run
// the change handler for a choice nobody made. The list ends with nothing selected.
void LlenarCombo(QComboBox* combo, const QStringList& elementos) {
  const QSignalBlocker bloqueo(combo);
  combo->clear();
  combo->addItems(elementos);
  combo->setCurrentIndex(-1);
}

// Selects the item of that text, or none; always runs the change handler.
void SeleccionarTexto(QComboBox* combo, const QString& texto) {
  {
    const QSignalBlocker bloqueo(combo);
    combo->setCurrentIndex(-1);
  }
  // The index was set to -1 a moment ago, so finding the item that was already selected still
  // counts as a change and emits. A text not in the list gives -1 again: the combo stays empty and
  // no signal goes out.
  combo->setCurrentIndex(combo->findText(texto));
}

// Counted from midnight, so the result lies below one day: 01:30:00 gives 5400000.
qint64 Milisegundos(const QTime& hora) { return QTime(0, 0).msecsTo(hora); }

}  // namespace

// The controls are built before the combos' signals are connected, so filling the fixed lists runs
// no handler and writes no log line. After that the screen registers itself for the moments it
// reacts to: its menu entry, start-up, the start of work, settings read and log-out.
// ListarImpresoras and ElegirImagen get their defaults here; their users still test them for being
// empty.
PantallaConfiguracion::PantallaConfiguracion(
    Servicios<SesionTienda, Navegacion, Ocupacion, Registros, PartesVentana> ventana, QWidget* parent)
    : QWidget(parent),
      tienda_(ventana),
      navegacion_(ventana),
      ocupacion_(ventana),
      registros_(ventana),
      partes_(ventana) {
  setObjectName(QStringLiteral("tbitemConfPrincipal"));
  ListarImpresoras = [] { return plataforma::ListarImpresoras(); };
  ElegirImagen = [this] {
    return ElegirArchivoQt(this, QStringLiteral("Indique una imagen"), QDir::homePath(),
                           QStringLiteral("(*.png);;(*.jpg)"));
  };
  ConstruirControles();
  RegistrarFoco();

  connect(cbAlmacenSucursal, &QComboBox::currentIndexChanged, this,
          [this] { ocupacion_.Sincronizar([this] { cbAlmacenSucursalChange(); }); });
  connect(cbNumeroCaja, &QComboBox::currentIndexChanged, this,
          [this] { ocupacion_.Sincronizar([this] { cbNumeroCajaChange(); }); });
  connect(cmbCajaDevoluciones, &QComboBox::currentIndexChanged, this,
          &PantallaConfiguracion::cmbCajaDevolucionesChange);
  connect(spdbtnAgregarMetodoPagoLista, &QPushButton::clicked, this,
          &PantallaConfiguracion::spdbtnAgregarMetodoPagoListaClick);
  connect(spdbtneliminarRegistroMetodoPagoConf, &QPushButton::clicked, this,
          &PantallaConfiguracion::spdbtneliminarRegistroMetodoPagoConfClick);
  connect(spdbtnSeleccionarImagenRemision, &QPushButton::clicked, this,
          &PantallaConfiguracion::spdbtnSeleccionarImagenRemisionClick);
  connect(spdbtnGuardarConfiguracionDentro, &QPushButton::clicked, this,
          &PantallaConfiguracion::spdbtnGuardarConfiguracionDentroClick);
  connect(spdbtnBascula, &QPushButton::clicked, this, [this] {
    if (Bascula) Bascula->Probar(edtUrlBascula->text());
  });
  // The side menu's "Configuración" shows the screen loaded.
  PantallaMenu entrada;
  entrada.Destino = Pagina::Configuracion;
  entrada.Preparar = [this] {
    // A standard exception in the load is reported there and does not come out, so the entry still
    // answers Mostrar and the user sees the screen with whatever was filled.
    CargarConfiguracion();
    return ResultadoEntrada::Mostrar;
  };
  ventana.De<Registros>().Menu().RegistrarEntrada(EntradaMenu::Configuracion, std::move(entrada));
  ventana.De<Registros>().Menu().RegistrarCierreSesion({}, [this] {
    cbAlmacenSucursal->clear();
    cbNumeroCaja->clear();
  });
  ventana.De<Registros>().RegistrarArranque([this] { CargarTablasSincAutomatica(); });
  // The user's synchronisation choice and the back-office address as the
  // login and the settings file leave them.
  ventana.De<Registros>().RegistrarInicioTrabajo([this](const ResultadoInicioSesion& inicio) {
    if (!inicio.SincronizacionAutomatica) return;
    chbxActivarDesactivarSincAuto->setChecked(*inicio.SincronizacionAutomatica);
    // The text is set here as well because toggled fires on a change alone: when the switch
    // already has this value, the label it was built with would stay.
    chbxActivarDesactivarSincAuto->setText(*inicio.SincronizacionAutomatica ? QStringLiteral("Si")
                                                                            : QStringLiteral("No"));
  });
  ventana.De<Registros>().RegistrarConfiguracionLeida(
      [this] { edtURLServicioWeb->setText(tienda_.sesion().UrlServiciosWeb); });
  ventana.De<Registros>().RegistrarListaAlmacenes(
      [this] { cbAlmacenSucursal->clear(); },
      [this](const QString& almacen) { cbAlmacenSucursal->addItem(almacen); });
  connect(spdbtnSincronizarConfig, &QPushButton::clicked, this, [this] {
    if (SincronizarConfig) SincronizarConfig();
  });
  connect(cmbPeriodoSincronizacion, &QComboBox::currentTextChanged, this,
          &PantallaConfiguracion::cmbPeriodoSincronizacionChange);
  // The user's ticks only: a load shows what is stored, both methods included.
  connect(chbxTicketConf, &QCheckBox::clicked, this, &PantallaConfiguracion::chbxTicketConfChange);
  connect(chbxRemisionConf, &QCheckBox::clicked, this, &PantallaConfiguracion::chbxRemisionConfChange);
}

// Takes the choices as texts and not as indexes, so they can still be found after the lists were
// filled again in another order. The values are placed by position, so this list has to follow the
// field order of Eleccion.
PantallaConfiguracion::Eleccion PantallaConfiguracion::EleccionActual() const {
  const auto elegido = [](const QComboBox* combo) {
    return combo->currentIndex() >= 0 ? combo->currentText() : QString();
  };
  return {elegido(cbAlmacenSucursal),
          elegido(cbNumeroCaja),
          elegido(cmbCajaDevoluciones),
          edtSerieVentas->text(),
          edtFolioVentas->text(),
          edtSerieDevConfig->text(),
          edtFolioDevolucionesConfig->text(),
          chbxIncluirDetallesVentaCc->isChecked(),
          chbxRemisionConf->isChecked(),
          chbxTicketConf->isChecked(),
          chbxSincronizarVenta->isChecked(),
          elegido(cbTicketImpresora),
          elegido(cbTipoFuenteTicket),
          edtTamanoFuenteTicket->text()};
}

// Puts a choice back through the same handlers that a user's selection would run. The warehouse
// comes first because its handler refills the registers, and typed series and folio come after
// their combo because its handler overwrites them with the stored ones.
void PantallaConfiguracion::RestaurarEleccion(const Eleccion& e) {
  const auto elegir = [](QComboBox* combo, const QString& texto) {
    // A text that is empty or gone from the list leaves the combo as it is and returns false, so
    // the saved series and folio are not written next to a different register. It returns true
    // also when the item was already selected.
    const int i = texto.isEmpty() ? -1 : combo->findText(texto);
    if (i >= 0 && i != combo->currentIndex()) combo->setCurrentIndex(i);
    return i >= 0;
  };
  elegir(cbAlmacenSucursal, e.almacen);
  if (elegir(cbNumeroCaja, e.caja)) {
    edtSerieVentas->setText(e.serieVentas);
    edtFolioVentas->setText(e.folioVentas);
  }
  if (elegir(cmbCajaDevoluciones, e.cajaDevolucion)) {
    edtSerieDevConfig->setText(e.serieDevolucion);
    edtFolioDevolucionesConfig->setText(e.folioDevolucion);
  }
  chbxIncluirDetallesVentaCc->setChecked(e.detallesCorte);
  chbxRemisionConf->setChecked(e.remision);
  chbxTicketConf->setChecked(e.ticket);
  chbxSincronizarVenta->setChecked(e.sincronizarVenta);
  elegir(cbTicketImpresora, e.impresora);
  elegir(cbTipoFuenteTicket, e.fuente);
  edtTamanoFuenteTicket->setText(e.tamano);
}

QString PantallaConfiguracion::PeriodoSincronizacion() const {
  return cmbPeriodoSincronizacion->currentText();
}

QDate PantallaConfiguracion::FechaInicialSincronizacion() const { return deFechaInicial->date(); }

void PantallaConfiguracion::MostrarEstadoBascula(const QString& texto) {
  edtPesoBasculaConfig->setText(texto);
}

void PantallaConfiguracion::HabilitarPruebaBascula(bool habilitar) { spdbtnBascula->setEnabled(habilitar); }

void PantallaConfiguracion::chbxTicketConfChange(bool marcada) {
  if (!marcada) return;
  // The PDF choice is a place to print too: only an empty list refuses.
  if (cbTicketImpresora->count() == 0) {
    // setChecked does not emit clicked, so this does not come back into the handler; the same
    // holds where the two methods clear each other's box.
    chbxTicketConf->setChecked(false);
    tienda_.avisos().Mostrar(QStringLiteral("No se encontraron impresoras en el sistema"));
    return;
  }
  chbxRemisionConf->setChecked(false);
}

void PantallaConfiguracion::chbxRemisionConfChange(bool marcada) {
  if (marcada) chbxTicketConf->setChecked(false);
}

void PantallaConfiguracion::cmbPeriodoSincronizacionChange() {
  EscribirLogOperaciones(QStringLiteral("Se cambió periodo de sincronización en configuración"));
  deFechaInicial->setEnabled(cmbPeriodoSincronizacion->currentText() == QLatin1String(kPeriodoPersonalizado));
  // A load sets the stored date itself.
  if (!cargandoConfiguracion_) deFechaInicial->setDate(QDate::currentDate());
}

// Creates the controls on one scrolling page of two columns: branch and payment on the left,
// printing on the right, then synchronisation, message and buttons across both. The combos'
// handlers are not connected yet, so initial values can be set without side effects.
void PantallaConfiguracion::ConstruirControles() {
  auto* desplazable = desplazable_ = new QScrollArea(this);
  desplazable->setWidgetResizable(true);
  // The page scrolls only down, its bar always there: a page about as tall as
  // its place would otherwise be laid out for the width without the bar and
  // keep the bar, cutting the right column under it.
  desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  desplazable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  desplazable->setFrameShape(QFrame::NoFrame);
  auto* externo = new QVBoxLayout(this);
  externo->setContentsMargins(0, 0, 0, 0);
  externo->addWidget(desplazable);
  externo->addWidget(EtiquetaUltimaSinc(registros_, QStringLiteral("lblFechaUltimaSincConfiguracion"), this,
                                        Qt::AlignRight));
  // Created without a parent: setWidget hands it to the scroll area, which owns it from then on.
  auto* c = new QWidget;
  c->setObjectName(QStringLiteral("recConfiguracionPrincipal"));
  desplazable->setWidget(c);
  auto* rejilla = new QGridLayout(c);

  // Branch and registers.
  auto* cajas = new QFormLayout;
  cbAlmacenSucursal = Combo("cbAlmacenSucursal", c);
  cbNumeroCaja = Combo("cbNumeroCaja", c);
  edtSerieVentas = Edicion("edtSerieVentas", c);
  edtFolioVentas = Edicion("edtFolioVentas", c);
  // Sale series and folio come from the chosen register and cannot be typed; the return ones below
  // can be edited and are saved.
  for (QLineEdit* soloVista : {edtSerieVentas, edtFolioVentas}) soloVista->setReadOnly(true);
  cmbCajaDevoluciones = Combo("cmbCajaDevoluciones", c);
  edtSerieDevConfig = Edicion("edtSerieDevConfig", c);
  edtFolioDevolucionesConfig = Edicion("edtFolioDevolucionesConfig", c);
  edtUrlBascula = Edicion("edtUrlBascula", c);
  // Makes the mark, records it in marcas_ under its field and returns field and mark as one row.
  // MarcarFaltantes colours what is recorded here, so a new required field has to go through this
  // lambda to get its mark.
  auto marca = [&](CampoFaltante campo, const char* nombre, QWidget* control) {
    QLabel* etiqueta = Marca(nombre, c);
    marcas_.append({campo, etiqueta});
    return ConMarca(control, etiqueta);
  };
  cajas->addRow(QStringLiteral("Almacén/Empresa:"),
                marca(CampoFaltante::Almacen, "lblObligatorioNumeroSucursal", cbAlmacenSucursal));
  cajas->addRow(QStringLiteral("Caja Venta:"),
                marca(CampoFaltante::CajaVenta, "lblObligatorioCajaVenta", cbNumeroCaja));
  cajas->addRow(QStringLiteral("Serie Venta:"),
                marca(CampoFaltante::SerieVenta, "lblObligatorioSerieConfig", edtSerieVentas));
  cajas->addRow(QStringLiteral("Folio Venta:"),
                marca(CampoFaltante::FolioVenta, "lblObligatorioFolioVentaConfig", edtFolioVentas));
  cajas->addRow(QStringLiteral("Caja Devolución"), cmbCajaDevoluciones);
  cajas->addRow(QStringLiteral("Serie Dev:"),
                marca(CampoFaltante::SerieDevolucion, "lblObligatorioSerieDevolucion", edtSerieDevConfig));
  cajas->addRow(
      QStringLiteral("Folio Dev:"),
      marca(CampoFaltante::FolioDevolucion, "lblObligatorioFolioDevolucion", edtFolioDevolucionesConfig));
  // The scale test: its button (with its picture) and the status it shows.
  spdbtnBascula = Nombrado(new QPushButton(c), "spdbtnBascula");
  spdbtnBascula->setToolTip(QStringLiteral("Probar báscula"));
  imgProbarBascula = Nombrado(new QLabel(QStringLiteral("⚖"), spdbtnBascula), "imgProbarBascula");
  imgProbarBascula->setAttribute(Qt::WA_TransparentForMouseEvents);
  imgProbarBascula->setAlignment(Qt::AlignCenter);
  (new QHBoxLayout(spdbtnBascula))->addWidget(imgProbarBascula);
  spdbtnBascula->setFixedSize(40, 30);
  edtPesoBasculaConfig = Edicion("edtPesoBasculaConfig", c);
  edtPesoBasculaConfig->setReadOnly(true);
  edtPesoBasculaConfig->setText(QStringLiteral("Click para probar"));
  auto* bascula = new QHBoxLayout;
  bascula->addWidget(edtUrlBascula, 1);
  bascula->addWidget(spdbtnBascula);
  bascula->addWidget(edtPesoBasculaConfig, 1);
  cajas->addRow(QStringLiteral("Url Báscula:"), bascula);
  rejilla->addLayout(cajas, 0, 0);

  // Forms of payment.
  auto* pagos = new QGridLayout;
  cbMetodosPagoSel = Combo("cbMetodosPagoSel", c);
  // BotonEnRectangulo returns the button and hands its surrounding frame back through the last
  // argument. The frame goes into the layout, since the button sits inside it.
  QFrame* agregar = nullptr;
  spdbtnAgregarMetodoPagoLista =
      BotonEnRectangulo("trectbtnAgregarMetodoPagoLista", "spdbtnAgregarMetodoPagoLista",
                        QStringLiteral("Agregar"), c, &agregar);
  lstbxMetodosPago = Nombrado(new QListWidget(c), "lstbxMetodosPago");
  QFrame* eliminar = nullptr;
  spdbtneliminarRegistroMetodoPagoConf =
      BotonEnRectangulo("trecteliminarRegistroMetodoPagoConf", "spdbtneliminarRegistroMetodoPagoConf",
                        QStringLiteral("Eliminar"), c, &eliminar);
  pagos->addWidget(new QLabel(QStringLiteral("Método de pago"), c), 0, 0);
  pagos->addWidget(marca(CampoFaltante::MetodoPago, "lblObligatorioMetodoPago", cbMetodosPagoSel), 0, 1);
  pagos->addWidget(agregar, 0, 2);
  pagos->addWidget(lstbxMetodosPago, 1, 0, 1, 2);
  pagos->addWidget(eliminar, 1, 2, Qt::AlignTop);
  rejilla->addLayout(pagos, 1, 0);

  // Printing and the remission header.
  auto* impresion = new QFormLayout;
  Rectangle6 = Nombrado(new QFrame(c), "Rectangle6");
  auto* metodos = new QHBoxLayout(Rectangle6);
  chbxTicketConf = Casilla("chbxTicketConf", QStringLiteral("Ticket"), Rectangle6);
  chbxRemisionConf = Casilla("chbxRemisionConf", QStringLiteral("Remisión"), Rectangle6);
  metodos->addWidget(chbxTicketConf);
  metodos->addWidget(chbxRemisionConf);
  impresion->addRow(Rectangle6);
  cbTicketImpresora = Combo("cbTicketImpresora", c);
  cbTipoFuenteTicket = Combo("cbTipoFuenteTicket", c);
  for (const char* fuente : kFuentes) cbTipoFuenteTicket->addItem(QString::fromLatin1(fuente));
  // Qt selected the first font when it was added; undoing that lets the check tell a missing
  // choice from a real one.
  cbTipoFuenteTicket->setCurrentIndex(-1);
  edtTamanoFuenteTicket = Edicion("edtTamañoFuenteTicket", c);
  edtTamanoFuenteTicket->setText(QStringLiteral("20"));
  impresion->addRow(QStringLiteral("Impresora:"),
                    marca(CampoFaltante::Impresora, "lblObligatorioImpresora", cbTicketImpresora));
  impresion->addRow(QStringLiteral("Fuente:"),
                    marca(CampoFaltante::Fuente, "lblObligatorioFuente", cbTipoFuenteTicket));
  impresion->addRow(QStringLiteral("Tamaño:"),
                    marca(CampoFaltante::TamanoFuente, "lblObligatorioTamaño", edtTamanoFuenteTicket));
  ImgRemisionConf = Nombrado(new QLabel(c), "ImgRemisionConf");
  ImgRemisionConf->setFixedSize(160, 120);
  ImgRemisionConf->setAlignment(Qt::AlignCenter);
  QFrame* imagen = nullptr;
  spdbtnSeleccionarImagenRemision =
      BotonEnRectangulo("trectbtnSeleccionarImagenRemision", "spdbtnSeleccionarImagenRemision",
                        QStringLiteral("&Buscar Imagen"), c, &imagen);
  impresion->addRow(ImgRemisionConf, imagen);
  for (int i = 0; i < 7; ++i) {
    edtLinea[i] = new QLineEdit(c);
    // Names count from 1 and the array from 0: edtLinea[0] is "edtLinea1".
    edtLinea[i]->setObjectName(QStringLiteral("edtLinea%1").arg(i + 1));
    impresion->addRow(QStringLiteral("Línea %1").arg(i + 1), edtLinea[i]);
  }
  memObservacionesRemisionConf = Nombrado(new QPlainTextEdit(c), "memObservacionesRemisionConf");
  memObservacionesRemisionConf->setMaximumHeight(80);
  impresion->addRow(QStringLiteral("Observaciones"), memObservacionesRemisionConf);
  chbxIncluirDetallesVentaCc =
      Casilla("chbxIncluirDetallesVentaCc", QStringLiteral("Incluir detalle ventas en corte de caja"), c);
  impresion->addRow(chbxIncluirDetallesVentaCc);
  rejilla->addLayout(impresion, 0, 1, 2, 1);

  // Synchronisation and the back office. The automatic synchronisation's
  // tables, period and switch belong to another program: they are loaded,
  // seeded and saved, but never shown.
  auto* sinc = new QGridLayout;
  Layout150 = Nombrado(new QWidget(c), "Layout150");
  auto* automatica = new QGridLayout(Layout150);
  automatica->setContentsMargins(0, 0, 0, 0);
  lblTablasSincAutomatica = Nombrado(
      new QLabel(
          QStringLiteral("Marque o desmarque las tablas que desea sean actualizadas en cada proceso de "
                         "sincronización automática."),
          Layout150),
      "lblTablasSincAutomatica");
  lblTablasSincAutomatica->setWordWrap(true);
  automatica->addWidget(lblTablasSincAutomatica, 0, 0, 1, 3);
  for (int i = 0; i < 12; ++i) {
    // Name and text are taken from the same position of two lists. The text also serves as the
    // table's name when loading and saving, so changing a label changes the key that the stored
    // value is matched by.
    QCheckBox* casilla = Casilla(kNombresCasillas[i], QString::fromUtf8(kTablasAActualizar[i]), Layout150);
    casilla->setChecked(true);  // a new store seeds every table
    casillasTablas << casilla;
    // Three to a row from row 1: box 7 goes to row 3, column 1. Twelve boxes fill rows 1 to 4,
    // which is why the period form below is placed in row 5.
    automatica->addWidget(casilla, 1 + i / 3, i % 3);
  }
  auto* periodoAutomatico = new QFormLayout;
  // One hour to begin with. The control keeps its value while hidden, and the save refuses a time
  // of 00:00:00, so the default must not be zero.
  TimeEdit1 = Nombrado(new QTimeEdit(QTime(1, 0), Layout150), "TimeEdit1");
  TimeEdit1->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  periodoAutomatico->addRow(QStringLiteral("Período de sincronización:"), TimeEdit1);
  chbxActivarDesactivarSincAuto =
      Casilla("chbxActivarDesactivarSincAuto", QStringLiteral("Activar/Desactivar Sincronización automática"),
              Layout150);
  periodoAutomatico->addRow(chbxActivarDesactivarSincAuto);
  // The switch says what it is; the automatic run itself is another program's.
  connect(chbxActivarDesactivarSincAuto, &QCheckBox::toggled, this, [this](bool activa) {
    chbxActivarDesactivarSincAuto->setText(activa ? QStringLiteral("Si") : QStringLiteral("No"));
  });
  automatica->addLayout(periodoAutomatico, 5, 0, 1, 3);
  Layout150->hide();
  sinc->addWidget(Layout150, 0, 0, 1, 3);
  auto* periodo = new QFormLayout;
  // The period stays out of sight: every load sets it to one week.
  Layout163 = Nombrado(new QWidget(c), "Layout163");
  auto* capaPeriodo = new QFormLayout(Layout163);
  cmbPeriodoSincronizacion = Combo("cmbPeriodoSincronizacion", Layout163);
  for (const char* nombre : {kPeriodoSeleccione, kPeriodoUnMes, kPeriodoUnaSemana, kPeriodoPersonalizado})
    cmbPeriodoSincronizacion->addItem(QString::fromLatin1(nombre));
  cmbPeriodoSincronizacion->setCurrentText(QLatin1String(kPeriodoPersonalizado));
  deFechaInicial = Nombrado(new QDateEdit(QDate::currentDate(), Layout163), "deFechaInicial");
  deFechaInicial->setEnabled(false);
  capaPeriodo->addRow(QStringLiteral("Periodo de sincronización"), cmbPeriodoSincronizacion);
  capaPeriodo->addRow(QStringLiteral("Fecha Inicial:"), deFechaInicial);
  Layout163->hide();
  periodo->addRow(Layout163);
  edtURLServicioWeb = Edicion("edtURLServicioWeb", c);
  periodo->addRow(QStringLiteral("Url Servicios Web"), edtURLServicioWeb);
  chbxSincronizarVenta = Casilla("chbxSincronizarVenta", QStringLiteral("Sincronizar venta al pagar"), c);
  periodo->addRow(chbxSincronizarVenta);
  sinc->addLayout(periodo, 1, 0, 1, 3);
  rejilla->addLayout(sinc, 2, 0, 1, 2);

  // Messages and actions.
  rectGuardarConfigObligatorios = Nombrado(new QFrame(c), "rectGuardarConfigObligatorios");
  rectGuardarConfigObligatorios->setMinimumHeight(50);
  // Empty until a save finds a field missing: a heading with no field after it reads as a fault.
  lblMensajeObligatoriosConfig =
      Nombrado(new QLabel(rectGuardarConfigObligatorios), "lblMensajeObligatoriosConfig");
  lblMensajeObligatoriosConfig->setWordWrap(true);
  (new QVBoxLayout(rectGuardarConfigObligatorios))->addWidget(lblMensajeObligatoriosConfig);
  QFrame* sincronizar = nullptr;
  spdbtnSincronizarConfig = BotonEnRectangulo("recSincronizarConfig", "spdbtnSincronizarConfig",
                                              QStringLiteral("&Sincronización Completa"), c, &sincronizar);
  QFrame* guardar = nullptr;
  spdbtnGuardarConfiguracionDentro =
      BotonEnRectangulo("trectbtnGuardarConfiguracionDentro", "spdbtnGuardarConfiguracionDentro",
                        QStringLiteral("&Guardar Configuración"), c, &guardar);
  // The message has the page's whole width to itself, so the page knows how
  // tall its lines make it and scrolls down to the buttons below.
  rejilla->addWidget(rectGuardarConfigObligatorios, 3, 0, 1, 2);
  auto* acciones = new QHBoxLayout;
  acciones->addStretch();
  acciones->addWidget(sincronizar);
  acciones->addWidget(guardar);
  rejilla->addLayout(acciones, 4, 0, 1, 2);
}

// Registers the controls section by section. The read-only sale series, sale folio and scale
// result are left out, since there is nothing to type in them. For buttons made with
// BotonEnRectangulo the parent, their frame, is passed along.
void PantallaConfiguracion::RegistrarFoco() {
  auto* cadena = new CadenaFoco(this, CadenaFoco::Tipo::Pantalla);
  for (QWidget* w :
       std::initializer_list<QWidget*>{cbAlmacenSucursal, cbNumeroCaja, cmbCajaDevoluciones,
                                       edtSerieDevConfig, edtFolioDevolucionesConfig, edtUrlBascula})
    cadena->Control(w);
  cadena->Boton(spdbtnBascula).Control(cbMetodosPagoSel);
  cadena->Boton(spdbtnAgregarMetodoPagoLista, spdbtnAgregarMetodoPagoLista->parentWidget())
      .Control(lstbxMetodosPago)
      .Boton(spdbtneliminarRegistroMetodoPagoConf, spdbtneliminarRegistroMetodoPagoConf->parentWidget(),
             CadenaFoco::Color::Rosa);
  for (QWidget* w : std::initializer_list<QWidget*>{chbxTicketConf, chbxRemisionConf, cbTicketImpresora,
                                                    cbTipoFuenteTicket, edtTamanoFuenteTicket})
    cadena->Control(w);
  cadena->Boton(spdbtnSeleccionarImagenRemision, spdbtnSeleccionarImagenRemision->parentWidget());
  for (QLineEdit* linea : edtLinea) cadena->Control(linea);
  cadena->Control(memObservacionesRemisionConf).Control(chbxIncluirDetallesVentaCc);
  for (QCheckBox* casilla : casillasTablas) cadena->Control(casilla);
  for (QWidget* w : std::initializer_list<QWidget*>{TimeEdit1, cmbPeriodoSincronizacion, deFechaInicial,
                                                    chbxActivarDesactivarSincAuto, edtURLServicioWeb,
                                                    chbxSincronizarVenta})
    cadena->Control(w);
  cadena->Boton(spdbtnSincronizarConfig, spdbtnSincronizarConfig->parentWidget())
      .Boton(spdbtnGuardarConfiguracionDentro, spdbtnGuardarConfiguracionDentro->parentWidget())
      .Inicio(cbAlmacenSucursal);
}

void PantallaConfiguracion::MostrarYRegistrar(const std::exception& e, const QString& contexto) {
  const QString texto = TextoExcepcion(e, contexto);
  tienda_.avisos().Mostrar(texto);
  EscribirLogExcepciones(texto);
}

QString PantallaConfiguracion::UsuarioSesion() const { return tienda_.UsuarioLogin(); }

// 0 stands for a user without a settings row yet; the load and the save both pass it on to the
// store functions as it is.
int PantallaConfiguracion::IdConfiguracion(bd::Conexion& conexion) const {
  const std::optional<ConfiguracionUsuario> fila = ObtenerConfiguracionUsuario(conexion, UsuarioSesion());
  return fila ? static_cast<int>(fila->Id) : 0;
}

// ------------------------------------------------------------------ loading

void PantallaConfiguracion::CargarTablasSincAutomatica() {
  try {
    // The boxes' present ticks serve as defaults; they are built ticked. The call returns pairs of
    // name and value, matched to the boxes by text: a name without a box is skipped, and a box
    // without a pair keeps its tick.
    QList<QPair<QString, bool>> predeterminadas;
    for (QCheckBox* casilla : casillasTablas) predeterminadas.append({casilla->text(), casilla->isChecked()});
    const auto guardadas = CargarTablasAActualizar(tienda_.almacen().DatosLumeqsysVR(), predeterminadas);
    for (const auto& [nombre, valor] : guardadas)
      for (QCheckBox* casilla : casillasTablas)
        if (casilla->text() == nombre) casilla->setChecked(valor);
  } catch (const std::exception& e) {
    const QString texto =
        TextoExcepcion(e, QStringLiteral(" Error al insertar/actualizar tablas para sinc. automático : "));
    EscribirLogExcepciones(texto);
    tienda_.avisos().Mostrar(texto);
  }
}

// Refilling drops the earlier choice: the warehouse and company copies are emptied with the combo,
// so they do not outlive the selection they came from. The item order must match
// almacenesUsuario_, because cbAlmacenSucursalChange uses the combo index on that list.
void PantallaConfiguracion::LlenarAlmacenes() {
  const QSignalBlocker bloqueo(cbAlmacenSucursal);
  cbAlmacenSucursal->clear();
  for (const TAlmacen& almacen : almacenesUsuario_) cbAlmacenSucursal->addItem(almacen.Nombre);
  cbAlmacenSucursal->setCurrentIndex(-1);
  almacenSeleccionado_ = {};
  empresaSeleccionada_ = {};
}

// The text for having no return register takes position 0, so register i of cajasDevolucion_ is
// item i + 1. The other methods undo this with index - 1: item 2 is cajasDevolucion_[1], and item
// 0 gives -1, no register.
void PantallaConfiguracion::LlenarCajasDevolucion() {
  cajasDevolucion_ = ObtenerCajasDevolucion(tienda_.almacen().DatosLumeqsysVR(), UsuarioSesion());
  QStringList elementos{QLatin1String(kSinCajaDevolucion)};
  for (const TCaja& caja : cajasDevolucion_) elementos << caja.Caja;
  LlenarCombo(cmbCajaDevoluciones, elementos);
}

// Each item holds the stored name: a printer's own, or the PDF choice's
// mark after every printer, so the printers keep their index.
void PantallaConfiguracion::LlenarImpresoras(const QStringList& impresoras) {
  const QSignalBlocker bloqueo(cbTicketImpresora);
  cbTicketImpresora->clear();
  for (const QString& impresora : impresoras) cbTicketImpresora->addItem(impresora, impresora);
  cbTicketImpresora->addItem(QStringLiteral("Sin impresora (tickets en PDF)"), kImpresoraPDF);
  cbTicketImpresora->setCurrentIndex(-1);
}

// Replaces the list with the forms stored for that register, so forms added by hand and not saved
// are lost when another register is chosen.
void PantallaConfiguracion::LlenarFormasPagoCaja(const QString& nombreCaja) {
  lstbxMetodosPago->clear();
  lstbxMetodosPago->addItems(FormasPagoPorCaja(tienda_.almacen().DatosLumeqsysVR(), nombreCaja));
}

// The bytes are kept in logo_ even when they cannot be shown as a picture, so a save writes back
// what was loaded. Empty or unreadable data clears the preview.
void PantallaConfiguracion::MostrarLogo(const QByteArray& datos) {
  logo_ = datos;
  QPixmap imagen;
  if (!datos.isEmpty() && imagen.loadFromData(datos))
    ImgRemisionConf->setPixmap(
        imagen.scaled(ImgRemisionConf->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  else
    ImgRemisionConf->clear();
}

void PantallaConfiguracion::HabilitarSerieFolioDevolucion(bool habilitar) {
  for (QLineEdit* edicion : {edtSerieDevConfig, edtFolioDevolucionesConfig}) {
    edicion->setEnabled(habilitar);
    if (!habilitar) edicion->clear();
  }
}

// Fills the whole screen for the logged-in user. Lists come before selections, the warehouse
// before its registers, and the session's company before what depends on it. The session copies at
// the end are taken from what the combo handlers selected. A standard exception stops the load
// where it is and is shown and logged.
void PantallaConfiguracion::CargarConfiguracion() {
  Sesion& sesion = tienda_.sesion();
  cargandoConfiguracion_ = true;
  // The guard lowers the flag on every way out, exceptions included. Left raised, it would stop
  // cmbPeriodoSincronizacionChange from putting today's date on later changes of the period.
  const auto fin = qScopeGuard([this] { cargandoConfiguracion_ = false; });
  try {
    bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
    LlenarImpresoras(ListarImpresoras ? ListarImpresoras() : QStringList());
    const int id = IdConfiguracion(conexion);

    almacenesUsuario_ = ObtenerAlmacenesPorUsuarioLogueado(conexion, UsuarioSesion());
    LlenarAlmacenes();
    edtSerieVentas->setEnabled(!almacenesUsuario_.isEmpty());
    edtFolioVentas->setEnabled(!almacenesUsuario_.isEmpty());
    LlenarCajasDevolucion();

    const QStringList formas = DescripcionesFormasPago(conexion);
    if (!formas.isEmpty()) LlenarCombo(cbMetodosPagoSel, formas);

    const TConfiguracionUsuario fila = LeerConfiguracionUsuario(conexion, id);
    // Order matters here: MostrarLeyendaEmpresa reads IdEmpresaActual from the session and sets
    // the company's currency, which CargarMonedaBase then passes on.
    sesion.IdEmpresaActual = fila.IdEmpresa;
    sesion.AplicarMascaras(CargarFormatoDecimales(conexion, fila.IdEmpresa));
    MostrarLeyendaEmpresa();
    CargarMonedaBase();
    partes_.LeerConfiguracionWSDL();

    cbTipoFuenteTicket->setCurrentIndex(cbTipoFuenteTicket->findText(fila.Fuente));
    edtTamanoFuenteTicket->setText(fila.Puntos);

    {
      // Emptied before the warehouse is chosen: if the stored warehouse is no longer offered, its
      // handler does not run, and the registers of an earlier load would remain.
      const QSignalBlocker bloqueo(cbNumeroCaja);
      cbNumeroCaja->clear();
      cajasAlmacen_.clear();
      cajaSeleccionada_ = {};
    }
    // Choosing the warehouse runs cbAlmacenSucursalChange, which fills the register list that the
    // next call searches; swapped, the register would not be found.
    SeleccionarTexto(cbAlmacenSucursal, fila.NumeroSucursal);
    SeleccionarTexto(cbNumeroCaja, fila.NumeroCaja);
    if (cbNumeroCaja->currentIndex() < 0) {
      edtSerieVentas->setEnabled(false);
      edtFolioVentas->setEnabled(false);
      edtSerieVentas->clear();
      edtFolioVentas->clear();
    }

    // Looks for the first return register with the stored name. -1 means none stored or none
    // found, and becomes combo item 0; a match at 1 becomes item 2.
    qsizetype devolucion = -1;
    for (qsizetype i = 0; i < cajasDevolucion_.size() && devolucion < 0; ++i)
      if (!fila.NumeroCajaDevolucion.isEmpty() && cajasDevolucion_[i].Caja == fila.NumeroCajaDevolucion)
        devolucion = i;
    // LlenarCajasDevolucion left the combo at -1, so this is a change and its handler fills series
    // and folio. For item 0 the handler returns at once, hence the next line empties and locks
    // both fields.
    cmbCajaDevoluciones->setCurrentIndex(static_cast<int>(devolucion + 1));
    if (devolucion < 0) HabilitarSerieFolioDevolucion(false);

    // Another user's texts must never stay on the screen for this one.
    for (int i = 0; i < 7; ++i) edtLinea[i]->setText(fila.Lineas[i]);
    memObservacionesRemisionConf->setPlainText(fila.Observaciones);
    // Searches the items' data, where the stored name is, and not the text shown. "NA" is what
    // DatosAGuardar writes for no printer; it leaves the combo empty, as does a printer that is no
    // longer listed.
    cbTicketImpresora->setCurrentIndex(
        fila.ImpresoraTicket == QLatin1String("NA") ? -1 : cbTicketImpresora->findData(fila.ImpresoraTicket));
    chbxIncluirDetallesVentaCc->setChecked(fila.DetallesCorteCaja == QLatin1String("true"));
    // The stored time is a count of milliseconds as text. The remainder by one day keeps it within
    // a valid QTime: 90000000 gives 3600000, shown as 01:00:00. Blank text leaves the time as it
    // was.
    if (!fila.TiempoSincronizacion.trimmed().isEmpty())
      TimeEdit1->setTime(
          QTime(0, 0).addMSecs(static_cast<int>(fila.TiempoSincronizacion.toLongLong() % kMsPorDia)));
    bool ticket = false, remision = false;
    MetodosDeTipoImpresion(fila.TipoImpresion, ticket, remision);
    // A load may tick both boxes or neither; the rule that one excludes the other is applied to
    // clicks alone.
    chbxTicketConf->setChecked(ticket);
    chbxRemisionConf->setChecked(remision);
    // On unless the text is blank, "0" or "False" in any letter case: "1" and "true" turn it on, "
    // false " does not.
    const QString sincVenta = fila.SincVentaAuto.trimmed();
    chbxSincronizarVenta->setChecked(!sincVenta.isEmpty() && sincVenta != QLatin1String("0") &&
                                     sincVenta.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0);
    const bool sincAutomatica = fila.ActivaSincAut == QLatin1String("Si");
    chbxActivarDesactivarSincAuto->setChecked(sincAutomatica);
    chbxActivarDesactivarSincAuto->setText(sincAutomatica ? QStringLiteral("Si") : QStringLiteral("No"));
    if (cbNumeroCaja->currentIndex() >= 0) LlenarFormasPagoCaja(cbNumeroCaja->currentText());

    const QDate hoy = QDate::currentDate();
    // The date is set before the period and stays at a week ago: the period's handler locks the
    // field but, during a load, does not change the date.
    deFechaInicial->setDate(hoy.addDays(-7));
    cmbPeriodoSincronizacion->setCurrentText(QLatin1String(kPeriodoUnaSemana));
    ReiniciarPeriodoSincronizacion(conexion, id, hoy);
    MostrarLogo(fila.LogoEmpresa);

    // By now the handlers have filled the three copies. Where no stored choice was found the
    // copies are empty, and the session gets empty ones.
    sesion.CajaActual = cajaSeleccionada_;
    sesion.AlmacenActual = almacenSeleccionado_;
    sesion.EmpresaActual = empresaSeleccionada_;
  } catch (const std::exception& e) {
    MostrarYRegistrar(e, QStringLiteral(" Error Cargar Configuración : "));
  }
}

// ------------------------------------------------------------ the combos

void PantallaConfiguracion::cbAlmacenSucursalChange() {
  const int indice = cbAlmacenSucursal->currentIndex();
  // Index -1 comes from clearing the combo. The upper bound covers items added without
  // almacenesUsuario_ being filled, as the callback registered for the warehouse list does.
  if (indice < 0 || indice >= almacenesUsuario_.size()) return;
  try {
    bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
    // The session keeps its company until the settings are saved.
    almacenSeleccionado_ = almacenesUsuario_[indice];
    empresaSeleccionada_ = ObtenerEmpresaPorIdEmpresa(conexion, almacenSeleccionado_.IdEmpresa);
    // Blocked so that the first register added is not selected by Qt and handled as a choice. The
    // user, or the load, picks one afterwards; until then cajaSeleccionada_ is empty.
    const QSignalBlocker bloqueo(cbNumeroCaja);
    cbNumeroCaja->clear();
    cajaSeleccionada_ = {};
    cajasAlmacen_ = ObtenerCajasPorAlmacen(conexion, almacenSeleccionado_, UsuarioSesion());
    for (const TCaja& caja : cajasAlmacen_) cbNumeroCaja->addItem(caja.Caja);
    cbNumeroCaja->setCurrentIndex(-1);
  } catch (const std::exception& e) {
    EscribirLogExcepciones(TextoExcepcion(e, QStringLiteral(" Error al obtener los almacenes : ")));
  }
}

void PantallaConfiguracion::cbNumeroCajaChange() {
  const int indice = cbNumeroCaja->currentIndex();
  if (indice < 0 || indice >= cajasAlmacen_.size()) return;
  try {
    cajaSeleccionada_ = cajasAlmacen_[indice];
    // With IdInfoUsuarioVendedor at 0 the series, folio and scale fields are left as they are; the
    // forms of payment are loaded in both cases.
    if (cajaSeleccionada_.IdInfoUsuarioVendedor > 0) {
      const bool usa = cajaSeleccionada_.UsaSerieFolio;
      edtSerieVentas->setEnabled(usa);
      edtFolioVentas->setEnabled(usa);
      const bool global = empresaSeleccionada_.FacturacionGlobal;
      // Three cases: a register without its own series and folio leaves both fields empty; with
      // global invoicing they show SerieVenta and FolioVenta, otherwise SerieFactura and
      // FolioFactura. The company comes from cbAlmacenSucursalChange, so the warehouse must be
      // chosen first.
      edtSerieVentas->setText(!usa     ? QString()
                              : global ? cajaSeleccionada_.SerieVenta
                                       : cajaSeleccionada_.SerieFactura);
      edtFolioVentas->setText(!usa     ? QString()
                              : global ? cajaSeleccionada_.FolioVenta
                                       : cajaSeleccionada_.FolioFactura);
      edtUrlBascula->setText(cajaSeleccionada_.UrlBascula);
    }
    LlenarFormasPagoCaja(cajaSeleccionada_.Caja);
  } catch (const std::exception& e) {
    MostrarYRegistrar(e, QStringLiteral(" Error al obtener serie y folio : "));
  }
}

void PantallaConfiguracion::cmbCajaDevolucionesChange() {
  // Item 0 is the text for having none, so both 0 and -1 fall below zero here and return.
  const int indice = cmbCajaDevoluciones->currentIndex() - 1;
  if (indice < 0 || indice >= cajasDevolucion_.size()) return;
  const TCaja& caja = cajasDevolucion_[indice];
  if (caja.UsaSerieFolio) {
    HabilitarSerieFolioDevolucion(true);
    edtSerieDevConfig->setText(caja.SerieVenta);
    edtFolioDevolucionesConfig->setText(caja.FolioVenta);
  } else {
    tienda_.avisos().Mostrar(QStringLiteral("La caja para devoluciones no tiene folio y serie asignados"));
    edtSerieDevConfig->setEnabled(false);
    edtFolioDevolucionesConfig->setEnabled(false);
  }
}

// ------------------------------------------------------ forms of payment

void PantallaConfiguracion::spdbtnAgregarMetodoPagoListaClick() {
  // Adds the form to the list on the screen alone; it reaches the store with the next save,
  // through DatosAGuardar. Exact duplicates are refused, and nothing is added while a
  // synchronisation runs.
  try {
    if (tienda_.VerificarSeEstaSincronizando()) return;
    EscribirLogOperaciones(QStringLiteral("Se agregó forma de pago a lista en pantalla Configuración"));
    if (cbMetodosPagoSel->currentIndex() < 0) {
      tienda_.avisos().Mostrar(QStringLiteral("Seleccione un método de pago"));
      return;
    }
    const QString nombre = cbMetodosPagoSel->currentText();
    if (!lstbxMetodosPago->findItems(nombre, Qt::MatchExactly).isEmpty()) {
      tienda_.avisos().Mostrar(QStringLiteral("El método ya se encuentra en la lista"));
      return;
    }
    lstbxMetodosPago->addItem(nombre);
  } catch (const std::exception& e) {
    MostrarYRegistrar(e, QStringLiteral(" Error al insertar forma de pago : "));
  }
}

void PantallaConfiguracion::spdbtneliminarRegistroMetodoPagoConfClick() {
  try {
    if (tienda_.VerificarSeEstaSincronizando()) return;
    EscribirLogOperaciones(QStringLiteral("Se eliminó forma pago de lista en pantalla de configuración"));
    if (lstbxMetodosPago->count() == 0) {
      tienda_.avisos().Mostrar(QStringLiteral("No hay elementos en la lista"));
      return;
    }
    QListWidgetItem* elegido = lstbxMetodosPago->currentItem();
    // An item can lose its selection and still be the current one, so both are tested; a form is
    // not removed unless the user sees it marked.
    if (!elegido || !elegido->isSelected()) {
      tienda_.avisos().Mostrar(QStringLiteral("Seleccione un elemento de la lista"));
      return;
    }
    const QString nombre = elegido->text();
    bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
    if (!FormaPagoEnCatalogo(conexion, nombre)) {
      delete elegido;
      return;
    }
    // This deletes from the store at once, without waiting for the save button. The list is then
    // read again from the catalogue, so it shows what is left there.
    EliminarFormaPagoDeCatalogo(conexion, nombre);
    tienda_.avisos().Mostrar(QStringLiteral("Forma de pago eliminada"));
    lstbxMetodosPago->clear();
    lstbxMetodosPago->addItems(NombresCatalogoFormaPago(conexion));
  } catch (const std::exception& e) {
    MostrarYRegistrar(e, QStringLiteral(" Error : "));
  }
}

void PantallaConfiguracion::spdbtnSeleccionarImagenRemisionClick() {
  try {
    const std::optional<QString> archivo = ElegirImagen ? ElegirImagen() : std::nullopt;
    if (!archivo || archivo->isEmpty()) return;
    const QImage imagen(*archivo);
    if (imagen.isNull()) return;
    QByteArray datos;
    // The picture is encoded again as PNG in memory, so a chosen JPG is also kept as PNG. The
    // buffer writes into datos and must not outlive it. Nothing is stored until the settings are
    // saved.
    QBuffer bufer(&datos);
    bufer.open(QIODevice::WriteOnly);
    imagen.save(&bufer, "PNG");
    MostrarLogo(datos);
  } catch (const std::exception& e) {
    MostrarYRegistrar(e, QStringLiteral(" Error al mostrar selección de imagen : "));
  }
}

// ----------------------------------------------------------------- saving

TCamposConfiguracion PantallaConfiguracion::CamposCapturados() const {
  // A snapshot of the fields for CamposFaltantes, so the check works on plain values and not on
  // controls. A combo without a selection gives an empty text; FormasPago is just the number of
  // forms in the list.
  TCamposConfiguracion c;
  c.AlmacenElegido = cbAlmacenSucursal->currentIndex() >= 0;
  c.CajaVenta = cbNumeroCaja->currentIndex() >= 0 ? cbNumeroCaja->currentText() : QString();
  c.SerieVenta = edtSerieVentas->text();
  c.FolioVenta = edtFolioVentas->text();
  c.CajaDevolucion =
      cmbCajaDevoluciones->currentIndex() >= 0 ? cmbCajaDevoluciones->currentText() : QString();
  c.SerieDevolucion = edtSerieDevConfig->text();
  c.FolioDevolucion = edtFolioDevolucionesConfig->text();
  c.FormasPago = lstbxMetodosPago->count();
  c.Ticket = chbxTicketConf->isChecked();
  c.Remision = chbxRemisionConf->isChecked();
  c.Impresora = cbTicketImpresora->currentIndex() >= 0 ? cbTicketImpresora->currentText() : QString();
  c.Fuente = cbTipoFuenteTicket->currentIndex() >= 0 ? cbTipoFuenteTicket->currentText() : QString();
  c.TamanoFuente = edtTamanoFuenteTicket->text().trimmed();
  c.UrlServiciosWeb = edtURLServicioWeb->text().trimmed();
  c.Periodo = cmbPeriodoSincronizacion->currentText();
  c.FechaInicial = deFechaInicial->date();
  c.Hoy = QDate::currentDate();
  return c;
}

void PantallaConfiguracion::MarcarFaltantes(const QList<CampoFaltante>& faltan) {
  // A colour is set for each mark on each pass, so one turned red by an earlier save goes back
  // once its field is filled.
  for (const auto& [campo, marca] : marcas_)
    marca->setStyleSheet(
        QStringLiteral("color: %1;").arg(faltan.contains(campo) ? kColorFalta : kColorMarca));
  // The printing method has no mark of its own in marcas_; its frame turns red instead.
  Rectangle6->setStyleSheet(
      QStringLiteral("QFrame#Rectangle6 { border: 1px solid %1; }")
          .arg(faltan.contains(CampoFaltante::MetodoImpresion) ? kColorFalta : QStringLiteral("#1E90FF")));
  lblMensajeObligatoriosConfig->setText(faltan.isEmpty() ? QString() : MensajeCamposFaltantes(faltan));
  if (faltan.isEmpty() || !isVisible()) return;
  // The message pushes the buttons down: once the page has grown for it,
  // it scrolls to its end, where the buttons are seen whole with the
  // page's margin below them (scrolled only until their edge meets the
  // status line, they look cut), and back up to the message if it is out
  // of sight.
  QTimer::singleShot(0, this, [this] {
    // Delivers pending layout requests now, so the scroll bar's maximum already counts the lines
    // of the message. Read earlier, it could be the old maximum and the page would stop short of
    // the buttons.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QScrollBar* barra = desplazable_->verticalScrollBar();
    barra->setValue(barra->maximum());
    desplazable_->ensureWidgetVisible(rectGuardarConfigObligatorios, 0, 0);
  });
}

// Checks and paints in one step. The message is returned for callers that want the text; empty
// means that nothing is missing.
QString PantallaConfiguracion::RevisarCamposObligatorios() {
  const QList<CampoFaltante> faltan = CamposFaltantes(CamposCapturados());
  MarcarFaltantes(faltan);
  return faltan.isEmpty() ? QString() : MensajeCamposFaltantes(faltan);
}

bool PantallaConfiguracion::ValidarCamposObligatoriosConfiguracion() {
  return RevisarCamposObligatorios().isEmpty();
}

// Gathers what is on the screen and in the selected copies for GuardarConfiguracionUsuario,
// without changing either. The return register and the scale address are left unset when they do
// not apply, and the save then skips the matching update of the copies in memory.
TGuardadoConfiguracion PantallaConfiguracion::DatosAGuardar() const {
  TGuardadoConfiguracion d;
  for (int i = 0; i < lstbxMetodosPago->count(); ++i) d.FormasPago << lstbxMetodosPago->item(i)->text();
  QStringList tipos;
  if (chbxTicketConf->isChecked()) tipos << chbxTicketConf->text();
  if (chbxRemisionConf->isChecked()) tipos << chbxRemisionConf->text();
  // The boxes' own labels are what is stored: both ticked give "Ticket, Remisión", one alone gives
  // its word, and none an empty text. Renaming a label therefore changes the stored value that
  // MetodosDeTipoImpresion reads on the next load.
  d.TipoImpresion = tipos.join(QStringLiteral(", "));
  d.Remision = chbxRemisionConf->isChecked();
  for (int i = 0; i < 7; ++i) d.Lineas[i] = edtLinea[i]->text();
  d.Observaciones = memObservacionesRemisionConf->toPlainText();
  d.NumeroSucursal = almacenSeleccionado_.Nombre;
  d.ImpresoraTicket = cbTicketImpresora->currentIndex() >= 0 ? cbTicketImpresora->currentData().toString()
                                                             : QStringLiteral("NA");
  d.URLWebService = edtURLServicioWeb->text().trimmed();
  d.IdEmpresa = empresaSeleccionada_.IdEmpresa;
  d.IdVendedorAsociado = cajaSeleccionada_.IdInfoVendedor;
  d.SincVentaAuto = chbxSincronizarVenta->isChecked();
  d.LogoEmpresa = logo_;
  d.DetallesCorteCaja = chbxIncluirDetallesVentaCc->isChecked();
  d.TiempoSincronizacionMs = Milisegundos(TimeEdit1->time());
  d.ActivaSincAut = chbxActivarDesactivarSincAuto->isChecked();
  if (EsCajaReal(cbNumeroCaja->currentText())) d.NumeroCaja = cbNumeroCaja->currentText();
  // Back from combo item to list index: item 1 is register 0. Item 0 or no selection gives a
  // negative index, and CajaDevolucion stays unset.
  const int devolucion = cmbCajaDevoluciones->currentIndex() - 1;
  if (devolucion >= 0 && devolucion < cajasDevolucion_.size())
    d.CajaDevolucion = TGuardadoConfiguracion::Devolucion{
        cajasDevolucion_[devolucion].Caja, cajasDevolucion_[devolucion].IdInfoUsuarioVendedor,
        edtSerieDevConfig->text(), edtFolioDevolucionesConfig->text()};
  d.Fuente = cbTipoFuenteTicket->currentText();
  d.Puntos = edtTamanoFuenteTicket->text();
  d.PeriodoSinc =
      PeriodoElegido(cmbPeriodoSincronizacion->currentText(), deFechaInicial->date(), QDate::currentDate());
  for (QCheckBox* casilla : casillasTablas)
    d.TablasAActualizar.append({casilla->text(), casilla->isChecked()});
  const QString bascula = edtUrlBascula->text().trimmed();
  // The scale address is saved just when it changed and the register has an id above 0 to save it
  // under. cajaSeleccionada_ holds the address last stored, which is why a successful save updates
  // that copy.
  if (cajaSeleccionada_.IdInfoUsuarioVendedor > 0 && bascula != cajaSeleccionada_.UrlBascula)
    d.UrlBascula = TGuardadoConfiguracion::Bascula{cajaSeleccionada_.IdInfoUsuarioVendedor, bascula};
  return d;
}

void PantallaConfiguracion::spdbtnGuardarConfiguracionDentroClick() {
  Avisos& avisos = tienda_.avisos();
  EscribirLogOperaciones(QStringLiteral("Se guardó configuración"));
  try {
    if (tienda_.VerificarSeEstaSincronizando() || !ValidarCamposObligatoriosConfiguracion()) return;
    if (Milisegundos(TimeEdit1->time()) == 0) {
      avisos.Mostrar(QStringLiteral("Capture un tiempo de sincronización válido"));
      return;
    }
  } catch (const std::exception& e) {
    MostrarYRegistrar(e, QStringLiteral(" Error al guardar la configuración : "));
    return;
  }

  Sesion& sesion = tienda_.sesion();
  int id = 0;
  TGuardadoConfiguracion datos;
  std::optional<LeyendaEmpresa> leyenda;
  Mascaras mascaras;
  try {
    bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
    // What the session takes from the chosen company is read before anything
    // is stored: a read that fails leaves the settings and the session as
    // they were, never half of one company and half of the other.
    leyenda = LeerLeyendaEmpresa(conexion, empresaSeleccionada_.IdEmpresa, ObtenerMoneda);
    mascaras = CargarFormatoDecimales(conexion, empresaSeleccionada_.IdEmpresa);
    id = IdConfiguracion(conexion);
    datos = DatosAGuardar();
    // Checked before the write, since FolioEntero turns this text into a number afterwards. A
    // refused value leaves the stored settings and the session as they were.
    if (datos.CajaDevolucion && !EsNumeroEntero(datos.CajaDevolucion->Folio)) {
      avisos.Mostrar(QString::fromUtf8(kFolioDevolucionNoEntero));
      return;
    }
    if (!EsNumeroEntero(datos.Puntos)) {
      avisos.Mostrar(QString::fromUtf8(kTamanoLetraNoEntero));
      return;
    }
    GuardarConfiguracionUsuario(conexion, id, datos);
  } catch (const ErrorPasoConfiguracion& e) {
    avisos.Mostrar(e.Texto());
    EscribirLogExcepciones(e.Texto());
    return;
  } catch (const std::exception& e) {
    avisos.Mostrar(TextoExcepcion(e, QStringLiteral(" error raised, with message : ")));
    return;
  }

  // Only a stored save changes the session.
  if (datos.UrlBascula) {
    // The address lives in several copies. The selected register, the list it came from and, when
    // the ids match, the session are updated together, so choosing the register again shows the
    // new address and the next save sees no change.
    cajaSeleccionada_.UrlBascula = datos.UrlBascula->Url;
    for (TCaja& caja : cajasAlmacen_)
      if (caja.IdInfoUsuarioVendedor == datos.UrlBascula->IdsInfoUsuarioVendedor)
        caja.UrlBascula = datos.UrlBascula->Url;
    if (sesion.InfoVendedorActual.IdsInfoUsuarioVendedor == datos.UrlBascula->IdsInfoUsuarioVendedor)
      sesion.InfoVendedorActual.UrlBascula = datos.UrlBascula->Url;
  }
  if (datos.CajaDevolucion) {
    // The index needs no range test: DatosAGuardar fills CajaDevolucion only for an index inside
    // the list, and the combo has not been touched since.
    const int devolucion = cmbCajaDevoluciones->currentIndex() - 1;
    cajasDevolucion_[devolucion].SerieVenta = datos.CajaDevolucion->Serie;
    cajasDevolucion_[devolucion].FolioVenta = FolioEntero(datos.CajaDevolucion->Folio);
  }
  // Set before the calls below, which read them: ObtenerSerieFolioVenta uses the company and its
  // invoicing mode, and CargarMonedaBase the currency that AplicarLeyendaEmpresa puts in the
  // session.
  sesion.CajaActual = cajaSeleccionada_;
  sesion.AlmacenActual = almacenSeleccionado_;
  sesion.EmpresaActual = empresaSeleccionada_;
  sesion.IdEmpresaActual = empresaSeleccionada_.IdEmpresa;
  sesion.ImprimeTicket = chbxTicketConf->isChecked();
  sesion.ImprimeRemision = chbxRemisionConf->isChecked();
  sesion.AplicarMascaras(mascaras);
  AplicarLeyendaEmpresa(leyenda);
  try {
    if (ObtenerMetodosImpresion) ObtenerMetodosImpresion();
    // Reads the register back from the store and replaces the CajaActual set above; it also leaves
    // series and folio in inicio_ for the start of work.
    ObtenerSerieFolioVenta();
    CargarMonedaBase();
    avisos.Mostrar(QStringLiteral("Configuración guardada con éxito"));
    IrAPantallaSiguiente();
  } catch (const std::exception& e) {
    // The settings are already stored and the session changed by now; an error here tells about
    // the follow-up steps and undoes neither.
    avisos.Mostrar(TextoExcepcion(e, QStringLiteral(" error raised, with message : ")));
  }
}

void PantallaConfiguracion::IrAPantallaSiguiente() {
  Sesion& sesion = tienda_.sesion();
  bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
  // Uses the register that the save left in the session. Without permission the settings stay
  // saved, but no page opens and no work starts.
  if (!TienePermisosAcceso(conexion, sesion.CajaActual.IdUsuarioVendedor)) {
    tienda_.avisos().Mostrar(QStringLiteral("El usuario no cuenta con permisos de acceso al sistema!"));
    return;
  }
  // Read again after the save, so the decision rests on what was stored and not on the combos. No
  // row gives empty names, the same as no registers.
  const ConfiguracionUsuario cajas =
      ObtenerConfiguracionUsuario(conexion, UsuarioSesion()).value_or(ConfiguracionUsuario{});
  // The first user's work starts here, as a returning user's starts at the
  // end of the login.
  inicio_.Exitoso = true;
  inicio_.Usuario = tienda_.UsuarioComoSeEscribio();
  // Starts from no page: with neither register stored the user stays on this screen, though the
  // tool bar and the start of work below still run.
  inicio_.Pantalla = PantallaInicial::Ninguna;
  // A sales register wins over a return one: with both stored the sale page opens, and
  // PrepararPantallaVenta is told true because a return register exists as well. The returns page
  // opens when that is the one register stored.
  if (!cajas.NumeroCaja.isEmpty()) {
    if (PrepararPantallaVenta) PrepararPantallaVenta(!cajas.NumeroCajaDevolucion.isEmpty());
    navegacion_.MostrarPagina(Pagina::Venta);
    inicio_.Pantalla = PantallaInicial::Venta;
    inicio_.IdUsuarioVendedor = sesion.CajaActual.IdUsuarioVendedor;
    inicio_.PermisoCambiarPrecio = TienePermisoCambiarPrecio(conexion, inicio_.IdUsuarioVendedor);
    inicio_.PermisoDescuentoGlobal = TienePermisoDescuentoGlobal(conexion, inicio_.IdUsuarioVendedor);
  } else if (!cajas.NumeroCajaDevolucion.isEmpty()) {
    navegacion_.MostrarPagina(Pagina::Devoluciones);
    inicio_.Pantalla = PantallaInicial::Devoluciones;
  }
  partes_.MostrarBarraHerramientas(true);
  partes_.MostrarElementosBarra(
      NombreBarra(conexion, UsuarioSesion(), inicio_.Usuario, sesion.EmpresaActual.IdEmpresa));
  if (CargarVendedores) CargarVendedores();
  // Comes last because its receivers get inicio_ whole: company legend, series and folio were put
  // in by earlier steps, page and permissions just above.
  registros_.IniciarTrabajo(inicio_);
}

void PantallaConfiguracion::MostrarLeyendaEmpresa() {
  AplicarLeyendaEmpresa(LeerLeyendaEmpresa(tienda_.almacen().DatosLumeqsysVR(),
                                           tienda_.sesion().IdEmpresaActual, ObtenerMoneda));
}

void PantallaConfiguracion::AplicarLeyendaEmpresa(const std::optional<LeyendaEmpresa>& leyenda) {
  Sesion& sesion = tienda_.sesion();
  if (!leyenda) return;
  sesion.EmpresaExtraActual = leyenda->Extra;
  sesion.IdMonedaEmpresa = leyenda->IdMoneda;
  sesion.ModoCreditoEmpresa = leyenda->ModoCredito;
  inicio_.LeyendaEmpresa = leyenda->Nombre;
}

void PantallaConfiguracion::CargarMonedaBase() {
  // Needs IdMonedaEmpresa in the session, so it runs after the company's legend is applied in both
  // the load and the save. Without the hook set, nothing happens.
  if (CargarMonedaBaseVenta) CargarMonedaBaseVenta(tienda_.sesion().IdMonedaEmpresa);
}

// Refreshes the session's seller and register and notes series and folio for the start of work. It
// reports its own errors, so a failed read does not stop the save from going on to the currency
// and the next page; the session then keeps the register chosen on the screen.
void PantallaConfiguracion::ObtenerSerieFolioVenta() {
  Sesion& sesion = tienda_.sesion();
  try {
    const SerieFolioVenta venta =
        LeerSerieFolioVenta(tienda_.almacen().DatosLumeqsysVR(), UsuarioSesion(), sesion.IdEmpresaActual,
                            sesion.EmpresaActual.FacturacionGlobal);
    sesion.InfoVendedorActual = venta.InfoVendedor;
    sesion.CajaActual = venta.Caja;
    inicio_.Serie = venta.Serie;
    inicio_.Folio = venta.Folio;
  } catch (const std::exception& e) {
    MostrarYRegistrar(e, QStringLiteral(" Error Obtener Serie y Folio Venta : "));
  }
}

}  // namespace zarvo::ui

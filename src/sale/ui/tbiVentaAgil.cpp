#include "sale/ui/tbiVentaAgil.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>
#include <map>

#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/formats/Mascaras.h"
#include "core/ui/BotonRectangulo.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/UnidadEstilos.h"
#include "core/ui/Ventana.h"
#include "sale/ui/ModalPagoVentaAgil.h"
#include "sale/ui/RenglonesVentaAgil.h"

namespace zarvo::ui {

namespace {

const QString kSinPermiso = QStringLiteral("No cuenta con permiso para realizar esta operación");
const QString kFormatoIncorrecto = QStringLiteral("La cadena de entrada no tiene el formato correcto.");
const QString kCancelarVenta = QStringLiteral("Cancelar Venta");
const QString kEliminarProducto = QStringLiteral("Eliminar Producto");

// The key bar, in the help panel's order: letter, button name, caption.
struct TeclaAtajo {
  char letra;
  const char* nombre;
  const char* texto;
};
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

QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto = {}) {
  auto* etiqueta = new QLabel(texto, padre);
  if (nombre) etiqueta->setObjectName(QLatin1String(nombre));
  return etiqueta;
}

QFrame* Modal(Ventana& ventana, const char* nombre, const QString& encabezado, QLabel** etiqueta = nullptr) {
  auto* modal = new QFrame(ventana.CapaFlotante());
  modal->setObjectName(QLatin1String(nombre));
  modal->setFrameShape(QFrame::StyledPanel);
  modal->setAutoFillBackground(true);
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

// Aceptar and Cancelar at the modal's foot.
void Botones(QFrame* modal, const char* aceptar, const char* cancelar, QPushButton** btnAceptar,
             QPushButton** btnCancelar) {
  QFrame* recAceptar = nullptr;
  QFrame* recCancelar = nullptr;
  *btnAceptar = BotonEnRectangulo(nullptr, aceptar, QStringLiteral("Aceptar"), modal, &recAceptar);
  EstiloGradienteMoradoRedondeado(recAceptar);
  *btnCancelar = BotonEnRectangulo(nullptr, cancelar, QStringLiteral("Cancelar"), modal, &recCancelar);
  EstiloGradienteRosaRedondeado(recCancelar);
  auto* fila = new QHBoxLayout;
  fila->addStretch();
  fila->addWidget(recAceptar);
  fila->addWidget(recCancelar);
  static_cast<QVBoxLayout*>(modal->layout())->addLayout(fila);
}

}  // namespace

struct tbiVentaAgil::Estado {
  std::map<char, QPushButton*> teclas;
  QString accionConfirmacion;
  QString mascaraNumero = QStringLiteral("###0.00");
  QString mascaraMoneda = QStringLiteral("$#,##0.00");
};

tbiVentaAgil::tbiVentaAgil(Ventana& ventana) : ventana_(ventana), estado_(std::make_unique<Estado>()) {
  setObjectName(QStringLiteral("tbiVentaAgil"));
  setWindowTitle(QStringLiteral("Venta Ágil"));
  ConstruirControles();
  ConstruirModales();
  Registrar();
}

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
  edtTIpoCambioClienteAgil->setReadOnly(true);
  spdbtnEditarTipoCambioClienteAgil =
      BotonEnRectangulo("recModificarTipoCambioClienteAgil", "spdbtnEditarTipoCambioClienteAgil",
                        QStringLiteral("Editar"), layTipoCambioClienteAgil, &recModificarTipoCambioClienteAgil);
  tipoCambio->addWidget(lblMonedaTipoCambioClienteAgil);
  tipoCambio->addWidget(edtTIpoCambioClienteAgil);
  tipoCambio->addWidget(recModificarTipoCambioClienteAgil);
  layTipoCambioClienteAgil->hide();
  cliente->addWidget(lblClienteVentaAgil, 1);
  cliente->addWidget(layTipoCambioClienteAgil);
  columna->addLayout(cliente);

  // Product entry, unit picker and scale.
  auto* entrada = new QHBoxLayout;
  edtProductoVentaAgil = new QLineEdit(principal);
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
  unidad->addWidget(cbUnidadMedidaProductoAgil);
  layUnidadMedidaProductoAgil->hide();
  layBasculaAgil = new QWidget(principal);
  layBasculaAgil->setObjectName(QStringLiteral("layBasculaAgil"));
  auto* bascula = new QHBoxLayout(layBasculaAgil);
  bascula->setContentsMargins(0, 0, 0, 0);
  lblPesoBasculaAgil = Etiqueta(layBasculaAgil, "lblPesoBasculaAgil");
  bascula->addWidget(lblPesoBasculaAgil);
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
  filas->addWidget(lblVentaCancelada, 0, 0, Qt::AlignCenter);
  columna->addLayout(filas, 1);

  // Totals.
  layTotalesVentaAgil = new QWidget(principal);
  layTotalesVentaAgil->setObjectName(QStringLiteral("layTotalesVentaAgil"));
  auto* totales = new QGridLayout(layTotalesVentaAgil);
  totales->addWidget(Etiqueta(layTotalesVentaAgil, nullptr, QStringLiteral("Artículos:")), 0, 0);
  lblArticulosVentaAgil = Etiqueta(layTotalesVentaAgil, "lblArticulosVentaAgil", QStringLiteral("0"));
  totales->addWidget(lblArticulosVentaAgil, 0, 1);
  totales->addWidget(Etiqueta(layTotalesVentaAgil, nullptr, QStringLiteral("Cantidad Total:")), 1, 0);
  lblCantidadTotalVentaAgil = Etiqueta(layTotalesVentaAgil, "lblCantidadTotalVentaAgil", QStringLiteral("0.00"));
  totales->addWidget(lblCantidadTotalVentaAgil, 1, 1);
  totales->addWidget(Etiqueta(layTotalesVentaAgil, nullptr, QStringLiteral("Total")), 0, 2);
  lblTotalVentaAgil = Etiqueta(layTotalesVentaAgil, "lblTotalVentaAgil");
  lblTotalVentaAgil->setFont(grande);
  totales->addWidget(lblTotalVentaAgil, 0, 3, 2, 1);
  layCambioVentaAgil = new QWidget(layTotalesVentaAgil);
  layCambioVentaAgil->setObjectName(QStringLiteral("layCambioVentaAgil"));
  auto* cambio = new QHBoxLayout(layCambioVentaAgil);
  cambio->addWidget(Etiqueta(layCambioVentaAgil, nullptr, QStringLiteral("Cambio")));
  lblCambioVentaAgil = Etiqueta(layCambioVentaAgil, "lblCambioVentaAgil");
  cambio->addWidget(lblCambioVentaAgil);
  layCambioVentaAgil->hide();
  totales->addWidget(layCambioVentaAgil, 2, 2, 1, 2);
  lblMensajeVentaAgil = Etiqueta(layTotalesVentaAgil, "lblMensajeVentaAgil");
  lblMensajeVentaAgil->setWordWrap(true);
  EstiloTextoRojo(lblMensajeVentaAgil);
  totales->addWidget(lblMensajeVentaAgil, 2, 0, 1, 2);
  columna->addWidget(layTotalesVentaAgil);

  // Round buttons: help, leave manager mode, hold, pay.
  auto* circulares = new QHBoxLayout;
  QFrame* recAyuda = nullptr;
  lblAyudaVentaAgil = BotonEnRectangulo(nullptr, "lblAyudaVentaAgil", QStringLiteral("?"), principal, &recAyuda);
  QPushButton* cerrarGerente = BotonEnRectangulo("recModoGerenteVentaAgil", "btnCerrarModoGerenteVentaAgil",
                                                 QStringLiteral("Gerente"), principal, &recModoGerenteVentaAgil);
  recModoGerenteVentaAgil->hide();
  QPushButton* espera = BotonEnRectangulo("recPonerVentaEnEspera", "lblPonerVentaEnEspera",
                                          QStringLiteral("Espera"), principal, &recPonerVentaEnEspera);
  lblPagarVentaAgil =
      BotonEnRectangulo("recPagarVentaAgil", "lblPagarVentaAgil", QStringLiteral("$"), principal, &recPagarVentaAgil);
  recPonerVentaEnEspera->hide();
  recPagarVentaAgil->hide();
  for (QWidget* w : {static_cast<QWidget*>(recAyuda), static_cast<QWidget*>(recModoGerenteVentaAgil),
                     static_cast<QWidget*>(recPonerVentaEnEspera), static_cast<QWidget*>(recPagarVentaAgil)})
    circulares->addWidget(w);
  circulares->addStretch();
  columna->addLayout(circulares);
  connect(lblAyudaVentaAgil, &QPushButton::clicked, this, [this] { recFondoAyudaVentaAgil->show(); });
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
    auto* boton = new QPushButton(QStringLiteral("Alt+%1 %2").arg(QLatin1Char(t.letra), QString::fromUtf8(t.texto)),
                                  layTeclasRapidasVentaAgil);
    boton->setObjectName(QLatin1String(t.nombre));
    boton->setShortcut(QKeySequence(Qt::ALT | static_cast<Qt::Key>(t.letra)));
    boton->setFocusPolicy(Qt::NoFocus);
    barra->addWidget(boton, i / 7, i % 7);
    estado_->teclas[t.letra] = boton;
    ++i;
  }
  columna->addWidget(layTeclasRapidasVentaAgil);

  raiz->addWidget(principal, 1);
  ModalPagoVentaAgil_ = new ModalPagoVentaAgil(this);
  ModalPagoVentaAgil_->hide();
  raiz->addWidget(ModalPagoVentaAgil_);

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
        QStringLiteral("%1    Alt + %2").arg(QString::fromUtf8(t.texto), QLatin1Char(t.letra)), listaAyuda);
    const char letra = t.letra;
    connect(boton, &QPushButton::clicked, this, [this, letra] { BotonTecla(letra)->click(); });
    filasAyuda->addWidget(boton);
  }
  scrollAyuda->setWidget(listaAyuda);
  ayuda->addWidget(scrollAyuda, 1);
  spdbtnCerrarAyudaVentaAgil = BotonEnRectangulo("recCerrarAyudaVentaAgil", "spdbtnCerrarAyudaVentaAgil",
                                                 QStringLiteral("Cerrar"), recFondoAyudaVentaAgil,
                                                 &recCerrarAyudaVentaAgil);
  EstiloRectanguloGrisRedondeado(recCerrarAyudaVentaAgil);
  ayuda->addWidget(recCerrarAyudaVentaAgil);
  recFondoAyudaVentaAgil->setFixedWidth(320);
  recFondoAyudaVentaAgil->hide();
  raiz->addWidget(recFondoAyudaVentaAgil);
  connect(spdbtnCerrarAyudaVentaAgil, &QPushButton::clicked, this, &tbiVentaAgil::spdbtnCerrarAyudaVentaAgilClick);
  connect(spdbtnCapturaproductoVentaAgil, &QPushButton::clicked, this, [this] {
    recFondoAyudaVentaAgil->hide();
    edtProductoVentaAgil->setFocus();
  });
}

void tbiVentaAgil::ConstruirModales() {
  recFondoConfirmacion = Modal(ventana_, "recFondoConfirmacion", QStringLiteral("Confirmación"));
  lblConfirmacionModalConfirmacion = Etiqueta(recFondoConfirmacion, "lblConfirmacionModalConfirmacion");
  lblConfirmacionModalConfirmacion->setWordWrap(true);
  recFondoConfirmacion->layout()->addWidget(lblConfirmacionModalConfirmacion);
  Botones(recFondoConfirmacion, "spdbtnAceptarConfirmacion", "spdbtnCancelarConfirmacion",
          &spdbtnAceptarConfirmacion, &spdbtnCancelarConfirmacion);
  recFondoConfirmacion->setFixedSize(420, 180);

  recFondoDescuentoVentaAgil =
      Modal(ventana_, "recFondoDescuentoVentaAgil", QString(), &lblEncabezadoDescuentoVentaAgil);
  lblEncabezadoDescuentoVentaAgil->setObjectName(QStringLiteral("lblEncabezadoDescuentoVentaAgil"));
  edtDescuentoVentaAgil = new QLineEdit(recFondoDescuentoVentaAgil);
  edtDescuentoVentaAgil->setObjectName(QStringLiteral("edtDescuentoVentaAgil"));
  lblMensajeDescuentoVentaAgil = Etiqueta(recFondoDescuentoVentaAgil, "lblMensajeDescuentoVentaAgil");
  EstiloTextoRojo(lblMensajeDescuentoVentaAgil);
  recFondoDescuentoVentaAgil->layout()->addWidget(edtDescuentoVentaAgil);
  recFondoDescuentoVentaAgil->layout()->addWidget(lblMensajeDescuentoVentaAgil);
  Botones(recFondoDescuentoVentaAgil, "spdbtnAceptarDescuentoVentaAgil", "spdbtnCancelarDescuentoVentaAgil",
          &spdbtnAceptarDescuentoVentaAgil, &spdbtnCancelarDescuentoVentaAgil);
  recFondoDescuentoVentaAgil->setFixedSize(380, 200);

  RecFondoReferenciaVentaAgil = Modal(ventana_, "RecFondoReferenciaVentaAgil", QStringLiteral("Referencia Venta"));
  edtReferenciaVentaAgil = new QLineEdit(RecFondoReferenciaVentaAgil);
  edtReferenciaVentaAgil->setObjectName(QStringLiteral("edtReferenciaVentaAgil"));
  RecFondoReferenciaVentaAgil->layout()->addWidget(edtReferenciaVentaAgil);
  Botones(RecFondoReferenciaVentaAgil, "spdbtnAceptarReferenciaVentaAgil", "spdbtnCancelarReferenciaVentaAgil",
          &spdbtnAceptarReferenciaVentaAgil, &spdbtnCancelarReferenciaVentaAgil);
  RecFondoReferenciaVentaAgil->setFixedSize(380, 170);

  connect(spdbtnAceptarConfirmacion, &QPushButton::clicked, this, &tbiVentaAgil::spdbtnAceptarConfirmacionClick);
  connect(spdbtnCancelarConfirmacion, &QPushButton::clicked, this, &tbiVentaAgil::spdbtnCancelarConfirmacionClick);
  connect(spdbtnAceptarDescuentoVentaAgil, &QPushButton::clicked, this,
          &tbiVentaAgil::spdbtnAceptarDescuentoVentaAgilClick);
  connect(spdbtnCancelarDescuentoVentaAgil, &QPushButton::clicked, this,
          &tbiVentaAgil::spdbtnCancelarDescuentoVentaAgilClick);
  connect(edtDescuentoVentaAgil, &QLineEdit::returnPressed, this,
          &tbiVentaAgil::spdbtnAceptarDescuentoVentaAgilClick);
  connect(spdbtnAceptarReferenciaVentaAgil, &QPushButton::clicked, this,
          &tbiVentaAgil::spdbtnAceptarReferenciaVentaAgilClick);
  connect(spdbtnCancelarReferenciaVentaAgil, &QPushButton::clicked, this,
          [this] { RegresarACaptura(RecFondoReferenciaVentaAgil); });
  connect(edtReferenciaVentaAgil, &QLineEdit::returnPressed, this,
          &tbiVentaAgil::spdbtnAceptarReferenciaVentaAgilClick);
}

QPushButton* tbiVentaAgil::BotonTecla(char letra) const {
  const auto it = estado_->teclas.find(letra);
  return it == estado_->teclas.end() ? nullptr : it->second;
}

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
  };
  for (const auto& [letra, accion] : acciones)
    connect(BotonTecla(letra), &QPushButton::clicked, this, accion);
  connect(BotonTecla('M'), &QPushButton::clicked, this, [this] {
    if (!AbrirManejoEfectivo) return;
    OcultarAyuda();
    AbrirManejoEfectivo();
  });
  connect(edtProductoVentaAgil, &QLineEdit::returnPressed, this, &tbiVentaAgil::edtProductoVentaAgilEnter);

  // Up and Down move the selected row; Enter pays with the module open.
  ventana_.RegistrarTeclaArriba(
      Qt::Key_Up, [this] { return ModalPagoVentaAgil_->isHidden() && renglones_->MoverSeleccion(-1); },
      Pagina::VentaAgil);
  ventana_.RegistrarTeclaArriba(
      Qt::Key_Down, [this] { return ModalPagoVentaAgil_->isHidden() && renglones_->MoverSeleccion(1); },
      Pagina::VentaAgil);
  for (int tecla : {Qt::Key_Return, Qt::Key_Enter})
    ventana_.RegistrarTeclaAbajo(
        tecla,
        [this] {
          if (ModalPagoVentaAgil_->isHidden() || !ModalPagoVentaAgil_->ValidarMonedasModuloPago()) return false;
          PagarVentaAgilDesdeModulo();
          return true;
        },
        Pagina::VentaAgil);
}

void tbiVentaAgil::MostrarMensaje(const QString& texto) { lblMensajeVentaAgil->setText(texto); }

void tbiVentaAgil::OcultarAyuda() { recFondoAyudaVentaAgil->hide(); }

void tbiVentaAgil::AbrirModal(QWidget* modal, QWidget* foco) {
  OcultarAyuda();
  ventana_.HabilitarPaginas(false);
  layTeclasRapidasVentaAgil->hide();
  ventana_.MostrarModal(modal);
  if (foco) foco->setFocus();
}

void tbiVentaAgil::RegresarACaptura(QWidget* modal) {
  ventana_.HabilitarPaginas(true);
  if (modal) ventana_.OcultarModal(modal);
  layTeclasRapidasVentaAgil->show();
  edtProductoVentaAgil->setFocus();
}

void tbiVentaAgil::spdbtnAtajosVentaAgilClick() {
  if (!recFondoAyudaVentaAgil->isVisible()) lblAyudaVentaAgil->click();
}

void tbiVentaAgil::spdbtnCerrarAyudaVentaAgilClick() {
  EstiloRectanguloGrisRedondeado(recCerrarAyudaVentaAgil);
  recFondoAyudaVentaAgil->hide();
  edtProductoVentaAgil->setFocus();
}

void tbiVentaAgil::spdbtnCancelarConfirmacionClick() {
  if (ventana_.PaginaActual() == Pagina::VentaAgil) RegresarACaptura(recFondoConfirmacion);
}

void tbiVentaAgil::spdbtnCancelarDescuentoVentaAgilClick() { RegresarACaptura(recFondoDescuentoVentaAgil); }

void tbiVentaAgil::AbrirModalValor(const QString& encabezado, const QString& valor) {
  lblEncabezadoDescuentoVentaAgil->setText(encabezado);
  edtDescuentoVentaAgil->setText(valor);
  lblMensajeDescuentoVentaAgil->clear();
  AbrirModal(recFondoDescuentoVentaAgil, edtDescuentoVentaAgil);
}

}  // namespace zarvo::ui

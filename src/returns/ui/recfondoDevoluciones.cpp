/*
 * Builds a dialog panel that looks up rows within a date range, plus two concrete forms of it that
 * differ in object names, title, height and columns. The base constructor creates the controls and
 * passes button clicks on as signals; the queries and the use of the answer belong to the page
 * that listens. The page calls Preparar before showing the panel, reads Desde and Hasta on
 * Consultar, fills the grid through AgregarFila and EnfocarResultados, and on Aceptar reads the
 * choice through Elegida and Celda.
 */
#include "returns/ui/recfondoDevoluciones.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ui/CadenaFoco.h"

namespace zarvo::ui {

// nombres is read here and not kept: its visibles list refers to an array that lives no longer
// than the caller's temporary, so a stored copy would dangle.
PanelPeriodoDevolucion::PanelPeriodoDevolucion(const Nombres& nombres, QWidget* parent)
    : PanelDevolucion(nombres.panel, nombres.titulo, nombres.ancho, nombres.alto, parent) {
  QWidget* cuerpo = Contenido()->parentWidget();
  fechaInicial_ = FechaDevolucion(nombres.fechaInicial, cuerpo);
  fechaFinal_ = FechaDevolucion(nombres.fechaFinal, cuerpo);
  consultar_ = BotonDevolucion(nombres.consultar, QStringLiteral("Consultar"), cuerpo);
  rejilla_ = RejillaDevolucion(nombres.rejilla, nombres.visibles, nombres.ocultas, cuerpo);
  aceptar_ = BotonDevolucion(nombres.aceptar, QStringLiteral("Aceptar"), cuerpo);
  cancelar_ = BotonDevolucion(nombres.cancelar, QStringLiteral("Cancelar"), cuerpo);

  auto* fechas = new QHBoxLayout;
  fechas->addWidget(new QLabel(QStringLiteral("Fecha Inicial"), cuerpo));
  fechas->addWidget(fechaInicial_);
  fechas->addWidget(new QLabel(QStringLiteral("Fecha Final"), cuerpo));
  fechas->addWidget(fechaFinal_);
  fechas->addWidget(consultar_);
  fechas->addStretch();
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(aceptar_);
  botones->addWidget(cancelar_);
  Contenido()->addLayout(fechas);
  Contenido()->addWidget(rejilla_, 1);
  Contenido()->addLayout(botones);

  connect(consultar_, &QPushButton::clicked, this, &PanelPeriodoDevolucion::Consultar);
  connect(aceptar_, &QPushButton::clicked, this, &PanelPeriodoDevolucion::Aceptar);
  connect(cancelar_, &QPushButton::clicked, this, &PanelPeriodoDevolucion::Cancelar);

  QPushButton* consultar = consultar_;
  // click() follows the same path as the mouse, including doing nothing while the button is
  // disabled. The lambda holds the button pointer by value, so it can be copied into both date
  // controls.
  const auto listar = [consultar] { consultar->click(); };
  Teclado(cancelar_)
      .Control(fechaInicial_, listar)
      .Control(fechaFinal_, listar)
      .Boton(consultar_)
      .Control(rejilla_, TomarFilaActual(rejilla_, aceptar_))
      .Boton(aceptar_)
      .Boton(cancelar_);
}

void PanelPeriodoDevolucion::Preparar(QDate hoy) {
  Vaciar();
  fechaInicial_->setDate(hoy);
  fechaFinal_->setDate(hoy);
}

void PanelPeriodoDevolucion::Vaciar() { rejilla_->setRowCount(0); }

QDate PanelPeriodoDevolucion::Desde() const { return fechaInicial_->date(); }

QDate PanelPeriodoDevolucion::Hasta() const { return fechaFinal_->date(); }

// The ui:: prefix is needed: inside the class the plain name finds this one-argument member, which
// hides the free function that takes the grid.
void PanelPeriodoDevolucion::AgregarFila(const QStringList& celdas) { ui::AgregarFila(rejilla_, celdas); }

void PanelPeriodoDevolucion::EnfocarResultados() { EnfocarPrimera(rejilla_); }

int PanelPeriodoDevolucion::Elegida() const { return FilaElegida(rejilla_); }

// The cell must have been filled by AgregarFila, since item() gives null where no item was set; a
// row from Elegida is usable only after ruling out -1.
QString PanelPeriodoDevolucion::Celda(int fila, int columna) const {
  return rejilla_->item(fila, columna)->text();
}

// Columnas is 12 and IdDevolucion 5, so 7 hidden columns follow the 5 visible ones. A new visible
// column has to go before IdDevolucion in the enum as well as into this list.
recfondoDevoluciones::recfondoDevoluciones(QWidget* parent)
    : PanelPeriodoDevolucion({"recfondoDevoluciones",
                              {},
                              900,
                              420,
                              "deFIConcultaDevoluciones",
                              "deFFConcultaDevoluciones",
                              "spdbtnConsultaDevoluciones",
                              "strgrdDevolucionesObtenidas",
                              {{"Fecha/Hora", 150},
                               {"Importe", 150},
                               {"Serie/Folio", 150},
                               {"Cantidad", 150},
                               {"Razón Social Cliente", 200}},
                              Columnas - IdDevolucion,
                              "spdbtnFondoAceptarDevolucion",
                              "spdbtnFondoCancelarDevolucion"},
                             parent) {}

// Columnas is set to 14 and IdCorte is 6, which gives 8 hidden columns after the 6 visible ones.
// The enum names hidden columns 6 to 8; 9 to 13 have no name.
recfondoReimpresionCorteCajaDev::recfondoReimpresionCorteCajaDev(QWidget* parent)
    : PanelPeriodoDevolucion({"recfondoReimpresionCorteCajaDev",
                              QStringLiteral("Registros de Cortes"),
                              900,
                              440,
                              "fInicialCorteCajaDev",
                              "ffinalCorteCajaDev",
                              "spdbtnConsultarCortesCajaDevoluciones",
                              "strgrdHistorialCortesCajaDev",
                              {{"Fecha Corte", 140},
                               {"Realiza Corte", 140},
                               {"Almacén", 120},
                               {"Caja", 120},
                               {"Importe Total", 120},
                               {"Importe Cancelado", 130}},
                              Columnas - IdCorte,
                              "spdbtnAceptarCorteCajaDevoluciones",
                              "spdbtnCancelarCorteCajaDevoluciones"},
                             parent) {}

}  // namespace zarvo::ui

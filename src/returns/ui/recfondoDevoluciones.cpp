#include "returns/ui/recfondoDevoluciones.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarvo::ui {
namespace {

QHBoxLayout* FilaFechas(QDateEdit* inicial, QDateEdit* final, QPushButton* consultar, QWidget* padre) {
  auto* fila = new QHBoxLayout;
  fila->addWidget(new QLabel(QStringLiteral("Fecha Inicial"), padre));
  fila->addWidget(inicial);
  fila->addWidget(new QLabel(QStringLiteral("Fecha Final"), padre));
  fila->addWidget(final);
  fila->addWidget(consultar);
  fila->addStretch();
  return fila;
}

QHBoxLayout* FilaBotones(QPushButton* aceptar, QPushButton* cancelar) {
  auto* fila = new QHBoxLayout;
  fila->addStretch();
  fila->addWidget(aceptar);
  fila->addWidget(cancelar);
  return fila;
}

}  // namespace

recfondoDevoluciones::recfondoDevoluciones(QWidget* parent)
    : PanelDevolucion("recfondoDevoluciones", {}, 900, 420, parent) {
  QWidget* cuerpo = Contenido()->parentWidget();
  deFIConcultaDevoluciones = FechaDevolucion("deFIConcultaDevoluciones", cuerpo);
  deFFConcultaDevoluciones = FechaDevolucion("deFFConcultaDevoluciones", cuerpo);
  spdbtnConsultaDevoluciones =
      BotonDevolucion("spdbtnConsultaDevoluciones", QStringLiteral("Consultar"), cuerpo);
  strgrdDevolucionesObtenidas = RejillaDevolucion("strgrdDevolucionesObtenidas",
                                                  {{"Fecha/Hora", 150},
                                                   {"Importe", 150},
                                                   {"Serie/Folio", 150},
                                                   {"Cantidad", 150},
                                                   {"Razón Social Cliente", 200}},
                                                  Columnas - IdDevolucion, cuerpo);
  spdbtnFondoAceptarDevolucion =
      BotonDevolucion("spdbtnFondoAceptarDevolucion", QStringLiteral("Aceptar"), cuerpo);
  spdbtnFondoCancelarDevolucion =
      BotonDevolucion("spdbtnFondoCancelarDevolucion", QStringLiteral("Cancelar"), cuerpo);
  Contenido()->addLayout(
      FilaFechas(deFIConcultaDevoluciones, deFFConcultaDevoluciones, spdbtnConsultaDevoluciones, cuerpo));
  Contenido()->addWidget(strgrdDevolucionesObtenidas, 1);
  Contenido()->addLayout(FilaBotones(spdbtnFondoAceptarDevolucion, spdbtnFondoCancelarDevolucion));
}

recfondoReimpresionCorteCajaDev::recfondoReimpresionCorteCajaDev(QWidget* parent)
    : PanelDevolucion("recfondoReimpresionCorteCajaDev", QStringLiteral("Registros de Cortes"), 900, 440,
                      parent) {
  QWidget* cuerpo = Contenido()->parentWidget();
  fInicialCorteCajaDev = FechaDevolucion("fInicialCorteCajaDev", cuerpo);
  ffinalCorteCajaDev = FechaDevolucion("ffinalCorteCajaDev", cuerpo);
  spdbtnConsultarCortesCajaDevoluciones =
      BotonDevolucion("spdbtnConsultarCortesCajaDevoluciones", QStringLiteral("Consultar"), cuerpo);
  strgrdHistorialCortesCajaDev = RejillaDevolucion("strgrdHistorialCortesCajaDev",
                                                   {{"Fecha Corte", 140},
                                                    {"Realiza Corte", 140},
                                                    {"Almacén", 120},
                                                    {"Caja", 120},
                                                    {"Importe Total", 120},
                                                    {"Importe Cancelado", 130}},
                                                   Columnas - IdCorte, cuerpo);
  spdbtnAceptarCorteCajaDevoluciones =
      BotonDevolucion("spdbtnAceptarCorteCajaDevoluciones", QStringLiteral("Aceptar"), cuerpo);
  spdbtnCancelarCorteCajaDevoluciones =
      BotonDevolucion("spdbtnCancelarCorteCajaDevoluciones", QStringLiteral("Cancelar"), cuerpo);
  Contenido()->addLayout(
      FilaFechas(fInicialCorteCajaDev, ffinalCorteCajaDev, spdbtnConsultarCortesCajaDevoluciones, cuerpo));
  Contenido()->addWidget(strgrdHistorialCortesCajaDev, 1);
  Contenido()->addLayout(
      FilaBotones(spdbtnAceptarCorteCajaDevoluciones, spdbtnCancelarCorteCajaDevoluciones));
}

}  // namespace zarvo::ui

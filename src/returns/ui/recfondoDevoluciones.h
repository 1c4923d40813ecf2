#pragma once

#include "returns/ui/PanelesDevolucion.h"

namespace zarvo::ui {

// The lookup of stored returns on the returns screen: finished returns of
// the returns register's warehouse in a date range; "Aceptar" loads the
// chosen one read-only. The page holds its handlers.
class recfondoDevoluciones : public PanelDevolucion {
  Q_OBJECT
 public:
  enum Columna {
    FechaHora,
    Importe,
    SerieFolio,
    Cantidad,
    RazonSocialCliente,
    IdDevolucion,
    DescripcionRazon,
    Referencia,
    Observaciones,
    Folio,
    Serie,
    IdCliente,
    Columnas
  };

  explicit recfondoDevoluciones(QWidget* parent);

  QDateEdit* deFIConcultaDevoluciones = nullptr;
  QDateEdit* deFFConcultaDevoluciones = nullptr;
  QPushButton* spdbtnConsultaDevoluciones = nullptr;
  QTableWidget* strgrdDevolucionesObtenidas = nullptr;
  QPushButton* spdbtnFondoAceptarDevolucion = nullptr;
  QPushButton* spdbtnFondoCancelarDevolucion = nullptr;
};

// The recorded returns cuts of a period, and the reprint of the chosen one.
class recfondoReimpresionCorteCajaDev : public PanelDevolucion {
  Q_OBJECT
 public:
  enum Columna {
    FechaCorte,
    RealizaCorte,
    Almacen,
    Caja,
    ImporteTotal,
    ImporteCancelado,
    IdCorte,
    CantidadDevoluciones,
    CantidadCanceladas,
    Columnas = 14
  };

  explicit recfondoReimpresionCorteCajaDev(QWidget* parent);

  QDateEdit* fInicialCorteCajaDev = nullptr;
  QDateEdit* ffinalCorteCajaDev = nullptr;
  QPushButton* spdbtnConsultarCortesCajaDevoluciones = nullptr;
  QTableWidget* strgrdHistorialCortesCajaDev = nullptr;
  QPushButton* spdbtnAceptarCorteCajaDevoluciones = nullptr;
  QPushButton* spdbtnCancelarCorteCajaDevoluciones = nullptr;
};

}  // namespace zarvo::ui

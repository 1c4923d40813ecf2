#pragma once

#include <QDate>

#include "returns/ui/PanelesDevolucion.h"

namespace zarvo::ui {

// A lookup of the returns screen over a period: both dates, "Consultar",
// the rows found and the one chosen with "Aceptar". The page holds its
// handlers.
class PanelPeriodoDevolucion : public PanelDevolucion {
  Q_OBJECT
 public:
  // The object names of its controls, and its grid's columns.
  struct Nombres {
    const char* panel;
    QString titulo;
    int ancho, alto;
    const char* fechaInicial;
    const char* fechaFinal;
    const char* consultar;
    const char* rejilla;
    std::initializer_list<ColumnaRejilla> visibles;
    int ocultas;
    const char* aceptar;
    const char* cancelar;
  };
  PanelPeriodoDevolucion(const Nombres& nombres, QWidget* parent);

  // Before it is shown: no rows, both dates on hoy.
  void Preparar(QDate hoy);
  void Vaciar();
  QDate Desde() const;
  QDate Hasta() const;
  void AgregarFila(const QStringList& celdas);
  // Once the rows are in: the first chosen, for Enter to take.
  void EnfocarResultados();
  // The selected row, -1 when none; and a cell of a row.
  int Elegida() const;
  QString Celda(int fila, int columna) const;

 signals:
  void Consultar();
  void Aceptar();
  void Cancelar();

 private:
  QDateEdit* fechaInicial_ = nullptr;
  QDateEdit* fechaFinal_ = nullptr;
  QPushButton* consultar_ = nullptr;
  QTableWidget* rejilla_ = nullptr;
  QPushButton* aceptar_ = nullptr;
  QPushButton* cancelar_ = nullptr;
};

// The lookup of stored returns on the returns screen: finished returns of
// the returns register's warehouse in a date range; "Aceptar" loads the
// chosen one read-only.
class recfondoDevoluciones : public PanelPeriodoDevolucion {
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
};

// The recorded returns cuts of a period, and the reprint of the chosen one.
class recfondoReimpresionCorteCajaDev : public PanelPeriodoDevolucion {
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
};

}  // namespace zarvo::ui

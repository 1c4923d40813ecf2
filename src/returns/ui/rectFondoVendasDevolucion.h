#pragma once

#include "returns/ui/PanelesDevolucion.h"

class QDateEdit;
class QTableWidget;

namespace zarvo::ui {

// The sales search of the returns screen: customer filters, a date range,
// the paid and sent sales found, and the sale chosen with "Aceptar". The
// page holds its handlers.
class rectFondoVendasDevolucion : public PanelDevolucion {
  Q_OBJECT
 public:
  // Grid columns; the last, hidden, holds the sale's local id.
  enum Columna { Folio, Fecha, Cantidad, Importe, SerieFolio, Estatus, IdVenta, Columnas };

  explicit rectFondoVendasDevolucion(QWidget* parent);

  // Both customer filters and their clear buttons locked or free.
  void BloquearCliente(bool bloquear);
  void VaciarRejilla();

  QLineEdit* edtNoClienteFiltroBusqueda = nullptr;
  QPushButton* ClearEditButton21 = nullptr;
  QLineEdit* edtRazonSocialClienteFiltroBusqueda = nullptr;
  QPushButton* ClearEditButton20 = nullptr;
  QDateEdit* deFechaInicialVentas = nullptr;
  QDateEdit* deFechaFinalVentas = nullptr;
  QPushButton* btnConsultarVentasFiltros = nullptr;
  QTableWidget* strgrdFiltrosVentasBusqueda = nullptr;
  QPushButton* btnAceptarRegistroVenta = nullptr;
  QPushButton* btnCancelarBusquedaVentas = nullptr;
};

}  // namespace zarvo::ui

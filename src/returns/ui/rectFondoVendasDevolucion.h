#pragma once

#include <QDate>
#include <optional>

#include "returns/BusquedaVentaDevolucion.h"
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
  // Free again, without the customer's name (a new return).
  void SoltarCliente();
  // The return's customer in the filters.
  void MostrarCliente(const ClienteFiltro& cliente);
  void VaciarNumeroCliente();
  // Before it is shown: no rows, both dates on hoy.
  void Preparar(QDate hoy);
  void VaciarRejilla();
  // The filters as typed, for the return's customer idCliente.
  FiltrosVentasDevolucion Filtros(const QString& idCliente) const;
  void MostrarVentas(const QList<FilaVentaDevolucion>& filas);
  // The chosen row as listed; none without a selection.
  std::optional<FilaVentaDevolucion> Elegida() const;

 signals:
  void Consultar();
  void Aceptar();
  void Cancelar();

 private:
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

#pragma once

#include <QString>
#include <QWidget>
#include <vector>

#include "core/records/EPedidoDetalle.h"

class QFrame;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace zarvo::ui {

// What a quick-sale row shows of its line and product.
struct RenglonAgil {
  TPedidoDetalle Linea;
  QString NumeroProducto;
  QString Descripcion;
};

// The quick sale's rows: one large row per line in `scrollVentaAgil`, a red
// cancellation row right after a cancelled line, one row selected. Rows are
// named after their line id, so actions find the line by the row alone.
class RenglonesVentaAgil : public QWidget {
  Q_OBJECT
 public:
  explicit RenglonesVentaAgil(QWidget* padre = nullptr);

  // The texts amounts are written with (the company's masks).
  void EstablecerMascaras(const QString& numero, const QString& moneda);

  // Frees every row.
  void EliminarRenglonesVentaAgil();
  // Appends the row of a line (and its cancellation row) and selects the
  // last one built.
  void CrearRenglonVentaAgil(const RenglonAgil& renglon);
  // Rewrites the texts of every normal row from the lines given.
  void RefrescarRenglonesVentaAgil(const APedidoDetalle& lineas);
  void MarcarRenglonVentaAgil(int indice);
  void DesmarcarRenglonesVentaAgil();
  // Moves the selection by paso rows; false at either end.
  bool MoverSeleccion(int paso);

  int RenglonSeleccionadoVentaAgil() const { return seleccionado_; }
  int Cantidad() const { return static_cast<int>(filas_.size()); }
  // The line id of the selected row (normal or cancellation); 0 for none.
  int IdDetalleSeleccionado() const;
  // The row's rectangle, its object name "recContainer[Baja]" + line id.
  QFrame* Rectangulo(int indice) const;
  QString TextoCantidad(int indice) const;
  QString TextoTotal(int indice) const;
  QString TextoDescuento(int indice) const;
  bool EsBaja(int indice) const;

 private:
  struct Fila {
    QFrame* rectangulo = nullptr;
    QLabel* numero = nullptr;
    QLabel* nombre = nullptr;
    QLabel* cantidad = nullptr;
    QLabel* descuento = nullptr;
    QLabel* total = nullptr;
    QLabel* observaciones = nullptr;
    int idDetalle = 0;
    bool baja = false;
  };

  void Crear(const RenglonAgil& renglon, bool baja);
  void Escribir(Fila& fila, const TPedidoDetalle& linea) const;
  void Colorear(const Fila& fila, bool marcado) const;

  QScrollArea* scroll_ = nullptr;
  QWidget* contenido_ = nullptr;
  QVBoxLayout* lista_ = nullptr;
  std::vector<Fila> filas_;
  int seleccionado_ = -1;
  QString mascaraNumero_ = QStringLiteral("#,##0.00");
  QString mascaraMoneda_ = QStringLiteral("$#,##0.00");
};

}  // namespace zarvo::ui

#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <vector>

#include "sale/agil/VentaAgil.h"

class QFrame;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace zarvo::ui {

// The quick sale's rows in `scrollVentaAgil`: one large row per line, a red
// cancellation row right after a cancelled line, one row selected. A row's
// rectangle is named "recContainer" (+ "Baja") + its line id.
class RenglonesVentaAgil : public QWidget {
  Q_OBJECT
 public:
  explicit RenglonesVentaAgil(QWidget* padre = nullptr);

  // Shows the rows given with the selected one highlighted: rows already
  // built for the same lines are rewritten, the others built anew.
  void Mostrar(const QList<RenglonAgil>& renglones, int seleccionado);
  // Frees every row.
  void EliminarRenglonesVentaAgil();
  void MarcarRenglonVentaAgil(int indice);
  void DesmarcarRenglonesVentaAgil();

  int RenglonSeleccionadoVentaAgil() const { return seleccionado_; }
  int Cantidad() const { return static_cast<int>(filas_.size()); }
  // The object name of the row's rectangle.
  QString NombreRectangulo(int indice) const;
  QString TextoCantidad(int indice) const;
  QString TextoTotal(int indice) const;
  QString TextoDescuento(int indice) const;
  bool EsBaja(int indice) const;
  // Whether the row shows the cancelled look: red texts, or white ones on
  // the dark pink while it is selected.
  bool EnRojo(int indice) const;

 private:
  struct Fila {
    QWidget* contenedor = nullptr;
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

  void Crear(const RenglonAgil& renglon);
  static void Escribir(Fila& fila, const RenglonAgil& renglon);
  static void Colorear(const Fila& fila, bool marcado);

  QScrollArea* scroll_ = nullptr;
  QWidget* contenido_ = nullptr;
  QVBoxLayout* lista_ = nullptr;
  std::vector<Fila> filas_;
  int seleccionado_ = -1;
};

}  // namespace zarvo::ui

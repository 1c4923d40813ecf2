#pragma once

#include <QFrame>
#include <functional>

#include "core/ui/Servicios.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace zarvo {
class Venta;
struct PromocionesLinea;
}  // namespace zarvo

namespace zarvo::ui {

// "Promociones activas del producto": the promotions in force for the
// selected line of the sale, those the line's evaluation applied in green.
// Listing them changes nothing in the sale.
class RecMostrarPromociones : public QFrame {
  Q_OBJECT

 public:
  // Registered with the shell as a floating modal; hidden until asked.
  explicit RecMostrarPromociones(Servicios<SesionTienda, Modales> ventana);

  // The promotions of the line at fila (-1: none selected); a message
  // instead when there is nothing to list. True when the modal opened;
  // then alCerrar runs once when it closes.
  bool Consultar(Venta& venta, int fila, std::function<void()> alCerrar);
  // A list read elsewhere (the quick sale's), or its message.
  bool Mostrar(const PromocionesLinea& lista);

  void spdbtnAceptarPromocionActivaClick();

 protected:
  void hideEvent(QHideEvent* evento) override;

 private:
  void Cerrar();

  SesionTienda& tienda_;
  Modales& modales_;
  bool abierto_ = false;
  std::function<void()> alCerrar_;
  QLabel* lblTituloPromociones;
  QTableWidget* strgrdPromocionesActivas;
  QPushButton* spdbtnAceptarPromocionActiva;
};

}  // namespace zarvo::ui

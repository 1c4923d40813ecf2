#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "core/records/EProducto.h"
#include "core/ui/Servicios.h"
#include "sale/ui/PuertosPaginaVenta.h"

class QGridLayout;
class QPushButton;

namespace zarvo {
struct ProductoManual;
}

namespace zarvo::ui {

class trectBusquedaArticulo;

// The sale page's product search: the magnifier of the manual tab, the
// search modal, and the pick list of the products that share a code on
// both entry roads. What it needs of the page's private state comes in as
// callbacks.
class BusquedaProductoVenta : public QObject {
  Q_OBJECT

 public:
  struct Pagina {
    // The manual tab's chosen product (IdProducto 0: none).
    std::function<int()> IdProductoManual;
    // Shows a product on the manual tab (number, units, price) and keeps it as chosen.
    std::function<void(const ProductoManual&)> MostrarProductoManual;
    // Runs the scanner road again on the text, now with ElegidoPara(text).
    std::function<void(const QString&)> ContinuarEscaner;
    std::function<void()> EnfocarEntrada;
  };

  BusquedaProductoVenta(Servicios<SesionTienda, Modales> ventana, PuertosPaginaVenta puertos, Pagina acciones,
                        QWidget* padreBoton);
  ~BusquedaProductoVenta() override;

  // The magnifier ("spdbtnBuscarProducto").
  void spdbtnBuscarProductoClick();
  void HabilitarBoton(bool habilitar);
  // The search modal empty, from the manual tab.
  void AbrirBusqueda();
  // The pick list after a road found several products for the text.
  enum class Camino { Codigo, Manual };
  void MostrarProductosMismoCodigo(const QString& texto, const AProducto& productos, Camino camino);

  // The product chosen in the pick list for this scanner text; IdProducto 0 otherwise.
  TProducto ElegidoPara(const QString& texto) const;
  // A package was chosen for the manual tab: its number is in the product
  // edit and no product is chosen. "&Agregar" then adds the package.
  bool EsPaqueteProductoManual() const { return esPaquete_; }
  // The entry changed or was tried: the choice and the package mark go.
  void Olvidar();
  bool Abierta() const;

  trectBusquedaArticulo* modal() const { return modal_; }
  // The magnifier, put in the manual tab's grid.
  void ColocarBoton(QGridLayout& rejilla, int fila, int columna);

 private:
  QPushButton* spdbtnBuscarProducto = nullptr;
  void ElegidoManual(const TProducto& producto);
  void Cerrado();
  // The flow told once that the modal is over the page (false when
  // refused), and once that it closed.
  bool Cubrir();
  void Soltar();

  SesionTienda& tienda_;
  PuertosPaginaVenta puertos_;
  Pagina acciones_;
  bool cubre_ = false;
  trectBusquedaArticulo* modal_ = nullptr;
  TProducto elegido_;
  QString textoElegido_;
  bool esPaquete_ = false;
};

}  // namespace zarvo::ui

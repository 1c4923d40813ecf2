#pragma once

#include <QFrame>
#include <QString>
#include <functional>

#include "core/records/EProducto.h"
#include "core/ui/Servicios.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarvo::ui {

// The floating product search ("Búsqueda de producto"): a number and a
// description searched with "C&onsultar" or Enter, or, as the pick list of
// the products that share a code, the list found by the caller. "&Agregar"
// hands the chosen product to whoever opened it; "&Cancelar" (or the shell
// hiding it) gives nothing. The sale flow that opens it blocks the pages.
class trectBusquedaArticulo : public QFrame {
  Q_OBJECT

 public:
  using Buscar = std::function<AProducto(const QString& codigo, const QString& descripcion)>;
  using AlElegir = std::function<void(const TProducto&)>;
  using AlCancelar = std::function<void()>;

  // The page that opened it, as the operation log names it.
  enum class Pantalla { Ventas, VentaAgil };

  trectBusquedaArticulo(Servicios<SesionTienda, Modales> ventana, Buscar buscar);

  void AbrirBusqueda(AlElegir alElegir, AlCancelar alCancelar, Pantalla pantalla = Pantalla::Ventas);
  void MostrarProductosMismoCodigo(const QString& texto, const AProducto& productos, AlElegir alElegir,
                                   AlCancelar alCancelar, Pantalla pantalla = Pantalla::Ventas);
  bool Abierta() const { return abierta_; }

  void spdbtnConsultaProductoLikeClick();
  void spdbtnAgregarProductoEncontradoClick();
  void spdbtnCancelarBusquedaProductoClick();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void hideEvent(QHideEvent* evento) override;

 private:
  QLineEdit* edtNoProductoBusqueda;
  QLineEdit* edtDescripProductoBusqueda;
  QTableWidget* strgrdBusquedaArticulo;
  QLabel* lblMensajeRegistros;
  QFrame* recMensajeProductosMismoCodigo;
  QLabel* lblMensajeProductoMismoCodigo;
  QWidget* Layout319;
  QPushButton* spdbtnConsultaProductoLike;
  QPushButton* spdbtnAgregarProductoEncontrado;
  QPushButton* spdbtnCancelarBusquedaProducto;
  void Abrir(AlElegir alElegir, AlCancelar alCancelar, Pantalla pantalla);
  void MostrarProductos();
  void Cerrar();

  SesionTienda& tienda_;
  Modales& modales_;
  Buscar buscar_;
  AlElegir alElegir_;
  AlCancelar alCancelar_;
  AProducto productosBusqueda_;
  bool abierta_ = false;
  Pantalla pantalla_ = Pantalla::Ventas;
  QLineEdit* edtFocusModalProductos;
};

}  // namespace zarvo::ui

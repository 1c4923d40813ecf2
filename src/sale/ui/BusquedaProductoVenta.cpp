#include "sale/ui/BusquedaProductoVenta.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <utility>

#include "core/Logs.h"
#include "core/ui/Ventana.h"
#include "sale/FlujoVenta.h"
#include "sale/Venta.h"
#include "sale/ui/trectBusquedaArticulo.h"

namespace zarvo::ui {

BusquedaProductoVenta::BusquedaProductoVenta(Servicios<SesionTienda, Modales> ventana,
                                             PuertosPaginaVenta puertos, Pagina acciones, QWidget* padreBoton)
    : QObject(padreBoton), tienda_(ventana), puertos_(puertos), acciones_(std::move(acciones)) {
  spdbtnBuscarProducto = new QPushButton(QStringLiteral("Buscar"), padreBoton);
  spdbtnBuscarProducto->setObjectName(QStringLiteral("spdbtnBuscarProducto"));
  spdbtnBuscarProducto->setToolTip(QStringLiteral("Búsqueda de producto"));
  connect(spdbtnBuscarProducto, &QPushButton::clicked, this,
          &BusquedaProductoVenta::spdbtnBuscarProductoClick);
  modal_ = new trectBusquedaArticulo(ventana, [this](const QString& codigo, const QString& descripcion) {
    return puertos_.venta().BuscarProductos(codigo, descripcion);
  });
}

BusquedaProductoVenta::~BusquedaProductoVenta() = default;

void BusquedaProductoVenta::ColocarBoton(QGridLayout& rejilla, int fila, int columna) {
  rejilla.addWidget(spdbtnBuscarProducto, fila, columna);
}

bool BusquedaProductoVenta::Abierta() const { return modal_->Abierta(); }

void BusquedaProductoVenta::Olvidar() {
  elegido_ = {};
  textoElegido_.clear();
  esPaquete_ = false;
}

TProducto BusquedaProductoVenta::ElegidoPara(const QString& texto) const {
  return texto == textoElegido_ ? elegido_ : TProducto{};
}

void BusquedaProductoVenta::HabilitarBoton(bool habilitar) { spdbtnBuscarProducto->setEnabled(habilitar); }

void BusquedaProductoVenta::spdbtnBuscarProductoClick() {
  // A stored sale shown keeps its entry edits as they are.
  if (!puertos_.flujo.Permite(FlujoVenta::Accion::Buscar)) return;
  if (tienda_.VerificarSeEstaSincronizando() || Abierta()) return;
  try {
    if (puertos_.encabezado.SinCliente()) {
      puertos_.entrada.MostrarInfoProducto(QStringLiteral("Indique un Cliente"));
      return;
    }
    const QString texto = puertos_.entrada.ProductoCapturado();
    if (texto.isEmpty()) {
      AbrirBusqueda();
      return;
    }
    if (acciones_.IdProductoManual() > 0) return;
    const ProductoManual encontrado = puertos_.venta().BuscarProductoPorNumero(texto);
    // A product that could not be read is not "not found": no search opens.
    if (encontrado.resultado.estado == ResultadoVenta::Estado::Rechazado &&
        encontrado.resultado.EnCuadroMensaje) {
      tienda_.avisos().Mostrar(encontrado.resultado.Mensaje);
      return;
    }
    if (encontrado.Producto.IdProducto < 1) {
      // Not found: looked for in the search; found but not read: said.
      if (encontrado.resultado.EnCuadroMensaje)
        tienda_.avisos().Mostrar(encontrado.resultado.Mensaje);
      else
        AbrirBusqueda();
      return;
    }
    esPaquete_ = false;
    acciones_.MostrarProductoManual(encontrado);
    puertos_.entrada.EnfocarCantidad();
    puertos_.entrada.MostrarInfoProducto(QStringLiteral("Producto obtenido"));
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al buscar el producto : "));
  }
}

bool BusquedaProductoVenta::Cubrir() {
  // Reached again while open, it is only filled again and counted once.
  // Marked before the flow answers: the pages it blocks take the focus from
  // the manual entry, whose handler asks for the search again.
  if (cubre_) return true;
  if (!puertos_.flujo.Permite(FlujoVenta::Accion::Buscar)) return false;
  cubre_ = true;
  if (!puertos_.flujo.Ocurre(FlujoVenta::Evento::AbrirModal)) cubre_ = false;
  return cubre_;
}

void BusquedaProductoVenta::Soltar() {
  if (std::exchange(cubre_, false)) puertos_.flujo.CerrarModal();
}

void BusquedaProductoVenta::AbrirBusqueda() {
  if (!Cubrir()) return;
  modal_->AbrirBusqueda([this](const TProducto& producto) { ElegidoManual(producto); },
                        [this] { Cerrado(); });
}

void BusquedaProductoVenta::MostrarProductosMismoCodigo(const QString& texto, const AProducto& productos,
                                                        Camino camino) {
  try {
    elegido_ = {};
    textoElegido_.clear();
    trectBusquedaArticulo::AlElegir alElegir;
    if (camino == Camino::Manual)
      alElegir = [this](const TProducto& producto) { ElegidoManual(producto); };
    else
      alElegir = [this, texto](const TProducto& producto) {
        elegido_ = producto;
        textoElegido_ = texto;
        Soltar();
        acciones_.ContinuarEscaner(texto);
        acciones_.EnfocarEntrada();
      };
    if (!Cubrir()) return;
    modal_->MostrarProductosMismoCodigo(texto, productos, std::move(alElegir), [this] { Cerrado(); });
    // Not shown during a synchronisation: the page stays usable.
    if (!modal_->Abierta()) Soltar();
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al obtener el artículo : "));
  }
}

void BusquedaProductoVenta::ElegidoManual(const TProducto& producto) {
  puertos_.entrada.MostrarInfoProducto({});
  if (producto.ClaveUnidadCompra == kClaveUnidadPaquete) {
    // No product is chosen: the add button takes the package by its number.
    ProductoManual paquete;
    acciones_.MostrarProductoManual(paquete);
    esPaquete_ = true;
  } else {
    esPaquete_ = false;
    const ProductoManual elegido = puertos_.venta().ElegirProductoManual(producto);
    if (elegido.Producto.IdProducto < 1) {
      // Its units could not be read: nothing is chosen, and the cashier is told.
      Soltar();
      tienda_.avisos().Mostrar(elegido.resultado.Mensaje);
      acciones_.EnfocarEntrada();
      return;
    }
    acciones_.MostrarProductoManual(elegido);
  }
  puertos_.entrada.ElegirProducto(producto.NumeroProducto);
  Soltar();
  puertos_.entrada.EnfocarCantidad();
}

void BusquedaProductoVenta::Cerrado() {
  Soltar();
  acciones_.EnfocarEntrada();
}

}  // namespace zarvo::ui

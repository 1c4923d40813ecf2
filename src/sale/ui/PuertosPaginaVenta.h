#pragma once

#include <QString>
#include <functional>

class QPushButton;

namespace zarvo {
class FlujoVenta;
class Venta;
struct ClienteDefault;
}  // namespace zarvo

namespace zarvo::ui {

// What the sale page's helpers may ask of it, in narrow parts: a helper
// holds the parts it uses, never the page. Something that opens over the
// page asks the flow first (FlujoVenta::Evento::AbrirModal), opens nothing
// when it is refused and tells it once when it closes (CerrarModal); the
// page's buttons and blocking follow the flow.

// The entry area: the scanner's code, the manual tab and its message.
class EntradaVenta {
 public:
  virtual void EnfocarEntrada() = 0;
  // The message beside the manual entry; empty clears it.
  virtual void MostrarInfoProducto(const QString& texto) = 0;
  // The manual entry: its text, a product number chosen for it, its
  // quantity, and whether that tab is the one shown.
  virtual QString ProductoCapturado() const = 0;
  virtual void ElegirProducto(const QString& numero) = 0;
  virtual void EnfocarCantidad() = 0;
  virtual void EstablecerCantidad(const QString& cantidad) = 0;
  virtual bool EnEntradaManual() const = 0;
  // The unit key shown for the manual entry's product.
  virtual QString ClaveUnidadProducto() const = 0;

 protected:
  ~EntradaVenta() = default;
};

// The sale's header on screen: customer, seller, series and folio,
// discount, status and currency.
class EncabezadoVenta {
 public:
  // No customer is entered for the sale.
  virtual bool SinCliente() const = 0;
  // The customer entry shows this number (empty: none).
  virtual void MostrarNumeroCliente(const QString& numero) = 0;
  // A customer into the sale: number, price list, name and price-category
  // discount (its currency is the caller's).
  virtual void EstablecerClienteVenta(const ClienteDefault& cliente) = 0;
  virtual void ObtenerClienteDefault() = 0;
  virtual void ObtenerDatosMonedaCliente(int idMoneda) = 0;
  virtual int IdVendedorVenta() const = 0;
  // The seller of the sale, when the list has it.
  virtual void ElegirVendedor(int idVendedor) = 0;
  virtual void MostrarSerieFolio(const QString& serie, const QString& folio) = 0;
  virtual void MostrarDescuentoGlobal(const QString& texto) = 0;
  // The sale's status as the sale holds it.
  virtual QString EstatusVenta() const = 0;
  virtual void MostrarEstatusVenta() = 0;
  virtual void MostrarMonedaVenta() = 0;
  // The header remarks in the observations memo.
  virtual QString ObservacionesVenta() const = 0;
  virtual void MostrarObservacionesVenta(const QString& texto) = 0;

 protected:
  ~EncabezadoVenta() = default;
};

// The screen between sales: made ready, paid, a stored sale shown.
class CicloVenta {
 public:
  // False, with nothing cleared, while a payment holds the screen.
  [[nodiscard]] virtual bool PrepararPantallaNuevaVenta() = 0;
  // The page ready to sell: prepared, default customer with its currency,
  // the user's price and discount rights, the focus on the entry.
  virtual void PrepararParaVender() = 0;
  virtual void AplicarPermisos() = 0;
  // "&Pagar" offered or not; whether a product may be added now.
  virtual void HabilitarVenta(bool habilitar) = 0;
  virtual bool CapturaDisponible() const = 0;
  // The sale on screen was paid: only a new sale or the print goes on.
  virtual void MarcarVentaPagada() = 0;
  // The change of the sale just paid ("$ 50.00"), shown beside the totals
  // until the next sale takes its first line or the screen is prepared again.
  virtual void MostrarCambioVentaPagada(const QString& cambio) = 0;
  // A stored sale that is not open, shown read-only (a ticket in progress
  // is parked first); false when it was not shown. Its id stays for the
  // reprint until a new sale starts.
  virtual bool MostrarVentaConsultada(int idVenta) = 0;
  virtual int IdVentaConsultada() const = 0;
  // The held sale on screen; 0 for none.
  virtual int IdVentaEnEspera() const = 0;

 protected:
  ~CicloVenta() = default;
};

// A tool button of the page that gets a zero-sized keyboard twin.
enum class HerramientaVenta { Pagar, SincronizarVentas };

// The parts a helper of the sale page is built with.
struct PuertosPaginaVenta {
  FlujoVenta& flujo;
  // The sale object exists once the store is open.
  std::function<Venta&()> venta;
  EntradaVenta& entrada;
  EncabezadoVenta& encabezado;
  CicloVenta& ciclo;
  // A twin beside a tool button, owned by the page.
  std::function<QPushButton*(HerramientaVenta, const QString& nombre)> nuevaGemela;
};

}  // namespace zarvo::ui

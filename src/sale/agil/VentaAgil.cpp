#include "sale/agil/VentaAgil.h"

namespace zarvo {

struct LNVentaAgil::Privado {
  explicit Privado(CatalogoVenta& catalogo, TiposCambioVenta& tiposCambio, const ContextoCaja& caja)
      : venta(catalogo, tiposCambio, caja) {}
  Venta venta;
};

LNVentaAgil::LNVentaAgil(bd::Conexion& conexion, CatalogoVenta& catalogo, TiposCambioVenta& tiposCambio,
                         const ContextoCaja& caja)
    : p_(std::make_unique<Privado>(catalogo, tiposCambio, caja)),
      conexion_(conexion),
      catalogo_(catalogo),
      tiposCambio_(tiposCambio),
      caja_(caja) {}

LNVentaAgil::~LNVentaAgil() = default;

void LNVentaAgil::EstablecerReloj(std::function<QDateTime()> reloj) { p_->venta.EstablecerReloj(reloj); }
void LNVentaAgil::EstablecerCatalogoPromociones(CatalogoPromociones* promociones) {
  p_->venta.EstablecerCatalogoPromociones(promociones);
}
void LNVentaAgil::EstablecerExistencias(ExistenciasVenta& existencias) {
  p_->venta.EstablecerExistencias(existencias);
}
ResultadoAgil LNVentaAgil::EstablecerCliente(const ClienteVenta&, const TMoneda&) { return {}; }
void LNVentaAgil::AceptarTipoCambio(const QString&, int, double) {}
TRespuesta LNVentaAgil::CambiarTipoCambioCliente(const QString&) { return {}; }
void LNVentaAgil::LimpiarVentaAgil() {}
ResultadoAgil LNVentaAgil::AgregarProducto(const EntradaAgil&) { return {}; }
ResultadoAgil LNVentaAgil::AgregarSeleccion(const SeleccionExistencias&, const QList<double>&) { return {}; }
TPedido LNVentaAgil::Agregar(const QDateTime&) { return {}; }
TRespuesta LNVentaAgil::CargarVentaAgil(int) { return {}; }
TRespuesta LNVentaAgil::CancelarVentaAgil() { return {}; }
TRespuesta LNVentaAgil::EliminarProductoVentaAgil(int) { return {}; }
Autorizacion LNVentaAgil::AutorizarAccion(AccionAgil, bool) { return Autorizacion::Negada; }
std::optional<ModalValorAgil> LNVentaAgil::AbrirValor(ValorAgil, int) const { return std::nullopt; }
ResultadoAgil LNVentaAgil::AceptarValor(ValorAgil, const QString&, int) { return {}; }
TRespuesta LNVentaAgil::ActualizarReferencia(const QString&) { return {}; }
TRespuesta LNVentaAgil::ActualizarObservacionesVenta(const QString&) { return {}; }
void LNVentaAgil::EstablecerObservacionesDetalle(const QString& o) { observacionesDetalle_ = o; }
QList<RenglonAgil> LNVentaAgil::Renglones() const { return {}; }
void LNVentaAgil::SeleccionarRenglon(int renglon) { renglonSeleccionado_ = renglon; }
int LNVentaAgil::IdDetalleSeleccionado() const { return 0; }
ArticulosAgil LNVentaAgil::Articulos() const { return {}; }
QString LNVentaAgil::TextoTotal() const { return {}; }
TotalesVenta LNVentaAgil::Totales() const { return {}; }
const ClienteVenta& LNVentaAgil::Cliente() const { return p_->venta.Cliente(); }
double LNVentaAgil::TipoCambioCliente() const { return p_->venta.TipoCambioVenta(); }
bool LNVentaAgil::PuedePagar() const { return false; }

QString DamePesoVentaAgil(CatalogoVenta&, const QString&, std::optional<double>) { return {}; }

}  // namespace zarvo

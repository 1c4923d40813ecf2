#include "sale/agil/PagoVentaAgil.h"

namespace zarvo {

std::optional<double> LeerImporteAgil(const QString&) { return std::nullopt; }
ADatosMonedaVenta ObtenerMonedasCobroPorIdEmpresa(bd::Conexion&, int) { return {}; }
std::optional<TMoneda> CalcularImportesMonedasVenta(const TPedido&, ADatosMonedaVenta&, TiposCambioVenta&,
                                                    const QString&) {
  return std::nullopt;
}
AFormaPagoAgil ObtenerFormasPagoPorCajaParaVentaAgil(bd::Conexion&, int, const ADatosMonedaVenta&,
                                                     const QString&) {
  return {};
}
int IndiceMonedaBase(const ADatosMonedaVenta&, const QString&) { return 0; }
double EfectivoMonedaBase(const CapturaPagoAgil&, const QString&) { return 0; }
SumaPagoAgil SumaFormasPago(const CapturaPagoAgil&, const QString&, const ContextoCaja&) { return {}; }
TRespuesta PagarVentaAgil(bd::Conexion&, TPedido&, const CapturaPagoAgil&, const ContextoCaja&,
                          const QDateTime&) {
  TRespuesta r;
  r.IdRespuesta = -1;
  r.MensajeRespuesta = kErrorPagoAgil;
  return r;
}

}  // namespace zarvo

#include "sync/EnvioVentas.h"

namespace zarvo::sync {

void ResultadoEnvio::Sumar(const ResultadoEnvio& otro) {
  Correcto = Correcto && otro.Correcto;
  TransporteFallido = TransporteFallido || otro.TransporteFallido;
  SinResolver += otro.SinResolver;
  Completas += otro.Completas;
}

ResultadoEnvio EnviarVentaGenerada(ContextoEnvio&) { return {}; }
ResultadoEnvio EnviarPedidosPendientes(ContextoEnvio&) { return {}; }
ResultadoEnvio EnviarVentasAPosDemanda(ContextoEnvio&) { return {}; }
void EnviarPedidoComercial(ContextoEnvio&, int) {}
void MarcarVentaPendiente(bd::Conexion&, int) {}
bool VerificarVentasPendientesDeEnviar(bd::Conexion&, int, int) { return false; }
ResultadoEnvio ActualizarCorteCajaPedidos(ContextoEnvio&) { return {}; }
ResultadoEnvio AgregarCorteCajaRetornaDatoAutomatico(ContextoEnvio&) { return {}; }

}  // namespace zarvo::sync

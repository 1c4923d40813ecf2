#pragma once

// The sale upload's calls to the back office: the wire records it builds
// from a stored sale, and the calls that stand by themselves.

#include <QString>
#include <optional>

#include "backoffice/soap/ErrorSoap.h"
#include "backoffice/wsComercial.h"
#include "core/records/EPedido.h"
#include "core/records/EPedidoDetalle.h"
#include "sync/EnvioComun.h"
#include "sync/PiezasVenta.h"

namespace zarvo::sync {

// How one write's call ended: whatever the call meets is one of these.
// Another hand's change of the sale is none: it unwinds as CambioAjeno.
// Invalida: the sale cannot be put in a call. Cancelada: cancelled here
// meanwhile, so it was not sent.
enum class Resultado { Aplicada, Rechazada, Fallo, SinRespuesta, SinSalir, Almacen, Invalida, Cancelada };
struct [[nodiscard]] Escrito {
  Resultado resultado = Resultado::Rechazada;
  // The refusal's or the failure's text.
  QString texto;
  // Applied: the back office's id.
  int id = 0;
  // The sale's next write may go in this pass.
  bool siguienteVa = false;
  // Never left, or no answer: why.
  std::optional<backoffice::soap::ErrorSoap> error;
};

inline Escrito Hecho(Resultado resultado, const QString& texto = {}, int id = 0, bool siguienteVa = false) {
  Escrito e;
  e.resultado = resultado;
  e.texto = texto;
  e.id = id;
  e.siguienteVa = siguienteVa;
  return e;
}

// The header's record, at the sale's charge (`importe`, `modalidad`) and
// `tipoCambio`; `folioEntero` false when the folio is not a whole number.
backoffice::DatosAgregarPedidoIntegrado2 DatosEncabezado(const TPedido& v, double importe,
                                                         const QString& modalidad, double tipoCambio,
                                                         bool& folioEntero);
// A payment's record under the sale's back-office id and the form's id.
backoffice::DatosAgregarPagoPorPedidoRetId DatosPago(const TPedido& v, const PagoVenta& p, int idPedidoWeb,
                                                     int idFormaPago);
// A line's record; precioOriginal: the price before changes on screen.
backoffice::DatosAgregarDetallePedidoConDescuento DatosLinea(const TPedido& v, const TPedidoDetalle& l,
                                                             int idPedidoWeb, bool precioOriginal);

// Asks the back office to pass an uploaded sale on to the accounting system;
// its answer is not examined. A failure is logged and thrown on, for the
// sale's posting mark to tell whether it may have been applied.
void EnviarPedidoComercial(ContextoEnvio& c, int idPedidoWeb);

}  // namespace zarvo::sync

/*
 * Asks the back office how many credit days a customer gets and turns every outcome into either
 * days or a text that explains the refusal. ServicioCreditoComercial makes the web call and throws
 * when there is no answer; ObtenerDiasCreditoCliente catches that, logs it and refuses. Otherwise
 * it judges the answer by its code first and its text second.
 */
#include "payment/CreditoCliente.h"

#include <stdexcept>

#include "backoffice/soap/ValoresSoap.h"
#include "backoffice/wsClientes.h"
#include "core/Logs.h"

namespace zarvo {

namespace {

// Works on its own copy, so the caller's text keeps its prefixes for the comparison with "1:"
// below. Every occurrence is removed, not only a leading one.
QString SinPrefijos(QString texto, bool quitarAprobado) {
  if (quitarAprobado) texto.remove(QStringLiteral("1:"));
  texto.remove(QStringLiteral("0:"));
  return texto;
}

}  // namespace

DiasCreditoCliente ObtenerDiasCreditoCliente(ServicioCredito& servicio, int idCliente, double importe) {
  DiasCreditoCliente dias;
  RespuestaDiasCredito r;
  try {
    r = servicio.ObtenerDiasDeCredito(idCliente, importe);
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al obtener los días de crédito del cliente: ") +
                           QString::fromUtf8(e.what()));
    dias.Mensaje = kMensajeSinConexionComercial;
    return dias;
  }
  const QString explicacion =
      SinPrefijos(r.MensajeRespuesta, false) + QStringLiteral(": ") + SinPrefijos(r.Mensaje, true);
  // Only code 0 with a text of exactly "1:" grants credit; any other text refuses and is shown.
  // Granted days below 1 become 1, because 0 days means a refusal to the caller.
  if (r.IdRespuesta != 0)
    dias.Mensaje = explicacion + QStringLiteral(".\r\n") + kMensajeSinConexionComercial;
  else if (r.Mensaje == QStringLiteral("1:"))
    dias.Dias = r.DiasCredito > 0 ? r.DiasCredito : 1;
  else if (r.Mensaje.isEmpty())
    dias.Mensaje = QStringLiteral("No se pudo obtener los datos de crédito del cliente");
  else
    dias.Mensaje = explicacion;
  return dias;
}

ServicioCreditoComercial::ServicioCreditoComercial(QString urlServiciosWeb,
                                                   backoffice::soap::Credenciales credenciales,
                                                   QString idDispositivo,
                                                   std::shared_ptr<backoffice::soap::Transporte> transporte)
    : url_(std::move(urlServiciosWeb)),
      credenciales_(std::move(credenciales)),
      idDispositivo_(std::move(idDispositivo)),
      transporte_(std::move(transporte)) {}

RespuestaDiasCredito ServicioCreditoComercial::ObtenerDiasDeCredito(int idCliente, double importe) {
  const std::optional<backoffice::clDiasCreditoCliente> r =
      backoffice::GetwsClientesSoap(url_, transporte_)
          .ObtenerDiasDeCreditoClienteDesdeComercial(credenciales_, idDispositivo_, idCliente,
                                                     backoffice::soap::Decimal::DesdeDouble(importe));
  // An absent answer becomes an exception so that it ends in the same refusal as a failed call.
  if (!r) throw std::runtime_error("the back office gave no credit days answer");
  return {r->IdRespuesta, r->MensajeRespuesta, r->DiasCredito, r->Mensaje};
}

}  // namespace zarvo

#pragma once

#include <QString>
#include <memory>

#include "backoffice/soap/Operacion.h"
#include "payment/ProcesoPago.h"

namespace zarvo {

namespace backoffice::soap {
class Transporte;
}  // namespace backoffice::soap

inline const QString kMensajeSinConexionComercial = QStringLiteral(
    "Para realizar una venta a crédito es necesario tener conexión con comercial para validar el crédito "
    "del cliente.");

// The credit days the back office grants a customer; 0 refuses the credit
// sale and Mensaje says why.
struct DiasCreditoCliente {
  int Dias = 0;
  QString Mensaje;
};

// Asks the back office for the customer's credit days for this amount. A
// call that fails (time-out, fault, no answer) refuses: the sale cannot be
// validated without the back office.
DiasCreditoCliente ObtenerDiasCreditoCliente(ServicioCredito& servicio, int idCliente, double importe);

// The credit service over wsClientes, with the user's login values.
class ServicioCreditoComercial : public ServicioCredito {
 public:
  ServicioCreditoComercial(QString urlServiciosWeb, backoffice::soap::Credenciales credenciales,
                           QString idDispositivo,
                           std::shared_ptr<backoffice::soap::Transporte> transporte = {});
  RespuestaDiasCredito ObtenerDiasDeCredito(int idCliente, double importe) override;

 private:
  QString url_;
  backoffice::soap::Credenciales credenciales_;
  QString idDispositivo_;
  std::shared_ptr<backoffice::soap::Transporte> transporte_;
};

}  // namespace zarvo

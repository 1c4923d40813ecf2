// The customer's credit days, asked of the fake back office through the real
// credit service.
#include <gtest/gtest.h>

#include "backoffice/soap/Transporte.h"
#include "fakes/backoffice/BackofficeFalso.h"
#include "payment/CreditoCliente.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;
using zarvo::pruebas::BackofficeFalso;
using Modo = BackofficeFalso::Guion::Modo;

namespace {

const backoffice::soap::Credenciales kCajero{QStringLiteral("demo"), QStringLiteral("cajero1"),
                                             QStringLiteral("secreto1")};
// Ends the message whenever the credit check could not be completed. It stands alone after a
// fault, an error page or a timeout, and follows the back office's own text when there is one.
const QString kSinComercial = QStringLiteral(
    "Para realizar una venta a crédito es necesario tener conexión con comercial para validar el crédito "
    "del cliente.");

}  // namespace

TEST(ObtenerDiasCreditoCliente, AnswersEachBackOfficeReplyAndRefusesWhenTheCallFails) {
  zarvo::pruebas::CarpetaProgramaTemporal carpeta;  // the failures are logged
  BackofficeFalso servidor;
  servidor.Iniciar();
  const QString operacion = QStringLiteral("ObtenerDiasDeCreditoClienteDesdeComercial");
  // With an empty guion the fake's reply depends on the customer id, which is why the ids differ
  // between the first rows. A grant has at least one day and an empty message, so 0 days always
  // comes with the reason for the refusal.
  const struct {
    const char* caso;
    BackofficeFalso::Guion guion;
    int cliente;
    double importe;
    // The amount as text in the request: 500 must travel as "500", without padded decimals, and
    // 1250.75 must keep its cents.
    const char* importeEnviado;
    int dias;
    QString mensaje;
  } casos[] = {
      {"days granted", {}, 1, 500, "500", 15, {}},
      {"refused with its reasons",
       {},
       2,
       1250.75,
       "1250.75",
       0,
       QStringLiteral("Crédito no autorizado: El cliente excede su límite de crédito")},
      {"granted with no days: one day", {}, 3, 10, "10", 1, {}},
      {"granted without a message",
       {},
       4,
       10,
       "10",
       0,
       QStringLiteral("No se pudo obtener los datos de crédito del cliente")},
      {"unknown customer",
       {},
       99,
       10,
       "10",
       0,
       QStringLiteral("Cliente no encontrado: .\r\n") + kSinComercial},
      {"the back office says no",
       {Modo::EstadoDistinto, -1, QStringLiteral("0:Comercial fuera de servicio")},
       1,
       10,
       "10",
       0,
       QStringLiteral("Comercial fuera de servicio: .\r\n") + kSinComercial},
      {"a bare success has no credit message",
       {Modo::SoloEstado},
       1,
       10,
       "10",
       0,
       QStringLiteral("No se pudo obtener los datos de crédito del cliente")},
      {"a fault", {Modo::Falla, 0, QStringLiteral("Comercial no responde")}, 1, 10, "10", 0, kSinComercial},
      {"a server error page", {Modo::Error500}, 1, 10, "10", 0, kSinComercial},
      {"slower than the limit", {Modo::Normal, 0, {}, 10000}, 1, 10, "10", 0, kSinComercial},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // The server is shared by all the cases, so the requests of the previous one have to go before
    // the count below can be 1.
    servidor.Limpiar();
    servidor.Programar(operacion, c.guion);
    // Only the delayed case gets its own transport. All its limits are below the 10000 ms delay,
    // so the call gives up before the reply arrives and the case ends in the plain refusal.
    ServicioCreditoComercial servicio(
        servidor.UrlBase(), kCajero, QStringLiteral("WINDOWS"),
        c.guion.demoraMs > 0 ? backoffice::soap::NuevoTransporteHttp({5000, 5000, 300}) : nullptr);

    const DiasCreditoCliente dias = ObtenerDiasCreditoCliente(servicio, c.cliente, c.importe);
    EXPECT_EQ(dias.Dias, c.dias);
    EXPECT_EQ(dias.Mensaje, c.mensaje);

    const auto peticiones = servidor.Peticiones();
    // Stops here if the count is wrong, because the lines below index the first request. It also
    // shows that a failed call is not repeated, whichever way it failed.
    ASSERT_EQ(peticiones.size(), 1);
    EXPECT_EQ(peticiones[0].Parametro(QStringLiteral("IdCliente")), QString::number(c.cliente));
    EXPECT_EQ(peticiones[0].Parametro(QStringLiteral("importe")), QString::fromLatin1(c.importeEnviado));
    EXPECT_EQ(peticiones[0].Parametro(QStringLiteral("idDispositivo")), QStringLiteral("WINDOWS"));
  }
}

// The roads of "&Aceptar" with fakes for the store, the printing and upload,
// the connection and the credit service. Each fake writes what it was asked
// into one journal, so a case shows what ran and in which order.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "VentaCobroPrueba.h"
#include "payment/ProcesoPago.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;
using namespace zarvo::pruebas;
using Aspecto = ResultadoCobro::Aspecto;

namespace {

// Runs EjecutarCobro against in-memory ports and checks both its answer and the exact sequence of
// port calls. A case prepares a sale and an Escenario; the fakes keep a reference to that
// Escenario, take from it what to answer or throw, and append each request to its diario. The
// joined diario is compared as one string, so an extra, missing or reordered call fails the case.
// The Escenario therefore has to be filled before the charge and outlive the fakes. A second test
// uses its own printer to see which credit days reach the ticket.
struct Escenario {
  QStringList diario;
  bool conexion = true;
  bool sincronizando = false;
  bool fallaGuardado = false;
  int idVentaNueva = 11;
  int idVentaCreditoNueva = 0;  // what the store reports for a new credit sale with a payment
  double saldoCredito = 0;
  // By default the service grants 15 days. Emptying the optional is how a case makes CreditoFalso
  // throw instead of answer.
  std::optional<RespuestaDiasCredito> dias =
      RespuestaDiasCredito{0, QStringLiteral("Exito!"), 15, QStringLiteral("1:")};
  // When false, both the Impresion and Subida ports are left null, and the charge must still
  // succeed.
  bool conSalida = true;
  // A step after the store that throws.
  bool fallaImpresion = false, fallaSubida = false, fallaSaldo = false;
};

// The three writing methods share Guardar, so each logs its own name with the balance computed by
// the validation. The name in the journal is what proves which kind of write was chosen.
class AlmacenFalso : public AlmacenCobro {
 public:
  explicit AlmacenFalso(Escenario& e) : e_(e) {}
  ResultadoGuardado GeneraVenta(const VentaPorCobrar&, const ValidacionPago& v) override {
    return Guardar(QStringLiteral("GeneraVenta"), v);
  }
  ResultadoGuardado ActualizarVentaEnEspera(const VentaPorCobrar&, const ValidacionPago& v) override {
    return Guardar(QStringLiteral("ActualizarVentaEnEspera"), v);
  }
  // A payment joins a sale that already exists, so the id reported is the sale's own
  // IdVentaCredito instead of idVentaNueva: 7 in the cases below, not 11.
  ResultadoGuardado AgregarPagoCredito(const VentaPorCobrar& venta, const ValidacionPago& v) override {
    ResultadoGuardado r = Guardar(QStringLiteral("AgregarPagoCredito"), v);
    r.IdVentaActual = venta.IdVentaCredito;
    return r;
  }
  // The request is logged before the throw, so a failed read still leaves "saldo 7" in the
  // journal.
  double ObtenerSaldoVentaCredito(int idVenta) override {
    e_.diario << QStringLiteral("saldo %1").arg(idVenta);
    if (e_.fallaSaldo) throw std::runtime_error("database is locked");
    return e_.saldoCredito;
  }

 private:
  ResultadoGuardado Guardar(const QString& paso, const ValidacionPago& v) {
    // Logged before the failure check, so a refused write is visible too. The number is the
    // balance after the payment: 150 given for a sale of 100 is written as -50.
    e_.diario << paso + QStringLiteral(" %1").arg(v.SaldoPorPagar);
    // The leading space is deliberate in the comparison: the cases expect this text in Mensaje
    // exactly as the store returned it.
    if (e_.fallaGuardado) return {false, QStringLiteral(" Error Insertar Pedido : disk I/O error")};
    return {true, {}, e_.idVentaNueva, 21, e_.idVentaCreditoNueva};
  }
  Escenario& e_;
};

class CreditoFalso : public ServicioCredito {
 public:
  explicit CreditoFalso(Escenario& e) : e_(e) {}
  RespuestaDiasCredito ObtenerDiasDeCredito(int idCliente, double importe) override {
    e_.diario << QStringLiteral("credito %1 %2").arg(idCliente).arg(importe);
    // Stands for a service that cannot be reached. The charge has to turn it into a refusal with a
    // message; if the exception escaped, the case would fail.
    if (!e_.dias) throw std::runtime_error("Operation timed out");
    return *e_.dias;
  }

 private:
  Escenario& e_;
};

// One object serves as both ports, so prints and uploads land in the same journal and their
// relative order can be checked.
class SalidaFalsa : public ImpresionCobro, public SubidaCobro {
 public:
  explicit SalidaFalsa(Escenario& e) : e_(e) {}
  void ImprimirComprobanteVenta(int idVenta) override {
    e_.diario << QStringLiteral("imprimir %1").arg(idVenta);
    if (e_.fallaImpresion) throw std::runtime_error("printer driver: out of paper");
  }
  void EnviarVentaGenerada(const VentaPorCobrar&, int idVenta) override {
    e_.diario << QStringLiteral("enviar %1").arg(idVenta);
    // An int passes by any handler for std::exception; only a catch-all stops it. The matching
    // case expects the sale to count as executed all the same.
    if (e_.fallaSubida) throw 42;  // not even a std::exception
  }

 private:
  Escenario& e_;
};

// One row of the table. The rows are filled by position, so a row that sets a late field such as
// ejecutada must spell out every field before it, and a new field in the middle shifts the
// existing rows. The function pointers accept only lambdas without captures.
struct CasoRuta {
  const char* caso;
  void (*venta)(VentaPorCobrar&);
  void (*escenario)(Escenario&);
  Aspecto aspecto;
  // An empty text means that nothing was logged. The check for outside synchronisation does not
  // write to the journal, so it never shows here.
  const char* diario;  // what the ports were asked, in order
  const char* mensaje = "";
  const char* cuadro = "";
  // The defaults are those of the untouched sale of 100, so a refused row that leaves them out
  // also checks that the charge changed neither balance nor total.
  double saldo = 100;
  double total = 100;
  const char* lineaCredito = "";
  const char* cambio = "";
  // The credit sale that the next payment would go to: 11 after a first part payment, 0 once the
  // balance is settled, and still 7 when a payment could not be stored.
  int idVentaCredito = 0;
  // Not the same as success of the payment: paying 20 of 60 on the consulted credit sale 7 is
  // stored, yet the row expects false.
  bool ejecutada = false;
};

// For rows that keep the default Escenario. The loop calls the pointer without a null check, so a
// row needs a function here.
void SinNada(Escenario&) {}

const char* const kExito = "Venta ejecutada correctamente";
const char* const kMasPagos = "Puede continuar registrando pagos a la venta";
// Expected in the box while Mensaje still says kExito, because the sale is already stored and must
// not be charged a second time.
const char* const kImpresionFallida =
    "La venta quedó guardada, pero ocurrió un error al imprimir el ticket. Puede reimprimirlo desde el "
    "historial de ventas.";
const char* const kSaldoNoLeido =
    "La venta quedó guardada, pero no se pudo leer su saldo pendiente. Consulte la venta para registrar "
    "más pagos.";
// The general text for a failure after the store; the case whose upload request throws expects it.
const char* const kFalloTrasGuardar =
    "La venta quedó guardada, pero ocurrió un error después de guardarla. Si se repite, avise a soporte.";

}  // namespace

// A sale of 100 pesos; the company sends no sale at once unless said so.
TEST(EjecutarCobro, TakesTheRoadOfTheSaleAndStoresPrintsAndUploadsInOrder) {
  CarpetaProgramaTemporal carpeta;  // the operation log
  const std::vector<CasoRuta> casos = {
      {"outside synchronisation: nothing happens", [](VentaPorCobrar& v) { Capturar(v, {"150"}); },
       [](Escenario& e) { e.sincronizando = true; }, Aspecto::SinCambio, ""},
      {"sale type not chosen",
       [](VentaPorCobrar& v) {
         // The 150 captured would cover the sale, so the missing sale type is the only reason left
         // for the refusal.
         v.Tipo = TipoPagoVenta::Seleccione;
         Capturar(v, {"150"});
       },
       SinNada, Aspecto::BotonesDeVuelta, "", "", "Seleccione el tipo pago"},
      {"amounts refused", [](VentaPorCobrar& v) { Capturar(v, {"30"}); }, SinNada, Aspecto::BotonesDeVuelta,
       "", "No se pudo completar el pago, resta: MXN $70.00 por pagar."},
      {"no customer: the amounts and the amount to pay stay",
       [](VentaPorCobrar& v) {
         // The payment would leave -50, but the row keeps the default balance of 100: a refusal
         // must not carry over the computed amount.
         v.Cliente.clear();
         Capturar(v, {"150"});
       },
       SinNada, Aspecto::BotonesDeVuelta, "", "Indique un cliente"},
      {"cash sale sent at once",
       [](VentaPorCobrar& v) {
         // 100 - 150 = -50: the negative balance reaches the store as it is and is shown to the
         // cashier as change, "$ 50.00".
         v.SincronizarVentaAuto = true;
         Capturar(v, {"150"});
       },
       SinNada, Aspecto::Exito, "antes, GeneraVenta -50, imprimir 11, enviar 11", kExito, "", -50, 100, "",
       "$ 50.00", 0, true},
      {"not sent at once: no connection asked",
       [](VentaPorCobrar& v) {
         // The first amount is left empty and the second pays everything, so the balance is 0 and
         // the change text stays empty.
         Capturar(v, {"", "100"});
       },
       SinNada, Aspecto::Exito, "antes, GeneraVenta 0, imprimir 11", kExito, "", 0, 100, "", "", 0, true},
      {"signed in offline: not sent",
       [](VentaPorCobrar& v) {
         v.SincronizarVentaAuto = true;
         // Takes precedence over SincronizarVentaAuto: the journal ends at the print, without
         // "enviar 11".
         v.InicioSesionSinConexion = true;
         Capturar(v, {"100"});
       },
       SinNada, Aspecto::Exito, "antes, GeneraVenta 0, imprimir 11", kExito, "", 0, 100, "", "", 0, true},
      {"sent at once while offline: the upload tests the connection itself, off the cashier's path",
       [](VentaPorCobrar& v) {
         v.SincronizarVentaAuto = true;
         Capturar(v, {"100"});
       },
       [](Escenario& e) { e.conexion = false; }, Aspecto::Exito,
       "antes, GeneraVenta 0, imprimir 11, enviar 11", kExito, "", 0, 100, "", "", 0, true},
      {"nothing to print or upload with yet", [](VentaPorCobrar& v) { Capturar(v, {"100"}); },
       [](Escenario& e) { e.conSalida = false; }, Aspecto::Exito, "antes, GeneraVenta 0", kExito, "", 0, 100,
       "", "", 0, true},
      {"a failed store: nothing printed or uploaded, the amount to pay as it was",
       [](VentaPorCobrar& v) {
         // Automatic sending is switched on so that the absence of "enviar" means something: it is
         // the failed store that prevents the upload.
         v.SincronizarVentaAuto = true;
         Capturar(v, {"150"});
       },
       [](Escenario& e) { e.fallaGuardado = true; }, Aspecto::BotonesDeVuelta, "antes, GeneraVenta -50",
       " Error Insertar Pedido : disk I/O error"},
      // Once stored, the answer is "executed" whatever throws after: the
      // cashier is told in a box, the upload still asked for.
      {"a print that throws after the store",
       [](VentaPorCobrar& v) {
         v.SincronizarVentaAuto = true;
         Capturar(v, {"150"});
       },
       [](Escenario& e) { e.fallaImpresion = true; }, Aspecto::Exito,
       "antes, GeneraVenta -50, imprimir 11, enviar 11", kExito, kImpresionFallida, -50, 100, "", "$ 50.00",
       0, true},
      {"an upload request that throws after the store",
       [](VentaPorCobrar& v) {
         v.SincronizarVentaAuto = true;
         Capturar(v, {"100"});
       },
       [](Escenario& e) { e.fallaSubida = true; }, Aspecto::Exito,
       "antes, GeneraVenta 0, imprimir 11, enviar 11", kExito, kFalloTrasGuardar, 0, 100, "", "", 0, true},
      {"a held sale is paid, not stored anew",
       [](VentaPorCobrar& v) {
         // This id alone selects ActualizarVentaEnEspera. When IdVentaCredito is set as well, as
         // in a later row, the charge goes through GeneraVenta instead.
         v.IdVentaEnEspera = 5;
         Capturar(v, {"100"});
       },
       SinNada, Aspecto::Exito, "antes, ActualizarVentaEnEspera 0, imprimir 11", kExito, "", 0, 100, "", "",
       0, true},
      {"fully discounted without a customer",
       [](VentaPorCobrar& v) {
         v.VentaDescuentoTotal = true;
         v.Cliente.clear();
       },
       SinNada, Aspecto::BotonesDeVuelta, "", "Indique un cliente"},
      {"fully discounted, whatever the sale type",
       [](VentaPorCobrar& v) {
         // Seleccione is refused in an ordinary sale, as an earlier row shows. With the full
         // discount it passes, and no amount has to be captured either.
         v.VentaDescuentoTotal = true;
         v.Tipo = TipoPagoVenta::Seleccione;
         v.TotalVenta = v.SaldoPorPagar = 0;
       },
       SinNada, Aspecto::Exito, "antes, GeneraVenta 0, imprimir 11", kExito, "", 0, 0, "", "", 0, true},
      {"credit offline: refused before any amount check",
       [](VentaPorCobrar& v) {
         v.Tipo = TipoPagoVenta::Credito;
         v.ModoCreditoEmpresa = 2;
         Capturar(v, {"", "150"});
       },
       [](Escenario& e) { e.conexion = false; }, Aspecto::BotonesDeVuelta, "conexion", "",
       "Favor de verificar su conexión a internet!"},
      {"credit days refused",
       [](VentaPorCobrar& v) {
         // Differs from the customer 1 seen in the other credit rows, so "credito 2 100" proves
         // that the sale's own customer is sent.
         v.Tipo = TipoPagoVenta::Credito;
         v.ModoCreditoEmpresa = 2;
         v.IdCliente = 2;
         Capturar(v, {"100"});
       },
       [](Escenario& e) {
         // The box joins both texts with a colon and drops the "0:" in front of each.
         e.dias = RespuestaDiasCredito{0, QStringLiteral("0:Crédito no autorizado"), 0,
                                       QStringLiteral("0:El cliente excede su límite de crédito")};
       },
       Aspecto::BotonesDeVuelta, "conexion, credito 2 100", "",
       "Crédito no autorizado: El cliente excede su límite de crédito"},
      {"credit service times out: refused",
       [](VentaPorCobrar& v) {
         v.Tipo = TipoPagoVenta::Credito;
         v.ModoCreditoEmpresa = 2;
         Capturar(v, {"100"});
       },
       [](Escenario& e) { e.dias.reset(); }, Aspecto::BotonesDeVuelta, "conexion, credito 1 100", "",
       "Para realizar una venta a crédito es necesario tener conexión con comercial para validar el crédito "
       "del cliente."},
      {"no form typed on a credit sale with a payment",
       [](VentaPorCobrar& v) { v.Tipo = TipoPagoVenta::Credito; }, SinNada, Aspecto::BotonesDeVuelta,
       "conexion", "Debe seleccionar al menos una forma de pago"},
      {"credit 40 of 100: stored, sent, and the panel stays for the balance",
       [](VentaPorCobrar& v) {
         v.Tipo = TipoPagoVenta::Credito;
         v.ModoCreditoEmpresa = 2;
         v.SincronizarVentaAuto = true;
         Capturar(v, {"40"});
       },
       [](Escenario& e) {
         // 100 - 40 leaves 60. The store receives 60, the balance is then read back as 60, and the
         // answer takes it for both SaldoPorPagar and TotalVenta, ready for the next payment on
         // sale 11.
         e.idVentaCreditoNueva = 11;
         e.saldoCredito = 60;
       },
       Aspecto::MasPagos, "conexion, credito 1 100, antes, GeneraVenta 60, imprimir 11, enviar 11, saldo 11",
       kMasPagos, "", 60, 60, "Resta: MXN$60.00", "", 11, true},
      {"the next payment on it is checked again and stores only the payment",
       [](VentaPorCobrar& v) {
         v.Tipo = TipoPagoVenta::Credito;
         v.ModoCreditoEmpresa = 2;
         // IdVentaCredito without IdVentaConsultada keeps the payment on the road of a new sale:
         // connection, credit check for the 60 still owed, GeneraVenta and print. Compare the rows
         // that set both ids, which do none of this.
         v.IdVentaCredito = 11;
         v.TotalVenta = v.SaldoPorPagar = 60;
         Capturar(v, {"20"});
       },
       [](Escenario& e) { e.saldoCredito = 40; }, Aspecto::MasPagos,
       "conexion, credito 1 60, antes, GeneraVenta 40, imprimir 11, saldo 11", kMasPagos, "", 40, 40,
       "Resta: MXN$40.00", "", 11, true},
      {"credit without a payment, in a company that does not ask for days",
       [](VentaPorCobrar& v) {
         v.Tipo = TipoPagoVenta::Credito;
         v.AplicarPago = false;
         // ModoCreditoEmpresa is not set to 2 here, so the service must not be asked. The emptied
         // reply would make it throw, and the journal would show "credito".
         v.SaldoPorPagar = 0;
       },
       [](Escenario& e) { e.dias.reset(); }, Aspecto::Exito, "conexion, antes, GeneraVenta 0, imprimir 11",
       kExito, "", 0, 100, "", "", 0, true},
      {"a held credit sale already charged takes only the payment",
       [](VentaPorCobrar& v) {
         v.Tipo = TipoPagoVenta::Credito;
         v.IdVentaEnEspera = 5;
         // Both ids are 5, so the payment is stored through GeneraVenta. It settles the 60 in
         // full, hence no balance is read and the answer carries no credit sale on.
         v.IdVentaCredito = 5;
         v.TotalVenta = v.SaldoPorPagar = 60;
         Capturar(v, {"60"});
       },
       SinNada, Aspecto::Exito, "conexion, antes, GeneraVenta 0, imprimir 11", kExito, "", 0, 60, "", "", 0,
       true},
      {"balance 60 paid 20 on a stored credit sale",
       [](VentaPorCobrar& v) {
         v.Tipo = TipoPagoVenta::Credito;
         // With both ids set, the payment goes straight to AgregarPagoCredito: no connection or
         // credit check, no "antes" and no print. 60 - 20 = 40 is stored, and the balance read
         // back keeps the panel open.
         v.IdVentaCredito = v.IdVentaConsultada = 7;
         v.TotalVenta = v.SaldoPorPagar = 60;
         Capturar(v, {"20"});
       },
       [](Escenario& e) { e.saldoCredito = 40; }, Aspecto::MasPagos, "AgregarPagoCredito 40, saldo 7",
       kMasPagos, "", 40, 40, "Resta: MXN$40.00", "", 7},
      {"the whole balance paid on a stored credit sale",
       [](VentaPorCobrar& v) {
         v.Tipo = TipoPagoVenta::Credito;
         v.IdVentaCredito = v.IdVentaConsultada = 7;
         v.TotalVenta = v.SaldoPorPagar = 60;
         // 60 - 100 = -40 means 40 of change and nothing left to owe, so ObtenerSaldoVentaCredito
         // is not called.
         Capturar(v, {"100"});
       },
       SinNada, Aspecto::Exito, "AgregarPagoCredito -40", kExito, "", -40, 60, "", "$ 40.00", 0, true},
      {"a balance that cannot be read after a stored credit payment",
       [](VentaPorCobrar& v) {
         v.Tipo = TipoPagoVenta::Credito;
         v.IdVentaCredito = v.IdVentaConsultada = 7;
         v.TotalVenta = v.SaldoPorPagar = 60;
         // The payment is already stored when the read fails, so the charge ends as Exito instead
         // of inviting more payments. The answer keeps the computed 40 beside the old total of 60
         // and lets go of sale 7.
         Capturar(v, {"20"});
       },
       [](Escenario& e) { e.fallaSaldo = true; }, Aspecto::Exito, "AgregarPagoCredito 40, saldo 7", kExito,
       kSaldoNoLeido, 40, 60, "Resta: MXN$40.00", "", 0, true},
      {"a failed credit payment keeps the balance",
       [](VentaPorCobrar& v) {
         v.Tipo = TipoPagoVenta::Credito;
         v.IdVentaCredito = v.IdVentaConsultada = 7;
         v.TotalVenta = v.SaldoPorPagar = 60;
         // Guardar is offered 40, but nothing was stored, so the answer returns to 60 and keeps
         // sale 7 for another try.
         Capturar(v, {"20"});
       },
       [](Escenario& e) { e.fallaGuardado = true; }, Aspecto::BotonesDeVuelta, "AgregarPagoCredito 40",
       " Error Insertar Pedido : disk I/O error", "", 60, 60, "", "", 7},
  };
  for (const CasoRuta& c : casos) {
    SCOPED_TRACE(c.caso);
    // Sale, Escenario and fakes are built anew for each row; a shared journal would carry calls
    // from one row into the next.
    VentaPorCobrar venta = VentaDeCien();
    c.venta(venta);
    Escenario e;
    c.escenario(e);
    AlmacenFalso almacen(e);
    CreditoFalso credito(e);
    SalidaFalsa salida(e);
    TiposCambioFijos tipos;
    PuertosCobro puertos;
    // The ports are plain pointers to locals of this iteration, so puertos must not be used beyond
    // it.
    puertos.Almacen = &almacen;
    puertos.Credito = &credito;
    puertos.TiposCambio = &tipos;
    puertos.Impresion = e.conSalida ? &salida : nullptr;
    puertos.Subida = e.conSalida ? &salida : nullptr;
    puertos.HayConexion = [&e] {
      e.diario << QStringLiteral("conexion");
      return e.conexion;
    };
    puertos.SincronizandoFuera = [&e] { return e.sincronizando; };
    // Marks the moment before the write. The rows expect it ahead of GeneraVenta and
    // ActualizarVentaEnEspera, and absent before AgregarPagoCredito.
    puertos.AntesDeGuardar = [&e] { e.diario << QStringLiteral("antes"); };

    const ResultadoCobro r = EjecutarCobro(venta, puertos);
    EXPECT_EQ(r.aspecto, c.aspecto);
    // Joining an empty journal gives an empty text, which is how the refused rows show that no
    // logged port was reached.
    EXPECT_EQ(e.diario.join(QStringLiteral(", ")).toStdString(), c.diario);
    EXPECT_EQ(r.Mensaje.toStdString(), c.mensaje);
    EXPECT_EQ(r.CuadroMensaje.toStdString(), c.cuadro);
    EXPECT_DOUBLE_EQ(r.SaldoPorPagar, c.saldo);
    EXPECT_DOUBLE_EQ(r.TotalVenta, c.total);
    EXPECT_EQ(r.LineaCredito.toStdString(), c.lineaCredito);
    EXPECT_EQ(r.Cambio.toStdString(), c.cambio);
    EXPECT_EQ(r.IdVentaCredito, c.idVentaCredito);
    EXPECT_EQ(r.VentaEjecutada, c.ejecutada);
  }
}

// The print of a new credit sale carries the days its own check granted, so
// its ticket can show the due date; other sales carry none.
TEST(EjecutarCobro, ThePrintCarriesTheCreditDaysOfThisSalesOwnCheck) {
  CarpetaProgramaTemporal carpeta;  // the operation log
  class SalidaConDias : public ImpresionCobro {
   public:
    // -1 is a value that no case expects, so a print that arrives without its days fails.
    void ImprimirComprobanteVenta(int) override { dias << -1; }
    void ImprimirComprobanteVentaConDias(int, int d) override { dias << d; }
    QList<int> dias;
  };
  // The fake would grant 15 days to whoever asks. Only credit in mode 2 may show them; mode 1 and
  // the cash sale must print 0.
  struct Caso {
    const char* caso;
    TipoPagoVenta tipo;
    int modoCredito;
    int dias;
  } casos[] = {
      {"credit checked by the back office", TipoPagoVenta::Credito, 2, 15},
      {"credit without a check", TipoPagoVenta::Credito, 1, 0},
      {"cash", TipoPagoVenta::Contado, 2, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    VentaPorCobrar venta = VentaDeCien();
    venta.Tipo = c.tipo;
    venta.ModoCreditoEmpresa = c.modoCredito;
    // Without a payment the two credit rows end in Exito like the cash row, so one expectation
    // serves all three.
    venta.AplicarPago = false;
    Capturar(venta, {"100"});
    Escenario e;
    AlmacenFalso almacen(e);
    CreditoFalso credito(e);
    SalidaConDias salida;
    TiposCambioFijos tipos;
    PuertosCobro puertos;
    puertos.Almacen = &almacen;
    puertos.Credito = &credito;
    puertos.TiposCambio = &tipos;
    // Subida, SincronizandoFuera and AntesDeGuardar are not assigned in this test; the charge has
    // to work without them.
    puertos.Impresion = &salida;
    puertos.HayConexion = [] { return true; };
    EXPECT_EQ(EjecutarCobro(venta, puertos).aspecto, Aspecto::Exito) << e.diario.join(u',').toStdString();
    // Comparing the whole list also checks that the ticket was printed exactly once.
    EXPECT_EQ(salida.dias, QList<int>{c.dias});
  }
}

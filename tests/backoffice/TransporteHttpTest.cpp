/*
 * Runs the generated service clients over real HTTP against BackofficeFalso, a fake back office
 * that can be scripted per operation to fail, stall or close the connection. The tests check what
 * a caller gets back: typed rows next to a status element, or an ErrorSoap with its kind and its
 * SinEnviar flag. That flag matters most for writes, because it tells whether the request may
 * already have reached the server. Several tests also count the requests the fake received, to
 * prove that a call was repeated or held back. Transports keep state between calls, so whether a
 * test reuses one or makes a new one is part of what it checks.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "TransporteFalso.h"
#include "backoffice/soap/ErrorSoap.h"
#include "backoffice/wsClientes.h"
#include "backoffice/wsComercial.h"
#include "backoffice/wsEmpresas.h"
#include "backoffice/wsSeguridad.h"
#include "backoffice/wsUsuarios.h"
#include "fakes/backoffice/BackofficeFalso.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo::backoffice;
using zarvo::pruebas::BackofficeFalso;
using zarvo::pruebas::CarpetaProgramaTemporal;
using Modo = BackofficeFalso::Guion::Modo;

namespace {

// The stray spaces and the capitals are deliberate: the server must still accept this user, and
// the request must carry the name trimmed. The password's text is also searched for in error
// messages further down.
const soap::Credenciales kCajero{QStringLiteral("DEMO "), QStringLiteral(" Cajero1"),
                                 QStringLiteral("secreto1 ")};
const QString W = QStringLiteral("WINDOWS");

// Gives each test a fake server of its own, started before the body runs, and a temporary program
// folder that can be checked for stray files.
class ConBackoffice : public ::testing::Test {
 protected:
  void SetUp() override { servidor.Iniciar(); }
  // Makes a new transport on each call, so a kept connection or an earlier time-out does not carry
  // over. A test that needs that state must hold on to the client returned.
  wsComercialSoap Comercial(const soap::LimitesTransporte& l = {}) {
    return GetwsComercialSoap(servidor.UrlBase(), soap::NuevoTransporteHttp(l));
  }

  // Declared ahead of the server, so the folder is there before it and goes away after it.
  CarpetaProgramaTemporal carpeta;
  BackofficeFalso servidor;
};

}  // namespace

TEST_F(ConBackoffice, CallsGoThroughHttpAndReadTheShop) {
  const auto valida = GetwsSeguridadSoap(servidor.UrlBase()).ValidaCredencialesUsuario(kCajero);
  ASSERT_TRUE(valida.has_value());
  EXPECT_EQ(valida->valorRespuesta, QStringLiteral("True"));
  // Wrong credentials are an ordinary answer with the text "False", not an exception. The licence
  // and user in lower case keep the password as the one real difference.
  const auto invalida = GetwsSeguridadSoap(servidor.UrlBase())
                            .ValidaCredencialesUsuario(
                                {QStringLiteral("demo"), QStringLiteral("cajero1"), QStringLiteral("otra")});
  EXPECT_EQ(invalida->valorRespuesta, QStringLiteral("False"));

  const auto cajas = Comercial().ObtenerCajasPorIdTipoSistema(kCajero, W, 2);
  // In this list the first element carries the status and the rows follow it, hence
  // EstadoPrimerElemento together with FilasTrasEstado.
  EXPECT_EQ(soap::EstadoPrimerElemento(cajas)->Mensaje, QStringLiteral("Exito!"));
  const auto filas = soap::FilasTrasEstado(cajas);
  ASSERT_EQ(filas.size(), 2u);
  EXPECT_EQ(filas[0].Serie, QStringLiteral("A"));
  EXPECT_EQ(filas[0].folio, 101);
  EXPECT_EQ(filas[1].TipoCaja, 2);

  const auto peticion = servidor.Peticiones().last();
  EXPECT_EQ(peticion.servicio, QStringLiteral("wsComercial"));
  // The quotes belong to the header as the server receives it. The PeticionHttp given to a
  // transport holds the action without them.
  EXPECT_EQ(peticion.accionSoap, QStringLiteral("\"http://tempuri.org/ObtenerCajasPorIdTipoSistema\""));
  EXPECT_EQ(peticion.Parametro(QStringLiteral("usuario")), QStringLiteral("Cajero1"));

  const auto clientes =
      GetwsClientesSoap(servidor.UrlBase()).ObtenerClientesPorEmpresa(kCajero, W, QString(), 1);
  const auto c = soap::FilasTrasEstado(clientes);
  ASSERT_EQ(c.size(), 4u);
  // PrecioProducto_ and precioProducto are two separate fields, and the values 2 and "0" show that
  // neither is filled from the other.
  EXPECT_EQ(c[1].PrecioProducto_, 2);
  EXPECT_EQ(c[1].precioProducto.Texto(), QStringLiteral("0"));
  EXPECT_EQ(c[2].RazonSocial, QStringLiteral("Cocina \"El Buen Sazón\" & Hijos"));
  EXPECT_EQ(c[0].Lat, 19.0414f);

  // Here the status closes the list instead of opening it, so the other pair of helpers is needed;
  // the first pair would take a user row for the status.
  const auto gerentes = GetwsUsuariosSoap(servidor.UrlBase()).ObtenerUsuariosGerentes(kCajero);
  EXPECT_TRUE(soap::EstadoUltimoElemento(gerentes)->Exito());
  ASSERT_EQ(soap::FilasAntesDeEstado(gerentes).size(), 1u);
  EXPECT_EQ(soap::FilasAntesDeEstado(gerentes)[0].Usuario, QStringLiteral("gerente"));

  const auto empresas = GetwsEmpresasSoap(servidor.UrlBase()).ObtenerEmpresa(kCajero, W, 1);
  const auto empresa = soap::FilasTrasEstado(empresas);
  ASSERT_EQ(empresa.size(), 1u);
  EXPECT_EQ(empresa[0].NumeroDecimales, 2);
  // The amount keeps its final zero because a Decimal holds the digits as text; a double would
  // give 1250000.5.
  EXPECT_EQ(empresa[0].ImporteAnualFacturado.Texto(), QStringLiteral("1250000.50"));
}

// The same operation is called under three setups, so that a refusal, a success without rows and a
// normal list can be told apart by the status element and the rows after it.
TEST_F(ConBackoffice, ScriptedStatusAnswers) {
  servidor.Programar(QStringLiteral("ObtenerProductosPorVendedorPorEmpresa"),
                     {Modo::EstadoDistinto, -3, QStringLiteral("Licencia vencida")});
  auto productos = Comercial().ObtenerProductosPorVendedorPorEmpresa(kCajero, QString(), W, 1);
  // A refusal still arrives as a list, with the status as its single element, and raises no
  // exception.
  ASSERT_EQ(productos.size(), 1);
  EXPECT_EQ(soap::EstadoPrimerElemento(productos)->Id, -3);
  EXPECT_EQ(soap::EstadoPrimerElemento(productos)->Mensaje, QStringLiteral("Licencia vencida"));

  // Success with nothing to list: the status says Exito and the rows are empty, which a caller
  // must not take for a failure.
  servidor.Programar(QStringLiteral("ObtenerProductosPorVendedorPorEmpresa"), {Modo::SoloEstado});
  productos = Comercial().ObtenerProductosPorVendedorPorEmpresa(kCajero, QString(), W, 1);
  EXPECT_TRUE(soap::EstadoPrimerElemento(productos)->Exito());
  EXPECT_TRUE(soap::FilasTrasEstado(productos).empty());

  // Drops the script, so the fake answers with its own eleven products again.
  servidor.Limpiar();
  productos = Comercial().ObtenerProductosPorVendedorPorEmpresa(kCajero, QString(), W, 1);
  EXPECT_EQ(soap::FilasTrasEstado(productos).size(), 11u);
  EXPECT_EQ(soap::FilasTrasEstado(productos)[3].Descripcion,
            QStringLiteral("Concha de vainilla & chocolate"));
}

TEST_F(ConBackoffice, EachFailureGivesItsKindAndWritesNothing) {
  const struct {
    const char* caso;
    BackofficeFalso::Guion guion;
    soap::TipoErrorSoap tipo;
    // Zero means that the status is not checked for this case.
    long estadoHttp;
  } casos[] = {
      {"fault",
       {Modo::Falla, 0, QStringLiteral("Sin conexión a la base")},
       soap::TipoErrorSoap::FallaSoap,
       500},
      {"server error page", {Modo::Error500}, soap::TipoErrorSoap::EstadoHttp, 500},
      {"gateway page after the call ran", {Modo::PierdeRespuesta}, soap::TipoErrorSoap::EstadoHttp, 502},
      {"html page", {Modo::NoXml}, soap::TipoErrorSoap::NoEsXml, 0},
      {"slower than the limit", {Modo::Normal, 0, {}, 10000}, soap::TipoErrorSoap::TiempoAgotado, 0},
  };
  for (const auto& c : casos) {
    // The script goes under "*" and not under the operation's name, and it takes the place of the
    // one from the case before.
    servidor.Programar(QStringLiteral("*"), c.guion);
    try {
      // A new transport for each case, with the third limit cut to 300 so that the answer delayed
      // by 10000 runs into it while the others have time to arrive.
      Comercial({5000, 5000, 300}).ObtenerFormasPago(kCajero, W);
      // Adds a failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << c.caso;
    } catch (const soap::ErrorSoap& e) {
      EXPECT_EQ(e.Tipo(), c.tipo) << c.caso << ": " << e.what();
      // The request left: even a fault may follow an applied write.
      EXPECT_FALSE(e.SinEnviar()) << c.caso;
      if (c.estadoHttp) {
        EXPECT_EQ(e.EstadoHttp(), c.estadoHttp) << c.caso;
      }
      if (c.tipo == soap::TipoErrorSoap::FallaSoap) {
        EXPECT_EQ(e.Mensaje(),
                  QStringLiteral("Server was unable to process request. ---> Sin conexión a la base"));
      }
      // The envelope carries the password, so an error text that quoted the request would leak it
      // to whoever shows or logs the message.
      EXPECT_FALSE(e.Mensaje().contains(QStringLiteral("secreto1"))) << c.caso;
    }
  }
  EXPECT_TRUE(QDir(carpeta.Ruta()).isEmpty());
}

// Uses no fixture, because its server has to be gone before the call is made. The inner block
// starts one just to obtain an address that was valid a moment ago.
TEST(TransporteHttp, ConnectionRefusedIsAConnectionError) {
  CarpetaProgramaTemporal carpeta;
  QString url;
  {
    BackofficeFalso servidor;
    servidor.Iniciar();
    url = servidor.UrlBase();
  }  // nothing listens there any more
  try {
    GetwsSeguridadSoap(url).ValidaCredencialesUsuario(kCajero);
    FAIL();
  } catch (const soap::ErrorSoap& e) {
    EXPECT_EQ(e.Tipo(), soap::TipoErrorSoap::Conexion) << e.what();
    EXPECT_STREQ(e.NombreClase(), "ESoapConexion");
    EXPECT_TRUE(e.SinEnviar());  // nothing left: a write can go again
  }
  EXPECT_TRUE(QDir(carpeta.Ruta()).isEmpty());
}

// The back office runs a call, then closes the kept-alive connection without
// a byte of answer. libcurl would post the request again on a new
// connection: a read may go twice, a write never.
TEST_F(ConBackoffice, KeptConnectionClosedWithoutAnswer) {
  // One row repeats a read and one forbids repeating a write. The operation's name both picks the
  // call to make and selects which requests are counted.
  const QString D = QStringLiteral("AgregarDetalleCorteCaja"), F = QStringLiteral("ObtenerFormasPago");
  const struct {
    const char* caso;
    QString operacion;
    int recibidas;  // requests of the operation that reached the fake
    bool falla;
  } casos[] = {
      {"read", F, 2, false},
      {"write", D, 1, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const auto comercial = Comercial();
    comercial.ObtenerFormasPago(kCajero, W);  // the connection is now kept
    // Also forgets the request just made, so the read is counted as 2, the closed one and its
    // repeat, and not as 3.
    servidor.Limpiar();
    BackofficeFalso::Guion cierra;
    cierra.modo = Modo::CierraConexion;
    // The connection is closed on the first call alone, so the repeated read finds a server that
    // answers.
    cierra.llamada = 1;
    servidor.Programar(c.operacion, cierra);
    try {
      if (c.operacion == D)
        comercial.AgregarDetalleCorteCaja(kCajero, W, 5, 7, 2);
      else
        EXPECT_FALSE(comercial.ObtenerFormasPago(kCajero, W).isEmpty());
      // Reached only when the call returned, which the read must do and the write must not.
      EXPECT_FALSE(c.falla);
    } catch (const soap::ErrorSoap& e) {
      EXPECT_TRUE(c.falla) << e.what();
      EXPECT_EQ(e.Tipo(), soap::TipoErrorSoap::Conexion);
      EXPECT_EQ(e.Mensaje(),
                QStringLiteral("Se perdió la respuesta del servidor: cerró la conexión sin responder"));
      // The back office may have applied the write before closing, so the error must not claim
      // that sending it again is harmless.
      EXPECT_FALSE(e.SinEnviar());
    }
    int recibidas = 0;
    for (const auto& p : servidor.Peticiones()) recibidas += p.operacion == c.operacion;
    EXPECT_EQ(recibidas, c.recibidas);
    // A default script replaces the closing one, so the read below gets a normal answer.
    servidor.Programar(c.operacion, {});
    // The transport goes on after the failure, on a new connection.
    EXPECT_FALSE(comercial.ObtenerFormasPago(kCajero, W).isEmpty());
  }
}

// A back office that went silent (not a byte of answer in time) is waited
// for once per transport (one run, one wait): the later calls fail at once,
// never sent, and say they never left. A new transport calls again. A slow
// answer cut at its deadline leaves the transport going on (the slow
// answers' tests).
TEST_F(ConBackoffice, AfterATimeOutTheTransportSendsNothingMore) {
  BackofficeFalso::Guion lento;
  lento.demoraMs = 2000;
  // Just the first call is slow. If a later one were sent it would be answered, and llamar would
  // report that as a failure.
  lento.llamada = 1;
  servidor.Programar(QStringLiteral("ObtenerFormasPago"), lento);
  const auto comercial = Comercial({5000, 5000, 300});
  // `enviada` tells whether this call is expected to have left, the opposite of what SinEnviar
  // reports.
  const auto llamar = [&comercial](bool enviada) {
    try {
      comercial.ObtenerFormasPago(kCajero, W);
      ADD_FAILURE() << "answered";
    } catch (const soap::ErrorSoap& e) {
      EXPECT_EQ(e.Tipo(), soap::TipoErrorSoap::TiempoAgotado) << e.what();
      EXPECT_EQ(e.SinEnviar(), !enviada) << e.what();
    }
  };
  llamar(true);
  const qsizetype recibidas = servidor.Peticiones().size();
  llamar(false);
  llamar(false);
  EXPECT_EQ(servidor.Peticiones().size(), recibidas);
  // The same server answers a new transport, so the refusals above came from the state of the old
  // one.
  EXPECT_FALSE(Comercial().ObtenerFormasPago(kCajero, W).isEmpty());
}

// A deadline that spans several calls: a list answer, whose own limits are
// minutes, ends when the time left runs out; a call made after it never
// leaves.
TEST_F(ConBackoffice, ACallThroughADeadlineEndsWhenItsTimeIsUp) {
  // The answer is held back far beyond the one-second deadline set below, so the deadline is what
  // ends the call.
  servidor.Programar(QStringLiteral("ObtenerCajasPorIdTipoSistema"), {Modo::Normal, 0, {}, 600000});
  const auto comercial = GetwsComercialSoap(
      servidor.UrlBase(),
      soap::TransporteConPlazo(soap::NuevoTransporteHttp(),
                               std::chrono::steady_clock::now() + std::chrono::seconds(1)));
  try {
    comercial.ObtenerCajasPorIdTipoSistema(kCajero, W, 2);
    ADD_FAILURE() << "answered";
  } catch (const soap::ErrorSoap& e) {
    EXPECT_EQ(e.Tipo(), soap::TipoErrorSoap::TiempoAgotado) << e.what();
    EXPECT_FALSE(e.SinEnviar());
  }

  // A recording transport under the deadline can show that an expired call is not passed on at
  // all, which an error by itself would not prove.
  auto falso = std::make_shared<zarvo::pruebas::TransporteFalso>(
      zarvo::pruebas::SobreRespuesta(QStringLiteral("ObtenerFormasPago"), QString()));
  // The deadline is the present moment, so it has passed by the time the call is made.
  const auto vencido = GetwsComercialSoap(servidor.UrlBase(),
                                          soap::TransporteConPlazo(falso, std::chrono::steady_clock::now()));
  try {
    vencido.ObtenerFormasPago(kCajero, W);
    ADD_FAILURE() << "answered";
  } catch (const soap::ErrorSoap& e) {
    EXPECT_EQ(e.Tipo(), soap::TipoErrorSoap::TiempoAgotado) << e.what();
    EXPECT_TRUE(e.SinEnviar());
  }
  EXPECT_TRUE(falso->peticiones.isEmpty());

  // Each call is given what is left, never more than the transport allows it.
  const auto vigente = GetwsComercialSoap(
      servidor.UrlBase(),
      soap::TransporteConPlazo(falso, std::chrono::steady_clock::now() + std::chrono::seconds(30)));
  vigente.ObtenerFormasPago(kCajero, W);
  ASSERT_EQ(falso->peticiones.size(), 1);
  // Only bounds can be checked: some of the 30 seconds is gone before the call reaches the
  // transport, so the exact figure differs from run to run.
  EXPECT_GT(falso->peticiones[0].plazoMs, 0);
  EXPECT_LE(falso->peticiones[0].plazoMs, 30000);
}

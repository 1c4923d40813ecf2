// The scale's address rule, its weight text and its client against a fake
// HTTPS scale.

#include <gtest/gtest.h>

#include "backoffice/soap/Transporte.h"
#include "fakes/scale/BasculaFalsa.h"
#include "sale/Bascula.h"
#include "support/DireccionSinServidor.h"

using namespace zarvo;
using pruebas::BasculaFalsa;

namespace {

// One address and the verdict expected for it. Host and port are compared just for valid
// addresses, so the rejected rows leave them as "" and 0. The name becomes part of the test's
// name, so it must be unique and hold only letters, digits and underscores.
struct Url {
  const char* nombre;
  const char* url;
  MotivoUrlBascula motivo;
  const char* host;
  int puerto;
};

class UrlDeBascula : public ::testing::TestWithParam<Url> {};

TEST_P(UrlDeBascula, OnlyHttpsHostAndPortPass) {
  const Url& u = GetParam();
  const UrlBascula revisada = RevisarUrlBascula(QString::fromUtf8(u.url));
  EXPECT_EQ(revisada.Motivo, u.motivo);
  if (u.motivo == MotivoUrlBascula::Valida) {
    EXPECT_EQ(revisada.Direccion.Host, QString::fromUtf8(u.host));
    EXPECT_EQ(revisada.Direccion.Puerto, u.puerto);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, UrlDeBascula,
    ::testing::Values(Url{"ip_con_puerto", "https://192.168.1.20:8080", MotivoUrlBascula::Valida,
                          "192.168.1.20", 8080},
                      Url{"nombre_con_puerto", "https://bascula-1.tienda:443", MotivoUrlBascula::Valida,
                          "bascula-1.tienda", 443},
                      Url{"puertos_extremos", "https://h:65535", MotivoUrlBascula::Valida, "h", 65535},
                      Url{"vacia", "", MotivoUrlBascula::Vacia, "", 0},
                      Url{"http", "http://192.168.1.20:8080", MotivoUrlBascula::SinProtocolo, "", 0},
                      Url{"mayusculas", "HTTPS://h:1", MotivoUrlBascula::SinProtocolo, "", 0},
                      Url{"sin_puerto", "https://bascula", MotivoUrlBascula::Malformada, "", 0},
                      Url{"ruta_tras_puerto", "https://h:8080/peso", MotivoUrlBascula::Malformada, "", 0},
                      Url{"basura_delante", "x https://h:1", MotivoUrlBascula::Malformada, "", 0},
                      Url{"https_repetido", "https://https://h:1", MotivoUrlBascula::Malformada, "", 0},
                      Url{"puerto_cero", "https://h:0", MotivoUrlBascula::Malformada, "", 0},
                      Url{"puerto_grande", "https://h:65536", MotivoUrlBascula::Malformada, "", 0},
                      Url{"puerto_no_numero", "https://h:80a", MotivoUrlBascula::Malformada, "", 0},
                      Url{"dos_puntos_dobles", "https://h:1:2", MotivoUrlBascula::Malformada, "", 0},
                      Url{"blanco_al_final", "https://h:1 ", MotivoUrlBascula::Malformada, "", 0},
                      Url{"usuario_en_host", "https://u@h:1", MotivoUrlBascula::Malformada, "", 0},
                      Url{"salto_de_linea", "https://h:1\n", MotivoUrlBascula::Malformada, "", 0}),
    [](const auto& info) { return std::string(info.param.nombre); });

struct Texto {
  const char* nombre;
  double peso;
  const char* texto;
};

class TextoDePeso : public ::testing::TestWithParam<Texto> {};

TEST_P(TextoDePeso, GeneralFloatFormat) {
  EXPECT_EQ(TextoPeso(GetParam().peso), QString::fromUtf8(GetParam().texto));
}

// 0.1 + 0.2 is stored as 0.30000000000000004, and fifteen significant digits bring it back to 0.3.
// Plain notation reaches down to 0.00001; the smaller 0.0000015 and the sixteen-digit 1e15 switch
// to an exponent, written with its sign and without padding zeros.
INSTANTIATE_TEST_SUITE_P(Casos, TextoDePeso,
                         ::testing::Values(Texto{"decimales", 1.25, "1.25"}, Texto{"entero", 6, "6"},
                                           Texto{"cero", 0, "0"}, Texto{"negativo", -0.5, "-0.5"},
                                           Texto{"quince_cifras", 0.1 + 0.2, "0.3"},
                                           Texto{"limite_inferior", 0.00001, "0.00001"},
                                           Texto{"cientifico", 0.0000015, "1.5E-6"},
                                           Texto{"grande", 1e15, "1E+15"}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(CantidadPesada, DividesByTheSaleUnitFactorWhichIsOneWhenNotPositive) {
  EXPECT_DOUBLE_EQ(CantidadPesada(6, 12), 0.5);
  // Used as they are, a factor of 0 would give an infinite quantity and -2 would turn 6 into -3.
  EXPECT_DOUBLE_EQ(CantidadPesada(6, 0), 6);
  EXPECT_DOUBLE_EQ(CantidadPesada(6, -2), 6);
}

// Each test starts its own fake scale on a local port and reads it through Fallo, which turns the
// outcome into a value that can be compared.
class ClienteBascula : public ::testing::Test {
 protected:
  // Runs once before the first test of a suite. RespuestaSinPeso inherits it and is a suite of its
  // own, so the transport may be started more than once in a run.
  static void SetUpTestSuite() { backoffice::soap::IniciarTransporte(); }

  static DireccionBascula Direccion(const BasculaFalsa& bascula) {
    return {QStringLiteral("127.0.0.1"), bascula.Puerto()};
  }
  // Trusts the fake's own authority. Without this the fake's default certificate is refused.
  static OpcionesBascula ConCA() { return {QString::fromStdString(BasculaFalsa::RutaCA())}; }

  // The kind of the failure, or nullopt with the weight read.
  static std::optional<ErrorBascula::Tipo> Fallo(const DireccionBascula& direccion,
                                                 const OpcionesBascula& opciones, double* peso = nullptr) {
    try {
      const double leido = NuevoClienteBascula(direccion, opciones)->DamePeso();
      if (peso) *peso = leido;
      return std::nullopt;
    } catch (const ErrorBascula& e) {
      return e.tipo();
    }
  }
};

TEST_F(ClienteBascula, ReadsTheWeightOnTheWeightPath) {
  BasculaFalsa bascula;
  bascula.Peso(1.25);
  double peso = 0;
  EXPECT_EQ(Fallo(Direccion(bascula), ConCA(), &peso), std::nullopt);
  EXPECT_DOUBLE_EQ(peso, 1.25);
  // The weight alone would not show which path was asked for, so the fake's last request is
  // compared too.
  EXPECT_EQ(bascula.UltimaRuta(), kRutaDamePeso);
}

TEST_F(ClienteBascula, TheHostNameIsCheckedAgainstTheCertificate) {
  BasculaFalsa bascula;
  double peso = 0;
  EXPECT_EQ(Fallo({QStringLiteral("localhost"), bascula.Puerto()}, ConCA(), &peso), std::nullopt);
  BasculaFalsa otroNombre(BasculaFalsa::Certificado::OtroNombre);
  EXPECT_EQ(Fallo(Direccion(otroNombre), ConCA()), ErrorBascula::Tipo::Certificado);
}

TEST_F(ClienteBascula, AnAuthorityNotTrustedGivesNoWeight) {
  BasculaFalsa ajena(BasculaFalsa::Certificado::OtraAutoridad);
  // The scale has a weight ready, so the failure comes from the certificate and not from an empty
  // answer.
  ajena.Peso(2);
  EXPECT_EQ(Fallo(Direccion(ajena), ConCA()), ErrorBascula::Tipo::Certificado);
  // Without the setting only the system's authorities count.
  BasculaFalsa prueba;
  // The same kind of scale is read without trouble when ConCA is passed, so the options make the
  // difference here.
  EXPECT_EQ(Fallo(Direccion(prueba), OpcionesBascula{}), ErrorBascula::Tipo::Certificado);
}

TEST_F(ClienteBascula, ARefusedConnectionIsAConnectionFailure) {
  // Takes the port from the end of the address: what follows the last colon, less one closing
  // character. With "40123/" left whole, toInt would give 0. The pieces are views into the address
  // text, so the chain is kept in one expression.
  const int puerto = QStringView(pruebas::UrlSinServidor()).split(u':').last().chopped(1).toInt();
  EXPECT_EQ(Fallo({QStringLiteral("127.0.0.1"), puerto}, ConCA()), ErrorBascula::Tipo::Conexion);
}

TEST_F(ClienteBascula, AScaleThatDoesNotAnswerIsATimeOut) {
  BasculaFalsa muda;
  muda.Retener();
  // Both limits drop to 100 ms, so the test does not sit through the default waits.
  OpcionesBascula breve = ConCA();
  breve.ConectarMs = 100;
  breve.LeerMs = 100;
  EXPECT_EQ(Fallo(Direccion(muda), breve), ErrorBascula::Tipo::Tiempo);
}

// A body and an HTTP status from which no weight may be read.
struct Cuerpo {
  const char* nombre;
  const char* cuerpo;
  int estado;
};

// Adds the parameter through WithParamInterface because TestWithParam would bring in a second copy
// of the Test base that ClienteBascula already has.
class RespuestaSinPeso : public ClienteBascula, public ::testing::WithParamInterface<Cuerpo> {};

TEST_P(RespuestaSinPeso, IsAnAnswerFailure) {
  BasculaFalsa bascula;
  bascula.Cuerpo(GetParam().cuerpo, GetParam().estado);
  EXPECT_EQ(Fallo(Direccion(bascula), ConCA()), ErrorBascula::Tipo::Respuesta);
}

// The 500 row has a good body, so the status alone must refuse it. A weight in quotes is not
// converted, and 1e400 is beyond the largest double, about 1.8e308. None of these answers may pass
// as a weight of zero.
INSTANTIATE_TEST_SUITE_P(Casos, RespuestaSinPeso,
                         ::testing::Values(Cuerpo{"estado_500", "{\"result\":[1.5]}", 500},
                                           Cuerpo{"no_json", "1.5", 200},
                                           Cuerpo{"texto", "{\"result\":[\"1.5\"]}", 200},
                                           Cuerpo{"vacio", "{\"result\":[]}", 200},
                                           Cuerpo{"sin_result", "{\"peso\":[1.5]}", 200},
                                           Cuerpo{"nulo", "{\"result\":[null]}", 200},
                                           Cuerpo{"desborda", "{\"result\":[1e400]}", 200}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace

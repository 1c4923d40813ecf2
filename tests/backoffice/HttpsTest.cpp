/*
 * Checks that the client refuses an HTTPS server whose certificate it cannot verify, before the
 * password leaves. A local TLS server runs on its own thread with a certificate made on the spot,
 * and its handler only raises a flag. The call must fail with a connection error and the flag must
 * stay down.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <atomic>
#include <thread>

#include "backoffice/soap/ErrorSoap.h"
#include "backoffice/wsSeguridad.h"
#include "support/ArranqueServidor.h"

using namespace zarvo::backoffice;

namespace {

// A certificate for 127.0.0.1 signed by itself: no trusted authority vouches for it.
struct Autofirmado {
  EVP_PKEY* clave = EVP_EC_gen("P-256");
  X509* certificado = X509_new();

  Autofirmado() {
    // Version numbers count from zero, so 2 means X.509 version 3.
    X509_set_version(certificado, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificado), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificado), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificado), 3600);
    X509_set_pubkey(certificado, clave);
    X509_NAME* nombre = X509_get_subject_name(certificado);
    X509_NAME_add_entry_by_txt(nombre, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(certificado, nombre);
    X509_sign(certificado, clave, EVP_sha256());
  }
  ~Autofirmado() {
    X509_free(certificado);
    EVP_PKEY_free(clave);
  }
};

}  // namespace

TEST(TransporteHttps, AnUntrustedCertificateStopsTheCallBeforeAnythingIsSent) {
  Autofirmado a;
  httplib::SSLServer servidor(a.certificado, a.clave);
  // Atomic because the handler sets it on a server thread while the test reads it.
  std::atomic<bool> atendido{false};
  servidor.Post(".*", [&](const httplib::Request&, httplib::Response& res) {
    atendido = true;
    res.set_content("<x/>", "text/xml");
  });
  const int puerto = servidor.bind_to_any_port("127.0.0.1");
  ASSERT_GT(puerto, 0);
  std::thread hilo([&] { servidor.listen_after_bind(); });
  zarvo::pruebas::EsperarArranque(servidor, hilo);

  try {
    GetwsSeguridadSoap(QStringLiteral("https://127.0.0.1:%1/").arg(puerto))
        .ValidaCredencialesUsuario(
            {QStringLiteral("demo"), QStringLiteral("cajero1"), QStringLiteral("secreto1")});
    ADD_FAILURE() << "an unverified server was trusted";
  } catch (const soap::ErrorSoap& e) {
    EXPECT_EQ(e.Tipo(), soap::TipoErrorSoap::Conexion) << e.what();
  }
  EXPECT_FALSE(atendido) << "the request with the password reached an unverified server";
  // Must come before join(), which waits for listen_after_bind() to return.
  servidor.stop();
  hilo.join();
}

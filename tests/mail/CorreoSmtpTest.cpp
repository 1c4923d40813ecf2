/*
 * Runs CorreoSmtp against a fake server on this machine and checks both the result the caller gets
 * and what the server really accepted. The fixture builds a matching account, message and server
 * options, and each test then changes the one thing it is about. Accepted messages are taken apart
 * by LeerCorreo, so the sender is judged by an independent reader. Failure tests also look at the
 * server's side, because an error result alone would not prove that no message was accepted.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QList>
#include <optional>

#include "CorreoLeido.h"
#include "core/ArchivoZip.h"
#include "core/CorreoSmtp.h"
#include "fakes/smtp/ServidorSmtpFalso.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;
using zarvo::pruebas::CarpetaProgramaTemporal;
using zarvo::pruebas::LeerCorreo;
using Servidor = zarvo::pruebas::ServidorSmtpFalso;
using Tls = Servidor::Tls;

namespace {

const QString kDestinatario = QStringLiteral("soporte@ejemplo.test");

class CorreoSmtpTest : public ::testing::Test {
 protected:
  // The account the fake accepts, in the mode the server speaks.
  static CuentaCorreo Cuenta(const Servidor& servidor, Tls tls) {
    // Default options supply the user and password, so the account matches any server whose own
    // two fields were left at their defaults.
    const Servidor::Opciones op;
    // The last value is true for STARTTLS and false for TLS from the first byte. Tls::Ninguno also
    // gives true, which makes the client ask for an upgrade that server never offers.
    return {QStringLiteral("localhost"), servidor.Puerto(), QString::fromStdString(op.usuario),
            QString::fromStdString(op.clave), tls != Tls::Implicito};
  }
  // The body holds a non-ASCII letter, so even the plainest message needs a declared charset.
  static MensajeCorreo Mensaje(const QString& destinatario = kDestinatario) {
    return {QStringLiteral("envios@tienda.test"),
            destinatario,
            QStringLiteral("Logs de Operaciones y Excepciones"),
            QStringLiteral("Fecha de envío: 01/02/2024"),
            {}};
  }
  static Servidor::Opciones Opciones(Tls tls) {
    Servidor::Opciones op;
    op.tls = tls;
    return op;
  }
  // Trusts the test CA explicitly; a CorreoSmtp built without this path does not accept the fake's
  // certificates, which the TLS tests rely on.
  static ResultadoCorreo EnviarConCA(const CuentaCorreo& cuenta, const MensajeCorreo& mensaje) {
    return CorreoSmtp(QString::fromStdString(Servidor::RutaCA())).Enviar(cuenta, mensaje);
  }

  // A zip of one log file, named as given, in the program folder.
  QString ZipDePrueba(const QString& nombre) {
    QFile log(carpeta_.Archivo(QStringLiteral("LogOperacionPosDesconectado.txt")));
    EXPECT_TRUE(log.open(QIODevice::WriteOnly));
    // Three hundred equal lines give the archive a log of some length instead of a single short
    // line.
    log.write(QByteArray("01/02/2024 10:00:00-Se inició la verificación de internet\r\n").repeated(300));
    // Closing flushes the buffered text to disk before the archive is made from the file's path.
    log.close();
    CrearArchivoZip(carpeta_.Archivo(nombre), {log.fileName()});
    return carpeta_.Archivo(nombre);
  }

  CarpetaProgramaTemporal carpeta_;
};

// An unreadable file gives an empty array rather than a failure, so a comparison with real content
// is what reveals it.
QByteArray Bytes(const QString& ruta) {
  QFile archivo(ruta);
  return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
}

TEST_F(CorreoSmtpTest, TheMessageArrivesWholeInBothTlsModes) {
  struct Caso {
    const char* nombre;
    Tls tls;
    const char* mecanismo;
    QString asunto;
    QString adjunto;  // empty: none
  };
  // The cases mix both TLS modes, both login mechanisms, messages with and without an attachment,
  // and subjects that are plain, long and non-ASCII, or contain a line break.
  const QList<Caso> casos = {
      {"STARTTLS, LOGIN, logs", Tls::StartTls, "LOGIN", QStringLiteral("Logs de Operaciones y Excepciones"),
       QStringLiteral("LOGS_01022024.zip")},
      {"implicit, PLAIN, long non-ASCII subject and name", Tls::Implicito, "PLAIN",
       QStringLiteral("Respaldo de la base de datos — sucursal Peñasco, caja número 3, envío «automático» ☃"),
       QStringLiteral("Respaldo año 2024 «caja».zip")},
      {"STARTTLS, PLAIN, no attachment", Tls::StartTls, "PLAIN", QStringLiteral("BD"), {}},
      {"implicit, LOGIN, subject trying to add a header",
       Tls::Implicito,
       "LOGIN",
       QStringLiteral("Aviso\r\nBcc: intruso@otro.test"),
       {}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    Servidor::Opciones op = Opciones(caso.tls);
    // With a single mechanism on offer the client cannot fall back to the other, so each case
    // really exercises the one it names.
    op.mecanismos = {caso.mecanismo};
    Servidor servidor(op);
    MensajeCorreo mensaje = Mensaje();
    mensaje.Asunto = caso.asunto;
    // The bare "\n" is deliberate: the body is expected to arrive with CRLF, as the check on the
    // first part shows.
    mensaje.Cuerpo = QStringLiteral("Fecha de envío: 01/02/2024\nSegunda línea");
    if (!caso.adjunto.isEmpty()) mensaje.RutaAdjunto = ZipDePrueba(caso.adjunto);

    const ResultadoCorreo r = EnviarConCA(Cuenta(servidor, caso.tls), mensaje);

    ASSERT_TRUE(r.Enviado()) << r.Mensaje.toStdString();
    const auto recibidos = servidor.Mensajes();
    // Fatal, because the lines below index the first message.
    ASSERT_EQ(recibidos.size(), 1u);
    EXPECT_EQ(recibidos[0].remitente, "envios@tienda.test");
    EXPECT_EQ(recibidos[0].destinatarios, std::vector<std::string>{kDestinatario.toStdString()});
    const auto correo = LeerCorreo(recibidos[0].datos);
    EXPECT_EQ(correo.encabezados.value("from"), "envios@tienda.test");
    EXPECT_EQ(correo.encabezados.value("to"), kDestinatario.toLatin1());
    EXPECT_TRUE(correo.encabezados.contains("date"));
    // A raw line break in the subject would start a new header line, and LeerCorreo would then
    // list "bcc" among the names.
    EXPECT_FALSE(correo.nombresEncabezados.contains("bcc"));
    // For the subject with a line break this expects the break back intact, so it has to travel
    // inside the encoded words and not be stripped.
    EXPECT_EQ(correo.asunto, caso.asunto);
    // Without an attachment there is no second part; the count must be right before partes[1] is
    // read.
    ASSERT_EQ(correo.partes.size(), caso.adjunto.isEmpty() ? 1 : 2);
    EXPECT_TRUE(correo.partes[0].encabezados.value("content-type").toLower().contains("charset=utf-8"));
    EXPECT_EQ(QString::fromUtf8(correo.partes[0].contenido),
              QStringLiteral("Fecha de envío: 01/02/2024\r\nSegunda línea"));
    if (!caso.adjunto.isEmpty()) {
      EXPECT_EQ(correo.partes[1].nombreAdjunto, caso.adjunto);
      // Compared with the file on disk, so damage from the base64 encoding or from line handling
      // would show up.
      EXPECT_EQ(correo.partes[1].contenido, Bytes(mensaje.RutaAdjunto));
    }
  }
}

TEST_F(CorreoSmtpTest, ARefusedLoginIsAnErrorAndNothingIsSent) {
  for (const char* mecanismo : {"PLAIN", "LOGIN"}) {
    SCOPED_TRACE(mecanismo);
    Servidor::Opciones op = Opciones(Tls::StartTls);
    op.mecanismos = {mecanismo};
    Servidor servidor(op);
    CuentaCorreo cuenta = Cuenta(servidor, Tls::StartTls);
    // Only the password is wrong and the CA is trusted, so the failure can come from the login and
    // not from the channel.
    cuenta.Clave = QStringLiteral("otra-clave");

    const ResultadoCorreo r = EnviarConCA(cuenta, Mensaje());

    EXPECT_EQ(r.Estado, EstadoCorreo::Autenticacion) << r.Mensaje.toStdString();
    EXPECT_FALSE(r.Mensaje.isEmpty());
    EXPECT_TRUE(servidor.Mensajes().empty());
  }
}

// Each case breaks the secure channel in a different way, and all must end in the same Tls state
// with no message accepted.
TEST_F(CorreoSmtpTest, WithoutATrustedSecureChannelNothingIsSent) {
  struct Caso {
    const char* nombre;
    Tls servidor;
    Servidor::Certificado certificado;
    bool usaSSL;
    bool conCA;
  };
  // The third case trusts the CA but gets a certificate for another host, so checking the
  // signature alone would not pass it. In the last one the client expects TLS at once while the
  // server greets in plain text.
  const QList<Caso> casos = {
      {"implicit, CA not trusted", Tls::Implicito, Servidor::Certificado::Localhost, false, false},
      {"STARTTLS, CA not trusted", Tls::StartTls, Servidor::Certificado::Localhost, true, false},
      {"certificate for another host", Tls::Implicito, Servidor::Certificado::Ajeno, false, true},
      {"server never offers STARTTLS", Tls::Ninguno, Servidor::Certificado::Localhost, true, true},
      {"implicit TLS against a plain greeting", Tls::StartTls, Servidor::Certificado::Localhost, false, true},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    Servidor::Opciones op = Opciones(caso.servidor);
    op.certificado = caso.certificado;
    Servidor servidor(op);
    CuentaCorreo cuenta = Cuenta(servidor, caso.servidor);
    // Overrides the mode Cuenta derived from the server, which the last case needs: a STARTTLS
    // server would otherwise get a STARTTLS client.
    cuenta.UsaSSL = caso.usaSSL;

    const ResultadoCorreo r =
        caso.conCA ? EnviarConCA(cuenta, Mensaje()) : CorreoSmtp().Enviar(cuenta, Mensaje());

    EXPECT_EQ(r.Estado, EstadoCorreo::Tls) << r.Mensaje.toStdString();
    EXPECT_TRUE(servidor.Mensajes().empty());
  }
}

TEST_F(CorreoSmtpTest, AnAddressThatIsNotOnePlainAddressIsRefusedBeforeConnecting) {
  struct Caso {
    QString destinatario;
    QString remitente;
  };
  const QString remitente = QStringLiteral("envios@tienda.test");
  // Covers line breaks, lists with several separators, a display name, angle brackets that would
  // close the SMTP path early, and addresses with a missing or doubled "@". The last case puts the
  // fault in the sender instead.
  const QList<Caso> casos = {
      {QStringLiteral("soporte@ejemplo.test\r\nBcc: intruso@otro.test"), remitente},
      {QStringLiteral("soporte@ejemplo.test\n"), remitente},
      {QStringLiteral("soporte@ejemplo.test, otro@ejemplo.test"), remitente},
      {QStringLiteral("soporte@ejemplo.test;otro@ejemplo.test"), remitente},
      {QStringLiteral("soporte@ejemplo.test otro@ejemplo.test"), remitente},
      {QStringLiteral("Soporte <soporte@ejemplo.test>"), remitente},
      {QStringLiteral("soporte@ejemplo.test>,<otro@ejemplo.test"), remitente},
      {QStringLiteral("soporte@@ejemplo.test"), remitente},
      {QStringLiteral("soporte.ejemplo.test"), remitente},
      {QStringLiteral("@ejemplo.test"), remitente},
      {QString(), remitente},
      {kDestinatario, QStringLiteral("envios@tienda.test\r\nBcc: intruso@otro.test")},
  };
  // One server serves all the cases, so a single count after the loop covers every attempt.
  Servidor servidor(Opciones(Tls::StartTls));
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.destinatario.toStdString() + " / " + caso.remitente.toStdString());
    MensajeCorreo mensaje = Mensaje(caso.destinatario);
    mensaje.Remitente = caso.remitente;
    const ResultadoCorreo r = EnviarConCA(Cuenta(servidor, Tls::StartTls), mensaje);
    EXPECT_EQ(r.Estado, EstadoCorreo::DatosInvalidos);
    // The text must name the field at fault: a case with the good sender is about the recipient,
    // the other one about the sender.
    EXPECT_TRUE(r.Mensaje.contains(caso.remitente == remitente ? QStringLiteral("destinatario")
                                                               : QStringLiteral("remitente")))
        << r.Mensaje.toStdString();
  }
  // Zero connections shows the addresses were refused before any network use, not by the server's
  // answer.
  EXPECT_EQ(servidor.Conexiones(), 0);
}

TEST_F(CorreoSmtpTest, ARecipientTheServerRefusesIsReportedAsSuch) {
  Servidor::Opciones op = Opciones(Tls::Implicito);
  // The login still succeeds here; the 550 answer comes only at RCPT TO, which must give its own
  // state and not a general failure.
  op.destinatarioRechazado = kDestinatario.toStdString();
  Servidor servidor(op);
  const ResultadoCorreo r = EnviarConCA(Cuenta(servidor, Tls::Implicito), Mensaje());
  EXPECT_EQ(r.Estado, EstadoCorreo::DestinatarioRechazado) << r.Mensaje.toStdString();
  EXPECT_TRUE(servidor.Mensajes().empty());
}

TEST_F(CorreoSmtpTest, AServerThatIsNotThereCannotBeReached) {
  // Held in an optional so that the server can be destroyed while the test goes on.
  std::optional<Servidor> apagado(std::in_place, Opciones(Tls::Implicito));
  // The port must be read before the reset; afterwards nothing should be listening on it, so the
  // connection itself fails.
  const CuentaCorreo cuenta = Cuenta(*apagado, Tls::Implicito);
  apagado.reset();
  const ResultadoCorreo r = EnviarConCA(cuenta, Mensaje());
  EXPECT_EQ(r.Estado, EstadoCorreo::SinConexion) << r.Mensaje.toStdString();
}

TEST_F(CorreoSmtpTest, ThePasswordAppearsInNoMessageNorFileOfTheProgramFolder) {
  Servidor servidor(Opciones(Tls::StartTls));
  CuentaCorreo cuenta = Cuenta(servidor, Tls::StartTls);
  MensajeCorreo mensaje = Mensaje();
  mensaje.RutaAdjunto = ZipDePrueba(QStringLiteral("LOGS_01022024.zip"));
  // Gathers three outcomes, a delivery, an untrusted certificate and a refused login, since each
  // may word its message differently.
  QList<ResultadoCorreo> resultados;
  resultados << EnviarConCA(cuenta, mensaje);
  resultados << CorreoSmtp().Enviar(cuenta, mensaje);  // certificate not trusted
  cuenta.Clave = QStringLiteral("Rechazada-Clave-5512");
  resultados << EnviarConCA(cuenta, mensaje);
  ASSERT_TRUE(resultados[0].Enviado());
  // Confirms that the wrong password really reached the login step; otherwise its absence from the
  // message would prove little.
  ASSERT_EQ(resultados[2].Estado, EstadoCorreo::Autenticacion);

  // Both the accepted and the refused password are searched for in all the results and in the
  // files directly inside the program folder.
  for (const QString& clave : {QString::fromStdString(Servidor::Opciones().clave), cuenta.Clave}) {
    for (const ResultadoCorreo& r : resultados) EXPECT_FALSE(r.Mensaje.contains(clave));
    for (const QFileInfo& archivo : QDir(carpeta_.Ruta()).entryInfoList(QDir::Files)) {
      EXPECT_FALSE(Bytes(archivo.filePath()).contains(clave.toUtf8())) << archivo.fileName().toStdString();
      // AUTH LOGIN sends the password in base64, so a logged dialogue would hold this form and not
      // the plain text.
      EXPECT_FALSE(Bytes(archivo.filePath()).contains(clave.toUtf8().toBase64()));
    }
  }
}

}  // namespace

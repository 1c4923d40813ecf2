/*
 * Checks, composes and sends one mail over SMTP with libcurl. Enviar refuses bad data first, reads
 * the attachment, has ComponerMensaje build the whole MIME text in memory and passes it to
 * Transmitir, where libcurl pulls it through LeerMensaje. Clasificar then turns libcurl's code
 * into an EstadoCorreo and a text for the user. The address checks must run before composing,
 * because the addresses are written into header lines as they are. Nothing but the CA path is kept
 * between sendings.
 */
#include "core/CorreoSmtp.h"

#include <curl/curl.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUuid>
#include <algorithm>
#include <cstring>
#include <memory>

namespace zarvo {
namespace {

// Limits the connecting phase only; a stall later on is caught by kSegundosSinAvance.
constexpr long kEsperaConexionSeg = 30;
// A server that stops answering ends the attempt instead of holding the worker.
constexpr long kSegundosSinAvance = 60;
// Longest plain subject kept as typed; longer or non-ASCII ones are encoded.
constexpr qsizetype kAsuntoPlanoMaximo = 70;
// UTF-8 bytes per encoded word: 45 bytes give 60 Base64 characters, which
// with "=?UTF-8?B?" and "?=" stays under the 75 the standard allows.
constexpr qsizetype kBytesPorPalabra = 45;

// Accepts 0x20 to 0x7E, so CR, LF, tabs and accented letters give false and an empty text gives
// true. Headers rely on this to stay on one line.
bool EsAsciiImprimible(const QString& texto) {
  for (const QChar c : texto)
    if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
  return true;
}

// Base64 in lines of 76 characters, each ended by CRLF.
QByteArray Base64EnLineas(const QByteArray& datos) {
  const QByteArray codificado = datos.toBase64();
  QByteArray salida;
  // Reserves the exact size or slightly more: 100 bytes encode to 136 characters, plus 2 for the
  // one full line and 2 for the last, 140 in all. That matches lines of 76 and 60 characters with
  // their CRLFs.
  salida.reserve(codificado.size() + codificado.size() / 76 * 2 + 2);
  for (qsizetype i = 0; i < codificado.size(); i += 76) salida += codificado.mid(i, 76) + "\r\n";
  return salida;
}

// RFC 2047 encoded words, split only between whole UTF-8 characters and
// folded onto continuation lines. CR and LF inside become plain data.
QByteArray PalabrasCodificadas(const QString& texto) {
  const QByteArray utf8 = texto.toUtf8();
  QByteArray salida;
  qsizetype inicio = 0;
  while (inicio < utf8.size()) {
    // The cut moves back while it points at a UTF-8 continuation byte. With 44 ASCII letters
    // followed by "ñ" and more text, the cut at 45 falls inside the "ñ" and goes back to 44, so
    // the next word starts with the whole letter. A character has at most three such bytes, so
    // each round still advances.
    qsizetype fin = std::min(inicio + kBytesPorPalabra, utf8.size());
    while (fin < utf8.size() && (static_cast<unsigned char>(utf8[fin]) & 0xC0) == 0x80) --fin;
    // The line break and space fold the header; readers drop the space between neighbouring
    // encoded words, so the text joins again without gaps.
    if (!salida.isEmpty()) salida += "\r\n ";
    salida += "=?UTF-8?B?" + utf8.mid(inicio, fin - inicio).toBase64() + "?=";
    inicio = fin;
  }
  return salida;
}

QByteArray Asunto(const QString& asunto) {
  // A plain subject holding "=?" is encoded too, since a mail reader could take it for an encoded
  // word.
  if (EsAsciiImprimible(asunto) && asunto.size() <= kAsuntoPlanoMaximo &&
      !asunto.contains(QLatin1String("=?")))
    return asunto.toLatin1();
  return PalabrasCodificadas(asunto);
}

// The name and filename parameters of an attachment: plain when it can be,
// otherwise RFC 2231 for filename (the standard) and an encoded word for name
// (what older mail programs read).
QByteArray EncabezadosAdjunto(const QString& nombre) {
  // The type comes from the extension alone, without opening the file; an unknown one gives
  // application/octet-stream.
  const QByteArray tipo =
      QMimeDatabase().mimeTypeForFile(nombre, QMimeDatabase::MatchExtension).name().toLatin1();
  // A quote or backslash would end or escape the quoted parameter, so such names take the encoded
  // form even when they are ASCII.
  const bool plano = EsAsciiImprimible(nombre) && !nombre.contains(QLatin1Char('"')) &&
                     !nombre.contains(QLatin1Char('\\')) && !nombre.contains(QLatin1String("=?"));
  if (plano) {
    const QByteArray n = nombre.toLatin1();
    return "Content-Type: " + tipo + "; name=\"" + n + "\"\r\nContent-Disposition: attachment; filename=\"" +
           n + "\"\r\n";
  }
  // The listed signs stay as they are and other bytes outside letters and digits become %XX:
  // "año.pdf" is written a%C3%B1o.pdf.
  return "Content-Type: " + tipo + ";\r\n name=\"" + PalabrasCodificadas(nombre) +
         "\"\r\nContent-Disposition: attachment;\r\n filename*=UTF-8''" +
         nombre.toUtf8().toPercentEncoding("!#$&+-.^_`|~") + "\r\n";
}

QByteArray CuerpoConCrLf(const QString& cuerpo) {
  QString texto = cuerpo;
  // CRLF is reduced first; replacing lone CRs before it would turn one line break into two.
  // "a\r\nb\rc" becomes three lines, each break then written as CRLF.
  texto.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return texto.replace(QLatin1Char('\n'), QLatin1String("\r\n")).toUtf8();
}

QByteArray ComponerMensaje(const MensajeCorreo& mensaje, const QByteArray& adjunto) {
  // The underscore is not in the Base64 alphabet, so the boundary can't appear inside the body or
  // the attachment, which are both Base64. The UUID makes it different for each message.
  const QByteArray limite = "=_ZarvoPOS_" + QUuid::createUuid().toByteArray(QUuid::Id128);
  const QByteArray remitente = mensaje.Remitente.toLatin1();
  // Takes what follows the "@"; ValidarDireccionCorreo has already made sure there is exactly one.
  const QByteArray dominio = remitente.mid(remitente.indexOf('@') + 1);
  QByteArray texto;
  texto += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
  texto += "From: " + remitente + "\r\n";
  texto += "To: " + mensaje.Destinatario.toLatin1() + "\r\n";
  texto += "Subject: " + Asunto(mensaje.Asunto) + "\r\n";
  texto += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::Id128) + "@" + dominio + ">\r\n";
  texto += "MIME-Version: 1.0\r\n";
  // The empty line ends the message headers; each part below closes its own headers the same way.
  texto += "Content-Type: multipart/mixed; boundary=\"" + limite + "\"\r\n\r\n";
  texto += "--" + limite + "\r\n";
  texto += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
  texto += Base64EnLineas(CuerpoConCrLf(mensaje.Cuerpo));
  // Decided by the path and not by the bytes, so an empty file is still attached.
  if (!mensaje.RutaAdjunto.isEmpty()) {
    texto += "--" + limite + "\r\n";
    // Only the file name goes out, never the folder it was in.
    texto += EncabezadosAdjunto(QFileInfo(mensaje.RutaAdjunto).fileName());
    texto += "Content-Transfer-Encoding: base64\r\n\r\n";
    texto += Base64EnLineas(adjunto);
  }
  // The two final hyphens mark the last boundary; without them the message would be incomplete for
  // a reader.
  texto += "--" + limite + "--\r\n";
  return texto;
}

ResultadoCorreo Resultado(EstadoCorreo estado, const QString& mensaje) { return {estado, mensaje}; }

// Why the account or the message cannot be sent, found before connecting;
// empty when they can.
QString MotivoInvalido(const CuentaCorreo& cuenta, const MensajeCorreo& mensaje) {
  // The recipient is checked before the sender, so with both wrong the user reads about the
  // recipient. The server name is left to Direccion.
  if (const QString motivo = ValidarDireccionCorreo(mensaje.Destinatario); !motivo.isEmpty())
    return QStringLiteral("El destinatario no es válido: ") + motivo;
  if (const QString motivo = ValidarDireccionCorreo(mensaje.Remitente); !motivo.isEmpty())
    return QStringLiteral("El remitente no es válido: ") + motivo;
  if (cuenta.Puerto < 1 || cuenta.Puerto > 65535)
    return QStringLiteral("El puerto del servidor de correo no es válido: %1").arg(cuenta.Puerto);
  return {};
}

// One deleter for the three libcurl types; the pointer's type picks the matching release function.
struct BorrarCurl {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// The server's address; CURLU refuses a host name that is not one.
std::unique_ptr<CURLU, BorrarCurl> Direccion(const CuentaCorreo& cuenta) {
  std::unique_ptr<CURLU, BorrarCurl> url(curl_url());
  // Spaces around a typed host are dropped; one left empty is refused below before libcurl sees
  // it.
  const QByteArray host = cuenta.Servidor.trimmed().toUtf8();
  const QByteArray puerto = QByteArray::number(cuenta.Puerto);
  // UsaSSL asks for STARTTLS on a plain port; otherwise TLS starts at once.
  const char* esquema = cuenta.UsaSSL ? "smtp" : "smtps";
  if (!url || host.isEmpty() || curl_url_set(url.get(), CURLUPART_SCHEME, esquema, 0) != CURLUE_OK ||
      curl_url_set(url.get(), CURLUPART_HOST, host.constData(), 0) != CURLUE_OK ||
      curl_url_set(url.get(), CURLUPART_PORT, puerto.constData(), 0) != CURLUE_OK)
    return nullptr;
  return url;
}

// Points at the message without owning it, so the text must live until the transfer ends.
struct Lectura {
  const QByteArray* datos;
  qsizetype enviado = 0;
};

// Called repeatedly by libcurl, it copies what fits and moves enviado on. A message of 100000
// bytes with a buffer of 65536 goes out as 65536, then 34464, then 0, and that 0 tells libcurl the
// message is complete.
size_t LeerMensaje(char* destino, size_t tamano, size_t cuantos, void* usuario) {
  auto* lectura = static_cast<Lectura*>(usuario);
  const size_t restante = static_cast<size_t>(lectura->datos->size() - lectura->enviado);
  const size_t bloque = std::min(restante, tamano * cuantos);
  std::memcpy(destino, lectura->datos->constData() + lectura->enviado, bloque);
  lectura->enviado += static_cast<qsizetype>(bloque);
  return bloque;
}

// Groups the codes reported to the user as a failed secure connection; a code left out ends up as
// Otro in Clasificar unless another test there takes it.
bool FallaTls(CURLcode codigo) {
  switch (codigo) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
      return true;
    default:
      return false;
  }
}

ResultadoCorreo Clasificar(CURL* curl, CURLcode codigo, const char* error, const MensajeCorreo& mensaje) {
  if (codigo == CURLE_OK) return Resultado(EstadoCorreo::Enviado, {});
  // The error buffer holds the more precise text but may be empty, and then the general text for
  // the code is used.
  const QString detalle = QString::fromUtf8(*error ? error : curl_easy_strerror(codigo));
  curl_off_t conectado = 0;
  // A connect time of 0 means no connection was made, so a timeout counts as SinConexion. A
  // timeout after connecting, such as a server that stops answering, falls through to Otro.
  curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &conectado);
  if (codigo == CURLE_COULDNT_RESOLVE_HOST || codigo == CURLE_COULDNT_CONNECT ||
      (codigo == CURLE_OPERATION_TIMEDOUT && conectado == 0))
    return Resultado(EstadoCorreo::SinConexion,
                     QStringLiteral("No se pudo conectar con el servidor de correo: ") + detalle);
  if (FallaTls(codigo))
    return Resultado(
        EstadoCorreo::Tls,
        QStringLiteral("No se pudo establecer una conexión segura con el servidor de correo: ") + detalle);
  if (codigo == CURLE_LOGIN_DENIED)
    return Resultado(EstadoCorreo::Autenticacion,
                     QStringLiteral("El servidor de correo rechazó el usuario o la contraseña: ") + detalle);
  // libcurl tells a refused RCPT from other send errors only by its text.
  if (codigo == CURLE_SEND_ERROR && std::strncmp(error, "RCPT failed", 11) == 0)
    return Resultado(EstadoCorreo::DestinatarioRechazado,
                     QStringLiteral("El servidor de correo rechazó al destinatario %1: %2")
                         .arg(mensaje.Destinatario, detalle));
  return Resultado(EstadoCorreo::Otro, QStringLiteral("No se pudo enviar el correo: ") + detalle);
}

ResultadoCorreo Transmitir(CURLU* url, const CuentaCorreo& cuenta, const MensajeCorreo& mensaje,
                           const QByteArray& texto, const QByteArray& rutaCA) {
  std::unique_ptr<CURL, BorrarCurl> curl(curl_easy_init());
  if (!curl) return Resultado(EstadoCorreo::Otro, QStringLiteral("No se pudo preparar el envío de correo"));
  const QByteArray usuario = cuenta.Usuario.toUtf8();
  const QByteArray clave = cuenta.Clave.toUtf8();
  const QByteArray remitente = "<" + mensaje.Remitente.toLatin1() + ">";
  // libcurl doesn't copy this list, so the pointer keeps it alive until after curl_easy_perform.
  // SMTP expects each address in angle brackets.
  std::unique_ptr<curl_slist, BorrarCurl> destinatarios(
      curl_slist_append(nullptr, ("<" + mensaje.Destinatario.toLatin1() + ">").constData()));
  // The reader's state and the error buffer are used by libcurl during the transfer, so both are
  // locals that outlast it.
  Lectura lectura{&texto};
  char error[CURL_ERROR_SIZE] = {};

  CURL* c = curl.get();
  // Keeps libcurl from using signals for its timeouts, which is needed when sending from a worker
  // thread.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(c, CURLOPT_CURLU, url);
  // Local hosts are reached directly even when the environment sets a proxy.
  curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  // TLS is required in both modes, never merely tried.
  curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  // The first option checks the certificate's chain and the second, with 2, that it names this
  // host. A failure of either is reported as Tls through FallaTls.
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // With an empty path the option is left unset and libcurl uses its default authorities.
  if (!rutaCA.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, rutaCA.constData());
  curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
  curl_easy_setopt(c, CURLOPT_PASSWORD, clave.constData());
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, remitente.constData());
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, destinatarios.get());
  // Makes libcurl send a message body; without it, no mail text would be transmitted.
  curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(c, CURLOPT_READFUNCTION, LeerMensaje);
  curl_easy_setopt(c, CURLOPT_READDATA, &lectura);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kEsperaConexionSeg);
  // Less than 1 byte per second during kSegundosSinAvance ends the transfer with a timeout, while
  // a slow but moving upload goes on.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kSegundosSinAvance);

  const CURLcode codigo = curl_easy_perform(c);
  // Classified while the handle is still alive, because Clasificar asks it for the connect time.
  return Clasificar(c, codigo, error, mensaje);
}

}  // namespace

QString ValidarDireccionCorreo(const QString& texto) {
  if (texto.isEmpty()) return QStringLiteral("está vacío");
  // Control characters are tested first so that a pasted line break gets its own reason instead of
  // the general one below.
  for (const QChar c : texto)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
      return QStringLiteral("contiene saltos de línea o caracteres de control");
  if (texto.contains(QLatin1Char(',')) || texto.contains(QLatin1Char(';')))
    return QStringLiteral("debe ser una sola dirección");
  // Control characters are already excluded, so what fails here is beyond ASCII, such as "ñ".
  if (!EsAsciiImprimible(texto)) return QStringLiteral("contiene caracteres no admitidos");
  for (const char c : {' ', '<', '>', '(', ')', '[', ']', '"', '\\', ':'})
    if (texto.contains(QLatin1Char(c))) return QStringLiteral("contiene espacios o signos no admitidos");
  // "@b.mx" gives 0 and a text without "@" gives -1, both refused by the first test; "a@b@c" fails
  // because the first and last "@" differ. A domain without a dot, as in "a@localhost", is
  // accepted.
  const qsizetype arroba = texto.indexOf(QLatin1Char('@'));
  const QString dominio = texto.mid(arroba + 1);
  if (arroba <= 0 || arroba != texto.lastIndexOf(QLatin1Char('@')) || dominio.isEmpty() ||
      dominio.startsWith(QLatin1Char('.')) || dominio.endsWith(QLatin1Char('.')))
    return QStringLiteral("debe tener la forma usuario@dominio");
  return {};
}

CorreoSmtp::CorreoSmtp(QString rutaCA) : rutaCA_(std::move(rutaCA)) {}

ResultadoCorreo CorreoSmtp::Enviar(const CuentaCorreo& cuenta, const MensajeCorreo& mensaje) {
  // The checks that need no file or network come first, so bad data is refused without reading the
  // attachment.
  if (const QString motivo = MotivoInvalido(cuenta, mensaje); !motivo.isEmpty())
    return Resultado(EstadoCorreo::DatosInvalidos, motivo);
  auto url = Direccion(cuenta);
  if (!url)
    return Resultado(EstadoCorreo::DatosInvalidos, QStringLiteral("El servidor de correo no es válido"));
  QByteArray adjunto;
  if (!mensaje.RutaAdjunto.isEmpty()) {
    QFile archivo(mensaje.RutaAdjunto);
    if (!archivo.open(QIODevice::ReadOnly))
      return Resultado(EstadoCorreo::DatosInvalidos, QStringLiteral("No se pudo leer el adjunto %1: %2")
                                                         .arg(mensaje.RutaAdjunto, archivo.errorString()));
    // The whole file is held in memory, and its Base64 copy takes about a third more.
    adjunto = archivo.readAll();
  }
  // The composed text and the encoded path are temporaries that last until Transmitir returns,
  // which is as long as libcurl reads from them; url stays owned here for the same time.
  return Transmitir(url.get(), cuenta, mensaje, ComponerMensaje(mensaje, adjunto),
                    QFile::encodeName(rutaCA_));
}

}  // namespace zarvo

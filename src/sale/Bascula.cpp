/*
 * Reads a weight from a network scale over HTTPS and holds the helpers around that reading.
 * RevisarUrlBascula turns a typed address into host and port, NuevoClienteBascula builds a client
 * for them, and DamePeso performs one blocking request and parses the JSON answer. Failures of a
 * reading surface as ErrorBascula, whose type groups the causes. TextoPeso and CantidadPesada then
 * turn the number into text and into a sale quantity, without any shared state.
 */
#include "sale/Bascula.h"

#include <curl/curl.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>

namespace zarvo {
namespace {

// A weight answer is a few bytes; anything this large is not one.
constexpr std::size_t kMaximoRespuesta = 64 * 1024;

// What one request gathers; AlRecibir gets it through CURLOPT_WRITEDATA.
struct Recepcion {
  QByteArray datos;
  // Tells an answer cut off for its size from other transfer errors.
  bool excedida = false;
};

// libcurl may call this several times per answer, so the pieces are appended. The limit applies to
// the running total: 65536 bytes in all are accepted, one more is not.
std::size_t AlRecibir(char* ptr, std::size_t tamano, std::size_t n, void* usuario) {
  auto* r = static_cast<Recepcion*>(usuario);
  const std::size_t total = tamano * n;
  if (r->datos.size() + total > kMaximoRespuesta) {
    r->excedida = true;
    // Returning fewer bytes than were offered makes libcurl abort the transfer with a write error.
    return 0;
  }
  r->datos.append(ptr, static_cast<qsizetype>(total));
  return total;
}

ErrorBascula::Tipo TipoDe(CURLcode codigo) {
  switch (codigo) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
      return ErrorBascula::Tipo::Conexion;
    case CURLE_OPERATION_TIMEDOUT:
      return ErrorBascula::Tipo::Tiempo;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
      return ErrorBascula::Tipo::Certificado;
    // Any other code, including the write error of an oversized answer, counts as a bad answer.
    default:
      return ErrorBascula::Tipo::Respuesta;
  }
}

class ClienteBasculaCurl final : public TServerMethods1Client {
 public:
  ClienteBasculaCurl(const DireccionBascula& direccion, const OpcionesBascula& opciones)
      : url_(QStringLiteral("https://%1:%2%3")
                 .arg(direccion.Host)
                 .arg(direccion.Puerto)
                 .arg(QLatin1String(kRutaDamePeso))
                 .toUtf8()),
        rutaCA_(opciones.RutaCA.toLocal8Bit()),
        opciones_(opciones) {}

  double DamePeso() override {
    // The deleter frees the handle on every exit, the throws included.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> c(curl_easy_init(), &curl_easy_cleanup);
    if (!c) throw ErrorBascula(ErrorBascula::Tipo::Respuesta, QStringLiteral("curl_easy_init"));
    Recepcion recepcion;
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c.get(), CURLOPT_URL, url_.constData());
    curl_easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, "https");
    // Keeps libcurl from using signals for its timeouts, which is needed when requests run in
    // threads.
    curl_easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
    // A scale service on this same machine is reached directly even when the environment sets a
    // proxy.
    curl_easy_setopt(c.get(), CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(c.get(), CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c.get(), CURLOPT_SSL_VERIFYHOST, 2L);
    if (!rutaCA_.isEmpty()) curl_easy_setopt(c.get(), CURLOPT_CAINFO, rutaCA_.constData());
    curl_easy_setopt(c.get(), CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c.get(), CURLOPT_CONNECTTIMEOUT_MS, opciones_.ConectarMs);
    // This limit covers the whole request, connecting included, hence the sum: with the defaults,
    // 1500 + 1500 = 3000 ms.
    curl_easy_setopt(c.get(), CURLOPT_TIMEOUT_MS, opciones_.ConectarMs + opciones_.LeerMs);
    curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, &AlRecibir);
    curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, &recepcion);
    curl_easy_setopt(c.get(), CURLOPT_ERRORBUFFER, error);
    const CURLcode codigo = curl_easy_perform(c.get());
    if (codigo != CURLE_OK) {
      // libcurl may leave the buffer empty, so the code's generic text stands in.
      const QString causa =
          error[0] ? QString::fromLocal8Bit(error) : QString::fromLatin1(curl_easy_strerror(codigo));
      // Tested before TipoDe so that the cause names the size and not a generic write error.
      if (recepcion.excedida)
        throw ErrorBascula(ErrorBascula::Tipo::Respuesta, QStringLiteral("respuesta demasiado grande"));
      throw ErrorBascula(TipoDe(codigo), causa);
    }
    long estado = 0;
    curl_easy_getinfo(c.get(), CURLINFO_RESPONSE_CODE, &estado);
    // libcurl reports success for any completed HTTP exchange, so a 404 has to be caught here.
    if (estado != 200)
      throw ErrorBascula(ErrorBascula::Tipo::Respuesta, QStringLiteral("HTTP %1").arg(estado));
    return LeerPeso(recepcion.datos);
  }

 private:
  // {"result":[1.25]} gives 1.25, while {"result":[]} and {"result":["1.25"]} throw. Only the
  // first element is looked at. Chaining on a broken document is harmless, as Qt yields empty
  // values that the test below rejects.
  static double LeerPeso(const QByteArray& cuerpo) {
    QJsonParseError error{};
    const QJsonDocument documento = QJsonDocument::fromJson(cuerpo, &error);
    const QJsonValue resultado = documento.object().value(QStringLiteral("result"));
    const QJsonArray valores = resultado.toArray();
    if (error.error != QJsonParseError::NoError || !resultado.isArray() || valores.isEmpty() ||
        !valores.at(0).isDouble() || !std::isfinite(valores.at(0).toDouble()))
      throw ErrorBascula(ErrorBascula::Tipo::Respuesta,
                         QStringLiteral("respuesta sin peso: ") + QString::fromUtf8(cuerpo.left(200)));
    return valores.at(0).toDouble();
  }

  QByteArray url_;
  QByteArray rutaCA_;
  OpcionesBascula opciones_;
};

}  // namespace

ErrorBascula::ErrorBascula(Tipo tipo, const QString& causa)
    : std::runtime_error(causa.toStdString()), tipo_(tipo) {}

UrlBascula RevisarUrlBascula(const QString& url) {
  // \A and \z tie the match to the whole text, so even a trailing line break is refused. The host
  // must start and end with a letter or digit.
  static const QRegularExpression forma(
      QStringLiteral("\\Ahttps://([A-Za-z0-9](?:[A-Za-z0-9.\\-]*[A-Za-z0-9])?):([0-9]{1,5})\\z"));
  UrlBascula revisada;
  if (url.isEmpty()) return revisada;
  if (!url.contains(QLatin1String("https://"))) {
    revisada.Motivo = MotivoUrlBascula::SinProtocolo;
    return revisada;
  }
  // Set ahead for the two exits below, a failed match and a port out of range such as 70000.
  revisada.Motivo = MotivoUrlBascula::Malformada;
  const QRegularExpressionMatch m = forma.match(url);
  if (!m.hasMatch()) return revisada;
  const int puerto = m.captured(2).toInt();
  if (puerto < 1 || puerto > 65535) return revisada;
  revisada.Motivo = MotivoUrlBascula::Valida;
  revisada.Direccion = {m.captured(1), puerto};
  return revisada;
}

std::unique_ptr<TServerMethods1Client> NuevoClienteBascula(const DireccionBascula& direccion,
                                                           const OpcionesBascula& opciones) {
  return std::make_unique<ClienteBasculaCurl>(direccion, opciones);
}

QString TextoPeso(double peso) {
  // Zero would otherwise fall into the scientific branch and come out as "0E0".
  if (peso == 0) return QStringLiteral("0");
  const double magnitud = std::fabs(peso);
  QString texto;
  if (magnitud < 0.00001 || magnitud >= 1e15) {
    // One digit before the point and 14 after make 15 significant digits.
    texto = QString::number(peso, 'E', 14);
    // Mantissa without trailing zeros, exponent without padding: "1.5E-6".
    const qsizetype e = texto.indexOf(QLatin1Char('E'));
    QString mantisa = texto.left(e);
    QString exponente = texto.mid(e + 1);
    while (mantisa.endsWith(QLatin1Char('0'))) mantisa.chop(1);
    if (mantisa.endsWith(QLatin1Char('.'))) mantisa.chop(1);
    // Converting to int drops the padding and the plus sign, "-06" to -6 and "+15" to 15, so the
    // plus is added back below.
    const int valorExponente = exponente.toInt();
    return mantisa + QStringLiteral("E") + (valorExponente > 0 ? QStringLiteral("+") : QString()) +
           QString::number(valorExponente);
  }
  // Digits before the point, zero or negative for small values. For 12.5 it is 2, leaving 13
  // decimals; for 0.00125 it is -2, giving 17, so the leading zeros cost no precision.
  const int enteros = static_cast<int>(std::floor(std::log10(magnitud))) + 1;
  texto = QString::number(peso, 'f', std::max(0, 15 - enteros));
  // Zeros are trimmed only after a point; those of a whole number such as 100000000000000 count.
  if (texto.contains(QLatin1Char('.'))) {
    while (texto.endsWith(QLatin1Char('0'))) texto.chop(1);
    if (texto.endsWith(QLatin1Char('.'))) texto.chop(1);
  }
  return texto;
}

// A weight of 2.5 with factor 0.5 gives 5; with factor 0 it stays 2.5, which also avoids dividing
// by zero.
double CantidadPesada(double peso, double factor) { return peso / (factor > 0 ? factor : 1); }

}  // namespace zarvo

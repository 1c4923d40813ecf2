#include "core/formats/Mascaras.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

namespace zarvo {
namespace {

inline constexpr int kDigitosSignificativos = 15;

// Digits of |valor| × 10^decimales rounded half away from zero, taken from
// the value's 15-significant-digit text so that binary noise never decides a
// half ("2.675" is a half there, though the double is 2.67499999…).
QByteArray DigitosRedondeados(double valor, int decimales) {
  // to_chars writes what printf's "%.14e" writes, without its cost.
  char texto[32] = {};
  std::to_chars(texto, texto + sizeof texto - 1, std::fabs(valor), std::chars_format::scientific,
                kDigitosSignificativos - 1);
  QByteArray digitos;
  digitos.append(texto[0]);
  digitos.append(texto + 2, kDigitosSignificativos - 1);
  const int exponente = std::atoi(std::strchr(texto, 'e') + 1);

  // How many of the significant digits stand before the cut.
  const int conservados = exponente + 1 + decimales;
  if (conservados < 0) return QByteArrayLiteral("0");
  QByteArray resultado = digitos.left(conservados);
  if (conservados > kDigitosSignificativos)
    resultado.append(QByteArray(conservados - kDigitosSignificativos, '0'));
  else if (conservados < kDigitosSignificativos && digitos[conservados] >= '5') {
    int i = resultado.size() - 1;
    for (; i >= 0 && resultado[i] == '9'; --i) resultado[i] = '0';
    if (i >= 0)
      resultado[i] = resultado[i] + 1;
    else
      resultado.prepend('1');
  }
  while (resultado.size() > 1 && resultado[0] == '0') resultado.remove(0, 1);
  return resultado.isEmpty() ? QByteArrayLiteral("0") : resultado;
}

QString AgruparMiles(const QString& entero) {
  QString agrupado;
  for (int i = 0; i < entero.size(); ++i) {
    if (i > 0 && (entero.size() - i) % 3 == 0) agrupado += QLatin1Char(',');
    agrupado += entero[i];
  }
  return agrupado;
}

bool EsMarcador(QChar c) {
  return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

struct Partes {
  QString entero;
  QString fraccion;
  bool cero = true;
};

Partes Descomponer(double valor, int decimales) {
  QByteArray digitos = DigitosRedondeados(valor, decimales);
  if (digitos.size() <= decimales) digitos.prepend(QByteArray(decimales + 1 - digitos.size(), '0'));
  Partes partes;
  partes.entero = QString::fromLatin1(digitos.left(digitos.size() - decimales));
  partes.fraccion = QString::fromLatin1(digitos.right(decimales));
  partes.cero = digitos.count('0') == digitos.size();
  return partes;
}

QString TextoSimple(double valor) {
  char texto[32];
  std::snprintf(texto, sizeof texto, "%.*e", kDigitosSignificativos - 1, valor);
  const int exponente = std::atoi(std::strchr(texto, 'e') + 1);
  Partes partes = Descomponer(valor, std::max(0, kDigitosSignificativos - 1 - exponente));
  while (partes.fraccion.endsWith(QLatin1Char('0'))) partes.fraccion.chop(1);
  QString resultado = partes.entero;
  if (!partes.fraccion.isEmpty()) resultado += QLatin1Char('.') + partes.fraccion;
  return (valor < 0 && !partes.cero ? QStringLiteral("-") : QString()) + resultado;
}

// The decimals a mask rounds to, as FormatearNumero reads it; nullopt for
// a mask whose text around the placeholders would be read back as part of
// the number (a digit, a point or a sign), or an empty one.
std::optional<int> DecimalesParaRedondear(const QString& mascara) {
  int inicio = 0;
  while (inicio < mascara.size() && !EsMarcador(mascara[inicio])) ++inicio;
  int fin = mascara.size();
  while (fin > inicio && !EsMarcador(mascara[fin - 1])) --fin;
  if (inicio == fin) return std::nullopt;
  for (int i = 0; i < mascara.size(); ++i) {
    const QChar c = mascara[i];
    if ((i < inicio || i >= fin) && (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-')))
      return std::nullopt;
  }
  int decimales = 0;
  const int punto = mascara.indexOf(QLatin1Char('.'), inicio);
  for (int i = punto + 1; punto >= 0 && i < fin; ++i)
    if (mascara[i] == QLatin1Char('0') || mascara[i] == QLatin1Char('#')) ++decimales;
  return decimales;
}

// The masks of a run are few; each is read once.
std::optional<int> DecimalesDe(const QString& mascara) {
  thread_local QString ultima;
  thread_local std::optional<int> decimales;
  const bool misma =
      !ultima.isNull() &&
      ((ultima.constData() == mascara.constData() && ultima.size() == mascara.size()) || ultima == mascara);
  if (!misma) {
    decimales = DecimalesParaRedondear(mascara);
    ultima = mascara.isNull() ? QStringLiteral("") : mascara;
  }
  return decimales;
}

// Below this the value times 10^decimales carries its fraction to better
// than 1e-6, so only a fraction that close to a half needs the digits.
constexpr double kEscaladoExacto = 1e9;
constexpr double kMargenMedio = 1e-5;
constexpr double kPotencias[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// The digits' integer of DigitosRedondeados without writing them, when the
// value is small and not near a half; nullopt otherwise.
std::optional<double> EnteroRedondeado(double valor, int decimales) {
  if (decimales < 0 || decimales > 9) return std::nullopt;
  const double escalado = std::fabs(valor) * kPotencias[decimales];
  if (!(escalado < kEscaladoExacto)) return std::nullopt;
  const double entero = std::floor(escalado);
  const double fraccion = escalado - entero;
  if (std::fabs(fraccion - 0.5) <= kMargenMedio) return std::nullopt;
  return fraccion > 0.5 ? entero + 1 : entero;
}

// The rounded value without its text, when EnteroRedondeado has the digits:
// the same integer over the same power of ten is the correctly rounded
// double of the decimal text, as reading it back is.
std::optional<double> RedondeoSinTexto(double valor, int decimales) {
  const std::optional<double> entero = EnteroRedondeado(valor, decimales);
  if (!entero) return std::nullopt;
  if (*entero == 0) return 0.0;
  const double redondeado = *entero / kPotencias[decimales];
  return valor < 0 ? -redondeado : redondeado;
}

}  // namespace

Mascaras MascarasPorDecimales(int decimales) {
  const QString ceros(std::max(0, decimales), QLatin1Char('0'));
  return {QStringLiteral("#,##0.") + ceros, QStringLiteral("$ #,##0.") + ceros};
}

MascaraLeida::MascaraLeida(const QString& mascara) : mascara_(mascara) {
  if (mascara.isEmpty()) return;
  int inicio = 0;
  while (inicio < mascara.size() && !EsMarcador(mascara[inicio])) ++inicio;
  int fin = int(mascara.size());
  while (fin > inicio && !EsMarcador(mascara[fin - 1])) --fin;
  const QString numerica = mascara.mid(inicio, fin - inicio);

  const int punto = int(numerica.indexOf(QLatin1Char('.')));
  const QString especEntero = punto < 0 ? numerica : numerica.left(punto);
  const QString especFraccion = punto < 0 ? QString() : numerica.mid(punto + 1);
  minimoEntero_ = int(especEntero.count(QLatin1Char('0')));
  minimoDecimales_ = int(especFraccion.count(QLatin1Char('0')));
  maximoDecimales_ = minimoDecimales_ + int(especFraccion.count(QLatin1Char('#')));
  miles_ = especEntero.contains(QLatin1Char(','));
  prefijo_ = mascara.left(inicio);
  sufijo_ = mascara.mid(fin);
  // Rounding reads the formatted text back keeping digits, points and
  // signs: literal text with any of those must go through the text.
  directo_ = true;
  for (const QChar c : prefijo_ + sufijo_)
    if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-')) directo_ = false;
}

QString MascaraLeida::Formatear(double valor) const {
  if (std::isnan(valor)) return QStringLiteral("NAN");
  if (std::isinf(valor)) return valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
  if (mascara_.isEmpty()) return TextoSimple(valor);

  Partes partes = Descomponer(valor, maximoDecimales_);
  while (partes.fraccion.size() > minimoDecimales_ && partes.fraccion.endsWith(QLatin1Char('0')))
    partes.fraccion.chop(1);
  QString entero = partes.entero;
  while (!entero.isEmpty() && entero[0] == QLatin1Char('0')) entero.remove(0, 1);
  if (entero.size() < minimoEntero_) entero.prepend(QString(minimoEntero_ - entero.size(), QLatin1Char('0')));
  if (miles_) entero = AgruparMiles(entero);

  QString resultado = valor < 0 && !partes.cero ? QStringLiteral("-") : QString();
  resultado += prefijo_ + entero;
  if (!partes.fraccion.isEmpty()) resultado += QLatin1Char('.') + partes.fraccion;
  return resultado + sufijo_;
}

double MascaraLeida::Redondear(double valor) const {
  if (!std::isfinite(valor)) return valor;
  if (mascara_.isEmpty() || !directo_) {
    const QString texto = Formatear(valor);
    QString numero;
    for (const QChar c : texto)
      if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-')) numero += c;
    return numero.toDouble();
  }
  if (const std::optional<double> redondeado = RedondeoSinTexto(valor, maximoDecimales_)) return *redondeado;
  // The digits the text would show, read back without making the text:
  // zeros the mask adds or drops and its separators change no value.
  const QByteArray digitos = DigitosRedondeados(valor, maximoDecimales_);
  if (digitos.count('0') == digitos.size()) return 0;
  std::string texto;
  if (valor < 0) texto += '-';
  const qsizetype enteros = digitos.size() - maximoDecimales_;
  if (enteros > 0)
    texto.append(digitos.constData(), size_t(enteros));
  else
    texto += '0';
  if (maximoDecimales_ > 0) {
    texto += '.';
    if (enteros < 0) texto.append(size_t(-enteros), '0');
    const qsizetype desde = std::max<qsizetype>(0, enteros);
    texto.append(digitos.constData() + desde, size_t(digitos.size() - desde));
  }
  double resultado = 0;
  std::from_chars(texto.data(), texto.data() + texto.size(), resultado);
  return resultado;
}

QString FormatearNumero(double valor, const QString& mascara) {
  return MascaraLeida(mascara).Formatear(valor);
}

double RedondearConMascara(double valor, const QString& mascara) {
  if (!std::isfinite(valor)) return valor;
  if (const std::optional<int> decimales = DecimalesDe(mascara))
    if (const std::optional<double> redondeado = RedondeoSinTexto(valor, *decimales)) return *redondeado;
  return MascaraLeida(mascara).Redondear(valor);
}

double RedondearTipoCambio(double tipo) {
  static const MascaraLeida seis(QStringLiteral("0.") + QString(kDecimalesTipoCambio, QLatin1Char('0')));
  return seis.Redondear(tipo);
}

QString FormatearTipoCambio(double tipo, const QString& mascara) {
  const qsizetype punto = mascara.indexOf(QLatin1Char('.'));
  int minimo = 0;
  if (punto >= 0)
    for (qsizetype i = punto + 1; i < mascara.size() && (mascara[i] == u'0' || mascara[i] == u'#'); ++i)
      ++minimo;
  QString texto = FormatearNumero(tipo, QString(mascara).left(punto < 0 ? mascara.size() : punto) +
                                            QStringLiteral(".") + QString(minimo, QLatin1Char('0')) +
                                            QString(kDecimalesTipoCambio - minimo, QLatin1Char('#')));
  if (texto.endsWith(QLatin1Char('.'))) texto.chop(1);
  return texto;
}

bool DentroDelMaximoCaptura(double valor) {
  return std::isfinite(valor) && std::fabs(valor) <= kMaximoCaptura;
}

bool CapturableConMascara(double valor, const QString& mascara) {
  return DentroDelMaximoCaptura(valor) && RepresentableConMascara(valor, mascara);
}

bool RepresentableConMascara(double valor, const QString& mascara) {
  if (!std::isfinite(valor)) return false;
  // Fewer than ten digits at any number of decimals up to nine.
  if (const std::optional<int> decimales = DecimalesDe(mascara); decimales && *decimales <= 9) {
    if (std::fabs(valor) * kPotencias[*decimales] < kEscaladoExacto) return true;
  }
  const int punto = mascara.indexOf(QLatin1Char('.'));
  int decimales = 0;
  for (int i = punto + 1; punto >= 0 && i < mascara.size(); ++i)
    if (mascara[i] == QLatin1Char('0') || mascara[i] == QLatin1Char('#')) ++decimales;
  return DigitosRedondeados(valor, decimales).size() <= kDigitosSignificativos;
}

qint64 RedondearEntero(double valor) {
  const double abajo = std::floor(valor);
  const double diferencia = valor - abajo;
  double redondeado = abajo;
  if (diferencia > 0.5 || (diferencia == 0.5 && std::fmod(abajo, 2.0) != 0.0)) redondeado = abajo + 1;
  if (!(std::fabs(redondeado) < 9.2e18)) throw std::range_error("Invalid floating point operation");
  return static_cast<qint64>(redondeado);
}

}  // namespace zarvo

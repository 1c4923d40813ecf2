#include "core/settings/ArchivoConfiguracion.h"

#include <sys/stat.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <algorithm>
#include <limits>
#include <optional>

#include "core/Logs.h"
#include "core/settings/ArchivoIni.h"
#include "platform/CarpetaPrograma.h"

namespace zarvo::configuracion {
namespace {

// A value as the log gets it: an overlong one (a file pasted into a key) is
// cut to its start and its length, so it cannot swell the log at every read.
QString ParaLog(const QString& valor) {
  constexpr qsizetype kMaximo = 80;
  if (valor.size() <= kMaximo) return valor;
  return valor.left(kMaximo) + QStringLiteral("… (%1 caracteres)").arg(valor.size());
}

// Two threads of this program writing different keys must not lose each
// other's change between read and rename.
QMutex mutexArchivo;

// What any rewrite of the file changes: an edit in place moves its change
// time (which no program can set back), a replacement its inode.
struct Sello {
  bool existe = false;
  dev_t dispositivo = 0;
  ino_t nodo = 0;
  off_t tamano = 0;
  qint64 modificadoNs = 0;
  qint64 cambiadoNs = 0;
  bool operator==(const Sello&) const = default;
};

qint64 Nanosegundos(const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; }

Sello SelloDe(const QString& ruta) {
  struct stat datos {};
  if (::stat(QFile::encodeName(ruta).constData(), &datos) != 0) return {};
  return {true,
          datos.st_dev,
          datos.st_ino,
          datos.st_size,
          Nanosegundos(datos.st_mtim),
          Nanosegundos(datos.st_ctim)};
}

// File times are coarse (a clock tick, two seconds on some file systems): a
// second write within the same tick as the one parsed can leave the stamp
// equal. A parse is reused only once the file had been still this long
// before it was read.
constexpr qint64 kQuietudNs = 3LL * 1000000000;

// The file as last parsed. The outside synchronisation process writes it
// while this program runs, so every read compares the stamp; a file
// rewritten shortly before its parse is parsed again on each read.
struct Lectura {
  QString ruta;
  Sello sello;
  bool confiable = false;
  ArchivoIni ini{QString()};
};
std::optional<Lectura> ultimaLectura;

const ArchivoIni& Actual() {
  const QString ruta = RutaArchivo();
  const Sello sello = SelloDe(ruta);
  Lectura* l = ultimaLectura ? &*ultimaLectura : nullptr;
  if (l && l->confiable && l->ruta == ruta && l->sello == sello) return l->ini;
  const qint64 ahoraNs = QDateTime::currentMSecsSinceEpoch() * 1000000;
  const bool quieto = !sello.existe || ahoraNs - std::max(sello.modificadoNs, sello.cambiadoNs) >= kQuietudNs;
  ultimaLectura.emplace(Lectura{ruta, sello, quieto, ArchivoIni(ruta)});
  return ultimaLectura->ini;
}
}  // namespace

QString RutaArchivo() { return plataforma::RutaJuntoAlPrograma(QString::fromLatin1(kArchivo)); }

QString MotivoArchivoIlegible() { return ArchivoIni::MotivoIlegible(RutaArchivo()); }

QString Leer(const char* clave) {
  QMutexLocker bloqueo(&mutexArchivo);
  return Actual().Leer(QString::fromLatin1(kSeccion), QString::fromLatin1(clave));
}

void Escribir(const char* clave, const QString& valor) {
  QMutexLocker bloqueo(&mutexArchivo);
  ultimaLectura.reset();
  ArchivoIni ini(RutaArchivo());
  QString error;
  // A write would change one of the two values (or blocks) and keep the
  // other: the file stays as it is until a person leaves one.
  if (const auto repetida = ini.PrimeraRepeticion())
    error = QStringLiteral("%1: %2").arg(ini.Ruta(), ArchivoIni::Motivo(*repetida));
  else
    ini.Escribir(QString::fromLatin1(kSeccion), QString::fromLatin1(clave), valor);
  if (!error.isEmpty() || !ini.Guardar(&error)) {
    const QString texto = QStringLiteral("No se pudo guardar la configuración: ") + error;
    EscribirLogExcepciones(texto);
    throw ErrorConfiguracion(texto.toStdString());
  }
}

QString LeerRutaBD() {
  // The store's file name is joined to it as it stands: without the
  // separator the store would land beside the intended folder.
  QString valor = Leer(kRutaBD);
  if (!valor.isEmpty() && !valor.endsWith(u'/') && !valor.endsWith(u'\\')) valor += QDir::separator();
  return valor;
}

void EscribirRutaBD(const QString& carpeta) {
  QString valor = QDir::toNativeSeparators(carpeta.trimmed());
  if (!valor.endsWith(QDir::separator())) valor += QDir::separator();
  Escribir(kRutaBD, valor);
}

std::optional<int> LeerTerminal() {
  const QString valor = Leer(kTerminal);
  if (valor.isEmpty()) return std::nullopt;
  bool ok = false;
  const int numero = valor.trimmed().toInt(&ok);
  if (!ok) {
    // Nothing depends on the number, so a bad value never stops the terminal.
    EscribirLogExcepciones(QStringLiteral("Valor de Terminal no numérico en la configuración, se ignora: ") +
                           ParaLog(valor));
    return std::nullopt;
  }
  return numero;
}

QString LeerWSDL() { return Leer(kWSDL); }
QString LeerWSDLEnvioCorreos() { return Leer(kWSDLEnvioCorreos); }

QString LeerURLManual() { return Leer(kURLManual); }

namespace {

// A whole number from `minimo` to `maximo`; absent or bad: nullopt.
std::optional<qint64> LeerEnRango(const char* clave, qint64 minimo, qint64 maximo) {
  const QString valor = Leer(clave);
  if (valor.isEmpty()) return std::nullopt;
  bool ok = false;
  const qint64 numero = valor.toLongLong(&ok);
  if (!ok || numero < minimo || numero > maximo) {
    // A typing slip must not stop the terminal from reaching the back office.
    EscribirLogExcepciones(QStringLiteral("Valor de %1 no válido en la configuración, se ignora: ")
                               .arg(QString::fromLatin1(clave)) +
                           ParaLog(valor));
    return std::nullopt;
  }
  return numero;
}

std::optional<qint64> LeerPositivo(const char* clave, qint64 maximo) { return LeerEnRango(clave, 1, maximo); }

}  // namespace

backoffice::soap::LimitesTransporte LeerLimitesTransporte() {
  backoffice::soap::LimitesTransporte l;
  constexpr qint64 kMb = 1024 * 1024;
  constexpr qint64 kMaxEntero = std::numeric_limits<int>::max();
  if (const auto mb = LeerPositivo(kLimiteTamanoRespuesta, std::numeric_limits<qint64>::max() / kMb))
    l.respuesta.bytes = *mb * kMb;
  if (const auto n = LeerPositivo(kLimiteProfundidad, kMaxEntero)) l.respuesta.profundidad = int(*n);
  if (const auto n = LeerPositivo(kLimiteRegistros, std::numeric_limits<qint64>::max()))
    l.respuesta.registros = *n;
  if (const auto n = LeerPositivo(kLimiteTexto, kMaxEntero)) l.respuesta.caracteresTexto = qsizetype(*n);
  if (const auto s = LeerPositivo(kPlazoCatalogos, kMaxEntero / 1000)) l.plazoCatalogosMs = int(*s * 1000);
  // A lost answer is believed absent only after twice this deadline, so it
  // must neither cut calls short nor hold a sale unlisted for days.
  if (const auto s = LeerEnRango(kPlazoLlamadas, kPlazoLlamadasMinimo, kPlazoLlamadasMaximo))
    l.plazoLlamadasMs = int(*s * 1000);
  return l;
}

backoffice::soap::LimitesTransporte LeerLimitesEspera() {
  backoffice::soap::LimitesTransporte l = LeerLimitesTransporte();
  l.plazoCatalogosMs = std::min(l.plazoCatalogosMs, l.plazoLlamadasMs);
  for (int* fase : {&l.conectarMs, &l.enviarMs, &l.recibirMs}) *fase = std::min(*fase, l.plazoLlamadasMs);
  return l;
}

std::shared_ptr<backoffice::soap::Transporte> NuevoTransporteEspera() {
  return backoffice::soap::NuevoTransporteHttp(LeerLimitesEspera());
}

bool TimerBloqueoActivo() { return Leer(kTimerBloqueo) == QLatin1String("1"); }

void CambiaEstatusControl(int estatus) { Escribir(kControlBloqueo, QString::number(estatus)); }

bool ReiniciarControlBloqueo() {
  if (Leer(kControlBloqueo) != QLatin1String("1")) return false;
  EscribirLogOperaciones(
      QStringLiteral("ControlBloqueo estaba en 1 al iniciar (sincronización interrumpida); se regresa a 0"));
  CambiaEstatusControl(0);
  return true;
}

void EscribirVentasPendientes(bool pendientes) {
  Escribir(kVentasPendientes, pendientes ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace zarvo::configuracion

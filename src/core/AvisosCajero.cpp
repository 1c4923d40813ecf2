#include "core/AvisosCajero.h"

#include "core/Logs.h"

namespace zarvo {
namespace {

const char* const kOcupada =
    "La base de datos está ocupada por otra operación. Espere unos segundos e intente de nuevo.";
const char* const kDisco =
    "No se pudo leer o escribir la base de datos en el disco. Intente de nuevo; si se repite, reinicie el "
    "equipo y avise a soporte.";
const char* const kDanada = "La base de datos está dañada. Avise a soporte antes de seguir.";
const char* const kForma =
    "La base de datos no tiene la forma que el programa espera. Reinicie el programa; si se repite, avise a "
    "soporte.";

struct Traduccion {
  const char* tecnico;  // a fragment of the engine's or the reader's own text
  const char* mensaje;
};

// The engine's texts are fixed English phrases (sqlite3_errstr), whatever
// the module that passed them on wrote around them.
const Traduccion kTraducciones[] = {
    {"database is locked", kOcupada},
    {"database table is locked", kOcupada},
    {"database schema is locked", kOcupada},
    {"database or disk is full",
     "El disco está lleno y no se pudo guardar. Libere espacio e intente de nuevo."},
    {"disk I/O error", kDisco},
    {"attempt to write a readonly database", kDisco},
    {"database disk image is malformed", kDanada},
    // A file of other bytes, or one under another key: the engine cannot
    // tell the two apart.
    {"file is encrypted or is not a database",
     "El archivo de la base de datos no se puede leer: está dañado o no es una base de datos de esta "
     "terminal. Avise a soporte antes de seguir."},
    {"no such column", kForma},
    {"no such table", kForma},
    {"is not a valid integer value",
     "El valor capturado no es un número entero. Escriba solo cifras, sin punto, comas, letras ni espacios."},
    {"is not a valid floating point value",
     "El importe capturado no es un número válido. Escriba solo cifras y un punto decimal, sin comas, "
     "letras ni espacios (por ejemplo 150.50)."},
};

// A back-office call that got no answer: its kind's class name opens the
// shown text, and its message starts with a fixed phrase.
struct FallaBackoffice {
  const char* clase;
  const char* frase;
  const char* palabras;  // go after what was being done
};

// The first of each class is what its class alone says.
const FallaBackoffice kFallasBackoffice[] = {
    {"ESoapTiempoAgotado", "Se agotó el tiempo de espera del servidor",
     "el back office no respondió a tiempo. La terminal sigue vendiendo; intente de nuevo en unos minutos."},
    {"ESoapConexion", "No se pudo comunicar con el servidor",
     "no se pudo conectar con el back office. Revise la conexión a internet e intente de nuevo en unos "
     "minutos."},
    {"ESoapConexion", "Se perdió la respuesta del servidor",
     "se perdió la respuesta del back office. Revise en el back office si la operación llegó antes de "
     "repetirla."},
};

QString SinClase(const QString& texto, const FallaBackoffice& f) {
  const QString clase = QString::fromLatin1(f.clase) + u' ';
  return texto.startsWith(clase) ? texto.mid(clase.size()) : texto;
}

// What was being done stays; the rest goes in the cashier's words.
QString ConContexto(QString contexto, const FallaBackoffice& f) {
  contexto = contexto.trimmed();
  while (contexto.endsWith(u':')) contexto = contexto.chopped(1).trimmed();
  const QString palabras = QString::fromUtf8(f.palabras);
  if (contexto.isEmpty()) return palabras.left(1).toUpper() + palabras.mid(1);
  return contexto + QStringLiteral(": ") + palabras;
}

// "<class> <what was being done> : <technical text>", or the technical text
// alone.
std::optional<QString> MensajeBackoffice(const QString& texto) {
  for (const FallaBackoffice& f : kFallasBackoffice)
    if (const qsizetype frase = texto.indexOf(QString::fromUtf8(f.frase)); frase >= 0)
      return ConContexto(SinClase(texto.left(frase), f), f);
  for (const FallaBackoffice& f : kFallasBackoffice) {
    const QString resto = SinClase(texto, f);
    if (resto.size() == texto.size()) continue;
    const qsizetype fin = resto.lastIndexOf(QStringLiteral(" : "));
    return ConContexto(fin < 0 ? QString() : resto.left(fin), f);
  }
  return std::nullopt;
}

}  // namespace

std::optional<QString> MensajeParaCajero(const QString& texto) {
  if (std::optional<QString> backoffice = MensajeBackoffice(texto)) return backoffice;
  for (const Traduccion& t : kTraducciones)
    if (texto.contains(QLatin1String(t.tecnico), Qt::CaseInsensitive)) return QString::fromUtf8(t.mensaje);
  return std::nullopt;
}

QString TextoParaCajero(const QString& texto) {
  const std::optional<QString> mensaje = MensajeParaCajero(texto);
  if (!mensaje) return texto;
  EscribirLogExcepciones(texto);
  return *mensaje;
}

TRespuesta RespuestaDeFalloAlmacen(const std::exception& e, const QString& porOmision) {
  return RespuestaFallida(MensajeParaCajero(QString::fromUtf8(e.what())).value_or(porOmision), e);
}

void AvisosCajero::Mostrar(const QString& texto) { avisos_->Mostrar(TextoParaCajero(texto)); }

}  // namespace zarvo

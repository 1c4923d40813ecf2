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

}  // namespace

std::optional<QString> MensajeParaCajero(const QString& texto) {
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

/*
 * Checks the layer that stands between the modules' messages and the cashier's screen. It wraps
 * another notifier, here a recorder, and passes on to it either a plain rewording of a technical
 * text or the text itself. A table pairs each incoming text with what must be shown, and the test
 * also reads the exceptions log, where the original of a reworded text has to end up. Questions
 * and prompts go through the same wrapper, and their answers must come back from the recorder.
 */
#include <gtest/gtest.h>

#include "core/AvisosCajero.h"
#include "core/Logs.h"
#include "support/AvisosGrabador.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;
using zarvo::pruebas::AvisosGrabador;
using zarvo::pruebas::CarpetaProgramaTemporal;

namespace {

// Expected for both the locked database and the locked table: the cashier can do the same about
// either.
const char* const kOcupada =
    "La base de datos está ocupada por otra operación. Espere unos segundos e intente de nuevo.";
const char* const kDisco =
    "No se pudo leer o escribir la base de datos en el disco. Intente de nuevo; si se repite, reinicie el "
    "equipo y avise a soporte.";
// Shared by four rows. 1e5, nan and 0x6E are there beside 1,000 because C's strtod accepts all
// three, yet here they arrive as rejected input and must get the same advice.
const char* const kNumero =
    "El importe capturado no es un número válido. Escriba solo cifras y un punto decimal, sin comas, letras "
    "ni espacios (por ejemplo 150.50).";

// The texts as the modules pass them on: the exception's class and the
// operation in front, the engine's or the reader's own words at the end.
const struct {
  // Both columns hold UTF-8 with accented letters, so they are compared through QString::fromUtf8;
  // read as Latin-1, "devolución" would not match.
  const char* tecnico;
  const char* mostrado;  // null: shown as it is
} kCasos[] = {
    {"ErrorBD Error al guardar la venta : database is locked", kOcupada},
    {"Error al validar la existencia del producto: database table is locked", kOcupada},
    {"ErrorPasoVenta Error Insertar Pedido : disk I/O error", kDisco},
    {"ErrorBD Error : database or disk is full",
     "El disco está lleno y no se pudo guardar. Libere espacio e intente de nuevo."},
    {"ErrorBD Error : database disk image is malformed",
     "La base de datos está dañada. Avise a soporte antes de seguir."},
    {"ErrorBD Error : no such column: TasaOCuota",
     "La base de datos no tiene la forma que el programa espera. Reinicie el programa; si se repite, avise a "
     "soporte."},
    {"ErrorConversion Error Valida Cantidades : '1e5' is not a valid floating point value", kNumero},
    {"ErrorConversion Error Valida Cantidades : 'nan' is not a valid floating point value", kNumero},
    {"ErrorConversion Error Valida Cantidades : '0x6E' is not a valid floating point value", kNumero},
    {"ErrorConversion Error Valida Cantidades : '1,000' is not a valid floating point value", kNumero},
    {"ErrorConversion error raised, with message : '12a' is not a valid integer value",
     "El valor capturado no es un número entero. Escriba solo cifras, sin punto, comas, letras ni espacios."},
    // A back office that did not answer: what was being done stays, the
    // transport's text goes to the log.
    {"ESoapTiempoAgotado Error al obtener dias para politica devolución : Se agotó el tiempo de espera del "
     "servidor: Callback aborted",
     "Error al obtener dias para politica devolución: el back office no respondió a tiempo. La terminal "
     "sigue vendiendo; intente de nuevo en unos minutos."},
    {"ESoapConexion Error al agregar el cliente : No se pudo comunicar con el servidor: Couldn't connect "
     "to server",
     "Error al agregar el cliente: no se pudo conectar con el back office. Revise la conexión a internet e "
     "intente de nuevo en unos minutos."},
    {"ESoapConexion Error al confirmar la devolución : Se perdió la respuesta del servidor: cerró la "
     "conexión sin responder",
     "Error al confirmar la devolución: se perdió la respuesta del back office. Revise en el back office si "
     "la operación llegó antes de repetirla."},
    // The class alone, or the transport's text alone.
    {"ESoapTiempoAgotado Error al consultar devoluciones : sin red",
     "Error al consultar devoluciones: el back office no respondió a tiempo. La terminal sigue vendiendo; "
     "intente de nuevo en unos minutos."},
    {"Se agotó el tiempo de espera del servidor: Operation timed out after 5000 milliseconds",
     "El back office no respondió a tiempo. La terminal sigue vendiendo; intente de nuevo en unos minutos."},
    // A back office that answered with a fault said something of its own.
    {"ESoapFalla Error al consultar devoluciones : Servicio en mantenimiento", nullptr},
    // The system's own texts pass untouched.
    {"Indique un Cliente", nullptr},
    {"El importe excede el máximo permitido", nullptr},
    {"Error al cargar BD: file is encrypted or is not a database",
     "El archivo de la base de datos no se puede leer: está dañado o no es una base de datos de esta "
     "terminal. "
     "Avise a soporte antes de seguir."},
};

}  // namespace

// Each row is traced from Mostrar to the recorder and the log. With "ESoapConexion Error al
// agregar el cliente : No se pudo comunicar...", the class in front is dropped, the operation
// stays as "Error al agregar el cliente:", and the transport's words give way to advice on the
// connection. The log must still hold the whole incoming text, class included.
TEST(AvisosCajero, TechnicalTextsBecomeTheCashiersWordsAndGoToTheLog) {
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.tecnico);
    // A new folder for each row, so the log starts empty; otherwise a reworded row would leave
    // text behind and break the empty-log check of a later untouched one.
    CarpetaProgramaTemporal carpeta;
    auto grabador = std::make_unique<AvisosGrabador>();
    // Taken before the move: the wrapper then owns the recorder, but moving a unique_ptr does not
    // move the object, so the reference holds while the wrapper lives.
    AvisosGrabador& mostrados = *grabador;
    AvisosCajero avisos(std::move(grabador));
    const QString tecnico = QString::fromUtf8(c.tecnico);
    avisos.Mostrar(tecnico);
    // Exactly one message, neither swallowed nor shown twice; it has to be an ASSERT because
    // element 0 is read next.
    ASSERT_EQ(mostrados.mensajes.size(), 1);
    const QString log = carpeta.Leer(kLogExcepciones);
    if (c.mostrado) {
      EXPECT_EQ(mostrados.mensajes[0], QString::fromUtf8(c.mostrado));
      // Only the end of the log is compared, from the dash before the message to the closing CRLF,
      // so whatever the entry carries in front does not matter.
      EXPECT_TRUE(log.endsWith(QLatin1Char('-') + tecnico + QStringLiteral("\r\n"))) << log.toStdString();
    } else {
      EXPECT_EQ(mostrados.mensajes[0], tecnico);
      // A text shown as it came leaves no log entry, so a null row checks both the screen and the
      // log.
      EXPECT_TRUE(log.isEmpty()) << log.toStdString();
    }
  }
}

// The recorder is given its answers before it is handed over. Getting true and "1234" back through
// the wrapper shows that the replies are the inner notifier's own and not defaults.
TEST(AvisosCajero, QuestionsAndPromptsPassThrough) {
  auto grabador = std::make_unique<AvisosGrabador>();
  AvisosGrabador& interno = *grabador;
  interno.ResponderPregunta(true);
  interno.ResponderEntrada(QStringLiteral("1234"));
  AvisosCajero avisos(std::move(grabador));
  EXPECT_TRUE(avisos.Preguntar(QStringLiteral("¿Desea continuar?")));
  EXPECT_EQ(avisos.Pedir(QStringLiteral("Clave"), QStringLiteral("Clave:"), QString(), true),
            std::optional<QString>(QStringLiteral("1234")));
  // The question reached the recorder once and word for word, without the rewording that messages
  // may get.
  EXPECT_EQ(interno.preguntas, QStringList{QStringLiteral("¿Desea continuar?")});
}

// Each policy of a catalogue download run over a one-row answer and over a
// failing one: what is stored, what is shown and logged, and whether the
// run goes on.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "TiendaPrueba.h"
#include "core/Logs.h"
#include "core/store/BaseDatos.h"
#include "support/CarpetaProgramaTemporal.h"
#include "sync/Catalogo.h"

using namespace zarvo;
using namespace zarvo::sync;

namespace {

// One row type serves both as the answer's status and as its data, so a list of Fila mixes the two
// and the position tells them apart. Only Id and Nombre are mapped to columns in the tests; the
// other fields steer the download.
struct Fila {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  int Id = 0;
  QString Nombre;
  // Not mapped to a column: it has an effect only when a case sets the catalogue's baja predicate
  // to read it.
  bool Baja = false;
};

// Left at its defaults, so IdRespuesta is 0, which the cases expect to be read as a good answer;
// Fallida uses 3 for a refused one.
const Fila kEstado{};
const Fila kUno{0, {}, 1, QStringLiteral("uno")};
// Refused by the table's check.
const Fila kMala{0, {}, 2, QStringLiteral("malo")};

// Lanza and Cortada differ only in batches: Lanza throws before any row is handed over, Cortada
// after the first batch. As a whole answer both simply throw.
enum class Respuesta { Buena, ConFilaMala, Fallida, Lanza, SoloEstado, EstadoAlFinal, UnoDeBaja, Cortada };

QList<Fila> Contestar(Respuesta r) {
  switch (r) {
    case Respuesta::Buena:
      return {kEstado, kUno};
    case Respuesta::ConFilaMala:
      return {kEstado, kUno, kMala};
    case Respuesta::Fallida:
      // A data row follows the refused status, so a case expecting an empty table also proves that
      // rows behind a failed status are not stored.
      return {Fila{3, QStringLiteral("rechazada")}, kUno};
    case Respuesta::Lanza:
      throw std::runtime_error("sin red");
    case Respuesta::Cortada:
      throw std::runtime_error("corte");
    case Respuesta::SoloEstado:
      return {kEstado};
    case Respuesta::EstadoAlFinal:
      return {kUno, kEstado};
    case Respuesta::UnoDeBaja: {
      Fila baja = kUno;
      baja.Baja = true;
      return {kEstado, baja};
    }
  }
  // Every enumerator returns or throws above; this covers a value outside them, so the function
  // has no path without a result.
  return {};
}

// The same answer in batches of two while it arrives; a cut answer breaks
// off after its first batch.
void ContestarPorLotes(Respuesta r, const backoffice::soap::RecibirLote<Fila>& recibir) {
  if (r == Respuesta::Cortada) {
    // Status and row are delivered before the throw, so the case expecting an empty table checks
    // that rows already received do not stay stored.
    QList<Fila> primero{kEstado, kUno};
    recibir(primero);
    throw std::runtime_error("corte");
  }
  // For Lanza this throws before recibir is called, so the batched run also sees a failure with no
  // rows.
  const QList<Fila> todas = Contestar(r);
  for (qsizetype i = 0; i < todas.size(); i += 2) {
    // mid stops at the end of the list: the three rows of ConFilaMala go as status and "uno", then
    // "malo" alone. The other answers have at most two rows and fit in one batch.
    QList<Fila> lote = todas.mid(i, 2);
    recibir(lote);
  }
}

// How GuardarCatalogo ended: returned true, returned false, threw DescargaDetenida, or threw
// another std::exception.
enum class Fin { Guardada, Omitida, Detenida, Lanzada };

// The table fills these fields by position, so a new field belongs at the end, with a default, or
// the existing rows shift their values.
struct Caso {
  const char* nombre;
  // Changes the catalogue after its common setup; left empty, the catalogue's default policy is
  // what the case tests.
  std::function<void(Catalogo<Fila>&, bd::Conexion&)> politica;
  Respuesta respuesta;
  Modo modo = Modo::Completo;
  const char* previas = "";    // rows stored before, as VALUES
  bool banderaPrevia = false;  // the failure flag before the download
  const char* guardadas = "";  // "id:nombre" by id, after
  bool bandera = false;        // the failure flag after
  int mensajes = 0;            // message boxes shown
  const char* registro = "";   // a line the exception log holds ("" : none)
  Fin fin = Fin::Guardada;
  const char* ausente = "";  // a text the exception log must not hold
};

// The quiet policy for a bad row, used as it stands or as a base that other cases change. The
// unnamed connection is there to match the signature of Caso::politica.
void SoloSentencia(Catalogo<Fila>& p, bd::Conexion&) {
  p.filaFallida = FilaFallida::SeOmite;
  p.registro = Registro::SoloSentencia;
  p.aviso = Aviso::Nunca;
}

}  // namespace

TEST(Catalogo, EachPolicyOverAGoodAndAFailingAnswer) {
  const Caso casos[] = {
      {"the steps' policy stores the row", {}, Respuesta::Buena, Modo::Completo, "", true, "1:uno", false},
      {"a row failing twice ends the run, shown and logged with its error",
       {},
       Respuesta::ConFilaMala,
       Modo::Completo,
       "",
       false,
       "1:uno",
       false,
       1,
       "Error al insertar Prueba: INSERT INTO",
       Fin::Lanzada},
      {"a skipped row is logged without its error and not shown", SoloSentencia, Respuesta::ConFilaMala,
       Modo::Completo, "", false, "1:uno", false, 0, "Error al insertar Prueba: INSERT INTO", Fin::Guardada,
       "CHECK constraint failed"},
      {"a row logged with its error",
       [](Catalogo<Fila>& p, bd::Conexion& c) {
         SoloSentencia(p, c);
         // Set after the base policy, which would otherwise put it back to SoloSentencia. The log
         // must then hold the database's own error text, which the case before requires to be
         // absent.
         p.registro = Registro::ConError;
       },
       Respuesta::ConFilaMala, Modo::Completo, "", false, "1:uno", false, 0, "CHECK constraint failed",
       Fin::Guardada},
      {"an insert shown only in the incremental mode: full",
       [](Catalogo<Fila>& p, bd::Conexion& c) {
         SoloSentencia(p, c);
         // Run twice on the same bad row, changing only the mode: no box is expected in the full
         // mode and one in the incremental.
         p.aviso = Aviso::SoloAlInsertarEnIncremental;
       },
       Respuesta::ConFilaMala, Modo::Completo, "", false, "1:uno", false, 0,
       "Error al insertar Prueba: INSERT"},
      {"an insert shown only in the incremental mode: incremental",
       [](Catalogo<Fila>& p, bd::Conexion& c) {
         SoloSentencia(p, c);
         p.aviso = Aviso::SoloAlInsertarEnIncremental;
       },
       Respuesta::ConFilaMala, Modo::Incremental, "", false, "1:uno", false, 1,
       "Error al insertar Prueba: INSERT"},
      {"a failed answer stops the full run",
       {},
       Respuesta::Fallida,
       Modo::Completo,
       "",
       false,
       "",
       true,
       0,
       "",
       Fin::Detenida},
      {"a failed answer is passed over in the incremental run",
       {},
       Respuesta::Fallida,
       Modo::Incremental,
       "",
       false,
       "",
       false,
       0,
       "",
       Fin::Omitida},
      {"a failed answer stops either run",
       [](Catalogo<Fila>& p, bd::Conexion&) { p.respuestaFallida = RespuestaFallida::Detiene; },
       Respuesta::Fallida, Modo::Incremental, "", false, "", true, 0, "", Fin::Detenida},
      {"a failed answer marks the error and the run goes on",
       [](Catalogo<Fila>& p, bd::Conexion&) { p.respuestaFallida = RespuestaFallida::MarcaError; },
       Respuesta::Fallida, Modo::Completo, "", false, "", true, 0, "", Fin::Omitida},
      {"a call that leaves the flag alone, its failed answer passed over",
       [](Catalogo<Fila>& p, bd::Conexion&) {
         // The flag starts true and must still be true. In the first case of the table the default
         // call also starts with it true, and a good answer leaves it false.
         p.llamada = Llamada::ProtegidaSinLimpiar;
         p.respuestaFallida = RespuestaFallida::SeOmite;
       },
       Respuesta::Fallida, Modo::Completo, "", true, "", true, 0, "", Fin::Omitida},
      {"a raised call is logged and read as a failed answer",
       {},
       Respuesta::Lanza,
       Modo::Completo,
       "",
       false,
       "",
       true,
       0,
       "Error al obtener Pruebas: sin red",
       Fin::Detenida},
      {"an answer cut after rows arrived stores none of them",
       {},
       Respuesta::Cortada,
       Modo::Completo,
       "",
       false,
       "",
       true,
       0,
       "Error al obtener Pruebas: corte",
       Fin::Detenida},
      {"a direct call's failure reaches the caller",
       [](Catalogo<Fila>& p, bd::Conexion&) { p.llamada = Llamada::Directa; }, Respuesta::Lanza,
       Modo::Completo, "", false, "", false, 0, "", Fin::Lanzada},
      {"a lone status stores no row", {}, Respuesta::SoloEstado, Modo::Completo, "", true, "", false},
      {"a lone status is a failed answer",
       [](Catalogo<Fila>& p, bd::Conexion&) {
         p.sinFilas = SinFilas::Falla;
         // Once the lone status counts as a failure, this decides its effect: the flag is set and
         // GuardarCatalogo returns false instead of throwing.
         p.respuestaFallida = RespuestaFallida::MarcaError;
       },
       Respuesta::SoloEstado, Modo::Completo, "", false, "", true, 0, "", Fin::Omitida},
      {"a lone status is ignored, the flag as the call left it",
       [](Catalogo<Fila>& p, bd::Conexion&) { p.sinFilas = SinFilas::SeIgnora; }, Respuesta::SoloEstado,
       Modo::Completo, "(5, 'cinco')", true, "5:cinco", false, 0, "", Fin::Omitida},
      {"the status after the rows", [](Catalogo<Fila>& p, bd::Conexion&) { p.estado = Estado::Ultimo; },
       Respuesta::EstadoAlFinal, Modo::Completo, "", false, "1:uno", false},
      {"the scope cleared before the rows",
       [](Catalogo<Fila>& p, bd::Conexion& c) {
         p.reemplazo = Reemplazo::Ninguno;
         // The captured connection is the loop's own, which outlives the catalogue, so the
         // reference still holds when the download calls this. Row 5 must be gone before "uno" is
         // stored.
         p.borrarAntes = [&c] { c.Ejecutar("DELETE FROM Prueba"); };
       },
       Respuesta::Buena, Modo::Completo, "(5, 'cinco')", false, "1:uno", false},
      {"the row with the same key replaced",
       [](Catalogo<Fila>& p, bd::Conexion&) { p.reemplazo = Reemplazo::PorFila; }, Respuesta::Buena,
       Modo::Completo, "(1, 'viejo'), (5, 'cinco')", false, "1:uno,5:cinco", false},
      {"a failed delete of the row ends the run",
       [](Catalogo<Fila>& p, bd::Conexion&) { p.reemplazo = Reemplazo::PorFila; }, Respuesta::Buena,
       Modo::Completo, "(1, 'fijo')", false, "1:fijo", false, 0, "", Fin::Lanzada},
      {"a failed delete under the insert's guard is a failed row",
       [](Catalogo<Fila>& p, bd::Conexion& c) {
         SoloSentencia(p, c);
         // The trigger refuses to delete "fijo". Inside the insert's guard that is a skipped,
         // logged row and the run ends as stored; with plain PorFila the same refusal leaves
         // GuardarCatalogo as an exception, with nothing logged.
         p.reemplazo = Reemplazo::PorFilaBajoSuGuarda;
       },
       Respuesta::Buena, Modo::Completo, "(1, 'fijo')", false, "1:fijo", false, 0,
       "Error al insertar Prueba: INSERT INTO", Fin::Guardada},
      {"the row with the same key updated in place",
       [](Catalogo<Fila>& p, bd::Conexion&) { p.reemplazo = Reemplazo::PorBusqueda; }, Respuesta::Buena,
       Modo::Completo, "(1, 'viejo')", false, "1:uno", false},
      {"the full mode only inserts", SoloSentencia, Respuesta::Buena, Modo::Completo, "(1, 'viejo')", false,
       "1:viejo", false, 0, "Error al insertar Prueba: INSERT INTO", Fin::Guardada},
      {"the incremental mode updates",
       {},
       Respuesta::Buena,
       Modo::Incremental,
       "(1, 'viejo')",
       false,
       "1:uno",
       false},
      {"a withdrawn row is left out of the full mode",
       [](Catalogo<Fila>& p, bd::Conexion&) { p.baja = [](const Fila& f) { return f.Baja; }; },
       Respuesta::UnoDeBaja, Modo::Completo, "", false, "", false},
      {"a withdrawn row is deleted in the incremental mode",
       [](Catalogo<Fila>& p, bd::Conexion&) { p.baja = [](const Fila& f) { return f.Baja; }; },
       Respuesta::UnoDeBaja, Modo::Incremental, "(1, 'viejo'), (5, 'cinco')", false, "5:cinco", false},
  };
  // Every case as a whole answer and as one stored in batches while it arrives.
  for (const bool porLotes : {false, true})
    for (const Caso& caso : casos) {
      // All cases share one test, so this is what names the case and the way of delivery in a
      // failure message.
      SCOPED_TRACE(std::string(caso.nombre) + (porLotes ? " (in batches)" : ""));
      // New for each pass, so neither rows nor log lines carry over from the case before. Declared
      // ahead of the connection, it is destroyed after it.
      pruebas::CarpetaProgramaTemporal carpeta;
      bd::Conexion conexion =
          bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("prueba.s3db")), "clave de prueba");
      // Gives two ways for an insert to fail: the check refuses "malo", and the primary key
      // refuses a second row with the same Id, as when the full mode inserts 1 over "viejo".
      conexion.Ejecutar("CREATE TABLE Prueba (Id INTEGER PRIMARY KEY, Nombre TEXT CHECK (Nombre <> 'malo'))");
      // Makes a delete fail on demand: a stored row named "fijo" aborts it, while rows with other
      // names are deleted as usual.
      conexion.Ejecutar(
          "CREATE TRIGGER Fijo BEFORE DELETE ON Prueba WHEN old.Nombre = 'fijo' "
          "BEGIN SELECT RAISE(ABORT, 'fijo'); END");
      if (*caso.previas)
        conexion.Ejecutar(QByteArray("INSERT INTO Prueba (Id, Nombre) VALUES ") + caso.previas);
      pruebas::PantallaGrabadora pantalla;
      ContextoDescarga c(conexion, ParametrosDescarga{}, pantalla);
      c.modo = caso.modo;
      // Set before the download, so a case starting with true shows whether the call clears the
      // flag or leaves it.
      c.ErrorDescargaCatalogo = caso.banderaPrevia;

      // The error prefixes are joined to the failed statement in the log, which is why cases look
      // for "Error al insertar Prueba: INSERT INTO". The last part of the map names Id as the key
      // that finds an existing row.
      Catalogo<Fila> p{
          .nombre = QStringLiteral("Pruebas"),
          .entidad = QStringLiteral("Pruebas"),
          .llamar = [&] { return Contestar(caso.respuesta); },
          .mapa = {"Prueba", {{"Id", Campo(&Fila::Id)}, {"Nombre", Campo(&Fila::Nombre)}}, {"Id"}},
          .falloInsertar = QStringLiteral("Error al insertar Prueba: "),
          .falloActualizar = QStringLiteral("Error al actualizar Prueba: "),
      };
      if (porLotes)
        p.llamarPorLotes = [&](const backoffice::soap::RecibirLote<Fila>& recibir) {
          ContestarPorLotes(caso.respuesta, recibir);
        };
      // Applied last so that it overrides the setup above. The test for an empty function is
      // needed, since calling one throws.
      if (caso.politica) caso.politica(p, conexion);

      Fin fin = Fin::Lanzada;
      try {
        fin = GuardarCatalogo(c, p) ? Fin::Guardada : Fin::Omitida;
      } catch (const DescargaDetenida&) {
        // Caught ahead of the general handler, so a stopped run is told apart from other failures
        // even if its type derives from std::exception.
        fin = Fin::Detenida;
      } catch (const std::exception&) {
        fin = Fin::Lanzada;
      }
      // Compared as integers so that a mismatch prints readable numbers.
      EXPECT_EQ(int(fin), int(caso.fin));
      // Joins the table into one text in Id order, such as "1:uno,5:cinco". An aggregate gives one
      // row even for an empty table, with a null value that is expected to read as an empty text.
      bd::Sentencia filas = conexion.Preparar(
          "SELECT group_concat(Id || ':' || Nombre) AS v FROM (SELECT * FROM Prueba ORDER BY Id)");
      filas.Siguiente();
      EXPECT_EQ(filas.Texto("v"), QString::fromLatin1(caso.guardadas));
      EXPECT_EQ(c.ErrorDescargaCatalogo, caso.bandera);
      EXPECT_EQ(pantalla.mensajes.size(), caso.mensajes) << pantalla.mensajes.join(u'|').toStdString();
      const QString registro = carpeta.Leer(QString::fromLatin1(kLogExcepciones));
      if (*caso.ausente) {
        EXPECT_FALSE(registro.contains(QString::fromLatin1(caso.ausente)));
      }
      // A case that names no log line demands an empty log, so unexpected entries fail it too.
      if (*caso.registro)
        EXPECT_TRUE(registro.contains(QString::fromLatin1(caso.registro))) << registro.toStdString();
      else
        EXPECT_EQ(registro, QString());
      // A stored answer counts its rows on the panel.
      if (fin == Fin::Guardada) {
        // The count is of data rows handled, not of rows kept: ConFilaMala gives 2 although "malo"
        // is refused, and a withdrawn row still gives 1. The status is not counted, and -1 tells
        // "no count shown" from a count of 0.
        EXPECT_EQ(pantalla.ultimaCuenta.value(QStringLiteral("Pruebas"), -1),
                  int(caso.respuesta == Respuesta::ConFilaMala  ? 2
                      : caso.respuesta == Respuesta::SoloEstado ? 0
                                                                : 1));
      }
    }
}

// A box left open over a failed row must not hold the transfer past its
// deadline: the rows' boxes show once the answer has ended.
TEST(Catalogo, ARowsMessageBoxWaitsUntilTheBatchedAnswerHasEnded) {
  pruebas::CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion =
      bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("prueba.s3db")), "clave de prueba");
  conexion.Ejecutar("CREATE TABLE Prueba (Id INTEGER PRIMARY KEY, Nombre TEXT CHECK (Nombre <> 'malo'))");
  pruebas::PantallaGrabadora pantalla;
  ContextoDescarga c(conexion, ParametrosDescarga{}, pantalla);
  bool terminada = false, duranteLaRespuesta = false;
  // Once true it stays true, so a later box shown after the answer's end cannot hide an early one.
  pantalla.alMostrarMensaje = [&] { duranteLaRespuesta = duranteLaRespuesta || !terminada; };
  Catalogo<Fila> p{
      .nombre = QStringLiteral("Pruebas"),
      .entidad = QStringLiteral("Pruebas"),
      .llamar =
          [] {
            // The same rows as the batches below. Were this used instead, terminada would stay
            // false and the box would fail the last check.
            return QList<Fila>{kEstado, kMala, kUno};
          },
      .mapa = {"Prueba", {{"Id", Campo(&Fila::Id)}, {"Nombre", Campo(&Fila::Nombre)}}, {"Id"}},
      .falloInsertar = QStringLiteral("Error al insertar Prueba: "),
  };
  // Lets the run go on past "malo". The notice policy keeps its default, so a box is still due for
  // that row.
  p.filaFallida = FilaFallida::SeOmite;
  p.llamarPorLotes = [&](const backoffice::soap::RecibirLote<Fila>& recibir) {
    // The bad row comes in the first batch, so a box shown at once would appear with another batch
    // still to arrive.
    QList<Fila> primero{kEstado, kMala};
    recibir(primero);
    QList<Fila> segundo{kUno};
    recibir(segundo);
    // Set after the last batch has been taken in, so a box raised while that batch is handled also
    // counts as too early.
    terminada = true;
  };

  EXPECT_TRUE(GuardarCatalogo(c, p));
  // Without exactly one box the next check would prove nothing, as it also holds when no box is
  // shown.
  ASSERT_EQ(pantalla.mensajes.size(), 1);
  EXPECT_FALSE(duranteLaRespuesta);
}

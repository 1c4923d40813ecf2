/*
 * Checks how the settings file is read and saved by working on real files: a test puts a temporary
 * program folder in force, prepares Configuracion.ini there, calls the configuracion functions,
 * and compares the returned value, the raw bytes or the log text. The folder in force is shared by
 * the whole process, so the order in which folders are built or set decides which file a call
 * reaches. The cases cover what counts as a readable file, whether a read notices a change, which
 * values are accepted, and that a refused or failed save leaves the old bytes. Saves under a size
 * limit or lost permissions run in a forked child, so those conditions never reach the test
 * process.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "core/Logs.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/settings/ArchivoIni.h"
#include "platform/CarpetaPrograma.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;
using zarvo::pruebas::CarpetaProgramaTemporal;

namespace {
// Opens without text mode, so CR LF pairs and a missing last line end come back as stored. A file
// that cannot be opened reads as empty, which fails a comparison with any non-empty content.
QByteArray LeerBytes(const QString& ruta) {
  QFile f(ruta);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}
// Rewrites the existing file in place instead of putting a new one under its name; the outside
// rewrite cases depend on that difference. The destructor closes the file, so the bytes are
// written out before the caller goes on.
void EscribirBytes(const QString& ruta, const QByteArray& datos) {
  QFile f(ruta);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(datos);
}
}  // namespace

TEST(ArchivoIni, WritingAKeyKeepsCommentsUnknownKeysAndLineEnds) {
  CarpetaProgramaTemporal carpeta;
  // The backslash that ends rutabd must not join it to the next line, and the semicolon inside
  // Desconocida belongs to its value. The blank line at the end fixes where a new key goes: after
  // the last key of the section, ahead of the blank line, not at the end of the file.
  const QByteArray original =
      "; comentario del instalador\r\n[Otra]\r\nX=1\r\n\r\n[configuracion]\r\nrutabd=C:\\datos\\\r\n"
      "Desconocida = algo ; no es comentario\r\n\r\n";
  EscribirBytes(carpeta.RutaConfiguracion(), original);

  // The key is absent here, so the write has to add a line; the section is found although the file
  // spells it in lower case.
  configuracion::Escribir(configuracion::kControlBloqueo, QStringLiteral("1"));

  const QByteArray despues = LeerBytes(carpeta.RutaConfiguracion());
  EXPECT_EQ(despues, QByteArray("; comentario del instalador\r\n[Otra]\r\nX=1\r\n\r\n[configuracion]\r\n"
                                "rutabd=C:\\datos\\\r\nDesconocida = algo ; no es comentario\r\n"
                                "ControlBloqueo=1\r\n\r\n"));
  // Keys and sections match whatever their case.
  EXPECT_EQ(configuracion::LeerRutaBD(), QStringLiteral("C:\\datos\\"));
}

TEST(ArchivoIni, ReplacingAValueTouchesOnlyThatLine) {
  CarpetaProgramaTemporal carpeta;
  // The lines end in LF alone and the last has no line end, so a writer that normalised either
  // would change bytes outside the replaced value.
  EscribirBytes(carpeta.RutaConfiguracion(), "[Configuracion]\nWSDL=http://a/\nControlBloqueo=0\n# fin");
  configuracion::CambiaEstatusControl(1);
  EXPECT_EQ(LeerBytes(carpeta.RutaConfiguracion()),
            QByteArray("[Configuracion]\nWSDL=http://a/\nControlBloqueo=1\n# fin"));
}

// A key given twice in one section, or a section given twice, is refused
// with its name as first written and both lines, whatever the case or the
// blanks; one key in two sections, or a second in a comment, is not.
TEST(ArchivoIni, AKeyOrASectionGivenTwiceIsNamedWithItsTwoLines) {
  const struct {
    const char* caso;
    // Mixes CR LF and LF, and some texts lack a final line end, since none of this may shift the
    // line numbers in the reason.
    QByteArray texto;
    QString motivo;  // empty: taken
  } casos[] = {
      {"RUTABD twice", "[Configuracion]\r\nRUTABD=/srv/uno/\r\nWSDL=http://a/\r\nRUTABD=/srv/dos/\r\n",
       QStringLiteral("la clave RUTABD aparece dos veces (líneas 2 y 4); deje una sola")},
      {"another case and blanks", "; tienda\n[configuracion]\n  Wsdl = http://a/\nWSDL=http://b/\n",
       QStringLiteral("la clave Wsdl aparece dos veces (líneas 3 y 4); deje una sola")},
      // The reader takes the first block and never sees the second's keys.
      {"the section twice, other keys in each",
       "[Configuracion]\nWSDL=http://a/\n\n[Configuracion]\nRUTABD=/b/\n",
       QStringLiteral("la sección [Configuracion] aparece dos veces (líneas 1 y 4); deje una sola")},
      {"the section twice, another case and blanks",
       "[configuracion]\r\nWSDL=http://a/\r\n[Otra]\r\nX=1\r\n  [ CONFIGURACION ]  \r\nrutabd=/b/",
       QStringLiteral("la sección [configuracion] aparece dos veces (líneas 1 y 5); deje una sola")},
      {"the section twice, the second empty", "[Configuracion]\nWSDL=http://a/\n[Configuracion]\n",
       QStringLiteral("la sección [Configuracion] aparece dos veces (líneas 1 y 3); deje una sola")},
      {"another section twice", "[Otra]\nX=1\n[Configuracion]\nWSDL=http://a/\n[otra]\nY=2\n",
       QStringLiteral("la sección [Otra] aparece dos veces (líneas 1 y 5); deje una sola")},
      {"one key in two sections", "[Configuracion]\nX=1\n[Otra]\nX=2\n", QString()},
      {"the second in a comment",
       "[Configuracion]\nRUTABD=/a/\n;RUTABD=/b/\n# RUTABD=/c/\n; [Configuracion]\n", QString()},
      {"lines without a key", "[Configuracion]\n=1\n=2\nsolo texto\nsolo texto\n", QString()},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    CarpetaProgramaTemporal carpeta;
    EscribirBytes(carpeta.RutaConfiguracion(), c.texto);
    EXPECT_EQ(ArchivoIni::MotivoIlegible(carpeta.RutaConfiguracion()), c.motivo);
  }
}

// A write into a file that gives a key or its section twice would change
// one value (or block) and keep the other: it is refused, saying why, and
// the file stays byte for byte as it was.
TEST(ArchivoConfiguracion, AWriteIntoAFileThatGivesAKeyOrASectionTwiceLeavesItAsItWas) {
  const struct {
    const char* caso;
    QByteArray original;
    const char* motivo;
  } archivos[] = {
      {"a key twice", "[Configuracion]\r\nRUTABD=/srv/uno/\r\nRUTABD=/srv/dos/\r\nControlBloqueo=0\r\n",
       "la clave RUTABD aparece dos veces (líneas 2 y 3); deje una sola"},
      {"the section twice", "[Configuracion]\r\nWSDL=http://a/\r\n[Configuracion]\r\nRUTABD=/srv/dos/\r\n",
       "la sección [Configuracion] aparece dos veces (líneas 1 y 3); deje una sola"},
  };
  // The keys written stand in different relations to the first file: RUTABD is the repeated one,
  // ControlBloqueo appears once and VentasPendientes not at all. The refusal therefore depends on
  // the file, not on the key being written.
  const std::pair<const char*, std::function<void()>> escrituras[] = {
      {"the lock flag", [] { configuracion::CambiaEstatusControl(1); }},
      {"the store's folder", [] { configuracion::EscribirRutaBD(QStringLiteral("/srv/tres")); }},
      {"the pending sales flag", [] { configuracion::EscribirVentasPendientes(true); }},
  };
  for (const auto& archivo : archivos) {
    SCOPED_TRACE(archivo.caso);
    CarpetaProgramaTemporal carpeta;
    EscribirBytes(carpeta.RutaConfiguracion(), archivo.original);
    // The two-argument arg fills both places in one pass, so a percent sign in the folder's path
    // cannot be taken for a place marker.
    const QString esperado = QStringLiteral("No se pudo guardar la configuración: %1: %2")
                                 .arg(carpeta.RutaConfiguracion(), QString::fromUtf8(archivo.motivo));
    for (const auto& [caso, escribir] : escrituras) {
      SCOPED_TRACE(caso);
      try {
        escribir();
        // Records the failure without leaving the test, so the bytes are still compared below.
        ADD_FAILURE() << "written";
      } catch (const configuracion::ErrorConfiguracion& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), esperado);
      }
      // Compared after each writer, so a change shows up under the one that made it.
      EXPECT_EQ(LeerBytes(carpeta.RutaConfiguracion()), archivo.original);
    }
    // The writers all fail with the same text, so one look at the log per file is enough; it must
    // hold the very message the exception carried.
    EXPECT_TRUE(carpeta.Leer(QLatin1String(kLogExcepciones)).contains(esperado));
  }
}

TEST(ArchivoIni, MissingFileReadsEmptyAndWritingCreatesIt) {
  CarpetaProgramaTemporal carpeta;
  for (const char* clave : {configuracion::kRutaBD, configuracion::kWSDL, configuracion::kWSDLEnvioCorreos,
                            configuracion::kTimerBloqueo, configuracion::kTerminal})
    EXPECT_TRUE(configuracion::Leer(clave).isEmpty()) << clave;
  EXPECT_FALSE(configuracion::TimerBloqueoActivo());
  // The reads above must not have created the file as a side effect; otherwise the write below
  // would not start from nothing.
  EXPECT_FALSE(QFile::exists(carpeta.RutaConfiguracion()));

  // With no file to copy a style from, the write makes the section header itself and ends its
  // lines in CR LF.
  configuracion::EscribirVentasPendientes(true);
  EXPECT_EQ(LeerBytes(carpeta.RutaConfiguracion()), QByteArray("[Configuracion]\r\nVentasPendientes=1\r\n"));
}

TEST(ArchivoIni, EveryReadSeesTheFileAsItIsNow) {
  CarpetaProgramaTemporal carpeta({{"WSDL", "http://uno/"}});
  EXPECT_EQ(configuracion::LeerWSDL(), QStringLiteral("http://uno/"));
  // The blanks around the new address also show that a read trims the value.
  carpeta.EscribirConfiguracion({{"WSDL", " http://dos/ "}});
  EXPECT_EQ(configuracion::LeerWSDL(), QStringLiteral("http://dos/"));
}

// A file saved as "Unicode" (UTF-16 with its mark, either byte order) is
// read, and a write keeps it UTF-16 with every other line as it was; one
// that is no text in UTF-16 either is refused.
TEST(ArchivoIni, AUtf16FileIsReadAndWrittenBackInUtf16) {
  // The ñ stands both in a comment and in a value, so a detour through an 8-bit encoding or the
  // wrong byte order would show in the bytes. The section ends the file, so the key added later is
  // simply appended to this text.
  const QString texto =
      QStringLiteral("; tienda Peña\r\n[Configuracion]\r\nWSDL=http://peña/\r\nTimerBloqueo=1\r\n");
  for (const auto codificacion : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
    SCOPED_TRACE(codificacion);
    CarpetaProgramaTemporal carpeta;
    // Builds a new encoder for each text because an encoder writes the mark only at the start of
    // its output; a shared one would leave it out the second time.
    const auto utf16 = [codificacion](const QString& t) {
      QStringEncoder codificador(codificacion, QStringConverter::Flag::WriteBom);
      return QByteArray(codificador.encode(t));
    };
    EscribirBytes(carpeta.RutaConfiguracion(), utf16(texto));
    EXPECT_EQ(configuracion::MotivoArchivoIlegible(), QString());
    EXPECT_EQ(configuracion::LeerWSDL(), QStringLiteral("http://peña/"));
    EXPECT_TRUE(configuracion::TimerBloqueoActivo());

    configuracion::CambiaEstatusControl(1);
    EXPECT_EQ(LeerBytes(carpeta.RutaConfiguracion()), utf16(texto + QStringLiteral("ControlBloqueo=1\r\n")));
  }
  // The last file starts with the little-endian mark and holds two 16-bit units, 005B and 0001.
  // Its length is given as 6 because the bytes contain zeros, at which a plain literal would be
  // cut.
  CarpetaProgramaTemporal carpeta;
  // "[", then a control character.
  EscribirBytes(carpeta.RutaConfiguracion(), QByteArray("\xFF\xFE[\0\x01\0", 6));
  EXPECT_EQ(configuracion::MotivoArchivoIlegible(), QStringLiteral("su contenido no es texto"));
}

namespace {
// Puts the file's modification time back to what it was, as a copy tool or
// a second write within the same clock tick leaves it.
void PonerModificacion(const QString& ruta, const QDateTime& cuando) {
  QFile f(ruta);
  // ReadWrite keeps the content, whereas WriteOnly alone would truncate the file; the time can
  // only be set on an open file.
  f.open(QIODevice::ReadWrite);
  f.setFileTime(cuando, QFileDevice::FileModificationTime);
}
}  // namespace

TEST(ArchivoConfiguracion, AnOutsideRewriteIsSeenEvenWhenItKeepsTheSizeAndTheModificationTime) {
  // The two texts differ in one digit and have the same length, so the size cannot tell them
  // apart.
  const QByteArray libre = "[Configuracion]\r\nTimerBloqueo=0\r\n";
  const QByteArray ocupado = "[Configuracion]\r\nTimerBloqueo=1\r\n";
  const QDateTime hora = QDateTime::currentDateTime().addSecs(-3600);
  const struct {
    const char* nombre;
    // Plays the other program: it gets the path of a file that has already been read and changes
    // it without going through configuracion.
    std::function<void(const QString& ruta)> reescribir;
    bool activo;
  } casos[] = {
      {"in place, same size and time",
       [&](const QString& ruta) {
         EscribirBytes(ruta, ocupado);
         PonerModificacion(ruta, hora);
       },
       true},
      {"a new file renamed over it, same size and time",
       [&](const QString& ruta) {
         // The time is set before the rename, which keeps it. The old file is removed first
         // because QFile::rename does not overwrite an existing target.
         EscribirBytes(ruta + ".nuevo", ocupado);
         PonerModificacion(ruta + ".nuevo", hora);
         QFile::remove(ruta);
         QFile::rename(ruta + ".nuevo", ruta);
       },
       true},
      {"in place, another size", [&](const QString& ruta) { EscribirBytes(ruta, ocupado + "; fin\r\n"); },
       true},
      {"removed", [](const QString& ruta) { QFile::remove(ruta); }, false},
  };
  // Each file is read first once it has been still for a while, as the
  // settings file is at the till, and then rewritten by the other program.
  std::vector<std::unique_ptr<QTemporaryDir>> carpetas;
  for (size_t i = 0; i < std::size(casos); ++i) {
    // A QTemporaryDir deletes its folder when destroyed, so the vector holds them all until the
    // second loop has used them.
    carpetas.push_back(std::make_unique<QTemporaryDir>());
    const QString ruta = carpetas.back()->filePath(QStringLiteral("Configuracion.ini"));
    // Index 3 is the removed file: it starts at 1 so that its loss turns the answer from true to
    // false, while the others go from 0 to 1. A case inserted before it would need this index
    // moved, here and in the reads below.
    EscribirBytes(ruta, i == 3 ? ocupado : libre);
    PonerModificacion(ruta, hora);
  }
  // One wait serves all the files. Setting the modification time back does not age the change time
  // the file system keeps, so only real time makes a file old by that measure.
  QThread::msleep(3200);
  for (size_t i = 0; i < std::size(casos); ++i) {
    SCOPED_TRACE(casos[i].nombre);
    plataforma::EstablecerCarpetaPrograma(carpetas[i]->path());
    const QString ruta = configuracion::RutaArchivo();
    EXPECT_EQ(configuracion::TimerBloqueoActivo(), i == 3);
    // The second read gives a remembered copy, if one is kept, the chance to be used before the
    // file changes.
    EXPECT_EQ(configuracion::TimerBloqueoActivo(), i == 3);
    casos[i].reescribir(ruta);
    EXPECT_EQ(configuracion::TimerBloqueoActivo(), casos[i].activo);
  }
  // The folder in force outlives this test, while the temporary ones are deleted at its end, so it
  // must not be left pointing at one of them.
  plataforma::EstablecerCarpetaPrograma({});
}

TEST(ArchivoConfiguracion, ARewriteRightAfterAReadIsSeenWithinTheSameClockTick) {
  CarpetaProgramaTemporal carpeta;
  const QString ruta = carpeta.RutaConfiguracion();
  for (int vuelta = 0; vuelta < 20; ++vuelta) {
    // Even rounds write 0 and odd rounds 1, so every round expects the opposite of the one before
    // and a stale answer fails at once. Size and time stay equal throughout, and nothing waits
    // between the rounds.
    const bool activo = vuelta % 2 == 1;
    EscribirBytes(ruta,
                  activo ? "[Configuracion]\r\nTimerBloqueo=1\r\n" : "[Configuracion]\r\nTimerBloqueo=0\r\n");
    // Both writes carry the same time, as they do within one tick of the file system's clock.
    PonerModificacion(ruta, QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
    EXPECT_EQ(configuracion::TimerBloqueoActivo(), activo) << vuelta;
  }
}

TEST(ArchivoConfiguracion, OwnWritesAndAnotherProgramFolderAreReadAtOnce) {
  // Built before carpeta on purpose: the folder built last is the one in force, as the first read
  // shows.
  CarpetaProgramaTemporal otra({{"WSDL", "http://otra/"}});
  CarpetaProgramaTemporal carpeta({{"WSDL", "http://uno/"}});
  EXPECT_EQ(configuracion::LeerWSDL(), QStringLiteral("http://uno/"));
  configuracion::Escribir(configuracion::kWSDL, QStringLiteral("http://dos/"));
  EXPECT_EQ(configuracion::LeerWSDL(), QStringLiteral("http://dos/"));
  // No file changes here, only the folder in force, so a value remembered from the previous folder
  // would be caught.
  plataforma::EstablecerCarpetaPrograma(otra.Ruta());
  EXPECT_EQ(configuracion::LeerWSDL(), QStringLiteral("http://otra/"));
}

TEST(ArchivoConfiguracion, TimerBloqueoOnlyOneTrimmedCountsAsSet) {
  CarpetaProgramaTemporal carpeta;
  // "11" rules out a match on the first character alone, and "si" rules out taking any non-empty
  // text as set.
  const struct {
    const char* valor;
    bool activo;
  } casos[] = {{"1", true}, {" 1 ", true}, {"0", false}, {"", false}, {"11", false}, {"si", false}};
  for (const auto& caso : casos) {
    carpeta.EscribirConfiguracion({{"TimerBloqueo", caso.valor}});
    EXPECT_EQ(configuracion::TimerBloqueoActivo(), caso.activo) << '"' << caso.valor << '"';
  }
}

TEST(ArchivoConfiguracion, TerminalIsAnIntegerOrIsLoggedAndIgnored) {
  CarpetaProgramaTemporal carpeta;
  EXPECT_FALSE(configuracion::LeerTerminal().has_value());
  carpeta.EscribirConfiguracion({{"Terminal", " 2 "}});
  // Comparing the optional with 2 also checks that it holds a value, since an empty one never
  // equals a number.
  EXPECT_EQ(configuracion::LeerTerminal(), 2);
  carpeta.EscribirConfiguracion({{"Terminal", "abc"}});
  EXPECT_FALSE(configuracion::LeerTerminal().has_value());
  EXPECT_TRUE(carpeta.Leer(QLatin1String(kLogExcepciones)).contains(QStringLiteral("abc")));
}

TEST(ArchivoConfiguracion, TransportLimitsAreReadInTheirUnitsAndABadValueKeepsItsDefault) {
  using backoffice::soap::LimitesTransporte;
  // The defaults are taken from the struct itself, so the rows marked -1 stay right if a default
  // changes.
  const LimitesTransporte defecto;
  struct Caso {
    const char* clave;
    const char* valor;
    // Picks the one limit a row is about and widens it to qint64, so fields of different integer
    // types fit in one table.
    std::function<qint64(const LimitesTransporte&)> campo;
    qint64 esperado;  // -1: the default
  };
  // The size is given in megabytes, so 3 becomes 3145728 bytes, and the deadlines in seconds, so
  // 30 becomes 30000 ms. 2147483 seconds would still fit a 32-bit count of milliseconds
  // (2147483000) and is refused for its range alone, while the twenty-digit value does not even
  // fit 64 bits.
  const Caso casos[] = {
      {"LimiteTamanoRespuesta", "3", [](const auto& l) { return l.respuesta.bytes; }, 3 * 1024 * 1024},
      {"LimiteProfundidad", " 12 ", [](const auto& l) { return l.respuesta.profundidad; }, 12},
      {"LimiteRegistros", "5000", [](const auto& l) { return l.respuesta.registros; }, 5000},
      {"LimiteTexto", "80", [](const auto& l) { return l.respuesta.caracteresTexto; }, 80},
      {"PlazoCatalogos", "30", [](const auto& l) { return l.plazoCatalogosMs; }, 30000},
      {"PlazoLlamadas", "7", [](const auto& l) { return l.plazoLlamadasMs; }, 7000},
      {"PlazoLlamadas", "abc", [](const auto& l) { return l.plazoLlamadasMs; }, -1},
      {"PlazoCatalogos", "0", [](const auto& l) { return l.plazoCatalogosMs; }, -1},
      {"LimiteProfundidad", "-4", [](const auto& l) { return l.respuesta.profundidad; }, -1},
      // Seconds that overflow the milliseconds.
      {"PlazoLlamadas", "99999999", [](const auto& l) { return l.plazoLlamadasMs; }, -1},
      // A call deadline holds from 5 to 600 seconds: twice it is the wait
      // before a lost answer is believed absent.
      {"PlazoLlamadas", "4", [](const auto& l) { return l.plazoLlamadasMs; }, -1},
      {"PlazoLlamadas", "5", [](const auto& l) { return l.plazoLlamadasMs; }, 5000},
      {"PlazoLlamadas", "600", [](const auto& l) { return l.plazoLlamadasMs; }, 600000},
      {"PlazoLlamadas", "601", [](const auto& l) { return l.plazoLlamadasMs; }, -1},
      {"PlazoLlamadas", "2147483", [](const auto& l) { return l.plazoLlamadasMs; }, -1},
      {"PlazoLlamadas", "99999999999999999999", [](const auto& l) { return l.plazoLlamadasMs; }, -1},
      {"PlazoLlamadas", "60s", [](const auto& l) { return l.plazoLlamadasMs; }, -1},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::string(caso.clave) + "=" + caso.valor);
    // Each row needs its own folder because the log is checked for the key's name: a line left by
    // an earlier PlazoLlamadas row would make a later good value look refused.
    CarpetaProgramaTemporal carpeta;
    // With no settings file yet, every limit has its default.
    EXPECT_EQ(caso.campo(configuracion::LeerLimitesTransporte()), caso.campo(defecto));
    carpeta.EscribirConfiguracion({{caso.clave, caso.valor}});
    const qint64 leido = caso.campo(configuracion::LeerLimitesTransporte());
    EXPECT_EQ(leido, caso.esperado < 0 ? caso.campo(defecto) : caso.esperado);
    // The check works both ways: a refused value is logged under its key, and an accepted one
    // leaves no mention of it.
    EXPECT_EQ(carpeta.Leer(QLatin1String(kLogExcepciones)).contains(QLatin1String(caso.clave)),
              caso.esperado < 0);
  }
}

// A wait the cashier watches ends within the call deadline: a list answer
// and each phase too, but never later than its own limit was.
TEST(ArchivoConfiguracion, AWaitsLimitsEndWithinTheCallDeadline) {
  // Each result is the smaller of the limit's own value and the call deadline. With 7 and 600, the
  // list's 600 s and the phases are cut to 7000 ms; with 600 and 30, the list keeps 30000 and the
  // phases their own 180000. Empty values leave the defaults, where the deadline of 60000 also
  // bounds the phases.
  const struct {
    const char* plazoLlamadas;
    const char* plazoCatalogos;
    int catalogosMs, fasesMs;
  } casos[] = {
      {"7", "600", 7000, 7000},
      {"600", "30", 30000, 180000},
      {"", "", 60000, 60000},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.plazoLlamadas) + "/" + c.plazoCatalogos);
    CarpetaProgramaTemporal carpeta;
    carpeta.EscribirConfiguracion(
        {{QStringLiteral("PlazoLlamadas"), QString::fromLatin1(c.plazoLlamadas)},
         {QStringLiteral("PlazoCatalogos"), QString::fromLatin1(c.plazoCatalogos)}});
    const backoffice::soap::LimitesTransporte espera = configuracion::LeerLimitesEspera();
    // The call deadline is the bound itself, so it must come through unchanged.
    EXPECT_EQ(espera.plazoLlamadasMs, configuracion::LeerLimitesTransporte().plazoLlamadasMs);
    EXPECT_EQ(espera.plazoCatalogosMs, c.catalogosMs);
    EXPECT_EQ(espera.conectarMs, c.fasesMs);
    EXPECT_EQ(espera.enviarMs, c.fasesMs);
    EXPECT_EQ(espera.recibirMs, c.fasesMs);
  }
}

// A bad value is logged at every read: an overlong one (a file pasted into
// the key) goes in as its start and its length, not whole.
TEST(ArchivoConfiguracion, AnOverlongBadValueIsLoggedAsItsStartAndLength) {
  // Starts with a digit, so it looks like a number at first, and is 1 + 5 * 1024 * 1024 = 5242881
  // characters long.
  const QString largo = QStringLiteral("9") + QString(5 * 1024 * 1024, u'x');
  for (const char* clave : {"PlazoLlamadas", "Terminal"}) {
    SCOPED_TRACE(clave);
    CarpetaProgramaTemporal carpeta;
    carpeta.EscribirConfiguracion({{clave, largo}});
    // Both readers run whichever key is bad; the one whose key is absent just gives its default or
    // no value.
    EXPECT_EQ(configuracion::LeerLimitesTransporte().plazoLlamadasMs,
              backoffice::soap::LimitesTransporte().plazoLlamadasMs);
    EXPECT_FALSE(configuracion::LeerTerminal().has_value());
    const QString log = carpeta.Leer(QLatin1String(kLogExcepciones));
    // Bounds the whole log, so a second copy of the value elsewhere in the entry would fail too.
    EXPECT_LT(log.size(), 1000);
    // The entry keeps the first 80 characters, here the 9 and 79 x, followed by the full length,
    // 5242881.
    EXPECT_TRUE(log.contains(largo.left(80) + QStringLiteral("… (%1 caracteres)").arg(largo.size())))
        << log.left(300).toStdString();
  }
}

TEST(ArchivoConfiguracion, RutaBDIsStoredWithATrailingSeparator) {
  CarpetaProgramaTemporal carpeta;
  configuracion::EscribirRutaBD(QStringLiteral("/srv/datos"));
  EXPECT_EQ(configuracion::LeerRutaBD(), QStringLiteral("/srv/datos/"));
  // A path that already ends in a separator must not get a second one.
  configuracion::EscribirRutaBD(QStringLiteral("/srv/otra/"));
  EXPECT_EQ(configuracion::LeerRutaBD(), QStringLiteral("/srv/otra/"));
}

TEST(ArchivoConfiguracion, RutaBDReadWithoutItsSeparatorGetsOne) {
  CarpetaProgramaTemporal carpeta;
  // A path ending in a backslash is already complete and gets no slash after it. An empty value
  // stays empty: with a separator added it would turn into "/", the root folder.
  const struct {
    const char* guardado;
    const char* leido;
  } casos[] = {{"/srv/datos", "/srv/datos/"},
               {" /srv/datos ", "/srv/datos/"},
               {"/srv/datos/", "/srv/datos/"},
               {"C:\\datos\\", "C:\\datos\\"},
               {"", ""}};
  for (const auto& caso : casos) {
    carpeta.EscribirConfiguracion({{"RUTABD", caso.guardado}});
    EXPECT_EQ(configuracion::LeerRutaBD(), QString::fromLatin1(caso.leido)) << '"' << caso.guardado << '"';
  }
}

TEST(ArchivoConfiguracion, ControlBloqueoLeftAtOneIsResetAndLogged) {
  // An empty flag is left empty, not turned into 0: only a 1 is reset, and only then does the call
  // return true.
  const struct {
    const char* antes;
    const char* despues;
    bool reiniciado;
  } casos[] = {{"1", "0", true}, {"0", "0", false}, {"", "", false}};
  for (const auto& caso : casos) {
    // WSDL sits beside the flag to show that the reset leaves the other keys alone.
    CarpetaProgramaTemporal carpeta({{"ControlBloqueo", caso.antes}, {"WSDL", "http://a/"}});
    EXPECT_EQ(configuracion::ReiniciarControlBloqueo(), caso.reiniciado) << caso.antes;
    EXPECT_EQ(configuracion::Leer(configuracion::kControlBloqueo), QString::fromLatin1(caso.despues));
    EXPECT_EQ(configuracion::LeerWSDL(), QStringLiteral("http://a/"));
    // A reset goes to the operations log, not to the exceptions log the failures use, and a start
    // with nothing to reset adds no mention of the flag.
    EXPECT_EQ(carpeta.Leer(QLatin1String(kLogOperaciones)).contains(QStringLiteral("ControlBloqueo")),
              caso.reiniciado);
  }
}

TEST(ArchivoConfiguracion, ConcurrentWritersOfDifferentKeysLoseNothing) {
  CarpetaProgramaTemporal carpeta;
  // All the threads change one file, each under its own key. A save has to keep the other lines,
  // so two that overlapped without excluding each other could each put back a copy lacking the
  // other's key.
  std::vector<std::thread> hilos;
  for (int i = 0; i < 8; ++i)
    hilos.emplace_back([i] {
      // Held in a variable for the whole loop, because constData points into it.
      const QByteArray clave = "Clave" + QByteArray::number(i);
      for (int n = 0; n < 20; ++n) configuracion::Escribir(clave.constData(), QString::number(n));
    });
  // All the writers must have ended before the final values are read; each thread writes 0 to 19
  // in order, so 19 is the last for every key.
  for (auto& h : hilos) h.join();
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(configuracion::Leer(("Clave" + QByteArray::number(i)).constData()), QStringLiteral("19"));
}

TEST(ArchivoConfiguracion, UnwritableFileThrows) {
  CarpetaProgramaTemporal carpeta;
  // A folder in the file's place cannot be replaced by a rename.
  QDir().mkpath(carpeta.RutaConfiguracion());
  // The failure has to reach the caller as an exception; the log entry checked next comes in
  // addition to it.
  EXPECT_THROW(configuracion::CambiaEstatusControl(0), configuracion::ErrorConfiguracion);
  EXPECT_TRUE(
      carpeta.Leer(QLatin1String(kLogExcepciones))
          .contains(QStringLiteral("No se pudo guardar la configuración: ") + carpeta.RutaConfiguracion()));
}

namespace {
// Runs a settings write in a child process prepared by preparar and returns
// the message it failed with, or "<sin error>" when it claimed success.
QString EscribirEnHijo(const std::function<void()>& preparar) {
  // The child has its own copy of memory, so the message can only come back through a pipe.
  int tuberia[2];
  if (pipe(tuberia) != 0) return QStringLiteral("<pipe>");
  // Size limits and a dropped identity cannot simply be undone, so they are applied in a process
  // that ends right after the write.
  const pid_t hijo = fork();
  if (hijo == 0) {
    close(tuberia[0]);
    // May end the child itself when the conditions cannot be set up; the parent then reads an
    // empty message, which fails the caller's check instead of passing for a result.
    preparar();
    QByteArray mensaje = "<sin error>";
    try {
      configuracion::Escribir(configuracion::kWSDL, QStringLiteral("http://nuevo/servicio/"));
    } catch (const configuracion::ErrorConfiguracion& e) {
      // The message can still be sent under a file size limit of zero, because that limit does not
      // apply to pipes.
      mensaje = e.what();
    }
    (void)!write(tuberia[1], mensaje.constData(), mensaje.size());
    // Ends the child here without exit handlers. Returning into the test would destroy the child's
    // copies of the parent's objects, among them the temporary folder still in use.
    _exit(0);
  }
  // The parent must close its own writing end, or the read below would never see the end of the
  // data and would wait for ever.
  close(tuberia[1]);
  QByteArray leido;
  char bloque[512];
  for (ssize_t n; (n = read(tuberia[0], bloque, sizeof bloque)) > 0;) leido.append(bloque, n);
  close(tuberia[0]);
  // Collects the child after the pipe is drained, so a child blocked on a full pipe cannot hold up
  // both processes.
  waitpid(hijo, nullptr, 0);
  return QString::fromUtf8(leido);
}
}  // namespace

TEST(ArchivoConfiguracion, ASaveThatCannotBeWrittenLeavesTheFileAsItWasAndSaysSo) {
  const QByteArray original =
      "[Configuracion]\r\nRUTABD=/srv/tienda/\r\nWSDL=http://tienda/servicio/\r\nClaveBaseDatos=propia\r\n";
  const struct {
    const char* nombre;
    // Runs in the parent and prepares the files, while enHijo runs in the child and restricts only
    // that process.
    std::function<void(const CarpetaProgramaTemporal&)> antes;
    // When started as root, the group is given up before the user, since without root's identity
    // the group could no longer be changed.
    std::function<void()> enHijo;
  } casos[] = {
      {"disco lleno", [](const CarpetaProgramaTemporal&) {},
       [] {
         // Any byte written fails as on a full disk (EFBIG instead of a signal).
         signal(SIGXFSZ, SIG_IGN);
         // The limit also covers the log file, so the message is taken from the pipe and the log
         // is not consulted.
         const rlimit limite{0, 0};
         setrlimit(RLIMIT_FSIZE, &limite);
       }},
      {"carpeta de solo lectura",
       [](const CarpetaProgramaTemporal& c) {
         chmod(QFile::encodeName(c.RutaConfiguracion()).constData(), 0644);
         // For an ordinary owner the file itself stays writable; what stops the save is the
         // folder, where no new file can be created or renamed. Reading and entering it remain
         // allowed, so the old settings can still be loaded.
         chmod(QFile::encodeName(c.Ruta()).constData(), 0555);
       },
       [] {
         // Permissions bind root only once it gives up its identity.
         if (geteuid() == 0 && (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0))
           _exit(1);
       }},
  };
  for (const auto& caso : casos) {
    CarpetaProgramaTemporal carpeta;
    EscribirBytes(carpeta.RutaConfiguracion(), original);
    caso.antes(carpeta);
    const QString mensaje = EscribirEnHijo(caso.enHijo);
    // Gives the folder back its write permission before anything is checked, as its contents could
    // not be deleted otherwise.
    chmod(QFile::encodeName(carpeta.Ruta()).constData(), 0700);
    // Only the start is compared, since the reason that follows depends on the system's error.
    EXPECT_TRUE(mensaje.startsWith(QStringLiteral("No se pudo guardar la configuración: ") +
                                   carpeta.RutaConfiguracion()))
        << caso.nombre << ": " << mensaje.toStdString();
    EXPECT_EQ(LeerBytes(carpeta.RutaConfiguracion()), original) << caso.nombre;
    // No temporary file is left behind.
    EXPECT_EQ(QDir(carpeta.Ruta()).entryList({QStringLiteral("Configuracion*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Configuracion.ini")})
        << caso.nombre;
  }
}

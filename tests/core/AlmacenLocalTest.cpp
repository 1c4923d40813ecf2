/*
 * Runs the opening, encryption, folder switch and emptying of the local SQLite store against real
 * files in a temporary program folder. The Almacen fixture writes settings whose RUTABD names the
 * data folder; a test then builds an AlmacenLocal on a Sesion and calls AbrirBaseDatosInicio
 * before it asks for the connection. Outcomes are checked in the returned ResultadoApertura, in
 * the Sesion fields and in the files and exception log left on disk. A test that starts the store
 * a second time first lets the earlier one close by leaving its scope. Limpieza extends the
 * fixture with a store already open, to check when LimpiarBaseDatos empties it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <latch>
#include <thread>

#include "AyudaBD.h"
#include "EsquemaEsperado.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/store/AlmacenLocal.h"
#include "platform/InstanciaUnica.h"
#include "support/ArchivoDanado.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;
using namespace zarvo::pruebas;

namespace {

// A program folder whose RUTABD points at its sub-folder "datos/".
class Almacen : public ::testing::Test {
 protected:
  // The settings have to be on disk before a store is opened, since RUTABD is looked up there. The
  // data folder itself is not created here, so a test that places its own file calls mkpath first.
  Almacen() {
    carpeta.EscribirConfiguracion({{QStringLiteral("RUTABD"), Datos()}});
    archivo = Datos() + QLatin1String(kArchivoBaseDatos);
  }
  // The final slash is part of the value: the file name is appended directly to it, and tests
  // compare it as a whole with sesion.RutaBaseDatos.
  QString Datos() const { return carpeta.Ruta() + QStringLiteral("/datos/"); }
  QByteArray Clave() const { return ZARVO_CLAVE_BD_PREDETERMINADA; }
  // Leaves a plain file (as another tool would) with one row and a version.
  void CrearArchivoPlano() {
    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(Datos());
    bd::Conexion plana = bd::Conexion::AbrirSinCifrar(archivo);
    plana.Ejecutar(
        "CREATE TABLE idsZonas (ID INTEGER PRIMARY KEY AUTOINCREMENT, idZona INTEGER, Nombre TEXT)");
    // The text is distinctive so that a later search of the raw bytes can tell whether it is still
    // readable.
    plana.Ejecutar("INSERT INTO idsZonas (idZona, Nombre) VALUES (7, 'zona-plana-reconocible')");
    // A new SQLite file has user_version 0, so a 5 found after the encryption can only have been
    // carried over.
    plana.Ejecutar("PRAGMA user_version = 5");
  }

  // Declared first so that it is destroyed last, after the session and after a store held by a
  // test or by a derived fixture.
  CarpetaProgramaTemporal carpeta;
  QString archivo;
  Sesion sesion;
};

TEST_F(Almacen, AFreshFolderGetsAnEncryptedFileWithTheWholeSchema) {
  AlmacenLocal almacen(sesion);
  const ResultadoApertura resultado = almacen.AbrirBaseDatosInicio();
  ASSERT_TRUE(resultado.Abierta) << resultado.Mensaje.toStdString();
  EXPECT_EQ(resultado.Mensaje, QString());
  EXPECT_FALSE(sesion.BaseDatosExistia);
  EXPECT_EQ(sesion.RutaBaseDatos, Datos());
  // An unencrypted SQLite file begins with this text.
  EXPECT_FALSE(Bytes(archivo).startsWith("SQLite format 3"));

  bd::Conexion& conexion = almacen.DatosLumeqsysVR();
  QStringList esperadas;
  // The names are gathered in the order of kEsquemaEsperado, and the list comparison below depends
  // on that order; it also fails on a table too many, which the column check alone would miss.
  for (const auto& tabla : pruebas::kEsquemaEsperado) {
    esperadas << QString::fromLatin1(tabla.Nombre);
    EXPECT_EQ(pruebas::ColumnasDe(conexion, QString::fromLatin1(tabla.Nombre)),
              QString::fromLatin1(tabla.Columnas))
        << tabla.Nombre;
  }
  EXPECT_EQ(pruebas::TablasDe(conexion), esperadas);
  EXPECT_EQ(pruebas::IndicesDe(conexion), pruebas::IndicesEsperados());
}

TEST_F(Almacen, ASecondStartOnlyUpgradesAndChangesNothing) {
  int version = 0;
  {
    // The scope closes the first store, so the second start finds a finished file and not one
    // still in use.
    AlmacenLocal almacen(sesion);
    ASSERT_TRUE(almacen.AbrirBaseDatosInicio().Abierta);
    almacen.DatosLumeqsysVR().Ejecutar("INSERT INTO IdsAlmacenes (IdAlmacen, Nombre) VALUES (1, 'Centro')");
    version = VersionEsquema(almacen.DatosLumeqsysVR());
  }
  Sesion otra;
  AlmacenLocal almacen(otra);
  const ResultadoApertura resultado = almacen.AbrirBaseDatosInicio();
  ASSERT_TRUE(resultado.Abierta);
  EXPECT_EQ(resultado.Mensaje, QString());
  EXPECT_TRUE(otra.BaseDatosExistia);
  EXPECT_EQ(VersionEsquema(almacen.DatosLumeqsysVR()), version);
  // The row written in the first run is still the only one: the second start neither recreated the
  // table nor added rows.
  EXPECT_EQ(Contar(almacen.DatosLumeqsysVR(), "SELECT count(*) AS n FROM IdsAlmacenes"), 1);
  EXPECT_EQ(carpeta.Leer(QLatin1String(kLogExcepciones)), QString());
}

TEST_F(Almacen, APlainFileIsEncryptedKeepingItsRowsAndVersion) {
  CrearArchivoPlano();
  AlmacenLocal almacen(sesion);
  const ResultadoApertura resultado = almacen.AbrirBaseDatosInicio();
  ASSERT_TRUE(resultado.Abierta) << resultado.Mensaje.toStdString();
  EXPECT_TRUE(sesion.BaseDatosExistia);

  bd::Conexion& conexion = almacen.DatosLumeqsysVR();
  EXPECT_EQ(Contar(conexion, "SELECT count(*) AS n FROM idsZonas WHERE Nombre = 'zona-plana-reconocible'"),
            1);
  {
    bd::Sentencia version = conexion.Preparar("PRAGMA user_version");
    version.Siguiente();
    EXPECT_EQ(version.Entero("user_version"), 5);
  }
  EXPECT_EQ(pruebas::TablasDe(conexion).size(), 63);  // the upgrade completed the rest
  // Closing the last connection moves what a -wal may still hold into the main file and removes
  // the -wal; the byte search and the file list below need both.
  almacen.Cerrar();

  const QByteArray contenido = Bytes(archivo);
  EXPECT_FALSE(contenido.startsWith("SQLite format 3"));
  EXPECT_FALSE(contenido.contains("zona-plana-reconocible"));
  // One file in the folder means that neither the plain original nor a working copy stayed behind.
  EXPECT_EQ(QDir(Datos()).entryList(QDir::Files), QStringList{QLatin1String(kArchivoBaseDatos)});
  // The encrypted file that took the plain one's place is the owner's alone.
  EXPECT_EQ(QFileInfo(archivo).permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ReadOther | QFileDevice::WriteOther),
            QFileDevice::Permissions());
}

TEST_F(Almacen, APlainFileThatFailsHalfWayIsLeftAsItWas) {
  {
    // Statement and connection end with this scope, so the bytes read afterwards are the complete
    // file.
    QDir().mkpath(Datos());
    bd::Conexion plana = bd::Conexion::AbrirSinCifrar(archivo);
    // The page size has to be set before the first table is created. With 1024, the last 1024
    // bytes of the file are exactly one page.
    plana.Ejecutar("PRAGMA page_size = 1024");
    plana.Ejecutar("CREATE TABLE idsZonas (ID INTEGER PRIMARY KEY, Nombre TEXT)");
    bd::Sentencia insertar = plana.Preparar("INSERT INTO idsZonas (Nombre) VALUES (:PNombre)");
    // 200 rows of 200 characters are about 40,000 bytes, some forty pages, which keeps the last
    // page far from the schema at the start.
    for (int i = 0; i < 200; ++i) {
      insertar.Enlazar("PNombre", QString(200, QLatin1Char('z'))).Ejecutar();
      // The same prepared statement runs again, so it is reset before the next value is bound.
      insertar.Reiniciar();
    }
  }
  // Spoil the last data page: the schema still reads, the copy fails on it.
  QByteArray contenido = Bytes(archivo);
  // More than eight pages must exist, or the page spoiled next could be one that the schema needs.
  ASSERT_GT(contenido.size(), 8 * 1024);
  contenido.replace(contenido.size() - 1024, 1024, QByteArray(1024, '\xA5'));
  {
    QFile escribir(archivo);
    ASSERT_TRUE(escribir.open(QIODevice::WriteOnly | QIODevice::Truncate));
    escribir.write(contenido);
  }

  AlmacenLocal almacen(sesion);
  const ResultadoApertura resultado = almacen.AbrirBaseDatosInicio();
  EXPECT_FALSE(resultado.Abierta);
  EXPECT_EQ(resultado.Mensaje, QStringLiteral("Error al cargar BD: database disk image is malformed"));
  // Byte for byte the spoiled file: the conversion must not replace the original until the copy
  // has succeeded.
  EXPECT_EQ(Bytes(archivo), contenido);
  EXPECT_EQ(QDir(Datos()).entryList(QDir::Files), QStringList{QLatin1String(kArchivoBaseDatos)});
}

TEST_F(Almacen, AFileUnderAnotherKeyIsLeftAsItWasAndReported) {
  QDir().mkpath(Datos());
  // The temporary connection closes at the end of this statement, before the bytes are taken for
  // comparison.
  bd::Conexion::Abrir(archivo, "otra-clave").Ejecutar("CREATE TABLE t (a)");
  const QByteArray antes = Bytes(archivo);

  AlmacenLocal almacen(sesion);
  const ResultadoApertura resultado = almacen.AbrirBaseDatosInicio();
  EXPECT_FALSE(resultado.Abierta);
  EXPECT_FALSE(almacen.Abierta());
  EXPECT_EQ(resultado.Mensaje, QStringLiteral("Error al cargar BD: file is encrypted or is not a database"));
  EXPECT_EQ(Bytes(archivo), antes);
  EXPECT_EQ(QDir(Datos()).entryList(QDir::Files), QStringList{QLatin1String(kArchivoBaseDatos)});
  // A wrong key is reported through Mensaje alone and adds nothing to the exception log.
  EXPECT_EQ(carpeta.Leer(QLatin1String(kLogExcepciones)), QString());
}

TEST_F(Almacen, TheKeyComesFromTheSettingsElseFromTheBuild) {
  struct Caso {
    QString valor;
    QByteArray clave;
  };
  // An empty setting falls back to the build's key; " propia " is trimmed, so the file opens with
  // "propia".
  for (const Caso& caso :
       {Caso{QString(), ZARVO_CLAVE_BD_PREDETERMINADA}, Caso{QStringLiteral(" propia "), "propia"}}) {
    // Without this the second case would meet the file encrypted with the first case's key and
    // fail to open.
    QDir(Datos()).removeRecursively();
    carpeta.EscribirConfiguracion(
        {{QStringLiteral("RUTABD"), Datos()}, {QStringLiteral("ClaveBaseDatos"), caso.valor}});
    Sesion propia;
    {
      AlmacenLocal almacen(propia);
      ASSERT_TRUE(almacen.AbrirBaseDatosInicio().Abierta);
    }
    EXPECT_NO_THROW(bd::Conexion::Abrir(archivo, caso.clave)) << caso.clave.constData();
    // One extra letter must be refused, which shows that the success above depends on the key.
    EXPECT_THROW(bd::Conexion::Abrir(archivo, caso.clave + "x"), bd::ErrorBD);
  }
}

TEST_F(Almacen, ATerminalThatIsNotANumberIsLoggedAndTheStoreOpens) {
  carpeta.EscribirConfiguracion(
      {{QStringLiteral("RUTABD"), Datos()}, {QStringLiteral("Terminal"), QStringLiteral("x")}});
  AlmacenLocal almacen(sesion);
  const ResultadoApertura resultado = almacen.AbrirBaseDatosInicio();
  EXPECT_TRUE(resultado.Abierta);
  EXPECT_EQ(resultado.Mensaje, QString());
  // The bad value is only logged: Mensaje stays empty and the opening goes on.
  EXPECT_TRUE(carpeta.Leer(QLatin1String(kLogExcepciones)).contains(QStringLiteral("Terminal")));
  EXPECT_TRUE(QFile::exists(archivo));
}

TEST_F(Almacen, ARutaBDWithoutItsSeparatorOpensTheStoreInsideTheFolder) {
  QString sinSeparador = Datos();
  // ".../datos/" becomes ".../datos".
  sinSeparador.chop(1);
  carpeta.EscribirConfiguracion({{QStringLiteral("RUTABD"), sinSeparador}});
  AlmacenLocal almacen(sesion);
  ASSERT_TRUE(almacen.AbrirBaseDatosInicio().Abierta);
  EXPECT_EQ(almacen.RutaArchivo(), archivo);
  EXPECT_TRUE(QFile::exists(archivo));
  // Joining folder and name without a separator would put the file beside the folder, its name
  // starting with "datos".
  EXPECT_FALSE(QFile::exists(carpeta.Ruta() + QStringLiteral("/datos") + QLatin1String(kArchivoBaseDatos)));
}

TEST_F(Almacen, ADamagedStoreIsReportedAtStartAndLeftAsItIs) {
  {
    AlmacenLocal almacen(sesion);
    ASSERT_TRUE(almacen.AbrirBaseDatosInicio().Abierta);
    bd::Conexion& conexion = almacen.DatosLumeqsysVR();
    // One transaction makes the 2000 inserts a single commit; without Confirmar they would be
    // rolled back.
    bd::Transaccion transaccion(conexion);
    for (int i = 1; i <= 2000; ++i)
      conexion.Preparar("INSERT INTO IdsAlmacenes (IdAlmacen, Nombre) VALUES (:PId, :PNombre)")
          .Enlazar("PId", i)
          .Enlazar("PNombre", QStringLiteral("Almacén número %1 ").arg(i).repeated(4))
          .Ejecutar();
    transaccion.Confirmar();
  }
  {
    // A start before the damage shows that the integrity check raises no false alarm on the same
    // data.
    Sesion sana;
    AlmacenLocal almacen(sana);
    const ResultadoApertura resultado = almacen.AbrirBaseDatosInicio();
    EXPECT_TRUE(resultado.Abierta);
    EXPECT_FALSE(resultado.Danada);
  }
  ASSERT_TRUE(DanarMitad(archivo));
  const QByteArray danado = Bytes(archivo);

  Sesion otra;
  AlmacenLocal almacen(otra);
  const ResultadoApertura resultado = almacen.AbrirBaseDatosInicio();
  EXPECT_TRUE(resultado.Danada);
  // Danada does not exclude Abierta: the damage is reported, yet the store stays usable.
  EXPECT_TRUE(resultado.Abierta);
  EXPECT_TRUE(almacen.Abierta());
  EXPECT_TRUE(carpeta.Leer(QLatin1String(kLogExcepciones)).contains(QStringLiteral("integridad")));
  // Closed before the comparison so that pending writes, if there were some, would show up in the
  // file.
  almacen.Cerrar();
  EXPECT_EQ(Bytes(archivo), danado);
}

TEST_F(Almacen, AFolderThatCannotBeSavedKeepsTheOpenStore) {
  AlmacenLocal almacen(sesion);
  ASSERT_TRUE(almacen.AbrirBaseDatosInicio().Abierta);
  // A folder in the settings file's place: the rename over it fails.
  QFile::rename(carpeta.RutaConfiguracion(), carpeta.Archivo(QStringLiteral("apartado.ini")));
  // The real settings file was moved aside first, because a folder cannot be created where a file
  // has that name.
  QDir().mkpath(carpeta.RutaConfiguracion());

  const ResultadoApertura resultado =
      almacen.CambiarCarpetaBD(carpeta.Ruta() + QStringLiteral("/otra/x.s3db"));
  EXPECT_TRUE(resultado.Mensaje.startsWith(QStringLiteral("No se pudo guardar la configuración: ")))
      << resultado.Mensaje.toStdString();
  EXPECT_TRUE(resultado.Abierta);
  EXPECT_EQ(almacen.RutaArchivo(), archivo);
  EXPECT_EQ(sesion.RutaBaseDatos, Datos());
}

TEST_F(Almacen, AnotherFolderGetsItsOwnStoreThroughTheStartUpPath) {
  AlmacenLocal almacen(sesion);
  ASSERT_TRUE(almacen.AbrirBaseDatosInicio().Abierta);
  almacen.DatosLumeqsysVR().Ejecutar("INSERT INTO IdsAlmacenes (IdAlmacen) VALUES (1)");

  const QString nueva = carpeta.Ruta() + QStringLiteral("/nueva");
  QDir().mkpath(nueva);
  const ResultadoApertura resultado = almacen.CambiarCarpetaBD(nueva + QStringLiteral("/cualquiera.s3db"));
  ASSERT_TRUE(resultado.Abierta) << resultado.Mensaje.toStdString();
  // Only the folder part of the chosen path counts: ".../nueva/cualquiera.s3db" gives
  // ".../nueva/", with the platform's separators.
  EXPECT_EQ(sesion.RutaBaseDatos, QDir::toNativeSeparators(nueva + QLatin1Char('/')));
  EXPECT_EQ(configuracion::LeerRutaBD(), sesion.RutaBaseDatos);
  EXPECT_FALSE(sesion.BaseDatosExistia);
  EXPECT_EQ(almacen.RutaArchivo(), sesion.RutaBaseDatos + QLatin1String(kArchivoBaseDatos));
  EXPECT_FALSE(QFile::exists(nueva + QStringLiteral("/cualquiera.s3db")));
  EXPECT_EQ(pruebas::TablasDe(almacen.DatosLumeqsysVR()).size(), 63);
  // The row inserted above belongs to the old folder's store and is not copied to the new one.
  EXPECT_EQ(Contar(almacen.DatosLumeqsysVR(), "SELECT count(*) AS n FROM IdsAlmacenes"), 0);
}

// Two terminals on one store would each send its sales: a store another
// terminal holds is refused and nothing changes; a free one is taken with its
// lock, and the old store's lock is let go.
TEST_F(Almacen, TheSwitchTakesTheNewStoresLockAndRefusesOneAnotherTerminalHolds) {
  AlmacenLocal almacen(sesion);
  // The store takes ownership of the lock on its current folder, which lets a later switch release
  // it.
  almacen.AdoptarBloqueo(std::make_unique<plataforma::InstanciaUnica>(RutaBloqueoAlmacen(Datos())));
  ASSERT_TRUE(almacen.AbrirBaseDatosInicio().Abierta);
  const QString nueva = carpeta.Ruta() + QStringLiteral("/nueva/");
  QDir().mkpath(nueva);
  {
    // Holds the new folder's lock until the end of this scope; the same switch succeeds further
    // down once it is gone.
    plataforma::InstanciaUnica otraTerminal(RutaBloqueoAlmacen(nueva));
    ASSERT_TRUE(otraTerminal.Adquirida());
    const ResultadoApertura resultado = almacen.CambiarCarpetaBD(nueva + QStringLiteral("x.s3db"));
    EXPECT_EQ(resultado.Mensaje,
              QStringLiteral("La base de datos de esa carpeta está en uso por otra terminal"));
    EXPECT_TRUE(resultado.Abierta);
    EXPECT_EQ(almacen.RutaArchivo(), archivo);
    // The refusal comes before the settings are written, so the next start still uses the old
    // folder.
    EXPECT_EQ(configuracion::LeerRutaBD(), Datos());
    EXPECT_FALSE(QFile::exists(nueva + QLatin1String(kArchivoBaseDatos)));
  }
  // Its own folder again: the lock it holds is no other terminal's.
  const ResultadoApertura misma = almacen.CambiarCarpetaBD(Datos() + QStringLiteral("y.s3db"));
  EXPECT_TRUE(misma.Abierta) << misma.Mensaje.toStdString();

  const ResultadoApertura libre = almacen.CambiarCarpetaBD(nueva + QStringLiteral("x.s3db"));
  ASSERT_TRUE(libre.Abierta) << libre.Mensaje.toStdString();
  EXPECT_EQ(almacen.RutaArchivo(), nueva + QLatin1String(kArchivoBaseDatos));
  // A second holder of the same path is refused even within this process, so a failed acquisition
  // proves that the store has the lock. The temporary is gone by the end of the statement.
  EXPECT_FALSE(plataforma::InstanciaUnica(RutaBloqueoAlmacen(nueva)).Adquirida());
  EXPECT_TRUE(plataforma::InstanciaUnica(RutaBloqueoAlmacen(Datos())).Adquirida());
}

// The way the terminal works with threads: the main thread keeps the main
// connection, a worker opens its own. The main thread's write waits for the
// worker's lock and is never part of the worker's transaction: rolling the
// worker back keeps it; committing the worker keeps both.
TEST_F(Almacen, AWorkerTransactionNeverCapturesMainThreadWrites) {
  AlmacenLocal almacen(sesion);
  ASSERT_TRUE(almacen.AbrirBaseDatosInicio().Abierta);
  bd::Conexion& principal = almacen.DatosLumeqsysVR();
  for (const bool confirmar : {false, true}) {
    // Each round starts from an empty table, so the counts below belong to that round alone.
    principal.Ejecutar("DELETE FROM idsZonas");
    // The first latch keeps the main thread from reading before the worker has written; the second
    // keeps the worker's transaction open until the main thread is about to write.
    std::latch trabajadorEscribio(1), principalVaAEscribir(1);
    // Starts at -1 so that a worker that never got to count cannot pass for one that saw 0 rows.
    std::atomic<int> vistasPorTrabajador{-1};
    std::thread trabajador([&] {
      bd::Conexion propia = almacen.AbrirConexionTrabajo();
      // Declared after the connection, so it ends first; leaving the scope without Confirmar rolls
      // the worker's row back.
      bd::Transaccion transaccion(propia);
      propia.Ejecutar("INSERT INTO idsZonas (Nombre) VALUES ('trabajador')");
      trabajadorEscribio.count_down();
      principalVaAEscribir.wait();
      vistasPorTrabajador = Contar(propia, "SELECT count(*) AS n FROM idsZonas WHERE Nombre = 'principal'");
      if (confirmar) transaccion.Confirmar();
    });
    trabajadorEscribio.wait();
    // The worker's uncommitted row is invisible here, and reading does not wait.
    EXPECT_EQ(Contar(principal, "SELECT count(*) AS n FROM idsZonas"), 0);
    // Must come before the write below: the other way round, the main thread would wait for the
    // worker's lock while the worker waits for this latch.
    principalVaAEscribir.count_down();
    principal.Ejecutar("INSERT INTO idsZonas (Nombre) VALUES ('principal')");  // waits for the worker's lock
    // The worker uses this round's locals by reference, so it has to end before its count is
    // checked and the locals go away.
    trabajador.join();

    EXPECT_EQ(vistasPorTrabajador, 0);
    EXPECT_EQ(Contar(principal, "SELECT count(*) AS n FROM idsZonas WHERE Nombre = 'principal'"), 1);
    EXPECT_EQ(Contar(principal, "SELECT count(*) AS n FROM idsZonas WHERE Nombre = 'trabajador'"),
              confirmar ? 1 : 0)
        << "confirmar=" << confirmar;
  }
}

class Limpieza : public Almacen {
 protected:
  // Also called directly for each case of the first test, on a store that is already open; the
  // connection pointer is taken again after every opening.
  void SetUp() override {
    ASSERT_TRUE(almacen.AbrirBaseDatosInicio().Abierta);
    conexion = &almacen.DatosLumeqsysVR();
    conexion->Ejecutar("INSERT INTO IdsArticulos (ID, Codigo) VALUES (1, 'A1')");
    conexion->Ejecutar("INSERT INTO idsZonas (idZona) VALUES (3)");
  }
  // One row per key; an empty list leaves the store without a stored account key.
  void GuardarLicencias(const QStringList& licencias) {
    for (const QString& licencia : licencias)
      conexion->Preparar("INSERT INTO IdsConfiguracion (Licencia) VALUES (:PLicencia)")
          .Enlazar("PLicencia", licencia)
          .Ejecutar();
  }
  // Adds up the tables listed in kEsquemaEsperado, so rows in a table outside that list would not
  // be noticed.
  int FilasTotales() {
    int total = 0;
    for (const auto& tabla : pruebas::kEsquemaEsperado)
      total += Contar(*conexion, QByteArray("SELECT count(*) AS n FROM ") + tabla.Nombre);
    return total;
  }

  // The base fixture is built first, so the session and the settings file exist when this is
  // constructed.
  AlmacenLocal almacen{sesion};
  bd::Conexion* conexion = nullptr;
};

TEST_F(Limpieza, EmptiesTheStoreOnlyForAnotherOrSeveralAccountKeys) {
  struct Caso {
    QStringList guardadas;
    QString tecleada;
    bool vacia;
  };
  // No stored key keeps the data, and so does the same key with other case and outer spaces. A
  // different key empties the store, as do two stored keys even when one of them matches.
  const Caso casos[] = {
      {{}, QStringLiteral("cuenta"), false},
      {{QStringLiteral("cuenta")}, QStringLiteral("  CuEnTa "), false},
      {{QStringLiteral("cuenta")}, QStringLiteral("otra"), true},
      {{QStringLiteral("cuenta"), QStringLiteral("otra")}, QStringLiteral("cuenta"), true},
  };
  for (const Caso& caso : casos) {
    // Clears the previous case's rows and keys, so SetUp can insert its rows again and only this
    // case's keys are stored.
    for (const auto& tabla : pruebas::kEsquemaEsperado)
      conexion->Ejecutar(QByteArray("DELETE FROM ") + tabla.Nombre);
    SetUp();
    GuardarLicencias(caso.guardadas);
    // Holds at least the two rows of SetUp plus the keys, so 4 or more in the last case; a total
    // of 0 afterwards cannot come from a store that was empty already.
    const int antes = FilasTotales();
    EXPECT_EQ(LimpiarBaseDatos(*conexion, caso.tecleada), caso.vacia) << caso.tecleada.toStdString();
    EXPECT_EQ(FilasTotales(), caso.vacia ? 0 : antes) << caso.tecleada.toStdString();
  }
  EXPECT_EQ(carpeta.Leer(QLatin1String(kLogExcepciones)), QString());
}

TEST_F(Limpieza, AFailurePartWayLeavesEveryRow) {
  GuardarLicencias({QStringLiteral("cuenta")});
  // idsZonas is emptied last: everything before it has already been deleted.
  conexion->Ejecutar(
      "CREATE TEMP TRIGGER falla BEFORE DELETE ON main.idsZonas BEGIN SELECT RAISE(ABORT, 'disco lleno'); "
      "END");
  const int antes = FilasTotales();
  EXPECT_FALSE(LimpiarBaseDatos(*conexion, QStringLiteral("otra")));
  // RAISE(ABORT) undoes only the statement that failed, so an unchanged total shows that the
  // earlier deletes were rolled back with it.
  EXPECT_EQ(FilasTotales(), antes);
  // A transaction left open would take in whatever is written next on this connection.
  EXPECT_FALSE(conexion->EnTransaccion());
  EXPECT_TRUE(carpeta.Leer(QLatin1String(kLogExcepciones))
                  .contains(QStringLiteral("ErrorBD Error al Limpiar la Base de datos : disco lleno")));
}

}  // namespace

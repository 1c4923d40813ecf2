#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "AyudaBD.h"
#include "core/store/BaseDatos.h"

using namespace zarvo::bd;
using zarvo::pruebas::Bytes;
using zarvo::pruebas::Contar;

namespace {

const QByteArray kClave = "clave-de-prueba";

class BaseDatos : public ::testing::Test {
 protected:
  void SetUp() override {
    ruta = dir.filePath(QStringLiteral("prueba.s3db"));
    bd = Conexion::Abrir(ruta, kClave);
    bd.Ejecutar(
        "CREATE TABLE t (Id INTEGER PRIMARY KEY AUTOINCREMENT, Nombre TEXT, Importe REAL, Foto BLOB)");
  }
  void Insertar(Conexion& conexion, const QString& nombre) {
    conexion.Preparar("INSERT INTO t (Nombre) VALUES (:PNombre)").Enlazar(":PNombre", nombre).Ejecutar();
  }

  QTemporaryDir dir;
  QString ruta;
  Conexion bd;
};

TEST_F(BaseDatos, TheFileIsEncryptedAndOnlyOpensUnderItsKey) {
  Insertar(bd, QStringLiteral("texto-muy-reconocible"));
  bd.Cerrar();  // checkpoints the WAL into the file
  const QByteArray contenido = Bytes(ruta);
  ASSERT_GT(contenido.size(), 16);
  EXPECT_FALSE(contenido.startsWith("SQLite format 3"));
  EXPECT_FALSE(contenido.contains("texto-muy-reconocible"));

  try {
    Conexion::Abrir(ruta, "otra-clave");
    FAIL() << "a wrong key must not open";
  } catch (const ErrorBD& error) {
    EXPECT_EQ(error.Codigo(), SQLITE_NOTADB);
    EXPECT_STREQ(error.what(), "file is encrypted or is not a database");
  }
  EXPECT_THROW(Conexion::AbrirSinCifrar(ruta), ErrorBD);
  EXPECT_EQ(Bytes(ruta), contenido);
  EXPECT_FALSE(QFile::exists(ruta + QStringLiteral("-wal")));

  Conexion otra = Conexion::Abrir(ruta, kClave);
  EXPECT_EQ(Contar(otra, "SELECT count(*) AS n FROM t"), 1);
}

TEST_F(BaseDatos, NamedParametersTypedReadsAndLastId) {
  Sentencia insertar =
      bd.Preparar("INSERT INTO t (Nombre, Importe, Foto) VALUES (:PNombre, :PImporte, :PFoto)");
  insertar.Enlazar("PNombre", QStringLiteral("Año \"con\" comillas")).Enlazar(":PImporte", 12.5);
  insertar.EnlazarDatos("PFoto", QByteArray("\0\1\2", 3)).Ejecutar();
  EXPECT_EQ(bd.UltimoIdInsertado(), 1);
  insertar.Reiniciar();
  insertar.EnlazarNulo("PNombre").Enlazar("PImporte", 3).EnlazarNulo("PFoto").Ejecutar();
  EXPECT_EQ(bd.UltimoIdInsertado(), 2);
  EXPECT_EQ(bd.FilasAfectadas(), 1);

  Sentencia leer = bd.Preparar("SELECT Id, Nombre, Importe, Foto FROM t ORDER BY Id");
  ASSERT_TRUE(leer.Siguiente());
  EXPECT_EQ(leer.Texto("nombre"), QStringLiteral("Año \"con\" comillas"));
  EXPECT_DOUBLE_EQ(leer.Real("IMPORTE"), 12.5);
  EXPECT_EQ(leer.Datos("Foto"), QByteArray("\0\1\2", 3));
  ASSERT_TRUE(leer.Siguiente());
  EXPECT_TRUE(leer.EsNulo("Nombre"));
  EXPECT_EQ(leer.Texto("Nombre"), QString());
  EXPECT_EQ(leer.Entero("Importe"), 3);
  EXPECT_THROW(leer.Texto("NoExiste"), ErrorBD);
  EXPECT_FALSE(leer.Siguiente());

  EXPECT_THROW(insertar.Enlazar("PNoExiste", 1), ErrorBD);
  EXPECT_THROW(bd.Preparar("SELECT 1; DELETE FROM t"), ErrorBD);
  EXPECT_THROW(bd.Preparar("SELECT Falta FROM t"), ErrorBD);
}

TEST_F(BaseDatos, TheGuardRollsBackUnlessCommitted) {
  {
    Transaccion transaccion(bd);
    Insertar(bd, QStringLiteral("perdida"));
  }
  EXPECT_FALSE(bd.EnTransaccion());
  {
    Transaccion transaccion(bd);
    Insertar(bd, QStringLiteral("guardada"));
    transaccion.Confirmar();
  }
  EXPECT_EQ(Contar(bd, "SELECT count(*) AS n FROM t"), 1);
}

TEST_F(BaseDatos, NestedGuardsAreSavepoints) {
  {
    Transaccion exterior(bd);
    Insertar(bd, QStringLiteral("exterior"));
    {
      Transaccion interior(bd);
      Insertar(bd, QStringLiteral("interior fallida"));
    }
    {
      Transaccion interior(bd);
      Insertar(bd, QStringLiteral("interior"));
      interior.Confirmar();
    }
    EXPECT_TRUE(bd.EnTransaccion());
    exterior.Confirmar();
  }
  EXPECT_EQ(Contar(bd, "SELECT count(*) AS n FROM t"), 2);
  EXPECT_EQ(Contar(bd, "SELECT count(*) AS n FROM t WHERE Nombre = 'interior fallida'"), 0);

  {
    // The caller's rollback also undoes what a nested unit committed.
    Transaccion exterior(bd);
    Transaccion interior(bd);
    Insertar(bd, QStringLiteral("deshecha"));
    interior.Confirmar();
  }
  EXPECT_EQ(Contar(bd, "SELECT count(*) AS n FROM t"), 2);
}

TEST_F(BaseDatos, NothingRunsOnceTheEngineEndedAnOpenGuardsTransaction) {
  {
    Transaccion exterior(bd);
    Insertar(bd, QStringLiteral("antes"));
    Transaccion interior(bd);
    // What the engine does on its own after a disk-full or I/O error.
    bd.Ejecutar("ROLLBACK");
    EXPECT_THROW(Insertar(bd, QStringLiteral("suelta")), ErrorBD);
    EXPECT_THROW(interior.Confirmar(), ErrorBD);
    EXPECT_THROW(exterior.Confirmar(), ErrorBD);
  }
  EXPECT_EQ(Contar(bd, "SELECT count(*) AS n FROM t"), 0);
  // Once the guards are gone the connection works as before.
  Insertar(bd, QStringLiteral("despues"));
  EXPECT_EQ(Contar(bd, "SELECT count(*) AS n FROM t"), 1);
}

// A test's failure fails its commit or its write as the engine's would: a
// commit that failed leaves nothing of its unit once the guard is gone; a
// write that failed changes nothing and leaves the unit's earlier writes to
// its caller. Beginning a unit, a nested unit's release and the reads are
// no commit or write.
TEST_F(BaseDatos, ATestsFailureFailsTheCommitOrTheWriteItNames) {
  std::vector<PuntoFallo> vistos;
  std::optional<PuntoFallo> fallar;
  bd.FallarEn([&](PuntoFallo punto) {
    vistos.push_back(punto);
    if (fallar == punto) throw ErrorBD(QStringLiteral("disk I/O error"), SQLITE_IOERR);
  });
  fallar = PuntoFallo::Confirmacion;
  {
    Transaccion exterior(bd);
    Insertar(bd, QStringLiteral("perdida"));
    Transaccion interior(bd);
    Insertar(bd, QStringLiteral("perdida también"));
    interior.Confirmar();
    EXPECT_EQ(Contar(bd, "SELECT count(*) AS n FROM t"), 2);
    EXPECT_THROW(exterior.Confirmar(), ErrorBD);
  }
  EXPECT_FALSE(bd.EnTransaccion());
  EXPECT_EQ(Contar(bd, "SELECT count(*) AS n FROM t"), 0);
  using enum PuntoFallo;
  EXPECT_EQ(vistos, (std::vector{Escritura, Escritura, Confirmacion}));

  fallar = Escritura;
  {
    Transaccion transaccion(bd);
    fallar.reset();
    Insertar(bd, QStringLiteral("antes"));
    fallar = Escritura;
    EXPECT_THROW(Insertar(bd, QStringLiteral("fallida")), ErrorBD);
    fallar.reset();
    transaccion.Confirmar();
  }
  EXPECT_EQ(Contar(bd, "SELECT count(*) AS n FROM t"), 1);

  bd.FallarEn({});
  fallar = Escritura;
  Insertar(bd, QStringLiteral("sin fallos"));
  EXPECT_EQ(Contar(bd, "SELECT count(*) AS n FROM t"), 2);
}

TEST_F(BaseDatos, AGroupOfReadsKeepsOneSnapshotAndLetsWritesRunAsWithoutIt) {
  Conexion otra = Conexion::Abrir(ruta, kClave);
  Insertar(bd, QStringLiteral("antes"));
  {
    GrupoLecturas grupo(bd);
    EXPECT_EQ(Contar(bd, "SELECT count(*) AS n FROM t"), 1);
    Insertar(otra, QStringLiteral("de otra conexion"));
    EXPECT_EQ(Contar(bd, "SELECT count(*) AS n FROM t"), 1) << "the group reads one snapshot";

    // The snapshot is behind the file: a write inside the group must not
    // try to upgrade it, and commits by itself as it would outside.
    Insertar(bd, QStringLiteral("suelta"));
    EXPECT_FALSE(bd.EnTransaccion());
    EXPECT_EQ(Contar(otra, "SELECT count(*) AS n FROM t"), 3);
  }
  {
    GrupoLecturas grupo(bd);
    EXPECT_EQ(Contar(bd, "SELECT count(*) AS n FROM t"), 3);
    Insertar(otra, QStringLiteral("otra mas"));
    // A guard inside takes its own write lock and commits for good.
    Transaccion transaccion(bd);
    Insertar(bd, QStringLiteral("en su guarda"));
    transaccion.Confirmar();
    EXPECT_FALSE(bd.EnTransaccion());
    EXPECT_EQ(Contar(otra, "SELECT count(*) AS n FROM t"), 5);
  }
  {
    // Inside a guard a group changes nothing: the guard's rollback holds.
    Transaccion transaccion(bd);
    Insertar(bd, QStringLiteral("deshecha"));
    { GrupoLecturas grupo(bd); }
    EXPECT_TRUE(bd.EnTransaccion());
  }
  EXPECT_EQ(Contar(bd, "SELECT count(*) AS n FROM t"), 5);
  {
    GrupoLecturas grupo(bd);
    GrupoLecturas interior(bd);
    EXPECT_EQ(Contar(bd, "SELECT count(*) AS n FROM t"), 5);
  }
  EXPECT_FALSE(bd.EnTransaccion());
  {
    // A read still stepping when the group ends does not keep it open.
    Sentencia pendiente = bd.Preparar("SELECT Nombre FROM t ORDER BY Id");
    {
      GrupoLecturas grupo(bd);
      ASSERT_TRUE(pendiente.Siguiente());
    }
    EXPECT_FALSE(bd.EnTransaccion());
  }
  Transaccion transaccion(bd);
  Insertar(bd, QStringLiteral("despues"));
  transaccion.Confirmar();
  EXPECT_EQ(Contar(otra, "SELECT count(*) AS n FROM t"), 6);
}

// Statements allocated on the connection, kept or out.
int SentenciasVivas(const Conexion& conexion) {
  int n = 0;
  for (sqlite3_stmt* s = sqlite3_next_stmt(conexion.Nativa(), nullptr); s;
       s = sqlite3_next_stmt(conexion.Nativa(), s))
    ++n;
  return n;
}

TEST_F(BaseDatos, AStatementIsPreparedOnceAndComesBackUnboundAndAtItsStart) {
  Insertar(bd, QStringLiteral("a"));
  const int antes = SentenciasVivas(bd);
  EXPECT_GT(antes, 0) << "the insert is kept prepared";
  for (const char* nombre : {"b", "c", "d"}) Insertar(bd, QString::fromLatin1(nombre));
  EXPECT_EQ(SentenciasVivas(bd), antes);

  // A kept statement forgets its bindings and where its last reader stopped.
  {
    Sentencia leer = bd.Preparar("SELECT Nombre FROM t WHERE Id >= :PDesde ORDER BY Id");
    leer.Enlazar("PDesde", 2);
    ASSERT_TRUE(leer.Siguiente());
    EXPECT_EQ(leer.Texto("Nombre"), QStringLiteral("b"));
  }
  Sentencia otraVez = bd.Preparar("SELECT Nombre FROM t WHERE Id >= :PDesde ORDER BY Id");
  EXPECT_FALSE(otraVez.Siguiente()) << "an unbound parameter is NULL: no row";
  otraVez.Reiniciar();
  otraVez.Enlazar("PDesde", 1);
  ASSERT_TRUE(otraVez.Siguiente());
  EXPECT_EQ(otraVez.Texto("Nombre"), QStringLiteral("a"));

  // Twins out at the same time each run on their own.
  Sentencia gemela = bd.Preparar("SELECT Nombre FROM t WHERE Id >= :PDesde ORDER BY Id");
  gemela.Enlazar("PDesde", 4);
  ASSERT_TRUE(gemela.Siguiente());
  EXPECT_EQ(gemela.Texto("Nombre"), QStringLiteral("d"));
  ASSERT_TRUE(otraVez.Siguiente());
  EXPECT_EQ(otraVez.Texto("Nombre"), QStringLiteral("b"));
}

TEST_F(BaseDatos, KeptStatementsAreBoundedFollowTheSchemaAndEndWithTheConnection) {
  for (int i = 0; i < 3 * kSentenciasGuardadas; ++i)
    bd.Preparar(QByteArray("SELECT ") + QByteArray::number(i)).Ejecutar();
  EXPECT_LE(SentenciasVivas(bd), kSentenciasGuardadas);

  // A kept statement reads a table changed since it was prepared.
  EXPECT_EQ(Contar(bd, "SELECT count(*) AS n FROM t"), 0);
  bd.Ejecutar("DROP TABLE t");
  bd.Ejecutar("CREATE TABLE t (Nombre TEXT)");
  bd.Ejecutar("INSERT INTO t VALUES ('x')");
  EXPECT_EQ(Contar(bd, "SELECT count(*) AS n FROM t"), 1);

  // A statement still out when its connection closes is simply finalised.
  auto fuera = std::make_unique<Sentencia>(bd.Preparar("SELECT Nombre FROM t"));
  ASSERT_TRUE(fuera->Siguiente());
  Conexion movida = std::move(bd);
  EXPECT_EQ(Contar(movida, "SELECT count(*) AS n FROM t"), 1);
  movida.Cerrar();
  fuera.reset();
  Conexion otra = Conexion::Abrir(ruta, kClave);
  EXPECT_EQ(Contar(otra, "SELECT count(*) AS n FROM t"), 1);
}

TEST_F(BaseDatos, AConnectionRefusesAnotherThread) {
  bool rechazada = false;
  std::thread([&] {
    try {
      Insertar(bd, QStringLiteral("desde otro hilo"));
    } catch (const ErrorBD&) {
      rechazada = true;
    }
  }).join();
  EXPECT_TRUE(rechazada);
  EXPECT_EQ(Contar(bd, "SELECT count(*) AS n FROM t"), 0);
}

}  // namespace

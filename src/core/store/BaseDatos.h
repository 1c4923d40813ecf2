#pragma once

// A thin RAII layer over the sqlite3 C API of SQLCipher: one connection, its
// prepared statements with named parameters, and a transaction guard.
//
// Threads: a connection belongs to the thread that opened it and throws when
// another thread uses it. A worker opens its own connection for its run; the
// file is in WAL mode with a busy time-out, so the worker's writes wait for
// the main thread's and neither transaction ever holds the other's rows.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "core/store/Identificador.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zarvo::bd {

// An error reported by the engine, carrying its message and result code.
class ErrorBD : public std::runtime_error {
 public:
  ErrorBD(const QString& mensaje, int codigo);
  int Codigo() const { return codigo_; }

 private:
  int codigo_;
};

// How long a statement waits for another connection's write lock.
inline constexpr int kEsperaBloqueoMs = 15000;

class Sentencia;
class CacheSentencias;

// Where a test makes the store fail (Conexion::FallarEn).
enum class PuntoFallo { Confirmacion, Escritura };

// What a connection's statements must know of its transactions.
struct EstadoTransacciones {
  // Transaction guards still open: statements refuse to run once the
  // engine has ended the transaction under one (disk full, I/O error), so
  // that no later write commits by itself.
  int guardias = 0;
  // A read transaction of a GrupoLecturas is open; the first write ends it.
  bool lectura = false;
  // A test's failures, never set by the program.
  std::function<void(PuntoFallo)> fallo;
};

// The first bytes of a store's file (fewer when it is shorter; empty when it
// is missing), read through the engine's own file layer: a plain descriptor
// of the file, once closed, would drop the locks the process's connections
// hold on it, and another program would then take the store from under them.
QByteArray LeerEncabezado(const QString& ruta, int bytes);

// A store's file and the ones SQLite keeps beside it (-journal, -wal, -shm).
QStringList ConCompanieros(const QString& ruta);

// Statements a connection keeps prepared, keyed by their text.
inline constexpr int kSentenciasGuardadas = 64;

class Conexion {
 public:
  Conexion() = default;
  Conexion(Conexion&& otra) noexcept;
  Conexion& operator=(Conexion&& otra) noexcept;
  Conexion(const Conexion&) = delete;
  Conexion& operator=(const Conexion&) = delete;
  ~Conexion();

  // Opens (creating when missing) a file encrypted with AES-128-CBC under
  // clave, and reads it once: a file under another key fails here with the
  // engine's SQLITE_NOTADB message, untouched. The file is then put in WAL
  // mode.
  static Conexion Abrir(const QString& ruta, const QByteArray& clave);
  // Opens a plain file as it is (no key, journal mode left alone).
  static Conexion AbrirSinCifrar(const QString& ruta);

  bool Abierta() const { return db_ != nullptr; }
  void Cerrar();
  const QString& Ruta() const { return ruta_; }

  // One statement; text after it is refused rather than silently skipped.
  Sentencia Preparar(QByteArrayView sql);
  // One statement without parameters, its rows (if any) discarded.
  void Ejecutar(QByteArrayView sql);

  // Row id of the last insert on this connection.
  std::int64_t UltimoIdInsertado() const;
  // Rows changed by the last statement.
  int FilasAfectadas() const;
  bool EnTransaccion() const;

  // Tests only: `fallo` runs before each commit of an outermost transaction
  // and before each statement that changes the store; what it throws is
  // that commit's or statement's failure (a transaction whose commit failed
  // is rolled back by its guard). Empty: none, as in the program.
  void FallarEn(std::function<void(PuntoFallo)> fallo);

  // Throws when called from a thread other than the opener.
  void VerificarHilo() const;
  sqlite3* Nativa() const { return db_; }

 private:
  friend class Transaccion;
  static Conexion AbrirArchivo(const QString& ruta, const QByteArray* clave);

  sqlite3* db_ = nullptr;
  QString ruta_;
  std::thread::id hilo_;
  friend class GrupoLecturas;
  void TerminarLectura();
  int puntosGuardado_ = 0;  // nesting depth of open savepoints
  // Shared with the connection's statements.
  std::shared_ptr<EstadoTransacciones> estado_ = std::make_shared<EstadoTransacciones>();
  // Finished statements kept for their next use; finalised with the
  // connection. Statements still out hold it weakly.
  std::shared_ptr<CacheSentencias> cache_;
};

class Sentencia {
 public:
  Sentencia(Sentencia&& otra) noexcept;
  Sentencia& operator=(Sentencia&& otra) noexcept;
  Sentencia(const Sentencia&) = delete;
  Sentencia& operator=(const Sentencia&) = delete;
  ~Sentencia();

  // Named parameters are written with or without their colon: ":PIdEmpresa"
  // or "PIdEmpresa". A name the statement does not have throws.
  Sentencia& Enlazar(std::string_view nombre, int valor);
  Sentencia& Enlazar(std::string_view nombre, std::int64_t valor);
  Sentencia& Enlazar(std::string_view nombre, double valor);
  Sentencia& Enlazar(std::string_view nombre, const QString& valor);
  Sentencia& EnlazarDatos(std::string_view nombre, const QByteArray& valor);
  Sentencia& EnlazarNulo(std::string_view nombre);

  // By position, for a statement run row after row: the position of a named
  // parameter is looked up once (a name the statement does not have throws).
  int Posicion(std::string_view nombre) const;
  Sentencia& EnlazarEn(int posicion, std::int64_t valor);
  Sentencia& EnlazarEn(int posicion, double valor);
  // UTF-8 bytes bound without a copy: they must stay as they are until the
  // statement is bound again or destroyed.
  Sentencia& EnlazarTextoSinCopia(int posicion, QByteArrayView utf8);
  Sentencia& EnlazarNuloEn(int posicion);

  // Steps once: true while a row is there to read.
  bool Siguiente();
  // Runs to completion (statements without rows, or discarding them).
  void Ejecutar();
  // Back to the start with the bindings kept, to run it again.
  void Reiniciar();

  // Typed reads of the current row by column name, without regard to case.
  // NULL reads as 0, 0.0 or the empty text.
  bool EsNulo(std::string_view columna) const;
  int Entero(std::string_view columna) const;
  std::int64_t Entero64(std::string_view columna) const;
  double Real(std::string_view columna) const;
  QString Texto(std::string_view columna) const;
  QByteArray Datos(std::string_view columna) const;
  // Storage class of the value (SQLITE_INTEGER, SQLITE_TEXT, ...).
  int Tipo(std::string_view columna) const;

  int Columnas() const;
  // Reads of the current row by position (from 0), as above.
  bool EsNuloEn(int columna) const;
  std::int64_t Entero64En(int columna) const;
  double RealEn(int columna) const;
  QString TextoEn(int columna) const;
  // The column's text as stored (UTF-8), without a copy: valid until the
  // next step; empty for NULL.
  QByteArrayView BytesEn(int columna) const;

 private:
  friend class Conexion;
  Sentencia(sqlite3* db, sqlite3_stmt* stmt, std::thread::id hilo,
            std::shared_ptr<EstadoTransacciones> estado)
      : db_(db), stmt_(stmt), hilo_(hilo), estado_(std::move(estado)) {}
  int Parametro(std::string_view nombre) const;
  void VerificarHilo() const;
  int Columna(std::string_view nombre) const;
  void Verificar(int rc) const;
  void Finalizar();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  std::thread::id hilo_;
  std::shared_ptr<EstadoTransacciones> estado_;
  // Where the statement goes back when done, under its text.
  std::weak_ptr<CacheSentencias> cache_;
  QByteArray texto_;
};

// A unit of work that is either committed whole or leaves the store as it
// was. The outermost guard is a BEGIN IMMEDIATE transaction (the write lock
// is taken up front, so it never fails half-way on a lock); a guard opened
// inside another becomes a savepoint, so a download can nest in its
// caller's transaction. Never hold one open across a Sincronizar call that
// waits for the main thread to write: the main thread would wait for it.
class Transaccion {
 public:
  explicit Transaccion(Conexion& conexion);
  Transaccion(const Transaccion&) = delete;
  Transaccion& operator=(const Transaccion&) = delete;
  // Rolls back unless Confirmar ran; never throws.
  ~Transaccion();

  void Confirmar();

 private:
  Conexion& conexion_;
  QByteArray puntoGuardado_;  // empty for the outermost transaction
  bool abierta_ = true;
};

// Reads grouped in one read transaction, so the engine takes its file locks
// once for all of them rather than once per statement. It does nothing
// inside a transaction or another group. The first statement that writes
// ends it before it runs: a write inside behaves exactly as it would
// outside, committed by itself or by its own Transaccion.
class GrupoLecturas {
 public:
  explicit GrupoLecturas(Conexion& conexion);
  GrupoLecturas(const GrupoLecturas&) = delete;
  GrupoLecturas& operator=(const GrupoLecturas&) = delete;
  // Never throws.
  ~GrupoLecturas();

 private:
  Conexion& conexion_;
  bool propia_ = false;
};

}  // namespace zarvo::bd

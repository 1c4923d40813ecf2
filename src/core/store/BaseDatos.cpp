#include "core/store/BaseDatos.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <QHash>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

static_assert(SQLITE_VERSION_NUMBER == 3015002, "the local store is built against SQLCipher 3.4.1");

namespace zarvo::bd {
namespace {

constexpr const char* kCifrado = "aes-128-cbc";

QString MensajeDe(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

std::string_view SinDosPuntos(std::string_view nombre) {
  return !nombre.empty() && nombre.front() == ':' ? nombre.substr(1) : nombre;
}

bool SoloBlancos(const char* texto) {
  for (; texto && *texto; ++texto)
    if (*texto != ' ' && *texto != '\t' && *texto != '\r' && *texto != '\n' && *texto != ';') return false;
  return true;
}

// Ends a GrupoLecturas read transaction (if the engine has not already).
void TerminarLectura(sqlite3* db, EstadoTransacciones& estado) {
  estado.lectura = false;
  if (sqlite3_get_autocommit(db)) return;
  // A read has nothing to keep: one that cannot commit is rolled back, since
  // left open it would turn every later guard into a savepoint that never
  // commits.
  int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) rc = sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) throw ErrorBD(MensajeDe(db), rc);
}

// Opens the file, creating a missing one owner-only; SQLite then gives its
// -wal and -shm the file's own mode. Only SQLite ever opens the store: any
// other descriptor of it, once closed, would drop the locks the process's
// connections hold, and another program would take the store from under
// them. Hence a narrowed umask around the engine's open rather than creating
// the file here.
int AbrirSoloDueno(const QString& ruta, sqlite3** db) {
  // umask is the process's: the lock keeps two opens from restoring each
  // other's value. Files other threads create meanwhile only come out
  // narrower.
  static std::mutex mutexUmask;
  const std::lock_guard bloqueo(mutexUmask);
  const mode_t anterior = ::umask(077);
  const int rc =
      sqlite3_open_v2(ruta.toUtf8().constData(), db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  ::umask(anterior);
  return rc;
}

}  // namespace

// Finished statements of one connection, reset and unbound, ready to run
// again; the least recently returned goes first when the cache is full.
class CacheSentencias {
 public:
  CacheSentencias() = default;
  CacheSentencias(const CacheSentencias&) = delete;
  CacheSentencias& operator=(const CacheSentencias&) = delete;
  ~CacheSentencias() { Vaciar(); }

  // The statement kept under this text, taken out of the cache (it is not
  // shared while out), with its key; nullptr when none is kept.
  sqlite3_stmt* Tomar(QByteArrayView texto, QByteArray& clave) {
    const auto it = guardadas_.find(QByteArray::fromRawData(texto.data(), texto.size()));
    if (it == guardadas_.end()) return nullptr;
    sqlite3_stmt* stmt = it->stmt;
    clave = it.key();
    guardadas_.erase(it);
    return stmt;
  }

  void Devolver(const QByteArray& texto, sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (guardadas_.contains(texto)) {
      sqlite3_finalize(stmt);  // a twin was out at the same time
      return;
    }
    if (guardadas_.size() >= kSentenciasGuardadas) {
      auto vieja = guardadas_.begin();
      for (auto it = guardadas_.begin(); it != guardadas_.end(); ++it)
        if (it->uso < vieja->uso) vieja = it;
      sqlite3_finalize(vieja->stmt);
      guardadas_.erase(vieja);
    }
    guardadas_.insert(texto, {stmt, ++reloj_});
  }

  void Vaciar() {
    for (const Guardada& g : std::as_const(guardadas_)) sqlite3_finalize(g.stmt);
    guardadas_.clear();
  }

 private:
  struct Guardada {
    sqlite3_stmt* stmt;
    quint64 uso;
  };
  QHash<QByteArray, Guardada> guardadas_;
  quint64 reloj_ = 0;
};

ErrorBD::ErrorBD(const QString& mensaje, int codigo)
    : std::runtime_error(mensaje.toStdString()), codigo_(codigo) {}

QByteArray LeerEncabezado(const QString& ruta, int bytes) {
  // SQLite's unix layer keeps a closed descriptor open while any connection
  // of the process holds a lock on the same file, so reading here is safe
  // beside open connections.
  sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  if (!vfs || bytes <= 0) return {};
  std::unique_ptr<char[]> memoria(new char[static_cast<size_t>(vfs->szOsFile)]());
  auto* archivo = reinterpret_cast<sqlite3_file*>(memoria.get());
  const QByteArray nombre = ruta.toUtf8();
  int banderas = 0;
  if (vfs->xOpen(vfs, nombre.constData(), archivo, SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_READONLY, &banderas) !=
      SQLITE_OK) {
    // A failed open may still have set up methods to close with.
    if (archivo->pMethods) archivo->pMethods->xClose(archivo);
    return {};
  }
  sqlite3_int64 tamano = 0;
  QByteArray datos;
  if (archivo->pMethods->xFileSize(archivo, &tamano) == SQLITE_OK && tamano > 0) {
    datos.resize(static_cast<qsizetype>(std::min<sqlite3_int64>(tamano, bytes)));
    if (archivo->pMethods->xRead(archivo, datos.data(), static_cast<int>(datos.size()), 0) != SQLITE_OK)
      datos.clear();
  }
  archivo->pMethods->xClose(archivo);
  return datos;
}

QStringList ConCompanieros(const QString& ruta) {
  QStringList rutas;
  for (const char* sufijo : {"", "-journal", "-wal", "-shm"}) rutas << ruta + QLatin1String(sufijo);
  return rutas;
}

// ---------------------------------------------------------------- Conexion

Conexion::Conexion(Conexion&& otra) noexcept { *this = std::move(otra); }

Conexion& Conexion::operator=(Conexion&& otra) noexcept {
  if (this != &otra) {
    Cerrar();
    db_ = std::exchange(otra.db_, nullptr);
    ruta_ = std::move(otra.ruta_);
    hilo_ = otra.hilo_;
    puntosGuardado_ = std::exchange(otra.puntosGuardado_, 0);
    estado_ = std::exchange(otra.estado_, std::make_shared<EstadoTransacciones>());
    cache_ = std::exchange(otra.cache_, nullptr);
  }
  return *this;
}

Conexion::~Conexion() { Cerrar(); }

void Conexion::Cerrar() {
  // Kept statements go first; close_v2: a statement still out keeps the
  // handle until it is finalised.
  if (cache_) cache_->Vaciar();
  cache_.reset();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  puntosGuardado_ = 0;
}

Conexion Conexion::Abrir(const QString& ruta, const QByteArray& clave) {
  if (clave.isEmpty()) throw ErrorBD(QStringLiteral("Falta la clave de la base de datos"), SQLITE_MISUSE);
  Conexion conexion = AbrirArchivo(ruta, &clave);
  // A new file gets its first (encrypted) page here.
  Sentencia modo = conexion.Preparar("PRAGMA journal_mode = WAL");
  if (!modo.Siguiente() || modo.Texto("journal_mode").compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
    throw ErrorBD(QStringLiteral("No se pudo activar el modo WAL en ") + ruta, SQLITE_ERROR);
  return conexion;
}

Conexion Conexion::AbrirSinCifrar(const QString& ruta) { return AbrirArchivo(ruta, nullptr); }

Conexion Conexion::AbrirArchivo(const QString& ruta, const QByteArray* clave) {
  Conexion conexion;
  conexion.ruta_ = ruta;
  conexion.hilo_ = std::this_thread::get_id();
  conexion.cache_ = std::make_shared<CacheSentencias>();
  const int rc = AbrirSoloDueno(ruta, &conexion.db_);
  if (rc != SQLITE_OK) {
    const QString mensaje = conexion.db_ ? MensajeDe(conexion.db_) : QString::fromUtf8(sqlite3_errstr(rc));
    throw ErrorBD(mensaje, rc);
  }
  sqlite3_busy_timeout(conexion.db_, kEsperaBloqueoMs);
  if (clave) {
    // The key goes through the API, never through statement text.
    if (sqlite3_key(conexion.db_, clave->constData(), static_cast<int>(clave->size())) != SQLITE_OK)
      throw ErrorBD(MensajeDe(conexion.db_), sqlite3_errcode(conexion.db_));
    conexion.Preparar(QByteArray("PRAGMA cipher = '") + kCifrado + "'").Ejecutar();
    // An unknown cipher name is ignored silently; make sure it took.
    Sentencia cifrado = conexion.Preparar("PRAGMA cipher");
    if (!cifrado.Siguiente() ||
        cifrado.Texto("cipher").compare(QLatin1String(kCifrado), Qt::CaseInsensitive) != 0)
      throw ErrorBD(QStringLiteral("El cifrado AES-128-CBC no está disponible"), SQLITE_ERROR);
  }
  // A wrong key only shows at the first read (SQLITE_NOTADB).
  conexion.Preparar("SELECT count(*) FROM sqlite_master").Ejecutar();
  return conexion;
}

void Conexion::VerificarHilo() const {
  if (!db_) throw ErrorBD(QStringLiteral("La base de datos no está abierta"), SQLITE_MISUSE);
  if (std::this_thread::get_id() != hilo_)
    throw ErrorBD(QStringLiteral("La conexión a la base de datos se usó desde otro hilo"), SQLITE_MISUSE);
}

Sentencia Conexion::Preparar(QByteArrayView sql) {
  VerificarHilo();
  QByteArray clave;
  if (sqlite3_stmt* guardada = cache_ ? cache_->Tomar(sql, clave) : nullptr) {
    Sentencia sentencia(db_, guardada, hilo_, estado_);
    sentencia.cache_ = cache_;
    sentencia.texto_ = std::move(clave);
    return sentencia;
  }
  sqlite3_stmt* stmt = nullptr;
  const char* resto = nullptr;
  const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, &resto);
  if (rc != SQLITE_OK) throw ErrorBD(MensajeDe(db_), rc);
  Sentencia sentencia(db_, stmt, hilo_, estado_);
  // One statement per call: text after it would silently never run.
  if (!SoloBlancos(QByteArray(resto, sql.data() + sql.size() - resto).constData()))
    throw ErrorBD(QStringLiteral("Se esperaba una sola sentencia"), SQLITE_MISUSE);
  if (!stmt) throw ErrorBD(QStringLiteral("Sentencia vacía"), SQLITE_MISUSE);
  sentencia.cache_ = cache_;
  sentencia.texto_ = sql.toByteArray();
  return sentencia;
}

void Conexion::Ejecutar(QByteArrayView sql) { Preparar(sql).Ejecutar(); }

std::int64_t Conexion::UltimoIdInsertado() const {
  VerificarHilo();
  return sqlite3_last_insert_rowid(db_);
}

int Conexion::FilasAfectadas() const {
  VerificarHilo();
  return sqlite3_changes(db_);
}

void Conexion::TerminarLectura() {
  VerificarHilo();
  bd::TerminarLectura(db_, *estado_);
}

void Conexion::FallarEn(std::function<void(PuntoFallo)> fallo) { estado_->fallo = std::move(fallo); }

bool Conexion::EnTransaccion() const {
  VerificarHilo();
  return sqlite3_get_autocommit(db_) == 0;
}

// --------------------------------------------------------------- Sentencia

Sentencia::Sentencia(Sentencia&& otra) noexcept { *this = std::move(otra); }

Sentencia& Sentencia::operator=(Sentencia&& otra) noexcept {
  if (this != &otra) {
    Finalizar();
    db_ = std::exchange(otra.db_, nullptr);
    stmt_ = std::exchange(otra.stmt_, nullptr);
    hilo_ = otra.hilo_;
    estado_ = std::move(otra.estado_);
    cache_ = std::move(otra.cache_);
    texto_ = std::move(otra.texto_);
  }
  return *this;
}

Sentencia::~Sentencia() { Finalizar(); }

void Sentencia::Finalizar() {
  if (!stmt_) return;
  // Back to its connection's cache while that connection is open.
  const std::shared_ptr<CacheSentencias> cache = cache_.lock();
  if (cache && std::this_thread::get_id() == hilo_)
    cache->Devolver(texto_, stmt_);
  else
    sqlite3_finalize(stmt_);
  stmt_ = nullptr;
  cache_.reset();
}

void Sentencia::Verificar(int rc) const {
  if (rc != SQLITE_OK) throw ErrorBD(MensajeDe(db_), rc);
}

void Sentencia::VerificarHilo() const {
  if (std::this_thread::get_id() != hilo_)
    throw ErrorBD(QStringLiteral("La conexión a la base de datos se usó desde otro hilo"), SQLITE_MISUSE);
}

int Sentencia::Parametro(std::string_view nombre) const {
  VerificarHilo();
  // Bound on every entry: the usual name is spelled on the stack.
  const std::string_view sinDosPuntos = SinDosPuntos(nombre);
  char corto[64];
  std::string largo;
  const char* conDosPuntos = corto;
  if (sinDosPuntos.size() + 2 <= sizeof corto) {
    corto[0] = ':';
    std::memcpy(corto + 1, sinDosPuntos.data(), sinDosPuntos.size());
    corto[sinDosPuntos.size() + 1] = '\0';
  } else {
    largo = ":" + std::string(sinDosPuntos);
    conDosPuntos = largo.c_str();
  }
  const int indice = sqlite3_bind_parameter_index(stmt_, conDosPuntos);
  if (indice == 0)
    throw ErrorBD(QStringLiteral("Parámetro desconocido: ") + QString::fromUtf8(conDosPuntos), SQLITE_RANGE);
  return indice;
}

Sentencia& Sentencia::Enlazar(std::string_view nombre, int valor) {
  Verificar(sqlite3_bind_int(stmt_, Parametro(nombre), valor));
  return *this;
}

Sentencia& Sentencia::Enlazar(std::string_view nombre, std::int64_t valor) {
  Verificar(sqlite3_bind_int64(stmt_, Parametro(nombre), valor));
  return *this;
}

Sentencia& Sentencia::Enlazar(std::string_view nombre, double valor) {
  Verificar(sqlite3_bind_double(stmt_, Parametro(nombre), valor));
  return *this;
}

Sentencia& Sentencia::Enlazar(std::string_view nombre, const QString& valor) {
  const QByteArray texto = valor.toUtf8();
  Verificar(sqlite3_bind_text(stmt_, Parametro(nombre), texto.constData(), static_cast<int>(texto.size()),
                              SQLITE_TRANSIENT));
  return *this;
}

Sentencia& Sentencia::EnlazarDatos(std::string_view nombre, const QByteArray& valor) {
  Verificar(sqlite3_bind_blob(stmt_, Parametro(nombre), valor.constData(), static_cast<int>(valor.size()),
                              SQLITE_TRANSIENT));
  return *this;
}

Sentencia& Sentencia::EnlazarNulo(std::string_view nombre) {
  Verificar(sqlite3_bind_null(stmt_, Parametro(nombre)));
  return *this;
}

int Sentencia::Posicion(std::string_view nombre) const { return Parametro(nombre); }

Sentencia& Sentencia::EnlazarEn(int posicion, std::int64_t valor) {
  VerificarHilo();
  Verificar(sqlite3_bind_int64(stmt_, posicion, valor));
  return *this;
}

Sentencia& Sentencia::EnlazarEn(int posicion, double valor) {
  VerificarHilo();
  Verificar(sqlite3_bind_double(stmt_, posicion, valor));
  return *this;
}

Sentencia& Sentencia::EnlazarTextoSinCopia(int posicion, QByteArrayView utf8) {
  VerificarHilo();
  // A null pointer would bind NULL; an empty text stays a text.
  Verificar(sqlite3_bind_text(stmt_, posicion, utf8.data() ? utf8.data() : "", static_cast<int>(utf8.size()),
                              SQLITE_STATIC));
  return *this;
}

Sentencia& Sentencia::EnlazarNuloEn(int posicion) {
  VerificarHilo();
  Verificar(sqlite3_bind_null(stmt_, posicion));
  return *this;
}

bool Sentencia::Siguiente() {
  VerificarHilo();
  if (estado_) {
    if (estado_->guardias > 0 && sqlite3_get_autocommit(db_))
      throw ErrorBD(QStringLiteral("La transacción terminó antes de tiempo; no se escribe fuera de ella"),
                    SQLITE_ABORT);
    if (estado_->lectura && !sqlite3_stmt_readonly(stmt_)) TerminarLectura(db_, *estado_);
    // A test's failure of a write; a transaction's BEGIN only takes the lock.
    if (estado_->fallo && !sqlite3_stmt_readonly(stmt_) && !sqlite3_stmt_busy(stmt_) &&
        std::strncmp(sqlite3_sql(stmt_), "BEGIN", 5) != 0)
      estado_->fallo(PuntoFallo::Escritura);
  }
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // The step's own code; reset() would report it again, so read it first.
  const ErrorBD error(MensajeDe(db_), rc);
  sqlite3_reset(stmt_);
  throw error;
}

void Sentencia::Ejecutar() {
  while (Siguiente()) {
  }
}

void Sentencia::Reiniciar() { sqlite3_reset(stmt_); }

int Sentencia::Columnas() const { return sqlite3_column_count(stmt_); }

int Sentencia::Columna(std::string_view nombre) const {
  const int total = sqlite3_column_count(stmt_);
  const int largo = static_cast<int>(nombre.size());
  for (int i = 0; i < total; ++i) {
    const char* columna = sqlite3_column_name(stmt_, i);
    if (columna && sqlite3_strnicmp(columna, nombre.data(), largo) == 0 && columna[largo] == '\0') return i;
  }
  throw ErrorBD(QStringLiteral("Columna desconocida: ") + QString::fromUtf8(nombre.data(), largo),
                SQLITE_RANGE);
}

bool Sentencia::EsNulo(std::string_view columna) const { return Tipo(columna) == SQLITE_NULL; }

int Sentencia::Tipo(std::string_view columna) const { return sqlite3_column_type(stmt_, Columna(columna)); }

int Sentencia::Entero(std::string_view columna) const { return sqlite3_column_int(stmt_, Columna(columna)); }

std::int64_t Sentencia::Entero64(std::string_view columna) const {
  return sqlite3_column_int64(stmt_, Columna(columna));
}

double Sentencia::Real(std::string_view columna) const {
  return sqlite3_column_double(stmt_, Columna(columna));
}

QString Sentencia::Texto(std::string_view columna) const {
  const int i = Columna(columna);
  const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
  return texto ? QString::fromUtf8(texto, sqlite3_column_bytes(stmt_, i)) : QString();
}

bool Sentencia::EsNuloEn(int columna) const { return sqlite3_column_type(stmt_, columna) == SQLITE_NULL; }

std::int64_t Sentencia::Entero64En(int columna) const { return sqlite3_column_int64(stmt_, columna); }

double Sentencia::RealEn(int columna) const { return sqlite3_column_double(stmt_, columna); }

QString Sentencia::TextoEn(int columna) const {
  const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, columna));
  return texto ? QString::fromUtf8(texto, sqlite3_column_bytes(stmt_, columna)) : QString();
}

QByteArrayView Sentencia::BytesEn(int columna) const {
  const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, columna));
  return texto ? QByteArrayView(texto, sqlite3_column_bytes(stmt_, columna)) : QByteArrayView();
}

QByteArray Sentencia::Datos(std::string_view columna) const {
  const int i = Columna(columna);
  const void* datos = sqlite3_column_blob(stmt_, i);
  return datos ? QByteArray(static_cast<const char*>(datos), sqlite3_column_bytes(stmt_, i)) : QByteArray();
}

// ------------------------------------------------------------- Transaccion

Transaccion::Transaccion(Conexion& conexion) : conexion_(conexion) {
  conexion_.VerificarHilo();
  // A write lock taken up front, never an upgrade of a read's snapshot.
  if (conexion_.estado_->lectura) conexion_.TerminarLectura();
  if (conexion_.EnTransaccion()) {
    puntoGuardado_ = "zarvo_punto_" + QByteArray::number(conexion_.puntosGuardado_ + 1);
    conexion_.Ejecutar(QByteArray("SAVEPOINT ") + puntoGuardado_);
    ++conexion_.puntosGuardado_;
  } else {
    conexion_.Ejecutar("BEGIN IMMEDIATE");
  }
  ++conexion_.estado_->guardias;
}

Transaccion::~Transaccion() {
  if (!abierta_ || !conexion_.Abierta()) return;
  --conexion_.estado_->guardias;
  try {
    if (puntoGuardado_.isEmpty()) {
      // The engine may already have rolled back on its own (disk full, I/O).
      if (conexion_.EnTransaccion()) conexion_.Ejecutar("ROLLBACK");
    } else {
      --conexion_.puntosGuardado_;
      conexion_.Ejecutar(QByteArray("ROLLBACK TO ") + puntoGuardado_);
      conexion_.Ejecutar(QByteArray("RELEASE ") + puntoGuardado_);
    }
  } catch (...) {
    // Nothing more can be done from a destructor; the engine's state stands.
  }
}

void Transaccion::Confirmar() {
  if (!abierta_) return;
  if (puntoGuardado_.isEmpty()) {
    if (conexion_.estado_->fallo) conexion_.estado_->fallo(PuntoFallo::Confirmacion);
    conexion_.Ejecutar("COMMIT");
  } else {
    conexion_.Ejecutar(QByteArray("RELEASE ") + puntoGuardado_);
    --conexion_.puntosGuardado_;
  }
  abierta_ = false;
  --conexion_.estado_->guardias;
}

// ----------------------------------------------------------------- GrupoLecturas

GrupoLecturas::GrupoLecturas(Conexion& conexion) : conexion_(conexion) {
  if (conexion_.estado_->lectura || conexion_.EnTransaccion()) return;
  conexion_.Ejecutar("BEGIN");
  conexion_.estado_->lectura = true;
  propia_ = true;
}

GrupoLecturas::~GrupoLecturas() {
  if (!propia_ || !conexion_.Abierta() || !conexion_.estado_->lectura) return;
  try {
    conexion_.TerminarLectura();
  } catch (...) {
    // A read commits nothing: the engine drops it with the connection.
  }
}

}  // namespace zarvo::bd

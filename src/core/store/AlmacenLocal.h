#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <memory>

#include "core/store/BaseDatos.h"

namespace zarvo {

struct Sesion;
namespace plataforma {
class InstanciaUnica;
}

inline constexpr const char* kArchivoBaseDatos = "ZarvoPOSDesconectado.s3db";
inline constexpr const char* kRestauradorBD = "RestauradorBDSQLite.exe";

// The lock file beside the store of a RUTABD value (as LeerRutaBD gives
// it): one terminal per store.
QString RutaBloqueoAlmacen(const QString& carpetaBD);

// The key of the local store: the settings key ClaveBaseDatos when present,
// else the build's default (ZARVO_CLAVE_BD_PREDETERMINADA).
QByteArray LeerClaveBaseDatos();

// Resolves the store's file from RUTABD (trimmed, joined to the file name as
// it stands): sets RutaBaseDatos and BaseDatosExistia, creates a missing
// folder (one level; a failure is left to the open). Returns the file's
// path. A Terminal value that is not a number is only logged.
QString ConectarBD(Sesion& sesion);

// Makes sure the file at ruta is encrypted. A plain file (header "SQLite
// format 3") is copied encrypted, with its rows and user_version, into a
// temporary file that then replaces it by rename; a failure on the way
// leaves the plain file as it was and throws. Any other file is left alone:
// the open that follows tells whether the key opens it.
void ConfigurarCifradoBD(const QString& ruta, const QByteArray& clave);

// Runs after every successful connect: the upgrade on a file that existed,
// the creation on a new one. A failed creation is logged and its message
// returned for the screen; otherwise the result is empty.
QString DatosLumeqsysVRAfterConnect(bd::Conexion& conexion, bool existia);

// Whether LimpiarBaseDatos would empty the store for this account key:
// the store holds several account keys, or one that is not the typed key
// (lower-cased, trimmed); never when it holds none. Throws on a store error.
bool RequiereLimpiarBaseDatos(bd::Conexion& conexion, const QString& licenciaTecleada);

// Called by the login with the account key as typed. The store is
// emptied when it holds several account keys, or one that is not the typed
// key (lower-cased, trimmed); never when it holds none. All tables are
// emptied in one transaction: a failure is logged and leaves every row.
// Returns whether the store was emptied.
bool LimpiarBaseDatos(bd::Conexion& conexion, const QString& licenciaTecleada);

struct ResultadoApertura {
  bool Abierta = false;
  QString Mensaje;  // the text to show; empty when there is nothing to say
  // Open but failing the integrity check: the status check and the restore
  // tool come before any login.
  bool Danada = false;
};

// The local store of the terminal: owns the main thread's connection
// DatosLumeqsysVR and knows the file and key, so that a worker thread can
// open its own connection to the same store.
class AlmacenLocal {
 public:
  explicit AlmacenLocal(Sesion& sesion);
  ~AlmacenLocal();

  // Start-up: ConectarBD, ConfigurarCifradoBD, connect, then on a store
  // that existed "PRAGMA quick_check" (a failure is logged and reported as
  // Danada, with no upgrade), then creation or upgrade. Never throws; the
  // message (if any) is for a message box.
  ResultadoApertura AbrirBaseDatosInicio();

  // The utilities page's folder choice, given the file picked in the dialog:
  // the new store's lock is taken as at start-up, its folder is written to
  // RUTABD and "ZarvoPOSDesconectado.s3db" in it is opened through the same
  // path as start-up (a new file gets the whole schema); the old store's
  // lock is then let go. A store another terminal holds, or a folder that
  // cannot be saved, changes nothing and its message is returned. Never
  // throws.
  ResultadoApertura CambiarCarpetaBD(const QString& archivoElegido);

  // The lock start-up took on the store's folder, kept for the terminal's
  // life and swapped by CambiarCarpetaBD.
  void AdoptarBloqueo(std::unique_ptr<plataforma::InstanciaUnica> bloqueo);

  // Closes the connection and starts the restore tool beside the program.
  // Empty on success (the caller then closes the window); otherwise the
  // store is opened again and the reason is returned.
  QString EntregarARestaurador();

  bool Abierta() const { return conexion_.Abierta(); }
  // The main thread's connection; throws ErrorBD while the store is closed.
  bd::Conexion& DatosLumeqsysVR();
  // A connection of its own for a worker thread (opened on that thread).
  bd::Conexion AbrirConexionTrabajo() const;
  // The open store's file and key, for a worker that opens its own
  // connection later (empty while the store is closed).
  struct Origen {
    QString Ruta;
    QByteArray Clave;
  };
  Origen OrigenTrabajo() const;
  void Cerrar();
  QString RutaArchivo() const;

 private:
  ResultadoApertura Abrir(const QString& ruta, bool existia, bool verificarIntegridad = false);

  // Empty when the new folder's lock is held (in bloqueo); otherwise why the
  // switch is refused.
  QString TomarBloqueo(const QString& carpetaBD, std::unique_ptr<plataforma::InstanciaUnica>& bloqueo) const;

  Sesion& sesion_;
  std::unique_ptr<plataforma::InstanciaUnica> bloqueo_;
  bd::Conexion conexion_;
  mutable QMutex mutex_;  // ruta_ and clave_ are read by workers
  QString ruta_;
  QByteArray clave_;
};

}  // namespace zarvo

#include "core/store/AlmacenLocal.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/store/ActualizacionBD.h"
#include "core/store/EsquemaBD.h"
#include "platform/ArchivoPrivado.h"
#include "platform/CarpetaPrograma.h"
#include "platform/InstanciaUnica.h"
#include "platform/Procesos.h"

namespace zarvo {
namespace {

bool EsArchivoPlano(const QString& ruta) {
  return bd::LeerEncabezado(ruta, 16) == QByteArray("SQLite format 3\0", 16);
}

void BorrarConCompanieros(const QString& ruta) {
  for (const QString& archivo : bd::ConCompanieros(ruta)) QFile::remove(archivo);
}

std::filesystem::path RutaSistema(const QString& ruta) {
  return std::filesystem::path(ruta.toStdU16String());
}

// Copies the plain file's rows and user_version into an encrypted file.
void ExportarCifrado(const QString& plano, const QString& cifrado, const QByteArray& clave) {
  bd::Conexion conexion = bd::Conexion::AbrirSinCifrar(plano);
  int version = 0;
  {
    bd::Sentencia consulta = conexion.Preparar("PRAGMA user_version");
    if (consulta.Siguiente()) version = consulta.Entero("user_version");
  }
  conexion.Preparar("ATTACH DATABASE :PRuta AS cifrada KEY :PClave")
      .Enlazar("PRuta", cifrado)
      .EnlazarDatos("PClave", clave)
      .Ejecutar();
  conexion.Ejecutar("PRAGMA cifrada.cipher = 'aes-128-cbc'");
  {
    bd::Sentencia cifra = conexion.Preparar("PRAGMA cifrada.cipher");
    if (!cifra.Siguiente() ||
        cifra.Texto("cipher").compare(QLatin1String("aes-128-cbc"), Qt::CaseInsensitive))
      throw bd::ErrorBD(QStringLiteral("El cifrado AES-128-CBC no está disponible"), SQLITE_ERROR);
  }
  conexion.Ejecutar("SELECT sqlcipher_export('cifrada')");
  conexion.Ejecutar(QByteArray("PRAGMA cifrada.user_version = ") + QByteArray::number(version));
  conexion.Ejecutar("DETACH DATABASE cifrada");
}

// Empty when the store's pages and indexes hold together; otherwise what
// the check found (its first line) or why it could not run.
QString FallaIntegridad(bd::Conexion& conexion) {
  try {
    bd::Sentencia revision = conexion.Preparar("PRAGMA quick_check");
    if (!revision.Siguiente()) return QStringLiteral("La verificación de integridad no devolvió resultado");
    // Older SQLite (this SQLCipher among them) names the column after
    // integrity_check; newer ones after the pragma itself.
    QString resultado;
    try {
      resultado = revision.Texto("quick_check");
    } catch (const bd::ErrorBD&) {
      resultado = revision.Texto("integrity_check");
    }
    return resultado == QLatin1String("ok") ? QString() : resultado;
  } catch (const std::exception& error) {
    return QString::fromUtf8(error.what());
  }
}

}  // namespace

QString RutaBloqueoAlmacen(const QString& carpetaBD) {
  return QFileInfo(carpetaBD + QLatin1String(kArchivoBaseDatos) + QStringLiteral(".lock")).absoluteFilePath();
}

QByteArray LeerClaveBaseDatos() {
  const QString clave = configuracion::Leer(configuracion::kClaveBaseDatos);
  return clave.isEmpty() ? QByteArray(ZARVO_CLAVE_BD_PREDETERMINADA) : clave.toUtf8();
}

QString ConectarBD(Sesion& sesion) {
  const QString carpeta = configuracion::LeerRutaBD();
  configuracion::LeerTerminal();  // read at start-up; a bad value is only logged
  sesion.RutaBaseDatos = carpeta;
  const QString ruta = carpeta + QLatin1String(kArchivoBaseDatos);
  if (QDir(carpeta).exists()) {
    sesion.BaseDatosExistia = QFileInfo::exists(ruta);
  } else {
    QDir().mkdir(carpeta);
    sesion.BaseDatosExistia = false;
  }
  return ruta;
}

void ConfigurarCifradoBD(const QString& ruta, const QByteArray& clave) {
  if (!EsArchivoPlano(ruta)) return;
  const QString temporal = ruta + QStringLiteral(".cifrando");
  BorrarConCompanieros(temporal);
  try {
    // Closing the plain connection folds any WAL of its own back into it.
    ExportarCifrado(ruta, temporal, clave);
    bd::Conexion::Abrir(temporal, clave).Cerrar();
    // Another program still holding the plain file would leave its WAL
    // behind, and replaying it over the encrypted file would ruin it.
    if (QFileInfo(ruta + QStringLiteral("-wal")).size() > 0)
      throw bd::ErrorBD(QStringLiteral("El archivo de base de datos está en uso por otro programa"),
                        SQLITE_BUSY);
    // The ATTACH made it with the process's usual mode; closed, it is
    // changed without opening it.
    plataforma::HacerSoloDueno(temporal);
    std::filesystem::rename(RutaSistema(temporal), RutaSistema(ruta));
  } catch (...) {
    BorrarConCompanieros(temporal);
    throw;
  }
}

QString DatosLumeqsysVRAfterConnect(bd::Conexion& conexion, bool existia) {
  if (existia) {
    ActualizarEstructuraBD(conexion);
    return {};
  }
  try {
    CrearTablasBD(conexion);
    return {};
  } catch (const std::exception& error) {
    const QString mensaje = NombreExcepcion(error) + QStringLiteral(" Error al crear tablas de BD : ") +
                            QString::fromUtf8(error.what());
    EscribirLogExcepciones(mensaje);
    return mensaje;
  }
}

bool RequiereLimpiarBaseDatos(bd::Conexion& conexion, const QString& licenciaTecleada) {
  int licencias = 0;
  {
    bd::Sentencia cuenta =
        conexion.Preparar("select count(distinct Licencia) as Licencias from idsConfiguracion");
    if (cuenta.Siguiente()) licencias = cuenta.Entero("Licencias");
  }
  if (licencias == 0) return false;
  if (licencias > 1) return true;
  bd::Sentencia misma =
      conexion.Preparar("select Licencia from idsConfiguracion where Licencia = :PLicencia");
  misma.Enlazar("PLicencia", licenciaTecleada.toLower().trimmed());
  return !misma.Siguiente();
}

bool LimpiarBaseDatos(bd::Conexion& conexion, const QString& licenciaTecleada) {
  try {
    if (!RequiereLimpiarBaseDatos(conexion, licenciaTecleada)) return false;
    bd::Transaccion transaccion(conexion);
    for (const TablaEsquema& tabla : TablasPorNombre())
      conexion.Ejecutar(QByteArray("Delete from ") + tabla.Nombre);
    transaccion.Confirmar();
    return true;
  } catch (const std::exception& error) {
    EscribirLogExcepciones(NombreExcepcion(error) + QStringLiteral(" Error al Limpiar la Base de datos : ") +
                           QString::fromUtf8(error.what()));
    return false;
  }
}

// ------------------------------------------------------------ AlmacenLocal

AlmacenLocal::AlmacenLocal(Sesion& sesion) : sesion_(sesion) {}

AlmacenLocal::~AlmacenLocal() = default;

void AlmacenLocal::AdoptarBloqueo(std::unique_ptr<plataforma::InstanciaUnica> bloqueo) {
  bloqueo_ = std::move(bloqueo);
}

QString AlmacenLocal::TomarBloqueo(const QString& carpetaBD,
                                   std::unique_ptr<plataforma::InstanciaUnica>& bloqueo) const {
  const QString ruta = RutaBloqueoAlmacen(carpetaBD);
  // The lock already held stays: a second lock of this process on the same
  // file would be refused as if another terminal held it.
  const QString actual = bloqueo_ ? QFileInfo(bloqueo_->Ruta()).canonicalFilePath() : QString();
  if (!actual.isEmpty() && actual == QFileInfo(ruta).canonicalFilePath()) return {};
  auto nuevo = std::make_unique<plataforma::InstanciaUnica>(ruta);
  if (nuevo->Fallida())
    return QStringLiteral("No se pudo abrir el archivo de bloqueo %1: %2")
        .arg(QDir::toNativeSeparators(ruta), nuevo->Error());
  if (!nuevo->Adquirida())
    return QStringLiteral("La base de datos de esa carpeta está en uso por otra terminal");
  bloqueo = std::move(nuevo);
  return {};
}

ResultadoApertura AlmacenLocal::AbrirBaseDatosInicio() {
  QString ruta;
  try {
    ruta = ConectarBD(sesion_);
  } catch (const std::exception& error) {
    const QString mensaje = NombreExcepcion(error) + QStringLiteral(" Error al conectar la BD : ") +
                            QString::fromUtf8(error.what());
    EscribirLogExcepciones(mensaje);
    return {false, mensaje};
  }
  return Abrir(ruta, sesion_.BaseDatosExistia, true);
}

ResultadoApertura AlmacenLocal::CambiarCarpetaBD(const QString& archivoElegido) {
  // The chosen file only points at its folder; the store's own name is used.
  const QString carpeta = QFileInfo(archivoElegido).absolutePath();
  // Two terminals on one store would each send its sales to the back office:
  // its lock is taken as at start-up, making a missing folder (one level).
  if (!QDir(carpeta).exists()) QDir().mkdir(carpeta);
  std::unique_ptr<plataforma::InstanciaUnica> bloqueo;
  const QString ocupada = TomarBloqueo(carpeta + QLatin1Char('/'), bloqueo);
  if (!ocupada.isEmpty()) {
    EscribirLogExcepciones(ocupada);
    return {Abierta(), ocupada};
  }
  try {
    // A folder that cannot be saved leaves the open store as it is.
    configuracion::EscribirRutaBD(carpeta);
  } catch (const configuracion::ErrorConfiguracion& error) {
    return {Abierta(), QString::fromUtf8(error.what())};
  }
  Cerrar();
  // RUTABD names the new store from here on, opened or not.
  if (bloqueo) bloqueo_ = std::move(bloqueo);
  try {
    sesion_.RutaBaseDatos = configuracion::LeerRutaBD();
    const QString ruta = sesion_.RutaBaseDatos + QLatin1String(kArchivoBaseDatos);
    sesion_.BaseDatosExistia = QFileInfo::exists(ruta);
    return Abrir(ruta, sesion_.BaseDatosExistia);
  } catch (const std::exception& error) {
    return {false, QStringLiteral("Excepción Cargar BD: ") + QString::fromUtf8(error.what())};
  }
}

ResultadoApertura AlmacenLocal::Abrir(const QString& ruta, bool existia, bool verificarIntegridad) {
  Cerrar();
  QByteArray clave;
  {
    QMutexLocker bloqueo(&mutex_);
    if (clave_.isEmpty()) clave_ = LeerClaveBaseDatos();
    clave = clave_;
  }
  try {
    ConfigurarCifradoBD(ruta, clave);
    conexion_ = bd::Conexion::Abrir(ruta, clave);
    {
      QMutexLocker bloqueo(&mutex_);
      ruta_ = ruta;
    }
    if (verificarIntegridad && existia) {
      // A damaged store is left open and unchanged (no upgrade) for the
      // status check and the restore tool.
      const QString falla = FallaIntegridad(conexion_);
      if (!falla.isEmpty()) {
        EscribirLogExcepciones(
            QStringLiteral("La base de datos no pasó la verificación de integridad al iniciar: ") + falla);
        return {true, {}, true};
      }
    }
    return {true, DatosLumeqsysVRAfterConnect(conexion_, existia)};
  } catch (const bd::ErrorBD& error) {
    Cerrar();
    return {false, QStringLiteral("Error al cargar BD: ") + QString::fromUtf8(error.what())};
  } catch (const std::exception& error) {
    Cerrar();
    return {false, QStringLiteral("Excepción Cargar BD: ") + QString::fromUtf8(error.what())};
  }
}

QString AlmacenLocal::EntregarARestaurador() {
  const QString ruta = RutaArchivo();
  // The tool must find the file free.
  Cerrar();
  const QString error =
      plataforma::LanzarPrograma(plataforma::RutaJuntoAlPrograma(QLatin1String(kRestauradorBD)));
  if (error.isEmpty() || ruta.isEmpty()) return error;
  const ResultadoApertura reapertura = Abrir(ruta, true);
  return reapertura.Mensaje.isEmpty() ? error : error + QLatin1Char('\n') + reapertura.Mensaje;
}

bd::Conexion& AlmacenLocal::DatosLumeqsysVR() {
  conexion_.VerificarHilo();
  return conexion_;
}

bd::Conexion AlmacenLocal::AbrirConexionTrabajo() const {
  QString ruta;
  QByteArray clave;
  {
    QMutexLocker bloqueo(&mutex_);
    ruta = ruta_;
    clave = clave_;
  }
  if (ruta.isEmpty()) throw bd::ErrorBD(QStringLiteral("La base de datos no está abierta"), SQLITE_MISUSE);
  return bd::Conexion::Abrir(ruta, clave);
}

AlmacenLocal::Origen AlmacenLocal::OrigenTrabajo() const {
  QMutexLocker bloqueo(&mutex_);
  return ruta_.isEmpty() ? Origen{} : Origen{ruta_, clave_};
}

void AlmacenLocal::Cerrar() {
  conexion_.Cerrar();
  QMutexLocker bloqueo(&mutex_);
  ruta_.clear();
}

QString AlmacenLocal::RutaArchivo() const {
  QMutexLocker bloqueo(&mutex_);
  return ruta_;
}

}  // namespace zarvo

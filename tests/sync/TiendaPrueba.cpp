#include "TiendaPrueba.h"

#include <QFile>
#include <stdexcept>

#include "backoffice/soap/Transporte.h"
#include "core/Dispositivo.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/store/EsquemaBD.h"
#include "fakes/backoffice/TiendaGenerada.h"
#include "sync/DescargaCompleta.h"

namespace zarvo::pruebas {

namespace {
const QString kAlmacen = QStringLiteral("ZarvoPOSDesconectado.s3db");
constexpr const char* kClave = "clave de prueba";
}  // namespace

void PantallaGrabadora::Inicio(const QString& titulo, const QString& entidad, int total) {
  if (!titulo.isNull()) titulos << titulo;
  ultimaCuenta.insert(entidad, 0);
  Q_UNUSED(total);
}

void PantallaGrabadora::Titulo(const QString& titulo) { titulos << titulo; }

void PantallaGrabadora::Cuenta(int actual, const QString& entidad, int) {
  ultimaCuenta.insert(entidad, actual);
}

void PantallaGrabadora::Mensaje(const QString& texto) {
  mensajes << texto;
  if (alMostrarMensaje) alMostrarMensaje();
}

void PantallaGrabadora::LimpiarAlmacenes() { almacenes.clear(); }

void PantallaGrabadora::AgregarAlmacen(const QString& almacen) { almacenes << almacen; }

void PantallaGrabadora::CambiaEstatusControl(int valor) {
  bloqueos << valor;
  configuracion::CambiaEstatusControl(valor);
}

TiendaPrueba::TiendaPrueba(int productos) {
  backoffice::soap::IniciarTransporte();
  GenerarTienda(tienda.path(), productos);
  ReiniciarBackoffice();
  conexion = bd::Conexion::Abrir(carpeta.Archivo(kAlmacen), kClave);
  CrearTablasBD(conexion);
}

QString TiendaPrueba::Archivo(const QString& nombre) const {
  return tienda.filePath(nombre + QStringLiteral(".txt"));
}

void TiendaPrueba::CambiarFilas(const QString& archivo, const QString& columna, const QString& valor,
                                const QHash<QString, QString>& cambios, bool nueva) {
  QFile f(Archivo(archivo));
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("no fixture file");
  QStringList lineas = QString::fromUtf8(f.readAll()).split(u'\n');
  f.close();
  QStringList columnas;
  QStringList agregada;
  for (QString& linea : lineas) {
    if (linea.startsWith(u'#') || linea.trimmed().isEmpty()) continue;
    QStringList celdas = linea.split(u'\t');
    if (columnas.isEmpty()) {
      for (const QString& c : celdas) columnas << c.section(u':', 0, 0);
      continue;
    }
    if (celdas.value(columnas.indexOf(columna)) != valor) continue;
    for (auto it = cambios.begin(); it != cambios.end(); ++it)
      celdas[columnas.indexOf(it.key())] = it.value();
    if (nueva) {
      if (agregada.isEmpty()) agregada = celdas;
    } else {
      linea = celdas.join(u'\t');
    }
  }
  if (!agregada.isEmpty()) lineas.insert(lineas.size() - 1, agregada.join(u'\t'));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("fixture not writable");
  f.write(lineas.join(u'\n').toUtf8());
}

void TiendaPrueba::ReiniciarBackoffice() {
  backoffice.reset();
  backoffice = std::make_unique<BackofficeFalso>(tienda.path());
  backoffice->Iniciar();
  // The login checks the connection against the configured address.
  carpeta.EscribirConfiguracion({{QStringLiteral("WSDL"), backoffice->UrlBase()}});
}

sync::ParametrosDescarga TiendaPrueba::Parametros() const {
  sync::ParametrosDescarga p;
  p.credenciales = {QStringLiteral(" demo "), QStringLiteral("Cajero1 "), QStringLiteral("secreto1")};
  p.urlServiciosWeb = backoffice->UrlBase();
  return p;
}

ResultadoInicioSesion TiendaPrueba::IniciarSesion(const DescargaCompleta& descarga) {
  const sync::ParametrosDescarga descargaComo = Parametros();
  const ParametrosInicioSesion parametros{sesion,
                                          pantallaLogin,
                                          pantalla,
                                          enganches,
                                          [](const std::function<void()>& fn) { fn(); },
                                          {backoffice->UrlBase(), nullptr},
                                          {descargaComo.credenciales.usuario, descargaComo.credenciales.clave,
                                           descargaComo.credenciales.licencia},
                                          kIdDispositivo,
                                          descarga};
  return EjecutarInicioSesion([this] { return bd::Conexion::Abrir(carpeta.Archivo(kAlmacen), kClave); },
                              parametros);
}

int TiendaPrueba::Contar(const QString& tabla, const QString& condicion) {
  const QString sql = QStringLiteral("SELECT COUNT(*) AS n FROM ") + tabla +
                      (condicion.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicion);
  bd::Sentencia consulta = conexion.Preparar(sql.toUtf8());
  consulta.Siguiente();
  return consulta.Entero("n");
}

QString TiendaPrueba::Valor(const QString& sql) {
  bd::Sentencia consulta = conexion.Preparar(sql.toUtf8());
  if (!consulta.Siguiente()) return QStringLiteral("<no row>");
  return consulta.Texto("v");
}

QString TiendaPrueba::ControlBloqueo() const { return configuracion::Leer(configuracion::kControlBloqueo); }

}  // namespace zarvo::pruebas

#pragma once

// One run of the complete catalogue download: its steps in order, and the
// way most of them store a catalogue.

#include <QDateTime>
#include <QList>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

#include "backoffice/soap/Respuesta.h"
#include "core/Logs.h"
#include "core/store/Escritura.h"
#include "sync/ContextoDescarga.h"
#include "sync/PantallaSincronizacion.h"

namespace zarvo::sync {

// A failed answer that ends the run; the failure flag is already set.
class DescargaDetenida : public std::exception {
 public:
  const char* what() const noexcept override { return "download stopped by a failed answer"; }
};

// A catalogue that the run stores itself, one statement per row: inserted in
// the full mode; in the incremental mode looked up by its key and updated
// when found.
template <class R>
struct PasoCatalogo {
  QString nombre;   // of the "Error al obtener" line
  QString entidad;  // of the counter; the title is "Sincronizando " + entidad
  std::function<QList<R>()> llamar;
  Mapa<R> mapa;
  QString falloInsertar;
  QString falloActualizar;
  // After falloActualizar, followed by ": ".
  std::function<QString(const R&)> nombreFila = {};
  QString falloInsertarIncremental = {};  // empty: falloInsertar
  QString tituloIncremental = {};         // empty: the full mode's
  // Element 0's status when it is not IdRespuesta.
  std::function<bool(const R&)> exito = {};
  // A withdrawn row: left out in the full mode, deleted in the incremental one.
  std::function<bool(const R&)> baja = {};
  bool detenerCompleta = true;  // what a failed answer does in each mode
  bool detenerIncremental = false;
  bool envuelta = true;  // a raised call is logged and read as a failed answer
  bool limpiaTrasLlamada = true;
  bool reintentar = true;  // a failed row is run once more; a second failure ends the run
  bool cajaInsercionCompleta = true;
  bool cajaActualizacion = true;
};

class EjecucionCompleta {
 public:
  EjecucionCompleta(ContextoDescarga& contexto, bool completa, QDateTime modificadoDesde)
      : c_(contexto), completa_(completa), desde_(std::move(modificadoDesde)) {}

  // Every step in its order; throws DescargaDetenida or the failure.
  void Ejecutar();

 private:
  void Configuraciones();
  void Almacenes();
  void EstatusDevoluciones();
  void RazonesDevoluciones();
  void Paises();
  void EstatusClientes();
  void CategoriasPrecios();
  void CategoriasClientes();
  void Cajas();
  void VincularVendedor(int idVendedor);
  void Empresa(int idEmpresa);
  void ConfiguracionTickets(int tipo, int idEmpresa);
  void Productos(int idEmpresa);
  void Impuestos(int idEmpresa);
  void Clientes(int idEmpresa);
  void Zonas();
  void EstatusPedidos();
  void MetodosPago();
  void FormasPago();
  void Permisos();
  template <class P>
  void PermisosDe(const QString& idUsuario, bool acceso);
  QList<int> Empresas();

  [[noreturn]] void Detener() {
    c_.ErrorDescargaCatalogo = true;
    throw DescargaDetenida();
  }

  template <class Fabrica>
  auto Servicio(Fabrica fabrica) const {
    return fabrica(c_.parametros.urlServiciosWeb, c_.parametros.transporte);
  }
  const backoffice::soap::Credenciales& Credenciales() const { return c_.parametros.credenciales; }
  const QString& Dispositivo() const { return c_.parametros.idDispositivo; }

  // A wrapped call: a failure is logged and gives no answer.
  template <class Llamada>
  auto Obtener(const QString& nombre, Llamada llamada, bool limpia = true) -> decltype(llamada()) {
    try {
      auto respuesta = llamada();
      if (limpia) c_.ErrorDescargaCatalogo = false;
      return respuesta;
    } catch (const std::exception& e) {
      EscribirLogExcepciones(QStringLiteral("Error al obtener ") + nombre + QStringLiteral(": ") +
                             QString::fromUtf8(e.what()));
      return {};
    }
  }

  // One row's statement: a failure is logged (and shown); a retried
  // statement runs once more and a second failure ends the run.
  template <class R>
  void Guardar(Escritura<R>& escritura, const R& fila, const QString& texto, bool caja, bool reintentar) {
    try {
      escritura.Ejecutar(fila);
      return;
    } catch (const std::exception& e) {
      EscribirLogExcepciones(texto + escritura.Texto() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
      if (caja) c_.pantalla.Mensaje(escritura.Texto());
      if (!reintentar) return;
    }
    escritura.Ejecutar(fila);
  }

  // Stores one catalogue; false when its answer failed and was skipped.
  template <class R>
  bool Catalogo(const PasoCatalogo<R>& p, QList<R>* respuestaGuardada = nullptr) {
    const QList<R> respuesta = p.envuelta ? Obtener(p.nombre, p.llamar, p.limpiaTrasLlamada) : p.llamar();
    const bool fallida =
        respuesta.isEmpty() ||
        !(p.exito ? p.exito(respuesta.front()) : backoffice::soap::EstadoDe(respuesta.front()).Exito());
    if (fallida) {
      if (completa_ ? p.detenerCompleta : p.detenerIncremental) Detener();
      return false;
    }
    const auto filas = backoffice::soap::FilasTrasEstado(respuesta);
    const int total = int(filas.size());
    c_.pantalla.Inicio(!completa_ && !p.tituloIncremental.isEmpty()
                           ? p.tituloIncremental
                           : QStringLiteral("Sincronizando ") + p.entidad,
                       p.entidad, total);
    Escritura<R> insercion = p.mapa.Insercion(c_.conexion);
    std::optional<Escritura<R>> busqueda, actualizacion, borrado;
    if (!completa_) {
      busqueda.emplace(p.mapa.Busqueda(c_.conexion));
      actualizacion.emplace(p.mapa.Actualizacion(c_.conexion));
      if (p.baja) borrado.emplace(p.mapa.Borrado(c_.conexion));
    }
    const QString& falloInsertar =
        completa_ || p.falloInsertarIncremental.isEmpty() ? p.falloInsertar : p.falloInsertarIncremental;
    for (int i = 0; i < total; ++i) {
      const R& fila = filas[i];
      if (p.baja && p.baja(fila)) {
        if (borrado) borrado->Ejecutar(fila);
      } else if (busqueda && busqueda->Encuentra(fila)) {
        const QString nombre = p.nombreFila ? p.nombreFila(fila) + QStringLiteral(": ") : QString();
        Guardar(*actualizacion, fila, p.falloActualizar + nombre, p.cajaActualizacion, p.reintentar);
      } else {
        Guardar(insercion, fila, falloInsertar, !completa_ || p.cajaInsercionCompleta, p.reintentar);
      }
      c_.pantalla.Cuenta(i + 1, p.entidad, total);
    }
    c_.ErrorDescargaCatalogo = false;
    if (respuestaGuardada) *respuestaGuardada = respuesta;
    return true;
  }

  ContextoDescarga& c_;
  const bool completa_;
  const QDateTime desde_;
};

}  // namespace zarvo::sync

#include <QDateTime>
#include <QStringList>
#include <optional>

#include "fakes/backoffice/BackofficeFalso.h"

namespace zarvo::pruebas {

// Headers and lines by column name, as the fixture files name them.
struct BackofficeFalso::Devoluciones {
  std::mutex mutex;
  bool sembradas = false;
  QList<QHash<QString, QString>> encabezados, lineas;
  QHash<int, double> vendidos;  // sale line (IdDetallePedido) -> quantity sold
  QStringList anomalias;

  // What the returns not cancelled hold of a sale line (and product, when given).
  double DevueltoSinCancelar(int idDetallePedido, std::optional<int> idProducto) const {
    QStringList canceladas;
    for (const auto& e : encabezados)
      if (e.value("IdEstatusDevolucion").toInt() == 3) canceladas << e.value("IdDevolucion");
    double devuelto = 0;
    for (const auto& l : lineas)
      if (l.value("IdDetallePedido").toInt() == idDetallePedido &&
          (!idProducto || l.value("IdProducto").toInt() == *idProducto) &&
          !canceladas.contains(l.value("IdDevolucion")))
        devuelto += l.value("Cantidad").toDouble();
    return devuelto;
  }
};

namespace {

const QString kExito = QStringLiteral("Exito!");

// The order a returns operation takes its credentials in.
enum class Orden { LicenciaUsuarioClave, LicenciaClaveUsuario };

bool OrdenCorrecto(const BackofficeFalso::PeticionRecibida& p, Orden orden) {
  const QStringList esperado = orden == Orden::LicenciaClaveUsuario
                                   ? QStringList{"licencia", "clave", "usuario"}
                                   : QStringList{"licencia", "usuario", "clave"};
  if (p.parametros.size() < 3) return false;
  for (int i = 0; i < 3; ++i)
    if (p.parametros[i].first != esperado[i]) return false;
  return true;
}

bool Pasa(const QHash<QString, QString>& fila, const QList<std::pair<QString, QString>>& filtros,
          const BackofficeFalso::PeticionRecibida& p) {
  for (const auto& [columna, parametro] : filtros) {
    const QString esperado = parametro.startsWith(u'=') ? parametro.mid(1) : p.Parametro(parametro).trimmed();
    if (fila.value(columna).compare(esperado, Qt::CaseInsensitive) != 0) return false;
  }
  return true;
}

}  // namespace

QStringList BackofficeFalso::Anomalias() const {
  std::lock_guard bloqueo(devoluciones_->mutex);
  return devoluciones_->anomalias;
}

void BackofficeFalso::Vendido(int idDetallePedido, double cantidad) {
  std::lock_guard bloqueo(devoluciones_->mutex);
  devoluciones_->vendidos.insert(idDetallePedido, cantidad);
}

void BackofficeFalso::DeclararOperacionesDevoluciones() {
  devoluciones_ = std::make_shared<Devoluciones>();
  const auto d = devoluciones_;
  const QString archivoEncabezados = QStringLiteral("devoluciones"),
                archivoLineas = QStringLiteral("detalle_devolucion");
  const QString itemEncabezado = QStringLiteral("clDevoluciones"),
                itemLinea = QStringLiteral("clDetalleDevolucion");

  // The fixture rows, read once on first use (a test may run on a shop without them).
  const auto sembrar = [this, d, archivoEncabezados, archivoLineas] {
    {
      std::lock_guard bloqueo(d->mutex);
      if (d->sembradas) return;
    }
    const auto encabezados = FilasFixture(archivoEncabezados);
    const auto lineas = FilasFixture(archivoLineas);
    const auto pedidos = FilasFixture(QStringLiteral("detalles_pedido"));
    std::lock_guard bloqueo(d->mutex);
    if (d->sembradas) return;
    d->encabezados = encabezados;
    d->lineas = lineas;
    for (const auto& l : pedidos)
      if (!d->vendidos.contains(l.value("IdDetallePedido").toInt()))
        d->vendidos.insert(l.value("IdDetallePedido").toInt(), l.value("Cantidad").toDouble());
    d->sembradas = true;
  };
  // A refusal for credentials in the wrong order, or a null text when they are right.
  const auto credenciales = [d](const PeticionRecibida& p, Orden orden) {
    if (OrdenCorrecto(p, orden)) return QString();
    std::lock_guard bloqueo(d->mutex);
    d->anomalias << QStringLiteral("%1: credenciales en otro orden").arg(p.operacion);
    return RespuestaGenerica(1, QStringLiteral("Usuario o contraseña incorrectos"), QStringLiteral("\\N"));
  };
  const auto rechazo = [](const Guion& g) {
    return RespuestaGenerica(g.estado, g.mensaje, QStringLiteral("\\N"));
  };
  // Sets `columna` of the header named by `idDevolucion` to the parameter `parametro`.
  const auto cambio = [=](const char* operacion, Orden orden, const char* columna, const char* parametro) {
    Operacion("wsDevoluciones", operacion, [=](const PeticionRecibida& p, const Guion& g) {
      if (const QString r = credenciales(p, orden); !r.isNull()) return r;
      if (g.modo == Guion::Modo::EstadoDistinto) return rechazo(g);
      sembrar();
      std::lock_guard bloqueo(d->mutex);
      for (auto& e : d->encabezados)
        if (e.value("IdDevolucion") == p.Parametro("IdDevolucion").trimmed())
          e.insert(columna,
                   parametro[0] == '=' ? QString::fromLatin1(parametro + 1) : p.Parametro(parametro));
      return RespuestaGenerica(0, kExito, QString());
    });
  };
  // An array of the headers that pass the filters.
  const auto consulta = [=](const char* operacion, QList<std::pair<QString, QString>> filtros) {
    Operacion("wsDevoluciones", operacion, [=](const PeticionRecibida& p, const Guion& g) {
      if (g.modo == Guion::Modo::EstadoDistinto)
        return EstadoComo(archivoEncabezados, itemEncabezado, g.estado, g.mensaje);
      sembrar();
      QList<QHash<QString, QString>> filas;
      {
        std::lock_guard bloqueo(d->mutex);
        for (const auto& e : d->encabezados)
          if (g.modo != Guion::Modo::SoloEstado && Pasa(e, filtros, p)) filas << e;
      }
      QString xml = EstadoComo(archivoEncabezados, itemEncabezado, 0, kExito);
      for (const auto& e : filas) xml += FilaComo(archivoEncabezados, itemEncabezado, e);
      return xml;
    });
  };

  Operacion("wsDevoluciones", "AgregarDevolucionRetornaIdIntegrada",
            [=](const PeticionRecibida& p, const Guion& g) {
              if (const QString r = credenciales(p, Orden::LicenciaClaveUsuario); !r.isNull()) return r;
              if (g.modo == Guion::Modo::EstadoDistinto) return rechazo(g);
              sembrar();
              QHash<QString, QString> e = CeldasDePeticion(archivoEncabezados, p);
              const int id = NuevoId();
              e.insert("IdRespuesta", "0");
              e.insert("IdDevolucion", QString::number(id));
              e.insert("FechaHoraAlta", QDateTime::currentDateTime().toString(Qt::ISODate));
              for (const auto& s : FilasFixture(QStringLiteral("estatus_devoluciones")))
                if (s.value("IdEstatusDevolucion") == e.value("IdEstatusDevolucion"))
                  e.insert("EstatusDevolucion", s.value("EstatusDevolucion"));
              std::lock_guard bloqueo(d->mutex);
              for (const auto& otro : d->encabezados)
                if (otro.value("Serie") == e.value("Serie") && otro.value("Folio") == e.value("Folio"))
                  d->anomalias << QStringLiteral(
                                      "AgregarDevolucionRetornaIdIntegrada: serie %1 y folio %2 repetidos")
                                      .arg(e.value("Serie"), e.value("Folio"));
              d->encabezados << e;
              return RespuestaGenerica(0, kExito, QString::number(id));
            });
  cambio("ActualizarEstatusDevolucion", Orden::LicenciaClaveUsuario, "IdEstatusDevolucion",
         "IdEstatusDevolucion");
  cambio("ActualizarCorteCajaDevolucion", Orden::LicenciaClaveUsuario, "CorteCaja", "CorteCaja");
  cambio("CancelarDevolucion", Orden::LicenciaUsuarioClave, "IdEstatusDevolucion", "=3");
  consulta("ObtenerDevolucion", {{"IdDevolucion", "idDevolucion"}});
  consulta("ObtenerDevolucionesPorFechasPorIdAlmacen",
           {{"IdEstatusDevolucion", "IdEstatusDevolucion"}, {"IdAlmacen", "IdAlmacen"}});
  consulta("ObtenerDevolucionesPorFechasPorAlmacenPorVendedorSinCorteCaja",
           {{"IdAlmacen", "IdAlmacen"},
            {"IdVendedor", "IdVendedor"},
            {"IdEstatusDevolucion", "IdEstatusDevolucion"},
            {"CorteCaja", "=false"}});

  Operacion("wsDetalleDevolucion", "AgregarDetalleDevolucionRetornaIdDetalleDevolucion",
            [=](const PeticionRecibida& p, const Guion& g) {
              if (const QString r = credenciales(p, Orden::LicenciaUsuarioClave); !r.isNull()) return r;
              if (g.modo == Guion::Modo::EstadoDistinto) return rechazo(g);
              sembrar();
              QHash<QString, QString> l = CeldasDePeticion(archivoLineas, p);
              const int id = NuevoId();
              l.insert("IdRespuesta", "0");
              l.insert("IdDetalleDevolucion", QString::number(id));
              l.insert("FechaHoraAlta", QDateTime::currentDateTime().toString(Qt::ISODate));
              std::lock_guard bloqueo(d->mutex);
              const int detallePedido = l.value("IdDetallePedido").toInt();
              if (d->vendidos.contains(detallePedido)) {
                const double devuelto =
                    d->DevueltoSinCancelar(detallePedido, std::nullopt) + l.value("Cantidad").toDouble();
                if (devuelto > d->vendidos.value(detallePedido) + 1e-9)
                  d->anomalias << QStringLiteral(
                                      "AgregarDetalleDevolucionRetornaIdDetalleDevolucion: la línea %1 "
                                      "devuelve %2 de %3 vendidos")
                                      .arg(detallePedido)
                                      .arg(devuelto)
                                      .arg(d->vendidos.value(detallePedido));
              }
              d->lineas << l;
              return RespuestaGenerica(0, kExito, QString::number(id));
            });
  Operacion(
      "wsDetalleDevolucion", "EliminarDetalleDevolucion", [=](const PeticionRecibida& p, const Guion& g) {
        if (const QString r = credenciales(p, Orden::LicenciaUsuarioClave); !r.isNull()) return r;
        return g.modo == Guion::Modo::EstadoDistinto ? rechazo(g) : RespuestaGenerica(0, kExito, QString());
      });
  Operacion("wsDetalleDevolucion", "ObtenerDetalleDevolucion",
            [=](const PeticionRecibida& p, const Guion& g) {
              if (g.modo == Guion::Modo::EstadoDistinto)
                return EstadoComo(archivoLineas, itemLinea, g.estado, g.mensaje);
              sembrar();
              QList<QHash<QString, QString>> filas;
              {
                std::lock_guard bloqueo(d->mutex);
                for (const auto& l : d->lineas)
                  if (g.modo != Guion::Modo::SoloEstado && Pasa(l, {{"IdDevolucion", "idDevolucion"}}, p))
                    filas << l;
              }
              QString xml = EstadoComo(archivoLineas, itemLinea, 0, kExito);
              for (const auto& l : filas) xml += FilaComo(archivoLineas, itemLinea, l);
              return xml;
            });
  // What the returns not cancelled hold of the sale line and product.
  Operacion("wsDetalleDevolucion", "ObtenerCantidadDevueltaPorIdProductoPorIdDetPedido",
            [=](const PeticionRecibida& p, const Guion& g) {
              if (const QString r = credenciales(p, Orden::LicenciaUsuarioClave); !r.isNull()) return r;
              if (g.modo == Guion::Modo::EstadoDistinto) return rechazo(g);
              sembrar();
              std::lock_guard bloqueo(d->mutex);
              const double devuelto = d->DevueltoSinCancelar(p.Parametro("IdDetallePedido").trimmed().toInt(),
                                                             p.Parametro("IdProducto").trimmed().toInt());
              return RespuestaGenerica(0, kExito, QString::number(devuelto, 'g', 15));
            });
}

}  // namespace zarvo::pruebas

#include "sale/CatalogoPromocionesBD.h"

#include <QSet>

#include "core/store/BaseDatos.h"

namespace zarvo {

namespace {

const QString kTodos = QStringLiteral("-1");

// Rows of IdsPromocionesAplica of the promotion naming one target; rows
// taken off (Baja other than 0) do not count.
bool HayFilaAplica(bd::Conexion& conexion, bd::Identificador columna, int idPromocion, int valor) {
  bd::Sentencia consulta = conexion.Preparar(
      QByteArray("SELECT 1 FROM IdsPromocionesAplica WHERE IdPromocion = :PIdPromocion AND ") + columna +
      " = :PValor AND Baja = :PBaja LIMIT 1");
  consulta.Enlazar("PIdPromocion", idPromocion);
  consulta.Enlazar("PValor", valor);
  consulta.Enlazar("PBaja", 0);
  return consulta.Siguiente();
}

}  // namespace

QList<PromocionCandidata> CatalogoPromocionesBD::Candidatas(int idProducto, int idCategoria) {
  bd::Sentencia consulta = conexion_.Preparar(
      "SELECT IdPromocionServidor AS IdPromocion, TipoDescuento, IdTipoPromocion, Cantidad1 "
      "FROM IdsPromociones WHERE (AplicaTodosClientes = :PTodos OR AplicaTodosProductos = :PTodos) "
      "AND IdEstatusPromocion = :PActiva AND IdEmpresa = :PIdEmpresa "
      "UNION SELECT IdPromocion, TipoDescuento, IdTipoPromocion, Cantidad1 FROM IdsPromocionesAplica "
      "WHERE (IdProducto = :PIdProducto OR IdCategoria = :PIdCategoria) AND Baja = :PBaja "
      "AND EstatusPromocion = :PEstatus "
      "ORDER BY TipoDescuento DESC, IdTipoPromocion ASC, Cantidad1 ASC");
  consulta.Enlazar("PTodos", kTodos);
  consulta.Enlazar("PActiva", 1);
  consulta.Enlazar("PIdEmpresa", idEmpresa_());
  consulta.Enlazar("PIdProducto", idProducto);
  consulta.Enlazar("PIdCategoria", idCategoria);
  consulta.Enlazar("PBaja", 0);
  consulta.Enlazar("PEstatus", QStringLiteral("ACTIVA"));
  QList<PromocionCandidata> candidatas;
  QSet<int> vistas;
  while (consulta.Siguiente()) {
    PromocionCandidata c;
    c.IdPromocion = consulta.Entero("IdPromocion");
    // Both branches may name the same promotion with different texts.
    if (vistas.contains(c.IdPromocion)) continue;
    vistas.insert(c.IdPromocion);
    c.TipoDescuento = consulta.Texto("TipoDescuento");
    c.IdTipoPromocion = consulta.Entero("IdTipoPromocion");
    c.Cantidad1 = consulta.Real("Cantidad1");
    candidatas.append(c);
  }
  return candidatas;
}

std::optional<Promocion> CatalogoPromocionesBD::PromocionPorId(int idPromocion) {
  bd::Sentencia consulta =
      conexion_.Preparar("SELECT * FROM IdsPromociones WHERE IdPromocionServidor = :PIdPromocion");
  consulta.Enlazar("PIdPromocion", idPromocion);
  if (!consulta.Siguiente()) return std::nullopt;
  Promocion p;
  p.IdPromocion = consulta.Entero("IdPromocionServidor");
  p.Nombre = consulta.Texto("Nombre");
  p.Descripcion = consulta.Texto("Descripcion");
  p.IdTipoPromocion = consulta.Entero("IdTipoPromocion");
  p.TipoPromocion = consulta.Texto("TipoPromocion");
  p.MontoPrecio = consulta.Real("MontoPrecio");
  p.MontoPorcentaje = consulta.Real("MontoPorcentaje");
  p.Cantidad1 = consulta.Real("Cantidad1");
  p.Cantidad2 = consulta.Real("Cantidad2");
  p.IdEstatusPromocion = consulta.Entero("IdEstatusPromocion");
  p.AplicaTodosProductos = consulta.Texto("AplicaTodosProductos");
  p.AplicaTodosClientes = consulta.Texto("AplicaTodosClientes");
  p.TipoDescuento = consulta.Texto("TipoDescuento");
  p.PeriodoPromocion = consulta.Texto("PeriodoPromocion");
  p.FechaInicial = consulta.Texto("FechaInicial");
  p.FechaFinal = consulta.Texto("FechaFinal");
  for (int v = 0; v < 3; ++v) {
    const std::string h = "Horario" + std::to_string(v + 1);
    p.Horarios[v].Activo = consulta.Texto(h);
    p.Horarios[v].HoraInicio = consulta.Texto(h + "HoraInicio");
    p.Horarios[v].HoraFin = consulta.Texto(h + "HoraFin");
  }
  return p;
}

bool CatalogoPromocionesBD::AplicaACliente(int idPromocion, int idCliente,
                                           const QString& aplicaTodosClientes) {
  int categoria = 0;
  {
    bd::Sentencia consulta = conexion_.Preparar(
        "SELECT IdCatCliente FROM IdsClientes WHERE CIDCliente = :PIdCliente AND IdEmpresa = :PIdEmpresa");
    consulta.Enlazar("PIdCliente", idCliente);
    consulta.Enlazar("PIdEmpresa", idEmpresa_());
    if (consulta.Siguiente()) categoria = consulta.Entero("IdCatCliente");
  }
  if (HayFilaAplica(conexion_, "IdCliente", idPromocion, idCliente)) return true;
  if (categoria > 0 && HayFilaAplica(conexion_, "IdCategoriaCliente", idPromocion, categoria)) return true;
  return aplicaTodosClientes == kTodos;
}

bool CatalogoPromocionesBD::AplicaAProducto(int idPromocion, int idProducto,
                                            const QString& aplicaTodosProductos) {
  int categoria = 0;
  {
    bd::Sentencia consulta = conexion_.Preparar(
        "SELECT IdCategoria FROM IdsArticulos WHERE CIDProducto = :PIdProducto AND IdEmpresa = :PIdEmpresa");
    consulta.Enlazar("PIdProducto", idProducto);
    consulta.Enlazar("PIdEmpresa", idEmpresa_());
    if (consulta.Siguiente()) categoria = consulta.Entero("IdCategoria");
  }
  if (HayFilaAplica(conexion_, "IdProducto", idPromocion, idProducto)) return true;
  if (categoria > 0 && HayFilaAplica(conexion_, "IdCategoria", idPromocion, categoria)) return true;
  return aplicaTodosProductos == kTodos;
}

}  // namespace zarvo

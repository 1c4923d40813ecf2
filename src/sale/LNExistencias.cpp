/*
 * Reads and moves the stock kept by layer and by characteristic, and finds packages by the text
 * typed for them. Company and warehouse are asked for again at each call, so one object can follow
 * a session whose register changes. Reads of a product's layers or characteristics carry the stock
 * of the current warehouse, and the ids they return are the ones that Existencia, Descontar and
 * Aumentar expect. Nothing is caught here and no transaction is opened: a caller that needs
 * several movements to stand or fall together has to provide for that.
 */
#include "sale/LNExistencias.h"

#include <algorithm>

#include "core/formats/Textos.h"
#include "core/store/BaseDatos.h"

namespace zarvo {

// The codes are those from 4 to 29 that leave 0 or 1 when divided by 4: 12 and 13 are in, 14 and
// 15 are not. The list is closed at both ends, so 0, 1, 32 and 33 give false although they fit the
// same pattern.
bool ControlPorCapas(int control) {
  switch (control) {
    case 4:
    case 5:
    case 8:
    case 9:
    case 12:
    case 13:
    case 16:
    case 17:
    case 20:
    case 21:
    case 24:
    case 25:
    case 28:
    case 29:
      return true;
    default:
      return false;
  }
}

// Neither code is in the list of ControlPorCapas, so a product is never controlled both ways.
bool ControlPorCaracteristicas(int control) { return control == 2 || control == 3; }

// A cell "key/description" gives its description: a key or a description
// alone gives nothing.
QString TextoCaracteristica(const CaracteristicaProducto& c) {
  QStringList partes;
  // A skipped cell leaves no gap between slashes: "Rojo", nothing and "M" give "Rojo/M", and three
  // skipped cells give the empty text.
  for (int i = 0; i < 3; ++i)
    if (!c.Clave[i].isEmpty() && !c.Descripcion[i].isEmpty()) partes << c.Descripcion[i];
  return partes.join(QLatin1Char('/'));
}

QString TextoCapa(const CapaProducto& c, bool series) {
  // With series the serial number is the whole text, and lot and pedimento are left out even when
  // the layer has them.
  if (series) return QStringLiteral("Serie: ") + c.NumeroSerie;
  QString texto;
  if (!c.NumeroSerie.isEmpty()) texto = QStringLiteral("Serie: ") + c.NumeroSerie;
  // The leading space depends on what is already there: serial A1 with lot L2 gives "Serie: A1
  // Lote: L2", and the lot alone gives "Lote: L2".
  if (!c.NumeroLote.isEmpty())
    texto += (texto.isEmpty() ? QStringLiteral("Lote: ") : QStringLiteral(" Lote: ")) + c.NumeroLote;
  if (!c.NumeroPedimento.isEmpty()) texto += QStringLiteral(" Pedimento :") + c.NumeroPedimento;
  return texto;
}

std::optional<bool> ExistenciasVentaBD::ValidarExistencia() {
  bd::Sentencia consulta = conexion_.Preparar(
      "SELECT Valor FROM Configuraciones WHERE Configuracion = :PConfiguracion AND IdEmpresa = :PIdEmpresa");
  consulta.Enlazar("PConfiguracion", QStringLiteral("ValidarExistencia")).Enlazar("PIdEmpresa", idEmpresa_());
  // No row stays apart from a stored "off", so the caller decides what an absent setting means.
  if (!consulta.Siguiente()) return std::nullopt;
  // An unreadable value throws: the caller refuses rather than skip the check.
  return TextoABooleano(consulta.Texto("Valor"));
}

std::optional<int> ExistenciasVentaBD::TipoCategoriaProducto(int idProducto) {
  // The article's category is matched to the category's server id, not to a local one. As the join
  // is an inner one, an article whose category is not stored gives nullopt, the same as an unknown
  // product.
  bd::Sentencia categoria = conexion_.Preparar(
      "SELECT c.IdTipoCategoriaProducto FROM IdsArticulos a JOIN IdsCategoriasProductos c "
      "ON c.IdCategoriaServidor = a.IdCategoria WHERE a.CIDProducto = :PIdProducto AND a.IdEmpresa = "
      ":PIdEmpresa "
      "LIMIT 1");
  categoria.Enlazar("PIdProducto", idProducto).Enlazar("PIdEmpresa", idEmpresa_());
  if (!categoria.Siguiente()) return std::nullopt;
  return categoria.Entero("IdTipoCategoriaProducto");
}

QList<CapaProducto> ExistenciasVentaBD::CapasProducto(int idProducto) {
  // A layer without a stock row in this warehouse is still listed. The stock subquery gives NULL
  // both for a missing row and for a row holding NULL, so TieneFila is what tells them apart.
  bd::Sentencia consulta = conexion_.Preparar(
      "SELECT c.*, (SELECT e.Existencia FROM IdsExistenciaCapas e WHERE e.IdProductoCapa = "
      "c.IdProductoCapaServidor AND e.IdAlmacen = :PIdAlmacen LIMIT 1) AS ExistenciaAlmacen, "
      "EXISTS (SELECT 1 FROM IdsExistenciaCapas e WHERE e.IdProductoCapa = c.IdProductoCapaServidor AND "
      "e.IdAlmacen = :PIdAlmacen) AS TieneFila "
      "FROM IdsProductosCapas c WHERE c.IdProducto = :PIdProducto ORDER BY c.IdProductoCapa");
  consulta.Enlazar("PIdAlmacen", idAlmacen_()).Enlazar("PIdProducto", idProducto);
  QList<CapaProducto> capas;
  while (consulta.Siguiente()) {
    CapaProducto c;
    // The server id is the one kept, because IdsExistenciaCapas refers to layers by it. The local
    // IdProductoCapa serves just to order the list.
    c.IdProductoCapa = consulta.Entero("IdProductoCapaServidor");
    c.IdProducto = consulta.Entero("IdProducto");
    c.NumeroSerie = consulta.Texto("NumeroSerie");
    c.NumeroLote = consulta.Texto("NumeroLote");
    c.FechaHoraFabricacion = consulta.Texto("FechaHoraFabricacion");
    c.FechaHoraCaducidad = consulta.Texto("FechaHotaCaducidad");
    c.NumeroPedimento = consulta.Texto("NumeroPedimento");
    c.FechaHoraPedimento = consulta.Texto("FechaHoraPedimento");
    c.NumeroAduana = consulta.Entero("NumeroAduana");
    c.Aduana = consulta.Texto("Aduana");
    c.ClaveSAT = consulta.Texto("ClaveSAT");
    c.NumeroProducto = consulta.Texto("NumeroProducto");
    // Without a row Existencia keeps the default of the type. A layer's negative stock is passed
    // on as stored, unlike that of a characteristic.
    if (consulta.Entero("TieneFila")) c.Existencia = consulta.Real("ExistenciaAlmacen");
    capas.append(c);
  }
  return capas;
}

namespace {

// The characteristics of the statement's rows with their stock in the
// warehouse bound as :PIdAlmacen (a negative stock reads as 0).
QList<CaracteristicaProducto> LeerCaracteristicas(bd::Sentencia& consulta) {
  // The statement must come bound and not yet stepped, and must select the aliases
  // ExistenciaAlmacen and TieneFila, as kCaracteristicasConExistencia does.
  QList<CaracteristicaProducto> caracteristicas;
  while (consulta.Siguiente()) {
    CaracteristicaProducto c;
    c.IdProductoCaracteristica = consulta.Entero("IdProductoCaracteristicaServidor");
    c.IdProducto = consulta.Entero("IdProducto");
    c.Clave[0] = consulta.Texto("ClaveCaracteristica1");
    c.Clave[1] = consulta.Texto("ClaveCaracteristica2");
    c.Clave[2] = consulta.Texto("ClaveCaracteristica3");
    c.Descripcion[0] = consulta.Texto("DescripcionCaracteristica1");
    c.Descripcion[1] = consulta.Texto("DescripcionCaracteristica2");
    c.Descripcion[2] = consulta.Texto("DescripcionCaracteristica3");
    c.NumeroProductoCaracteristica = consulta.Texto("NumeroProductoCaracteristica");
    c.NumeroProducto = consulta.Texto("NumeroProducto");
    // A stored -2 is listed as 0 and a stored 3 as 3; the row itself is not changed.
    if (consulta.Entero("TieneFila")) c.Existencia = std::max(0.0, consulta.Real("ExistenciaAlmacen"));
    caracteristicas.append(c);
  }
  return caracteristicas;
}

// The head shared by both characteristic queries. It ends in a space so that a WHERE can be
// appended directly, and whoever uses it has to bind :PIdAlmacen, which appears twice but is a
// single parameter.
const char* const kCaracteristicasConExistencia =
    "SELECT c.*, (SELECT e.Existencia FROM IdsExistenciaCaracteristicas e WHERE e.IdProductoCaracteristica "
    "= c.IdProductoCaracteristicaServidor AND e.IdAlmacen = :PIdAlmacen LIMIT 1) AS ExistenciaAlmacen, "
    "EXISTS (SELECT 1 FROM IdsExistenciaCaracteristicas e WHERE e.IdProductoCaracteristica = "
    "c.IdProductoCaracteristicaServidor AND e.IdAlmacen = :PIdAlmacen) AS TieneFila "
    "FROM IdsProductosCaracteristicas c ";

}  // namespace

QList<CaracteristicaProducto> ExistenciasVentaBD::CaracteristicasProducto(int idProducto) {
  bd::Sentencia consulta =
      conexion_.Preparar(std::string(kCaracteristicasConExistencia) +
                         "WHERE c.IdProducto = :PIdProducto ORDER BY c.IdProductoCaracteristica");
  consulta.Enlazar("PIdAlmacen", idAlmacen_()).Enlazar("PIdProducto", idProducto);
  return LeerCaracteristicas(consulta);
}

// When several characteristics share the number, the one with the lowest local id is taken.
std::optional<CaracteristicaProducto> ExistenciasVentaBD::CaracteristicaPorNumero(const QString& numero) {
  bd::Sentencia consulta = conexion_.Preparar(
      std::string(kCaracteristicasConExistencia) +
      "WHERE c.NumeroProductoCaracteristica = :PCodigo ORDER BY c.IdProductoCaracteristica "
      "LIMIT 1");
  consulta.Enlazar("PIdAlmacen", idAlmacen_()).Enlazar("PCodigo", numero);
  const QList<CaracteristicaProducto> encontradas = LeerCaracteristicas(consulta);
  if (encontradas.isEmpty()) return std::nullopt;
  return encontradas.first();
}

// The meaning of id follows origen: a layer's server id or a characteristic's server id. Passing
// one with the other's origen would read an unrelated row.
double ExistenciasVentaBD::Existencia(OrigenExistencia origen, int id) {
  bd::Sentencia consulta = conexion_.Preparar(
      origen == OrigenExistencia::Capa
          ? "SELECT Existencia FROM IdsExistenciaCapas WHERE IdProductoCapa = :PId AND IdAlmacen = "
            ":PIdAlmacen"
          : "SELECT Existencia FROM IdsExistenciaCaracteristicas WHERE IdProductoCaracteristica = :PId AND "
            "IdAlmacen = :PIdAlmacen");
  consulta.Enlazar("PId", id).Enlazar("PIdAlmacen", idAlmacen_());
  // No row counts as no stock, so the caller cannot tell it from a stored 0.
  if (!consulta.Siguiente()) return 0;
  const double existencia = consulta.Real("Existencia");
  // Same rule as in the lists: a stored -2 is 0 for a characteristic and stays -2 for a layer.
  return origen == OrigenExistencia::Caracteristica ? std::max(0.0, existencia) : existencia;
}

void ExistenciasVentaBD::Mover(OrigenExistencia origen, int id, double cantidad) {
  // In SQL NULL plus a number is still NULL, so without IFNULL a row holding NULL could never take
  // a movement. No floor is applied: 1 less 3 is stored as -2, and giving the 3 back restores 1,
  // which a stock cut at 0 would not do.
  bd::Sentencia cambio = conexion_.Preparar(
      origen == OrigenExistencia::Capa
          ? "UPDATE IdsExistenciaCapas SET Existencia = IFNULL(Existencia, 0) + :PCantidad "
            "WHERE IdProductoCapa = :PId AND IdAlmacen = :PIdAlmacen"
          : "UPDATE IdsExistenciaCaracteristicas SET Existencia = IFNULL(Existencia, 0) + :PCantidad "
            "WHERE IdProductoCaracteristica = :PId AND IdAlmacen = :PIdAlmacen");
  cambio.Enlazar("PCantidad", cantidad).Enlazar("PId", id).Enlazar("PIdAlmacen", idAlmacen_());
  cambio.Ejecutar();
}

void ExistenciasVentaBD::Descontar(OrigenExistencia origen, int id, double cantidad) {
  // The sign is turned here, so cantidad is expected positive: with 5 in stock, taking 2 binds -2
  // and leaves 3.
  Mover(origen, id, -cantidad);
}

void ExistenciasVentaBD::Aumentar(OrigenExistencia origen, int id, double cantidad) {
  Mover(origen, id, cantidad);
}

PaqueteVenta ExistenciasVentaBD::Paquete(const QString& codigo, int idCliente) {
  PaqueteVenta paquete;
  // A package without a name is no match for an empty text.
  if (codigo.trimmed().isEmpty()) return paquete;
  // By its code in any letter case, else by its name.
  bd::Sentencia consulta = conexion_.Preparar(
      "SELECT IdPaqueteServidor FROM IdsPaquetes WHERE IdEmpresa = :PIdEmpresa AND (Codigo = :PTexto COLLATE "
      "NOCASE OR Descripcion = :PTexto COLLATE NOCASE) AND (IdCliente = :PIdCliente OR AplicaTodosClientes = "
      ":PAplicaTodosClientes) ORDER BY (Codigo = :PTexto COLLATE NOCASE) DESC, IdPaquete LIMIT 1");
  // The code comparison is worth 1 or 0 and sorts descending, so for "p1" a package coded "P1"
  // comes before one merely named "P1"; among equals the lowest IdPaquete wins. The customer's own
  // packages get no preference over those for all customers, whose flag is stored as the text
  // "-1".
  consulta.Enlazar("PIdEmpresa", idEmpresa_())
      .Enlazar("PTexto", codigo)
      .Enlazar("PIdCliente", idCliente)
      .Enlazar("PAplicaTodosClientes", QStringLiteral("-1"));
  if (consulta.Siguiente()) paquete.IdPaqueteServidor = consulta.Entero("IdPaqueteServidor");
  // An id of 0 or less means no package was found, and its lines are not looked up.
  if (paquete.IdPaqueteServidor <= 0) return paquete;
  bd::Sentencia detalle = conexion_.Preparar(
      "SELECT IdProducto, NumeroProducto, Cantidad FROM IdsDetallePaquete "
      "WHERE IdPaqueteServidor = :PIdPaqueteServidor ORDER BY IdDetallePaquete");
  detalle.Enlazar("PIdPaqueteServidor", paquete.IdPaqueteServidor);
  while (detalle.Siguiente()) {
    DetallePaquete d;
    d.IdProducto = detalle.Entero("IdProducto");
    d.NumeroProducto = detalle.Texto("NumeroProducto");
    // The quantity is read as a real and cut toward zero, so 2.7 becomes 2.
    d.Cantidad = static_cast<int>(detalle.Real("Cantidad"));
    paquete.Detalle.append(d);
  }
  return paquete;
}

}  // namespace zarvo

/*
 * Answers from the local SQLite store which promotions may concern a product and whether one of
 * them applies to a given customer or product. Candidatas gives ranked ids, PromocionPorId loads
 * the full row of one id, and AplicaACliente and AplicaAProducto settle whether it applies, taking
 * the apply-to-all text from the caller instead of reading it again. The company id is asked for
 * anew when a query is bound, so a change of the active company reaches the next read. A standard
 * exception in a public method ends in SinPromociones, so an empty or false answer means the store
 * was read.
 */
#include "sale/CatalogoPromocionesBD.h"

#include <QSet>

#include "core/LecturaFallida.h"
#include "core/store/BaseDatos.h"

namespace zarvo {

namespace {

// Serves both as a value bound in Candidatas and as the text compared in C++. It is text and the
// match is exact, so any other spelling counts as not for all.
const QString kTodos = QStringLiteral("-1");

// Whether a row of IdsPromocionesAplica of the promotion names the target;
// rows taken off (Baja other than 0) do not count. The statement is one of
// the target's below.
bool HayFilaAplica(bd::Conexion& conexion, QByteArrayView sql, int idPromocion, int valor) {
  // The values are bound by name, so a statement passed here must use exactly PIdPromocion, PValor
  // and PBaja. One row is proof enough, so whether a first row exists is the whole answer.
  bd::Sentencia consulta = conexion.Preparar(sql);
  consulta.Enlazar("PIdPromocion", idPromocion);
  consulta.Enlazar("PValor", valor);
  consulta.Enlazar("PBaja", 0);
  return consulta.Siguiente();
}

// The four statements differ only in the column compared with PValor. SQL can bind values but not
// column names, hence one text for each target.
constexpr const char* kAplicaCliente =
    "SELECT 1 FROM IdsPromocionesAplica WHERE IdPromocion = :PIdPromocion AND IdCliente = :PValor "
    "AND Baja = :PBaja LIMIT 1";
constexpr const char* kAplicaCategoriaCliente =
    "SELECT 1 FROM IdsPromocionesAplica WHERE IdPromocion = :PIdPromocion AND IdCategoriaCliente = :PValor "
    "AND Baja = :PBaja LIMIT 1";
constexpr const char* kAplicaProducto =
    "SELECT 1 FROM IdsPromocionesAplica WHERE IdPromocion = :PIdPromocion AND IdProducto = :PValor "
    "AND Baja = :PBaja LIMIT 1";
constexpr const char* kAplicaCategoria =
    "SELECT 1 FROM IdsPromocionesAplica WHERE IdPromocion = :PIdPromocion AND IdCategoria = :PValor "
    "AND Baja = :PBaja LIMIT 1";

// A line priced as if the product had no promotion would be priced wrongly:
// the failure is logged and thrown in the cashier's words.
[[noreturn]] void SinPromociones(const char* rutina, const std::exception& e) {
  // LecturaNoHecha has to leave by throwing, since this function is declared as never returning.
  // The catch blocks that end here rely on that and give no return value of their own.
  LecturaNoHecha(QStringLiteral("Error al obtener las promociones CatalogoPromocionesBD.") +
                     QLatin1String(rutina) + QStringLiteral(": "),
                 QStringLiteral("No se pudieron leer las promociones del producto"), e);
}

}  // namespace

// Being listed is not yet proof that a promotion applies. The first half of the query joins its
// two tests with OR, so a promotion for all customers but only some products is offered for other
// products as well; AplicaAProducto and AplicaACliente make the final decision.
QList<PromocionCandidata> CatalogoPromocionesBD::Candidatas(int idProducto, int idCategoria) try {
  // The ORDER BY ranks the joined result of both halves, and descending text puts "S" before "A".
  // With 4 (A, type 1), 7 (S, type 2) and 9 (S, type 1), the order is 9, 7, 4.
  bd::Sentencia consulta = conexion_.Preparar(
      "SELECT IdPromocionServidor AS IdPromocion, TipoDescuento, IdTipoPromocion, Cantidad1 "
      "FROM IdsPromociones WHERE (AplicaTodosClientes = :PTodos OR AplicaTodosProductos = :PTodos) "
      "AND IdEstatusPromocion = :PActiva AND IdEmpresa = :PIdEmpresa "
      "UNION SELECT IdPromocion, TipoDescuento, IdTipoPromocion, Cantidad1 FROM IdsPromocionesAplica "
      "WHERE (IdProducto = :PIdProducto OR IdCategoria = :PIdCategoria) AND Baja = :PBaja "
      "AND EstatusPromocion = :PEstatus "
      "ORDER BY TipoDescuento DESC, IdTipoPromocion ASC, Cantidad1 ASC");
  // The name appears twice in the statement, and this one binding fills both places.
  consulta.Enlazar("PTodos", kTodos);
  consulta.Enlazar("PActiva", 1);
  consulta.Enlazar("PIdEmpresa", idEmpresa_());
  consulta.Enlazar("PIdProducto", idProducto);
  consulta.Enlazar("PIdCategoria", idCategoria);
  consulta.Enlazar("PBaja", 0);
  // IdsPromociones holds the status as a number and IdsPromocionesAplica as a text, so each half
  // of the query needs its own binding.
  consulta.Enlazar("PEstatus", QStringLiteral("ACTIVA"));
  QList<PromocionCandidata> candidatas;
  QSet<int> vistas;
  while (consulta.Siguiente()) {
    PromocionCandidata c;
    c.IdPromocion = consulta.Entero("IdPromocion");
    // Both branches may name the same promotion with different texts.
    if (vistas.contains(c.IdPromocion)) continue;
    // UNION only drops rows equal in every column, so ids are also tracked here. As the rows
    // arrive ranked, the first one seen is the best: if id 5 comes as "S" and later as "A", the
    // "S" row stays.
    vistas.insert(c.IdPromocion);
    c.TipoDescuento = consulta.Texto("TipoDescuento");
    c.IdTipoPromocion = consulta.Entero("IdTipoPromocion");
    c.Cantidad1 = consulta.Real("Cantidad1");
    candidatas.append(c);
  }
  return candidatas;
} catch (const std::exception& e) {
  // The try block spans the whole body, so a failure halfway through the rows discards the partial
  // list instead of returning it.
  SinPromociones("Candidatas", e);
}

// An empty result means that no row has this id, while a failed read throws. The query does not
// filter by status, so an inactive promotion is returned too, with its status in
// IdEstatusPromocion.
std::optional<Promocion> CatalogoPromocionesBD::PromocionPorId(int idPromocion) try {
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
  // The columns count from 1 and the array from 0, so Horario2 lands in Horarios[1]. The texts are
  // passed on as stored, without being parsed or checked here.
  p.Horarios[0] = {consulta.Texto("Horario1"), consulta.Texto("Horario1HoraInicio"),
                   consulta.Texto("Horario1HoraFin")};
  p.Horarios[1] = {consulta.Texto("Horario2"), consulta.Texto("Horario2HoraInicio"),
                   consulta.Texto("Horario2HoraFin")};
  p.Horarios[2] = {consulta.Texto("Horario3"), consulta.Texto("Horario3HoraInicio"),
                   consulta.Texto("Horario3HoraFin")};
  return p;
} catch (const std::exception& e) {
  SinPromociones("PromocionPorId", e);
}

// Tries the customer's own row, then the row of the customer's category, then the apply-to-all
// text; the first hit decides. For customer 12 in category 3, a live row naming category 3 is
// enough, even if the text is not "-1".
bool CatalogoPromocionesBD::AplicaACliente(int idPromocion, int idCliente,
                                           const QString& aplicaTodosClientes) try {
  // Stays 0 when the customer is not found in the active company, which later skips the category
  // test without failing.
  int categoria = 0;
  {
    // The inner block ends this statement's life before HayFilaAplica prepares others on the same
    // connection.
    bd::Sentencia consulta = conexion_.Preparar(
        "SELECT IdCatCliente FROM IdsClientes WHERE CIDCliente = :PIdCliente AND IdEmpresa = :PIdEmpresa");
    consulta.Enlazar("PIdCliente", idCliente);
    consulta.Enlazar("PIdEmpresa", idEmpresa_());
    if (consulta.Siguiente()) categoria = consulta.Entero("IdCatCliente");
  }
  if (HayFilaAplica(conexion_, kAplicaCliente, idPromocion, idCliente)) return true;
  // Without the test for above 0, a customer with no category would match rows that hold 0 in
  // IdCategoriaCliente.
  if (categoria > 0 && HayFilaAplica(conexion_, kAplicaCategoriaCliente, idPromocion, categoria)) return true;
  return aplicaTodosClientes == kTodos;
} catch (const std::exception& e) {
  SinPromociones("AplicaACliente", e);
}

// Follows the same three steps as AplicaACliente, for a product. The category is looked up in
// IdsArticulos here, whereas Candidatas receives it from its caller.
bool CatalogoPromocionesBD::AplicaAProducto(int idPromocion, int idProducto,
                                            const QString& aplicaTodosProductos) try {
  int categoria = 0;
  {
    bd::Sentencia consulta = conexion_.Preparar(
        "SELECT IdCategoria FROM IdsArticulos WHERE CIDProducto = :PIdProducto AND IdEmpresa = :PIdEmpresa");
    consulta.Enlazar("PIdProducto", idProducto);
    consulta.Enlazar("PIdEmpresa", idEmpresa_());
    if (consulta.Siguiente()) categoria = consulta.Entero("IdCategoria");
  }
  if (HayFilaAplica(conexion_, kAplicaProducto, idPromocion, idProducto)) return true;
  // As with customers, category 0 means none and must not be searched for, or rows that name no
  // category could match.
  if (categoria > 0 && HayFilaAplica(conexion_, kAplicaCategoria, idPromocion, categoria)) return true;
  return aplicaTodosProductos == kTodos;
} catch (const std::exception& e) {
  SinPromociones("AplicaAProducto", e);
}

}  // namespace zarvo

#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace zarvo {

// One daily window of a promotion, as stored.
struct HorarioPromocion {
  QString Activo;  // text read as a Boolean
  QString HoraInicio;
  QString HoraFin;
};

// A row of IdsPromociones.
struct Promocion {
  int IdPromocion = 0;  // IdPromocionServidor
  QString Nombre;
  QString Descripcion;
  int IdTipoPromocion = 0;
  QString TipoPromocion;
  double MontoPrecio = 0;
  double MontoPorcentaje = 0;
  double Cantidad1 = 0;
  double Cantidad2 = 0;
  int IdEstatusPromocion = 0;
  QString AplicaTodosProductos;  // "-1": every product
  QString AplicaTodosClientes;   // "-1": every customer
  QString TipoDescuento;         // "A" accumulates, "S" substitutes
  QString PeriodoPromocion;      // "ABIERTO", "FECHA ESPECIAL", "RANGO FECHAS"
  QString FechaInicial;
  QString FechaFinal;
  HorarioPromocion Horarios[3];
};

// A promotion the candidate query offers for a product, with the values it
// is ordered by.
struct PromocionCandidata {
  int IdPromocion = 0;
  QString TipoDescuento;
  int IdTipoPromocion = 0;
  double Cantidad1 = 0;
};

// What promotions read of the local catalogue of the active company. The
// store implements it; tests hand their own. What cannot be read throws a
// LecturaFallida rather than answer "no promotion": the line is refused.
class CatalogoPromociones {
 public:
  virtual ~CatalogoPromociones() = default;

  // The promotions offered for a product or its category, substitutive
  // first, lower types first, smaller thresholds first; each id once.
  virtual QList<PromocionCandidata> Candidatas(int idProducto, int idCategoria) = 0;
  virtual std::optional<Promocion> PromocionPorId(int idPromocion) = 0;
  // Whether the promotion applies to the customer, or to the product: a
  // row naming it or its category (rows with Baja other than 0 ignored),
  // or the "apply to all" text "-1".
  virtual bool AplicaACliente(int idPromocion, int idCliente, const QString& aplicaTodosClientes) = 0;
  virtual bool AplicaAProducto(int idPromocion, int idProducto, const QString& aplicaTodosProductos) = 0;
};

}  // namespace zarvo

/*
 * Works out what the promotions do to one line of a sale: a percentage off, possibly an imposed
 * price, and the ids of the promotions applied. EvaluarPromocion walks the candidates in the order
 * given, drops those that do not apply and passes the rest to the function of their type. These
 * functions share one Acumulado, so each builds on what earlier ones left, and a return of true
 * ends the walk. Units waiting to complete a group and the ids applied to the sale live in
 * EstadoPromociones, which the caller must carry from line to line.
 */
#include "sale/Promociones.h"

#include <QTime>
#include <cfenv>
#include <cmath>
#include <stdexcept>

#include "core/LecturaFallida.h"
#include "core/Logs.h"
#include "core/formats/Mascaras.h"
#include "core/formats/Textos.h"
#include "sale/DetalleVenta.h"
#include "sale/LNProductos.h"

namespace zarvo {

namespace {

const QString kSustitutiva = QStringLiteral("S");
const QString kAcumulativa = QStringLiteral("A");

// A zero divisor or a failed read ends the evaluation where it is.
struct FinEvaluacion {};

// Refuses a zero, infinite or NaN divisor and a result that overflows, so no such value can enter
// a percentage.
double Dividir(double a, double b) {
  if (b == 0 || !std::isfinite(b)) throw FinEvaluacion{};
  const double r = a / b;
  if (!std::isfinite(r)) throw FinEvaluacion{};
  return r;
}

// Only the first ten characters count, so a time after the date is ignored. Text in neither form
// gives an invalid QDate rather than an exception, and the caller has to allow for it.
QDate LeerFecha(const QString& texto) {
  const QString t = texto.trimmed();
  QDate fecha = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
  if (!fecha.isValid()) fecha = QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
  return fecha;
}

// Unlike LeerFecha this throws on unreadable text; EvaluarPromocion logs it and ends the line's
// evaluation there.
QTime LeerHora(const QString& texto) {
  const QString t = texto.trimmed();
  QTime hora = QTime::fromString(t, QStringLiteral("H:mm:ss"));
  if (!hora.isValid()) hora = QTime::fromString(t, QStringLiteral("H:mm"));
  if (!hora.isValid())
    throw std::runtime_error("Hora no válida en el horario de la promoción: " + t.toStdString());
  return hora;
}

// The nearest hundredth, halves to even.
double CentesimaPar(double valor) {
  // nearbyint follows the thread's rounding mode, so the mode is set here and put back afterwards.
  // For example, 0.125 becomes 12.5, then 12, and gives 0.12, while 0.375 gives 0.38.
  const int modo = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(valor * 100) / 100;
  std::fesetround(modo);
  return r;
}

// A rate works on the base, a quota on the fiscal quantity whatever the base, and any other factor
// gives 0. A withheld tax comes back negative, so callers can just add the result.
double MontoImpuesto(const ImpuestoLinea& impuesto, double base, double cantidadFiscal) {
  double monto = 0;
  if (impuesto.TipoFactor == QLatin1String("Tasa"))
    monto = base * impuesto.TasaOCuota;
  else if (impuesto.TipoFactor == QLatin1String("Cuota"))
    monto = impuesto.TasaOCuota * cantidadFiscal;
  return impuesto.Tipo == QLatin1String("Retenido") ? -monto : monto;
}

void AgregarId(QString& texto, int id) {
  texto = texto.isEmpty() ? QString::number(id) : texto + QStringLiteral(", ") + QString::number(id);
}

void Registrar(EstadoPromociones& estado, int id) {
  if (!estado.IdsPromocionesAplicadas.contains(id)) estado.IdsPromocionesAplicadas.append(id);
}

}  // namespace

// Compares whole numbers, so 1 is not found in "12, 21". The ok check matters for id 0, because
// toInt also gives 0 for text that is no number.
bool ContienePromocion(const QString& aplicadas, int idPromocion) {
  for (const QString& parte : aplicadas.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    if (parte.trimmed().toInt(&ok) == idPromocion && ok) return true;
  }
  return false;
}

// The period is tested first, then the hours. Both ends of a date range and of a time window are
// included, and an unknown period is never in force.
bool PromocionVigente(const Promocion& promocion, const QDateTime& ahora) {
  const QDate hoy = ahora.date();
  const QString& periodo = promocion.PeriodoPromocion;
  if (periodo == QLatin1String("FECHA ESPECIAL")) {
    if (LeerFecha(promocion.FechaInicial) != hoy) return false;
  } else if (periodo == QLatin1String("RANGO FECHAS")) {
    const QDate inicial = LeerFecha(promocion.FechaInicial);
    const QDate final_ = LeerFecha(promocion.FechaFinal);
    if (!inicial.isValid() || !final_.isValid() || hoy < inicial || final_ < hoy) return false;
  } else if (periodo != QLatin1String("ABIERTO")) {
    return false;
  }
  const QTime t = ahora.time();
  // Fractions of a second are dropped so that a window ending at 14:00:00 still covers the whole
  // of that second.
  const QTime alSegundo(t.hour(), t.minute(), t.second());
  bool algunHorario = false;
  for (const HorarioPromocion& horario : promocion.Horarios) {
    if (!TextoABooleano(horario.Activo)) continue;
    algunHorario = true;
    if (LeerHora(horario.HoraInicio) <= alSegundo && alSegundo <= LeerHora(horario.HoraFin)) return true;
  }
  // Without an active window the promotion runs all day; with at least one, getting here means the
  // time lies outside them all.
  return !algunHorario;
}

// Turns a package price into the percentage that brings Cantidad1 units down to it. With 3 units
// at 100 plus a 16% tax, total is 348, and a package price of 300 gives 48 / 348, or 13.79%. A
// base discount of 10% first lowers the 300 to 270, giving 78 / 348, or 22.41%. No value means the
// percentage could not be computed, which PrecioPaquete treats as the end of the evaluation.
std::optional<double> CalcularPorcentajePromocionPrecio(const QList<ImpuestoLinea>& afectaSubTotal,
                                                        const QList<ImpuestoLinea>& noAfectaSubTotal,
                                                        double cantidad1, double monto, double porcentajeBase,
                                                        double precio, double cantidadFiscal,
                                                        double tipoCambio) {
  const double fiscal = cantidadFiscal != 0 ? cantidadFiscal : 1;
  // One unit with every tax; the ones that affect the subtotal first.
  double base = precio;
  // The base grows inside the loop, so these taxes compound and their order can matter: 100 with
  // rates 0.08 and 0.16 becomes 108 and then 125.28. The second group below works on the finished
  // base and does not compound.
  for (const ImpuestoLinea& impuesto : afectaSubTotal) base += MontoImpuesto(impuesto, base, fiscal);
  double conImpuestos = base;
  for (const ImpuestoLinea& impuesto : noAfectaSubTotal)
    conImpuestos += MontoImpuesto(impuesto, base, fiscal);
  double cuotas = 0;
  for (const QList<ImpuestoLinea>* grupo : {&afectaSubTotal, &noAfectaSubTotal})
    for (const ImpuestoLinea& impuesto : *grupo)
      if (impuesto.TipoFactor == QLatin1String("Cuota") && impuesto.Tipo == QLatin1String("Trasladado"))
        cuotas += impuesto.TasaOCuota * fiscal;

  const double descuento = std::min(porcentajeBase, 100.0);
  // Transferred quotas are left out of the amount the percentage works on, yet added back to the
  // difference it must cover. With 2 units at 120, of which 20 is quota, and a package price of
  // 200, total is 200 and the difference 40: 20% off 200 takes 240 down to 200.
  const double total = cantidad1 * (conImpuestos - cuotas);
  if (total <= 0) return 0.0;
  if (tipoCambio == 0 || !std::isfinite(tipoCambio)) return std::nullopt;
  // The exchange rate divides both sides and cancels out, but it must still be finite and not
  // zero.
  const double porcentaje = ((total - (monto - monto * descuento / 100) + cantidad1 * cuotas) / tipoCambio) *
                            100 / (total / tipoCambio);
  if (!std::isfinite(porcentaje)) return std::nullopt;
  return porcentaje;
}

namespace {

// The promotion types, as the back office stores them (IdTipoPromocion).
enum class TipoPromocion {
  Descuento = 1,      // an amount or a percentage off
  LlevaPaga = 2,      // buy Cantidad1, pay Cantidad2, counted over the sale
  SinEfecto = 3,      // evaluated by nothing
  MontoPorGrupo = 4,  // an amount or a percentage per group of Cantidad2 units
  PrecioVolumen = 5,  // from Cantidad1 units, the price of list Cantidad2 and/or a percentage
  PrecioPaquete = 6,  // Cantidad1 units for MontoPrecio with taxes
};

// What one line's evaluation carries from promotion to promotion.
struct Acumulado {
  // estado refers to the state inside evaluacion, so whatever a promotion writes there is already
  // part of the result. The references mean this object must not outlive the call that creates it.
  Acumulado(const ContextoPromociones& c, const LineaPromocion& l, EvaluacionPromocion& e)
      : contexto(c),
        linea(l),
        evaluacion(e),
        estado(e.Estado),
        clave(QString::number(l.Producto.IdProducto)) {}

  const ContextoPromociones& contexto;
  const LineaPromocion& linea;
  EvaluacionPromocion& evaluacion;
  EstadoPromociones& estado;
  const QString clave;  // the product's key in CantidadesPromocion

  double porcentaje = 0;
  QString aplicadas;              // ids joined by ", "
  bool cantidadEvaluada = false;  // a group promotion was evaluated
  bool llevaPagaUsada = false;    // its units already counted for this line
  bool montoPorGrupoUsada = false;
  bool grupoCompleto = false;      // the last group promotion completed a group
  bool aplicada = false;           // a discount, volume or package promotion applied
  bool descuentoPorMonto = false;  // the last plain discount was an amount
  int idPaqueteExacto = 0;         // a package promotion matched the line's quantity exactly

  void Aplicar(int id) {
    Registrar(estado, id);
    if (!ContienePromocion(aplicadas, id)) AgregarId(aplicadas, id);
  }
};

// The percentage an amount or a percentage promotion takes off the line.
double PorcentajeMontoOPorcentaje(const Promocion& promo, const LineaPromocion& linea) {
  // An amount is measured against the whole line: 10 on 4 units at 50 is 1000 / 200, or 5%. A
  // percentage is taken as that of one unit and spread over the line: 20 on 4 units is also 5%. A
  // line with no quantity, or an amount on a zero price, ends the evaluation.
  return promo.MontoPrecio != 0 ? Dividir(promo.MontoPrecio * 100, linea.Precio * linea.Cantidad)
                                : Dividir(promo.MontoPorcentaje, linea.Cantidad);
}

// Each returns whether the evaluation stops after this promotion.

bool Descuento(Acumulado& a, const Promocion& promo) {
  // Multiplying by the quantity undoes the spreading, so the promotion counts for each unit: 20%
  // stays 20%, and an amount of 10 on 4 units at 50 becomes 20%, which is 40 off 200.
  const double porLinea = PorcentajeMontoOPorcentaje(promo, a.linea) * a.linea.Cantidad;
  // Every kind but the cumulative one stops the walk here, whereas the group, volume and package
  // promotions stop it only when substitutive.
  const bool detener = promo.TipoDescuento != kAcumulativa;
  if (detener) {
    a.porcentaje = porLinea;
    a.aplicadas.clear();
  } else {
    a.porcentaje += porLinea;
  }
  a.aplicada = true;
  a.descuentoPorMonto = promo.MontoPrecio > 0;
  Registrar(a.estado, promo.IdPromocion);
  AgregarId(a.aplicadas, promo.IdPromocion);
  if (!a.cantidadEvaluada && a.porcentaje > 100) a.porcentaje = 100;
  return detener;
}

// Units of the product counted over the sale in groups of `porGrupo`; each
// completed group earns `porcentajeGrupo()`, and the units left wait for
// the next line.
bool PorGrupos(Acumulado& a, const Promocion& promo, double porGrupo, bool& usada,
               const std::function<double()>& porcentajeGrupo) {
  const bool sustitutiva = promo.TipoDescuento == kSustitutiva;
  // Once a group promotion was evaluated for this line, only a substitutive one may still run.
  if (a.cantidadEvaluada && !sustitutiva) return false;
  if (sustitutiva) a.aplicadas.clear();
  const double cantidad = a.linea.Cantidad;
  // The units left from earlier lines are added only the first time this kind of promotion looks
  // at the line; a second one of the same kind counts the line's own units alone.
  double unidades = cantidad;
  if (!a.estado.CantidadesPromocion.contains(a.clave))
    a.estado.CantidadesPromocion.insert(a.clave, 0);
  else if (!usada)
    unidades = a.estado.CantidadesPromocion.value(a.clave) + cantidad;
  a.cantidadEvaluada = true;
  usada = true;
  // For groups of 3, a first line of 2 units completes none and leaves 2 waiting. A second line of
  // 2 makes 4 units, so one group is completed and 1 unit waits for the next line.
  const double grupos = std::trunc(Dividir(unidades, porGrupo));
  if (grupos < 1) {
    a.estado.CantidadesPromocion[a.clave] += cantidad;
    a.grupoCompleto = false;
    // A substitutive promotion stops the walk even when no group was completed.
    return sustitutiva;
  }
  const double porGrupoCompleto = porcentajeGrupo();
  a.porcentaje = promo.TipoDescuento == kAcumulativa ? a.porcentaje + grupos * porGrupoCompleto
                                                     : grupos * porGrupoCompleto;
  a.estado.CantidadesPromocion[a.clave] = unidades - porGrupo * grupos;
  a.grupoCompleto = true;
  a.Aplicar(promo.IdPromocion);
  return sustitutiva;
}

bool LlevaPaga(Acumulado& a, const Promocion& promo) {
  // The free units as a share of the line, per group, rounded before it is multiplied by the
  // groups. Buying 3 and paying 2 on a line of 6 gives 16.67 per group and 33.34 for its two
  // groups.
  return PorGrupos(a, promo, promo.Cantidad1, a.llevaPagaUsada, [&] {
    return CentesimaPar(Dividir((promo.Cantidad1 - promo.Cantidad2) * 100, a.linea.Cantidad));
  });
}

bool MontoPorGrupo(Acumulado& a, const Promocion& promo) {
  // The group size is Cantidad2 here, not Cantidad1 as in LlevaPaga.
  return PorGrupos(a, promo, promo.Cantidad2, a.montoPorGrupoUsada,
                   [&] { return PorcentajeMontoOPorcentaje(promo, a.linea); });
}

bool PrecioVolumen(Acumulado& a, const Promocion& promo) {
  const LineaPromocion& linea = a.linea;
  // When recalculating, CantidadEnVenta is taken to hold this line's units already, and adding
  // them again would reach the threshold too early. For a new line, 8 units in the sale plus 4
  // reach a threshold of 12.
  const double enVenta = linea.CantidadEnVenta + (linea.Recalculo ? 0 : linea.Cantidad);
  const bool alcanza = enVenta >= promo.Cantidad1;
  // The list price it imposes, in the sale currency. A list without
  // today's rate leaves the promotion out before it can stop others.
  std::optional<double> precioLista;
  if (alcanza && promo.Cantidad2 != 0) {
    int lista = FormatearNumero(promo.Cantidad2, QStringLiteral("0")).toInt();
    // A number outside lists 1 to 10 falls back to list 1, since the price lookup would give 0 for
    // it.
    if (lista < 1 || lista > 10) lista = 1;
    const std::optional<double> tipo =
        a.contexto.TipoCambioLista ? a.contexto.TipoCambioLista(lista) : std::optional<double>(1.0);
    if (!tipo || *tipo <= 0) return false;
    // The list price goes through its own rate into the sale's currency: 10 at a rate of 20, in a
    // sale at rate 1, is 200.
    precioLista = Dividir(ObtenerPrecioProductoPorListaDePrecio(linea.Producto, lista) * *tipo,
                          a.contexto.TipoCambioVenta);
  }
  const bool sustitutiva = promo.TipoDescuento == kSustitutiva;
  if (sustitutiva) a.aplicadas.clear();
  if (alcanza) {
    if (precioLista) a.evaluacion.PrecioPromocion = *precioLista;
    // This percentage replaces what was accumulated instead of adding to it; when it is 0 the
    // accumulated one stays.
    if (promo.MontoPorcentaje != 0) a.porcentaje = std::min(promo.MontoPorcentaje, 100.0);
    a.aplicada = true;
    a.Aplicar(promo.IdPromocion);
  } else if (a.estado.IdsPromocionesAplicadas.contains(promo.IdPromocion)) {
    // Below the threshold again: the line keeps its own list price.
    a.evaluacion.PrecioPromocion = 0;
    a.estado.IdsPromocionesAplicadas.removeAll(promo.IdPromocion);
  }
  return sustitutiva;
}

bool PrecioPaquete(Acumulado& a, const Promocion& promo, const PromocionCandidata& candidata) {
  const bool sustitutiva = promo.TipoDescuento == kSustitutiva;
  // Runs only while no group promotion was evaluated and the last plain discount was not an
  // amount, unless it is substitutive, which discards what came before.
  if (!((!a.cantidadEvaluada && !a.descuentoPorMonto) || sustitutiva)) return false;
  if (sustitutiva) {
    a.aplicada = false;
    a.porcentaje = 0;
    a.aplicadas.clear();
  }
  const LineaPromocion& linea = a.linea;
  if (candidata.Cantidad1 > linea.Cantidad) return sustitutiva;
  // Earlier discounts and the product's own lower the package price itself. They enter through
  // this base, which is why the result further down replaces a.porcentaje instead of being added
  // to it.
  double porcentajeBase = sustitutiva ? 0 : a.porcentaje + linea.Producto.DescuentoProducto;
  // A line of exactly the package quantity gets the plain package price, with no earlier discount
  // on top. Its id is only noted here and joins the applied ones after the walk.
  if (candidata.Cantidad1 == linea.Cantidad) {
    porcentajeBase = 0;
    a.idPaqueteExacto = promo.IdPromocion;
  }
  CatalogoVenta* catalogo = a.contexto.catalogo;
  if (!catalogo) throw FinEvaluacion{};
  const int idProducto = linea.Producto.IdProducto;
  const std::optional<double> porcentaje = CalcularPorcentajePromocionPrecio(
      catalogo->ImpuestosProducto(idProducto, kAfectaSubTotal),
      catalogo->ImpuestosProducto(idProducto, kNoAfectaSubTotal), promo.Cantidad1, promo.MontoPrecio,
      porcentajeBase, linea.Precio * linea.FactorConversion, linea.Producto.CantidadFiscal,
      a.contexto.TipoCambioVenta);
  if (!porcentaje) throw FinEvaluacion{};
  a.porcentaje = *porcentaje;
  a.aplicada = true;
  return sustitutiva;
}

bool AplicarPromocion(Acumulado& a, const Promocion& promo, const PromocionCandidata& candidata) {
  // The stored number is cast as it is, so the enum values must not change. One that matches no
  // case has no effect and lets the walk go on.
  switch (static_cast<TipoPromocion>(promo.IdTipoPromocion)) {
    case TipoPromocion::Descuento:
      return Descuento(a, promo);
    case TipoPromocion::LlevaPaga:
      return LlevaPaga(a, promo);
    case TipoPromocion::MontoPorGrupo:
      return MontoPorGrupo(a, promo);
    case TipoPromocion::PrecioVolumen:
      return PrecioVolumen(a, promo);
    case TipoPromocion::PrecioPaquete:
      return PrecioPaquete(a, promo, candidata);
    case TipoPromocion::SinEfecto:
      break;
  }
  return false;
}

}  // namespace

// Works on a copy of the given state and returns the updated one, so the caller decides whether to
// keep it. Without a promotions source or a valid product the result is 0% with the state
// unchanged.
EvaluacionPromocion EvaluarPromocion(const ContextoPromociones& contexto, const LineaPromocion& linea,
                                     const EstadoPromociones& estadoInicial) {
  EvaluacionPromocion evaluacion;
  evaluacion.Estado = estadoInicial;
  Acumulado a(contexto, linea, evaluacion);
  const int productoId = linea.Producto.IdProducto;

  // Kept outside the try block so that the log can name the promotion being evaluated; 0 means the
  // candidates themselves could not be obtained.
  int evaluando = 0;
  if (contexto.promociones && productoId > 0) {
    try {
      const QList<PromocionCandidata> candidatas =
          contexto.promociones->Candidatas(productoId, linea.Producto.IdCategoria);
      // The clock is read once, so all candidates are judged at the same moment even if the
      // evaluation crosses the edge of a time window.
      const QDateTime ahora = candidatas.isEmpty() ? QDateTime()
                              : contexto.reloj     ? contexto.reloj()
                                                   : QDateTime::currentDateTime();
      for (const PromocionCandidata& candidata : candidatas) {
        evaluando = candidata.IdPromocion;
        const std::optional<Promocion> leida = contexto.promociones->PromocionPorId(candidata.IdPromocion);
        if (!leida) continue;
        const Promocion& promo = *leida;
        if (!PromocionVigente(promo, ahora)) continue;
        if (promo.IdEstatusPromocion != 1) continue;
        if (!contexto.promociones->AplicaACliente(promo.IdPromocion, contexto.IdCliente,
                                                  promo.AplicaTodosClientes))
          continue;
        if (!contexto.promociones->AplicaAProducto(promo.IdPromocion, productoId, promo.AplicaTodosProductos))
          continue;
        // Leaving the loop, here or through FinEvaluacion, keeps what was accumulated so far.
        // FinEvaluacion needs its own handler because it does not derive from std::exception.
        if (AplicarPromocion(a, promo, candidata)) break;
      }
    } catch (const FinEvaluacion&) {
    } catch (const LecturaFallida&) {
      // A promotion, a rate or a tax that could not be read is no
      // promotion left out: the line is not priced at all.
      throw;
    } catch (const std::exception& e) {
      // A promotion the back office sent unreadable (a window time) ends the
      // loop; someone has to learn why it never applies.
      EscribirLogExcepciones(QStringLiteral("Error al evaluar la promoción %1 del producto %2: ")
                                 .arg(evaluando)
                                 .arg(productoId) +
                             QString::fromUtf8(e.what()));
    }
  }

  if (a.idPaqueteExacto > 0 && !ContienePromocion(a.aplicadas, a.idPaqueteExacto)) {
    AgregarId(a.aplicadas, a.idPaqueteExacto);
    Registrar(a.estado, a.idPaqueteExacto);
  }
  // The final cap: group promotions and a discount added after them can exceed 100 on the way
  // here.
  evaluacion.Resultado.PorcDescuento = std::min(a.porcentaje, 100.0);
  evaluacion.Resultado.PromocionesAplicadas = a.aplicadas;
  // A group promotion counts only if the last one evaluated completed a group, since PorGrupos
  // clears grupoCompleto otherwise.
  evaluacion.Aplicada = a.grupoCompleto || a.aplicada;
  return evaluacion;
}

}  // namespace zarvo

#include "sale/Promociones.h"

#include <QTime>
#include <cfenv>
#include <cmath>
#include <stdexcept>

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

double Dividir(double a, double b) {
  if (b == 0 || !std::isfinite(b)) throw FinEvaluacion{};
  const double r = a / b;
  if (!std::isfinite(r)) throw FinEvaluacion{};
  return r;
}

QDate LeerFecha(const QString& texto) {
  const QString t = texto.trimmed();
  QDate fecha = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
  if (!fecha.isValid()) fecha = QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
  return fecha;
}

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
  const int modo = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(valor * 100) / 100;
  std::fesetround(modo);
  return r;
}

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

bool ContienePromocion(const QString& aplicadas, int idPromocion) {
  for (const QString& parte : aplicadas.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    if (parte.trimmed().toInt(&ok) == idPromocion && ok) return true;
  }
  return false;
}

QString MarcarPromocion(QString observaciones, bool aplicada) {
  LineaVenta linea;
  linea.Observaciones = std::move(observaciones);
  linea.MarcaPromocion = true;
  linea.MarcarPromocion(aplicada);
  return linea.Observaciones;
}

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
  const QTime alSegundo(t.hour(), t.minute(), t.second());
  bool algunHorario = false;
  for (const HorarioPromocion& horario : promocion.Horarios) {
    if (!TextoABooleano(horario.Activo)) continue;
    algunHorario = true;
    if (LeerHora(horario.HoraInicio) <= alSegundo && alSegundo <= LeerHora(horario.HoraFin)) return true;
  }
  return !algunHorario;
}

std::optional<double> CalcularPorcentajePromocionPrecio(const QList<ImpuestoLinea>& afectaSubTotal,
                                                        const QList<ImpuestoLinea>& noAfectaSubTotal,
                                                        double cantidad1, double monto, double porcentajeBase,
                                                        double precio, double cantidadFiscal,
                                                        double tipoCambio) {
  const double fiscal = cantidadFiscal != 0 ? cantidadFiscal : 1;
  // One unit with every tax; the ones that affect the subtotal first.
  double base = precio;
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
  const double total = cantidad1 * (conImpuestos - cuotas);
  if (total <= 0) return 0.0;
  if (tipoCambio == 0 || !std::isfinite(tipoCambio)) return std::nullopt;
  const double porcentaje = ((total - (monto - monto * descuento / 100) + cantidad1 * cuotas) / tipoCambio) *
                            100 / (total / tipoCambio);
  if (!std::isfinite(porcentaje)) return std::nullopt;
  return porcentaje;
}

EvaluacionPromocion EvaluarPromocion(const ContextoPromociones& contexto, const LineaPromocion& linea,
                                     const EstadoPromociones& estadoInicial) {
  EvaluacionPromocion evaluacion;
  evaluacion.Estado = estadoInicial;
  EstadoPromociones& estado = evaluacion.Estado;
  double P = 0;
  QString T;
  bool cantidadEvaluada = false, tipo2Usado = false, tipo4Usado = false, grupoCompleto = false,
       aplicada = false, montoTipo1 = false;
  int idExacto = 0;

  const TProducto& producto = linea.Producto;
  const int productoId = producto.IdProducto;
  const double precio = linea.Precio;
  const double cantidad = linea.Cantidad;
  const QString clave = QString::number(productoId);

  int evaluando = 0;
  if (contexto.promociones && productoId > 0) {
    try {
      const QList<PromocionCandidata> candidatas =
          contexto.promociones->Candidatas(productoId, producto.IdCategoria);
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

        const int id = promo.IdPromocion;
        const bool sustitutiva = promo.TipoDescuento == kSustitutiva;
        const bool acumulativa = promo.TipoDescuento == kAcumulativa;
        bool detener = false;

        switch (promo.IdTipoPromocion) {
          case 1: {
            const double r = promo.MontoPrecio != 0 ? Dividir(promo.MontoPrecio * 100, precio * cantidad)
                                                    : Dividir(promo.MontoPorcentaje, cantidad);
            if (acumulativa) {
              P += r * cantidad;
            } else {
              P = r * cantidad;
              T.clear();
              detener = true;
            }
            aplicada = true;
            montoTipo1 = promo.MontoPrecio > 0;
            Registrar(estado, id);
            AgregarId(T, id);
            if (!cantidadEvaluada && P > 100) P = 100;
            break;
          }
          case 2:
          case 4: {
            if (cantidadEvaluada && !sustitutiva) break;
            const bool tipo2 = promo.IdTipoPromocion == 2;
            const double N = tipo2 ? promo.Cantidad1 : promo.Cantidad2;
            if (sustitutiva) {
              T.clear();
              detener = true;
            }
            double s = cantidad;
            if (!estado.CantidadesPromocion.contains(clave))
              estado.CantidadesPromocion.insert(clave, 0);
            else if (!(tipo2 ? tipo2Usado : tipo4Usado))
              s = estado.CantidadesPromocion.value(clave) + cantidad;
            cantidadEvaluada = true;
            (tipo2 ? tipo2Usado : tipo4Usado) = true;
            const double n = std::trunc(Dividir(s, N));
            if (n < 1) {
              estado.CantidadesPromocion[clave] += cantidad;
              grupoCompleto = false;
              break;
            }
            double r = 0;
            if (tipo2)
              r = CentesimaPar(Dividir((promo.Cantidad1 - promo.Cantidad2) * 100, cantidad));
            else
              r = promo.MontoPrecio != 0 ? Dividir(promo.MontoPrecio * 100, precio * cantidad)
                                         : Dividir(promo.MontoPorcentaje, cantidad);
            P = acumulativa ? P + n * r : n * r;
            estado.CantidadesPromocion[clave] = s - N * n;
            grupoCompleto = true;
            Registrar(estado, id);
            if (!ContienePromocion(T, id)) AgregarId(T, id);
            break;
          }
          case 5: {
            const double q = linea.CantidadEnVenta + (linea.Recalculo ? 0 : cantidad);
            // The list price it imposes, in the sale currency. A list without
            // today's rate leaves the promotion out before it can stop others.
            std::optional<double> precioLista;
            if (q >= promo.Cantidad1 && promo.Cantidad2 != 0) {
              int lista = FormatearNumero(promo.Cantidad2, QStringLiteral("0")).toInt();
              if (lista < 1 || lista > 10) lista = 1;
              const std::optional<double> tipo =
                  contexto.TipoCambioLista ? contexto.TipoCambioLista(lista) : std::optional<double>(1.0);
              if (!tipo || *tipo <= 0) break;
              precioLista = Dividir(ObtenerPrecioProductoPorListaDePrecio(producto, lista) * *tipo,
                                    contexto.TipoCambioVenta);
            }
            if (sustitutiva) {
              T.clear();
              detener = true;
            }
            if (q >= promo.Cantidad1) {
              if (precioLista) evaluacion.PrecioPromocion = *precioLista;
              if (promo.MontoPorcentaje != 0) P = std::min(promo.MontoPorcentaje, 100.0);
              aplicada = true;
              Registrar(estado, id);
              if (!ContienePromocion(T, id)) AgregarId(T, id);
            } else if (estado.IdsPromocionesAplicadas.contains(id)) {
              // Below the threshold again: the line keeps its own list price.
              evaluacion.PrecioPromocion = 0;
              estado.IdsPromocionesAplicadas.removeAll(id);
            }
            break;
          }
          case 6: {
            if (!((!cantidadEvaluada && !montoTipo1) || sustitutiva)) break;
            if (sustitutiva) {
              detener = true;
              aplicada = false;
              P = 0;
              T.clear();
            }
            if (candidata.Cantidad1 > cantidad) break;
            double base = sustitutiva ? 0 : P + producto.DescuentoProducto;
            if (candidata.Cantidad1 == cantidad) {
              base = 0;
              idExacto = id;
            }
            if (!contexto.catalogo) throw FinEvaluacion{};
            const std::optional<double> porcentaje = CalcularPorcentajePromocionPrecio(
                contexto.catalogo->ImpuestosProducto(productoId, kAfectaSubTotal),
                contexto.catalogo->ImpuestosProducto(productoId, kNoAfectaSubTotal), promo.Cantidad1,
                promo.MontoPrecio, base, precio * linea.FactorConversion, producto.CantidadFiscal,
                contexto.TipoCambioVenta);
            if (!porcentaje) throw FinEvaluacion{};
            P = *porcentaje;
            aplicada = true;
            break;
          }
          default:
            break;
        }
        if (detener) break;
      }
    } catch (const FinEvaluacion&) {
    } catch (const std::exception& e) {
      // A promotion the back office sent unreadable (a window time) ends the
      // loop; someone has to learn why it never applies.
      EscribirLogExcepciones(QStringLiteral("Error al evaluar la promoción %1 del producto %2: ")
                                 .arg(evaluando)
                                 .arg(productoId) +
                             QString::fromUtf8(e.what()));
    }
  }

  if (idExacto > 0 && !ContienePromocion(T, idExacto)) {
    AgregarId(T, idExacto);
    Registrar(estado, idExacto);
  }
  if (P > 100) P = 100;
  evaluacion.Resultado.PorcDescuento = P;
  evaluacion.Resultado.PromocionesAplicadas = T;
  evaluacion.Aplicada = grupoCompleto || aplicada;
  return evaluacion;
}

}  // namespace zarvo

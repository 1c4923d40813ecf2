#include "register/corte/TicketCorte.h"

#include <QSet>
#include <map>
#include <tuple>

#include "core/formats/Textos.h"
#include "payment/LNMovtos.h"
#include "register/corte/CifrasCorte.h"

namespace zarvo {

namespace {

void AgregarLinea(QStringList& t, const QString& texto, int ancho, int pos) {
  t << RellenaCadena(texto, ancho, pos);
}

void Guiones(QStringList& t) { t << QString(40, QLatin1Char('-')); }

// The rate whole ("17.2534"), without thousands separators.
QString LineaTipoCambio(const FormatosCorte& f, double tasa) {
  return QStringLiteral("Valor Tipo Cambio: ") + f.TipoCambio(tasa).remove(u',');
}

// Calls escribir(line naming the seller, entry) for each seller of porVendedor:
// the company's in the table's order, then those the list lacks (their
// forms go with the cut all the same) as the sale names them.
template <class Mapa, class Escribir>
void PorVendedor(const AVendedor& vendedores, const Mapa& porVendedor, Escribir escribir) {
  QSet<int> nombrados;
  for (const auto& vendedor : vendedores) {
    const auto it = porVendedor.find(vendedor.IdVendedorWeb);
    if (it == porVendedor.end() || nombrados.contains(vendedor.IdVendedorWeb)) continue;
    nombrados.insert(vendedor.IdVendedorWeb);
    escribir(QStringLiteral("Vendedor: ") + vendedor.NombreUsuario, it->second);
  }
  for (const auto& [id, entrada] : porVendedor)
    if (!nombrados.contains(id))
      escribir(
          id == 0 ? QStringLiteral("Vendedor: (sin vendedor)") : QStringLiteral("Vendedor: núm. %1").arg(id),
          entrada);
}

}  // namespace

QStringList ComponerTicketCorte(const CajaCorte& caja, const DatosTicketCorte& datos,
                                const ContenidoTicketCorte& contenido, const QDate& hoy) {
  const FormatosCorte f(caja.Formatos);
  const VentasCorteLeidas& leidas = contenido.Ventas;
  const QList<SkimCorte>& skims = contenido.Skims;
  QStringList t;
  // The sales' cash is what a reprint does not store: read again from the
  // very payments the cut counted.
  const std::vector<PagoContado> pagos = PagosContados(f, leidas, datos.Ventas, datos.IdCorte);
  CifrasCorte c = datos.Cifras;
  c.EfectivoVentas = EfectivoDeVentas(pagos);
  if (datos.Reimpresion) {
    AgregarLinea(t, QStringLiteral("*** REIMPRESIÓN ***"), 23, 2);
    t << QString() << QString();
  }
  AgregarLinea(t, QStringLiteral("== CORTE CAJA =="), 24, 2);
  t << QString();
  const QString fechaHoy = hoy.toString(QStringLiteral("dd/MM/yyyy"));
  if (datos.Reimpresion)
    t << QStringLiteral("Fecha Reimp.: ") + RellenaCadena(fechaHoy, 28, 1);
  else
    t << QStringLiteral("Fecha: ") + RellenaCadena(fechaHoy, 33, 1);
  t << QStringLiteral("Fecha Corte: ") +
           RellenaCadena(datos.FechaCorte.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), 27, 1);
  t << QStringLiteral("Usuario: ") + RellenaCadena(caja.Usuario, 31, 1);
  t << QStringLiteral("Caja: ") + RellenaCadena(datos.Caja, 34, 1);
  t << QStringLiteral("Almacén: ") + RellenaCadena(datos.Almacen, 31, 1);
  const auto cifra = [&](const char* etiqueta, const QString& valor, int ancho) {
    t << QString::fromUtf8(etiqueta) + RellenaCadena(valor, ancho, 1);
  };
  cifra("Total Ventas: ", f.Moneda(c.ImporteVentas), 26);
  cifra("Importe Crédito Pendiente: ", f.Moneda(c.CreditoPendiente), 13);
  cifra("Número de Ventas: ", FormatearNumero(c.NumeroVentas, caja.Formatos.FormatoNumero), 22);
  cifra("Importe Cancelado: ", f.Moneda(c.ImporteCancelado), 21);
  cifra("Ventas Canceladas: ", FormatearNumero(c.VentasCanceladas, caja.Formatos.FormatoNumero), 21);
  cifra("Depósitos: ", f.Moneda(c.Depositos), 29);
  cifra("Retiros: ", f.Moneda(c.Retiros), 31);
  // Only where foreign cash was counted whole: a peso drawer has none.
  if (const double redondeo = f.Redondear(c.RedondeoTipoCambio()); redondeo != 0)
    cifra("Redondeo tipo de cambio: ", f.Moneda(redondeo), 15);
  cifra("Total a Entregar: ", f.Moneda(c.EfectivoFinal), 22);
  cifra("Efectivo Entregado: ", f.Moneda(c.EfectivoEntregado), 20);
  cifra("Faltante: ", f.Moneda(c.Faltante() > 0 ? c.Faltante() : 0), 30);

  // Every list below comes from the same payments, a cancel's hand-back
  // signed negative, so that each adds up to the figures above.
  const auto descripcion = [&](const QString& clave) { return contenido.DescripcionesMoneda.value(clave); };

  // Cash to hand over per currency and rate: what came in that currency;
  // the change, given in base currency, comes off the base-currency line.
  // Summed per currency key first: its description follows from it. A
  // currency taken at more than one rate gets a line per rate with the rate
  // under it, so that the count typed is each line times its rate.
  const auto tasaDe = [](double tipo) { return tipo == 0 ? 1.0 : RedondearTipoCambio(tipo); };
  std::map<QString, std::map<double, double>> porClave;
  for (const PagoContado& p : pagos) {
    const MovimientoCorte& m = *p.Movimiento;
    if (m.TipoPago != kTipoPagoEfectivo) continue;
    porClave[m.ClaveMoneda][tasaDe(m.Tipo)] += p.Importe();
    if (p.CambioLeido != 0) porClave[caja.ClaveMonedaBase][1] -= p.Cambio();
  }
  for (const SkimCorte& k : skims) {
    if (k.IdTipoSkim == 1) porClave[k.ClaveMoneda][tasaDe(k.Tipo)] -= k.Importe;
    if (k.IdTipoSkim == 2) porClave[k.ClaveMoneda][tasaDe(k.Tipo)] += k.Importe;
  }
  std::map<std::tuple<QString, QString>, std::map<double, double>> porMoneda;
  for (const auto& [clave, porTasa] : porClave) porMoneda[{descripcion(clave), clave}] = porTasa;
  if (!porMoneda.empty()) {
    t << QString();
    Guiones(t);
    t << QString();
    AgregarLinea(t, QStringLiteral("== TOTAL A ENTREGAR =="), 24, 2);
    t << QString();
    for (const auto& [clave, porTasa] : porMoneda) {
      const auto& [desc, moneda] = clave;
      const auto linea = [&](double importe) {
        AgregarLinea(t,
                     RellenaCadena(desc, 20, 1) + QLatin1Char(' ') +
                         RellenaCadena(f.MonedaCompacta(importe) + moneda, 18, 3),
                     40, 1);
        if (moneda == caja.ClaveMonedaBase)
          AgregarLinea(t, RellenaCadena(QStringLiteral("(Moneda Base)"), 19, 1), 40, 1);
      };
      if (porTasa.size() == 1) {
        linea(porTasa.begin()->second);
        continue;
      }
      for (const auto& [tasa, importe] : porTasa) {
        linea(importe);
        AgregarLinea(t, LineaTipoCambio(f, tasa), 40, 1);
      }
    }
    t << QString();
  }
  t << QString();
  Guiones(t);
  t << QString();

  // Deposits and withdrawals by concept, currency and rate, each worth its
  // sum at its rate rounded once: the lines add up to "Depósitos" and
  // "Retiros". The rate shows whole; a line too long for it wraps.
  const auto bloqueSkims = [&](const char* titulo, const std::map<ClaveSkims, double>& mapa) {
    if (mapa.empty()) return;
    t << QString();
    AgregarLinea(t, QString::fromUtf8(titulo), 24, 2);
    t << QString();
    for (const auto& [clave, importe] : mapa) {
      const auto& [concepto, moneda, tasa] = clave;
      AgregarLinea(
          t,
          RellenaCadena(concepto, 19, 1) + QLatin1Char(' ') +
              RellenaCadena(f.MonedaCompacta(ValorEnMonedaBase(importe, tasa, f.MascaraNumero())), 19, 3),
          40, 1);
      const QString tipo = LineaTipoCambio(f, tasa);
      const QString enMoneda =
          QLatin1Char('(') + f.MonedaCompacta(importe) + QLatin1Char(' ') + moneda + QLatin1Char(')');
      if (tipo.size() + 1 + enMoneda.size() <= 40) {
        AgregarLinea(t, RellenaCadena(tipo, 40 - int(enMoneda.size()), 1) + enMoneda, 40, 1);
      } else {
        AgregarLinea(t, tipo, 40, 1);
        AgregarLinea(t, enMoneda, 40, 3);
      }
      t << QString();
    }
  };
  const std::map<ClaveSkims, double> depositos = SkimsPorConcepto(skims, 2),
                                     retiros = SkimsPorConcepto(skims, 1);
  bloqueSkims("== DEPOSITOS ==", depositos);
  bloqueSkims("== RETIROS ==", retiros);

  Guiones(t);
  t << QString();
  AgregarLinea(t, QStringLiteral("== FORMA DE PAGO =="), 24, 2);
  t << QString();

  const AVendedor& vendedores = contenido.Vendedores;

  // Per seller and form of payment: amount less change, and the change.
  std::map<int, std::map<QString, std::pair<double, double>>> porVendedor;
  for (const PagoContado& p : pagos) {
    auto& par = porVendedor[p.Venta->IdVendedor][p.Movimiento->TipoPago];
    par.first += p.Neto();
    par.second += p.Cambio();
  }
  PorVendedor(vendedores, porVendedor, [&](const QString& vendedor, const auto& formas) {
    AgregarLinea(t, vendedor, 40, 1);
    for (const auto& [tipoPago, par] : formas) {
      AgregarLinea(t,
                   RellenaCadena(tipoPago, 20, 1) + QLatin1Char(' ') +
                       RellenaCadena(f.MonedaCompacta(par.first), 18, 3),
                   40, 1);
      AgregarLinea(t, QStringLiteral("Cambio (solo informativo): ") + f.MonedaCompacta(par.second), 40, 1);
      t << QString();
    }
  });

  // Cash sales per currency and rate, in base currency and in their own;
  // a rate's text is made once.
  QHash<double, QString> textosTasa;
  const auto textoTasa = [&](double tasa) {
    auto it = textosTasa.find(tasa);
    if (it == textosTasa.end())
      it = textosTasa.insert(tasa, QString::number(RedondearTipoCambio(tasa), 'g', 15));
    return *it;
  };
  using ClaveEfectivo = std::tuple<QString, QString, QString>;
  using EfectivoPorMoneda = std::map<ClaveEfectivo, std::pair<double, double>>;
  EfectivoPorMoneda todos;
  std::map<int, EfectivoPorMoneda> efectivoPorVendedor;
  for (const PagoContado& p : pagos) {
    const MovimientoCorte& m = *p.Movimiento;
    if (m.TipoPago != kTipoPagoEfectivo) continue;
    const ClaveEfectivo clave{descripcion(m.ClaveMoneda), m.ClaveMoneda, textoTasa(m.Tipo)};
    for (auto* par : {&todos[clave], &efectivoPorVendedor[p.Venta->IdVendedor][clave]}) {
      par->first += p.Neto();
      par->second += p.Importe() - p.Cambio() / m.Tipo;
    }
  }
  const auto lineasEfectivo = [&](const std::map<ClaveEfectivo, std::pair<double, double>>& mapa) {
    for (const auto& [clave, par] : mapa) {
      const auto& [desc, moneda, tasaTexto] = clave;
      const double tasa = tasaTexto.toDouble();
      const QString tasaImpresa = tasa == 1 ? tasaTexto : f.TipoCambio(tasa);
      AgregarLinea(
          t,
          RellenaCadena(desc, 20, 1) + QLatin1Char(' ') + RellenaCadena(f.MonedaCompacta(par.first), 18, 3),
          40, 1);
      if (moneda == caja.ClaveMonedaBase)
        AgregarLinea(t, RellenaCadena(QStringLiteral("(Moneda Base)"), 19, 1), 40, 1);
      AgregarLinea(t, QLatin1Char('(') + f.MonedaCompacta(par.second) + moneda + QLatin1Char(')'), 40, 2);
      AgregarLinea(t, QStringLiteral("Valor Tipo de Cambio: ") + tasaImpresa, 40, 1);
      t << QString();
    }
  };
  if (!todos.empty()) {
    t << QString();
    AgregarLinea(t, QStringLiteral("== TOTAL VENTAS EN EFECTIVO =="), 40, 2);
    t << QString();
    lineasEfectivo(todos);
  }
  t << QString();
  AgregarLinea(t, QStringLiteral("== TOTAL VENTAS EN EFECTIVO =="), 40, 2);
  AgregarLinea(t, QStringLiteral("== POR VENDEDOR =="), 40, 2);
  t << QString();
  PorVendedor(vendedores, efectivoPorVendedor,
              [&](const QString& vendedor, const EfectivoPorMoneda& efectivo) {
                AgregarLinea(t, vendedor, 40, 1);
                lineasEfectivo(efectivo);
              });

  t << QString();
  AgregarLinea(t, QStringLiteral("==IMPORTE TOTAL CAMBIO=="), 24, 2);
  AgregarLinea(t,
               RellenaCadena(QStringLiteral("Cambio Total "), 18, 1) + QLatin1Char(' ') +
                   RellenaCadena(f.MonedaCompacta(c.Cambio), 20, 3),
               40, 1);
  t << QString();
  Guiones(t);

  t << QString();
  AgregarLinea(t, QStringLiteral("== VENTAS =="), 40, 2);
  t << QString();
  // In base currency, as "Total Ventas" adds them.
  for (const VentaCorte& v : datos.Ventas) {
    if (v.IdEstatus != 2) continue;
    AgregarLinea(t,
                 RellenaCadena(v.NumeroOrden, 20, 1) + QLatin1Char(' ') +
                     RellenaCadena(f.MonedaCompacta(ImporteLineas(f, leidas, v)), 18, 3),
                 40, 1);
  }
  if (caja.IncluirDetalleVentas) {
    // Sold lines of the paid or the cancelled sales; their total.
    const auto vendidas = [&](int estatus) {
      double total = 0;
      for (const VentaCorte& v : datos.Ventas) {
        if (v.IdEstatus != estatus) continue;
        // Each sale's lines add up to its rounded figure, as the sales list says.
        double venta = 0;
        for (const LineaVendidaCorte& l : contenido.LineasVendidas.value(v.Id)) {
          const double importe = f.Redondear(l.Total) * RedondearTipoCambio(v.ValorTipoCambio);
          AgregarLinea(t,
                       RellenaCadena(l.Codigo, 18, 1) + QLatin1Char(' ') + RellenaCadena(l.Cantidad, 8, 3) +
                           QLatin1Char(' ') + RellenaCadena(f.MonedaCompacta(importe), 12, 3),
                       40, 1);
          AgregarLinea(t, l.Descripcion, 40, 1);
          venta += importe;
        }
        total += f.Redondear(venta);
      }
      return total;
    };
    Guiones(t);
    AgregarLinea(t, QStringLiteral("== DETALLE VENTAS =="), 20, 2);
    t << QString();
    AgregarLinea(t,
                 RellenaCadena(QStringLiteral("ARTÍCULO"), 18, 1) + QLatin1Char(' ') +
                     RellenaCadena(QStringLiteral("CANTIDAD"), 8, 3) + QLatin1Char(' ') +
                     RellenaCadena(QStringLiteral("PRECIO"), 12, 3),
                 40, 1);
    AgregarLinea(t, QStringLiteral("DESCRIPCIÓN"), 40, 1);
    t << QString();
    const double totalVendido = vendidas(2);
    t << QString();
    AgregarLinea(t, QStringLiteral("Total Ventas: ") + RellenaCadena(f.Moneda(totalVendido), 26, 3), 40, 1);
    t << QString() << QString();
    Guiones(t);
    t << QString();
    AgregarLinea(t, QStringLiteral("== VENTAS CANCELADAS =="), 29, 2);
    t << QString();
    const double totalCancelado = vendidas(3);
    t << QString();
    AgregarLinea(t, QStringLiteral("Importe Cancelado: ") + RellenaCadena(f.Moneda(totalCancelado), 21, 3),
                 40, 1);
  }
  t << QString();
  for (int i = 0; i < 5; ++i) t << QStringLiteral(".");
  return t;
}

}  // namespace zarvo

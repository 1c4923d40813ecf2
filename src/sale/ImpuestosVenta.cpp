/*
 * Works out the taxes of a ticket line and adds them up for the whole sale. For each tax row of
 * the product, CalcularImpuestosLinea either folds the tax into the unit price or lists it apart,
 * and it carries two running bases side by side: one for the line amount, one for the unit price.
 * Equal taxes are merged by their key, first within a line and then across lines by SumarDesglose.
 * Tax amounts are rounded one by one, so the order of the rows matters.
 */
#include "sale/ImpuestosVenta.h"

#include <cmath>

#include "core/formats/Mascaras.h"
#include "payment/ResumenPedido.h"

namespace zarvo {
namespace {

const QString kTrasladado = QStringLiteral("Trasladado");
const QString kRetenido = QStringLiteral("Retenido");
const QString kNoDesglosar = QStringLiteral("No Desglosar");
const QString kPeticion = QStringLiteral("Peticion Cliente/Producto");

bool EsTasa(const ImpuestoLinea& impuesto) {
  return impuesto.TipoFactor.compare(QLatin1String("Tasa"), Qt::CaseInsensitive) == 0;
}
bool EsExento(const ImpuestoLinea& impuesto) {
  return impuesto.TipoFactor.compare(QLatin1String("Exento"), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString ClaveImpuesto(const ImpuestoLinea& impuesto) {
  return ClaveImpuestoVenta(impuesto.Tipo, impuesto.Impuesto, impuesto.TipoFactor, impuesto.TasaOCuota);
}

QString EtiquetaImpuesto(const ImpuestoLinea& impuesto) {
  return EtiquetaImpuestoVenta(impuesto.Tipo, impuesto.Impuesto, impuesto.TipoFactor, impuesto.TasaOCuota);
}

std::optional<ImpuestosCalculados> CalcularImpuestosLinea(
    CatalogoVenta& catalogo, const LineaImpuestos& linea, bool clienteDesglosa, const QString& formatoNumero,
    const std::function<std::optional<double>()>& tipoCambioCuota) {
  const auto redondear = [&](double valor) { return RedondearConMascara(valor, formatoNumero); };
  ImpuestosCalculados calculo;
  // The result is present but all zeros, so the caller can tell this from the nullopt of a missing
  // rate.
  if (linea.Importe <= 0) return calculo;

  const TProducto producto = catalogo.ProductoPorIdProducto(linea.IdProducto);
  // Without its product row the line keeps its price: nothing folds.
  const bool existeProducto = producto.IdProducto > 0;
  // A factor of 0 or less counts as 1, which also keeps the quota formulas below from dividing by
  // zero.
  const double factor = linea.FactorConversion > 0 ? linea.FactorConversion : 1;
  const double precio = redondear(linea.PrecioUnitario);
  const double cantidadFiscal = existeProducto ? producto.CantidadFiscal : 0;
  const bool desglosarPeticion = clienteDesglosa || (existeProducto && producto.DesglosarImpuestos);

  double baseImporte = linea.Importe;
  // Folded taxes go on the undiscounted price: the discounts apply later on
  // the folded price, so discounting here would discount the tax twice.
  double basePrecio = precio;
  double incluidos = precio;
  std::optional<double> tipoCambio;

  for (const QString& grupo : {kAfectaSubTotal, kNoAfectaSubTotal}) {
    const bool cascada = grupo == kAfectaSubTotal;
    const QList<ImpuestoLinea> impuestos = catalogo.ImpuestosProducto(linea.IdProducto, grupo);
    for (const ImpuestoLinea& impuesto : impuestos) {
      const double tasa = impuesto.TasaOCuota;
      // Rows with a rate of 0 or less are skipped, except exempt IVA: it passes with an amount of
      // 0 and, when not folded, still gets its row in Desglose and Aplicados.
      if (tasa <= 0 && !(EsExento(impuesto) && impuesto.Impuesto.toUpper() == QLatin1String("IVA"))) continue;
      QString modo = impuesto.Desglosar;
      if (modo == kPeticion) modo = desglosarPeticion ? QStringLiteral("Desglosar") : kNoDesglosar;

      double importe = 0;
      double unitario = 0;
      TImpuestoDetallePedido aplicado{impuesto.Tipo, impuesto.Impuesto, impuesto.TipoFactor, tasa,
                                      baseImporte};
      if (EsTasa(impuesto)) {
        // With a two-decimal mask, 0.08 on a base of 100 gives 8; if that row cascades, a
        // following 0.16 works on 108 and gives 17.28.
        importe = redondear(tasa * baseImporte);
        unitario = redondear(tasa * basePrecio);
      } else if (tasa > 0) {
        // A quota is per fiscal unit in the base currency.
        if (!tipoCambio) {
          // The rate is fetched once per line, at the first quota, and kept for later ones.
          tipoCambio = tipoCambioCuota();
          if (!tipoCambio || *tipoCambio <= 0) return std::nullopt;
        }
        const double cuota = redondear(tasa / *tipoCambio);
        aplicado.TasaOCuota = cuota;
        // With a quota of 0.5, Cantidad 4, factor 2 and CantidadFiscal 3, the base is 4 / 2 * 3 =
        // 6 and importe is 3, while unitario is 0.5 * 3 / 2 = 0.75.
        aplicado.ImpuestoBase = linea.Cantidad / factor * cantidadFiscal;
        importe = redondear(cuota * linea.Cantidad / factor * cantidadFiscal);
        unitario = redondear(cuota * cantidadFiscal / factor);
      }

      const bool trasladado = impuesto.Tipo == kTrasladado;
      if (modo == kNoDesglosar) {
        if (existeProducto) incluidos += trasladado ? unitario : -unitario;
      } else {
        const QString clave = ClaveImpuesto(impuesto);
        bool sumado = false;
        for (ImpuestoVenta& fila : calculo.Desglose)
          if (fila.Clave == clave) {
            fila.Importe = redondear(fila.Importe + importe);
            sumado = true;
          }
        if (!sumado) calculo.Desglose.append({clave, EtiquetaImpuesto(impuesto), importe});
        aplicado.Importe = importe;
        calculo.Aplicados.append(aplicado);
        calculo.Impuestos += impuesto.Tipo == kRetenido ? -importe : importe;
      }
      // Both bases move together, for folded taxes too; rows of the second group leave them as
      // they are.
      if (cascada) {
        baseImporte += trasladado ? importe : -importe;
        basePrecio += trasladado ? unitario : -unitario;
      }
    }
  }
  calculo.Impuestos = redondear(calculo.Impuestos);
  calculo.PrecioUnitarioImpuestosIncluidos = redondear(incluidos);
  return calculo;
}

AImpuestoVenta SumarDesglose(const DetalleVenta& detalle, const QString& formatoNumero) {
  AImpuestoVenta desglose;
  for (const LineaVenta& linea : detalle)
    for (const ImpuestoVenta& impuesto : linea.ImpuestosLinea) {
      auto it = std::find_if(desglose.begin(), desglose.end(),
                             [&](const ImpuestoVenta& fila) { return fila.Clave == impuesto.Clave; });
      // The first line with a key copies its row; later ones add to it, so 8 and 17.28 under one
      // key end as 25.28.
      if (it == desglose.end())
        desglose.append(impuesto);
      else
        it->Importe = RedondearConMascara(it->Importe + impuesto.Importe, formatoNumero);
    }
  return desglose;
}

}  // namespace zarvo

/*
 * Turns a stored order into a printable HTML document in three steps that share no state.
 * CargarRemision reads the order, its customer, lines and taxes into a DatosRemision;
 * CalcularTotalesRemision works out discounts and taxes from it; HtmlRemision lays out both
 * results without reading the store. The caller passes them along in that order, and should give
 * the same number mask to the last two steps so that the printed figures have the decimals they
 * were rounded to.
 */
#include "payment/Remision.h"

#include <cmath>

#include "core/formats/Fechas.h"
#include "core/formats/Mascaras.h"
#include "core/store/BaseDatos.h"

namespace zarvo {

// One query brings everything, one row per line and tax, with the order's columns repeated in
// each. An order whose first line has two taxes and whose second has none comes as three rows and
// is folded into two lines. An unknown id gives no rows, and the result keeps Encontrada false.
DatosRemision CargarRemision(bd::Conexion& conexion, int idVenta) {
  // Products, customers and their price category are left-joined within the
  // order's company, so a product gone from the catalogue still prints.
  bd::Sentencia s = conexion.Preparar(
      "SELECT p.NumeroOrden, p.Fecha, p.ClaveMoneda, p.PorcDescuentoGlobal, c.NumeroCliente, c.AliasCliente, "
      "c.RazonSocial, c.Calle, c.NoExt, c.Colonia, c.CP, c.Ciudad, c.Estado, c.Pais, c.Telefono1, "
      "(SELECT cp.PorcentajeDescuento FROM idsCategoriaPrecios cp WHERE cp.CategoriaPrecio = "
      "c.CategoriaPrecio "
      " LIMIT 1) AS PorcCategoria, d.ID AS IdDetalle, d.Cantidad, d.PrecioUnitario, d.PorcDescuento, "
      "d.Total, "
      "(SELECT a.Codigo FROM IdsArticulos a WHERE a.CIDProducto = d.IDPRoducto AND a.IdEmpresa = p.IdEmpresa "
      " LIMIT 1) AS Codigo, "
      "(SELECT a.Descripcion FROM IdsArticulos a WHERE a.CIDProducto = d.IDPRoducto AND a.IdEmpresa = "
      " p.IdEmpresa LIMIT 1) AS Descripcion, "
      "i.IDProductoImpuesto, i.TipoFactor, i.Impuesto, i.TasaOCuota "
      "FROM IdsPedidos p "
      "LEFT JOIN IdsClientes c ON c.ID = (SELECT c2.ID FROM IdsClientes c2 WHERE c2.CIDCliente = p.IDCliente "
      " AND c2.IdEmpresa = p.IdEmpresa LIMIT 1) "
      "LEFT JOIN IdsPedidosDetalle d ON d.IDPEd = p.ID AND d.Cantidad > 0 AND IFNULL(d.Baja, 0) = 0 "
      "LEFT JOIN idsProductosImpuestos i ON i.IDProducto = d.IDPRoducto "
      "WHERE p.ID = :PIdVenta ORDER BY d.ID, i.IDProductoImpuesto");
  s.Enlazar("PIdVenta", idVenta);
  DatosRemision r;
  // Id of the line being filled. Grouping by it works only because the query sorts by d.ID, which
  // keeps the rows of a line together; without that order a line could be added twice.
  qint64 detalleActual = -1;
  while (s.Siguiente()) {
    // The order and customer columns are the same in each row, so the first one is enough.
    if (!r.Encontrada) {
      r.Encontrada = true;
      r.NumeroOrden = s.Texto("NumeroOrden");
      r.Fecha = s.Texto("Fecha");
      // Shown as the terminal shows dates; a text that is not a date as it is.
      try {
        // The stored text is already in place, and the assignment happens only if both conversions
        // succeed, so a failure leaves it untouched.
        r.Fecha = DateTimeToTexto(StrToDateTimeAMD(r.Fecha));
      } catch (const std::exception&) {
      }
      r.ClaveMoneda = s.Texto("ClaveMoneda");
      r.PorcDescuentoGlobal = s.Real("PorcDescuentoGlobal");
      r.NumeroCliente = s.Texto("NumeroCliente");
      r.AliasCliente = s.Texto("AliasCliente");
      r.RazonSocial = s.Texto("RazonSocial");
      r.Calle = s.Texto("Calle");
      r.NoExt = s.Texto("NoExt");
      r.Colonia = s.Texto("Colonia");
      r.CP = s.Texto("CP");
      r.Ciudad = s.Texto("Ciudad");
      r.Estado = s.Texto("Estado");
      r.Pais = s.Texto("Pais");
      r.Telefono1 = s.Texto("Telefono1");
      r.PorcDescuentoCategoria = s.Real("PorcCategoria");
    }
    // The conditions on quantity and Baja sit in the join, not in the WHERE, so an order with no
    // line left still gives one row with a null detail. It counts as found, with its customer data
    // and an empty list.
    if (s.EsNulo("IdDetalle")) continue;
    const qint64 detalle = s.Entero64("IdDetalle");
    if (detalle != detalleActual) {
      detalleActual = detalle;
      LineaRemision l;
      l.Cantidad = s.Real("Cantidad");
      l.Codigo = s.Texto("Codigo");
      l.Descripcion = s.Texto("Descripcion");
      l.PrecioUnitario = s.Real("PrecioUnitario");
      l.PorcDescuento = s.Real("PorcDescuento");
      l.Total = s.Real("Total");
      r.Lineas << l;
    }
    // An untaxed line comes with a null tax id and gets no entry. Calling last() is valid because
    // the line of this row has been appended by now, in this pass or an earlier one.
    if (!s.EsNulo("IDProductoImpuesto"))
      r.Lineas.last().Impuestos << ImpuestoRemision{s.Texto("TipoFactor"), s.Texto("Impuesto"),
                                                    s.Real("TasaOCuota")};
  }
  return r;
}

// Each step is rounded before the next uses it, so changing the order can change the cents. With
// two decimals, 2 units at 100 make 200; a 10 % line discount leaves 180 and a 5 % category
// discount leaves 171. Descuento is then 29, SubTotal 171, and an IVA rate of 0.16 gives 27.36.
TotalesRemision CalcularTotalesRemision(const DatosRemision& datos, const QString& formatoNumero) {
  const auto cortar = [&](double v) { return RedondearConMascara(v, formatoNumero); };
  // Whole percentages, halves to even (12.5 % gives 12 %).
  const auto entero = [](double p) { return std::nearbyint(p); };
  TotalesRemision t;
  for (const LineaRemision& l : datos.Lineas) {
    double importe = cortar(l.PrecioUnitario * l.Cantidad);
    // Rounding comes before the test, so a percentage of 0.5 or less becomes 0 and takes nothing
    // off.
    const double porcLinea = entero(l.PorcDescuento);
    if (porcLinea > 0) {
      const double d = cortar(importe * porcLinea / 100);
      importe = cortar(importe - d);
      t.Descuento = cortar(t.Descuento + d);
    }
    double subTotalLinea = importe;
    // Category first, then global, each on what the previous discount left: 10 % and 10 % on 100
    // take 10 and then 9, 19 in all and not 20.
    for (const double porcentaje : {datos.PorcDescuentoCategoria, datos.PorcDescuentoGlobal}) {
      const double p = entero(porcentaje);
      if (p <= 0) continue;
      const double d = cortar(importe * p / 100);
      importe = cortar(importe - d);
      t.Descuento = cortar(t.Descuento + d);
      subTotalLinea = cortar(subTotalLinea - d);
    }
    double iva = 0, ieps = 0;
    for (const ImpuestoRemision& i : l.Impuestos) {
      const QString impuesto = i.Impuesto.toUpper();
      // TASA is a fraction of the line's amount after all discounts, which is why taxes are worked
      // out last. Another factor is taken as a fixed amount per unit.
      if (i.TipoFactor.toUpper() == QLatin1String("TASA")) {
        if (i.Impuesto == QLatin1String("IVA") && i.TasaOCuota > 0)
          iva += cortar(i.TasaOCuota * importe);
        else if (impuesto == QLatin1String("IEPS"))
          ieps += cortar(i.TasaOCuota * importe);
      } else if (impuesto == QLatin1String("IVA") && i.TasaOCuota > 0) {
        // Quantity counts here, not price or discount: a quota of 1.5 on 4 units adds 6. The
        // product is left uncut until the line's tax is added to the totals.
        iva += i.TasaOCuota * l.Cantidad;
      } else {
        ieps += i.TasaOCuota * l.Cantidad;
      }
    }
    t.SubTotal = cortar(t.SubTotal + subTotalLinea);
    // The total adds the line totals as stored; it is not rebuilt from the subtotal and taxes
    // computed here.
    t.Total = cortar(t.Total + l.Total);
    t.IVA = cortar(t.IVA + cortar(iva));
    t.IEPS = cortar(t.IEPS + cortar(ieps));
  }
  return t;
}

namespace {

// Escapes text from the store or the caller before it enters the markup; a customer name with "&"
// or "<" would otherwise be read as HTML.
QString E(const QString& texto) { return texto.toHtmlEscaped(); }

QString Pesos(double v, const QString& formatoNumero) {
  return QStringLiteral("$ ") + FormatearNumero(v, formatoNumero).toHtmlEscaped();
}

}  // namespace

// Builds the document as one string from top to bottom. Tables are opened in one append and closed
// in a later one, so moving a block means moving its closing tags too. The amount in words arrives
// ready made, and nothing is calculated here.
QString HtmlRemision(const DatosRemision& d, const TotalesRemision& t, const EncabezadoRemision& encabezado,
                     const QString& formatoNumero, const QString& importeConLetra) {
  QString h;
  h += QStringLiteral(
      "<html><body style=\"font-family: sans-serif; font-size: 9pt;\">"
      "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tr><td width=\"40%\">");
  // The source is a bare name, not a path: whatever renders the HTML has to supply an image called
  // logo.
  if (encabezado.ConLogo) h += QStringLiteral("<img src=\"logo\" height=\"90\"/>");
  for (const QString& linea : encabezado.Lineas)
    h += QStringLiteral("<br/><b>") + E(linea) + QStringLiteral("</b>");
  // Escaping goes before the line breaks are replaced; the other way round, the inserted tags
  // would be escaped and printed as text.
  if (!encabezado.Observaciones.isEmpty())
    h += QStringLiteral("<br/>") +
         E(encabezado.Observaciones).replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
  h += QStringLiteral(
      "</td><td width=\"60%\"><table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">");
  // Titles go in unescaped and must therefore be fixed text of this file; only the value is
  // escaped. They are decoded as UTF-8 because some carry accents.
  const auto campo = [&h](const char* titulo, const QString& valor) {
    h += QStringLiteral("<tr><td><b>") + QString::fromUtf8(titulo) + QStringLiteral("</b></td><td>") +
         E(valor) + QStringLiteral("</td></tr>");
  };
  campo("FOLIO", d.NumeroOrden);
  campo("FECHA/HORA", d.Fecha);
  campo("NÚMERO DE TIENDA", d.NumeroCliente);
  campo("NOMBRE DE TIENDA", d.AliasCliente);
  h += QStringLiteral("</table></td></tr></table>");

  h += QStringLiteral("<p><b>DATOS DEL CLIENTE</b><br/>NOMBRE: ") + E(d.RazonSocial) +
       QStringLiteral("<br/>CALLE: ") + E(d.Calle) + QStringLiteral(" NO. ") + E(d.NoExt) +
       QStringLiteral("<br/>COLONIA: ") + E(d.Colonia) + QStringLiteral("<br/>CIUDAD: ") + E(d.Ciudad) +
       QStringLiteral(" ") + E(d.Pais) + QStringLiteral("<br/>TELÉFONO: ") + E(d.Telefono1) +
       QStringLiteral("</p>");

  h += QStringLiteral(
      "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><thead><tr>"
      "<th>CANTIDAD</th><th>CÓDIGO</th><th>DESCRIPCIÓN</th><th>PRECIO U.</th><th>IMPORTE</th>"
      "</tr></thead><tbody>");
  for (const LineaRemision& l : d.Lineas) {
    // Fifteen significant digits without padding print 2 as "2" and 1.5 as "1.5", and hide the
    // binary tail of a sum such as 0.1 + 0.2. The number mask is for money and is not applied to
    // quantities.
    h += QStringLiteral("<tr><td align=\"right\">") + E(QString::number(l.Cantidad, 'g', 15)) +
         QStringLiteral("</td><td>") + E(l.Codigo) + QStringLiteral("</td><td>") + E(l.Descripcion) +
         QStringLiteral("</td><td align=\"right\">") + Pesos(l.PrecioUnitario, formatoNumero) +
         QStringLiteral("</td><td align=\"right\">") + Pesos(l.Total, formatoNumero) +
         QStringLiteral("</td></tr>");
  }
  h += QStringLiteral("</tbody></table>");

  h += QStringLiteral(
           "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\"><tr><td width=\"60%\">"
           "<b>IMPORTE TOTAL CON LETRA</b><br/>") +
       E(importeConLetra) +
       QStringLiteral("<br/><br/><br/>Firma</td><td><table width=\"100%\" border=\"1\" ");
  h += QStringLiteral("cellspacing=\"0\" cellpadding=\"3\">");
  // Counterpart of campo for money: right-aligned and written with the mask.
  const auto total = [&](const char* titulo, double valor) {
    h += QStringLiteral("<tr><td><b>") + QString::fromUtf8(titulo) +
         QStringLiteral("</b></td><td align=\"right\">") + Pesos(valor, formatoNumero) +
         QStringLiteral("</td></tr>");
  };
  total("SUB-TOTAL", t.SubTotal);
  total("DESCUENTO", t.Descuento);
  total("I.V.A", t.IVA);
  total("I.E.P.S", t.IEPS);
  total("TOTAL", t.Total);
  h += QStringLiteral("</table></td></tr></table></body></html>");
  return h;
}

}  // namespace zarvo

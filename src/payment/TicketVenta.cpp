/*
 * Turns a stored sale and its print context into the lines of a 40-column ticket. Redactor keeps
 * references to both and appends to lineas_, section by section, as the Configuracion switches
 * allow. Partidas must run before Totales and Pagos, because it leaves the sums in sumaSubTotal_,
 * total_ and partidas_; Pagos then gathers what was paid and the change. A back-office sale
 * (Servidor) replaces the summed amounts with its own totals and gets a change line instead of the
 * list of payments. ComponerTicket makes a new Redactor for each ticket, so the sums start at
 * zero.
 */
#include "payment/TicketVenta.h"

#include "core/Logs.h"
#include "core/formats/Fechas.h"
#include "core/formats/ImporteConLetra.h"
#include "core/formats/Textos.h"
#include "payment/FormatoTicket.h"
#include "payment/LNMovtos.h"

namespace zarvo {
namespace {

// Fixed-width pieces: the last argument picks the alignment, left, centred or right. Lines are
// built by joining them, so a width changed in one piece has to be made up by another in the same
// line.
QString L(const QString& x, int n) { return RellenaCadena(x, n, 1); }
QString C(const QString& x, int n) { return RellenaCadena(x, n, 2); }
QString R(const QString& x, int n) { return RellenaCadena(x, n, 3); }

class Redactor {
 public:
  // numero_ is read from numeroSinComas_, so it has to be declared after it: members are
  // initialised in the order of their declaration, not of this list.
  Redactor(const VentaTicket& v, const ContextoTicket& c)
      : v_(v),
        c_(c),
        k_(c.Configuracion),
        moneda_(c.Formatos.FormatoMoneda),
        monedaSinBlancos_(QString(c.Formatos.FormatoMoneda).remove(QLatin1Char(' '))),
        numeroSinComas_(QString(c.Formatos.FormatoNumero).remove(QLatin1Char(','))),
        numero_(numeroSinComas_) {}

  QStringList Redactar() {
    if (c_.Reimpresion) {
      Rellena(C(QStringLiteral("*** REIMPRESIÓN ***"), 23));
      Vacia();
      Vacia();
      Agrega(QStringLiteral("Fecha Reimpresión: ") + L(DateTimeToTexto(c_.Ahora), 21));
    }
    if (!k_.LogoTipo) {
      Vacia();
      Vacia();
    }
    Empresa();
    LugarExpedicion();
    Encabezado();
    Observaciones();
    Vencimiento();
    Partidas();
    Totales();
    Pagos();
    Pie();
    for (int i = 0, n = v_.Servidor ? 5 : 3; i < n; ++i) Agrega(QStringLiteral("."));
    return lineas_;
  }

 private:
  void Agrega(const QString& x) { lineas_.append(x); }
  // A line of the ticket's width, cut to it.
  void Fija(const QString& x) { Agrega(L(x, kAnchoTicket)); }
  // A narrower line is padded to 40, never cut: the printer centres every
  // line, so a short one would shift its columns against the others.
  void Rellena(const QString& x) { Agrega(x.size() < kAnchoTicket ? L(x, kAnchoTicket) : x); }
  void Vacia() { Agrega(QString()); }
  void Envuelve(const QString& x) { FormatearLineasTicket(lineas_, x, 1, false); }
  void Guiones() { Agrega(QString(kAnchoTicket, QLatin1Char('-'))); }
  QString Moneda(double x) const { return FormatearNumero(x, moneda_); }

  void Empresa() {
    const TEmpresa& e = c_.Empresa;
    if (e.IdEmpresa <= 0) return;
    if (k_.RazonSocial) Fija(e.RazonSocial);
    if (k_.NombreEmpresa) Fija(QStringLiteral("EMPRESA: ") + e.Nombre);
    if (k_.RFC)
      Fija(QStringLiteral("RFC: ") +
           QString(e.RFC).replace(QStringLiteral(" & "), QStringLiteral("&"), Qt::CaseInsensitive));
    if (k_.RegimenFiscal) Envuelve(e.RegimenFiscal);
    if (k_.Telefono && !e.Telefono.isEmpty()) Fija(QStringLiteral("Tel: ") + e.Telefono);
    if (k_.CorreoContacto) Envuelve(QStringLiteral("Correo Empresa: ") + e.CorreoContacto);
    Guiones();
  }

  void LugarExpedicion() {
    if (!k_.LugarExpedicion) return;
    const QString& campos = k_.CamposLugarExpedicion;
    // A plain search in the text of the setting: a field prints when its token appears anywhere in
    // it, case included.
    const auto tiene = [&campos](const char* token) { return campos.contains(QLatin1String(token)); };
    const TEmpresa& e = c_.Empresa;
    const TAlmacen& a = c_.Almacen;
    const QString coma = QStringLiteral(", ");
    // Any source but "A" prints the company's address, whose first line is written even when no
    // field is chosen; the warehouse branch skips its number and place lines when they are empty.
    if (k_.FuenteLugarExpedicion != QLatin1String("A")) {
      QString primera = QStringLiteral("Dirección: ");
      if (tiene("Calle")) primera += e.Calle + coma;
      if (tiene("NoExt")) primera += QStringLiteral("No. ") + e.NoExt + coma;
      if (tiene("Colonia")) primera += e.Colonia + coma;
      Fija(primera);
      QString segunda;
      if (tiene("CP")) segunda += e.CP + coma;
      if (tiene("Ciudad")) segunda += e.Ciudad + coma;
      if (tiene("Municipio")) segunda += e.Municipio + coma;
      if (tiene("Estado")) segunda += e.Estado + coma;
      if (tiene("Pais")) segunda += a.Pais;
      Envuelve(segunda);
    } else {
      const QString blanco = QStringLiteral(" ");
      if (tiene("Almacen")) Fija(QStringLiteral("Sucursal: ") + a.Nombre);
      if (tiene("Calle")) Fija(a.Calle);
      QString numero;
      if (tiene("NoExt") && !a.NoExt.isEmpty()) numero += QStringLiteral("No. ") + a.NoExt + blanco;
      if (tiene("NoInt") && !a.NoInt.isEmpty()) numero += QStringLiteral("Int. ") + a.NoInt + blanco;
      if (tiene("Colonia")) numero += a.Colonia + blanco;
      if (!numero.isEmpty()) Fija(numero);
      QString lugar;
      if (tiene("Ciudad")) lugar += a.Ciudad + blanco;
      if (tiene("Municipio")) lugar += a.Municipio + blanco;
      if (tiene("Estado")) lugar += a.Estado + blanco;
      if (tiene("Pais")) lugar += a.Pais;
      if (!lugar.isEmpty()) Envuelve(lugar);
      if (k_.TelefonoAlmacen && !a.Telefono.isEmpty()) Fija(QStringLiteral("Tel Almacén: ") + a.Telefono);
    }
    Guiones();
  }

  void Encabezado() {
    const TPedido& p = v_.Pedido;
    // A back-office sale may come without a local order and still needs its header.
    if (p.IdPedido <= 0 && !v_.Servidor) return;
    // 18 + 1 + 20 + 1 fills the 40 columns; the date and time pair below and the payment rows keep
    // the same split.
    Fija(L(QStringLiteral("Serie: ") + p.Serie, 18) + QStringLiteral(" ") +
         R(QStringLiteral("Folio: ") + p.Folio, 20) + QStringLiteral(" "));
    QString fecha = L(QStringLiteral("Fecha: "), 18) + QStringLiteral(" ");
    QString hora = L(QStringLiteral("Hora: "), 18) + QStringLiteral(" ");
    // A missing date is logged and its values stay blank; the ticket still prints. "Fecha:
    // 05/03/2024" takes 17 of its 18 places.
    if (p.FechaTermino.isValid()) {
      fecha = L(QStringLiteral("Fecha: ") + p.FechaTermino.toString(QStringLiteral("dd/MM/yyyy")), 18) +
              QStringLiteral(" ");
      hora = R(QStringLiteral("Hora: ") + p.FechaTermino.toString(QStringLiteral("HH:mm:ss")), 20) +
             QStringLiteral(" ");
    } else {
      EscribirLogExcepciones(
          QStringLiteral("Error al agregar el dato de fecha al ticket: la venta no tiene fecha"));
      EscribirLogExcepciones(
          QStringLiteral("Error al agregar el dato de hora al ticket: la venta no tiene fecha"));
    }
    Fija(fecha + hora);
    Envuelve(QStringLiteral("Vendedor: ") + v_.NombreVendedor);
    Envuelve(QStringLiteral("Cajero: ") + c_.NombreCajero);
    if (k_.DatosCliente && !k_.CamposDatosCliente.isEmpty())
      Envuelve(QStringLiteral("Cliente: ") + v_.TextoCliente);
  }

  void Observaciones() {
    const QString texto = v_.Pedido.ObservacionesPedido.trimmed();
    if (!k_.ObservacionesPedido || texto.isEmpty()) return;
    Vacia();
    Envuelve(texto);
    Vacia();
  }

  // Only the first print of a credit sale: on a reprint "now" is no longer
  // the day the credit started.
  void Vencimiento() {
    if (!k_.DiasCredito || c_.DiasCreditoCliente <= 0 || !v_.Credito || c_.Reimpresion) return;
    // The product is made in 64 bits: in a 32-bit int, 24,856 days would already overflow as
    // seconds.
    const QDateTime vence = c_.Ahora.addSecs(qint64(c_.DiasCreditoCliente) * 24 * 3600);
    Fija(QStringLiteral("Fecha Vencimiento: ") + vence.toString(QStringLiteral("dd/MM/yyyy")));
  }

  void Partidas() {
    Guiones();
    Fija(L(QStringLiteral("ARTÍCULO"), 18) + QStringLiteral(" ") + R(QStringLiteral("CANTIDAD"), 8) +
         QStringLiteral(" ") + R(QStringLiteral("PRECIO"), 12));
    Fija(L(QStringLiteral("DESCRIPCIÓN"), 18) + QStringLiteral(" ") + R(QStringLiteral("UNIDAD"), 8) +
         R(QStringLiteral("% DESC"), 12));
    Guiones();
    Guiones();
    for (const LineaTicket& linea : v_.Lineas) {
      const TPedidoDetalle& d = linea.Detalle;
      // A removed line neither prints nor counts in the sums and the number of items.
      if (d.Baja) continue;
      const QString cantidad = FormatearNumero(d.Cantidad, v_.Servidor ? numeroSinComas_ : QString());
      QString primera =
          L(linea.NumeroProducto, 18) + QStringLiteral(" ") + R(cantidad, 8) + QStringLiteral(" ");
      if (k_.PrecioUnitario) primera += R(FormatearNumero(d.Total, monedaSinBlancos_), 11);
      // 28 characters plus the 11 of the amount make 39, and Rellena adds the last; with the price
      // switched off it pads the rest.
      Rellena(primera);
      QString segunda;
      if (k_.ObservacionesDetalle) {
        // Here the description is trimmed and the unit gets 20 places, so the line can reach 49
        // characters (18 + 2 + 20 + 1 + 8) and Rellena leaves it whole; the widths of the other
        // branch add up to 39.
        segunda = L(linea.Descripcion, 18).trimmed() + QStringLiteral("/ ");
        if (k_.UnidadProducto) segunda += R(d.ClaveUnidad, 20) + QStringLiteral(" ");
      } else {
        segunda = L(linea.Descripcion, 18) + QStringLiteral(" ");
        if (k_.UnidadProducto) segunda += R(d.ClaveUnidad, 11) + QStringLiteral(" ");
      }
      if (k_.PorcDescuentoDetalle) segunda += R(FormatearNumero(d.PorcentajeDescuento, numeroSinComas_), 8);
      Rellena(segunda);
      const QString observaciones = d.Observaciones.trimmed();
      if (k_.ObservacionesDetalle && !observaciones.isEmpty()) {
        Vacia();
        Envuelve(observaciones);
        Vacia();
      }
      sumaSubTotal_ += d.SubTotal;
      total_ += d.Total;
      ++partidas_;
    }
    if (v_.Servidor) {
      sumaSubTotal_ = v_.Servidor->SubTotal;
      total_ = v_.Servidor->ImporteTotal;
    }
  }

  void Totales() {
    Guiones();
    if (k_.NumeroArticulos) {
      // Agrega does not fit the line, so label and number must make 40 by themselves: 20 + 20
      // here, 15 + 25 and 16 + 24 below.
      Agrega(QStringLiteral("     Cantidad de P. ") + R(QString::number(partidas_), 20));
      Vacia();
    }
    if (k_.SubTotal) {
      Agrega(QStringLiteral("     Sub-Total ") + R(Moneda(sumaSubTotal_), 25));
      Vacia();
    }
    if (k_.DesglosarDescuentos) {
      const double descuento = v_.Pedido.DescuentoTotal;
      Agrega(QStringLiteral("     Descuento: ") + R(Moneda(descuento > 0 ? descuento : 0), 24));
      if (descuento > 0) Vacia();
      Vacia();
    }
    if (k_.ImporteImpuestos && k_.DesglosarImpuestos) {
      const QList<ImpuestoTicket>& impuestos = v_.Impuestos.isEmpty() ? c_.ImpuestosVenta : v_.Impuestos;
      for (const ImpuestoTicket& i : impuestos) {
        // Sale captions end in " $", which is dropped before the colon and the amount are added.
        // "IVA 16% $" leaves 7 characters: 5 + 7 + 2 + 26 = 40.
        const QString nombre = QString(i.Nombre).remove(QStringLiteral(" $"));
        Agrega(QStringLiteral("     ") + nombre + QStringLiteral(": ") +
               R(Moneda(i.Importe), 33 - int(nombre.size())));
        Vacia();
      }
    }
    if (k_.ImporteTotal) {
      Fija(QStringLiteral("     Total:") + R(Moneda(total_), 29));
      if (c_.Reimpresion && !v_.Servidor) Vacia();
    }
    if (k_.ImporteConLetra) {
      Vacia();
      Vacia();
      const QString letra = QStringLiteral("(") +
                            ObtenerImporteConLetra(total_, v_.DescripcionMoneda, v_.ClaveMoneda) +
                            QStringLiteral(")");
      // n is the length without the parentheses and picks the field: 42 characters make a text of
      // 44, centred in 50. Agrega is used because Fija would cut the amount at 40.
      const qsizetype n = letra.size() - 2;
      if (n <= 39)
        Agrega(C(letra, 45));
      else if (n <= 46)
        Agrega(C(letra, 50));
      else if (n <= 59)
        Agrega(C(letra, 60));
      else
        Agrega(L(letra, 80));
      Vacia();
    }
  }

  // The ticket total in the base currency, at the rate stored with the sale.
  double TotalBase() const {
    if (v_.ClaveMoneda.isEmpty() || v_.ClaveMoneda == c_.ClaveMonedaBase) return total_;
    // Without a rate the worth is unknown and 0 comes back, which keeps Pagos from printing a
    // remaining amount.
    if (v_.Pedido.ValorTipoCambio <= 0) return 0;
    return RedondearConMascara(total_ * v_.Pedido.ValorTipoCambio, numeroSinComas_);
  }

  // Only what the back office says was paid, against the total at the
  // sale's rate.
  void CambioServidor() {
    // A sale of 10 at a rate of 18.5 is worth 185; 200 paid gives 15 of change, and less than 185
    // gives 0, not a negative sum.
    const double cambio =
        v_.Servidor->ImportePagado - RedondearConMascara(total_ * v_.Pedido.ValorTipoCambio, numeroSinComas_);
    Fija(L(QStringLiteral("Total Cambio"), 18) + QStringLiteral(" ") +
         R(Moneda(cambio > 0 ? cambio : 0), 20) + QStringLiteral(" "));
    Vacia();
  }

  void Pagos() {
    if (v_.Servidor) return CambioServidor();
    // efectivo_ and cambio_ are filled only in this block, so the change line further down needs
    // ImporteFormaPago on and a payment named EFECTIVO.
    if (k_.ImporteFormaPago) {
      if (v_.CreditoConPago) Fija(L(QStringLiteral("Crédito:"), 18) + QStringLiteral(" "));
      if (v_.Pagos.isEmpty()) {
        Fija(C(C(QStringLiteral("Crédito/Sin Pagos: $0.0000"), 25) + QStringLiteral(" "), kAnchoTicket));
        Vacia();
      }
      for (const PagoTicket& p : v_.Pagos) {
        if (p.TipoPago.toUpper() == QLatin1String("EFECTIVO")) efectivo_ = true;
        // Foreign money is worth its amount at its rate, as the payment took it.
        pagado_ += p.MonedaExtranjera.isEmpty() ? p.Importe
                                                : ValorEnMonedaBase(p.Importe, p.ValorTipoCambio, numero_);
        cambio_ += CambioEfectivo(p.Cambio, numero_);
        // The row shows the amount in the currency it was handed over in; only pagado_ holds its
        // worth in the base currency.
        Fija(L(p.MonedaExtranjera.isEmpty() ? p.TipoPago : p.MonedaExtranjera, 18) + QStringLiteral(" ") +
             R(Moneda(p.Importe), 20) + QStringLiteral(" "));
        if (k_.TipoCambio) {
          Rellena(L(QStringLiteral("TC: ") + p.ClaveMoneda + QStringLiteral(" ") +
                        FormatearTipoCambio(p.ValorTipoCambio, numeroSinComas_),
                    18));
          Vacia();
        }
      }
      if (v_.CreditoConPago) {
        // Both sides are in the base currency: 185 owed less 100 paid leaves 85. Nothing prints
        // when the payments cover the total.
        const double restante = TotalBase() - pagado_;
        if (restante > 0)
          Fija(L(QStringLiteral("Monto restante:"), 18) + QStringLiteral(" ") + R(Moneda(restante), 20) +
               QStringLiteral(" "));
      }
      Vacia();
    }
    if (efectivo_) {
      // The change handed back and stored with the payment, not a new sum.
      Fija(L(QStringLiteral("Total Cambio"), 18) + QStringLiteral(" ") + R(Moneda(cambio_), 20) +
           QStringLiteral(" "));
      Vacia();
    }
  }

  void Pie() {
    QString pie = k_.MensajePie;
    // A double break becomes a bar, so either one ends a piece: "Uno|Dos" gives two, each followed
    // by a blank line. Empty pieces are skipped, so an empty message prints nothing.
    pie.replace(QStringLiteral("<br/><br/>"), QStringLiteral("|"), Qt::CaseInsensitive);
    for (const QString& pieza : pie.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
      FormatearLineasTicket(lineas_, pieza.trimmed(), 2, true);
      Vacia();
    }
  }

  // References, not copies: the sale, the context and its configuration must outlive the object,
  // as they do within ComponerTicket's single expression.
  const VentaTicket& v_;
  const ContextoTicket& c_;
  const TConfiguracionTicket& k_;
  const QString moneda_, monedaSinBlancos_, numeroSinComas_;
  const MascaraLeida numero_;
  QStringList lineas_;
  // Running sums that start at zero and are never reset, so Redactar can be called only once per
  // object.
  double sumaSubTotal_ = 0, total_ = 0, pagado_ = 0, cambio_ = 0;
  int partidas_ = 0;
  bool efectivo_ = false;
};

}  // namespace

QStringList ComponerTicket(const VentaTicket& venta, const ContextoTicket& contexto) {
  return Redactor(venta, contexto).Redactar();
}

}  // namespace zarvo

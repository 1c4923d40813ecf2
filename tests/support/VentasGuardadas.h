/*
 * Inserts catalogue rows one call at a time and writes a whole sale through
 * VentasGuardadas::Guardar. A test fills a VentaGuardada with its lines, taxes and payments and
 * hands it over. The order row goes in first, because the id the store gives it links the lines,
 * the tax breakdown and the movements written after it. The amounts are stored as given, except
 * the order's total, which VentaGuardada::Total adds up from the lines. The connection is shared
 * by reference, and its tables must exist before the first insert.
 */
#pragma once

// Stored sales for tests, in the shapes the payment leaves in the store: the
// order header, its lines, the tax breakdown, the charge row and one payment
// row per payment; plus the catalogue rows a printed sale reads (products,
// sellers, customers, currencies, the ticket layout). Every value is bound.
// Header-only: any test program that links the store can use it.

#include <QDateTime>
#include <QList>
#include <QString>
#include <utility>

#include "core/formats/Fechas.h"
#include "core/records/EConfiguracionTicket.h"
#include "core/store/BaseDatos.h"

namespace zarvo::pruebas {

// One line of a sale. Nothing is worked out from Cantidad and PrecioUnitario: a line with 2 units
// at 50 still has SubTotal 0 and Total 0 until the test sets them.
struct LineaGuardada {
  int IdProducto = 0;
  double Cantidad = 1;
  double PrecioUnitario = 0;
  double SubTotal = 0;
  double Total = 0;
  double PorcDescuento = 0;
  QString Observaciones;
  QString ClaveUnidad = QStringLiteral("H87");
  // A removed line is still stored, with Baja at 1, but VentaGuardada::Total leaves it out.
  bool Baja = false;
  QString ClaveUnidadBase;
  double CantidadBase = 0;
};

// One payment, stored as a movement of type "A". Its amounts are neither checked against the
// sale's total nor netted against each other.
struct PagoGuardado {
  QString TipoPago = QStringLiteral("Efectivo");
  double Importe = 0;
  // Goes to its own column and is not taken from Importe: a test that pays 100 with 20 of change
  // decides itself which figure Importe holds.
  double Cambio = 0;
  QString ClaveMoneda = QStringLiteral("MXN");
  // Stored beside the amount and never applied to it, so Importe has to be given in the currency
  // the test expects to read back.
  double ValorTipoCambio = 1;
  QString MonedaExtranjera;  // description of a foreign currency paid in cash
  QString Referencia = QStringLiteral("PAGO");
  // The payment's own warehouse, apart from the sale's. A sale moved to another warehouse keeps
  // its payments at 1 unless this is set too.
  int IdAlmacen = 1;
};

// A sale as the test describes it. The defaults give a paid sale in MXN with no lines and no
// payments, so its total is 0. Two sales left at the defaults share series, folio and order
// number; set these when a test has to tell them apart.
struct VentaGuardada {
  QString Serie = QStringLiteral("A");
  QString Folio = QStringLiteral("101");
  QString NumeroOrden = QStringLiteral("ORD-101");
  // A fixed moment, so that results don't depend on the clock. It dates the order and each of its
  // movements.
  QDateTime FechaTermino = QDateTime(QDate(2024, 3, 5), QTime(9, 30, 15));
  // The status by its text; Guardar stores the id that IdEstatus finds or creates for it.
  QString Estatus = QStringLiteral("PAGADO");
  int IdCliente = 0;
  int IdVendedor = 0;
  int IdAlmacen = 1;
  int IdEmpresa = 1;
  int IdCaja = 1;
  // Stored on the order only. Total() does not subtract it, so line totals must already be net of
  // any discount the test wants to see there.
  double DescuentoTotal = 0;
  double PorcDescuentoGlobal = 0;
  QString Observaciones;
  QString ClaveMoneda = QStringLiteral("MXN");
  double ValorTipoCambio = 1;
  QList<LineaGuardada> Lineas;
  QList<std::pair<QString, double>> Impuestos;  // stored breakdown: name, amount
  QList<PagoGuardado> Pagos;
  // When false, no charge row is written and the sale has only its payment movements.
  bool ConCargo = true;
  // Reaches the charge row alone; payment rows hold NULL in that column.
  int TipoPagoCreCon = 2;  // 1 credit sale, 2 cash sale
  QString ContienePagoVentaCredito;
  // Adds the totals of the lines not removed: lines of 100, 50 (removed) and 25.5 give 125.5.
  // Taxes and discounts play no part, and a sale with no lines gives 0. Guardar uses the result
  // for the order's total, its paid amount and the charge.
  double Total() const {
    double t = 0;
    for (const LineaGuardada& l : Lineas)
      if (!l.Baja) t += l.Total;
    return t;
  }
};

// Keeps only a reference to the connection, which must outlive this object. No transaction is
// opened here, so a test that wants a sale stored all or nothing has to open its own.
class VentasGuardadas {
 public:
  explicit VentasGuardadas(bd::Conexion& conexion) : c_(conexion) {}

  // The id goes to CIDProducto, not to the row's own ID. Columns not named in the insert are left
  // to the table's defaults.
  void Producto(int id, const QString& codigo, const QString& descripcion, int idEmpresa = 1) {
    bd::Sentencia s = c_.Preparar(
        "INSERT INTO IdsArticulos (CIDProducto, Codigo, Descripcion, IdEmpresa) "
        "VALUES (:PId, :PCodigo, :PDescripcion, :PIdEmpresa)");
    // Enlazar takes the placeholder's name without its colon, and nothing is written until
    // Ejecutar closes the chain.
    s.Enlazar("PId", id).Enlazar("PCodigo", codigo).Enlazar("PDescripcion", descripcion);
    s.Enlazar("PIdEmpresa", idEmpresa).Ejecutar();
  }
  // The id goes to the column of the server's seller id, not to one the local store hands out.
  void Vendedor(int idServidor, const QString& nombre, int idEmpresa = 1) {
    bd::Sentencia s = c_.Preparar(
        "INSERT INTO IdsVendedores (IdVendedorServidor, NombreUsuario, IdEmpresa) VALUES (:PId, :PNombre, "
        ":PIdEmpresa)");
    s.Enlazar("PId", idServidor).Enlazar("PNombre", nombre).Enlazar("PIdEmpresa", idEmpresa).Ejecutar();
  }
  void Cliente(int id, const QString& numero, const QString& razonSocial, const QString& rfc,
               const QString& ciudad, int idEmpresa = 1) {
    bd::Sentencia s = c_.Preparar(
        "INSERT INTO IdsClientes (CIDCliente, NumeroCliente, RazonSocial, RFCCliente, Ciudad, IdEmpresa) "
        "VALUES (:PId, :PNumero, :PRazon, :PRFC, :PCiudad, :PIdEmpresa)");
    s.Enlazar("PId", id).Enlazar("PNumero", numero).Enlazar("PRazon", razonSocial).Enlazar("PRFC", rfc);
    s.Enlazar("PCiudad", ciudad).Enlazar("PIdEmpresa", idEmpresa).Ejecutar();
  }
  // ParaCobro and ParaCambio are fixed at '-1', the stored form of true, so a currency added here
  // is flagged for both uses.
  void Moneda(int id, const QString& clave, const QString& descripcion, const QString& plural,
              int idEmpresa = 1) {
    bd::Sentencia s = c_.Preparar(
        "INSERT INTO IdsMonedas (IdMoneda, IdEmpresa, Clave, Descripcion, ParaCobro, ParaCambio, "
        "DescripcionPlural) VALUES (:PId, :PIdEmpresa, :PClave, :PDescripcion, '-1', '-1', :PPlural)");
    s.Enlazar("PId", id).Enlazar("PIdEmpresa", idEmpresa).Enlazar("PClave", clave);
    s.Enlazar("PDescripcion", descripcion).Enlazar("PPlural", plural).Ejecutar();
  }
  // The layout as the download stores it: flags as "-1" or "0".
  void ConfiguracionTicket(const TConfiguracionTicket& k) {
    // The column list and the placeholder list pair up by position, while values are bound by
    // name. A new field therefore needs three matching changes: its column, its placeholder at the
    // same place, and its Enlazar below.
    bd::Sentencia s = c_.Preparar(
        "INSERT INTO IdsConfiguracionTicket (TipoConfiguracionTicket, LogoTipo, RazonSocial, RFC, "
        "RegimenFiscal, LugarExpedicion, FuenteLugarExpedicion, CamposLugarExpedicion, Telefono, MensajePie, "
        "TelefonoAlmacen, UnidadProducto, PrecioUnitario, Importe, ImporteConLetra, SubTotal, "
        "ImporteImpuestos, ImporteIEPS, ImporteTotal, ImporteFormaPago, ReferenciaPedido, "
        "ObservacionesPedido, "
        "ObservacionesDetalle, CP, CorreoContacto, CortarPapel, AbrirCajon, CadenaCortarPapel, "
        "CadenaAbrirCajon, DatosCliente, CamposDatosCliente, DiasCredito, IdEmpresa, IdTicketServidor, "
        "PorcDescuentoDetalle, DesglosarDescuentos, DesglosarImpuestos, NombreEmpresa, "
        "NumeroDecimalesImportes, NumeroDecimalesUnidades, NumeroArticulos, MovimientosNegativosVenta, "
        "TipoCambio) VALUES (:PTipo, :PLogoTipo, :PRazonSocial, :PRFC, :PRegimenFiscal, :PLugarExpedicion, "
        ":PFuenteLugarExpedicion, :PCamposLugarExpedicion, :PTelefono, :PMensajePie, :PTelefonoAlmacen, "
        ":PUnidadProducto, :PPrecioUnitario, :PImporte, :PImporteConLetra, :PSubTotal, :PImporteImpuestos, "
        ":PImporteIEPS, :PImporteTotal, :PImporteFormaPago, :PReferenciaPedido, :PObservacionesPedido, "
        ":PObservacionesDetalle, :PCP, :PCorreoContacto, :PCortarPapel, :PAbrirCajon, :PCadenaCortarPapel, "
        ":PCadenaAbrirCajon, :PDatosCliente, :PCamposDatosCliente, :PDiasCredito, :PIdEmpresa, "
        ":PIdTicketServidor, :PPorcDescuentoDetalle, :PDesglosarDescuentos, :PDesglosarImpuestos, "
        ":PNombreEmpresa, :PNumeroDecimalesImportes, :PNumeroDecimalesUnidades, :PNumeroArticulos, "
        ":PMovimientosNegativosVenta, :PTipoCambio)");
    // Turns a flag into its stored text: true gives "-1", false gives "0". Fields bound without it
    // are stored as they are.
    const auto b = [](bool v) { return QString::fromLatin1(v ? "-1" : "0"); };
    s.Enlazar("PTipo", k.TipoConfiguracionTicket).Enlazar("PLogoTipo", b(k.LogoTipo));
    s.Enlazar("PRazonSocial", b(k.RazonSocial)).Enlazar("PRFC", b(k.RFC));
    s.Enlazar("PRegimenFiscal", b(k.RegimenFiscal)).Enlazar("PLugarExpedicion", b(k.LugarExpedicion));
    s.Enlazar("PFuenteLugarExpedicion", k.FuenteLugarExpedicion);
    s.Enlazar("PCamposLugarExpedicion", k.CamposLugarExpedicion);
    // Telefono is a flag while MensajePie is the text itself, so only the first goes through b.
    s.Enlazar("PTelefono", b(k.Telefono)).Enlazar("PMensajePie", k.MensajePie);
    s.Enlazar("PTelefonoAlmacen", b(k.TelefonoAlmacen)).Enlazar("PUnidadProducto", b(k.UnidadProducto));
    s.Enlazar("PPrecioUnitario", b(k.PrecioUnitario)).Enlazar("PImporte", b(k.Importe));
    s.Enlazar("PImporteConLetra", b(k.ImporteConLetra)).Enlazar("PSubTotal", b(k.SubTotal));
    s.Enlazar("PImporteImpuestos", b(k.ImporteImpuestos)).Enlazar("PImporteIEPS", b(k.ImporteIEPS));
    s.Enlazar("PImporteTotal", b(k.ImporteTotal)).Enlazar("PImporteFormaPago", b(k.ImporteFormaPago));
    s.Enlazar("PReferenciaPedido", b(k.ReferenciaPedido));
    s.Enlazar("PObservacionesPedido", b(k.ObservacionesPedido));
    s.Enlazar("PObservacionesDetalle", b(k.ObservacionesDetalle)).Enlazar("PCP", b(k.CP));
    s.Enlazar("PCorreoContacto", b(k.CorreoContacto)).Enlazar("PCortarPapel", b(k.CortarPapel));
    s.Enlazar("PAbrirCajon", b(k.AbrirCajon)).Enlazar("PCadenaCortarPapel", k.CadenaCortarPapel);
    s.Enlazar("PCadenaAbrirCajon", k.CadenaAbrirCajon).Enlazar("PDatosCliente", b(k.DatosCliente));
    s.Enlazar("PCamposDatosCliente", k.CamposDatosCliente).Enlazar("PDiasCredito", b(k.DiasCredito));
    s.Enlazar("PIdEmpresa", k.IdEmpresa).Enlazar("PIdTicketServidor", k.IdTicketServidor);
    s.Enlazar("PPorcDescuentoDetalle", b(k.PorcDescuentoDetalle));
    s.Enlazar("PDesglosarDescuentos", b(k.DesglosarDescuentos));
    s.Enlazar("PDesglosarImpuestos", b(k.DesglosarImpuestos)).Enlazar("PNombreEmpresa", b(k.NombreEmpresa));
    // The two decimal settings are values, not flags, so they must not go through b, which would
    // reduce them to "-1" or "0".
    s.Enlazar("PNumeroDecimalesImportes", k.NumeroDecimalesImportes);
    s.Enlazar("PNumeroDecimalesUnidades", k.NumeroDecimalesUnidades);
    s.Enlazar("PNumeroArticulos", b(k.NumeroArticulos));
    s.Enlazar("PMovimientosNegativosVenta", b(k.MovimientosNegativosVenta));
    s.Enlazar("PTipoCambio", b(k.TipoCambio)).Ejecutar();
  }

  // Stores the sale whole and gives its local id (the order's ID).
  int Guardar(const VentaGuardada& v) {
    // The order is stored as settled whatever Pagos holds: Saldo is 0 and :PTotal fills both
    // ImporteTotal and ImportePagado. With lines worth 100 and a single payment of 60, the order
    // still says 100 paid.
    bd::Sentencia p = c_.Preparar(
        "INSERT INTO IdsPedidos (Fecha, IDCliente, IdEstatus, Enviado, NumeroOrden, Serie, FolioVenta, "
        "IdCaja, "
        "CorteCajaRealizado, ObservacionesPedido, Pendiente, IdAlmacen, IdEmpresa, DescuentoTotal, "
        "PorcDescuentoGlobal, IdVendedor, ClaveMoneda, ValorTipoCambio, ClaveMonedaBase, FechaTermino, "
        "ImporteTotal, Saldo, ImportePagado) VALUES (:PFecha, :PIdCliente, :PEstatus, 0, :PNumeroOrden, "
        ":PSerie, :PFolio, :PIdCaja, 0, :PObservaciones, '0', :PIdAlmacen, :PIdEmpresa, :PDescuento, "
        ":PPorcDescuento, :PIdVendedor, :PClaveMoneda, :PValorTipoCambio, 'MXN', :PFechaTermino, :PTotal, 0, "
        ":PTotal)");
    // Fecha and FechaTermino hold the same moment written by two different formatters, so the two
    // columns should not be compared as text.
    p.Enlazar("PFecha", DateTimeToTextoAMD(v.FechaTermino)).Enlazar("PIdCliente", v.IdCliente);
    // IdEstatus may insert a status row of its own. That happens while the order is still being
    // bound, so it cannot disturb the order's id read below.
    p.Enlazar("PEstatus", IdEstatus(v.Estatus))
        .Enlazar("PNumeroOrden", v.NumeroOrden)
        .Enlazar("PSerie", v.Serie);
    p.Enlazar("PFolio", v.Folio).Enlazar("PIdCaja", v.IdCaja).Enlazar("PObservaciones", v.Observaciones);
    p.Enlazar("PIdAlmacen", v.IdAlmacen).Enlazar("PIdEmpresa", v.IdEmpresa);
    p.Enlazar("PDescuento", v.DescuentoTotal).Enlazar("PPorcDescuento", v.PorcDescuentoGlobal);
    p.Enlazar("PIdVendedor", v.IdVendedor).Enlazar("PClaveMoneda", v.ClaveMoneda);
    p.Enlazar("PValorTipoCambio", v.ValorTipoCambio)
        .Enlazar("PFechaTermino", DateTimeToTexto(v.FechaTermino));
    p.Enlazar("PTotal", v.Total()).Ejecutar();
    // Read straight after the order's insert: the inserts below would replace the connection's
    // last id.
    const int id = int(c_.UltimoIdInsertado());

    // Every line is written, the removed ones too, so a reader has to filter on Baja itself.
    for (const LineaGuardada& l : v.Lineas) {
      bd::Sentencia d = c_.Preparar(
          "INSERT INTO IdsPedidosDetalle (IDPEd, IDPRoducto, Cantidad, PrecioUnitario, SubTotal, Total, "
          "PorcDescuento, ObservacionesDetalle, ClaveUnidad, Baja, EnviadoWeb, ClaveUnidadBase, "
          "CantidadBase) "
          "VALUES (:PId, :PProducto, :PCantidad, :PPrecio, :PSubTotal, :PTotal, :PPorc, :PObs, :PUnidad, "
          ":PBaja, "
          "0, :PUnidadBase, :PCantidadBase)");
      d.Enlazar("PId", id).Enlazar("PProducto", l.IdProducto).Enlazar("PCantidad", l.Cantidad);
      d.Enlazar("PPrecio", l.PrecioUnitario).Enlazar("PSubTotal", l.SubTotal).Enlazar("PTotal", l.Total);
      d.Enlazar("PPorc", l.PorcDescuento).Enlazar("PObs", l.Observaciones).Enlazar("PUnidad", l.ClaveUnidad);
      d.Enlazar("PUnidadBase", l.ClaveUnidadBase).Enlazar("PCantidadBase", l.CantidadBase);
      d.Enlazar("PBaja", l.Baja ? 1 : 0).Ejecutar();
    }
    // One row for each pair, in list order. A name given twice makes two rows, and the amounts are
    // not compared with the total.
    for (const auto& [nombre, importe] : v.Impuestos) {
      bd::Sentencia i = c_.Preparar(
          "INSERT INTO IdsImpuestosDetalles (IdPedido, Nombre, Impuesto) VALUES (:PId, :PN, :PI)");
      i.Enlazar("PId", id).Enlazar("PN", nombre).Enlazar("PI", importe).Ejecutar();
    }
    // The charge covers the whole total in the sale's own currency, exchange rate and warehouse.
    // It has no payment type, no foreign currency and no change.
    if (v.ConCargo)
      Movimiento(id, v, QStringLiteral("C"), QStringLiteral("Monto Total Pedido Nuevo"), v.Total(), QString(),
                 v.ClaveMoneda, v.ValorTipoCambio, QString(), 0, v.IdAlmacen);
    // Payments follow the charge, each with its own currency, rate and warehouse. A sale with
    // ConCargo and two payments ends with three movements: one "C" and two "A".
    for (const PagoGuardado& g : v.Pagos)
      Movimiento(id, v, QStringLiteral("A"), g.Referencia, g.Importe, g.TipoPago, g.ClaveMoneda,
                 g.ValorTipoCambio, g.MonedaExtranjera, g.Cambio, g.IdAlmacen);
    return id;
  }

 private:
  // The status id the order stores, added to idsEstatusPedido when new.
  QString IdEstatus(const QString& estatus) {
    // An existing status is reused, so sales with the same Estatus share one id.
    bd::Sentencia s = c_.Preparar("SELECT IdEstatusPedido FROM idsEstatusPedido WHERE Estatus = :PEstatus");
    s.Enlazar("PEstatus", estatus);
    if (s.Siguiente()) return s.Texto("IdEstatusPedido");
    bd::Sentencia n = c_.Preparar("SELECT COUNT(*) FROM idsEstatusPedido");
    n.Siguiente();
    // The next id is the row count plus one: with three statuses stored, the new one gets "4".
    // This relies on the ids already there running from 1 without gaps.
    const QString id = QString::number(n.Entero64En(0) + 1);
    bd::Sentencia i =
        c_.Preparar("INSERT INTO idsEstatusPedido (IdEstatusPedido, Estatus) VALUES (:PId, :PEstatus)");
    i.Enlazar("PId", id).Enlazar("PEstatus", estatus).Ejecutar();
    return id;
  }

  // Writes one movement of the sale. The caller passes what differs between a charge and a
  // payment; order number, date and the credit fields come from the sale.
  void Movimiento(int id, const VentaGuardada& v, const QString& tipo, const QString& referencia,
                  double importe, const QString& tipoPago, const QString& clave, double tipoCambio,
                  const QString& extranjera, double cambio, int idAlmacen) {
    const bool cargo = tipo == QLatin1String("C");
    bd::Sentencia m = c_.Preparar(
        "INSERT INTO idsMovtosVentas (TipoMovimiento, ImporteMovimiento, IdVenta, TipoPago, Referencia, "
        "NumeroOrdenPedido, FechaMovto, CambioVenta, TipoPagoCreCon, ContienePagoVentaCredito, EnviadoWeb, "
        "IdAlmacen, ValorTipoCambio, ClaveMoneda, MonedaExtranjera) VALUES (:PTipo, :PImporte, :PId, "
        ":PTipoPago, :PReferencia, :POrden, :PFecha, :PCambio, :PCreCon, :PContiene, 0, :PIdAlmacen, "
        ":PTipoCambio, :PClave, :PExtranjera)");
    m.Enlazar("PTipo", tipo).Enlazar("PImporte", importe).Enlazar("PId", id).Enlazar("PTipoPago", tipoPago);
    m.Enlazar("PReferencia", referencia).Enlazar("POrden", v.NumeroOrden);
    m.Enlazar("PFecha", DateTimeToTextoAMD(v.FechaTermino)).Enlazar("PCambio", cambio);
    // Both kinds share one INSERT, so a payment has to bind NULL to the two credit columns that
    // only a charge fills.
    if (cargo)
      m.Enlazar("PCreCon", v.TipoPagoCreCon).Enlazar("PContiene", v.ContienePagoVentaCredito);
    else
      m.EnlazarNulo("PCreCon").EnlazarNulo("PContiene");
    m.Enlazar("PIdAlmacen", idAlmacen).Enlazar("PTipoCambio", tipoCambio).Enlazar("PClave", clave);
    m.Enlazar("PExtranjera", extranjera).Ejecutar();
  }

  bd::Conexion& c_;
};

}  // namespace zarvo::pruebas

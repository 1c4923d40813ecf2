/*
 * Builds a printable ticket from a sale in the local tables. GenerarTicket wraps GenerarTicketDe,
 * which reads the layout first, then asks the given loader for the sale, since the layout decides
 * whether customer text is needed, and passes both to ComponerTicket. CargarVentaTicket is the
 * loader for stored sales and fills its result from small readers, with the order header first
 * because later queries take their keys from it. Store errors in those readers rise to
 * GenerarTicketDe, which logs them, tells the cashier and returns an empty ticket. The functions
 * share only the connection and keep nothing between calls.
 */
#include "payment/CargaTicket.h"

#include <stdexcept>

#include "core/Avisos.h"
#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/formats/Fechas.h"
#include "core/formats/Textos.h"
#include "core/store/BaseDatos.h"
#include "payment/LNImpuestosDetalles.h"
#include "payment/LNMonedas.h"

namespace zarvo {
namespace {

using T = TConfiguracionTicket;

// Ties a layout column to the member it fills, so one loop reads the flags and still knows the
// column's name when a value fails.
struct Bandera {
  const char* columna;
  bool T::*campo;
};
// Each name here must be a column of IdsConfiguracionTicket holding Boolean text. One value that
// cannot be converted discards the whole layout, so a new flag needs its column filled before it
// is added here.
constexpr Bandera kBanderas[] = {
    {"LogoTipo", &T::LogoTipo},
    {"RazonSocial", &T::RazonSocial},
    {"RFC", &T::RFC},
    {"RegimenFiscal", &T::RegimenFiscal},
    {"LugarExpedicion", &T::LugarExpedicion},
    {"Telefono", &T::Telefono},
    {"TelefonoAlmacen", &T::TelefonoAlmacen},
    {"UnidadProducto", &T::UnidadProducto},
    {"PrecioUnitario", &T::PrecioUnitario},
    {"Importe", &T::Importe},
    {"ImporteConLetra", &T::ImporteConLetra},
    {"SubTotal", &T::SubTotal},
    {"ImporteImpuestos", &T::ImporteImpuestos},
    {"DesglosarImpuestos", &T::DesglosarImpuestos},
    {"ImporteIEPS", &T::ImporteIEPS},
    {"ImporteTotal", &T::ImporteTotal},
    {"ImporteFormaPago", &T::ImporteFormaPago},
    {"ReferenciaPedido", &T::ReferenciaPedido},
    {"ObservacionesPedido", &T::ObservacionesPedido},
    {"ObservacionesDetalle", &T::ObservacionesDetalle},
    {"CP", &T::CP},
    {"CorreoContacto", &T::CorreoContacto},
    {"CortarPapel", &T::CortarPapel},
    {"AbrirCajon", &T::AbrirCajon},
    {"DatosCliente", &T::DatosCliente},
    {"DiasCredito", &T::DiasCredito},
    {"PorcDescuentoDetalle", &T::PorcDescuentoDetalle},
    {"DesglosarDescuentos", &T::DesglosarDescuentos},
    {"NombreEmpresa", &T::NombreEmpresa},
    {"NumeroArticulos", &T::NumeroArticulos},
    {"MovimientosNegativosVenta", &T::MovimientosNegativosVenta},
    {"TipoCambio", &T::TipoCambio},
};

// Customer fields a layout may name, and the column each reads.
struct CampoCliente {
  const char* token;
  const char* columna;
};
// Tokens are matched exactly, including case, and one that is not listed is skipped without a
// message. Some differ from their column: RFC reads RFCCliente and NombreZona reads Zona.
constexpr CampoCliente kCamposCliente[] = {
    {"NumeroCliente", "NumeroCliente"},
    {"AliasCliente", "AliasCliente"},
    {"RazonSocial", "RazonSocial"},
    {"RFC", "RFCCliente"},
    {"NombreZona", "Zona"},
    {"NombreCiudad", "Ciudad"},
    {"NombreEstado", "Estado"},
    {"NombrePais", "Pais"},
    {"Calle", "Calle"},
    {"NoExt", "NoExt"},
    {"NoInt", "NoInt"},
    {"Colonia", "Colonia"},
    {"Municipio", "Municipio"},
    {"CP", "CP"},
    {"Telefono1", "Telefono1"},
    {"Telefono2", "Telefono2"},
    {"Telefono3", "Telefono3"},
    {"NombreContacto", "NombreContacto"},
    {"CorreoContacto", "CorreoContacto"},
    {"PrecioProducto", "PrecioProducto"},
};

// These two texts must equal what the charge row was stored with. Otherwise LeerCargo finds no row
// and the ticket is not treated as a credit sale.
const QString kCargo = QStringLiteral("C");
const QString kReferenciaCargo = QStringLiteral("Monto Total Pedido Nuevo");

}  // namespace

// The values come out in the order of campos, not of kCamposCliente, and a token named twice is
// printed twice.
QString TextoClienteTicket(bd::Conexion& conexion, const QString& campos, int idCliente, int idEmpresa) {
  if (campos.isEmpty()) return {};
  bd::Sentencia s = conexion.Preparar(
      "SELECT * FROM IdsClientes WHERE CIDCliente = :PIdCliente AND IdEmpresa = :PIdEmpresa");
  s.Enlazar("PIdCliente", idCliente).Enlazar("PIdEmpresa", idEmpresa);
  if (!s.Siguiente()) return {};
  // Works on a copy because remove edits the string in place.
  const QStringList tokens = QString(campos).remove(QLatin1Char(' ')).split(QLatin1Char(','));
  QString texto;
  for (qsizetype i = 0; i < tokens.size(); ++i) {
    for (const CampoCliente& c : kCamposCliente) {
      if (tokens[i] != QLatin1String(c.token)) continue;
      const QString valor = s.Texto(c.columna);
      // The separator depends on the token's position, not on whether a later field has a value.
      // With "Calle,NoExt" and an empty NoExt the text is left as "Juárez, ", which the lines
      // after the loop trim.
      if (!valor.isEmpty()) texto += valor + (i + 1 < tokens.size() ? QStringLiteral(", ") : QString());
    }
  }
  // The blank has to go before the comma: "Juárez, " becomes "Juárez," and then "Juárez". One pass
  // is enough because a separator is only added after a value that is not empty.
  if (texto.endsWith(QLatin1Char(' '))) texto.chop(1);
  if (texto.endsWith(QLatin1Char(','))) texto.chop(1);
  return texto;
}

namespace {

// Serves both the sale's seller and the register's cashier; an id without a row gives an empty
// name instead of an error.
QString NombreVendedor(bd::Conexion& conexion, int idVendedor) {
  bd::Sentencia s =
      conexion.Preparar("SELECT NombreUsuario FROM IdsVendedores WHERE IdVendedorServidor = :PIdVendedor");
  s.Enlazar("PIdVendedor", idVendedor);
  return s.Siguiente() ? s.Texto("NombreUsuario") : QString();
}

// An unknown id returns the default record, and CargarVentaTicket recognises that by its IdPedido.
TPedido LeerPedido(bd::Conexion& conexion, int idVenta) {
  TPedido p;
  bd::Sentencia s = conexion.Preparar("SELECT * FROM IdsPedidos WHERE ID = :PId");
  s.Enlazar("PId", idVenta);
  if (!s.Siguiente()) return p;
  // The names cross here: the local key ID goes to IdPedido, while the column IDPedido goes to
  // IdPedidoWeb.
  p.IdPedido = s.Entero("ID");
  p.IdPedidoWeb = s.Entero("IDPedido");
  p.IdCliente = s.Entero("IDCliente");
  p.Serie = s.Texto("Serie");
  p.Folio = s.Texto("FolioVenta");
  p.NumeroOrden = s.Texto("NumeroOrden");
  p.IdAlmacen = s.Entero("IdAlmacen");
  p.IdEmpresa = s.Entero("IdEmpresa");
  p.IdVendedor = s.Entero("IdVendedor");
  p.DescuentoTotal = s.Real("DescuentoTotal");
  p.ObservacionesPedido = s.Texto("ObservacionesPedido");
  p.ClaveMoneda = s.Texto("ClaveMoneda");
  p.ValorTipoCambio = s.Real("ValorTipoCambio");
  p.ImporteTotal = s.Real("ImporteTotal");
  // Only a date that cannot be converted is tolerated, so it does not cost the whole ticket. Other
  // errors still leave the function.
  try {
    p.FechaTermino = StrToDateTimeSqlLite(s.Texto("FechaTermino"));
  } catch (const ErrorConversion&) {
    p.FechaTermino = QDateTime();  // printed without date and time
  }
  return p;
}

// The company condition belongs in the ON clause: in WHERE it would drop the lines without a
// product, whose article columns are null, and undo the left join.
QList<LineaTicket> LeerLineas(bd::Conexion& conexion, int idVenta, int idEmpresa) {
  // Left join: a line whose product left the catalogue still prints and counts.
  bd::Sentencia s = conexion.Preparar(
      "SELECT d.*, a.Codigo AS CodigoProducto, a.Descripcion AS DescripcionProducto FROM IdsPedidosDetalle d "
      "LEFT JOIN IdsArticulos a ON a.CIDProducto = d.IDPRoducto AND a.IdEmpresa = :PIdEmpresa "
      "WHERE d.IDPEd = :PId ORDER BY d.ID");
  s.Enlazar("PIdEmpresa", idEmpresa).Enlazar("PId", idVenta);
  QList<LineaTicket> lineas;
  while (s.Siguiente()) {
    LineaTicket l;
    TPedidoDetalle& d = l.Detalle;
    d.IdDetalleLocal = s.Entero("ID");
    d.IdPedido = s.Entero("IDPEd");
    d.IdProducto = s.Entero("IDPRoducto");
    d.Cantidad = s.Real("Cantidad");
    d.PrecioUnitario = s.Real("PrecioUnitario");
    d.SubTotal = s.Real("SubTotal");
    d.Total = s.Real("Total");
    d.PorcentajeDescuento = s.Real("PorcDescuento");
    d.Observaciones = s.Texto("ObservacionesDetalle");
    d.ClaveUnidad = s.Texto("ClaveUnidad");
    // The query does not filter removed lines; they are returned with this flag set, so code that
    // uses the list has to look at it.
    d.Baja = s.Entero("Baja") != 0;
    l.NumeroProducto = s.Texto("CodigoProducto");
    l.Descripcion = s.Texto("DescripcionProducto");
    lineas.append(l);
  }
  return lineas;
}

QList<ImpuestoTicket> LeerImpuestos(bd::Conexion& conexion, int idVenta) {
  QList<ImpuestoTicket> impuestos;
  for (const TImpuestoDetalle& i : LeerImpuestosDetalle(conexion, idVenta))
    impuestos.append({i.Nombre, i.Impuesto});
  return impuestos;
}

// Adds up the payment movements by form and currency: two rows of 100 and 50 with the same form
// and currency give one entry of 150. TOTAL yields 0 when every CambioVenta in the group is null,
// where SUM would yield null.
QList<PagoTicket> LeerPagos(bd::Conexion& conexion, int idVenta, int idAlmacen) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT SUM(ImporteMovimiento) AS Importe, TipoPago, ClaveMoneda, MonedaExtranjera, ValorTipoCambio, "
      "TOTAL(CambioVenta) AS Cambio "
      "FROM idsMovtosVentas WHERE IdVenta = :PId AND TipoMovimiento = :PTipo AND Referencia = :PReferencia "
      "AND IdAlmacen = :PIdAlmacen GROUP BY TipoPago, MonedaExtranjera");
  s.Enlazar("PId", idVenta)
      .Enlazar("PTipo", QStringLiteral("A"))
      .Enlazar("PReferencia", QStringLiteral("PAGO"))
      .Enlazar("PIdAlmacen", idAlmacen);
  QList<PagoTicket> pagos;
  while (s.Siguiente())
    pagos.append({s.Real("Importe"), s.Texto("TipoPago"), s.Texto("ClaveMoneda"), s.Texto("MonedaExtranjera"),
                  s.Real("ValorTipoCambio"), s.Real("Cambio")});
  return pagos;
}

// Takes the earliest charge row of the sale. Without one, both credit flags keep the values venta
// came with.
void LeerCargo(bd::Conexion& conexion, int idVenta, VentaTicket& venta) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT TipoPagoCreCon, ContienePagoVentaCredito FROM idsMovtosVentas WHERE IdVenta = :PId "
      "AND TipoMovimiento = :PTipo AND Referencia = :PReferencia ORDER BY IdMovtoVenta LIMIT 1");
  s.Enlazar("PId", idVenta).Enlazar("PTipo", kCargo).Enlazar("PReferencia", kReferenciaCargo);
  if (!s.Siguiente()) return;
  venta.Credito = s.Entero("TipoPagoCreCon") == 1;
  // Only counts for a credit sale, and looks at whether the column holds text, not at what the
  // text says.
  venta.CreditoConPago = venta.Credito && !s.Texto("ContienePagoVentaCredito").isEmpty();
}

}  // namespace

TConfiguracionTicket ObtenerConfiguracionPorTipo(bd::Conexion& conexion, int tipo, int idEmpresa) {
  TConfiguracionTicket c;
  // Declared outside the try so the handler can name the flag being read. It is still empty if the
  // query itself fails, and the log then leaves the column out.
  const char* columna = "";
  try {
    bd::Sentencia s = conexion.Preparar(
        "SELECT * FROM IdsConfiguracionTicket WHERE TipoConfiguracionTicket = :PTipo AND IdEmpresa = "
        ":PIdEmpresa "
        "LIMIT 1");
    s.Enlazar("PTipo", tipo).Enlazar("PIdEmpresa", idEmpresa);
    if (!s.Siguiente()) return c;
    for (const Bandera& b : kBanderas) {
      columna = b.columna;
      // b.campo is evaluated first, then .* applies that member pointer to c.
      c.*b.campo = TextoABooleano(s.Texto(b.columna));
    }
    c.FuenteLugarExpedicion = s.Texto("FuenteLugarExpedicion");
    c.CamposLugarExpedicion = s.Texto("CamposLugarExpedicion");
    c.MensajePie = s.Texto("MensajePie");
    c.CadenaCortarPapel = s.Texto("CadenaCortarPapel");
    c.CadenaAbrirCajon = s.Texto("CadenaAbrirCajon");
    c.CamposDatosCliente = s.Texto("CamposDatosCliente");
    c.IdEmpresa = s.Entero("IdEmpresa");
    c.TipoConfiguracionTicket = s.Entero("TipoConfiguracionTicket");
    c.NumeroDecimalesImportes = s.Entero("NumeroDecimalesImportes");
    c.NumeroDecimalesUnidades = s.Entero("NumeroDecimalesUnidades");
    c.IdTicketServidor = s.Entero("IdTicketServidor");
    return c;
  } catch (const std::exception& e) {
    EscribirLogExcepciones(
        QStringLiteral(
            "Error al obtener Configuracion ticket. LNConfiguracionTickets.ObtenerConfiguracionPorTipo: ") +
        (*columna ? QStringLiteral("columna %1: ").arg(QLatin1String(columna)) : QString()) +
        QString::fromUtf8(e.what()));
    // Returns a new object, not c, which may already hold the flags read before the failure.
    return TConfiguracionTicket{};
  }
}

// LeerPedido has to run first: its warehouse filters the payments, and its seller and customer ids
// drive the lookups below.
VentaTicket CargarVentaTicket(bd::Conexion& conexion, int idVenta, const TConfiguracionTicket& configuracion,
                              int idEmpresa, const QString& claveMonedaBase) {
  VentaTicket v;
  v.Pedido = LeerPedido(conexion, idVenta);
  v.Lineas = LeerLineas(conexion, idVenta, idEmpresa);
  v.Impuestos = LeerImpuestos(conexion, idVenta);
  v.Pagos = LeerPagos(conexion, idVenta, v.Pedido.IdAlmacen);
  LeerCargo(conexion, idVenta, v);
  // Without an order there is no seller or customer to look up, so both texts stay empty.
  if (v.Pedido.IdPedido > 0) {
    v.NombreVendedor = NombreVendedor(conexion, v.Pedido.IdVendedor);
    if (configuracion.DatosCliente)
      v.TextoCliente =
          TextoClienteTicket(conexion, configuracion.CamposDatosCliente, v.Pedido.IdCliente, idEmpresa);
  }
  // An order stored without a currency takes the base one. This must be settled before the next
  // line, which looks up the description by the resulting key.
  v.ClaveMoneda = v.Pedido.ClaveMoneda.isEmpty() ? claveMonedaBase : v.Pedido.ClaveMoneda;
  v.DescripcionMoneda = ObtenerDescripcionPluralPorClaveMoneda(conexion, v.ClaveMoneda);
  return v;
}

TicketGenerado GenerarTicketDe(bd::Conexion& conexion, const ContextoCaja& caja, Avisos& avisos,
                               const OpcionesTicket& opciones, const CargaVentaTicket& cargar) {
  TicketGenerado ticket;
  try {
    ContextoTicket c;
    c.Configuracion = ObtenerConfiguracionPorTipo(conexion, 1, caja.IdEmpresaActual);
    // Covers a missing layout and one that failed to load, as both come back with 0. Leaving here
    // means cargar is not called and no sale is read.
    if (c.Configuracion.IdTicketServidor < 1) {
      avisos.Mostrar(
          QStringLiteral("No es posible imprimir el ticket. La empresa seleccionada no cuenta con una "
                         "configuración de ticket para ventas."));
      return ticket;
    }
    c.Empresa = caja.EmpresaActual;
    c.Almacen = caja.AlmacenActual;
    // This is the register's own user, which can differ from the seller CargarVentaTicket reads
    // from the order.
    c.NombreCajero = NombreVendedor(conexion, caja.CajaActual.IdInfoVendedor);
    c.ClaveMonedaBase = caja.ClaveMonedaEmpresa;
    c.Formatos = Mascaras{caja.FormatoNumero, caja.FormatoMoneda};
    c.DiasCreditoCliente = opciones.DiasCreditoCliente;
    c.ImpuestosVenta = opciones.ImpuestosVenta;
    c.Reimpresion = opciones.Reimpresion;
    c.Ahora = opciones.Ahora;
    ticket.Lineas = ComponerTicket(cargar(c.Configuracion), c);
    ticket.CortarPapel = c.Configuracion.CortarPapel;
    ticket.AbrirCajon = c.Configuracion.AbrirCajon;
    // Set last, so it is true only once the lines have been composed.
    ticket.Generado = true;
  } catch (const std::exception& e) {
    const QString texto = TextoExcepcion(e, QStringLiteral(" Error Generar Ticket: "));
    EscribirLogExcepciones(texto);
    avisos.Mostrar(texto);
    // The cashier sees two messages: the text with the cause, which is also logged, and then this
    // general one.
    avisos.Mostrar(QStringLiteral("Ocurrió un error al generar el ticket"));
    // Clears whatever was filled in before the exception, so a failed ticket carries no lines and
    // no cut or drawer request.
    ticket = TicketGenerado{};
  }
  return ticket;
}

// The closing log entry is also written when no ticket came out, because GenerarTicketDe reports
// standard exceptions through its result. Generado tells the two cases apart, not the log.
TicketGenerado GenerarTicket(bd::Conexion& conexion, const ContextoCaja& caja, Avisos& avisos, int idVenta,
                             const OpcionesTicket& opciones) {
  const QString venta = QString::number(idVenta);
  EscribirLogOperaciones(QStringLiteral("Se inició la impresión del ticket: ") + venta);
  const TicketGenerado ticket =
      GenerarTicketDe(conexion, caja, avisos, opciones, [&](const TConfiguracionTicket& configuracion) {
        return CargarVentaTicket(conexion, idVenta, configuracion, caja.IdEmpresaActual,
                                 caja.ClaveMonedaEmpresa);
      });
  EscribirLogOperaciones(QStringLiteral("Se terminó la impresión del ticket: ") + venta);
  return ticket;
}

}  // namespace zarvo

/*
 * Builds the text lines of a return's receipt. LeerDatosTicketDevolucion first copies the layout,
 * company, branch and customer out of the local store into a plain struct, so that
 * GenerarTicketDevolucion can run on a worker without a database connection. That function fetches
 * the return's lines, and for a reprint its header, from the back office and passes them to
 * ComponerTicketDevolucion. There a short-lived Redactor appends block after block to one list,
 * guided by the layout's switches. The caller gets the lines together with the drawer and cut
 * flags, or a message in their place.
 */
#include "returns/TicketDevolucion.h"

#include "core/Excepciones.h"
#include "core/formats/ImporteConLetra.h"
#include "core/formats/Mascaras.h"
#include "core/formats/Textos.h"
#include "core/store/BaseDatos.h"
#include "payment/FormatoTicket.h"
#include "returns/PuertoDevoluciones.h"
#include "returns/RenglonesDevolucion.h"
#include "returns/RespuestasDevolucion.h"

namespace zarvo {

namespace {

// The last argument of RellenaCadena chooses the alignment: 1 pads after the text, 2 centres it.
QString L(const QString& t, int n) { return RellenaCadena(t, n, 1); }
QString C(const QString& t, int n) { return RellenaCadena(t, n, 2); }
QString R(const QString& t, int n) { return RellenaCadena(t, n, 3); }
// Pads a whole line to the ticket's width; rows made of several cells pass through here last, so a
// row whose cells add up to less still fills the line.
QString Ajustada(const QString& t) { return L(t, kAnchoTicket); }
const QString kGuiones(kAnchoTicket, u'-');

bool Encendido(const QString& valor) { return valor == u"-1"; }

// A drawer or cut flag; an empty or unreadable text is off.
bool Bandera(const QString& valor) {
  // The conversion throws on text it cannot read. Catching it here keeps a bad flag from reaching
  // the catch of GenerarTicketDevolucion, which would replace the whole receipt with an error
  // message.
  try {
    return TextoABooleano(valor);
  } catch (const std::exception&) {
    return false;
  }
}

// Existe turns true only when a row is found, and that is what separates a missing layout from one
// with its switches off. Should several rows match, each overwrites the one before and the last
// one read stands.
ConfiguracionTicketDevolucion LeerConfiguracion(bd::Conexion& conexion, int idEmpresa) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT RazonSocial, RFC, RegimenFiscal, LugarExpedicion, CamposLugarExpedicion, PrecioUnitario, "
      "SubTotal, ImporteTotal, ImporteConLetra, MensajePie, AbrirCajon, CortarPapel "
      "FROM IdsConfiguracionTicket WHERE TipoConfiguracionTicket = 2 AND IdEmpresa = :PIdEmpresa");
  s.Enlazar("PIdEmpresa", idEmpresa);
  ConfiguracionTicketDevolucion k;
  while (s.Siguiente()) {
    k.Existe = true;
    k.RazonSocial = s.Texto("RazonSocial");
    k.RFC = s.Texto("RFC");
    k.RegimenFiscal = s.Texto("RegimenFiscal");
    k.LugarExpedicion = s.Texto("LugarExpedicion");
    k.CamposLugarExpedicion = s.Texto("CamposLugarExpedicion");
    k.PrecioUnitario = s.Texto("PrecioUnitario");
    k.SubTotal = s.Texto("SubTotal");
    k.ImporteTotal = s.Texto("ImporteTotal");
    k.ImporteConLetra = s.Texto("ImporteConLetra");
    k.MensajePie = s.Texto("MensajePie");
    k.AbrirCajon = s.Texto("AbrirCajon");
    k.CortarPapel = s.Texto("CortarPapel");
  }
  return k;
}

// Holds references to the data and the request, so both must outlive it. The lines and the sums
// pile up in members that are not reset, so an instance serves for one call of Redactar.
class Redactor {
 public:
  Redactor(const DatosLocalesTicketDevolucion& d, const SolicitudTicketDevolucion& s) : d_(d), s_(s) {}

  QStringList Redactar(const std::optional<backoffice::clDevoluciones>& encabezado,
                       const QList<backoffice::clDetalleDevolucion>& lineas) {
    Titulos();
    // The titles are already in the list at this point, so without a layout they are the whole
    // receipt.
    if (!d_.Configuracion.Existe) return lineas_;
    Empresa();
    lineas_ << kGuiones;
    Sucursales();
    lineas_ << kGuiones;
    // A new receipt takes series, folio and time from the request, a reprint from the stored
    // return. A reprint without a stored return skips the block, but the dashed line after it is
    // still added.
    if (!s_.Reimpresion)
      Encabezado(s_.Serie, QString::number(s_.Folio), s_.Ahora);
    else if (encabezado)
      Encabezado(encabezado->Serie, QString::number(encabezado->Folio),
                 encabezado->FechaHoraAlta.toLocalTime());
    lineas_ << kGuiones;
    Lineas(lineas);
    Pie();
    return lineas_;
  }

 private:
  void Titulos() {
    if (s_.Reimpresion) lineas_ << C(QStringLiteral("*** REIMPRESIÓN ***"), 23) << QString() << QString();
    lineas_ << C(QStringLiteral("*** DEVOLUCIÓN ***"), 23) << QString() << QString();
  }

  void Empresa() {
    const auto& k = d_.Configuracion;
    if (Encendido(k.RazonSocial)) lineas_ << Ajustada(d_.EmpresaRazonSocial);
    // The label takes 7 columns and the value 33, which makes the 40 of the line. The replacement
    // works on a copy and closes up the ampersand: "A & B" prints as "A&B".
    if (Encendido(k.RFC))
      lineas_ << QStringLiteral("R.F.C: ") +
                     L(QString(d_.EmpresaRFC).replace(QStringLiteral(" & "), QStringLiteral("&")), 33);
    if (Encendido(k.RegimenFiscal)) lineas_ << Ajustada(d_.EmpresaRegimenFiscal);
    // Postal code and mail have no switch in the layout, so they print whenever the layout exists;
    // 4 + 36 and 8 + 32 columns fill the line.
    lineas_ << QStringLiteral("CP: ") + L(d_.EmpresaCP, 36);
    lineas_ << QStringLiteral("Correo: ") + L(d_.EmpresaCorreo, 32);
  }

  void Sucursales() {
    const auto& k = d_.Configuracion;
    if (!Encendido(k.LugarExpedicion)) return;
    // A case-sensitive substring search in the stored list of fields, so the list's separator does
    // not matter.
    const auto tiene = [&k](const char* campo) {
      return k.CamposLugarExpedicion.contains(QLatin1String(campo));
    };
    const QString coma = QStringLiteral(", ");
    for (const auto& a : d_.Sucursales) {
      lineas_ << Ajustada(QStringLiteral("Sucursal: ") + a.Nombre);
      // Street, number and district share the first line, town, state and postal code the second.
      // Each part but the postal code brings its own trailing comma, and a line with no chosen
      // part still prints as blanks.
      QString primera, segunda;
      if (tiene("Calle")) primera += QStringLiteral("Dirección: ") + a.Calle + coma;
      if (tiene("NoExt")) primera += QStringLiteral("No. ") + a.NoExt + coma;
      if (tiene("Colonia")) primera += a.Colonia + coma;
      if (tiene("Municipio")) segunda += a.Municipio + coma;
      if (tiene("Estado")) segunda += a.Estado + coma;
      if (tiene("CP")) segunda += a.CP;
      lineas_ << Ajustada(primera) << Ajustada(segunda);
      lineas_ << Ajustada(QStringLiteral("Teléfono: ") + a.Telefono);
    }
  }

  // Both two-cell rows measure 18 + 1 + 20 + 1 = 40 columns, which keeps the folio and the hour
  // aligned under each other.
  void Encabezado(const QString& serie, const QString& folio, const QDateTime& fecha) {
    lineas_ << Ajustada(L(QStringLiteral("Serie: ") + serie, 18) + u' ' +
                        R(QStringLiteral("Folio: ") + folio, 20) + u' ');
    lineas_ << QString();
    lineas_ << QStringLiteral("Cliente: ") + L(d_.NumeroCliente, 31);
    lineas_ << Ajustada(d_.RazonSocialCliente);
    lineas_ << QString();
    lineas_ << Ajustada(L(QStringLiteral("Fecha: ") + fecha.toString(QStringLiteral("dd/MM/yyyy")), 18) +
                        u' ' + R(QStringLiteral("Hora: ") + fecha.toString(QStringLiteral("HH:mm:ss")), 20) +
                        u' ');
  }

  void Lineas(const QList<backoffice::clDetalleDevolucion>& lineas) {
    const ContextoDevolucion& c = d_.Contexto;
    const auto redondear = [&c](double x) { return RedondearConMascara(x, c.FormatoNumero); };
    const auto dinero = [&c](double x) { return FormatoMonedaSinEspacios(x, c.FormatoMoneda); };
    // The cells 18, 8 and 12 with two blanks between them give 40 columns; the item rows below
    // reuse the first two widths, so change them together.
    lineas_ << Ajustada(L(QStringLiteral("ARTÍCULO"), 18) + u' ' + R(QStringLiteral("CANTIDAD"), 8) + u' ' +
                        R(QStringLiteral("PRECIO"), 12));
    lineas_ << Ajustada(QStringLiteral("DESCRIPCIÓN")) << kGuiones << kGuiones << QString();
    for (const auto& l : lineas) {
      QString linea = L(l.NumeroProducto, 18) + u' ' +
                      R(FormatearNumero(l.Cantidad.ToDouble(), c.FormatoNumero), 8) + u' ';
      if (Encendido(d_.Configuracion.PrecioUnitario)) linea += R(dinero(l.Importe.ToDouble()), 11);
      lineas_ << Ajustada(linea) << Ajustada(l.Producto);
      cantidad_ += l.Cantidad.ToDouble();
      // Each line is rounded before it is added, so the sum agrees with rounded line amounts. With
      // a mask of two decimals, two lines of 3.334 add up as 3.33 + 3.33 = 6.66, while the raw sum
      // 6.668 would give 6.67.
      subtotal_ += redondear(l.SubTotal.ToDouble());
      total_ += redondear(l.Importe.ToDouble());
    }
    // Adding doubles can leave a tiny binary remainder; rounding once more makes the printed total
    // and the amount in words start from the same figure.
    total_ = redondear(total_);
    lineas_ << kGuiones;
    lineas_ << QStringLiteral("     Cantidad de P. ") + R(FormatearNumero(cantidad_, c.FormatoNumero), 20);
    lineas_ << QString();
    if (Encendido(d_.Configuracion.SubTotal))
      lineas_ << QStringLiteral("     Sub-Total ") + R(FormatearNumero(subtotal_, c.FormatoMoneda), 25)
              << QString();
    if (Encendido(d_.Configuracion.ImporteTotal))
      lineas_ << Ajustada(QStringLiteral("     Total:") + R(FormatearNumero(total_, c.FormatoMoneda), 29))
              << QString();
    if (Encendido(d_.Configuracion.ImporteConLetra)) {
      const QString texto = ObtenerImporteConLetra(total_, c.DescripcionMoneda, c.ClaveMoneda);
      lineas_ << ImporteConLetraTicketDevolucion(texto) << QString();
    }
  }

  void Pie() {
    QString pie = d_.Configuracion.MensajePie;
    // Only a double break separates blocks, in upper or lower case; a single one stays in the
    // text. A "|" typed in the message splits it as well. "Gracias<br/><br/>Vuelva pronto" becomes
    // two blocks, each followed by an empty line.
    pie.replace(QStringLiteral("<br/><br/>"), QStringLiteral("|"), Qt::CaseInsensitive);
    for (const QString& pieza : pie.split(u'|', Qt::SkipEmptyParts)) {
      const QString texto = Recortar(pieza);
      // A piece of nothing but blanks survives SkipEmptyParts, so it is dropped here after
      // trimming.
      if (texto.isEmpty()) continue;
      FormatearLineasTicket(lineas_, texto, 2, true);
      lineas_ << QString();
    }
    lineas_ << QStringLiteral(".") << QStringLiteral(".") << QStringLiteral(".");
  }

  const DatosLocalesTicketDevolucion& d_;
  const SolicitudTicketDevolucion& s_;
  QStringList lineas_;
  double cantidad_ = 0, subtotal_ = 0, total_ = 0;
};

}  // namespace

// The limits count the text without its brackets. A text of 39 letters becomes 41 characters
// centred in 45 columns, one of 40 becomes 42 in 50, and one of 60 goes to the left-aligned case.
// The result may be wider than the ticket's 40 columns and is not cut here.
QString ImporteConLetraTicketDevolucion(const QString& texto) {
  const QString entre = u'(' + texto + u')';
  const qsizetype n = texto.size();
  if (n <= 39) return C(entre, 45);
  if (n <= 46) return C(entre, 50);
  if (n <= 59) return C(entre, 60);
  return L(entre, 80);
}

// A company or customer that is not found leaves its fields empty and raises no error; the receipt
// then prints the labels with blank values.
DatosLocalesTicketDevolucion LeerDatosTicketDevolucion(bd::Conexion& conexion,
                                                       const ContextoDevolucion& contexto, int idCliente) {
  DatosLocalesTicketDevolucion d;
  d.Contexto = contexto;
  d.Configuracion = LeerConfiguracion(conexion, contexto.IdEmpresa);

  bd::Sentencia empresa = conexion.Preparar(
      "SELECT RazonSocial, RFC, RegimenFiscal, CP, CorreoContacto FROM IdsEmpresa WHERE IdEmpresa = "
      ":PIdEmpresa "
      "ORDER BY IdEmpresaLocal LIMIT 1");
  empresa.Enlazar("PIdEmpresa", contexto.IdEmpresa);
  if (empresa.Siguiente()) {
    d.EmpresaRazonSocial = empresa.Texto("RazonSocial");
    d.EmpresaRFC = empresa.Texto("RFC");
    d.EmpresaRegimenFiscal = empresa.Texto("RegimenFiscal");
    d.EmpresaCP = empresa.Texto("CP");
    d.EmpresaCorreo = empresa.Texto("CorreoContacto");
  }

  // The branch is the warehouse of the returns register of the user's seller.
  const CajaDevoluciones caja = LeerCajaDevoluciones(conexion, contexto.Usuario);
  bd::Sentencia almacen = conexion.Preparar(
      "SELECT IdAlmacen FROM idsInformacionVendedor WHERE TipoCaja = 2 AND IdInfoVendedor = :PIdVendedor "
      "ORDER BY IdsInfoUsuarioVendedor LIMIT 1");
  almacen.Enlazar("PIdVendedor", caja.IdVendedorAsociado);
  // The branch is reached in steps: user, associated seller, that seller's register of type 2, its
  // warehouse. A missing row or a text that is not a number gives 0, and the next query then looks
  // for warehouse 0.
  const int idAlmacen = almacen.Siguiente() ? almacen.Texto("IdAlmacen").toInt() : 0;
  bd::Sentencia sucursales = conexion.Preparar(
      "SELECT Nombre, Calle, NoExt, Colonia, Municipio, Estado, CP, Telefono FROM IdsAlmacenes "
      "WHERE IdAlmacen = :PIdAlmacen");
  sucursales.Enlazar("PIdAlmacen", idAlmacen);
  while (sucursales.Siguiente())
    d.Sucursales.append({sucursales.Texto("Nombre"), sucursales.Texto("Calle"), sucursales.Texto("NoExt"),
                         sucursales.Texto("Colonia"), sucursales.Texto("Municipio"),
                         sucursales.Texto("Estado"), sucursales.Texto("CP"), sucursales.Texto("Telefono")});

  bd::Sentencia cliente = conexion.Preparar(
      "SELECT NumeroCliente, RazonSocial FROM IdsClientes WHERE ID = :PId AND IdEmpresa = :PIdEmpresa LIMIT "
      "1");
  // The customer must match both the id and the company; the id alone does not select a row.
  cliente.Enlazar("PId", idCliente).Enlazar("PIdEmpresa", contexto.IdEmpresa);
  if (cliente.Siguiente()) {
    d.NumeroCliente = cliente.Texto("NumeroCliente");
    d.RazonSocialCliente = cliente.Texto("RazonSocial");
  }
  return d;
}

QStringList ComponerTicketDevolucion(const DatosLocalesTicketDevolucion& datos,
                                     const SolicitudTicketDevolucion& solicitud,
                                     const std::optional<backoffice::clDevoluciones>& encabezado,
                                     const QList<backoffice::clDetalleDevolucion>& lineas) {
  return Redactor(datos, solicitud).Redactar(encabezado, lineas);
}

std::variant<TicketGenerado, QString> GenerarTicketDevolucion(PuertoDevoluciones& puerto,
                                                              const DatosLocalesTicketDevolucion& datos,
                                                              const SolicitudTicketDevolucion& solicitud) {
  TicketGenerado ticket;
  try {
    // Decided before the back office is asked for anything, so a company without a layout gets its
    // titles even when the service is down. Generado keeps its default and tells the caller that
    // this is not a full receipt.
    if (!datos.Configuracion.Existe) {
      ticket.Lineas = ComponerTicketDevolucion(datos, solicitud, std::nullopt, {});
      return ticket;
    }
    std::optional<backoffice::clDevoluciones> encabezado;
    if (solicitud.Reimpresion) {
      // Filas gives no rows when the service reports a failure, which leaves the header empty and
      // the reprint goes on without that block. No answer at all throws, and the reprint ends in
      // the message below.
      const auto devoluciones = devoluciones::Filas(puerto.ObtenerDevolucion(solicitud.IdDevolucion));
      if (!devoluciones.isEmpty()) encabezado = devoluciones.front();
    }
    const auto lineas = devoluciones::Filas(puerto.ObtenerDetalleDevolucion(solicitud.IdDevolucion));
    ticket.Lineas = ComponerTicketDevolucion(datos, solicitud, encabezado, lineas);
    ticket.Generado = true;
    ticket.AbrirCajon = Bandera(datos.Configuracion.AbrirCajon);
    ticket.CortarPapel = Bandera(datos.Configuracion.CortarPapel);
    return ticket;
  } catch (const std::exception& e) {
    // The exception stops here and becomes the text alternative of the result, so lines composed
    // so far are dropped; the prefix tells a failed reprint from a failed first receipt.
    return TextoExcepcion(e, solicitud.Reimpresion
                                 ? QStringLiteral(" Error al generar reimpresión de ticket devolución : ")
                                 : QStringLiteral(" Error al generar el ticket de devolución : "));
  }
}

}  // namespace zarvo

/*
 * Builds the printed ticket of a cash withdrawal or deposit. GenerarTicketDepositoRetiro gathers
 * the layout, names and currency text from the store and the register's context, then
 * ComponerTicketDepositoRetiro turns them into lines without touching the store. The lines are
 * appended by one Redactor from top to bottom, so the order of its calls is the order on paper.
 * Failures at any step end in one catch, because the movement is already stored and must not seem
 * to have failed with its ticket.
 */
#include "register/TicketDepositoRetiro.h"

#include "core/Avisos.h"
#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/formats/ImporteConLetra.h"
#include "core/formats/Mascaras.h"
#include "core/formats/Textos.h"
#include "core/store/BaseDatos.h"
#include "payment/FormatoTicket.h"
#include "payment/LNMonedas.h"
#include "register/LNSkims.h"

namespace zarvo {
namespace {

// These three differ only in the mode they pass to RellenaCadena (1, 2 or 3); n is the width asked
// for.
QString L(const QString& x, int n) { return RellenaCadena(x, n, 1); }
QString C(const QString& x, int n) { return RellenaCadena(x, n, 2); }
QString R(const QString& x, int n) { return RellenaCadena(x, n, 3); }

// Keeps references to the data and the context, so it must not outlive them;
// ComponerTicketDepositoRetiro uses it within one expression. It serves one ticket: a second
// Redactar would append to the lines of the first.
class Redactor {
 public:
  Redactor(const DatosTicketDepositoRetiro& d, const ContextoTicketDepositoRetiro& c)
      : d_(d), c_(c), k_(c.Configuracion) {}

  QStringList Redactar() {
    Empresa();
    Guiones();
    Direccion();
    Guiones();
    Fija(L(QStringLiteral("Caja: ") + c_.NombreCaja, 18));
    // Shift 12 and movement 3 print as "Folio: 12-3".
    Fija(L(QStringLiteral("Folio: ") + QString::number(d_.IdTurno) + QLatin1Char('-') +
               QString::number(d_.Numero),
           18));
    // The parts add up to the full line: 18 + 1 + 20 + 1 = 40 columns. The label and a date take
    // 17 of the first 18.
    Fija(L(QStringLiteral("Fecha: ") + c_.Ahora.toString(QStringLiteral("dd/MM/yyyy")), 18) +
         QLatin1Char(' ') + R(QStringLiteral("Hora: ") + c_.Ahora.toString(QStringLiteral("HH:mm:ss")), 20) +
         QLatin1Char(' '));
    Fija(L(QStringLiteral("Vendedor: ") + c_.Usuario, 18));
    Guiones();
    if (d_.IdTipoSkim == kSkimRetiro) lineas_.append(C(QStringLiteral("== RETIRO DE EFECTIVO =="), 45));
    if (d_.IdTipoSkim == kSkimDeposito) lineas_.append(C(QStringLiteral("== DEPÓSITO DE EFECTIVO =="), 45));
    lineas_.append(QString());
    Guiones();
    // Spaces from the mask are dropped, so that the only one left separates amount and currency:
    // "$ 150.00" would become "$150.00" before the key is added.
    const QString importe = FormatearNumero(d_.Importe, c_.FormatoMoneda).remove(QLatin1Char(' '));
    Fija(L(d_.Concepto, 18) + QLatin1Char(' ') + R(importe + QLatin1Char(' ') + d_.ClaveMoneda, 20));
    Guiones();
    ImporteConLetra();
    Pie();
    for (int i = 0; i < 5; ++i) lineas_.append(QStringLiteral("."));
    return lineas_;
  }

 private:
  void Fija(const QString& x) { lineas_.append(L(x, kAnchoTicket)); }
  void Guiones() { lineas_.append(QString(kAnchoTicket, QLatin1Char('-'))); }

  void Empresa() {
    const TEmpresa& e = c_.Empresa;
    // Without a company the block is empty, but Redactar still prints the rules around it.
    if (e.IdEmpresa <= 0) return;
    if (k_.RazonSocial) Fija(e.RazonSocial);
    // Label and value share the 40 columns: 7 + 33 here, 4 + 36 for the postal code and 8 + 32 for
    // the mail. " & " closes up to "&" in a copy, as the company's record is const.
    if (k_.RFC)
      Fija(QStringLiteral("R.F.C: ") +
           L(QString(e.RFC).replace(QStringLiteral(" & "), QStringLiteral("&"), Qt::CaseInsensitive), 33));
    if (k_.RegimenFiscal) Fija(e.RegimenFiscal);
    if (k_.CP) Fija(QStringLiteral("CP: ") + L(e.CP, 36));
    if (k_.CorreoContacto) Fija(QStringLiteral("Correo: ") + L(e.CorreoContacto, 32));
  }

  void Direccion() {
    if (!k_.LugarExpedicion) return;
    const QString& campos = k_.CamposLugarExpedicion;
    // A plain, case-sensitive search in the setting's text: a part is printed when its name
    // appears anywhere in it.
    const auto tiene = [&campos](const char* parte) { return campos.contains(QLatin1String(parte)); };
    if (k_.FuenteLugarExpedicion == QLatin1String("A")) {
      const TAlmacen& a = c_.Almacen;
      const QString b = QStringLiteral(" ");
      Fija(QStringLiteral("Sucursal: ") + a.Nombre);
      if (tiene("Calle")) Fija(a.Calle);
      // Unlike the company's address below, a warehouse line with no listed part is left out. With
      // NoExt 12 and Colonia Centro this one reads "No. 12 Centro".
      QString numero;
      if (tiene("NoExt")) numero += QStringLiteral("No. ") + a.NoExt + b;
      if (tiene("Colonia")) numero += a.Colonia + b;
      if (!numero.isEmpty()) Fija(numero);
      QString lugar;
      if (tiene("Municipio")) lugar += a.Municipio + b;
      if (tiene("Estado")) lugar += a.Estado + b;
      if (tiene("CP")) lugar += a.CP;
      if (!lugar.isEmpty()) Fija(lugar);
      if (k_.TelefonoAlmacen) Fija(QStringLiteral("Teléfono: ") + a.Telefono);
    } else {
      const TEmpresa& e = c_.Empresa;
      const QString coma = QStringLiteral(", ");
      // Both lines print even when no part is listed: blank lines keep the
      // ticket's length.
      QString primera;
      // The label belongs to the street, so it goes when the street is not listed, even if other
      // parts follow.
      if (tiene("Calle")) primera += QStringLiteral("Dirección: ") + e.Calle + coma;
      if (tiene("NoExt")) primera += QStringLiteral("No. ") + e.NoExt + coma;
      if (tiene("Colonia")) primera += e.Colonia + coma;
      Fija(primera);
      QString segunda;
      if (tiene("Municipio")) segunda += e.Municipio + coma;
      if (tiene("Estado")) segunda += e.Estado + coma;
      if (tiene("CP")) segunda += e.CP;
      Fija(segunda);
      if (k_.Telefono) Fija(QStringLiteral("Teléfono: ") + e.Telefono);
    }
  }

  void ImporteConLetra() {
    if (!k_.ImporteConLetra) return;
    lineas_.append(QString());
    lineas_.append(QString());
    // An amount of 0 keeps the two blank lines above but gets no words.
    if (d_.Importe <= 0) return;
    const QString texto = ObtenerImporteConLetra(d_.Importe, d_.DescripcionMoneda, d_.ClaveMoneda);
    const QString entre = QLatin1Char('(') + texto + QLatin1Char(')');
    // Measured without the parentheses: a text of 39 characters makes 41 with them and is set in a
    // width of 45, one of 46 makes 48 in 50.
    const qsizetype n = texto.size();
    if (n <= 39)
      lineas_.append(C(entre, 45));
    else if (n <= 46)
      lineas_.append(C(entre, 50));
    else if (n <= 59)
      lineas_.append(C(entre, 60));
    else
      lineas_.append(L(entre, 80));
    lineas_.append(QString());
  }

  void Pie() {
    // A footer made only of breaks and blanks prints nothing, not even its empty lines.
    if (QString(k_.MensajePie).remove(QStringLiteral("<br/><br/>")).trimmed().isEmpty()) return;
    QString pie = k_.MensajePie;
    // The double break becomes a one-character separator for split: "A<br/><br/>B" turns into
    // "A|B" and prints as two blocks, each followed by a blank line. A "|" already in the message
    // splits it as well.
    pie.replace(QStringLiteral("<br/><br/>"), QStringLiteral("|"), Qt::CaseInsensitive);
    for (const QString& pieza : pie.split(QLatin1Char('|'))) {
      FormatearLineasTicket(lineas_, pieza.trimmed(), 2, true);
      lineas_.append(QString());
    }
  }

  const DatosTicketDepositoRetiro& d_;
  const ContextoTicketDepositoRetiro& c_;
  const TConfiguracionTicket& k_;
  QStringList lineas_;
};

QString NombreCaja(bd::Conexion& conexion, int idCaja) {
  auto s = conexion.Preparar(
      "SELECT Caja FROM idsInformacionVendedor WHERE TipoCaja = 1 AND IdCaja = :PIdCaja LIMIT 1");
  s.Enlazar("PIdCaja", idCaja);
  // A register without a matching row prints with an empty name; it does not stop the ticket.
  return s.Siguiente() ? s.Texto("Caja") : QString();
}

}  // namespace

QStringList ComponerTicketDepositoRetiro(const DatosTicketDepositoRetiro& datos,
                                         const ContextoTicketDepositoRetiro& contexto) {
  return Redactor(datos, contexto).Redactar();
}

TicketGenerado GenerarTicketDepositoRetiro(bd::Conexion& conexion, const ContextoCaja& caja, Avisos& avisos,
                                           const QString& usuario, DatosTicketDepositoRetiro datos,
                                           const QDateTime& ahora) {
  TicketGenerado ticket;
  try {
    ContextoTicketDepositoRetiro c;
    c.Configuracion = ObtenerConfiguracionPorTipo(conexion, 1, caja.IdEmpresaActual);
    if (c.Configuracion.IdTicketServidor == 0) return ticket;
    c.Empresa = caja.EmpresaActual;
    c.Almacen = caja.AlmacenActual;
    c.NombreCaja = NombreCaja(conexion, caja.CajaActual.IdCaja);
    c.Usuario = usuario;
    c.FormatoMoneda = caja.FormatoMoneda;
    c.Ahora = ahora;
    // A description given by the caller is kept. The lookup writes into datos, which is taken by
    // value, so the caller's copy stays as it was.
    if (datos.DescripcionMoneda.isEmpty())
      datos.DescripcionMoneda = ObtenerDescripcionPluralPorClaveMoneda(conexion, datos.ClaveMoneda);
    ticket.Lineas = ComponerTicketDepositoRetiro(datos, c);
    // Set only once the lines exist, since a throw above must not report a ticket.
    ticket.Generado = true;
    ticket.CortarPapel = c.Configuracion.CortarPapel;
    ticket.AbrirCajon = c.Configuracion.AbrirCajon;
    return ticket;
  } catch (const std::exception& e) {
    const QString texto =
        NombreExcepcion(e) + QStringLiteral(" Error Generar Ticket: ") + QString::fromUtf8(e.what());
    EscribirLogExcepciones(texto);
    avisos.Mostrar(texto);
    avisos.Mostrar(QStringLiteral("Ocurrió un error al generar el ticket"));
    return {};
  }
}

}  // namespace zarvo

/*
 * Takes the cash cut of a day's returns and builds its ticket. PrepararCorteDevolucion reads from
 * the store what the cut needs, RealizarCorteDevolucion does the back-office calls with that
 * request and no store access, and GuardarEnlacesCorteDevolucion then writes to the store the
 * links still owed. That last step matters even when no cut was made, because earlier debts are
 * settled before today's returns are asked for. The remaining functions list recorded cuts and
 * turn one into ticket data, so a reprint goes through the same ticket code as a new cut.
 */
#include "returns/CorteDevolucion.h"

#include <QMap>
#include <QSet>

#include "core/Excepciones.h"
#include "core/formats/Mascaras.h"
#include "core/formats/Textos.h"
#include "core/store/BaseDatos.h"
#include "payment/FormatoTicket.h"
#include "returns/CierreDevolucion.h"
#include "returns/PuertoDevoluciones.h"
#include "returns/RenglonesDevolucion.h"
#include "returns/RespuestasDevolucion.h"

namespace zarvo {

using backoffice::clDetalleCorteCajaDevolucionConDetDevolucion;
using backoffice::clDevoluciones;

namespace {

// Has a blank at both ends: RechazoRegistrado trims it before writing the log, while
// FalloRegistrado gets it as it stands.
const QString kContextoCorte = QStringLiteral(" Error al confirmar el corte devolución : ");
const QString kFlagNoActualizado = QStringLiteral("No se pudo actualizar corte en la devolución: ");

// A refusal is shown and written to the exception log with its text; empty
// when the call was accepted.
QString RechazoRegistrado(const std::optional<backoffice::respuesta>& r, const QString& prefijo = {}) {
  // An empty text means accepted, and callers test just that. So the prefix is added to a real
  // refusal alone; a prefix on an empty text would turn a success into a refusal.
  const QString m = devoluciones::Rechazo(r);
  if (!m.isEmpty()) EscribirLogExcepciones(kContextoCorte.trimmed() + u' ' + prefijo + m);
  return m.isEmpty() ? m : prefijo + m;
}

const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");

QString L(const QString& t, int n) { return RellenaCadena(t, n, 1); }
QString C(const QString& t, int n) { return RellenaCadena(t, n, 2); }
QString R(const QString& t, int n) { return RellenaCadena(t, n, 3); }
QString Ajustada(const QString& t) { return L(t, kAnchoTicket); }

// The register a cut is taken on: the user's sales register, or the
// returns register for a user who has none.
struct CajaCorte {
  // Stays false when neither register was found; IdUsuarioVendedor is then empty too, which
  // PrepararCorteDevolucion turns into its message.
  bool Encontrada = false;
  int IdCaja = 0;
  QString Caja;
  QString IdUsuarioVendedor;
};

// Tries the register configured for the user among the rows with TipoCaja 1, then the returns
// register among those with TipoCaja 2. The second is also used when a sales register is
// configured but has no row in idsInformacionVendedor.
CajaCorte LeerCajaCorte(bd::Conexion& conexion, const QString& usuario, const QString& cajaDevoluciones) {
  bd::Sentencia configuracion =
      conexion.Preparar("SELECT NumeroCaja FROM IdsConfiguracion WHERE Usuario = :PUsuario COLLATE NOCASE");
  // The user is trimmed and put in lower case here, and NOCASE covers the stored side, so "Ana "
  // finds a row saved as "ANA".
  configuracion.Enlazar("PUsuario", usuario.trimmed().toLower());
  const QString cajaVentas =
      configuracion.Siguiente() ? configuracion.Texto("NumeroCaja").trimmed() : QString();
  const auto leer = [&conexion](int tipo, const QString& caja) {
    CajaCorte c;
    // A blank register number counts as not found, without asking the store; otherwise it could
    // match a row whose Caja is empty.
    if (caja.isEmpty()) return c;
    bd::Sentencia s = conexion.Preparar(
        "SELECT IdCaja, Caja, IdUsuarioVendedor FROM idsInformacionVendedor "
        "WHERE TipoCaja = :PTipo AND Caja = :PCaja ORDER BY IdsInfoUsuarioVendedor LIMIT 1");
    s.Enlazar("PTipo", tipo).Enlazar("PCaja", caja);
    if (s.Siguiente()) c = {true, s.Texto("IdCaja").toInt(), s.Texto("Caja"), s.Texto("IdUsuarioVendedor")};
    return c;
  };
  CajaCorte c = leer(1, cajaVentas);
  if (!c.Encontrada) c = leer(2, cajaDevoluciones.trimmed());
  return c;
}

struct Cifras {
  double Importe = 0;
  double Cantidad = 0;
};

// Rounds each amount before adding it, then rounds the sum to drop what adding doubles leaves
// behind. With a mask of two decimals, 10.004 and 10.004 give 10.00 + 10.00 = 20.00, not 20.01.
// Cantidad adds the product units of the returns, so returns of 3 and 2 units give 5; its rounding
// is left to the caller.
Cifras Sumar(const QList<clDevoluciones>& devoluciones, const QString& mascara) {
  Cifras c;
  for (const auto& d : devoluciones) {
    c.Importe += RedondearConMascara(d.ImporteTotal.ToDouble(), mascara);
    c.Cantidad += d.CantidadProductos.ToDouble();
  }
  c.Importe = RedondearConMascara(c.Importe, mascara);
  return c;
}

// The cut recorded by this request, among the day's cuts.
int BuscarCorte(PuertoDevoluciones& puerto, const SolicitudCorteDevolucion& s,
                const backoffice::DatosAgregarCorteCajaDevolucionRetornaId& datos) {
  const QDate dia = s.Ahora.date();
  const auto cortes = devoluciones::Filas(
      puerto.ObtenerCortesCaja(QDateTime(dia, QTime(0, 0)), QDateTime(dia.addDays(1), QTime(0, 0))));
  // Compared in whole seconds, so a recorded date that comes back without milliseconds still
  // matches. The amounts are not part of the match; warehouse, register, user, both counts and the
  // second are.
  const qint64 segundo = datos.FechaCorte.toSecsSinceEpoch();
  for (const auto& c : cortes)
    if (c.IdCorteCajaDevolucion > 0 && c.IdAlmacen == datos.IdAlmacen && c.IdCaja == datos.IdCaja &&
        c.IdUsuarioRealizaCorte == datos.IdUsuarioRealizaCorte &&
        c.CantidadDevoluciones == datos.CantidadDevoluciones &&
        c.CantidadDevolucionesCanceladas == datos.CantidadDevolucionesCanceladas &&
        c.FechaCorte.toSecsSinceEpoch() == segundo)
      return c.IdCorteCajaDevolucion;
  return 0;
}

// The owed links and flags of earlier cuts, each under its own cut. A cut's
// links are read back first: one whose answer was lost is not sent again.
void SaldarEnlaces(PuertoDevoluciones& puerto, const SolicitudCorteDevolucion& s,
                   ResultadoCorteDevolucion& res) {
  QMap<int, QSet<int>> enlazadas;  // by cut, the returns it holds
  for (const EnlaceCorteDevolucion& e : s.EnlacesDebidos) {
    try {
      // The links of a cut are read once and kept for its other owed returns. If the reading
      // throws, nothing is kept, and the next owed return of that cut tries again.
      if (!enlazadas.contains(e.IdCorte)) {
        QSet<int> ids;
        // Finished and cancelled returns come in separate answers, and an owed return may be in
        // either, so both are joined before looking for it.
        for (const bool canceladas : {false, true})
          for (const auto& d : devoluciones::Filas(puerto.ObtenerDetallesCorte(e.IdCorte, canceladas)))
            ids.insert(d.IdDevolucion);
        enlazadas.insert(e.IdCorte, ids);
      }
      // If cut 7 already holds return 11 but not 12, and both are owed, 11 skips this step and
      // gets just its flag, while 12 is linked first and then flagged.
      if (!enlazadas[e.IdCorte].contains(e.IdDevolucion)) {
        if (const QString m =
                RechazoRegistrado(puerto.AgregarDetalleCorteCajaDevolucion(e.IdCorte, e.IdDevolucion));
            !m.isEmpty()) {
          res.Mensajes << m;
          // Leaves the return out of EnlacesSaldados, so its row stays in the store and the next
          // cut tries again.
          continue;
        }
        enlazadas[e.IdCorte].insert(e.IdDevolucion);
      }
      if (const QString m = RechazoRegistrado(puerto.ActualizarCorteCajaDevolucion(e.IdDevolucion, true),
                                              kFlagNoActualizado);
          !m.isEmpty()) {
        res.Mensajes << m;
        continue;
      }
      // Reached once the return is linked and its flag accepted; GuardarEnlacesCorteDevolucion
      // deletes the rows of the ids listed here.
      res.EnlacesSaldados << e.IdDevolucion;
    } catch (const std::exception& error) {
      // Caught for each return, so one failed call does not keep the other debts from being tried.
      res.Mensajes << devoluciones::FalloRegistrado(error, kContextoCorte);
    }
  }
}

// Returns owed to an earlier cut are not this cut's.
QList<clDevoluciones> SinDebidas(const QList<clDevoluciones>& devoluciones,
                                 const SolicitudCorteDevolucion& s) {
  // An owed return may still lack its flag, so the back office can list it again as being without
  // a cut. With 11 owed and 11 and 12 listed, 12 alone is kept. The list compared is the
  // request's, so returns settled a moment ago are left out as well.
  QList<clDevoluciones> propias;
  for (const auto& d : devoluciones) {
    bool debida = false;
    for (const EnlaceCorteDevolucion& e : s.EnlacesDebidos)
      debida = debida || e.IdDevolucion == d.IdDevolucion;
    if (!debida) propias << d;
  }
  return propias;
}

void LineasCorte(QStringList& lineas, const QList<clDetalleCorteCajaDevolucionConDetDevolucion>& detalle,
                 const ContextoDevolucion& c) {
  for (const auto& l : detalle) {
    // The columns add up to 18 + 1 + 8 + 1 + 11 = 39 characters; the description goes on a line of
    // its own below.
    lineas << Ajustada(L(l.CodigoProducto, 18) + u' ' +
                       R(FormatearNumero(l.Cantidad.ToDouble(), c.FormatoNumero), 8) + u' ' +
                       R(FormatoMonedaSinEspacios(l.Importe.ToDouble(), c.FormatoMoneda), 11));
    lineas << Ajustada(l.DescripProducto);
  }
}

}  // namespace

std::variant<SolicitudCorteDevolucion, QString> PrepararCorteDevolucion(bd::Conexion& conexion,
                                                                        const ContextoDevolucion& contexto,
                                                                        const QDateTime& ahora) {
  const CajaDevoluciones devoluciones = LeerCajaDevoluciones(conexion, contexto.Usuario);
  if (!devoluciones.Encontrada) return QStringLiteral("No cuenta con caja de devoluciones asignada");
  SolicitudCorteDevolucion s;
  s.Contexto = contexto;
  s.IdAlmacen = devoluciones.IdAlmacen;
  s.Almacen = devoluciones.Almacen;
  // The register may come without a warehouse name; it is then looked up by id. If that finds
  // nothing the name stays blank and the cut goes on, since the name is for the ticket.
  if (s.Almacen.trimmed().isEmpty()) {
    bd::Sentencia almacen =
        conexion.Preparar("SELECT Nombre FROM IdsAlmacenes WHERE IdAlmacen = :PIdAlmacen");
    almacen.Enlazar("PIdAlmacen", s.IdAlmacen);
    if (almacen.Siguiente()) s.Almacen = almacen.Texto("Nombre");
  }
  s.IdVendedor = devoluciones.IdVendedorAsociado;
  // Each status text is paired with the address of the request field it fills, so both go through
  // the same lookup and the same message.
  for (const auto& [estatus, id] : {std::pair{QStringLiteral("TERMINADA"), &s.IdEstatusTerminada},
                                    std::pair{QStringLiteral("CANCELADA"), &s.IdEstatusCancelada}}) {
    *id = LeerIdEstatusDevolucion(conexion, estatus);
    // Without both ids the same returns would be asked for, and linked, twice.
    if (*id == 0) return QStringLiteral("No se encontró el estatus %1 de las devoluciones").arg(estatus);
  }
  const CajaCorte caja = LeerCajaCorte(conexion, contexto.Usuario, devoluciones.NumeroCajaDevolucion);
  bool ok = false;
  // Also covers a user with no register at all: LeerCajaCorte then returns an empty user id, which
  // does not convert, and the request is refused here. Encontrada therefore needs no check of its
  // own.
  s.IdUsuarioRealizaCorte = caja.IdUsuarioVendedor.trimmed().toInt(&ok);
  if (!ok) return QStringLiteral("El usuario vendedor de la caja no es válido");
  s.IdCaja = caja.IdCaja;
  s.Caja = caja.Caja;
  s.Usuario = Recortar(contexto.Usuario);
  s.Ahora = ahora;
  // A row with a cut id above zero is an owed link; COALESCE makes a null id count as zero, so
  // rows without a cut are passed over. Warehouse and seller limit the list to the debts this
  // register may settle.
  bd::Sentencia debidas = conexion.Preparar(
      "SELECT IdDevolucion, IdCorteCajaDevolucion FROM IdsDevoluciones WHERE COALESCE(IdCorteCajaDevolucion, "
      "0) > 0 AND IdAlmacen = :PIdAlmacen AND IdVendedor = :PIdVendedor ORDER BY IdDevolucionLocal");
  debidas.Enlazar("PIdAlmacen", s.IdAlmacen).Enlazar("PIdVendedor", s.IdVendedor);
  while (debidas.Siguiente())
    s.EnlacesDebidos << EnlaceCorteDevolucion{
        debidas.Entero("IdDevolucion"), debidas.Entero("IdCorteCajaDevolucion"), s.IdAlmacen, s.IdVendedor};
  return s;
}

// Call it with the result of RealizarCorteDevolucion even if Realizado is false, as
// EnlacesSaldados may be filled by then. Old debts in neither list keep their rows untouched.
void GuardarEnlacesCorteDevolucion(bd::Conexion& conexion, const ResultadoCorteDevolucion& r) {
  if (r.EnlacesSaldados.isEmpty() && r.EnlacesDebidos.isEmpty()) return;
  bd::Transaccion transaccion(conexion);
  // The condition on the cut id spares a row of the same return that has no cut.
  const auto olvidar = [&conexion](int idDevolucion) {
    bd::Sentencia s = conexion.Preparar(
        "DELETE FROM IdsDevoluciones WHERE IdDevolucion = :PIdDevolucion AND COALESCE(IdCorteCajaDevolucion, "
        "0) > 0");
    s.Enlazar("PIdDevolucion", idDevolucion).Ejecutar();
  };
  for (const int id : r.EnlacesSaldados) olvidar(id);
  for (const EnlaceCorteDevolucion& e : r.EnlacesDebidos) {
    // Removing the earlier owed row first keeps a return to one owed row, also when the same
    // result is saved twice.
    olvidar(e.IdDevolucion);
    bd::Sentencia s = conexion.Preparar(
        "INSERT INTO IdsDevoluciones (IdDevolucion, IdCorteCajaDevolucion, IdAlmacen, IdVendedor) VALUES "
        "(:PIdDevolucion, :PIdCorte, :PIdAlmacen, :PIdVendedor)");
    s.Enlazar("PIdDevolucion", e.IdDevolucion)
        .Enlazar("PIdCorte", e.IdCorte)
        .Enlazar("PIdAlmacen", e.IdAlmacen)
        .Enlazar("PIdVendedor", e.IdVendedor)
        .Ejecutar();
  }
  // Confirmed once at the end, so the deletes and inserts count as one change; stopping between
  // them could lose a debt.
  transaccion.Confirmar();
}

ResultadoCorteDevolucion RealizarCorteDevolucion(PuertoDevoluciones& puerto,
                                                 const SolicitudCorteDevolucion& s) {
  ResultadoCorteDevolucion res;
  const QString& mascara = s.Contexto.FormatoNumero;
  const QDate dia = s.Ahora.date();
  const QDateTime desde(dia, QTime(0, 0)), hasta(dia.addDays(1), QTime(0, 0));
  // Runs before today's returns are read, and a failure in it does not stop the cut: it leaves
  // messages and the debt stays.
  SaldarEnlaces(puerto, s, res);
  // Both lists must arrive before anything is recorded. If either call fails the cut ends here,
  // since a header with half the figures could not be told from a complete one.
  QList<clDevoluciones> terminadas, canceladas;
  try {
    terminadas = SinDebidas(devoluciones::Filas(puerto.ObtenerDevolucionesSinCorte(
                                desde, hasta, s.IdAlmacen, s.IdVendedor, s.IdEstatusTerminada)),
                            s);
    canceladas = SinDebidas(devoluciones::Filas(puerto.ObtenerDevolucionesSinCorte(
                                desde, hasta, s.IdAlmacen, s.IdVendedor, s.IdEstatusCancelada)),
                            s);
  } catch (const std::exception& e) {
    res.Mensajes << devoluciones::FalloRegistrado(e, kContextoCorte);
    return res;
  }
  if (terminadas.isEmpty() && canceladas.isEmpty()) {
    res.Mensajes << QStringLiteral("No se encontraron registros");
    return res;
  }
  const Cifras t = Sumar(terminadas, mascara), c = Sumar(canceladas, mascara);
  res.ImporteTotal = t.Importe;
  res.ImporteTotalCancelado = c.Importe;
  // The units were added as decimals and are made whole here, because the header takes integers.
  res.CantidadDevoluciones = static_cast<int>(RedondearEntero(t.Cantidad));
  res.CantidadDevolucionesCanceladas = static_cast<int>(RedondearEntero(c.Cantidad));

  backoffice::DatosAgregarCorteCajaDevolucionRetornaId datos;
  datos.IdAlmacen = s.IdAlmacen;
  datos.IdCaja = s.IdCaja;
  // Sent from the value already rounded, the same one the ticket prints, so header and paper
  // agree.
  datos.ImporteTotal = backoffice::soap::Decimal::DesdeDouble(res.ImporteTotal);
  datos.CantidadDevoluciones = res.CantidadDevoluciones;
  datos.ImporteTotalCancelado = backoffice::soap::Decimal::DesdeDouble(res.ImporteTotalCancelado);
  datos.CantidadDevolucionesCanceladas = res.CantidadDevolucionesCanceladas;
  datos.FechaCorte = s.Ahora;
  datos.IdUsuarioRealizaCorte = s.IdUsuarioRealizaCorte;

  // Holds why the answer to the header was lost, and stays empty when it arrived. A refusal is a
  // clear answer and returns at once; an exception, no answer, or an id that is not a positive
  // number leaves it unknown whether the cut was recorded.
  QString perdida;
  try {
    const auto r = puerto.AgregarCorteCajaDevolucion(datos);
    if (r && r->idRespuesta != 0) {
      res.Mensajes << RechazoRegistrado(r);
      return res;
    }
    // Text that is not a number converts to 0, so it falls into the lost case below.
    res.IdCorte = r ? r->valorRespuesta.trimmed().toInt() : 0;
    if (res.IdCorte <= 0) perdida = devoluciones::kSinRespuesta;
  } catch (const std::exception& e) {
    perdida = devoluciones::FalloRegistrado(e, kContextoCorte);
  }
  if (!perdida.isEmpty()) {
    // The cut may be recorded: adopt it rather than record a second one.
    try {
      res.IdCorte = BuscarCorte(puerto, s, datos);
    } catch (const std::exception&) {
      // A failed search counts as not found: the user gets the message of the lost header, and no
      // link is sent without a cut id.
      res.IdCorte = 0;
    }
    if (res.IdCorte <= 0) {
      res.Mensajes << perdida;
      return res;
    }
    res.Adoptado = true;
  }
  // From here on the cut exists. Later failures add messages and debts, but none of them returns
  // early or takes Realizado back.
  res.Realizado = true;

  // A return whose link or flag did not go is owed to this cut: counted
  // here, it must never be counted by the next one.
  for (const auto* lista : {&terminadas, &canceladas})
    for (const auto& d : *lista) {
      // Built before the calls so that a refused link, a refused flag and an exception all record
      // the same debt.
      const EnlaceCorteDevolucion debido{d.IdDevolucion, res.IdCorte, s.IdAlmacen, s.IdVendedor};
      try {
        if (const QString m =
                RechazoRegistrado(puerto.AgregarDetalleCorteCajaDevolucion(res.IdCorte, d.IdDevolucion));
            !m.isEmpty()) {
          res.Mensajes << m;
          res.EnlacesDebidos << debido;
          // Skips the flag: a return flagged without its link would drop out of later lists while
          // missing from this cut.
          continue;
        }
        if (const QString m = RechazoRegistrado(puerto.ActualizarCorteCajaDevolucion(d.IdDevolucion, true),
                                                kFlagNoActualizado);
            !m.isEmpty()) {
          res.Mensajes << m;
          res.EnlacesDebidos << debido;
        }
      } catch (const std::exception& e) {
        res.Mensajes << devoluciones::FalloRegistrado(e, kContextoCorte);
        // An exception does not tell whether the link got through. Owing it is enough, because
        // SaldarEnlaces reads the cut's links before sending any.
        res.EnlacesDebidos << debido;
      }
    }

  DatosTicketCorteDevolucion ticket;
  ticket.IdCorte = res.IdCorte;
  ticket.FechaCorte = s.Ahora.toString(kFormatoFecha);
  ticket.Usuario = s.Usuario;
  ticket.Caja = s.Caja;
  ticket.Almacen = s.Almacen;
  ticket.ImporteTotal = FormatoMonedaSinEspacios(res.ImporteTotal, s.Contexto.FormatoMoneda);
  ticket.ImporteCancelado = FormatoMonedaSinEspacios(res.ImporteTotalCancelado, s.Contexto.FormatoMoneda);
  ticket.CantidadDevoluciones = res.CantidadDevoluciones;
  ticket.CantidadCanceladas = res.CantidadDevolucionesCanceladas;
  ticket.Ahora = s.Ahora;
  // A ticket that fails leaves res.Ticket at its defaults and adds a message; the cut stands, and
  // can be printed later through DatosReimpresionCorte.
  try {
    res.Ticket = GenerarTicketCorteDevolucion(puerto, ticket, s.Contexto);
  } catch (const std::exception& e) {
    res.Mensajes << devoluciones::FalloRegistrado(e,
                                                  QStringLiteral(" Error al generar ticket devolución : "));
  }
  res.Mensajes << QStringLiteral("Corte Caja realizado con éxito");
  return res;
}

// Reads the lines back from the back office instead of using the returns just sent. A return whose
// link was refused is thus in the totals but not in the detail. Generado is set after both
// readings, so an exception never leaves a half-made ticket.
TicketGenerado GenerarTicketCorteDevolucion(PuertoDevoluciones& puerto,
                                            const DatosTicketCorteDevolucion& datos,
                                            const ContextoDevolucion& contexto) {
  const auto terminadas = devoluciones::Filas(puerto.ObtenerDetallesCorte(datos.IdCorte, false));
  const auto canceladas = devoluciones::Filas(puerto.ObtenerDetallesCorte(datos.IdCorte, true));
  TicketGenerado ticket;
  ticket.Lineas = ComponerTicketCorteDevolucion(datos, contexto, terminadas, canceladas);
  ticket.Generado = true;
  // The drawer stays shut and the paper is cut.
  ticket.AbrirCajon = false;
  ticket.CortarPapel = true;
  return ticket;
}

QStringList ComponerTicketCorteDevolucion(
    const DatosTicketCorteDevolucion& d, const ContextoDevolucion& c,
    const QList<clDetalleCorteCajaDevolucionConDetDevolucion>& terminadas,
    const QList<clDetalleCorteCajaDevolucionConDetDevolucion>& canceladas) {
  const QString guiones(kAnchoTicket, u'-');
  QStringList lineas;
  if (d.Reimpresion) lineas << C(QStringLiteral("*** REIMPRESIÓN ***"), 23) << QString() << QString();
  lineas << QStringLiteral("== CORTE CAJA DEVOLUCIÓN ==") << QString();
  // Label and field add up to 40 characters here and in the lines below: "Fecha: " is 7 and its
  // field 33, "Fecha Corte: " is 13 and 27. Changing a label means changing its width too.
  lineas << QStringLiteral("Fecha: ") + L(d.Ahora.toString(kFormatoFecha), 33);
  lineas << QStringLiteral("Fecha Corte: ") + L(d.FechaCorte, 27);
  lineas << QStringLiteral("Usuario: ") + L(d.Usuario, 31);
  lineas << QStringLiteral("Caja: ") + L(d.Caja, 34);
  lineas << QStringLiteral("Almacén: ") + L(d.Almacen, 31);
  lineas << QStringLiteral("Total Devoluciones: ") + L(d.ImporteTotal, 20);
  lineas << QStringLiteral("Número de Devoluciones: ") +
                L(FormatearNumero(d.CantidadDevoluciones, c.FormatoNumero), 16);
  lineas << QStringLiteral("Importe Cancelado: ") + L(d.ImporteCancelado, 21);
  lineas << QStringLiteral("Devoluciones Canceladas: ") +
                L(FormatearNumero(d.CantidadCanceladas, c.FormatoNumero), 15);
  lineas << QString() << guiones;
  lineas << QStringLiteral("== DETALLE DEVOLUCIONES ==") << QString();
  // These headings take 18 + 1 + 8 + 1 + 12 = 40 characters, one more than the rows of
  // LineasCorte, whose last column is 11 wide.
  lineas << Ajustada(L(QStringLiteral("ARTÍCULO"), 18) + u' ' + R(QStringLiteral("CANTIDAD"), 8) + u' ' +
                     R(QStringLiteral("PRECIO"), 12));
  lineas << Ajustada(QStringLiteral("DESCRIPCIÓN")) << QString();
  LineasCorte(lineas, terminadas, c);
  lineas << QString() << guiones;
  lineas << QStringLiteral("== DEVOLUCIONES CANCELADAS ==") << QString();
  LineasCorte(lineas, canceladas, c);
  for (int i = 0; i < 5; ++i) lineas << QStringLiteral(".");
  return lineas;
}

// Both dates go as midnight, so equal dates send the same instant twice; BuscarCorte instead asks
// up to the midnight of the next day.
QList<backoffice::clCorteCajaDevolucion> ConsultarCortesDevolucion(PuertoDevoluciones& puerto,
                                                                   const QDate& desde, const QDate& hasta) {
  // The edits' own dates: whether the end day counts is the back office's rule.
  return devoluciones::Filas(
      puerto.ObtenerCortesCaja(QDateTime(desde, QTime(0, 0)), QDateTime(hasta, QTime(0, 0))));
}

// Fills nine cells and pads with empty ones up to 14. The order is fixed by position: the cut's id
// is at index 6 and the two counts at 7 and 8.
QStringList CeldasCorteDevolucion(const backoffice::clCorteCajaDevolucion& corte,
                                  const ContextoDevolucion& c) {
  QStringList celdas{corte.FechaCorte.toLocalTime().toString(kFormatoFecha),
                     corte.UsuarioRealizaCorte,
                     corte.Almacen,
                     corte.NombreCaja,
                     FormatoMonedaSinEspacios(corte.ImporteTotal.ToDouble(), c.FormatoMoneda),
                     FormatoMonedaSinEspacios(corte.ImporteTotalCancelado.ToDouble(), c.FormatoMoneda),
                     QString::number(corte.IdCorteCajaDevolucion),
                     QString::number(corte.CantidadDevoluciones),
                     QString::number(corte.CantidadDevolucionesCanceladas)};
  while (celdas.size() < 14) celdas << QString();
  return celdas;
}

// Takes names and amounts from the recorded cut, not from the current user's register, so the
// reprint keeps who took it and where. IdCorte is what GenerarTicketCorteDevolucion uses to fetch
// the lines.
DatosTicketCorteDevolucion DatosReimpresionCorte(const backoffice::clCorteCajaDevolucion& corte,
                                                 const ContextoDevolucion& c, const QDateTime& ahora) {
  DatosTicketCorteDevolucion d;
  d.Reimpresion = true;
  d.IdCorte = corte.IdCorteCajaDevolucion;
  d.FechaCorte = corte.FechaCorte.toLocalTime().toString(kFormatoFecha);
  d.Usuario = corte.UsuarioRealizaCorte;
  d.Caja = corte.NombreCaja;
  d.Almacen = corte.Almacen;
  d.ImporteTotal = FormatoMonedaSinEspacios(corte.ImporteTotal.ToDouble(), c.FormatoMoneda);
  d.ImporteCancelado = FormatoMonedaSinEspacios(corte.ImporteTotalCancelado.ToDouble(), c.FormatoMoneda);
  d.CantidadDevoluciones = corte.CantidadDevoluciones;
  d.CantidadCanceladas = corte.CantidadDevolucionesCanceladas;
  d.Ahora = ahora;
  return d;
}

}  // namespace zarvo

/*
 * Builds the list of pieces that wait for a manager, such as writes whose answer was lost, and
 * applies the manager's answers. ObtenerPorConfirmar runs one reader per kind over the store, each
 * adding its TPorConfirmar rows, and then fills in register names and cut dates.
 * ResolverPorConfirmar checks the answer, opens a transaction and passes the row to Resolver,
 * which acts only while the piece still waits; the operations log is written after the commit. The
 * rest names sales for the upload, marks cancelled sales and refused cut ids for the list, and
 * tells whether a typed id belongs to another piece.
 */
#include "sync/LNPorConfirmar.h"

#include <QRegularExpression>
#include <QStringList>
#include <stdexcept>

#include "backoffice/soap/ValoresSoap.h"
#include "core/Logs.h"
#include "core/formats/Fechas.h"
#include "core/records/EPedido.h"
#include "core/store/BaseDatos.h"
#include "payment/EstadoEnvioVenta.h"
#include "payment/LNMovtos.h"
#include "payment/LNPedidos.h"
#include "register/LNSkims.h"
#include "sync/CifrasEnviadasCorte.h"
#include "sync/IdTecleado.h"

namespace zarvo::sync {

namespace {

// Stored dates come in both forms; one that reads in neither shows empty.
QDateTime LeerFecha(const QString& texto) {
  // A dash in fifth place, as in yyyy-MM-dd, selects the year-first parser; any other text goes to
  // the SQLite-form one. The size test comes first so that t[4] is never read past the end. Only
  // ErrorConversion is turned into an invalid date.
  const QString t = texto.trimmed();
  if (t.isEmpty()) return {};
  try {
    return t.size() > 4 && t[4] == u'-' ? StrToDateTimeAMD(t) : StrToDateTimeSqlLite(t);
  } catch (const ErrorConversion&) {
    return {};
  }
}

// The name is looked for in order: the first row by rowid for that register, then the name the
// caller had saved, then the number itself. A first row with a blank name falls through to the
// next choice. A register of 0 or less with no name gives an empty text.
QString NombreCaja(bd::Conexion& conexion, int idCaja, const QString& guardado = {}) {
  bd::Sentencia s =
      conexion.Preparar("SELECT Caja FROM idsInformacionVendedor WHERE IdCaja = :PIdCaja ORDER BY rowid");
  s.Enlazar("PIdCaja", idCaja);
  if (s.Siguiente() && !s.Texto("Caja").trimmed().isEmpty()) return s.Texto("Caja").trimmed();
  if (!guardado.trimmed().isEmpty()) return guardado.trimmed();
  return idCaja > 0 ? QString::number(idCaja) : QString();
}

// A sale's header, payments and lines whose answer is unknown, in the
// order named, and why a manager is asked about them.
struct FilasEnCurso {
  // Desconocido holds the header's name first, if the header is in doubt, then one name per entry
  // of Pagos, then one per entry of Lineas. Escritura relies on that order, so whoever fills the
  // lists must add names and ids together.
  QString Orden;
  QList<int> Pagos;
  QList<int> Lineas;
  QStringList Desconocido;
  QString Motivo;
  // One write's name, by its place among the payments then the lines.
  QString Escritura(qsizetype i) const {
    // Counting from the end skips the header's name when there is one. With a header, two payments
    // and one line there are 4 names: i = 0 gives 4 - 2 - 1 + 0 = 1, the first payment, and i = 2
    // gives 3, the line. It must not be called for a cancelled sale, whose ids are listed without
    // names.
    return Desconocido[Desconocido.size() - Pagos.size() - Lineas.size() + i];
  }
};

// A sale cancelled here sends nothing of what is in doubt: only why it is
// listed names it.
FilasEnCurso LeerFilasEnCurso(bd::Conexion& conexion, int idPedido) {
  FilasEnCurso f;
  // The state supplies the order number, the reason and the cancelled flag, while the ids in doubt
  // come from the two queries below. Ids are collected even for a cancelled sale; only their names
  // are held back.
  const EstadoEnvioVenta estado = LeerEstadoEnvio(conexion, idPedido);
  const bool cancelada = estado.Cancelada;
  f.Orden = estado.NumeroOrden;
  f.Motivo = estado.Motivo;
  if (estado.EncabezadoEnDuda() && !cancelada && !estado.OtraVentaEnBackoffice())
    f.Desconocido << QStringLiteral("encabezado");
  // Payments are told apart by Referencia, compared without regard to case, because LeerVentas
  // reads the sale's charge from the same table. Ordering by id gives every reading of the sale
  // the same order of payments.
  bd::Sentencia pagos = conexion.Preparar(
      "SELECT IdMovtoVenta, TipoPago FROM idsMovtosVentas WHERE NumeroOrdenPedido = :POrden AND Referencia "
      "= :PPago COLLATE NOCASE AND COALESCE(EnvioEnCurso, 0) <> 0 ORDER BY IdMovtoVenta");
  pagos.Enlazar("POrden", f.Orden).Enlazar("PPago", QStringLiteral("PAGO"));
  while (pagos.Siguiente()) {
    f.Pagos << pagos.Entero("IdMovtoVenta");
    if (!cancelada) f.Desconocido << QStringLiteral("pago ") + pagos.Texto("TipoPago").trimmed();
  }
  bd::Sentencia lineas = conexion.Preparar(
      "SELECT ID, IdProducto FROM IdsPedidosDetalle WHERE IDPEd = :PID AND COALESCE(EnvioEnCurso, 0) <> 0 "
      "ORDER BY ID");
  lineas.Enlazar("PID", idPedido);
  while (lineas.Siguiente()) {
    f.Lineas << lineas.Entero("ID");
    if (!cancelada) f.Desconocido << QStringLiteral("línea del producto %1").arg(lineas.Entero("IdProducto"));
  }
  return f;
}

// Up to two parts go in the brackets, the writes in doubt and then the reason, as in "venta A1
// (sin saber si llegó: encabezado, pago EFECTIVO; motivo)". With neither, the brackets are
// dropped.
QString NombreVenta(const FilasEnCurso& f) {
  QStringList entre;
  if (!f.Desconocido.isEmpty())
    entre << QStringLiteral("sin saber si llegó: ") + f.Desconocido.join(QStringLiteral(", "));
  if (!f.Motivo.isEmpty()) entre << f.Motivo;
  if (entre.isEmpty()) return QStringLiteral("venta %1").arg(f.Orden);
  return QStringLiteral("venta %1 (%2)").arg(f.Orden, entre.join(QStringLiteral("; ")));
}

// A stored sale as both of its queries read it. The payment leaves the
// header's total empty: the amount is the sale's charge, and one never paid
// has only its live lines.
bd::Sentencia LeerVentas(bd::Conexion& conexion, const char* condicion) {
  // The condition is joined to the SQL as text, so its values must be named parameters that the
  // caller binds on the returned statement. Importe is the first charge by id whose amount is
  // neither null nor empty; failing that, the sum of the lines not marked Baja. TOTAL gives 0.0
  // rather than null when there are no lines.
  bd::Sentencia s = conexion.Preparar(
      QByteArray(
          "SELECT ID, NumeroOrden, Fecha, IdCaja, PosteoEnCursoDesde, RespuestaPerdidaDesde, "
          "COALESCE((SELECT m.ImporteMovimiento FROM idsMovtosVentas m WHERE m.IdVenta = IdsPedidos.ID AND "
          "m.TipoMovimiento = :PCargo AND "
          "m.Referencia = :PReferenciaCargo COLLATE NOCASE AND COALESCE(m.ImporteMovimiento, '') <> '' ORDER "
          "BY m.IdMovtoVenta LIMIT 1), (SELECT TOTAL(d.Total) FROM IdsPedidosDetalle d WHERE d.IDPEd = "
          "IdsPedidos.ID AND COALESCE(d.Baja, 0) = 0)) AS Importe FROM IdsPedidos WHERE ") +
      condicion + " ORDER BY ID");
  s.Enlazar("PCargo", kMovtoCargo).Enlazar("PReferenciaCargo", kReferenciaCargo);
  return s;
}

// Reads the current row of a LeerVentas statement, so Siguiente must have returned true. Caja
// holds the register's number as text for now; ObtenerPorConfirmar swaps it for the name once all
// the lists are built.
TPorConfirmar DeVenta(bd::Sentencia& s, TipoPorConfirmar tipo) {
  TPorConfirmar p;
  p.Tipo = tipo;
  p.Id = s.Entero("ID");
  p.NumeroOrden = s.Texto("NumeroOrden");
  p.Caja = QString::number(s.Entero("IdCaja"));
  p.Fecha = LeerFecha(s.Texto("Fecha"));
  p.Importe = s.Real("Importe");
  return p;
}

void Posteos(bd::Conexion& conexion, QList<TPorConfirmar>& lista) {
  bd::Sentencia s = LeerVentas(conexion, "EstadoPosteo = :PEnCurso");
  s.Enlazar("PEnCurso", int(kPosteoEnCurso));
  while (s.Siguiente()) {
    TPorConfirmar p = DeVenta(s, TipoPorConfirmar::Posteo);
    p.Descripcion = QStringLiteral("posteo contable de la venta %1").arg(p.NumeroOrden);
    // Since when it waits comes from the posting's own column, not from the lost answer of the
    // sale's upload that Listadas uses.
    p.Desde = LeerFecha(s.Texto("PosteoEnCursoDesde"));
    lista.append(p);
  }
}

// The sales listed for a manager of one kind, with since when they wait
// (the loss, kept in UTC): with the back office's id (Venta), cancelled
// (VentaCancelada), without an id and with a reason (OtraVenta, or
// VentaIndistinta where nothing told the two apart), or with their header
// still in doubt from its loss (EncabezadoVenta).
QList<TPorConfirmar> Listadas(bd::Conexion& conexion, TipoPorConfirmar tipo) {
  const bool otra = tipo == TipoPorConfirmar::OtraVenta || tipo == TipoPorConfirmar::VentaIndistinta;
  // The conditions do not overlap, so a sale is listed under one kind at most. Cancelled sales are
  // taken out first; an id above zero then means Venta. Without an id, a stored loss means
  // EncabezadoVenta, and a reason with no stored loss means OtraVenta or VentaIndistinta, parted
  // by OtraVentaBackoffice. A null there counts as OtraVenta.
  const QByteArray condicion =
      tipo == TipoPorConfirmar::VentaCancelada ? QByteArray(kCondicionCancelada)
      : tipo == TipoPorConfirmar::Venta
          ? QByteArray("COALESCE(IDPedido, 0) > 0 AND NOT ") + kCondicionCancelada
      : tipo == TipoPorConfirmar::EncabezadoVenta
          ? QByteArray("COALESCE(IDPedido, 0) <= 0 AND RespuestaPerdidaDesde IS NOT NULL AND NOT ") +
                kCondicionCancelada
          : QByteArray(
                "COALESCE(IDPedido, 0) <= 0 AND COALESCE(MotivoPorConfirmar, '') <> '' AND "
                "RespuestaPerdidaDesde IS NULL AND ") +
                (tipo == TipoPorConfirmar::OtraVenta ? "COALESCE(OtraVentaBackoffice, 0) <> :PIndistinta"
                                                     : "OtraVentaBackoffice = :PIndistinta") +
                " AND NOT " + kCondicionCancelada;
  bd::Sentencia s =
      LeerVentas(conexion, (QByteArray("EnvioEnCurso = :PPorConfirmar AND ") + condicion).constData());
  s.Enlazar("PPorConfirmar", int(kVentaPorConfirmar));
  // Only the conditions of OtraVenta and VentaIndistinta contain this parameter, so it is bound
  // for those two alone.
  if (otra) s.Enlazar("PIndistinta", int(kOtraVentaIndistinta));
  EnlazarCancelada(conexion, s);
  QList<TPorConfirmar> ventas;
  while (s.Siguiente()) {
    TPorConfirmar p = DeVenta(s, tipo);
    p.Desde = LeerMomentoPerdida(s.Texto("RespuestaPerdidaDesde")).toLocalTime();
    ventas.append(p);
  }
  return ventas;
}

// A payment's call as it went: its row is what the call carried, as is.
QString PagoEnviado(bd::Conexion& conexion, int idMovto) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT ImporteMovimiento, CambioVenta, ValorTipoCambio, ClaveMoneda FROM IdsMovtosVentas WHERE "
      "IdMovtoVenta = :PID");
  s.Enlazar("PID", idMovto);
  // When the payment's row no longer exists, the list shows nothing about what was sent.
  if (!s.Siguiente()) return {};
  using backoffice::soap::Decimal;
  return QStringLiteral("se envió ") +
         TextoFormaEnviada({Decimal::DesdeDouble(s.Real("ImporteMovimiento")).Texto(),
                            Decimal::DesdeDouble(s.Real("CambioVenta")).Texto(),
                            Decimal::DesdeDouble(s.Real("ValorTipoCambio")).Texto()}) +
         QStringLiteral(", moneda ") + s.Texto("ClaveMoneda");
}

// A sale's header went and its answer was kept; what is in doubt is a
// payment or a line whose answer never came. Several in doubt (left by an
// older version) are one row each: a manager answers each by itself.
void Ventas(bd::Conexion& conexion, QList<TPorConfirmar>& lista) {
  // The loop keeps the returned list alive until it ends, so p can be filled in place and then
  // copied into the result.
  for (TPorConfirmar& p : Listadas(conexion, TipoPorConfirmar::Venta)) {
    const FilasEnCurso filas = LeerFilasEnCurso(conexion, p.Id);
    // A sale with no payment or line in doubt also takes this path and gets one row with both
    // lists empty. ResolverVenta recognises that row by its empty lists and treats it differently
    // from a lost write.
    if (filas.Pagos.size() + filas.Lineas.size() <= 1) {
      p.Descripcion = NombreVenta(filas);
      p.PagosEnCurso = filas.Pagos;
      p.LineasEnCurso = filas.Lineas;
      if (filas.Pagos.size() == 1) p.Enviado = PagoEnviado(conexion, filas.Pagos[0]);
      lista.append(p);
      continue;
    }
    // The index runs over the payments and then the lines. With two payments and one line the sale
    // gives three rows: 0 and 1 take Pagos[0] and Pagos[1], and 2 takes Lineas[2 - 2], the only
    // line.
    for (qsizetype i = 0; i < filas.Pagos.size() + filas.Lineas.size(); ++i) {
      // Works on a copy with a single name left in Desconocido, so NombreVenta describes just this
      // write. The sale's reason stays and is repeated on each of its rows.
      FilasEnCurso una = filas;
      una.Desconocido = QStringList{filas.Escritura(i)};
      una.Pagos.clear();
      una.Lineas.clear();
      TPorConfirmar fila = p;
      if (i < filas.Pagos.size()) {
        fila.PagosEnCurso = {filas.Pagos[i]};
        fila.Enviado = PagoEnviado(conexion, filas.Pagos[i]);
      } else {
        fila.LineasEnCurso = {filas.Lineas[i - filas.Pagos.size()]};
      }
      fila.Descripcion = NombreVenta(una);
      lista.append(fila);
    }
  }
}

// Cancelled here while the back office holds it, or may, or cancelled by
// the back office with a write still owed (VentaCancelada); or refused as a
// duplicate of another sale (OtraVenta), named with that sale's series,
// folio and id.
void UnaFilaPorVenta(bd::Conexion& conexion, QList<TPorConfirmar>& lista, TipoPorConfirmar tipo) {
  for (TPorConfirmar& p : Listadas(conexion, tipo)) {
    p.Descripcion = NombreVenta(LeerFilasEnCurso(conexion, p.Id));
    // Listadas selects cancelled sales through the shared condition, which does not say who
    // cancelled. CanceladaAqui answers that for each sale, and only the kind VentaCancelada can
    // carry the flag.
    p.CanceladaEnBackoffice = tipo == TipoPorConfirmar::VentaCancelada && !CanceladaAqui(conexion, p.Id);
    lista.append(p);
  }
}

struct Corte {
  int IdCaja = 0;
  QString Caja;
  QDateTime Fecha;
};

Corte LeerCorte(bd::Conexion& conexion, int id) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT IdCaja, Caja, FechaCorteRealizadoFormato FROM IdsCortesEncabezado WHERE ID = :PID");
  s.Enlazar("PID", id);
  Corte c;
  // A cut that is not in the store gives an empty register name and an invalid date, so the row
  // that refers to it can still be listed.
  if (!s.Siguiente()) return c;
  c.IdCaja = s.Entero("IdCaja");
  c.Caja = NombreCaja(conexion, c.IdCaja, s.Texto("Caja"));
  c.Fecha = LeerFecha(s.Texto("FechaCorteRealizadoFormato"));
  return c;
}

// A header or shift: its name, with the refusal that brought it back.
void ConSuId(bd::Conexion& conexion, QList<TPorConfirmar>& lista, TipoPorConfirmar tipo) {
  // The list is shared by all the readers, so the type test keeps this to the rows of the caller's
  // kind. Nombre stays free of the refusal because other messages are built around it; Descripcion
  // is the name with the refusal added.
  for (TPorConfirmar& p : lista)
    if (p.Tipo == tipo) {
      const PiezaConId pieza = PiezaDe(tipo);
      p.IdBackoffice = LeerIdPieza(conexion, pieza, p.Id);
      p.Nombre = NombrePieza(pieza, p.Id, p.IdCorte);
      p.Descripcion = ConRechazo(p.Nombre, p.IdBackoffice);
    }
}

void Encabezados(bd::Conexion& conexion, QList<TPorConfirmar>& lista) {
  // The WHERE is the waiting condition that Teclear and Reenviar test again when the manager
  // answers. A header that has gained an id or lost its mark since the list was read is therefore
  // left alone.
  bd::Sentencia s = conexion.Preparar(
      "SELECT ID, MontoTotalCorte, EnvioEnCursoDesde FROM IdsCortesEncabezado WHERE COALESCE(EnvioEnCurso, "
      "0) "
      "<> 0 AND COALESCE(IdCorteServidor, 0) <= 0 ORDER BY ID");
  while (s.Siguiente()) {
    TPorConfirmar p;
    p.Tipo = TipoPorConfirmar::EncabezadoCorte;
    p.Id = s.Entero("ID");
    // For a header the piece is the cut itself, so both ids are equal.
    p.IdCorte = p.Id;
    p.Importe = s.Real("MontoTotalCorte");
    p.Desde = LeerFecha(s.Texto("EnvioEnCursoDesde"));
    lista.append(p);
  }
  ConSuId(conexion, lista, TipoPorConfirmar::EncabezadoCorte);
}

// Read as the upload reads a cut's unsent rows: a sale it cannot find.
void CortesSinVenta(bd::Conexion& conexion, QList<TPorConfirmar>& lista) {
  // The rows are grouped by cut and sale, so three payments of 100, 50 and 25 make one entry of
  // 175. The order number comes from the cut's own rows because the sale's row no longer exists.
  // The join leaves out rows whose cut header is not in the store.
  bd::Sentencia s = conexion.Preparar(
      "SELECT c.IdEncabezadoCorte, c.IdPedido, MIN(c.NumeroOrdenPedido) AS Orden, SUM(c.TotalPago) AS Total "
      "FROM IdsCortePagosCompras c JOIN IdsCortesEncabezado e ON e.ID = c.IdEncabezadoCorte WHERE c.Enviado "
      "= 0 AND NOT EXISTS (SELECT 1 FROM IdsPedidos p WHERE p.ID = c.IdPedido) GROUP BY c.IdEncabezadoCorte, "
      "c.IdPedido ORDER BY c.IdEncabezadoCorte, MIN(c.IdsCortePagos)");
  while (s.Siguiente()) {
    TPorConfirmar p;
    p.Tipo = TipoPorConfirmar::CorteSinVenta;
    p.Id = s.Entero("IdEncabezadoCorte");
    p.IdPedido = s.Entero("IdPedido");
    p.NumeroOrden = s.Texto("Orden");
    p.Importe = s.Real("Total");
    lista.append(p);
  }
  // Descriptions wait until the query above has been read to its end, since naming each one runs
  // another query. Importe can be dereferenced because the loop above sets it on every row of this
  // kind.
  for (TPorConfirmar& p : lista)
    if (p.Tipo == TipoPorConfirmar::CorteSinVenta)
      p.Descripcion = NombreCorteSinVenta(conexion, p.Id, p.NumeroOrden, *p.Importe);
}

// A sale of a cut cancelled since: by whom, and whether the back office
// holds it (one cancelled here before it went never reaches it).
struct CanceladaDespues {
  int IdDetalle = 0;
  int IdCorte = 0;
  int IdPedido = 0;
  QString Orden;
  int IdWeb = 0;
  bool Aqui = false;
  QString Avisada;  // what a run told, empty before
  double Total = 0;
  QDateTime Cancelacion;

  // Three cases, tested in this order: cancelled by the back office, cancelled here while the back
  // office has an id for the sale, and cancelled here with no id. Only the last says that the cut
  // goes without the sale's detail.
  QString Nombre() const {
    const QString quien =
        !Aqui       ? QStringLiteral("cancelada en el back office, id %1").arg(IdWeb)
        : IdWeb > 0 ? QStringLiteral("cancelada en la terminal; el back office la tiene, id %1").arg(IdWeb)
                    : QStringLiteral(
                          "cancelada en la terminal; el back office no la tiene: el corte va sin su "
                          "detalle");
    return QStringLiteral("venta %1 del corte de caja %2 (%3)").arg(Orden).arg(IdCorte).arg(quien);
  }
};

// The cut's list keeps each sale's status when it was taken; a sale listed
// paid whose status now says cancelled was cancelled after it.
constexpr const char* kCanceladasDespues =
    "SELECT d.IdDetalleCorteCaja, d.IdEncabezadoCorte, d.IdPedido, d.AvisoCancelacion, p.NumeroOrden, "
    "COALESCE(p.IDPedido, 0) AS IdWeb, p.FechaHoraCancelacion, EXISTS (SELECT 1 FROM idsPedidosCancelados c "
    "WHERE c.IdPedido = p.ID) AS Aqui, (SELECT TOTAL(g.TotalPago) FROM IdsCortePagosCompras g WHERE "
    "g.IdEncabezadoCorte = d.IdEncabezadoCorte AND g.IdPedido = d.IdPedido) AS Total ";

// The statement must select the columns of kCanceladasDespues. All rows are read before returning,
// so AvisarCanceladasTrasCorte can update the same table afterwards without a reading still in
// progress on it.
QList<CanceladaDespues> LeerCanceladasDespues(bd::Sentencia& s) {
  QList<CanceladaDespues> lista;
  while (s.Siguiente()) {
    CanceladaDespues c;
    c.IdDetalle = s.Entero("IdDetalleCorteCaja");
    c.IdCorte = s.Entero("IdEncabezadoCorte");
    c.IdPedido = s.Entero("IdPedido");
    c.Orden = s.Texto("NumeroOrden");
    c.IdWeb = s.Entero("IdWeb");
    c.Aqui = s.Entero("Aqui") != 0;
    c.Avisada = s.Texto("AvisoCancelacion");
    c.Total = s.Real("Total");
    c.Cancelacion = LeerFecha(s.Texto("FechaHoraCancelacion"));
    lista.append(c);
  }
  return lista;
}

void EnlazarEstatusCancelado(bd::Sentencia& s) {
  // The sale's status column is TEXT; the list's is a number.
  s.Enlazar("PCancelado", QString::number(kIdEstatusCancelado))
      .Enlazar("PCanceladoLista", kIdEstatusCancelado);
}

// Listed until a manager answers, under the name a run told (the sale may
// be purged since), or its own before any run told it.
void CanceladasTrasCorte(bd::Conexion& conexion, QList<TPorConfirmar>& lista) {
  // The LEFT JOIN keeps a row already told of even when its sale has been purged. The sale's
  // columns are then null, so the status test fails and the row stays through its AvisoCancelacion
  // alone.
  bd::Sentencia s = conexion.Preparar(
      QByteArray(kCanceladasDespues) +
      "FROM IdsDetallesCorteCaja d LEFT JOIN IdsPedidos p ON p.ID = d.IdPedido WHERE "
      "COALESCE(d.AvisoRevisado, 0) = 0 AND (d.AvisoCancelacion IS NOT NULL OR (p.IdEstatus = :PCancelado "
      "AND COALESCE(d.IdEstatusPedido, 0) <> :PCanceladoLista)) ORDER BY d.IdEncabezadoCorte, "
      "d.IdDetalleCorteCaja");
  EnlazarEstatusCancelado(s);
  for (const CanceladaDespues& c : LeerCanceladasDespues(s)) {
    const Corte corte = LeerCorte(conexion, c.IdCorte);
    TPorConfirmar p;
    p.Tipo = TipoPorConfirmar::CanceladaTrasCorte;
    p.Id = c.IdDetalle;
    p.IdCorte = c.IdCorte;
    p.IdPedido = c.IdPedido;
    p.NumeroOrden = c.Orden;
    // For a purged sale c.Nombre() would have neither order number nor id to show, so the stored
    // text takes precedence over it.
    p.Descripcion = c.Avisada.isEmpty() ? c.Nombre() : c.Avisada;
    p.Caja = corte.Caja;
    p.Fecha = corte.Fecha;
    p.Importe = c.Total;
    p.Desde = c.Cancelacion;
    lista.append(p);
  }
}

// Tells whether the sale's payments outlive the sale's own row. Where they do, only its detail is
// reported as missing from the cut; where they do not, its forms of payment are missing as well.
bool HayPagosGuardados(bd::Conexion& conexion, const QString& orden) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT 1 FROM idsMovtosVentas WHERE NumeroOrdenPedido = :POrden COLLATE NOCASE AND Referencia = "
      ":PPago "
      "COLLATE NOCASE LIMIT 1");
  s.Enlazar("POrden", orden).Enlazar("PPago", QStringLiteral("PAGO"));
  return s.Siguiente();
}

QString Importe(double total) { return QString::number(total, 'f', 2); }

// A form of payment by its key ("E" in front: cash in that currency), named
// as the cut's register lists it.
QString NombreForma(bd::Conexion& conexion, const QString& clave, int idCaja) {
  // "E5" and "5" both look up form 5; the "E" only says that it was cash in that currency. The
  // query sorts on whether the register matches, so the cut's own register comes first and another
  // register's name serves when it has none. With no row at all, the key itself is shown.
  const int idForma = (clave.startsWith(u'E') ? clave.mid(1) : clave).toInt();
  bd::Sentencia s = conexion.Preparar(
      "SELECT FormaPago FROM idsFormasPagoPorCaja WHERE IdFormaPago = :PIdForma ORDER BY IdCaja = :PIdCaja "
      "DESC, rowid");
  s.Enlazar("PIdForma", idForma).Enlazar("PIdCaja", idCaja);
  return s.Siguiente() ? s.Texto("FormaPago") : clave;
}

// A sale of a cut with a form or its detail in flight; every row of the
// sale in the cut carries the same marks.
struct VentaDeCorte {
  int IdCorte = 0;
  int IdPedido = 0;
  QString Orden;
  QStringList Formas;
  bool Detalle = false;
  double Total = 0;
  QDateTime Desde;
  CifrasFormas Enviadas;  // what went for each form in flight
};

QList<VentaDeCorte> VentasDeCorteEnCurso(bd::Conexion& conexion) {
  // The inner query picks whole cuts, so sales with nothing in flight come back too when another
  // sale of their cut has something. They end up with no forms and no detail mark, and
  // FormasYDetalles adds no row for them.
  bd::Sentencia s = conexion.Preparar(
      "SELECT IdEncabezadoCorte, IdPedido, NumeroOrdenPedido, TotalPago, FormasEnCurso, DetalleEnCurso, "
      "EnvioEnCursoDesde, FormasEnCursoEnviadas FROM IdsCortePagosCompras WHERE IdEncabezadoCorte IN (SELECT "
      "IdEncabezadoCorte "
      "FROM IdsCortePagosCompras WHERE COALESCE(FormasEnCurso, '') <> '' OR COALESCE(DetalleEnCurso, 0) <> "
      "0) ORDER BY IdEncabezadoCorte, IdsCortePagos");
  QList<VentaDeCorte> ventas;
  while (s.Siguiente()) {
    const int corte = s.Entero("IdEncabezadoCorte"), pedido = s.Entero("IdPedido");
    // All the sales gathered so far are searched, because rows come in payment order and those of
    // one sale need not be adjacent. The pointer is taken after any append and dropped at the end
    // of the turn, so a list that moved in memory does not leave it dangling.
    VentaDeCorte* v = nullptr;
    for (VentaDeCorte& otra : ventas)
      if (otra.IdCorte == corte && otra.IdPedido == pedido) v = &otra;
    if (!v) {
      ventas.append({corte, pedido, s.Texto("NumeroOrdenPedido"), {}, false, 0, {}, {}});
      v = &ventas.last();
    }
    // The marks repeat on each row of the sale, so keys are added once: "E5,3" on two rows gives
    // two forms, not four. TotalPago is each row's own and is summed, so rows of 100 and 50 give
    // 150.
    for (const QString& clave : s.Texto("FormasEnCurso").split(u',', Qt::SkipEmptyParts))
      if (!v->Formas.contains(clave)) v->Formas << clave;
    v->Detalle = v->Detalle || s.Entero("DetalleEnCurso") != 0;
    v->Enviadas.Unir(CifrasFormas::Leer(s.Texto("FormasEnCursoEnviadas")));
    v->Total += s.Real("TotalPago");
    const QDateTime desde = LeerFecha(s.Texto("EnvioEnCursoDesde"));
    // Keeps the earliest valid moment among the sale's rows, so the wait shown is the longest one.
    if (desde.isValid() && (!v->Desde.isValid() || desde < v->Desde)) v->Desde = desde;
  }
  return ventas;
}

void FormasYDetalles(bd::Conexion& conexion, QList<TPorConfirmar>& lista) {
  const QList<VentaDeCorte> ventas = VentasDeCorteEnCurso(conexion);
  // Details are gathered apart and added at the end, so that every form of payment is listed
  // before the first detail, whatever cut each belongs to.
  QList<TPorConfirmar> detalles;
  for (const VentaDeCorte& v : ventas) {
    const Corte corte = LeerCorte(conexion, v.IdCorte);
    TPorConfirmar base;
    // Here Id is the cut, not the sale. A form is found again by cut, sale and ClaveForma
    // together, and a detail by cut and sale.
    base.Id = v.IdCorte;
    base.IdPedido = v.IdPedido;
    base.NumeroOrden = v.Orden;
    base.Caja = corte.Caja;
    base.Fecha = corte.Fecha;
    base.Desde = v.Desde;
    for (const QString& clave : v.Formas) {
      const bool extranjera = clave.startsWith(u'E');
      const QString forma = NombreForma(conexion, clave, corte.IdCaja);
      TPorConfirmar p = base;
      p.Tipo = TipoPorConfirmar::FormaPagoCorte;
      p.ClaveForma = clave;
      p.Descripcion = QStringLiteral("forma de pago %1%2 de la venta %3 (corte de caja %4)")
                          .arg(forma, extranjera ? QStringLiteral(" en efectivo") : QString(), v.Orden)
                          .arg(v.IdCorte);
      // As it went; one sent before the terminal kept that shows none.
      if (const std::optional<FormaEnviada> enviada = v.Enviadas.De(clave)) {
        p.Enviado = QStringLiteral("se envió ") + TextoFormaEnviada(*enviada);
        p.Importe = enviada->Importe.toDouble();
      } else {
        // Importe is not set here: v.Total covers all the sale's payments in the cut, and showing
        // it would credit the whole sum to this one form.
        p.Enviado = QStringLiteral("no se guardó lo que se envió");
      }
      lista.append(p);
    }
    if (!v.Detalle) continue;
    TPorConfirmar p = base;
    p.Tipo = TipoPorConfirmar::DetalleCorte;
    p.Descripcion = QStringLiteral("detalle de la venta %1 (corte de caja %2)").arg(v.Orden).arg(v.IdCorte);
    // The detail stands for the whole sale in the cut, so it takes the sum of all its rows.
    p.Importe = v.Total;
    detalles.append(p);
  }
  lista += detalles;
}

void Turnos(bd::Conexion& conexion, QList<TPorConfirmar>& lista) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT IdTurno, IdCaja, IdCorteCaja, FechaCierre, EnvioEnCursoDesde FROM IdsTurnos WHERE "
      "COALESCE(EnvioEnCurso, 0) <> 0 AND COALESCE(IdTurnoServidor, 0) <= 0 ORDER BY IdTurno");
  while (s.Siguiente()) {
    TPorConfirmar p;
    p.Tipo = TipoPorConfirmar::Turno;
    p.Id = s.Entero("IdTurno");
    p.IdCorte = s.Entero("IdCorteCaja");
    p.Caja = QString::number(s.Entero("IdCaja"));
    p.Fecha = LeerFecha(s.Texto("FechaCierre"));
    p.Desde = LeerFecha(s.Texto("EnvioEnCursoDesde"));
    lista.append(p);
  }
  ConSuId(conexion, lista, TipoPorConfirmar::Turno);
}

// Lists skims still marked in flight without a back-office id. Any type other than kSkimDeposito
// is named as a withdrawal.
void Skims(bd::Conexion& conexion, QList<TPorConfirmar>& lista) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT IdSkim, IdTurno, IdTipoSkim, IdCaja, Fecha, Importe, EnvioEnCursoDesde FROM IdsSkims WHERE "
      "COALESCE(EnvioEnCurso, 0) <> 0 AND COALESCE(IdSkimServidor, 0) <= 0 ORDER BY IdSkim");
  while (s.Siguiente()) {
    TPorConfirmar p;
    p.Tipo = TipoPorConfirmar::Skim;
    p.Id = s.Entero("IdSkim");
    p.Descripcion = QStringLiteral("%1 %2 del turno %3")
                        .arg(s.Entero("IdTipoSkim") == kSkimDeposito ? QStringLiteral("depósito")
                                                                     : QStringLiteral("retiro"))
                        .arg(p.Id)
                        .arg(s.Entero("IdTurno"));
    p.Caja = QString::number(s.Entero("IdCaja"));
    p.Fecha = LeerFecha(s.Texto("Fecha"));
    p.Importe = s.Real("Importe");
    p.Desde = LeerFecha(s.Texto("EnvioEnCursoDesde"));
    lista.append(p);
  }
}

// Already in the back office, under a cut id it refused: named with both
// ids and why it is not sent again.
void TurnosCorteAjeno(bd::Conexion& conexion, QList<TPorConfirmar>& lista) {
  // No in-flight mark is asked for, since the shift itself has already arrived. The row appears
  // once MarcarTurnoCorteAjeno has stored the refused cut id, and it goes when Resolver clears
  // that column.
  bd::Sentencia s = conexion.Preparar(
      "SELECT IdTurno, IdTurnoServidor, IdCaja, IdCorteCaja, FechaCierre, IdCorteAjeno FROM IdsTurnos WHERE "
      "COALESCE(IdCorteAjeno, 0) > 0 ORDER BY IdTurno");
  while (s.Siguiente()) {
    TPorConfirmar p;
    p.Tipo = TipoPorConfirmar::TurnoCorteAjeno;
    p.Id = s.Entero("IdTurno");
    p.IdCorte = s.Entero("IdCorteCaja");
    p.Caja = QString::number(s.Entero("IdCaja"));
    p.Fecha = LeerFecha(s.Texto("FechaCierre"));
    p.Nombre = NombrePieza(PiezaConId::Turno, p.Id, p.IdCorte);
    p.Descripcion =
        QStringLiteral(
            "%1: está en el back office con el id %2 bajo el id de corte %3, que el back office rechazó "
            "después para el corte de caja %4; corríjalo en el back office (enviarlo de nuevo crearía un "
            "segundo turno)")
            .arg(p.Nombre)
            .arg(s.Entero("IdTurnoServidor"))
            .arg(s.Entero("IdCorteAjeno"))
            .arg(p.IdCorte);
    lista.append(p);
  }
}

// The cut's form keys, sent and in flight, rewritten on every row of the
// sale in the cut. False when the form is no longer in flight.
bool ResolverForma(bd::Conexion& conexion, const TPorConfirmar& p, bool llego) {
  // Joins the keys of all the sale's rows in the cut, moves the answered one and writes the same
  // result back to each row. With "1" sent and "E5,3" in flight, a yes for 3 leaves "1,3" and
  // "E5"; a no leaves "1" and "E5", so 3 is in neither list.
  bd::Sentencia s = conexion.Preparar(
      "SELECT FormasEnviadas, FormasEnCurso, FormasEnCursoEnviadas FROM IdsCortePagosCompras WHERE "
      "IdEncabezadoCorte = :PCorte AND IdPedido = :PPedido");
  s.Enlazar("PCorte", p.Id).Enlazar("PPedido", p.IdPedido);
  QStringList enviadas, enCurso;
  CifrasFormas cifras;
  while (s.Siguiente()) {
    cifras.Unir(CifrasFormas::Leer(s.Texto("FormasEnCursoEnviadas")));
    for (const QString& clave : s.Texto("FormasEnviadas").split(u',', Qt::SkipEmptyParts))
      if (!enviadas.contains(clave)) enviadas << clave;
    for (const QString& clave : s.Texto("FormasEnCurso").split(u',', Qt::SkipEmptyParts))
      if (!enCurso.contains(clave)) enCurso << clave;
  }
  // removeAll returns how many it took out; zero means the form was settled after the list was
  // read, and nothing is written.
  if (!enCurso.removeAll(p.ClaveForma)) return false;
  if (llego && !enviadas.contains(p.ClaveForma)) enviadas << p.ClaveForma;
  // The figures kept for this form belong to the call in flight, so they go with either answer;
  // those of the other forms are written back.
  cifras.Quitar(p.ClaveForma);
  bd::Sentencia u = conexion.Preparar(
      "UPDATE IdsCortePagosCompras SET FormasEnviadas = :PEnviadas, FormasEnCurso = :PEnCurso, "
      "FormasEnCursoEnviadas = :PCifras WHERE IdEncabezadoCorte = :PCorte AND IdPedido = :PPedido");
  u.Enlazar("PCifras", cifras.Texto());
  u.Enlazar("PEnviadas", enviadas.join(u','))
      .Enlazar("PEnCurso", enCurso.join(u','))
      .Enlazar("PCorte", p.Id)
      .Enlazar("PPedido", p.IdPedido)
      .Ejecutar();
  return true;
}

// The row's writes must still be in doubt, and the sale still listed, so
// one settled meanwhile changes nothing; then those writes count as sent,
// or go again next run. The sale leaves the list with its last write in
// doubt, and stays pending, so the next run sends what is left of it.
bool ResolverVenta(bd::Conexion& conexion, const TPorConfirmar& p, bool llego) {
  // The doubts are read again here rather than trusted from the list. A row that Ventas split off
  // carries only one id, so the check and the change leave the sale's other writes in doubt as
  // they were.
  const FilasEnCurso filas = LeerFilasEnCurso(conexion, p.Id);
  for (const int id : p.PagosEnCurso)
    if (!filas.Pagos.contains(id)) return false;
  for (const int id : p.LineasEnCurso)
    if (!filas.Lineas.contains(id)) return false;
  // Listed for its record, with nothing of it sent from here: whatever the
  // answer, the sale is judged again from its own header, or the listing
  // would come back every run.
  if (p.PagosEnCurso.isEmpty() && p.LineasEnCurso.isEmpty() &&
      SoltarEnlaceSinPiezas(conexion, p.Id, QDateTime::currentDateTimeUtc()))
    return true;
  return ResolverEscriturasEnDuda(conexion, p.Id, p.PagosEnCurso, p.LineasEnCurso, llego);
}

// Whatever the manager says, the answer is noted and nothing of the sale
// is sent: it no longer waits, and it is not asked about again.
bool ResolverCancelada(bd::Conexion& conexion, const TPorConfirmar& p) {
  return AnotarCancelada(conexion, p.Id);
}

// One statement per kind and answer; the mark in its WHERE, so a piece
// settled meanwhile changes nothing.
bool Resolver(bd::Conexion& conexion, const TPorConfirmar& p, bool llego, int id) {
  // Kinds with a function of their own return from inside the switch. The others only choose their
  // SQL there and share the binding and the row count below, so a new kind must do one or the
  // other, or a null statement would be prepared.
  const char* sql = nullptr;
  switch (p.Tipo) {
    case TipoPorConfirmar::FormaPagoCorte:
      return ResolverForma(conexion, p, llego);
    case TipoPorConfirmar::Venta:
      return ResolverVenta(conexion, p, llego);
    case TipoPorConfirmar::VentaCancelada:
      return ResolverCancelada(conexion, p);
    // Through ResolverPorConfirmar only a "No llegó" gets this far for these two kinds, as a yes
    // is refused there with an exception.
    case TipoPorConfirmar::OtraVenta:
    case TipoPorConfirmar::VentaIndistinta:
      return ResolverOtraVenta(conexion, p.Id, llego, id);
    case TipoPorConfirmar::CanceladaTrasCorte:
      // Either answer: reviewed. The cut stays as it was printed.
      sql =
          "UPDATE IdsDetallesCorteCaja SET AvisoRevisado = 1 WHERE IdDetalleCorteCaja = :PID AND "
          "COALESCE(AvisoRevisado, 0) = 0";
      break;
    case TipoPorConfirmar::EncabezadoVenta:
      return ResolverEncabezadoEnDuda(conexion, p.Id, llego, id);
    case TipoPorConfirmar::CorteSinVenta:
      // Counted sent by the manager, its cut's header still owed: the upload
      // sends that header with it, then marks it 1. A cut of that sale alone
      // has no unsent row left, and the upload visits no other cut.
      sql =
          "UPDATE IdsCortePagosCompras SET Enviado = :PConfirmado WHERE IdEncabezadoCorte = :PID AND "
          "IdPedido "
          "= :PPedido AND Enviado = 0 AND NOT EXISTS (SELECT 1 FROM IdsPedidos WHERE ID = :PPedido)";
      break;
    case TipoPorConfirmar::Posteo:
      sql = "UPDATE IdsPedidos SET EstadoPosteo = :PEstado WHERE ID = :PID AND EstadoPosteo = :PEnCurso";
      break;
    case TipoPorConfirmar::EncabezadoCorte:
    case TipoPorConfirmar::Turno:
      return llego ? Teclear(conexion, PiezaDe(p.Tipo), p.Id, id) : Reenviar(conexion, PiezaDe(p.Tipo), p.Id);
    case TipoPorConfirmar::DetalleCorte:
      // MAX keeps a detail already counted as sent from going back: with DetalleEnviado at 1 a no
      // still leaves 1, and with 0 or null a yes gives 1 and a no gives 0.
      sql =
          "UPDATE IdsCortePagosCompras SET DetalleEnCurso = 0, DetalleEnviado = MAX(COALESCE(DetalleEnviado, "
          "0), :PLlego) WHERE IdEncabezadoCorte = :PID AND IdPedido = :PPedido AND COALESCE(DetalleEnCurso, "
          "0) <> 0";
      break;
    case TipoPorConfirmar::TurnoCorteAjeno:
      // Put right in the back office: it leaves the list, and is not sent.
      sql = "UPDATE IdsTurnos SET IdCorteAjeno = NULL WHERE IdTurno = :PID AND COALESCE(IdCorteAjeno, 0) > 0";
      break;
    case TipoPorConfirmar::Skim:
      // On a yes the skim also takes the back-office id its shift holds at this moment, or 0 when
      // the shift is not found or has none. A no only clears the mark.
      sql =
          llego
              ? "UPDATE IdsSkims SET IdSkimServidor = :PIdServidor, IdTurnoServidor = COALESCE((SELECT "
                "IdTurnoServidor FROM IdsTurnos WHERE IdTurno = IdsSkims.IdTurno), 0), EnvioEnCurso = 0 "
                "WHERE IdSkim = :PID AND COALESCE(EnvioEnCurso, 0) <> 0 AND COALESCE(IdSkimServidor, 0) <= 0"
              : "UPDATE IdsSkims SET EnvioEnCurso = 0 WHERE IdSkim = :PID AND COALESCE(EnvioEnCurso, 0) <> 0 "
                "AND COALESCE(IdSkimServidor, 0) <= 0";
      break;
  }
  bd::Sentencia s = conexion.Preparar(sql);
  // Every statement left at this point has :PID. The other parameters are bound only for the kinds
  // whose SQL names them.
  s.Enlazar("PID", p.Id);
  // A posting that arrived owes nothing more and goes to kPosteoNinguno; one that did not goes
  // back to kPosteoPorEnviar.
  if (p.Tipo == TipoPorConfirmar::Posteo)
    s.Enlazar("PEstado", int(llego ? kPosteoNinguno : kPosteoPorEnviar))
        .Enlazar("PEnCurso", int(kPosteoEnCurso));
  if (p.Tipo == TipoPorConfirmar::DetalleCorte)
    s.Enlazar("PLlego", llego ? 1 : 0).Enlazar("PPedido", p.IdPedido);
  if (p.Tipo == TipoPorConfirmar::CorteSinVenta)
    s.Enlazar("PConfirmado", kCorteVentaConfirmada).Enlazar("PPedido", p.IdPedido);
  // Of the kinds that ask for an id, only Skim reaches this line. Cut headers, shifts and sales
  // have already returned from the switch.
  if (llego && PideIdBackoffice(p.Tipo)) s.Enlazar("PIdServidor", id);
  s.Ejecutar();
  // No row changed means the piece no longer met the condition in the WHERE, and the caller then
  // returns false without committing or logging.
  return conexion.FilasAfectadas() > 0;
}

}  // namespace

QList<TPorConfirmar> ObtenerPorConfirmar(bd::Conexion& conexion) {
  // The calls below set the order in which the kinds appear in the list, and inside a kind each
  // reader sorts by its own ids.
  QList<TPorConfirmar> lista;
  Posteos(conexion, lista);
  Ventas(conexion, lista);
  UnaFilaPorVenta(conexion, lista, TipoPorConfirmar::VentaCancelada);
  UnaFilaPorVenta(conexion, lista, TipoPorConfirmar::OtraVenta);
  UnaFilaPorVenta(conexion, lista, TipoPorConfirmar::VentaIndistinta);
  UnaFilaPorVenta(conexion, lista, TipoPorConfirmar::EncabezadoVenta);
  Encabezados(conexion, lista);
  CortesSinVenta(conexion, lista);
  CanceladasTrasCorte(conexion, lista);
  FormasYDetalles(conexion, lista);
  Turnos(conexion, lista);
  Skims(conexion, lista);
  TurnosCorteAjeno(conexion, lista);
  // Fills in what the readers left open. Headers and cuts without their sale have no register yet,
  // so both register and date come from the cut. The second group carries the register's number as
  // text, turned here into its name. Forms, details and sales cancelled after a cut already have
  // theirs and match neither branch.
  for (TPorConfirmar& p : lista) {
    if (p.Tipo == TipoPorConfirmar::EncabezadoCorte || p.Tipo == TipoPorConfirmar::CorteSinVenta) {
      const Corte corte = LeerCorte(conexion, p.Id);
      p.Caja = corte.Caja;
      p.Fecha = corte.Fecha;
    } else if (p.Tipo == TipoPorConfirmar::Posteo || p.Tipo == TipoPorConfirmar::Venta ||
               p.Tipo == TipoPorConfirmar::VentaCancelada || p.Tipo == TipoPorConfirmar::OtraVenta ||
               p.Tipo == TipoPorConfirmar::VentaIndistinta || p.Tipo == TipoPorConfirmar::EncabezadoVenta ||
               p.Tipo == TipoPorConfirmar::Turno || p.Tipo == TipoPorConfirmar::Skim ||
               p.Tipo == TipoPorConfirmar::TurnoCorteAjeno) {
      p.Caja = NombreCaja(conexion, p.Caja.toInt());
    }
  }
  return lista;
}

QString NombreCorteSinVenta(bd::Conexion& conexion, int idCorte, const QString& orden, double total) {
  // The third value completes the verb as well as the sentence: " su detalle" follows "enviará",
  // while the text beginning with "n" turns it into "enviarán sus formas de pago ni su detalle".
  // The cut's number is replaced first, and the three texts then go in together in one pass.
  return QStringLiteral("corte de caja %1 (la venta %2 ya no está en la terminal; no se enviará%3 de %4)")
      .arg(idCorte)
      .arg(orden,
           HayPagosGuardados(conexion, orden) ? QStringLiteral(" su detalle")
                                              : QStringLiteral("n sus formas de pago ni su detalle"),
           Importe(total));
}

// Uses the same test as NombreCorteSinVenta, so the list and this text agree on what is missing
// from the cut.
QString FaltaCorteSinVenta(bd::Conexion& conexion, int idCorte, const QString& orden, double total) {
  return QStringLiteral("%1 de la venta %2 (corte de caja %3) de %4")
      .arg(HayPagosGuardados(conexion, orden) ? QStringLiteral("detalle")
                                              : QStringLiteral("formas de pago y detalle"),
           orden)
      .arg(idCorte)
      .arg(Importe(total));
}

QStringList AvisarCanceladasTrasCorte(bd::Conexion& conexion, int idEmpresa) {
  // Reached from the cancelled sales (CROSS JOIN keeps that order): a run
  // reads none of the cuts' past.
  bd::Sentencia s = conexion.Preparar(
      QByteArray(kCanceladasDespues) +
      "FROM IdsPedidos p CROSS JOIN IdsDetallesCorteCaja d ON d.IdPedido = p.ID JOIN IdsCortesEncabezado e "
      "ON e.ID = d.IdEncabezadoCorte WHERE p.IdEstatus = :PCancelado AND COALESCE(d.IdEstatusPedido, 0) <> "
      ":PCanceladoLista AND d.AvisoCancelacion IS NULL AND COALESCE(d.AvisoRevisado, 0) = 0 AND "
      "COALESCE(e.IdEmpresa, 0) IN (0, :PIdEmpresa) ORDER BY d.IdEncabezadoCorte, d.IdDetalleCorteCaja");
  EnlazarEstatusCancelado(s);
  s.Enlazar("PIdEmpresa", idEmpresa);
  const QList<CanceladaDespues> canceladas = LeerCanceladasDespues(s);
  QStringList nombres;
  for (const CanceladaDespues& c : canceladas) {
    // The sale's detail is left out only when it was cancelled here and has no back-office id; in
    // the other cases the cut goes just as printed.
    const QString como =
        c.Aqui && c.IdWeb <= 0
            ? QStringLiteral("como se imprimió, sin su detalle: el back office no tiene la venta")
            : QStringLiteral("como se imprimió");
    EscribirLogExcepciones(
        (c.Aqui ? QStringLiteral("Se canceló en la terminal la venta con Folio = \"%1\"").arg(c.Orden)
                : QStringLiteral("El back office canceló la venta con Folio = \"%1\" (id %2)")
                      .arg(c.Orden)
                      .arg(c.IdWeb)) +
        QStringLiteral(
            " después del corte de caja %1, que la cuenta como pagada: el corte va al back office %2; "
            "queda para el gerente")
            .arg(c.IdCorte)
            .arg(como));
    const QString nombre = c.Nombre();
    // The stored text does two things: it keeps later runs from telling of the same sale again,
    // and it gives CanceladasTrasCorte a description that does not need the sale's row.
    bd::Sentencia u = conexion.Preparar(
        "UPDATE IdsDetallesCorteCaja SET AvisoCancelacion = :PNombre WHERE IdDetalleCorteCaja = :PID");
    u.Enlazar("PNombre", nombre).Enlazar("PID", c.IdDetalle).Ejecutar();
    nombres << nombre;
  }
  return nombres;
}

QString NombreVentaEnCurso(bd::Conexion& conexion, int idPedido) {
  return NombreVenta(LeerFilasEnCurso(conexion, idPedido));
}

namespace {
QStringList VentasEnEtapa(bd::Conexion& conexion, int idEmpresa, EnvioEnCursoVenta etapa) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT ID FROM IdsPedidos WHERE EnvioEnCurso = :PEtapa AND IdEmpresa = :PIdEmpresa ORDER BY ID");
  s.Enlazar("PEtapa", int(etapa)).Enlazar("PIdEmpresa", idEmpresa);
  // The ids are collected before any sale is named, because NombreVentaEnCurso runs several
  // queries of its own for each one.
  QList<int> ids;
  while (s.Siguiente()) ids << s.Entero("ID");
  QStringList nombres;
  for (const int id : ids) nombres << NombreVentaEnCurso(conexion, id);
  return nombres;
}
}  // namespace

QStringList VentasPorConfirmar(bd::Conexion& conexion, int idEmpresa) {
  return VentasEnEtapa(conexion, idEmpresa, kVentaPorConfirmar);
}

QStringList VentasEnDuda(bd::Conexion& conexion, int idEmpresa) {
  return VentasEnEtapa(conexion, idEmpresa, kVentaEnDuda);
}

void ListarCanceladasEnBackoffice(bd::Conexion& conexion, int idEmpresa) {
  // Takes sales cancelled on this terminal that have a back-office id or are marked as sent. Those
  // already listed for a manager or already noted are left out, so running it again neither lists
  // them twice nor brings back an answered one. A null EnvioEnCurso counts as 0 and is included.
  bd::Sentencia s = conexion.Preparar(
      "SELECT ID FROM IdsPedidos WHERE IdEmpresa = :PIdEmpresa AND COALESCE(EnvioEnCurso, 0) NOT IN "
      "(:PPorConfirmar, :PAnotada) AND (COALESCE(IDPedido, 0) > 0 OR COALESCE(Enviado, 0) <> 0) AND EXISTS "
      "(SELECT 1 FROM idsPedidosCancelados c WHERE c.IdPedido = IdsPedidos.ID) ORDER BY ID");
  s.Enlazar("PIdEmpresa", idEmpresa)
      .Enlazar("PPorConfirmar", int(kVentaPorConfirmar))
      .Enlazar("PAnotada", int(kVentaCanceladaAnotada));
  QList<int> ids;
  while (s.Siguiente()) ids << s.Entero("ID");
  for (const int id : ids) ListarCanceladaAqui(conexion, id);
}

// Returns the objection to show when the id belongs to something else here, or an empty text when
// none is found. It only reads; the piece's own row is left out of each query, so an id never
// clashes with itself.
QString IdBackofficeAjeno(bd::Conexion& conexion, const TPorConfirmar& pieza, int idBackoffice) {
  if (!PideIdBackoffice(pieza.Tipo)) return {};
  if (pieza.Tipo == TipoPorConfirmar::EncabezadoVenta || pieza.Tipo == TipoPorConfirmar::VentaIndistinta) {
    bd::Sentencia venta = conexion.Preparar(
        "SELECT NumeroOrden FROM IdsPedidos WHERE IDPedido = :PIdServidor AND ID <> :PID ORDER BY ID");
    venta.Enlazar("PIdServidor", idBackoffice).Enlazar("PID", pieza.Id);
    if (!venta.Siguiente()) return {};
    return QStringLiteral("El id %1 ya es de la venta %2 en esta terminal.")
        .arg(idBackoffice)
        .arg(venta.Texto("NumeroOrden"));
  }
  const bool corte = pieza.Tipo == TipoPorConfirmar::EncabezadoCorte;
  const bool turno = pieza.Tipo == TipoPorConfirmar::Turno;
  // Ids are compared within one kind: cut 7 and shift 7 can both exist. Column aliases let the
  // three queries share the reading below, with Tipo filled only for skims, where it decides
  // between deposit and withdrawal.
  bd::Sentencia s = conexion.Preparar(
      corte
          ? "SELECT ID AS Otro, 0 AS Tipo FROM IdsCortesEncabezado WHERE IdCorteServidor = :PIdServidor AND "
            "ID <> :PID ORDER BY ID"
      : turno
          ? "SELECT IdTurno AS Otro, 0 AS Tipo FROM IdsTurnos WHERE IdTurnoServidor = :PIdServidor AND "
            "IdTurno <> :PID ORDER BY IdTurno"
          : "SELECT IdSkim AS Otro, IdTipoSkim AS Tipo FROM IdsSkims WHERE IdSkimServidor = :PIdServidor AND "
            "IdSkim <> :PID ORDER BY IdSkim");
  s.Enlazar("PIdServidor", idBackoffice).Enlazar("PID", pieza.Id);
  if (s.Siguiente()) {
    const QString otro = corte                               ? QStringLiteral("corte de caja")
                         : turno                             ? QStringLiteral("turno")
                         : s.Entero("Tipo") == kSkimDeposito ? QStringLiteral("depósito")
                                                             : QStringLiteral("retiro");
    return QStringLiteral("El id %1 ya es del %2 %3 en esta terminal.")
        .arg(idBackoffice)
        .arg(otro)
        .arg(s.Entero("Otro"));
  }
  // Cuts and shifts lend their id to other rows, which are searched next. For a skim only the
  // skims' own ids are compared.
  if (!corte && !turno) return {};
  const QString nombre = corte ? QStringLiteral("corte de caja") : QStringLiteral("turno");
  // Another cut's shift carries its cut's id, and another shift's skims
  // their shift's, kept or not on that cut or shift.
  bd::Sentencia t = conexion.Preparar(
      corte ? "SELECT IdCorteCaja AS Otro FROM IdsTurnos WHERE IdCorteCajaServidor = :PIdServidor AND "
              "IdCorteCaja <> :PID ORDER BY IdTurno LIMIT 1"
            : "SELECT IdTurno AS Otro FROM IdsSkims WHERE IdTurnoServidor = :PIdServidor AND IdTurno <> :PID "
              "ORDER BY IdSkim LIMIT 1");
  t.Enlazar("PIdServidor", idBackoffice).Enlazar("PID", pieza.Id);
  if (t.Siguiente())
    return QStringLiteral("El id %1 ya es del %2 %3 en esta terminal.")
        .arg(idBackoffice)
        .arg(nombre)
        .arg(t.Entero("Otro"));
  // The id a manager gave another piece, which the back office refused.
  bd::Sentencia r = conexion.Preparar(
      corte ? "SELECT ID AS Otro FROM IdsCortesEncabezado WHERE IdRechazado = :PIdServidor AND ID <> :PID "
              "ORDER BY ID LIMIT 1"
            : "SELECT IdTurno AS Otro FROM IdsTurnos WHERE IdRechazado = :PIdServidor AND IdTurno <> :PID "
              "ORDER BY IdTurno LIMIT 1");
  // Leaving out the piece itself matters here: an id refused for cut 3 is turned down for cut 4,
  // but a manager may still give it to cut 3 again after the question of PreguntaIdRechazado.
  r.Enlazar("PIdServidor", idBackoffice).Enlazar("PID", pieza.Id);
  if (!r.Siguiente()) return {};
  return QStringLiteral(
             "El id %1 se dio al %2 %3 de esta terminal y el back office no lo aceptó: no es de "
             "este.")
      .arg(idBackoffice)
      .arg(nombre)
      .arg(r.Entero("Otro"));
}

// Everything other than a shift maps to the cut header, so it has meaning only for those two
// kinds; callers must check the type first.
PiezaConId PiezaDe(TipoPorConfirmar tipo) {
  return tipo == TipoPorConfirmar::Turno ? PiezaConId::Turno : PiezaConId::EncabezadoCorte;
}

bool Devuelta(const TPorConfirmar& pieza) {
  return (pieza.Tipo == TipoPorConfirmar::EncabezadoCorte || pieza.Tipo == TipoPorConfirmar::Turno) &&
         pieza.IdBackoffice.Estado == EstadoId::Rechazado;
}

bool ComprobarIdVenta(TipoPorConfirmar tipo) {
  return tipo == TipoPorConfirmar::EncabezadoVenta || tipo == TipoPorConfirmar::VentaIndistinta;
}

// These are the kinds for which a yes must come with an id. For the others ResolverPorConfirmar
// ignores the number it is given.
bool PideIdBackoffice(TipoPorConfirmar tipo) {
  return tipo == TipoPorConfirmar::EncabezadoCorte || tipo == TipoPorConfirmar::Turno ||
         tipo == TipoPorConfirmar::Skim || tipo == TipoPorConfirmar::EncabezadoVenta ||
         tipo == TipoPorConfirmar::VentaIndistinta;
}

std::optional<int> LeerIdBackoffice(const QString& texto) {
  bool entero = false;
  const int id = texto.trimmed().toInt(&entero);
  // Text with anything but a number, zero, negatives and values beyond int all give no id:
  // 2147483647 is read and 2147483648 is not.
  if (!entero || id <= 0) return std::nullopt;
  return id;
}

bool IdDemasiadoGrande(const QString& texto) {
  static const QRegularExpression digitos(QStringLiteral("^\\+?0*[1-9][0-9]*$"));
  // Separates a number too large to hold from text that is no id at all. "99999999999" fails to
  // read yet matches the pattern, so it is true; "12" reads and gives false, and "0" or "abc"
  // match nothing and give false.
  return !LeerIdBackoffice(texto) && digitos.match(texto.trimmed()).hasMatch();
}

// Stores the refused cut id whatever was there before. It must be above zero, since
// TurnosCorteAjeno and the manager's answer both look only for such values.
void MarcarTurnoCorteAjeno(bd::Conexion& conexion, int idTurno, int idCorteRechazado) {
  bd::Sentencia s = conexion.Preparar("UPDATE IdsTurnos SET IdCorteAjeno = :PIdCorte WHERE IdTurno = :PID");
  s.Enlazar("PIdCorte", idCorteRechazado).Enlazar("PID", idTurno).Ejecutar();
}

// A text here means that "No llegó" is not accepted for the piece, and says why;
// ResolverPorConfirmar throws that same text. An empty one means the piece may be sent again or
// noted as not arrived.
QString SinReenvio(const TPorConfirmar& pieza) {
  if (pieza.Tipo == TipoPorConfirmar::TurnoCorteAjeno)
    return QStringLiteral(
               "El %1 ya está en el back office: enviarlo de nuevo crearía un segundo turno. Corríjalo en el "
               "back office y responda «Llegó».")
        .arg(pieza.Nombre);
  if (pieza.Tipo != TipoPorConfirmar::CorteSinVenta) return {};
  return QStringLiteral("La venta %1 ya no está en la terminal: no se puede enviar de nuevo.")
      .arg(pieza.NumeroOrden);
}

// The counterpart of SinReenvio for a yes: only OtraVenta refuses it, since what is in doubt
// belongs to this sale and not to the other one.
QString SinRespuesta(const TPorConfirmar& pieza, bool llego) {
  if (pieza.Tipo != TipoPorConfirmar::OtraVenta || !llego) return {};
  return QStringLiteral(
             "Nada de la %1 se envía a esa otra venta. Con «No llegó» queda en la terminal, anotada, sin "
             "enviarse, y su corte de caja va al back office como se imprimió.")
      .arg(pieza.Descripcion);
}

bool ResolverPorConfirmar(bd::Conexion& conexion, const TPorConfirmar& pieza, bool llego, int idBackoffice,
                          const QString& gerente) {
  // Answers that cannot be applied are rejected with an exception before the transaction opens.
  // That differs from returning false, which says the answer was valid but the piece had stopped
  // waiting.
  if (const QString no = SinRespuesta(pieza, llego); !no.isEmpty())
    throw std::invalid_argument(no.toStdString());
  // A sale's id is taken only once the back office's record under it reads back as that sale.
  if (llego && ComprobarIdVenta(pieza.Tipo))
    throw std::invalid_argument("el id de una venta se comprueba en el back office antes de tomarse");
  if (llego && PideIdBackoffice(pieza.Tipo) && idBackoffice <= 0)
    throw std::invalid_argument("falta el id del back office");
  if (!llego && !SinReenvio(pieza).isEmpty()) throw std::invalid_argument(SinReenvio(pieza).toStdString());
  // The id is checked inside the same transaction that stores it. An exception or a false result
  // leaves before Confirmar, so nothing is committed and no log entry claims an answer that was
  // not applied.
  bd::Transaccion transaccion(conexion);
  if (llego && PideIdBackoffice(pieza.Tipo))
    if (const QString ajeno = IdBackofficeAjeno(conexion, pieza, idBackoffice); !ajeno.isEmpty())
      throw std::invalid_argument(ajeno.toStdString());
  if (!Resolver(conexion, pieza, llego, idBackoffice)) return false;
  transaccion.Confirmar();
  // The order of the branches matters. The general "No llegó" text promises a sending at the next
  // synchronisation, so the kinds that are not sent again must be caught before it: corrected
  // shifts, sales cancelled after a cut, cancelled sales, and sales taken for another one.
  if (pieza.Tipo == TipoPorConfirmar::TurnoCorteAjeno)
    EscribirLogOperaciones(QStringLiteral("El gerente %1 indicó que corrigió en el back office el %2")
                               .arg(gerente, pieza.Descripcion));
  else if (pieza.Tipo == TipoPorConfirmar::CanceladaTrasCorte)
    EscribirLogOperaciones(
        QStringLiteral("El gerente %1 revisó la %2; su corte de caja la cuenta como pagada, como se imprimió")
            .arg(gerente, pieza.Descripcion));
  else if (pieza.Tipo == TipoPorConfirmar::VentaCancelada)
    EscribirLogOperaciones(
        QStringLiteral("El gerente %1 indicó que %2 al back office: %3; no se envía nada más de "
                       "ella")
            .arg(gerente, llego ? QStringLiteral("llegó") : QStringLiteral("no llegó"), pieza.Descripcion));
  else if (!llego &&
           (pieza.Tipo == TipoPorConfirmar::OtraVenta || pieza.Tipo == TipoPorConfirmar::VentaIndistinta))
    EscribirLogOperaciones(
        QStringLiteral(
            "El gerente %1 indicó que no llegó al back office: %2; queda en la terminal, anotada, y "
            "no se envía")
            .arg(gerente, pieza.Descripcion));
  else if (!llego)
    EscribirLogOperaciones(
        QStringLiteral("El gerente %1 indicó que no llegó al back office: %2; se enviará en la siguiente "
                       "sincronización")
            .arg(gerente, pieza.Descripcion));
  else if (PideIdBackoffice(pieza.Tipo))
    EscribirLogOperaciones(QStringLiteral("El gerente %1 confirmó que llegó al back office: %2, id %3")
                               .arg(gerente, pieza.Descripcion)
                               .arg(idBackoffice));
  else
    EscribirLogOperaciones(QStringLiteral("El gerente %1 confirmó que llegó al back office: %2")
                               .arg(gerente, pieza.Descripcion));
  return true;
}

}  // namespace zarvo::sync

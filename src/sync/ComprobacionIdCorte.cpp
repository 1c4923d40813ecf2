/*
 * Prepares what a manager reads before accepting a back-office id for a cut header, a shift or a
 * skim. CifrasParaComparar picks the reader for the piece's kind; each reader loads the record
 * kept on the piece's own row and words it as lines, and PreguntaIdCorte wraps them in the
 * question. Amounts, dates and ids of the request come from that record, while register and
 * concept names are looked up in the local tables at the time of asking. The store is only read
 * here.
 */
#include "sync/ComprobacionIdCorte.h"

#include <QHash>

#include "backoffice/soap/ValoresSoap.h"
#include "core/formats/Fechas.h"
#include "core/store/BaseDatos.h"
#include "register/DestinoBackoffice.h"
#include "register/LNSkims.h"
#include "sync/CifrasEnviadasCorte.h"

namespace zarvo::sync {

namespace {

// The id is shown in both outcomes, since it is what was sent: "Norte (id 7)" with a name, "id 7"
// when there is no row or the name is blank. With several rows for one register, the lowest rowid
// gives the name.
QString NombreCaja(bd::Conexion& conexion, int idCaja) {
  bd::Sentencia s =
      conexion.Preparar("SELECT Caja FROM idsInformacionVendedor WHERE IdCaja = :PIdCaja ORDER BY rowid");
  s.Enlazar("PIdCaja", idCaja);
  const QString nombre = s.Siguiente() ? s.Texto("Caja").trimmed() : QString();
  return nombre.isEmpty() ? QStringLiteral("id %1").arg(idCaja)
                          : QStringLiteral("%1 (id %2)").arg(nombre).arg(idCaja);
}

// An invalid date is put into words, so the manager sees that there is no date to compare instead
// of a blank.
QString Fecha(const QDateTime& fecha) {
  return fecha.isValid() ? DateTimeToTexto(fecha) : QStringLiteral("no se guardó");
}

// A date-time as it went on the wire.
QString FechaEnviada(const QString& texto) {
  QDateTime fecha;
  backoffice::soap::LeerFechaHora(texto, fecha);
  return Fecha(fecha);
}

// Only 1 takes the singular; zero reads "0 ventas".
QString Ventas(int cantidad) {
  return cantidad == 1 ? QStringLiteral("1 venta") : QStringLiteral("%1 ventas").arg(cantidad);
}

// `pieza` follows "este", so it must be a masculine noun, as corte, turno, depósito and retiro
// are. Callers return this as Nota with Cifras empty, the combination that makes PreguntaIdCorte
// drop the comparison.
QString SinGuardar(const QString& pieza) {
  return QStringLiteral(
             "La terminal no guardó lo que envió de este %1 (se envió con una versión anterior): no hay "
             "cifras con qué compararlo.")
      .arg(pieza);
}

// A missing row and a row without a readable record give the same answer here, whereas DeTurno and
// DeSkim return no note for a missing row.
CifrasId DeCorte(bd::Conexion& conexion, int idCorte) {
  bd::Sentencia s = conexion.Preparar("SELECT EncabezadoEnviado FROM IdsCortesEncabezado WHERE ID = :PID");
  s.Enlazar("PID", idCorte);
  const std::optional<EncabezadoEnviado> e =
      s.Siguiente() ? EncabezadoEnviado::Leer(s.Texto("EncabezadoEnviado")) : std::nullopt;
  if (!e) return {{}, SinGuardar(QStringLiteral("corte"))};
  const auto& d = e->Datos;
  CifrasId c;
  c.Cifras = {
      QStringLiteral("Caja: %1").arg(NombreCaja(conexion, d.IdCaja)),
      QStringLiteral("Fecha del corte: %1; alta: %2").arg(Fecha(d.FechaCorte), Fecha(d.FechaHoraAlta)),
      e->Usuario.isEmpty()
          ? QStringLiteral("Usuario: id %1").arg(d.IdUsuarioRealizaCorte)
          : QStringLiteral("Usuario: %1 (id %2)").arg(e->Usuario).arg(d.IdUsuarioRealizaCorte),
      QStringLiteral("Total de ventas: %1 en %2").arg(d.ImporteTotalVentas.Texto(), Ventas(d.CantidadVentas)),
      QStringLiteral("Cancelado: %1 en %2")
          .arg(d.ImporteTotalCancelado.Texto(), Ventas(d.CantidadVentasCanceladas))};
  // Nothing of the cut goes after a header whose answer was lost: the
  // record holds none of them.
  QStringList formas;
  // A foreign form is marked as cash, and amounts get two decimals: a foreign form named "USD"
  // with 20.5 reads "USD en efectivo 20.50".
  for (const EncabezadoEnviado::Forma& f : e->Formas)
    formas << QStringLiteral("%1%2 %3").arg(f.Nombre,
                                            f.Extranjera ? QStringLiteral(" en efectivo") : QString(),
                                            QString::number(f.Importe, 'f', 2));
  // A cut without forms leaves Nota empty, so the question has no paragraph about them.
  if (!formas.isEmpty())
    c.Nota = QStringLiteral(
                 "Las formas de pago se envían después del encabezado, así que ese registro aún no tiene "
                 "ninguna; no las compare. Se enviarán: %1.")
                 .arg(formas.join(QStringLiteral(", ")));
  return c;
}

// The line on the cut shows two ids under the same field name: the one in the kept record is the
// back office's, to be compared, and the one in the row's column is this terminal's, there to help
// the manager place it.
CifrasId DeTurno(bd::Conexion& conexion, int idTurno) {
  bd::Sentencia s = conexion.Preparar("SELECT IdCorteCaja, TurnoEnviado FROM IdsTurnos WHERE IdTurno = :PID");
  s.Enlazar("PID", idTurno);
  if (!s.Siguiente()) return {};
  const QHash<QString, QString> t = LeerEnviado(s.Texto("TurnoEnviado"));
  // An empty map means no request was kept, and without this test the lines would be built from
  // blank values and a register id of 0.
  if (t.isEmpty()) return {{}, SinGuardar(QStringLiteral("turno"))};
  return {{QStringLiteral("Caja: %1").arg(NombreCaja(conexion, t.value(QStringLiteral("IdCaja")).toInt())),
           QStringLiteral("Apertura: %1; cierre: %2")
               .arg(FechaEnviada(t.value(QStringLiteral("FechaHoraAperturaCaja"))),
                    FechaEnviada(t.value(QStringLiteral("FechaHoraCierreCaja")))),
           QStringLiteral("Corte de caja: id %1 del back office (corte de caja %2 de esta terminal)")
               .arg(t.value(QStringLiteral("IdCorteCaja")))
               .arg(s.Entero("IdCorteCaja"))},
          {}};
}

// The row supplies the local shift id and, when nothing was kept, the kind. Everything to be
// compared comes from the kept request.
CifrasId DeSkim(bd::Conexion& conexion, int idSkim) {
  bd::Sentencia s =
      conexion.Preparar("SELECT IdTipoSkim, IdTurno, SkimEnviado FROM IdsSkims WHERE IdSkim = :PID");
  s.Enlazar("PID", idSkim);
  if (!s.Siguiente()) return {};
  const QHash<QString, QString> k = LeerEnviado(s.Texto("SkimEnviado"));
  // With no kept request the kind can only come from the row, so the note still says whether it
  // was a deposit or a withdrawal.
  if (k.isEmpty())
    return {{},
            SinGuardar(s.Entero("IdTipoSkim") == kSkimDeposito ? QStringLiteral("depósito")
                                                               : QStringLiteral("retiro"))};
  const int idConcepto = k.value(QStringLiteral("IdConceptoSkim")).toInt();
  // The request carries only the concept's id. If the local table has no name for it, the line
  // falls back to the id alone.
  bd::Sentencia c = conexion.Preparar(
      "SELECT ConceptoSkim FROM IdsConceptosSkims WHERE IdConceptoSkim = :PID ORDER BY rowid LIMIT 1");
  c.Enlazar("PID", idConcepto);
  const QString concepto = c.Siguiente() ? c.Texto("ConceptoSkim").trimmed() : QString();
  const QString moneda = k.value(QStringLiteral("ClaveMoneda")).trimmed();
  // The amount and rate are shown as the texts that were sent, not reformatted: "Retiro: 500.00
  // MXN (tipo de cambio 1)". A type other than kSkimDeposito is worded as a withdrawal. Key lookup
  // is case-sensitive, and "idTurno" begins in lower case, unlike the other keys.
  return {
      {QStringLiteral("%1: %2 %3 (tipo de cambio %4)")
           .arg(k.value(QStringLiteral("IdTipoSkim")).toInt() == kSkimDeposito ? QStringLiteral("Depósito")
                                                                               : QStringLiteral("Retiro"),
                k.value(QStringLiteral("Importe")), moneda.isEmpty() ? QStringLiteral("sin moneda") : moneda,
                k.value(QStringLiteral("ValorTipoCambio"))),
       concepto.isEmpty() ? QStringLiteral("Concepto: id %1").arg(idConcepto)
                          : QStringLiteral("Concepto: %1 (id %2)").arg(concepto).arg(idConcepto),
       QStringLiteral("Fecha: %1").arg(FechaEnviada(k.value(QStringLiteral("Fecha")))),
       QStringLiteral("Caja: %1").arg(NombreCaja(conexion, k.value(QStringLiteral("IdCaja")).toInt())),
       QStringLiteral("Turno: id %1 del back office (turno %2 de esta terminal)")
           .arg(k.value(QStringLiteral("idTurno")))
           .arg(s.Entero("IdTurno"))},
      {}};
}

}  // namespace

// These are the kinds CifrasParaComparar has a case for. One added here without a case there would
// reach the manager with neither figures nor note.
bool ComprobarIdCorte(TipoPorConfirmar tipo) {
  return tipo == TipoPorConfirmar::EncabezadoCorte || tipo == TipoPorConfirmar::Turno ||
         tipo == TipoPorConfirmar::Skim;
}

CifrasId CifrasParaComparar(bd::Conexion& conexion, const TPorConfirmar& pieza) {
  // The piece's Id is a key of a different table for each kind: the cut's ID, the shift's IdTurno
  // or the skim's IdSkim.
  switch (pieza.Tipo) {
    case TipoPorConfirmar::EncabezadoCorte:
      return DeCorte(conexion, pieza.Id);
    case TipoPorConfirmar::Turno:
      return DeTurno(conexion, pieza.Id);
    case TipoPorConfirmar::Skim:
      return DeSkim(conexion, pieza.Id);
    default:
      return {};
  }
}

QString PreguntaIdCorte(const TPorConfirmar& pieza, int idBackoffice, const CifrasId& cifras) {
  const QString llego = QStringLiteral("¿Llegó al back office %1 con el id %2? ")
                            .arg(pieza.Descripcion, QString::number(idBackoffice));
  // Without figures there is nothing to hold the record against, so the question asks for outside
  // knowledge and otherwise for a No.
  if (cifras.Cifras.isEmpty())
    return llego + cifras.Nota +
           QStringLiteral(
               " La terminal no puede leer ese registro del back office: tómelo sólo si sabe por otro medio "
               "que es este; si no, responda No.");
  // The note brings its own trailing blank line, so an empty one leaves no gap before the closing
  // sentence. Both texts go in through a single arg call, which keeps a percent sign inside a
  // figure from being taken for a placeholder.
  return llego + QStringLiteral(
                     "La terminal no puede leer ese registro del back office: tómelo sólo si muestra "
                     "esto:\n\n%1\n\n%2Si algo no coincide, responda No.")
                     .arg(cifras.Cifras.join(u'\n'),
                          cifras.Nota.isEmpty() ? QString() : cifras.Nota + QStringLiteral("\n\n"));
}

}  // namespace zarvo::sync

/*
 * Stores and reads the skims of a shift and uploads them to the back office. A skim is first
 * inserted locally with server id 0; SincronizarSkim later sends it through EnviarUnaVez and
 * writes back the id it receives. The row's EnvioEnCurso is the state that links the two: reading
 * a skim loads it, and the upload refuses to send while it is set. Some functions log a store
 * failure and return an empty result, while others let it throw, so callers must know which they
 * use.
 */
#include "register/LNSkims.h"

#include <stdexcept>

#include "backoffice/soap/ValoresSoap.h"
#include "backoffice/wsSkims.h"
#include "core/Logs.h"
#include "core/formats/Fechas.h"
#include "core/store/BaseDatos.h"

namespace zarvo {

// A failure half-way drops the rows already read, so the caller gets the full list or none. It
// cannot tell a failure from a shift without skims.
ASkim ObtenerSkimsPorIdTurno(bd::Conexion& conexion, int idTurno) {
  try {
    auto s = conexion.Preparar("SELECT * FROM IdsSkims WHERE IdTurno = :PIdTurno");
    s.Enlazar("PIdTurno", idTurno);
    ASkim skims;
    while (s.Siguiente()) {
      TSkim k;
      k.IdSkim = s.Entero("IdSkim");
      k.IdSkimServidor = s.Entero("IdSkimServidor");
      k.IdTurno = s.Entero("IdTurno");
      k.IdTipoSkim = s.Entero("IdTipoSkim");
      k.IdCaja = s.Entero("IdCaja");
      // A NULL date leaves the record's Fecha at its default instead of parsing empty text.
      if (!s.EsNulo("Fecha")) k.Fecha = StrToDateTimeSqlLite(s.Texto("Fecha"));
      k.Importe = s.Real("Importe");
      k.IdConceptoSkim = s.Entero("IdConceptoSkim");
      k.IdEmpresa = s.Entero("IdEmpresa");
      k.ClaveMoneda = s.Texto("ClaveMoneda");
      // A rate of 0 would make the amount worth nothing; read as 1, an Importe of 500 counts as
      // 500.
      const double tipoCambio = s.Real("ValorTipoCambio");
      // Rows stored before the currency columns existed hold no rate.
      k.ValorTipoCambio = tipoCambio == 0 ? 1 : tipoCambio;
      // SincronizarSkim looks at this flag before sending, so a record built without it could send
      // a skim whose answer was lost.
      k.EnvioEnCurso = s.Entero("EnvioEnCurso") != 0;
      skims.append(k);
    }
    return skims;
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al obtener Skims LNSkims.ObtenerSkimsPorIdTurno: ") +
                           QString::fromUtf8(e.what()));
    return {};
  }
}

// A store failure reaches the caller here, so it cannot pass for a count of 0 as it could by
// measuring the list of ObtenerSkimsPorIdTurno.
int ContarSkimsPorIdTurno(bd::Conexion& conexion, int idTurno) {
  auto s = conexion.Preparar("SELECT COUNT(*) AS Cuantos FROM IdsSkims WHERE IdTurno = :PIdTurno");
  s.Enlazar("PIdTurno", idTurno);
  return s.Siguiente() ? s.Entero("Cuantos") : 0;
}

// A store failure throws, so an empty list means that the type has no concepts.
QList<ConceptoSkim> ObtenerConceptosSkimPorTipo(bd::Conexion& conexion, int idTipoSkim) {
  auto s = conexion.Preparar(
      "SELECT IdConceptoSkim, ConceptoSkim FROM IdsConceptosSkims WHERE IdTipoSkim = :PIdTipoSkim");
  s.Enlazar("PIdTipoSkim", idTipoSkim);
  QList<ConceptoSkim> conceptos;
  while (s.Siguiente()) conceptos.append({s.Entero("IdConceptoSkim"), s.Texto("ConceptoSkim")});
  return conceptos;
}

// A failure is logged and gives the same empty text as an unknown id, so a caller that only shows
// the concept needs no handling of its own.
QString ObtenerConceptoSkimPorIdConcepto(bd::Conexion& conexion, int idConceptoSkim) {
  try {
    auto s =
        conexion.Preparar("SELECT ConceptoSkim FROM IdsConceptosSkims WHERE IdConceptoSkim = :PIdConcepto");
    s.Enlazar("PIdConcepto", idConceptoSkim);
    return s.Siguiente() ? s.Texto("ConceptoSkim") : QString();
  } catch (const std::exception& e) {
    EscribirLogExcepciones(
        QStringLiteral("Error al obtener concepto skim LNSkims.ObtenerConceptoSkimPorIdConcepto: ") +
        QString::fromUtf8(e.what()));
    return {};
  }
}

// IdTurnoServidor, EnvioEnCurso and SkimEnviado are not in the column list, so a new row takes the
// table's own defaults for them, whatever the record holds.
int InsertarSkim(bd::Conexion& conexion, const TSkim& skim) {
  auto s = conexion.Preparar(
      "INSERT INTO IdsSkims (IdSkimServidor, IdTurno, IdTipoSkim, IdCaja, Fecha, Importe, Baja, "
      "IdConceptoSkim, "
      "IdEmpresa, ClaveMoneda, ValorTipoCambio) VALUES (0, :PIdTurno, :PIdTipoSkim, :PIdCaja, :PFecha, "
      ":PImporte, "
      "'0', :PIdConceptoSkim, :PIdEmpresa, :PClaveMoneda, :PValorTipoCambio)");
  s.Enlazar("PIdTurno", skim.IdTurno)
      .Enlazar("PIdTipoSkim", skim.IdTipoSkim)
      .Enlazar("PIdCaja", skim.IdCaja)
      .Enlazar("PFecha", DateTimeToTexto(skim.Fecha))
      .Enlazar("PImporte", skim.Importe)
      .Enlazar("PIdConceptoSkim", skim.IdConceptoSkim)
      .Enlazar("PIdEmpresa", skim.IdEmpresa)
      .Enlazar("PClaveMoneda", skim.ClaveMoneda)
      .Enlazar("PValorTipoCambio", skim.ValorTipoCambio);
  s.Ejecutar();
  // The id belongs to the connection's latest insert, so no other insert may run on it between
  // Ejecutar and this line.
  return static_cast<int>(conexion.UltimoIdInsertado());
}

// Writes both server ids but leaves EnvioEnCurso as it was, unlike the guardar step of
// SincronizarSkim, which clears it in the same statement.
bool AgregarIdSkimServidor(bd::Conexion& conexion, const TSkim& skim) {
  try {
    auto s = conexion.Preparar(
        "UPDATE IdsSkims SET IdSkimServidor = :PIdSkimServidor, IdTurnoServidor = :PIdTurno "
        "WHERE IdSkim = :PIdSkim");
    s.Enlazar("PIdSkimServidor", skim.IdSkimServidor)
        .Enlazar("PIdTurno", skim.IdTurnoServidor)
        .Enlazar("PIdSkim", skim.IdSkim);
    s.Ejecutar();
    return true;
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al agregar IdSkimServidor LNSkims.AgregarIdSkimServidor: ") +
                           QString::fromUtf8(e.what()));
    return false;
  }
}

// Fills in the steps that EnviarUnaVez runs. The lambdas share datos, enviado and skim by
// reference, which holds because they are all run before this function returns. IdTurnoServidor
// must be set beforehand, as it is both sent and stored.
int SincronizarSkim(bd::Conexion& conexion, const DestinoBackoffice& destino, TSkim& skim,
                    std::optional<QString>* rechazo) {
  EscrituraSinLectura e;
  // Written only on a refusal or a fault; otherwise the caller's optional keeps what it had. An
  // engaged optional with empty text therefore still means that the back office said no.
  if (rechazo) e.rechazada = [rechazo](const QString& texto) { *rechazo = texto; };
  e.prefijo = QStringLiteral("Error al sincronizar skim LNSkims.SincronizarSkim: IdSkim:") +
              QString::number(skim.IdSkim);
  // Filled by comprobar and stored by marcar, so it relies on EnviarUnaVez running the check
  // before the mark.
  QString enviado;
  // What goes on the wire is kept with the mark, in one statement.
  e.marcar = [&](bool enCurso) {
    auto s = conexion.Preparar(
        enCurso ? "UPDATE IdsSkims SET EnvioEnCurso = 1, SkimEnviado = :PEnviado WHERE IdSkim = :PIdSkim"
                : "UPDATE IdsSkims SET EnvioEnCurso = 0 WHERE IdSkim = :PIdSkim");
    // Only the marking statement has this parameter. Clearing the mark leaves SkimEnviado with the
    // values of the last attempt.
    if (enCurso) s.Enlazar("PEnviado", enviado);
    s.Enlazar("PIdSkim", skim.IdSkim).Ejecutar();
  };
  // Declared out here because comprobar fills it and llamar sends it.
  backoffice::DatosAgregarSkimConMultimoneda datos;
  // Built before the mark, with the wire's own checks of each value.
  e.comprobar = [&] {
    using backoffice::soap::TextoEntero;
    datos.idTurno = skim.IdTurnoServidor;
    datos.IdTipoSkim = skim.IdTipoSkim;
    // The date is turned into wire text here, although the request takes the QDateTime, so that a
    // conversion that throws does so before the mark and the kept text has the wire's form.
    const QString fecha = backoffice::soap::TextoFechaHora(skim.Fecha);
    datos.Fecha = skim.Fecha;
    datos.IdConceptoSkim = skim.IdConceptoSkim;
    datos.IdCaja = skim.IdCaja;
    // The converted decimal serves both the request and the kept text, so the two cannot differ by
    // a separate rounding of the double.
    datos.Importe = backoffice::soap::Decimal::DesdeDouble(skim.Importe);
    datos.ClaveMoneda = skim.ClaveMoneda;
    datos.ValorTipoCambio = backoffice::soap::Decimal::DesdeDouble(skim.ValorTipoCambio);
    enviado = TextoEnviado({{QStringLiteral("idTurno"), TextoEntero(datos.idTurno)},
                            {QStringLiteral("IdTipoSkim"), TextoEntero(datos.IdTipoSkim)},
                            {QStringLiteral("Fecha"), fecha},
                            {QStringLiteral("IdConceptoSkim"), TextoEntero(datos.IdConceptoSkim)},
                            {QStringLiteral("IdCaja"), TextoEntero(datos.IdCaja)},
                            {QStringLiteral("Importe"), datos.Importe.Texto()},
                            {QStringLiteral("ClaveMoneda"), datos.ClaveMoneda},
                            {QStringLiteral("ValorTipoCambio"), datos.ValorTipoCambio.Texto()}});
  };
  e.llamar = [&] {
    return backoffice::GetwsSkimsSoap(destino.Url, destino.Transporte)
        .AgregarSkimConMultimoneda(destino.Credenciales, destino.IdDispositivo, datos);
  };
  e.guardar = [&](int id) {
    // The record takes the id before the statement runs, so it holds the id even when the update
    // throws; EnviarUnaVez then logs the failure and leaves EnvioEnCurso set.
    skim.IdSkimServidor = id;
    // Storing the id and clearing the mark together leaves no moment in which the row looks unsent
    // and unmarked, which would allow a second send.
    auto s = conexion.Preparar(
        "UPDATE IdsSkims SET IdSkimServidor = :PIdSkimServidor, IdTurnoServidor = :PIdTurno, EnvioEnCurso = "
        "0 "
        "WHERE IdSkim = :PIdSkim");
    s.Enlazar("PIdSkimServidor", id)
        .Enlazar("PIdTurno", skim.IdTurnoServidor)
        .Enlazar("PIdSkim", skim.IdSkim)
        .Ejecutar();
  };
  // EnvioEnCurso is passed by reference, so afterwards the caller can tell a 0 that may be tried
  // again (false) from one that waits for confirmation (true).
  return EnviarUnaVez(e, skim.EnvioEnCurso);
}

}  // namespace zarvo

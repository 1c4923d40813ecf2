#include "sync/ComprobacionIdCorte.h"

#include "core/formats/Fechas.h"
#include "core/store/BaseDatos.h"
#include "register/LNSkims.h"
#include "sync/CifrasEnviadasCorte.h"

namespace zarvo::sync {

namespace {

QString NombreCaja(bd::Conexion& conexion, int idCaja) {
  bd::Sentencia s =
      conexion.Preparar("SELECT Caja FROM idsInformacionVendedor WHERE IdCaja = :PIdCaja ORDER BY rowid");
  s.Enlazar("PIdCaja", idCaja);
  const QString nombre = s.Siguiente() ? s.Texto("Caja").trimmed() : QString();
  return nombre.isEmpty() ? QStringLiteral("id %1").arg(idCaja)
                          : QStringLiteral("%1 (id %2)").arg(nombre).arg(idCaja);
}

QString Fecha(const QDateTime& fecha) {
  return fecha.isValid() ? DateTimeToTexto(fecha) : QStringLiteral("—");
}

QString Ventas(int cantidad) {
  return cantidad == 1 ? QStringLiteral("1 venta") : QStringLiteral("%1 ventas").arg(cantidad);
}

QStringList DeCorte(bd::Conexion& conexion, int idCorte) {
  bd::Sentencia s = conexion.Preparar("SELECT EncabezadoEnviado FROM IdsCortesEncabezado WHERE ID = :PID");
  s.Enlazar("PID", idCorte);
  const std::optional<EncabezadoEnviado> e =
      s.Siguiente() ? EncabezadoEnviado::Leer(s.Texto("EncabezadoEnviado")) : std::nullopt;
  if (!e)
    return {QStringLiteral(
        "La terminal no guardó lo que envió de este corte (se envió con una versión anterior): no hay cifras "
        "con qué compararlo.")};
  const auto& d = e->Datos;
  QStringList formas;
  for (const EncabezadoEnviado::Forma& f : e->Formas)
    formas << QStringLiteral("%1%2 %3").arg(f.Nombre,
                                            f.Extranjera ? QStringLiteral(" en efectivo") : QString(),
                                            QString::number(f.Importe, 'f', 2));
  return {
      QStringLiteral("Caja: %1").arg(NombreCaja(conexion, d.IdCaja)),
      QStringLiteral("Fecha del corte: %1; alta: %2").arg(Fecha(d.FechaCorte), Fecha(d.FechaHoraAlta)),
      QStringLiteral("Usuario: %1 (id %2)").arg(e->Usuario).arg(d.IdUsuarioRealizaCorte),
      QStringLiteral("Total de ventas: %1 en %2").arg(d.ImporteTotalVentas.Texto(), Ventas(d.CantidadVentas)),
      QStringLiteral("Cancelado: %1 en %2")
          .arg(d.ImporteTotalCancelado.Texto(), Ventas(d.CantidadVentasCanceladas)),
      QStringLiteral("Formas de pago: %1")
          .arg(formas.isEmpty() ? QStringLiteral("ninguna") : formas.join(QStringLiteral(", ")))};
}

QString TextoGuardado(const QString& texto) {
  return texto.trimmed().isEmpty() ? QStringLiteral("—") : texto.trimmed();
}

QStringList DeTurno(bd::Conexion& conexion, int idTurno) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT IdCaja, FechaHoraAperturaCaja, FechaHoraCierreCaja, IdCorteCaja, IdCorteCajaServidor FROM "
      "IdsTurnos WHERE IdTurno = :PID");
  s.Enlazar("PID", idTurno);
  if (!s.Siguiente()) return {};
  const int idCorteServidor = s.Entero("IdCorteCajaServidor");
  return {QStringLiteral("Caja: %1").arg(NombreCaja(conexion, s.Entero("IdCaja"))),
          QStringLiteral("Apertura: %1; cierre: %2")
              .arg(TextoGuardado(s.Texto("FechaHoraAperturaCaja")),
                   TextoGuardado(s.Texto("FechaHoraCierreCaja"))),
          idCorteServidor > 0 ? QStringLiteral("Corte de caja: %1 (id %2 en el back office)")
                                    .arg(s.Entero("IdCorteCaja"))
                                    .arg(idCorteServidor)
                              : QStringLiteral("Corte de caja: %1").arg(s.Entero("IdCorteCaja"))};
}

QStringList DeSkim(bd::Conexion& conexion, int idSkim) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT s.IdTipoSkim, s.Importe, s.ClaveMoneda, s.Fecha, s.IdConceptoSkim, s.IdTurno, "
      "s.IdTurnoServidor, "
      "(SELECT c.ConceptoSkim FROM IdsConceptosSkims c WHERE c.IdConceptoSkim = s.IdConceptoSkim ORDER BY "
      "c.rowid LIMIT 1) AS Concepto FROM IdsSkims s WHERE s.IdSkim = :PID");
  s.Enlazar("PID", idSkim);
  if (!s.Siguiente()) return {};
  const QString concepto = s.Texto("Concepto").trimmed();
  const int idTurnoServidor = s.Entero("IdTurnoServidor");
  return {QStringLiteral("%1: %2 %3")
              .arg(s.Entero("IdTipoSkim") == kSkimDeposito ? QStringLiteral("Depósito")
                                                           : QStringLiteral("Retiro"),
                   QString::number(s.Real("Importe"), 'f', 2), s.Texto("ClaveMoneda").trimmed())
              .trimmed(),
          QStringLiteral("Concepto: %1")
              .arg(concepto.isEmpty() ? QStringLiteral("id %1").arg(s.Entero("IdConceptoSkim")) : concepto),
          QStringLiteral("Fecha: %1").arg(TextoGuardado(s.Texto("Fecha"))),
          idTurnoServidor > 0 ? QStringLiteral("Turno: %1 (id %2 en el back office)")
                                    .arg(s.Entero("IdTurno"))
                                    .arg(idTurnoServidor)
                              : QStringLiteral("Turno: %1").arg(s.Entero("IdTurno"))};
}

}  // namespace

bool ComprobarIdCorte(TipoPorConfirmar tipo) {
  return tipo == TipoPorConfirmar::EncabezadoCorte || tipo == TipoPorConfirmar::Turno ||
         tipo == TipoPorConfirmar::Skim;
}

QString IdCorteAjeno(bd::Conexion& conexion, const TPorConfirmar& pieza, int idBackoffice) {
  if (const QString ajeno = IdBackofficeAjeno(conexion, pieza, idBackoffice); !ajeno.isEmpty()) return ajeno;
  if (pieza.Tipo == TipoPorConfirmar::Skim) return {};
  const bool corte = pieza.Tipo == TipoPorConfirmar::EncabezadoCorte;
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
  r.Enlazar("PIdServidor", idBackoffice).Enlazar("PID", pieza.Id);
  if (!r.Siguiente()) return {};
  return QStringLiteral(
             "El id %1 se dio al %2 %3 de esta terminal y el back office no lo aceptó: no es de "
             "este.")
      .arg(idBackoffice)
      .arg(nombre)
      .arg(r.Entero("Otro"));
}

QStringList CifrasParaComparar(bd::Conexion& conexion, const TPorConfirmar& pieza) {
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

QString PreguntaIdCorte(const TPorConfirmar& pieza, int idBackoffice, const QStringList& cifras) {
  return QStringLiteral(
             "¿Llegó al back office %1 con el id %2? La terminal no puede leer ese registro del back office: "
             "tómelo sólo si muestra esto:\n\n%3\n\nSi algo no coincide, responda No.")
      .arg(pieza.Descripcion, QString::number(idBackoffice), cifras.join(u'\n'));
}

}  // namespace zarvo::sync

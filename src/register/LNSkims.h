#pragma once

#include <QDateTime>
#include <QString>

#include "core/records/ESkim.h"
#include "register/DestinoBackoffice.h"

namespace zarvo {

namespace bd {
class Conexion;
}

// Cash withdrawals (IdTipoSkim 1) and deposits (2) of the registers, in
// IdsSkims, each tied to a shift.
inline constexpr int kSkimRetiro = 1;
inline constexpr int kSkimDeposito = 2;

// The skims of a shift in the order stored. A rate of 0 or NULL reads as 1;
// IdTurnoServidor is left 0 for the upload to fill. A logged failure gives
// none.
ASkim ObtenerSkimsPorIdTurno(bd::Conexion& conexion, int idTurno);

// How many skims the shift has (the folio number of the newest). Throws.
int ContarSkimsPorIdTurno(bd::Conexion& conexion, int idTurno);

struct ConceptoSkim {
  int IdConceptoSkim = 0;
  QString Concepto;
};
// The concepts of one type in the order stored, for the modal's list; the
// chosen item's id is what a skim stores, so two types' concepts of the
// same text stay apart. Throws.
QList<ConceptoSkim> ObtenerConceptosSkimPorTipo(bd::Conexion& conexion, int idTipoSkim);

// The text of a concept; empty when there is none or on a logged failure.
QString ObtenerConceptoSkimPorIdConcepto(bd::Conexion& conexion, int idConceptoSkim);

// Stores a new skim (IdSkimServidor 0, Baja "0") from the record's IdTurno,
// IdTipoSkim, IdCaja, Fecha, Importe, IdConceptoSkim, IdEmpresa,
// ClaveMoneda and ValorTipoCambio; returns its local id. Throws.
int InsertarSkim(bd::Conexion& conexion, const TSkim& skim);

// Stores IdSkimServidor and IdTurnoServidor of a skim; false on a logged
// failure.
bool AgregarIdSkimServidor(bd::Conexion& conexion, const TSkim& skim);

// Sends one skim (AgregarSkimConMultimoneda, idTurno = the record's
// IdTurnoServidor, which the caller sets) once, as SincronizarTurno sends a
// shift (its request's values kept with its mark in SkimEnviado): the new
// back-office id is put into the record, stored with the shift's and
// returned; 0 when refused or when its answer never came
// (skim.EnvioEnCurso afterwards). A failed call other than a fault throws.
// `rechazo`, when given, receives the back office's text of a refusal or a
// fault, empty as it may be.
int SincronizarSkim(bd::Conexion& conexion, const DestinoBackoffice& destino, TSkim& skim,
                    std::optional<QString>* rechazo = nullptr);

}  // namespace zarvo

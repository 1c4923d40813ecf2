#pragma once

// The back-office id a manager typed for a cut header or a shift whose
// answer was lost. Until the back office takes a piece sent under it, it is
// only typed: any refusal of such a piece (in any words, none, or a fault)
// brings the cut or shift back to a manager, with the refused id and the
// refusal as received. Once a piece went under it, it is proven, and a
// refusal is only a refusal. A manager may type a refused id again, once
// asked whether it is the piece's: it then goes again under it.
//
// Stored on IdsCortesEncabezado and IdsTurnos: IdTecleado is the typed id
// not yet proven, IdRechazado the refused one while the piece waits again,
// RechazoServidor its refusal. The upgrade reads an older store's rows in
// this form.

#include <QString>

namespace zarvo::bd {
class Conexion;
}

namespace zarvo::sync {

enum class PiezaConId { EncabezadoCorte, Turno };

// Ninguno: no id and no refusal (never sent, or sent again).
enum class EstadoId { Ninguno, Tecleado, Probado, Rechazado };

struct IdPieza {
  EstadoId Estado = EstadoId::Ninguno;
  int IdServidor = 0;   // the id its pieces go under
  int IdRechazado = 0;  // Rechazado: the id refused (0 when an older version kept none)
  QString Rechazo;      // Rechazado: the refusal as received
};

// A store error throws.
IdPieza LeerIdPieza(bd::Conexion& conexion, PiezaConId pieza, int id);

// The piece holds idServidor as typed, not yet proven.
bool SinProbar(bd::Conexion& conexion, PiezaConId pieza, int id, int idServidor);
// The back office took a piece sent under the piece's id.
void Probar(bd::Conexion& conexion, PiezaConId pieza, int id);
// The back office answered no to a piece sent under the typed id: the
// header or shift waits again for a manager, its id cleared (and with it the
// cut's id its shifts carry, or the shift's id its unsent skims carry). One
// transaction.
void Rechazar(bd::Conexion& conexion, PiezaConId pieza, int id, int idRechazado, const QString& rechazo);

// A manager's answer on a header or shift waiting without its id: it arrived
// under idServidor (typed), or it did not (sent again). False when it no
// longer waits. Run inside the caller's transaction.
bool Teclear(bd::Conexion& conexion, PiezaConId pieza, int id, int idServidor);
bool Reenviar(bd::Conexion& conexion, PiezaConId pieza, int id);

// "corte de caja 1", "turno 4 (corte de caja 1)".
QString NombrePieza(PiezaConId pieza, int id, int idCorte);
// The name with the refusal that brought it back, fit to be shown.
QString ConRechazo(const QString& nombre, const IdPieza& estado);
// A text of the back office, fit to be shown on one line: line breaks and
// other control characters become spaces, direction controls go.
QString TextoLegible(const QString& texto);

// The question before a refused id is taken again; empty when idTecleado
// is not the refused one.
QString PreguntaIdRechazado(const QString& nombre, const IdPieza& estado, int idTecleado);
// The second question before a piece that came back is sent again.
QString PreguntaReenvio(PiezaConId pieza, const QString& nombre);

}  // namespace zarvo::sync

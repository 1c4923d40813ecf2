#pragma once

// Where one sale's upload stands, and what may go next. A sale has at most
// one write whose answer is unknown: after an answer that may follow an
// applied write (a fault, an error page, a broken or empty answer, none at
// all) nothing more of the sale goes until that write is settled, by a
// read-back or, for the header, by sending it again once a late apply of it
// would have come. A sale cancelled on this terminal never goes further; if
// the back office may hold it, a manager is told.

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "core/records/EPedido.h"

namespace zarvo::bd {
class Conexion;
class Sentencia;
}  // namespace zarvo::bd

namespace zarvo::sync {

// The stored upload state of one sale (IdsPedidos and the marks of its
// payments and lines).
struct EstadoEnvioVenta {
  int IdPedido = 0;
  EnvioEnCursoVenta Etapa = kVentaSinDuda;
  int IdPedidoWeb = 0;
  bool Enviado = false;
  // Cancelled on this terminal (the history), whatever its status says now.
  bool Cancelada = false;
  // When the answer in doubt was lost (invalid: not known), the runs whose
  // read-back could not be made, and why a manager is asked.
  QDateTime Perdida;
  int LecturasFallidas = 0;
  QString Motivo;
  // The payments (IdMovtoVenta) and lines (ID) in doubt, in the order sent.
  QList<int> PagosEnDuda;
  QList<int> LineasEnDuda;

  // The header went and its answer is not known.
  bool EncabezadoEnDuda() const { return IdPedidoWeb <= 0 && Etapa != kVentaSinDuda; }
  // The back office holds the sale, or may.
  bool EnBackoffice() const { return IdPedidoWeb > 0 || Enviado || EncabezadoEnDuda(); }
  int EscriturasEnDuda() const {
    return int(PagosEnDuda.size() + LineasEnDuda.size()) + (EncabezadoEnDuda() ? 1 : 0);
  }
};

// A condition on IdsPedidos: the sale was cancelled on this terminal. Its
// values are bound by EnlazarCancelada.
extern const char* const kCondicionCancelada;
void EnlazarCancelada(bd::Conexion& conexion, bd::Sentencia& sentencia);

// Throws when the store fails; a sale not found reads as IdPedido 0.
EstadoEnvioVenta LeerEstadoEnvio(bd::Conexion& conexion, int idPedido);

enum class SiguientePaso {
  // Nothing is in doubt: its writes go, one after another.
  Escribir,
  // Its header's answer was lost and a late apply could still come.
  Esperar,
  // That wait is over: the header goes again (a held one comes back as a
  // duplicate with its id).
  ReenviarEncabezado,
  // A payment or line is in doubt, or a manager was asked: it is read back
  // before anything else goes.
  Releer,
  // Cancelled here, never held by the back office: nothing waits for it.
  Nada,
  // Cancelled here while the back office holds it, or may: a manager is
  // told, and nothing goes.
  ListarCancelada,
  // A manager was told of that: nothing goes, nothing is asked again.
  Anotada,
};

SiguientePaso QueSigue(const EstadoEnvioVenta& estado, bool esperaCumplida);

// How a write's call ended. Only an answer that tells the write's fate
// lets the sale's next write go.
enum class Desenlace { Aceptada, Rechazada, SinSalir, EnDuda };
inline bool OtraEscrituraPuedeIr(Desenlace d) { return d != Desenlace::EnDuda; }

// Why a manager is asked about a sale cancelled here.
QString MotivoCancelada(const EstadoEnvioVenta& estado);

// The wait after a lost answer is twice the call limit. While the program
// runs it is measured on a clock that does not jump, so a wall clock put
// forward cannot cut it short; across a restart it counts from the stored
// moment, or from now when that lies ahead of the clock.
class RelojEspera {
 public:
  // The program's own.
  static RelojEspera& DelProceso();
  // This program saw the answer of the sale of that store lost at `momento`.
  void Anotar(const QString& almacen, int idPedido, const QDateTime& momento);
  // Milliseconds since then on the steady clock, when this program saw
  // that very loss.
  std::optional<qint64> Transcurrido(const QString& almacen, int idPedido, const QDateTime& momento) const;

 private:
  RelojEspera() = default;
};

// The moment a wait counts from: the loss, or now when it is not known or
// lies ahead of the clock (the clock was put back).
QDateTime DesdeEspera(const QDateTime& perdida, const QDateTime& ahora);

// True once a read made at `ahora` can be believed about a write whose
// answer was lost at `perdida`: twice the call limit after it, measured on
// the steady clock when this program saw the loss.
bool EsperaCumplida(const QDateTime& perdida, const QDateTime& ahora, std::optional<qint64> transcurridoMs,
                    qint64 plazoLlamadasMs);

// The stored marks of the state.
// The sale's stage; SinDuda drops what its reads left.
void MarcarEtapa(bd::Conexion& conexion, int idPedido, EnvioEnCursoVenta etapa);
// What a read-back left: the stage, the loss it still waits on, the runs
// that could not read it and why a manager is asked.
void MarcarLectura(bd::Conexion& conexion, int idPedido, EnvioEnCursoVenta etapa, const QDateTime& perdida,
                   int fallidas, const QString& motivo);
void MarcarPerdida(bd::Conexion& conexion, int idPedido, const QDateTime& momento);
void MarcarPagoEnDuda(bd::Conexion& conexion, int idMovto, bool enDuda);
void MarcarLineaEnDuda(bd::Conexion& conexion, int idDetalleLocal, bool enDuda);
// The header goes in doubt only while the sale is not cancelled: the
// history's cancel and this mark exclude each other. False when the sale
// was cancelled meanwhile.
bool MarcarEncabezadoEnDuda(bd::Conexion& conexion, int idPedido);

}  // namespace zarvo::sync

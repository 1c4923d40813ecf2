#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include "core/modules/ConfiguracionUsuario.h"

namespace zarvo {

namespace bd {
class Conexion;
}  // namespace bd

// A user's print settings as printing uses them.
struct MetodosImpresion {
  bool ImprimeTicket = false;
  bool ImprimeRemision = false;
  QString ImpresoraTicket;        // empty when none was chosen ("NA")
  QStringList LineasRemision;     // the non-empty header lines, trimmed, in order
  QString ObservacionesRemision;  // only with a remission method
  QByteArray Logo;
};

// The settings of the user (as typed at login; compared trimmed and without
// regard to case). Everything starts cleared, so a user without a row, or
// another user's settings read before, leaves nothing behind. Throws on a
// store failure.
MetodosImpresion ObtenerMetodosImpresion(bd::Conexion& conexion, const QString& usuario);

// Where a print was asked for.
enum class OrigenImpresion {
  DespuesDelPago,  // the stored sale, right after the payment
  F7,              // "Imprimir Ticket (F7)" of the choice window
  F8,              // "Imprimir Remisión (F8)" of the choice window
  Imprimir,        // "Imprimir" of the payment panel
};

// What a print request does.
struct PlanImpresion {
  enum class Formato { Nada, Ticket, Remision, Eleccion };
  Formato formato = Formato::Nada;
  int Copias = 0;            // tickets: each copy its own job
  bool CerrarPanel = false;  // the payment panel closes for the next sale
  bool operator==(const PlanImpresion&) const = default;
};

// Both methods or neither leave the automatic print undecided. An outside
// synchronisation stops everything but F8.
PlanImpresion PlanificarImpresion(OrigenImpresion origen, bool imprimeTicket, bool imprimeRemision,
                                  bool sincronizando);

// What the dispatch drives.
class SalidasImpresion {
 public:
  virtual ~SalidasImpresion() = default;
  virtual bool Sincronizando() = 0;
  // One ticket of the stored sale; false when nothing was printed.
  virtual bool Ticket(int idVenta, bool reimpresion) = 0;
  virtual void Remision(int idVenta, bool reimpresion) = 0;
  virtual void MostrarEleccion() = 0;
  virtual void CerrarPanel() = 0;
};

// Runs the plans on the main thread.
class DespachoImpresion {
 public:
  explicit DespachoImpresion(SalidasImpresion& salidas) : salidas_(salidas) {}

  // The flags of the signed-in user.
  void EstablecerMetodos(bool ticket, bool remision) {
    ticket_ = ticket;
    remision_ = remision;
  }

  // The automatic print of a sale just stored: once per sale, however many
  // times it is asked for.
  void ImprimirComprobanteVenta(int idVenta);
  // The manual prints of the sale just paid.
  void Imprimir(OrigenImpresion origen, int idVenta);
  // The sale-screen reprint: two copies with the banner. The text of a
  // refusal, or the empty text when it went ahead (or the lock stopped it).
  QString ReimprimirTicket(int idVenta, const QString& estatus);

 private:
  void Ejecutar(const PlanImpresion& plan, int idVenta, bool reimpresion);

  SalidasImpresion& salidas_;
  bool ticket_ = false;
  bool remision_ = false;
  QSet<int> impresas_;
};

// The refusal of a reprint: no sale chosen, or a sale "CANCELADO" or
// "ABIERTO"; the empty text when it may print.
QString RechazoReimpresion(int idVenta, const QString& estatus, bool remision);

}  // namespace zarvo

#pragma once

// Stored sales and cash cuts on their way to the back office. One protocol
// serves the three senders; they differ only in their policy (which sales,
// which device texts, which price, how a refusal is logged). Every accepted
// call's local mark is committed at once: nothing is marked sent that the
// back office did not accept, and no run-wide transaction can lose marks.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/records/EPedido.h"
#include "sync/ContextoDescarga.h"
#include "sync/RelecturaVenta.h"

namespace zarvo::bd {
class Conexion;
}

namespace zarvo::sync {

class PantallaSincronizacion;

// What an upload run is given on the main thread when it starts; it is never
// changed afterwards.
struct SolicitudEnvio {
  // Login values, device text, services address and transport.
  ParametrosDescarga parametros;
  int IdEmpresa = 0;
  // The sale just paid (EnviarVentaGenerada); the pending check leaves it out.
  int IdVentaActual = 0;
  // The rate of the sale screen: the just-paid sale's header carries it.
  double TipoCambioVenta = 1;
  // The folio label's text, for the operation log.
  QString FolioVenta;
};

// How a sender or the cut upload ended.
struct ResultadoEnvio {
  // No step was refused or failed.
  bool Correcto = true;
  // The back office could not be reached, or an answer was lost: the run's
  // sending stopped here; what was not sent waits for the next run.
  bool TransporteFallido = false;
  // Order numbers whose state at the back office could not be told after a
  // lost answer: they stay pending and nothing of them was sent blind.
  QStringList PorConfirmar;
  // Sales whose answer was lost and whose read-back could not be made in
  // this run: the next run reads them back; no one is asked about them yet.
  QStringList EnDuda;
  // Cut forms and details, shifts and skims refused or failed in this run:
  // each waits and goes again next run.
  QStringList SinEnviar;
  // Cuts that wait and why (a sale not sent whole, a sale no longer in the
  // store), and withdrawals and deposits that wait on their shift.
  QStringList EnEspera;
  // Sales (or cuts) that went up whole in this call.
  int Completas = 0;
  // What a cut went without and never can send (a sale gone from the
  // store), with its amount.
  QStringList NoEnviables;
  // Sales cancelled (by the back office or here) after a cut had counted
  // them paid, told once: the cut goes up as printed, for a manager to square.
  QStringList CanceladasTrasCorte;
  // Sales the back office holds with another total than they were charged:
  // they went up as its own, for a manager to square.
  QStringList OtroTotal;
  // Something named waits for a manager on the pending list (a cut whose
  // sale is gone, a sale cancelled after its cut).
  bool EnPanel = false;

  // Adds another's, each name once.
  void Sumar(const ResultadoEnvio& otro);
};

// One run's upload: its own connection (AlmacenLocal::AbrirConexionTrabajo),
// the request and, when a screen shows the run, its progress panel.
struct ContextoEnvio {
  // A request without a transport is given one of its own.
  ContextoEnvio(bd::Conexion& conexion_, SolicitudEnvio solicitud_,
                PantallaSincronizacion* pantalla_ = nullptr);

  bd::Conexion& conexion;
  const SolicitudEnvio solicitud;
  PantallaSincronizacion* pantalla;
  // Forms of payment the sales paid with that the catalogue lacks, each
  // logged once in the run.
  QStringList formasPagoFaltantes;
  // The settings' call limit: a write whose answer was lost is believed
  // absent only from a read made twice this long after the loss.
  qint64 plazoLlamadasMs;
  // What the back office took from this run, by sale (its local ID).
  QHash<int, QStringList> enviadoEnCorrida;
  // The wall clock (UTC) the stored moments are written and read with.
  std::function<QDateTime()> ahora = [] { return QDateTime::currentDateTimeUtc(); };
};

// `leida` with the sale's payments and lines as pieces none of which went
// from here (a record this store did not fill itself, linked under
// `idPedidoWeb`): what that record holds of them is judged one to one.
Relectura ConPiezasNuncaEnviadas(bd::Conexion& conexion, const TPedido& venta, const Relectura& leida,
                                 int idPedidoWeb);

// Why the sales paid with a form of payment the catalogue lacks wait.
QString MensajeFormaPagoFaltante(const QString& forma);

// Sends the sale just paid (solicitud.IdVentaActual): header, payments,
// global discount, lines, then the accounting posting when the company asks
// for it. A refusal leaves the sale pending for a later run.
ResultadoEnvio EnviarVentaGenerada(ContextoEnvio& c);

// Sends every sale flagged pending that is not open: the header if the back
// office lacks it, then what is still unsent; clears the flag when all went
// up. A sale whose answer was lost in an earlier run is first read back.
ResultadoEnvio EnviarPedidosPendientes(ContextoEnvio& c);

// Sends every paid sale never sent and not pending.
ResultadoEnvio EnviarVentasAPosDemanda(ContextoEnvio& c);

// Asks the back office to pass an uploaded sale on to the accounting system;
// its answer is not examined. A failure is logged and thrown on, for the
// sale's posting mark to tell whether it may have been applied.
void EnviarPedidoComercial(ContextoEnvio& c, int idPedidoWeb);

// Flags the stored sale (its local ID) pending, so that a later run sends it.
// Throws on a store failure.
void MarcarVentaPendiente(bd::Conexion& conexion, int idPedidoLocal);

// True when a sale of the company other than the current one waits to be sent.
bool VerificarVentasPendientesDeEnviar(bd::Conexion& conexion, int idEmpresa, int idVentaActual);

// Flags as cut every order of the company listed in a stored cash cut.
ResultadoEnvio ActualizarCorteCajaPedidos(ContextoEnvio& c);

// Uploads every stored cash cut that still has unsent payment rows: its
// header once (the back-office id is kept on the cut), its shift and skims,
// then per sale the amounts by form of payment and the cut detail.
ResultadoEnvio AgregarCorteCajaRetornaDatoAutomatico(ContextoEnvio& c);

}  // namespace zarvo::sync

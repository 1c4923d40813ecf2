#pragma once

// What the sales and the cash-cut uploads share.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

#include "backoffice/soap/ErrorSoap.h"
#include "sync/ContextoDescarga.h"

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

// No connection, a time-out, an HTTP error or a page that is not an answer:
// the back office is out of reach or the answer was lost, so the run's
// sending stops rather than wait one time-out per sale.
bool EsDeTransporte(const backoffice::soap::ErrorSoap& e);

// A write sent once whose answer never came, where the back office offers
// no read to settle it: it is never sent again and waits, named "por
// confirmar" in the log and the run's end message, for a person to check.
void ListarPorConfirmar(ResultadoEnvio& r, const QString& nombre);

// A write the back office surely did not apply (refused, or failed before
// it): named in the run's end message, it goes again next run.
void SinEnviar(ResultadoEnvio& r, const QString& nombre);

// A piece that cannot go until another does: named in the run's end message.
void EnEspera(ResultadoEnvio& r, const QString& nombre);

}  // namespace zarvo::sync

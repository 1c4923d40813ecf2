#pragma once

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "core/store/BaseDatos.h"
#include "sync/CorridaSincronizacion.h"
#include "sync/DescargaVentas.h"
#include "sync/EnvioVentas.h"

namespace zarvo::sync {

// The steps of a sales-send run over one upload context: the pending sales,
// the never-sent sales, the sales download, the cut flags and the cut upload. The
// connection is opened by the first step, on the run's worker. A step fails only
// when a sender lost the back office: that stops the run's sending rather than
// waiting for a time-out per sale. A refused sale waits and the later steps
// still run; it only makes the run end with errors.
class PasosEnvioVentas {
 public:
  PasosEnvioVentas(std::function<bd::Conexion()> abrirConexion, SolicitudEnvio solicitud,
                   PantallaSincronizacion* pantalla)
      : abrir_(std::move(abrirConexion)), solicitud_(std::move(solicitud)), pantalla_(pantalla) {}
  PasosEnvioVentas(const PasosEnvioVentas&) = delete;
  PasosEnvioVentas& operator=(const PasosEnvioVentas&) = delete;

  // conRegistro: the sales-history run's operation-log lines between steps.
  std::vector<PasoCorrida> Pasos(bool conRegistro);

  // What waits on a lost answer, by the pending list's name: it waits.
  const QStringList& PorConfirmar() const { return total_.PorConfirmar; }
  // Sales the next run reads back: not offered to a manager.
  const QStringList& EnDuda() const { return total_.EnDuda; }
  // What was refused or failed and goes again next run, by name.
  const QStringList& SinEnviar() const { return total_.SinEnviar; }
  // Cuts, withdrawals and deposits that wait on another piece, and why.
  const QStringList& EnEspera() const { return total_.EnEspera; }
  // What a cut went without, for good.
  const QStringList& NoEnviables() const { return total_.NoEnviables; }
  // Sales cancelled after a cut that counted them paid, told this run.
  const QStringList& CanceladasTrasCorte() const { return total_.CanceladasTrasCorte; }
  // Sales the back office holds with another total than they were charged.
  const QStringList& OtroTotal() const { return total_.OtroTotal; }
  // Some sale or cut was refused or could not be read in this run.
  bool ConRechazos() const { return !total_.Correcto; }
  // A sender lost the back office (no answer, or an answer lost) and the
  // run's sending stopped there.
  bool SinRespuesta() const { return total_.TransporteFallido; }
  // The end message names something the pending list holds.
  bool HayPorConfirmar() const { return !total_.PorConfirmar.isEmpty() || total_.EnPanel; }
  // Forms of payment the sales paid with that the catalogue lacks.
  QStringList FormasPagoFaltantes() const {
    return contexto_ ? contexto_->formasPagoFaltantes : QStringList();
  }

  // The run's own connection, opened on first use (on the worker).
  bd::Conexion& Conexion() { return Contexto().conexion; }

  // How the sales download rounds and stamps; set before the run starts.
  OpcionesDescargaVentas opcionesVentas;

 private:
  ContextoEnvio& Contexto();
  bool Paso(ResultadoEnvio (*enviar)(ContextoEnvio&));
  bool DescargarVentas();

  std::function<bd::Conexion()> abrir_;
  SolicitudEnvio solicitud_;
  PantallaSincronizacion* pantalla_;
  std::optional<bd::Conexion> conexion_;
  std::optional<ContextoEnvio> contexto_;
  // Every step's result so far, each name once.
  ResultadoEnvio total_;
};

// The run's closing message: a run whose steps all ran ends with errors when
// something was refused or left unresolved; what is unresolved, what was
// left unsent, what waits on another piece and the missing forms of payment
// are named, and what a cut went without for good, and the sales whose
// read-back waits for the next run. The sales cancelled after a cut counted
// them, and those the back office holds with another total, are named
// whatever the run's end.
QString MensajeFinal(const ResultadoCorrida& resultado, const QStringList& porConfirmar, bool conRechazos,
                     const QStringList& sinEnviar = {}, const QStringList& formasPagoFaltantes = {},
                     const QStringList& enEspera = {}, const QStringList& noEnviables = {},
                     const QStringList& enDuda = {}, const QStringList& canceladasTrasCorte = {},
                     const QStringList& otroTotal = {});
QString MensajeFinal(const ResultadoCorrida& resultado, const PasosEnvioVentas& pasos);

// What a run learnt of the back office: silent or out of reach (true),
// answering (false); nothing when it never asked.
std::optional<bool> BackofficeSinRespuesta(const ResultadoCorrida& resultado, const PasosEnvioVentas& pasos);

}  // namespace zarvo::sync

/*
 * Drives the upload of stored sales: it picks them from the local store, hands each to
 * EnviarUnaVenta under a policy and gathers the outcome in one ResultadoEnvio. The sale just paid
 * goes alone, while pending and never-sent sales go as lists through EnviarLista. Store failures
 * caught while choosing the sales are logged and lower Correcto. After the never-sent sales,
 * whatever is still unsettled is added to the result by name.
 */
#include "sync/EnvioVentas.h"

#include <stdexcept>

#include "core/Logs.h"
#include "core/modules/LNControl.h"
#include "core/store/BaseDatos.h"
#include "payment/EstadoEnvioVenta.h"
#include "payment/LNPedidos.h"
#include "sync/LNPorConfirmar.h"
#include "sync/PantallaSincronizacion.h"
#include "sync/PaseVenta.h"
#include "sync/PoliticaEnvioVenta.h"

namespace zarvo::sync {

namespace {

// Sends the sales in list order and adds their outcomes to one result. errorLista says the list
// may be incomplete: the run is then marked not correct, yet the sales that were read still go up.
ResultadoEnvio EnviarLista(ContextoEnvio& c, const Politica& politica, const APedido& ventas, bool errorLista,
                           const QString& titulo) {
  ResultadoEnvio r;
  if (errorLista) r.Correcto = false;
  if (!ventas.isEmpty() && c.pantalla)
    c.pantalla->Inicio(titulo, QStringLiteral("Ventas"), int(ventas.size()));
  for (qsizetype i = 0; i < ventas.size(); ++i) {
    if (c.pantalla) c.pantalla->Cuenta(int(i), QStringLiteral("Ventas"), int(ventas.size()));
    // A false answer ends the list: with five sales and a false on the second, the last three are
    // not tried in this run.
    if (!EnviarUnaVenta(c, politica, ventas[i], r)) break;
  }
  return r;
}

// Every run names each posting still waiting for a manager, as it names a
// cut's pieces, until one settles it: its sale is not visited again.
void NombrarPosteosEnCurso(ContextoEnvio& c, ResultadoEnvio& r) {
  // The sends are already done at this point, so a store failure is logged and lowers Correcto
  // instead of losing r; names added before the failure stay.
  try {
    bd::Sentencia s = c.conexion.Preparar(
        "SELECT NumeroOrden FROM IdsPedidos WHERE EstadoPosteo = :PEnCurso AND IdEmpresa = :PIdEmpresa ORDER "
        "BY ID");
    s.Enlazar("PEnCurso", int(kPosteoEnCurso)).Enlazar("PIdEmpresa", c.solicitud.IdEmpresa);
    while (s.Siguiente()) {
      const QString nombre = NombrePosteo(s.Texto("NumeroOrden"));
      // Correcto falls even when the name is already there; the check only keeps a name from being
      // listed twice.
      if (!r.PorConfirmar.contains(nombre)) r.PorConfirmar.append(nombre);
      r.Correcto = false;
    }
    // So is every sale whose read-back has not settled it, whatever step
    // stopped before reaching it; one not read back yet waits for the next
    // run's read, not for a manager.
    for (const QString& nombre : VentasPorConfirmar(c.conexion, c.solicitud.IdEmpresa)) {
      if (!r.PorConfirmar.contains(nombre)) r.PorConfirmar.append(nombre);
      r.Correcto = false;
    }
    for (const QString& nombre : VentasEnDuda(c.conexion, c.solicitud.IdEmpresa)) {
      if (!r.EnDuda.contains(nombre)) r.EnDuda.append(nombre);
      r.Correcto = false;
    }
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("No se pudieron leer los posteos por confirmar: ") +
                           QString::fromUtf8(e.what()));
    r.Correcto = false;
  }
}

}  // namespace

ResultadoEnvio EnviarVentaGenerada(ContextoEnvio& c) {
  const QString folio = c.solicitud.FolioVenta;
  EscribirLogOperaciones(QStringLiteral("Se inició el envio de la venta generada: ") + folio);
  ResultadoEnvio r;
  TPedido venta;
  try {
    venta = LeerPedidoParaEnvio(c.conexion, c.solicitud.IdVentaActual);
  } catch (const std::exception& e) {
    EscribirLogExcepciones(
        QStringLiteral("Ocurrió una excepción en el proceso de envio de ventas: Exception : ") +
        QString::fromUtf8(e.what()));
    r.Correcto = false;
    // The store that could not read the sale may not mark it either: the
    // pending check still finds it unsent.
    try {
      // Has a try of its own because MarcarVentaPendiente throws on a store failure, which would
      // otherwise leave this handler and lose the result.
      MarcarVentaPendiente(c.conexion, c.solicitud.IdVentaActual);
    } catch (const std::exception& marca) {
      EscribirLogExcepciones(QStringLiteral("No se pudo marcar como pendiente la venta %1: %2")
                                 .arg(folio, QString::fromUtf8(marca.what())));
    }
    return r;
  }
  // A sale read without a local id above zero, or belonging to another company than the request's,
  // sends nothing, and r goes back as it was created.
  if (venta.IdPedido > 0 && venta.IdEmpresa == c.solicitud.IdEmpresa) {
    const Politica politica = PoliticaGenerada(c.solicitud.parametros.idDispositivo);
    // The answer that stops a list has no use with a single sale; the outcome travels in r, where
    // SubirVenta reads TransporteFallido.
    EnviarUnaVenta(c, politica, venta, r);
  }
  EscribirLogOperaciones(QStringLiteral("Se terminó el envio de la venta generada: ") + folio);
  return r;
}

ResultadoEnvio EnviarPedidosPendientes(ContextoEnvio& c) {
  EscribirLogOperaciones(QStringLiteral("Se inició la sincronización de ventas pendietes"));
  bool errorCanceladas = false;
  // An older version may have sent or linked a sale after it was cancelled
  // here: a manager is told before anything is sent.
  try {
    ListarCanceladasEnBackoffice(c.conexion, c.solicitud.IdEmpresa);
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("No se pudieron revisar las ventas canceladas: ") +
                           QString::fromUtf8(e.what()));
    errorCanceladas = true;
  }
  bool error = false;
  APedido ventas = ObtenerPedidosPendientesDeSincronizar(c.conexion, c.solicitud.IdEmpresa, &error);
  // Cancelled here whose header may have gone: read back once.
  try {
    // Appended after the ordinary pending sales, so these go last. If one read fails, those
    // already appended stay in the list and are still handed to EnviarLista.
    for (const int id : CanceladasPorLeer(c.conexion, c.solicitud.IdEmpresa))
      ventas.append(LeerPedidoParaEnvio(c.conexion, id));
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("No se pudieron revisar las ventas canceladas: ") +
                           QString::fromUtf8(e.what()));
    errorCanceladas = true;
  }
  const ResultadoEnvio r = EnviarLista(c, PoliticaPendientes(), ventas, error || errorCanceladas,
                                       QStringLiteral("Sincronizando Ventas Pendientes"));
  EscribirLogOperaciones(QStringLiteral("Se terminó la sincronización de ventas pendietes"));
  return r;
}

ResultadoEnvio EnviarVentasAPosDemanda(ContextoEnvio& c) {
  EscribirLogOperaciones(QStringLiteral("Se inició la sincronización de ventas"));
  bool error = false;
  const APedido ventas = ObtenerPedidosNoSincronizados(c.conexion, c.solicitud.IdEmpresa, &error);
  ResultadoEnvio r = EnviarLista(c, PoliticaAPosDemanda(c.solicitud.parametros.idDispositivo), ventas, error,
                                 QStringLiteral("Sincronizando Ventas"));
  // Runs after the list so that it also picks up any mark this run has just left.
  NombrarPosteosEnCurso(c, r);
  EscribirLogOperaciones(QStringLiteral("Se terminó la sincronización de ventas"));
  return r;
}

void MarcarVentaPendiente(bd::Conexion& conexion, int idPedidoLocal) {
  MarcarPendiente(conexion, idPedidoLocal, true);
}

// Leaves the current sale out of the count, so one that has just failed to go up does not report
// itself. A failed query is logged and answers false, the same as no sale waiting.
bool VerificarVentasPendientesDeEnviar(bd::Conexion& conexion, int idEmpresa, int idVentaActual) {
  EscribirLogOperaciones(QStringLiteral("Se inició la validación de ventas pendientes de enviar"));
  bool hay = false;
  try {
    bd::Sentencia s =
        conexion.Preparar(QByteArray("SELECT COUNT(*) AS Total FROM IdsPedidos WHERE ") +
                          kCondicionEsperaEnvio + " AND ID <> :PID AND IdEmpresa = :PIdEmpresa");
    EnlazarEsperaEnvio(s);
    s.Enlazar("PID", idVentaActual).Enlazar("PIdEmpresa", idEmpresa);
    hay = s.Siguiente() && s.Entero("Total") > 0;
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al validar ventas pendientes de enviar: ") +
                           QString::fromUtf8(e.what()));
  }
  EscribirLogOperaciones(QStringLiteral("Se Terminó la validación de ventas pendientes de enviar"));
  return hay;
}

}  // namespace zarvo::sync

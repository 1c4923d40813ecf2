/*
 * Answers whether sales and cash cuts still wait to be sent, for one record, for a company or for
 * the whole store. The queries are built around the two shared conditions of the header, so a
 * check on one record and a count cannot disagree about what waits.
 * ActualizarDatoVentasPendientesSincronizar takes the company's answer from
 * ValidarVentasPendientesDeSincronizar and writes it to the settings file. Those two log their
 * errors; the other routines let them through.
 */
#include "core/modules/LNControl.h"

#include "core/Logs.h"
#include "core/records/EPedido.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/store/BaseDatos.h"

namespace zarvo {

// Must be called on a statement that contains kCondicionEsperaEnvio before its first step, and the
// names must stay equal to the placeholders there. Example: a sale with IdEstatus 2, Enviado 0 and
// EnvioEnCurso 0 waits, while one with IdEstatus 3 and the same two zeros does not, even with
// Pendiente 1.
void EnlazarEsperaEnvio(bd::Sentencia& sentencia) {
  sentencia.Enlazar("PEsperaAbierto", QStringLiteral("1"))
      .Enlazar("PEsperaPendiente", QStringLiteral("1"))
      .Enlazar("PEsperaPagado", QStringLiteral("2"))
      .Enlazar("PEsperaCancelado", QStringLiteral("3"))
      .Enlazar("PEsperaPago", QStringLiteral("PAGO"))
      .Enlazar("PEsperaPosteo", int(kPosteoPorEnviar))
      .Enlazar("PEsperaAnotada", int(kVentaCanceladaAnotada))
      .Enlazar("PEsperaOtraAnotada", int(kVentaOtraAnotada));
}

// The shared condition is wrapped in parentheses as a whole, so the test on ID added after it
// narrows all of its OR branches.
bool VentaEsperaEnvio(bd::Conexion& conexion, int idPedido) {
  bd::Sentencia consulta = conexion.Preparar(QByteArray("Select COUNT(*) AS Total From IdsPedidos where ") +
                                             kCondicionEsperaEnvio + " and ID = :PID");
  EnlazarEsperaEnvio(consulta);
  consulta.Enlazar("PID", idPedido);
  return consulta.Siguiente() && consulta.Entero("Total") > 0;
}

int ContarVentasPorEnviar(bd::Conexion& conexion, int idEmpresa) {
  bd::Sentencia consulta = conexion.Preparar(QByteArray("Select COUNT(*) AS Total From IdsPedidos where ") +
                                             kCondicionEsperaEnvio + " and IdEmpresa = :PIdEmpresa");
  EnlazarEsperaEnvio(consulta);
  consulta.Enlazar("PIdEmpresa", idEmpresa);
  return consulta.Siguiente() ? consulta.Entero("Total") : 0;
}

bool CorteEsperaEnvio(bd::Conexion& conexion, int idCorte) {
  bd::Sentencia consulta =
      conexion.Preparar(QByteArray("SELECT COUNT(*) AS Total FROM IdsCortesEncabezado WHERE ") +
                        kCondicionCorteEsperaEnvio + " AND ID = :PID");
  consulta.Enlazar("PCorteConfirmada", kCorteVentaConfirmada).Enlazar("PID", idCorte);
  return consulta.Siguiente() && consulta.Entero("Total") > 0;
}

// A cut with no company (NULL or 0) counts for whichever company asks: for idEmpresa 5, cuts with
// NULL, 0 and 5 are counted and one with 7 is not.
int ContarCortesPorEnviar(bd::Conexion& conexion, int idEmpresa) {
  bd::Sentencia consulta =
      conexion.Preparar(QByteArray("SELECT COUNT(*) AS Total FROM IdsCortesEncabezado WHERE ") +
                        kCondicionCorteEsperaEnvio + " AND COALESCE(IdEmpresa, 0) IN (0, :PIdEmpresa)");
  consulta.Enlazar("PCorteConfirmada", kCorteVentaConfirmada).Enlazar("PIdEmpresa", idEmpresa);
  return consulta.Siguiente() ? consulta.Entero("Total") : 0;
}

bool ValidarVentasPendientesDeSincronizar(bd::Conexion& conexion, int idEmpresa) {
  try {
    // The cuts are counted only when no sale waits, since one waiting sale already settles the
    // answer.
    return ContarVentasPorEnviar(conexion, idEmpresa) > 0 || ContarCortesPorEnviar(conexion, idEmpresa) > 0;
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al consultar ventas pendientes de sincronizar. "
                                          "LNControl.ValidarVentasPendientesDeSincronizar: ") +
                           QString::fromUtf8(e.what()));
    return false;
  }
}

// Lets a store error through instead of answering false, so a caller about to empty the store
// cannot take a failed query for "nothing waits".
bool ExistenVentasSinEnviar(bd::Conexion& conexion) {
  bd::Sentencia consulta = conexion.Preparar(QByteArray("Select COUNT(*) AS Total From IdsPedidos where ") +
                                             kCondicionEsperaEnvio);
  EnlazarEsperaEnvio(consulta);
  return consulta.Siguiente() && consulta.Entero("Total") > 0;
}

bool ExistenCortesSinEnviar(bd::Conexion& conexion) {
  bd::Sentencia consulta = conexion.Preparar(
      QByteArray("SELECT COUNT(*) AS Total FROM IdsCortesEncabezado WHERE ") + kCondicionCorteEsperaEnvio);
  consulta.Enlazar("PCorteConfirmada", kCorteVentaConfirmada);
  return consulta.Siguiente() && consulta.Entero("Total") > 0;
}

void ActualizarDatoVentasPendientesSincronizar(bd::Conexion& conexion, int idEmpresa) {
  // The counting already logs its own store errors, so this catch is there for a failure to write
  // the settings file.
  try {
    configuracion::EscribirVentasPendientes(ValidarVentasPendientesDeSincronizar(conexion, idEmpresa));
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al actualizar el dato de ventas pendientes de sincronizar. "
                                          "LNControl.ActualizarDatoVentasPendientesSincronizar: ") +
                           QString::fromUtf8(e.what()));
  }
}

}  // namespace zarvo

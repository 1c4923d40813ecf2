/*
 * Finds which other local sale already holds a back-office id, words the reason for a manager,
 * tests a record against a sale's series, folio and register, and builds the in-doubt state such a
 * sale takes. Only the lookup reads the store.
 */
#include "sync/IdRepetido.h"

#include "core/store/BaseDatos.h"

namespace zarvo::sync {

QString VentaConIdWeb(bd::Conexion& conexion, int idPedidoWeb, int idPedido) {
  // Zero or less means no link, which unrelated sales can share, so it is not a repeat.
  if (idPedidoWeb <= 0) return {};
  bd::Sentencia s = conexion.Preparar(
      "SELECT NumeroOrden FROM IdsPedidos WHERE IDPedido = :PIdWeb AND ID <> :PID ORDER BY ID LIMIT 1");
  s.Enlazar("PIdWeb", idPedidoWeb).Enlazar("PID", idPedido);
  return s.Siguiente() ? s.Texto("NumeroOrden") : QString();
}

QString MotivoIdRepetido(int idPedidoWeb, const QString& otraVenta) {
  return QStringLiteral("el back office respondió el id %1, que ya es de la venta %2 en esta terminal")
      .arg(idPedidoWeb)
      .arg(otraVenta);
}

bool MismasSenas(const backoffice::clPedidoComercial& p, const QString& serie, const QString& folio,
                 int idCaja) {
  // The whole folio must parse: " 0012 " matches Folio 12, while "12A" or an empty folio matches
  // nothing, not even a record with Folio 0.
  bool entero = false;
  const int numero = folio.trimmed().toInt(&entero);
  return entero && p.Folio == numero && p.IdCaja == idCaja &&
         p.Serie.trimmed().compare(serie.trimmed(), Qt::CaseInsensitive) == 0;
}

EstadoEnvioVenta TrasIdRepetido(const EstadoEnvioVenta& e, const QDateTime& perdida, const QDateTime& ahora,
                                const QString& motivo) {
  EstadoEnvioVenta d = e;
  d.Etapa = kVentaPorConfirmar;
  d.Perdida = DesdeEspera(perdida, ahora);
  d.Motivo = motivo;
  return d;
}

}  // namespace zarvo::sync

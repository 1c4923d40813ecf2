/*
 * Rebuilds what an order stores beside its lines: the tax breakdown in IdsImpuestosDetalles, and
 * ImporteTotal with Saldo in IdsPedidos. EscribirResumenPedido reads the order, adds up its lines
 * not removed, groups their tax rows through ClaveImpuestoVenta, captions each group with
 * EtiquetaImpuestoVenta and then writes. The caller must hold the transaction, because the old tax
 * rows are deleted before the new ones go in.
 */
#include "payment/ResumenPedido.h"

#include <QHash>
#include <QList>

#include "core/formats/Mascaras.h"
#include "core/modules/LNUtilerias.h"
#include "core/store/BaseDatos.h"
#include "payment/LNImpuestosDetalles.h"
#include "payment/LNMovtos.h"
#include "payment/LNPedidos.h"

namespace zarvo {

namespace {

const QString kTrasladado = QStringLiteral("Trasladado");
const QString kRetenido = QStringLiteral("Retenido");

// The plain text of a rate; a ticket has few, and every line shows its own.
QString TextoTasa(double tasa) {
  // One cache per thread needs no lock. It is emptied at 64 rates, so odd rates cannot make it
  // grow without end.
  thread_local QHash<double, QString> textos;
  const auto it = textos.constFind(tasa);
  if (it != textos.cend()) return *it;
  if (textos.size() >= 64) textos.clear();
  return *textos.insert(tasa, FormatearNumero(tasa, QString()));
}

}  // namespace

QString ClaveImpuestoVenta(const QString& tipo, const QString& impuesto, const QString& tipoFactor,
                           double tasaOCuota) {
  // The rate is left out for a transferred quota, so quotas of one tax at 1.5 and 2.0 add up in a
  // single row; retained quotas at those rates stay apart.
  if (tipoFactor.compare(QLatin1String("Cuota"), Qt::CaseInsensitive) == 0 && tipo == kTrasladado)
    return impuesto;
  return tipo + impuesto + TextoTasa(tasaOCuota);
}

QString EtiquetaImpuestoVenta(const QString& tipo, const QString& impuesto, const QString& tipoFactor,
                              double tasaOCuota) {
  const bool retenido = tipo == kRetenido;
  // The fraction becomes a percentage: a retained ISR of 0.1 reads "ISR Ret. 10% $".
  if (tipoFactor.compare(QLatin1String("Tasa"), Qt::CaseInsensitive) == 0)
    return impuesto + (retenido ? QStringLiteral(" Ret. ") : QStringLiteral(" ")) +
           TextoTasa(tasaOCuota * 100) + QStringLiteral("% $");
  return impuesto + (retenido ? QStringLiteral(" Ret. $") : QStringLiteral(" $"));
}

void EscribirResumenPedido(bd::Conexion& conexion, int idPedido) {
  int idEmpresa = 0;
  bool abierto = false;
  bool conTotal = false;
  {
    bd::Sentencia p = conexion.Preparar(
        "SELECT IdEmpresa, CAST(IdEstatus AS INTEGER) AS Estatus, ImporteTotal FROM IdsPedidos WHERE ID = "
        ":PId");
    p.Enlazar("PId", idPedido);
    if (!p.Siguiente()) return;
    idEmpresa = p.Entero("IdEmpresa");
    abierto = p.Entero("Estatus") == kIdEstatusAbierto;
    conTotal = !p.EsNulo("ImporteTotal");
  }
  const MascaraLeida mascara(CargarFormatoDecimales(conexion, idEmpresa).FormatoNumero);

  double total = 0;
  bool impuestosConocidos = true;
  {
    bd::Sentencia l = conexion.Preparar(
        "SELECT Total, ImpuestosGuardados FROM IdsPedidosDetalle WHERE IDPEd = :PId AND COALESCE(Baja, 0) = "
        "0 "
        "ORDER BY ID");
    l.Enlazar("PId", idPedido);
    while (l.Siguiente()) {
      total += l.Real("Total");
      // One line without stored taxes would leave the breakdown short, so it holds back the whole
      // tax rewrite; the total still counts that line.
      if (l.EsNulo("ImpuestosGuardados")) impuestosConocidos = false;
    }
  }
  // The total is rounded once, after the sum; the tax sums below are rounded at each addition.
  total = mascara.Redondear(total);

  if (impuestosConocidos) {
    AImpuestoDetalle resumen;
    QList<QString> claves;
    bd::Sentencia i = conexion.Preparar(
        "SELECT i.Tipo, i.Impuesto, i.TipoFactor, i.TasaOCuota, i.Importe FROM idsDetallePedidoImpuesto i "
        "JOIN IdsPedidosDetalle d ON d.ID = i.IdDetallePedido WHERE d.IDPEd = :PId AND COALESCE(d.Baja, 0) = "
        "0 "
        "ORDER BY d.ID, i.IdDetallePedidoImpuesto");
    i.Enlazar("PId", idPedido);
    while (i.Siguiente()) {
      const QString tipo = i.Texto("Tipo"), impuesto = i.Texto("Impuesto"), factor = i.Texto("TipoFactor");
      const double tasa = i.Real("TasaOCuota");
      const QString clave = ClaveImpuestoVenta(tipo, impuesto, factor, tasa);
      // claves and resumen grow together, so a key's index in one is its row in the other.
      const qsizetype k = claves.indexOf(clave);
      if (k < 0) {
        claves.append(clave);
        resumen.append(
            {EtiquetaImpuestoVenta(tipo, impuesto, factor, tasa), mascara.Redondear(i.Real("Importe"))});
      } else {
        resumen[k].Impuesto = mascara.Redondear(resumen[k].Impuesto + i.Real("Importe"));
      }
    }
    bd::Sentencia borrado = conexion.Preparar("DELETE FROM IdsImpuestosDetalles WHERE IdPedido = :PId");
    borrado.Enlazar("PId", idPedido).Ejecutar();
    // The reply code becomes an exception, so a failed write cannot be followed by the new total.
    const TRespuesta escrito = GuardarImpuestosDetalle(conexion, idPedido, resumen);
    if (escrito.IdRespuesta != 0) throw std::runtime_error(escrito.TextoParaLog().toStdString());
  }

  if (!abierto && !conTotal) return;
  // An open sale owes its whole total until a payment lowers what it owes.
  bd::Sentencia t = conexion.Preparar(
      "UPDATE IdsPedidos SET ImporteTotal = :PTotal, Saldo = CASE WHEN :PAbierto = 1 AND NOT EXISTS (SELECT "
      "1 "
      "FROM idsMovtosVentas WHERE IdVenta = :PId AND TipoMovimiento = :PTipo AND Referencia = :PReferencia) "
      "THEN :PTotal ELSE Saldo END WHERE ID = :PId");
  // Open, unpaid and adding up to 120, the order gets 120 in both columns; once a payment movement
  // exists, only ImporteTotal changes.
  t.Enlazar("PTotal", total)
      .Enlazar("PAbierto", abierto ? 1 : 0)
      .Enlazar("PId", idPedido)
      .Enlazar("PTipo", kMovtoAbono)
      .Enlazar("PReferencia", kReferenciaPago);
  t.Ejecutar();
}

}  // namespace zarvo

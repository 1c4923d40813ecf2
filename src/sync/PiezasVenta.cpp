#include "sync/PiezasVenta.h"

#include <algorithm>
#include <optional>

#include "core/modules/LNUtilerias.h"
#include "core/store/BaseDatos.h"
#include "payment/LNMovtos.h"
#include "payment/LNPedidosDetalle.h"

namespace zarvo::sync {

bool PosteoActivo(bd::Conexion& conexion, int idEmpresa) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT Valor FROM Configuraciones WHERE Configuracion = :PClave and IdEmpresa = :PIdEmpresa");
  s.Enlazar("PClave", QStringLiteral("ConexionTORVANEi")).Enlazar("PIdEmpresa", idEmpresa);
  return s.Siguiente() && s.Texto("Valor") == u"1";
}

std::pair<double, QString> Cargo(bd::Conexion& conexion, const TPedido& v, bool porOrden) {
  bd::Sentencia s = conexion.Preparar(
      porOrden
          ? "SELECT ImporteMovimiento, TipoPagoCreCon FROM IdsMovtosVentas WHERE NumeroOrdenPedido = :POrden "
            "AND TipoMovimiento = :PTipo AND Referencia = :PReferencia COLLATE NOCASE ORDER BY IdMovtoVenta"
          : "SELECT ImporteMovimiento, TipoPagoCreCon FROM IdsMovtosVentas WHERE IdVenta = :PId "
            "AND TipoMovimiento = :PTipo AND Referencia = :PReferencia COLLATE NOCASE ORDER BY IdMovtoVenta");
  if (porOrden)
    s.Enlazar("POrden", v.NumeroOrden);
  else
    s.Enlazar("PId", v.IdPedido);
  s.Enlazar("PTipo", QStringLiteral("C")).Enlazar("PReferencia", QStringLiteral("Monto Total Pedido Nuevo"));
  double importe = 0;
  QString modalidad = QStringLiteral("0");
  bool hay = false;
  while (s.Siguiente()) {
    if (s.EsNulo("ImporteMovimiento") || s.Texto("ImporteMovimiento").isEmpty()) continue;
    importe = porOrden ? importe + s.Real("ImporteMovimiento") : s.Real("ImporteMovimiento");
    if (!hay || !porOrden) modalidad = QString::number(s.Entero("TipoPagoCreCon"));
    hay = true;
  }
  return {importe, modalidad};
}

namespace {

// What the sale's charge rows are worth in base currency; nullopt when it
// has none.
std::optional<double> CargoEnMonedaBase(bd::Conexion& conexion, const QString& numeroOrden,
                                        const MascaraLeida& numero) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT ImporteMovimiento, ValorTipoCambio FROM IdsMovtosVentas WHERE NumeroOrdenPedido = :POrden AND "
      "TipoMovimiento = :PTipo AND Referencia = :PReferencia COLLATE NOCASE");
  s.Enlazar("POrden", numeroOrden).Enlazar("PTipo", kMovtoCargo).Enlazar("PReferencia", kReferenciaCargo);
  std::optional<double> cargo;
  while (s.Siguiente()) {
    // A row without an amount is no charge, as Cargo reads it.
    if (s.EsNulo("ImporteMovimiento") || s.Texto("ImporteMovimiento").isEmpty()) continue;
    const double tipo = s.Real("ValorTipoCambio");
    cargo = cargo.value_or(0) + ValorEnMonedaBase(s.Real("ImporteMovimiento"), tipo > 0 ? tipo : 1, numero);
  }
  return cargo;
}

// A sale stored by a version that kept the fraction a foreign amount brought
// over the balance has payments worth more than its charge and the change
// stored: that excess was owed back, and goes up as change on its last
// foreign cash row, to the cent and never more than that row brought, so
// that the sale adds up at the back office. Pesos always had their change.
void CambioSobrante(QList<PagoVenta>& pagos, double cargo, const MascaraLeida& numero) {
  const auto valor = [&numero](const PagoVenta& p) {
    return ValorEnMonedaBase(p.Importe, p.ValorTipoCambio > 0 ? p.ValorTipoCambio : 1, numero);
  };
  double neto = 0;
  PagoVenta* extranjero = nullptr;
  for (PagoVenta& p : pagos) {
    neto += valor(p) - p.Cambio;
    if (p.TipoPago.compare(kTipoPagoEfectivo, Qt::CaseInsensitive) == 0 && p.ValorTipoCambio > 0 &&
        p.ValorTipoCambio != 1)
      extranjero = &p;
  }
  const double sobra = numero.Redondear(neto - cargo);
  if (sobra <= 0 || !extranjero) return;
  const double cabe = numero.Redondear(valor(*extranjero) - extranjero->Cambio);
  extranjero->Cambio = numero.Redondear(extranjero->Cambio + std::min(sobra, cabe));
}

}  // namespace

QList<PagoVenta> LeerPagos(bd::Conexion& conexion, const TPedido& venta) {
  const MascaraLeida numero(CargarFormatoDecimales(conexion, venta.IdEmpresa).FormatoNumero);
  bd::Sentencia s = conexion.Preparar(
      "SELECT IdMovtoVenta, TipoPago, ImporteMovimiento, CambioVenta, ReferenciaFormaPago, ClaveMoneda, "
      "ValorTipoCambio, EnviadoWeb FROM IdsMovtosVentas WHERE NumeroOrdenPedido = :POrden AND "
      "Referencia = :PReferencia COLLATE NOCASE ORDER BY IdMovtoVenta");
  s.Enlazar("POrden", venta.NumeroOrden).Enlazar("PReferencia", QStringLiteral("PAGO"));
  QList<PagoVenta> pagos;
  while (s.Siguiente()) {
    PagoVenta p;
    p.IdMovtoVenta = s.Entero("IdMovtoVenta");
    p.TipoPago = s.Texto("TipoPago").trimmed();
    p.Importe = s.Real("ImporteMovimiento");
    p.Cambio = s.Real("CambioVenta");
    p.Referencia = s.Texto("ReferenciaFormaPago");
    p.ClaveMoneda = s.Texto("ClaveMoneda");
    p.ValorTipoCambio = s.Real("ValorTipoCambio");
    p.Enviado = s.Entero("EnviadoWeb") != 0;
    p.Cambio = LeerEfectivo(p.Importe, p.ValorTipoCambio, p.Cambio, numero).Cambio;
    pagos.append(p);
  }
  if (const std::optional<double> cargo = CargoEnMonedaBase(conexion, venta.NumeroOrden, numero))
    CambioSobrante(pagos, *cargo, numero);
  return pagos;
}

Relectura ConPiezasNuncaEnviadas(bd::Conexion& conexion, const TPedido& venta, const Relectura& leida,
                                 int idPedidoWeb) {
  Relectura r = leida;
  r.IdPedidoWeb = idPedidoWeb;
  r.UnoAUno = true;
  r.Lineas = LeerDetallesPedido(conexion, venta.IdPedido);
  for (const TPedidoDetalle& l : r.Lineas)
    if (!l.Baja && !l.EnviadoWeb && l.IdDetallePedido <= 0) r.LineasEnCurso.insert(l.IdDetalleLocal);
  for (const PagoVenta& p : LeerPagos(conexion, venta))
    r.Pagos.append({p.IdMovtoVenta, p.Neto(), p.Enviado, !p.Enviado});
  // Nothing of this sale but its header was sent before: an absence is
  // the back office's word.
  r.EsperaPasada = true;
  return r;
}

}  // namespace zarvo::sync

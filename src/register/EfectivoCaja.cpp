#include "register/EfectivoCaja.h"

#include <cmath>

#include "core/Logs.h"
#include "core/modules/LNUtilerias.h"
#include "core/store/BaseDatos.h"
#include "payment/LNMovtos.h"
#include "register/LNSkims.h"
#include "register/corte/LecturasCorte.h"

namespace zarvo {
namespace {

double LeerLimite(bd::Conexion& conexion, int idEmpresa) {
  try {
    auto s = conexion.Preparar(
        "SELECT Valor FROM Configuraciones WHERE Configuracion = :PConfiguracion AND IdEmpresa = "
        ":PIdEmpresa");
    s.Enlazar("PConfiguracion", QStringLiteral("ImporteMaximoATenerEnCaja")).Enlazar("PIdEmpresa", idEmpresa);
    if (!s.Siguiente()) return 0;
    bool numero = false;
    const double limite = s.Texto("Valor").trimmed().toDouble(&numero);
    if (!numero) {
      EscribirLogExcepciones(QStringLiteral("ImporteMaximoATenerEnCaja no es un número: ") +
                             s.Texto("Valor"));
      return 0;
    }
    return limite;
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al obtener ImporteMaximoATenerEnCaja: ") +
                           QString::fromUtf8(e.what()));
    return 0;
  }
}

double EfectivoVentas(bd::Conexion& conexion, int idEmpresa, int idCaja, int idAlmacen, const QDate& hoy) {
  // Today's uncut sales, paid, owing or cancelled: their cash counts as the
  // next cut would count it, in base currency whatever the sale's own, a
  // cancel's hand-back of what an earlier cut counted coming off.
  auto s = conexion.Preparar(
      "SELECT ID, IdEstatus FROM IdsPedidos WHERE date(Fecha) = date(:PHoy) AND IdAlmacen = :PIdAlmacen AND "
      "IdCaja = :PIdCaja AND CorteCajaRealizado = 0 AND IdEstatus IN (1, 2, 3) ORDER BY ID");
  s.Enlazar("PHoy", hoy.toString(QStringLiteral("yyyy-MM-dd")))
      .Enlazar("PIdAlmacen", idAlmacen)
      .Enlazar("PIdCaja", idCaja);
  QList<VentaCorte> ventas;
  while (s.Siguiente()) {
    VentaCorte v;
    v.Id = s.Entero("ID");
    v.IdEstatus = s.Entero("IdEstatus");
    ventas.append(v);
  }
  if (ventas.isEmpty()) return 0;
  const FormatosCorte formatos(CargarFormatoDecimales(conexion, idEmpresa));
  LlenarVentasCorte(conexion, ventas);
  const VentasCorteLeidas leidas = LeerVentasCorte(conexion);
  double total = 0;
  for (const PagoContado& p : PagosContados(formatos, leidas, ventas, 0))
    if (p.Movimiento->TipoPago == kTipoPagoEfectivo) total += p.Neto();
  return total;
}

}  // namespace

EstadoEfectivoCaja ValidarImporteMaximoEnCaja(bd::Conexion& conexion, int idEmpresa, int idCaja,
                                              int idAlmacen, int idTurno, const QDate& hoy) {
  EstadoEfectivoCaja estado;
  estado.ImporteMaximoEnCaja = LeerLimite(conexion, idEmpresa);
  double depositos = 0, retiros = 0;
  const MascaraLeida numero(CargarFormatoDecimales(conexion, idEmpresa).FormatoNumero);
  for (const TSkim& k : ObtenerSkimsPorIdTurno(conexion, idTurno)) {
    // Valued as the cut values them.
    const double valor = ValorEnMonedaBase(k.Importe, k.ValorTipoCambio, numero);
    if (k.IdTipoSkim == kSkimRetiro) retiros += valor;
    if (k.IdTipoSkim == kSkimDeposito) depositos += valor;
  }
  const double efectivo = depositos + EfectivoVentas(conexion, idEmpresa, idCaja, idAlmacen, hoy) - retiros;
  // Sums of binary amounts drift below a cent; without this a cash equal to
  // the limit could read as above it.
  estado.EfectivoEnCaja = std::round(efectivo * 1e6) / 1e6;
  estado.ExcedeImporteMaximoEnCaja =
      estado.ImporteMaximoEnCaja > 0 && estado.EfectivoEnCaja > estado.ImporteMaximoEnCaja;
  return estado;
}

QString ObtenerMensajeRetirosMaximoEnCaja(bd::Conexion& conexion, int idEmpresa) {
  try {
    auto s = conexion.Preparar(
        "SELECT Valor FROM Configuraciones WHERE Configuracion = :PConfiguracion AND IdEmpresa = "
        ":PIdEmpresa");
    s.Enlazar("PConfiguracion", QStringLiteral("MensajeRetirosMaximoEnCaja"))
        .Enlazar("PIdEmpresa", idEmpresa);
    return s.Siguiente() ? s.Texto("Valor") : QString();
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al obtener MensajeRetirosMaximoEnCaja: ") +
                           QString::fromUtf8(e.what()));
    return {};
  }
}

}  // namespace zarvo

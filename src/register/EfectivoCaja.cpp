/*
 * Works out the cash a register should hold now and compares it with the company's configured
 * maximum. The skims of the shift and the cash payments of the day's uncut sales go into one
 * CajonEfectivo, which keeps them by currency and rate and gives their worth. The sales pass
 * through the same reading and counting functions as the cut.
 */
#include "register/EfectivoCaja.h"

#include <utility>

#include "core/Logs.h"
#include "core/modules/LNUtilerias.h"
#include "core/store/BaseDatos.h"
#include "payment/LNMovtos.h"
#include "register/LNSkims.h"
#include "register/corte/LecturasCorte.h"

namespace zarvo {
namespace {

// A missing row, a bad number and a store failure all give 0, which the caller takes as no limit,
// so a configuration problem does not stop the cash from being computed.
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

// Today's uncut sales, paid, owing or cancelled: their cash goes into the
// drawer as the next cut counts it, whatever currency the sale is priced
// in, a cancel's hand-back of what an earlier cut counted coming off.
void EfectivoVentas(bd::Conexion& conexion, const FormatosCorte& formatos, int idCaja, int idAlmacen,
                    const QDate& hoy, CajonEfectivo& cajon) {
  // date() on both sides compares the day alone, whatever the time of the sale. The filter on
  // CorteCajaRealizado leaves out the sales an earlier cut has taken.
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
  if (ventas.isEmpty()) return;
  LlenarVentasCorte(conexion, ventas);
  const VentasCorteLeidas leidas = LeerVentasCorte(conexion);
  for (const PagoContado& p : PagosContados(formatos, leidas, ventas, 0)) {
    // Skipping here also skips the change below, so change comes off the drawer only for cash
    // movements.
    if (p.Movimiento->TipoPago != kTipoPagoEfectivo) continue;
    // The amount goes in under the currency and rate of the payment itself, not those of the sale.
    cajon.Agregar(p.Movimiento->ClaveMoneda, p.Movimiento->Tipo, p.Importe());
    cajon.QuitarCambio(p.Cambio());
  }
}

}  // namespace

EstadoEfectivoCaja ValidarImporteMaximoEnCaja(bd::Conexion& conexion, int idEmpresa, int idCaja,
                                              int idAlmacen, int idTurno, const QDate& hoy) {
  EstadoEfectivoCaja estado;
  estado.ImporteMaximoEnCaja = LeerLimite(conexion, idEmpresa);
  const FormatosCorte formatos(CargarFormatoDecimales(conexion, idEmpresa));
  CajonEfectivo cajon(formatos.MascaraTexto());
  // A failed read of the skims is logged inside the call and gives an empty list, so the total
  // then rests on the sales alone.
  for (const TSkim& k : ObtenerSkimsPorIdTurno(conexion, idTurno)) {
    // Withdrawals go in negative and deposits positive: taking out 200 and putting in 50 at the
    // same currency and rate adds -150. Other types change nothing.
    if (k.IdTipoSkim == kSkimRetiro) cajon.Agregar(k.ClaveMoneda, k.ValorTipoCambio, -k.Importe);
    if (k.IdTipoSkim == kSkimDeposito) cajon.Agregar(k.ClaveMoneda, k.ValorTipoCambio, k.Importe);
  }
  EfectivoVentas(conexion, formatos, idCaja, idAlmacen, hoy, cajon);
  // The worth must be read before the drawer is moved into the result on the next line.
  estado.EfectivoEnCaja = cajon.Valor();
  estado.Cajon = std::move(cajon);
  // The comparison is strict: with a limit of 5000, holding 5000 is still within it and 5000.01
  // exceeds it. A limit of 0 or less never triggers it.
  estado.ExcedeImporteMaximoEnCaja =
      estado.ImporteMaximoEnCaja > 0 && estado.EfectivoEnCaja > estado.ImporteMaximoEnCaja;
  return estado;
}

// Missing text and a failed read both give an empty string, so a problem with the wording does not
// reach the caller as an exception.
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

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "backoffice/wsComercial.h"
#include "core/records/EVendedor.h"
#include "payment/CargaTicket.h"
#include "sync/ContextoDescarga.h"

namespace zarvo {
class Avisos;
struct ContextoCaja;
namespace bd {
class Conexion;
}
}  // namespace zarvo

namespace zarvo::sync {

// A sale the back office holds, found by seller, register, series and
// folio, and reprinted from its answer; nothing is written to the store.

// The folio box takes digits only, at most this many, so it always reads
// as a number.
inline constexpr int kDigitosFolioVentaWeb = 9;

// The query's checks in order: series, folio, seller (index 0 of the
// combo is "Seleccione..."). Empty when it may run. A series of blanks
// passes, as typed.
QString ValidarConsultaVentaWeb(const QString& serie, const QString& folio, int indiceVendedor);

// What the query sends, taken on the main thread.
struct ConsultaVentaWeb {
  ParametrosDescarga parametros;
  int idVendedorWeb = 0;
  int idCaja = 0;
  QString serie;  // trimmed
  int folio = 0;
};

// The sales of the answer (its first element, the status, is not
// examined). Throws what the service call throws.
QList<backoffice::clPedidoReimpresion> ConsultarVentasWeb(const ConsultaVentaWeb& consulta);

// One grid row: the customer's name from the local store (empty when it
// is not stored), the amounts after the sale's currency key.
struct CeldasVentaWeb {
  QString SerieFolio, Cliente, SubTotal, Total;
};
CeldasVentaWeb CeldasDeVentaWeb(bd::Conexion& conexion, const backoffice::clPedidoReimpresion& venta,
                                int idEmpresa, const QString& formatoMoneda);

// The seller the user (login name) is tied to in the settings: the
// position in vendedores of the last one with that back-office id, or -1.
int IndiceVendedorAsociado(bd::Conexion& conexion, const QString& usuario, const AVendedor& vendedores);

// The reprint ticket of a back-office sale, with the stored layout, the
// company and register of the session. Its date and time print in local
// time; the session's sale currency is not touched.
TicketGenerado GenerarTicketVentaWeb(bd::Conexion& conexion, const ContextoCaja& caja, Avisos& avisos,
                                     const backoffice::clPedidoReimpresion& venta, const QDateTime& ahora);

}  // namespace zarvo::sync

/*
 * Builds the notice of sales left open by matching the lines saved at the last session's end
 * against the orders the store still holds open. Open orders are read first, each with a
 * ready-made line; every saved sale line then claims at most one of them, and the unclaimed ones
 * add their own line. The column EnVentaAgil, written by the two functions at the end, decides
 * which page a line built here points to.
 */
#include "sale/VentasEnEsperaInicio.h"

#include <QRegularExpression>
#include <QStringList>

#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/modules/LNCajas.h"
#include "core/store/BaseDatos.h"
#include "payment/LNMovtos.h"
#include "payment/LNPedidos.h"
#include "sale/AvisoVentaEnEspera.h"

namespace zarvo {
namespace {

struct VentaAbierta {
  QString nombre;
  QString caja;
  QString linea;
  // Set once a saved line has claimed the sale, so two open sales with the same name need two
  // lines.
  bool nombrada = false;
};

QList<VentaAbierta> LeerVentasAbiertas(bd::Conexion& conexion) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT ID, Serie, FolioVenta, IdCaja, IdEmpresa, EnVentaAgil FROM IdsPedidos WHERE CAST(IdEstatus AS "
      "INTEGER) = :PAbierto ORDER BY Fecha, ID");
  s.Enlazar("PAbierto", kIdEstatusAbierto);
  QList<VentaAbierta> ventas;
  while (s.Siguiente()) {
    VentaAbierta venta;
    venta.nombre = s.Texto("Serie") + QLatin1Char('-') + s.Texto("FolioVenta");
    const TCaja caja = ObtenerCajaPorIdCaja(conexion, s.Entero("IdCaja"), s.Entero("IdEmpresa"));
    venta.caja = caja.Caja.trimmed();
    const bool pagina = !s.EsNulo("EnVentaAgil");
    // Payments decide first, then the stored page; a null page falls back to the register's kind.
    const bool agil =
        TienePagos(conexion, s.Entero("ID")) || (pagina ? s.Entero("EnVentaAgil") != 0 : caja.ParaVentaAgil);
    venta.linea = AvisoVentaEnEspera(venta.nombre, agil ? kRetomaEnVentaAgil : kRetomaEnVentas, venta.caja);
    ventas.append(venta);
  }
  return ventas;
}

}  // namespace

AvisoInicio AvisoVentasEnEsperaAlIniciar(bd::Conexion& conexion, const QString& guardado) {
  // The words AvisoVentaEnEspera writes: the sale, and its register when named.
  static const QRegularExpression kLineaVenta(
      QStringLiteral("^Venta (\\S+) en espera(?: en (.+?))?: se retoma "));
  QList<VentaAbierta> ventas;
  bool leidas = true;
  try {
    ventas = LeerVentasAbiertas(conexion);
  } catch (const std::exception& e) {
    EscribirLogExcepciones(TextoExcepcion(e, QStringLiteral(" Error al leer las ventas en espera : ")));
    leidas = false;
  }
  QStringList lineas, otras;
  for (const QString& linea : guardado.split(u'\n', Qt::SkipEmptyParts)) {
    const QRegularExpressionMatch venta = kLineaVenta.match(linea);
    if (!venta.hasMatch()) {
      otras << linea;
      continue;
    }
    // Without the store's list no sale can be ruled out, so the line is kept as it is.
    if (!leidas) {
      lineas << linea;
      continue;
    }
    // Empty when the line names no register; the sale's name alone then has to match.
    const QString caja = venta.captured(2);
    for (VentaAbierta& abierta : ventas)
      if (!abierta.nombrada && abierta.nombre == venta.captured(1) &&
          (caja.isEmpty() || caja == abierta.caja)) {
        abierta.nombrada = true;
        lineas << linea;
        break;
      }
  }
  for (const VentaAbierta& abierta : std::as_const(ventas))
    if (!abierta.nombrada) lineas << abierta.linea;
  return {lineas.join(u'\n'), otras.join(u'\n')};
}

// An id that matches no order changes nothing and raises no error here.
void MarcarPaginaVentaEnEspera(bd::Conexion& conexion, int idPedido, bool ventaAgil) {
  bd::Sentencia s = conexion.Preparar("UPDATE IdsPedidos SET EnVentaAgil = :PAgil WHERE ID = :PID");
  s.Enlazar("PAgil", ventaAgil ? 1 : 0).Enlazar("PID", idPedido).Ejecutar();
}

void AnotarPaginaEspera(bd::Conexion& conexion, int idPedido, bool ventaAgil) {
  try {
    MarcarPaginaVentaEnEspera(conexion, idPedido, ventaAgil);
  } catch (const std::exception& e) {
    EscribirLogExcepciones(
        TextoExcepcion(e, QStringLiteral(" Error al anotar la pantalla de la venta en espera : ")));
  }
}

}  // namespace zarvo

#include "payment/LNPedidos.h"

#include <QUuid>

#include "core/Logs.h"
#include "core/formats/Fechas.h"
#include "core/store/BaseDatos.h"

namespace zarvo {

namespace {

TRespuesta Fallo(const QString& mensaje, const QString& log) {
  EscribirLogExcepciones(log + mensaje);
  TRespuesta respuesta;
  respuesta.IdRespuesta = -1;
  respuesta.MensajeRespuesta = mensaje;
  return respuesta;
}

TRespuesta Exito(const QString& valor = {}) {
  TRespuesta respuesta;
  respuesta.IdRespuesta = 0;
  respuesta.MensajeRespuesta = QStringLiteral("Exito!");
  respuesta.ValorRespuesta = valor;
  return respuesta;
}

// A 1x1 white PNG: the terminal takes no photo of an order.
constexpr char kFoto[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08"
    "\x02\x00\x00\x00\x90\x77\x53\xde\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c\x63\xf8\xff\xff\x3f\x00\x05"
    "\xfe\x02\xfe\x0d\xef\x46\xb8\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

}  // namespace

QByteArray FotoPedido() { return QByteArray(kFoto, sizeof(kFoto) - 1); }

TRespuesta ObtenerIdEstatusPedido(bd::Conexion& conexion, const QString& estatus) {
  const QString log = QStringLiteral("LNPedidos.ObtenerIdEstatusPedido: ");
  try {
    bd::Sentencia consulta =
        conexion.Preparar("SELECT IdEstatusPedido FROM idsEstatusPedido WHERE Estatus = :PEstatus");
    consulta.Enlazar("PEstatus", estatus);
    if (!consulta.Siguiente() || consulta.Texto("IdEstatusPedido").trimmed().isEmpty())
      return Fallo(QStringLiteral("No se encontró el estatus de pedido \"%1\"").arg(estatus), log);
    return Exito(consulta.Texto("IdEstatusPedido").trimmed());
  } catch (const std::exception& e) {
    return Fallo(QString::fromUtf8(e.what()), log);
  }
}

TRespuesta InsertarPedido(bd::Conexion& conexion, const TPedido& pedido) {
  const QString log = QStringLiteral("Error al insertar el pedido. LNPedidos.InsertarPedido: ");
  bool folioEntero = false;
  const qint64 folio = pedido.Folio.trimmed().toLongLong(&folioEntero);
  if (!folioEntero)
    return Fallo(QStringLiteral("El folio de venta \"%1\" no es un número entero").arg(pedido.Folio), log);
  try {
    bd::Sentencia insercion = conexion.Preparar(
        "INSERT INTO IdsPedidos (Fecha, IDCliente, IdEstatus, Enviado, FotoAntes, LatA, LonA, NumeroOrden, "
        "Serie, FolioVenta, IdCaja, CorteCajaRealizado, ObservacionesPedido, Pendiente, IdAlmacen, "
        "IdEmpresa, "
        "DescuentoTotal, IdVendedor, ClaveMoneda, ValorTipoCambio, ClaveMonedaBase, UUIDPedido) "
        "VALUES (:PFecha, :PIDCliente, :PIdEstatus, 0, :PFotoAntes, 0, 0, :PNumeroOrden, :PSerie, "
        ":PFolioVenta, :PIdCaja, 0, :PObservacionesPedido, '0', :PIdAlmacen, :PIdEmpresa, :PDescuentoTotal, "
        ":PIdVendedor, :PClaveMoneda, :PValorTipoCambio, :PClaveMonedaBase, :PUUIDPedido)");
    insercion.Enlazar("PFecha", pedido.Fecha)
        .Enlazar("PIDCliente", pedido.IdCliente)
        .Enlazar("PIdEstatus", QString::number(pedido.IdEstatus))
        .EnlazarDatos("PFotoAntes", pedido.FotoAntes)
        .Enlazar("PNumeroOrden", pedido.NumeroOrden)
        .Enlazar("PSerie", pedido.Serie)
        .Enlazar("PFolioVenta", std::int64_t{folio})
        .Enlazar("PIdCaja", pedido.IdCaja)
        .Enlazar("PObservacionesPedido", pedido.ObservacionesPedido)
        .Enlazar("PIdAlmacen", pedido.IdAlmacen)
        .Enlazar("PIdEmpresa", pedido.IdEmpresa)
        .Enlazar("PDescuentoTotal", pedido.DescuentoTotal)
        .Enlazar("PIdVendedor", pedido.IdVendedor)
        .Enlazar("PClaveMoneda", pedido.ClaveMoneda)
        .Enlazar("PValorTipoCambio", pedido.ValorTipoCambio)
        .Enlazar("PClaveMonedaBase", pedido.ClaveMonedaBase)
        .Enlazar("PUUIDPedido", QUuid::createUuid().toString(QUuid::WithoutBraces));
    insercion.Ejecutar();
    return Exito(QString::number(conexion.UltimoIdInsertado()));
  } catch (const std::exception& e) {
    return Fallo(QString::fromUtf8(e.what()), log);
  }
}

TRespuesta FinalizarPedido(bd::Conexion& conexion, const TPedido& pedido) {
  const QString log = QStringLiteral("Error al finalizar el pedido. LNPedidos.FinalizarPedido: ");
  try {
    bd::Sentencia actualizacion = conexion.Preparar(
        "UPDATE IdsPedidos SET FotoDespues = :PFotoDespues, LatD = 0, LonD = 0, FechaTermino = "
        ":PFechaTermino, "
        "PorcDescuentoGlobal = :PPorcDescuentoGlobal WHERE ID = :PId");
    actualizacion.EnlazarDatos("PFotoDespues", pedido.FotoDespues)
        .Enlazar("PFechaTermino", DateTimeToTexto(pedido.FechaTermino))
        .Enlazar("PPorcDescuentoGlobal", pedido.PorcDescuentoGlobal)
        .Enlazar("PId", pedido.IdPedido);
    actualizacion.Ejecutar();
    if (conexion.FilasAfectadas() != 1)
      return Fallo(QStringLiteral("No se encontró el pedido %1").arg(pedido.IdPedido), log);
    return Exito();
  } catch (const std::exception& e) {
    return Fallo(QString::fromUtf8(e.what()), log);
  }
}

}  // namespace zarvo

/*
 * Stores and reads the orders of IdsPedidos through their life: inserted, finished, held, paid or
 * cancelled, and loaded for upload. The writers answer with a TRespuesta, where IdRespuesta 0
 * means done, and catch store errors themselves, so a caller sees a failure only by checking the
 * answer. InsertarPedido returns the local id the later steps need, and most status changes go
 * through ActualizarPedido, which treats an unmatched id as a failure. LeerFilaPedido turns a row
 * into a TPedido for the single read and for the upload lists. LeerEstadoPedido,
 * LeerPedidoGuardado and LeerPedidoParaEnvio let store errors through.
 */
#include "payment/LNPedidos.h"

#include <QUuid>

#include "core/AvisosCajero.h"
#include "core/Logs.h"
#include "core/formats/Fechas.h"
#include "core/modules/LNControl.h"
#include "core/store/BaseDatos.h"
#include "payment/EstadoEnvioVenta.h"

namespace zarvo {

namespace {

// For failures the code detects itself: the same message goes to the log and to the answer, so it
// must be fit for a person to read.
TRespuesta Fallo(const QString& mensaje, const QString& log) {
  EscribirLogExcepciones(log + mensaje);
  TRespuesta respuesta;
  respuesta.IdRespuesta = -1;
  respuesta.MensajeRespuesta = mensaje;
  return respuesta;
}

// A caught exception: its text is for the log, not for a person.
TRespuesta FalloTecnico(const std::exception& e, const QString& log) {
  EscribirLogExcepciones(log + QString::fromUtf8(e.what()));
  return RespuestaDeFalloAlmacen(e, kVentaNoGuardadaCajero);
}

// ValorRespuesta carries a result as text, such as the id of a new order or of a status.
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

// The length is passed explicitly because the data holds zero bytes, at which a plain C string
// would end. The subtraction leaves out the terminator the compiler adds to the literal.
QByteArray FotoPedido() { return QByteArray(kFoto, sizeof(kFoto) - 1); }

TRespuesta ObtenerIdEstatusPedido(bd::Conexion& conexion, const QString& estatus) {
  const QString log = QStringLiteral("LNPedidos.ObtenerIdEstatusPedido: ");
  try {
    bd::Sentencia consulta =
        conexion.Preparar("SELECT IdEstatusPedido FROM idsEstatusPedido WHERE Estatus = :PEstatus");
    consulta.Enlazar("PEstatus", estatus);
    // A row whose id is blank counts as not found, so a success carries a non-blank id. It can
    // still be text that is no number, which IdEstatusOFijo checks for.
    if (!consulta.Siguiente() || consulta.Texto("IdEstatusPedido").trimmed().isEmpty())
      return Fallo(QStringLiteral("No se encontró el estatus de pedido \"%1\"").arg(estatus), log);
    return Exito(consulta.Texto("IdEstatusPedido").trimmed());
  } catch (const std::exception& e) {
    return FalloTecnico(e, log);
  }
}

// Stores a new order as open work: not sent, not in a register cut and not pending. The answer's
// value is the local id that FinalizarPedido and the other updates expect.
TRespuesta InsertarPedido(bd::Conexion& conexion, const TPedido& pedido) {
  const QString log = QStringLiteral("Error al insertar el pedido. LNPedidos.InsertarPedido: ");
  bool folioEntero = false;
  // The whole trimmed text must be a number: " 120 " gives 120, while "A-120" or an empty folio is
  // refused before the store is touched.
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
    // The status id is bound as text, as the status updates below also do. The UUID is created on
    // each call, so repeating an insert makes a distinct order and not the same one again.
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
    // Read right after the insert, since another insert on the connection would replace this id.
    return Exito(QString::number(conexion.UltimoIdInsertado()));
  } catch (const std::exception& e) {
    return FalloTecnico(e, log);
  }
}

// Adds the closing data to a row InsertarPedido has already created; it does not change the
// status.
TRespuesta FinalizarPedido(bd::Conexion& conexion, const TPedido& pedido) {
  const QString log = QStringLiteral("Error al finalizar el pedido. LNPedidos.FinalizarPedido: ");
  try {
    bd::Sentencia actualizacion = conexion.Preparar(
        "UPDATE IdsPedidos SET FotoDespues = :PFotoDespues, LatD = 0, LonD = 0, FechaTermino = "
        ":PFechaTermino, "
        "PorcDescuentoGlobal = :PPorcDescuentoGlobal WHERE ID = :PId");
    // Both photos have to be stored as blobs, because LeerFilaPedido loads neither unless both
    // columns are. FechaTermino matters to the upload as well: a row whose completion time does
    // not parse is left out of the lists.
    actualizacion.EnlazarDatos("PFotoDespues", pedido.FotoDespues)
        .Enlazar("PFechaTermino", DateTimeToTexto(pedido.FechaTermino))
        .Enlazar("PPorcDescuentoGlobal", pedido.PorcDescuentoGlobal)
        .Enlazar("PId", pedido.IdPedido);
    actualizacion.Ejecutar();
    // An UPDATE that matches no row is no error to SQLite, so the count is what reveals a wrong
    // id. It must be read before another statement changes it.
    if (conexion.FilasAfectadas() != 1)
      return Fallo(QStringLiteral("No se encontró el pedido %1").arg(pedido.IdPedido), log);
    return Exito();
  } catch (const std::exception& e) {
    return FalloTecnico(e, log);
  }
}

namespace {

// Prefers the id in the status table and falls back to the fixed one when the lookup fails or its
// text is no number: "12" gives 12, "x" gives fijo. A missing status is still logged by the
// lookup, even though the caller goes on normally.
int IdEstatusOFijo(bd::Conexion& conexion, const QString& estatus, int fijo) {
  const TRespuesta r = ObtenerIdEstatusPedido(conexion, estatus);
  bool numero = false;
  const int id = r.ValorRespuesta.toInt(&numero);
  return r.IdRespuesta == 0 && numero ? id : fijo;
}

// One UPDATE of an order by its id; no row changed is a failure.
TRespuesta ActualizarPedido(bd::Conexion& conexion, bd::Sentencia& sentencia, int idPedido,
                            const QString& log) {
  try {
    // The caller binds every other value first and must name the id placeholder :PID. The
    // statement runs here, so nothing can be bound afterwards.
    sentencia.Enlazar("PID", idPedido);
    sentencia.Ejecutar();
    if (conexion.FilasAfectadas() != 1)
      return Fallo(QStringLiteral("No se encontró el pedido %1").arg(idPedido), log);
    return Exito();
  } catch (const std::exception& e) {
    return FalloTecnico(e, log);
  }
}

}  // namespace

// Yields a usable id even when the status table cannot be read, so PagarPedidoEnEspera does not
// fail on the lookup alone.
int IdEstatusPagado(bd::Conexion& conexion) {
  return IdEstatusOFijo(conexion, kEstatusPedidoPagado, kIdEstatusPagado);
}

int IdEstatusCancelado(bd::Conexion& conexion) {
  return IdEstatusOFijo(conexion, kEstatusPedidoCancelado, kIdEstatusCancelado);
}

// Reads the state that decides whether an order may still be changed. Store errors reach the
// caller.
EstadoPedido LeerEstadoPedido(bd::Conexion& conexion, int idPedido) {
  EstadoPedido estado;
  // ID is the local key and IDPedido the web one; a NULL web id is read as 0.
  bd::Sentencia s = conexion.Preparar(
      "SELECT ID, IdEstatus, Enviado, COALESCE(IDPedido, 0) AS IdWeb, CorteCajaRealizado, NumeroOrden FROM "
      "IdsPedidos WHERE ID = :PID");
  s.Enlazar("PID", idPedido);
  // No row leaves the default record, which PagarPedidoEnEspera recognizes by IdPedido 0.
  if (!s.Siguiente()) return estado;
  estado.IdPedido = s.Entero("ID");
  // The column is written as text, hence the trim and conversion; text that is no number becomes
  // 0.
  estado.IdEstatus = s.Texto("IdEstatus").trimmed().toInt();
  estado.Enviado = s.Entero("Enviado") != 0;
  estado.IdPedidoWeb = s.Entero("IdWeb");
  estado.CorteCajaRealizado = s.Entero("CorteCajaRealizado") != 0;
  estado.NumeroOrden = s.Texto("NumeroOrden");
  // Comes from a second read through LeerEstadoEnvio, not from the row above, so the two agree
  // only if nothing writes between them, for instance inside one transaction.
  estado.EncabezadoEnDuda = LeerEstadoEnvio(conexion, idPedido).EncabezadoEnDuda();
  return estado;
}

std::optional<PedidoGuardado> LeerPedidoGuardado(bd::Conexion& conexion, int idPedido, int idEmpresa) {
  // The company condition belongs to the join and not to the WHERE: there it would drop the whole
  // order when its customer is of another company or gone. This way the order still comes back,
  // with the customer columns NULL.
  bd::Sentencia s = conexion.Preparar(
      "SELECT p.Serie, p.FolioVenta, p.PorcDescuentoGlobal, p.IDCliente, p.IdVendedor, p.ClaveMoneda, "
      "p.ValorTipoCambio, p.ObservacionesPedido, c.ID AS IdClienteEmpresa, c.NumeroCliente, c.RazonSocial, "
      "(SELECT Estatus FROM idsEstatusPedido WHERE IdEstatusPedido = p.IdEstatus LIMIT 1) AS Estatus "
      "FROM IdsPedidos p LEFT JOIN IdsClientes c ON c.ID = p.IDCliente AND c.IdEmpresa = :PIdEmpresa "
      "WHERE p.ID = :PID");
  s.Enlazar("PID", idPedido).Enlazar("PIdEmpresa", idEmpresa);
  if (!s.Siguiente()) return std::nullopt;
  PedidoGuardado p;
  p.Serie = s.Texto("Serie");
  p.FolioVenta = s.Texto("FolioVenta");
  p.Estatus = s.Texto("Estatus");
  p.ClaveMoneda = s.Texto("ClaveMoneda");
  p.ValorTipoCambio = s.Real("ValorTipoCambio");
  p.PorcDescuentoGlobal = s.Real("PorcDescuentoGlobal");
  // The customer id as stored in the order, filled even when the customer itself was not found.
  p.IdCliente = s.Entero("IDCliente");
  p.IdVendedor = s.Entero("IdVendedor");
  p.ObservacionesPedido = s.Texto("ObservacionesPedido");
  // The joined key is NULL only when no customer matched, so this is the test to use before
  // relying on NumeroCliente and RazonSocial.
  p.ClienteEncontrado = !s.EsNulo("IdClienteEmpresa");
  p.NumeroCliente = s.Texto("NumeroCliente");
  p.RazonSocial = s.Texto("RazonSocial");
  return p;
}

TRespuesta MarcarPedidoPendiente(bd::Conexion& conexion, int idPedido) {
  const QString log =
      QStringLiteral("Error al marcar como pendiente la venta con Id = %1 LNPedidos.MarcarPedidoPendiente: ")
          .arg(idPedido);
  try {
    // A false result is taken as an unknown order, while a store error arrives as an exception;
    // the two give different messages.
    if (!MarcarPendiente(conexion, idPedido, true))
      return Fallo(QStringLiteral("No se encontró el pedido %1").arg(idPedido), log);
    return Exito();
  } catch (const std::exception& e) {
    return FalloTecnico(e, log);
  }
}

// Saves a held sale again without touching its status. The rate and the observations are optional
// and keep their stored values when not given.
TRespuesta ActualizarPedidoEnEspera(bd::Conexion& conexion, int idPedido, double descuentoTotal,
                                    double porcDescuentoGlobal, int idVendedor, double valorTipoCambio,
                                    const std::optional<QString>& observaciones) {
  const QString log =
      QStringLiteral("Error al actualizar la venta en espera LNPedidos.ActualizarPedidoEnEspera: ");
  try {
    // The statement text is the same in every case: a NULL rate makes IFNULL pick the stored one,
    // and a 0 in :PConObservaciones makes the CASE keep the stored text.
    bd::Sentencia s = conexion.Preparar(
        "UPDATE IdsPedidos SET DescuentoTotal = :PDescuentoTotal, PorcDescuentoGlobal = "
        ":PPorcDescuentoGlobal, "
        "IdVendedor = :PIdVendedor, ValorTipoCambio = IFNULL(:PValorTipoCambio, ValorTipoCambio), "
        "ObservacionesPedido = CASE WHEN :PConObservaciones THEN :PObservaciones ELSE ObservacionesPedido "
        "END "
        "WHERE ID = :PID");
    s.Enlazar("PDescuentoTotal", descuentoTotal)
        .Enlazar("PPorcDescuentoGlobal", porcDescuentoGlobal)
        .Enlazar("PIdVendedor", idVendedor);
    // Only a positive rate replaces the stored one. Passing 0 therefore means "leave it": a sale
    // held at 17.5 stays at 17.5.
    if (valorTipoCambio > 0)
      s.Enlazar("PValorTipoCambio", valorTipoCambio);
    else
      s.EnlazarNulo("PValorTipoCambio");
    // The flag separates no observations from blank ones: nullopt keeps the stored text, while an
    // optional holding blank text overwrites it. The text is bound in both cases because the
    // statement names it either way.
    s.Enlazar("PConObservaciones", observaciones ? 1 : 0)
        .Enlazar("PObservaciones", observaciones.value_or(QString()));
    return ActualizarPedido(conexion, s, idPedido, log);
  } catch (const std::exception& e) {
    return FalloTecnico(e, log);
  }
}

// Turns a held sale into a paid one. It updates only the order row; the money rows are not written
// here.
TRespuesta PagarPedidoEnEspera(bd::Conexion& conexion, int idPedido, double descuentoTotal,
                               double porcDescuentoGlobal, int idVendedor, const QString& observaciones) {
  const QString log = QStringLiteral("Error al pagar la venta en espera LNPedidos.PagarPedidoEnEspera: ");
  try {
    // Reading first lets a missing order and one no longer open give different messages.
    const EstadoPedido estado = LeerEstadoPedido(conexion, idPedido);
    if (estado.IdPedido == 0)
      return Fallo(QStringLiteral("No se encontró la venta en espera %1").arg(idPedido), log);
    // Keeps a sale that was already paid or cancelled from being charged again.
    if (estado.IdEstatus != kIdEstatusAbierto)
      return Fallo(
          QStringLiteral("La venta en espera %1 ya no está abierta; no se puede cobrar").arg(idPedido), log);
    // Saldo is set to NULL, so a balance stored while the sale was held does not outlive its
    // payment.
    bd::Sentencia s = conexion.Preparar(
        "UPDATE IdsPedidos SET DescuentoTotal = :PDescuentoTotal, PorcDescuentoGlobal = "
        ":PPorcDescuentoGlobal, "
        "IdEstatus = :PIdEstatus, IdVendedor = :PIdVendedor, ObservacionesPedido = :PObservaciones, "
        "Saldo = NULL WHERE ID = :PID");
    // IdEstatusPagado runs its own query while this statement is being bound. That works because
    // this one has not been executed yet.
    s.Enlazar("PDescuentoTotal", descuentoTotal)
        .Enlazar("PPorcDescuentoGlobal", porcDescuentoGlobal)
        .Enlazar("PIdEstatus", QString::number(IdEstatusPagado(conexion)))
        .Enlazar("PIdVendedor", idVendedor)
        .Enlazar("PObservaciones", observaciones);
    return ActualizarPedido(conexion, s, idPedido, log);
  } catch (const std::exception& e) {
    return FalloTecnico(e, log);
  }
}

// Records the status and the cancellation time and leaves FechaTermino as stored; CancelarVenta is
// the one that sets it too.
TRespuesta MarcarPedidoCancelado(bd::Conexion& conexion, int idPedido, const QDateTime& ahora) {
  const QString log = QStringLiteral("Error al cancelar la venta LNPedidos.MarcarPedidoCancelado: ");
  try {
    bd::Sentencia s = conexion.Preparar(
        "UPDATE IdsPedidos SET IdEstatus = :PIdEstatus, FechaHoraCancelacion = :PFecha WHERE ID = :PID");
    s.Enlazar("PIdEstatus", QString::number(IdEstatusCancelado(conexion)))
        .Enlazar("PFecha", DateTimeToTexto(ahora));
    return ActualizarPedido(conexion, s, idPedido, log);
  } catch (const std::exception& e) {
    return FalloTecnico(e, log);
  }
}

// Cancels a sale and gives it a completion time in the same update. Without one, a sale cancelled
// before it was finished would fail to parse in LeerFilaPedido and be skipped by the upload lists.
TRespuesta CancelarVenta(bd::Conexion& conexion, int idPedido, const QDateTime& ahora) {
  const QString log = QStringLiteral("Error al cancelar la venta LNPedidos.CancelarVenta: ");
  try {
    bd::Sentencia s = conexion.Preparar(
        "UPDATE IdsPedidos SET IdEstatus = :PIdEstatus, FechaHoraCancelacion = :PFecha, FechaTermino = "
        ":PFecha "
        "WHERE ID = :PID");
    // Uses the fixed id, the one ObtenerVentasEnviadas compares with, and not the table's id as
    // MarcarPedidoCancelado does. The single binding of :PFecha fills both date columns.
    s.Enlazar("PIdEstatus", QString::number(kIdEstatusCancelado)).Enlazar("PFecha", DateTimeToTexto(ahora));
    TRespuesta r = ActualizarPedido(conexion, s, idPedido, log);
    // The cashier gets one general message for every failure; the precise cause is already in the
    // log by now.
    if (r.IdRespuesta != 0) r.MensajeRespuesta = kErrorCancelarVenta;
    return r;
  } catch (const std::exception& e) {
    TRespuesta r = FalloTecnico(e, log);
    r.MensajeRespuesta = kErrorCancelarVenta;
    return r;
  }
}

// Replaces the whole text, with no merging of what was there. It has no check on the status or on
// whether the order was sent.
TRespuesta ActualizarObservacionesVenta(bd::Conexion& conexion, int idPedido, const QString& observaciones) {
  const QString log = QStringLiteral(
      "Error al actualizar las observaciones del pedido LNPedidos.ActualizarObservacionesVenta: ");
  try {
    bd::Sentencia s =
        conexion.Preparar("UPDATE IdsPedidos SET ObservacionesPedido = :PObservaciones WHERE ID = :PID");
    s.Enlazar("PObservaciones", observaciones);
    return ActualizarPedido(conexion, s, idPedido, log);
  } catch (const std::exception& e) {
    return FalloTecnico(e, log);
  }
}

// Blank means that the order is missing, that it has no key stored, or that the read failed, which
// is logged.
QString ObtenerClaveMonedaBasePedido(bd::Conexion& conexion, int idPedido) {
  try {
    bd::Sentencia s = conexion.Preparar("SELECT ClaveMonedaBase FROM IdsPedidos WHERE ID = :PIdVenta");
    s.Enlazar("PIdVenta", idPedido);
    return s.Siguiente() ? s.Texto("ClaveMonedaBase") : QString();
  } catch (const std::exception& e) {
    EscribirLogExcepciones(
        QStringLiteral(
            "Error al obtener Moneda Base de la venta con Id = %1 LNPedidos.ObtenerClaveMonedaBasePedido: ")
            .arg(idPedido) +
        QString::fromUtf8(e.what()));
    return {};
  }
}

}  // namespace zarvo

namespace zarvo {

namespace {

constexpr int kTipoBlob = 4;  // SQLITE_BLOB

double RealTexto(const bd::Sentencia& s, const char* columna) {
  bool ok = false;
  const double v = s.Texto(columna).trimmed().toDouble(&ok);
  return ok ? v : 0;
}

// An order row as the upload reads it. The completion time must parse: a
// sale without one is not sent with a made-up date.
TPedido LeerFilaPedido(const bd::Sentencia& s) {
  TPedido p;
  p.IdPedido = s.Entero("ID");
  p.NumeroOrden = s.Texto("NumeroOrden");
  p.IdPedidoWeb = s.Entero("IDPedido");
  p.Numero = s.Entero("Numero");
  p.Fecha = s.Texto("Fecha");
  p.IdEstatus = s.Entero("IdEstatus");
  p.IdCliente = s.Entero("IDCliente");
  p.Enviado = s.Entero("Enviado") != 0;
  // The photos are taken as a pair: if either column is not a blob, both stay empty and the order
  // is still read.
  if (s.Tipo("FotoAntes") == kTipoBlob && s.Tipo("FotoDespues") == kTipoBlob) {
    p.FotoAntes = s.Datos("FotoAntes");
    p.FotoDespues = s.Datos("FotoDespues");
  }
  // Stored as text by some versions: read without the machine's locale.
  p.LatA = RealTexto(s, "LatA");
  p.LonA = RealTexto(s, "LonA");
  p.LatD = RealTexto(s, "LatD");
  p.LonD = RealTexto(s, "LonD");
  // Parsed without a blank check, unlike the two optional dates below, so a row that lacks it
  // fails as a whole.
  p.FechaTermino = StrToDateTimeSqlLite(s.Texto("FechaTermino"));
  p.ImporteTotal = s.Real("ImporteTotal");
  p.Saldo = s.Real("Saldo");
  p.ImportePagado = s.Real("ImportePagado");
  p.Serie = s.Texto("Serie");
  p.Folio = s.Texto("FolioVenta");
  p.IdCaja = s.Entero("IdCaja");
  p.CorteCajaRealizado = s.Entero("CorteCajaRealizado") != 0;
  p.ObservacionesPedido = s.Texto("ObservacionesPedido");
  // Compared as text, since InsertarPedido stores '0' as text; anything other than 1 counts as not
  // pending.
  p.Pendiente = s.Texto("Pendiente").trimmed() == u"1";
  const QString envio = s.Texto("FechaHoraEnvioWeb").trimmed();
  // A blank send time leaves the field unset, as it is normal for an order not sent yet.
  if (!envio.isEmpty()) p.FechaHoraEnvioWeb = StrToDateTimeSqlLite(envio);
  p.IdAlmacen = s.Entero("IdAlmacen");
  const QString cancelacion = s.Texto("FechaHoraCancelacion").trimmed();
  if (!cancelacion.isEmpty()) p.FechaHoraCancelacion = StrToDateTimeSqlLite(cancelacion);
  p.PorcDescuentoGlobal = s.Real("PorcDescuentoGlobal");
  p.IdVendedor = s.Entero("IdVendedor");
  p.ClaveMoneda = s.Texto("ClaveMoneda");
  p.ValorTipoCambio = s.Real("ValorTipoCambio");
  p.ClaveMonedaBase = s.Texto("ClaveMonedaBase");
  p.IdEmpresa = s.Entero("IdEmpresa");
  p.DescuentoTotal = s.Real("DescuentoTotal");
  p.Referencia = s.Texto("Referencia");
  p.EnvioEnCurso = s.Entero("EnvioEnCurso") != 0;
  // Only the two known states are cast to the enum. Any other number, including the 0 of an
  // ordinary row, becomes kPosteoNinguno, so later code never meets an unnamed value.
  const int posteo = s.Entero("EstadoPosteo");
  p.Posteo = posteo == kPosteoPorEnviar || posteo == kPosteoEnCurso ? EstadoPosteo(posteo) : kPosteoNinguno;
  return p;
}

// Shared body of the two upload lists. It returns the rows it could read and sets error, when
// given, if anything was left out, so a list with orders in it can still be incomplete.
APedido LeerPedidos(bd::Conexion& conexion, const QByteArray& condicion, int idEmpresa, const QString& rutina,
                    const QString& errorSentencia, bool* error) {
  if (error) *error = false;
  APedido pedidos;
  try {
    // The condition is pasted into the statement, so it must be fixed SQL from this code, never
    // text from data. Its values go in as placeholders, for which EnlazarEsperaEnvio is called
    // next; a new condition may use only names bound here.
    bd::Sentencia s = conexion.Preparar("SELECT * FROM IdsPedidos WHERE " + condicion +
                                        " AND IdEmpresa = :PIdEmpresa ORDER BY ID");
    EnlazarEsperaEnvio(s);
    s.Enlazar("PIdEmpresa", idEmpresa);
    // Each row has its own try, so one bad order does not hold back the rest. With three rows and
    // no completion time in the second, the result is the first and third, with error set to true.
    while (s.Siguiente()) {
      try {
        pedidos.append(LeerFilaPedido(s));
      } catch (const std::exception& e) {
        EscribirLogExcepciones(QStringLiteral("Error al obtener la venta :%1 LNPedidos.%2: %3")
                                   .arg(s.Texto("NumeroOrden"), rutina, QString::fromUtf8(e.what())));
        // The sale is skipped, not sent: the run must not end as successful.
        if (error) *error = true;
      }
    }
  } catch (const std::exception& e) {
    // A failure of the query itself discards even the orders already read: the caller gets an
    // empty list, and only error distinguishes it from having nothing to send.
    EscribirLogExcepciones(errorSentencia + QString::fromUtf8(e.what()));
    if (error) *error = true;
    return {};
  }
  return pedidos;
}

}  // namespace

APedido ObtenerPedidosNoSincronizados(bd::Conexion& conexion, int idEmpresa, bool* error) {
  // COALESCE is needed because a NULL Pendiente compared with <> gives NULL, and the row would be
  // in neither list. With it, an order that never had the mark is listed here.
  return LeerPedidos(conexion,
                     QByteArray(kCondicionEsperaEnvio) + " AND COALESCE(Pendiente, '') <> :PEsperaPendiente",
                     idEmpresa, QStringLiteral("ObtenerPedidosNoSincronizados"),
                     QStringLiteral("Error al obtener los pedidos no sincronizados "
                                    "LNPedidos.ObtenerPedidosNoSincronizados: "),
                     error);
}

APedido ObtenerPedidosPendientesDeSincronizar(bd::Conexion& conexion, int idEmpresa, bool* error) {
  // The other half of the same waiting condition: just the rows carrying the pending mark. A NULL
  // never equals it, so no order appears in both lists.
  return LeerPedidos(conexion, QByteArray(kCondicionEsperaEnvio) + " AND Pendiente = :PEsperaPendiente",
                     idEmpresa, QStringLiteral("ObtenerPedidosPendientesDeSincronizar"),
                     QStringLiteral("Error al obtener los pedidos pendientes a enviar "
                                    "LNPedidos.ObtenerPedidosPendientesDeSincronizar: "),
                     error);
}

// Loads one order by its local id, with no filter on company or send state. Both a store error and
// an unreadable completion time throw; a missing order gives a default record.
TPedido LeerPedidoParaEnvio(bd::Conexion& conexion, int idPedido) {
  bd::Sentencia s = conexion.Preparar("SELECT * FROM IdsPedidos WHERE ID = :PID");
  s.Enlazar("PID", idPedido);
  if (!s.Siguiente()) return {};
  return LeerFilaPedido(s);
}

// The same read for callers that cannot handle an exception. A failure gives the default record
// too, so it looks like a missing order except in the log.
TPedido ObtenerPedidoPorIdPedidoLocal(bd::Conexion& conexion, int idPedido) {
  try {
    return LeerPedidoParaEnvio(conexion, idPedido);
  } catch (const std::exception& e) {
    EscribirLogExcepciones(
        QStringLiteral("Error al obtener el pedido LNPedidos.ObtenerPedidoPorIdPedidoLocal: ") +
        QString::fromUtf8(e.what()));
    return {};
  }
}

bool ObtenerVentasEnviadas(bd::Conexion& conexion, int idPedido) {
  try {
    bd::Sentencia s = conexion.Preparar("SELECT IdEstatus FROM IdsPedidos WHERE ID = :PID");
    s.Enlazar("PID", idPedido);
    // True only for an existing order whose status is the fixed cancelled id; whether it was sent
    // is not looked at. A missing order gives false without reading the column.
    return s.Siguiente() && s.Entero("IdEstatus") == kIdEstatusCancelado;
  } catch (const std::exception& e) {
    EscribirLogExcepciones(
        QStringLiteral("Error al validar venta cancelada LNPedidos.ObtenerVentasEnviadas: ") +
        QString::fromUtf8(e.what()));
    return false;
  }
}

}  // namespace zarvo

#include "sync/DescargaVentas.h"

#include <QHash>
#include <algorithm>
#include <optional>
#include <stdexcept>

#include "backoffice/soap/Respuesta.h"
#include "backoffice/wsComercial.h"
#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/formats/Fechas.h"
#include "core/formats/Mascaras.h"
#include "core/records/EPedido.h"
#include "core/store/BaseDatos.h"
#include "payment/EstadoEnvioVenta.h"
#include "payment/LNMovtos.h"
#include "payment/LNPedidos.h"
#include "sync/EscrituraSoap.h"
#include "sync/IdRepetido.h"
#include "sync/RelecturaVenta.h"

namespace zarvo::sync {

using namespace backoffice;

namespace {

// Sent sales already cut: what a purge may take. An uncut one stays, or it
// would be missing from the next cash cut; so does one whose cut has not
// sent its part yet (header, forms, detail), or that cut would wait for good;
// and one whose posting is owed or waits for a manager, who could no longer
// settle it.
constexpr const char* kPurgables =
    "Fecha < :PFecha AND Pendiente = '0' AND Enviado = 1 AND CorteCajaRealizado = 1 AND "
    "COALESCE(EstadoPosteo, 0) = 0 AND NOT EXISTS (SELECT 1 FROM IdsCortePagosCompras c WHERE c.IdPedido = "
    "IdsPedidos.ID AND COALESCE(c.Enviado, 0) = 0)";

struct Periodo {
  QDateTime inicio, fin;
};

// A stored period date, day first; anything else throws.
QDate FechaCorta(const QString& texto) {
  const QDate fecha = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
  if (!fecha.isValid())
    throw ErrorConversion(
        QStringLiteral("'%1' no es una fecha del periodo de sincronización").arg(texto).toStdString());
  return fecha;
}

// Without a stored start, the zero date: nothing is purged.
Periodo LeerPeriodo(ContextoDescarga& c) {
  const QDateTime cero(QDate(1899, 12, 30), QTime(0, 0));
  Periodo p{cero, cero};
  bd::Sentencia s = c.conexion.Preparar(
      "SELECT FechaInicioSinc, FechaFinSinc FROM IdsConfiguracion WHERE Usuario = :PUsuario");
  s.Enlazar("PUsuario", c.UsuarioLocal());
  if (s.Siguiente() && !s.Texto("FechaInicioSinc").isEmpty()) {
    p.inicio = QDateTime(FechaCorta(s.Texto("FechaInicioSinc")), QTime(0, 0));
    p.fin = QDateTime(FechaCorta(s.Texto("FechaFinSinc")), QTime(0, 0));
  }
  return p;
}

// Back-office date-times are stored in local time, as every sale is.
QString Local(const QDateTime& fecha) { return DateTimeToTexto(fecha.toLocalTime()); }
QString LocalAMD(const QDateTime& fecha) { return DateTimeToTextoAMD(fecha.toLocalTime()); }

struct FilaVenta {
  const clPedidoComercial* p;
  int idEmpresa;
};

Mapa<FilaVenta> MapaVentas() {
  using R = FilaVenta;
  const auto decimal = [](soap::Decimal clPedidoComercial::*campo) {
    return [campo](const R& f) { return Numero(f.p->*campo); };
  };
  return {"IdsPedidos",
          {{"Numero", [](const R& f) { return Entero(f.p->IdPedido); }},
           {"Fecha", [](const R& f) { return Texto(LocalAMD(f.p->FechaHora)); }},
           {"IDCliente", [](const R& f) { return Entero(f.p->IdCliente); }},
           {"Enviado", [](const R&) { return Entero(1); }},
           {"IDPedido", [](const R& f) { return Entero(f.p->IdPedido); }},
           {"FechaTermino", [](const R& f) { return Texto(Local(f.p->FechaHora)); }},
           {"ImporteTotal", decimal(&clPedidoComercial::ImporteTotal)},
           {"Saldo", decimal(&clPedidoComercial::Saldo)},
           {"ImportePagado", decimal(&clPedidoComercial::ImportePagado)},
           {"IdEstatus", [](const R& f) { return Entero(f.p->IdEstatusPedido); }},
           {"NumeroOrden", [](const R& f) { return Texto(f.p->Referencia); }},
           {"Serie", [](const R& f) { return Texto(f.p->Serie); }},
           {"FolioVenta", [](const R& f) { return EnteroTexto(f.p->Folio); }},
           {"IdCaja", [](const R& f) { return Entero(f.p->IdCaja); }},
           // A sale added from the back office took no money at this drawer:
           // stored as cut, no cash cut of this terminal counts it.
           {"CorteCajaRealizado", [](const R&) { return Entero(1); }},
           {"ObservacionesPedido", [](const R& f) { return Texto(f.p->observaciones); }},
           {"Pendiente", [](const R&) { return Texto(QStringLiteral("0")); }},
           {"IdAlmacen", [](const R& f) { return Entero(f.p->IdAlmacen); }},
           {"IdEmpresa", [](const R& f) { return Entero(f.idEmpresa); }},
           {"PorcDescuentoGlobal", decimal(&clPedidoComercial::PorcDescuento)},
           {"ClaveMoneda", [](const R& f) { return Texto(f.p->ClaveMoneda); }},
           {"ValorTipoCambio", decimal(&clPedidoComercial::ValorTipoCambio)},
           {"DescuentoTotal", decimal(&clPedidoComercial::ImporteDescuento)}},
          {"IDPedido"}};
}

struct FilaLinea {
  const clDetallePedidoComercial* d;
  qint64 idPedidoLocal;
};

Mapa<FilaLinea> MapaLineas(const QString& mascara) {
  using R = FilaLinea;
  const auto decimal = [](soap::Decimal clDetallePedidoComercial::*campo) {
    return [campo](const R& f) { return Numero(f.d->*campo); };
  };
  const auto redondeado = [mascara](soap::Decimal clDetallePedidoComercial::*campo) {
    return [campo, mascara](const R& f) {
      return Valor(RedondearConMascara((f.d->*campo).ToDouble(), mascara));
    };
  };
  return {"IdsPedidosDetalle",
          {{"IDPEd", [](const R& f) { return Entero(f.idPedidoLocal); }},
           {"IDPRoducto", [](const R& f) { return Entero(f.d->IdProducto); }},
           {"Cantidad", decimal(&clDetallePedidoComercial::Cantidad)},
           {"SubTotal", redondeado(&clDetallePedidoComercial::SubTotal)},
           {"PrecioUnitario", decimal(&clDetallePedidoComercial::PrecioUnitario)},
           {"Total", redondeado(&clDetallePedidoComercial::Importe)},
           {"IDPEdidoDetalle", [](const R& f) { return Entero(f.d->IdDetallePedido); }},
           {"ImporteDescuento", decimal(&clDetallePedidoComercial::Descuento)},
           {"PorcDescuento", decimal(&clDetallePedidoComercial::PorcDescuento)},
           {"ObservacionesDetalle", [](const R& f) { return Texto(f.d->Observaciones); }},
           {"EnviadoWeb", [](const R&) { return Entero(1); }},
           {"IdPaquete", [](const R& f) { return Entero(f.d->IdPaquete); }},
           {"Baja", [](const R&) { return Entero(0); }}},
          {"IDPEdidoDetalle"}};
}

// A local sale as the download reads it.
struct VentaLocal {
  qint64 id = 0;
  QString numeroOrden;
  QString serie, folio;
  int idCaja = 0;
  int numero = 0;  // the number the history shows and a return finds it by
  int corte = 0;
  QString estatus;
  double importeTotal = 0, saldo = 0, importePagado = 0;
  bool cancelada = false;  // cancelled on this terminal
};

// The statements of one run, prepared once.
class Escritor {
 public:
  Escritor(ContextoDescarga& c, const OpcionesDescargaVentas& opciones)
      : c_(c),
        opciones_(opciones),
        porIdWeb_(c.conexion.Preparar(
            QByteArray(
                "SELECT ID, NumeroOrden, Serie, FolioVenta, IdCaja, Numero, CorteCajaRealizado, IdEstatus, "
                "ImporteTotal, Saldo, ImportePagado, ") +
            kCondicionCancelada + " AS Cancelada FROM IdsPedidos WHERE IDPedido = :PIDPedido ORDER BY ID")),
        porSerieFolio_(
            c.conexion.Preparar(QByteArray("SELECT ID, NumeroOrden, FechaTermino, ") + kCondicionCancelada +
                                " AS Cancelada FROM IdsPedidos WHERE Serie = :PSerie AND FolioVenta "
                                "= :PFolio AND IdCaja = :PIdCaja ORDER BY ID LIMIT 1")),
        cancelacion_(
            c.conexion.Preparar("UPDATE IdsPedidos SET FechaHoraCancelacion = :PFecha WHERE ID = :PID")),
        refresco_(c.conexion.Preparar(
            "UPDATE IdsPedidos SET IdEstatus = :PIdEstatus, ImporteTotal = :PImporteTotal, Saldo = :PSaldo, "
            "ImportePagado = :PImportePagado, CorteCajaRealizado = :PCorte, Enviado = 1, Numero = "
            ":PIDPedido, "
            "IdAlmacen = :PAlmacen WHERE ID = :PID AND Pendiente = '0'")),
        // A header whose answer was lost is linked here: its accounting
        // posting is owed as for an accepted one.
        enlace_(c.conexion.Preparar(
            "UPDATE IdsPedidos SET Enviado = 1, IDPedido = :PIDPedido, FechaHoraEnvioWeb = :PFecha, "
            "EstadoPosteo = CASE WHEN COALESCE(IDPedido, 0) <= 0 AND COALESCE(EstadoPosteo, 0) = 0 THEN "
            ":PPorEnviar ELSE EstadoPosteo END WHERE ID = :PID")),
        lineaPorIdWeb_(
            c.conexion.Preparar("SELECT ID FROM IdsPedidosDetalle WHERE IDPEdidoDetalle = :PIdWeb")),
        // One local line not yet linked per line of the back office, so that
        // two equal lines of a sale keep two ids; a line sold without a
        // discount stores none, which the back office writes as zero.
        enlaceLinea_(c.conexion.Preparar(
            "UPDATE IdsPedidosDetalle SET IDPEdidoDetalle = :PIdWeb, FechaHoraEnvioWeb = :PFecha, EnviadoWeb "
            "= 1 "
            "WHERE ID = (SELECT ID FROM IdsPedidosDetalle WHERE IDPEd = :PIDPEd AND IFNULL(IDPEdidoDetalle, "
            "0) = 0 "
            "AND IDPRoducto = :PIdProducto AND Cantidad = :PCantidad AND PrecioUnitario = :PPrecio AND "
            "SubTotal = :PSubTotal AND Total = :PTotal AND IFNULL(ImporteDescuento, 0) = :PDescuento AND "
            "IFNULL(PorcDescuento, 0) = :PPorcentaje AND IFNULL(ObservacionesDetalle, '') = :PObservaciones "
            "AND "
            "IFNULL(IdPaquete, 0) = :PIdPaquete ORDER BY ID LIMIT 1)")),
        ventas_(MapaVentas().Insercion(c.conexion)),
        lineas_(MapaLineas(opciones.formatoNumero).Insercion(c.conexion)) {}

  // The local sales holding the back-office id: one, unless a back office
  // restored from a copy handed it out again.
  QList<VentaLocal> PorIdWeb(int idPedido) {
    porIdWeb_.Reiniciar();
    porIdWeb_.Enlazar("PIDPedido", idPedido);
    EnlazarCancelada(c_.conexion, porIdWeb_);
    QList<VentaLocal> ventas;
    while (porIdWeb_.Siguiente()) {
      VentaLocal v;
      v.id = porIdWeb_.Entero64("ID");
      v.numeroOrden = porIdWeb_.Texto("NumeroOrden");
      v.serie = porIdWeb_.Texto("Serie");
      v.folio = porIdWeb_.Texto("FolioVenta");
      v.idCaja = porIdWeb_.Entero("IdCaja");
      v.numero = porIdWeb_.Entero("Numero");
      v.corte = porIdWeb_.Entero("CorteCajaRealizado");
      v.estatus = porIdWeb_.Texto("IdEstatus");
      v.importeTotal = porIdWeb_.Real("ImporteTotal");
      v.saldo = porIdWeb_.Real("Saldo");
      v.importePagado = porIdWeb_.Real("ImportePagado");
      v.cancelada = porIdWeb_.Entero("Cancelada") != 0;
      ventas.append(v);
    }
    porIdWeb_.Reiniciar();
    return ventas;
  }

  // A record under an id held here only by sales with other marks: another
  // sale's figures, written over none of them.
  void Ajena(const clPedidoComercial& p, const QList<VentaLocal>& locales) {
    QStringList ordenes;
    for (const VentaLocal& v : locales) ordenes << v.numeroOrden;
    EscribirLogExcepciones(
        QStringLiteral("El back office tiene con el id %1 la venta de la serie %2 y el folio %3 (caja %4), "
                       "que no es la venta %5 de esta terminal: no se actualiza")
            .arg(p.IdPedido)
            .arg(p.Serie.trimmed())
            .arg(p.Folio)
            .arg(p.IdCaja)
            .arg(ordenes.join(QStringLiteral(", "))));
  }

  // A sale known by its back-office id: status, amounts, cut flag and the
  // number it is shown and returned by (a sale linked by its upload has none
  // yet). One cancelled here keeps its own status: the back office holding
  // it paid is for a manager to know, never a reason to turn it back.
  void Refrescar(const clPedidoComercial& p, const VentaLocal& local) {
    if (local.cancelada) {
      if (p.IdEstatusPedido != kIdEstatusCancelado) ListarCancelada(local.id, p.IdPedido);
      return;
    }
    const int corte = local.corte == 1 || p.CorteCaja ? 1 : 0;
    if (local.estatus.trimmed() != QString::number(p.IdEstatusPedido) &&
        p.IdEstatusPedido == kIdEstatusCancelado)
      CanceladaEnBackoffice(p, local.id, local.numeroOrden);
    const bool igual = local.estatus.trimmed() == QString::number(p.IdEstatusPedido) &&
                       local.importeTotal == p.ImporteTotal.ToDouble() && local.saldo == p.Saldo.ToDouble() &&
                       local.importePagado == p.ImportePagado.ToDouble() && local.corte == corte &&
                       local.numero == p.IdPedido;
    if (igual) return;
    refresco_.Reiniciar();
    refresco_.Enlazar("PIdEstatus", p.IdEstatusPedido)
        .Enlazar("PImporteTotal", p.ImporteTotal.ToDouble())
        .Enlazar("PSaldo", p.Saldo.ToDouble())
        .Enlazar("PImportePagado", p.ImportePagado.ToDouble())
        .Enlazar("PCorte", corte)
        .Enlazar("PIDPedido", p.IdPedido)
        .Enlazar("PAlmacen", p.IdAlmacen)
        .Enlazar("PID", std::int64_t(local.id));
    refresco_.Ejecutar();
  }

  // A sale new here: linked to the local one of its register with its
  // series and folio when that is this very sale (the moment its header
  // carried, and a header that may have gone), or added. Returns the local
  // sale's id; 0 for one cancelled here, and for a local sale the back
  // office's is another one of (a store restored from a copy reuses its
  // folios): neither linked nor added.
  qint64 Agregar(const clPedidoComercial& p, int idEmpresa) {
    qint64 id = 0;
    bool cancelada = false;
    QString numeroOrden = p.Referencia;
    if (!p.Serie.isEmpty()) {
      porSerieFolio_.Reiniciar();
      porSerieFolio_.Enlazar("PSerie", p.Serie)
          .Enlazar("PFolio", QString::number(p.Folio))
          .Enlazar("PIdCaja", p.IdCaja);
      EnlazarCancelada(c_.conexion, porSerieFolio_);
      SenasVenta local{p.Serie, p.Folio, p.IdCaja, {}};
      if (porSerieFolio_.Siguiente()) {
        id = porSerieFolio_.Entero64("ID");
        numeroOrden = porSerieFolio_.Texto("NumeroOrden");
        cancelada = porSerieFolio_.Entero("Cancelada") != 0;
        local.Termino = Termino(porSerieFolio_.Texto("FechaTermino"));
      }
      porSerieFolio_.Reiniciar();
      // Its own upload tells a manager of the other sale.
      const bool otra = id != 0 && (!EsEstaVenta(p, local) ||
                                    !LeerEstadoEnvio(c_.conexion, int(id)).EncabezadoPudoLlegar());
      if (otra) {
        EscribirLogExcepciones(
            QStringLiteral(
                "El back office tiene otra venta (id %1) con la serie %2 y el folio %3 de la venta "
                "%4: no se enlaza")
                .arg(p.IdPedido)
                .arg(p.Serie)
                .arg(p.Folio)
                .arg(numeroOrden));
        return 0;
      }
    }
    if (cancelada) {
      if (p.IdEstatusPedido != kIdEstatusCancelado) ListarCancelada(id, p.IdPedido);
      return 0;
    }
    const bool enlazada = id != 0;
    if (enlazada) {
      enlace_.Reiniciar();
      enlace_.Enlazar("PIDPedido", p.IdPedido)
          .Enlazar("PFecha", DateTimeToTexto(opciones_.ahora()))
          .Enlazar("PPorEnviar", int(kPosteoPorEnviar))
          .Enlazar("PID", std::int64_t(id));
      enlace_.Ejecutar();
    } else {
      ventas_.Ejecutar(FilaVenta{&p, idEmpresa});
      id = c_.conexion.UltimoIdInsertado();
    }
    if (p.IdEstatusPedido == kIdEstatusCancelado) {
      if (enlazada)
        CanceladaEnBackoffice(p, id, numeroOrden);
      else
        Cancelar(p, id, numeroOrden);
    }
    return id;
  }

  void AgregarLinea(const clDetallePedidoComercial& d, qint64 idPedidoLocal) {
    lineaPorIdWeb_.Reiniciar();
    lineaPorIdWeb_.Enlazar("PIdWeb", d.IdDetallePedido);
    const bool conocida = lineaPorIdWeb_.Siguiente();
    lineaPorIdWeb_.Reiniciar();
    if (conocida) return;
    enlaceLinea_.Reiniciar();
    enlaceLinea_.Enlazar("PIdWeb", d.IdDetallePedido)
        .Enlazar("PFecha", DateTimeToTexto(opciones_.ahora()))
        .Enlazar("PIDPEd", std::int64_t(idPedidoLocal))
        .Enlazar("PIdProducto", d.IdProducto)
        .Enlazar("PCantidad", d.Cantidad.ToDouble())
        .Enlazar("PPrecio", d.PrecioUnitario.ToDouble())
        .Enlazar("PSubTotal", d.SubTotal.ToDouble())
        .Enlazar("PTotal", d.Importe.ToDouble())
        .Enlazar("PDescuento", d.Descuento.ToDouble())
        .Enlazar("PPorcentaje", d.PorcDescuento.ToDouble())
        .Enlazar("PObservaciones", d.Observaciones)
        .Enlazar("PIdPaquete", d.IdPaquete);
    enlaceLinea_.Ejecutar();
    if (c_.conexion.FilasAfectadas() > 0) return;
    lineas_.Ejecutar(FilaLinea{&d, idPedidoLocal});
  }

 private:
  // A local sale's completion moment; none when it cannot be read.
  static QDateTime Termino(const QString& texto) {
    try {
      return StrToDateTimeSqlLite(texto);
    } catch (const std::exception&) {
      return {};
    }
  }

  // A sale cancelled here that the back office holds: listed for a manager
  // with the back office's id, once.
  void ListarCancelada(qint64 id, int idPedidoWeb) { ListarCanceladaAqui(c_.conexion, int(id), idPedidoWeb); }

  // Cancelled by the back office: its status is written whatever its
  // pending flag says, and its upload stops there.
  void CanceladaEnBackoffice(const clPedidoComercial& p, qint64 id, const QString& numeroOrden) {
    const QStringList enviado =
        opciones_.enviadoEnCorrida ? opciones_.enviadoEnCorrida->value(int(id)) : QStringList();
    CancelacionDelBackoffice(c_.conexion, int(id), p.IdPedido, numeroOrden, p.FechaHoraCambio,
                             opciones_.ahora(), enviado);
  }

  // The cancellation's movements need the sale's order number; without one
  // there are no payments to reverse.
  void Cancelar(const clPedidoComercial& p, qint64 id, const QString& numeroOrden) {
    cancelacion_.Reiniciar();
    cancelacion_.Enlazar("PFecha", Local(p.FechaHoraCambio)).Enlazar("PID", std::int64_t(id));
    cancelacion_.Ejecutar();
    if (numeroOrden.isEmpty()) return;
    const TRespuesta r = InsertarMovimientosCancelados(c_.conexion, numeroOrden, opciones_.ahora());
    if (r.IdRespuesta != 0) throw std::runtime_error(r.TextoParaLog().toStdString());
  }

  ContextoDescarga& c_;
  const OpcionesDescargaVentas& opciones_;
  bd::Sentencia porIdWeb_, porSerieFolio_, cancelacion_, refresco_, enlace_, lineaPorIdWeb_, enlaceLinea_;
  Escritura<FilaVenta> ventas_;
  Escritura<FilaLinea> lineas_;
};

// The sales whose lines are needed: unknown by their back-office id once
// the purge has run, and of a register of this terminal.
QList<int> VentasNuevas(bd::Conexion& conexion, std::span<const clPedidoComercial> ventas,
                        const QDate& inicio) {
  bd::Sentencia conocida = conexion.Preparar(
      QByteArray("SELECT 1 FROM IdsPedidos WHERE IDPedido = :PIDPedido AND NOT (") + kPurgables + ")");
  QList<int> nuevas;
  for (const clPedidoComercial& p : ventas) {
    conocida.Reiniciar();
    conocida.Enlazar("PIDPedido", p.IdPedido)
        .Enlazar("PFecha", inicio.toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
    const bool hay = conocida.Siguiente();
    conocida.Reiniciar();
    if (!hay && ObtenerIdEmpresaPorCaja(conexion, p.IdCaja) > 0) nuevas << p.IdPedido;
  }
  return nuevas;
}

}  // namespace

int ObtenerIdEmpresaPorCaja(bd::Conexion& conexion, int idCaja) {
  bd::Sentencia s = conexion.Preparar("SELECT IdEmpresa FROM idsInformacionVendedor WHERE IdCaja = :PIdCaja");
  s.Enlazar("PIdCaja", QString::number(idCaja));
  return s.Siguiente() ? s.Entero("IdEmpresa") : 0;
}

void PurgarVentasEnviadas(bd::Conexion& conexion, const QDate& inicio) {
  const QString fecha = inicio.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
  bd::Sentencia impuestos = conexion.Preparar(
      QByteArray("DELETE FROM idsDetallePedidoImpuesto WHERE IdDetallePedido IN (SELECT ID FROM "
                 "IdsPedidosDetalle WHERE IDPEd IN (SELECT ID FROM IdsPedidos WHERE ") +
      kPurgables + "))");
  impuestos.Enlazar("PFecha", fecha).Ejecutar();
  bd::Sentencia lineas = conexion.Preparar(
      QByteArray("DELETE FROM IdsPedidosDetalle WHERE IDPEd IN (SELECT ID FROM IdsPedidos WHERE ") +
      kPurgables + ")");
  lineas.Enlazar("PFecha", fecha).Ejecutar();
  bd::Sentencia ventas = conexion.Preparar(QByteArray("DELETE FROM IdsPedidos WHERE ") + kPurgables);
  ventas.Enlazar("PFecha", fecha).Ejecutar();
}

bool ObtenerProductosSincronizacion(ContextoDescarga& c, std::atomic<bool>& sincronizacionCorrecta,
                                    const OpcionesDescargaVentas& opciones) {
  EscribirLogOperaciones(QStringLiteral("Se inició la actualización de ventas"));
  try {
    const Periodo periodo = LeerPeriodo(c);
    const wsComercialSoap comercial =
        GetwsComercialSoap(c.parametros.urlServiciosWeb, c.parametros.transporte);
    const QList<clPedidoComercial> ventas = comercial.ObtenerPedidosPorFechas(
        c.parametros.credenciales, periodo.inicio, periodo.fin, c.parametros.idDispositivo);
    if (ventas.isEmpty() || !soap::EstadoDe(ventas.front()).Exito()) {
      // The purge does not depend on the answer.
      bd::Transaccion transaccion(c.conexion);
      PurgarVentasEnviadas(c.conexion, periodo.inicio.date());
      transaccion.Confirmar();
      EscribirLogExcepciones(QStringLiteral("No se recuperaron pedidos de las fechas indicadas"));
      return true;
    }
    const auto filas = soap::FilasTrasEstado(ventas);
    QHash<int, QList<clDetallePedidoComercial>> lineas;
    for (int idPedido : VentasNuevas(c.conexion, filas, periodo.inicio.date()))
      lineas.insert(idPedido, comercial.ObtenerDetallesPedidoPorPedido(c.parametros.credenciales, idPedido,
                                                                       c.parametros.idDispositivo));

    const QString entidad = QStringLiteral("Ventas");
    const int total = int(filas.size());
    c.pantalla.Inicio(QStringLiteral("Sincronizando Ventas"), entidad, total);
    {
      bd::Transaccion transaccion(c.conexion);
      PurgarVentasEnviadas(c.conexion, periodo.inicio.date());
      Escritor escritor(c, opciones);
      for (const clPedidoComercial& p : filas) {
        // Known by its id: refreshed only where the record carries that
        // sale's marks, and never linked or added under an id held here.
        if (const QList<VentaLocal> locales = escritor.PorIdWeb(p.IdPedido); !locales.isEmpty()) {
          const auto suya = std::find_if(locales.cbegin(), locales.cend(), [&p](const VentaLocal& v) {
            return MismasSenas(p, v.serie, v.folio, v.idCaja);
          });
          if (suya != locales.cend())
            escritor.Refrescar(p, *suya);
          else
            escritor.Ajena(p, locales);
          continue;
        }
        const int idEmpresa = ObtenerIdEmpresaPorCaja(c.conexion, p.IdCaja);
        if (idEmpresa <= 0) continue;
        const auto detalles = lineas.constFind(p.IdPedido);
        if (detalles == lineas.constEnd())
          throw std::runtime_error(
              QStringLiteral("la venta %1 cambió durante la descarga").arg(p.IdPedido).toStdString());
        const qint64 id = escritor.Agregar(p, idEmpresa);
        if (id == 0) continue;
        for (const clDetallePedidoComercial& d : soap::FilasTrasEstado(*detalles))
          escritor.AgregarLinea(d, id);
      }
      transaccion.Confirmar();
    }
    c.pantalla.Cuenta(total, entidad, total);
    EscribirLogOperaciones(QStringLiteral("Se terminó la actualización de ventas"));
    return true;
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Ocurrió una excepción en el proceso de obtención de ventas: ") +
                           NombreExcepcion(e) + QStringLiteral(" : ") + QString::fromUtf8(e.what()));
    sincronizacionCorrecta = false;
    return false;
  }
}

}  // namespace zarvo::sync

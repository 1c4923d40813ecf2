#include "sync/ComprobacionIdVenta.h"

#include <stdexcept>

#include "backoffice/soap/ErrorSoap.h"
#include "backoffice/wsComercial.h"
#include "core/Logs.h"
#include "core/records/EPedido.h"
#include "core/store/BaseDatos.h"
#include "payment/EstadoEnvioVenta.h"
#include "payment/LNPedidos.h"
#include "sync/PiezasVenta.h"
#include "sync/RelecturaVenta.h"

namespace zarvo::sync {

namespace {

using backoffice::soap::ErrorSoap;

// The device text of the reprint search, which this read is.
const QString kDispositivoLectura = QStringLiteral("Windows");

QString TextoFallo(const ErrorSoap& e) {
  return QStringLiteral("%1 : %2").arg(QLatin1String(e.NombreClase()), e.Mensaje());
}

// What the back office answered where it keeps the sale and, when the id
// was not there, of the sale's days; `fallo`: why a read could not be made.
struct Lectura {
  Relectura senas;
  std::optional<QList<backoffice::clPedidoComercial>> delPeriodo;
  QString fallo;
};

Lectura Leer(bd::Conexion& conexion, const ParametrosDescarga& parametros, const TPedido& venta, int id) {
  Lectura l;
  Relectura senas;
  senas.Serie = venta.Serie;
  senas.Folio = venta.Folio.trimmed().toInt();
  senas.IdCaja = venta.IdCaja;
  senas.Termino = venta.FechaTermino;
  // Its pieces, none sent from here: a record holding them is judged by them.
  l.senas = ConPiezasNuncaEnviadas(conexion, venta, senas, id);
  const backoffice::wsComercialSoap comercial =
      backoffice::GetwsComercialSoap(parametros.urlServiciosWeb, parametros.transporte);
  try {
    l.senas.Leidas =
        comercial.ObtenerPedidosParaReimpresion(parametros.credenciales, venta.IdVendedor, venta.IdCaja,
                                                venta.Serie, l.senas.Folio, kDispositivoLectura);
  } catch (const ErrorSoap& e) {
    l.fallo = TextoFallo(e);
    return l;
  }
  for (const backoffice::clPedidoReimpresion& r : *l.senas.Leidas)
    if (r.Pedido.IdPedido == id) return l;
  // Not where the back office keeps the sale: its days' sales name it. A
  // record of this sale carries its moment, some hours apart at most.
  const QDate dia =
      (venta.FechaTermino.isValid() ? venta.FechaTermino : QDateTime::currentDateTime()).toLocalTime().date();
  try {
    l.delPeriodo = comercial.ObtenerPedidosPorFechas(
        parametros.credenciales, QDateTime(dia.addDays(-1), QTime(0, 0)),
        QDateTime(dia.addDays(1), QTime(23, 59, 59)), parametros.idDispositivo);
  } catch (const ErrorSoap& e) {
    l.fallo = TextoFallo(e);
  }
  return l;
}

// Written under the manager's word, in one transaction: only while the
// sale is still listed so and no other sale here took the id meanwhile.
RespuestaIdVenta Enlazar(bd::Conexion& conexion, const TPorConfirmar& pieza, int id) {
  bd::Transaccion transaccion(conexion);
  if (const QString ajeno = IdBackofficeAjeno(conexion, pieza, id); !ajeno.isEmpty())
    return {RespuestaIdVenta::Fin::Rechazada, ajeno};
  const bool enlazada = pieza.Tipo == TipoPorConfirmar::EncabezadoVenta
                            ? ResolverEncabezadoEnDuda(conexion, pieza.Id, true, id)
                            : ResolverOtraVenta(conexion, pieza.Id, true, id);
  if (!enlazada)
    return {RespuestaIdVenta::Fin::YaNoEspera, QStringLiteral("Ese pendiente ya no espera confirmación.")};
  transaccion.Confirmar();
  return {RespuestaIdVenta::Fin::Tomada, {}};
}

}  // namespace

RespuestaIdVenta LlegoConIdVenta(bd::Conexion& conexion, const ParametrosDescarga& parametros,
                                 const TPorConfirmar& pieza, int idBackoffice, const QString& gerente) {
  if (!ComprobarIdVenta(pieza.Tipo)) throw std::invalid_argument("ese pendiente no es una venta sin su id");
  if (idBackoffice <= 0) throw std::invalid_argument("falta el id del back office");
  if (const QString ajeno = IdBackofficeAjeno(conexion, pieza, idBackoffice); !ajeno.isEmpty())
    return {RespuestaIdVenta::Fin::Rechazada, ajeno};
  const TPedido venta = LeerPedidoParaEnvio(conexion, pieza.Id);
  const Lectura lectura = Leer(conexion, parametros, venta, idBackoffice);
  const JuicioId juicio = JuzgarIdTecleado(lectura.senas, idBackoffice, lectura.delPeriodo);
  const auto anotar = [&](const QString& como) {
    EscribirLogOperaciones(QStringLiteral("El gerente %1 indicó que llegó al back office: %2, id %3; %4")
                               .arg(gerente, pieza.Descripcion)
                               .arg(idBackoffice)
                               .arg(como));
  };
  switch (juicio.veredicto) {
    case DuenoId::SinLectura: {
      const QString porque = lectura.fallo.isEmpty() ? juicio.Motivo : lectura.fallo;
      EscribirLogExcepciones(
          QStringLiteral("No se pudo leer del back office el id %1 de la venta con Folio = "
                         "\"%2\": %3")
              .arg(idBackoffice)
              .arg(venta.NumeroOrden, porque));
      anotar(QStringLiteral("no se pudo comprobar y queda pendiente como estaba"));
      return {RespuestaIdVenta::Fin::SinComprobar,
              QStringLiteral("No se pudo comprobar el id %1 en el back office (%2): la venta queda pendiente "
                             "como estaba. Responda «Llegó» de nuevo cuando el back office responda, o «No "
                             "llegó».")
                  .arg(idBackoffice)
                  .arg(porque)};
    }
    case DuenoId::OtraVenta:
    case DuenoId::SinVenta:
      anotar(QStringLiteral("no se toma: ") + juicio.Motivo);
      return {RespuestaIdVenta::Fin::Rechazada, juicio.Motivo};
    case DuenoId::EstaVenta:
      break;
  }
  RespuestaIdVenta r = Enlazar(conexion, pieza, idBackoffice);
  if (r.fin == RespuestaIdVenta::Fin::Tomada)
    EscribirLogOperaciones(QStringLiteral("El gerente %1 confirmó que llegó al back office: %2, id %3")
                               .arg(gerente, pieza.Descripcion)
                               .arg(idBackoffice));
  return r;
}

}  // namespace zarvo::sync

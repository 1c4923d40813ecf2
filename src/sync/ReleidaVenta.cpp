#include "sync/ReleidaVenta.h"

#include <stdexcept>

#include "backoffice/soap/ErrorSoap.h"
#include "core/Logs.h"
#include "core/store/BaseDatos.h"
#include "payment/LNPedidos.h"
#include "payment/LNPedidosDetalle.h"
#include "sync/LNPorConfirmar.h"
#include "sync/MarcasVenta.h"
#include "sync/PaseVenta.h"
#include "sync/PiezasVenta.h"
#include "sync/PoliticaEnvioVenta.h"

namespace zarvo::sync {

using backoffice::soap::ErrorSoap;

namespace {

// The device text the back office expects of this read.
const QString kDispositivoLectura = QStringLiteral("Windows");

// No answer came at all: the back office is out of reach.
bool SinRespuesta(const ErrorSoap& e) {
  using backoffice::soap::TipoErrorSoap;
  return e.Tipo() == TipoErrorSoap::Conexion || e.Tipo() == TipoErrorSoap::TiempoAgotado;
}

// What a read-back's verdict tells of the writes it looked for.
Suceso SucesoDeLectura(Veredicto v) {
  switch (v) {
    case Veredicto::Encontrada:
      return Suceso::Mostrada;
    case Veredicto::AusenteCreida:
      return Suceso::AusenteCreida;
    case Veredicto::AusentePronto:
      return Suceso::AusentePronto;
    case Veredicto::SinLectura:
      return Suceso::SinLectura;
    case Veredicto::SinLecturaRepetida:
      return Suceso::SinLecturaRepetida;
    case Veredicto::Indistinguible:
    case Veredicto::NoEsEstaVenta:
      return Suceso::Indeterminada;
    case Veredicto::Cancelada:
      return Suceso::CanceladaEnBackoffice;
  }
  return Suceso::SinLectura;
}

}  // namespace

ReleidaVenta::ReleidaVenta(ContextoEnvio& c, const Politica& politica, const TPedido& venta,
                           ResultadoEnvio& r, MarcasVenta& marcas,
                           const std::optional<EstadoEnvioVenta>& reenvio, PaseLectura& pase)
    : c_(c),
      p_(politica),
      v_(venta),
      r_(r),
      marcas_(marcas),
      estado_(marcas.Estado()),
      reenvio_(reenvio),
      pase_(pase) {}

const backoffice::soap::Credenciales& ReleidaVenta::Credenciales() const {
  return c_.solicitud.parametros.credenciales;
}

backoffice::wsComercialSoap ReleidaVenta::Comercial() const {
  return backoffice::GetwsComercialSoap(c_.solicitud.parametros.urlServiciosWeb,
                                        c_.solicitud.parametros.transporte);
}

// What only this sale carries, for a read of it to be judged by.
Relectura ReleidaVenta::Senas() const {
  Relectura r;
  r.Serie = v_.Serie;
  r.Folio = v_.Folio.trimmed().toInt();
  r.IdCaja = v_.IdCaja;
  r.Termino = v_.FechaTermino;
  return r;
}

// Read back once: held, a manager is told; absent, nothing waits for it.
// Its doubt, if any, was an older version's and is long past.
void ReleidaVenta::ReleerCancelada() {
  Relectura r = Senas();
  r.EsperaPasada = true;
  r.LecturasFallidas = estado_.LecturasFallidas;
  r.Leidas = LeerDelBackoffice(r.Folio, false);
  const Juicio j = Juzgar(r);
  const Suceso suceso = SucesoDeLectura(j.veredicto);
  const Transicion& t = Siguiente(true, suceso);
  if (t.marca == Marca::Libre)
    return j.veredicto == Veredicto::Encontrada ? pase_.ListarCancelada(j.IdPedidoWeb)
                                                : pase_.CanceladaSinEnviar();
  marcas_.Cambiar([suceso](const EstadoEnvioVenta& e) { return TrasReleerCancelada(e, suceso); });
  if (t.listar) return pase_.ListarCancelada(0);
  pase_.Pendiente();
}

// A header answered as a duplicate of `id`: the sale is read back by its
// series and folio before anything more goes. This very sale (its
// register and the moment its header carried, or a moment written back
// so that it cannot tell, with its payments and lines there one to one)
// is linked and what the record shows is settled; another sale's gets
// nothing, and a manager is told; one nothing tells apart goes to a
// manager too; a read that cannot be made, or holds no record of that id,
// leaves the header in doubt, counted.
Escrito ReleidaVenta::Duplicada(int id, double importe, bool& conciliar) {
  try {
    marcas_.Confirmar();
    Relectura r = Senas();
    r.Importe = importe;
    r.LecturasFallidas = reenvio_ ? reenvio_->LecturasFallidas : 0;
    r.NuncaEnviada = !(reenvio_ && reenvio_->EncabezadoPudoLlegar());
    r.Leidas = LeerDelBackoffice(r.Folio, false);
    const Relectura completa = ConPiezas(r, id);
    return SegunDuplicado(JuzgarDuplicado(completa), completa, conciliar);
  } catch (const std::exception& e) {
    return Hecho(Resultado::Almacen, QString::fromUtf8(e.what()));
  }
}

Escrito ReleidaVenta::SegunDuplicado(const JuicioDuplicado& j, const Relectura& r, bool& conciliar) {
  switch (j.veredicto) {
    case Duplicado::SinLectura:
      return LecturaEncabezadoFallida(Suceso::SinLectura, {});
    case Duplicado::SinLecturaRepetida:
      return LecturaEncabezadoFallida(Suceso::SinLecturaRepetida, j.Motivo);
    case Duplicado::OtraVenta:
      ListarOtraVenta(kOtraVentaDistinta, j.Motivo);
      return Hecho(Resultado::Rechazada, j.Motivo);
    case Duplicado::Indistinta:
      ListarOtraVenta(kOtraVentaIndistinta, j.Motivo);
      return Hecho(Resultado::Rechazada, j.Motivo);
    case Duplicado::EstaVentaCancelada:
      if (!pase_.Enlazar(r.IdPedidoWeb)) break;
      CanceladaPorBackoffice();
      return Hecho(Resultado::Cancelada);
    case Duplicado::EstaVenta:
      if (!pase_.Enlazar(r.IdPedidoWeb)) break;
      try {
        estadoConocido_ = true;
        assert(!estado_.EncabezadoEnDuda());
        conciliar = false;
        NombrarDiferencia(j.Diferencia);
        // Listed or cancelled there: its pending mark is as the read left it.
        if (!PiezasDelRegistro(j.Piezas, r)) return Hecho(Resultado::Cancelada);
      } catch (const std::exception&) {
        // The link stands only with what the read found there: a store
        // failure before those marks drops it too, and the header is read
        // back again, rather than the pieces found there sent again.
        marcas_.Descartar();
        marcas_.Olvidar();
        estadoConocido_ = false;
        throw;
      }
      return Hecho(Resultado::Aplicada, {}, r.IdPedidoWeb, true);
  }
  return Hecho(Resultado::Almacen, QStringLiteral("no se pudo marcar la venta como enviada"));
}

// Payments or lines the record held already were sent by another copy
// of this store, which may have posted the sale too; a posting has no
// read, and this store's own mark only says it never sent one. It goes to
// a manager as a posting in doubt does: "no llegó" sends it once. A record
// holding the header alone gets its pieces and posting from here.
void ReleidaVenta::PosteoDeOtraCopia(const Juicio& piezas, int idPedidoWeb) {
  if (piezas.LineasHalladas.isEmpty() && piezas.PagosHallados.isEmpty()) return;
  if (estado_.Posteo != kPosteoPorEnviar || !PosteoActivo(c_.conexion, v_.IdEmpresa)) return;
  pase_.CambiarPosteo(kPosteoEnCurso);
  EscribirLogExcepciones(
      QStringLiteral("El back office ya tenía pagos o líneas de la venta con Folio = \"%1\" (id %2) que "
                     "esta terminal no le envió: no se sabe si recibió su posteo contable; no se envía y "
                     "queda para el gerente")
          .arg(v_.NumeroOrden)
          .arg(idPedidoWeb));
  const QString nombre = NombrePosteo(v_.NumeroOrden);
  if (!r_.PorConfirmar.contains(nombre)) r_.PorConfirmar.append(nombre);
  r_.Correcto = false;
}

// The duplicate's read with the sale's payments and lines, none of them
// marked sent here (a store restored from a copy, say): what the record
// shows of them is settled, the rest goes.
Relectura ReleidaVenta::ConPiezas(const Relectura& leida, int id) {
  Relectura r = ConPiezasNuncaEnviadas(c_.conexion, v_, leida, id);
  r.Ahora = c_.ahora();
  return r;
}

// A read of the header in doubt that could not be made: the doubt stands
// from its loss before this resend, counted, and after a few runs a
// manager is told the back office does not answer it.
Escrito ReleidaVenta::LecturaEncabezadoFallida(Suceso suceso, const QString& motivo) {
  const QDateTime perdida = reenvio_ ? reenvio_->Perdida : QDateTime();
  const int fallidas = reenvio_ ? reenvio_->LecturasFallidas : 0;
  const QDateTime ahora = c_.ahora();
  marcas_.Cambiar([&](const EstadoEnvioVenta& e) {
    EstadoEnvioVenta antes = e;
    antes.Perdida = perdida;
    antes.LecturasFallidas = fallidas;
    return TrasLecturaEncabezado(antes, suceso, ahora, motivo);
  });
  if (estado_.Perdida != perdida)
    RelojEspera::DelProceso().Anotar(c_.conexion.Ruta(), v_.IdPedido, estado_.Perdida);
  if (estado_.Etapa == kVentaPorConfirmar)
    pase_.Listar(estado_.Motivo);
  else
    pase_.DejarEnDuda();
  return Hecho(Resultado::Rechazada, QStringLiteral("encabezado sin lectura"));
}

// This sale's record at the back office carries another total: the sale
// goes on as the back office's, and a manager is told of the difference.
void ReleidaVenta::NombrarDiferencia(const QString& diferencia) {
  if (diferencia.isEmpty()) return;
  const QString nombre = QStringLiteral("venta %1 (%2)").arg(v_.NumeroOrden, diferencia);
  EscribirLogExcepciones(QStringLiteral("La venta con Folio = \"%1\" está en el back office con otro total: "
                                        "%2; revísela con el gerente")
                             .arg(v_.NumeroOrden, diferencia));
  if (!r_.OtroTotal.contains(nombre)) r_.OtroTotal.append(nombre);
}

// The back office cancelled the sale: written as its download writes it,
// nothing more goes, and what it was owed or sent in this run is listed.
void ReleidaVenta::CanceladaPorBackoffice() {
  EscribirCancelacionDelBackoffice(marcas_.Escribir(), v_.IdPedido, v_.NumeroOrden, {},
                                   QDateTime::currentDateTime());
  AnotarCanceladaEnBackoffice(c_.enviadoEnCorrida.value(v_.IdPedido));
  NombrarCanceladaEnBackoffice();
}

// Nothing more of it goes; what it was owed, or sent in this run
// (`enviado`), is listed in words that name the back office.
void ReleidaVenta::AnotarCanceladaEnBackoffice(const QStringList& enviado) {
  const EstadoEnvioVenta antes = estado_;
  const QStringList debe = LoDebido(marcas_.Escribir(), estado_);
  marcas_.Cambiar([&](const EstadoEnvioVenta& e) {
    return TrasCancelacionEnBackoffice(e, e.IdPedidoWeb, debe, enviado);
  });
  AvisarCanceladaEnBackoffice(antes, estado_, estado_.IdPedidoWeb);
}

// A sale the back office cancelled that waits for a manager is named in
// the run's end, in the words of its listing: nothing of it is unknown.
void ReleidaVenta::NombrarCanceladaEnBackoffice() {
  if (estado_.Etapa != kVentaPorConfirmar) return;
  const QString nombre = NombreVentaEnCurso(c_.conexion, v_.IdPedido);
  if (!r_.PorConfirmar.contains(nombre)) r_.PorConfirmar.append(nombre);
  r_.Correcto = false;
}

// A sale the back office has held since an earlier run may have been
// cancelled there since: it is read once before anything more of it
// goes, and a record saying so stops it. A read that cannot be made tells
// nothing either way: the sale goes on as it would without it (a back
// office without the read must not hold every such sale for good). False
// when nothing more goes.
//
// One linked by a road that did not fill its record from here (a
// duplicate's or a refused resend's read, the sales download by its
// marks, a manager's checked id) has sent none of its pieces from here:
// another copy of this store may have. Its read is judged by the pieces
// (PiezasDelRegistro), and without a read nothing more of it goes.
bool ReleidaVenta::EstadoLeido() {
  if (estadoConocido_) return true;
  marcas_.Confirmar();
  const bool ajeno = NadaEnviadoDeAqui(c_.conexion, estado_);
  Relectura r = Senas();
  r.IdPedidoWeb = estado_.IdPedidoWeb;
  if (!ajeno) {
    r.Lineas = LeerDetallesPedido(c_.conexion, v_.IdPedido);
    for (const PagoVenta& p : LeerPagos(c_.conexion, v_))
      r.Pagos.append({p.IdMovtoVenta, p.Neto(), p.Enviado, false});
  }
  r.Leidas = LeerDelBackoffice(r.Folio, false);
  r.Ahora = c_.ahora();
  if (lecturaPerdida_) return false;  // the back office is out of reach: the run stops
  if (ajeno) {
    r.Importe = Cargo(c_.conexion, v_, p_.cargoPorOrden).first;
    const Relectura completa = ConPiezas(r, estado_.IdPedidoWeb);
    const Juicio j = JuzgarPiezasDelRegistro(completa);
    if (j.veredicto == Veredicto::SinLectura || j.veredicto == Veredicto::SinLecturaRepetida)
      return PiezasSinLectura(j.Motivo);
    estadoConocido_ = true;
    NombrarDiferencia(j.Diferencia);
    return PiezasDelRegistro(j, completa);
  }
  estadoConocido_ = true;
  if (Juzgar(r).veredicto != Veredicto::Cancelada) return true;
  CanceladaPorBackoffice();
  return false;
}

// What a linked record holds of the pieces never sent from here is marked
// gone, not sent again, and a posting that record may hold already goes
// to a manager. False when nothing more of the sale goes.
bool ReleidaVenta::PiezasDelRegistro(const Juicio& j, const Relectura& r) {
  if (j.veredicto != Veredicto::NoEsEstaVenta && j.veredicto != Veredicto::Cancelada)
    PosteoDeOtraCopia(j, r.IdPedidoWeb);
  return Aplicar(j, r);
}

// The read of a linked record's pieces could not be made: nothing more of
// the sale goes, and it waits as it was for the next run's read.
bool ReleidaVenta::PiezasSinLectura(const QString& motivo) {
  EscribirLogExcepciones(
      QStringLiteral("No se pudo leer del back office lo que ya tiene la venta con Folio = \"%1\" (id %2): "
                     "%3; no se envía nada más de ella hasta leerlo")
          .arg(v_.NumeroOrden)
          .arg(estado_.IdPedidoWeb)
          .arg(motivo.isEmpty() ? QStringLiteral("el back office no responde la consulta") : motivo));
  SinEnviar(r_, QStringLiteral("venta %1").arg(v_.NumeroOrden));
  pase_.Pendiente();
  return false;
}

// The back office holds another sale under this one's series and folio,
// or one nothing tells from it: nothing goes to it, and a manager is told
// why.
void ReleidaVenta::ListarOtraVenta(int otra, const QString& motivo) {
  marcas_.Cambiar([&](const EstadoEnvioVenta& e) { return TrasOtraVenta(e, otra, motivo); });
  pase_.Listar(motivo);
}

// The header sent again after its wait was refused: the first one may
// still be there, so the sale is read back by its series and folio. Found,
// it is linked and goes on; absent (the read comes after the wait), the
// refusal is a plain one; otherwise the doubt stands as it was.
Escrito ReleidaVenta::ReleerEncabezado(const QString& rechazo, bool& conciliar) {
  pase_.RestaurarDuda();
  marcas_.Confirmar();
  Relectura r = Senas();
  r.Importe = Cargo(c_.conexion, v_, p_.cargoPorOrden).first;
  r.Perdida = reenvio_->Perdida;
  r.LecturasFallidas = reenvio_->LecturasFallidas;
  r.PlazoLlamadasMs = c_.plazoLlamadasMs;
  r.TranscurridoMs = RelojEspera::DelProceso().Transcurrido(c_.conexion.Ruta(), v_.IdPedido, r.Perdida);
  r.Leidas = LeerDelBackoffice(r.Folio, false);
  r.Ahora = c_.ahora();
  // A record where the back office keeps it whose moment cannot tell is
  // judged as a duplicate's, by the pieces.
  if (const std::optional<int> incierto = RegistroIncierto(r)) {
    const Relectura completa = ConPiezas(r, *incierto);
    return SegunDuplicado(JuzgarDuplicado(completa), completa, conciliar);
  }
  const Juicio j = Juzgar(r);
  const Suceso suceso = SucesoDeLectura(j.veredicto);
  const Transicion& t = Siguiente(true, suceso);
  switch (j.veredicto) {
    case Veredicto::NoEsEstaVenta:
      ListarOtraVenta(kOtraVentaDistinta, j.Motivo);
      return Hecho(Resultado::Rechazada, rechazo);
    case Veredicto::SinLectura:
    case Veredicto::SinLecturaRepetida:
      return LecturaEncabezadoFallida(suceso, j.Motivo);
    case Veredicto::Cancelada:
      if (!pase_.Enlazar(j.IdPedidoWeb))
        return Hecho(Resultado::Almacen, QStringLiteral("no se pudo marcar la venta como enviada"));
      CanceladaPorBackoffice();
      return Hecho(Resultado::Cancelada);
    case Veredicto::AusenteCreida:
      marcas_.Cambiar(TrasSinDuda);
      pase_.Rechazada(rechazo);
      return Hecho(Resultado::Rechazada, rechazo);
    case Veredicto::Encontrada:
      if (!pase_.Enlazar(j.IdPedidoWeb))
        return Hecho(Resultado::Almacen, QStringLiteral("no se pudo marcar la venta como enviada"));
      // Read by its pieces before anything more goes (EstadoLeido).
      conciliar = true;
      return Hecho(Resultado::Aplicada, {}, j.IdPedidoWeb, t.siguienteVa);
    default:
      pase_.DejarEnDuda();
      return Hecho(Resultado::Rechazada, rechazo);
  }
}

// The sale as the back office holds it; none when the read could not be
// made. Only no answer at all stops the run, and not for a sale listed for
// a manager: an error page or a fault comes from a back office in reach.
std::optional<QList<backoffice::clPedidoReimpresion>> ReleidaVenta::LeerDelBackoffice(int folio,
                                                                                      bool listada) {
  try {
    auto leidas = Comercial().ObtenerPedidosParaReimpresion(Credenciales(), v_.IdVendedor, v_.IdCaja,
                                                            v_.Serie, folio, kDispositivoLectura);
    respondio_ = true;
    return leidas;
  } catch (const ErrorSoap& e) {
    EscribirLogExcepciones(
        QStringLiteral("No se pudo leer del back office la venta con Folio = \"%1\": %2 : %3")
            .arg(v_.NumeroOrden, QLatin1String(e.NombreClase()), e.Mensaje()));
    if (SinRespuesta(e) && !listada)
      lecturaPerdida_ = true;
    else if (!SinRespuesta(e))
      respondio_ = true;
    return std::nullopt;
  }
}

// Payments and lines whose answer is unknown.
bool ReleidaVenta::HayEnVuelo(const Relectura& r) {
  if (!r.LineasEnCurso.isEmpty()) return true;
  for (const PagoRelectura& p : r.Pagos)
    if (p.EnCurso && !p.Enviado) return true;
  return false;
}

// Reads the sale back and acts on what the read proves. False when the
// sale can go no further in this run.
bool ReleidaVenta::Conciliar() {
  marcas_.Confirmar();
  Relectura r = Senas();
  r.IdPedidoWeb = estado_.IdPedidoWeb;
  r.Lineas = LeerDetallesPedido(c_.conexion, v_.IdPedido);
  for (const int id : estado_.LineasEnDuda) r.LineasEnCurso.insert(id);
  for (const PagoVenta& p : LeerPagos(c_.conexion, v_))
    r.Pagos.append({p.IdMovtoVenta, p.Neto(), p.Enviado, estado_.PagosEnDuda.contains(p.IdMovtoVenta)});
  // Nothing whose answer is unknown (a call that never left, a lost
  // discount): there is nothing to read.
  if (!HayEnVuelo(r)) {
    marcas_.Cambiar(TrasDudaAsentada);
    return EstadoLeido();
  }
  r.Perdida = estado_.Perdida;
  r.LecturasFallidas = estado_.LecturasFallidas;
  r.PlazoLlamadasMs = c_.plazoLlamadasMs;
  r.TranscurridoMs = RelojEspera::DelProceso().Transcurrido(c_.conexion.Ruta(), v_.IdPedido, estado_.Perdida);
  r.Leidas = LeerDelBackoffice(r.Folio, estado_.Etapa == kVentaPorConfirmar);
  r.Ahora = c_.ahora();
  return Aplicar(Juzgar(r), r);
}

bool ReleidaVenta::Aplicar(const Juicio& j, const Relectura& r) {
  // What was found is settled whatever else the read says, and so is a
  // line removed or sent since its mark.
  try {
    marcas_.Cambiar([&](EstadoEnvioVenta e) {
      for (const auto& [local, web] : j.LineasHalladas) e = TrasLineaTomada(e, local, web);
      for (const int id : j.PagosHallados) e = TrasPagoTomado(e, id, 0);
      for (const TPedidoDetalle& l : r.Lineas)
        if (r.LineasEnCurso.contains(l.IdDetalleLocal) && (l.Baja || l.EnviadoWeb || l.IdDetallePedido > 0))
          e = TrasLineaLibre(e, l.IdDetalleLocal);
      return e;
    });
  } catch (const std::exception& e) {
    QStringList ids;
    for (const auto& [local, web] : j.LineasHalladas) ids << QString::number(local);
    EscribirLogExcepciones(
        QStringLiteral("Error al marcar el Detalle como enviado: Venta: %1 IdDetalle: %2. "
                       "LNPedidosDetalle.MarcarDetalleComoEnviado, %3%4")
            .arg(v_.NumeroOrden, ids.join(QStringLiteral(", ")), p_.rutina, QString::fromUtf8(e.what())));
    throw std::runtime_error("no se pudo marcar el detalle como enviado");
  }
  const Suceso suceso = SucesoDeLectura(j.veredicto);
  if (suceso == Suceso::CanceladaEnBackoffice) {
    CanceladaPorBackoffice();
    return false;
  }
  const Transicion& t = Siguiente(true, suceso);
  marcas_.Cambiar([&](const EstadoEnvioVenta& e) {
    // The read's own count and loss: a duplicate's read starts from the
    // header's, not from what its resend left stored.
    EstadoEnvioVenta leido = e;
    leido.Perdida = r.Perdida;
    leido.LecturasFallidas = r.LecturasFallidas;
    EstadoEnvioVenta d = TrasLectura(leido, suceso, r.Ahora, j.Motivo);
    // What is absent goes again; when only the payments cannot be told, a
    // line the read settled is not put to the manager.
    if (t.marca == Marca::Libre || j.veredicto == Veredicto::Indistinguible)
      for (const int id : j.LineasAusentes) d = TrasLineaLibre(d, id);
    if (t.marca == Marca::Libre)
      for (const int id : j.PagosAusentes) d = TrasPagoLibre(d, id);
    return d;
  });
  if (t.marca == Marca::Libre) {
    estadoConocido_ = true;
    return t.siguienteVa;
  }
  if (estado_.Perdida.isValid() && estado_.Perdida != r.Perdida)
    RelojEspera::DelProceso().Anotar(c_.conexion.Ruta(), v_.IdPedido, estado_.Perdida);
  if (estado_.Etapa == kVentaPorConfirmar) return pase_.Listar(estado_.Motivo);
  pase_.DejarEnDuda();
  return false;
}

}  // namespace zarvo::sync

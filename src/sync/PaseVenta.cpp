#include "sync/PaseVenta.h"

#include <QSet>
#include <cassert>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "backoffice/soap/ErrorSoap.h"
#include "backoffice/wsComercial.h"
#include "backoffice/wsPedidos.h"
#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/formats/Fechas.h"
#include "core/modules/LNControl.h"
#include "core/store/BaseDatos.h"
#include "payment/EstadoEnvioVenta.h"
#include "payment/LNPedidos.h"
#include "payment/LNPedidosDetalle.h"
#include "sync/EnvioComun.h"
#include "sync/IdRepetido.h"
#include "sync/LNPorConfirmar.h"
#include "sync/LlamadasVenta.h"
#include "sync/MarcasVenta.h"
#include "sync/PantallaSincronizacion.h"
#include "sync/PiezasVenta.h"
#include "sync/PoliticaEnvioVenta.h"
#include "sync/RelecturaVenta.h"
#include "sync/ReleidaVenta.h"

namespace zarvo::sync {

using backoffice::respuesta;
using backoffice::soap::Decimal;
using backoffice::soap::ErrorSoap;

namespace {

const QString kVentaDuplicada = QStringLiteral("(Venta Duplicada)");

// The form of payment's id by its name over all registers; 0 when none.
int IdFormaPago(bd::Conexion& conexion, const QString& tipoPago) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT IdFormaPago FROM IdsFormasPagoPorCaja WHERE FormaPago = :PTipo COLLATE NOCASE ORDER BY rowid");
  s.Enlazar("PTipo", tipoPago);
  return s.Siguiente() ? s.Entero("IdFormaPago") : 0;
}

// One sale through the protocol.
class EnvioVenta : PaseLectura {
 public:
  EnvioVenta(ContextoEnvio& c, const Politica& politica, TPedido venta, ResultadoEnvio& r)
      : c_(c), p_(politica), v_(std::move(venta)), r_(r) {}

  // False when the run's sending must stop (the back office is out of reach).
  bool Enviar() {
    bool perdido = false;
    try {
      Ejecutar();
    } catch (const CambioAjeno&) {
      // Told below, once the pass is over.
    } catch (const ErrorSoap& e) {
      perdido = Fallo(e);
    } catch (const std::exception& e) {
      Excepcion(e);
    }
    if (corte_) perdido = Fallo(*corte_);
    Releer();
    // Its pending mark goes with the sale's last commit, once more if the
    // store failed it while the pass went on.
    if (perdida_ && estado_.IdPedidoWeb <= 0) DejarEnDuda();
    if (pendienteFallido_) Pendiente();
    try {
      marcas_.Confirmar();
    } catch (const std::exception& e) {
      // Rolled back: the pending flag, at least, goes in a commit of its own.
      Excepcion(e);
      try {
        marcas_.Confirmar();
      } catch (const std::exception& otra) {
        EscribirLogExcepciones(QStringLiteral("No se pudo marcar como pendiente la venta %1: %2")
                                   .arg(v_.NumeroOrden, QString::fromUtf8(otra.what())));
      }
    }
    // A read of the sale that got its answer after the loss shows the back
    // office in reach: the run goes on, and names what the sale left unsent.
    if (perdido && lectura_.Respondio() && !lectura_.LecturaPerdida()) perdido = false;
    if (perdida_ && !perdido && !lectura_.LecturaPerdida() && QuedaPorEnviar())
      SinEnviar(r_, QStringLiteral("venta %1").arg(v_.NumeroOrden));
    if (marcas_.Ajena()) CambiadaFuera();
    if (perdido || lectura_.LecturaPerdida() || backofficePerdido_) {
      r_.TransporteFallido = true;
      return false;
    }
    return true;
  }

 private:
  const backoffice::soap::Credenciales& Credenciales() const { return c_.solicitud.parametros.credenciales; }
  backoffice::wsComercialSoap Comercial() const {
    return backoffice::GetwsComercialSoap(c_.solicitud.parametros.urlServiciosWeb,
                                          c_.solicitud.parametros.transporte);
  }

  void Excepcion(const std::exception& e) {
    if (!std::exchange(registrada_, false))
      EscribirLogExcepciones(
          QStringLiteral("Ocurrió una excepción en el proceso de envio de ventas: Exception : %1 (%2)")
              .arg(QString::fromUtf8(e.what()), v_.NumeroOrden));
    Pendiente();
  }

  void Ejecutar() {
    // The pass's one read of the sale's state (the download may have linked
    // it since the run read its list); from here the pass keeps it.
    marcas_.Leer();
    bool conciliar = false;
    switch (QueSigue(estado_, Cumplida(estado_.Perdida))) {
      case SiguientePaso::Anotada:
        return;
      case SiguientePaso::Nada:
        return CanceladaSinEnviar();
      case SiguientePaso::ReleerCancelada:
        return lectura_.ReleerCancelada();
      case SiguientePaso::ListarCancelada:
        return ListarCancelada();
      case SiguientePaso::OtraVentaListada:
        return NombrarOtraVenta();
      case SiguientePaso::CanceladaEnBackoffice:
        // Listed already: its reason stands, and it is only named again.
        if (estado_.Etapa != kVentaPorConfirmar) lectura_.AnotarCanceladaEnBackoffice({});
        return lectura_.NombrarCanceladaEnBackoffice();
      case SiguientePaso::Esperar:
        return EsperarEncabezado();
      case SiguientePaso::Releer:
        conciliar = true;
        break;
      case SiguientePaso::ReenviarEncabezado:
        // That loss is over: a write lost from here on waits from its own.
        // Kept, should the header sent again never leave.
        reenvio_ = estado_;
        marcas_.Cambiar(TrasDudaAsentada);
        [[fallthrough]];
      case SiguientePaso::Escribir:
        if (estado_.IdPedidoWeb <= 0) {
          const Escrito e = Encabezado(conciliar);
          if (!e.siguienteVa) return Detener(e);
        } else if (!lectura_.EstadoLeido()) {
          return;
        } else if (estado_.Posteo != kPosteoNinguno && Entera()) {
          return Posteo();  // only its posting is left
        }
        break;
    }
    if (conciliar && !lectura_.Conciliar()) return;
    if (const auto alto = Pagos()) return Detener(*alto);
    const APedidoDetalle lineas = LineasPorEnviar();
    // The first line goes in flight in the commit before the discount: one
    // commit fewer per sale, and a line marked but never sent is found
    // absent by the read-back.
    if (!lineas.isEmpty()) LineaEnCurso(lineas.first().IdDetalleLocal);
    // Sent on every pass while the sale is unfinished: it sets a
    // percentage, so a repeat is harmless and a lost one is made good.
    Descuento();
    if (const auto alto = Lineas(lineas)) return Detener(*alto);
    // The sale stops waiting in the commit of its last marks.
    marcas_.Cambiar(TrasSinDuda);
    if (!correcta_) return Pendiente();
    marcas_.Cambiar([](const EstadoEnvioVenta& e) { return TrasPendiente(e, false); });
    Posteo();
  }

  // Nothing of the sale itself is left to send or to settle.
  bool Entera() {
    if (estado_.Etapa != kVentaSinDuda || estado_.Pendiente || !LineasPorEnviar().isEmpty()) return false;
    for (const PagoVenta& p : LeerPagos(c_.conexion, v_))
      if (!p.Enviado) return false;
    return true;
  }

  // True once a read now can be believed about an answer lost at `perdida`.
  bool Cumplida(const QDateTime& perdida) const {
    return EsperaCumplida(perdida, c_.ahora(),
                          RelojEspera::DelProceso().Transcurrido(c_.conexion.Ruta(), v_.IdPedido, perdida),
                          c_.plazoLlamadasMs);
  }

  // Cancelled here before the back office could hold it: nothing of it
  // goes, and nothing waits for it.
  void CanceladaSinEnviar() override {
    EscribirLogOperaciones(
        QStringLiteral("La venta con Folio = \"%1\" se canceló antes de enviarse: no se envía")
            .arg(v_.NumeroOrden));
    marcas_.Cambiar(TrasCanceladaSinEnviar);
  }

  // Cancelled here while the back office holds it, or may: sending the
  // rest would leave it holding money the shop gave back, so nothing goes
  // and a manager is told.
  void ListarCancelada(int idPedidoWeb = 0) override {
    const EstadoEnvioVenta antes = estado_;
    marcas_.Cambiar(
        [idPedidoWeb](const EstadoEnvioVenta& e) { return TrasListarCanceladaAqui(e, idPedidoWeb); });
    const QString motivo = AvisarCanceladaAqui(antes, estado_);
    if (!motivo.isEmpty()) Listar(motivo);
  }

  // The sale is whole at the back office; its accounting posting, owed since
  // its header went up, goes last and once. The sale's last marks are kept
  // before the posting's in-flight mark, and that one before the call: a
  // stop before the call leaves it owed, one after it leaves it in flight,
  // never sent again (the back office has no read of it). One in flight
  // since an earlier run was named then and waits for a person; the sale
  // itself does not wait for it.
  void Posteo() {
    if (estado_.Posteo == kPosteoPorEnviar && !PosteoActivo(c_.conexion, v_.IdEmpresa))
      CambiarPosteo(kPosteoNinguno);  // the company does not post its sales
    marcas_.Confirmar();
    const QString nombre = NombrePosteo(v_.NumeroOrden);
    if (estado_.Posteo == kPosteoPorEnviar) {
      CambiarPosteo(kPosteoEnCurso);
      marcas_.Confirmar();
      try {
        EnviarPedidoComercial(c_, estado_.IdPedidoWeb);
      } catch (const ErrorSoap& e) {
        // A fault or an error page may follow an applied posting.
        if (e.SinEnviar()) {
          CambiarPosteo(kPosteoPorEnviar);
          SinEnviar(r_, nombre);
        } else {
          ListarPorConfirmar(r_, nombre);
        }
        if (EsDeTransporte(e)) r_.TransporteFallido = backofficePerdido_ = true;
        return;
      }
      CambiarPosteo(kPosteoNinguno);
      Recibio(QStringLiteral("posteo contable"));
    }
    ++r_.Completas;
  }

  // What the back office took from this run: named should its download
  // find the sale cancelled.
  void Recibio(const QString& pieza) { c_.enviadoEnCorrida[v_.IdPedido] << pieza; }

  void CambiarPosteo(EstadoPosteo posteo) override {
    marcas_.Cambiar([posteo](const EstadoEnvioVenta& e) { return TrasPosteo(e, posteo); });
  }

  // The header's call, by the header's rows of the transitions; it logs
  // its own lines; thrown are only a store failure reading the charge, before
  // any mark, and another hand's change of the sale (CambioAjeno). A duplicate naming the id
  // is linked and read back before anything more goes.
  Escrito Encabezado(bool& conciliar) {
    const auto [importe, modalidad] = Cargo(c_.conexion, v_, p_.cargoPorOrden);
    bool folioEntero = false;
    const backoffice::DatosAgregarPedidoIntegrado2 d = DatosEncabezado(
        v_, importe, modalidad, p_.tipoCambioPantalla ? c_.solicitud.TipoCambioVenta : v_.ValorTipoCambio,
        folioEntero);
    if (!folioEntero) return Hecho(Resultado::Invalida, QStringLiteral("el folio no es un número entero"));
    const bool enDudaAntes = reenvio_.has_value();
    std::optional<ErrorSoap> error;
    const auto fin = [&](Suceso suceso, Resultado resultado, const QString& texto, int id = 0) -> Escrito {
      const Transicion& t = Siguiente(enDudaAntes, suceso, Pieza::Encabezado);
      try {
        if (t.perdidaNueva) Perdida();
        // Refused or never left: the header is not there.
        if (t.marca == Marca::Libre && id <= 0) marcas_.Cambiar(TrasSinDuda);
        if (t.marca == Marca::Igual && enDudaAntes && suceso != Suceso::FalloAlmacen) RestaurarDuda();
        // Sent and in flight in one commit: from here until its last mark
        // the sale waits to be sent, whatever stops the run. Its posting is
        // owed from here, and only once: whether it goes is decided when the
        // sale is whole.
        if (id > 0 && !Enlazar(id))
          return Hecho(Resultado::Almacen, QStringLiteral("no se pudo marcar la venta como enviada"));
        if (id > 0) Recibio(QStringLiteral("encabezado"));
        assert(t.marca == Marca::Igual || marcas_.Ajena() ||
               estado_.EncabezadoEnDuda() == (t.marca == Marca::EnDuda));
        // A refusal tells nothing of the first header: only a read of it does.
        if (t.releer && id <= 0) return lectura_.ReleerEncabezado(texto, conciliar);
        if (t.releer) conciliar = true;
      } catch (const std::exception& e) {
        return Hecho(Resultado::Almacen, QString::fromUtf8(e.what()));
      }
      if (suceso == Suceso::Rechazada && t.marca == Marca::Libre) Rechazada(texto);
      return {resultado, texto, id, t.siguienteVa, error};
    };
    // In flight before the call, so that a header the back office applies
    // late is not sent again before it could have been. The mark and the
    // history's cancel exclude each other: a sale cancelled meanwhile is
    // not sent, and one whose header is out cannot be cancelled.
    try {
      if (estado_.Etapa == kVentaSinDuda && !marcas_.Intentar(TrasEncabezadoEnVuelo)) {
        if (!estado_.Cancelada) throw marcas_.Fuera();
        CanceladaSinEnviar();
        return Hecho(Resultado::Cancelada);
      }
      marcas_.Confirmar();
    } catch (const std::exception& e) {
      return fin(Suceso::FalloAlmacen, Resultado::Almacen, QString::fromUtf8(e.what()));
    }
    std::optional<respuesta> r;
    try {
      r = Comercial().AgregarPedidoIntegrado2(Credenciales(), p_.dispositivoEncabezado, d);
      if (!r) throw ErrorSoap(backoffice::soap::TipoErrorSoap::Malformada, QStringLiteral("Respuesta vacía"));
    } catch (const ErrorSoap& e) {
      EscribirLogExcepciones(p_.logExcepcionEncabezado(v_, QLatin1String(e.NombreClase()), e.Mensaje()));
      error = e;
      if (e.SinEnviar()) {
        registrada_ = true;  // the run's stop logs nothing more
        return fin(Suceso::SinSalir, Resultado::SinSalir, e.Mensaje());
      }
      if (!EsDeTransporte(e)) return fin(Suceso::Perdida, Resultado::Fallo, e.Mensaje());
      registrada_ = true;
      return fin(Suceso::Perdida, Resultado::SinRespuesta, e.Mensaje());
    }
    if (r->idRespuesta != 0) {
      EscribirLogExcepciones(p_.logEncabezado(v_, r->mensajeRespuesta));
      return fin(Suceso::Rechazada, Resultado::Rechazada, r->mensajeRespuesta);
    }
    bool entero = false;
    const int id = r->valorRespuesta.trimmed().toInt(&entero);
    if (!entero || id <= 0) {
      // Applied, but under an id that cannot be used.
      const std::runtime_error e(QStringLiteral("el back office respondió un id no válido \"%1\"")
                                     .arg(r->valorRespuesta)
                                     .toStdString());
      EscribirLogExcepciones(p_.logExcepcionEncabezado(v_, NombreExcepcion(e), QString::fromUtf8(e.what())));
      return fin(Suceso::Perdida, Resultado::Fallo, QString::fromUtf8(e.what()));
    }
    // The back office holds a sale under this series and folio: only a
    // read showing this very sale links it.
    if (r->mensajeRespuesta.contains(kVentaDuplicada)) return lectura_.Duplicada(id, importe, conciliar);
    return fin(Suceso::Aceptada, Resultado::Aplicada, {}, id);
  }

  // Links the sale to the back office's id and owes its posting from here.
  // False, as for a store failure, when the id is another sale's here.
  bool Enlazar(int id) override {
    try {
      if (IdDeOtraVenta(id)) return false;
      marcas_.Cambiar([id](const EstadoEnvioVenta& e) { return TrasEnlazada(e, id); });
      return true;
    } catch (const std::exception& e) {
      EscribirLogExcepciones(QStringLiteral("Ocurrió un error al actualizar el IdWeb: %1 de la venta: %2. "
                                            "LNPedidos.MarcarPedidoComoEnviado, %3%4")
                                 .arg(id)
                                 .arg(v_.NumeroOrden, p_.rutina, QString::fromUtf8(e.what())));
      return false;
    }
  }

  // An id another sale here holds (a back office restored from a copy hands
  // ids out again) is not taken: the header stays in doubt from its first
  // loss and a manager is asked, told why. True when it was another's.
  bool IdDeOtraVenta(int id) {
    const QString otra = VentaConIdWeb(c_.conexion, id, v_.IdPedido);
    if (otra.isEmpty()) return false;
    const QString motivo = MotivoIdRepetido(id, otra);
    const QDateTime perdida = reenvio_ ? reenvio_->Perdida : estado_.Perdida;
    const QDateTime ahora = c_.ahora();
    marcas_.Cambiar([&](const EstadoEnvioVenta& e) { return TrasIdRepetido(e, perdida, ahora, motivo); });
    if (estado_.Perdida != perdida)
      RelojEspera::DelProceso().Anotar(c_.conexion.Ruta(), v_.IdPedido, estado_.Perdida);
    Listar(motivo);
    registrada_ = true;  // listed and logged: the pass's stop adds nothing
    return true;
  }

  // Listed already: its header is not sent again, and it is only named.
  void NombrarOtraVenta() {
    const QString nombre = NombreVentaEnCurso(c_.conexion, v_.IdPedido);
    if (!r_.PorConfirmar.contains(nombre)) r_.PorConfirmar.append(nombre);
    r_.Correcto = false;
  }

  // The sale goes in doubt again exactly as it was before its header went
  // again: the wait still counts from the first loss.
  void RestaurarDuda() override {
    marcas_.Cambiar([this](const EstadoEnvioVenta& e) { return TrasReenvioSinNoticia(e, *reenvio_); });
  }

  // The sale is left as another hand left it, for the next run to go on from.
  void CambiadaFuera() {
    r_.Correcto = false;
    EscribirLogOperaciones(
        QStringLiteral(
            "La venta con Folio = \"%1\" cambió fuera del envío (un gerente o una cancelación): no "
            "se envía nada más de ella en esta sincronización; la siguiente sigue desde ahí")
            .arg(v_.NumeroOrden));
  }

  // A clear refusal: the run's end names the sale and why.
  void Rechazada(const QString& mensaje) override {
    SinEnviar(r_, QStringLiteral("venta %1 (%2)").arg(v_.NumeroOrden, mensaje.trimmed()));
    Pendiente();
  }

  // It sets a percentage and is sent again on every pass while the sale is
  // unfinished, so no read-back waits on it: a refusal or a fault leaves the
  // sale unfinished and its lines still go.
  void Descuento() {
    const auto fallo = [this](const QString& mensaje) {
      EscribirLogExcepciones(
          QStringLiteral("Ocurrió un error al enviar el descuento global de la venta: %1: %2")
              .arg(v_.NumeroOrden, mensaje));
      correcta_ = false;
    };
    std::optional<respuesta> r;
    marcas_.Confirmar();
    try {
      r = backoffice::GetwsPedidosSoap(c_.solicitud.parametros.urlServiciosWeb,
                                       c_.solicitud.parametros.transporte)
              .ActualizarPorcDescuento(Credenciales(), kPosDesconectado, estado_.IdPedidoWeb,
                                       Decimal::DesdeDouble(v_.PorcDescuentoGlobal));
    } catch (const ErrorSoap& e) {
      if (EsDeTransporte(e)) {
        // The line marked with it never went.
        if (lineaEnCurso_ > 0 && !lineaEnDudaAntes_)
          marcas_.Cambiar([id = lineaEnCurso_](const EstadoEnvioVenta& e) { return TrasLineaLibre(e, id); });
        lineaEnCurso_ = 0;
        throw;
      }
      return fallo(e.Mensaje());
    }
    if (!r) return fallo(QStringLiteral("Respuesta vacía"));
    if (r->idRespuesta != 0) return fallo(r->mensajeRespuesta);
    Recibio(QStringLiteral("descuento"));
  }

  // Its header's answer was lost and a late apply could still come: nothing
  // of the sale goes (the back office answers a held one as a duplicate
  // once the wait is over). A loss whose moment is not known waits from now.
  void EsperarEncabezado() {
    const QDateTime antes = estado_.Perdida;
    const QDateTime ahora = c_.ahora();
    marcas_.Cambiar([&](const EstadoEnvioVenta& e) { return TrasEsperaEncabezado(e, ahora); });
    if (estado_.Perdida != antes)
      RelojEspera::DelProceso().Anotar(c_.conexion.Ruta(), v_.IdPedido, estado_.Perdida);
    // One a manager was asked about (its answer's id held here) is named so.
    if (estado_.Etapa == kVentaPorConfirmar) {
      Listar(estado_.Motivo);
      return;
    }
    DejarEnDuda();
  }

  // A write whose answer this pass lost is read back before the run ends:
  // only what the back office already shows settles now; the rest waits
  // in doubt for a later read, and no one is asked yet.
  void Releer() {
    if (!perdida_ || estado_.IdPedidoWeb <= 0 || marcas_.Ajena()) return;
    try {
      marcas_.Confirmar();
      if (estado_.Etapa != kVentaEnDuda) return;
      if (lectura_.Conciliar()) marcas_.Cambiar(TrasSinDuda);
    } catch (const CambioAjeno&) {
      // Told at the pass's end.
    } catch (const std::exception& e) {
      Excepcion(e);
    }
  }

  // The run's end message names it under the next run's read.
  void DejarEnDuda() override {
    const QString nombre = NombreVentaEnCurso(c_.conexion, v_.IdPedido);
    EscribirLogExcepciones(
        estado_.IdPedidoWeb > 0
            ? QStringLiteral(
                  "%1: la siguiente sincronización la leerá del back office antes de enviar nada más")
                  .arg(nombre)
            : QStringLiteral(
                  "%1: una sincronización posterior, pasada la espera, enviará de nuevo su encabezado; "
                  "si el back office ya lo tiene, lo responde como duplicado y no se repite")
                  .arg(nombre));
    if (!r_.EnDuda.contains(nombre)) r_.EnDuda.append(nombre);
    Pendiente();
  }

  bool Listar(const QString& motivo) override {
    EscribirLogExcepciones(QStringLiteral("No se pudo saber qué tiene el back office de la venta con Folio = "
                                          "\"%1\": %2; queda pendiente sin enviar nada más")
                               .arg(v_.NumeroOrden, motivo));
    // Named as the pending list names it; it waits there for a manager
    // while each run reads it back again.
    const QString nombre = NombreVentaEnCurso(c_.conexion, v_.IdPedido);
    if (!r_.PorConfirmar.contains(nombre)) r_.PorConfirmar.append(nombre);
    Pendiente();
    return false;
  }

  // A loss this pass settled leaves the sale for the next run (the pass
  // sends nothing after a doubt), unless the end message names it already.
  bool QuedaPorEnviar() {
    if (estado_.IdPedidoWeb <= 0) return false;
    try {
      const QString nombre = NombreVentaEnCurso(c_.conexion, v_.IdPedido);
      return !r_.EnDuda.contains(nombre) && !r_.PorConfirmar.contains(nombre);
    } catch (const std::exception& e) {
      EscribirLogExcepciones(QStringLiteral("No se pudo leer lo que queda por enviar de la venta %1: %2")
                                 .arg(v_.NumeroOrden, QString::fromUtf8(e.what())));
      return true;
    }
  }

  // A call's answer was lost: it may still be applied, so it waits from
  // now before a read's word that it is absent is believed.
  void Perdida() {
    perdida_ = true;
    const QDateTime ahora = c_.ahora();
    marcas_.Cambiar([&](const EstadoEnvioVenta& e) { return TrasPerdida(e, ahora); });
    RelojEspera::DelProceso().Anotar(c_.conexion.Ruta(), v_.IdPedido, ahora);
  }

  // The call that stopped the pass, if one did.
  std::optional<Escrito> Pagos() {
    for (const PagoVenta& p : LeerPagos(c_.conexion, v_)) {
      if (p.Enviado) continue;
      const int idForma = IdFormaPago(c_.conexion, p.TipoPago);
      if (idForma <= 0) {
        FormaPagoFaltante(p.TipoPago);
        correcta_ = false;
        continue;
      }
      const backoffice::DatosAgregarPagoPorPedidoRetId d = DatosPago(v_, p, estado_.IdPedidoWeb, idForma);
      // In doubt (and the sale with it) until its answer comes, so that a
      // lost answer is noticed by the next run.
      const int idMovto = p.IdMovtoVenta;
      const bool enDudaAntes = estado_.PagosEnDuda.contains(idMovto);
      marcas_.Cambiar([idMovto](const EstadoEnvioVenta& e) { return TrasPagoEnVuelo(e, idMovto); });
      Escrito r = Llamada(
          enDudaAntes,
          [&] { return Comercial().AgregarPagoPorPedidoRetId(Credenciales(), p_.dispositivoPago, d); },
          [&](const QString& m) { return p_.logPago(v_, estado_.IdPedidoWeb, m); },
          [&](const QString& clase, const QString& m) {
            return p_.logExcepcionPago(v_, estado_.IdPedidoWeb, clase, m);
          },
          [&] {
            marcas_.Cambiar([idMovto](const EstadoEnvioVenta& e) { return TrasPagoLibre(e, idMovto); });
          });
      if (r.resultado == Resultado::Aplicada) {
        const int idWeb = r.id;
        marcas_.Cambiar(
            [idMovto, idWeb](const EstadoEnvioVenta& e) { return TrasPagoTomado(e, idMovto, idWeb); });
        Recibio(QStringLiteral("pago ") + p.TipoPago);
      }
      if (!r.siguienteVa) return r;
    }
    return std::nullopt;
  }

  APedidoDetalle LineasPorEnviar() {
    APedidoDetalle lineas;
    for (const TPedidoDetalle& l : LeerDetallesPedido(c_.conexion, v_.IdPedido))
      if (!l.Baja && !l.EnviadoWeb && l.IdDetallePedido <= 0) lineas.append(l);
    return lineas;
  }

  // In doubt (and the sale with it) until its answer comes.
  void LineaEnCurso(int idDetalleLocal) {
    if (idDetalleLocal == lineaEnCurso_) return;
    lineaEnDudaAntes_ = estado_.LineasEnDuda.contains(idDetalleLocal);
    marcas_.Cambiar(
        [idDetalleLocal](const EstadoEnvioVenta& e) { return TrasLineaEnVuelo(e, idDetalleLocal); });
    lineaEnCurso_ = idDetalleLocal;
  }

  std::optional<Escrito> Lineas(const APedidoDetalle& lineas) {
    for (const TPedidoDetalle& l : lineas) {
      const backoffice::DatosAgregarDetallePedidoConDescuento d =
          DatosLinea(v_, l, estado_.IdPedidoWeb, p_.precioOriginal);
      LineaEnCurso(l.IdDetalleLocal);
      Escrito r = Llamada(
          lineaEnDudaAntes_,
          [&] {
            return Comercial().AgregarDetallePedidoConDescuento(Credenciales(), p_.dispositivoLinea, d);
          },
          [&](const QString& m) { return p_.logLinea(v_, l, m); },
          [&](const QString& clase, const QString& m) { return p_.logExcepcionLinea(v_, l, clase, m); },
          [&] {
            marcas_.Cambiar(
                [id = l.IdDetalleLocal](const EstadoEnvioVenta& e) { return TrasLineaLibre(e, id); });
          });
      if (!r.siguienteVa) return r;
      if (r.resultado != Resultado::Aplicada) continue;
      // Its sent mark clears its in-flight one in the same statement.
      try {
        marcas_.Cambiar([id = l.IdDetalleLocal, web = r.id](const EstadoEnvioVenta& e) {
          return TrasLineaTomada(e, id, web);
        });
      } catch (const std::exception& e) {
        EscribirLogExcepciones(
            QStringLiteral("Error al marcar el Detalle como enviado: Venta: %1 IdDetalle: %2. "
                           "LNPedidosDetalle.MarcarDetalleComoEnviado, %3%4")
                .arg(v_.NumeroOrden)
                .arg(l.IdDetalleLocal)
                .arg(p_.rutina, QString::fromUtf8(e.what())));
        throw std::runtime_error("no se pudo marcar el detalle como enviado");
      }
      Recibio(QStringLiteral("línea del producto %1").arg(l.IdProducto));
    }
    return std::nullopt;
  }

  // One line or payment call, by the transitions of its write: a clear
  // refusal of a write not in doubt clears its mark and the next write
  // goes; any answer that may follow an applied write leaves it in doubt and
  // nothing more of the sale goes in this pass, so its read-back always
  // knows which write it looks for. A refusal of a write already in doubt
  // tells nothing of the earlier attempt. A call that never left, or no
  // answer at all, stops the run.
  template <class Llamar, class Log, class LogExcepcion, class SinAplicar>
  Escrito Llamada(bool enDudaAntes, Llamar llamar, Log log, LogExcepcion logExcepcion,
                  SinAplicar sinAplicar) {
    const auto fin = [&](Suceso suceso, Resultado resultado, const QString& texto, int id = 0,
                         std::optional<ErrorSoap> error = std::nullopt) -> Escrito {
      const Transicion& t = Siguiente(enDudaAntes, suceso);
      try {
        if (t.perdidaNueva) Perdida();
        if (t.marca == Marca::Libre && suceso != Suceso::Aceptada) sinAplicar();
      } catch (const std::exception& e) {
        return {Resultado::Almacen, QString::fromUtf8(e.what()), 0,
                Siguiente(enDudaAntes, Suceso::FalloAlmacen).siguienteVa, std::nullopt};
      }
      if (!t.siguienteVa) correcta_ = false;
      return {resultado, texto, id, t.siguienteVa, std::move(error)};
    };
    try {
      marcas_.Confirmar();
    } catch (const std::exception& e) {
      return {Resultado::Almacen, QString::fromUtf8(e.what()), 0,
              Siguiente(enDudaAntes, Suceso::FalloAlmacen).siguienteVa, std::nullopt};
    }
    std::optional<respuesta> r;
    try {
      r = llamar();
    } catch (const ErrorSoap& e) {
      if (e.SinEnviar()) return fin(Suceso::SinSalir, Resultado::SinSalir, e.Mensaje(), 0, e);
      if (EsDeTransporte(e)) return fin(Suceso::Perdida, Resultado::SinRespuesta, e.Mensaje(), 0, e);
      EscribirLogExcepciones(logExcepcion(QLatin1String(e.NombreClase()), e.Mensaje()));
      return fin(Suceso::Perdida, Resultado::Fallo, e.Mensaje());
    }
    if (r && r->idRespuesta != 0) {
      EscribirLogExcepciones(log(r->mensajeRespuesta));
      correcta_ = false;
      if (!enDudaAntes) Rechazada(r->mensajeRespuesta);
      return fin(Suceso::Rechazada, Resultado::Rechazada, r->mensajeRespuesta);
    }
    bool entero = false;
    const int id = r ? r->valorRespuesta.trimmed().toInt(&entero) : 0;
    if (!entero || id <= 0) {
      const QString texto = QStringLiteral("el back office respondió un id no válido \"%1\"")
                                .arg(r ? r->valorRespuesta : QString());
      EscribirLogExcepciones(log(texto));
      return fin(Suceso::Perdida, Resultado::Fallo, texto);
    }
    return fin(Suceso::Aceptada, Resultado::Aplicada, {}, id);
  }

  // A pass stopped by a call: one that never left or got no answer stops
  // the run; a store failure is logged; the sale waits in any case.
  void Detener(const Escrito& e) {
    switch (e.resultado) {
      case Resultado::SinSalir:
      case Resultado::SinRespuesta:
        corte_ = e.error;
        return;
      case Resultado::Almacen:
      case Resultado::Invalida:
        return Excepcion(std::runtime_error(e.texto.toStdString()));
      case Resultado::Cancelada:
        return;
      default:
        return Pendiente();
    }
  }

  // True when the back office was lost: only a read of the sale answered
  // after this tells it is in reach.
  bool Fallo(const ErrorSoap& e) {
    if (!std::exchange(registrada_, false))
      EscribirLogExcepciones(
          QStringLiteral("Ocurrió una excepción en el proceso de envio de ventas: %1 : %2 (%3)")
              .arg(QLatin1String(e.NombreClase()), e.Mensaje(), v_.NumeroOrden));
    Pendiente();
    lectura_.OlvidarRespuesta();
    return EsDeTransporte(e);
  }

  // Named once per run, in the log and the run's end message: every sale
  // paid with that form waits until the catalogue has it.
  void FormaPagoFaltante(const QString& forma) {
    if (c_.formasPagoFaltantes.contains(forma)) return;
    c_.formasPagoFaltantes << forma;
    EscribirLogExcepciones(MensajeFormaPagoFaltante(forma));
  }

  void Pendiente() override {
    r_.Correcto = false;
    // Another hand's state stands as it left it; once refused, the next
    // change of the pass ends it.
    if (marcas_.Ajena()) return;
    try {
      if (!marcas_.Intentar([](const EstadoEnvioVenta& e) { return TrasPendiente(e, true); }))
        marcas_.MarcarAjena();
      pendienteFallido_ = false;
    } catch (const std::exception& e) {
      pendienteFallido_ = true;
      EscribirLogExcepciones(QStringLiteral("No se pudo marcar como pendiente la venta %1: %2")
                                 .arg(v_.NumeroOrden, QString::fromUtf8(e.what())));
    }
  }

  ContextoEnvio& c_;
  const Politica& p_;
  TPedido v_;
  ResultadoEnvio& r_;
  // The one holder and writer of the sale's upload state.
  MarcasVenta marcas_{c_.conexion, v_.IdPedido};
  const EstadoEnvioVenta& estado_ = marcas_.Estado();
  bool correcta_ = true;
  bool pendienteFallido_ = false;  // the store failed the pending flag's write
  bool registrada_ = false;        // the failure was logged in the call's own words
  // The call that never left or got no answer: the run stops after the sale.
  std::optional<ErrorSoap> corte_;
  // The state of a header sent again after its wait, as it was before.
  std::optional<EstadoEnvioVenta> reenvio_;
  int lineaEnCurso_ = 0;            // the line whose in-flight mark is written
  bool lineaEnDudaAntes_ = false;   // and its mark was set before this pass
  bool perdida_ = false;            // a write's answer was lost in this pass
  bool backofficePerdido_ = false;  // the back office was lost on the posting
  // The sale read back from the back office.
  ReleidaVenta lectura_{c_, p_, v_, r_, marcas_, reenvio_, *this};
};

}  // namespace

bool EnviarUnaVenta(ContextoEnvio& c, const Politica& politica, TPedido venta, ResultadoEnvio& r) {
  return EnvioVenta(c, politica, std::move(venta), r).Enviar();
}

QString NombrePosteo(const QString& numeroOrden) {
  return QStringLiteral("posteo contable de la venta %1").arg(numeroOrden);
}

QString MensajeFormaPagoFaltante(const QString& forma) {
  return QStringLiteral(
             "No existe la forma de pago \"%1\" en el catálogo de formas de pago: las ventas cobradas con "
             "ella quedan pendientes de enviar.")
      .arg(forma);
}

}  // namespace zarvo::sync

#include "sync/EnvioCortes.h"

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

#include "backoffice/soap/ErrorSoap.h"
#include "backoffice/soap/ValoresSoap.h"
#include "backoffice/wsComercial.h"
#include "core/Logs.h"
#include "core/formats/Fechas.h"
#include "core/modules/LNControl.h"
#include "core/modules/LNUtilerias.h"
#include "core/store/BaseDatos.h"
#include "payment/LNMovtos.h"
#include "payment/LNPedidos.h"
#include "register/LNSkims.h"
#include "register/LNTurnos.h"
#include "register/corte/LecturasCorte.h"
#include "sync/CifrasEnviadasCorte.h"
#include "sync/EnvioComun.h"
#include "sync/IdTecleado.h"
#include "sync/LNPorConfirmar.h"
#include "sync/PantallaSincronizacion.h"

namespace zarvo::sync {

using backoffice::soap::Decimal;
using backoffice::soap::ErrorSoap;

namespace {

// The signed-in user's sales register: the last row of its name.
struct CajaUsuario {
  int IdUsuarioVendedor = 0;
  int IdAlmacen = 0;
  int IdCaja = 0;
};

CajaUsuario LeerCajaUsuario(bd::Conexion& conexion, const QString& usuario) {
  bd::Sentencia n = conexion.Preparar("SELECT NumeroCaja FROM IdsConfiguracion WHERE Usuario = :PUsuario");
  n.Enlazar("PUsuario", usuario);
  const QString numeroCaja = n.Siguiente() ? n.Texto("NumeroCaja") : QString();
  bd::Sentencia s = conexion.Preparar(
      "SELECT IdUsuarioVendedor, IdAlmacen, IdCaja FROM idsInformacionVendedor WHERE TipoCaja = :PTipo AND "
      "Caja = :PCaja ORDER BY rowid");
  s.Enlazar("PTipo", 1).Enlazar("PCaja", numeroCaja);
  CajaUsuario caja;
  while (s.Siguiente()) {
    caja.IdUsuarioVendedor = s.Entero("IdUsuarioVendedor");
    caja.IdAlmacen = s.Entero("IdAlmacen");
    caja.IdCaja = s.Entero("IdCaja");
  }
  return caja;
}

// The register a cut was taken on and the user who took it (its sales
// register row of that user, else the register's last row).
CajaUsuario LeerCajaCorte(bd::Conexion& conexion, int idCaja, const QString& usuario,
                          const CajaUsuario& sinFila) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT IdUsuarioVendedor, IdAlmacen, Usuario FROM idsInformacionVendedor WHERE TipoCaja = :PTipo AND "
      "IdCaja = :PIdCaja ORDER BY rowid");
  s.Enlazar("PTipo", 1).Enlazar("PIdCaja", idCaja);
  CajaUsuario caja = sinFila;
  bool delUsuario = false, hallada = false;
  while (s.Siguiente()) {
    const bool esSuya = s.Texto("Usuario").trimmed().compare(usuario.trimmed(), Qt::CaseInsensitive) == 0;
    if (delUsuario && !esSuya) continue;
    hallada = true;
    delUsuario = esSuya;
    caja.IdUsuarioVendedor = s.Entero("IdUsuarioVendedor");
    caja.IdAlmacen = s.Entero("IdAlmacen");
  }
  if (hallada) caja.IdCaja = idCaja;
  return caja;
}

struct Corte {
  int Id = 0;
  int IdCorteServidor = 0;
  bool EnCurso = false;  // its header was sent and no answer came
  int IdCaja = 0;
  QString RealizaCorte;  // the user who took it
  QDateTime FechaCorte, FechaHoraAlta;
  double PagoPendienteCredito = 0, EfectivoEntregado = 0, EfectivoFinal = 0;
  // The figures its ticket printed; a header stored without them sends the
  // figures of its payment copies.
  std::optional<CifrasCorte> Impresas;
};

// A sale of the cut with unsent payment rows.
struct VentaCorte {
  int IdCorte = 0;  // the local cut
  int IdPedido = 0;
  QString NumeroOrden;
  double Pagos = 0;  // the unsent rows' TotalPago
  bool Encontrada = false;
  bool Confirmada = false;  // gone from the store, counted as sent by a manager
  int IdPedidoWeb = 0;
  int IdEstatus = 0;
  // Its status as the cut counted it: what its header, forms and detail
  // carry, whatever became of the sale since.
  int EstatusCorte = 0;
  // Paid when the cut was taken, cancelled since (by the back office or
  // here): it goes as the cut counted it, and a manager is told.
  bool CanceladaTrasCorte = false;
  // Still owing when the cut was taken (the cut copies it without listing
  // it): the cut carries the payments it counted, by form, and nothing
  // else of the sale, which goes with the cut that finds it paid or
  // cancelled. Its forms name no sale, so they wait for nothing of it.
  bool Arrastre() const { return EstatusCorte == kIdEstatusAbierto; }
  // A manager noted that the back office holds another sale under its
  // series and folio: it stays here, never sent.
  bool QuedaAqui = false;
  bool Cortada = false;
  // What the back office accepted in earlier runs: form keys (FormaClave)
  // and the cut detail; and what was sent without an answer.
  QStringList FormasEnviadas, FormasEnCurso;
  bool DetalleEnviado = false, DetalleEnCurso = false;
  // What went on the wire for each form in flight, by key.
  CifrasFormas EnviadasEnCurso;

  // Cancelled here after the cut, before it ever went, or left here by a
  // manager: the back office never holds it, so the cut does not wait for
  // it and its detail, which needs the sale's back-office id, cannot go.
  bool SinBackoffice() const { return (CanceladaTrasCorte || QuedaAqui) && IdPedidoWeb <= 0; }
};

// How one form or detail call ended.
enum class Envio { Aceptado, Rechazado, PorConfirmar };

// A form of payment of a sale in a cut: local currency by form, foreign cash
// by currency.
QString FormaClave(int idForma, bool extranjera) {
  return (extranjera ? QStringLiteral("E") : QString()) + QString::number(idForma);
}

// What a cut sends of a sale under one form: the payments it counted
// there, a cancel's hand-back negative; foreign cash in its currency at its
// rate, or in pesos under the cash form.
struct FormaEnvio {
  QString Clave;
  int IdForma = 0;
  QString Forma;
  bool Extranjera = false;
  double Importe = 0, Cambio = 0, Tasa = 1;
  double Factor = 1;     // foreign cash sent in pesos goes at its rate
  bool ConTasa = false;  // the first rate read is sent
};

// The register's forms of payment, and the currencies they can be told by.
class FormasCaja {
 public:
  FormasCaja(bd::Conexion& conexion, int idCaja) : conexion_(conexion) {
    bd::Sentencia s = conexion.Preparar(
        "SELECT IdFormaPago, FormaPago, ClaveSAT FROM idsFormasPagoPorCaja WHERE IdCaja = :PIdCaja ORDER BY "
        "rowid");
    s.Enlazar("PIdCaja", idCaja);
    while (s.Siguiente())
      formas_.append({s.Entero("IdFormaPago"), s.Texto("FormaPago"), s.Texto("ClaveSAT").trimmed()});
  }

  // Where a counted payment goes, empty when the register names no form for it.
  std::optional<FormaEnvio> Ubicar(const MovimientoCorte& m, const QString& claveBase) {
    if (m.TipoPago != kTipoPagoEfectivo) return Local(m.TipoPago, m.Tipo);
    // A regular sale's foreign cash names the register's form it came in by.
    if (!m.MonedaExtranjera.trimmed().isEmpty())
      if (const int i = Nombrada(m.MonedaExtranjera); i >= 0) return Forma(i, true, m.Tipo);
    const QString clave = m.ClaveMoneda.trimmed();
    if (clave.isEmpty() || clave == claveBase || (claveBase.isEmpty() && m.Tipo == 1))
      return Local(kTipoPagoEfectivo, m.Tipo);
    // A quick sale's names its currency: the register's form of that
    // currency takes it, else the cash form in pesos.
    if (const int i = DeMoneda(clave); i >= 0) return Forma(i, true, m.Tipo);
    std::optional<FormaEnvio> efectivo = Local(kTipoPagoEfectivo, 1);
    if (efectivo) efectivo->Factor = m.Tipo;
    return efectivo;
  }

  // The position of a form among the register's: the sale's forms go in
  // this order, local ones first, then foreign cash.
  int Posicion(const FormaEnvio& f) const {
    for (int i = 0; i < formas_.size(); ++i)
      if (formas_[i].Id == f.IdForma) return i + (f.Extranjera ? int(formas_.size()) : 0);
    return 0;
  }

 private:
  struct Fila {
    int Id = 0;
    QString Nombre, ClaveSat;
  };

  std::optional<FormaEnvio> Forma(int i, bool extranjera, double tasa) const {
    FormaEnvio f;
    f.IdForma = formas_[i].Id;
    f.Forma = formas_[i].Nombre;
    f.Extranjera = extranjera;
    f.Clave = FormaClave(f.IdForma, extranjera);
    f.Tasa = tasa;
    return f;
  }
  std::optional<FormaEnvio> Local(const QString& tipoPago, double tasa) const {
    for (int i = 0; i < formas_.size(); ++i)
      if (formas_[i].Nombre == tipoPago) return Forma(i, false, tasa);
    return std::nullopt;
  }
  int Nombrada(const QString& nombre) const {
    for (int i = 0; i < formas_.size(); ++i)
      if (formas_[i].Nombre.trimmed().compare(nombre.trimmed(), Qt::CaseInsensitive) == 0) return i;
    return -1;
  }
  // A form whose SAT key is the currency's, or named like the currency.
  int DeMoneda(const QString& clave) {
    for (int i = 0; i < formas_.size(); ++i)
      if (formas_[i].ClaveSat == clave) return i;
    if (!nombresMoneda_.contains(clave)) {
      QStringList nombres;
      bd::Sentencia s = conexion_.Preparar(
          "SELECT Descripcion, DescripcionPlural FROM IdsMonedas WHERE Clave = :PClave ORDER BY IdMoneda");
      s.Enlazar("PClave", clave);
      while (s.Siguiente()) nombres << s.Texto("Descripcion") << s.Texto("DescripcionPlural");
      nombresMoneda_.insert(clave, nombres);
    }
    for (const QString& nombre : nombresMoneda_.value(clave))
      if (!nombre.trimmed().isEmpty())
        if (const int i = Nombrada(nombre); i >= 0) return i;
    return -1;
  }

  bd::Conexion& conexion_;
  QList<Fila> formas_;
  QHash<QString, QStringList> nombresMoneda_;
};

QList<VentaCorte> VentasSinEnviar(bd::Conexion& conexion, int idCorte) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT c.IdPedido, c.NumeroOrdenPedido, c.TotalPago, p.ID AS Local, p.IDPedido AS IdWeb, p.IdEstatus, "
      "p.CorteCajaRealizado, p.EnvioEnCurso AS Etapa, c.FormasEnviadas, c.DetalleEnviado, c.FormasEnCurso, "
      "c.DetalleEnCurso, c.FormasEnCursoEnviadas, "
      "c.Enviado FROM "
      "IdsCortePagosCompras c LEFT JOIN "
      "IdsPedidos p ON p.ID = c.IdPedido "
      "WHERE c.IdEncabezadoCorte = :PId AND c.Enviado IN (0, :PConfirmada) ORDER BY c.IdsCortePagos");
  s.Enlazar("PId", idCorte).Enlazar("PConfirmada", kCorteVentaConfirmada);
  QList<VentaCorte> ventas;
  while (s.Siguiente()) {
    const int id = s.Entero("IdPedido");
    VentaCorte* v = nullptr;
    for (auto& otra : ventas)
      if (otra.IdPedido == id) v = &otra;
    if (!v) {
      ventas.append(VentaCorte{});
      v = &ventas.last();
      v->IdCorte = idCorte;
      v->IdPedido = id;
      v->NumeroOrden = s.Texto("NumeroOrdenPedido");
      v->Encontrada = !s.EsNulo("Local");
      v->IdPedidoWeb = s.Entero("IdWeb");
      v->IdEstatus = s.Entero("IdEstatus");
      v->Cortada = s.Entero("CorteCajaRealizado") != 0;
      v->QuedaAqui = s.Entero("Etapa") == kVentaOtraAnotada;
      v->Confirmada = !v->Encontrada && s.Entero("Enviado") == kCorteVentaConfirmada;
    }
    // Every row of the order carries the same marks; any row's will do.
    for (const QString& clave : s.Texto("FormasEnviadas").split(u',', Qt::SkipEmptyParts))
      if (!v->FormasEnviadas.contains(clave)) v->FormasEnviadas << clave;
    for (const QString& clave : s.Texto("FormasEnCurso").split(u',', Qt::SkipEmptyParts))
      if (!v->FormasEnCurso.contains(clave)) v->FormasEnCurso << clave;
    v->EnviadasEnCurso.Unir(CifrasFormas::Leer(s.Texto("FormasEnCursoEnviadas")));
    v->DetalleEnviado = v->DetalleEnviado || s.Entero("DetalleEnviado") != 0;
    v->DetalleEnCurso = v->DetalleEnCurso || s.Entero("DetalleEnCurso") != 0;
    v->Pagos += s.Real("TotalPago");
  }
  // The status each sale had when the cut was taken, as the cut's reprint
  // reads it: its list, or still owing for the payments it counted. A sale
  // it does not name keeps its status now.
  QHash<int, int> alCorte;
  for (const zarvo::VentaCorte& v : LeerVentasDeCorte(conexion, idCorte)) alCorte.insert(v.Id, v.IdEstatus);
  for (VentaCorte& v : ventas) {
    v.EstatusCorte = alCorte.value(v.IdPedido, v.IdEstatus);
    // Whoever cancelled it, the printed cut counted it paid.
    v.CanceladaTrasCorte = v.IdEstatus == kIdEstatusCancelado && v.EstatusCorte == kIdEstatusPagado;
  }
  return ventas;
}

class EnvioCorte {
 public:
  EnvioCorte(ContextoEnvio& c, const CajaUsuario& caja, ResultadoEnvio& r) : c_(c), caja_(caja), r_(r) {}

  void Enviar(Corte corte) {
    corte_ = &corte;
    TTurno turno = ObtenerTurnoPorIdCorteCaja(c_.conexion, corte.Id);
    if (corte.IdCorteServidor <= 0 && turno.IdTurno > 0 && turno.IdCorteCajaServidor > 0)
      GuardarIdCorte(corte, turno.IdCorteCajaServidor);
    // What goes is what the checks count as waiting: a cut that counted no
    // payment goes as any other, its header first.
    if (!CorteEsperaEnvio(c_.conexion, corte.Id)) return;
    QList<VentaCorte> ventas = VentasSinEnviar(c_.conexion, corte.Id);
    // The shift and its skims wait on their own until each has its
    // back-office id, whether or not the cut's sales are all sent.
    if (ventas.isEmpty() && corte.IdCorteServidor > 0) return Turno(turno, corte);
    // Sent only whole: a sale the back office does not hold yet, or holds
    // only in part, or not flagged as cut, makes the cut wait for a later run.
    // A sale gone from the store (purged by an earlier version before its cut
    // went) cannot be sent at all: the cut waits for a person. Each is named.
    bool espera = false;
    for (const VentaCorte& v : ventas) {
      if (v.Confirmada) continue;
      if (!v.Encontrada) {
        EscribirLogExcepciones(
            QStringLiteral("El corte de caja %1 no se puede enviar: la venta %2 ya no está en la terminal")
                .arg(corte.Id)
                .arg(v.NumeroOrden));
        EnEspera(r_, NombreCorteSinVenta(c_.conexion, corte.Id, v.NumeroOrden, v.Pagos));
        r_.EnPanel = true;
        espera = true;
      } else if (!v.Arrastre() && ((v.EstatusCorte != kIdEstatusCancelado && !v.SinBackoffice() &&
                                    (v.IdPedidoWeb <= 0 || !v.Cortada)) ||
                                   VentaEsperaEnvio(c_.conexion, v.IdPedido))) {
        EscribirLogOperaciones(QStringLiteral("El corte de caja %1 espera a que se envíe la venta %2")
                                   .arg(corte.Id)
                                   .arg(v.NumeroOrden));
        EnEspera(r_,
                 QStringLiteral("corte de caja %1 (espera la venta %2)").arg(corte.Id).arg(v.NumeroOrden));
        espera = true;
      }
    }
    if (espera) return;
    const int idCaja = corte.IdCaja > 0 ? corte.IdCaja : caja_.IdCaja;
    // The back office has no read of its cuts: a header whose answer was
    // lost cannot be confirmed, and sending it again would make a second cut.
    if (corte.IdCorteServidor <= 0 && corte.EnCurso) return NoConfirmado(corte, turno);
    // Counted before the header, which keeps their sums as it went.
    ContarFormas(corte, ventas, idCaja);
    if (corte.IdCorteServidor <= 0 && !Encabezado(corte, turno, ventas, idCaja)) return;
    devuelto_ = false;
    Turno(turno, corte);
    if (devuelto_) return;
    bool todas = true;
    for (VentaCorte& v : ventas) {
      // A sale gone from the store, counted as arrived by a manager: its
      // forms go from its stored payments; its detail cannot go, and the
      // cut goes without it, named. One the back office never held goes
      // without its detail too, named when its cancel was told. A sale the
      // cut found cancelled sends only what it handed back, no detail.
      if (!Formas(corte, v) || (!v.Confirmada && !v.SinBackoffice() && !v.Arrastre() &&
                                v.EstatusCorte != kIdEstatusCancelado && !Detalle(corte, v))) {
        if (devuelto_) return;
        todas = false;
        continue;
      }
      if (v.Confirmada) {
        const QString falta = FaltaCorteSinVenta(c_.conexion, corte.Id, v.NumeroOrden, v.Pagos);
        EscribirLogExcepciones(QStringLiteral("No llegará al back office: ") + falta);
        if (!r_.NoEnviables.contains(falta)) r_.NoEnviables << falta;
      } else if (v.QuedaAqui && !v.CanceladaTrasCorte && v.EstatusCorte != kIdEstatusCancelado) {
        const QString falta =
            QStringLiteral(
                "detalle de la venta %1 (corte de caja %2): quedó en la terminal; el back office "
                "tiene otra venta con su serie y folio")
                .arg(v.NumeroOrden)
                .arg(corte.Id);
        EscribirLogExcepciones(QStringLiteral("No llegará al back office: ") + falta);
        if (!r_.NoEnviables.contains(falta)) r_.NoEnviables << falta;
      }
      bd::Sentencia s = c_.conexion.Preparar(
          "UPDATE IdsCortePagosCompras SET Enviado = 1 WHERE IdEncabezadoCorte = :PCorte AND IdPedido = "
          ":PPedido");
      s.Enlazar("PCorte", corte.Id).Enlazar("PPedido", v.IdPedido).Ejecutar();
    }
    if (todas)
      ++r_.Completas;
    else
      r_.Correcto = false;
  }

 private:
  backoffice::wsComercialSoap Comercial() const {
    return backoffice::GetwsComercialSoap(c_.solicitud.parametros.urlServiciosWeb,
                                          c_.solicitud.parametros.transporte);
  }
  const backoffice::soap::Credenciales& Credenciales() const { return c_.solicitud.parametros.credenciales; }
  const QString& Dispositivo() const { return c_.solicitud.parametros.idDispositivo; }

  // The back office's words as received in the log, fit to be read on screen.
  void Mensaje(const QString& texto) {
    EscribirLogExcepciones(texto);
    if (c_.pantalla) c_.pantalla->Mensaje(TextoLegible(texto));
  }

  void GuardarIdCorte(Corte& corte, int id) {
    bd::Sentencia s = c_.conexion.Preparar(
        "UPDATE IdsCortesEncabezado SET IdCorteServidor = :PIdServidor, EnvioEnCurso = :PEnCurso WHERE ID = "
        ":PID");
    s.Enlazar("PIdServidor", id).Enlazar("PEnCurso", 0).Enlazar("PID", corte.Id).Ejecutar();
    corte.IdCorteServidor = id;
  }

  // Committed before the header call, so a lost answer is known next run,
  // with what goes on the wire: a manager compares it with the back office.
  void MarcarEnCurso(const Corte& corte, bool enCurso, const QString& enviado = {}) {
    if (!enCurso) {
      bd::Sentencia s =
          c_.conexion.Preparar("UPDATE IdsCortesEncabezado SET EnvioEnCurso = :PEnCurso WHERE ID = :PID");
      s.Enlazar("PEnCurso", 0).Enlazar("PID", corte.Id).Ejecutar();
      return;
    }
    bd::Sentencia s = c_.conexion.Preparar(
        "UPDATE IdsCortesEncabezado SET EnvioEnCurso = :PEnCurso, EncabezadoEnviado = :PEnviado WHERE ID = "
        ":PID");
    s.Enlazar("PEnCurso", 1).Enlazar("PEnviado", enviado).Enlazar("PID", corte.Id).Ejecutar();
  }

  // Its shift and skims wait with it, and are named so.
  void NoConfirmado(const Corte& corte, const TTurno& turno) {
    EscribirLogExcepciones(
        QStringLiteral("No se pudo confirmar con el back office el encabezado del corte de caja %1: su "
                       "respuesta no llegó; queda pendiente sin enviar nada más")
            .arg(corte.Id));
    Devuelto(NombreGuardado(PiezaConId::EncabezadoCorte, corte.Id, corte.Id), false);
    Retenidos(corte.Id, turno);
  }

  // The shift and skims a header waiting for a manager holds back.
  void Retenidos(int idCorte, const TTurno& turno) {
    if (turno.IdTurno <= 0) return;
    if (turno.IdTurnoServidor <= 0 && !turno.EnvioEnCurso)
      EnEspera(r_,
               NombrePieza(PiezaConId::Turno, turno.IdTurno, idCorte) + QStringLiteral(" (espera su corte)"));
    for (const TSkim& skim : ObtenerSkimsPorIdTurno(c_.conexion, turno.IdTurno))
      if (skim.IdSkimServidor <= 0 && !skim.EnvioEnCurso)
        EnEspera(r_, NombreSkim(skim, turno.IdTurno) + QStringLiteral(" (espera su turno)"));
  }

  // The back office took a form or detail sent under the cut's id: a typed
  // one is known good from then on, and a later refusal is only a refusal.
  void Probado(const Corte& corte) {
    if (SinProbar(c_.conexion, PiezaConId::EncabezadoCorte, corte.Id, corte.IdCorteServidor))
      Probar(c_.conexion, PiezaConId::EncabezadoCorte, corte.Id);
  }

  // The back office answered no (whatever its words, or none) to a piece
  // sent under the id a manager typed for the cut: the header goes back to
  // a manager, and nothing more of it goes.
  bool CorteDesconocido(const Corte& corte, const QString& rechazo) {
    if (!SinProbar(c_.conexion, PiezaConId::EncabezadoCorte, corte.Id, corte.IdCorteServidor)) return false;
    // Its shift stays in the back office under the refused id: a manager
    // is shown it until it is put right there.
    const TTurno turno = ObtenerTurnoPorIdCorteCaja(c_.conexion, corte.Id);
    const bool turnoAjeno = turno.IdTurnoServidor > 0 && turno.IdCorteCajaServidor == corte.IdCorteServidor;
    if (turnoAjeno)
      EscribirLogExcepciones(
          QStringLiteral("El turno %1 llegó al back office (id %2) con el id de corte %3, que el back office "
                         "no aceptó después para el corte de caja %4")
              .arg(turno.IdTurno)
              .arg(turno.IdTurnoServidor)
              .arg(corte.IdCorteServidor)
              .arg(corte.Id));
    bd::Transaccion transaccion(c_.conexion);
    if (turnoAjeno) MarcarTurnoCorteAjeno(c_.conexion, turno.IdTurno, corte.IdCorteServidor);
    Rechazar(c_.conexion, PiezaConId::EncabezadoCorte, corte.Id, corte.IdCorteServidor, rechazo);
    transaccion.Confirmar();
    if (turnoAjeno) r_.EnPanel = true;
    Devuelto(NombreGuardado(PiezaConId::EncabezadoCorte, corte.Id, corte.Id));
    Retenidos(corte.Id, ObtenerTurnoPorIdCorteCaja(c_.conexion, corte.Id));
    devuelto_ = true;
    return true;
  }

  // A header or shift waits for a manager, named with what brought it back.
  void Devuelto(const QString& nombre, bool registrar = true) {
    if (registrar)
      EscribirLogExcepciones(QStringLiteral("Vuelve a pendientes por confirmar: %1").arg(nombre));
    if (!r_.PorConfirmar.contains(nombre)) r_.PorConfirmar.append(nombre);
    r_.Correcto = false;
  }

  QString NombreGuardado(PiezaConId pieza, int id, int idCorte) {
    return ConRechazo(NombrePieza(pieza, id, idCorte), LeerIdPieza(c_.conexion, pieza, id));
  }

  void ListarPorConfirmar(const QString& nombre) { sync::ListarPorConfirmar(r_, nombre); }
  void SinEnviar(const QString& nombre) { sync::SinEnviar(r_, nombre); }

  // A value the wire cannot carry: logged and named, nothing marked.
  void NoEnviable(const QString& nombre, const std::exception& e) {
    EscribirLogExcepciones(
        QStringLiteral("No se puede enviar %1: %2").arg(nombre, QString::fromUtf8(e.what())));
    SinEnviar(nombre);
  }

  // Each mark is kept at once, the in-flight ones before their call: a
  // later run skips what was accepted and never resends what went unanswered.
  void GuardarEnviado(const VentaCorte& v) {
    bd::Sentencia s = c_.conexion.Preparar(
        "UPDATE IdsCortePagosCompras SET FormasEnviadas = :PFormas, DetalleEnviado = :PDetalle, "
        "FormasEnCurso "
        "= :PFormasEnCurso, DetalleEnCurso = :PDetalleEnCurso, FormasEnCursoEnviadas = :PEnviadasEnCurso "
        "WHERE IdEncabezadoCorte = :PCorte AND IdPedido = :PPedido");
    s.Enlazar("PEnviadasEnCurso", v.EnviadasEnCurso.Texto());
    s.Enlazar("PFormas", v.FormasEnviadas.join(u','))
        .Enlazar("PDetalle", v.DetalleEnviado ? 1 : 0)
        .Enlazar("PFormasEnCurso", v.FormasEnCurso.join(u','))
        .Enlazar("PDetalleEnCurso", v.DetalleEnCurso ? 1 : 0)
        .Enlazar("PCorte", v.IdCorte)
        .Enlazar("PPedido", v.IdPedido)
        .Ejecutar();
  }

  bool Encabezado(Corte& corte, const TTurno& turno, const QList<VentaCorte>& ventas, int idCaja) {
    // The figures the ticket printed, "Importe Cancelado" among them.
    double suma = 0, cancelado = 0;
    int cantidad = 0, canceladas = 0;
    if (corte.Impresas) {
      suma = corte.Impresas->ImporteVentas + corte.Impresas->ImporteCancelado;
      cancelado = corte.Impresas->ImporteCancelado;
      cantidad = corte.Impresas->NumeroVentas + corte.Impresas->VentasCanceladas;
      canceladas = corte.Impresas->VentasCanceladas;
    }
    for (const VentaCorte& v : corte.Impresas ? QList<VentaCorte>() : ventas) {
      if (v.Arrastre()) continue;  // counted among the sales where it ends paid
      suma += v.Pagos;
      ++cantidad;
      if (v.EstatusCorte != kIdEstatusCancelado) continue;
      bd::Sentencia s = c_.conexion.Preparar(
          "SELECT SUM(ImporteMovimiento) AS Importe, SUM(CambioVenta) AS Cambio FROM idsMovtosVentas WHERE "
          "Referencia = :PReferencia AND NumeroOrdenPedido = :POrden COLLATE NOCASE");
      s.Enlazar("PReferencia", QStringLiteral("CANCELACION")).Enlazar("POrden", v.NumeroOrden);
      if (s.Siguiente() && !s.EsNulo("Importe")) {
        cancelado += s.Real("Importe") - s.Real("Cambio");
        ++canceladas;
      }
    }
    const CajaUsuario caja = LeerCajaCorte(c_.conexion, idCaja, corte.RealizaCorte, caja_);
    const QString nombre = NombrePieza(PiezaConId::EncabezadoCorte, corte.Id, corte.Id);
    // A lost answer holds back its shift and skims, named in this run too.
    const auto perdida = [&] {
      ListarPorConfirmar(nombre);
      Retenidos(corte.Id, turno);
    };
    backoffice::DatosAgregarCorteCajaRetornaId2 d;
    // Every value is put in wire form before the mark: one the wire cannot
    // carry never leaves, so it must not wait for a person.
    try {
      d.IdAlmacen = caja.IdAlmacen;
      d.IdCaja = idCaja;
      d.ImporteTotalVentas = Decimal::DesdeDouble(suma - cancelado);
      d.CantidadVentas = cantidad - canceladas;
      d.ImporteTotalCancelado = Decimal::DesdeDouble(cancelado);
      d.CantidadVentasCanceladas = canceladas;
      d.FechaCorte = corte.FechaCorte;
      d.IdUsuarioRealizaCorte = caja.IdUsuarioVendedor;
      d.ImporteSaldoPendienteCredito = Decimal::DesdeDouble(corte.PagoPendienteCredito);
      d.FechaHoraAlta = corte.FechaHoraAlta;
      d.EfectivoEntregado = float(corte.EfectivoEntregado);
      d.Efectivofinal = float(corte.EfectivoFinal);
      backoffice::soap::TextoFechaHora(d.FechaCorte);
      backoffice::soap::TextoFechaHora(d.FechaHoraAlta);
    } catch (const std::invalid_argument& e) {
      NoEnviable(nombre, e);
      return false;
    }
    EncabezadoEnviado enviado;
    enviado.Datos = d;
    enviado.Usuario = corte.RealizaCorte.trimmed();
    for (const QList<FormaEnvio>& formas : formas_)
      for (const FormaEnvio& f : formas) enviado.Sumar(f.Clave, f.Forma, f.Extranjera, f.Importe);
    MarcarEnCurso(corte, true, enviado.Texto());
    std::optional<backoffice::respuesta> r;
    try {
      r = Comercial().AgregarCorteCajaRetornaId2(Credenciales(), Dispositivo(), d);
    } catch (const ErrorSoap& e) {
      // Only a request that never left is surely not applied; a fault or an
      // error page may follow an applied header.
      if (e.SinEnviar())
        MarcarEnCurso(corte, false);
      else
        perdida();
      if (EsDeTransporte(e)) throw;
      EscribirLogExcepciones(QStringLiteral("Excepción al enviar encabezado corte caja  : %1 : %2")
                                 .arg(QLatin1String(e.NombreClase()), e.Mensaje()));
      return false;
    }
    if (!r) {
      EscribirLogExcepciones(QStringLiteral("Excepción al enviar encabezado corte caja  : respuesta vacía"));
      perdida();
      return false;
    }
    if (r->idRespuesta != 0) {
      MarcarEnCurso(corte, false);
      Mensaje(r->mensajeRespuesta + QStringLiteral(" (ENVÍA DATOS CORTE ENCABEZADO)"));
      r_.Correcto = false;
      return false;
    }
    bool entero = false;
    const int id = r->valorRespuesta.trimmed().toInt(&entero);
    if (!entero || id <= 0) {
      // Accepted without a usable id: the cut may be held, under an id unknown here.
      EscribirLogExcepciones(
          QStringLiteral("Excepción al enviar encabezado corte caja  : el back office respondió un id no "
                         "válido \"%1\"")
              .arg(r->valorRespuesta));
      perdida();
      return false;
    }
    // An id another cut of this terminal holds is that cut's: kept here, this
    // cut's forms and detail would go into it. It waits for a manager.
    bd::Sentencia otro = c_.conexion.Preparar(
        "SELECT ID FROM IdsCortesEncabezado WHERE IdCorteServidor = :PIdServidor AND ID <> :PID LIMIT 1");
    otro.Enlazar("PIdServidor", id).Enlazar("PID", corte.Id);
    if (otro.Siguiente()) {
      Mensaje(QStringLiteral("El back office respondió al corte de caja %1 con el id %2, que ya tiene el "
                             "corte de caja %3: no se envía nada más de él")
                  .arg(corte.Id)
                  .arg(id)
                  .arg(otro.Entero("ID")));
      perdida();
      return false;
    }
    // Kept at once: the header is never sent twice, shift or not.
    GuardarIdCorte(corte, id);
    return true;
  }

  // A shift or skim call; when it fails with its answer lost, it is named
  // before the run's sending stops.
  template <class Llamar>
  int Nombrado(const QString& nombre, const bool& enCurso, Llamar llamar) {
    try {
      return llamar();
    } catch (const ErrorSoap&) {
      if (enCurso) ListarPorConfirmar(nombre);
      throw;
    }
  }

  // The cut's shift, then its skims, each until it has its back-office id.
  // A failed call stops here (thrown), before the cut's forms.
  void Turno(TTurno& turno, Corte& corte) {
    if (turno.IdTurno <= 0) return;
    const DestinoBackoffice destino{c_.solicitud.parametros.urlServiciosWeb, Credenciales(), Dispositivo(),
                                    c_.solicitud.parametros.transporte};
    const QString nombreTurno = NombreGuardado(PiezaConId::Turno, turno.IdTurno, corte.Id);
    const auto nombreSkim = [&turno](const TSkim& skim) { return NombreSkim(skim, turno.IdTurno); };
    int idTurnoServidor = turno.IdTurnoServidor;
    if (idTurnoServidor <= 0) {
      turno.IdCorteCajaServidor = corte.IdCorteServidor;
      std::optional<QString> rechazo;
      if (!turno.EnvioEnCurso) try {
          idTurnoServidor = Nombrado(nombreTurno, turno.EnvioEnCurso,
                                     [&] { return SincronizarTurno(c_.conexion, destino, turno, &rechazo); });
        } catch (const ErrorSoap&) {
          // Its skims wait on that answer as well, and are named with it.
          if (turno.EnvioEnCurso) EsperanTurno(turno);
          throw;
        }
      // A shift taken under the cut's typed id proves nothing of it: the
      // back office takes a shift under any cut it holds, another
      // terminal's too. Only the cut's own forms and details do.
      // After a fault the shift may have gone: it waits for a manager too.
      if (idTurnoServidor <= 0 && rechazo && CorteDesconocido(corte, *rechazo)) {
        if (turno.EnvioEnCurso) ListarPorConfirmar(nombreTurno);
        return;
      }
      if (idTurnoServidor <= 0) {
        if (turno.EnvioEnCurso)
          ListarPorConfirmar(nombreTurno);
        else
          SinEnviar(nombreTurno);
        EsperanTurno(turno);
        return;
      }
    }
    bool tecleado = SinProbar(c_.conexion, PiezaConId::Turno, turno.IdTurno, idTurnoServidor);
    for (TSkim skim : ObtenerSkimsPorIdTurno(c_.conexion, turno.IdTurno)) {
      if (skim.IdSkimServidor > 0) continue;
      const QString nombre = nombreSkim(skim);
      skim.IdTurnoServidor = idTurnoServidor;
      std::optional<QString> rechazo;
      if (!skim.EnvioEnCurso && Nombrado(nombre, skim.EnvioEnCurso, [&] {
                                  return SincronizarSkim(c_.conexion, destino, skim, &rechazo);
                                }) > 0) {
        if (tecleado) Probar(c_.conexion, PiezaConId::Turno, turno.IdTurno);
        tecleado = false;
        continue;
      }
      // The back office answered no to a skim sent under the id a manager
      // typed for the shift: the shift goes back to a manager, its skims
      // wait on it (one after a fault may have gone); the cut's forms do not.
      if (rechazo && tecleado) {
        Rechazar(c_.conexion, PiezaConId::Turno, turno.IdTurno, idTurnoServidor, *rechazo);
        Devuelto(NombreGuardado(PiezaConId::Turno, turno.IdTurno, corte.Id));
        if (skim.EnvioEnCurso) ListarPorConfirmar(nombre);
        for (const TSkim& otro : ObtenerSkimsPorIdTurno(c_.conexion, turno.IdTurno))
          if (otro.IdSkimServidor <= 0 && !otro.EnvioEnCurso)
            EnEspera(r_, nombreSkim(otro) + QStringLiteral(" (espera su turno)"));
        return;
      }
      if (skim.EnvioEnCurso)
        ListarPorConfirmar(nombre);
      else
        SinEnviar(nombre);
    }
  }

  // The skims of a shift without its back-office id: they need it.
  void EsperanTurno(const TTurno& turno) {
    for (const TSkim& skim : ObtenerSkimsPorIdTurno(c_.conexion, turno.IdTurno))
      if (skim.IdSkimServidor <= 0)
        EnEspera(r_, NombreSkim(skim, turno.IdTurno) + QStringLiteral(" (espera su turno)"));
  }

  // What the cut counted of each of its sales, by form: the same payments
  // and signs its ticket printed. A payment the register names no form for
  // cannot go: it is named.
  void ContarFormas(const Corte& corte, const QList<VentaCorte>& ventas, int idCaja) {
    formas_.clear();
    QList<zarvo::VentaCorte> contadas;
    for (const VentaCorte& v : ventas) {
      zarvo::VentaCorte contada;
      contada.Id = v.IdPedido;
      contada.NumeroOrden = v.NumeroOrden;
      contada.IdEstatus = v.EstatusCorte;
      contadas.append(contada);
    }
    LlenarVentasCorte(c_.conexion, contadas);
    const FormatosCorte formatos(CargarFormatoDecimales(c_.conexion, c_.solicitud.IdEmpresa));
    const VentasCorteLeidas leidas = LeerVentasCorte(c_.conexion);
    FormasCaja caja(c_.conexion, idCaja);
    QHash<int, QString> bases;
    QHash<int, std::map<int, FormaEnvio>> porPosicion;
    for (const PagoContado& p : PagosContados(formatos, leidas, contadas, corte.Id)) {
      const int idVenta = p.Venta->Id;
      if (!bases.contains(idVenta)) bases.insert(idVenta, ObtenerClaveMonedaBasePedido(c_.conexion, idVenta));
      const MovimientoCorte& m = *p.Movimiento;
      const std::optional<FormaEnvio> lugar = caja.Ubicar(m, bases.value(idVenta));
      if (!lugar) {
        const QString falta = QStringLiteral(
                                  "pago %1 de %2 %3 de la venta %4 (corte de caja %5): la caja no tiene "
                                  "esa forma de pago")
                                  .arg(m.TipoPago)
                                  .arg(p.Importe())
                                  .arg(m.ClaveMoneda, p.Venta->NumeroOrden)
                                  .arg(corte.Id);
        EscribirLogExcepciones(QStringLiteral("No llegará al back office: ") + falta);
        if (!r_.NoEnviables.contains(falta)) r_.NoEnviables << falta;
        continue;
      }
      auto [it, nueva] = porPosicion[idVenta].try_emplace(caja.Posicion(*lugar), *lugar);
      FormaEnvio& f = it->second;
      if (!f.ConTasa && m.Tipo != 0) {
        f.Tasa = lugar->Tasa;
        f.ConTasa = true;
      }
      // Foreign cash sent in pesos goes at its worth, rounded once as counted.
      f.Importe += lugar->Factor == 1 ? p.Importe() : p.Neto() + p.Cambio();
      f.Cambio += p.Cambio();
    }
    for (auto it = porPosicion.cbegin(); it != porPosicion.cend(); ++it)
      for (const auto& [posicion, forma] : it.value()) formas_[it.key()].append(forma);
  }

  // The sale's amounts by form of payment, local currency first, then cash
  // in each foreign currency. False when one is not accepted (yet).
  bool Formas(const Corte& corte, VentaCorte& v) {
    bool correcto = true;
    for (const FormaEnvio& forma : formas_.value(v.IdPedido)) {
      if (devuelto_) return false;
      if (v.FormasEnviadas.contains(forma.Clave)) continue;
      const QString nombre =
          QStringLiteral("forma de pago %1%2 de la venta %3 (corte de caja %4)")
              .arg(forma.Forma, forma.Extranjera ? QStringLiteral(" en efectivo") : QString(), v.NumeroOrden)
              .arg(corte.Id);
      if (v.FormasEnCurso.contains(forma.Clave)) {
        ListarPorConfirmar(nombre);
        correcto = false;
      } else if (Forma(corte.IdCorteServidor, v, forma, nombre) != Envio::Aceptado) {
        correcto = false;
      }
    }
    return correcto;
  }

  // Settles one form or detail call. `cambiar(true)` puts its mark in flight
  // (committed), `cambiar(false)` takes it off; `aceptar` records it sent.
  // What was surely not applied (refused in the answer, or never sent) is
  // named to go again; what may have been applied (no answer, a fault, an
  // error page) keeps its mark and is named "por confirmar".
  template <class Llamar>
  Envio Una(VentaCorte& v, const std::function<void(bool)>& cambiar, const std::function<void()>& aceptar,
            Llamar llamar, const QString& sufijoRechazo, const QString& nombre, const char* logFalla) {
    cambiar(true);
    GuardarEnviado(v);
    try {
      const auto r = llamar();
      if (r && r->idRespuesta == 0) {
        cambiar(false);
        aceptar();
        GuardarEnviado(v);
        if (corte_) Probado(*corte_);
        return Envio::Aceptado;
      }
      Mensaje((r ? r->mensajeRespuesta : QStringLiteral("Respuesta vacía")) + sufijoRechazo);
      if (!r) {  // answered without a result: it may have been applied
        ListarPorConfirmar(nombre);
        return Envio::PorConfirmar;
      }
      if (corte_ && CorteDesconocido(*corte_, r->mensajeRespuesta)) {
        cambiar(false);
        GuardarEnviado(v);
        return Envio::Rechazado;
      }
    } catch (const ErrorSoap& e) {
      EscribirLogExcepciones(QString::fromUtf8(logFalla).arg(QLatin1String(e.NombreClase()), e.Mensaje()));
      if (!e.SinEnviar()) {
        ListarPorConfirmar(nombre);
        if (EsDeTransporte(e)) throw;
        // A fault answers no too; what it answered stays to be confirmed.
        if (corte_ && e.Tipo() == backoffice::soap::TipoErrorSoap::FallaSoap)
          CorteDesconocido(*corte_, e.Mensaje());
        return Envio::PorConfirmar;
      }
      cambiar(false);
      GuardarEnviado(v);
      if (EsDeTransporte(e)) throw;
      SinEnviar(nombre);
      return Envio::Rechazado;
    }
    cambiar(false);
    GuardarEnviado(v);
    SinEnviar(nombre);
    return Envio::Rechazado;
  }

  Envio Forma(int idCorte, VentaCorte& v, const FormaEnvio& forma, const QString& nombre) {
    const QString& clave = forma.Clave;
    const int idForma = forma.IdForma;
    // Sums of binary amounts drift below a cent; a hand-back nets to 0.
    const double neto = std::round(forma.Importe * 1e6) / 1e6, cambio = std::round(forma.Cambio * 1e6) / 1e6,
                 tipoCambio = forma.Tasa;
    if (neto == 0) {
      v.FormasEnviadas << clave;  // nothing to send
      GuardarEnviado(v);
      return Envio::Aceptado;
    }
    Decimal importeNeto, importeCambio, tasa;
    try {
      importeNeto = Decimal::DesdeDouble(neto);
      importeCambio = Decimal::DesdeDouble(cambio);
      tasa = Decimal::DesdeDouble(tipoCambio);
    } catch (const std::invalid_argument& e) {
      NoEnviable(nombre, e);
      return Envio::Rechazado;
    }
    return Una(
        v,
        [&](bool enCurso) {
          v.FormasEnCurso.removeAll(clave);
          v.EnviadasEnCurso.Quitar(clave);
          if (!enCurso) return;
          v.FormasEnCurso << clave;
          v.EnviadasEnCurso.Poner(clave, {importeNeto.Texto(), importeCambio.Texto(), tasa.Texto()});
        },
        [&] { v.FormasEnviadas << clave; },
        [&] {
          return Comercial().AgregarFormaPagoCorteCaja(Credenciales(), Dispositivo(), idForma, idCorte,
                                                       importeNeto, importeCambio, tasa);
        },
        QStringLiteral(" (ENVÍA FORMA PAGO CORTE)"), nombre,
        "Ocurrió una excepción al enviar forma pagos corte : %1 : %2");
  }

  bool Detalle(const Corte& corte, VentaCorte& v) {
    if (v.DetalleEnviado) return true;
    const QString nombre =
        QStringLiteral("detalle de la venta %1 (corte de caja %2)").arg(v.NumeroOrden).arg(corte.Id);
    if (v.DetalleEnCurso) {
      ListarPorConfirmar(nombre);
      return false;
    }
    return Una(
               v, [&](bool enCurso) { v.DetalleEnCurso = enCurso; }, [&] { v.DetalleEnviado = true; },
               [&] {
                 return Comercial().AgregarDetalleCorteCaja(
                     Credenciales(), Dispositivo(), corte.IdCorteServidor, v.IdPedidoWeb, v.EstatusCorte);
               },
               QString(), nombre, "Excepción al enviar detalles corte caja : %1 : %2") == Envio::Aceptado;
  }

  static QString NombreSkim(const TSkim& skim, int idTurno) {
    return QStringLiteral("%1 %2 del turno %3")
        .arg(skim.IdTipoSkim == kSkimDeposito ? QStringLiteral("depósito") : QStringLiteral("retiro"))
        .arg(skim.IdSkim)
        .arg(idTurno);
  }

  ContextoEnvio& c_;
  const CajaUsuario& caja_;
  ResultadoEnvio& r_;
  Corte* corte_ = nullptr;                // the cut being sent
  QHash<int, QList<FormaEnvio>> formas_;  // by sale, of the cut being sent
  bool devuelto_ = false;                 // its header went back to a manager
};

// One cut whose rows cannot be read: logged and named, every other cut goes.
void CorteIlegible(ResultadoEnvio& r, int idCorte, const std::exception& e) {
  EscribirLogExcepciones(QStringLiteral("No se pudo leer el corte de caja %1: %2")
                             .arg(idCorte)
                             .arg(QString::fromUtf8(e.what())));
  SinEnviar(r, QStringLiteral("corte de caja %1 (no se pudo leer)").arg(idCorte));
}

}  // namespace

ResultadoEnvio ActualizarCorteCajaPedidos(ContextoEnvio& c) {
  ResultadoEnvio r;
  // A sale a cut counted payments of while it still owed is copied into
  // that cut without being cut: the cut that finds it paid takes it.
  try {
    bd::Sentencia s = c.conexion.Preparar(
        "UPDATE IdsPedidos SET CorteCajaRealizado = 1 WHERE COALESCE(CorteCajaRealizado, 0) = 0 AND "
        "IdEmpresa = :PIdEmpresa AND ID IN (SELECT IdPedido FROM IdsCortePagosCompras) AND NOT EXISTS "
        "(SELECT 1 FROM idsMovtosVentas m WHERE m.IdVenta = IdsPedidos.ID AND m.IdCorteCaja IS NOT NULL)");
    s.Enlazar("PIdEmpresa", c.solicitud.IdEmpresa).Ejecutar();
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Excepción al actualizar Corte Caja Pedidos : Exception : ") +
                           QString::fromUtf8(e.what()));
    r.Correcto = false;
  }
  return r;
}

ResultadoEnvio AgregarCorteCajaRetornaDatoAutomatico(ContextoEnvio& c) {
  ResultadoEnvio r;
  EscribirLogOperaciones(QStringLiteral("Se inició la sincronización de cortes de caja"));
  try {
    const CajaUsuario caja =
        LeerCajaUsuario(c.conexion, c.solicitud.parametros.credenciales.usuario.trimmed().toLower());
    QList<Corte> cortes;
    {
      bd::Sentencia s = c.conexion.Preparar(
          "SELECT ID, IdCorteServidor, EnvioEnCurso, IdCaja, RealizaCorte, "
          "FechaCorteRealizadoFormato, "
          "FechaHoraAplicaCorte, "
          "PagoPendienteCredito, EfectivoEntregado, EfectivoFinal, PagosSinCancelar, PagosCancelados, "
          "TotalVentas, TotalVentasCanceladas FROM IdsCortesEncabezado WHERE "
          "COALESCE(IdEmpresa, 0) IN (0, :PIdEmpresa) ORDER BY ID");
      s.Enlazar("PIdEmpresa", c.solicitud.IdEmpresa);
      while (s.Siguiente()) {
        Corte corte;
        corte.Id = s.Entero("ID");
        // A row that cannot be read is named; the other cuts still go.
        try {
          corte.IdCorteServidor = s.Entero("IdCorteServidor");
          corte.EnCurso = s.Entero("EnvioEnCurso") != 0;
          corte.IdCaja = s.Entero("IdCaja");
          corte.RealizaCorte = s.Texto("RealizaCorte");
          corte.FechaCorte = StrToDateTimeSqlLite(s.Texto("FechaCorteRealizadoFormato"));
          corte.FechaHoraAlta = StrToDateTimeSqlLite(s.Texto("FechaHoraAplicaCorte"));
          corte.PagoPendienteCredito = s.Real("PagoPendienteCredito");
          corte.EfectivoEntregado = s.Real("EfectivoEntregado");
          corte.EfectivoFinal = s.Real("EfectivoFinal");
          if (!s.EsNulo("TotalVentas") && !s.EsNulo("PagosSinCancelar")) {
            CifrasCorte impresas;
            impresas.ImporteVentas = s.Real("PagosSinCancelar");
            impresas.ImporteCancelado = s.Real("PagosCancelados");
            impresas.NumeroVentas = s.Entero("TotalVentas");
            impresas.VentasCanceladas = s.Entero("TotalVentasCanceladas");
            corte.Impresas = impresas;
          }
        } catch (const std::exception& e) {
          // Its values are the header's: one that went needs them no more.
          if (corte.IdCorteServidor <= 0) {
            CorteIlegible(r, corte.Id, e);
            continue;
          }
        }
        cortes.append(corte);
      }
    }
    // Told before any cut goes, so a run stopped while sending still names
    // them; once each, and listed for a manager until answered.
    try {
      r.CanceladasTrasCorte = AvisarCanceladasTrasCorte(c.conexion, c.solicitud.IdEmpresa);
      r.EnPanel = !r.CanceladasTrasCorte.isEmpty();
    } catch (const std::exception& e) {
      EscribirLogExcepciones(
          QStringLiteral("No se pudieron leer las ventas canceladas después de su corte de caja: ") +
          QString::fromUtf8(e.what()));
      r.Correcto = false;
    }
    if (!cortes.isEmpty() && c.pantalla)
      c.pantalla->Inicio(QStringLiteral("Sincronizando Cortes de Caja"), QStringLiteral("Cortes"),
                         int(cortes.size()));
    EnvioCorte envio(c, caja, r);
    for (qsizetype i = 0; i < cortes.size(); ++i) {
      try {
        envio.Enviar(cortes[i]);
      } catch (const ErrorSoap&) {
        throw;
      } catch (const std::exception& e) {
        // Its row was read: what failed is the store, while sending it.
        EscribirLogExcepciones(
            QStringLiteral("Falló la base de datos local al enviar el corte de caja %1: %2")
                .arg(cortes[i].Id)
                .arg(QString::fromUtf8(e.what())));
        SinEnviar(
            r,
            QStringLiteral("corte de caja %1 (falló la base de datos local al enviarlo)").arg(cortes[i].Id));
      }
      if (c.pantalla) c.pantalla->Cuenta(int(i + 1), QStringLiteral("Cortes"), int(cortes.size()));
    }
  } catch (const ErrorSoap& e) {
    EscribirLogExcepciones(QStringLiteral("Excepción al enviar encabezado corte caja  : %1 : %2")
                               .arg(QLatin1String(e.NombreClase()), e.Mensaje()));
    r.Correcto = false;
    r.TransporteFallido = EsDeTransporte(e);
    return r;
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Excepción al enviar encabezado corte caja  : Exception : ") +
                           QString::fromUtf8(e.what()));
    r.Correcto = false;
    return r;
  }
  EscribirLogOperaciones(QStringLiteral("Se terminó la sincronización de cortes de caja"));
  return r;
}

}  // namespace zarvo::sync

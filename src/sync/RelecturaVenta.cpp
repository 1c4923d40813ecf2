#include "sync/RelecturaVenta.h"

#include <cmath>
#include <cstdlib>

#include "payment/EstadoEnvioVenta.h"
#include "payment/LNPedidos.h"

namespace zarvo::sync {

namespace {

using backoffice::clDetallePedidoComercial;
using backoffice::clPedidoReimpresion;

const QString kNoResponde = QStringLiteral("el back office no responde la consulta");
const QString kDosRegistros = QStringLiteral("el back office tiene dos registros distintos de la venta");

// Element 0 carries the answer's own status; a refusal anywhere in it
// ("Intente mas tarde") tells nothing of the sale, and an answer without
// a status is a broken one.
bool Respondida(const QList<clPedidoReimpresion>& leidas) {
  if (leidas.isEmpty()) return false;
  for (const clPedidoReimpresion& l : leidas)
    if (l.Respuesta != 0) return false;
  return true;
}

bool MismoFolio(const backoffice::clPedidoComercial& p, const SenasVenta& v) {
  return p.Folio == v.Folio && p.Serie.trimmed().compare(v.Serie.trimmed(), Qt::CaseInsensitive) == 0;
}

// Under its series and folio in its register: where the back office keeps
// one sale only.
bool MismoLugar(const backoffice::clPedidoComercial& p, const SenasVenta& v) {
  return MismoFolio(p, v) && p.IdCaja == v.IdCaja;
}

QString Importe(qint64 centavos) {
  return QStringLiteral("%1%2.%3")
      .arg(centavos < 0 ? QStringLiteral("-") : QString())
      .arg(std::abs(centavos) / 100)
      .arg(std::abs(centavos) % 100, 2, 10, QLatin1Char('0'));
}

// A record of this sale charged otherwise is still this sale: the
// difference is only named.
QString Diferencia(const backoffice::clPedidoComercial& p, const std::optional<double>& importe) {
  if (!importe || Centavos(p.ImporteTotal) == Centavos(*importe)) return {};
  return QStringLiteral("el back office la tiene con un total de %1; aquí se cobró %2")
      .arg(Importe(Centavos(p.ImporteTotal)), Importe(Centavos(*importe)));
}

QString OtraVenta(const Relectura& r, int idPedidoWeb) {
  return QStringLiteral("el back office tiene otra venta con la serie %1 y el folio %2 (id %3)")
      .arg(r.Serie.trimmed())
      .arg(r.Folio)
      .arg(idPedidoWeb);
}

// Lines: each back-office line no local one claims is matched to a local
// line in flight of the same product, quantity, remarks and package.
// True when every back-office line went to a local one.
bool CotejarLineas(const Relectura& r, const clPedidoReimpresion& leida, Juicio& j) {
  QList<clDetallePedidoComercial> libres;
  for (const auto& w : leida.lstDetalles) {
    bool reclamada = false;
    for (const auto& l : r.Lineas)
      reclamada |= l.IdDetallePedido > 0 && l.IdDetallePedido == w.IdDetallePedido;
    if (!reclamada) libres.append(w);
  }
  const auto igual = [](const clDetallePedidoComercial& w, const TPedidoDetalle& l) {
    return w.IdProducto == l.IdProducto && std::abs(w.Cantidad.ToDouble() - l.Cantidad) < 1e-9 &&
           w.Observaciones == l.Observaciones && w.IdPaquete == l.IdPaquete;
  };
  // A line counted as sent without its back-office id (a manager said it
  // arrived) holds its copy too: a line in doubt is not taken for it.
  for (const auto& l : r.Lineas) {
    if (l.Baja || !l.EnviadoWeb || l.IdDetallePedido > 0) continue;
    for (qsizetype i = 0; i < libres.size(); ++i)
      if (igual(libres[i], l)) {
        libres.removeAt(i);
        break;
      }
  }
  for (const auto& l : r.Lineas) {
    // A line removed or sent since is settled already.
    if (!r.LineasEnCurso.contains(l.IdDetalleLocal) || l.Baja || l.EnviadoWeb || l.IdDetallePedido > 0)
      continue;
    bool hallada = false;
    for (qsizetype i = 0; i < libres.size() && !hallada; ++i) {
      const auto& w = libres[i];
      if (igual(w, l)) {
        j.LineasHalladas.append({l.IdDetalleLocal, w.IdDetallePedido});
        libres.removeAt(i);
        hallada = true;
      }
    }
    if (!hallada) j.LineasAusentes.append(l.IdDetalleLocal);
  }
  return libres.isEmpty();
}

// Payments: the amount the back office counts as paid tells which of those
// in doubt it holds. Every set of them that adds up is a reading; a payment
// in all of them is there, one in none is not, and one in some cannot be
// told (two equal amounts, one of them applied).
enum class Cotejo { Cuadra, NoCuadra, Ambiguo };

Cotejo CotejarPagos(const Relectura& r, const clPedidoReimpresion& leida, Juicio& j) {
  double pagado = 0;
  QList<int> enCurso;
  QList<double> netos;
  for (const PagoRelectura& p : r.Pagos)
    if (p.Enviado) {
      pagado += p.Neto;
    } else if (p.EnCurso) {
      enCurso.append(p.IdMovtoVenta);
      netos.append(p.Neto);
    }
  // Only an older version left more than one in doubt; past a handful no
  // reading is attempted.
  constexpr qsizetype kMaximo = 12;
  const qint64 enWeb = Centavos(leida.Pedido.ImportePagado);
  QList<quint32> lecturas;
  if (enCurso.size() <= kMaximo)
    for (quint32 conjunto = 0; conjunto < (quint32(1) << enCurso.size()); ++conjunto) {
      double suma = pagado;
      for (qsizetype k = 0; k < enCurso.size(); ++k)
        if (conjunto & (quint32(1) << k)) suma += netos[k];
      if (Centavos(suma) == enWeb) lecturas.append(conjunto);
    }
  if (lecturas.isEmpty()) {
    j.PagosAusentes = enCurso;
    return Cotejo::NoCuadra;
  }
  bool ambiguo = false;
  for (qsizetype k = 0; k < enCurso.size(); ++k) {
    qsizetype en = 0;
    for (const quint32 l : lecturas)
      if (l & (quint32(1) << k)) ++en;
    if (en == lecturas.size())
      j.PagosHallados.append(enCurso[k]);
    else if (en == 0)
      j.PagosAusentes.append(enCurso[k]);
    else
      ambiguo = true;
  }
  return ambiguo ? Cotejo::Ambiguo : Cotejo::Cuadra;
}

Juicio Sin(Veredicto v, QString motivo = {}) {
  Juicio j;
  j.veredicto = v;
  j.Motivo = std::move(motivo);
  return j;
}

bool Repetida(const Relectura& r) { return r.LecturasFallidas + 1 >= kLecturasFallidasParaGerente; }

Juicio SinLectura(const Relectura& r, const QString& motivo = kNoResponde) {
  return Repetida(r) ? Sin(Veredicto::SinLecturaRepetida, motivo) : Sin(Veredicto::SinLectura);
}

// Two records of one sale that differ in what the read judges by: the
// back office's word on it cannot be told.
bool Distintas(const clPedidoReimpresion& a, const clPedidoReimpresion& b) {
  if (a.Pedido.IdPedido != b.Pedido.IdPedido || !(a.Pedido.ImportePagado == b.Pedido.ImportePagado) ||
      !(a.Pedido.ImporteTotal == b.Pedido.ImporteTotal) ||
      a.Pedido.IdEstatusPedido != b.Pedido.IdEstatusPedido || a.lstDetalles.size() != b.lstDetalles.size())
    return true;
  for (qsizetype i = 0; i < a.lstDetalles.size(); ++i) {
    const auto &x = a.lstDetalles[i], &y = b.lstDetalles[i];
    if (x.IdDetallePedido != y.IdDetallePedido || x.IdProducto != y.IdProducto || !(x.Cantidad == y.Cantidad))
      return true;
  }
  return false;
}

}  // namespace

qint64 Centavos(const backoffice::soap::Decimal& importe) {
  const QString& t = importe.Texto();
  qsizetype i = 0;
  const bool negativo = i < t.size() && t[i] == u'-';
  if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
  qint64 centavos = 0;
  for (; i < t.size() && t[i].isDigit(); ++i) centavos = centavos * 10 + t[i].digitValue();
  centavos *= 100;
  if (i < t.size() && t[i] == u'.') ++i;
  // The two digits of the cents, then the third rounds.
  for (int n = 0; n < 2; ++n, ++i)
    if (i < t.size() && t[i].isDigit()) centavos += (n == 0 ? 10 : 1) * t[i].digitValue();
  if (i < t.size() && t[i].isDigit() && t[i].digitValue() >= 5) ++centavos;
  return negativo ? -centavos : centavos;
}

qint64 Centavos(double importe) { return Centavos(backoffice::soap::Decimal::DesdeDouble(importe)); }

bool EsEstaVenta(const backoffice::clPedidoComercial& p, const SenasVenta& v) {
  return MismoLugar(p, v) && MomentoDe(p, v) == Momento::Mismo;
}

Momento MomentoDe(const backoffice::clPedidoComercial& p, const SenasVenta& v) {
  const QDateTime& m = p.FechaHoraTermino;
  // None at all, or the empty date-time of the back office's platform.
  if (!v.Termino.isValid() || !m.isValid() || m.date().year() <= 1) return Momento::Incierto;
  const qint64 d = m.toSecsSinceEpoch() - v.Termino.toSecsSinceEpoch();
  if (d == 0) return Momento::Mismo;
  // Its wall time as written: a coarser unit shows in it.
  const QTime t = m.time();
  const bool alMinuto = t.second() == 0 && t.msec() == 0;
  const bool aLaHora = alMinuto && t.minute() == 0;
  const bool alDia = aLaHora && t.hour() == 0;
  constexpr qint64 kHora = 3600;
  // The back office's own zone, written without an offset: some whole
  // hours apart.
  for (qint64 zona = -14 * kHora; zona <= 14 * kHora; zona += kHora) {
    const qint64 e = std::abs(d - zona);
    if (e <= 1 || (alMinuto && e < 60) || (aLaHora && e < kHora) || (alDia && e < 24 * kHora))
      return Momento::Incierto;
  }
  return Momento::Otro;
}

// The same instant written as another zone's wall time: its minutes and
// seconds to the second, whole hours apart.
bool SoloOtraZona(const backoffice::clPedidoComercial& p, const SenasVenta& v) {
  const QDateTime& m = p.FechaHoraTermino;
  if (!v.Termino.isValid() || !m.isValid() || m.date().year() <= 1) return false;
  const qint64 d = m.toSecsSinceEpoch() - v.Termino.toSecsSinceEpoch();
  return d % 3600 == 0 && std::abs(d) <= 14 * 3600;
}

Juicio Juzgar(const Relectura& r) {
  if (!r.Leidas) return SinLectura(r);
  // Only a record that carries this sale's marks (and its id, once it has
  // one) is this sale's. A header in doubt has no id yet: its marks name it.
  const bool encabezado = r.IdPedidoWeb <= 0;
  const auto propiaDe = [&](const clPedidoReimpresion& l) {
    return encabezado ? EsEstaVenta(l.Pedido, r) && l.Pedido.IdPedido > 0
                      : MismoLugar(l.Pedido, r) && l.Pedido.IdPedido == r.IdPedidoWeb;
  };
  const auto cancelada = [](const clPedidoReimpresion& l) {
    return l.Respuesta == 0 && l.Pedido.IdEstatusPedido == kIdEstatusCancelado;
  };
  // Its own record says the back office cancelled it: that stops it,
  // whatever else the answer holds; what the record shows is still settled,
  // the rest never goes.
  for (const clPedidoReimpresion& l : *r.Leidas)
    if (propiaDe(l) && cancelada(l)) {
      Juicio j;
      j.veredicto = Veredicto::Cancelada;
      j.IdPedidoWeb = l.Pedido.IdPedido;
      if (!encabezado) {
        CotejarLineas(r, l, j);
        CotejarPagos(r, l, j);
      }
      return j;
    }
  if (!Respondida(*r.Leidas)) return SinLectura(r);
  const clPedidoReimpresion* propia = nullptr;
  for (const clPedidoReimpresion& l : *r.Leidas) {
    if (propiaDe(l)) {
      // Named twice in two ways: nothing it says is settled.
      if (propia && Distintas(*propia, l)) return SinLectura(r, kDosRegistros);
      propia = &l;
      continue;
    }
    // Another record where the back office keeps this sale, or under its id.
    const bool mismoId = !encabezado && l.Pedido.IdPedido == r.IdPedidoWeb;
    if (encabezado && l.Pedido.IdPedido > 0 && MismoLugar(l.Pedido, r))
      return Sin(Veredicto::NoEsEstaVenta, OtraVenta(r, l.Pedido.IdPedido));
    if (!encabezado && (mismoId || MismoLugar(l.Pedido, r)))
      return Sin(Veredicto::NoEsEstaVenta,
                 QStringLiteral("el back office devolvió otra venta (id %1, serie %2, folio %3)")
                     .arg(l.Pedido.IdPedido)
                     .arg(l.Pedido.Serie.trimmed())
                     .arg(l.Pedido.Folio));
  }
  const bool creible =
      r.EsperaPasada || EsperaCumplida(r.Perdida, r.Ahora, r.TranscurridoMs, r.PlazoLlamadasMs);
  if (encabezado) {
    Juicio j;
    j.veredicto = propia    ? Veredicto::Encontrada
                  : creible ? Veredicto::AusenteCreida
                            : Veredicto::AusentePronto;
    if (propia) {
      j.IdPedidoWeb = propia->Pedido.IdPedido;
      j.Diferencia = Diferencia(propia->Pedido, r.Importe);
    }
    return j;
  }
  if (!propia) return SinLectura(r);

  Juicio j;
  j.Diferencia = Diferencia(propia->Pedido, r.Importe);
  const bool todas = CotejarLineas(r, *propia, j);
  const Cotejo cotejo = CotejarPagos(r, *propia, j);
  // Matched one to one, or it is another sale's record.
  if (r.UnoAUno && (!todas || cotejo != Cotejo::Cuadra))
    return Sin(Veredicto::NoEsEstaVenta, OtraVenta(r, propia->Pedido.IdPedido));
  // A paid amount no set adds up to, or more than one, may still be a late
  // apply of another payment: only a read made after the wait is taken at
  // its word.
  if (cotejo == Cotejo::NoCuadra && creible)
    return Sin(Veredicto::NoEsEstaVenta,
               QStringLiteral("el importe pagado en el back office no corresponde"));
  if (cotejo == Cotejo::Ambiguo && creible) {
    j.veredicto = Veredicto::Indistinguible;
    j.Motivo = QStringLiteral("el back office no permite saber cuál de los pagos llegó");
    return j;
  }
  if (cotejo == Cotejo::Ambiguo) {
    j.veredicto = Veredicto::AusentePronto;
    return j;
  }
  if (j.LineasAusentes.isEmpty() && j.PagosAusentes.isEmpty())
    j.veredicto = Veredicto::Encontrada;
  else if (creible)
    j.veredicto = Veredicto::AusenteCreida;
  else
    j.veredicto = Veredicto::AusentePronto;
  return j;
}

JuicioDuplicado JuzgarDuplicado(const Relectura& r) {
  JuicioDuplicado j;
  const int id = r.IdPedidoWeb;
  const auto sin = [&](const QString& motivo = kNoResponde) {
    j.veredicto = Repetida(r) ? Duplicado::SinLecturaRepetida : Duplicado::SinLectura;
    if (Repetida(r)) j.Motivo = motivo;
    return j;
  };
  const auto otra = [&](const QString& motivo) {
    j.veredicto = Duplicado::OtraVenta;
    j.Motivo = motivo;
    return j;
  };
  if (!r.Leidas) return sin();
  // The record the answer named.
  const clPedidoReimpresion* leida = nullptr;
  for (const clPedidoReimpresion& l : *r.Leidas)
    if (!leida && l.Respuesta == 0 && id > 0 && l.Pedido.IdPedido == id) leida = &l;
  const bool suLugar = leida && MismoLugar(leida->Pedido, r);
  const Momento momento = suLugar ? MomentoDe(leida->Pedido, r) : Momento::Otro;
  const bool cancelada = leida && leida->Pedido.IdEstatusPedido == kIdEstatusCancelado;
  // This sale's record cancelled stops it whatever else the answer holds.
  if (suLugar && momento == Momento::Mismo && cancelada) {
    j.IdPedidoWeb = id;
    j.veredicto = Duplicado::EstaVentaCancelada;
    return j;
  }
  // An answer without the record it named tells nothing of it.
  if (!Respondida(*r.Leidas) || !leida) return sin();
  if (!suLugar || momento == Momento::Otro) return otra(OtraVenta(r, id));
  // A header that never went cannot be a duplicate of itself unless its
  // moment says so: a rounded or missing one could be another sale's of
  // the same goods, and its pieces would then be taken for this sale's.
  if (r.NuncaEnviada && momento == Momento::Incierto && !SoloOtraZona(leida->Pedido, r))
    return otra(OtraVenta(r, id));
  // Its payments and lines one to one, its status aside: a cancel of a
  // record that may be another sale's stops nothing of this one.
  Relectura piezas = r;
  piezas.UnoAUno = true;
  // Nothing of the sale but its header went from here: an absence is the
  // back office's word.
  piezas.EsperaPasada = true;
  for (clPedidoReimpresion& l : *piezas.Leidas)
    if (l.Pedido.IdPedido == id) l.Pedido.IdEstatusPedido = 0;
  j.Piezas = Juzgar(piezas);
  switch (j.Piezas.veredicto) {
    case Veredicto::NoEsEstaVenta:
      return otra(j.Piezas.Motivo);
    case Veredicto::SinLectura:
    case Veredicto::SinLecturaRepetida:
      return sin(j.Piezas.Motivo.isEmpty() ? kNoResponde : j.Piezas.Motivo);
    default:
      break;
  }
  // A moment that cannot tell leaves it to the pieces: a record holding
  // none of them tells nothing.
  const bool vacia = leida->lstDetalles.isEmpty() && Centavos(leida->Pedido.ImportePagado) == 0;
  if (momento == Momento::Incierto && vacia) {
    j.veredicto = Duplicado::Indistinta;
    j.Motivo = QStringLiteral(
                   "el back office tiene una venta con la serie %1 y el folio %2 (id %3) que no se "
                   "distingue de esta")
                   .arg(r.Serie.trimmed())
                   .arg(r.Folio)
                   .arg(id);
    return j;
  }
  j.IdPedidoWeb = id;
  j.veredicto = cancelada ? Duplicado::EstaVentaCancelada : Duplicado::EstaVenta;
  j.Diferencia = Diferencia(leida->Pedido, r.Importe);
  return j;
}

Juicio JuzgarPiezasDelRegistro(const Relectura& r) {
  Relectura solo = r;
  if (solo.Leidas) {
    // Another record under its series and folio is the link's concern,
    // judged when it was made, not its pieces'.
    solo.Leidas->removeIf([&](const clPedidoReimpresion& l) {
      return l.Respuesta == 0 && l.Pedido.IdPedido > 0 && l.Pedido.IdPedido != r.IdPedidoWeb;
    });
    // Answered where the back office keeps the sale, without that record:
    // the link is not to this sale's (an id once taken on trust).
    bool suyo = false;
    for (const clPedidoReimpresion& l : *solo.Leidas) suyo |= l.Pedido.IdPedido == r.IdPedidoWeb;
    if (!suyo && Respondida(*r.Leidas))
      return Sin(
          Veredicto::NoEsEstaVenta,
          QStringLiteral("el back office no tiene el id %1 con la serie %2 y el folio %3 de esta venta")
              .arg(r.IdPedidoWeb)
              .arg(r.Serie.trimmed())
              .arg(r.Folio));
  }
  return Juzgar(solo);
}

std::optional<int> RegistroIncierto(const Relectura& r) {
  if (!r.Leidas || !Respondida(*r.Leidas)) return std::nullopt;
  std::optional<int> id;
  for (const clPedidoReimpresion& l : *r.Leidas) {
    if (l.Pedido.IdPedido <= 0 || !MismoLugar(l.Pedido, r)) continue;
    const Momento m = MomentoDe(l.Pedido, r);
    if (m == Momento::Mismo) return std::nullopt;
    if (m == Momento::Incierto && !id) id = l.Pedido.IdPedido;
  }
  return id;
}

namespace {

// "la venta A101"; one under this sale's series and folio is "otra".
QString VentaDelRegistro(const backoffice::clPedidoComercial& p, const SenasVenta& v) {
  const QString nombre = p.Serie.trimmed() + QString::number(p.Folio);
  if (!MismoFolio(p, v)) return QStringLiteral("la venta %1").arg(nombre);
  if (p.IdCaja != v.IdCaja) return QStringLiteral("otra venta %1, de la caja %2,").arg(nombre).arg(p.IdCaja);
  return QStringLiteral("otra venta %1").arg(nombre);
}

JuicioId DeOtra(const QString& motivo) { return {DuenoId::OtraVenta, motivo}; }

}  // namespace

JuicioId JuzgarIdTecleado(const Relectura& r, int id,
                          const std::optional<QList<backoffice::clPedidoComercial>>& delPeriodo) {
  if (!r.Leidas || !Respondida(*r.Leidas)) return {DuenoId::SinLectura, kNoResponde};
  const clPedidoReimpresion* leida = nullptr;
  for (const clPedidoReimpresion& l : *r.Leidas)
    if (!leida && l.Pedido.IdPedido == id) leida = &l;
  if (leida && MismoLugar(leida->Pedido, r)) {
    // A moment that cannot tell is the manager's to settle; one that truly
    // differs is another sale's.
    if (MomentoDe(leida->Pedido, r) == Momento::Otro)
      return DeOtra(QStringLiteral("El id %1 es de %2 en el back office: su momento no es el de esta.")
                        .arg(id)
                        .arg(VentaDelRegistro(leida->Pedido, r)));
    // Nothing but its header went from here while it waited: what else the
    // record holds (another copy of this store sent it) must be this sale's
    // pieces one to one, its status aside.
    if (leida->lstDetalles.isEmpty() && Centavos(leida->Pedido.ImportePagado) == 0)
      return {DuenoId::EstaVenta, {}};
    Relectura piezas = r;
    piezas.IdPedidoWeb = id;
    piezas.UnoAUno = true;
    piezas.EsperaPasada = true;
    for (clPedidoReimpresion& l : *piezas.Leidas)
      if (l.Pedido.IdPedido == id) l.Pedido.IdEstatusPedido = 0;
    const Juicio j = JuzgarPiezasDelRegistro(piezas);
    if (j.veredicto == Veredicto::SinLectura || j.veredicto == Veredicto::SinLecturaRepetida)
      return {DuenoId::SinLectura, j.Motivo.isEmpty() ? kNoResponde : j.Motivo};
    if (j.veredicto == Veredicto::NoEsEstaVenta)
      return DeOtra(QStringLiteral("El id %1 tiene en el back office líneas o pagos que no son los de esta "
                                   "venta: no se puede tomar como esta venta.")
                        .arg(id));
    return {DuenoId::EstaVenta, {}};
  }
  if (leida)
    return DeOtra(QStringLiteral("El id %1 es de %2 en el back office.")
                      .arg(id)
                      .arg(VentaDelRegistro(leida->Pedido, r)));
  const bool periodo =
      delPeriodo && !delPeriodo->isEmpty() && backoffice::soap::EstadoDe(delPeriodo->front()).Exito();
  if (!periodo)
    return DeOtra(
        QStringLiteral("El id %1 no es de esta venta en el back office: no está con su serie %2, su folio %3 "
                       "y su caja %4.")
            .arg(id)
            .arg(r.Serie.trimmed())
            .arg(r.Folio)
            .arg(r.IdCaja));
  for (const backoffice::clPedidoComercial& p : backoffice::soap::FilasTrasEstado(*delPeriodo))
    if (p.IdPedido == id)
      return DeOtra(
          QStringLiteral("El id %1 es de %2 en el back office.").arg(id).arg(VentaDelRegistro(p, r)));
  return {DuenoId::SinVenta,
          QStringLiteral("El back office no tiene una venta con el id %1 (ni con la serie y el folio de esta "
                         "venta, ni entre las ventas de sus fechas).")
              .arg(id)};
}

}  // namespace zarvo::sync

#include "sync/RelecturaVenta.h"

#include <cmath>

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

bool MismoFolio(const backoffice::clPedidoComercial& p, const Relectura& r) {
  return p.Folio == r.Folio && p.Serie.trimmed().compare(r.Serie.trimmed(), Qt::CaseInsensitive) == 0;
}

// A header's record names this sale only with its register and the total
// it was charged, when those are known.
bool MismaVenta(const backoffice::clPedidoComercial& p, const Relectura& r) {
  return !r.Importe || (p.IdCaja == r.IdCaja && std::abs(p.ImporteTotal.ToDouble() - *r.Importe) < 0.005);
}

QString OtraVenta(const Relectura& r, int idPedidoWeb) {
  return QStringLiteral("el back office tiene otra venta con la serie %1 y el folio %2 (id %3)")
      .arg(r.Serie.trimmed())
      .arg(r.Folio)
      .arg(idPedidoWeb);
}

// Lines: each back-office line no local one claims is matched to a local
// line in flight of the same product, quantity, remarks and package.
void CotejarLineas(const Relectura& r, const clPedidoReimpresion& leida, Juicio& j) {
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
  const double enWeb = leida.Pedido.ImportePagado.ToDouble();
  QList<quint32> lecturas;
  if (enCurso.size() <= kMaximo)
    for (quint32 conjunto = 0; conjunto < (quint32(1) << enCurso.size()); ++conjunto) {
      double suma = pagado;
      for (qsizetype k = 0; k < enCurso.size(); ++k)
        if (conjunto & (quint32(1) << k)) suma += netos[k];
      if (std::abs(suma - enWeb) < 0.005) lecturas.append(conjunto);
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

Juicio Juzgar(const Relectura& r) {
  if (!r.Leidas || !Respondida(*r.Leidas)) return SinLectura(r);
  // Only a record that names this sale's id, series and folio is this
  // sale's; one that names only some of them is another's, and a read that
  // names none did not find it. A header in doubt has no id yet: its series
  // and folio name it.
  const bool encabezado = r.IdPedidoWeb <= 0;
  const clPedidoReimpresion* propia = nullptr;
  for (const clPedidoReimpresion& l : *r.Leidas) {
    const bool mismoFolio = MismoFolio(l.Pedido, r);
    const bool mismoId =
        encabezado ? mismoFolio && l.Pedido.IdPedido > 0 : l.Pedido.IdPedido == r.IdPedidoWeb;
    if (encabezado && mismoId && mismoFolio && !MismaVenta(l.Pedido, r))
      return Sin(Veredicto::NoEsEstaVenta, OtraVenta(r, l.Pedido.IdPedido));
    if (mismoId && mismoFolio) {
      // Named twice in two ways: nothing it says is settled.
      if (propia && Distintas(*propia, l)) return SinLectura(r, kDosRegistros);
      propia = &l;
    } else if (mismoId || mismoFolio) {
      return Sin(Veredicto::NoEsEstaVenta,
                 QStringLiteral("el back office devolvió otra venta (id %1, serie %2, folio %3)")
                     .arg(l.Pedido.IdPedido)
                     .arg(l.Pedido.Serie.trimmed())
                     .arg(l.Pedido.Folio));
    }
  }
  const bool creible =
      r.EsperaPasada || EsperaCumplida(r.Perdida, r.Ahora, r.TranscurridoMs, r.PlazoLlamadasMs);
  // Its own record says the back office cancelled it: what it shows is
  // still settled, the rest never goes.
  const bool cancelada = propia && propia->Pedido.IdEstatusPedido == kIdEstatusCancelado;
  if (encabezado) {
    Juicio j;
    j.veredicto = propia    ? Veredicto::Encontrada
                  : creible ? Veredicto::AusenteCreida
                            : Veredicto::AusentePronto;
    if (propia) j.IdPedidoWeb = propia->Pedido.IdPedido;
    if (cancelada) j.veredicto = Veredicto::Cancelada;
    return j;
  }
  if (!propia) return SinLectura(r);

  Juicio j;
  CotejarLineas(r, *propia, j);
  const Cotejo cotejo = CotejarPagos(r, *propia, j);
  if (cancelada) {
    j.veredicto = Veredicto::Cancelada;
    return j;
  }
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

JuicioDuplicado JuzgarDuplicado(const Relectura& r, int idDuplicado, int idCaja, double importe) {
  JuicioDuplicado j;
  if (!r.Leidas || !Respondida(*r.Leidas)) {
    j.veredicto = Repetida(r) ? Duplicado::SinLecturaRepetida : Duplicado::SinLectura;
    if (Repetida(r)) j.Motivo = kNoResponde;
    return j;
  }
  // The record the answer named, else the one under this series and folio.
  const clPedidoReimpresion* leida = nullptr;
  for (const clPedidoReimpresion& l : *r.Leidas)
    if (l.Pedido.IdPedido > 0 && l.Pedido.IdPedido == idDuplicado) leida = &l;
  for (const clPedidoReimpresion& l : *r.Leidas)
    if (!leida && l.Pedido.IdPedido > 0 && MismoFolio(l.Pedido, r)) leida = &l;
  Relectura venta = r;
  venta.IdCaja = idCaja;
  venta.Importe = importe;
  if (!leida || leida->Pedido.IdPedido != idDuplicado || !MismoFolio(leida->Pedido, r) ||
      !MismaVenta(leida->Pedido, venta)) {
    j.veredicto = Duplicado::OtraVenta;
    j.Motivo = OtraVenta(r, idDuplicado);
    return j;
  }
  j.IdPedidoWeb = idDuplicado;
  j.veredicto = leida->Pedido.IdEstatusPedido == kIdEstatusCancelado ? Duplicado::EstaVentaCancelada
                                                                     : Duplicado::EstaVenta;
  return j;
}

}  // namespace zarvo::sync

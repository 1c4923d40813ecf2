#include "sync/RelecturaVenta.h"

#include <cmath>

namespace zarvo::sync {

namespace {

using backoffice::clDetallePedidoComercial;
using backoffice::clPedidoReimpresion;

const QString kNoResponde = QStringLiteral("el back office no responde la consulta");

bool MismoFolio(const backoffice::clPedidoComercial& p, const Relectura& r) {
  return p.Folio == r.Folio && p.Serie.trimmed().compare(r.Serie.trimmed(), Qt::CaseInsensitive) == 0;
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
  for (const auto& l : r.Lineas) {
    // A line removed or sent since is settled already.
    if (!r.LineasEnCurso.contains(l.IdDetalleLocal) || l.Baja || l.EnviadoWeb || l.IdDetallePedido > 0)
      continue;
    bool hallada = false;
    for (qsizetype i = 0; i < libres.size() && !hallada; ++i) {
      const auto& w = libres[i];
      if (w.IdProducto == l.IdProducto && std::abs(w.Cantidad.ToDouble() - l.Cantidad) < 1e-9 &&
          w.Observaciones == l.Observaciones && w.IdPaquete == l.IdPaquete) {
        j.LineasHalladas.append({l.IdDetalleLocal, w.IdDetallePedido});
        libres.removeAt(i);
        hallada = true;
      }
    }
    if (!hallada) j.LineasAusentes.append(l.IdDetalleLocal);
  }
}

// Payments: the amount the back office counts as paid tells how many of
// those in flight, in the order sent, it holds. False when no count adds up.
bool CotejarPagos(const Relectura& r, const clPedidoReimpresion& leida, Juicio& j) {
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
  const double enWeb = leida.Pedido.ImportePagado.ToDouble();
  for (qsizetype k = 0; k <= enCurso.size(); ++k) {
    if (std::abs(pagado - enWeb) < 0.005) {
      j.PagosHallados = enCurso.mid(0, k);
      j.PagosAusentes = enCurso.mid(k);
      return true;
    }
    if (k < enCurso.size()) pagado += netos[k];
  }
  j.PagosAusentes = enCurso;
  return false;
}

Juicio Sin(Veredicto v, QString motivo = {}) {
  Juicio j;
  j.veredicto = v;
  j.Motivo = std::move(motivo);
  return j;
}

Juicio SinLectura(const Relectura& r) {
  return r.LecturasFallidas + 1 >= kLecturasFallidasParaGerente
             ? Sin(Veredicto::SinLecturaRepetida, kNoResponde)
             : Sin(Veredicto::SinLectura);
}

}  // namespace

bool EsperaCumplida(const QDateTime& perdida, const QDateTime& ahora, qint64 plazoLlamadasMs) {
  return perdida.isValid() && ahora.isValid() && perdida.msecsTo(ahora) >= 2 * plazoLlamadasMs;
}

Juicio Juzgar(const Relectura& r) {
  if (!r.Leidas) return SinLectura(r);
  // Only a record that names this sale's id, series and folio is this
  // sale's; one that names only some of them is another's, and a read that
  // names none did not find it.
  const clPedidoReimpresion* propia = nullptr;
  for (const clPedidoReimpresion& l : *r.Leidas) {
    if (l.Respuesta != 0) continue;
    const bool mismoId = l.Pedido.IdPedido == r.IdPedidoWeb, mismoFolio = MismoFolio(l.Pedido, r);
    if (mismoId && mismoFolio) {
      propia = &l;
    } else if (mismoId || mismoFolio) {
      return Sin(Veredicto::NoEsEstaVenta,
                 QStringLiteral("el back office devolvió otra venta (id %1, serie %2, folio %3)")
                     .arg(l.Pedido.IdPedido)
                     .arg(l.Pedido.Serie.trimmed())
                     .arg(l.Pedido.Folio));
    }
  }
  if (!propia) return SinLectura(r);

  Juicio j;
  CotejarLineas(r, *propia, j);
  const bool cuadra = CotejarPagos(r, *propia, j);
  const bool creible = EsperaCumplida(r.Perdida, r.Ahora, r.PlazoLlamadasMs);
  // A paid amount no count adds up to may still be a late apply of a later
  // payment: only a read made after the wait is taken at its word.
  if (!cuadra && creible)
    return Sin(Veredicto::NoEsEstaVenta,
               QStringLiteral("el importe pagado en el back office no corresponde"));
  if (j.LineasAusentes.isEmpty() && j.PagosAusentes.isEmpty())
    j.veredicto = Veredicto::Encontrada;
  else if (creible)
    j.veredicto = Veredicto::AusenteCreida;
  else
    j.veredicto = Veredicto::AusentePronto;
  return j;
}

}  // namespace zarvo::sync

/*
 * Test double for the promotions catalogue, backed by public containers that a test fills and
 * edits directly. Agregar stores a promotion open to everyone, and the overrides answer from the
 * same list and sets, so an edit shows on the next call. Candidatas filters by product alone,
 * which leaves customer, period and hours for the caller to check.
 */
#pragma once

#include <QMap>
#include <QSet>
#include <algorithm>

#include "sale/CatalogoPromociones.h"

namespace zarvo::prueba {

// The promotions of a sale, in memory: every promotion is offered to the
// products and customers it names, or to all with "-1".
class PromocionesMemoria : public CatalogoPromociones {
 public:
  QList<Promocion> promociones;
  QMap<int, QSet<int>> productos;  // promotion → product ids
  QMap<int, QSet<int>> clientes;   // promotion → customer ids
  int lecturas = 0;

  // Open all day, active, for every product and customer.
  Promocion& Agregar(int id, int tipo, const QString& tipoDescuento) {
    Promocion p;
    p.IdPromocion = id;
    p.Nombre = QStringLiteral("Promoción %1").arg(id);
    p.Descripcion = QStringLiteral("Descripción %1").arg(id);
    p.IdTipoPromocion = tipo;
    p.TipoPromocion = QStringLiteral("Tipo %1").arg(tipo);
    p.IdEstatusPromocion = 1;
    p.AplicaTodosProductos = QStringLiteral("-1");
    p.AplicaTodosClientes = QStringLiteral("-1");
    p.TipoDescuento = tipoDescuento;
    p.PeriodoPromocion = QStringLiteral("ABIERTO");
    for (HorarioPromocion& h : p.Horarios) h.Activo = QStringLiteral("0");
    promociones.append(p);
    // The reference points into promociones, so finish editing through it before the next Agregar
    // or a clear, which can invalidate it.
    return promociones.last();
  }

  QList<PromocionCandidata> Candidatas(int idProducto, int) override {
    ++lecturas;
    QList<PromocionCandidata> lista;
    for (const Promocion& p : promociones)
      if (p.AplicaTodosProductos == QLatin1String("-1") ||
          productos.value(p.IdPromocion).contains(idProducto))
        lista.append({p.IdPromocion, p.TipoDescuento, p.IdTipoPromocion, p.Cantidad1});
    // TipoDescuento runs downwards, so "S" comes before "A"; then the lower type, then the lower
    // Cantidad1. Full ties keep the order in which they were added.
    std::stable_sort(lista.begin(), lista.end(), [](const auto& a, const auto& b) {
      if (a.TipoDescuento != b.TipoDescuento) return a.TipoDescuento > b.TipoDescuento;
      if (a.IdTipoPromocion != b.IdTipoPromocion) return a.IdTipoPromocion < b.IdTipoPromocion;
      return a.Cantidad1 < b.Cantidad1;
    });
    return lista;
  }
  std::optional<Promocion> PromocionPorId(int id) override {
    for (const Promocion& p : promociones)
      if (p.IdPromocion == id) return p;
    return std::nullopt;
  }
  bool AplicaACliente(int id, int idCliente, const QString& todos) override {
    // The "-1" is looked for in the caller's argument, not in the stored promotion.
    return clientes.value(id).contains(idCliente) || todos == QLatin1String("-1");
  }
  bool AplicaAProducto(int id, int idProducto, const QString& todos) override {
    return productos.value(id).contains(idProducto) || todos == QLatin1String("-1");
  }
};

}  // namespace zarvo::prueba

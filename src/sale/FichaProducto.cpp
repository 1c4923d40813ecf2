/*
 * Answers a line's pricing reads from its ficha and goes to the store only on a miss, keeping what
 * it finds. Both wrappers work on references, so the wrapped reader and the ficha must outlive
 * them. Nothing here expires or refreshes an entry: a change in the store stays unseen by a ficha
 * that already holds the old answer.
 */
#include "sale/FichaProducto.h"

namespace zarvo {

Ficha NuevaFicha(const TProducto& producto) {
  auto ficha = std::make_shared<FichaProducto>();
  ficha->IdProducto = producto.IdProducto;
  ficha->Producto = producto;
  return ficha;
}

TProducto CatalogoConFicha::ProductoPorIdProducto(int idProducto) {
  // Another product's row is passed through and not kept, since the ficha has room for one product
  // only.
  if (idProducto != ficha_.IdProducto) return catalogo_.ProductoPorIdProducto(idProducto);
  if (!ficha_.Producto) ficha_.Producto = catalogo_.ProductoPorIdProducto(idProducto);
  return *ficha_.Producto;
}

QList<ImpuestoLinea> CatalogoConFicha::ImpuestosProducto(int idProducto, const QString& aplicarEn) {
  if (idProducto != ficha_.IdProducto) return catalogo_.ImpuestosProducto(idProducto, aplicarEn);
  const auto it = ficha_.Impuestos.constFind(aplicarEn);
  if (it != ficha_.Impuestos.cend()) return *it;
  // The store is read before insert runs, so a read that throws leaves no entry. An empty list is
  // kept like any other and not asked for again.
  return *ficha_.Impuestos.insert(aplicarEn, catalogo_.ImpuestosProducto(idProducto, aplicarEn));
}

QList<PromocionCandidata> PromocionesConFicha::Candidatas(int idProducto, int idCategoria) {
  const QPair<int, int> clave(idProducto, idCategoria);
  const auto it = ficha_.Candidatas.constFind(clave);
  if (it != ficha_.Candidatas.cend()) return *it;
  return *ficha_.Candidatas.insert(clave, promociones_.Candidatas(idProducto, idCategoria));
}

std::optional<Promocion> PromocionesConFicha::PromocionPorId(int idPromocion) {
  const auto it = ficha_.Promociones.constFind(idPromocion);
  if (it != ficha_.Promociones.cend()) return *it;
  // A nullopt is kept too; finding the key is what tells a promotion known to be missing from one
  // not yet asked for.
  return *ficha_.Promociones.insert(idPromocion, promociones_.PromocionPorId(idPromocion));
}

bool PromocionesConFicha::AplicaACliente(int idPromocion, int idCliente, const QString& aplicaTodosClientes) {
  const QPair<int, int> clave(idPromocion, idCliente);
  const auto it = ficha_.AplicaCliente.constFind(clave);
  if (it != ficha_.AplicaCliente.cend()) return *it;
  // The key leaves out aplicaTodosClientes: the first answer for a pair serves later calls
  // whatever that text says, so callers must pass the same one for the same promotion.
  return *ficha_.AplicaCliente.insert(
      clave, promociones_.AplicaACliente(idPromocion, idCliente, aplicaTodosClientes));
}

bool PromocionesConFicha::AplicaAProducto(int idPromocion, int idProducto,
                                          const QString& aplicaTodosProductos) {
  const QPair<int, int> clave(idPromocion, idProducto);
  const auto it = ficha_.AplicaProducto.constFind(clave);
  if (it != ficha_.AplicaProducto.cend()) return *it;
  return *ficha_.AplicaProducto.insert(
      clave, promociones_.AplicaAProducto(idPromocion, idProducto, aplicaTodosProductos));
}

}  // namespace zarvo

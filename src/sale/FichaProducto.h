#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <optional>

#include "core/records/EProducto.h"
#include "sale/CatalogoPromociones.h"
#include "sale/CatalogoVenta.h"

namespace zarvo {

// What pricing a line again reads of the store, kept on the line from when
// it was added: its product's row (ten list prices, own discount, category,
// fiscal quantity), its taxes and the promotions offered for it. Filled the
// first time each is asked, so a recalculation of the ticket reads nothing
// per line.
struct FichaProducto {
  int IdProducto = 0;
  std::optional<TProducto> Producto;
  QHash<QString, QList<ImpuestoLinea>> Impuestos;                // by group
  QHash<QPair<int, int>, QList<PromocionCandidata>> Candidatas;  // by (product, category)
  QHash<int, std::optional<Promocion>> Promociones;
  QHash<QPair<int, int>, bool> AplicaProducto;  // by (promotion, product)
  QHash<QPair<int, int>, bool> AplicaCliente;   // by (promotion, customer)
};

using Ficha = std::shared_ptr<FichaProducto>;

// The ficha of a product just read.
Ficha NuevaFicha(const TProducto& producto);

// The catalogue as one line sees it: its product's row and taxes come from
// the line's ficha (read once into it), anything else from the store.
class CatalogoConFicha final : public CatalogoVenta {
 public:
  CatalogoConFicha(CatalogoVenta& catalogo, FichaProducto& ficha) : catalogo_(catalogo), ficha_(ficha) {}

  TProducto ProductoPorIdProducto(int idProducto) override;
  QList<ImpuestoLinea> ImpuestosProducto(int idProducto, const QString& aplicarEn) override;

  AProducto ProductosPorNumeroPorCodigo(const QString& texto) override {
    return catalogo_.ProductosPorNumeroPorCodigo(texto);
  }
  TProducto ProductoPorCodigo(const QString& barcode) override {
    return catalogo_.ProductoPorCodigo(barcode);
  }
  TProducto ProductoPorNumero(const QString& numero) override { return catalogo_.ProductoPorNumero(numero); }
  AProducto ProductosPorNumeroPorDescripcionLike(const QString& codigo, const QString& descripcion,
                                                 int idCliente) override {
    return catalogo_.ProductosPorNumeroPorDescripcionLike(codigo, descripcion, idCliente);
  }
  TUnidadProducto UnidadProducto(const TProducto& producto) override {
    return catalogo_.UnidadProducto(producto);
  }
  double FactorConversion(const QString& claveUnidadVenta, const QString& claveUnidadBase) override {
    return catalogo_.FactorConversion(claveUnidadVenta, claveUnidadBase);
  }
  bool ClienteDesglosaImpuestos(int idCliente) override {
    return catalogo_.ClienteDesglosaImpuestos(idCliente);
  }
  std::optional<QString> RestriccionHorario(int idCategoria, const QDateTime& ahora) override {
    return catalogo_.RestriccionHorario(idCategoria, ahora);
  }
  CostoProducto Costo(int idProducto) override { return catalogo_.Costo(idProducto); }
  ReglasCosto LeerReglasCosto() override { return catalogo_.LeerReglasCosto(); }
  bool SolicitarAutorizacionEliminarProducto() override {
    return catalogo_.SolicitarAutorizacionEliminarProducto();
  }
  std::optional<bd::GrupoLecturas> AgruparLecturas() override { return catalogo_.AgruparLecturas(); }

 private:
  CatalogoVenta& catalogo_;
  FichaProducto& ficha_;
};

// The promotions as one line sees them: each answer read once into the
// line's ficha. A read that throws keeps nothing, so it throws again next time.
class PromocionesConFicha final : public CatalogoPromociones {
 public:
  PromocionesConFicha(CatalogoPromociones& promociones, FichaProducto& ficha)
      : promociones_(promociones), ficha_(ficha) {}

  QList<PromocionCandidata> Candidatas(int idProducto, int idCategoria) override;
  std::optional<Promocion> PromocionPorId(int idPromocion) override;
  bool AplicaACliente(int idPromocion, int idCliente, const QString& aplicaTodosClientes) override;
  bool AplicaAProducto(int idPromocion, int idProducto, const QString& aplicaTodosProductos) override;

 private:
  CatalogoPromociones& promociones_;
  FichaProducto& ficha_;
};

}  // namespace zarvo

#pragma once

#include <functional>

#include "core/Sesion.h"
#include "sale/CatalogoVenta.h"

namespace zarvo {

namespace bd {
class Conexion;
}

// The sale's catalogue over the local store, limited to one company (the
// active IdEmpresaActual). Readers never throw: a store failure is logged and
// gives the neutral value (an empty product, no taxes, no cost, every cost
// rule off, a manager key asked for deleting). The hours check is the
// exception: its failure reaches the caller, so an unreadable row never
// lets a product through unnoticed.
class CatalogoVentaBD final : public CatalogoVenta {
 public:
  // A fixed company.
  CatalogoVentaBD(bd::Conexion& conexion, int idEmpresa)
      : conexion_(conexion), idEmpresa_([idEmpresa] { return idEmpresa; }) {}
  // The session's IdEmpresaActual at each read: it changes with the
  // settings and the login. The context must outlive the catalogue.
  CatalogoVentaBD(bd::Conexion& conexion, const ContextoCaja& contexto)
      : conexion_(conexion), idEmpresa_([&contexto] { return contexto.IdEmpresaActual; }) {}

  AProducto ProductosPorNumeroPorCodigo(const QString& texto) override;
  TProducto ProductoPorCodigo(const QString& barcode) override;
  TProducto ProductoPorNumero(const QString& numero) override;
  TProducto ProductoPorIdProducto(int idProducto) override;
  AProducto ProductosPorNumeroPorDescripcionLike(const QString& codigo, const QString& descripcion,
                                                 int idCliente) override;

  TUnidadProducto UnidadProducto(const TProducto& producto) override;
  double FactorConversion(const QString& claveUnidadVenta, const QString& claveUnidadBase) override;
  UnidadesVentaProducto UnidadesVenta(const TProducto& producto) override;

  QList<ImpuestoLinea> ImpuestosProducto(int idProducto, const QString& aplicarEn) override;
  bool ClienteDesglosaImpuestos(int idCliente) override;

  std::optional<QString> RestriccionHorario(int idCategoria, const QDateTime& ahora) override;

  CostoProducto Costo(int idProducto) override;
  ReglasCosto LeerReglasCosto() override;
  bool SolicitarAutorizacionEliminarProducto() override;
  qint64 VersionCatalogo() override;
  std::optional<bd::GrupoLecturas> AgruparLecturas() override {
    return std::optional<bd::GrupoLecturas>(std::in_place, conexion_);
  }

 private:
  bd::Conexion& conexion_;
  std::function<int()> idEmpresa_;
};

}  // namespace zarvo

#pragma once

#include <functional>

#include "core/Sesion.h"
#include "sale/CatalogoPromociones.h"

namespace zarvo {

namespace bd {
class Conexion;
}

// The promotions over the local store for the active company. A store
// failure (an unknown column too) is logged and thrown as a LecturaFallida:
// the line is not priced without its promotions.
class CatalogoPromocionesBD final : public CatalogoPromociones {
 public:
  CatalogoPromocionesBD(bd::Conexion& conexion, int idEmpresa)
      : conexion_(conexion), idEmpresa_([idEmpresa] { return idEmpresa; }) {}
  // The session's IdEmpresaActual at each read.
  CatalogoPromocionesBD(bd::Conexion& conexion, const ContextoCaja& contexto)
      : conexion_(conexion), idEmpresa_([&contexto] { return contexto.IdEmpresaActual; }) {}

  QList<PromocionCandidata> Candidatas(int idProducto, int idCategoria) override;
  std::optional<Promocion> PromocionPorId(int idPromocion) override;
  bool AplicaACliente(int idPromocion, int idCliente, const QString& aplicaTodosClientes) override;
  bool AplicaAProducto(int idPromocion, int idProducto, const QString& aplicaTodosProductos) override;

 private:
  bd::Conexion& conexion_;
  std::function<int()> idEmpresa_;
};

}  // namespace zarvo

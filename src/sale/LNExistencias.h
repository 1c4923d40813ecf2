#pragma once

#include <functional>

#include "core/Sesion.h"
#include "sale/ExistenciasVenta.h"

namespace zarvo {

namespace bd {
class Conexion;
}

// The sale's stock of layers and characteristics, its stock setting and its
// packages over the local store. Each take and give-back is one UPDATE that
// does the arithmetic itself, so two connections moving the same row never
// lose a movement. Store failures reach the caller: a stock that could not
// be read or moved is never taken for a success.
class ExistenciasVentaBD final : public ExistenciasVenta {
 public:
  // A fixed company and warehouse.
  ExistenciasVentaBD(bd::Conexion& conexion, int idEmpresa, int idAlmacen)
      : conexion_(conexion),
        idEmpresa_([idEmpresa] { return idEmpresa; }),
        idAlmacen_([idAlmacen] { return idAlmacen; }) {}
  // The session's company and its register's warehouse at each call.
  ExistenciasVentaBD(bd::Conexion& conexion, const ContextoCaja& contexto)
      : conexion_(conexion),
        idEmpresa_([&contexto] { return contexto.IdEmpresaActual; }),
        idAlmacen_([&contexto] { return contexto.CajaActual.IdAlmacen; }) {}

  std::optional<bool> ValidarExistencia() override;
  std::optional<int> TipoCategoriaProducto(int idProducto) override;
  QList<CapaProducto> CapasProducto(int idProducto) override;
  QList<CaracteristicaProducto> CaracteristicasProducto(int idProducto) override;
  std::optional<CaracteristicaProducto> CaracteristicaPorNumero(const QString& numero) override;
  double Existencia(OrigenExistencia origen, int id) override;
  void Descontar(OrigenExistencia origen, int id, double cantidad) override;
  void Aumentar(OrigenExistencia origen, int id, double cantidad) override;
  PaqueteVenta Paquete(const QString& codigo, int idCliente) override;

 private:
  void Mover(OrigenExistencia origen, int id, double cantidad);

  bd::Conexion& conexion_;
  std::function<int()> idEmpresa_;
  std::function<int()> idAlmacen_;
};

}  // namespace zarvo

/*
 * Connects the sale's catalogue interface to the functions that query the local store. Nearly all
 * methods just pass on the shared connection and, where the query depends on it, the company id,
 * which is evaluated at the call so that a company change takes effect on the next read. Nothing
 * read is kept here; VersionCatalogo lets a caller that keeps results notice they may be stale.
 */
#include "sale/CatalogoVentaBD.h"

#include "core/modules/LNConversionesUnidadesMedida.h"
#include "sale/LNBusquedaProductos.h"
#include "sale/LNCategoriasHorarios.h"
#include "sale/LNConfiguracionesVenta.h"
#include "sale/LNProductos.h"
#include "sale/LNProductosImpuestos.h"

namespace zarvo {

AProducto CatalogoVentaBD::ProductosPorNumeroPorCodigo(const QString& texto) {
  return ObtenerProductosPorNumeroPorCodigo(conexion_, idEmpresa_(), texto);
}

TProducto CatalogoVentaBD::ProductoPorCodigo(const QString& barcode) {
  return ObtenerProductoPorCodigo(conexion_, idEmpresa_(), barcode);
}

TProducto CatalogoVentaBD::ProductoPorNumero(const QString& numero) {
  return ObtenerProductoPorNumero(conexion_, idEmpresa_(), numero);
}

TProducto CatalogoVentaBD::ProductoPorIdProducto(int idProducto) {
  return ObtenerProductoPorIdProducto(conexion_, idEmpresa_(), idProducto);
}

AProducto CatalogoVentaBD::ProductosPorNumeroPorDescripcionLike(const QString& codigo,
                                                                const QString& descripcion, int idCliente) {
  return ObtenerProductosPorNumeroPorDescripcionLike(conexion_, idEmpresa_(), idCliente, codigo, descripcion);
}

TUnidadProducto CatalogoVentaBD::UnidadProducto(const TProducto& producto) {
  return ObtenerUnidadProducto(conexion_, idEmpresa_(), producto);
}

// SQLite changes data_version when another connection commits, not when this one does. The number
// means nothing by itself: compare it with an earlier value read through the same connection.
qint64 CatalogoVentaBD::VersionCatalogo() {
  bd::Sentencia version = conexion_.Preparar("PRAGMA data_version");
  return version.Siguiente() ? version.Entero64En(0) : 0;
}

// Replaces the interface's default, which offers only the base and the sale unit.
UnidadesVentaProducto CatalogoVentaBD::UnidadesVenta(const TProducto& producto) {
  return ObtenerUnidadesVentaProducto(conexion_, idEmpresa_(), producto);
}

double CatalogoVentaBD::FactorConversion(const QString& claveUnidadVenta, const QString& claveUnidadBase) {
  return ObtenerFactorConversion(conexion_, idEmpresa_(), claveUnidadVenta, claveUnidadBase);
}

// The lookup goes by product id and tax group alone; no company id is passed.
QList<ImpuestoLinea> CatalogoVentaBD::ImpuestosProducto(int idProducto, const QString& aplicarEn) {
  return ObtenerImpuestosLineaPorAplicarEn(conexion_, idProducto, aplicarEn);
}

bool CatalogoVentaBD::ClienteDesglosaImpuestos(int idCliente) {
  return ObtenerDesglosarImpuestosCliente(conexion_, idCliente);
}

std::optional<QString> CatalogoVentaBD::RestriccionHorario(int idCategoria, const QDateTime& ahora) {
  return ValidarHorarioCategoria(conexion_, idCategoria, ahora);
}

CostoProducto CatalogoVentaBD::Costo(int idProducto) {
  return ObtenerCostoMargenProducto(conexion_, idEmpresa_(), idProducto);
}

ReglasCosto CatalogoVentaBD::LeerReglasCosto() { return ObtenerReglasCosto(conexion_, idEmpresa_()); }

bool CatalogoVentaBD::SolicitarAutorizacionEliminarProducto() {
  // The namespace prefix is required: without it the name would resolve to this method, which
  // takes no arguments, and the call would not compile.
  return zarvo::SolicitarAutorizacionEliminarProducto(conexion_, idEmpresa_());
}

}  // namespace zarvo

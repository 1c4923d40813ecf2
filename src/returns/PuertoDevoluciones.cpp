#include "returns/PuertoDevoluciones.h"

#include "core/Sesion.h"

namespace zarvo {

using namespace backoffice;

PuertoDevolucionesSoap::PuertoDevolucionesSoap(QString urlServiciosWeb, soap::Credenciales credenciales,
                                               QString idDispositivo,
                                               std::shared_ptr<soap::Transporte> transporte)
    : url_(std::move(urlServiciosWeb)),
      credenciales_(std::move(credenciales)),
      idDispositivo_(std::move(idDispositivo)),
      transporte_(std::move(transporte)) {}

QList<clPoliticaDevolucion> PuertoDevolucionesSoap::ObtenerPoliticasDevoluciones() {
  return GetwsPoliticasDevolucionesSoap(url_, transporte_)
      .ObtenerPoliticasDevoluciones(credenciales_, idDispositivo_);
}

std::optional<respuesta> PuertoDevolucionesSoap::ObtenerCantidadDevuelta(int idProducto,
                                                                         int idDetallePedido) {
  return GetwsDetalleDevolucionSoap(url_, transporte_)
      .ObtenerCantidadDevueltaPorIdProductoPorIdDetPedido(credenciales_, idDispositivo_, idProducto,
                                                          idDetallePedido);
}

std::optional<respuesta> PuertoDevolucionesSoap::AgregarDevolucion(
    const DatosAgregarDevolucionRetornaIdIntegrada& datos) {
  return GetwsDevolucionesSoap(url_, transporte_)
      .AgregarDevolucionRetornaIdIntegrada(credenciales_, idDispositivo_, datos);
}

std::optional<respuesta> PuertoDevolucionesSoap::AgregarDetalleDevolucion(
    const DatosAgregarDetalleDevolucionRetornaIdDetalleDevolucion& datos) {
  return GetwsDetalleDevolucionSoap(url_, transporte_)
      .AgregarDetalleDevolucionRetornaIdDetalleDevolucion(credenciales_, idDispositivo_, datos);
}

QList<clDevoluciones> PuertoDevolucionesSoap::ObtenerDevoluciones(const QDateTime& desde,
                                                                  const QDateTime& hasta, int idEstatus,
                                                                  int idAlmacen) {
  return GetwsDevolucionesSoap(url_, transporte_)
      .ObtenerDevolucionesPorFechasPorIdAlmacen(credenciales_, idDispositivo_, desde, hasta, idEstatus,
                                                idAlmacen);
}

QList<clDetalleDevolucion> PuertoDevolucionesSoap::ObtenerDetalleDevolucion(int idDevolucion) {
  return GetwsDetalleDevolucionSoap(url_, transporte_)
      .ObtenerDetalleDevolucion(credenciales_, idDispositivo_, idDevolucion);
}

std::unique_ptr<PuertoDevoluciones> CrearPuertoDevoluciones(const Sesion& sesion) {
  return std::make_unique<PuertoDevolucionesSoap>(
      sesion.UrlServiciosWeb,
      soap::Credenciales{sesion.CuentaServicioWeb, sesion.UsuarioServicioWeb, sesion.ClaveServicioWeb},
      sesion.IdDispositivo);
}

}  // namespace zarvo

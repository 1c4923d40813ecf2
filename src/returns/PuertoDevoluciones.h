#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "backoffice/soap/Operacion.h"
#include "backoffice/soap/Respuesta.h"
#include "backoffice/wsDetalleDevolucion.h"
#include "backoffice/wsDevoluciones.h"
#include "backoffice/wspoliticasdevoluciones.h"

namespace zarvo {

struct Sesion;
namespace backoffice::soap {
class Transporte;
}

// The back-office calls of the returns. Called on a worker; a call throws
// when no answer came (transport, fault, no envelope) and gives nullopt for
// an answer without a result.
class PuertoDevoluciones {
 public:
  virtual ~PuertoDevoluciones() = default;
  virtual QList<backoffice::clPoliticaDevolucion> ObtenerPoliticasDevoluciones() = 0;
  virtual std::optional<backoffice::respuesta> ObtenerCantidadDevuelta(int idProducto,
                                                                       int idDetallePedido) = 0;
  virtual std::optional<backoffice::respuesta> AgregarDevolucion(
      const backoffice::DatosAgregarDevolucionRetornaIdIntegrada& datos) = 0;
  virtual std::optional<backoffice::respuesta> AgregarDetalleDevolucion(
      const backoffice::DatosAgregarDetalleDevolucionRetornaIdDetalleDevolucion& datos) = 0;
  // The returns of a warehouse and status between two date-times.
  virtual QList<backoffice::clDevoluciones> ObtenerDevoluciones(const QDateTime& desde,
                                                                const QDateTime& hasta, int idEstatus,
                                                                int idAlmacen) = 0;
  virtual QList<backoffice::clDetalleDevolucion> ObtenerDetalleDevolucion(int idDevolucion) = 0;
};

// The port over the SOAP proxies: a new proxy for every call, the login
// values and device passed to each. A null transport: HTTP to urlServiciosWeb.
class PuertoDevolucionesSoap : public PuertoDevoluciones {
 public:
  PuertoDevolucionesSoap(QString urlServiciosWeb, backoffice::soap::Credenciales credenciales,
                         QString idDispositivo,
                         std::shared_ptr<backoffice::soap::Transporte> transporte = {});

  QList<backoffice::clPoliticaDevolucion> ObtenerPoliticasDevoluciones() override;
  std::optional<backoffice::respuesta> ObtenerCantidadDevuelta(int idProducto, int idDetallePedido) override;
  std::optional<backoffice::respuesta> AgregarDevolucion(
      const backoffice::DatosAgregarDevolucionRetornaIdIntegrada& datos) override;
  std::optional<backoffice::respuesta> AgregarDetalleDevolucion(
      const backoffice::DatosAgregarDetalleDevolucionRetornaIdDetalleDevolucion& datos) override;
  QList<backoffice::clDevoluciones> ObtenerDevoluciones(const QDateTime& desde, const QDateTime& hasta,
                                                        int idEstatus, int idAlmacen) override;
  QList<backoffice::clDetalleDevolucion> ObtenerDetalleDevolucion(int idDevolucion) override;

 private:
  QString url_;
  backoffice::soap::Credenciales credenciales_;
  QString idDispositivo_;
  std::shared_ptr<backoffice::soap::Transporte> transporte_;
};

// The port of the session's back office with its login values; made on the
// main thread, then used on a worker.
std::unique_ptr<PuertoDevoluciones> CrearPuertoDevoluciones(const Sesion& sesion);

}  // namespace zarvo

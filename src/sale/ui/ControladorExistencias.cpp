/*
 * Puts two stock matters between the sale page and the sale: the modal where quantities are
 * chosen, and the questions to the back office. The modal's answer goes to the sale at once on the
 * main thread. The questions run on a worker with copied data, and their verdicts are registered
 * with the sale before the interrupted entry resumes. The entry controls stay disabled from the
 * question until its answer or failure.
 */
#include "sale/ui/ControladorExistencias.h"

#include <QWidget>

#include "backoffice/wsProductos.h"
#include "core/Trabajos.h"
#include "core/modules/Conectividad.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/ui/Ventana.h"
#include "sale/ui/RecCapasCaracteristicas.h"

namespace zarvo::ui {

ControladorExistencias::ControladorExistencias(Servicios<SesionTienda, Modales, Ocupacion> ventana,
                                               std::function<Venta&()> venta, QList<QWidget*> entrada,
                                               QObject* parent)
    : QObject(parent), tienda_(ventana), ocupacion_(ventana), venta_(std::move(venta)) {
  // Kept as QPointer, so a control destroyed in the meantime reads as null and is skipped.
  for (QWidget* w : entrada) entrada_ << w;
  modal_ = new RecCapasCaracteristicas(Servicios<SesionTienda, Modales>(ventana));
}

void ControladorExistencias::AbrirSeleccion(const SeleccionExistencias& seleccion,
                                            std::function<void(const ResultadoVenta&)> alTerminar,
                                            std::function<void()> alCancelar) {
  modal_->Mostrar(
      seleccion,
      [this, alTerminar](const QList<double>& cantidades) {
        ResultadoVenta resultado;
        try {
          // An exception is shown and leaves the modal open, with alTerminar not called.
          resultado = venta_().AceptarSeleccion(modal_->Seleccion(), cantidades);
        } catch (const std::exception& e) {
          tienda_.MostrarExcepcion(e, QStringLiteral(" Error al agregar producto : "));
          return;
        }
        // This state means the sale did not take the quantities; the modal stays open for the
        // cashier to correct them.
        if (resultado.estado == ResultadoVenta::Estado::SeleccionarExistencias) {
          tienda_.avisos().Mostrar(resultado.Mensaje);
          return;
        }
        // Closing drops this handler: what follows runs on copies.
        const auto terminar = alTerminar;
        modal_->Cerrar();
        if (terminar) terminar(resultado);
      },
      std::move(alCancelar));
}

void ControladorExistencias::Consultar(const QList<ConsultaExistencia>& consultas,
                                       std::function<void()> reanudar) {
  // Session values are read here, on the main thread, and copied into the job, so the worker does
  // not read the session while it runs.
  const Sesion& sesion = tienda_.sesion();
  const backoffice::soap::Credenciales credenciales{sesion.CuentaServicioWeb, sesion.UsuarioServicioWeb,
                                                    sesion.ClaveServicioWeb};
  const QString url = sesion.UrlServiciosWeb;
  // One transport for the products asked: a back office that did not answer
  // the first is not waited for again on each of the others.
  const std::shared_ptr<backoffice::soap::Transporte> transporte = configuracion::NuevoTransporteEspera();
  const int almacen = sesion.CajaActual.IdAlmacen;
  consultando_ = true;
  for (const QPointer<QWidget>& w : entrada_)
    if (w) w->setEnabled(false);
  // Shared by success and failure, so both enable the entry again. The verdicts are registered
  // before reanudar, which may add the product relying on them.
  const auto terminar = [this, reanudar](const QList<VeredictoExistencia>& veredictos) {
    consultando_ = false;
    for (const QPointer<QWidget>& w : entrada_)
      if (w) w->setEnabled(true);
    venta_().RegistrarVeredictos(veredictos);
    if (reanudar) reanudar();
  };
  ocupacion_.trabajos().Iniciar(
      this,
      [consultas, credenciales, url, transporte, almacen] {
        const auto proxy = backoffice::GetwsProductosSoap(url, transporte);
        return VerificarExistencias(
            consultas, [] { return CheckInternet(); },
            [&](int idProducto) {
              const std::optional<backoffice::respuesta> r =
                  proxy.ObtenerExistencia(credenciales, QStringLiteral("WINDOWS"), idProducto, almacen);
              // A missing reply becomes an ordinary answer with code -1, so the check has a result
              // to judge for this product.
              if (!r) return RespuestaExistencia{-1, QStringLiteral("sin respuesta"), {}};
              return RespuestaExistencia{r->idRespuesta, r->mensajeRespuesta, r->valorRespuesta};
            });
      },
      terminar,
      [terminar, consultas](const std::exception_ptr& error) {
        // A failed or timed-out call refuses, never passes.
        terminar(VeredictosFallidos(consultas, TextoFallo(error, QString())));
      });
}

}  // namespace zarvo::ui

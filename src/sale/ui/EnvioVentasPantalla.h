#pragma once

#include <QObject>

#include "core/ui/Servicios.h"
#include "sale/ui/PuertosPaginaVenta.h"

class QFrame;
class QLabel;
class QPushButton;

namespace zarvo {
class FlujoVenta;
}

namespace zarvo::sync {
class EnvioInmediato;
}

namespace zarvo::ui {

class PanelEnvioVentas;

// The sale screen's share in sending sales: "&Sincronizar Ventas" and its
// focus twin, the upload of a sale just paid (the window wires it to the
// payment), and the prompt that offers to send the sales still waiting,
// asked for when that upload ends and shown once the screen is at rest.
class EnvioVentasPantalla : public QObject {
  Q_OBJECT
 public:
  EnvioVentasPantalla(PuertosPaginaVenta puertos, QObject* padre,
                      Servicios<SesionTienda, Modales, Ocupacion, PartesVentana> ventana);

  // Handlers.
  void spdbtnSincronizarVentasPantallaVentasClick();
  void spdbtnAceptarModalVentasPendientesClick();
  void spdbtnCancelarModalVentasPendientesClick();

  PanelEnvioVentas& Corrida() const { return *corrida_; }
  sync::EnvioInmediato& Inmediato() const { return *inmediato_; }

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  QPushButton* btnFocusSincronizarVentas = nullptr;
  QFrame* recVentasPendientes = nullptr;
  QPushButton* spdbtnAceptarModalVentasPendientes = nullptr;
  QPushButton* spdbtnCancelarModalVentasPendientes = nullptr;
  void ConstruirAviso();
  void MostrarAviso();
  void CerrarAviso();

  PuertosPaginaVenta puertos_;
  FlujoVenta& flujo_;
  SesionTienda& tienda_;
  Modales& modales_;
  Ocupacion& ocupacion_;
  PanelEnvioVentas* corrida_;
  // The run from this screen holds the flow while it lasts.
  bool corridaCubre_ = false;
  sync::EnvioInmediato* inmediato_;
};

}  // namespace zarvo::ui

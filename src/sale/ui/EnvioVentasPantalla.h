#pragma once

#include <QObject>

#include "core/ui/Servicios.h"

class QFrame;
class QLabel;
class QPushButton;

namespace zarvo::sync {
class EnvioInmediato;
}

namespace zarvo::ui {

class PanelEnvioVentas;
class tbitemMainPos;

// The sale screen's share in sending sales: "&Sincronizar Ventas" and its
// focus twin, the wiring of the upload of a sale just paid (the payment
// worker's upload port, started once the payment's answer is shown), and
// the prompt that offers to send the sales still waiting, shown when that
// upload ends.
class EnvioVentasPantalla : public QObject {
  Q_OBJECT
 public:
  EnvioVentasPantalla(tbitemMainPos& pagina,
                      Servicios<SesionTienda, Modales, Ocupacion, PartesVentana> ventana);

  // Handlers.
  void spdbtnSincronizarVentasPantallaVentasClick();
  void spdbtnAceptarModalVentasPendientesClick();
  void spdbtnCancelarModalVentasPendientesClick();

  PanelEnvioVentas& Corrida() const { return *corrida_; }
  sync::EnvioInmediato& Inmediato() const { return *inmediato_; }

 private:
  QPushButton* btnFocusSincronizarVentas = nullptr;
  QFrame* recVentasPendientes = nullptr;
  QPushButton* spdbtnAceptarModalVentasPendientes = nullptr;
  QPushButton* spdbtnCancelarModalVentasPendientes = nullptr;
  void ConstruirAviso();
  void CerrarAviso();

  tbitemMainPos& pagina_;
  SesionTienda& tienda_;
  Modales& modales_;
  Ocupacion& ocupacion_;
  PanelEnvioVentas* corrida_;
  sync::EnvioInmediato* inmediato_;
};

}  // namespace zarvo::ui

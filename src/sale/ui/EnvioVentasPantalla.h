#pragma once

#include <QObject>

#include "payment/Cobro.h"

class QFrame;
class QLabel;
class QPushButton;

namespace zarvo::ui {

class CorridaEnvioVentas;
class Ventana;
class tbitemMainPos;

// The sale screen's share in sending sales: "&Sincronizar Ventas" and its
// focus twin, the upload of a sale just paid, and the prompt that offers to
// send the sales still waiting.
class EnvioVentasPantalla : public QObject {
  Q_OBJECT
 public:
  EnvioVentasPantalla(tbitemMainPos& pagina, Ventana& ventana);

  // Handlers.
  void spdbtnSincronizarVentasPantallaVentasClick();
  void spdbtnAceptarModalVentasPendientesClick();
  void spdbtnCancelarModalVentasPendientesClick();

  // On the payment worker, when each sale is sent at once: sends the stored
  // sale, then offers the prompt when other sales wait. Skipped while a run
  // holds the synchronisation: the sale goes with the next run. Never throws.
  void SubirVentaGenerada(const VentaPorCobrar& venta, int idVenta);

  CorridaEnvioVentas& Corrida() const { return *corrida_; }

  QPushButton* btnFocusSincronizarVentas = nullptr;
  QFrame* recVentasPendientes = nullptr;
  QPushButton* spdbtnAceptarModalVentasPendientes = nullptr;
  QPushButton* spdbtnCancelarModalVentasPendientes = nullptr;

 private:
  void ConstruirAviso();
  void CerrarAviso();

  tbitemMainPos& pagina_;
  Ventana& ventana_;
  CorridaEnvioVentas* corrida_;
};

}  // namespace zarvo::ui

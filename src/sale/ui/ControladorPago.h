#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "core/ui/Servicios.h"
#include "payment/Cobro.h"
#include "payment/CobroEnCurso.h"
#include "payment/ProcesoPago.h"
#include "sale/ui/PuertosPaginaVenta.h"

class QPushButton;

namespace zarvo {
class FlujoVenta;
class LNTiposCambio;
}  // namespace zarvo

namespace zarvo::ui {

class RecValorTipoCambio;
class trectCatalogoDinamico;

// The payment of the sale page: "&Pagar" (its focus twin and F5) opens the
// payment panel over the page, the panel's handlers, the payment of a
// stored credit sale, and "&Aceptar", which hands a snapshot of the sale
// and the panel to the payment worker on a connection of its own and shows
// its answer. Everything here runs on the main thread.
class ControladorPago : public QObject {
  Q_OBJECT

 public:
  // What the page lends that is not among its public controls.
  struct Enganches {
    std::function<QString()> Observaciones;  // the header remarks
    std::function<RecValorTipoCambio&()> VentanaTipoCambio;
    std::function<LNTiposCambio&()> TiposCambio;
    std::function<int()> IdVentaEnEspera;      // the held sale on screen, 0 for none
    std::function<bool()> VentaEnEsperaAlDia;  // false: its order could not be brought up to date
  };

  ControladorPago(PuertosPaginaVenta puertos, QObject* padre,
                  Servicios<SesionTienda, Modales, Teclado, Ocupacion, Registros> ventana,
                  Enganches enganches);
  ~ControladorPago() override;

  trectCatalogoDinamico& Panel() const { return *panel_; }

  // Handlers.
  void spdbtnConfirmarVentaClick();
  void spdbtnEejcutaVentaCatalogoDinamicoClick();
  void spdbtnPagoAutomaticoClick();
  void chbxAplicarPagoEjecutaVentaChange();
  void cmbTipoPagoEjecutaVentaChange();
  void cmbTipoPagoEjecutaVentaExit();
  void spdbtnCancelaEjecutaVentaCatalogoDinamicoClick();
  // The rows of the register's forms of payment for the amount to pay now.
  void GenerarComponentesFormaPago();
  // Opens the panel for a payment on the stored credit sale idVenta, with
  // its balance as the amount to pay.
  void CargarDatosPagoCredito(int idVenta);

  // The sale and the panel as they stand, for the payment worker.
  VentaPorCobrar FotoVenta() const;

  // What the window lends the payment, wired once when it is built: what
  // prints a stored sale, what sends it at once (it only names the sale to
  // the upload, which starts once CobroTerminado is emitted), and the cash
  // check after a paid sale has left the screen (the register's cash
  // maximum and the open shift).
  struct Puertos {
    ImpresionCobro* Impresion = nullptr;
    SubidaCobro* Subida = nullptr;
    std::function<void()> RevisarEfectivoEnCaja;
  };
  void Conectar(Puertos puertos);
  // Empty when every port is wired; otherwise the names of those missing.
  QString PuertosFaltantes() const;
  void RevisarEfectivoEnCaja() const;

  // The amount to pay now, as the checks will take it.
  double SaldoPorPagar() const { return cobro_.SaldoPorPagar(); }

 signals:
  // The worker's answer has been shown.
  void CobroTerminado();

 private:
  void MostrarPanel();
  void EnfocarImporte();
  void PedirTipoCambioPago(const QString& clave);
  void AplicarResultado(const ResultadoCobro& resultado);
  void AspectoExito();
  void AspectoMasPagos(const ResultadoCobro& resultado);
  void AspectoFinal();

  PuertosPaginaVenta pagina_;
  FlujoVenta& flujo_;
  SesionTienda& tienda_;
  Modales& modales_;
  Teclado& teclado_;
  Ocupacion& ocupacion_;
  Registros& registros_;
  Enganches enganches_;
  trectCatalogoDinamico* panel_;
  QPushButton* btnFocusEfectuarVenta_;

  // What is owed and what is left; the panel only shows it.
  CobroEnCurso cobro_;
  QString cambioVentaPagada_;  // of the sale just paid, until the panel is left
  bool panelPagoCargado_ = false;
  Puertos puertos_;
};

}  // namespace zarvo::ui

#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "core/ui/Servicios.h"
#include "payment/Despacho.h"
#include "payment/ImpresionTicket.h"
#include "payment/ProcesoPago.h"
#include "sale/ui/PuertosPaginaVenta.h"

class QFrame;
class QPushButton;

namespace zarvo::plataforma {
class Impresoras;
}

namespace zarvo::ui {

class ControladorPago;
class tbitemImprimirFormato;

// What prints a stored sale and when: the user's print settings, the print
// after a payment (the payment worker's print port), the payment panel's
// "Imprimir", the choice window with F7 and F8, the sale-screen reprint and
// the print-format page. Main thread, but for the port's calls.
class ControladorImpresion : public QObject, private SalidasImpresion {
  Q_OBJECT

 public:
  ControladorImpresion(
      PuertosPaginaVenta puertos, ControladorPago& pago, QWidget* pagina,
      Servicios<SesionTienda, Navegacion, Modales, Teclado, Ocupacion, PartesVentana> ventana,
      tbitemImprimirFormato& formato, std::unique_ptr<plataforma::Impresoras> impresoras);
  ~ControladorImpresion() override;

  // Reads the signed-in user's print settings into the session's flags,
  // the ticket printer and the remission's header and logo.
  void ObtenerMetodosImpresion();

  // The payment worker's print port: the print of a stored sale, run on
  // the main thread while the worker waits.
  ImpresionCobro& PuertoImpresion();

  // Handlers.
  void spdbtnIrAImprimirReciboClick();
  void spdbtnImpresionTicketClick();
  void spdbtnImprimirRemisionClick();
  void spdbtnSalirMetodosImpresionClick();
  // The sale page's reprint button: the stored sale shown on it.
  void ReimprimirVentaMostrada();
  // The sale-screen reprint of the sale chosen in the lookup (0: none).
  void ReimprimirTicketPantallaPrincipal(int idVenta, const QString& estatus);
  // History reprints: the remission with the banner state of a reprint.
  void ReimprimirRemision(int idVenta);
  // A composed ticket on the user's ticket printer (the register's own
  // tickets); false when it was not printed.
  bool ImprimirTicket(const TicketGenerado& ticket);

  // The remission's preview; the print preview dialog unless replaced.
  std::function<void(const QString& html, const QByteArray& logo)> MostrarVistaPreviaRemision;

  // The sale last stored in this terminal's payment panel; 0 when none.
  int IdVentaActual() const { return idVentaActual_; }
  const QString& ImpresoraTicket() const { return impresoraTicket_; }

 private:
  QFrame* trectImprimeRemisionTicket = nullptr;
  QPushButton* spdbtnImpresionTicket = nullptr;
  QPushButton* spdbtnImprimirRemision = nullptr;
  QPushButton* spdbtnSalirMetodosImpresion = nullptr;
  class Puerto;

  bool Sincronizando() override;
  bool Ticket(int idVenta, bool reimpresion) override;
  void Remision(int idVenta, bool reimpresion) override;
  void MostrarEleccion() override;
  void CerrarPanel() override;
  void ConstruirEleccion();

  PuertosPaginaVenta puertos_;
  ControladorPago& pago_;
  SesionTienda& tienda_;
  Navegacion& navegacion_;
  Modales& modales_;
  Teclado& teclado_;
  Ocupacion& ocupacion_;
  PartesVentana& partes_;
  tbitemImprimirFormato& formato_;
  std::unique_ptr<plataforma::Impresoras> impresoras_;
  std::unique_ptr<ImpresionTicket> impresion_;
  DespachoImpresion despacho_;
  std::unique_ptr<Puerto> puerto_;
  int idVentaActual_ = 0;
  int diasCreditoActual_ = 0;  // of the last stored sale's credit check
  QString impresoraTicket_;
  QStringList lineasRemision_;
  QString observacionesRemision_;
  QByteArray logo_;
};

}  // namespace zarvo::ui

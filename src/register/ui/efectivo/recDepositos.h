#pragma once

#include <QFrame>
#include <QString>
#include <functional>

#include "core/records/ETurno.h"
#include "core/ui/Servicios.h"
#include "payment/CargaTicket.h"
#include "register/EfectivoCaja.h"
#include "sale/ui/PuertosPaginaVenta.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zarvo {
class LNTiposCambio;
namespace bd {
class Conexion;
}
}  // namespace zarvo

namespace zarvo::ui {

class RecValorTipoCambio;

// The sale page's cash-handling modal in its three forms: "Abrir Caja" (no
// open shift: the opening deposit only, no cancel), "Manejo de Efectivo"
// with both types, and withdrawal only with the company's warning when the
// register holds more cash than its limit. A stored movement prints its
// ticket after the commit.
class recDepositos : public QFrame {
  Q_OBJECT

 public:
  using Imprimir = std::function<bool(const TicketGenerado&)>;
  // The sale page's rates and its rate window, for a movement in another
  // currency.
  struct TiposCambioPagina {
    std::function<LNTiposCambio&()> Tipos;
    std::function<RecValorTipoCambio&()> Ventana;
  };

  // Floats on the shell's layer, hidden; hooks itself to the sale page's
  // "&Depósito/Retiro", its new sale, the payment panel's exit and the
  // start of work.
  recDepositos(PuertosPaginaVenta puertos, TiposCambioPagina tiposCambio,
               Servicios<SesionTienda, Modales, Registros> ventana, Imprimir imprimir);

  // The cash-limit check of the screens that lead to selling: recomputes
  // the register's cash and opens the modal when the limit is exceeded or
  // the register has no open shift. A shift that cannot be read is shown as
  // an error and opens nothing.
  void RevisarEfectivoEnCaja();
  // Prepares the form from the last check and shows the modal.
  void AbrirManejoEfectivo();

  // Back to the page the modal was opened from when it closes; registrado:
  // after a stored movement (not a cancel). Unset: the sale page's entry.
  std::function<void(bool registrado)> EnfocarAlCerrar;

  // Handlers.
  void spdbtnDepositoRetiroClick();
  void spdbtnAceptarDepositoClick();
  void spdbtnCancelarDepositoClick();
  void cbMonedaDepositosChange();
  void spdbtnMenuDepositoClick();

  bool RegistrandoMovimientoEfectivo() const { return registrando_; }
  const EstadoEfectivoCaja& Efectivo() const { return efectivo_; }

 protected:
  void hideEvent(QHideEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  QLabel* lblTituloDeposito = nullptr;
  QCheckBox* chbxRetiro = nullptr;
  QCheckBox* chbxDeposito = nullptr;
  QLabel* lblMensajeMaximoCaja = nullptr;
  QComboBox* cbConcepto = nullptr;
  QLineEdit* edtImporteDeposito = nullptr;
  QComboBox* cbMonedaDepositos = nullptr;
  QWidget* layGerenteDeposito = nullptr;
  QWidget* laycbGerenteDeposito = nullptr;
  QComboBox* cbGerenteDeposito = nullptr;
  QLineEdit* edtClaveGerenteDeposito = nullptr;
  QLabel* lblErrorDeposito = nullptr;
  QWidget* layAceptarDeposito = nullptr;
  QWidget* layCancelarDeposito = nullptr;
  QPushButton* spdbtnAceptarDeposito = nullptr;
  QPushButton* spdbtnCancelarDeposito = nullptr;
  QWidget* layMenuDeposito = nullptr;
  QPushButton* spdbtnMenuDeposito = nullptr;
  QLineEdit* edtFocusModalDepositos = nullptr;

  void Construir();
  // The register's open shift and cash into the session; throws when the
  // shift cannot be read.
  void LeerEfectivoEnCaja();
  void TipoElegido(QCheckBox* elegido, QCheckBox* otro, int idTipoSkim);
  void CargarConceptosSkim(int idTipoSkim);
  void MostrarError(const QString& texto);
  // Opens the rate window for a foreign currency without today's rate;
  // false when the currency needs none.
  bool PedirTipoCambioSiFalta(const QString& clave, double& valor);
  bool ClaveCorrecta();
  // Stores the movement and prints its ticket; false when it did not go through.
  bool Registrar(int idTipoSkim, double importe, const QString& clave, double tipoCambio);
  // Back to the page underneath.
  void Cerrar(bool registrado);
  // Gives the flow back what this modal held.
  void Soltar();
  // The form's first control: the type box "Abrir Caja" may offer, else the concept.
  QWidget* DestinoFocoInicial() const;

  PuertosPaginaVenta puertos_;
  TiposCambioPagina tiposCambio_;
  SesionTienda& tienda_;
  Modales& modales_;
  Registros& registros_;
  Imprimir imprimir_;
  QWidget* recDatosDepositos_ = nullptr;
  bool registrando_ = false;
  // Open over the sale page: the flow counts it until it is hidden.
  bool cubre_ = false;
  bool requiereAutorizacion_ = false;
  EstadoEfectivoCaja efectivo_;
};

}  // namespace zarvo::ui

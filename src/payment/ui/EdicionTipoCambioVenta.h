#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace zarvo {
class Avisos;
class LNTiposCambio;
}  // namespace zarvo

namespace zarvo::ui {

// The sale page's rate panel (layTipoCambioVenta): the sale currency's key,
// its rate and the button that edits the stored rate of the sale. The page
// embeds it, tells it the sale's rate and learns of a change through the
// callbacks.
class EdicionTipoCambioVenta : public QWidget {
  Q_OBJECT

 public:
  EdicionTipoCambioVenta(Avisos& avisos, LNTiposCambio& tiposCambio, QWidget* padre = nullptr);

  // The sale's currency key and the stored rate (its row id) it sells at;
  // leaves edit mode.
  void MostrarTipoCambio(const QString& claveMoneda, int idTipoCambio, double valor);
  int IdTipoCambio() const { return idTipoCambio_; }
  double TipoCambio() const { return tipoCambio_; }
  bool EnEdicion() const { return enEdicion_; }
  // A stored sale shown read-only offers no rate to edit: the button goes.
  void OcultarEdicion(bool ocultar);

  // First press: edit mode. Second press: stores the typed rate (see the
  // source for the cases) and leaves edit mode, or stays in it.
  void spdbtnEditarTipoCambioVentaClick();

  // A new rate was stored for the sale.
  std::function<void(int idTipoCambio, double valor)> AlCambiarTipoCambio;
  // Edit mode ended: the page puts the focus back on its entry field.
  std::function<void()> AlTerminarEdicion;

 private:
  void EntrarEdicion();
  void SalirEdicion();
  void MostrarValor();

  Avisos& avisos_;
  LNTiposCambio& tiposCambio_;
  int idTipoCambio_ = 0;
  double tipoCambio_ = 1;
  bool enEdicion_ = false;

  QLabel* lblClaveTipoCambioVenta;
  QLineEdit* edtTipoCambioVenta;
  QToolButton* spdbtnEditarTipoCambioVenta;
};

}  // namespace zarvo::ui

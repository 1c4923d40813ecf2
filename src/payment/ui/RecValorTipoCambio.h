#pragma once

#include <QFrame>
#include <QString>
#include <functional>

#include "core/records/EMoneda.h"
#include "core/ui/Servicios.h"
#include "payment/TiposCambio.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zarvo {
class LNTiposCambio;
}  // namespace zarvo

namespace zarvo::ui {

// The floating window that asks for today's rate of a currency when the
// stored one is missing or old. It stores the typed rate and hands it to
// whoever asked, which resumes what it was doing. The context ("Producto",
// "Cliente", ...) is its title and tells the caller's reaction apart.
class RecValorTipoCambio : public QFrame {
  Q_OBJECT

 public:
  using AlAceptar = std::function<void(const TResultadoTipoCambio&)>;
  using AlCancelar = std::function<void()>;

  // Registered with the shell as a floating panel; hidden until asked.
  RecValorTipoCambio(Servicios<SesionTienda, Modales> ventana, LNTiposCambio& tiposCambio);

  // Shows the window for the currency key of the current company, with the
  // pages blocked. alAceptar runs once, after the rate is stored and the
  // window hidden; alCancelar after a cancel. A new request replaces one
  // still open.
  void Pedir(const QString& contexto, const QString& claveMoneda, AlAceptar alAceptar,
             AlCancelar alCancelar = {});
  void Pedir(const QString& contexto, const TMoneda& moneda, AlAceptar alAceptar, AlCancelar alCancelar = {});

  QString Contexto() const;
  QString ClaveMoneda() const;

  void spdbtnAceptarTipoCambioClick();
  void spdbtnCancelarTipoCambioClick();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  // Hidden by the shell (navigation, log-out) while asking: as a cancel.
  void hideEvent(QHideEvent* evento) override;

 private:
  void Cerrar();

  SesionTienda& tienda_;
  Modales& modales_;
  LNTiposCambio& tiposCambio_;
  AlAceptar alAceptar_;
  AlCancelar alCancelar_;
  bool pidiendo_ = false;

  QLabel* lblTituloTipoCambio;
  QLabel* lblClaveMonedaTipoCambio;
  QLabel* lblMensajeTipoCambio;
  QLineEdit* edtTipoCambio;
  QLineEdit* edtFocusModalTipoCambio;
  QPushButton* spdbtnAceptarTipoCambio;
  QPushButton* spdbtnCancelarTipoCambio;
};

}  // namespace zarvo::ui

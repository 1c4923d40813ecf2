#pragma once

#include <QFrame>
#include <functional>
#include <vector>

#include "core/ui/Servicios.h"
#include "payment/HistorialVentas.h"
#include "sale/ui/PuertosPaginaVenta.h"

class QBoxLayout;
class QDateEdit;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace zarvo::ui {

// The sale screen's lookup of stored sales `rectFondoVentasHistorialPantallaVentas`:
// the sales of the user's register, warehouse and company in a date range,
// opening on today or on the day of the register's oldest held sale; a
// credit sale that still owes money can be paid from here.
class ConsultaVentasPantalla : public QFrame {
 public:
  ConsultaVentasPantalla(PuertosPaginaVenta puertos, Servicios<SesionTienda, Modales> ventana);

  // Going on with an "ABIERTO" sale (its lines back into the ticket, the
  // payment then completing that order). Until it is wired "&Aceptar" is
  // not offered for such a sale; any other sale is shown read-only.
  std::function<void(int idVenta)> ContinuarVentaAbierta;
  // A stored credit sale's balance paid on the payment panel.
  std::function<void(int idVenta)> PagarCredito;
  // The register's cash check once an open sale is taken up; may be unset.
  std::function<void()> RevisarEfectivoEnCaja;

  void spdbtnConsultarHistorialVentasClick();
  void btnConsultarHistorialVentasPantallaClick();
  void strgrdVentasHistorialPantallaSelectCell();
  void btnAceptarSelHistorialVentasPantallaClick();
  void btnCancelarHistorialVentasPantallaClick();
  void spdbtnAplicarPagoCreditoClick();

  // The page's tool button that opens the lookup, put in its row; returns
  // its rectangle, which the page swaps for a twin while it is covered.
  QFrame* ColocarBoton(QBoxLayout& fila);

 private:
  QFrame* trectbtnConsultarHistorialVentas = nullptr;
  QPushButton* spdbtnConsultarHistorialVentas = nullptr;
  QDateEdit* edtFechaInicialHistorialVentaPantalla = nullptr;
  QDateEdit* edtFechaFinalHistorialVentaPantalla = nullptr;
  QPushButton* btnConsultarHistorialVentasPantalla = nullptr;
  QTableView* strgrdVentasHistorialPantalla = nullptr;
  QLabel* lblMensajeRegistrosHistorialVentas = nullptr;  // a query that found nothing says so
  QFrame* recAceptarSelHistorialVentasPantalla = nullptr;
  QPushButton* btnAceptarSelHistorialVentasPantalla = nullptr;
  QPushButton* btnCancelarHistorialVentasPantalla = nullptr;
  QFrame* recAplicarPagoCredito = nullptr;
  QPushButton* spdbtnAplicarPagoCredito = nullptr;
  int FilaSeleccionada() const;
  void Vaciar();
  void Cerrar();
  bool EsAbierta(int fila) const;

  PuertosPaginaVenta puertos_;
  SesionTienda& tienda_;
  Modales& modales_;
  QStandardItemModel* modelo_ = nullptr;
  std::vector<VentaListada> ventas_;
};

}  // namespace zarvo::ui

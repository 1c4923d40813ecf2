#pragma once

#include <QFrame>
#include <QObject>
#include <functional>
#include <memory>

#include "backoffice/wsComercial.h"
#include "core/records/EVendedor.h"
#include "core/ui/Servicios.h"
#include "payment/ImpresionTicket.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarvo::plataforma {
class Impresoras;
}

namespace zarvo::ui {

class PanelVentaWeb;
// Opens the modal from the sales history, queries the back office on a
// worker behind the busy overlay and prints the chosen sale's ticket.
// Main thread.
class VentaWebVentana : public QObject {
  Q_OBJECT
 public:
  VentaWebVentana(Servicios<SesionTienda, Modales, Ocupacion> ventana, plataforma::Impresoras& impresoras,
                  QObject* padre = nullptr);
  ~VentaWebVentana() override;

  // The history page's buttons while the modal is open; wired by the shell.
  std::function<void(bool mostrar)> MostrarModoGerenteHistorialVentas;
  // Where the ticket goes; by default nowhere (set by the shell).
  std::function<DestinoTicket()> DestinoImpresion;

  void spdbtnObtenerVentaWebClick();
  void spdbtnConsultarModalObtenerVentaWebClick();
  void spdbtnImprimirModalObtenerVentaWebClick();
  void spdbtnImprimirYGuardarModalObtenerVentaWebClick();
  void spdbtnCancelarModalObtenerVentaWebClick();
  // Prints the ticket of the sale shown in grid row fila.
  void GenerarTicketVentaWeb(int fila);

  QFrame& Panel();

 signals:
  // A query has ended and the grid shows it (tests wait on it).
  void ConsultaTerminada();

 private:
  void Cerrar();
  void ModoGerente(bool mostrar);
  int FilaSeleccionada() const;

  SesionTienda& tienda_;
  Modales& modales_;
  Ocupacion& ocupacion_;
  plataforma::Impresoras& impresoras_;
  PanelVentaWeb* panel_;
  std::unique_ptr<ImpresionTicket> impresion_;
  AVendedor VendedoresVentaWeb;
  QList<backoffice::clPedidoReimpresion> PedidosVentaWeb;
  bool consultando_ = false;
};

}  // namespace zarvo::ui

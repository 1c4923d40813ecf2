#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "core/ui/Servicios.h"
#include "payment/ImpresionTicket.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;
class QTableView;

namespace zarvo::plataforma {
class Impresoras;
}

namespace zarvo::ui {

class PanelEnvioVentas;
class ModeloHistorialVentas;

// The sales-history page `tbitemBusquedaArticulos`: the sales of the user's
// register between two dates, optionally of one customer; in manager mode
// the operations on the selected sale (reprints, cancellation).
class PantallaHistorialVentas : public QWidget {
 public:
  PantallaHistorialVentas(
      Servicios<SesionTienda, Navegacion, Modales, Ocupacion, Registros, PartesVentana> ventana,
      plataforma::Impresoras& impresoras);
  ~PantallaHistorialVentas() override;

  // The remission reprint of a stored sale; empty until the remission
  // output is wired in (the button then says so).
  std::function<void(int idVenta)> ReimprimirRemision;
  // Where a reprinted ticket goes; by default the user's ticket printer.
  std::function<DestinoTicket()> DestinoImpresion;
  // Opens the lookup of a sale the back office holds; both of its buttons
  // call it (inert while unset).
  std::function<void()> ObtenerVentaWeb;
  // The "Enviar ventas" run.
  PanelEnvioVentas& Envio() const { return *envio_; }

  void CargarClientesConVentas();
  void btnConsultarHisorialVentasClick();
  void MostrarModoGerenteHistorialVentas(bool mostrar);
  void spdbtnHistorialVentasClick();
  void spdbtnModoGerenteHistorialVentasClick();
  void spdbtnCerrarModoGerenteHistorialVentasClick();
  void spdbtnImprimirTicketHistorialClick();
  void spdbtnImprimirRemisionHistorialClick();
  void spdbtnCancelarPedidoClick();
  // Sends the stored sales (and the cash cuts) to the back office.
  void spdbtnSincronizarVentasClick();

 private:
  QDateEdit* deFechaInicialHistorialVentas = nullptr;
  QDateEdit* deFechaFinalHistorialVentas = nullptr;
  QComboBox* cbcomboclientesHistorial = nullptr;
  QTableView* strgrdDetalleVentaHistorial = nullptr;
  QWidget* lytModoGerenteHistorialVentas = nullptr;
  QWidget* lytbtnOperacionesHistorialVentas = nullptr;
  QPushButton* spdbtnHistorialVentas = nullptr;

  // A button with its inert label twin of the same caption.
  struct Gemelo {
    QFrame* rect = nullptr;
    QPushButton* boton = nullptr;
    QLabel* etiqueta = nullptr;
    void Mostrar(bool boton);
  };
  Gemelo Boton(const char* rect, const char* boton, const char* etiqueta, const QString& texto,
               QWidget* padre);
  // The selected row, or -1.
  int FilaSeleccionada() const;
  void OcultarReimpresiones();
  DestinoTicket DestinoUsuario();

  SesionTienda& tienda_;
  Navegacion& navegacion_;
  Registros& registros_;
  PartesVentana& partes_;
  plataforma::Impresoras& impresoras_;
  std::unique_ptr<ImpresionTicket> impresion_;
  ModeloHistorialVentas* modelo_ = nullptr;
  PanelEnvioVentas* envio_ = nullptr;
  Gemelo* reimpresion_ = nullptr;  // the reprint manager mode shows
  Gemelo consultar_, modoGerente_, cerrarGerente_, ticket_, remision_, cancelar_, sincronizar_, obtenerWeb_;
  QFrame* obtenerWebGerente_ = nullptr;
};

}  // namespace zarvo::ui

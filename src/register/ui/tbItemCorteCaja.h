#pragma once

#include <QDateTime>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/ui/Servicios.h"
#include "payment/ImpresionTicket.h"
#include "register/corte/LNCortesCaja.h"

class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zarvo {
namespace plataforma {
class Impresoras;
}
namespace ui {

class ModeloCorteCaja;
class ModeloHistorialCortes;

// The cash-cut page: what the user's register took since its last cut, the
// modal that takes the cut with the cash delivered, and the reprint of a
// stored cut. The figures, the record and the ticket come from the
// register's cut routines; this page shows them and prints the ticket.
class tbItemCorteCaja : public QWidget {
  Q_OBJECT
 public:
  tbItemCorteCaja(Servicios<SesionTienda, Modales, Ocupacion, Registros> ventana,
                  plataforma::Impresoras& impresoras);
  ~tbItemCorteCaja() override;

  // The clock of the page (tests fix it).
  std::function<QDateTime()> Ahora = [] { return QDateTime::currentDateTime(); };

  // Fills the screen with today's uncut figures (paid filter off).
  void CargarDatosCorteCaja();
  // Swaps the five buttons with their caption labels.
  void MostrarModoGerenteCorteCaja(bool mostrar);
  // Back to an empty screen, for the sale page's new sale: grid emptied
  // and enabled, figures at zero, the voucher and total columns hidden.
  void LimpiarPantallaCorteCaja();
  // Shows or hides the confirm button by the user's permission; false
  // without a granting row.
  bool ValidarPermisoCorteCaja();

  void spdbtnModoGerenteCorteCajaClick();
  void spdbtnCerrarModoGerenteCorteCajaClick();
  void spdbtnConfirmaCorteDeCajaClick();
  void spdbtnAceptarCorteCajaClick();
  void spdbtnCancelarEfectivoEntregadoClick();
  void spdbtnMuestraModalReimpresionClick();
  void spdbtnConsultarRegistrosCortesCajaClick();
  void spdbtnAceptarReimpresionCorteClick();
  void spdbtnCancelarReimpresionCorteClick();
  void spdbtnConsultaCortesPendientesPorFechaClick();

 private:
  QLabel* lblCantidadVentas = nullptr;
  QLabel* lblDatoCorteCajaTotal = nullptr;
  QLabel* lblImportePagado = nullptr;
  QLabel* lblTotalCambio = nullptr;
  QLabel* lblTotalVentasCredito = nullptr;
  QLabel* lblTotalDepositos = nullptr;
  QLabel* lblTotalRetiros = nullptr;
  QLabel* lblRedondeoTipoCambio = nullptr;
  QWidget* tituloRedondeo_ = nullptr;
  QLabel* lblFechaCorteDeCaja = nullptr;
  QDateEdit* deFechaCortesPendientes = nullptr;
  QCheckBox* chbxIncluirDetallesVentaCc = nullptr;
  QTableView* strgrdCorteCaja = nullptr;
  QWidget* lytCorteConfirmado = nullptr;
  QPushButton* spdbtnModoGerenteCorteCaja = nullptr;
  QPushButton* spdbtnCerrarModoGerenteCorteCaja = nullptr;
  QPushButton* spdbtnConfirmaCorteDeCaja = nullptr;
  QPushButton* spdbtnMuestraModalReimpresion = nullptr;
  QPushButton* spdbtnConsultaCortesPendientesPorFecha = nullptr;

  // The cut's modal.
  QFrame* recEfectivoEntregado = nullptr;
  QLineEdit* edtEfectivoEntregado = nullptr;
  QPushButton* spdbtnAceptarCorteCaja = nullptr;
  QPushButton* spdbtnCancelarEfectivoEntregado = nullptr;

  // The reprint modal over its backdrop.
  QWidget* trectCorteCajaFondo = nullptr;
  QFrame* trectSeleccionReimpresionCorteCaja = nullptr;
  QDateEdit* deFinicial = nullptr;
  QDateEdit* deFFinal = nullptr;
  QPushButton* spdbtnConsultarRegistrosCortesCaja = nullptr;
  QTableView* strgrdHistorialCortesCaja = nullptr;
  QPushButton* spdbtnAceptarReimpresionCorte = nullptr;
  QPushButton* spdbtnCancelarReimpresionCorte = nullptr;

  struct Gemelo {
    QWidget* rect = nullptr;
    QLabel* etiqueta = nullptr;
  };

  void ConstruirModalCorte();
  void ConstruirModalReimpresion();
  void RegistrarEnVentana();
  bool AlEntrarDesdeMenu();
  void LimpiarEtiquetas();
  void MostrarPantalla(const PantallaCorte& p);
  void MostrarRedondeo(double redondeo);
  void CerrarModalCorte();
  // The outcome of an accepted cut: printed and closed, or shown with the modal open.
  void MostrarCorte(const ResultadoCorte& r);
  bool TienePermisoCorte();
  CajaCorte Caja();
  FormatosCorte FormatosPantalla();
  DestinoTicket Destino();
  void Imprimir(const QStringList& lineas);
  Gemelo Boton(const char* rect, const char* boton, const char* etiqueta, const QString& texto,
               QWidget* padre, QPushButton** destino);

  SesionTienda& tienda_;
  Modales& modales_;
  Ocupacion& ocupacion_;
  Registros& registros_;
  plataforma::Impresoras& impresoras_;
  std::unique_ptr<ImpresionTicket> impresion_;
  ModeloCorteCaja* modelo_ = nullptr;
  ModeloHistorialCortes* historial_ = nullptr;
  Gemelo modoGerente_, cerrarGerente_, confirmar_, reimprimir_, consultar_;
  QWidget* layFocusCorteCaja = nullptr;
  QPushButton* focoReimpresion_ = nullptr;
  // An acceptance is running: a second press (Enter, a click, the focus
  // button) while a message box lets input through is ignored.
  bool ConfirmandoCorte = false;
};

}  // namespace ui
}  // namespace zarvo

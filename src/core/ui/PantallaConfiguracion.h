#pragma once

#include <QDate>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/modules/ConfiguracionUsuario.h"
#include "core/modules/LNEmpresas.h"
#include "core/records/EAlmacen.h"
#include "core/records/ECaja.h"
#include "core/records/EEmpresa.h"
#include "core/ui/PruebaBascula.h"
#include "core/ui/Servicios.h"
#include "sesion/ResultadoInicioSesion.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QScrollArea;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;

namespace zarvo {
struct LeyendaEmpresa;
}
namespace zarvo::bd {
class Conexion;
}

namespace zarvo::ui {

// The settings screen `tbitemConfPrincipal`: branch, registers, forms of
// payment, printing, remission header, synchronisation and the back-office
// address of the logged-in user.
class PantallaConfiguracion : public QWidget, public PantallaPruebaBascula {
  Q_OBJECT
 public:
  explicit PantallaConfiguracion(
      Servicios<SesionTienda, Navegacion, Ocupacion, Registros, PartesVentana> ventana,
      QWidget* parent = nullptr);

  // The printers offered in cbTicketImpresora; the system's unless replaced.
  std::function<QStringList()> ListarImpresoras;
  // The picture file for the remission logo; nullopt when cancelled. A
  // file dialog unless replaced.
  std::function<std::optional<QString>()> ElegirImagen;

  // Routines of the screens still to come that a save runs when they are
  // wired; each may stay empty. (The company's base currency and currencies
  // come from the login's hooks, as the login uses them.)
  std::function<void()> ObtenerMetodosImpresion;
  // The sale screen's own preparation after a save (new sale, default
  // customer, cash limits); true when the user also has a returns register
  // (the sale buttons then start disabled).
  std::function<void(bool conCajaDevolucion)> PrepararPantallaVenta;
  // The sellers list of the sale screen, once a save leaves this screen.
  std::function<void()> CargarVendedores;
  // The payment module's currency readers (unset: none).
  MonedaPorId ObtenerMoneda;
  std::function<void(int idMoneda)> CargarMonedaBaseVenta;
  // "Sincronización Completa".
  std::function<void()> SincronizarConfig;
  // Who reads the scale for spdbtnBascula; none: the button does nothing.
  PruebaBascula* Bascula = nullptr;

  // Fills the screen from the user's row; sets the session's branch,
  // company and register to what it shows.
  void CargarConfiguracion();
  // The automatic-synchronisation boxes from their table (window creation).
  void CargarTablasSincAutomatica();
  bool ValidarCamposObligatoriosConfiguracion();
  // The same check; its list of what is missing, empty when nothing is.
  QString RevisarCamposObligatorios();

  void cbAlmacenSucursalChange();
  void cbNumeroCajaChange();
  void cmbCajaDevolucionesChange();
  void spdbtnAgregarMetodoPagoListaClick();
  void spdbtneliminarRegistroMetodoPagoConfClick();
  void spdbtnSeleccionarImagenRemisionClick();
  void spdbtnGuardarConfiguracionDentroClick();
  // The custom period's start date is offered only for "Personalizado".
  void cmbPeriodoSincronizacionChange();
  // One print method at a time; "Ticket" needs somewhere to print.
  void chbxTicketConfChange(bool marcada);
  void chbxRemisionConfChange(bool marcada);

  // What the combos show now.
  const TAlmacen& AlmacenSeleccionado() const { return almacenSeleccionado_; }
  const TEmpresa& EmpresaSeleccionada() const { return empresaSeleccionada_; }
  const TCaja& CajaSeleccionada() const { return cajaSeleccionada_; }

  // What the user has chosen on the screen, put back once a run reloaded it
  // from the store.
  struct Eleccion {
    QString almacen, caja, cajaDevolucion;
    QString serieVentas, folioVentas, serieDevolucion, folioDevolucion;
    bool detallesCorte = false, remision = false, ticket = false, sincronizarVenta = false;
    QString impresora, fuente, tamano;
  };
  Eleccion EleccionActual() const;
  // A choice no longer offered (a register taken from the user's seller)
  // stays unselected, with the screen's own texts.
  void RestaurarEleccion(const Eleccion& eleccion);
  // The sales-download period chosen and its custom start date.
  QString PeriodoSincronizacion() const;
  QDate FechaInicialSincronizacion() const;

  // PantallaPruebaBascula: the scale test's outcome and its button.
  void MostrarEstadoBascula(const QString& texto) override;
  void HabilitarPruebaBascula(bool habilitar) override;

 private:
  QComboBox* cbAlmacenSucursal;
  QComboBox* cbNumeroCaja;
  QLineEdit* edtSerieVentas;
  QLineEdit* edtFolioVentas;
  QComboBox* cmbCajaDevoluciones;
  QLineEdit* edtSerieDevConfig;
  QLineEdit* edtFolioDevolucionesConfig;
  QLineEdit* edtUrlBascula;
  QPushButton* spdbtnBascula;
  QLabel* imgProbarBascula;
  QLineEdit* edtPesoBasculaConfig;
  QComboBox* cbMetodosPagoSel;
  QPushButton* spdbtnAgregarMetodoPagoLista;
  QListWidget* lstbxMetodosPago;
  QPushButton* spdbtneliminarRegistroMetodoPagoConf;
  QFrame* Rectangle6;
  QCheckBox* chbxTicketConf;
  QCheckBox* chbxRemisionConf;
  QComboBox* cbTicketImpresora;
  QComboBox* cbTipoFuenteTicket;
  QLineEdit* edtTamanoFuenteTicket;  // objectName "edtTamañoFuenteTicket"
  QLabel* ImgRemisionConf;
  QPushButton* spdbtnSeleccionarImagenRemision;
  QLineEdit* edtLinea[7];
  QPlainTextEdit* memObservacionesRemisionConf;
  QCheckBox* chbxIncluirDetallesVentaCc;
  QWidget* Layout150;  // the automatic synchronisation's block, never shown
  QLabel* lblTablasSincAutomatica;
  QList<QCheckBox*> casillasTablas;  // chbxArticulos ... chbxMetodosPago, stored order
  QTimeEdit* TimeEdit1;
  QWidget* Layout163;
  QComboBox* cmbPeriodoSincronizacion;
  QDateEdit* deFechaInicial;
  QCheckBox* chbxActivarDesactivarSincAuto;
  QLineEdit* edtURLServicioWeb;
  QCheckBox* chbxSincronizarVenta;
  QPushButton* spdbtnSincronizarConfig;
  QPushButton* spdbtnGuardarConfiguracionDentro;
  QFrame* rectGuardarConfigObligatorios;
  QLabel* lblMensajeObligatoriosConfig;
  QScrollArea* desplazable_ = nullptr;

  void ConstruirControles();
  void RegistrarFoco();
  void LlenarAlmacenes();
  void LlenarCajasDevolucion();
  void LlenarImpresoras(const QStringList& impresoras);
  void LlenarFormasPagoCaja(const QString& nombreCaja);
  void MostrarLogo(const QByteArray& datos);
  void HabilitarSerieFolioDevolucion(bool habilitar);
  TCamposConfiguracion CamposCapturados() const;
  TGuardadoConfiguracion DatosAGuardar() const;
  void MarcarFaltantes(const QList<CampoFaltante>& faltan);
  void IrAPantallaSiguiente();
  // The company legend with its currencies, and the sales register's series
  // and folio, into the session and onto the screens.
  void MostrarLeyendaEmpresa();
  void AplicarLeyendaEmpresa(const std::optional<LeyendaEmpresa>& leyenda);
  void ObtenerSerieFolioVenta();
  void CargarMonedaBase();
  QString UsuarioSesion() const;
  // Id of the user's IdsConfiguracion row; 0 when the user has none.
  int IdConfiguracion(bd::Conexion& conexion) const;
  // Shows and logs class + contexto + message.
  void MostrarYRegistrar(const std::exception& e, const QString& contexto);

  SesionTienda& tienda_;
  Navegacion& navegacion_;
  Ocupacion& ocupacion_;
  Registros& registros_;
  PartesVentana& partes_;
  // What the start of work after a save hands to the screens.
  ResultadoInicioSesion inicio_;
  AAlmacen almacenesUsuario_;
  ACaja cajasAlmacen_;
  ACaja cajasDevolucion_;  // parallel to cmbCajaDevoluciones after its first item
  TAlmacen almacenSeleccionado_;
  TEmpresa empresaSeleccionada_;
  TCaja cajaSeleccionada_;
  QByteArray logo_;  // as stored; replaced by "Buscar Imagen"
  QList<QPair<CampoFaltante, QWidget*>> marcas_;
  bool cargandoConfiguracion_ = false;  // CargarConfiguracion is filling the screen
};

}  // namespace zarvo::ui

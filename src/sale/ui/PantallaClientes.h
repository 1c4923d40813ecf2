#pragma once

#include <QWidget>
#include <functional>

#include "core/ui/Servicios.h"
#include "sale/ClientesBackoffice.h"
#include "sale/LNClientes.h"

class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;

namespace zarvo::ui {

// The customers page: the catalogue of active customers (`tbItemAltaClientes`)
// and the form that adds a customer or changes the one picked there
// (`tbItemAgregarCliente`), with its pick lists (`trectFondoLst`). Every
// back-office call runs on a worker with the form's buttons disabled.
class PantallaClientes : public QWidget {
  Q_OBJECT
 public:
  explicit PantallaClientes(Servicios<SesionTienda, Modales, Ocupacion, Registros> ventana);
  // The controls, made once; the side menu's entries make them before use.
  void Construir();

  // What the form works on: a new customer, or the one the catalogue loaded.
  enum class Modo { Agregar, Modificar };
  Modo ModoFicha() const { return modo_; }
  // While a back-office call of this page runs.
  bool Trabajando() const { return trabajando_; }

  void LlenarListaClientesActivos();
  void LimpiarCamposAgregarCliente();
  void LimpiarMensajesObligatoriosCliente();
  bool ValidarCamposAgregarCliente();
  void ListView1ItemClickEx(const QString& numero);
  void MostrarListaSeleccion(int tipo);

  // Handlers.
  void spdbtnEnviaAgregarClienteClick();
  void spdbtnAceptarAgregarClienteClick();
  void spdbtnCancelarAgregarClienteClick();
  void spdbtnBajaClienteClick();
  void spdbtnBloquearClienteClick();
  void lstListaItemClickEx(QListWidgetItem* item);
  void btnSalirClick();

 private:
  QStackedWidget* TabClientes = nullptr;
  QWidget* tbItemAltaClientes = nullptr;
  QWidget* tbItemAgregarCliente = nullptr;
  QLineEdit* SearchBoxListView1 = nullptr;
  QListWidget* ListView1 = nullptr;
  QPushButton* spdbtnEnviaAgregarCliente = nullptr;

  QLineEdit *edtNumeroClienteAgregar = nullptr, *edtAliasClienteAgregar = nullptr,
            *edtRazonSocialClienteAgregar = nullptr, *edtRFCClienteAgregar = nullptr,
            *edtEstatusClienteAgregar = nullptr, *edtCalleAgregarCliente = nullptr,
            *edtNoExtAgregarCliente = nullptr, *edtNoInteriorAgregarCliente = nullptr,
            *edtColoniaAgregarCliente = nullptr, *edtReferenciaAgregarCliente = nullptr,
            *edtCiudadAgregarCliente = nullptr, *edtMunicipioAgregarCliente = nullptr,
            *edtCodigoPostalAgregarCliente = nullptr, *edtlstZona = nullptr,
            *edtTelefono1AgregarCliente = nullptr, *edtTelefono2AgregarCliente = nullptr,
            *edtTelefono3AgregarCliente = nullptr, *edtNombreContactoAgregarCliente = nullptr,
            *edtCorreoContactoAgregarCliente = nullptr, *edtlstCategoriaCliente = nullptr,
            *edtlstCategoriaPrecio = nullptr, *edtlstPais = nullptr, *edtlstEstado = nullptr,
            *edtFrecVisitaAgregarCliente = nullptr;
  QComboBox* cbPrecioProductoAgregarCliente = nullptr;
  QLabel* lblTituloAgregarCliente = nullptr;
  QFrame* rectBotonesAgregarClienteMensaje = nullptr;
  QLabel* lblMensajeObligatorios = nullptr;
  QPushButton* spdbtnAceptarAgregarCliente = nullptr;
  QPushButton* spdbtnCancelarAgregarCliente = nullptr;
  QPushButton* spdbtnBloquearCliente = nullptr;
  QPushButton* spdbtnBajaCliente = nullptr;

  // The pick list.
  QFrame* trectFondoLst = nullptr;
  QLineEdit* SearchBoxLstLista = nullptr;
  QListWidget* lstLista = nullptr;
  QPushButton* btnSalir = nullptr;
  // The state and city pick buttons, which a running call disables too.
  QPushButton* botonEstado_ = nullptr;
  QPushButton* botonMunicipio_ = nullptr;

  QWidget* ConstruirCatalogo();
  QWidget* ConstruirFicha();
  void ConstruirListaSeleccion();
  void Conectar();
  void RegistrarMenu();
  QLineEdit* Campo(const char* nombre, const QString& etiqueta, const char* asterisco, QWidget* padre,
                   QGridLayout* rejilla, int& fila);
  QPushButton* BotonLista(QLineEdit* edicion, const char* nombre, int tipo);
  QList<QLineEdit*> EdicionesFicha() const;
  FichaCliente LeerFicha() const;
  void MostrarFicha(const FichaCliente& ficha);
  // Forgets the customer loaded: add mode, nothing to change or cancel.
  void OlvidarCliente();
  void EstablecerModo(Modo modo);
  void MostrarCatalogo();
  void Ocupar(bool ocupado, const QString& espera = {});
  ConexionClientes DatosConexion() const;
  // The local row after the back office took the customer; false when it
  // could not be written (shown and logged).
  bool GuardarLocal(Modo modo, int id, int idEmpresa, const FichaCliente& ficha, const IdsFichaCliente& ids);
  // A local write that failed after the back office took it: the fixed
  // text, and the engine's code in the log.
  void AvisarFalloLocal(const QString& contexto, const std::exception& e);
  void LimpiarAlCerrarSesion();
  void CambiarEstatus(const QString& estatus, const QString& contexto);
  void FiltrarCatalogo();
  void FiltrarLista();

  SesionTienda& tienda_;
  Modales& modales_;
  Ocupacion& ocupacion_;
  Registros& registros_;
  Modo modo_ = Modo::Agregar;
  int idLocal_ = 0;     // ID of the customer loaded
  int cidCliente_ = 0;  // its back-office id
  QString numeroOriginal_;
  // A customer the back office created whose local row could not be written:
  // the next save writes only the row.
  int idCreadoSinGuardar_ = 0;
  ListasDomicilio listas_;
  int tipoLista_ = 0;
  bool trabajando_ = false;
  bool limpiarAlTerminar_ = false;  // a log-out came while a call ran
  QList<QLabel*> asteriscos_;
};

}  // namespace zarvo::ui

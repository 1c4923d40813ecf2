/*
 * Resolves the controls of several screens, panels and dialogs once, in a constructor, and hands
 * them to tests as typed pointer fields. For the widget classes with a Controles overload, the
 * argument's type selects the struct to build; the two structs that take a bare QFrame are
 * constructed by hand. Each struct is a snapshot: it owns no widget, and it neither notices
 * controls created later nor learns that some were deleted. ElegirEnMenu builds on the menu's
 * struct to pick an entry as a user would, and reports a failed lookup as a test failure.
 */
#pragma once

// The controls of the login page, the settings and utilities screens and the
// synchronisation modals, found by their object names.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QWidget>

#include "core/ui/MenuLateral.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/PaginaLogin.h"
#include "core/ui/PanelesLogin.h"
#include "core/ui/PantallaConfiguracion.h"
#include "core/ui/PantallaUtilerias.h"
#include "support/BuscarControl.h"

namespace zarvo::pruebas {

// The page comes in as const, yet the fields are pointers to non-const widgets, so a test holding
// a const page can still type into the edits and click the button. Qt's child lookup allows this,
// since constness of a parent does not extend to its children.
struct ControlesLogin {
  explicit ControlesLogin(const ui::PaginaLogin* p) {
    Buscar(p, "EditUsuario", EditUsuario);
    Buscar(p, "EditPass", EditPass);
    Buscar(p, "EditLicencia", EditLicencia);
    Buscar(p, "spdbtnIngresarSistema", spdbtnIngresarSistema);
    Buscar(p, "lblAvisoLogin", lblAvisoLogin);
  }

  QLineEdit* EditUsuario = nullptr;
  QLineEdit* EditPass = nullptr;
  QLineEdit* EditLicencia = nullptr;
  QPushButton* spdbtnIngresarSistema = nullptr;
  QLabel* lblAvisoLogin = nullptr;
};

// Most names here are looked up one by one, but three cases differ: the font-size edit has a name
// outside Latin-1, the seven line edits are numbered, and the table check boxes go into a list. A
// control added to the screen needs both a lookup in the constructor and a field that starts at
// null.
struct ControlesConfiguracion {
  explicit ControlesConfiguracion(const ui::PantallaConfiguracion* p) {
    Buscar(p, "cbAlmacenSucursal", cbAlmacenSucursal);
    Buscar(p, "cbNumeroCaja", cbNumeroCaja);
    Buscar(p, "edtSerieVentas", edtSerieVentas);
    Buscar(p, "edtFolioVentas", edtFolioVentas);
    Buscar(p, "cmbCajaDevoluciones", cmbCajaDevoluciones);
    Buscar(p, "edtSerieDevConfig", edtSerieDevConfig);
    Buscar(p, "edtFolioDevolucionesConfig", edtFolioDevolucionesConfig);
    Buscar(p, "edtUrlBascula", edtUrlBascula);
    Buscar(p, "spdbtnBascula", spdbtnBascula);
    Buscar(p, "imgProbarBascula", imgProbarBascula);
    Buscar(p, "edtPesoBasculaConfig", edtPesoBasculaConfig);
    Buscar(p, "cbMetodosPagoSel", cbMetodosPagoSel);
    Buscar(p, "spdbtnAgregarMetodoPagoLista", spdbtnAgregarMetodoPagoLista);
    Buscar(p, "lstbxMetodosPago", lstbxMetodosPago);
    Buscar(p, "spdbtneliminarRegistroMetodoPagoConf", spdbtneliminarRegistroMetodoPagoConf);
    Buscar(p, "Rectangle6", Rectangle6);
    Buscar(p, "chbxTicketConf", chbxTicketConf);
    Buscar(p, "chbxRemisionConf", chbxRemisionConf);
    Buscar(p, "cbTicketImpresora", cbTicketImpresora);
    Buscar(p, "cbTipoFuenteTicket", cbTipoFuenteTicket);
    // Its name is not Latin-1 text.
    edtTamanoFuenteTicket = p->findChild<QLineEdit*>(QStringLiteral("edtTamañoFuenteTicket"));
    // This lookup is written out by hand, so its check for a missing control is too. ADD_FAILURE
    // marks the test as failed but does not return, so the lookups below still run and one run can
    // report several missing controls. A test that continues past this point would find a null
    // edtTamanoFuenteTicket.
    if (!edtTamanoFuenteTicket) ADD_FAILURE() << "tbitemConfPrincipal has no edtTamañoFuenteTicket";
    Buscar(p, "ImgRemisionConf", ImgRemisionConf);
    Buscar(p, "spdbtnSeleccionarImagenRemision", spdbtnSeleccionarImagenRemision);
    // The array counts from 0 and the object names from 1: i = 0 stores edtLinea1 in edtLinea[0],
    // and i = 6 stores edtLinea7 in edtLinea[6]. The bound 7 has to match the size of the array
    // below, as a larger one would write past its end.
    for (int i = 0; i < 7; ++i) {
      // The name is kept in a local variable because constData() points into its buffer. The
      // buffer has to live until the lookup on the next line has finished.
      const QByteArray nombre = "edtLinea" + QByteArray::number(i + 1);
      Buscar(p, nombre.constData(), edtLinea[i]);
    }
    Buscar(p, "memObservacionesRemisionConf", memObservacionesRemisionConf);
    Buscar(p, "chbxIncluirDetallesVentaCc", chbxIncluirDetallesVentaCc);
    // The automatic-synchronisation boxes, in their stored order.
    for (const char* nombre : {"chbxArticulos", "chbxClientes", "chbxFormasPago", "chbxVentas",
                               "chbxCatClientes", "chbxCatPrecios", "chbxEstClientes", "chbxEstVenta",
                               "chbxPaises", "chbxImpProducto", "chbxZonas", "chbxMetodosPago"})
      casillasTablas << Buscado<QCheckBox>(p, nombre);
    Buscar(p, "TimeEdit1", TimeEdit1);
    Buscar(p, "Layout163", Layout163);
    Buscar(p, "cmbPeriodoSincronizacion", cmbPeriodoSincronizacion);
    Buscar(p, "deFechaInicial", deFechaInicial);
    Buscar(p, "chbxActivarDesactivarSincAuto", chbxActivarDesactivarSincAuto);
    Buscar(p, "edtURLServicioWeb", edtURLServicioWeb);
    Buscar(p, "chbxSincronizarVenta", chbxSincronizarVenta);
    Buscar(p, "spdbtnSincronizarConfig", spdbtnSincronizarConfig);
    Buscar(p, "spdbtnGuardarConfiguracionDentro", spdbtnGuardarConfiguracionDentro);
    Buscar(p, "rectGuardarConfigObligatorios", rectGuardarConfigObligatorios);
    Buscar(p, "lblMensajeObligatoriosConfig", lblMensajeObligatoriosConfig);
  }

  QComboBox* cbAlmacenSucursal = nullptr;
  QComboBox* cbNumeroCaja = nullptr;
  QLineEdit* edtSerieVentas = nullptr;
  QLineEdit* edtFolioVentas = nullptr;
  QComboBox* cmbCajaDevoluciones = nullptr;
  QLineEdit* edtSerieDevConfig = nullptr;
  QLineEdit* edtFolioDevolucionesConfig = nullptr;
  QLineEdit* edtUrlBascula = nullptr;
  QPushButton* spdbtnBascula = nullptr;
  QLabel* imgProbarBascula = nullptr;
  QLineEdit* edtPesoBasculaConfig = nullptr;
  QComboBox* cbMetodosPagoSel = nullptr;
  QPushButton* spdbtnAgregarMetodoPagoLista = nullptr;
  QListWidget* lstbxMetodosPago = nullptr;
  QPushButton* spdbtneliminarRegistroMetodoPagoConf = nullptr;
  QFrame* Rectangle6 = nullptr;
  QCheckBox* chbxTicketConf = nullptr;
  QCheckBox* chbxRemisionConf = nullptr;
  QComboBox* cbTicketImpresora = nullptr;
  QComboBox* cbTipoFuenteTicket = nullptr;
  // Spelled with a plain n, unlike the control's object name. The field name takes no part in the
  // lookup, so the two may differ.
  QLineEdit* edtTamanoFuenteTicket = nullptr;
  QLabel* ImgRemisionConf = nullptr;
  QPushButton* spdbtnSeleccionarImagenRemision = nullptr;
  QLineEdit* edtLinea[7] = {};
  QPlainTextEdit* memObservacionesRemisionConf = nullptr;
  QCheckBox* chbxIncluirDetallesVentaCc = nullptr;
  // Filled by appending, so an entry's position is its place in the constructor's list of twelve
  // names: 0 is chbxArticulos, 3 is chbxVentas and 11 is chbxMetodosPago. Tests that index this
  // list depend on that order, so moving or inserting a name shifts the entries after it.
  QList<QCheckBox*> casillasTablas;
  QTimeEdit* TimeEdit1 = nullptr;
  // A plain widget used as a container, not a QLayout. Hiding or disabling it therefore affects
  // the controls inside it as well, which matters when a test asks one of those for its state.
  QWidget* Layout163 = nullptr;
  QComboBox* cmbPeriodoSincronizacion = nullptr;
  QDateEdit* deFechaInicial = nullptr;
  QCheckBox* chbxActivarDesactivarSincAuto = nullptr;
  QLineEdit* edtURLServicioWeb = nullptr;
  QCheckBox* chbxSincronizarVenta = nullptr;
  QPushButton* spdbtnSincronizarConfig = nullptr;
  QPushButton* spdbtnGuardarConfiguracionDentro = nullptr;
  QFrame* rectGuardarConfigObligatorios = nullptr;
  QLabel* lblMensajeObligatoriosConfig = nullptr;
};

// The utilities screen's and its mail dialog's.
struct ControlesUtilerias {
  // Two search roots are needed. The four controls on the page are found from the page itself,
  // while the rest are reached through the frame that the page returns.
  explicit ControlesUtilerias(const ui::PantallaUtilerias* p) {
    Buscar(p, "spdbtnGenerarBackBD", spdbtnGenerarBackBD);
    Buscar(p, "spdbtnEnviarLogs", spdbtnEnviarLogs);
    Buscar(p, "lblGenerarBackBD", lblGenerarBackBD);
    Buscar(p, "lblEnviarLogs", lblEnviarLogs);
    // The dialog lives on the floating layer, not under the page.
    const QFrame* dialogo = p->RecFondoEnvioCorreos();
    // From here on the lookups must start at dialogo. Started at p they would miss these controls,
    // because a child search descends from its root and the dialog hangs elsewhere in the tree.
    Buscar(dialogo, "lblTituloEnviarLogs", lblTituloEnviarLogs);
    Buscar(dialogo, "edtDestinatario", edtDestinatario);
    Buscar(dialogo, "RecEnviarCorreo", RecEnviarCorreo);
    Buscar(dialogo, "btnEnviarCorreo", btnEnviarCorreo);
    Buscar(dialogo, "btnCerrarModalEnvioCorreos", btnCerrarModalEnvioCorreos);
  }

  QPushButton* spdbtnGenerarBackBD = nullptr;
  QPushButton* spdbtnEnviarLogs = nullptr;
  QLabel* lblGenerarBackBD = nullptr;
  QLabel* lblEnviarLogs = nullptr;
  QLabel* lblTituloEnviarLogs = nullptr;
  QLineEdit* edtDestinatario = nullptr;
  QFrame* RecEnviarCorreo = nullptr;
  QPushButton* btnEnviarCorreo = nullptr;
  QPushButton* btnCerrarModalEnvioCorreos = nullptr;
};

// The download panel, the login's error notice and the active users' notice.
struct ControlesDescarga {
  // ProgressBar1 and the two labels can be read while the panel works, and the same pointers stay
  // good throughout, as long as the panel does not replace those widgets. Build the struct again
  // if it does.
  explicit ControlesDescarga(const ui::PanelDescarga* p) {
    Buscar(p, "ProgressBar1", ProgressBar1);
    Buscar(p, "spdbtnIniciarSincronizacionRapida", spdbtnIniciarSincronizacionRapida);
    Buscar(p, "spdbtnCancelarSincronizacionRapida", spdbtnCancelarSincronizacionRapida);
    Buscar(p, "lblMensajeSinc", lblMensajeSinc);
    Buscar(p, "lblContadorActualizacion", lblContadorActualizacion);
  }

  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* spdbtnIniciarSincronizacionRapida = nullptr;
  QPushButton* spdbtnCancelarSincronizacionRapida = nullptr;
  QLabel* lblMensajeSinc = nullptr;
  QLabel* lblContadorActualizacion = nullptr;
};

struct ControlesErrorLogin {
  explicit ControlesErrorLogin(const ui::AvisoErrorLogin* p) {
    Buscar(p, "lblMsgLogin2", lblMsgLogin2);
    // The string has to repeat the control's object name letter for letter. Changing the spelling
    // here alone would make the lookup miss.
    Buscar(p, "spdbtAcptarMensajeLogin2", spdbtAcptarMensajeLogin2);
  }

  QLabel* lblMsgLogin2 = nullptr;
  QPushButton* spdbtAcptarMensajeLogin2 = nullptr;
};

struct ControlesUsuariosActivos {
  explicit ControlesUsuariosActivos(const ui::AvisoUsuariosActivos* p) {
    Buscar(p, "lstUsuariosActivos", lstUsuariosActivos);
    Buscar(p, "spdbtnAceptarUsuariosActivos", spdbtnAceptarUsuariosActivos);
  }

  QListWidget* lstUsuariosActivos = nullptr;
  QPushButton* spdbtnAceptarUsuariosActivos = nullptr;
};

// The synchronisation summary.
struct ControlesResumen {
  // Takes a bare QFrame, a class that says nothing about which window it is. The caller must pass
  // the summary's own frame, since the compiler would accept another one just as readily.
  explicit ControlesResumen(const QFrame* r) {
    Buscar(r, "strgrdCatalogosDiferencias", strgrdCatalogosDiferencias);
    Buscar(r, "Label163", Label163);
    Buscar(r, "recSincronizarDiferencias", recSincronizarDiferencias);
    Buscar(r, "spdbtnSincronizarDiferencias", spdbtnSincronizarDiferencias);
    Buscar(r, "btnrecCancelaSincCompletaDif", btnrecCancelaSincCompletaDif);
  }

  // A QTableWidget, so a test can read cells with item(row, column). That call returns null for a
  // cell that was never given an item, which has to be told apart from an empty text.
  QTableWidget* strgrdCatalogosDiferencias = nullptr;
  QLabel* Label163 = nullptr;
  QFrame* recSincronizarDiferencias = nullptr;
  QPushButton* spdbtnSincronizarDiferencias = nullptr;
  QPushButton* btnrecCancelaSincCompletaDif = nullptr;
};

// The back-office sale lookup's modal.
struct ControlesVentaWeb {
  // Has the same parameter type as ControlesResumen. One Controles function could not serve both,
  // because overloads may not differ in their return type alone, so a test names the struct it
  // wants.
  explicit ControlesVentaWeb(const QFrame* m) {
    Buscar(m, "edtSerieModalObtenerVentaWeb", edtSerieModalObtenerVentaWeb);
    Buscar(m, "edtFolioModalObtenerVentaWeb", edtFolioModalObtenerVentaWeb);
    Buscar(m, "cmbVendedorModalObtenerVentaWeb", cmbVendedorModalObtenerVentaWeb);
    Buscar(m, "spdbtnConsultarModalObtenerVentaWeb", spdbtnConsultarModalObtenerVentaWeb);
    Buscar(m, "strgrdVentasModalObtenerVentasWeb", strgrdVentasModalObtenerVentasWeb);
    Buscar(m, "spdbtnCancelarModalObtenerVentaWeb", spdbtnCancelarModalObtenerVentaWeb);
    Buscar(m, "spdbtnImprimirModalObtenerVentaWeb", spdbtnImprimirModalObtenerVentaWeb);
    Buscar(m, "spdbtnImprimirYGuardarModalObtenerVentaWeb", spdbtnImprimirYGuardarModalObtenerVentaWeb);
  }

  QLineEdit* edtSerieModalObtenerVentaWeb = nullptr;
  QLineEdit* edtFolioModalObtenerVentaWeb = nullptr;
  QComboBox* cmbVendedorModalObtenerVentaWeb = nullptr;
  QPushButton* spdbtnConsultarModalObtenerVentaWeb = nullptr;
  QTableWidget* strgrdVentasModalObtenerVentasWeb = nullptr;
  QPushButton* spdbtnCancelarModalObtenerVentaWeb = nullptr;
  QPushButton* spdbtnImprimirModalObtenerVentaWeb = nullptr;
  QPushButton* spdbtnImprimirYGuardarModalObtenerVentaWeb = nullptr;
};

// A manager-key modal's: the screens' modal and the sale screen's name
// their controls apart.
struct ControlesClaveGerente {
  explicit ControlesClaveGerente(const ui::PanelClaveGerente* p) {
    // The object name decides which of two sets of names applies throughout this constructor. A
    // panel called trectModoGerente uses the sale screen's set, and a panel with any other name is
    // read with the second set. The name must therefore be assigned before the struct is built.
    const bool venta = p->objectName() == QLatin1String("trectModoGerente");
    // The sale modal is its own body.
    if (venta)
      Cuerpo = const_cast<ui::PanelClaveGerente*>(p);
    else
      Buscar(p, "Rectangle21", Cuerpo);
    // Each line picks one of two names for the same role and stores the result in one common
    // field, so a test can be written once for both modals. For the password edit, for example,
    // the sale modal is asked for edtClaveGerente and the others for edtClaveGerenteDevolucion. A
    // role added here needs a name on both sides of the choice.
    Buscar(p, venta ? "layUsuarioGerente" : "layUsuarioGerente2", layUsuario);
    Buscar(p, venta ? "cbUsuarioGerente" : "cbUsuarioGerente2", cbUsuario);
    Buscar(p, venta ? "edtClaveGerente" : "edtClaveGerenteDevolucion", edtClave);
    Buscar(p, venta ? "lblError" : "lblErrorClaveGerenteDevolucion", lblError);
    Buscar(p, venta ? "trectbtnAceptarClaveGerente" : "recAceptarClaveGerenteDev", recAceptar);
    Buscar(p, venta ? "spdbtnAceptarClaveGerente" : "btnAceptarClaveGerenteDev", btnAceptar);
    Buscar(p, venta ? "spdbtnCancelarClaveGerente" : "btnCancelarClaveGerenteDev", btnCancelar);
  }

  // For the sale modal this is the panel itself, so hiding it hides the whole modal; for the
  // others it is a frame inside the panel. The const_cast is needed because the panel arrives as
  // const while the field is not.
  QFrame* Cuerpo = nullptr;
  QWidget* layUsuario = nullptr;
  QComboBox* cbUsuario = nullptr;
  QLineEdit* edtClave = nullptr;
  QLabel* lblError = nullptr;
  QFrame* recAceptar = nullptr;
  QPushButton* btnAceptar = nullptr;
  QPushButton* btnCancelar = nullptr;
};

// The side menu's.
struct ControlesMenu {
  explicit ControlesMenu(const ui::MenuLateral* m) {
    Buscar(m, "treViewMenu", treViewMenu);
    Buscar(m, "cirEstatusConexion", cirEstatusConexion);
    Buscar(m, "lblEstatusConexion", lblEstatusConexion);
  }

  QTreeWidget* treViewMenu = nullptr;
  // The only field here whose class comes from the application rather than from Qt, hence the ui::
  // prefix inside the test namespace.
  ui::Circulo* cirEstatusConexion = nullptr;
  QLabel* lblEstatusConexion = nullptr;
};

}  // namespace zarvo::pruebas

namespace zarvo::ui {

// These functions stand in the widgets' namespace so that an unqualified Controles(panel) finds
// them through the type of its argument. They are inline because several test sources may include
// this header, and a second ordinary definition would break the link.
inline pruebas::ControlesClaveGerente Controles(const PanelClaveGerente* panel) {
  return pruebas::ControlesClaveGerente(panel);
}
inline pruebas::ControlesMenu Controles(const MenuLateral* menu) { return pruebas::ControlesMenu(menu); }
// Serves tests that hold the menu as an object instead of a pointer. The address is needed just
// for the search, but the returned pointers refer to the menu's children, so do not pass a
// temporary menu.
inline pruebas::ControlesMenu Controles(const MenuLateral& menu) { return pruebas::ControlesMenu(&menu); }

inline pruebas::ControlesLogin Controles(const PaginaLogin* pagina) {
  return pruebas::ControlesLogin(pagina);
}
inline pruebas::ControlesLogin Controles(const PaginaLogin& pagina) {
  return pruebas::ControlesLogin(&pagina);
}
// The controls of a settings screen (found through the screen's own namespace).
inline pruebas::ControlesConfiguracion Controles(const PantallaConfiguracion* pantalla) {
  // The search runs anew on each call. A test that reads many controls can keep the returned
  // struct in a local variable instead of calling again for each field.
  return pruebas::ControlesConfiguracion(pantalla);
}
inline pruebas::ControlesUtilerias Controles(const PantallaUtilerias* pantalla) {
  return pruebas::ControlesUtilerias(pantalla);
}
inline pruebas::ControlesDescarga Controles(const PanelDescarga* panel) {
  return pruebas::ControlesDescarga(panel);
}
inline pruebas::ControlesDescarga Controles(const PanelDescarga& panel) {
  return pruebas::ControlesDescarga(&panel);
}
inline pruebas::ControlesErrorLogin Controles(const AvisoErrorLogin* aviso) {
  return pruebas::ControlesErrorLogin(aviso);
}
inline pruebas::ControlesUsuariosActivos Controles(const AvisoUsuariosActivos* aviso) {
  return pruebas::ControlesUsuariosActivos(aviso);
}

}  // namespace zarvo::ui

namespace zarvo::pruebas {

// An entry of the side menu chosen by its text, even when it was the last
// one chosen.
inline void ElegirEnMenu(const ui::MenuLateral& menu, const QString& texto) {
  // The struct returned by Controles dies at the end of this statement. The tree does not, because
  // it belongs to the menu and only its pointer was copied.
  QTreeWidget* arbol = ui::Controles(menu).treViewMenu;
  const auto items = arbol->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
  // The text must match one entry completely, at whatever depth of the tree. No match would leave
  // first() without an element, and two entries with the same text would make the choice
  // ambiguous, so both stop here. ASSERT_EQ returns from this function alone, which is why it
  // returns void; the calling test goes on unless it checks for a fatal failure.
  ASSERT_EQ(items.size(), 1) << texto.toStdString();
  // Selection and current item are separate states in Qt, so both are reset. Qt announces a
  // current item only when it changes: choosing the entry that is already current would send no
  // signal and open nothing. Going through null makes the last call a real change. A slot
  // connected to that signal may thus first be called with a null current item.
  arbol->clearSelection();
  arbol->setCurrentItem(nullptr);
  arbol->setCurrentItem(items.first());
}

}  // namespace zarvo::pruebas

/*
 * Turns the object trees of the sale screens into structs of typed pointers, so that tests can
 * type, click and read without repeating object names. A test passes a widget to Controles; the
 * argument's class picks the overload, whose struct does its lookups at once in the constructor
 * and comes back by value. ControlesEnvioImpresion has no such overload and is built directly from
 * a window. Nothing here owns a widget or follows later changes, so a struct has to be built again
 * after its controls have been created or destroyed.
 */
#pragma once

// The sale page's, its helpers' and modals', and the payment panel's
// controls, found by their object names.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>

#include "payment/ui/trectCatalogoDinamico.h"
#include "sale/ui/ConsultaVentasPantalla.h"
#include "sale/ui/ControlBascula.h"
#include "sale/ui/ObservacionesEncabezado.h"
#include "sale/ui/RecCapasCaracteristicas.h"
#include "sale/ui/SeleccionClientes.h"
#include "sale/ui/tbitemImprimirFormato.h"
#include "sale/ui/tbitemMainPos.h"
#include "sale/ui/trectBusquedaArticulo.h"
#include "support/BuscarControl.h"

namespace zarvo::pruebas {

// The strings are the contract with the page: when a control is renamed there, its string must
// follow, while the field's own name is free. A new control needs a lookup in the constructor and
// a field that starts at nullptr, because a pointer left without an initialiser would hold an
// arbitrary value if nothing filled it.
struct ControlesVenta {
  explicit ControlesVenta(const ui::tbitemMainPos* pagina) {
    Buscar(pagina, "edtClienteSeleccionado", edtClienteSeleccionado);
    Buscar(pagina, "spdbtnBuscaClientesModal", spdbtnBuscaClientesModal);
    Buscar(pagina, "edtRazonSocialCliente", edtRazonSocialCliente);
    Buscar(pagina, "cbListaPrecios", cbListaPrecios);
    Buscar(pagina, "lblTipoCambioPrecio", lblTipoCambioPrecio);
    Buscar(pagina, "lblSerieVentaValor", lblSerieVentaValor);
    Buscar(pagina, "lblFolioVenta", lblFolioVenta);
    Buscar(pagina, "lblEstatusVenta", lblEstatusVenta);
    Buscar(pagina, "lblFechaActual", lblFechaActual);
    Buscar(pagina, "lblLeyendaEmpresa", lblLeyendaEmpresa);
    Buscar(pagina, "cbVendedor", cbVendedor);
    Buscar(pagina, "edtDescCliente", edtDescCliente);
    Buscar(pagina, "edtDescGlobal", edtDescGlobal);
    // The sale's rate edit comes with the store: none before a login.
    layTipoCambioVenta = pagina->findChild<QWidget*>(QStringLiteral("layTipoCambioVenta"));
    Buscar(pagina, "spdbtnCodigos", spdbtnCodigos);
    Buscar(pagina, "spdbtnManual", spdbtnManual);
    // A stacked widget shows one of its pages at a time, so a control on a page that is not
    // current exists but is not visible. A pointer that was filled says nothing about visibility;
    // a test that cares must ask the control, or compare currentWidget() with the page it expects.
    Buscar(pagina, "TabControl2", TabControl2);
    Buscar(pagina, "tbitemCodigoEscaner", tbitemCodigoEscaner);
    Buscar(pagina, "tbitemManual", tbitemManual);
    Buscar(pagina, "edtCodigoEscaner", edtCodigoEscaner);
    Buscar(pagina, "lblErrorCodigoCaptura", lblErrorCodigoCaptura);
    Buscar(pagina, "edtElementoABuscar", edtElementoABuscar);
    Buscar(pagina, "edtCantidadProducto", edtCantidadProducto);
    Buscar(pagina, "edtPrecioManual", edtPrecioManual);
    Buscar(pagina, "layUnidadMedidaProducto", layUnidadMedidaProducto);
    Buscar(pagina, "cbUnidadProducto", cbUnidadProducto);
    Buscar(pagina, "lblClaveUnidadProducto", lblClaveUnidadProducto);
    Buscar(pagina, "memObservacionesDetalleVenta", memObservacionesDetalleVenta);
    Buscar(pagina, "spdbtnAgregarProducto", spdbtnAgregarProducto);
    Buscar(pagina, "lblInfoProductoEncontrado", lblInfoProductoEncontrado);
    Buscar(pagina, "strgrdDatosVenta", strgrdDatosVenta);
    Buscar(pagina, "lblDatoSubTotal", lblDatoSubTotal);
    Buscar(pagina, "layDescuento", layDescuento);
    Buscar(pagina, "lblTotalDescuento", lblTotalDescuento);
    Buscar(pagina, "lblDatoTotal", lblDatoTotal);
    Buscar(pagina, "layImpuestosVenta", layImpuestosVenta);
    Buscar(pagina, "lblDatoimporteConLetra", lblDatoimporteConLetra);
    Buscar(pagina, "lblCantidadProductos", lblCantidadProductos);
    Buscar(pagina, "lblCantidadProductosUnidades", lblCantidadProductosUnidades);
    Buscar(pagina, "spdbtnNuevaVenta", spdbtnNuevaVenta);
    Buscar(pagina, "spdbtnModoGerente", spdbtnModoGerente);
    Buscar(pagina, "spdbtnCerrarModoGerente", spdbtnCerrarModoGerente);
    Buscar(pagina, "spdbtnEliminarRegGridVentas", spdbtnEliminarRegGridVentas);
    Buscar(pagina, "spdbtnEliminarRegVentaCodigo", spdbtnEliminarRegVentaCodigo);
    Buscar(pagina, "spdbtnConfirmarVenta", spdbtnConfirmarVenta);
    Buscar(pagina, "spdbtnObservacionesEncabezado", spdbtnObservacionesEncabezado);
    Buscar(pagina, "spdbtnDepositoRetiro", spdbtnDepositoRetiro);
    Buscar(pagina, "lytReimprimirModoGerentePrincipalVentas", lytReimprimirModoGerentePrincipalVentas);
    Buscar(pagina, "spdbtnReimprimirTicketPantallaPrincipal", spdbtnReimprimirTicketPantallaPrincipal);
    Buscar(pagina, "spdbtnSincronizarVentasPantallaVentas", spdbtnSincronizarVentasPantallaVentas);
    // The manager-mode controls come in pairs, a frame named with trectbtn and a button named with
    // spdbtn. They are separate widgets: the frame cannot be clicked, and hiding one is not the
    // same as hiding the other unless one contains the other. Pick the field by its type as well
    // as its name.
    Buscar(pagina, "trectbtnModoGerente", trectbtnModoGerente);
    Buscar(pagina, "trectbtnCerrarModoGerente", trectbtnCerrarModoGerente);
    // Its helpers' controls on it.
    Buscar(pagina, "spdbtnBuscarProducto", spdbtnBuscarProducto);
    // These two open the way to the lookup described by ControlesConsultaVentas, but they are
    // found here because they are children of the page. A search that starts at the lookup's own
    // modal would not reach them.
    Buscar(pagina, "trectbtnConsultarHistorialVentas", trectbtnConsultarHistorialVentas);
    Buscar(pagina, "spdbtnConsultarHistorialVentas", spdbtnConsultarHistorialVentas);
  }

  QLineEdit* edtClienteSeleccionado = nullptr;
  QPushButton* spdbtnBuscaClientesModal = nullptr;
  QLineEdit* edtRazonSocialCliente = nullptr;
  QComboBox* cbListaPrecios = nullptr;
  QLabel* lblTipoCambioPrecio = nullptr;
  QLabel* lblSerieVentaValor = nullptr;
  QLabel* lblFolioVenta = nullptr;
  QLabel* lblEstatusVenta = nullptr;
  QLabel* lblFechaActual = nullptr;
  QLabel* lblLeyendaEmpresa = nullptr;
  QComboBox* cbVendedor = nullptr;
  QLineEdit* edtDescCliente = nullptr;
  QLineEdit* edtDescGlobal = nullptr;
  // Null is a regular value for this field, so a test must check it before use. A struct built
  // before the login keeps the null even if the control appears afterwards; call Controles again
  // once the store is there.
  QWidget* layTipoCambioVenta = nullptr;
  QPushButton* spdbtnCodigos = nullptr;
  QPushButton* spdbtnManual = nullptr;
  QStackedWidget* TabControl2 = nullptr;
  // The type is a plain QWidget, so just the general widget calls are open here. The scanner edit
  // and the other controls have fields of their own and need not be searched for again below this
  // page.
  QWidget* tbitemCodigoEscaner = nullptr;
  QWidget* tbitemManual = nullptr;
  QLineEdit* edtCodigoEscaner = nullptr;
  QLabel* lblErrorCodigoCaptura = nullptr;
  QLineEdit* edtElementoABuscar = nullptr;
  QLineEdit* edtCantidadProducto = nullptr;
  QLineEdit* edtPrecioManual = nullptr;
  QWidget* layUnidadMedidaProducto = nullptr;
  QComboBox* cbUnidadProducto = nullptr;
  QLabel* lblClaveUnidadProducto = nullptr;
  QPlainTextEdit* memObservacionesDetalleVenta = nullptr;
  QPushButton* spdbtnAgregarProducto = nullptr;
  QLabel* lblInfoProductoEncontrado = nullptr;
  // A QTableView, unlike the QTableWidget grids of several modals below. It has no item()
  // function: a test reads cells through model(), with data(index), and a row number refers to the
  // view's model, including whatever sorting or filtering that model applies.
  QTableView* strgrdDatosVenta = nullptr;
  QLabel* lblDatoSubTotal = nullptr;
  QWidget* layDescuento = nullptr;
  QLabel* lblTotalDescuento = nullptr;
  QLabel* lblDatoTotal = nullptr;
  // A container widget without typed fields for what it holds. A test that needs the labels inside
  // has to search below this widget itself, and do so after the page has filled it.
  QWidget* layImpuestosVenta = nullptr;
  QLabel* lblDatoimporteConLetra = nullptr;
  QLabel* lblCantidadProductos = nullptr;
  QLabel* lblCantidadProductosUnidades = nullptr;
  QPushButton* spdbtnNuevaVenta = nullptr;
  QPushButton* spdbtnModoGerente = nullptr;
  QPushButton* spdbtnCerrarModoGerente = nullptr;
  QPushButton* spdbtnEliminarRegGridVentas = nullptr;
  QPushButton* spdbtnEliminarRegVentaCodigo = nullptr;
  QPushButton* spdbtnConfirmarVenta = nullptr;
  QPushButton* spdbtnObservacionesEncabezado = nullptr;
  QPushButton* spdbtnDepositoRetiro = nullptr;
  QWidget* lytReimprimirModoGerentePrincipalVentas = nullptr;
  QPushButton* spdbtnReimprimirTicketPantallaPrincipal = nullptr;
  QPushButton* spdbtnSincronizarVentasPantallaVentas = nullptr;
  QFrame* trectbtnModoGerente = nullptr;
  QFrame* trectbtnCerrarModoGerente = nullptr;
  QPushButton* spdbtnBuscarProducto = nullptr;
  QFrame* trectbtnConsultarHistorialVentas = nullptr;
  QPushButton* spdbtnConsultarHistorialVentas = nullptr;
};

// The payment panel's controls, found the same way.
struct ControlesPago {
  // Expects the panel itself, since the lookups descend from there. If the panel creates any of
  // these controls anew, pointers taken earlier no longer refer to what is on the screen, so take
  // the struct after such a step rather than at the start of the test.
  explicit ControlesPago(const ui::trectCatalogoDinamico* panel) {
    Buscar(panel, "Label24", Label24);
    Buscar(panel, "lblDatoImporteTotalFinalizaCompra", lblDatoImporteTotalFinalizaCompra);
    Buscar(panel, "Label26", Label26);
    Buscar(panel, "lblTotalCambioVenta", lblTotalCambioVenta);
    Buscar(panel, "cmbTipoPagoEjecutaVenta", cmbTipoPagoEjecutaVenta);
    Buscar(panel, "chbxAplicarPagoEjecutaVenta", chbxAplicarPagoEjecutaVenta);
    Buscar(panel, "deFechaPagoEfectuaVenta", deFechaPagoEfectuaVenta);
    Buscar(panel, "lytMensajeGeneralEjecutaVenta", lytMensajeGeneralEjecutaVenta);
    Buscar(panel, "lblInformacionVentanaEjecutaVenta", lblInformacionVentanaEjecutaVenta);
    Buscar(panel, "lytMensajesRestantesCredito", lytMensajesRestantesCredito);
    Buscar(panel, "lblMensajesRestantesCredito", lblMensajesRestantesCredito);
    Buscar(panel, "VertCatalogoDinamico", VertCatalogoDinamico);
    // The unusual letter order in this name is part of the object name. The string has to change
    // together with the name set in the panel, or the lookup misses.
    Buscar(panel, "spdbtnEejcutaVentaCatalogoDinamico", spdbtnEejcutaVentaCatalogoDinamico);
    Buscar(panel, "spdbtnCancelaEjecutaVentaCatalogoDinamico", spdbtnCancelaEjecutaVentaCatalogoDinamico);
    Buscar(panel, "recbtnPagoAutomatico", recbtnPagoAutomatico);
    Buscar(panel, "spdbtnPagoAutomatico", spdbtnPagoAutomatico);
    Buscar(panel, "spdbtnIrAImprimirRecibo", spdbtnIrAImprimirRecibo);
    // These three captions are labels beside the buttons, each a widget of its own. A test that
    // checks wording reads the label's text(), while a click must go to the button.
    Buscar(panel, "lblEjecutaVentaCatalogoDinamico", lblEjecutaVentaCatalogoDinamico);
    Buscar(panel, "lblCancelaEjecutaVentaCatalogoDinamico", lblCancelaEjecutaVentaCatalogoDinamico);
    Buscar(panel, "lblPagoAutomatico", lblPagoAutomatico);
    Buscar(panel, "edtFocusEfectuarVenta", edtFocusEfectuarVenta);
    // The btnFocus buttons are distinct from the spdbtn ones above, although both sets cover
    // accepting, cancelling and automatic payment. A test of keyboard handling and a test of mouse
    // clicks may therefore need different fields for the same action.
    Buscar(panel, "btnFocusAceptarEfectuarVenta", btnFocusAceptarEfectuarVenta);
    Buscar(panel, "btnFocusCancelarEfectuarVenta", btnFocusCancelarEfectuarVenta);
    Buscar(panel, "btnFocusPagoAutomatico", btnFocusPagoAutomatico);
  }

  QLabel* Label24 = nullptr;
  QLabel* lblDatoImporteTotalFinalizaCompra = nullptr;
  QLabel* Label26 = nullptr;
  QLabel* lblTotalCambioVenta = nullptr;
  QComboBox* cmbTipoPagoEjecutaVenta = nullptr;
  // Holds a state as well as reacting to clicks. Calling click() toggles it, so a test that wants
  // it checked should use setChecked(true) or look at isChecked() first; two clicks bring it back
  // to where it was.
  QCheckBox* chbxAplicarPagoEjecutaVenta = nullptr;
  QDateEdit* deFechaPagoEfectuaVenta = nullptr;
  QWidget* lytMensajeGeneralEjecutaVenta = nullptr;
  QLabel* lblInformacionVentanaEjecutaVenta = nullptr;
  QWidget* lytMensajesRestantesCredito = nullptr;
  QLabel* lblMensajesRestantesCredito = nullptr;
  // The scroll area is only the frame around the content. What it shows hangs below its widget(),
  // and a control can be there yet scrolled out of view.
  QScrollArea* VertCatalogoDinamico = nullptr;
  QPushButton* spdbtnEejcutaVentaCatalogoDinamico = nullptr;
  QPushButton* spdbtnCancelaEjecutaVentaCatalogoDinamico = nullptr;
  QFrame* recbtnPagoAutomatico = nullptr;
  QPushButton* spdbtnPagoAutomatico = nullptr;
  QPushButton* spdbtnIrAImprimirRecibo = nullptr;
  QLabel* lblEjecutaVentaCatalogoDinamico = nullptr;
  QLabel* lblCancelaEjecutaVentaCatalogoDinamico = nullptr;
  QLabel* lblPagoAutomatico = nullptr;
  QLineEdit* edtFocusEfectuarVenta = nullptr;
  QPushButton* btnFocusAceptarEfectuarVenta = nullptr;
  QPushButton* btnFocusCancelarEfectuarVenta = nullptr;
  QPushButton* btnFocusPagoAutomatico = nullptr;
};

// The scale's edit, buttons and polling timer.
struct ControlesBascula {
  // The scale's controls are searched from the helper object, not from the sale page that uses it,
  // so the test must hold the ControlBascula itself.
  explicit ControlesBascula(const ui::ControlBascula* bascula) {
    Buscar(bascula, "edtBascula", edtBascula);
    Buscar(bascula, "imgBascula", imgBascula);
    Buscar(bascula, "btnBascula", btnBascula);
    // A QTimer is a QObject but not a widget, so it is found through the object tree and not
    // through anything on the screen. It needs both an object name and a place below the helper;
    // without either this lookup would miss it.
    Buscar(bascula, "ComprobarBascula", ComprobarBascula);
  }

  QLineEdit* edtBascula = nullptr;
  // A button despite its img prefix, which marks labels elsewhere in these structs. It can be
  // clicked, and a picture on it would be its icon, not a label's pixmap.
  QPushButton* imgBascula = nullptr;
  QPushButton* btnBascula = nullptr;
  // Reaching the timer lets a test see through isActive() whether polling runs, without waiting
  // for an interval to pass. The timer fires only while an event loop runs, so a test that never
  // processes events will see no poll.
  QTimer* ComprobarBascula = nullptr;
};

// The customer-selection modal.
struct ControlesSeleccionClientes {
  // The modal's controls can be found while it is hidden, because the object tree exists
  // independently of what is shown. A test may therefore build the struct first and open the modal
  // afterwards.
  explicit ControlesSeleccionClientes(const ui::SeleccionClientes* modal) {
    Buscar(modal, "edtNumeroCliente", edtNumeroCliente);
    Buscar(modal, "edtNombreClienteFiltro", edtNombreClienteFiltro);
    Buscar(modal, "spdbtnConsultaClientesFiltro", spdbtnConsultaClientesFiltro);
    // A QTableWidget, so rows are counted with rowCount() and cells read with item(). Its items
    // are replaced when the table is filled again; keep the pointer to the table, not to an item,
    // across a new search.
    Buscar(modal, "strgrdClientes", strgrdClientes);
    Buscar(modal, "lblMensajeRegistrosClientes", lblMensajeRegistrosClientes);
    // There are two message labels, one for the records and one for errors. Check the one the test
    // is about, since a text in one does not imply that the other is empty.
    Buscar(modal, "lblMensajeErrorModalCliente", lblMensajeErrorModalCliente);
    Buscar(modal, "spdbtnAceptarClienteLista", spdbtnAceptarClienteLista);
    Buscar(modal, "spdbtnCancelarClienteLista", spdbtnCancelarClienteLista);
  }

  QLineEdit* edtNumeroCliente = nullptr;
  QLineEdit* edtNombreClienteFiltro = nullptr;
  QPushButton* spdbtnConsultaClientesFiltro = nullptr;
  QTableWidget* strgrdClientes = nullptr;
  QLabel* lblMensajeRegistrosClientes = nullptr;
  QLabel* lblMensajeErrorModalCliente = nullptr;
  QPushButton* spdbtnAceptarClienteLista = nullptr;
  QPushButton* spdbtnCancelarClienteLista = nullptr;
};

// The lookup of stored sales; its tool button lives on the sale page.
struct ControlesConsultaVentas {
  // Covers just what lies inside the modal. A test that starts from the sale page needs two
  // structs: ControlesVenta for the button that opens the lookup and this one for what follows.
  explicit ControlesConsultaVentas(const ui::ConsultaVentasPantalla* modal) {
    // A QDateEdit, although the edt prefix stands for a line edit in most other fields. Set it
    // with setDate() and read it with date(); a date outside the widget's permitted range is not
    // taken over as given.
    Buscar(modal, "edtFechaInicialHistorialVentaPantalla", edtFechaInicialHistorialVentaPantalla);
    Buscar(modal, "edtFechaFinalHistorialVentaPantalla", edtFechaFinalHistorialVentaPantalla);
    Buscar(modal, "btnConsultarHistorialVentasPantalla", btnConsultarHistorialVentasPantalla);
    Buscar(modal, "strgrdVentasHistorialPantalla", strgrdVentasHistorialPantalla);
    Buscar(modal, "recAceptarSelHistorialVentasPantalla", recAceptarSelHistorialVentasPantalla);
    Buscar(modal, "btnAceptarSelHistorialVentasPantalla", btnAceptarSelHistorialVentasPantalla);
    Buscar(modal, "btnCancelarHistorialVentasPantalla", btnCancelarHistorialVentasPantalla);
    // A frame and a button again, as with the accept control above. Visibility and colour may be
    // set on the frame, while the click belongs to spdbtnAplicarPagoCredito, so a check of the
    // wrong one can pass or fail for the wrong reason.
    Buscar(modal, "recAplicarPagoCredito", recAplicarPagoCredito);
    Buscar(modal, "spdbtnAplicarPagoCredito", spdbtnAplicarPagoCredito);
  }

  QDateEdit* edtFechaInicialHistorialVentaPantalla = nullptr;
  QDateEdit* edtFechaFinalHistorialVentaPantalla = nullptr;
  QPushButton* btnConsultarHistorialVentasPantalla = nullptr;
  QTableView* strgrdVentasHistorialPantalla = nullptr;
  QFrame* recAceptarSelHistorialVentasPantalla = nullptr;
  QPushButton* btnAceptarSelHistorialVentasPantalla = nullptr;
  QPushButton* btnCancelarHistorialVentasPantalla = nullptr;
  QFrame* recAplicarPagoCredito = nullptr;
  QPushButton* spdbtnAplicarPagoCredito = nullptr;
};

// The header remarks window.
struct ControlesObservaciones {
  explicit ControlesObservaciones(const ui::ObservacionesEncabezado* modal) {
    Buscar(modal, "Label10", Label10);
    // A multi-line edit: its content is read with toPlainText(), where lines are separated by a
    // newline character, and not with text() as for the line edits.
    Buscar(modal, "memObservacionesVentaEncabezado", memObservacionesVentaEncabezado);
    // One button stands for both saving and modifying, so there is a single pointer for the two
    // cases. A test tells them apart by the state of the window and not by the field it clicks.
    Buscar(modal, "tspeedbuttonGuardarModificarObservaciones", tspeedbuttonGuardarModificarObservaciones);
    Buscar(modal, "spdbtnCancelarObservaciones", spdbtnCancelarObservaciones);
    // The frame of the cancel button has its own field, so a test can ask whether cancelling is
    // offered separately from clicking it.
    Buscar(modal, "recCancelarObservaciones", recCancelarObservaciones);
    Buscar(modal, "edtFocusObservacionesEncabezado", edtFocusObservacionesEncabezado);
  }

  QLabel* Label10 = nullptr;
  QPlainTextEdit* memObservacionesVentaEncabezado = nullptr;
  QPushButton* tspeedbuttonGuardarModificarObservaciones = nullptr;
  QPushButton* spdbtnCancelarObservaciones = nullptr;
  QFrame* recCancelarObservaciones = nullptr;
  QLineEdit* edtFocusObservacionesEncabezado = nullptr;
};

// The product search modal.
struct ControlesBusquedaArticulo {
  // Two edits feed the search and one grid shows its result, so a typical test fills an edit,
  // clicks spdbtnConsultaProductoLike, then reads strgrdBusquedaArticulo. The pointers stay the
  // same through those steps, and one struct is enough for the whole sequence.
  explicit ControlesBusquedaArticulo(const ui::trectBusquedaArticulo* modal) {
    Buscar(modal, "edtNoProductoBusqueda", edtNoProductoBusqueda);
    Buscar(modal, "edtDescripProductoBusqueda", edtDescripProductoBusqueda);
    Buscar(modal, "strgrdBusquedaArticulo", strgrdBusquedaArticulo);
    Buscar(modal, "lblMensajeRegistros", lblMensajeRegistros);
    // The frame and the label inside its name pair belong to one message. Ask the frame whether
    // the notice is shown and the label what it says, as a label can keep its text while hidden.
    Buscar(modal, "recMensajeProductosMismoCodigo", recMensajeProductosMismoCodigo);
    Buscar(modal, "lblMensajeProductoMismoCodigo", lblMensajeProductoMismoCodigo);
    // A container widget, not a QLayout, so it can be shown, hidden or disabled as one piece
    // together with its children.
    Buscar(modal, "Layout319", Layout319);
    Buscar(modal, "spdbtnConsultaProductoLike", spdbtnConsultaProductoLike);
    Buscar(modal, "spdbtnAgregarProductoEncontrado", spdbtnAgregarProductoEncontrado);
    Buscar(modal, "spdbtnCancelarBusquedaProducto", spdbtnCancelarBusquedaProducto);
  }

  QLineEdit* edtNoProductoBusqueda = nullptr;
  QLineEdit* edtDescripProductoBusqueda = nullptr;
  QTableWidget* strgrdBusquedaArticulo = nullptr;
  QLabel* lblMensajeRegistros = nullptr;
  QFrame* recMensajeProductosMismoCodigo = nullptr;
  QLabel* lblMensajeProductoMismoCodigo = nullptr;
  QWidget* Layout319 = nullptr;
  QPushButton* spdbtnConsultaProductoLike = nullptr;
  QPushButton* spdbtnAgregarProductoEncontrado = nullptr;
  QPushButton* spdbtnCancelarBusquedaProducto = nullptr;
};

// The layers and characteristics modal.
struct ControlesCapas {
  // The two grids are separate tables with their own rows and selection. Choosing a row in
  // strgrdCapas does not select one in strgrdCaracteristicas by itself, so a test has to act on
  // the grid it means.
  explicit ControlesCapas(const ui::RecCapasCaracteristicas* modal) {
    Buscar(modal, "lblTituloCapasCaracteristicas", lblTituloCapasCaracteristicas);
    Buscar(modal, "strgrdCapas", strgrdCapas);
    Buscar(modal, "strgrdCaracteristicas", strgrdCaracteristicas);
    Buscar(modal, "recUnidadesMedidaCyC", recUnidadesMedidaCyC);
    Buscar(modal, "lblDescripcionUnidadCyC", lblDescripcionUnidadCyC);
    Buscar(modal, "lblNotaUnidadMedidaCyC", lblNotaUnidadMedidaCyC);
    Buscar(modal, "spdbtnAceptarSeleccion", spdbtnAceptarSeleccion);
    Buscar(modal, "spdbtnCancelarSeleccion", spdbtnCancelarSeleccion);
    Buscar(modal, "edtfocusModalCapasCaracteristicas", edtfocusModalCapasCaracteristicas);
  }

  QLabel* lblTituloCapasCaracteristicas = nullptr;
  QTableWidget* strgrdCapas = nullptr;
  QTableWidget* strgrdCaracteristicas = nullptr;
  // Declared as QWidget although other rec fields are QFrame. Frame calls such as frameShape() are
  // not available through this pointer.
  QWidget* recUnidadesMedidaCyC = nullptr;
  QLabel* lblDescripcionUnidadCyC = nullptr;
  QLabel* lblNotaUnidadMedidaCyC = nullptr;
  QPushButton* spdbtnAceptarSeleccion = nullptr;
  QPushButton* spdbtnCancelarSeleccion = nullptr;
  // A line edit with focus in its name and a lower-case f, unlike edtFocusObservacionesEncabezado.
  // Object names are compared with case, so the string must keep it.
  QLineEdit* edtfocusModalCapasCaracteristicas = nullptr;
};

// The print-format page.
struct ControlesFormato {
  explicit ControlesFormato(const ui::tbitemImprimirFormato* pagina) {
    Buscar(pagina, "imgFormatoTicket", imgFormatoTicket);
    Buscar(pagina, "imgFormatoRemision", imgFormatoRemision);
    Buscar(pagina, "btnRegresarDeImpresionDoble", btnRegresarDeImpresionDoble);
  }

  // Both previews are labels, so what they show is read with pixmap() or text(). A test can
  // compare the two to see which format the page offers.
  QLabel* imgFormatoTicket = nullptr;
  QLabel* imgFormatoRemision = nullptr;
  QPushButton* btnRegresarDeImpresionDoble = nullptr;
};

// The print choice window, the pending-sales prompt and the send button's
// keyboard twin: made by the terminal's composition, found in its window.
struct ControlesEnvioImpresion {
  // Accepts any QObject, because its controls do not share one page or modal. Pass the terminal's
  // window after the composition has run: with a page instead, or with a window that is not yet
  // furnished, the search starts too low or too early.
  explicit ControlesEnvioImpresion(const QObject* ventana) {
    Buscar(ventana, "btnFocusSincronizarVentas", btnFocusSincronizarVentas);
    Buscar(ventana, "trectImprimeRemisionTicket", trectImprimeRemisionTicket);
    Buscar(ventana, "spdbtnImpresionTicket", spdbtnImpresionTicket);
    Buscar(ventana, "spdbtnImprimirRemision", spdbtnImprimirRemision);
    Buscar(ventana, "spdbtnSalirMetodosImpresion", spdbtnSalirMetodosImpresion);
    // The prompt's frame and its two buttons are looked up from the window as well, not from the
    // prompt. Their names must therefore be unique within the whole window, or a search could meet
    // another control first.
    Buscar(ventana, "recVentasPendientes", recVentasPendientes);
    Buscar(ventana, "spdbtnAceptarModalVentasPendientes", spdbtnAceptarModalVentasPendientes);
    Buscar(ventana, "spdbtnCancelarModalVentasPendientes", spdbtnCancelarModalVentasPendientes);
  }

  // A button of its own, not the same widget as spdbtnSincronizarVentasPantallaVentas on the sale
  // page. Clicking this one tests the keyboard route.
  QPushButton* btnFocusSincronizarVentas = nullptr;
  QFrame* trectImprimeRemisionTicket = nullptr;
  QPushButton* spdbtnImpresionTicket = nullptr;
  QPushButton* spdbtnImprimirRemision = nullptr;
  QPushButton* spdbtnSalirMetodosImpresion = nullptr;
  QFrame* recVentasPendientes = nullptr;
  QPushButton* spdbtnAceptarModalVentasPendientes = nullptr;
  QPushButton* spdbtnCancelarModalVentasPendientes = nullptr;
};

}  // namespace zarvo::pruebas

namespace zarvo::ui {

// The controls of a sale page (found through the page's own namespace).
inline pruebas::ControlesVenta Controles(const tbitemMainPos* pagina) {
  // The struct comes back by value and consists of pointers, so copying it is cheap and copies no
  // widget. Two structs built from one page point to the same controls.
  return pruebas::ControlesVenta(pagina);
}

// The controls of a payment panel.
inline pruebas::ControlesPago Controles(const trectCatalogoDinamico* panel) {
  return pruebas::ControlesPago(panel);
}

// The controls of the page's helpers and modals.
inline pruebas::ControlesBascula Controles(const ControlBascula* bascula) {
  // Each modal has a class of its own, which lets the functions below share the name Controles. A
  // pointer held as QWidget or QFrame no longer carries that class and matches none of them, so
  // keep the modal's exact type in the test.
  return pruebas::ControlesBascula(bascula);
}
inline pruebas::ControlesSeleccionClientes Controles(const SeleccionClientes* modal) {
  return pruebas::ControlesSeleccionClientes(modal);
}
inline pruebas::ControlesConsultaVentas Controles(const ConsultaVentasPantalla* modal) {
  return pruebas::ControlesConsultaVentas(modal);
}
inline pruebas::ControlesObservaciones Controles(const ObservacionesEncabezado* modal) {
  return pruebas::ControlesObservaciones(modal);
}
inline pruebas::ControlesBusquedaArticulo Controles(const trectBusquedaArticulo* modal) {
  return pruebas::ControlesBusquedaArticulo(modal);
}
inline pruebas::ControlesCapas Controles(const RecCapasCaracteristicas* modal) {
  return pruebas::ControlesCapas(modal);
}
// Built from the print-format page alone. The window where the kind of printing is chosen is
// covered by ControlesEnvioImpresion, which starts from a different root.
inline pruebas::ControlesFormato Controles(const tbitemImprimirFormato* pagina) {
  return pruebas::ControlesFormato(pagina);
}

}  // namespace zarvo::ui

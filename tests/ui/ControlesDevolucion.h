/*
 * Maps the returns screen, its history page and the dialogs around them to typed widget pointers
 * for tests. The page structs search below the page they are given, while the dialog structs
 * search below a window object, find their panel first and go on to its controls only if the panel
 * is there. ControlesDevolucion joins the parts: it inherits the page's controls and holds one
 * member for each dialog, all built in a single constructor call. One struct, told the names to
 * use, serves both lookups over a period. Lookups run only at construction, so build the structs
 * after the widgets exist.
 */
#pragma once

// The returns screens' controls and their dialogs', found by their object
// names. The dialogs live on the shell's floating layer, not under the page.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QWidget>

#include "returns/ui/recFondoBusquedaDeProductos.h"
#include "returns/ui/recFondoBusquedaProductosDev.h"
#include "returns/ui/recfondoDevoluciones.h"
#include "returns/ui/rectFondoVendasDevolucion.h"
#include "returns/ui/tbDevoluciones.h"
#include "returns/ui/tbHistorialDevoluciones.h"
#include "support/BuscarControl.h"

namespace zarvo::pruebas {

// The returns screen's own controls.
struct ControlesPaginaDevolucion {
  // Searches only below the page, and no lookup depends on another, so a control that is missing
  // leaves just its own field null. The dialogs need a different starting point and are left to
  // the structs further down.
  explicit ControlesPaginaDevolucion(const ui::tbDevoluciones* pagina) {
    Buscar(pagina, "trectBotonesConfirmarTituloDevoluciones", trectBotonesConfirmarTituloDevoluciones);
    Buscar(pagina, "btnConfirmarDevolucion", btnConfirmarDevolucion);
    Buscar(pagina, "btnCancelarDevolucion", btnCancelarDevolucion);
    Buscar(pagina, "spdbtnNuevaDevolucion", spdbtnNuevaDevolucion);
    Buscar(pagina, "lblDevolucionesObligatorios", lblDevolucionesObligatorios);
    Buscar(pagina, "lytOperacionesEspeciales", lytOperacionesEspeciales);
    // The frame and the button inside this option are fetched under separate names, so a test can
    // check whether the option is offered and, separately, press its button.
    Buscar(pagina, "recConfirmarCorteDevolucion", recConfirmarCorteDevolucion);
    Buscar(pagina, "spdbtnConfirmarCorteDevolucion", spdbtnConfirmarCorteDevolucion);
    Buscar(pagina, "recMuestraModalReimprimirCorteCajaDev", recMuestraModalReimprimirCorteCajaDev);
    Buscar(pagina, "spdbtnMuestraModalReimprimirCorteCajaDev", spdbtnMuestraModalReimprimirCorteCajaDev);
    Buscar(pagina, "spdbtnReimprimirTicketDevolucionPantallaPrincipal",
           spdbtnReimprimirTicketDevolucionPantallaPrincipal);
    Buscar(pagina, "lblNombreVendedorRealizaDev", lblNombreVendedorRealizaDev);
    Buscar(pagina, "lblSerieDevolucion", lblSerieDevolucion);
    Buscar(pagina, "lblFolioDevolucion", lblFolioDevolucion);
    Buscar(pagina, "cmbAlmacenesDevolucion", cmbAlmacenesDevolucion);
    Buscar(pagina, "edtEstatusDevolucion", edtEstatusDevolucion);
    Buscar(pagina, "edtVentaDevolucion", edtVentaDevolucion);
    Buscar(pagina, "clearBtnNoVentaDev", clearBtnNoVentaDev);
    Buscar(pagina, "lblObligatorioVentaDevolucion", lblObligatorioVentaDevolucion);
    Buscar(pagina, "btnBuscarVentaDevolucion", btnBuscarVentaDevolucion);
    Buscar(pagina, "spdbtnMuestraDevolucionesCargar", spdbtnMuestraDevolucionesCargar);
    Buscar(pagina, "cbRazonDevolucionEncabezado", cbRazonDevolucionEncabezado);
    Buscar(pagina, "edtReferenciaDevolucion", edtReferenciaDevolucion);
    Buscar(pagina, "edtObservacionesDevolucion", edtObservacionesDevolucion);
    // Rectangle32 and Rectangle33 are declared below as push buttons, whatever their names
    // suggest, so tests can call click() on them.
    Buscar(pagina, "Rectangle32", Rectangle32);
    Buscar(pagina, "Rectangle33", Rectangle33);
    Buscar(pagina, "Line8", Line8);
    Buscar(pagina, "Line9", Line9);
    Buscar(pagina, "tbManualCodigoDev", tbManualCodigoDev);
    Buscar(pagina, "edtCodigoProductoDevolucion", edtCodigoProductoDevolucion);
    Buscar(pagina, "lblObligatorioCodigo", lblObligatorioCodigo);
    Buscar(pagina, "lblErrorProductoDevolucion", lblErrorProductoDevolucion);
    Buscar(pagina, "edtDescProductoDevolucion", edtDescProductoDevolucion);
    Buscar(pagina, "lblProductoObligatorioDevolucion", lblProductoObligatorioDevolucion);
    Buscar(pagina, "spdbtnBuscarArticulosDevolucion", spdbtnBuscarArticulosDevolucion);
    Buscar(pagina, "spdbtnBusquedaArticulosDeVenta", spdbtnBusquedaArticulosDeVenta);
    Buscar(pagina, "edtCantidadProductoDevoluciones", edtCantidadProductoDevoluciones);
    Buscar(pagina, "lblCantidadObligatorioDevolucion", lblCantidadObligatorioDevolucion);
    Buscar(pagina, "spdbtnAgregarProductoDevolucion", spdbtnAgregarProductoDevolucion);
    Buscar(pagina, "cbRazonDevolucionDetalle", cbRazonDevolucionDetalle);
    Buscar(pagina, "edtObservacionesDetDevolucion", edtObservacionesDetDevolucion);
    Buscar(pagina, "btnEliminarDetalleDevolucion", btnEliminarDetalleDevolucion);
    // Entering and leaving manager mode use two different frame and button pairs, and all four
    // pointers are kept, so a test can see which pair is showing after a switch.
    Buscar(pagina, "recModoGerenteDevolucion", recModoGerenteDevolucion);
    Buscar(pagina, "btnModoGerenteDevolucion", btnModoGerenteDevolucion);
    Buscar(pagina, "recCierraModoGerenteDevolucion", recCierraModoGerenteDevolucion);
    Buscar(pagina, "btnCierrarModoGerenteDevolucion", btnCierrarModoGerenteDevolucion);
    // The name is written in lower case after the prefix, unlike its neighbours. Object names are
    // compared with case, so keep the string exactly as the page sets it.
    Buscar(pagina, "strgrddevoluciones", strgrddevoluciones);
    Buscar(pagina, "lblImporteLetraDevolucion", lblImporteLetraDevolucion);
    Buscar(pagina, "lblSubtotalDevolucion", lblSubtotalDevolucion);
    Buscar(pagina, "lblIvaDevolucion", lblIvaDevolucion);
    Buscar(pagina, "lblIEPSDevolucion", lblIEPSDevolucion);
    Buscar(pagina, "lblTotalDevolucion", lblTotalDevolucion);
    Buscar(pagina, "lblCantidadProductoDevolucion", lblCantidadProductoDevolucion);
  }

  QFrame* trectBotonesConfirmarTituloDevoluciones = nullptr;
  QPushButton* btnConfirmarDevolucion = nullptr;
  QPushButton* btnCancelarDevolucion = nullptr;
  QPushButton* spdbtnNuevaDevolucion = nullptr;
  QLabel* lblDevolucionesObligatorios = nullptr;
  // A widget and not a layout, so its visibility can be tested directly. Hiding a parent widget
  // also makes isVisible() false for its children, though isHidden() on a child stays false unless
  // the child itself was hidden.
  QWidget* lytOperacionesEspeciales = nullptr;
  QFrame* recConfirmarCorteDevolucion = nullptr;
  QPushButton* spdbtnConfirmarCorteDevolucion = nullptr;
  QFrame* recMuestraModalReimprimirCorteCajaDev = nullptr;
  QPushButton* spdbtnMuestraModalReimprimirCorteCajaDev = nullptr;
  QPushButton* spdbtnReimprimirTicketDevolucionPantallaPrincipal = nullptr;
  QLabel* lblNombreVendedorRealizaDev = nullptr;
  QLabel* lblSerieDevolucion = nullptr;
  QLabel* lblFolioDevolucion = nullptr;
  QComboBox* cmbAlmacenesDevolucion = nullptr;
  QLineEdit* edtEstatusDevolucion = nullptr;
  QLineEdit* edtVentaDevolucion = nullptr;
  QPushButton* clearBtnNoVentaDev = nullptr;
  QLabel* lblObligatorioVentaDevolucion = nullptr;
  QPushButton* btnBuscarVentaDevolucion = nullptr;
  QPushButton* spdbtnMuestraDevolucionesCargar = nullptr;
  QComboBox* cbRazonDevolucionEncabezado = nullptr;
  QLineEdit* edtReferenciaDevolucion = nullptr;
  QLineEdit* edtObservacionesDevolucion = nullptr;
  QPushButton* Rectangle32 = nullptr;
  QPushButton* Rectangle33 = nullptr;
  QFrame* Line8 = nullptr;
  QFrame* Line9 = nullptr;
  // Only the current page of the stack is visible. Read currentIndex() to learn which entry form
  // is active, because the controls of the other page can still be found and used from code.
  QStackedWidget* tbManualCodigoDev = nullptr;
  QLineEdit* edtCodigoProductoDevolucion = nullptr;
  QLabel* lblObligatorioCodigo = nullptr;
  QLabel* lblErrorProductoDevolucion = nullptr;
  QLineEdit* edtDescProductoDevolucion = nullptr;
  QLabel* lblProductoObligatorioDevolucion = nullptr;
  QPushButton* spdbtnBuscarArticulosDevolucion = nullptr;
  QPushButton* spdbtnBusquedaArticulosDeVenta = nullptr;
  QLineEdit* edtCantidadProductoDevoluciones = nullptr;
  QLabel* lblCantidadObligatorioDevolucion = nullptr;
  QPushButton* spdbtnAgregarProductoDevolucion = nullptr;
  QComboBox* cbRazonDevolucionDetalle = nullptr;
  QLineEdit* edtObservacionesDetDevolucion = nullptr;
  QPushButton* btnEliminarDetalleDevolucion = nullptr;
  QFrame* recModoGerenteDevolucion = nullptr;
  QPushButton* btnModoGerenteDevolucion = nullptr;
  QFrame* recCierraModoGerenteDevolucion = nullptr;
  QPushButton* btnCierrarModoGerenteDevolucion = nullptr;
  // This grid is a QTableView, read through model(), while the grids of the dialogs below are
  // QTableWidget and also offer item(row, column). Helpers written for one kind do not fit the
  // other without a change.
  QTableView* strgrddevoluciones = nullptr;
  QLabel* lblImporteLetraDevolucion = nullptr;
  QLabel* lblSubtotalDevolucion = nullptr;
  QLabel* lblIvaDevolucion = nullptr;
  QLabel* lblIEPSDevolucion = nullptr;
  QLabel* lblTotalDevolucion = nullptr;
  QLabel* lblCantidadProductoDevolucion = nullptr;
};

// The sales search, on the floating layer of the shell ventana.
struct ControlesVentasDevolucion {
  // Takes any QObject that has the floating layer below it, normally the shell window. The pointer
  // is used only while the constructor runs and is not stored.
  explicit ControlesVentasDevolucion(const QObject* ventana) {
    Buscar(ventana, "rectFondoVendasDevolucion", panel);
    // Returning here still leaves a complete object, with every pointer null. A test should check
    // panel before it touches the other fields, since they were never looked for.
    if (!panel) return;
    Buscar(panel, "edtNoClienteFiltroBusqueda", edtNoClienteFiltroBusqueda);
    Buscar(panel, "ClearEditButton21", ClearEditButton21);
    Buscar(panel, "edtRazonSocialClienteFiltroBusqueda", edtRazonSocialClienteFiltroBusqueda);
    Buscar(panel, "ClearEditButton20", ClearEditButton20);
    Buscar(panel, "deFechaInicialVentas", deFechaInicialVentas);
    Buscar(panel, "deFechaFinalVentas", deFechaFinalVentas);
    Buscar(panel, "btnConsultarVentasFiltros", btnConsultarVentasFiltros);
    Buscar(panel, "strgrdFiltrosVentasBusqueda", strgrdFiltrosVentasBusqueda);
    Buscar(panel, "btnAceptarRegistroVenta", btnAceptarRegistroVenta);
    Buscar(panel, "btnCancelarBusquedaVentas", btnCancelarBusquedaVentas);
  }

  // Typed as the dialog's own class and not as a bare QFrame, so tests can also reach that class's
  // public members.
  ui::rectFondoVendasDevolucion* panel = nullptr;
  QLineEdit* edtNoClienteFiltroBusqueda = nullptr;
  QPushButton* ClearEditButton21 = nullptr;
  QLineEdit* edtRazonSocialClienteFiltroBusqueda = nullptr;
  QPushButton* ClearEditButton20 = nullptr;
  QDateEdit* deFechaInicialVentas = nullptr;
  QDateEdit* deFechaFinalVentas = nullptr;
  QPushButton* btnConsultarVentasFiltros = nullptr;
  // item(row, column) returns null for a cell that was never given an item, so check it before
  // reading its text.
  QTableWidget* strgrdFiltrosVentasBusqueda = nullptr;
  QPushButton* btnAceptarRegistroVenta = nullptr;
  QPushButton* btnCancelarBusquedaVentas = nullptr;
};

// The product search.
struct ControlesProductosDevolucion {
  explicit ControlesProductosDevolucion(const QObject* ventana) {
    // Easily confused with recFondoBusquedaDeProductos, used by the next struct: this panel is the
    // general product search, that one lists the lines of a sale. Swapping the two strings would
    // still compile.
    Buscar(ventana, "recFondoBusquedaProductosDev", panel);
    if (!panel) return;
    Buscar(panel, "edtNoProductoModalDev", edtNoProductoModalDev);
    Buscar(panel, "btnConsultarProductoDevolucion", btnConsultarProductoDevolucion);
    Buscar(panel, "edtDesProductoDevolucion", edtDesProductoDevolucion);
    Buscar(panel, "SearchBox6", SearchBox6);
    // The results are a QListWidget here, with one item for each row, and not a grid as in the
    // sales search.
    Buscar(panel, "lstbxProductosDevoluciones", lstbxProductosDevoluciones);
    Buscar(panel, "btnAceptarProductosDevoluciones", btnAceptarProductosDevoluciones);
    Buscar(panel, "btnCancelarModalProductosDevolucion", btnCancelarModalProductosDevolucion);
  }

  ui::recFondoBusquedaProductosDev* panel = nullptr;
  QLineEdit* edtNoProductoModalDev = nullptr;
  QPushButton* btnConsultarProductoDevolucion = nullptr;
  QLineEdit* edtDesProductoDevolucion = nullptr;
  QLineEdit* SearchBox6 = nullptr;
  QListWidget* lstbxProductosDevoluciones = nullptr;
  QPushButton* btnAceptarProductosDevoluciones = nullptr;
  QPushButton* btnCancelarModalProductosDevolucion = nullptr;
};

// The lines of the chosen sale.
struct ControlesDetalleVentaDevolucion {
  explicit ControlesDetalleVentaDevolucion(const QObject* ventana) {
    // The field is typed as recFondoBusquedaDeProductos, so the name and the type have to stay in
    // step; the product search above pairs its own name with its own type.
    Buscar(ventana, "recFondoBusquedaDeProductos", panel);
    if (!panel) return;
    Buscar(panel, "strgrdArticulosDeVenta", strgrdArticulosDeVenta);
    Buscar(panel, "btnAceptarProductoDevProductosVenta", btnAceptarProductoDevProductosVenta);
    Buscar(panel, "spdbtnCancelarProductosDeVenta", spdbtnCancelarProductosDeVenta);
  }

  ui::recFondoBusquedaDeProductos* panel = nullptr;
  QTableWidget* strgrdArticulosDeVenta = nullptr;
  QPushButton* btnAceptarProductoDevProductosVenta = nullptr;
  QPushButton* spdbtnCancelarProductosDeVenta = nullptr;
};

// A lookup over a period (the stored returns, the recorded cuts), by the
// names of its panel and controls.
struct ControlesPeriodoDevolucion {
  // All the names are const char* in a row, so the compiler cannot notice two that are swapped.
  // The order is panel, from date, to date, query button, grid, accept, cancel. The strings are
  // used only during construction, so literals or short-lived buffers both work.
  ControlesPeriodoDevolucion(const QObject* ventana, const char* nombrePanel, const char* nombreDesde,
                             const char* nombreHasta, const char* nombreConsultar, const char* nombreRejilla,
                             const char* nombreAceptar, const char* nombreCancelar) {
    Buscar(ventana, nombrePanel, panel);
    if (!panel) return;
    // The inner names are searched from the panel, so the two period dialogs cannot pick up each
    // other's controls even though both hang below the same window.
    Buscar(panel, nombreDesde, desde);
    Buscar(panel, nombreHasta, hasta);
    Buscar(panel, nombreConsultar, consultar);
    Buscar(panel, nombreRejilla, rejilla);
    Buscar(panel, nombreAceptar, aceptar);
    Buscar(panel, nombreCancelar, cancelar);
  }

  // Both period dialogs are held through this one type, so the type does not tell them apart; only
  // the panel name passed to the constructor does.
  ui::PanelPeriodoDevolucion* panel = nullptr;
  QDateEdit* desde = nullptr;
  QDateEdit* hasta = nullptr;
  QPushButton* consultar = nullptr;
  QTableWidget* rejilla = nullptr;
  QPushButton* aceptar = nullptr;
  QPushButton* cancelar = nullptr;
};

// The returns-history page's controls.
struct ControlesHistorialDevoluciones {
  // Stands apart from ControlesDevolucion because the history is a page of its own: a test builds
  // it from that page and needs no window.
  explicit ControlesHistorialDevoluciones(const ui::tbHistorialDevoluciones* pagina) {
    Buscar(pagina, "recModoGerenteHistorialDevolucion", recModoGerenteHistorialDevolucion);
    // Close to btnModoGerenteDevolucion on the returns screen but a different button on a
    // different page; the spdbtn prefix is what separates the two names.
    Buscar(pagina, "spdbtnModoGerenteDevolucion", spdbtnModoGerenteDevolucion);
    Buscar(pagina, "recReimprimirTicketHistDev", recReimprimirTicketHistDev);
    Buscar(pagina, "spdbtnReimprimirTicketHistDev", spdbtnReimprimirTicketHistDev);
    Buscar(pagina, "recCerrarModoGerenteHistDev", recCerrarModoGerenteHistDev);
    Buscar(pagina, "spdbtnCerrarModoGerenteHistDev", spdbtnCerrarModoGerenteHistDev);
    Buscar(pagina, "deFechaInicialDevoluciones", deFechaInicialDevoluciones);
    Buscar(pagina, "deFechaFinalDevoluciones", deFechaFinalDevoluciones);
    Buscar(pagina, "spdbtnConsultarDevoluciones", spdbtnConsultarDevoluciones);
    Buscar(pagina, "strgrdHistorialDevoluciones", strgrdHistorialDevoluciones);
  }

  QFrame* recModoGerenteHistorialDevolucion = nullptr;
  QPushButton* spdbtnModoGerenteDevolucion = nullptr;
  QFrame* recReimprimirTicketHistDev = nullptr;
  QPushButton* spdbtnReimprimirTicketHistDev = nullptr;
  QFrame* recCerrarModoGerenteHistDev = nullptr;
  QPushButton* spdbtnCerrarModoGerenteHistDev = nullptr;
  QDateEdit* deFechaInicialDevoluciones = nullptr;
  QDateEdit* deFechaFinalDevoluciones = nullptr;
  QPushButton* spdbtnConsultarDevoluciones = nullptr;
  // A QTableWidget, unlike the returns screen's own grid, so rowCount() and item() can be called
  // on it directly.
  QTableWidget* strgrdHistorialDevoluciones = nullptr;
};

// The returns screen with its dialogs.
struct ControlesDevolucion : ControlesPaginaDevolucion {
  // The base is built first and then the members in the order they are declared, whatever order
  // this list has. Each dialog searches for itself, so one missing panel does not stop the rest.
  // For consulta, recfondoDevoluciones becomes panel, deFIConcultaDevoluciones fills desde,
  // deFFConcultaDevoluciones fills hasta, and strgrdDevolucionesObtenidas fills rejilla. The odd
  // spellings are the lookup keys and must match the object names letter for letter.
  ControlesDevolucion(const ui::tbDevoluciones* pagina, const QObject* ventana)
      : ControlesPaginaDevolucion(pagina),
        ventas(ventana),
        productos(ventana),
        detalleVenta(ventana),
        consulta(ventana, "recfondoDevoluciones", "deFIConcultaDevoluciones", "deFFConcultaDevoluciones",
                 "spdbtnConsultaDevoluciones", "strgrdDevolucionesObtenidas", "spdbtnFondoAceptarDevolucion",
                 "spdbtnFondoCancelarDevolucion"),
        cortes(ventana, "recfondoReimpresionCorteCajaDev", "fInicialCorteCajaDev", "ffinalCorteCajaDev",
               "spdbtnConsultarCortesCajaDevoluciones", "strgrdHistorialCortesCajaDev",
               "spdbtnAceptarCorteCajaDevoluciones", "spdbtnCancelarCorteCajaDevoluciones") {}

  // Page controls are reached directly through the base, dialog controls through their member:
  // btnConfirmarDevolucion, but ventas.btnAceptarRegistroVenta. The members keep names like panel
  // from clashing, since each dialog has one.
  ControlesVentasDevolucion ventas;
  ControlesProductosDevolucion productos;
  ControlesDetalleVentaDevolucion detalleVenta;
  // The stored returns and, in the next member, the recorded cuts. They share a type, so a helper
  // written for one period lookup can take either.
  ControlesPeriodoDevolucion consulta;
  ControlesPeriodoDevolucion cortes;
};

}  // namespace zarvo::pruebas

#pragma once

// The sale page's and the payment panel's controls, found by their object
// names.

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
#include <QWidget>

#include "payment/ui/trectCatalogoDinamico.h"
#include "sale/ui/tbitemMainPos.h"
#include "support/BuscarControl.h"

namespace zarvo::pruebas {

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
    Buscar(pagina, "trectbtnModoGerente", trectbtnModoGerente);
    Buscar(pagina, "trectbtnCerrarModoGerente", trectbtnCerrarModoGerente);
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
  QWidget* layTipoCambioVenta = nullptr;
  QPushButton* spdbtnCodigos = nullptr;
  QPushButton* spdbtnManual = nullptr;
  QStackedWidget* TabControl2 = nullptr;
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
  QTableView* strgrdDatosVenta = nullptr;
  QLabel* lblDatoSubTotal = nullptr;
  QWidget* layDescuento = nullptr;
  QLabel* lblTotalDescuento = nullptr;
  QLabel* lblDatoTotal = nullptr;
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
};

// The payment panel's controls, found the same way.
struct ControlesPago {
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
    Buscar(panel, "spdbtnEejcutaVentaCatalogoDinamico", spdbtnEejcutaVentaCatalogoDinamico);
    Buscar(panel, "spdbtnCancelaEjecutaVentaCatalogoDinamico", spdbtnCancelaEjecutaVentaCatalogoDinamico);
    Buscar(panel, "recbtnPagoAutomatico", recbtnPagoAutomatico);
    Buscar(panel, "spdbtnPagoAutomatico", spdbtnPagoAutomatico);
    Buscar(panel, "spdbtnIrAImprimirRecibo", spdbtnIrAImprimirRecibo);
    Buscar(panel, "lblEjecutaVentaCatalogoDinamico", lblEjecutaVentaCatalogoDinamico);
    Buscar(panel, "lblCancelaEjecutaVentaCatalogoDinamico", lblCancelaEjecutaVentaCatalogoDinamico);
    Buscar(panel, "lblPagoAutomatico", lblPagoAutomatico);
    Buscar(panel, "edtFocusEfectuarVenta", edtFocusEfectuarVenta);
    Buscar(panel, "btnFocusAceptarEfectuarVenta", btnFocusAceptarEfectuarVenta);
    Buscar(panel, "btnFocusCancelarEfectuarVenta", btnFocusCancelarEfectuarVenta);
    Buscar(panel, "btnFocusPagoAutomatico", btnFocusPagoAutomatico);
  }

  QLabel* Label24 = nullptr;
  QLabel* lblDatoImporteTotalFinalizaCompra = nullptr;
  QLabel* Label26 = nullptr;
  QLabel* lblTotalCambioVenta = nullptr;
  QComboBox* cmbTipoPagoEjecutaVenta = nullptr;
  QCheckBox* chbxAplicarPagoEjecutaVenta = nullptr;
  QDateEdit* deFechaPagoEfectuaVenta = nullptr;
  QWidget* lytMensajeGeneralEjecutaVenta = nullptr;
  QLabel* lblInformacionVentanaEjecutaVenta = nullptr;
  QWidget* lytMensajesRestantesCredito = nullptr;
  QLabel* lblMensajesRestantesCredito = nullptr;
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

}  // namespace zarvo::pruebas

namespace zarvo::ui {

// The controls of a sale page (found through the page's own namespace).
inline pruebas::ControlesVenta Controles(const tbitemMainPos* pagina) {
  return pruebas::ControlesVenta(pagina);
}

// The controls of a payment panel.
inline pruebas::ControlesPago Controles(const trectCatalogoDinamico* panel) {
  return pruebas::ControlesPago(panel);
}

}  // namespace zarvo::ui

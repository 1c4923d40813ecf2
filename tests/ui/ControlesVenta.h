#pragma once

// The sale page's controls, found by their object names: the page keeps
// them to itself, a test reaches them as a cashier's eye does.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QWidget>

#include "sale/ui/tbitemMainPos.h"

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
    Buscar(pagina, "layTipoCambioVenta", layTipoCambioVenta);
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

 private:
  template <typename T>
  static void Buscar(const ui::tbitemMainPos* pagina, const char* nombre, T*& control) {
    control = pagina->findChild<T*>(QLatin1String(nombre));
    if (!control) ADD_FAILURE() << "the sale page has no " << nombre;
  }
};

}  // namespace zarvo::pruebas

namespace zarvo::ui {

// The controls of a sale page (found through the page's own namespace).
inline pruebas::ControlesVenta Controles(const tbitemMainPos* pagina) {
  return pruebas::ControlesVenta(pagina);
}

}  // namespace zarvo::ui

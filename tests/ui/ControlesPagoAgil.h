/*
 * Finds the payment module under the quick-sale page, then searches inside that module for its
 * controls, and keeps them all as plain pointers for a test. The order matters, because the module
 * is the root of the later lookups. The struct is built directly from the page and owns no widget,
 * so it must not be used after the page is gone.
 */
#pragma once

// The quick sale's payment module's controls, found by their object names.

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "support/BuscarControl.h"

namespace zarvo::pruebas {

struct ControlesPagoAgil {
  // The module as the quick-sale page holds it.
  explicit ControlesPagoAgil(const QObject* pagina) {
    Buscar(pagina, "ModalPagoVentaAgil", modulo);
    // The remaining lookups need modulo as their starting point. Leaving here keeps their fields
    // at the null set by the initialisers, which run before the constructor body.
    if (!modulo) return;
    Buscar(modulo, "layTotalPagoModuloPago", layTotalPagoModuloPago);
    Buscar(modulo, "lblMonedaClienteModalPago", lblMonedaClienteModalPago);
    Buscar(modulo, "lblTotalRestaMonedaCliente", lblTotalRestaMonedaCliente);
    Buscar(modulo, "layMonedaExtranjeraModuloPago", layMonedaExtranjeraModuloPago);
    Buscar(modulo, "lblMonedaExtranjeraModuloPago", lblMonedaExtranjeraModuloPago);
    Buscar(modulo, "lblTotalRestaMonedaExtranjera", lblTotalRestaMonedaExtranjera);
    Buscar(modulo, "cbMonedasModuloPago", cbMonedasModuloPago);
    Buscar(modulo, "edtPagoEfectivoAgil", edtPagoEfectivoAgil);
    Buscar(modulo, "lblMonedaClienteCapturado", lblMonedaClienteCapturado);
    Buscar(modulo, "lblTotalCapturadoMonedaCliente", lblTotalCapturadoMonedaCliente);
    Buscar(modulo, "layCapturadoMonedaExtranjera", layCapturadoMonedaExtranjera);
    Buscar(modulo, "lblMonedaExtranjeraCapturado", lblMonedaExtranjeraCapturado);
    Buscar(modulo, "lblTotalCapturadoMonedaExtranjera", lblTotalCapturadoMonedaExtranjera);
    Buscar(modulo, "lblMensajeModuloPagoAgil", lblMensajeModuloPagoAgil);
    Buscar(modulo, "layContenedorFormasPagoAgil", layContenedorFormasPagoAgil);
  }

  // Check this first when a test may meet a page without the module: a null here means that no
  // later field was filled either.
  QFrame* modulo = nullptr;
  QWidget* layTotalPagoModuloPago = nullptr;
  QLabel* lblMonedaClienteModalPago = nullptr;
  QLabel* lblTotalRestaMonedaCliente = nullptr;
  QWidget* layMonedaExtranjeraModuloPago = nullptr;
  QLabel* lblMonedaExtranjeraModuloPago = nullptr;
  QLabel* lblTotalRestaMonedaExtranjera = nullptr;
  QComboBox* cbMonedasModuloPago = nullptr;
  QLineEdit* edtPagoEfectivoAgil = nullptr;
  QLabel* lblMonedaClienteCapturado = nullptr;
  QLabel* lblTotalCapturadoMonedaCliente = nullptr;
  QWidget* layCapturadoMonedaExtranjera = nullptr;
  QLabel* lblMonedaExtranjeraCapturado = nullptr;
  QLabel* lblTotalCapturadoMonedaExtranjera = nullptr;
  QLabel* lblMensajeModuloPagoAgil = nullptr;
  QWidget* layContenedorFormasPagoAgil = nullptr;
};

}  // namespace zarvo::pruebas

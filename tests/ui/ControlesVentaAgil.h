/*
 * Gives a test one struct of typed pointers into a live quick-sale page, filled once in the
 * constructor and then used directly to type, click and read. Ingresar and Alt drive the page with
 * simulated key events, so its own event handling and shortcuts run, and Tecla turns a letter into
 * the button whose shortcut carries it. The struct owns no widget: its pointers stay valid only
 * while the page and its window live. ui::Controles builds a new struct on each call.
 */
#pragma once

// The quick-sale page's controls, found by their object names: the page's
// own under it, its modals (on the floating layer) under its window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QWidget>

#include "sale/ui/ModalPagoVentaAgil.h"
#include "sale/ui/RenglonesVentaAgil.h"
#include "sale/ui/tbiVentaAgil.h"
#include "support/BuscarControl.h"

namespace zarvo::pruebas {

// Member names equal the object names passed to Buscar letter for letter, odd capitals included. A
// control renamed in the page must be renamed in the string here, and the member with it to keep
// that match.
struct ControlesVentaAgil {
  // The lookups happen once, here. A control that the page creates or replaces afterwards does not
  // reach an existing struct, so a new one has to be built. The page comes in as const, yet the
  // stored pointers are not, because tests act on the controls through them.
  explicit ControlesVentaAgil(const ui::tbiVentaAgil* pagina) {
    Buscar(pagina, "LayContProductos", LayContProductos);
    Buscar(pagina, "ModalPagoVentaAgil", ModalPagoVentaAgil);
    Buscar(pagina, "lblClienteVentaAgil", lblClienteVentaAgil);
    Buscar(pagina, "layTipoCambioClienteAgil", layTipoCambioClienteAgil);
    Buscar(pagina, "lblMonedaTipoCambioClienteAgil", lblMonedaTipoCambioClienteAgil);
    Buscar(pagina, "edtTIpoCambioClienteAgil", edtTIpoCambioClienteAgil);
    Buscar(pagina, "recModificarTipoCambioClienteAgil", recModificarTipoCambioClienteAgil);
    Buscar(pagina, "spdbtnEditarTipoCambioClienteAgil", spdbtnEditarTipoCambioClienteAgil);
    Buscar(pagina, "edtProductoVentaAgil", edtProductoVentaAgil);
    Buscar(pagina, "layUnidadMedidaProductoAgil", layUnidadMedidaProductoAgil);
    Buscar(pagina, "cbUnidadMedidaProductoAgil", cbUnidadMedidaProductoAgil);
    Buscar(pagina, "lblUnidadMedidaProductoAgil", lblUnidadMedidaProductoAgil);
    Buscar(pagina, "layBasculaAgil", layBasculaAgil);
    Buscar(pagina, "lblPesoBasculaAgil", lblPesoBasculaAgil);
    Buscar(pagina, "lblVentaCancelada", lblVentaCancelada);
    Buscar(pagina, "lblArticulosVentaAgil", lblArticulosVentaAgil);
    Buscar(pagina, "lblCantidadTotalVentaAgil", lblCantidadTotalVentaAgil);
    Buscar(pagina, "lblTotalVentaAgil", lblTotalVentaAgil);
    Buscar(pagina, "layCambioVentaAgil", layCambioVentaAgil);
    Buscar(pagina, "lblMensajeVentaAgil", lblMensajeVentaAgil);
    Buscar(pagina, "recModoGerenteVentaAgil", recModoGerenteVentaAgil);
    Buscar(pagina, "recPagarVentaAgil", recPagarVentaAgil);
    Buscar(pagina, "layTeclasRapidasVentaAgil", layTeclasRapidasVentaAgil);
    // The page must already sit in its window at this point: for a widget with no window above it,
    // window() returns the widget itself, and the modals outside the page would not be under the
    // search root.
    const QWidget* ventana = pagina->window();
    Buscar(ventana, "recFondoConfirmacion", recFondoConfirmacion);
    Buscar(ventana, "lblConfirmacionModalConfirmacion", lblConfirmacionModalConfirmacion);
    Buscar(ventana, "spdbtnAceptarConfirmacion", spdbtnAceptarConfirmacion);
    Buscar(ventana, "recFondoDescuentoVentaAgil", recFondoDescuentoVentaAgil);
    Buscar(ventana, "lblEncabezadoDescuentoVentaAgil", lblEncabezadoDescuentoVentaAgil);
    Buscar(ventana, "edtDescuentoVentaAgil", edtDescuentoVentaAgil);
    Buscar(ventana, "lblMensajeDescuentoVentaAgil", lblMensajeDescuentoVentaAgil);
    Buscar(ventana, "spdbtnAceptarDescuentoVentaAgil", spdbtnAceptarDescuentoVentaAgil);
    Buscar(ventana, "RecFondoReferenciaVentaAgil", RecFondoReferenciaVentaAgil);
    Buscar(ventana, "recFondoConsultarPrecioProducto", recFondoConsultarPrecioProducto);
    Buscar(ventana, "edtProductoPrecioProducto", edtProductoPrecioProducto);
    Buscar(ventana, "lblPrecioProductoConsultarPrecioProducto", lblPrecioProductoConsultarPrecioProducto);
    Buscar(ventana, "spdbtnConsultarPrecioProducto", spdbtnConsultarPrecioProducto);
    Buscar(ventana, "spdbtnCerrarConsultarPrecioProducto", spdbtnCerrarConsultarPrecioProducto);
    Buscar(ventana, "recFondoReimprimirTicketVentaAgil", recFondoReimprimirTicketVentaAgil);
    Buscar(ventana, "deFechaIniciaReimprimirTicketVentaAgil", deFechaIniciaReimprimirTicketVentaAgil);
    Buscar(ventana, "deFechaFinReimprimirTicketVentaAgil", deFechaFinReimprimirTicketVentaAgil);
    Buscar(ventana, "strgrdReimprimirTicketVentaAgil", strgrdReimprimirTicketVentaAgil);
    Buscar(ventana, "spdbtnConsultarReimprimirTicketVentaAgil", spdbtnConsultarReimprimirTicketVentaAgil);
    Buscar(ventana, "spdbtnAceptarReimprimirTicketVentaAgil", spdbtnAceptarReimprimirTicketVentaAgil);
    Buscar(ventana, "recFondoVentasAgil", recFondoVentasAgil);
    Buscar(ventana, "deFechaInicialVentasAgil", deFechaInicialVentasAgil);
    Buscar(ventana, "deFechaFinalVentasAgil", deFechaFinalVentasAgil);
    Buscar(ventana, "strgrdVentasAbiertasAgil", strgrdVentasAbiertasAgil);
    Buscar(ventana, "lblMensajeRegistrosVentasAgil", lblMensajeRegistrosVentasAgil);
    Buscar(ventana, "spdbtnConsultarModalVentasAgil", spdbtnConsultarModalVentasAgil);
    Buscar(ventana, "spdbtnAceptarModalVentasAgil", spdbtnAceptarModalVentasAgil);
  }

  // Typed into the product edit and Enter, as a scanner does.
  void Ingresar(const QString& texto) const {
    // Focus goes to the edit first, as it would be at the till, and it also gives a later Alt a
    // starting point, since Alt sends its key to the focused widget. Nothing here clears text
    // already in the edit.
    edtProductoVentaAgil->setFocus();
    QTest::keyClicks(edtProductoVentaAgil, texto);
    // Ingresar returns without waiting, so a caller that expects a later result must wait for it.
    QTest::keyClick(edtProductoVentaAgil, Qt::Key_Return);
  }
  // Alt + the letter where the focus is, as the cashier presses it; the key
  // bar's button clicks a moment later, as the mouse does.
  void Alt(char letra) const {
    // The spy has to exist before the key is sent. Its wait counts only signals that arrive after
    // waiting starts, which fits here: a button's shortcut goes through animateClick, so clicked
    // comes about 100 ms after the key.
    QSignalSpy pulsado(Tecla(letra), &QPushButton::clicked);
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(letra), Qt::AltModifier);
    // A failed ASSERT returns only from Alt, not from the test that called it.
    ASSERT_TRUE(pulsado.wait(20000)) << "Alt+" << letra;
  }
  // The key bar's button that Alt + the letter presses.
  QPushButton* Tecla(char letra) const {
    // The letter is cast straight to Qt::Key, whose letter codes are the ASCII capitals: 'P' is
    // 0x50, which is Key_P, while 'p' is 0x70 and matches no letter key. Callers must pass
    // capitals.
    const QKeySequence atajo(Qt::ALT | static_cast<Qt::Key>(letra));
    // The search goes through nested children too and compares the whole sequence, so a button
    // with the same letter under another modifier does not match. If two buttons shared a
    // shortcut, the first found would be returned.
    for (QPushButton* boton : layTeclasRapidasVentaAgil->findChildren<QPushButton*>())
      if (boton->shortcut() == atajo) return boton;
    // ADD_FAILURE is used because gtest's fatal assertions need a function that returns void; the
    // caller gets null after the failure is recorded.
    ADD_FAILURE() << "no key for Alt+" << letra;
    return nullptr;
  }

  ui::RenglonesVentaAgil* LayContProductos = nullptr;
  // The member carries its type's name, so the type needs its ui:: prefix: inside the struct the
  // bare name means this pointer.
  ui::ModalPagoVentaAgil* ModalPagoVentaAgil = nullptr;
  QLabel* lblClienteVentaAgil = nullptr;
  QWidget* layTipoCambioClienteAgil = nullptr;
  QLabel* lblMonedaTipoCambioClienteAgil = nullptr;
  QLineEdit* edtTIpoCambioClienteAgil = nullptr;
  QFrame* recModificarTipoCambioClienteAgil = nullptr;
  QPushButton* spdbtnEditarTipoCambioClienteAgil = nullptr;
  QLineEdit* edtProductoVentaAgil = nullptr;
  QWidget* layUnidadMedidaProductoAgil = nullptr;
  QComboBox* cbUnidadMedidaProductoAgil = nullptr;
  QLabel* lblUnidadMedidaProductoAgil = nullptr;
  QWidget* layBasculaAgil = nullptr;
  QLabel* lblPesoBasculaAgil = nullptr;
  QLabel* lblVentaCancelada = nullptr;
  QLabel* lblArticulosVentaAgil = nullptr;
  QLabel* lblCantidadTotalVentaAgil = nullptr;
  QLabel* lblTotalVentaAgil = nullptr;
  QWidget* layCambioVentaAgil = nullptr;
  QLabel* lblMensajeVentaAgil = nullptr;
  QFrame* recModoGerenteVentaAgil = nullptr;
  QFrame* recPagarVentaAgil = nullptr;
  QWidget* layTeclasRapidasVentaAgil = nullptr;
  QFrame* recFondoConfirmacion = nullptr;
  QLabel* lblConfirmacionModalConfirmacion = nullptr;
  QPushButton* spdbtnAceptarConfirmacion = nullptr;
  QFrame* recFondoDescuentoVentaAgil = nullptr;
  QLabel* lblEncabezadoDescuentoVentaAgil = nullptr;
  QLineEdit* edtDescuentoVentaAgil = nullptr;
  QLabel* lblMensajeDescuentoVentaAgil = nullptr;
  QPushButton* spdbtnAceptarDescuentoVentaAgil = nullptr;
  QFrame* RecFondoReferenciaVentaAgil = nullptr;
  QFrame* recFondoConsultarPrecioProducto = nullptr;
  QLineEdit* edtProductoPrecioProducto = nullptr;
  QLabel* lblPrecioProductoConsultarPrecioProducto = nullptr;
  QPushButton* spdbtnConsultarPrecioProducto = nullptr;
  QPushButton* spdbtnCerrarConsultarPrecioProducto = nullptr;
  QFrame* recFondoReimprimirTicketVentaAgil = nullptr;
  QDateEdit* deFechaIniciaReimprimirTicketVentaAgil = nullptr;
  QDateEdit* deFechaFinReimprimirTicketVentaAgil = nullptr;
  QTableWidget* strgrdReimprimirTicketVentaAgil = nullptr;
  QPushButton* spdbtnConsultarReimprimirTicketVentaAgil = nullptr;
  QPushButton* spdbtnAceptarReimprimirTicketVentaAgil = nullptr;
  QFrame* recFondoVentasAgil = nullptr;
  QDateEdit* deFechaInicialVentasAgil = nullptr;
  QDateEdit* deFechaFinalVentasAgil = nullptr;
  QTableWidget* strgrdVentasAbiertasAgil = nullptr;
  QLabel* lblMensajeRegistrosVentasAgil = nullptr;
  QPushButton* spdbtnConsultarModalVentasAgil = nullptr;
  QPushButton* spdbtnAceptarModalVentasAgil = nullptr;
};

}  // namespace zarvo::pruebas

namespace zarvo::ui {

// The controls of a quick-sale page (found through the page's own namespace).
inline pruebas::ControlesVentaAgil Controles(const tbiVentaAgil* pagina) {
  // The result is a temporary, and that is enough for calls such as Controles(p).x->click(),
  // because the widgets belong to Qt. Each call repeats all fifty lookups.
  return pruebas::ControlesVentaAgil(pagina);
}

}  // namespace zarvo::ui

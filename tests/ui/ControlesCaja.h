/*
 * Gathers typed pointers to the widgets of two register screens, so that tests can read and drive
 * them without a search of their own. Building a struct runs its lookups at once: Buscar gets a
 * starting widget, an object name and the field to fill. The cut's struct works in two stages,
 * first below the page and then below its window, where a modal has to turn up before its contents
 * are looked for. The cash modal's struct starts from the modal it is handed. Nothing is refreshed
 * later, and the Controles overloads choose the struct from the pointer's type.
 */
#pragma once

// The cash-cut page's and the cash modal's controls, found by their object
// names. The cut's two modals float on the shell's layer, so they are found
// from the page's window.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QWidget>

#include "register/ui/efectivo/recDepositos.h"
#include "register/ui/tbItemCorteCaja.h"
#include "support/BuscarControl.h"

namespace zarvo::pruebas {

// Default member initializers run before the constructor body, so a field is null until its own
// lookup fills it. The pointers are borrowed: the struct deletes nothing, and they dangle once the
// page or a modal is destroyed. Take a new struct after a screen is rebuilt.
struct ControlesCorteCaja {
  // The page must not be null, because window() is called on it below, and it should already sit
  // in the shell, or the modals are searched for in the wrong tree.
  explicit ControlesCorteCaja(const ui::tbItemCorteCaja* pagina) {
    // The names are plain strings that the compiler cannot check. If an object is renamed on the
    // page, this still builds and the mismatch shows only when a test runs, so change both
    // together.
    Buscar(pagina, "lblCantidadVentas", lblCantidadVentas);
    Buscar(pagina, "lblDatoCorteCajaTotal", lblDatoCorteCajaTotal);
    Buscar(pagina, "lblImportePagado", lblImportePagado);
    Buscar(pagina, "lblTotalCambio", lblTotalCambio);
    Buscar(pagina, "lblTotalVentasCredito", lblTotalVentasCredito);
    Buscar(pagina, "lblTotalDepositos", lblTotalDepositos);
    Buscar(pagina, "lblTotalRetiros", lblTotalRetiros);
    Buscar(pagina, "lblFechaCorteDeCaja", lblFechaCorteDeCaja);
    Buscar(pagina, "deFechaCortesPendientes", deFechaCortesPendientes);
    Buscar(pagina, "chbxIncluirDetallesVentaCc", chbxIncluirDetallesVentaCc);
    Buscar(pagina, "strgrdCorteCaja", strgrdCorteCaja);
    Buscar(pagina, "lytCorteConfirmado", lytCorteConfirmado);
    Buscar(pagina, "spdbtnModoGerenteCorteCaja", spdbtnModoGerenteCorteCaja);
    Buscar(pagina, "spdbtnCerrarModoGerenteCorteCaja", spdbtnCerrarModoGerenteCorteCaja);
    Buscar(pagina, "spdbtnConfirmaCorteDeCaja", spdbtnConfirmaCorteDeCaja);
    Buscar(pagina, "spdbtnMuestraModalReimpresion", spdbtnMuestraModalReimpresion);
    Buscar(pagina, "spdbtnConsultaCortesPendientesPorFecha", spdbtnConsultaCortesPendientesPorFecha);

    // window() climbs to the top-level ancestor, and gives back the page itself when the page has
    // no parent. In that case the modals below would be looked for under the page.
    const QWidget* capa = pagina->window();
    Buscar(capa, "recEfectivoEntregado", recEfectivoEntregado);
    // Without the modal there is nothing to search in, so its field and edit and both buttons stay
    // null together. Checking recEfectivoEntregado first tells a missing modal from a single
    // missing control.
    if (recEfectivoEntregado) {
      Buscar(recEfectivoEntregado, "edtEfectivoEntregado", edtEfectivoEntregado);
      Buscar(recEfectivoEntregado, "spdbtnAceptarCorteCaja", spdbtnAceptarCorteCaja);
      Buscar(recEfectivoEntregado, "spdbtnCancelarEfectivoEntregado", spdbtnCancelarEfectivoEntregado);
    }
    Buscar(capa, "trectCorteCajaFondo", trectCorteCajaFondo);
    Buscar(capa, "trectSeleccionReimpresionCorteCaja", trectSeleccionReimpresionCorteCaja);
    // Searching from the modal and not from the window keeps a general name such as deFinicial
    // from matching a control of the same name elsewhere in the shell.
    if (const QFrame* r = trectSeleccionReimpresionCorteCaja) {
      Buscar(r, "deFinicial", deFinicial);
      Buscar(r, "deFFinal", deFFinal);
      Buscar(r, "spdbtnConsultarRegistrosCortesCaja", spdbtnConsultarRegistrosCortesCaja);
      Buscar(r, "strgrdHistorialCortesCaja", strgrdHistorialCortesCaja);
      Buscar(r, "spdbtnAceptarReimpresionCorte", spdbtnAceptarReimpresionCorte);
      Buscar(r, "spdbtnCancelarReimpresionCorte", spdbtnCancelarReimpresionCorte);
    }
  }

  QLabel* lblCantidadVentas = nullptr;
  QLabel* lblDatoCorteCajaTotal = nullptr;
  QLabel* lblImportePagado = nullptr;
  QLabel* lblTotalCambio = nullptr;
  QLabel* lblTotalVentasCredito = nullptr;
  QLabel* lblTotalDepositos = nullptr;
  QLabel* lblTotalRetiros = nullptr;
  QLabel* lblFechaCorteDeCaja = nullptr;
  QDateEdit* deFechaCortesPendientes = nullptr;
  QCheckBox* chbxIncluirDetallesVentaCc = nullptr;
  // A plain QTableView has no items of its own, so cells are read through its model:
  // model()->index(0, 1).data() is the first row's second column.
  QTableView* strgrdCorteCaja = nullptr;
  // Held as a QWidget and not as a QLayout, so a test can ask it for isVisible(), which a layout
  // does not have.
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
};

struct ControlesEfectivo {
  // The caller already holds the modal, so no window is needed and no lookup depends on an earlier
  // one: one missing control leaves the other fields unaffected.
  explicit ControlesEfectivo(const ui::recDepositos* modal) {
    Buscar(modal, "lblTituloDeposito", lblTituloDeposito);
    Buscar(modal, "chbxRetiro", chbxRetiro);
    Buscar(modal, "chbxDeposito", chbxDeposito);
    Buscar(modal, "lblMensajeMaximoCaja", lblMensajeMaximoCaja);
    Buscar(modal, "cbConcepto", cbConcepto);
    Buscar(modal, "edtImporteDeposito", edtImporteDeposito);
    Buscar(modal, "cbMonedaDepositos", cbMonedaDepositos);
    Buscar(modal, "layGerenteDeposito", layGerenteDeposito);
    Buscar(modal, "laycbGerenteDeposito", laycbGerenteDeposito);
    Buscar(modal, "cbGerenteDeposito", cbGerenteDeposito);
    Buscar(modal, "edtClaveGerenteDeposito", edtClaveGerenteDeposito);
    Buscar(modal, "lblErrorDeposito", lblErrorDeposito);
    Buscar(modal, "layAceptarDeposito", layAceptarDeposito);
    Buscar(modal, "layCancelarDeposito", layCancelarDeposito);
    Buscar(modal, "spdbtnAceptarDeposito", spdbtnAceptarDeposito);
    Buscar(modal, "spdbtnCancelarDeposito", spdbtnCancelarDeposito);
    Buscar(modal, "layMenuDeposito", layMenuDeposito);
    Buscar(modal, "spdbtnMenuDeposito", spdbtnMenuDeposito);
    Buscar(modal, "edtFocusModalDepositos", edtFocusModalDepositos);
  }

  QLabel* lblTituloDeposito = nullptr;
  QCheckBox* chbxRetiro = nullptr;
  QCheckBox* chbxDeposito = nullptr;
  QLabel* lblMensajeMaximoCaja = nullptr;
  QComboBox* cbConcepto = nullptr;
  QLineEdit* edtImporteDeposito = nullptr;
  QComboBox* cbMonedaDepositos = nullptr;
  QWidget* layGerenteDeposito = nullptr;
  QWidget* laycbGerenteDeposito = nullptr;
  QComboBox* cbGerenteDeposito = nullptr;
  // text() returns what was typed even when the echo mode masks it; displayText() returns what the
  // user sees.
  QLineEdit* edtClaveGerenteDeposito = nullptr;
  QLabel* lblErrorDeposito = nullptr;
  QWidget* layAceptarDeposito = nullptr;
  QWidget* layCancelarDeposito = nullptr;
  QPushButton* spdbtnAceptarDeposito = nullptr;
  QPushButton* spdbtnCancelarDeposito = nullptr;
  QWidget* layMenuDeposito = nullptr;
  QPushButton* spdbtnMenuDeposito = nullptr;
  QLineEdit* edtFocusModalDepositos = nullptr;
};

}  // namespace zarvo::pruebas

namespace zarvo::ui {

// It lives in the namespace of the page type, so argument-dependent lookup finds it when a test
// writes Controles(pagina) without a qualifier. It is inline because the header may be included by
// several test sources.
inline pruebas::ControlesCorteCaja Controles(const tbItemCorteCaja* pagina) {
  return pruebas::ControlesCorteCaja(pagina);
}

inline pruebas::ControlesEfectivo Controles(const recDepositos* modal) {
  return pruebas::ControlesEfectivo(modal);
}

}  // namespace zarvo::ui

/*
 * Gathers raw pointers to one page's controls so that a test can drive them as fields. Controles
 * builds the struct by value and sits in the page's namespace, so a call with a page as argument
 * finds it unqualified. The widgets are not owned here, and the pointers go stale once the page is
 * destroyed.
 */
#pragma once

// The sales-history page's controls, found by their object names. Its
// toolbar button lives on the shell's toolbar, found from the page's window.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTableView>
#include <QWidget>

#include "payment/ui/PantallaHistorialVentas.h"
#include "support/BuscarControl.h"

namespace zarvo::pruebas {

struct ControlesHistorialVentas {
  explicit ControlesHistorialVentas(const ui::PantallaHistorialVentas* pagina) {
    Buscar(pagina, "deFechaInicialHistorialVentas", deFechaInicialHistorialVentas);
    Buscar(pagina, "deFechaFinalHistorialVentas", deFechaFinalHistorialVentas);
    Buscar(pagina, "cbcomboclientesHistorial", cbcomboclientesHistorial);
    Buscar(pagina, "strgrdDetalleVentaHistorial", strgrdDetalleVentaHistorial);
    Buscar(pagina, "lytModoGerenteHistorialVentas", lytModoGerenteHistorialVentas);
    Buscar(pagina, "lytbtnOperacionesHistorialVentas", lytbtnOperacionesHistorialVentas);
    // window() climbs to the window that holds the page, or yields the page itself while it has no
    // parent. The page must therefore sit in the shell before this struct is built, or the button
    // lies outside the search.
    Buscar(pagina->window(), "spdbtnHistorialVentas", spdbtnHistorialVentas);
    Buscar(pagina, "spdbtnSincronizarVentas", spdbtnSincronizarVentas);
  }

  QDateEdit* deFechaInicialHistorialVentas = nullptr;
  QDateEdit* deFechaFinalHistorialVentas = nullptr;
  QComboBox* cbcomboclientesHistorial = nullptr;
  QTableView* strgrdDetalleVentaHistorial = nullptr;
  QWidget* lytModoGerenteHistorialVentas = nullptr;
  QWidget* lytbtnOperacionesHistorialVentas = nullptr;
  QPushButton* spdbtnHistorialVentas = nullptr;
  QPushButton* spdbtnSincronizarVentas = nullptr;
};

}  // namespace zarvo::pruebas

namespace zarvo::ui {

inline pruebas::ControlesHistorialVentas Controles(const PantallaHistorialVentas* pagina) {
  return pruebas::ControlesHistorialVentas(pagina);
}

}  // namespace zarvo::ui

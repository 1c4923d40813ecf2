/*
 * Collects the customers page's widgets, and those of its floating pick list, into one struct of
 * typed pointers for tests. The constructor first searches below the page, then takes the page's
 * window to find the list's frame, and looks for the list's search box, rows and exit button only
 * inside that frame. The pointers are a snapshot: they are filled once, so the struct has to be
 * built after the page's controls exist and built again if they are recreated. Tests get it
 * through Controles, called with the page.
 */
#pragma once

// The customers page's controls, found by their object names once the page
// made them (Construir). The pick list floats on the shell's layer, found
// from the page's window.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QWidget>

#include "sale/ui/PantallaClientes.h"
#include "support/BuscarControl.h"

namespace zarvo::pruebas {

// The struct only borrows the widgets and copies as plain pointers, so a copy refers to the same
// live controls. Each field has a default of null, which is what remains if its lookup fills
// nothing.
struct ControlesClientes {
  // Order matters for the caller: built too early, the struct keeps its null fields even if the
  // page makes the controls a moment later. The page must not be null, since window() is called on
  // it.
  explicit ControlesClientes(const ui::PantallaClientes* pagina) {
    Buscar(pagina, "TabClientes", TabClientes);
    Buscar(pagina, "tbItemAltaClientes", tbItemAltaClientes);
    Buscar(pagina, "tbItemAgregarCliente", tbItemAgregarCliente);
    Buscar(pagina, "SearchBoxListView1", SearchBoxListView1);
    Buscar(pagina, "ListView1", ListView1);
    Buscar(pagina, "spdbtnEnviaAgregarCliente", spdbtnEnviaAgregarCliente);
    Buscar(pagina, "edtNumeroClienteAgregar", edtNumeroClienteAgregar);
    Buscar(pagina, "edtAliasClienteAgregar", edtAliasClienteAgregar);
    Buscar(pagina, "edtRazonSocialClienteAgregar", edtRazonSocialClienteAgregar);
    Buscar(pagina, "edtRFCClienteAgregar", edtRFCClienteAgregar);
    Buscar(pagina, "edtEstatusClienteAgregar", edtEstatusClienteAgregar);
    Buscar(pagina, "edtCalleAgregarCliente", edtCalleAgregarCliente);
    Buscar(pagina, "edtNoExtAgregarCliente", edtNoExtAgregarCliente);
    Buscar(pagina, "edtNoInteriorAgregarCliente", edtNoInteriorAgregarCliente);
    Buscar(pagina, "edtColoniaAgregarCliente", edtColoniaAgregarCliente);
    Buscar(pagina, "edtReferenciaAgregarCliente", edtReferenciaAgregarCliente);
    Buscar(pagina, "edtCiudadAgregarCliente", edtCiudadAgregarCliente);
    Buscar(pagina, "edtMunicipioAgregarCliente", edtMunicipioAgregarCliente);
    Buscar(pagina, "edtCodigoPostalAgregarCliente", edtCodigoPostalAgregarCliente);
    // The field's type is part of the contract with Buscar, which receives the field itself. When
    // the page changes the widget class behind a name, the declaration below has to change as
    // well.
    Buscar(pagina, "edtlstZona", edtlstZona);
    Buscar(pagina, "edtTelefono1AgregarCliente", edtTelefono1AgregarCliente);
    Buscar(pagina, "edtTelefono2AgregarCliente", edtTelefono2AgregarCliente);
    Buscar(pagina, "edtTelefono3AgregarCliente", edtTelefono3AgregarCliente);
    Buscar(pagina, "edtNombreContactoAgregarCliente", edtNombreContactoAgregarCliente);
    Buscar(pagina, "edtCorreoContactoAgregarCliente", edtCorreoContactoAgregarCliente);
    Buscar(pagina, "edtlstCategoriaCliente", edtlstCategoriaCliente);
    Buscar(pagina, "edtlstCategoriaPrecio", edtlstCategoriaPrecio);
    Buscar(pagina, "edtlstPais", edtlstPais);
    Buscar(pagina, "edtlstEstado", edtlstEstado);
    Buscar(pagina, "edtFrecVisitaAgregarCliente", edtFrecVisitaAgregarCliente);
    Buscar(pagina, "cbPrecioProductoAgregarCliente", cbPrecioProductoAgregarCliente);
    Buscar(pagina, "lblTituloAgregarCliente", lblTituloAgregarCliente);
    Buscar(pagina, "rectBotonesAgregarClienteMensaje", rectBotonesAgregarClienteMensaje);
    Buscar(pagina, "lblMensajeObligatorios", lblMensajeObligatorios);
    Buscar(pagina, "spdbtnAceptarAgregarCliente", spdbtnAceptarAgregarCliente);
    Buscar(pagina, "spdbtnCancelarAgregarCliente", spdbtnCancelarAgregarCliente);
    Buscar(pagina, "spdbtnBloquearCliente", spdbtnBloquearCliente);
    Buscar(pagina, "spdbtnBajaCliente", spdbtnBajaCliente);
    // The frame is not below the page, so this one search starts at the top-level window. For a
    // page with no parent, window() is the page itself, and the shell's layer is not reached.
    Buscar(pagina->window(), "trectFondoLst", trectFondoLst);
    // The three inner lookups start from the frame, so they need it. If it is missing, they are
    // skipped and all four pick list pointers stay null, which makes trectFondoLst the one to
    // check first.
    if (trectFondoLst) {
      Buscar(trectFondoLst, "SearchBoxLstLista", SearchBoxLstLista);
      Buscar(trectFondoLst, "lstLista", lstLista);
      Buscar(trectFondoLst, "btnSalir", btnSalir);
    }
  }

  // A QStackedWidget shows one page at a time, while the controls on its other pages still exist.
  // A pointer that is not null therefore does not prove that the control is on screen; compare
  // currentWidget() or ask isVisible().
  QStackedWidget* TabClientes = nullptr;
  QWidget* tbItemAltaClientes = nullptr;
  QWidget* tbItemAgregarCliente = nullptr;
  QLineEdit* SearchBoxListView1 = nullptr;
  // count() includes rows that were hidden with setHidden(), so a test on what a search leaves
  // visible should also look at isHidden() for the items.
  QListWidget* ListView1 = nullptr;
  QPushButton* spdbtnEnviaAgregarCliente = nullptr;
  QLineEdit* edtNumeroClienteAgregar = nullptr;
  QLineEdit* edtAliasClienteAgregar = nullptr;
  QLineEdit* edtRazonSocialClienteAgregar = nullptr;
  QLineEdit* edtRFCClienteAgregar = nullptr;
  QLineEdit* edtEstatusClienteAgregar = nullptr;
  QLineEdit* edtCalleAgregarCliente = nullptr;
  QLineEdit* edtNoExtAgregarCliente = nullptr;
  QLineEdit* edtNoInteriorAgregarCliente = nullptr;
  QLineEdit* edtColoniaAgregarCliente = nullptr;
  QLineEdit* edtReferenciaAgregarCliente = nullptr;
  QLineEdit* edtCiudadAgregarCliente = nullptr;
  QLineEdit* edtMunicipioAgregarCliente = nullptr;
  QLineEdit* edtCodigoPostalAgregarCliente = nullptr;
  // A line edit despite the lst in its name, as are the category, country and state fields further
  // down: the value is read with text(), and there is no list of choices to open on the widget
  // itself.
  QLineEdit* edtlstZona = nullptr;
  QLineEdit* edtTelefono1AgregarCliente = nullptr;
  QLineEdit* edtTelefono2AgregarCliente = nullptr;
  QLineEdit* edtTelefono3AgregarCliente = nullptr;
  QLineEdit* edtNombreContactoAgregarCliente = nullptr;
  QLineEdit* edtCorreoContactoAgregarCliente = nullptr;
  QLineEdit* edtlstCategoriaCliente = nullptr;
  QLineEdit* edtlstCategoriaPrecio = nullptr;
  QLineEdit* edtlstPais = nullptr;
  QLineEdit* edtlstEstado = nullptr;
  QLineEdit* edtFrecVisitaAgregarCliente = nullptr;
  // Unlike the edtlst fields, this one is a real combo box, so its choice is read with
  // currentText() or currentIndex(), which is -1 when nothing is selected.
  QComboBox* cbPrecioProductoAgregarCliente = nullptr;
  QLabel* lblTituloAgregarCliente = nullptr;
  QFrame* rectBotonesAgregarClienteMensaje = nullptr;
  QLabel* lblMensajeObligatorios = nullptr;
  QPushButton* spdbtnAceptarAgregarCliente = nullptr;
  QPushButton* spdbtnCancelarAgregarCliente = nullptr;
  QPushButton* spdbtnBloquearCliente = nullptr;
  QPushButton* spdbtnBajaCliente = nullptr;

  // The pick list, on the shell's layer.
  QFrame* trectFondoLst = nullptr;
  QLineEdit* SearchBoxLstLista = nullptr;
  QListWidget* lstLista = nullptr;
  QPushButton* btnSalir = nullptr;
};

}  // namespace zarvo::pruebas

namespace zarvo::ui {

// Shares its name with the overloads for other pages, and the static type of the argument decides
// which one runs. A page held as a plain QWidget pointer does not match and has to be cast first.
inline pruebas::ControlesClientes Controles(const PantallaClientes* pagina) {
  return pruebas::ControlesClientes(pagina);
}

}  // namespace zarvo::ui

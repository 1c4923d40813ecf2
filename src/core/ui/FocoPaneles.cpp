#include "core/ui/FocoPaneles.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "core/ui/CadenaFoco.h"
#include "core/ui/ControladorLogin.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/PanelesLogin.h"
#include "core/ui/Ventana.h"

namespace zarvo::ui {
namespace {

// Enter in the key edit reaches it: the modal accepts on its own Enter.
// Of the accept buttons (the sale modal's second one deletes lines), the one
// shown takes part.
void RegistrarPanelClave(PanelClaveGerente* panel) {
  auto* cadena = new CadenaFoco(panel);
  cadena->Control(panel->cbUsuario).Control(panel->edtClave).Boton(panel->btnAceptar, panel->recAceptar);
  for (QPushButton* aceptar : panel->OtrosAceptar()) cadena->Boton(aceptar, aceptar->parentWidget());
  cadena->Boton(panel->btnCancelar, panel->btnCancelar->parentWidget(), CadenaFoco::Color::Rosa)
      .Inicio([panel]() -> QWidget* {
        if (panel->ConUsuarios()) return panel->cbUsuario;
        return panel->edtClave;
      });
}

}  // namespace

void RegistrarFocoPaneles(Ventana& ventana, ControladorLogin& login) {
  RegistrarPanelClave(ventana.Gerente().recfondoModoGerente);
  RegistrarPanelClave(ventana.Gerente().trectModoGerente);

  AvisoErrorLogin* error = login.recFondoMensajeLogin2();
  (new CadenaFoco(error))->Boton(error->spdbtAcptarMensajeLogin2);
  AvisoUsuariosActivos* usuarios = login.rectFondoUsuariosActivos();
  (new CadenaFoco(usuarios))
      ->Control(usuarios->lstUsuariosActivos)
      .Boton(usuarios->spdbtnAceptarUsuariosActivos, usuarios->spdbtnAceptarUsuariosActivos->parentWidget());
  PanelDescarga* descarga = login.rectFondoSincRapida();
  (new CadenaFoco(descarga))
      ->Boton(descarga->spdbtnIniciarSincronizacionRapida)
      .Boton(descarga->spdbtnCancelarSincronizacionRapida);

  // The open drawer keeps the keys until an entry closes it.
  (new CadenaFoco(&ventana.Menu()))->Control(ventana.Menu().treViewMenu);
}

}  // namespace zarvo::ui

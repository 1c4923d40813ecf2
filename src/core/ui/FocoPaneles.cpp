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

void RegistrarFocoPaneles(Registros& registros, ControladorLogin& login) {
  RegistrarPanelClave(registros.Gerente().recfondoModoGerente);
  RegistrarPanelClave(registros.Gerente().trectModoGerente);

  login.recFondoMensajeLogin2()->RegistrarFoco();
  login.rectFondoUsuariosActivos()->RegistrarFoco();
  login.rectFondoSincRapida()->RegistrarFoco();

  // The open drawer keeps the keys until an entry closes it.
  (new CadenaFoco(&registros.Menu()))->Control(registros.Menu().treViewMenu);
}

}  // namespace zarvo::ui

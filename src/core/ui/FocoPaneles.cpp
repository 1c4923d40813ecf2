/*
 * Asks each floating panel to register its own keyboard focus; the panel pointers are followed
 * unchecked, so manager mode and the login must have built them before this runs.
 */
#include "core/ui/FocoPaneles.h"

#include "core/ui/ControladorLogin.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/PanelesLogin.h"
#include "core/ui/Ventana.h"

namespace zarvo::ui {

void RegistrarFocoPaneles(Registros& registros, ControladorLogin& login) {
  registros.Gerente().recfondoModoGerente->RegistrarFoco();
  registros.Gerente().trectModoGerente->RegistrarFoco();

  login.recFondoMensajeLogin2()->RegistrarFoco();
  login.rectFondoUsuariosActivos()->RegistrarFoco();
  login.rectFondoSincRapida()->RegistrarFoco();

  registros.Menu().RegistrarFoco();
}

}  // namespace zarvo::ui

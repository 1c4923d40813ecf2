#pragma once

namespace zarvo::ui {

class ControladorLogin;
class Registros;

// The keyboard rings of the floating panels that the login, manager mode
// and the side menu build: the manager-key modals, the login's notices and
// download panel, and the drawer. Once, after the window has built them.
void RegistrarFocoPaneles(Registros& registros, ControladorLogin& login);

}  // namespace zarvo::ui

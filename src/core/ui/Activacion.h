#pragma once

#include <functional>

class QWidget;

namespace zarvo::ui {

// Gives the keys back to a window after a notice shown over it, or before it
// showed: asks for its activation every 100 ms until it is the active window
// (two seconds at most; the window system refuses a request stamped before
// the notice's last focus change, and without a window manager no one else
// asks), then runs alActivarse. With alMostrarse it starts once the window is
// first on screen.
void ActivarVentana(QWidget* ventana, std::function<void()> alActivarse, bool alMostrarse = false);

}  // namespace zarvo::ui

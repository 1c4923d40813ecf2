#pragma once

#include <memory>

#include "core/Avisos.h"
#include "core/Sesion.h"
#include "core/store/AlmacenLocal.h"
#include "core/ui/TfrmLumeqPOS.h"

namespace zarvo::app {

// Builds the shell with every page of this build registered, then runs its
// start-up. avisos: null means real Qt dialogs.
std::unique_ptr<ui::TfrmLumeqPOS> ArmarTerminal(Sesion& sesion, AlmacenLocal& almacen,
                                                std::unique_ptr<Avisos> avisos = nullptr);

}  // namespace zarvo::app

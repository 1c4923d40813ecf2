#pragma once

#include <memory>
#include <optional>

namespace zarvo {

class Avisos;
namespace plataforma {
class InstanciaUnica;
}

inline constexpr const char* kBloqueoPrograma = "LumeqPOS.lock";

// What runs before the main window: one copy per program folder and one per
// store, then the lock flag a crash may have left behind.
class GuardiasArranque {
 public:
  GuardiasArranque();
  ~GuardiasArranque();

  // Takes the lock beside the program, reads RUTABD from the settings beside
  // it, takes the lock beside the store (creating its folder, one level, when
  // missing) and puts ControlBloqueo back to "0". nullopt: this copy goes
  // on, holding both locks for its lifetime. 0: another copy holds a lock;
  // this one ends silently. 1: a lock file could not be created or opened;
  // the message with its path has been shown and logged.
  std::optional<int> Tomar(Avisos& avisos);

 private:
  std::unique_ptr<plataforma::InstanciaUnica> programa_;
  std::unique_ptr<plataforma::InstanciaUnica> almacen_;
};

}  // namespace zarvo

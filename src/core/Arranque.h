#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace zarvo {

class Avisos;
namespace plataforma {
class InstanciaUnica;
}

inline constexpr const char* kBloqueoPrograma = "LumeqPOS.lock";

// Takes the group's and others' rights off what the terminal keeps, with
// chmod, which opens nothing (the store may already be open): the settings,
// logs, locks and support archives beside the program; the store, its
// companions, its support copy, the previews and the printed tickets in
// carpetaBD (a RUTABD value as LeerRutaBD gives it). Missing files are
// skipped.
void RestringirArchivosExistentes(const QString& carpetaBD);

// What runs before the main window: one copy per program folder and one per
// store, then the lock flag a crash may have left behind.
class GuardiasArranque {
 public:
  GuardiasArranque();
  ~GuardiasArranque();

  // Takes the lock beside the program, reads RUTABD from the settings beside
  // it, takes the lock beside the store (creating its folder, one level, when
  // missing), takes the group's and others' rights off the files the
  // terminal keeps (RestringirArchivosExistentes) and puts ControlBloqueo
  // back to "0". nullopt: this copy goes
  // on, holding both locks for its lifetime. 0: another copy holds a lock;
  // this one ends silently. 1: a lock file could not be created or opened,
  // or the settings file cannot be read (nothing beside the store is made
  // then); the message with its path has been shown and logged.
  std::optional<int> Tomar(Avisos& avisos);

  // The store's lock, for the store to keep (and swap when its folder
  // changes).
  std::unique_ptr<plataforma::InstanciaUnica> EntregarBloqueoAlmacen();

 private:
  std::unique_ptr<plataforma::InstanciaUnica> programa_;
  std::unique_ptr<plataforma::InstanciaUnica> almacen_;
};

}  // namespace zarvo

#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace zarvo::ui {

enum class Pagina;

// The steps a page runs before another page takes the window, kept by the
// shell so that every road off a page (a menu entry, a button, a job's
// answer) passes them.
class SalidasPagina {
 public:
  void Registrar(Pagina pagina, std::function<bool()> paso) { pasos_[pagina].push_back(std::move(paso)); }
  // False when a step of the page shown kept it (the step said why).
  bool Dejar(std::optional<Pagina> actual, Pagina destino) const {
    if (!actual || *actual == destino) return true;
    const auto it = pasos_.find(*actual);
    if (it == pasos_.end()) return true;
    for (const auto& paso : it->second)
      if (!paso()) return false;
    return true;
  }

 private:
  std::map<Pagina, std::vector<std::function<bool()>>> pasos_;
};

}  // namespace zarvo::ui

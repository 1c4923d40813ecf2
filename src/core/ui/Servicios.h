#pragma once

#include <tuple>
#include <type_traits>

namespace zarvo::ui {

// The shell's services (core/ui/Ventana.h).
class SesionTienda;
class Navegacion;
class Modales;
class Teclado;
class Ocupacion;
class Registros;
class PartesVentana;

// The services a screen uses, taken from a shell that offers them (the
// window, the tests' fake, or a screen's own Servicios passing some on).
template <class... S>
class Servicios {
 public:
  template <class Shell>
  requires(std::is_base_of_v<S, Shell>&&...) Servicios(Shell& shell)
      : servicios_(static_cast<S*>(&shell)...) {}
  template <class... T>
  Servicios(const Servicios<T...>& otros) : servicios_(&otros.template De<S>()...) {}

  template <class T>
  T& De() const {
    return *std::get<T*>(servicios_);
  }
  template <class T>
  operator T&() const {
    return De<T>();
  }

 private:
  std::tuple<S*...> servicios_;
};

}  // namespace zarvo::ui

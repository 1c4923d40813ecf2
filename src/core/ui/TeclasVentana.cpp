#include "core/ui/TeclasVentana.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "core/ui/PanelesLogin.h"
#include "core/ui/TeclaAlt.h"

namespace zarvo::ui {

void TeclasVentana::Registrar(bool abajo, int tecla, Teclado::ManejadorTecla manejador,
                              std::optional<Pagina> pagina) {
  (abajo ? abajo_ : arriba_)[tecla].push_back({pagina, std::move(manejador)});
}

bool TeclasVentana::Atender(const QWidget* ventana, QObject* objeto, QEvent* evento,
                            std::optional<Pagina> actual) const {
  const auto tipo = evento->type();
  if (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease) return false;
  auto* widget = qobject_cast<QWidget*>(objeto);
  // The event reaches the filter for the focused widget and again for each
  // parent it propagates to.
  if (widget == nullptr || widget->window() != ventana) return false;
  if (widget != QApplication::focusWidget() && widget != ventana) return false;
  auto* tecla = static_cast<QKeyEvent*>(evento);
  if (tecla->isAutoRepeat() && tipo == QEvent::KeyRelease) return false;
  if (Despachar(tipo == QEvent::KeyPress ? abajo_ : arriba_, tecla->key(), actual)) return true;
  // A press reaches the control only once no shortcut took it: an Alt+letter
  // then types into no edit and picks no entry of a list.
  return tipo == QEvent::KeyPress && widget != ventana && EsAltSinAtajo(*tecla);
}

bool TeclasVentana::Despachar(const Tabla& tabla, int tecla, std::optional<Pagina> actual) {
  const auto lista = tabla.constFind(tecla);
  if (lista == tabla.constEnd()) return false;
  for (auto m = lista->crbegin(); m != lista->crend(); ++m)
    if (m->pagina && m->pagina == actual && m->manejador()) return true;
  for (auto m = lista->crbegin(); m != lista->crend(); ++m)
    if (!m->pagina && m->manejador()) return true;
  return false;
}

void MostrarEspera(Modales& modales, PanelProgreso& progreso, Trabajos::Espera espera, bool mostrar,
                   const QString& texto) {
  if (espera == Trabajos::Espera::ProgresoYPaginas) modales.HabilitarPaginas(!mostrar);
  progreso.ActivarIndicador(mostrar);
  if (mostrar) progreso.MostrarTexto(texto);
  if (mostrar)
    modales.MostrarModal(&progreso);
  else
    modales.OcultarModal(&progreso);
}

}  // namespace zarvo::ui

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
                            std::optional<Pagina> actual) {
  const auto tipo = evento->type();
  if (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease && tipo != QEvent::ShortcutOverride)
    return false;
  auto* widget = qobject_cast<QWidget*>(objeto);
  // Every window's keys are followed, not only this one's: a press taken in
  // a message box ends with a release that may land here.
  if (widget == nullptr || !PrimeraEntrega(widget, evento) || tipo == QEvent::ShortcutOverride) return false;
  auto* tecla = static_cast<QKeyEvent*>(evento);
  Pulsacion& pulsacion = pulsaciones_[tecla->key()];
  const bool pulsada = tipo == QEvent::KeyPress && !tecla->isAutoRepeat();
  if (pulsada) {
    pulsacion = {widget, false};
  } else if (pulsacion.tomada) {
    return true;
  } else if (pulsacion.control != widget) {
    // The press did its act where it was pressed, then the focus moved: a
    // held key acts there once, as a held mouse button does. A held Tab
    // goes on moving the focus.
    return tipo == QEvent::KeyPress && tecla->key() != Qt::Key_Tab && tecla->key() != Qt::Key_Backtab;
  }
  if (widget->window() != ventana) return false;
  if (widget != QApplication::focusWidget() && widget != ventana) return false;
  if (tecla->isAutoRepeat() && tipo == QEvent::KeyRelease) return false;
  if (Despachar(tipo == QEvent::KeyPress ? abajo_ : arriba_, tecla->key(), actual)) {
    if (pulsada) pulsacion.tomada = true;
    return true;
  }
  // A press reaches the control only once no shortcut took it: an Alt+letter
  // then types into no edit and picks no entry of a list.
  return tipo == QEvent::KeyPress && widget != ventana && EsAltSinAtajo(*tecla);
}

bool TeclasVentana::PrimeraEntrega(QWidget* widget, const QEvent* evento) {
  // Qt hands the same event to the filter again for each parent it goes on
  // to, once the control it was sent to has had it.
  const auto* tecla = static_cast<const QKeyEvent*>(evento);
  const Entrega esta{evento, evento->type(), tecla->key(), tecla->isAutoRepeat(), tecla->timestamp(), widget};
  for (const Entrega& e : entregas_)
    if (e.evento == evento && e.tipo == esta.tipo && e.tecla == esta.tecla && e.repetida == esta.repetida &&
        e.momento == esta.momento && e.destino && e.destino != widget && widget->isAncestorOf(e.destino))
      return false;
  // A new event at an address ends whatever was delivered there before.
  std::erase_if(entregas_, [evento](const Entrega& e) { return e.evento == evento || e.destino.isNull(); });
  constexpr std::size_t kEntregasRecordadas = 8;
  if (entregas_.size() >= kEntregasRecordadas) entregas_.erase(entregas_.begin());
  entregas_.push_back(esta);
  return true;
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

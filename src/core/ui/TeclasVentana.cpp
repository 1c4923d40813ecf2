#include "core/ui/TeclasVentana.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "core/ui/PanelesLogin.h"
#include "core/ui/TeclaAlt.h"
#include "core/ui/TeclaSostenida.h"

namespace zarvo::ui {

namespace {

bool EsTeclaDeAccion(int tecla) {
  return tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Escape ||
         (tecla >= Qt::Key_F1 && tecla <= Qt::Key_F35);
}

}  // namespace

void TeclasVentana::Registrar(bool abajo, int tecla, Teclado::ManejadorTecla manejador,
                              std::optional<Pagina> pagina) {
  (abajo ? abajo_ : arriba_)[tecla].push_back({pagina, std::move(manejador)});
}

bool TeclasVentana::Atender(const QWidget* ventana, QObject* objeto, QEvent* evento,
                            std::optional<Pagina> actual) {
  const auto tipo = evento->type();
  if (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease && tipo != QEvent::ShortcutOverride)
    return false;
  auto* tecla = static_cast<QKeyEvent*>(evento);
  // Judged on every delivery, so that no release of a key goes unseen.
  const bool repetida = EsRepeticion(*tecla);
  auto* widget = qobject_cast<QWidget*>(objeto);
  // Every window's keys are followed, not only this one's: a press taken in
  // a message box ends with a release that may land here.
  if (widget == nullptr || !PrimeraEntrega(widget, evento)) return false;
  Pulsacion& pulsacion = pulsaciones_[tecla->key()];
  if (tipo == QEvent::ShortcutOverride) {
    if (repetida) {
      // Taken from the shortcuts, which would act on each repeat; the press
      // then comes as a key, to be judged below.
      evento->accept();
      return true;
    }
    // A shortcut that acts on the press sends no key after this: the key is
    // then the shortcut's whole, its repeats and release included. A press
    // that comes starts the keystroke anew.
    pulsacion = {widget, true};
    return false;
  }
  const bool pulsada = tipo == QEvent::KeyPress && !repetida;
  // A key that acts (Enter, Escape, a function key) acts once however long
  // it is held; the others repeat into their control as in any editor.
  if (tipo == QEvent::KeyPress && repetida && EsTeclaDeAccion(tecla->key())) return true;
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
  if (tipo == QEvent::KeyRelease) {
    // One release a keystroke: a held key's repeats whose flag was lost
    // come with releases of their own, which look as real as the last.
    if (tecla->isAutoRepeat() || pulsacion.soltada) return false;
    pulsacion.soltada = true;
  }
  if (Despachar(tipo == QEvent::KeyPress ? abajo_ : arriba_, tecla->key(), actual)) {
    // Looked up again: a message box the handler ran saw other keys.
    if (pulsada) pulsaciones_[tecla->key()].tomada = true;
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

#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <utility>

#include "core/Avisos.h"
#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/Trabajos.h"
#include "returns/LNDevoluciones.h"

namespace zarvo::ui {

// What the busy square says while the returns pages wait on the back office.
inline const QString kEsperaConexion = QStringLiteral("Comprobando la conexión con el back office…");
inline const QString kEsperaRespuesta = QStringLiteral("Esperando la respuesta del back office…");

// What the cashier reads of a failure: a refusal of the returns is already
// in the cashier's words and needs no class name before it; any other
// failure reads as it is logged.
inline QString TextoAvisoDevolucion(const std::exception& e, const QString& contexto) {
  if (dynamic_cast<const ErrorDevolucion*>(&e)) return (contexto + QString::fromUtf8(e.what())).trimmed();
  return TextoExcepcion(e, contexto);
}

// A failure is logged whole and shown with what was being done.
inline void MostrarFalloDevolucion(Avisos& avisos, const std::exception& e, const QString& contexto) {
  EscribirLogExcepciones(TextoExcepcion(e, contexto));
  avisos.Mostrar(TextoAvisoDevolucion(e, contexto));
}

// The same for a failed back-office job.
inline void MostrarFalloTrabajo(Avisos& avisos, const std::exception_ptr& error, const QString& contexto) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    MostrarFalloDevolucion(avisos, e, contexto);
  } catch (...) {
    const QString texto = TextoFallo(error, contexto);
    EscribirLogExcepciones(texto);
    avisos.Mostrar(texto);
  }
}

// Where the keys were on a page when it went busy: the busy overlay takes
// them, and they go back once it is gone, so that the next key (a scanner's
// code, a manager's letter) lands where it was meant to.
class FocoEnEspera {
 public:
  void Guardar(const QWidget* pagina) {
    QWidget* foco = QApplication::focusWidget();
    foco_ = pagina->isAncestorOf(foco) ? foco : nullptr;
  }
  // Unless a panel on capa (when given) holds them by now.
  void Devolver(const QWidget* capa = nullptr) {
    const QPointer<QWidget> foco = std::exchange(foco_, nullptr);
    const QWidget* actual = QApplication::focusWidget();
    if (foco && foco->isVisible() && foco->isEnabled() && !(actual && capa && capa->isAncestorOf(actual)))
      foco->setFocus(Qt::OtherFocusReason);
  }

 private:
  QPointer<QWidget> foco_;
};

}  // namespace zarvo::ui

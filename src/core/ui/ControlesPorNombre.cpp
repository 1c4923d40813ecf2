/*
 * Finds controls by object name and applies the tables' steps to them. A lookup first asks whether
 * the window has the control's page, then searches the whole window, and a control that is not
 * found is passed over silently. ControlesSinWidget exists to make such misses visible.
 */
#include "core/ui/ControlesPorNombre.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace zarvo::ui {
namespace {

// A step that does not suit the control's type does nothing, for example VaciarElementos on a line
// edit.
void AplicarPaso(QWidget* control, Paso paso) {
  auto* combo = qobject_cast<QComboBox*>(control);
  switch (paso) {
    case Paso::Deshabilitar:
      control->setEnabled(false);
      break;
    case Paso::Ocultar:
      control->hide();
      break;
    case Paso::Mostrar:
      control->show();
      break;
    case Paso::Vaciar:
    case Paso::Cero: {
      const QString texto = paso == Paso::Cero ? QStringLiteral("0.00") : QString();
      if (auto* edicion = qobject_cast<QLineEdit*>(control)) edicion->setText(texto);
      if (auto* etiqueta = qobject_cast<QLabel*>(control)) etiqueta->setText(texto);
      break;
    }
    case Paso::VaciarElementos:
      if (combo) combo->clear();
      break;
    case Paso::SinSeleccion:
      if (combo) combo->setCurrentIndex(-1);
      break;
    case Paso::PrimerElemento:
      if (combo && combo->count() > 0) combo->setCurrentIndex(0);
      break;
  }
}

// A table or single control added to the header must be added here as well, or its names go
// unchecked.
template <class F>
void CadaNombre(F&& f) {
  for (const auto& p : kPasosVentaAlFinal) f(p.control);
  for (const auto& c : kOcultarAlSalirGerente) f(c);
  for (const auto& c : kMostrarAlSalirGerente) f(c);
  for (const auto& c : kDeshabilitarAlSalirGerente) f(c);
  for (const auto& c : {kConfirmarCorteCaja, kTemporizadorEnvio, kDatosDepositos, kGerenteDeposito,
                        kLayCbGerenteDeposito, kCbGerenteDeposito})
    f(c);
}

}  // namespace

QObject* ObjetoDe(const Ventana& ventana, const ControlPorNombre& control) {
  if (!ventana.WidgetPagina(control.pagina)) return nullptr;
  // Floating panels live on the layer rather than in their page.
  return ventana.CapaFlotante()->window()->findChild<QObject*>(QLatin1String(control.nombre));
}

// Steps run in table order. ControlDe casts to QWidget, so an object that is not a widget, such as
// a timer, is skipped.
void AplicarPasos(const Ventana& ventana, std::span<const PasoControl> pasos) {
  for (const PasoControl& p : pasos)
    if (auto* control = ControlDe(ventana, p.control)) AplicarPaso(control, p.paso);
}

QStringList ControlesSinWidget(const Ventana& ventana) {
  QStringList faltan;
  CadaNombre([&](const ControlPorNombre& c) {
    if (!c.pendiente && ventana.WidgetPagina(c.pagina) && !ObjetoDe(ventana, c))
      faltan << QLatin1String(c.nombre);
  });
  // A name can be visited twice: cbGerenteDeposito is in the log-out steps and is also a single
  // control, so if missing it would be listed two times.
  faltan.removeDuplicates();
  return faltan;
}

}  // namespace zarvo::ui

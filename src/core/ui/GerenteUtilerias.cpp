/*
 * Ties two buttons, shown one at a time, to manager mode and the database utilities. A click on
 * the first only asks for the key; the callbacks registered in the constructor then unlock or lock
 * the folder choice and swap the buttons to match.
 */
#include "core/ui/GerenteUtilerias.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>

#include "core/ui/BotonRectangulo.h"
#include "core/ui/CadenaFoco.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/UtileriasBaseDatos.h"

namespace zarvo::ui {

GerenteUtilerias::GerenteUtilerias(ModoGerente& modo, UtileriasBaseDatos& utilerias, QWidget* parent)
    : QWidget(parent), modo_(modo), utilerias_(utilerias) {
  setObjectName(QStringLiteral("layGerenteUtilerias"));
  abrir_ = BotonEnRectangulo("recModoGerenteUtilerias", "spdbtnModoGerenteUtilerias",
                             QStringLiteral("Modo Gerente"), this, &recModoGerenteUtilerias);
  cerrar_ = BotonEnRectangulo("recCerrarGerenteUtilerias", "spdbtnCerrarGerenteUtilerias",
                              QStringLiteral("Cerrar Modo Gerente"), this, &recCerrarGerenteUtilerias);
  // The page starts locked, so only the opening button shows; the hidden one takes no room in the
  // row.
  recCerrarGerenteUtilerias->hide();
  auto* fila = new QHBoxLayout(this);
  fila->setContentsMargins(0, 0, 0, 0);
  fila->addWidget(recModoGerenteUtilerias);
  fila->addWidget(recCerrarGerenteUtilerias);
  connect(abrir_, &QPushButton::clicked, this, &GerenteUtilerias::spdbtnModoGerenteUtileriasClick);
  connect(cerrar_, &QPushButton::clicked, this, &GerenteUtilerias::spdbtnCerrarGerenteUtileriasClick);

  // The status check asks for the key in the modal and runs from its accept.
  utilerias_.ClaveGerenteAceptada = [&modo] {
    // The capture refers to the ModoGerente object itself, not to the constructor's parameter, so
    // it stays good after the constructor returns, for as long as that object lives.
    modo.MostrarModalClaveGerente(kAccionEstatusBD, {}, true, true);
    // False whatever is typed later: the status is shown by the action registered below, not
    // through this answer.
    return false;
  };
  modo_.RegistrarAccion(kAccionEstatusBD, {this, [this] { utilerias_.MostrarEstatusBD(); }, {}, {}});
  modo_.RegistrarAccion(kAccionUtilerias, {this,
                                           [this] {
                                             HabilitarBuscarDirBD(true);
                                             recModoGerenteUtilerias->hide();
                                             recCerrarGerenteUtilerias->show();
                                           },
                                           {},
                                           [this] {
                                             // The same three steps as the closing button's click.
                                             // Each sets a fixed state instead of toggling it, so
                                             // running both leaves the page locked with the
                                             // opening button showing.
                                             HabilitarBuscarDirBD(false);
                                             recCerrarGerenteUtilerias->hide();
                                             recModoGerenteUtilerias->show();
                                           }});
}

// Unlocks nothing itself: the buttons and the folder choice stay as they are until the callback
// registered for kAccionUtilerias runs.
void GerenteUtilerias::spdbtnModoGerenteUtileriasClick() {
  modo_.MostrarModalClaveGerente(
      kAccionUtilerias, QStringLiteral("Se abrió modal modo gerente en pantalla utilerías"), false, false);
}

void GerenteUtilerias::spdbtnCerrarGerenteUtileriasClick() {
  modo_.CerrarModoGerente(true);
  HabilitarBuscarDirBD(false);
  recCerrarGerenteUtilerias->hide();
  recModoGerenteUtilerias->show();
}

void GerenteUtilerias::HabilitarBuscarDirBD(bool habilitar) { utilerias_.HabilitarBuscarDirBD(habilitar); }

// Both buttons join the chain, in their order in the row, although one of them is hidden.
void GerenteUtilerias::EncadenarFoco(CadenaFoco& cadena) {
  cadena.Boton(abrir_, abrir_->parentWidget()).Boton(cerrar_, cerrar_->parentWidget());
}

}  // namespace zarvo::ui

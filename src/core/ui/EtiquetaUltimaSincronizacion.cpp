/*
 * Builds the last-synchronisation labels in one look, 16-point and centred vertically, and hands
 * each one to the window's register before returning it; the name given is not checked against the
 * list kept here.
 */
#include "core/ui/EtiquetaUltimaSincronizacion.h"

#include <QLabel>

#include "core/ui/Ventana.h"

namespace zarvo::ui {

// Built on the first call and kept until the program ends, so callers may hold the reference.
const QStringList& NombresEtiquetasUltimaSinc() {
  static const QStringList nombres{
      QStringLiteral("lblFechaUltimaSincVentas"), QStringLiteral("lblFechaUltimaSincHistorialVentas"),
      QStringLiteral("lblFechaUltimaSincCorteCaja"), QStringLiteral("lblFechaUltimaSincConfiguracion"),
      QStringLiteral("lblFechaUltimaSincUtilerias")};
  return nombres;
}

QLabel* EtiquetaUltimaSinc(Registros& registros, const QString& nombre, QWidget* padre,
                           Qt::Alignment alineacion) {
  auto* etiqueta = new QLabel(padre);
  etiqueta->setObjectName(nombre);
  etiqueta->setAlignment(alineacion | Qt::AlignVCenter);
  QFont fuente = etiqueta->font();
  fuente.setPointSize(16);
  etiqueta->setFont(fuente);
  registros.RegistrarEtiquetaUltimaSinc(etiqueta);
  return etiqueta;
}

}  // namespace zarvo::ui

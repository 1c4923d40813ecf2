#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

class QLabel;
class QWidget;

namespace zarvo::ui {

class Registros;

// The object names of the labels that show the last synchronisation, one
// per screen.
const QStringList& NombresEtiquetasUltimaSinc();

// One of those labels, at its screen's edge, registered for the window to
// refresh.
QLabel* EtiquetaUltimaSinc(Registros& registros, const QString& nombre, QWidget* padre,
                           Qt::Alignment alineacion = Qt::AlignLeft);

}  // namespace zarvo::ui

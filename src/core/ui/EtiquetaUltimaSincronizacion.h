#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

class QLabel;
class QWidget;

namespace zarvo::ui {

// The object names of the labels that show the last synchronisation, one
// per screen; the window finds them by these names to refresh them.
const QStringList& NombresEtiquetasUltimaSinc();

// One of those labels, at its screen's edge.
QLabel* EtiquetaUltimaSinc(const QString& nombre, QWidget* padre, Qt::Alignment alineacion = Qt::AlignLeft);

}  // namespace zarvo::ui

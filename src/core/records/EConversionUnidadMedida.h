#pragma once

#include <QList>
#include <QString>

namespace zarvo {

// A conversion between two units (a row of IdsConversionesUnidadesMedida);
// a unit not found keeps its key and name empty.
struct TConversionUnidadMedida {
  int IdConversionUnidadMedida = 0;
  int IdEmpresa = 0;
  int IdUnidad1 = 0;
  QString ClaveUnidad1;
  QString DescripcionUnidad1;
  int IdUnidad2 = 0;
  QString ClaveUnidad2;
  QString DescripcionUnidad2;
  double FactorConversion = 0;
  int IdConversionTORVANE = 0;
};

using AConversionUnidadMedida = QList<TConversionUnidadMedida>;

}  // namespace zarvo

#pragma once

#include <QString>

namespace zarvo {

// A unit of measure (a row of IdsUnidadesMedida).
struct TUnidadMedida {
  int IdUnidadMedida = 0;
  int IdEmpresa = 0;
  QString ClaveUnidad;
  QString ClaveSat;
  QString Descripcion;
  bool UsaBascula = false;
  double FactorConversion = 0;
  int IdUnidadTORVANE = 0;
  int NumeroDecimales = 0;
};

}  // namespace zarvo

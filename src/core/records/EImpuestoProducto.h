#pragma once

#include <QList>
#include <QString>

namespace zarvo {

// One tax of a product (a row of idsProductosImpuestos).
struct TProductoImpuesto {
  int IdProductoImpuesto = 0;
  int IdProducto = 0;
  QString TIpo;  // "Trasladado" or "Retenido"
  QString Impuesto;
  QString TipoFactor;  // "Tasa", "Cuota" or "Exento"
  double TasaoCuota = 0;
  QString Desglosar;
  QString AplicarEn;
  int Orden = 0;
};

using AProductoImpuesto = QList<TProductoImpuesto>;

}  // namespace zarvo

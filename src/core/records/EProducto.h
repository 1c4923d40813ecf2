/*
 * Holds a catalogue product as a plain value, with its prices, units and cost, and supplies an
 * empty one to start from.
 */
#pragma once

#include <QList>
#include <QString>

namespace zarvo {

// One product of the local catalogue (a row of IdsArticulos).
struct TProducto {
  int IdLocal = 0;  // 0 when no product was found
  int IdProducto = 0;
  QString NumeroProducto;
  QString Descripcion;
  QString CodigoProducto;
  QString Unidad;
  // The first of ten prices: there is no Precio1, and the numbered fields start at Precio2.
  double PrecioUnitario = 0;
  double Precio2 = 0;
  double Precio3 = 0;
  double Precio4 = 0;
  double Precio5 = 0;
  double Precio6 = 0;
  double Precio7 = 0;
  double Precio8 = 0;
  double Precio9 = 0;
  double Precio10 = 0;
  double DescuentoProducto = 0;
  int IdUnidadMedida = 0;
  double PrecioCosto = 0;
  double MargenUtilidad = 0;
  int IdCategoria = 0;
  int IdEmpresa = 0;
  bool DesglosarImpuestos = false;
  double CantidadFiscal = 0;
  bool UsaUnidades = false;
  QString ClaveUnidadVenta;
  QString ClaveUnidadCompra;
  int ControlExistencias = 0;
};

using AProducto = QList<TProducto>;

// Built from the defaults above, so IdLocal is 0 and the result reads as no product found.
inline TProducto InicializarProducto() { return {}; }

}  // namespace zarvo

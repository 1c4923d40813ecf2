#pragma once

#include <QList>
#include <QString>

#include "core/records/EMoneda.h"

namespace zarvo {

// A company (a row of IdsEmpresa).
struct TEmpresa {
  int IdEmpresa = 0;
  QString RazonSocial;
  QString RFC;
  QString Calle;
  QString NoExt;
  QString Colonia;
  QString Ciudad;
  QString Municipio;
  QString Telefono;
  QString RegimenFiscal;
  QString CP;
  QString CorreoContacto;
  QString Estado;
  QString Nombre;
  int IdMoneda = 0;
  int NumeroDecimales = 0;
  bool FacturacionGlobal = false;
};

// The currency of each price list of a company (a row of IdsEmpresasExtras).
struct TEmpresaExtra {
  int IdEmpresaExtra = 0;
  int IdEmpresa = 0;
  TMoneda MonedaPrecioProducto1;
  TMoneda MonedaPrecioProducto2;
  TMoneda MonedaPrecioProducto3;
  TMoneda MonedaPrecioProducto4;
  TMoneda MonedaPrecioProducto5;
  TMoneda MonedaPrecioProducto6;
  TMoneda MonedaPrecioProducto7;
  TMoneda MonedaPrecioProducto8;
  TMoneda MonedaPrecioProducto9;
  TMoneda MonedaPrecioProducto10;
};

using AEmpresa = QList<TEmpresa>;

}  // namespace zarvo

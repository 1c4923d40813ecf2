#pragma once

#include <QList>
#include <QString>

namespace zarvo {

// A currency (a row of IdsMonedas).
struct TMoneda {
  int IdMoneda = 0;
  int IdEmpresa = 0;
  QString Clave;
  QString Descripcion;
  bool ParaCobro = false;
  bool ParaCambio = false;
  QString DescripcionPlural;
};

// A currency with its exchange rate; IdValorTipoCambio -1 means no rate was chosen.
struct TDatosMoneda {
  TMoneda Moneda;
  int IdValorTipoCambio = -1;
  double ValorTipoCambio = 0;
};

// One payment currency of a quick sale.
struct TDatosMonedaVenta {
  TMoneda Moneda;
  int IdValorTipoCambio = -1;
  double ValorTipoCambio = 0;
  double ImporteAPagar = 0;
  double SaldoVenta = 0;
};

using AMoneda = QList<TMoneda>;
using ADatosMonedaVenta = QList<TDatosMonedaVenta>;

inline TMoneda InicializarMoneda() { return {}; }
inline TDatosMoneda InicializarDatosMoneda() { return {}; }

}  // namespace zarvo

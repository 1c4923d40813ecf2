#pragma once

#include <QList>
#include <QString>

namespace zarvo {

// One payment of a quick sale.
struct TFormaPagoAgil {
  int IdFormaPago = 0;
  QString FormaPago;
  bool UsaReferencia = false;
  QString ClaveMoneda;
  double ValorTipoCambio = 0;
  double Importe = 0;
  QString Referencia;
};

using AFormaPagoAgil = QList<TFormaPagoAgil>;

}  // namespace zarvo

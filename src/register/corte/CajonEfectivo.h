#pragma once
// The cash a drawer holds, worth what a cashier counting it finds: the cut's
// "Total a Entregar", the register's cash limit and the withdrawal check
// all read it so.

#include <QString>
#include <map>
#include <utility>
#include <vector>

#include "core/formats/Mascaras.h"

namespace zarvo {

// Cash in and out by currency and rate. A currency's amounts at one rate
// are summed and worth their sum times the rate, rounded once to the
// company's decimals, as the notes and coins in the drawer are counted;
// the change handed back (base currency) comes off. Rounding each payment
// on its own would differ from the count by a cent or more.
class CajonEfectivo {
 public:
  explicit CajonEfectivo(const QString& formatoNumero) : numero_(formatoNumero) {}

  // Cash put in (taken out: negative) in the currency at its rate; a rate
  // of 0 is the base currency's.
  void Agregar(const QString& claveMoneda, double tipo, double importe);
  // Change handed back in base currency (negative: change given back on a cancel).
  void QuitarCambio(double cambio);

  // What it is all worth in base currency, to the cent.
  double Valor() const;

  struct Monto {
    QString ClaveMoneda;  // empty for every amount at rate 1
    double Tipo = 1;
    double Importe = 0;  // in its currency, to the cent
    double Valor = 0;    // its worth, base currency
  };
  // What each currency at each rate holds, by rate, then currency.
  std::vector<Monto> Montos() const;

 private:
  MascaraLeida numero_;
  std::map<std::pair<double, QString>, double> importes_;
  double cambio_ = 0;
};

}  // namespace zarvo

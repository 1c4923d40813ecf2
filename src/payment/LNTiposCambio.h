#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

#include "core/records/EMoneda.h"
#include "core/records/ERespuesta.h"
#include "payment/TiposCambio.h"

namespace zarvo {

namespace bd {
class Conexion;
}  // namespace bd

struct ContextoCaja;

// The clock the rates are judged by; tests give a fixed one.
using Reloj = std::function<QDateTime()>;
inline QDateTime RelojSistema() { return QDateTime::currentDateTime(); }

// FechaAplica is stored as "dd/mm/yyyy hh:mm:ss" in UTC (the downloads write
// it so, and so do rates typed here). A rate is valid when that moment falls
// on the local day of `ahora`; an unreadable text is never valid.
bool FechaAplicaVigente(const QString& fechaAplica, const QDateTime& ahora);
// The stored text of a moment.
QString TextoFechaAplica(const QDateTime& momento);

// The exchange rates of IdsTiposCambio: the newest row (highest
// IdTipoCambio) of the company and currency key decides, and only on the day
// it applies to. The company, its base currency and its number mask are read
// from the register context at every call, so a change of company takes
// effect at once. Nothing here opens a window or shows a message. A rate
// that cannot be read is logged and thrown as a LecturaFallida (it is not
// "no rate today"); a write that fails is logged and gives the result named
// on it.
class LNTiposCambio {
 public:
  LNTiposCambio(bd::Conexion& conexion, const ContextoCaja& contexto, Reloj reloj = RelojSistema);

  // No currency (id <= 0) or the company's own, by id or key.
  bool EsMonedaBase(const TMoneda& moneda) const;
  // An empty key is no currency, hence the base currency.
  bool EsClaveBase(const QString& clave) const;

  // The rate of a key by the rule above: base (0, true, 1); valid (its id,
  // true, value); otherwise (-1, false, 0). The caller that gets no valid
  // rate asks the cashier for one.
  TResultadoTipoCambio ObtenerTipoCambioVigente(const QString& clave);
  // The product currency's rate: valid (0, true, value); base (0, true, 1);
  // none (-1, false, 0).
  TResultadoTipoCambio ObtenerTipoCambioMonedaHoy(const TMoneda& moneda);
  // The customer currency's rate: valid (id, true, value); base (0, true, 1);
  // none (-1, false, 0).
  TResultadoTipoCambio ObtenreValorTipoCambioCliente(const TMoneda& moneda);

  // Stores a rate typed at the terminal for the currency's company and key,
  // dated now, as it is kept (TipoCambioAdmitido): its id is the highest of
  // the whole table + 1, its IdTipoCambioWeb 0. (new id, true, value), or
  // (-1, false, 0) on failure, also for a currency without a key or a rate
  // not taken (never stored, logged).
  TResultadoTipoCambio AgregarTipoCambio(const TMoneda& moneda, double valor);
  // A new value for a stored rate of the company, as it is kept
  // (TipoCambioAdmitido): 0 and "Éxito!"; -1 and kTipoCambioNoAdmitido for a
  // rate not taken; -1 and "Error al modificar el valor tipo cambio" when the
  // store fails or no rate of the company has the id.
  TRespuesta ModificarValorTipoCambio(int idTipoCambio, double valor);

  // Conversions, rounded to the company's decimals; 0 when the key needs a
  // rate and has none valid today.
  // An amount of the sale currency expressed in currency `clave`.
  double ConvertirImporteMoneda(const QString& clave, double importe, const QString& claveMonedaVenta,
                                double tipoCambioVenta);

  const ContextoCaja& Contexto() const { return contexto_; }
  QDateTime Ahora() const { return reloj_(); }

 private:
  struct Ultimo {
    int IdTipoCambio = 0;
    double Valor = 0;
    QString FechaAplica;
  };
  Ultimo UltimoTipoCambio(const QString& clave);
  // The newest rate of a foreign key when valid today.
  TResultadoTipoCambio Vigente(const QString& clave, const QString& contextoLog);
  double Redondear(double valor) const;

  bd::Conexion& conexion_;
  const ContextoCaja& contexto_;
  Reloj reloj_;
};

}  // namespace zarvo

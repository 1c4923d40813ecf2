#pragma once

#include <QDateTime>
#include <QString>

#include "core/records/ESkim.h"
#include "core/records/ETurno.h"
#include "register/corte/CajonEfectivo.h"

namespace zarvo {

namespace bd {
class Conexion;
}

inline const QString kImporteMovimientoExcedeMaximo = QStringLiteral("El Importe excede el máximo permitido");
inline const QString kErrorImporteRetiro =
    QStringLiteral("El importe a retirar debe ser menor a la cantidad en Caja");

// Whether every withdrawal and deposit needs a manager's key
// ("SolicitarAutorizacionRetirosDepositos"). No row: false. A value that
// cannot be read (store error, text that is no Boolean) is logged and asks
// for the key: the modal fails closed.
bool RequiereAutorizacionRetirosDepositos(bd::Conexion& conexion, int idEmpresa);

// What the cash-handling modal holds at "&Aceptar", for its checks.
struct CapturaMovimientoEfectivo {
  bool ConceptoSeleccionado = false;
  QString Importe;  // as typed
  bool FilaGerenteVisible = false;
  bool GerenteSeleccionado = false;
  bool SeccionGerenteVisible = false;
  QString Clave;
  int IdTipoSkim = 0;
  QString ClaveMoneda;         // the chosen currency
  double ValorTipoCambio = 1;  // of the chosen currency, resolved first
};

// The modal's checks in their order; the text of the first that fails for
// lblErrorDeposito, empty when all pass. An amount that is not a number
// (such as "1.2.3") is refused with its own text. A withdrawal is refused
// when the drawer without it would be worth less than nothing, counted as
// the cut counts it (the withdrawal in its currency at its rate among the
// drawer's amounts); taking all of it passes.
QString ValidarCapturaMovimientoEfectivo(const CapturaMovimientoEfectivo& captura,
                                         const CajonEfectivo& cajon);

// One withdrawal or deposit to store.
struct SolicitudMovimientoEfectivo {
  int IdCaja = 0;
  int IdEmpresa = 0;
  int IdTipoSkim = 0;      // 1 withdrawal, 2 deposit
  int IdConceptoSkim = 0;  // of the chosen item of the type's list
  double Importe = 0;      // in ClaveMoneda
  QString ClaveMoneda;
  double ValorTipoCambio = 1;  // rounded here to the company's decimals
  QString FormatoNumero;       // the company's number mask
  QDateTime Ahora;
};

struct MovimientoRegistrado {
  TTurno Turno;  // the open shift the skim belongs to
  bool TurnoNuevo = false;
  TSkim Skim;      // as stored, with its IdSkim
  int Numero = 0;  // its place in the shift, for the ticket's folio
};

// Stores the skim, opening the register's shift first when it has none,
// in one transaction (a savepoint when nested): a failure leaves neither.
// Throws with "No se pudo obtener un Turno" when no shift can be had, with
// "No se pudo Agregar el Retiro/Deposito" for a type other than 1 or 2 or
// an amount below 0, and with the store's error otherwise.
MovimientoRegistrado RegistrarMovimientoEfectivo(bd::Conexion& conexion,
                                                 const SolicitudMovimientoEfectivo& solicitud);

}  // namespace zarvo

#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/records/EAlmacen.h"
#include "core/records/EConfiguracionTicket.h"
#include "core/records/EEmpresa.h"
#include "payment/CargaTicket.h"

namespace zarvo {

namespace bd {
class Conexion;
}
struct ContextoCaja;

// One stored withdrawal or deposit as its ticket shows it.
struct DatosTicketDepositoRetiro {
  int IdTurno = 0;
  int Numero = 0;  // its place in the shift
  double Importe = 0;
  int IdTipoSkim = 0;
  QString Concepto;
  QString ClaveMoneda;
  QString DescripcionMoneda;  // plural, for the amount in words
};

struct ContextoTicketDepositoRetiro {
  TConfiguracionTicket Configuracion;
  TEmpresa Empresa;  // IdEmpresa 0: no company block
  TAlmacen Almacen;
  QString NombreCaja;
  QString Usuario;
  QString FormatoMoneda;
  QDateTime Ahora;
};

// The ticket's 40-column lines; the five closing "." lines are printed in
// white to feed the paper.
QStringList ComponerTicketDepositoRetiro(const DatosTicketDepositoRetiro& datos,
                                         const ContextoTicketDepositoRetiro& contexto);

// Reads the layout (type 1 of the company), the register's name and the
// currency's plural description, and composes the ticket of a movement just
// stored. No layout: Generado false and no lines, without a message. A read
// failure throws, for the caller to report; the movement stays stored.
TicketGenerado GenerarTicketDepositoRetiro(bd::Conexion& conexion, const ContextoCaja& caja,
                                           const QString& usuario, DatosTicketDepositoRetiro datos,
                                           const QDateTime& ahora);

}  // namespace zarvo

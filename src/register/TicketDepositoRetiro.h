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
class Avisos;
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
// stored, for ImprimirTicket. The company and warehouse are the register
// context's. No layout: Generado false and no lines, without a message. A
// failure is logged and shown, followed by "Ocurrió un error al generar el
// ticket", and gives Generado false; the movement stays stored.
TicketGenerado GenerarTicketDepositoRetiro(bd::Conexion& conexion, const ContextoCaja& caja, Avisos& avisos,
                                           const QString& usuario, DatosTicketDepositoRetiro datos,
                                           const QDateTime& ahora);

}  // namespace zarvo

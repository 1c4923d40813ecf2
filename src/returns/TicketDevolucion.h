#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

#include "backoffice/wsDetalleDevolucion.h"
#include "backoffice/wsDevoluciones.h"
#include "payment/CargaTicket.h"
#include "returns/LNDevoluciones.h"

namespace zarvo {

class PuertoDevoluciones;

// The type-2 ticket row of the company, its columns as stored text: a
// switch is on only when its text is exactly "-1".
struct ConfiguracionTicketDevolucion {
  bool Existe = false;
  QString RazonSocial, RFC, RegimenFiscal, LugarExpedicion, CamposLugarExpedicion;
  QString PrecioUnitario, SubTotal, ImporteTotal, ImporteConLetra, MensajePie;
  QString AbrirCajon, CortarPapel;
};

struct SucursalTicketDevolucion {
  QString Nombre, Calle, NoExt, Colonia, Municipio, Estado, CP, Telefono;
};

// What the receipt reads from the store, gathered on the main thread.
struct DatosLocalesTicketDevolucion {
  ContextoDevolucion Contexto;
  ConfiguracionTicketDevolucion Configuracion;
  QString EmpresaRazonSocial, EmpresaRFC, EmpresaRegimenFiscal, EmpresaCP, EmpresaCorreo;
  // The warehouse of the user's returns register (normally one row).
  QList<SucursalTicketDevolucion> Sucursales;
  QString NumeroCliente, RazonSocialCliente;
};

// Reads the layout, company, branch and customer (IdsClientes.ID).
// Throws bd::ErrorBD.
DatosLocalesTicketDevolucion LeerDatosTicketDevolucion(bd::Conexion& conexion,
                                                       const ContextoDevolucion& contexto, int idCliente);

// Which receipt: the open return's just confirmed, with its own series and
// folio and the moment of printing; or a reprint of a stored return, whose
// series, folio and date the back office gives.
struct SolicitudTicketDevolucion {
  bool Reimpresion = false;
  int IdDevolucion = 0;
  QString Serie;
  int Folio = 0;
  QDateTime Ahora;
};

// The receipt's 40-column lines. `encabezado` is the stored return of a
// reprint (nullopt: its lookup failed, the header block is left out).
// Without a layout only the title lines. Back-office dates show in local time.
QStringList ComponerTicketDevolucion(const DatosLocalesTicketDevolucion& datos,
                                     const SolicitudTicketDevolucion& solicitud,
                                     const std::optional<backoffice::clDevoluciones>& encabezado,
                                     const QList<backoffice::clDetalleDevolucion>& lineas);

// The amount in words between brackets, centred in 45, 50 or 60 columns
// (up to 39, 46 and 59 letters), else padded after to 80.
QString ImporteConLetraTicketDevolucion(const QString& texto);

// Asks the back office for the lines (and, for a reprint, the header) and
// composes the receipt, on a worker. The drawer and cut flags come from the
// layout for both receipts; an empty or unreadable flag is false. No
// layout: Generado false and no message. A failure gives the message
// (class, context, why) and nothing to print.
std::variant<TicketGenerado, QString> GenerarTicketDevolucion(PuertoDevoluciones& puerto,
                                                              const DatosLocalesTicketDevolucion& datos,
                                                              const SolicitudTicketDevolucion& solicitud);

}  // namespace zarvo

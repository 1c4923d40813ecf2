/*
 * Declares a shift row and the proxy that adds a shift. After getting the proxy from the factory,
 * a caller passes the opening and closing times and the two ids, then reads the new id from the
 * optional answer. The row holds more than the call sends, such as sales totals and user names.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// A shift.
struct clTurnos {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdTurno = 0;
  int IdVendedor = 0;
  QString UsuarioVendedor;
  bool UsuarioVendedor_Specified = false;
  int IdUsuarioVendedor = 0;
  // Also an argument of AgregarTurno; IdCaja, the other id sent there, has no member in this row.
  int IdCorteCaja = 0;
  QDateTime FechaCorte;
  soap::Decimal ImporteTotalVentas;
  soap::Decimal ImporteSaldoPendienteCredito;
  soap::Decimal ImporteTotalCancelado;
  int CantidadVentas = 0;
  int CantidadVentasCanceladas = 0;
  int IdUsuarioAperturaCaja = 0;
  QString UsuarioAperturaCaja;
  bool UsuarioAperturaCaja_Specified = false;
  QDateTime FechaHoraAperturaCaja;
  int IdUsuarioCierreCaja = 0;
  QString UsuarioCierreCaja;
  bool UsuarioCierreCaja_Specified = false;
  // Null while unset, so a duration taken from this and FechaHoraAperturaCaja needs isValid() on
  // both.
  QDateTime FechaHoraCierreCaja;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClTurnos = QList<clTurnos>;

// Shifts.
class wsTurnosSoap {
 public:
  explicit wsTurnosSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  // valorRespuesta carries the new shift's id.
  std::optional<respuesta> AgregarTurno(const soap::Credenciales& credenciales, const QString& idDispositivo,
                                        const QDateTime& FechaHoraAperturaCaja,
                                        const QDateTime& FechaHoraCierreCaja, int IdCorteCaja,
                                        int IdCaja) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsTurnos.asmx"; a null transport gives a new HTTP transport.
wsTurnosSoap GetwsTurnosSoap(const QString& urlServiciosWeb,
                             std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

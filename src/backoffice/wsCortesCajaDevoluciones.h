/*
 * Declares the record, the parameter bundle and the proxy for returns cash cuts. A caller gets a
 * proxy from the factory, fills a DatosAgregarCorteCajaDevolucionRetornaId to register a cut, and
 * reads stored cuts back as clCorteCajaDevolucion records by date range. The id returned on
 * registration is what the calls that attach returns to a cut take as IdCorteCajaDevolucion.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// A returns cash cut.
struct clCorteCajaDevolucion {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  // Needed because an empty string alone does not say whether the message was present in the
  // reply; the other _Specified flags do the same for their members.
  bool MensajeRespuesta_Specified = false;
  int IdCorteCajaDevolucion = 0;
  int IdAlmacen = 0;
  int IdCaja = 0;
  soap::Decimal ImporteTotal;
  // Returns and cancelled returns have separate counts and amounts; no code here derives one pair
  // from the other.
  int CantidadDevoluciones = 0;
  soap::Decimal ImporteTotalCancelado;
  int CantidadDevolucionesCanceladas = 0;
  // A default QDateTime is invalid, so test isValid() before using a date from a record that may
  // be incomplete.
  QDateTime FechaCorte;
  int IdUsuarioRealizaCorte = 0;
  int IdUsuarioAlta = 0;
  QDateTime FechaHoraAlta;
  int IdUsuarioCambio = 0;
  QDateTime FechaHoraCambio;
  int IdEmpresa = 0;
  QString Almacen;
  bool Almacen_Specified = false;
  QString NombreCaja;
  bool NombreCaja_Specified = false;
  QString UsuarioRealizaCorte;
  bool UsuarioRealizaCorte_Specified = false;
  QString UsuarioAlta;
  bool UsuarioAlta_Specified = false;
  QString UsuarioCambio;
  bool UsuarioCambio_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClCorteCajaDevolucion = QList<clCorteCajaDevolucion>;

// Parameters of AgregarCorteCajaDevolucionRetornaId but idDispositivo, in their order.
struct DatosAgregarCorteCajaDevolucionRetornaId {
  int IdAlmacen = 0;
  int IdCaja = 0;
  soap::Decimal ImporteTotal;
  int CantidadDevoluciones = 0;
  soap::Decimal ImporteTotalCancelado;
  int CantidadDevolucionesCanceladas = 0;
  // Has no usable default: unlike the numeric ids, which start at 0, it stays an invalid date
  // until the caller sets it.
  QDateTime FechaCorte;
  int IdUsuarioRealizaCorte = 0;
};

// The returns cash cut.
class wsCortesCajaDevolucionesSoap {
 public:
  explicit wsCortesCajaDevolucionesSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  // valorRespuesta carries the new cut's id.
  std::optional<respuesta> AgregarCorteCajaDevolucionRetornaId(
      const soap::Credenciales& credenciales, const QString& idDispositivo,
      const DatosAgregarCorteCajaDevolucionRetornaId& datos) const;
  // Returns the records by value, so the list stays valid after the proxy is gone.
  QList<clCorteCajaDevolucion> ObtenerCortesCajaPorRangoFechasCorte(const soap::Credenciales& credenciales,
                                                                    const QString& idDispositivo,
                                                                    const QDateTime& FechaIni,
                                                                    const QDateTime& FechaFin) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsCortesCajaDevoluciones.asmx"; a null transport gives a new HTTP
// transport.
wsCortesCajaDevolucionesSoap GetwsCortesCajaDevolucionesSoap(
    const QString& urlServiciosWeb, std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

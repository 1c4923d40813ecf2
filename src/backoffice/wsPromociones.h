/*
 * Declares the promotion record and the proxy that lists a company's promotions. The record only
 * carries data: type, amounts, dates, scope flags and three time slots stand side by side, and no
 * method here checks them against each other. Code that applies a promotion has to combine them
 * itself.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// A promotion.
struct clPromociones {
  // Status and promotion share one record, so each row of the list has its own status fields.
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdPromocion = 0;
  QString Nombre;
  bool Nombre_Specified = false;
  QString Descripcion;
  bool Descripcion_Specified = false;
  // The id has no flag, and its text, TipoPromocion, is further down and optional, so base
  // decisions on the id.
  int IdTipoPromocion = 0;
  soap::Decimal MontoPrecio;
  soap::Decimal MontoPorcentaje;
  soap::Decimal Cantidad1;
  soap::Decimal Cantidad2;
  int IdPeriodoPromocion = 0;
  // Null until filled; check isValid() on both dates before testing whether a day lies between
  // them.
  QDateTime FechaInicial;
  QDateTime FechaFinal;
  int IdEstatusPromocion = 0;
  QString Observaciones;
  bool Observaciones_Specified = false;
  int IdUsuarioAlta = 0;
  QDateTime FechaHoraAlta;
  int IdUsuarioCambio = 0;
  QDateTime FechaHoraCambio;
  QString TipoPromocion;
  bool TipoPromocion_Specified = false;
  QString EstatusPromocion;
  bool EstatusPromocion_Specified = false;
  QString PeriodoPromocion;
  bool PeriodoPromocion_Specified = false;
  QString UsuarioAlta;
  bool UsuarioAlta_Specified = false;
  QString UsuarioCambio;
  bool UsuarioCambio_Specified = false;
  // The three product flags are independent in the struct: none or several may be true. The same
  // holds for the three customer flags after them.
  bool AplicaTodosProductos = false;
  bool AplicaPorProductos = false;
  bool AplicaPorCatsProductos = false;
  bool AplicaTodosClientes = false;
  bool AplicaPorClientes = false;
  bool AplicaPorCatsClientes = false;
  QString TipoDescuento;
  bool TipoDescuento_Specified = false;
  // The hours of a slot are text, not QTime, so they need parsing, and their own _Specified flags
  // should be checked first.
  bool Horario1 = false;
  QString Horario1HoraInicio;
  bool Horario1HoraInicio_Specified = false;
  QString Horario1HoraFin;
  bool Horario1HoraFin_Specified = false;
  bool Horario2 = false;
  QString Horario2HoraInicio;
  bool Horario2HoraInicio_Specified = false;
  QString Horario2HoraFin;
  bool Horario2HoraFin_Specified = false;
  bool Horario3 = false;
  QString Horario3HoraInicio;
  bool Horario3HoraInicio_Specified = false;
  QString Horario3HoraFin;
  bool Horario3HoraFin_Specified = false;
  int IdEmpresa = 0;
  // The field map behind this is in wsPromociones.cpp; a member added above needs an entry there
  // too.
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClPromociones = QList<clPromociones>;

// Promotions.
class wsPromocionesSoap {
 public:
  explicit wsPromocionesSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  QList<clPromociones> ObtenerPromocionesPorEmpresa(const soap::Credenciales& credenciales,
                                                    const QString& idDispositivo, int idEmpresa) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsPromociones.asmx"; a null transport gives a new HTTP transport.
wsPromocionesSoap GetwsPromocionesSoap(const QString& urlServiciosWeb,
                                       std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

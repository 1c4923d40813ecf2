#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

// The sale hours of a product category: a flag per weekday and up to three daily windows.
struct clCategoriaHorario {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  int IdCategoriaHorario = 0;
  int IdCategoria = 0;
  bool Lun = false;
  bool Mar = false;
  bool Mie = false;
  bool Jue = false;
  bool Vie = false;
  bool Sab = false;
  bool Dom = false;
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
  QString Mensaje;
  bool Mensaje_Specified = false;
  bool Baja = false;
  QString Categoria;
  bool Categoria_Specified = false;
  QString DescripcionCategoria;
  bool DescripcionCategoria_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};
using ArrayOfClCategoriaHorario = QList<clCategoriaHorario>;

// Sale hours of the product categories.
class wsCategoriasHorariosSoap {
 public:
  explicit wsCategoriasHorariosSoap(soap::ClienteSoap cliente) : cliente_(std::move(cliente)) {}

  QList<clCategoriaHorario> ObtenerCategoriasHorarios(const soap::Credenciales& credenciales,
                                                      const QString& idDispositivo) const;

 private:
  soap::ClienteSoap cliente_;
};

// A proxy bound to urlServiciosWeb + "wsCategoriasHorarios.asmx"; a null transport gives a new HTTP
// transport.
wsCategoriasHorariosSoap GetwsCategoriasHorariosSoap(const QString& urlServiciosWeb,
                                                     std::shared_ptr<soap::Transporte> transporte = {});

}  // namespace zarvo::backoffice

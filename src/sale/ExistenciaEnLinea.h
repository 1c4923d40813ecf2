#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "sale/Venta.h"

namespace zarvo {

// The back office's answer to one stock question (wsProductos.ObtenerExistencia).
struct RespuestaExistencia {
  int IdRespuesta = 0;  // 0: Valor holds the stock
  QString Mensaje;
  QString Valor;
};

// Answers the sale's stock questions; runs on a worker. Without a
// connection every product passes unasked; otherwise each is asked once
// and passes when its stock covers the quantity. A call that throws reaches
// the caller.
QList<VeredictoExistencia> VerificarExistencias(
    const QList<ConsultaExistencia>& consultas, const std::function<bool()>& hayConexion,
    const std::function<RespuestaExistencia(int idProducto)>& consultar);

// Every question refused with the text of a failed call.
QList<VeredictoExistencia> VeredictosFallidos(const QList<ConsultaExistencia>& consultas,
                                              const QString& causa);

}  // namespace zarvo

/*
 * Turns stock answers into one verdict per question, in the order asked. The connection is tested
 * once, before the first question; a refusal carries its reason in Mensaje, while a pass leaves it
 * empty.
 */
#include "sale/ExistenciaEnLinea.h"

#include <cmath>

namespace zarvo {
namespace {

const QString kError = QStringLiteral("Error al obtener la existencia del producto: ");

}  // namespace

QList<VeredictoExistencia> VerificarExistencias(
    const QList<ConsultaExistencia>& consultas, const std::function<bool()>& hayConexion,
    const std::function<RespuestaExistencia(int idProducto)>& consultar) {
  QList<VeredictoExistencia> veredictos;
  if (consultas.isEmpty()) return veredictos;
  if (!hayConexion()) {
    for (const ConsultaExistencia& c : consultas) veredictos.append({c.IdProducto, c.Cantidad, true, {}});
    return veredictos;
  }
  for (const ConsultaExistencia& c : consultas) {
    // If this throws, the verdicts gathered so far are lost with the list; VeredictosFallidos can
    // build a full set of refusals instead.
    const RespuestaExistencia respuesta = consultar(c.IdProducto);
    VeredictoExistencia v{c.IdProducto, c.Cantidad, false, {}};
    if (respuesta.IdRespuesta != 0) {
      v.Mensaje = kError + respuesta.Mensaje;
    } else {
      bool ok = false;
      const double existencia = respuesta.Valor.trimmed().toDouble(&ok);
      if (!ok || !std::isfinite(existencia))
        v.Mensaje = kError + respuesta.Valor;
      else if (existencia >= c.Cantidad)
        v.Suficiente = true;
      else
        v.Mensaje = QStringLiteral("El producto no cuenta con existencia suficiente");
    }
    veredictos.append(v);
  }
  return veredictos;
}

QList<VeredictoExistencia> VeredictosFallidos(const QList<ConsultaExistencia>& consultas,
                                              const QString& causa) {
  QList<VeredictoExistencia> veredictos;
  for (const ConsultaExistencia& c : consultas)
    veredictos.append({c.IdProducto, c.Cantidad, false, kError + causa});
  return veredictos;
}

}  // namespace zarvo

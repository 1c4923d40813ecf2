#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "core/LecturaFallida.h"
#include "sale/Venta.h"

// The answers the sale's roads give most, shared by the files of Venta.
namespace zarvo::respuestas {

// Refused: nothing changed; enCuadro: the message goes to a message box.
inline ResultadoVenta Rechazo(const QString& mensaje, bool enCuadro = false) {
  ResultadoVenta resultado;
  resultado.estado = ResultadoVenta::Estado::Rechazado;
  resultado.Mensaje = mensaje;
  resultado.EnCuadroMensaje = enCuadro;
  return resultado;
}

// A reader could not read what the step prices with: refused in its words,
// in a message box, before anything changed.
inline ResultadoVenta SinLectura(const LecturaFallida& e) { return Rechazo(e.Mensaje(), true); }

// The back office must be asked for stock first; reanudar runs the entry again.
inline ResultadoVenta Consulta(QList<ConsultaExistencia> consultas,
                               std::function<ResultadoVenta()> reanudar) {
  ResultadoVenta resultado;
  resultado.estado = ResultadoVenta::Estado::ConsultarExistencia;
  resultado.Consultas = std::move(consultas);
  resultado.Reanudar = std::move(reanudar);
  return resultado;
}

}  // namespace zarvo::respuestas

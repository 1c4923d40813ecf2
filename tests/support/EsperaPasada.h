#pragma once

#include <QDateTime>
#include <chrono>

#include "core/store/BaseDatos.h"
#include "payment/EstadoEnvioVenta.h"

namespace zarvo::pruebas {

// The wait after every stored lost answer of the store is over: as if the
// program had seen each loss a day ago, on the steady clock too.
inline void AnotarEsperaPasada(bd::Conexion& conexion) {
  const auto haceUnDia = std::chrono::steady_clock::now() - std::chrono::hours(24);
  bd::Sentencia s = conexion.Preparar(
      "SELECT ID, RespuestaPerdidaDesde FROM IdsPedidos WHERE RespuestaPerdidaDesde IS NOT NULL");
  while (s.Siguiente())
    RelojEspera::DelProceso().Anotar(
        conexion.Ruta(), s.Entero("ID"),
        QDateTime::fromString(s.Texto("RespuestaPerdidaDesde"), Qt::ISODateWithMs), haceUnDia);
}

}  // namespace zarvo::pruebas

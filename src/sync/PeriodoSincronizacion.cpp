/*
 * Checks the chosen period, turns it into two dates through PeriodoElegido and writes both with
 * the period's name in a single UPDATE, so the three columns change together.
 */
#include "sync/PeriodoSincronizacion.h"

#include "core/formats/Fechas.h"
#include "core/modules/ConfiguracionUsuario.h"
#include "core/store/BaseDatos.h"

namespace zarvo::sync {

const QString kFechaInicialMayor =
    QStringLiteral("No puede asignar una fecha inicial mayor a la fecha actual");

QString GuardarPeriodoSincronizacion(bd::Conexion& conexion, const QString& usuario, const QString& periodo,
                                     const QDate& fechaInicial, const QDate& hoy) {
  const QString nombre = periodo.trimmed();
  // Strictly later: a start equal to today passes. The name must match in exact case once trimmed.
  if (nombre == QLatin1String(kPeriodoPersonalizado) && fechaInicial > hoy) return kFechaInicialMayor;
  const auto elegido = PeriodoElegido(nombre, fechaInicial, hoy);
  // No period resolved also returns empty, so the caller cannot tell it from a stored one.
  if (!elegido) return {};
  conexion
      .Preparar(
          "UPDATE IdsConfiguracion SET FechaInicioSinc = :PInicio, FechaFinSinc = :PFin, "
          "PeriodoSinc = :PPeriodo WHERE Usuario = :PUsuario COLLATE NOCASE")
      .Enlazar("PInicio", FechaCortaTexto(elegido->Inicio))
      .Enlazar("PFin", FechaCortaTexto(elegido->Fin))
      .Enlazar("PPeriodo", nombre)
      .Enlazar("PUsuario", usuario.trimmed().toLower())
      .Ejecutar();
  return {};
}

}  // namespace zarvo::sync

// The sales-download period a manual run stores: only in the user's row,
// ending on the injected day, nothing for a custom start after today.

#include <gtest/gtest.h>

#include "TiendaPrueba.h"
#include "core/modules/ConfiguracionUsuario.h"
#include "sync/PeriodoSincronizacion.h"

using namespace zarvo;
using pruebas::TiendaPrueba;

namespace {

const QDate kHoy(2026, 3, 31);

TEST(PeriodoSincronizacion, StoresTheChosenPeriodInTheUsersRowOnly) {
  struct Caso {
    const char* periodo;
    QDate fechaInicial;
    // Expected row of the user: start, end, name; empty: left as it was.
    QString inicio, fin, nombre;
    QString mensaje;
  };
  const QString sinCambio = QStringLiteral("01/01/2020");
  const Caso casos[] = {
      {"Una Semana", kHoy, "24/03/2026", "31/03/2026", "Una Semana", {}},
      // A calendar month back from the 31st lands on the last day of February.
      {"Un Mes", kHoy, "28/02/2026", "31/03/2026", "Un Mes", {}},
      {" Personalizado ", QDate(2026, 1, 5), "05/01/2026", "31/03/2026", "Personalizado", {}},
      {"Personalizado", kHoy, "31/03/2026", "31/03/2026", "Personalizado", {}},
      {"Personalizado", kHoy.addDays(1), sinCambio, sinCambio, "Viejo", sync::kFechaInicialMayor},
      {"Seleccione..", QDate(2026, 1, 5), sinCambio, sinCambio, "Viejo", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.periodo);
    TiendaPrueba t(1);
    for (const char* usuario : {"cajero1", "otra"})
      t.conexion
          .Preparar(
              "INSERT INTO IdsConfiguracion (Usuario, Activo, FechaInicioSinc, FechaFinSinc, PeriodoSinc) "
              "VALUES (:PUsuario, 1, :PFecha, :PFecha, 'Viejo')")
          .Enlazar("PUsuario", QString::fromLatin1(usuario))
          .Enlazar("PFecha", sinCambio)
          .Ejecutar();

    // The user as typed: any case, blanks around.
    EXPECT_EQ(sync::GuardarPeriodoSincronizacion(t.conexion, QStringLiteral(" Cajero1 "),
                                                 QString::fromLatin1(c.periodo), c.fechaInicial, kHoy),
              c.mensaje);
    EXPECT_EQ(t.Valor(QStringLiteral("SELECT FechaInicioSinc || '|' || FechaFinSinc || '|' || PeriodoSinc "
                                     "AS v FROM IdsConfiguracion WHERE Usuario = 'cajero1'")),
              c.inicio + u'|' + c.fin + u'|' + c.nombre);
    EXPECT_EQ(
        t.Valor(QStringLiteral("SELECT FechaInicioSinc || '|' || PeriodoSinc AS v FROM IdsConfiguracion "
                               "WHERE Usuario = 'otra'")),
        sinCambio + QStringLiteral("|Viejo"));
  }
}

}  // namespace

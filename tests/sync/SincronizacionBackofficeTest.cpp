/*
 * Runs the summary and the sales download against a fake back office that answers real requests,
 * instead of a canned transport. Login has to come first, because it fills the store that the
 * summary then compares; the sales download follows, over a date range written into the
 * configuration.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "TiendaPrueba.h"
#include "sync/DescargaVentas.h"
#include "sync/ResumenSincronizacion.h"

using namespace zarvo;

namespace {

// DISTINCT keeps a company from being counted twice when several seller rows name it.
QList<int> EmpresasDelUsuario(bd::Conexion& conexion) {
  QList<int> empresas;
  bd::Sentencia s = conexion.Preparar("SELECT DISTINCT IdEmpresa FROM idsInformacionVendedor");
  while (s.Siguiente()) empresas << s.Entero("IdEmpresa");
  return empresas;
}

// Against the fake back office over loopback, after the first login's
// complete download.
TEST(SincronizacionBackoffice, AFreshTerminalMatchesTheShopAndTakesItsSales) {
  pruebas::TiendaPrueba t(20);
  ASSERT_TRUE(t.IniciarSesion().Exitoso);
  const sync::ParametrosDescarga parametros = sync::ConTransporte(t.Parametros());

  const sync::ResumenSincronizacion resumen =
      sync::ValidarRegistrosLocalVSWeb(t.conexion, parametros, EmpresasDelUsuario(t.conexion), 2);
  EXPECT_TRUE(resumen.sinDiferencias);
  // Argument 2 lists equal tables too, so the loop below has rows to compare.
  EXPECT_EQ(resumen.filas.size(), 7);
  for (const sync::FilaResumen& f : resumen.filas)
    EXPECT_EQ(f.RegistrosLocal, f.RegistrosWeb) << f.Catalogo.toStdString();

  // Stored day first; the request must carry the same days as year-first midnights.
  t.conexion.Ejecutar(
      "UPDATE IdsConfiguracion SET FechaInicioSinc = '01/03/2026', FechaFinSinc = '08/03/2026'");
  std::atomic<bool> correcta{true};
  sync::ContextoDescarga c(t.conexion, parametros, t.pantalla);
  ASSERT_TRUE(sync::ObtenerProductosSincronizacion(c, correcta));
  // Joins each sale to its lines: 4411 with two, 4412 with one.
  EXPECT_EQ(t.Valor(QStringLiteral("SELECT group_concat(p.IDPedido || ':' || d.IDPEdidoDetalle) AS v FROM "
                                   "IdsPedidos p JOIN IdsPedidosDetalle d ON d.IDPEd = p.ID")),
            QStringLiteral("4411:5001,4411:5002,4412:5010"));
  // Stays false if the operation was never requested; with several requests, the last one decides.
  bool rango = false;
  for (const auto& p : t.backoffice->Peticiones())
    if (p.operacion == u"ObtenerPedidosPorFechas")
      rango = p.Parametro(QStringLiteral("fechaInicial")).startsWith(u"2026-03-01T00:00:00") &&
              p.Parametro(QStringLiteral("fechaFinal")).startsWith(u"2026-03-08T00:00:00");
  EXPECT_TRUE(rango);
}

}  // namespace

// A login with another account key empties the store only when nothing in
// it waits to be sent: a waiting sale or cash cut refuses the login and
// stays.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/Sesion.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "fakes/backoffice/BackofficeFalso.h"
#include "support/CarpetaProgramaTemporal.h"
#include "support/InicioSesionPrueba.h"
#include "support/PantallasGrabadas.h"

using namespace zarvo;

namespace {

// The table name is joined into the SQL because a bound parameter can stand for a value but not
// for a table. COUNT(*) without grouping gives one row even for an empty table, so the result of
// Siguiente() needs no check.
int Contar(bd::Conexion& conexion, const char* tabla) {
  bd::Sentencia consulta = conexion.Preparar(QByteArray("SELECT COUNT(*) AS N FROM ") + tabla);
  consulta.Siguiente();
  return consulta.Entero("N");
}

TEST(CambioLicencia, AnotherKeyEmptiesTheStoreOnlyWhenNoSaleOrCashCutWaits) {
  // Each refused case leaves one thing waiting and marks the rest as sent, so the expected message
  // can come from that one alone. In the third case the cut already has server id 5, and its
  // payment with Enviado 0 is what still holds the login back.
  const struct {
    const char* caso;
    int ventaEnviado;  // IdsPedidos.Enviado of the paid sale
    int idCorteServidor;
    int pagoCorteEnviado;  // -1: the cut counted no payment
    QString rechazo;       // empty: the login goes on
  } casos[] = {
      {"a sale that waits, its cut sent", 0, 5, 1,
       QStringLiteral(
           "La terminal tiene ventas sin enviar de otra licencia. Inicie sesión con esa licencia y "
           "envíe las ventas antes de cambiar de licencia.")},
      {"a cash cut without payments that waits", 1, 0, -1,
       QStringLiteral("La terminal tiene cortes de caja sin enviar de otra licencia. Inicie sesión con esa "
                      "licencia y envíe los cortes antes de cambiar de licencia.")},
      {"a cash cut with a payment unsent", 1, 5, 0,
       QStringLiteral("La terminal tiene cortes de caja sin enviar de otra licencia. Inicie sesión con esa "
                      "licencia y envíe los cortes antes de cambiar de licencia.")},
      {"nothing waits", 1, 5, 1, QString()},
  };
  // The server must be started before its address is written to the settings. Server and program
  // folder serve all four cases, while each case gets its own store.
  pruebas::BackofficeFalso backoffice;
  backoffice.Iniciar();
  pruebas::CarpetaProgramaTemporal carpeta;
  carpeta.EscribirConfiguracion({{QStringLiteral("WSDL"), backoffice.UrlBase()}});
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    // Declared before the connection, so it is destroyed after it: the connection goes first, then
    // the folder with the store file.
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("prueba.s3db"));
    bd::Conexion conexion = bd::Conexion::Abrir(ruta, "clave");
    CrearTablasBD(conexion);
    // This row ties the store to licence 'otra', so the login below arrives with a different one.
    conexion.Ejecutar("INSERT INTO IdsConfiguracion (Usuario, Licencia) VALUES ('otro', 'otra')");
    bd::Sentencia venta = conexion.Preparar(
        "INSERT INTO IdsPedidos (IdEstatus, Enviado, IdEmpresa, FechaTermino, NumeroOrden, IDPedido) VALUES "
        "('2', :PEnviado, 1, '05/03/2024 09:30:15', 'ORD-1', :PIdPedido)");
    // The two columns have to agree: a sent sale carries server id 900, a waiting one keeps 0.
    venta.Enlazar("PEnviado", caso.ventaEnviado).Enlazar("PIdPedido", caso.ventaEnviado ? 900 : 0).Ejecutar();
    bd::Sentencia corte = conexion.Preparar(
        "INSERT INTO IdsCortesEncabezado (ID, FechaCorteRealizadoFormato, FechaHoraAplicaCorte, IdCaja, "
        "IdEmpresa, IdCorteServidor) VALUES (1, '05/03/2024 20:00:00', '05/03/2024 20:01:00', 1, 1, :PId)");
    corte.Enlazar("PId", caso.idCorteServidor).Ejecutar();
    // With -1 no payment row exists, so the cut's own IdCorteServidor of 0 is the only sign that
    // it waits.
    if (caso.pagoCorteEnviado >= 0) {
      bd::Sentencia pago = conexion.Preparar(
          "INSERT INTO IdsCortePagosCompras (TotalPago, IdPedido, FechaCorte, Enviado, NumeroOrdenPedido, "
          "IdEncabezadoCorte) VALUES (50, 1, '05/03/2024', :PEnviado, 'ORD-1', 1)");
      pago.Enlazar("PEnviado", caso.pagoCorteEnviado).Ejecutar();
    }

    pruebas::PantallaGrabada pantalla;
    pruebas::SincronizacionMuda sincronizacion;
    const ResultadoInicioSesion resultado =
        pruebas::IniciarSesionCajero(ruta, backoffice.UrlBase(), pantalla, sincronizacion);

    if (caso.rechazo.isEmpty()) {
      EXPECT_TRUE(resultado.Exitoso) << pantalla.mensajes.join(u'\n').toStdString();
      EXPECT_EQ(Contar(conexion, "IdsPedidos"), 0);
      EXPECT_EQ(Contar(conexion, "IdsCortesEncabezado"), 0);
      EXPECT_EQ(Contar(conexion, "IdsCortePagosCompras"), 0);
    } else {
      // Refused, and nothing of the store is lost.
      EXPECT_FALSE(resultado.Exitoso);
      // Comparing the whole list also fails on a second message or on the text meant for the other
      // kind of refusal.
      EXPECT_EQ(pantalla.mensajes, QStringList{caso.rechazo});
      EXPECT_EQ(pantalla.ingresoHabilitado, true);
      EXPECT_EQ(Contar(conexion, "IdsPedidos"), 1);
      EXPECT_EQ(Contar(conexion, "IdsCortesEncabezado"), 1);
      EXPECT_EQ(Contar(conexion, "IdsCortePagosCompras"), caso.pagoCorteEnviado >= 0 ? 1 : 0);
      // Still one row: the old user was kept and the refused login added none of its own.
      EXPECT_EQ(Contar(conexion, "IdsConfiguracion"), 1);
    }
  }
}

}  // namespace

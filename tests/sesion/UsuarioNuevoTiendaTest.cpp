// A user who logs in on a terminal another user of the shop already filled
// gets their own seller and permissions from the fake shop, so their settings
// can be saved and their menu built.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/modules/ConfiguracionUsuario.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "fakes/backoffice/BackofficeFalso.h"
#include "support/CarpetaProgramaTemporal.h"
#include "support/InicioSesionPrueba.h"
#include "support/PantallasGrabadas.h"

using namespace zarvo;

namespace {

QString Valor(bd::Conexion& conexion, const char* sql, const QString& usuario) {
  bd::Sentencia consulta = conexion.Preparar(sql);
  consulta.Enlazar("PUsuario", usuario);
  return consulta.Siguiente() ? consulta.Texto("v") : QStringLiteral("<none>");
}

}  // namespace

TEST(UsuarioNuevoTienda, TheQuickSaleCashierAfterTheFirstCashierGetsTheirOwnSellerAndMenu) {
  pruebas::BackofficeFalso backoffice;
  backoffice.Iniciar();
  pruebas::CarpetaProgramaTemporal carpeta;
  carpeta.EscribirConfiguracion({{QStringLiteral("WSDL"), backoffice.UrlBase()}});
  QTemporaryDir dir;
  const QString ruta = dir.filePath(QStringLiteral("prueba.s3db"));
  bd::Conexion conexion = bd::Conexion::Abrir(ruta, "clave");
  CrearTablasBD(conexion);

  pruebas::PantallaGrabada pantalla;
  pruebas::SincronizacionMuda sincronizacion;
  ASSERT_TRUE(pruebas::IniciarSesionCajero(ruta, backoffice.UrlBase(), pantalla, sincronizacion).Exitoso)
      << pantalla.mensajes.join(u'\n').toStdString();
  ASSERT_TRUE(pruebas::IniciarSesionCajero(ruta, backoffice.UrlBase(), pantalla, sincronizacion,
                                           QStringLiteral("cajero4"), QStringLiteral("secreto4"))
                  .Exitoso)
      << pantalla.mensajes.join(u'\n').toStdString();

  // Each cashier's row is tied to their own seller, and the seller to its user.
  const char* vendedor = "SELECT IdVendedorAsociado AS v FROM IdsConfiguracion WHERE Usuario = :PUsuario";
  EXPECT_EQ(Valor(conexion, vendedor, QStringLiteral("cajero1")), QStringLiteral("1"));
  EXPECT_EQ(Valor(conexion, vendedor, QStringLiteral("cajero4")), QStringLiteral("7"));
  EXPECT_EQ(Valor(conexion,
                  "SELECT group_concat(DISTINCT IdUsuarioVendedor) AS v FROM idsInformacionVendedor "
                  "WHERE Usuario = :PUsuario",
                  QStringLiteral("cajero4")),
            QStringLiteral("7"));

  // The settings' access check passes for the register's user, and the
  // quick sale is in that user's menu.
  EXPECT_TRUE(TienePermisosAcceso(conexion, 7));
  EXPECT_EQ(Valor(conexion,
                  "SELECT Descripcion AS v FROM IdsPermisosAcceso WHERE IdUsuario = 7 AND "
                  "Descripcion = :PUsuario",
                  QStringLiteral("Venta Ágil")),
            QStringLiteral("Venta Ágil"));
  // The first cashier keeps theirs.
  EXPECT_TRUE(TienePermisosAcceso(conexion, 1));
}

/*
 * Checks how downloaded catalogue answers change the local store, above all what they must leave
 * alone. The download tests seed rows with SQL, build a ContextoDescarga over the fixture's
 * connection, parameters and screen, load a SOAP answer into the fake transport, and then run one
 * update and count the rows left. The answer has to be loaded before the update that consumes it.
 * The last two tests use no transport: they call the purge and the duplicate check directly on the
 * connection.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "AlmacenDescarga.h"
#include "TiendaPrueba.h"
#include "backoffice/TransporteFalso.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "support/CarpetaProgramaTemporal.h"
#include "sync/DescargasCatalogo.h"

using namespace zarvo;
using zarvo::pruebas::PantallaGrabadora;
using zarvo::pruebas::SobreRespuesta;
using zarvo::pruebas::TransporteFalso;

namespace {

using Almacen = pruebas::AlmacenDescarga;

// Builds one element of the answer. The placeholders are numbered in XML order, not parameter
// order, and each arg call fills the lowest number left, so estado must be passed first, then id,
// then idFormaPago.
QString FormaPagoCaja(int id, int estado, int idFormaPago) {
  return QStringLiteral(
             "<clCajaFormaPago><IdRespuesta>%1</IdRespuesta><IdCajaFormaPago>%2</IdCajaFormaPago><IdCaja>1</"
             "IdCaja>"
             "<IdFormaPago>%3</IdFormaPago><IdUsuarioAlta>0</IdUsuarioAlta>"
             "<FechaHoraAlta>0001-01-01T00:00:00</FechaHoraAlta><IdUsuarioCambio>0</IdUsuarioCambio>"
             "<FechaHoraCambio>0001-01-01T00:00:00</FechaHoraCambio><Baja>false</Baja>"
             "<FormaPago>Efectivo</FormaPago><ContabilizaDocumentos>true</ContabilizaDocumentos>"
             "<UsaReferencia>false</UsaReferencia></clCajaFormaPago>")
      .arg(estado)
      .arg(id)
      .arg(idFormaPago);
}

}  // namespace

TEST(DescargasCatalogo, ARefusedAnswerLeavesTheRegistersFormsOfPayment) {
  Almacen a;
  a.Ejecutar("INSERT INTO idsFormasPagoPorCaja (IdCajaFormaPago, IdCaja, IdFormaPago) VALUES (7, 1, 1)");
  sync::ContextoDescarga c(a.conexion, a.parametros, a.pantalla);
  const QString operacion = QStringLiteral("ObtenerFormasPagoPorCaja");

  // The leading element carries the status, here 3, and the row after it is one that would
  // otherwise be stored. Row 7 must survive even though usable data came along.
  a.transporte->Responder(SobreRespuesta(operacion, FormaPagoCaja(0, 3, 0) + FormaPagoCaja(1, 0, 2)));
  sync::ActualizarFormasPagoPorCaja(c, 1);
  EXPECT_EQ(a.Contar("SELECT COUNT(*) AS n FROM idsFormasPagoPorCaja WHERE IdCajaFormaPago = 7"), 1);

  // Same data row with status 0: now the answer replaces the register's list, so row 7 goes and
  // row 1 with form 2 takes its place.
  a.transporte->Responder(SobreRespuesta(operacion, FormaPagoCaja(0, 0, 0) + FormaPagoCaja(1, 0, 2)));
  sync::ActualizarFormasPagoPorCaja(c, 1);
  EXPECT_EQ(a.Contar("SELECT COUNT(*) AS n FROM idsFormasPagoPorCaja WHERE IdCajaFormaPago = 7"), 0);
  EXPECT_EQ(
      a.Contar(
          "SELECT COUNT(*) AS n FROM idsFormasPagoPorCaja WHERE IdCajaFormaPago = 1 AND IdFormaPago = 2"),
      1);
}

TEST(DescargasCatalogo, AnAnswerOfOnlyItsStatusSetsTheFlagAndChangesNothing) {
  Almacen a;
  a.Ejecutar("INSERT INTO IdsMonedas (IdMoneda, Clave) VALUES (1, 'MXN')");
  sync::ContextoDescarga c(a.conexion, a.parametros, a.pantalla);
  // A lone element with IdRespuesta 0 reports success but brings no currency after it. That counts
  // as a download error, and the stored MXN row is kept rather than emptied.
  a.transporte->Responder(SobreRespuesta(
      QStringLiteral("ObtenerMonedas"),
      QStringLiteral(
          "<EWMoneda><IdMoneda>0</IdMoneda><IdMonedaTORVANEi>0</IdMonedaTORVANEi><IdEmpresa>0</IdEmpresa>"
          "<ParaCobro>false</ParaCobro><ParaCambio>false</ParaCambio><IdUsuarioAlta>0</IdUsuarioAlta>"
          "<FechaHoraAlta>0001-01-01T00:00:00</FechaHoraAlta><IdUsuarioCambio>0</IdUsuarioCambio>"
          "<FechaHoraCambio>0001-01-01T00:00:00</FechaHoraCambio><IdRespuesta>0</IdRespuesta></EWMoneda>")));
  sync::ActualizarMonedas(c);
  EXPECT_TRUE(c.ErrorDescargaCatalogo);
  EXPECT_EQ(a.Contar("SELECT COUNT(*) AS n FROM IdsMonedas"), 1);
}

TEST(DescargasCatalogo, AnEmptyStockListEmptiesOnlyThatCompanysStock) {
  Almacen a;
  a.Ejecutar(
      "INSERT INTO IdsExistenciaCapas (IdProductoCapa, Existencia, IdEmpresa) VALUES (1, 5, 1), (2, 3, 2)");
  sync::ContextoDescarga c(a.conexion, a.parametros, a.pantalla);
  // Here the status and message come as Item1 and Item2, and the list itself is the empty Item3.
  // Unlike the currencies above, an empty list is a valid answer: company 1 has no stock left.
  a.transporte->Responder(SobreRespuesta(QStringLiteral("ObtenerExistenciasPorEmpresa"),
                                         QStringLiteral("<Item1>0</Item1><Item2>Exito!</Item2><Item3 />")));
  sync::ActualizarExistenciaCapas(c, 1);
  EXPECT_EQ(a.Contar("SELECT COUNT(*) AS n FROM IdsExistenciaCapas WHERE IdEmpresa = 1"), 0);
  EXPECT_EQ(a.Contar("SELECT COUNT(*) AS n FROM IdsExistenciaCapas WHERE IdEmpresa = 2"), 1);
}

TEST(DescargasCatalogo, PurgedSettingsAreThoseMissingForTheirOwnCompany) {
  Almacen a;
  a.Ejecutar(
      "INSERT INTO Configuraciones (IdConfiguracion, Configuracion, IdEmpresa) "
      "VALUES (1, 'a', 1), (2, 'b', 1), (2, 'b', 2)");
  // estado stays default-constructed because the first element of the list stands for the status,
  // not for a setting.
  backoffice::clConfiguracion estado, uno, dos;
  uno.IdConfiguracion = 1;
  uno.IdEmpresa = 1;
  dos.IdConfiguracion = 2;
  dos.IdEmpresa = 2;
  // Settings match on id and company together. The list names (1, company 1) and (2, company 2),
  // so the stored (2, company 1) goes; matching on id alone would keep all three rows.
  sync::DepurarConfiguraciones(a.conexion, {estado, uno, dos});
  EXPECT_EQ(a.Contar("SELECT COUNT(*) AS n FROM Configuraciones"), 2);
  EXPECT_EQ(a.Contar("SELECT COUNT(*) AS n FROM Configuraciones WHERE IdConfiguracion = 2 AND IdEmpresa = 1"),
            0);
}

TEST(DescargasCatalogo, DuplicatedTaxesOfTheSameProductGoOthersStay) {
  Almacen a;
  // Rows 1 and 2 hold the same rate, one written as the text '0.160000' and one as the number
  // 0.16, so the match must be by value. Row 3 differs only in its tax and row 4 only in its
  // product.
  a.Ejecutar(
      "INSERT INTO idsProductosImpuestos (IDProductoImpuesto, IDProducto, Tipo, Impuesto, TipoFactor, "
      "TasaOCuota) "
      "VALUES (1, 10, 'Traslado', 'IVA', 'Tasa', '0.160000'), (2, 10, 'Traslado', 'IVA', 'Tasa', 0.16), "
      "(3, 10, 'Traslado', 'IEPS', 'Tasa', 0.16), (4, 11, 'Traslado', 'IVA', 'Tasa', 0.16)");
  // Both matching rows go, with none kept as the survivor: 4 rows less 2 leaves rows 3 and 4.
  sync::ImpuestosDuplicados(a.conexion)
      .Validar(QStringLiteral("Traslado"), QStringLiteral("IVA"), QStringLiteral("Tasa"), 10, 0.16);
  EXPECT_EQ(a.Contar("SELECT COUNT(*) AS n FROM idsProductosImpuestos"), 2);
  EXPECT_EQ(a.Contar("SELECT COUNT(*) AS n FROM idsProductosImpuestos WHERE IDProductoImpuesto IN (3, 4)"),
            2);
}

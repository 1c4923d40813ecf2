// The order writers the parking and the payment share: lines stored once,
// a failing line reported without losing the others, statuses and folios.

#include <gtest/gtest.h>

#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "payment/FoliosVenta.h"
#include "payment/LNPedidos.h"
#include "payment/LNPedidosDetalle.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;

namespace {

class Pedidos : public ::testing::Test {
 protected:
  Pedidos() {
    conexion = bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("p.s3db")), "clave");
    CrearTablasBD(conexion);
  }
  static TPedidoDetalle Linea(int producto, int idLocal = 0) {
    TPedidoDetalle d;
    d.IdDetalleLocal = idLocal;
    d.IdProducto = producto;
    d.Cantidad = 3;
    d.PrecioUnitario = 2;
    d.SubTotal = 6;
    d.Total = 6.96;
    d.ImporteDescuento = 0.5;
    d.PorcentajeDescuento = 7.5;
    d.Observaciones = QStringLiteral("sin hielo");
    d.IdPaquete = 4;
    d.IdProdCapa = 7;
    d.PrecioUnitarioOriginal = 2.5;
    d.ClaveUnidad = QStringLiteral("XBX");
    d.CantidadBase = 0.25;
    d.ClaveUnidadBase = QStringLiteral("H87");
    d.ValorTipoCambioPrecio = 17.5;
    return d;
  }
  int Contar(const char* sql) {
    bd::Sentencia s = conexion.Preparar(sql);
    s.Siguiente();
    return int(s.Entero64En(0));
  }

  pruebas::CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion;
};

TEST_F(Pedidos, OnlyLinesNotYetStoredAreInsertedWithEveryField) {
  const TRespuesta r = AgregarPedidoDetalle(conexion, {Linea(1), Linea(2, 12), Linea(3)}, 40);
  EXPECT_EQ(r.IdRespuesta, 0);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidosDetalle WHERE IDPEd = 40"), 2);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidosDetalle WHERE IDPRoducto = 2"), 0);
  bd::Sentencia f = conexion.Preparar("SELECT * FROM IdsPedidosDetalle WHERE IDPRoducto = 1");
  ASSERT_TRUE(f.Siguiente());
  EXPECT_EQ(f.Real("Cantidad"), 3.0);
  EXPECT_EQ(f.Real("PrecioUnitario"), 2.0);
  EXPECT_EQ(f.Real("SubTotal"), 6.0);
  EXPECT_EQ(f.Real("Total"), 6.96);
  EXPECT_EQ(f.Real("ImporteDescuento"), 0.5);
  EXPECT_EQ(f.Real("PorcDescuento"), 7.5);
  EXPECT_EQ(f.Texto("ObservacionesDetalle"), QStringLiteral("sin hielo"));
  EXPECT_EQ(f.Entero("EnviadoWeb"), 0);
  EXPECT_EQ(f.Entero("IdPaquete"), 4);
  EXPECT_EQ(f.Entero("IdProdCapa"), 7);
  EXPECT_EQ(f.Entero("IdProdCaracteristica"), 0);
  EXPECT_EQ(f.Real("PrecioUnitarioOriginal"), 2.5);
  EXPECT_EQ(f.Texto("ClaveUnidad"), QStringLiteral("XBX"));
  EXPECT_EQ(f.Real("CantidadBase"), 0.25);
  EXPECT_EQ(f.Texto("ClaveUnidadBase"), QStringLiteral("H87"));
  EXPECT_EQ(f.Real("ValorTipoCambioPrecio"), 17.5);
  EXPECT_EQ(f.Entero("Baja"), 0);
}

TEST_F(Pedidos, AFailingLineIsReportedAndTheOthersAreStillStored) {
  conexion.Ejecutar(
      "CREATE TRIGGER f BEFORE INSERT ON IdsPedidosDetalle WHEN NEW.IDPRoducto = 2 BEGIN SELECT RAISE(ABORT, "
      "'falla'); END");
  const TRespuesta r = AgregarPedidoDetalle(conexion, {Linea(1), Linea(2), Linea(3)}, 40);
  EXPECT_EQ(r.IdRespuesta, -1);
  EXPECT_EQ(r.MensajeRespuesta,
            QStringLiteral("Ocurrio un error al guardar uno o varios productos de la venta"));
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidosDetalle"), 2);
}

TEST_F(Pedidos, TheStatusIdIsReadByItsNameAndAMissingOneIsRefused) {
  conexion.Ejecutar("INSERT INTO idsEstatusPedido (IdEstatusPedido, Estatus) VALUES ('1', 'ABIERTO')");
  EXPECT_EQ(ObtenerIdEstatusPedido(conexion, kEstatusPedidoAbierto).ValorRespuesta, QStringLiteral("1"));
  const TRespuesta pagado = ObtenerIdEstatusPedido(conexion, kEstatusPedidoPagado);
  EXPECT_EQ(pagado.IdRespuesta, -1);
  EXPECT_EQ(pagado.MensajeRespuesta, QStringLiteral("No se encontró el estatus de pedido \"PAGADO\""));
}

TEST_F(Pedidos, TheHeaderRefusesAFolioThatIsNotAWholeNumberAndCompletionNeedsTheOrder) {
  TPedido pedido;
  pedido.Folio = QStringLiteral("12a");
  EXPECT_EQ(InsertarPedido(conexion, pedido).IdRespuesta, -1);
  EXPECT_EQ(Contar("SELECT COUNT(*) FROM IdsPedidos"), 0);
  pedido.IdPedido = 99;
  EXPECT_EQ(FinalizarPedido(conexion, pedido).IdRespuesta, -1);
}

TEST_F(Pedidos, TheOrderNumberIsTheTrimmedSeriesAndFolio) {
  EXPECT_EQ(GenerayGuardaFolioVenta(QStringLiteral(" B "), QStringLiteral(" 7 ")), QStringLiteral("B7"));
  EXPECT_EQ(GenerayGuardaFolioVenta(QStringLiteral("A"), QStringLiteral("125")), QStringLiteral("A125"));
}

}  // namespace

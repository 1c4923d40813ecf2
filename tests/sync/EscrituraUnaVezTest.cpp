#include <gtest/gtest.h>

#include "sync/TiendaEnvio.h"

namespace zarvo::pruebas {
namespace {

using Guion = BackofficeFalso::Guion;

// The back office applies a payment or a line and closes the kept-alive
// connection without answering. The transport never posts it again by
// itself: the run stops, and the next one reads the sale back and sends
// only what the back office lacks.
TEST(EscrituraUnaVez, SaleWriteOnAClosedConnectionIsHeldOnce) {
  const QString pago = QStringLiteral("AgregarPagoPorPedidoRetId"),
                linea = QStringLiteral("AgregarDetallePedidoConDescuento");
  for (const QString& operacion : {pago, linea}) {
    SCOPED_TRACE(operacion.toStdString());
    TiendaEnvio t;
    const int id = t.ventas.Guardar(VentaFixture());
    Guion cierra;
    cierra.modo = Guion::Modo::CierraConexion;
    cierra.llamada = 1;
    t.backoffice.Programar(operacion, cierra);

    const sync::ResultadoEnvio primera =
        t.Correr([](sync::ContextoEnvio& c) { return sync::EnviarVentaGenerada(c); }, id);
    // The read-back answered after the closed connection: the back office
    // is in reach, and the sale is named for what it left.
    EXPECT_FALSE(primera.TransporteFallido);
    EXPECT_EQ(primera.SinEnviar, QStringList{QStringLiteral("venta ORD-101")});
    EXPECT_EQ(t.De(operacion).size(), 1);

    t.backoffice.Programar(operacion, {});
    const sync::ResultadoEnvio segunda =
        t.Correr([](sync::ContextoEnvio& c) { return sync::EnviarPedidosPendientes(c); });
    EXPECT_TRUE(segunda.Correcto);

    const auto recibidas = t.backoffice.VentasRecibidas();
    ASSERT_EQ(recibidas.size(), 1);
    EXPECT_EQ(recibidas[0].pagos.size(), 2);
    EXPECT_EQ(recibidas[0].lineas.size(), 2);
    EXPECT_EQ(t.backoffice.Duplicados(), QStringList());
  }
}

}  // namespace
}  // namespace zarvo::pruebas

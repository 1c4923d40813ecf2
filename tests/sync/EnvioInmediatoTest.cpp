// The job's road of the upload right after a payment, through the real
// transport to the fake back office: the sale, then the sales download,
// then whether the prompt should ask for the sales still waiting.
#include <gtest/gtest.h>

#include "sync/EnvioInmediato.h"
#include "sync/TiendaEnvio.h"

namespace zarvo::pruebas {
namespace {

using Guion = BackofficeFalso::Guion;

const QString kCabecera = QStringLiteral("AgregarPedidoIntegrado2");
const QString kDescarga = QStringLiteral("ObtenerPedidosPorFechas");

Guion ModoCabecera(Guion::Modo modo) {
  Guion g;
  g.modo = modo;
  g.estado = 3;
  g.mensaje = QStringLiteral("No permitido");
  return g;
}

TEST(EnvioInmediato, SendsTheSaleThenDownloadsTheSalesThenTellsWhetherOthersWait) {
  const struct {
    const char* caso;
    bool conexion;
    std::optional<Guion> cabecera;
    bool otraEsperando;
    int cabeceras;    // headers the fake received
    bool descarga;    // the sales download ran after the upload
    bool pendientes;  // the prompt is to ask
  } casos[] = {
      {"accepted", true, std::nullopt, false, 1, true, false},
      {"accepted while an earlier sale waits", true, std::nullopt, true, 1, true, true},
      {"refused: the download still runs", true, ModoCabecera(Guion::Modo::EstadoDistinto), false, 1, true,
       false},
      {"back office lost: no download waits for its own time-out", true,
       ModoCabecera(Guion::Modo::PierdeRespuesta), true, 1, false, true},
      {"no connection: nothing is asked", false, std::nullopt, true, 0, false, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TiendaEnvio t;
    if (c.otraEsperando) t.ventas.Guardar(VentaFixture(QStringLiteral("1")));
    const int id = t.ventas.Guardar(VentaFixture(QStringLiteral("2")));
    if (c.cabecera) t.backoffice.Programar(kCabecera, *c.cabecera);
    const sync::VentaGenerada venta{1, id, 1, QStringLiteral("A-2")};

    const bool pendientes =
        sync::SubirVentasGeneradas(t.conexion, t.Solicitud(), {venta}, {}, [&c] { return c.conexion; });

    EXPECT_EQ(pendientes, c.pendientes);
    const QStringList ops = t.Operaciones();
    EXPECT_EQ(ops.count(kCabecera), c.cabeceras) << ops.join(u',').toStdString();
    EXPECT_EQ(ops.contains(kDescarga), c.descarga) << ops.join(u',').toStdString();
    if (c.descarga) {
      EXPECT_GT(ops.lastIndexOf(kDescarga), ops.lastIndexOf(kCabecera));
    }
    EXPECT_EQ(t.backoffice.Duplicados(), QStringList());
  }
}

}  // namespace
}  // namespace zarvo::pruebas

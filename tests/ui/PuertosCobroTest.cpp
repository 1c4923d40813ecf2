// The sale page's payment without the ports the window wires (print,
// upload, cash check): it refuses to store a sale that would never print
// or go up, rather than skipping them.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "ControlesPantallas.h"
#include "ControlesVenta.h"
#include "VentaSola.h"
#include "payment/ProcesoPago.h"
#include "payment/ui/trectCatalogoDinamico.h"
#include "sale/ui/ControladorPago.h"

using namespace zarvo;

namespace {

using CobroSinPuertos = pruebas::VentaSola;

class ImpresionMuda : public ImpresionCobro {
 public:
  void ImprimirComprobanteVenta(int) override {}
};

class SubidaMuda : public SubidaCobro {
 public:
  void EnviarVentaGenerada(const VentaPorCobrar&, int) override {}
};

int Pedidos(bd::Conexion& conexion) {
  bd::Sentencia s = conexion.Preparar("SELECT COUNT(*) AS N FROM IdsPedidos");
  return s.Siguiente() ? s.Entero("N") : -1;
}

TEST_F(CobroSinPuertos, APaymentWithAPortMissingIsRefusedAndStoresNothing) {
  ImpresionMuda impresion;
  SubidaMuda subida;
  const struct {
    const char* caso;
    ui::ControladorPago::Puertos puertos;
    const char* falta;
  } casos[] = {
      {"none wired", {}, "impresión, envío, revisión de efectivo"},
      {"no upload", {&impresion, nullptr, [] {}}, "envío"},
      {"no cash check", {&impresion, &subida, {}}, "revisión de efectivo"},
  };
  Escanear(QStringLiteral("PAN-CONCHA"));
  ASSERT_EQ(Filas(), 1);
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    avisos->mensajes.clear();
    p->Pago().Conectar(caso.puertos);
    EXPECT_EQ(p->Pago().PuertosFaltantes(), QString::fromUtf8(caso.falta));
    Controles(p).spdbtnConfirmarVenta->click();
    ui::trectCatalogoDinamico& panel = p->Pago().Panel();
    ASSERT_TRUE(panel.isVisible()) << avisos->mensajes.join(u'\n').toStdString();
    Controles(&panel).spdbtnEejcutaVentaCatalogoDinamico->click();
    ASSERT_EQ(avisos->mensajes.size(), 1);
    EXPECT_TRUE(avisos->mensajes[0].contains(QString::fromUtf8(caso.falta)))
        << avisos->mensajes[0].toStdString();
    EXPECT_EQ(Pedidos(Bd()), 0);
    // Nothing runs: the panel is left as it was and the ticket stays.
    EXPECT_TRUE(panel.isVisible());
    Controles(&panel).spdbtnCancelaEjecutaVentaCatalogoDinamico->click();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(Filas(), 1);
  }
}

}  // namespace

// The sale page's helpers work through the page's ports and ask the flow
// before they open anything over the page: nothing opens over the upload's
// prompt or a payment under way, and the page's buttons follow the flow.

#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "VentaSola.h"
#include "sale/FlujoVenta.h"
#include "sale/Venta.h"
#include "sale/ui/BusquedaProductoVenta.h"
#include "sale/ui/trectBusquedaArticulo.h"

using namespace zarvo;

namespace {

using Evento = FlujoVenta::Evento;

class PuertosPaginaVenta : public pruebas::VentaSola {
 protected:
  FlujoVenta& Flujo() { return p->Flujo(); }
  // The tool buttons shown, not their disabled twins.
  bool BotonesDisponibles() {
    return Controles(p).spdbtnNuevaVenta->isVisibleTo(p) &&
           Controles(p).spdbtnObservacionesEncabezado->isVisibleTo(p);
  }
};

bool Mostrado(QObject& ventana, const char* nombre) {
  return !ventana.findChild<QWidget*>(QString::fromLatin1(nombre))->isHidden();
}

// A modal a helper of the page opens from the page's button, and whether it shows.
struct ModalPagina {
  const char* nombre;
  std::function<void(ui::tbitemMainPos*)> abrir;
  std::function<bool(QObject& ventana)> abierto;
};

const ModalPagina kModales[] = {
    {"product search",
     [](ui::tbitemMainPos* p) {
       Controles(p).spdbtnManual->click();
       Controles(p).spdbtnBuscarProducto->click();
     },
     [](QObject& ventana) {
       return ventana.findChild<ui::trectBusquedaArticulo*>(QStringLiteral("trectBusquedaArticulo"))
           ->Abierta();
     }},
    {"stored sales lookup",
     [](ui::tbitemMainPos* p) { Controles(p).spdbtnConsultarHistorialVentas->click(); },
     [](QObject& ventana) { return Mostrado(ventana, "rectFondoVentasHistorialPantallaVentas"); }},
    {"header remarks", [](ui::tbitemMainPos* p) { Controles(p).spdbtnObservacionesEncabezado->click(); },
     [](QObject& ventana) { return Mostrado(ventana, "trectFondoObservacionesEncabezado"); }},
    // An unknown number typed into the customer entry opens the customer list.
    {"customer list",
     [](ui::tbitemMainPos* p) {
       QLineEdit* cliente = Controles(p).edtClienteSeleccionado;
       cliente->setFocus();
       cliente->selectAll();
       QTest::keyClicks(cliente, QStringLiteral("9999"));
       QTest::keyClick(cliente, Qt::Key_Return);
     },
     [](QObject& ventana) { return Mostrado(ventana, "trectSeleccionClientes"); }},
};

TEST_F(PuertosPaginaVenta, AHelpersModalOpensAtRestAndNeverOverThePromptOrAPayment) {
  ASSERT_TRUE(BotonesDisponibles());
  // Where the flow stands when the modal is asked for; true: it may open.
  const struct {
    const char* estado;
    std::vector<Evento> eventos;
    bool abre;
  } estados[] = {
      {"at rest", {}, true},
      {"prompt showing", {Evento::MostrarAviso}, false},
      {"payment under way", {Evento::AbrirPanelPago, Evento::Cobrar}, false},
  };
  for (const ModalPagina& modal : kModales)
    for (const auto& estado : estados) {
      SCOPED_TRACE(std::string(modal.nombre) + " / " + estado.estado);
      Flujo().PedirAviso();
      for (Evento e : estado.eventos) ASSERT_TRUE(Flujo().Ocurre(e));
      // The pages let through: only the flow's answer keeps the modal closed.
      v.ventana.HabilitarPaginas(true);
      modal.abrir(p);
      EXPECT_EQ(modal.abierto(v.ventana), estado.abre);
      EXPECT_EQ(Flujo().ModalesAbiertos(), estado.abre ? 1 : 0);
      if (estado.abre) {
        EXPECT_FALSE(BotonesDisponibles());
        EXPECT_FALSE(v.ventana.PaginasHabilitadas());
        EXPECT_FALSE(Flujo().Ocurre(Evento::MostrarAviso)) << "the prompt waits for the modal";
      } else {
        // Nothing typed is lost to a list kept closed: the customer entry
        // shows the sale's own customer.
        EXPECT_EQ(Controles(p).edtClienteSeleccionado->text(), QStringLiteral("0001"));
      }
      // Back to rest for the next case.
      v.ventana.OcultarModal(
          v.ventana.findChild<ui::trectBusquedaArticulo*>(QStringLiteral("trectBusquedaArticulo")));
      for (const char* nombre : {"rectFondoVentasHistorialPantallaVentas",
                                 "trectFondoObservacionesEncabezado", "trectSeleccionClientes"})
        v.ventana.OcultarModal(v.ventana.findChild<QWidget*>(QString::fromLatin1(nombre)));
      for (ModalPagina const& m : kModales) ASSERT_FALSE(m.abierto(v.ventana)) << m.nombre;
      if (Flujo().AvisoAbierto()) {
        ASSERT_TRUE(Flujo().Ocurre(Evento::ResponderAviso));
      }
      if (Flujo().etapa() == FlujoVenta::Etapa::Cobrando) {
        Flujo().CobroTerminado(false);
        ASSERT_TRUE(Flujo().Ocurre(Evento::SalirPanel));
      }
      // Hidden by hand above, as the shell hides them at log-out.
      Flujo().ModalesOcultos();
      if (Flujo().AvisoPedido()) {
        ASSERT_TRUE(Flujo().Ocurre(Evento::MostrarAviso));
        ASSERT_TRUE(Flujo().Ocurre(Evento::ResponderAviso));
      }
      ASSERT_TRUE(Flujo().EnReposo());
      ASSERT_TRUE(v.ventana.PaginasHabilitadas());
      ASSERT_TRUE(BotonesDisponibles());
    }
}

TEST_F(PuertosPaginaVenta, ThePagesButtonsAndBlockingFollowTheFlow) {
  const auto libre = [this] { return BotonesDisponibles() && v.ventana.PaginasHabilitadas(); };
  const auto cubierta = [this] { return !BotonesDisponibles() && !v.ventana.PaginasHabilitadas(); };
  ASSERT_TRUE(libre());
  ASSERT_TRUE(Flujo().Ocurre(Evento::AbrirModal));
  EXPECT_TRUE(cubierta());
  // Two open and one closed: still covered.
  ASSERT_TRUE(Flujo().Ocurre(Evento::AbrirModal));
  Flujo().CerrarModal();
  EXPECT_TRUE(cubierta());
  Flujo().CerrarModal();
  EXPECT_TRUE(libre());
  // The payment panel covers it until it is left.
  ASSERT_TRUE(Flujo().Ocurre(Evento::AbrirPanelPago));
  EXPECT_TRUE(cubierta());
  ASSERT_TRUE(Flujo().Ocurre(Evento::SalirPanel));
  EXPECT_TRUE(libre());
  // So does the prompt; a modal refused over it changes nothing.
  Flujo().PedirAviso();
  ASSERT_TRUE(Flujo().Ocurre(Evento::MostrarAviso));
  EXPECT_TRUE(cubierta());
  EXPECT_FALSE(Flujo().Ocurre(Evento::AbrirModal));
  EXPECT_TRUE(cubierta());
  ASSERT_TRUE(Flujo().Ocurre(Evento::ResponderAviso));
  EXPECT_TRUE(libre());
}

// The page's parts a helper holds, recorded: a helper runs without the page.
struct PaginaGrabada : ui::EntradaVenta, ui::EncabezadoVenta, ui::CicloVenta {
  QStringList mensajes;
  QString capturado;
  bool sinCliente = false;
  int enfocarCantidad = 0;

  void EnfocarEntrada() override {}
  void MostrarInfoProducto(const QString& texto) override { mensajes << texto; }
  QString ProductoCapturado() const override { return capturado; }
  void ElegirProducto(const QString& numero) override { capturado = numero; }
  void EnfocarCantidad() override { ++enfocarCantidad; }
  void EstablecerCantidad(const QString&) override {}
  bool EnEntradaManual() const override { return true; }
  QString ClaveUnidadProducto() const override { return {}; }
  bool SinCliente() const override { return sinCliente; }
  void MostrarNumeroCliente(const QString&) override {}
  void EstablecerClienteVenta(const ClienteDefault&) override {}
  void ObtenerClienteDefault() override {}
  void ObtenerDatosMonedaCliente(int) override {}
  int IdVendedorVenta() const override { return 0; }
  void ElegirVendedor(int) override {}
  void MostrarSerieFolio(const QString&, const QString&) override {}
  void MostrarDescuentoGlobal(const QString&) override {}
  QString EstatusVenta() const override { return {}; }
  void MostrarEstatusVenta() override {}
  void MostrarMonedaVenta() override {}
  QString ObservacionesVenta() const override { return {}; }
  void MostrarObservacionesVenta(const QString&) override {}
  bool PrepararPantallaNuevaVenta() override { return true; }
  void PrepararParaVender() override {}
  void AplicarPermisos() override {}
  void HabilitarVenta(bool) override {}
  bool CapturaDisponible() const override { return true; }
  void MarcarVentaPagada() override {}
  void MostrarCambioVentaPagada(const QString&) override {}
  bool MostrarVentaConsultada(int) override { return false; }
  int IdVentaConsultada() const override { return 0; }
  int IdVentaEnEspera() const override { return 0; }
};

TEST_F(PuertosPaginaVenta, TheProductSearchRunsOnThePortsAlone) {
  PaginaGrabada pagina;
  FlujoVenta flujo;
  QWidget padre;
  ui::PuertosPaginaVenta puertos{flujo,  [this]() -> Venta& { return p->venta(); },
                                 pagina, pagina,
                                 pagina, [](ui::HerramientaVenta, const QString&) { return nullptr; }};
  ui::BusquedaProductoVenta busqueda(
      v.ventana, puertos, {[] { return 0; }, [](const ProductoManual&) {}, [](const QString&) {}, [] {}},
      &padre);
  pagina.sinCliente = true;
  busqueda.spdbtnBuscarProductoClick();
  EXPECT_EQ(pagina.mensajes, QStringList{QStringLiteral("Indique un Cliente")});

  // A product number found: the quantity is next.
  pagina.sinCliente = false;
  pagina.mensajes.clear();
  pagina.capturado = QStringLiteral("PAN-CONCHA");
  busqueda.spdbtnBuscarProductoClick();
  EXPECT_EQ(pagina.mensajes, QStringList{QStringLiteral("Producto obtenido")});
  EXPECT_EQ(pagina.enfocarCantidad, 1);
  EXPECT_EQ(flujo.ModalesAbiertos(), 0);
}

}  // namespace

// The shop's day with the back office stopped mid-day, in the real window:
// a back office that takes the connection and never answers, and a port
// where nothing listens. Every wait says what it waits for, ends within the
// call limit (the shortest one allowed) in the terminal's words, and the
// cashier sells on with nothing lost.

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <optional>
#include <utility>

#include "ControlesVenta.h"
#include "PaginaDevolucionPrueba.h"
#include "core/Logs.h"
#include "core/modules/LNControl.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/PanelEnvioVentas.h"
#include "core/ui/PanelesLogin.h"
#include "sale/ui/EnvioVentasPantalla.h"
#include "support/DireccionSinServidor.h"
#include "support/ServidorMudo.h"

using namespace zarvo;

namespace {

class BackofficeSinRespuesta : public pruebas::PaginaDevolucionPrueba {
 protected:
  // The settings and the session point at `url`, with the call limit at its
  // minimum.
  void Apuntar(const QString& url) {
    carpeta.EscribirConfiguracion({{QStringLiteral("RUTABD"), carpeta.Ruta() + QLatin1Char('/')},
                                   {QStringLiteral("WSDL"), url},
                                   {QStringLiteral("PlazoLlamadas"), QStringLiteral("5")}});
    sesion.UrlServiciosWeb = url;
  }

  // A paid sale never sent, as the day leaves one when the upload failed.
  void SembrarVentaSinEnviar(const QString& folio) {
    Bd().Preparar(
            "INSERT INTO IdsPedidos (NumeroOrden, Serie, FolioVenta, Fecha, FechaTermino, IdEstatus, "
            "Enviado, "
            "IdCaja, IdEmpresa, Pendiente) VALUES (:POrden, 'A', :PFolio, '2026-12-14 11:00:00', "
            "'14/12/2026 11:00:00', '2', 0, 1, :PEmpresa, '0')")
        .Enlazar("POrden", QStringLiteral("A-") + folio)
        .Enlazar("PFolio", folio)
        .Enlazar("PEmpresa", sesion.IdEmpresaActual)
        .Ejecutar();
  }

  int VentasPorEnviar() { return ContarVentasPorEnviar(Bd(), sesion.IdEmpresaActual); }

  QString TextoEspera() const {
    return ventana->Progreso().isVisible() ? ventana->Progreso().Texto() : QString();
  }

  // The side menu opened, with what it says at once and once its check ended.
  std::pair<QString, QString> EstadoDelMenu() {
    ui::MenuLateral& menu = ventana->Menu();
    menu.MostrarMenu();
    const QString alAbrir = Controles(menu).lblEstatusConexion->text();
    ventana->trabajos().Esperar();
    const QString alTerminar = Controles(menu).lblEstatusConexion->text();
    menu.CerrarMenu();
    return {alAbrir, alTerminar};
  }
};

// What the back office is for each case: a url, and the object keeping it
// silent while the case runs.
struct Caido {
  const char* caso;
  std::function<QString(std::optional<pruebas::ServidorMudo>&)> url;
};

const Caido kCaidos[] = {
    {"a back office that never answers",
     [](std::optional<pruebas::ServidorMudo>& mudo) { return mudo.emplace().UrlBase(); }},
    {"a closed port", [](std::optional<pruebas::ServidorMudo>&) { return pruebas::UrlSinServidor(); }},
};

const Caido kDireccionInutilizable = {
    "an address that cannot be used",
    [](std::optional<pruebas::ServidorMudo>&) { return QStringLiteral("http//127.0.0.1/ZarvoServicios/"); }};

// Each says why nothing went: the back office silent, the connection check
// failed (its own notice), or the address in the settings unusable.
TEST_F(BackofficeSinRespuesta, ASalesRunThatCannotReachTheBackOfficeSaysSoAndTheSalesWait) {
  SembrarVentaSinEnviar(QStringLiteral("901"));
  ASSERT_EQ(VentasPorEnviar(), 1);
  ui::PanelEnvioVentas& corrida = p->findChild<ui::EnvioVentasPantalla*>()->Corrida();
  const QString espera = QStringLiteral(" 1 venta espera y se enviará en la siguiente sincronización.");
  // Each case names its back office rather than holding a copy.
  const struct {
    const Caido& caido;
    QString aviso;
  } casos[] = {
      {kCaidos[0], QStringLiteral("El back office no respondió: no se envió ninguna venta.") + espera},
      {kCaidos[1],
       QStringLiteral("El sistema no cuenta con una conexión a internet en este momento.") + espera},
      {kDireccionInutilizable,
       QStringLiteral("La dirección del servicio web en Configuracion.ini (clave WSDL) no es válida: "
                      "\"http//127.0.0.1/ZarvoServicios/\". Debe empezar con http:// o https:// seguido del "
                      "nombre o la dirección del servidor.") +
           espera},
  };
  for (const auto& [c, aviso] : casos) {
    SCOPED_TRACE(c.caso);
    std::optional<pruebas::ServidorMudo> mudo;
    Apuntar(c.url(mudo));
    avisos->mensajes.clear();

    QSignalSpy fin(&corrida, &ui::PanelEnvioVentas::Terminada);
    Controles(p).spdbtnSincronizarVentasPantallaVentas->click();
    // The busy square says what the wait is for.
    EXPECT_EQ(TextoEspera(), QStringLiteral("Enviando ventas al servidor…"));
    ASSERT_TRUE(fin.count() > 0 || fin.wait(60000));
    ventana->trabajos().Esperar();

    EXPECT_EQ(avisos->mensajes, QStringList{aviso});
    EXPECT_FALSE(ventana->Progreso().isVisible());
    EXPECT_FALSE(ventana->PanelSincronizacion().isVisible());
    EXPECT_EQ(VentasPorEnviar(), 1);
    EXPECT_FALSE(sesion.SincronizacionEnCurso);
    // The side menu says what the run found, not that the host took a
    // connection.
    EXPECT_TRUE(sesion.BackofficeSinRespuesta);
    EXPECT_EQ(EstadoDelMenu(),
              std::make_pair(QStringLiteral("Desconectado"), QStringLiteral("Desconectado")));
  }

  // Selling goes on.
  Escanear(QStringLiteral("7501026005947"));
  ventana->trabajos().Esperar();
  EXPECT_EQ(Filas(), 1) << avisos->mensajes.join(u'\n').toStdString();

  // The back office back: the menu's check asks it, and says so.
  Apuntar(backoffice.UrlBase());
  EXPECT_EQ(EstadoDelMenu(), std::make_pair(QStringLiteral("Desconectado"), QStringLiteral("Conectado")));
  EXPECT_FALSE(sesion.BackofficeSinRespuesta);
}

// A cash cut left waiting is named too: the notice never says nothing is
// left while a cut waits.
TEST_F(BackofficeSinRespuesta, ASalesRunThatCannotReachTheBackOfficeNamesTheCashCutsThatWait) {
  // A cut that counted no sale payment, never sent.
  Bd().Preparar(
          "INSERT INTO IdsCortesEncabezado (FechaCorteRealizadoFormato, FechaHoraAplicaCorte, IdCaja, "
          "IdEmpresa) VALUES ('14/12/2026 20:00:00', '14/12/2026 20:01:00', 1, :PEmpresa)")
      .Enlazar("PEmpresa", sesion.IdEmpresaActual)
      .Ejecutar();
  ASSERT_EQ(VentasPorEnviar(), 0);
  ASSERT_EQ(ContarCortesPorEnviar(Bd(), sesion.IdEmpresaActual), 1);
  ui::PanelEnvioVentas& corrida = p->findChild<ui::EnvioVentasPantalla*>()->Corrida();
  const QString corte =
      QStringLiteral(" 1 corte de caja espera y se enviará en la siguiente sincronización.");
  const struct {
    const Caido& caido;
    bool conVenta;
    QString aviso;
  } casos[] = {
      {kCaidos[0], false, QStringLiteral("El back office no respondió: no se envió ninguna venta.") + corte},
      {kCaidos[1], true,
       QStringLiteral("El sistema no cuenta con una conexión a internet en este momento. 1 venta espera y se "
                      "enviará en la siguiente sincronización.") +
           corte},
  };
  for (const auto& [c, conVenta, aviso] : casos) {
    SCOPED_TRACE(c.caso);
    if (conVenta) SembrarVentaSinEnviar(QStringLiteral("902"));
    std::optional<pruebas::ServidorMudo> mudo;
    Apuntar(c.url(mudo));
    avisos->mensajes.clear();

    QSignalSpy fin(&corrida, &ui::PanelEnvioVentas::Terminada);
    Controles(p).spdbtnSincronizarVentasPantallaVentas->click();
    ASSERT_TRUE(fin.count() > 0 || fin.wait(60000));
    ventana->trabajos().Esperar();

    EXPECT_EQ(avisos->mensajes, QStringList{aviso});
    EXPECT_EQ(ContarCortesPorEnviar(Bd(), sesion.IdEmpresaActual), 1);
  }
}

TEST_F(BackofficeSinRespuesta, TheReturnsPageOpensAfterSayingWhyItHasNoPolicyDays) {
  const struct {
    Caido caido;
    QString texto;    // what the busy square says while the back office is waited for
    QString mensaje;  // how the wait ends
  } casos[] = {
      // Refused at once: too short a wait to be seen.
      {kCaidos[1], QString(), QStringLiteral("Verifique su conexión a Internet")},
      {kCaidos[0], QStringLiteral("Consultando la política de devoluciones…"),
       QStringLiteral("Error al obtener dias para politica devolución: el back office no respondió a tiempo. "
                      "La terminal sigue vendiendo; intente de nuevo en unos minutos.")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caido.caso);
    std::optional<pruebas::ServidorMudo> mudo;
    Apuntar(c.caido.url(mudo));
    avisos->mensajes.clear();
    QStringList textos;
    QTimer muestreo;
    QObject::connect(&muestreo, &QTimer::timeout, [&] {
      if (const QString t = TextoEspera(); !t.isEmpty() && !textos.contains(t)) textos << t;
    });
    muestreo.start(10);
    AbrirDesdeMenu();
    muestreo.stop();

    if (!c.texto.isEmpty()) {
      EXPECT_TRUE(textos.contains(c.texto)) << textos.join(u'|').toStdString();
    }
    EXPECT_EQ(Mensajes(), c.mensaje);
    EXPECT_FALSE(Mensajes().contains(QStringLiteral("ESoap")));
    EXPECT_FALSE(ventana->Progreso().isVisible());
  }
  // The technical text is in the log, not on the screen.
  const QString log = carpeta.Leer(QLatin1String(kLogExcepciones));
  EXPECT_TRUE(
      log.contains(QStringLiteral("ESoapTiempoAgotado Error al obtener dias para politica devolución")));
  // Opened while the back office answered nothing, the page is there to use.
  EXPECT_EQ(ventana->PaginaActual(), ui::Pagina::Devoluciones) << Mensajes().toStdString();
}

}  // namespace

#include <gtest/gtest.h>

#include "TiendaPrueba.h"
#include "backoffice/TransporteFalso.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "payment/TiposCambio.h"
#include "support/CarpetaProgramaTemporal.h"
#include "sync/DescargasCatalogo.h"

using namespace zarvo;
using zarvo::pruebas::PantallaGrabadora;
using zarvo::pruebas::SobreRespuesta;
using zarvo::pruebas::TransporteFalso;

namespace {

QString TipoCambio(int id, const char* valor, const char* clave) {
  return QStringLiteral(
             "<EWTipoCambio><IdTipoCambio>%1</IdTipoCambio><Valor>%2</Valor>"
             "<FechaAplica>2024-05-01T15:00:00Z</FechaAplica><ClaveMoneda>%3</ClaveMoneda>"
             "<IdEmpresa>1</IdEmpresa><Origen>BANXICO</Origen><IdRespuesta>0</IdRespuesta></EWTipoCambio>")
      .arg(id)
      .arg(QLatin1String(valor), QLatin1String(clave));
}

struct Fila {
  int id;
  double valor;
  QString clave;
  int web;
  bool operator==(const Fila&) const = default;
};

void PrintTo(const Fila& f, std::ostream* os) {
  *os << "(" << f.id << ", " << f.valor << ", " << f.clave.toStdString() << ", " << f.web << ")";
}

// A new store and the rates download over it; the answer's first record is
// its status.
struct TiendaTipos {
  TiendaTipos() { CrearTablasBD(conexion); }
  // Downloads the rates the back office answers; whether the run marked an error.
  bool Descargar(const QString& tipos) {
    sync::ParametrosDescarga parametros;
    parametros.urlServiciosWeb = QStringLiteral("http://backoffice/");
    auto transporte = std::make_shared<TransporteFalso>();
    parametros.transporte = transporte;
    transporte->Responder(SobreRespuesta(QStringLiteral("ObtenerTiposCambio"), tipos));
    bd::Transaccion transaccion(conexion);
    sync::ContextoDescarga c(conexion, parametros, pantalla);
    sync::ActualizarTiposCambio(c);
    transaccion.Confirmar();
    return c.ErrorDescargaCatalogo;
  }
  std::vector<Fila> Filas() {
    std::vector<Fila> filas;
    bd::Sentencia s = conexion.Preparar(
        "SELECT IdTipoCambio, Valor, ClaveMoneda, IdTipoCambioWeb FROM IdsTiposCambio ORDER BY IdTipoCambio");
    while (s.Siguiente())
      filas.push_back(
          {s.Entero("IdTipoCambio"), s.Real("Valor"), s.Texto("ClaveMoneda"), s.Entero("IdTipoCambioWeb")});
    return filas;
  }

  PantallaGrabadora pantalla;
  pruebas::CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion = bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("tienda.s3db")), "clave");
};

}  // namespace

// Rates typed at the terminal took ids 7 and 8; the back office then brings
// its own rate 7, and again its rate 3. The local rows make room instead
// of the downloaded row failing on the taken id, and nothing is lost.
TEST(TiposCambioDescarga, ALocalRateOnADownloadedIdMovesToTheNextFreeId) {
  TiendaTipos t;
  t.conexion.Ejecutar(
      "INSERT INTO IdsTiposCambio (IdTipoCambio, Valor, FechaAplica, IdEmpresa, ClaveMoneda, "
      "IdTipoCambioWeb) "
      "VALUES (3, 16.5, '30/04/2024 15:00:00', 1, 'USD', 3), (7, 18.25, '01/05/2024 16:00:00', 1, 'USD', 0), "
      "(8, 20.1, '01/05/2024 16:05:00', 1, 'EUR', NULL)");
  EXPECT_FALSE(t.Descargar(TipoCambio(0, "0", "") + TipoCambio(7, "17.5", "USD") +
                           TipoCambio(8, "19.75", "EUR") + TipoCambio(3, "16.75", "USD")));
  const std::vector<Fila> esperadas = {
      {3, 16.75, QStringLiteral("USD"), 3}, {7, 17.5, QStringLiteral("USD"), 7},
      {8, 19.75, QStringLiteral("EUR"), 8}, {9, 18.25, QStringLiteral("USD"), 0},
      {10, 20.1, QStringLiteral("EUR"), 0},
  };
  EXPECT_EQ(t.Filas(), esperadas);
}

// A keyless rate typed by an older version sits on the id a downloaded rate
// brings: it goes, as it is read by no one; and a downloaded rate without a
// key is refused like any other write of one.
TEST(TiposCambioDescarga, ARateWithoutAKeyIsNeitherMovedNorDownloaded) {
  TiendaTipos t;
  t.conexion.Ejecutar("DROP TRIGGER trIdsTiposCambioAltaSinClave");
  t.conexion.Ejecutar(
      "INSERT INTO IdsTiposCambio (IdTipoCambio, Valor, FechaAplica, IdEmpresa, ClaveMoneda, "
      "IdTipoCambioWeb) VALUES (5, 18.25, '01/05/2024 16:00:00', 1, '', 0)");
  CrearIndicesBD(t.conexion);
  t.Descargar(TipoCambio(0, "0", "") + TipoCambio(5, "17.5", "USD") + TipoCambio(6, "19.75", " "));
  EXPECT_EQ(t.Filas(), (std::vector<Fila>{{5, 17.5, QStringLiteral("USD"), 5}}));
}

// A rate enters as it is kept, to six decimals; one that is nothing there,
// or beyond any currency, is refused by name and the rest goes on.
TEST(TiposCambioDescarga, ARateIsKeptToSixDecimalsAndAnUnsoundOneIsRefused) {
  TiendaTipos t;
  const QByteArray enorme = "1" + QByteArray(300, '0');
  EXPECT_FALSE(t.Descargar(TipoCambio(0, "0", "") + TipoCambio(1, enorme.constData(), "USD") +
                           TipoCambio(2, "17.2534129", "USD") + TipoCambio(3, "0.0000004", "EUR") +
                           TipoCambio(4, "0", "EUR") + TipoCambio(5, "-17.25", "EUR") +
                           TipoCambio(6, "1000000.01", "EUR") + TipoCambio(7, "1000000", "JPY")));
  EXPECT_EQ(t.Filas(), (std::vector<Fila>{{2, 17.253413, QStringLiteral("USD"), 2},
                                          {7, 1000000, QStringLiteral("JPY"), 7}}));
  ASSERT_EQ(t.pantalla.mensajes.size(), 5);
  for (const QString& m : t.pantalla.mensajes)
    EXPECT_TRUE(m.endsWith(kTipoCambioNoAdmitido)) << m.toStdString();
  EXPECT_TRUE(t.pantalla.mensajes[0].startsWith(QStringLiteral("No se guardó el tipo de cambio ") +
                                                QLatin1String(enorme) + QStringLiteral(" de USD (Id 1)")))
      << t.pantalla.mensajes[0].toStdString();
  EXPECT_TRUE(t.pantalla.mensajes[1].startsWith(
      QStringLiteral("No se guardó el tipo de cambio 0.0000004 de EUR (Id 3)")))
      << t.pantalla.mensajes[1].toStdString();
}

// The sales download of 5,000 sales of three lines each into a store that
// already holds 20,000 sent sales, against fetching and reading the same
// answers without storing them: the difference is what the store costs.
// The answers come from an in-process transport, so the network is not
// measured.

#include <benchmark/benchmark.h>

#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>

#include "backoffice/soap/Transporte.h"
#include "backoffice/wsComercial.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "platform/CarpetaPrograma.h"
#include "support/PantallasGrabadas.h"
#include "sync/DescargaVentas.h"
#include "sync/PantallaSincronizacion.h"

using namespace zarvo;

namespace {

constexpr int kVentas = 5000;
constexpr int kGuardadas = 20000;

using SinPantalla = pruebas::SincronizacionMuda;

// Builds one complete SOAP answer for an operation. The two-argument arg() fills every %1 and %2
// in one pass, so a percent sign inside resultado is not taken for a placeholder. resultado goes
// in as it is, without escaping, so it has to be well-formed XML already.
QByteArray Sobre(const QString& operacion, const QString& resultado) {
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
             "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><%1Response "
             "xmlns=\"http://tempuri.org/\"><%1Result>%2</%1Result></%1Response></soap:Body></soap:Envelope>")
      .arg(operacion, resultado)
      .toUtf8();
}

// The period's sales and each sale's three lines, written once.
class Respuestas : public backoffice::soap::Transporte {
 public:
  Respuestas() {
    // The list opens with an element whose IdPedido is 0 and which is no sale; the real ones
    // follow it. SoloObtener counts on this when it starts reading at index 1.
    QString ventas = QStringLiteral("<clPedidoComercial><IdPedido>0</IdPedido></clPedidoComercial>");
    for (int i = 1; i <= kVentas; ++i) {
      // Ids run from 100001 to 105000, clear of the 1 to 20000 that Almacen stores, so no
      // downloaded sale shares its number with a stored one.
      const int id = 100000 + i;
      // %1 fills both IdPedido and Referencia. The first sale gets IdPedido 100001, Referencia
      // W100001 and Folio 1, and its 87.00 is the sum of its three lines of 29.
      ventas += QStringLiteral(
                    "<clPedidoComercial><IdPedido>%1</IdPedido><FechaHora>2026-03-05T10:00:00</FechaHora>"
                    "<IdCliente>1</IdCliente><ImporteTotal>87.00</ImporteTotal><Saldo>0</Saldo>"
                    "<ImportePagado>87.00</ImportePagado><Referencia>W%1</Referencia>"
                    "<IdEstatusPedido>2</IdEstatusPedido><Serie>B</Serie><Folio>%2</Folio><IdCaja>1</IdCaja>"
                    "<CorteCaja>false</CorteCaja><IdAlmacen>1</IdAlmacen><ClaveMoneda>MXN</ClaveMoneda>"
                    "<ValorTipoCambio>1</ValorTipoCambio></clPedidoComercial>")
                    .arg(id)
                    .arg(i);
      QString lineas =
          QStringLiteral("<clDetallePedidoComercial><IdPedido>0</IdPedido></clDetallePedidoComercial>");
      for (int l = 1; l <= 3; ++l)
        lineas += QStringLiteral(
                      "<clDetallePedidoComercial><IdPedido>%1</IdPedido><IdProducto>%2</IdProducto>"
                      "<Cantidad>1</Cantidad><PrecioUnitario>29</PrecioUnitario><SubTotal>29</SubTotal>"
                      "<Importe>29</Importe><IdDetallePedido>%3</IdDetallePedido></clDetallePedidoComercial>")
                      .arg(id)
                      .arg(l)
                      .arg(id * 10 + l);
      lineas_.insert(id, Sobre(QStringLiteral("ObtenerDetallesPedidoPorPedido"), lineas));
    }
    ventas_ = Sobre(QStringLiteral("ObtenerPedidosPorFechas"), ventas);
  }
  // Tells the two operations apart by the SOAP action: the period query gets the sales list, and
  // any other request is taken as a query for one sale's lines, whose id is read from the body. An
  // id that is not in the table, or a body without one, gives status 200 with an empty body.
  backoffice::soap::RespuestaHttp Enviar(const backoffice::soap::PeticionHttp& p) override {
    if (p.accionSoap.contains(QLatin1String("ObtenerPedidosPorFechas"))) return {200, ventas_};
    static const QRegularExpression id(QStringLiteral("<idPedido>(\\d+)</idPedido>"));
    return {200, lineas_.value(id.match(QString::fromUtf8(p.cuerpo)).captured(1).toInt())};
  }

 private:
  QByteArray ventas_;
  QHash<int, QByteArray> lineas_;
};

// A store with 20,000 sent sales of the period, three lines each, and the
// register the downloaded sales belong to.
struct Almacen {
  Almacen() {
    conexion = bd::Conexion::Abrir(datos.filePath(QStringLiteral("ZarvoPOSDesconectado.s3db")), "clave");
    CrearTablasBD(conexion);
    // The whole fill, 20,000 sales and 60,000 lines, goes into one transaction instead of paying
    // for a commit on each insert.
    bd::Transaccion t(conexion);
    // The period is the one SoloObtener asks for, 1 to 8 March 2026. Both the stored sales of 4
    // March and the downloaded ones of 5 March fall inside it.
    conexion.Ejecutar(
        "INSERT INTO IdsConfiguracion (ID, Usuario, FechaInicioSinc, FechaFinSinc) VALUES "
        "(1, 'cajero1', '01/03/2026', '08/03/2026')");
    conexion.Ejecutar("INSERT INTO idsInformacionVendedor (IdCaja, IdEmpresa) VALUES ('1', 1)");
    // :P appears twice, so one bound value fills both IDPedido and Numero. The sales are marked as
    // sent and already included in a register closing.
    bd::Sentencia venta = conexion.Preparar(
        "INSERT INTO IdsPedidos (IDPedido, Numero, NumeroOrden, IdEstatus, Enviado, Pendiente, Fecha, Serie, "
        "FolioVenta, IdCaja, CorteCajaRealizado) VALUES (:P, :P, :O, '2', 1, '0', '2026-03-04 10:00:00', "
        "'A', "
        ":F, 1, 1)");
    bd::Sentencia linea = conexion.Preparar(
        "INSERT INTO IdsPedidosDetalle (IDPEd, IDPRoducto, IDPEdidoDetalle, EnviadoWeb) VALUES (:V, :R, :D, "
        "1)");
    for (int i = 1; i <= kGuardadas; ++i) {
      venta.Reiniciar();
      venta.Enlazar("P", i)
          .Enlazar("O", QStringLiteral("A%1").arg(i))
          .Enlazar("F", QString::number(i))
          .Ejecutar();
      // Read before any line is inserted, because those inserts would replace the last inserted
      // id.
      const std::int64_t id = conexion.UltimoIdInsertado();
      for (int l = 1; l <= 3; ++l) {
        linea.Reiniciar();
        linea.Enlazar("V", id).Enlazar("R", l).Enlazar("D", i * 10 + l).Ejecutar();
      }
    }
    t.Confirmar();
  }
  // Declared before the connection so that it is destroyed after it: the store is closed by the
  // time its folder is deleted.
  QTemporaryDir datos;
  bd::Conexion conexion;
};

// Gives both benchmarks the same parameters. The folder and the answers are static, so they are
// built on the first call, ahead of the timed loop, and last until the program ends.
sync::ParametrosDescarga Parametros() {
  static QTemporaryDir programa;
  plataforma::EstablecerCarpetaPrograma(programa.path());
  static const auto respuestas = std::make_shared<Respuestas>();
  sync::ParametrosDescarga p;
  p.credenciales = {QStringLiteral("demo"), QStringLiteral("cajero1"), QStringLiteral("secreto1")};
  // Respuestas does not look at the address, so nothing has to listen there.
  p.urlServiciosWeb = QStringLiteral("http://backoffice/");
  p.transporte = respuestas;
  return p;
}

void DescargarYGuardar(benchmark::State& state) {
  const sync::ParametrosDescarga parametros = Parametros();
  SinPantalla pantalla;
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration needs a new store, since a second download into the same one would find the
    // 5,000 sales already there. Building it and deleting it both happen with the clock stopped.
    auto almacen = std::make_unique<Almacen>();
    state.ResumeTiming();
    std::atomic<bool> correcta{true};
    sync::ContextoDescarga c(almacen->conexion, parametros, pantalla);
    if (!sync::ObtenerProductosSincronizacion(c, correcta)) state.SkipWithError("the download failed");
    state.PauseTiming();
    almacen.reset();
    state.ResumeTiming();
  }
}
// The fixed count limits the untimed work too: the 80,000 rows are inserted once per iteration,
// however short the timed part is.
BENCHMARK(DescargarYGuardar)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same calls and reading of the answers, nothing stored.
void SoloObtener(benchmark::State& state) {
  const sync::ParametrosDescarga parametros = Parametros();
  for (auto _ : state) {
    const auto comercial = backoffice::GetwsComercialSoap(parametros.urlServiciosWeb, parametros.transporte);
    const QDateTime inicio(QDate(2026, 3, 1), QTime(0, 0)), fin(QDate(2026, 3, 8), QTime(0, 0));
    const auto ventas =
        comercial.ObtenerPedidosPorFechas(parametros.credenciales, inicio, fin, parametros.idDispositivo);
    qsizetype lineas = 0;
    // Skips the leading element, which is no sale, and asks for the lines of each of the others,
    // one call per sale.
    for (qsizetype i = 1; i < ventas.size(); ++i)
      lineas += comercial
                    .ObtenerDetallesPedidoPorPedido(parametros.credenciales, ventas[i].IdPedido,
                                                    parametros.idDispositivo)
                    .size();
    // Uses the sum so that the compiler cannot drop the work that leads to it.
    benchmark::DoNotOptimize(lineas);
  }
}
BENCHMARK(SoloObtener)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

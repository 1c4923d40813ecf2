#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace zarvo::pruebas {

// A back office on 127.0.0.1 that answers the SOAP operations from a small
// fixture shop kept as data files. Its answers are text written the way an
// asmx service writes them, apart from the client's own writer.
class BackofficeFalso {
 public:
  // How the next answers of an operation go wrong.
  struct Guion {
    enum class Modo {
      Normal,
      EstadoDistinto,   // only the status element, with `estado` and `mensaje`
      SoloEstado,       // only the status element, success: no rows
      Falla,            // HTTP 500 with a SOAP fault whose text is `mensaje`
      Error500,         // HTTP 500 with an HTML error page
      NoXml,            // HTTP 200 with an HTML page
      NoDisponible,     // HTTP 503 with an HTML page, the operation not run (a stopped service)
      PierdeRespuesta,  // the operation runs (a write is kept), then HTTP 502 with an HTML page
      CierraConexion,   // the operation runs (a write is kept), then the connection closes, no answer
      // The operation runs (a write is kept), then Falla's or Error500's answer.
      FallaTrasAplicar,
      Error500TrasAplicar,
      // HTTP 502 at once, the operation not run yet: it runs, as a slow back
      // office would apply it, at the next AplicarDemoradas.
      AplicaTarde,
    };
    Modo modo = Modo::Normal;
    int estado = 1;
    QString mensaje = QStringLiteral("Error en el servidor");
    int demoraMs = 0;  // silence before answering
    // 0: every later call; n: only the n-th later call (counted from
    // Programar), the others answered as usual.
    int llamada = 0;
    // When not empty: the n-th later call is answered in serie[n-1]'s mode,
    // the ones after the last as usual.
    QList<Modo> serie;
    // Runs once the operation was applied, before its answer goes: a test
    // stops its client there.
    std::function<void()> trasAplicar;
    // A sale header applied as usual but answered with this id text
    // instead of its own (an id the client cannot use).
    std::optional<QString> valor;
  };

  struct PeticionRecibida {
    QString servicio, operacion, accionSoap;
    QList<std::pair<QString, QString>> parametros;  // in the order they came
    QString Parametro(const QString& nombre) const;
    int puertoCliente = 0;  // one per connection
    QString cookie;         // the Cookie header, if one came
  };

  // An answer written piece by piece while the client reads it, so that it
  // is never held whole: `pieza(i)` gives the i-th piece of the body (whole
  // envelope included), empty at the end; `pausaMs` before each piece.
  struct CuerpoPorPartes {
    std::function<QByteArray(qint64)> pieza;
    int pausaMs = 0;
  };

  // `carpetaFixture` empty: the fixture shop beside these sources.
  explicit BackofficeFalso(QString carpetaFixture = {});
  ~BackofficeFalso();

  // Listens on 127.0.0.1 on a free port; returns the port.
  int Iniciar();
  void Detener();
  // Base address as the settings file holds it: "http://127.0.0.1:port/".
  QString UrlBase() const;

  // Applies to every later call of `operacion` ("*": every operation).
  void Programar(const QString& operacion, Guion guion);
  // Every later call of `operacion` gets this body with status 200.
  void ProgramarCuerpo(const QString& operacion, CuerpoPorPartes cuerpo);
  // Forgets the scripts, bodies and requests, and the writes AplicaTarde holds back.
  void Limpiar();
  // Runs the operations held back by AplicaTarde, in the order they came.
  void AplicarDemoradas();
  QList<PeticionRecibida> Peticiones() const;
  // The shifts (AgregarTurno) and skims (AgregarSkimConMultimoneda) received
  // again: each request whose parameters equal an earlier one's of the same
  // operation. Every one of them was answered with a new id, as the back
  // office does, so an upload that sends twice shows here.
  QList<PeticionRecibida> Repetidas() const;
  // The shifts (AgregarTurno) or skims (AgregarSkimConMultimoneda) the shop
  // holds, by the id it answered: each the request's parameters by name, as
  // they came. Kept whatever later calls or Limpiar do.
  QMap<int, QHash<QString, QString>> Creados(const QString& operacion) const;
  // Connections the requests so far came on.
  int Conexiones() const;

  // What the sales and cash-cut uploads left in the shop
  // (BackofficeFalsoVentas.cpp). Parameters are kept by name as they came.
  struct VentaRecibida {
    int IdPedido = 0;                       // the id it was answered with
    QHash<QString, QString> encabezado;     // AgregarPedidoIntegrado2
    QList<QHash<QString, QString>> lineas;  // AgregarDetallePedidoConDescuento, + "IdDetallePedido"
    QList<QHash<QString, QString>> pagos;   // AgregarPagoPorPedidoRetId, + "IdPago"
    QString porcDescuento;                  // the last ActualizarPorcDescuento, null when none
    int enviosContabilidad = 0;             // EnviarTORVANEiComercial calls
  };
  struct CorteRecibido {
    int IdCorteCaja = 0;
    QHash<QString, QString> encabezado;       // AgregarCorteCajaRetornaId2
    QList<QHash<QString, QString>> formas;    // AgregarFormaPagoCorteCaja
    QList<QHash<QString, QString>> detalles;  // AgregarDetalleCorteCaja
  };
  // In the order their headers came.
  QList<VentaRecibida> VentasRecibidas() const;
  QList<CorteRecibido> CortesRecibidos() const;
  // The shop cancels a sale it received: its downloads report status 3.
  void CancelarVenta(int idPedido);
  // The shop copied now, then put back from that copy, as a back office
  // restored from a backup: the sales and cuts received since are gone, and
  // the ids handed out since are handed out again.
  void GuardarCopia();
  void RestaurarCopia();
  // The shop keeps a header's value as its own system has it (a total it
  // recomputed and rounded otherwise): its reads and downloads answer it.
  void CambiarVentaRecibida(int idPedido, const QString& parametro, const QString& valor);
  // How the shop keeps a sale header's FechaHoraTermino, and so writes it
  // back in its reads and downloads: as it came; in UTC with a fraction of
  // the second; as the wall time of its own zone (`horas` from UTC) without
  // an offset; rounded to the minute; one second later; left out; or as the
  // empty date-time of its platform (0001-01-01T00:00:00). Applies to the
  // headers received from then on.
  enum class FormaTermino { ComoLlega, UtcConFraccion, HoraLocal, AlMinuto, SegundoDespues, Ausente, Minimo };
  void GuardarTerminoComo(FormaTermino forma, int horas = -6);
  // What the shop received twice: a sale header of a series, folio and
  // register it holds (answered "(Venta Duplicada)" with the held id), a
  // line or payment equal to one it holds for the order, a cut header it
  // holds, a cut form or detail equal to one it holds for the cut, a second
  // accounting posting of an order. A sale
  // header sent again because its answer was dropped here is not counted:
  // the client never got the id; a cut header always is.
  QStringList Duplicados() const;
  // What the sales and cut operations found malformed: credentials in
  // another order, ids it does not hold, decimals or date-times not in
  // schema form, a cash sale paid above its amount net of change.
  QStringList AnomaliasVentas() const;

  // What the returns operations found wrong, in order: credentials in the
  // wrong order, a header sent twice with one series and folio, a line of a
  // sold line that takes it above what was sold, whose figures disagree
  // (price × quantity − discount = subtotal, subtotal + taxes = amount), or
  // whose returns credit more than it was charged or, once all of it is
  // back, anything but that.
  QStringList Anomalias() const;
  // The quantity sold of a sale line (its back-office IdDetallePedido) and,
  // when given, what it was charged, for the checks of returned lines; the
  // lines of detalles_pedido.txt are known with their Importe.
  void Vendido(int idDetallePedido, double cantidad, std::optional<double> cobrado = std::nullopt);

  // The shop changed under a running test: a row added to a fixture table,
  // or a cell of the rows whose `clave` cell is `valorClave`.
  void AgregarFilaFixture(const QString& archivo, const QHash<QString, QString>& celdas) {
    AgregarFila(archivo, celdas);
  }
  void CambiarCeldaFixture(const QString& archivo, const QString& clave, const QString& valorClave,
                           const QString& columna, const QString& valor);

  // The rows of a fixture file as the shop holds them, cell by column name
  // ("@" columns included; a cell left out reads as the two characters \N).
  QList<QHash<QString, QString>> FilasFixture(const QString& archivo);

 private:
  struct Tabla;
  // The text inside <operacion + "Result">; a null text: no result element.
  using Manejador = std::function<QString(const PeticionRecibida&, const Guion&)>;
  enum class PosicionEstado { Primero, Ultimo };

  void Atender(const httplib::Request& req, httplib::Response& res);
  void Esperar(int ms);
  void DeclararOperaciones();
  const Tabla& TablaDe(const QString& archivo);
  // An array answer of the rows of `archivo` whose filter columns equal the
  // request's parameters (column "@usuario" against parameter "usuario", ...).
  void Arreglo(const char* servicio, const char* operacion, const char* archivo, const char* item,
               QList<std::pair<QString, QString>> filtros = {},
               PosicionEstado posicion = PosicionEstado::Primero, const char* campoEstado = "IdRespuesta",
               const char* campoMensaje = "MensajeRespuesta");
  // A single-record answer: the first row of `archivo` that passes the
  // filters, whose own IdRespuesta is the status; none passes: status 1 with
  // `sinFila`. EstadoDistinto answers the scripted status, SoloEstado a bare
  // success; every other field keeps its default.
  void Registro(const char* servicio, const char* operacion, const char* archivo,
                QList<std::pair<QString, QString>> filtros, const char* sinFila);
  void Operacion(const char* servicio, const char* operacion, Manejador manejador);
  bool CredencialesValidas(const PeticionRecibida& p);

  // The catalogue, returns, order, shift, skim, product catalogue and mail
  // operations (BackofficeFalsoCatalogos.cpp), and what they read the shop with.
  using Filtros = QList<std::pair<QString, QString>>;
  void DeclararOperacionesCatalogos();
  void DeclararOperacionesClientes();
  // A row added to the shop's `archivo` (cells by column name, the rest left
  // out); readers of the table as it was keep it whole.
  void AgregarFila(const QString& archivo, const QHash<QString, QString>& celdas);
  // The rows of `archivo` that pass the filters, each written as an `item` element.
  QString FilasDe(const QString& archivo, const QString& item, const Filtros& filtros,
                  const PeticionRecibida& p);
  // `columna` of the first row of `archivo` that passes the filters; null when none does.
  QString ValorDe(const QString& archivo, const QString& columna, const Filtros& filtros,
                  const PeticionRecibida& p);
  static QString RespuestaGenerica(int id, const QString& mensaje, const QString& valor);

  // The sales and cuts the shop keeps (BackofficeFalsoVentas.cpp).
  struct Ventas;
  void DeclararOperacionesVentas();
  // The sales download's and the summary's operations (BackofficeFalsoSincronizacion.cpp).
  void DeclararOperacionesSincronizacion();
  std::shared_ptr<Ventas> ventas_;

  // The returns the shop keeps (BackofficeFalsoDevoluciones.cpp): headers
  // and lines, seeded from their fixture files and changed by the calls.
  struct Devoluciones;
  void DeclararOperacionesDevoluciones();
  std::shared_ptr<Devoluciones> devoluciones_;
  // A record of `archivo`'s columns from cells by column name (a missing
  // cell is left out), and the status element of that record.
  QString FilaComo(const QString& archivo, const QString& item, const QHash<QString, QString>& celdas);
  QString EstadoComo(const QString& archivo, const QString& item, int estado, const QString& mensaje);
  // The request's parameters as cells of `archivo`, matched to the columns
  // by name without regard to case; an empty value of a typed column is left out.
  QHash<QString, QString> CeldasDePeticion(const QString& archivo, const PeticionRecibida& p);
  // Ids handed out by the create operations.
  int NuevoId();
  int ultimoId_ = 156;

  QString carpeta_;
  QHash<QString, std::shared_ptr<Tabla>> tablas_;
  std::vector<std::shared_ptr<Tabla>> tablasAnteriores_;
  QHash<QString, Manejador> operaciones_;  // key: service/operation
  std::unique_ptr<httplib::Server> servidor_;
  std::thread hilo_;
  int puerto_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable detenido_;
  bool detener_ = false;
  QMap<QString, Guion> guiones_;
  QMap<QString, int> llamadas_;  // calls of an operation since it was scripted
  QMap<QString, CuerpoPorPartes> cuerpos_;
  QList<PeticionRecibida> peticiones_;
  QList<std::function<void()>> demoradas_;
  QHash<QString, QMap<int, QHash<QString, QString>>> creados_;  // by operation
};

}  // namespace zarvo::pruebas

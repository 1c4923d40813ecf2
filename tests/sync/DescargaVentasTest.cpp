#include <gtest/gtest.h>

#include <QHash>
#include <QRegularExpression>
#include <atomic>
#include <ctime>
#include <functional>

#include "TiendaPrueba.h"
#include "backoffice/TransporteFalso.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "support/CarpetaProgramaTemporal.h"
#include "sync/DescargaVentas.h"

using namespace zarvo;
using zarvo::pruebas::PantallaGrabadora;
using zarvo::pruebas::SobreRespuesta;

namespace {

// Answers by operation; the lines by the sale asked for.
class TransporteVentas : public backoffice::soap::Transporte {
 public:
  backoffice::soap::RespuestaHttp Enviar(const backoffice::soap::PeticionHttp& p) override {
    const QString operacion = p.accionSoap.section(QLatin1Char('/'), -1).remove(QLatin1Char('"'));
    llamadas << operacion;
    if (operacion == u"ObtenerPedidosPorFechas") return {200, SobreRespuesta(operacion, ventas)};
    static const QRegularExpression id(QStringLiteral("<idPedido>(\\d+)</idPedido>"));
    const int idPedido = id.match(QString::fromUtf8(p.cuerpo)).captured(1).toInt();
    lineasPedidas << idPedido;
    if (fallaLineasDe == idPedido) return {500, "<html>caído</html>"};
    return {200, SobreRespuesta(operacion, Estado() + lineas.value(idPedido))};
  }
  static QString Estado() {
    return QStringLiteral("<clDetallePedidoComercial><IdPedido>0</IdPedido></clDetallePedidoComercial>");
  }

  QString ventas;
  QHash<int, QString> lineas;
  int fallaLineasDe = 0;
  QStringList llamadas;
  QList<int> lineasPedidas;
};

struct Venta {
  int id;
  int estatus;
  int caja;
  bool corte = false;
  QString serie = QStringLiteral("A");
  int folio = 0;
  QString fechaHora = QStringLiteral("2026-03-05T10:00:00");
  QString referencia = QStringLiteral("W");
};

QString Xml(const Venta& v) {
  return QStringLiteral(
             "<clPedidoComercial><IdPedido>%1</IdPedido><FechaHora>%2</FechaHora><IdCliente>4</IdCliente>"
             "<FechaHoraTermino>%2</FechaHoraTermino>"
             "<ImporteTotal>116.00</ImporteTotal><Saldo>0</Saldo><ImportePagado>116.00</ImportePagado>"
             "<Referencia>%3</Referencia><observaciones>sin cebolla</observaciones>"
             "<IdEstatusPedido>%4</IdEstatusPedido><Serie>%5</Serie><Folio>%6</Folio><IdCaja>%7</IdCaja>"
             "<CorteCaja>%8</CorteCaja><IdAlmacen>3</IdAlmacen><FechaHoraCambio>%2</FechaHoraCambio>"
             "<PorcDescuento>0</PorcDescuento><ClaveMoneda>MXN</ClaveMoneda><ValorTipoCambio>1</"
             "ValorTipoCambio>"
             "<ImporteDescuento>0</ImporteDescuento></clPedidoComercial>")
      .arg(v.id)
      .arg(v.fechaHora, v.referencia)
      .arg(v.estatus)
      .arg(v.serie)
      .arg(v.folio)
      .arg(v.caja)
      .arg(v.corte ? "true" : "false");
}

QString Linea(int idDetalle, int producto, const char* importe = "58.00") {
  return QStringLiteral(
             "<clDetallePedidoComercial><IdPedido>0</IdPedido><IdProducto>%1</IdProducto><Cantidad>2</"
             "Cantidad>"
             "<PrecioUnitario>29</PrecioUnitario><PorcDescuento>0</PorcDescuento><SubTotal>%3</SubTotal>"
             "<Importe>%3</Importe><IdDetallePedido>%2</IdDetallePedido><Descuento>0</Descuento>"
             "<Observaciones></Observaciones><IdPaquete>0</IdPaquete></clDetallePedidoComercial>")
      .arg(producto)
      .arg(idDetalle)
      .arg(QLatin1String(importe));
}

struct Tienda {
  Tienda() {
    conexion = bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("tienda.s3db")), "clave de prueba");
    CrearTablasBD(conexion);
    Ejecutar(
        "INSERT INTO IdsConfiguracion (ID, Usuario, FechaInicioSinc, FechaFinSinc) VALUES "
        "(1, 'cajero1', '01/03/2026', '08/03/2026')");
    Ejecutar("INSERT INTO idsInformacionVendedor (IdCaja, IdEmpresa) VALUES ('1', 1)");
    parametros.credenciales = {QStringLiteral("demo"), QStringLiteral(" Cajero1 "),
                               QStringLiteral("secreto1")};
    parametros.urlServiciosWeb = QStringLiteral("http://backoffice/");
    parametros.transporte = transporte;
    opciones.ahora = [] { return QDateTime(QDate(2026, 3, 9), QTime(12, 0)); };
  }
  void Ejecutar(const char* sql) { conexion.Ejecutar(sql); }
  QString Valor(const char* sql) {
    bd::Sentencia s = conexion.Preparar(sql);
    return s.Siguiente() ? s.TextoEn(0) : QString();
  }
  // Every row of the sales tables, as text.
  QString Volcado() {
    QString texto;
    for (const char* sql :
         {"SELECT * FROM IdsPedidos ORDER BY ID", "SELECT * FROM IdsPedidosDetalle ORDER BY ID",
          "SELECT * FROM idsMovtosVentas ORDER BY IdMovtoVenta"}) {
      bd::Sentencia s = conexion.Preparar(sql);
      while (s.Siguiente()) {
        for (int i = 0; i < s.Columnas(); ++i) texto += s.TextoEn(i) + QLatin1Char('|');
        texto += QLatin1Char('\n');
      }
    }
    return texto;
  }
  bool Descargar() {
    sync::ContextoDescarga c(conexion, parametros, pantalla);
    return sync::ObtenerProductosSincronizacion(c, correcta, opciones);
  }
  QString Log() const { return carpeta.Leer(QStringLiteral("LogExcepcionesPosDesconectado.txt")); }

  pruebas::CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion;
  std::shared_ptr<TransporteVentas> transporte = std::make_shared<TransporteVentas>();
  sync::ParametrosDescarga parametros;
  sync::OpcionesDescargaVentas opciones;
  PantallaGrabadora pantalla;
  std::atomic<bool> correcta{true};
};

// Four sales: one known here that the back office has since cancelled, one
// of this terminal's register unknown here, one of another register, and
// one known here and cut locally that the back office has not cut.
struct CuatroVentas : Tienda {
  CuatroVentas() {
    Ejecutar(
        "INSERT INTO IdsPedidos (ID, IDPedido, Numero, NumeroOrden, IdEstatus, Enviado, Pendiente, "
        "CorteCajaRealizado, Fecha, ImporteTotal, Saldo, ImportePagado, Serie, FolioVenta, IdCaja, "
        "IdEmpresa) "
        "VALUES (1, 101, 101, 'A1', '2', 1, '0', 0, '2026-03-04 09:00:00', 116, 0, 116, 'A', '1', 1, 1), "
        "(2, 104, 104, 'A4', '2', 1, '0', 1, '2026-03-04 10:00:00', 116, 0, 116, 'A', '4', 1, 1)");
    Ejecutar(
        "INSERT INTO idsMovtosVentas (TipoMovimiento, ImporteMovimiento, TipoPago, Referencia, "
        "NumeroOrdenPedido, ClaveMoneda) VALUES ('A', 116, 'EFECTIVO', 'PAGO', 'A1', 'MXN')");
    transporte->ventas = Estado() + Xml({101, 3, 1, false, "A", 1}) + Xml({102, 2, 1, false, "B", 12}) +
                         Xml({103, 2, 9, false, "C", 1}) + Xml({104, 2, 1, false, "A", 4});
    transporte->lineas.insert(102, Linea(5001, 7) + Linea(5002, 8));
    transporte->lineas.insert(103, Linea(5003, 7));
  }
  static QString Estado() {
    return QStringLiteral("<clPedidoComercial><IdPedido>0</IdPedido></clPedidoComercial>");
  }
};

TEST(DescargaVentas, FourSalesEachEndAsTheirCaseSays) {
  CuatroVentas t;
  ASSERT_TRUE(t.Descargar());
  EXPECT_TRUE(t.correcta);
  // Cancelled on the back office: status, date and the reversal of its payment.
  EXPECT_EQ(t.Valor("SELECT IdEstatus || ' ' || FechaHoraCancelacion FROM IdsPedidos WHERE IDPedido = 101"),
            QStringLiteral("3 05/03/2026 10:00:00"));
  EXPECT_EQ(t.Valor("SELECT COUNT(*) FROM idsMovtosVentas WHERE NumeroOrdenPedido = 'A1' AND "
                    "Referencia = 'CANCELACION'"),
            QStringLiteral("1"));
  // New here: header and its two lines, sent, tied to the local id.
  EXPECT_EQ(t.Valor("SELECT Numero || ' ' || NumeroOrden || ' ' || Serie || ' ' || FolioVenta || ' ' || "
                    "IdEmpresa || ' ' || Enviado || ' ' || Pendiente || ' ' || Fecha || ' ' || FechaTermino "
                    "FROM IdsPedidos WHERE IDPedido = 102"),
            QStringLiteral("102 W B 12 1 1 0 2026-03-05 10:00:00 05/03/2026 10:00:00"));
  // It took no money at this drawer: stored as cut, while the sale sold here
  // and only refreshed stays for this terminal's next cut.
  EXPECT_EQ(t.Valor("SELECT CorteCajaRealizado FROM IdsPedidos WHERE IDPedido = 102"), QStringLiteral("1"));
  EXPECT_EQ(t.Valor("SELECT CorteCajaRealizado FROM IdsPedidos WHERE IDPedido = 101"), QStringLiteral("0"));
  EXPECT_EQ(t.Valor("SELECT group_concat(d.IDPEdidoDetalle || ':' || d.IDPRoducto || ':' || d.Total) FROM "
                    "IdsPedidosDetalle d JOIN IdsPedidos p ON p.ID = d.IDPEd WHERE p.IDPedido = 102"),
            QStringLiteral("5001:7:58.0,5002:8:58.0"));
  // Another register's sale is left alone, its lines never asked for.
  EXPECT_EQ(t.Valor("SELECT COUNT(*) FROM IdsPedidos WHERE IDPedido = 103"), QStringLiteral("0"));
  EXPECT_EQ(t.transporte->lineasPedidas, QList<int>{102});
  // Cut here stays cut.
  EXPECT_EQ(t.Valor("SELECT CorteCajaRealizado FROM IdsPedidos WHERE IDPedido = 104"), QStringLiteral("1"));
  EXPECT_EQ(t.pantalla.ultimaCuenta.value(QStringLiteral("Ventas")), 4);

  const QString antes = t.Volcado();
  ASSERT_TRUE(t.Descargar());
  EXPECT_EQ(t.Volcado(), antes);
  EXPECT_EQ(t.transporte->lineasPedidas, QList<int>{102});
}

// The back office's sale is this terminal's only when it carries the
// local sale's marks (series, folio, register and the moment its header
// carried) and that header may have gone (its answer unknown): then the
// local sale is linked, not copied. A sale whose header never went, or one
// of another moment, is another sale (a store restored from a copy reuses
// its folios): neither linked nor added.
TEST(DescargaVentas, ASaleIsLinkedOnlyByItsMarksAndAHeaderThatMayHaveGone) {
  const struct {
    const char* caso;
    const char* envioEnCurso;
    const char* fechaTermino;
    bool enlazada;
  } casos[] = {
      {"its header's answer unknown", "1", "05/03/2026 10:00:00", true},
      {"its header never sent", "0", "05/03/2026 10:00:00", false},
      {"another moment", "1", "05/03/2026 10:00:01", false},
      {"answered a duplicate of another sale", "2", "05/03/2026 10:00:00", false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    Tienda t;
    // The same series and folio on this register (its two lines equal to
    // the back office's) and on another register.
    t.conexion.Ejecutar(
        QStringLiteral("INSERT INTO IdsPedidos (ID, NumeroOrden, IdEstatus, Enviado, Pendiente, Serie, "
                       "FolioVenta, IdCaja, Fecha, FechaTermino, EnvioEnCurso, MotivoPorConfirmar) VALUES "
                       "(1, 'L1', '2', 0, '1', 'A', '7', 1, '2026-03-05 10:00:00', '%1', %2, %3), "
                       "(2, 'L2', '2', 0, '0', 'A', '7', 2, '2026-03-05 10:00:00', '%1', 0, NULL)")
            .arg(QLatin1String(caso.fechaTermino), QLatin1String(caso.envioEnCurso),
                 QLatin1String(*caso.envioEnCurso == '2' ? "'otra venta'" : "NULL"))
            .toUtf8());
    t.Ejecutar(
        "INSERT INTO IdsPedidosDetalle (IDPEd, IDPRoducto, Cantidad, PrecioUnitario, SubTotal, Total, "
        "ImporteDescuento, PorcDescuento, ObservacionesDetalle, IdPaquete, EnviadoWeb) VALUES "
        "(1, 7, 2, 29, 58, 58, 0, 0, '', 0, 0), (1, 7, 2, 29, 58, 58, 0, 0, '', 0, 0)");
    t.transporte->ventas = CuatroVentas::Estado() + Xml({201, 2, 1, false, "A", 7});
    t.transporte->lineas.insert(201, Linea(6001, 7) + Linea(6002, 7));

    ASSERT_TRUE(t.Descargar());
    EXPECT_EQ(
        t.Valor("SELECT group_concat(ID || ':' || Enviado || ':' || IFNULL(IDPedido, '-')) FROM IdsPedidos"),
        caso.enlazada ? QStringLiteral("1:1:201,2:0:-") : QStringLiteral("1:0:-,2:0:-"));
    // Sold here: it stays for this terminal's cut.
    EXPECT_EQ(t.Valor("SELECT IFNULL(CorteCajaRealizado, 0) FROM IdsPedidos WHERE ID = 1"),
              QStringLiteral("0"));
    // Two equal lines keep two ids; nothing is added.
    EXPECT_EQ(t.Valor("SELECT group_concat(IFNULL(IDPEdidoDetalle, 0) || ':' || EnviadoWeb) FROM "
                      "IdsPedidosDetalle"),
              caso.enlazada ? QStringLiteral("6001:1,6002:1") : QStringLiteral("0:0,0:0"));
    EXPECT_EQ(
        t.Log().contains(QStringLiteral(
            "El back office tiene otra venta (id 201) con la serie A y el folio 7 de la venta L1: no se "
            "enlaza")),
        !caso.enlazada);
  }
}

// A sale known here by its back-office id is refreshed only from a record
// that carries its series, folio and register: one that carries the same
// id with another of them (a back office restored from a copy hands ids
// out again) is another sale, cancelled and cut there, and changes nothing
// of this one.
TEST(DescargaVentas, ASaleIsRefreshedOnlyFromARecordWithItsSeriesFolioAndRegister) {
  const struct {
    const char* caso;
    const char* serie;
    int folio;
    int caja;
    bool suya;
  } casos[] = {
      {"its own marks", "A", 1, 1, true},
      {"another series", "B", 1, 1, false},
      {"another folio", "A", 2, 1, false},
      {"another register", "A", 1, 2, false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    Tienda t;
    t.Ejecutar(
        "INSERT INTO IdsPedidos (ID, IDPedido, NumeroOrden, IdEstatus, Enviado, Pendiente, "
        "CorteCajaRealizado, Fecha, ImporteTotal, Saldo, ImportePagado, Serie, FolioVenta, IdCaja, "
        "IdEmpresa) VALUES (1, 101, 'A1', '2', 1, '0', 0, '2026-03-04 09:00:00', 116, 0, 116, 'A', '1', 1, "
        "1)");
    t.Ejecutar(
        "INSERT INTO idsMovtosVentas (TipoMovimiento, ImporteMovimiento, TipoPago, Referencia, "
        "NumeroOrdenPedido, ClaveMoneda) VALUES ('A', 116, 'EFECTIVO', 'PAGO', 'A1', 'MXN')");
    Venta registro{101, 3, caso.caja, true, QString::fromLatin1(caso.serie), caso.folio};
    t.transporte->ventas = CuatroVentas::Estado() + Xml(registro);
    const QString antes = t.Volcado();

    ASSERT_TRUE(t.Descargar());
    EXPECT_TRUE(t.correcta);
    if (caso.suya) {
      EXPECT_EQ(t.Valor("SELECT IdEstatus || '|' || CorteCajaRealizado || '|' || Numero FROM IdsPedidos"),
                QStringLiteral("3|1|101"));
      EXPECT_EQ(t.Valor("SELECT COUNT(*) FROM idsMovtosVentas WHERE Referencia = 'CANCELACION'"),
                QStringLiteral("1"));
      continue;
    }
    EXPECT_EQ(t.Volcado(), antes);
    EXPECT_TRUE(t.Log().contains(
        QStringLiteral("El back office tiene con el id 101 la venta de la serie %1 y el folio %2 (caja %3), "
                       "que no es la venta A1 de esta terminal: no se actualiza")
            .arg(QLatin1String(caso.serie))
            .arg(caso.folio)
            .arg(caso.caja)))
        << t.Log().toStdString();
    EXPECT_TRUE(t.transporte->lineasPedidas.isEmpty());
  }
}

// A sale cancelled here is never linked nor turned back to paid, whether
// the back office's sale is found by its marks (an older version cleared
// the doubt of its header) or by the id an older version linked: a manager
// is told, once, with the back office's id.
TEST(DescargaVentas, ASaleCancelledHereIsNeitherLinkedNorTurnedBack) {
  Tienda t;
  t.Ejecutar(
      "INSERT INTO IdsPedidos (ID, IDPedido, NumeroOrden, IdEstatus, Enviado, Pendiente, Serie, FolioVenta, "
      "IdCaja, IdEmpresa, Fecha, FechaTermino) VALUES (1, NULL, 'L1', '3', 0, '1', 'A', '7', 1, 1, "
      "'2026-03-05 10:00:00', '05/03/2026 10:00:00'), (2, 202, 'L2', '2', 1, '0', 'A', '8', 1, 1, "
      "'2026-03-05 10:00:00', '05/03/2026 10:00:00')");
  t.Ejecutar("INSERT INTO idsPedidosCancelados (IdPedido, NumeroOrden) VALUES (1, 'L1'), (2, 'L2')");
  t.Ejecutar(
      "INSERT INTO IdsPedidosDetalle (IDPEd, IDPRoducto, Cantidad, PrecioUnitario, SubTotal, Total, "
      "ImporteDescuento, PorcDescuento, ObservacionesDetalle, IdPaquete, EnviadoWeb) VALUES "
      "(1, 7, 2, 29, 58, 58, 0, 0, '', 0, 0)");
  t.transporte->ventas =
      CuatroVentas::Estado() + Xml({201, 2, 1, false, "A", 7}) + Xml({202, 2, 1, true, "A", 8});
  t.transporte->lineas.insert(201, Linea(6001, 7));

  ASSERT_TRUE(t.Descargar());
  EXPECT_EQ(t.Valor("SELECT group_concat(ID || ':' || IdEstatus || ':' || Enviado || ':' || IFNULL(IDPedido, "
                    "'-') || ':' || EnvioEnCurso || ':' || MotivoPorConfirmar, '|') FROM IdsPedidos"),
            QStringLiteral("1:3:0:-:2:cancelada en la terminal; el back office la tiene (id 201)|"
                           "2:2:1:202:2:cancelada en la terminal; el back office la tiene (id 202)"));
  EXPECT_EQ(t.Valor("SELECT IFNULL(IDPEdidoDetalle, 0) || ':' || EnviadoWeb FROM IdsPedidosDetalle"),
            QStringLiteral("0:0"));
  EXPECT_EQ(t.Valor("SELECT IFNULL(CorteCajaRealizado, 0) FROM IdsPedidos WHERE ID = 2"),
            QStringLiteral("0"));

  // Told: the next download asks nothing again.
  t.Ejecutar("UPDATE IdsPedidos SET EnvioEnCurso = 3");
  ASSERT_TRUE(t.Descargar());
  EXPECT_EQ(t.Valor("SELECT group_concat(EnvioEnCurso) FROM IdsPedidos"), QStringLiteral("3,3"));
  EXPECT_EQ(t.Valor("SELECT COUNT(*) FROM IdsPedidos"), QStringLiteral("2"));
}

// A sale a stored cut has not sent its part of yet stays, or that cut
// would wait for it for good; so does one whose posting is owed or unanswered.
TEST(DescargaVentas, ThePurgeTakesOnlySentCutSalesOlderThanThePeriod) {
  struct Caso {
    const char* fecha;
    const char* pendiente;
    int enviado;
    int corte;
    bool purgada;
    int filaCorte = -1;  // its row of a stored cut: -1 none, 0 not uploaded yet, 1 uploaded
    int posteo = 0;      // EstadoPosteo
  };
  const Caso casos[] = {
      {"2026-02-28 23:59:59", "0", 1, 1, true},
      {"2026-03-01 00:00:00", "0", 1, 1, false},
      {"2026-02-28 10:00:00", "1", 1, 1, false},
      {"2026-02-28 10:00:00", "0", 0, 1, false},
      {"2026-02-28 10:00:00", "0", 1, 0, false},
      {"2026-02-28 10:00:00", "0", 1, 1, false, 0},     // cut stored, not uploaded
      {"2026-02-28 10:00:00", "0", 1, 1, true, 1},      // cut uploaded
      {"2026-02-28 10:00:00", "0", 1, 1, false, 1, 1},  // posting owed
      {"2026-02-28 10:00:00", "0", 1, 1, false, 1, 2},  // posting unanswered
  };
  Tienda t;
  for (const Caso& caso : casos) {
    bd::Sentencia s = t.conexion.Preparar(
        "INSERT INTO IdsPedidos (Fecha, Pendiente, Enviado, CorteCajaRealizado, EstadoPosteo) VALUES (:F, "
        ":P, :E, :C, :EP)");
    s.Enlazar("F", QString::fromLatin1(caso.fecha))
        .Enlazar("P", QString::fromLatin1(caso.pendiente))
        .Enlazar("E", caso.enviado)
        .Enlazar("C", caso.corte)
        .Enlazar("EP", caso.posteo)
        .Ejecutar();
    t.Ejecutar("INSERT INTO IdsPedidosDetalle (IDPEd) SELECT MAX(ID) FROM IdsPedidos");
    if (caso.filaCorte >= 0)
      t.conexion.Ejecutar(
          QByteArray("INSERT INTO IdsCortePagosCompras (IdEncabezadoCorte, IdPedido, TotalPago, FechaCorte, "
                     "Enviado) SELECT 1, MAX(ID), 10, '28/02/2026', ") +
          QByteArray::number(caso.filaCorte) + " FROM IdsPedidos");
  }
  sync::PurgarVentasEnviadas(t.conexion, QDate(2026, 3, 1));
  for (int i = 0; i < int(std::size(casos)); ++i) {
    SCOPED_TRACE(i);
    bd::Sentencia s = t.conexion.Preparar(
        "SELECT (SELECT COUNT(*) FROM IdsPedidos WHERE ID = :I) + (SELECT COUNT(*) FROM IdsPedidosDetalle "
        "WHERE IDPEd = :I)");
    s.Enlazar("I", i + 1);
    s.Siguiente();
    EXPECT_EQ(s.Entero64En(0), casos[i].purgada ? 0 : 2);
  }
}

TEST(DescargaVentas, AFailureHalfWayLeavesBothTablesAsTheyWere) {
  struct Caso {
    const char* nombre;
    std::function<void(CuatroVentas&)> preparar;
  };
  const Caso casos[] = {
      {"lines call fails",
       [](CuatroVentas& t) {
         t.transporte->ventas += Xml({105, 2, 1, false, "B", 13});
         t.transporte->fallaLineasDe = 105;
       }},
      {"a line cannot be stored",
       [](CuatroVentas& t) {
         t.Ejecutar(
             "CREATE TRIGGER sinEspacio BEFORE INSERT ON IdsPedidosDetalle WHEN NEW.IDPEdidoDetalle = 5002 "
             "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
       }},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    CuatroVentas t;
    // An old sent and cut sale that the purge would take.
    t.Ejecutar(
        "INSERT INTO IdsPedidos (Fecha, Pendiente, Enviado, CorteCajaRealizado) VALUES "
        "('2026-01-01 00:00:00', '0', 1, 1)");
    caso.preparar(t);
    const QString antes = t.Volcado();
    EXPECT_FALSE(t.Descargar());
    EXPECT_EQ(t.Volcado(), antes);
    EXPECT_FALSE(t.correcta);
    EXPECT_TRUE(
        t.Log().contains(QStringLiteral("Ocurrió una excepción en el proceso de obtención de ventas: ")))
        << t.Log().toStdString();
  }
}

TEST(DescargaVentas, ARefusedAnswerIsLoggedAndStillPurges) {
  Tienda t;
  t.Ejecutar(
      "INSERT INTO IdsPedidos (Fecha, Pendiente, Enviado, CorteCajaRealizado) VALUES "
      "('2026-01-01 00:00:00', '0', 1, 1)");
  t.transporte->ventas = QStringLiteral("<clPedidoComercial><IdPedido>4</IdPedido></clPedidoComercial>");
  EXPECT_TRUE(t.Descargar());
  EXPECT_TRUE(t.correcta);
  EXPECT_EQ(t.Valor("SELECT COUNT(*) FROM IdsPedidos"), QStringLiteral("0"));
  EXPECT_TRUE(t.Log().contains(QStringLiteral("No se recuperaron pedidos de las fechas indicadas")));
}

TEST(DescargaVentas, TheBackOfficesZonedTimeIsStoredAsLocalTime) {
  // A zone without summer time, restored afterwards.
  const QByteArray previa = qgetenv("TZ");
  qputenv("TZ", "America/Bogota");
  tzset();
  {
    Tienda t;
    Venta v{301, 2, 1, false, "D", 1};
    v.fechaHora = QStringLiteral("2026-03-05T15:07:09-06:00");
    t.transporte->ventas = CuatroVentas::Estado() + Xml(v);
    ASSERT_TRUE(t.Descargar());
    EXPECT_EQ(t.Valor("SELECT Fecha || ' ' || FechaTermino FROM IdsPedidos WHERE IDPedido = 301"),
              QStringLiteral("2026-03-05 16:07:09 05/03/2026 16:07:09"));
  }
  if (previa.isNull())
    qunsetenv("TZ");
  else
    qputenv("TZ", previa);
  tzset();
}

TEST(DescargaVentas, AMalformedPeriodFailsTheRun) {
  Tienda t;
  t.Ejecutar("UPDATE IdsConfiguracion SET FechaInicioSinc = '2026-03-01'");
  t.transporte->ventas = CuatroVentas::Estado();
  EXPECT_FALSE(t.Descargar());
  EXPECT_FALSE(t.correcta);
  EXPECT_TRUE(t.transporte->llamadas.isEmpty());
}

}  // namespace

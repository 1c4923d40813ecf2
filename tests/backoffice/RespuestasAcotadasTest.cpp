// Answers read while they arrive, within limits and deadlines; impossible
// values refused.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <iostream>
#include <new>

#include "TransporteFalso.h"
#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/ErrorSoap.h"
#include "backoffice/wsComercial.h"
#include "fakes/backoffice/BackofficeFalso.h"

using namespace zarvo::backoffice;
using namespace zarvo::backoffice::soap;
using zarvo::pruebas::BackofficeFalso;
using zarvo::pruebas::SobreRespuesta;
using zarvo::pruebas::TransporteFalso;

namespace prueba {

// Mixes fields whose names mark them as required, CIDProducto, Precio1 and Cantidad, with two that
// are not, ControlExistencia and Lat. The tests of impossible values below rest on that
// difference, so renaming a field can change what it accepts.
struct Articulo {
  int CIDProducto = 0;
  QString Descripcion;
  bool Descripcion_Specified = false;
  Decimal Precio1;
  float Cantidad = 0;
  int ControlExistencia = 0;
  float Lat = 0;
  static const DescriptorRegistro& Descriptor();
};
SOAP_REGISTRO(Articulo, SOAP_CAMPO(CIDProducto), SOAP_OPCIONAL(Descripcion), SOAP_CAMPO(Precio1),
              SOAP_CAMPO(Cantidad), SOAP_CAMPO(ControlExistencia), SOAP_CAMPO(Lat))

}  // namespace prueba

using prueba::Articulo;

namespace {

const QString kOperacion = QStringLiteral("ObtenerProductosPorVendedorPorEmpresa");
const Credenciales kCajero{QStringLiteral("DEMO"), QStringLiteral("Cajero1"), QStringLiteral("secreto1")};

// The default address suits the fake transport; tests that go over HTTP pass the address of their
// own server.
ClienteSoap Cliente(std::shared_ptr<Transporte> t, const QString& url = QStringLiteral("http://h/")) {
  return ClienteSoap(QStringLiteral("wsComercial"), url, std::move(t));
}

// Gives the kind of the ErrorSoap that the call throws. Other exceptions are not caught and fail
// the test. If nothing is thrown, a failure is recorded and Conexion returned, a kind that no test
// in this file expects, so the comparison fails as well.
TipoErrorSoap ErrorDe(const std::function<void()>& llamada) {
  try {
    llamada();
  } catch (const ErrorSoap& e) {
    std::cerr << e.what() << "\n";
    return e.Tipo();
  }
  ADD_FAILURE() << "the call did not fail";
  return TipoErrorSoap::Conexion;
}

// The envelope around `n` pieces made by `medio`, each piece its own chunk.
BackofficeFalso::CuerpoPorPartes Sobre(qint64 n, std::function<QByteArray(qint64)> medio, int pausaMs = 0) {
  // Builds the envelope around a # and cuts it there, which gives the text before and after the
  // items. Piece 0 is the start, pieces 1 to n come from medio with indexes 0 to n - 1, and piece
  // n + 1 is the end. For n = 3 that makes pieces 0 to 4, and the empty array at 5 ends the body.
  const QByteArray sobre = SobreRespuesta(kOperacion, QStringLiteral("#"));
  const qsizetype corte = sobre.indexOf('#');
  const QByteArray inicio = sobre.left(corte), fin = sobre.mid(corte + 1);
  // Captures by value, because the server calls this long after Sobre has returned and its locals
  // are gone.
  return {[=](qint64 i) -> QByteArray {
            if (i == 0) return inicio;
            if (i <= n) return medio(i - 1);
            return i == n + 1 ? fin : QByteArray();
          },
          pausaMs};
}

// The peak of the whole process since it started, and it does not go down: memory used by an
// earlier test in the same run counts against the limit too.
long PicoMemoriaMb() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return uso.ru_maxrss / 1024;  // kilobytes on Linux
}

// Above one record and one piece, far below an answer held whole (2.3 GB
// and 1.8 GB for these two answers). AddressSanitizer keeps up to 256 MB of
// freed blocks out of use and maps its own shadow of the heap, which the
// process's peak counts too.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kPicoMaximoMb = 800;
#else
constexpr long kPicoMaximoMb = 300;
#endif

// Each test gets a fixture of its own, so programmed bodies and the counts of connections and
// requests start afresh.
class ConBackofficeLento : public ::testing::Test {
 protected:
  void SetUp() override { servidor.Iniciar(); }
  BackofficeFalso servidor;
};

}  // namespace

TEST_F(ConBackofficeLento, TooManyRecordsAreRefusedWithMemoryBoundedByOneRecord) {
  // Two million empty products and one more, 10,000 to a piece.
  constexpr qint64 kPorPieza = 10000;
  const QByteArray vacios = QByteArray("<clProductoComercial/>").repeated(kPorPieza);
  // At two million records, 200 pieces of 10,000 reach the limit and the added one goes past it.
  servidor.ProgramarCuerpo(
      kOperacion, Sobre(LimitesRespuesta{}.registros / kPorPieza + 1, [vacios](qint64) { return vacios; }));
  qint64 recibidos = 0;
  const auto tipo = ErrorDe([&] {
    Cliente(NuevoTransporteHttp(), servidor.UrlBase())
        .ArregloPorPartes<clProductoComercial>(kOperacion, {}, [&](clProductoComercial&) { ++recibidos; });
  });
  EXPECT_EQ(tipo, TipoErrorSoap::Malformada);
  // The records up to the limit were delivered one by one, and the first one past it was refused
  // before it reached the callback.
  EXPECT_EQ(recibidos, LimitesRespuesta{}.registros);
  EXPECT_LT(PicoMemoriaMb(), kPicoMaximoMb);
}

TEST_F(ConBackofficeLento, DeepNestingIsRefusedWithoutHoldingIt) {
  constexpr qint64 kPorPieza = 100000, kNiveles = 10'000'000;
  const QByteArray abre = QByteArray("<clProductoComercial>").repeated(kPorPieza);
  const QByteArray cierra = QByteArray("</clProductoComercial>").repeated(kPorPieza);
  // Ten million levels at 100,000 to a piece make 100 pieces that open and 100 that close, 200 in
  // all. The tags balance, so it is the depth that has to stop the reader and not a missing end.
  servidor.ProgramarCuerpo(kOperacion, Sobre(2 * kNiveles / kPorPieza, [=](qint64 i) {
                             return i < kNiveles / kPorPieza ? abre : cierra;
                           }));
  const auto tipo = ErrorDe([&] {
    GetwsComercialSoap(servidor.UrlBase(), NuevoTransporteHttp())
        .ObtenerProductosPorVendedorPorEmpresa(kCajero, QString(), QStringLiteral("W"), 1);
  });
  EXPECT_EQ(tipo, TipoErrorSoap::Malformada);
  EXPECT_LT(PicoMemoriaMb(), kPicoMaximoMb);
}

TEST_F(ConBackofficeLento, AnAnswerPastItsSizeIsRefused) {
  // 100 pieces of 1,000 blanks make 100,000 bytes against a limit of 50,000. Blanks are harmless
  // in the XML, so the size is what is left to refuse.
  servidor.ProgramarCuerpo(kOperacion, Sobre(100, [](qint64) { return QByteArray(1000, ' '); }));
  LimitesTransporte limites;
  limites.respuesta.bytes = 50000;
  const auto transporte = NuevoTransporteHttp(limites);
  // Both ways of reading: whole (Enviar) and while it arrives.
  const Operacion op{QStringLiteral("wsComercial"), kOperacion, {}};
  EXPECT_EQ(ErrorDe([&] {
              transporte->Enviar({servidor.UrlBase() + QStringLiteral("wsComercial.asmx"), op.AccionSoap(),
                                  EscribirSobre(op)});
            }),
            TipoErrorSoap::Malformada);
  EXPECT_EQ(
      ErrorDe([&] { Cliente(transporte, servidor.UrlBase()).Arreglo<clProductoComercial>(kOperacion, {}); }),
      TipoErrorSoap::Malformada);
}

TEST_F(ConBackofficeLento, ASlowAnswerEndsAtItsDeadline) {
  // Each row leaves one rule to end the call. The first has two seconds in all and zeros for the
  // speed rule. The second has ten minutes, far too long to matter, but asks for 100 bytes per
  // second over a window of one second, while the server sends about two.
  const struct {
    const char* caso;
    int plazoMs;
    int bytesPorSegundo;
    int ventanaS;
  } casos[] = {
      {"overall deadline", 2000, 0, 0},
      {"minimum speed", 600000, 100, 1},
  };
  // One byte every half second, for ever: every byte resets the inactivity limit.
  servidor.ProgramarCuerpo(kOperacion, {[](qint64) { return QByteArray(" "); }, 500});
  for (const auto& c : casos) {
    LimitesTransporte limites;
    // Both deadlines get the same value, so the result does not depend on which of them applies to
    // this operation.
    limites.plazoCatalogosMs = limites.plazoLlamadasMs = c.plazoMs;
    limites.bytesPorSegundo = c.bytesPorSegundo;
    limites.ventanaVelocidadS = c.ventanaS;
    EXPECT_EQ(ErrorDe([&] {
                Cliente(NuevoTransporteHttp(limites), servidor.UrlBase())
                    .Arreglo<clProductoComercial>(kOperacion, {});
              }),
              TipoErrorSoap::TiempoAgotado)
        << c.caso;
  }
}

TEST_F(ConBackofficeLento, TheCallsOfOneTransportShareOneConnectionAndNothingElse) {
  LimitesTransporte limites;
  // Only this deadline is shortened, so the endless answer below ends after a second and a half
  // provided that the operation is held to the catalogue limit.
  limites.plazoCatalogosMs = 1500;
  const auto transporte = NuevoTransporteHttp(limites);
  const auto ws = GetwsComercialSoap(servidor.UrlBase(), transporte);
  // Eight calls in a row on one transport; the connection count after them shows that they shared
  // it.
  for (int i = 0; i < 8; ++i) ws.ObtenerFormasPago(kCajero, QStringLiteral("W"));
  EXPECT_EQ(servidor.Conexiones(), 1);

  // A call that fails half-way leaves its connection behind; the next starts
  // anew and works, and the ones after it share the new connection.
  servidor.ProgramarCuerpo(kOperacion, {[](qint64) { return QByteArray(" "); }, 500});
  EXPECT_EQ(
      ErrorDe([&] { Cliente(transporte, servidor.UrlBase()).Arreglo<clProductoComercial>(kOperacion, {}); }),
      TipoErrorSoap::TiempoAgotado);
  EXPECT_FALSE(ws.ObtenerFormasPago(kCajero, QStringLiteral("W")).isEmpty());
  ws.ObtenerFormasPago(kCajero, QStringLiteral("W"));
  // One connection served the first eight calls and the failed one, the second the two calls after
  // it: 8 + 1 + 2 makes the 11 requests checked next.
  EXPECT_EQ(servidor.Conexiones(), 2);
  EXPECT_EQ(servidor.Peticiones().size(), 11);
  // The server's session cookie never goes back.
  for (const auto& p : servidor.Peticiones()) EXPECT_TRUE(p.cookie.isEmpty()) << p.cookie.toStdString();
}

TEST_F(ConBackofficeLento, AnAllocationFailureIsAMalformedAnswerAndTheTransportGoesOn) {
  const auto transporte = NuevoTransporteHttp();
  // The callback throws in place of a real shortage of memory. It has to run at least once, so
  // this needs the server to answer with one or more records, which the second call confirms.
  EXPECT_EQ(ErrorDe([&] {
              Cliente(transporte, servidor.UrlBase())
                  .ArregloPorPartes<clFormaPago>(QStringLiteral("ObtenerFormasPago"), {},
                                                 [](clFormaPago&) { throw std::bad_alloc(); });
            }),
            TipoErrorSoap::Malformada);
  EXPECT_FALSE(GetwsComercialSoap(servidor.UrlBase(), transporte)
                   .ObtenerFormasPago(kCajero, QStringLiteral("W"))
                   .isEmpty());
}

TEST(RespuestaPorPartes, ReadingInPiecesOfAnySizeGivesTheSameRecords) {
  const QByteArray sobre = SobreRespuesta(
      kOperacion,
      QStringLiteral("<Articulo><CIDProducto>0</CIDProducto><Descripcion>Éxito &amp; más</Descripcion>"
                     "</Articulo><Articulo><CIDProducto>7</CIDProducto><Precio1>-12.50</Precio1>"
                     "<Cantidad>2.5</Cantidad><Lat>INF</Lat></Articulo><!-- fin -->"));
  // One byte at a time splits everything that can be split: tags, the &amp; entity and the two
  // UTF-8 bytes of É. Seven cuts at other places, and the full size gives the answer in one go as
  // the reference.
  for (const qsizetype tam : {qsizetype(1), qsizetype(7), sobre.size()}) {
    qsizetype pos = 0;
    QList<Articulo> filas;
    // The source fills pieza and returns true, or returns false at the end. The last cut may be
    // shorter than tam, and pos may then pass the size, hence the >= in its check.
    LeerRespuesta(
        [&](QByteArray& pieza) {
          if (pos >= sobre.size()) return false;
          pieza = sobre.mid(pos, tam);
          pos += tam;
          return true;
        },
        {}, kOperacion, [&](Lector& l) { LeerArreglo(l, filas, u"Articulo"); });
    ASSERT_EQ(filas.size(), 2) << tam;
    EXPECT_EQ(filas[0].Descripcion, QStringLiteral("Éxito & más")) << tam;
    EXPECT_EQ(filas[1].CIDProducto, 7) << tam;
    EXPECT_EQ(filas[1].Precio1.Texto(), QStringLiteral("-12.50")) << tam;
    EXPECT_EQ(filas[1].Cantidad, 2.5f) << tam;
  }
}

TEST(RespuestaPorPartes, LimitsAndTrailingContent) {
  const auto articulos = [](int n) {
    return QStringLiteral("<Articulo><CIDProducto>1</CIDProducto></Articulo>").repeated(n);
  };
  // Each limit is tried at its value and one past it, and is inclusive: three records pass a limit
  // of three and four do not. The initializers set one limit and leave the others at their
  // defaults, so a refusal comes from the limit named in the row.
  const struct {
    const char* caso;
    QByteArray sobre;
    LimitesRespuesta limites;
    bool valida;
  } casos[] = {
      {"records at the limit", SobreRespuesta(kOperacion, articulos(3)), {.registros = 3}, true},
      {"records past it", SobreRespuesta(kOperacion, articulos(4)), {.registros = 3}, false},
      // Envelope, Body, Response, Result, Articulo, CIDProducto: six levels.
      {"depth at the limit", SobreRespuesta(kOperacion, articulos(1)), {.profundidad = 6}, true},
      {"depth past it", SobreRespuesta(kOperacion, articulos(1)), {.profundidad = 5}, false},
      {"text at the limit",
       SobreRespuesta(kOperacion, QStringLiteral("<Articulo><Descripcion>abcd</Descripcion></Articulo>")),
       {.caracteresTexto = 4},
       true},
      {"text past it",
       SobreRespuesta(kOperacion, QStringLiteral("<Articulo><Descripcion>abcde</Descripcion></Articulo>")),
       {.caracteresTexto = 4},
       false},
      {"content after the envelope in a later piece",
       SobreRespuesta(kOperacion, articulos(1)) + "  <x/>",
       {},
       false},
      {"blanks after it", SobreRespuesta(kOperacion, articulos(1)) + " \r\n", {}, true},
      {"cut answer", SobreRespuesta(kOperacion, articulos(1)).chopped(3), {}, false},
  };
  for (const auto& c : casos) {
    // Pieces of three bytes, so the end of the envelope falls between pieces.
    qsizetype pos = 0;
    // To be called once per case: pos lives outside, so a second call would find the answer
    // already used up.
    const auto leer = [&] {
      QList<Articulo> filas;
      LeerRespuesta(
          [&](QByteArray& pieza) {
            if (pos >= c.sobre.size()) return false;
            pieza = c.sobre.mid(pos, 3);
            pos += 3;
            return true;
          },
          c.limites, kOperacion, [&](Lector& l) { LeerArreglo(l, filas, u"Articulo"); });
    };
    if (c.valida)
      EXPECT_NO_THROW(leer()) << c.caso;
    else
      EXPECT_EQ(ErrorDe(leer), TipoErrorSoap::Malformada) << c.caso;
  }
}

TEST(RespuestaPorPartes, BatchesComeWhileTheAnswerIsReadAndTheLastAfterIt) {
  // Products with consecutive ids from desde on: filas(0, 5) gives 0 to 4, which lets the lists
  // below show both order and grouping.
  const auto filas = [](int desde, int n) {
    QString xml;
    for (int i = desde; i < desde + n; ++i)
      xml +=
          QStringLiteral("<clProductoComercial><CIDProducto>%1</CIDProducto></clProductoComercial>").arg(i);
    return xml;
  };
  auto t = std::make_shared<TransporteFalso>(SobreRespuesta(kOperacion, filas(0, 5)));
  QList<QList<int>> lotes;
  // Copies the ids out of the batch, so the check does not rely on what becomes of the list after
  // the callback.
  const auto recibir = [&](QList<clProductoComercial>& lote) {
    lotes.append(QList<int>());
    for (const auto& p : lote) lotes.back().append(p.CIDProducto);
  };
  Cliente(t).ArregloEnLotes<clProductoComercial>(kOperacion, {}, 2, recibir);
  // Five records in batches of two: two full ones, then the one left over, which is delivered only
  // at the end.
  EXPECT_EQ(lotes, (QList<QList<int>>{{0, 1}, {2, 3}, {4}}));

  // A fault after the first batch: the call throws, and what came must be dropped.
  lotes.clear();
  // Three whole products and a fourth left open, so the closing tags that follow do not match.
  t->Responder(
      SobreRespuesta(kOperacion, filas(0, 3) + QStringLiteral("<clProductoComercial><CIDProducto>")));
  EXPECT_EQ(ErrorDe([&] { Cliente(t).ArregloEnLotes<clProductoComercial>(kOperacion, {}, 2, recibir); }),
            TipoErrorSoap::Malformada);
  // Product 2 was complete but waited for a partner to fill its batch, and the error came first,
  // so it was not delivered.
  EXPECT_EQ(lotes, (QList<QList<int>>{{0, 1}}));
}

TEST(ValoresRequeridos, ImpossibleIdsPricesQuantitiesAndTextsRefuseTheAnswer) {
  // Closes a tag that the row has opened without its bracket: "<CIDProducto" and this make an
  // empty nil element.
  const QString nulo = QStringLiteral(" xsi:nil=\"true\" />");
  // 1 followed by 400 zeros, far beyond the largest double, which is near 1.8e308. It is the 1e400
  // of another row written out in digits.
  const QString enorme = QStringLiteral("1") + QString(400, QLatin1Char('0'));
  // Pairs of rows mark the borders. 2147483648 is one more than an int can hold, and 4,000
  // characters pass where 4,001 do not. Nil and INF are refused for an id, price or quantity but
  // accepted for other numbers, and a negative price is a valid one.
  const struct {
    const char* caso;
    QString campos;
    bool valida;
  } casos[] = {
      {"nil id", QStringLiteral("<CIDProducto") + nulo, false},
      {"id outside int", QStringLiteral("<CIDProducto>2147483648</CIDProducto>"), false},
      {"price 1e400", QStringLiteral("<Precio1>1e400</Precio1>"), false},
      {"price past a double", QStringLiteral("<Precio1>%1</Precio1>").arg(enorme), false},
      {"negative price past a double", QStringLiteral("<Precio1>-%1.5</Precio1>").arg(enorme), false},
      {"nil price", QStringLiteral("<Precio1") + nulo, false},
      {"infinite quantity", QStringLiteral("<Cantidad>INF</Cantidad>"), false},
      {"NaN quantity", QStringLiteral("<Cantidad>NaN</Cantidad>"), false},
      {"nil quantity", QStringLiteral("<Cantidad") + nulo, false},
      {"text over 4,000 characters",
       QStringLiteral("<Descripcion>%1</Descripcion>").arg(QString(4001, QLatin1Char('a'))), false},
      {"text of 4,000 characters",
       QStringLiteral("<Descripcion>%1</Descripcion>").arg(QString(4000, QLatin1Char('a'))), true},
      {"negative price", QStringLiteral("<Precio1>-3.25</Precio1>"), true},
      {"nil count that is no id, price or quantity", QStringLiteral("<ControlExistencia") + nulo, true},
      {"infinite coordinate", QStringLiteral("<Lat>INF</Lat>"), true},
  };
  for (const auto& c : casos) {
    // A good record goes first and the tested field sits in the second. When the field is bad the
    // whole call must fail, rather than return the first record alone.
    auto t = std::make_shared<TransporteFalso>(SobreRespuesta(
        kOperacion, QStringLiteral("<Articulo><CIDProducto>0</CIDProducto></Articulo><Articulo>%1</Articulo>")
                        .arg(c.campos)));
    const auto leer = [&] { return Cliente(t).Arreglo<Articulo>(kOperacion, {}); };
    if (c.valida)
      EXPECT_EQ(leer().size(), 2) << c.caso;
    else
      EXPECT_EQ(ErrorDe([&] { leer(); }), TipoErrorSoap::Malformada) << c.caso;
  }
}

TEST(ValoresRequeridos, IdsPricesAndQuantitiesAreToldByName) {
  // Case and what follows the word both matter. IdEmpresa and a bare Id are ids, while in Idioma
  // and Identidad a small letter follows and they are not. Precio and Cantidad count with a
  // capital or a small first letter, and with or without more after them.
  const struct {
    const char* nombre;
    bool requerido;
  } casos[] = {
      {"CIDProducto", true}, {"IDProducto", true},     {"IdEmpresa", true},          {"Id", true},
      {"Precio1", true},     {"precioProducto", true}, {"CantidadFiscal", true},     {"cantidad", true},
      {"Idioma", false},     {"Lat", false},           {"ControlExistencia", false}, {"Identidad", false},
  };
  for (const auto& c : casos) EXPECT_EQ(detalle::NombreRequerido(c.nombre), c.requerido) << c.nombre;
}

#include <gtest/gtest.h>

#include "backoffice/soap/ValoresSoap.h"
#include "sync/RelecturaVenta.h"

namespace zarvo::pruebas {
namespace {

using backoffice::clDetallePedidoComercial;
using backoffice::clPedidoReimpresion;
using backoffice::soap::Decimal;
using sync::Veredicto;

constexpr qint64 kPlazo = 60000;
const QDateTime kPerdida = QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC);
// The moment the header carried; the back office answers it in its own zone.
const QDateTime kTermino = QDateTime(QDate(2026, 12, 15), QTime(9, 58, 12), Qt::UTC);

// The sale read back: id 500, series "A", folio 7, register 1; a line of product 101
// sent (web 900) and one of product 102 in flight (local 2); a payment of
// 50 sent and one of 100 in flight (movement 11).
sync::Relectura Venta() {
  sync::Relectura r;
  r.IdPedidoWeb = 500;
  r.Serie = QStringLiteral("A");
  r.Folio = 7;
  r.IdCaja = 1;
  r.Termino = kTermino;
  TPedidoDetalle enviada;
  enviada.IdDetalleLocal = 1;
  enviada.IdDetallePedido = 900;
  enviada.IdProducto = 101;
  enviada.Cantidad = 1;
  enviada.EnviadoWeb = true;
  TPedidoDetalle enCurso;
  enCurso.IdDetalleLocal = 2;
  enCurso.IdProducto = 102;
  enCurso.Cantidad = 2;
  r.Lineas = {enviada, enCurso};
  r.LineasEnCurso = {2};
  r.Pagos = {{10, 50, true, false}, {11, 100, false, true}};
  r.Perdida = kPerdida;
  r.Ahora = kPerdida.addSecs(5);
  r.PlazoLlamadasMs = kPlazo;
  return r;
}

clDetallePedidoComercial LineaWeb(int idDetalle, int producto, double cantidad) {
  clDetallePedidoComercial w;
  w.IdPedido = 500;
  w.IdDetallePedido = idDetalle;
  w.IdProducto = producto;
  w.Cantidad = Decimal::DesdeDouble(cantidad);
  return w;
}

// The back office's record: what it holds of the sale.
clPedidoReimpresion Registro(double pagado, bool conLinea, int id = 500, const char* serie = "A",
                             int folio = 7) {
  clPedidoReimpresion l;
  l.Pedido.IdPedido = id;
  l.Pedido.Serie = QString::fromLatin1(serie);
  l.Pedido.Folio = folio;
  l.Pedido.IdCaja = 1;
  l.Pedido.FechaHoraTermino = kTermino.toOffsetFromUtc(-6 * 3600);
  l.Pedido.ImportePagado = Decimal::DesdeDouble(pagado);
  l.lstDetalles = {LineaWeb(900, 101, 1)};
  if (conLinea) l.lstDetalles << LineaWeb(901, 102, 2);
  return l;
}

// The answer's own status (its element 0) and a record the back office cancelled.
clPedidoReimpresion Estado(int respuesta) {
  clPedidoReimpresion l;
  l.Respuesta = respuesta;
  l.Mensaje = respuesta == 0 ? QStringLiteral("Exito!") : QStringLiteral("Intente mas tarde");
  return l;
}

clPedidoReimpresion Cancelado(clPedidoReimpresion l) {
  l.Pedido.IdEstatusPedido = 3;
  return l;
}

TEST(RelecturaVenta, EachReadGetsItsVerdict) {
  const auto leida = [](QList<clPedidoReimpresion> registros) {
    return std::optional<QList<clPedidoReimpresion>>(std::move(registros));
  };
  clPedidoReimpresion rechazo = Registro(150, true);
  rechazo.Respuesta = 1;
  clPedidoReimpresion otroMomento = Registro(150, true);
  otroMomento.Pedido.FechaHoraTermino = kTermino.addSecs(754);
  // Written back as the back office's wall time, without an offset.
  clPedidoReimpresion canceladoEnSuZona = Cancelado(Registro(150, false));
  ASSERT_TRUE(backoffice::soap::LeerFechaHora(
      kTermino.toOffsetFromUtc(-6 * 3600).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")),
      canceladoEnSuZona.Pedido.FechaHoraTermino));
  const struct {
    const char* caso;
    std::optional<QList<clPedidoReimpresion>> leidas;
    qint64 trasPerdidaMs;  // when the read is made; < 0: the loss moment is not known
    int fallidas;
    Veredicto veredicto;
    QList<int> pagosHallados, pagosAusentes, lineasAusentes;
    bool lineaHallada;
    const char* motivo;
  } casos[] = {
      // clang-format off
      {"both applied", leida({Registro(150, true)}), 5000, 0, Veredicto::Encontrada, {11}, {}, {}, true, ""},
      {"both applied, series in another case", leida({Registro(150, true, 500, " a ")}), 5000, 0, Veredicto::Encontrada, {11}, {}, {}, true, ""},
      {"nothing applied, read at once", leida({Registro(50, false)}), 5000, 0, Veredicto::AusentePronto, {}, {11}, {2}, false, ""},
      {"payment applied, line not yet", leida({Registro(150, false)}), 5000, 0, Veredicto::AusentePronto, {11}, {}, {2}, false, ""},
      {"nothing applied, read just before the wait ends", leida({Registro(50, false)}), 2 * kPlazo - 1, 0, Veredicto::AusentePronto, {}, {11}, {2}, false, ""},
      {"nothing applied, read as the wait ends", leida({Registro(50, false)}), 2 * kPlazo, 0, Veredicto::AusenteCreida, {}, {11}, {2}, false, ""},
      {"nothing applied, loss moment not known", leida({Registro(50, false)}), -1, 0, Veredicto::AusentePronto, {}, {11}, {2}, false, ""},
      {"no answer", std::nullopt, 5000, 0, Veredicto::SinLectura, {}, {}, {}, false, ""},
      {"no answer, second run", std::nullopt, 5000, 1, Veredicto::SinLectura, {}, {}, {}, false, ""},
      {"no answer, third run", std::nullopt, 5000, 2, Veredicto::SinLecturaRepetida, {}, {}, {}, false, "el back office no responde la consulta"},
      {"an empty answer", leida({}), 5000, 0, Veredicto::SinLectura, {}, {}, {}, false, ""},
      {"a refused element", leida({rechazo}), 5000, 0, Veredicto::SinLectura, {}, {}, {}, false, ""},
      {"an empty answer, third run", leida({}), 5000, 2, Veredicto::SinLecturaRepetida, {}, {}, {}, false, "el back office no responde la consulta"},
      {"this id with another folio and nothing paid", leida({Registro(0, false, 500, "A", 8)}), 9000000, 0, Veredicto::NoEsEstaVenta, {}, {}, {}, false, "el back office devolvió otra venta (id 500, serie A, folio 8)"},
      {"this id with another series", leida({Registro(150, true, 500, "B")}), 5000, 0, Veredicto::NoEsEstaVenta, {}, {}, {}, false, "el back office devolvió otra venta (id 500, serie B, folio 7)"},
      {"this folio under another id beside this sale", leida({Registro(150, true), Registro(150, true, 501)}), 5000, 0, Veredicto::NoEsEstaVenta, {}, {}, {}, false, "el back office devolvió otra venta (id 501, serie A, folio 7)"},
      {"a paid amount no count of payments gives", leida({Registro(80, true)}), 9000000, 0, Veredicto::NoEsEstaVenta, {}, {}, {}, false, "el importe pagado en el back office no corresponde"},
      {"the sale twice: one with nothing paid, one whole", leida({Registro(150, true), Registro(0, false)}), 9000000, 0, Veredicto::SinLectura, {}, {}, {}, false, ""},
      {"the sale twice the same way", leida({Registro(150, true), Registro(150, true)}), 5000, 0, Veredicto::Encontrada, {11}, {}, {}, true, ""},
      {"the sale twice in two ways, third run", leida({Registro(50, false), Registro(150, true)}), 9000000, 2, Veredicto::SinLecturaRepetida, {}, {}, {}, false, "el back office tiene dos registros distintos de la venta"},
      {"a success beside a refused element", leida({Registro(150, true), rechazo}), 5000, 0, Veredicto::SinLectura, {}, {}, {}, false, ""},
      {"cancelled by the back office, the payment there", leida({Cancelado(Registro(150, false))}), 5000, 0, Veredicto::Cancelada, {11}, {}, {2}, false, ""},
      {"a paid amount no count gives yet, read at once", leida({Registro(80, true)}), 5000, 0, Veredicto::AusentePronto, {}, {11}, {}, true, ""},
      {"its own id at another moment: the link was judged when made", leida({otroMomento}), 5000, 0, Veredicto::Encontrada, {11}, {}, {}, true, ""},
      {"cancelled by the back office, its moment in the back office's zone", leida({canceladoEnSuZona}), 5000, 0, Veredicto::Cancelada, {11}, {}, {2}, false, ""},
      {"cancelled, beside another record under its series and folio", leida({Registro(150, true, 501), Cancelado(Registro(150, false))}), 5000, 0, Veredicto::Cancelada, {11}, {}, {2}, false, ""},
      {"cancelled, beside a refused element", leida({rechazo, Cancelado(Registro(150, false))}), 5000, 0, Veredicto::Cancelada, {11}, {}, {2}, false, ""},
      {"paid a cent's fraction off what was sent", leida({Registro(150.004, true)}), 5000, 0, Veredicto::Encontrada, {11}, {}, {}, true, ""},
      // clang-format on
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    sync::Relectura r = Venta();
    r.Leidas = caso.leidas;
    r.LecturasFallidas = caso.fallidas;
    if (caso.trasPerdidaMs < 0) {
      r.Perdida = {};
    } else {
      r.Ahora = kPerdida.addMSecs(caso.trasPerdidaMs);
    }
    const sync::Juicio j = sync::Juzgar(r);
    EXPECT_EQ(j.veredicto, caso.veredicto);
    EXPECT_EQ(j.PagosHallados, caso.pagosHallados);
    EXPECT_EQ(j.PagosAusentes, caso.pagosAusentes);
    EXPECT_EQ(j.LineasAusentes, caso.lineasAusentes);
    using Pares = QList<std::pair<int, int>>;
    const Pares halladas = caso.lineaHallada ? Pares{{2, 901}} : Pares{};
    EXPECT_EQ(j.LineasHalladas, halladas);
    EXPECT_EQ(j.Motivo, QString::fromUtf8(caso.motivo));
  }
}

// A line sent since its mark, or removed, is not waited for; two equal lines
// are told apart by the one already claimed, or counted as sent.
TEST(RelecturaVenta, ALineSettledSinceItsMarkOrClaimedIsNotAbsent) {
  sync::Relectura r = Venta();
  r.Lineas[1].EnviadoWeb = true;
  r.Lineas[1].IdDetallePedido = 901;
  r.Leidas = QList<clPedidoReimpresion>{Registro(150, true)};
  sync::Juicio j = sync::Juzgar(r);
  EXPECT_EQ(j.veredicto, Veredicto::Encontrada);
  EXPECT_TRUE(j.LineasHalladas.isEmpty());

  // A manager said an equal line arrived (sent, without its back-office id):
  // the one copy is that line's, and the line in doubt is absent.
  r = Venta();
  TPedidoDetalle llego = r.Lineas[1];
  llego.IdDetalleLocal = 3;
  llego.EnviadoWeb = true;
  r.Lineas.insert(1, llego);
  r.Leidas = QList<clPedidoReimpresion>{Registro(150, true)};
  j = sync::Juzgar(r);
  EXPECT_TRUE(j.LineasHalladas.isEmpty());
  EXPECT_EQ(j.LineasAusentes, QList<int>{2});

  r = Venta();
  r.Lineas[1].IdProducto = 101;
  r.Lineas[1].Cantidad = 1;
  r.Leidas = QList<clPedidoReimpresion>{Registro(150, false)};
  j = sync::Juzgar(r);
  EXPECT_EQ(j.veredicto, Veredicto::AusentePronto);
  EXPECT_EQ(j.LineasAusentes, QList<int>{2});
}

// Two payments in doubt at once (only an older version sent a second one
// before the first was settled): the paid amount tells which arrived when
// only one set of them adds up to it; with equal amounts it cannot, and a
// manager answers for each.
TEST(RelecturaVenta, TwoPaymentsInDoubtAreToldApartOnlyByTheirAmounts) {
  const struct {
    const char* caso;
    double efectivo, tarjeta, pagado;
    qint64 trasPerdidaMs;
    Veredicto veredicto;
    QList<int> hallados, ausentes;
    const char* motivo;
  } casos[] = {
      // clang-format off
      {"60 and 40, the card arrived", 60, 40, 90, 2 * kPlazo, Veredicto::AusenteCreida, {12}, {11}, ""},
      {"60 and 40, the cash arrived", 60, 40, 110, 2 * kPlazo, Veredicto::AusenteCreida, {11}, {12}, ""},
      {"60 and 40, both arrived", 60, 40, 150, 5000, Veredicto::Encontrada, {11, 12}, {}, ""},
      {"60 and 40, neither yet", 60, 40, 50, 5000, Veredicto::AusentePronto, {}, {11, 12}, ""},
      {"equal amounts, one arrived", 48.72, 48.72, 98.72, 2 * kPlazo, Veredicto::Indistinguible, {}, {}, "el back office no permite saber cuál de los pagos llegó"},
      {"equal amounts, one arrived, read inside the wait", 48.72, 48.72, 98.72, 5000, Veredicto::AusentePronto, {}, {}, ""},
      {"equal amounts, both arrived", 48.72, 48.72, 147.44, 2 * kPlazo, Veredicto::Encontrada, {11, 12}, {}, ""},
      // clang-format on
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    sync::Relectura r = Venta();
    r.LineasEnCurso.clear();
    r.Lineas[1].EnviadoWeb = true;
    r.Lineas[1].IdDetallePedido = 901;
    r.Pagos = {{10, 50, true, false}, {11, caso.efectivo, false, true}, {12, caso.tarjeta, false, true}};
    r.Leidas = QList<clPedidoReimpresion>{Registro(caso.pagado, true)};
    r.Ahora = kPerdida.addMSecs(caso.trasPerdidaMs);
    const sync::Juicio j = sync::Juzgar(r);
    EXPECT_EQ(j.veredicto, caso.veredicto);
    EXPECT_EQ(j.PagosHallados, caso.hallados);
    EXPECT_EQ(j.PagosAusentes, caso.ausentes);
    EXPECT_EQ(j.Motivo, QString::fromUtf8(caso.motivo));
  }
}

// While the program runs, the wait is measured on the steady clock: a wall
// clock put forward cannot make an early read believed, nor one put back
// hold a late read.
TEST(RelecturaVenta, TheWaitWhileRunningIsMeasuredOnTheSteadyClock) {
  sync::Relectura r = Venta();
  r.Leidas = QList<clPedidoReimpresion>{Registro(50, false)};
  r.Ahora = kPerdida.addDays(1);
  r.TranscurridoMs = 5000;
  EXPECT_EQ(sync::Juzgar(r).veredicto, Veredicto::AusentePronto);
  r.Ahora = kPerdida.addSecs(-3600);
  r.TranscurridoMs = 2 * kPlazo;
  EXPECT_EQ(sync::Juzgar(r).veredicto, Veredicto::AusenteCreida);
}

// A header in doubt has no back-office id: its marks find it (series,
// folio, register and the moment it carried), and only a successful read
// made after the wait believes it absent. Another record where the back
// office keeps this sale is another sale's.
TEST(RelecturaVenta, AHeaderInDoubtIsFoundByItsMarks) {
  const auto con = [](clPedidoReimpresion l, int caja, QDateTime termino = kTermino) {
    l.Pedido.IdCaja = caja;
    l.Pedido.FechaHoraTermino = termino;
    return l;
  };
  const QString otra = QStringLiteral("el back office tiene otra venta con la serie A y el folio 7 (id 612)");
  const struct {
    const char* caso;
    QList<clPedidoReimpresion> leidas;
    qint64 trasPerdidaMs;
    Veredicto veredicto;
    int idWeb;
    QString motivo;
  } casos[] = {
      // clang-format off
      {"held", {Estado(0), Registro(0, false, 612)}, 5000, Veredicto::Encontrada, 612, {}},
      {"absent after the wait", {Estado(0)}, 2 * kPlazo, Veredicto::AusenteCreida, 0, {}},
      {"absent inside the wait", {Estado(0)}, 5000, Veredicto::AusentePronto, 0, {}},
      {"an error status after the wait", {Estado(1)}, 2 * kPlazo, Veredicto::SinLectura, 0, {}},
      {"an answer without a status after the wait", {}, 2 * kPlazo, Veredicto::SinLectura, 0, {}},
      {"another folio only", {Estado(0), Registro(0, false, 612, "A", 8)}, 2 * kPlazo, Veredicto::AusenteCreida, 0, {}},
      {"another register only", {Estado(0), con(Registro(0, false, 612), 2)}, 2 * kPlazo, Veredicto::AusenteCreida, 0, {}},
      {"held twice in two ways", {Registro(0, false, 612), Registro(0, false, 613)}, 2 * kPlazo, Veredicto::SinLectura, 0, {}},
      {"held, cancelled by the back office", {Estado(0), Cancelado(Registro(0, false, 612))}, 5000, Veredicto::Cancelada, 612, {}},
      {"another moment under its series, folio and register", {Estado(0), con(Registro(0, false, 612), 1, kTermino.addSecs(-60))}, 5000, Veredicto::NoEsEstaVenta, 0, otra},
      {"a record without its moment", {Estado(0), con(Registro(0, false, 612), 1, {})}, 5000, Veredicto::NoEsEstaVenta, 0, otra},
      // clang-format on
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    sync::Relectura r;
    r.Serie = QStringLiteral("A");
    r.Folio = 7;
    r.IdCaja = 1;
    r.Termino = kTermino;
    r.Perdida = kPerdida;
    r.Ahora = kPerdida.addMSecs(caso.trasPerdidaMs);
    r.PlazoLlamadasMs = kPlazo;
    r.Leidas = caso.leidas;
    const sync::Juicio j = sync::Juzgar(r);
    EXPECT_EQ(j.veredicto, caso.veredicto);
    EXPECT_EQ(j.IdPedidoWeb, caso.idWeb);
    EXPECT_EQ(j.Motivo, caso.motivo);
  }
}

// A header answered as a duplicate of an id goes on only when the read
// shows that id as this sale: its series, folio and register, and its
// moment, or a moment written back so that it cannot tell with the line and
// payment there one to one. A record of that id holding none of them, its
// moment unable to tell, goes to a manager; a read without that id tells
// nothing. Its total does not decide: a record of this sale charged
// otherwise is named, not taken for another sale.
TEST(RelecturaVenta, ADuplicateIsThisSaleOnlyWhenItsRecordSaysSo) {
  const auto escrito = [](const QString& texto) {
    QDateTime m;
    EXPECT_TRUE(texto.isEmpty() || backoffice::soap::LeerFechaHora(texto, m)) << texto.toStdString();
    return m;
  };
  const QString sinZona = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
  const QDateTime enSuZona = escrito(kTermino.toOffsetFromUtc(-6 * 3600).toString(sinZona));
  const QDateTime alMinuto = kTermino.addSecs(-12);
  const QDateTime minimo = escrito(QStringLiteral("0001-01-01T00:00:00"));
  // Its line of product 101 there (or another product's, or none), paid nothing yet.
  enum class Piezas { Su, Otra, Ninguna };
  const auto venta = [](int id, int caja, double total, QDateTime termino = kTermino,
                        Piezas piezas = Piezas::Su) {
    clPedidoReimpresion l = Registro(0, false, id);
    l.Pedido.IdCaja = caja;
    l.Pedido.ImporteTotal = Decimal::DesdeDouble(total);
    l.Pedido.FechaHoraTermino = termino;
    if (piezas == Piezas::Otra) l.lstDetalles = {LineaWeb(900, 104, 1)};
    if (piezas == Piezas::Ninguna) l.lstDetalles.clear();
    return l;
  };
  clPedidoReimpresion conError = Estado(1);
  const QString otra = QStringLiteral("el back office tiene otra venta con la serie A y el folio 7 (id 612)");
  const QString indistinta = QStringLiteral(
      "el back office tiene una venta con la serie A y el folio 7 (id 612) que no se distingue de esta");
  const struct {
    const char* caso;
    std::optional<QList<clPedidoReimpresion>> leidas;
    double importe;
    int fallidas;
    sync::Duplicado veredicto;
    int idWeb;
    QString motivo;
    const char* diferencia;
  } casos[] = {
      // clang-format off
      {"this sale", QList{Estado(0), venta(612, 1, 130)}, 130, 0, sync::Duplicado::EstaVenta, 612, {}, ""},
      {"this sale, its header alone there", QList{Estado(0), venta(612, 1, 130, kTermino, Piezas::Ninguna)}, 130, 0, sync::Duplicado::EstaVenta, 612, {}, ""},
      {"this sale, its total a cent off", QList{Estado(0), venta(612, 1, 97.45)}, 97.44, 0, sync::Duplicado::EstaVenta, 612, {}, "el back office la tiene con un total de 97.45; aquí se cobró 97.44"},
      {"this sale, a half cent rounded up there", QList{Estado(0), venta(612, 1, 100.01)}, 100.005, 0, sync::Duplicado::EstaVenta, 612, {}, ""},
      {"this sale, cancelled there", QList{Estado(0), Cancelado(venta(612, 1, 130))}, 130, 0, sync::Duplicado::EstaVentaCancelada, 612, {}, ""},
      {"this sale, cancelled there, beside a refused element", QList{conError, Cancelado(venta(612, 1, 130))}, 130, 0, sync::Duplicado::EstaVentaCancelada, 612, {}, ""},
      {"its moment in the back office's zone, its line there", QList{Estado(0), venta(612, 1, 130, enSuZona)}, 130, 0, sync::Duplicado::EstaVenta, 612, {}, ""},
      {"its moment rounded to the minute, its line there", QList{Estado(0), venta(612, 1, 130, alMinuto)}, 130, 0, sync::Duplicado::EstaVenta, 612, {}, ""},
      {"its moment a second later, cancelled there with its line", QList{Estado(0), Cancelado(venta(612, 1, 130, kTermino.addSecs(1)))}, 130, 0, sync::Duplicado::EstaVentaCancelada, 612, {}, ""},
      {"no moment, its line there", QList{Estado(0), venta(612, 1, 130, {})}, 130, 0, sync::Duplicado::EstaVenta, 612, {}, ""},
      {"its moment in the back office's zone, its header alone", QList{Estado(0), venta(612, 1, 130, enSuZona, Piezas::Ninguna)}, 130, 0, sync::Duplicado::Indistinta, 0, indistinta, ""},
      {"the empty moment, its header alone", QList{Estado(0), venta(612, 1, 130, minimo, Piezas::Ninguna)}, 130, 0, sync::Duplicado::Indistinta, 0, indistinta, ""},
      {"no moment, cancelled, its header alone: nothing stops", QList{Estado(0), Cancelado(venta(612, 1, 130, {}, Piezas::Ninguna))}, 130, 0, sync::Duplicado::Indistinta, 0, indistinta, ""},
      {"its moment rounded to the minute, another sale's line", QList{Estado(0), venta(612, 1, 130, alMinuto, Piezas::Otra)}, 130, 0, sync::Duplicado::OtraVenta, 0, otra, ""},
      {"another moment", QList{Estado(0), venta(612, 1, 130, kTermino.addSecs(754))}, 130, 0, sync::Duplicado::OtraVenta, 0, otra, ""},
      {"another moment, cancelled", QList{Estado(0), Cancelado(venta(612, 1, 130, kTermino.addSecs(754)))}, 130, 0, sync::Duplicado::OtraVenta, 0, otra, ""},
      {"another register", QList{Estado(0), venta(612, 2, 130)}, 130, 0, sync::Duplicado::OtraVenta, 0, otra, ""},
      {"another id under its series and folio", QList{Estado(0), venta(613, 1, 130)}, 130, 0, sync::Duplicado::SinLectura, 0, {}, ""},
      {"nothing under its series and folio", QList{Estado(0)}, 130, 0, sync::Duplicado::SinLectura, 0, {}, ""},
      {"nothing under its series and folio, third run", QList{Estado(0)}, 130, 2, sync::Duplicado::SinLecturaRepetida, 0, QStringLiteral("el back office no responde la consulta"), ""},
      {"an error status", QList{Estado(1)}, 130, 0, sync::Duplicado::SinLectura, 0, {}, ""},
      {"no answer", std::nullopt, 130, 0, sync::Duplicado::SinLectura, 0, {}, ""},
      {"no answer, third run", std::nullopt, 130, 2, sync::Duplicado::SinLecturaRepetida, 0, QStringLiteral("el back office no responde la consulta"), ""},
      // clang-format on
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    sync::Relectura r;
    r.IdPedidoWeb = 612;
    r.Serie = QStringLiteral("A");
    r.Folio = 7;
    r.IdCaja = 1;
    r.Termino = kTermino;
    r.Importe = caso.importe;
    // None of its pieces went from here: a line of product 101, a payment of 50.
    TPedidoDetalle linea;
    linea.IdDetalleLocal = 1;
    linea.IdProducto = 101;
    linea.Cantidad = 1;
    r.Lineas = {linea};
    r.LineasEnCurso = {1};
    r.Pagos = {{10, 50, false, true}};
    r.Leidas = caso.leidas;
    r.LecturasFallidas = caso.fallidas;
    const sync::JuicioDuplicado j = sync::JuzgarDuplicado(r);
    EXPECT_EQ(j.veredicto, caso.veredicto);
    EXPECT_EQ(j.IdPedidoWeb, caso.idWeb);
    EXPECT_EQ(j.Motivo, caso.motivo);
    EXPECT_EQ(j.Diferencia, QString::fromUtf8(caso.diferencia));
    if (caso.veredicto == sync::Duplicado::EstaVenta) {
      const bool linea = caso.leidas->last().lstDetalles.size() == 1;
      EXPECT_EQ(j.Piezas.LineasHalladas,
                (linea ? QList<std::pair<int, int>>{{1, 900}} : QList<std::pair<int, int>>{}));
      EXPECT_EQ(j.Piezas.PagosAusentes, QList<int>{10});
    }
  }
}

// A header that never went from here, answered as a duplicate (a store
// copied before its sale went sends it again, or a restored store sells the
// same goods under the same folio): the record is this sale's only under
// its moment to the second, in any zone's wall time; under a rounded or
// missing moment it is another sale's, however its pieces match.
TEST(RelecturaVenta, ANeverSentHeadersDuplicateIsThisSaleOnlyUnderItsMomentToTheSecond) {
  const auto registro = [](const QDateTime& termino) {
    clPedidoReimpresion l = Registro(0, false, 612);
    l.Pedido.IdCaja = 1;
    l.Pedido.ImporteTotal = Decimal::DesdeDouble(130);
    l.Pedido.FechaHoraTermino = termino;
    return l;
  };
  const struct {
    const char* caso;
    QDateTime termino;
    sync::Duplicado veredicto;
  } casos[] = {
      {"its moment", kTermino, sync::Duplicado::EstaVenta},
      {"its moment with another offset", kTermino.toOffsetFromUtc(-6 * 3600), sync::Duplicado::EstaVenta},
      {"its wall time six hours behind", kTermino.addSecs(-6 * 3600), sync::Duplicado::EstaVenta},
      {"rounded to the minute", kTermino.addSecs(-12), sync::Duplicado::OtraVenta},
      {"a second later", kTermino.addSecs(1), sync::Duplicado::OtraVenta},
      {"no moment", QDateTime(), sync::Duplicado::OtraVenta},
      {"another moment", kTermino.addSecs(754), sync::Duplicado::OtraVenta},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    sync::Relectura r;
    r.IdPedidoWeb = 612;
    r.Serie = QStringLiteral("A");
    r.Folio = 7;
    r.IdCaja = 1;
    r.Termino = kTermino;
    r.Importe = 130;
    r.NuncaEnviada = true;
    TPedidoDetalle linea;
    linea.IdDetalleLocal = 1;
    linea.IdProducto = 101;
    linea.Cantidad = 1;
    r.Lineas = {linea};
    r.LineasEnCurso = {1};
    r.Pagos = {{10, 50, false, true}};
    r.Leidas = QList{Estado(0), registro(caso.termino)};
    const sync::JuicioDuplicado j = sync::JuzgarDuplicado(r);
    EXPECT_EQ(j.veredicto, caso.veredicto);
    EXPECT_EQ(j.IdPedidoWeb, caso.veredicto == sync::Duplicado::EstaVenta ? 612 : 0);
  }
}

// What a moment written back says of the sale's: only one that truly
// differs tells another sale; a zone's whole hours, a coarser unit, a
// second's rounding or no moment at all cannot tell.
TEST(RelecturaVenta, OnlyAMomentThatTrulyDiffersTellsAnotherSale) {
  sync::SenasVenta venta;
  venta.Termino = QDateTime(QDate(2026, 12, 15), QTime(15, 30, 37), Qt::UTC);
  const QString sinZona = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
  const struct {
    QString texto;
    sync::Momento momento;
  } casos[] = {
      {QStringLiteral("2026-12-15T15:30:37+00:00"), sync::Momento::Mismo},
      {QStringLiteral("2026-12-15T15:30:37.4730000Z"), sync::Momento::Mismo},
      {QStringLiteral("2026-12-15T09:30:37-06:00"), sync::Momento::Mismo},
      {venta.Termino.toOffsetFromUtc(-6 * 3600).toString(sinZona), sync::Momento::Incierto},
      {venta.Termino.toOffsetFromUtc(9 * 3600).toString(sinZona), sync::Momento::Incierto},
      {QStringLiteral("2026-12-15T15:31:00Z"), sync::Momento::Incierto},
      {QStringLiteral("2026-12-15T15:30:00Z"), sync::Momento::Incierto},
      {QStringLiteral("2026-12-15T09:31:00-06:00"), sync::Momento::Incierto},
      {QStringLiteral("2026-12-15T15:00:00Z"), sync::Momento::Incierto},
      {QStringLiteral("2026-12-15T00:00:00Z"), sync::Momento::Incierto},
      {QStringLiteral("2026-12-15T15:30:38Z"), sync::Momento::Incierto},
      {QStringLiteral("0001-01-01T00:00:00"), sync::Momento::Incierto},
      {{}, sync::Momento::Incierto},
      {QStringLiteral("2026-12-15T15:30:39Z"), sync::Momento::Otro},
      {QStringLiteral("2026-12-15T15:31:37Z"), sync::Momento::Otro},
      {QStringLiteral("2026-12-15T15:43:11Z"), sync::Momento::Otro},
      {QStringLiteral("2026-12-15T15:31:01Z"), sync::Momento::Otro},
      {QStringLiteral("2026-12-16T06:30:37Z"), sync::Momento::Otro},
      {QStringLiteral("2026-12-14T15:30:37Z"), sync::Momento::Otro},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto.toStdString());
    backoffice::clPedidoComercial registro;
    if (!c.texto.isEmpty()) {
      ASSERT_TRUE(backoffice::soap::LeerFechaHora(c.texto, registro.FechaHoraTermino));
    }
    EXPECT_EQ(sync::MomentoDe(registro, venta), c.momento);
  }
}

// A duplicate's record of this sale settles its payments and lines only
// when they match one to one: a line none of them claims, or a paid amount
// no set of them adds up to, makes it another sale's.
TEST(RelecturaVenta, ADuplicatesRecordSettlesThePiecesOnlyOneToOne) {
  const struct {
    const char* caso;
    clPedidoReimpresion leida;
    Veredicto veredicto;
  } casos[] = {
      {"the line and payment there", Registro(150, true), Veredicto::Encontrada},
      {"nothing of them there", Registro(50, false), Veredicto::AusenteCreida},
      {"paid what no set adds up to", Registro(80, true), Veredicto::NoEsEstaVenta},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    sync::Relectura r = Venta();
    r.UnoAUno = true;
    r.EsperaPasada = true;
    r.Leidas = QList<clPedidoReimpresion>{caso.leida};
    EXPECT_EQ(sync::Juzgar(r).veredicto, caso.veredicto);
  }
  // Another sale's extra line: none of this sale's claims it.
  sync::Relectura r = Venta();
  r.UnoAUno = true;
  r.EsperaPasada = true;
  clPedidoReimpresion conOtra = Registro(150, true);
  conOtra.lstDetalles << LineaWeb(902, 104, 1);
  r.Leidas = QList<clPedidoReimpresion>{conOtra};
  EXPECT_EQ(sync::Juzgar(r).veredicto, Veredicto::NoEsEstaVenta);
}

// Money is compared in whole cents, rounded half away from zero from its
// decimal text: the binary value of 100.005 or 1.005 does not decide.
TEST(RelecturaVenta, MoneyIsComparedInWholeCents) {
  const struct {
    const char* texto;
    qint64 centavos;
  } textos[] = {{"97.44", 9744}, {"100.005", 10001}, {"100.0049", 10000}, {"-0.005", -1},
                {"116", 11600},  {"+3.999", 400},    {".5", 50},          {"0.00", 0}};
  for (const auto& t : textos) {
    SCOPED_TRACE(t.texto);
    Decimal d;
    ASSERT_TRUE(Decimal::DesdeTexto(QString::fromLatin1(t.texto), d));
    EXPECT_EQ(sync::Centavos(d), t.centavos);
  }
  EXPECT_EQ(sync::Centavos(100.005), 10001);
  EXPECT_EQ(sync::Centavos(1.005), 101);
  EXPECT_EQ(sync::Centavos(0.1 + 0.2), 30);
}

// The moment is one instant to the second, however the back office writes
// it back: with its own offset, in UTC, without an offset (the shop's local
// time) or with a fraction of the second.
TEST(RelecturaVenta, TheMomentIsOneInstantHoweverItIsWrittenBack) {
  sync::SenasVenta venta;
  venta.Serie = QStringLiteral("A");
  venta.Folio = 7;
  venta.IdCaja = 1;
  venta.Termino = QDateTime(QDate(2026, 12, 15), QTime(9, 58, 12), Qt::LocalTime);
  const QString local = venta.Termino.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
  const QString utc = venta.Termino.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
  const QString otraZona = venta.Termino.toOffsetFromUtc(-6 * 3600).toString(Qt::ISODate);
  const struct {
    QString texto;
    bool esta;
  } casos[] = {
      {local, true},
      {local + QStringLiteral(".0000000"), true},
      {local + QStringLiteral(".999"), true},
      {utc + QStringLiteral("Z"), true},
      {otraZona, true},
      {venta.Termino.addSecs(1).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")), false},
      {venta.Termino.addSecs(-1).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.999")), false},
      {utc + QStringLiteral("+01:00"), false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto.toStdString());
    backoffice::clPedidoComercial registro;
    registro.Serie = venta.Serie;
    registro.Folio = venta.Folio;
    registro.IdCaja = venta.IdCaja;
    ASSERT_TRUE(backoffice::soap::LeerFechaHora(c.texto, registro.FechaHoraTermino));
    EXPECT_EQ(sync::EsEstaVenta(registro, venta), c.esta);
  }
}

}  // namespace
}  // namespace zarvo::pruebas

namespace zarvo::pruebas {
namespace {

// The id a manager typed for a sale listed without one is taken only where
// the back office keeps that sale: its series, folio and register, a moment
// that does not truly differ, nothing in it but its own pieces. Any
// other record is named; an id no answered sale holds is said to be none; a
// read that cannot be made tells nothing.
TEST(RelecturaVenta, ATypedIdIsTheSaleOnlyWhereItsRecordCanBeIt) {
  using sync::DuenoId;
  const auto vacio = [](int id, int caja = 1) {
    clPedidoReimpresion l = Registro(0, false, id);
    l.lstDetalles.clear();
    l.Pedido.IdCaja = caja;
    return l;
  };
  const auto otroMomento = [&](int id) {
    clPedidoReimpresion l = vacio(id);
    l.Pedido.FechaHoraTermino = kTermino.addSecs(-3 * 3600 - 1234);
    return l;
  };
  const auto sinMomento = [&](int id) {
    clPedidoReimpresion l = vacio(id);
    l.Pedido.FechaHoraTermino = {};
    return l;
  };
  const auto seisHoras = [&](int id) {
    clPedidoReimpresion l = vacio(id);
    l.Pedido.FechaHoraTermino = kTermino.addSecs(-6 * 3600);
    return l;
  };
  const auto conPago = [&](int id) {
    clPedidoReimpresion l = vacio(id);
    l.Pedido.ImportePagado = Decimal::DesdeDouble(0.01);
    return l;
  };
  const auto ajena = [&](int id) {
    clPedidoReimpresion l = vacio(id);
    l.lstDetalles = {LineaWeb(902, 999, 1)};
    return l;
  };
  backoffice::clPedidoComercial a101;
  a101.IdPedido = 4001;
  a101.Serie = QStringLiteral("A");
  a101.Folio = 101;
  a101.IdCaja = 2;
  backoffice::clPedidoComercial exito;  // the status element
  const QList<backoffice::clPedidoComercial> periodo{exito, a101};
  backoffice::clPedidoComercial fallo;
  fallo.IdPedido = 1;
  const std::optional<QList<backoffice::clPedidoComercial>> ninguno;
  const struct {
    const char* caso;
    std::optional<QList<clPedidoReimpresion>> leidas;
    int id;
    std::optional<QList<backoffice::clPedidoComercial>> delPeriodo;
    DuenoId veredicto;
    QString motivo;
  } casos[] = {
      {"its record, its instant with an offset",
       QList{Estado(0), vacio(500)},
       500,
       ninguno,
       DuenoId::EstaVenta,
       {}},
      {"its record, a wall time six hours behind",
       QList{Estado(0), seisHoras(500)},
       500,
       ninguno,
       DuenoId::EstaVenta,
       {}},
      {"its record, no moment", QList{Estado(0), sinMomento(500)}, 500, ninguno, DuenoId::EstaVenta, {}},
      {"one of two records where it is kept",
       QList{Estado(0), vacio(499), vacio(500)},
       500,
       ninguno,
       DuenoId::EstaVenta,
       {}},
      {"where it is kept, another moment", QList{Estado(0), otroMomento(500)}, 500, ninguno,
       DuenoId::OtraVenta,
       QStringLiteral("El id 500 es de otra venta A7 en el back office: su momento no es el de esta.")},
      {"another register's", QList{Estado(0), vacio(500, 2)}, 500, ninguno, DuenoId::OtraVenta,
       QStringLiteral("El id 500 es de otra venta A7, de la caja 2, en el back office.")},
      {"a line that is none of its own", QList{Estado(0), ajena(500)}, 500, ninguno, DuenoId::OtraVenta,
       QStringLiteral("El id 500 tiene en el back office líneas o pagos que no son los de esta venta: no se "
                      "puede tomar como esta venta.")},
      {"a cent paid none of its payments adds up to", QList{Estado(0), conPago(500)}, 500, ninguno,
       DuenoId::OtraVenta,
       QStringLiteral("El id 500 tiene en el back office líneas o pagos que no son los de esta venta: no se "
                      "puede tomar como esta venta.")},
      // Another copy of this store sent them: its own record all the same.
      {"its own lines and payments",
       QList{Estado(0), Registro(150, true)},
       500,
       ninguno,
       DuenoId::EstaVenta,
       {}},
      {"one of its lines and one payment",
       QList{Estado(0), Registro(50, false)},
       500,
       ninguno,
       DuenoId::EstaVenta,
       {}},
      {"its own pieces, cancelled there",
       QList{Estado(0), Cancelado(Registro(150, true))},
       500,
       ninguno,
       DuenoId::EstaVenta,
       {}},
      {"another sale of its days", QList{Estado(0), vacio(500)}, 4001, periodo, DuenoId::OtraVenta,
       QStringLiteral("El id 4001 es de la venta A101 en el back office.")},
      {"no sale holds it", QList{Estado(0), vacio(500)}, 987654, periodo, DuenoId::SinVenta,
       QStringLiteral(
           "El back office no tiene una venta con el id 987654 (ni con la serie y el folio de esta "
           "venta, ni entre las ventas de sus fechas).")},
      {"not where it is kept, its days not read", QList{Estado(0)}, 4001, ninguno, DuenoId::OtraVenta,
       QStringLiteral(
           "El id 4001 no es de esta venta en el back office: no está con su serie A, su folio 7 y "
           "su caja 1.")},
      {"not where it is kept, its days refused", QList{Estado(0)}, 4001,
       QList<backoffice::clPedidoComercial>{fallo, a101}, DuenoId::OtraVenta,
       QStringLiteral(
           "El id 4001 no es de esta venta en el back office: no está con su serie A, su folio 7 y "
           "su caja 1.")},
      {"no read", std::nullopt, 500, ninguno, DuenoId::SinLectura,
       QStringLiteral("el back office no responde la consulta")},
      {"a refused read, its record in it", QList{Estado(1), vacio(500)}, 500, ninguno, DuenoId::SinLectura,
       QStringLiteral("el back office no responde la consulta")},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    // Its header alone went from here: none of its pieces.
    sync::Relectura r = Venta();
    r.IdPedidoWeb = 0;
    r.Lineas[0].IdDetallePedido = 0;
    r.Lineas[0].EnviadoWeb = false;
    r.LineasEnCurso = {1, 2};
    r.Pagos = {{10, 50, false, true}, {11, 100, false, true}};
    r.Leidas = caso.leidas;
    const sync::JuicioId j = sync::JuzgarIdTecleado(r, caso.id, caso.delPeriodo);
    EXPECT_EQ(j.veredicto, caso.veredicto);
    EXPECT_EQ(j.Motivo, caso.motivo);
  }
}

}  // namespace
}  // namespace zarvo::pruebas

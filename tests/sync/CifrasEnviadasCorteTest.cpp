// What a manager is shown of a cut's pieces whose answer was lost is what
// their requests carried, as the cut upload kept it: each form of each sale
// as it went, through later runs and answers about other forms, and the
// header's forms as they then went under it.

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <map>
#include <optional>
#include <ostream>

#include "core/formats/Mascaras.h"
#include "register/corte/LNCortesCaja.h"
#include "sync/CifrasEnviadasCorte.h"
#include "sync/ComprobacionIdCorte.h"
#include "sync/EnvioCortes.h"
#include "sync/LNPorConfirmar.h"
#include "sync/TiendaEnvio.h"

namespace zarvo::pruebas {
namespace {

using Guion = BackofficeFalso::Guion;
using Modo = Guion::Modo;

const QString C = QStringLiteral("AgregarCorteCajaRetornaId2"),
              F = QStringLiteral("AgregarFormaPagoCorteCaja");

Guion Script(Modo modo, int llamada = 0) {
  Guion g;
  g.modo = modo;
  g.llamada = llamada;
  return g;
}

Guion Serie(QList<Modo> modos) {
  Guion g;
  g.serie = std::move(modos);
  return g;
}

QString Centavos(double valor) { return QString::number(valor, 'f', 2); }

// Two sales of register 1, sent up, then cut: ORD-1 of 60 (40 cash, 20 by
// card) and ORD-2 of 21.50 (25 cash, 3.50 change). The cut's forms go in
// that order: ORD-1's cash (request 1), its card (2), ORD-2's cash (3).
struct CorteDosVentas {
  CorteDosVentas() {
    t.ventas.Vendedor(3, QStringLiteral("Sofía"));
    t.ventas.Moneda(1, QStringLiteral("MXN"), QStringLiteral("Peso"), QStringLiteral("Pesos"));
    Venta("1", 60, {{QStringLiteral("Efectivo"), 40, 0}, {QStringLiteral("Tarjeta de crédito"), 20, 0}});
    Venta("2", 21.5, {{QStringLiteral("Efectivo"), 25, 3.5}});
    EXPECT_TRUE(t.Correr([](sync::ContextoEnvio& c) { return sync::EnviarVentasAPosDemanda(c); }).Correcto);
    CajaCorte caja;
    caja.IdCaja = 1;
    caja.IdAlmacen = 1;
    caja.IdEmpresa = 1;
    caja.Usuario = QStringLiteral("cajero");
    caja.ClaveMonedaBase = QStringLiteral("MXN");
    caja.Formatos = MascarasPorDecimales(2);
    const ResultadoCorte r = AceptarCorte(t.conexion, caja, QString(), ahora.addSecs(-600));
    EXPECT_EQ(r.Resultado, ResultadoCorte::Estado::Realizado) << r.Mensaje.toStdString();
    idCorte = r.IdCorte;
    t.backoffice.Limpiar();
  }

  void Venta(const char* folio, double total, const QList<PagoGuardado>& pagos) {
    VentaGuardada v = VentaFixture(QString::fromLatin1(folio));
    v.Lineas = {{101, 1, total, total, total}};
    v.Pagos = pagos;
    v.FechaTermino = ahora.addSecs(-7200);
    const int id = t.ventas.Guardar(v);
    bd::Sentencia pago = t.conexion.Preparar(
        "INSERT INTO IdsPagosCompras (TotalPago, IdPedido, NumeroOrdenPedido) SELECT ImporteTotal, ID, "
        "NumeroOrden FROM IdsPedidos WHERE ID = :PId");
    pago.Enlazar("PId", id).Ejecutar();
  }

  // The cut upload alone, as a run does it after the sales.
  sync::ResultadoEnvio Subir() {
    return t.Correr([](sync::ContextoEnvio& c) {
      sync::ResultadoEnvio r = sync::ActualizarCorteCajaPedidos(c);
      r.Sumar(sync::AgregarCorteCajaRetornaDatoAutomatico(c));
      return r;
    });
  }

  QString Forma(const char* forma, int venta) const {
    return QStringLiteral("forma de pago %1 de la venta ORD-%2 (corte de caja %3)")
        .arg(QString::fromUtf8(forma))
        .arg(venta)
        .arg(idCorte);
  }

  std::optional<sync::TPorConfirmar> Listada(const QString& descripcion) {
    for (const sync::TPorConfirmar& p : sync::ObtenerPorConfirmar(t.conexion))
      if (p.Descripcion == descripcion) return p;
    return std::nullopt;
  }

  TiendaEnvio t;
  const QDateTime ahora = QDateTime::currentDateTime();
  int idCorte = 0;
};

// A listed form as a manager sees it: its name, what it says went and its amount.
QString Mostrada(const sync::TPorConfirmar& p) {
  return p.Descripcion + QStringLiteral(": ") + p.Enviado + QStringLiteral(" | ") +
         (p.Importe ? Centavos(*p.Importe) : QStringLiteral("sin importe"));
}

// The same for the n-th form request the back office received (from 1).
QString Llevada(const QString& descripcion, const BackofficeFalso::PeticionRecibida& r) {
  return descripcion +
         QStringLiteral(": se envió importe %1, cambio %2, tipo de cambio %3 | ")
             .arg(r.Parametro(QStringLiteral("Importe")), r.Parametro(QStringLiteral("Cambio")),
                  r.Parametro(QStringLiteral("ValorTipoCambio"))) +
         Centavos(r.Parametro(QStringLiteral("Importe")).toDouble());
}

// Which form request each listed form must show: (venta, forma, request).
struct Esperada {
  int venta;
  const char* forma;
  int peticion;
};

void MuestraLoQueLlevo(CorteDosVentas& c, const QList<Esperada>& esperadas) {
  const QList<BackofficeFalso::PeticionRecibida> peticiones = c.t.De(F);
  QStringList mostradas, llevadas;
  for (const sync::TPorConfirmar& p : sync::ObtenerPorConfirmar(c.t.conexion))
    if (p.Tipo == sync::TipoPorConfirmar::FormaPagoCorte) mostradas << Mostrada(p);
  for (const Esperada& e : esperadas) {
    ASSERT_LE(e.peticion, peticiones.size());
    llevadas << Llevada(c.Forma(e.forma, e.venta), peticiones[e.peticion - 1]);
  }
  mostradas.sort();
  llevadas.sort();
  EXPECT_EQ(mostradas, llevadas);
}

// Forms left in doubt by the first run (the back office applied them, its
// answer lost): each is listed with what its own request carried, not with
// another sale's cash nor with nothing kept, after that run and after a
// later one that sends what was left (ORD-1's refused card among it).
struct CasoFormasEnDuda {
  const char* caso;
  Guion guion;  // the first run's form requests
  QList<Esperada> esperadas;
  int peticionesDespues;  // form requests after the second run
};

void PrintTo(const CasoFormasEnDuda& c, std::ostream* os) { *os << c.caso; }

class FormasEnDuda : public ::testing::TestWithParam<CasoFormasEnDuda> {};

TEST_P(FormasEnDuda, EachShowsWhatItsOwnRequestCarried) {
  const CasoFormasEnDuda& caso = GetParam();
  CorteDosVentas c;
  c.t.backoffice.Programar(F, caso.guion);
  c.Subir();
  c.t.backoffice.Programar(F, {});
  {
    SCOPED_TRACE("first run");
    MuestraLoQueLlevo(c, caso.esperadas);
  }
  c.Subir();
  SCOPED_TRACE("second run");
  EXPECT_EQ(c.t.De(F).size(), caso.peticionesDespues);
  MuestraLoQueLlevo(c, caso.esperadas);
}

INSTANTIATE_TEST_SUITE_P(
    CifrasEnviadasCorte, FormasEnDuda,
    ::testing::Values(
        CasoFormasEnDuda{"EveryForm",
                         Script(Modo::FallaTrasAplicar),
                         {{1, "Efectivo", 1}, {1, "Tarjeta de crédito", 2}, {2, "Efectivo", 3}},
                         3},
        CasoFormasEnDuda{"TheSecondSalesCash", Script(Modo::FallaTrasAplicar, 3), {{2, "Efectivo", 3}}, 3},
        CasoFormasEnDuda{
            "TheFirstSalesCashTheRunStopped", Script(Modo::PierdeRespuesta, 1), {{1, "Efectivo", 1}}, 3},
        CasoFormasEnDuda{"TheFirstSalesCashItsCardRefused",
                         Serie({Modo::FallaTrasAplicar, Modo::EstadoDistinto}),
                         {{1, "Efectivo", 1}},
                         4}),
    [](const auto& info) { return std::string(info.param.caso); });

// Every form left in doubt, then a manager answers one: the others keep
// showing what their requests carried, after the answer and after the run
// that sends again what did not arrive.
struct CasoRespuesta {
  const char* caso;
  Esperada contestada;
  bool llego;
  QList<Esperada> quedan;
  int peticionesDespues;
};

void PrintTo(const CasoRespuesta& c, std::ostream* os) { *os << c.caso; }

class RespuestaOtraForma : public ::testing::TestWithParam<CasoRespuesta> {};

TEST_P(RespuestaOtraForma, LeavesWhatTheOtherFormsShow) {
  const CasoRespuesta& caso = GetParam();
  CorteDosVentas c;
  c.t.backoffice.Programar(F, Script(Modo::FallaTrasAplicar));
  c.Subir();
  c.t.backoffice.Programar(F, {});
  const std::optional<sync::TPorConfirmar> p =
      c.Listada(c.Forma(caso.contestada.forma, caso.contestada.venta));
  ASSERT_TRUE(p);
  ASSERT_TRUE(sync::ResolverPorConfirmar(c.t.conexion, *p, caso.llego, 0, QStringLiteral("ana")));
  {
    SCOPED_TRACE("answered");
    MuestraLoQueLlevo(c, caso.quedan);
  }
  c.Subir();
  SCOPED_TRACE("next run");
  EXPECT_EQ(c.t.De(F).size(), caso.peticionesDespues);
  MuestraLoQueLlevo(c, caso.quedan);
}

INSTANTIATE_TEST_SUITE_P(CifrasEnviadasCorte, RespuestaOtraForma,
                         ::testing::Values(CasoRespuesta{"ItsCardArrived",
                                                         {1, "Tarjeta de crédito", 2},
                                                         true,
                                                         {{1, "Efectivo", 1}, {2, "Efectivo", 3}},
                                                         3},
                                           CasoRespuesta{"ItsCardDidNotArriveAndGoesAgain",
                                                         {1, "Tarjeta de crédito", 2},
                                                         false,
                                                         {{1, "Efectivo", 1}, {2, "Efectivo", 3}},
                                                         4},
                                           CasoRespuesta{"ItsCashArrived",
                                                         {1, "Efectivo", 1},
                                                         true,
                                                         {{1, "Tarjeta de crédito", 2}, {2, "Efectivo", 3}},
                                                         3},
                                           CasoRespuesta{"TheOtherSalesCashDidNotArriveAndGoesAgain",
                                                         {2, "Efectivo", 3},
                                                         false,
                                                         {{1, "Efectivo", 1}, {1, "Tarjeta de crédito", 2}},
                                                         4}),
                         [](const auto& info) { return std::string(info.param.caso); });

// A header whose answer was lost: a manager is shown the forms the cut
// sends after it, each summed over the two sales as its requests then carry
// it under the id the manager typed.
TEST(CifrasEnviadasCorte, AHeaderInDoubtShowsTheFormsThatThenGoUnderIt) {
  CorteDosVentas c;
  c.t.backoffice.Programar(C, Script(Modo::PierdeRespuesta, 1));
  c.Subir();
  c.t.backoffice.Programar(C, {});
  std::optional<sync::TPorConfirmar> encabezado;
  for (const sync::TPorConfirmar& p : sync::ObtenerPorConfirmar(c.t.conexion))
    if (p.Tipo == sync::TipoPorConfirmar::EncabezadoCorte) encabezado = p;
  ASSERT_TRUE(encabezado);
  const sync::CifrasId cifras = sync::CifrasParaComparar(c.t.conexion, *encabezado);
  const std::optional<sync::EncabezadoEnviado> guardado = sync::EncabezadoEnviado::Leer(c.t.Valor(
      QStringLiteral("SELECT EncabezadoEnviado FROM IdsCortesEncabezado WHERE ID = %1").arg(c.idCorte)));
  ASSERT_TRUE(guardado);
  auto cortes = c.t.backoffice.CortesRecibidos();
  ASSERT_EQ(cortes.size(), 1);
  ASSERT_TRUE(cortes[0].formas.isEmpty());

  ASSERT_TRUE(sync::ResolverPorConfirmar(c.t.conexion, *encabezado, true, cortes[0].IdCorteCaja,
                                         QStringLiteral("ana")));
  c.Subir();
  cortes = c.t.backoffice.CortesRecibidos();
  ASSERT_EQ(cortes.size(), 1);
  ASSERT_EQ(cortes[0].formas.size(), 3);
  std::map<QString, double> enviadas;
  for (const auto& f : cortes[0].formas) enviadas[f.value("IdFormaPago")] += f.value("Importe").toDouble();
  const QString nombres[] = {{}, QStringLiteral("Efectivo"), QStringLiteral("Tarjeta de crédito")};
  QStringList porForma;
  for (const auto& [id, importe] : enviadas) porForma << nombres[id.toInt()] + u' ' + Centavos(importe);
  EXPECT_EQ(porForma,
            (QStringList{QStringLiteral("Efectivo 65.00"), QStringLiteral("Tarjeta de crédito 20.00")}));
  // The forms are named as what goes after the header, never as figures
  // the record under the id holds yet.
  EXPECT_TRUE(cifras.Nota.contains(QStringLiteral("Se enviarán: ") + porForma.join(QStringLiteral(", "))))
      << cifras.Nota.toStdString();
  for (const QString& linea : cifras.Cifras)
    EXPECT_FALSE(linea.contains(QStringLiteral("Efectivo"))) << linea.toStdString();

  std::map<QString, double> guardadas;
  for (const sync::EncabezadoEnviado::Forma& f : guardado->Formas) guardadas[f.Clave] += f.Importe;
  EXPECT_EQ(guardadas, enviadas);
}

}  // namespace
}  // namespace zarvo::pruebas

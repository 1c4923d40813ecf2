// The login page's notice at a start names every sale the store holds open,
// as a log-out names it; the notice the last session's end wrote keeps its
// words for those sales and adds only what the store cannot say.

#include <gtest/gtest.h>

#include "core/Logs.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "payment/LNMovtos.h"
#include "sale/VentasEnEsperaInicio.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;

namespace {

const QString kFA8 =
    QStringLiteral("Venta FA-8 en espera en Caja 1: se retoma en esa caja, en Ventas (Alt+V)");
const QString kFR2 =
    QStringLiteral("Venta FR-2 en espera en Caja Ágil: se retoma en esa caja, con Buscar Venta (Alt+V)");
const QString kFA9 =
    QStringLiteral("Venta FA-9 en espera en Caja 1: se retoma en esa caja, con Buscar Venta (Alt+V)");
// FR-2 held from the sale page of its register, as that page's log-out names it.
const QString kFR2EnVentas =
    QStringLiteral("Venta FR-2 en espera en Caja Ágil: se retoma en esa caja, en Ventas (Alt+V)");

// Register 3 "Caja 1" sells on the sale page, register 5 "Caja Ágil" is for
// quick sales. Open: FA-8 (Caja 1), FR-2 (Caja Ágil), FA-9 (Caja 1, paid in
// part), held in that order; FA-7 was paid.
class VentasEnEsperaInicio : public ::testing::Test {
 protected:
  VentasEnEsperaInicio() {
    conexion = bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("p.s3db")), "clave");
    CrearTablasBD(conexion);
    Caja(3, QStringLiteral("Caja 1"), false);
    Caja(5, QStringLiteral("Caja Ágil"), true);
    Venta(QStringLiteral("FA"), 7, 3, 2, QStringLiteral("2026-12-13 18:00:00"));
    Venta(QStringLiteral("FA"), 8, 3, 1, QStringLiteral("2026-12-13 19:00:00"));
    Venta(QStringLiteral("FR"), 2, 5, 1, QStringLiteral("2026-12-14 09:00:00"));
    const int enParte = Venta(QStringLiteral("FA"), 9, 3, 1, QStringLiteral("2026-12-14 10:00:00"));
    bd::Sentencia pago = conexion.Preparar(
        "INSERT INTO idsMovtosVentas (IdVenta, TipoMovimiento, Referencia, ImporteMovimiento) VALUES "
        "(:PId, :PTipo, :PReferencia, 5)");
    pago.Enlazar("PId", enParte).Enlazar("PTipo", kMovtoAbono).Enlazar("PReferencia", kReferenciaPago);
    pago.Ejecutar();
  }

  void Caja(int id, const QString& nombre, bool agil) {
    bd::Sentencia s = conexion.Preparar(
        "INSERT INTO idsInformacionVendedor (IdCaja, Caja, TipoCaja, IdEmpresa, ParaVentaAgil, Usuario, "
        "UsaSerieFolio, PermisoCorte, PagoDefault) VALUES (:PId, :PCaja, 1, 1, :PAgil, 'cajero', 'True', "
        "'False', 'False')");
    s.Enlazar("PId", QString::number(id)).Enlazar("PCaja", nombre).Enlazar("PAgil", agil ? 1 : 0);
    s.Ejecutar();
  }
  int Venta(const QString& serie, int folio, int caja, int estatus, const QString& fecha) {
    bd::Sentencia s = conexion.Preparar(
        "INSERT INTO IdsPedidos (Serie, FolioVenta, IdCaja, IdEmpresa, IdEstatus, Fecha) VALUES (:PSerie, "
        ":PFolio, :PCaja, 1, :PEstatus, :PFecha)");
    s.Enlazar("PSerie", serie)
        .Enlazar("PFolio", folio)
        .Enlazar("PCaja", caja)
        .Enlazar("PEstatus", QString::number(estatus))
        .Enlazar("PFecha", fecha);
    s.Ejecutar();
    return int(conexion.UltimoIdInsertado());
  }
  // The store's lines, then the others.
  QStringList Aviso(const QStringList& guardado) {
    const AvisoInicio aviso = AvisoVentasEnEsperaAlIniciar(conexion, guardado.join(u'\n'));
    return aviso.Propio.split(u'\n', Qt::SkipEmptyParts) + aviso.Archivo.split(u'\n', Qt::SkipEmptyParts);
  }

  pruebas::CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion;
};

TEST_F(VentasEnEsperaInicio, WithoutANoticeEveryOpenSaleIsNamedOldestFirstWhereItIsTakenUp) {
  EXPECT_EQ(Aviso({}), (QStringList{kFA8, kFR2, kFA9}));
}

TEST_F(VentasEnEsperaInicio, TheWrittenNoticeKeepsItsWordsAndAddsOnlyWhatTheStoreCannotSay) {
  struct Caso {
    const char* nombre;
    QStringList guardado;
    QStringList aviso;
  };
  const QString otra = QStringLiteral("Revise la impresora de tickets");
  const Caso casos[] = {
      {"the same lines, once each", {kFR2, kFA8, kFR2}, {kFR2, kFA8, kFA9}},
      {"the page the sale was left on", {kFR2EnVentas}, {kFR2EnVentas, kFA8, kFA9}},
      {"a sale paid since is gone",
       {QStringLiteral("Venta FA-7 en espera en Caja 1: se retoma en esa caja, en Ventas (Alt+V)"), kFA8},
       {kFA8, kFR2, kFA9}},
      {"a sale of another register is not this one",
       {QStringLiteral("Venta FA-8 en espera en Caja 2: se retoma en esa caja, en Ventas (Alt+V)")},
       {kFA8, kFR2, kFA9}},
      {"a line on no sale stays, after the sales", {otra, kFA9}, {kFA9, kFA8, kFR2, otra}},
  };
  for (const Caso& c : casos) EXPECT_EQ(Aviso(c.guardado), c.aviso) << c.nombre;
}

// The page that held a sale last names its road, whatever its register:
// FR-2 held on the sale page of the quick-sale register, FA-8 taken up on
// the quick sale. Paid in part, it is taken up only on the quick sale.
TEST_F(VentasEnEsperaInicio, ASaleIsNamedByThePageThatHeldItLast) {
  const auto id = [this](const char* venta) {
    bd::Sentencia s =
        conexion.Preparar("SELECT ID FROM IdsPedidos WHERE Serie || '-' || FolioVenta = :PVenta");
    s.Enlazar("PVenta", QString::fromUtf8(venta));
    return s.Siguiente() ? s.Entero("ID") : 0;
  };
  const QString kFA8Agil =
      QStringLiteral("Venta FA-8 en espera en Caja 1: se retoma en esa caja, con Buscar Venta (Alt+V)");
  MarcarPaginaVentaEnEspera(conexion, id("FR-2"), false);
  MarcarPaginaVentaEnEspera(conexion, id("FA-9"), false);
  EXPECT_EQ(Aviso({}), (QStringList{kFA8, kFR2EnVentas, kFA9}));
  MarcarPaginaVentaEnEspera(conexion, id("FR-2"), true);
  MarcarPaginaVentaEnEspera(conexion, id("FA-8"), true);
  EXPECT_EQ(Aviso({}), (QStringList{kFA8Agil, kFR2, kFA9}));
}

TEST_F(VentasEnEsperaInicio, AStoreThatCannotBeReadLeavesTheWrittenNoticeAndIsLogged) {
  conexion.Ejecutar("DROP TABLE IdsPedidos");
  const QString otra = QStringLiteral("Revise la impresora de tickets");
  EXPECT_EQ(Aviso({otra, kFR2EnVentas}), (QStringList{kFR2EnVentas, otra}));
  EXPECT_TRUE(carpeta.Leer(QLatin1String(kLogExcepciones)).contains(QStringLiteral("ventas en espera")));
}

}  // namespace

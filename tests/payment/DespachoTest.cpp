// What prints after a payment and on each manual print: the method flags of
// the signed-in user's settings, the outside synchronisation lock and where
// the print was asked for.

#include <gtest/gtest.h>

#include <QStringList>

#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "payment/Despacho.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;

namespace {

// Records each output as a word: "T" a ticket ("T*" a reprint), "R" a
// remission, "E" the choice window, "X" the panel closed.
class SalidasGrabadas : public SalidasImpresion {
 public:
  // Returns the current value of the field, so a test can lift the lock between two calls on the
  // same despacho.
  bool Sincronizando() override { return bloqueo; }
  // The word is recorded before the result is returned, so a ticket that fails still leaves its
  // "T". The result decides whether a second copy is tried.
  bool Ticket(int idVenta, bool reimpresion) override {
    hechos << (reimpresion ? QStringLiteral("T*") : QStringLiteral("T"));
    ventas << idVenta;
    return ticketImprime;
  }
  void Remision(int idVenta, bool reimpresion) override {
    hechos << (reimpresion ? QStringLiteral("R*") : QStringLiteral("R"));
    ventas << idVenta;
  }
  void MostrarEleccion() override { hechos << QStringLiteral("E"); }
  void CerrarPanel() override { hechos << QStringLiteral("X"); }

  bool bloqueo = false;
  bool ticketImprime = true;
  QStringList hechos;
  // Sale ids of the tickets and remissions only. "E" and "X" add none, so this list can be shorter
  // than hechos.
  QList<int> ventas;
};

struct CasoDespacho {
  const char* metodo;  // TipoImpresion as the settings write it
  bool bloqueo;
  OrigenImpresion origen;
  // The expected words in order, joined by single spaces; empty when nothing may happen.
  const char* hechos;
};

// GoogleTest finds this overload through the namespace of the type and uses it to show the
// parameter of a failing case. Without it the struct would appear as raw bytes.
void PrintTo(const CasoDespacho& c, std::ostream* os) {
  *os << '"' << c.metodo << "\" bloqueo=" << c.bloqueo << " origen=" << int(c.origen);
}

using O = OrigenImpresion;
const char* const kT = "Ticket";
const char* const kR = "Remisión";
const char* const kB = "Ticket, Remisión";  // an older version's pair: read as the ticket
const char* const kN = "";

// Empty on purpose: it only ties the parameter type to the TEST_P below.
class MatrizDespacho : public ::testing::TestWithParam<CasoDespacho> {};

TEST_P(MatrizDespacho, PrintsWhatTheMethodAndTheOriginAskFor) {
  const CasoDespacho& c = GetParam();
  SalidasGrabadas salidas;
  salidas.bloqueo = c.bloqueo;
  DespachoImpresion despacho(salidas);
  bool ticket = false, remision = false;
  // Takes the same road as real settings, from stored text to two flags to the despacho, so the
  // rows also cover how the text is read.
  MetodosDeTipoImpresion(QString::fromUtf8(c.metodo), ticket, remision);
  despacho.EstablecerMetodos(ticket, remision);
  // The print after payment has its own entry point, the one that remembers which sale was already
  // printed. The manual origins go through Imprimir.
  if (c.origen == O::DespuesDelPago)
    despacho.ImprimirComprobanteVenta(41);
  else
    despacho.Imprimir(c.origen, 41);
  EXPECT_EQ(salidas.hechos.join(QLatin1Char(' ')), QString::fromUtf8(c.hechos));
  for (int id : salidas.ventas) EXPECT_EQ(id, 41);
}

// After payment the method decides, with a single copy. F7 gives two tickets and F8 one remission
// whatever the method, even with none set. Imprimir follows the method again, with two tickets or
// one remission, and then closes the panel; with no method it does nothing and the panel stays
// open.
INSTANTIATE_TEST_SUITE_P(
    SinBloqueo, MatrizDespacho,
    ::testing::Values(
        CasoDespacho{kT, false, O::DespuesDelPago, "T"}, CasoDespacho{kR, false, O::DespuesDelPago, "R"},
        CasoDespacho{kB, false, O::DespuesDelPago, "T"}, CasoDespacho{kN, false, O::DespuesDelPago, ""},
        CasoDespacho{kT, false, O::F7, "T T"}, CasoDespacho{kR, false, O::F7, "T T"},
        CasoDespacho{kB, false, O::F7, "T T"}, CasoDespacho{kN, false, O::F7, "T T"},
        CasoDespacho{kT, false, O::F8, "R"}, CasoDespacho{kR, false, O::F8, "R"},
        CasoDespacho{kB, false, O::F8, "R"}, CasoDespacho{kN, false, O::F8, "R"},
        CasoDespacho{kT, false, O::Imprimir, "T T X"}, CasoDespacho{kR, false, O::Imprimir, "R X"},
        CasoDespacho{kB, false, O::Imprimir, "T T X"}, CasoDespacho{kN, false, O::Imprimir, ""}));

// The lock stops everything but the remission of F8, which never asked.
INSTANTIATE_TEST_SUITE_P(
    ConBloqueo, MatrizDespacho,
    ::testing::Values(CasoDespacho{kT, true, O::DespuesDelPago, ""},
                      CasoDespacho{kR, true, O::DespuesDelPago, ""},
                      CasoDespacho{kB, true, O::DespuesDelPago, ""},
                      CasoDespacho{kN, true, O::DespuesDelPago, ""}, CasoDespacho{kT, true, O::F7, ""},
                      CasoDespacho{kR, true, O::F7, ""}, CasoDespacho{kB, true, O::F7, ""},
                      CasoDespacho{kN, true, O::F7, ""}, CasoDespacho{kT, true, O::F8, "R"},
                      CasoDespacho{kR, true, O::F8, "R"}, CasoDespacho{kB, true, O::F8, "R"},
                      CasoDespacho{kN, true, O::F8, "R"}, CasoDespacho{kT, true, O::Imprimir, ""},
                      CasoDespacho{kR, true, O::Imprimir, ""}, CasoDespacho{kB, true, O::Imprimir, ""},
                      CasoDespacho{kN, true, O::Imprimir, ""}));

TEST(DespachoImpresion, AStoredSalePrintsOnceHoweverOftenItIsAskedFor) {
  SalidasGrabadas salidas;
  DespachoImpresion despacho(salidas);
  despacho.EstablecerMetodos(true, false);
  despacho.ImprimirComprobanteVenta(7);
  despacho.ImprimirComprobanteVenta(7);
  // An id of 0 is ignored, and sale 8 after it still prints.
  despacho.ImprimirComprobanteVenta(0);  // a store that failed gives no sale
  despacho.ImprimirComprobanteVenta(8);
  EXPECT_EQ(salidas.hechos, QStringList({"T", "T"}));
  EXPECT_EQ(salidas.ventas, QList<int>({7, 8}));
}

TEST(DespachoImpresion, ASaleLockedOutAfterPaymentCanStillPrintLater) {
  SalidasGrabadas salidas;
  salidas.bloqueo = true;
  DespachoImpresion despacho(salidas);
  despacho.EstablecerMetodos(true, false);
  // A print stopped by the lock must not count as done. If the sale were remembered before the
  // lock is checked, the second call would print nothing.
  despacho.ImprimirComprobanteVenta(7);
  salidas.bloqueo = false;
  despacho.ImprimirComprobanteVenta(7);
  EXPECT_EQ(salidas.hechos, QStringList({"T"}));
}

TEST(DespachoImpresion, AFailedCopyIsNotFollowedByTheSecond) {
  SalidasGrabadas salidas;
  salidas.ticketImprime = false;
  DespachoImpresion despacho(salidas);
  despacho.EstablecerMetodos(true, false);
  // F7 normally asks for two copies. Here the first returns false, so the expected list holds one
  // "T" instead of "T T".
  despacho.Imprimir(O::F7, 3);
  EXPECT_EQ(salidas.hechos, QStringList({"T"}));
}

TEST(DespachoImpresion, TheSaleScreenReprintRefusesWhatTheHistoryRefuses) {
  // An empty message means the reprint went ahead, as two tickets marked as reprints. With a
  // refusal nothing may reach the outputs.
  struct Caso {
    int id;
    const char* estatus;
    const char* mensaje;
    const char* hechos;
  } casos[] = {
      {0, "", "Indique un número de venta", ""},
      {5, "CANCELADO", "No se puede imprimir el ticket de ventas en estatus abierto o cancelado", ""},
      {5, "ABIERTO", "No se puede imprimir el ticket de ventas en estatus abierto o cancelado", ""},
      {5, "PAGADO", "", "T* T*"},
      {5, "CREDITO", "", "T* T*"},
  };
  for (const Caso& c : casos) {
    SalidasGrabadas salidas;
    DespachoImpresion despacho(salidas);
    // No methods are set on this despacho, so the reprint does not depend on the user's settings.
    EXPECT_EQ(despacho.ReimprimirTicket(c.id, QString::fromUtf8(c.estatus)), QString::fromUtf8(c.mensaje))
        << c.estatus;
    EXPECT_EQ(salidas.hechos.join(QLatin1Char(' ')), QString::fromUtf8(c.hechos)) << c.estatus;
  }
  // The last argument selects the wording for a remission; the rule for the status is the same.
  EXPECT_EQ(RechazoReimpresion(5, QStringLiteral("ABIERTO"), true),
            QStringLiteral("No se puede imprimir la remisión de ventas en estatus abierto o cancelado"));
}

// The settings of two users of one terminal, read in turn.
class MetodosUsuarios : public ::testing::Test {
 protected:
  MetodosUsuarios() {
    conexion = bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("m.s3db")), "clave");
    CrearTablasBD(conexion);
  }
  // Stores one user's row. Linea2 is always empty and Observaciones always "Gracias", so the tests
  // can check that a blank middle line is dropped.
  void Usuario(const QString& usuario, const QString& tipo, const QString& impresora, const QString& linea1,
               const QString& linea3, const QByteArray& logo) {
    bd::Sentencia s = conexion.Preparar(
        "INSERT INTO IdsConfiguracion (Usuario, TipoImpresion, ImpresoraTicket, Linea1, Linea2, Linea3, "
        "Observaciones, LogoEmpresa) VALUES (:PU, :PT, :PI, :PL1, '', :PL3, 'Gracias', :PLogo)");
    s.Enlazar("PU", usuario).Enlazar("PT", tipo).Enlazar("PI", impresora).Enlazar("PL1", linea1);
    s.Enlazar("PL3", linea3).EnlazarDatos("PLogo", logo).Ejecutar();
  }
  // Must stay declared before conexion. Members are destroyed in reverse order, so the connection
  // goes before the folder that holds its database file.
  pruebas::CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion;
};

TEST_F(MetodosUsuarios, EachUserGetsOnlyHisOwnSettings) {
  Usuario(QStringLiteral("ana"), QStringLiteral("Ticket"), QStringLiteral("Caja-1"), QStringLiteral("A1"),
          QString(), QByteArray("logoA"));
  Usuario(QStringLiteral("beto"), QStringLiteral("Remisión"), QStringLiteral("NA"),
          QStringLiteral(" Beto SA "), QStringLiteral("RFC B"), QByteArray());

  // The name is stored as "ana", so the lookup has to trim spaces and ignore case.
  const MetodosImpresion a = ObtenerMetodosImpresion(conexion, QStringLiteral(" Ana "));
  EXPECT_TRUE(a.ImprimeTicket);
  EXPECT_FALSE(a.ImprimeRemision);
  EXPECT_EQ(a.ImpresoraTicket, QStringLiteral("Caja-1"));
  // Her row does hold "A1", but the remission lines are filled only for a user who prints
  // remissions.
  EXPECT_TRUE(a.LineasRemision.isEmpty());
  EXPECT_EQ(a.Logo, QByteArray("logoA"));

  // B after A: A's ticket flag, lines and logo must not stay.
  const MetodosImpresion b = ObtenerMetodosImpresion(conexion, QStringLiteral("beto"));
  EXPECT_FALSE(b.ImprimeTicket);
  EXPECT_TRUE(b.ImprimeRemision);
  // A stored printer of "NA" stands for none and is read as empty.
  EXPECT_TRUE(b.ImpresoraTicket.isEmpty());
  // The outer spaces of " Beto SA " are trimmed and the empty Linea2 leaves no gap, so three
  // stored lines become two.
  EXPECT_EQ(b.LineasRemision, QStringList({"Beto SA", "RFC B"}));
  EXPECT_EQ(b.ObservacionesRemision, QStringLiteral("Gracias"));
  EXPECT_TRUE(b.Logo.isEmpty());

  // Follows the settings through to the output. "nadie" has no row, which gives both flags false
  // and prints nothing rather than failing.
  for (const auto& [usuario, hechos] :
       {std::pair{"ana", "T"}, std::pair{"beto", "R"}, std::pair{"nadie", ""}}) {
    const MetodosImpresion m = ObtenerMetodosImpresion(conexion, QString::fromUtf8(usuario));
    SalidasGrabadas salidas;
    DespachoImpresion despacho(salidas);
    despacho.EstablecerMetodos(m.ImprimeTicket, m.ImprimeRemision);
    despacho.ImprimirComprobanteVenta(1);
    EXPECT_EQ(salidas.hechos.join(QLatin1Char(' ')), QString::fromUtf8(hechos)) << usuario;
  }
}

TEST_F(MetodosUsuarios, AUserNameIsBoundNotSpliced) {
  // The name holds both kinds of quote, so it would break a statement that pasted it between
  // either of them.
  Usuario(QStringLiteral("o\"brien'"), QStringLiteral("Ticket"), QStringLiteral("P"), QString(), QString(),
          QByteArray());
  EXPECT_TRUE(ObtenerMetodosImpresion(conexion, QStringLiteral("O\"Brien'")).ImprimeTicket);
  // Pasted between double quotes, this text would turn the condition into one that is true for the
  // stored row. As a bound value it is just a name that no row has.
  EXPECT_FALSE(ObtenerMetodosImpresion(conexion, QStringLiteral("x\" OR \"1\"=\"1")).ImprimeTicket);
}

TEST(MetodosDeTipoImpresion, ReadsThePiecesTheSettingsWrite) {
  struct Caso {
    const char* tipo;
    // The two flags are never both true: when both pieces are present, in either order, the ticket
    // wins. The comma matters, since "Remisión Ticket" without it counts as a remission, and so
    // does the accent, since "Remision" matches nothing.
    bool ticket, remision;
  } casos[] = {
      {"Ticket", true, false},           {"Remisión", false, true}, {"Ticket, Remisión", true, false},
      {"Remisión, Ticket", true, false}, {"", false, false},        {",,", false, false},
      {"Remisión Ticket", false, true},  {"Remision", false, false}};
  for (const Caso& c : casos) {
    // Both start as true so that the rows expecting false fail if the function leaves a flag
    // unwritten.
    bool ticket = true, remision = true;
    MetodosDeTipoImpresion(QString::fromUtf8(c.tipo), ticket, remision);
    EXPECT_EQ(ticket, c.ticket) << c.tipo;
    EXPECT_EQ(remision, c.remision) << c.tipo;
  }
}

}  // namespace

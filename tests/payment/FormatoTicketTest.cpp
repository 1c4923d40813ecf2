// Free text into 40-column ticket lines: where the breaks fall, how the
// layout tags split a text and when empty lines go before its pieces.

#include <gtest/gtest.h>

#include "payment/FormatoTicket.h"

using namespace zarvo;

namespace {

// Runs FormatearLineasTicket over a table of texts and compares the whole ticket with the expected
// lines, then checks the counter ContarOcurrencias by itself. Each case gives the text, its
// position (1 left, 2 centred, 3 right) and whether layout tags are read. The expected list holds
// only the added lines, because the test puts an earlier line in front of it. Text lines are
// filled with blanks up to 40 columns, while the empty lines put before pieces are truly empty
// strings.
struct CasoFormato {
  const char* nombre;
  QString texto;
  int posicion;
  bool etiquetas;
  QStringList esperado;
};

// GoogleTest finds this through the argument's namespace, so it must stay in the same one as
// CasoFormato. Without it a failure would print the raw bytes of the case.
void PrintTo(const CasoFormato& c, std::ostream* os) { *os << c.nombre; }

// Repeats the alphabet every 26 letters. Since 40 is not a multiple of 26, the second line starts
// with 'o' and not 'a', so a line cut in the wrong place shows up.
QString Letras(int n, char desde = 'a') {
  QString s;
  for (int i = 0; i < n; ++i) s += QLatin1Char(char(desde + i % 26));
  return s;
}

class FormatoTicket : public ::testing::TestWithParam<CasoFormato> {};

// The ticket starts with one line, which proves that the function appends and leaves earlier lines
// alone.
TEST_P(FormatoTicket, GivesTheExpectedLines) {
  const CasoFormato& c = GetParam();
  QStringList ticket{QStringLiteral("ya estaba")};
  FormatearLineasTicket(ticket, c.texto, c.posicion, c.etiquetas);
  EXPECT_EQ(ticket, QStringList{QStringLiteral("ya estaba")} + c.esperado);
}

const QString k95 = Letras(95);

// One "<br/>" only splits, but from two on, every piece gets as many empty lines before it as
// there are breaks: "uno<br/>dos<br/>tres" gives 3 times (2 empty + 1 text) = 9 lines. In the last
// case the 45 letters are first cut into 40 and 5, and each part counts as a piece, so it also
// gives 9 lines. The two adjacent breaks there leave no empty piece but are both counted.
INSTANTIATE_TEST_SUITE_P(
    Casos, FormatoTicket,
    ::testing::Values(
        CasoFormato{"NoventaYCincoEnTresLineas",
                    k95,
                    1,
                    false,
                    {k95.mid(0, 40), k95.mid(40, 40), k95.mid(80) + QString(25, QLatin1Char(' '))}},
        CasoFormato{"BreaksInsideWordsEvery40",
                    QStringLiteral("Gracias por su preferencia, vuelva pronto a su tienda"),
                    1,
                    false,
                    {QStringLiteral("Gracias por su preferencia, vuelva pront"),
                     QStringLiteral("o a su tienda") + QString(27, QLatin1Char(' '))}},
        CasoFormato{"CentredPiece",
                    QStringLiteral("Vuelva pronto"),
                    2,
                    false,
                    // 27 blanks missing: 13 each side, the odd one is lost
                    {QString(13, QLatin1Char(' ')) + QStringLiteral("Vuelva pronto") +
                     QString(13, QLatin1Char(' '))}},
        CasoFormato{"RightAligned",
                    QStringLiteral("fin"),
                    3,
                    false,
                    {QString(37, QLatin1Char(' ')) + QStringLiteral("fin")}},
        CasoFormato{"EmptyTextAddsNothing", QString(), 1, true, {}},
        CasoFormato{"WithoutTagsABreakIsText",
                    QStringLiteral("a<br/>b"),
                    1,
                    false,
                    {QStringLiteral("a<br/>b") + QString(33, QLatin1Char(' '))}},
        CasoFormato{"OneBreakGivesConsecutiveLines",
                    QStringLiteral("Primera<br/>Segunda"),
                    1,
                    true,
                    {QStringLiteral("Primera") + QString(33, QLatin1Char(' ')),
                     QStringLiteral("Segunda") + QString(33, QLatin1Char(' '))}},
        CasoFormato{"TwoBreaksPutTwoEmptyLinesBeforeEveryPiece",
                    QStringLiteral("uno<br/>dos<br/>tres"),
                    1,
                    true,
                    {QString(), QString(), QStringLiteral("uno") + QString(37, QLatin1Char(' ')), QString(),
                     QString(), QStringLiteral("dos") + QString(37, QLatin1Char(' ')), QString(), QString(),
                     QStringLiteral("tres") + QString(36, QLatin1Char(' '))}},
        // The count is of "<br/>" in its exact case; the split takes any case.
        CasoFormato{"UpperCaseBreaksSplitButAreNotCounted",
                    QStringLiteral("a<BR/>b<Br/>c"),
                    1,
                    true,
                    {QStringLiteral("a") + QString(39, QLatin1Char(' ')),
                     QStringLiteral("b") + QString(39, QLatin1Char(' ')),
                     QStringLiteral("c") + QString(39, QLatin1Char(' '))}},
        CasoFormato{"RunsOfSeparatorsGiveNoEmptyPiece",
                    QStringLiteral("a||b|"),
                    1,
                    true,
                    {QStringLiteral("a") + QString(39, QLatin1Char(' ')),
                     QStringLiteral("b") + QString(39, QLatin1Char(' '))}},
        CasoFormato{"EveryPieceOfALongTaggedTextGetsTheEmptyLines",
                    Letras(45) + QStringLiteral("<br/><br/>z"),
                    1,
                    true,
                    {QString(), QString(), Letras(40), QString(), QString(),
                     Letras(45).mid(40) + QString(35, QLatin1Char(' ')), QString(), QString(),
                     QStringLiteral("z") + QString(39, QLatin1Char(' '))}}),
    [](const ::testing::TestParamInfo<CasoFormato>& i) { return std::string(i.param.nombre); });

// "aaa" holds "aa" once, because the search goes on after the match and not one letter later. An
// empty search text counts as 0.
TEST(ContarOcurrencias, CountsWithoutOverlapAndInExactCase) {
  struct {
    QString sub, texto;
    int esperado;
  } casos[] = {
      {QStringLiteral("<br/>"), QStringLiteral("a<br/>b<br/>"), 2},
      {QStringLiteral("aa"), QStringLiteral("aaaa"), 2},
      {QStringLiteral("aa"), QStringLiteral("aaa"), 1},
      {QStringLiteral("<br/>"), QStringLiteral("<BR/>"), 0},
      {QString(), QStringLiteral("abc"), 0},
      {QStringLiteral("x"), QString(), 0},
  };
  for (const auto& c : casos) EXPECT_EQ(ContarOcurrencias(c.sub, c.texto), c.esperado) << c.sub.toStdString();
}

}  // namespace

// The layers as the sources show them: what a folder's files must not hold.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace {

const QString kFuentes = QStringLiteral(ZARVO_DIR_FUENTES);

// The string literals of a source, plain and raw, with their line.
struct Literal {
  int linea = 0;
  QString texto;
};

QList<Literal> Literales(const QString& fuente) {
  // Comments go first, so a quote inside one does not open a literal.
  static const QRegularExpression token(
      QStringLiteral(
          R"re(//[^\n]*|/\*.*?\*/|R"([^(\s]{0,16})\((.*?)\)\1"|"((?:[^"\\\n]|\\.)*)"|'(?:[^'\\\n]|\\.)*')re"),
      QRegularExpression::DotMatchesEverythingOption);
  QList<Literal> literales;
  int linea = 1;
  qsizetype contadas = 0;
  for (auto it = token.globalMatch(fuente); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (!m.hasCaptured(2) && !m.hasCaptured(3)) continue;
    linea += int(QStringView(fuente).mid(contadas, m.capturedStart() - contadas).count(QLatin1Char('\n')));
    contadas = m.capturedStart();
    literales.append({linea, m.hasCaptured(2) ? m.captured(2) : m.captured(3)});
  }
  return literales;
}

// A statement's text: one of its verbs as a whole upper-case word.
bool EsSentencia(const QString& literal) {
  static const QRegularExpression verbo(QStringLiteral(R"(\b(SELECT|UPDATE|INSERT|DELETE)\b)"));
  return verbo.match(literal).hasMatch();
}

QString Leer(const QString& ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

// The sources below src/, by their path from there.
QStringList Fuentes() {
  QStringList rutas;
  QDirIterator it(kFuentes, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) rutas << it.next().mid(kFuentes.size() + 1);
  rutas.sort();
  return rutas;
}

bool EnPantallas(const QString& ruta) { return ruta.split(QLatin1Char('/')).contains(QStringLiteral("ui")); }

TEST(LiteralesFuente, FindsStatementsInLiteralsOnly) {
  struct Caso {
    const char* fuente;
    bool sentencia;
  } casos[] = {
      {R"c(q.Preparar("SELECT Usuario FROM IdsConfiguracion");)c", true},
      {"auto s =\n  \"SELECT a \"\n  \"FROM t\";", true},
      {R"c(x("a = 1 WHERE (SELECT b FROM t)");)c", true},
      {R"c(c.Preparar("DELETE FROM IdsPedidos WHERE ID = :PID");)c", true},
      {"auto s = R\"(\nINSERT INTO t VALUES (1)\n)\";", true},
      {R"c(c.Ejecutar("UPDATE t SET a = 1");)c", true},
      {"w->update();\ndelete item;", false},
      {"// UPDATE the label, then SELECT the row\n", false},
      {"/* \"SELECT\" in a comment */ int a = 0;", false},
      {R"c(texto("Seleccione el cliente");)c", false},
      {R"c(char c = '"'; auto s = "sin sentencia";)c", false},
  };
  for (const Caso& c : casos) {
    bool hallada = false;
    for (const Literal& l : Literales(QString::fromUtf8(c.fuente))) hallada = hallada || EsSentencia(l.texto);
    EXPECT_EQ(hallada, c.sentencia) << c.fuente;
  }
}

TEST(LiteralesFuente, GivesTheLineOfEachLiteral) {
  const QList<Literal> l = Literales(QStringLiteral("int a;\n// \"no\"\nf(\"uno\",\n  \"dos\");\n"));
  ASSERT_EQ(l.size(), 2);
  EXPECT_EQ(l[0].linea, 3);
  EXPECT_EQ(l[1].linea, 4);
}

TEST(CapasFuente, NoStatementTextUnderAScreenFolder) {
  // The cash cut's page and the cash-handling modal still read the store
  // themselves; their statements are being moved into the register's
  // modules.
  const QSet<QString> pendientes = {QStringLiteral("register/ui/tbItemCorteCaja.cpp"),
                                    QStringLiteral("register/ui/efectivo/recDepositos.cpp")};
  int revisadas = 0;
  QStringList halladas;
  for (const QString& ruta : Fuentes()) {
    if (!EnPantallas(ruta) || pendientes.contains(ruta)) continue;
    ++revisadas;
    for (const Literal& l : Literales(Leer(kFuentes + QLatin1Char('/') + ruta)))
      if (EsSentencia(l.texto)) halladas << ruta + QLatin1Char(':') + QString::number(l.linea);
  }
  // Not a scan of nothing: the screens are where they are expected.
  EXPECT_GT(revisadas, 50);
  EXPECT_TRUE(halladas.isEmpty()) << halladas.join(QLatin1Char('\n')).toStdString();
}

TEST(CapasFuente, TheStoreDoesNotIncludeTheBackOffice) {
  static const QRegularExpression inclusion(QStringLiteral(R"(^\s*#\s*include\s*[<"]backoffice/)"),
                                            QRegularExpression::MultilineOption);
  int revisadas = 0;
  QStringList halladas;
  for (const QString& ruta : Fuentes()) {
    if (!ruta.startsWith(QStringLiteral("core/store/"))) continue;
    ++revisadas;
    if (inclusion.match(Leer(kFuentes + QLatin1Char('/') + ruta)).hasMatch()) halladas << ruta;
  }
  EXPECT_GT(revisadas, 5);
  EXPECT_TRUE(halladas.isEmpty()) << halladas.join(QLatin1Char('\n')).toStdString();
}

}  // namespace

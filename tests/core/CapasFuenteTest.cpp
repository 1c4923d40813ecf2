// The layers as the sources show them: what a folder's files must not hold.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include "LiteralesFuente.h"

namespace {

using zarvo::pruebas::Literal;
using zarvo::pruebas::Literales;

const QString kFuentes = QStringLiteral(ZARVO_DIR_FUENTES);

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
  int revisadas = 0;
  QStringList halladas;
  for (const QString& ruta : Fuentes()) {
    if (!EnPantallas(ruta)) continue;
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

// The layers as the sources show them: what a folder's files must not hold.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include "LiteralesFuente.h"

namespace {

using zarvo::pruebas::Fichas;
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

// The source with its comments blanked (their line breaks kept).
QString SinComentarios(const QString& fuente) {
  QString codigo;
  qsizetype desde = 0;
  for (auto it = Fichas().globalMatch(fuente); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (!m.captured().startsWith(QLatin1Char('/'))) continue;
    codigo += QStringView(fuente).mid(desde, m.capturedStart() - desde);
    codigo += QString(m.captured().count(QLatin1Char('\n')), QLatin1Char('\n'));
    desde = m.capturedEnd();
  }
  return codigo + fuente.mid(desde);
}

// A call that opens a file by its path outside the engine. Closing such a
// descriptor of the store drops the locks of the process's connections.
const QRegularExpression& AperturaPlana() {
  static const QRegularExpression apertura(QStringLiteral(
      R"(\bQFile\s+\w+\s*[({]|\bQFile\s*[({]|\bQSaveFile\b|\bQTemporaryFile\b|\bfopen\s*\(|::open\s*\()"
      R"(|\bstd::\w*fstream\b|\bzip_open\s*\(|\bzip_source_file\s*\(|\bQFile::copy\s*\(|\bCrearSoloDueno\s*\()"));
  return apertura;
}

// Lines of the code (comments blanked) with a plain opening.
QList<int> AperturasPlanas(const QString& codigo) {
  QList<int> lineas;
  for (auto it = AperturaPlana().globalMatch(codigo); it.hasNext();)
    lineas << int(QStringView(codigo).left(it.next().capturedStart()).count(QLatin1Char('\n'))) + 1;
  return lineas;
}

// A source that opens, copies or names the store: it works beside open
// connections.
bool AtiendeAlmacen(const QString& ruta, const QString& codigo) {
  static const QRegularExpression almacen(QStringLiteral(
      R"(\bkArchivoBaseDatos\b|\bkCopiaBaseDatos\b|\bConexion::Abrir|\bAbrirSinCifrar\b)"
      R"(|\bAbrirConexionTrabajo\b|\bOrigenTrabajo\b|\bRutaArchivo\s*\(\s*\)|\bsqlite3_open)"));
  return ruta.startsWith(QStringLiteral("core/store/")) || almacen.match(codigo).hasMatch();
}

TEST(AperturasFuente, FindsFilesOpenedOutsideTheEngine) {
  const struct {
    const char* fuente;
    bool apertura;
  } casos[] = {
      {"QFile archivo(ruta);", true},
      {"QFile{ruta}.open(QIODevice::ReadOnly);", true},
      {"const int fd = ::open(nombre, O_RDONLY);", true},
      {"FILE* f = fopen(nombre, \"rb\");", true},
      {"std::ifstream entrada(ruta);", true},
      {"zip_source_file(zip, nombre, 0, -1);", true},
      {"plataforma::CrearSoloDueno(ruta);", true},
      {"QFile::remove(ruta + QLatin1String(\"-wal\"));", false},
      {"QFileInfo(ruta).size() > 0", false},
      {"// QFile archivo(ruta);\n/* ::open(x) */", false},
      {"archivo.open(QIODevice::ReadOnly);", false},
  };
  for (const auto& caso : casos)
    EXPECT_EQ(!AperturasPlanas(SinComentarios(QString::fromUtf8(caso.fuente))).isEmpty(), caso.apertura)
        << caso.fuente;
}

// Only the engine opens the store, its -wal and its -shm: the sources that
// work with the store open no file by path, and no opening or archiving
// anywhere is handed the store's path.
TEST(AperturasFuente, NothingButTheEngineOpensTheStore) {
  static const QRegularExpression rutaAlmacen(QStringLiteral(
      R"(\bkArchivoBaseDatos\b|\brutaBaseDatos\b|\bRutaArchivo\s*\(|\bOrigenTrabajo\b|\brutaOrigen\b|-wal|-shm)"));
  static const QRegularExpression archivado(QStringLiteral(R"(\bCrearArchivoZip\s*\()"));
  int delAlmacen = 0;
  QStringList halladas;
  for (const QString& ruta : Fuentes()) {
    const QString codigo = SinComentarios(Leer(kFuentes + QLatin1Char('/') + ruta));
    const bool atiende = AtiendeAlmacen(ruta, codigo);
    delAlmacen += atiende;
    if (atiende)
      for (int linea : AperturasPlanas(codigo)) halladas << ruta + QLatin1Char(':') + QString::number(linea);
    // The statement of each opening or archiving, up to its semicolon.
    for (const QRegularExpression* llamada : {&AperturaPlana(), &archivado})
      for (auto it = llamada->globalMatch(codigo); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype fin = codigo.indexOf(QLatin1Char(';'), m.capturedStart());
        if (rutaAlmacen.match(codigo.mid(m.capturedStart(), fin - m.capturedStart())).hasMatch())
          halladas << ruta + QLatin1Char(':') +
                          QString::number(
                              QStringView(codigo).left(m.capturedStart()).count(QLatin1Char('\n')) + 1);
      }
  }
  EXPECT_GT(delAlmacen, 10);
  EXPECT_TRUE(halladas.isEmpty()) << halladas.join(QLatin1Char('\n')).toStdString();
}

}  // namespace

// The sale's and the payment's statements against the schema a store has:
// a renamed or missing column fails here, not at a cashier's entry.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "LiteralesFuente.h"
#include "core/store/ActualizacionBD.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;

namespace {

const QString kFuentes = QStringLiteral(ZARVO_DIR_FUENTES);

struct Sentencia {
  QString archivo;
  int linea = 0;
  QString texto;
  bool pieza = false;  // completed at run time: "..." + identifier + "..."
};

// Whether the text right after a literal goes on with a `+`.
bool SigueSuma(const QString& fuente, qsizetype desde) {
  while (desde < fuente.size() && (fuente[desde].isSpace() || fuente[desde] == QLatin1Char(')'))) ++desde;
  return desde < fuente.size() && fuente[desde] == QLatin1Char('+');
}

// The modules that read and write a sale and its payment: the sale and the
// payment without their screens, and the core's readers they use (units,
// the register and its forms of payment, settings, rights, folios).
QStringList ArchivosLectores() {
  QStringList archivos;
  for (const char* carpeta : {"sale", "payment"}) {
    QDirIterator it(kFuentes + QLatin1Char('/') + QLatin1String(carpeta), {QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString ruta = it.next();
      if (!ruta.contains(QStringLiteral("/ui/"))) archivos << ruta;
    }
  }
  for (const char* modulo :
       {"LNConversionesUnidadesMedida", "LNUnidadesMedida", "LNFormasPagoPorCaja", "LNCajas",
        "LNConfiguracion", "LNControl", "LNPermisosOperacion", "ConfiguracionUsuario"})
    archivos << kFuentes + QStringLiteral("/core/modules/") + QLatin1String(modulo) + QStringLiteral(".cpp");
  return archivos;
}

QString Leer(const QString& ruta) {
  QFile f(ruta);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
  return QString::fromUtf8(f.readAll());
}

// Adjacent literals joined, as the compiler joins them; those that start
// with a statement's verb.
QList<Sentencia> Sentencias(const QString& ruta, const QString& fuente) {
  static const QRegularExpression verbo(QStringLiteral(R"(^\s*(SELECT|INSERT|UPDATE|DELETE)\b)"),
                                        QRegularExpression::CaseInsensitiveOption);
  QList<Sentencia> unidas;
  qsizetype finAnterior = -1;
  for (const pruebas::Literal& l : pruebas::Literales(fuente)) {
    if (!unidas.isEmpty() && finAnterior >= 0 &&
        QStringView(fuente).mid(finAnterior, l.inicio - finAnterior).trimmed().isEmpty())
      unidas.last().texto += l.texto;
    else
      unidas.append({ruta.mid(kFuentes.size() + 1), l.linea, l.texto});
    unidas.last().pieza = SigueSuma(fuente, l.fin);
    finAnterior = l.fin;
  }
  QList<Sentencia> sentencias;
  for (const Sentencia& s : unidas)
    if (verbo.match(s.texto).hasMatch()) sentencias.append(s);
  return sentencias;
}

// Every column of every table, in small letters.
QSet<QString> Columnas(bd::Conexion& conexion) {
  QSet<QString> columnas;
  QStringList tablas;
  bd::Sentencia t = conexion.Preparar("SELECT name FROM sqlite_master WHERE type = 'table'");
  while (t.Siguiente()) tablas << t.Texto("name");
  for (const QString& tabla : tablas) {
    // The names come from the store itself, never from input.
    bd::Sentencia c = conexion.Preparar(QStringLiteral("PRAGMA table_info(%1)").arg(tabla).toUtf8());
    while (c.Siguiente()) columnas.insert(c.Texto("name").toLower());
  }
  return columnas;
}

}  // namespace

TEST(SentenciasEsquema, EveryStatementOfTheSaleAndThePaymentPreparesAndReadsKnownColumns) {
  pruebas::CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion = bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("esquema.s3db")), "clave");
  CrearTablasBD(conexion);
  ActualizarEstructuraBD(conexion);
  QSet<QString> nombres = Columnas(conexion);

  // Names a statement gives its columns, also in pieces joined at run time.
  static const QRegularExpression alias(QStringLiteral(R"(\bAS\s+(\w+))"),
                                        QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression lectura(
      QStringLiteral(R"re(\.(?:Texto|Real|Entero|Entero64|EsNulo|Datos|Tipo)\("(\w+)"\)|\{"(\w+)",\s*&)re"));
  int preparadas = 0;
  QList<QPair<QString, QString>> leidas;  // file, column
  for (const QString& ruta : ArchivosLectores()) {
    const QString fuente = Leer(ruta);
    for (auto it = alias.globalMatch(fuente); it.hasNext();) nombres.insert(it.next().captured(1).toLower());
    for (const Sentencia& s : Sentencias(ruta, fuente)) {
      if (s.pieza) continue;
      sqlite3_stmt* preparada = nullptr;
      const QByteArray texto = s.texto.toUtf8();
      const int rc =
          sqlite3_prepare_v2(conexion.Nativa(), texto.constData(), int(texto.size()), &preparada, nullptr);
      const QString error = QString::fromUtf8(sqlite3_errmsg(conexion.Nativa()));
      sqlite3_finalize(preparada);
      EXPECT_EQ(rc, SQLITE_OK) << s.archivo.toStdString() << ":" << s.linea << ": " << error.toStdString()
                               << "\n  " << s.texto.toStdString();
      ++preparadas;
    }
    for (auto it = lectura.globalMatch(fuente); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      leidas.append({ruta.mid(kFuentes.size() + 1), m.hasCaptured(1) ? m.captured(1) : m.captured(2)});
    }
  }
  // The sources were found: the sale and the payment hold far more.
  EXPECT_GT(preparadas, 100);
  ASSERT_GT(leidas.size(), 100);
  for (const auto& [archivo, columna] : leidas)
    EXPECT_TRUE(nombres.contains(columna.toLower()))
        << archivo.toStdString() << " reads " << columna.toStdString() << ", which no table or statement has";
}

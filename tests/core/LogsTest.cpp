/*
 * Checks the operations and exceptions logs by writing lines and reading the files back. The
 * writers take no path: they write where the program's folder is at that moment, so a test creates
 * its CarpetaProgramaTemporal before the first write. Patterns check the shape of the time stamp,
 * not its value.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <thread>
#include <vector>

#include "core/Logs.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;
using zarvo::pruebas::CarpetaProgramaTemporal;

TEST(Logs, LinesAreStampedAppendedAndEndedWithCrLf) {
  CarpetaProgramaTemporal carpeta;
  EscribirLogOperaciones(QStringLiteral("primera"));
  EscribirLogOperaciones(QStringLiteral("segunda"));
  EscribirLogExcepciones(QStringLiteral("falla"));

  const QString operaciones = carpeta.Leer(kLogOperaciones);
  const QRegularExpression formato(
      QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d-primera\r\n"
                     "\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d-segunda\r\n$"));
  EXPECT_TRUE(formato.match(operaciones).hasMatch()) << operaciones.toStdString();
  EXPECT_TRUE(carpeta.Leer(kLogExcepciones).endsWith(QStringLiteral("-falla\r\n")));
}

TEST(Logs, ALineRepeatedIsWrittenThatManyTimesEachWhole) {
  CarpetaProgramaTemporal carpeta;
  // A count of zero must leave no line at all, not one bare stamp.
  EscribirLogOperaciones(QStringLiteral("nada"), 0);
  EXPECT_FALSE(carpeta.Leer(kLogOperaciones).contains(QStringLiteral("nada")));
  EscribirLogOperaciones(QStringLiteral("fila"), 3);
  const QRegularExpression formato(
      QStringLiteral("^(\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d-fila\r\n){3}$"));
  EXPECT_TRUE(formato.match(carpeta.Leer(kLogOperaciones)).hasMatch())
      << carpeta.Leer(kLogOperaciones).toStdString();
}

TEST(Logs, LinesFromManyThreadsNeverInterleave) {
  CarpetaProgramaTemporal carpeta;
  // Long lines make a write split between threads show up as a line of the wrong shape.
  const QString largo(400, QLatin1Char('x'));
  std::vector<std::thread> hilos;
  for (int i = 0; i < 6; ++i)
    hilos.emplace_back([&, i] {
      for (int n = 0; n < 50; ++n) EscribirLogExcepciones(QString::number(i) + largo);
    });
  // The file is read after the joins, when the 6 x 50 = 300 lines are written. Destroying a thread
  // that was not joined would also end the process.
  for (auto& h : hilos) h.join();
  const QStringList lineas = carpeta.Leer(kLogExcepciones).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(lineas.size(), 300);
  // One digit for the thread and exactly 400 x's: a line cut short or mixed with another fails.
  const QRegularExpression entera(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d-\\dx{400}$"));
  for (const QString& linea : lineas) EXPECT_TRUE(entera.match(linea).hasMatch());
}

TEST(Logs, AnUnwritableLogIsIgnored) {
  CarpetaProgramaTemporal carpeta;
  // A directory standing at the log's path makes opening the file fail.
  QDir().mkpath(carpeta.Archivo(kLogOperaciones));
  EXPECT_NO_THROW(EscribirLogOperaciones(QStringLiteral("nada")));
}

TEST(Logs, ALogDeletedOrLeftBehindIsWrittenAfreshWhereTheProgramIsNow) {
  CarpetaProgramaTemporal primera;
  EscribirLogOperaciones(QStringLiteral("uno"));
  // A writer that held on to the deleted file would lose "dos" here.
  ASSERT_TRUE(QFile::remove(primera.Archivo(kLogOperaciones)));
  EscribirLogOperaciones(QStringLiteral("dos"));
  EXPECT_TRUE(primera.Leer(kLogOperaciones).endsWith(QStringLiteral("-dos\r\n")))
      << primera.Leer(kLogOperaciones).toStdString();
  EXPECT_FALSE(primera.Leer(kLogOperaciones).contains(QStringLiteral("uno")));

  // The program's folder moves here while the first one still exists, so "tres" must reach the new
  // folder and leave the old log untouched.
  CarpetaProgramaTemporal segunda;
  EscribirLogOperaciones(QStringLiteral("tres"));
  EXPECT_TRUE(segunda.Leer(kLogOperaciones).endsWith(QStringLiteral("-tres\r\n")));
  EXPECT_FALSE(primera.Leer(kLogOperaciones).contains(QStringLiteral("tres")));
}

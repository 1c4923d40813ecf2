#include <gtest/gtest.h>

#include <QFile>
#include <QThread>
#include <thread>
#include <vector>

#include "core/settings/ArchivoConfiguracion.h"
#include "core/settings/ArchivoIni.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;
using zarvo::pruebas::CarpetaProgramaTemporal;

namespace {
QByteArray LeerBytes(const QString& ruta) {
  QFile f(ruta);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}
void EscribirBytes(const QString& ruta, const QByteArray& datos) {
  QFile f(ruta);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(datos);
}
}  // namespace

TEST(ArchivoIni, WritingAKeyKeepsCommentsUnknownKeysAndLineEnds) {
  CarpetaProgramaTemporal carpeta;
  const QByteArray original =
      "; comentario del instalador\r\n[Otra]\r\nX=1\r\n\r\n[configuracion]\r\nrutabd=C:\\datos\\\r\n"
      "Desconocida = algo ; no es comentario\r\n\r\n";
  EscribirBytes(carpeta.RutaConfiguracion(), original);

  configuracion::Escribir(configuracion::kControlBloqueo, QStringLiteral("1"));

  const QByteArray despues = LeerBytes(carpeta.RutaConfiguracion());
  EXPECT_EQ(despues, QByteArray("; comentario del instalador\r\n[Otra]\r\nX=1\r\n\r\n[configuracion]\r\n"
                                "rutabd=C:\\datos\\\r\nDesconocida = algo ; no es comentario\r\n"
                                "ControlBloqueo=1\r\n\r\n"));
  // Keys and sections match whatever their case.
  EXPECT_EQ(configuracion::LeerRutaBD(), QStringLiteral("C:\\datos\\"));
}

TEST(ArchivoIni, ReplacingAValueTouchesOnlyThatLine) {
  CarpetaProgramaTemporal carpeta;
  EscribirBytes(carpeta.RutaConfiguracion(), "[Configuracion]\nWSDL=http://a/\nControlBloqueo=0\n# fin");
  configuracion::CambiaEstatusControl(1);
  EXPECT_EQ(LeerBytes(carpeta.RutaConfiguracion()),
            QByteArray("[Configuracion]\nWSDL=http://a/\nControlBloqueo=1\n# fin"));
}

TEST(ArchivoIni, MissingFileReadsEmptyAndWritingCreatesIt) {
  CarpetaProgramaTemporal carpeta;
  for (const char* clave : {configuracion::kRutaBD, configuracion::kWSDL, configuracion::kWSDLEnvioCorreos,
                            configuracion::kTimerBloqueo, configuracion::kTerminal})
    EXPECT_TRUE(configuracion::Leer(clave).isEmpty()) << clave;
  EXPECT_FALSE(configuracion::TimerBloqueoActivo());
  EXPECT_FALSE(QFile::exists(carpeta.RutaConfiguracion()));

  configuracion::EscribirVentasPendientes(true);
  EXPECT_EQ(LeerBytes(carpeta.RutaConfiguracion()), QByteArray("[Configuracion]\r\nVentasPendientes=1\r\n"));
}

TEST(ArchivoIni, EveryReadSeesTheFileAsItIsNow) {
  CarpetaProgramaTemporal carpeta({{"WSDL", "http://uno/"}});
  EXPECT_EQ(configuracion::LeerWSDL(), QStringLiteral("http://uno/"));
  carpeta.EscribirConfiguracion({{"WSDL", " http://dos/ "}});
  EXPECT_EQ(configuracion::LeerWSDL(), QStringLiteral("http://dos/"));
}

TEST(ArchivoConfiguracion, TimerBloqueoOnlyOneTrimmedCountsAsSet) {
  CarpetaProgramaTemporal carpeta;
  const struct {
    const char* valor;
    bool activo;
  } casos[] = {{"1", true}, {" 1 ", true}, {"0", false}, {"", false}, {"11", false}, {"si", false}};
  for (const auto& caso : casos) {
    carpeta.EscribirConfiguracion({{"TimerBloqueo", caso.valor}});
    EXPECT_EQ(configuracion::TimerBloqueoActivo(), caso.activo) << '"' << caso.valor << '"';
  }
}

TEST(ArchivoConfiguracion, TerminalIsAnIntegerOrFails) {
  CarpetaProgramaTemporal carpeta;
  EXPECT_FALSE(configuracion::LeerTerminal().has_value());
  carpeta.EscribirConfiguracion({{"Terminal", " 2 "}});
  EXPECT_EQ(configuracion::LeerTerminal(), 2);
  carpeta.EscribirConfiguracion({{"Terminal", "x"}});
  EXPECT_THROW(configuracion::LeerTerminal(), configuracion::ErrorConfiguracion);
}

TEST(ArchivoConfiguracion, RutaBDIsStoredWithATrailingSeparator) {
  CarpetaProgramaTemporal carpeta;
  configuracion::EscribirRutaBD(QStringLiteral("/srv/datos"));
  EXPECT_EQ(configuracion::LeerRutaBD(), QStringLiteral("/srv/datos/"));
  configuracion::EscribirRutaBD(QStringLiteral("/srv/otra/"));
  EXPECT_EQ(configuracion::LeerRutaBD(), QStringLiteral("/srv/otra/"));
}

TEST(ArchivoConfiguracion, ConcurrentWritersOfDifferentKeysLoseNothing) {
  CarpetaProgramaTemporal carpeta;
  std::vector<std::thread> hilos;
  for (int i = 0; i < 8; ++i)
    hilos.emplace_back([i] {
      const QByteArray clave = "Clave" + QByteArray::number(i);
      for (int n = 0; n < 20; ++n) configuracion::Escribir(clave.constData(), QString::number(n));
    });
  for (auto& h : hilos) h.join();
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(configuracion::Leer(("Clave" + QByteArray::number(i)).constData()), QStringLiteral("19"));
}

TEST(ArchivoConfiguracion, UnwritableFileThrows) {
  CarpetaProgramaTemporal carpeta;
  // A folder in the file's place cannot be replaced by a rename.
  QDir().mkpath(carpeta.RutaConfiguracion());
  EXPECT_THROW(configuracion::CambiaEstatusControl(0), configuracion::ErrorConfiguracion);
}

// The store while another program reads it: the terminal's connections keep
// their locks, so the other program's close leaves the -wal alone and no
// write of the terminal is lost.

#include <gtest/gtest.h>
#include <zip.h>

#include <QDate>
#include <QFileInfo>
#include <QProcess>

#include "AyudaBD.h"
#include "core/Sesion.h"
#include "core/modules/EnvioSoporte.h"
#include "core/store/AlmacenLocal.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;
using namespace zarvo::pruebas;

namespace {

// What the other program printed; a failure of its own fails the test.
QString OtroPrograma(const QString& almacen, const QByteArray& clave, const QString& consulta) {
  QProcess proceso;
  proceso.start(QStringLiteral(ZARVO_LECTOR_ALMACEN), {almacen, QString::fromUtf8(clave), consulta});
  if (!proceso.waitForFinished(60000)) {
    ADD_FAILURE() << "the other program did not end";
    proceso.kill();
    proceso.waitForFinished();
    return {};
  }
  EXPECT_EQ(proceso.exitCode(), 0) << proceso.readAllStandardError().toStdString();
  return QString::fromUtf8(proceso.readAllStandardOutput()).trimmed();
}

// Entries of the archive with the byte count of each.
QMap<QString, qint64> EntradasZip(const QString& ruta) {
  QMap<QString, qint64> entradas;
  int codigo = 0;
  zip_t* zip = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo);
  if (!zip) return entradas;
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
    zip_stat_t info;
    zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &info);
    entradas.insert(QString::fromUtf8(info.name), static_cast<qint64>(info.size));
  }
  zip_close(zip);
  return entradas;
}

}  // namespace

// Between rounds of writes on the window's connection and a job's, another
// program reads the store and closes; with the support copy taken in
// between too. Every write commits and a last program reads them all back.
TEST(AlmacenCompartido, AnotherProgramReadingTheStoreLosesNoWriteOfTheTerminal) {
  for (const bool copiaSoporte : {false, true}) {
    SCOPED_TRACE(copiaSoporte ? "with the support copy" : "reads only");
    CarpetaProgramaTemporal carpeta;
    carpeta.EscribirConfiguracion({{QStringLiteral("RUTABD"), carpeta.Ruta() + QStringLiteral("/datos/")}});
    Sesion sesion;
    AlmacenLocal almacen(sesion);
    ASSERT_TRUE(almacen.AbrirBaseDatosInicio().Abierta);
    const AlmacenLocal::Origen origen = almacen.OrigenTrabajo();
    bd::Conexion& ventana = almacen.DatosLumeqsysVR();
    // A job's own connection; which thread uses it does not matter to the
    // file's locks, which are the process's.
    bd::Conexion trabajo = almacen.AbrirConexionTrabajo();

    int escritas = 0;
    const auto escribir = [&](bd::Conexion& conexion) {
      conexion.Preparar("INSERT INTO IdsZonas (idZona, Nombre) VALUES (:PId, 'zona')")
          .Enlazar("PId", ++escritas)
          .Ejecutar();
    };
    for (int ronda = 0; ronda < 3; ++ronda) {
      SCOPED_TRACE(ronda);
      ASSERT_NO_THROW(escribir(ventana));
      ASSERT_NO_THROW(escribir(trabajo));
      if (copiaSoporte) {
        const QString zip =
            PrepararArchivoEnvio(TipoEnvio::BaseDatos, origen.Ruta, origen.Clave, QDate(2024, 2, 1));
        EXPECT_EQ(EntradasZip(zip).keys(), QStringList{QLatin1String(kCopiaBaseDatos)});
        EXPECT_FALSE(QFileInfo::exists(RutaCopiaBaseDatos(QFileInfo(origen.Ruta).absolutePath())));
      }
      EXPECT_EQ(OtroPrograma(origen.Ruta, origen.Clave, QStringLiteral("SELECT count(*) FROM IdsZonas")),
                QString::number(escritas));
      EXPECT_TRUE(QFileInfo::exists(origen.Ruta + QStringLiteral("-wal")));
    }
    ASSERT_NO_THROW(escribir(ventana));
    ASSERT_NO_THROW(escribir(trabajo));
    EXPECT_EQ(Contar(ventana, "SELECT count(*) AS n FROM IdsZonas"), escritas);
    EXPECT_EQ(OtroPrograma(origen.Ruta, origen.Clave,
                           QStringLiteral("SELECT count(*) || '/' || max(idZona) FROM IdsZonas")),
              QStringLiteral("%1/%1").arg(escritas));
  }
}

/*
 * Drives the database utilities panel by clicking its named buttons over a real store in a
 * temporary program folder. The fixture writes the settings, opens the store and only then builds
 * the panel in a visible window, with a recorder for notices and a scripted file chooser. The
 * tests follow the status check from the manager key to its verdict and on to the restore tool,
 * and then the move of the store to another folder. Results are read from the widgets, the
 * session, the operations log, the settings and the disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/Logs.h"
#include "core/SelectorArchivo.h"
#include "core/Sesion.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/store/AlmacenLocal.h"
#include "core/ui/UtileriasBaseDatos.h"
#include "support/AvisosGrabador.h"
#include "support/CarpetaProgramaTemporal.h"

using namespace zarvo;
using zarvo::pruebas::AvisosGrabador;
using zarvo::pruebas::CarpetaProgramaTemporal;

namespace {

// Answers at once in place of a file dialog. An unset respuesta is a cancelled dialog, and filtros
// keeps the filter of each call.
class SelectorFijo : public SelectorArchivo {
 public:
  std::optional<QString> ElegirArchivo(const QString&, const QString& filtro) override {
    filtros << filtro;
    return respuesta;
  }
  std::optional<QString> respuesta;
  QStringList filtros;
};

class PantallaUtilerias : public ::testing::Test {
 protected:
  PantallaUtilerias() {
    // Must come before the store is opened, since RUTABD is what places the database inside the
    // temporary folder.
    carpeta.EscribirConfiguracion({{QStringLiteral("RUTABD"), carpeta.Ruta() + QStringLiteral("/datos/")}});
    // EXPECT and not ASSERT, because a constructor cannot return the way ASSERT does.
    EXPECT_TRUE(almacen.AbrirBaseDatosInicio().Abierta);
    utilerias = new ui::UtileriasBaseDatos(almacen, sesion, avisos, selector, &ventana);
    ventana.resize(800, 600);
    // isVisible() is true only when the ancestors are shown too, so the checks on the modal need
    // the window on screen.
    ventana.show();
  }
  template <typename T>
  T* Control(const char* nombre) {
    // Searches all descendants by object name and type; a miss reports the name that was sought.
    T* control = ventana.findChild<T*>(QLatin1String(nombre));
    EXPECT_NE(control, nullptr) << nombre;
    return control;
  }
  QWidget* Modal() { return Control<QWidget>("recFondoEstatusBD"); }
  void ClicValidar() { QTest::mouseClick(Control<QPushButton>("spdbtnValidarEstatusBD"), Qt::LeftButton); }

  // Declaration order matters: almacen is built from sesion, and destruction runs backwards, so
  // the window and its child widgets go before the store, the notices and the chooser.
  CarpetaProgramaTemporal carpeta;
  Sesion sesion;
  AlmacenLocal almacen{sesion};
  AvisosGrabador avisos;
  SelectorFijo selector;
  QWidget ventana;
  ui::UtileriasBaseDatos* utilerias = nullptr;
};

// Three clicks that must leave the modal closed: with no key callback set, with the key refused,
// and with the key accepted while TimerBloqueo is 1.
TEST_F(PantallaUtilerias, TheStatusCheckWaitsForTheManagerKey) {
  ClicValidar();
  EXPECT_FALSE(Modal()->isVisible());
  EXPECT_TRUE(carpeta.Leer(QLatin1String(kLogOperaciones))
                  .contains(QStringLiteral("Se abrió modal modo gerente en pantalla utilerías")));
  utilerias->ClaveGerenteAceptada = [] { return false; };
  ClicValidar();
  EXPECT_FALSE(Modal()->isVisible());
  // The pending action is left in the session even though the key was refused.
  EXPECT_EQ(sesion.AccionModoGerente, ui::kAccionEstatusBD);

  // While an outside synchronisation runs the button does nothing at all.
  carpeta.EscribirConfiguracion({{QStringLiteral("RUTABD"), sesion.RutaBaseDatos},
                                 {QStringLiteral("TimerBloqueo"), QStringLiteral("1")}});
  // With the key now accepted, only TimerBloqueo can hold the button back. The log is deleted so
  // that reading it as empty proves the click wrote nothing.
  utilerias->ClaveGerenteAceptada = [] { return true; };
  QFile::remove(carpeta.Archivo(QLatin1String(kLogOperaciones)));
  ClicValidar();
  EXPECT_FALSE(Modal()->isVisible());
  EXPECT_EQ(carpeta.Leer(QLatin1String(kLogOperaciones)), QString());
}

TEST_F(PantallaUtilerias, TheModalShowsTheVerdict) {
  utilerias->ClaveGerenteAceptada = [] { return true; };
  ClicValidar();
  ASSERT_TRUE(Modal()->isVisible());
  // The modal covers the whole window, so the controls behind it cannot be clicked.
  EXPECT_EQ(Modal()->geometry(), ventana.rect());
  EXPECT_TRUE(Control<QLabel>("imgOkEstatusBD")->isVisible());
  EXPECT_FALSE(Control<QLabel>("imgWaringEstatusBD")->isVisible());
  EXPECT_FALSE(Control<QWidget>("recAceptarEstatusBD")->isVisible());
  EXPECT_EQ(Control<QLabel>("lblMensajeEstatusBD")->text(),
            QStringLiteral("La base de datos se encuentra estable"));
  QTest::mouseClick(Control<QPushButton>("spdbtnCerrarEstatusBD"), Qt::LeftButton);
  EXPECT_FALSE(Modal()->isVisible());

  // A missing table is enough for the unstable verdict. The second click has to check again, as
  // the first verdict was good, and only now is the accept button offered.
  almacen.DatosLumeqsysVR().Ejecutar("DROP TABLE IdsArticulos");
  ClicValidar();
  ASSERT_TRUE(Modal()->isVisible());
  EXPECT_FALSE(Control<QLabel>("imgOkEstatusBD")->isVisible());
  EXPECT_TRUE(Control<QLabel>("imgWaringEstatusBD")->isVisible());
  EXPECT_TRUE(Control<QWidget>("recAceptarEstatusBD")->isVisible());
  EXPECT_EQ(Control<QLabel>("lblMensajeEstatusBD")->text(),
            QStringLiteral("La base de datos se encuentra en un estado inestable.\n"
                           "Al presionar aceptar iniciara el programa de restauracion."));
}

TEST_F(PantallaUtilerias, AcceptingHandsOverToTheRestoreToolOrStaysOpen) {
  almacen.DatosLumeqsysVR().Ejecutar("DROP TABLE IdsArticulos");
  // Opens the modal directly, without the key, which other tests cover.
  utilerias->MostrarEstatusBD();
  QTest::mouseClick(Control<QPushButton>("spdbtnAceptarEstatusBD"), Qt::LeftButton);
  const QString herramienta = carpeta.Archivo(QLatin1String(kRestauradorBD));
  // Without the tool on disk the user is told its full path, and both window and store stay open,
  // so work can go on.
  EXPECT_EQ(avisos.mensajes, QStringList{QStringLiteral("No se encontró el programa: ") + herramienta});
  EXPECT_TRUE(ventana.isVisible());
  EXPECT_TRUE(almacen.Abierta());

  // A script that ends at once plays the restore tool; it needs the execute permission to be
  // started.
  QFile script(herramienta);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write("#!/bin/sh\nexit 0\n");
  script.close();
  script.setPermissions(script.permissions() | QFile::ExeOwner);
  utilerias->MostrarEstatusBD();
  QTest::mouseClick(Control<QPushButton>("spdbtnAceptarEstatusBD"), Qt::LeftButton);
  // Once the tool can be started, the window closes and the store is released. The notice count is
  // still the 1 of the failed attempt, so this one added none.
  EXPECT_FALSE(ventana.isVisible());
  EXPECT_FALSE(almacen.Abierta());
  EXPECT_EQ(avisos.mensajes.size(), 1);
}

TEST_F(PantallaUtilerias, ChoosingAFolderOpensTheStoreThere) {
  auto* buscar = Control<QPushButton>("spdbtnBuscarDirBD");
  EXPECT_FALSE(buscar->isEnabled());  // until the page's manager mode
  // Enabled by hand because a disabled button ignores the click.
  buscar->setEnabled(true);
  utilerias->MostrarUbicacion();
  auto* ubicacion = Control<QLineEdit>("edtUbicacionBDLocal");
  EXPECT_EQ(ubicacion->text(), sesion.RutaBaseDatos);

  // respuesta is still unset, so the dialog counts as cancelled and the location must not move.
  QTest::mouseClick(buscar, Qt::LeftButton);  // cancelled
  EXPECT_EQ(selector.filtros, QStringList{QStringLiteral("SQLite (*.s3db)")});
  EXPECT_EQ(ubicacion->text(), carpeta.Ruta() + QStringLiteral("/datos/"));

  const QString nueva = carpeta.Ruta() + QStringLiteral("/otra");
  QDir().mkpath(nueva);
  // copia.s3db is never created: only the folder of the chosen file matters, so
  // ".../otra/copia.s3db" becomes ".../otra/".
  selector.respuesta = nueva + QStringLiteral("/copia.s3db");
  QTest::mouseClick(buscar, Qt::LeftButton);
  EXPECT_EQ(ubicacion->text(), QDir::toNativeSeparators(nueva + QLatin1Char('/')));
  // The new folder must also reach the settings file, and the store opened there uses the
  // program's own file name, not the chosen one.
  EXPECT_EQ(configuracion::LeerRutaBD(), ubicacion->text());
  EXPECT_TRUE(almacen.Abierta());
  EXPECT_TRUE(QFile::exists(ubicacion->text() + QLatin1String(kArchivoBaseDatos)));
  EXPECT_TRUE(avisos.mensajes.isEmpty());
}

}  // namespace

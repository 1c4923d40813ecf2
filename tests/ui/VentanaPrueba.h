#pragma once

// Main windows over their own program folder and store, for the UI tests.

#include <gtest/gtest.h>

#include <QMap>
#include <QStackedWidget>
#include <QTest>
#include <memory>
#include <optional>

#include "app/Terminal.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/store/AlmacenLocal.h"
#include "core/ui/TfrmLumeqPOS.h"
#include "support/AvisosGrabador.h"
#include "support/CarpetaProgramaTemporal.h"

namespace zarvo::pruebas {

// The settings keys plus RUTABD pointing at the test's own folder, so the
// local store is never created in the working folder.
inline QMap<QString, QString> ConRutaBD(const CarpetaProgramaTemporal& carpeta,
                                        QMap<QString, QString> claves) {
  claves.insert(QStringLiteral("RUTABD"), carpeta.Ruta() + QLatin1Char('/'));
  return claves;
}

// The main window over a temporary program folder, with its messages recorded.
struct Ventana {
  explicit Ventana(const QMap<QString, QString>& claves = {}) {
    carpeta.EscribirConfiguracion(ConRutaBD(carpeta, claves));
    auto grabador = std::make_unique<AvisosGrabador>();
    avisos = grabador.get();
    ventana = app::ArmarTerminal(sesion, almacen, std::move(grabador));
  }
  CarpetaProgramaTemporal carpeta;
  Sesion sesion;
  AlmacenLocal almacen{sesion};
  AvisosGrabador* avisos = nullptr;
  std::unique_ptr<ui::TfrmLumeqPOS> ventana;
};

// The window already shown and active, with helpers to reach its store,
// logs and controls.
struct VentanaPrueba {
  VentanaPrueba() {
    Configurar({});
    auto grabador = std::make_unique<AvisosGrabador>();
    avisos = grabador.get();
    ventana = app::ArmarTerminal(sesion, almacen, std::move(grabador));
    ventana->resize(1024, 700);
    ventana->show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
  }
  // Rewrites the settings file; the store stays in the test's folder.
  void Configurar(QMap<QString, QString> claves) {
    claves.insert(QStringLiteral("RUTABD"), carpeta.Ruta() + QLatin1Char('/'));
    carpeta.EscribirConfiguracion(claves);
  }
  bd::Conexion& Bd() { return ventana->almacen().DatosLumeqsysVR(); }
  QString LogOperaciones() const { return carpeta.Leer(QLatin1String(kLogOperaciones)); }
  QString LogExcepciones() const { return carpeta.Leer(QLatin1String(kLogExcepciones)); }
  template <typename T = QWidget>
  T* Control(const char* nombre) {
    T* control = ventana->findChild<T*>(QLatin1String(nombre));
    EXPECT_NE(control, nullptr) << nombre;
    return control;
  }
  // Another page of the window, with the title the log lines name; with an
  // id it is registered with the shell as that page.
  QWidget* AgregarPagina(const QString& titulo, std::optional<ui::Pagina> id = std::nullopt) {
    auto* pagina = new QWidget;
    pagina->setWindowTitle(titulo);
    if (id)
      ventana->AgregarPagina(*id, pagina);
    else
      ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->addWidget(pagina);
    return pagina;
  }

  CarpetaProgramaTemporal carpeta;
  Sesion sesion;
  AlmacenLocal almacen{sesion};
  AvisosGrabador* avisos = nullptr;
  std::unique_ptr<ui::TfrmLumeqPOS> ventana;
};

}  // namespace zarvo::pruebas

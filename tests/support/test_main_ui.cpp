#include <gtest/gtest.h>

#include <QApplication>

#include "support/ProcesoHijo.h"

int main(int argc, char** argv) {
  // Tests never need a real display; keep them headless unless asked.
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (const auto estado = zarvo::pruebas::CorrerParteHijo(argc, argv)) return *estado;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

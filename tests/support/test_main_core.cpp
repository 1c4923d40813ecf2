#include <gtest/gtest.h>

#include <QCoreApplication>

#include "support/ProcesoHijo.h"

// The tests of the layers below the screens: an event loop, no widgets.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (const auto estado = zarvo::pruebas::CorrerParteHijo(argc, argv)) return *estado;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

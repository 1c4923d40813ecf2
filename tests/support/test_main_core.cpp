#include <gtest/gtest.h>

#include <QCoreApplication>

// The tests of the layers below the screens: an event loop, no widgets.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

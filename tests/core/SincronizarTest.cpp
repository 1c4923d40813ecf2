/*
 * Checks that Sincronizar runs a callable on the Qt main thread, whichever thread calls it, and
 * returns only once it has run, handing an exception back to the caller.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "core/Sincronizar.h"
#include "support/Espera.h"

using namespace zarvo;

TEST(Sincronizar, OnTheMainThreadRunsBeforeReturning) {
  bool corrio = false;
  Sincronizar([&] { corrio = true; });
  EXPECT_TRUE(corrio);
}

TEST(Sincronizar, FromAWorkerRunsOnTheMainThreadAndWaits) {
  QThread* hiloEjecucion = nullptr;
  std::atomic<bool> listo{false};
  std::thread trabajador([&] {
    Sincronizar([&] { hiloEjecucion = QThread::currentThread(); });
    listo = true;
  });
  // Joining first would deadlock: the worker waits in Sincronizar for the main thread, which would
  // be waiting for the worker.
  ASSERT_TRUE(pruebas::Esperar([&] { return listo.load(); }));
  trabajador.join();
  EXPECT_EQ(hiloEjecucion, QCoreApplication::instance()->thread());
}

TEST(Sincronizar, ExceptionsReachTheCaller) {
  EXPECT_THROW(Sincronizar([] { throw std::runtime_error("principal"); }), std::runtime_error);

  std::atomic<bool> listo{false};
  std::string mensaje;
  std::thread trabajador([&] {
    try {
      Sincronizar([] { throw std::runtime_error("desde el hilo principal"); });
    } catch (const std::runtime_error& e) {
      // The join below orders this write before the main thread reads mensaje.
      mensaje = e.what();
    }
    listo = true;
  });
  ASSERT_TRUE(pruebas::Esperar([&] { return listo.load(); }));
  trabajador.join();
  EXPECT_EQ(mensaje, "desde el hilo principal");
}

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>

#include "platform/SenalesTerminacion.h"
#include "support/Espera.h"

using zarvo::plataforma::SenalesTerminacion;

namespace {

// Each signal reaches the close on the event loop, never inside the
// handler, and once: a second one meanwhile takes the former handling
// (ignored here, the default would end the test), as does any signal
// after the object's end.
TEST(SenalesTerminacion, EachSignalRunsTheCloseOnceOnTheEventLoopThenTheFormerHandlingIsBack) {
  for (const int senal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(senal);
    struct sigaction ignorar {};
    ignorar.sa_handler = SIG_IGN;
    sigemptyset(&ignorar.sa_mask);
    struct sigaction previa {};
    ASSERT_EQ(sigaction(senal, &ignorar, &previa), 0);
    int cierres = 0;
    {
      const SenalesTerminacion senales([&cierres] { ++cierres; });
      ASSERT_TRUE(senales.Activas());
      raise(senal);
      EXPECT_EQ(cierres, 0);
      ASSERT_TRUE(zarvo::pruebas::Esperar([&cierres] { return cierres > 0; }));
      struct sigaction durante {};
      sigaction(senal, nullptr, &durante);
      EXPECT_EQ(durante.sa_handler, SIG_IGN);
      raise(senal);
      QCoreApplication::processEvents();
      EXPECT_EQ(cierres, 1);
    }
    struct sigaction despues {};
    sigaction(senal, nullptr, &despues);
    EXPECT_EQ(despues.sa_handler, SIG_IGN);
    sigaction(senal, &previa, nullptr);
  }
}

// Signals that arrive before the loop reads the pipe still close once.
TEST(SenalesTerminacion, SignalsPiledUpBeforeTheLoopReadsCloseOnce) {
  int cierres = 0;
  const SenalesTerminacion senales([&cierres] { ++cierres; });
  ASSERT_TRUE(senales.Activas());
  raise(SIGHUP);
  raise(SIGINT);
  raise(SIGTERM);
  ASSERT_TRUE(zarvo::pruebas::Esperar([&cierres] { return cierres > 0; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(cierres, 1);
}

}  // namespace

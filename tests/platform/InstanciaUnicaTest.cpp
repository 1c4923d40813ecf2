/*
 * Exercises the single-instance lock against a holder in the same process, a holder killed
 * outright and a path that cannot be opened. A lock not acquired has two meanings, and Fallida
 * tells them apart: false when another copy holds it, true when the file itself failed.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <csignal>

#include "platform/InstanciaUnica.h"

using zarvo::plataforma::InstanciaUnica;

namespace {
// Each test's lock file lives in its own folder, removed with it.
struct Bloqueo {
  QTemporaryDir carpeta;
  QString Ruta() const { return carpeta.filePath(QStringLiteral("Prueba.lock")); }
};
}  // namespace

TEST(InstanciaUnica, ASecondHolderIsRefusedUntilTheFirstEnds) {
  Bloqueo bloqueo;
  {
    InstanciaUnica primera(bloqueo.Ruta());
    ASSERT_TRUE(primera.Adquirida());
    // Same process on purpose: a lock owned by the process as a whole, as with fcntl, would let
    // this second holder in.
    InstanciaUnica segunda(bloqueo.Ruta());
    EXPECT_FALSE(segunda.Adquirida());
    EXPECT_FALSE(segunda.Fallida()) << segunda.Error().toStdString();
  }
  InstanciaUnica tercera(bloqueo.Ruta());
  EXPECT_TRUE(tercera.Adquirida());
}

TEST(InstanciaUnica, AKilledHolderDoesNotBlockTheNextStart) {
  Bloqueo bloqueo;
  const QString nombre = bloqueo.Ruta();
  int tuberia[2];
  ASSERT_EQ(pipe(tuberia), 0);
  const pid_t hijo = fork();
  ASSERT_GE(hijo, 0);
  if (hijo == 0) {
    InstanciaUnica guardia(nombre);
    char listo = guardia.Adquirida() ? 1 : 0;
    (void)!write(tuberia[1], &listo, 1);
    // Keeps guardia alive, and the lock with it, until the signal arrives; its destructor never
    // runs.
    pause();
    _exit(0);
  }
  char listo = 0;
  // Blocks until the child has tried the lock, so the check below cannot come too early.
  ASSERT_EQ(read(tuberia[0], &listo, 1), 1);
  ASSERT_EQ(listo, 1);
  EXPECT_FALSE(InstanciaUnica(nombre).Adquirida());
  kill(hijo, SIGKILL);
  // Once the child is reaped its descriptors are closed, so the last attempt does not race with
  // its end.
  waitpid(hijo, nullptr, 0);
  EXPECT_TRUE(InstanciaUnica(nombre).Adquirida());
}

TEST(InstanciaUnica, ALockFileThatCannotBeOpenedIsAFaultNotAnotherCopy) {
  Bloqueo bloqueo;
  const struct {
    const char* nombre;
    QString ruta;
  } casos[] = {
      // A folder in the file's place cannot be opened for writing, even by root.
      {"carpeta en su lugar", bloqueo.Ruta()},
      {"carpeta inexistente", bloqueo.carpeta.filePath(QStringLiteral("no/existe/Prueba.lock"))},
  };
  ASSERT_TRUE(QDir().mkpath(bloqueo.Ruta()));
  for (const auto& caso : casos) {
    InstanciaUnica guardia(caso.ruta);
    EXPECT_FALSE(guardia.Adquirida()) << caso.nombre;
    EXPECT_TRUE(guardia.Fallida()) << caso.nombre;
    EXPECT_FALSE(guardia.Error().isEmpty()) << caso.nombre;
    EXPECT_EQ(guardia.Ruta(), caso.ruta);
  }
}

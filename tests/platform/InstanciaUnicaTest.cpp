#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QUuid>
#include <csignal>

#include "platform/InstanciaUnica.h"

using zarvo::plataforma::InstanciaUnica;

namespace {
QString NombreUnico() { return QStringLiteral("ZarvoPrueba-") + QUuid::createUuid().toString(QUuid::Id128); }
}  // namespace

TEST(InstanciaUnica, ASecondHolderIsRefusedUntilTheFirstEnds) {
  const QString nombre = NombreUnico();
  {
    InstanciaUnica primera(nombre);
    ASSERT_TRUE(primera.Adquirida());
    InstanciaUnica segunda(nombre);
    EXPECT_FALSE(segunda.Adquirida());
  }
  InstanciaUnica tercera(nombre);
  EXPECT_TRUE(tercera.Adquirida());
}

TEST(InstanciaUnica, AKilledHolderDoesNotBlockTheNextStart) {
  const QString nombre = NombreUnico();
  int tuberia[2];
  ASSERT_EQ(pipe(tuberia), 0);
  const pid_t hijo = fork();
  ASSERT_GE(hijo, 0);
  if (hijo == 0) {
    InstanciaUnica guardia(nombre);
    char listo = guardia.Adquirida() ? 1 : 0;
    (void)!write(tuberia[1], &listo, 1);
    pause();
    _exit(0);
  }
  char listo = 0;
  ASSERT_EQ(read(tuberia[0], &listo, 1), 1);
  ASSERT_EQ(listo, 1);
  EXPECT_FALSE(InstanciaUnica(nombre).Adquirida());
  kill(hijo, SIGKILL);
  waitpid(hijo, nullptr, 0);
  EXPECT_TRUE(InstanciaUnica(nombre).Adquirida());
}

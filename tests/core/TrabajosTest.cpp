/*
 * Exercises Trabajos, which runs a job on a worker thread and hands its result or exception to a
 * callback on the main thread, tied to a receiver object. The tests start jobs from the main
 * thread, often hold the worker on a promise so that the order of events is fixed, and then call
 * Esperar, which returns once the answers are handled or dropped. They also cover the callback
 * that shows and hides the busy overlay.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <QThread>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>

#include "core/Sincronizar.h"
#include "core/Trabajos.h"

using namespace zarvo;

namespace {

QThread* HiloPrincipal() { return QCoreApplication::instance()->thread(); }

}  // namespace

TEST(Trabajos, AJobsResultOrExceptionReachesTheMainThread) {
  const struct {
    const char* caso;
    std::function<int()> trabajo;
    QString respuesta;
  } casos[] = {
      {"result", [] { return 42; }, QStringLiteral("resultado 42")},
      {"exception", []() -> int { throw std::runtime_error("sin red"); },
       QStringLiteral("fallo runtime_error Error: sin red")},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    Trabajos trabajos;
    QObject receptor;
    // Both pointers start null and are written by the callbacks, so after Esperar they tell which
    // thread ran the job and which one handled its answer.
    QThread* hiloTrabajo = nullptr;
    QThread* hiloRespuesta = nullptr;
    QString respuesta;
    trabajos.Iniciar(
        &receptor,
        [&, trabajo = caso.trabajo] {
          hiloTrabajo = QThread::currentThread();
          return trabajo();
        },
        [&](int valor) {
          hiloRespuesta = QThread::currentThread();
          respuesta = QStringLiteral("resultado %1").arg(valor);
        },
        [&](const std::exception_ptr& error) {
          hiloRespuesta = QThread::currentThread();
          // TextoFallo joins the exception's type, the separator given and its message:
          // "runtime_error", " Error: " and "sin red".
          respuesta = QStringLiteral("fallo ") + TextoFallo(error, QStringLiteral(" Error: "));
        });
    // A job counts until its answer is handled, so this holds even when the worker has already
    // finished: the main thread has not yet served the answer.
    EXPECT_EQ(trabajos.EnCurso(), 1);
    trabajos.Esperar();
    EXPECT_EQ(trabajos.EnCurso(), 0);
    EXPECT_EQ(respuesta, caso.respuesta);
    EXPECT_NE(hiloTrabajo, nullptr);
    EXPECT_NE(hiloTrabajo, HiloPrincipal());
    EXPECT_EQ(hiloRespuesta, HiloPrincipal());
  }
}

TEST(Trabajos, TheAnswerForAReceiverThatIsGoneIsDropped) {
  for (const bool falla : {false, true}) {
    SCOPED_TRACE(falla ? "exception" : "result");
    Trabajos trabajos;
    auto receptor = std::make_unique<QObject>();
    std::promise<void> soltar;
    // A shared_future can be copied into the job; a plain future would make the lambda move-only.
    std::shared_future<void> senal = soltar.get_future().share();
    int respuestas = 0;
    trabajos.Iniciar(
        receptor.get(),
        [senal, falla] {
          senal.wait();
          if (falla) throw std::runtime_error("tarde");
          return QStringLiteral("tarde");
        },
        [&](const QString&) { ++respuestas; }, [&](const std::exception_ptr&) { ++respuestas; });
    // The receiver goes while the job is still held, so the answer surely comes after its end.
    // Releasing the job first would leave that order to chance.
    receptor.reset();
    soltar.set_value();
    trabajos.Esperar();
    EXPECT_EQ(respuestas, 0);
    EXPECT_EQ(trabajos.EnCurso(), 0);
  }
}

// A job may wait in Sincronizar for the main thread: waiting for the jobs,
// in Esperar or when the service goes, must keep serving it.
TEST(Trabajos, WaitingServesAJobThatWaitsForTheMainThreadAndHandlesItsAnswer) {
  for (const bool alDestruir : {false, true}) {
    SCOPED_TRACE(alDestruir ? "destructor" : "Esperar");
    QObject receptor;
    QThread* hiloPantalla = nullptr;
    bool terminado = false;
    {
      // The inner block ends the service while the receiver and the flags are still alive, so in
      // the destructor case the pending answer is handled during destruction.
      Trabajos trabajos;
      trabajos.Iniciar(
          &receptor, [&] { Sincronizar([&] { hiloPantalla = QThread::currentThread(); }); },
          [&] { terminado = true; }, [](const std::exception_ptr&) {});
      if (!alDestruir) {
        trabajos.Esperar();
        EXPECT_EQ(trabajos.EnCurso(), 0);
      }
    }
    EXPECT_EQ(hiloPantalla, HiloPrincipal());
    EXPECT_TRUE(terminado);
  }
}

TEST(Trabajos, TheBusyOverlayShowsWhileTheJobRunsAndGoesBeforeItsAnswer) {
  // Shown when the job starts, hidden on the main thread before the answer
  // is handled, whether it failed or its receiver is gone; a plain job
  // shows nothing.
  const struct {
    const char* caso;
    bool conEspera;
    bool falla;
    bool sinReceptor;
    QStringList pasos;
  } casos[] = {
      {"result", true, false, false, {"mostrar paginas Enviando", "ocultar paginas", "respuesta"}},
      {"exception", true, true, false, {"mostrar paginas Enviando", "ocultar paginas", "fallo"}},
      {"receiver gone", true, false, true, {"mostrar paginas Enviando", "ocultar paginas"}},
      {"plain job", false, false, false, {"respuesta"}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    Trabajos trabajos;
    // The list has no lock: the overlay and answer callbacks that append to it run on the main
    // thread, which also compares it.
    QStringList pasos;
    // What the overlay waits for is shown with it.
    trabajos.EstablecerEspera([&](Trabajos::Espera espera, bool mostrar, const QString& texto) {
      // Hiding leaves the text out, and trimming removes the blank that follows the kind: "ocultar
      // " + "paginas " becomes "ocultar paginas".
      pasos << (QString::fromLatin1(mostrar ? "mostrar " : "ocultar ") +
                QString::fromLatin1(espera == Trabajos::Espera::ProgresoYPaginas ? "paginas " : "progreso ") +
                (mostrar ? texto : QString()))
                   .trimmed();
    });
    auto receptor = std::make_unique<QObject>();
    std::promise<void> soltar;
    std::shared_future<void> senal = soltar.get_future().share();
    auto trabajo = [senal, falla = caso.falla] {
      senal.wait();
      if (falla) throw std::runtime_error("sin red");
      return 1;
    };
    auto alTerminar = [&](int) { pasos << QStringLiteral("respuesta"); };
    auto alFallar = [&](const std::exception_ptr&) { pasos << QStringLiteral("fallo"); };
    if (caso.conEspera)
      trabajos.IniciarConEspera(receptor.get(), Trabajos::Espera::ProgresoYPaginas,
                                QStringLiteral("Enviando"), trabajo, alTerminar, alFallar);
    else
      trabajos.Iniciar(receptor.get(), trabajo, alTerminar, alFallar);
    // While the worker waits, the overlay is up.
    EXPECT_EQ(pasos,
              caso.conEspera ? QStringList{QStringLiteral("mostrar paginas Enviando")} : QStringList{});
    // With the receiver gone no answer is recorded, yet the overlay still has to be hidden, so the
    // list ends at "ocultar paginas".
    if (caso.sinReceptor) receptor.reset();
    soltar.set_value();
    trabajos.Esperar();
    EXPECT_EQ(pasos, caso.pasos);
  }
}

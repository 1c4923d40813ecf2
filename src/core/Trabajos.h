#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace zarvo {

// Work off the UI thread. Iniciar runs a job on a worker thread of its own
// and hands its result, or the exception it threw, to the main thread
// through a queued call that is dropped when the receiver is gone. A job
// counts as running until its answer has been handled, so the window can
// refuse to close while anything runs and wait for all of it in one place.
// Used from the main thread only.
class Trabajos : public QObject {
  Q_OBJECT
 public:
  // What the window shows while a job runs: its busy overlay, and with it
  // the other pages blocked.
  enum class Espera { Progreso, ProgresoYPaginas };

  explicit Trabajos(QObject* parent = nullptr);
  // Waits for every job.
  ~Trabajos() override;

  // How the window shows (true) and hides its busy overlay, with the text
  // of what it waits for (empty: the bare indicator); unset, a job's
  // Espera shows nothing.
  void EstablecerEspera(std::function<void(Espera, bool, const QString&)> mostrar);
  // The overlay for busy work that is not one job.
  void MostrarEspera(Espera espera, bool mostrar, const QString& texto = {});

  // trabajo runs on the worker; alTerminar(result) (alTerminar() for a job
  // that returns nothing) or alFallar(std::exception_ptr) runs on the main
  // thread, only while receptor lives. Each callable is copied.
  template <class Trabajo, class AlTerminar, class AlFallar>
  void Iniciar(QObject* receptor, Trabajo trabajo, AlTerminar alTerminar, AlFallar alFallar,
               QThread::Priority prioridad = QThread::InheritPriority) {
    IniciarCon(receptor, std::nullopt, std::move(trabajo), std::move(alTerminar), std::move(alFallar),
               prioridad);
  }
  // As Iniciar, with the busy overlay and `texto` (what is waited for)
  // shown from the start until the answer, hidden before alTerminar or
  // alFallar runs (or when the receiver is gone).
  template <class Trabajo, class AlTerminar, class AlFallar>
  void IniciarConEspera(QObject* receptor, Espera espera, const QString& texto, Trabajo trabajo,
                        AlTerminar alTerminar, AlFallar alFallar,
                        QThread::Priority prioridad = QThread::InheritPriority) {
    IniciarCon(receptor, std::optional<Espera>(espera), std::move(trabajo), std::move(alTerminar),
               std::move(alFallar), prioridad, std::nullopt, texto);
  }

  // As Iniciar, for a job whose work, cut off at any point, the next run
  // finishes (its marks say what is left): the window may close without it
  // once the user answers yes to pregunta.
  template <class Trabajo, class AlTerminar, class AlFallar>
  void IniciarAbandonable(QObject* receptor, const QString& pregunta, Trabajo trabajo, AlTerminar alTerminar,
                          AlFallar alFallar, QThread::Priority prioridad = QThread::InheritPriority) {
    IniciarCon(receptor, std::nullopt, std::move(trabajo), std::move(alTerminar), std::move(alFallar),
               prioridad, pregunta);
  }

  // Jobs started whose answer has not been handled yet.
  int EnCurso() const { return enCurso_; }
  // Of them, those started as abandonable.
  int Abandonables() const { return static_cast<int>(preguntas_.size()); }
  // The question of the latest abandonable job still running; empty for none.
  QString PreguntaAbandono() const { return preguntas_.isEmpty() ? QString() : preguntas_.last(); }
  // Ends the process now, leaving the abandonable jobs' work to the next
  // run; only when no other job runs (nothing is waited for).
  void Abandonar();
  // How Abandonar ends the process (tests record it instead).
  void EstablecerTerminacion(std::function<void()> terminar) { terminar_ = std::move(terminar); }
  // Returns once no job runs. Events other than user input keep flowing
  // meanwhile: a job may be waiting in Sincronizar for the main thread.
  void Esperar();

 signals:
  void SinTrabajos();

 private:
  template <class Trabajo, class AlTerminar, class AlFallar>
  void IniciarCon(QObject* receptor, std::optional<Espera> espera, Trabajo trabajo, AlTerminar alTerminar,
                  AlFallar alFallar, QThread::Priority prioridad,
                  std::optional<QString> abandonable = std::nullopt, const QString& textoEspera = {});
  // enHilo runs on a new worker and gives back what runs on the main thread;
  // abandonable holds the close question of a job the window may leave.
  void Lanzar(std::function<std::function<void()>()> enHilo, QThread::Priority prioridad,
              std::optional<Espera> espera, std::optional<QString> abandonable, const QString& textoEspera);
  void Entregar(const std::function<void()>& respuesta, std::optional<Espera> espera,
                const std::optional<QString>& abandonable);

  int enCurso_ = 0;
  QStringList preguntas_;  // one per abandonable job running, the latest last
  std::function<void()> terminar_;
  std::function<void(Espera, bool, const QString&)> mostrarEspera_;
};

// The text of a job's failure as TextoExcepcion gives it.
QString TextoFallo(const std::exception_ptr& error, const QString& contexto);

template <class Trabajo, class AlTerminar, class AlFallar>
void Trabajos::IniciarCon(QObject* receptor, std::optional<Espera> espera, Trabajo trabajo,
                          AlTerminar alTerminar, AlFallar alFallar, QThread::Priority prioridad,
                          std::optional<QString> abandonable, const QString& textoEspera) {
  using Resultado = std::invoke_result_t<Trabajo&>;
  // Made and read on the main thread, where the receiver lives and dies.
  auto guardia = std::make_shared<const QPointer<QObject>>(receptor);
  Lanzar(
      [trabajo = std::move(trabajo), alTerminar = std::move(alTerminar), alFallar = std::move(alFallar),
       guardia]() mutable -> std::function<void()> {
        try {
          if constexpr (std::is_void_v<Resultado>) {
            trabajo();
            return [guardia, alTerminar]() mutable {
              if (*guardia) alTerminar();
            };
          } else {
            auto resultado = std::make_shared<const Resultado>(trabajo());
            return [guardia, alTerminar, resultado]() mutable {
              if (*guardia) alTerminar(*resultado);
            };
          }
        } catch (...) {
          return [guardia, alFallar, error = std::current_exception()]() mutable {
            if (*guardia) alFallar(error);
          };
        }
      },
      prioridad, espera, std::move(abandonable), textoEspera);
}

}  // namespace zarvo

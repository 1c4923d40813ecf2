#include "core/ui/TeclaSostenida.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <vector>

namespace zarvo::ui {

namespace {

// A held key repeats well within this after its last press: the window
// systems wait about half a second before the first repeat. A key seen down
// for longer lost its release on the way (the focus went to another
// program): its next press is a new one.
constexpr quint64 kPausaRepeticionMs = 1000;

// Sees every key of the application, whoever else takes it, so that a
// key's release is never missed.
class Sostenidas : public QObject {
 public:
  static Sostenidas& Instancia() {
    if (!instancia_) instancia_ = new Sostenidas(qApp);
    return *instancia_;
  }

  bool Juzgar(const QKeyEvent& tecla) {
    const bool marcada = tecla.isAutoRepeat();
    const quint64 momento = tecla.timestamp();
    const QEvent::Type tipo = tecla.type();
    if (!tecla.spontaneous() || momento == 0) return marcada;
    for (const Visto& v : vistos_)
      if (v.evento == &tecla && v.tipo == tipo && v.tecla == tecla.key() && v.momento == momento)
        return v.repetida;
    Estado& estado = teclas_[tecla.key()];
    // The server's clock went round (a 32-bit count of milliseconds).
    if (momento < estado.momento) estado = {};
    if (tipo == QEvent::KeyRelease) {
      // A flagged release leaves the key down: its press follows.
      if (!marcada) estado.abajo = false;
      estado.momento = momento;
      return marcada;
    }
    const bool repetida = marcada || (estado.abajo ? momento - estado.momento <= kPausaRepeticionMs
                                                   : momento == estado.momento);
    if (tipo != QEvent::KeyPress) return repetida;
    estado.abajo = true;
    estado.momento = momento;
    constexpr std::size_t kVistosRecordados = 16;
    if (vistos_.size() >= kVistosRecordados) vistos_.erase(vistos_.begin());
    vistos_.push_back({&tecla, tipo, tecla.key(), momento, repetida});
    return repetida;
  }

 protected:
  bool eventFilter(QObject*, QEvent* evento) override {
    if (evento->type() == QEvent::KeyPress || evento->type() == QEvent::KeyRelease)
      Juzgar(*static_cast<QKeyEvent*>(evento));
    return false;
  }

 private:
  explicit Sostenidas(QObject* padre) : QObject(padre) { qApp->installEventFilter(this); }

  struct Estado {
    bool abajo = false;
    quint64 momento = 0;  // of its last press or release
  };
  // A press judged: asked again as it goes on to the parents, or after a
  // message box it opened, it keeps its answer.
  struct Visto {
    const QEvent* evento = nullptr;
    QEvent::Type tipo = QEvent::None;
    int tecla = 0;
    quint64 momento = 0;
    bool repetida = false;
  };

  static inline QPointer<Sostenidas> instancia_;
  QHash<int, Estado> teclas_;
  std::vector<Visto> vistos_;
};

}  // namespace

bool EsRepeticion(const QKeyEvent& tecla) { return Sostenidas::Instancia().Juzgar(tecla); }

}  // namespace zarvo::ui

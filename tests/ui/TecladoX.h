#pragma once

// Keys as the X server sends them to the window: each with its moment, to
// the control with the focus by then, a shortcut override first (a
// shortcut may take the press there), then the key.

#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>

namespace zarvo::pruebas {

// How a held key's repeats arrive: flagged, or with the flag lost (a busy
// machine) as a release and a press at one same moment, or as presses with
// no release between. They come when the X server's default sends them:
// the first 660 ms after the press, then 25 a second.
enum class Repeticiones { Marcadas, ParesMismoMomento, SinSoltar };

inline const char* Nombre(Repeticiones r) {
  switch (r) {
    case Repeticiones::Marcadas:
      return "repeats flagged";
    case Repeticiones::ParesMismoMomento:
      return "release and press at one moment";
    case Repeticiones::SinSoltar:
      return "presses with no release";
  }
  return "";
}

class TecladoX {
 public:
  // The key pressed, held for `repeticiones` repeats and released.
  void Sostener(Qt::Key tecla, int repeticiones, Repeticiones como,
                Qt::KeyboardModifiers modificadores = Qt::NoModifier) {
    Bajar(tecla, modificadores);
    Repetir(tecla, repeticiones, como, modificadores);
    Soltar(tecla, modificadores);
  }
  void Pulsar(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier) {
    Sostener(tecla, 0, Repeticiones::Marcadas, modificadores);
  }
  void Escribir(const QString& texto) {
    for (const QChar c : texto) Pulsar(QTest::asciiToKey(c.toLatin1()));
  }
  // The press alone, its repeats and its release apart: what a handler does
  // between them (a message box it runs) sees the key held.
  void Bajar(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier) {
    repetidas_ = 0;
    Enviar(QEvent::KeyPress, tecla, modificadores, false);
  }
  void Repetir(Qt::Key tecla, int repeticiones, Repeticiones como,
               Qt::KeyboardModifiers modificadores = Qt::NoModifier) {
    const bool marcadas = como == Repeticiones::Marcadas;
    for (int i = 0; i < repeticiones; ++i) {
      momento_ += repetidas_++ == 0 ? kPrimeraRepeticion : kEntreRepeticiones;
      if (como != Repeticiones::SinSoltar) Enviar(QEvent::KeyRelease, tecla, modificadores, marcadas);
      Enviar(QEvent::KeyPress, tecla, modificadores, marcadas);
    }
  }
  void Soltar(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier) {
    momento_ += kEntreRepeticiones;
    Enviar(QEvent::KeyRelease, tecla, modificadores, false);
    momento_ += kEntreTeclas;
    QCoreApplication::processEvents();
  }

 private:
  static constexpr quint64 kPrimeraRepeticion = 660;
  static constexpr quint64 kEntreRepeticiones = 40;
  static constexpr quint64 kEntreTeclas = 150;

  static QString Texto(Qt::Key tecla) {
    switch (tecla) {
      case Qt::Key_Return:
        return QStringLiteral("\r");
      case Qt::Key_Enter:
        return QStringLiteral("\r");
      case Qt::Key_Escape:
        return QStringLiteral("\x1b");
      case Qt::Key_Tab:
        return QStringLiteral("\t");
      default: {
        const char c = QTest::keyToAscii(tecla);
        return c > 0x20 ? QString(QChar::fromLatin1(c)) : QString();
      }
    }
  }

  void Enviar(QEvent::Type tipo, Qt::Key tecla, Qt::KeyboardModifiers modificadores, bool marcada) {
    QWidget* destino = QApplication::focusWidget();
    if (!destino) destino = QApplication::activeWindow();
    // A window just closed leaves none active a moment: the server sends
    // the keys to the window it gives the focus back to.
    if (!destino && anterior_) destino = anterior_->window();
    ASSERT_NE(destino, nullptr) << "no control takes the keys";
    anterior_ = destino;
    const QString texto = Texto(tecla);
    if (tipo == QEvent::KeyPress) {
      QKeyEvent anulacion(QEvent::ShortcutOverride, tecla, modificadores, texto, marcada);
      anulacion.setTimestamp(momento_);
      QSpontaneKeyEvent::setSpontaneous(&anulacion);
      anulacion.ignore();
      qApp->notify(destino, &anulacion);
      // Not taken by the controls: the shortcuts are tried.
      if (!anulacion.isAccepted() &&
          qt_sendShortcutOverrideEvent(destino, momento_, tecla, modificadores, texto, marcada))
        return;
    }
    QKeyEvent evento(tipo, tecla, modificadores, texto, marcada);
    evento.setTimestamp(momento_);
    QSpontaneKeyEvent::setSpontaneous(&evento);
    qApp->notify(destino, &evento);
  }

  // The server's clock goes on from one keyboard to the next.
  static inline quint64 momento_ = 100000;
  QPointer<QWidget> anterior_;
  int repetidas_ = 0;  // of the key down now
};

}  // namespace zarvo::pruebas

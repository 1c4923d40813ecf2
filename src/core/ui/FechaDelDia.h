#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>

class QLabel;

namespace zarvo::ui {

// Keeps a label on the day, day first: past midnight it shows the new day
// within a tick, whatever screen is in front or how long the session has
// been open. The toolbar and the sale page each have one on the same
// clock, so both say the same day. A child of its label.
class FechaDelDia : public QObject {
  Q_OBJECT
 public:
  explicit FechaDelDia(QLabel* etiqueta);

  // The clock read and how often (tests hand a fixed one and a short tick);
  // the label follows it at once.
  void EstablecerReloj(std::function<QDateTime()> reloj, int ticMs);
  // The clock's day now, written when the label shows another.
  void Refrescar();

 private:
  QLabel* etiqueta_;
  QTimer tic_;
  std::function<QDateTime()> reloj_ = [] { return QDateTime::currentDateTime(); };
};

}  // namespace zarvo::ui

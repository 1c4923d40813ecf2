#pragma once

#include <QMainWindow>

class QStackedWidget;

namespace zarvo::ui {

class TfrmLumeqPOS : public QMainWindow {
  Q_OBJECT
public:
  explicit TfrmLumeqPOS(QWidget* parent = nullptr);

private:
  QStackedWidget* TabControl1 = nullptr;
};

}  // namespace zarvo::ui

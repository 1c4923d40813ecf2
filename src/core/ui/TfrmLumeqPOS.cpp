#include "core/ui/TfrmLumeqPOS.h"

#include <QStackedWidget>

namespace zarvo::ui {

TfrmLumeqPOS::TfrmLumeqPOS(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("ZarvoPOS"));
  TabControl1 = new QStackedWidget(this);
  TabControl1->setObjectName(QStringLiteral("TabControl1"));
  setCentralWidget(TabControl1);
}

}  // namespace zarvo::ui

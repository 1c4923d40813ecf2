#pragma once

// Walking the keyboard focus of a screen or panel in the focus tests.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <vector>

namespace zarvo::pruebas {

inline QString NombreFoco() {
  QWidget* foco = QApplication::focusWidget();
  return foco ? foco->objectName() : QStringLiteral("(nada)");
}

inline void Tab(bool adelante = true) {
  QWidget* foco = QApplication::focusWidget();
  ASSERT_NE(foco, nullptr);
  QTest::keyClick(foco, Qt::Key_Tab, adelante ? Qt::NoModifier : Qt::ShiftModifier);
}

// From the ring's first control (which has the focus), Tab goes once round
// the ring and Shift+Tab back again.
inline void RecorrerAnillo(const std::vector<const char*>& anillo) {
  const size_t n = anillo.size();
  for (size_t i = 1; i <= n; ++i) {
    Tab();
    EXPECT_EQ(NombreFoco().toStdString(), anillo[i % n]) << "Tab " << i;
  }
  for (size_t i = 1; i <= n; ++i) {
    Tab(false);
    EXPECT_EQ(NombreFoco().toStdString(), anillo[(n - i) % n]) << "Shift+Tab " << i;
  }
}

// The case's button clicked in one window, then Return and keypad Enter on
// it in fresh windows (V) prepared alike: each key must leave what the click
// left. The case has preparar, boton and efecto.
template <class V, class Caso>
void EnterComoClic(V& v, const Caso& caso) {
  const QString antes = caso.efecto(v);
  QTest::mouseClick(v.template Control<QWidget>(caso.boton), Qt::LeftButton);
  const QString trasClic = caso.efecto(v);
  EXPECT_NE(trasClic.toStdString(), antes.toStdString()) << "the click did nothing to watch";
  for (const auto& [tecla, modificador] :
       {std::pair{Qt::Key_Return, Qt::NoModifier}, std::pair{Qt::Key_Enter, Qt::KeypadModifier}}) {
    V w;
    ASSERT_TRUE(w.activa);
    caso.preparar(w);
    w.template Control<QWidget>(caso.boton)->setFocus();
    ASSERT_EQ(NombreFoco().toStdString(), caso.boton);
    QTest::keyClick(QApplication::focusWidget(), tecla, modificador);
    EXPECT_EQ(caso.efecto(w).toStdString(), trasClic.toStdString()) << "key " << tecla;
  }
}

}  // namespace zarvo::pruebas

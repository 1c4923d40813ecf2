#pragma once

#include <QLineEdit>

namespace zarvo::ui {

// The line edit a barcode scanner types into. A scanner sends a code as a
// burst of plain characters, and a line edit spends much of each key on
// matching it against every standard key binding (twice: for shortcuts, then
// for editing). Here a plain character (no modifier but Shift or the
// keypad's) goes straight into the text, as the line edit would put it: at
// the cursor, over the selection, through the validator and the length limit,
// onto the undo stack, with `textEdited`. An Alt+letter types nothing. Every
// other key, and every key's release (which restarts the cursor's blink),
// takes the line edit's usual way.
//
// A text left in it (a code refused, or whose rate was not given) is
// selected whenever the screen gives it the focus back, as Tab does: the
// next scan replaces it and is never appended to it.
class EdicionEscaner : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;

 private:
  bool EsCaracter(const QKeyEvent& e) const;
};

}  // namespace zarvo::ui

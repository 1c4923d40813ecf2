#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace zarvo::ui {

// The login page `tbitemLoginPage`: user, password and account key, and
// "Ingresar". What the button does belongs to the login.
class PaginaLogin : public QWidget {
  Q_OBJECT
 public:
  explicit PaginaLogin(QWidget* parent = nullptr);

  QLineEdit* EditUsuario = nullptr;
  QLineEdit* EditPass = nullptr;
  QLineEdit* EditLicencia = nullptr;
  QPushButton* spdbtnIngresarSistema = nullptr;

 signals:
  // "Ingresar" clicked, or Enter pressed in one of the three edits.
  void IngresarSolicitado();
};

}  // namespace zarvo::ui

#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zarvo::ui {

// The login page `tbitemLoginPage`: user, password and account key, and
// "Ingresar". What the button does belongs to the login.
class PaginaLogin : public QWidget {
  Q_OBJECT
 public:
  explicit PaginaLogin(QWidget* parent = nullptr);

  // The three values as typed.
  QString Usuario() const;
  QString Clave() const;
  QString Licencia() const;
  void MostrarLicencia(const QString& licencia);
  // The edits and "Ingresar" taken while a login runs, and given back.
  void HabilitarIngreso(bool habilitado);
  // After a log-out: the login offered again, without the password.
  void Reiniciar();
  void EnfocarUsuario();
  // A line under "Ingresar" for whoever logs in next (a ticket parked at
  // the log-out, say), as plain text; empty hides it. It goes with the
  // page. Lines past what fits under the fields give way to "…".
  void MostrarAviso(const QString& aviso);
  // propio whole, first; archivo's lines cut to what fits under it.
  void MostrarAviso(const QString& propio, const QString& archivo);

 protected:
  void hideEvent(QHideEvent* evento) override;

 signals:
  // "Ingresar" clicked, or Enter pressed in one of the three edits.
  void IngresarSolicitado();

 private:
  void MostrarTexto(const QString& aviso);

  QLineEdit* EditUsuario = nullptr;
  QLineEdit* EditPass = nullptr;
  QLineEdit* EditLicencia = nullptr;
  QPushButton* spdbtnIngresarSistema = nullptr;
  QLabel* lblAvisoLogin = nullptr;
};

}  // namespace zarvo::ui

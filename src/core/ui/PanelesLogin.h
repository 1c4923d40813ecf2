#pragma once

#include <QFrame>
#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace zarvo::ui {

// The floating panels of the login. Each is a white panel that the main
// window shows over its dark floating layer (MostrarModal).

// The busy overlay (rectFondoProgressDialog) with its activity indicator
// and, under it, what is being waited for.
class PanelProgreso : public QFrame {
  Q_OBJECT
 public:
  explicit PanelProgreso(QWidget* parent = nullptr);
  // Runs or stops the indicator; stopped, its text goes too.
  void ActivarIndicador(bool activo);
  // What the wait is for; empty shows the bare indicator.
  void MostrarTexto(const QString& texto);
  QString Texto() const;

 private:
  QProgressBar* IndicadorProgressDlg = nullptr;
  QLabel* lblMensajeProgreso = nullptr;
};

// The download panel (rectFondoSincRapida), shared with the manual
// synchronisation: its question and buttons, the progress bar and the
// entity counter.
class PanelDescarga : public QFrame {
  Q_OBJECT
 public:
  explicit PanelDescarga(QWidget* parent = nullptr);

  // The panel as a progress panel for the first user's full download.
  void PrepararDescarga();
  // Back to the manual synchronisation's question.
  void Restaurar();
  // "Sincronizando <actual>/<total> <entidad>"; the counter shows only for
  // a total other than 0, and a count of 0 resets the bar.
  void MostrarConteoSincEntidades(int actual, const QString& entidad, int total);

  // A run's title and its bar: the total to reach, and how far it got (a
  // total learnt batch by batch only grows the bar).
  void MostrarTitulo(const QString& titulo);
  void FijarTotal(int total);
  void AvanzarHasta(int actual, int total);
  // The question's text shown again over a run (the summary's re-download).
  void MostrarPregunta();
  // The question's buttons: enabled or not, and the focus on "&Aceptar".
  void HabilitarBotones(bool habilitados);
  void EnfocarAceptar();
  // The manual run under way: its message line open and empty, the buttons
  // taken, the counter emptied and hidden.
  void MostrarCorridaIniciada();
  void MostrarContador(bool visible);
  // The keyboard ring of its two buttons.
  void RegistrarFoco();

 signals:
  void AceptarPulsado();
  void CancelarPulsado();

 private:
  QFrame* Rectangle45 = nullptr;
  QWidget* Layout160 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QWidget* Layout162 = nullptr;
  QPushButton* spdbtnIniciarSincronizacionRapida = nullptr;
  QPushButton* spdbtnCancelarSincronizacionRapida = nullptr;
  QWidget* lytMensajeSinc = nullptr;
  QLabel* lblMensajeSinc = nullptr;
  QLabel* lblContadorActualizacion = nullptr;
};

// The login page's error notice (recFondoMensajeLogin2): "ERROR", the
// message and "Ok", which hides it.
class AvisoErrorLogin : public QFrame {
  Q_OBJECT
 public:
  explicit AvisoErrorLogin(QWidget* parent = nullptr);

  void MostrarMensaje(const QString& texto);
  // The keyboard ring of "Ok".
  void RegistrarFoco();

 signals:
  void AceptarPulsado();

 private:
  QLabel* lblMsgLogin2 = nullptr;
  QPushButton* spdbtAcptarMensajeLogin2 = nullptr;
};

// The notice of the other users still logged in (rectFondoUsuariosActivos),
// which the utilities screen fills and shows; its button hides it.
class AvisoUsuariosActivos : public QFrame {
  Q_OBJECT
 public:
  explicit AvisoUsuariosActivos(QWidget* parent = nullptr);

  // The list replaced by these users.
  void MostrarUsuarios(const QStringList& usuarios);
  // The keyboard ring of the list and its button.
  void RegistrarFoco();

 signals:
  void AceptarPulsado();

 private:
  QListWidget* lstUsuariosActivos = nullptr;
  QPushButton* spdbtnAceptarUsuariosActivos = nullptr;
};

}  // namespace zarvo::ui

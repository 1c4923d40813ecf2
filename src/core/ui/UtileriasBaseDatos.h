#pragma once

#include <QWidget>
#include <functional>

#include "core/records/ERespuesta.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zarvo {
class AlmacenLocal;
class Avisos;
class SelectorArchivo;
struct Sesion;
}  // namespace zarvo

namespace zarvo::ui {

class CadenaFoco;

// What the manager key unlocks when it is asked for by "Validar Estatus BD".
inline constexpr int kAccionEstatusBD = 5;

// The floating status modal of the store (recFondoEstatusBD): a dark layer
// over the whole window with the verdict of the status check in the middle.
// "Aceptar" (offered only for an unstable store) hands over to the restore
// tool; "Cerrar" hides the modal.
class ModalEstatusBD : public QWidget {
  Q_OBJECT
 public:
  explicit ModalEstatusBD(QWidget* parent = nullptr);

  void MostrarResultado(const TRespuesta& respuesta);
  // Tab keeps to the modal's two buttons; Enter clicks the one focused.
  void EncadenarFoco();
  // Keeps the layer over the whole of ventana, following its size.
  void CubrirVentana(QWidget* ventana);

 signals:
  void Aceptado();
  void Cerrado();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void paintEvent(QPaintEvent* evento) override;

 private:
  QLabel* imgOkEstatusBD;
  QLabel* imgWaringEstatusBD;
  QLabel* lblMensajeEstatusBD;
  QFrame* recAceptarEstatusBD;
  QPushButton* spdbtnAceptarEstatusBD;
  QPushButton* spdbtnCerrarEstatusBD;
};

// The store's controls on the utilities page: the folder edit and its "Buscar"
// button, "Validar Estatus BD" and the status modal. The page hosts it; the
// main window gives it the store, the session and its message boxes.
class UtileriasBaseDatos : public QWidget {
  Q_OBJECT
 public:
  UtileriasBaseDatos(AlmacenLocal& almacen, Sesion& sesion, Avisos& avisos, SelectorArchivo& selector,
                     QWidget* parent = nullptr);

  // The manager-key step before the status check: true when a manager key
  // was accepted. Until manager mode is wired, nothing answers and the check
  // does not run. Where the key is asked asynchronously, its accept handler
  // calls MostrarEstatusBD instead.
  std::function<bool()> ClaveGerenteAceptada;
  // The window's synchronisation guard, which also shows its waiting
  // notice; unset, the outside lock is read without a notice.
  std::function<bool()> VerificarSeEstaSincronizando;

  // edtUbicacionBDLocal := RUTABD, when the side menu opens the page.
  void MostrarUbicacion();

  void spdbtnBuscarDirBDClick();
  void spdbtnValidarEstatusBDClick();
  // Runs the status check and shows its verdict in the modal.
  void MostrarEstatusBD();
  void spdbtnAceptarEstatusBDClick();
  void spdbtnCerrarEstatusBDClick();

  ModalEstatusBD* recFondoEstatusBD() const { return recFondoEstatusBD_; }
  // The folder choice, unlocked in manager mode.
  void HabilitarBuscarDirBD(bool habilitar);
  // The folder edit and the two buttons, in the page's keyboard order.
  void EncadenarFoco(CadenaFoco& cadena);

 private:
  AlmacenLocal& almacen_;
  Sesion& sesion_;
  Avisos& avisos_;
  SelectorArchivo& selector_;
  QLineEdit* edtUbicacionBDLocal;
  QPushButton* spdbtnBuscarDirBD;
  QPushButton* spdbtnValidarEstatusBD;
  ModalEstatusBD* recFondoEstatusBD_;
};

}  // namespace zarvo::ui

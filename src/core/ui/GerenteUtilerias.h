#pragma once

#include <QWidget>

class QFrame;
class QPushButton;

namespace zarvo::ui {

class CadenaFoco;
class ModoGerente;
class UtileriasBaseDatos;

// The manager-mode buttons of the utilities page: "Modo Gerente" asks for
// the manager key and then unlocks the database-folder choice; "Cerrar
// Modo Gerente" locks it again. It also answers the store controls' status
// check with the manager-key modal. The page hosts it beside the store
// controls.
class GerenteUtilerias : public QWidget {
  Q_OBJECT
 public:
  GerenteUtilerias(ModoGerente& modo, UtileriasBaseDatos& utilerias, QWidget* parent = nullptr);

  void spdbtnModoGerenteUtileriasClick();
  void spdbtnCerrarGerenteUtileriasClick();
  // Its two buttons, in the page's keyboard order.
  void EncadenarFoco(CadenaFoco& cadena);

 private:
  void HabilitarBuscarDirBD(bool habilitar);

  ModoGerente& modo_;
  UtileriasBaseDatos& utilerias_;
  QFrame* recModoGerenteUtilerias = nullptr;
  QFrame* recCerrarGerenteUtilerias = nullptr;
  QPushButton* abrir_ = nullptr;
  QPushButton* cerrar_ = nullptr;
};

}  // namespace zarvo::ui

#pragma once

#include <QFrame>
#include <QString>
#include <functional>
#include <initializer_list>

class QAbstractButton;
class QAbstractItemView;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace zarvo::ui {

class CadenaFoco;

// What the returns dialogs share: a white body of a fixed size on the
// window's floating layer, hidden at start, with its title.
class PanelDevolucion : public QFrame {
  Q_OBJECT
 public:
  PanelDevolucion(const char* nombre, const QString& titulo, int ancho, int alto, QWidget* parent);

 protected:
  QVBoxLayout* Contenido() const { return contenido_; }
  // The dialog by keys: its controls go in the ring returned, in Tab order,
  // and the focus stays among them while it is open; Escape is cancelar.
  CadenaFoco& Teclado(QPushButton* cancelar);

 private:
  QVBoxLayout* contenido_ = nullptr;
};

// An edit with its own clear button beside it, in one row widget.
QWidget* EdicionConBorrar(QLineEdit* edicion, const char* nombreBoton, QPushButton** boton, QWidget* padre);

QLabel* EtiquetaDevolucion(const char* nombre, const QString& texto, QWidget* padre);
QLineEdit* EdicionDevolucion(const char* nombre, QWidget* padre);
QPushButton* BotonDevolucion(const char* nombre, const QString& texto, QWidget* padre);
QDateEdit* FechaDevolucion(const char* nombre, QWidget* padre);

// A read-only grid chosen by rows: the visible columns with their headers
// and widths, then `ocultas` hidden columns.
struct ColumnaRejilla {
  const char* encabezado;
  int ancho;
};
QTableWidget* RejillaDevolucion(const char* nombre, std::initializer_list<ColumnaRejilla> visibles,
                                int ocultas, QWidget* padre);
// The selected row of a grid, -1 when none.
int FilaElegida(const QTableWidget* rejilla);
// Found rows to choose from by keys: the first one chosen, the focus on them.
void EnfocarPrimera(QAbstractItemView* vista);
// A row appended with its cells from the first column; cells beyond the
// grid's columns are left out.
void AgregarFila(QTableWidget* rejilla, const QStringList& celdas);

}  // namespace zarvo::ui

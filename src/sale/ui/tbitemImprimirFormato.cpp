/*
 * Builds a page with two scrollable pictures side by side and a return button below them. The
 * constructor makes both picture labels once; the two Mostrar methods later load a file into one
 * of them or clear it.
 */
#include "sale/ui/tbitemImprimirFormato.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zarvo::ui {
namespace {

// The scroll area takes the label as its own through setWidget, so the caller gets a pointer to
// fill, not to delete.
QLabel* Imagen(const char* nombre, QBoxLayout* fila, QWidget* padre) {
  auto* area = new QScrollArea(padre);
  auto* imagen = new QLabel(area);
  imagen->setObjectName(QLatin1String(nombre));
  imagen->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  area->setWidget(imagen);
  area->setWidgetResizable(true);
  fila->addWidget(area);
  return imagen;
}

void Cargar(QLabel* imagen, const QString& archivo) {
  QPixmap mapa;
  // A file that cannot be loaded clears the label just as an empty path does, so an earlier
  // picture is not left up.
  if (archivo.isEmpty() || !mapa.load(archivo))
    imagen->clear();
  else
    imagen->setPixmap(mapa);
}

}  // namespace

tbitemImprimirFormato::tbitemImprimirFormato(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("tbitemImprimirFormato"));
  setWindowTitle(QStringLiteral("Elija formato de impresión"));
  auto* columna = new QVBoxLayout(this);
  auto* fila = new QHBoxLayout;
  columna->addLayout(fila, 1);
  imgFormatoTicket = Imagen("imgFormatoTicket", fila, this);
  imgFormatoRemision = Imagen("imgFormatoRemision", fila, this);
  btnRegresarDeImpresionDoble = new QPushButton(QStringLiteral("Regresar"), this);
  btnRegresarDeImpresionDoble->setObjectName(QStringLiteral("btnRegresarDeImpresionDoble"));
  columna->addWidget(btnRegresarDeImpresionDoble, 0, Qt::AlignRight);
  connect(btnRegresarDeImpresionDoble, &QPushButton::clicked, this, [this] {
    // Calling an empty std::function throws, so the button does nothing until Regresar is set.
    if (Regresar) Regresar();
  });
}

void tbitemImprimirFormato::MostrarTicket(const QString& archivo) { Cargar(imgFormatoTicket, archivo); }
void tbitemImprimirFormato::MostrarRemision(const QString& archivo) { Cargar(imgFormatoRemision, archivo); }

}  // namespace zarvo::ui

/*
 * Shows a read-only grid of promotions over blocked pages and tells its opener when it closes.
 * Mostrar takes a finished list: a message in it becomes a notice and nothing opens, otherwise the
 * rows are built, the pages disabled and the modal shown. Consultar reads that list from the sale
 * first and keeps the caller's callback. The button and a hide from outside both end in Cerrar,
 * where abierto_ lets the closing steps run once per opening.
 */
#include "sale/ui/RecMostrarPromociones.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

#include "core/ui/Ventana.h"
#include "sale/Venta.h"

namespace zarvo::ui {

namespace {
// Index of the hidden column that holds "1" for an applied promotion and "0" for the rest. It must
// stay in step with the last entry of celdas in Mostrar.
constexpr int kColumnaAplicada = 4;
}

RecMostrarPromociones::RecMostrarPromociones(Servicios<SesionTienda, Modales> ventana)
    : QFrame(ventana.De<Modales>().CapaFlotante()), tienda_(ventana), modales_(ventana) {
  setObjectName(QStringLiteral("recMostrarPromociones"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  setStyleSheet(QStringLiteral("#recMostrarPromociones { background: white; }"));

  lblTituloPromociones = new QLabel(QStringLiteral("Promociones activas del producto"), this);
  lblTituloPromociones->setObjectName(QStringLiteral("lblTituloPromociones"));
  strgrdPromocionesActivas = new QTableWidget(0, 5, this);
  strgrdPromocionesActivas->setObjectName(QStringLiteral("strgrdPromocionesActivas"));
  strgrdPromocionesActivas->setHorizontalHeaderLabels(
      {QStringLiteral("Promoción"), QStringLiteral("Tipo Promoción"), QStringLiteral("Tipo Descuento"),
       QStringLiteral("Descripción"), QString()});
  strgrdPromocionesActivas->setColumnHidden(kColumnaAplicada, true);
  strgrdPromocionesActivas->setEditTriggers(QAbstractItemView::NoEditTriggers);
  strgrdPromocionesActivas->setSelectionBehavior(QAbstractItemView::SelectRows);
  strgrdPromocionesActivas->setSelectionMode(QAbstractItemView::SingleSelection);
  strgrdPromocionesActivas->verticalHeader()->hide();
  strgrdPromocionesActivas->horizontalHeader()->setStretchLastSection(true);
  spdbtnAceptarPromocionActiva = new QPushButton(QStringLiteral("&Aceptar"), this);
  spdbtnAceptarPromocionActiva->setObjectName(QStringLiteral("spdbtnAceptarPromocionActiva"));

  auto* cuerpo = new QVBoxLayout(this);
  cuerpo->addWidget(lblTituloPromociones);
  cuerpo->addWidget(strgrdPromocionesActivas);
  cuerpo->addWidget(spdbtnAceptarPromocionActiva, 0, Qt::AlignRight);
  setFixedSize(640, 320);

  connect(spdbtnAceptarPromocionActiva, &QPushButton::clicked, this,
          &RecMostrarPromociones::spdbtnAceptarPromocionActivaClick);
  hide();
  ventana.De<Modales>().RegistrarModalFlotante(this);
}

// The callback is stored only once Mostrar has opened the modal. On false it is dropped without
// being run, so the caller must act on the result.
bool RecMostrarPromociones::Consultar(Venta& venta, int fila, std::function<void()> alCerrar) {
  if (!Mostrar(venta.PromocionesDeLinea(fila))) return false;
  alCerrar_ = std::move(alCerrar);
  return true;
}

bool RecMostrarPromociones::Mostrar(const PromocionesLinea& lista) {
  // Checked before the grid or the pages are touched, so a refusal blocks nothing.
  if (!lista.Mensaje.isEmpty()) {
    tienda_.avisos().Mostrar(lista.Mensaje);
    return false;
  }
  strgrdPromocionesActivas->setRowCount(0);
  const QColor verde(0x90, 0xEE, 0x90);
  for (const PromocionActiva& p : lista.Promociones) {
    const int r = strgrdPromocionesActivas->rowCount();
    strgrdPromocionesActivas->insertRow(r);
    const QString celdas[] = {p.Nombre, p.TipoPromocion, p.TipoDescuento, p.Descripcion,
                              p.Aplicada ? QStringLiteral("1") : QStringLiteral("0")};
    for (int c = 0; c < 5; ++c) {
      auto* celda = new QTableWidgetItem(celdas[c]);
      if (p.Aplicada) celda->setBackground(verde);
      strgrdPromocionesActivas->setItem(r, c, celda);
    }
  }
  strgrdPromocionesActivas->selectRow(0);
  strgrdPromocionesActivas->scrollToTop();
  modales_.HabilitarPaginas(false);
  modales_.MostrarModal(this);
  abierto_ = true;
  spdbtnAceptarPromocionActiva->setFocus();
  return true;
}

void RecMostrarPromociones::spdbtnAceptarPromocionActivaClick() { Cerrar(); }

void RecMostrarPromociones::Cerrar() {
  if (!abierto_) return;
  // Cleared before OcultarModal: hiding the frame can bring hideEvent back here, and with the flag
  // still set the closing steps would run twice.
  abierto_ = false;
  modales_.OcultarModal(this);
  modales_.HabilitarPaginas(true);
  // Emptied before it runs, and run last, so the callback finds the pages enabled and may open the
  // modal again without its new callback being wiped.
  if (auto reaccion = std::exchange(alCerrar_, {})) reaccion();
}

// isHidden() is true for an explicit hide but not when only a parent disappears, so the modal
// stays open in that second case.
void RecMostrarPromociones::hideEvent(QHideEvent* evento) {
  QFrame::hideEvent(evento);
  // Hidden by the shell (navigation, log-out): the pages must not stay blocked.
  if (abierto_ && isHidden()) Cerrar();
}

}  // namespace zarvo::ui

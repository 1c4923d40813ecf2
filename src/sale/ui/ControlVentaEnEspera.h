#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "core/ui/Servicios.h"
#include "sale/ui/PuertosPaginaVenta.h"

namespace zarvo::ui {

inline const QString kVentaAgilConPago =
    QStringLiteral("La venta ya tiene un pago de Venta Ágil: cobre lo que resta en Venta Ágil");

// An open ("ABIERTO") order taken up again from the lookup: the sale on
// screen is that order until a new sale starts. Every change of its lines,
// discounts or seller is written to the order at once, in one transaction;
// paying it completes the order instead of creating another.
class ControlVentaEnEspera : public QObject {
 public:
  ControlVentaEnEspera(PuertosPaginaVenta puertos, QObject* padre, Servicios<SesionTienda> ventana);

  // Loads the order idVenta onto a prepared page: customer, currency and
  // stored rate, discounts, seller, remarks, series and folio, its lines not removed
  // with their local ids, priced as stored. False when it is not open, and
  // when it is a quick sale paid in part (kVentaAgilConPago shown).
  bool Cargar(int idVenta);
  // 0 while the sale on screen is not a held sale.
  int IdVentaEnEspera() const { return idVentaEnEspera_; }
  void Olvidar();
  // The ticket, discounts, seller or remarks changed: lines removed are flagged,
  // stored lines and header updated, new lines stored and given their
  // local ids. A failure is shown and the screen stays as it is.
  void Guardar();
  // Before paying: a write that failed is tried again; false while the
  // order still differs from the screen (the failure was shown).
  bool AlDia();
  // The same before the held sale leaves the screen, the failure not shown
  // but answered (empty: the order is what the screen shows).
  QString EscribirPendiente();

 private:
  // The write itself: the failure's text, empty when it was written.
  QString Escribir();

  PuertosPaginaVenta puertos_;
  SesionTienda& tienda_;
  int idVentaEnEspera_ = 0;
  QList<int> idsGuardados_;  // the local ids of the stored lines on screen
  bool guardando_ = false;
  bool pendiente_ = false;  // the last write failed
};

}  // namespace zarvo::ui

#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "core/ui/Servicios.h"
#include "sale/ui/PuertosPaginaVenta.h"

class QAction;

namespace zarvo {
struct ClienteDefault;
}

namespace zarvo::ui {

class ControlVentaEnEspera;
class ObservacionesEncabezado;
class SeleccionClientes;

// What the sale page does when the cashier leaves its ticket: the roads
// that park it as an open order ("&Nueva Venta", the customer's clear
// button, another customer's number, the side menu's "Inicio", "Nueva
// Venta" and "Configuración"), the customer typed by number, and the header
// remarks the open order takes. Another page taking the window parks it
// too, through the page's step before leaving.
class ControlPedidoPendiente : public QObject {
  Q_OBJECT

 public:
  ControlPedidoPendiente(PuertosPaginaVenta puertos, QObject* padre,
                         Servicios<SesionTienda, Modales, Registros> ventana);

  // The held sale taken up on the page: it is stored as it changes, so
  // leaving it parks nothing; what a failed write left is written first.
  void AtenderVentaEnEspera(ControlVentaEnEspera& espera) { espera_ = &espera; }

  // Parks the sale on screen when the one parking rule says so, or writes
  // what a held sale's failed write left. False when that failed: the error
  // was shown and ticket and customer stay. estacionada: whether a ticket
  // was parked (it is no longer the screen's to keep).
  bool Estacionar(bool* estacionada = nullptr);
  // The same before the session ends, which names the sale on the login
  // page rather than here: the sale parked, or the held sale, as
  // "serie-folio" with its order's ID; an empty name when there is none.
  // A write that failed is answered, not shown: the held sale is still
  // named, stored as it was last written.
  struct VentaDejada {
    QString Nombre;
    int IdPedido = 0;
    QString Error;  // in the cashier's words
  };
  VentaDejada EstacionarAlCerrarSesion();

  // The sale's customer changes: the ticket on screen is parked first, then
  // a new sale starts for that customer. False when parking failed (the
  // edit shows the sale's customer again). Both the number typed and the
  // selection modal come here.
  bool CambiarClienteVenta(const ClienteDefault& cliente);

  void edtClienteSeleccionadoExit();
  void clearbtnNoClienteClick();
  void spdbtnObservacionesEncabezadoClick();

  ObservacionesEncabezado& Observaciones() { return *observaciones_; }

 signals:
  // The cashier closed the remarks window with another text in it.
  void ObservacionesCambiadas();
  // A ticket was parked as the open order idPedido under that series and folio.
  void VentaEstacionada(const QString& serie, const QString& folio, int idPedido);

 public:
  SeleccionClientes& Seleccion() { return *seleccion_; }
  // The clear button inside the customer entry.
  QAction* QuitarCliente() const { return clearbtnNoCliente; }

 private:
  // What a parking did: Correcto with an empty Folio when nothing needed
  // parking; Error, in the cashier's words, when it failed.
  struct Parqueo {
    bool Correcto = true;
    QString Serie;
    QString Folio;  // the folio the order took
    int IdPedido = 0;
    bool EnEspera = false;  // the held sale, already stored: named, not parked
    QString Error;
  };
  Parqueo Parquear();

  QAction* clearbtnNoCliente = nullptr;
  PuertosPaginaVenta puertos_;
  SesionTienda& tienda_;
  Registros& registros_;
  ObservacionesEncabezado* observaciones_;
  SeleccionClientes* seleccion_ = nullptr;
  ControlVentaEnEspera* espera_ = nullptr;
};

}  // namespace zarvo::ui

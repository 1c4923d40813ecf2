#pragma once

// The three sale senders: which device texts, which price, how a refusal
// is logged.

#include <QString>

#include "core/records/EPedido.h"
#include "core/records/EPedidoDetalle.h"

namespace zarvo::sync {

extern const QString kPosDesconectado;
extern const QString kServicioWindows;

// Where the three senders differ; the protocol is the same.
struct Politica {
  QString rutina;  // the name the flag routines log
  bool sinPantalla = false;
  QString dispositivoEncabezado, dispositivoPago, dispositivoLinea;
  bool precioOriginal = false;      // the line's price before changes on screen
  bool cargoPorOrden = false;       // the charge summed by order number, not the last by IdVenta
  bool tipoCambioPantalla = false;  // the screen's rate, not the stored one
  QString (*logEncabezado)(const TPedido&, const QString&);
  // A header call that raised: its class name and message.
  QString (*logExcepcionEncabezado)(const TPedido&, const QString&, const QString&);
  QString (*logPago)(const TPedido&, int idWeb, const QString&);
  QString (*logLinea)(const TPedido&, const TPedidoDetalle&, const QString&);
  // A call that raised: its class name and message.
  QString (*logExcepcionPago)(const TPedido&, int idWeb, const QString&, const QString&);
  QString (*logExcepcionLinea)(const TPedido&, const TPedidoDetalle&, const QString&, const QString&);
};

Politica PoliticaGenerada(const QString& dispositivo);
Politica PoliticaAPosDemanda(const QString& dispositivo);
Politica PoliticaPendientes();

}  // namespace zarvo::sync

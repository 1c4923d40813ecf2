#pragma once

#include <QDateTime>
#include <QString>
#include <stdexcept>

#include "core/records/EPedidoDetalle.h"
#include "core/records/ERespuesta.h"
#include "payment/LNImpuestosDetalles.h"

namespace zarvo {

namespace bd {
class Conexion;
}

// The one writer of new orders: header, the register's folio, lines, tax
// totals and completion. The paid sale, the parked sale and the quick sale
// all come through here, inside their caller's transaction.

// A failed step of storing a sale: the step (" Error Insertar Pedido : " …)
// and what failed. The log gets both after the class name; the cashier
// reads the text alone, unless it is the engine's own (tecnico).
class ErrorPasoVenta : public std::runtime_error {
 public:
  ErrorPasoVenta(const QString& contexto, const QString& mensaje, bool tecnico = false)
      : std::runtime_error(mensaje.toStdString()), contexto_(contexto), tecnico_(tecnico) {}
  const QString& Contexto() const { return contexto_; }
  bool Tecnico() const { return tecnico_; }

 private:
  QString contexto_;
  bool tecnico_;
};

// A refused step of a routine ends the sale's unit of work: the log gets
// the engine's text when there is one, the cashier the routine's words.
inline void ExigirPaso(const TRespuesta& respuesta, const QString& contexto) {
  if (respuesta.IdRespuesta == 0) return;
  if (respuesta.FalloTecnico()) throw ErrorPasoVenta(contexto, respuesta.DetalleTecnico, true);
  throw ErrorPasoVenta(contexto, respuesta.MensajeRespuesta);
}

// What the cashier reads of a failed unit of work: a refused step's own
// words, or the words for the engine's text, or general; never a class, a
// step or the engine's text.
QString PasoFallidoParaCajero(const std::exception& e, const QString& general);

inline const QString kPasoInsertarPedido = QStringLiteral(" Error Insertar Pedido : ");
inline const QString kPasoGenerarFolio = QStringLiteral(" Error Generar Folio Venta : ");
inline const QString kPasoActualizarFolio = QStringLiteral(" Error Actualizar Serie y Folio Venta : ");
inline const QString kPasoEncabezadoMovimiento =
    QStringLiteral(" Error Insertar Encabezado Movimiento Venta : ");
inline const QString kPasoMovimiento = QStringLiteral(" Error Insertar Movimiento Venta : ");

struct DatosPedido {
  int IdEstatus = 0;
  int IdCliente = 0;
  int IdVendedor = 0;
  QString Serie;  // as the series label shows it
  QString Folio;  // the folio label: must be a whole number
  QString Observaciones;
  double DescuentoTotal = 0;
  double PorcDescuentoGlobal = 0;
  QString ClaveMoneda;
  double ValorTipoCambio = 1;
  APedidoDetalle Lineas;
  AImpuestoDetalle Impuestos;
  // The register.
  int IdCaja = 0;
  int IdAlmacen = 0;
  int IdEmpresa = 0;
  bool FacturacionGlobal = false;
  QString ClaveMonedaBase;
  QDateTime Ahora;
};

struct PedidoEscrito {
  int IdPedido = 0;
  QString NumeroOrden;
  QString Folio;  // the folio the order took
};

// Writes a new order. Its folio is the one stored in the register's row,
// read here (inside the caller's transaction), and the register moves on
// past it, so two sales never share a folio whatever the labels showed.
// Throws ErrorPasoVenta at the first failed step; the caller rolls back.
PedidoEscrito EscribirPedido(bd::Conexion& conexion, const DatosPedido& datos);

}  // namespace zarvo

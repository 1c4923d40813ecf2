#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <variant>

#include "returns/EstadoDevolucion.h"
#include "returns/LNDevoluciones.h"
#include "returns/ValoracionDevolucion.h"

namespace zarvo {

class PuertoDevoluciones;

// What the screen adds to an item: header data (used when the item opens
// the return) and the line's own data. Reasons are ids, 0 for "Seleccione...".
struct DatosPantallaDevolucion {
  QString Referencia;
  QString Observaciones;
  int IdRazonEncabezado = 0;
  QString ObservacionesLinea;
  int IdRazonLinea = 0;
};

// Everything the back-office part needs, gathered on the main thread so
// that the worker reads neither the store nor a widget.
struct SolicitudRegistroDevolucion {
  EntradaDevolucion Entrada = EntradaDevolucion::Manual;
  ValoracionDevolucion Valoracion;
  // What this return's rows already hold of the item's sale line; the
  // worker adds what the back office counts as returned.
  PartesAnteriores EnDevolucion;
  QString FormatoNumero;
  // The open return (0: this item opens it) and what it already holds.
  int IdDevolucion = 0;
  QList<int> IdsDetalleRegistrados;
  bool EncabezadoIncierto = false;
  bool LineaIncierta = false;
  // Header: the returns register's warehouse, register and seller.
  int IdAlmacen = 0;
  int IdCaja = 0;
  int IdVendedor = 0;
  int IdCliente = 0;
  int IdEstatusAbierta = 0;
  QString Serie;
  int Folio = 0;
  DatosPantallaDevolucion Pantalla;
  QDateTime Fecha;  // taken once, sent in both calls
};

// What a failure of recording an item says it was doing: " Error al
// agregar devolución : " ("Manual") or " Error al guardar la devolución   :
// " ("Código").
QString ContextoRegistroDevolucion(EntradaDevolucion entrada);
// The same for putting the accepted item in the grid: " Error al agregar
// detalle devolución : " or " Error al insertar produto en detalle
// devolución : ".
QString ContextoRenglonDevolucion(EntradaDevolucion entrada);

// Values the item (ValorarDevolucion) of the state's sale and, for the
// "Manual" entry, its picked line, takes what the return's rows hold of
// that line, and gathers the header data from the
// store and the state: the returns register's warehouse, register and
// seller; the series and folio stored, or the open return's own. Gives the
// request, or the message to show: no sale chosen "Indique una Venta", a
// quantity ValidarCantidadDevolucion refuses, the valuation's messages, no
// returns register. Throws bd::ErrorBD, or ErrorDevolucion for a stored
// folio that is no whole number. Main thread.
std::variant<SolicitudRegistroDevolucion, QString> PrepararRegistroDevolucion(
    bd::Conexion& conexion, const ContextoDevolucion& contexto, const EstadoDevolucion& estado,
    const SolicitudValoracion& valoracion, const QList<RenglonDevolucion>& renglones,
    const DatosPantallaDevolucion& pantalla, const QDateTime& ahora);

struct ResultadoRegistroDevolucion {
  bool LineaAceptada = false;
  // The open return after the call (0: none) and whether this call opened it.
  int IdDevolucion = 0;
  bool EncabezadoCreado = false;
  QString IdDetalleDevolucion;  // the line recorded or adopted
  // Shown when the item was refused or failed; empty when the line is in.
  QString Mensaje;
  // Shown besides the result (a taken folio could not be given back).
  QString Aviso;
  // The header or line whose answer was lost and could not be read back.
  bool EncabezadoIncierto = false;
  bool LineaIncierta = false;
  // The return's lines known after the call, adopted ones included.
  QList<int> IdsDetalleRegistrados;
  // Series and folio the return was opened with (when this call opened it).
  QString Serie;
  int Folio = 0;
  ValoracionDevolucion Valoracion;
};

// Records a valued item on the back office, on a worker: asks what was
// already returned from the sale line, checks the quantity and credits the
// item as the part that follows (AcreditarParte); opens the
// return with an "ABIERTA" header when none is open, then adds the line.
// reservarFolio(true) runs before the header is sent (ReservarFolioDevolucion
// on the main thread) and reservarFolio(false) once the back office surely
// kept no header: refused, or not found by the read-back. A refused header
// or line gives its mensajeRespuesta, and a refused header sends no line. A
// call whose answer is lost is never sent again blindly: the day's open
// returns of the warehouse are read back by series and folio, or the
// return's lines by sale line and product, and what the back office holds
// is adopted. Never throws for a back-office failure: the result carries
// the message, and every exception caught is written to the exception log.
ResultadoRegistroDevolucion RegistrarDevolucion(PuertoDevoluciones& puerto,
                                                const SolicitudRegistroDevolucion& solicitud,
                                                const std::function<void(bool reservar)>& reservarFolio);

// Takes a result into the state (main thread): the open return and its
// status "ABIERTA" when this call opened it, the line recorded, the
// sale's global discount and the uncertain calls.
void AplicarRegistroDevolucion(EstadoDevolucion& estado, const ResultadoRegistroDevolucion& resultado);

}  // namespace zarvo

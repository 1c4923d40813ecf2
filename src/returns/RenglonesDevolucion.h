#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <variant>

#include "returns/EstadoDevolucion.h"
#include "returns/LNDevoluciones.h"
#include "returns/RegistroDevolucion.h"
#include "returns/RenglonDevolucion.h"

namespace zarvo {

class PuertoDevoluciones;

// The row of an item the back office accepted, from the valuation that was sent.
RenglonDevolucion RenglonDeRegistro(const SolicitudRegistroDevolucion& solicitud,
                                    const ResultadoRegistroDevolucion& resultado);

// Columns of the grid (23; 7 and 17 to 22 stay empty).
inline constexpr int kColumnasRenglonDevolucion = 23;
// The text of a cell: 0 code, 1 description, 2 quantity (number mask), 3
// price, 5 subtotal and 6 amount (money mask without blanks), 4 discount
// (shortest decimal), 8 product id, 9 IEPS and 10 IVA (shortest decimal),
// 11 line id, 12 warehouse id, 13 quantity, 14 price, 15 discount, 16 sale line.
QString TextoCeldaRenglon(const RenglonDevolucion& renglon, int columna, const ContextoDevolucion& contexto);

// Money mask without blanks ("$18.00").
QString FormatoMonedaSinEspacios(double valor, const QString& formatoMoneda);

// The return's totals summed from its rows (each row's amounts as valued).
struct TotalesDevolucion {
  double Subtotal = 0, Iva = 0, Ieps = 0, Total = 0;
  double Unidades = 0;
  // The amount in words of the rounded total, in the company's base
  // currency; empty without rows.
  QString ImporteLetra;
};
TotalesDevolucion SumarRenglones(const QList<RenglonDevolucion>& renglones,
                                 const ContextoDevolucion& contexto);

// Writes totals into the state's running totals.
void AplicarTotales(EstadoDevolucion& estado, const TotalesDevolucion& totales);

// What a change of the grid left: the rows to show (always what the back
// office is known to hold), whether the change was taken, and the message
// to show (empty when there is none).
struct ResultadoRenglones {
  bool Aceptado = false;
  QList<RenglonDevolucion> Renglones;
  QString Mensaje;
  bool Reconstruido = false;    // the rows were read back from the back office
  int IdDetalleDevolucion = 0;  // the new line of an accepted edit
};

// Reads the return's lines from the back office into rows; the screen
// calls it after an add that failed or got no answer on an open return. A line this
// screen knows keeps its local values (sale line, IVA/IEPS split, reason,
// observations); an unknown one takes its taxes as IVA, its special taxes
// as IEPS. Throws when the back office does not answer.
QList<RenglonDevolucion> LeerRenglonesDevolucion(PuertoDevoluciones& puerto, int idDevolucion,
                                                 const QList<RenglonDevolucion>& conocidos);

// "Eliminar" of the row at `indice`, on a worker: its taxes, then the line
// with its recorded quantity. Accepted: the row leaves. A refused tax delete
// or line delete shows the back office's mensajeRespuesta; any failed step
// rebuilds the rows from the back office (the old rows stay when it cannot
// be read, and the message says the grid was not refreshed).
ResultadoRenglones EliminarRenglonDevolucion(PuertoDevoluciones& puerto, int idDevolucion,
                                             const QList<RenglonDevolucion>& renglones, int indice);

// Which cell was edited (2 quantity, 3 price, 4 discount) and its text.
struct EdicionRenglon {
  int Columna = 2;
  QString Texto;
};

// An edit checked and valued on the main thread, sent by EditarRenglonDevolucion.
struct SolicitudEdicionDevolucion {
  int IdDevolucion = 0;
  int Indice = 0;
  QList<RenglonDevolucion> Renglones;
  RenglonDevolucion Nuevo;  // the edited row; its amounts are the credit's
  ValoracionDevolucion Valoracion;
  // What the return's other rows hold of the row's sale line.
  PartesAnteriores EnDevolucion;
  QString FormatoNumero;
  QDateTime Fecha;
};

// Checks the edited text and values the row again by the rules of its
// first recording, with the edited quantity, price and discount (the other
// two kept), as a part that follows the return's other rows. Refusals: a
// text that is not a number "Ingrese únicamente valores válidos"; quantity
// below 1 "Indique una Cantidad de Producto Válida"; price below 1 "Indique
// una Precio Producto Válido"; discount outside 0..100 "Indique una
// Porcentaje Válido"; the valuation's messages. Throws bd::ErrorBD. Main
// thread.
std::variant<SolicitudEdicionDevolucion, QString> PrepararEdicionDevolucion(
    bd::Conexion& conexion, const ContextoDevolucion& contexto, const EstadoDevolucion& estado,
    const QList<RenglonDevolucion>& renglones, int indice, const EdicionRenglon& edicion,
    const QDateTime& ahora);

// Replaces the line on the back office, on a worker: checks the returnable
// quantity (sold − returned + what this line holds; a failed lookup
// refuses) and credits the edited row as the part after all else returned
// of its sale line (AcreditarParte), lists the line's taxes and deletes
// each, deletes the line with its recorded quantity, then records the
// edited one. Accepted: the row takes the new id and values. Any step that
// fails or gets no answer after the first delete rebuilds the rows from the
// back office; when they cannot be read, a deleted line's row leaves and the
// message says the grid was not refreshed.
ResultadoRenglones EditarRenglonDevolucion(PuertoDevoluciones& puerto,
                                           const SolicitudEdicionDevolucion& solicitud);

}  // namespace zarvo

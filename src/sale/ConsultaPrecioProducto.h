#pragma once

#include <QString>

#include "core/records/ERespuesta.h"
#include "sale/CatalogoVenta.h"

namespace zarvo {

// What the price check is given of the customer it prices for.
struct ClienteConsultaPrecio {
  int IdCliente = 0;
  int ListaPrecios = 1;  // 1 to 10
  double DescuentoCliente = 0;
  QString ClaveMonedaLista;
  double TipoCambioLista = 1;   // today's rate of the list's currency
  QString ClaveMoneda;          // the customer's currency, written after the amount
  double TipoCambioMoneda = 1;  // today's rate of the customer's currency
};

struct PrecioConsultado {
  // IdRespuesta 0: ValorRespuesta is the price ("$24.36MXN"); -1: no such
  // product ("Producto no encontrado"); 1: a rate is missing or not above 0,
  // or what the price is made of could not be read (the reader's words).
  TRespuesta Respuesta;
  QString Descripcion;  // of the product priced
};

// The price of one unit of a product for a customer: its list price per
// sale unit in the customer's currency, less the product's and then the
// customer's discount, with taxes through the one tax engine (a folded tax
// changes the price and the discounts run again). The product is the one
// chosen in a pick list (idProductoElegido ≥ 1), else the code as a number,
// else as a barcode.
PrecioConsultado ConsultarPrecioProducto(CatalogoVenta& catalogo, const QString& codigo,
                                         int idProductoElegido, const ClienteConsultaPrecio& cliente,
                                         const QString& formatoNumero, const QString& formatoMoneda);

}  // namespace zarvo

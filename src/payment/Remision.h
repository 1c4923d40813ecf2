#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace zarvo {

namespace bd {
class Conexion;
}  // namespace bd

struct ImpuestoRemision {
  QString TipoFactor;  // "Tasa": a fraction of the amount; otherwise an amount per unit
  QString Impuesto;
  double TasaOCuota = 0;
};

struct LineaRemision {
  double Cantidad = 0;
  QString Codigo;  // empty for a product gone from the catalogue
  QString Descripcion;
  double PrecioUnitario = 0;
  double PorcDescuento = 0;
  double Total = 0;
  QList<ImpuestoRemision> Impuestos;
};

// A stored sale as its remission prints it: the order, its customer (the
// order's own, within the order's company) and the lines not removed.
struct DatosRemision {
  bool Encontrada = false;
  QString NumeroOrden;
  QString Fecha;  // the order's date, "dd/mm/yyyy hh:nn:ss"
  QString ClaveMoneda;
  double PorcDescuentoGlobal = 0;
  QString NumeroCliente, AliasCliente, RazonSocial, Calle, NoExt, Colonia, CP, Ciudad, Estado, Pais,
      Telefono1;
  double PorcDescuentoCategoria = 0;  // of the customer's price category
  QList<LineaRemision> Lineas;
};

// One bound query; throws on a store failure. An unknown id gives
// Encontrada false.
DatosRemision CargarRemision(bd::Conexion& conexion, int idVenta);

struct TotalesRemision {
  double SubTotal = 0;  // the line amounts after every discount
  double Descuento = 0;
  double IVA = 0;
  double IEPS = 0;
  double Total = 0;  // the stored line totals
};

// Every step cut to the company's decimals (formatoNumero); discount
// percentages rounded to whole numbers, halves to even.
TotalesRemision CalcularTotalesRemision(const DatosRemision& datos, const QString& formatoNumero);

// What the user's settings add to the page.
struct EncabezadoRemision {
  QStringList Lineas;
  QString Observaciones;
  bool ConLogo = false;  // the picture is handed to the renderer as "logo"
};

// The page as rich text: the header row of the lines repeats on each page;
// every stored value is escaped.
QString HtmlRemision(const DatosRemision& datos, const TotalesRemision& totales,
                     const EncabezadoRemision& encabezado, const QString& formatoNumero,
                     const QString& importeConLetra);

}  // namespace zarvo

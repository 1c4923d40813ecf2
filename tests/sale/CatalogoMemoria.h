/*
 * Stands in for the stores a sale reads, so tests can fill plain containers and run the sale logic
 * without a database. A test sets the public fields first, and the overridden methods then answer
 * from them, with defaults for whatever was not set. Switches make chosen reads throw, and the
 * last search asked is kept for the test to inspect. A second class does the same for today's
 * exchange rates.
 */
#pragma once

#include <QHash>
#include <QMap>
#include <QSet>
#include <map>
#include <stdexcept>

#include "core/LecturaFallida.h"
#include "payment/TiposCambio.h"
#include "sale/CatalogoVenta.h"

namespace zarvo::prueba {

// The local catalogue of a sale, in memory, counting the product look-ups.
class CatalogoMemoria : public CatalogoVenta {
 public:
  QList<TProducto> productos;
  // Factor per (sale unit, base unit).
  QMap<QPair<QString, QString>, double> factores;
  // Taxes per product and group.
  QMap<QPair<int, QString>, QList<ImpuestoLinea>> impuestos;
  QHash<int, bool> clientesDesglosan;
  // Sale units read from the scale.
  QSet<QString> unidadesPesadas;
  // Category → message while it may not be sold.
  QHash<int, QString> restricciones;
  QHash<int, CostoProducto> costos;
  // Handed back whole by LeerReglasCosto, so a test changes single rules here before the sale
  // reads them.
  ReglasCosto reglas;
  bool autorizacionEliminar = false;
  // Raised by the look-ups by number, by barcode and by either. Reads by id and the description
  // search leave it alone.
  int busquedas = 0;
  // The cost rules and the taxes fail as a locked store does.
  bool lecturasFallan = false;
  // A product read by its id fails as a store without the table does.
  bool productosIlegibles = false;
  // Raised as a download's commit does.
  qint64 version = 0;

  // Gives the product the same local and server id. The returned reference lets a test set further
  // fields, but points into the list: the next Agregar may move the elements, so finish with one
  // product before adding another.
  TProducto& Agregar(int id, const QString& numero, const QString& barcode, double precio) {
    TProducto producto;
    producto.IdLocal = id;
    producto.IdProducto = id;
    producto.NumeroProducto = numero;
    producto.CodigoProducto = barcode;
    producto.Descripcion = QStringLiteral("Producto ") + numero;
    producto.PrecioUnitario = precio;
    productos.append(producto);
    return productos.last();
  }
  // Taxes add up: a second call for the same product and group appends to its list, in call order.
  void Impuesto(int idProducto, const QString& aplicarEn, const ImpuestoLinea& impuesto) {
    impuestos[{idProducto, aplicarEn}].append(impuesto);
  }

  // Matches the whole text, case included, against number or barcode, and returns every product
  // that fits, in the order added.
  AProducto ProductosPorNumeroPorCodigo(const QString& texto) override {
    ++busquedas;
    AProducto encontrados;
    for (const TProducto& p : productos)
      if (p.NumeroProducto == texto || p.CodigoProducto == texto) encontrados.append(p);
    return encontrados;
  }
  // The first match wins. Empty text finds nothing, or it would hit a product stored without a
  // barcode; not found is a default-built product.
  TProducto ProductoPorCodigo(const QString& barcode) override {
    ++busquedas;
    for (const TProducto& p : productos)
      if (!barcode.isEmpty() && p.CodigoProducto == barcode) return p;
    return {};
  }
  // Unlike the barcode look-up this ignores case, so "liso" finds "LISO".
  TProducto ProductoPorNumero(const QString& numero) override {
    ++busquedas;
    for (const TProducto& p : productos)
      if (!numero.isEmpty() && p.NumeroProducto.compare(numero, Qt::CaseInsensitive) == 0) return p;
    return {};
  }
  // The search's answer, whatever was typed; the last search asked.
  AProducto resultadoBusqueda;
  // What the last search was asked with. The answer does not depend on it, so a test checks these
  // to see what was passed on.
  QString codigoBuscado, descripcionBuscada;
  int clienteBuscado = 0;
  AProducto ProductosPorNumeroPorDescripcionLike(const QString& codigo, const QString& descripcion,
                                                 int idCliente) override {
    codigoBuscado = codigo;
    descripcionBuscada = descripcion;
    clienteBuscado = idCliente;
    return resultadoBusqueda;
  }
  TProducto ProductoPorIdProducto(int idProducto) override {
    if (productosIlegibles)
      throw LecturaFallida(QStringLiteral("No se pudo leer el producto"),
                           std::runtime_error("no such table: IdsArticulos"));
    for (const TProducto& p : productos)
      if (p.IdProducto == idProducto) return p;
    return {};
  }
  // The two unit flags are independent: UsaBascula follows the sale unit's key even when the
  // product does not use units, so the caller has to look at both.
  TUnidadProducto UnidadProducto(const TProducto& producto) override {
    TUnidadProducto unidad;
    unidad.UsaUnidades = producto.UsaUnidades;
    // A product without units gets 1 whatever factores holds.
    unidad.FactorConversion =
        producto.UsaUnidades ? FactorConversion(producto.ClaveUnidadVenta, producto.Unidad) : 1;
    unidad.UnidadVenta.ClaveUnidad = producto.ClaveUnidadVenta;
    unidad.UnidadVenta.UsaBascula = unidadesPesadas.contains(producto.ClaveUnidadVenta);
    unidad.UnidadBase.ClaveUnidad = producto.Unidad;
    return unidad;
  }
  // The order of the pair matters: a factor stored as (CJA, KG) is not found as (KG, CJA), and a
  // missing pair counts as 1.
  double FactorConversion(const QString& venta, const QString& base) override {
    return factores.value({venta, base}, 1);
  }
  // The failure comes before the look-up, so it hits products without taxes too.
  QList<ImpuestoLinea> ImpuestosProducto(int idProducto, const QString& aplicarEn) override {
    if (lecturasFallan) throw std::runtime_error("database is locked");
    return impuestos.value({idProducto, aplicarEn});
  }
  bool ClienteDesglosaImpuestos(int idCliente) override { return clientesDesglosan.value(idCliente); }
  // The time is ignored: a category is barred for as long as it has an entry, and no entry means
  // it may be sold.
  std::optional<QString> RestriccionHorario(int idCategoria, const QDateTime&) override {
    if (restricciones.contains(idCategoria)) return restricciones.value(idCategoria);
    return std::nullopt;
  }
  CostoProducto Costo(int idProducto) override { return costos.value(idProducto); }
  ReglasCosto LeerReglasCosto() override {
    if (lecturasFallan) throw std::runtime_error("database is locked");
    return reglas;
  }
  bool SolicitarAutorizacionEliminarProducto() override { return autorizacionEliminar; }
  qint64 VersionCatalogo() override { return version; }
};

// Today's rates by currency key; a key without a rate has none today.
class TiposCambioMemoria : public TiposCambioVenta {
 public:
  QHash<QString, double> hoy;
  QString claveBase = QStringLiteral("MXN");

  // The base currency, or a currency without a positive id, has rate 1 and needs no entry in hoy.
  // A missing rate gives a default-built result instead of 1, so it can be told from the base
  // currency.
  TResultadoTipoCambio TipoCambioHoy(const TMoneda& moneda) override {
    if (moneda.IdMoneda <= 0 || moneda.Clave == claveBase) return {0, true, 1};
    if (!hoy.contains(moneda.Clave)) return {};
    return {7, true, hoy.value(moneda.Clave)};
  }
  // Here an empty key also counts as the base currency, and a missing rate is nullopt, not 0.
  std::optional<double> ValorTipoCambioHoy(const QString& clave) override {
    if (clave.isEmpty() || clave == claveBase) return 1.0;
    if (!hoy.contains(clave)) return std::nullopt;
    return hoy.value(clave);
  }
};

}  // namespace zarvo::prueba

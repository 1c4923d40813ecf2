#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "core/records/EProducto.h"
#include "core/records/EUnidadProducto.h"
#include "core/store/BaseDatos.h"

namespace zarvo {

// One tax of a product as the line computation reads it.
struct ImpuestoLinea {
  QString Tipo;        // "Trasladado" or "Retenido"
  QString Impuesto;    // "IVA", "IEPS", ...
  QString TipoFactor;  // "Tasa", "Cuota" or "Exento"
  double TasaOCuota = 0;
  QString Desglosar;  // "Desglosar", "No Desglosar" or "Peticion Cliente/Producto"
};

// ClaveUnidadCompra of a package listed among products.
inline const QString kClaveUnidadPaquete = QStringLiteral("Paquete");

inline const QString kAfectaSubTotal = QStringLiteral("Afecta SubTotal");
inline const QString kNoAfectaSubTotal = QStringLiteral("No Afecta SubTotal");

// The cost of a product and the company's rules for selling under it.
struct CostoProducto {
  double PrecioCosto = 0;
  double MargenUtilidad = 0;
};
struct ReglasCosto {
  bool ValidarCosto = false;       // ValidacionCostoProductoParaVenta
  bool PorMargenUtilidad = false;  // ValidacionCostoProductoPorMargenUtilidad
  double MasPorcentaje = 0;        // MasPorcentajeCostoProductoParaVenta
};

// What a sale reads of the local catalogue of the active company. The
// store's readers implement it; tests and benchmarks may hand their own. A
// product, its taxes and cost, the cost rules and the customer's choice of
// broken-out taxes that cannot be read throw a LecturaFallida rather than
// answer as if nothing were there: the sale refuses the step with it.
class CatalogoVenta {
 public:
  virtual ~CatalogoVenta() = default;

  // Products whose number or barcode is exactly the text.
  virtual AProducto ProductosPorNumeroPorCodigo(const QString& texto) = 0;
  // By barcode (exact), by number (any case), by back-office id; an empty
  // product (IdProducto 0) when none.
  virtual TProducto ProductoPorCodigo(const QString& barcode) = 0;
  virtual TProducto ProductoPorNumero(const QString& numero) = 0;
  virtual TProducto ProductoPorIdProducto(int idProducto) = 0;
  // The search modal: the products whose description (when given) or else
  // number contains the text as a LIKE pattern, any case (every product when
  // both are empty), then the packages matched the same way that belong to
  // the customer or to all customers, marked kClaveUnidadPaquete.
  virtual AProducto ProductosPorNumeroPorDescripcionLike(const QString& codigo, const QString& descripcion,
                                                         int idCliente) = 0;

  // Sale and base units of a product and the factor between them (sale
  // units per base unit; 1 when the product does not use units).
  virtual TUnidadProducto UnidadProducto(const TProducto& producto) = 0;
  virtual double FactorConversion(const QString& claveUnidadVenta, const QString& claveUnidadBase) = 0;
  // The units the product may be sold in, the sale unit chosen; a
  // catalogue without conversions offers the base and the sale unit.
  virtual UnidadesVentaProducto UnidadesVenta(const TProducto& producto) {
    const TUnidadProducto unidad = UnidadProducto(producto);
    UnidadesVentaProducto unidades;
    for (const TUnidadMedida& u : {unidad.UnidadBase, unidad.UnidadVenta})
      if (!u.ClaveUnidad.isEmpty() && !unidades.Claves.contains(u.ClaveUnidad)) {
        unidades.Descripciones.append(u.Descripcion.isEmpty() ? u.ClaveUnidad : u.Descripcion);
        unidades.Claves.append(u.ClaveUnidad);
      }
    unidades.Seleccionada = unidades.Claves.indexOf(unidad.UnidadVenta.ClaveUnidad);
    return unidades;
  }

  // The product's taxes of one group (kAfectaSubTotal first, then
  // kNoAfectaSubTotal), distinct, in the order they apply.
  virtual QList<ImpuestoLinea> ImpuestosProducto(int idProducto, const QString& aplicarEn) = 0;
  virtual bool ClienteDesglosaImpuestos(int idCliente) = 0;

  // nullopt when the category may be sold at that moment; else the
  // category's message.
  virtual std::optional<QString> RestriccionHorario(int idCategoria, const QDateTime& ahora) = 0;

  virtual CostoProducto Costo(int idProducto) = 0;
  virtual ReglasCosto LeerReglasCosto() = 0;
  // Deleting a sale line needs a manager key.
  virtual bool SolicitarAutorizacionEliminarProducto() = 0;

  // The reads of one entry taken as one read of the store, while the
  // result lives; nothing for a catalogue without a store.
  virtual std::optional<bd::GrupoLecturas> AgruparLecturas() { return std::nullopt; }
  // Changes whenever another connection (a catalogue download on its
  // worker) committed to the store: what was read of it may be stale.
  virtual qint64 VersionCatalogo() { return 0; }
};

}  // namespace zarvo

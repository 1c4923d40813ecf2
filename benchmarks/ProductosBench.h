#pragma once

// The 100,000-product shop the sale benchmarks type into: every product
// with a barcode and a broken-out IVA.

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <stdexcept>

#include "core/Sesion.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/store/AlmacenLocal.h"
#include "core/store/BaseDatos.h"
#include "platform/CarpetaPrograma.h"

namespace zarvo::bench {

inline QString Barcode(int i) { return QStringLiteral("75%1").arg(i, 10, 10, QLatin1Char('0')); }

// Products 1..productos of the company, each with its tax row; inside the
// caller's transaction. Their row ids start after `idsOcupados`, so a store
// that already holds a shop keeps its own rows.
inline void SembrarProductos(bd::Conexion& c, int productos, int empresa, int idsOcupados = 0) {
  bd::Sentencia producto = c.Preparar(
      "INSERT INTO IdsArticulos (ID, CIDProducto, Codigo, Descripcion, Barcode, UnidadMedida, Precio1, "
      "Descuento, IdCategoria, IdEmpresa, DesglosarImpuestos, CantidadFiscal, UsaUnidades) "
      "VALUES (:PId, :PId, :PCodigo, :PDescripcion, :PBarcode, 'PZA', :PPrecio, 0, 0, :PEmpresa, 0, 1, 0)");
  bd::Sentencia impuesto = c.Preparar(
      "INSERT INTO idsProductosImpuestos (IDProductoImpuesto, IDProducto, Tipo, Impuesto, TipoFactor, "
      "TasaOCuota, Desglosar, AplicarEn, Orden) VALUES (:PId, :PId, 'Trasladado', 'IVA', 'Tasa', 0.16, "
      "'Desglosar', 'No Afecta SubTotal', 1)");
  for (int i = 1; i <= productos; ++i) {
    producto.Reiniciar();
    producto.Enlazar("PId", idsOcupados + i)
        .Enlazar("PCodigo", QStringLiteral("P%1").arg(i))
        .Enlazar("PDescripcion", QStringLiteral("Producto %1").arg(i))
        .Enlazar("PBarcode", Barcode(i))
        .Enlazar("PPrecio", 10.0 + i % 90)
        .Enlazar("PEmpresa", empresa);
    producto.Ejecutar();
    impuesto.Reiniciar();
    impuesto.Enlazar("PId", idsOcupados + i);
    impuesto.Ejecutar();
  }
}

// An encrypted store of that shop in a program folder of its own, opened as
// at start-up; `sembrar` adds a benchmark's own rows in the same
// transaction.
struct TiendaProductos {
  TiendaProductos(int productos, int empresa, const std::function<void(bd::Conexion&)>& sembrar = {}) {
    plataforma::EstablecerCarpetaPrograma(dir.path());
    configuracion::Escribir(configuracion::kRutaBD, dir.path() + QStringLiteral("/datos/"));
    almacen = std::make_unique<AlmacenLocal>(sesion);
    if (!almacen->AbrirBaseDatosInicio().Abierta) throw std::runtime_error("the store did not open");
    bd::Conexion& c = almacen->DatosLumeqsysVR();
    bd::Transaccion t(c);
    SembrarProductos(c, productos, empresa);
    if (sembrar) sembrar(c);
    t.Confirmar();
    sesion.IdEmpresaActual = empresa;
  }
  ~TiendaProductos() {
    almacen.reset();
    plataforma::EstablecerCarpetaPrograma({});
  }
  QTemporaryDir dir;
  Sesion sesion;
  std::unique_ptr<AlmacenLocal> almacen;
};

}  // namespace zarvo::bench

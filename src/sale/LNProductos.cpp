/*
 * Finds products in the local articles table and turns their rows into TProducto. The
 * single-product searches differ in their WHERE and share PrimerProducto, while the search by
 * number or barcode gathers all its matches; both ways end in LeerProducto, which is why they
 * select every column. Since a store failure is thrown, an empty product, an empty list or a
 * default cost means that no row matched.
 */
#include "sale/LNProductos.h"

#include "core/LecturaFallida.h"
#include "core/store/BaseDatos.h"

namespace zarvo {

namespace {

// The same message serves all the product reads; the log text passed beside it tells which
// function failed.
const QString kSinProducto = QStringLiteral("No se pudo leer el producto");

// The first row of a product query bound with the company; the empty product
// when none. A store failure is logged with textoError and thrown on.
template <class Enlazar>
TProducto PrimerProducto(bd::Conexion& conexion, QByteArrayView sql, const char* textoError,
                         Enlazar enlazar) {
  try {
    bd::Sentencia consulta = conexion.Preparar(sql);
    // Each caller binds its own parameters here, the company included, and this has to happen
    // before the first step of the statement.
    enlazar(consulta);
    if (consulta.Siguiente()) return LeerProducto(consulta);
  } catch (const std::exception& e) {
    // Logs and throws, so the empty product below is returned for a missing row and not for a
    // failed read.
    LecturaNoHecha(QString::fromUtf8(textoError), kSinProducto, e);
  }
  return InicializarProducto();
}

}  // namespace

// Takes the row the statement stands on without advancing it: the caller must have had a true
// Siguiente, and the query must bring all the columns named here.
TProducto LeerProducto(const bd::Sentencia& f) {
  TProducto p;
  p.IdLocal = f.Entero("ID");
  // This is the id the searches and the cost query use; ID is the row's local key.
  p.IdProducto = f.Entero("CIDProducto");
  // The names cross over: the column Codigo becomes NumeroProducto, while CodigoProducto holds the
  // barcode.
  p.NumeroProducto = f.Texto("Codigo");
  p.Descripcion = f.Texto("Descripcion");
  p.CodigoProducto = f.Texto("Barcode");
  p.Unidad = f.Texto("UnidadMedida");
  p.PrecioUnitario = f.Real("Precio1");
  p.Precio2 = f.Real("Precio2");
  p.Precio3 = f.Real("Precio3");
  p.Precio4 = f.Real("Precio4");
  p.Precio5 = f.Real("Precio5");
  p.Precio6 = f.Real("Precio6");
  p.Precio7 = f.Real("Precio7");
  p.Precio8 = f.Real("Precio8");
  p.Precio9 = f.Real("Precio9");
  p.Precio10 = f.Real("Precio10");
  p.DescuentoProducto = f.Real("Descuento");
  p.IdUnidadMedida = f.Entero("IDUNIDAD");
  p.PrecioCosto = f.Real("PrecioCosto");
  p.MargenUtilidad = f.Real("MargenUtilidad");
  p.IdCategoria = f.Entero("IdCategoria");
  p.IdEmpresa = f.Entero("IdEmpresa");
  // Flags are stored as "-1" or "0".
  p.DesglosarImpuestos = f.Entero("DesglosarImpuestos") != 0;
  p.CantidadFiscal = f.Real("CantidadFiscal");
  p.UsaUnidades = f.Entero("UsaUnidades") != 0;
  p.ClaveUnidadVenta = f.Texto("ClaveUnidadVenta");
  p.ClaveUnidadCompra = f.Texto("ClaveUnidadCompra");
  // The column Existencia goes to ControlExistencias as a whole number. The amounts in stock of
  // layers and characteristics come from other tables.
  p.ControlExistencias = f.Entero("Existencia");
  return p;
}

// Letter case is ignored, so "ab1" finds "AB1". SQLite's NOCASE folds just the ASCII letters: "ñ"
// and "Ñ" stay different.
TProducto ObtenerProductoPorNumero(bd::Conexion& conexion, int idEmpresa, const QString& numero) {
  return PrimerProducto(
      conexion, "SELECT * FROM IdsArticulos WHERE Codigo = :PCodigo COLLATE NOCASE AND IdEmpresa = :PEmpresa",
      "Error al obtener el Producto LNProductos.ObtenerProductoPorNumero: ", [&](bd::Sentencia& s) {
        s.Enlazar("PCodigo", numero).Enlazar("PEmpresa", idEmpresa);
      });
}

// No NOCASE is asked for here, unlike in the search by number.
TProducto ObtenerProductoPorCodigo(bd::Conexion& conexion, int idEmpresa, const QString& barcode) {
  return PrimerProducto(
      conexion, "SELECT * FROM IdsArticulos WHERE Barcode = :PCodigo AND IdEmpresa = :PEmpresa",
      "Error al obtener el Producto LNProductos.ObtenerProductoPorCodigo: ", [&](bd::Sentencia& s) {
        s.Enlazar("PCodigo", barcode).Enlazar("PEmpresa", idEmpresa);
      });
}

TProducto ObtenerProductoPorIdProducto(bd::Conexion& conexion, int idEmpresa, int idProducto) {
  return PrimerProducto(
      conexion, "SELECT * FROM IdsArticulos WHERE CIDProducto = :PIdProducto AND IdEmpresa = :PEmpresa",
      "Error al obtener el Producto LNProductos.ObtenerProductoPorIdProducto: ", [&](bd::Sentencia& s) {
        s.Enlazar("PIdProducto", idProducto).Enlazar("PEmpresa", idEmpresa);
      });
}

AProducto ObtenerProductosPorNumeroPorCodigo(bd::Conexion& conexion, int idEmpresa, const QString& texto) {
  // A product whose number and barcode both equal the text comes once, since the OR tests each row
  // once. The number is compared here without the NOCASE of ObtenerProductoPorNumero, so the two
  // searches can differ for the same text.
  AProducto productos;
  try {
    bd::Sentencia consulta = conexion.Preparar(
        "SELECT * FROM IdsArticulos WHERE (Codigo = :PProducto OR Barcode = :PProducto) AND IdEmpresa = "
        ":PEmpresa");
    consulta.Enlazar("PProducto", texto).Enlazar("PEmpresa", idEmpresa);
    while (consulta.Siguiente()) productos.append(LeerProducto(consulta));
  } catch (const std::exception& e) {
    // The throw drops what was already read, so the caller never works with part of the matches.
    LecturaNoHecha(
        QStringLiteral("Error al obtener Productos LNProductos.ObtenerProductosPorNumeroPorCodigo: "),
        kSinProducto, e);
  }
  return productos;
}

// List 1 is PrecioUnitario, which LeerProducto fills from Precio1. A list outside 1 to 10, such as
// 0 or 11, gives 0, which looks the same as a stored price of 0.
double ObtenerPrecioProductoPorListaDePrecio(const TProducto& p, int lista) {
  switch (lista) {
    case 1:
      return p.PrecioUnitario;
    case 2:
      return p.Precio2;
    case 3:
      return p.Precio3;
    case 4:
      return p.Precio4;
    case 5:
      return p.Precio5;
    case 6:
      return p.Precio6;
    case 7:
      return p.Precio7;
    case 8:
      return p.Precio8;
    case 9:
      return p.Precio9;
    case 10:
      return p.Precio10;
    default:
      return 0;
  }
}

CostoProducto ObtenerCostoMargenProducto(bd::Conexion& conexion, int idEmpresa, int idProducto) {
  CostoProducto costo;
  try {
    // Reads just two columns, so it cannot go through LeerProducto, which needs the whole row.
    bd::Sentencia consulta = conexion.Preparar(
        "SELECT PrecioCosto, MargenUtilidad FROM IdsArticulos WHERE CIDProducto = :PIdProducto "
        "AND IdEmpresa = :PIdEmpresa");
    consulta.Enlazar("PIdProducto", idProducto).Enlazar("PIdEmpresa", idEmpresa);
    // Without a row the cost keeps the defaults of CostoProducto.
    if (consulta.Siguiente()) {
      costo.PrecioCosto = consulta.Real("PrecioCosto");
      costo.MargenUtilidad = consulta.Real("MargenUtilidad");
    }
  } catch (const std::exception& e) {
    LecturaNoHecha(QStringLiteral("Error al obtener el costo del producto ObtenerCostoMargenProducto: "),
                   QStringLiteral("No se pudo leer el costo del producto"), e);
  }
  return costo;
}

}  // namespace zarvo

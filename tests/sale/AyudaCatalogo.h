/*
 * Gives a test a keyed database file in a temporary folder, with the tables already created, and
 * lets it insert just the rows it needs. The inserts go through one shared connection, left public
 * so that the code under test can read the same rows and a test can run SQL of its own. Ids are
 * chosen by the caller, and columns that a caller can't set get fixed values written in the SQL.
 */
#pragma once

// A small store of the sale's catalogue: products, units, conversions, taxes,
// hours and settings written row by row, each value bound.

#include <QString>

#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "support/CarpetaProgramaTemporal.h"

namespace zarvo::pruebas {

class TiendaCatalogo {
 public:
  TiendaCatalogo() : conexion(bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("c.s3db")), "clave")) {
    // The tables have to exist before the first insert, so they are created as soon as the
    // connection is open.
    CrearTablasBD(conexion);
  }

  // The first three members have no default and the rest describe a plain product, so {1, "A",
  // "750"} is a product of company 1 at 10.00, sold in H87 and without unit conversion.
  struct Producto {
    int id;
    QString codigo;
    QString barcode;
    int empresa = 1;
    double precio1 = 10;
    QString unidad = QStringLiteral("H87");
    int usaUnidades = 0;
    QString claveVenta = QStringLiteral("H87");
    int categoria = 0;
  };
  // The id goes into both ID and CIDProducto, so the two can't be told apart in these rows.
  // Product 7 gets the description "Producto 7", and the second price, cost, discount and fiscal
  // quantity are constants in the SQL.
  void AgregarProducto(const Producto& p) {
    conexion
        .Preparar(
            "INSERT INTO IdsArticulos (ID, CIDProducto, Codigo, Descripcion, Barcode, UnidadMedida, Precio1, "
            "Precio2, Precio10, Descuento, IDUNIDAD, Existencia, PrecioCosto, MargenUtilidad, IdCategoria, "
            "IdEmpresa, DesglosarImpuestos, CantidadFiscal, UsaUnidades, ClaveUnidadVenta, "
            "ClaveUnidadCompra) "
            "VALUES (:PId, :PId, :PCodigo, :PDescripcion, :PBarcode, :PUnidad, :PPrecio1, 2, 10, 5, 1, 4, "
            "7.5, "
            "20, :PCategoria, :PEmpresa, '-1', 2, :PUsaUnidades, :PClaveVenta, 'H87')")
        .Enlazar("PId", p.id)
        .Enlazar("PCodigo", p.codigo)
        .Enlazar("PDescripcion", QStringLiteral("Producto %1").arg(p.id))
        .Enlazar("PBarcode", p.barcode)
        .Enlazar("PUnidad", p.unidad)
        .Enlazar("PPrecio1", p.precio1)
        .Enlazar("PCategoria", p.categoria)
        .Enlazar("PEmpresa", p.empresa)
        .Enlazar("PUsaUnidades", p.usaUnidades)
        .Enlazar("PClaveVenta", p.claveVenta)
        .Ejecutar();
  }

  // The same key is stored as ClaveUnidad and ClaveSAT, through one bound parameter used twice.
  void AgregarUnidad(int id, const QString& clave, const QString& descripcion, int empresa = 1) {
    conexion
        .Preparar(
            "INSERT INTO IdsUnidadesMedida (IdUnidadMedida, IdEmpresa, ClaveUnidad, ClaveSAT, Descripcion, "
            "UsaBascula, FactorConversion, IdUnidadTORVANE, NumeroDecimales) "
            "VALUES (:PId, :PEmpresa, :PClave, :PClave, :PDescripcion, 0, 1, 0, 0)")
        .Enlazar("PId", id)
        .Enlazar("PEmpresa", empresa)
        .Enlazar("PClave", clave)
        .Enlazar("PDescripcion", descripcion)
        .Ejecutar();
  }

  // One call writes one row, for company 1 and in the direction given; no inverse row is added.
  void AgregarConversion(int id, int unidad1, int unidad2, double factor) {
    conexion
        .Preparar(
            "INSERT INTO IdsConversionesUnidadesMedida (IdConversionUnidadMedida, IdEmpresa, "
            "IdUnidadMedida1, "
            "IdUnidadMedida2, FactorConversion, IdConversionTORVANE) VALUES (:PId, 1, :PU1, :PU2, :PFactor, "
            "0)")
        .Enlazar("PId", id)
        .Enlazar("PU1", unidad1)
        .Enlazar("PU2", unidad2)
        .Enlazar("PFactor", factor)
        .Ejecutar();
  }

  // Type and factor are fixed in the SQL, so only transferred taxes with a rate can be added here.
  // A withheld tax or a quota needs an insert of its own.
  void AgregarImpuesto(int id, int producto, const QString& impuesto, double tasa, const QString& aplicarEn,
                       int orden, const QString& desglosar = QStringLiteral("Desglosar")) {
    conexion
        .Preparar(
            "INSERT INTO idsProductosImpuestos (IDProductoImpuesto, IDProducto, Tipo, Impuesto, TipoFactor, "
            "TasaOCuota, Desglosar, AplicarEn, Orden) "
            "VALUES (:PId, :PProducto, 'Trasladado', :PImpuesto, 'Tasa', :PTasa, :PDesglosar, :PAplicarEn, "
            ":POrden)")
        .Enlazar("PId", id)
        .Enlazar("PProducto", producto)
        .Enlazar("PImpuesto", impuesto)
        .Enlazar("PTasa", tasa)
        .Enlazar("PDesglosar", desglosar)
        .Enlazar("PAplicarEn", aplicarEn)
        .Enlazar("POrden", orden)
        .Ejecutar();
  }

  // Each row gets IdConfiguracion 1, so settings are told apart by name and company, not by that
  // id.
  void AgregarConfiguracion(const QString& configuracion, const QString& valor, int empresa = 1) {
    conexion
        .Preparar(
            "INSERT INTO Configuraciones (IdConfiguracion, Configuracion, Valor, IdEmpresa) "
            "VALUES (1, :PConfiguracion, :PValor, :PEmpresa)")
        .Enlazar("PConfiguracion", configuracion)
        .Enlazar("PValor", valor)
        .Enlazar("PEmpresa", empresa)
        .Ejecutar();
  }

  // Must stay declared before the connection: members are built in this order, and the connection
  // asks the folder for its file path. Destruction runs the other way, so the connection goes
  // before the folder.
  CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion;
};

}  // namespace zarvo::pruebas

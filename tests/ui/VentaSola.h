/*
 * Sets up the sale page without a login: the constructor inserts the shop's rows, fills the
 * session by hand, creates the page, adds it to the fake window and starts work with a login
 * result it builds itself. Rows and session repeat the same ids (company, register and warehouse
 * 1, seller 500), so a change to one has to be made in the other. Tests then scan codes and read
 * the grid's model, or write further rows through the same connection. The payment data is a
 * separate step, which a test calls before it charges.
 */
#pragma once

// The sale page alone on the fake shell over a small shop the test writes:
// "cajero1" at "Caja 1" (series "FA", folio 21: the company invoices each
// sale) in pesos; the customers "0001" (the default) and "0002" (price list
// 2); three products with the fake back office's ids and codes: the cola
// 101 (18.50, IEPS 8 % and IVA 16 %), the soap 103 (21.00, IVA 16 %) and
// "PAN-CONCHA" 104 (9.50, no taxes).

#include <gtest/gtest.h>

#include <QTableView>
#include <QTest>

#include "ControlesVenta.h"
#include "core/store/BaseDatos.h"
#include "sale/CatalogoVenta.h"
#include "sale/ui/tbitemMainPos.h"
#include "sesion/ResultadoInicioSesion.h"
#include "support/VentanaFalsa.h"

namespace zarvo::pruebas {

// Stored as the barcodes of products 101 and 103, so a test scans exactly what was seeded.
// PAN-CONCHA is stored with an empty barcode and has only its code to go by.
inline const QString kColaSola = QStringLiteral("7501055300075");
inline const QString kJabonSola = QStringLiteral("7501026005947");

class VentaSola : public ::testing::Test {
 protected:
  // The shop is written before the page is created and started. As this is a constructor, gtest's
  // ASSERT_ macros cannot be used in it.
  VentaSola() {
    SembrarTiendaVenta();
    Sesion& s = v.sesion;
    s.IdEmpresaActual = 1;
    s.EmpresaActual.IdEmpresa = 1;
    s.EmpresaActual.Nombre = QStringLiteral("Tienda Uno");
    s.IdMonedaEmpresa = 1;
    s.ClaveMonedaEmpresa = QStringLiteral("MXN");
    s.DescripcionMonedaEmpresa = QStringLiteral("PESOS");
    s.CajaActual.IdCaja = 1;
    s.CajaActual.Caja = QStringLiteral("Caja 1");
    s.CajaActual.IdAlmacen = 1;
    // The same series and folio as the register's row in SembrarTiendaVenta. The invoice pair, FA
    // and 21, is in that row alone.
    s.CajaActual.SerieVenta = QStringLiteral("A");
    s.CajaActual.FolioVenta = QStringLiteral("11");
    s.CajaActual.UsaSerieFolio = true;
    s.CajaActual.IdUsuarioVendedor = 500;
    s.CajaActual.IdClienteDefault = 1;
    s.CajaActual.IdEmpresa = 1;
    s.CajaActual.Usuario = QStringLiteral("cajero1");
    s.AlmacenActual.IdAlmacen = 1;
    v.ventana.usuario = QStringLiteral("cajero1");
    // The page is added under Pagina::Venta before IniciarTrabajo gets a result that names Venta
    // as the first screen.
    p = new ui::tbitemMainPos(v.ventana);
    v.ventana.AgregarPagina(ui::Pagina::Venta, p);
    // Takes the place of a real login: user and seller 500 match the register's row, and no back
    // office is asked.
    ResultadoInicioSesion inicio;
    inicio.Exitoso = true;
    inicio.Pantalla = PantallaInicial::Venta;
    inicio.Usuario = v.ventana.usuario;
    inicio.IdUsuarioVendedor = 500;
    v.ventana.IniciarTrabajo(inicio);
    // A Monday at noon: inside every category's sale hours.
    p->EstablecerReloj([] { return QDateTime(QDate(2026, 12, 14), QTime(12, 0)); });
  }

  // Typed into the scanner edit and Enter, as a scanner does.
  void Escanear(const QString& codigo) {
    Controles(p).edtCodigoEscaner->setFocus();
    QTest::keyClicks(Controles(p).edtCodigoEscaner, codigo);
    QTest::keyClick(Controles(p).edtCodigoEscaner, Qt::Key_Return);
  }
  int Filas() const { return Controles(p).strgrdDatosVenta->model()->rowCount(); }
  // An empty string does not tell an empty cell from one outside the grid, so a test should check
  // Filas first.
  QString Celda(int fila, int columna) const {
    const QAbstractItemModel* m = Controles(p).strgrdDatosVenta->model();
    return m->data(m->index(fila, columna)).toString();
  }
  bd::Conexion& Bd() { return v.Bd(); }

  // What a payment reads besides the shop: the register's forms (cash,
  // the default, and a card with its reference), credit as its default
  // type, the dollar, and gum 105 (5.00, IVA 16 %).
  void SembrarCobro() {
    // The ids are fixed and follow on from the shop's (currency 2, product 105, tax 4), so a
    // second call in one test would insert the same rows again. The UPDATE has no WHERE because
    // the shop has a single register row; it turns the PagoDefault of '0' seeded there into '1'.
    bd::Conexion& c = v.Bd();
    const char* const sentencias[] = {
        "UPDATE idsInformacionVendedor SET IdTipoPagoDef = 1, PagoDefault = '1'",
        "INSERT INTO IdsFormasPago (ID, Descripcion, ContabilizaDocumento, UsaReferencia) VALUES "
        "(1, 'Efectivo', 1, 0), (2, 'Tarjeta de crédito', 1, 1)",
        "INSERT INTO idsFormasPagoPorCaja (IdCajaFormaPago, IdCaja, IdFormaPago, NombreCaja, FormaPago, "
        "ClaveSAT) VALUES (1, 1, 1, 'Caja 1', 'Efectivo', '01'), (2, 1, 2, 'Caja 1', 'Tarjeta de crédito', "
        "'04')",
        "INSERT INTO IdsMonedas (IdMoneda, IdEmpresa, Clave, Descripcion, ParaCobro, ParaCambio, "
        "DescripcionPlural) VALUES (2, 1, 'USD', 'Dólar', '-1', '0', 'Dólares')",
    };
    for (const char* sql : sentencias) c.Ejecutar(sql);
    Producto(105, QStringLiteral("CHICLE"), QStringLiteral("7501000111109"), 5.00);
    Impuesto(4, 105, QStringLiteral("IVA"), 0.16, kNoAfectaSubTotal, 1);
  }

  // Must stay declared before the aliases below: members are initialised in declaration order, and
  // the references and pointers are taken from inside v.
  PaginaSola v;
  // Named as the logged-in fixture's, so a test reads the same on both.
  CarpetaProgramaTemporal& carpeta = v.carpeta;
  Sesion& sesion = v.sesion;
  AvisosGrabador* avisos = &v.avisos;
  VentanaFalsa* ventana = &v.ventana;
  ui::tbitemMainPos* p = nullptr;

 private:
  // Runs once, from the constructor. FacturacionGlobal 0 in the company's row goes with the
  // invoice series FA in the register's row. Customer 0002 differs from 0001 in PrecioProducto, 2
  // instead of 1.
  void SembrarTiendaVenta() {
    bd::Conexion& c = v.Bd();
    const char* const sentencias[] = {
        "INSERT INTO IdsEmpresa (IdEmpresa, Nombre, NumeroDecimales, FacturacionGlobal) VALUES "
        "(1, 'Tienda Uno', 2, 0)",
        "INSERT INTO IdsMonedas (IdMoneda, IdEmpresa, Clave, Descripcion, ParaCobro, ParaCambio, "
        "DescripcionPlural) VALUES (1, 1, 'MXN', 'Peso', '-1', '0', 'PESOS')",
        "INSERT INTO idsEstatusPedido (IdEstatusPedido, Estatus) VALUES ('1', 'ABIERTO'), ('2', 'PAGADO'), "
        "('3', 'CANCELADO')",
        "INSERT INTO idsInformacionVendedor (IdsInfoUsuarioVendedor, IdInfoVendedor, IdCaja, Caja, "
        "IdAlmacen, "
        "SerieVenta, FolioVenta, SerieFactura, FolioFactura, TipoCaja, UsaSerieFolio, IdUsuarioVendedor, "
        "IdEmpresa, Usuario, IdClienteDefault, PermisoCorte, PagoDefault) VALUES "
        "(1, 100, 1, 'Caja 1', 1, 'A', '11', 'FA', '21', 1, '-1', '500', 1, 'cajero1', 1, '0', '0')",
        "INSERT INTO IdsConfiguracion (ID, Usuario, NumeroCaja, IdEmpresa) VALUES (1, 'cajero1', 'Caja 1', "
        "1)",
        "INSERT INTO IdsClientes (ID, CIDCliente, NumeroCliente, RazonSocial, PrecioProducto, IdMoneda, "
        "IdEmpresa) VALUES (1, 1, '0001', 'PÚBLICO EN GENERAL', 1, 1, 1), "
        "(2, 2, '0002', 'Tienda Doña Ana', 2, 1, 1)",
        "INSERT INTO IdsUnidadesMedida (IdUnidadMedida, IdEmpresa, ClaveUnidad, ClaveSAT, Descripcion, "
        "UsaBascula, FactorConversion, IdUnidadTORVANE, NumeroDecimales) VALUES "
        "(1, 1, 'H87', 'H87', 'Pieza', 0, 1, 0, 0)",
    };
    for (const char* sql : sentencias) c.Ejecutar(sql);
    // The products come after the statements above because each one points at company 1 and unit
    // 1.
    Producto(101, QStringLiteral("COLA-600"), kColaSola, 18.50);
    Producto(103, QStringLiteral("JABON"), kJabonSola, 21.00);
    Producto(104, QStringLiteral("PAN-CONCHA"), QString(), 9.50);
    // The cola has two taxes, so their order counts: IEPS is number 1 and marked kAfectaSubTotal,
    // IVA is number 2 and marked kNoAfectaSubTotal.
    Impuesto(1, 101, QStringLiteral("IEPS"), 0.08, kAfectaSubTotal, 1);
    Impuesto(2, 101, QStringLiteral("IVA"), 0.16, kNoAfectaSubTotal, 2);
    Impuesto(3, 103, QStringLiteral("IVA"), 0.16, kNoAfectaSubTotal, 1);
  }
  // The id fills both ID and CIDProducto, and the code doubles as the description, so a grid cell
  // with either shows the same text. Only Precio1 is written.
  void Producto(int id, const QString& codigo, const QString& barcode, double precio) {
    v.Bd()
        .Preparar(
            "INSERT INTO IdsArticulos (ID, CIDProducto, Codigo, Descripcion, Barcode, UnidadMedida, Precio1, "
            "IDUNIDAD, IdEmpresa, DesglosarImpuestos, UsaUnidades, ClaveUnidadVenta, ClaveUnidadCompra) "
            "VALUES (:PId, :PId, :PCodigo, :PCodigo, :PBarcode, 'H87', :PPrecio, 1, 1, '-1', 0, 'H87', "
            "'H87')")
        .Enlazar("PId", id)
        .Enlazar("PCodigo", codigo)
        .Enlazar("PBarcode", barcode)
        .Enlazar("PPrecio", precio)
        .Ejecutar();
  }
  // tasa is a fraction, 0.16 for 16 %. id runs on across all products, while orden starts again at
  // 1 for each product.
  void Impuesto(int id, int producto, const QString& impuesto, double tasa, const QString& aplicarEn,
                int orden) {
    v.Bd()
        .Preparar(
            "INSERT INTO idsProductosImpuestos (IDProductoImpuesto, IDProducto, Tipo, Impuesto, TipoFactor, "
            "TasaOCuota, Desglosar, AplicarEn, Orden) VALUES (:PId, :PProducto, 'Trasladado', :PImpuesto, "
            "'Tasa', :PTasa, 'Desglosar', :PAplicarEn, :POrden)")
        .Enlazar("PId", id)
        .Enlazar("PProducto", producto)
        .Enlazar("PImpuesto", impuesto)
        .Enlazar("PTasa", tasa)
        .Enlazar("PAplicarEn", aplicarEn)
        .Enlazar("POrden", orden)
        .Ejecutar();
  }
};

}  // namespace zarvo::pruebas

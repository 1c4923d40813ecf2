#pragma once

// A small store for the returns tests: user "cajero1" sells on register
// "CAJA-1" (id 3, warehouse 1) and returns on "DEV-1" (id 9, warehouse 1,
// series "DEV", next folio 41, seller 7). Products 101 (barcode
// 7501055300075), 103 and 104; customers 1 (list 1, no category) and 2
// (list 2, category "Mayoreo" at 5 %). The clock is 10:00 on 10 March 2026.

#include <QDateTime>
#include <optional>

#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "returns/LNDevoluciones.h"
#include "support/CarpetaProgramaTemporal.h"

namespace zarvo::pruebas {

inline QDateTime AhoraDevolucion() { return QDateTime(QDate(2026, 3, 10), QTime(10, 0)); }

// The small store's rows, into any open store.
inline void LlenarTiendaDevolucion(bd::Conexion& conexion) {
  conexion.Ejecutar(
      "INSERT INTO IdsConfiguracion (ID, Usuario, NumeroCaja, NumeroCajaDevolucion, IdVendedorAsociado) "
      "VALUES (1, 'cajero1', 'CAJA-1', 'DEV-1', 7)");
  conexion.Ejecutar(
      "INSERT INTO idsInformacionVendedor (IdInfoVendedor, IdCaja, Caja, IdAlmacen, Almacen, SerieVenta, "
      "FolioVenta, TipoCaja, UsaSerieFolio) VALUES "
      "(7, '3', 'CAJA-1', '1', 'Matriz', 'A', '500', 1, '-1'), "
      "(7, '9', 'DEV-1', '1', 'Matriz', 'DEV', '41', 2, '-1')");
  conexion.Ejecutar(
      "INSERT INTO IdsAlmacenes (IdAlmacen, Nombre, IdEmpresa) VALUES (1, 'Matriz', 1), (2, 'Norte', 1)");
  conexion.Ejecutar(
      "INSERT INTO IdsEstatusDevolucion VALUES (1, 'ABIERTA'), (2, 'TERMINADA'), (3, 'CANCELADA')");
  conexion.Ejecutar("INSERT INTO IdsRazonDevoluciones VALUES (1, 'Producto defectuoso'), (2, 'No le gustó')");
  conexion.Ejecutar(
      "INSERT INTO idsEstatusPedido VALUES ('1', 'ABIERTO'), ('2', 'PAGADO'), ('3', 'CANCELADO')");
  conexion.Ejecutar(
      "INSERT INTO IdsArticulos (ID, CIDProducto, Codigo, Descripcion, Barcode, Precio1, Precio2, "
      "IdEmpresa) "
      "VALUES (101, 101, '7501055300075', 'Refresco de cola 600 ml', '7501055300075', 18.5, 18.5, 1), "
      "(103, 103, 'JABON-150', 'JABÓN DE TOCADOR 150 g', '7501026005947', 21, 21, 1), "
      "(104, 104, 'PAN-CONCHA', 'Concha 100% vainilla', '', 9.5, 9.5, 1)");
  conexion.Ejecutar(
      "INSERT INTO IdsClientes (ID, CIDCliente, NumeroCliente, RazonSocial, PrecioProducto, "
      "CategoriaPrecio, "
      "IdEmpresa) VALUES (1, 1, '0001', 'PÚBLICO EN GENERAL', 1, '', 1), "
      "(2, 2, '0002', 'Tienda Doña Ana', 2, 'Mayoreo', 1)");
  conexion.Ejecutar("INSERT INTO idsCategoriaPrecios VALUES (1, 'Mayoreo', 5)");
}

// A sale; its id. Paid and sent in warehouse 1 on register 3 unless told.
inline int AgregarVentaDevolucion(bd::Conexion& conexion, int numero, const QString& folio,
                                  const QString& fechaTermino, int idCliente = 1, int estatus = 2,
                                  int enviado = 1, int idCaja = 3, int idAlmacen = 1,
                                  const QString& serie = QStringLiteral("A")) {
  bd::Sentencia s = conexion.Preparar(
      "INSERT INTO IdsPedidos (Numero, Fecha, IdEstatus, IDCliente, Enviado, FechaTermino, ImporteTotal, "
      "NumeroOrden, Serie, FolioVenta, IdCaja, IdAlmacen) VALUES (:PNumero, :PFecha, :PEstatus, :PCliente, "
      ":PEnviado, :PTermino, 1234.5, :POrden, :PSerie, :PFolio, :PCaja, :PAlmacen)");
  const QDateTime termino = QDateTime::fromString(fechaTermino, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
  s.Enlazar("PNumero", numero)
      .Enlazar("PFecha", termino.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
      .Enlazar("PEstatus", QString::number(estatus))
      .Enlazar("PCliente", idCliente)
      .Enlazar("PEnviado", enviado)
      .Enlazar("PTermino", fechaTermino)
      .Enlazar("POrden", QStringLiteral("ORD-%1").arg(numero))
      .Enlazar("PSerie", serie)
      .Enlazar("PFolio", folio)
      .Enlazar("PCaja", idCaja)
      .Enlazar("PAlmacen", idAlmacen);
  s.Ejecutar();
  return static_cast<int>(conexion.UltimoIdInsertado());
}

// A line of a sale; its id. idPedidoDetalle is the back office's id of the line.
inline int AgregarLineaVentaDevolucion(bd::Conexion& conexion, int idVenta, int idProducto, double cantidad,
                                       double precio, int idPedidoDetalle, double porcDescuento = 0,
                                       int baja = 0) {
  bd::Sentencia s = conexion.Preparar(
      "INSERT INTO IdsPedidosDetalle (IDPEd, IDPRoducto, Cantidad, PrecioUnitario, Total, IDPEdidoDetalle, "
      "PorcDescuento, Baja) VALUES (:PVenta, :PProducto, :PCantidad, :PPrecio, :PTotal, :PDetalle, "
      ":PDescuento, :PBaja)");
  s.Enlazar("PVenta", idVenta)
      .Enlazar("PProducto", idProducto)
      .Enlazar("PCantidad", cantidad)
      .Enlazar("PPrecio", precio)
      .Enlazar("PTotal", cantidad * precio)
      .Enlazar("PDetalle", idPedidoDetalle)
      .Enlazar("PDescuento", porcDescuento)
      .Enlazar("PBaja", baja);
  s.Ejecutar();
  return static_cast<int>(conexion.UltimoIdInsertado());
}

struct TiendaDevolucion {
  TiendaDevolucion() {
    conexion = bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("devol.s3db")), "clave de prueba");
    CrearTablasBD(conexion);
    LlenarTiendaDevolucion(conexion);
    contexto.Usuario = QStringLiteral(" Cajero1 ");
    contexto.IdEmpresa = 1;
  }

  // A sale; its id. Paid and sent in warehouse 1 on register 3 unless told.
  int Venta(int numero, const QString& folio, const QString& fechaTermino, int idCliente = 1, int estatus = 2,
            int enviado = 1, int idCaja = 3, int idAlmacen = 1, const QString& serie = QStringLiteral("A")) {
    return AgregarVentaDevolucion(conexion, numero, folio, fechaTermino, idCliente, estatus, enviado, idCaja,
                                  idAlmacen, serie);
  }

  // A line of a sale; its id. idPedidoDetalle is the back office's id of the line.
  int Linea(int idVenta, int idProducto, double cantidad, double precio, int idPedidoDetalle,
            double porcDescuento = 0, int baja = 0) {
    return AgregarLineaVentaDevolucion(conexion, idVenta, idProducto, cantidad, precio, idPedidoDetalle,
                                       porcDescuento, baja);
  }

  // A sale of customer 1 made here in dollars at 17.10 pesos: 3 colas (101)
  // at 0.80 charged 0.19 IEPS and 0.38 IVA, 2 soaps (103) at 1.42 charged
  // 0.45 IVA, and a concha (104) at 0.65: 6.91 dollars, paid 118.16 pesos.
  // Each line converted alone would be 50.79 + 56.26 + 11.12 = 118.17 and
  // its IVA 6.50 + 7.70 = 14.20 for the 14.19 paid. The back office's ids of
  // the lines are primera, primera + 1 and primera + 2. Its id.
  int VentaEnDolares(int numero, const QString& folio, int primera) {
    const int venta = Venta(numero, folio, QStringLiteral("09/03/2026 12:00:00"));
    conexion
        .Preparar(
            "UPDATE IdsPedidos SET ClaveMoneda = 'USD', ValorTipoCambio = 17.1, ClaveMonedaBase = 'MXN' "
            "WHERE ID = :PID")
        .Enlazar("PID", venta)
        .Ejecutar();
    const int cola = Linea(venta, 101, 3, 0.8, primera);
    Cobrada(cola, 2.4, 2.97);
    ImpuestoLinea(cola, QStringLiteral("IEPS"), QStringLiteral("Tasa"), 0.08, 0.19);
    ImpuestoLinea(cola, QStringLiteral("IVA"), QStringLiteral("Tasa"), 0.16, 0.38);
    const int jabon = Linea(venta, 103, 2, 1.42, primera + 1);
    Cobrada(jabon, 2.84, 3.29);
    ImpuestoLinea(jabon, QStringLiteral("IVA"), QStringLiteral("Tasa"), 0.16, 0.45);
    Cobrada(Linea(venta, 104, 1, 0.65, primera + 2), 0.65, 0.65);
    return venta;
  }

  // A tax row of a sale line: what the line was charged of that tax, and
  // on what base when given.
  void ImpuestoLinea(int idDetalle, const QString& impuesto, const QString& factor, double tasa,
                     double importe, const QString& tipo = QStringLiteral("Trasladado"),
                     std::optional<double> base = std::nullopt) {
    bd::Sentencia s = conexion.Preparar(
        "INSERT INTO idsDetallePedidoImpuesto (IdDetallePedido, Tipo, Impuesto, TipoFactor, TasaOCuota, "
        "Importe, ImpuestoBase) VALUES (:PDetalle, :PTipo, :PImpuesto, :PFactor, :PTasa, :PImporte, :PBase)");
    s.Enlazar("PDetalle", idDetalle)
        .Enlazar("PTipo", tipo)
        .Enlazar("PImpuesto", impuesto)
        .Enlazar("PFactor", factor)
        .Enlazar("PTasa", tasa)
        .Enlazar("PImporte", importe);
    base ? s.Enlazar("PBase", *base) : s.EnlazarNulo("PBase");
    s.Ejecutar();
  }

  // What a sale line was charged: its subtotal after every discount, and
  // with its taxes.
  void Cobrada(int idDetalle, double subTotal, double total) {
    conexion.Preparar("UPDATE IdsPedidosDetalle SET SubTotal = :PSubTotal, Total = :PTotal WHERE ID = :PID")
        .Enlazar("PSubTotal", subTotal)
        .Enlazar("PTotal", total)
        .Enlazar("PID", idDetalle)
        .Ejecutar();
  }

  // A tax row of a product, charged and broken out as the download stores it.
  void ImpuestoProducto(int idProducto, const QString& impuesto, const QString& factor, double tasa,
                        const QString& aplicarEn = QStringLiteral("No Afecta SubTotal"),
                        const QString& desglosar = QStringLiteral("Desglosar"), int orden = 1,
                        const QString& tipo = QStringLiteral("Trasladado")) {
    bd::Sentencia s = conexion.Preparar(
        "INSERT INTO idsProductosImpuestos (IDProducto, Tipo, Impuesto, TipoFactor, TasaOCuota, Desglosar, "
        "AplicarEn, Orden) VALUES (:PProducto, :PTipo, :PImpuesto, :PFactor, :PTasa, :PDesglosar, "
        ":PAplicarEn, :POrden)");
    s.Enlazar("PProducto", idProducto)
        .Enlazar("PTipo", tipo)
        .Enlazar("PImpuesto", impuesto)
        .Enlazar("PFactor", factor)
        .Enlazar("PTasa", tasa)
        .Enlazar("PDesglosar", desglosar)
        .Enlazar("PAplicarEn", aplicarEn)
        .Enlazar("POrden", orden);
    s.Ejecutar();
  }

  QString Texto(QByteArrayView sql) {
    bd::Sentencia s = conexion.Preparar(sql);
    return s.Siguiente() ? s.TextoEn(0) : QString();
  }

  CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion;
  ContextoDevolucion contexto;
};

}  // namespace zarvo::pruebas

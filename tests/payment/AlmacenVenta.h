#pragma once

// A seeded store for storing sales: company 1 with MXN (base, "Peso") and
// USD ("Dolar"); register 3 ("1") at series "A", folio 125 for sales and
// "F" 40 for invoices, warehouse 9; the user "cajero" sells at register "1";
// the status catalogue. The sale builder gives a two-line ticket of 550.00
// with one tax total, ready for the forms each test pays it with.

#include <QDateTime>

#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "payment/Cobro.h"
#include "support/CarpetaProgramaTemporal.h"

namespace zarvo::pruebas {

struct AlmacenVenta {
  AlmacenVenta() {
    conexion = bd::Conexion::Abrir(Ruta(), "clave de prueba");
    CrearTablasBD(conexion);
    conexion.Ejecutar(
        "INSERT INTO idsEstatusPedido (IdEstatusPedido, Estatus) VALUES ('1', 'ABIERTO'), ('2', 'PAGADO'), "
        "('3', 'CANCELADO')");
    conexion.Ejecutar(
        "INSERT INTO idsInformacionVendedor (IdCaja, Caja, IdAlmacen, SerieVenta, FolioVenta, SerieFactura, "
        "FolioFactura, TipoCaja, IdEmpresa) VALUES (3, '1', '9', 'A', '125', 'F', '40', 1, 1)");
    conexion.Ejecutar("INSERT INTO IdsConfiguracion (ID, Usuario, NumeroCaja) VALUES (1, 'Cajero', '1')");
    conexion.Ejecutar(
        "INSERT INTO IdsMonedas (IdMoneda, IdEmpresa, Clave, Descripcion) VALUES (1, 1, 'MXN', 'Peso'), "
        "(2, 1, 'USD', 'Dolar')");
  }
  QString Ruta() const { return carpeta.Archivo(QStringLiteral("venta.s3db")); }

  static FormaPagoMostrada Efectivo(const QString& importe) {
    FormaPagoMostrada f;
    f.IdFormaPago = 1;
    f.FormaPago = QStringLiteral("Efectivo");
    f.ClaveMoneda = QStringLiteral("MXN");
    f.EsEfectivo = true;
    f.Importe = importe;
    return f;
  }
  static FormaPagoMostrada Tarjeta(const QString& importe, const QString& referencia) {
    FormaPagoMostrada f;
    f.IdFormaPago = 2;
    f.FormaPago = QStringLiteral("Tarjeta de crédito");
    f.ClaveMoneda = QStringLiteral("MXN");
    f.UsaReferencia = true;
    f.ContabilizaDocumento = true;
    f.Importe = importe;
    f.Referencia = referencia;
    return f;
  }
  static FormaPagoMostrada Dolar(const QString& importe) {
    FormaPagoMostrada f;
    f.IdFormaPago = 3;
    f.FormaPago = QStringLiteral("Dolar");
    f.ClaveMoneda = QStringLiteral("USD");
    f.EsMonedaExtranjera = true;
    f.EsFormaMoneda = true;
    f.Importe = importe;
    return f;
  }

  static TPedidoDetalle Linea(int producto, double total) {
    TPedidoDetalle d;
    d.IdProducto = producto;
    d.Cantidad = 1;
    d.PrecioUnitario = total;
    d.SubTotal = total;
    d.Total = total;
    return d;
  }

  // A cash sale of 550.00 at register 3, paid with the given forms.
  static VentaPorCobrar Venta(const QList<FormaPagoMostrada>& formas = {}) {
    VentaPorCobrar v;
    v.Lineas = {Linea(1, 500), Linea(2, 50)};
    v.Lineas[0].Impuestos = AImpuestoDetallePedido{
        {QStringLiteral("Trasladado"), QStringLiteral("IVA"), QStringLiteral("Tasa"), 0.16, 431.03, 68.97}};
    v.Impuestos = {{QStringLiteral("IVA 16% $"), 68.97}};
    v.TotalVenta = 550;
    v.DescuentoTotal = 4.5;
    v.PorcDescuentoGlobal = 2;
    v.IdCliente = 5;
    v.Cliente = QStringLiteral("5");
    v.IdVendedor = 4;
    v.ClaveMonedaVenta = QStringLiteral("MXN");
    v.TipoCambioVenta = 1;
    v.Serie = QStringLiteral("A");
    v.Folio = QStringLiteral("125");
    v.Observaciones = QStringLiteral("Entregar el lunes");
    v.Tipo = TipoPagoVenta::Contado;
    v.Catalogo.Formas = formas;
    v.SaldoPorPagar = 550;
    v.Usuario = QStringLiteral("cajero");
    v.Caja.IdEmpresaActual = 1;
    v.Caja.CajaActual.IdCaja = 3;
    v.Caja.AlmacenActual.IdAlmacen = 9;
    v.Caja.EmpresaActual.FacturacionGlobal = true;
    v.Caja.ClaveMonedaEmpresa = QStringLiteral("MXN");
    v.Ahora = QDateTime(QDate(2026, 12, 14), QTime(12, 30, 5));
    return v;
  }

  // The check's answer: the balance left (negative: change) and the rate
  // of each row (1 in pesos, 17.50 for dollars).
  static ValidacionPago Validacion(const VentaPorCobrar& venta, double saldo) {
    ValidacionPago v;
    v.Aceptado = true;
    v.SaldoPorPagar = saldo;
    for (const FormaPagoMostrada& f : venta.Catalogo.Formas)
      v.TipoCambioFila.append(f.ClaveMoneda == QStringLiteral("USD") ? 17.5 : 1.0);
    return v;
  }

  int Contar(const char* sql) {
    bd::Sentencia s = conexion.Preparar(sql);
    s.Siguiente();
    return int(s.Entero64En(0));
  }
  QString Texto(const char* sql) {
    bd::Sentencia s = conexion.Preparar(sql);
    return s.Siguiente() ? s.TextoEn(0) : QStringLiteral("(ninguno)");
  }
  double Real(const char* sql) {
    bd::Sentencia s = conexion.Preparar(sql);
    return s.Siguiente() ? s.RealEn(0) : -1;
  }
  // Rows of every table a sale writes, and the register's folio.
  std::string Huella() {
    return QStringLiteral("%1/%2/%3/%4/%5/%6/%7/%8/%9")
        .arg(Contar("SELECT COUNT(*) FROM IdsPedidos"))
        .arg(Contar("SELECT COUNT(*) FROM IdsPedidosDetalle"))
        .arg(Contar("SELECT COUNT(*) FROM idsDetallePedidoImpuesto"))
        .arg(Contar("SELECT COUNT(*) FROM IdsImpuestosDetalles"))
        .arg(Contar("SELECT COUNT(*) FROM IdsPagosCompras"))
        .arg(Contar("SELECT COUNT(*) FROM IdsDetallePagosCompras"))
        .arg(Contar("SELECT COUNT(*) FROM idsMovtosVentas"))
        .arg(Contar("SELECT COUNT(*) FROM idsPedidosCancelados"))
        .arg(Texto("SELECT FolioVenta FROM idsInformacionVendedor WHERE IdCaja = 3"))
        .toStdString();
  }

  CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion;
};

}  // namespace zarvo::pruebas

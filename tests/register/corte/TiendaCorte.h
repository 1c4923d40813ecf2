#pragma once

// One register's day for cash cuts. Register 7 ("Caja 7", warehouse 9,
// "Centro"), company 1 with MXN base and USD at 17.5; sellers 4 "Ana" and
// 5 "Beto". A previous cut at 14/12/2026 08:00:00 (its sale flagged), then:
//   A  cash 550 paid with 600, change 50 (Ana)       paid
//   B  175 paid with 10 USD exactly (Beto)           paid
//   C  card 300 (Ana)                                paid
//   D  80 cash, cancelled (its payment reversed)     cancelled
//   E  open, 20 cash paid on account                 open
//   F  40 cash, held from 07:00 and paid after the previous cut  paid
//   G  999 by card at register 8, same warehouse     paid
//   L  70 cash at 13:00, after the cut's moment      paid
//   M  500 by card at this register, warehouse 10    paid
// and an open shift with a deposit of 2000 MXN at rate 1 ("Depósito/Banco")
// and a withdrawal of 100 USD at 17.5 ("Retiro a banco").

#include <QDateTime>

#include "core/formats/Mascaras.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "register/corte/LNCortesCaja.h"
#include "support/CarpetaProgramaTemporal.h"
#include "support/VentasGuardadas.h"

namespace zarvo::pruebas {

struct TiendaCorte {
  // Sin día: the register, its forms, concepts, currencies and sellers only.
  enum class Dia { Completo, Vacio };
  explicit TiendaCorte(Dia dia = Dia::Completo) {
    conexion = bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("corte.s3db")), "clave de prueba");
    CrearTablasBD(conexion);
    conexion.Ejecutar(
        "INSERT INTO idsEstatusPedido (IdEstatusPedido, Estatus) VALUES ('1', 'ABIERTO'), ('2', 'PAGADO'), "
        "('3', 'CANCELADO')");
    conexion.Ejecutar(
        "INSERT INTO idsInformacionVendedor (IdCaja, Caja, IdAlmacen, Almacen, TipoCaja, IdEmpresa) "
        "VALUES (7, 'Caja 7', '9', 'Centro', 1, 1)");
    conexion.Ejecutar(
        "INSERT INTO IdsFormasPago (ID, Descripcion, ContabilizaDocumento) VALUES (1, 'Efectivo', 0), "
        "(2, 'Tarjeta de crédito', -1)");
    conexion.Ejecutar(
        "INSERT INTO IdsConceptosSkims (IdConceptoSkim, ConceptoSkim, IdTipoSkim) VALUES "
        "(1, 'Depósito/Banco', 2), (2, 'Retiro a banco', 1)");
    VentasGuardadas v(conexion);
    v.Moneda(1, QStringLiteral("MXN"), QStringLiteral("Peso"), QStringLiteral("Pesos"));
    v.Moneda(2, QStringLiteral("USD"), QStringLiteral("Dolar"), QStringLiteral("Dolares"));
    v.Vendedor(4, QStringLiteral("Ana"));
    v.Vendedor(5, QStringLiteral("Beto"));
    if (dia == Dia::Vacio) return;

    conexion.Ejecutar(
        "INSERT INTO IdsCortesEncabezado (ID, FechaCorteRealizado, FechaCorteRealizadoFormato, "
        "FechaHoraAplicaCorte, "
        "IdCaja, RealizaCorte) VALUES (1, '2026-12-14 08:00:00', '14/12/2026 08:00:00', '14/12/2026 "
        "08:00:00', 7, "
        "'cajero')");
    const int anterior = v.Guardar(Venta("S0", 6, 30, {Efectivo(30)}, 4));
    Ejecutar("UPDATE IdsPedidos SET CorteCajaRealizado = 1 WHERE ID = :PId", anterior);

    PagoGuardado conCambio = Efectivo(600);
    conCambio.Cambio = 50;
    A = v.Guardar(Venta("A", 10, 550, {conCambio}, 4));
    PagoGuardado dolares = Efectivo(10);
    dolares.ClaveMoneda = QStringLiteral("USD");
    dolares.ValorTipoCambio = 17.5;
    dolares.MonedaExtranjera = QStringLiteral("Dolar");
    B = v.Guardar(Venta("B", 10, 175, {dolares}, 5));
    PagoGuardado tarjeta = Efectivo(300);
    tarjeta.TipoPago = QStringLiteral("Tarjeta de crédito");
    C = v.Guardar(Venta("C", 11, 300, {tarjeta}, 4));
    PagoGuardado reverso = Efectivo(80);
    reverso.Referencia = QStringLiteral("CANCELACION");
    VentaGuardada cancelada = Venta("D", 11, 80, {Efectivo(80), reverso}, 5);
    cancelada.Estatus = QStringLiteral("CANCELADO");
    D = v.Guardar(cancelada);
    VentaGuardada abierta = Venta("E", 11, 120, {Efectivo(20)}, 5);
    abierta.Estatus = QStringLiteral("ABIERTO");
    E = v.Guardar(abierta);
    F = v.Guardar(Venta("F", 7, 40, {Efectivo(40)}, 5));
    VentaGuardada otra = Venta("G", 10, 999, {tarjeta}, 4);
    otra.IdCaja = 8;
    G = v.Guardar(otra);
    L = v.Guardar(Venta("L", 13, 70, {Efectivo(70)}, 4));
    PagoGuardado tarjetaOtroAlmacen = tarjeta;
    tarjetaOtroAlmacen.IdAlmacen = 10;
    VentaGuardada otroAlmacen = Venta("M", 10, 500, {tarjetaOtroAlmacen}, 5);
    otroAlmacen.IdAlmacen = 10;
    M = v.Guardar(otroAlmacen);
    for (int id : {A, C, D, E, L, M}) Pago(id);

    conexion.Ejecutar(
        "INSERT INTO IdsTurnos (IdTurno, IdTurnoServidor, IdVendedor, FechaHoraAperturaCaja, IdCorteCaja, "
        "IdCaja, "
        "IdCorteCajaServidor) VALUES (3, 0, 4, '14/12/2026 08:05:00', 0, 7, 0)");
    conexion.Ejecutar(
        "INSERT INTO IdsSkims (IdTurno, IdTipoSkim, IdCaja, Fecha, Importe, IdConceptoSkim, IdEmpresa, "
        "ClaveMoneda, ValorTipoCambio) VALUES (3, 2, 7, '14/12/2026 08:05:00', 2000, 1, 1, 'MXN', 1), "
        "(3, 1, 7, '14/12/2026 11:30:00', 100, 2, 1, 'USD', 17.5)");
  }

  static CajaCorte Caja() {
    CajaCorte c;
    c.IdCaja = 7;
    c.IdAlmacen = 9;
    c.IdEmpresa = 1;
    c.Usuario = QStringLiteral("cajero");
    c.ClaveMonedaBase = QStringLiteral("MXN");
    c.Formatos = MascarasPorDecimales(2);
    return c;
  }
  static QDateTime Hora(int h, int m = 0) { return QDateTime(QDate(2026, 12, 14), QTime(h, m, 0)); }

  static PagoGuardado Efectivo(double importe) {
    PagoGuardado p;
    p.Importe = importe;
    p.IdAlmacen = 9;
    return p;
  }
  static VentaGuardada Venta(const char* orden, int hora, double total, const QList<PagoGuardado>& pagos,
                             int vendedor) {
    VentaGuardada v;
    v.NumeroOrden = QString::fromLatin1(orden);
    v.FechaTermino = Hora(hora);
    v.IdCaja = 7;
    v.IdAlmacen = 9;
    v.IdVendedor = vendedor;
    LineaGuardada l;
    l.IdProducto = 1;
    l.PrecioUnitario = l.SubTotal = l.Total = total;
    v.Lineas = {l};
    v.Pagos = pagos;
    return v;
  }

  // The payment record the payment panel leaves for a sale: one header and
  // one line.
  void Pago(int idPedido) {
    bd::Sentencia s = conexion.Preparar(
        "INSERT INTO IdsPagosCompras (TotalPago, IdPedido, NumeroOrdenPedido) SELECT ImporteTotal, ID, "
        "NumeroOrden FROM IdsPedidos WHERE ID = :PId");
    s.Enlazar("PId", idPedido).Ejecutar();
    const int idPago = int(conexion.UltimoIdInsertado());
    bd::Sentencia d = conexion.Preparar(
        "INSERT INTO IdsDetallePagosCompras (Detalle, Importe, IdPago, ReciboTarjeta, IdMetodoPago) "
        "VALUES ('Efectivo', 1, :PIdPago, 0, 1)");
    d.Enlazar("PIdPago", idPago).Ejecutar();
  }

  void Ejecutar(const char* sql, int id) {
    bd::Sentencia s = conexion.Preparar(sql);
    s.Enlazar("PId", id).Ejecutar();
  }
  qint64 Entero(const char* sql) {
    bd::Sentencia s = conexion.Preparar(sql);
    return s.Siguiente() ? s.Entero64En(0) : -1;
  }
  QString Texto(const char* sql) {
    bd::Sentencia s = conexion.Preparar(sql);
    return s.Siguiente() ? s.TextoEn(0) : QStringLiteral("(ninguno)");
  }

  CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion;
  int A = 0, B = 0, C = 0, D = 0, E = 0, F = 0, G = 0, L = 0, M = 0;
};

}  // namespace zarvo::pruebas

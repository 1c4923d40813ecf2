/*
 * Gives register tests an encrypted-style setup-free store: the constructor opens a database in a
 * temporary folder, creates the tables and fills in the fixed rows, and the helpers then add
 * settings and sales. Venta writes a header first and its movements after it, tied by the header's
 * id, and Contar checks the result with plain SQL.
 */
#pragma once

// A store for the register's cash: register 7 in warehouse 9 of company 1,
// the order statuses and two skim concepts. Sales go in as stored headers
// with their cash or card movements.

#include <QDateTime>

#include "core/formats/Fechas.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "support/CarpetaProgramaTemporal.h"

namespace zarvo::pruebas {

// The defaults describe cash in pesos at rate 1, so a plain payment needs only its amount. Importe
// is in the movement's own currency.
struct MovimientoVenta {
  QString TipoPago = QStringLiteral("Efectivo");
  double Importe = 0;
  double Cambio = 0;
  QString ClaveMoneda = QStringLiteral("MXN");
  double ValorTipoCambio = 1;
};

struct AlmacenRegistro {
  static constexpr int kCaja = 7, kAlmacen = 9, kEmpresa = 1;

  AlmacenRegistro() {
    conexion = bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("registro.s3db")), "clave de prueba");
    // The tables have to exist before the fixed rows below go in.
    CrearTablasBD(conexion);
    conexion.Ejecutar(
        "INSERT INTO idsEstatusPedido (IdEstatusPedido, Estatus) VALUES ('1', 'ABIERTO'), ('2', 'PAGADO'), "
        "('3', 'CANCELADO')");
    conexion.Ejecutar(
        "INSERT INTO IdsConceptosSkims (IdConceptoSkim, ConceptoSkim, Baja, IdTipoSkim) VALUES "
        "(4, 'Fondo de caja', '0', 2), (5, 'Depósito/Banco', '0', 1)");
  }

  // A plain INSERT: it does not replace a value already stored under the same key.
  void Configuracion(const QString& clave, const QString& valor) {
    auto s = conexion.Preparar(
        "INSERT INTO Configuraciones (Configuracion, Valor, IdEmpresa) VALUES (:PClave, :PValor, "
        ":PIdEmpresa)");
    s.Enlazar("PClave", clave).Enlazar("PValor", valor).Enlazar("PIdEmpresa", kEmpresa);
    s.Ejecutar();
  }

  // A sale header (status 2 paid) with one "A"/"PAGO" row per movement.
  int Venta(const QDateTime& fecha, double importeTotal, const QList<MovimientoVenta>& pagos,
            int idCaja = kCaja, int estatus = 2, int corte = 0) {
    double pagado = 0;
    // The header holds the sum converted to pesos, change not deducted: 100 MXN plus 10 USD at
    // 17.5 give 275. It is independent of importeTotal, so a sale can be stored as underpaid.
    for (const auto& m : pagos) pagado += m.Importe * m.ValorTipoCambio;
    auto s = conexion.Preparar(
        "INSERT INTO IdsPedidos (Fecha, IdEstatus, IdCaja, IdAlmacen, CorteCajaRealizado, ImporteTotal, "
        "ImportePagado, IdEmpresa) VALUES (:PFecha, :PEstatus, :PIdCaja, :PIdAlmacen, :PCorte, :PTotal, "
        ":PPagado, :PIdEmpresa)");
    s.Enlazar("PFecha", DateTimeToTextoAMD(fecha))
        .Enlazar("PEstatus", QString::number(estatus))
        .Enlazar("PIdCaja", idCaja)
        .Enlazar("PIdAlmacen", kAlmacen)
        .Enlazar("PCorte", corte)
        .Enlazar("PTotal", importeTotal)
        .Enlazar("PPagado", pagado)
        .Enlazar("PIdEmpresa", kEmpresa);
    s.Ejecutar();
    // Read before the movements go in, since their own inserts would move the last id on.
    const int id = static_cast<int>(conexion.UltimoIdInsertado());
    for (const auto& m : pagos) {
      auto p = conexion.Preparar(
          "INSERT INTO idsMovtosVentas (TipoMovimiento, ImporteMovimiento, IdVenta, TipoPago, Referencia, "
          "CambioVenta, IdAlmacen, ValorTipoCambio, ClaveMoneda) VALUES ('A', :PImporte, :PIdVenta, "
          ":PTipoPago, "
          "'PAGO', :PCambio, :PIdAlmacen, :PTipoCambio, :PClave)");
      p.Enlazar("PImporte", m.Importe)
          .Enlazar("PIdVenta", id)
          .Enlazar("PTipoPago", m.TipoPago)
          .Enlazar("PCambio", m.Cambio)
          .Enlazar("PIdAlmacen", kAlmacen)
          .Enlazar("PTipoCambio", m.ValorTipoCambio)
          .Enlazar("PClave", m.ClaveMoneda);
      p.Ejecutar();
    }
    return id;
  }

  // Returns the first column of the first row, or -1 when there is no row, which keeps an empty
  // result apart from a count of 0.
  int Contar(const char* sql) {
    auto s = conexion.Preparar(sql);
    return s.Siguiente() ? static_cast<int>(s.Entero64En(0)) : -1;
  }

  // Declared before the connection, so the database is closed before its folder goes.
  CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion;
};

}  // namespace zarvo::pruebas

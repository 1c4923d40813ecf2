/*
 * Sets up what a quick-sale test needs: a store file in a temporary folder, an in-memory catalogue
 * and rates, the till's context, and the sale built on them. The fixture fills tables, context and
 * catalogue first, creates the sale after them, then gives it a fixed clock and a peso customer.
 * Tests enter products through the scan helper, change the shared members to alter conditions
 * mid-sale, and compare the sale's answers with what SQL reads from the store. The stock fake is
 * handed over by the test that wants it.
 */
#pragma once

// A small shop for the quick sale: register 3 at series "A", folio 125;
// pesos with two decimals, dollars at 17.50 today; customer 5 pays in
// pesos, customer 6 in dollars. Product 1 ("750100") costs 100, product 2
// ("750200") 50 with IVA 16 % broken out, product 3 ("750300") is sold
// by the piece out of boxes of 12.

#include <gtest/gtest.h>

#include <memory>

#include "AyudaVenta.h"
#include "CatalogoMemoria.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "sale/agil/VentaAgil.h"
#include "support/CarpetaProgramaTemporal.h"

namespace zarvo::prueba {

// Stock moves as the quick sale asks for them. Every product has the
// layers of capas (one layer 70 of 10 unless a test says otherwise); the
// characteristics are each their own product's.
class ExistenciasRegistradas : public ExistenciasVenta {
 public:
  ExistenciasRegistradas() {
    CapaProducto capa;
    capa.IdProductoCapa = 70;
    capa.Existencia = 10;
    capas = {capa};
  }
  QList<QString> movimientos;
  // Three answers: true checks stock, false does not, and nullopt stands for a missing setting.
  std::optional<bool> validar = false;
  QList<CapaProducto> capas;
  QList<CaracteristicaProducto> caracteristicas;

  std::optional<bool> ValidarExistencia() override { return validar; }
  std::optional<int> TipoCategoriaProducto(int) override { return std::nullopt; }
  QList<CapaProducto> CapasProducto(int idProducto) override {
    QList<CapaProducto> suyas = capas;
    // The id is stamped on a copy, so one list serves whichever product is asked for.
    for (CapaProducto& c : suyas) c.IdProducto = idProducto;
    return suyas;
  }
  QList<CaracteristicaProducto> CaracteristicasProducto(int idProducto) override {
    QList<CaracteristicaProducto> suyas;
    for (const CaracteristicaProducto& c : caracteristicas)
      if (c.IdProducto == idProducto) suyas.append(c);
    return suyas;
  }
  std::optional<CaracteristicaProducto> CaracteristicaPorNumero(const QString& numero) override {
    for (const CaracteristicaProducto& c : caracteristicas)
      if (c.NumeroProductoCaracteristica == numero) return c;
    return std::nullopt;
  }
  // An unknown id or a row without a figure counts as 0. Taking stock leaves this figure alone,
  // since the two methods below write only to movimientos.
  double Existencia(OrigenExistencia origen, int id) override {
    if (origen == OrigenExistencia::Capa) {
      for (const CapaProducto& c : capas)
        if (c.IdProductoCapa == id) return c.Existencia.value_or(0);
    } else {
      for (const CaracteristicaProducto& c : caracteristicas)
        if (c.IdProductoCaracteristica == id) return c.Existencia.value_or(0);
    }
    return 0;
  }
  void Descontar(OrigenExistencia, int id, double cantidad) override {
    // Taking 2 from layer 70 gives "-2 de 70"; tests compare this text, so the wording is part of
    // the contract.
    movimientos.append(QStringLiteral("-%1 de %2").arg(cantidad).arg(id));
  }
  void Aumentar(OrigenExistencia, int id, double cantidad) override {
    movimientos.append(QStringLiteral("+%1 a %2").arg(cantidad).arg(id));
  }
  // "PAQ-1": product 1 twice, product 2 once and product 99, which the shop lacks.
  PaqueteVenta Paquete(const QString& codigo, int) override {
    if (codigo != QLatin1String("PAQ-1")) return {};
    return {
        12,
        {{1, QStringLiteral("P-001"), 2}, {2, QStringLiteral("P-002"), 1}, {99, QStringLiteral("P-099"), 1}}};
  }
};

class TiendaAgil : public ::testing::Test {
 protected:
  TiendaAgil() {
    conexion = bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("agil.s3db")), "clave");
    CrearTablasBD(conexion);
    conexion.Ejecutar(
        "INSERT INTO idsEstatusPedido (IdEstatusPedido, Estatus) VALUES ('1', 'ABIERTO'), ('2', 'PAGADO'), "
        "('3', 'CANCELADO')");
    conexion.Ejecutar(
        "INSERT INTO idsInformacionVendedor (IdCaja, Caja, SerieVenta, FolioVenta, SerieFactura, "
        "FolioFactura, "
        "TipoCaja, IdEmpresa, IdUsuarioVendedor) VALUES (3, 'Caja 1', 'A', '125', 'F', '40', 1, 1, '44')");
    conexion.Ejecutar(
        "INSERT INTO IdsMonedas (IdMoneda, IdEmpresa, Clave, Descripcion, ParaCobro, ParaCambio, "
        "DescripcionPlural) VALUES (1, 1, 'MXN', 'Peso', '-1', '0', 'PESOS'), "
        "(2, 1, 'USD', 'Dólar', 'True', '-1', 'DÓLARES')");
    conexion.Ejecutar(
        "INSERT INTO IdsClientes (ID, CIDCliente, NumeroCliente, RazonSocial, PrecioProducto, IdMoneda, "
        "IdEmpresa) VALUES (1, 5, 'C5', 'Publico en general', 1, 1, 1), "
        "(2, 6, 'C6', 'Importadora del Norte', 1, 2, 1)");
    // Till, series, folio and seller repeat the rows inserted above; seller 44 is also the user
    // the permission tests grant rights to.
    caja.IdEmpresaActual = 1;
    caja.IdMonedaEmpresa = 1;
    caja.ClaveMonedaEmpresa = QStringLiteral("MXN");
    caja.DescripcionMonedaEmpresa = QStringLiteral("PESOS");
    caja.CajaActual.IdCaja = 3;
    caja.CajaActual.SerieVenta = QStringLiteral("A");
    caja.CajaActual.FolioVenta = QStringLiteral("125");
    caja.CajaActual.IdUsuarioVendedor = 44;
    caja.AlmacenActual.IdAlmacen = 9;
    caja.EmpresaActual.FacturacionGlobal = true;
    caja.EmpresaExtraActual.MonedaPrecioProducto1 = Peso();
    tipos.hoy.insert(QStringLiteral("USD"), 17.50);

    catalogo.Agregar(1, QStringLiteral("P-001"), QStringLiteral("750100"), 100);
    catalogo.Agregar(2, QStringLiteral("P-002"), QStringLiteral("750200"), 50);
    catalogo.Impuesto(2, kAfectaSubTotal, Tasa(QStringLiteral("IVA"), 0.16));
    // The price of 120 is for the box, so a piece comes to 120 / 12 = 10.
    TProducto& caja12 = catalogo.Agregar(3, QStringLiteral("P-003"), QStringLiteral("750300"), 120);
    caja12.UsaUnidades = true;
    caja12.Unidad = QStringLiteral("CJA");
    caja12.ClaveUnidadVenta = QStringLiteral("PZA");
    catalogo.factores[{QStringLiteral("PZA"), QStringLiteral("CJA")}] = 12;

    agil = std::make_unique<LNVentaAgil>(conexion, catalogo, tipos, caja);
    // The tests' rate rows carry this same day, 14/12/2026, as their date.
    agil->EstablecerReloj([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 15)); });
    agil->EstablecerCliente(ClientePublico(), Peso());
  }

  static TMoneda Peso() {
    return {1, 1, QStringLiteral("MXN"), QStringLiteral("Peso"), true, true, QStringLiteral("PESOS")};
  }
  static TMoneda Dolar() {
    return {2, 1, QStringLiteral("USD"), QStringLiteral("Dólar"), true, true, QStringLiteral("DÓLARES")};
  }
  static ClienteVenta ClientePublico() {
    return {5, QStringLiteral("C5"), QStringLiteral("Publico en general"), 1};
  }
  static ClienteVenta ClienteDolares() {
    return {6, QStringLiteral("C6"), QStringLiteral("Importadora del Norte"), 1};
  }

  // With no unit given, a product that has units answers with the unit picker instead of a line.
  ResultadoAgil Escanear(const QString& texto, const QString& unidad = {}) {
    EntradaAgil entrada;
    entrada.Texto = texto;
    entrada.ClaveUnidad = unidad;
    return agil->AgregarProducto(entrada);
  }
  // The query must yield a row, as COUNT(*) does.
  int Contar(const char* sql) {
    bd::Sentencia s = conexion.Preparar(sql);
    s.Siguiente();
    return int(s.Entero64En(0));
  }
  // No row gives -1, which a stored total of 0 cannot be confused with.
  double Real(const char* sql) {
    bd::Sentencia s = conexion.Preparar(sql);
    return s.Siguiente() ? s.RealEn(0) : -1;
  }
  // "(ninguno)" tells a missing row from a row whose text is empty.
  QString Texto(const char* sql) {
    bd::Sentencia s = conexion.Preparar(sql);
    return s.Siguiente() ? s.TextoEn(0) : QStringLiteral("(ninguno)");
  }
  QString FolioCaja() { return Texto("SELECT FolioVenta FROM idsInformacionVendedor WHERE IdCaja = 3"); }
  // The index counts cancelled lines too, because they stay in the list.
  const LineaVenta& Linea(int i) const { return agil->Detalle().at(i).Linea; }

  // Members are destroyed in reverse order: the sale goes before the connection, catalogue, rates
  // and context it was built on, and the connection goes before the folder that holds its file.
  pruebas::CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion;
  CatalogoMemoria catalogo;
  TiposCambioMemoria tipos;
  ContextoCaja caja;
  std::unique_ptr<LNVentaAgil> agil;
};

}  // namespace zarvo::prueba

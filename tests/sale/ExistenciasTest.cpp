#include <gtest/gtest.h>

#include <thread>

#include "AyudaCatalogo.h"
#include "CatalogoMemoria.h"
#include "sale/CatalogoVentaBD.h"
#include "sale/ExistenciaEnLinea.h"
#include "sale/LNExistencias.h"
#include "sale/Venta.h"

using namespace zarvo;
using namespace zarvo::pruebas;
using zarvo::prueba::TiposCambioMemoria;

namespace {

using Estado = ResultadoVenta::Estado;
const DerechosEdicion kGerente{true, false};
const QString kSinExistencia = QStringLiteral("El producto no cuenta con existencia suficiente");

// A sale over a small store: product 1 "AZ" sold in grams from kilograms
// (factor 1000), product 2 "JB" by the piece; warehouse 1 is the register's.
class Existencias : public ::testing::Test {
 protected:
  Existencias() {
    t.AgregarUnidad(1, QStringLiteral("KGM"), QStringLiteral("KILOGRAMO"));
    t.AgregarUnidad(2, QStringLiteral("GRM"), QStringLiteral("GRAMO"));
    t.AgregarConversion(1, 1, 2, 1000);
    t.AgregarProducto({.id = 1,
                       .codigo = QStringLiteral("AZ"),
                       .barcode = QStringLiteral("7501"),
                       .precio1 = 100,
                       .unidad = QStringLiteral("KGM"),
                       .usaUnidades = 1,
                       .claveVenta = QStringLiteral("GRM"),
                       .categoria = 1});
    t.AgregarProducto({.id = 2,
                       .codigo = QStringLiteral("JB"),
                       .barcode = QStringLiteral("7502"),
                       .precio1 = 20,
                       .categoria = 1});
    Control(1, 0);
    Control(2, 0);
    Ejecutar(
        "INSERT INTO IdsCategoriasProductos (IdCategoriaServidor, IdTipoCategoriaProducto) VALUES (1, 1)");
    Ejecutar(
        "INSERT INTO IdsCategoriasProductos (IdCategoriaServidor, IdTipoCategoriaProducto) VALUES (2, 2)");
    caja.IdMonedaEmpresa = 1;
    caja.ClaveMonedaEmpresa = QStringLiteral("MXN");
    venta = std::make_unique<Venta>(catalogo, tipos, caja);
    venta->EstablecerExistencias(existencias);
    venta->EstablecerCliente({5, QStringLiteral("C5"), QStringLiteral("Cliente"), 1});
  }

  void Ejecutar(const char* sql) { t.conexion.Ejecutar(sql); }
  void Control(int producto, int control) {
    t.conexion.Preparar("UPDATE IdsArticulos SET Existencia = :PControl WHERE CIDProducto = :PId")
        .Enlazar("PControl", control)
        .Enlazar("PId", producto)
        .Ejecutar();
  }
  void Configuracion(const QString& nombre, const QString& valor) {
    t.conexion.Preparar("INSERT INTO Configuraciones (Configuracion, Valor, IdEmpresa) VALUES (:PN, :PV, 1)")
        .Enlazar("PN", nombre)
        .Enlazar("PV", valor)
        .Ejecutar();
  }
  // A layer (serie or lote) with its stock row in a warehouse, if any.
  void Capa(int idServidor, int producto, const QString& serie, const QString& lote,
            std::optional<double> existencia, int almacen = 1) {
    t.conexion
        .Preparar(
            "INSERT INTO IdsProductosCapas (IdProductoCapaServidor, IdProducto, NumeroSerie, NumeroLote, "
            "NumeroPedimento, NumeroProducto) VALUES (:PId, :PProducto, :PSerie, :PLote, '', 'P')")
        .Enlazar("PId", idServidor)
        .Enlazar("PProducto", producto)
        .Enlazar("PSerie", serie)
        .Enlazar("PLote", lote)
        .Ejecutar();
    if (existencia) Stock("IdsExistenciaCapas", "IdProductoCapa", idServidor, *existencia, almacen);
  }
  void Caracteristica(int idServidor, int producto, std::optional<double> existencia) {
    t.conexion
        .Preparar(
            "INSERT INTO IdsProductosCaracteristicas (IdProductoCaracteristicaServidor, IdProducto, "
            "ClaveCaracteristica1, DescripcionCaracteristica1, ClaveCaracteristica2, "
            "DescripcionCaracteristica2) VALUES (:PId, :PProducto, 'CH', 'Chica', 'R', '')")
        .Enlazar("PId", idServidor)
        .Enlazar("PProducto", producto)
        .Ejecutar();
    if (existencia)
      Stock("IdsExistenciaCaracteristicas", "IdProductoCaracteristica", idServidor, *existencia);
  }
  void Stock(const QString& tabla, const QString& columna, int id, double existencia, int almacen = 1) {
    t.conexion
        .Preparar(
            QStringLiteral("INSERT INTO %1 (%2, Existencia, IdEmpresa, IdAlmacen) VALUES (:PId, :PE, 1, :PA)")
                .arg(tabla, columna)
                .toUtf8())
        .Enlazar("PId", id)
        .Enlazar("PE", existencia)
        .Enlazar("PA", almacen)
        .Ejecutar();
  }
  double Leer(const char* tabla, const char* columna, int id, int almacen = 1) {
    bd::Sentencia s =
        t.conexion.Preparar(QStringLiteral("SELECT Existencia FROM %1 WHERE %2 = :PId AND IdAlmacen = :PA")
                                .arg(tabla, columna)
                                .toUtf8());
    s.Enlazar("PId", id).Enlazar("PA", almacen);
    return s.Siguiente() ? s.Real("Existencia") : -999;
  }
  double StockCapa(int id, int almacen = 1) {
    return Leer("IdsExistenciaCapas", "IdProductoCapa", id, almacen);
  }
  double StockCaracteristica(int id) {
    return Leer("IdsExistenciaCaracteristicas", "IdProductoCaracteristica", id);
  }
  void Paquete(int id, const QString& codigo, int cliente, const QString& todos,
               const QString& descripcion = {}) {
    t.conexion
        .Preparar(
            "INSERT INTO IdsPaquetes (IdPaqueteServidor, Codigo, Descripcion, IdCliente, IdEmpresa, "
            "AplicaTodosClientes) VALUES (:PId, :PCodigo, :PDescripcion, :PCliente, 1, :PTodos)")
        .Enlazar("PId", id)
        .Enlazar("PCodigo", codigo)
        .Enlazar("PDescripcion", descripcion)
        .Enlazar("PCliente", cliente)
        .Enlazar("PTodos", todos)
        .Ejecutar();
  }
  void DetallePaquete(int paquete, int producto, const QString& numero, int cantidad) {
    t.conexion
        .Preparar(
            "INSERT INTO IdsDetallePaquete (IdPaqueteServidor, IdProducto, NumeroProducto, Cantidad) "
            "VALUES (:PPaquete, :PProducto, :PNumero, :PCantidad)")
        .Enlazar("PPaquete", paquete)
        .Enlazar("PProducto", producto)
        .Enlazar("PNumero", numero)
        .Enlazar("PCantidad", cantidad)
        .Ejecutar();
  }
  ResultadoVenta Manual(const QString& texto, const QString& cantidad, const QString& precio = {}) {
    EntradaManual e;
    e.TextoProducto = texto;
    e.Producto = catalogo.ProductoPorNumero(texto);
    e.Cantidad = cantidad;
    e.Precio = precio.isEmpty() && e.Producto.IdProducto > 0 ? venta->PrecioManual(e.Producto, {}) : precio;
    return venta->AgregarManual(e);
  }

  TiendaCatalogo t;
  CatalogoVentaBD catalogo{t.conexion, 1};
  ExistenciasVentaBD existencias{t.conexion, 1, 1};
  TiposCambioMemoria tipos;
  ContextoCaja caja;
  std::unique_ptr<Venta> venta;
};

TEST_F(Existencias, ACharacteristicSoldInGramsTakesAndGivesBackKilograms) {
  Control(1, 2);
  Caracteristica(50, 1, 2.5);
  const ResultadoVenta abierto = venta->AgregarPorCodigo(QStringLiteral("AZ"), false);
  ASSERT_EQ(abierto.estado, Estado::SeleccionarExistencias);
  EXPECT_EQ(abierto.Seleccion.Factor, 1000);
  ASSERT_EQ(abierto.Seleccion.Caracteristicas.size(), 1);
  EXPECT_EQ(abierto.Seleccion.Caracteristicas[0].Existencia, 2.5);
  EXPECT_TRUE(venta->Detalle().isEmpty()) << "the modal adds, not the entry";

  const ResultadoVenta aceptado = venta->AceptarSeleccion(abierto.Seleccion, {500});
  ASSERT_EQ(aceptado.estado, Estado::Agregado);
  const LineaVenta& linea = venta->Detalle().at(0);
  EXPECT_EQ(linea.Cantidad, 500);
  EXPECT_EQ(linea.IdProdCaracteristica, 50);
  EXPECT_EQ(linea.EtiquetaExistencia(), QStringLiteral("IdCar: 50"));
  EXPECT_EQ(linea.Observaciones, QStringLiteral("Chica"));
  EXPECT_DOUBLE_EQ(StockCaracteristica(50), 2.0);

  ASSERT_EQ(venta->EliminarLinea(0).estado, Estado::Eliminado);
  EXPECT_DOUBLE_EQ(StockCaracteristica(50), 2.5);
}

TEST_F(Existencias, ClearedLinesGiveTheirStockBackUnlessTheyWereStored) {
  Control(1, 2);
  Caracteristica(50, 1, 2.5);
  auto tomar = [this] {
    const ResultadoVenta abierto = venta->AgregarPorCodigo(QStringLiteral("AZ"), false);
    ASSERT_EQ(abierto.estado, Estado::SeleccionarExistencias);
    ASSERT_EQ(venta->AceptarSeleccion(abierto.Seleccion, {500}).estado, Estado::Agregado);
  };
  tomar();
  ASSERT_DOUBLE_EQ(StockCaracteristica(50), 2.0);
  // A ticket dropped unsold (a new sale without parking it) takes nothing with it.
  venta->NuevaVenta();
  EXPECT_TRUE(venta->Detalle().isEmpty());
  EXPECT_DOUBLE_EQ(StockCaracteristica(50), 2.5);

  venta->EstablecerCliente({5, QStringLiteral("C5"), QStringLiteral("Cliente"), 1});
  tomar();
  // A parked ticket's order keeps what its lines took.
  venta->MarcarLineasGuardadas();
  venta->LimpiarLineas();
  EXPECT_DOUBLE_EQ(StockCaracteristica(50), 2.0);
  tomar();
  venta->LimpiarLineas();
  EXPECT_DOUBLE_EQ(StockCaracteristica(50), 2.0) << "the mark lasts one clearing";
}

TEST_F(Existencias, TheModalOpensOnlyForAPositiveEntryWithTodaysListRate) {
  Control(1, 2);
  Caracteristica(50, 1, 2.5);
  // A negative entry only lowers an equal line: no modal, no stock moved.
  const ResultadoVenta negativo = venta->AgregarPorCodigo(QStringLiteral("-1*AZ"), true);
  EXPECT_EQ(negativo.estado, Estado::Rechazado);
  EXPECT_EQ(negativo.Mensaje, QStringLiteral("La cantidad ingresada debe ser mayor a 0"));
  EXPECT_DOUBLE_EQ(StockCaracteristica(50), 2.5);

  // A list in dollars without today's rate asks for it before the modal,
  // whose accept could not.
  caja.EmpresaExtraActual.MonedaPrecioProducto2 = {2, 1, QStringLiteral("USD"), QStringLiteral("Dólar")};
  venta->EstablecerCliente({5, QStringLiteral("C5"), QStringLiteral("Cliente"), 2});
  const ResultadoVenta sinTipo = venta->AgregarPorCodigo(QStringLiteral("AZ"), false);
  EXPECT_EQ(sinTipo.estado, Estado::SolicitarTipoCambio);
  EXPECT_EQ(sinTipo.MonedaTipoCambio.Clave, QStringLiteral("USD"));
  tipos.hoy.insert(QStringLiteral("USD"), 17.5);
  EXPECT_EQ(venta->AgregarPorCodigo(QStringLiteral("AZ"), false).estado, Estado::SeleccionarExistencias);
}

TEST_F(Existencias, ALayerLineEditedInGramsMovesOnlyTheDifference) {
  Control(1, 8);
  Capa(70, 1, {}, QStringLiteral("L-1"), 2.5);
  Capa(71, 1, {}, QStringLiteral("L-2"), 0.5);  // half a unit is not offered
  Capa(72, 1, {}, QStringLiteral("L-3"), std::nullopt);
  Capa(73, 1, {}, QStringLiteral("L-4"), 0.6, 2);  // stock of another warehouse only
  const ResultadoVenta abierto = venta->AgregarPorCodigo(QStringLiteral("AZ"), false);
  ASSERT_EQ(abierto.estado, Estado::SeleccionarExistencias);
  ASSERT_EQ(abierto.Seleccion.Capas.size(), 1);
  EXPECT_FALSE(abierto.Seleccion.Series);

  ASSERT_TRUE(venta->AceptarSeleccion(abierto.Seleccion, {500}).Aceptado());
  EXPECT_EQ(venta->Detalle().at(0).Observaciones, QStringLiteral("Lote: L-1"));
  const struct {
    const char* cantidad;
    bool aceptada;
    double stock;
  } pasos[] = {
      {"1000", true, 1.5},   // 500 g more
      {"3000", false, 1.5},  // 2000 g more than the 1500 g left
      {"2500", true, 0},     // exactly what is left
      {"250", true, 2.25},   // a reduction gives back
  };
  for (const auto& paso : pasos) {
    const ResultadoVenta r = venta->EditarCantidad(0, QString::fromLatin1(paso.cantidad), kGerente);
    EXPECT_EQ(r.Aceptado(), paso.aceptada) << paso.cantidad;
    if (!paso.aceptada) {
      EXPECT_EQ(r.Mensaje, kSinExistencia);
    }
    EXPECT_DOUBLE_EQ(StockCapa(70), paso.stock) << paso.cantidad;
  }
  venta->EliminarLinea(0);
  EXPECT_DOUBLE_EQ(StockCapa(70), 2.5);
  EXPECT_DOUBLE_EQ(StockCapa(73, 2), 0.6);
}

TEST_F(Existencias, AReductionOnAnExhaustedLayerPassesAndAnIncreaseNeedsTheDifference) {
  Control(2, 4);
  Capa(80, 2, {}, QStringLiteral("L-9"), 2);
  const ResultadoVenta abierto = venta->AgregarPorCodigo(QStringLiteral("JB"), false);
  ASSERT_TRUE(venta->AceptarSeleccion(abierto.Seleccion, {2}).Aceptado());
  EXPECT_DOUBLE_EQ(StockCapa(80), 0);
  EXPECT_FALSE(venta->EditarCantidad(0, QStringLiteral("3"), kGerente).Aceptado());
  EXPECT_EQ(venta->Detalle().at(0).Cantidad, 2);
  ASSERT_TRUE(venta->EditarCantidad(0, QStringLiteral("1"), kGerente).Aceptado());
  EXPECT_DOUBLE_EQ(StockCapa(80), 1);
  ASSERT_TRUE(venta->EditarCantidad(0, QStringLiteral("2"), kGerente).Aceptado());
  EXPECT_DOUBLE_EQ(StockCapa(80), 0);
}

TEST_F(Existencias, TheModalRefusesWhatTheGridCannotCoverAndKeepsItsRowsOpen) {
  Control(2, 4);
  Capa(80, 2, {}, QStringLiteral("L-9"), 2);
  const ResultadoVenta abierto = venta->AgregarPorCodigo(QStringLiteral("JB"), false);
  const struct {
    double cantidad;
    const char* mensaje;
  } casos[] = {
      {3, "Existen Productos que no se pueden surtir por falta de Existencia."},
      {0, "La cantidad a registrar debe ser mayor a 0."},
  };
  for (const auto& caso : casos) {
    const ResultadoVenta r = venta->AceptarSeleccion(abierto.Seleccion, {caso.cantidad});
    EXPECT_EQ(r.estado, Estado::SeleccionarExistencias);
    EXPECT_EQ(r.Mensaje, QString::fromUtf8(caso.mensaje));
  }
  EXPECT_TRUE(venta->Detalle().isEmpty());
  EXPECT_DOUBLE_EQ(StockCapa(80), 2);

  // Series: one tick per row, each taking one unit.
  Control(1, 8);
  Capa(90, 1, QStringLiteral("S-1"), {}, 1);
  Capa(91, 1, QStringLiteral("S-2"), {}, 1);
  const ResultadoVenta series = venta->AgregarPorCodigo(QStringLiteral("AZ"), false);
  ASSERT_TRUE(series.Seleccion.Series);
  EXPECT_EQ(venta->AceptarSeleccion(series.Seleccion, {0, 0}).Mensaje,
            QStringLiteral("Seleccione al menos un registro del grid."));
  ASSERT_TRUE(venta->AceptarSeleccion(series.Seleccion, {0, 1}).Aceptado());
  EXPECT_EQ(venta->Detalle().at(0).Observaciones, QStringLiteral("Serie: S-2"));
  EXPECT_DOUBLE_EQ(StockCapa(91), 1 - 1.0 / 1000);
  EXPECT_DOUBLE_EQ(StockCapa(90), 1);
}

TEST_F(Existencias, ALayeredProductWithoutStockOpensNothing) {
  Control(2, 4);
  Capa(80, 2, {}, QStringLiteral("L-9"), 0.5);
  const ResultadoVenta r = venta->AgregarPorCodigo(QStringLiteral("JB"), false);
  EXPECT_EQ(r.estado, Estado::Rechazado);
  EXPECT_EQ(r.Mensaje, QStringLiteral("El producto no se puede surtir por falta de Existencia."));
  EXPECT_TRUE(venta->Detalle().isEmpty());
}

TEST_F(Existencias, ACostRefusalMovesNoStock) {
  Configuracion(QStringLiteral("ValidacionCostoProductoParaVenta"), QStringLiteral("1"));
  // Cost 7.5 plus the 20 % margin is 9; JB sells at 20 less its 5 % discount.
  Configuracion(QStringLiteral("ValidacionCostoProductoPorMargenUtilidad"), QStringLiteral("1"));
  t.conexion.Ejecutar("UPDATE IdsArticulos SET Precio1 = 9 WHERE CIDProducto = 2");  // 8.55 after discount
  Control(2, 4);
  Capa(80, 2, {}, QStringLiteral("L-9"), 2);
  const ResultadoVenta abierto = venta->AgregarPorCodigo(QStringLiteral("JB"), false);
  const ResultadoVenta r = venta->AceptarSeleccion(abierto.Seleccion, {1});
  EXPECT_EQ(r.estado, Estado::Rechazado);
  EXPECT_EQ(r.Mensaje, QStringLiteral("El precio unitario del producto es menor a su costo!"));
  EXPECT_TRUE(venta->Detalle().isEmpty());
  EXPECT_DOUBLE_EQ(StockCapa(80), 2);
}

TEST_F(Existencias, TheManualRoadChecksTheCostOfThePriceTyped) {
  Configuracion(QStringLiteral("ValidacionCostoProductoParaVenta"), QStringLiteral("1"));
  Configuracion(QStringLiteral("ValidacionCostoProductoPorMargenUtilidad"), QStringLiteral("1"));
  const struct {
    const char* precio;
    bool aceptado;
  } casos[] = {
      {"20.00", true},
      {"9.00", false},  // 8.55 after the product's 5 %: under 9
      {"9.48", true},   // 9.006
  };
  for (const auto& caso : casos) {
    const ResultadoVenta r =
        Manual(QStringLiteral("JB"), QStringLiteral("1"), QString::fromLatin1(caso.precio));
    EXPECT_EQ(r.Aceptado(), caso.aceptado) << caso.precio;
    if (!caso.aceptado) {
      EXPECT_EQ(r.Mensaje, QStringLiteral("El precio unitario del producto es menor a su costo!"));
    }
  }
  // The scanner road checks the list's price.
  t.conexion.Ejecutar("UPDATE IdsArticulos SET Precio1 = 9 WHERE CIDProducto = 2");
  EXPECT_EQ(venta->AgregarPorCodigo(QStringLiteral("JB"), false).estado, Estado::Rechazado);
}

TEST_F(Existencias, TwoConnectionsTakingFromOneLayerLoseNothing) {
  Capa(80, 2, {}, QStringLiteral("L-9"), 1000);
  const QString ruta = t.carpeta.Archivo(QStringLiteral("c.s3db"));
  const auto tomar = [&ruta] {
    bd::Conexion otra = bd::Conexion::Abrir(ruta, "clave");
    ExistenciasVentaBD suya(otra, 1, 1);
    for (int i = 0; i < 200; ++i) suya.Descontar(OrigenExistencia::Capa, 80, 1);
  };
  std::thread primera(tomar), segunda(tomar);
  primera.join();
  segunda.join();
  EXPECT_DOUBLE_EQ(StockCapa(80), 600);
}

TEST_F(Existencias, StockReadsClampOnlyCharacteristicsAndMovesNeverCreateRows) {
  Capa(80, 2, {}, QStringLiteral("L-9"), -2);
  Caracteristica(50, 2, -2);
  EXPECT_EQ(existencias.Existencia(OrigenExistencia::Capa, 80), -2);
  EXPECT_EQ(existencias.Existencia(OrigenExistencia::Caracteristica, 50), 0);
  existencias.Descontar(OrigenExistencia::Caracteristica, 50, 1);
  EXPECT_DOUBLE_EQ(StockCaracteristica(50), -3);
  existencias.Descontar(OrigenExistencia::Capa, 81, 1);
  existencias.Aumentar(OrigenExistencia::Capa, 81, 1);
  bd::Sentencia filas = t.conexion.Preparar("SELECT COUNT(*) AS n FROM IdsExistenciaCapas");
  ASSERT_TRUE(filas.Siguiente());
  EXPECT_EQ(filas.Entero("n"), 1);
}

// ---------------------------------------------------------------- the back office's stock

TEST_F(Existencias, TheOnlineCheckAsksForTheWholeQuantityOnTheTicketInTheBaseUnit) {
  ASSERT_EQ(venta->AgregarPorCodigo(QStringLiteral("500*AZ"), false).estado, Estado::Agregado)
      << "no setting: nothing is asked";
  Configuracion(QStringLiteral("ValidarExistencia"), QStringLiteral("True"));
  const ResultadoVenta consulta = venta->AgregarPorCodigo(QStringLiteral("300*AZ"), false);
  ASSERT_EQ(consulta.estado, Estado::ConsultarExistencia);
  ASSERT_EQ(consulta.Consultas.size(), 1);
  EXPECT_EQ(consulta.Consultas[0].IdProducto, 1);
  EXPECT_DOUBLE_EQ(consulta.Consultas[0].Cantidad, 0.8);
  EXPECT_EQ(venta->Detalle().at(0).Cantidad, 500) << "nothing changes while the answer is awaited";

  venta->RegistrarVeredictos({{1, consulta.Consultas[0].Cantidad, false, kSinExistencia}});
  const ResultadoVenta negado = consulta.Reanudar();
  EXPECT_EQ(negado.estado, Estado::Rechazado);
  EXPECT_EQ(negado.Mensaje, kSinExistencia);
  EXPECT_EQ(venta->Detalle().at(0).Cantidad, 500);

  venta->RegistrarVeredictos({{1, consulta.Consultas[0].Cantidad, true, {}}});
  EXPECT_EQ(consulta.Reanudar().estado, Estado::Agrupado);
  EXPECT_EQ(venta->Detalle().at(0).Cantidad, 800);
  // An answer serves one run only.
  EXPECT_EQ(venta->AgregarPorCodigo(QStringLiteral("AZ"), false).estado, Estado::ConsultarExistencia);
}

TEST_F(Existencias, CategoriesOfAnotherTypeThanOneAreNotCheckedOnline) {
  Configuracion(QStringLiteral("ValidarExistencia"), QStringLiteral("True"));
  // Category 7 has no row: it is checked like type 1.
  const struct {
    int categoria;
    Estado esperado;
  } casos[] = {{2, Estado::Agregado}, {1, Estado::ConsultarExistencia}, {7, Estado::ConsultarExistencia}};
  for (const auto& caso : casos) {
    t.conexion.Preparar("UPDATE IdsArticulos SET IdCategoria = :PC WHERE CIDProducto = 2")
        .Enlazar("PC", caso.categoria)
        .Ejecutar();
    EXPECT_EQ(venta->AgregarPorCodigo(QStringLiteral("JB"), false).estado, caso.esperado) << caso.categoria;
  }
}

TEST_F(Existencias, AStorePriceCommittedWhileSellingReachesTheLinesAtTheNextRecalculation) {
  ASSERT_EQ(venta->AgregarPorCodigo(QStringLiteral("2*JB"), false).estado, Estado::Agregado);
  ASSERT_DOUBLE_EQ(venta->Detalle().at(0).PrecioUnitarioOriginal, 20);
  // A catalogue download commits on its worker's own connection.
  bd::Conexion descarga = bd::Conexion::Abrir(t.carpeta.Archivo(QStringLiteral("c.s3db")), "clave");
  descarga.Ejecutar("UPDATE IdsArticulos SET Precio1 = 25 WHERE CIDProducto = 2");
  ASSERT_TRUE(venta->EditarDescuento(0, QStringLiteral("0"), kGerente).Aceptado());
  EXPECT_DOUBLE_EQ(venta->Detalle().at(0).PrecioUnitarioOriginal, 25);
}

TEST_F(Existencias, AQuantityEditOfAPlainLineAsksForTheTicketsWholeQuantity) {
  Manual(QStringLiteral("JB"), QStringLiteral("2"));
  Manual(QStringLiteral("JB"), QStringLiteral("1"), QStringLiteral("25"));  // another price: a second line
  ASSERT_EQ(venta->Detalle().size(), 2);
  Configuracion(QStringLiteral("ValidarExistencia"), QStringLiteral("1"));
  const ResultadoVenta consulta = venta->EditarCantidad(0, QStringLiteral("4"), kGerente);
  ASSERT_EQ(consulta.estado, Estado::ConsultarExistencia);
  EXPECT_DOUBLE_EQ(consulta.Consultas.at(0).Cantidad, 5);
  venta->RegistrarVeredictos(
      {{2, 5, false, QStringLiteral("Error al obtener la existencia del producto: caída")}});
  const ResultadoVenta negado = consulta.Reanudar();
  EXPECT_EQ(negado.Mensaje, kSinExistencia);
  EXPECT_EQ(venta->Detalle().at(0).Cantidad, 2);
  venta->RegistrarVeredictos({{2, 5, true, {}}});
  EXPECT_TRUE(consulta.Reanudar().Aceptado());
  EXPECT_EQ(venta->Detalle().at(0).Cantidad, 4);
}

TEST(ExistenciaEnLinea, AnswersEachQuestionOrPassesAllOffline) {
  const QList<ConsultaExistencia> consultas{{101, 2}, {102, 5}, {103, 1}, {104, 1}};
  int llamadas = 0;
  const auto sinConexion = VerificarExistencias(
      consultas, [] { return false; },
      [&](int) {
        ++llamadas;
        return RespuestaExistencia{};
      });
  EXPECT_EQ(llamadas, 0);
  for (const VeredictoExistencia& v : sinConexion) EXPECT_TRUE(v.Suficiente);

  QList<int> preguntados;
  const auto veredictos = VerificarExistencias(
      consultas, [] { return true; },
      [&](int id) {
        preguntados << id;
        switch (id) {
          case 101:
            return RespuestaExistencia{0, {}, QStringLiteral("2")};
          case 102:
            return RespuestaExistencia{0, {}, QStringLiteral("4.99")};
          case 103:
            return RespuestaExistencia{3, QStringLiteral("Producto no existe"), {}};
          default:
            return RespuestaExistencia{0, {}, QStringLiteral("n/d")};
        }
      });
  EXPECT_EQ(preguntados, (QList<int>{101, 102, 103, 104}));
  ASSERT_EQ(veredictos.size(), 4);
  EXPECT_TRUE(veredictos[0].Suficiente);
  EXPECT_EQ(veredictos[1].Mensaje, kSinExistencia);
  EXPECT_EQ(veredictos[2].Mensaje,
            QStringLiteral("Error al obtener la existencia del producto: Producto no existe"));
  EXPECT_FALSE(veredictos[3].Suficiente) << "an answer that is no number refuses";
  EXPECT_EQ(VeredictosFallidos(consultas, QStringLiteral("plazo vencido")).at(1).Mensaje,
            QStringLiteral("Error al obtener la existencia del producto: plazo vencido"));
}

// ---------------------------------------------------------------- packages

TEST_F(Existencias, APackageAddsItsProductsByIdAndCountsTheUnavailable) {
  Configuracion(QStringLiteral("ValidacionCostoProductoParaVenta"), QStringLiteral("1"));
  Configuracion(QStringLiteral("ValidacionCostoProductoPorMargenUtilidad"), QStringLiteral("1"));
  t.AgregarProducto(
      {.id = 3, .codigo = QStringLiteral("BARATO"), .barcode = QStringLiteral("7503"), .precio1 = 1});
  t.AgregarProducto(
      {.id = 4, .codigo = QStringLiteral("TE"), .barcode = QStringLiteral("7504"), .precio1 = 30});
  Control(3, 0);
  Control(4, 0);
  Paquete(9, QStringLiteral("PAQ"), 0, QStringLiteral("-1"));
  DetallePaquete(9, 2, QStringLiteral("7501"), 2);    // the id wins over a number that is another's barcode
  DetallePaquete(9, 99, QStringLiteral("NADA"), 1);   // missing
  DetallePaquete(9, 3, QStringLiteral("BARATO"), 1);  // under its cost
  DetallePaquete(9, 0, QStringLiteral("te"), 3);      // no id: by number
  const ResultadoVenta r = venta->AgregarPorCodigo(QStringLiteral("PAQ"), false);
  ASSERT_TRUE(r.Aceptado());
  EXPECT_EQ(r.Aviso, QStringLiteral("2 productos no se encuentran disponibles"));
  ASSERT_EQ(venta->Detalle().size(), 2);
  EXPECT_EQ(venta->Detalle().at(0).IdProducto, 2);
  EXPECT_EQ(venta->Detalle().at(0).Cantidad, 2);
  EXPECT_EQ(venta->Detalle().at(0).IdPaquete, 9);
  EXPECT_EQ(venta->Detalle().at(1).IdProducto, 4);
  EXPECT_EQ(venta->Detalle().at(1).Cantidad, 3);
}

// A package goes on the ticket whole or not at all: a line refused takes
// the package's earlier lines back.
TEST_F(Existencias, APackageWhoseLaterLineIsRefusedLeavesTheTicketAsItWas) {
  t.AgregarProducto(
      {.id = 5, .codigo = QStringLiteral("CARO"), .barcode = QStringLiteral("7505"), .precio1 = 9e12});
  Control(5, 0);
  Paquete(9, QStringLiteral("PAQ"), 0, QStringLiteral("-1"));
  DetallePaquete(9, 2, QStringLiteral("7501"), 1);
  DetallePaquete(9, 5, QStringLiteral("CARO"), 2);  // the total passes what an amount keeps
  const ResultadoVenta r = venta->AgregarPorCodigo(QStringLiteral("PAQ"), false);
  EXPECT_FALSE(r.Aceptado());
  EXPECT_EQ(r.Mensaje, kImporteFueraDeRango);
  EXPECT_TRUE(venta->Detalle().isEmpty());
  EXPECT_EQ(venta->EstatusVenta(), kEstatusNoAplica);
}

TEST_F(Existencias, APackageIsFoundByCodeInAnyCaseThenByNameAndOnlyForItsCustomers) {
  Paquete(9, QStringLiteral("PAQ"), 6, QStringLiteral("0"), QStringLiteral("Paquete ajeno"));
  Paquete(10, QStringLiteral("TODOS"), 0, QStringLiteral("-1"));
  Paquete(11, QStringLiteral("KIT1"), 5, QStringLiteral("0"), QStringLiteral("KIT ESCOLAR"));
  // A name that is another package's code: the code wins.
  Paquete(12, QStringLiteral("KIT2"), 5, QStringLiteral("0"), QStringLiteral("kit1"));
  for (int id : {9, 10, 11, 12}) DetallePaquete(id, 2, {}, 1);
  const struct {
    const char* texto;
    int paquete;  // 0: none
  } casos[] = {
      {"KIT1", 11}, {"kit1", 11},         {"Kit escolar", 11}, {"todos", 10},
      {"PAQ", 0},   {"Paquete ajeno", 0}, {"kit", 0},          {"", 0},
  };
  for (const auto& caso : casos)
    EXPECT_EQ(existencias.Paquete(QString::fromUtf8(caso.texto), 5).IdPaqueteServidor, caso.paquete)
        << caso.texto;
  EXPECT_EQ(venta->AgregarPorCodigo(QStringLiteral("PAQ"), false).Mensaje,
            QStringLiteral("No se encontró el producto"));
  ASSERT_TRUE(venta->AgregarPorCodigo(QStringLiteral("kit escolar"), false).Aceptado());
  EXPECT_EQ(venta->Detalle().at(0).IdPaquete, 11);
}

// The layers' stock through the store, with one take that fails.
class ExistenciasQueFallan final : public ExistenciasVenta {
 public:
  explicit ExistenciasQueFallan(ExistenciasVenta& base) : base_(base) {}
  int fallarEnToma = 0;  // the take that throws, counting from 1; 0: none

  std::optional<bool> ValidarExistencia() override { return base_.ValidarExistencia(); }
  std::optional<int> TipoCategoriaProducto(int id) override { return base_.TipoCategoriaProducto(id); }
  QList<CapaProducto> CapasProducto(int id) override { return base_.CapasProducto(id); }
  QList<CaracteristicaProducto> CaracteristicasProducto(int id) override {
    return base_.CaracteristicasProducto(id);
  }
  double Existencia(OrigenExistencia origen, int id) override { return base_.Existencia(origen, id); }
  void Descontar(OrigenExistencia origen, int id, double cantidad) override {
    if (++tomas_ == fallarEnToma) throw std::runtime_error("disco lleno");
    base_.Descontar(origen, id, cantidad);
  }
  void Aumentar(OrigenExistencia origen, int id, double cantidad) override {
    base_.Aumentar(origen, id, cantidad);
  }
  PaqueteVenta Paquete(const QString& codigo, int idCliente) override {
    return base_.Paquete(codigo, idCliente);
  }

 private:
  ExistenciasVenta& base_;
  int tomas_ = 0;
};

TEST_F(Existencias, TheModalsAcceptTakesEveryRowsStockWithItsLineOrNone) {
  ExistenciasQueFallan falla(existencias);
  venta->EstablecerExistencias(falla);
  Control(2, 4);
  Capa(80, 2, {}, QStringLiteral("L-1"), 2);
  Capa(81, 2, {}, QStringLiteral("L-2"), 3);
  const ResultadoVenta abierto = venta->AgregarPorCodigo(QStringLiteral("JB"), false);
  ASSERT_EQ(abierto.Seleccion.Capas.size(), 2);

  // The second row's take fails: the first row's stock comes back, no line goes in.
  falla.fallarEnToma = 2;
  const ResultadoVenta fallido = venta->AceptarSeleccion(abierto.Seleccion, {1, 2});
  EXPECT_EQ(fallido.estado, Estado::Rechazado);
  EXPECT_EQ(fallido.Mensaje, QStringLiteral("Error al descontar la existencia del producto: disco lleno"));
  EXPECT_TRUE(venta->Detalle().isEmpty());
  EXPECT_DOUBLE_EQ(StockCapa(80), 2);
  EXPECT_DOUBLE_EQ(StockCapa(81), 3);

  // Accepted again, each row goes in once with its stock.
  ASSERT_TRUE(venta->AceptarSeleccion(abierto.Seleccion, {1, 2}).Aceptado());
  EXPECT_EQ(venta->Detalle().size(), 2);
  EXPECT_DOUBLE_EQ(StockCapa(80), 1);
  EXPECT_DOUBLE_EQ(StockCapa(81), 1);

  // A line the ticket refuses gives its taken stock back: 19.00 more on a
  // ticket 57.00 short of the largest amount.
  t.conexion.Ejecutar("UPDATE IdsArticulos SET Descuento = 0 WHERE CIDProducto = 1");
  ASSERT_TRUE(Manual(QStringLiteral("AZ"), QStringLiteral("1"), QStringLiteral("999999930")).Aceptado());
  const ResultadoVenta demasiado = venta->AceptarSeleccion(abierto.Seleccion, {1, 0});
  EXPECT_EQ(demasiado.Mensaje, QStringLiteral("El importe excede el máximo permitido"));
  EXPECT_EQ(venta->Detalle().size(), 3);
  EXPECT_DOUBLE_EQ(StockCapa(80), 1);
}

TEST_F(Existencias, TheManualCountOfAPackageIsAWholeNumberFromOneTo99) {
  Paquete(10, QStringLiteral("PAQ"), 0, QStringLiteral("-1"));
  DetallePaquete(10, 2, {}, 2);
  EXPECT_TRUE(venta->BuscarProductoManual(QStringLiteral("PAQ")).EsPaquete);
  const QString formato = QStringLiteral("El formato de cantidad no es correcto");
  const struct {
    const char* cantidad;
    const char* mensaje;  // null: added
    double total;         // the line's quantity afterwards
  } casos[] = {
      {"1.5", "El formato de cantidad no es correcto", 0},
      {"100", "El formato de cantidad no es correcto", 0},
      {"dos", "El formato de cantidad no es correcto", 0},
      {"0", "Indique una Cantidad", 0},
      {"", "Indique una Cantidad", 0},
      {"3", nullptr, 6},
      {"99", nullptr, 204},
  };
  for (const auto& caso : casos) {
    const ResultadoVenta r = Manual(QStringLiteral("PAQ"), QString::fromLatin1(caso.cantidad));
    if (caso.mensaje) {
      EXPECT_EQ(r.Mensaje, QString::fromUtf8(caso.mensaje)) << caso.cantidad;
    } else {
      EXPECT_TRUE(r.Aceptado()) << caso.cantidad;
    }
    EXPECT_EQ(venta->Detalle().isEmpty() ? 0 : venta->Detalle().at(0).Cantidad, caso.total) << caso.cantidad;
  }
}

}  // namespace

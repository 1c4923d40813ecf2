#include <gtest/gtest.h>

#include <memory>

#include "AyudaCatalogo.h"
#include "CatalogoMemoria.h"
#include "core/Logs.h"
#include "sale/CatalogoVentaBD.h"
#include "sale/ConsultaPrecioProducto.h"
#include "sale/Venta.h"

using namespace zarvo;

namespace {

const QString kSinImpuestos = QStringLiteral("No se pudieron leer los impuestos del producto: ");

// A peso sale over a small store whose product 1 pays IVA. The tax reader
// fails as a store does when its table lost a column or the table itself.
struct LectoresFallidos {
  pruebas::TiendaCatalogo t;
  CatalogoVentaBD catalogo{t.conexion, 1};
  prueba::TiposCambioMemoria tipos;
  ContextoCaja caja;
  std::unique_ptr<Venta> venta;

  LectoresFallidos() {
    t.AgregarProducto({.id = 1, .codigo = QStringLiteral("P1"), .barcode = QStringLiteral("7501")});
    t.AgregarImpuesto(1, 1, QStringLiteral("IVA"), 0.16, kNoAfectaSubTotal, 1);
    caja.IdEmpresaActual = 1;
    caja.IdMonedaEmpresa = 1;
    caja.ClaveMonedaEmpresa = QStringLiteral("MXN");
    venta = std::make_unique<Venta>(catalogo, tipos, caja);
    venta->EstablecerCliente({5, QStringLiteral("C5"), QStringLiteral("Cliente"), 1});
  }
};

TEST(LectoresFallidos, ATaxReaderThatFailsRefusesTheLineAndThePriceCheck) {
  const struct {
    const char* caso;
    const char* nueva;  // the table that replaces it, if any
    const char* tecnico;
  } casos[] = {
      {"a renamed column",
       "CREATE TABLE idsProductosImpuestos (IDProductoImpuesto INTEGER PRIMARY KEY, IDProducto INTEGER, Tipo "
       "TEXT, Impuesto TEXT, TipoFactor TEXT, Tasa REAL, Desglosar TEXT, AplicarEn TEXT, Orden INTEGER)",
       "no such column: TasaOCuota"},
      {"a missing table", nullptr, "no such table: idsProductosImpuestos"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    LectoresFallidos f;
    f.t.conexion.Ejecutar("DROP TABLE idsProductosImpuestos");
    if (c.nueva) f.t.conexion.Ejecutar(c.nueva);
    const ResultadoVenta resultado = f.venta->AgregarPorCodigo(QStringLiteral("7501"), false);
    EXPECT_EQ(resultado.estado, ResultadoVenta::Estado::Rechazado);
    EXPECT_TRUE(resultado.EnCuadroMensaje);
    EXPECT_TRUE(resultado.Mensaje.startsWith(kSinImpuestos)) << resultado.Mensaje.toStdString();
    EXPECT_TRUE(resultado.Mensaje.contains(QLatin1String(c.tecnico))) << resultado.Mensaje.toStdString();
    // Never a line priced without its taxes.
    EXPECT_TRUE(f.venta->Detalle().isEmpty());
    EXPECT_DOUBLE_EQ(f.venta->Totales().Total, 0);
    EXPECT_TRUE(f.t.carpeta.Leer(kLogExcepciones).contains(QLatin1String(c.tecnico)));

    const PrecioConsultado precio = ConsultarPrecioProducto(
        f.catalogo, QStringLiteral("P1"), 0, {}, QStringLiteral("#,##0.00"), QStringLiteral("$ #,##0.00"));
    EXPECT_EQ(precio.Respuesta.IdRespuesta, 1);
    EXPECT_TRUE(precio.Respuesta.MensajeRespuesta.startsWith(kSinImpuestos));
  }
}

}  // namespace

// Reading a large product answer: our reader against a bare QXmlStreamReader
// pass over the same bytes, which bounds what any reader built on it can do.
#include <benchmark/benchmark.h>

#include <QXmlStreamReader>
#include <iostream>
#include <map>

#include "backoffice/wsComercial.h"

using namespace zarvo::backoffice;

namespace {

constexpr int kProductos = 20000;
// Both the writer and the reader of the answer use this name, so the element names and the
// operation asked for cannot drift apart.
const QString kOperacion = QStringLiteral("ObtenerProductosPorVendedorPorEmpresa");

// The answer as the back office writes it: one line, status element first.
QByteArray Respuesta() {
  QString xml = QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                    "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body><%1Response "
                    "xmlns=\"http://tempuri.org/\"><%1Result>")
                    .arg(kOperacion);
  // Runs from 0 to kProductos inclusive, which gives 20,001 elements: the leading one and then the
  // products.
  for (int i = 0; i <= kProductos; ++i) {
    xml += QStringLiteral(
               "<clProductoComercial><CIDProducto>%1</CIDProducto><Codigo>%2</Codigo>"
               "<Descripcion>Producto de prueba número %1 &amp; más</Descripcion>"
               "<UnidadMedida>PIEZA</UnidadMedida>")
               .arg(i)
               .arg(7501000000000LL + i);
    // Ten prices with four decimals, padded with zeros. Product 95 has 10 + 95 % 90 = 15 as its
    // whole part, so Precio1 is 15.0007 and Precio10 is 15.0070.
    for (int p = 1; p <= 10; ++p)
      xml += QStringLiteral("<Precio%1>%2.%3</Precio%1>")
                 .arg(p)
                 .arg(10 + i % 90)
                 .arg(p * 7 % 100, 4, 10, QLatin1Char('0'));
    xml +=
        QStringLiteral(
            "<PorcentajeDescuento>0</PorcentajeDescuento><IEPS>0.08</IEPS><CodigoProducto>%1</CodigoProducto>"
            "<IdEstatusProducto>1</IdEstatusProducto><EstatusProducto>Activo</EstatusProducto>"
            "<PrecioCosto>12.3000</PrecioCosto><MargenUtilidad>25.00</MargenUtilidad><IdCategoria>%2</"
            "IdCategoria>"
            "<IdEmpresa>1</IdEmpresa><CantidadFiscal>0</CantidadFiscal><DesglosarImpuestos>true</"
            "DesglosarImpuestos>"
            "<UsaUnidades>false</UsaUnidades><ClaveUnidadVenta>H87</ClaveUnidadVenta>"
            "<ClaveUnidadCompra>H87</ClaveUnidadCompra><ControlExistencia>0</ControlExistencia>"
            "</clProductoComercial>")
            .arg(i)
            .arg(i % 40);
  }
  xml += QStringLiteral("</%1Result></%1Response></soap:Body></soap:Envelope>").arg(kOperacion);
  return xml.toUtf8();
}

// Builds the answer on the first call and hands the same bytes to both benchmarks. They call it
// ahead of their loops, so generating the XML is not timed.
const QByteArray& Datos() {
  static const QByteArray datos = Respuesta();
  return datos;
}

void BM_LectorZarvo(benchmark::State& state) {
  const QByteArray& datos = Datos();
  for (auto _ : state) {
    QList<clProductoComercial> filas;
    // LeerRespuesta hands its reader to the callback, which fills filas from the product elements.
    // The list is new in each iteration, so its allocations are part of the time.
    soap::LeerRespuesta(datos, kOperacion, [&](soap::Lector& l) {
      soap::LeerArreglo(l, filas, QStringLiteral("clProductoComercial"));
    });
    // The leading element counts as a row as well, hence the extra one.
    if (filas.size() != kProductos + 1) state.SkipWithError("wrong row count");
    benchmark::DoNotOptimize(filas);
  }
  // Counts the products without the leading element. The bare pass uses the same figure, so the
  // ratio of the two speeds is not affected.
  state.SetItemsProcessed(state.iterations() * kProductos);
  state.SetBytesProcessed(state.iterations() * datos.size());
}
BENCHMARK(BM_LectorZarvo)->Unit(benchmark::kMillisecond);

void BM_PasoQXmlStreamReader(benchmark::State& state) {
  const QByteArray& datos = Datos();
  for (auto _ : state) {
    QXmlStreamReader xml(datos);
    while (!xml.atEnd()) xml.readNext();
    // atEnd() also becomes true on a parse error, so without this check a pass cut short would be
    // taken for a fast one.
    if (xml.hasError()) state.SkipWithError("bad XML");
  }
  state.SetItemsProcessed(state.iterations() * kProductos);
  state.SetBytesProcessed(state.iterations() * datos.size());
}
BENCHMARK(BM_PasoQXmlStreamReader)->Unit(benchmark::kMillisecond);

// Prints our reader's speed as a share of the bare pass after the table.
class Informe : public benchmark::ConsoleReporter {
 public:
  // Takes the speed from the measured runs and leaves out aggregates such as the mean. A run
  // without the counter is passed over, and with repetitions the last one stays.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.counters.count("items_per_second"))
        porSegundo_[r.run_name.function_name] = r.counters.at("items_per_second");
  }
  // Called once all the benchmarks have been reported, when both speeds are known. A benchmark
  // that was filtered out reads as 0 from the map and the line is not printed. A ratio of 0.5
  // means the reader handles half as many records per second as the bare pass.
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double nuestro = porSegundo_["BM_LectorZarvo"], bare = porSegundo_["BM_PasoQXmlStreamReader"];
    if (nuestro > 0 && bare > 0)
      std::cout << "records/s: reader " << static_cast<long>(nuestro) << ", bare pass "
                << static_cast<long>(bare) << "; reader / bare pass = " << nuestro / bare << "\n";
  }

 private:
  std::map<std::string, double> porSegundo_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Informe informe;
  benchmark::RunSpecifiedBenchmarks(&informe);
  benchmark::Shutdown();
  return 0;
}

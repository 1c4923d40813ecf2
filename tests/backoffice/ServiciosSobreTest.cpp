// Golden envelopes of every operation the terminal calls on the catalogue,
// returns, order, shift, skim, product catalogue and mail services.
#include <gtest/gtest.h>

#include <functional>

#include "TransporteFalso.h"
#include "backoffice/MotorEnvioCorreoLumeqSysSW.h"
#include "backoffice/wsCategoriasClientes.h"
#include "backoffice/wsCategoriasHorarios.h"
#include "backoffice/wsCategoriasPrecios.h"
#include "backoffice/wsCategoriasProductos.h"
#include "backoffice/wsCiudades.h"
#include "backoffice/wsConceptosSkims.h"
#include "backoffice/wsConfiguracion.h"
#include "backoffice/wsConversionesUnidadesMedida.h"
#include "backoffice/wsCortesCajaDevoluciones.h"
#include "backoffice/wsDetalleCorteCajaDevolucion.h"
#include "backoffice/wsDetalleDevolucion.h"
#include "backoffice/wsDetalleDevolucionImpuestos.h"
#include "backoffice/wsDetallePaquete.h"
#include "backoffice/wsDevoluciones.h"
#include "backoffice/wsEstados.h"
#include "backoffice/wsEstatusDevoluciones.h"
#include "backoffice/wsPaises.h"
#include "backoffice/wsPaquetes.h"
#include "backoffice/wsPedidos.h"
#include "backoffice/wsProductos.h"
#include "backoffice/wsProductosCapas.h"
#include "backoffice/wsProductosCaracteristicas.h"
#include "backoffice/wsPromociones.h"
#include "backoffice/wsPromocionesAplica.h"
#include "backoffice/wsRazonesDevoluciones.h"
#include "backoffice/wsSkims.h"
#include "backoffice/wsTurnos.h"
#include "backoffice/wsUnidadesDeMedida.h"
#include "backoffice/wsZonas.h"
#include "backoffice/wspoliticasdevoluciones.h"

using namespace zarvo::backoffice;
using soap::Decimal;
using zarvo::pruebas::SobreRespuesta;
using zarvo::pruebas::TransporteFalso;

namespace {

// Ends in a slash because Comprobar joins base, service name and ".asmx" with no separator of its
// own.
const QString kBase = QStringLiteral("http://bo.example/ws/");
// Blanks around each value: they must go trimmed.
const soap::Credenciales kCredenciales{QStringLiteral(" Cuenta1 "), QStringLiteral(" cajero "),
                                       QStringLiteral(" s3creta ")};
// Login elements in the order licencia, usuario, clave. The values are the trimmed forms of
// kCredenciales, so " Cuenta1 " must arrive as Cuenta1; a client that sent the blanks would fail
// the comparison of the body.
const QString kLUC =
    QStringLiteral("<licencia>Cuenta1</licencia><usuario>cajero</usuario><clave>s3creta</clave>");
// The same three login elements with clave ahead of usuario. The order is part of the contract
// being checked, so a row must pick the constant that matches its operation and the two are not
// interchangeable.
const QString kLCU =
    QStringLiteral("<licencia>Cuenta1</licencia><clave>s3creta</clave><usuario>cajero</usuario>");
// Device id handed to the calls; kDisp below is the element it has to produce, so the two must be
// changed together.
const QString kWin = QStringLiteral("WINDOWS");
const QString kDisp = QStringLiteral("<idDispositivo>WINDOWS</idDispositivo>");
// Built in UTC so that the expected text ends in Z and does not depend on the time zone of the
// machine running the tests. kFechaTexto is the same instant as it must appear in a request,
// without milliseconds.
const QDateTime kFecha(QDate(2026, 3, 4), QTime(10, 20, 30), Qt::UTC);
const QString kFechaTexto = QStringLiteral("2026-03-04T10:20:30Z");

// Builds the complete expected request, including the XML declaration and the final newline. Both
// arguments are substituted in a single pass, so a percent sign followed by a digit inside hijos
// would not be taken for a placeholder. hijos goes in as it is, which means that callers must
// supply markup that is already escaped.
QByteArray Sobre(const QString& operacion, const QString& hijos) {
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope "
             "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
             "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
             "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body "
             "xmlns=\"http://tempuri.org/\"><%1>%2</%1></soap:Body></soap:Envelope>\n")
      .arg(operacion, hijos)
      .toUtf8();
}

using Transporte = std::shared_ptr<soap::Transporte>;

// One row of a golden table, filled by position in brace initialisers, so reordering these fields
// would break the rows. servicio feeds the expected address, while operacion feeds the SOAP
// action, the wrapping element and the canned reply.
struct Caso {
  QString servicio;  // endpoint file without ".asmx"
  QString operacion;
  // Receives the transport from Comprobar, builds the service client on it and makes exactly one
  // call. What the call returns is dropped, since these tests look only at what was sent.
  std::function<void(Transporte)> llamar;
  QString hijos;  // the operation element's children, as the back office expects them
};

// Sends one call over the fake transport and checks the request against its golden envelope.
void Comprobar(const Caso& c, const QString& base = kBase) {
  // Adds the operation name to each failure message below; without it a failure inside a table
  // loop would not tell which row it came from.
  SCOPED_TRACE(c.operacion.toStdString());
  // Held as a pointer to the concrete fake, because peticiones is read after the call; it converts
  // to the base transport pointer when passed to llamar. A new one is made for each case, so
  // requests from earlier rows cannot be counted here.
  auto t = std::make_shared<TransporteFalso>(SobreRespuesta(c.operacion, QStringLiteral("")));
  c.llamar(t);
  // Has to be an ASSERT, since the lines below index element 0 and must not run on an empty list.
  // It leaves only this function, so a calling loop still goes on to its next row. It also catches
  // a call that sends more than one request.
  ASSERT_EQ(t->peticiones.size(), 1);
  EXPECT_EQ(t->peticiones[0].direccion.toStdString(),
            (base + c.servicio + QStringLiteral(".asmx")).toStdString());
  EXPECT_EQ(t->peticiones[0].accionSoap.toStdString(), "http://tempuri.org/" + c.operacion.toStdString());
  // The whole text is compared, not a parsed tree. Element order, upper and lower case in names,
  // number format, whitespace and the last newline therefore all count.
  EXPECT_EQ(t->peticiones[0].cuerpo.toStdString(), Sobre(c.operacion, c.hijos).toStdString());
}

// Appends one element per pair to antes, in the order given, which is the order the request must
// follow. An {"IdPais", "1"} pair adds <IdPais>1</IdPais>. Values are not escaped here, so one
// containing markup characters would have to be passed already escaped.
QString Con(const QString& antes, std::initializer_list<std::pair<const char*, QString>> hijos) {
  QString s = antes;
  for (const auto& [n, v] : hijos) s += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(n), v);
  return s;
}

}  // namespace

// Read-only lookups that send the login, the device and at most one id. The case of the id's first
// letter is not uniform across services: IdEstado and IdPais start in upper case, idEmpresa and
// idPaquete in lower case, and the comparison would notice a change.
TEST(ServiciosSobre, CatalogueServices) {
  // The lambdas need no captures because they use only their parameter and constants at namespace
  // scope.
  const QList<Caso> casos = {
      {"wsCategoriasPrecios", "ObtenerCategoriasPrecios",
       [](Transporte t) {
         GetwsCategoriasPreciosSoap(kBase, t).ObtenerCategoriasPrecios(kCredenciales, kWin);
       },
       kLUC + kDisp},
      {"wsCategoriasClientes", "ObtenerCategoriasCliente",
       [](Transporte t) {
         GetwsCategoriasClientesSoap(kBase, t).ObtenerCategoriasCliente(kCredenciales, kWin);
       },
       kLUC + kDisp},
      {"wsZonas", "ObtenerZonas",
       [](Transporte t) { GetwsZonasSoap(kBase, t).ObtenerZonas(kCredenciales, kWin); }, kLUC + kDisp},
      {"wsConfiguracion", "ObtenerConfiguraciones",
       [](Transporte t) { GetwsConfiguracionSoap(kBase, t).ObtenerConfiguraciones(kCredenciales, kWin); },
       kLUC + kDisp},
      {"wsCiudades", "ObtenerCiudadesPorEstado",
       [](Transporte t) { GetwsCiudadesSoap(kBase, t).ObtenerCiudadesPorEstado(kCredenciales, kWin, 14); },
       Con(kLUC + kDisp, {{"IdEstado", "14"}})},
      {"wsEstados", "ObtenerEstadosPorPais",
       [](Transporte t) { GetwsEstadosSoap(kBase, t).ObtenerEstadosPorPais(kCredenciales, kWin, 1); },
       Con(kLUC + kDisp, {{"IdPais", "1"}})},
      {"wsPaises", "ObtenerPaises",
       [](Transporte t) { GetwsPaisesSoap(kBase, t).ObtenerPaises(kCredenciales, kWin); }, kLUC + kDisp},
      {"wsPaquetes", "ObtenerPaquetesPorEmpresa",
       [](Transporte t) { GetwsPaquetesSoap(kBase, t).ObtenerPaquetesPorEmpresa(kCredenciales, kWin, 3); },
       Con(kLUC + kDisp, {{"idEmpresa", "3"}})},
      {"wsDetallePaquete", "ObtenerDetallesPaquete",
       [](Transporte t) {
         GetwsDetallePaqueteSoap(kBase, t).ObtenerDetallesPaquete(kCredenciales, kWin, 40);
       },
       Con(kLUC + kDisp, {{"idPaquete", "40"}})},
      {"wsProductosCapas", "ObtenerCapasProductosPorEmpresa",
       [](Transporte t) {
         GetwsProductosCapasSoap(kBase, t).ObtenerCapasProductosPorEmpresa(kCredenciales, kWin, 3);
       },
       Con(kLUC + kDisp, {{"idEmpresa", "3"}})},
      {"wsProductosCapas", "ObtenerExistenciasPorEmpresa",
       [](Transporte t) {
         GetwsProductosCapasSoap(kBase, t).ObtenerExistenciasPorEmpresa(kCredenciales, kWin, 3);
       },
       Con(kLUC + kDisp, {{"idEmpresa", "3"}})},
      {"wsProductosCaracteristicas", "ObtenerCaracteristicasProductosPorEmpresa",
       [](Transporte t) {
         GetwsProductosCaracteristicasSoap(kBase, t).ObtenerCaracteristicasProductosPorEmpresa(kCredenciales,
                                                                                               kWin, 3);
       },
       Con(kLUC + kDisp, {{"idEmpresa", "3"}})},
      {"wsProductosCaracteristicas", "ObtenerExistenciasPorEmpresa",
       [](Transporte t) {
         // The capas service has an operation of this same name with the same children, so the
         // SOAP action and the body are identical in both rows. Only the address tells the two
         // services apart.
         GetwsProductosCaracteristicasSoap(kBase, t).ObtenerExistenciasPorEmpresa(kCredenciales, kWin, 3);
       },
       Con(kLUC + kDisp, {{"idEmpresa", "3"}})},
  };
  // A failed row does not stop the loop, so one run reports the failures of the whole table.
  for (const Caso& c : casos) Comprobar(c);
}

// Besides the credential order, this table fixes spellings that vary within a single service:
// CancelarDevolucion sends IdDevolucion while ObtenerDevolucion sends idDevolucion. Making these
// names uniform would change the requests.
TEST(ServiciosSobre, ReturnsServicesWithTheirCredentialOrder) {
  const QList<Caso> casos = {
      // Operations 4 and 5 of the header service take the password before the user name...
      {"wsDevoluciones", "ActualizarEstatusDevolucion",
       [](Transporte t) {
         // The distinct values 157 and 3 make swapped arguments visible, as the return id must
         // come before the status id.
         GetwsDevolucionesSoap(kBase, t).ActualizarEstatusDevolucion(kCredenciales, kWin, 157, 3);
       },
       Con(kLCU + kDisp, {{"IdDevolucion", "157"}, {"IdEstatusDevolucion", "3"}})},
      {"wsDevoluciones", "ActualizarCorteCajaDevolucion",
       [](Transporte t) {
         // The boolean has to be written as the lower-case word true, not as 1.
         GetwsDevolucionesSoap(kBase, t).ActualizarCorteCajaDevolucion(kCredenciales, kWin, 157, true);
       },
       Con(kLCU + kDisp, {{"IdDevolucion", "157"}, {"CorteCaja", "true"}})},
      // ...and the rest the user name first.
      {"wsDevoluciones", "CancelarDevolucion",
       [](Transporte t) { GetwsDevolucionesSoap(kBase, t).CancelarDevolucion(kCredenciales, kWin, 157); },
       Con(kLUC + kDisp, {{"IdDevolucion", "157"}})},
      {"wsDevoluciones", "ObtenerDevolucion",
       [](Transporte t) { GetwsDevolucionesSoap(kBase, t).ObtenerDevolucion(kCredenciales, kWin, 157); },
       Con(kLUC + kDisp, {{"idDevolucion", "157"}})},
      {"wsDevoluciones", "ObtenerDevolucionesPorFechasPorIdAlmacen",
       [](Transporte t) {
         // The end date is one day later, giving 2026-03-05T10:20:30Z, so exchanging the two
         // limits would show up. The status (2) goes before the warehouse (5) in this operation.
         GetwsDevolucionesSoap(kBase, t).ObtenerDevolucionesPorFechasPorIdAlmacen(kCredenciales, kWin, kFecha,
                                                                                  kFecha.addDays(1), 2, 5);
       },
       Con(kLUC + kDisp, {{"FechaInicial", kFechaTexto},
                          {"FechaFinal", "2026-03-05T10:20:30Z"},
                          {"IdEstatusDevolucion", "2"},
                          {"IdAlmacen", "5"}})},
      {"wsDevoluciones", "ObtenerDevolucionesPorFechasPorAlmacenPorVendedorSinCorteCaja",
       [](Transporte t) {
         // Unlike the previous query, the status goes last here, after warehouse 5 and seller 9.
         // The integer arguments would compile in either order, so the distinct numbers are what
         // pins each one to its element.
         GetwsDevolucionesSoap(kBase, t).ObtenerDevolucionesPorFechasPorAlmacenPorVendedorSinCorteCaja(
             kCredenciales, kWin, kFecha, kFecha, 5, 9, 3);
       },
       Con(kLUC + kDisp, {{"FechaInicial", kFechaTexto},
                          {"FechaFinal", kFechaTexto},
                          {"IdAlmacen", "5"},
                          {"IdVendedor", "9"},
                          {"IdEstatusDevolucion", "3"}})},
      {"wsDetalleDevolucion", "EliminarDetalleDevolucion",
       [](Transporte t) {
         // The quantity travels as a decimal with a point, so 2.5 must be written as 2.5 with no
         // padding zeros.
         GetwsDetalleDevolucionSoap(kBase, t).EliminarDetalleDevolucion(kCredenciales, kWin, 157, 801, 12, 5,
                                                                        Decimal::DesdeDouble(2.5));
       },
       Con(kLUC + kDisp, {{"idDevolucion", "157"},
                          {"idDetalleDevolucion", "801"},
                          {"idProducto", "12"},
                          {"idAlmacen", "5"},
                          {"cantidad", "2.5"}})},
      {"wsDetalleDevolucion", "ObtenerDetalleDevolucion",
       [](Transporte t) {
         GetwsDetalleDevolucionSoap(kBase, t).ObtenerDetalleDevolucion(kCredenciales, kWin, 157);
       },
       Con(kLUC + kDisp, {{"idDevolucion", "157"}})},
      {"wsDetalleDevolucion", "ObtenerCantidadDevueltaPorIdProductoPorIdDetPedido",
       [](Transporte t) {
         GetwsDetalleDevolucionSoap(kBase, t).ObtenerCantidadDevueltaPorIdProductoPorIdDetPedido(
             kCredenciales, kWin, 12, 77);
       },
       Con(kLUC + kDisp, {{"IdProducto", "12"}, {"IdDetallePedido", "77"}})},
      {"wsDetalleDevolucionImpuestos", "EliminarDetalleDevolucionImpuesto",
       [](Transporte t) {
         // The id of the tax row (31) goes first and the id of the return line it belongs to (801)
         // second; both are plain integers, so a swap would compile.
         GetwsDetalleDevolucionImpuestosSoap(kBase, t).EliminarDetalleDevolucionImpuesto(kCredenciales, kWin,
                                                                                         31, 801);
       },
       Con(kLUC + kDisp, {{"idDetalleDevolucionImpuesto", "31"}, {"idDetalleDevolucion", "801"}})},
      {"wsDetalleDevolucionImpuestos", "ObtenerDetalleDevolucionImpuestos",
       [](Transporte t) {
         GetwsDetalleDevolucionImpuestosSoap(kBase, t).ObtenerDetalleDevolucionImpuestos(kCredenciales, kWin,
                                                                                         801);
       },
       Con(kLUC + kDisp, {{"idDetalleDevolucion", "801"}})},
      {"wsCortesCajaDevoluciones", "AgregarCorteCajaDevolucionRetornaId",
       [](Transporte t) {
         // The braces fill the data structure by position, in the same order as the expected
         // elements. Whole amounts carry no decimals: 20 is sent as 20, while 350.75 keeps both of
         // its digits.
         GetwsCortesCajaDevolucionesSoap(kBase, t).AgregarCorteCajaDevolucionRetornaId(
             kCredenciales, kWin,
             {5, 2, Decimal::DesdeDouble(350.75), 4, Decimal::DesdeDouble(20), 1, kFecha, 9});
       },
       Con(kLUC + kDisp, {{"IdAlmacen", "5"},
                          {"IdCaja", "2"},
                          {"ImporteTotal", "350.75"},
                          {"CantidadDevoluciones", "4"},
                          {"ImporteTotalCancelado", "20"},
                          {"CantidadDevolucionesCanceladas", "1"},
                          {"FechaCorte", kFechaTexto},
                          {"IdUsuarioRealizaCorte", "9"}})},
      {"wsCortesCajaDevoluciones", "ObtenerCortesCajaPorRangoFechasCorte",
       [](Transporte t) {
         // The range elements are called FechaIni and FechaFin here, not FechaInicial and
         // FechaFinal as in the return queries by date.
         GetwsCortesCajaDevolucionesSoap(kBase, t).ObtenerCortesCajaPorRangoFechasCorte(kCredenciales, kWin,
                                                                                        kFecha, kFecha);
       },
       Con(kLUC + kDisp, {{"FechaIni", kFechaTexto}, {"FechaFin", kFechaTexto}})},
      {"wsDetalleCorteCajaDevolucion", "AgregarDetalleCorteCajaDevolucion",
       [](Transporte t) {
         GetwsDetalleCorteCajaDevolucionSoap(kBase, t).AgregarDetalleCorteCajaDevolucion(kCredenciales, kWin,
                                                                                         60, 157);
       },
       Con(kLUC + kDisp, {{"IdCorteCajaDevolucion", "60"}, {"IdDevolucion", "157"}})},
      {"wsDetalleCorteCajaDevolucion", "ObtenerDetallesCorteCajaConDetalleDevolucionCancelados",
       [](Transporte t) {
         // This request and that of the next row have the same children; only the operation name,
         // and with it the action and the wrapping element, selects cancelled or not cancelled
         // returns.
         GetwsDetalleCorteCajaDevolucionSoap(kBase, t).ObtenerDetallesCorteCajaConDetalleDevolucionCancelados(
             kCredenciales, kWin, 60);
       },
       Con(kLUC + kDisp, {{"IdCorteCajaDevolucion", "60"}})},
      {"wsDetalleCorteCajaDevolucion", "ObtenerDetallesCorteCajaConDetalleDevolucionNoCancelados",
       [](Transporte t) {
         GetwsDetalleCorteCajaDevolucionSoap(kBase, t)
             .ObtenerDetallesCorteCajaConDetalleDevolucionNoCancelados(kCredenciales, kWin, 60);
       },
       Con(kLUC + kDisp, {{"IdCorteCajaDevolucion", "60"}})},
      {"wsEstatusDevoluciones", "ObtenerEstatusDevoluciones",
       [](Transporte t) {
         GetwsEstatusDevolucionesSoap(kBase, t).ObtenerEstatusDevoluciones(kCredenciales, kWin);
       },
       kLUC + kDisp},
      {"wsRazonesDevoluciones", "ObtenerRazonesDevoluciones",
       [](Transporte t) {
         GetwsRazonesDevolucionesSoap(kBase, t).ObtenerRazonesDevoluciones(kCredenciales, kWin);
       },
       kLUC + kDisp},
      // The policy module is named in lower case; its endpoint is not.
      {"wsPoliticasDevoluciones", "ObtenerPoliticasDevoluciones",
       [](Transporte t) {
         GetwsPoliticasDevolucionesSoap(kBase, t).ObtenerPoliticasDevoluciones(kCredenciales, kWin);
       },
       kLUC + kDisp},
  };
  for (const Caso& c : casos) Comprobar(c);
}

// The return header: password before user name, and its nillable amounts,
// date and ids either as values or as xsi:nil.
TEST(ServiciosSobre, NewReturnHeaderWithValuesOrNils) {
  // Some fields are deliberately not assigned below, yet the envelope expects them: EnUso,
  // EnviadoATORVANE and CorteCaja as false, IdUsuarioEnUso and IdDocumentoTORVANE as 0, and
  // ClaveMonedaExtranjera as an empty element. The test thus also fixes the defaults of this
  // structure.
  DatosAgregarDevolucionRetornaIdIntegrada d;
  d.IdAlmacen = 5;
  d.IdCliente = 300;
  d.IdVendedor = 9;
  d.IdEstatusDevolucion = 1;
  // An explicit zero is a value and must be sent as 0. Together with the second half of the test,
  // it proves that the client tells zero from absent.
  d.SubTotal = Decimal::DesdeDouble(0);
  d.ImporteTotal = Decimal::DesdeDouble(0);
  d.ImporteImpuestos = Decimal::DesdeDouble(0);
  d.ImporteImpuestoEspeciales = Decimal::DesdeDouble(0);
  d.CantidadProductos = Decimal::DesdeDouble(0);
  // The angle brackets exercise escaping: the request must carry Ref &lt;1&gt;, otherwise the text
  // would be read as markup.
  d.Referencia = QStringLiteral("Ref <1>");
  d.FechaHoraEnviadoTORVANE = kFecha;
  d.IdUsuarioEnviaTORVANE = 0;
  d.PorcDescuento = Decimal::DesdeDouble(0);
  d.ImporteDescuento = Decimal::DesdeDouble(0);
  // The accented letter checks that the body is encoded as UTF-8, as its XML declaration states;
  // the expected side goes through toUtf8 in Sobre.
  d.Observaciones = QStringLiteral("Caja dañada");
  d.ValorTipoCambio = Decimal::DesdeDouble(0);
  d.IdRazonDevolucion = 4;
  d.Serie = QStringLiteral("DEV");
  d.Folio = 12;
  d.IdCaja = 2;
  // The expected text is cut into pieces so that those unaffected by absent values, namely cabeza,
  // resto, cola and fin, are shared by both comparisons. Only the nillable elements between them
  // are spelled out twice.
  const QString resto = QStringLiteral(
      "<Referencia>Ref &lt;1&gt;</Referencia><EnUso>false</EnUso><IdUsuarioEnUso>0</IdUsuarioEnUso>"
      "<IdDocumentoTORVANE>0</IdDocumentoTORVANE><EnviadoATORVANE>false</EnviadoATORVANE>");
  const QString cola = QStringLiteral(
      "<PorcDescuento>0</PorcDescuento><ImporteDescuento>0</ImporteDescuento>"
      "<Observaciones>Caja dañada</Observaciones><ClaveMonedaExtranjera></ClaveMonedaExtranjera>"
      "<ValorTipoCambio>0</ValorTipoCambio>");
  const QString cabeza = kLCU + kDisp +
                         QStringLiteral(
                             "<IdAlmacen>5</IdAlmacen><IdCliente>300</IdCliente><IdVendedor>9</IdVendedor>"
                             "<IdEstatusDevolucion>1</IdEstatusDevolucion>");
  const QString fin =
      QStringLiteral("<Serie>DEV</Serie><Folio>12</Folio><IdCaja>2</IdCaja><CorteCaja>false</CorteCaja>");

  // The lambda captures d by reference and runs inside Comprobar, so it sends the structure as it
  // stands at this moment, with all the nillable fields filled in.
  Comprobar({"wsDevoluciones", "AgregarDevolucionRetornaIdIntegrada",
             [&](Transporte t) {
               GetwsDevolucionesSoap(kBase, t).AgregarDevolucionRetornaIdIntegrada(kCredenciales, kWin, d);
             },
             cabeza +
                 QStringLiteral("<SubTotal>0</SubTotal><ImporteTotal>0</ImporteTotal>"
                                "<ImporteImpuestos>0</ImporteImpuestos>"
                                "<ImporteImpuestoEspeciales>0</ImporteImpuestoEspeciales>"
                                "<CantidadProductos>0</CantidadProductos>") +
                 resto +
                 QStringLiteral("<FechaHoraEnviadoTORVANE>%1</FechaHoraEnviadoTORVANE>").arg(kFechaTexto) +
                 QStringLiteral("<IdUsuarioEnviaTORVANE>0</IdUsuarioEnviaTORVANE>") + cola +
                 QStringLiteral("<IdRazonDevolucion>4</IdRazonDevolucion>") + fin});

  // Empties the eight nillable fields and leaves the rest of d as it was. ValorTipoCambio,
  // PorcDescuento and ImporteDescuento are not among them and must still be sent as 0.
  d.SubTotal.reset();
  d.ImporteTotal.reset();
  d.ImporteImpuestos.reset();
  d.ImporteImpuestoEspeciales.reset();
  d.CantidadProductos.reset();
  d.FechaHoraEnviadoTORVANE.reset();
  d.IdUsuarioEnviaTORVANE.reset();
  d.IdRazonDevolucion.reset();
  // An absent value keeps its element, in its usual position, marked xsi:nil="true"; it is neither
  // left out nor sent empty. The xsi prefix is the one declared on the envelope.
  Comprobar({"wsDevoluciones", "AgregarDevolucionRetornaIdIntegrada",
             [&](Transporte t) {
               GetwsDevolucionesSoap(kBase, t).AgregarDevolucionRetornaIdIntegrada(kCredenciales, kWin, d);
             },
             cabeza +
                 QStringLiteral("<SubTotal xsi:nil=\"true\"/><ImporteTotal xsi:nil=\"true\"/>"
                                "<ImporteImpuestos xsi:nil=\"true\"/>"
                                "<ImporteImpuestoEspeciales xsi:nil=\"true\"/>"
                                "<CantidadProductos xsi:nil=\"true\"/>") +
                 resto + QStringLiteral("<FechaHoraEnviadoTORVANE xsi:nil=\"true\"/>") +
                 QStringLiteral("<IdUsuarioEnviaTORVANE xsi:nil=\"true\"/>") + cola +
                 QStringLiteral("<IdRazonDevolucion xsi:nil=\"true\"/>") + fin});
}

TEST(ServiciosSobre, NewReturnLineWithItsNillableIds) {
  // The remarks, the two ids that are expected as 0 and IdDetallePedido are left unassigned, so
  // the envelope also checks how their defaults are written.
  DatosAgregarDetalleDevolucionRetornaIdDetalleDevolucion d;
  d.idDevolucion = 157;
  d.idAlmacen = 5;
  d.idProducto = 12;
  d.cantidad = Decimal::DesdeDouble(2);
  d.precioUnitario = Decimal::DesdeDouble(10.5);
  d.porcDescuento = Decimal::DesdeDouble(0);
  d.importeDescuento = Decimal::DesdeDouble(0);
  // The amounts agree with each other: 2 x 10.5 = 21, and 21 + 3.36 = 24.36. Neither 3.36 nor
  // 24.36 has an exact binary form, so the expected text also checks that the conversion from
  // double does not leak extra digits.
  d.importeImpuestos = Decimal::DesdeDouble(3.36);
  d.importeImpuestosEspeciales = Decimal::DesdeDouble(0);
  d.subTotal = Decimal::DesdeDouble(21);
  d.importe = Decimal::DesdeDouble(24.36);
  d.FechaHoraEnviadoTORVANE = kFecha;
  // One nillable id is set and the other, IdDetallePedido, is not, so a single request covers both
  // forms: 4 as a value and xsi:nil for the missing one.
  d.IdRazonDevolucion = 4;
  // Lines of a return take the user name before the password, unlike the header that creates the
  // return. The arg call applies only to the literal, whose sole placeholder is the date; the
  // login and device text is joined on afterwards.
  const QString cabeza =
      kLUC + kDisp +
      QStringLiteral(
          "<idDevolucion>157</idDevolucion><idAlmacen>5</idAlmacen><idProducto>12</idProducto>"
          "<cantidad>2</cantidad><precioUnitario>10.5</precioUnitario><porcDescuento>0</porcDescuento>"
          "<importeDescuento>0</importeDescuento><importeImpuestos>3.36</importeImpuestos>"
          "<importeImpuestosEspeciales>0</importeImpuestosEspeciales><subTotal>21</subTotal>"
          "<importe>24.36</importe><observaciones></observaciones>"
          "<idDetalleDocumentoTORVANE>0</idDetalleDocumentoTORVANE>"
          "<idUsuarioEnviaTORVANE>0</idUsuarioEnviaTORVANE><FechaHoraEnviadoTORVANE>%1</"
          "FechaHoraEnviadoTORVANE>")
          .arg(kFechaTexto);
  Comprobar({"wsDetalleDevolucion", "AgregarDetalleDevolucionRetornaIdDetalleDevolucion",
             [&](Transporte t) {
               GetwsDetalleDevolucionSoap(kBase, t).AgregarDetalleDevolucionRetornaIdDetalleDevolucion(
                   kCredenciales, kWin, d);
             },
             cabeza + QStringLiteral(
                          "<IdRazonDevolucion>4</IdRazonDevolucion><IdDetallePedido xsi:nil=\"true\"/>")});
}

TEST(ServiciosSobre, OrderShiftAndSkimServices) {
  const QList<Caso> casos = {
      {"wsPedidos", "ActualizarPorcDescuento",
       [](Transporte t) {
         // This call uses another device text, with a space inside that must survive, so its row
         // writes idDispositivo itself instead of adding kDisp. The discount is sent as the number
         // 12.5, without a percent sign.
         GetwsPedidosSoap(kBase, t).ActualizarPorcDescuento(kCredenciales, QStringLiteral("Pos Desconectado"),
                                                            4411, Decimal::DesdeDouble(12.5));
       },
       Con(kLUC, {{"idDispositivo", "Pos Desconectado"}, {"idPedido", "4411"}, {"porcDescuento", "12.5"}})},
      {"wsConceptosSkims", "ObtenerConceptosSkims",
       [](Transporte t) { GetwsConceptosSkimsSoap(kBase, t).ObtenerConceptosSkims(kCredenciales, kWin); },
       kLUC + kDisp},
      {"wsTurnos", "AgregarTurno",
       [](Transporte t) {
         // Closing time is 3600 seconds after opening, so 10:20:30 becomes 11:20:30 and the two
         // dates cannot be exchanged unnoticed.
         GetwsTurnosSoap(kBase, t).AgregarTurno(kCredenciales, kWin, kFecha, kFecha.addSecs(3600), 700, 2);
       },
       Con(kLUC + kDisp, {{"FechaHoraAperturaCaja", kFechaTexto},
                          {"FechaHoraCierreCaja", "2026-03-04T11:20:30Z"},
                          {"IdCorteCaja", "700"},
                          {"IdCaja", "2"}})},
      {"wsSkims", "AgregarSkimConMultimoneda",
       [](Transporte t) {
         // Filled by position: shift 88, type 1, date, concept 3, till 2, amount 500, currency USD
         // and rate 17.25. The first element is idTurno in lower case, while the others start in
         // upper case.
         GetwsSkimsSoap(kBase, t).AgregarSkimConMultimoneda(
             kCredenciales, kWin,
             {88, 1, kFecha, 3, 2, Decimal::DesdeDouble(500), QStringLiteral("USD"),
              Decimal::DesdeDouble(17.25)});
       },
       Con(kLUC + kDisp, {{"idTurno", "88"},
                          {"IdTipoSkim", "1"},
                          {"Fecha", kFechaTexto},
                          {"IdConceptoSkim", "3"},
                          {"IdCaja", "2"},
                          {"Importe", "500"},
                          {"ClaveMoneda", "USD"},
                          {"ValorTipoCambio", "17.25"}})},
  };
  for (const Caso& c : casos) Comprobar(c);
}

// Here too the spelling depends on the operation: the lists by company send idEmpresa, whereas
// ObtenerExistencia sends IdProducto and IdAlmacen.
TEST(ServiciosSobre, ProductCatalogueServices) {
  const QList<Caso> casos = {
      {"wsCategoriasProductos", "ObtenerCategoriasProducto",
       [](Transporte t) {
         GetwsCategoriasProductosSoap(kBase, t).ObtenerCategoriasProducto(kCredenciales, kWin);
       },
       kLUC + kDisp},
      {"wsCategoriasHorarios", "ObtenerCategoriasHorarios",
       [](Transporte t) {
         GetwsCategoriasHorariosSoap(kBase, t).ObtenerCategoriasHorarios(kCredenciales, kWin);
       },
       kLUC + kDisp},
      {"wsPromociones", "ObtenerPromocionesPorEmpresa",
       [](Transporte t) {
         GetwsPromocionesSoap(kBase, t).ObtenerPromocionesPorEmpresa(kCredenciales, kWin, 3);
       },
       Con(kLUC + kDisp, {{"idEmpresa", "3"}})},
      {"wsPromocionesAplica", "ObtenerPromocionesAplicaPorEmpresa",
       [](Transporte t) {
         GetwsPromocionesAplicaSoap(kBase, t).ObtenerPromocionesAplicaPorEmpresa(kCredenciales, kWin, 3);
       },
       Con(kLUC + kDisp, {{"idEmpresa", "3"}})},
      {"wsProductos", "ObtenerExistencia",
       [](Transporte t) { GetwsProductosSoap(kBase, t).ObtenerExistencia(kCredenciales, kWin, 12, 5); },
       Con(kLUC + kDisp, {{"IdProducto", "12"}, {"IdAlmacen", "5"}})},
      {"wsUnidadesDeMedida", "ObtenerUnidadesDeMedidaPorEmpresa",
       [](Transporte t) {
         GetwsUnidadesDeMedidaSoap(kBase, t).ObtenerUnidadesDeMedidaPorEmpresa(kCredenciales, kWin, 3);
       },
       Con(kLUC + kDisp, {{"idEmpresa", "3"}})},
      {"wsConversionesUnidadesMedida", "ObtenerConversionesUnidadesDeMedidaPorEmpresa",
       [](Transporte t) {
         GetwsConversionesUnidadesMedidaSoap(kBase, t).ObtenerConversionesUnidadesDeMedidaPorEmpresa(
             kCredenciales, kWin, 3);
       },
       Con(kLUC + kDisp, {{"idEmpresa", "3"}})},
  };
  for (const Caso& c : casos) Comprobar(c);
}

// The mail service has its own base address and takes no login values:
// exactly NickName and IdSistema.
TEST(ServiciosSobre, MailServiceTakesOnlyNickNameAndSystem) {
  // Used twice, to build the client and as the base that Comprobar expects, so the request must go
  // to this address and not to kBase.
  const QString baseCorreo = QStringLiteral("http://correo.example/svc/");
  Comprobar({"MotorEnvioCorreoLumeqSysSW", "ObtenerConfiguracionCuentaEnvioParaEscritorio",
             [&](Transporte t) {
               // The factory is called GetService1Soap, but the endpoint file is the one named in
               // the row. Neither kCredenciales nor a device id is passed, so any login or
               // idDispositivo element in the body would fail the test.
               GetService1Soap(baseCorreo, t)
                   .ObtenerConfiguracionCuentaEnvioParaEscritorio(QStringLiteral("cuenta1"), 3);
             },
             QStringLiteral("<NickName>cuenta1</NickName><IdSistema>3</IdSistema>")},
            baseCorreo);
}

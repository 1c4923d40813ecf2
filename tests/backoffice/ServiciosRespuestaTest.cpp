// Answers of the catalogue, returns, order, shift, skim, product catalogue
// and mail services, written as the back office writes them.
#include <gtest/gtest.h>

#include "TransporteFalso.h"
#include "backoffice/MotorEnvioCorreoLumeqSysSW.h"
#include "backoffice/soap/ErrorSoap.h"
#include "backoffice/wsCategoriasHorarios.h"
#include "backoffice/wsCiudades.h"
#include "backoffice/wsConceptosSkims.h"
#include "backoffice/wsDetalleDevolucion.h"
#include "backoffice/wsDevoluciones.h"
#include "backoffice/wsProductos.h"
#include "backoffice/wsProductosCapas.h"
#include "backoffice/wsProductosCaracteristicas.h"
#include "backoffice/wsPromocionesAplica.h"
#include "backoffice/wsTurnos.h"
#include "backoffice/wsUnidadesDeMedida.h"

using namespace zarvo::backoffice;
using zarvo::pruebas::SobreRespuesta;
using zarvo::pruebas::TransporteFalso;

namespace {

// Login handed to the catalogue, returns, shift and product calls. The replies are fixed by each
// test beforehand, so these values do not pick the answer. The mail calls take a bare account text
// instead of this struct.
const soap::Credenciales kCredenciales{QStringLiteral("demo"), QStringLiteral("cajero1"),
                                       QStringLiteral("secreto1")};
// Device text, passed straight after the login in each call that takes kCredenciales.
const QString W = QStringLiteral("WINDOWS");
// A fixed UTC instant in place of the current time, so the requests built from it are the same on
// every run.
const QDateTime kAhora(QDate(2026, 3, 4), QTime(10, 0), Qt::UTC);

// Builds a transport that is already loaded with one reply: the result markup wrapped in a
// response envelope for the named operation. resultado goes in as markup, not as escaped text, so
// a test must write its own entities, such as &amp; for an ampersand, and can also pass broken
// markup on purpose.
std::shared_ptr<TransporteFalso> Responde(const char* operacion, const QString& resultado) {
  return std::make_shared<TransporteFalso>(SobreRespuesta(QString::fromLatin1(operacion), resultado));
}

// The two status elements of a successful answer. List tests put them inside the first record,
// because in these answers the first record reports the outcome and the data starts at the second.
const QString kEstadoExito =
    QStringLiteral("<IdRespuesta>0</IdRespuesta><MensajeRespuesta>Exito!</MensajeRespuesta>");

}  // namespace

// Two records go in and one row comes out. The first holds the status plus zero ids, the second is
// the city. The row is also used to compare a text that came empty with one that did not come.
TEST(ServiciosRespuesta, CataloguesReadRowsAfterTheStatusAndLeaveAbsentTextsUnset) {
  auto t = Responde("ObtenerCiudadesPorEstado",
                    "<clCiudad>" + kEstadoExito +
                        "<IdCiudad>0</IdCiudad><IdEstado>0</IdEstado><IdPais>0</IdPais></clCiudad>"
                        "<clCiudad><IdRespuesta>0</IdRespuesta><IdCiudad>7</IdCiudad><IdEstado>9</IdEstado>"
                        "<Nombre>Coyoacán</Nombre><NombreEstado /><IdPais>1</IdPais>"
                        "<NombrePais>México</NombrePais></clCiudad>");
  // The base address is left empty because the fake transport supplies the reply and this file
  // does not look at where requests go.
  const auto ciudades = GetwsCiudadesSoap(QString(), t).ObtenerCiudadesPorEstado(kCredenciales, W, 9);
  EXPECT_EQ(soap::EstadoPrimerElemento(ciudades)->Mensaje, QStringLiteral("Exito!"));
  const auto filas = soap::FilasTrasEstado(ciudades);
  // Asserted, not merely expected, because the next lines index filas[0]. If the status record
  // were kept as a row, the size would be 2 and the first IdCiudad would be 0 instead of 7.
  ASSERT_EQ(filas.size(), 1u);
  EXPECT_EQ(filas[0].IdCiudad, 7);
  EXPECT_EQ(filas[0].Nombre, QStringLiteral("Coyoacán"));
  // The row has its own IdRespuesta but no message. The flag must stay false, which shows that
  // "Exito!" from the status record does not leak into the rows after it.
  EXPECT_FALSE(filas[0].MensajeRespuesta_Specified);
  // Present but empty, and absent: both empty texts, told apart by the flag.
  EXPECT_TRUE(filas[0].NombreEstado_Specified);
  EXPECT_FALSE(filas[0].ClaveSATEstado_Specified);
  EXPECT_TRUE(filas[0].ClaveSATEstado.isEmpty());
}

// Covers optional parts of a record in two services: ids that are marked nil, ids that carry a
// number, and nested records that are present or left out. Each reply again opens with a status
// record that is not a row.
TEST(ServiciosRespuesta, LayersAndCharacteristicsWithNilIdsAndMissingNestedRecords) {
  // Three records: the status, a layer with a nil IdCapaTORVANE and a layer whose id is 88. The
  // status record also carries a ControlExistencia and a nil id, so its extra fields must be read
  // without trouble before it is dropped.
  auto capas = Responde("ObtenerCapasProductosPorEmpresa",
                        "<clProductoCapa>" + kEstadoExito +
                            "<ControlExistencia>Ninguno</ControlExistencia>"
                            "<IdCapaTORVANE xsi:nil=\"true\" /></clProductoCapa>"
                            "<clProductoCapa><IdRespuesta>0</IdRespuesta><IdProductoCapa>1</IdProductoCapa>"
                            "<IdProducto>103</IdProducto><ControlExistencia>Lotes</ControlExistencia>"
                            "<NumeroLote>L-2401</NumeroLote>"
                            "<FechaHoraCaducidad>2027-11-02T00:00:00</FechaHoraCaducidad>"
                            "<IdCapaTORVANE xsi:nil=\"true\" /><Baja>false</Baja><IdEmpresa>1</IdEmpresa>"
                            "</clProductoCapa>"
                            "<clProductoCapa><IdRespuesta>0</IdRespuesta><IdProductoCapa>2</IdProductoCapa>"
                            "<ControlExistencia>Lotes</ControlExistencia><IdCapaTORVANE>88</IdCapaTORVANE>"
                            "</clProductoCapa>");
  const auto c =
      GetwsProductosCapasSoap(QString(), capas).ObtenerCapasProductosPorEmpresa(kCredenciales, W, 1);
  const auto filas = soap::FilasTrasEstado(c);
  ASSERT_EQ(filas.size(), 2u);
  // The expected value is built from the same word that stands in the reply, so the comparison
  // follows the wire text and not a number.
  EXPECT_EQ(filas[0].ControlExistencia, EControlExistencia(QStringLiteral("Lotes")));
  EXPECT_EQ(filas[0].NumeroLote, QStringLiteral("L-2401"));
  // Just the date is compared. The reply gives midnight with no zone, and the expiry day is what
  // matters here.
  EXPECT_EQ(filas[0].FechaHoraCaducidad.date(), QDate(2027, 11, 2));
  // A nil id must become an empty optional and not 0, since 0 could be mistaken for a real id. The
  // second row shows the other side: the text 88 becomes an optional holding 88.
  EXPECT_FALSE(filas[0].IdCapaTORVANE.has_value());
  EXPECT_FALSE(filas[0].NumeroSerie_Specified);
  EXPECT_EQ(filas[1].IdCapaTORVANE, std::optional<int>(88));

  // Here the status record has an empty ControlExistencia element, which names no kind of stock
  // control. Reading it must not fail, or the whole catalogue would be lost because of a record
  // that is no row.
  auto caracteristicas = Responde(
      "ObtenerCaracteristicasProductosPorEmpresa",
      "<clProductoCaracteristica>" + kEstadoExito +
          "<ControlExistencia /></clProductoCaracteristica>"
          "<clProductoCaracteristica><IdRespuesta>0</IdRespuesta>"
          "<IdProductoCaracteristica>1</IdProductoCaracteristica><IdProducto>104</IdProducto>"
          "<ControlExistencia>Caracteristicas</ControlExistencia>"
          "<Cararteristica1><IdRespuesta>0</IdRespuesta><IdCaracteristica>1</IdCaracteristica>"
          "<ClaveCaracteristica>VAI</ClaveCaracteristica><DescripcionCaracteristica>Vainilla"
          "</DescripcionCaracteristica><TipoCaracteristica>Sabor</TipoCaracteristica></Cararteristica1>"
          "<PrecioUnitarioCaracteristica>9.50</PrecioUnitarioCaracteristica>"
          "<NumeroProductoCaracteristica>CONCHA-VAI</NumeroProductoCaracteristica>"
          "<IdProductoCaracteristicaCapaTORVANE xsi:nil=\"true\" /><Baja>false</Baja>"
          "</clProductoCaracteristica>");
  const auto pc = GetwsProductosCaracteristicasSoap(QString(), caracteristicas)
                      .ObtenerCaracteristicasProductosPorEmpresa(kCredenciales, W, 1);
  const auto filasPc = soap::FilasTrasEstado(pc);
  ASSERT_EQ(filasPc.size(), 1u);
  const clProductoCaracteristica& f = filasPc[0];
  // The spelling Cararteristica1 is the one used by the element in the reply, so the member and
  // the markup have to change together. The flag is asserted first because the nested fields mean
  // something just when the record was sent.
  ASSERT_TRUE(f.Cararteristica1_Specified);
  EXPECT_EQ(f.Cararteristica1.DescripcionCaracteristica, QStringLiteral("Vainilla"));
  EXPECT_EQ(f.Cararteristica1.TipoCaracteristica, QStringLiteral("Sabor"));
  // The reply has no second or third characteristic. The nested members still exist in the struct,
  // so the flags are how a caller learns that they hold no data.
  EXPECT_FALSE(f.Cararteristica2_Specified);
  EXPECT_FALSE(f.Cararteristica3_Specified);
  // Compared as text to show that the decimal keeps its digits as sent: 9.50 must not turn into
  // 9.5.
  EXPECT_EQ(f.PrecioUnitarioCaracteristica.Texto(), QStringLiteral("9.50"));
  EXPECT_EQ(f.NumeroProductoCaracteristica, QStringLiteral("CONCHA-VAI"));
  EXPECT_FALSE(f.IdProductoCaracteristicaCapaTORVANE.has_value());
}

// Stock tuples carry no status element: every item of Item3 is a row, from
// the first. An empty Item3 is no failure by itself, and Item1/Item2 stay
// with the caller so that a refused answer is not taken for "no stock".
TEST(ServiciosRespuesta, StockTuplesKeepTheirFirstTwoItemsBesideTheRows) {
  // Two stock lines for product 103. The first has 24.5 units and a warehouse code, the second has
  // 0 units and no code. The line with zero stock must still be returned as a row.
  auto t = Responde("ObtenerExistenciasPorEmpresa",
                    "<Item1>0</Item1><Item2>Exito!</Item2><Item3>"
                    "<EExistenciasProductoCapa><IdAlmacen>1</IdAlmacen><CodigoAlmacen>MAT</CodigoAlmacen>"
                    "<IdProducto>103</IdProducto><IdProductoCapa>1</IdProductoCapa>"
                    "<Existencia>24.5</Existencia></EExistenciasProductoCapa>"
                    "<EExistenciasProductoCapa><IdAlmacen>1</IdAlmacen><IdProducto>103</IdProducto>"
                    "<IdProductoCapa>2</IdProductoCapa><Existencia>0</Existencia></EExistenciasProductoCapa>"
                    "</Item3>");
  const auto capas = GetwsProductosCapasSoap(QString(), t).ObtenerExistenciasPorEmpresa(kCredenciales, W, 1);
  const auto filas = soap::FilasDeTupla(capas);
  // Both lines count. Dropping the first one, as the list answers require, would lose the 24.5
  // units of layer 1 here, so tuples need FilasDeTupla and not FilasTrasEstado.
  ASSERT_EQ(filas.size(), 2u);
  EXPECT_EQ(filas[0].IdProductoCapa, 1);
  EXPECT_EQ(filas[0].Existencia.Texto(), QStringLiteral("24.5"));
  EXPECT_EQ(filas[0].CodigoAlmacen, QStringLiteral("MAT"));
  // The missing code belongs to the second line alone; the value MAT read for the first line must
  // not carry over.
  EXPECT_FALSE(filas[1].CodigoAlmacen_Specified);
  // The message sits beside the rows in the tuple, so it can still be read after the rows have
  // been taken out.
  EXPECT_EQ(capas.Item2, QStringLiteral("Exito!"));

  // Two answers without rows, which differ in the outcome they report. In "empty" Item3 is present
  // with nothing inside and Item1 is 0; in "refused" Item3 is left out and Item1 is -1.
  const struct {
    const char* caso;
    QString resultado;
    int item1;
    QString item2;
  } casos[] = {
      {"empty", "<Item1>0</Item1><Item2>Exito!</Item2><Item3 />", 0, "Exito!"},
      {"refused", "<Item1>-1</Item1><Item2>Licencia vencida</Item2>", -1, "Licencia vencida"},
  };
  // The same operation name is called on the characteristics service this time, so both services
  // that offer it are covered by this test.
  for (const auto& c : casos) {
    auto r = Responde("ObtenerExistenciasPorEmpresa", c.resultado);
    const auto tupla =
        GetwsProductosCaracteristicasSoap(QString(), r).ObtenerExistenciasPorEmpresa(kCredenciales, W, 1);
    // The row list is empty in both cases, so it cannot tell them apart. The caller has to look at
    // Item1: 0 means there is no stock to list, -1 means the request was refused.
    EXPECT_TRUE(soap::FilasDeTupla(tupla).empty()) << c.caso;
    EXPECT_EQ(tupla.Item1, c.item1) << c.caso;
    EXPECT_EQ(tupla.Item2, c.item2) << c.caso;
  }

  // Without its result element the answer is an error, never an empty stock.
  auto sinResultado = std::make_shared<TransporteFalso>(
      SobreRespuesta(QStringLiteral("ObtenerExistenciasPorEmpresa"), QString()));
  // Compare with the refused case above: there the result arrived and lacked just Item3, which is
  // still an answer. Here nothing arrived to read, so a caller that treated it as empty would show
  // zero stock after a broken reply.
  EXPECT_THROW(
      GetwsProductosCapasSoap(QString(), sinResultado).ObtenerExistenciasPorEmpresa(kCredenciales, W, 1),
      soap::ErrorSoap);
}

// Covers the two shapes of the returns services: a list of records led by a status, and a single
// answer with the new id. The list part also checks a date that was not sent and a list with no
// rows.
TEST(ServiciosRespuesta, ReturnHeaderWithoutItsSendDateAndTheNewIds) {
  auto t = Responde("ObtenerDevolucion",
                    "<clDevoluciones>" + kEstadoExito +
                        "</clDevoluciones><clDevoluciones><IdRespuesta>0</IdRespuesta>"
                        "<IdDevolucion>150</IdDevolucion><IdEstatusDevolucion>2</IdEstatusDevolucion>"
                        "<ImporteTotal>40.60</ImporteTotal><EnviadoATORVANE>false</EnviadoATORVANE>"
                        "<FechaHoraAlta>2026-03-01T12:15:00</FechaHoraAlta><Serie>DEV</Serie><Folio>1</Folio>"
                        "<CorteCaja>false</CorteCaja></clDevoluciones>");
  const auto d = GetwsDevolucionesSoap(QString(), t).ObtenerDevolucion(kCredenciales, W, 150);
  const auto filas = soap::FilasTrasEstado(d);
  ASSERT_EQ(filas.size(), 1u);
  // The header says it has not been sent and leaves the send date out. The missing element must
  // give an invalid QDateTime, so callers test isValid() and need no agreed dummy date.
  EXPECT_FALSE(filas[0].FechaHoraEnviadoTORVANE.isValid());
  // The reply has no zone offset and the expected QDateTime is built in local time, so the check
  // holds whatever zone the machine is set to.
  EXPECT_EQ(filas[0].FechaHoraAlta, QDateTime(QDate(2026, 3, 1), QTime(12, 15)));
  EXPECT_EQ(filas[0].ImporteTotal.Texto(), QStringLiteral("40.60"));
  EXPECT_EQ(filas[0].Serie, QStringLiteral("DEV"));
  EXPECT_EQ(filas[0].Folio, 1);

  // Status only: no rows.
  auto soloEstado = Responde("ObtenerDevolucion", "<clDevoluciones>" + kEstadoExito + "</clDevoluciones>");
  const auto vacia = GetwsDevolucionesSoap(QString(), soloEstado).ObtenerDevolucion(kCredenciales, W, 1);
  // Success and zero rows are separate findings. A return that does not exist gives Exito() true
  // with an empty list, so callers must check both before taking the first row.
  EXPECT_TRUE(soap::EstadoPrimerElemento(vacia)->Exito());
  EXPECT_TRUE(soap::FilasTrasEstado(vacia).empty());

  // A create call answers with one object, not a list: its fields stand directly in the result and
  // begin with a lower-case letter, unlike the IdRespuesta of the records above.
  auto creada = Responde("AgregarDevolucionRetornaIdIntegrada",
                         "<idRespuesta>0</idRespuesta><mensajeRespuesta>Exito!</mensajeRespuesta>"
                         "<valorRespuesta>157</valorRespuesta>");
  const auto r =
      GetwsDevolucionesSoap(QString(), creada).AgregarDevolucionRetornaIdIntegrada(kCredenciales, W, {});
  // The answer is an optional, so its presence is asserted before it is dereferenced.
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->valorRespuesta.toInt(), 157);

  // A refusal is an answer, not an error.
  auto rechazo = Responde("AgregarDetalleDevolucionRetornaIdDetalleDevolucion",
                          "<idRespuesta>-2</idRespuesta><mensajeRespuesta>La devolución ya fue cerrada"
                          "</mensajeRespuesta>");
  // Just the date is set and the other members keep their defaults. The reply is fixed, so the
  // contents of the line do not affect the outcome being tested.
  DatosAgregarDetalleDevolucionRetornaIdDetalleDevolucion linea;
  linea.FechaHoraEnviadoTORVANE = kAhora;
  const auto no = GetwsDetalleDevolucionSoap(QString(), rechazo)
                      .AgregarDetalleDevolucionRetornaIdDetalleDevolucion(kCredenciales, W, linea);
  // The optional holds a value although the server said no. Code -2 and its text have to reach the
  // caller, who can then show why the line was not added.
  ASSERT_TRUE(no.has_value());
  EXPECT_FALSE(soap::EstadoDe(*no).Exito());
  EXPECT_EQ(no->mensajeRespuesta, QStringLiteral("La devolución ya fue cerrada"));
  // A refused line gets no id. The flag keeps callers from using the default of valorRespuesta as
  // if it were the id of a new record.
  EXPECT_FALSE(no->valorRespuesta_Specified);
}

// Reads one skim concept after its status record, then the id of a newly added shift from a single
// answer.
TEST(ServiciosRespuesta, SkimConceptsAndTheNewShiftId) {
  auto t = Responde("ObtenerConceptosSkims",
                    "<clConceptosSkims>" + kEstadoExito +
                        "</clConceptosSkims><clConceptosSkims><IdRespuesta>0</IdRespuesta>"
                        "<IdConceptoSkim>2</IdConceptoSkim><ConceptoSkim>Fondo de caja</ConceptoSkim>"
                        "<IdTipoSkim>2</IdTipoSkim><Baja>true</Baja><TipoSkim>Depósito</TipoSkim>"
                        "</clConceptosSkims>");
  const auto conceptos = GetwsConceptosSkimsSoap(QString(), t).ObtenerConceptosSkims(kCredenciales, W);
  const auto filas = soap::FilasTrasEstado(conceptos);
  ASSERT_EQ(filas.size(), 1u);
  EXPECT_EQ(filas[0].ConceptoSkim, QStringLiteral("Fondo de caja"));
  // The concept is marked Baja and is still returned. Reading does not filter such rows, so
  // leaving them out of a list is up to the caller.
  EXPECT_TRUE(filas[0].Baja);
  EXPECT_EQ(filas[0].IdTipoSkim, 2);

  auto turno = Responde("AgregarTurno",
                        "<idRespuesta>0</idRespuesta><mensajeRespuesta>Exito!</mensajeRespuesta>"
                        "<valorRespuesta>88</valorRespuesta>");
  // Both dates get the same instant because the test looks at the reply alone; the order of the
  // two in the request is not checked here.
  const auto r = GetwsTurnosSoap(QString(), turno).AgregarTurno(kCredenciales, W, kAhora, kAhora, 700, 2);
  EXPECT_EQ(r->valorRespuesta.toInt(), 88);
}

// Runs four product services in turn, each with its own transport: category hours, units of
// measure, promotion targets and the stock check. The first three answer with lists, the last with
// a single object.
TEST(ServiciosRespuesta, ProductCataloguesAndTheStockCheck) {
  auto horarios = Responde("ObtenerCategoriasHorarios",
                           "<clCategoriaHorario>" + kEstadoExito +
                               "</clCategoriaHorario><clCategoriaHorario><IdRespuesta>0</IdRespuesta>"
                               "<IdCategoria>1</IdCategoria><Lun>true</Lun><Dom>false</Dom><Horario1>true"
                               "</Horario1><Horario1HoraInicio>08:00</Horario1HoraInicio>"
                               "<Horario1HoraFin>22:00</Horario1HoraFin><Horario2>false</Horario2>"
                               "<Mensaje>Venta fuera de horario</Mensaje></clCategoriaHorario>");
  const auto categorias =
      GetwsCategoriasHorariosSoap(QString(), horarios).ObtenerCategoriasHorarios(kCredenciales, W);
  const auto h = soap::FilasTrasEstado(categorias);
  ASSERT_EQ(h.size(), 1u);
  EXPECT_TRUE(h[0].Lun);
  // The hours come as plain texts such as 08:00 and 22:00 and are kept that way, so code that
  // compares them with a clock has to convert them first.
  EXPECT_EQ(h[0].Horario1HoraFin, QStringLiteral("22:00"));
  // The second time slot is switched off and the reply sends no start time for it. The flag shows
  // that the time is missing, not that it was sent empty.
  EXPECT_FALSE(h[0].Horario2HoraInicio_Specified);

  auto unidades = Responde("ObtenerUnidadesDeMedidaPorEmpresa",
                           "<clUnidadMedida>" + kEstadoExito +
                               "</clUnidadMedida><clUnidadMedida><IdRespuesta>0</IdRespuesta>"
                               "<IdUnidadMedida>4</IdUnidadMedida><ClaveUnidad>GRM</ClaveUnidad>"
                               "<UsaBascula>true</UsaBascula><FactorConversion>0.001</FactorConversion>"
                               "<NumeroDecimales>0</NumeroDecimales></clUnidadMedida>");
  const auto respuestaUnidades =
      GetwsUnidadesDeMedidaSoap(QString(), unidades).ObtenerUnidadesDeMedidaPorEmpresa(kCredenciales, W, 1);
  const auto u = soap::FilasTrasEstado(respuestaUnidades);
  ASSERT_EQ(u.size(), 1u);
  // The text form shows that a small factor keeps its three decimals. Rounding to two places would
  // make it 0.00 and wipe out each quantity multiplied by it.
  EXPECT_EQ(u[0].FactorConversion.Texto(), QStringLiteral("0.001"));
  EXPECT_TRUE(u[0].UsaBascula);

  // A promotion-targets answer of its status element alone has no targets.
  auto aplica = Responde("ObtenerPromocionesAplicaPorEmpresa",
                         "<clPromocionesAplica>" + kEstadoExito + "</clPromocionesAplica>");
  const auto objetivos =
      GetwsPromocionesAplicaSoap(QString(), aplica).ObtenerPromocionesAplicaPorEmpresa(kCredenciales, W, 1);
  // The status alone gives a successful answer with an empty list, the same pair of results as for
  // the return that had just a status.
  EXPECT_TRUE(soap::EstadoPrimerElemento(objetivos)->Exito());
  EXPECT_TRUE(soap::FilasTrasEstado(objetivos).empty());

  auto existencia = Responde("ObtenerExistencia",
                             "<idRespuesta>3</idRespuesta><mensajeRespuesta>Producto sin almacén"
                             "</mensajeRespuesta>");
  const auto e = GetwsProductosSoap(QString(), existencia).ObtenerExistencia(kCredenciales, W, 101, 1);
  // Code 3 is a refusal with a positive number, while other refusals in these tests are negative.
  // Callers must therefore compare with 0 and not look for a minus sign. The text comes along to
  // explain it.
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->idRespuesta, 3);
  EXPECT_EQ(e->mensajeRespuesta, QStringLiteral("Producto sin almacén"));
}

// The mail answer is a schema-less document: the first element holding the
// account's fields is the row, wherever it stands and whatever its namespace.
TEST(ServiciosRespuesta, MailAccountIsTheFirstRowOfTheDocument) {
  // The five account fields, reused in each case below so that just the wrapping changes. The
  // password holds an escaped ampersand to show that entities are decoded on the way in.
  const QString campos = QStringLiteral(
      "<ServidorSMTP>smtp.esperanza.example</ServidorSMTP><PuertoServidorSMTP>587</PuertoServidorSMTP>"
      "<Email>envios@esperanza.example</Email><ClaveEmail>c0rreo&amp;clave</ClaveEmail><UsaSSL>True</"
      "UsaSSL>");
  // Three wrappings of the same fields. The data set adds a second Table with another server,
  // which must not replace the first. The schema case mentions ServidorSMTP in a name attribute
  // ahead of the real row, which must not be taken for the field. The last case has no row element
  // at all.
  const struct {
    const char* caso;
    QString resultado;
  } casos[] = {
      {"data set", "<NewDataSet xmlns=\"\"><Table>" + campos +
                       "</Table><Table><ServidorSMTP>otro</ServidorSMTP>"
                       "</Table></NewDataSet>"},
      {"schema first, services' namespace",
       "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"ServidorSMTP\" />"
       "</xs:schema><Cuenta>" +
           campos + "</Cuenta>"},
      {"fields straight in the result", campos},
  };
  for (const auto& c : casos) {
    auto t = Responde("ObtenerConfiguracionCuentaEnvioParaEscritorio", c.resultado);
    const auto cuenta = GetService1Soap(QString(), t)
                            .ObtenerConfiguracionCuentaEnvioParaEscritorio(QStringLiteral("demo"), 3);
    ASSERT_TRUE(cuenta.has_value()) << c.caso;
    // In the data set case this fails if reading goes on into the second Table, whose server is
    // "otro".
    EXPECT_EQ(cuenta->ServidorSMTP, QStringLiteral("smtp.esperanza.example")) << c.caso;
    // The port stays a text, as does the True of UsaSSL with its capital letter. Code that needs a
    // number or a bool has to convert them.
    EXPECT_EQ(cuenta->PuertoServidorSMTP, QStringLiteral("587")) << c.caso;
    EXPECT_EQ(cuenta->Email, QStringLiteral("envios@esperanza.example")) << c.caso;
    // The reply carries c0rreo&amp;clave and the account must hold c0rreo&clave; a password left
    // in its escaped form would be refused at login.
    EXPECT_EQ(cuenta->ClaveEmail, QStringLiteral("c0rreo&clave")) << c.caso;
    EXPECT_EQ(cuenta->UsaSSL, QStringLiteral("True")) << c.caso;
  }

  // A row with some fields missing leaves them empty.
  auto parcial = Responde("ObtenerConfiguracionCuentaEnvioParaEscritorio",
                          "<NewDataSet xmlns=\"\"><Table><Email>e@x.example</Email></Table></NewDataSet>");
  const auto p = GetService1Soap(QString(), parcial)
                     .ObtenerConfiguracionCuentaEnvioParaEscritorio(QStringLiteral("demo"), 3);
  // One known field is enough to make a row, so an account with just an e-mail address is still
  // returned. Callers must check the server and password texts before using them.
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->Email, QStringLiteral("e@x.example"));
  EXPECT_TRUE(p->ServidorSMTP.isEmpty());
  EXPECT_TRUE(p->ClaveEmail.isEmpty());

  // Three answers with no row: an empty data set, an empty result and a null one. Each must give
  // no account at all, unlike the partial row above, which gives an account with empty fields.
  for (const QString& sinFila :
       {QStringLiteral("<NewDataSet xmlns=\"\" />"), QStringLiteral(""), QString()}) {
    auto t = std::make_shared<TransporteFalso>(
        SobreRespuesta(QStringLiteral("ObtenerConfiguracionCuentaEnvioParaEscritorio"), sinFila));
    EXPECT_FALSE(GetService1Soap(QString(), t)
                     .ObtenerConfiguracionCuentaEnvioParaEscritorio(QStringLiteral("demo"), 3)
                     .has_value());
  }
}

// The account's password never reaches an error message, even when the
// answer that carries it cannot be read.
TEST(ServiciosRespuesta, MailPasswordStaysOutOfErrors) {
  // An unusual word, so finding it in a message can mean nothing other than that the password was
  // copied there.
  const QString clave = QStringLiteral("Sup3rS3creta");
  // Two ways for the reading to fail, both after the password has been passed. In the first,
  // UsaSSL holds a child element where a text belongs; in the second, Table is closed by a Tabla
  // tag, so the markup itself is broken.
  const QString resultados[] = {
      QStringLiteral(
          "<NewDataSet><Table><ClaveEmail>%1</ClaveEmail><UsaSSL><b/></UsaSSL></Table></NewDataSet>")
          .arg(clave),
      QStringLiteral("<NewDataSet><Table><ClaveEmail>%1</ClaveEmail></Tabla></NewDataSet>").arg(clave),
  };
  for (const QString& r : resultados) {
    auto t = Responde("ObtenerConfiguracionCuentaEnvioParaEscritorio", r);
    // The call has to throw ErrorSoap. An exception of another type is not caught here and makes
    // the test fail as well.
    try {
      GetService1Soap(QString(), t).ObtenerConfiguracionCuentaEnvioParaEscritorio(QStringLiteral("demo"), 3);
      // Without this line a reply that was read without complaint would pass unnoticed, and the
      // check in the catch block would not run.
      ADD_FAILURE() << r.toStdString();
    } catch (const soap::ErrorSoap& e) {
      EXPECT_FALSE(e.Mensaje().contains(clave)) << e.what();
    }
  }
}

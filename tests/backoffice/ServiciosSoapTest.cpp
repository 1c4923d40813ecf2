/*
 * Checks the SOAP clients in both directions over a fake transport: the envelope a call sends and
 * the records a reply is read into. The envelope test walks a table of calls, gives each its own
 * transport, and compares the recorded address, action and parameters, in order, with what the
 * table expects. Parametros reads the recorded body with Qt's plain XML reader, so a mistake in
 * the services' own reader cannot hide one in the writer. The other tests use Responder to hand
 * one prepared reply to one call. They check where the status sits in each list and how similar
 * element names are kept apart.
 */
#include <gtest/gtest.h>

#include <QXmlStreamReader>
#include <functional>

#include "TransporteFalso.h"
#include "backoffice/wsAlmacenes.h"
#include "backoffice/wsClientes.h"
#include "backoffice/wsComercial.h"
#include "backoffice/wsConfiguracionTickets.h"
#include "backoffice/wsEmpresas.h"
#include "backoffice/wsMonedas.h"
#include "backoffice/wsSeguridad.h"
#include "backoffice/wsTiposCambio.h"
#include "backoffice/wsUsuarios.h"
#include "backoffice/wsVendedores.h"

using namespace zarvo::backoffice;
using soap::Decimal;
using zarvo::pruebas::SobreRespuesta;
using zarvo::pruebas::TransporteFalso;

namespace {

// Ends with a slash because the expected address is this text followed directly by the service
// name and .asmx.
const QString kBase = QStringLiteral("http://servidor/ws/");
// Typed with blanks around, as a login edit may hold them.
const soap::Credenciales kCredenciales{QStringLiteral(" Cuenta1 "), QStringLiteral("\tcajero "),
                                       QStringLiteral(" s3creta ")};
// Given in UTC, so the expected parameters can spell it as 2024-05-01T15:30:00Z on any machine.
const QDateTime kFecha(QDate(2024, 5, 1), QTime(15, 30), Qt::UTC);

// "name=value" for each child of the operation element, read apart from our reader.
QStringList Parametros(const QByteArray& sobre, QString& operacion) {
  // Collects the parameters in the order they are written. That order is part of what is tested,
  // so the list is not sorted.
  QStringList hijos;
  QXmlStreamReader xml(sobre);
  // Depth of the current element: the envelope is 1, the body 2, the operation 3 and its
  // parameters 4.
  int nivel = 0;
  // Stops at the end of the document or at the first error. Without the error test, broken XML
  // would keep the loop running, because the end of the document would not be reached.
  while (xml.readNext() != QXmlStreamReader::EndDocument && !xml.hasError()) {
    if (xml.isEndElement()) --nivel;
    if (!xml.isStartElement()) continue;
    ++nivel;
    if (nivel == 3) {
      // The operation and its parameters must both be in the service namespace. The nil attribute
      // is looked up in the schema-instance namespace, so the prefix chosen for it does not
      // matter.
      EXPECT_EQ(xml.namespaceUri(), u"http://tempuri.org/");
      operacion = xml.name().toString();
    } else if (nivel == 4) {
      EXPECT_EQ(xml.namespaceUri(), u"http://tempuri.org/") << xml.name().toString().toStdString();
      // Has to be read before readElementText(), which moves the reader on to the end tag, where
      // the attributes are gone.
      const bool nulo = xml.attributes().value(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"),
                                               QStringLiteral("nil")) == u"true";
      const QString nombre = xml.name().toString();
      // Accepts text alone. A parameter with a child element puts the reader into an error state,
      // which ends the loop and is reported by the check after it.
      const QString texto = xml.readElementText();
      // A nil parameter is written as (nil), so it cannot be confused with one sent as an empty
      // element, which gives "name=" with nothing behind it.
      hijos << nombre + QLatin1Char('=') + (nulo ? QStringLiteral("(nil)") : texto);
      // readElementText() has already consumed the end tag, so the decrement at the top of the
      // loop does not see it. Without this line the next parameter would count as level 5 and be
      // skipped.
      --nivel;
    }
  }
  // The list may be cut short when the XML is broken, so the error is reported here and not left
  // to show up as a puzzling difference in size.
  EXPECT_FALSE(xml.hasError());
  return hijos;
}

// One row of the envelope table: a call to make and the request it must produce.
struct Caso {
  // Describes the parameter layout under test and is printed with each failure, since the cases
  // share one loop.
  const char* familia;
  const char* servicio;
  // Used three times: to build the reply, to check the SOAP action and to check the name of the
  // element inside the body.
  const char* operacion;
  // Makes the call on the transport it is given and drops the answer, so services with different
  // return types fit into one table.
  std::function<void(std::shared_ptr<TransporteFalso>)> llamar;
  // After the three login values; "name=*" checks the name only.
  QStringList esperado;
};

// Puts the trimmed login in front of the other expected parameters. The blanks and the tab of
// kCredenciales must be gone: " Cuenta1 " is sent as Cuenta1 and "\tcajero " as cajero.
QStringList Login(QStringList resto) {
  return QStringList{QStringLiteral("licencia=Cuenta1"), QStringLiteral("usuario=cajero"),
                     QStringLiteral("clave=s3creta")} +
         resto;
}

// The security check is the one call that sends the values untrimmed.
QStringList LoginComoSeTecleo() {
  // Built from the constant itself, so the blanks and the tab are part of the expected text.
  return {QStringLiteral("licencia=") + kCredenciales.licencia,
          QStringLiteral("usuario=") + kCredenciales.usuario, QStringLiteral("clave=") + kCredenciales.clave};
}

}  // namespace

// Each case stands for one way of ordering the parameters, chiefly where the device text goes. The
// argument order of a C++ method often differs from the order on the wire, so the expected lists
// are the reference for the latter.
TEST(ServiciosSoap, EnvelopesOfEachOperationFamily) {
  // The objects below are filled in part. Fields left alone must still be sent with their default,
  // such as 0 or an empty text, because the expected lists name them too.
  DatosAgregarDetallePedidoConDescuento detalle;
  detalle.idPedido = 77;
  detalle.idProducto = 12;
  detalle.cantidad = Decimal::DesdeDouble(1.5);
  // 10.1 has no exact binary form, so this checks that the decimal is written as 10.1 and not with
  // a tail of extra digits.
  detalle.precioUnitario = Decimal::DesdeDouble(10.1);
  // One of the two nillable ids is set and IdProductoCapa is left without a value, so a single
  // request shows both forms: 4 and (nil).
  detalle.IdProductoCaracteristica = 4;
  detalle.ClaveUnidad = QStringLiteral("KG");
  DatosAgregarPedidoIntegrado2 pedido;
  pedido.FechaHora = kFecha;
  pedido.FechaHoraTermino = kFecha;
  pedido.Serie = QStringLiteral("A");
  pedido.Folio = 15;
  pedido.CorteCaja = true;
  // A whole amount is expected as 116, with no decimal point or trailing zeros.
  pedido.Importe = Decimal::DesdeDouble(116);
  // 19.5 can be held exactly in a float, as can the 150.25 of the cash cut, so the expected text
  // does not depend on rounding.
  pedido.latA = 19.5f;
  DatosCliente cliente;
  // Set on purpose although a new customer must not send it. The same object serves the add and
  // the change case, so the add case proves that the id is left out even when it is filled in.
  cliente.IdCliente = 31;
  cliente.numeroCliente = QStringLiteral("C-1");
  cliente.precioProducto = 2;
  cliente.idClienteTORVANEi = 8;
  DatosAgregarCorteCajaRetornaId2 corte;
  corte.FechaCorte = kFecha;
  corte.FechaHoraAlta = kFecha;
  corte.EfectivoEntregado = 150.25f;

  const QString W = QStringLiteral("WINDOWS");
  // The lambdas capture by reference, so the objects and W above must outlive the loop that calls
  // them.
  const Caso casos[] = {
      {"login values only, as typed", "wsSeguridad", "ValidaCredencialesUsuario",
       [&](auto t) { GetwsSeguridadSoap(kBase, t).ValidaCredencialesUsuario(kCredenciales); },
       LoginComoSeTecleo()},
      {"no device text", "wsUsuarios", "ObtenerUsuariosGerentes",
       [&](auto t) { GetwsUsuariosSoap(kBase, t).ObtenerUsuariosGerentes(kCredenciales); }, Login({})},
      {"device text first", "wsComercial", "ObtenerCajasPorIdTipoSistema",
       [&](auto t) { GetwsComercialSoap(kBase, t).ObtenerCajasPorIdTipoSistema(kCredenciales, W, 2); },
       Login({"idDispositivo=WINDOWS", "idTipoSistema=2"})},
      {"leading four", "wsEmpresas", "ObtenerEmpresa",
       [&](auto t) { GetwsEmpresasSoap(kBase, t).ObtenerEmpresa(kCredenciales, W, 3); },
       Login({"idDispositivo=WINDOWS", "idEmpresa=3"})},
      {"leading four with dates", "wsTiposCambio", "ObtenerTiposCambio",
       [&](auto t) {
         // The end is one minute after the start, 15:31 against 15:30, so swapping the two dates
         // in the request would be noticed.
         GetwsTiposCambioSoap(kBase, t).ObtenerTiposCambio(kCredenciales, W, kFecha, kFecha.addSecs(60));
       },
       Login({"idDispositivo=WINDOWS", "FechaInicial=2024-05-01T15:30:00Z",
              "FechaFinal=2024-05-01T15:31:00Z"})},
      {"device text second", "wsComercial", "ObtenerProductosPorVendedorPorEmpresa",
       [&](auto t) {
         // An empty description is still sent, as an empty element. Leaving it out would shift the
         // later parameters and make the count wrong.
         GetwsComercialSoap(kBase, t).ObtenerProductosPorVendedorPorEmpresa(kCredenciales, QString(), W, 3);
       },
       Login({"descripProducto=", "idDispositivo=WINDOWS", "idEmpresa=3"})},
      {"device text last", "wsComercial", "ObtenerDetallesPedidoPorPedido",
       [&](auto t) { GetwsComercialSoap(kBase, t).ObtenerDetallesPedidoPorPedido(kCredenciales, 9, W); },
       Login({"idPedido=9", "idDispositivo=WINDOWS"})},
      {"device text last after five", "wsComercial", "ObtenerPedidosParaReimpresion",
       [&](auto t) {
         // Seller 4, register 2 and folio 15 are all different, so an exchange of two numbers
         // shows. The device text is written Windows here and has to arrive with exactly that
         // case.
         GetwsComercialSoap(kBase, t).ObtenerPedidosParaReimpresion(kCredenciales, 4, 2, QStringLiteral("A"),
                                                                    15, QStringLiteral("Windows"));
       },
       Login({"idVendedor=4", "idCaja=2", "serie=A", "folio=15", "idDispositivo=Windows"})},
      {"device text eleventh", "wsComercial", "AgregarPedidoIntegrado2",
       [&](auto t) {
         // The device text is the second argument here but goes out in eleventh place after the
         // login, between observaciones and idEstatusPedido, in the middle of the fields taken
         // from pedido.
         GetwsComercialSoap(kBase, t).AgregarPedidoIntegrado2(kCredenciales,
                                                              QStringLiteral("Pos Desconectado"), pedido);
       },
       Login({"FechaHora=2024-05-01T15:30:00Z",
              "idCliente=0",
              "fotoA=",
              "fotoD=",
              "latA=19.5",
              "lonA=0",
              "latD=0",
              "lonD=0",
              "FechaHoraTermino=2024-05-01T15:30:00Z",
              "observaciones=",
              "idDispositivo=Pos Desconectado",
              "idEstatusPedido=0",
              "Serie=A",
              "Folio=15",
              "IdCaja=0",
              "CorteCaja=true",
              "Referencia=",
              "ModalidadPago=",
              "Importe=116",
              "IdAlmacen=0",
              "IdVendedor=0",
              "ClaveMoneda=",
              "ValorTipoCambio=0",
              "ClaveMonedaBase="})},
      {"nillable line ids", "wsComercial", "AgregarDetallePedidoConDescuento",
       [&](auto t) {
         // Again the device text is an argument of its own but lands among the fields of the
         // struct, in fifth place after the login, right behind precioUnitario.
         GetwsComercialSoap(kBase, t).AgregarDetallePedidoConDescuento(
             kCredenciales, QStringLiteral("Servicio Windows"), detalle);
       },
       Login({"idPedido=77", "idProducto=12", "cantidad=1.5", "precioUnitario=10.1",
              "idDispositivo=Servicio Windows", "porcDescuento=0", "porcDescuentoCliente=0",
              "observaciones=", "idAlmacen=0", "idPaquete=0", "IdProductoCapa=(nil)",
              "IdProductoCaracteristica=4", "CantidadBase=0", "FactorConversion=0", "ClaveUnidad=KG",
              "ClaveUnidadBase=", "ValorTipoCambioPrecioPrecioProducto=0"})},
      {"floats of a cash cut", "wsComercial", "AgregarCorteCajaRetornaId2",
       [&](auto t) { GetwsComercialSoap(kBase, t).AgregarCorteCajaRetornaId2(kCredenciales, W, corte); },
       Login({"idDispositivo=WINDOWS", "IdAlmacen=0", "IdCaja=0", "ImporteTotalVentas=0", "CantidadVentas=0",
              "ImporteTotalCancelado=0", "CantidadVentasCanceladas=0", "FechaCorte=2024-05-01T15:30:00Z",
              "IdUsuarioRealizaCorte=0", "ImporteSaldoPendienteCredito=0",
              "FechaHoraAlta=2024-05-01T15:30:00Z", "EfectivoEntregado=150.25", "Efectivofinal=0"})},
      {"new customer leaves its id out", "wsClientes", "AgregarClienteRetornaIdCliente",
       [&](auto t) { GetwsClientesSoap(kBase, t).AgregarClienteRetornaIdCliente(kCredenciales, W, cliente); },
       Login({"idDispositivo=WINDOWS",
              "numeroCliente=C-1",
              "idZona=*",
              "razonSocial=*",
              "rfc=*",
              "estatus=*",
              "idCiudad=*",
              "calle=*",
              "noExt=*",
              "noInt=*",
              "colonia=*",
              "municipio=*",
              "cp=*",
              "telefono1=*",
              "telefono2=*",
              "telefono3=*",
              "nombreContacto=*",
              "correoContacto=*",
              "idCategoriaCliente=*",
              "idCategoriaPrecio=*",
              "referenciaGeografica=*",
              "aliasCliente=*",
              "referenciaDomicilio=*",
              "precioProducto=2",
              "frecuenciaVisita=*",
              "idClienteTORVANEi=8"})},
      {"changed customer sends its id second", "wsClientes", "ModificarCliente",
       [&](auto t) { GetwsClientesSoap(kBase, t).ModificarCliente(kCredenciales, W, cliente); },
       Login({"idDispositivo=WINDOWS",
              "IdCliente=31",
              "numeroCliente=C-1",
              "idZona=*",
              "razonSocial=*",
              "rfc=*",
              "estatus=*",
              "idCiudad=*",
              "calle=*",
              "noExt=*",
              "noInt=*",
              "colonia=*",
              "municipio=*",
              "cp=*",
              "telefono1=*",
              "telefono2=*",
              "telefono3=*",
              "nombreContacto=*",
              "correoContacto=*",
              "idCategoriaCliente=*",
              "idCategoriaPrecio=*",
              "referenciaGeografica=*",
              "aliasCliente=*",
              "referenciaDomicilio=*",
              "precioProducto=2",
              "frecuenciaVisita=*",
              "idClienteTORVANEi=8"})},
      {"decimal parameter", "wsClientes", "ObtenerDiasDeCreditoClienteDesdeComercial",
       [&](auto t) {
         // The amount is sent with its two decimals and a point, as 1250.75.
         GetwsClientesSoap(kBase, t).ObtenerDiasDeCreditoClienteDesdeComercial(kCredenciales, W, 31,
                                                                               Decimal::DesdeDouble(1250.75));
       },
       Login({"idDispositivo=WINDOWS", "IdCliente=31", "importe=1250.75"})},
  };
  for (const Caso& c : casos) {
    // A new transport for each case, so its list of requests starts empty. The reply has no
    // content; the call must still return normally, since just the request is examined.
    auto t = std::make_shared<TransporteFalso>(SobreRespuesta(QString::fromLatin1(c.operacion), QString()));
    c.llamar(t);
    // One call must mean one request, with no repeat and no extra login call. Asserted because the
    // next line reads the first entry.
    ASSERT_EQ(t->peticiones.size(), 1) << c.familia;
    const auto& p = t->peticiones[0];
    EXPECT_EQ(p.direccion, kBase + QString::fromLatin1(c.servicio) + QStringLiteral(".asmx")) << c.familia;
    // The action is the service namespace followed by the operation name, and has to agree with
    // the element name found in the body further down.
    EXPECT_EQ(p.accionSoap, QStringLiteral("http://tempuri.org/") + QString::fromLatin1(c.operacion))
        << c.familia;
    QString operacion;
    const QStringList hijos = Parametros(p.cuerpo, operacion);
    EXPECT_EQ(operacion, QString::fromLatin1(c.operacion)) << c.familia;
    // Asserted before the loop, which indexes both lists with the same counter. The parameters
    // received are printed, so a missing or extra one can be spotted at once.
    ASSERT_EQ(hijos.size(), c.esperado.size()) << c.familia << ": " << hijos.join(u',').toStdString();
    for (qsizetype i = 0; i < hijos.size(); ++i) {
      // For an entry such as idZona=* the part before the first equals sign is compared and the
      // value is ignored. Name and position are still checked.
      if (c.esperado[i].endsWith(QStringLiteral("=*")))
        EXPECT_EQ(hijos[i].section(u'=', 0, 0), c.esperado[i].section(u'=', 0, 0)) << c.familia;
      else
        EXPECT_EQ(hijos[i], c.esperado[i]) << c.familia;
    }
  }
}

namespace {

// Plays one prepared reply to one call and returns whatever that call returns, so each test gets
// the record type of its own service. The caller's lambda chooses service and arguments, and the
// operation name must be that of the call it makes.
template <class F>
auto Responder(const char* operacion, const char* resultado, F llamar) {
  // Both texts are converted to QString here, before the call. The raw pointers are not needed
  // afterwards, which lets a caller pass the data of a temporary.
  auto t = std::make_shared<TransporteFalso>(
      SobreRespuesta(QString::fromLatin1(operacion), QString::fromUtf8(resultado)));
  return llamar(t);
}

}  // namespace

// The customer record has two elements whose names differ just in the case of the first letter:
// precioProducto, a decimal price, and PrecioProducto, a small whole number. Ignoring case would
// let one overwrite the other.
TEST(ServiciosSoap, CustomerKeepsBothPriceElementsApart) {
  const auto filas = Responder(
      "ObtenerClientesPorEmpresa",
      "<clCliente><IdRespuesta>0</IdRespuesta><MensajeRespuesta>Exito!</MensajeRespuesta><id>0</id>"
      "<precioProducto>0</precioProducto><IdCliente>0</IdCliente></clCliente>"
      "<clCliente><IdRespuesta>0</IdRespuesta><id>5</id><nombre>Ana</nombre><precioProducto>123.4567</"
      "precioProducto>"
      "<IdCliente>41</IdCliente><RazonSocial>Abarrotes Ana</RazonSocial><RFC>XAXX010101000</RFC>"
      "<PrecioProducto>3</PrecioProducto><FrecuenciaVisita>7</FrecuenciaVisita><Lon>-99.1332</Lon>"
      "<Lat>19.4326</Lat><ClienteAgrupadoTORVANEi>false</ClienteAgrupadoTORVANEi><IdMoneda>1</IdMoneda>"
      "<DesglosarImpuestos>true</DesglosarImpuestos></clCliente>",
      [](auto t) {
        return GetwsClientesSoap(kBase, t).ObtenerClientesPorEmpresa(kCredenciales, QString(), QString(), 1);
      });
  ASSERT_EQ(filas.size(), 2);
  EXPECT_EQ(soap::EstadoPrimerElemento(filas)->Mensaje, QStringLiteral("Exito!"));
  const clCliente& c = soap::FilasTrasEstado(filas)[0];
  // The member with the trailing underscore takes the upper-case element, which holds 3. The
  // lower-case one keeps 123.4567 with its four decimals.
  EXPECT_EQ(c.PrecioProducto_, 3);
  EXPECT_EQ(c.precioProducto.Texto(), QStringLiteral("123.4567"));
  EXPECT_EQ(c.IdCliente, 41);
  EXPECT_EQ(c.RFC, QStringLiteral("XAXX010101000"));
  // Numbers the customer lacks are left out of the reply; the text is then empty and the flag says
  // it was not sent.
  EXPECT_FALSE(c.NumeroCliente_Specified);
  EXPECT_TRUE(c.NumeroCliente.isEmpty());
  // Compared with a tolerance, because 19.4326 has no exact float form.
  EXPECT_FLOAT_EQ(c.Lat, 19.4326f);
  EXPECT_TRUE(c.DesglosarImpuestos);
}

// This list is laid out the other way round: rows first and the status in the last record. Reading
// it like the other lists would drop a real manager and keep the status as a user.
TEST(ServiciosSoap, ManagerUsersCarryTheirStatusLast) {
  const auto filas =
      Responder("ObtenerUsuariosGerentes",
                "<clUsuario><IdRespuesta>0</IdRespuesta><IdUsuario>3</IdUsuario><Usuario>gerente</Usuario>"
                "<ClaveGerente>x1</ClaveGerente></clUsuario>"
                "<clUsuario><IdRespuesta>2</IdRespuesta><MensajeRespuesta>Licencia vencida</MensajeRespuesta>"
                "<IdUsuario>0</IdUsuario></clUsuario>",
                [](auto t) { return GetwsUsuariosSoap(kBase, t).ObtenerUsuariosGerentes(kCredenciales); });
  // The answer as a whole is a refusal with code 2, yet its first record reports 0. Code that
  // looked at the first record would take an expired licence for success.
  EXPECT_TRUE(soap::EstadoPrimerElemento(filas)->Exito());  // element 0 says nothing here
  EXPECT_EQ(soap::EstadoUltimoElemento(filas)->Id, 2);
  EXPECT_EQ(soap::EstadoUltimoElemento(filas)->Mensaje, QStringLiteral("Licencia vencida"));
  // Two records come in and one row is left, because the last one is the status.
  ASSERT_EQ(soap::FilasAntesDeEstado(filas).size(), 1u);
  EXPECT_EQ(soap::FilasAntesDeEstado(filas)[0].ClaveGerente, QStringLiteral("x1"));
}

// Within each EWMoneda the status fields come after the data fields, but the status record itself
// is still the first of the list. The place of the fields inside a record must not matter.
TEST(ServiciosSoap, CurrencyStatusComesAfterItsFields) {
  // The status record is filled with zeros and with dates in the year 1. These must be read
  // without an error even though the record is not a row.
  QString items = QStringLiteral(
      "<EWMoneda><IdMoneda>0</IdMoneda><IdMonedaTORVANEi>0</IdMonedaTORVANEi><IdEmpresa>0</IdEmpresa>"
      "<ParaCobro>false</ParaCobro><ParaCambio>false</ParaCambio><IdUsuarioAlta>0</IdUsuarioAlta>"
      "<FechaHoraAlta>0001-01-01T00:00:00</FechaHoraAlta><IdUsuarioCambio>0</IdUsuarioCambio>"
      "<FechaHoraCambio>0001-01-01T00:00:00</FechaHoraCambio><IdRespuesta>0</IdRespuesta>"
      "<MensajeRespuesta>Exito!</MensajeRespuesta></EWMoneda>");
  // Adds four rows that differ in their code alone, so the index of a row can be checked by its
  // code.
  for (const char* clave : {"MXN", "USD", "EUR", "CAD"})
    items += QStringLiteral(
                 "<EWMoneda><IdMoneda>1</IdMoneda><Clave>%1</Clave><ParaCobro>true</ParaCobro>"
                 "<FechaHoraAlta>2023-01-02T08:00:00-06:00</FechaHoraAlta><IdRespuesta>0</IdRespuesta>"
                 "</EWMoneda>")
                 .arg(QString::fromLatin1(clave));
  // The UTF-8 buffer is a temporary that lives until this whole statement ends, and Responder
  // copies it before then.
  const auto filas = Responder("ObtenerMonedas", items.toUtf8().constData(), [](auto t) {
    return GetwsMonedasSoap(kBase, t).ObtenerMonedas(kCredenciales, QStringLiteral("WINDOWS"));
  });
  EXPECT_EQ(soap::EstadoPrimerElemento(filas)->Mensaje, QStringLiteral("Exito!"));
  const auto monedas = soap::FilasTrasEstado(filas);
  // Five records in, four rows out. USD at index 1 shows that the rows keep the order of the
  // reply.
  ASSERT_EQ(monedas.size(), 4u);
  EXPECT_EQ(monedas[1].Clave, QStringLiteral("USD"));
  EXPECT_TRUE(monedas[1].ParaCobro);
  // 08:00 at an offset of six hours behind UTC is 14:00 UTC. Converting first makes the check
  // independent of how the offset is stored.
  EXPECT_EQ(monedas[1].FechaHoraAlta.toUTC(), QDateTime(QDate(2023, 1, 2), QTime(14, 0), Qt::UTC));
}

// The origin of a rate is sent as a word, not a number, and is turned into an enumerator by its
// name.
TEST(ServiciosSoap, ExchangeRateOriginReadsByName) {
  const auto filas = Responder(
      "ObtenerTiposCambio",
      "<EWTipoCambio><IdTipoCambio>0</IdTipoCambio><Valor>0</Valor><Origen>POS</Origen><IdRespuesta>0</"
      "IdRespuesta>"
      "</EWTipoCambio><EWTipoCambio><IdTipoCambio>9</IdTipoCambio><Valor>17.0512</Valor>"
      "<FechaAplica>2024-05-01T00:00:00</FechaAplica><ClaveMoneda>USD</ClaveMoneda><Origen>BANXICO</Origen>"
      "<IdRespuesta>0</IdRespuesta></EWTipoCambio>",
      [](auto t) {
        return GetwsTiposCambioSoap(kBase, t).ObtenerTiposCambio(kCredenciales, QStringLiteral("WINDOWS"),
                                                                 kFecha, kFecha);
      });
  ASSERT_EQ(filas.size(), 2);
  EXPECT_EQ(filas[1].Origen, EOrigenTipoCambio::BANXICO);
  // Fixes the number behind the enumerator, so adding or reordering enumerators ahead of it is
  // noticed by code that relies on the value.
  EXPECT_EQ(static_cast<int>(filas[1].Origen), 2);
  EXPECT_EQ(filas[1].Valor.Texto(), QStringLiteral("17.0512"));
}

// A record with a nested order and a nested list of lines. Its status fields are called Respuesta
// and Mensaje here, and the status record must be recognised as such all the same.
TEST(ServiciosSoap, ReprintCarriesTheOrderAndItsLines) {
  const auto filas = Responder(
      "ObtenerPedidosParaReimpresion",
      "<clPedidoReimpresion><Respuesta>0</Respuesta><Mensaje>Exito!</Mensaje></clPedidoReimpresion>"
      "<clPedidoReimpresion><Respuesta>0</Respuesta><Pedido><IdPedido>88</IdPedido>"
      "<FechaHora>2024-05-01T10:00:00</FechaHora><observaciones>sin bolsa</observaciones><Serie>A</Serie>"
      "<Folio>15</Folio></Pedido><lstDetalles><clDetallePedidoComercial><IdProducto>1</IdProducto>"
      "<Cantidad>2</Cantidad></clDetallePedidoComercial><clDetallePedidoComercial><IdProducto>2</IdProducto>"
      "<Cantidad>0.250</Cantidad></clDetallePedidoComercial></lstDetalles></clPedidoReimpresion>",
      [](auto t) {
        return GetwsComercialSoap(kBase, t).ObtenerPedidosParaReimpresion(
            kCredenciales, 1, 1, QStringLiteral("A"), 15, QStringLiteral("Windows"));
      });
  const auto pedidos = soap::FilasTrasEstado(filas);
  ASSERT_EQ(pedidos.size(), 1u);
  // The flag tells an order that was sent from a default one, which would show an IdPedido without
  // meaning.
  EXPECT_TRUE(pedidos[0].Pedido_Specified);
  EXPECT_EQ(pedidos[0].Pedido.IdPedido, 88);
  EXPECT_EQ(pedidos[0].Pedido.observaciones, QStringLiteral("sin bolsa"));
  // The list wrapper may hold several lines. Both must arrive, in order, and the weight of the
  // second keeps its last zero: 0.250.
  ASSERT_EQ(pedidos[0].lstDetalles.size(), 2);
  EXPECT_EQ(pedidos[0].lstDetalles[1].Cantidad.Texto(), QStringLiteral("0.250"));
}

// The reply holds folio 15 and, later on, Folio 999. Matching without regard to case would let the
// later one win, and the register would go on from a wrong number.
TEST(ServiciosSoap, RegisterFolioElementsAreMatchedByExactCase) {
  const auto filas = Responder(
      "ObtenerCajasPorIdTipoSistema",
      "<clCajaComercial><IdRespuesta>0</IdRespuesta><MensajeRespuesta>Exito!</MensajeRespuesta></"
      "clCajaComercial>"
      "<clCajaComercial><IdRespuesta>0</IdRespuesta><IdCaja>2</IdCaja><Serie>A</Serie><folio>15</folio>"
      "<UsaSerieFolio>true</UsaSerieFolio><SerieCredito>AC</SerieCredito><FolioCredito>4</FolioCredito>"
      "<Folio>999</Folio></clCajaComercial>",
      [](auto t) {
        return GetwsComercialSoap(kBase, t).ObtenerCajasPorIdTipoSistema(kCredenciales,
                                                                         QStringLiteral("WINDOWS"), 2);
      });
  const auto cajas = soap::FilasTrasEstado(filas);
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_EQ(cajas[0].folio, 15);  // "Folio" is no element of a register and is passed over
  // A longer name that contains Folio is an element of its own, and its 4 is not mixed up with the
  // 15 above.
  EXPECT_EQ(cajas[0].FolioCredito, 4);
}

// Product records carry no IdRespuesta. Their status is read from the product's own id and code,
// so a failure looks like a product with id -1 whose code is the error text.
TEST(ServiciosSoap, ProductStatusIsItsIdAndCode) {
  const auto filas =
      Responder("ObtenerProductosPorVendedorPorEmpresa",
                "<clProductoComercial><CIDProducto>-1</CIDProducto><Codigo>La empresa no existe</Codigo>"
                "<Precio1>0</Precio1></clProductoComercial>",
                [](auto t) {
                  return GetwsComercialSoap(kBase, t).ObtenerProductosPorVendedorPorEmpresa(
                      kCredenciales, QString(), QStringLiteral("WINDOWS"), 9);
                });
  EXPECT_EQ(soap::EstadoPrimerElemento(filas)->Id, -1);
  EXPECT_EQ(soap::EstadoPrimerElemento(filas)->Mensaje, QStringLiteral("La empresa no existe"));
  // The single record is the status, so nothing remains. Otherwise the error text would appear in
  // the catalogue as a product code with price 0.
  EXPECT_TRUE(soap::FilasTrasEstado(filas).empty());
}

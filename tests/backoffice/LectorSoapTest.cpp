/*
 * Runs canned SOAP answers through the client and checks what comes out: typed fields, absent and
 * nil elements, status rows, single records, integers, and the error kind for each bad answer. The
 * records in namespace prueba list their fields with SOAP_REGISTRO, and the reader fills them from
 * the answer. A test wraps its items with SobreRespuesta, hands the envelope to a TransporteFalso
 * and calls a ClienteSoap built on it; a second answer goes to the same transport through
 * Responder before the next call. One test skips the client and writes a record, then reads it
 * back with Lector.
 */
#include <gtest/gtest.h>

#include "TransporteFalso.h"
#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/ErrorSoap.h"
#include "backoffice/soap/Respuesta.h"

using namespace zarvo::backoffice;
using namespace zarvo::backoffice::soap;
using zarvo::pruebas::SobreRespuesta;
using zarvo::pruebas::TransporteFalso;

namespace prueba {

enum class Origen { POS, DOF, BANXICO };
// The names stand in the order of the enumerators, so BANXICO, value 2, pairs with nombres[2]; a
// new enumerator needs its name in the same place. The array is static because the returned span
// only points at it. The unnamed parameter is there to choose the overload by type.
std::span<const char* const> NombresEnumeracion(Origen) {
  static const char* const nombres[] = {"POS", "DOF", "BANXICO"};
  return nombres;
}

struct Linea {
  int Id = 0;
  QString Nombre;
  // Tells an element that came empty from one that did not come: Nombre is an empty string in both
  // cases, and only this flag differs.
  bool Nombre_Specified = false;
  static const DescriptorRegistro& Descriptor();
};
SOAP_REGISTRO(Linea, SOAP_CAMPO(Id), SOAP_OPCIONAL(Nombre))

// Every kind of field, with two elements whose names differ only by case.
struct Ficha {
  int IdRespuesta = 0;
  QString MensajeRespuesta;
  bool MensajeRespuesta_Specified = false;
  Decimal precioProducto;
  bool Activo = false;
  float Lat = 0;
  QDateTime Fecha;
  QByteArray Foto;
  bool Foto_Specified = false;
  // Needs no _Specified flag: a nil element leaves the optional without a value, which stays
  // distinct from a 0 that was sent.
  std::optional<int> IdCapa;
  Origen origen = Origen::POS;
  QString Control;  // required text
  Linea Principal;
  bool Principal_Specified = false;
  QList<Linea> Lineas;
  bool Lineas_Specified = false;
  // The registration ties this member to the element PrecioProducto, while the Decimal above takes
  // precioProducto. A reader that ignored case would mix the two up.
  int PrecioProducto_ = 0;
  static const DescriptorRegistro& Descriptor();
};
// Where the element is not called like the member, the registration gives its name: origen reads
// Origen, and Lineas takes items called Detalle rather than Linea. Renaming a member registered
// without such a name changes the element it stands for.
SOAP_REGISTRO(Ficha, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta), SOAP_CAMPO(precioProducto),
              SOAP_CAMPO(Activo), SOAP_CAMPO(Lat), SOAP_CAMPO(Fecha), SOAP_OPCIONAL(Foto), SOAP_CAMPO(IdCapa),
              SOAP_CAMPO_COMO(origen, "Origen"), SOAP_CAMPO(Control), SOAP_OPCIONAL(Principal),
              SOAP_ARREGLO_ITEMS(Lineas, "Detalle"), SOAP_CAMPO_COMO(PrecioProducto_, "PrecioProducto"))

// A record that keeps its status elsewhere.
struct Producto {
  int CIDProducto = 0;
  QString Codigo;
  bool Codigo_Specified = false;
  // Makes the record's own first two fields serve as the status. An answer with CIDProducto -5 and
  // a text in Codigo therefore reads as status -5 with that text, although there is no IdRespuesta
  // or MensajeRespuesta.
  EstadoRespuesta EstadoElemento() const { return {CIDProducto, Codigo}; }
  static const DescriptorRegistro& Descriptor();
};
SOAP_REGISTRO(Producto, SOAP_CAMPO(CIDProducto), SOAP_OPCIONAL(Codigo))

struct Existencia {
  int IdAlmacen = 0;
  // The element shares its name with the struct; the member carries an underscore and the
  // registration gives the plain name.
  Decimal Existencia_;
  static const DescriptorRegistro& Descriptor();
};
SOAP_REGISTRO(Existencia, SOAP_CAMPO(IdAlmacen), SOAP_CAMPO_COMO(Existencia_, "Existencia"))

struct Tupla {
  // Status and rows travel side by side here: Item1 holds the code, Item2 the text and Item3 the
  // rows, so no row has to be set apart as the status.
  int Item1 = 0;
  QString Item2;
  bool Item2_Specified = false;
  QList<Existencia> Item3;
  bool Item3_Specified = false;
  static const DescriptorRegistro& Descriptor();
};
SOAP_REGISTRO(Tupla, SOAP_CAMPO(Item1), SOAP_OPCIONAL(Item2), SOAP_ARREGLO_ITEMS(Item3, "EExistencias"))

}  // namespace prueba

using prueba::Ficha;
using prueba::Producto;

namespace {

// Takes the transport as a shared pointer, so a test can keep its own, outlive the temporary
// client and still give the transport another answer.
ClienteSoap Cliente(std::shared_ptr<TransporteFalso> t) {
  return ClienteSoap(QStringLiteral("wsPrueba"), QStringLiteral("http://h/"), t);
}

// The operation name goes both into the envelope and into the call. The two must agree, since an
// answer to another operation is refused as malformed.
template <class R>
QList<R> LeerArregloDe(const QString& items, const char* operacion = "Obtener") {
  auto t = std::make_shared<TransporteFalso>(SobreRespuesta(QString::fromLatin1(operacion), items));
  return Cliente(t).Arreglo<R>(QString::fromLatin1(operacion), {});
}

// One value for each field of Ficha. The two Detalle items differ on purpose: the first has no
// Nombre, the second an empty one, and their flags must come out different.
const char* const kFichaCompleta =
    "<Ficha><IdRespuesta>0</IdRespuesta><MensajeRespuesta>Exito!</MensajeRespuesta>"
    "<precioProducto>12.50</precioProducto><Activo>true</Activo><Lat>19.4326077</Lat>"
    "<Fecha>2024-05-01T10:20:30</Fecha><Foto>AAEC/w==</Foto><IdCapa>7</IdCapa><Origen>BANXICO</Origen>"
    "<Control>Capas</Control><Principal><Id>1</Id><Nombre>uno</Nombre></Principal>"
    "<Lineas><Detalle><Id>2</Id></Detalle><Detalle><Id>3</Id><Nombre /></Detalle></Lineas>"
    "<PrecioProducto>4</PrecioProducto></Ficha>";

}  // namespace

TEST(LectorSoap, ReadsEveryKindOfField) {
  const auto filas = LeerArregloDe<Ficha>(QString::fromLatin1(kFichaCompleta));
  ASSERT_EQ(filas.size(), 1);
  const Ficha& f = filas[0];
  EXPECT_EQ(f.MensajeRespuesta, QStringLiteral("Exito!"));
  EXPECT_TRUE(f.MensajeRespuesta_Specified);
  // Compared as text, because the trailing zero of 12.50 has to survive; a comparison of numbers
  // would also accept 12.5.
  EXPECT_EQ(f.precioProducto.Texto(), QStringLiteral("12.50"));
  EXPECT_EQ(f.PrecioProducto_, 4);
  EXPECT_TRUE(f.Activo);
  // The f suffix matters: the field holds the nearest float, which is not equal to the double
  // 19.4326077.
  EXPECT_EQ(f.Lat, 19.4326077f);
  // The text carries no offset, and the expected value is likewise built as local time.
  EXPECT_EQ(f.Fecha, QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30)));
  // The length is given because the first byte is zero; without it the constructor would stop
  // there and give an empty array.
  EXPECT_EQ(f.Foto, QByteArray("\x00\x01\x02\xff", 4));
  EXPECT_EQ(f.IdCapa, 7);
  EXPECT_EQ(f.origen, prueba::Origen::BANXICO);
  EXPECT_EQ(f.Control, QStringLiteral("Capas"));
  EXPECT_TRUE(f.Principal_Specified);
  EXPECT_EQ(f.Principal.Nombre, QStringLiteral("uno"));
  ASSERT_EQ(f.Lineas.size(), 2);
  EXPECT_FALSE(f.Lineas[0].Nombre_Specified);
  EXPECT_TRUE(f.Lineas[1].Nombre_Specified);
  EXPECT_EQ(f.Lineas[1].Id, 3);
}

// Missing fields keep the defaults of the struct, and nil ones count as not sent. The unknown
// element Otro, with a child of its own, must be passed over whole: the 9 that follows it is read
// only if the reader comes out at the right depth.
TEST(LectorSoap, AbsentAndNilElementsReadAsEmpty) {
  const auto filas = LeerArregloDe<Ficha>(QStringLiteral(
      "<Ficha><IdRespuesta>3</IdRespuesta><IdCapa xsi:nil=\"true\" /><Foto xsi:nil=\"true\" />"
      "<Otro><Anidado>x</Anidado></Otro><PrecioProducto>9</PrecioProducto></Ficha>"
      // the same names in another namespace are not the record's
      "<Ficha><IdCapa>5</IdCapa><x:MensajeRespuesta xmlns:x=\"urn:otro\">no</x:MensajeRespuesta></Ficha>"));
  ASSERT_EQ(filas.size(), 2);
  EXPECT_EQ(filas[0].IdRespuesta, 3);
  EXPECT_TRUE(filas[0].MensajeRespuesta.isEmpty());
  EXPECT_FALSE(filas[0].MensajeRespuesta_Specified);
  EXPECT_FALSE(filas[0].IdCapa.has_value());
  EXPECT_FALSE(filas[0].Foto_Specified);
  EXPECT_FALSE(filas[0].Principal_Specified);
  EXPECT_TRUE(filas[0].Lineas.isEmpty());
  // Only PrecioProducto was sent, so the 0 here also shows that its 9 did not land in the field
  // whose name differs by case.
  EXPECT_EQ(filas[0].precioProducto.Texto(), QStringLiteral("0"));
  EXPECT_EQ(filas[0].PrecioProducto_, 9);
  EXPECT_EQ(filas[1].IdCapa, 5);
  EXPECT_FALSE(filas[1].MensajeRespuesta_Specified);
}

TEST(LectorSoap, WrittenRecordsReadBackUnchanged) {
  Ficha f = LeerArregloDe<Ficha>(QString::fromLatin1(kFichaCompleta))[0];
  // The value was 7; clearing it makes the round trip cover an optional with nothing in it.
  f.IdCapa.reset();
  // Holds the characters that XML must escape. The carriage return is the delicate one: a parser
  // turns a raw CR LF into a single LF, so it comes back only if it was written as a character
  // reference.
  f.MensajeRespuesta = QStringLiteral("a < b & \"c\"\r\nd");
  QByteArray xml;
  {
    QXmlStreamWriter w(&xml);
    w.writeStartDocument();
    // No element is open yet, so the declaration lands on raiz and the xsi prefix is known to all
    // that is written inside it.
    w.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("xsi"));
    w.writeStartElement(QStringLiteral("raiz"));
    EscribirRegistro(w, f, QStringLiteral("Ficha"));
    w.writeEndDocument();
  }
  Lector l(xml);
  // The reader steps down one element per call and has to stand on Ficha before LeerRegistro reads
  // the record from there.
  ASSERT_TRUE(l.SiguienteHijo());  // raiz
  ASSERT_TRUE(l.SiguienteHijo());  // Ficha
  const Ficha r = LeerRegistro<Ficha>(l);
  EXPECT_EQ(r.MensajeRespuesta, f.MensajeRespuesta);
  EXPECT_FALSE(r.IdCapa.has_value());
  EXPECT_EQ(r.precioProducto, f.precioProducto);
  EXPECT_EQ(r.PrecioProducto_, 4);
  EXPECT_EQ(r.Lat, f.Lat);
  EXPECT_EQ(r.Fecha, f.Fecha);
  EXPECT_EQ(r.Foto, f.Foto);
  EXPECT_EQ(r.origen, f.origen);
  ASSERT_EQ(r.Lineas.size(), 2);
  EXPECT_EQ(r.Lineas[1].Nombre_Specified, true);
  EXPECT_EQ(r.Principal.Nombre, QStringLiteral("uno"));
}

// Nothing in an answer says where its status is; the caller picks the helper that fits the
// operation.
TEST(EstadoSoap, StatusElementFirstLastOrInItsOwnFields) {
  const auto soloEstado = LeerArregloDe<Ficha>(QStringLiteral(
      "<Ficha><IdRespuesta>0</IdRespuesta><MensajeRespuesta>Exito!</MensajeRespuesta></Ficha>"));
  ASSERT_TRUE(EstadoPrimerElemento(soloEstado).has_value());
  EXPECT_TRUE(EstadoPrimerElemento(soloEstado)->Exito());
  EXPECT_EQ(EstadoPrimerElemento(soloEstado)->Mensaje, QStringLiteral("Exito!"));
  // The single element is the status itself, so taking it off leaves no rows.
  EXPECT_TRUE(FilasTrasEstado(soloEstado).empty());

  const auto vacia = LeerArregloDe<Ficha>(QString());  // <ObtenerResult></ObtenerResult>
  EXPECT_TRUE(vacia.isEmpty());
  // With no element there is no status either, hence an empty optional, which callers must check
  // before they use it.
  EXPECT_FALSE(EstadoPrimerElemento(vacia).has_value());
  auto sinResultado = std::make_shared<TransporteFalso>(SobreRespuesta(QStringLiteral("Obtener"), QString()));
  EXPECT_TRUE(Cliente(sinResultado).Arreglo<Ficha>(QStringLiteral("Obtener"), {}).isEmpty());

  // Three elements, the last being the status: code -1 means failure and the two before it are the
  // rows. Taking the first element instead would give code 0, which counts as success.
  const auto alFinal = LeerArregloDe<Ficha>(QStringLiteral(
      "<Ficha><IdRespuesta>0</IdRespuesta></Ficha><Ficha><IdRespuesta>0</IdRespuesta></Ficha>"
      "<Ficha><IdRespuesta>-1</IdRespuesta><MensajeRespuesta>Sin gerentes</MensajeRespuesta></Ficha>"));
  EXPECT_FALSE(EstadoUltimoElemento(alFinal)->Exito());
  EXPECT_EQ(EstadoUltimoElemento(alFinal)->Mensaje, QStringLiteral("Sin gerentes"));
  EXPECT_EQ(FilasAntesDeEstado(alFinal).size(), 2u);

  const auto productos = LeerArregloDe<Producto>(QStringLiteral(
      "<Producto><CIDProducto>-5</CIDProducto><Codigo>Empresa sin productos</Codigo></Producto>"));
  EXPECT_EQ(EstadoPrimerElemento(productos)->Id, -5);
  EXPECT_EQ(EstadoPrimerElemento(productos)->Mensaje, QStringLiteral("Empresa sin productos"));
}

TEST(EstadoSoap, StockTupleRowsStartAtItemZero) {
  auto t = std::make_shared<TransporteFalso>(SobreRespuesta(
      QStringLiteral("Existencias"),
      QStringLiteral("<Item1>0</Item1><Item2>ok</Item2><Item3><EExistencias><IdAlmacen>1</IdAlmacen>"
                     "<Existencia>4.5</Existencia></EExistencias><EExistencias><IdAlmacen>2</IdAlmacen>"
                     "<Existencia>-1</Existencia></EExistencias></Item3>")));
  // Item1 to Item3 are direct children of the result, so the record is read from the result
  // element itself, not from an item inside it.
  const auto tupla = Cliente(t).RegistroRequerido<prueba::Tupla>(QStringLiteral("Existencias"), {});
  const auto filas = FilasDeTupla(tupla);
  ASSERT_EQ(filas.size(), 2u);
  EXPECT_EQ(filas[0].IdAlmacen, 1);
  EXPECT_EQ(filas[1].Existencia_.Texto(), QStringLiteral("-1"));

  // An empty result is an error for RegistroRequerido, whereas Registro gives an empty optional
  // for the same answer, as the next test shows.
  t->Responder(SobreRespuesta(QStringLiteral("Existencias"), QString()));
  try {
    Cliente(t).RegistroRequerido<prueba::Tupla>(QStringLiteral("Existencias"), {});
    FAIL() << "a stock tuple must be there";
  } catch (const ErrorSoap& e) {
    EXPECT_EQ(e.Tipo(), TipoErrorSoap::Malformada);
  }
}

TEST(EstadoSoap, SingleAnswersAndIntegers) {
  auto t = std::make_shared<TransporteFalso>(
      SobreRespuesta(QStringLiteral("Agregar"),
                     QStringLiteral("<idRespuesta>0</idRespuesta><mensajeRespuesta>Exito!</mensajeRespuesta>"
                                    "<valorRespuesta>1532</valorRespuesta>")));
  // Gives an optional, so that an answer without a record can be told from one whose status is a
  // failure.
  const auto r = Cliente(t).Registro<respuesta>(QStringLiteral("Agregar"), {});
  ASSERT_TRUE(r.has_value());
  EXPECT_TRUE(EstadoDe(*r).Exito());
  EXPECT_EQ(r->valorRespuesta, QStringLiteral("1532"));

  t->Responder(SobreRespuesta(QStringLiteral("Agregar"), QString()));
  EXPECT_FALSE(Cliente(t).Registro<respuesta>(QStringLiteral("Agregar"), {}).has_value());

  // Here the text of the result is the number itself, with no element around it.
  t->Responder(SobreRespuesta(QStringLiteral("Contar"), QStringLiteral("42")));
  EXPECT_EQ(Cliente(t).Entero(QStringLiteral("Contar"), {}), 42);
}

namespace {

// One row of the table below: a body with its HTTP status and the error kind they must give
// together. nombre appears in the failure messages, since all rows run in one test.
struct CasoFalla {
  const char* nombre;
  QByteArray cuerpo;
  long estado;
  TipoErrorSoap tipo;
};

// The text goes into the XML as it stands, so callers must pass it already escaped, as in ---&gt;.
QByteArray Falla(const char* texto) {
  return QByteArray(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
             "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
             "<faultcode>soap:Server</faultcode><faultstring>") +
         texto + "</faultstring><detail /></soap:Fault></soap:Body></soap:Envelope>";
}

}  // namespace

TEST(LectorSoap, EachFaultGivesItsKind) {
  const QByteArray bueno = SobreRespuesta(QStringLiteral("Obtener"),
                                          QStringLiteral("<Ficha><IdRespuesta>1</IdRespuesta></Ficha>"));
  // The rows fix which finding wins. A SOAP fault is reported as such with 500 and with 200;
  // without a fault a bad status counts before the body, so even a good envelope with 404 is
  // EstadoHttp. With 200 the body decides: pages, plain text, an empty body and a document with a
  // DTD are NoEsXml, while a cut envelope, a bad value or a wrong operation is Malformada.
  const CasoFalla casos[] = {
      {"fault with 500", Falla("Server was unable to process request. ---&gt; Sin licencia"), 500,
       TipoErrorSoap::FallaSoap},
      {"fault with 200", Falla("x"), 200, TipoErrorSoap::FallaSoap},
      {"html with 500", "<html><body>Runtime Error</body></html>", 500, TipoErrorSoap::EstadoHttp},
      {"good envelope with 404", bueno, 404, TipoErrorSoap::EstadoHttp},
      {"html page", "<!DOCTYPE html><html><head><title>Login</title></head><body><p>hola</body></html>", 200,
       TipoErrorSoap::NoEsXml},
      {"xhtml page", "<html><body><p>hola</p></body></html>", 200, TipoErrorSoap::NoEsXml},
      {"plain text", "Service Unavailable", 200, TipoErrorSoap::NoEsXml},
      {"empty body", "", 200, TipoErrorSoap::NoEsXml},
      {"entity expansion",
       "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
       "\"&a;&a;&a;&a;&a;\">]><r>&b;</r>",
       200, TipoErrorSoap::NoEsXml},
      {"cut short", bueno.left(bueno.size() - 20), 200, TipoErrorSoap::Malformada},
      {"bad integer",
       SobreRespuesta(QStringLiteral("Obtener"),
                      QStringLiteral("<Ficha><IdRespuesta>secreto</IdRespuesta></Ficha>")),
       200, TipoErrorSoap::Malformada},
      {"bad decimal",
       SobreRespuesta(QStringLiteral("Obtener"),
                      QStringLiteral("<Ficha><precioProducto>1,5</precioProducto></Ficha>")),
       200, TipoErrorSoap::Malformada},
      {"other operation", SobreRespuesta(QStringLiteral("Otra"), QStringLiteral("")), 200,
       TipoErrorSoap::Malformada},
      {"soap 1.2 envelope",
       "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body/></e:Envelope>", 200,
       TipoErrorSoap::Malformada},
      {"content after the envelope", bueno + "<x/>", 200, TipoErrorSoap::Malformada},
  };
  for (const auto& c : casos) {
    auto t = std::make_shared<TransporteFalso>(c.cuerpo, c.estado);
    try {
      Cliente(t).Arreglo<Ficha>(QStringLiteral("Obtener"), {});
      // Records the failure and goes on, so one row that does not throw leaves the rest still
      // checked.
      ADD_FAILURE() << c.nombre << ": no error";
    } catch (const ErrorSoap& e) {
      EXPECT_EQ(e.Tipo(), c.tipo) << c.nombre << ": " << e.what();
      // The bad integer row sends this word as its value: the message must not repeat what the
      // answer contained.
      EXPECT_FALSE(e.Mensaje().contains(QStringLiteral("secreto"))) << c.nombre;
      if (c.tipo == TipoErrorSoap::EstadoHttp) EXPECT_EQ(e.EstadoHttp(), c.estado) << c.nombre;
    }
  }
}

TEST(LectorSoap, AFaultCarriesItsTextAndCode) {
  auto t = std::make_shared<TransporteFalso>(
      Falla("Server was unable to process request. ---&gt; Sin licencia"), 500);
  try {
    Cliente(t).Arreglo<Ficha>(QStringLiteral("Obtener"), {});
    FAIL();
  } catch (const ErrorSoap& e) {
    // The escaped &gt; arrives decoded, and the text is kept whole, prefix included.
    EXPECT_EQ(e.Mensaje(), QStringLiteral("Server was unable to process request. ---> Sin licencia"));
    EXPECT_EQ(e.CodigoFalla(), QStringLiteral("soap:Server"));
    // The fault keeps the HTTP status it came with, though its kind is FallaSoap and not
    // EstadoHttp.
    EXPECT_EQ(e.EstadoHttp(), 500);
    EXPECT_STREQ(e.NombreClase(), "ESoapFalla");
  }
}

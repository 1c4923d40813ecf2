/*
 * Checks the request that ClienteSoap builds, with no network in the way: a TransporteFalso stands
 * in for HTTP, keeps the request it is handed and gives back a canned envelope. A test makes a
 * call through Registro and then looks at the recorded PeticionHttp. The first test has Desarmar
 * flatten the body into a Cuerpo, whose children are compared with the expected list by position,
 * so their order counts as much as their text. The second looks at the address alone.
 */
#include <gtest/gtest.h>

#include <QXmlStreamReader>

#include "TransporteFalso.h"
#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"

using namespace zarvo::backoffice;
using namespace zarvo::backoffice::soap;
using zarvo::pruebas::SobreRespuesta;
using zarvo::pruebas::TransporteFalso;

namespace {

struct Hijo {
  QString espacio, nombre, texto;
  bool nulo = false;
};

// The operation element and its children, read apart from our own reader.
struct Cuerpo {
  QString espacioRaiz, raiz, espacioOperacion, operacion;
  QList<Hijo> hijos;
};

// Tells the elements apart by depth alone: level 1 is the envelope, 3 the operation and 4 its
// parameters. Level 2, the SOAP body, is passed over.
Cuerpo Desarmar(const QByteArray& sobre) {
  Cuerpo c;
  QXmlStreamReader xml(sobre);
  int nivel = 0;
  while (!xml.atEnd()) {
    const auto t = xml.readNext();
    if (t == QXmlStreamReader::StartElement) {
      ++nivel;
      if (nivel == 1) {
        c.espacioRaiz = xml.namespaceUri().toString();
        c.raiz = xml.name().toString();
      } else if (nivel == 3) {
        c.espacioOperacion = xml.namespaceUri().toString();
        c.operacion = xml.name().toString();
      } else if (nivel == 4) {
        Hijo h{xml.namespaceUri().toString(),
               xml.name().toString(),
               {},
               xml.attributes().value(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"),
                                      QStringLiteral("nil")) == u"true"};
        h.texto = xml.readElementText();
        c.hijos.append(h);
        // readElementText has already consumed the child's end tag, so the EndElement branch will
        // not see it. Without this step the second child would count as level 5 and be lost.
        --nivel;
      }
    } else if (t == QXmlStreamReader::EndElement) {
      --nivel;
    }
  }
  // atEnd also turns true on a parse error, so a malformed envelope leaves the loop early and
  // shows up here.
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return c;
}

}  // namespace

TEST(SobreSoap, EveryValueKindInDeclaredOrder) {
  auto t = std::make_shared<TransporteFalso>(SobreRespuesta(QStringLiteral("Agregar"), QString()));
  ClienteSoap cliente(QStringLiteral("wsPrueba"), QStringLiteral("http://servidor/ws/"), t);
  // The outer spaces and the tab must be gone from the envelope, while the spaces inside the
  // password stay.
  const Credenciales cr{QStringLiteral("  Cuenta1 "), QStringLiteral(" cajero\t"),
                        QStringLiteral(" clave con espacio  ")};
  cliente.Registro<respuesta>(QStringLiteral("Agregar"),
                              {Licencia(cr),
                               Usuario(cr),
                               Clave(cr),
                               {"texto", QStringLiteral("a<b & \"c\" ñ\r\nd")},
                               {"vacio", QString()},
                               {"entero", -7},
                               {"booleano", true},
                               {"flotante", 19.4326077f},
                               {"importe", Decimal::DesdeDouble(1234.5)},
                               {"fecha", QDateTime(QDate(2024, 5, 1), QTime(15, 30), Qt::UTC)},
                               {"foto", QByteArray("\x00\xff", 2)},
                               {"IdProductoCapa", std::optional<int>()},
                               {"IdProductoCaracteristica", std::optional<int>(12)}});
  ASSERT_EQ(t->peticiones.size(), 1);
  const PeticionHttp& p = t->peticiones[0];
  EXPECT_EQ(p.direccion, QStringLiteral("http://servidor/ws/wsPrueba.asmx"));
  EXPECT_EQ(p.accionSoap, QStringLiteral("http://tempuri.org/Agregar"));
  EXPECT_TRUE(p.cuerpo.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

  const Cuerpo c = Desarmar(p.cuerpo);
  EXPECT_EQ(c.espacioRaiz, QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"));
  EXPECT_EQ(c.raiz, QStringLiteral("Envelope"));
  EXPECT_EQ(c.espacioOperacion, QStringLiteral("http://tempuri.org/"));
  EXPECT_EQ(c.operacion, QStringLiteral("Agregar"));
  // A parser turns a bare CR LF into LF, so "\r" comes back here only if it was written as a
  // character reference. The float is cut to eight significant digits, 19.4326077 to 19.432608,
  // and the bytes 00 FF are "AP8=" in base64.
  const QList<std::pair<QString, QString>> esperado = {
      {"licencia", "Cuenta1"},
      {"usuario", "cajero"},
      {"clave", "clave con espacio"},
      {"texto", QStringLiteral("a<b & \"c\" ñ\r\nd")},
      {"vacio", ""},
      {"entero", "-7"},
      {"booleano", "true"},
      {"flotante", "19.432608"},
      {"importe", "1234.5"},
      {"fecha", "2024-05-01T15:30:00Z"},
      {"foto", "AP8="},
      {"IdProductoCapa", ""},
      {"IdProductoCaracteristica", "12"},
  };
  // Stops the test on a different count, since the loop and the checks after it index both lists.
  ASSERT_EQ(c.hijos.size(), esperado.size());
  for (qsizetype i = 0; i < esperado.size(); ++i) {
    EXPECT_EQ(c.hijos[i].espacio, QStringLiteral("http://tempuri.org/")) << i;
    EXPECT_EQ(c.hijos[i].nombre, esperado[i].first) << i;
    EXPECT_EQ(c.hijos[i].texto, esperado[i].second) << i;
  }
  // An empty optional and an empty string both read back as "", so the nil mark is what shows that
  // the value is absent.
  EXPECT_TRUE(c.hijos[11].nulo);
  EXPECT_FALSE(c.hijos[12].nulo);
}

TEST(SobreSoap, EndpointIsTheBaseAddressJoinedAsItIs) {
  for (const auto& [base, direccion] :
       QList<std::pair<QString, QString>>{{"http://h/ws/", "http://h/ws/wsPrueba.asmx"},
                                          {"http://h/ws", "http://h/wswsPrueba.asmx"},
                                          {"", "wsPrueba.asmx"}}) {
    auto t = std::make_shared<TransporteFalso>(SobreRespuesta(QStringLiteral("Op"), QString()));
    ClienteSoap(QStringLiteral("wsPrueba"), base, t).Registro<respuesta>(QStringLiteral("Op"), {});
    EXPECT_EQ(t->peticiones.at(0).direccion, direccion);
  }
}

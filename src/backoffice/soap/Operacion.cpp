/*
 * Builds the request side of a call: a list of named, typed parameters becomes a SOAP envelope.
 * The ConCredenciales functions put the login values ahead of an operation's own parameters, and
 * EscribirSobre writes the list in the order it finds, turning each variant into text with
 * TextoDe. EsNulo must be asked first, because TextoDe reads an optional without checking it.
 */
#include "backoffice/soap/Operacion.h"

#include <QXmlStreamWriter>

#include "backoffice/soap/EspacioServicios.h"

namespace zarvo::backoffice::soap {
namespace {

const QString kSobre = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// Visitor with one overload per kind of value; an optional is unwrapped and sent to the overload
// of what it holds.
struct TextoDe {
  QString operator()(const QString& v) const { return v; }
  QString operator()(int v) const { return TextoEntero(v); }
  // Only called with a value: an empty optional goes as xsi:nil.
  template <class T>
  QString operator()(const std::optional<T>& v) const {
    return (*this)(*v);
  }
  QString operator()(bool v) const { return TextoBooleano(v); }
  QString operator()(float v) const { return TextoFlotante(v); }
  QString operator()(const Decimal& v) const { return v.Texto(); }
  QString operator()(const QDateTime& v) const { return TextoFechaHora(v); }
  QString operator()(const QByteArray& v) const { return QString::fromLatin1(v.toBase64()); }
};

// Only alternatives that have has_value() can be nil, so an empty QString is written as an empty
// element.
bool EsNulo(const ValorParametro& valor) {
  return std::visit(
      []<class T>(const T& v) {
        if constexpr (requires { v.has_value(); })
          return !v.has_value();
        else
          return false;
      },
      valor);
}

QList<Parametro> Unir(QList<Parametro> inicio, QList<Parametro> resto) {
  inicio.append(std::move(resto));
  return inicio;
}

}  // namespace

QString Operacion::AccionSoap() const { return EspacioServicios() + nombre; }

QList<Parametro> ConCredenciales(const Credenciales& c, QList<Parametro> resto) {
  return Unir(
      {{"licencia", c.licencia.trimmed()}, {"usuario", c.usuario.trimmed()}, {"clave", c.clave.trimmed()}},
      std::move(resto));
}

QList<Parametro> ConCredencialesLicenciaClaveUsuario(const Credenciales& c, QList<Parametro> resto) {
  return Unir(
      {{"licencia", c.licencia.trimmed()}, {"clave", c.clave.trimmed()}, {"usuario", c.usuario.trimmed()}},
      std::move(resto));
}

QByteArray EscribirSobre(const Operacion& operacion) {
  QByteArray sobre;
  QXmlStreamWriter xml(&sobre);
  xml.writeStartDocument();
  // Namespaces written before a start element are declared on it, so these three land on Envelope.
  xml.writeNamespace(kXsi, QStringLiteral("xsi"));
  xml.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema"), QStringLiteral("xsd"));
  xml.writeNamespace(kSobre, QStringLiteral("soap"));
  xml.writeStartElement(kSobre, QStringLiteral("Envelope"));
  xml.writeStartElement(kSobre, QStringLiteral("Body"));
  // Declared on the operation element, which lets it and its parameters go without a prefix.
  xml.writeDefaultNamespace(EspacioServicios());
  xml.writeStartElement(EspacioServicios(), operacion.nombre);
  for (const Parametro& p : operacion.parametros) {
    xml.writeStartElement(EspacioServicios(), p.nombre);
    if (EsNulo(p.valor))
      xml.writeAttribute(kXsi, QStringLiteral("nil"), QStringLiteral("true"));
    else
      EscribirTextoXml(xml, std::visit(TextoDe{}, p.valor));
    xml.writeEndElement();
  }
  // Also closes the operation element, Body and Envelope, which are still open.
  xml.writeEndDocument();
  return sobre;
}

}  // namespace zarvo::backoffice::soap

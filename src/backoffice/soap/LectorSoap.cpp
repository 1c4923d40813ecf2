/*
 * Pulls an answer token by token out of a QXmlStreamReader and turns it into typed values, or
 * throws an ErrorSoap. LeerRespuesta walks envelope, body and operation element, then hands the
 * Lector to a callback, which steps through children with SiguienteHijo and consumes them with a
 * value method, LeerRegistro or Saltar. Tokens come through Leer, which fetches more input and
 * checks depth; Siguiente adds the refusal of DTDs and broken XML. All share one cursor, so an
 * element must be read through its end tag before the next step.
 */
#include "backoffice/soap/LectorSoap.h"

#include <cmath>

#include "backoffice/soap/ErrorSoap.h"
#include "backoffice/soap/EspacioServicios.h"
#include "backoffice/soap/Registro.h"

namespace zarvo::backoffice::soap {
namespace {

const QString kEspacio = EspacioServicios();
const QString kSobre = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

[[noreturn]] void NoEsXml(const QString& que) {
  throw ErrorSoap(TipoErrorSoap::NoEsXml,
                  QStringLiteral("La respuesta del servidor no es XML de SOAP: ") + que);
}

}  // namespace

Lector::Lector(const QByteArray& xml, const LimitesRespuesta& limites) : xml_(xml), limites_(limites) {}

// xml_ starts empty, so the first read reports a premature end and that pulls in the first piece.
Lector::Lector(FuenteXml fuente, const LimitesRespuesta& limites)
    : fuente_(std::move(fuente)), limites_(limites) {}

QXmlStreamReader::TokenType Lector::Leer() {
  for (;;) {
    const auto token = xml_.readNext();
    // Only a premature end is cured by more data; other XML errors go out as Invalid without
    // asking the source again.
    if (token == QXmlStreamReader::Invalid && fuente_ &&
        xml_.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
      QByteArray pieza;
      if (fuente_(pieza)) {
        xml_.addData(pieza);
        continue;
      }
      fuente_ = nullptr;  // all has arrived: the answer is cut
      return token;
    }
    // With a limit of 3, a fourth nested element raises the count to 4 and fails; siblings do not
    // add up, since each end tag takes one off.
    if (token == QXmlStreamReader::StartElement) {
      // The reader keeps every open element: depth is memory.
      if (++profundidad_ > limites_.profundidad)
        Falla(QStringLiteral("más de %1 niveles de elementos").arg(limites_.profundidad));
    } else if (token == QXmlStreamReader::EndElement) {
      --profundidad_;
    }
    return token;
  }
}

// Checks the source's raw bytes without feeding them to the parser, and stops at the first byte
// that is not XML white space.
bool Lector::SoloBlancosRestantes() {
  if (!fuente_) return true;
  for (QByteArray pieza; fuente_(pieza);)
    for (const char c : pieza)
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  fuente_ = nullptr;
  return true;
}

// The count runs over the whole answer, nested arrays included, and is not reset between arrays.
void Lector::ContarRegistro() {
  if (++registros_ > limites_.registros) Falla(QStringLiteral("más de %1 registros").arg(limites_.registros));
}

QXmlStreamReader::TokenType Lector::Siguiente() {
  const auto token = Leer();
  if (token == QXmlStreamReader::Invalid) Falla(QStringLiteral("XML mal formado"));
  if (token == QXmlStreamReader::DTD) Falla(QStringLiteral("declaración DTD no admitida"));
  if (token == QXmlStreamReader::EntityReference) Falla(QStringLiteral("referencia a entidad no admitida"));
  return token;
}

// The previous child must already be consumed. In <a><b/><c/></a>, stopping on b without reading
// it makes </b> look like the end of a, and c is lost.
bool Lector::SiguienteHijo() {
  for (;;) {
    switch (Siguiente()) {
      case QXmlStreamReader::StartElement:
        return true;
      case QXmlStreamReader::EndElement:
        return false;
      case QXmlStreamReader::EndDocument:
        Falla(QStringLiteral("fin inesperado del documento"));
      default:
        break;
    }
  }
}

bool Lector::Es(QStringView nombre) const { return xml_.name() == nombre && xml_.namespaceUri() == kEspacio; }

// Attributes belong to the start tag, so ask before reading the value or moving on.
bool Lector::EsNulo() const {
  const auto atributos = xml_.attributes();
  if (atributos.isEmpty()) return false;
  const QStringView nulo = atributos.value(kXsi, QStringLiteral("nil"));
  return nulo == u"true" || nulo == u"1";
}

// nivel counts open elements, the current one included: <a><b/></a> goes 1, 2, 1, 0 and stops on
// </a>.
void Lector::Saltar() {
  for (int nivel = 1; nivel > 0;) {
    const auto token = Siguiente();
    if (token == QXmlStreamReader::StartElement)
      ++nivel;
    else if (token == QXmlStreamReader::EndElement)
      --nivel;
    else if (token == QXmlStreamReader::EndDocument)
      Falla(QStringLiteral("fin inesperado del documento"));
  }
}

// Text may come in several tokens, split by a comment or by the edge of a piece, so they are
// joined in texto_: 12<!-- -->3 reads as 123. The next call clears that buffer, so a caller that
// keeps the text must copy it.
QStringView Lector::TextoSimple(qsizetype maximo) {
  texto_.clear();
  bool largo = false;
  for (;;) {
    switch (Siguiente()) {
      case QXmlStreamReader::Characters: {
        // With a limit of 5, "abc" is kept and "def" would make 6, so largo is set; the error
        // waits for the end tag, where the reader knows the element's name again.
        const QStringView t = xml_.text();
        // Past the limit the rest is read to the end tag, not kept.
        if (maximo >= 0 && texto_.size() + t.size() > maximo)
          largo = true;
        else
          texto_.append(t.data(), t.size());
        break;
      }
      case QXmlStreamReader::EndElement:
        if (largo) Falla(QStringLiteral("el elemento %1 supera %2 caracteres").arg(xml_.name()).arg(maximo));
        return QStringView(texto_.constData(), texto_.size());
      case QXmlStreamReader::StartElement:
        Falla(QStringLiteral("se esperaba texto"));
      case QXmlStreamReader::EndDocument:
        Falla(QStringLiteral("fin inesperado del documento"));
      default:
        break;  // comments and processing instructions
    }
  }
}

QString Lector::Texto() { return TextoSimple(-1).toString(); }

QString Lector::TextoCampo() { return TextoSimple(limites_.caracteresTexto).toString(); }

int Lector::Entero() {
  int v = 0;
  if (!LeerEntero(TextoSimple(limites_.caracteresTexto), v)) FallaValor("entero");
  return v;
}

bool Lector::Booleano() {
  bool v = false;
  if (!LeerBooleano(TextoSimple(limites_.caracteresTexto), v)) FallaValor("booleano");
  return v;
}

float Lector::Flotante() {
  float v = 0;
  if (!LeerFlotante(TextoSimple(limites_.caracteresTexto), v)) FallaValor("flotante");
  return v;
}

Decimal Lector::DecimalSoap() {
  Decimal v;
  if (!Decimal::DesdeTexto(TextoSimple(limites_.caracteresTexto), v)) FallaValor("decimal");
  // Every decimal is stored as a double: one that overflows it is no value.
  if (!std::isfinite(v.ToDouble())) FallaValor("decimal finito");
  return v;
}

QDateTime Lector::FechaHora() {
  QDateTime v;
  if (!LeerFechaHora(TextoSimple(limites_.caracteresTexto), v)) FallaValor("fecha y hora");
  return v;
}

// No length limit applies here, and a character outside base64 fails the element instead of being
// skipped.
QByteArray Lector::Bytes() {
  const auto r =
      QByteArray::fromBase64Encoding(TextoSimple(-1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!r) FallaValor("base64");
  return *r;
}

// The position in `nombres` is the result, which Registro.h casts to the enum: the names must
// follow the enumerators' values from 0. For {"A", "B"}, the text " B " gives 1.
int Lector::Enumeracion(const QList<QString>& nombres) {
  const QStringView t = TextoSimple(limites_.caracteresTexto).trimmed();
  for (qsizetype i = 0; i < nombres.size(); ++i)
    if (nombres[i] == t) return static_cast<int>(i);
  FallaValor("enumeración");
}

// pista is local, so a nested record searches its own table from the start. Fields that do not
// arrive keep the value they had in `registro`.
void Lector::LeerRegistro(const DescriptorRegistro& descriptor, void* registro) {
  std::size_t pista = 0;
  while (SiguienteHijo()) {
    const Campo* campo = xml_.namespaceUri() == kEspacio ? descriptor.Buscar(xml_.name(), pista) : nullptr;
    if (campo)
      campo->leer(*this, *campo, registro);
    else
      Saltar();
  }
}

// `que` is filled in last, so a % sequence inside it is not taken for a placeholder.
void Lector::Falla(const QString& que) const {
  throw ErrorSoap(TipoErrorSoap::Malformada,
                  QStringLiteral("Respuesta del servidor no válida (línea %1, columna %2): %3")
                      .arg(xml_.lineNumber())
                      .arg(xml_.columnNumber())
                      .arg(que));
}

// Meant for after the value has been read: the reader then stands on the end tag, whose name is
// the element's.
void Lector::FallaValor(const char* tipo) const {
  Falla(QStringLiteral("el elemento %1 no tiene un valor %2").arg(xml_.name(), QString::fromUtf8(tipo)));
}

namespace {

bool LeerRespuesta(Lector& l, QStringView operacion, const std::function<void(Lector&)>& leerResultado) {
  QXmlStreamReader& xml = l.Xml();
  // Up to the root element nothing is known to be SOAP: any fault here means
  // the server sent something else (an HTML page, plain text, nothing).
  for (bool raiz = false; !raiz;) {
    // Leer and not Siguiente, which would report these same tokens as Malformada instead of
    // NoEsXml.
    switch (l.Leer()) {
      case QXmlStreamReader::StartElement:
        raiz = true;
        break;
      case QXmlStreamReader::DTD:
        NoEsXml(QStringLiteral("trae una declaración DTD"));
      case QXmlStreamReader::Invalid:
      case QXmlStreamReader::EndDocument:
        NoEsXml(QStringLiteral("no es un documento XML"));
      default:
        break;
    }
  }
  if (xml.name() != u"Envelope") NoEsXml(QStringLiteral("no es un sobre SOAP"));
  // The root is called Envelope, so this is taken for SOAP of another version or kind and reported
  // as Malformada.
  if (xml.namespaceUri() != kSobre) l.Falla(QStringLiteral("el sobre no es de SOAP 1.1"));

  const QString respuesta = operacion.toString() + QStringLiteral("Response");
  const QString resultado = operacion.toString() + QStringLiteral("Result");
  // presente stays false for a missing or nil result, which is a valid answer; a missing body or
  // response element is an error, checked at the end.
  bool cuerpoVisto = false, respuestaVista = false, presente = false;
  while (l.SiguienteHijo()) {
    if (xml.name() != u"Body" || xml.namespaceUri() != kSobre) {
      l.Saltar();  // Header
      continue;
    }
    cuerpoVisto = true;
    while (l.SiguienteHijo()) {
      // Checked ahead of the response element, so a fault that follows a response still throws,
      // even though leerResultado may already have run.
      if (xml.name() == u"Fault" && xml.namespaceUri() == kSobre) {
        QString codigo, texto;
        while (l.SiguienteHijo()) {
          // faultcode and faultstring are unqualified in SOAP 1.1
          if (xml.name() == u"faultcode")
            codigo = l.Texto().trimmed();
          else if (xml.name() == u"faultstring")
            texto = l.Texto();
          else
            l.Saltar();
        }
        throw ErrorSoap(TipoErrorSoap::FallaSoap, texto, 0, codigo);
      }
      if (respuestaVista || !l.Es(respuesta)) {
        l.Saltar();
        continue;
      }
      respuestaVista = true;
      while (l.SiguienteHijo()) {
        // Only the first result that is not nil is read; later ones are skipped.
        if (presente || !l.Es(resultado) || l.EsNulo()) {
          l.Saltar();
          continue;
        }
        presente = true;
        // Records are handed over before the rest of the answer is checked, so the caller can rely
        // on them as complete only once this function returns.
        leerResultado(l);
      }
    }
  }
  // Read to the end: a cut answer must not pass for a short one.
  while (!xml.atEnd()) {
    const auto token = l.Leer();
    if (token == QXmlStreamReader::Invalid) l.Falla(QStringLiteral("XML mal formado tras el sobre"));
    if (token == QXmlStreamReader::StartElement) l.Falla(QStringLiteral("contenido tras el sobre"));
  }
  // The parser may see the document's end while the source still has pieces to give, so those are
  // checked apart.
  if (!l.SoloBlancosRestantes()) l.Falla(QStringLiteral("contenido tras el sobre"));
  if (!cuerpoVisto) l.Falla(QStringLiteral("el sobre no trae cuerpo"));
  if (!respuestaVista) l.Falla(QStringLiteral("falta el elemento ") + respuesta);
  return presente;
}

}  // namespace

// The limits here are the defaults of LimitesRespuesta. The inner call passes a Lector and so
// picks the overload in the unnamed namespace.
bool LeerRespuesta(const QByteArray& cuerpo, QStringView operacion,
                   const std::function<void(Lector&)>& leerResultado) {
  Lector l(cuerpo);
  return LeerRespuesta(l, operacion, leerResultado);
}

bool LeerRespuesta(FuenteXml fuente, const LimitesRespuesta& limites, QStringView operacion,
                   const std::function<void(Lector&)>& leerResultado) {
  Lector l(std::move(fuente), limites);
  return LeerRespuesta(l, operacion, leerResultado);
}

}  // namespace zarvo::backoffice::soap

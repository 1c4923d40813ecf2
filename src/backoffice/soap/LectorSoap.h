#pragma once

#include <QByteArray>
#include <QString>
#include <QVarLengthArray>
#include <QXmlStreamReader>
#include <functional>

#include "backoffice/soap/Transporte.h"
#include "backoffice/soap/ValoresSoap.h"

namespace zarvo::backoffice::soap {

struct DescriptorRegistro;

// Gives the next piece of an answer; false once it has all arrived.
using FuenteXml = std::function<bool(QByteArray&)>;

// Reads the elements of an answer, namespace-aware, refusing DTDs (and with
// them every entity declaration). Every fault becomes an ErrorSoap; messages
// name elements and lines, never a value, since answers may carry keys.
// Within the limits: element depth, array items, characters of a value.
class Lector {
 public:
  explicit Lector(const QByteArray& xml, const LimitesRespuesta& limites = {});
  // Reads the answer while it arrives: only the piece being read is held.
  explicit Lector(FuenteXml fuente, const LimitesRespuesta& limites = {});

  // Moves to the next child element of the current element; false once the
  // current element has ended. Text between elements is passed over.
  bool SiguienteHijo();
  // The current element is in the services' namespace and has this name.
  bool Es(QStringView nombre) const;
  QStringView Nombre() const { return xml_.name(); }
  // The current element carries xsi:nil="true".
  bool EsNulo() const;
  // Passes over the current element and all it holds.
  void Saltar();

  // Values of the current element; each reads through its end tag. Texto
  // has no length limit; TextoCampo and the numbers have the reader's.
  QString Texto();
  QString TextoCampo();
  int Entero();
  bool Booleano();
  float Flotante();
  Decimal DecimalSoap();
  QDateTime FechaHora();
  QByteArray Bytes();
  int Enumeracion(const QList<QString>& nombres);

  // Fields of the current element into a record; unknown elements are passed over.
  void LeerRegistro(const DescriptorRegistro& descriptor, void* registro);

  // Counts one array item against the limit.
  void ContarRegistro();
  // The next token, asking the source for more as needed; refuses going
  // deeper than the limit. Invalid only for a fault of the XML itself.
  QXmlStreamReader::TokenType Leer();
  // After the document's end: what else arrives may only be blanks.
  bool SoloBlancosRestantes();

  [[noreturn]] void Falla(const QString& que) const;
  [[noreturn]] void FallaValor(const char* tipo) const;

  QXmlStreamReader& Xml() { return xml_; }
  const LimitesRespuesta& Limites() const { return limites_; }

 private:
  // Text of a simple element, valid until the next read; `maximo` < 0: no limit.
  QStringView TextoSimple(qsizetype maximo);
  QXmlStreamReader::TokenType Siguiente();

  QXmlStreamReader xml_;
  FuenteXml fuente_;
  LimitesRespuesta limites_;
  int profundidad_ = 0;
  qint64 registros_ = 0;
  QVarLengthArray<QChar, 128> texto_;
};

// Reads a SOAP 1.1 answer to `operacion`. `leerResultado` is called on the
// element operacion + "Result" when present and must read through its end;
// returns whether it was present. Throws ErrorSoap: NoEsXml when the text
// is not a SOAP envelope, FallaSoap for a fault, Malformada otherwise.
bool LeerRespuesta(const QByteArray& cuerpo, QStringView operacion,
                   const std::function<void(Lector&)>& leerResultado);
// The same over an answer that arrives in pieces.
bool LeerRespuesta(FuenteXml fuente, const LimitesRespuesta& limites, QStringView operacion,
                   const std::function<void(Lector&)>& leerResultado);

}  // namespace zarvo::backoffice::soap

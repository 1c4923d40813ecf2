#pragma once

#include <QByteArray>
#include <QString>
#include <QVarLengthArray>
#include <QXmlStreamReader>
#include <functional>

#include "backoffice/soap/ValoresSoap.h"

namespace zarvo::backoffice::soap {

struct DescriptorRegistro;

// Reads the elements of an answer, namespace-aware, refusing DTDs (and with
// them every entity declaration). Every fault becomes an ErrorSoap; messages
// name elements and lines, never a value, since answers may carry keys.
class Lector {
 public:
  explicit Lector(const QByteArray& xml);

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

  // Values of the current element; each reads through its end tag.
  QString Texto();
  int Entero();
  bool Booleano();
  float Flotante();
  Decimal DecimalSoap();
  QDateTime FechaHora();
  QByteArray Bytes();
  int Enumeracion(const QList<QString>& nombres);

  // Fields of the current element into a record; unknown elements are passed over.
  void LeerRegistro(const DescriptorRegistro& descriptor, void* registro);

  [[noreturn]] void Falla(const QString& que) const;
  [[noreturn]] void FallaValor(const char* tipo) const;

  QXmlStreamReader& Xml() { return xml_; }

 private:
  // Text of a simple element, valid until the next read.
  QStringView TextoSimple();
  QXmlStreamReader::TokenType Siguiente();

  QXmlStreamReader xml_;
  QVarLengthArray<QChar, 128> texto_;
};

// Reads a SOAP 1.1 answer to `operacion`. `leerResultado` is called on the
// element operacion + "Result" when present and must read through its end;
// returns whether it was present. Throws ErrorSoap: NoEsXml when the text
// is not a SOAP envelope, FallaSoap for a fault, Malformada otherwise.
bool LeerRespuesta(const QByteArray& cuerpo, QStringView operacion,
                   const std::function<void(Lector&)>& leerResultado);

}  // namespace zarvo::backoffice::soap

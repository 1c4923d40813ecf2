#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <variant>

#include "backoffice/soap/ValoresSoap.h"

namespace zarvo::backoffice::soap {

// A parameter value: text, xs:int, xs:boolean, xs:float, xs:decimal,
// xs:dateTime, base64 bytes; the nillable xs:int, xs:decimal and xs:dateTime
// are optionals, and nullopt is sent as xsi:nil.
using ValorParametro = std::variant<QString, int, std::optional<int>, bool, float, Decimal, QDateTime,
                                    QByteArray, std::optional<Decimal>, std::optional<QDateTime>>;

struct Parametro {
  Parametro(const char* n, const QString& v) : nombre(QString::fromLatin1(n)), valor(v) {}
  Parametro(const char* n, int v) : nombre(QString::fromLatin1(n)), valor(v) {}
  Parametro(const char* n, std::optional<int> v) : nombre(QString::fromLatin1(n)), valor(v) {}
  Parametro(const char* n, bool v) : nombre(QString::fromLatin1(n)), valor(v) {}
  Parametro(const char* n, float v) : nombre(QString::fromLatin1(n)), valor(v) {}
  Parametro(const char* n, const Decimal& v) : nombre(QString::fromLatin1(n)), valor(v) {}
  Parametro(const char* n, const QDateTime& v) : nombre(QString::fromLatin1(n)), valor(v) {}
  Parametro(const char* n, const QByteArray& v) : nombre(QString::fromLatin1(n)), valor(v) {}
  Parametro(const char* n, const std::optional<Decimal>& v) : nombre(QString::fromLatin1(n)), valor(v) {}
  Parametro(const char* n, const std::optional<QDateTime>& v) : nombre(QString::fromLatin1(n)), valor(v) {}
  // A literal would otherwise turn into a bool.
  Parametro(const char*, const char*) = delete;

  QString nombre;
  ValorParametro valor;
};

// One call: the service it belongs to, the operation's name and its
// parameters in their declared order.
struct Operacion {
  QString servicio;
  QString nombre;
  QList<Parametro> parametros;

  // Services' namespace followed by the operation's name.
  QString AccionSoap() const;
};

// The three login values of the signed-in user, as typed. Every operation
// sends them first, trimmed.
struct Credenciales {
  QString licencia;
  QString usuario;
  QString clave;
};

// `licencia`, `usuario`, `clave` (trimmed), then `resto`.
QList<Parametro> ConCredenciales(const Credenciales& c, QList<Parametro> resto = {});
// `licencia`, `clave`, `usuario` (trimmed), then `resto`: the order of a few return operations.
QList<Parametro> ConCredencialesLicenciaClaveUsuario(const Credenciales& c, QList<Parametro> resto = {});

// The SOAP 1.1 envelope of a call, document/literal, in UTF-8.
QByteArray EscribirSobre(const Operacion& operacion);

}  // namespace zarvo::backoffice::soap

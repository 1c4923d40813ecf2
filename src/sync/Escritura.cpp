/*
 * Builds SQL text from table and column names and binds values to its parameters. A column C gets
 * the parameter :PC, so callers bind by the column's name with a P before it.
 */
#include "sync/Escritura.h"

#include "core/Fechas.h"

namespace zarvo::sync {

QString SinApostrofos(QString texto) { return texto.remove(QLatin1Char('\'')); }

Valor FechaHora(const QDateTime& v) { return DateTimeToTexto(v.toUTC()); }

// A Valor that holds no integer, double or text is bound as NULL.
void Enlazar(bd::Sentencia& sentencia, std::string_view parametro, const Valor& valor) {
  if (const auto* entero = std::get_if<qint64>(&valor))
    sentencia.Enlazar(parametro, std::int64_t{*entero});
  else if (const auto* numero = std::get_if<double>(&valor))
    sentencia.Enlazar(parametro, *numero);
  else if (const auto* texto = std::get_if<QString>(&valor))
    sentencia.Enlazar(parametro, *texto);
  else
    sentencia.EnlazarNulo(parametro);
}

// Table T with columns A and B gives INSERT INTO T (A, B) VALUES (:PA, :PB).
QByteArray TextoInsertar(const char* tabla, const std::vector<const char*>& columnas) {
  QByteArray nombres, parametros;
  for (const char* c : columnas) {
    if (!nombres.isEmpty()) {
      nombres += ", ";
      parametros += ", ";
    }
    nombres += c;
    parametros += QByteArray(":P") + c;
  }
  return QByteArray("INSERT INTO ") + tabla + " (" + nombres + ") VALUES (" + parametros + ")";
}

namespace {

QByteArray Igualdades(const std::vector<const char*>& columnas, const char* separador) {
  QByteArray texto;
  for (const char* c : columnas) {
    if (!texto.isEmpty()) texto += separador;
    texto += QByteArray(c) + " = :P" + c;
  }
  return texto;
}

}  // namespace

// A column named in both lists would share one parameter, so it cannot be given a new value and
// matched on its old one. An empty condicion leaves WHERE with nothing after it, which is not
// valid SQL.
QByteArray TextoActualizar(const char* tabla, const std::vector<const char*>& asignadas,
                           const std::vector<const char*>& condicion) {
  return QByteArray("UPDATE ") + tabla + " SET " + Igualdades(asignadas, ", ") + " WHERE " +
         Igualdades(condicion, " AND ");
}

QByteArray TextoConCondicion(const char* inicio, const char* tabla,
                             const std::vector<const char*>& condicion) {
  return QByteArray(inicio) + ' ' + tabla + " WHERE " + Igualdades(condicion, " AND ");
}

}  // namespace zarvo::sync

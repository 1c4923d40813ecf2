/*
 * Turns typed values into bound parameters and back, and builds the texts of the statements that
 * carry them. A value goes in through Enlazar and comes out through one of the Leido overloads.
 * The text builders join fixed column names and name each parameter ":P" plus its column, which is
 * the name Escritura looks up to find the position.
 */
#include "core/store/Escritura.h"

#include "core/formats/Fechas.h"

namespace zarvo::bd {

QString SinApostrofos(QString texto) { return texto.remove(QLatin1Char('\'')); }

Valor FechaHora(const QDateTime& v) { return DateTimeToTexto(v.toUTC()); }

// A text is bound without a copy, so texto must keep its bytes until the statement has run.
// Escritura keeps one buffer per column, since a shared one would be overwritten by the next text
// of the same row.
void Enlazar(bd::Sentencia& sentencia, int posicion, const Valor& valor, QByteArray& texto) {
  if (const auto* entero = std::get_if<qint64>(&valor)) {
    sentencia.EnlazarEn(posicion, std::int64_t{*entero});
  } else if (const auto* numero = std::get_if<double>(&valor)) {
    sentencia.EnlazarEn(posicion, *numero);
  } else if (const auto* cadena = std::get_if<QString>(&valor)) {
    texto = cadena->toUtf8();
    sentencia.EnlazarTextoSinCopia(posicion, texto);
  } else {
    sentencia.EnlazarNuloEn(posicion);
  }
}

void Leido(const bd::Sentencia& fila, int columna, int& campo) { campo = int(fila.Entero64En(columna)); }

void Leido(const bd::Sentencia& fila, int columna, bool& campo) { campo = fila.Entero64En(columna) != 0; }

void Leido(const bd::Sentencia& fila, int columna, QString& campo) { campo = fila.TextoEn(columna); }

void Leido(const bd::Sentencia& fila, int columna, QDateTime& campo) {
  if (fila.EsNuloEn(columna)) {
    campo = QDateTime();
    return;
  }
  // The parsed date and clock time are relabelled as UTC with no shift: a stored 18:30:00 reads
  // back as 18:30 UTC, which undoes FechaHora.
  const QDateTime leida = StrToDateTimeSqlLite(fila.TextoEn(columna));
  campo = QDateTime(leida.date(), leida.time(), Qt::UTC);
}

QByteArray TextoInsertar(bd::Identificador tabla, const std::vector<bd::Identificador>& columnas) {
  QByteArray nombres, parametros;
  for (bd::Identificador c : columnas) {
    if (!nombres.isEmpty()) {
      nombres += ", ";
      parametros += ", ";
    }
    nombres += c.Texto();
    parametros += QByteArray(":P") + c;
  }
  return QByteArray("INSERT INTO ") + tabla + " (" + nombres + ") VALUES (" + parametros + ")";
}

namespace {

// Columns A and B with the separator " AND " give "A = :PA AND B = :PB".
QByteArray Igualdades(const std::vector<bd::Identificador>& columnas, const char* separador) {
  QByteArray texto;
  for (bd::Identificador c : columnas) {
    if (!texto.isEmpty()) texto += separador;
    texto += QByteArray(c.Texto()) + " = :P" + c;
  }
  return texto;
}

}  // namespace

QByteArray TextoActualizar(bd::Identificador tabla, const std::vector<bd::Identificador>& asignadas,
                           const std::vector<bd::Identificador>& condicion) {
  return QByteArray("UPDATE ") + tabla + " SET " + Igualdades(asignadas, ", ") + " WHERE " +
         Igualdades(condicion, " AND ");
}

QByteArray TextoSeleccionar(bd::Identificador tabla, const std::vector<bd::Identificador>& columnas,
                            const std::vector<bd::Identificador>& condicion) {
  // Without a condition the text would end in a bare WHERE, which SQLite cannot parse.
  if (condicion.empty()) throw std::logic_error("a table without a key has no select by key");
  QByteArray nombres;
  for (bd::Identificador c : columnas) {
    if (!nombres.isEmpty()) nombres += ", ";
    nombres += c.Texto();
  }
  return QByteArray("SELECT ") + nombres + " FROM " + tabla + " WHERE " + Igualdades(condicion, " AND ");
}

QByteArray TextoConCondicion(const char* inicio, bd::Identificador tabla,
                             const std::vector<bd::Identificador>& condicion) {
  return QByteArray(inicio) + ' ' + tabla + " WHERE " + Igualdades(condicion, " AND ");
}

}  // namespace zarvo::bd

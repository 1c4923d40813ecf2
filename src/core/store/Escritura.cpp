#include "core/store/Escritura.h"

#include "core/formats/Fechas.h"

namespace zarvo::sync {

QString SinApostrofos(QString texto) { return texto.remove(QLatin1Char('\'')); }

Valor FechaHora(const QDateTime& v) { return DateTimeToTexto(v.toUTC()); }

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

QByteArray TextoConCondicion(const char* inicio, bd::Identificador tabla,
                             const std::vector<bd::Identificador>& condicion) {
  return QByteArray(inicio) + ' ' + tabla + " WHERE " + Igualdades(condicion, " AND ");
}

}  // namespace zarvo::sync

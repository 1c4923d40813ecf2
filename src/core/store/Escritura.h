#pragma once

// How the downloads write rows: a table's columns are one fixed list in the
// code, each with the wire field it takes and the form its value is stored
// in; the insert, the update, the look-up and the delete by key are built
// from that list, with every value a bound parameter named ":P" + column.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <variant>
#include <vector>

#include "backoffice/soap/ValoresSoap.h"
#include "core/store/BaseDatos.h"

namespace zarvo::sync {

// A value as it goes into a column: NULL, an integer, a number or a text.
// Which of them decides, with the column's declared type, what is stored.
using Valor = std::variant<std::monostate, qint64, double, QString>;

inline Valor Entero(qint64 v) { return v; }
// An integer written as text ('17'), as some columns have always held it.
inline Valor EnteroTexto(qint64 v) { return QString::number(v); }
inline Valor Texto(const QString& v) { return v; }
// A wire decimal as a number, read without regard to the machine's locale.
inline Valor Numero(const backoffice::soap::Decimal& v) { return v.ToDouble(); }
// Booleans: the texts "-1" and "0"; as bare numbers -1 and 0; one-byte
// flags as 1 and 0.
inline Valor Booleano(bool v) { return QString::fromLatin1(v ? "-1" : "0"); }
inline Valor BooleanoNumero(bool v) { return qint64(v ? -1 : 0); }
inline Valor Bandera(bool v) { return qint64(v ? 1 : 0); }
// Names whose stored form has no apostrophes.
QString SinApostrofos(QString texto);
inline Valor Limpio(const QString& v) { return SinApostrofos(v); }
// A wire date-time as "dd/mm/yyyy hh:mm:ss" of its value in UTC.
Valor FechaHora(const QDateTime& v);

void Enlazar(bd::Sentencia& sentencia, std::string_view parametro, const Valor& valor);

// A field stored in its usual form: integers and texts as they come, wire
// decimals as numbers, Booleans as "-1" or "0", date-times as their text.
inline Valor Guardado(int v) { return Entero(v); }
inline Valor Guardado(const QString& v) { return Texto(v); }
inline Valor Guardado(const backoffice::soap::Decimal& v) { return Numero(v); }
inline Valor Guardado(bool v) { return Booleano(v); }
inline Valor Guardado(const QDateTime& v) { return FechaHora(v); }

// The value of a column taken from one field of the row, in its usual form
// or in the given one.
template <class R, class T>
auto Campo(T R::*campo) {
  return [campo](const R& r) { return Guardado(r.*campo); };
}
template <class R, class T, class Forma>
auto Campo(T R::*campo, Forma forma) {
  return [campo, forma](const R& r) { return forma(r.*campo); };
}

template <class R>
struct Columna {
  bd::Identificador nombre;
  std::function<Valor(const R&)> valor;
};
template <class R>
using Columnas = std::vector<Columna<R>>;

// Statement texts over fixed column names.
QByteArray TextoInsertar(bd::Identificador tabla, const std::vector<bd::Identificador>& columnas);
QByteArray TextoActualizar(bd::Identificador tabla, const std::vector<bd::Identificador>& asignadas,
                           const std::vector<bd::Identificador>& condicion);
// "SELECT 1 FROM tabla WHERE ..." or "DELETE FROM tabla WHERE ...".
QByteArray TextoConCondicion(const char* inicio, bd::Identificador tabla,
                             const std::vector<bd::Identificador>& condicion);

// One statement prepared once and run for row after row.
template <class R>
class Escritura {
 public:
  Escritura(bd::Conexion& conexion, QByteArray sql, Columnas<R> columnas)
      : sql_(std::move(sql)), columnas_(std::move(columnas)), sentencia_(conexion.Preparar(sql_)) {
    for (const Columna<R>& c : columnas_) parametros_.push_back(QByteArray(":P") + c.nombre);
  }

  void Ejecutar(const R& fila) {
    Enlazar(fila);
    sentencia_.Ejecutar();
  }
  // For a look-up: true when a row answers.
  bool Encuentra(const R& fila) {
    Enlazar(fila);
    const bool hay = sentencia_.Siguiente();
    sentencia_.Reiniciar();
    return hay;
  }
  // The statement as prepared, with its parameter names, for the logs.
  QString Texto() const { return QString::fromUtf8(sql_); }

 private:
  void Enlazar(const R& fila) {
    sentencia_.Reiniciar();
    for (std::size_t i = 0; i < columnas_.size(); ++i)
      sync::Enlazar(sentencia_, parametros_[i].constData(), columnas_[i].valor(fila));
  }

  QByteArray sql_;
  Columnas<R> columnas_;
  std::vector<QByteArray> parametros_;
  bd::Sentencia sentencia_;
};

// A local table as a download writes it: its columns in the insert's order
// and the columns that identify a row (the look-up's, the update's and the
// delete's condition). An update sets every column but the key and those
// in `fijas`.
template <class R>
struct Mapa {
  bd::Identificador tabla;
  Columnas<R> columnas;
  std::vector<bd::Identificador> clave;
  std::vector<bd::Identificador> fijas = {};

  Escritura<R> Insercion(bd::Conexion& c) const {
    return Escritura<R>(c, TextoInsertar(tabla, Nombres(columnas)), columnas);
  }
  Escritura<R> Actualizacion(bd::Conexion& c) const {
    Columnas<R> asignadas, condicion;
    for (const Columna<R>& col : columnas)
      if (!Contiene(clave, col.nombre) && !Contiene(fijas, col.nombre)) asignadas.push_back(col);
    condicion = DeClave();
    QByteArray sql = TextoActualizar(tabla, Nombres(asignadas), clave);
    asignadas.insert(asignadas.end(), condicion.begin(), condicion.end());
    return Escritura<R>(c, std::move(sql), std::move(asignadas));
  }
  Escritura<R> Busqueda(bd::Conexion& c) const {
    return Escritura<R>(c, TextoConCondicion("SELECT 1 FROM", tabla, clave), DeClave());
  }
  Escritura<R> Borrado(bd::Conexion& c) const {
    return Escritura<R>(c, TextoConCondicion("DELETE FROM", tabla, clave), DeClave());
  }

 private:
  static bool Contiene(const std::vector<bd::Identificador>& nombres, bd::Identificador nombre) {
    for (bd::Identificador n : nombres)
      if (nombre == n) return true;
    return false;
  }
  static std::vector<bd::Identificador> Nombres(const Columnas<R>& columnas) {
    std::vector<bd::Identificador> nombres;
    for (const Columna<R>& c : columnas) nombres.push_back(c.nombre);
    return nombres;
  }
  Columnas<R> DeClave() const {
    Columnas<R> condicion;
    for (bd::Identificador n : clave)
      for (const Columna<R>& c : columnas)
        if (c.nombre == n) condicion.push_back(c);
    if (condicion.size() != clave.size()) throw std::logic_error("a key column is not among the columns");
    return condicion;
  }
};

}  // namespace zarvo::sync

#pragma once

// How the downloads write rows: a table's columns are one fixed list in the
// code, each with the record's field it takes and the form its value is
// stored in; the insert, the update, the look-up and the delete by key are built
// from that list, with every value a bound parameter named ":P" + column;
// and the same list reads a stored row back into a record.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <variant>
#include <vector>

#include "core/store/BaseDatos.h"

namespace zarvo::bd {

// A value as it goes into a column: NULL, an integer, a number or a text.
// Which of them decides, with the column's declared type, what is stored.
using Valor = std::variant<std::monostate, qint64, double, QString>;

inline Valor Entero(qint64 v) { return v; }
// An integer written as text ('17'), as some columns have always held it.
inline Valor EnteroTexto(qint64 v) { return QString::number(v); }
inline Valor Texto(const QString& v) { return v; }
// Booleans: the texts "-1" and "0"; as bare numbers -1 and 0; one-byte
// flags as 1 and 0.
inline Valor Booleano(bool v) { return QString::fromLatin1(v ? "-1" : "0"); }
inline Valor BooleanoNumero(bool v) { return qint64(v ? -1 : 0); }
inline Valor Bandera(bool v) { return qint64(v ? 1 : 0); }
// Names whose stored form has no apostrophes.
QString SinApostrofos(QString texto);
inline Valor Limpio(const QString& v) { return SinApostrofos(v); }
// A date-time as "dd/mm/yyyy hh:mm:ss" of its value in UTC.
Valor FechaHora(const QDateTime& v);

// A field stored in its usual form: integers and texts as they come,
// Booleans as "-1" or "0", date-times as their text. Other types bring their
// own overloads beside them, found by the type (as the wire's decimals do).
inline Valor Guardado(int v) { return Entero(v); }
inline Valor Guardado(const QString& v) { return Texto(v); }
inline Valor Guardado(bool v) { return Booleano(v); }
inline Valor Guardado(const QDateTime& v) { return FechaHora(v); }

// The value of a column taken from one field of the row, in its usual form
// or in the given one. The field can also be read back from the column.
template <class R, class T, class Forma>
struct CampoDe {
  T R::*campo;
  Forma forma;
  Valor operator()(const R& r) const { return forma(r.*campo); }
};
struct FormaUsual {
  template <class T>
  Valor operator()(const T& v) const {
    return Guardado(v);
  }
};
template <class R, class T>
auto Campo(T R::*campo) {
  return CampoDe<R, T, FormaUsual>{campo, {}};
}
template <class R, class T, class Forma>
auto Campo(T R::*campo, Forma forma) {
  return CampoDe<R, T, Forma>{campo, forma};
}

// A stored value back into a field: integers and flags from whatever form
// they were stored in ('17', -1, "-1"), date-times from their UTC text. NULL
// reads as 0, false or the empty text.
void Leido(const bd::Sentencia& fila, int columna, int& campo);
void Leido(const bd::Sentencia& fila, int columna, bool& campo);
void Leido(const bd::Sentencia& fila, int columna, QString& campo);
void Leido(const bd::Sentencia& fila, int columna, QDateTime& campo);

template <class R>
struct Columna {
  Columna(bd::Identificador nombre_, std::function<Valor(const R&)> valor_)
      : nombre(nombre_), valor(std::move(valor_)) {}
  template <class T, class Forma>
  Columna(bd::Identificador nombre_, CampoDe<R, T, Forma> campo) : nombre(nombre_), valor(campo) {
    if constexpr (requires(const bd::Sentencia& fila, T& t) { Leido(fila, 0, t); })
      leer = [m = campo.campo](R& r, const bd::Sentencia& fila, int columna) { Leido(fila, columna, r.*m); };
  }

  bd::Identificador nombre;
  std::function<Valor(const R&)> valor;
  // Empty for a column whose value is worked out rather than one field's.
  std::function<void(R&, const bd::Sentencia&, int)> leer;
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
// "SELECT a, b FROM tabla WHERE ...".
QByteArray TextoSeleccionar(bd::Identificador tabla, const std::vector<bd::Identificador>& columnas,
                            const std::vector<bd::Identificador>& condicion);

// Binds one value by position; a text goes through `texto`, which holds its
// bytes until the next bind.
void Enlazar(bd::Sentencia& sentencia, int posicion, const Valor& valor, QByteArray& texto);

// One statement prepared once and run for row after row; the columns'
// values are bound by position, found once from their names (":P" +
// column).
template <class R>
class Escritura {
 public:
  Escritura(bd::Conexion& conexion, QByteArray sql, Columnas<R> columnas)
      : sql_(std::move(sql)),
        columnas_(std::move(columnas)),
        sentencia_(conexion.Preparar(sql_)),
        textos_(columnas_.size()) {
    for (const Columna<R>& c : columnas_) {
      const QByteArray parametro = QByteArray(":P") + c.nombre;
      posiciones_.push_back(sentencia_.Posicion(std::string_view(parametro.constData(), parametro.size())));
    }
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

 protected:
  void Enlazar(const R& fila) {
    sentencia_.Reiniciar();
    for (std::size_t i = 0; i < columnas_.size(); ++i)
      bd::Enlazar(sentencia_, posiciones_[i], columnas_[i].valor(fila), textos_[i]);
  }
  bd::Sentencia& Preparada() { return sentencia_; }

 private:
  QByteArray sql_;
  Columnas<R> columnas_;
  bd::Sentencia sentencia_;
  std::vector<int> posiciones_;
  std::vector<QByteArray> textos_;  // the bytes of the texts bound last
};

// The reading counterpart: the stored row with a record's key, read back
// into a record through the columns' fields.
template <class R>
class Lectura : Escritura<R> {
 public:
  Lectura(bd::Conexion& conexion, QByteArray sql, Columnas<R> leidas, Columnas<R> condicion)
      : Escritura<R>(conexion, std::move(sql), std::move(condicion)), leidas_(std::move(leidas)) {}

  // None when no row has the key of `clave`.
  std::optional<R> Buscar(const R& clave) {
    this->Enlazar(clave);
    bd::Sentencia& sentencia = this->Preparada();
    std::optional<R> fila;
    if (sentencia.Siguiente()) fila = Leer(sentencia);
    sentencia.Reiniciar();
    return fila;
  }
  // A record from the current row of any SELECT of these columns in order.
  R Leer(const bd::Sentencia& sentencia) const {
    R fila{};
    for (std::size_t i = 0; i < leidas_.size(); ++i) leidas_[i].leer(fila, sentencia, int(i));
    return fila;
  }
  using Escritura<R>::Texto;

 private:
  Columnas<R> leidas_;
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
  // Reads back the columns that come from one field each.
  Lectura<R> Seleccion(bd::Conexion& c) const {
    Columnas<R> leidas;
    for (const Columna<R>& col : columnas)
      if (col.leer) leidas.push_back(col);
    QByteArray sql = TextoSeleccionar(tabla, Nombres(leidas), clave);
    return Lectura<R>(c, std::move(sql), std::move(leidas), DeClave());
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

}  // namespace zarvo::bd

#pragma once

#include <QList>
#include <QString>
#include <QXmlStreamWriter>
#include <cmath>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "backoffice/soap/EspacioServicios.h"
#include "backoffice/soap/LectorSoap.h"
#include "backoffice/soap/ValoresSoap.h"

namespace zarvo::backoffice::soap {

struct Campo;

// The field table of a wire record: its type name and its fields in element order.
struct DescriptorRegistro {
  QString nombre;
  std::vector<Campo> campos;

  // Field of an element name; `pista` remembers the position, since fields
  // arrive in order and the next one is nearly always the one after.
  const Campo* Buscar(QStringView elemento, std::size_t& pista) const;
};

// One field: its element name and how its member is read and written. The
// kind follows from the member's type:
//   QString (with flag: optional text; without: required text), int, bool,
//   float, Decimal, QDateTime, QByteArray (with flag), std::optional<int>
//   (nillable integer), an enum with NombresEnumeracion(E), a record with
//   Descriptor() (with flag), QList of records (with flag).
//
// Ids, prices and quantities are required by meaning: nil, or a float that
// is not finite, is an error of the record. They are told by name: numbers
// named Id*, ID* or CID* (then an upper-case letter), and numbers holding
// "Precio" or "Cantidad".
struct Campo {
  QString nombre;
  QString elementoItem;  // array items; empty: the item record's type name
  bool requerido = false;
  void (*leer)(Lector&, const Campo&, void* registro);
  void (*escribir)(QXmlStreamWriter&, const Campo&, const void* registro);
};

// Writes a record's fields as children of an element `elemento` in the
// services' namespace: required fields always, optional ones when their flag is set.
void EscribirRegistro(QXmlStreamWriter& xml, const DescriptorRegistro& descriptor, const void* registro,
                      const QString& elemento);

template <class R>
void EscribirRegistro(QXmlStreamWriter& xml, const R& registro, const QString& elemento) {
  EscribirRegistro(xml, R::Descriptor(), &registro, elemento);
}

// Reads the current element as a record of type R.
template <class R>
R LeerRegistro(Lector& lector) {
  R registro;
  lector.LeerRegistro(R::Descriptor(), &registro);
  return registro;
}

// Reads the current element's item children named `item` as records of
// type R, handing each to `recibir` (R&) as soon as it is read.
template <class R, class F>
void LeerArregloPorPartes(Lector& lector, QStringView item, F&& recibir) {
  while (lector.SiguienteHijo()) {
    if (!lector.Es(item)) {
      lector.Saltar();
      continue;
    }
    lector.ContarRegistro();
    R registro;
    // A nil item stays as a record of default values, keeping the positions.
    if (lector.EsNulo())
      lector.Saltar();
    else
      lector.LeerRegistro(R::Descriptor(), &registro);
    recibir(registro);
  }
}

// Reads the current element's item children named `item` as records of type R.
template <class R>
void LeerArreglo(Lector& lector, QList<R>& lista, QStringView item) {
  LeerArregloPorPartes<R>(lector, item, [&lista](R& r) { lista.append(std::move(r)); });
}

namespace detalle {

template <class>
struct Miembro;
template <class C, class T>
struct Miembro<T C::*> {
  using Tipo = T;
};

template <class T>
concept EsRegistro = requires {
  T::Descriptor();
};
template <class T>
struct EsLista : std::false_type {};
template <class T>
struct EsLista<QList<T>> : std::true_type {
  using Item = T;
};
template <class T>
struct EsOpcionalEntero : std::is_same<T, std::optional<int>> {};

void EscribirElemento(QXmlStreamWriter& xml, const QString& nombre, const QString& texto);
void EscribirNulo(QXmlStreamWriter& xml, const QString& nombre);
QString NombreItem(const Campo& campo, const DescriptorRegistro& item);
// An id, price or quantity by its element name (see Campo).
bool NombreRequerido(const char* elemento);

template <class T>
QList<QString> NombresDe() {
  QList<QString> nombres;
  for (const char* n : NombresEnumeracion(T{})) nombres.append(QString::fromLatin1(n));
  return nombres;
}

template <class R, auto M, auto F>
void Leer(Lector& l, const Campo& c, void* p) {
  R& r = *static_cast<R*>(p);
  using T = typename Miembro<decltype(M)>::Tipo;
  constexpr bool conBandera = !std::is_same_v<decltype(F), std::nullptr_t>;
  if (l.EsNulo()) {
    if (c.requerido) l.Falla(QStringLiteral("el elemento %1 no puede ser nulo").arg(c.nombre));
    r.*M = T{};
    if constexpr (conBandera) r.*F = false;
    l.Saltar();
    return;
  }
  if constexpr (std::is_same_v<T, QString>)
    r.*M = l.TextoCampo();
  else if constexpr (std::is_same_v<T, int>)
    r.*M = l.Entero();
  else if constexpr (std::is_same_v<T, bool>)
    r.*M = l.Booleano();
  else if constexpr (std::is_same_v<T, float>) {
    r.*M = l.Flotante();
    if (c.requerido && !std::isfinite(r.*M)) l.FallaValor("flotante finito");
  } else if constexpr (std::is_same_v<T, Decimal>)
    r.*M = l.DecimalSoap();
  else if constexpr (std::is_same_v<T, QDateTime>)
    r.*M = l.FechaHora();
  else if constexpr (std::is_same_v<T, QByteArray>)
    r.*M = l.Bytes();
  else if constexpr (EsOpcionalEntero<T>::value)
    r.*M = l.Entero();
  else if constexpr (std::is_enum_v<T>) {
    static const QList<QString> nombres = NombresDe<T>();
    r.*M = static_cast<T>(l.Enumeracion(nombres));
  } else if constexpr (EsRegistro<T>)
    l.LeerRegistro(T::Descriptor(), &(r.*M));
  else {
    using Item = typename EsLista<T>::Item;
    static const QString item = NombreItem(c, Item::Descriptor());
    (r.*M).clear();
    LeerArreglo(l, r.*M, item);
  }
  if constexpr (conBandera) r.*F = true;
}

template <class R, auto M, auto F>
void Escribir(QXmlStreamWriter& xml, const Campo& c, const void* p) {
  const R& r = *static_cast<const R*>(p);
  using T = typename Miembro<decltype(M)>::Tipo;
  if constexpr (!std::is_same_v<decltype(F), std::nullptr_t>)
    if (!(r.*F)) return;
  const T& v = r.*M;
  if constexpr (std::is_same_v<T, QString>)
    EscribirElemento(xml, c.nombre, v);
  else if constexpr (std::is_same_v<T, int>)
    EscribirElemento(xml, c.nombre, TextoEntero(v));
  else if constexpr (std::is_same_v<T, bool>)
    EscribirElemento(xml, c.nombre, TextoBooleano(v));
  else if constexpr (std::is_same_v<T, float>)
    EscribirElemento(xml, c.nombre, TextoFlotante(v));
  else if constexpr (std::is_same_v<T, Decimal>)
    EscribirElemento(xml, c.nombre, v.Texto());
  else if constexpr (std::is_same_v<T, QDateTime>)
    EscribirElemento(xml, c.nombre, TextoFechaHora(v));
  else if constexpr (std::is_same_v<T, QByteArray>)
    EscribirElemento(xml, c.nombre, QString::fromLatin1(v.toBase64()));
  else if constexpr (EsOpcionalEntero<T>::value) {
    if (v)
      EscribirElemento(xml, c.nombre, TextoEntero(*v));
    else
      EscribirNulo(xml, c.nombre);
  } else if constexpr (std::is_enum_v<T>) {
    EscribirElemento(xml, c.nombre, QString::fromLatin1(NombresEnumeracion(T{})[static_cast<int>(v)]));
  } else if constexpr (EsRegistro<T>)
    EscribirRegistro(xml, T::Descriptor(), &v, c.nombre);
  else {
    using Item = typename EsLista<T>::Item;
    xml.writeStartElement(QString::fromLatin1(kEspacioServicios), c.nombre);
    const QString item = NombreItem(c, Item::Descriptor());
    for (const Item& i : v) EscribirRegistro(xml, Item::Descriptor(), &i, item);
    xml.writeEndElement();
  }
}

}  // namespace detalle

// A field of record R held in member M, with the _Specified flag F for the
// optional kinds. Use through the macros below.
template <class R, auto M, auto F = nullptr>
Campo CampoDe(const char* elemento, const char* item = nullptr) {
  using T = typename detalle::Miembro<decltype(M)>::Tipo;
  constexpr bool conBandera = !std::is_same_v<decltype(F), std::nullptr_t>;
  constexpr bool siempreOpcional =
      std::is_same_v<T, QByteArray> || detalle::EsRegistro<T> || detalle::EsLista<T>::value;
  constexpr bool nuncaOpcional = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, Decimal> ||
                                 std::is_same_v<T, QDateTime> || detalle::EsOpcionalEntero<T>::value;
  static_assert(!siempreOpcional || conBandera, "bytes, records and arrays need their _Specified flag");
  static_assert(!nuncaOpcional || !conBandera, "numbers, decimals and date-times are required fields");
  static_assert(siempreOpcional || nuncaOpcional || std::is_same_v<T, QString>, "not a wire value type");
  constexpr bool numero = std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, Decimal>;
  return Campo{QString::fromLatin1(elemento), item ? QString::fromLatin1(item) : QString(),
               numero && detalle::NombreRequerido(elemento), &detalle::Leer<R, M, F>,
               &detalle::Escribir<R, M, F>};
}

}  // namespace zarvo::backoffice::soap

// Field tables. In a record's .cpp:
//   SOAP_REGISTRO(clTablas, SOAP_CAMPO(IdRespuesta), SOAP_OPCIONAL(MensajeRespuesta), ...)
// defines clTablas::Descriptor(). The element name is the member's name.
#define SOAP_REGISTRO(Tipo, ...)                                                                        \
  const ::zarvo::backoffice::soap::DescriptorRegistro& Tipo::Descriptor() {                             \
    using R = Tipo;                                                                                     \
    static const ::zarvo::backoffice::soap::DescriptorRegistro d{QStringLiteral(#Tipo), {__VA_ARGS__}}; \
    return d;                                                                                           \
  }
// A required field (numbers, decimals, date-times, nillable integers, enums, required texts).
#define SOAP_CAMPO(miembro) ::zarvo::backoffice::soap::CampoDe<R, &R::miembro>(#miembro)
// A required field whose element name differs from the member's.
#define SOAP_CAMPO_COMO(miembro, elemento) ::zarvo::backoffice::soap::CampoDe<R, &R::miembro>(elemento)
// An optional field with its flag `miembro_Specified` (texts, bytes, records, arrays).
#define SOAP_OPCIONAL(miembro) \
  ::zarvo::backoffice::soap::CampoDe<R, &R::miembro, &R::miembro##_Specified>(#miembro)
// An array whose items are not named after their record type.
#define SOAP_ARREGLO_ITEMS(miembro, item) \
  ::zarvo::backoffice::soap::CampoDe<R, &R::miembro, &R::miembro##_Specified>(#miembro, item)

#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <span>
#include <type_traits>

#include "backoffice/soap/Registro.h"

namespace zarvo::backoffice {

// The generic single answer that many services share.
struct respuesta {
  int idRespuesta = 0;  // 0 = success
  QString mensajeRespuesta;
  bool mensajeRespuesta_Specified = false;
  QString valorRespuesta;  // a value carried back: a new id, a boolean as text
  bool valorRespuesta_Specified = false;
  static const soap::DescriptorRegistro& Descriptor();
};

namespace soap {

// The status an answer carries (0 = success) and its message.
struct EstadoRespuesta {
  int Id = 0;
  QString Mensaje;
  bool Exito() const { return Id == 0; }
};

// Status of one record. Records with a status part carry it in IdRespuesta
// and MensajeRespuesta; the few without one say where theirs is with a
// member function EstadoElemento(). Records whose status element is never
// read have neither, and asking for it does not compile.
template <class R>
EstadoRespuesta EstadoDe(const R& r) {
  if constexpr (requires { r.EstadoElemento(); })
    return r.EstadoElemento();
  else
    return {r.IdRespuesta, r.MensajeRespuesta};
}
inline EstadoRespuesta EstadoDe(const respuesta& r) { return {r.idRespuesta, r.mensajeRespuesta}; }

// The usual array answer: element 0 is the status and the rows follow it.
// An answer of no elements has no status.
template <class R>
std::optional<EstadoRespuesta> EstadoPrimerElemento(const QList<R>& elementos) {
  if (elementos.isEmpty()) return std::nullopt;
  return EstadoDe(elementos.front());
}
template <class R>
std::span<const R> FilasTrasEstado(const QList<R>& elementos) {
  if (elementos.size() < 2) return {};
  return std::span<const R>(elementos.constData() + 1, elementos.size() - 1);
}
// The rows are a view: the answer must outlive them.
template <class R>
void FilasTrasEstado(QList<R>&&) = delete;

// The answer whose status comes last (the manager users): rows are the
// elements before it.
template <class R>
std::optional<EstadoRespuesta> EstadoUltimoElemento(const QList<R>& elementos) {
  if (elementos.isEmpty()) return std::nullopt;
  return EstadoDe(elementos.back());
}
template <class R>
std::span<const R> FilasAntesDeEstado(const QList<R>& elementos) {
  if (elementos.size() < 2) return {};
  return std::span<const R>(elementos.constData(), elementos.size() - 1);
}
template <class R>
void FilasAntesDeEstado(QList<R>&&) = delete;

// A stock tuple has no status element: every item of Item3 is a row, and
// Item1 and Item2 are not read.
template <class T>
std::span<const typename decltype(T::Item3)::value_type> FilasDeTupla(const T& tupla) {
  return std::span(tupla.Item3.constData(), tupla.Item3.size());
}
template <class T>
void FilasDeTupla(T&&) requires(!std::is_lvalue_reference_v<T>) = delete;

}  // namespace soap
}  // namespace zarvo::backoffice

/*
 * Decides whether a product category may be sold at a given moment. The weekday picks one column
 * of the category's row, and then up to three time windows are tried in turn until one contains
 * the time. Errors are thrown on to the caller and not read as a yes or a no.
 */
#include "sale/LNCategoriasHorarios.h"

#include <QTime>
#include <array>
#include <stdexcept>

#include "core/formats/Textos.h"
#include "core/store/BaseDatos.h"

namespace zarvo {

namespace {

// By QDate::dayOfWeek() (1 Monday ... 7 Sunday): the locale's day names
// never pick the column.
// The day columns, in QDate::dayOfWeek() order.
constexpr std::array<bd::Identificador, 7> kColumnasDia{"Lun", "Mar", "Mie", "Jue", "Vie", "Sab", "Dom"};

// Seconds are optional: "9:05" is read as 9:05:00, so a closing time without seconds ends on the
// full minute.
QTime LeerHora(const QString& texto) {
  const QString t = texto.trimmed();
  QTime hora = QTime::fromString(t, QStringLiteral("H:mm:ss"));
  if (!hora.isValid()) hora = QTime::fromString(t, QStringLiteral("H:mm"));
  if (!hora.isValid())
    throw std::runtime_error("Hora no válida en el horario de la categoría: " + t.toStdString());
  return hora;
}

}  // namespace

std::optional<QString> ValidarHorarioCategoria(bd::Conexion& conexion, int idCategoria,
                                               const QDateTime& ahora) {
  if (idCategoria <= 0) return std::nullopt;
  const int dia = ahora.date().dayOfWeek();
  if (dia < 1 || dia > 7) throw std::invalid_argument("Fecha no válida para el horario de la categoría");
  // A column name cannot be a bound parameter; it comes from the fixed list, with Monday (1) at
  // index 0.
  bd::Sentencia consulta = conexion.Preparar(
      QByteArray("SELECT ") + kColumnasDia[dia - 1] +
      " AS Dia, Horario1, Horario2, Horario3, Horario1HoraInicio, Horario1HoraFin, Horario2HoraInicio, "
      "Horario2HoraFin, Horario3HoraInicio, Horario3HoraFin, Mensaje FROM IdsCategoriasHorarios "
      "WHERE IdCategoria = :PIdCategoria AND Baja = 0");
  consulta.Enlazar("PIdCategoria", idCategoria);
  if (!consulta.Siguiente()) return std::nullopt;
  if (!TextoABooleano(consulta.Texto("Dia"))) return std::nullopt;

  const QTime hora = ahora.time();
  // Dropping the milliseconds keeps 14:00:00.500 inside a window that ends at 14:00:00.
  const QTime alSegundo(hora.hour(), hora.minute(), hora.second());
  for (int v = 1; v <= 3; ++v) {
    const QByteArray h = "Horario" + QByteArray::number(v);
    // Hours of a window not in use are never parsed, so they may be empty.
    if (!TextoABooleano(consulta.Texto(h.toStdString()))) continue;
    const QTime inicio = LeerHora(consulta.Texto((h + "HoraInicio").toStdString()));
    const QTime fin = LeerHora(consulta.Texto((h + "HoraFin").toStdString()));
    if (inicio <= alSegundo && alSegundo <= fin) return std::nullopt;
  }
  return consulta.Texto("Mensaje");
}

}  // namespace zarvo

/*
 * Turns the text of a company's sale settings into flags and a percentage. The cost rules come
 * from one query whose rows are gathered by name and then parsed; the delete permission goes
 * through the single-value reader. The two public functions fail in opposite ways: a failed read
 * of the cost rules leaves as an exception, while a failed read of the permission is logged and
 * answered with true.
 */
#include "sale/LNConfiguracionesVenta.h"

#include <QHash>
#include <optional>

#include "core/LecturaFallida.h"
#include "core/Logs.h"
#include "core/formats/Textos.h"
#include "core/store/BaseDatos.h"

namespace zarvo {

namespace {

// The setting's value; nullopt without a row. Throws on a store failure.
std::optional<QString> LeerValor(bd::Conexion& conexion, int idEmpresa, const QString& configuracion) {
  bd::Sentencia consulta = conexion.Preparar(
      "SELECT Valor FROM Configuraciones WHERE Configuracion = :PConfiguracion AND IdEmpresa = :PIdEmpresa");
  consulta.Enlazar("PConfiguracion", configuracion).Enlazar("PIdEmpresa", idEmpresa);
  if (!consulta.Siguiente()) return std::nullopt;
  return consulta.Texto("Valor");
}

// The text is trimmed first, so " true " is on, while "2" or "yes" is off. An odd text never
// throws here, unlike in TextoABooleano.
bool Encendida(const std::optional<QString>& valor) {
  if (!valor) return false;
  const QString t = valor->trimmed();
  return t == QLatin1String("1") || t == QLatin1String("-1") ||
         t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// " 12.5 " gives 12.5, but "12,5" and "12.5%" do not parse and give 0. A negative number passes
// through as it is.
double Porcentaje(const std::optional<QString>& valor) {
  if (!valor) return 0;
  bool ok = false;
  const double v = valor->trimmed().toDouble(&ok);  // C locale: "12.5"
  return ok ? v : 0;
}

}  // namespace

ReglasCosto ObtenerReglasCosto(bd::Conexion& conexion, int idEmpresa) {
  const QString validar = QStringLiteral("ValidacionCostoProductoParaVenta");
  const QString porMargen = QStringLiteral("ValidacionCostoProductoPorMargenUtilidad");
  const QString masPorcentaje = QStringLiteral("MasPorcentajeCostoProductoParaVenta");
  ReglasCosto reglas;
  try {
    // The three in one read; of a setting stored twice, its first row.
    bd::Sentencia consulta = conexion.Preparar(
        "SELECT Configuracion, Valor FROM Configuraciones WHERE IdEmpresa = :PIdEmpresa AND Configuracion IN "
        "(:PValidar, :PPorMargen, :PMasPorcentaje) ORDER BY rowid");
    consulta.Enlazar("PIdEmpresa", idEmpresa)
        .Enlazar("PValidar", validar)
        .Enlazar("PPorMargen", porMargen)
        .Enlazar("PMasPorcentaje", masPorcentaje);
    QHash<QString, QString> valores;
    while (consulta.Siguiente()) {
      const QString configuracion = consulta.Texto("Configuracion");
      // QHash::insert replaces a value already there, so without this test the last row would win:
      // "1" followed by "0" has to stay "1".
      if (!valores.contains(configuracion)) valores.insert(configuracion, consulta.Texto("Valor"));
    }
    const auto valor = [&valores](const QString& clave) {
      return valores.contains(clave) ? std::optional<QString>(valores.value(clave)) : std::nullopt;
    };
    reglas.ValidarCosto = Encendida(valor(validar));
    reglas.PorMargenUtilidad = Encendida(valor(porMargen));
    reglas.MasPorcentaje = Porcentaje(valor(masPorcentaje));
  } catch (const std::exception& e) {
    // This throws, so half-filled rules never reach the caller.
    LecturaNoHecha(QStringLiteral("Error al obtener las validaciones de costo del producto: "),
                   QStringLiteral("No se pudo leer la validación del costo del producto"), e);
  }
  return reglas;
}

bool SolicitarAutorizacionEliminarProducto(bd::Conexion& conexion, int idEmpresa) {
  try {
    const std::optional<QString> valor =
        LeerValor(conexion, idEmpresa, QStringLiteral("SolicitarAutorizacionEliminarProductoDeVenta"));
    // No row stops at the first operand and gives false. An unreadable text makes TextoABooleano
    // throw inside the try, so it ends in the true below.
    return valor && TextoABooleano(*valor);
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al obtener SolicitarAutorizacionEliminarProductoDeVenta: ") +
                           QString::fromUtf8(e.what()));
  }
  return true;
}

}  // namespace zarvo

/*
 * Cleans typed numbers, checks the health of the local SQLite store and picks the decimal masks of
 * a company. The functions share no state. The two that take a connection catch std::exception
 * themselves, log it and still return a usable result, so their callers get an answer instead of a
 * store error.
 */
#include "core/modules/LNUtilerias.h"

#include "core/Logs.h"
#include "core/formats/Mascaras.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"

namespace zarvo {

// A minus sign is dropped like any other character, so "-5" gives "5", and a lone "." comes back
// as it is; "1.234.50" has two points and gives the empty text.
QString FiltrarNumeroDecimal(const QString& texto) {
  QString resultado;
  for (const QChar c : texto)
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')) resultado += c;
  return resultado.count(QLatin1Char('.')) > 1 ? QString() : resultado;
}

TRespuesta VAlidarEstutsBD(bd::Conexion& conexion) {
  TRespuesta respuesta{0, QStringLiteral("Éxito!"), QStringLiteral("True"), {}};
  try {
    // The row itself is not looked at: this query matters only if it throws.
    conexion.Preparar("SELECT * FROM sqlite_master WHERE type = :PTipo")
        .Enlazar("PTipo", QStringLiteral("table"))
        .Siguiente();
    {
      bd::Sentencia integridad = conexion.Preparar("PRAGMA integrity_check");
      // Only an exact "ok" is healthy: any other text names a fault.
      const bool hayFila = integridad.Siguiente();
      const QString resultado = hayFila ? integridad.Texto("integrity_check") : QString();
      if (resultado != QLatin1String("ok"))
        return {-1, kBaseInestable, QStringLiteral("False"),
                hayFila ? resultado : QStringLiteral("La verificación de integridad no devolvió resultado")};
    }
    // One step per table is enough: an empty table passes, while a query that throws ends the loop
    // and lands in the catch below.
    for (const TablaEsquema& tabla : TablasPorNombre())
      conexion.Preparar(QByteArray("SELECT ") + tabla.Sondeo + " from " + tabla.Nombre).Siguiente();
  } catch (const std::exception& error) {
    respuesta = RespuestaFallida(kBaseInestable, error);
    // RespuestaFallida leaves this field empty, so it has to be set after the assignment, not
    // before.
    respuesta.ValorRespuesta = QStringLiteral("False");
    EscribirLogExcepciones(QStringLiteral("Error al Validar Estatus BD. LNUtilerias.VAlidarEstutsBD: ") +
                           respuesta.DetalleTecnico);
  }
  return respuesta;
}

Mascaras CargarFormatoDecimales(bd::Conexion& conexion, int idEmpresa) {
  try {
    int decimales = 2;
    {
      bd::Sentencia consulta =
          conexion.Preparar("Select NumeroDecimales from IdsEmpresa WHERE IdEmpresa = :PIdEmpresa");
      consulta.Enlazar("PIdEmpresa", idEmpresa);
      // No row or a blank value keeps the 2 set above; text such as "abc" fails toInt and throws,
      // which logs it and returns the fallback masks.
      if (consulta.Siguiente() && !consulta.Texto("NumeroDecimales").trimmed().isEmpty()) {
        bool entero = false;
        decimales = consulta.Texto("NumeroDecimales").trimmed().toInt(&entero);
        if (!entero)
          throw std::runtime_error("'" + consulta.Texto("NumeroDecimales").toStdString() +
                                   "' is not a valid integer value");
      }
    }
    return MascarasPorDecimales(decimales);
  } catch (const std::exception& error) {
    EscribirLogExcepciones(QStringLiteral("Error al obtener Cantidad Decimales: ") +
                           QString::fromUtf8(error.what()));
    return MascarasPorDecimales(kDecimalesPredeterminados);
  }
}

}  // namespace zarvo

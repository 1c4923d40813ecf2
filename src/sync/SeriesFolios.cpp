/*
 * Works out the next folio of a register's four series from the last folios downloaded, raising
 * each one to the stored folio where that is further on. Series, last folios and column names are
 * tied together only by their index, so the arrays must share one order.
 */
#include "sync/SeriesFolios.h"

#include "core/Logs.h"
#include "core/store/BaseDatos.h"

namespace zarvo::sync {
namespace {

// The stored columns of each series and its next folio, in the order of SeriesFolios.
constexpr const char* kSeries[4] = {"SerieVenta", "SerieVentaCredito", "SerieFactura", "SerieFacturaCredito"};
constexpr const char* kFolios[4] = {"FolioVenta", "FolioVentaCredito", "FolioFactura", "FolioFacturaCredito"};

}  // namespace

SeriesFolios SiguientesFolios(const std::array<QString, 4>& series, const std::array<int, 4>& ultimos,
                              int idCaja) {
  SeriesFolios resultado;
  resultado.IdCaja = idCaja;
  for (std::size_t i = 0; i < 4; ++i) {
    resultado.Serie[i] = series[i];
    // Widened before adding, so a last folio at the top of the int range does not overflow.
    resultado.Folio[i] = QString::number(qint64(ultimos[i]) + 1);
  }
  return resultado;
}

SeriesFolios CompararSeriesFolios(bd::Conexion& conexion, const std::array<QString, 4>& series,
                                  const std::array<int, 4>& ultimos, int idCaja, int idEmpresa) {
  try {
    bd::Sentencia guardada = conexion.Preparar(
        "SELECT * FROM idsInformacionVendedor WHERE IdCaja = :PIdCaja AND IdEmpresa = :PIdEmpresa");
    guardada.Enlazar("PIdCaja", idCaja).Enlazar("PIdEmpresa", idEmpresa);
    SeriesFolios resultado = SiguientesFolios(series, ultimos, idCaja);
    if (!guardada.Siguiente()) return resultado;
    for (std::size_t i = 0; i < 4; ++i) {
      // A changed series keeps the downloaded folio, and its stored one is not even parsed. For an
      // unchanged series with last folio 120, a stored 125 stays 125, while a stored 100 gives
      // 121.
      if (guardada.Texto(kSeries[i]) != series[i]) continue;
      bool numero = false;
      const qint64 siguienteGuardado = guardada.Texto(kFolios[i]).trimmed().toLongLong(&numero);
      // Caught below, which also discards the folios already merged in this call.
      if (!numero) throw std::runtime_error(std::string("the stored ") + kFolios[i] + " is not a number");
      if (siguienteGuardado > qint64(ultimos[i]) + 1) resultado.Folio[i] = QString::number(siguienteGuardado);
    }
    return resultado;
  } catch (const std::exception& e) {
    EscribirLogExcepciones(
        QStringLiteral("Error al comparar series y folios. LNCajas.CompararSeriesFolios: ") +
        QString::fromUtf8(e.what()));
    return {};
  }
}

}  // namespace zarvo::sync

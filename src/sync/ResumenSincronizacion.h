#pragma once

// The synchronisation summary without its screen: the local row count of
// each catalogue against the back office's, the texts of its failures, the
// re-download of the catalogues whose counts differ, and the legend of the
// last synchronisation.

#include <QList>
#include <QLocale>
#include <QString>
#include <exception>
#include <optional>

#include "core/store/BaseDatos.h"
#include "sync/ContextoDescarga.h"

namespace zarvo::sync {

struct FilaResumen {
  QString Catalogo;  // the back office's table name, as it sent it
  int RegistrosLocal = 0;
  int RegistrosWeb = 0;
};

struct ResumenSincronizacion {
  QList<FilaResumen> filas;
  bool sinDiferencias = true;
  // The stored last-synchronisation text; none without its row.
  std::optional<QString> ultimaSincronizacion;
};

// Valor 1 lists only the tables whose counts differ; any other value lists
// every table. Counts per company are summed over `empresas`. A refused
// answer, or one without tables, throws: it is not "no differences".
ResumenSincronizacion ValidarRegistrosLocalVSWeb(bd::Conexion& conexion, const ParametrosDescarga& parametros,
                                                 const QList<int>& empresas, int valor);

// The local rows of a back-office table name (trimmed, any case); 0 for a
// name the terminal does not keep.
int ObtenerConteoRegistrosLocal(bd::Conexion& conexion, const QString& tabla, const QList<int>& empresas);

// What the summary shows and logs when it fails.
struct TextosError {
  QString mostrado;
  QString registrado;
};
TextosError TextoErrorResumen(const std::exception& e);

// Downloads again, with the per-catalogue refreshes, the catalogues of
// `filas` whose counts differ, for every stored company. Only the six
// catalogues the terminal can refresh alone are taken. A failure is logged
// and ends the remaining rows.
void SincronizarCatalogosConDiferencias(ContextoDescarga& c, const QList<FilaResumen>& filas);

// "Última sincronización: " + the stored date in the locale's 12-hour form;
// empty without its row. A malformed stored date throws.
QString ObtenerLeyendaUltimaSincronizacion(bd::Conexion& conexion, const QLocale& locale = QLocale());
// The same for the screens' labels: none when empty or unreadable (logged),
// so that the labels keep what they show.
std::optional<QString> LeyendaParaEtiquetas(bd::Conexion& conexion, const QLocale& locale = QLocale());

}  // namespace zarvo::sync

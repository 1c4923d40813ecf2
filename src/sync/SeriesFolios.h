#pragma once

#include <QString>
#include <array>

namespace zarvo::bd {
class Conexion;
}

namespace zarvo::sync {

// The four series of a register (sale, credit sale, invoice, credit
// invoice), each with the next folio to use, as stored texts.
struct SeriesFolios {
  int IdCaja = 0;  // 0: the reconciliation failed
  std::array<QString, 4> Serie;
  std::array<QString, 4> Folio;
};

// The answer's series with their next folios (the answer carries the last
// folio used).
SeriesFolios SiguientesFolios(const std::array<QString, 4>& series, const std::array<int, 4>& ultimos,
                              int idCaja);

// Merges a register's downloaded series and last folios with the register
// stored under idCaja and idEmpresa: a series that changed restarts at the
// downloaded folio + 1; one that did not keeps the larger of its stored next
// folio and the downloaded folio + 1, so a download never lowers a folio.
// Nothing stored: the downloaded series with each folio + 1. On a failure
// (a stored folio that is not a number, a store error) the failure is
// logged and the result has IdCaja 0.
SeriesFolios CompararSeriesFolios(bd::Conexion& conexion, const std::array<QString, 4>& series,
                                  const std::array<int, 4>& ultimos, int idCaja, int idEmpresa);

}  // namespace zarvo::sync

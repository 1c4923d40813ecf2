#pragma once

// The per-catalogue downloads: each refreshes one local catalogue table (or
// one company's or package's share of it) from one back-office operation.
// They are steps of the complete download and run inside its transaction:
// none starts, commits or rolls back one, so outside a transaction each
// statement takes effect at once. They report only to the exception log and
// the panel; ErrorDescargaCatalogo of the context is true after an answer
// that could not be used and false after one that was stored. A row that
// cannot be stored is logged and left out; a failed delete or look-up
// throws to the caller.

#include <QList>
#include <QString>
#include <optional>

#include "backoffice/wsConfiguracion.h"
#include "core/store/BaseDatos.h"
#include "sync/ContextoDescarga.h"

namespace zarvo::sync {

// Matched by the back office's id: updated in place or inserted.
void ActualizarProductosCapas(ContextoDescarga& c, int idEmpresa);
void ActualizarProductosCaracteristicas(ContextoDescarga& c, int idEmpresa);
// All of the company's stock rows replaced.
void ActualizarExistenciaCapas(ContextoDescarga& c, int idEmpresa);
void ActualizarExistenciaCaracteristicas(ContextoDescarga& c, int idEmpresa);
// The row with the same id deleted just before each insert.
void ActualizarPromociones(ContextoDescarga& c, int idEmpresa);
void ActualizarPromocionesAplica(ContextoDescarga& c, int idEmpresa);
void ActualizarUnidadesDeMedida(ContextoDescarga& c, int idEmpresa);
void ActualizarConversionesUnidadesMedida(ContextoDescarga& c, int idEmpresa);
void ActualizarCategoriasProductos(ContextoDescarga& c);
// The rates of today (from 00:00 until now, sent in UTC).
void ActualizarTiposCambio(ContextoDescarga& c);
// The whole table replaced.
void ActualizarConceptosSkims(ContextoDescarga& c);
void ActualizarVendedores(ContextoDescarga& c);
void ActualizarUsuariosGerente(ContextoDescarga& c);
// The package's lines replaced; no progress.
void ActualizarDetallesPaquete(ContextoDescarga& c, int idPaquete);
// The register's forms of payment replaced, only from an answer whose
// status is success; a failed call or row leaves quietly. Also run by the
// set-up of a user new to the terminal, once per register.
void ActualizarFormasPagoPorCaja(ContextoDescarga& c, int idCaja);

// The plain downloads.
// The currency of each of the company's ten price lists; the company's rows replaced.
void ActualizarEmpresasExtras(ContextoDescarga& c, int idEmpresa);
// Sale hours of the product categories; the row with the same id replaced.
void ActualizarCategoriasHorarios(ContextoDescarga& c);
// Every currency of every company replaced.
void ActualizarMonedas(ContextoDescarga& c);
// The packages, each followed by its lines; the row with the same id replaced.
void ActualizarPaquetes(ContextoDescarga& c, int idEmpresa);

// Deletes the stored company settings whose pair of IdConfiguracion and
// IdEmpresa is not among the data rows of the settings answer (element 0 is
// its status). Catches nothing.
void DepurarConfiguraciones(bd::Conexion& conexion, const QList<backoffice::clConfiguracion>& respuesta);

// Deletes the stored taxes of a product that repeat the given one (same
// type, tax, factor type and rate), with one statement prepared for the
// whole run. A failure is logged and swallowed.
class ImpuestosDuplicados {
 public:
  explicit ImpuestosDuplicados(bd::Conexion& conexion) : conexion_(conexion) {}
  void Validar(const QString& tipo, const QString& impuesto, const QString& tipoFactor, int idProducto,
               double tasaOCuota);

 private:
  bd::Conexion& conexion_;
  std::optional<bd::Sentencia> borrado_;
};

}  // namespace zarvo::sync

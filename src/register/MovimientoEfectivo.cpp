/*
 * Takes a cash withdrawal or deposit from the cashier's entry to a stored skim.
 * RequiereAutorizacionRetirosDepositos reads whether a manager's key is wanted,
 * ValidarCapturaMovimientoEfectivo checks what was typed against the drawer, and
 * RegistrarMovimientoEfectivo writes the movement under the register's open shift. The last one
 * repeats only the checks of type and amount and never looks at the drawer, so the validation has
 * to come first.
 */
#include "register/MovimientoEfectivo.h"

#include <cmath>
#include <stdexcept>

#include "core/Logs.h"
#include "core/formats/Mascaras.h"
#include "core/formats/Textos.h"
#include "core/store/BaseDatos.h"
#include "register/LNSkims.h"
#include "register/LNTurnos.h"

namespace zarvo {

bool RequiereAutorizacionRetirosDepositos(bd::Conexion& conexion, int idEmpresa) {
  try {
    bd::Sentencia consulta = conexion.Preparar(
        "SELECT Valor FROM Configuraciones WHERE Configuracion = :PConfiguracion AND IdEmpresa = "
        ":PIdEmpresa");
    consulta.Enlazar("PConfiguracion", QStringLiteral("SolicitarAutorizacionRetirosDepositos"))
        .Enlazar("PIdEmpresa", idEmpresa);
    if (!consulta.Siguiente()) return false;
    return TextoABooleano(consulta.Texto("Valor"));
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al obtener SolicitarAutorizacionRetirosDepositos: ") +
                           QString::fromUtf8(e.what()));
  }
  // Reached only after a caught failure; the paths that read the setting have already returned.
  return true;
}

QString ValidarCapturaMovimientoEfectivo(const CapturaMovimientoEfectivo& c, const CajonEfectivo& cajon) {
  if (!c.ConceptoSeleccionado) return QStringLiteral("Debe seleccionar un Concepto");
  const QString importe = c.Importe.trimmed();
  if (importe.isEmpty()) return QStringLiteral("El campo Importe es obligatorio");
  if (c.FilaGerenteVisible && !c.GerenteSeleccionado) return QStringLiteral("Debe seleccionar un Gerente");
  if (c.SeccionGerenteVisible && c.Clave.trimmed().isEmpty())
    return QStringLiteral("El campo Clave es obligatorio");
  bool numero = false;
  const double valor = importe.toDouble(&numero);
  if (!numero || !std::isfinite(valor)) return QStringLiteral("El Importe no es un número válido");
  if (valor < 0) return QStringLiteral("El Importe debe ser mayor o igual a 0");
  if (!DentroDelMaximoCaptura(valor)) return kImporteMovimientoExcedeMaximo;
  if (c.IdTipoSkim != kSkimRetiro) return {};
  // The drawer as it would be without it, counted as the cut counts it: what
  // was put in can be taken out again, to the cent.
  CajonEfectivo despues = cajon;
  // The withdrawal goes in as a negative amount, at rate 1 when the rate is not positive. With
  // 100.00 of base currency in the drawer, taking 100.00 leaves 0 and passes, while 100.01 leaves
  // -0.01 and is refused.
  despues.Agregar(c.ClaveMoneda, c.ValorTipoCambio > 0 ? c.ValorTipoCambio : 1, -valor);
  if (despues.Valor() < 0) return kErrorImporteRetiro;
  return {};
}

MovimientoRegistrado RegistrarMovimientoEfectivo(bd::Conexion& conexion,
                                                 const SolicitudMovimientoEfectivo& sol) {
  // Written as !(Importe >= 0) so that NaN is refused too; Importe < 0 would let it through.
  if ((sol.IdTipoSkim != kSkimRetiro && sol.IdTipoSkim != kSkimDeposito) || !(sol.Importe >= 0) ||
      !DentroDelMaximoCaptura(sol.Importe))
    throw std::runtime_error("No se pudo Agregar el Retiro/Deposito");
  bd::Transaccion transaccion(conexion);
  MovimientoRegistrado r;
  r.Turno = ObtenerTurnoAbiertoPorIdCaja(conexion, sol.IdCaja);
  if (r.Turno.IdTurno <= 0) {
    // The register's id stands for the seller: nothing reads it back.
    r.Turno = InsertarTurnoLocal(conexion, sol.IdCaja, sol.IdCaja, sol.Ahora);
    r.TurnoNuevo = true;
  }
  if (r.Turno.IdTurno <= 0) throw std::runtime_error("No se pudo obtener un Turno");
  r.Skim.IdTurno = r.Turno.IdTurno;
  r.Skim.IdTipoSkim = sol.IdTipoSkim;
  r.Skim.IdCaja = sol.IdCaja;
  r.Skim.Fecha = sol.Ahora;
  r.Skim.Importe = sol.Importe;
  r.Skim.IdConceptoSkim = sol.IdConceptoSkim;
  r.Skim.IdEmpresa = sol.IdEmpresa;
  r.Skim.ClaveMoneda = sol.ClaveMoneda;
  // The rate as given: the cut and the cash limit value the skim with it.
  r.Skim.ValorTipoCambio = RedondearTipoCambio(sol.ValorTipoCambio);
  r.Skim.IdSkim = InsertarSkim(conexion, r.Skim);
  // Counted after the insert, so the new skim is included: with two earlier ones in the shift,
  // this is number 3.
  r.Numero = ContarSkimsPorIdTurno(conexion, r.Turno.IdTurno);
  transaccion.Confirmar();
  return r;
}

}  // namespace zarvo

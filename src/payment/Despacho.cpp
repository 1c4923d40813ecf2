/*
 * Decides which document a print request produces and drives the outputs that produce it.
 * PlanificarImpresion turns the origin, the user's two methods and the synchronisation state into
 * a plan without side effects, and Ejecutar carries that plan out through SalidasImpresion.
 * Automatic prints also pass through a set of sale ids kept in memory, which stops a second one
 * for the same sale. Reprints skip the planning and bring their own fixed plan.
 */
#include "payment/Despacho.h"

#include "core/Logs.h"
#include "core/store/BaseDatos.h"

namespace zarvo {

MetodosImpresion ObtenerMetodosImpresion(bd::Conexion& conexion, const QString& usuario) {
  MetodosImpresion m;
  bd::Sentencia s = conexion.Preparar(
      "SELECT TipoImpresion, ImpresoraTicket, Linea1, Linea2, Linea3, Linea4, Linea5, Linea6, Linea7, "
      "Observaciones, LogoEmpresa FROM IdsConfiguracion WHERE Usuario = :PUsuario COLLATE NOCASE LIMIT 1");
  s.Enlazar("PUsuario", usuario.trimmed().toLower());
  if (!s.Siguiente()) return m;
  MetodosDeTipoImpresion(s.Texto("TipoImpresion"), m.ImprimeTicket, m.ImprimeRemision);
  const QString impresora = s.Texto("ImpresoraTicket").trimmed();
  // "NA" stands for no printer chosen, so the field stays empty.
  if (impresora != QLatin1String("NA")) m.ImpresoraTicket = impresora;
  if (m.ImprimeRemision) {
    static constexpr const char* kLineas[] = {"Linea1", "Linea2", "Linea3", "Linea4",
                                              "Linea5", "Linea6", "Linea7"};
    for (const char* columna : kLineas) {
      const QString linea = s.Texto(columna).trimmed();
      if (!linea.isEmpty()) m.LineasRemision << linea;
    }
    m.ObservacionesRemision = s.Texto("Observaciones");
  }
  m.Logo = s.Datos("LogoEmpresa");
  return m;
}

PlanImpresion PlanificarImpresion(OrigenImpresion origen, bool ticket, bool remision, bool sincronizando) {
  using F = PlanImpresion::Formato;
  // Must come before the synchronisation test, since this origin prints even while one is running.
  if (origen == OrigenImpresion::F8) return {F::Remision, 0, false};
  if (sincronizando) return {};
  // After the payment exactly one active method is needed: ticket alone gives one copy, while both
  // or none give an empty plan. The panel's print with both methods active opens the choice
  // instead.
  switch (origen) {
    case OrigenImpresion::DespuesDelPago:
      if (ticket && !remision) return {F::Ticket, 1, false};
      if (remision && !ticket) return {F::Remision, 0, false};
      return {};
    case OrigenImpresion::F7:
      return {F::Ticket, 2, false};
    case OrigenImpresion::Imprimir:
      if (ticket && remision) return {F::Eleccion, 0, false};
      if (ticket) return {F::Ticket, 2, true};
      if (remision) return {F::Remision, 0, true};
      return {};
    case OrigenImpresion::F8:
      break;
  }
  return {};
}

void DespachoImpresion::ImprimirComprobanteVenta(int idVenta) {
  if (idVenta <= 0 || impresas_.contains(idVenta)) return;
  const PlanImpresion plan =
      PlanificarImpresion(OrigenImpresion::DespuesDelPago, ticket_, remision_, salidas_.Sincronizando());
  // Leaves before the sale is recorded, so a request stopped by a synchronisation can still print
  // when it is repeated later.
  if (plan.formato == PlanImpresion::Formato::Nada) return;
  // Recorded before printing: a print that fails is not tried again automatically, and a repeated
  // request during it finds the sale already in the set.
  impresas_.insert(idVenta);
  Ejecutar(plan, idVenta, false);
}

void DespachoImpresion::Imprimir(OrigenImpresion origen, int idVenta) {
  // F8 has no guard, so its plan does not ask.
  const bool sincronizando = origen != OrigenImpresion::F8 && salidas_.Sincronizando();
  Ejecutar(PlanificarImpresion(origen, ticket_, remision_, sincronizando), idVenta, false);
}

QString RechazoReimpresion(int idVenta, const QString& estatus, bool remision) {
  if (idVenta <= 0) return QStringLiteral("Indique un número de venta");
  if (estatus == QLatin1String("CANCELADO") || estatus == QLatin1String("ABIERTO"))
    return remision
               ? QStringLiteral("No se puede imprimir la remisión de ventas en estatus abierto o cancelado")
               : QStringLiteral("No se puede imprimir el ticket de ventas en estatus abierto o cancelado");
  return QString();
}

QString DespachoImpresion::ReimprimirTicket(int idVenta, const QString& estatus) {
  // The empty text also covers this case, so the caller cannot tell a locked reprint from a
  // finished one.
  if (salidas_.Sincronizando()) return QString();
  const QString rechazo = RechazoReimpresion(idVenta, estatus, false);
  if (!rechazo.isEmpty()) return rechazo;
  EscribirLogOperaciones(QStringLiteral("Se reimprimió ticket de venta en pantalla de ventas"));
  Ejecutar({PlanImpresion::Formato::Ticket, 2, false}, idVenta, true);
  return QString();
}

void DespachoImpresion::Ejecutar(const PlanImpresion& plan, int idVenta, bool reimpresion) {
  using F = PlanImpresion::Formato;
  switch (plan.formato) {
    case F::Nada:
      return;
    case F::Ticket:
      // A copy that did not print is not followed by another.
      for (int copia = 0; copia < plan.Copias; ++copia)
        if (!salidas_.Ticket(idVenta, reimpresion)) break;
      break;
    case F::Remision:
      salidas_.Remision(idVenta, reimpresion);
      break;
    case F::Eleccion:
      // Returns without reaching the panel's closing below, because nothing has been printed until
      // the user chooses.
      salidas_.MostrarEleccion();
      return;
  }
  if (plan.CerrarPanel) salidas_.CerrarPanel();
}

}  // namespace zarvo

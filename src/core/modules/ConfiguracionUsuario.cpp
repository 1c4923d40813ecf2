/*
 * Loads, checks and saves a user's settings, kept mainly in the IdsConfiguracion row with that ID.
 * CamposFaltantes and MensajeCamposFaltantes turn an incomplete form into one notice, and
 * PeriodoElegido turns the chosen period into dates. GuardarConfiguracionUsuario then writes the
 * user's row, the register rows, the offered payment forms and the table choices in one
 * transaction. It does not call the form check itself, so that has to happen before it. A few
 * settings reach beyond the one user, as the statements without an ID condition show.
 */
#include "core/modules/ConfiguracionUsuario.h"

#include <cstdint>
#include <limits>

#include "core/Excepciones.h"
#include "core/formats/Fechas.h"
#include "core/formats/Textos.h"
#include "core/modules/LNCajas.h"
#include "core/store/BaseDatos.h"

namespace zarvo {

// A register field can hold a notice instead of a name; any text containing kMarcaSinCaja counts
// as no register, as does an empty one.
bool EsCajaReal(const QString& textoCaja) {
  return !textoCaja.isEmpty() && !textoCaja.contains(QLatin1String(kMarcaSinCaja));
}

// Return registers are the rows with TipoCaja 2. NOCASE makes the user name match in either letter
// case, though SQLite folds only the ASCII letters, so "Ñ" and "ñ" stay different.
ACaja ObtenerCajasDevolucion(bd::Conexion& conexion, const QString& usuario) {
  bd::Sentencia consulta = conexion.Preparar(
      "SELECT * FROM idsInformacionVendedor WHERE TipoCaja = 2 AND Usuario = :PUsuario COLLATE NOCASE");
  consulta.Enlazar("PUsuario", usuario);
  ACaja cajas;
  while (consulta.Siguiente()) cajas << LeerCaja(consulta);
  return cajas;
}

TConfiguracionUsuario LeerConfiguracionUsuario(bd::Conexion& conexion, int id) {
  TConfiguracionUsuario c;
  bd::Sentencia fila = conexion.Preparar("SELECT * FROM IdsConfiguracion WHERE ID = :PID");
  fila.Enlazar("PID", id);
  // With no row for this ID the default object goes back with its Id not filled in; c.Id is set
  // only after a row has been found.
  if (!fila.Siguiente()) return c;
  c.Id = id;
  c.IdEmpresa = fila.Entero("IdEmpresa");
  c.IdVendedorAsociado = fila.Entero("IdVendedorAsociado");
  c.NumeroSucursal = fila.Texto("NumeroSucursal");
  c.NumeroCaja = fila.Texto("NumeroCaja");
  c.NumeroCajaDevolucion = fila.Texto("NumeroCajaDevolucion");
  c.Fuente = fila.Texto("Fuente");
  c.Puntos = fila.Texto("Puntos").trimmed();
  // The position in this list is the index in c.Lineas, so Linea1 goes to element 0.
  // EscribirFilaUsuario binds its parameters in the same order, and the two lists must stay in
  // step.
  static constexpr const char* kLineas[] = {"Linea1", "Linea2", "Linea3", "Linea4",
                                            "Linea5", "Linea6", "Linea7"};
  for (int i = 0; i < 7; ++i) c.Lineas[i] = fila.Texto(kLineas[i]);
  c.Observaciones = fila.Texto("Observaciones");
  c.ImpresoraTicket = fila.Texto("ImpresoraTicket");
  c.DetallesCorteCaja = fila.Texto("DetallesCorteCaja");
  c.TiempoSincronizacion = fila.Texto("TiempoSincronizacion");
  c.TipoImpresion = fila.Texto("TipoImpresion");
  c.SincVentaAuto = fila.Texto("SincVentaAuto");
  c.ActivaSincAut = fila.Texto("ActivaSincAut");
  c.LogoEmpresa = fila.Datos("LogoEmpresa");
  return c;
}

namespace {

// Shared by the reset to one week and the full save, so both store the dates as the same
// FechaCortaTexto text and the name without outer blanks.
void EscribirPeriodo(bd::Conexion& conexion, int id, const TGuardadoConfiguracion::Periodo& periodo) {
  conexion
      .Preparar(
          "UPDATE IdsConfiguracion SET FechaInicioSinc = :PInicio, FechaFinSinc = :PFin, "
          "PeriodoSinc = :PPeriodo WHERE ID = :PID")
      .Enlazar("PInicio", FechaCortaTexto(periodo.Inicio))
      .Enlazar("PFin", FechaCortaTexto(periodo.Fin))
      .Enlazar("PPeriodo", periodo.Nombre.trimmed())
      .Enlazar("PID", id)
      .Ejecutar();
}

// The values of one column; nombre, when given, is bound to :PNombre.
QStringList Columna(bd::Conexion& conexion, QByteArrayView sql, std::string_view columna,
                    const QString* nombre = nullptr) {
  bd::Sentencia consulta = conexion.Preparar(sql);
  // Pass nombre only when the statement contains :PNombre. The pointer is used during this call
  // and not kept, so the address of a caller's parameter is enough.
  if (nombre) consulta.Enlazar("PNombre", *nombre);
  QStringList valores;
  while (consulta.Siguiente()) valores << consulta.Texto(columna);
  return valores;
}

}  // namespace

void ReiniciarPeriodoSincronizacion(bd::Conexion& conexion, int id, const QDate& hoy) {
  // The range runs from seven days back to today: for the 15th it starts on the 8th.
  // PeriodoElegido uses the same span for this name, so change both together.
  EscribirPeriodo(conexion, id, {QLatin1String(kPeriodoUnaSemana), hoy.addDays(-7), hoy});
}

QStringList FormasPagoPorCaja(bd::Conexion& conexion, const QString& nombreCaja) {
  return Columna(conexion, "SELECT FormaPago FROM idsFormasPagoPorCaja Where NombreCaja = :PNombre",
                 "FormaPago", &nombreCaja);
}

QStringList DescripcionesFormasPago(bd::Conexion& conexion) {
  return Columna(conexion, "SELECT Descripcion FROM IdsFormasPago", "Descripcion");
}

QStringList NombresCatalogoFormaPago(bd::Conexion& conexion) {
  return Columna(conexion, "SELECT Nombre FROM IdsCatalogoFormaPago", "Nombre");
}

bool FormaPagoEnCatalogo(bd::Conexion& conexion, const QString& nombre) {
  return !Columna(conexion, "SELECT Nombre FROM IdsCatalogoFormaPago WHERE Nombre = :PNombre", "Nombre",
                  &nombre)
              .isEmpty();
}

void EliminarFormaPagoDeCatalogo(bd::Conexion& conexion, const QString& nombre) {
  conexion.Preparar("DELETE FROM IdsCatalogoFormaPago WHERE Nombre = :PNombre")
      .Enlazar("PNombre", nombre)
      .Ejecutar();
}

// The stored choices win whenever the table has at least one row, and the defaults are then
// ignored, even for names the table lacks. Only an empty table is filled with the defaults, which
// are also what the call returns that first time.
QList<QPair<QString, bool>> CargarTablasAActualizar(bd::Conexion& conexion,
                                                    const QList<QPair<QString, bool>>& predeterminadas) {
  QList<QPair<QString, bool>> guardadas;
  {
    // The inner block ends the life of this statement before the transaction below starts, so the
    // read is not left open while the same table is written.
    bd::Sentencia consulta = conexion.Preparar("SELECT Nombre, Valor FROM IdsTablasAActualizar");
    while (consulta.Siguiente())
      // Other programs have written "-1" and "0"; a value that is neither
      // form throws rather than reading as unchecked.
      guardadas.append({consulta.Texto("Nombre"), TextoABooleano(consulta.Texto("Valor"))});
  }
  if (!guardadas.isEmpty()) return guardadas;
  bd::Transaccion transaccion(conexion);
  bd::Sentencia alta =
      conexion.Preparar("INSERT INTO IdsTablasAActualizar (Nombre, Valor) VALUES (:PNombre, :PValor)");
  for (const auto& [nombre, valor] : predeterminadas) {
    alta.Enlazar("PNombre", nombre)
        .Enlazar("PValor", valor ? QStringLiteral("True") : QStringLiteral("False"));
    alta.Ejecutar();
    // The prepared insert is reused for each pair and has to be reset after it runs before it can
    // take new values and run again.
    alta.Reiniciar();
  }
  transaccion.Confirmar();
  return predeterminadas;
}

// The order of the checks is the order in which the notice lists the fields. Several faults can be
// reported at once, because no check stops the ones after it.
QList<CampoFaltante> CamposFaltantes(const TCamposConfiguracion& c) {
  QList<CampoFaltante> faltan;
  const auto revisar = [&faltan](bool falla, CampoFaltante campo) {
    if (falla) faltan << campo;
  };
  revisar(!c.AlmacenElegido, CampoFaltante::Almacen);
  // Series and folio are asked for only when there is a real register; without one, the register
  // alone is reported rather than three fields for one cause.
  const bool cajaVenta = EsCajaReal(c.CajaVenta);
  revisar(!cajaVenta, CampoFaltante::CajaVenta);
  revisar(cajaVenta && c.SerieVenta.isEmpty(), CampoFaltante::SerieVenta);
  revisar(cajaVenta && c.FolioVenta.isEmpty(), CampoFaltante::FolioVenta);
  // A return register is optional: its absence adds nothing to the list, but once one is chosen
  // its series and folio become required.
  const bool cajaDevolucion = EsCajaReal(c.CajaDevolucion);
  revisar(cajaDevolucion && c.SerieDevolucion.isEmpty(), CampoFaltante::SerieDevolucion);
  revisar(cajaDevolucion && c.FolioDevolucion.isEmpty(), CampoFaltante::FolioDevolucion);
  revisar(c.FormasPago == 0, CampoFaltante::MetodoPago);
  revisar(!c.Ticket && !c.Remision, CampoFaltante::MetodoImpresion);
  revisar(c.Impresora.isEmpty(), CampoFaltante::Impresora);
  revisar(c.Fuente.isEmpty(), CampoFaltante::Fuente);
  revisar(c.TamanoFuente.isEmpty() || c.TamanoFuente == QLatin1String("0"), CampoFaltante::TamanoFuente);
  revisar(c.UrlServiciosWeb.isEmpty(), CampoFaltante::UrlServiciosWeb);
  // The start date matters only for the custom period, since the other periods compute theirs from
  // today. A start equal to today is accepted.
  revisar(c.Periodo == QLatin1String(kPeriodoPersonalizado) && c.FechaInicial > c.Hoy,
          CampoFaltante::FechaInicialFutura);
  revisar(c.Periodo == QLatin1String(kPeriodoSeleccione), CampoFaltante::PeriodoSincronizacion);
  return faltan;
}

QString TextoCampoFaltante(CampoFaltante campo) {
  // There is no default case, so a compiler can warn when a new CampoFaltante has no text here.
  // The return after the switch serves values outside the enumeration.
  switch (campo) {
    case CampoFaltante::Almacen:
      return QStringLiteral("Almacen");
    case CampoFaltante::CajaVenta:
      return QStringLiteral("Caja Venta");
    case CampoFaltante::SerieVenta:
      return QStringLiteral("Serie Venta");
    case CampoFaltante::FolioVenta:
      return QStringLiteral("Folio Venta");
    case CampoFaltante::SerieDevolucion:
      return QStringLiteral("Serie Dev.");
    case CampoFaltante::FolioDevolucion:
      return QStringLiteral("No. Folio Dev.");
    case CampoFaltante::MetodoPago:
      return QStringLiteral("Método de pago");
    case CampoFaltante::MetodoImpresion:
      return QStringLiteral("Indique un método de impresión");
    case CampoFaltante::Impresora:
      return QStringLiteral("Indique una impresora para el Ticket");
    case CampoFaltante::Fuente:
      return QStringLiteral("Indique un tipo de fuente");
    case CampoFaltante::TamanoFuente:
      return QStringLiteral("Indique un tamaño de fuente");
    case CampoFaltante::UrlServiciosWeb:
      return QStringLiteral("Indique una URL para los servicios web");
    case CampoFaltante::FechaInicialFutura:
      return QStringLiteral("No puede asignar una fecha inicial mayor a la fecha actual");
    case CampoFaltante::PeriodoSincronizacion:
      return QStringLiteral("Es necesario indicar un periodo de sincronización");
  }
  return {};
}

// Reads the stored list of printing methods into two flags of which at most one ends up true.
// "Remisión,Ticket" sets both in the loop and the last line then drops remision, so the ticket
// wins. An empty text leaves both false.
void MetodosDeTipoImpresion(const QString& tipoImpresion, bool& ticket, bool& remision) {
  ticket = remision = false;
  for (const QString& pieza : tipoImpresion.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    // The accented word needs QStringLiteral: QLatin1String would read the two UTF-8 bytes of "ó"
    // as two characters and never match.
    if (pieza.contains(QStringLiteral("Remisión")))
      remision = true;
    else if (pieza.contains(QLatin1String("Ticket")))
      ticket = true;
  }
  if (ticket) remision = false;
}

// Joins the texts with commas after the heading and closes with a full stop. An empty list still
// gives the heading, so test the list before showing the message.
QString MensajeCamposFaltantes(const QList<CampoFaltante>& faltan) {
  QStringList textos;
  for (CampoFaltante campo : faltan) textos << TextoCampoFaltante(campo);
  return QLatin1String(kEncabezadoObligatorios) + QLatin1Char(' ') + textos.join(QStringLiteral(", ")) +
         QLatin1Char('.');
}

namespace {

// Parses as 64 bits and then checks the range, so "2147483648" is refused instead of wrapping to a
// negative number when narrowed. Blanks around the number are accepted; an empty text is not.
std::optional<int> LeerEntero(const QString& texto) {
  bool entero = false;
  const qlonglong valor = texto.trimmed().toLongLong(&entero);
  if (!entero || valor < std::numeric_limits<int>::min() || valor > std::numeric_limits<int>::max())
    return std::nullopt;
  return int(valor);
}

}  // namespace

bool EsNumeroEntero(const QString& texto) { return LeerEntero(texto).has_value(); }

// Returns the number written afresh rather than the text typed, so " 0015 " becomes "15". Text
// that EsNumeroEntero rejects throws ErrorConversion here.
QString FolioEntero(const QString& texto) {
  const std::optional<int> folio = LeerEntero(texto);
  if (!folio) throw ErrorConversion(("'" + texto + "' is not a valid integer value").toStdString());
  return QString::number(*folio);
}

std::optional<TGuardadoConfiguracion::Periodo> PeriodoElegido(const QString& nombre,
                                                              const QDate& fechaInicial, const QDate& hoy) {
  if (nombre == QLatin1String(kPeriodoUnaSemana))
    return TGuardadoConfiguracion::Periodo{nombre, hoy.addDays(-7), hoy};
  // addMonths keeps to the last day of a shorter month, so one month back from 31 March is 28 or
  // 29 February.
  if (nombre == QLatin1String(kPeriodoUnMes))
    return TGuardadoConfiguracion::Periodo{nombre, hoy.addMonths(-1), hoy};
  if (nombre == QLatin1String(kPeriodoPersonalizado))
    return TGuardadoConfiguracion::Periodo{nombre, fechaInicial, hoy};
  // Any other name has no dates. A caller that stores this empty result in PeriodoSinc leaves the
  // saved period untouched.
  return std::nullopt;
}

namespace {

// Replaces the whole catalogue: it is emptied and then filled with the chosen names. Each name is
// looked up in IdsFormasPago for its ID and UsaReferencia, and a name not found there is left out.
// It runs inside the caller's transaction, which keeps the delete and the inserts together.
void EscribirFormasPago(bd::Conexion& conexion, const QStringList& nombres) {
  conexion.Ejecutar("DELETE FROM IdsCatalogoFormaPago");
  bd::Sentencia busca =
      conexion.Preparar("SELECT ID, UsaReferencia FROM IdsFormasPago WHERE Descripcion = :PNombre");
  // The same form listed twice is offered once.
  bd::Sentencia alta = conexion.Preparar(
      "INSERT OR IGNORE INTO IdsCatalogoFormaPago (IdCatalogoFormaPago, Nombre, UsaReferencia) "
      "VALUES (:PId, :PNombre, :PUsaReferencia)");
  for (const QString& nombre : nombres) {
    busca.Enlazar("PNombre", nombre);
    if (busca.Siguiente()) {
      alta.Enlazar("PId", busca.Entero64("ID"))
          .Enlazar("PNombre", nombre)
          .Enlazar("PUsaReferencia", busca.Entero64("UsaReferencia"));
      alta.Ejecutar();
      alta.Reiniciar();
    }
    // Only the first match is read, so the lookup is reset here, found or not, before the next
    // name is bound.
    busca.Reiniciar();
  }
}

void EscribirFilaUsuario(bd::Conexion& conexion, int id, const TGuardadoConfiguracion& d) {
  // The seven lines and the remarks are written only when remisión is chosen; otherwise the texts
  // saved earlier stay in the row for later use.
  if (d.Remision) {
    bd::Sentencia lineas = conexion.Preparar(
        "UPDATE IdsConfiguracion SET Linea1 = :PLinea1, Linea2 = :PLinea2, Linea3 = :PLinea3, "
        "Linea4 = :PLinea4, Linea5 = :PLinea5, Linea6 = :PLinea6, Linea7 = :PLinea7, "
        "Observaciones = :PObservaciones WHERE ID = :PID");
    static constexpr const char* kParametros[] = {"PLinea1", "PLinea2", "PLinea3", "PLinea4",
                                                  "PLinea5", "PLinea6", "PLinea7"};
    for (int i = 0; i < 7; ++i) lineas.Enlazar(kParametros[i], d.Lineas[i]);
    lineas.Enlazar("PObservaciones", d.Observaciones).Enlazar("PID", id).Ejecutar();
  }
  // Each yes-or-no column has its own spelling: "-1" and "0" for SincVentaAuto, "true" and "false"
  // for DetallesCorteCaja, "Si" and "No" for ActivaSincAut. LeerConfiguracionUsuario hands these
  // back as plain text, so code that compares them depends on the exact words.
  conexion
      .Preparar(
          "UPDATE IdsConfiguracion SET TipoImpresion = :PTipoImpresion, ImpresoraRemision = '', "
          "NumeroSucursal = :PNumeroSucursal, ImpresoraTicket = :PImpresoraTicket, "
          "URLWebService = :PURLWebService, IdEmpresa = :PIdEmpresa, IdVendedorAsociado = :PIdVendedor, "
          "SincVentaAuto = :PSincVentaAuto, LogoEmpresa = :PLogo, DetallesCorteCaja = :PDetalles, "
          "ActivaSincAut = :PActivaSincAut, Fuente = :PFuente, Puntos = :PPuntos WHERE ID = :PID")
      .Enlazar("PTipoImpresion", d.TipoImpresion)
      .Enlazar("PNumeroSucursal", d.NumeroSucursal)
      .Enlazar("PImpresoraTicket", d.ImpresoraTicket)
      .Enlazar("PURLWebService", d.URLWebService.trimmed())
      .Enlazar("PIdEmpresa", d.IdEmpresa)
      .Enlazar("PIdVendedor", d.IdVendedorAsociado)
      .Enlazar("PSincVentaAuto", d.SincVentaAuto ? QStringLiteral("-1") : QStringLiteral("0"))
      .EnlazarDatos("PLogo", d.LogoEmpresa)
      .Enlazar("PDetalles", d.DetallesCorteCaja ? QStringLiteral("true") : QStringLiteral("false"))
      .Enlazar("PActivaSincAut", d.ActivaSincAut ? QStringLiteral("Si") : QStringLiteral("No"))
      .Enlazar("PFuente", d.Fuente.trimmed())
      .Enlazar("PPuntos", d.Puntos.trimmed())
      .Enlazar("PID", id)
      .Ejecutar();
  // The automatic synchronisation runs for the terminal, not per user.
  conexion.Preparar("UPDATE IdsConfiguracion SET TiempoSincronizacion = :PTiempo")
      .Enlazar("PTiempo", static_cast<std::int64_t>(d.TiempoSincronizacionMs))
      .Ejecutar();
  // An unset optional means "leave as it is", here and in the two steps below: the column keeps
  // its value instead of being cleared.
  if (d.NumeroCaja)
    conexion.Preparar("UPDATE IdsConfiguracion SET NumeroCaja = :PNumeroCaja WHERE ID = :PID")
        .Enlazar("PNumeroCaja", *d.NumeroCaja)
        .Enlazar("PID", id)
        .Ejecutar();
  if (d.CajaDevolucion)
    conexion.Preparar("UPDATE IdsConfiguracion SET NumeroCajaDevolucion = :PNumeroCaja WHERE ID = :PID")
        .Enlazar("PNumeroCaja", d.CajaDevolucion->NombreCaja)
        .Enlazar("PID", id)
        .Ejecutar();
  if (d.PeriodoSinc) EscribirPeriodo(conexion, id, *d.PeriodoSinc);
}

// The return register's series and folio go into the columns named SerieVenta and FolioVenta,
// because each row of this table describes one register whatever its type. The scale address is
// saved by row ID alone and may belong to a register of any type.
void EscribirFilasCajas(bd::Conexion& conexion, const TGuardadoConfiguracion& d) {
  if (d.CajaDevolucion)
    conexion
        .Preparar(
            "UPDATE idsInformacionVendedor SET SerieVenta = :PSerie, FolioVenta = :PFolio "
            "WHERE TipoCaja = 2 AND IdsInfoUsuarioVendedor = :PId")
        .Enlazar("PSerie", d.CajaDevolucion->Serie)
        .Enlazar("PFolio", d.CajaDevolucion->Folio)
        .Enlazar("PId", d.CajaDevolucion->IdsInfoUsuarioVendedor)
        .Ejecutar();
  if (d.UrlBascula)
    conexion
        .Preparar(
            "UPDATE idsInformacionVendedor SET UrlBascula = :PUrlBascula WHERE IdsInfoUsuarioVendedor = :PId")
        .Enlazar("PUrlBascula", d.UrlBascula->Url)
        .Enlazar("PId", d.UrlBascula->IdsInfoUsuarioVendedor)
        .Ejecutar();
}

// The try covers the whole body, including the preparation of the statement, so a failure anywhere
// in it is rethrown with the name of this step. These are updates only: a name without a row
// changes nothing, and the rows are first created by CargarTablasAActualizar.
void EscribirTablasAActualizar(bd::Conexion& conexion, const QList<QPair<QString, bool>>& tablas) try {
  bd::Sentencia cambio =
      conexion.Preparar("UPDATE IdsTablasAActualizar SET Valor = :PValor WHERE Nombre = :PNombre");
  for (const auto& [nombre, valor] : tablas) {
    cambio.Enlazar("PValor", valor ? QStringLiteral("True") : QStringLiteral("False"))
        .Enlazar("PNombre", nombre);
    cambio.Ejecutar();
    cambio.Reiniciar();
  }
} catch (const std::exception& e) {
  throw ErrorPasoConfiguracion(QStringLiteral(" Error al guardar tablas a actualizar : "), e);
}

}  // namespace

// what() keeps the cause's own message, while texto_ holds the text TextoExcepcion builds from the
// cause and the step.
ErrorPasoConfiguracion::ErrorPasoConfiguracion(const QString& paso, const std::exception& causa)
    : std::runtime_error(causa.what()), texto_(TextoExcepcion(causa, paso)) {}

void GuardarConfiguracionUsuario(bd::Conexion& conexion, int id, const TGuardadoConfiguracion& datos) {
  // Whatever cannot be stored is refused before the first write.
  TGuardadoConfiguracion d = datos;
  // Works on the copy, so the caller's data keeps the folio as typed. A folio that is not a whole
  // number throws here, before the transaction opens.
  if (d.CajaDevolucion) d.CajaDevolucion->Folio = FolioEntero(d.CajaDevolucion->Folio);
  bd::Transaccion transaccion(conexion);
  EscribirFormasPago(conexion, d.FormasPago);
  EscribirFilaUsuario(conexion, id, d);
  EscribirFilasCajas(conexion, d);
  EscribirTablasAActualizar(conexion, d.TablasAActualizar);
  // An exception in any step above skips this line, so the changes are confirmed only after all
  // four steps have succeeded.
  transaccion.Confirmar();
}

// Only asks whether at least one row exists, hence the constant column and LIMIT 1; which
// permissions the user has is not looked at.
bool TienePermisosAcceso(bd::Conexion& conexion, int idUsuario) {
  bd::Sentencia consulta =
      conexion.Preparar("SELECT 1 FROM IdsPermisosAcceso WHERE IdUsuario = :PIdUsuario LIMIT 1");
  consulta.Enlazar("PIdUsuario", idUsuario);
  return consulta.Siguiente();
}

}  // namespace zarvo

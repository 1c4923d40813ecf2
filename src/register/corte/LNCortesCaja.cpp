/*
 * Runs a cash cut from the typed amount to the stored rows and the lines to print. AceptarCorte
 * checks the amount, opens the transaction, fixes the set of sales, computes the figures, composes
 * the ticket and stores, in that order, passing the same ventana and contenido along. An exception
 * in any of these steps is logged and turned into a message, and returning without Confirmar
 * undoes the transaction. The other two functions give the figures alone or the ticket alone,
 * reading what they need themselves.
 */
#include "register/corte/LNCortesCaja.h"

#include <cmath>
#include <optional>

#include "core/Logs.h"
#include "core/formats/Mascaras.h"
#include "core/store/BaseDatos.h"

namespace zarvo {

namespace {

// The cut goes over its sales' pages several times (the set, lines and
// movements, payment copies, flags): while it runs they stay in the
// connection's cache, decrypted once, instead of being read and decrypted
// again; the connection's own size comes back after. It grows only as far
// as the pages read.
class PaginasDelCorte {
 public:
  explicit PaginasDelCorte(bd::Conexion& conexion) : conexion_(conexion) {
    bd::Sentencia s = conexion.Preparar("PRAGMA cache_size");
    anterior_ = s.Siguiente() ? s.Entero64En(0) : 0;
    // SQLite takes a negative size as KiB, so this allows 64 MiB; a positive one would count
    // pages. The previous value is read first and kept with its sign, so the destructor restores
    // it in the same unit.
    conexion.Ejecutar("PRAGMA cache_size = -65536");
  }
  ~PaginasDelCorte() {
    // An exception leaving a destructor would end the program, so a failed restore is only logged
    // and the cut's result stands.
    try {
      conexion_.Ejecutar(QByteArray("PRAGMA cache_size = ") + QByteArray::number(anterior_));
    } catch (const std::exception& e) {
      EscribirLogExcepciones(QStringLiteral("No se restableció la caché del corte: ") +
                             QString::fromUtf8(e.what()));
    }
  }
  PaginasDelCorte(const PaginasDelCorte&) = delete;
  PaginasDelCorte& operator=(const PaginasDelCorte&) = delete;

 private:
  bd::Conexion& conexion_;
  qint64 anterior_ = 0;
};

}  // namespace

CifrasCorte CalcularCifrasCorte(bd::Conexion& conexion, const CajaCorte& caja, const VentanaCorte& ventana,
                                double efectivoEntregado) {
  // LeerVentasCorte receives only the connection: the set reaches it through the temporary table,
  // which must be filled first.
  LlenarVentasCorte(conexion, ventana.Ventas);
  return CalcularCifras(caja, ventana.Ventas, LeerVentasCorte(conexion),
                        LeerSkimsTurno(conexion, ventana.IdTurno), efectivoEntregado);
}

QStringList ComponerTicketCorte(bd::Conexion& conexion, const CajaCorte& caja, const DatosTicketCorte& datos,
                                const QDate& hoy) {
  return ComponerTicketCorte(caja, datos, CargarContenidoTicketCorte(conexion, caja, datos), hoy);
}

ResultadoCorte AceptarCorte(bd::Conexion& conexion, const CajaCorte& caja, const QString& efectivoEntregado,
                            const QDateTime& ahora) {
  // Resultado starts as Error, so a return that sets only Mensaje already reports a failure.
  ResultadoCorte r;
  double entregado = 0;
  if (!efectivoEntregado.trimmed().isEmpty()) {
    bool ok = false;
    entregado = efectivoEntregado.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(entregado) || entregado < 0) {
      r.Mensaje = QStringLiteral("Capture un valor válido");
      return r;
    }
    if (!DentroDelMaximoCaptura(entregado)) {
      r.Mensaje = QStringLiteral("El efectivo entregado excede el máximo permitido");
      return r;
    }
  }
  EscribirLogOperaciones(QStringLiteral("Se confirmó corte caja: ") +
                         ahora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
  VentanaCorte ventana;
  CifrasCorte cifras;
  ContenidoTicketCorte contenido;
  // The write lock is taken before the snapshot, so no other connection
  // changes the set between what is counted, printed and stored.
  std::optional<PaginasDelCorte> paginas;
  // Optionals let both be created inside the try and live on until the function returns. Declared
  // after paginas, the transaction is destroyed first, so it has ended before the cache size is
  // restored.
  std::optional<bd::Transaccion> transaccion;
  bool mismoSegundo = false;
  try {
    paginas.emplace(conexion);
    transaccion.emplace(conexion);
    ventana = TomarVentanaCorte(conexion, caja, ahora);
    contenido.Ventas = LeerVentasCorte(conexion);
    contenido.Skims = LeerSkimsTurno(conexion, ventana.IdTurno);
    cifras = CalcularCifras(caja, ventana.Ventas, contenido.Ventas, contenido.Skims, entregado);
    // GuardarCorteTomado repeats this test and throws; asking here too gives the refusal its own
    // message instead of the general storing error.
    mismoSegundo = ExisteCorteEnElSegundo(conexion, caja.IdCaja, ahora);
  } catch (const std::exception& e) {
    r.Mensaje = QStringLiteral(" Error al confirmar el corte de caja : ") + QString::fromUtf8(e.what());
    EscribirLogExcepciones(r.Mensaje);
    return r;
  }
  // Deposits or withdrawals alone are enough for a cut: with no sales and one skim the cut goes
  // on.
  if (ventana.Ventas.isEmpty() && cifras.CantidadSkims == 0) {
    r.Resultado = ResultadoCorte::Estado::SinRegistros;
    r.Mensaje =
        QStringLiteral("No se encontraron registros de ventas o movimientos de efectivo para aplicar corte");
    return r;
  }
  // Nothing to cut is said first; a cut to store waits for the next second.
  if (mismoSegundo) {
    r.Mensaje = kCorteEnElMismoSegundo;
    return r;
  }
  DatosTicketCorte datos;
  datos.FechaCorte = ahora;
  datos.Cifras = cifras;
  datos.Ventas = ventana.Ventas;
  datos.IdTurno = ventana.IdTurno;
  QStringList ticket;
  try {
    LeerNombresCaja(conexion, caja.IdCaja, datos.Caja, datos.Almacen);
    // Ventas and Skims are already in contenido from the snapshot, so the ticket lists the same
    // rows the figures were computed from.
    CompletarContenidoTicketCorte(conexion, caja, ventana.Ventas, contenido);
    // Composed before anything is stored, so a ticket that fails leaves no cut behind.
    ticket = ComponerTicketCorte(caja, datos, contenido, ahora.date());
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral(" Error al generar de corte caja : ") +
                           QString::fromUtf8(e.what()));
    r.Mensaje = QStringLiteral("Ocurrio un error al generar de corte caja");
    return r;
  }
  try {
    r.IdCorte = GuardarCorteTomado(conexion, caja, ventana, cifras, datos.Caja, datos.Almacen, ahora);
    transaccion->Confirmar();
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral(" Error al guardar el corte de caja : ") +
                           QString::fromUtf8(e.what()));
    r.Mensaje = QStringLiteral("Ocurrio un error al guardar el corte de caja");
    return r;
  }
  r.Resultado = ResultadoCorte::Estado::Realizado;
  r.Mensaje = QStringLiteral("Corte realizado correctamente!");
  // Handed over only after the commit, so a cut that was undone returns no lines to print.
  r.Ticket = ticket;
  return r;
}

}  // namespace zarvo

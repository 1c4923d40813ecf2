#pragma once

// The one way a catalogue is downloaded and stored: a download names its
// call, its table and its policies, and GuardarCatalogo does the rest. Each
// policy is a named choice, so that a download's description reads as what
// it does with a failed call, a failed answer and a failed row.

#include <QList>
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

#include "backoffice/soap/ClienteSoap.h"
#include "backoffice/soap/Respuesta.h"
#include "core/Logs.h"
#include "core/store/BaseDatos.h"
#include "sync/ContextoDescarga.h"
#include "sync/EscrituraSoap.h"
#include "sync/PantallaSincronizacion.h"

namespace zarvo::sync {

// A failed answer that ends the run; the failure flag is already set.
class DescargaDetenida : public std::exception {
 public:
  const char* what() const noexcept override { return "download stopped by a failed answer"; }
};

[[noreturn]] inline void Detener(ContextoDescarga& c) {
  c.ErrorDescargaCatalogo = true;
  throw DescargaDetenida();
}

// How the back office is called.
enum class Llamada {
  Protegida,  // a raised call is logged and read as an empty answer; one that returns clears the flag
  ProtegidaSinLimpiar,  // the same, leaving the failure flag as it was
  Directa,              // a raised call reaches the caller and ends the run
};

// Where the answer's status element is: before its rows or after them.
enum class Estado { Primero, Ultimo };

// An answer of fewer than two elements, which holds no row.
enum class SinFilas {
  Falla,     // a failed answer
  SeIgnora,  // nothing stored and the failure flag left as the call left it
  Guarda,    // an empty answer fails; a lone status is judged and stores no row
};

// What a failed answer does.
enum class RespuestaFallida {
  MarcaError,         // sets the failure flag; the run goes on
  SeOmite,            // the run goes on, the flag as the call left it
  DetieneLaCompleta,  // ends the full run; in the incremental one, as SeOmite
  Detiene,            // ends the run in either mode
};

// How the stored rows are replaced.
enum class Reemplazo {
  Ninguno,              // every row inserted (after borrarAntes, when given)
  PorFila,              // the row with the same key deleted before the insert; a failed delete ends the run
  PorFilaBajoSuGuarda,  // the same, a failed delete handled as a failed insert
  PorBusqueda,          // the row with the same key updated in place, else inserted
  // Inserted in the full mode; in the incremental one, as PorBusqueda, and a
  // withdrawn row deleted.
  PorBusquedaEnIncremental,
};

// What a row whose statement fails does; it is always logged.
enum class FilaFallida {
  SeOmite,      // the run goes on without it
  SeReintenta,  // it runs once more, and a second failure ends the run
};

// The log line of a failed row: its text and statement, with or without the
// error itself.
enum class Registro { SoloSentencia, ConError };

// When a failed row's statement is also shown in a message box.
enum class Aviso { Nunca, Siempre, SoloAlInsertarEnIncremental };

// One catalogue as a download stores it. The policies left out are those of
// most steps of the complete download.
template <class R>
struct Catalogo {
  QString nombre = {};  // of the "Error al obtener" line
  QString entidad;      // of the progress, titled "Sincronizando " + entidad; empty: no progress
  std::function<QList<R>()> llamar = {};
  // The same answer in batches while it arrives; when set, it is used
  // instead (the status must come first).
  std::function<void(const backoffice::soap::RecibirLote<R>&)> llamarPorLotes = {};
  Mapa<R> mapa;

  Llamada llamada = Llamada::Protegida;
  Estado estado = Estado::Primero;
  SinFilas sinFilas = SinFilas::Guarda;
  RespuestaFallida respuestaFallida = RespuestaFallida::DetieneLaCompleta;
  Reemplazo reemplazo = Reemplazo::PorBusquedaEnIncremental;
  std::function<void()> borrarAntes = {};  // the scope cleared once, before the rows
  FilaFallida filaFallida = FilaFallida::SeReintenta;
  Registro registro = Registro::ConError;
  Aviso aviso = Aviso::Siempre;

  QString falloInsertar;
  QString falloActualizar = {};
  // After falloActualizar, followed by ": ".
  std::function<QString(const R&)> nombreFila = {};
  QString falloInsertarIncremental = {};  // empty: falloInsertar
  QString tituloIncremental = {};         // empty: the full mode's
  // The status element's success when it is not IdRespuesta.
  std::function<bool(const R&)> exito = {};
  // A withdrawn row: left out in the full mode, deleted in the incremental one.
  std::function<bool(const R&)> baja = {};
  // Runs under the row's guard just before its insert (after the delete
  // of its replaced row), to make room for it.
  std::function<void(const R&)> antesDeInsertar = {};
  // A row the terminal does not take gives the words why: it is not
  // stored, it is logged and shown, and the rest of the answer goes on.
  std::function<std::optional<QString>(const R&)> rechazo = {};
};

// A call under the given policy.
template <class Llamar>
auto Obtener(ContextoDescarga& c, const QString& nombre, Llamar llamar, Llamada llamada = Llamada::Protegida)
    -> decltype(llamar()) {
  if (llamada == Llamada::Directa) return llamar();
  try {
    auto respuesta = llamar();
    if (llamada == Llamada::Protegida) c.ErrorDescargaCatalogo = false;
    return respuesta;
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al obtener ") + nombre + QStringLiteral(": ") +
                           QString::fromUtf8(e.what()));
    return {};
  }
}

namespace detalle {
// A failure of what takes the batches, carried through the call that feeds
// them so that it is not taken for a failure of the call.
struct FallaDelReceptor {
  std::exception_ptr causa;
};
}  // namespace detalle

// A list answer handed to `recibir` in batches while it arrives, the call
// under the given policy. A failure of `recibir` reaches the caller as it
// is. False when a protected call failed (logged): what `recibir` did with
// its batches is the caller's to undo.
template <class R>
bool ObtenerPorLotes(ContextoDescarga& c, const QString& nombre,
                     const std::function<void(const backoffice::soap::RecibirLote<R>&)>& llamar,
                     const backoffice::soap::RecibirLote<R>& recibir, Llamada llamada = Llamada::Protegida) {
  // The rows' message boxes are shown once the answer has ended, however it ends.
  struct AvisosAlTerminar {
    explicit AvisosAlTerminar(ContextoDescarga& c) : c_(c), previos_(c.avisosEnEspera) {
      c.avisosEnEspera = &espera_;
    }
    ~AvisosAlTerminar() {
      c_.avisosEnEspera = previos_;
      for (const QString& texto : espera_) try {
          Avisar(c_, texto);
        } catch (...) {
          // A box that cannot be shown must not hide the answer's own outcome.
        }
    }
    ContextoDescarga& c_;
    QStringList* previos_;
    QStringList espera_;
  } avisos(c);
  const backoffice::soap::RecibirLote<R> aislado = [&recibir](QList<R>& lote) {
    try {
      recibir(lote);
    } catch (...) {
      throw detalle::FallaDelReceptor{std::current_exception()};
    }
  };
  try {
    llamar(aislado);
  } catch (const detalle::FallaDelReceptor& f) {
    std::rethrow_exception(f.causa);
  } catch (const std::exception& e) {
    if (llamada == Llamada::Directa) throw;
    EscribirLogExcepciones(QStringLiteral("Error al obtener ") + nombre + QStringLiteral(": ") +
                           QString::fromUtf8(e.what()));
    return false;
  }
  if (llamada == Llamada::Protegida) c.ErrorDescargaCatalogo = false;
  return true;
}

// Whether a failed row's statement is shown as well as logged.
enum class AvisoFila { Mostrar, Callar };

// One row's statement under the row policies. `ejecutar` runs it (and
// whatever must share its guard).
template <class R, class Ejecutar>
void GuardarFila(ContextoDescarga& c, const Escritura<R>& escritura, const QString& texto,
                 FilaFallida fallida, Registro registro, AvisoFila aviso, Ejecutar ejecutar) {
  try {
    ejecutar();
    return;
  } catch (const std::exception& e) {
    EscribirLogExcepciones(
        texto + escritura.Texto() +
        (registro == Registro::ConError ? QStringLiteral(" ") + QString::fromUtf8(e.what()) : QString()));
    if (aviso == AvisoFila::Mostrar) Avisar(c, escritura.Texto());
    if (fallida == FilaFallida::SeOmite) return;
  }
  ejecutar();
}

// The usual row of the complete download's own steps: logged with its
// error and shown.
template <class R, class Fila>
void GuardarFila(ContextoDescarga& c, Escritura<R>& escritura, const Fila& fila, const QString& texto,
                 FilaFallida fallida) {
  GuardarFila(c, escritura, texto, fallida, Registro::ConError, AvisoFila::Mostrar,
              [&] { escritura.Ejecutar(fila); });
}

// Calls, checks and stores one catalogue, counting its rows on the panel.
// False when its answer failed and the run goes on; the answer is copied
// into `guardada` when given and stored. With `llamarPorLotes` (and the
// status first) the rows are stored in batches while the answer arrives:
// the status is judged on the first batch, the counter's total grows with
// each batch, and an answer that fails half-way takes its stored rows with
// it, as if it had never arrived.
template <class R>
bool GuardarCatalogo(ContextoDescarga& c, const Catalogo<R>& p, QList<R>* guardada = nullptr) {
  namespace soap = backoffice::soap;
  const bool completa = c.modo == Modo::Completo;
  const bool porLotes = p.llamarPorLotes && p.estado == Estado::Primero && !guardada;

  const bool porBusqueda = p.reemplazo == Reemplazo::PorBusqueda ||
                           (p.reemplazo == Reemplazo::PorBusquedaEnIncremental && !completa);
  const bool porFila = p.reemplazo == Reemplazo::PorFila || p.reemplazo == Reemplazo::PorFilaBajoSuGuarda;
  const QString& falloInsertar =
      completa || p.falloInsertarIncremental.isEmpty() ? p.falloInsertar : p.falloInsertarIncremental;
  const AvisoFila avisoInsercion =
      p.aviso == Aviso::Siempre || (p.aviso == Aviso::SoloAlInsertarEnIncremental && !completa)
          ? AvisoFila::Mostrar
          : AvisoFila::Callar;
  const AvisoFila avisoActualizacion = p.aviso == Aviso::Siempre ? AvisoFila::Mostrar : AvisoFila::Callar;
  const bool progreso = !p.entidad.isEmpty();

  enum class Juicio { Pendiente, Ignorada, Fallida, Aceptada };
  Juicio juicio = Juicio::Pendiente;
  std::optional<Escritura<R>> insercion, borrado, busqueda, actualizacion;
  int recibidas = 0;  // rows of the answer so far
  int guardadas = 0;  // rows gone through

  // The status, on the first batch (the whole answer without batches).
  const auto juzgar = [&](const QList<R>& primero) {
    if (primero.size() < 2 && p.sinFilas == SinFilas::SeIgnora) {
      juicio = Juicio::Ignorada;
      return;
    }
    const bool sinEstado = p.sinFilas == SinFilas::Falla ? primero.size() < 2 : primero.isEmpty();
    const R* estado =
        sinEstado ? nullptr : (p.estado == Estado::Primero ? &primero.front() : &primero.back());
    if (!estado || !(p.exito ? p.exito(*estado) : soap::EstadoDe(*estado).Exito())) {
      juicio = Juicio::Fallida;
      return;
    }
    juicio = Juicio::Aceptada;
    if (progreso)
      c.pantalla.Inicio(!completa && !p.tituloIncremental.isEmpty()
                            ? p.tituloIncremental
                            : QStringLiteral("Sincronizando ") + p.entidad,
                        p.entidad, int(primero.size()) - 1);
    if (p.borrarAntes) p.borrarAntes();
    insercion.emplace(p.mapa.Insercion(c.conexion));
    if (porFila || (porBusqueda && p.baja)) borrado.emplace(p.mapa.Borrado(c.conexion));
    if (porBusqueda) {
      busqueda.emplace(p.mapa.Busqueda(c.conexion));
      actualizacion.emplace(p.mapa.Actualizacion(c.conexion));
    }
  };

  const auto guardar = [&](const R& fila) {
    if (const std::optional<QString> motivo = p.rechazo ? p.rechazo(fila) : std::nullopt) {
      EscribirLogExcepciones(falloInsertar + *motivo);
      Avisar(c, *motivo);
    } else if (p.baja && p.baja(fila)) {
      if (porBusqueda) borrado->Ejecutar(fila);
    } else {
      if (p.reemplazo == Reemplazo::PorFila) borrado->Ejecutar(fila);
      if (busqueda && busqueda->Encuentra(fila)) {
        const QString nombre = p.nombreFila ? p.nombreFila(fila) + QStringLiteral(": ") : QString();
        GuardarFila(c, *actualizacion, p.falloActualizar + nombre, p.filaFallida, p.registro,
                    avisoActualizacion, [&] { actualizacion->Ejecutar(fila); });
      } else {
        GuardarFila(c, *insercion, falloInsertar, p.filaFallida, p.registro, avisoInsercion, [&] {
          if (p.reemplazo == Reemplazo::PorFilaBajoSuGuarda) borrado->Ejecutar(fila);
          if (p.antesDeInsertar) p.antesDeInsertar(fila);
          insercion->Ejecutar(fila);
        });
      }
    }
    if (progreso) c.pantalla.Cuenta(++guardadas, p.entidad, recibidas);
  };

  bool primerLote = true;
  bool falloFila = false;
  const auto lote = [&](QList<R>& filas) {
    const bool primero = std::exchange(primerLote, false);
    if (primero) juzgar(filas);
    // The rest of a refused answer is read and dropped.
    if (juicio != Juicio::Aceptada) return;
    qsizetype desde = 0, hasta = filas.size();
    if (primero && p.estado == Estado::Primero) desde = 1;
    if (primero && p.estado == Estado::Ultimo) hasta -= 1;
    recibidas += int(hasta - desde);
    try {
      for (qsizetype i = desde; i < hasta; ++i) guardar(filas[i]);
    } catch (...) {
      falloFila = true;
      throw;
    }
  };

  QList<R> respuesta;
  if (porLotes) {
    std::optional<bd::Transaccion> punto(std::in_place, c.conexion);
    bool llego = false;
    try {
      llego = ObtenerPorLotes<R>(c, p.nombre, p.llamarPorLotes, lote, p.llamada);
    } catch (...) {
      // A failed row ends the run as it does without batches; a failed
      // call takes what came of its answer with it.
      insercion.reset(), borrado.reset(), busqueda.reset(), actualizacion.reset();
      // The row's own error is what the run reports, even when the engine
      // has already ended the transaction and the savepoint with it.
      if (falloFila) try {
          punto->Confirmar();
        } catch (...) {
        }
      throw;
    }
    if (!llego) {
      insercion.reset(), borrado.reset(), busqueda.reset(), actualizacion.reset();
      punto.reset();
      juicio = Juicio::Pendiente;
    }
    if (juicio == Juicio::Pendiente) juzgar({});
    if (punto) punto->Confirmar();
  } else {
    respuesta = Obtener(c, p.nombre, p.llamar, p.llamada);
    if (respuesta.isEmpty())
      juzgar({});
    else
      lote(respuesta);
  }

  if (juicio == Juicio::Ignorada) return false;
  if (juicio == Juicio::Fallida) {
    switch (p.respuestaFallida) {
      case RespuestaFallida::MarcaError:
        c.ErrorDescargaCatalogo = true;
        break;
      case RespuestaFallida::SeOmite:
        break;
      case RespuestaFallida::DetieneLaCompleta:
        if (completa) Detener(c);
        break;
      case RespuestaFallida::Detiene:
        Detener(c);
    }
    return false;
  }
  c.ErrorDescargaCatalogo = false;
  if (guardada) *guardada = std::move(respuesta);
  return true;
}

}  // namespace zarvo::sync

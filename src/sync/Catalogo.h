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

#include "backoffice/soap/Respuesta.h"
#include "core/Logs.h"
#include "core/store/Escritura.h"
#include "sync/ContextoDescarga.h"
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
  QString nombre;   // of the "Error al obtener" line
  QString entidad;  // of the progress, titled "Sincronizando " + entidad; empty: no progress
  std::function<QList<R>()> llamar;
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
    if (aviso == AvisoFila::Mostrar) c.pantalla.Mensaje(escritura.Texto());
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
// into `guardada` when given and stored.
template <class R>
bool GuardarCatalogo(ContextoDescarga& c, const Catalogo<R>& p, QList<R>* guardada = nullptr) {
  namespace soap = backoffice::soap;
  const bool completa = c.modo == Modo::Completo;
  const QList<R> respuesta = Obtener(c, p.nombre, p.llamar, p.llamada);
  if (respuesta.size() < 2 && p.sinFilas == SinFilas::SeIgnora) return false;
  const bool sinEstado = p.sinFilas == SinFilas::Falla ? respuesta.size() < 2 : respuesta.isEmpty();
  const R* estado =
      sinEstado ? nullptr : (p.estado == Estado::Primero ? &respuesta.front() : &respuesta.back());
  if (!estado || !(p.exito ? p.exito(*estado) : soap::EstadoDe(*estado).Exito())) {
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

  const auto filas =
      p.estado == Estado::Primero ? soap::FilasTrasEstado(respuesta) : soap::FilasAntesDeEstado(respuesta);
  const int total = int(filas.size());
  const bool progreso = !p.entidad.isEmpty();
  if (progreso)
    c.pantalla.Inicio(!completa && !p.tituloIncremental.isEmpty()
                          ? p.tituloIncremental
                          : QStringLiteral("Sincronizando ") + p.entidad,
                      p.entidad, total);
  if (p.borrarAntes) p.borrarAntes();

  const bool porBusqueda = p.reemplazo == Reemplazo::PorBusqueda ||
                           (p.reemplazo == Reemplazo::PorBusquedaEnIncremental && !completa);
  const bool porFila = p.reemplazo == Reemplazo::PorFila || p.reemplazo == Reemplazo::PorFilaBajoSuGuarda;
  Escritura<R> insercion = p.mapa.Insercion(c.conexion);
  std::optional<Escritura<R>> borrado, busqueda, actualizacion;
  if (porFila || (porBusqueda && p.baja)) borrado.emplace(p.mapa.Borrado(c.conexion));
  if (porBusqueda) {
    busqueda.emplace(p.mapa.Busqueda(c.conexion));
    actualizacion.emplace(p.mapa.Actualizacion(c.conexion));
  }
  const QString& falloInsertar =
      completa || p.falloInsertarIncremental.isEmpty() ? p.falloInsertar : p.falloInsertarIncremental;
  const AvisoFila avisoInsercion =
      p.aviso == Aviso::Siempre || (p.aviso == Aviso::SoloAlInsertarEnIncremental && !completa)
          ? AvisoFila::Mostrar
          : AvisoFila::Callar;
  const AvisoFila avisoActualizacion = p.aviso == Aviso::Siempre ? AvisoFila::Mostrar : AvisoFila::Callar;

  for (int i = 0; i < total; ++i) {
    const R& fila = filas[i];
    if (p.baja && p.baja(fila)) {
      if (porBusqueda) borrado->Ejecutar(fila);
    } else {
      if (p.reemplazo == Reemplazo::PorFila) borrado->Ejecutar(fila);
      if (busqueda && busqueda->Encuentra(fila)) {
        const QString nombre = p.nombreFila ? p.nombreFila(fila) + QStringLiteral(": ") : QString();
        GuardarFila(c, *actualizacion, p.falloActualizar + nombre, p.filaFallida, p.registro,
                    avisoActualizacion, [&] { actualizacion->Ejecutar(fila); });
      } else {
        GuardarFila(c, insercion, falloInsertar, p.filaFallida, p.registro, avisoInsercion, [&] {
          if (p.reemplazo == Reemplazo::PorFilaBajoSuGuarda) borrado->Ejecutar(fila);
          insercion.Ejecutar(fila);
        });
      }
    }
    if (progreso) c.pantalla.Cuenta(i + 1, p.entidad, total);
  }
  c.ErrorDescargaCatalogo = false;
  if (guardada) *guardada = respuesta;
  return true;
}

}  // namespace zarvo::sync

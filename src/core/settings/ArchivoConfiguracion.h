#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

#include "backoffice/soap/Transporte.h"

namespace zarvo {

// "Configuracion.ini" beside the program, section "Configuracion". An outside
// synchronisation process shares it: every read sees the file as it is now
// (the file's stamp is checked on each read, its text parsed again only when
// it changed), and every write starts from the file as it is now.
namespace configuracion {

inline constexpr const char* kArchivo = "Configuracion.ini";
inline constexpr const char* kSeccion = "Configuracion";

// Key names as they stand in the file.
inline constexpr const char* kRutaBD = "RUTABD";
inline constexpr const char* kTerminal = "Terminal";
inline constexpr const char* kUsuarioServidor = "UsuarioServidor";
inline constexpr const char* kClaveServidor = "ClaveServidor";
inline constexpr const char* kWSDL = "WSDL";
inline constexpr const char* kWSDLEnvioCorreos = "WSDLEnvioCorreos";
inline constexpr const char* kControlBloqueo = "ControlBloqueo";
inline constexpr const char* kTimerBloqueo = "TimerBloqueo";
inline constexpr const char* kVentasPendientes = "VentasPendientes";
// Key of the local store; the build's default when absent.
inline constexpr const char* kClaveBaseDatos = "ClaveBaseDatos";
// PEM file of the authority that signed the scale's certificate, when the
// system does not trust it; empty: the system's authorities only.
inline constexpr const char* kCABascula = "CABascula";
// Web address of the user manual (the help button, F12).
inline constexpr const char* kURLManual = "URLManual";
// What one back-office answer may hold and how long a call may take.
inline constexpr const char* kLimiteTamanoRespuesta = "LimiteTamanoRespuesta";  // MB
inline constexpr const char* kLimiteProfundidad = "LimiteProfundidad";
inline constexpr const char* kLimiteRegistros = "LimiteRegistros";
inline constexpr const char* kLimiteTexto = "LimiteTexto";
inline constexpr const char* kPlazoCatalogos = "PlazoCatalogos";  // seconds
inline constexpr const char* kPlazoLlamadas = "PlazoLlamadas";    // seconds
inline constexpr int kPlazoLlamadasMinimo = 5;
inline constexpr int kPlazoLlamadasMaximo = 600;

class ErrorConfiguracion : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

QString RutaArchivo();

// Empty when the settings file can be read: missing (every key then reads
// empty) or text that gives no section and no key twice. Otherwise why not,
// for start-up to stop on before it puts a store where an unread or
// doubtful RUTABD would say.
QString MotivoArchivoIlegible();

// Raw value trimmed; missing file or key gives the empty text.
QString Leer(const char* clave);
// Creates the file and the key when missing. When the file gives a section
// or a key twice, or cannot be written completely, it stays as it was, the
// cause is logged and ErrorConfiguracion is thrown with "No se pudo guardar la
// configuración: " and the cause.
void Escribir(const char* clave, const QString& valor);

// Folder of the local store as stored (trimmed), with a trailing separator
// added when missing; empty when unset.
QString LeerRutaBD();
// Stores the folder with a trailing separator.
void EscribirRutaBD(const QString& carpeta);

// Terminal number when the key is set; empty key or a value that is not an
// integer (logged) gives nullopt.
std::optional<int> LeerTerminal();

QString LeerWSDL();
QString LeerWSDLEnvioCorreos();
QString LeerURLManual();
// The transport's limits and deadlines: each key when set to a positive
// number (PlazoLlamadas: 5 to 600 seconds), else its default (a bad value is
// logged and ignored).
backoffice::soap::LimitesTransporte LeerLimitesTransporte();
// The same for a wait the cashier watches (a page opening, a lookup, a
// check): no answer, a list's included, waits past the call deadline, and no
// phase's own limit outlasts it.
backoffice::soap::LimitesTransporte LeerLimitesEspera();
// A transport with those limits, for the calls of one such wait.
std::shared_ptr<backoffice::soap::Transporte> NuevoTransporteEspera();

// True when the outside synchronisation process holds its lock ("1").
bool TimerBloqueoActivo();
// This program's synchronisation lock for the outside process.
void CambiaEstatusControl(int estatus);
// At start-up, once this program holds its single-copy guard, no
// synchronisation of it can be running: a "1" left by a crash is logged and
// put back to "0". Returns whether it was "1"; throws ErrorConfiguracion
// when it cannot be written.
bool ReiniciarControlBloqueo();
void EscribirVentasPendientes(bool pendientes);

}  // namespace configuracion
}  // namespace zarvo

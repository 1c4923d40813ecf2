#pragma once

#include <QString>
#include <atomic>

#include "core/Dispositivo.h"
#include "core/formats/Mascaras.h"
#include "core/records/EAlmacen.h"
#include "core/records/ECaja.h"
#include "core/records/EEmpresa.h"
#include "core/records/EInformacionVendedor.h"
#include "core/records/ETurno.h"

namespace zarvo {

// The login values of the user at work, as the back-office calls send them.
struct SesionUsuario {
  QString UsuarioServicioWeb;
  QString ClaveServicioWeb;
  QString CuentaServicioWeb;
  std::atomic<bool> InicioSesionSinConexion{false};

  void ReiniciarUsuario() {
    UsuarioServicioWeb.clear();
    ClaveServicioWeb.clear();
    CuentaServicioWeb.clear();
    InicioSesionSinConexion = false;
  }
};

// Where the user works: company, branch, register and seller, set by the
// login's start of work and by the settings screen, with the company's
// masks and currencies.
struct ContextoCaja {
  int IdEmpresaActual = 0;
  int IdUsuarioActual = 0;
  TAlmacen AlmacenActual;
  TEmpresa EmpresaActual;
  TEmpresaExtra EmpresaExtraActual;
  TCaja CajaActual;
  TInfoVendedor InfoVendedorActual;

  // Number and money masks of the active company.
  QString FormatoNumero = MascarasPorDecimales(kDecimalesPredeterminados).FormatoNumero;
  QString FormatoMoneda = MascarasPorDecimales(kDecimalesPredeterminados).FormatoMoneda;

  // The company's currency.
  int IdMonedaEmpresa = 0;
  QString ClaveMonedaEmpresa, DescripcionMonedaEmpresa;
  // How the company grants credit; 2: the back office validates every new
  // credit sale.
  int ModoCreditoEmpresa = 1;

  // What the settings screen chose to print after a sale.
  bool ImprimeTicket = false, ImprimeRemision = false;

  // The register's open shift (IdTurno 0: none) and its cash in the base
  // currency, as the last cash check read them; a cut empties the shift.
  TTurno TurnoActual;
  double EfectivoEnCaja = 0;

  void AplicarMascaras(const Mascaras& mascaras) {
    FormatoNumero = mascaras.FormatoNumero;
    FormatoMoneda = mascaras.FormatoMoneda;
  }
  void ReiniciarContextoCaja() { *this = ContextoCaja{}; }
};

// This program's synchronisation, written by workers.
struct EstadoSincronizacion {
  std::atomic<bool> SincronizacionEnCurso{false};
  std::atomic<bool> SincronizacionCorrecta{false};
  std::atomic<bool> ErrorDescargaCatalogo{false};
  // The last run that tried found the back office silent or unreachable;
  // cleared by the next one it answered. The side menu's status shows it.
  std::atomic<bool> BackofficeSinRespuesta{false};

  void ReiniciarSincronizacion() {
    SincronizacionEnCurso = false;
    SincronizacionCorrecta = false;
    ErrorDescargaCatalogo = false;
    BackofficeSinRespuesta = false;
  }
};

// Manager mode and what it was opened for.
struct EstadoModoGerente {
  bool ModoGerenteActivo = false;
  int AccionModoGerente = 0;
  // A sale of the history is on the sale screen (leaving manager mode
  // checks it).
  bool VentaHistorialCargada = false;

  void ReiniciarModoGerente() { *this = EstadoModoGerente{}; }
};

// The session state of the terminal: the user, the register and the modes
// that every screen of the session shares. The application owns one and
// hands it by reference to the modules and screens that need it. Values that worker
// threads write are atomics; everything else belongs to the main thread.
struct Sesion : SesionUsuario, ContextoCaja, EstadoSincronizacion, EstadoModoGerente {
  // Service addresses from the settings file.
  QString UrlServiciosWeb;
  QString UrlServicioCorreo;
  QString RutaBaseDatos;
  bool BaseDatosExistia = false;

  QString IdDispositivo = kIdDispositivo;
};

}  // namespace zarvo

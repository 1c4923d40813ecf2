#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <atomic>

#include "core/records/EAlmacen.h"
#include "core/records/ECaja.h"
#include "core/records/EEmpresa.h"
#include "core/records/EInformacionVendedor.h"

namespace zarvo {

// The session state of the terminal: what the original kept in module-level
// variables of the main window. The application owns one and hands it by
// reference to the modules and screens that need it. Values that worker
// threads write are atomics; everything else belongs to the main thread.
struct Sesion {
  // Login values as typed (see the login for their normalisation).
  QString UsuarioServicioWeb;
  QString ClaveServicioWeb;
  QString CuentaServicioWeb;
  std::atomic<bool> InicioSesionSinConexion{false};

  // Service addresses from the settings file.
  QString UrlServiciosWeb;
  QString UrlServicioCorreo;
  QString RutaBaseDatos;

  // Company, user and register context.
  int IdEmpresaActual = 0;
  int IdUsuarioActual = 0;
  QString IdDispositivo = QStringLiteral("WINDOWS");
  // The user's branch, company and sales register, set by the login's start
  // of work and by the settings screen.
  TAlmacen AlmacenActual;
  TEmpresa EmpresaActual;
  TEmpresaExtra EmpresaExtraActual;
  TCaja CajaActual;
  TInfoVendedor InfoVendedorActual;

  // Number and money masks of the active company.
  QString FormatoNumero = QStringLiteral("#,##0.00");
  QString FormatoMoneda = QStringLiteral("$ #,##0.00");

  // Synchronisation state, written by workers.
  std::atomic<bool> SincronizacionEnCurso{false};
  std::atomic<bool> SincronizacionCorrecta{false};
  std::atomic<bool> ErrorDescargaCatalogo{false};

  bool BaseDatosExistia = false;
  bool ModoGerenteActivo = false;
  int AccionModoGerente = 0;
  bool VentaHistorialCargada = false;

  // Sale in progress.
  int IdVentaActual = 0;
  int IdClienteVenta = 0;
  QString RazonSocialClienteVenta;
  double IvaVenta = 0, SubTotalVenta = 0, TotalVenta = 0, IepsVenta = 0, TotalAPagar = 0;
  double DescuentoTotalVenta = 0;
  bool ImprimeTicket = false, ImprimeRemision = false;
  QList<int> IdsPromocionesAplicadas;
  QHash<QString, double> CantidadesPromocion;
  QHash<QString, double> ImpuestosVenta;

  // Company currency and sale currency.
  int IdMonedaEmpresa = 0;
  QString ClaveMonedaEmpresa, DescripcionMonedaEmpresa;
  int IdMonedaVenta = 0;
  QString ClaveMonedaVenta, DescripcionMonedaVenta;
  double TipoCambioVenta = 0;
  bool MonedaVentaAceptaPago = false, MonedaVentaAceptaCambio = false;
};

}  // namespace zarvo

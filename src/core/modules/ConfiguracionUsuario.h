#pragma once

// The user's terminal settings (their IdsConfiguracion row and the rows the
// settings screen writes with it): reading them, checking the required
// fields and saving them as one unit of work.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

#include "core/records/ECaja.h"

namespace zarvo {

// The stored ticket printer of "no printer": tickets become PDF files. No
// CUPS queue name holds "#", so it never names a real printer.
inline const QString kImpresoraPDF = QStringLiteral("#PDF");

namespace bd {
class Conexion;
}

// The twelve automatic-synchronisation choices, by their stored names.
inline constexpr const char* kTablasAActualizar[] = {"Artículos",
                                                     "Clientes",
                                                     "Formas de Pago",
                                                     "Ventas",
                                                     "Categoría Clientes",
                                                     "Categoría Precios",
                                                     "Estatus Clientes",
                                                     "Estatus Venta",
                                                     "Paises",
                                                     "Impuesto Producto",
                                                     "Zonas",
                                                     "Métodos Pago"};

// Items of the synchronisation-period choice, in order.
inline constexpr const char* kPeriodoSeleccione = "Seleccione..";
inline constexpr const char* kPeriodoUnMes = "Un Mes";
inline constexpr const char* kPeriodoUnaSemana = "Una Semana";
inline constexpr const char* kPeriodoPersonalizado = "Personalizado";

// A register item that stands for "no register" contains this word.
inline constexpr const char* kMarcaSinCaja = "asignada";
bool EsCajaReal(const QString& textoCaja);

// The user's returns registers, of any branch (usuario compared without
// regard to case).
ACaja ObtenerCajasDevolucion(bd::Conexion& conexion, const QString& usuario);

// The columns of the user's row that the settings screen shows.
struct TConfiguracionUsuario {
  int Id = 0;
  int IdEmpresa = 0;
  int IdVendedorAsociado = 0;
  QString NumeroSucursal;
  QString NumeroCaja;
  QString NumeroCajaDevolucion;
  QString Fuente;
  QString Puntos;
  QString Lineas[7];
  QString Observaciones;
  QString ImpresoraTicket;
  QString DetallesCorteCaja;
  QString TiempoSincronizacion;  // milliseconds as text; empty when never set
  QString TipoImpresion;
  QString SincVentaAuto;
  QString ActivaSincAut;
  QByteArray LogoEmpresa;
};
// Throws bd::ErrorBD when the row cannot be read; a missing row gives Id 0.
TConfiguracionUsuario LeerConfiguracionUsuario(bd::Conexion& conexion, int id);

// Resets the user's synchronisation period to the week ending today.
void ReiniciarPeriodoSincronizacion(bd::Conexion& conexion, int id, const QDate& hoy);

// Forms of payment: of a register (by its name), all descriptions known to
// the terminal, and the ones the terminal offers (IdsCatalogoFormaPago).
QStringList FormasPagoPorCaja(bd::Conexion& conexion, const QString& nombreCaja);
QStringList DescripcionesFormasPago(bd::Conexion& conexion);
QStringList NombresCatalogoFormaPago(bd::Conexion& conexion);
bool FormaPagoEnCatalogo(bd::Conexion& conexion, const QString& nombre);
void EliminarFormaPagoDeCatalogo(bd::Conexion& conexion, const QString& nombre);

// The automatic-synchronisation choices. The first read of an empty table
// stores the given defaults and returns them. A stored value that is not a
// Boolean ("True"/"False" in any case, or a number) throws.
QList<QPair<QString, bool>> CargarTablasAActualizar(bd::Conexion& conexion,
                                                    const QList<QPair<QString, bool>>& predeterminadas);

// The required fields, as the screen holds them.
struct TCamposConfiguracion {
  bool AlmacenElegido = false;
  QString CajaVenta;  // the item's text; empty when none is chosen
  QString SerieVenta, FolioVenta;
  QString CajaDevolucion;  // the item's text; empty when none is chosen
  QString SerieDevolucion, FolioDevolucion;
  int FormasPago = 0;
  bool Ticket = false, Remision = false;
  QString Impresora, Fuente, TamanoFuente, UrlServiciosWeb;
  QString Periodo;
  QDate FechaInicial;
  QDate Hoy;
};

enum class CampoFaltante {
  Almacen,
  CajaVenta,
  SerieVenta,
  FolioVenta,
  SerieDevolucion,
  FolioDevolucion,
  MetodoPago,
  MetodoImpresion,
  Impresora,
  Fuente,
  TamanoFuente,
  UrlServiciosWeb,
  FechaInicialFutura,
  PeriodoSincronizacion,
};

// The failing checks, in the order their texts are appended.
QList<CampoFaltante> CamposFaltantes(const TCamposConfiguracion& campos);
QString TextoCampoFaltante(CampoFaltante campo);
inline constexpr const char* kEncabezadoObligatorios = "Los siguientes campos son obligatorios:";
// The header and the missing fields' texts as one sentence: "…: Almacen,
// Caja Venta." (faltan is not empty).
QString MensajeCamposFaltantes(const QList<CampoFaltante>& faltan);

// The method flags of a TipoImpresion text: a piece holding "Remisión" asks
// for the remission, any other piece holding "Ticket" for the ticket. The
// methods exclude each other: both, as an older version stored them, read
// as the ticket.
void MetodosDeTipoImpresion(const QString& tipoImpresion, bool& ticket, bool& remision);

// Everything one save writes. Built from the screen before anything is
// written, so that a value that cannot be stored stops the save untouched.
struct TGuardadoConfiguracion {
  QStringList FormasPago;  // names; those unknown to IdsFormasPago are dropped
  QString TipoImpresion;
  bool Remision = false;  // the remission lines are written only with it
  QString Lineas[7];
  QString Observaciones;
  QString NumeroSucursal;
  QString ImpresoraTicket;  // "NA" when none; kImpresoraPDF for tickets as PDF files
  QString URLWebService;
  int IdEmpresa = 0;
  int IdVendedorAsociado = 0;
  bool SincVentaAuto = false;
  QByteArray LogoEmpresa;
  bool DetallesCorteCaja = false;
  qint64 TiempoSincronizacionMs = 0;
  bool ActivaSincAut = false;
  std::optional<QString> NumeroCaja;  // a real sales register
  struct Devolucion {
    QString NombreCaja;
    int IdsInfoUsuarioVendedor = 0;  // the row of the chosen returns register
    QString Serie;
    QString Folio;  // a whole number
  };
  std::optional<Devolucion> CajaDevolucion;  // a real returns register
  QString Fuente;
  QString Puntos;
  struct Periodo {
    QString Nombre;
    QDate Inicio, Fin;
  };
  std::optional<Periodo> PeriodoSinc;
  QList<QPair<QString, bool>> TablasAActualizar;
  struct Bascula {
    int IdsInfoUsuarioVendedor = 0;
    QString Url;
  };
  std::optional<Bascula> UrlBascula;  // only when the user changed it
};

// Whether a typed text is a whole number the store keeps as one (a folio,
// a font size); blanks around it are ignored.
bool EsNumeroEntero(const QString& texto);
// A returns folio as stored: the typed text as a whole number. Throws
// ErrorConversion when the text is not one.
QString FolioEntero(const QString& texto);

// The synchronisation period chosen, ending today; nullopt while nothing
// is chosen.
std::optional<TGuardadoConfiguracion::Periodo> PeriodoElegido(const QString& nombre,
                                                              const QDate& fechaInicial, const QDate& hoy);

// A failed step of the save that has words of its own: the text names the
// cause's class, then the step (" Error al guardar tablas a actualizar : "),
// then the cause's message.
class ErrorPasoConfiguracion : public std::runtime_error {
 public:
  ErrorPasoConfiguracion(const QString& paso, const std::exception& causa);
  const QString& Texto() const { return texto_; }

 private:
  QString texto_;
};

// Writes the user's settings in one transaction: on any error nothing is
// written and the error is thrown (the tables to update as an
// ErrorPasoConfiguracion).
void GuardarConfiguracionUsuario(bd::Conexion& conexion, int id, const TGuardadoConfiguracion& datos);

// Whether the user (by back-office id) has any access permission stored.
bool TienePermisosAcceso(bd::Conexion& conexion, int idUsuario);

}  // namespace zarvo

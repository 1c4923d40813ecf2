/*
 * Builds the list of payment forms a register offers for one sale, and reads two settings: the
 * register's default payment type and whether a sale may be paid with a line at zero. For the
 * list, the user leads to a register, and the register to its rows of forms. Each row is tied to a
 * currency, dropped if that currency is not to be offered this way, labelled with the amount due
 * when the sale or the form is not in the base currency, and completed with its flags. A missing
 * exchange rate ends the list early and names the currency that needs one.
 */
#include "payment/FormasPagoCaja.h"

#include <QLocale>
#include <algorithm>

#include "core/Sesion.h"
#include "core/formats/Mascaras.h"
#include "core/formats/Textos.h"
#include "core/modules/LNConfiguracion.h"
#include "core/store/BaseDatos.h"
#include "payment/LNMonedas.h"
#include "payment/LNMovtos.h"
#include "payment/LNTiposCambio.h"

namespace zarvo {

namespace {

// Stored flags are "-1" and "0"; anything unreadable is not set.
bool Bandera(const QString& texto) {
  try {
    return TextoABooleano(texto);
  } catch (const std::invalid_argument&) {
    return false;
  }
}

// Writes the fewest decimals that read back as the same double, without exponent or thousands
// separators: 150.0 gives "150" and 99.5 gives "99.5".
QString Corto(double valor) { return QString::number(valor, 'f', QLocale::FloatingPointShortest); }

// IdCaja stays 0 when the user has no register; PagoDefault is the id of a payment form kept as
// text, empty when none is set.
struct Caja {
  int IdCaja = 0;
  QString PagoDefault;
};

Caja CajaDelUsuario(bd::Conexion& conexion, const QString& usuario) {
  Caja caja;
  const QString numero = ObtenerNumeroCaja(conexion, usuario);
  if (numero.isEmpty()) return caja;
  bd::Sentencia consulta =
      conexion.Preparar("SELECT IdCaja, PagoDefault FROM idsInformacionVendedor WHERE Caja = :PCaja LIMIT 1");
  consulta.Enlazar("PCaja", numero);
  if (consulta.Siguiente()) {
    caja.IdCaja = consulta.Entero("IdCaja");
    caja.PagoDefault = consulta.Texto("PagoDefault").trimmed();
  }
  return caja;
}

// A form named like a currency other than the base one is that currency's
// cash, offered through its own key.
bool NombradaComoMonedaExtranjera(bd::Conexion& conexion, const QString& formaPago,
                                  const QString& claveBase) {
  bd::Sentencia consulta =
      conexion.Preparar("SELECT Clave FROM IdsMonedas WHERE Descripcion = :PDescripcion LIMIT 1");
  consulta.Enlazar("PDescripcion", formaPago);
  // A name that matches no currency gives false, so ordinary forms stay in the list.
  return consulta.Siguiente() && consulta.Texto("Clave") != claveBase;
}

// Looser on case than NombradaComoMonedaExtranjera but limited to one company, and the base
// currency counts too.
bool EsFormaPagoMoneda(bd::Conexion& conexion, const QString& formaPago, int idEmpresa) {
  bd::Sentencia consulta = conexion.Preparar(
      "SELECT 1 FROM IdsMonedas WHERE IdEmpresa = :PIdEmpresa AND Descripcion = :PDescripcion COLLATE NOCASE "
      "LIMIT 1");
  consulta.Enlazar("PIdEmpresa", idEmpresa).Enlazar("PDescripcion", formaPago);
  return consulta.Siguiente();
}

// Both flags stay off for a form without a row in IdsFormasPago.
struct FormaPagoGeneral {
  bool UsaReferencia = false;
  bool ContabilizaDocumento = false;
};

FormaPagoGeneral LeerFormaPago(bd::Conexion& conexion, int idFormaPago) {
  FormaPagoGeneral forma;
  bd::Sentencia consulta =
      conexion.Preparar("SELECT UsaReferencia, ContabilizaDocumento FROM IdsFormasPago WHERE ID = :PID");
  consulta.Enlazar("PID", idFormaPago);
  if (consulta.Siguiente()) {
    forma.UsaReferencia = Bandera(consulta.Texto("UsaReferencia"));
    forma.ContabilizaDocumento = Bandera(consulta.Texto("ContabilizaDocumento"));
  }
  return forma;
}

}  // namespace

CatalogoFormasPago GenerarCatalogoFormasPago(bd::Conexion& conexion, LNTiposCambio& tiposCambio,
                                             const QString& usuario, const VentaCatalogo& venta) {
  const ContextoCaja& contexto = tiposCambio.Contexto();
  const QString& claveBase = contexto.ClaveMonedaEmpresa;
  // A sale without a currency id (0 or less) counts as being in the base currency.
  const bool ventaEnMonedaBase = venta.IdMonedaVenta <= 0 || venta.IdMonedaVenta == contexto.IdMonedaEmpresa;
  CatalogoFormasPago catalogo;
  const Caja caja = CajaDelUsuario(conexion, usuario);
  const AMoneda monedas = ObtenerMonedasPorIdEmpresa(conexion, contexto.IdEmpresaActual);

  bd::Sentencia formas = conexion.Preparar("SELECT * FROM idsFormasPagoPorCaja WHERE IdCaja = :PIdCaja");
  formas.Enlazar("PIdCaja", caja.IdCaja);
  while (formas.Siguiente()) {
    FormaPagoMostrada fila;
    fila.IdFormaPago = formas.Entero("IdFormaPago");
    const QString nombre = formas.Texto("FormaPago");
    fila.FormaPago = nombre.trimmed();
    const QString claveSat = formas.Texto("ClaveSAT");
    // The SAT key doubles as the currency link: with MXN as base, a row keyed "USD" becomes a
    // foreign form if that currency is among the company's, while a key matching no currency falls
    // to the base one below.
    const auto moneda =
        std::find_if(monedas.begin(), monedas.end(), [&](const TMoneda& m) { return m.Clave == claveSat; });
    if (moneda != monedas.end()) {
      fila.ClaveMoneda = claveSat;
      fila.EsMonedaExtranjera = claveSat != claveBase;
      // ParaCobro is asked of foreign currencies only; a form in the base currency stays whatever
      // that flag says.
      if (fila.EsMonedaExtranjera && !moneda->ParaCobro) continue;
    } else {
      fila.ClaveMoneda = claveBase;
      if (NombradaComoMonedaExtranjera(conexion, nombre, claveBase)) continue;
    }
    // Trimmed only after the comparisons above, which use the keys as stored; the sale's currency
    // check and the rate lookup below get the trimmed key.
    fila.ClaveMoneda = fila.ClaveMoneda.trimmed();

    if (!fila.EsMonedaExtranjera) {
      // A sale in the base currency shows the bare name, such as "Efectivo"; one in another
      // currency worth 1850 in base shows "Efectivo MXN $1850".
      fila.Etiqueta = ventaEnMonedaBase ? fila.FormaPago
                                        : fila.FormaPago + u' ' + fila.ClaveMoneda + QStringLiteral(" $") +
                                              Corto(venta.TotalVentaMonedaBase);
    } else if (fila.ClaveMoneda == venta.ClaveMonedaVenta) {
      // The sale is already in this form's currency, so its own total is shown and no exchange
      // rate is needed.
      fila.Etiqueta = fila.FormaPago + u' ' + fila.ClaveMoneda + QStringLiteral(" $") +
                      FormatearNumero(venta.TotalVenta, contexto.FormatoNumero);
    } else {
      // The amount in another currency needs its rate of today: without it
      // the rows end here and the cashier is asked for one.
      const TResultadoTipoCambio tipo = tiposCambio.ObtenerTipoCambioVigente(fila.ClaveMoneda);
      if (!tipo.Vigente || tipo.Valor <= 0) {
        // Forms gathered before this row stay in the catalogue, so a caller has to look at this
        // key before taking the list as complete.
        catalogo.ClaveSinTipoCambio = fila.ClaveMoneda;
        break;
      }
      // What covers the total in that currency's cents: paying it never
      // leaves the sale short, and its excess is change.
      fila.Etiqueta = fila.FormaPago + u' ' + fila.ClaveMoneda + QStringLiteral(" $") +
                      Corto(ImporteQueCubre(venta.TotalVentaMonedaBase, tipo.Valor,
                                            MascaraLeida(contexto.FormatoNumero)));
    }
    // Matches anywhere in the name and in any case, so "Efectivo USD" counts as cash as well.
    fila.EsEfectivo = fila.FormaPago.toLower().contains(QStringLiteral("efectivo"));
    fila.EsFormaMoneda = EsFormaPagoMoneda(conexion, fila.FormaPago, contexto.IdEmpresaActual);
    const FormaPagoGeneral general = LeerFormaPago(conexion, fila.IdFormaPago);
    fila.UsaReferencia = general.UsaReferencia;
    fila.ContabilizaDocumento = general.ContabilizaDocumento;

    // The default form heads the list.
    if (catalogo.IndiceFormaPagoDefault < 0 && !caja.PagoDefault.isEmpty() &&
        QString::number(fila.IdFormaPago) == caja.PagoDefault) {
      // The index remains right because later rows are only appended: once it is 0 this branch is
      // not entered again. Rows 3, 7, 9 with default "7" end up as 7, 3, 9. A default form skipped
      // above leaves the index unset.
      catalogo.Formas.prepend(fila);
      catalogo.IndiceFormaPagoDefault = 0;
    } else {
      catalogo.Formas.append(fila);
    }
  }
  return catalogo;
}

// Falls back to Seleccione when the user has no register, the register has no row, or its stored
// type is neither 1 nor 2.
TipoPagoVenta AsignarTipoPagoPredeterminado(bd::Conexion& conexion, const QString& usuario) {
  const QString numero = ObtenerNumeroCaja(conexion, usuario);
  if (numero.isEmpty()) return TipoPagoVenta::Seleccione;
  bd::Sentencia consulta =
      conexion.Preparar("SELECT IdTipoPagoDef FROM idsInformacionVendedor WHERE Caja = :PCaja LIMIT 1");
  consulta.Enlazar("PCaja", numero);
  if (!consulta.Siguiente()) return TipoPagoVenta::Seleccione;
  switch (consulta.Entero("IdTipoPagoDef")) {
    case 1:
      return TipoPagoVenta::Credito;
    case 2:
      return TipoPagoVenta::Contado;
    default:
      return TipoPagoVenta::Seleccione;
  }
}

bool PermiteVentaConDetalleEnCero(bd::Conexion& conexion, int idEmpresa) {
  bd::Sentencia consulta = conexion.Preparar(
      "SELECT Valor FROM Configuraciones WHERE Configuracion = :PConfiguracion AND IdEmpresa = :PIdEmpresa");
  consulta.Enlazar("PConfiguracion", QStringLiteral("PermitirPagarVentaConDetalleEn0"))
      .Enlazar("PIdEmpresa", idEmpresa);
  // Compared as exact text: a missing setting, or any value other than "1", means not allowed.
  return consulta.Siguiente() && consulta.Texto("Valor") == QStringLiteral("1");
}

}  // namespace zarvo

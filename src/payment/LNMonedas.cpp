/*
 * Looks up currencies in IdsMonedas and maps each full row through LeerMoneda. Lookups by key
 * within a company share MonedaPorClave, which lets store errors through so that each caller can
 * settle them. Some callers hand the error to LecturaNoHecha; the others log it and return an
 * empty or false result. ObtenerMonedaPorListaDePrecio reads no store, and CargarMonedaBase writes
 * its result into the register context.
 */
#include "payment/LNMonedas.h"

#include <optional>

#include "core/LecturaFallida.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/formats/Textos.h"
#include "core/store/BaseDatos.h"

namespace zarvo {

namespace {

QString Mensaje(const std::exception& e) { return QString::fromUtf8(e.what()); }

const QString kSinMoneda = QStringLiteral("No se pudo leer la moneda");

// Stored flags are "-1" and "0"; "True" and "False" read as well, and
// anything else as not set rather than as a failure of the whole row.
bool Bandera(const QString& texto) {
  try {
    return TextoABooleano(texto);
  } catch (const std::invalid_argument&) {
    return false;
  }
}

// The statement must stand on a row, so call this only after Siguiente gave true. Columns are read
// by name, which lets the queries use SELECT * whatever the column order.
TMoneda LeerMoneda(const bd::Sentencia& f) {
  TMoneda m;
  m.IdMoneda = f.Entero("IdMoneda");
  m.IdEmpresa = f.Entero("IdEmpresa");
  m.Clave = f.Texto("Clave");
  m.Descripcion = f.Texto("Descripcion");
  m.ParaCobro = Bandera(f.Texto("ParaCobro"));
  m.ParaCambio = Bandera(f.Texto("ParaCambio"));
  m.DescripcionPlural = f.Texto("DescripcionPlural");
  return m;
}

// The first currency of the company with the key.
std::optional<TMoneda> MonedaPorClave(bd::Conexion& conexion, const QString& clave, int idEmpresa) {
  // The ordering settles duplicates the same way each time: if ids 3 and 7 share a key within the
  // company, 3 is taken.
  bd::Sentencia consulta = conexion.Preparar(
      "SELECT * FROM IdsMonedas WHERE Clave = :PClave AND IdEmpresa = :PIdEmpresa ORDER BY IdMoneda LIMIT 1");
  consulta.Enlazar("PClave", clave).Enlazar("PIdEmpresa", idEmpresa);
  // An empty optional means only that the key is not there; a failed read leaves as an exception
  // instead.
  if (!consulta.Siguiente()) return std::nullopt;
  return LeerMoneda(consulta);
}

}  // namespace

TMoneda Obte4nerMonedaPorIdMoneda(bd::Conexion& conexion, int idMoneda, int idEmpresa) {
  try {
    bd::Sentencia consulta =
        conexion.Preparar("SELECT * FROM IdsMonedas WHERE IdMoneda = :PIdMoneda AND IdEmpresa = :PIdEmpresa");
    consulta.Enlazar("PIdMoneda", idMoneda).Enlazar("PIdEmpresa", idEmpresa);
    // An id that exists under another company is not found, and the caller gets a default TMoneda.
    if (consulta.Siguiente()) return LeerMoneda(consulta);
  } catch (const std::exception& e) {
    LecturaNoHecha(QStringLiteral("Error al obtener Moneda LNMonedas.Obte4nerMonedaPorIdMoneda: "),
                   kSinMoneda, e);
  }
  return {};
}

AMoneda ObtenerMonedasPorIdEmpresa(bd::Conexion& conexion, int idEmpresa) {
  AMoneda monedas;
  try {
    // No order is asked for, so callers cannot count on the sequence of the list.
    bd::Sentencia consulta = conexion.Preparar("SELECT * FROM IdsMonedas WHERE IdEmpresa = :PIdEmpresa");
    consulta.Enlazar("PIdEmpresa", idEmpresa);
    while (consulta.Siguiente()) monedas.append(LeerMoneda(consulta));
  } catch (const std::exception& e) {
    LecturaNoHecha(QStringLiteral("Error al obtener Monedas LNMonedas.ObtenerMonedasPorIdEmpresa: "),
                   kSinMoneda, e);
  }
  return monedas;
}

int ObtenerIdMonedaPorClave(bd::Conexion& conexion, const QString& clave, int idEmpresa) {
  try {
    // The 0 returned below stands for no such currency; CargarMonedaBase likewise takes no id
    // below 1.
    if (const auto moneda = MonedaPorClave(conexion, clave, idEmpresa)) return moneda->IdMoneda;
  } catch (const std::exception& e) {
    LecturaNoHecha(QStringLiteral("Error al obtener Moneda LNMonedas.ObtenerIdMonedaPorClave: "), kSinMoneda,
                   e);
  }
  return 0;
}

// The search has no company filter: among all companies using the key, the currency with the
// lowest IdMoneda gives the text. An empty key skips the store.
QString ObtenerDescripcionPluralPorClaveMoneda(bd::Conexion& conexion, const QString& clave) {
  if (clave.isEmpty()) return {};
  try {
    bd::Sentencia consulta = conexion.Preparar(
        "SELECT DescripcionPlural FROM IdsMonedas WHERE Clave = :PClave ORDER BY IdMoneda LIMIT 1");
    consulta.Enlazar("PClave", clave);
    if (consulta.Siguiente()) return consulta.Texto("DescripcionPlural");
  } catch (const std::exception& e) {
    EscribirLogExcepciones(
        QStringLiteral(
            "Error al obtener Descripcion Moneda LNMonedas.ObtenerDescripcionPluralPorClaveMoneda: ") +
        Mensaje(e));
  }
  return {};
}

// A missing key and a failed read both give an empty text; only the failure leaves a log entry.
QString ObtenerDescripcionPorClaveMoneda(bd::Conexion& conexion, const QString& clave, int idEmpresa) {
  try {
    if (const auto moneda = MonedaPorClave(conexion, clave, idEmpresa)) return moneda->Descripcion;
  } catch (const std::exception& e) {
    EscribirLogExcepciones(
        QStringLiteral("Error al obtener Descripcion Moneda LNMonedas.ObtenerDescripcionPorClaveMoneda: ") +
        Mensaje(e));
  }
  return {};
}

TMoneda ObtenerMonedaPorListaDePrecio(const TEmpresaExtra& extra, int lista) {
  // Pointers to members let the list number choose a field of extra. Their order is the mapping:
  // list 3 reads monedas[2], which is MonedaPrecioProducto3.
  const TMoneda TEmpresaExtra::*monedas[] = {
      &TEmpresaExtra::MonedaPrecioProducto1, &TEmpresaExtra::MonedaPrecioProducto2,
      &TEmpresaExtra::MonedaPrecioProducto3, &TEmpresaExtra::MonedaPrecioProducto4,
      &TEmpresaExtra::MonedaPrecioProducto5, &TEmpresaExtra::MonedaPrecioProducto6,
      &TEmpresaExtra::MonedaPrecioProducto7, &TEmpresaExtra::MonedaPrecioProducto8,
      &TEmpresaExtra::MonedaPrecioProducto9, &TEmpresaExtra::MonedaPrecioProducto10,
  };
  // Must come before the indexing, since list 0 would read monedas[-1] and list 11 would read past
  // the end.
  if (lista < 1 || lista > 10) return {};
  return extra.*monedas[lista - 1];
}

bool ExisteMonedaPorClave(bd::Conexion& conexion, const QString& clave, int idEmpresa) {
  try {
    // False covers a failed read as well as a missing key, so it does not prove that the currency
    // is absent.
    return MonedaPorClave(conexion, clave, idEmpresa).has_value();
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al obtener Moneda LNMonedas.ExisteMonedaPorClave: ") +
                           Mensaje(e));
  }
  return false;
}

bool MonedaEsParaCobro(bd::Conexion& conexion, const QString& clave, int idEmpresa) {
  try {
    const auto moneda = MonedaPorClave(conexion, clave, idEmpresa);
    // The optional is tested first, because reading ParaCobro from an empty one is undefined. An
    // unknown key therefore counts as not for payments.
    return moneda && moneda->ParaCobro;
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al obtener Moneda LNMonedas.MonedaEsParaCobro: ") +
                           Mensaje(e));
  }
  return false;
}

// Finds the currency by id alone, without checking its company. On false, contexto keeps the
// values it had, so the caller must look at the result before relying on them.
bool CargarMonedaBase(bd::Conexion& conexion, int idMoneda, ContextoCaja& contexto) {
  if (idMoneda <= 0) return false;
  try {
    bd::Sentencia consulta = conexion.Preparar("SELECT * FROM IdsMonedas WHERE IdMoneda = :PIdMoneda");
    consulta.Enlazar("PIdMoneda", idMoneda);
    if (!consulta.Siguiente()) return false;
    // The row is read in full before the first field of contexto changes, so an error while
    // reading cannot leave it half updated.
    const TMoneda moneda = LeerMoneda(consulta);
    contexto.IdMonedaEmpresa = moneda.IdMoneda;
    contexto.ClaveMonedaEmpresa = moneda.Clave;
    // The context's description takes the plural form, not Descripcion.
    contexto.DescripcionMonedaEmpresa = moneda.DescripcionPlural;
    return true;
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al obtener Moneda LNMonedas.CargarMonedaBase: ") +
                           Mensaje(e));
  }
  return false;
}

}  // namespace zarvo

/*
 * Reads and adds the companies stored on the terminal, with the currencies of their ten product
 * prices and the companies a user or seller belongs to. Failures are handled in three ways:
 * ObtenerEmpresaExtra passes them to LecturaNoHecha because prices depend on its answer, two
 * readers log them and return an empty result, and ExisteEmpresa and AgregarEmpresa let them
 * through. AgregarEmpresa writes the IdsEmpresa row that ObtenerEmpresaPorIdEmpresa reads back, so
 * both must agree on how values are stored.
 */
#include "core/modules/LNEmpresas.h"

#include <array>

#include "backoffice/wsEmpresas.h"
#include "core/LecturaFallida.h"
#include "core/Logs.h"
#include "core/store/BaseDatos.h"

namespace zarvo {
namespace {

void Registrar(const char* contexto, const std::exception& e) {
  EscribirLogExcepciones(QString::fromUtf8(contexto) + QString::fromUtf8(e.what()));
}

}  // namespace

// A company without a row of extras is no failure: the record comes back as constructed. An
// exception from monedaPorId is treated like one from the store, since it is called inside the
// same try.
TEmpresaExtra ObtenerEmpresaExtra(bd::Conexion& conexion, int idEmpresa, const MonedaPorId& monedaPorId) {
  TEmpresaExtra extra;
  try {
    bd::Sentencia consulta =
        conexion.Preparar("SELECT * FROM IdsEmpresasExtras WHERE IdEmpresa = :PIdEmpresa");
    consulta.Enlazar("PIdEmpresa", idEmpresa);
    if (!consulta.Siguiente()) return extra;
    extra.IdEmpresaExtra = consulta.Entero("IdEmpresaExtra");
    extra.IdEmpresa = consulta.Entero("IdEmpresa");
    // The order ties each field to its column: entry 0 takes IdMonedaPrecioProducto1 and entry 9
    // takes IdMonedaPrecioProducto10. Moving an entry would give a price the currency of another.
    const std::array<TMoneda*, 10> monedas{&extra.MonedaPrecioProducto1, &extra.MonedaPrecioProducto2,
                                           &extra.MonedaPrecioProducto3, &extra.MonedaPrecioProducto4,
                                           &extra.MonedaPrecioProducto5, &extra.MonedaPrecioProducto6,
                                           &extra.MonedaPrecioProducto7, &extra.MonedaPrecioProducto8,
                                           &extra.MonedaPrecioProducto9, &extra.MonedaPrecioProducto10};
    for (int i = 0; i < 10; ++i) {
      const QByteArray columna = "IdMonedaPrecioProducto" + QByteArray::number(i + 1);
      // The look-up may be empty; the currencies then stay as constructed, and the ids are not
      // read. It is called while this query is still open on its row.
      if (monedaPorId) *monedas[i] = monedaPorId(consulta.Entero(columna.toStdString()), idEmpresa);
    }
  } catch (const std::exception& e) {
    // Lists without their currencies would be priced in the company's own.
    LecturaNoHecha(QStringLiteral("Error al obtener empresaExtra LNEmpresas.ObtenerEmpresaExtra: "),
                   QStringLiteral("No se pudo leer la moneda de las listas de precios"), e);
  }
  return extra;
}

// A missing company and a failed read both give an empty record, and only the log tells them
// apart. Where that matters, ExisteEmpresa throws on a store error instead.
TEmpresa ObtenerEmpresaPorIdEmpresa(bd::Conexion& conexion, int idEmpresa) {
  TEmpresa empresa;
  try {
    bd::Sentencia c = conexion.Preparar("SELECT * FROM IdsEmpresa WHERE IdEmpresa = :PIdEmpresa");
    c.Enlazar("PIdEmpresa", idEmpresa);
    if (!c.Siguiente()) return empresa;
    empresa.IdEmpresa = c.Entero("IdEmpresa");
    empresa.RazonSocial = c.Texto("RazonSocial");
    empresa.RFC = c.Texto("RFC");
    empresa.Calle = c.Texto("Calle");
    empresa.NoExt = c.Texto("NoExt");
    empresa.Colonia = c.Texto("Colonia");
    empresa.Ciudad = c.Texto("Ciudad");
    empresa.Municipio = c.Texto("Municipio");
    empresa.Telefono = c.Texto("Telefono");
    empresa.RegimenFiscal = c.Texto("RegimenFiscal");
    empresa.CP = c.Texto("CP");
    empresa.CorreoContacto = c.Texto("CorreoContacto");
    empresa.Estado = c.Texto("Estado");
    empresa.Nombre = c.Texto("Nombre");
    empresa.IdMoneda = c.Entero("IdMoneda");
    empresa.NumeroDecimales = c.Entero("NumeroDecimales");
    // Any value other than 0 counts as true, which is needed because AgregarEmpresa stores true as
    // -1; a test for 1 would read it as false.
    empresa.FacturacionGlobal = c.Entero("FacturacionGlobal") != 0;
  } catch (const std::exception& e) {
    Registrar("Error al obtener la empresa LNEmpresas.ObtenerEmpresaPorIdEmpresa: ", e);
    // Returns a new record, not the local one, which may be half filled if a later column failed.
    return TEmpresa{};
  }
  return empresa;
}

// Without a register (IdCaja 0 or less) the companies are found by user name, ignoring case; with
// one, by the register's IdUsuarioVendedor, and usuario is then not used. The records returned
// carry IdEmpresa and nothing else, so other details need ObtenerEmpresaPorIdEmpresa.
AEmpresa ObtenerIdEmpresasPorCajasUsuario(bd::Conexion& conexion, const TCaja& caja, const QString& usuario) {
  AEmpresa empresas;
  try {
    bd::Sentencia consulta = caja.IdCaja <= 0 ? conexion.Preparar(
                                                    "Select distinct IdEmpresa from idsInformacionVendedor "
                                                    "WHERE  Usuario = :PUsuario COLLATE NOCASE")
                                              : conexion.Preparar(
                                                    "Select distinct IdEmpresa from idsInformacionVendedor "
                                                    "WHERE IdUsuarioVendedor = :PIdUsuario");
    // Repeats the test that chose the statement, because the two have different placeholders. Both
    // tests must change together, or a name would be bound that the statement lacks.
    if (caja.IdCaja <= 0)
      consulta.Enlazar("PUsuario", usuario);
    else
      // The column holds the id as text.
      consulta.Enlazar("PIdUsuario", QString::number(caja.IdUsuarioVendedor));
    while (consulta.Siguiente()) {
      TEmpresa empresa;
      empresa.IdEmpresa = consulta.Entero("IdEmpresa");
      empresas.append(empresa);
    }
  } catch (const std::exception& e) {
    Registrar("Error al obtener ids empresas LNEmpresas.ObtenerIdEmpresasPorCajasUsuario: ", e);
    // Drops the companies read before the failure, so a partial list is never taken for the full
    // one.
    return {};
  }
  return empresas;
}

bool ExisteEmpresa(bd::Conexion& conexion, int idEmpresa) {
  bd::Sentencia consulta =
      conexion.Preparar("SELECT IdEmpresa FROM IdsEmpresa WHERE IdEmpresa = :PIdEmpresa");
  consulta.Enlazar("PIdEmpresa", idEmpresa);
  return consulta.Siguiente();
}

// The names bound here must match the placeholders of kSentenciaAgregarEmpresa. It does not check
// whether the company is already stored; ExisteEmpresa answers that.
void AgregarEmpresa(bd::Conexion& conexion, const backoffice::clEmpresa& e) {
  conexion.Preparar(kSentenciaAgregarEmpresa)
      .Enlazar("PIdEmpresa", e.IdEmpresa)
      .Enlazar("PRazonSocial", e.RazonSocial)
      .Enlazar("PRFC", e.Rfc)
      .Enlazar("PCalle", e.Calle)
      .Enlazar("PNoExt", e.NoExt)
      .Enlazar("PColonia", e.Colonia)
      .Enlazar("PCiudad", e.Ciudad)
      .Enlazar("PMunicipio", e.Municipio)
      .Enlazar("PTelefono", e.Telefono1)
      .Enlazar("PRegimenFiscal", e.RegimenFiscal)
      .Enlazar("PCP", e.CP)
      .Enlazar("PCorreoContacto", e.CorreoContacto)
      .Enlazar("PEstado", e.Estado)
      .Enlazar("PNombre", e.Nombre)
      .Enlazar("PIdMoneda", e.IdMoneda)
      .Enlazar("PNumeroDecimales", e.NumeroDecimales)
      .Enlazar("PFacturacionGlobal", e.FacturacionGlobal ? -1 : 0)
      .Ejecutar();
}

}  // namespace zarvo

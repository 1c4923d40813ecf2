/*
 * Reads customers from the local store for the sale and the customer form, and writes the form
 * back. Reads fail in three ways: functions that return a display text log the failure and give an
 * empty text, those that choose the sale's customer or discount throw through SinCliente, and the
 * search, catalogue, form and write functions let the store's exception pass. A row has two ids:
 * ID selects the row to update, while CIDCliente is the one a sale's TCliente carries.
 * LeerClienteGuardado returns both.
 */
#include "sale/LNClientes.h"

#include <QHash>

#include "core/LecturaFallida.h"
#include "core/Logs.h"
#include "core/store/BaseDatos.h"

namespace zarvo {

namespace {

QString Contexto(const char* texto, const char* rutina) {
  return QString::fromUtf8(texto) + QStringLiteral("LNClientes.") + QLatin1String(rutina) +
         QStringLiteral(": ");
}

void Registrar(const char* texto, const char* rutina, const std::exception& e) {
  EscribirLogExcepciones(Contexto(texto, rutina) + QString::fromUtf8(e.what()));
}

// The customer a sale takes decides its discount and taxes: a store failure
// is thrown on in the cashier's words, never taken for "no customer".
[[noreturn]] void SinCliente(const char* texto, const char* rutina, const std::exception& e) {
  // The catch blocks that end in SinCliente return nothing, so LecturaNoHecha must throw on every
  // path.
  LecturaNoHecha(Contexto(texto, rutina), QStringLiteral("No se pudo leer el cliente"), e);
}

// The first row of a query over IdsClientes as the sale takes a customer.
TCliente LeerCliente(bd::Conexion& conexion, bd::Sentencia& consulta) {
  TCliente cliente;
  // No row is not an error: the caller gets a TCliente with its default values.
  if (!consulta.Siguiente()) return cliente;
  cliente.IdCliente = consulta.Entero("CIDCliente");
  cliente.NumeroCliente = consulta.Texto("NumeroCliente");
  cliente.AliasCliente = consulta.Texto("AliasCliente");
  cliente.RazonSocial = consulta.Texto("RazonSocial");
  cliente.PrecioProducto = consulta.Entero("PrecioProducto");
  cliente.IdCategoriaCliente = consulta.Entero("IdCatCliente");
  cliente.IdCategoriaPrecio = consulta.Entero("IdCatPrecio");
  // Stored as text by the download ("true"/"false") or as a number.
  const QString desglosar = consulta.Texto("DesglosarImpuestos").trimmed();
  // Empty, "0" and "false" in any case mean no; everything else, such as "-1" or "true", means
  // yes.
  cliente.DesglosarImpuestos = !desglosar.isEmpty() && desglosar != u"0" &&
                               desglosar.compare(QStringLiteral("false"), Qt::CaseInsensitive) != 0;
  cliente.IdMoneda = consulta.Entero("IdMoneda");
  cliente.IdEmpresa = consulta.Entero("IdEmpresa");
  // The discount is not in this row but in the customer's price category, so it takes a further
  // read; if that fails, no customer is returned at all rather than one without its discount.
  cliente.DescuentoCliente = ObtenerPorcentajeDescuentoCliente(conexion, cliente.IdCliente);
  return cliente;
}

// `LIKE` text that matches the filter literally anywhere (escape: \).
QString PatronContiene(const QString& filtro) {
  // The text 5%_a becomes %5\%\_a%, so only the outer signs act as wildcards. The backslash counts
  // only because BuscarClientes declares it with ESCAPE, so the two must change together.
  QString escapado;
  for (const QChar c : filtro) {
    if (c == u'%' || c == u'_' || c == u'\\') escapado += u'\\';
    escapado += c;
  }
  return u'%' + escapado + u'%';
}

// The two statements of one catalogue. Each names its result column the same way in all
// catalogues, Nombre in the first and Id in the second, so NombresCatalogo and IdPorNombre need no
// cases of their own.
struct Catalogo {
  const char* nombres;
  const char* id;
};

Catalogo SentenciasDe(CatalogoCliente catalogo) {
  switch (catalogo) {
    case CatalogoCliente::Estatus:
      return {"SELECT EstatusCliente AS Nombre FROM idsEstatusClientes",
              "SELECT IdEstatusCliente AS Id FROM idsEstatusClientes WHERE EstatusCliente = :PNombre"};
    case CatalogoCliente::CategoriaCliente:
      return {"SELECT CategoriaCliente AS Nombre FROM idsCategoriaClientes",
              "SELECT IdsCategoriaCliente AS Id FROM idsCategoriaClientes WHERE CategoriaCliente = :PNombre"};
    case CatalogoCliente::CategoriaPrecio:
      return {"SELECT CategoriaPrecio AS Nombre FROM idsCategoriaPrecios",
              "SELECT IdCategoriaPrecios AS Id FROM idsCategoriaPrecios WHERE CategoriaPrecio = :PNombre"};
    case CatalogoCliente::Zona:
      return {"SELECT Nombre FROM idsZonas", "SELECT idZona AS Id FROM idsZonas WHERE Nombre = :PNombre"};
    case CatalogoCliente::Pais:
      return {"SELECT Nombre FROM idsPaises", "SELECT IdPais AS Id FROM idsPaises WHERE Nombre = :PNombre"};
  }
  return {};
}

// The form's texts and numbers, bound by the same names in the insert and the update.
void EnlazarFicha(bd::Sentencia& s, const FichaCliente& f, const IdsFichaCliente& ids, int idEmpresa) {
  // The parameter for the row's id is left to the caller, since the insert calls it PId and the
  // update PIdLocal. A new form field needs its column in both statements, a binding here and a
  // read in LeerClienteGuardado.
  s.Enlazar("PNumero", f.NumeroCliente)
      .Enlazar("PAlias", f.AliasCliente)
      .Enlazar("PRazonSocial", f.RazonSocial)
      .Enlazar("PRFC", f.RFC)
      .Enlazar("PEstatus", f.Estatus)
      .Enlazar("PCalle", f.Calle)
      .Enlazar("PNoExt", f.NoExt)
      .Enlazar("PNoInt", f.NoInt)
      .Enlazar("PColonia", f.Colonia)
      .Enlazar("PReferencia", f.Referencia)
      .Enlazar("PPais", f.Pais)
      .Enlazar("PEstado", f.Estado)
      .Enlazar("PCiudad", f.Ciudad)
      .Enlazar("PMunicipio", f.Municipio)
      .Enlazar("PCP", f.CP)
      .Enlazar("PZona", f.Zona)
      .Enlazar("PTelefono1", f.Telefono1)
      .Enlazar("PTelefono2", f.Telefono2)
      .Enlazar("PTelefono3", f.Telefono3)
      .Enlazar("PNombreContacto", f.NombreContacto)
      .Enlazar("PCorreoContacto", f.CorreoContacto)
      .Enlazar("PCategoriaCliente", f.CategoriaCliente)
      .Enlazar("PCategoriaPrecio", f.CategoriaPrecio)
      .Enlazar("PPrecioProducto", f.PrecioProducto)
      .Enlazar("PFrecVisita", f.FrecVisita)
      .Enlazar("PIdCiudad", ids.IdCiudad)
      .Enlazar("PIdZona", ids.IdZona)
      .Enlazar("PIdEstatusCliente", ids.IdEstatusCliente)
      .Enlazar("PIdCatCliente", ids.IdCatCliente)
      .Enlazar("PIdCatPrecio", ids.IdCatPrecio)
      .Enlazar("PIdEmpresa", idEmpresa);
}

}  // namespace

// The customer must belong to the given company. An empty result can mean no such customer, an
// empty number or a failed read; the failure shows only in the log.
QString ObtenerNumeroClientePorIdCliente(bd::Conexion& conexion, int idCliente, int idEmpresa) {
  try {
    bd::Sentencia s = conexion.Preparar(
        "Select NumeroCliente From IdsClientes WHERE CIDCliente = :PIdCliente and IdEmpresa = :PEmpresa");
    s.Enlazar("PIdCliente", idCliente).Enlazar("PEmpresa", idEmpresa);
    return s.Siguiente() ? s.Texto("NumeroCliente") : QString();
  } catch (const std::exception& e) {
    Registrar("Error al obtener el Numero de Cliente ", "ObtenerNumeroClientePorIdCliente", e);
    return {};
  }
}

// Same rules as ObtenerNumeroClientePorIdCliente: another company, no row or a failed read all
// give an empty text.
QString ObtenerRazonSocialClientePorIdCliente(bd::Conexion& conexion, int idCliente, int idEmpresa) {
  try {
    bd::Sentencia s = conexion.Preparar(
        "Select RazonSocial From IdsClientes WHERE CIDCliente = :PIdCliente and IdEmpresa = :PEmpresa");
    s.Enlazar("PIdCliente", idCliente).Enlazar("PEmpresa", idEmpresa);
    return s.Siguiente() ? s.Texto("RazonSocial") : QString();
  } catch (const std::exception& e) {
    Registrar("Error al obtener la razón social del Cliente ", "ObtenerRazonSocialClientePorIdCliente", e);
    return {};
  }
}

// Goes from the customer to its price category and from there to the percentage: a customer in
// category 3, whose PorcentajeDescuento is 5, gets 5. A missing customer or category row gives 0;
// a failed read throws, so 0 never hides an error.
double ObtenerPorcentajeDescuentoCliente(bd::Conexion& conexion, int idCliente) {
  try {
    bd::Sentencia categoria = conexion.Preparar(
        "SELECT IFNULL(IdCatPrecio, 0) as IdCatPrecio FROM IdsClientes WHERE CIDCliente = :PIdCliente");
    categoria.Enlazar("PIdCliente", idCliente);
    if (!categoria.Siguiente()) return 0;
    bd::Sentencia descuento = conexion.Preparar(
        "SELECT PorcentajeDescuento FROM idsCategoriaPrecios WHERE IdCategoriaPrecios = :PIdCategoriaPrecio");
    descuento.Enlazar("PIdCategoriaPrecio", categoria.Entero("IdCatPrecio"));
    return descuento.Siguiente() ? descuento.Real("PorcentajeDescuento") : 0;
  } catch (const std::exception& e) {
    SinCliente("Error al obtener el porcentaje descuento del Cliente ", "ObtenerPorcentajeDescuentoCliente",
               e);
  }
}

// Unlike the other lookups that return a TCliente, this one takes no company and finds the
// customer by CIDCliente alone.
TCliente ObtenerClientePorIdCliente(bd::Conexion& conexion, int idCliente) {
  try {
    bd::Sentencia s = conexion.Preparar("Select * From IdsClientes WHERE CIDCliente = :PIdCliente");
    s.Enlazar("PIdCliente", idCliente);
    return LeerCliente(conexion, s);
  } catch (const std::exception& e) {
    SinCliente("Error al obtener el Cliente ", "ObtenerClientePorIdCliente", e);
  }
}

// Both the name and the RFC have to match as whole values within the company; with several
// matches, Limit 1 takes one without a set order.
TCliente ObtenerClientePorRazonSocialRFC(bd::Conexion& conexion, const QString& rfc,
                                         const QString& razonSocial, int idEmpresa) {
  try {
    bd::Sentencia s = conexion.Preparar(
        "Select * From IdsClientes WHERE RazonSocial = :PRazonSocial and RFCCliente = :PRFCCliente and "
        "IdEmpresa = :PIdEmpresa Limit 1");
    s.Enlazar("PRFCCliente", rfc).Enlazar("PRazonSocial", razonSocial).Enlazar("PIdEmpresa", idEmpresa);
    return LeerCliente(conexion, s);
  } catch (const std::exception& e) {
    SinCliente("Error al obtener el Cliente ", "ObtenerClientePorRazonSocialRFC", e);
  }
}

TCliente ObtenerClientePorNumeroCliente(bd::Conexion& conexion, const QString& numero, int idEmpresa) {
  try {
    bd::Sentencia s = conexion.Preparar(
        "Select * From IdsClientes WHERE NumeroCliente = :PNumero and IdEmpresa = :PIdEmpresa Limit 1");
    s.Enlazar("PNumero", numero).Enlazar("PIdEmpresa", idEmpresa);
    return LeerCliente(conexion, s);
  } catch (const std::exception& e) {
    SinCliente("Error al obtener el Cliente ", "ObtenerClientePorNumeroCliente", e);
  }
}

// Joins the values of the fields listed in campos into one text, in the order listed. Each name is
// resolved from the row, except PorcDescuento, which comes from the descuento argument. No list,
// no such customer in the company or a failed read gives an empty text, and the last is logged.
QString ObtenerDatosCliente(bd::Conexion& conexion, const QString& campos, int idCliente, int idEmpresa,
                            const QString& descuento) {
  if (campos.isEmpty()) return {};
  try {
    const QStringList tokens = QString(campos).remove(u' ').split(u',');
    bd::Sentencia s = conexion.Preparar(
        "Select * From IdsClientes Where CIDCliente = :PIdCliente and IdEmpresa = :PIdEmpresa");
    s.Enlazar("PIdCliente", idCliente).Enlazar("PIdEmpresa", idEmpresa);
    if (!s.Siguiente()) return {};
    // Maps the accepted names to columns, which may differ: RFC reads RFCCliente and NombreZona
    // reads Zona. A name missing here gives an empty value and is skipped, so a misspelt one
    // raises no error and never reaches Texto.
    static const QHash<QString, const char*> columnas{
        {QStringLiteral("NumeroCliente"), "NumeroCliente"},
        {QStringLiteral("AliasCliente"), "AliasCliente"},
        {QStringLiteral("RazonSocial"), "RazonSocial"},
        {QStringLiteral("RFC"), "RFCCliente"},
        {QStringLiteral("NombreZona"), "Zona"},
        {QStringLiteral("NombreCiudad"), "Ciudad"},
        {QStringLiteral("NombreEstado"), "Estado"},
        {QStringLiteral("NombrePais"), "Pais"},
        {QStringLiteral("Calle"), "Calle"},
        {QStringLiteral("NoExt"), "NoExt"},
        {QStringLiteral("NoInt"), "NoInt"},
        {QStringLiteral("Colonia"), "Colonia"},
        {QStringLiteral("Municipio"), "Municipio"},
        {QStringLiteral("CP"), "CP"},
        {QStringLiteral("Telefono1"), "Telefono1"},
        {QStringLiteral("Telefono2"), "Telefono2"},
        {QStringLiteral("Telefono3"), "Telefono3"},
        {QStringLiteral("NombreContacto"), "NombreContacto"},
        {QStringLiteral("CorreoContacto"), "CorreoContacto"},
    };
    QString texto;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
      const QString& token = tokens[i];
      QString valor;
      if (token == u"PrecioProducto") {
        // A price number of 0 becomes "0", which is not empty, so this field shows whenever it is
        // asked for.
        valor = QString::number(s.Entero("PrecioProducto"));
      } else if (token == u"PorcDescuento") {
        // Only a number above 0 is shown, in the text it came in: " 5.0 " gives "5.0", while "0"
        // and "abc" give nothing.
        bool numero = false;
        const double porcentaje = descuento.trimmed().toDouble(&numero);
        if (numero && porcentaje > 0) valor = descuento.trimmed();
      } else if (const char* columna = columnas.value(token)) {
        valor = s.Texto(columna);
      }
      if (valor.isEmpty()) continue;
      texto += valor;
      if (i + 1 < tokens.size()) texto += QStringLiteral(", ");
    }
    // A value left out at the end leaves its separator behind.
    if (texto.endsWith(u' ')) texto.chop(1);
    // For "RFC,CP,PorcDescuento" with the values "A1", "200" and no discount, the loop leaves "A1,
    // 200, "; the two chops, space first, give "A1, 200".
    if (texto.endsWith(u',')) texto.chop(1);
    return texto;
  } catch (const std::exception& e) {
    Registrar("Error al obtener los datos del Cliente ", "ObtenerDatosCliente", e);
    return {};
  }
}

// A name wins over a number; with both empty the list holds the company's customers whose
// IdEstatusCliente is 1. The order follows the filter: by number first when searching by number,
// by name otherwise. A failed read is thrown to the caller, so an empty list means no match.
QList<ClienteEncontrado> BuscarClientes(bd::Conexion& conexion, const QString& nombre, const QString& numero,
                                        int idEmpresa) {
  const char* sql =
      "SELECT NumeroCliente, RazonSocial From IdsClientes WHERE IdEstatusCliente = 1 and IdEmpresa = "
      ":PIdEmpresa ORDER BY RazonSocial COLLATE NOCASE ASC";
  if (!nombre.isEmpty())
    sql =
        "SELECT NumeroCliente, RazonSocial From IdsClientes WHERE IdEstatusCliente = 1 and RazonSocial LIKE "
        ":PFiltro ESCAPE '\\' and IdEmpresa = :PIdEmpresa ORDER BY RazonSocial COLLATE NOCASE ASC";
  else if (!numero.isEmpty())
    sql =
        "SELECT NumeroCliente, RazonSocial From IdsClientes WHERE IdEstatusCliente = 1 and NumeroCliente "
        "LIKE :PFiltro ESCAPE '\\' and IdEmpresa = :PIdEmpresa ORDER BY NumeroCliente COLLATE NOCASE ASC, "
        "RazonSocial COLLATE NOCASE ASC";
  bd::Sentencia s = conexion.Preparar(sql);
  s.Enlazar("PIdEmpresa", idEmpresa);
  if (!nombre.isEmpty())
    s.Enlazar("PFiltro", PatronContiene(nombre));
  else if (!numero.isEmpty())
    s.Enlazar("PFiltro", PatronContiene(numero));
  QList<ClienteEncontrado> encontrados;
  while (s.Siguiente()) encontrados.append({s.Texto("NumeroCliente"), s.Texto("RazonSocial")});
  return encontrados;
}

// Filters on the text Estatus, where BuscarClientes uses the numeric IdEstatusCliente. The two
// lists agree only while both columns are written together, as CambiarEstatusClienteLocal does.
QList<ClienteActivo> ClientesActivos(bd::Conexion& conexion, int idEmpresa) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT NumeroCliente, RFCCliente, RazonSocial FROM IdsClientes WHERE Estatus = 'Activo' and IdEmpresa "
      "= :PIdEmpresa");
  s.Enlazar("PIdEmpresa", idEmpresa);
  QList<ClienteActivo> clientes;
  while (s.Siguiente())
    clientes.append({s.Texto("NumeroCliente"), s.Texto("RFCCliente"), s.Texto("RazonSocial")});
  return clientes;
}

// Reads the stored row back into the form's fields, the counterpart of EnlazarFicha. nullopt means
// that the company has no customer with that number; a failed read throws.
std::optional<ClienteGuardado> LeerClienteGuardado(bd::Conexion& conexion, const QString& numero,
                                                   int idEmpresa) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT * FROM IdsClientes WHERE NumeroCliente = :PNumero and IdEmpresa = :PIdEmpresa");
  s.Enlazar("PNumero", numero).Enlazar("PIdEmpresa", idEmpresa);
  if (!s.Siguiente()) return std::nullopt;
  // The catalogue ids of the row (IdZona, IdCatPrecio and the like) are not read. A later update
  // needs them in IdsFichaCliente, and IdPorNombre gives them by name for its catalogues.
  ClienteGuardado c;
  c.Id = s.Entero("ID");
  c.CIDCliente = s.Entero("CIDCliente");
  FichaCliente& f = c.Ficha;
  f.NumeroCliente = s.Texto("NumeroCliente");
  f.AliasCliente = s.Texto("AliasCliente");
  f.RazonSocial = s.Texto("RazonSocial");
  f.RFC = s.Texto("RFCCliente");
  f.Estatus = s.Texto("Estatus");
  f.Calle = s.Texto("Calle");
  f.NoExt = s.Texto("NoExt");
  f.NoInt = s.Texto("NoInt");
  f.Colonia = s.Texto("Colonia");
  f.Referencia = s.Texto("Referencia");
  f.Pais = s.Texto("Pais");
  f.Estado = s.Texto("Estado");
  f.Ciudad = s.Texto("Ciudad");
  f.Municipio = s.Texto("Municipio");
  f.CP = s.Texto("CP");
  f.Zona = s.Texto("Zona");
  f.Telefono1 = s.Texto("Telefono1");
  f.Telefono2 = s.Texto("Telefono2");
  f.Telefono3 = s.Texto("Telefono3");
  f.NombreContacto = s.Texto("NombreContacto");
  f.CorreoContacto = s.Texto("CorreoContacto");
  f.CategoriaCliente = s.Texto("CategoriaCliente");
  f.CategoriaPrecio = s.Texto("CategoriaPrecio");
  f.PrecioProducto = s.Entero("PrecioProducto");
  f.FrecVisita = s.Entero("FrecVisita");
  return c;
}

// The names come unsorted and unfiltered, as the table gives them, repeated ones included.
QStringList NombresCatalogo(bd::Conexion& conexion, CatalogoCliente catalogo) {
  bd::Sentencia s = conexion.Preparar(SentenciasDe(catalogo).nombres);
  QStringList nombres;
  while (s.Siguiente()) nombres << s.Texto("Nombre");
  return nombres;
}

// Gives 0 when the name is not in the catalogue, and the id of the last row read when several
// share it.
int IdPorNombre(bd::Conexion& conexion, CatalogoCliente catalogo, const QString& nombre) {
  bd::Sentencia s = conexion.Preparar(SentenciasDe(catalogo).id);
  s.Enlazar("PNombre", nombre);
  int id = 0;
  while (s.Siguiente()) id = s.Entero("Id");
  return id;
}

// PId stands in the statement twice, so one binding gives ID and CIDCliente the same value.
// Failures are not caught here and reach the caller.
void InsertarClienteLocal(bd::Conexion& conexion, int id, const FichaCliente& ficha,
                          const IdsFichaCliente& ids, int idEmpresa) {
  bd::Sentencia s = conexion.Preparar(
      "Insert into IdsClientes (ID, CIDCliente, NumeroCliente, AliasCliente, RazonSocial, RFCCliente, "
      "Estatus, "
      "Calle, NoExt, NoInt, Colonia, Referencia, Pais, Estado, Ciudad, Municipio, CP, Zona, Telefono1, "
      "Telefono2, Telefono3, NombreContacto, CorreoContacto, CategoriaCliente, CategoriaPrecio, "
      "PrecioProducto, FrecVisita, IdCiudad, IdZona, IdEstatusCliente, IdCatCliente, IdCatPrecio, IdEmpresa) "
      "Values (:PId, :PId, :PNumero, :PAlias, :PRazonSocial, :PRFC, :PEstatus, :PCalle, :PNoExt, :PNoInt, "
      ":PColonia, :PReferencia, :PPais, :PEstado, :PCiudad, :PMunicipio, :PCP, :PZona, :PTelefono1, "
      ":PTelefono2, :PTelefono3, :PNombreContacto, :PCorreoContacto, :PCategoriaCliente, "
      ":PCategoriaPrecio, :PPrecioProducto, :PFrecVisita, :PIdCiudad, :PIdZona, :PIdEstatusCliente, "
      ":PIdCatCliente, :PIdCatPrecio, :PIdEmpresa)");
  s.Enlazar("PId", id);
  EnlazarFicha(s, ficha, ids, idEmpresa);
  s.Ejecutar();
}

// CIDCliente is not in the SET list, so the customer keeps the id that its TCliente carries.
// idLocal is matched against ID, which is ClienteGuardado::Id; passing a CIDCliente could change
// another customer's row.
void ModificarClienteLocal(bd::Conexion& conexion, int idLocal, const FichaCliente& ficha,
                           const IdsFichaCliente& ids, int idEmpresa) {
  bd::Sentencia s = conexion.Preparar(
      "UPDATE IdsClientes SET NumeroCliente = :PNumero, AliasCliente = :PAlias, RazonSocial = :PRazonSocial, "
      "RFCCliente = :PRFC, Estatus = :PEstatus, Calle = :PCalle, NoExt = :PNoExt, NoInt = :PNoInt, Colonia = "
      ":PColonia, Referencia = :PReferencia, Pais = :PPais, Estado = :PEstado, Ciudad = :PCiudad, Municipio "
      "= :PMunicipio, CP = :PCP, Zona = :PZona, Telefono1 = :PTelefono1, Telefono2 = :PTelefono2, Telefono3 "
      "= :PTelefono3, NombreContacto = :PNombreContacto, CorreoContacto = :PCorreoContacto, "
      "CategoriaCliente = :PCategoriaCliente, CategoriaPrecio = :PCategoriaPrecio, PrecioProducto = "
      ":PPrecioProducto, FrecVisita = :PFrecVisita, IdCiudad = :PIdCiudad, IdZona = :PIdZona, "
      "IdEstatusCliente = :PIdEstatusCliente, IdCatCliente = :PIdCatCliente, IdCatPrecio = :PIdCatPrecio, "
      "IdEmpresa = :PIdEmpresa WHERE ID = :PIdLocal");
  s.Enlazar("PIdLocal", idLocal);
  EnlazarFicha(s, ficha, ids, idEmpresa);
  s.Ejecutar();
}

// Writes the number and the text in one statement, since BuscarClientes filters on one and
// ClientesActivos on the other. That idEstatus and estatus belong together is for the caller to
// ensure.
void CambiarEstatusClienteLocal(bd::Conexion& conexion, int idLocal, int idEstatus, const QString& estatus) {
  bd::Sentencia s = conexion.Preparar(
      "UPDATE IdsClientes SET IdEstatusCliente = :PIdEstatus, Estatus = :PEstatus WHERE ID = :PIdLocal");
  s.Enlazar("PIdEstatus", idEstatus).Enlazar("PEstatus", estatus).Enlazar("PIdLocal", idLocal);
  s.Ejecutar();
}

}  // namespace zarvo

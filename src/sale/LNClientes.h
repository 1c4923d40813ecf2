#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/records/ECliente.h"

namespace zarvo {

namespace bd {
class Conexion;
}

// The customers of the local store (IdsClientes). Every value is bound.

// Texts that never throw: a store failure is logged and gives the empty text.
QString ObtenerNumeroClientePorIdCliente(bd::Conexion& conexion, int idCliente, int idEmpresa);
QString ObtenerRazonSocialClientePorIdCliente(bd::Conexion& conexion, int idCliente, int idEmpresa);

// What a sale takes of its customer: 0 or the empty customer (IdCliente 0)
// when there is no row. A store failure is logged and thrown as a
// LecturaFallida: the sale would go on without the customer's discount.
// The discount of the customer's price category (any company).
double ObtenerPorcentajeDescuentoCliente(bd::Conexion& conexion, int idCliente);
// By back-office id, any company.
TCliente ObtenerClientePorIdCliente(bd::Conexion& conexion, int idCliente);
TCliente ObtenerClientePorRazonSocialRFC(bd::Conexion& conexion, const QString& rfc,
                                         const QString& razonSocial, int idEmpresa);
TCliente ObtenerClientePorNumeroCliente(bd::Conexion& conexion, const QString& numero, int idEmpresa);

// The customer text of tickets: the values named in campos (blanks ignored,
// comma separated) of the customer of that id and company, joined by ", ";
// PorcDescuento is descuento when it reads as a number above 0. Empty
// without a row. Never throws.
QString ObtenerDatosCliente(bd::Conexion& conexion, const QString& campos, int idCliente, int idEmpresa,
                            const QString& descuento);

// The selection modal's search over the company's active customers: by name
// when given, else by number (letter case ignored), else all. The filter is
// taken literally (%, _ and \ match themselves). Throws on a store error.
struct ClienteEncontrado {
  QString NumeroCliente;
  QString RazonSocial;
};
QList<ClienteEncontrado> BuscarClientes(bd::Conexion& conexion, const QString& nombre, const QString& numero,
                                        int idEmpresa);

// The catalogue's list: the company's customers whose status is "Activo".
// Throws on a store error.
struct ClienteActivo {
  QString NumeroCliente;
  QString RFC;
  QString RazonSocial;
};
QList<ClienteActivo> ClientesActivos(bd::Conexion& conexion, int idEmpresa);

// The form's customer as typed (texts as the edits hold them).
struct FichaCliente {
  QString NumeroCliente, AliasCliente, RazonSocial, RFC, Estatus, Calle, NoExt, NoInt, Colonia, Referencia,
      Pais, Estado, Ciudad, Municipio, CP, Zona, Telefono1, Telefono2, Telefono3, NombreContacto,
      CorreoContacto, CategoriaCliente, CategoriaPrecio;
  int PrecioProducto = 1;
  int FrecVisita = 0;
};

// The ids a customer row takes besides its texts.
struct IdsFichaCliente {
  int IdCiudad = 0;
  int IdZona = 0;
  int IdEstatusCliente = 0;
  int IdCatCliente = 0;
  int IdCatPrecio = 0;
};

// A stored customer loaded into the form.
struct ClienteGuardado {
  int Id = 0;
  int CIDCliente = 0;
  FichaCliente Ficha;
};
// The company's customer of that number (exactly as typed); nullopt when
// none. Throws on a store error.
std::optional<ClienteGuardado> LeerClienteGuardado(bd::Conexion& conexion, const QString& numero,
                                                   int idEmpresa);

// The catalogues the form picks names from.
enum class CatalogoCliente { Estatus, CategoriaCliente, CategoriaPrecio, Zona, Pais };
// Their names in stored order; throws on a store error.
QStringList NombresCatalogo(bd::Conexion& conexion, CatalogoCliente catalogo);
// The id of a name (exact); the last row wins, 0 when none. Throws.
int IdPorNombre(bd::Conexion& conexion, CatalogoCliente catalogo, const QString& nombre);

// A new row with ID = CIDCliente = id; throws bd::ErrorBD when it cannot be
// written, leaving nothing.
void InsertarClienteLocal(bd::Conexion& conexion, int id, const FichaCliente& ficha,
                          const IdsFichaCliente& ids, int idEmpresa);
// The row of that local ID takes the form (CIDCliente untouched); throws.
void ModificarClienteLocal(bd::Conexion& conexion, int idLocal, const FichaCliente& ficha,
                           const IdsFichaCliente& ids, int idEmpresa);
// The row of that local ID takes a new status; throws.
void CambiarEstatusClienteLocal(bd::Conexion& conexion, int idLocal, int idEstatus, const QString& estatus);

}  // namespace zarvo

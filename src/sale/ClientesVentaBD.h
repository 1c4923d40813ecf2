#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/records/ECliente.h"

namespace zarvo {

namespace bd {
class Conexion;
}

// What the sale screen reads of its customer and sellers. Every reader
// throws on a store error; the screen reports it.

// A customer as the sale takes it, with its price category's name.
struct ClienteDefault {
  TCliente Cliente;
  QString CategoriaPrecio;
};

// The default customer of the user's sales register (usuario lower-cased,
// trimmed); nullopt when the user has no register, the register no default
// customer, or the customer is not stored for the company. IdCliente 0:
// the register names no default customer.
std::optional<ClienteDefault> LeerClienteDefault(bd::Conexion& conexion, const QString& usuario,
                                                 int idEmpresa);

// The discount of a price category; nullopt when the category is not stored.
std::optional<double> LeerDescuentoCategoriaPrecio(bd::Conexion& conexion, const QString& categoria);

// The company's sellers in stored order and the one associated with the
// user (trimmed and lower-cased; compared without case); Seleccionado empty
// when none. Ids holds each name's back-office id: names may repeat.
struct VendedoresVenta {
  QStringList Nombres;
  QList<int> Ids;
  QString Seleccionado;
  int IdVendedorVenta = 0;
};
VendedoresVenta LeerVendedoresVenta(bd::Conexion& conexion, const QString& usuario, int idEmpresa);
// The back-office id of the seller associated with the user (as above); 0
// when the user has none.
int LeerIdVendedorAsociado(bd::Conexion& conexion, const QString& usuario);

// The company's customer with the number typed (compared without case, the
// text taken as it is: no wildcards); nullopt when none.
std::optional<ClienteDefault> LeerClientePorNumero(bd::Conexion& conexion, const QString& numero,
                                                   int idEmpresa);

}  // namespace zarvo

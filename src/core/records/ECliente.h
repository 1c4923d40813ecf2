#pragma once

#include <QString>

namespace zarvo {

// The customer of a sale (a row of IdsClientes).
struct TCliente {
  int IdCliente = 0;
  QString NumeroCliente;
  QString AliasCliente;
  QString RazonSocial;
  int PrecioProducto = 0;
  int IdCategoriaPrecio = 0;
  int IdCategoriaCliente = 0;
  double DescuentoCliente = 0;
  bool DesglosarImpuestos = false;
  int IdMoneda = 0;
  int IdEmpresa = 0;
};

inline TCliente InicializarCliente() { return {}; }

}  // namespace zarvo

#pragma once

#include <QList>
#include <QString>

namespace zarvo {

// A seller (a row of IdsVendedores).
struct TVendedor {
  int IdVendedorLocal = 0;
  int IdVendedorWeb = 0;
  int IdEmpresa = 0;
  int IdAlmacen = 0;
  QString NombreUsuario;
};

using AVendedor = QList<TVendedor>;

}  // namespace zarvo

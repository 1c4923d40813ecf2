#pragma once

#include <QList>
#include <QString>

namespace zarvo {

// A warehouse or branch (a row of IdsAlmacenes with its company's name).
struct TAlmacen {
  int IdAlmacen = 0;
  QString Nombre;
  int IdEmpresa = 0;
  QString NombreEmpresa;
  QString Ciudad;
  QString Estado;
  QString Pais;
  QString Calle;
  QString NoExt;
  QString NoInt;
  QString Colonia;
  QString Municipio;
  QString CP;
  QString Telefono;
  QString ClaveGerente;
};

using AAlmacen = QList<TAlmacen>;

}  // namespace zarvo

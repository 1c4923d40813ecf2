#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zarvo {

namespace bd {
class Conexion;
}

// One entry of the side menu with the texts of its child entries.
struct TEntradaMenu {
  QString Texto;
  QStringList Hijos;
};

// The side menu of the user from their access permissions: granted base
// entries (IdPermisoBase 0) by IdPermiso then Orden, except "Devoluciones"
// and "Clientes"; under each, every child row by Orden whatever it grants.
// Entries are appended as they are read, so on a store error (thrown) what
// was read before it stays in entradas.
void LeerEntradasMenu(bd::Conexion& conexion, const QString& usuario, QList<TEntradaMenu>& entradas);

// The entries the side menu acts on, in the order their texts are tried.
enum class EntradaMenu {
  Ninguna,
  Inicio,
  Configuracion,
  ResumenSincronizacion,
  Utilerias,
  CerrarSesion,
  NuevaVenta,
  HistorialVentas,
  CorteCaja,
  NuevaDevolucion,
  HistorialDevoluciones,
  NuevoCliente,
  CatalogoClientes,
  VentaAgil,
};

// The entry an item text stands for. Letters A to Z match in either case;
// any other character (accented capitals included) must match exactly.
EntradaMenu EntradaDeTexto(const QString& texto);
// The entry's own text ("Cerrar Sesión", ...); empty for Ninguna.
QString TextoEntrada(EntradaMenu entrada);

}  // namespace zarvo

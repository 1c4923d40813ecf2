#pragma once

// Rows of users, registers, permissions and manager keys for the tests of
// the side menu and manager mode.

#include <QString>

#include "core/store/BaseDatos.h"

namespace zarvo::pruebas {

// The user's IdsConfiguracion row: sales and returns register names and the
// seller row (idsInformacionVendedor.IdInfoVendedor) it is tied to.
inline void AgregarUsuarioTerminal(bd::Conexion& conexion, const QString& usuario, const QString& caja,
                                   const QString& cajaDevolucion, int idInfoVendedor) {
  conexion
      .Preparar(
          "INSERT INTO IdsConfiguracion (Usuario, NumeroCaja, NumeroCajaDevolucion, IdVendedorAsociado, "
          "Activo, "
          "CierreNormal) VALUES (:PUsuario, :PCaja, :PCajaDev, :PIdInfo, 1, 0)")
      .Enlazar("PUsuario", usuario)
      .Enlazar("PCaja", caja)
      .Enlazar("PCajaDev", cajaDevolucion)
      .Enlazar("PIdInfo", idInfoVendedor)
      .Ejecutar();
}

// A register of a seller-user; ids are stored as text, as the download does.
inline void AgregarCaja(bd::Conexion& conexion, int idInfoVendedor, const QString& caja,
                        int idUsuarioVendedor, int tipoCaja, int idAlmacen) {
  conexion
      .Preparar(
          "INSERT INTO idsInformacionVendedor (IdInfoVendedor, Caja, IdUsuarioVendedor, TipoCaja, IdAlmacen) "
          "VALUES (:PIdInfo, :PCaja, :PIdUsuario, :PTipo, :PIdAlmacen)")
      .Enlazar("PIdInfo", idInfoVendedor)
      .Enlazar("PCaja", caja)
      .Enlazar("PIdUsuario", QString::number(idUsuarioVendedor))
      .Enlazar("PTipo", tipoCaja)
      .Enlazar("PIdAlmacen", QString::number(idAlmacen))
      .Ejecutar();
}

struct PermisoAcceso {
  int idPermiso;
  const char* nombre;
  const char* descripcion;
  int idPermisoBase;
  int tienePermiso;
  int orden;
};

inline void AgregarPermisoAcceso(bd::Conexion& conexion, int idUsuario, const PermisoAcceso& p) {
  conexion
      .Preparar(
          "INSERT INTO IdsPermisosAcceso (IdUsuario, IdPermiso, Nombre, Descripcion, IdPermisoBase, "
          "TienePermiso, "
          "Orden, Visible) VALUES (:PIdUsuario, :PIdPermiso, :PNombre, :PDescripcion, :PBase, :PTiene, "
          ":POrden, -1)")
      .Enlazar("PIdUsuario", idUsuario)
      .Enlazar("PIdPermiso", p.idPermiso)
      .Enlazar("PNombre", QString::fromUtf8(p.nombre))
      .Enlazar("PDescripcion", QString::fromUtf8(p.descripcion))
      .Enlazar("PBase", p.idPermisoBase)
      .Enlazar("PTiene", p.tienePermiso)
      .Enlazar("POrden", p.orden)
      .Ejecutar();
}

inline void AgregarPermisoOperacion(bd::Conexion& conexion, int idUsuario, const QString& nombre,
                                    const QString& descripcion, int tienePermiso,
                                    const QString& referencia = {}) {
  conexion
      .Preparar(
          "INSERT INTO IdsPermisosOperacion (IdUsuario, Nombre, Descripcion, TienePermiso, Referencia) "
          "VALUES (:PIdUsuario, :PNombre, :PDescripcion, :PTiene, :PReferencia)")
      .Enlazar("PIdUsuario", idUsuario)
      .Enlazar("PNombre", nombre)
      .Enlazar("PDescripcion", descripcion)
      .Enlazar("PTiene", tienePermiso)
      .Enlazar("PReferencia", referencia)
      .Ejecutar();
}

// digest: as the back office stores it (see CifrarTexto).
inline void AgregarAlmacen(bd::Conexion& conexion, int idAlmacen, const QString& digest) {
  conexion
      .Preparar("INSERT INTO IdsAlmacenes (IdAlmacen, Nombre, ClaveGerente) VALUES (:PId, 'Centro', :PClave)")
      .Enlazar("PId", idAlmacen)
      .Enlazar("PClave", digest)
      .Ejecutar();
}

inline void AgregarUsuarioGerente(bd::Conexion& conexion, const QString& usuario, const QString& digest) {
  conexion
      .Preparar("INSERT INTO IdsUsuariosGerente (Usuario, Clave, IdEmpresa) VALUES (:PUsuario, :PClave, 1)")
      .Enlazar("PUsuario", usuario)
      .Enlazar("PClave", digest)
      .Ejecutar();
}

// Digests computed outside the program:
//   printf '<key>' | openssl sha1 -binary | openssl sha256 -binary | base64
inline const QString kDigestoClave =
    QStringLiteral("fLUUgPTJcoytVx8Q96hvXKCFbGw+6uUuV3Kuu0FwA6E=");  // "clave"
inline const QString kDigestoGerente1 =
    QStringLiteral("oIBZPNYwMxAQAKMTJcexyNGAp9SN3kTuzgKc0akhBpo=");  // "Gerente1"

}  // namespace zarvo::pruebas

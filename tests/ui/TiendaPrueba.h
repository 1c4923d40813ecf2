/*
 * Fills a store with two small branches and reads rows back as text for comparison. SembrarTienda
 * inserts rows under fixed IDs that refer to one another, then adds a logo and an encrypted
 * manager key to Ana's side only. FilaCompleta turns a whole row into one string, so a test can
 * take it before and after an action and see whether anything changed, while Valor fetches a
 * single value. The helpers work on the connection they are given and keep no state of their own.
 */
#pragma once

// One terminal shared by two users, "ana" and "beto", each with their own
// branch, sales and returns registers, settings row and permission.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include "core/Cifrado.h"
#include "core/store/BaseDatos.h"

namespace zarvo::pruebas {

// A small PNG, distinct per colour.
inline QByteArray LogoPng(Qt::GlobalColor color) {
  // The buffer writes straight into datos and must be open before saving. The format is named
  // because there is no file name to infer it from.
  QImage imagen(4, 3, QImage::Format_RGB32);
  imagen.fill(color);
  QByteArray datos;
  QBuffer bufer(&datos);
  bufer.open(QIODevice::WriteOnly);
  imagen.save(&bufer, "PNG");
  return datos;
}

// The manager key of Ana's branch.
inline const QString kClaveGerente = QStringLiteral("4321");

// Needs the tables to exist already. The rows are tied by ID and also by name: the settings row of
// "ana" says 'Caja 1' and 'Dev 1', which are registers 1 and 5 of the seller rows, so a renamed
// register must change in both places.
inline void SembrarTienda(bd::Conexion& c) {
  // Ana has two sales registers, 1 and 3, and Beto one, 2; their returns registers, 5 and 6, have
  // TipoCaja 2. 'Vales' is linked to no register, and only register 1 takes 'Tarjeta'. Only Ana's
  // settings row has Activo at 1.
  const char* const sentencias[] = {
      "INSERT INTO IdsEmpresa (IdEmpresa, Nombre, NumeroDecimales, FacturacionGlobal) VALUES "
      "(1, 'Tienda Uno', 2, -1), (2, 'Tienda Dos', 3, 0)",
      "INSERT INTO IdsAlmacenes (IdAlmacen, Nombre, IdEmpresa) VALUES (10, 'Centro', 1), (20, 'Norte', 2)",
      "INSERT INTO idsInformacionVendedor (IdsInfoUsuarioVendedor, IdInfoVendedor, IdCaja, Caja, IdAlmacen, "
      "Almacen, SerieVenta, FolioVenta, TipoCaja, UsaSerieFolio, IdUsuarioVendedor, IdEmpresa, Usuario, "
      "UrlBascula, SerieFactura, FolioFactura, PermisoCorte, PagoDefault) VALUES "
      "(1, 100, 1, 'Caja 1', 10, 'Centro', 'A', '11', 1, '-1', '500', 1, 'ana', 'https://bascula:8080', "
      "'FA', '21', '0', '0'),"
      "(2, 100, 3, 'Caja 3', 10, 'Centro', 'C', '4', 1, '0', '500', 1, 'ana', '', 'FC', '9', '0', '0'),"
      "(3, 100, 5, 'Dev 1', 10, 'Centro', 'DA', '5', 2, '-1', '500', 1, 'ana', '', '', '', '0', '0'),"
      "(4, 200, 2, 'Caja 2', 20, 'Norte', 'B', '7', 1, '-1', '600', 2, 'beto', 'https://otra:9000', 'FB', "
      "'8', '0', '0'),"
      "(5, 200, 6, 'Dev 2', 20, 'Norte', 'DB', '3', 2, '-1', '600', 2, 'beto', '', '', '', '0', '0')",
      "INSERT INTO IdsFormasPago (ID, Descripcion, ContabilizaDocumento, UsaReferencia) VALUES "
      "(1, 'Efectivo', 1, 0), (2, 'Tarjeta', 1, 1), (3, 'Vales', 1, 0)",
      "INSERT INTO idsFormasPagoPorCaja (IdCaja, IdFormaPago, NombreCaja, FormaPago) VALUES "
      "(1, 1, 'Caja 1', 'Efectivo'), (1, 2, 'Caja 1', 'Tarjeta'), (2, 1, 'Caja 2', 'Efectivo'), "
      "(3, 1, 'Caja 3', 'Efectivo')",
      "INSERT INTO IdsPermisosAcceso (IdUsuario, IdPermiso, Nombre, TienePermiso) VALUES "
      "(500, 1, 'Ventas', 1), (600, 1, 'Ventas', 1)",
      "INSERT INTO IdsConfiguracion (ID, Usuario, NumeroSucursal, NumeroCaja, NumeroCajaDevolucion, "
      "IdEmpresa, "
      "IdVendedorAsociado, Fuente, Puntos, ImpresoraTicket, Linea1, Linea2, Linea7, Observaciones, "
      "TipoImpresion, "
      "DetallesCorteCaja, ActivaSincAut, SincVentaAuto, TiempoSincronizacion, Activo) VALUES "
      "(1, 'ana', 'Centro', 'Caja 1', 'Dev 1', 1, 100, 'Cousine', 18, 'Impresora B', 'Ana 1', 'Ana 2', 'Ana "
      "7', "
      "'Obs Ana', 'Ticket', 'true', 'Si', '-1', 3600000, 1),"
      "(2, 'beto', 'Norte', 'Caja 2', 'Dev 2', 2, 200, 'Inconsolata', 22, 'Impresora A', 'Beto 1', '', '', "
      "'', 'Remisión', 'false', 'No', '0', 3600000, 0)",
  };
  for (const char* sql : sentencias) c.Ejecutar(sql);
  // The image is bound as data because its bytes cannot go into the SQL text. Beto's row gets no
  // logo.
  c.Preparar("UPDATE IdsConfiguracion SET LogoEmpresa = :PLogo WHERE ID = 1")
      .EnlazarDatos("PLogo", LogoPng(Qt::red))
      .Ejecutar();
  // The column receives what CifrarTexto returns, not the plain key; branch 20 gets none here.
  c.Preparar("UPDATE IdsAlmacenes SET ClaveGerente = :PClave WHERE IdAlmacen = 10")
      .Enlazar("PClave", CifrarTexto(kClaveGerente))
      .Ejecutar();
}

// Every column of a row, each quoted by the engine (texts, numbers and
// blobs tell apart), joined: equal texts mean equal rows.
inline QString FilaCompleta(bd::Conexion& c, const char* tabla, const char* condicion,
                            const QStringList& excepto = {}) {
  // Columns are read from the table itself, so one added to the schema is compared without
  // touching this helper. Names in excepto are left out, and at least one column must remain for
  // the SELECT to be valid.
  QStringList columnas;
  {
    // A table name cannot be a bound parameter, hence the concatenation. The inner block ends this
    // statement before the next one is prepared.
    bd::Sentencia info = c.Preparar(QByteArray("PRAGMA table_info(") + tabla + ")");
    while (info.Siguiente())
      if (!excepto.contains(info.Texto("name")))
        columnas << QStringLiteral("quote(%1)").arg(info.Texto("name"));
  }
  // quote() also turns NULL into the word NULL; a bare NULL would make the whole || chain NULL. A
  // text 1, a number 1 and a NULL give '1'|1|NULL.
  bd::Sentencia fila = c.Preparar(("SELECT " + columnas.join(QStringLiteral(" || '|' || ")) + " AS f FROM " +
                                   QString::fromLatin1(tabla) + " WHERE " + QString::fromLatin1(condicion))
                                      .toUtf8());
  // Only the first matching row is read. No row gives an empty string, which a real row cannot
  // produce because a quoted value is never empty.
  return fila.Siguiente() ? fila.Texto("f") : QString();
}

// The query must name its result column v. The fixed text for a missing row keeps it apart from a
// row holding an empty value.
inline QString Valor(bd::Conexion& c, const QString& sql) {
  bd::Sentencia consulta = c.Preparar(sql.toUtf8());
  return consulta.Siguiente() ? consulta.Texto("v") : QStringLiteral("(sin fila)");
}

}  // namespace zarvo::pruebas

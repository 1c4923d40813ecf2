/*
 * Checks who may do what, from permission rows written into a small store. Operation checks look
 * up a user's id directly; the cash cut and the menu start from a user name and reach the id
 * through the user's terminal row and the register it names. The two kinds of check treat repeated
 * rows and negative values differently, so their cases are kept apart. The last test covers the
 * matching of menu texts to entries and needs no store.
 */
#include <gtest/gtest.h>

#include "core/modules/LNPermisosAcceso.h"
#include "core/modules/LNPermisosOperacion.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "support/CarpetaProgramaTemporal.h"
#include "support/TiendaPermisos.h"

using namespace zarvo;
using namespace zarvo::pruebas;

namespace {

class Permisos : public ::testing::Test {
 protected:
  Permisos() : conexion(bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("p.s3db")), "clave")) {
    CrearTablasBD(conexion);
  }
  // Must stay ahead of conexion, whose initializer takes its path from this folder.
  CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion;
};

using Chequeo = bool (*)(bd::Conexion&, int);

TEST_F(Permisos, OperationChecksReadTheFirstRowOfTheUserForTheirOperation) {
  const QString precio = QStringLiteral("Cambiar Precio Producto");
  const QString global = QStringLiteral("Aplicar Descuento Global");
  AgregarPermisoOperacion(conexion, 7, precio, precio, 1);
  AgregarPermisoOperacion(conexion, 8, precio, precio, 0);
  AgregarPermisoOperacion(conexion, 8, precio, precio, 1);  // only the first row counts
  // Same operation but another description: the global discount needs both to match, so user 7 is
  // refused.
  AgregarPermisoOperacion(conexion, 7, global, QStringLiteral("Descuento"), 1);
  AgregarPermisoOperacion(conexion, 8, global, global, 1);
  // No description here, and -1 as the value: this check goes by the operation's name and takes
  // any non-zero value as a grant.
  AgregarPermisoOperacion(conexion, 7, QStringLiteral("Aplicar Descuento Producto"), {}, -1);
  AgregarPermisoOperacion(conexion, 8, QStringLiteral("Capturar productos con Unidad de Venta"), {}, 1);

  const struct {
    const char* nombre;
    Chequeo chequeo;
    int usuario;
    bool esperado;
  } casos[] = {
      {"price, granted", TienePermisoCambiarPrecio, 7, true},
      {"price, first row denies", TienePermisoCambiarPrecio, 8, false},
      {"price, no row", TienePermisoCambiarPrecio, 9, false},
      {"global, description differs", TienePermisoDescuentoGlobal, 7, false},
      {"global, both match", TienePermisoDescuentoGlobal, 8, true},
      {"line discount, any non-zero grants", TienePermisoDescuentoProducto, 7, true},
      {"line discount, another user's row", TienePermisoDescuentoProducto, 8, false},
      {"sale unit", TienePermisoCapturarUnidadVenta, 8, true},
      {"sale unit, no row", TienePermisoCapturarUnidadVenta, 7, false},
  };
  for (const auto& caso : casos)
    EXPECT_EQ(caso.chequeo(conexion, caso.usuario), caso.esperado) << caso.nombre;
}

// The path for ana is terminal row, then register "CAJA 1", then id 70, whose rows are read. Her
// rows say 0 and then 1, and the later one wins, the reverse of the operation checks above.
TEST_F(Permisos, CashCutPermissionFollowsTheRegisterOfTheUserAndTheLastRowDecides) {
  AgregarUsuarioTerminal(conexion, QStringLiteral("ana"), QStringLiteral("CAJA 1"), {}, 1);
  AgregarUsuarioTerminal(conexion, QStringLiteral("luis"), QStringLiteral("CAJA 2"), {}, 2);
  AgregarUsuarioTerminal(conexion, QStringLiteral("eva"), QStringLiteral("CAJA 3"), {}, 3);
  AgregarCaja(conexion, 1, QStringLiteral("CAJA 1"), 70, 1, 1);
  AgregarCaja(conexion, 2, QStringLiteral("CAJA 2"), 80, 1, 1);
  AgregarCaja(conexion, 3, QStringLiteral("CAJA 3"), 90, 1, 1);
  const QString corte = QStringLiteral("tbItemCorteCaja");
  AgregarPermisoOperacion(conexion, 70, QStringLiteral("Corte"), {}, 0, corte);
  AgregarPermisoOperacion(conexion, 70, QStringLiteral("Corte"), {}, 1, corte);
  AgregarPermisoOperacion(conexion, 80, QStringLiteral("Corte"), {}, 1, corte);
  // A -1 denies here, although the discount check takes it as a grant; luis ends with false
  // despite his earlier 1.
  AgregarPermisoOperacion(conexion, 80, QStringLiteral("Corte"), {}, -1, corte);
  // Differs from the other rows in its item name, which is what the reader matches, so eva has no
  // answer.
  AgregarPermisoOperacion(conexion, 90, QStringLiteral("Corte"), {}, 1, QStringLiteral("tbItemOtro"));

  EXPECT_EQ(LeerPermisoCorteCaja(conexion, QStringLiteral("ana")), std::optional<bool>(true));
  EXPECT_EQ(LeerPermisoCorteCaja(conexion, QStringLiteral("luis")), std::optional<bool>(false));
  // No matching row is reported as nullopt, which a caller can tell apart from the explicit denial
  // luis gets.
  EXPECT_EQ(LeerPermisoCorteCaja(conexion, QStringLiteral("eva")), std::nullopt);
  EXPECT_EQ(LeerPermisoCorteCaja(conexion, QStringLiteral("nadie")), std::nullopt);
}

// A back office's permission tree: base entries and the entries under them.
constexpr PermisoAcceso kVentas = {1, "Ventas", "Ventas", 0, 1, 1};
// The numbers are the entry's id, its base's id (0 for a base), the permission and the position.
// Historial stands before Nueva here, but positions 1, 2, 3 put Nueva Venta second in the expected
// menu.
constexpr PermisoAcceso kVentasChildren[] = {
    {11, "Inicio", "Inicio", 1, 1, 1},
    {13, "Historial", "Historial de Ventas", 1, 1, 3},
    {12, "Nueva", "Nueva Venta", 1, 0, 2},  // shown though not granted
};
// This base and Clientes are granted to users below, yet neither appears in the expected trees.
// Nueva Devolución does appear when it hangs under Operaciones.
constexpr PermisoAcceso kDevoluciones = {2, "Devoluciones", "Devoluciones", 0, 1, 2};
constexpr PermisoAcceso kDevolucionesChildren[] = {{21, "NuevaDev", "Nueva Devolución", 2, 1, 1}};
constexpr PermisoAcceso kClientes = {3, "Clientes", "Clientes", 0, 1, 3};
constexpr PermisoAcceso kClientesChildren[] = {{31, "NuevoCliente", "Nuevo Cliente", 3, 1, 1}};
// Position 0 does not bring this base to the front: the expected trees follow the ids, Ventas (1),
// Sistema (4), Operaciones (5).
constexpr PermisoAcceso kSistema = {4, "Sistema", "Sistema", 0, 1, 0};
// Entry 42 is stored as "Diferencias Local vs Web" but must come out as "Resumen de
// sincronización", so stored text and shown text can differ.
constexpr PermisoAcceso kSistemaChildren[] = {
    {44, "Salir", "Cerrar Sesión", 4, 1, 4},
    {42, "Diferencias", "Diferencias Local vs Web", 4, 1, 2},
    {43, "Utilerias", "Utilerías", 4, 1, 3},
};
// Returns placed by the back office under a base of its own.
constexpr PermisoAcceso kOperaciones = {5, "Operaciones", "Operaciones", 0, 1, 1};
constexpr PermisoAcceso kOperacionesChildren[] = {
    {52, "HistDev", "Historial de Devoluciones", 5, 1, 2},
    {51, "NuevaDev", "Nueva Devolución", 5, 1, 1},
};

// Stores a base and then its children for one user. The permission argument replaces the base's
// own value; the children keep theirs, so a denied base can have granted children under it.
void AgregarRama(bd::Conexion& conexion, int idUsuario, const PermisoAcceso& base,
                 std::initializer_list<PermisoAcceso> hijos, int tienePermiso = 1) {
  // A copy, because the bases are constants shared by several users.
  PermisoAcceso raiz = base;
  raiz.tienePermiso = tienePermiso;
  AgregarPermisoAcceso(conexion, idUsuario, raiz);
  for (const PermisoAcceso& hijo : hijos) AgregarPermisoAcceso(conexion, idUsuario, hijo);
}

// Flattens a menu into one string, such as "Sistema [Cerrar Sesión]", so a single comparison
// covers texts, nesting and order. An empty menu gives an empty string.
QString Arbol(const QList<TEntradaMenu>& entradas) {
  QStringList partes;
  for (const TEntradaMenu& e : entradas)
    partes << e.Texto + QStringLiteral(" [") + e.Hijos.join(QStringLiteral(", ")) + QLatin1Char(']');
  return partes.join(QStringLiteral("; "));
}

TEST_F(Permisos, MenuEntriesForEachKindOfUser) {
  // A cashier with a sales register.
  AgregarUsuarioTerminal(conexion, QStringLiteral("cajero"), QStringLiteral("CAJA 1"), {}, 1);
  AgregarCaja(conexion, 1, QStringLiteral("CAJA 1"), 70, 1, 1);
  // Sistema is stored first and Ventas third, while the expected tree has Ventas first, so the
  // order cannot come from insertion.
  AgregarRama(conexion, 70, kSistema, {kSistemaChildren[0], kSistemaChildren[1], kSistemaChildren[2]});
  AgregarRama(conexion, 70, kDevoluciones, {kDevolucionesChildren[0]});
  AgregarRama(conexion, 70, kVentas, {kVentasChildren[0], kVentasChildren[1], kVentasChildren[2]});
  AgregarRama(conexion, 70, kClientes, {kClientesChildren[0]});

  // A user with only a returns register.
  AgregarUsuarioTerminal(conexion, QStringLiteral("devoluciones"), {}, QStringLiteral("DEV 1"), 2);
  // The user's sales register is empty and "DEV 1" is in the other column; the menu must still be
  // found through this row, which carries a 2 where the sales registers carry a 1.
  AgregarCaja(conexion, 2, QStringLiteral("DEV 1"), 80, 2, 1);
  AgregarRama(conexion, 80, kDevoluciones, {kDevolucionesChildren[0]});
  AgregarRama(conexion, 80, kOperaciones, {kOperacionesChildren[0], kOperacionesChildren[1]});
  AgregarRama(conexion, 80, kSistema, {kSistemaChildren[0]});

  // Base entries the user may not use are left out with what hangs under them.
  AgregarUsuarioTerminal(conexion, QStringLiteral("limitado"), QStringLiteral("CAJA 3"), {}, 3);
  AgregarCaja(conexion, 3, QStringLiteral("CAJA 3"), 90, 1, 1);
  AgregarRama(conexion, 90, kVentas, {kVentasChildren[0]}, 0);
  // A base with -1 is dropped just like one with 0, although its child is granted. What remains
  // for this user is the Operaciones branch.
  AgregarRama(conexion, 90, kSistema, {kSistemaChildren[0]}, -1);
  AgregarRama(conexion, 90, kOperaciones, {kOperacionesChildren[1]});

  // A user whose seller row is gone, and one without permissions.
  AgregarUsuarioTerminal(conexion, QStringLiteral("huerfano"), QStringLiteral("CAJA 9"), {}, 9);
  AgregarUsuarioTerminal(conexion, QStringLiteral("nuevo"), QStringLiteral("CAJA 4"), {}, 4);
  AgregarCaja(conexion, 4, QStringLiteral("CAJA 4"), 100, 1, 1);

  const struct {
    const char* usuario;
    const char* arbol;
  } casos[] = {
      {"cajero",
       "Ventas [Inicio, Nueva Venta, Historial de Ventas]; "
       "Sistema [Resumen de sincronización, Utilerías, Cerrar Sesión]"},
      {"devoluciones", "Sistema [Cerrar Sesión]; Operaciones [Nueva Devolución, Historial de Devoluciones]"},
      {"limitado", "Operaciones [Nueva Devolución]"},
      {"huerfano", ""},
      {"nuevo", ""},
      {"desconocido", ""},
  };
  for (const auto& caso : casos) {
    // A new list for each user, so entries read for one cannot show up in the next comparison.
    QList<TEntradaMenu> entradas;
    LeerEntradasMenu(conexion, QString::fromUtf8(caso.usuario), entradas);
    EXPECT_EQ(Arbol(entradas), QString::fromUtf8(caso.arbol)) << caso.usuario;
  }
}

// Case is ignored for A to Z and nothing else: "CONFIGURACIóN" matches because its ó is already
// the small letter, while Ó is not folded. Spaces are not trimmed, so "Inicio " is no entry, and
// neither is "Ventas", the title of a base.
TEST(EntradaDeTexto, LettersAToZMatchInEitherCaseOthersExactly) {
  const struct {
    const char* texto;
    EntradaMenu entrada;
  } casos[] = {
      {"Inicio", EntradaMenu::Inicio},
      {"iNICIO", EntradaMenu::Inicio},
      {"Configuración", EntradaMenu::Configuracion},
      {"CONFIGURACIóN", EntradaMenu::Configuracion},
      {"CONFIGURACIÓN", EntradaMenu::Ninguna},  // an accented capital is another letter
      {"cerrar sesión", EntradaMenu::CerrarSesion},
      {"Resumen de sincronización", EntradaMenu::ResumenSincronizacion},
      {"Venta Ágil", EntradaMenu::VentaAgil},
      {"venta ágil", EntradaMenu::Ninguna},
      {"Catálogo de Clientes", EntradaMenu::CatalogoClientes},
      {"Inicio ", EntradaMenu::Ninguna},
      {"Ventas", EntradaMenu::Ninguna},
      {"", EntradaMenu::Ninguna},
  };
  for (const auto& caso : casos)
    EXPECT_EQ(EntradaDeTexto(QString::fromUtf8(caso.texto)), caso.entrada) << caso.texto;
}

}  // namespace

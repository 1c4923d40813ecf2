/*
 * Builds the side menu from a user's stored permissions and translates between menu texts and
 * EntradaMenu values. One table, kEntradas, serves both directions, so a text changed there
 * changes what is shown and what is recognised. Reading the menu uses it too, to put the current
 * text in place of an older description.
 */
#include "core/modules/LNPermisosAcceso.h"

#include "core/modules/LNConfiguracion.h"
#include "core/store/BaseDatos.h"

namespace zarvo {
namespace {

struct TextoDeEntrada {
  EntradaMenu entrada;
  const char16_t* texto;
};

// The order in which the side menu tries the texts.
constexpr TextoDeEntrada kEntradas[] = {
    {EntradaMenu::Inicio, u"Inicio"},
    {EntradaMenu::Configuracion, u"Configuración"},
    {EntradaMenu::ResumenSincronizacion, u"Resumen de sincronización"},
    {EntradaMenu::Utilerias, u"Utilerías"},
    {EntradaMenu::CerrarSesion, u"Cerrar Sesión"},
    {EntradaMenu::NuevaVenta, u"Nueva Venta"},
    {EntradaMenu::HistorialVentas, u"Historial de Ventas"},
    {EntradaMenu::CorteCaja, u"Corte de Caja"},
    {EntradaMenu::NuevaDevolucion, u"Nueva Devolución"},
    {EntradaMenu::HistorialDevoluciones, u"Historial de Devoluciones"},
    {EntradaMenu::NuevoCliente, u"Nuevo Cliente"},
    {EntradaMenu::CatalogoClientes, u"Catálogo de Clientes"},
    {EntradaMenu::VentaAgil, u"Venta Ágil"},
};

// Only the 26 plain letters move, by 32: 'N' (78) becomes 'n' (110), while 'Ó' stays as it is.
// "CERRAR SESIÓN" therefore does not match "Cerrar Sesión".
char16_t MinusculaAZ(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c; }

// The lengths are compared first, which also keeps b[i] within range in the loop.
bool MismoTextoAZ(const QString& a, QStringView b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (MinusculaAZ(a[i].unicode()) != MinusculaAZ(b[i].unicode())) return false;
  return true;
}

// A child stored with this description appears under the text of ResumenSincronizacion, so that
// EntradaDeTexto recognises it.
const QString kDiferencias = QStringLiteral("Diferencias Local vs Web");

}  // namespace

void LeerEntradasMenu(bd::Conexion& conexion, const QString& usuario, QList<TEntradaMenu>& entradas) {
  const std::optional<int> idUsuario = ObtenerIdUsuarioVendedor(conexion, usuario);
  // A user without a seller id adds nothing to entradas and raises no error.
  if (!idUsuario) return;
  bd::Sentencia bases = conexion.Preparar(
      "SELECT * FROM IdsPermisosAcceso WHERE IdUsuario = :PIdUsuario AND IdPermisoBase = 0 "
      "order by IdPermiso, Orden");
  bases.Enlazar("PIdUsuario", *idUsuario);
  bd::Sentencia hijos = conexion.Preparar(
      "SELECT * FROM IdsPermisosAcceso WHERE IdUsuario = :PIdUsuario and IdPermisoBase = :PIdPermisoBase "
      "order by Orden");
  while (bases.Siguiente()) {
    const QString nombre = bases.Texto("Nombre");
    if (bases.Entero("TienePermiso") != 1 || nombre == QLatin1String("Devoluciones") ||
        nombre == QLatin1String("Clientes") || bases.Entero("IdPermisoBase") != 0)
      continue;
    entradas.append({nombre, {}});
    // The child query is prepared once and run again for each accepted base entry, so it is reset
    // before the new ids are bound. The base entry is already in the list, since the children are
    // added to entradas.last().
    hijos.Reiniciar();
    hijos.Enlazar("PIdUsuario", *idUsuario).Enlazar("PIdPermisoBase", bases.Entero("IdPermiso"));
    while (hijos.Siguiente()) {
      const QString descripcion = hijos.Texto("Descripcion");
      entradas.last().Hijos.append(
          descripcion == kDiferencias ? TextoEntrada(EntradaMenu::ResumenSincronizacion) : descripcion);
    }
  }
}

// The first match in the table wins; a text that is not in it gives Ninguna.
EntradaMenu EntradaDeTexto(const QString& texto) {
  for (const TextoDeEntrada& e : kEntradas)
    if (MismoTextoAZ(texto, QStringView(e.texto))) return e.entrada;
  return EntradaMenu::Ninguna;
}

QString TextoEntrada(EntradaMenu entrada) {
  for (const TextoDeEntrada& e : kEntradas)
    if (e.entrada == entrada) return QString::fromUtf16(e.texto);
  return {};
}

}  // namespace zarvo

#pragma once

// The cash-cut page alone on the fake shell, for its screen tests, and what
// those tests share with the cut's tests in the whole terminal.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QTest>
#include <QTreeWidget>
#include <optional>

#include "core/Trabajos.h"
#include "core/store/BaseDatos.h"
#include "core/ui/MenuLateral.h"
#include "platform/SalidaTicket.h"
#include "register/ui/tbItemCorteCaja.h"
#include "support/BuscarControl.h"
#include "support/TiendaPermisos.h"
#include "support/VentanaFalsa.h"
#include "support/VentasGuardadas.h"
#include "ui/ControlesPantallas.h"

namespace zarvo::pruebas {

inline const QDateTime kAhora(QDate(2026, 12, 14), QTime(18, 0));

// A paid cash sale of 30 (50 received, 20 change) of the register.
inline int VentaPagada(pruebas::VentasGuardadas& ventas, int idCaja, int idAlmacen, const QString& orden) {
  VentaGuardada g;
  g.Folio = orden;
  g.NumeroOrden = orden;
  g.IdCaja = idCaja;
  g.IdAlmacen = idAlmacen;
  g.FechaTermino = QDateTime(kAhora.date(), QTime(9, 0));
  g.Lineas = {
      LineaGuardada{.IdProducto = 1, .Cantidad = 2, .PrecioUnitario = 15, .SubTotal = 30, .Total = 30}};
  g.Pagos = {PagoGuardado{.Importe = 50, .Cambio = 20, .IdAlmacen = idAlmacen}};
  return ventas.Guardar(g);
}

inline void ElegirCorteDeCaja(ui::MenuLateral& menu) { ElegirEnMenu(menu, QStringLiteral("Corte de Caja")); }

// The cut runs as a job of the shell: back once it has been handled.
inline void EsperarTrabajos(const Trabajos& trabajos) {
  ASSERT_TRUE(QTest::qWaitFor([&] { return trabajos.EnCurso() == 0; }, 60000));
}

// The cash-cut page alone on the fake shell: "ana" on register 1 of
// warehouse 3 (the warehouse key "clave", no manager user), her menu with
// "Corte de Caja", and the operation permission row as each case sets it.
class CorteCajaPagina : public ::testing::Test {
 protected:
  static constexpr int kIdUsuario = 70;
  static constexpr int kIdCaja = 1;
  static constexpr int kIdAlmacen = 3;

  CorteCajaPagina() {
    v.ventana.AgregarPagina(ui::Pagina::Venta, new QWidget);
    c = new ui::tbItemCorteCaja(v.ventana, impresoras);
    v.ventana.AgregarPagina(ui::Pagina::CorteCaja, c);
    c->Ahora = [] { return kAhora; };
    v.ventana.usuario = QStringLiteral("ana");
    pruebas::AgregarUsuarioTerminal(v.Bd(), QStringLiteral("ana"), QStringLiteral("CAJA 1"), {}, 1);
    v.Bd().Ejecutar(
        "UPDATE IdsConfiguracion SET ImpresoraTicket = '#PDF', Fuente = 'DejaVu Sans Mono', Puntos = 9");
    pruebas::AgregarCaja(v.Bd(), 1, QStringLiteral("CAJA 1"), kIdUsuario, 1, kIdAlmacen);
    v.Bd()
        .Preparar("UPDATE idsInformacionVendedor SET IdCaja = :PIdCaja")
        .Enlazar("PIdCaja", kIdCaja)
        .Ejecutar();
    pruebas::AgregarAlmacen(v.Bd(), kIdAlmacen, pruebas::kDigestoClave);
    pruebas::AgregarPermisoAcceso(v.Bd(), kIdUsuario, {1, "Ventas", "Ventas", 0, 1, 1});
    pruebas::AgregarPermisoAcceso(v.Bd(), kIdUsuario, {14, "Corte", "Corte de Caja", 1, 1, 1});
    v.ventana.Menu().ObtenerGenerarBotonesMenu();
    v.ventana.Menu().ActivarBotonMenu();
    // The order statuses as the catalogue download stores them.
    v.Bd().Ejecutar(
        "INSERT INTO idsEstatusPedido (IdEstatusPedido, Estatus) VALUES (1, 'ABIERTO'), (2, 'PAGADO'), "
        "(3, 'CANCELADO')");
    v.sesion.IdEmpresaActual = 1;
    v.sesion.ClaveMonedaEmpresa = QStringLiteral("MXN");
    PermisoCorte(1);
  }

  int VentaPagada(const QString& orden) { return pruebas::VentaPagada(ventas, kIdCaja, kIdAlmacen, orden); }
  void ElegirCorteDeCaja() {
    pruebas::ElegirCorteDeCaja(v.ventana.Menu());
    ASSERT_EQ(v.ventana.PaginaActual(), ui::Pagina::CorteCaja) << v.avisos.mensajes.join(u'\n').toStdString();
  }
  QWidget* RectConfirmar() { return pruebas::Buscado<QWidget>(c, "trectbtnConfirmaCorteDeCaja"); }
  QStringList Pdfs() { return v.carpeta.TicketsPdf(); }
  void EsperarTrabajos() { pruebas::EsperarTrabajos(v.ventana.trabajos()); }
  int Contar(const char* sql) {
    bd::Sentencia s = v.Bd().Preparar(sql);
    return s.Siguiente() ? s.Entero("n") : -1;
  }
  void PermisoCorte(std::optional<int> tienePermiso) {
    v.Bd().Ejecutar("DELETE FROM IdsPermisosOperacion WHERE Referencia = 'tbItemCorteCaja'");
    if (tienePermiso)
      pruebas::AgregarPermisoOperacion(v.Bd(), kIdUsuario, QStringLiteral("Corte"), QStringLiteral("Corte"),
                                       *tienePermiso, QStringLiteral("tbItemCorteCaja"));
  }

  // The printers outlive the page, which the shell owns.
  plataforma::ImpresorasSistema impresoras;
  pruebas::PaginaSola v;
  pruebas::VentasGuardadas ventas{v.Bd()};
  ui::tbItemCorteCaja* c = nullptr;
};

}  // namespace zarvo::pruebas

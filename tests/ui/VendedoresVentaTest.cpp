// The seller combo of the sale page, alone on the fake shell: filling it
// and choosing a seller.

#include <gtest/gtest.h>

#include <QComboBox>

#include "ControlesPantallas.h"
#include "ControlesVenta.h"
#include "core/store/BaseDatos.h"
#include "sale/ui/tbitemMainPos.h"
#include "support/VentanaFalsa.h"

using namespace zarvo;

namespace {

// Checks that the seller combo ties each entry to a seller id and not to its text. Each case
// stores the user's associated seller and the company's sellers, and only then has the page fill
// the combo, since the rows must exist by that time. The test compares the entries, the
// preselected index and the sale's seller id, then picks entries in turn and reads the id again
// after each.
struct Vendedor {
  int id;
  const char* nombre;
};

struct CasoVendedores {
  // Becomes the test's name suffix, so it must be unique and hold just letters, digits and
  // underscores.
  const char* nombre;
  std::vector<Vendedor> vendedores;
  int asociado;                               // the user's IdVendedorAsociado
  // -1 when no listed seller has the associated id.
  int seleccionado;                           // combo index after filling
  std::vector<std::pair<int, int>> eleccion;  // index chosen, IdVendedorVenta after it
};

class VendedoresVenta : public ::testing::TestWithParam<CasoVendedores> {};

TEST_P(VendedoresVenta, EachEntryKeepsItsSellersId) {
  const CasoVendedores& c = GetParam();
  pruebas::PaginaSola v;
  auto* pagina = new ui::tbitemMainPos(v.ventana);
  v.ventana.AgregarPagina(ui::Pagina::Venta, pagina);
  v.sesion.EmpresaActual.IdEmpresa = 1;
  // Capitalised unlike the stored 'cajero1': the associated seller must be found whatever the
  // case.
  v.ventana.usuario = QStringLiteral("Cajero1");
  v.Bd()
      .Preparar("INSERT INTO IdsConfiguracion (ID, Usuario, IdVendedorAsociado) VALUES (1, 'cajero1', :PId)")
      .Enlazar("PId", c.asociado)
      .Ejecutar();
  for (const Vendedor& vendedor : c.vendedores)
    v.Bd()
        .Preparar(
            "INSERT INTO IdsVendedores (IdVendedorServidor, NombreUsuario, IdEmpresa) VALUES (:PId, "
            ":PNombre, 1)")
        .Enlazar("PId", vendedor.id)
        .Enlazar("PNombre", QString::fromUtf8(vendedor.nombre))
        .Ejecutar();
  // A seller of another company is never offered.
  v.Bd().Ejecutar(
      "INSERT INTO IdsVendedores (IdVendedorServidor, NombreUsuario, IdEmpresa) VALUES (5, 'Zoe', 2)");

  pagina->CargarVendedores();
  // Fatal on a mismatch, because the loop below indexes the case's vector by combo row.
  ASSERT_EQ(Controles(pagina).cbVendedor->count(), static_cast<int>(c.vendedores.size()));
  for (int i = 0; i < Controles(pagina).cbVendedor->count(); ++i)
    EXPECT_EQ(Controles(pagina).cbVendedor->itemText(i), QString::fromUtf8(c.vendedores[i].nombre));
  // Filling is no choice: the sale keeps the user's seller.
  EXPECT_EQ(Controles(pagina).cbVendedor->currentIndex(), c.seleccionado);
  // Holds even with nothing selected: with 99 associated and only 6 and 7 listed, the index is -1
  // and the id stays 99.
  EXPECT_EQ(pagina->Puertos().encabezado.IdVendedorVenta(), c.asociado);
  // The first pick differs from the preselected index, as setting a combo's current index again
  // signals no change.
  for (const auto& [indice, id] : c.eleccion) {
    Controles(pagina).cbVendedor->setCurrentIndex(indice);
    EXPECT_EQ(pagina->Puertos().encabezado.IdVendedorVenta(), id) << "index " << indice;
  }
}

// With two sellers named Beto, a search by text would give 6 for index 1, where 9 is expected; Ana
// and ANA do the same for a search that ignores case.
INSTANTIATE_TEST_SUITE_P(
    Casos, VendedoresVenta,
    ::testing::Values(CasoVendedores{"mismo_nombre", {{6, "Beto"}, {9, "Beto"}}, 9, 1, {{0, 6}, {1, 9}}},
                      CasoVendedores{
                          "mayusculas_distintas", {{6, "Ana"}, {7, "ANA"}}, 6, 0, {{1, 7}, {0, 6}}},
                      CasoVendedores{"sin_vendedores", {}, 8, -1, {}},
                      CasoVendedores{"asociado_desconocido", {{6, "Ana"}, {7, "Beto"}}, 99, -1, {{1, 7}}},
                      CasoVendedores{"sin_asociado", {{6, "Ana"}}, 0, -1, {{0, 6}}}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace

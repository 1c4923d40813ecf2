#pragma once

// Column maps of the catalogues that both the complete download and the
// per-catalogue refreshes write, so that a row does not depend on which
// download stored it.

#include <QLocale>

#include "backoffice/wsCategoriasClientes.h"
#include "backoffice/wsCategoriasPrecios.h"
#include "backoffice/wsClientes.h"
#include "backoffice/wsComercial.h"
#include "backoffice/wsConfiguracionTickets.h"
#include "sync/EscrituraSoap.h"

namespace zarvo::sync {

// A product with its position in its company's answer, its unit number.
struct FilaProducto {
  const backoffice::clProductoComercial* producto;
  int posicion;
};

// The locale is built once per download, not once per row.
Mapa<FilaProducto> MapaProductos(const QLocale& locale);
// Only active products reach the terminal, whatever the status's case.
bool Activo(const QLocale& locale, const backoffice::clProductoComercial& p);

Mapa<backoffice::clProductoImpuestoComercial> MapaImpuestos();
Mapa<backoffice::clCliente> MapaClientes();
Mapa<backoffice::clConfiguracionTicket> MapaConfiguracionTickets();
Mapa<backoffice::clCategoriaCliente> MapaCategoriasClientes();
Mapa<backoffice::clCategoriaPrecio> MapaCategoriasPrecios();

}  // namespace zarvo::sync

/*
 * Builds the tables that say how a back-office record becomes a row of the local store. Each map
 * gives the table's name, a list pairing a column with the function that reads its value, and the
 * key column. Nothing is read or written here: a download asks for a map and applies it to its
 * records, so a change of column or conversion reaches the downloads that share it. Activo stands
 * apart, as the filter on products, which the product map does not apply itself.
 */
#include "sync/MapasCatalogo.h"

namespace zarvo::sync {

using namespace backoffice;

// The row holds a pointer that the column functions dereference without a check, so it must not be
// null and the product has to outlive the writing of its row. The functions that need the locale
// capture it by value, because the returned map may outlive the reference passed in.
Mapa<FilaProducto> MapaProductos(const QLocale& locale) {
  using R = FilaProducto;
  // Makes a column reader from a pointer to member, so the prices, percentages and other decimal
  // columns share one conversion. Only soap::Decimal members fit; a field of another type needs
  // its own lambda.
  const auto precio = [](soap::Decimal clProductoComercial::*campo) {
    return [campo](const R& f) { return Numero(f.producto->*campo); };
  };
  // Codigo and Barcode are stored in upper case ("ab12" becomes "AB12"), so a search on them has
  // to use upper case too. IDUNIDAD comes from the row's position, not from the product: positions
  // are counted per company, so two companies' products can share a number and it cannot serve as
  // a key. UsaUnidades and DesglosarImpuestos use different boolean conversions, which are not to
  // be swapped.
  return {"IdsArticulos",
          {{"ID", [](const R& f) { return Entero(f.producto->CIDProducto); }},
           {"CIDProducto", [](const R& f) { return Entero(f.producto->CIDProducto); }},
           {"Codigo", [locale](const R& f) { return Limpio(locale.toUpper(f.producto->Codigo)); }},
           {"Descripcion", [](const R& f) { return Limpio(f.producto->Descripcion); }},
           {"Barcode", [locale](const R& f) { return Limpio(locale.toUpper(f.producto->CodigoProducto)); }},
           {"UnidadMedida", [](const R& f) { return Limpio(f.producto->UnidadMedida); }},
           {"Precio1", precio(&clProductoComercial::Precio1)},
           {"Precio2", precio(&clProductoComercial::Precio2)},
           {"Precio3", precio(&clProductoComercial::Precio3)},
           {"Precio4", precio(&clProductoComercial::Precio4)},
           {"Precio5", precio(&clProductoComercial::Precio5)},
           {"Precio6", precio(&clProductoComercial::Precio6)},
           {"Precio7", precio(&clProductoComercial::Precio7)},
           {"Precio8", precio(&clProductoComercial::Precio8)},
           {"Precio9", precio(&clProductoComercial::Precio9)},
           {"Precio10", precio(&clProductoComercial::Precio10)},
           {"IEPS", precio(&clProductoComercial::IEPS)},
           {"Descuento", precio(&clProductoComercial::PorcentajeDescuento)},
           {"IDUNIDAD", [](const R& f) { return Entero(f.posicion); }},
           {"Existencia", [](const R& f) { return Entero(f.producto->ControlExistencia); }},
           {"PrecioCosto", precio(&clProductoComercial::PrecioCosto)},
           {"MargenUtilidad", precio(&clProductoComercial::MargenUtilidad)},
           {"IdCategoria", [](const R& f) { return Entero(f.producto->IdCategoria); }},
           {"IdEmpresa", [](const R& f) { return Entero(f.producto->IdEmpresa); }},
           {"DesglosarImpuestos", [](const R& f) { return Booleano(f.producto->DesglosarImpuestos); }},
           {"CantidadFiscal", precio(&clProductoComercial::CantidadFiscal)},
           {"UsaUnidades", [](const R& f) { return BooleanoNumero(f.producto->UsaUnidades); }},
           {"ClaveUnidadVenta", [](const R& f) { return Texto(f.producto->ClaveUnidadVenta); }},
           {"ClaveUnidadCompra", [](const R& f) { return Texto(f.producto->ClaveUnidadCompra); }}},
          {"ID"}};  // the same value as CIDProducto, and the primary key
}

// The key is the tax row's own id, not the product's, so a product can have several taxes, tied to
// it by IDProducto.
Mapa<clProductoImpuestoComercial> MapaImpuestos() {
  using R = clProductoImpuestoComercial;
  // TasaOCuota is stored from the decimal's text, unlike the product's decimals, which go through
  // Numero.
  return {"idsProductosImpuestos",
          {{"IDProductoImpuesto", Campo(&R::IdProductoImpuesto)},
           {"IDProducto", Campo(&R::IdProducto)},
           {"Tipo", Campo(&R::Tipo, Limpio)},
           {"Impuesto", Campo(&R::Impuesto, Limpio)},
           {"TipoFactor", Campo(&R::TipoFactor, Limpio)},
           {"TasaOCuota", [](const R& r) { return Limpio(r.TasaOCuota.Texto()); }},
           {"Desglosar", Campo(&R::Desglosar)},
           {"AplicarEn", Campo(&R::AplicarEn)},
           {"Orden", Campo(&R::Orden)}},
          {"IDProductoImpuesto"}};
}

// The left-hand names are the store's columns and the right-hand ones the answer's fields, and
// they often differ: Referencia is read from ReferenciaDomicilio, Zona from NombreZona and
// IdCatPrecio from IdCategoriaPrecio. Renaming one side does not call for renaming the other.
Mapa<clCliente> MapaClientes() {
  using R = clCliente;
  // Text fields pass through Limpio, while ids, flags and the visit frequency use Campo's default
  // conversion.
  return {"IdsClientes",
          {{"ID", Campo(&R::IdCliente)},
           {"CIDCliente", Campo(&R::IdCliente)},
           {"NumeroCliente", Campo(&R::NumeroCliente, Limpio)},
           {"AliasCliente", Campo(&R::AliasCliente, Limpio)},
           {"RazonSocial", Campo(&R::RazonSocial, Limpio)},
           {"RFCCliente", Campo(&R::RFC, Limpio)},
           {"Estatus", Campo(&R::EstatusCliente, Limpio)},
           {"Calle", Campo(&R::Calle, Limpio)},
           {"NoExt", Campo(&R::NoExt, Limpio)},
           {"NoInt", Campo(&R::NoInt, Limpio)},
           {"Colonia", Campo(&R::Colonia, Limpio)},
           {"Referencia", Campo(&R::ReferenciaDomicilio, Limpio)},
           {"Pais", Campo(&R::NombrePais, Limpio)},
           {"Estado", Campo(&R::NombreEstado, Limpio)},
           {"Ciudad", Campo(&R::NombreCiudad, Limpio)},
           {"Municipio", Campo(&R::Municipio, Limpio)},
           {"CP", Campo(&R::CP, Limpio)},
           {"Zona", Campo(&R::NombreZona, Limpio)},
           {"Telefono1", Campo(&R::Telefono1, Limpio)},
           {"Telefono2", Campo(&R::Telefono2, Limpio)},
           {"Telefono3", Campo(&R::Telefono3, Limpio)},
           {"NombreContacto", Campo(&R::NombreContacto, Limpio)},
           {"CorreoContacto", Campo(&R::CorreoContacto, Limpio)},
           {"CategoriaCliente", Campo(&R::CategoriaCliente, Limpio)},
           {"CategoriaPrecio", Campo(&R::CategoriaPrecio, Limpio)},
           {"PrecioProducto", Campo(&R::PrecioProducto_)},
           {"FrecVisita", Campo(&R::FrecuenciaVisita)},
           {"IdCiudad", Campo(&R::IdCiudad)},
           {"IdZona", Campo(&R::IdZona)},
           {"IdEstatusCliente", Campo(&R::IdEstatusCliente)},
           {"IdCatCliente", Campo(&R::IdCategoriaCliente)},
           {"IdCatPrecio", Campo(&R::IdCategoriaPrecio)},
           {"IdEmpresa", Campo(&R::IdEmpresa)},
           {"DesglosarImpuestos", Campo(&R::DesglosarImpuestos)},
           {"IdMoneda", Campo(&R::IdMoneda)}},
          {"ID"}};  // the same value as CIDCliente, and the primary key
}

// Unlike the customers' text, the ticket's text does not go through Limpio, so the strings that
// cut the paper and open the drawer are handled like the other plain fields.
Mapa<clConfiguracionTicket> MapaConfiguracionTickets() {
  using R = clConfiguracionTicket;
  // MensajePie loses its double quotes: Gracias "amigo" is stored as Gracias amigo. It is copied
  // first because remove edits the string in place and the record is const. The key,
  // IdTicketServidor, is filled from IdConfiguracionTicket; it, the company id and the two decimal
  // counts go through EnteroTexto instead of the default conversion.
  return {"IdsConfiguracionTicket",
          {{"TipoConfiguracionTicket", Campo(&R::TipoConfiguracionTicket)},
           {"LogoTipo", Campo(&R::Logotipo)},
           {"RazonSocial", Campo(&R::RazonSocial)},
           {"RFC", Campo(&R::RFC)},
           {"RegimenFiscal", Campo(&R::RegimenFiscal)},
           {"LugarExpedicion", Campo(&R::LugarExpedicion)},
           {"FuenteLugarExpedicion", Campo(&R::FuenteLugarExpedicion)},
           {"CamposLugarExpedicion", Campo(&R::CamposLugarExpedicion)},
           {"Telefono", Campo(&R::Telefono)},
           {"MensajePie", [](const R& r) { return Texto(QString(r.MensajePie).remove(QLatin1Char('"'))); }},
           {"TelefonoAlmacen", Campo(&R::TelefonoAlmacen)},
           {"UnidadProducto", Campo(&R::UnidadProducto)},
           {"PrecioUnitario", Campo(&R::PrecioUnitario)},
           {"Importe", Campo(&R::Importe)},
           {"ImporteConLetra", Campo(&R::ImporteConLetra)},
           {"SubTotal", Campo(&R::SubTotal)},
           {"ImporteImpuestos", Campo(&R::ImporteImpuestos)},
           {"ImporteIEPS", Campo(&R::ImporteIEPS)},
           {"ImporteTotal", Campo(&R::ImporteTotal)},
           {"ImporteFormaPago", Campo(&R::ImporteFormaPago)},
           {"ReferenciaPedido", Campo(&R::ReferenciaPedido)},
           {"ObservacionesPedido", Campo(&R::ObservacionesPedido)},
           {"ObservacionesDetalle", Campo(&R::ObservacionesDetalle)},
           {"CP", Campo(&R::CP)},
           {"CorreoContacto", Campo(&R::CorreoContacto)},
           {"CortarPapel", Campo(&R::CortarPapel)},
           {"AbrirCajon", Campo(&R::AbrirCajon)},
           {"CadenaCortarPapel", Campo(&R::CadenaCortarPapel)},
           {"CadenaAbrirCajon", Campo(&R::CadenaAbrirCajon)},
           {"DatosCliente", Campo(&R::DatosCliente)},
           {"CamposDatosCliente", Campo(&R::CamposDatosCliente)},
           {"DiasCredito", Campo(&R::DiasCredito)},
           {"IdEmpresa", Campo(&R::IdEmpresa, EnteroTexto)},
           {"IdTicketServidor", Campo(&R::IdConfiguracionTicket, EnteroTexto)},
           {"PorcDescuentoDetalle", Campo(&R::PorcDescuentoDetalle)},
           {"DesglosarDescuentos", Campo(&R::DesglosarDescuentos)},
           {"DesglosarImpuestos", Campo(&R::DesglosarImpuestos)},
           {"NombreEmpresa", Campo(&R::NombreEmpresa)},
           {"NumeroDecimalesImportes", Campo(&R::NumeroDecimalesImportes, EnteroTexto)},
           {"NumeroDecimalesUnidades", Campo(&R::NumeroDecimalesUnidades, EnteroTexto)},
           {"NumeroArticulos", Campo(&R::NumeroArticulos)},
           {"MovimientosNegativosVenta", Campo(&R::MovimientosNegativosVenta)},
           {"TipoCambio", Campo(&R::TipoCambio)}},
          {"IdTicketServidor"}};
}

// The key column is spelled IdsCategoriaCliente, with an s that the record's field lacks; the
// column list and the key list have to agree on it.
Mapa<clCategoriaCliente> MapaCategoriasClientes() {
  using R = clCategoriaCliente;
  return {"idsCategoriaClientes",
          {{"IdsCategoriaCliente", Campo(&R::IdCategoriaCliente)},
           {"CategoriaCliente", Campo(&R::CategoriaCliente, Limpio)}},
          {"IdsCategoriaCliente"}};
}

// PorcentajeDescuento is read from PorcDescuento with the default conversion; only the category's
// name goes through Limpio.
Mapa<clCategoriaPrecio> MapaCategoriasPrecios() {
  using R = clCategoriaPrecio;
  return {"idsCategoriaPrecios",
          {{"IdCategoriaPrecios", Campo(&R::IdCategoriaPrecio)},
           {"CategoriaPrecio", Campo(&R::CategoriaPrecio, Limpio)},
           {"PorcentajeDescuento", Campo(&R::PorcDescuento)}},
          {"IdCategoriaPrecios"}};
}

// The status is put in upper case but not trimmed: "Activo" and "activo" pass, while an empty
// status or "ACTIVO " with a trailing space does not. MapaProductos never looks at the status, so
// the caller has to apply this test before writing a product.
bool Activo(const QLocale& locale, const clProductoComercial& p) {
  return locale.toUpper(p.EstatusProducto) == u"ACTIVO";
}

}  // namespace zarvo::sync
